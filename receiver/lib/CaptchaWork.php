<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * The captcha a page for every visitor lets the browser solve, so that nobody has to see
 * a picture: the form mailer hands out a random challenge for a form
 * (?action=challenge&id=N), the page's script looks for a number that makes the SHA-256
 * hash of "challenge:number" begin with the asked-for count of zero bits, and the post
 * carries "challenge:number" as mq_work. Checked as strictly as a picture's code: a
 * challenge is used once, lives 15 minutes and takes at most 5 tries. The challenges
 * have a table of their own, made on first use.
 */
final class CaptchaWork
{
    public const LIFETIME = CaptchaStore::LIFETIME;
    public const MAX_TRIES = CaptchaStore::MAX_TRIES;
    // Some 65,000 hashes on average: a fraction of a second for a browser, and a price a
    // robot pays for every post it sends.
    public const BITS = 16;

    private bool $tableReady = false;

    public function __construct(private readonly Database $db, private readonly int $bits = self::BITS)
    {
    }

    /**
     * The answer to ?action=challenge: a fresh challenge for the form as JSON. Any page may
     * ask (the challenge is no secret and needs no cookie), so the answer allows every origin.
     *
     * @param \Closure(): Database $openDatabase
     */
    public static function answer(Request $request, ?Config $config, \Closure $openDatabase, int $now): Response
    {
        $text = ['Content-Type: text/plain; charset=utf-8', 'Cache-Control: no-store'];
        $formId = $request->query('id');
        if (preg_match('~^[0-9]{1,12}$~D', $formId) !== 1 || $config === null) {
            return new Response(400, $text, "Bad request\n");
        }
        $db = $openDatabase();
        $ip = ClientIp::of($request, $config->trustedProxies());
        $perIp = $config->rateLimit()['per_ip_per_hour'];
        // Each challenge is a row; as for the pictures, a generous cap per client keeps a
        // robot from filling the table.
        if (!(new RateLimiter($db))->allow('work:' . RateLimiter::clientKey($ip), $perIp > 0 ? max(100, 10 * $perIp) : 0, $now)) {
            return new Response(429, [...$text, 'Retry-After: 3600'], "Too many requests\n");
        }
        $work = new self($db);
        $body = json_encode(['challenge' => $work->issue($formId, $now), 'bits' => $work->bits], JSON_THROW_ON_ERROR);
        return new Response(
            200,
            ['Content-Type: application/json', 'Cache-Control: no-store, max-age=0', 'Access-Control-Allow-Origin: *'],
            $body . "\n"
        );
    }

    /** A new challenge for the form; expired ones go. */
    public function issue(string $formId, int $now): string
    {
        $this->ensureTable();
        $challenge = bin2hex(random_bytes(16));
        $this->db->transaction(function () use ($challenge, $formId, $now): void {
            $this->db->run('DELETE FROM captcha_work WHERE created < ?', [$now - self::LIFETIME]);
            $this->db->run(
                'INSERT INTO captcha_work (challenge, form_id, bits, created, tries) VALUES (?, ?, ?, ?, 0)',
                [$challenge, $formId, $this->bits, $now]
            );
        });
        return $challenge;
    }

    /** '' when the work is done (and its challenge now used up), else why not, for the log. */
    public function verify(string $formId, string $answer, int $now): string
    {
        if (preg_match('~^([0-9a-f]{32}):([0-9]{1,12})$~D', $answer, $m) !== 1) {
            return 'malformed captcha work';
        }
        [, $challenge, $number] = $m;
        $this->ensureTable();
        // Counting the try first makes the limit hold for requests that race each other.
        $counted = $this->db->run(
            'UPDATE captcha_work SET tries = tries + 1 WHERE challenge = ? AND form_id = ? AND tries < ? AND created >= ?',
            [$challenge, $formId, self::MAX_TRIES, $now - self::LIFETIME]
        )->rowCount();
        if ($counted !== 1) {
            $row = $this->db->run('SELECT created FROM captcha_work WHERE challenge = ? AND form_id = ?', [$challenge, $formId])->fetch();
            if ($row === false) {
                return 'no captcha challenge issued for this form or already used';
            }
            $this->db->run('DELETE FROM captcha_work WHERE challenge = ?', [$challenge]);
            return (int) $row['created'] < $now - self::LIFETIME ? 'captcha challenge expired' : 'too many tries';
        }
        $row = $this->db->run('SELECT bits FROM captcha_work WHERE challenge = ?', [$challenge])->fetch();
        if ($row === false || self::zeroBits(hash('sha256', $challenge . ':' . $number, true)) < (int) $row['bits']) {
            return 'captcha work not done';
        }
        // Only one request can delete the row: a replay racing this one finds it gone.
        $used = $this->db->run('DELETE FROM captcha_work WHERE challenge = ?', [$challenge])->rowCount();
        return $used === 1 ? '' : 'no captcha challenge issued for this form or already used';
    }

    /** The count of zero bits $bytes begins with. */
    public static function zeroBits(string $bytes): int
    {
        $bits = 0;
        foreach (str_split($bytes) as $char) {
            $byte = ord($char);
            if ($byte === 0) {
                $bits += 8;
                continue;
            }
            while ($byte < 0x80) {
                $bits++;
                $byte <<= 1;
            }
            return $bits;
        }
        return $bits;
    }

    private function ensureTable(): void
    {
        if ($this->tableReady) {
            return;
        }
        try {
            $this->db->run('CREATE TABLE IF NOT EXISTS captcha_work (
                challenge VARCHAR(32) PRIMARY KEY,
                form_id VARCHAR(16) NOT NULL,
                bits INTEGER NOT NULL,
                created BIGINT NOT NULL,
                tries INTEGER NOT NULL DEFAULT 0
            )');
        } catch (\PDOException) {
            // Two first requests at once: PostgreSQL may refuse the second's CREATE. The
            // table is there all the same; anything else fails here again.
            $this->db->run('SELECT COUNT(*) FROM captcha_work');
        }
        $this->tableReady = true;
    }
}
