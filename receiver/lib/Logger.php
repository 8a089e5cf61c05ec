<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * The receiver's log in the data folder: one line per outcome. Callers pass outcome words,
 * ids, counts and address fingerprints, never a posted value or an address.
 */
class Logger
{
    public const FILE = 'receiver.log';

    /** @var list<string> lines of this request, for tests */
    public array $lines = [];

    /** @param string|null $dir the data folder; null keeps the lines in memory only */
    public function __construct(private readonly ?string $dir)
    {
    }

    /** @param array<string, scalar|null> $details */
    public function log(string $event, array $details = []): void
    {
        $line = gmdate('Y-m-d\TH:i:s\Z') . ' ' . $event;
        foreach ($details as $name => $value) {
            $text = TextDecoder::cut(self::withoutAddresses(TextDecoder::singleLine((string) $value)), 300);
            $line .= ' ' . $name . '=' . (preg_match('~^[^\s"]*$~', $text) === 1 ? $text : '"' . str_replace('"', "'", $text) . '"');
        }
        $this->lines[] = $line;
        if ($this->dir === null) {
            return; // kept in memory only (tests)
        }
        $written = is_dir($this->dir)
            && @file_put_contents($this->dir . '/' . self::FILE, $line . "\n", FILE_APPEND | LOCK_EX) !== false;
        if (!$written) {
            error_log('mailquill receiver: ' . $line);
        }
    }

    /**
     * A mail server's error message may quote the addresses it refused; the log keeps
     * their fingerprints instead.
     */
    public static function withoutAddresses(string $text): string
    {
        return preg_replace_callback('~[^\s<>()\[\]"\',;:]+@[^\s<>()\[\]"\',;:]+~',
            static fn (array $m): string => 'address#' . AddressParser::fingerprint($m[0]), $text) ?? '';
    }
}
