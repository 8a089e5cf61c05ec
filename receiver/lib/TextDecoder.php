<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * Turns posted bytes into clean UTF-8. A UTF-8 page posts UTF-8. A single-byte page is
 * read as windows-1252 (what browsers send for "iso-8859-1"), and the browser writes
 * every character the page's encoding lacks as a numeric character reference, so
 * those are decoded there, before anything decides about line breaks.
 */
final class TextDecoder
{
    // windows-1252 0x80..0x9F; the five unassigned bytes become C1 controls, removed later.
    private const CP1252_HIGH = [
        0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
        0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178,
    ];

    /** @var array<string, string>|null */
    private static ?array $cp1252 = null;

    private function __construct(private readonly bool $singleByte)
    {
    }

    /** The decoder for a page's settings_encoding: "utf-8" or any single-byte label. */
    public static function forEncoding(string $label): self
    {
        $label = strtolower(trim($label));
        return new self(!in_array($label, ['utf-8', 'utf8'], true));
    }

    public function isSingleByte(): bool
    {
        return $this->singleByte;
    }

    /** A posted value as UTF-8 text: line breaks as LF, no other control characters. */
    public function text(string $raw): string
    {
        if ($this->singleByte) {
            $text = self::decodeReferences(self::fromWindows1252($raw));
        } else {
            $text = mb_check_encoding($raw, 'UTF-8') ? $raw : mb_scrub($raw, 'UTF-8');
        }
        return self::cleanMultiLine($text);
    }

    /** A value for a header or a name: every control or line break becomes one blank. */
    public function line(string $raw): string
    {
        return self::singleLine($this->text($raw));
    }

    public static function fromWindows1252(string $bytes): string
    {
        if (self::$cp1252 === null) {
            self::$cp1252 = [];
            for ($b = 0x80; $b <= 0xFF; $b++) {
                $cp = $b < 0xA0 ? self::CP1252_HIGH[$b - 0x80] : $b;
                self::$cp1252[chr($b)] = mb_chr($cp, 'UTF-8');
            }
        }
        return strtr($bytes, self::$cp1252);
    }

    /** Decodes &#NNN; and &#xHHH; (never named entities: browsers do not send them). */
    public static function decodeReferences(string $text): string
    {
        return preg_replace_callback('~&#(?:([0-9]{1,8})|[xX]([0-9A-Fa-f]{1,7}));~', static function (array $m): string {
            $cp = ($m[1] ?? '') !== '' ? (int) $m[1] : (int) hexdec($m[2]);
            if ($cp <= 0 || $cp > 0x10FFFF || ($cp >= 0xD800 && $cp <= 0xDFFF)) {
                return "\u{FFFD}";
            }
            return mb_chr($cp, 'UTF-8');
        }, $text) ?? '';
    }

    /** Valid UTF-8 in, LF line breaks and no other C0/C1 control or DEL out (tabs stay). */
    public static function cleanMultiLine(string $text): string
    {
        $text = str_replace(["\r\n", "\r"], "\n", $text);
        return preg_replace('~[\x00-\x08\x0B\x0C\x0E-\x1F\x7F]|\xC2[\x80-\x9F]~', '', $text) ?? '';
    }

    /** One line: controls, line and paragraph separators become blanks, runs collapse. */
    public static function singleLine(string $text): string
    {
        if (!mb_check_encoding($text, 'UTF-8')) {
            $text = mb_scrub($text, 'UTF-8');
        }
        $text = preg_replace('~(?:[\x00-\x1F\x7F]|\xC2[\x80-\x9F]|\xE2\x80[\xA8\xA9])+~', ' ', $text) ?? '';
        return trim(preg_replace('~ {2,}~', ' ', $text) ?? '');
    }

    /** The first $max characters of a UTF-8 text. */
    public static function cut(string $text, int $max): string
    {
        return mb_strlen($text, 'UTF-8') > $max ? mb_substr($text, 0, $max, 'UTF-8') : $text;
    }
}
