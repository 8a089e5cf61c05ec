<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Claim;
use Mailquill\Receiver\Cli;
use Mailquill\Receiver\Config;
use Mailquill\Receiver\Database;
use Mailquill\Receiver\Logger;
use Mailquill\Receiver\MailTransport;
use Mailquill\Receiver\OutgoingMail;
use Mailquill\Receiver\SubmissionStatus;
use Mailquill\Receiver\SubmissionStore;
use PHPUnit\Framework\TestCase;

final class ResendTest extends TestCase
{
    private string $dir;

    protected function setUp(): void
    {
        $this->dir = sys_get_temp_dir() . '/mq-resend-' . bin2hex(random_bytes(4));
        mkdir($this->dir);
    }

    protected function tearDown(): void
    {
        foreach (glob($this->dir . '/{,.}*', GLOB_BRACE) ?: [] as $file) {
            if (is_file($file)) {
                unlink($file);
            }
        }
        @rmdir($this->dir);
    }

    private function config(array $changes = []): Config
    {
        return Config::fromArray($changes + TestReceiver::config() + ['data_dir' => $this->dir], $this->dir);
    }

    /** A second, separate connection to the same database file, as another process has. */
    private function connect(): Database
    {
        return Database::open($this->config(['data_dir' => $this->dir]), $this->dir);
    }

    /**
     * @param int|(\Closure(): int) $now the time, or a clock the test moves
     * @param (\Closure(): ?int)|null $budget the memory the run may still take
     * @return array{0: Cli, 1: resource, 2: resource}
     */
    private function cli(
        MailTransport $transport,
        ?Database $db = null,
        ?Config $config = null,
        int|\Closure $now = 1767225600,
        ?\Closure $budget = null,
        ?Logger $log = null
    ): array {
        $out = fopen('php://memory', 'w+');
        $err = fopen('php://memory', 'w+');
        $db ??= $this->connect();
        return [new Cli(
            $config ?? $this->config(['data_dir' => $this->dir]),
            $log ?? new Logger(null),
            static fn (): Database => $db,
            $transport,
            $out,
            $err,
            $now instanceof \Closure ? $now : static fn (): int => $now,
            $this->dir,
            memoryBudget: $budget ?? static fn (): ?int => null
        ), $out, $err];
    }

    private static function text($stream): string
    {
        rewind($stream);
        return (string) stream_get_contents($stream);
    }

    /** A post the web side stored while the mail server was down. */
    private function failedPost(string $to = 'info@example.com'): string
    {
        $r = new TestReceiver(['data_dir' => $this->dir], $this->connect());
        $ids = static fn (): array => $r->db->run('SELECT id FROM submissions')->fetchAll(\PDO::FETCH_COLUMN);
        $before = $ids();
        $r->transport->down = true;
        $r->send(TestReceiver::post(['admin' => $to, 'settings_crypt' => '0']), $r->upload('cv', 'cv.pdf', "%PDF\x00\xFF"));
        $r->cleanup();
        $new = array_values(array_diff($ids(), $before));
        self::assertCount(1, $new);
        return (string) $new[0];
    }

    public function testResendDeliversAFailedPostExactlyOnceWithItsFile(): void
    {
        $id = $this->failedPost();
        $transport = new CapturingTransport();
        [$cli, $out] = $this->cli($transport);
        self::assertSame(0, $cli->run(['--resend']));
        self::assertSame("resend: 1 sent, 0 failed\n", self::text($out));
        self::assertCount(1, $transport->sent);
        self::assertSame(['info@example.com'], $transport->sent[0]->to);
        self::assertSame('erika@example.org', $transport->sent[0]->replyTo);
        self::assertSame("%PDF\x00\xFF", $transport->sent[0]->attachments[0]->content);
        self::assertSame('sent', (new SubmissionStore($this->connect()))->row($id)['status']);

        [$again] = $this->cli($transport);
        self::assertSame(0, $again->run(['--resend']));
        self::assertCount(1, $transport->sent, 'a second run sends nothing');
    }

    public function testAServerStillDownLeavesThePostFailed(): void
    {
        $id = $this->failedPost();
        $down = new CapturingTransport();
        $down->down = true;
        [$cli, $out] = $this->cli($down);
        self::assertSame(1, $cli->run(['--resend']));
        self::assertSame("resend: 0 sent, 1 failed\n", self::text($out));
        $row = (new SubmissionStore($this->connect()))->row($id);
        self::assertSame(['failed', 2], [$row['status'], (int) $row['attempts']]);
    }

