<?php

// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one SQL statement against the receiver's database for the tests and
// prints the rows as JSON. Input on stdin, JSON:
//   {"dsn": "...", "user": "...", "password": "...", "sql": "...", "params": [...]}
// The tests run it as the web server's user, so a SQLite database never gets
// journal files the server could not write.
$in = json_decode(stream_get_contents(STDIN), true, 16, JSON_THROW_ON_ERROR);
$pdo = new PDO($in['dsn'], $in['user'] ?? null, $in['password'] ?? null, [
    PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
    PDO::ATTR_DEFAULT_FETCH_MODE => PDO::FETCH_ASSOC,
]);
if (str_starts_with($in['dsn'], 'sqlite:')) {
    $pdo->exec('PRAGMA busy_timeout = 5000');
}
$statement = $pdo->prepare($in['sql']);
$statement->execute($in['params'] ?? []);
$rows = $statement->columnCount() > 0 ? $statement->fetchAll() : [];
foreach ($rows as &$row) {
    foreach ($row as &$value) {
        if (is_resource($value)) {
            $value = stream_get_contents($value);
        }
        if (is_string($value) && !mb_check_encoding($value, 'UTF-8')) {
            $value = ['base64' => base64_encode($value)];
        }
    }
}
echo json_encode($rows, JSON_THROW_ON_ERROR | JSON_INVALID_UTF8_SUBSTITUTE), "\n";
