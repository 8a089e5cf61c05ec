<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * The names of the files in a data folder. The database and the log carry 32 random hex
 * digits of their own, kept in the folder's id file, so that a server that hands the
 * folder out still hands out nothing anyone could name: its name alone (shown by a
 * listing of the folder above it, say) is not enough. The id file is PHP, which a web
 * server runs instead of showing it, and is read here as text, never run.
 *
 * A folder of an earlier version (its database mailquill.sqlite or its log
 * receiver.log already there, no id file) keeps those names, so its posts stay found.
 */
final class DataFiles
{
    public const ID_FILE = 'mailquill-id.php';
    public const LEGACY_DATABASE = 'mailquill.sqlite';
    public const LEGACY_LOG = 'receiver.log';

    private function __construct(private readonly string $dir, private readonly string $id)
    {
    }

    /**
     * The names in $dir: from its id file, or the earlier version's, or from an id file
     * made now. Without $create (the command line, which leaves the folder to the web
     * server's user) null when the folder has neither.
     *
     * @return ($create is true ? self : ?self)
     * @throws \RuntimeException when the id file is unreadable or cannot be made
     */
    public static function in(string $dir, bool $create = true): ?self
    {
        $file = $dir . '/' . self::ID_FILE;
        if (!is_file($file)) {
            if (is_file($dir . '/' . self::LEGACY_DATABASE) || is_file($dir . '/' . self::LEGACY_LOG)) {
                return new self($dir, '');
            }
            if (!$create) {
                return null;
            }
            self::writeId($dir);
        }
        $id = self::readId($file);
        if ($id === null) {
            // Never a new id in its place: the posts stored under the old one would be lost from sight.
            throw new \RuntimeException("the data folder's id file cannot be read: $file");
        }
        return new self($dir, $id);
    }

    /**
     * Writes an id file into $dir unless one is there. Written whole under a temporary
     * name and linked into place, so that of two requests at once one id wins and the
     * other request reads it.
     *
     * @throws \RuntimeException
     */
    public static function writeId(string $dir): void
    {
        $file = $dir . '/' . self::ID_FILE;
        $text = "<?php\n// Mailquill form mailer: the names of this data folder's files. Keep it with them.\n"
            . "return '" . bin2hex(random_bytes(16)) . "';\n";
        $tmp = $dir . '/.' . bin2hex(random_bytes(8)) . '.tmp';
        if (@file_put_contents($tmp, $text) !== strlen($text)) {
            @unlink($tmp);
            throw new \RuntimeException("the data folder's id file cannot be written in $dir");
        }
        if (!@link($tmp, $file) && !is_file($file)) {
            // A file system without hard links: a rename, which only a request at the very same moment could race.
            @rename($tmp, $file);
        }
        @unlink($tmp);
        if (!is_file($file)) {
            throw new \RuntimeException("the data folder's id file cannot be written in $dir");
        }
    }

    /** The SQLite database's path. */
    public function database(): string
    {
        return $this->dir . '/' . ($this->id === '' ? self::LEGACY_DATABASE : 'mailquill-' . $this->id . '.sqlite');
    }

    /** The log's file name in the folder (its older copies add .1 and .2). */
    public function logName(): string
    {
        return $this->id === '' ? self::LEGACY_LOG : 'receiver-' . $this->id . '.log';
    }

    private static function readId(string $file): ?string
    {
        $text = @file_get_contents($file, false, null, 0, 4096);
        return is_string($text) && preg_match("~^return '([0-9a-f]{32})';$~m", $text, $m) === 1 ? $m[1] : null;
    }
}
