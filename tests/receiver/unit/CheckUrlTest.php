<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\CheckUrl;
use Mailquill\Receiver\Config;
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
    private function check(?array $config, ?int $status, array &$asked = [], array $server = []): string
    {
        $receiver = $this->root . '/htdocs'; // at the document root: the default data folder lies outside
        $cfg = $config === null ? null : Config::fromArray($config, $receiver);
        $fetch = static function (string $address, int $port, string $host, string $path, bool $https) use (&$asked, $status): ?int {
            $asked[] = [$address, $port, $host, $path, $https];
            return $status;
        };
        $page = new CheckUrl($receiver, $cfg, static fn (): Database => $cfg === null ? throw new \RuntimeException('none') : Database::open($cfg), true, $fetch);
        $response = $page->handle(new Request('GET', ['action' => 'checkurl'], [], [], [], $server + [
            'DOCUMENT_ROOT' => $this->root . '/htdocs', 'SERVER_ADDR' => '127.0.0.1', 'SERVER_PORT' => '8080', 'HTTP_HOST' => 'www.example.com:8080',
        ]));
        self::assertSame(200, $response->status);
        return $response->body;
    }

    private static function row(string $html, string $label): string
    {
        self::assertSame(1, preg_match('~<tr><td>' . preg_quote($label, '~') . '</td><td class="(yes|no)">[^<]*</td><td>([^<]*)</td></tr>~', $html, $m), $label);
        return $m[1] . ($m[2] === '' ? '' : ': ' . $m[2]);
    }

    private function config(array $changes = []): array
    {
        return $changes + ['recipients' => ['secret-recipient@example.com'], 'from' => 'noreply@example.com',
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
        self::assertSame('yes: It lies outside the served folder.', self::row($html, 'Data folder not served to visitors'));
        self::assertSame([], $asked, 'nothing to ask when the folder is outside');
        self::assertSame('yes', self::row($html, 'Database opens (SQLite)'));
        self::assertSame('yes: SMTP with STARTTLS, with login', self::row($html, 'Mail transport configured'));
        self::assertSame('yes', self::row($html, 'GD present (captcha pictures)'));
        self::assertStringContainsString('Everything is ready.', $html);
        self::assertStringContainsString('same site', $html);
        self::assertFileExists($this->root . '/mailquill-data/mailquill.sqlite');
        foreach (['secret-recipient', 'hunter2', 'smtp.internal', 'smtp-login-name', $this->root] as $secret) {
            self::assertStringNotContainsString($secret, $html);
        }
    }

    public function testADataFolderThatTheServerDeliversIsReportedExposed(): void
    {
        $asked = [];
        $html = $this->check($this->config(['data_dir' => $this->root . '/htdocs/data']), 200, $asked);
        self::assertStringStartsWith('no: exposed', self::row($html, 'Data folder not served to visitors'));
        self::assertSame([['127.0.0.1', 8080, 'www.example.com:8080', '/data/mailquill.sqlite', false]], $asked,
            'the database\'s own address, asked of this server');
        self::assertStringContainsString('Please fix', $html);
        self::assertStringContainsString('Require all denied', (string) file_get_contents($this->root . '/htdocs/data/.htaccess'));
        self::assertSame('', file_get_contents($this->root . '/htdocs/data/index.html'));
    }

    public function testADataFolderTheServerRefusesIsFine(): void
    {
        $html = $this->check($this->config(['data_dir' => $this->root . '/htdocs/data']), 403);
        self::assertSame('yes: It lies in the served folder, but the server refuses it (403).', self::row($html, 'Data folder not served to visitors'));
    }

    public function testNoAnswerIsNotCountedAsSafe(): void
    {
        $html = $this->check($this->config(['data_dir' => $this->root . '/htdocs/data']), null);
        self::assertMatchesRegularExpression('~<td>Data folder not served to visitors</td><td class="no">unknown</td>~', $html);
    }

    public function testAForgedHostHeaderIsNotWhereTheTestGoes(): void
    {
        $asked = [];
        $this->check($this->config(['data_dir' => $this->root . '/htdocs/data']), 403, $asked,
            ['HTTP_HOST' => "evil.example.net\r\nX: y", 'SERVER_ADDR' => 'not an address']);
        self::assertSame('127.0.0.1', $asked[0][0]);
        self::assertSame('127.0.0.1', $asked[0][2], 'a broken Host header is replaced');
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
        self::assertSame('no', self::row($html, 'Data folder writable'));
        self::assertStringStartsWith('no', self::row($html, 'Database opens (SQLite)'));
    }
}
