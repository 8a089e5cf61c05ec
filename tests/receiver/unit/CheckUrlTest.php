<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\CheckUrl;
use Mailquill\Receiver\Config;
use Mailquill\Receiver\DataDir;
use Mailquill\Receiver\Database;
use Mailquill\Receiver\Request;
use Mailquill\Receiver\Version;
use PHPUnit\Framework\TestCase;

final class CheckUrlTest extends TestCase
{
    private string $root;

    protected function setUp(): void
    {
        $this->root = sys_get_temp_dir() . '/mq-check-' . bin2hex(random_bytes(4));
        mkdir($this->root . '/htdocs/forms', 0777, true);
    }

    protected function tearDown(): void
    {
        exec('rm -rf ' . escapeshellarg($this->root));
    }

    /**
     * @param array<string, mixed> $config
     * @param list<array{0: string, 1: int, 2: string, 3: string, 4: bool}> $asked
     */
    /** @param (callable(string): bool)|false $serves Apache's lookup; none by default */
    private function check(
        ?array $config,
        ?int $status,
        array &$asked = [],
        array $server = [],
        string $receiver = '',
        callable|false $serves = false
    ): string {
        // At the document root by default: the data folder is made beside it, outside.
        $receiver = $receiver !== '' ? $receiver : $this->root . '/htdocs';
        $cfg = $config === null ? null : Config::fromArray($config, $receiver);
        $fetch = static function (string $address, int $port, string $host, string $path, bool $https) use (&$asked, $status): ?int {
            $asked[] = [$address, $port, $host, $path, $https];
            return $status;
        };
        $server += [
            'DOCUMENT_ROOT' => $this->root . '/htdocs', 'SERVER_ADDR' => '127.0.0.1', 'SERVER_PORT' => '8080', 'HTTP_HOST' => 'www.example.com:8080',
        ];
        $request = new Request('GET', ['action' => 'checkurl'], [], [], [], $server);
        $dataDir = null;
        if ($cfg !== null) {
            try {
                $dataDir = DataDir::forWeb($cfg, $receiver, DataDir::servedRoot($request));
            } catch (\RuntimeException) {
                // reported by the page
            }
        }
        $open = static fn (): Database => $cfg === null ? throw new \RuntimeException('none') : Database::open($cfg, $dataDir);
        $page = new CheckUrl($receiver, $cfg, $open, true, $fetch, $dataDir, $serves);
        $response = $page->handle($request);
        self::assertSame(200, $response->status);
        return $response->body;
    }

    /** A row's answer (yes, no, unknown) and its detail. */
    private static function row(string $html, string $label): string
    {
        $pattern = '~<tr data-check="[a-z_]+"><td>' . preg_quote($label, '~')
            . '</td><td class="(?:yes|no)">(yes|no|unknown)</td><td>([^<]*)</td></tr>~';
        self::assertSame(1, preg_match($pattern, $html, $m), $label);
        return $m[1] . ($m[2] === '' ? '' : ': ' . $m[2]);
    }

    private const NAME = 'mailquill-data-0123456789abcdef0123456789abcdef';

    private function config(array $changes = []): array
    {
        return $changes + ['recipients' => ['secret-recipient@example.com'], 'from' => 'noreply@example.com', 'data_name' => self::NAME,
            'address' => 'http://www.example.com:8080/formmail.php',
            'smtp' => ['host' => 'smtp.internal.example', 'user' => 'smtp-login-name', 'password' => 'hunter2', 'secure' => 'tls']];
    }

    public function testAGoodInstallationWithTheDataFolderOutsideTheDocumentRoot(): void
    {
        $asked = [];
        $html = $this->check($this->config(), 200, $asked);
        self::assertStringContainsString('version ' . Version::NUMBER, $html);
        self::assertSame('yes', self::row($html, 'Configuration file config.php present'));
        self::assertSame('yes', self::row($html, 'Configuration complete (allowed recipients and From address set)'));
        self::assertSame('yes', self::row($html, 'Data folder writable'));
        self::assertSame(
            'yes: It lies outside the served folder, and outside every folder above it that looks served.',
            self::row($html, 'Data folder not served to visitors')
        );
        self::assertSame([], $asked, 'nothing to ask when the folder is outside');
        self::assertSame('yes', self::row($html, 'Database opens (SQLite)'));
        self::assertSame('yes: SMTP with STARTTLS, with login', self::row($html, 'Mail transport configured'));
        self::assertSame('yes', self::row($html, 'GD present (captcha pictures)'));
        self::assertStringContainsString('Everything is ready.', $html);
        self::assertStringContainsString('same site', $html);
        self::assertCount(1, glob($this->root . '/' . self::NAME . '/mailquill-*.sqlite'));
        self::assertStringContainsString('<li data-unverified="other_sites">', $html, 'what it cannot see, said');
        foreach (['secret-recipient', 'hunter2', 'smtp.internal', 'smtp-login-name', $this->root, self::NAME, 'mailquill-data-'] as $secret) {
            self::assertStringNotContainsString($secret, $html);
        }
    }

