<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Request;
use Mailquill\Receiver\Scrambler;
use PHPUnit\Framework\TestCase;

/** Whole requests through the entry point's handler, with the mail captured. */
final class RequestTest extends TestCase
{
    private TestReceiver $r;

    protected function setUp(): void
    {
        $this->r = new TestReceiver();
    }

    protected function tearDown(): void
    {
        $this->r->cleanup();
    }

    public function testAnAllowedPostIsStoredMailedAndThanked(): void
    {
        $response = $this->r->send(TestReceiver::post(['admin1' => Scrambler::scramble('sales@example.com', 77)]));

        self::assertSame(303, $response->status);
        self::assertSame('https://www.example.com/thanks.html', $response->header('Location'));
        self::assertCount(1, $this->r->transport->sent);
        $mail = $this->r->transport->sent[0];
        self::assertSame(['info@example.com', 'sales@example.com'], $mail->to);
        self::assertSame('erika@example.org', $mail->replyTo);
        self::assertSame('Contact form', $mail->subject);
        self::assertSame('text/plain', $mail->contentType);
        self::assertSame("New message from Erika Muster\n\nname: Erika Muster\nemail: erika@example.org\nmessage: Hello,\n    world\n", $mail->body);
        self::assertSame(['sent' => 1], $this->r->statusCounts());
        self::assertMatchesRegularExpression('~ accepted id=[0-9a-f]{32} form=1234567 recipients=2 files=0 format=plain$~', $this->r->log->lines[0]);
        self::assertMatchesRegularExpression('~ sent id=[0-9a-f]{32}$~', $this->r->log->lines[1]);
    }

    public function testTheLogHoldsNoFieldValueAndNoAddress(): void
    {
        $this->r->send(TestReceiver::post());
        $this->r->send(TestReceiver::post(['admin' => 'victim@example.net']));
        $log = implode("\n", $this->r->log->lines);
        foreach (['Erika', 'erika@example.org', 'info@example.com', 'victim@example.net', 'Hello'] as $secret) {
            self::assertStringNotContainsString($secret, $log);
        }
    }

    /** @return iterable<string, array{array<string, mixed>}> */
    public static function forgedRecipients(): iterable
    {
        $s = static fn (string $a): string => Scrambler::scramble($a, 77);
        yield 'plain foreign address' => [['admin' => 'victim@example.net', 'settings_crypt' => '0']];
        yield 'scrambled foreign address' => [['admin' => $s('victim@example.net')]];
        yield 'foreign address beside an allowed one' => [['admin2' => $s('victim@example.net')]];
        yield 'comma list' => [['admin' => $s('info@example.com,victim@example.net')]];
        yield 'CR LF' => [['admin' => $s("info@example.com\r\nBcc: victim@example.net")]];
        yield 'percent' => [['admin' => 'victim%example.net@example.com', 'settings_crypt' => '0']];
        yield 'list-valued input' => [['admin' => ['info@example.com', 'victim@example.net']]];
        yield 'no recipient' => [['admin' => null]];
    }

    /**
     * @dataProvider forgedRecipients
     * @param array<string, mixed> $changes
     */
    public function testAForgedRecipientSendsNothingAndShowsAnErrorPage(array $changes): void
    {
        $response = $this->r->send(TestReceiver::post($changes));
        self::assertSame(403, $response->status);
        self::assertStringContainsString('names a recipient that this form mailer does not serve', $response->body);
        self::assertSame([], $this->r->transport->sent);
        self::assertSame([], $this->r->statusCounts());
        self::assertStringContainsString('rejected form=1234567 kind=recipient', $this->r->log->lines[0]);
    }

    public function testErrorPagesAndRedirectsOnlyGoToAllowedHosts(): void
    {
        $captchaPage = base64_encode('https://www.example.com/captcha-error.html');
        $foreign = base64_encode('https://evil.example.net/');
        $post = TestReceiver::post(['settings' => Scrambler::scramble('true', 77), 'captcha_code' => 'XXXXX']);

        $response = $this->r->send($post + ['settings_error_captcha' => $captchaPage]);
        self::assertSame([303, 'https://www.example.com/captcha-error.html'], [$response->status, $response->header('Location')]);

        foreach ([$foreign, base64_encode('javascript:alert(1)'), 'not base64', base64_encode("https://www.example.com/\r\nX: y")] as $page) {
            $response = $this->r->send(array_replace($post, ['settings_error_captcha' => $page]));
            self::assertSame(403, $response->status, 'built-in page');
            self::assertNull($response->header('Location'));
        }
        foreach (['https://evil.example.net/', 'javascript:alert(1)', '//evil.example.net/', 'http://www.example.com@evil.example.net/'] as $thanks) {
            $response = $this->r->send(TestReceiver::post(['settings_redirect' => $thanks]));
            self::assertSame(200, $response->status, $thanks);
            self::assertStringContainsString('Your message has been sent', $response->body);
        }
        self::assertCount(4, $this->r->transport->sent, 'the thank-you address never stops the mail');
    }

