<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * The link test (?action=checkurl): the version and yes/no checks of the installation.
 * It shows no address, password, path or other setting, and never the data folder's
 * name. Whether the server hands out the data folder is judged without a request where
 * Apache runs PHP itself (it looks the address up as it would serve it), else asked of
 * the form mailer's own address as config.php names it, never of a host or port the
 * request names.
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
        $texts = new Texts($this->config?->language() ?? 'en');
        $rows = [];
        $rows[] = new CheckRow('Configuration file config.php present', $this->config !== null, '');
        $complete = $this->config !== null && $this->config->isComplete();
        $rows[] = new CheckRow(
            'Configuration complete (allowed recipients and From address set)',
            $complete,
            $complete ? '' : 'Without them no mail is sent.'
        );
        foreach ($this->config?->problems ?? [] as $problem) {
            $rows[] = new CheckRow('Configuration', false, $problem);
        }

        if ($this->config !== null) {
            $dir = $this->dataDir;
            $sqlite = $this->config->database()['dsn'] === '';
            $writable = $dir !== null && is_dir($dir) && is_writable($dir);
            $rows[] = new CheckRow('Data folder writable', $writable, $dir === null
                ? 'The data folder cannot be created; the server\'s error log names the places tried and why.' : '');
            try {
                ($this->openDatabase)();
                $rows[] = new CheckRow('Database opens' . ($sqlite ? ' (SQLite)' : ' (PostgreSQL)'), true, '');
            } catch (\Throwable) {
                $rows[] = new CheckRow('Database opens' . ($sqlite ? ' (SQLite)' : ' (PostgreSQL)'), false, 'See the server\'s error log.');
            }
            // After opening, so that the SQLite file exists to be asked for.
            $rows[] = $dir === null || !is_dir($dir)
                ? new CheckRow('Data folder not served to visitors', null, 'The data folder does not exist yet.')
                : $this->exposure($request, $dir, $sqlite);
            $sameHost = $this->sameHost($request);
            if ($sameHost !== null) {
                $rows[] = $sameHost;
            }
            $smtp = $this->config->smtp();
            if ($smtp['host'] !== '') {
                $rows[] = new CheckRow(
                    'Mail transport configured',
                    true,
                    'SMTP' . SmtpSecurity::from($smtp['secure'])->description() . ($smtp['user'] !== '' ? ', with login' : '')
                );
            } else {
                $mail = function_exists('mail') && !in_array('mail', array_map('trim', explode(',', (string) ini_get('disable_functions'))), true);
                $rows[] = new CheckRow('Mail transport configured', $mail, $mail
                    ? 'PHP\'s mail() (no SMTP server set)' : 'PHP\'s mail() is disabled on this server: set an SMTP server.');
            }
        }
        $rows[] = new CheckRow('Mail library (PHPMailer) installed', $this->mailLibrary, $this->mailLibrary
            ? '' : 'The folder phpmailer/ beside formmail.php is missing.');
        $rows[] = new CheckRow('GD present (captcha pictures)', CaptchaImage::available(), '');

        $e = static fn (string $s): string => htmlspecialchars($s, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
        $html = '<p>Mailquill form mailer, version ' . $e(Version::NUMBER) . ".</p>\n<table>\n";
        foreach ($rows as $row) {
            $answer = match ($row->ok) {
                null => '<td class="no">unknown</td>',
                true => '<td class="yes">yes</td>',
                false => '<td class="no">no</td>',
            };
            $html .= '<tr><td>' . $e($row->label) . '</td>' . $answer . '<td>' . $e($row->detail) . "</td></tr>\n";
        }
        $html .= "</table>\n<p>Serve the form page from the same site as this form mailer (the same scheme and domain, "
            . 'for example both under https://www.example.com). Browsers do not send the captcha\'s cookie across sites, '
            . "so a form on another site fails every captcha.</p>\n";
        $allOk = array_reduce($rows, static fn (bool $all, CheckRow $r): bool => $all && $r->ok === true, true);
        $html .= '<p>' . ($allOk ? 'Everything is ready.' : 'Please fix the entries marked no.') . "</p>\n";
        return (new Pages($texts))->html(200, 'Mailquill form mailer', $html);
    }

    private function exposure(Request $request, string $dir, bool $sqlite): CheckRow
    {
        $label = 'Data folder not served to visitors';
        $inside = DataDir::urlPathInside($dir, DataDir::servedRoot($request));
        if ($inside === null) {
            return new CheckRow($label, true, 'It lies outside the served folder.');
        }
        if (PHP_SAPI === 'cli-server') {
            return new CheckRow($label, false, 'exposed: it lies in the served folder, and PHP\'s built-in server ignores .htaccess; '
                . 'move it out of the served folder.');
        }
        $file = $sqlite && is_file($dir . '/' . Database::SQLITE_FILE) ? Database::SQLITE_FILE
            : (is_file($dir . '/' . Logger::FILE) ? Logger::FILE : 'index.html');
        if ($this->serves !== null) {
            // The served root's own address prefix (an Alias) comes first.
            $uri = rtrim($request->server('CONTEXT_PREFIX'), '/') . rtrim($inside, '/') . '/' . rawurlencode($file);
            return ($this->serves)($uri)
                ? new CheckRow($label, false, self::DELIVERED)
                : new CheckRow($label, true, 'It lies in the served folder, but the server refuses it.');
        }
        $address = $this->config?->address();
        $target = $address === null ? null : self::addressOf($address, $this->receiverDir, $dir, $file);
        if ($target === null) {
            return new CheckRow($label, null, 'It lies in the served folder; set \'address\' in config.php to the form mailer\'s '
                . 'address to let this test ask the server whether it hands the folder out.');
        }
        $status = ($this->fetchStatus)($target['host'], $target['port'], $target['hostHeader'], $target['path'], $target['https']);
        if ($status === null) {
            return new CheckRow($label, null, 'It lies in the served folder, and the server did not answer the test request at the '
                . 'form mailer\'s address; nginx and some hosts ignore .htaccess: move the data folder out of the served folder.');
        }
        if ($status >= 200 && $status < 300) {
            return new CheckRow($label, false, self::DELIVERED);
        }
        return new CheckRow($label, true, 'It lies in the served folder, but the server refuses it (' . $status . ').');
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
     * tells (its thank-you and error pages); null when it cannot tell or no form has a
     * captcha, which is what needs it.
     *
     */
    private function sameHost(Request $request): ?CheckRow
    {
        $captcha = array_filter($this->config?->ruleSets() ?? [], static fn (RuleSet $s): bool => $s->captcha);
        $pages = array_map(
            static fn (string $h): string => strtolower((string) preg_replace('~:[0-9]+$~', '', $h)),
            $this->config?->redirectHosts() ?? []
        );
        $address = $this->config?->address();
        $self = strtolower($address !== null ? (string) parse_url($address, PHP_URL_HOST)
            : (string) preg_replace('~:[0-9]+$~', '', $request->server('HTTP_HOST')));
        if ($captcha === [] || $pages === [] || $self === '') {
            return null;
        }
        $label = 'Form pages on the form mailer\'s host (for the captcha)';
        if (in_array($self, $pages, true)) {
            return new CheckRow($label, true, '');
        }
        return new CheckRow($label, false, 'The thank-you page lies on another host than this form mailer (like localhost and '
            . '127.0.0.1, or www.example.com and example.com). Browsers send the captcha\'s cookie only to the host '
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
