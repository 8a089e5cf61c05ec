<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Cli;
use Mailquill\Receiver\Config;
use Mailquill\Receiver\Database;
use Mailquill\Receiver\Logger;
use Mailquill\Receiver\MailTransport;
use Mailquill\Receiver\OutgoingMail;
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
        return Database::open($this->config(['data_dir' => $this->dir]));
    }

    /** @return array{0: Cli, 1: resource, 2: resource} */
    private function cli(MailTransport $transport, ?Database $db = null, ?Config $config = null, int $now = 1767225600): array
    {
        $out = fopen('php://memory', 'w+');
        $err = fopen('php://memory', 'w+');
        $db ??= $this->connect();
        return [new Cli($config ?? $this->config(['data_dir' => $this->dir]), new Logger(null), static fn (): Database => $db, $transport, $out, $err,
            static fn (): int => $now), $out, $err];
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
        $claimedByFirst = $first->claimPending(1767225600);
        $claimedBySecond = $second->claimPending(1767225600);
        self::assertCount(3, $claimedByFirst);
        self::assertSame([], $claimedBySecond);
        self::assertEqualsCanonicalizing($ids, array_column($claimedByFirst, 0));
        // Only the claim's holder can settle the row.
        self::assertFalse($second->markSent($ids[0], 'not-the-claim'));
        self::assertTrue($first->markSent($ids[0], $claimedByFirst[0][1]));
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
        $transport = new class($log) implements MailTransport {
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
        [$id] = $store->store('1', 'stored', [], $mail, [], '', 1767225600);
        self::assertSame([], $store->claimPending(1767225600 + 3600), 'its sender may still be at work');
        self::assertCount(1, $store->claimPending(1767225600 + 3601));
        self::assertSame($id, $store->claimPending(1767225600 + 7300)[0][0] ?? null, 'a claim also goes stale');
    }

    public function testResendOnlyMailsRecipientsTheConfigurationStillAllows(): void
    {
        $this->failedPost('sales@example.com');
        $transport = new CapturingTransport();
        [$cli, , ] = $this->cli($transport, null, $this->config(['data_dir' => $this->dir, 'recipients' => ['info@example.com']]));
        self::assertSame(1, $cli->run(['--resend']));
        self::assertSame([], $transport->sent);
    }

    public function testPurgeRemovesOldSentAndSpamButKeepsUndelivered(): void
    {
        $db = $this->connect();
        $store = new SubmissionStore($db);
        $mail = new OutgoingMail(['info@example.com'], null, 's', 'b', '', 'text/plain');
        $day = 86400;
        $t = 1767225600;
        [$oldSent, $claim] = $store->store('1', 'stored', [], $mail, [new \Mailquill\Receiver\Attachment('f', 'a.txt', 'text/plain', 'x')], '', $t - 31 * $day);
        $store->markSent($oldSent, $claim);
        [$oldSpam] = $store->store('1', 'spam', [], null, [], '', $t - 31 * $day);
        [$oldFailed, $claim] = $store->store('1', 'stored', [], $mail, [], '', $t - 31 * $day);
        $store->markFailed($oldFailed, $claim, 'down');
        [$recentSent, $claim] = $store->store('1', 'stored', [], $mail, [], '', $t - 29 * $day);
        $store->markSent($recentSent, $claim);

        [$cli, $out] = $this->cli(new CapturingTransport(), $db, null, $t);
        self::assertSame(0, $cli->run(['--purge', '30']));
        self::assertSame("purge: 2 posts removed\n", self::text($out));
        self::assertFalse($store->row($oldSent));
        self::assertFalse($store->row($oldSpam));
        self::assertNotFalse($store->row($oldFailed));
        self::assertNotFalse($store->row($recentSent));
        self::assertSame(0, (int) $db->run('SELECT COUNT(*) AS n FROM attachments')->fetch()['n']);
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
