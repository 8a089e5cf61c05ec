<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * A sender's hold on a stored post: the row, the token that proves the hold (only its
 * holder may settle the row), and the attempts counted so far, this one included.
 */
final readonly class Claim
{
    public function __construct(
        public string $id,
        public string $token,
        public int $attempts,
    ) {
    }
}
