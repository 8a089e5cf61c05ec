<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** The extra mail text with its {#field#} placeholders filled in. */
final class MailText
{
    /**
     * One pass over the text: what a visitor typed is never scanned again, so an entry
     * holding "{#x#}" stays as typed. A placeholder of a field that was not posted
     * (an unticked box) becomes empty.
     *
     * @param list<Field> $fields
     */
    public static function fill(string $template, array $fields): string
    {
        $values = [];
        foreach ($fields as $field) {
            $values[$field->name] ??= $field->value;
        }
        return preg_replace_callback(
            '~\{#([^#{}\r\n]{1,200})#\}~',
            static fn (array $m): string => $values[$m[1]] ?? '',
            $template
        ) ?? $template;
    }
}
