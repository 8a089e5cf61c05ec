<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver\Tests;

use Mailquill\Receiver\Attachment;
use Mailquill\Receiver\DataBufferingSmtp;
use Mailquill\Receiver\MailError;
use Mailquill\Receiver\OutgoingMail;
use Mailquill\Receiver\PhpMailerTransport;
use PHPMailer\PHPMailer\PHPMailer;
use PHPMailer\PHPMailer\SMTP;
use PHPUnit\Framework\TestCase;

/** The message PHPMailer builds from what the receiver hands it. */
final class TransportTest extends TestCase
{
    private const SMTP = ['host' => '127.0.0.1', 'port' => 2525, 'secure' => '', 'user' => '', 'password' => '', 'cafile' => ''];

    /** @return array{0: array<string, list<string>>, 1: string} headers by lower-case name, and the rest */
    private static function render(OutgoingMail $mail, string $from = 'noreply@example.com', string $fromName = 'Site'): array
    {
        $message = (new PhpMailerTransport($from, $fromName, self::SMTP))->render($mail);
        [$head, $body] = explode("\r\n\r\n", $message, 2);
        $headers = [];
        foreach (preg_split('~\r\n(?![ \t])~', $head) as $line) {
            [$name, $value] = explode(':', $line, 2);
            $headers[strtolower($name)][] = trim((string) preg_replace('~\r\n[ \t]+~', ' ', $value));
        }
        return [$headers, $body];
    }

    public function testFromIsFixedReplyToIsTheVisitorAndTheSubjectIsEncoded(): void
    {
        [$h, $body] = self::render(new OutgoingMail(
            ['info@example.com', 'sales@example.com'],
            '"a..b"@example.org',
            "Anfrage f\u{00FC}r M\u{00FC}ller",
            "Body \u{00FC}",
            '',
            'text/plain'
        ), 'noreply@example.com', "O'Brien \u{00E9}");
        self::assertCount(1, $h['from']);
        self::assertSame("O'Brien \u{00E9} <noreply@example.com>", iconv_mime_decode($h['from'][0], 0, 'UTF-8'));
        self::assertSame(['info@example.com, sales@example.com'], $h['to']);
        self::assertSame(['"a..b"@example.org'], $h['reply-to']);
        self::assertSame('Anfrage für Müller', iconv_mime_decode($h['subject'][0], 0, 'UTF-8'));
        self::assertArrayNotHasKey('x-mailer', $h);
        self::assertStringStartsWith('text/plain; charset=utf-8', $h['content-type'][0]);
        self::assertSame(['quoted-printable'], $h['content-transfer-encoding'], 'readable in the raw mail');
        self::assertSame("Body \u{00FC}", quoted_printable_decode($body));
    }

    public function testTheTextStaysReadableLineByLineInTheRawMail(): void
    {
        $mail = new OutgoingMail(
            ['info@example.com'],
            null,
            's',
            "<p>Zeile eins</p>\n<p>Zeile zwei \u{00FC}</p>\n",
            "name: Erika\nnachricht: Gr\u{00FC}\u{00DF}e\r\n    zweite Zeile\n",
            'text/html'
        );
        $message = (new PhpMailerTransport('noreply@example.com', 'Site', self::SMTP))->render($mail);
        self::assertStringNotContainsString('=0A', $message, 'no line break hidden in an escape');
        self::assertStringNotContainsString('=0D', $message);
        self::assertStringContainsString("\r\nname: Erika\r\nnachricht: Gr=C3=BC=C3=9Fe\r\n    zweite Zeile\r\n", $message);
        self::assertStringContainsString("\r\n<p>Zeile eins</p>\r\n<p>Zeile zwei =C3=BC</p>\r\n", $message);
    }

    /** @return iterable<string, array{string}> */
    public static function injections(): iterable
    {
        yield 'CR LF' => ["Hi\r\nBcc: victim@example.net"];
        yield 'LF' => ["Hi\nBcc: victim@example.net"];
        yield 'CR' => ["Hi\rBcc: victim@example.net"];
    }

    /** @dataProvider injections */
    public function testALineBreakInTheSubjectMakesNoHeader(string $subject): void
    {
        [$h] = self::render(new OutgoingMail(['info@example.com'], null, $subject, 'b', '', 'text/plain'));
        self::assertArrayNotHasKey('bcc', $h);
        self::assertCount(1, $h['subject']);
    }

    public function testHtmlMailCarriesThePlainAlternativeAndTheFiles(): void
    {
        $mail = new OutgoingMail(
            ['info@example.com'],
            null,
            's',
            '<p>x</p>',
            'x',
            'text/html',
            [new Attachment('cv', "Pr\u{00FC}fung.pdf", 'application/pdf', "%PDF\x00\xFF")]
        );
        $message = (new PhpMailerTransport('noreply@example.com', 'Site', self::SMTP))->render($mail);
        self::assertStringContainsString('multipart/mixed', $message);
        self::assertStringContainsString('multipart/alternative', $message);
        self::assertStringContainsString('Content-Type: application/pdf; name=', $message);
        self::assertStringContainsString(base64_encode("%PDF\x00\xFF"), $message);
        self::assertStringContainsString('Content-Type: text/plain; charset=utf-8', $message);
    }

