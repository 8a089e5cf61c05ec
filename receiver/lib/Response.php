<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** What the receiver answers: status, headers, body. Sent by emit() in one place. */
final class Response
{
    /** @param list<string> $headers full header lines, none from posted text unchecked */
    public function __construct(
        public readonly int $status,
        public readonly array $headers,
        public readonly string $body,
    ) {
    }

    public static function redirect(string $checkedUrl): self
    {
        // The body is for the rare client that does not follow the redirect.
        $link = htmlspecialchars($checkedUrl, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
        return new self(
            303,
            ['Location: ' . $checkedUrl, 'Cache-Control: no-store', 'Content-Type: text/html; charset=utf-8'],
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>303</title></head><body><a href=\"$link\">$link</a></body></html>\n"
        );
    }

    public function withHeader(string $line): self
    {
        return new self($this->status, [...$this->headers, $line], $this->body);
    }

    public function header(string $name): ?string
    {
        foreach ($this->headers as $line) {
            if (stripos($line, $name . ':') === 0) {
                return trim(substr($line, strlen($name) + 1));
            }
        }
        return null;
    }

    public function emit(): void
    {
        if (!headers_sent()) {
            http_response_code($this->status);
            header('X-Content-Type-Options: nosniff');
            header('Referrer-Policy: no-referrer');
            foreach ($this->headers as $line) {
                header($line, !str_starts_with(strtolower($line), 'set-cookie:'));
            }
        }
        echo $this->body;
    }
}
