<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

use PHPMailer\PHPMailer\Exception as PHPMailerException;
use PHPMailer\PHPMailer\PHPMailer;

/**
 * Sends through PHPMailer: SMTP with login when a server is configured, else PHP's mail().
 * Every header is built by PHPMailer; the receiver hands it only checked addresses and
 * single-line texts.
 */
final class PhpMailerTransport implements MailTransport
{
    /** @param array{host: string, port: int, secure: string, user: string, password: string, cafile: string} $smtp */
    public function __construct(
        private readonly string $from,
        private readonly string $fromName,
        private readonly array $smtp,
    ) {
    }

    public static function available(): bool
    {
        return class_exists(PHPMailer::class);
    }

    public function send(OutgoingMail $mail): void
    {
        try {
            $m = $this->prepare($mail);
            if (!$m->postSend()) {
                throw new MailError($m->ErrorInfo);
            }
        } catch (PHPMailerException $e) {
            throw new MailError($e->getMessage(), 0, $e);
        }
    }

    /**
     * The whole message as PHPMailer will hand it over (headers and body), without sending.
     *
     * @throws MailError
     */
    public function render(OutgoingMail $mail): string
    {
        try {
            return $this->prepare($mail)->getSentMIMEMessage();
        } catch (PHPMailerException $e) {
            throw new MailError($e->getMessage(), 0, $e);
        }
    }

    private static function crLf(string $text): string
    {
        return str_replace(["\r\n", "\r", "\n"], ["\n", "\n", "\r\n"], $text);
    }

    /** @throws PHPMailerException|MailError */
    private function prepare(OutgoingMail $mail): PHPMailer
    {
        if (!self::available()) {
            throw new MailError('the mail library is missing');
        }
        $m = new PHPMailer(true);
        $m->CharSet = PHPMailer::CHARSET_UTF8;
        // Text parts stay readable in the raw mail; files go as Base64 (set below).
        $m->Encoding = PHPMailer::ENCODING_QUOTED_PRINTABLE;
        $m->XMailer = ' '; // no library banner
        if ($this->smtp['host'] !== '') {
            $m->isSMTP();
            $m->setSMTPInstance(new DataBufferingSmtp());
            $m->Host = $this->smtp['host'];
            $m->Port = $this->smtp['port'];
            $m->Timeout = 20;
            $m->SMTPAuth = $this->smtp['user'] !== '';
            $m->Username = $this->smtp['user'];
            $m->Password = $this->smtp['password'];
            $security = SmtpSecurity::from($this->smtp['secure']);
            $m->SMTPSecure = match ($security) {
                SmtpSecurity::Tls => PHPMailer::ENCRYPTION_SMTPS,
                SmtpSecurity::StartTls => PHPMailer::ENCRYPTION_STARTTLS,
                SmtpSecurity::None => '',
            };
            // No security means plain SMTP, as on a loopback relay; with TLS the peer
            // is always verified, against the configured CA file when there is one.
            $m->SMTPAutoTLS = $security !== SmtpSecurity::None;
            $ssl = ['verify_peer' => true, 'verify_peer_name' => true, 'allow_self_signed' => false];
            if ($this->smtp['cafile'] !== '') {
                $ssl['cafile'] = $this->smtp['cafile'];
            }
            // Commands go one at a time: without TCP_NODELAY, Nagle's algorithm and the
            // server's delayed ACK hold each mail for about 40 ms.
            $m->SMTPOptions = ['ssl' => $ssl, 'socket' => ['tcp_nodelay' => true]];
        } else {
            $m->isMail();
        }
        // PHPMailer's own address check is stricter than the page's; every address here
        // was checked already (recipients strictly, the visitor's by the page's rule).
        $previous = PHPMailer::$validator;
        PHPMailer::$validator = static fn (string $address): bool => AddressParser::strict($address) !== null
            || AddressParser::visitor((string) preg_replace('~^"([^"\\\\\r\n]+)"@~', '$1@', $address)) === $address;
        try {
            $m->setFrom($this->from, $this->fromName, true);
            foreach ($mail->to as $address) {
                $m->addAddress($address);
            }
            if ($mail->replyTo !== null) {
                $m->addReplyTo($mail->replyTo);
            }
            $m->Subject = $mail->subject;
            $m->ContentType = $mail->contentType;
            // Quoted-printable keeps only CR LF as a line break; a bare LF would become "=0A".
            $m->Body = self::crLf($mail->body);
            if ($mail->contentType === 'text/html' && $mail->altBody !== '') {
                $m->AltBody = self::crLf($mail->altBody);
            }
            foreach ($mail->attachments as $attachment) {
                $m->addStringAttachment($attachment->content, $attachment->name, PHPMailer::ENCODING_BASE64, $attachment->mimeType);
            }
            $m->preSend();
        } finally {
            PHPMailer::$validator = $previous;
        }
        return $m;
    }
}
