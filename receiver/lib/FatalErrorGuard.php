<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * What a visitor sees when PHP itself gives up (memory exhausted, a time limit): the form
 * mailer's own plain page, never PHP's message with the server's paths, also on a host
 * that forces display_errors on. PHP shows only the errors error_reporting() names, so
 * the fatal ones are left out of it and answered here, at the end of the request; the
 * others go to the server's log through an error handler, never onto the page. A post
 * already stored when it happened is kept and delivered by --resend, so the visitor is
 * thanked for it instead of asked to send it again.
 */
final class FatalErrorGuard
{
    private const FATAL = E_ERROR | E_PARSE | E_CORE_ERROR | E_COMPILE_ERROR | E_USER_ERROR | E_RECOVERABLE_ERROR;
    /** Room to answer in after the memory ran out. */
    private const RESERVE_BYTES = 262144;

    private ?string $reserve;
    private string $language = 'en';
    private ?string $storedId = null;
    private bool $answered = false;
    private ?Logger $log = null;

    private function __construct()
    {
        $this->reserve = str_repeat("\0", self::RESERVE_BYTES);
    }

    /** Registers the guard for this request; output is buffered from here on. */
    public static function install(): self
    {
        $guard = new self();
        // Loaded now: after the memory ran out, loading a class may fail.
        foreach ([Pages::class, Texts::class, Response::class, Logger::class, TextDecoder::class, AddressParser::class] as $class) {
            class_exists($class);
        }
        error_reporting(E_ALL & ~self::FATAL);
        set_error_handler(static function (int $type, string $message, string $file, int $line): bool {
            if ((error_reporting() & $type) === 0) {
                return false; // silenced with @: PHP keeps it for error_get_last() and shows nothing
            }
            error_log('mailquill receiver: PHP error ' . $type . ': ' . $message . ' in ' . basename($file) . ':' . $line);
            return true;
        });
        ob_start();
        register_shutdown_function([$guard, 'onShutdown']);
        return $guard;
    }

    public function speak(string $language): void
    {
        $this->language = $language;
    }

    public function logTo(Logger $log): void
    {
        $this->log = $log;
    }

    /** The post is stored: from here on a fatal error leaves it to --resend. */
    public function postStored(string $id): void
    {
        $this->storedId = $id;
    }

    /** The response went out: nothing left to answer. */
    public function answered(): void
    {
        $this->answered = true;
    }

    /** @internal called by PHP at the end of the request */
    public function onShutdown(): void
    {
        $this->reserve = null;
        $error = error_get_last();
        if ($this->answered || $error === null || ($error['type'] & self::FATAL) === 0) {
            return;
        }
        // Where a host allows it, room for the page; a host that fixes the limit gets the reserve.
        @ini_set('memory_limit', (string) (memory_get_usage() + 16 * 1048576));
        while (ob_get_level() > 0) {
            ob_end_clean();
        }
        $details = [
            'where' => basename((string) $error['file']) . ':' . $error['line'],
            // PHP's message may name paths: only their last parts go into the log.
            'message' => (string) preg_replace('~(?:[A-Za-z]:)?[\\\\/](?:[^\s\\\\/:]+[\\\\/])+~', '', strtok((string) $error['message'], "\n")),
            'outcome' => $this->storedId === null ? 'nothing stored' : "post $this->storedId stored, --resend delivers it",
        ];
        try {
            ($this->log ?? new Logger(''))->log('fatal', $details);
        } catch (\Throwable) {
            // the page matters more than the log line
        }
        $pages = new Pages(new Texts($this->language));
        $response = $this->storedId !== null ? $pages->thanks() : $pages->error(500, 'unavailable');
        if (!headers_sent()) {
            header_remove();
        }
        $response->emit();
    }
}
