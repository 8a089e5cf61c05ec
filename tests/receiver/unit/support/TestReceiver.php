<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Application;
use Mailquill\Receiver\Config;
use Mailquill\Receiver\Database;
use Mailquill\Receiver\Logger;
use Mailquill\Receiver\Request;
use Mailquill\Receiver\Scrambler;

/** A receiver wired for tests: in-memory SQLite, captured mail, a clock the test sets. */
final class TestReceiver
{
    public Database $db;
    public CapturingTransport $transport;
    public Logger $log;
    public Config $config;
    public int $now = 1767225600; // 2026-01-01 00:00:00 UTC
    public Application $app;
    /** @var list<string> files the test made, removed by cleanup() */
    private array $tempFiles = [];

    /** @param array<string, mixed> $config overrides of TestReceiver::config(); null leaves a key out */
    public function __construct(array $config = [], ?Database $db = null)
    {
        // A key given as null is left out.
        $this->config = Config::fromArray(
            array_filter(array_replace(self::config(), $config), static fn ($v): bool => $v !== null),
            sys_get_temp_dir()
        );
        $this->db = $db ?? Database::fromPdo(new \PDO('sqlite::memory:'));
        $this->transport = new CapturingTransport();
        $this->log = new Logger(null);
        $this->app = new Application(
            sys_get_temp_dir(),
            $this->config,
            $this->log,
            fn (): Database => $this->db,
            $this->transport,
            fn (): int => $this->now,
            static fn (string $path): bool => is_file($path),
            static fn (): ?int => 403
        );
    }

    /** @return array<string, mixed> */
    public static function config(): array
    {
        return [
            'key' => 77,
            'recipients' => ['info@example.com', 'sales@example.com', 'vertrieb@example.com', 'technik@example.com'],
            'redirect_hosts' => ['www.example.com'],
            'sender_fields' => ['email'],
            'from' => 'noreply@example.com',
            'from_name' => 'Example site',
            'language' => 'en',
            'captcha_required' => false,
            'sender_copy' => false,
            'ip_info' => false,
            'data_dir' => sys_get_temp_dir() . '/mailquill-unit-unused',
            'rate_limit' => ['per_ip_per_hour' => 20, 'total_per_hour' => 500],
        ];
    }

    /**
     * A post as a Mailquill page sends it (scrambled recipient, html mail), changed by
     * $changes; a value of null removes that input.
     *
     * @param array<string, mixed> $changes
     * @return array<string, mixed>
     */
    public static function post(array $changes = []): array
    {
        $post = [
            'formid' => '1234567',
            'settings' => Scrambler::scramble('false', 77),
            'admin' => Scrambler::scramble('info@example.com', 77),
            'admin1' => '',
            'admin2' => '',
            'settings_crypt' => '1',
            'settings_subject' => 'Contact form',
            'settings_redirect' => 'https://www.example.com/thanks.html',
            'settings_mailtext' => Scrambler::scramble('New message from {#name#}', 77),
            'settings_mailformat' => 'plain',
            'settings_copyfields' => '-1',
            'settings_ipinfo' => '0',
            'settings_hideemptyfields' => '0',
            'settings_encoding' => 'utf-8',
            'ReturnToSender' => '0',
            'mq_hp' => '',
            'mq_elapsed' => '8000',
            'name' => 'Erika Muster',
            'email' => 'erika@example.org',
            'message' => "Hello,\nworld",
        ];
        foreach ($changes as $name => $value) {
            if ($value === null) {
                unset($post[$name]);
            } else {
                $post[$name] = $value;
            }
        }
        return $post;
    }

    /**
     * @param array<string, mixed> $post
     * @param array<string, mixed> $files
     * @param array<string, string> $cookies
     * @param array<string, string> $server
     */
    public function send(array $post, array $files = [], array $cookies = [], array $server = []): \Mailquill\Receiver\Response
    {
        return $this->app->handle(new Request(
            'POST',
            [],
            $post,
            $files,
            $cookies,
            array_replace(['REMOTE_ADDR' => '192.0.2.10', 'SCRIPT_NAME' => '/forms/formmail.php'], $server)
        ));
    }

    /** Loads a captcha picture for $formId; returns the visitor cookie and the stored code. */
    public function captcha(string $formId = '1234567', string $visitor = ''): array
    {
        $response = $this->app->handle(new Request(
            'GET',
            ['action' => 'captcha', 'id' => $formId],
            [],
            [],
            $visitor === '' ? [] : ['mq_visitor' => $visitor],
            ['REMOTE_ADDR' => '192.0.2.10', 'SCRIPT_NAME' => '/forms/formmail.php']
        ));
        if ($response->status !== 200) {
            throw new \RuntimeException('captcha picture answered ' . $response->status);
        }
        preg_match('~mq_visitor=([0-9a-f]{32})~', (string) $response->header('Set-Cookie'), $m);
        $row = $this->db->run('SELECT code FROM captcha WHERE visitor = ? AND form_id = ?', [$m[1], $formId])->fetch();
        return [$m[1], (string) $row['code']];
    }

    /** A file as PHP's upload leaves it: its bytes in a temporary file. */
    public function upload(string $field, string $name, string $content): array
    {
        $tmp = tempnam(sys_get_temp_dir(), 'mq-upload-');
        file_put_contents($tmp, $content);
        $this->tempFiles[] = $tmp;
        return [$field => ['name' => $name, 'type' => 'application/octet-stream', 'tmp_name' => $tmp, 'error' => UPLOAD_ERR_OK,
            'size' => strlen($content)]];
    }

    /** @return array<string, int> */
    public function statusCounts(): array
    {
        $counts = [];
        foreach ($this->db->run('SELECT status, COUNT(*) AS n FROM submissions GROUP BY status') as $row) {
            $counts[$row['status']] = (int) $row['n'];
        }
        return $counts;
    }

    public function cleanup(): void
    {
        foreach ($this->tempFiles as $file) {
            @unlink($file);
        }
    }
}