    public function testOverlappingRunsClaimEachPostOnce(): void
    {
        $ids = [$this->failedPost(), $this->failedPost(), $this->failedPost()];
        $first = new SubmissionStore($this->connect());
        $second = new SubmissionStore($this->connect());
        $claimedByFirst = [];
        $idsOf = static fn (array $claims): array => array_map(static fn (Claim $c): string => $c->id, $claims);
        while (($next = $first->claimNext(1767225600, $idsOf($claimedByFirst))) !== null) {
            $claimedByFirst[] = $next;
        }
        self::assertCount(3, $claimedByFirst);
        self::assertNull($second->claimNext(1767225600));
        self::assertEqualsCanonicalizing($ids, $idsOf($claimedByFirst));
        // Only the claim's holder can settle the row.
        self::assertFalse($second->markSent(new Claim($ids[0], 'not-the-claim', 2)));
        self::assertTrue($first->markSent($claimedByFirst[0]));
    }

    public function testARunThatDiesOnARowHasCountedItAndTheNextRunGoesOnWithTheOthers(): void
    {
        $bad = $this->failedPost();
        $good = $this->failedPost();
        $db = $this->connect();
        $db->run('UPDATE submissions SET created = created - 10 WHERE id = ?', [$bad]);
        $store = new SubmissionStore($db);
        // The oldest of the rows tried least comes first; the run dies while sending it.
        $claimed = $store->claimNext(1767225600);
        self::assertSame([$bad, 2], [$claimed->id, $claimed->attempts]);
        self::assertSame(2, (int) $store->row($bad)['attempts'], 'counted when claimed');

        $transport = new CapturingTransport();
        [$cli, $out] = $this->cli($transport, null, null, 1767225600 + 60);
        self::assertSame(0, $cli->run(['--resend']));
        self::assertSame("resend: 1 sent, 0 failed\n", self::text($out));
        self::assertSame('sent', $store->row($good)['status']);
        self::assertSame('stored', $store->row($bad)['status'], 'still held by the dead run');

        // Once the dead run's claim is stale, the row is tried again.
        [$again] = $this->cli($transport, null, null, 1767225600 + SubmissionStore::STALE_CLAIM + 1);
        self::assertSame(0, $again->run(['--resend']));
        self::assertSame(['sent', 3], [$store->row($bad)['status'], (int) $store->row($bad)['attempts']]);
    }

    public function testARowThatThrowsIsCountedFailedAndTheOthersAreSent(): void
    {
        $bad = $this->failedPost('sales@example.com');
        $good = $this->failedPost();
        $db = $this->connect();
        $db->run('UPDATE submissions SET created = created - 10 WHERE id = ?', [$bad]);
        $transport = new class implements MailTransport {
            public array $sent = [];

            public function send(OutgoingMail $mail): void
            {
                if ($mail->to === ['sales@example.com']) {
                    throw new \RuntimeException('the library broke');
                }
                $this->sent[] = $mail;
            }
        };
        [$cli, $out] = $this->cli($transport, $db);
        self::assertSame(1, $cli->run(['--resend']));
        self::assertSame("resend: 1 sent, 1 failed\n", self::text($out));
        $store = new SubmissionStore($db);
        self::assertSame(['failed', 'RuntimeException: the library broke'], [$store->row($bad)['status'], $store->row($bad)['note']]);
        self::assertSame('sent', $store->row($good)['status']);
    }

    /** @return iterable<string, array{int, int}> */
    public static function delays(): iterable
    {
        yield 'the sender\'s own attempt failed' => [1, 0];
        yield 'after the first retry' => [2, 900];
        yield 'doubling' => [4, 3600];
        yield 'the last below a day' => [8, 57600];
        yield 'a day at most' => [9, 86400];
        yield 'and no more' => [30, 86400];
    }

    /** @dataProvider delays */
    public function testAFailedRowWaitsLongerAfterEachRetry(int $attempts, int $delay): void
    {
        self::assertSame($delay, SubmissionStore::retryDelay($attempts));
        $db = $this->connect();
        $store = new SubmissionStore($db);
        $mail = new OutgoingMail(['info@example.com'], null, 's', 'b', '', 'text/plain');
        $claim = $store->store('1', SubmissionStatus::Stored, [], $mail, [], '', 1000);
        $id = $claim->id;
        $store->markFailed($claim, 'down');
        $db->run('UPDATE submissions SET attempts = ?, claimed_at = ? WHERE id = ?', [$attempts, 5000, $id]);
        if ($delay > 0) {
            self::assertNull($store->claimNext(5000 + $delay - 1), 'one second too early');
        }
        self::assertSame($id, $store->claimNext(5000 + $delay)?->id);
    }

