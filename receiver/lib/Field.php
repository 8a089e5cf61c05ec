<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** One named text of a post or a mail (a posted field, a sender detail), UTF-8. */
final readonly class Field
{
    public function __construct(
        public string $name,
        public string $value,
    ) {
    }

    /**
     * A field as the submissions table keeps it: the pair [name, value], the shape every
     * version has written.
     *
     * @return array{0: string, 1: string}
     */
    public function toStored(): array
    {
        return [$this->name, $this->value];
    }

    /** A field read back from the submissions table; null for anything not a stored pair. */
    public static function fromStored(mixed $stored): ?self
    {
        if (!is_array($stored) || !is_string($stored[0] ?? null) || !is_string($stored[1] ?? null)) {
            return null;
        }
        return new self($stored[0], $stored[1]);
    }
}
