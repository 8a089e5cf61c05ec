<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * The page's scrambling: every byte combined with one key byte by exclusive or, then
 * Base64. It only keeps addresses from harvesting robots; nothing here is a secret.
 */
final class Scrambler
{
    /** The plain bytes of a scrambled value, or null when it is not strict Base64. */
    public static function descramble(string $value, int $key): ?string
    {
        $bytes = self::decodeBase64($value);
        if ($bytes === null) {
            return null;
        }
        return $bytes ^ str_repeat(chr($key & 0xFF), strlen($bytes));
    }

    public static function scramble(string $plain, int $key): string
    {
        return base64_encode($plain ^ str_repeat(chr($key & 0xFF), strlen($plain)));
    }

    /** Strict Base64 (the alphabet, optional padding, nothing else), or null. */
    public static function decodeBase64(string $value): ?string
    {
        if ($value === '' || preg_match('~^[A-Za-z0-9+/]+={0,2}$~D', $value) !== 1) {
            return null;
        }
        $bytes = base64_decode($value, true);
        return $bytes === false ? null : $bytes;
    }
}
