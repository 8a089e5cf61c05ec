<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** The three formats a page may ask its mail in (settings_mailformat). */
enum MailFormat: string
{
    case Html = 'html';
    case Plain = 'plain';
    case Xml = 'xml';

    /** The format a page asks for; anything unknown is plain text. */
    public static function fromPosted(string $value): self
    {
        return self::tryFrom(strtolower(trim($value))) ?? self::Plain;
    }
}
