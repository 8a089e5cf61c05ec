<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\AddressParser;
use Mailquill\Receiver\Rejection;
use Mailquill\Receiver\RejectionKind;
use Mailquill\Receiver\RecipientResolver;
use Mailquill\Receiver\Scrambler;
use PHPUnit\Framework\TestCase;

final class AddressRulesTest extends TestCase
{
    private const ALLOWED = ['info@example.com', 'Sales.Team@Example.com', 'technik@example.com'];

    /** @return iterable<string, array{string, ?string}> */
    public static function strictCases(): iterable
    {
        yield 'plain' => ['info@example.com', 'info@example.com'];
        yield 'domain lower-cased, local part kept' => ['Info@EXAMPLE.Com', 'Info@example.com'];
        yield 'plus and dots' => ['first.last+tag@mail.example.co.uk', 'first.last+tag@mail.example.co.uk'];
        yield 'single-label domain' => ['root@localhost', 'root@localhost'];
        yield 'percent relay' => ['evil%other.net@example.com', null];
        yield 'list with comma' => ['a@example.com,b@example.com', null];
        yield 'display name' => ['Info <info@example.com>', null];
        yield 'two at signs' => ['a@b@example.com', null];
        yield 'CR LF' => ["info@example.com\r\nBcc: x@evil.net", null];
        yield 'LF only' => ["info@example.com\n", null];
        yield 'blank' => ['info @example.com', null];
        yield 'leading dot' => ['.info@example.com', null];
        yield 'double dot' => ['in..fo@example.com', null];
        yield 'label starting with hyphen' => ['info@-example.com', null];
        yield 'empty label' => ['info@example..com', null];
        yield 'quoted local part' => ['"info"@example.com', null];
        yield 'non-ASCII' => ['info@exämple.com', null];
        yield 'local part of 65' => [str_repeat('a', 65) . '@example.com', null];
        yield 'local part of 64' => [str_repeat('a', 64) . '@example.com', str_repeat('a', 64) . '@example.com'];
        yield 'empty' => ['', null];
    }

    /** @dataProvider strictCases */
    public function testStrictParsing(string $text, ?string $expected): void
    {
        self::assertSame($expected, AddressParser::strict($text));
    }

    /** @return iterable<string, array{string, ?string}> */
    public static function visitorCases(): iterable
    {
        // Everything the page's own check /^[A-Z0-9._%-]+@[A-Z0-9.-]+\.[A-Z]{2,6}$/i accepts ...
        yield 'plain' => ['erika@example.org', 'erika@example.org'];
        yield 'percent (page allows it)' => ['a%b@example.org', 'a%b@example.org'];
        yield 'double dot is quoted' => ['a..b@example.org', '"a..b"@example.org'];
        yield 'leading dot is quoted' => ['.a@example.org', '".a"@example.org'];
        yield 'odd domain the page allows' => ['a@-x-.example.org', 'a@-x-.example.org'];
        yield 'upper-case domain' => ['A@EXAMPLE.ORG', 'A@example.org'];
        yield 'blanks around' => [' erika@example.org ', 'erika@example.org'];
        // ... and plain addresses beyond it.
        yield 'plus sign' => ['erika+form@example.org', 'erika+form@example.org'];
        yield 'long top-level domain' => ['a@example.photography', 'a@example.photography'];
        // Never anything that could break out of a header.
        yield 'CR LF' => ["a@example.org\r\nBcc: victim@example.net", null];
        yield 'LF' => ["a@example.org\nX: y", null];
        yield 'list' => ['a@example.org, b@example.org', null];
        yield 'angle brackets' => ['<a@example.org>', null];
        yield 'quote' => ['"a"@example.org', null];
        yield 'no dot in domain' => ['a@localhost', null];
        yield 'trailing dot' => ['a@example.org.', null];
        yield 'empty' => ['', null];
    }

    /** @dataProvider visitorCases */
    public function testVisitorAddress(string $text, ?string $expected): void
    {
        self::assertSame($expected, AddressParser::visitor($text));
    }

