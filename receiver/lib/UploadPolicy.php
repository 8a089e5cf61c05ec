<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

/**
 * Checks the uploaded files of a post against the configuration's limits and reads the
 * accepted ones into memory: they live only in PHP's temporary folder during the
 * request, in the mail and in the submission store, never as files of the receiver.
 */
final class UploadPolicy
{
    // Kinds a recipient's system may run or a web server may execute; refused even as an
    // inner extension ("invoice.exe.pdf" is fine to store, but not "invoice.pdf.exe"
    // nor "shell.php.jpg", which some Apache set-ups hand to PHP).
    private const DANGEROUS = ['php', 'php3', 'php4', 'php5', 'php7', 'php8', 'phtml', 'phar', 'pht', 'phps',
        'cgi', 'pl', 'py', 'asp', 'aspx', 'jsp', 'sh', 'exe', 'com', 'bat', 'cmd', 'scr', 'pif', 'vbs', 'vbe',
        'js', 'jse', 'wsf', 'wsh', 'hta', 'msi', 'jar', 'lnk', 'htaccess', 'svg', 'html', 'htm', 'shtml'];

    private const TYPES = [
        'pdf' => 'application/pdf', 'txt' => 'text/plain', 'csv' => 'text/csv', 'jpg' => 'image/jpeg',
        'jpeg' => 'image/jpeg', 'png' => 'image/png', 'gif' => 'image/gif', 'webp' => 'image/webp',
        'doc' => 'application/msword',
        'docx' => 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
        'odt' => 'application/vnd.oasis.opendocument.text', 'xls' => 'application/vnd.ms-excel',
        'xlsx' => 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
        'ods' => 'application/vnd.oasis.opendocument.spreadsheet', 'zip' => 'application/zip',
        'rtf' => 'application/rtf',
    ];

    /** @var callable(string): bool */
    private $isUploadedFile;

    /**
     * @param array{max_file_bytes: int, max_files: int, max_total_bytes: int, extensions: list<string>} $limits
     * @param (callable(string): bool)|null $isUploadedFile the check that a path is this request's upload
     */
    public function __construct(private readonly array $limits, ?callable $isUploadedFile = null)
    {
        $this->isUploadedFile = $isUploadedFile ?? 'is_uploaded_file';
    }

    /**
     * @param list<array{field: string, name: mixed, tmp_name: mixed, error: mixed, size: mixed}> $files
     * @return list<Attachment>
     * @throws Rejection
     */
    public function accept(array $files, TextDecoder $decoder): array
    {
        $present = [];
        foreach ($files as $file) {
            $error = is_int($file['error']) ? $file['error'] : (int) $file['error'];
            if ($error === UPLOAD_ERR_NO_FILE) {
                continue; // an upload input left empty
            }
            if ($error === UPLOAD_ERR_INI_SIZE || $error === UPLOAD_ERR_FORM_SIZE) {
                throw new Rejection(RejectionKind::FileTooLarge, 'file over the server\'s size limit');
            }
            if ($error !== UPLOAD_ERR_OK) {
                throw new Rejection(RejectionKind::File, 'upload failed with code ' . $error);
            }
            $present[] = $file;
        }
        if (count($present) > $this->limits['max_files']) {
            throw new Rejection(RejectionKind::File, 'too many files');
        }
        $total = 0;
        $accepted = [];
        foreach ($present as $file) {
            $tmp = is_string($file['tmp_name']) ? $file['tmp_name'] : '';
            if ($tmp === '' || !($this->isUploadedFile)($tmp)) {
                throw new Rejection(RejectionKind::File, 'not an uploaded file');
            }
            $size = @filesize($tmp);
            if ($size === false) {
                throw new Rejection(RejectionKind::File, 'upload unreadable');
            }
            if ($size > $this->limits['max_file_bytes']) {
                throw new Rejection(RejectionKind::FileTooLarge, 'file too large');
            }
            $total += $size;
            if ($total > $this->limits['max_total_bytes']) {
                throw new Rejection(RejectionKind::FileTooLarge, 'files too large together');
            }
            $name = self::cleanName($decoder->line(is_string($file['name']) ? $file['name'] : ''));
            $extension = self::extension($name);
            if ($extension === '' || !in_array($extension, $this->limits['extensions'], true)) {
                throw new Rejection(RejectionKind::File, 'extension not allowed');
            }
            if (self::hasDangerousInnerExtension($name)) {
                throw new Rejection(RejectionKind::File, 'dangerous inner extension');
            }
            $content = @file_get_contents($tmp);
            if ($content === false || strlen($content) !== $size) {
                throw new Rejection(RejectionKind::File, 'upload unreadable');
            }
            $accepted[] = new Attachment(
                $decoder->line($file['field']),
                $name,
                self::TYPES[$extension] ?? 'application/octet-stream',
                $content
            );
        }
        return $accepted;
    }

