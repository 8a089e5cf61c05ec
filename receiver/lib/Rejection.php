<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * A post the receiver refuses. The kind chooses the page the visitor sees; the reason is
 * a short word for the log (never a posted value).
 */
final class Rejection extends \RuntimeException
{
    public const RECIPIENT = 'recipient';
    public const CAPTCHA = 'captcha';
    public const FILE = 'file';
    public const IPLOCK = 'iplock';
    public const MALFORMED = 'malformed';
    public const TOO_LARGE = 'too_large';

    public function __construct(public readonly string $kind, public readonly string $reason)
    {
        parent::__construct($kind . ': ' . $reason);
    }
}
