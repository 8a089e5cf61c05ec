<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Scrambler;
use PHPUnit\Framework\TestCase;

/**
 * formmail.php itself, under PHP's built-in server on a loopback port, sending through
 * mail() into a capturing sendmail_path. The receiver is installed as the build installs
 * it: its files plus PHPMailer's autoload.php, src/ and language/ in phpmailer/.
 */
final class EntryScriptTest extends TestCase
{
    private const NAME = 'mailquill-data-0123456789abcdef0123456789abcdef';

    private static string $root;
    private static int $port;
    /** @var resource|null */
    private static $server = null;

    public static function setUpBeforeClass(): void
    {
        self::$root = sys_get_temp_dir() . '/mq-entry-' . bin2hex(random_bytes(4));
        $htdocs = self::$root . '/htdocs';
        mkdir($htdocs, 0777, true);
        $receiver = dirname(__DIR__, 3) . '/receiver';
        exec('cp -R ' . escapeshellarg($receiver . '/formmail.php') . ' ' . escapeshellarg($receiver . '/lib') . ' '
            . escapeshellarg($receiver . '/reload.png') . ' ' . escapeshellarg($htdocs));
        $phpmailer = dirname(getenv('MAILQUILL_PHPMAILER') ?: '/usr/share/php/libphp-phpmailer/autoload.php');
        mkdir($htdocs . '/phpmailer');
        exec('cp -R ' . escapeshellarg("$phpmailer/autoload.php") . ' ' . escapeshellarg("$phpmailer/src") . ' '
            . escapeshellarg("$phpmailer/language") . ' ' . escapeshellarg($htdocs . '/phpmailer'));
        $config = file_get_contents($receiver . '/config.sample.php');
        $config = str_replace(
            ["'info@example.com',", "'www.example.com',", "'data_name' => '',"],
            ["'info@example.com',\n        'sales@example.com',", "'www.example.com',\n        '127.0.0.1',", "'data_name' => '" . self::NAME . "',"],
            $config
        );
        file_put_contents($htdocs . '/config.php', $config);
        // mail() runs this instead of a real sendmail: every message appended to one file.
        $capture = "#!/bin/sh\n{ cat; echo '=====END====='; } >> " . escapeshellarg(self::$root . '/mails.txt') . "\n";
        file_put_contents(self::$root . '/sendmail.sh', $capture);
        chmod(self::$root . '/sendmail.sh', 0755);

        $socket = stream_socket_server('tcp://127.0.0.1:0');
        self::$port = (int) substr(strrchr(stream_socket_get_name($socket, false), ':'), 1);
        fclose($socket);
        self::$server = proc_open([PHP_BINARY, '-d', 'sendmail_path=' . self::$root . '/sendmail.sh', '-d', 'display_errors=1',
            '-S', '127.0.0.1:' . self::$port, '-t', $htdocs], [0 => ['file', '/dev/null', 'r'], 1 => ['file', self::$root . '/server.log', 'a'],
            2 => ['file', self::$root . '/server.log', 'a']], $pipes);
        for ($i = 0; $i < 100; $i++) {
            $probe = @fsockopen('127.0.0.1', self::$port, $errno, $error, 0.1);
            if ($probe !== false) {
                fclose($probe);
                return;
            }
            usleep(50000);
        }
        self::fail('the built-in server did not start');
    }

    public static function tearDownAfterClass(): void
    {
        if (self::$server !== null) {
            proc_terminate(self::$server);
            proc_close(self::$server);
        }
        exec('rm -rf ' . escapeshellarg(self::$root));
    }

    /** @return array{0: int, 1: array<string, string>, 2: string} status, headers by lower-case name, body */
    private static function request(string $method, string $query, string $body = '', array $headers = [], string $path = '/formmail.php'): array
    {
        $context = stream_context_create(['http' => ['method' => $method, 'header' => $headers, 'content' => $body,
            'follow_location' => 0, 'ignore_errors' => true, 'timeout' => 10]]);
        $answer = file_get_contents('http://127.0.0.1:' . self::$port . $path . $query, false, $context);
        $status = (int) explode(' ', $http_response_header[0])[1];
        $named = [];
        foreach (array_slice($http_response_header, 1) as $line) {
            [$name, $value] = explode(':', $line, 2);
            $named[strtolower($name)] = trim($value);
        }
        return [$status, $named, (string) $answer];
    }

    private static function post(array $fields, array $cookies = [], array $headers = []): array
    {
        $headers[] = 'Content-Type: application/x-www-form-urlencoded';
        if ($cookies !== []) {
            $headers[] = 'Cookie: ' . http_build_query($cookies, '', '; ');
        }
        return self::request('POST', '', http_build_query($fields), $headers);
    }

