<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * A post the receiver refuses. The kind chooses the answer the visitor gets; the reason
 * is a short text for the log (never a posted value).
 */
final class Rejection extends \RuntimeException
{
    public function __construct(public readonly RejectionKind $kind, public readonly string $reason)
    {
        parent::__construct($kind->logName() . ': ' . $reason);
    }
}