    public function testADataFolderThatTheServerDeliversIsReportedExposed(): void
    {
        $asked = [];
        $html = $this->check($this->config(['data_dir' => $this->root . '/htdocs/data']), 200, $asked);
        self::assertStringStartsWith('no: exposed', self::row($html, 'Data folder not served to visitors'));
        self::assertCount(1, $asked);
        self::assertSame(['www.example.com', 8080, 'www.example.com:8080', false], [$asked[0][0], $asked[0][1], $asked[0][2], $asked[0][4]]);
        self::assertMatchesRegularExpression(
            '~^/data/mailquill-[0-9a-f]{32}\.sqlite$~D',
            $asked[0][3],
            'the database\'s own address, asked at the form mailer\'s configured address'
        );
        self::assertStringContainsString('Please fix', $html);
        self::assertStringContainsString('Require all denied', (string) file_get_contents($this->root . '/htdocs/data/.htaccess'));
        self::assertSame('', file_get_contents($this->root . '/htdocs/data/index.html'));
    }

    public function testADataFolderTheServerRefusesIsFine(): void
    {
        $html = $this->check($this->config(['data_dir' => $this->root . '/htdocs/data']), 403);
        self::assertSame(
            'yes: It lies in the served folder, but the server refuses it (403).',
            self::row($html, 'Data folder not served to visitors')
        );
    }

    public function testNoAnswerIsNotCountedAsSafe(): void
    {
        $html = $this->check($this->config(['data_dir' => $this->root . '/htdocs/data']), null);
        self::assertStringStartsWith(
            'unknown: It lies in the served folder, and the server did not answer',
            self::row($html, 'Data folder not served to visitors')
        );
    }

    /** @return iterable<string, array{bool, string}> */
    public static function lookups(): iterable
    {
        yield 'served' => [true, 'no: exposed: it lies in the served folder and the server delivers its files; move it out of the served folder.'];
        yield 'refused' => [false, 'yes: It lies in the served folder, but the server refuses it.'];
    }

    /** @dataProvider lookups */
    public function testWhereApacheRunsPhpItJudgesTheFolderWithoutARequest(bool $served, string $row): void
    {
        $asked = [];
        $looked = [];
        $html = $this->check(
            $this->config(['data_dir' => $this->root . '/htdocs/data']),
            200,
            $asked,
            ['CONTEXT_PREFIX' => '/site/'],
            '',
            static function (string $uri) use (&$looked, $served): bool {
                $looked[] = $uri;
                return $served;
            }
        );
        self::assertSame($row, self::row($html, 'Data folder not served to visitors'));
        self::assertCount(1, $looked);
        self::assertMatchesRegularExpression('~^/site/data/mailquill-[0-9a-f]{32}\.sqlite$~D', $looked[0], 'the database\'s own address, '
            . 'below the served root\'s prefix');
        self::assertSame([], $asked, 'no request at all');
    }

    public function testTheRequestNeverChoosesWhereTheTestConnects(): void
    {
        $asked = [];
        // Apache's SERVER_PORT follows the Host header: both name the SMTP server's port here.
        $this->check(
            $this->config(['data_dir' => $this->root . '/htdocs/data']),
            403,
            $asked,
            ['HTTP_HOST' => '127.0.0.1:2526', 'SERVER_PORT' => '2526', 'SERVER_ADDR' => '127.0.0.1']
        );
        self::assertSame([['www.example.com', 8080, 'www.example.com:8080', false]], array_map(static fn (array $a): array => [$a[0], $a[1], $a[2],
            $a[4]], $asked));

        $asked = [];
        $html = $this->check(
            ['address' => null] + $this->config(['data_dir' => $this->root . '/htdocs/data']),
            200,
            $asked,
            ['HTTP_HOST' => '127.0.0.1:2526', 'SERVER_PORT' => '2526']
        );
        self::assertSame([], $asked, 'without the configured address nothing is asked at all');
        self::assertStringStartsWith(
            'unknown: It lies in the served folder; set &#039;address&#039;',
            self::row($html, 'Data folder not served to visitors')
        );
    }

