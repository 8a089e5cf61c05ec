<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * A mail ready for the transport. From is not part of it: the transport always uses the
 * configuration's fixed sender.
 */
final class OutgoingMail
{
    /**
     * @param list<string> $to
     * @param list<Attachment> $attachments
     */
    public function __construct(
        public readonly array $to,
        public readonly ?string $replyTo,
        public readonly string $subject,
        public readonly string $body,
        public readonly string $altBody,
        public readonly string $contentType,
        public readonly array $attachments = [],
    ) {
    }

    /** @return array<string, mixed> the mail without its attachments, for the store */
    public function toArray(): array
    {
        return ['to' => $this->to, 'reply_to' => $this->replyTo, 'subject' => $this->subject,
            'body' => $this->body, 'alt_body' => $this->altBody, 'content_type' => $this->contentType];
    }

    /**
     * @param array<string, mixed> $data
     * @param list<Attachment> $attachments
     */
    public static function fromArray(array $data, array $attachments): self
    {
        $to = array_values(array_filter((array) ($data['to'] ?? []), 'is_string'));
        return new self(
            $to,
            is_string($data['reply_to'] ?? null) ? $data['reply_to'] : null,
            (string) ($data['subject'] ?? ''),
            (string) ($data['body'] ?? ''),
            (string) ($data['alt_body'] ?? ''),
            (string) ($data['content_type'] ?? 'text/plain'),
            $attachments
        );
    }
}
