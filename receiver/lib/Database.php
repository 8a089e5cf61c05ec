<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

use PDO;

/**
 * The receiver's database: SQLite in the data folder, or PostgreSQL through a DSN when
 * several web servers share submissions, captcha codes and rate counters. The tables
 * are made on first use; the SQL is written to run unchanged on both.
 */
final class Database
{
    public const SCHEMA_VERSION = 2;

    private function __construct(private readonly PDO $pdo, private readonly string $driver)
    {
    }

    /**
     * Opens the configured database (SQLite in $dataDir unless a DSN is set) and makes
     * its tables when they are missing.
     *
     * @throws \PDOException|\RuntimeException
     */
    public static function open(Config $config, ?string $dataDir): self
    {
        $db = $config->database();
        $dsn = $db['dsn'];
        if ($dsn === '') {
            if ($dataDir === null) {
                throw new \RuntimeException('there is no data folder for the database');
            }
            $dsn = 'sqlite:' . DataFiles::in($dataDir)->database();
        }
        if (!str_starts_with($dsn, 'sqlite:') && !str_starts_with($dsn, 'pgsql:')) {
            throw new \RuntimeException('the database DSN is neither sqlite: nor pgsql:');
        }
        $options = [PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION, PDO::ATTR_DEFAULT_FETCH_MODE => PDO::FETCH_ASSOC,
            PDO::ATTR_TIMEOUT => 10];
        $pdo = new PDO($dsn, $db['user'] !== '' ? $db['user'] : null, $db['password'] !== '' ? $db['password'] : null, $options);
        return self::fromPdo($pdo);
    }

