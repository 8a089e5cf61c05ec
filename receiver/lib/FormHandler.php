<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

/**
 * One post of a form: checks it against the configuration, stores it, mails it and
 * answers with the thank-you page or the fitting error page.
 */
final class FormHandler
{
    public const VISITOR_COOKIE = 'mq_visitor';

    private Texts $texts;
    private Pages $pages;
    /** @var callable(string): bool|null */
    private $isUploadedFile;

    public function __construct(
        private readonly Config $config,
        private readonly Database $db,
        private readonly MailTransport $transport,
        private readonly Logger $log,
        private readonly int $now,
        ?callable $isUploadedFile = null,
    ) {
        $this->texts = new Texts($config->language());
        $this->pages = new Pages($this->texts);
        $this->isUploadedFile = $isUploadedFile;
    }

    public function handle(Request $request): Response
    {
        $post = new PostedForm($request->post);
        $formId = $post->formId();
        $ip = ClientIp::of($request, $this->config->trustedProxies());
        $limits = $this->config->rateLimit();

        if (!(new RateLimiter($this->db))->allowPost(RateLimiter::clientKey($ip), $limits['per_ip_per_hour'], $limits['total_per_hour'], $this->now)) {
            return $this->refuse($post, new Rejection(Rejection::IPLOCK, 'rate limit'), $formId);
        }
        foreach (['formid', 'settings', 'settings_crypt', 'settings_encoding', 'settings_subject', 'settings_redirect',
            'settings_mailtext', 'settings_mailformat', 'captcha_code'] as $name) {
            if ($post->isList($name)) {
                return $this->refuse($post, new Rejection(Rejection::MALFORMED, 'list-valued ' . $name), $formId);
            }
        }

        $robot = $post->robotReason();
        if ($robot !== '') {
            $names = array_map(static fn (array $f): string => $f['field'] . ':' . (is_string($f['name']) ? $f['name'] : ''),
                UploadPolicy::normalise($request->files));
            [$id] = (new SubmissionStore($this->db))->store($formId, 'spam', $post->fields(), null, [],
                TextDecoder::cut('robot filter: ' . $robot . ($names === [] ? '' : '; files not kept'), 500), $this->now);
            $this->log->log('spam', ['id' => $id, 'form' => $formId, 'reason' => $robot]);
            return $this->thanks($post);
        }

        try {
            $recipients = (new RecipientResolver($this->config->recipients(), $this->config->key()))
                ->resolve($post->raw(), trim($post->protocolString('settings_crypt') ?? '') === '1');
            $attachments = (new UploadPolicy($this->config->uploads(), $this->isUploadedFile))
                ->accept(UploadPolicy::normalise($request->files), $post->decoder());
            // Last, so that a code is only used up by a post that passes everything else.
            $captchaChecked = $this->checkCaptcha($request, $post, $formId);
        } catch (Rejection $rejection) {
            return $this->refuse($post, $rejection, $formId);
        }

        $fields = $post->fields();
        $byField = [];
        foreach ($attachments as $attachment) {
            $byField[$attachment->field][] = $attachment->name;
        }
        foreach ($byField as $field => $names) {
            $fields[] = [(string) $field, implode(', ', $names)];
        }
        $listed = $post->flag('settings_hideemptyfields')
            ? array_values(array_filter($fields, static fn (array $f): bool => trim($f[1]) !== ''))
            : $fields;
        $subject = $post->subject() !== '' ? $post->subject() : $this->texts->get('default_subject');
        $content = new MailContent(
            $subject,
            MailText::fill($post->mailText($this->config->key()), $fields),
            $listed,
            array_map(static fn (Attachment $a): array => [$a->name, $a->size()], $attachments),
            $this->senderDetails($request, $post, $ip),
            $formId,
            $this->now,
        );
        $built = (new MailBodyBuilder($this->texts))->build($post->mailFormat(), $content);
        $visitor = AddressParser::visitor($post->firstFieldValue($this->config->senderFields()));
        $mail = new OutgoingMail($recipients, $visitor, $subject, $built['body'], $built['altBody'], $built['contentType'], $attachments);

        $store = new SubmissionStore($this->db);
        [$id, $claim] = $store->store($formId, 'stored', $fields, $mail, $attachments, '', $this->now);
        $this->log->log('accepted', ['id' => $id, 'form' => $formId, 'recipients' => count($recipients),
            'files' => count($attachments), 'format' => $post->mailFormat()]);
        try {
            $this->transport->send($mail);
            $store->markSent($id, $claim);
            $this->log->log('sent', ['id' => $id]);
        } catch (MailError $e) {
            // The visitor's part is done: the post is stored and --resend delivers it later.
            $store->markFailed($id, $claim, $e->getMessage());
            $this->log->log('failed', ['id' => $id, 'error' => $e->getMessage()]);
        }

        if ($post->flag('ReturnToSender')) {
            $this->sendCopy($id, $post, $visitor, $captchaChecked, $listed);
        }
        return $this->thanks($post);
    }

