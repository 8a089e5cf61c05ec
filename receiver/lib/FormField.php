<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * One field of a form as its rule set in config.php lists it: its name, its kind and
 * whether the page requires it. A checkbox list posts one input per box, named in
 * 'boxes'. Each field is an array with named keys, so that a field's number range or
 * display condition joins it as one more key.
 */
final readonly class FormField
{
    public const KINDS = ['text', 'date', 'textarea', 'password', 'list', 'radio', 'checkbox', 'checkbox_list', 'file'];

    /** @param list<string> $boxes the inputs of a checkbox list, one per box */
    public function __construct(
        public string $name,
        public string $kind,
        public bool $required,
        public array $boxes = [],
    ) {
    }

    /**
     * The names its inputs post under: the boxes of a checkbox list, else its own name.
     *
     * @return list<string>
     */
    public function postedNames(): array
    {
        return $this->kind === 'checkbox_list' ? $this->boxes : [$this->name];
    }
}