    public function testAPostIsGivenUpAfterTheLastAttemptAndKept(): void
    {
        $id = $this->failedPost();
        $down = new CapturingTransport();
        $down->down = true;
        $config = $this->config(['data_dir' => $this->dir, 'resend_max_attempts' => 3]);
        $now = 1767225600;
        // Attempt 2 fails and waits; attempt 3 is the last.
        [$cli, $out] = $this->cli($down, null, $config, $now);
        self::assertSame(1, $cli->run(['--resend']));
        self::assertSame("resend: 0 sent, 1 failed\n", self::text($out));
        [$cli, $out] = $this->cli($down, null, $config, $now + 900);
        self::assertSame(1, $cli->run(['--resend']));
        self::assertStringStartsWith(
            "resend: 0 sent, 0 failed, 1 given up\n  given up: $id (3 attempts failed, the last: SMTP connect() failed)\n",
            self::text($out)
        );
        $row = (new SubmissionStore($this->connect()))->row($id);
        self::assertSame(['abandoned', 3], [$row['status'], (int) $row['attempts']]);
        [$cli, $out] = $this->cli(new CapturingTransport(), null, $config, $now + 10 * 86400);
        self::assertSame(0, $cli->run(['--resend']));
        self::assertSame("resend: 0 sent, 0 failed\n", self::text($out), 'never tried again by itself');
        self::assertNotFalse((new SubmissionStore($this->connect()))->row($id), 'kept');
    }

    public function testARowWhoseSenderDiedEveryTimeIsGivenUpWithoutAnotherTry(): void
    {
        $db = $this->connect();
        $store = new SubmissionStore($db);
        $mail = new OutgoingMail(['info@example.com'], null, 's', 'b', '', 'text/plain');
        $id = $store->store('1', SubmissionStatus::Stored, [], $mail, [], '', 1000)->id;
        $db->run('UPDATE submissions SET attempts = 12 WHERE id = ?', [$id]);
        $transport = new CapturingTransport();
        [$cli, $out] = $this->cli($transport, $db, null, 1000 + SubmissionStore::STALE_CLAIM + 1);
        self::assertSame(1, $cli->run(['--resend']));
        self::assertStringContainsString("given up: $id (12 attempts did not finish)", self::text($out));
        self::assertSame([], $transport->sent);
    }

    /** @return iterable<string, array{int, bool}> */
    public static function budgets(): iterable
    {
        yield 'exactly enough memory' => [0, true];
        yield 'one byte short' => [-1, false];
    }

    /** @dataProvider budgets */
    public function testAMailTooLargeForTheMemoryLimitIsGivenUpAndTheOthersGoOn(int $spare, bool $sent): void
    {
        $db = $this->connect();
        // Stored before there were limits on a post, and older than the post behind it.
        $db->run(
            "INSERT INTO submissions (id, form_id, created, status, attempts, claimed_at, claim, fields, mail, note)
            VALUES ('big', '1', 100, 'failed', 1, 100, NULL, '[]', ?, 'down')",
            [json_encode((new OutgoingMail(['info@example.com'], null, 's', str_repeat('x', 5000), '', 'text/plain'))->toArray())]
        );
        $later = $this->failedPost();
        $needed = (new SubmissionStore($db))->storedSize('big') * Cli::SEND_MEMORY_FACTOR;
        $transport = new CapturingTransport();
        [$cli, $out] = $this->cli($transport, $db, null, 1767225600, static fn (): ?int => $needed + $spare);
        self::assertSame($sent ? 0 : 1, $cli->run(['--resend']));
        self::assertCount($sent ? 2 : 1, $transport->sent);
        self::assertSame('sent', (new SubmissionStore($db))->row($later)['status'], 'the post behind it is delivered');
        self::assertSame($sent ? 'sent' : 'abandoned', (new SubmissionStore($db))->row('big')['status']);
        if (!$sent) {
            self::assertStringContainsString("given up: big (too large to send within PHP's memory_limit", self::text($out));
        }
    }