    /** @return iterable<string, array{array<string, mixed>, bool, list<string>}> */
    public static function allowedPosts(): iterable
    {
        $s = static fn (string $a): string => Scrambler::scramble($a, 77);
        yield 'scrambled' => [['admin' => $s('info@example.com')], true, ['info@example.com']];
        yield 'plain' => [['admin' => 'info@example.com', 'admin1' => '', 'admin2' => ''], false, ['info@example.com']];
        yield 'sent in the configured spelling' => [['admin' => 'sales.team@example.COM'], false, ['Sales.Team@Example.com']];
        yield 'all three' => [
            ['admin' => $s('info@example.com'), 'admin1' => $s('technik@example.com'), 'admin2' => $s('Sales.Team@Example.com')],
            true,
            ['info@example.com', 'technik@example.com', 'Sales.Team@Example.com'],
        ];
        yield 'duplicates once' => [['admin' => 'info@example.com', 'admin1' => 'INFO@example.com'], false, ['info@example.com']];
        yield 'a list entry\'s caption names nobody' => [['admin' => 'info@example.com', 'admin2' => 'Bitte wählen'], false, ['info@example.com']];
        yield 'plain address although scrambling is on' => [['admin' => 'info@example.com'], true, ['info@example.com']];
    }

    /**
     * @dataProvider allowedPosts
     * @param array<string, mixed> $posted
     * @param list<string> $expected
     */
    public function testAllowListEntriesAreResolved(array $posted, bool $scrambled, array $expected): void
    {
        self::assertSame($expected, (new RecipientResolver(self::ALLOWED, 77))->resolve($posted, $scrambled));
    }

    /** @return iterable<string, array{array<string, mixed>, bool, string}> */
    public static function forgedPosts(): iterable
    {
        $s = static fn (string $a): string => Scrambler::scramble($a, 77);
        yield 'other address, plain' => [['admin' => 'victim@example.net'], false, 'not allowed'];
        yield 'other address, scrambled' => [['admin' => $s('victim@example.net')], true, 'not allowed'];
        yield 'forged in admin2 beside a good admin' => [['admin' => 'info@example.com', 'admin2' => 'victim@example.net'], false, 'not allowed'];
        yield 'comma list' => [['admin' => 'info@example.com,victim@example.net'], false, 'list'];
        yield 'semicolon list, scrambled' => [['admin' => $s('info@example.com;victim@example.net')], true, 'list'];
        yield 'blank-separated list' => [['admin' => 'info@example.com victim@example.net'], false, 'list'];
        yield 'CR LF header' => [['admin' => "info@example.com\r\nBcc: victim@example.net"], false, 'control'];
        yield 'CR LF scrambled' => [['admin' => $s("info@example.com\r\nBcc: victim@example.net")], true, 'control'];
        yield 'bare LF' => [['admin' => "info@example.com\n"], false, 'control'];
        yield 'percent hack' => [['admin' => 'victim%example.net@example.com'], false, 'percent'];
        yield 'percent without at sign' => [['admin' => 'victim%example.net'], false, 'percent'];
        yield 'array input' => [['admin' => ['info@example.com', 'victim@example.net']], false, 'list-valued'];
        yield 'allowed address with a display name' => [['admin' => 'Info <info@example.com>'], false, 'list'];
        yield 'nobody at all' => [['admin' => '', 'admin1' => 'Bitte wählen'], false, 'no recipient'];
        yield 'missing inputs' => [[], false, 'no recipient'];
        yield 'scrambled with another key' => [['admin' => Scrambler::scramble('info@example.com', 78)], true, 'no recipient'];
    }

    /**
     * @dataProvider forgedPosts
     * @param array<string, mixed> $posted
     */
    public function testForgedRecipientsRefuseTheWholePost(array $posted, bool $scrambled, string $reason): void
    {
        try {
            (new RecipientResolver(self::ALLOWED, 77))->resolve($posted, $scrambled);
            self::fail('resolved a forged recipient');
        } catch (Rejection $e) {
            self::assertSame(RejectionKind::Recipient, $e->kind);
            self::assertStringContainsString($reason, $e->reason);
            self::assertStringNotContainsString('victim', $e->reason, 'the log reason names no address');
        }
    }

    public function testFingerprintIsStableAndCaseBlindButNotTheAddress(): void
    {
        self::assertSame(AddressParser::fingerprint('Erika@Example.org'), AddressParser::fingerprint('erika@example.org'));
        self::assertNotSame(AddressParser::fingerprint('erika@example.org'), AddressParser::fingerprint('erik@example.org'));
        self::assertStringNotContainsString('erika', AddressParser::fingerprint('erika@example.org'));
    }
}
