<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

use PHPMailer\PHPMailer\SMTP;

/**
 * PHPMailer's SMTP client, writing a message's lines in blocks of 64 KB instead of one
 * write per line. A mail with a 100 KB attachment is some 1,900 lines: one system call
 * and one TCP segment each cost both ends more than the rest of the delivery. It also
 * reads the message a line at a time where PHPMailer first copies it whole and splits
 * the copy into an array of lines, which for a mail of 9 MB holds some 25 MB more. The
 * bytes on the wire stay exactly what PHPMailer sends.
 *
 * Loaded only when SMTP is used (it needs PHPMailer's SMTP class).
 */
final class DataBufferingSmtp extends SMTP
{
    private const BLOCK = 65536;

    private string $pending = '';
    private bool $inData = false;

    /**
     * SMTP::data, line by line: the same line ends (CR LF, CR or LF), the same header
     * folding and splitting of lines over 998 characters, the same dot-stuffing.
     *
     * @param string $msg_data
     * @return bool
     */
    public function data($msg_data)
    {
        if (!$this->sendCommand('DATA', 'DATA', 354)) {
            return false;
        }
        $length = strlen($msg_data);
        $pos = 0;
        $inHeaders = null;
        while ($pos <= $length) {
            $span = strcspn($msg_data, "\r\n", $pos);
            $line = substr($msg_data, $pos, $span);
            $pos += $span;
            if ($pos >= $length) {
                $pos = $length + 1; // the last line
            } else {
                $pos += $msg_data[$pos] === "\r" && ($msg_data[$pos + 1] ?? '') === "\n" ? 2 : 1;
            }
            if ($inHeaders === null) {
                // A complete message starts with a header: a first field without a blank.
                $colon = strpos($line, ':');
                $field = $colon === false ? '' : substr($line, 0, $colon);
                $inHeaders = !empty($field) && !str_contains($field, ' ');
            }
            if ($inHeaders && $line === '') {
                $inHeaders = false;
            }
            $out = [];
            while (isset($line[self::MAX_LINE_LENGTH])) {
                $cut = strrpos(substr($line, 0, self::MAX_LINE_LENGTH), ' ');
                if (!$cut) {
                    $cut = self::MAX_LINE_LENGTH - 1;
                    $out[] = substr($line, 0, $cut);
                    $line = substr($line, $cut);
                } else {
                    $out[] = substr($line, 0, $cut);
                    $line = substr($line, $cut + 1);
                }
                if ($inHeaders) {
                    $line = "\t" . $line;
                }
            }
            $out[] = $line;
            foreach ($out as $piece) {
                if ($piece !== '' && $piece[0] === '.') {
                    $piece = '.' . $piece;
                }
                $this->client_send($piece . static::LE, 'DATA');
            }
        }
        $saved = $this->Timelimit;
        $this->Timelimit *= 2;
        $result = $this->sendCommand('DATA END', '.', 250);
        $this->recordLastTransactionID();
        $this->Timelimit = $saved;
        return $result;
    }

    /**
     * PHPMailer sends the DATA command and then every line of the message with the
     * command name "DATA", and the closing dot as "DATA END".
     *
     * @param string $data
     * @param string $command
     * @return int|bool
     */
    // phpcs:ignore PSR1.Methods.CamelCapsMethodName -- overrides PHPMailer's SMTP::client_send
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
