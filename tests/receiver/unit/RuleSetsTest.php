<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Scrambler;
use PHPUnit\Framework\TestCase;

/**
 * Whole posts against a configuration of several forms: the rules a post meets are the
 * strictest of every form that lists a recipient it names; what it says about itself
 * chooses nothing. Also what one post may carry, and the pages a visitor gets.
 */
final class RuleSetsTest extends TestCase
{
    /** A form without a captcha that allows copies, and one with a captcha, sharing info@. */
    private static function forms(bool $captchaFormFirst = false): array
    {
        $open = ['label' => 'offen.qvf', 'recipients' => ['info@example.com', 'sales@example.com'], 'captcha' => false,
            'sender_copy' => true, 'ip_info' => true, 'language' => 'fr', 'robot_inputs' => false];
        $guarded = ['label' => 'geschuetzt.qvf', 'recipients' => ['info@example.com', 'technik@example.com'], 'captcha' => true,
            'sender_copy' => false, 'ip_info' => false, 'language' => 'de', 'robot_inputs' => true];
        return ['recipients' => null, 'forms' => $captchaFormFirst ? [$guarded, $open] : [$open, $guarded]];
    }

    private static function to(string $address): array
    {
        return ['admin' => Scrambler::scramble($address, 77)];
    }

    /** @return iterable<string, array{bool, string, int, string}> */
    public static function posts(): iterable
    {
        foreach ([false, true] as $order) {
            $which = $order ? ' (the captcha form first)' : '';
            yield "a recipient only the open form lists$which" => [$order, 'sales@example.com', 303, ''];
            yield "the shared recipient$which" => [$order, 'info@example.com', 403, 'captcha'];
            yield "a recipient only the guarded form lists$which" => [$order, 'technik@example.com', 403, 'captcha'];
        }
    }

    /** @dataProvider posts */
    public function testAPostMeetsTheStrictestRulesOfItsRecipients(bool $order, string $recipient, int $status, string $kind): void
    {
        $r = new TestReceiver(self::forms($order));
        // The page's switch says "no captcha" and its form id is forged: neither chooses the rules.
        $response = $r->send(TestReceiver::post(self::to($recipient) + ['settings' => Scrambler::scramble('false', 77), 'formid' => '1']));
        self::assertSame($status, $response->status, $recipient);
        self::assertCount($status === 303 ? 1 : 0, $r->transport->sent);
        if ($kind !== '') {
            self::assertStringContainsString("kind=$kind", implode("\n", $r->log->lines));
        }
    }

    public function testASolvedCaptchaPassesAndTheStricterCopyAndIpRulesHold(): void
    {
        $r = new TestReceiver(self::forms());
        [$visitor, $code] = $r->captcha();
        $response = $r->send(TestReceiver::post(self::to('info@example.com') + ['captcha_code' => $code, 'ReturnToSender' => '-1',
            'settings_ipinfo' => '-1']), [], ['mq_visitor' => $visitor]);
        self::assertSame(303, $response->status);
        self::assertSame([['info@example.com']], array_map(static fn ($m) => $m->to, $r->transport->sent), 'no copy: one form forbids it');
        self::assertStringNotContainsString('192.0.2.10', $r->transport->sent[0]->body, 'no IP details: one form forbids them');
        self::assertStringContainsString('copy-skipped id=', implode("\n", $r->log->lines));
        $row = $r->db->run('SELECT form_label FROM submissions')->fetch();
        self::assertSame('offen.qvf, geschuetzt.qvf', $row['form_label'], 'the labels of the rules it met');

        // To the open form alone: its own rules, copy (its page asks for a captcha) and IP details included.
        [$visitor, $code] = $r->captcha();
        $r->send(TestReceiver::post(self::to('sales@example.com') + ['ReturnToSender' => '-1', 'settings_ipinfo' => '-1',
            'settings' => Scrambler::scramble('true', 77), 'captcha_code' => $code]), [], ['mq_visitor' => $visitor]);
        $later = array_merge(...array_map(static fn ($m) => $m->to, array_slice($r->transport->sent, 1)));
        self::assertSame(['sales@example.com', 'erika@example.org'], $later);
        self::assertStringContainsString('Adresse IP: 192.0.2.10', $r->transport->sent[1]->body, 'in the form\'s language');
    }

    /** @return iterable<string, array{string, bool}> */
    public static function robotInputs(): iterable
    {
        yield 'the guarded form\'s page sends them' => ['technik@example.com', true];
        yield 'shared: the stricter rule' => ['info@example.com', true];
        yield 'the open form\'s page may lack them' => ['sales@example.com', false];
    }

    /** @dataProvider robotInputs */
    public function testAPostWithoutTheFilterInputsIsARobotsWhereThePageSendsThem(string $recipient, bool $spam): void
    {
        $r = new TestReceiver(self::forms() + ['captcha_required' => false]);
        [$visitor, $code] = $r->captcha();
        $response = $r->send(
            TestReceiver::post(self::to($recipient) + ['mq_hp' => null, 'mq_elapsed' => null, 'captcha_code' => $code]),
            [],
            ['mq_visitor' => $visitor]
        );
        self::assertSame([303, 'https://www.example.com/thanks.html'], [$response->status, $response->header('Location')]);
        self::assertSame($spam ? ['spam' => 1] : ['sent' => 1], $r->statusCounts());
        if ($spam) {
            self::assertStringContainsString('reason="the robot filter inputs mq_hp and mq_elapsed are missing"', implode("\n", $r->log->lines));
        }
        // An empty load time (a visitor without script) is never a robot's.
        $r->send(TestReceiver::post(self::to($recipient) + ['mq_elapsed' => '', 'captcha_code' => 'x']), [], ['mq_visitor' => $visitor]);
        self::assertStringNotContainsString('robot', (string) end($r->log->lines));
    }

