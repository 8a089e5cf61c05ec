<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\CaptchaStore;
use Mailquill\Receiver\CopyRefusal;
use Mailquill\Receiver\Database;
use Mailquill\Receiver\RateLimiter;
use Mailquill\Receiver\SenderCopyLimiter;
use Mailquill\Receiver\SubmissionStatus;
use PHPUnit\Framework\TestCase;

/** Captcha codes, rate counters and sender-copy marks against an in-memory SQLite. */
final class StoresTest extends TestCase
{
    private const T = 1767225600;
    private const VISITOR = '0123456789abcdef0123456789abcdef';

    private Database $db;

    protected function setUp(): void
    {
        $this->db = Database::fromPdo(new \PDO('sqlite::memory:'));
    }

    public function testACodeIsRightOnceOnly(): void
    {
        $store = new CaptchaStore($this->db);
        $code = $store->issue(self::VISITOR, '42', self::T);
        self::assertMatchesRegularExpression('~^[A-HJKMNP-Z2-9]{5}$~', $code);
        self::assertSame('', $store->verify(self::VISITOR, '42', $code, self::T + 10));
        self::assertSame('no code issued or already used', $store->verify(self::VISITOR, '42', $code, self::T + 11), 'replayed');
    }

    public function testTypedCodeIgnoresCaseAndBlanks(): void
    {
        $store = new CaptchaStore($this->db);
        $code = $store->issue(self::VISITOR, '42', self::T);
        self::assertSame('', $store->verify(self::VISITOR, '42', ' ' . strtolower(substr($code, 0, 2)) . ' ' . substr($code, 2), self::T));
    }

    public function testACodeLivesFifteenMinutes(): void
    {
        $store = new CaptchaStore($this->db);
        $code = $store->issue(self::VISITOR, '42', self::T);
        self::assertSame('', $store->verify(self::VISITOR, '42', $code, self::T + 900), 'at 15 minutes');
        $code = $store->issue(self::VISITOR, '42', self::T);
        self::assertSame('code expired', $store->verify(self::VISITOR, '42', $code, self::T + 901), 'one second later');
        self::assertSame('no code issued or already used', $store->verify(self::VISITOR, '42', $code, self::T + 902), 'and then gone');
    }

    public function testTheFifthTryMaySucceedTheSixthNever(): void
    {
        $store = new CaptchaStore($this->db);
        $code = $store->issue(self::VISITOR, '42', self::T);
        for ($i = 1; $i <= 4; $i++) {
            self::assertSame('wrong code', $store->verify(self::VISITOR, '42', 'WRONG', self::T));
        }
        self::assertSame('', $store->verify(self::VISITOR, '42', $code, self::T), 'fifth try, right code');

        $code = $store->issue(self::VISITOR, '42', self::T);
        for ($i = 1; $i <= 5; $i++) {
            self::assertSame('wrong code', $store->verify(self::VISITOR, '42', 'WRONG', self::T));
        }
        self::assertSame('too many tries', $store->verify(self::VISITOR, '42', $code, self::T), 'sixth try, right code');
        self::assertSame('no code issued or already used', $store->verify(self::VISITOR, '42', $code, self::T));
    }

    public function testACodeBelongsToItsVisitorAndForm(): void
    {
        $store = new CaptchaStore($this->db);
        $code = $store->issue(self::VISITOR, '42', self::T);
        self::assertSame('no code issued or already used', $store->verify(self::VISITOR, '43', $code, self::T), 'another form id');
        self::assertSame('no code issued or already used', $store->verify(str_repeat('f', 32), '42', $code, self::T), 'another visitor');
        self::assertSame('no visitor cookie', $store->verify('', '42', $code, self::T));
        self::assertSame('no form id', $store->verify(self::VISITOR, '', $code, self::T));
        self::assertSame('wrong code', $store->verify(self::VISITOR, '42', '', self::T), 'empty code');
        self::assertSame('', $store->verify(self::VISITOR, '42', $code, self::T), 'none of these used the code up');
    }

    public function testANewPictureReplacesTheCodeAndOldCodesAreCleared(): void
    {
        $store = new CaptchaStore($this->db);
        $first = $store->issue(self::VISITOR, '42', self::T);
        do {
            $second = $store->issue(self::VISITOR, '42', self::T);
        } while ($second === $first);
        self::assertSame('wrong code', $store->verify(self::VISITOR, '42', $first, self::T));
        $store->issue(str_repeat('a', 32), '7', self::T + 1000);
        self::assertSame(1, (int) $this->db->run('SELECT COUNT(*) AS n FROM captcha')->fetch()['n'], 'expired rows removed');
    }

    public function testTheTwentiethPostIsAllowedTheTwentyFirstNot(): void
    {
        $limiter = new RateLimiter($this->db);
        $client = RateLimiter::clientKey('192.0.2.1');
        for ($i = 1; $i <= 20; $i++) {
            self::assertTrue($limiter->allowPost($client, 20, 500, self::T), "post $i");
        }
        self::assertFalse($limiter->allowPost($client, 20, 500, self::T + 3599), 'post 21 in the same hour');
        self::assertTrue($limiter->allowPost(RateLimiter::clientKey('192.0.2.2'), 20, 500, self::T), 'another client');
        self::assertTrue($limiter->allowPost($client, 20, 500, self::T + 3600), 'the next hour');
    }