    public static function fromPdo(PDO $pdo): self
    {
        $pdo->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_EXCEPTION);
        $pdo->setAttribute(PDO::ATTR_DEFAULT_FETCH_MODE, PDO::FETCH_ASSOC);
        $driver = (string) $pdo->getAttribute(PDO::ATTR_DRIVER_NAME);
        if ($driver === 'sqlite') {
            // Waits instead of failing while another request writes; WAL lets readers
            // go on meanwhile.
            $pdo->exec('PRAGMA busy_timeout = 10000');
            $pdo->query('PRAGMA journal_mode = WAL')->closeCursor();
            // Counters, captcha codes and status marks need no flush to disk of their own;
            // a post itself is written with durableTransaction().
            $pdo->exec('PRAGMA synchronous = NORMAL');
            $pdo->exec('PRAGMA foreign_keys = ON');
        }
        $database = new self($pdo, $driver);
        $database->ensureSchema();
        return $database;
    }

    public function pdo(): PDO
    {
        return $this->pdo;
    }

    public function driver(): string
    {
        return $this->driver;
    }

    /**
     * Runs $work in one transaction. SQLite's is taken for writing from the start, so a
     * second writer waits (busy timeout) instead of failing halfway.
     *
     * @template T
     * @param callable(): T $work
     * @return T
     */
    public function transaction(callable $work): mixed
    {
        $this->pdo->exec($this->driver === 'sqlite' ? 'BEGIN IMMEDIATE' : 'BEGIN');
        try {
            $result = $work();
            $this->pdo->exec('COMMIT');
            return $result;
        } catch (\Throwable $e) {
            try {
                $this->pdo->exec('ROLLBACK');
            } catch (\Throwable) {
                // the original error is the one worth reporting
            }
            throw $e;
        }
    }

    /**
     * A transaction that is on disk when it returns, also across a power loss (SQLite
     * flushes its log; in WAL mode that also covers every earlier commit).
     *
     * @template T
     * @param callable(): T $work
     * @return T
     */
    public function durableTransaction(callable $work): mixed
    {
        if ($this->driver !== 'sqlite') {
            return $this->transaction($work);
        }
        $this->pdo->exec('PRAGMA synchronous = FULL');
        try {
            return $this->transaction($work);
        } finally {
            $this->pdo->exec('PRAGMA synchronous = NORMAL');
        }
    }

    /** @param array<int|string, mixed> $params */
    public function run(string $sql, array $params = []): \PDOStatement
    {
        $statement = $this->pdo->prepare($sql);
        foreach ($params as $name => $value) {
            $type = match (true) {
                is_int($value) => PDO::PARAM_INT,
                $value === null => PDO::PARAM_NULL,
                default => PDO::PARAM_STR,
            };
            $statement->bindValue(is_int($name) ? $name + 1 : $name, $value, $type);
        }
        $statement->execute();
        return $statement;
    }

    /** Binary data: SQLite BLOB, PostgreSQL BYTEA. */
    public function runWithBlob(string $sql, array $params, string $blobName, string $blob): \PDOStatement
    {
        $statement = $this->pdo->prepare($sql);
        foreach ($params as $name => $value) {
            $statement->bindValue($name, $value, is_int($value) ? PDO::PARAM_INT : PDO::PARAM_STR);
        }
        $statement->bindValue($blobName, $blob, PDO::PARAM_LOB);
        $statement->execute();
        return $statement;
    }

    /** A BLOB/BYTEA column as read: PostgreSQL hands out a stream. */
    public static function blobText(mixed $value): string
    {
        if (is_resource($value)) {
            return (string) stream_get_contents($value);
        }
        return (string) $value;
    }

    private function schemaVersion(): int
    {
        try {
            $row = $this->pdo->query('SELECT version FROM schema_info')->fetch();
            return $row === false ? 0 : (int) $row['version'];
        } catch (\PDOException) {
            return 0; // no tables yet
        }
    }

    private function ensureSchema(): void
    {
        $version = $this->schemaVersion();
        if ($version >= self::SCHEMA_VERSION) {
            return;
        }
        $blob = $this->driver === 'pgsql' ? 'BYTEA' : 'BLOB';
        $statements = [
            'CREATE TABLE IF NOT EXISTS submissions (
                id VARCHAR(32) PRIMARY KEY,
                form_id VARCHAR(16) NOT NULL,
                created BIGINT NOT NULL,
                status VARCHAR(10) NOT NULL,
                attempts INTEGER NOT NULL DEFAULT 0,
                claimed_at BIGINT,
                claim VARCHAR(32),
                fields TEXT NOT NULL,
                mail TEXT NOT NULL,
                note TEXT NOT NULL,
                form_label TEXT NOT NULL DEFAULT \'\'
            )',
            'CREATE INDEX IF NOT EXISTS submissions_status ON submissions (status, created)',
            "CREATE TABLE IF NOT EXISTS attachments (
                submission_id VARCHAR(32) NOT NULL REFERENCES submissions (id) ON DELETE CASCADE,
                position INTEGER NOT NULL,
                field TEXT NOT NULL,
                name TEXT NOT NULL,
                mime_type TEXT NOT NULL,
                size BIGINT NOT NULL,
                content $blob NOT NULL,
                PRIMARY KEY (submission_id, position)
            )",
            'CREATE TABLE IF NOT EXISTS captcha (
                visitor VARCHAR(64) NOT NULL,
                form_id VARCHAR(16) NOT NULL,
                code VARCHAR(16) NOT NULL,
                created BIGINT NOT NULL,
                tries INTEGER NOT NULL DEFAULT 0,
                PRIMARY KEY (visitor, form_id)
            )',
            'CREATE INDEX IF NOT EXISTS captcha_created ON captcha (created)',
            'CREATE TABLE IF NOT EXISTS rate_counters (
                bucket VARCHAR(80) NOT NULL,
                slot BIGINT NOT NULL,
                hits INTEGER NOT NULL,
                PRIMARY KEY (bucket, slot)
            )',
            'CREATE TABLE IF NOT EXISTS copy_marks (
                address VARCHAR(64) NOT NULL,
                day VARCHAR(10) NOT NULL,
                PRIMARY KEY (address, day)
            )',
            'CREATE TABLE IF NOT EXISTS copy_counts (
                bucket VARCHAR(80) NOT NULL,
                day VARCHAR(10) NOT NULL,
                hits INTEGER NOT NULL,
                PRIMARY KEY (bucket, day)
            )',
            'CREATE TABLE IF NOT EXISTS schema_info (version INTEGER NOT NULL)',
        ];
        if ($version === 1) {
            // A database of the first version: its submissions table gains the form label.
            $statements[] = "ALTER TABLE submissions ADD COLUMN form_label TEXT NOT NULL DEFAULT ''";
        }
        try {
            $this->transaction(function () use ($statements): void {
                foreach ($statements as $sql) {
                    $this->pdo->exec($sql);
                }
                $this->pdo->exec('DELETE FROM schema_info');
                $this->pdo->exec('INSERT INTO schema_info (version) VALUES (' . self::SCHEMA_VERSION . ')');
            });
        } catch (\PDOException $e) {
            // Two first requests at once on PostgreSQL: one of them made or changed the tables.
            if ($this->schemaVersion() < self::SCHEMA_VERSION) {
                throw $e;
            }
        }
    }
}
