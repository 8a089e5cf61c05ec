<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\PostedForm;
use Mailquill\Receiver\Scrambler;
use Mailquill\Receiver\TextDecoder;
use PHPUnit\Framework\TestCase;

final class EncodingTest extends TestCase
{
    /** @return iterable<string, array{string, string, string}> */
    public static function values(): iterable
    {
        // page encoding, posted bytes, text in the mail
        yield 'utf-8 umlauts' => ['utf-8', "Gr\u{00FC}\u{00DF}e \u{20AC}", "Gr\u{00FC}\u{00DF}e \u{20AC}"];
        yield 'utf-8 keeps a literal reference' => ['utf-8', 'x &#65; y', 'x &#65; y'];
        yield 'utf-8 invalid bytes scrubbed' => ['utf-8', "a\xFFb", 'a?b'];
        yield 'utf-8 CR LF to LF' => ['utf-8', "one\r\ntwo\rthree", "one\ntwo\nthree"];
        yield 'utf-8 controls removed, tab kept' => ['utf-8', "a\x00b\x07c\td\x7F\u{0085}e", "abc\tde"];
        yield 'latin-1 bytes' => ['iso-8859-1', "Gr\xFC\xDFe", "Gr\u{00FC}\u{00DF}e"];
        yield 'windows-1252 euro and quotes' => ['iso-8859-1', "\x80 \x93x\x94 \x85", "\u{20AC} \u{201C}x\u{201D} \u{2026}"];
        yield 'unassigned windows-1252 byte' => ['iso-8859-1', "a\x81b", 'ab'];
        yield 'decimal reference' => ['iso-8859-1', '&#1055;&#1088;&#1080;', "\u{041F}\u{0440}\u{0438}"];
        yield 'hex reference' => ['windows-1252', '&#x1F600;', "\u{1F600}"];
        yield 'CR LF as references' => ['iso-8859-1', 'a&#13;&#10;b', "a\nb"];
        yield 'NUL reference' => ['iso-8859-1', 'a&#0;b', "a\u{FFFD}b"];
        yield 'surrogate reference' => ['iso-8859-1', '&#55357;', "\u{FFFD}"];
        yield 'beyond Unicode' => ['iso-8859-1', '&#1114112;', "\u{FFFD}"];
        yield 'named entity stays' => ['iso-8859-1', '&amp;&uuml;', '&amp;&uuml;'];
        yield 'unknown label read as single-byte' => ['ISO-8859-15', "\xE9", "\u{00E9}"];
        yield 'utf8 spelling' => ['UTF8', "\u{00E9}", "\u{00E9}"];
    }

    /** @dataProvider values */
    public function testPostedValuesBecomeCleanUtf8(string $encoding, string $posted, string $expected): void
    {
        self::assertSame($expected, TextDecoder::forEncoding($encoding)->text($posted));
    }

    /** @return iterable<string, array{string, string, string}> */
    public static function headerInjections(): iterable
    {
        $joined = 'Hi Bcc: victim@example.net';
        yield 'CR LF' => ['utf-8', "Hi\r\nBcc: victim@example.net", $joined];
        yield 'bare LF' => ['utf-8', "Hi\nBcc: victim@example.net", $joined];
        yield 'bare CR' => ['utf-8', "Hi\rBcc: victim@example.net", $joined];
        yield 'references on a single-byte page' => ['iso-8859-1', 'Hi&#13;&#10;Bcc: victim@example.net', $joined];
        yield 'hex references' => ['iso-8859-1', 'Hi&#x0d;&#x0A;Bcc: victim@example.net', $joined];
        yield 'line separator' => ['utf-8', "Hi\u{2028}Bcc: victim@example.net", $joined];
        yield 'NEL, vertical tab and form feed are dropped' => ['utf-8', "Hi\u{0085}\x0B\x0CBcc: victim@example.net", 'HiBcc: victim@example.net'];
    }

    /** @dataProvider headerInjections */
    public function testNoLineBreakReachesASingleLineValue(string $encoding, string $posted, string $expected): void
    {
        $line = TextDecoder::forEncoding($encoding)->line($posted);
        self::assertSame($expected, $line);
        self::assertDoesNotMatchRegularExpression('~[\r\n]~', $line);
    }

    public function testSubjectFromASingleBytePageIsDecodedAndOnOneLine(): void
    {
        $post = new PostedForm(['settings_encoding' => 'iso-8859-1', 'settings_subject' => "Anfrage f\xFCr &#8364;5&#13;&#10;Bcc: x@evil.net"]);
        self::assertSame("Anfrage f\u{00FC}r \u{20AC}5 Bcc: x@evil.net", $post->subject());
        $long = new PostedForm(['settings_subject' => str_repeat('ä', 300)]);
        self::assertSame(200, mb_strlen($long->subject()));
    }

