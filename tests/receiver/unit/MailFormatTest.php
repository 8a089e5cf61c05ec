<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Attachment;
use Mailquill\Receiver\MailBodyBuilder;
use Mailquill\Receiver\MailContent;
use Mailquill\Receiver\MailFormat;
use Mailquill\Receiver\MailText;
use Mailquill\Receiver\Texts;
use PHPUnit\Framework\TestCase;

final class MailFormatTest extends TestCase
{
    private const HOSTILE = "<script>alert('x')</script> & \"quotes\" ]]> </field>";

    private static function content(array $fields, string $mailText = "Intro <b>\nsecond", array $details = []): MailContent
    {
        $cv = new Attachment('cv', 'cv<1>.pdf', 'application/pdf', str_repeat('x', 2048));
        return new MailContent('Subject <&>', $mailText, Fields::of($fields), [$cv], Fields::of($details), '1234567', 1767225600);
    }

    /** @return iterable<string, array{string, string, list<array{0: string, 1: string}>, string}> */
    public static function placeholders(): iterable
    {
        $fields = [['name', 'Erika'], ['city', 'Köln'], ['trap', '{#name#}'], ['name', 'second name']];
        yield 'filled' => ['Hello {#name#} from {#city#}', 'Hello Erika from Köln', $fields, ''];
        yield 'an entry holding a placeholder stays as typed' => ['{#trap#}', '{#name#}', $fields, ''];
        yield 'the first field of a name' => ['{#name#}', 'Erika', $fields, ''];
        yield 'unknown field becomes empty' => ['[{#unticked#}]', '[]', $fields, ''];
        yield 'case matters' => ['{#Name#}', '', $fields, ''];
        yield 'not a placeholder' => ['{#}{##}{name}#name#', '{#}{##}{name}#name#', [['name', 'x']], ''];
        yield 'line breaks kept around' => ["a\n{#name#}\nb", "a\nErika\nb", $fields, ''];
        yield 'an entry with #br# is not a line break' => ['{#m#}', 'x#br#y', [['m', 'x#br#y']], ''];
    }

    /**
     * @dataProvider placeholders
     * @param list<array{0: string, 1: string}> $fields
     */
    public function testPlaceholdersAreFilledInOnePass(string $template, string $expected, array $fields): void
    {
        self::assertSame($expected, MailText::fill($template, Fields::of($fields)));
    }

    public function testHtmlEscapesEveryValueNameAndText(): void
    {
        $built = (new MailBodyBuilder(new Texts('en')))->build(
            MailFormat::Html,
            self::content([['na<me>', self::HOSTILE], ['multi', "one\ntwo"]], "Intro <b>\n{#x#}"),
        );
        $html = $built->body;
        self::assertSame('text/html', $built->contentType);
        self::assertStringNotContainsString('<script>', $html);
        self::assertStringNotContainsString('<b>', $html);
        self::assertStringContainsString('&lt;script&gt;alert(&apos;x&apos;)&lt;/script&gt; &amp; &quot;quotes&quot;', $html);
        self::assertStringContainsString('<th align="left" valign="top">na&lt;me&gt;</th>', $html);
        self::assertStringContainsString('one<br>' . "\n" . 'two', $html);
        self::assertStringContainsString('<title>Subject &lt;&amp;&gt;</title>', $html);
        self::assertStringContainsString('cv&lt;1&gt;.pdf (2 KB)', $html);
        // The same mail as plain text rides along for clients without HTML.
        self::assertStringContainsString('na<me>: ' . self::HOSTILE, $built->altBody);
        $doc = new \DOMDocument();
        self::assertTrue(@$doc->loadHTML($html));
        self::assertSame(2, $doc->getElementsByTagName('tr')->length);
    }

    public function testPlainListsFieldsAttachmentsAndDetails(): void
    {
        $built = (new MailBodyBuilder(new Texts('de')))->build(
            MailFormat::Plain,
            self::content([['name', 'Erika'], ['message', "line 1\nline 2"]], 'Intro', [['IP-Adresse', '192.0.2.1']])
        );
        self::assertSame('text/plain', $built->contentType);
        self::assertSame("Intro\n\nname: Erika\nmessage: line 1\n    line 2\n\nAngehängte Dateien:\n  cv<1>.pdf (2 KB)\n\n"
            . "Angaben zum Absender:\n  IP-Adresse: 192.0.2.1\n", $built->body);
        self::assertSame('', $built->altBody);
    }

    public function testPlainWithoutMailTextStartsWithTheFields(): void
    {
        $body = (new MailBodyBuilder(new Texts('en')))->plain(new MailContent('s', '', Fields::of([['a', '1']]), [], [], '1', 0));
        self::assertSame("a: 1\n", $body);
    }

    public function testXmlIsWellFormedAndGivesBackEveryValue(): void
    {
        $fields = [['name', self::HOSTILE], ['multi', "one\ntwo\ttab"], ['emoji', "\u{1F600} \u{00FC}"], ['ctl', "a\u{FFFE}b"]];
        $content = self::content($fields, 'Intro & more', [['IP address', '192.0.2.1']]);
        $built = (new MailBodyBuilder(new Texts('en')))->build(MailFormat::Xml, $content);
        self::assertSame('text/xml', $built->contentType);
        $doc = new \DOMDocument();
        self::assertTrue($doc->loadXML($built->body), 'well-formed');
        $xpath = new \DOMXPath($doc);
        self::assertSame('1234567', $xpath->evaluate('string(/submission/@form)'));
        self::assertSame('2026-01-01T00:00:00Z', $xpath->evaluate('string(/submission/@received)'));
        self::assertSame('Subject <&>', $xpath->evaluate('string(/submission/subject)'));
        self::assertSame('Intro & more', $xpath->evaluate('string(/submission/mailtext)'));
        self::assertSame(self::HOSTILE, $xpath->evaluate('string(/submission/fields/field[@name="name"])'));
        self::assertSame("one\ntwo\ttab", $xpath->evaluate('string(/submission/fields/field[@name="multi"])'));
        self::assertSame("\u{1F600} \u{00FC}", $xpath->evaluate('string(/submission/fields/field[@name="emoji"])'));
        self::assertSame('ab', $xpath->evaluate('string(/submission/fields/field[@name="ctl"])'));
        self::assertSame('cv<1>.pdf', $xpath->evaluate('string(/submission/attachments/attachment/@name)'));
        self::assertSame('2048', $xpath->evaluate('string(/submission/attachments/attachment/@size)'));
        self::assertSame('192.0.2.1', $xpath->evaluate('string(/submission/sender/detail[@name="IP address"])'));
    }

    public function testAFieldNameCannotBreakTheXml(): void
    {
        $built = (new MailBodyBuilder(new Texts('en')))->build(MailFormat::Xml, self::content([['a"><x y="', 'v']], ''));
        $doc = new \DOMDocument();
        self::assertTrue($doc->loadXML($built->body));
        self::assertSame('a"><x y="', (new \DOMXPath($doc))->evaluate('string(//field/@name)'));
        self::assertSame(0, $doc->getElementsByTagName('x')->length);
        self::assertSame(0, $doc->getElementsByTagName('mailtext')->length, 'no empty mail text element');
    }

    public function testAnUnknownFormatIsPlain(): void
    {
        $built = (new MailBodyBuilder(new Texts('en')))->build(MailFormat::fromPosted('rtf'), self::content([]));
        self::assertSame('text/plain', $built->contentType);
        self::assertSame(MailFormat::Html, MailFormat::fromPosted(' HTML '), 'as the page writes it, case and blanks aside');
    }
}
