<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * A sender's hold on a stored post: the row, the token that proves the hold (only its
 * holder may settle the row), the attempts counted so far, this one included, and
 * whether the hold was taken over from a sender that vanished (the row was still
 * "stored"), whose mail may have gone out without its mark.
 */
final readonly class Claim
{
    public function __construct(
        public string $id,
        public string $token,
        public int $attempts,
        public bool $takenOver = false,
    ) {
    }
}