    public function testTwoProcessesRacingDeliverEveryPostOnce(): void
    {
        if (!function_exists('pcntl_fork')) {
            self::markTestSkipped('pcntl is not available');
        }
        for ($i = 0; $i < 12; $i++) {
            $this->failedPost();
        }
        $log = $this->dir . '/delivered.txt';
        $transport = new class ($log) implements MailTransport {
            public function __construct(private string $log)
            {
            }

            public function send(OutgoingMail $mail): void
            {
                usleep(2000);
                file_put_contents($this->log, $mail->subject . "\n", FILE_APPEND | LOCK_EX);
            }
        };
        $children = [];
        for ($p = 0; $p < 2; $p++) {
            $pid = pcntl_fork();
            if ($pid === 0) {
                [$cli] = $this->cli($transport);
                $code = $cli->run(['--resend']);
                posix_kill(posix_getpid(), $code === 0 ? SIGTERM : SIGKILL); // leave without PHPUnit's shutdown
            }
            $children[] = $pid;
        }
        foreach ($children as $pid) {
            pcntl_waitpid($pid, $status);
            self::assertSame(SIGTERM, pcntl_wtermsig($status), 'the child ran without error');
        }
        self::assertCount(12, file($log));
        self::assertSame(['sent' => 12], (new SubmissionStore($this->connect()))->counts());
    }

    public function testAPostWhoseSenderVanishedIsTakenOverAfterAnHour(): void
    {
        $db = $this->connect();
        $store = new SubmissionStore($db);
        $mail = new OutgoingMail(['info@example.com'], null, 's', 'b', '', 'text/plain');
        $id = $store->store('1', SubmissionStatus::Stored, [], $mail, [], '', 1767225600)->id;
        self::assertNull($store->claimNext(1767225600 + 3600), 'its sender may still be at work');
        self::assertSame($id, $store->claimNext(1767225600 + 3601)?->id);
        self::assertSame($id, $store->claimNext(1767225600 + 7300)?->id, 'a claim also goes stale');
    }

    /**
     * A run with a backlog against a slow mail server: each mail takes two hours. A row
     * claimed late in the run carries the time of its own claim, so a second run started
     * at that moment (by cron) leaves it alone and takes only what no run holds.
     */
    public function testAClaimMadeLateInALongRunIsNotTakenForAbandoned(): void
    {
        $ids = [$this->failedPost(), $this->failedPost(), $this->failedPost()];
        $db = $this->connect();
        foreach ($ids as $n => $id) {
            $db->run('UPDATE submissions SET created = ? WHERE id = ?', [1000 + $n, $id]);
        }
        $now = 1767225600;
        $clock = static function () use (&$now): int {
            return $now;
        };
        $secondRun = new CapturingTransport();
        $secondOutput = '';
        $slow = new class ($now, $secondRun, $secondOutput, fn () => $this->cli($secondRun, null, null, $clock)) implements MailTransport {
            /** @var list<OutgoingMail> */
            public array $sent = [];

            public function __construct(private int &$now, private CapturingTransport $second, private string &$output, private \Closure $cron)
            {
            }

            public function send(OutgoingMail $mail): void
            {
                if (count($this->sent) === 1) {
                    // The second row is in flight: cron starts another run at this very moment.
                    [$cli, $out] = ($this->cron)();
                    $cli->run(['--resend']);
                    rewind($out);
                    $this->output = (string) stream_get_contents($out);
                }
                $this->now += 7200;
                $this->sent[] = $mail;
            }
        };
        [$cli, $out] = $this->cli($slow, $db, null, $clock);
        self::assertSame(0, $cli->run(['--resend']));
        // The second run takes only the third row, which no run held yet; the one in flight
        // was claimed two hours into the first run, at its own time.
        self::assertSame("resend: 1 sent, 0 failed\n", $secondOutput);
        self::assertSame("resend: 2 sent, 0 failed\n", self::text($out));
        self::assertCount(2, $slow->sent);
        self::assertCount(1, $secondRun->sent, 'each post mailed once');
        self::assertSame(['sent' => 3], (new SubmissionStore($db))->counts());
    }

    public function testARowWhoseClaimWasLostWhileItWasLoadedIsNotMailed(): void
    {
        $id = $this->failedPost();
        $db = $this->connect();
        $transport = new CapturingTransport();
        // While the run weighs the row, another run takes it over.
        $steal = static function () use ($db, $id): ?int {
            $db->run("UPDATE submissions SET claim = 'another run' WHERE id = ?", [$id]);
            return null;
        };
        [$cli, $out] = $this->cli($transport, $db, null, 1767225600, $steal);
        self::assertSame(0, $cli->run(['--resend']));
        self::assertSame("resend: 0 sent, 0 failed, 1 taken over by another run\n", self::text($out));
        self::assertSame([], $transport->sent);
        $row = (new SubmissionStore($db))->row($id);
        self::assertSame('stored', $row['status'], 'left to its holder');
    }

