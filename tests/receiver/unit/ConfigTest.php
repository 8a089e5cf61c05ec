<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Config;
use PHPUnit\Framework\TestCase;

final class ConfigTest extends TestCase
{
    private const SAMPLE = __DIR__ . '/../../../receiver/config.sample.php';
    private const WRITTEN = __DIR__ . '/../fixtures/config.written.php';

    /** @var list<string> */
    private array $temp = [];

    protected function tearDown(): void
    {
        foreach ($this->temp as $file) {
            @unlink($file);
        }
    }

    private function file(string $php): string
    {
        $base = tempnam(sys_get_temp_dir(), 'mq-config-');
        $path = $base . '.php';
        file_put_contents($path, $php);
        array_push($this->temp, $base, $path);
        return $path;
    }

    public function testTheSampleLoadsCompleteWithTheDefaults(): void
    {
        $config = Config::load(self::SAMPLE);
        self::assertNotNull($config);
        self::assertSame([], $config->problems);
        self::assertTrue($config->isComplete());
        self::assertSame(77, $config->key());
        self::assertSame(['info@example.com'], $config->recipients());
        self::assertSame(['www.example.com'], $config->redirectHosts());
        self::assertSame('noreply@example.com', $config->from());
        self::assertSame(Config::DEFAULTS['uploads'], $config->uploads());
        self::assertSame(Config::DEFAULTS['rate_limit'], $config->rateLimit());
        self::assertSame(Config::DEFAULTS['smtp'], $config->smtp());
        self::assertSame(dirname(realpath(self::SAMPLE), 2) . '/mailquill-data', $config->dataDir(), 'one level above the receiver');
        // PHP's defaults: upload_max_filesize 2M, post_max_size 8M, max_file_uploads 20.
        self::assertSame(2 * 1048576, $config->uploads()['max_file_bytes']);
        self::assertSame(8 * 1048576, $config->uploads()['max_total_bytes']);
    }

    public function testTheDesignersOutputReadsBack(): void
    {
        $config = Config::load(self::WRITTEN);
        self::assertNotNull($config);
        self::assertSame([], $config->problems);
        self::assertTrue($config->isComplete());
        self::assertSame(113, $config->key());
        self::assertSame(['info@example.com', 'sales@example.com', "o'brien@example.com", 'vertrieb@example.com', 'technik@example.com'], $config->recipients());
        self::assertSame(['www.example.com', 'errors.example.com'], $config->redirectHosts());
        self::assertSame(['email', 'mail2'], $config->senderFields());
        self::assertSame('noreply@www.example.com', $config->from());
        self::assertSame("Mailquill \\ O'Brien", $config->fromName());
        self::assertSame('de', $config->language());
        self::assertTrue($config->captchaRequired());
        self::assertTrue($config->senderCopy());
        self::assertFalse($config->ipInfo());
    }

    /** @return iterable<string, array{string}> */
    public static function files(): iterable
    {
        yield 'sample' => [self::SAMPLE];
        yield 'written' => [self::WRITTEN];
    }

    /**
     * The designer merges a second form's entries by reading these blocks line by line:
     * one single-quoted entry per line, closed by "    ],".
     *
     * @dataProvider files
     */
    public function testListBlocksHaveTheShapeALineReaderMerges(string $file): void
    {
        $lines = file($file, FILE_IGNORE_NEW_LINES);
        foreach (['recipients', 'redirect_hosts', 'sender_fields'] as $list) {
            $start = array_search("    '$list' => [", $lines, true);
            self::assertIsInt($start, $list);
            $entries = 0;
            for ($i = $start + 1; $lines[$i] !== '    ],'; $i++) {
                self::assertMatchesRegularExpression("~^        '(?:[^'\\\\]|\\\\['\\\\])*',$~", $lines[$i], "$list line");
                $entries++;
            }
            self::assertGreaterThan(0, $entries);
        }
    }

    public function testMissingKeysFallBackToTheDefaults(): void
    {
        $config = Config::load($this->file("<?php\nreturn ['recipients' => ['a@example.com'], 'from' => 'n@example.com'];\n"));
        self::assertTrue($config->isComplete());
        self::assertSame([], $config->problems);
        self::assertSame(77, $config->key());
        self::assertSame(['email'], $config->senderFields());
        self::assertFalse($config->captchaRequired());
        self::assertSame(Config::DEFAULTS['uploads'], $config->uploads());
        self::assertSame('en', $config->language());
    }

