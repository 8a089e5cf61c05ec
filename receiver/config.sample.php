<?php
// SPDX-License-Identifier: GPL-3.0-or-later
// Mailquill form mailer: configuration. Keep this file private; it is PHP, so the web
// server runs it and never shows it. Copy it to config.php beside formmail.php.
return [
    // The scrambling key byte (0 to 255): the Key of the designer's program settings.
    'key' => 77,
    // The only addresses that ever receive mail (exact match after strict parsing).
    'recipients' => [
        'info@example.com',
    ],
    // Thank-you and error pages may only lie on these hosts (http or https).
    'redirect_hosts' => [
        'www.example.com',
    ],
    // Names of the form fields that hold the visitor's e-mail address (Reply-To, sender copy),
    // tried in this order.
    'sender_fields' => [
        'email',
    ],
    // The fixed sender of every mail: an address of your own domain.
    'from' => 'noreply@example.com',
    'from_name' => 'Mailquill',
    // Language of the built-in pages and of the sender copy's fixed text: de, en, fr or it.
    'language' => 'en',
    // true: every post must carry a solved captcha, whatever the page says.
    'captcha_required' => false,
    // true: a form may ask for a copy to the visitor (only after a solved captcha).
    'sender_copy' => false,
    // true: a form may ask for the visitor's IP address in the mail.
    'ip_info' => false,
    // Database, logs. Outside the served folder when possible. Where your host allows no
    // folder outside, use __DIR__ . '/data' (it carries an .htaccess deny; check with
    // ?action=checkurl that the server honours it).
    'data_dir' => dirname(__DIR__) . '/mailquill-data',
    // Empty DSN: SQLite in data_dir. PostgreSQL: 'pgsql:host=/tmp/x;dbname=mailquill'.
    'database' => ['dsn' => '', 'user' => '', 'password' => ''],
    // Empty host: PHP's mail(). Otherwise SMTP with login; 'secure' => 'tls' (STARTTLS), 'ssl' or ''.
    'smtp' => ['host' => '', 'port' => 587, 'secure' => 'tls', 'user' => '', 'password' => '', 'cafile' => ''],
    // Limits of the attached files, in bytes. To raise them, raise PHP's upload_max_filesize
    // (at least max_file_bytes) and post_max_size (more than max_total_bytes) together with them.
    'uploads' => [
        'max_file_bytes' => 2097152,
        'max_files' => 5,
        'max_total_bytes' => 8388608,
        'extensions' => ['pdf', 'txt', 'jpg', 'jpeg', 'png', 'gif', 'webp', 'doc', 'docx', 'odt', 'xls', 'xlsx', 'ods', 'zip'],
    ],
    // Posts per hour, per visitor address and overall (0: no limit).
    'rate_limit' => ['per_ip_per_hour' => 20, 'total_per_hour' => 500],
    // Proxies whose X-Forwarded-For is believed (their REMOTE_ADDR values).
    'trusted_proxies' => [],
    // Shown when a post is larger than PHP's post_max_size (PHP then drops the whole post).
    'post_too_large_page' => '',
];
