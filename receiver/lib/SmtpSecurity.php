<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** How the SMTP connection is protected; the values are config.php's 'secure'. */
enum SmtpSecurity: string
{
    /** STARTTLS on the submission port. */
    case StartTls = 'tls';
    /** TLS from the first byte (port 465). */
    case Tls = 'ssl';
    /** Plain SMTP, as to a relay on the same machine. */
    case None = '';

    /** What the link test says about it. */
    public function description(): string
    {
        return match ($this) {
            self::StartTls => ' with STARTTLS',
            self::Tls => ' over TLS',
            self::None => ' without encryption',
        };
    }
}
