<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * Sender copies per day (UTC): one per receiving address, kept as an address
 * fingerprint, and a few per visitor, counted by the visitor's client key. A solved
 * captcha alone must not let anybody aim copies at many addresses.
 */
final class SenderCopyLimiter
{
    public function __construct(private readonly Database $db)
    {
    }

    /**
     * Takes the day's mark of $address and counts one copy for $clientKey, atomically.
     * Null when the copy may go, else why not. A limit of 0 per client is no limit.
     */
    public function claim(string $address, int $now, string $clientKey = '', int $perClientPerDay = 0): ?CopyRefusal
    {
        $day = gmdate('Y-m-d', $now);
        return $this->db->transaction(function () use ($address, $day, $clientKey, $perClientPerDay): ?CopyRefusal {
            $this->db->run('DELETE FROM copy_marks WHERE day < ?', [$day]);
            $this->db->run('DELETE FROM copy_counts WHERE day < ?', [$day]);
            if ($perClientPerDay > 0) {
                $row = $this->db->run(
                    'SELECT hits FROM copy_counts WHERE bucket = ? AND day = ?',
                    [$clientKey, $day]
                )->fetch();
                if ($row !== false && (int) $row['hits'] >= $perClientPerDay) {
                    return CopyRefusal::ClientUsedUp;
                }
            }
            $marked = $this->db->run(
                'INSERT INTO copy_marks (address, day) VALUES (?, ?) ON CONFLICT (address, day) DO NOTHING',
                [AddressParser::fingerprint($address), $day]
            )->rowCount() === 1;
            if (!$marked) {
                return CopyRefusal::AddressUsedToday;
            }
            $this->db->run(
                'INSERT INTO copy_counts (bucket, day, hits) VALUES (?, ?, 1)
                 ON CONFLICT (bucket, day) DO UPDATE SET hits = copy_counts.hits + 1',
                [$clientKey, $day]
            );
            return null;
        });
    }
}
