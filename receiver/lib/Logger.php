<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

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
     * @param string $fileName the log's name in the folder (DataFiles::logName())
     */
    public function __construct(
        private readonly ?string $dir,
        private readonly int $maxBytes = 1048576,
        private readonly string $fileName = self::FILE,
    ) {
    }

    /**
     * True when the log (or one of its older copies) has a line of one of $events for
     * the post $id: what --resend asks before mailing a post whose sender vanished.
     *
     * @param list<string> $events
     */
    public function records(array $events, string $id): bool
    {
        if ($this->dir === null || $this->dir === '' || preg_match('~^[0-9a-f]{32}$~D', $id) !== 1) {
            return false;
        }
        $pattern = '~^\S+ (?:' . implode('|', array_map(static fn (string $e): string => preg_quote($e, '~'), $events))
            . ') id=' . $id . '(?: |$)~m';
        $path = $this->dir . '/' . $this->fileName;
        foreach ([$path, ...array_map(static fn (int $n): string => "$path.$n", range(1, self::KEEP))] as $file) {
            $text = @file_get_contents($file);
            if (is_string($text) && preg_match($pattern, $text) === 1) {
                return true;
            }
        }
        return false;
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
        $path = $this->dir . '/' . $this->fileName;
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
