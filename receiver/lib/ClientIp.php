<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * The visitor's address: REMOTE_ADDR, or, when the request came through one of the
 * configured proxies, the last address in X-Forwarded-For that is not such a proxy.
 * Anybody can write that header, so it counts only behind a trusted proxy.
 */
final class ClientIp
{
    /** @param list<string> $trustedProxies */
    public static function of(Request $request, array $trustedProxies): string
    {
        $remote = $request->server('REMOTE_ADDR');
        if (filter_var($remote, FILTER_VALIDATE_IP) === false) {
            return '0.0.0.0';
        }
        $trusted = array_map([self::class, 'canonical'], $trustedProxies);
        if (!in_array(self::canonical($remote), $trusted, true)) {
            return $remote;
        }
        $hops = array_reverse(array_map('trim', explode(',', $request->server('HTTP_X_FORWARDED_FOR'))));
        foreach ($hops as $hop) {
            if (filter_var($hop, FILTER_VALIDATE_IP) === false) {
                return $remote; // a broken chain: believe only the proxy itself
            }
            if (!in_array(self::canonical($hop), $trusted, true)) {
                return $hop;
            }
        }
        return $remote;
    }

    private static function canonical(string $ip): string
    {
        $packed = @inet_pton($ip);
        return $packed === false ? $ip : (string) inet_ntop($packed);
    }
}
