<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * The receiver's web side: routes a request to the link test, the captcha picture or the
 * form handler, and turns every unexpected failure into a generic page and a log line.
 */
final class Application
{
    private ?Database $database = null;
    /** @var callable(string): bool|null */
    private $isUploadedFile;
    /** @var \Closure(): int */
    private \Closure $clock;

    /**
     * @param \Closure(): Database $openDatabase
     * @param (\Closure(): int)|null $clock
     * @param (callable(string): bool)|null $isUploadedFile
     * @param (callable(string, int, string, string, bool): ?int)|null $fetchStatus for the link test
     * @param string|null $dataDir the data folder found or made for this request; null when
     *                             there is none (it could not be made)
     */
    public function __construct(
        private readonly string $receiverDir,
        private readonly ?Config $config,
        private readonly Logger $log,
        private readonly \Closure $openDatabase,
        private readonly ?MailTransport $transport,
        ?\Closure $clock = null,
        ?callable $isUploadedFile = null,
        private $fetchStatus = null,
        private readonly ?string $dataDir = null,
        private readonly ?FatalErrorGuard $guard = null,
    ) {
        $this->clock = $clock ?? static fn (): int => time();
        $this->isUploadedFile = $isUploadedFile;
    }

    /**
     * The production wiring: config.php and PHPMailer beside formmail.php. A web request
     * ($servedRoot given) finds or makes the data folder; the command line only finds it
     * (and none without its files: then nothing is stored yet).
     */
    public static function create(string $receiverDir, ?string $servedRoot = null, ?FatalErrorGuard $guard = null): self
    {
        $config = Config::load($receiverDir . '/config.php');
        $dataDir = null;
        $logName = Logger::FILE;
        $problem = null;
        if ($config !== null) {
            try {
                $dataDir = $servedRoot === null ? DataDir::forCommandLine($config, $receiverDir)
                    : DataDir::forWeb($config, $receiverDir, $servedRoot);
                $files = $dataDir === null ? null : DataFiles::in($dataDir, $servedRoot !== null);
                $dataDir = $files === null ? null : $dataDir;
                $logName = $files?->logName() ?? $logName;
            } catch (\RuntimeException $e) {
                $dataDir = null;
                $problem = $e->getMessage();
            }
        }
        // Without a data folder the lines go to PHP's error log.
        $log = new Logger($dataDir ?? '', $config?->logMaxBytes() ?? Config::DEFAULTS['log_max_bytes'], $logName);
        $guard?->logTo($log);
        $guard?->speak($config?->language() ?? 'en');
        if ($problem !== null) {
            // The log is private: it names the folder and the reason, the visitor sees neither.
            $log->log('error', ['message' => $problem]);
        }
        $transport = null;
        if ($config !== null && $config->from() !== null && PhpMailerTransport::available()) {
            $transport = new PhpMailerTransport($config->from(), $config->fromName(), $config->smtp());
        }
        $open = static function () use ($config, $dataDir): Database {
            if ($config === null) {
                throw new \RuntimeException('no configuration');
            }
            return Database::open($config, $dataDir);
        };
        return new self($receiverDir, $config, $log, $open, $transport, dataDir: $dataDir, guard: $guard);
    }

    public function logger(): Logger
    {
        return $this->log;
    }

    public function cli(): Cli
    {
        return new Cli(
            $this->config,
            $this->log,
            fn (): Database => $this->db(),
            $this->transport,
            STDOUT,
            STDERR,
            $this->clock,
            $this->dataDir
        );
    }

    public function handle(Request $request): Response
    {
        $language = $this->config?->languageFor(self::namedRecipients($this->config, $request)) ?? 'en';
        $this->guard?->speak($language);
        $pages = new Pages(new Texts($language));
        try {
            if ($request->method === 'POST') {
                return $this->post($request, $pages);
            }
            if ($request->method !== 'GET' && $request->method !== 'HEAD') {
                return $pages->notice(405, 'method')->withHeader('Allow: GET, POST');
            }
            return match ($request->query('action')) {
                'checkurl' => (new CheckUrl($this->receiverDir, $this->config, fn (): Database => $this->db(),
                    $this->transport !== null || PhpMailerTransport::available(), $this->fetchStatus, $this->dataDir))->handle($request),
                'captcha' => $this->captcha($request),
                'challenge' => CaptchaWork::answer($request, $this->config, fn (): Database => $this->db(), ($this->clock)()),
                '' => $pages->notice(200, 'method'),
                default => $pages->notice(404, 'method'),
            };
        } catch (\Throwable $e) {
            // Internals go to the log only; the visitor learns that it failed, not why.
            $this->log->log('error', ['type' => get_class($e), 'where' => basename($e->getFile()) . ':' . $e->getLine(),
                'message' => $e->getMessage()]);
            return $pages->error(500, 'unavailable');
        }
    }

