<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * E-mail address syntax. Two rules: a strict one for the addresses the receiver sends to
 * (recipients, From), and a lenient one for the visitor's own address that still accepts
 * everything the page's own check lets through.
 */
final class AddressParser
{
    // RFC 5322 atext without '%': a '%' in a recipient is the old relay trick.
    // '~' (the patterns' delimiter) and '-' escaped, so the class can be extended.
    private const ATEXT = "A-Za-z0-9!#$&'*+\\/=?^_`{|}\\~\\-";
    private const LABEL = '[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?';

    /** The address with its domain in lower case, or null when it is not one plain address. */
    public static function strict(string $text): ?string
    {
        if (strlen($text) > 254) {
            return null;
        }
        $atom = '[' . self::ATEXT . ']+';
        $pattern = '~^(' . $atom . '(?:\.' . $atom . ')*)@(' . self::LABEL . '(?:\.' . self::LABEL . ')*)$~D';
        if (preg_match($pattern, $text, $m) !== 1 || strlen($m[1]) > 64) {
            return null;
        }
        return $m[1] . '@' . strtolower($m[2]);
    }

    /**
     * The visitor's address ready for a header, or null. Accepts the page's rule
     * (letters, digits and "._%-" before the "@", a dotted domain with a 2 to 6 letter
     * ending) and any plain address; a local part that is no dot-atom ("a..b") is quoted.
     */
    public static function visitor(string $text): ?string
    {
        $text = trim($text, " \t");
        if ($text === '' || strlen($text) > 254) {
            return null;
        }
        $pattern = '~^([' . self::ATEXT . '%.]+)@([A-Za-z0-9.-]+\.[A-Za-z]{2,63}|'
            . self::LABEL . '(?:\.' . self::LABEL . ')+)$~D';
        if (preg_match($pattern, $text, $m) !== 1) {
            return null;
        }
        [$local, $domain] = [$m[1], strtolower($m[2])];
        $dotAtom = '~^[' . self::ATEXT . '%]+(?:\.[' . self::ATEXT . '%]+)*$~D';
        if (preg_match($dotAtom, $local) !== 1) {
            $local = '"' . $local . '"';
        }
        return $local . '@' . $domain;
    }

    /** Short, stable stand-in for an address in logs and day marks. */
    public static function fingerprint(string $address): string
    {
        return substr(hash('sha256', 'mailquill-address:' . strtolower($address)), 0, 16);
    }
}
