<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Pages;
use Mailquill\Receiver\RejectionKind;
use Mailquill\Receiver\Texts;
use PHPUnit\Framework\TestCase;

/** What each kind of refusal answers: the visitor's pages depend on nothing else. */
final class RejectionKindTest extends TestCase
{
    /**
     * Kind, status code, log word, the form's error page input, the built-in text and
     * Retry-After.
     *
     * @return iterable<string, array{RejectionKind, int, string, ?string, string, ?int}>
     */
    public static function kinds(): iterable
    {
        yield 'recipient' => [RejectionKind::Recipient, 403, 'recipient', null, 'recipient', null];
        yield 'captcha' => [RejectionKind::Captcha, 403, 'captcha', 'captcha', 'captcha', null];
        yield 'file' => [RejectionKind::File, 400, 'file', 'fileerror', 'file', null];
        yield 'file too large' => [RejectionKind::FileTooLarge, 413, 'file', 'fileerror', 'file', null];
        yield 'rate limit' => [RejectionKind::RateLimit, 429, 'iplock', 'iplock', 'iplock', 3600];
        yield 'malformed' => [RejectionKind::Malformed, 400, 'malformed', null, 'malformed', null];
        yield 'text too long' => [RejectionKind::TextTooLong, 413, 'too_large', null, 'too_long', null];
        yield 'post too large' => [RejectionKind::PostTooLarge, 413, 'file', null, 'too_large', null];
        yield 'unavailable' => [RejectionKind::Unavailable, 503, 'configuration', null, 'unavailable', null];
        yield 'not set up' => [RejectionKind::NotSetUp, 503, 'configuration', null, 'not_set_up', null];
        yield 'cross-site' => [RejectionKind::CrossSite, 403, 'cross_site', null, 'cross_site', null];
    }

    /** @dataProvider kinds */
    public function testEachKindAnswersWithItsOwnStatusAndPage(
        RejectionKind $kind,
        int $status,
        string $logName,
        ?string $errorPage,
        string $message,
        ?int $retryAfter
    ): void {
        self::assertSame(
            [$status, $logName, $errorPage, $message, $retryAfter],
            [$kind->httpStatus(), $kind->logName(), $kind->errorPageInput(), $kind->message(), $kind->retryAfter()]
        );
        $texts = new Texts('en');
        $page = (new Pages($texts))->refusal($kind);
        self::assertSame($status, $page->status);
        self::assertStringContainsString(htmlspecialchars($texts->get($message), ENT_QUOTES), $page->body);
        self::assertSame($retryAfter === null ? null : (string) $retryAfter, $page->header('Retry-After'));
    }

    public function testTheTableNamesEveryKind(): void
    {
        $name = static fn (RejectionKind $kind): string => $kind->name;
        $listed = array_map(static fn (array $row): string => $name($row[0]), array_values(iterator_to_array(self::kinds())));
        self::assertEqualsCanonicalizing(array_map($name, RejectionKind::cases()), $listed);
    }
}
