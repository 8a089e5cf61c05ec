<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Field;

/** Fields written as [name, value] pairs, as the tests' tables write them. */
final class Fields
{
    /**
     * @param list<array{0: string, 1: string}> $pairs
     * @return list<Field>
     */
    public static function of(array $pairs): array
    {
        return array_map(static fn (array $pair): Field => new Field($pair[0], $pair[1]), $pairs);
    }

    /**
     * @param list<Field> $fields
     * @return list<array{0: string, 1: string}>
     */
    public static function pairs(array $fields): array
    {
        return array_map(static fn (Field $field): array => [$field->name, $field->value], $fields);
    }
}