    public function testTheXmlFormatIsSentAsXml(): void
    {
        [$h] = self::render(new OutgoingMail(['info@example.com'], null, 's', '<?xml version="1.0"?><a/>', '', 'text/xml'));
        self::assertStringStartsWith('text/xml; charset=utf-8', $h['content-type'][0]);
    }

    public function testAnAddressWithALineBreakIsRefusedByTheLibraryToo(): void
    {
        $this->expectException(MailError::class);
        (new PhpMailerTransport('noreply@example.com', 'Site', self::SMTP))
            ->render(new OutgoingMail(["info@example.com\r\nBcc: victim@example.net"], null, 's', 'b', '', 'text/plain'));
    }

    public function testTheLibrarysOwnAddressCheckIsPutBack(): void
    {
        (new PhpMailerTransport('noreply@example.com', 'Site', self::SMTP))
            ->render(new OutgoingMail(['info@example.com'], null, 's', 'b', '', 'text/plain'));
        self::assertSame('php', PHPMailer::$validator);
    }

    public function testAMailServerThatIsDownIsAMailError(): void
    {
        // A loopback port nothing listens on: refused at once.
        $socket = stream_socket_server('tcp://127.0.0.1:0');
        $port = (int) substr(strrchr(stream_socket_get_name($socket, false), ':'), 1);
        fclose($socket);
        $transport = new PhpMailerTransport('noreply@example.com', 'Site', ['port' => $port] + self::SMTP);
        $this->expectException(MailError::class);
        $transport->send(new OutgoingMail(['info@example.com'], null, 's', 'b', '', 'text/plain'));
    }

    /**
     * A mail server in a child process on a loopback port that offers STARTTLS but
     * cannot speak TLS, taking one plain mail; returns the transport's outcome and the
     * commands it received.
     *
     * @return array{0: bool, 1: list<string>}
     */
    private static function sendToServerOfferingStartTls(string $secure): array
    {
        $server = <<<'PHP'
            $socket = stream_socket_server('tcp://127.0.0.1:0');
            fwrite(STDOUT, stream_socket_get_name($socket, false) . "\n");
            fflush(STDOUT);
            $peer = stream_socket_accept($socket, 10);
            stream_set_timeout($peer, 10);
            fwrite($peer, "220 sink\r\n");
            $inData = false;
            while (($line = fgets($peer)) !== false) {
                if ($inData) {
                    if ($line === ".\r\n") {
                        $inData = false;
                        fwrite($peer, "250 queued\r\n");
                    }
                    continue;
                }
                fwrite(STDERR, strtoupper(strtok(rtrim($line), ' ')) . "\n");
                $verb = strtoupper(substr($line, 0, 4));
                if ($verb === 'EHLO') {
                    fwrite($peer, "250-sink\r\n250-STARTTLS\r\n250 8BITMIME\r\n");
                } elseif ($verb === 'STAR') {
                    fwrite($peer, "220 go ahead\r\n");
                    break; // no TLS here: the connection ends
                } elseif ($verb === 'DATA') {
                    $inData = true;
                    fwrite($peer, "354 go ahead\r\n");
                } elseif ($verb === 'QUIT') {
                    fwrite($peer, "221 bye\r\n");
                    break;
                } else {
                    fwrite($peer, "250 ok\r\n");
                }
            }
            PHP;
        $process = proc_open([PHP_BINARY, '-r', $server], [1 => ['pipe', 'w'], 2 => ['pipe', 'w']], $pipes);
        self::assertIsResource($process);
        $address = trim((string) fgets($pipes[1]));
        $port = (int) substr((string) strrchr($address, ':'), 1);
        $transport = new PhpMailerTransport('noreply@example.com', 'Site', ['port' => $port, 'secure' => $secure] + self::SMTP);
        try {
            $transport->send(new OutgoingMail(['info@example.com'], null, 's', 'b', '', 'text/plain'));
            $sent = true;
        } catch (MailError) {
            $sent = false;
        }
        $commands = array_values(array_filter(explode("\n", (string) stream_get_contents($pipes[2]))));
        fclose($pipes[1]);
        fclose($pipes[2]);
        proc_close($process);
        return [$sent, $commands];
    }

    public function testPlainSmtpStaysPlainWhenTheServerOffersStartTls(): void
    {
        [$sent, $commands] = self::sendToServerOfferingStartTls('');
        self::assertTrue($sent);
        self::assertNotContains('STARTTLS', $commands);
        self::assertContains('DATA', $commands);
    }