    /** @return iterable<string, array{0: string, 1: string, 2: string, 3: ?array<string, mixed>, 4?: bool}> */
    public static function dataAddresses(): iterable
    {
        $root = '/htdocs';
        yield 'in the form mailer\'s folder' => ['https://www.example.com/forms/formmail.php', "$root/forms", "$root/forms/mailquill-data-ab",
            ['host' => 'www.example.com', 'port' => 443, 'hostHeader' => 'www.example.com', 'path' => '/forms/mailquill-data-ab/f.txt',
                'https' => true]];
        yield 'beside it' => ['http://example.org:8080/forms/formmail.php', "$root/forms", "$root/mailquill-data",
            ['host' => 'example.org', 'port' => 8080, 'hostHeader' => 'example.org:8080', 'path' => '/mailquill-data/f.txt', 'https' => false]];
        yield 'an address of a folder' => ['http://[::1]:81/a/b/', "$root/a/b", "$root/a/d a",
            ['host' => '::1', 'port' => 81, 'hostHeader' => '[::1]:81', 'path' => '/a/d%20a/f.txt', 'https' => false]];
        yield 'above the address\'s root' => ['http://example.org/formmail.php', "$root/forms", '/elsewhere/data', null];
        yield 'an address without a host' => ['file:///srv/formmail.php', "$root/forms", "$root/forms/data", null];
        yield 'a data folder that is not there' => ['http://example.org/forms/formmail.php', "$root/forms", "$root/gone", null, false];
        yield 'a form mailer folder that is not there' => ['http://example.org/forms/formmail.php', "$root/nowhere", "$root/forms/data", null, false];
    }

    /**
     * @dataProvider dataAddresses
     * @param array<string, mixed>|null $expected
     */
    public function testTheDataFolderAddressFollowsTheConfiguredOne(
        string $address,
        string $receiver,
        string $data,
        ?array $expected,
        bool $made = true
    ): void {
        foreach ([$receiver, $data] as $dir) {
            if ($made || !in_array(basename($dir), ['gone', 'nowhere'], true)) {
                @mkdir($this->root . $dir, 0777, true);
            }
        }
        self::assertSame($expected, CheckUrl::addressOf($address, $this->root . $receiver, $this->root . $data, 'f.txt'));
    }

    public function testAFolderThatCannotBeMadeIsSaidSoWithoutAGuess(): void
    {
        // A file where the folder would go stops even root.
        file_put_contents($this->root . '/blocker', '');
        $html = $this->check($this->config(['data_dir' => $this->root . '/blocker/data']), 200);
        self::assertSame(
            'no: The data folder cannot be created; the server&#039;s error log names the places tried and why.',
            self::row($html, 'Data folder writable')
        );
        self::assertSame('unknown: The data folder does not exist yet.', self::row($html, 'Data folder not served to visitors'));
        self::assertStringNotContainsString('blocker', $html);
    }

    /** @return iterable<string, array{array<string, mixed>, ?string}> */
    public static function hosts(): iterable
    {
        yield 'same host' => [['redirect_hosts' => ['www.example.com:8080']], 'yes'];
        yield 'localhost and 127.0.0.1' => [['redirect_hosts' => ['localhost'], 'address' => 'http://127.0.0.1:8080/formmail.php'], 'no'];
        yield 'www and the bare domain' => [['redirect_hosts' => ['example.com']], 'no'];
        yield 'no captcha: no matter' => [['redirect_hosts' => ['localhost'], 'captcha_required' => false], null];
        yield 'no page known' => [['redirect_hosts' => []], null];
    }

    /**
     * @dataProvider hosts
     * @param array<string, mixed> $changes
     */
    public function testTheCaptchaNeedsThePagesOnTheFormMailersHost(array $changes, ?string $answer): void
    {
        $html = $this->check($changes + $this->config(['captcha_required' => true]), 403);
        $label = 'Form pages on the form mailer&#039;s host (for the captcha)';
        if ($answer === null) {
            self::assertStringNotContainsString($label, $html);
        } else {
            self::assertStringStartsWith($answer, self::row($html, $label));
        }
    }

