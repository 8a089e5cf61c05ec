<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * Posts per client address and overall, counted per clock hour in the database (so
 * every web server of a site counts together). A limit of 0 is no limit.
 */
final class RateLimiter
{
    public function __construct(private readonly Database $db)
    {
    }

    /**
     * Counts one post. False when it is over either limit; a post refused for its address
     * does not use up the overall allowance of everybody else.
     */
    public function allowPost(string $clientKey, int $perClient, int $total, int $now): bool
    {
        return $this->db->transaction(function () use ($clientKey, $perClient, $total, $now): bool {
            $slot = intdiv($now, 3600);
            if ($this->count('post:' . $clientKey, $slot) > $perClient && $perClient > 0) {
                return false;
            }
            $overall = $this->count('post:*', $slot);
            if ($overall === 1) {
                // First post of the hour: older counters are no longer needed.
                $this->db->run('DELETE FROM rate_counters WHERE slot < ?', [$slot - 1]);
            }
            return $total <= 0 || $overall <= $total;
        });
    }

    /** Counts one hit of another kind (captcha pictures); false when over $limit. */
    public function allow(string $bucket, int $limit, int $now): bool
    {
        return $this->db->transaction(
            fn (): bool => $this->count($bucket, intdiv($now, 3600)) <= $limit || $limit <= 0
        );
    }

    /**
     * A client's key: its address hashed (the counters need no address in the clear); an
     * IPv6 client counts by its /64 network, which one subscriber usually holds whole.
     */
    public static function clientKey(string $ip): string
    {
        $packed = @inet_pton($ip);
        if ($packed !== false && strlen($packed) === 16) {
            $ip = bin2hex(substr($packed, 0, 8)) . '::/64';
        }
        return substr(hash('sha256', 'mailquill-client:' . $ip), 0, 32);
    }

    private function count(string $bucket, int $slot): int
    {
        $counted = $this->db->run(
            'INSERT INTO rate_counters (bucket, slot, hits) VALUES (?, ?, 1)
             ON CONFLICT (bucket, slot) DO UPDATE SET hits = rate_counters.hits + 1
             RETURNING hits',
            [$bucket, $slot]
        );
        $row = $counted->fetch();
        $counted->closeCursor(); // a write still in progress would hold up the COMMIT
        return $row === false ? PHP_INT_MAX : (int) $row['hits'];
    }
}
