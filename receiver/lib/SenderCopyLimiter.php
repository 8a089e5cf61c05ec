<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * Sender copies per day (UTC): one per receiving address, kept as an address
 * fingerprint, and a few per visitor, counted by the visitor's client key. A solved
 * captcha alone must not let anybody aim copies at many addresses.
 */
final class SenderCopyLimiter
{
    public const ADDRESS = 'a copy went to this address today';
    public const CLIENT = 'this visitor had its copies for today';

    public function __construct(private readonly Database $db)
    {
    }

    /**
     * Takes the day's mark of $address and counts one copy for $clientKey, atomically.
     * '' when the copy may go, else why not (ADDRESS or CLIENT). A limit of 0 per client
     * is no limit.
     */
    public function claim(string $address, int $now, string $clientKey = '', int $perClientPerDay = 0): string
    {
        $day = gmdate('Y-m-d', $now);
        return $this->db->transaction(function () use ($address, $day, $clientKey, $perClientPerDay): string {
            $this->db->run('DELETE FROM copy_marks WHERE day < ?', [$day]);
            $this->db->run('DELETE FROM copy_counts WHERE day < ?', [$day]);
            if ($perClientPerDay > 0) {
                $row = $this->db->run('SELECT hits FROM copy_counts WHERE bucket = ? AND day = ?', [$clientKey, $day])->fetch();
                if ($row !== false && (int) $row['hits'] >= $perClientPerDay) {
                    return self::CLIENT;
                }
            }
            $marked = $this->db->run(
                'INSERT INTO copy_marks (address, day) VALUES (?, ?) ON CONFLICT (address, day) DO NOTHING',
                [AddressParser::fingerprint($address), $day]
            )->rowCount() === 1;
            if (!$marked) {
                return self::ADDRESS;
            }
            $this->db->run(
                'INSERT INTO copy_counts (bucket, day, hits) VALUES (?, ?, 1)
                 ON CONFLICT (bucket, day) DO UPDATE SET hits = copy_counts.hits + 1',
                [$clientKey, $day]
            );
            return '';
        });
    }
}
