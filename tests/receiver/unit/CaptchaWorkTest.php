<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\CaptchaWork;
use Mailquill\Receiver\Database;
use Mailquill\Receiver\Request;
use Mailquill\Receiver\Scrambler;
use PHPUnit\Framework\TestCase;

/**
 * The captcha the browser solves on a page for every visitor: challenges against an
 * in-memory SQLite, then whole requests (the challenge action, posts with the work).
 */
final class CaptchaWorkTest extends TestCase
{
    private const T = 1767225600;
    // Few bits, so that the tests find their numbers at once.
    private const BITS = 6;

    private Database $db;

    protected function setUp(): void
    {
        $this->db = Database::fromPdo(new \PDO('sqlite::memory:'));
    }

    /** The first number whose hash with $challenge begins with exactly $bits zero bits ("challenge:number"). */
    private static function solve(string $challenge, int $bits, bool $exactly = false): string
    {
        for ($n = 0;; $n++) {
            $zeros = CaptchaWork::zeroBits(hash('sha256', "$challenge:$n", true));
            if ($exactly ? $zeros === $bits : $zeros >= $bits) {
                return "$challenge:$n";
            }
        }
    }

    public function testTheWorkIsAcceptedOnceOnly(): void
    {
        $work = new CaptchaWork($this->db, self::BITS);
        $challenge = $work->issue('42', self::T);
        self::assertMatchesRegularExpression('~^[0-9a-f]{32}$~D', $challenge);
        $answer = self::solve($challenge, self::BITS);
        self::assertSame('', $work->verify('42', $answer, self::T + 10));
        self::assertSame('no captcha challenge issued for this form or already used', $work->verify('42', $answer, self::T + 11), 'replayed');
    }

    public function testWorkShortOfTheBitsIsRefusedAndCountsAsATry(): void
    {
        $work = new CaptchaWork($this->db, self::BITS);
        $challenge = $work->issue('42', self::T);
        $short = self::solve($challenge, self::BITS - 1, true);
        for ($i = 1; $i <= 5; $i++) {
            self::assertSame('captcha work not done', $work->verify('42', $short, self::T), "try $i");
        }
        self::assertSame('too many tries', $work->verify('42', self::solve($challenge, self::BITS), self::T), 'sixth try, right work');
        self::assertSame('no captcha challenge issued for this form or already used', $work->verify('42', $short, self::T));

        $challenge = $work->issue('42', self::T);
        for ($i = 1; $i <= 4; $i++) {
            $work->verify('42', "$challenge:999999999999", self::T);
        }
        self::assertSame('', $work->verify('42', self::solve($challenge, self::BITS), self::T), 'fifth try, right work');
    }

    public function testAChallengeLivesFifteenMinutesForItsFormOnly(): void
    {
        $work = new CaptchaWork($this->db, self::BITS);
        $answer = self::solve($work->issue('42', self::T), self::BITS);
        self::assertSame('no captcha challenge issued for this form or already used', $work->verify('43', $answer, self::T), 'another form');
        self::assertSame('', $work->verify('42', $answer, self::T + 900), 'at 15 minutes, unused by the other form');

        $answer = self::solve($work->issue('42', self::T), self::BITS);
        self::assertSame('captcha challenge expired', $work->verify('42', $answer, self::T + 901), 'one second later');
        self::assertSame('no captcha challenge issued for this form or already used', $work->verify('42', $answer, self::T + 902), 'and then gone');

        // Every new challenge clears the expired ones.
        $work->issue('1', self::T);
        $work->issue('2', self::T + 1000);
        self::assertSame(1, (int) $this->db->run('SELECT COUNT(*) AS n FROM captcha_work')->fetch()['n']);
    }

    /** @return array<string, array{string}> */
    public static function malformedAnswers(): array
    {
        $hex = str_repeat('ab', 16);
        return [
            'empty' => [''],
            'no number' => [$hex],
            'empty number' => ["$hex:"],
            'upper-case challenge' => [strtoupper($hex) . ':1'],
            'short challenge' => [substr($hex, 1) . ':1'],
            'number too long' => ["$hex:1234567890123"],
            'negative number' => ["$hex:-1"],
            'line break after it' => ["$hex:1\n"],
            'two numbers' => ["$hex:1:2"],
        ];
    }

    /** @dataProvider malformedAnswers */
    public function testMalformedWorkIsRefusedWithoutUsingUpTheChallenge(string $answer): void
    {
        $work = new CaptchaWork($this->db, self::BITS);
        $challenge = $work->issue('42', self::T);
        self::assertSame('malformed captcha work', $work->verify('42', $answer, self::T));
        self::assertSame('', $work->verify('42', self::solve($challenge, self::BITS), self::T));
    }

    /** @return array<string, array{string, int}> */
    public static function zeroBitCases(): array
    {
        return [
            'none' => ["\x80\x00", 0],
            'seven' => ["\x01\xff", 7],
            'a whole byte' => ["\x00\xff", 8],
            'nine' => ["\x00\x40", 9],
            'all' => ["\x00\x00", 16],
            'nothing' => ['', 0],
        ];
    }