    /**
     * True when a captcha was required and solved; false when none was required.
     *
     * @throws Rejection
     */
    private function checkCaptcha(Request $request, PostedForm $post, string $formId): bool
    {
        // The configuration's requirement wins over the page's (forgeable) switch.
        if (!$this->config->captchaRequired() && !$post->pageWantsCaptcha($this->config->key())) {
            return false;
        }
        $visitor = $request->cookie(self::VISITOR_COOKIE);
        $reason = (new CaptchaStore($this->db))->verify(
            CaptchaStore::isVisitorId($visitor) ? $visitor : '', $formId, $post->captchaCode(), $this->now);
        if ($reason !== '') {
            throw new Rejection(Rejection::CAPTCHA, $reason);
        }
        return true;
    }

    /** @param list<array{0: string, 1: string}> $listed */
    private function sendCopy(string $id, PostedForm $post, ?string $visitor, bool $captchaSolved, array $listed): void
    {
        $skip = match (true) {
            !$this->config->senderCopy() => 'not allowed by the configuration',
            !$captchaSolved => 'no solved captcha',
            $visitor === null => 'no valid sender address',
            str_contains($visitor, '%') => 'sender address with a percent sign',
            default => '',
        };
        if ($skip === '' && !(new SenderCopyLimiter($this->db))->claim($visitor, $this->now)) {
            $skip = 'a copy went to this address today';
        }
        if ($skip !== '') {
            $this->log->log('copy-skipped', ['id' => $id, 'reason' => $skip]);
            return;
        }
        // Fixed words and the field list only: no posted subject or mail text, no files.
        $body = $this->texts->get('copy_intro') . "\n";
        if ($post->flag('settings_copyfields')) {
            $body .= "\n" . $this->texts->get('copy_fields') . "\n\n" . (new MailBodyBuilder($this->texts))->fieldList($listed);
        }
        try {
            $this->transport->send(new OutgoingMail([$visitor], null, $this->texts->get('copy_subject'), $body, '', 'text/plain'));
            $this->log->log('copy-sent', ['id' => $id, 'to' => AddressParser::fingerprint($visitor)]);
        } catch (MailError $e) {
            $this->log->log('copy-failed', ['id' => $id, 'error' => $e->getMessage()]);
        }
    }

    /** @return list<array{0: string, 1: string}> */
    private function senderDetails(Request $request, PostedForm $post, string $ip): array
    {
        if (!$this->config->ipInfo() || !$post->flag('settings_ipinfo')) {
            return [];
        }
        return [
            [$this->texts->get('ip'), $ip],
            [$this->texts->get('browser'), TextDecoder::cut(TextDecoder::singleLine($request->server('HTTP_USER_AGENT')), 300)],
            [$this->texts->get('date'), gmdate('Y-m-d H:i:s', $this->now) . ' UTC'],
        ];
    }

    private function thanks(PostedForm $post): Response
    {
        $url = (new RedirectPolicy($this->config->redirectHosts()))->check($post->redirect());
        return $url !== null ? Response::redirect($url) : $this->pages->thanks();
    }

    private function refuse(PostedForm $post, Rejection $rejection, string $formId): Response
    {
        $this->log->log('rejected', ['form' => $formId, 'kind' => $rejection->kind, 'reason' => $rejection->reason]);
        [$page, $status, $message] = match ($rejection->kind) {
            Rejection::IPLOCK => ['iplock', 429, 'iplock'],
            Rejection::CAPTCHA => ['captcha', 403, 'captcha'],
            Rejection::FILE => ['fileerror', str_contains($rejection->reason, 'large') || str_contains($rejection->reason, 'size') ? 413 : 400, 'file'],
            Rejection::RECIPIENT => ['', 403, 'recipient'],
            default => ['', 400, 'malformed'],
        };
        if ($page !== '') {
            $url = (new RedirectPolicy($this->config->redirectHosts()))->check($post->errorPage($page));
            if ($url !== null) {
                return Response::redirect($url);
            }
        }
        $response = $this->pages->error($status, $message);
        return $status === 429 ? $response->withHeader('Retry-After: 3600') : $response;
    }
}
