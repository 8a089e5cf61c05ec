<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * The receiver's log in the data folder: one line per outcome. Callers pass outcome words,
 * ids, counts and address fingerprints, never a posted value or an address. A log that
 * grows past its size is moved aside (receiver.log.1, the one before that .2), so the
 * folder never holds more than three logs.
 */
class Logger
{
    public const FILE = 'receiver.log';
    public const KEEP = 2;

    /** @var list<string> lines of this request, for tests */
    public array $lines = [];

    /**
     * @param string|null $dir the data folder; null keeps the lines in memory only, '' sends
     *                         them to PHP's error log
     */
    public function __construct(private readonly ?string $dir, private readonly int $maxBytes = 1048576)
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
        if (!($this->dir !== '' && is_dir($this->dir) && $this->append($line . "\n"))) {
            error_log('mailquill receiver: ' . $line);
        }
    }

    private function append(string $text): bool
    {
        $path = $this->dir . '/' . self::FILE;
        for ($try = 0; $try < 3; $try++) {
            $handle = @fopen($path, 'ab');
            if ($handle === false) {
                return false;
            }
            try {
                if (!flock($handle, LOCK_EX)) {
                    return false;
                }
                // Another process may have moved the log aside while this one waited.
                $onDisk = @stat($path);
                if ($onDisk === false || $onDisk['ino'] !== fstat($handle)['ino']) {
                    continue;
                }
                if (fwrite($handle, $text) !== strlen($text)) {
                    return false;
                }
                fflush($handle);
                if (fstat($handle)['size'] > $this->maxBytes) {
                    $this->rotate($path);
                }
                return true;
            } finally {
                flock($handle, LOCK_UN);
                fclose($handle);
            }
        }
        return false;
    }

    /** Called with the log locked: every writer waits, then finds a new file. */
    private function rotate(string $path): void
    {
        @unlink($path . '.' . self::KEEP);
        for ($n = self::KEEP - 1; $n >= 1; $n--) {
            if (is_file("$path.$n")) {
                @rename("$path.$n", "$path." . ($n + 1));
            }
        }
        @rename($path, "$path.1");
    }

    /**
     * A mail server's error message may quote the addresses it refused; the log keeps
     * their fingerprints instead.
     */
    public static function withoutAddresses(string $text): string
    {
        return preg_replace_callback(
            '~[^\s<>()\[\]"\',;:]+@[^\s<>()\[\]"\',;:]+~',
            static fn (array $m): string => 'address#' . AddressParser::fingerprint($m[0]),
            $text
        ) ?? '';
    }
}
