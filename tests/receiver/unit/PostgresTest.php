<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Attachment;
use Mailquill\Receiver\CaptchaStore;
use Mailquill\Receiver\CopyRefusal;
use Mailquill\Receiver\Database;
use Mailquill\Receiver\OutgoingMail;
use Mailquill\Receiver\RateLimiter;
use Mailquill\Receiver\Scrambler;
use Mailquill\Receiver\SenderCopyLimiter;
use Mailquill\Receiver\SubmissionStatus;
use Mailquill\Receiver\SubmissionStore;
use PHPUnit\Framework\TestCase;

/**
 * The same SQL against PostgreSQL, when MAILQUILL_TEST_PGSQL_DSN names an empty database
 * (for example "pgsql:host=/tmp/pg-socket;dbname=mailquill;user=postgres").
 */
final class PostgresTest extends TestCase
{
    private Database $db;

    protected function setUp(): void
    {
        $dsn = getenv('MAILQUILL_TEST_PGSQL_DSN');
        if ($dsn === false || $dsn === '') {
            self::markTestSkipped('MAILQUILL_TEST_PGSQL_DSN is not set');
        }
        $pdo = new \PDO($dsn);
        $pdo->exec('DROP TABLE IF EXISTS attachments, submissions, captcha, rate_counters, copy_marks, schema_info');
        $this->db = Database::fromPdo($pdo);
        Database::fromPdo(new \PDO($dsn)); // a second connection finds the tables made
    }

    public function testTheStoresWorkOnPostgres(): void
    {
        self::assertSame('pgsql', $this->db->driver());
        $t = 1767225600;
        $visitor = str_repeat('a', 32);
        $captcha = new CaptchaStore($this->db);
        $code = $captcha->issue($visitor, '5', $t);
        self::assertSame('wrong code', $captcha->verify($visitor, '5', 'XXXXX', $t));
        self::assertSame('', $captcha->verify($visitor, '5', $code, $t));
        self::assertNotSame('', $captcha->verify($visitor, '5', $code, $t));

        $limiter = new RateLimiter($this->db);
        for ($i = 1; $i <= 3; $i++) {
            self::assertTrue($limiter->allowPost('k', 3, 10, $t));
        }
        self::assertFalse($limiter->allowPost('k', 3, 10, $t));

        $copies = new SenderCopyLimiter($this->db);
        self::assertNull($copies->claim('a@example.org', $t, 'k', 2));
        self::assertSame(CopyRefusal::AddressUsedToday, $copies->claim('a@example.org', $t, 'k', 2));
        self::assertNull($copies->claim('b@example.org', $t, 'k', 2));
        self::assertSame(CopyRefusal::ClientUsedUp, $copies->claim('c@example.org', $t, 'k', 2));

        $store = new SubmissionStore($this->db);
        $blob = implode('', array_map('chr', range(0, 255)));
        $claim = $store->store(
            '5',
            SubmissionStatus::Stored,
            Fields::of([['name', 'Jürgen']]),
            new OutgoingMail(['info@example.com'], null, 's', 'b', '', 'text/plain'),
            [new Attachment('f', 'a.bin', 'application/octet-stream', $blob)],
            '',
            $t
        );
        self::assertTrue($store->markFailed($claim, 'down'));
        $claim = $store->claimNext($t);
        self::assertNull($store->claimNext($t));
        self::assertSame($blob, $store->loadMail($claim->id)->attachments[0]->content);
        self::assertTrue($store->markSent($claim));
        self::assertSame(1, $store->purge(1, $t + 2 * 86400));
    }

    public function testAWholeRequestOnPostgres(): void
    {
        $r = new TestReceiver(['captcha_required' => true], $this->db);
        [$visitor, $code] = $r->captcha();
        $response = $r->send(
            TestReceiver::post(['captcha_code' => $code, 'admin1' => Scrambler::scramble('sales@example.com', 77)]),
            $r->upload('cv', 'cv.pdf', "%PDF\x00"),
            ['mq_visitor' => $visitor]
        );
        $r->cleanup();
        self::assertSame(303, $response->status);
        self::assertSame(['sent' => 1], $r->statusCounts());
        self::assertSame(['info@example.com', 'sales@example.com'], $r->transport->sent[0]->to);
    }
}
