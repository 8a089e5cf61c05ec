<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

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
        $now = $this->clock !== null ? ($this->clock)() : time();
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
                '--resend' => $this->resend($now),
                '--purge' => $this->purge($command['days'], $now),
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

    private function resend(int $now): int
    {
        if ($this->transport === null) {
            fwrite($this->err, "no mail transport: the configuration is incomplete or phpmailer/ is missing\n");
            return 1;
        }
        $store = new SubmissionStore(($this->openDatabase)());
        [$sent, $failed, $givenUp] = [0, 0, []];
        $done = [];
        // One row at a time, its attempt counted as it is claimed: a row that kills this
        // process has still counted, and the next run takes the others first.
        while (($claim = $store->claimNext($now, $done)) !== null) {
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
                $outcome = SubmissionStatus::Failed;
            }
            match ($outcome) {
                SubmissionStatus::Sent => $sent++,
                SubmissionStatus::Failed => $failed++,
                default => $givenUp[] = $claim->id,
            };
        }
        fwrite($this->out, "resend: $sent sent, $failed failed" . ($givenUp === [] ? '' : ', ' . count($givenUp) . ' given up')
            . "\n");
        foreach ($givenUp as $id) {
            $row = $store->row($id);
            fwrite($this->out, "  given up: $id (" . ($row === false ? '' : (string) $row['note']) . ")\n");
        }
        if ($givenUp !== []) {
            fwrite($this->out, "  (kept: php formmail.php --list shows them)\n");
        }
        return $failed === 0 && $givenUp === [] ? 0 : 1;
    }

    /** @return SubmissionStatus what became of the row: Sent, Failed or Abandoned */
    private function resendOne(SubmissionStore $store, Claim $claim): SubmissionStatus
    {
        $id = $claim->id;
        $attempts = $claim->attempts;
        $giveUp = function (string $why) use ($store, $claim): SubmissionStatus {
            $store->markAbandoned($claim, $why);
            $this->log->log('resend-given-up', ['id' => $claim->id, 'reason' => $why]);
            return SubmissionStatus::Abandoned;
        };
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
        try {
            $this->transport->send($mail);
            $store->markSent($claim);
            $this->log->log('resent', ['id' => $id]);
            return SubmissionStatus::Sent;
        } catch (MailError $e) {
            if ($attempts >= $this->config->resendMaxAttempts()) {
                return $giveUp("$attempts attempts failed, the last: " . $e->getMessage());
            }
            $store->markFailed($claim, $e->getMessage());
            $this->log->log('resend-failed', ['id' => $id, 'attempts' => $attempts, 'error' => $e->getMessage()]);
            return SubmissionStatus::Failed;
        }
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
     * CSV for a spreadsheet: UTF-8 with a byte order mark, a header row, one post a row,
     * a column per field name in the order the names first appear.
     *
     * @param array{spam: bool, since: int, form: string} $command
     */
    private function export(array $command): int
    {
        $store = new SubmissionStore(($this->openDatabase)());
        $columns = [];
        foreach ($store->posts($command['since'], $command['spam'], $command['form']) as $row) {
            foreach (array_keys(self::namedFields($row)) as $name) {
                $columns[$name] = true;
            }
        }
        $columns = array_keys($columns);
        fwrite($this->out, "\xEF\xBB\xBF");
        self::csvLine($this->out, ['received (UTC)', 'status', 'form', 'form id', ...$columns]);
        foreach ($store->posts($command['since'], $command['spam'], $command['form']) as $row) {
            $values = self::namedFields($row);
            $cells = [gmdate('Y-m-d H:i:s', (int) $row['created']), (string) $row['status'], (string) $row['form_label'],
                (string) $row['form_id']];
            foreach ($columns as $name) {
                $cells[] = $values[$name] ?? '';
            }
            self::csvLine($this->out, $cells);
        }
        return 0;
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
     * A post's fields by column name; a name posted twice gets a second column.
     *
     * @param array<string, mixed> $row
     * @return array<string, string>
     */
    private static function namedFields(array $row): array
    {
        $named = [];
        foreach (self::fieldsOf($row) as $field) {
            $column = $field->name;
            for ($n = 2; array_key_exists($column, $named); $n++) {
                $column = "$field->name ($n)";
            }
            $named[$column] = $field->value;
        }
        return $named;
    }

    /**
     * One CSV line (RFC 4180, CR LF). A cell a spreadsheet would read as a formula gets a
     * leading apostrophe, so that what a visitor typed is never run.
     *
     * @param resource $out
     * @param list<string> $cells
     */
    private static function csvLine($out, array $cells): void
    {
        $cells = array_map(static fn (string $c): string => preg_match('~^[=+\-@\t\r]~', $c) === 1 ? "'" . $c : $c, $cells);
        fputcsv($out, $cells, ',', '"', '', "\r\n");
    }
}
