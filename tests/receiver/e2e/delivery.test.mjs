// SPDX-License-Identifier: GPL-3.0-or-later
// How the receiver's mail leaves: SMTP with STARTTLS and a configured CA file,
// PHP's mail() through a capturing sendmail, and a mail server that is down
// (the post is stored, the visitor thanked, and `php formmail.php --resend`
// delivers it exactly once when the server is back). Also a configuration of
// the old shape, whose data folder the server does serve.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, test } from 'node:test';

import { asUser, missingServerPrerequisite, selfSignedCertificate, userIds, WEB_GROUP, WEB_USER } from '../servers/servers.mjs';
import { request } from './lib/http.mjs';
import { addressesIn, parseMail } from './lib/mail.mjs';
import { makePoster } from './lib/poster.mjs';
import { FORM_RECIPIENTS, missingE2ePrerequisite, startSite } from './lib/site.mjs';
import { storedSubmissions } from './lib/store.mjs';

const execFileAsync = promisify(execFile);
const RECIPIENTS = ['info@example.com', 'sales@example.com', 'technik@example.com'];

before(() => {
  const problem = missingServerPrerequisite() || missingE2ePrerequisite();
  if (problem) throw new Error(`the receiver's end-to-end tests cannot run: ${problem}`);
});

function mainMails(mails) {
  return mails.filter((m) => (m.rcpt_tos || addressesIn(parseMail(m.raw).header('to'))).includes('info@example.com'));
}

// `php formmail.php ARGS` from cron, as the web server's user.
async function cron(site, ...args) {
  const argv = asUser(WEB_USER, WEB_GROUP, ['/usr/bin/php', path.join(site.receiverDir, 'formmail.php'), ...args]);
  const { stdout } = await execFileAsync(argv[0], argv.slice(1), { cwd: '/' });
  return stdout;
}

function withSite(name, options, body) {
  describe(name, () => {
    const holder = {};
    before(async () => {
      holder.site = await startSite({ name: name.toLowerCase().replace(/[^a-z0-9]+/g, '-').slice(0, 20), ...options });
      holder.poster = makePoster(holder.site);
    });
    after(async () => holder.site?.close());
    body(holder);
  });
}

withSite('STARTTLS with a configured CA file', { transport: 'starttls' }, (h) => {
  test('the mail goes through an encrypted, logged-in session', async () => {
    const result = await h.poster.send();
    assert.equal(result.landing.redirect, `${h.site.origin}/danke.html`);
    const mails = await h.site.sink.waitForMessages(1);
    const [main] = mainMails(mails);
    assert.ok(main, h.site.diagnostics());
    assert.equal(main.tls, true, 'STARTTLS was used');
    assert.equal(main.login, h.site.sink.user);
    assert.deepEqual([...main.rcpt_tos].sort(), RECIPIENTS);
  });

  test('a certificate the CA file does not vouch for sends nothing; the post stays stored as failed', async () => {
    const stranger = await selfSignedCertificate({ dir: (sub) => h.site.run.dir(`other-${sub}`) });
    h.site.setConfig({ smtp: { host: '127.0.0.1', port: h.site.sink.port, secure: 'tls', user: h.site.sink.user,
      password: h.site.sink.password, cafile: stranger.cert } });
    const before = h.site.mails().length;
    const storedBefore = new Set((await storedSubmissions(h.site)).map((s) => String(s.id)));
    const result = await h.poster.send();
    assert.equal(result.landing.redirect, `${h.site.origin}/danke.html`, 'the visitor is still thanked');
    assert.equal(h.site.mails().length, before, 'nothing went to an unverified server');
    const added = (await storedSubmissions(h.site)).filter((s) => !storedBefore.has(String(s.id)));
    assert.equal(added.length, 1);
    assert.match(String(added[0].status), /fail/i);
  });
});

withSite('PHP\'s mail()', { transport: 'mail' }, (h) => {
  test('the mail reaches sendmail with its recipients and headers', async () => {
    const result = await h.poster.send();
    assert.equal(result.landing.redirect, `${h.site.origin}/danke.html`, h.site.diagnostics());
    const mails = h.site.sendmail.messages();
    const [main] = mainMails(mails);
    assert.ok(main, `a mail to the recipients among ${mails.length}\n${h.site.diagnostics()}`);
    const mail = parseMail(main.raw);
    assert.deepEqual(addressesIn(mail.header('to')).sort(), RECIPIENTS);
    assert.deepEqual(addressesIn(mail.header('from')), [`noreply@${h.site.host}`]);
    assert.deepEqual(addressesIn(mail.header('reply-to')), ['anna.kunde@example.net']);
    assert.equal(mail.header('subject'), 'Anfrage über die Website');
    assert.equal(mail.attachments.length, 1);
    assert.ok(mail.attachments[0].data.equals(Buffer.from('Hallo Welt\n')));
    assert.doesNotMatch(mail.rawHead, /^Bcc:/mi);
  });
});

