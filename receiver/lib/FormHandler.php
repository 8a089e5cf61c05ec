<?php

// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

namespace Mailquill\Receiver;

\defined('MAILQUILL_RECEIVER') || exit;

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
        private readonly ?FatalErrorGuard $guard = null,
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

        // The recipients a post names choose the rules it is checked against, and the
        // language of the pages it gets. One that names a recipient not allowed is
        // refused after the robot filter, so that a robot learns nothing from its answer.
        $recipients = [];
        $recipientRejection = null;
        try {
            $recipients = (new RecipientResolver($this->config->recipients(), $this->config->key()))
                ->resolve($post->raw(), trim($post->protocolString('settings_crypt') ?? '') === '1');
        } catch (Rejection $rejection) {
            $recipientRejection = $rejection;
        }
        $rules = $this->config->rulesFor($recipients);
        $this->texts = new Texts($rules->language);
        $this->pages = new Pages($this->texts);
        // The form the page names only files the post under that form's fields; its rules stay the strictest above.
        $label = $this->config->formNamed($post->formName(), $recipients)?->label ?? $rules->label;

        $crossSite = OriginCheck::of($this->config, $request)->refusal($request);
        if ($crossSite !== '') {
            return $this->refuse($post, new Rejection(RejectionKind::CrossSite, $crossSite), $formId);
        }

        $rateLimiter = new RateLimiter($this->db);
        if (!$rateLimiter->allowPost(RateLimiter::clientKey($ip), $limits['per_ip_per_hour'], $limits['total_per_hour'], $this->now)) {
            return $this->refuse($post, new Rejection(RejectionKind::RateLimit, 'rate limit'), $formId);
        }
        foreach (
            ['formid', 'settings', 'settings_crypt', 'settings_encoding', 'settings_subject', 'settings_redirect',
            'settings_mailtext', 'settings_mailformat', 'settings_form', 'captcha_code', 'mq_work'] as $name
        ) {
            if ($post->isList($name)) {
                return $this->refuse($post, new Rejection(RejectionKind::Malformed, 'list-valued ' . $name), $formId);
            }
        }
        // Before anything is built from the text: every later step holds copies of it.
        $tooLarge = TextLimits::check($request->post, $this->config->limits());
        if ($tooLarge !== '') {
            return $this->refuse($post, new Rejection(RejectionKind::TextTooLong, $tooLarge), $formId);
        }

        $robot = $post->robotReason($rules->robotInputs);
        if ($robot !== '') {
            $names = array_map(
                static fn (array $f): string => $f['field'] . ':' . (is_string($f['name']) ? $f['name'] : ''),
                UploadPolicy::normalise($request->files)
            );
            $spam = (new SubmissionStore($this->db))->store(
                $formId,
                SubmissionStatus::Spam,
                $post->fields(),
                null,
                [],
                TextDecoder::cut('robot filter: ' . $robot . ($names === [] ? '' : '; files not kept'), 500),
                $this->now,
                $label
            );
            $this->log->log('spam', ['id' => $spam->id, 'form' => $formId, 'reason' => $robot,
                'outcome' => 'stored as spam, not mailed; php formmail.php --list --spam shows it']);
            return $this->thanks($request, $post);
        }

        try {
            if ($recipientRejection !== null) {
                throw $recipientRejection;
            }
            $attachments = (new UploadPolicy($this->config->uploads(), $this->isUploadedFile))
                ->accept(UploadPolicy::normalise($request->files), $post->decoder());
            // Last, so that a code is only used up by a post that passes everything else.
            $captchaChecked = $this->checkCaptcha($request, $post, $formId, $rules);
        } catch (Rejection $rejection) {
            return $this->refuse($post, $rejection, $formId);
        }

        $fields = $post->fields();
        $byField = [];
        foreach ($attachments as $attachment) {
            $byField[$attachment->field][] = $attachment->name;
        }
        foreach ($byField as $field => $names) {
            $fields[] = new Field((string) $field, implode(', ', $names));
        }
        $listed = $post->flag('settings_hideemptyfields')
            ? array_values(array_filter($fields, static fn (Field $f): bool => trim($f->value) !== ''))
            : $fields;
        $subject = $post->subject() !== '' ? $post->subject() : $this->texts->get('default_subject');
        $built = (new MailBodyBuilder($this->texts))->build($post->mailFormat(), new MailContent(
            $subject,
            MailText::fill($post->mailText($this->config->key()), $fields),
            $listed,
            $attachments,
            $this->senderDetails($request, $post, $ip, $rules),
            $formId,
            $this->now,
        ));
        $visitor = AddressParser::visitor($post->firstFieldValue($this->config->senderFields()));
        // The mail is built once: the store keeps it, the transport sends it.
        $mail = new OutgoingMail(
            $recipients,
            $visitor,
            $subject,
            $built->body,
            $built->altBody,
            $built->contentType,
            $attachments
        );
        unset($built);

        $store = new SubmissionStore($this->db);
        $claim = $store->store($formId, SubmissionStatus::Stored, $fields, $mail, $attachments, '', $this->now, $label);
        $id = $claim->id;
        $this->guard?->postStored($id);
        $this->log->log('accepted', ['id' => $id, 'form' => $formId, 'recipients' => count($recipients),
            'files' => count($attachments), 'format' => $post->mailFormat()->value]);
        try {
            $this->transport->send($mail);
            // Logged before the mark: where the mark cannot be written (a full disk), the log
            // still tells --resend that the mail went out.
            $this->log->log('sent', ['id' => $id]);
            $this->mark(static fn (): bool => $store->markSent($claim), $id);
        } catch (MailError $e) {
            // The visitor's part is done: the post is stored and --resend delivers it later.
            $this->log->log('failed', ['id' => $id, 'error' => $e->getMessage()]);
            $this->mark(static fn (): bool => $store->markFailed($claim, $e->getMessage()), $id);
        }
        unset($mail, $attachments);

        if ($post->flag('ReturnToSender')) {
            try {
                $this->sendCopy($id, $post, $visitor, $captchaChecked, $listed, $rules, $ip);
            } catch (\Throwable $e) {
                // The post itself is stored and on its way: a copy that fails changes nothing of that.
                $this->log->log('copy-failed', ['id' => $id, 'error' => get_class($e) . ': ' . $e->getMessage()]);
            }
        }
        return $this->thanks($request, $post);
    }

    /**
     * Writes the outcome of the post's mail. A mark that cannot be written (a full disk)
     * is logged, never shown: the post is stored, and a delivered one must not look
     * failed to the visitor, who would send it again.
     *
     * @param \Closure(): bool $mark
     */
    private function mark(\Closure $mark, string $id): void
    {
        try {
            $mark();
        } catch (\Throwable $e) {
            $this->log->log('mark-failed', ['id' => $id, 'error' => get_class($e) . ': ' . $e->getMessage()]);
        }
    }

    /**
     * True when a captcha was required and solved; false when none was required.
     *
     * @throws Rejection
     */
    private function checkCaptcha(Request $request, PostedForm $post, string $formId, RuleSet $rules): bool
    {
        // The rules' requirement wins over the page's (forgeable) switch.
        if (!$rules->captcha && !$post->pageWantsCaptcha($this->config->key())) {
            return false;
        }
        // A page for every visitor posts the browser's work instead of the picture's code.
        $work = trim($post->protocolString('mq_work') ?? '');
        if ($work !== '') {
            $reason = (new CaptchaWork($this->db))->verify($formId, $work, $this->now);
            if ($reason !== '') {
                throw new Rejection(RejectionKind::Captcha, $reason);
            }
            return true;
        }
        $visitor = $request->cookie(self::VISITOR_COOKIE);
        $reason = (new CaptchaStore($this->db))->verify(
            CaptchaStore::isVisitorId($visitor) ? $visitor : '',
            $formId,
            $post->captchaCode(),
            $this->now
        );
        if ($reason === 'no visitor cookie') {
            $reason .= self::crossSiteHint($request);
        }
        if ($reason !== '') {
            throw new Rejection(RejectionKind::Captcha, $reason);
        }
        return true;
    }

    /**
     * Browsers keep the captcha's cookie for the form mailer's host and do not send it
     * with a post from a page on another site: say so when the page's host (Referer)
     * differs from the form mailer's.
     */
    private static function crossSiteHint(Request $request): string
    {
        $page = strtolower((string) parse_url($request->server('HTTP_REFERER'), PHP_URL_HOST));
        $self = strtolower((string) preg_replace('~:[0-9]+$~', '', $request->server('HTTP_HOST')));
        if ($page === '' || $self === '' || trim($page, '[]') === trim($self, '[]')) {
            return '';
        }
        $clean = static fn (string $host): string => TextDecoder::cut(TextDecoder::singleLine($host), 100);
        return ': the page lies on ' . $clean($page) . ', the form mailer on ' . $clean($self)
            . ', and browsers send the captcha cookie only to the site the page came from; serve both from the same host';
    }

    /** @param list<Field> $listed */
    private function sendCopy(string $id, PostedForm $post, ?string $visitor, bool $captchaSolved, array $listed, RuleSet $rules, string $ip): void
    {
        $skip = match (true) {
            !$rules->senderCopy => 'not allowed by the configuration',
            !$captchaSolved => 'no solved captcha',
            $visitor === null => 'no valid sender address',
            str_contains($visitor, '%') => 'sender address with a percent sign',
            default => '',
        };
        if ($skip === '') {
            $refusal = (new SenderCopyLimiter($this->db))->claim(
                $visitor,
                $this->now,
                RateLimiter::clientKey($ip),
                $this->config->copiesPerIpPerDay()
            );
            $skip = $refusal === null ? '' : $refusal->value;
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

    /** @return list<Field> */
    private function senderDetails(Request $request, PostedForm $post, string $ip, RuleSet $rules): array
    {
        if (!$rules->ipInfo || !$post->flag('settings_ipinfo')) {
            return [];
        }
        return [
            new Field($this->texts->get('ip'), $ip),
            new Field(
                $this->texts->get('browser'),
                TextDecoder::cut(TextDecoder::singleLine($request->server('HTTP_USER_AGENT')), 300)
            ),
            new Field($this->texts->get('date'), gmdate('Y-m-d H:i:s', $this->now) . ' UTC'),
        ];
    }

    private function thanks(Request $request, PostedForm $post): Response
    {
        $url = (new RedirectPolicy($this->config->redirectHosts()))->check($post->redirect());
        if ($url !== null) {
            return Response::redirect($url);
        }
        // Without a thank-you page of its own, the visitor gets a way back to the form: on
        // one of the site's page hosts, or on this form mailer's own.
        $hosts = $this->config->redirectHosts();
        $own = RedirectPolicy::normaliseHostEntry((string) $this->config->address());
        if ($own !== null) {
            $hosts[] = $own;
        }
        return $this->pages->thanks((new RedirectPolicy($hosts))->check($request->server('HTTP_REFERER')));
    }

    private function refuse(PostedForm $post, Rejection $rejection, string $formId): Response
    {
        $kind = $rejection->kind;
        $this->log->log('rejected', ['form' => $formId, 'kind' => $kind->logName(), 'reason' => $rejection->reason]);
        $page = $kind->errorPageInput();
        if ($page !== null) {
            $url = (new RedirectPolicy($this->config->redirectHosts()))->check($post->errorPage($page));
            if ($url !== null) {
                return Response::redirect($url);
            }
        }
        return $this->pages->refusal($kind);
    }
}
