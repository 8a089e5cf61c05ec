<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * One line of the link test: what was checked (a stable id for programs that read the
 * test, and a label for people), its answer, and what to do about it.
 */
final readonly class CheckRow
{
    /** @param bool|null $ok null: the test cannot tell */
    public function __construct(
        public string $id,
        public string $label,
        public ?bool $ok,
        public string $detail,
    ) {
    }
}
