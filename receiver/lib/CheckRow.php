<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/** One line of the link test: what was checked, its answer, and what to do about it. */
final readonly class CheckRow
{
    /** @param bool|null $ok null: the test cannot tell */
    public function __construct(
        public string $label,
        public ?bool $ok,
        public string $detail,
    ) {
    }
}