    /** @return iterable<string, array{array<string, mixed>, int}> */
    public static function sizes(): iterable
    {
        yield 'a field at the limit' => [['message' => str_repeat('m', 65536)], 303];
        yield 'a field one byte over' => [['message' => str_repeat('m', 65537)], 413];
        $fields = [];
        for ($i = 0; $i < 17; $i++) {
            $fields["f$i"] = str_repeat('t', 65000);
        }
        yield 'many fields over the post\'s limit' => [$fields, 413];
    }

    /**
     * @dataProvider sizes
     * @param array<string, mixed> $changes
     */
    public function testTextOverTheLimitsGetsAClearPageInTheFormsLanguageAndNothingIsKept(array $changes, int $status): void
    {
        $r = new TestReceiver(self::forms());
        $response = $r->send(TestReceiver::post(self::to('sales@example.com') + $changes));
        self::assertSame($status, $response->status);
        if ($status === 413) {
            self::assertStringContainsString('<html lang="fr">', $response->body, 'the language of the form\'s rules');
            self::assertStringContainsString('Le texte du formulaire dépassait la longueur acceptée', $response->body);
            self::assertSame([], $r->statusCounts());
            self::assertSame([], $r->transport->sent);
            self::assertMatchesRegularExpression('~rejected form=1234567 kind=too_large reason="(a field|text) over~', implode("\n", $r->log->lines));
        } else {
            self::assertSame(['sent' => 1], $r->statusCounts());
        }
    }

    public function testAPostNamingNobodyAllowedGetsThePagesOfTheSitesLanguage(): void
    {
        $r = new TestReceiver(self::forms() + ['language' => 'it']);
        $response = $r->send(TestReceiver::post(self::to('victim@example.net')));
        self::assertSame(403, $response->status);
        self::assertStringContainsString('<html lang="it">', $response->body);
    }

    /** @return iterable<string, array{string, ?string}> */
    public static function referers(): iterable
    {
        yield 'the form on an allowed host' => ['https://www.example.com/kontakt.html?x=1', 'https://www.example.com/kontakt.html?x=1'];
        yield 'the form mailer\'s own host and port' => ['http://127.0.0.1:8080/form.html', 'http://127.0.0.1:8080/form.html'];
        yield 'its host on another port' => ['http://127.0.0.1:9090/form.html', null];
        yield 'none' => ['', null];
    }

    /** @dataProvider referers */
    public function testTheBuiltInThankYouPageLinksBackToTheFormOnAnAllowedHost(string $referer, ?string $link): void
    {
        $r = new TestReceiver(['address' => 'http://127.0.0.1:8080/formmail.php']);
        $response = $r->send(TestReceiver::post(['settings_redirect' => '']), [], [], ['HTTP_REFERER' => $referer]);
        self::assertSame(200, $response->status);
        self::assertStringContainsString('Your message has been sent', $response->body);
        if ($link === null) {
            self::assertStringNotContainsString('<a ', $response->body);
        } else {
            self::assertStringContainsString('<a href="' . htmlspecialchars($link) . '">Back to the form</a>', $response->body);
        }
    }

    /** @return iterable<string, array{string, string, string}> */
    public static function crossSite(): iterable
    {
        yield 'localhost and 127.0.0.1' => ['http://localhost:8080/form.html', '127.0.0.1:8080',
            'reason="no visitor cookie: the page lies on localhost, the form mailer on 127.0.0.1, and browsers send the captcha cookie '
                . 'only to the site the page came from; serve both from the same host"'];
        yield 'the same host, another port' => ['http://127.0.0.1:9000/form.html', '127.0.0.1:8080', 'reason="no visitor cookie"'];
        yield 'no page known' => ['', '127.0.0.1:8080', 'reason="no visitor cookie"'];
    }

    /** @dataProvider crossSite */
    public function testACaptchaWithoutItsCookieNamesTheRealCauseInTheLog(string $referer, string $host, string $logged): void
    {
        // The owner allows the page's host; the browser still keeps the cookie for the form mailer's.
        $r = new TestReceiver(['captcha_required' => true, 'page_hosts' => ['localhost']]);
        $response = $r->send(TestReceiver::post(['captcha_code' => 'ABCDE']), [], [], ['HTTP_REFERER' => $referer, 'HTTP_HOST' => $host]);
        self::assertSame(403, $response->status);
        self::assertStringContainsString('The security code was wrong or has expired', $response->body, 'the visitor learns no more');
        self::assertStringEndsWith($logged, $r->log->lines[0]);
    }

    public function testAVisitorGetsOnlyAFewSenderCopiesADay(): void
    {
        $r = new TestReceiver(['sender_copy' => true, 'captcha_required' => true, 'copies_per_ip_per_day' => 2]);
        foreach (['a@example.org', 'b@example.org', 'c@example.org'] as $address) {
            [$visitor, $code] = $r->captcha();
            $r->send(TestReceiver::post(['ReturnToSender' => '-1', 'captcha_code' => $code, 'email' => $address]), [], ['mq_visitor' => $visitor]);
        }
        self::assertSame(
            ['info@example.com', 'a@example.org', 'info@example.com', 'b@example.org', 'info@example.com'],
            $r->transport->allRecipients()
        );
        self::assertStringEndsWith('reason="this visitor had its copies for today"', (string) end($r->log->lines));
    }
}