    public function testCaptchaRequiredByTheConfigurationCannotBeSwitchedOffByThePost(): void
    {
        $this->r = new TestReceiver(['captcha_required' => true]);
        $response = $this->r->send(TestReceiver::post(['settings' => Scrambler::scramble('false', 77)]));
        self::assertSame(403, $response->status);
        self::assertSame([], $this->r->transport->sent);

        [$visitor, $code] = $this->r->captcha();
        $response = $this->r->send(TestReceiver::post(['captcha_code' => $code]), [], ['mq_visitor' => $visitor]);
        self::assertSame(303, $response->status);
        self::assertCount(1, $this->r->transport->sent);

        $replay = $this->r->send(TestReceiver::post(['captcha_code' => $code]), [], ['mq_visitor' => $visitor]);
        self::assertSame(403, $replay->status, 'replayed');
        self::assertCount(1, $this->r->transport->sent);
    }

    public function testThePagesCaptchaSwitchIsHonouredWhenTheConfigurationLeavesItOpen(): void
    {
        $on = TestReceiver::post(['settings' => Scrambler::scramble('true', 77)]);
        self::assertSame(403, $this->r->send($on)->status, 'no code at all');
        [$visitor, $code] = $this->r->captcha();
        self::assertSame(403, $this->r->send($on + ['captcha_code' => $code])->status, 'no cookie');
        $otherForm = array_replace($on, ['formid' => '999', 'captcha_code' => $code]);
        self::assertSame(403, $this->r->send($otherForm, [], ['mq_visitor' => $visitor])->status, 'another form');
        self::assertSame(403, $this->r->send($on + ['captcha_code' => $code], [], ['mq_visitor' => 'forged'])->status, 'forged cookie');
        self::assertSame(303, $this->r->send($on + ['captcha_code' => $code], [], ['mq_visitor' => $visitor])->status);
        $this->r->now += 901;
        [$visitor, $code] = $this->r->captcha();
        $this->r->now += 901;
        self::assertSame(403, $this->r->send($on + ['captcha_code' => $code], [], ['mq_visitor' => $visitor])->status, 'expired');
        self::assertCount(1, $this->r->transport->sent);
    }

    public function testTheCaptchaPictureIsAFreshPngWithAPrivateCookie(): void
    {
        $response = $this->r->app->handle(new Request(
            'GET',
            ['action' => 'captcha', 'id' => '1234567'],
            [],
            [],
            [],
            ['REMOTE_ADDR' => '192.0.2.1', 'SCRIPT_NAME' => '/forms/formmail.php', 'HTTPS' => 'on']
        ));
        self::assertSame(200, $response->status);
        self::assertSame('image/png', $response->header('Content-Type'));
        self::assertStringStartsWith('no-store', (string) $response->header('Cache-Control'));
        self::assertStringStartsWith("\x89PNG\r\n", $response->body);
        self::assertMatchesRegularExpression(
            '~^mq_visitor=[0-9a-f]{32}; Path=/forms/; Max-Age=86400; HttpOnly; SameSite=Lax; Secure$~',
            (string) $response->header('Set-Cookie')
        );

        foreach (['', 'abc', '1;DROP', '../1', '1234567890123'] as $id) {
            $bad = $this->r->app->handle(new Request('GET', ['action' => 'captcha', 'id' => $id], [], [], [], ['REMOTE_ADDR' => '192.0.2.1']));
            self::assertSame(400, $bad->status, $id);
        }
    }

