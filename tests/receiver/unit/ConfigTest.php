<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Config;
use Mailquill\Receiver\FormField;
use Mailquill\Receiver\RuleSet;
use PHPUnit\Framework\TestCase;

final class ConfigTest extends TestCase
{
    private const SAMPLE = __DIR__ . '/../../../receiver/config.sample.php';
    private const WRITTEN = __DIR__ . '/../fixtures/config.written.php';
    private const OLD_SHAPE = __DIR__ . '/../fixtures/config.old-shape.php';

    /** @var list<string> */
    private array $temp = [];

    protected function tearDown(): void
    {
        foreach ($this->temp as $file) {
            @unlink($file);
        }
    }

    private function file(string $php): string
    {
        $base = tempnam(sys_get_temp_dir(), 'mq-config-');
        $path = $base . '.php';
        file_put_contents($path, $php);
        array_push($this->temp, $base, $path);
        return $path;
    }

    public function testTheSampleLoadsCompleteWithTheDefaults(): void
    {
        $config = Config::load(self::SAMPLE);
        self::assertNotNull($config);
        self::assertSame([], $config->problems);
        self::assertTrue($config->isComplete());
        self::assertSame(77, $config->key());
        self::assertSame(['info@example.com'], $config->recipients());
        self::assertSame(['www.example.com'], $config->redirectHosts());
        self::assertSame('noreply@example.com', $config->from());
        self::assertSame('https://www.example.com/mailquill/formmail.php', $config->address());
        self::assertSame(Config::DEFAULTS['uploads'], $config->uploads());
        self::assertSame(Config::DEFAULTS['limits'], $config->limits());
        self::assertSame(Config::DEFAULTS['rate_limit'], $config->rateLimit());
        self::assertSame(Config::DEFAULTS['smtp'], $config->smtp());
        self::assertSame(
            [Config::DEFAULTS['copies_per_ip_per_day'], Config::DEFAULTS['resend_max_attempts'],
            Config::DEFAULTS['keep_undelivered_days'], Config::DEFAULTS['log_max_bytes']],
            [$config->copiesPerIpPerDay(), $config->resendMaxAttempts(), $config->keepUndeliveredDays(), $config->logMaxBytes()]
        );
        self::assertNull($config->dataDir(), 'no path: the folder is looked for by its name');
        self::assertNull($config->dataName(), 'no name anyone knows: the owner makes one (the link test offers it)');
        self::assertFalse($config->namesDataFolder());
        self::assertSame(['www.example.com'], $config->pageHosts());
        self::assertSame(['name', 'email', 'message'], $config->ruleSets()[0]->postedFieldNames());
        // PHP's defaults: upload_max_filesize 2M, post_max_size 8M, max_file_uploads 20.
        self::assertSame(2 * 1048576, $config->uploads()['max_file_bytes']);
        self::assertSame(8 * 1048576, $config->uploads()['max_total_bytes']);
    }

    public function testTheDesignersOutputReadsBack(): void
    {
        $config = Config::load(self::WRITTEN);
        self::assertNotNull($config);
        self::assertSame([], $config->problems);
        self::assertTrue($config->isComplete());
        self::assertSame(113, $config->key());
        self::assertSame(
            ['info@example.com', 'sales@example.com', "o'brien@example.com", 'vertrieb@example.com', 'technik@example.com'],
            $config->recipients()
        );
        self::assertSame(['www.example.com', 'errors.example.com'], $config->redirectHosts());
        self::assertSame(['www.example.com', 'shop.example.com'], $config->pageHosts());
        self::assertSame(['email', 'mail2'], $config->senderFields());
        self::assertSame('noreply@www.example.com', $config->from());
        self::assertSame('Mailquill', $config->fromName());
        self::assertSame('de', $config->language());
        self::assertSame('mailquill-data-0123456789abcdef0123456789abcdef', $config->dataName());
        self::assertNull($config->dataDir());
        self::assertEquals([
            new RuleSet('kontakt.qvf', ['info@example.com', 'sales@example.com', "o'brien@example.com"], true, true, false, 'de', true, [
                new FormField('name', 'text', true),
                new FormField('email', 'text', true),
                new FormField('interests', 'checkbox_list', false, ['news', "o'ffers"]),
            ]),
            new RuleSet('bewerbung.qvf', ['vertrieb@example.com', 'technik@example.com', 'info@example.com'], false, false, true, 'fr', false, [
                new FormField('cv', 'file', true),
                new FormField('message', 'textarea', false),
            ]),
        ], $config->ruleSets());
        self::assertSame(['name', 'email', 'news', "o'ffers"], $config->ruleSets()[0]->postedFieldNames(), 'a checkbox list posts its boxes');
    }