    /** @return list<string> the captured messages */
    private static function mails(): array
    {
        $text = @file_get_contents(self::$root . '/mails.txt');
        return $text === false ? [] : array_values(array_filter(explode("=====END=====\n", str_replace("\r\n", "\n", $text))));
    }

    private static function log(): string
    {
        return (string) @file_get_contents((string) (glob(self::$root . '/' . self::NAME . '/receiver-*.log')[0] ?? ''));
    }

    private static function database(): string
    {
        $found = glob(self::$root . '/' . self::NAME . '/mailquill-*.sqlite');
        self::assertCount(1, $found);
        return $found[0];
    }

    public function testAPostBecomesAMailThroughMailFunction(): void
    {
        $before = count(self::mails());
        [$status, $headers] = self::post(TestReceiver::post(['settings_redirect' => 'http://127.0.0.1/thanks.html',
            'admin1' => Scrambler::scramble('sales@example.com', 77)]));
        self::assertSame(303, $status);
        self::assertSame('http://127.0.0.1/thanks.html', $headers['location']);
        $mails = self::mails();
        self::assertCount($before + 1, $mails);
        $mail = end($mails);
        self::assertMatchesRegularExpression('~^To: info@example.com, sales@example.com$~m', $mail);
        self::assertMatchesRegularExpression('~^From: Mailquill <noreply@example.com>$~m', $mail);
        self::assertMatchesRegularExpression('~^Reply-To: erika@example.org$~m', $mail);
        self::assertStringContainsString("name: Erika Muster\n", quoted_printable_decode(explode("\n\n", $mail, 2)[1]), 'readable: quoted-printable');
        self::assertMatchesRegularExpression('~ sent id=[0-9a-f]{32}$~m', self::log());
    }

    /** @param list<array{0: string, 1: string, 2: string}> $files input name, file name, bytes */
    private static function multipart(array $fields, array $files): array
    {
        $boundary = '----mq' . bin2hex(random_bytes(8));
        $body = '';
        foreach ($fields as $name => $value) {
            $body .= "--$boundary\r\nContent-Disposition: form-data; name=\"$name\"\r\n\r\n$value\r\n";
        }
        foreach ($files as [$name, $file, $bytes]) {
            $body .= "--$boundary\r\nContent-Disposition: form-data; name=\"$name\"; filename=\"$file\"\r\n"
                . "Content-Type: application/octet-stream\r\n\r\n$bytes\r\n";
        }
        $body .= "--$boundary--\r\n";
        return self::request('POST', '', $body, ["Content-Type: multipart/form-data; boundary=$boundary"]);
    }

    public function testAMultipartPostFromASingleBytePageWithAFile(): void
    {
        $before = count(self::mails());
        [$status] = self::multipart(TestReceiver::post(['settings_encoding' => 'iso-8859-1', 'name' => "J\xFCrgen &#1055;",
            'settings_subject' => "Gr\xFC\xDFe&#13;&#10;Bcc: victim@example.net"]), [['cv', "Lebenslauf M\xFCller.pdf", "%PDF-1.4\n\x00\xFF"]]);
        self::assertSame(303, $status);
        $mails = self::mails();
        self::assertCount($before + 1, $mails);
        $mail = end($mails);
        self::assertDoesNotMatchRegularExpression('~^Bcc:~mi', $mail);
        self::assertSame(1, preg_match('~^Subject: (.*)$~m', $mail, $subject));
        self::assertSame('Grüße Bcc: victim@example.net', iconv_mime_decode($subject[1], 0, 'UTF-8'), 'one header line');
        self::assertStringContainsString(base64_encode("%PDF-1.4\n\x00\xFF"), str_replace("\n", '', $mail));
        self::assertMatchesRegularExpression('~filename=("?)(=\?utf-8\?Q\?Lebenslauf_M=C3=BCller\.pdf\?=|Lebenslauf Müller\.pdf)\1~i', $mail);
    }

    public function testAForbiddenUploadThroughTheRealEntryPoint(): void
    {
        $before = count(self::mails());
        [$status, $headers] = self::multipart(
            TestReceiver::post(['settings_error_fileerror' => base64_encode('http://127.0.0.1/file-error.html')]),
            [['cv', 'shell.php.jpg', '<?php echo 1;']]
        );
        self::assertSame([303, 'http://127.0.0.1/file-error.html'], [$status, $headers['location']]);
        self::assertCount($before, self::mails());
        self::assertSame([], glob(self::$root . '/htdocs/*.jpg'), 'nothing written under the served folder');
    }

