<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * The link test (?action=checkurl): the version and yes/no checks of the installation,
 * and what it cannot verify from inside. It shows no address, password, path or other
 * setting, and never the data folder's name. Each check has a stable id; with
 * &format=json the same findings come as JSON for programs (the designer's publishing).
 *
 * Whether the server hands out the data folder is judged without a request where Apache
 * runs PHP itself (it looks the address up as it would serve it), else asked of the form
 * mailer's own address as config.php names it, never of a host or port the request
 * names. A data folder outside this site's served folder but inside a folder above it
 * that looks served (the main site of an add-on domain) cannot be judged from here: the
 * test says so instead of calling it safe.
 */
final class CheckUrl
{
    private const DELIVERED = 'exposed: it lies in the served folder and the server delivers its files; '
        . 'move it out of the served folder.';

    /** @var callable(string, int, string, string, bool): ?int fetches a status code */
    private $fetchStatus;
    /** @var (callable(string): bool)|null whether Apache would serve an address of this site */
    private $serves;

    /**
     * @param \Closure(): Database $openDatabase
     * @param (callable(string, int, string, string, bool): ?int)|null $fetchStatus
     * @param string|null $dataDir the data folder found or made for this request; null when it could not be made
     * @param (callable(string): bool)|false|null $serves Apache's own lookup; null: apache_lookup_uri() when PHP
     *                                                    runs in Apache, false: none
     */
    public function __construct(
        private readonly string $receiverDir,
        private readonly ?Config $config,
        private readonly \Closure $openDatabase,
        private readonly bool $mailLibrary,
        ?callable $fetchStatus = null,
        private readonly ?string $dataDir = null,
        callable|false|null $serves = null,
    ) {
        $this->fetchStatus = $fetchStatus ?? [self::class, 'httpStatus'];
        if ($serves === null && function_exists('apache_lookup_uri')) {
            // A refused address gives false (and a warning, for the server's log only).
            $serves = static fn (string $uri): bool => @apache_lookup_uri($uri) !== false;
        }
        $this->serves = $serves === false ? null : $serves;
    }

    public function handle(Request $request): Response
    {
        $rows = $this->rows($request);
        $unverified = $this->unverified();
        $ready = array_reduce($rows, static fn (bool $all, CheckRow $r): bool => $all && $r->ok === true, true);
        if ($request->query('format') === 'json') {
            $json = [
                'version' => Version::NUMBER,
                'ready' => $ready,
                'checks' => array_map(static fn (CheckRow $r): array => ['id' => $r->id, 'label' => $r->label,
                    'result' => $r->ok === null ? 'unknown' : ($r->ok ? 'yes' : 'no'), 'detail' => $r->detail], $rows),
                'unverified' => array_map(
                    static fn (string $id, string $text): array => ['id' => $id, 'text' => $text],
                    array_keys($unverified),
                    $unverified
                ),
            ];
            $body = json_encode($json, JSON_PRETTY_PRINT | JSON_UNESCAPED_SLASHES | JSON_UNESCAPED_UNICODE | JSON_THROW_ON_ERROR) . "\n";
            return new Response(200, ['Content-Type: application/json; charset=utf-8', 'Cache-Control: no-store'], $body);
        }
        $e = static fn (string $s): string => htmlspecialchars($s, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
        $html = '<p>Mailquill form mailer, version ' . $e(Version::NUMBER) . ".</p>\n<table>\n";
        foreach ($rows as $row) {
            $answer = match ($row->ok) {
                null => '<td class="no">unknown</td>',
                true => '<td class="yes">yes</td>',
                false => '<td class="no">no</td>',
            };
            $html .= '<tr data-check="' . $e($row->id) . '"><td>' . $e($row->label) . '</td>' . $answer . '<td>' . $e($row->detail)
                . "</td></tr>\n";
        }
        $html .= "</table>\n<p>Serve the form page from the same site as this form mailer (the same scheme and domain, "
            . 'for example both under https://www.example.com). Browsers do not send the captcha\'s cookie across sites, '
            . "so a form on another site fails every captcha.</p>\n";
        $html .= "<p>What this test cannot verify from inside:</p>\n<ul>\n";
        foreach ($unverified as $id => $text) {
            $html .= '<li data-unverified="' . $e($id) . '">' . $e($text) . "</li>\n";
        }
        $html .= "</ul>\n";
        $html .= '<p>' . ($ready ? 'Everything is ready.' : 'Please fix the entries marked no.') . "</p>\n";
        return (new Pages(new Texts($this->config?->language() ?? 'en')))->html(200, 'Mailquill form mailer', $html);
    }

    /** @return list<CheckRow> */
    private function rows(Request $request): array
    {
        $rows = [];
        $rows[] = new CheckRow('config_present', 'Configuration file config.php present', $this->config !== null, '');
        $complete = $this->config !== null && $this->config->isComplete();
        $rows[] = new CheckRow(
            'config_complete',
            'Configuration complete (allowed recipients and From address set)',
            $complete,
            $complete ? '' : 'Without them no mail is sent.'
        );
        foreach ($this->config?->problems ?? [] as $problem) {
            $rows[] = new CheckRow('config_problem', 'Configuration', false, $problem);
        }
        $copies = $this->configCopies();
        $rows[] = new CheckRow('config_copies', 'No copies of config.php in the form mailer\'s folder', $copies === [], $copies === [] ? ''
            : 'Delete ' . implode(', ', $copies) . ': a web server hands such copies out as text, with the SMTP password.');
        if ($this->config === null) {
            return [...$rows, ...$this->installationRows()];
        }

        $config = $this->config;
        $sqlite = !$config->usesPostgres();
        $rows[] = $this->dataFolderNamed($config);
        $dir = $this->dataDir;
        if ($config->namesDataFolder()) {
            $writable = $dir !== null && is_dir($dir) && is_writable($dir);
            $rows[] = new CheckRow('data_folder_writable', 'Data folder writable', $writable, $dir === null
                ? 'The data folder cannot be created; the server\'s error log names the places tried and why.' : '');
        }
        $database = 'Database opens' . ($sqlite ? ' (SQLite)' : ' (PostgreSQL)');
        if ($sqlite && !$config->namesDataFolder()) {
            $rows[] = new CheckRow('database_opens', $database, false, 'Without a data folder there is no database.');
        } else {
            try {
                ($this->openDatabase)();
                $rows[] = new CheckRow('database_opens', $database, true, '');
            } catch (\Throwable) {
                $rows[] = new CheckRow('database_opens', $database, false, 'See the server\'s error log.');
            }
        }
        if ($config->namesDataFolder()) {
            // After opening, so that the SQLite file exists to be asked for.
            $rows[] = $dir === null || !is_dir($dir)
                ? new CheckRow('data_folder_not_served', 'Data folder not served to visitors', null, 'The data folder does not exist yet.')
                : $this->exposure($request, $dir, $sqlite);
        }
        $rows[] = $this->memory($config);
        $sameHost = $this->sameHost($request);
        if ($sameHost !== null) {
            $rows[] = $sameHost;
        }
        $smtp = $config->smtp();
        if ($smtp['host'] !== '') {
            $rows[] = new CheckRow(
                'mail_transport',
                'Mail transport configured',
                true,
                'SMTP' . SmtpSecurity::from($smtp['secure'])->description() . ($smtp['user'] !== '' ? ', with login' : '')
            );
        } else {
            $mail = function_exists('mail') && !in_array('mail', array_map('trim', explode(',', (string) ini_get('disable_functions'))), true);
            $rows[] = new CheckRow('mail_transport', 'Mail transport configured', $mail, $mail
                ? 'PHP\'s mail() (no SMTP server set)' : 'PHP\'s mail() is disabled on this server: set an SMTP server.');
        }
        return [...$rows, ...$this->installationRows()];
    }

    /** @return list<CheckRow> */
    private function installationRows(): array
    {
        return [
            new CheckRow('mail_library', 'Mail library (PHPMailer) installed', $this->mailLibrary, $this->mailLibrary
                ? '' : 'The folder phpmailer/ beside formmail.php is missing.'),
            new CheckRow('gd', 'GD present (captcha pictures)', CaptchaImage::available(), ''),
        ];
    }

    /**
     * Whether config.php names the data folder; where it does not, a name made just now to
     * paste (it is shown to whoever asks and stored nowhere, so it is nobody else's).
     */
    private function dataFolderNamed(Config $config): CheckRow
    {
        $label = 'Data folder named in config.php (\'data_name\' or \'data_dir\')';
        if ($config->namesDataFolder()) {
            return new CheckRow('data_folder_named', $label, true, '');
        }
        $line = "'data_name' => '" . Config::newDataName() . "',";
        if ($config->usesPostgres()) {
            return new CheckRow('data_folder_named', $label, true, 'The posts go to PostgreSQL; the log goes to the server\'s error log '
                . 'until config.php names a data folder for it. To give it one, put this line into config.php: ' . $line);
        }
        $detail = 'Nothing is stored and every post is refused until config.php names the data folder. Put this line into config.php '
            . '(a name made just now, for you alone; any earlier \'data_name\' line goes): ' . $line;
        if ($config->hasOldSampleDataName()) {
            $detail .= ' Then rename the folder mailquill-data, where it is, to that name, so that the posts stored so far stay found.';
        }
        return new CheckRow('data_folder_named', $label, false, $detail);
    }

    /** What this test cannot see from inside, by stable id. @return array<string, string> */
    private function unverified(): array
    {
        return [
            'other_sites' => 'Whether another site of this server serves the data folder, such as the main site of an add-on domain '
                . 'whose folder holds this site\'s: the test knows only this site\'s served folder and the folders above it that look '
                . 'served (by their name or a start page in them). Mailquill\'s publishing checks that from outside.',
            'other_addresses' => 'Whether the server hands out the data folder under another address than the one it has below this '
                . 'site\'s served folder (an alias, another virtual host, a proxy or cache in front).',
            'copies_elsewhere' => 'Copies of config.php outside the form mailer\'s folder.',
        ];
    }

    private function exposure(Request $request, string $dir, bool $sqlite): CheckRow
    {
        $id = 'data_folder_not_served';
        $label = 'Data folder not served to visitors';
        $servedRoot = DataDir::servedRoot($request);
        $inside = DataDir::urlPathInside($dir, $servedRoot);
        if ($inside === null) {
            $real = realpath($dir);
            foreach (DataDir::servedFolders($servedRoot) as $served) {
                if ($real !== false && DataDir::below($real, $served) !== null) {
                    return new CheckRow($id, $label, null, 'It lies outside this site\'s served folder, but inside a folder above it that '
                        . 'looks served (by its name or a start page in it): another site of this server, such as the main site of an '
                        . 'add-on domain, may serve it, and this test cannot ask that site. Move the data folder out of that folder (the '
                        . 'form mailer makes a new one beside it where it may write there), or check from outside.');
                }
            }
            return new CheckRow($id, $label, true, 'It lies outside the served folder, and outside every folder above it that looks served.');
        }
        if (PHP_SAPI === 'cli-server') {
            return new CheckRow($id, $label, false, 'exposed: it lies in the served folder, and PHP\'s built-in server ignores .htaccess; '
                . 'move it out of the served folder.');
        }
        $files = DataFiles::in($dir);
        $file = $sqlite && is_file($files->database()) ? basename($files->database())
            : (is_file($dir . '/' . $files->logName()) ? $files->logName() : 'index.html');
        if ($this->serves !== null) {
            // The served root's own address prefix (an Alias) comes first.
            $uri = rtrim($request->server('CONTEXT_PREFIX'), '/') . rtrim($inside, '/') . '/' . rawurlencode($file);
            return ($this->serves)($uri)
                ? new CheckRow($id, $label, false, self::DELIVERED)
                : new CheckRow($id, $label, true, 'It lies in the served folder, but the server refuses it.');
        }
        $address = $this->config?->address();
        $target = $address === null ? null : self::addressOf($address, $this->receiverDir, $dir, $file);
        if ($target === null) {
            return new CheckRow($id, $label, null, 'It lies in the served folder; set \'address\' in config.php to the form mailer\'s '
                . 'address to let this test ask the server whether it hands the folder out.');
        }
        $status = ($this->fetchStatus)($target['host'], $target['port'], $target['hostHeader'], $target['path'], $target['https']);
        if ($status === null) {
            return new CheckRow($id, $label, null, 'It lies in the served folder, and the server did not answer the test request at the '
                . 'form mailer\'s address; nginx and some hosts ignore .htaccess: move the data folder out of the served folder.');
        }
        if ($status >= 200 && $status < 300) {
            return new CheckRow($id, $label, false, self::DELIVERED);
        }
        return new CheckRow($id, $label, true, 'It lies in the served folder, but the server refuses it (' . $status . ').');
    }

    /**
     * Editor backups and other copies of config.php in the form mailer's folder
     * (config.php~, config.php.bak, .config.php.swp, ...): a server runs a .php file and
     * shows nothing, but hands out any other file as it is.
     *
     * @return list<string>
     */
    private function configCopies(): array
    {
        $copies = [];
        foreach (@scandir($this->receiverDir) ?: [] as $name) {
            if (stripos($name, 'config') !== false && !str_ends_with(strtolower($name), '.php') && @is_file($this->receiverDir . '/' . $name)) {
                $copies[] = TextDecoder::cut(TextDecoder::singleLine($name), 100);
            }
        }
        return $copies;
    }

    /**
     * Whether PHP's memory_limit leaves room for the largest post the limits allow: its
     * text and files, several times over while the mail is built and sent.
     */
    private function memory(Config $config): CheckRow
    {
        $limit = Application::bytes((string) ini_get('memory_limit'));
        $needed = ($config->limits()['max_text_bytes'] + $config->uploads()['max_total_bytes']) * Cli::SEND_MEMORY_FACTOR;
        $ok = $limit <= 0 || $limit >= $needed;
        return new CheckRow('memory_limit', 'PHP\'s memory_limit fits the largest post', $ok, $ok ? '' : 'The limits in config.php allow '
            . 'posts that need about ' . (int) ceil($needed / 1048576) . ' MB, more than memory_limit (' . (int) floor($limit / 1048576)
            . ' MB): raise memory_limit or lower \'limits\' and \'uploads\'.');
    }

    /**
     * Where $file of the data folder would be served, going from the form mailer's
     * configured address: its host and port, and the data folder's place relative to
     * the form mailer's folder. Null when that place cannot be named as an address.
     *
     * @return array{host: string, port: int, hostHeader: string, path: string, https: bool}|null
     */
    public static function addressOf(string $address, string $receiverDir, string $dataDir, string $file): ?array
    {
        $parts = parse_url($address);
        $realReceiver = realpath($receiverDir);
        $realData = realpath($dataDir);
        if (!is_array($parts) || !isset($parts['host']) || $realReceiver === false || $realData === false) {
            return null;
        }
        $https = strtolower($parts['scheme'] ?? '') === 'https';
        // The folder's path from the form mailer's, applied to the address's path.
        $from = array_values(array_filter(explode('/', $realReceiver), 'strlen'));
        $to = array_values(array_filter(explode('/', $realData), 'strlen'));
        $common = 0;
        while ($common < count($from) && $common < count($to) && $from[$common] === $to[$common]) {
            $common++;
        }
        $urlDir = array_values(array_filter(explode('/', dirname(($parts['path'] ?? '/') . 'x')), 'strlen'));
        $up = count($from) - $common;
        if ($up > count($urlDir)) {
            return null; // above the address's own root
        }
        $segments = [...array_slice($urlDir, 0, count($urlDir) - $up), ...array_slice($to, $common), $file];
        $host = $parts['host'];
        $port = (int) ($parts['port'] ?? ($https ? 443 : 80));
        return [
            'host' => trim($host, '[]'),
            'port' => $port,
            'hostHeader' => $host . (isset($parts['port']) ? ':' . $parts['port'] : ''),
            'path' => '/' . implode('/', array_map('rawurlencode', $segments)),
            'https' => $https,
        ];
    }

    /**
     * Whether the form's pages lie on the form mailer's host, as far as the configuration
     * tells (its page hosts, or else its thank-you and error pages); null when it cannot
     * tell or no form has a captcha, which is what needs it.
     */
    private function sameHost(Request $request): ?CheckRow
    {
        $captcha = array_filter($this->config?->ruleSets() ?? [], static fn (RuleSet $s): bool => $s->captcha);
        $pages = array_map(
            static fn (string $h): string => strtolower((string) preg_replace('~:[0-9]+$~', '', $h)),
            $this->config?->pageHosts() ?? []
        );
        $address = $this->config?->address();
        $self = strtolower($address !== null ? (string) parse_url($address, PHP_URL_HOST)
            : (string) preg_replace('~:[0-9]+$~', '', $request->server('HTTP_HOST')));
        if ($captcha === [] || $pages === [] || $self === '') {
            return null;
        }
        $label = 'Form pages on the form mailer\'s host (for the captcha)';
        if (in_array($self, $pages, true)) {
            return new CheckRow('same_host', $label, true, '');
        }
        return new CheckRow('same_host', $label, false, 'The thank-you page lies on another host than this form mailer (like localhost '
            . 'and 127.0.0.1, or www.example.com and example.com). Browsers send the captcha\'s cookie only to the host '
            . 'the form\'s page lies on, so the captcha fails when the page lies elsewhere: serve the form\'s page '
            . 'from the form mailer\'s host.');
    }

    /** The status code of GET $path at $address and $port, or null when nothing answers. */
    public static function httpStatus(string $address, int $port, string $host, string $path, bool $https): ?int
    {
        $target = (str_contains($address, ':') ? '[' . $address . ']' : $address) . ':' . $port;
        // Our own server under its own name; only the status is read, so the certificate
        // is not checked against the address.
        $context = stream_context_create(['ssl' => ['verify_peer' => false, 'verify_peer_name' => false,
            'SNI_server_name' => preg_replace('~:[0-9]+$~', '', $host)]]);
        $socket = @stream_socket_client(($https ? 'ssl://' : 'tcp://') . $target, $errno, $error, 3, STREAM_CLIENT_CONNECT, $context);
        if ($socket === false) {
            return null;
        }
        stream_set_timeout($socket, 3);
        fwrite($socket, "GET $path HTTP/1.0\r\nHost: $host\r\nUser-Agent: Mailquill link test\r\nConnection: close\r\n\r\n");
        $line = fgets($socket, 256);
        fclose($socket);
        return is_string($line) && preg_match('~^HTTP/[0-9.]+ ([0-9]{3})~', $line, $m) === 1 ? (int) $m[1] : null;
    }
}
