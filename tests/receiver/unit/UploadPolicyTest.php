<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Rejection;
use Mailquill\Receiver\RejectionKind;
use Mailquill\Receiver\TextDecoder;
use Mailquill\Receiver\UploadPolicy;
use PHPUnit\Framework\TestCase;

final class UploadPolicyTest extends TestCase
{
    private const LIMITS = ['max_file_bytes' => 100, 'max_files' => 2, 'max_total_bytes' => 150, 'extensions' => ['pdf', 'txt', 'jpg']];

    /** @var list<string> */
    private array $temp = [];

    protected function tearDown(): void
    {
        foreach ($this->temp as $file) {
            @unlink($file);
        }
    }

    private function file(string $name, int $size, string $field = 'upload', int $error = UPLOAD_ERR_OK): array
    {
        $tmp = tempnam(sys_get_temp_dir(), 'mq-up-');
        file_put_contents($tmp, str_repeat('x', $size));
        $this->temp[] = $tmp;
        return ['field' => $field, 'name' => $name, 'tmp_name' => $tmp, 'error' => $error, 'size' => $size];
    }

    private static function policy(array $limits = self::LIMITS): UploadPolicy
    {
        return new UploadPolicy($limits, static fn (string $p): bool => is_file($p));
    }

    public function testFilesWithinEveryLimitAreReadIntoMemory(): void
    {
        $files = [$this->file('cv.pdf', 100), $this->file('note.TXT', 50, 'other')];
        $accepted = self::policy()->accept($files, TextDecoder::forEncoding('utf-8'));
        self::assertCount(2, $accepted);
        self::assertSame(
            ['cv.pdf', 'application/pdf', 100, 'upload'],
            [$accepted[0]->name, $accepted[0]->mimeType, $accepted[0]->size(), $accepted[0]->field]
        );
        self::assertSame(['note.TXT', 'text/plain', 50], [$accepted[1]->name, $accepted[1]->mimeType, $accepted[1]->size()]);
    }

    /**
     * Files, the reason of their refusal (null: accepted) and its kind when it is not File.
     *
     * @return iterable<string, array{0: list<array{0: string, 1: int, 2?: int}>, 1: ?string, 2?: RejectionKind}>
     */
    public static function limitCases(): iterable
    {
        yield 'file of exactly the limit' => [[['a.pdf', 100]], null];
        yield 'file one byte over' => [[['a.pdf', 101]], 'file too large', RejectionKind::FileTooLarge];
        yield 'exactly the number of files' => [[['a.pdf', 10], ['b.pdf', 10]], null];
        yield 'one file too many' => [[['a.pdf', 10], ['b.pdf', 10], ['c.pdf', 10]], 'too many files'];
        yield 'empty inputs do not count' => [[['a.pdf', 10], ['', 0, UPLOAD_ERR_NO_FILE], ['b.pdf', 10]], null];
        yield 'exactly the total' => [[['a.pdf', 100], ['b.pdf', 50]], null];
        yield 'one byte over the total' => [[['a.pdf', 100], ['b.pdf', 51]], 'files too large together', RejectionKind::FileTooLarge];
        yield 'PHP cut it off (upload_max_filesize)' => [[['a.pdf', 0, UPLOAD_ERR_INI_SIZE]], 'size limit', RejectionKind::FileTooLarge];
        yield 'the page\'s MAX_FILE_SIZE' => [[['a.pdf', 0, UPLOAD_ERR_FORM_SIZE]], 'size limit', RejectionKind::FileTooLarge];
        yield 'half arrived' => [[['a.pdf', 5, UPLOAD_ERR_PARTIAL]], 'upload failed with code 3'];
        yield 'no temporary folder' => [[['a.pdf', 5, UPLOAD_ERR_NO_TMP_DIR]], 'upload failed'];
        yield 'extension not on the list' => [[['a.exe', 5]], 'extension not allowed'];
        yield 'no extension' => [[['README', 5]], 'extension not allowed'];
        yield 'double extension ending in php' => [[['photo.jpg.php', 5]], 'extension not allowed'];
        yield 'php hidden inside' => [[['shell.php.jpg', 5]], 'dangerous inner extension'];
        yield 'phtml hidden inside, capitals' => [[['x.PHTML.pdf', 5]], 'dangerous inner extension'];
        yield 'executable inside' => [[['invoice.exe.pdf', 5]], 'dangerous inner extension'];
        yield 'harmless inner dots' => [[['report.v2.final.pdf', 5]], null];
        yield 'extension in capitals' => [[['SCAN.JPG', 5]], null];
        yield 'empty file' => [[['empty.txt', 0]], null];
    }