    public function testStartTlsIsAskedForAndItsFailureIsAMailError(): void
    {
        [$sent, $commands] = self::sendToServerOfferingStartTls('tls');
        self::assertFalse($sent);
        self::assertContains('STARTTLS', $commands);
        self::assertNotContains('DATA', $commands);
    }

    /**
     * What an SMTP client writes for one message's DATA, over a socket pair whose server
     * end already holds the answers, and how many writes it took.
     *
     * @return array{0: string, 1: int, 2: bool}
     */
    private static function sendData(SMTP $smtp, string $message, string $answers = "354 go ahead\r\n250 queued\r\n"): array
    {
        [$client, $server] = stream_socket_pair(STREAM_PF_UNIX, STREAM_SOCK_STREAM, STREAM_IPPROTO_IP);
        fwrite($server, $answers);
        (new \ReflectionProperty(SMTP::class, 'smtp_conn'))->setValue($smtp, $client);
        $smtp->Timelimit = 5; // a client waiting for an answer that never comes fails, not hangs
        $writes = 0;
        $smtp->setDebugLevel(SMTP::DEBUG_CLIENT);
        $smtp->setDebugOutput(static function (string $line) use (&$writes): void {
            if (str_starts_with($line, 'CLIENT -> SERVER:')) {
                $writes++;
            }
        });
        $accepted = $smtp->data($message);
        $smtp->client_send("QUIT\r\n", 'QUIT');
        fclose($client);
        return [stream_get_contents($server), $writes, $accepted];
    }

    public function testTheMessageGoesOutWithTheBytesPhpMailerWouldWrite(): void
    {
        // Dot-stuffing, a line that reads like a command, a line over SMTP's 998 characters,
        // bare LF line ends. (Small: line by line, a socket pair fills up with tiny writes.)
        $message = "Subject: t\r\n\r\n.leading dot\r\nDATA\r\n" . str_repeat('x', 1500) . "\nbare\n..two\r\nlast";
        [$plain, $plainWrites, $plainAccepted] = self::sendData(new SMTP(), $message);
        [$blocks, $blockWrites, $blocksAccepted] = self::sendData(new DataBufferingSmtp(), $message);
        self::assertTrue($plainAccepted);
        self::assertTrue($blocksAccepted);
        self::assertSame($plain, $blocks);
        self::assertStringContainsString("\r\n..leading dot\r\n", $blocks);
        self::assertGreaterThan(8, $plainWrites);
        self::assertSame(4, $blockWrites); // DATA, the lines, the dot, QUIT
    }

    /** @return iterable<string, array{string}> */
    public static function messages(): iterable
    {
        $long = str_repeat('wort ', 250);
        yield 'a header folded at a blank' => ["Subject: $long\r\nX-Long: " . str_repeat('y', 2100) . "\r\n\r\nbody"];
        yield 'a body line broken at a blank' => ["Subject: t\r\n\r\n$long$long"];
        yield 'CR alone, CR CR LF and a final line end' => ["Subject: t\r\rx\r\r\ny\n"];
        yield 'no header: the first field has a blank' => ["not a: header\r\n" . str_repeat('z', 1200) . "\r\n.dot"];
        yield 'a first field that PHP calls empty' => ["0: x\r\n" . str_repeat('q ', 600)];
        yield 'nothing' => [''];
        yield 'only line ends' => ["\r\n\n\r"];
    }

    /** @dataProvider messages */
    public function testEveryLineEndsAndBreaksAsPhpMailerWritesIt(string $message): void
    {
        [$plain, , $plainAccepted] = self::sendData(new SMTP(), $message);
        [$blocks, , $blocksAccepted] = self::sendData(new DataBufferingSmtp(), $message);
        self::assertTrue($plainAccepted && $blocksAccepted);
        self::assertSame($plain, $blocks);
    }

    public function testALargeMessageGoesOutIn64KbBlocks(): void
    {
        $message = "Subject: t\r\n\r\n" . chunk_split(base64_encode(random_bytes(100 * 1024)), 76, "\r\n") . 'last';
        [$sent, $writes, $accepted] = self::sendData(new DataBufferingSmtp(), $message);
        self::assertTrue($accepted);
        self::assertSame("DATA\r\n" . $message . "\r\n.\r\nQUIT\r\n", $sent);
        // DATA, two full blocks and the rest, the dot, QUIT.
        self::assertSame(6, $writes);
    }

    public function testNoLineIsSentWhenTheServerRefusesData(): void
    {
        [$sent, , $accepted] = self::sendData(new DataBufferingSmtp(), "Subject: t\r\n\r\nsecret line", "554 no\r\n");
        self::assertFalse($accepted);
        self::assertSame("DATA\r\nQUIT\r\n", $sent);
    }
}
