<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Config;
use Mailquill\Receiver\Database;
use Mailquill\Receiver\DataDir;
use Mailquill\Receiver\Logger;
use Mailquill\Receiver\SubmissionStore;
use Mailquill\Receiver\TextLimits;
use PHPUnit\Framework\TestCase;

/** Where the data goes and how much of it: the data folder's search, the text limits, the log, the schema. */
final class DataPlacesTest extends TestCase
{
    private const NAME = 'mailquill-data-0123456789abcdef0123456789abcdef';

    private string $root;

    protected function setUp(): void
    {
        // A hosting account: its home, the served folder in it, the form mailer in a subfolder.
        $this->root = sys_get_temp_dir() . '/mq-places-' . bin2hex(random_bytes(4));
        mkdir($this->root . '/home/www/forms/mq', 0777, true);
    }

    protected function tearDown(): void
    {
        exec('rm -rf ' . escapeshellarg($this->root));
    }

    private function config(array $raw = []): Config
    {
        return Config::fromArray($raw + ['data_name' => self::NAME], $this->receiver());
    }

    private function receiver(): string
    {
        return $this->root . '/home/www/forms/mq';
    }

    private function served(): string
    {
        return $this->root . '/home/www';
    }

    public function testTheSearchLooksBesideTheServedRootThenUpFromTheFormMailerThenInIt(): void
    {
        $r = $this->root;
        self::assertSame([
            "$r/home/" . self::NAME,
            "$r/home/www/forms/" . self::NAME,
            "$r/home/www/" . self::NAME,
            "$r/" . self::NAME,
        ], array_slice(DataDir::candidates(self::NAME, $this->receiver(), $this->served()), 0, 4));
        $all = DataDir::candidates(self::NAME, $this->receiver(), $this->served());
        self::assertSame('/' . self::NAME, $all[count($all) - 2], 'up to the file system\'s root');
        self::assertSame($this->receiver() . '/' . self::NAME, end($all), 'the form mailer\'s own folder last');
        // The command line knows no served root: its place comes in the walk up from the form mailer.
        $cli = DataDir::candidates(self::NAME, $this->receiver());
        self::assertSame(["$r/home/www/forms/" . self::NAME, "$r/home/www/" . self::NAME, "$r/home/" . self::NAME], array_slice($cli, 0, 3));
        self::assertEqualsCanonicalizing($all, $cli, 'the same places');
        self::assertSame($cli, DataDir::candidates(self::NAME, $this->receiver(), 'relative/root'), 'a root that is no path is none');
        self::assertSame($cli, DataDir::candidates(self::NAME, $this->receiver(), '/'), 'nothing lies beside the file system\'s root');
        self::assertSame("$r/home/www/" . self::NAME, DataDir::candidates(self::NAME, $this->receiver(), "$r/home/www/forms/")[0]);
    }

    public function testAWebRequestMakesTheFolderBesideTheServedRootAndFindsItAgain(): void
    {
        $dir = DataDir::forWeb($this->config(), $this->receiver(), $this->served());
        self::assertSame($this->root . '/home/' . self::NAME, $dir);
        self::assertDirectoryExists($dir);
        self::assertSame(0700, fileperms($dir) & 0777);
        self::assertFileDoesNotExist($this->receiver() . '/index.html', 'nothing to hide in the form mailer\'s folder');
        // The command line finds the same folder without knowing the served root.
        self::assertSame($dir, DataDir::forCommandLine($this->config(), $this->receiver()));
        // CONTEXT_DOCUMENT_ROOT wins over DOCUMENT_ROOT.
        $server = ['CONTEXT_DOCUMENT_ROOT' => '/a', 'DOCUMENT_ROOT' => '/b'];
        self::assertSame('/a', DataDir::servedRoot(new \Mailquill\Receiver\Request('GET', [], [], [], [], $server)));
        self::assertSame('/b', DataDir::servedRoot(new \Mailquill\Receiver\Request('GET', [], [], [], [], ['DOCUMENT_ROOT' => '/b'])));
    }

    public function testAFolderAlreadyThereIsUsedWhereverTheSearchFindsIt(): void
    {
        mkdir($this->root . '/home/www/' . self::NAME);
        self::assertSame($this->root . '/home/www/' . self::NAME, DataDir::forWeb($this->config(), $this->receiver(), $this->served()));
        self::assertFileExists($this->root . '/home/www/' . self::NAME . '/.htaccess', 'a folder inside gets its guards');
        self::assertDirectoryDoesNotExist($this->root . '/home/' . self::NAME, 'no second folder');
    }