    public function testFieldsKeepTheirOrderAndLeaveTheProtocolOut(): void
    {
        $post = new PostedForm([
            'formid' => '1', 'settings' => 'x', 'admin' => 'a', 'admin1' => '', 'admin2' => '', 'settings_crypt' => '0',
            'settings_anything_new' => 'x', 'ReturnToSender' => '-1', 'captcha_code' => 'ABCDE', 'mq_hp' => '', 'mq_elapsed' => '5000',
            'zeta' => 'z', 'alpha' => 'a', 'message2' => 'Text', 'anzeige_message2' => '496', 'anzeige_other' => '3',
            'box70' => 'ja', 'box72' => 'ja', 'multi' => ['x', ['y'], 'z'],
        ]);
        self::assertSame([['zeta', 'z'], ['alpha', 'a'], ['message2', 'Text'], ['anzeige_other', '3'],
            ['box70', 'ja'], ['box72', 'ja'], ['multi', 'x, y, z']], Fields::pairs($post->fields()));
    }

    public function testMailTextIsDescrambledWithItsLineBreaks(): void
    {
        $scrambled = Scrambler::scramble("Erste#br#Zweite\r\nDritte \u{00FC}", 77);
        self::assertSame("Erste\nZweite\nDritte \u{00FC}", (new PostedForm(['settings_mailtext' => $scrambled]))->mailText(77));
        // Older pages scrambled windows-1252 bytes.
        $latin = Scrambler::scramble("gr\xFC\xDF", 77);
        self::assertSame("gr\u{00FC}\u{00DF}", (new PostedForm(['settings_mailtext' => $latin]))->mailText(77));
        self::assertSame('', (new PostedForm(['settings_mailtext' => 'not base64!']))->mailText(77));
        self::assertSame('', (new PostedForm(['settings_mailtext' => ['x']]))->mailText(77));
    }

    /** @return iterable<string, array{array<string, mixed>, string, string}> */
    public static function robotCases(): iterable
    {
        $missing = 'the robot filter inputs mq_hp and mq_elapsed are missing';
        // the post, the reason for a form whose page may lack the inputs, and for one whose page sends them
        yield 'no filter inputs' => [[], '', $missing];
        yield 'no honeypot' => [['mq_elapsed' => '9000'], '', $missing];
        yield 'no load time' => [['mq_hp' => ''], '', $missing];
        yield 'empty load time (no script)' => [['mq_hp' => '', 'mq_elapsed' => ''], '', ''];
        yield 'exactly 3000 ms' => [['mq_hp' => '', 'mq_elapsed' => '3000'], '', ''];
        yield 'slow visitor' => [['mq_hp' => '', 'mq_elapsed' => '125000'], '', ''];
        $fast = 'sent too fast: 2999 ms after the page loaded, a person needs at least 3 s';
        yield '2999 ms' => [['mq_hp' => '', 'mq_elapsed' => '2999'], $fast, $fast];
        yield 'zero' => [['mq_hp' => '', 'mq_elapsed' => '0'], str_replace('2999', '0', $fast), str_replace('2999', '0', $fast)];
        yield 'negative' => [['mq_hp' => '', 'mq_elapsed' => '-5000'], str_replace('2999', '-5000', $fast), str_replace('2999', '-5000', $fast)];
        yield 'honeypot filled' => [['mq_hp' => 'http://spam.example', 'mq_elapsed' => '9000'], 'honeypot filled', 'honeypot filled'];
        yield 'honeypot a blank' => [['mq_hp' => ' '], 'honeypot filled', 'honeypot filled'];
        yield 'honeypot as list' => [['mq_hp' => ['x']], 'honeypot filled', 'honeypot filled'];
        yield 'load time not a number' => [['mq_hp' => '', 'mq_elapsed' => 'abc'], 'load time forged', 'load time forged'];
        yield 'load time as list' => [['mq_hp' => '', 'mq_elapsed' => ['9000']], 'load time forged', 'load time forged'];
    }

    /**
     * @dataProvider robotCases
     * @param array<string, mixed> $post
     */
    public function testRobotFilter(array $post, string $lenient, string $strict): void
    {
        self::assertSame($lenient, (new PostedForm($post))->robotReason(false), 'the page may lack the inputs');
        self::assertSame($strict, (new PostedForm($post))->robotReason(true), 'the page sends both inputs');
    }

    /** @return iterable<string, array{mixed, string}> */
    public static function formIds(): iterable
    {
        yield 'digits' => ['1234567', '1234567'];
        yield 'zero' => ['0', '0'];
        yield 'letters' => ['12a', ''];
        yield 'path' => ['../1', ''];
        yield 'too long' => ['1234567890123', ''];
        yield 'list' => [['1'], ''];
        yield 'trailing newline' => ["1\n", ''];
    }

    /** @dataProvider formIds */
    public function testFormIdIsAPlainNumberOrNothing(mixed $posted, string $expected): void
    {
        self::assertSame($expected, (new PostedForm(['formid' => $posted]))->formId());
    }
}
