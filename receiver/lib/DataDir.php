<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * The data folder (database, log). config.php names no path, only a folder name made
 * for this form mailer, hard to guess: a web request looks for a folder of that name
 * and, when there is none, makes one where no served folder of the host contains it,
 * as far as it can tell: beside the topmost of this site's served folder and the
 * folders above it that look served (an add-on site's folder often lies inside the main
 * site's, public_html/addon). Any place below that one lies inside a served folder, so
 * where that place is not writable the folder goes into the form mailer's own folder
 * mailquill-private/, which it ships with its guards and whose name no listing shows.
 *
 * Every folder it makes has its guards (an Apache deny, an empty index page) and the id
 * of its files' names before it appears under its name: it is made under a temporary
 * name and renamed into place. It never writes into a folder it did not make, except a
 * data folder that is its own (see isOurs()).
 *
 * Paths are compared as real paths, so that a served folder reached through a symbolic
 * link leads the web request to where the command line, which walks up from the form
 * mailer's real folder, finds it too.
 */
final class DataDir
{
    /** The folder the form mailer ships for a data folder it must keep inside itself. */
    public const PRIVATE_FOLDER = 'mailquill-private';
    /** Folder names under which hosting panels serve sites. */
    public const SERVED_NAMES = ['public_html', 'private_html', 'htdocs', 'httpdocs', 'httpsdocs', 'www', 'html', 'web',
        'wwwroot', 'webroot', 'public'];
    /** Start pages: a folder holding one looks served. */
    public const START_PAGES = ['index.html', 'index.htm', 'index.php', 'index.xhtml', 'index.shtml', 'index.cgi', 'index.pl',
        'default.htm', 'default.html', 'default.asp', 'default.aspx'];

    private const HTACCESS = "# The form mailer's data: never served.\n"
        . "Require all denied\n"
        . "<IfModule !mod_authz_core.c>\n    Order allow,deny\n    Deny from all\n</IfModule>\n";

    /**
     * This site's served folder and every folder above it that looks served (a name such
     * as public_html, or a start page in it), as real paths, the topmost first. Empty
     * when the served folder is unknown.
     *
     * @return list<string>
     */
    public static function servedFolders(string $servedRoot): array
    {
        $root = self::real($servedRoot);
        if ($root === null) {
            return [];
        }
        $folders = [$root];
        for ($dir = dirname($root); $dir !== dirname($dir); $dir = dirname($dir)) {
            if (self::looksServed($dir)) {
                array_unshift($folders, $dir);
            }
        }
        return $folders;
    }

    /** True when a folder's name or a start page in it says that a web server serves it. */
    public static function looksServed(string $dir): bool
    {
        if (in_array(strtolower(basename($dir)), self::SERVED_NAMES, true)) {
            return true;
        }
        foreach (self::START_PAGES as $page) {
            if (@is_file($dir . '/' . $page)) {
                return true;
            }
        }
        return false;
    }

    /**
     * The folder outside every served folder a new data folder goes into: beside the
     * topmost of servedFolders(). None when the served folder is unknown or is the file
     * system's root, which serves everything.
     *
     * @return list<string>
     */
    public static function places(string $servedRoot): array
    {
        $topmost = self::servedFolders($servedRoot)[0] ?? null;
        return $topmost === null || dirname($topmost) === $topmost ? [] : [dirname($topmost)];
    }

    /**
     * The places a folder called $name is looked for, in order: where a web request
     * makes one (when the served folder is known), beside the served folder as given
     * (where an earlier version made it through a symbolic link), the form mailer's
     * parent folders from the nearest up, and last the form mailer's own folder
     * (mailquill-private/, then the folder itself, where an earlier version put it).
     *
     * @return list<string>
     */
    public static function candidates(string $name, string $receiverDir, string $servedRoot = ''): array
    {
        $places = self::places($servedRoot);
        if (str_starts_with($servedRoot, '/') && rtrim($servedRoot, '/') !== '') {
            $places[] = dirname(rtrim($servedRoot, '/'));
        }
        for ($dir = dirname($receiverDir);; $dir = dirname($dir)) {
            $places[] = $dir;
            if (dirname($dir) === $dir) {
                break;
            }
        }
        $places[] = $receiverDir . '/' . self::PRIVATE_FOLDER;
        $places[] = $receiverDir;
        $unique = [];
        foreach ($places as $place) {
            $candidate = rtrim($place, '/') . '/' . $name;
            if (!in_array($candidate, $unique, true)) {
                $unique[] = $candidate;
            }
        }
        return $unique;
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
     * the search finds, or a new one in the first writable place; null when config.php
     * names no data folder.
     *
     * @throws \RuntimeException naming the places tried and why they failed (for the
     *                           private log only)
     */
    public static function forWeb(Config $config, string $receiverDir, string $servedRoot): ?string
    {
        $fixed = $config->dataDir();
        if ($fixed !== null) {
            self::ensure($fixed);
            return $fixed;
        }
        $name = $config->dataName();
        if ($name === null) {
            return null;
        }
        $found = self::find($name, $receiverDir, $servedRoot);
        if ($found !== null) {
            if (self::isOurs($found)) {
                self::writeGuards($found);
            }
            return $found;
        }
        $failures = [];
        foreach ([...self::places($servedRoot), $receiverDir . '/' . self::PRIVATE_FOLDER] as $place) {
            $made = self::make($place, $name, $failures);
            if ($made !== null) {
                return $made;
            }
        }
        throw new \RuntimeException('the data folder cannot be created: ' . implode('; ', $failures));
    }

    /** The folder the command line uses, or null when none exists yet (or none is named). */
    public static function forCommandLine(Config $config, string $receiverDir): ?string
    {
        $fixed = $config->dataDir();
        if ($fixed !== null) {
            return @is_dir($fixed) ? $fixed : null;
        }
        $name = $config->dataName();
        return $name === null ? null : self::find($name, $receiverDir);
    }

    /**
     * Makes a configured folder when it is missing (its parents too), or guards one of
     * ours that is there.
     *
     * @throws \RuntimeException naming the folder and the reason
     */
    public static function ensure(string $dir): void
    {
        if (is_dir($dir)) {
            if (self::isOurs($dir)) {
                self::writeGuards($dir);
            }
            return;
        }
        $parent = dirname($dir);
        $failures = [];
        if (!is_dir($parent) && !@mkdir($parent, 0700, true) && !is_dir($parent)) {
            throw new \RuntimeException("the data folder cannot be created: $parent: " . (error_get_last()['message'] ?? 'mkdir failed'));
        }
        if (self::make($parent, basename($dir), $failures) === null) {
            throw new \RuntimeException('the data folder cannot be created: ' . implode('; ', $failures));
        }
    }

    /** Writes the guards that are missing: the Apache deny and the empty start page. */
    public static function writeGuards(string $dir): void
    {
        foreach (['.htaccess' => self::HTACCESS, 'index.html' => ''] as $name => $text) {
            if (!is_file($dir . '/' . $name)) {
                self::writeWhole($dir . '/' . $name, $text);
            }
        }
    }

    /**
     * True when a folder is the form mailer's to write into: empty, or holding its id
     * file, its guard or an earlier version's database or log. A folder of anyone
     * else's (a site's own, named as 'data_dir' by mistake) gets nothing written.
     */
    public static function isOurs(string $dir): bool
    {
        $entries = @scandir($dir);
        if ($entries === false) {
            return false;
        }
        if (array_diff($entries, ['.', '..']) === []) {
            return true;
        }
        foreach ([DataFiles::ID_FILE, DataFiles::LEGACY_DATABASE, DataFiles::LEGACY_LOG] as $mine) {
            if (in_array($mine, $entries, true)) {
                return true;
            }
        }
        $guard = @file_get_contents($dir . '/.htaccess', false, null, 0, 64);
        return is_string($guard) && str_starts_with($guard, strtok(self::HTACCESS, "\n"));
    }

    /**
     * The folder's address below the served root ("/mailquill-data"), or null when it
     * lies outside (or the root is unknown).
     */
    public static function urlPathInside(string $dir, string $servedRoot): ?string
    {
        $real = self::real($dir);
        $root = self::real($servedRoot);
        if ($real === null || $root === null) {
            return null;
        }
        $relative = self::below($real, $root);
        if ($relative === null) {
            return null;
        }
        return implode('/', array_map('rawurlencode', explode('/', $relative))) ?: '/';
    }

    /** The part of $path below $folder ("" for the folder itself, "/a/b" below it), or null outside. */
    public static function below(string $path, string $folder): ?string
    {
        $folder = rtrim($folder, '/');
        if ($path !== $folder && !str_starts_with($path, $folder . '/')) {
            return null;
        }
        return substr($path, strlen($folder));
    }

    /** The served root of a request: Apache's per-context root, else the document root. */
    public static function servedRoot(Request $request): string
    {
        $root = $request->server('CONTEXT_DOCUMENT_ROOT');
        return $root !== '' ? $root : $request->server('DOCUMENT_ROOT');
    }

    /** An absolute path's real path, or null (a relative or missing one). */
    private static function real(string $path): ?string
    {
        if (!str_starts_with($path, '/')) {
            return null;
        }
        $real = @realpath($path);
        return $real === false ? null : $real;
    }

    /**
     * Makes $parent/$name with its guards and id file: under a temporary name first, then
     * renamed into place, so that the folder never appears without them. A folder that
     * another request made meanwhile is taken as it is.
     *
     * @param list<string> $failures where and why a folder could not be made
     */
    private static function make(string $parent, string $name, array &$failures): ?string
    {
        $dir = $parent . '/' . $name;
        if (!@is_dir($parent) || !@is_writable($parent)) {
            $failures[] = "$parent is not a writable folder";
            return null;
        }
        $tmp = $parent . '/.mailquill-' . bin2hex(random_bytes(8));
        error_clear_last();
        if (!@mkdir($tmp, 0700)) {
            $failures[] = "$dir: " . (error_get_last()['message'] ?? 'mkdir failed');
            return null;
        }
        try {
            self::writeGuards($tmp);
            DataFiles::writeId($tmp);
            if (!is_file($tmp . '/.htaccess') || !is_file($tmp . '/index.html')) {
                throw new \RuntimeException("its guards cannot be written in $parent");
            }
            error_clear_last();
            // rename() only replaces an empty folder: one made meanwhile has its files.
            if (@rename($tmp, $dir)) {
                return $dir;
            }
            if (is_dir($dir)) {
                return $dir;
            }
            $failures[] = "$dir: " . (error_get_last()['message'] ?? 'rename failed');
            return null;
        } catch (\RuntimeException $e) {
            $failures[] = "$dir: " . $e->getMessage();
            return null;
        } finally {
            self::removeTemporary($tmp);
        }
    }

    /** Removes a temporary folder that did not become the data folder (it holds only our files). */
    private static function removeTemporary(string $tmp): void
    {
        if (!is_dir($tmp)) {
            return;
        }
        foreach (['.htaccess', 'index.html', DataFiles::ID_FILE] as $file) {
            @unlink($tmp . '/' . $file);
        }
        @rmdir($tmp);
    }

    private static function writeWhole(string $path, string $text): void
    {
        // Written whole under a temporary name, so no reader sees half a file.
        $tmp = dirname($path) . '/.' . bin2hex(random_bytes(8)) . '.tmp';
        if (@file_put_contents($tmp, $text) !== false) {
            @rename($tmp, $path);
        }
        @unlink($tmp);
    }
}