    public function testTheSenderCopyNeedsConfigurationFormAndCaptchaAndComesOncePerDay(): void
    {
        $copy = ['ReturnToSender' => '-1', 'settings' => Scrambler::scramble('true', 77)];

        // The configuration does not allow copies.
        [$visitor, $code] = $this->r->captcha();
        $this->r->send(TestReceiver::post($copy + ['captcha_code' => $code]), [], ['mq_visitor' => $visitor]);
        self::assertSame([['info@example.com']], array_map(static fn ($m) => $m->to, $this->r->transport->sent));

        // Allowed, but the form has no captcha.
        $this->r = new TestReceiver(['sender_copy' => true]);
        $this->r->send(TestReceiver::post(['ReturnToSender' => '-1']));
        self::assertSame(['info@example.com'], $this->r->transport->allRecipients());

        // Allowed and solved: one copy, then none for the rest of the day.
        for ($i = 0; $i < 2; $i++) {
            [$visitor, $code] = $this->r->captcha();
            $post = TestReceiver::post($copy + ['captcha_code' => $code, 'message' => "Hi\r\nBcc: x@evil.net"]);
            $this->r->send($post, [], ['mq_visitor' => $visitor]);
        }
        self::assertSame(['info@example.com', 'info@example.com', 'erika@example.org', 'info@example.com'], $this->r->transport->allRecipients());
        $sent = $this->r->transport->sent[2];
        self::assertSame('Copy of your message', $sent->subject, 'fixed subject, never the posted one');
        self::assertNull($sent->replyTo);
        self::assertSame([], $sent->attachments);
        self::assertStringNotContainsString('New message from', $sent->body, 'never the extra mail text');
        self::assertStringContainsString("You sent the following entries:\n\nname: Erika Muster\n", $sent->body);
        self::assertStringContainsString('copy-skipped id=', implode("\n", $this->r->log->lines));
    }

    public function testTheCopyLeavesTheFieldsOutWhenTheFormSaysSo(): void
    {
        $this->r = new TestReceiver(['sender_copy' => true, 'captcha_required' => true]);
        [$visitor, $code] = $this->r->captcha();
        $post = TestReceiver::post(['ReturnToSender' => '-1', 'settings_copyfields' => '0', 'captcha_code' => $code]);
        $this->r->send($post, [], ['mq_visitor' => $visitor]);
        self::assertCount(2, $this->r->transport->sent);
        self::assertSame("Thank you for your message. This is an automatic copy; please do not reply to it.\n", $this->r->transport->sent[1]->body);
    }

    public function testNoCopyToAnAddressThatIsNotOne(): void
    {
        $this->r = new TestReceiver(['sender_copy' => true, 'captcha_required' => true]);
        foreach (["erika@example.org\r\nBcc: victim@example.net", 'a@b.example.org,victim@example.net', 'a%victim.net@example.org'] as $address) {
            [$visitor, $code] = $this->r->captcha();
            $post = TestReceiver::post(['ReturnToSender' => '-1', 'captcha_code' => $code, 'email' => $address]);
            $this->r->send($post, [], ['mq_visitor' => $visitor]);
        }
        self::assertSame(['info@example.com', 'info@example.com', 'info@example.com'], $this->r->transport->allRecipients());
        self::assertNull($this->r->transport->sent[0]->replyTo, 'an injected address is no Reply-To either');
        self::assertSame('a%victim.net@example.org', $this->r->transport->sent[2]->replyTo, 'the page accepts %: so does Reply-To');
    }

    public function testTheRateLimitAnswersWithTheIpLockPage(): void
    {
        $this->r = new TestReceiver(['rate_limit' => ['per_ip_per_hour' => 2, 'total_per_hour' => 500]]);
        $post = TestReceiver::post(['settings_error_iplock' => base64_encode('https://www.example.com/blocked.html')]);
        self::assertSame(303, $this->r->send($post)->status);
        self::assertSame(303, $this->r->send($post)->status);
        $third = $this->r->send($post);
        self::assertSame('https://www.example.com/blocked.html', $third->header('Location'));
        $builtIn = $this->r->send(TestReceiver::post());
        self::assertSame([429, '3600'], [$builtIn->status, $builtIn->header('Retry-After')]);
        self::assertSame(303, $this->r->send($post, [], [], ['REMOTE_ADDR' => '192.0.2.99'])->status, 'another client');
        self::assertCount(3, $this->r->transport->sent);
    }