    public function testAForgedRecipientIsRefusedByTheRealEntryPoint(): void
    {
        $before = count(self::mails());
        [$status, , $body] = self::post(TestReceiver::post(['admin' => Scrambler::scramble('victim@example.net', 77)]));
        self::assertSame(403, $status);
        self::assertStringContainsString('does not serve', $body);
        self::assertCount($before, self::mails());
        self::assertStringContainsString('kind=recipient reason="address not allowed in admin"', self::log());
    }

    public function testTheCaptchaRoundTrip(): void
    {
        [$status, $headers, $png] = self::request('GET', '?action=captcha&id=777');
        self::assertSame(200, $status);
        self::assertSame('image/png', $headers['content-type']);
        self::assertStringStartsWith('no-store', $headers['cache-control']);
        self::assertSame(1, preg_match('~^mq_visitor=([0-9a-f]{32}); Path=/; Max-Age=86400; HttpOnly; SameSite=Lax$~', $headers['set-cookie'], $m));
        self::assertNotFalse(imagecreatefromstring($png));
        $db = new \PDO('sqlite:' . self::database());
        $code = $db->query("SELECT code FROM captcha WHERE visitor = '$m[1]' AND form_id = '777'")->fetchColumn();
        $post = TestReceiver::post(['formid' => '777', 'settings' => Scrambler::scramble('true', 77), 'captcha_code' => $code]);
        self::assertSame(403, self::post($post)[0], 'without the cookie');
        self::assertSame(303, self::post($post, ['mq_visitor' => $m[1]])[0]);
        self::assertSame(403, self::post($post, ['mq_visitor' => $m[1]])[0], 'replayed');
    }

    public function testTheLinkTestUnderTheBuiltInServer(): void
    {
        [$status, $headers, $body] = self::request('GET', '?action=checkurl');
        self::assertSame(200, $status);
        self::assertStringStartsWith('text/html', $headers['content-type']);
        self::assertStringContainsString('Everything is ready.', $body);
        self::assertStringContainsString('It lies outside the served folder, and outside every folder above it that looks served.', $body);
        self::assertStringNotContainsString('info@example.com', $body);
    }

    public function testLibraryFilesPrintNothingWhenRequested(): void
    {
        // The server runs with display_errors on: a class whose interface is not loaded would name its path.
        foreach (['/lib/PhpMailerTransport.php', '/lib/FormHandler.php', '/lib/autoload.php'] as $path) {
            [$status, , $body] = self::request('GET', '', '', [], $path);
            self::assertSame([200, ''], [$status, $body], $path);
        }
    }

    public function testEveryLibraryFileLoadsThroughTheAutoloaderAndDoesNothingAlone(): void
    {
        $lib = dirname(__DIR__, 3) . '/receiver/lib';
        $classes = array_map(static fn (string $f): string => basename($f, '.php'), glob("$lib/[A-Z]*.php"));
        $php = static function (string $code): string {
            exec(implode(' ', array_map('escapeshellarg', [PHP_BINARY, '-d', 'display_errors=1', '-r', $code])) . ' 2>&1', $out);
            return implode("\n", $out);
        };
        $ns = var_export('Mailquill\\Receiver\\', true);
        $phpmailer = getenv('MAILQUILL_PHPMAILER') ?: '/usr/share/php/libphp-phpmailer/autoload.php';
        $loaded = 'require ' . var_export("$lib/autoload.php", true) . '; require ' . var_export($phpmailer, true) . ';'
            . ' foreach (' . var_export($classes, true) . ' as $c) { '
            . "\$n = $ns . \$c; if (!class_exists(\$n) && !interface_exists(\$n) && !enum_exists(\$n)) { echo \"missing \$c\\n\"; } } "
            . 'echo "all loaded";';
        self::assertSame('all loaded', $php($loaded));
        foreach ($classes as $class) {
            $alone = 'require ' . var_export("$lib/$class.php", true) . "; echo class_exists($ns . '$class', false) ? 'declared' : '';";
            self::assertSame('', $php($alone), $class);
        }
    }

    public function testAPostFromAnotherSitesPageIsRefused(): void
    {
        $before = count(self::mails());
        [$status, , $body] = self::post(TestReceiver::post(), [], ['Origin: https://evil.example.net']);
        self::assertSame(403, $status);
        self::assertStringContainsString('sent from a page on another site', $body);
        self::assertCount($before, self::mails());
        self::assertStringContainsString(
            'kind=cross_site reason="cross-site post: Origin names another site (https://evil.example.net)"',
            self::log()
        );
        // The site's own page (its host is in the page hosts) gets through.
        [$status] = self::post(TestReceiver::post(), [], ['Origin: http://127.0.0.1:' . self::$port, 'Referer: https://evil.example.net/']);
        self::assertSame(303, $status);
    }

