<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\RedirectPolicy;
use PHPUnit\Framework\TestCase;

final class RedirectPolicyTest extends TestCase
{
    private static function policy(): RedirectPolicy
    {
        $hosts = array_map(
            [RedirectPolicy::class, 'normaliseHostEntry'],
            ['www.example.com', 'Shop.Example.com', 'localhost:8080', '[::1]', 'bücher.example', 'https://pages.example.org/any/path']
        );
        return new RedirectPolicy(array_values(array_filter($hosts)));
    }

    /** @return iterable<string, array{string, ?string}> */
    public static function cases(): iterable
    {
        yield 'https' => ['https://www.example.com/thanks.html', 'https://www.example.com/thanks.html'];
        yield 'http with query and fragment' => ['http://www.example.com/t?a=1&b=2#top', 'http://www.example.com/t?a=1&b=2#top'];
        yield 'no path' => ['https://www.example.com', 'https://www.example.com'];
        yield 'scheme and host in capitals' => ['HTTPS://WWW.EXAMPLE.COM/Thanks', 'https://www.example.com/Thanks'];
        yield 'entry in capitals' => ['https://shop.example.com/', 'https://shop.example.com/'];
        yield 'any port of an entry without one' => ['https://www.example.com:8443/x', 'https://www.example.com:8443/x'];
        yield 'the port of an entry with one' => ['http://localhost:8080/ok', 'http://localhost:8080/ok'];
        yield 'trailing dot of the host' => ['https://www.example.com./x', 'https://www.example.com/x'];
        yield 'IPv6 entry' => ['http://[::1]/ok', 'http://[::1]/ok'];
        yield 'international host, path percent-encoded' => ['https://bücher.example/danke-schön', 'https://bücher.example/danke-sch%C3%B6n'];
        yield 'entry written as an address' => ['https://pages.example.org/x', 'https://pages.example.org/x'];
        $long = 'https://www.example.com/';
        yield 'an address of 2048 bytes' => [str_pad($long, 2048, 'a'), str_pad($long, 2048, 'a')];
        // Refused: the visitor gets the built-in page instead.
        yield 'an address one byte longer' => [str_pad($long, 2049, 'a'), null];
        yield 'foreign host' => ['https://evil.example.net/', null];
        yield 'allowed host as a suffix' => ['https://www.example.com.evil.net/', null];
        yield 'allowed host as a prefix label' => ['https://evilwww.example.com/', null];
        yield 'subdomain of an entry' => ['https://a.www.example.com/', null];
        yield 'other port of an entry with one' => ['http://localhost:8081/', null];
        yield 'user information' => ['http://www.example.com@evil.net/', null];
        yield 'user and password' => ['http://user:pw@www.example.com/', null];
        yield 'backslash user information' => ['http://evil.net\\@www.example.com/', null];
        yield 'backslashes as slashes' => ['https:\\\\evil.net\\www.example.com', null];
        yield 'backslash in the path' => ['https://www.example.com/\\evil.net', null];
        yield 'protocol-relative' => ['//evil.net/', null];
        yield 'relative path' => ['/thanks.html', null];
        yield 'javascript' => ['javascript:alert(document.cookie)', null];
        yield 'javascript in capitals with blanks' => [' JavaScript:alert(1)', null];
        yield 'data' => ['data:text/html,<script>alert(1)</script>', null];
        yield 'ftp' => ['ftp://www.example.com/', null];
        yield 'three slashes' => ['https:///www.example.com/', null];
        yield 'CR LF header injection' => ["https://www.example.com/\r\nSet-Cookie: a=b", null];
        yield 'tab' => ["https://www.example.com/\tx", null];
        yield 'blank' => ['https://www.example.com/a b', null];
        yield 'percent-encoded host' => ['https://www%2eexample.com/', null];
        yield 'port zero' => ['https://www.example.com:0/', null];
        yield 'port too large' => ['https://www.example.com:65536/', null];
        yield 'non-breaking space' => ["https://www.example.com/\u{00A0}", null];
        yield 'invalid UTF-8' => ["https://www.example.com/\xFF", null];
        yield 'IPv6 not on the list' => ['http://[::2]/', null];
        yield 'empty' => ['', null];
    }

    /** @dataProvider cases */
    public function testOnlyHttpAddressesOnAllowedHostsPass(string $url, ?string $expected): void
    {
        self::assertSame($expected, self::policy()->check($url));
    }

    public function testAnEmptyListAllowsNothing(): void
    {
        self::assertNull((new RedirectPolicy([]))->check('https://www.example.com/'));
    }

    /** @return iterable<string, array{string, ?string}> */
    public static function entries(): iterable
    {
        yield 'host' => ['www.example.com', 'www.example.com'];
        yield 'capitals and blanks' => ['  WWW.Example.COM ', 'www.example.com'];
        yield 'with port' => ['localhost:8080', 'localhost:8080'];
        yield 'full address' => ['https://www.example.com:8443/x/y.html', 'www.example.com:8443'];
        yield 'IPv6 with port' => ['[::1]:8080', '[::1]:8080'];
        yield 'user information' => ['user@www.example.com', null];
        yield 'path' => ['www.example.com/x', null];
        yield 'empty' => ['', null];
    }

    /** @dataProvider entries */
    public function testAllowListEntriesAreNormalised(string $entry, ?string $expected): void
    {
        self::assertSame($expected, RedirectPolicy::normaliseHostEntry($entry));
    }
}
