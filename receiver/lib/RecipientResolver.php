<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * Turns the posted admin, admin1 and admin2 into recipients. Only allow-list entries ever
 * come out, spelled as the configuration spells them; a post that names anything else
 * is refused as a whole.
 */
final class RecipientResolver
{
    public const INPUTS = ['admin', 'admin1', 'admin2'];

    /** @param list<string> $allowList strictly parsed addresses */
    public function __construct(private readonly array $allowList, private readonly int $key)
    {
    }

    /**
     * @param array<string, mixed> $posted the raw posted values by input name
     * @return list<string>
     * @throws Rejection
     */
    public function resolve(array $posted, bool $scrambled): array
    {
        $byLowerCase = [];
        foreach ($this->allowList as $entry) {
            $byLowerCase[strtolower($entry)] = $entry;
        }
        $recipients = [];
        foreach (self::INPUTS as $input) {
            if (!array_key_exists($input, $posted) || $posted[$input] === null || $posted[$input] === '') {
                continue;
            }
            $raw = $posted[$input];
            if (!is_string($raw)) {
                throw new Rejection(RejectionKind::Recipient, 'list-valued ' . $input);
            }
            $value = $raw;
            if ($scrambled) {
                $value = Scrambler::descramble($raw, $this->key) ?? $raw;
            }
            if (!str_contains($value, '@') && !str_contains($value, '%')) {
                // A dropdown's "please choose" entry posts its caption: it names nobody.
                continue;
            }
            if (preg_match('~[\x00-\x1F\x7F]~', $value) === 1) {
                throw new Rejection(RejectionKind::Recipient, 'control character in ' . $input);
            }
            if (str_contains($value, '%')) {
                throw new Rejection(RejectionKind::Recipient, 'percent sign in ' . $input);
            }
            if (substr_count($value, '@') > 1 || strpbrk($value, ",; \t") !== false) {
                throw new Rejection(RejectionKind::Recipient, 'address list in ' . $input);
            }
            $address = AddressParser::strict($value);
            if ($address === null) {
                throw new Rejection(RejectionKind::Recipient, 'malformed address in ' . $input);
            }
            $allowed = $byLowerCase[strtolower($address)] ?? null;
            if ($allowed === null) {
                throw new Rejection(RejectionKind::Recipient, 'address not allowed in ' . $input);
            }
            if (!in_array($allowed, $recipients, true)) {
                $recipients[] = $allowed;
            }
        }
        if ($recipients === []) {
            throw new Rejection(RejectionKind::Recipient, 'no recipient');
        }
        return $recipients;
    }
}
