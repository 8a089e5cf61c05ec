<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\PostedForm;
use Mailquill\Receiver\RecipientResolver;
use Mailquill\Receiver\Scrambler;
use PHPUnit\Framework\TestCase;

final class ScramblerTest extends TestCase
{
    /** @return array<string, string> hidden inputs and dropdown options of the designer's golden page */
    private static function goldenPage(string $design): array
    {
        $html = file_get_contents(dirname(__DIR__, 2) . "/fixtures/golden/all_kinds.$design.html");
        self::assertIsString($html);
        preg_match_all('~<input type="hidden" name="([^"]+)" value="([^"]*)">~', $html, $hidden, PREG_SET_ORDER);
        $values = [];
        foreach ($hidden as [, $name, $value]) {
            $values[$name] = $value;
        }
        preg_match('~<select [^>]*name="admin2".*?</select>~s', $html, $select);
        preg_match_all('~<option value="([^"]+)"~', $select[0], $options);
        $values['admin2 options'] = $options[1];
        return $values;
    }

    /** @return iterable<string, array{string}> */
    public static function designs(): iterable
    {
        yield 'standard' => ['standard'];
        yield 'bootstrap' => ['bootstrap'];
    }

    /** @dataProvider designs */
    public function testDecodesTheValuesTheDesignerScrambledWithKey77(string $design): void
    {
        $page = self::goldenPage($design);
        self::assertSame('true', Scrambler::descramble($page['settings'], 77));
        self::assertSame('info@example.com', Scrambler::descramble($page['admin'], 77));
        self::assertSame('sales@example.com', Scrambler::descramble($page['admin1'], 77));
        self::assertSame(
            ['vertrieb@example.com', 'technik@example.com'],
            array_map(static fn (string $v): ?string => Scrambler::descramble($v, 77), $page['admin2 options'])
        );
        self::assertSame('https://www.example.com/captcha-fehler.html', base64_decode($page['settings_error_captcha'], true));

        $post = new PostedForm($page);
        self::assertSame("Neue Anfrage\n[name]", $post->mailText(77));
        self::assertTrue($post->pageWantsCaptcha(77));
        self::assertFalse($post->pageWantsCaptcha(78), 'another key reads another word');
    }

    /** @dataProvider designs */
    public function testTheGoldenPagesRecipientsAndDropdownAreAllowListEntries(string $design): void
    {
        $page = self::goldenPage($design);
        $resolver = new RecipientResolver(['info@example.com', 'sales@example.com', 'vertrieb@example.com', 'technik@example.com'], 77);
        foreach ($page['admin2 options'] as $i => $option) {
            $expected = ['info@example.com', 'sales@example.com', ['vertrieb@example.com', 'technik@example.com'][$i]];
            self::assertSame($expected, $resolver->resolve(['admin' => $page['admin'], 'admin1' => $page['admin1'], 'admin2' => $option], true));
        }
    }

    public function testRoundTripsEveryByteAndEveryKey(): void
    {
        $bytes = implode('', array_map('chr', range(0, 255)));
        foreach ([0, 1, 77, 128, 255] as $key) {
            self::assertSame($bytes, Scrambler::descramble(Scrambler::scramble($bytes, $key), $key));
        }
        // Key 0 changes nothing but the Base64.
        self::assertSame(base64_encode('abc'), Scrambler::scramble('abc', 0));
    }

    /** @return iterable<string, array{string}> */
    public static function notBase64(): iterable
    {
        yield 'empty' => [''];
        yield 'plain address' => ['info@example.com'];
        yield 'blank inside' => ['JCMr Ig0o'];
        yield 'line break' => ["JCMrIg0o\r\n"];
        yield 'url-safe alphabet' => ['JCMr-g0o'];
        yield 'too much padding' => ['JCMrIg==='];
        yield 'caption of a list entry' => ['Bitte wählen'];
    }

    /** @dataProvider notBase64 */
    public function testRefusesWhatIsNotStrictBase64(string $value): void
    {
        self::assertNull(Scrambler::descramble($value, 77));
    }
}
