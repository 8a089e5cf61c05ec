<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

use PHPMailer\PHPMailer\SMTP;

/**
 * PHPMailer's SMTP client, writing a message's lines in blocks of 64 KB instead of one
 * write per line. A mail with a 100 KB attachment is some 1,900 lines: one system call
 * and one TCP segment each cost both ends more than the rest of the delivery. The bytes
 * on the wire stay exactly what PHPMailer sends.
 *
 * Loaded only when SMTP is used (it needs PHPMailer's SMTP class).
 */
final class DataBufferingSmtp extends SMTP
{
    private const BLOCK = 65536;

    private string $pending = '';
    private bool $inData = false;

    /**
     * PHPMailer sends the DATA command and then every line of the message with the
     * command name "DATA", and the closing dot as "DATA END".
     *
     * @param string $data
     * @param string $command
     * @return int|bool
     */
    public function client_send($data, $command = '')
    {
        if ($command === 'DATA') {
            if (!$this->inData) {
                // The command itself: its 354 answer must come before any line is sent.
                $this->inData = true;
                return parent::client_send($data, $command);
            }
            $this->pending .= $data;
            if (strlen($this->pending) >= self::BLOCK && $this->flush() === false) {
                return false;
            }
            return strlen($data);
        }
        // Any other command ends the message: what is pending goes first.
        $this->inData = false;
        if ($this->flush() === false) {
            return false;
        }
        return parent::client_send($data, $command);
    }

    private function flush(): int|bool
    {
        if ($this->pending === '') {
            return 0;
        }
        $block = $this->pending;
        $this->pending = '';
        return parent::client_send($block, 'DATA');
    }
}
