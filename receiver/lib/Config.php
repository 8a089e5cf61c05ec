<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * The receiver's configuration (config.php beside formmail.php). A missing or mistyped
 * key falls back to the sample's default; a missing or broken recipient list or From
 * address leaves the configuration incomplete, and an incomplete one sends nothing.
 *
 * Each form has its rule set under 'forms'. A configuration written before there were
 * rule sets keeps its top-level 'recipients' and flags: they are read as one more set.
 */
final class Config
{
    public const DEFAULTS = [
        'key' => 77,
        'recipients' => [],
        'redirect_hosts' => [],
        'sender_fields' => ['email'],
        'from' => '',
        'from_name' => 'Mailquill',
        'address' => '',
        'language' => 'en',
        'forms' => [],
        // A configuration of the old shape: one set of rules at the top level.
        'captcha_required' => false,
        'sender_copy' => false,
        'ip_info' => false,
        'robot_inputs' => false,
        // No default name: a name anyone may know lets anyone download the posts wherever
        // the folder ends up served. Without a name (or 'data_dir') nothing is stored.
        'data_name' => '', // looked for and made by DataDir
        'data_dir' => '', // a fixed folder instead of the search
        'database' => ['dsn' => '', 'user' => '', 'password' => ''],
        'smtp' => ['host' => '', 'port' => 587, 'secure' => 'tls', 'user' => '', 'password' => '', 'cafile' => ''],
        'uploads' => [
            'max_file_bytes' => 2097152,
            'max_files' => 5,
            'max_total_bytes' => 8388608,
            'extensions' => ['pdf', 'txt', 'jpg', 'jpeg', 'png', 'gif', 'webp', 'doc', 'docx', 'odt', 'xls', 'xlsx', 'ods', 'zip'],
        ],
        'limits' => ['max_field_bytes' => 65536, 'max_text_bytes' => 1048576],
        'rate_limit' => ['per_ip_per_hour' => 20, 'total_per_hour' => 500],
        'copies_per_ip_per_day' => 3,
        'resend_max_attempts' => 12,
        'keep_undelivered_days' => 180,
        'log_max_bytes' => 1048576,
        'trusted_proxies' => [],
        'post_too_large_page' => '',
    ];

    public const LANGUAGES = ['de', 'en', 'fr', 'it'];
    /** The letters and digits a data folder's name needs besides its usual prefix, to be hard to guess. */
    public const DATA_NAME_RANDOM_CHARACTERS = 16;
    /** The prefix of the names the designer and the link test make. */
    public const DATA_NAME_PREFIX = 'mailquill-data-';

    /** @var list<string> what was wrong with the file, for the log and the link test (no values) */
    public array $problems = [];

    private int $key;
    /** @var list<string> */
    private array $recipients = [];
    /** @var list<string> */
    private array $redirectHosts = [];
    /** @var list<string>|null the hosts of the form's pages; null: the file names none */
    private ?array $pageHosts = null;
    /** @var list<string> */
    private array $senderFields = [];
    private ?string $from = null;
    private string $fromName;
    private string $language;
    private ?string $address = null;
    /** @var list<RuleSet> */
    private array $ruleSets = [];
    private ?string $dataDir = null;
    private ?string $dataName = null;
    /** The data folder's name is the one an earlier sample shipped, known to everyone. */
    private bool $oldSampleDataName = false;
    /** @var array{dsn: string, user: string, password: string} */
    private array $database;
    /** @var array{host: string, port: int, secure: string, user: string, password: string, cafile: string} */
    private array $smtp;
    /** @var array{max_file_bytes: int, max_files: int, max_total_bytes: int, extensions: list<string>} */
    private array $uploads;
    /** @var array{max_field_bytes: int, max_text_bytes: int} */
    private array $limits;
    /** @var array{per_ip_per_hour: int, total_per_hour: int} */
    private array $rateLimit;
    private int $copiesPerIpPerDay;
    private int $resendMaxAttempts;
    private int $keepUndeliveredDays;
    private int $logMaxBytes;
    /** @var list<string> */
    private array $trustedProxies = [];
    private string $postTooLargePage;

