<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use PHPUnit\Runner\AfterLastTestHook;

/**
 * A file of the form mailer that calls exit() would end PHPUnit with status 0 and leave the
 * rest of the run unseen. This hook notes that the run got to its end; the bootstrap's
 * shutdown function fails a run that did not.
 */
final class RunCompleted implements AfterLastTestHook
{
    public static bool $done = false;

    public function executeAfterLastTest(): void
    {
        self::$done = true;
    }
}
