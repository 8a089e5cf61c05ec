<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** Why a sender copy may not go today; the values are the log's words. */
enum CopyRefusal: string
{
    case AddressUsedToday = 'a copy went to this address today';
    case ClientUsedUp = 'this visitor had its copies for today';
}