    public function testAConfigurationOfTheOldShapeIsOneRuleSet(): void
    {
        $config = Config::load(self::OLD_SHAPE);
        self::assertSame([], $config->problems);
        self::assertEquals([new RuleSet('', ['info@example.com', 'sales@example.com', "o'brien@example.com", 'vertrieb@example.com',
            'technik@example.com'], true, true, false, 'de', false)], $config->ruleSets());
        self::assertSame(dirname(realpath(self::OLD_SHAPE), 2) . '/mailquill-data', $config->dataDir(), 'its path still holds');
        self::assertTrue($config->namesDataFolder());
        self::assertNull($config->ruleSets()[0]->postedFieldNames(), 'it lists no fields');
        self::assertSame($config->redirectHosts(), $config->pageHosts(), 'its thank-you pages\' hosts count as the pages\'');
        self::assertSame("Mailquill \\ O'Brien", $config->fromName());
    }

    /** @return iterable<string, array{list<string>, array{bool, bool, bool, bool}, array{string, string}}> */
    public static function strictest(): iterable
    {
        // captcha, sender copy, IP details, robot inputs; the language in both orders of the sets
        yield 'a recipient of the first form only' => [['sales@example.com'], [true, true, false, true], ['de', 'de']];
        yield 'a recipient of the second form only' => [['technik@example.com'], [false, false, true, false], ['fr', 'fr']];
        yield 'a recipient both list' => [['info@example.com'], [true, false, false, true], ['de', 'fr']];
        yield 'one of each' => [['technik@example.com', 'sales@example.com'], [true, false, false, true], ['de', 'fr']];
        yield 'letter case ignored' => [['TECHNIK@example.com'], [false, false, true, false], ['fr', 'fr']];
        yield 'nobody known: every set, in the site\'s language' => [[], [true, false, false, true], ['de', 'de']];
    }

    /**
     * @dataProvider strictest
     * @param list<string> $recipients
     * @param array{bool, bool, bool, bool} $expected
     * @param array{string, string} $languages
     */
    public function testAPostGetsTheStrictestRulesOfEverySetListingItsRecipients(array $recipients, array $expected, array $languages): void
    {
        foreach ([false, true] as $reversed) {
            $raw = require self::WRITTEN;
            if ($reversed) {
                $raw['forms'] = array_reverse($raw['forms']);
            }
            $rules = Config::fromArray($raw, '/srv/www/mq')->rulesFor($recipients);
            $what = implode(',', $recipients) . ($reversed ? ' (sets in the other order)' : '');
            self::assertSame($expected, [$rules->captcha, $rules->senderCopy, $rules->ipInfo, $rules->robotInputs], $what);
            self::assertSame($languages[$reversed ? 1 : 0], $rules->language, $what);
        }
    }

    /** @return iterable<string, array{array<string, mixed>, string}> */
    public static function brokenRuleSets(): iterable
    {
        yield 'not a list' => [['forms' => 'x'], "'forms' is not a list"];
        yield 'an entry that is no set' => [['forms' => ['x']], 'not a rule set'];
        yield 'a set without recipients' => [['forms' => [['label' => 'a', 'recipients' => []]]], 'lists no recipient'];
        yield 'a flag as text' => [['forms' => [['recipients' => ['a@example.com'], 'captcha' => 'no', 'robot_inputs' => 0]]], "'captcha'"];
    }