    /**
     * A file name safe to show and to put into a mail: no folders, no controls, only
     * letters, digits and a few marks, no leading dot, at most 120 characters with the
     * extension kept.
     */
    public static function cleanName(string $name): string
    {
        $name = str_replace('\\', '/', $name);
        $name = substr($name, (int) strrpos('/' . $name, '/'));
        $name = preg_replace('~[^\p{L}\p{N}\p{M} ._()+-]~u', '_', $name) ?? '';
        $name = preg_replace('~_{2,}~', '_', $name) ?? '';
        $name = preg_replace('~\.{2,}~', '.', $name) ?? '';
        $name = trim($name, " ._");
        if ($name === '') {
            return 'attachment';
        }
        if (mb_strlen($name, 'UTF-8') > 120) {
            $extension = self::extension($name);
            $keep = 120 - ($extension === '' ? 0 : strlen($extension) + 1);
            $name = rtrim(mb_substr($name, 0, $keep, 'UTF-8'), ' ._') . ($extension === '' ? '' : '.' . $extension);
        }
        return $name;
    }

    public static function extension(string $name): string
    {
        $dot = strrpos($name, '.');
        return $dot === false ? '' : strtolower(substr($name, $dot + 1));
    }

    private static function hasDangerousInnerExtension(string $name): bool
    {
        $parts = explode('.', strtolower($name));
        array_shift($parts); // the base name
        array_pop($parts); // the final extension was checked against the allow-list
        return array_intersect($parts, self::DANGEROUS) !== [];
    }

    /**
     * PHP's $_FILES, flattened: one entry per file, also for inputs named "file[]".
     *
     * @param array<mixed> $files
     * @return list<array{field: string, name: mixed, tmp_name: mixed, error: mixed, size: mixed}>
     */
    public static function normalise(array $files): array
    {
        $out = [];
        foreach ($files as $field => $entry) {
            if (!is_array($entry) || !isset($entry['error'])) {
                continue;
            }
            self::collect((string) $field, $entry['name'] ?? '', $entry['tmp_name'] ?? '', $entry['error'], $entry['size'] ?? 0, $out, 0);
        }
        return $out;
    }

    /** @param list<array{field: string, name: mixed, tmp_name: mixed, error: mixed, size: mixed}> $out */
    private static function collect(string $field, mixed $name, mixed $tmp, mixed $error, mixed $size, array &$out, int $depth): void
    {
        if (!is_array($error)) {
            $out[] = ['field' => $field, 'name' => $name, 'tmp_name' => $tmp, 'error' => $error, 'size' => $size];
            return;
        }
        if ($depth > 3) {
            return;
        }
        foreach ($error as $k => $e) {
            self::collect(
                $field,
                is_array($name) ? ($name[$k] ?? '') : '',
                is_array($tmp) ? ($tmp[$k] ?? '') : '',
                $e,
                is_array($size) ? ($size[$k] ?? 0) : 0,
                $out,
                $depth + 1
            );
        }
    }
}
