<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * Every accepted post with its files, written before its mail goes out.
 *
 * status: stored (written; a sender holds it, see claim), sent, failed (waits for
 * --resend), spam (caught by the robot filter; never mailed), abandoned (given up after
 * too many attempts, or too large to send; kept for the site owner). A sender owns a
 * row through its claim token; --resend takes over a "stored" row only when its sender
 * has been gone for an hour. Every attempt is counted when the row is claimed, so a
 * sender that dies on a row has still counted it.
 *
 * The post is flushed to disk before its mail goes out; the later status marks are
 * not: a mark lost in a power cut leaves the row "stored", so --resend delivers it
 * (possibly a second time) rather than never.
 */
final class SubmissionStore
{
    public const STALE_CLAIM = 3600;
    /** After the first retry, a failed row waits this long, doubled with each attempt ... */
    public const RETRY_DELAY = 900;
    /** ... up to a day. */
    public const MAX_RETRY_DELAY = 86400;
    public const UNDELIVERED = ['failed', 'stored', 'abandoned'];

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
    public function store(string $formId, string $status, array $fields, ?OutgoingMail $mail, array $attachments, string $note,
        int $now, string $formLabel = ''): array
    {
        $id = bin2hex(random_bytes(16));
        $claim = bin2hex(random_bytes(16));
        // A row stored for sending is claimed by its sender at once: that is its first attempt.
        $attempts = $status === 'stored' ? 1 : 0;
        $this->db->durableTransaction(function () use ($id, $claim, $formId, $status, $attempts, $fields, $mail, $attachments, $note, $now, $formLabel): void {
            $this->db->run(
                'INSERT INTO submissions (id, form_id, created, status, attempts, claimed_at, claim, fields, mail, note, form_label)
                 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
                [$id, $formId, $now, $status, $attempts, $now, $claim,
                    json_encode($fields, JSON_UNESCAPED_UNICODE | JSON_THROW_ON_ERROR | JSON_INVALID_UTF8_SUBSTITUTE),
                    json_encode($mail?->toArray() ?? [], JSON_UNESCAPED_UNICODE | JSON_THROW_ON_ERROR | JSON_INVALID_UTF8_SUBSTITUTE),
                    $note, $formLabel]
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
        return $this->settle($id, $claim, 'sent', null);
    }

    public function markFailed(string $id, string $claim, string $note): bool
    {
        return $this->settle($id, $claim, 'failed', $note);
    }

    /** Gives up on a claimed row: it stays stored for the site owner, never sent again by itself. */
    public function markAbandoned(string $id, string $claim, string $note): bool
    {
        return $this->settle($id, $claim, 'abandoned', $note);
    }

    private function settle(string $id, string $claim, string $status, ?string $note): bool
    {
        $setNote = $note === null ? '' : ', note = ?';
        $params = $note === null ? [$status, $id, $claim] : [$status, TextDecoder::cut(Logger::withoutAddresses($note), 500), $id, $claim];
        return $this->db->run(
            "UPDATE submissions SET status = ?, claim = NULL$setNote WHERE id = ? AND claim = ? AND status = 'stored'",
            $params
        )->rowCount() === 1;
    }

    /** How long a failed row with $attempts attempts waits before the next one. */
    public static function retryDelay(int $attempts): int
    {
        if ($attempts <= 1) {
            return 0; // the sender's own attempt failed: the next run tries again
        }
        return (int) min(self::MAX_RETRY_DELAY, self::RETRY_DELAY * 2 ** min(20, $attempts - 2));
    }

    /**
     * Takes over the next row that waits for its mail and is due (a failed one whose
     * delay has passed, or a stored one whose sender vanished), counting the attempt.
     * Rows tried least come first. Each row goes to exactly one caller, however many run
     * at once. Null when no row is due.
     *
     * @param list<string> $skip ids this run has already dealt with
     * @return array{0: string, 1: string, 2: int}|null id, claim token and attempts so far
     */
    public function claimNext(int $now, array $skip = []): ?array
    {
        $stale = $now - self::STALE_CLAIM;
        $rows = $this->db->run(
            "SELECT id, status, attempts, claimed_at FROM submissions
             WHERE status = 'failed' OR (status = 'stored' AND claimed_at < ?) ORDER BY attempts, created",
            [$stale]
        );
        $candidate = null;
        foreach ($rows as $row) {
            $due = $row['status'] === 'stored'
                || (int) $row['claimed_at'] <= $now - self::retryDelay((int) $row['attempts']);
            if ($due && !in_array((string) $row['id'], $skip, true)) {
                $candidate = $row;
                break;
            }
        }
        $rows->closeCursor();
        if ($candidate === null) {
            return null;
        }
        $claim = bin2hex(random_bytes(16));
        // Unchanged since it was read, or another run took it meanwhile.
        $taken = $this->db->run(
            "UPDATE submissions SET status = 'stored', claimed_at = ?, claim = ?, attempts = attempts + 1
             WHERE id = ? AND status = ? AND attempts = ? AND claimed_at = ?",
            [$now, $claim, (string) $candidate['id'], (string) $candidate['status'], (int) $candidate['attempts'],
                (int) $candidate['claimed_at']]
        )->rowCount();
        if ($taken !== 1) {
            // Lost the race for this row: look again without it.
            return $this->claimNext($now, [...$skip, (string) $candidate['id']]);
        }
        return [(string) $candidate['id'], $claim, (int) $candidate['attempts'] + 1];
    }

    /** Roughly how many bytes the stored mail of a row takes, its files included. */
    public function storedSize(string $id): int
    {
        $row = $this->db->run(
            'SELECT LENGTH(mail) AS mail, (SELECT COALESCE(SUM(size), 0) FROM attachments WHERE submission_id = ?) AS files
             FROM submissions WHERE id = ?',
            [$id, $id]
        )->fetch();
        return $row === false ? 0 : (int) $row['mail'] + (int) $row['files'];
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
        return $this->db->run('SELECT id, form_id, created, status, attempts, fields, note, form_label FROM submissions WHERE id = ?', [$id])->fetch();
    }

    /**
     * The stored posts from $since on, oldest first, without their mails (which may be
     * large): id, created, status, form_id, form_label, fields (JSON) and note.
     *
     * @return \Generator<int, array<string, mixed>>
     */
    public function posts(int $since, bool $withSpam, string $formLabel = ''): \Generator
    {
        $rows = $this->db->run(
            'SELECT id, created, status, form_id, form_label, fields, note FROM submissions WHERE created >= ?'
            . ($withSpam ? '' : " AND status <> 'spam'") . ' ORDER BY created, id',
            [$since]
        );
        foreach ($rows as $row) {
            if ($formLabel === '' || in_array($formLabel, explode(', ', (string) $row['form_label']), true)) {
                yield $row;
            }
        }
    }

    /**
     * Removes sent and spam posts older than $days days with their files, and posts that
     * were never delivered (failed, stuck or given up) once they are older than
     * $undeliveredDays (never sooner than the others). Also drops old captcha codes.
     *
     * @return int the number of posts removed
     */
    public function purge(int $days, int $now, int $undeliveredDays = 180): int
    {
        $before = $now - $days * 86400;
        $undeliveredBefore = $now - max($days, $undeliveredDays) * 86400;
        // A stored row younger than a claim's lifetime may still be on its way out.
        $staleClaim = $now - self::STALE_CLAIM;
        return $this->db->transaction(function () use ($before, $undeliveredBefore, $staleClaim, $now): int {
            $old = "SELECT id FROM submissions WHERE (created < ? AND status IN ('sent', 'spam'))
                OR (created < ? AND (status IN ('failed', 'abandoned') OR (status = 'stored' AND claimed_at < ?)))";
            $params = [$before, $undeliveredBefore, $staleClaim];
            $this->db->run("DELETE FROM attachments WHERE submission_id IN ($old)", $params);
            $removed = $this->db->run("DELETE FROM submissions WHERE id IN ($old)", $params)->rowCount();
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
