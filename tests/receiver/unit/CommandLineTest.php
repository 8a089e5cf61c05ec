<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Cli;
use Mailquill\Receiver\Config;
use Mailquill\Receiver\Database;
use Mailquill\Receiver\Logger;
use Mailquill\Receiver\SubmissionStatus;
use Mailquill\Receiver\SubmissionStore;
use PHPUnit\Framework\TestCase;

/** What the site owner runs: --list and --export csv, and who may run the command line at all. */
final class CommandLineTest extends TestCase
{
    private const DAY = 86400;
    private const T = 1767225600; // 2026-01-01 00:00:00 UTC

    private Database $db;

    protected function setUp(): void
    {
        $this->db = Database::fromPdo(new \PDO('sqlite::memory:'));
    }

    /**
     * @param array<string, mixed> $config
     * @return array{0: int, 1: string, 2: string} exit status, standard output, standard error
     */
    private function cli(array $args, ?string $dataDir = '/srv/data', array $config = [], ?\Closure $ownerOf = null, ?\Closure $me = null): array
    {
        $out = fopen('php://memory', 'w+');
        $err = fopen('php://memory', 'w+');
        $cli = new Cli(
            Config::fromArray($config + TestReceiver::config(), '/srv/www/mq'),
            new Logger(null),
            fn (): Database => $this->db,
            new CapturingTransport(),
            $out,
            $err,
            static fn (): int => self::T,
            $dataDir,
            $ownerOf ?? static fn (string $path): int => 33,
            $me ?? static fn (): int => 33
        );
        $code = $cli->run($args);
        rewind($out);
        rewind($err);
        return [$code, (string) stream_get_contents($out), (string) stream_get_contents($err)];
    }

    /** @param list<array{0: string, 1: string}> $fields */
    private function post(string $status, array $fields, int $created, string $label = '', string $note = ''): string
    {
        $status = SubmissionStatus::from($status);
        $fields = Fields::of($fields);
        return (new SubmissionStore($this->db))->store('4711', $status, $fields, null, [], $note, $created, $label)->id;
    }

    public function testWithoutADataFolderNothingIsStoredYet(): void
    {
        foreach ([['--resend'], ['--purge', '30'], ['--list', '--spam'], ['--export', 'csv']] as $args) {
            self::assertSame([0, "nothing stored yet\n", ''], $this->cli($args, null), implode(' ', $args));
        }
        // PostgreSQL keeps the posts elsewhere: the folder is no matter.
        self::assertSame([0, "no posts\n", ''], $this->cli(['--list'], null, ['database' => ['dsn' => 'pgsql:host=/x;dbname=y']]));
    }

    /** @return iterable<string, array{int|false, int, bool}> */
    public static function owners(): iterable
    {
        yield 'the owner' => [33, 33, true];
        yield 'root, for a folder of the web server\'s' => [65534, 0, false];
        yield 'another user' => [33, 1000, false];
        yield 'an owner that cannot be read' => [false, 1000, true];
        yield 'no user ids on this system' => [33, -1, true];
    }

    /** @dataProvider owners */
    public function testOnlyTheDataFoldersOwnerMayRunIt(int|false $owner, int $me, bool $runs): void
    {
        [$code, $out, $err] = $this->cli(['--list'], '/srv/data', [], static fn(): int|false => $owner, static fn (): int => $me);
        self::assertSame($runs ? [0, "no posts\n", ''] : [1, ''], $runs ? [$code, $out, $err] : [$code, $out]);
        if (!$runs) {
            $name = $owner === 65534 ? 'nobody' : (string) (posix_getpwuid((int) $owner)['name'] ?? $owner);
            self::assertSame("The data folder belongs to the user $name, the web server's user: run this as that user, "
                . "for example: sudo -u $name php formmail.php ...\n", $err);
        }
    }