    public function testTwoRowsDueAtOnceAreClaimedLeastTriedFirstThenOldestFirst(): void
    {
        $db = $this->connect();
        $store = new SubmissionStore($db);
        $mail = new OutgoingMail(['info@example.com'], null, 's', 'b', '', 'text/plain');
        $rows = ['tried-often-old' => [5, 100], 'tried-once-new' => [1, 300], 'tried-once-old' => [1, 200], 'tried-twice' => [2, 50]];
        foreach ($rows as $name => [$attempts, $created]) {
            $claim = $store->store('1', SubmissionStatus::Stored, [], $mail, [], $name, $created);
            $store->markFailed($claim, $name);
            $db->run('UPDATE submissions SET attempts = ?, claimed_at = 0 WHERE id = ?', [$attempts, $claim->id]);
        }
        $order = [];
        $done = [];
        while (($claim = $store->claimNext(1767225600, $done)) !== null) {
            $done[] = $claim->id;
            $order[] = $store->row($claim->id)['note'];
        }
        self::assertSame(['tried-once-old', 'tried-once-new', 'tried-twice', 'tried-often-old'], $order);
    }

    /**
     * A post mailed by the web request whose mark could not be written (a full disk) stays
     * "stored"; the log, written before the mark, says it went out.
     *
     * @return iterable<string, array{string, int, string}>
     */
    public static function loggedDeliveries(): iterable
    {
        yield 'the log says sent' => ['sent', 0, "resend: 0 sent, 0 failed, 1 sent before (the log says so), not sent again\n"];
        yield 'an older log says resent' => ['resent', 0, "resend: 0 sent, 0 failed, 1 sent before (the log says so), not sent again\n"];
        yield 'the log says nothing: rather twice than never' => ['accepted', 1, "resend: 1 sent, 0 failed\n"];
    }

    /** @dataProvider loggedDeliveries */
    public function testAPostTheLogRecordsAsSentIsNotMailedAgain(string $event, int $mailed, string $said): void
    {
        $db = $this->connect();
        $store = new SubmissionStore($db);
        $mail = new OutgoingMail(['info@example.com'], null, 's', 'b', '', 'text/plain');
        $id = $store->store('1', SubmissionStatus::Stored, [], $mail, [], '', 1000)->id;
        $log = new Logger($this->dir, 1048576, 'receiver-test.log');
        file_put_contents($this->dir . '/receiver-test.log' . ($event === 'resent' ? '.2' : ''), "2026-01-01T00:00:00Z $event id=$id\n"
            . "2026-01-01T00:00:00Z sent id=" . str_repeat('0', 32) . "\n");
        $transport = new CapturingTransport();
        [$cli, $out] = $this->cli($transport, $db, null, 1000 + SubmissionStore::STALE_CLAIM + 1, null, $log);
        self::assertSame(0, $cli->run(['--resend']));
        self::assertSame($said, self::text($out));
        self::assertCount($mailed, $transport->sent);
        self::assertSame('sent', $store->row($id)['status']);
        // A failed row (its sender said so) is never looked up: it was not sent.
        self::assertFalse($log->records(['sent'], 'not-an-id'));
    }

    public function testADeliveredPostWhoseMarkCannotBeWrittenIsThankedForAndLeftToTheLog(): void
    {
        // The disk fills up while the mail goes out: every later write fails.
        $file = $this->dir . '/full.sqlite';
        $db = Database::fromPdo(new \PDO('sqlite:' . $file));
        $r = new TestReceiver([], $db);
        $full = new class ($db) implements MailTransport {
            public int $sent = 0;

            public function __construct(private Database $db)
            {
            }

            public function send(OutgoingMail $mail): void
            {
                $this->sent++;
                $this->db->pdo()->exec('PRAGMA query_only = ON');
            }
        };
        $app = new \Mailquill\Receiver\Application(
            sys_get_temp_dir(),
            $r->config,
            $r->log,
            static fn (): Database => $db,
            $full,
            static fn (): int => 1767225600
        );
        $response = $app->handle(new \Mailquill\Receiver\Request('POST', [], TestReceiver::post(), [], [], ['REMOTE_ADDR' => '192.0.2.10']));
        self::assertSame([303, 'https://www.example.com/thanks.html'], [$response->status, $response->header('Location')], 'thanked');
        self::assertSame(1, $full->sent);
        $lines = implode("\n", $r->log->lines);
        self::assertMatchesRegularExpression('~ sent id=([0-9a-f]{32})\n.* mark-failed id=\1 error="PDOException: .*readonly~', $lines);
        $db->pdo()->exec('PRAGMA query_only = OFF');
        self::assertSame(['stored' => 1], $r->statusCounts(), 'left for --resend, which reads the log');
    }

