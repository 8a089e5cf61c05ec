<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** The receiver's version, shown by the link test. */
final class Version
{
    public const NUMBER = '3.2.6';
}
