<?php

// SPDX-License-Identifier: GPL-3.0-or-later

/*
 * Mailquill form mailer. Receives the posts of the pages Mailquill writes, checks them
 * against config.php, stores them and mails them to the configured recipients.
 *
 *   web:  POST (a form), GET ?action=captcha&id=N, GET ?action=challenge&id=N, GET ?action=checkurl
 *   cron: php formmail.php --resend        deliver posts whose mail failed
 *         php formmail.php --purge DAYS    remove sent and spam posts older than DAYS days
 *   you:  php formmail.php --list [--spam] [--since DATE]
 *         php formmail.php --export csv [--since DATE] [--form NAME] [--spam]
 *
 * See README.txt.
 */

declare(strict_types=1);

// Visitors never see PHP's messages; they go to the server's log.
ini_set('display_errors', '0');
ini_set('log_errors', '1');
error_reporting(E_ALL);

require __DIR__ . '/lib/autoload.php';

use Mailquill\Receiver\Application;
use Mailquill\Receiver\DataDir;
use Mailquill\Receiver\FatalErrorGuard;
use Mailquill\Receiver\Request;

$mailLibrary = __DIR__ . '/phpmailer/autoload.php';
if (is_file($mailLibrary)) {
    require $mailLibrary;
}

// Command-line options only from a real command line: a web server may fill $argv from
// the query string.
if (PHP_SAPI === 'cli') {
    exit(Application::create(__DIR__)->cli()->run(array_slice($_SERVER['argv'] ?? [], 1)));
}

// From here on PHP's own fatal errors get the form mailer's plain page, even where the
// host forces display_errors on.
$guard = FatalErrorGuard::install();
$request = Request::fromGlobals();
$app = Application::create(__DIR__, DataDir::servedRoot($request), $guard);
$response = $app->handle($request);
while (ob_get_level() > 0) {
    ob_end_clean(); // nothing but the response reaches the visitor
}
$response->emit();
$guard->answered();
