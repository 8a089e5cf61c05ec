<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * What one post may carry as text, checked before anything is built from it: every
 * step after (decoding, the mail in up to two formats, the store, the mail library's
 * encoding) holds a few copies of the text, and together with the largest uploads
 * allowed they must fit PHP's memory limit with room to spare.
 */
final class TextLimits
{
    /**
     * Why the post is over the limits, or '' when it is not. Every posted value counts
     * against the field limit; names and values together against the post's.
     *
     * @param array<mixed> $post PHP's parsed post
     * @param array{max_field_bytes: int, max_text_bytes: int} $limits
     */
    public static function check(array $post, array $limits): string
    {
        $total = 0;
        $stack = [$post];
        while ($stack !== []) {
            foreach (array_pop($stack) as $name => $value) {
                $total += strlen((string) $name);
                if (is_array($value)) {
                    $stack[] = $value;
                    continue;
                }
                $bytes = is_string($value) ? strlen($value) : 0;
                if ($bytes > $limits['max_field_bytes']) {
                    return 'a field over ' . $limits['max_field_bytes'] . ' bytes';
                }
                $total += $bytes;
            }
            if ($total > $limits['max_text_bytes']) {
                return 'text over ' . $limits['max_text_bytes'] . ' bytes';
            }
        }
        return '';
    }
}