    /**
     * @dataProvider brokenRuleSets
     * @param array<string, mixed> $raw
     */
    public function testABrokenRuleSetIsNotedAndNeverWeakensTheRules(array $raw, string $problem): void
    {
        $config = Config::fromArray($raw + ['from' => 'n@example.com'], '/x');
        self::assertStringContainsString($problem, implode("\n", $config->problems));
        foreach ($config->ruleSets() as $set) {
            self::assertTrue($set->captcha, 'an unreadable flag asks for the captcha');
            self::assertTrue($set->robotInputs);
        }
    }

    /** @return iterable<string, array{string}> */
    public static function files(): iterable
    {
        yield 'sample' => [self::SAMPLE];
        yield 'written' => [self::WRITTEN];
    }

    /**
     * The designer merges a second form's entries by reading these blocks line by line:
     * one single-quoted entry per line, closed by "],".
     *
     * @dataProvider files
     */
    public function testListBlocksHaveTheShapeALineReaderMerges(string $file): void
    {
        $lines = file($file, FILE_IGNORE_NEW_LINES);
        foreach (["    'redirect_hosts' => [", "    'page_hosts' => [", "    'sender_fields' => [", "            'recipients' => ["] as $opening) {
            $start = array_search($opening, $lines, true);
            self::assertIsInt($start, $opening);
            $indent = strlen($opening) - strlen(ltrim($opening));
            $entries = 0;
            for ($i = $start + 1; $lines[$i] !== str_repeat(' ', $indent) . '],'; $i++) {
                $entry = "~^" . str_repeat(' ', $indent + 4) . "'(?:[^'\\\\]|\\\\['\\\\])*',$~";
                self::assertMatchesRegularExpression($entry, $lines[$i], "$opening line");
                $entries++;
            }
            self::assertGreaterThan(0, $entries);
        }
    }

    public function testMissingKeysFallBackToTheDefaults(): void
    {
        $config = Config::load($this->file("<?php\nreturn ['recipients' => ['a@example.com'], 'from' => 'n@example.com'];\n"));
        self::assertTrue($config->isComplete());
        self::assertSame([], $config->problems);
        self::assertSame(77, $config->key());
        self::assertSame(['email'], $config->senderFields());
        self::assertFalse($config->rulesFor([])->captcha);
        self::assertSame(Config::DEFAULTS['uploads'], $config->uploads());
        self::assertSame('en', $config->language());
    }

    public function testWithoutRecipientsOrFromItIsIncomplete(): void
    {
        foreach (
            ["['from' => 'n@example.com']", "['recipients' => ['a@example.com']]", "['recipients' => [], 'from' => 'n@example.com']",
            "['recipients' => ['a@example.com'], 'from' => 'Name <n@example.com>']"] as $array
        ) {
            $config = Config::load($this->file("<?php\nreturn $array;\n"));
            self::assertFalse($config->isComplete(), $array);
        }
    }

    /** @return iterable<string, array{array<string, mixed>, string}> */
    public static function mistypes(): iterable
    {
        yield 'key too large' => [['key' => 256], "'key'"];
        yield 'key negative' => [['key' => -1], "'key'"];
        yield 'key as text' => [['key' => 'abc'], "'key'"];
        yield 'flag as text' => [['captcha_required' => 'yes'], "'captcha_required'"];
        yield 'list as text' => [['recipients' => 'a@example.com'], "'recipients'"];
        yield 'bad recipient' => [['recipients' => ['a@example.com', 'b@example.com, c@example.com']], 'recipient'];
        yield 'bad redirect host' => [['redirect_hosts' => ['user@host']], 'redirect host'];
        yield 'bad proxy' => [['trusted_proxies' => ['proxy.example.com']], 'proxy'];
        yield 'bad smtp security' => [['smtp' => ['secure' => 'starttls']], "'secure'"];
        yield 'bad port' => [['smtp' => ['port' => 70000]], "'port'"];
        yield 'section as text' => [['uploads' => 'big'], "'uploads'"];
    }

