<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** What a mail says, before it is written in one of the three formats. All text UTF-8. */
final class MailContent
{
    /**
     * @param list<Field> $fields in posted order
     * @param list<Attachment> $attachments the files, listed by name and size
     * @param list<Field> $senderDetails label and value; empty unless allowed
     */
    public function __construct(
        public readonly string $subject,
        public readonly string $mailText,
        public readonly array $fields,
        public readonly array $attachments,
        public readonly array $senderDetails,
        public readonly string $formId,
        public readonly int $received,
    ) {
    }
}
