<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** A file that goes with a mail: a cleaned name, a type chosen by its extension, its bytes. */
final class Attachment
{
    public function __construct(
        public readonly string $field,
        public readonly string $name,
        public readonly string $mimeType,
        public readonly string $content,
    ) {
    }

    public function size(): int
    {
        return strlen($this->content);
    }
}