    public function testWhereTheServedRootsPlaceIsNotWritableTheFolderGoesIntoTheFormMailersBehindGuards(): void
    {
        // A file where the folder would go stops even root.
        touch($this->root . '/home/' . self::NAME);
        file_put_contents($this->root . '/home/www/forms/mq/index.php', '<?php');
        $dir = DataDir::forWeb($this->config(), $this->receiver(), $this->served());
        self::assertSame($this->receiver() . '/' . self::NAME, $dir);
        self::assertStringContainsString('Require all denied', (string) file_get_contents("$dir/.htaccess"));
        self::assertSame('', file_get_contents("$dir/index.html"));
        self::assertFileDoesNotExist($this->receiver() . '/index.html', 'the folder\'s own start page stays in charge');
        self::assertSame($dir, DataDir::forCommandLine($this->config(), $this->receiver()));

        unlink($this->receiver() . '/index.php');
        exec('rm -rf ' . escapeshellarg($dir));
        DataDir::forWeb($this->config(), $this->receiver(), $this->served());
        self::assertSame('', file_get_contents($this->receiver() . '/index.html'), 'no listing shows the name');
    }

    public function testAFolderThatCannotBeMadeNamesThePlacesAndReasonsForTheLog(): void
    {
        touch($this->root . '/home/' . self::NAME);
        touch($this->receiver() . '/' . self::NAME);
        try {
            DataDir::forWeb($this->config(), $this->receiver(), $this->served());
            self::fail('no folder can be made');
        } catch (\RuntimeException $e) {
            self::assertSame('the data folder cannot be created: ' . $this->root . '/home/' . self::NAME . ': mkdir(): File exists; '
                . $this->receiver() . '/' . self::NAME . ': mkdir(): File exists', $e->getMessage());
        }
        self::assertNull(DataDir::forCommandLine($this->config(), $this->receiver()), 'the command line finds nothing');
    }

    public function testAFixedFolderWinsOverTheSearch(): void
    {
        mkdir($this->root . '/home/' . self::NAME);
        $fixed = $this->root . '/elsewhere/data';
        self::assertNull(DataDir::forCommandLine($this->config(['data_dir' => $fixed]), $this->receiver()), 'not made yet');
        self::assertSame($fixed, DataDir::forWeb($this->config(['data_dir' => $fixed]), $this->receiver(), $this->served()));
        self::assertDirectoryExists($fixed);
        self::assertSame($fixed, DataDir::forCommandLine($this->config(['data_dir' => $fixed]), $this->receiver()));
    }

    /** @return iterable<string, array{array<string, mixed>, string}> */
    public static function posts(): iterable
    {
        $limits = ['max_field_bytes' => 10, 'max_text_bytes' => 30];
        yield 'a field at the limit' => [['a' => str_repeat('x', 10)], ''];
        yield 'a field one byte over' => [['a' => str_repeat('x', 11)], 'a field over 10 bytes'];
        yield 'a field in a list one byte over' => [['a' => ['k' => ['y', str_repeat('x', 11)]]], 'a field over 10 bytes'];
        // Names count against the post's limit: 3 names of 1 byte and 27 bytes of values.
        yield 'the post at the limit' => [['a' => str_repeat('x', 10), 'b' => str_repeat('x', 10), 'c' => str_repeat('x', 7)], ''];
        yield 'the post one byte over' => [['a' => str_repeat('x', 10), 'b' => str_repeat('x', 10), 'c' => str_repeat('x', 8)], 'text over 30 bytes'];
        yield 'long names' => [[str_repeat('n', 31) => ''], 'text over 30 bytes'];
        yield 'nested lists add up' => [
            ['a' => ['b' => ['c' => str_repeat('x', 10), 'd' => str_repeat('x', 10)]], 'e' => str_repeat('x', 6)],
            'text over 30 bytes',
        ];
        yield 'nothing' => [[], ''];
    }

    /**
     * @dataProvider posts
     * @param array<string, mixed> $post
     */
    public function testTheTextLimitsHoldAtTheirBoundaries(array $post, string $reason): void
    {
        self::assertSame($reason, TextLimits::check($post, ['max_field_bytes' => 10, 'max_text_bytes' => 30]));
    }

