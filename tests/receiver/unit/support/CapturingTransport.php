<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\MailError;
use Mailquill\Receiver\MailTransport;
use Mailquill\Receiver\OutgoingMail;

/** Keeps every mail instead of sending it; can be told to fail like a server that is down. */
final class CapturingTransport implements MailTransport
{
    /** @var list<OutgoingMail> */
    public array $sent = [];
    public bool $down = false;

    public function send(OutgoingMail $mail): void
    {
        if ($this->down) {
            throw new MailError('SMTP connect() failed');
        }
        $this->sent[] = $mail;
    }

    /** @return list<string> every address mailed, in order */
    public function allRecipients(): array
    {
        $all = [];
        foreach ($this->sent as $mail) {
            array_push($all, ...$mail->to);
        }
        return $all;
    }
}
