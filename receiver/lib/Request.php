<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/** One web request as the receiver reads it. */
final class Request
{
    /**
     * @param array<mixed> $query
     * @param array<mixed> $post
     * @param array<mixed> $files PHP's $_FILES
     * @param array<mixed> $cookies
     * @param array<mixed> $server
     */
    public function __construct(
        public readonly string $method,
        public readonly array $query = [],
        public readonly array $post = [],
        public readonly array $files = [],
        public readonly array $cookies = [],
        public readonly array $server = [],
    ) {
    }

    public static function fromGlobals(): self
    {
        $method = is_string($_SERVER['REQUEST_METHOD'] ?? null) ? strtoupper($_SERVER['REQUEST_METHOD']) : 'GET';
        return new self($method, $_GET, $_POST, $_FILES, $_COOKIE, $_SERVER);
    }

    public function query(string $name): string
    {
        $value = $this->query[$name] ?? '';
        return is_string($value) ? $value : '';
    }

    public function cookie(string $name): string
    {
        $value = $this->cookies[$name] ?? '';
        return is_string($value) ? $value : '';
    }

    public function server(string $name): string
    {
        $value = $this->server[$name] ?? '';
        return is_scalar($value) ? (string) $value : '';
    }

    public function isHttps(): bool
    {
        $https = strtolower($this->server('HTTPS'));
        return ($https !== '' && $https !== 'off') || $this->server('SERVER_PORT') === '443'
            || $this->server('REQUEST_SCHEME') === 'https';
    }
}
