<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * The command line, for cron: --resend delivers the posts whose mail failed, --purge DAYS
 * removes sent and spam posts older than DAYS days.
 */
final class Cli
{
    public const USAGE = "usage: php formmail.php --resend\n       php formmail.php --purge DAYS\n";

    /** @param resource $out @param resource $err */
    public function __construct(
        private readonly ?Config $config,
        private readonly Logger $log,
        private readonly \Closure $openDatabase,
        private readonly ?MailTransport $transport,
        private $out = STDOUT,
        private $err = STDERR,
        private readonly ?\Closure $clock = null,
    ) {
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
        $now = $this->clock !== null ? ($this->clock)() : time();
        try {
            if ($args === ['--resend']) {
                return $this->resend($now);
            }
            if (count($args) === 2 && $args[0] === '--purge') {
                if (preg_match('~^[0-9]{1,5}$~D', $args[1]) !== 1 || (int) $args[1] < 1) {
                    fwrite($this->err, "--purge needs a whole number of days, at least 1\n");
                    return 2;
                }
                $removed = (new SubmissionStore(($this->openDatabase)()))->purge((int) $args[1], $now);
                $this->log->log('purge', ['days' => (int) $args[1], 'removed' => $removed]);
                fwrite($this->out, "purge: $removed posts removed\n");
                return 0;
            }
        } catch (\Throwable $e) {
            $this->log->log('error', ['type' => get_class($e), 'message' => $e->getMessage()]);
            fwrite($this->err, 'error: ' . $e->getMessage() . "\n");
            return 1;
        }
        fwrite($this->err, self::USAGE);
        return 2;
    }

    private function resend(int $now): int
    {
        if ($this->transport === null) {
            fwrite($this->err, "no mail transport: the configuration is incomplete or phpmailer/ is missing\n");
            return 1;
        }
        $store = new SubmissionStore(($this->openDatabase)());
        [$sent, $failed] = [0, 0];
        foreach ($store->claimPending($now) as [$id, $claim]) {
            $mail = $store->loadMail($id);
            // Only recipients the configuration still allows: it may have changed since.
            $allowed = array_map('strtolower', $this->config->recipients());
            $to = $mail === null ? [] : array_values(array_filter($mail->to,
                static fn (string $a): bool => in_array(strtolower($a), $allowed, true)));
            if ($mail === null || $to === []) {
                $why = $mail === null ? 'stored mail unreadable' : 'no recipient is allowed any more';
                $store->markFailed($id, $claim, $why);
                $this->log->log('resend-failed', ['id' => $id, 'error' => $why]);
                $failed++;
                continue;
            }
            $mail = new OutgoingMail($to, $mail->replyTo, $mail->subject, $mail->body, $mail->altBody, $mail->contentType, $mail->attachments);
            try {
                $this->transport->send($mail);
                $store->markSent($id, $claim);
                $this->log->log('resent', ['id' => $id]);
                $sent++;
            } catch (MailError $e) {
                $store->markFailed($id, $claim, $e->getMessage());
                $this->log->log('resend-failed', ['id' => $id, 'error' => $e->getMessage()]);
                $failed++;
            }
        }
        fwrite($this->out, "resend: $sent sent, $failed failed\n");
        return $failed === 0 ? 0 : 1;
    }
}