    private function post(Request $request, Pages $pages): Response
    {
        if ($request->post === [] && $request->files === [] && self::overPostLimit($request)) {
            // PHP dropped the whole post: the form's own error pages are unknown.
            $this->log->log('rejected', [
                'kind' => RejectionKind::PostTooLarge->logName(),
                'reason' => 'post over post_max_size',
            ]);
            $page = $this->config?->postTooLargePage() ?? '';
            $host = RedirectPolicy::normaliseHostEntry($page);
            $url = $host === null ? null : (new RedirectPolicy([$host]))->check($page);
            return $url !== null ? Response::redirect($url) : $pages->refusal(RejectionKind::PostTooLarge);
        }
        [$kind, $reason] = match (true) {
            $this->config === null => [RejectionKind::Unavailable, 'config.php missing'],
            !$this->config->isComplete() => [RejectionKind::Unavailable, 'configuration incomplete'],
            !$this->storesSomewhere() => [RejectionKind::NotSetUp, "config.php names no data folder ('data_name' or 'data_dir'): "
                . 'nothing is stored and no post taken; the link test (?action=checkurl) offers a name'],
            $this->transport === null => [RejectionKind::Unavailable, 'mail library missing: phpmailer/autoload.php'],
            default => [null, ''],
        };
        if ($kind !== null) {
            $this->log->log('rejected', ['kind' => $kind->logName(), 'reason' => $reason]);
            return $pages->refusal($kind);
        }
        return (new FormHandler(
            $this->config,
            $this->db(),
            $this->transport,
            $this->log,
            ($this->clock)(),
            $this->isUploadedFile,
            $this->guard
        ))->handle($request);
    }

    /** True when posts have a place to go: a data folder config.php names, or PostgreSQL. */
    private function storesSomewhere(): bool
    {
        return $this->config !== null && ($this->config->namesDataFolder() || $this->config->usesPostgres());
    }

    private function captcha(Request $request): Response
    {
        $formId = $request->query('id');
        if (preg_match('~^[0-9]{1,12}$~D', $formId) !== 1 || $this->config === null) {
            return new Response(400, ['Content-Type: text/plain; charset=utf-8', 'Cache-Control: no-store'], "Bad request\n");
        }
        if (!$this->storesSomewhere()) {
            return new Response(503, ['Content-Type: text/plain; charset=utf-8', 'Cache-Control: no-store'], "Not set up\n");
        }
        if (!CaptchaImage::available()) {
            $this->log->log('error', ['message' => 'GD is missing: no captcha pictures']);
            return new Response(503, ['Content-Type: text/plain; charset=utf-8', 'Cache-Control: no-store'], "Unavailable\n");
        }
        $db = $this->db();
        $now = ($this->clock)();
        $ip = ClientIp::of($request, $this->config->trustedProxies());
        $perIp = $this->config->rateLimit()['per_ip_per_hour'];
        // Each picture is a row; a generous cap per client keeps a robot from filling the table.
        if (!(new RateLimiter($db))->allow('img:' . RateLimiter::clientKey($ip), $perIp > 0 ? max(100, 10 * $perIp) : 0, $now)) {
            $headers = ['Content-Type: text/plain; charset=utf-8', 'Cache-Control: no-store', 'Retry-After: 3600'];
            return new Response(429, $headers, "Too many requests\n");
        }
        $visitor = $request->cookie(FormHandler::VISITOR_COOKIE);
        $headers = ['Content-Type: image/png', 'Cache-Control: no-store, max-age=0', 'Pragma: no-cache'];
        if (!CaptchaStore::isVisitorId($visitor)) {
            $visitor = CaptchaStore::newVisitorId();
        }
        // Sent every time, so the cookie's lifetime runs from the latest picture.
        $headers[] = 'Set-Cookie: ' . FormHandler::VISITOR_COOKIE . '=' . $visitor . '; Path=' . self::cookiePath($request)
            . '; Max-Age=86400; HttpOnly; SameSite=Lax' . ($request->isHttps() ? '; Secure' : '');
        $code = (new CaptchaStore($db))->issue($visitor, $formId, $now);
        return new Response(200, $headers, CaptchaImage::png($code));
    }

    private function db(): Database
    {
        if ($this->database === null) {
            try {
                $this->database = ($this->openDatabase)();
            } catch (\Throwable $e) {
                $this->log->log('error', ['type' => get_class($e), 'message' => 'database: ' . $e->getMessage()]);
                throw $e;
            }
        }
        return $this->database;
    }

    /**
     * The allowed recipients a post names, for the language of a page that comes before
     * the post is checked; none when it names anything else.
     *
     * @return list<string>
     */
    private static function namedRecipients(?Config $config, Request $request): array
    {
        if ($config === null || $request->post === []) {
            return [];
        }
        try {
            $crypt = $request->post['settings_crypt'] ?? '';
            return (new RecipientResolver($config->recipients(), $config->key()))
                ->resolve($request->post, is_string($crypt) && trim($crypt) === '1');
        } catch (Rejection) {
            return [];
        }
    }

    /** The folder of formmail.php as the browser sees it: the cookie goes only there. */
    private static function cookiePath(Request $request): string
    {
        $dir = str_replace('\\', '/', dirname($request->server('SCRIPT_NAME') ?: '/'));
        return preg_match('~^/[A-Za-z0-9/._\~-]*$~D', $dir) === 1 ? rtrim($dir, '/') . '/' : '/';
    }

    private static function overPostLimit(Request $request): bool
    {
        $length = (int) $request->server('CONTENT_LENGTH');
        $limit = self::bytes((string) ini_get('post_max_size'));
        return $length > 0 && $limit > 0 && $length > $limit;
    }

    /** php.ini sizes: "8M", "2G", "512K" or bytes. */
    public static function bytes(string $value): int
    {
        $value = trim($value);
        if (preg_match('~^([0-9]+)\s*([KMG]?)~i', $value, $m) !== 1) {
            return 0;
        }
        return (int) $m[1] * match (strtoupper($m[2])) {
            'K' => 1024, 'M' => 1048576, 'G' => 1073741824, default => 1,
        };
    }
}