    public function testAForwardedAddressCountsOnlyBehindATrustedProxy(): void
    {
        $this->r = new TestReceiver(['rate_limit' => ['per_ip_per_hour' => 1, 'total_per_hour' => 500], 'trusted_proxies' => ['10.0.0.1']]);
        $proxied = static fn (string $client): array => ['REMOTE_ADDR' => '10.0.0.1', 'HTTP_X_FORWARDED_FOR' => "203.0.113.9, $client"];
        self::assertSame(303, $this->r->send(TestReceiver::post(), [], [], $proxied('198.51.100.1'))->status);
        self::assertSame(303, $this->r->send(TestReceiver::post(), [], [], $proxied('198.51.100.2'))->status, 'another client behind the proxy');
        self::assertSame(429, $this->r->send(TestReceiver::post(), [], [], $proxied('198.51.100.1'))->status);
        // Not from the proxy: the header is anybody's and changes nothing.
        $direct = ['REMOTE_ADDR' => '192.0.2.50', 'HTTP_X_FORWARDED_FOR' => '198.51.100.77'];
        self::assertSame(303, $this->r->send(TestReceiver::post(), [], [], $direct)->status);
        $forged = array_replace($direct, ['HTTP_X_FORWARDED_FOR' => '198.51.100.78']);
        self::assertSame(429, $this->r->send(TestReceiver::post(), [], [], $forged)->status);
    }

    /** @return iterable<string, array{array<string, mixed>}> */
    public static function robots(): iterable
    {
        yield 'honeypot' => [['mq_hp' => 'http://spam.example', 'mq_elapsed' => '8000']];
        yield 'too fast' => [['mq_hp' => '', 'mq_elapsed' => '1200']];
    }

    /**
     * @dataProvider robots
     * @param array<string, mixed> $changes
     */
    public function testRobotsGetTheThankYouPageAndNoMail(array $changes): void
    {
        $response = $this->r->send(TestReceiver::post($changes), $this->r->upload('cv', 'cv.pdf', '%PDF'));
        self::assertSame([303, 'https://www.example.com/thanks.html'], [$response->status, $response->header('Location')]);
        self::assertSame([], $this->r->transport->sent);
        self::assertSame(['spam' => 1], $this->r->statusCounts());
        self::assertSame(0, (int) $this->r->db->run('SELECT COUNT(*) AS n FROM attachments')->fetch()['n']);
    }

    public function testAPostWithoutTheLoadTimeIsJudgedByTheOtherRules(): void
    {
        self::assertSame(303, $this->r->send(TestReceiver::post(['mq_hp' => '']))->status);
        self::assertCount(1, $this->r->transport->sent);
    }

    public function testAFailedMailIsKeptAndTheVisitorStillThanked(): void
    {
        $this->r->transport->down = true;
        $response = $this->r->send(TestReceiver::post(), $this->r->upload('cv', 'cv.pdf', '%PDF-1.4 data'));
        self::assertSame(303, $response->status);
        self::assertSame(['failed' => 1], $this->r->statusCounts());
        $row = $this->r->db->run('SELECT note, attempts FROM submissions')->fetch();
        self::assertSame(['SMTP connect() failed', 1], [$row['note'], (int) $row['attempts']]);
        self::assertSame('%PDF-1.4 data', $this->r->db->run('SELECT content FROM attachments')->fetch()['content']);
    }

    public function testAServerErrorQuotingAnAddressIsLoggedAndStoredWithoutIt(): void
    {
        $transport = new class implements \Mailquill\Receiver\MailTransport {
            public function send(\Mailquill\Receiver\OutgoingMail $mail): void
            {
                throw new \Mailquill\Receiver\MailError(
                    'SMTP Error: The following recipients failed: info@example.com: <info@example.com> relay denied'
                );
            }
        };
        $app = new \Mailquill\Receiver\Application(
            sys_get_temp_dir(),
            $this->r->config,
            $this->r->log,
            fn () => $this->r->db,
            $transport,
            fn (): int => $this->r->now
        );
        $app->handle(new Request('POST', [], TestReceiver::post(), [], [], ['REMOTE_ADDR' => '192.0.2.1']));
        $note = (string) $this->r->db->run('SELECT note FROM submissions')->fetch()['note'];
        self::assertStringContainsString('recipients failed: address#', $note);
        self::assertStringNotContainsString('info@example.com', $note);
        self::assertStringNotContainsString('info@example.com', implode("\n", $this->r->log->lines));
    }