    /** @param array<mixed> $raw */
    private function __construct(array $raw, string $receiverDir)
    {
        $d = self::DEFAULTS;
        $this->key = $this->intIn($raw, 'key', $d['key'], 0, 255);

        foreach ($this->stringList($raw, 'redirect_hosts') as $entry) {
            $host = RedirectPolicy::normaliseHostEntry($entry);
            if ($host === null) {
                $this->problems[] = 'a redirect host is not a host name and is ignored';
            } elseif (!in_array($host, $this->redirectHosts, true)) {
                $this->redirectHosts[] = $host;
            }
        }
        if (array_key_exists('page_hosts', $raw)) {
            $this->pageHosts = [];
            foreach ($this->stringList($raw, 'page_hosts') as $entry) {
                $host = RedirectPolicy::normaliseHostEntry($entry);
                if ($host === null) {
                    $this->problems[] = 'a page host is not a host name and is ignored';
                } elseif (!in_array($host, $this->pageHosts, true)) {
                    $this->pageHosts[] = $host;
                }
            }
        }
        $this->senderFields = array_key_exists('sender_fields', $raw)
            ? $this->stringList($raw, 'sender_fields') : $d['sender_fields'];

        if (isset($raw['from']) && is_string($raw['from']) && $raw['from'] !== '') {
            $this->from = AddressParser::strict($raw['from']);
            if ($this->from === null) {
                $this->problems[] = "'from' is no plain address";
            }
        }
        $this->fromName = TextDecoder::singleLine($this->string($raw, 'from_name', $d['from_name']));
        $this->language = $this->languageIn($raw, $d['language']);
        $address = trim($this->string($raw, 'address', ''));
        if ($address !== '') {
            $this->address = self::httpAddress($address);
            if ($this->address === null) {
                $this->problems[] = "'address' is not an http or https address";
            }
        }
        $this->readRuleSets($raw);

        $dataDir = $this->string($raw, 'data_dir', '');
        if ($dataDir !== '' && !str_starts_with($dataDir, '/') && preg_match('~^[A-Za-z]:[\\\\/]~', $dataDir) !== 1) {
            $dataDir = $receiverDir . '/' . $dataDir; // cron starts elsewhere than the web server
        }
        $this->dataDir = $dataDir !== '' ? rtrim($dataDir, '/\\') : null;
        $name = trim($this->string($raw, 'data_name', $d['data_name']));
        if ($name === '') {
            $this->dataName = null; // not set up: the link test says how
        } elseif (preg_match('~^[A-Za-z0-9_-][A-Za-z0-9._-]{0,99}$~D', $name) !== 1) {
            $this->problems[] = "'data_name' is not a plain folder name (letters, digits, '.', '_' and '-'); nothing is stored until "
                . 'it is one';
        } elseif (!self::isHardToGuess($name)) {
            $this->oldSampleDataName = strtolower($name) === 'mailquill-data';
            $this->problems[] = "'data_name' is too easy to guess; nothing is stored until it holds at least "
                . self::DATA_NAME_RANDOM_CHARACTERS . ' random letters or digits';
        } else {
            $this->dataName = $name;
        }

        $db = $this->section($raw, 'database');
        $this->database = [
            'dsn' => $this->string($db, 'dsn', ''),
            'user' => $this->string($db, 'user', ''),
            'password' => $this->string($db, 'password', ''),
        ];
        $smtp = $this->section($raw, 'smtp');
        $ds = $d['smtp'];
        $secure = strtolower($this->string($smtp, 'secure', $ds['secure']));
        if (SmtpSecurity::tryFrom($secure) === null) {
            $this->problems[] = "smtp 'secure' is not tls, ssl or empty; tls is used";
            $secure = 'tls';
        }
        $this->smtp = [
            'host' => trim($this->string($smtp, 'host', $ds['host'])),
            'port' => $this->intIn($smtp, 'port', $ds['port'], 1, 65535),
            'secure' => $secure,
            'user' => $this->string($smtp, 'user', $ds['user']),
            'password' => $this->string($smtp, 'password', $ds['password']),
            'cafile' => $this->string($smtp, 'cafile', $ds['cafile']),
        ];
        $up = $this->section($raw, 'uploads');
        $du = $d['uploads'];
        $extensions = array_key_exists('extensions', $up) ? $this->stringList($up, 'extensions') : $du['extensions'];
        $this->uploads = [
            'max_file_bytes' => $this->intIn($up, 'max_file_bytes', $du['max_file_bytes'], 0, PHP_INT_MAX),
            'max_files' => $this->intIn($up, 'max_files', $du['max_files'], 0, 1000),
            'max_total_bytes' => $this->intIn($up, 'max_total_bytes', $du['max_total_bytes'], 0, PHP_INT_MAX),
            'extensions' => array_values(array_unique(array_map(
                static fn (string $e): string => strtolower(ltrim(trim($e), '.')),
                $extensions
            ))),
        ];
        $limits = $this->section($raw, 'limits');
        $this->limits = [
            'max_field_bytes' => $this->intIn($limits, 'max_field_bytes', $d['limits']['max_field_bytes'], 1, PHP_INT_MAX),
            'max_text_bytes' => $this->intIn($limits, 'max_text_bytes', $d['limits']['max_text_bytes'], 1, PHP_INT_MAX),
        ];
        $this->copiesPerIpPerDay = $this->intIn($raw, 'copies_per_ip_per_day', $d['copies_per_ip_per_day'], 0, PHP_INT_MAX);
        $this->resendMaxAttempts = $this->intIn($raw, 'resend_max_attempts', $d['resend_max_attempts'], 1, 1000);
        $this->keepUndeliveredDays = $this->intIn($raw, 'keep_undelivered_days', $d['keep_undelivered_days'], 1, 100000);
        $this->logMaxBytes = $this->intIn($raw, 'log_max_bytes', $d['log_max_bytes'], 1024, PHP_INT_MAX);
        $rl = $this->section($raw, 'rate_limit');
        $this->rateLimit = [
            'per_ip_per_hour' => $this->intIn($rl, 'per_ip_per_hour', $d['rate_limit']['per_ip_per_hour'], 0, PHP_INT_MAX),
            'total_per_hour' => $this->intIn($rl, 'total_per_hour', $d['rate_limit']['total_per_hour'], 0, PHP_INT_MAX),
        ];
        foreach ($this->stringList($raw, 'trusted_proxies') as $proxy) {
            if (filter_var($proxy, FILTER_VALIDATE_IP) === false) {
                $this->problems[] = 'a trusted proxy is no IP address and is ignored';
            } else {
                $this->trustedProxies[] = $proxy;
            }
        }
        $this->postTooLargePage = trim($this->string($raw, 'post_too_large_page', ''));
    }