    public function testResendOnlyMailsRecipientsTheConfigurationStillAllows(): void
    {
        $this->failedPost('sales@example.com');
        $transport = new CapturingTransport();
        [$cli, , ] = $this->cli($transport, null, $this->config(['data_dir' => $this->dir, 'recipients' => ['info@example.com']]));
        self::assertSame(1, $cli->run(['--resend']));
        self::assertSame([], $transport->sent);
        self::assertSame(['abandoned' => 1], (new SubmissionStore($this->connect()))->counts());
    }

    public function testPurgeRemovesOldSentAndSpamAndUndeliveredPostsAfterTheirLongerPeriod(): void
    {
        $db = $this->connect();
        $store = new SubmissionStore($db);
        $mail = new OutgoingMail(['info@example.com'], null, 's', 'b', '', 'text/plain');
        $day = 86400;
        $t = 1767225600;
        $post = function (string $status, int $age) use ($store, $db, $mail, $t, $day): string {
            $claim = $store->store(
                '1',
                $status === 'spam' ? SubmissionStatus::Spam : SubmissionStatus::Stored,
                [],
                $mail,
                [new \Mailquill\Receiver\Attachment('f', 'a.txt', 'text/plain', 'x')],
                '',
                $t - $age * $day
            );
            match ($status) {
                'sent' => $store->markSent($claim),
                'failed' => $store->markFailed($claim, 'down'),
                'abandoned' => $store->markAbandoned($claim, 'too often'),
                default => null,
            };
            return $claim->id;
        };
        $gone = [$post('sent', 31), $post('spam', 31), $post('failed', 101), $post('abandoned', 101), $post('stored', 101)];
        $kept = [$post('sent', 29), $post('failed', 99), $post('abandoned', 31), $post('stored', 99)];
        // A stored row whose sender is still at work stays, however old the post.
        $busy = $store->store('1', SubmissionStatus::Stored, [], $mail, [], '', $t - 200 * $day)->id;
        $db->run('UPDATE submissions SET claimed_at = ? WHERE id = ?', [$t - 60, $busy]);
        $kept[] = $busy;

        [$cli, $out] = $this->cli(new CapturingTransport(), $db, $this->config(['data_dir' => $this->dir, 'keep_undelivered_days' => 100]), $t);
        self::assertSame(0, $cli->run(['--purge', '30']));
        self::assertSame("purge: 5 posts removed\n", self::text($out));
        foreach ($gone as $id) {
            self::assertFalse($store->row($id), "$id removed");
        }
        foreach ($kept as $id) {
            self::assertNotFalse($store->row($id), "$id kept");
        }
        self::assertSame(count($kept) - 1, (int) $db->run('SELECT COUNT(*) AS n FROM attachments')->fetch()['n']);
        // Undelivered posts never go sooner than the days given for the others.
        self::assertSame(0, $store->purge(120, $t, 100), 'nothing of 101 days when 120 are asked for');
    }

    /** @return iterable<string, array{list<string>, int, string}> */
    public static function arguments(): iterable
    {
        yield 'nothing' => [[], 2, 'usage'];
        yield 'unknown' => [['--send-all'], 2, 'usage'];
        yield 'purge without days' => [['--purge'], 2, 'usage'];
        yield 'purge zero' => [['--purge', '0'], 2, 'at least 1'];
        yield 'purge negative' => [['--purge', '-3'], 2, 'at least 1'];
        yield 'purge text' => [['--purge', '30; rm -rf /'], 2, 'whole number'];
        yield 'resend with extra' => [['--resend', 'now'], 2, 'usage'];
    }

    /**
     * @dataProvider arguments
     * @param list<string> $args
     */
    public function testBadArgumentsAreRefused(array $args, int $code, string $message): void
    {
        [$cli, , $err] = $this->cli(new CapturingTransport());
        self::assertSame($code, $cli->run($args));
        self::assertStringContainsString($message, self::text($err));
    }
}
