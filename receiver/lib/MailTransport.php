<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** Hands a mail to a mail server. */
interface MailTransport
{
    /** @throws MailError when the mail was not accepted */
    public function send(OutgoingMail $mail): void;
}