    /** @param array<mixed> $raw */
    public static function fromArray(array $raw, string $receiverDir): self
    {
        return new self($raw, $receiverDir);
    }

    /**
     * Reads config.php. Null when the file is missing; a file that does not load or does
     * not return an array gives an incomplete configuration with the reason noted.
     */
    public static function load(string $file): ?self
    {
        if (!is_file($file)) {
            return null;
        }
        $problem = null;
        ob_start(); // stray text around the PHP tags must not reach the visitor
        try {
            $raw = (static fn (string $f): mixed => require $f)($file);
        } catch (\Throwable $e) {
            $raw = null;
            $problem = 'config.php does not load: ' . get_class($e) . ' on line ' . $e->getLine();
        } finally {
            ob_end_clean();
        }
        if (!is_array($raw)) {
            $config = new self([], dirname($file));
            $config->problems[] = $problem ?? 'config.php does not return an array';
            return $config;
        }
        return new self($raw, dirname($file));
    }

    public function isComplete(): bool
    {
        return $this->recipients !== [] && $this->from !== null;
    }

    public function key(): int
    {
        return $this->key;
    }

    /** @return list<string> */
    public function recipients(): array
    {
        return $this->recipients;
    }

    /** @return list<string> */
    public function redirectHosts(): array
    {
        return $this->redirectHosts;
    }

