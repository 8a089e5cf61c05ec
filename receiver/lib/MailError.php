<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/** The mail server did not take a mail. The message is for the log, never for visitors. */
final class MailError extends \RuntimeException
{
}
