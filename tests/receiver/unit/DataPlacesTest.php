<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Config;
use Mailquill\Receiver\Database;
use Mailquill\Receiver\DataDir;
use Mailquill\Receiver\DataFiles;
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
        touch($this->root . '/home/www/forms/mq/formmail.php');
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

    public function testTheSearchLooksWhereFoldersAreMadeThenUpFromTheFormMailerThenInIt(): void
    {
        $r = $this->root;
        self::assertSame([
            "$r/home/" . self::NAME,
            "$r/home/www/forms/" . self::NAME,
            "$r/home/www/" . self::NAME,
            "$r/" . self::NAME,
        ], array_slice(DataDir::candidates(self::NAME, $this->receiver(), $this->served()), 0, 4));
        $all = DataDir::candidates(self::NAME, $this->receiver(), $this->served());
        self::assertSame('/' . self::NAME, $all[count($all) - 3], 'up to the file system\'s root');
        self::assertSame(
            [$this->receiver() . '/mailquill-private/' . self::NAME, $this->receiver() . '/' . self::NAME],
            array_slice($all, -2),
            'the form mailer\'s own folder last, where an earlier version put it too'
        );
        // The command line knows no served root: its place comes in the walk up from the form mailer.
        $cli = DataDir::candidates(self::NAME, $this->receiver());
        self::assertSame(["$r/home/www/forms/" . self::NAME, "$r/home/www/" . self::NAME, "$r/home/" . self::NAME], array_slice($cli, 0, 3));
        self::assertEqualsCanonicalizing($all, $cli, 'the same places');
        self::assertSame($cli, DataDir::candidates(self::NAME, $this->receiver(), 'relative/root'), 'a root that is no path is none');
        self::assertSame($cli, DataDir::candidates(self::NAME, $this->receiver(), '/'), 'nothing lies beside the file system\'s root');
        // A served root with a trailing slash, below the folder www: beside www, then beside the root as given.
        self::assertSame(
            ["$r/home/" . self::NAME, "$r/home/www/" . self::NAME],
            array_slice(DataDir::candidates(self::NAME, $this->receiver(), "$r/home/www/forms/"), 0, 2)
        );
        self::assertSame(["$r/home"], DataDir::places("$r/home/www/forms/"), 'a new folder goes only beside www');
    }

    /** What a folder has that the form mailer made: its guards and the id of its files' names, and nothing else. */
    private static function assertMadeWithGuards(string $dir): void
    {
        self::assertSame(0700, fileperms($dir) & 0777);
        $entries = array_values(array_diff(scandir($dir), ['.', '..']));
        self::assertSame(['.htaccess', 'index.html', 'mailquill-id.php'], $entries);
        self::assertStringContainsString('Require all denied', (string) file_get_contents("$dir/.htaccess"));
        self::assertSame('', file_get_contents("$dir/index.html"));
        self::assertSame([], glob(dirname($dir) . '/.mailquill-*', GLOB_NOSORT | GLOB_ONLYDIR), 'no temporary folder left');
        $hidden = array_filter(scandir(dirname($dir)), static fn (string $n): bool => str_starts_with($n, '.mailquill-'));
        self::assertSame([], array_values($hidden), 'no temporary folder left');
    }

    public function testAWebRequestMakesTheFolderBesideTheServedRootWithItsGuardsAndFindsItAgain(): void
    {
        $dir = DataDir::forWeb($this->config(), $this->receiver(), $this->served());
        self::assertSame($this->root . '/home/' . self::NAME, $dir);
        self::assertMadeWithGuards($dir);
        self::assertSame(
            ['formmail.php'],
            array_values(array_diff(scandir($this->receiver()), ['.', '..', 'mailquill-private'])),
            'nothing written into the form mailer\'s folder'
        );
        // The command line finds the same folder without knowing the served root.
        self::assertSame($dir, DataDir::forCommandLine($this->config(), $this->receiver()));
        self::assertSame($dir, DataDir::forWeb($this->config(), $this->receiver(), $this->served()), 'found again, not made again');
        // CONTEXT_DOCUMENT_ROOT wins over DOCUMENT_ROOT.
        $server = ['CONTEXT_DOCUMENT_ROOT' => '/a', 'DOCUMENT_ROOT' => '/b'];
        self::assertSame('/a', DataDir::servedRoot(new \Mailquill\Receiver\Request('GET', [], [], [], [], $server)));
        self::assertSame('/b', DataDir::servedRoot(new \Mailquill\Receiver\Request('GET', [], [], [], [], ['DOCUMENT_ROOT' => '/b'])));
    }

    public function testWithoutANameNothingIsMadeOrFound(): void
    {
        foreach ([[], ['data_name' => 'mailquill-data'], ['data_name' => 'mailquill data']] as $raw) {
            $config = Config::fromArray($raw, $this->receiver());
            self::assertNull(DataDir::forWeb($config, $this->receiver(), $this->served()), json_encode($raw));
            self::assertNull(DataDir::forCommandLine($config, $this->receiver()));
        }
        mkdir($this->root . '/home/mailquill-data');
        self::assertNull(
            DataDir::forWeb(Config::fromArray(['data_name' => 'mailquill-data'], $this->receiver()), $this->receiver(), $this->served()),
            'not even an old folder of the guessable name'
        );
        self::assertSame(['mailquill-data', 'www'], array_values(array_diff(scandir($this->root . '/home'), ['.', '..'])));
    }

    /**
     * An add-on site whose folder lies in the main site's (public_html/addon): the main
     * site may serve anything beside the add-on's folder, so the folder goes beside the
     * main site's. Each layout: its served folder, whether a place is blocked, where the
     * folder goes.
     *
     * @return iterable<string, array{string, list<string>, string}>
     */
    public static function layouts(): iterable
    {
        yield 'an add-on site in public_html' => ['home/public_html/addon', [], 'home'];
        yield 'an add-on site in a folder with a start page' => ['home/main/addon', ['home/main/index.xhtml'], 'home'];
        // Beside the add-on's folder lies inside the main site's: never there.
        yield 'the main site\'s place blocked: in the form mailer\'s own' => ['home/public_html/addon', ['home/NAME'],
            'home/public_html/addon/forms/mq/mailquill-private'];
        yield 'a plain site' => ['home/www', [], 'home'];
        yield 'the form mailer at the served root' => ['home/www/forms/mq', [], 'home'];
    }

    /**
     * @dataProvider layouts
     * @param list<string> $files files put where they stop a folder or make one look served
     */
    public function testTheFolderGoesWhereNoServedFolderOfTheHostContainsIt(string $served, array $files, string $place): void
    {
        $receiver = $this->root . '/' . ($served === 'home/www/forms/mq' ? $served : "$served/forms/mq");
        @mkdir($receiver . '/mailquill-private', 0777, true);
        foreach ($files as $file) {
            touch($this->root . '/' . str_replace('NAME', self::NAME, $file));
        }
        $config = Config::fromArray(['data_name' => self::NAME], $receiver);
        $dir = DataDir::forWeb($config, $receiver, $this->root . '/' . $served);
        self::assertSame($this->root . '/' . $place . '/' . self::NAME, $dir);
        self::assertMadeWithGuards($dir);
        self::assertSame($dir, DataDir::forCommandLine($config, $receiver));
    }

    public function testWithNoPlaceWritableTheReasonsGoToTheLog(): void
    {
        touch($this->root . '/home/' . self::NAME);
        try {
            DataDir::forWeb($this->config(), $this->receiver(), $this->served());
            self::fail('no folder can be made');
        } catch (\RuntimeException $e) {
            self::assertMatchesRegularExpression(
                '~^the data folder cannot be created: ' . preg_quote($this->root . '/home/' . self::NAME, '~')
                . ': rename\(.*: Not a directory; ' . preg_quote($this->receiver(), '~') . '/mailquill-private is not a writable folder$~D',
                $e->getMessage()
            );
        }
        self::assertNull(DataDir::forCommandLine($this->config(), $this->receiver()), 'the command line finds nothing');
        self::assertSame(
            ['formmail.php'],
            array_values(array_diff(scandir($this->receiver()), ['.', '..'])),
            'no folder of its own made in the form mailer\'s folder either'
        );
        self::assertSame([self::NAME, 'www'], array_values(array_diff(scandir($this->root . '/home'), ['.', '..'])), 'nothing left behind');
    }

    public function testAServedFolderReachedThroughALinkLeadsToTheFolderTheCommandLineFinds(): void
    {
        symlink($this->root . '/home/www', $this->root . '/site');
        $dir = DataDir::forWeb($this->config(), $this->receiver(), $this->root . '/site');
        self::assertSame($this->root . '/home/' . self::NAME, $dir);
        self::assertSame($dir, DataDir::forCommandLine($this->config(), realpath($this->receiver())));
        // A folder an earlier version made beside the link's folder is still found.
        exec('rm -rf ' . escapeshellarg($dir));
        clearstatcache();
        mkdir($this->root . '/' . self::NAME);
        self::assertSame($this->root . '/' . self::NAME, DataDir::forWeb($this->config(), $this->receiver(), $this->root . '/site'));
    }

    public function testAHomePageAtTheServedRootStaysAsItIs(): void
    {
        // The form mailer at the top of the site, nothing writable outside: the folder goes into its own.
        $site = $this->root . '/home/www/forms/mq';
        file_put_contents("$site/index.xhtml", '<html/>');
        mkdir("$site/mailquill-private");
        touch($this->root . '/home/' . self::NAME);
        $before = scandir($site);
        $dir = DataDir::forWeb($this->config(), $site, $site);
        self::assertSame("$site/mailquill-private/" . self::NAME, $dir);
        self::assertSame($before, scandir($site), 'no start page of its own, nothing else');
        self::assertSame('<html/>', file_get_contents("$site/index.xhtml"));
    }

    public function testAFolderAlreadyThereIsUsedWhereverTheSearchFindsItAndGuardedOnlyWhenItIsOurs(): void
    {
        mkdir($this->root . '/home/www/' . self::NAME);
        self::assertSame($this->root . '/home/www/' . self::NAME, DataDir::forWeb($this->config(), $this->receiver(), $this->served()));
        self::assertFileExists($this->root . '/home/www/' . self::NAME . '/.htaccess', 'an empty folder gets its guards');
        self::assertDirectoryDoesNotExist($this->root . '/home/' . self::NAME, 'no second folder');

        // A folder of the site's own, named as the fixed folder by mistake: nothing written into it.
        $site = $this->root . '/site-pages';
        mkdir($site);
        file_put_contents("$site/index.shtml", 'home');
        DataDir::forWeb($this->config(['data_dir' => $site]), $this->receiver(), $this->served());
        self::assertSame(['.', '..', 'index.shtml'], scandir($site));
        // An earlier version's data folder is its own.
        $old = $this->root . '/old';
        mkdir($old);
        touch("$old/mailquill.sqlite");
        DataDir::forWeb($this->config(['data_dir' => $old]), $this->receiver(), $this->served());
        self::assertFileExists("$old/.htaccess");
    }

    public function testAFixedFolderWinsOverTheSearch(): void
    {
        mkdir($this->root . '/home/' . self::NAME);
        $fixed = $this->root . '/elsewhere/data';
        self::assertNull(DataDir::forCommandLine($this->config(['data_dir' => $fixed]), $this->receiver()), 'not made yet');
        self::assertSame($fixed, DataDir::forWeb($this->config(['data_dir' => $fixed]), $this->receiver(), $this->served()));
        self::assertMadeWithGuards($fixed);
        self::assertSame($fixed, DataDir::forCommandLine($this->config(['data_dir' => $fixed]), $this->receiver()));
        // Where its parent cannot be made: the reason.
        touch($this->root . '/blocker');
        $this->expectExceptionMessage('the data folder cannot be created: ' . $this->root . '/blocker');
        DataDir::forWeb($this->config(['data_dir' => $this->root . '/blocker/a/data']), $this->receiver(), $this->served());
    }

    public function testTheFilesOfAFolderCarryNamesOfTheirOwn(): void
    {
        $dir = DataDir::forWeb($this->config(), $this->receiver(), $this->served());
        $files = DataFiles::in($dir);
        self::assertMatchesRegularExpression('~^' . preg_quote($dir, '~') . '/mailquill-[0-9a-f]{32}\.sqlite$~D', $files->database());
        self::assertMatchesRegularExpression('~^receiver-[0-9a-f]{32}\.log$~D', $files->logName());
        self::assertSame(substr(basename($files->database()), 10, 32), substr($files->logName(), 9, 32), 'one id');
        self::assertEquals($files, DataFiles::in($dir), 'the same names on every request');
        // Another folder, other names.
        $other = $this->root . '/other';
        mkdir($other);
        self::assertNotSame(basename($files->database()), basename(DataFiles::in($other)->database()));
        // A second writer at the same moment finds the first one's id in place.
        $id = file_get_contents("$dir/mailquill-id.php");
        DataFiles::writeId($dir);
        self::assertSame($id, file_get_contents("$dir/mailquill-id.php"));
        self::assertSame(['.', '..', '.htaccess', 'index.html', 'mailquill-id.php'], scandir($dir), 'no temporary file left');
    }

    public function testAFolderOfAnEarlierVersionKeepsItsNamesAndTheCommandLineMakesNone(): void
    {
        $dir = $this->root . '/old';
        mkdir($dir);
        touch("$dir/receiver.log");
        self::assertSame(["$dir/mailquill.sqlite", 'receiver.log'], [DataFiles::in($dir)->database(), DataFiles::in($dir)->logName()]);
        self::assertFileDoesNotExist("$dir/mailquill-id.php");
        $fresh = $this->root . '/fresh';
        mkdir($fresh);
        self::assertNull(DataFiles::in($fresh, false), 'the command line writes nothing into the folder');
        self::assertSame(['.', '..'], scandir($fresh));
        // An id that cannot be read is never replaced: the posts behind it would be lost from sight.
        file_put_contents("$fresh/mailquill-id.php", "<?php\nreturn 'broken';\n");
        $this->expectExceptionMessage("the data folder's id file cannot be read");
        DataFiles::in($fresh);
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