    /**
     * The hosts the form's pages lie on, besides the form mailer's own. A file that
     * names none (written before there was the list) counts its thank-you pages' hosts.
     *
     * @return list<string>
     */
    public function pageHosts(): array
    {
        return $this->pageHosts ?? $this->redirectHosts;
    }

    /** @return list<string> */
    public function senderFields(): array
    {
        return $this->senderFields;
    }

    public function from(): ?string
    {
        return $this->from;
    }

    public function fromName(): string
    {
        return $this->fromName;
    }

    /** The language of pages no rule set speaks for (before a post names its recipients). */
    public function language(): string
    {
        return $this->language;
    }

    /** The form mailer's public address, or null when it is not set. */
    public function address(): ?string
    {
        return $this->address;
    }

    /** @return list<RuleSet> */
    public function ruleSets(): array
    {
        return $this->ruleSets;
    }

    /** A fixed data folder, or null: then DataDir looks for dataName(). */
    public function dataDir(): ?string
    {
        return $this->dataDir;
    }

    /** The data folder's name, or null when config.php names none that may be used. */
    public function dataName(): ?string
    {
        return $this->dataName;
    }

    /** True when 'data_name' is still the name an earlier sample shipped ("mailquill-data"). */
    public function hasOldSampleDataName(): bool
    {
        return $this->oldSampleDataName;
    }

    /** True when config.php tells where the data folder is: a usable name or a fixed folder. */
    public function namesDataFolder(): bool
    {
        return $this->dataDir !== null || $this->dataName !== null;
    }

    /** True when the posts go to a PostgreSQL database (the data folder then holds only the log). */
    public function usesPostgres(): bool
    {
        return $this->database['dsn'] !== '';
    }

    /**
     * A name for a new data folder: the prefix and 32 random hex digits.
     */
    public static function newDataName(): string
    {
        return self::DATA_NAME_PREFIX . bin2hex(random_bytes(16));
    }

    /** True when $name holds enough letters and digits besides the usual prefix to be hard to guess. */
    public static function isHardToGuess(string $name): bool
    {
        $rest = preg_replace('~^mailquill-data~i', '', $name) ?? '';
        return preg_match_all('~[A-Za-z0-9]~', $rest) >= self::DATA_NAME_RANDOM_CHARACTERS;
    }

    /** @return array{max_field_bytes: int, max_text_bytes: int} */
    public function limits(): array
    {
        return $this->limits;
    }

    public function copiesPerIpPerDay(): int
    {
        return $this->copiesPerIpPerDay;
    }

    public function resendMaxAttempts(): int
    {
        return $this->resendMaxAttempts;
    }

    public function keepUndeliveredDays(): int
    {
        return $this->keepUndeliveredDays;
    }

    public function logMaxBytes(): int
    {
        return $this->logMaxBytes;
    }

    /** @return array{dsn: string, user: string, password: string} */
    public function database(): array
    {
        return $this->database;
    }

    /** @return array{host: string, port: int, secure: string, user: string, password: string, cafile: string} */
    public function smtp(): array
    {
        return $this->smtp;
    }

    /** @return array{max_file_bytes: int, max_files: int, max_total_bytes: int, extensions: list<string>} */
    public function uploads(): array
    {
        return $this->uploads;
    }

    /** @return array{per_ip_per_hour: int, total_per_hour: int} */
    public function rateLimit(): array
    {
        return $this->rateLimit;
    }

    /** @return list<string> */
    public function trustedProxies(): array
    {
        return $this->trustedProxies;
    }

    public function postTooLargePage(): string
    {
        return $this->postTooLargePage;
    }

