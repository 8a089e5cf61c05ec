<?php

// SPDX-License-Identifier: GPL-3.0-or-later
// Mailquill form mailer: configuration. Keep this file private; it is PHP, so the web
// server runs it and never shows it. Copy it to config.php beside formmail.php.
return [
    // The scrambling key byte (0 to 255): the Key of the designer's program settings.
    'key' => 77,
    // Thank-you and error pages may only lie on these hosts (http or https).
    'redirect_hosts' => [
        'www.example.com',
    ],
    // The hosts the forms' pages lie on. A post whose browser says it comes from a page on
    // another host than these and this form mailer's own (the scheme and host of 'address')
    // is refused: another site's page must not make its visitors post here.
    'page_hosts' => [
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
    // This form mailer's own address: the link test asks it whether the data folder is served.
    'address' => 'https://www.example.com/mailquill/formmail.php',
    // Language of the built-in pages before a post names its recipients: de, en, fr or it.
    'language' => 'en',
    // One rule set per form, labelled by its project file (for merging only). A post is
    // checked against the strictest rules of every set that lists a recipient it names:
    // a captcha and the robot filter inputs when any of them asks for them, a copy to
    // the sender and IP details only when all of them allow them.
    //   recipients    the only addresses that ever receive mail (exact match after strict parsing)
    //   captcha       true: every post must carry a solved captcha, whatever the page says
    //   sender_copy   true: a post may ask for a copy to the visitor (only after a solved captcha)
    //   ip_info       true: a post may ask for the visitor's IP address in the mail
    //   language      the language of the built-in pages and of the sender copy: de, en, fr or it
    //   robot_inputs  true: the form's page sends mq_hp and mq_elapsed, so a post without them is a robot's
    //   fields        the form's fields (name, kind, required), the columns of --export csv; the page names
    //                 its form by its label (settings_form), which chooses among the sets of its recipients
    'forms' => [
        [
            'label' => 'contact.qvf',
            'recipients' => [
                'info@example.com',
            ],
            'captcha' => false,
            'sender_copy' => false,
            'ip_info' => false,
            'language' => 'en',
            'robot_inputs' => true,
            'fields' => [
                ['name' => 'name', 'kind' => 'text', 'required' => true],
                ['name' => 'email', 'kind' => 'text', 'required' => true],
                ['name' => 'message', 'kind' => 'textarea', 'required' => false],
            ],
        ],
    ],
    // The data folder (database, log) is looked for under this name and made where no served
    // folder contains it (beside the topmost served folder the form mailer can see; only
    // where nothing is writable there, in mailquill-private/ of this folder). Without a name
    // nothing is stored and every post is refused: the link test (formmail.php?action=checkurl)
    // offers one made for you, or make it yourself:
    //   php -r "echo 'mailquill-data-', bin2hex(random_bytes(16)), PHP_EOL;"
    // A path in 'data_dir' is used instead of the search.
    'data_name' => '',
    'data_dir' => '',
    // Empty DSN: SQLite in the data folder. PostgreSQL: 'pgsql:host=/path/to/socket;dbname=mailquill'.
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
    // The text one post may carry, in bytes: one field, and all fields together. With the
    // uploads above they fit PHP's default memory_limit of 128 MB with room to spare.
    'limits' => ['max_field_bytes' => 65536, 'max_text_bytes' => 1048576],
    // Posts per hour, per visitor address and overall (0: no limit).
    'rate_limit' => ['per_ip_per_hour' => 20, 'total_per_hour' => 500],
    // Copies to the sender per visitor address (IP) and day (0: no limit); each receiving
    // address gets one copy a day in any case.
    'copies_per_ip_per_day' => 3,
    // --resend gives a post up (keeps it, marked) after this many attempts; the waits
    // between them grow from 15 minutes to a day.
    'resend_max_attempts' => 12,
    // --purge removes posts that were never delivered only after this many days.
    'keep_undelivered_days' => 180,
    // The log is moved aside (receiver.log.1, then .2) when it grows past this many bytes.
    'log_max_bytes' => 1048576,
    // Proxies whose X-Forwarded-For is believed (their REMOTE_ADDR values).
    'trusted_proxies' => [],
    // Shown when a post is larger than PHP's post_max_size (PHP then drops the whole post).
    'post_too_large_page' => '',
];