    /** @return iterable<string, array{string, string, string}> */
    public static function fatalErrors(): iterable
    {
        yield 'before the post is stored' => ['', 'cannot take messages at the moment', 'outcome="nothing stored"'];
        yield 'after it is stored' => ['$guard->postStored(str_repeat("a", 32));', 'Your message has been sent',
            'outcome="post aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa stored, --resend delivers it"'];
    }

    /**
     * PHP running out of memory where the host forces display_errors on: the form mailer's
     * own page, not PHP's message with the server's paths.
     *
     * @dataProvider fatalErrors
     */
    public function testAFatalErrorGetsThePlainPage(string $stored, string $page, string $logged): void
    {
        $script = self::$root . '/fatal-' . bin2hex(random_bytes(4)) . '.php';
        file_put_contents($script, "<?php\nrequire " . var_export(dirname(__DIR__, 3) . '/receiver/lib/autoload.php', true) . ";\n"
            . "\$guard = Mailquill\\Receiver\\FatalErrorGuard::install();\n$stored\necho 'half a page';\n"
            . "\$grow = []; while (true) { \$grow[] = str_repeat('x', 1048576); }\n");
        $command = [PHP_BINARY, '-d', 'display_errors=1', '-d', 'log_errors=1', '-d', 'error_log=' . self::$root . '/fatal.log',
            '-d', 'memory_limit=16M', $script];
        exec(implode(' ', array_map('escapeshellarg', $command)), $output, $code);
        $out = implode("\n", $output);
        self::assertStringContainsString($page, $out);
        foreach (['Allowed memory', 'Fatal error', self::$root, 'half a page'] as $never) {
            self::assertStringNotContainsString($never, $out);
        }
        $log = (string) file_get_contents(self::$root . '/fatal.log');
        self::assertStringContainsString('fatal where=' . basename($script) . ':6 message="Allowed memory size of 16777216 bytes exhausted', $log);
        self::assertStringContainsString($logged, $log);
    }

    public function testCommandLineOptionsAreIgnoredOnTheWeb(): void
    {
        [$status] = self::request('GET', '?--purge+1');
        self::assertSame(200, $status);
        self::assertStringNotContainsString('purge', self::log());
    }

    public function testAFailedMailIsResentFromTheCommandLine(): void
    {
        // The mail() path fails while the sendmail program is missing ...
        rename(self::$root . '/sendmail.sh', self::$root . '/sendmail.off');
        $before = count(self::mails());
        [$status] = self::post(TestReceiver::post(['message' => 'resend me']));
        rename(self::$root . '/sendmail.off', self::$root . '/sendmail.sh');
        self::assertSame(303, $status, 'the visitor is thanked all the same');
        self::assertCount($before, self::mails());
        self::assertMatchesRegularExpression('~ failed id=~', self::log());

        // ... and cron delivers it once it is back.
        $command = [PHP_BINARY, '-d', 'sendmail_path=' . self::$root . '/sendmail.sh', self::$root . '/htdocs/formmail.php', '--resend'];
        exec(implode(' ', array_map('escapeshellarg', $command)) . ' 2>&1', $output, $code);
        self::assertSame(0, $code, implode("\n", $output));
        self::assertSame(['resend: 1 sent, 0 failed'], $output);
        self::assertCount($before + 1, self::mails());
        exec(implode(' ', array_map('escapeshellarg', $command)), $output2, $code);
        self::assertCount($before + 1, self::mails(), 'exactly once');
    }

    public function testWithoutTheMailLibraryTheVisitorGetsAGenericPage(): void
    {
        $library = self::$root . '/htdocs/phpmailer';
        rename($library, $library . '.off');
        try {
            [$status, , $body] = self::post(TestReceiver::post());
        } finally {
            rename($library . '.off', $library);
        }
        self::assertSame(503, $status);
        self::assertStringContainsString('cannot take messages at the moment', $body);
        self::assertStringNotContainsString('phpmailer', $body);
        self::assertStringContainsString('mail library missing: phpmailer/autoload.php', self::log());
    }

    public function testABrokenDatabaseShowsNoInternals(): void
    {
        $file = self::database();
        rename($file, $file . '.off');
        mkdir($file); // a folder where the database should be
        try {
            [$status, , $body] = self::post(TestReceiver::post());
        } finally {
            rmdir($file);
            rename($file . '.off', $file);
        }
        self::assertSame(500, $status);
        self::assertStringNotContainsString('sqlite', strtolower($body));
        self::assertStringNotContainsString('Stack trace', $body);
        self::assertStringNotContainsString(self::$root, $body);
    }
}
