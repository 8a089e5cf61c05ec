<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/** At most one sender copy per address and day (UTC), kept as an address fingerprint. */
final class SenderCopyLimiter
{
    public function __construct(private readonly Database $db)
    {
    }

    /** True the first time an address asks on a day; the mark is taken atomically. */
    public function claim(string $address, int $now): bool
    {
        $day = gmdate('Y-m-d', $now);
        return $this->db->transaction(function () use ($address, $day): bool {
            $this->db->run('DELETE FROM copy_marks WHERE day < ?', [$day]);
            return $this->db->run(
                'INSERT INTO copy_marks (address, day) VALUES (?, ?) ON CONFLICT (address, day) DO NOTHING',
                [AddressParser::fingerprint($address), $day]
            )->rowCount() === 1;
        });
    }
}