    /**
     * @dataProvider limitCases
     * @param list<array{0: string, 1: int, 2?: int}> $wanted
     */
    public function testLimitsAtTheirBoundaries(array $wanted, ?string $reason, RejectionKind $kind = RejectionKind::File): void
    {
        $files = array_map(fn (array $f): array => $this->file($f[0], $f[1], 'upload', $f[2] ?? UPLOAD_ERR_OK), $wanted);
        try {
            $accepted = self::policy()->accept($files, TextDecoder::forEncoding('utf-8'));
            self::assertNull($reason, 'accepted');
            self::assertCount(count(array_filter($wanted, static fn (array $f): bool => ($f[2] ?? 0) === UPLOAD_ERR_OK)), $accepted);
        } catch (Rejection $e) {
            self::assertSame($kind, $e->kind, 'the kind chooses the status code');
            self::assertNotNull($reason, 'refused: ' . $e->reason);
            self::assertStringContainsString($reason, $e->reason);
        }
    }

    public function testAPathThatIsNoUploadIsRefused(): void
    {
        $policy = new UploadPolicy(self::LIMITS, static fn (string $p): bool => false);
        $this->expectException(Rejection::class);
        $passwd = ['field' => 'f', 'name' => 'passwd.txt', 'tmp_name' => '/etc/passwd', 'error' => 0, 'size' => 1];
        $policy->accept([$passwd], TextDecoder::forEncoding('utf-8'));
    }

    public function testTheRealSizeCountsNotTheClaimedOne(): void
    {
        $file = $this->file('a.pdf', 101);
        $file['size'] = 1;
        $this->expectExceptionMessage('file too large');
        self::policy()->accept([$file], TextDecoder::forEncoding('utf-8'));
    }

    /** @return iterable<string, array{string, string}> */
    public static function names(): iterable
    {
        yield 'plain' => ['Lebenslauf 2026.pdf', 'Lebenslauf 2026.pdf'];
        yield 'unix path' => ['../../etc/passwd.txt', 'passwd.txt'];
        yield 'windows path' => ['C:\\Users\\me\\cv.pdf', 'cv.pdf'];
        yield 'hidden file' => ['.htaccess.txt', 'htaccess.txt'];
        yield 'control characters and header breaks' => ["a\r\nContent-Type: x.pdf", 'a Content-Type_ x.pdf'];
        yield 'quotes and angle brackets' => ['"<img src=x>".pdf', 'img src_x_.pdf'];
        yield 'umlauts kept' => ['Prüfung.pdf', 'Prüfung.pdf'];
        yield 'null byte' => ["a.php\0.pdf", 'a.php.pdf'];
        yield 'only dots' => ['...', 'attachment'];
        yield 'runs of dots' => ['a...pdf', 'a.pdf'];
        yield 'empty' => ['', 'attachment'];
    }

    /** @dataProvider names */
    public function testNamesAreCleaned(string $posted, string $expected): void
    {
        self::assertSame($expected, UploadPolicy::cleanName(TextDecoder::forEncoding('utf-8')->line($posted)));
    }

    public function testLongNamesKeepTheirExtension(): void
    {
        $name = UploadPolicy::cleanName(str_repeat('ä', 300) . '.pdf');
        self::assertSame(120, mb_strlen($name));
        self::assertStringEndsWith('ä.pdf', $name);
    }

    public function testASingleByteNameIsDecoded(): void
    {
        $file = $this->file("Pr\xFCfung.pdf", 5);
        $accepted = self::policy()->accept([$file], TextDecoder::forEncoding('iso-8859-1'));
        self::assertSame('Prüfung.pdf', $accepted[0]->name);
    }

    public function testNestedFileInputsAreFlattened(): void
    {
        $files = UploadPolicy::normalise([
            'single' => ['name' => 'a.pdf', 'type' => 'x', 'tmp_name' => '/tmp/a', 'error' => 0, 'size' => 1],
            'many' => ['name' => ['b.pdf', 'c.pdf'], 'type' => ['x', 'x'], 'tmp_name' => ['/tmp/b', '/tmp/c'], 'error' => [0, 4], 'size' => [2, 0]],
            'broken' => 'not an upload',
        ]);
        self::assertSame([
            ['field' => 'single', 'name' => 'a.pdf', 'tmp_name' => '/tmp/a', 'error' => 0, 'size' => 1],
            ['field' => 'many', 'name' => 'b.pdf', 'tmp_name' => '/tmp/b', 'error' => 0, 'size' => 2],
            ['field' => 'many', 'name' => 'c.pdf', 'tmp_name' => '/tmp/c', 'error' => 4, 'size' => 0],
        ], $files);
    }
}
