<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * Every accepted post with its files, written before its mail goes out.
 *
 * status: stored (written; a sender holds it, see claim), sent, failed (waits for
 * --resend), spam (caught by the robot filter; never mailed), abandoned (given up after
 * too many attempts, or too large to send; kept for the site owner). A sender owns a
 * row through its claim token and the time of its claim, renewed while it sends; --resend
 * takes over a "stored" row only when its claim has not been renewed for an hour. Every
 * attempt is counted when the row is claimed, so a sender that dies on a row has still
 * counted it.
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

    public function __construct(private readonly Database $db)
    {
    }

    /**
     * Writes a post and its attachments in one transaction.
     *
     * @param list<Field> $fields
     * @param list<Attachment> $attachments
     * @return Claim the row and the hold of its sender
     */
    public function store(
        string $formId,
        SubmissionStatus $status,
        array $fields,
        ?OutgoingMail $mail,
        array $attachments,
        string $note,
        int $now,
        string $formLabel = ''
    ): Claim {
        // A row stored for sending is claimed by its sender at once: that is its first attempt.
        $claim = new Claim(
            bin2hex(random_bytes(16)),
            bin2hex(random_bytes(16)),
            $status === SubmissionStatus::Stored ? 1 : 0
        );
        $json = JSON_UNESCAPED_UNICODE | JSON_THROW_ON_ERROR | JSON_INVALID_UTF8_SUBSTITUTE;
        $storedFields = json_encode(array_map(static fn (Field $f): array => $f->toStored(), $fields), $json);
        $row = [$claim->id, $formId, $now, $status->value, $claim->attempts, $now, $claim->token,
            $storedFields, json_encode($mail?->toArray() ?? [], $json), $note, $formLabel];
        $this->db->durableTransaction(function () use ($row, $claim, $attachments): void {
            $this->db->run(
                'INSERT INTO submissions
                 (id, form_id, created, status, attempts, claimed_at, claim, fields, mail, note, form_label)
                 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
                $row
            );
            foreach ($attachments as $position => $attachment) {
                $this->db->runWithBlob(
                    'INSERT INTO attachments (submission_id, position, field, name, mime_type, size, content)
                     VALUES (:id, :position, :field, :name, :mime, :size, :content)',
                    [':id' => $claim->id, ':position' => $position, ':field' => $attachment->field,
                        ':name' => $attachment->name, ':mime' => $attachment->mimeType, ':size' => $attachment->size()],
                    ':content',
                    $attachment->content
                );
            }
        });
        return $claim;
    }

    /** Marks a row sent; false when the claim was lost meanwhile. */
    public function markSent(Claim $claim): bool
    {
        return $this->settle($claim, SubmissionStatus::Sent, null);
    }

    public function markFailed(Claim $claim, string $note): bool
    {
        return $this->settle($claim, SubmissionStatus::Failed, $note);
    }

    /** Gives up on a claimed row: it stays stored for the site owner, never sent again by itself. */
    public function markAbandoned(Claim $claim, string $note): bool
    {
        return $this->settle($claim, SubmissionStatus::Abandoned, $note);
    }

    private function settle(Claim $claim, SubmissionStatus $status, ?string $note): bool
    {
        $setNote = $note === null ? '' : ', note = ?';
        $params = [$status->value];
        if ($note !== null) {
            $params[] = TextDecoder::cut(Logger::withoutAddresses($note), 500);
        }
        array_push($params, $claim->id, $claim->token, SubmissionStatus::Stored->value);
        return $this->db->run(
            "UPDATE submissions SET status = ?, claim = NULL$setNote WHERE id = ? AND claim = ? AND status = ?",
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
     */
    public function claimNext(int $now, array $skip = []): ?Claim
    {
        $stale = $now - self::STALE_CLAIM;
        $stored = SubmissionStatus::Stored->value;
        $rows = $this->db->run(
            'SELECT id, status, attempts, claimed_at FROM submissions
             WHERE status = ? OR (status = ? AND claimed_at < ?) ORDER BY attempts, created',
            [SubmissionStatus::Failed->value, $stored, $stale]
        );
        $candidate = null;
        foreach ($rows as $row) {
            $due = $row['status'] === $stored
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
        $claim = new Claim(
            (string) $candidate['id'],
            bin2hex(random_bytes(16)),
            (int) $candidate['attempts'] + 1,
            $candidate['status'] === $stored
        );
        // Unchanged since it was read, or another run took it meanwhile.
        $taken = $this->db->run(
            'UPDATE submissions SET status = ?, claimed_at = ?, claim = ?, attempts = attempts + 1
             WHERE id = ? AND status = ? AND attempts = ? AND claimed_at = ?',
            [$stored, $now, $claim->token, $claim->id, (string) $candidate['status'], (int) $candidate['attempts'],
                (int) $candidate['claimed_at']]
        )->rowCount();
        if ($taken !== 1) {
            // Lost the race for this row: look again without it.
            return $this->claimNext($now, [...$skip, $claim->id]);
        }
        return $claim;
    }

    /**
     * Renews a claim's time, so that no other run takes the row over while its holder
     * still works on it. False when the claim was lost meanwhile: the row is another's
     * now, and its holder must not send it.
     */
    public function renew(Claim $claim, int $now): bool
    {
        return $this->db->run(
            'UPDATE submissions SET claimed_at = ? WHERE id = ? AND claim = ? AND status = ?',
            [$now, $claim->id, $claim->token, SubmissionStatus::Stored->value]
        )->rowCount() === 1;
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
        $rows = $this->db->run(
            'SELECT field, name, mime_type, content FROM attachments WHERE submission_id = ? ORDER BY position',
            [$id]
        );
        foreach ($rows as $a) {
            $attachments[] = new Attachment(
                (string) $a['field'],
                (string) $a['name'],
                (string) $a['mime_type'],
                Database::blobText($a['content'])
            );
        }
        return OutgoingMail::fromArray($data, $attachments);
    }

    /** @return array<string, mixed>|false */
    public function row(string $id): array|false
    {
        return $this->db->run(
            'SELECT id, form_id, created, status, attempts, fields, note, form_label FROM submissions WHERE id = ?',
            [$id]
        )->fetch();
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
            . ($withSpam ? '' : ' AND status <> ?') . ' ORDER BY created, id',
            $withSpam ? [$since] : [$since, SubmissionStatus::Spam->value]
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
        $params = [$before, SubmissionStatus::Sent->value, SubmissionStatus::Spam->value,
            $undeliveredBefore, SubmissionStatus::Failed->value, SubmissionStatus::Abandoned->value,
            SubmissionStatus::Stored->value, $staleClaim];
        return $this->db->transaction(function () use ($params, $now): int {
            $old = 'SELECT id FROM submissions WHERE (created < ? AND status IN (?, ?))
                OR (created < ? AND (status IN (?, ?) OR (status = ? AND claimed_at < ?)))';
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
