<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** A mail's text as written in one format, with the plain alternative an html mail carries. */
final readonly class MailBody
{
    /** @param string $altBody the plain text beside an html body; '' for the other formats */
    public function __construct(
        public string $body,
        public string $altBody,
        public string $contentType,
    ) {
    }
}