    public function testTheListShowsWhatWasStoredAndTheSpamOnlyWhenAsked(): void
    {
        $this->post('sent', [['name', "Erika\nMuster"], ['nachricht', str_repeat('lang ', 30)]], self::T - 2 * self::DAY + 3600, 'kontakt.qvf');
        $spam = $this->post('spam', [['name', 'Robot']], self::T - self::DAY, '', 'robot filter: sent too fast: 1200 ms after the page loaded');
        $last = $this->post('stored', [], self::T - 1, 'kontakt.qvf, anfrage.qvf');

        [$code, $out] = $this->cli(['--list']);
        self::assertSame(0, $code);
        self::assertStringNotContainsString($spam, $out);
        self::assertStringContainsString("2025-12-30 01:00:00 UTC  sent       form 4711 (kontakt.qvf)  ", $out);
        self::assertStringContainsString("\n    name: Erika Muster | nachricht: " . substr(str_repeat('lang ', 16), 0, 80) . "\n", $out);
        self::assertStringContainsString("2025-12-31 23:59:59 UTC  stored     form 4711 (kontakt.qvf, anfrage.qvf)  $last\n", $out);
        self::assertStringEndsWith("2 posts\n", $out);

        [, $withSpam] = $this->cli(['--list', '--spam']);
        self::assertStringContainsString("2025-12-31 00:00:00 UTC  spam       form 4711  $spam\n"
            . "    robot filter: sent too fast: 1200 ms after the page loaded\n    name: Robot\n", $withSpam);
        self::assertStringEndsWith("3 posts\n", $withSpam);

        // --since is a day in UTC: from its first second on.
        [, $since] = $this->cli(['--list', '--spam', '--since', '2025-12-31']);
        self::assertStringEndsWith("2 posts\n", $since);
        self::assertStringContainsString($spam, $since, 'a post at 00:00:00 of that day');
        [, $later] = $this->cli(['--list', '--since', '2026-01-01']);
        self::assertSame("no posts\n", $later, 'a post at 23:59:59 the day before is not');

        // Fields of another shape (a store written by hand, say) are passed over, not shown garbled.
        $this->db->run('UPDATE submissions SET fields = ? WHERE id = ?', ['["ab", ["name", "Erika"], ["x", 1], {"0": "k", "1": "v"}, 7]', $last]);
        [, $odd] = $this->cli(['--list', '--since', '2025-12-31']);
        self::assertStringContainsString("$last\n    name: Erika | k: v\n", $odd);
        $this->db->run('UPDATE submissions SET fields = ? WHERE id = ?', ['not json', $last]);
        [, $broken] = $this->cli(['--list', '--since', '2025-12-31']);
        self::assertStringContainsString("$last\n1 post\n", $broken);
    }

    /** Two forms' rule sets with their fields, as the designer writes them. */
    private const FORMS = ['forms' => [
        ['label' => 'kontakt.qvf', 'recipients' => ['info@example.com'], 'fields' => [
            ['name' => 'name', 'kind' => 'text', 'required' => true], ['name' => 'betrag', 'kind' => 'text'],
            ['name' => 'notiz', 'kind' => 'textarea'], ['name' => 'upload', 'kind' => 'file'],
            ['name' => 'liste', 'kind' => 'checkbox_list', 'boxes' => ['a1', 'a2']], ['name' => 'admin', 'kind' => 'list'],
        ]],
        ['label' => 'anfrage.qvf', 'recipients' => ['sales@example.com'], 'fields' => [
            ['name' => 'name', 'kind' => 'text'], ['name' => 'email', 'kind' => 'text'], ['name' => '+summe', 'kind' => 'text'],
        ]],
        ['label' => 'alt.qvf', 'recipients' => ['technik@example.com']],
    ]];

