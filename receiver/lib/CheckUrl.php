<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * The link test (?action=checkurl): the version and yes/no checks of the installation.
 * It shows no address, password, path or other setting.
 */
final class CheckUrl
{
    /** @var callable(string, int, string, string, bool): ?int fetches a status code */
    private $fetchStatus;

    /**
     * @param \Closure(): Database $openDatabase
     * @param (callable(string, int, string, string, bool): ?int)|null $fetchStatus
     */
    public function __construct(
        private readonly string $receiverDir,
        private readonly ?Config $config,
        private readonly \Closure $openDatabase,
        private readonly bool $mailLibrary,
        ?callable $fetchStatus = null,
    ) {
        $this->fetchStatus = $fetchStatus ?? [self::class, 'httpStatus'];
    }

    public function handle(Request $request): Response
    {
        $texts = new Texts($this->config?->language() ?? 'en');
        $rows = [];
        $rows[] = ['Configuration file config.php present', $this->config !== null, ''];
        $complete = $this->config !== null && $this->config->isComplete();
        $rows[] = ['Configuration complete (allowed recipients and From address set)', $complete,
            $complete ? '' : 'Without them no mail is sent.'];
        foreach ($this->config?->problems ?? [] as $problem) {
            $rows[] = ['Configuration', false, $problem];
        }

        if ($this->config !== null) {
            $dir = $this->config->dataDir();
            $sqlite = $this->config->database()['dsn'] === '';
            try {
                DataDir::ensure($dir);
                $writable = is_writable($dir);
            } catch (\RuntimeException) {
                $writable = false;
            }
            $rows[] = ['Data folder writable', $writable, ''];
            try {
                ($this->openDatabase)();
                $rows[] = ['Database opens' . ($sqlite ? ' (SQLite)' : ' (PostgreSQL)'), true, ''];
            } catch (\Throwable) {
                $rows[] = ['Database opens' . ($sqlite ? ' (SQLite)' : ' (PostgreSQL)'), false, 'See the server\'s error log.'];
            }
            // After opening, so that the SQLite file exists to be asked for.
            $rows[] = $this->exposure($request, $dir, $sqlite);
            $smtp = $this->config->smtp();
            if ($smtp['host'] !== '') {
                $rows[] = ['Mail transport configured', true, 'SMTP' . ($smtp['secure'] === 'tls' ? ' with STARTTLS'
                    : ($smtp['secure'] === 'ssl' ? ' over TLS' : ' without encryption')) . ($smtp['user'] !== '' ? ', with login' : '')];
            } else {
                $mail = function_exists('mail') && !in_array('mail', array_map('trim', explode(',', (string) ini_get('disable_functions'))), true);
                $rows[] = ['Mail transport configured', $mail, $mail ? 'PHP\'s mail() (no SMTP server set)' : 'PHP\'s mail() is disabled on this server: set an SMTP server.'];
            }
        }
        $rows[] = ['Mail library (PHPMailer) installed', $this->mailLibrary, $this->mailLibrary ? '' : 'The folder phpmailer/ beside formmail.php is missing.'];
        $rows[] = ['GD present (captcha pictures)', CaptchaImage::available(), ''];

        $e = static fn (string $s): string => htmlspecialchars($s, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
        $html = '<p>Mailquill form mailer, version ' . $e(Version::NUMBER) . ".</p>\n<table>\n";
        foreach ($rows as [$label, $ok, $detail]) {
            $answer = $ok === null ? '<td class="no">unknown</td>' : ($ok ? '<td class="yes">yes</td>' : '<td class="no">no</td>');
            $html .= '<tr><td>' . $e($label) . '</td>' . $answer . '<td>' . $e($detail) . "</td></tr>\n";
        }
        $html .= "</table>\n<p>Serve the form page from the same site as this form mailer (the same scheme and domain, "
            . 'for example both under https://www.example.com). Browsers do not send the captcha\'s cookie across sites, '
            . "so a form on another site fails every captcha.</p>\n";
        $allOk = array_reduce($rows, static fn (bool $all, array $r): bool => $all && $r[1] === true, true);
        $html .= '<p>' . ($allOk ? 'Everything is ready.' : 'Please fix the entries marked no.') . "</p>\n";
        return (new Pages($texts))->html(200, 'Mailquill form mailer', $html);
    }

    /** @return array{0: string, 1: ?bool, 2: string} */
    private function exposure(Request $request, string $dir, bool $sqlite): array
    {
        $label = 'Data folder not served to visitors';
        $inside = DataDir::urlPathInside($dir, $request->server('DOCUMENT_ROOT'));
        if ($inside === null) {
            return [$label, true, 'It lies outside the served folder.'];
        }
        if (PHP_SAPI === 'cli-server') {
            return [$label, false, 'exposed: PHP\'s built-in server ignores .htaccess; move the data folder out of the served folder.'];
        }
        $file = $sqlite && is_file($dir . '/' . Database::SQLITE_FILE) ? Database::SQLITE_FILE
            : (is_file($dir . '/' . Logger::FILE) ? Logger::FILE : 'index.html');
        $path = rtrim($inside, '/') . '/' . rawurlencode($file);
        // Asked of this very server only (never of the host a request names), so the test
        // cannot be turned into a request to somewhere else.
        $address = filter_var($request->server('SERVER_ADDR'), FILTER_VALIDATE_IP) !== false ? $request->server('SERVER_ADDR') : '127.0.0.1';
        $port = (int) ($request->server('SERVER_PORT') ?: ($request->isHttps() ? 443 : 80));
        $host = $request->server('HTTP_HOST');
        if (preg_match('~^[A-Za-z0-9.\-]+(:[0-9]{1,5})?$|^\[[0-9A-Fa-f:.]+\](:[0-9]{1,5})?$~D', $host) !== 1) {
            $host = $address;
        }
        $status = ($this->fetchStatus)($address, $port, $host, $path, $request->isHttps());
        if ($status === null) {
            return [$label, null, 'The server did not answer the test request; nginx and some hosts ignore .htaccess: move the data folder out of the served folder.'];
        }
        if ($status >= 200 && $status < 300) {
            return [$label, false, 'exposed: the server delivers the data folder\'s files; move it out of the served folder.'];
        }
        return [$label, true, 'It lies in the served folder, but the server refuses it (' . $status . ').'];
    }

    /** The status code of GET $path on this server, or null when it does not answer. */
    public static function httpStatus(string $address, int $port, string $host, string $path, bool $https): ?int
    {
        $target = (str_contains($address, ':') ? '[' . $address . ']' : $address) . ':' . $port;
        // Our own server under its own name; only the status is read, so the certificate
        // is not checked against the address.
        $context = stream_context_create(['ssl' => ['verify_peer' => false, 'verify_peer_name' => false, 'SNI_server_name' => preg_replace('~:[0-9]+$~', '', $host)]]);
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