    public function testWithoutRecipientsOrFromItIsIncomplete(): void
    {
        foreach (["['from' => 'n@example.com']", "['recipients' => ['a@example.com']]", "['recipients' => [], 'from' => 'n@example.com']",
            "['recipients' => ['a@example.com'], 'from' => 'Name <n@example.com>']"] as $array) {
            $config = Config::load($this->file("<?php\nreturn $array;\n"));
            self::assertFalse($config->isComplete(), $array);
        }
    }

    /** @return iterable<string, array{array<string, mixed>, string}> */
    public static function mistypes(): iterable
    {
        yield 'key too large' => [['key' => 256], "'key'"];
        yield 'key negative' => [['key' => -1], "'key'"];
        yield 'key as text' => [['key' => 'abc'], "'key'"];
        yield 'flag as text' => [['captcha_required' => 'yes'], "'captcha_required'"];
        yield 'list as text' => [['recipients' => 'a@example.com'], "'recipients'"];
        yield 'bad recipient' => [['recipients' => ['a@example.com', 'b@example.com, c@example.com']], 'recipient'];
        yield 'bad redirect host' => [['redirect_hosts' => ['user@host']], 'redirect host'];
        yield 'bad proxy' => [['trusted_proxies' => ['proxy.example.com']], 'proxy'];
        yield 'bad smtp security' => [['smtp' => ['secure' => 'starttls']], "'secure'"];
        yield 'bad port' => [['smtp' => ['port' => 70000]], "'port'"];
        yield 'section as text' => [['uploads' => 'big'], "'uploads'"];
    }

    /**
     * @dataProvider mistypes
     * @param array<string, mixed> $raw
     */
    public function testMistypedValuesAreNotedAndReplacedByDefaults(array $raw, string $problem): void
    {
        $config = Config::fromArray($raw + ['recipients' => ['a@example.com'], 'from' => 'n@example.com'], '/srv/www/receiver');
        self::assertNotSame([], $config->problems);
        self::assertStringContainsString($problem, implode("\n", $config->problems));
        self::assertSame(77, $config->key());
        self::assertSame('tls', $config->smtp()['secure']);
        self::assertSame(587, $config->smtp()['port']);
        self::assertFalse($config->captchaRequired());
    }

    public function testTheKeyBoundaries(): void
    {
        foreach ([0, 255, '77'] as $key) {
            self::assertSame((int) $key, Config::fromArray(['key' => $key], '/x')->key());
        }
    }

    public function testARelativeDataFolderLiesBelowTheReceiverWhereverCronStarts(): void
    {
        self::assertSame('/srv/www/receiver/data', Config::fromArray(['data_dir' => 'data/'], '/srv/www/receiver')->dataDir());
        self::assertSame('/var/mq', Config::fromArray(['data_dir' => '/var/mq'], '/srv/www/receiver')->dataDir());
        self::assertSame('/srv/www/mailquill-data', Config::fromArray([], '/srv/www/receiver')->dataDir());
    }

    public function testABrokenFileGivesAnIncompleteConfigurationAndNoOutput(): void
    {
        $broken = Config::load($this->file("<?php\nreturn [ 'key' => ;\n"));
        self::assertNotNull($broken);
        self::assertFalse($broken->isComplete());
        self::assertStringContainsString('ParseError', $broken->problems[0]);

        $this->expectOutputString('');
        $chatty = Config::load($this->file("\xEF\xBB\xBF \n<?php\necho 'x';\nreturn ['recipients' => ['a@example.com'], 'from' => 'n@example.com'];\n"));
        self::assertTrue($chatty->isComplete());

        $notArray = Config::load($this->file("<?php\nreturn 'x';\n"));
        self::assertSame(['config.php does not return an array'], $notArray->problems);
        self::assertNull(Config::load('/nonexistent/config.php'));
    }

    public function testProblemsNeverQuoteTheValues(): void
    {
        $config = Config::fromArray(['recipients' => ['secret-list@example.com, x'], 'smtp' => ['password' => ['hunter2']]], '/x');
        self::assertStringNotContainsString('secret-list', implode("\n", $config->problems));
        self::assertStringNotContainsString('hunter2', implode("\n", $config->problems));
    }
}
