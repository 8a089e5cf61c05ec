<?php
// SPDX-License-Identifier: GPL-3.0-or-later

declare(strict_types=1);

// The receiver's classes, loaded explicitly (no autoloader, no Composer).
foreach ([
    'Version', 'Rejection', 'Texts', 'Scrambler', 'AddressParser', 'TextDecoder', 'RedirectPolicy', 'Config',
    'RecipientResolver', 'PostedForm', 'MailText', 'MailContent', 'MailBodyBuilder', 'Attachment', 'UploadPolicy', 'TextLimits', 'RuleSet',
    'DataDir', 'Database', 'Logger', 'CaptchaStore', 'CaptchaImage', 'RateLimiter', 'SenderCopyLimiter',
    'OutgoingMail', 'MailError', 'MailTransport', 'PhpMailerTransport', 'SubmissionStore', 'Request', 'Response',
    'Pages', 'ClientIp', 'FormHandler', 'CheckUrl', 'Application', 'Cli',
] as $mailquillClass) {
    require_once __DIR__ . '/' . $mailquillClass . '.php';
}
unset($mailquillClass);