    /**
     * @dataProvider mistypes
     * @param array<string, mixed> $raw
     */
    public function testMistypedValuesAreNotedAndReplacedByDefaults(array $raw, string $problem): void
    {
        $config = Config::fromArray($raw + ['recipients' => ['a@example.com'], 'from' => 'n@example.com'], '/srv/www/receiver');
        self::assertNotSame([], $config->problems);
        self::assertStringContainsString($problem, implode("\n", $config->problems));
        self::assertSame(77, $config->key());
        self::assertSame('tls', $config->smtp()['secure']);
        self::assertSame(587, $config->smtp()['port']);
        self::assertFalse($config->rulesFor([])->captcha);
    }

    public function testTheKeyBoundaries(): void
    {
        foreach ([0, 255, '77'] as $key) {
            self::assertSame((int) $key, Config::fromArray(['key' => $key], '/x')->key());
        }
    }

    public function testARelativeDataFolderLiesBelowTheReceiverWhereverCronStarts(): void
    {
        self::assertSame('/srv/www/receiver/data', Config::fromArray(['data_dir' => 'data/'], '/srv/www/receiver')->dataDir());
        self::assertSame('/var/mq', Config::fromArray(['data_dir' => '/var/mq'], '/srv/www/receiver')->dataDir());
        self::assertNull(Config::fromArray(['data_dir' => ''], '/srv/www/receiver')->dataDir());
    }

    /** @return iterable<string, array{mixed, ?string, bool}> */
    public static function dataNames(): iterable
    {
        yield 'the written kind' => ['mailquill-data-0123456789abcdef0123456789abcdef', 'mailquill-data-0123456789abcdef0123456789abcdef', true];
        yield 'missing: not set up' => [null, null, true];
        yield 'empty: not set up' => [' ', null, true];
        yield 'the name an earlier sample shipped' => ['mailquill-data', null, false];
        yield 'the prefix and 15 random characters' => ['mailquill-data-0123456789abcde', null, false];
        yield 'the prefix and 16' => ['mailquill-data-0123456789abcdef', 'mailquill-data-0123456789abcdef', true];
        yield 'the prefix in capitals and 15' => ['MAILQUILL-DATA-0123456789abcde', null, false];
        yield 'a name of its own, 16 letters' => ['abcdefghijklmnop', 'abcdefghijklmnop', true];
        yield 'dots and hyphens do not count' => ['abcd-efgh.ijkl-mno.', null, false];
        yield 'a blank in it' => ['mailquill data 0123456789abcdef0123', null, false];
        yield 'a path' => ['../elsewhere0123456789abcdef', null, false];
        yield 'a hidden name' => ['.data0123456789abcdef', null, false];
        yield 'a slash' => ['a/b0123456789abcdef', null, false];
        yield 'too long' => [str_repeat('a', 101), null, false];
        yield 'just long enough' => [str_repeat('a', 100), str_repeat('a', 100), true];
    }

    /** @dataProvider dataNames */
    public function testTheDataFolderNameIsPlainAndHardToGuess(mixed $name, ?string $used, bool $fine): void
    {
        $config = Config::fromArray($name === null ? [] : ['data_name' => $name], '/x');
        self::assertSame($used, $config->dataName());
        self::assertSame($used !== null, $config->namesDataFolder(), 'a name that is not used names no folder: nothing is stored');
        self::assertSame($fine, $config->problems === [], implode("\n", $config->problems));
        self::assertSame($name === 'mailquill-data', $config->hasOldSampleDataName());
    }

    public function testANewDataFolderNameIsHardToGuessAndNeverTheSameTwice(): void
    {
        $name = Config::newDataName();
        self::assertMatchesRegularExpression('~^mailquill-data-[0-9a-f]{32}$~D', $name);
        self::assertSame($name, Config::fromArray(['data_name' => $name], '/x')->dataName());
        self::assertNotSame($name, Config::newDataName());
    }

