<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * The data folder (database, log). config.php names no path, only a folder name made
 * for this form mailer: a web request looks for a folder of that name beside the served
 * root and among the form mailer's parent folders, and makes one beside the served root
 * when it can. Only where that place is not writable does the folder go into the form
 * mailer's own folder, behind an Apache deny and empty index pages, so that a listing
 * never shows its name. The command line, which knows no served root, finds the same
 * folder by the same search.
 */
final class DataDir
{
    private const HTACCESS = "# The form mailer's data: never served.\n"
        . "Require all denied\n"
        . "<IfModule !mod_authz_core.c>\n    Order allow,deny\n    Deny from all\n</IfModule>\n";

    /**
     * The places a folder called $name is looked for, in order: beside the served root
     * (when known), then the form mailer's parent folders from the nearest up, then the
     * form mailer's own folder.
     *
     * @return list<string>
     */
    public static function candidates(string $name, string $receiverDir, string $servedRoot = ''): array
    {
        $places = [];
        $beside = self::besideServedRoot($servedRoot);
        if ($beside !== null) {
            $places[] = $beside;
        }
        for ($dir = dirname($receiverDir);; $dir = dirname($dir)) {
            if (!in_array($dir, $places, true)) {
                $places[] = $dir;
            }
            if (dirname($dir) === $dir) {
                break;
            }
        }
        $places[] = $receiverDir;
        return array_map(static fn (string $dir): string => rtrim($dir, '/') . '/' . $name, $places);
    }

    /** The first existing folder among the candidates, or null. */
    public static function find(string $name, string $receiverDir, string $servedRoot = ''): ?string
    {
        foreach (self::candidates($name, $receiverDir, $servedRoot) as $candidate) {
            if (@is_dir($candidate)) {
                return $candidate;
            }
        }
        return null;
    }

    /**
     * The folder a web request uses: the configured one (made when missing), or the one
     * the search finds, or a new one beside the served root, or else in the form
     * mailer's folder.
     *
     * @throws \RuntimeException naming the places tried and why they failed (for the
     *                           private log only)
     */
    public static function forWeb(Config $config, string $receiverDir, string $servedRoot): string
    {
        $fixed = $config->dataDir();
        if ($fixed !== null) {
            self::ensure($fixed);
            return $fixed;
        }
        $found = self::find($config->dataName(), $receiverDir, $servedRoot);
        if ($found !== null) {
            self::writeGuards($found);
            return $found;
        }
        $failures = [];
        $beside = self::besideServedRoot($servedRoot);
        if ($beside !== null) {
            $made = self::make($beside . '/' . $config->dataName(), $failures);
            if ($made !== null) {
                return $made;
            }
        }
        $inside = self::make($receiverDir . '/' . $config->dataName(), $failures);
        if ($inside === null) {
            throw new \RuntimeException('the data folder cannot be created: ' . implode('; ', $failures));
        }
        self::writeGuards($inside);
        // No listing of the form mailer's folder may show the data folder's name.
        self::writeIndex($receiverDir);
        return $inside;
    }

    /** The folder the command line uses, or null when none exists yet. */
    public static function forCommandLine(Config $config, string $receiverDir): ?string
    {
        $fixed = $config->dataDir();
        if ($fixed !== null) {
            return @is_dir($fixed) ? $fixed : null;
        }
        return self::find($config->dataName(), $receiverDir);
    }

    /**
     * Makes a configured folder when it is missing.
     *
     * @throws \RuntimeException naming the folder and the reason
     */
    public static function ensure(string $dir): void
    {
        $failures = [];
        if (self::make($dir, $failures) === null) {
            throw new \RuntimeException('the data folder cannot be created: ' . implode('; ', $failures));
        }
        self::writeGuards($dir);
    }

    public static function writeGuards(string $dir): void
    {
        foreach (['.htaccess' => self::HTACCESS, 'index.html' => ''] as $name => $text) {
            self::writeOnce($dir . '/' . $name, $text);
        }
    }

    /**
     * The folder's address below the served root ("/mailquill-data"), or null when it
     * lies outside (or the root is unknown).
     */
    public static function urlPathInside(string $dir, string $servedRoot): ?string
    {
        $real = realpath($dir);
        $root = $servedRoot === '' ? false : realpath($servedRoot);
        if ($real === false || $root === false) {
            return null;
        }
        $root = rtrim($root, '/');
        if ($real !== $root && !str_starts_with($real, $root . '/')) {
            return null;
        }
        $relative = substr($real, strlen($root));
        return implode('/', array_map('rawurlencode', explode('/', $relative))) ?: '/';
    }

    /** The served root of a request: Apache's per-context root, else the document root. */
    public static function servedRoot(Request $request): string
    {
        $root = $request->server('CONTEXT_DOCUMENT_ROOT');
        return $root !== '' ? $root : $request->server('DOCUMENT_ROOT');
    }

    /** The folder that holds the served root, or null when there is none to speak of. */
    private static function besideServedRoot(string $servedRoot): ?string
    {
        if ($servedRoot === '' || !str_starts_with($servedRoot, '/')) {
            return null;
        }
        $root = rtrim($servedRoot, '/');
        // The file system's root serves everything: there is no place beside it.
        return $root === '' ? null : dirname($root);
    }

    /** @param list<string> $failures where and why a folder could not be made */
    private static function make(string $dir, array &$failures): ?string
    {
        if (is_dir($dir)) {
            if (is_writable($dir)) {
                return $dir;
            }
            $failures[] = "$dir is not writable";
            return null;
        }
        error_clear_last();
        if (!@mkdir($dir, 0700, true) && !is_dir($dir)) {
            $failures[] = "$dir: " . (error_get_last()['message'] ?? 'mkdir failed');
            return null;
        }
        return $dir;
    }

    private static function writeIndex(string $dir): void
    {
        foreach (['index.html', 'index.htm', 'index.php'] as $index) {
            if (file_exists($dir . '/' . $index)) {
                return; // the folder has its own start page
            }
        }
        self::writeOnce($dir . '/index.html', '');
    }

    private static function writeOnce(string $path, string $text): void
    {
        if (is_file($path)) {
            return;
        }
        // Written whole under a temporary name, so no reader sees half a file.
        $tmp = $path . '.' . bin2hex(random_bytes(4)) . '.tmp';
        if (@file_put_contents($tmp, $text) !== false) {
            @rename($tmp, $path);
        }
        @unlink($tmp);
    }
}
