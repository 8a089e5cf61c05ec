<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * A post as the page sent it: the protocol inputs apart, the visitor's fields decoded to
 * UTF-8 in the order they were posted. Nothing here is trusted; it is only read.
 */
final class PostedForm
{
    private const PROTOCOL = ['formid', 'settings', 'admin', 'admin1', 'admin2', 'ReturnToSender',
        'captcha_code', 'mq_work', 'mq_hp', 'mq_elapsed', 'MAX_FILE_SIZE'];

    /** The least time a person takes to fill in a form, in milliseconds. */
    public const MIN_FILL_MS = 3000;

    private TextDecoder $decoder;
    /** @var list<Field>|null decoded on first use */
    private ?array $fields = null;

    /** @param array<mixed> $post PHP's parsed post */
    public function __construct(private readonly array $post)
    {
        $encoding = $this->protocolString('settings_encoding') ?? 'utf-8';
        $this->decoder = TextDecoder::forEncoding($encoding);
    }

    public static function isProtocolInput(string $name): bool
    {
        return in_array($name, self::PROTOCOL, true) || str_starts_with($name, 'settings_');
    }

    public function decoder(): TextDecoder
    {
        return $this->decoder;
    }

    /** @return array<mixed> */
    public function raw(): array
    {
        return $this->post;
    }

    /** A protocol input's raw text; null when it is missing or not a single text. */
    public function protocolString(string $name): ?string
    {
        $value = $this->post[$name] ?? null;
        return is_string($value) ? $value : null;
    }

    /** True when an input that must be one text arrived as a list (name[]=...). */
    public function isList(string $name): bool
    {
        return isset($this->post[$name]) && is_array($this->post[$name]);
    }

    /** @return list<Field> UTF-8, in posted order */
    public function fields(): array
    {
        if ($this->fields === null) {
            $this->fields = [];
            foreach ($this->post as $name => $value) {
                $name = (string) $name;
                if (self::isProtocolInput($name)) {
                    continue;
                }
                // The length counter beside a limited text area posts its number too.
                if (
                    str_starts_with($name, 'anzeige_') && array_key_exists(substr($name, 8), $this->post)
                    && is_string($value) && preg_match('~^-?[0-9]*$~D', trim($value)) === 1
                ) {
                    continue;
                }
                $this->fields[] = new Field($this->decoder->line($name), $this->flatten($value));
            }
        }
        return $this->fields;
    }

    /** The form id when it is a plain number, else ''. */
    public function formId(): string
    {
        $id = $this->protocolString('formid') ?? '';
        return preg_match('~^[0-9]{1,12}$~D', $id) === 1 ? $id : '';
    }

    /** The form the page names (the label of its rule set in config.php); '' when none. */
    public function formName(): string
    {
        return TextDecoder::cut(trim($this->decoder->line($this->protocolString('settings_form') ?? '')), 200);
    }

    /** -1 (and 1) mean yes, anything else no. */
    public function flag(string $name): bool
    {
        return in_array(trim($this->protocolString($name) ?? ''), ['-1', '1'], true);
    }

    public function subject(): string
    {
        return TextDecoder::cut($this->decoder->line($this->protocolString('settings_subject') ?? ''), 200);
    }

    public function mailFormat(): MailFormat
    {
        return MailFormat::fromPosted($this->protocolString('settings_mailformat') ?? '');
    }

    /** The extra mail text with its line breaks as LF; '' when absent or unreadable. */
    public function mailText(int $key): string
    {
        $raw = $this->protocolString('settings_mailtext') ?? '';
        $bytes = $raw === '' ? '' : Scrambler::descramble($raw, $key);
        if ($bytes === null || $bytes === '') {
            return '';
        }
        // The designer scrambles its own UTF-8 text; older pages may carry windows-1252.
        $text = mb_check_encoding($bytes, 'UTF-8') ? $bytes : TextDecoder::fromWindows1252($bytes);
        return TextDecoder::cleanMultiLine(str_replace('#br#', "\n", $text));
    }

    /** The page's own captcha switch: "true" scrambled. */
    public function pageWantsCaptcha(int $key): bool
    {
        $raw = $this->protocolString('settings');
        return $raw !== null && Scrambler::descramble($raw, $key) === 'true';
    }

    /** A posted address (thank-you page, or a Base64 error page decoded); '' when none. */
    public function redirect(): string
    {
        return $this->decoder->line($this->protocolString('settings_redirect') ?? '');
    }

    public function errorPage(string $kind): string
    {
        $raw = $this->protocolString('settings_error_' . $kind);
        $bytes = $raw === null ? null : Scrambler::decodeBase64(trim($raw));
        return $bytes === null ? '' : TextDecoder::singleLine($bytes);
    }

    public function captchaCode(): string
    {
        return TextDecoder::cut(trim($this->decoder->line($this->protocolString('captcha_code') ?? '')), 32);
    }

    /**
     * Why the robot filter caught the post ('' when it did not). $inputsRequired: the
     * form's page sends both filter inputs, so a post without them is a robot's.
     */
    public function robotReason(bool $inputsRequired): string
    {
        if (array_key_exists('mq_hp', $this->post) && $this->post['mq_hp'] !== '') {
            return 'honeypot filled';
        }
        if ($inputsRequired && (!array_key_exists('mq_hp', $this->post) || !array_key_exists('mq_elapsed', $this->post))) {
            return 'the robot filter inputs mq_hp and mq_elapsed are missing';
        }
        if (!array_key_exists('mq_elapsed', $this->post)) {
            return '';
        }
        $elapsed = $this->post['mq_elapsed'];
        if (!is_string($elapsed)) {
            return 'load time forged';
        }
        $elapsed = trim($elapsed);
        if ($elapsed === '') {
            return '';
        }
        // The page's script writes whole milliseconds; anything else was not written by it.
        if (preg_match('~^-?[0-9]{1,15}$~D', $elapsed) !== 1) {
            return 'load time forged';
        }
        $ms = (int) $elapsed;
        return $ms < self::MIN_FILL_MS ? "sent too fast: $ms ms after the page loaded, a person needs at least "
            . (self::MIN_FILL_MS / 1000) . ' s' : '';
    }

    /**
     * The value of the first field of these names (case ignored), '' when none.
     *
     * @param list<string> $names
     */
    public function firstFieldValue(array $names): string
    {
        foreach ($names as $wanted) {
            foreach ($this->fields() as $field) {
                if (strcasecmp($field->name, $wanted) === 0 && trim($field->value) !== '') {
                    return $field->value;
                }
            }
        }
        return '';
    }

    private function flatten(mixed $value, int $depth = 0): string
    {
        if (is_string($value)) {
            return $this->decoder->text($value);
        }
        if (!is_array($value) || $depth > 2) {
            return '';
        }
        $parts = [];
        foreach ($value as $part) {
            $text = $this->flatten($part, $depth + 1);
            if ($text !== '') {
                $parts[] = $text;
            }
        }
        return implode(', ', $parts);
    }
}
