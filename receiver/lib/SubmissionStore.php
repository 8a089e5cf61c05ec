<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * Every accepted post with its files, written before its mail goes out.
 *
 * status: stored (written; a sender holds it, see claim), sent, failed (waits for
 * --resend), spam (caught by the robot filter; never mailed). A sender owns a row
 * through its claim token; --resend takes over a "stored" row only when its sender
 * has been gone for an hour.
 *
 * The post is flushed to disk before its mail goes out; the later status marks are
 * not: a mark lost in a power cut leaves the row "stored", so --resend delivers it
 * (possibly a second time) rather than never.
 */
final class SubmissionStore
{
    public const STALE_CLAIM = 3600;

    public function __construct(private readonly Database $db)
    {
    }

    /**
     * Writes a post and its attachments in one transaction.
     *
     * @param list<array{0: string, 1: string}> $fields
     * @param list<Attachment> $attachments
     * @return array{0: string, 1: string} the row's id and the claim token of its sender
     */
    public function store(string $formId, string $status, array $fields, ?OutgoingMail $mail, array $attachments, string $note, int $now): array
    {
        $id = bin2hex(random_bytes(16));
        $claim = bin2hex(random_bytes(16));
        $this->db->durableTransaction(function () use ($id, $claim, $formId, $status, $fields, $mail, $attachments, $note, $now): void {
            $this->db->run(
                'INSERT INTO submissions (id, form_id, created, status, attempts, claimed_at, claim, fields, mail, note)
                 VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?)',
                [$id, $formId, $now, $status, $now, $claim,
                    json_encode($fields, JSON_UNESCAPED_UNICODE | JSON_THROW_ON_ERROR | JSON_INVALID_UTF8_SUBSTITUTE),
                    json_encode($mail?->toArray() ?? [], JSON_UNESCAPED_UNICODE | JSON_THROW_ON_ERROR | JSON_INVALID_UTF8_SUBSTITUTE),
                    $note]
            );
            foreach ($attachments as $position => $attachment) {
                $this->db->runWithBlob(
                    'INSERT INTO attachments (submission_id, position, field, name, mime_type, size, content)
                     VALUES (:id, :position, :field, :name, :mime, :size, :content)',
                    [':id' => $id, ':position' => $position, ':field' => $attachment->field, ':name' => $attachment->name,
                        ':mime' => $attachment->mimeType, ':size' => $attachment->size()],
                    ':content',
                    $attachment->content
                );
            }
        });
        return [$id, $claim];
    }

    /** Marks a row sent; false when the claim was lost meanwhile. */
    public function markSent(string $id, string $claim): bool
    {
        return $this->db->run(
            "UPDATE submissions SET status = 'sent', attempts = attempts + 1, claim = NULL WHERE id = ? AND claim = ? AND status = 'stored'",
            [$id, $claim]
        )->rowCount() === 1;
    }

    public function markFailed(string $id, string $claim, string $note): bool
    {
        return $this->db->run(
            "UPDATE submissions SET status = 'failed', attempts = attempts + 1, claim = NULL, note = ? WHERE id = ? AND claim = ? AND status = 'stored'",
            [TextDecoder::cut(Logger::withoutAddresses($note), 500), $id, $claim]
        )->rowCount() === 1;
    }

    /**
     * Takes over the rows that wait for their mail: failed ones, and stored ones whose
     * sender vanished. Each row goes to exactly one caller, however many run at once.
     *
     * @return list<array{0: string, 1: string}> id and claim token
     */
    public function claimPending(int $now, int $limit = 200): array
    {
        $stale = $now - self::STALE_CLAIM;
        $ids = $this->db->run(
            "SELECT id FROM submissions WHERE status = 'failed' OR (status = 'stored' AND claimed_at < ?) ORDER BY created LIMIT " . max(1, $limit),
            [$stale]
        )->fetchAll(\PDO::FETCH_COLUMN);
        $claimed = [];
        foreach ($ids as $id) {
            $claim = bin2hex(random_bytes(16));
            $taken = $this->db->run(
                "UPDATE submissions SET status = 'stored', claimed_at = ?, claim = ?
                 WHERE id = ? AND (status = 'failed' OR (status = 'stored' AND claimed_at < ?))",
                [$now, $claim, (string) $id, $stale]
            )->rowCount();
            if ($taken === 1) {
                $claimed[] = [(string) $id, $claim];
            }
        }
        return $claimed;
    }

    /** The stored mail of a row with its attachments, or null when the row is gone. */
    public function loadMail(string $id): ?OutgoingMail
    {
        $row = $this->db->run('SELECT mail FROM submissions WHERE id = ?', [$id])->fetch();
        if ($row === false) {
            return null;
        }
        $data = json_decode((string) $row['mail'], true);
        if (!is_array($data) || !isset($data['to'])) {
            return null;
        }
        $attachments = [];
        $rows = $this->db->run('SELECT field, name, mime_type, content FROM attachments WHERE submission_id = ? ORDER BY position', [$id]);
        foreach ($rows as $a) {
            $attachments[] = new Attachment((string) $a['field'], (string) $a['name'], (string) $a['mime_type'], Database::blobText($a['content']));
        }
        return OutgoingMail::fromArray($data, $attachments);
    }

    /** @return array<string, mixed>|false */
    public function row(string $id): array|false
    {
        return $this->db->run('SELECT id, form_id, created, status, attempts, fields, note FROM submissions WHERE id = ?', [$id])->fetch();
    }

    /**
     * Removes sent and spam posts older than $days days with their files; failed ones stay
     * until they are delivered. Also drops old captcha codes.
     *
     * @return int the number of posts removed
     */
    public function purge(int $days, int $now): int
    {
        $before = $now - $days * 86400;
        return $this->db->transaction(function () use ($before, $now): int {
            $old = "SELECT id FROM submissions WHERE created < ? AND status IN ('sent', 'spam')";
            $this->db->run("DELETE FROM attachments WHERE submission_id IN ($old)", [$before]);
            $removed = $this->db->run("DELETE FROM submissions WHERE created < ? AND status IN ('sent', 'spam')", [$before])->rowCount();
            $this->db->run('DELETE FROM captcha WHERE created < ?', [$now - CaptchaStore::LIFETIME]);
            return $removed;
        });
    }

    /** @return array<string, int> number of rows by status */
    public function counts(): array
    {
        $counts = [];
        foreach ($this->db->run('SELECT status, COUNT(*) AS n FROM submissions GROUP BY status') as $row) {
            $counts[(string) $row['status']] = (int) $row['n'];
        }
        return $counts;
    }
}
