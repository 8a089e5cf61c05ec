<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * Where the receiver may send a visitor: an absolute http or https address on a host of
 * the allow-list. An allow-list entry without a port allows every port of its host; an
 * entry "host:port" only that port.
 */
final class RedirectPolicy
{
    /** @param list<string> $hosts normalised entries (see normaliseHostEntry) */
    public function __construct(private readonly array $hosts)
    {
    }

    /** The address to put into Location, or null when it is not allowed. */
    public function check(string $url): ?string
    {
        // Blanks, controls and backslashes have no place in an address; browsers read a
        // backslash as a slash, which turns "http:\\evil" tricks into other hosts.
        if (
            $url === '' || strlen($url) > 2048 || !mb_check_encoding($url, 'UTF-8')
            || preg_match('~[\x00-\x20\x7F\\\\]|\xC2[\x80-\xA0]~', $url) === 1
        ) {
            return null;
        }
        if (preg_match('~^(https?)://([^/?#]*)(.*)$~Dis', $url, $m) !== 1) {
            return null;
        }
        [$scheme, $authority, $rest] = [strtolower($m[1]), $m[2], $m[3]];
        if (str_contains($authority, '@')) {
            return null; // user information: "http://allowed@evil" goes to evil
        }
        $parsed = self::hostAndPort($authority);
        if ($parsed === null) {
            return null;
        }
        [$host, $port] = $parsed;
        $allowed = in_array($host, $this->hosts, true)
            || ($port !== null && in_array($host . ':' . $port, $this->hosts, true));
        if (!$allowed) {
            return null;
        }
        $authority = $host;
        if ($port !== null) {
            $authority .= ':' . $port;
        }
        // Non-ASCII bytes of path and query travel percent-encoded in a header.
        $rest = preg_replace_callback('~[\x80-\xFF]~', static fn (array $b): string => sprintf('%%%02X', ord($b[0])), $rest);
        return $scheme . '://' . $authority . $rest;
    }

    /**
     * An allow-list entry as it is compared: lower case, no trailing dot; a full address
     * written by hand is reduced to its host (and port). Null when it is no host.
     */
    public static function normaliseHostEntry(string $entry): ?string
    {
        $entry = trim($entry);
        if (preg_match('~^[a-z][a-z0-9+.-]*://([^/?#]*)~i', $entry, $m) === 1) {
            $entry = $m[1];
        }
        if (str_contains($entry, '@') || preg_match('~[\x00-\x20\x7F\\\\/]~', $entry) === 1) {
            return null;
        }
        $parsed = self::hostAndPort($entry);
        if ($parsed === null) {
            return null;
        }
        [$host, $port] = $parsed;
        return $port === null ? $host : $host . ':' . $port;
    }

    /**
     * The host and port of an address's authority (no user information).
     *
     * @return array{0: string, 1: ?int}|null host in lower case (IPv6 in brackets) and port
     */
    public static function hostAndPort(string $authority): ?array
    {
        $port = null;
        if (preg_match('~^\[([0-9A-Fa-f:.]+)\](?::([0-9]{1,5}))?$~D', $authority, $m) === 1) {
            if (filter_var($m[1], FILTER_VALIDATE_IP, FILTER_FLAG_IPV6) === false) {
                return null;
            }
            $host = '[' . strtolower($m[1]) . ']';
            $portText = $m[2] ?? '';
        } elseif (preg_match('~^([^:\[\]]+)(?::([0-9]{1,5}))?$~D', $authority, $m) === 1) {
            $host = mb_strtolower($m[1], 'UTF-8');
            if (str_ends_with($host, '.')) {
                $host = substr($host, 0, -1);
            }
            // Letters of any script (international names), digits, hyphens, dots; no '%',
            // which would let a percent-encoded host mean something else to the browser.
            $label = '[\p{L}\p{N}](?:[\p{L}\p{N}\p{M}-]*[\p{L}\p{N}\p{M}])?';
            if (preg_match('~^' . $label . '(?:\.' . $label . ')*$~Du', $host) !== 1) {
                return null;
            }
            $portText = $m[2] ?? '';
        } else {
            return null;
        }
        if ($portText !== '') {
            $port = (int) $portText;
            if ($port < 1 || $port > 65535) {
                return null;
            }
        }
        return [$host, $port];
    }
}
