<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * Captcha codes in the database (shared by every web server of a site), one per visitor
 * and form: a new picture replaces the code, a solved code is gone, a code lives 15
 * minutes and takes at most 5 tries.
 */
final class CaptchaStore
{
    public const LIFETIME = 900;
    public const MAX_TRIES = 5;
    // No 0/O, 1/I/L: codes people can read back.
    private const ALPHABET = 'ABCDEFGHJKMNPQRSTUVWXYZ23456789';
    private const LENGTH = 5;

    public function __construct(private readonly Database $db)
    {
    }

    public function issue(string $visitor, string $formId, int $now): string
    {
        $code = '';
        for ($i = 0; $i < self::LENGTH; $i++) {
            $code .= self::ALPHABET[random_int(0, strlen(self::ALPHABET) - 1)];
        }
        $this->db->transaction(function () use ($visitor, $formId, $code, $now): void {
            $this->db->run('DELETE FROM captcha WHERE created < ?', [$now - self::LIFETIME]);
            $this->db->run('DELETE FROM captcha WHERE visitor = ? AND form_id = ?', [$visitor, $formId]);
            $this->db->run(
                'INSERT INTO captcha (visitor, form_id, code, created, tries) VALUES (?, ?, ?, ?, 0)',
                [$visitor, $formId, $code, $now]
            );
        });
        return $code;
    }

    /** '' when the code is right (and now used up), else why not, for the log. */
    public function verify(string $visitor, string $formId, string $typed, int $now): string
    {
        if ($visitor === '' || $formId === '') {
            return $visitor === '' ? 'no visitor cookie' : 'no form id';
        }
        $typed = strtoupper(preg_replace('~\s+~', '', $typed) ?? '');
        // Counting the try first makes the limit hold for requests that race each other.
        $counted = $this->db->run(
            'UPDATE captcha SET tries = tries + 1 WHERE visitor = ? AND form_id = ? AND tries < ? AND created >= ?',
            [$visitor, $formId, self::MAX_TRIES, $now - self::LIFETIME]
        )->rowCount();
        if ($counted !== 1) {
            $row = $this->db->run('SELECT created, tries FROM captcha WHERE visitor = ? AND form_id = ?', [$visitor, $formId])->fetch();
            if ($row === false) {
                return 'no code issued or already used';
            }
            $this->db->run('DELETE FROM captcha WHERE visitor = ? AND form_id = ?', [$visitor, $formId]);
            return (int) $row['created'] < $now - self::LIFETIME ? 'code expired' : 'too many tries';
        }
        $row = $this->db->run('SELECT code FROM captcha WHERE visitor = ? AND form_id = ?', [$visitor, $formId])->fetch();
        if ($row === false || $typed === '' || !hash_equals((string) $row['code'], $typed)) {
            return 'wrong code';
        }
        // Only one request can delete the row: a replay racing this one finds it gone.
        $used = $this->db->run(
            'DELETE FROM captcha WHERE visitor = ? AND form_id = ? AND code = ?',
            [$visitor, $formId, $row['code']]
        )->rowCount();
        return $used === 1 ? '' : 'no code issued or already used';
    }

    /** A fresh random visitor id for the cookie. */
    public static function newVisitorId(): string
    {
        return bin2hex(random_bytes(16));
    }

    public static function isVisitorId(string $id): bool
    {
        return preg_match('~^[0-9a-f]{32}$~D', $id) === 1;
    }
}