    public function testAPostOverPhpsLimitGoesToTheConfiguredPage(): void
    {
        $limit = \Mailquill\Receiver\Application::bytes((string) ini_get('post_max_size'));
        self::assertGreaterThan(0, $limit);
        $server = ['REMOTE_ADDR' => '192.0.2.1', 'CONTENT_LENGTH' => (string) ($limit + 1)];
        $builtIn = $this->r->app->handle(new Request('POST', [], [], [], [], $server));
        self::assertSame(413, $builtIn->status);
        self::assertStringContainsString('larger than this server accepts', $builtIn->body);

        $r = new TestReceiver(['post_too_large_page' => 'https://files.example.org/too-big.html']);
        $redirect = $r->app->handle(new Request('POST', [], [], [], [], $server));
        self::assertSame([303, 'https://files.example.org/too-big.html'], [$redirect->status, $redirect->header('Location')]);
        $r = new TestReceiver(['post_too_large_page' => 'javascript:alert(1)']);
        self::assertSame(413, $r->app->handle(new Request('POST', [], [], [], [], $server))->status);

        // Exactly at the limit PHP keeps the post: an empty one is then just incomplete.
        $atLimit = $this->r->app->handle(new Request('POST', [], [], [], [], ['REMOTE_ADDR' => '192.0.2.1', 'CONTENT_LENGTH' => (string) $limit]));
        self::assertSame(403, $atLimit->status);
        self::assertSame([], $this->r->transport->sent);
    }

    /** @return iterable<string, array{string, int}> */
    public static function sizes(): iterable
    {
        yield 'megabytes' => ['8M', 8388608];
        yield 'lower case kilobytes' => ['512k', 524288];
        yield 'gigabytes' => ['1G', 1073741824];
        yield 'bytes' => ['1000', 1000];
        yield 'nonsense' => ['lots', 0];
    }

    /** @dataProvider sizes */
    public function testPhpIniSizes(string $text, int $bytes): void
    {
        self::assertSame($bytes, \Mailquill\Receiver\Application::bytes($text));
    }

    public function testUploadsTravelWithTheMailAndAreListed(): void
    {
        $files = $this->r->upload('cv', "../Lebenslauf\r\n.pdf", '%PDF-1.4 data') + $this->r->upload('empty', '', '');
        $files['empty']['error'] = UPLOAD_ERR_NO_FILE;
        $this->r->send(TestReceiver::post(['settings_mailformat' => 'html']), $files);
        $mail = $this->r->transport->sent[0];
        self::assertCount(1, $mail->attachments);
        self::assertSame(
            ['Lebenslauf .pdf', 'application/pdf', '%PDF-1.4 data'],
            [$mail->attachments[0]->name, $mail->attachments[0]->mimeType, $mail->attachments[0]->content]
        );
        self::assertStringContainsString('<th align="left" valign="top">cv</th><td>Lebenslauf .pdf</td>', $mail->body);
    }

    /** @return iterable<string, array{string, int, int}> */
    public static function badUploads(): iterable
    {
        yield 'forbidden extension' => ['run.exe', 10, 400];
        yield 'hidden php' => ['shell.php.jpg', 10, 400];
        yield 'too large' => ['big.pdf', 2097153, 413];
    }

    /** @dataProvider badUploads */
    public function testABadUploadGoesToTheFileErrorPage(string $name, int $size, int $status): void
    {
        $page = base64_encode('https://www.example.com/file-error.html');
        $response = $this->r->send(TestReceiver::post(['settings_error_fileerror' => $page]), $this->r->upload('f', $name, str_repeat('x', $size)));
        self::assertSame('https://www.example.com/file-error.html', $response->header('Location'));
        self::assertSame($status, $this->r->send(TestReceiver::post(), $this->r->upload('f', $name, str_repeat('x', $size)))->status);
        self::assertSame([], $this->r->transport->sent);
        self::assertSame([], $this->r->statusCounts());
    }

    public function testAFileErrorDoesNotUseUpTheCaptcha(): void
    {
        $this->r = new TestReceiver(['captcha_required' => true]);
        [$visitor, $code] = $this->r->captcha();
        $post = TestReceiver::post(['captcha_code' => $code]);
        self::assertSame(400, $this->r->send($post, $this->r->upload('f', 'x.exe', 'MZ'), ['mq_visitor' => $visitor])->status);
        self::assertSame(303, $this->r->send($post, [], ['mq_visitor' => $visitor])->status);
    }