    /** @dataProvider zeroBitCases */
    public function testZeroBits(string $bytes, int $bits): void
    {
        self::assertSame($bits, CaptchaWork::zeroBits($bytes));
    }

    // ---------------------------------------------------------------- whole requests

    private static function challengeRequest(string $id): Request
    {
        return new Request('GET', ['action' => 'challenge', 'id' => $id], [], [], [], ['REMOTE_ADDR' => '192.0.2.10']);
    }

    public function testTheChallengeActionHandsOutAFreshChallengeToAnyPage(): void
    {
        $r = new TestReceiver();
        try {
            $first = $r->app->handle(self::challengeRequest('1234567'));
            self::assertSame(200, $first->status, $first->body);
            self::assertSame('application/json', $first->header('Content-Type'));
            self::assertStringStartsWith('no-store', (string) $first->header('Cache-Control'));
            self::assertSame('*', $first->header('Access-Control-Allow-Origin'));
            self::assertNull($first->header('Set-Cookie'), 'no cookie: the challenge itself is the key');
            $offer = json_decode($first->body, true, 2, JSON_THROW_ON_ERROR);
            self::assertSame(['challenge', 'bits'], array_keys($offer));
            self::assertMatchesRegularExpression('~^[0-9a-f]{32}$~D', $offer['challenge']);
            self::assertSame(CaptchaWork::BITS, $offer['bits']);
            $second = json_decode($r->app->handle(self::challengeRequest('1234567'))->body, true);
            self::assertNotSame($offer['challenge'], $second['challenge']);

            foreach (['', 'abc', '1;DROP', '../1', '1234567890123'] as $id) {
                self::assertSame(400, $r->app->handle(self::challengeRequest($id))->status, $id);
            }
        } finally {
            $r->cleanup();
        }
    }

    public function testAClientGetsAHundredChallengesAnHourAtLeastAndNoLimitWithoutOne(): void
    {
        foreach ([1 => 429, 0 => 200] as $perIp => $hundredAndFirst) {
            $r = new TestReceiver(['rate_limit' => ['per_ip_per_hour' => $perIp, 'total_per_hour' => 500]]);
            try {
                for ($i = 1; $i <= 100; $i++) {
                    self::assertSame(200, $r->app->handle(self::challengeRequest('1234567'))->status, "challenge $i");
                }
                $last = $r->app->handle(self::challengeRequest('1234567'));
                self::assertSame($hundredAndFirst, $last->status, "per_ip_per_hour $perIp");
                if ($hundredAndFirst === 429) {
                    self::assertSame('3600', $last->header('Retry-After'));
                }
            } finally {
                $r->cleanup();
            }
        }
    }

    public function testAPostWithTheWorkPassesTheCaptchaOnceAndMailsNoWork(): void
    {
        $r = new TestReceiver(['captcha_required' => true]);
        try {
            $offer = json_decode($r->app->handle(self::challengeRequest('1234567'))->body, true);
            $answer = self::solve($offer['challenge'], $offer['bits']);
            $post = TestReceiver::post(['mq_work' => $answer, 'settings' => Scrambler::scramble('true', 77)]);
            self::assertSame(303, $r->send($post)->status, 'no cookie and no code: the work is enough');
            self::assertCount(1, $r->transport->sent);
            self::assertStringNotContainsString($offer['challenge'], $r->transport->sent[0]->body);
            self::assertSame(403, $r->send($post)->status, 'replayed');

            $offer = json_decode($r->app->handle(self::challengeRequest('1234567'))->body, true);
            $short = self::solve($offer['challenge'], $offer['bits'] - 1, true);
            self::assertSame(403, $r->send(TestReceiver::post(['mq_work' => $short]))->status, 'too little work');
            $other = array_replace(TestReceiver::post(['mq_work' => self::solve($offer['challenge'], $offer['bits'])]), ['formid' => '999']);
            self::assertSame(403, $r->send($other)->status, 'another form');
            // A picture's code does not stand in for work that was sent and failed.
            [$visitor, $code] = $r->captcha();
            $cookie = ['mq_visitor' => $visitor];
            self::assertSame(403, $r->send(TestReceiver::post(['mq_work' => $short, 'captcha_code' => $code]), [], $cookie)->status);
            $codeOnly = TestReceiver::post(['mq_work' => ' ', 'captcha_code' => $code]);
            self::assertSame(303, $r->send($codeOnly, [], $cookie)->status, 'no work: the code counts');
            self::assertCount(2, $r->transport->sent);
            self::assertSame(400, $r->send(TestReceiver::post(['mq_work' => [$answer]]))->status, 'a list');
            self::assertStringContainsString('reason="captcha work not done"', implode("\n", $r->log->lines));
        } finally {
            $r->cleanup();
        }
    }
}