    /**
     * The strictest rules of every set that lists one of $recipients; with none given (a
     * post whose recipients are not known yet or not allowed) those of every set.
     *
     * @param list<string> $recipients
     */
    public function rulesFor(array $recipients): RuleSet
    {
        $sets = $recipients === [] ? [] : array_values(array_filter(
            $this->ruleSets,
            static fn (RuleSet $s): bool => $s->listsAny($recipients)
        ));
        if ($sets !== []) {
            return RuleSet::strictest($sets);
        }
        // Nobody known: every set's rules, in the language of the site's own pages.
        $all = RuleSet::strictest($this->ruleSets);
        return new RuleSet(
            $all->label,
            $all->recipients,
            $all->captcha,
            $all->senderCopy,
            $all->ipInfo,
            $this->language,
            $all->robotInputs
        );
    }

    /**
     * The rule set of the form a post names (by its label), among those that list one of
     * $recipients; null when none of them is that form. The form's name only chooses
     * which fields a post is filed under: the protective rules stay rulesFor()'s.
     *
     * @param list<string> $recipients
     */
    public function formNamed(string $name, array $recipients): ?RuleSet
    {
        if ($name === '' || $recipients === []) {
            return null;
        }
        foreach ($this->ruleSets as $set) {
            if ($set->label === $name && $set->listsAny($recipients)) {
                return $set;
            }
        }
        return null;
    }

    /** The rule set of this label, or null. */
    public function ruleSetLabelled(string $label): ?RuleSet
    {
        foreach ($this->ruleSets as $set) {
            if ($label !== '' && $set->label === $label) {
                return $set;
            }
        }
        return null;
    }

    /** The language of the built-in pages for a post to $recipients. */
    public function languageFor(array $recipients): string
    {
        return $this->rulesFor($recipients)->language;
    }

    /** @param array<mixed> $raw */
    private function readRuleSets(array $raw): void
    {
        // The old shape: recipients and flags at the top level, one set for every form.
        $legacy = $this->addresses($raw);
        if ($legacy !== []) {
            $this->addRuleSet(new RuleSet(
                '',
                $legacy,
                $this->bool($raw, 'captcha_required', false),
                $this->bool($raw, 'sender_copy', false),
                $this->bool($raw, 'ip_info', false),
                $this->language,
                $this->bool($raw, 'robot_inputs', false)
            ));
        }
        if (!array_key_exists('forms', $raw)) {
            return;
        }
        if (!is_array($raw['forms'])) {
            $this->problems[] = "'forms' is not a list of rule sets";
            return;
        }
        foreach ($raw['forms'] as $form) {
            if (!is_array($form)) {
                $this->problems[] = "an entry of 'forms' is not a rule set and is ignored";
                continue;
            }
            $label = TextDecoder::cut(TextDecoder::singleLine($this->string($form, 'label', '')), 200);
            $recipients = $this->addresses($form);
            if ($recipients === []) {
                $this->problems[] = 'a rule set of \'forms\' lists no recipient and is ignored';
                continue;
            }
            // A flag that cannot be read asks for the stricter answer.
            $this->addRuleSet(new RuleSet(
                $label,
                $recipients,
                $this->bool($form, 'captcha', true),
                $this->bool($form, 'sender_copy', false),
                $this->bool($form, 'ip_info', false),
                $this->languageIn($form, $this->language),
                $this->bool($form, 'robot_inputs', true),
                array_key_exists('fields', $form) ? $this->fields($form['fields']) : null
            ));
        }
    }

    /**
     * A rule set's field list: one array per field with the keys name, kind, required
     * (and boxes for a checkbox list). An entry of another shape is noted and left out.
     *
     * @return list<FormField>
     */
    private function fields(mixed $raw): array
    {
        if (!is_array($raw)) {
            $this->problems[] = "a rule set's 'fields' is not a list";
            return [];
        }
        $fields = [];
        foreach ($raw as $entry) {
            $name = is_array($entry) && is_string($entry['name'] ?? null) ? trim($entry['name']) : '';
            $kind = is_array($entry) && is_string($entry['kind'] ?? null) ? $entry['kind'] : '';
            if ($name === '' || !in_array($kind, FormField::KINDS, true)) {
                $this->problems[] = "an entry of a rule set's 'fields' is not a field (name and kind) and is ignored";
                continue;
            }
            $boxes = $kind === 'checkbox_list' ? $this->stringList($entry, 'boxes') : [];
            $fields[] = new FormField($name, $kind, $this->bool($entry, 'required', false), $boxes);
        }
        return $fields;
    }

