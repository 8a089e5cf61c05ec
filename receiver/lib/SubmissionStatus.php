<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * Where a stored post stands. The values are what the submissions table holds, so rows
 * written by every earlier version read as they were written.
 */
enum SubmissionStatus: string
{
    /** Written; a sender holds it (see SubmissionStore::claimNext). */
    case Stored = 'stored';
    case Sent = 'sent';
    /** Its mail failed: it waits for --resend. */
    case Failed = 'failed';
    /** Caught by the robot filter; never mailed. */
    case Spam = 'spam';
    /** Given up after too many attempts, or too large to send; kept for the site owner. */
    case Abandoned = 'abandoned';
}