    /** @return iterable<string, array{mixed, list<string>, string}> */
    public static function fieldLists(): iterable
    {
        yield 'a field of each shape' => [[['name' => 'a', 'kind' => 'text', 'required' => true],
            ['name' => 'b', 'kind' => 'checkbox_list', 'boxes' => ['b1', 'b2']], ['name' => 'admin', 'kind' => 'list']], ['a', 'b1', 'b2'], ''];
        yield 'no kind' => [[['name' => 'a']], [], 'not a field'];
        yield 'a kind unknown' => [[['name' => 'a', 'kind' => 'number']], [], 'not a field'];
        yield 'an empty name' => [[['name' => ' ', 'kind' => 'text']], [], 'not a field'];
        yield 'not an array' => [['a'], [], 'not a field'];
        yield 'not a list' => ['a', [], "'fields' is not a list"];
        yield 'required not a flag' => [[['name' => 'a', 'kind' => 'text', 'required' => 'yes']], ['a'], "'required'"];
    }

    /**
     * @dataProvider fieldLists
     * @param list<string> $names
     */
    public function testAFormsFieldListIsReadAndBrokenEntriesAreNoted(mixed $fields, array $names, string $problem): void
    {
        $config = Config::fromArray(['forms' => [['label' => 'a.qvf', 'recipients' => ['a@example.com'], 'fields' => $fields]]], '/x');
        self::assertSame($names, $config->ruleSets()[0]->postedFieldNames(), 'the recipient list of a form is never among them');
        $problems = implode("\n", $config->problems);
        $problem === '' ? self::assertSame('', $problems) : self::assertStringContainsString($problem, $problems);
    }

    public function testAPostNamesItsFormOnlyAmongTheSetsOfItsRecipients(): void
    {
        $config = Config::load(self::WRITTEN);
        self::assertSame('bewerbung.qvf', $config->formNamed('bewerbung.qvf', ['info@example.com'])?->label);
        self::assertSame('bewerbung.qvf', $config->formNamed('bewerbung.qvf', ['technik@example.com', 'sales@example.com'])?->label);
        self::assertNull($config->formNamed('bewerbung.qvf', ['sales@example.com']), 'a form that does not list the recipient');
        self::assertNull($config->formNamed('andere.qvf', ['info@example.com']), 'a form config.php does not know');
        self::assertNull($config->formNamed('', ['info@example.com']), 'no name');
        self::assertNull($config->formNamed('kontakt.qvf', []), 'no recipient');
        self::assertSame('kontakt.qvf', $config->ruleSetLabelled('kontakt.qvf')?->label);
        self::assertNull($config->ruleSetLabelled(''));
    }

    public function testPageHostsAreHostNames(): void
    {
        $hosts = ['https://Shop.Example.com/form.html', 'www.example.com:8080', 'a b', 'www.example.com:8080'];
        $config = Config::fromArray(['page_hosts' => $hosts], '/x');
        self::assertSame(['shop.example.com', 'www.example.com:8080'], $config->pageHosts());
        self::assertSame(['a page host is not a host name and is ignored'], $config->problems);
        $empty = Config::fromArray(['page_hosts' => [], 'redirect_hosts' => ['a.example']], '/x');
        self::assertSame([], $empty->pageHosts(), 'an empty list is a list');
    }

    public function testABrokenFileGivesAnIncompleteConfigurationAndNoOutput(): void
    {
        $broken = Config::load($this->file("<?php\nreturn [ 'key' => ;\n"));
        self::assertNotNull($broken);
        self::assertFalse($broken->isComplete());
        self::assertStringContainsString('ParseError', $broken->problems[0]);

        $this->expectOutputString('');
        $chatty = Config::load(
            $this->file("\xEF\xBB\xBF \n<?php\necho 'x';\nreturn ['recipients' => ['a@example.com'], 'from' => 'n@example.com'];\n")
        );
        self::assertTrue($chatty->isComplete());

        $notArray = Config::load($this->file("<?php\nreturn 'x';\n"));
        self::assertSame(['config.php does not return an array'], $notArray->problems);
        self::assertNull(Config::load('/nonexistent/config.php'));
    }

    public function testProblemsNeverQuoteTheValues(): void
    {
        $config = Config::fromArray(['recipients' => ['secret-list@example.com, x'], 'smtp' => ['password' => ['hunter2']]], '/x');
        self::assertStringNotContainsString('secret-list', implode("\n", $config->problems));
        self::assertStringNotContainsString('hunter2', implode("\n", $config->problems));
    }
}
