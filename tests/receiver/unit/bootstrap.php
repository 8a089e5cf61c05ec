<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

// The receiver's classes, PHPMailer straight from Debian's package (the build copies the
// same files beside formmail.php), and the tests' helpers.
error_reporting(E_ALL);
ini_set('display_errors', '1');
require dirname(__DIR__, 3) . '/receiver/lib/autoload.php';
$phpmailer = getenv('MAILQUILL_PHPMAILER') ?: '/usr/share/php/libphp-phpmailer/autoload.php';
require $phpmailer;
foreach (glob(__DIR__ . '/support/*.php') as $support) {
    require $support;
}
register_shutdown_function(static function (): void {
    if (!Mailquill\Receiver\Tests\RunCompleted::$done) {
        fwrite(STDERR, "The test run stopped before its end: something called exit().\n");
        exit(1);
    }
});
