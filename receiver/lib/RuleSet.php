<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * The rules of one form in config.php: whom it may mail and what protects it. A post is
 * never matched to a form by what it says about itself (its form id and settings can be
 * forged); it is checked against every rule set that lists a recipient it names, and
 * the strictest of them wins.
 */
final class RuleSet
{
    /**
     * @param list<string> $recipients strictly parsed addresses
     * @param list<FormField>|null $fields the form's fields; null when config.php lists none
     *                                     (written before there were field lists)
     */
    public function __construct(
        public readonly string $label,
        public readonly array $recipients,
        public readonly bool $captcha,
        public readonly bool $senderCopy,
        public readonly bool $ipInfo,
        public readonly string $language,
        public readonly bool $robotInputs,
        public readonly ?array $fields = null,
    ) {
    }

    /**
     * The names the form's fields post under, in the form's order; null when the set
     * lists no fields. The protocol's own inputs (a list that chooses the recipient) are
     * never stored as fields, so they are left out.
     *
     * @return list<string>|null
     */
    public function postedFieldNames(): ?array
    {
        if ($this->fields === null) {
            return null;
        }
        $names = [];
        foreach ($this->fields as $field) {
            foreach ($field->postedNames() as $name) {
                if (!PostedForm::isProtocolInput($name) && !in_array($name, $names, true)) {
                    $names[] = $name;
                }
            }
        }
        return $names;
    }

    /** True when this set lists one of the addresses (letter case ignored). */
    public function listsAny(array $addresses): bool
    {
        $mine = array_map('strtolower', $this->recipients);
        foreach ($addresses as $address) {
            if (in_array(strtolower($address), $mine, true)) {
                return true;
            }
        }
        return false;
    }

    /**
     * The rules that hold when all of $sets apply: a captcha and the robot inputs when any
     * set asks for them, a sender copy and IP details only when every set allows them. The
     * pages speak the first set's language (English without a set).
     *
     * @param list<RuleSet> $sets
     */
    public static function strictest(array $sets): self
    {
        if ($sets === []) {
            return new self('', [], false, false, false, 'en', false);
        }
        $labels = [];
        $recipients = [];
        [$captcha, $robot, $copy, $ip] = [false, false, true, true];
        foreach ($sets as $set) {
            if ($set->label !== '' && !in_array($set->label, $labels, true)) {
                $labels[] = $set->label;
            }
            foreach ($set->recipients as $address) {
                if (!in_array($address, $recipients, true)) {
                    $recipients[] = $address;
                }
            }
            $captcha = $captcha || $set->captcha;
            $robot = $robot || $set->robotInputs;
            $copy = $copy && $set->senderCopy;
            $ip = $ip && $set->ipInfo;
        }
        return new self(implode(', ', $labels), $recipients, $captcha, $copy, $ip, $sets[0]->language, $robot);
    }
}