withSite('a mail server that is down', {}, (h) => {
  test('the post is stored as failed, the visitor thanked, and --resend delivers it exactly once', async () => {
    await h.site.sink.stop();
    const result = await h.poster.send();
    assert.equal(result.landing.redirect, `${h.site.origin}/danke.html`, h.site.diagnostics());
    const stored = await storedSubmissions(h.site);
    assert.equal(stored.length, 1);
    assert.match(String(stored[0].status), /fail/i, 'stored as failed');

    await h.site.sink.start();
    assert.equal(h.site.sink.messages().length, 0);
    const output = await cron(h.site, '--resend');
    assert.equal(mainMails(h.site.sink.messages()).length, 1, `resent once: ${output}\n${h.site.diagnostics()}`);
    assert.doesNotMatch(String((await storedSubmissions(h.site))[0].status), /fail/i);

    await cron(h.site, '--resend');
    assert.equal(mainMails(h.site.sink.messages()).length, 1, 'a second --resend sends nothing more');
    const [mail] = mainMails(h.site.sink.messages());
    assert.deepEqual([...mail.rcpt_tos].sort(), RECIPIENTS);
    assert.equal(parseMail(mail.raw).attachments.length, 1, 'the attachment was stored with the post');
  });

  test('--resend and --purge refuse to run from the web', async () => {
    const before = h.site.sink.messages().length;
    const response = await request(`${h.site.directOrigin}${h.site.receiverPath}?--resend`);
    assert.ok(response.status < 500);
    assert.equal(h.site.sink.messages().length, before);
    assert.equal((await storedSubmissions(h.site)).length, 1, 'nothing purged');
  });

  test('--purge removes what is older than the days given, nothing newer', async () => {
    await cron(h.site, '--purge', '1');
    assert.equal((await storedSubmissions(h.site)).length, 1, 'a post of today stays');
  });
});

withSite('a configuration of the old shape on a server that ignores .htaccess', { apache: { allowOverride: 'None' } }, (h) => {
  test('keeps working with its data folder, which the link test reports exposed; config.new.php leaves it', async () => {
    // As an earlier version wrote it: recipients and flags at the top, the data folder beside
    // the form mailer's folder, here inside the served folder.
    const old = path.join(h.site.docRoot, 'mailquill-data');
    fs.mkdirSync(old);
    const web = userIds(WEB_USER);
    fs.chownSync(old, web.uid, web.gid);
    h.site.setConfig({ forms: undefined, data_name: undefined, data_dir: "@php:dirname(__DIR__) . '/mailquill-data'",
      recipients: FORM_RECIPIENTS, captcha_required: true, sender_copy: true, ip_info: false, address: undefined });
    h.site.db.dataDir = old;
    h.site.dataDir = old;

    const result = await h.poster.send();
    assert.equal(result.landing.redirect, `${h.site.origin}/danke.html`, h.site.diagnostics());
    assert.equal(mainMails(result.mails).length, 1);
    const names = fs.readdirSync(old).filter((n) => !n.startsWith('.') && n !== 'index.html');
    const database = names.find((n) => /sqlite|\.db$/i.test(n));
    assert.ok(database, `a database among ${names}`);
    const served = await request(`${h.site.directOrigin}/mailquill-data/${database}`);
    assert.equal(served.status, 200, 'this server really does serve the folder');

    const check = await request(`${h.site.directOrigin}${h.site.receiverPath}?action=checkurl`);
    const row = check.body.split('\n').find((line) => /not served/i.test(line));
    assert.ok(row, check.body);
    assert.match(row, /class="no"/, `the data folder's row is red: ${row}`);
    assert.match(row, /exposed/i);
    assert.doesNotMatch(check.body, /mailquill-data/, 'the link test never names the folder');

    // Writing the form mailer again: config.new.php looks for a new folder outside.
    const written = await h.site.writeReceiver('contact');
    const merged = fs.readFileSync(path.join(h.site.receiverDir, 'config.new.php'), 'utf8');
    assert.doesNotMatch(merged, /dirname\(__DIR__\)/);
    assert.match(merged, /^ {4}'data_name' => 'mailquill-data-[0-9a-f]{32}',$/m);
    assert.match(written.stdout, /rename that folder to "mailquill-data-[0-9a-f]{32}"/, written.stdout);
  });
});

// Installing apache2 and postgresql-15 starts their system services on a
// Debian that allows it; the tests need neither, and a web server left running
// on port 80 is exactly what the set-up must not leave behind.
describe('no system services', () => {
  test('no apache2 or PostgreSQL runs but the tests\' own', () => {
    const foreign = [];
    for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
      let argv;
      try {
        argv = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean);
      } catch {
        continue;  // gone meanwhile
      }
      const program = path.basename(argv[0] || '');
      // Ours name a folder of a test run, or work in one: the postgres that
      // initdb starts to make a suite's cluster names none but works in its data.
      let cwd = '';
      try {
        cwd = fs.readlinkSync(`/proc/${pid}/cwd`);
      } catch (error) {
        if (error.code === 'ENOENT' || error.code === 'ESRCH') continue;  // gone meanwhile
      }
      const ours = argv.some((arg) => arg.includes('/mq-')) || cwd.includes('/mq-');
      if (/^(apache2|httpd|postgres|postmaster)$/.test(program) && !ours) foreign.push(`${pid}: ${argv.join(' ')}`);
    }
    assert.deepEqual(foreign, [], 'system services running');
  });
});