    public function testTheCsvExportHasAColumnPerListedFieldAndNeverRuns(): void
    {
        $this->post('sent', [['name', 'Erika "die Große" Muster'], ['betrag', '=SUM(A1:A9)'], ['notiz', "zwei\nZeilen, mit Komma"],
            ['upload', 'angebot.pdf, lebenslauf.pdf'], ['a2', 'ja'], ['erfunden', 'x']], self::T + 5, 'kontakt.qvf');
        $this->post('failed', [['name', '+49 30 123'], ['email', '@evil'], ['name', '-1'], ['tab', "\tx"]], self::T + 7, 'anfrage.qvf, kontakt.qvf');
        $this->post('spam', [['name', 'Robot']], self::T + 9, 'kontakt.qvf');
        $this->post('sent', [['name', 'Alt']], self::T - 10);

        [$code, $csv, $err] = $this->cli(['--export', 'csv', '--since', '2026-01-01'], '/srv/data', self::FORMS);
        self::assertSame([0, ''], [$code, $err]);
        self::assertSame("\xEF\xBB\xBF"
            . "\"received (UTC)\",status,form,\"form id\",name,betrag,notiz,upload,a1,a2,email,'+summe,\"other fields\"\r\n"
            . "\"2026-01-01 00:00:05\",sent,kontakt.qvf,4711,\"Erika \"\"die Große\"\" Muster\",'=SUM(A1:A9),\"zwei\nZeilen, mit Komma\","
            . "\"angebot.pdf, lebenslauf.pdf\",,ja,,,\"erfunden: x\"\r\n"
            . "\"2026-01-01 00:00:07\",failed,\"anfrage.qvf, kontakt.qvf\",4711,\"'+49 30 123\",,,,,,'@evil,,\"name: -1\ntab: \tx\"\r\n", $csv);

        // What a spreadsheet reads back: the values as typed, behind the apostrophe where they looked like formulas.
        $rows = array_map('str_getcsv', preg_split('~\r\n(?=(?:[^"]*"[^"]*")*[^"]*$)~', trim(substr($csv, 3))));
        self::assertSame('Erika "die Große" Muster', $rows[1][4]);
        self::assertSame("zwei\nZeilen, mit Komma", $rows[1][6]);

        // Only one form's posts, by the label of its rule set, with its columns; the spam only when asked.
        [, $anfrage] = $this->cli(['--export', 'csv', '--form', 'anfrage.qvf'], '/srv/data', self::FORMS);
        self::assertStringStartsWith(
            "\xEF\xBB\xBF\"received (UTC)\",status,form,\"form id\",name,betrag,notiz,upload,a1,a2,email,'+summe,",
            $anfrage,
            'the columns of both forms the post was filed under'
        );
        self::assertSame(2, substr_count($anfrage, "\r\n"), 'the header and one post');
        [, $all] = $this->cli(['--export', 'csv', '--spam', '--form', 'kontakt.qvf'], '/srv/data', self::FORMS);
        self::assertSame(4, substr_count(preg_replace('~"[^"]*"~', '', $all), "\r\n"), 'the header and three posts');
        [, $none] = $this->cli(['--export', 'csv', '--form', 'kontakt'], '/srv/data', self::FORMS);
        self::assertSame("\xEF\xBB\xBF\"received (UTC)\",status,form,\"form id\",\"other fields\"\r\n", $none, 'a label matches whole');
    }

    public function testMadeUpFieldNamesNeverAddColumns(): void
    {
        // A form posted with 900 new field names, 60 times.
        for ($post = 0; $post < 60; $post++) {
            $fields = [['name', "Post $post"]];
            for ($i = 0; $i < 900; $i++) {
                $fields[] = ["f{$post}_$i", 'x'];
            }
            $this->post('sent', $fields, self::T + $post, 'kontakt.qvf');
        }
        $this->post('sent', [['name', 'Alt'], ['frei', 'x']], self::T + 100, 'alt.qvf');
        [, $csv] = $this->cli(['--export', 'csv'], '/srv/data', self::FORMS);
        $lines = explode("\r\n", trim(substr($csv, 3)));
        self::assertSame('"received (UTC)",status,form,"form id",name,betrag,notiz,upload,a1,a2,"other fields"', $lines[0]);
        self::assertStringStartsWith('"2026-01-01 00:00:00",sent,kontakt.qvf,4711,"Post 0",,,,,,"f0_0: x' . "\n" . 'f0_1: x', $lines[1]);
        self::assertStringEndsWith(',alt.qvf,4711,,,,,,,"name: Alt' . "\n" . 'frei: x"', end($lines), 'a form without a field list: one column');
        self::assertLessThan(2 * 60 * 900 * strlen("f00_000: x\n"), strlen($csv), 'about the size of the data');
    }

