<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * The data folder (database, log). It belongs outside the served folder; where it has to
 * live inside, it carries an Apache deny and an empty index page. Servers that ignore
 * .htaccess (nginx, PHP's built-in server) still serve it: the link test checks that.
 */
final class DataDir
{
    private const HTACCESS = "# The form mailer's data: never served.\n"
        . "Require all denied\n"
        . "<IfModule !mod_authz_core.c>\n    Order allow,deny\n    Deny from all\n</IfModule>\n";

    /** @throws \RuntimeException when the folder cannot be made */
    public static function ensure(string $dir): void
    {
        if (!is_dir($dir) && !@mkdir($dir, 0700, true) && !is_dir($dir)) {
            throw new \RuntimeException('the data folder cannot be created');
        }
        self::writeGuards($dir);
    }

    public static function writeGuards(string $dir): void
    {
        foreach (['.htaccess' => self::HTACCESS, 'index.html' => ''] as $name => $text) {
            $path = $dir . '/' . $name;
            if (!is_file($path)) {
                // Written whole under a temporary name, so no reader sees half a file.
                $tmp = $path . '.' . bin2hex(random_bytes(4)) . '.tmp';
                if (@file_put_contents($tmp, $text) !== false) {
                    @rename($tmp, $path);
                }
                @unlink($tmp);
            }
        }
    }

    /**
     * The folder's address below the document root ("/mailquill-data"), or null when it
     * lies outside (or the root is unknown).
     */
    public static function urlPathInside(string $dir, string $documentRoot): ?string
    {
        $real = realpath($dir);
        $root = $documentRoot === '' ? false : realpath($documentRoot);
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
}
