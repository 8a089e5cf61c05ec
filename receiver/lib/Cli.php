<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * The command line. For cron: --resend delivers the posts whose mail failed, --purge
 * DAYS removes old posts. For the site owner: --list shows what was stored, --export csv
 * writes it for a spreadsheet. Each runs as the owner of the data folder (the web
 * server's user), so that every file it makes stays writable for the web server.
 */
final class Cli
{
    public const USAGE = "usage: php formmail.php --resend\n"
        . "       php formmail.php --purge DAYS\n"
        . "       php formmail.php --list [--spam] [--since YYYY-MM-DD]\n"
        . "       php formmail.php --export csv [--spam] [--since YYYY-MM-DD] [--form NAME]\n";
    public const NOTHING_STORED = "nothing stored yet\n";
    /** How much memory a mail takes to send, as a multiple of its stored size. */
    public const SEND_MEMORY_FACTOR = 8;

    /** @var \Closure(string): (int|false) */
    private \Closure $ownerOf;
    /** @var \Closure(): int */
    private \Closure $currentUser;
    /** @var \Closure(): ?int */
    private \Closure $memoryBudget;

    /**
     * @param resource $out
     * @param resource $err
     * @param string|null $dataDir the data folder; null when there is none yet
     * @param (\Closure(string): (int|false))|null $ownerOf a file's owner (user id)
     * @param (\Closure(): int)|null $currentUser the user id this process runs as
     * @param (\Closure(): ?int)|null $memoryBudget the bytes this process may still take (null: no limit)
     */
    public function __construct(
        private readonly ?Config $config,
        private readonly Logger $log,
        private readonly \Closure $openDatabase,
        private readonly ?MailTransport $transport,
        private $out = STDOUT,
        private $err = STDERR,
        private readonly ?\Closure $clock = null,
        private readonly ?string $dataDir = null,
        ?\Closure $ownerOf = null,
        ?\Closure $currentUser = null,
        ?\Closure $memoryBudget = null,
    ) {
        $this->ownerOf = $ownerOf ?? static fn(string $path): int|false => @fileowner($path);
        $this->currentUser = $currentUser ?? static fn (): int => function_exists('posix_geteuid') ? posix_geteuid() : -1;
        $this->memoryBudget = $memoryBudget ?? self::memoryBudget(...);
    }

    /** @param list<string> $args the arguments after the script name */
    public function run(array $args): int
    {
        if ($args === [] || in_array($args[0], ['-h', '--help'], true)) {
            fwrite($args === [] ? $this->err : $this->out, self::USAGE);
            return $args === [] ? 2 : 0;
        }
        if ($this->config === null) {
            fwrite($this->err, "config.php is missing beside formmail.php\n");
            return 2;
        }
        $command = $this->parse($args);
        if (is_string($command)) {
            fwrite($this->err, $command);
            return 2;
        }
        $refusal = $this->ownerRefusal();
        if ($refusal !== '') {
            fwrite($this->err, $refusal);
            return 1;
        }
        if ($this->dataDir === null && $this->config->database()['dsn'] === '') {
            fwrite($this->out, self::NOTHING_STORED);
            return 0;
        }
        try {
            return match ($command['name']) {
                '--resend' => $this->resend(),
                '--purge' => $this->purge($command['days'], $this->now()),
                '--list' => $this->list($command),
                default => $this->export($command),
            };
        } catch (\Throwable $e) {
            $this->log->log('error', ['type' => get_class($e), 'message' => $e->getMessage()]);
            fwrite($this->err, 'error: ' . $e->getMessage() . "\n");
            return 1;
        }
    }

    /**
     * @param list<string> $args
     * @return array{name: string, days: int, spam: bool, since: int, form: string}|string the command, or a
     *         usage message
     */
    private function parse(array $args): array|string
    {
        $name = $args[0];
        $command = ['name' => $name, 'days' => 0, 'spam' => false, 'since' => 0, 'form' => ''];
        if ($name === '--resend' && count($args) === 1) {
            return $command;
        }
        if ($name === '--purge' && count($args) === 2) {
            if (preg_match('~^[0-9]{1,5}$~D', $args[1]) !== 1 || (int) $args[1] < 1) {
                return "--purge needs a whole number of days, at least 1\n";
            }
            $command['days'] = (int) $args[1];
            return $command;
        }
        if ($name === '--export') {
            if (($args[1] ?? '') !== 'csv') {
                return "--export needs the format: --export csv\n" . self::USAGE;
            }
            $args = array_slice($args, 1);
        } elseif ($name !== '--list') {
            return self::USAGE;
        }
        for ($i = 1; $i < count($args); $i++) {
            $option = $args[$i];
            if ($option === '--spam') {
                $command['spam'] = true;
            } elseif ($option === '--since' && isset($args[$i + 1])) {
                $day = \DateTimeImmutable::createFromFormat('!Y-m-d', $args[++$i], new \DateTimeZone('UTC'));
                if ($day === false || $day->format('Y-m-d') !== $args[$i]) {
                    return "--since needs a date YYYY-MM-DD\n";
                }
                $command['since'] = $day->getTimestamp();
            } elseif ($option === '--form' && $name === '--export' && isset($args[$i + 1])) {
                $command['form'] = $args[++$i];
            } else {
                return self::USAGE;
            }
        }
        return $command;
    }

    /** Why this process must not touch the data folder ('' when it may). */
    private function ownerRefusal(): string
    {
        if ($this->dataDir === null) {
            return '';
        }
        $owner = ($this->ownerOf)($this->dataDir);
        $me = ($this->currentUser)();
        if ($owner === false || $me < 0 || $owner === $me) {
            return '';
        }
        // Files made by another user (the SQLite journal, the log) would lock the web server out.
        $name = function_exists('posix_getpwuid') ? (posix_getpwuid($owner)['name'] ?? (string) $owner) : (string) $owner;
        return "The data folder belongs to the user $name, the web server's user: run this as that user, "
            . "for example: sudo -u $name php formmail.php ...\n";
    }

    private function purge(int $days, int $now): int
    {
        $removed = (new SubmissionStore(($this->openDatabase)()))->purge($days, $now, $this->config->keepUndeliveredDays());
        $this->log->log('purge', ['days' => $days, 'removed' => $removed]);
        fwrite($this->out, "purge: $removed posts removed\n");
        return 0;
    }

    /** The time now: taken afresh for every step, since a run may last (a backlog, a slow mail server). */
    private function now(): int
    {
        return $this->clock !== null ? ($this->clock)() : time();
    }

    private function resend(): int
    {
        if ($this->transport === null) {
            fwrite($this->err, "no mail transport: the configuration is incomplete or phpmailer/ is missing\n");
            return 1;
        }
        $store = new SubmissionStore(($this->openDatabase)());
        $counts = ['sent' => 0, 'failed' => 0, 'logged' => 0, 'lost' => 0];
        $givenUp = [];
        $done = [];
        // One row at a time, its attempt counted and its time set as it is claimed: a row
        // that kills this process has still counted, the next run takes the others first,
        // and a row claimed late in a long run is not taken for abandoned by the next one.
        while (($claim = $store->claimNext($this->now(), $done)) !== null) {
            $done[] = $claim->id;
            try {
                $outcome = $this->resendOne($store, $claim);
            } catch (\Throwable $e) {
                // Whatever one row does, the others still get their turn.
                $store->markFailed($claim, get_class($e) . ': ' . $e->getMessage());
                $this->log->log('resend-failed', [
                    'id' => $claim->id,
                    'attempts' => $claim->attempts,
                    'error' => get_class($e),
                ]);
                $outcome = 'failed';
            }
            if ($outcome === 'given up') {
                $givenUp[] = $claim->id;
            } else {
                $counts[$outcome]++;
            }
        }
        fwrite($this->out, "resend: {$counts['sent']} sent, {$counts['failed']} failed"
            . ($givenUp === [] ? '' : ', ' . count($givenUp) . ' given up')
            . ($counts['logged'] === 0 ? '' : ", {$counts['logged']} sent before (the log says so), not sent again")
            . ($counts['lost'] === 0 ? '' : ", {$counts['lost']} taken over by another run")
            . "\n");
        foreach ($givenUp as $id) {
            $row = $store->row($id);
            fwrite($this->out, "  given up: $id (" . ($row === false ? '' : (string) $row['note']) . ")\n");
        }
        if ($givenUp !== []) {
            fwrite($this->out, "  (kept: php formmail.php --list shows them)\n");
        }
        return $counts['failed'] === 0 && $givenUp === [] ? 0 : 1;
    }

    /** @return 'sent'|'failed'|'given up'|'logged'|'lost' what became of the row */
    private function resendOne(SubmissionStore $store, Claim $claim): string
    {
        $id = $claim->id;
        $attempts = $claim->attempts;
        $giveUp = function (string $why) use ($store, $claim): string {
            $store->markAbandoned($claim, $why);
            $this->log->log('resend-given-up', ['id' => $claim->id, 'reason' => $why]);
            return 'given up';
        };
        if ($claim->takenOver && $this->log->records(['sent', 'resent'], $id)) {
            // Its sender mailed it and could not write the mark (a full disk): the log, written
            // first, says so. Without such a line it is mailed again: rather twice than never.
            $store->markSent($claim);
            $this->log->log('resend-skipped', ['id' => $id, 'reason' => 'the log records it as sent']);
            return 'logged';
        }
        if ($attempts > $this->config->resendMaxAttempts()) {
            // Its sender died on it every time (it is claimed, never settled).
            return $giveUp(($attempts - 1) . ' attempts did not finish');
        }
        $budget = ($this->memoryBudget)();
        $needed = $store->storedSize($id) * self::SEND_MEMORY_FACTOR;
        if ($budget !== null && $needed > $budget) {
            return $giveUp('too large to send within PHP\'s memory_limit (about ' . (int) ceil($needed / 1048576) . ' MB needed)');
        }
        $mail = $store->loadMail($id);
        // Only recipients the configuration still allows: it may have changed since.
        $allowed = array_map('strtolower', $this->config->recipients());
        $to = $mail === null ? [] : array_values(array_filter(
            $mail->to,
            static fn (string $a): bool => in_array(strtolower($a), $allowed, true)
        ));
        if ($mail === null || $to === []) {
            return $giveUp($mail === null ? 'stored mail unreadable' : 'no recipient is allowed any more');
        }
        $mail = new OutgoingMail($to, $mail->replyTo, $mail->subject, $mail->body, $mail->altBody, $mail->contentType, $mail->attachments);
        // Loading a large post takes a while: the claim is renewed, and a claim lost meanwhile
        // (another run took the row over) means this run must not mail it too.
        if (!$store->renew($claim, $this->now())) {
            $this->log->log('resend-lost', ['id' => $id, 'reason' => 'another run took the post over']);
            return 'lost';
        }
        try {
            $this->transport->send($mail);
        } catch (MailError $e) {
            if ($attempts >= $this->config->resendMaxAttempts()) {
                return $giveUp("$attempts attempts failed, the last: " . $e->getMessage());
            }
            $store->markFailed($claim, $e->getMessage());
            $this->log->log('resend-failed', ['id' => $id, 'attempts' => $attempts, 'error' => $e->getMessage()]);
            return 'failed';
        }
        // As on the web: the log first, so that a mark that cannot be written leaves a trace.
        $this->log->log('resent', ['id' => $id]);
        try {
            $store->markSent($claim);
        } catch (\Throwable $e) {
            $this->log->log('mark-failed', ['id' => $id, 'error' => get_class($e) . ': ' . $e->getMessage()]);
        }
        return 'sent';
    }

    /** The memory this process may still take, or null without a limit. */
    private static function memoryBudget(): ?int
    {
        $limit = Application::bytes((string) ini_get('memory_limit'));
        if ($limit <= 0) {
            return null;
        }
        return max(0, $limit - memory_get_usage());
    }

    /** @param array{spam: bool, since: int} $command */
    private function list(array $command): int
    {
        $store = new SubmissionStore(($this->openDatabase)());
        $count = 0;
        foreach ($store->posts($command['since'], $command['spam']) as $row) {
            $count++;
            $line = gmdate('Y-m-d H:i:s', (int) $row['created']) . ' UTC  ' . str_pad((string) $row['status'], 9)
                . '  form ' . ($row['form_id'] === '' ? '-' : $row['form_id'])
                . ($row['form_label'] === '' ? '' : ' (' . $row['form_label'] . ')') . '  ' . $row['id'];
            fwrite($this->out, $line . "\n");
            if ((string) $row['note'] !== '') {
                fwrite($this->out, '    ' . TextDecoder::singleLine((string) $row['note']) . "\n");
            }
            $fields = [];
            foreach (self::fieldsOf($row) as $field) {
                $fields[] = $field->name . ': ' . TextDecoder::cut(TextDecoder::singleLine($field->value), 80);
            }
            if ($fields !== []) {
                fwrite($this->out, '    ' . implode(' | ', $fields) . "\n");
            }
        }
        fwrite($this->out, match ($count) {
            0 => "no posts\n", 1 => "1 post\n", default => "$count posts\n"
        });
        return 0;
    }

    /**
     * CSV for a spreadsheet: UTF-8 with a byte order mark, a header row, one post a row.
     * The columns are the fields the rule sets of config.php list for the forms of the
     * posts exported, in their order; whatever else a post holds (fields its form does
     * not list, a name posted twice, every field of a form whose rule set lists none)
     * goes into one last column, so that posts with made-up field names cannot add
     * columns.
     *
     * @param array{spam: bool, since: int, form: string} $command
     */
    private function export(array $command): int
    {
        $store = new SubmissionStore(($this->openDatabase)());
        $fieldsOf = [];
        foreach ($this->config->ruleSets() as $set) {
            $fieldsOf[$set->label] ??= $set->postedFieldNames() ?? [];
        }
        $labels = [];
        foreach ($store->posts($command['since'], $command['spam'], $command['form']) as $row) {
            foreach (self::labelsOf($row) as $label) {
                $labels[$label] = true;
            }
        }
        $columns = [];
        foreach ($fieldsOf as $label => $names) {
            if (isset($labels[$label])) {
                array_push($columns, ...array_diff($names, $columns));
            }
        }
        fwrite($this->out, "\xEF\xBB\xBF");
        self::csvLine($this->out, ['received (UTC)', 'status', 'form', 'form id', ...$columns, 'other fields']);
        foreach ($store->posts($command['since'], $command['spam'], $command['form']) as $row) {
            $own = [];
            foreach (self::labelsOf($row) as $label) {
                array_push($own, ...($fieldsOf[$label] ?? []));
            }
            $values = [];
            $other = [];
            foreach (self::fieldsOf($row) as $field) {
                if (in_array($field->name, $own, true) && !array_key_exists($field->name, $values)) {
                    $values[$field->name] = $field->value;
                } else {
                    $other[] = $field->name . ': ' . $field->value;
                }
            }
            $cells = [gmdate('Y-m-d H:i:s', (int) $row['created']), (string) $row['status'], (string) $row['form_label'],
                (string) $row['form_id']];
            foreach ($columns as $name) {
                $cells[] = $values[$name] ?? '';
            }
            $cells[] = implode("\n", $other);
            self::csvLine($this->out, $cells);
        }
        return 0;
    }

    /**
     * The labels of the rule sets a stored post was filed under.
     *
     * @param array<string, mixed> $row
     * @return list<string>
     */
    private static function labelsOf(array $row): array
    {
        return array_values(array_filter(explode(', ', (string) $row['form_label']), static fn (string $l): bool => $l !== ''));
    }

    /**
     * @param array<string, mixed> $row
     * @return list<Field>
     */
    private static function fieldsOf(array $row): array
    {
        $stored = json_decode((string) $row['fields'], true);
        if (!is_array($stored)) {
            return [];
        }
        return array_values(array_filter(array_map([Field::class, 'fromStored'], $stored)));
    }

    /**
     * One CSV line (RFC 4180, CR LF), every cell made safe with csvCell().
     *
     * @param resource $out
     * @param list<string> $cells
     */
    private static function csvLine($out, array $cells): void
    {
        fputcsv($out, array_map([self::class, 'csvCell'], $cells), ',', '"', '', "\r\n");
    }

    /**
     * A cell a spreadsheet would read as a formula gets a leading apostrophe, so that
     * what a visitor typed is never run: one that starts with a formula sign (also its
     * full-width and small forms) once the spreadsheet has trimmed what it trims before
     * (blanks, tabs, line breaks, the no-break, zero-width and other invisible spaces, a
     * byte order mark), and one that starts with a tab or a carriage return.
     */
    public static function csvCell(string $cell): string
    {
        $cell = mb_check_encoding($cell, 'UTF-8') ? $cell : mb_scrub($cell, 'UTF-8');
        $trimmed = (string) preg_replace(
            '~^[\x{0009}-\x{000D}\x{0020}\x{0085}\x{00A0}\x{1680}\x{180E}\x{2000}-\x{200F}\x{2028}-\x{202F}'
            . '\x{205F}-\x{2064}\x{2066}-\x{206F}\x{3000}\x{FEFF}]+~u',
            '',
            $cell
        );
        $formula = preg_match('~^[=+\-@\x{FF1D}\x{FF0B}\x{FF0D}\x{FF20}\x{2212}\x{FE62}\x{FE63}\x{FE66}\x{FE6B}]~u', $trimmed) === 1;
        return $formula || preg_match('~^[\t\r]~', $cell) === 1 ? "'" . $cell : $cell;
    }
}