    public function testTheLogIsMovedAsideWhenItGrowsPastItsSize(): void
    {
        $dir = $this->root . '/log';
        mkdir($dir);
        $log = new Logger($dir, 1024);
        $line = str_repeat('x', 200);
        for ($i = 0; $i < 5; $i++) {
            $log->log('event', ['n' => $i, 'text' => $line]);
        }
        // The fifth line (of some 250 bytes each) takes the log past 1 KB: it is moved aside whole.
        self::assertFileDoesNotExist("$dir/receiver.log");
        self::assertSame(5, substr_count((string) file_get_contents("$dir/receiver.log.1"), "\n"));
        for ($i = 5; $i < 16; $i++) {
            $log->log('event', ['n' => $i, 'text' => $line]);
        }
        $numbers = static fn (string $file): array => preg_match_all('~ n=([0-9]+) ~', (string) @file_get_contents("$dir/$file"), $m) > 0
            ? array_map('intval', $m[1]) : [];
        self::assertSame([15], $numbers('receiver.log'));
        self::assertSame([10, 11, 12, 13, 14], $numbers('receiver.log.1'));
        self::assertSame([5, 6, 7, 8, 9], $numbers('receiver.log.2'));
        self::assertFileDoesNotExist("$dir/receiver.log.3", 'never more than three logs: the oldest went');
        // A log just under its size stays.
        $small = new Logger($this->root, 10000);
        $small->log('event');
        self::assertFileExists($this->root . '/receiver.log');
    }

    public function testADatabaseOfTheFirstVersionGainsTheFormLabelAndKeepsItsPosts(): void
    {
        $pdo = new \PDO('sqlite::memory:');
        $pdo->exec("CREATE TABLE submissions (id VARCHAR(32) PRIMARY KEY, form_id VARCHAR(16) NOT NULL, created BIGINT NOT NULL,
            status VARCHAR(10) NOT NULL, attempts INTEGER NOT NULL DEFAULT 0, claimed_at BIGINT, claim VARCHAR(32),
            fields TEXT NOT NULL, mail TEXT NOT NULL, note TEXT NOT NULL)");
        $pdo->exec('CREATE TABLE schema_info (version INTEGER NOT NULL)');
        $pdo->exec('INSERT INTO schema_info (version) VALUES (1)');
        $pdo->exec("INSERT INTO submissions VALUES ('old', '1', 5, 'failed', 1, 5, NULL, '[]', '{}', 'down')");
        $db = Database::fromPdo($pdo);
        self::assertSame(['failed', ''], [(new SubmissionStore($db))->row('old')['status'], (new SubmissionStore($db))->row('old')['form_label']]);
        self::assertSame(Database::SCHEMA_VERSION, (int) $pdo->query('SELECT version FROM schema_info')->fetchColumn());
        $pdo->exec("INSERT INTO copy_counts (bucket, day, hits) VALUES ('k', '2026-01-01', 1)");
        // Opened again: nothing to do.
        Database::fromPdo($pdo);
        self::assertSame(1, (int) $pdo->query('SELECT COUNT(*) FROM submissions')->fetchColumn());
    }

    public function testAProcessThatFindsTheSchemaChangedMeanwhileGoesOn(): void
    {
        $file = $this->root . '/race.sqlite';
        Database::fromPdo(new \PDO('sqlite:' . $file)); // another process made the tables of this version
        // This one read the first version just before: its change fails, and the tables are right.
        $late = new class ('sqlite:' . $file) extends \PDO {
            private bool $asked = false;

            public function query(string $query, ?int $fetchMode = null, mixed ...$fetchModeArgs): \PDOStatement|false
            {
                if (!$this->asked && str_starts_with($query, 'SELECT version FROM schema_info')) {
                    $this->asked = true;
                    return parent::query('SELECT 1 AS version');
                }
                return parent::query($query, $fetchMode, ...$fetchModeArgs);
            }
        };
        $db = Database::fromPdo($late);
        self::assertSame(Database::SCHEMA_VERSION, (int) $db->pdo()->query('SELECT version FROM schema_info')->fetchColumn());
        // A change that fails while the schema is still old is no race: it is reported.
        $broken = new \PDO('sqlite::memory:');
        $broken->exec('CREATE TABLE schema_info (version INTEGER NOT NULL)');
        $broken->exec('INSERT INTO schema_info (version) VALUES (1)');
        $broken->exec('CREATE TABLE submissions (id TEXT)');
        $broken->exec('CREATE VIEW attachments AS SELECT 1');
        $this->expectException(\PDOException::class);
        Database::fromPdo($broken);
    }
}
