<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** The mail server did not take a mail. The message is for the log, never for visitors. */
final class MailError extends \RuntimeException
{
}