    public function testIpInformationNeedsBothTheFormAndTheConfiguration(): void
    {
        $asks = TestReceiver::post(['settings_ipinfo' => '-1']);
        $server = ['HTTP_USER_AGENT' => "Test\r\nBrowser"];
        $this->r->send($asks, [], [], $server);
        self::assertStringNotContainsString('192.0.2.10', $this->r->transport->sent[0]->body);

        $this->r = new TestReceiver(['ip_info' => true]);
        $this->r->send(TestReceiver::post(), [], [], $server);
        $this->r->send($asks, [], [], $server);
        self::assertStringNotContainsString('192.0.2.10', $this->r->transport->sent[0]->body);
        self::assertStringContainsString(
            "Sender details:\n  IP address: 192.0.2.10\n  Browser: Test Browser\n  Received: 2026-01-01 00:00:00 UTC\n",
            $this->r->transport->sent[1]->body
        );
    }

    public function testEmptyFieldsAreLeftOutWhenTheFormSaysSo(): void
    {
        $this->r->send(TestReceiver::post(['settings_hideemptyfields' => '-1', 'phone' => ' ', 'settings_mailtext' => '']));
        $this->r->send(TestReceiver::post(['settings_hideemptyfields' => '0', 'phone' => '', 'settings_mailtext' => '']));
        self::assertStringNotContainsString('phone', $this->r->transport->sent[0]->body);
        self::assertStringContainsString("phone: \n", $this->r->transport->sent[1]->body);
    }

    public function testASingleBytePageBecomesAUtf8Mail(): void
    {
        $this->r->send(TestReceiver::post([
            'settings_encoding' => 'iso-8859-1', 'settings_subject' => "Anfrage &#8222;M\xFCller&#8220;&#13;&#10;Bcc: x@evil.net",
            'name' => "J\xFCrgen &#1055;", 'settings_mailformat' => 'xml',
        ]));
        $mail = $this->r->transport->sent[0];
        self::assertSame("Anfrage \u{201E}Müller\u{201C} Bcc: x@evil.net", $mail->subject);
        $doc = new \DOMDocument();
        self::assertTrue($doc->loadXML($mail->body));
        self::assertSame("Jürgen \u{041F}", (new \DOMXPath($doc))->evaluate('string(//field[@name="name"])'));
    }

    public function testListValuedProtocolInputsAreRefused(): void
    {
        foreach (['formid', 'settings_subject', 'settings_redirect', 'captcha_code', 'settings_encoding'] as $name) {
            $response = $this->r->send(TestReceiver::post([$name => ['x']]));
            self::assertSame(400, $response->status, $name);
        }
        self::assertSame([], $this->r->transport->sent);
    }

    public function testMissingInputsStillGiveAMailWithDefaults(): void
    {
        $response = $this->r->send(['admin' => 'info@example.com', 'name' => 'x']);
        self::assertSame(200, $response->status, 'no thank-you address: the built-in page');
        $mail = $this->r->transport->sent[0];
        self::assertSame(['Form message', 'text/plain', "name: x\n"], [$mail->subject, $mail->contentType, $mail->body]);
    }

    public function testAnIncompleteConfigurationSendsNothing(): void
    {
        foreach ([['recipients' => []], ['from' => ''], ['from' => 'not an address'], ['recipients' => ['a@b.example, c@d.example']]] as $broken) {
            $r = new TestReceiver($broken);
            self::assertSame(503, $r->send(TestReceiver::post())->status);
            self::assertSame([], $r->transport->sent);
        }
    }

    public function testAnUnexpectedFailureShowsNoInternals(): void
    {
        $this->r->db->pdo()->exec('DROP TABLE submissions');
        $response = $this->r->send(TestReceiver::post());
        self::assertSame(500, $response->status);
        self::assertStringNotContainsString('submissions', $response->body);
        self::assertStringNotContainsString('.php', $response->body);
        self::assertSame([], $this->r->transport->sent, 'not stored: not sent');
        self::assertStringContainsString('error type=PDOException', implode("\n", $this->r->log->lines));
    }

    public function testOtherMethodsAndActions(): void
    {
        $app = $this->r->app;
        self::assertSame(200, $app->handle(new Request('GET'))->status);
        self::assertSame(404, $app->handle(new Request('GET', ['action' => 'nothing']))->status);
        self::assertSame(200, $app->handle(new Request('GET', ['action' => ['captcha']]))->status, 'a list is no action');
        $put = $app->handle(new Request('PUT'));
        self::assertSame([405, 'GET, POST'], [$put->status, $put->header('Allow')]);
        // An action in the query of a post changes nothing: it is a post.
        $app->handle(new Request('POST', ['action' => 'checkurl'], TestReceiver::post(), [], [], ['REMOTE_ADDR' => '192.0.2.1']));
        self::assertCount(1, $this->r->transport->sent);
    }
}
