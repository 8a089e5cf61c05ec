<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Config;
use Mailquill\Receiver\OriginCheck;
use Mailquill\Receiver\Request;
use PHPUnit\Framework\TestCase;

/** Posts only from the form's own site: what Origin, or else Referer, names. */
final class OriginCheckTest extends TestCase
{
    /**
     * Origin, Referer, and the refusal's reason ('' when the post may come in). The form
     * mailer lies at https://forms.example.com; the pages on www.example.com (any port),
     * shop.example.com:8443 and secure.example.com:443.
     *
     * @return iterable<string, array{string, string, string}>
     */
    public static function headers(): iterable
    {
        yield 'neither header: a script, an old browser' => ['', '', ''];
        yield 'the form mailer\'s own site' => ['https://forms.example.com', '', ''];
        yield 'its own host on another port' => ['https://forms.example.com:8443', '', ''];
        yield 'its own host over http' => ['http://forms.example.com', '', 'cross-site post: Origin names another site (http://forms.example.com)'];
        yield 'a page host over http' => ['http://www.example.com', '', ''];
        yield 'a page host on another port' => ['https://www.example.com:4443', '', ''];
        yield 'a page host in capitals' => ['HTTPS://WWW.EXAMPLE.COM', '', ''];
        yield 'a page host listed with its port' => ['https://shop.example.com:8443', '', ''];
        yield 'a page host listed with its scheme\'s default port' => ['https://secure.example.com', '', ''];
        yield 'that host over http, port 80' => ['http://secure.example.com', '', 'cross-site post: Origin names another site '
            . '(http://secure.example.com)'];
        yield 'that host on its default port' => ['https://shop.example.com', '', 'cross-site post: Origin names another site '
            . '(https://shop.example.com)'];
        yield 'another site' => ['https://evil.example.net', '', 'cross-site post: Origin names another site (https://evil.example.net)'];
        yield 'a page host\'s name inside another' => ['https://www.example.com.evil.net', '', 'cross-site post: Origin names another site '
            . '(https://www.example.com.evil.net)'];
        yield 'a page host as user information' => ['https://www.example.com@evil.net', '', 'cross-site post: Origin names no web site '
            . '(https://www.example.com@evil.net)'];
        yield 'a sandboxed frame' => ['null', 'https://www.example.com/kontakt.html', 'cross-site post: Origin names no web site (null)'];
        yield 'no Origin, the page in Referer' => ['', 'https://www.example.com/kontakt.html?x=1', ''];
        yield 'no Origin, another site in Referer' => ['', 'https://evil.example.net/kontakt.html', 'cross-site post: Referer names another site '
            . '(https://evil.example.net/kontakt.html)'];
        yield 'no Origin, a script address in Referer' => ['', 'javascript:alert(1)', 'cross-site post: Referer names no web site '
            . '(javascript:alert(1))'];
        yield 'Origin wins over Referer' => ['https://www.example.com', 'https://evil.example.net/', ''];
        yield 'and the other way round' => ['https://evil.example.net', 'https://www.example.com/', 'cross-site post: Origin names another site '
            . '(https://evil.example.net)'];
        yield 'a line break in it' => ["https://evil.example.net\r\nX: y", '', 'cross-site post: Origin names no web site '
            . '(https://evil.example.net X: y)'];
    }

    /** @dataProvider headers */
    public function testAPostComesInOnlyFromTheFormsOwnSite(string $origin, string $referer, string $reason): void
    {
        $config = Config::fromArray([
            'address' => 'https://forms.example.com/mq/formmail.php',
            'page_hosts' => ['www.example.com', 'shop.example.com:8443', 'secure.example.com:443'],
        ], '/x');
        $request = new Request('POST', [], [], [], [], array_filter(['HTTP_ORIGIN' => $origin, 'HTTP_REFERER' => $referer,
            'HTTP_HOST' => 'evil.example.net', 'HTTPS' => 'on']));
        self::assertSame($reason, OriginCheck::of($config, $request)->refusal($request));
    }

    /** @return iterable<string, array{array<string, mixed>, array<string, string>, string, bool}> */
    public static function ownSites(): iterable
    {
        // Without 'address', the site the browser posted to; without page hosts, the thank-you pages' hosts.
        yield 'the request\'s own host' => [[], ['HTTP_HOST' => 'www.other.example:8080'], 'http://www.other.example:8080', true];
        yield 'the request\'s host over https' => [[], ['HTTP_HOST' => 'www.other.example', 'HTTPS' => 'on'], 'http://www.other.example', false];
        yield 'a thank-you page\'s host' => [['redirect_hosts' => ['www.example.com']], [], 'https://www.example.com', true];
        yield 'page hosts listed, empty' => [['redirect_hosts' => ['www.example.com'], 'page_hosts' => []], [], 'https://www.example.com', false];
    }

    /**
     * @dataProvider ownSites
     * @param array<string, mixed> $raw
     * @param array<string, string> $server
     */
    public function testWithoutAnAddressOrPageHostsTheRequestAndTheThankYouPagesCount(array $raw, array $server, string $origin, bool $allowed): void
    {
        $request = new Request('POST', [], [], [], [], ['HTTP_ORIGIN' => $origin] + $server);
        self::assertSame($allowed, OriginCheck::of(Config::fromArray($raw, '/x'), $request)->refusal($request) === '');
    }

    public function testACrossSitePostIsRefusedBeforeAnythingIsStoredOrMailed(): void
    {
        $r = new TestReceiver(['address' => 'https://forms.example.com/formmail.php', 'language' => 'de']);
        $response = $r->send(TestReceiver::post(), [], [], ['HTTP_ORIGIN' => 'https://evil.example.net']);
        self::assertSame(403, $response->status);
        self::assertStringContainsString('von einer Seite einer anderen Website gesendet', $response->body);
        self::assertSame([], $r->transport->sent);
        self::assertSame([], $r->statusCounts(), 'nothing stored, not even as spam');
        self::assertStringEndsWith(
            'kind=cross_site reason="cross-site post: Origin names another site (https://evil.example.net)"',
            $r->log->lines[0]
        );
        // The form's error pages are not for this: it is no mistake of the visitor's.
        self::assertNull($response->header('Location'));
    }
}