    /** @return iterable<string, array{string, string}> */
    public static function cells(): iterable
    {
        yield 'plain' => ['Erika', 'Erika'];
        yield 'empty' => ['', ''];
        foreach (['=1+1', '+49 30', '-1', '@SUM(A1)', "\tx", "\rx"] as $cell) {
            yield "a formula sign: $cell" => [$cell, "'" . $cell];
        }
        foreach (['＝1+1', '＋1', '－1', '＠SUM(A1)', "\u{2212}1", "\u{FE62}1", "\u{FE63}1", "\u{FE66}1", "\u{FE6B}A"] as $cell) {
            yield "a wide or small formula sign: $cell" => [$cell, "'" . $cell];
        }
        $trimmed = ['a blank' => ' ', 'blanks and tabs' => " \t ", 'a line feed' => "\n", 'a no-break space' => "\u{00A0}",
            'a zero-width space' => "\u{200B}", 'a byte order mark' => "\u{FEFF}", 'an ideographic space' => "\u{3000}",
            'a word joiner' => "\u{2060}", 'a right-to-left mark' => "\u{200F}"];
        foreach ($trimmed as $what => $before) {
            yield "$what before a formula" => [$before . '=HYPERLINK("x")', "'" . $before . '=HYPERLINK("x")'];
        }
        yield 'a blank before text' => ['  Text', '  Text'];
        yield 'a sign later' => ['a=b', 'a=b'];
        yield 'an address' => ['anna@example.net', 'anna@example.net'];
        yield 'only invisible' => ["\u{200B}", "\u{200B}"];
        yield 'a letter before a sign' => ["x\u{200B}=1", "x\u{200B}=1"];
        yield 'broken UTF-8' => ["\xFF=1", '?=1'];
    }

    /** @dataProvider cells */
    public function testACellASpreadsheetWouldRunGetsAnApostrophe(string $cell, string $written): void
    {
        self::assertSame($written, Cli::csvCell($cell));
    }

    /** @return iterable<string, array{list<string>, string}> */
    public static function badArguments(): iterable
    {
        yield 'a month that is none' => [['--list', '--since', '2026-13-01'], '--since needs a date YYYY-MM-DD'];
        yield 'a day that is none' => [['--list', '--since', '2026-02-30'], '--since needs a date YYYY-MM-DD'];
        yield 'not a date' => [['--list', '--since', 'yesterday'], '--since needs a date YYYY-MM-DD'];
        yield 'no date' => [['--list', '--since'], 'usage'];
        yield 'no format' => [['--export'], '--export needs the format'];
        yield 'another format' => [['--export', 'json'], '--export needs the format'];
        yield 'a form without a name' => [['--export', 'csv', '--form'], 'usage'];
        yield 'a form for the list' => [['--list', '--form', 'a.qvf'], 'usage'];
        yield 'an unknown option' => [['--list', '--all'], 'usage'];
    }

    /**
     * @dataProvider badArguments
     * @param list<string> $args
     */
    public function testBadArgumentsAreRefused(array $args, string $message): void
    {
        [$code, $out, $err] = $this->cli($args);
        self::assertSame([2, ''], [$code, $out]);
        self::assertStringContainsString($message, $err);
    }
}
