<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** The receiver's built-in pages, for when no address of the form's own pages is usable. */
final class Pages
{
    public function __construct(private readonly Texts $texts)
    {
    }

    /** @param string|null $formUrl a checked address of the form's page, linked back to */
    public function thanks(?string $formUrl = null): Response
    {
        $e = static fn (string $s): string => htmlspecialchars($s, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
        $body = '<p>' . $e($this->texts->get('thanks')) . "</p>\n";
        if ($formUrl !== null) {
            $body .= '<p><a href="' . $e($formUrl) . '">' . $e($this->texts->get('back_to_form')) . "</a></p>\n";
        }
        return $this->html(200, $this->texts->get('thanks_title'), $body);
    }

    /** @param string $message one of the error texts of Texts */
    public function error(int $status, string $message): Response
    {
        return $this->page($status, 'error_title', $message, true);
    }

    /** The built-in page of a refused post, with its status and, where it has one, Retry-After. */
    public function refusal(RejectionKind $kind): Response
    {
        $response = $this->error($kind->httpStatus(), $kind->message());
        $retryAfter = $kind->retryAfter();
        return $retryAfter === null ? $response : $response->withHeader('Retry-After: ' . $retryAfter);
    }

    /** A page that only informs (no error happened). */
    public function notice(int $status, string $message): Response
    {
        return $this->html($status, 'Mailquill', '<p>' . htmlspecialchars($this->texts->get($message), ENT_QUOTES, 'UTF-8') . "</p>\n");
    }

    /** A complete small page around $bodyHtml (already escaped). */
    public function html(int $status, string $title, string $bodyHtml, array $extraHeaders = []): Response
    {
        $e = static fn (string $s): string => htmlspecialchars($s, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
        $html = "<!DOCTYPE html>\n<html lang=\"" . $this->texts->language() . "\">\n<head>\n<meta charset=\"utf-8\">\n"
            . "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<meta name=\"robots\" content=\"noindex\">\n"
            . '<title>' . $e($title) . "</title>\n"
            . "<style>body{font-family:system-ui,sans-serif;max-width:40em;margin:3em auto;padding:0 1em;color:#1f2933;line-height:1.5}"
            . "h1{font-size:1.4em}.yes{color:#137333}.no{color:#b00020;font-weight:bold}td{padding:2px 8px;vertical-align:top}</style>\n"
            . "</head>\n<body>\n<h1>" . $e($title) . "</h1>\n" . $bodyHtml . "</body>\n</html>\n";
        return new Response($status, [
            'Content-Type: text/html; charset=utf-8',
            'Cache-Control: no-store',
            "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'self'",
            ...$extraHeaders,
        ], $html);
    }

    private function page(int $status, string $titleId, string $messageId, bool $back): Response
    {
        $e = static fn (string $s): string => htmlspecialchars($s, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
        $body = '<p>' . $e($this->texts->get($messageId)) . "</p>\n";
        if ($back) {
            $body .= '<p>' . $e($this->texts->get('back')) . "</p>\n";
        }
        return $this->html($status, $this->texts->get($titleId), $body);
    }
}