    public function testTheMailLibraryCountsAsThereWithoutATransportToo(): void
    {
        // An incomplete configuration has no transport; the library's check still looks for PHPMailer.
        $app = new \Mailquill\Receiver\Application(
            $this->root . '/htdocs',
            Config::fromArray([], $this->root . '/htdocs'),
            new \Mailquill\Receiver\Logger(null),
            static fn (): Database => throw new \RuntimeException('none'),
            null
        );
        $html = $app->handle(new Request('GET', ['action' => 'checkurl'], [], [], [], ['DOCUMENT_ROOT' => $this->root . '/htdocs']))->body;
        self::assertSame('yes', self::row($html, 'Mail library (PHPMailer) installed'));
    }

    public function testMissingAndIncompleteConfigurations(): void
    {
        $html = $this->check(null, 200);
        self::assertSame('no', self::row($html, 'Configuration file config.php present'));
        self::assertStringStartsWith('no', self::row($html, 'Configuration complete (allowed recipients and From address set)'));

        $html = $this->check(['recipients' => [], 'from' => 'noreply@example.com', 'key' => 999], 200);
        self::assertSame('no: Without them no mail is sent.', self::row($html, 'Configuration complete (allowed recipients and From address set)'));
        self::assertStringContainsString("&#039;key&#039; is not a whole number from 0 to 255", $html);
        self::assertSame("yes: PHP&#039;s mail() (no SMTP server set)", self::row($html, 'Mail transport configured'));
    }

    public function testWithoutADataFolderNameItSaysHowToMendItWithANameMadeForTheAsker(): void
    {
        $names = [];
        foreach ([1, 2] as $ask) {
            $html = $this->check(['data_name' => null] + $this->config(), 200);
            $row = self::row($html, 'Data folder named in config.php (&#039;data_name&#039; or &#039;data_dir&#039;)');
            self::assertStringStartsWith('no: Nothing is stored and every post is refused until config.php names the data folder.', $row);
            self::assertSame(1, preg_match('~&#039;data_name&#039; =&gt; &#039;(mailquill-data-[0-9a-f]{32})&#039;,$~', $row, $m), $row);
            $names[] = $m[1];
            self::assertSame('no: Without a data folder there is no database.', self::row($html, 'Database opens (SQLite)'));
            self::assertStringNotContainsString('Data folder writable', $html);
            self::assertStringContainsString('Please fix', $html);
        }
        self::assertNotSame($names[0], $names[1], 'made afresh for each asker');
        self::assertSame($names[0], Config::fromArray(['data_name' => $names[0]], '/x')->dataName(), 'a name the form mailer takes');
        self::assertSame(['htdocs'], array_values(array_diff(scandir($this->root), ['.', '..'])), 'nothing made');

        $old = $this->check(['data_name' => 'mailquill-data'] + $this->config(), 200);
        self::assertStringContainsString('rename the folder mailquill-data, where it is, to that name', $old);
        self::assertStringContainsString('&#039;data_name&#039; is too easy to guess', $old);
        $postgres = ['data_name' => null, 'database' => ['dsn' => 'pgsql:host=/nowhere;dbname=x']] + $this->config();
        self::assertStringStartsWith('yes: The posts go to PostgreSQL', self::row(
            $this->check($postgres, 200),
            'Data folder named in config.php (&#039;data_name&#039; or &#039;data_dir&#039;)'
        ));
    }

    public function testAFolderInsideAFolderAboveThisSiteThatLooksServedIsNotCalledSafe(): void
    {
        // An add-on site in the main site's folder; its data folder beside it, in the main site.
        mkdir($this->root . '/public_html/addon', 0777, true);
        $asked = [];
        $html = $this->check(
            $this->config(['data_dir' => $this->root . '/public_html/data']),
            200,
            $asked,
            ['DOCUMENT_ROOT' => $this->root . '/public_html/addon'],
            $this->root . '/public_html/addon'
        );
        self::assertStringStartsWith(
            'unknown: It lies outside this site&#039;s served folder, but inside a folder above it that looks served',
            self::row($html, 'Data folder not served to visitors')
        );
        self::assertSame([], $asked, 'the main site cannot be asked from here');
        self::assertStringNotContainsString('Everything is ready', $html);
    }

