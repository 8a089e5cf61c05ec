<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

// The library files do nothing when a visitor requests one of them directly.
if (!\defined('MAILQUILL_RECEIVER')) {
    \define('MAILQUILL_RECEIVER', true);
}

// The receiver's classes by PSR-4: Mailquill\Receiver\Name lives in lib/Name.php. No
// Composer: the folder works wherever it is uploaded, and a class is read when it is
// first used (the SMTP client, which needs PHPMailer, only when SMTP is configured).
spl_autoload_register(static function (string $class): void {
    $prefix = 'Mailquill\\Receiver\\';
    if (!str_starts_with($class, $prefix)) {
        return;
    }
    $file = __DIR__ . '/' . str_replace('\\', '/', substr($class, strlen($prefix))) . '.php';
    if (is_file($file)) {
        require $file;
    }
});