    public function testTheOverallLimitAndThatRefusedClientsDoNotUseItUp(): void
    {
        $limiter = new RateLimiter($this->db);
        $greedy = RateLimiter::clientKey('192.0.2.1');
        for ($i = 0; $i < 10; $i++) {
            $limiter->allowPost($greedy, 2, 5, self::T); // 2 counted overall, 8 refused per client
        }
        for ($i = 1; $i <= 3; $i++) {
            self::assertTrue($limiter->allowPost(RateLimiter::clientKey("198.51.100.$i"), 2, 5, self::T), "overall post " . ($i + 2));
        }
        self::assertFalse($limiter->allowPost(RateLimiter::clientKey('198.51.100.9'), 2, 5, self::T), 'overall post 6');
    }

    public function testZeroSwitchesALimitOff(): void
    {
        $limiter = new RateLimiter($this->db);
        for ($i = 0; $i < 30; $i++) {
            self::assertTrue($limiter->allowPost('k', 0, 0, self::T));
        }
    }

    public function testOldCountersAreRemoved(): void
    {
        $limiter = new RateLimiter($this->db);
        $limiter->allowPost('a', 20, 500, self::T);
        $limiter->allowPost('a', 20, 500, self::T + 3 * 3600);
        $slots = $this->db->run('SELECT DISTINCT slot FROM rate_counters')->fetchAll(\PDO::FETCH_COLUMN);
        self::assertSame([intdiv(self::T, 3600) + 3], array_map('intval', $slots));
    }

    public function testIpv6ClientsCountByTheirNetwork(): void
    {
        self::assertSame(RateLimiter::clientKey('2001:db8:1:2::1'), RateLimiter::clientKey('2001:db8:1:2:ffff::9'));
        self::assertNotSame(RateLimiter::clientKey('2001:db8:1:2::1'), RateLimiter::clientKey('2001:db8:1:3::1'));
        self::assertNotSame(RateLimiter::clientKey('192.0.2.1'), RateLimiter::clientKey('192.0.2.2'));
        self::assertStringNotContainsString('192', RateLimiter::clientKey('192.0.2.1'));
    }

    public function testOneSenderCopyPerAddressAndDay(): void
    {
        $limiter = new SenderCopyLimiter($this->db);
        self::assertNull($limiter->claim('erika@example.org', self::T));
        self::assertSame(CopyRefusal::AddressUsedToday, $limiter->claim('Erika@Example.org', self::T + 86399), 'same address, same day, other case');
        self::assertNull($limiter->claim('max@example.org', self::T), 'another address');
        self::assertNull($limiter->claim('erika@example.org', self::T + 86400), 'the next day');
        $stored = $this->db->run('SELECT address FROM copy_marks')->fetchAll(\PDO::FETCH_COLUMN);
        self::assertNotContains('erika@example.org', $stored, 'only fingerprints are kept');
    }

    public function testAVisitorGetsAFewCopiesADayWhateverAddressesItNames(): void
    {
        $limiter = new SenderCopyLimiter($this->db);
        for ($i = 1; $i <= 3; $i++) {
            self::assertNull($limiter->claim("victim$i@example.org", self::T, 'client-a', 3), "copy $i");
        }
        self::assertSame(CopyRefusal::ClientUsedUp, $limiter->claim('victim4@example.org', self::T + 86399, 'client-a', 3), 'the fourth');
        self::assertNull($limiter->claim('victim4@example.org', self::T, 'client-b', 3), 'another visitor, and the address was not used up');
        self::assertNull($limiter->claim('victim5@example.org', self::T + 86400, 'client-a', 3), 'the next day');
        // A copy refused for its address counts nothing against the visitor.
        $fresh = new SenderCopyLimiter(Database::fromPdo(new \PDO('sqlite::memory:')));
        self::assertNull($fresh->claim('a@example.org', self::T, 'client-c', 1));
        self::assertSame(CopyRefusal::AddressUsedToday, $fresh->claim('a@example.org', self::T, 'client-d', 1));
        self::assertNull($fresh->claim('b@example.org', self::T, 'client-d', 1));
        self::assertNull($fresh->claim('c@example.org', self::T, 'client-e', 0), 'no limit per visitor');
        self::assertNull($fresh->claim('d@example.org', self::T, 'client-e', 0));
    }

    public function testStatusesKeepTheValuesTheTableHasAlwaysHeld(): void
    {
        // Rows written by every earlier version carry these words; a new spelling would orphan them.
        $stored = array_map(static fn (SubmissionStatus $s): string => $s->value, SubmissionStatus::cases());
        self::assertEqualsCanonicalizing(['stored', 'sent', 'failed', 'spam', 'abandoned'], $stored);
        self::assertSame(SubmissionStatus::Failed, SubmissionStatus::from('failed'));
    }
}