    public function testCopiesOfTheConfigurationAreNamedForDeletion(): void
    {
        $receiver = $this->root . '/htdocs/forms';
        $asked = [];
        foreach (['config.php~', '.config.php.swp', 'config.php.bak', 'config.new.php', 'config.sample.php', 'formmail.php'] as $file) {
            file_put_contents("$receiver/$file", 'x');
        }
        $html = $this->check($this->config(), 200, $asked, [], $receiver);
        self::assertSame('no: Delete .config.php.swp, config.php.bak, config.php~: a web server hands such copies out as text, with the SMTP '
            . 'password.', self::row($html, 'No copies of config.php in the form mailer&#039;s folder'));
        foreach (['config.php~', '.config.php.swp', 'config.php.bak'] as $file) {
            unlink("$receiver/$file");
        }
        self::assertSame('yes', self::row(
            $this->check($this->config(), 200, $asked, [], $receiver),
            'No copies of config.php in the form mailer&#039;s folder'
        ), 'PHP files are run, not shown');
    }

    public function testAMemoryLimitTooSmallForTheLargestPostIsSaid(): void
    {
        $limit = ini_get('memory_limit');
        try {
            ini_set('memory_limit', '64M');
            self::assertStringStartsWith(
                'no: The limits in config.php allow posts that need about 72 MB, more than memory_limit (64 MB)',
                self::row($this->check($this->config(), 200), 'PHP&#039;s memory_limit fits the largest post')
            );
            ini_set('memory_limit', '72M');
            self::assertSame('yes', self::row($this->check($this->config(), 200), 'PHP&#039;s memory_limit fits the largest post'));
        } finally {
            ini_set('memory_limit', (string) $limit);
        }
    }

    public function testProgramsReadTheSameFindingsAsJson(): void
    {
        $cfg = Config::fromArray(['data_name' => null] + $this->config(), $this->root . '/htdocs');
        $page = new CheckUrl($this->root . '/htdocs', $cfg, static fn (): Database => throw new \RuntimeException('none'), true, null, null, false);
        $response = $page->handle(new Request('GET', ['action' => 'checkurl', 'format' => 'json'], [], [], [], ['DOCUMENT_ROOT' => $this->root]));
        self::assertSame('application/json; charset=utf-8', $response->header('Content-Type'));
        $json = json_decode($response->body, true, 8, JSON_THROW_ON_ERROR);
        self::assertSame([Version::NUMBER, false], [$json['version'], $json['ready']]);
        $results = array_column($json['checks'], 'result', 'id');
        self::assertSame(['config_present' => 'yes', 'config_complete' => 'yes', 'config_copies' => 'yes', 'data_folder_named' => 'no',
            'database_opens' => 'no', 'memory_limit' => 'yes', 'mail_transport' => 'yes', 'mail_library' => 'yes', 'gd' => 'yes'], $results);
        self::assertSame(['other_sites', 'other_addresses', 'copies_elsewhere'], array_column($json['unverified'], 'id'));
        foreach (['secret-recipient', 'hunter2', 'smtp.internal', $this->root] as $secret) {
            self::assertStringNotContainsString($secret, $response->body);
        }
    }

    public function testAServerWithoutMailNeedsSmtp(): void
    {
        $code = 'require ' . var_export(dirname(__DIR__, 3) . '/receiver/lib/autoload.php', true) . ';'
            . ' use Mailquill\Receiver\{CheckUrl, Config, Request};'
            . ' $c = Config::fromArray(["recipients" => ["a@example.com"], "from" => "n@example.com"], "/x");'
            . ' $page = new CheckUrl("/x", $c, static fn () => throw new RuntimeException("none"), true, null, null, false);'
            . ' echo $page->handle(new Request("GET", ["action" => "checkurl", "format" => "json"]))->body;';
        exec(implode(' ', array_map('escapeshellarg', [PHP_BINARY, '-d', 'disable_functions=mail', '-r', $code])), $out);
        $checks = array_column(json_decode(implode("\n", $out), true)['checks'] ?? [], null, 'id');
        self::assertSame(
            ['no', "PHP's mail() is disabled on this server: set an SMTP server."],
            [$checks['mail_transport']['result'] ?? '', $checks['mail_transport']['detail'] ?? '']
        );
    }

    public function testAnUnwritableDataFolder(): void
    {
        if (posix_geteuid() === 0) {
            // root writes everywhere; a file in the way stops even root.
            file_put_contents($this->root . '/blocker', '');
            $dir = $this->root . '/blocker/data';
        } else {
            mkdir($this->root . '/ro', 0500);
            $dir = $this->root . '/ro/data';
        }
        $html = $this->check($this->config(['data_dir' => $dir]), 200);
        self::assertStringStartsWith('no', self::row($html, 'Data folder writable'));
        self::assertStringStartsWith('no', self::row($html, 'Database opens (SQLite)'));
    }
}