    private function addRuleSet(RuleSet $set): void
    {
        $this->ruleSets[] = $set;
        $known = array_map('strtolower', $this->recipients);
        foreach ($set->recipients as $address) {
            if (!in_array(strtolower($address), $known, true)) {
                $this->recipients[] = $address;
                $known[] = strtolower($address);
            }
        }
    }

    /**
     * @param array<mixed> $raw
     * @return list<string> the strictly parsed entries of its 'recipients', each once
     */
    private function addresses(array $raw): array
    {
        $addresses = [];
        foreach ($this->stringList($raw, 'recipients') as $entry) {
            $address = AddressParser::strict($entry);
            if ($address === null) {
                $this->problems[] = 'a recipient is no plain address and is ignored';
            } elseif (!in_array(strtolower($address), array_map('strtolower', $addresses), true)) {
                $addresses[] = $address;
            }
        }
        return $addresses;
    }

    /** @param array<mixed> $raw */
    private function languageIn(array $raw, string $default): string
    {
        $language = strtolower($this->string($raw, 'language', $default));
        return in_array($language, self::LANGUAGES, true) ? $language : $default;
    }

    /** An absolute http or https address with a host, as given; null for anything else. */
    private static function httpAddress(string $url): ?string
    {
        if (preg_match('~[\x00-\x20\x7F\\\\]~', $url) === 1) {
            return null;
        }
        $parts = parse_url($url);
        if (
            !is_array($parts) || !in_array(strtolower($parts['scheme'] ?? ''), ['http', 'https'], true)
            || ($parts['host'] ?? '') === '' || isset($parts['user'])
        ) {
            return null;
        }
        return $url;
    }

    /** @param array<mixed> $raw */
    private function intIn(array $raw, string $name, int $default, int $min, int $max): int
    {
        if (!array_key_exists($name, $raw)) {
            return $default;
        }
        $value = $raw[$name];
        if (is_string($value) && preg_match('~^-?[0-9]+$~D', trim($value)) === 1) {
            $value = (int) trim($value);
        }
        if (!is_int($value) || $value < $min || $value > $max) {
            $this->problems[] = "'$name' is not a whole number from $min to $max; the default is used";
            return $default;
        }
        return $value;
    }

    /** @param array<mixed> $raw */
    private function string(array $raw, string $name, string $default): string
    {
        if (!array_key_exists($name, $raw) || $raw[$name] === null) {
            return $default;
        }
        if (!is_string($raw[$name])) {
            $this->problems[] = "'$name' is not a text; the default is used";
            return $default;
        }
        return $raw[$name];
    }

    /** @param array<mixed> $raw */
    private function bool(array $raw, string $name, bool $default): bool
    {
        if (!array_key_exists($name, $raw)) {
            return $default;
        }
        if (!is_bool($raw[$name])) {
            $this->problems[] = "'$name' is not true or false; the default is used";
            return $default;
        }
        return $raw[$name];
    }

    /**
     * @param array<mixed> $raw
     * @return list<string>
     */
    private function stringList(array $raw, string $name): array
    {
        if (!array_key_exists($name, $raw)) {
            return [];
        }
        if (!is_array($raw[$name])) {
            $this->problems[] = "'$name' is not a list";
            return [];
        }
        $list = [];
        foreach ($raw[$name] as $entry) {
            if (is_string($entry) && trim($entry) !== '') {
                $list[] = trim($entry);
            } elseif (!is_string($entry)) {
                $this->problems[] = "an entry of '$name' is not a text and is ignored";
            }
        }
        return $list;
    }

    /**
     * @param array<mixed> $raw
     * @return array<mixed>
     */
    private function section(array $raw, string $name): array
    {
        if (!array_key_exists($name, $raw)) {
            return [];
        }
        if (!is_array($raw[$name])) {
            $this->problems[] = "'$name' is not a list of settings; the defaults are used";
            return [];
        }
        return $raw[$name];
    }
}
