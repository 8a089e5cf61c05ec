<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * Why a post is refused, as far as the visitor and the log need to know: each kind
 * chooses the answer's status code, the form's own error page (if the page names one
 * for it) and the built-in page's text.
 */
enum RejectionKind
{
    /** A recipient the configuration does not allow, or none at all. */
    case Recipient;
    /** The captcha was required and not solved. */
    case Captcha;
    /** An upload of a kind, number or state the configuration does not accept. */
    case File;
    /** An upload over the size limits (the configuration's or PHP's). */
    case FileTooLarge;
    /** Too many posts from the visitor's address, or overall. */
    case RateLimit;
    /** A protocol input in a form the page never sends. */
    case Malformed;
    /** More text than the configuration's limits allow. */
    case TextTooLong;
    /** More than PHP's post_max_size: PHP dropped the whole post. */
    case PostTooLarge;
    /** The form mailer cannot take posts: no complete configuration or no mail library. */
    case Unavailable;
    /** config.php names no data folder: nothing may be stored, so nothing is taken. */
    case NotSetUp;
    /** A post from a page on another site than the form's own. */
    case CrossSite;

    /** The word in the log's kind=, as the log has always written it. */
    public function logName(): string
    {
        return match ($this) {
            self::Recipient => 'recipient',
            self::Captcha => 'captcha',
            self::File, self::FileTooLarge, self::PostTooLarge => 'file',
            self::RateLimit => 'iplock',
            self::Malformed => 'malformed',
            self::TextTooLong => 'too_large',
            self::Unavailable, self::NotSetUp => 'configuration',
            self::CrossSite => 'cross_site',
        };
    }

    public function httpStatus(): int
    {
        return match ($this) {
            self::Recipient, self::Captcha, self::CrossSite => 403,
            self::File, self::Malformed => 400,
            self::FileTooLarge, self::TextTooLong, self::PostTooLarge => 413,
            self::RateLimit => 429,
            self::Unavailable, self::NotSetUp => 503,
        };
    }

    /**
     * The page's own error page for this kind: the name after settings_error_ of the
     * input that carries its address; null when pages have none for it.
     */
    public function errorPageInput(): ?string
    {
        return match ($this) {
            self::Captcha => 'captcha',
            self::File, self::FileTooLarge => 'fileerror',
            self::RateLimit => 'iplock',
            default => null,
        };
    }

    /** The id in Texts of the built-in page's message. */
    public function message(): string
    {
        return match ($this) {
            self::Recipient => 'recipient',
            self::Captcha => 'captcha',
            self::File, self::FileTooLarge => 'file',
            self::RateLimit => 'iplock',
            self::Malformed => 'malformed',
            self::TextTooLong => 'too_long',
            self::PostTooLarge => 'too_large',
            self::Unavailable => 'unavailable',
            self::NotSetUp => 'not_set_up',
            self::CrossSite => 'cross_site',
        };
    }

    /** Seconds after which the visitor may try again, for Retry-After; null: not said. */
    public function retryAfter(): ?int
    {
        return $this === self::RateLimit ? 3600 : null;
    }
}
