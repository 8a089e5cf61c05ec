<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * Posts only from the form's own site. A page on another site can make its visitors'
 * browsers post to the form mailer (a form without a captcha would be mailed); browsers
 * say where such a post comes from in Origin, or, without it, in Referer. A post whose
 * header names another site than the form mailer's own (the scheme and host of
 * 'address') or one of the page hosts of config.php is refused. A post with neither
 * header stays allowed: scripts and old browsers send none, and a script can forge them
 * anyway; this check is against other sites' pages, not against scripts.
 */
final class OriginCheck
{
    /**
     * @param string $ownScheme "http" or "https"
     * @param string $ownHost the form mailer's host in lower case (IPv6 in brackets)
     * @param list<string> $pageHosts normalised entries: "host" (any port) or "host:port"
     */
    public function __construct(
        private readonly string $ownScheme,
        private readonly string $ownHost,
        private readonly array $pageHosts,
    ) {
    }

    /**
     * The check for a request to this form mailer: its own site from 'address', or, where
     * config.php names none, the site the request was made to.
     */
    public static function of(Config $config, Request $request): self
    {
        $own = self::site((string) $config->address());
        if ($own === null) {
            $hostPort = RedirectPolicy::hostAndPort($request->server('HTTP_HOST'));
            $own = [$request->isHttps() ? 'https' : 'http', $hostPort[0] ?? ''];
        }
        return new self($own[0], $own[1], $config->pageHosts());
    }

    /** Why the post is refused, for the log; '' when it may come in. */
    public function refusal(Request $request): string
    {
        foreach (['Origin' => 'HTTP_ORIGIN', 'Referer' => 'HTTP_REFERER'] as $header => $variable) {
            $value = trim($request->server($variable));
            if ($value === '') {
                continue;
            }
            $site = self::site($value);
            $shown = TextDecoder::cut(TextDecoder::singleLine($value), 100);
            if ($site === null) {
                // "null" (a sandboxed frame, a page with no referrer), a file, anything else
                return "cross-site post: $header names no web site ($shown)";
            }
            return $this->allows($site) ? '' : "cross-site post: $header names another site ($shown)";
        }
        return '';
    }

    /** @param array{0: string, 1: string, 2: int} $site scheme, host, port */
    private function allows(array $site): bool
    {
        [$scheme, $host, $port] = $site;
        if ($scheme === $this->ownScheme && $host === $this->ownHost) {
            return true;
        }
        return in_array($host, $this->pageHosts, true) || in_array($host . ':' . $port, $this->pageHosts, true);
    }

    /**
     * The scheme, host and port (the scheme's default when none is given) of an http or
     * https address; null for anything else.
     *
     * @return array{0: string, 1: string, 2: int}|null
     */
    private static function site(string $url): ?array
    {
        if (preg_match('~^(https?)://([^/?#\\\\]*)~i', $url, $m) !== 1 || str_contains($m[2], '@')) {
            return null;
        }
        $hostPort = RedirectPolicy::hostAndPort($m[2]);
        if ($hostPort === null) {
            return null;
        }
        $scheme = strtolower($m[1]);
        return [$scheme, $hostPort[0], $hostPort[1] ?? ($scheme === 'https' ? 443 : 80)];
    }
}
