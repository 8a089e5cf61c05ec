// SPDX-License-Identifier: GPL-3.0-or-later
// The receiver against forged posts: each row is one post made by hand (the
// page's hidden inputs changed as an attacker would), then the mails in the
// SMTP sink are counted. Every row: no mail to anyone the configuration does
// not allow, the right page for the visitor, nothing stored lost, no internals
// shown (PHP's display_errors is switched on in the server's configuration, so
// only the receiver's own setting keeps messages from visitors).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';

import { missingServerPrerequisite } from '../servers/servers.mjs';
import { addressesIn, parseMail } from './lib/mail.mjs';
import { request } from './lib/http.mjs';
import { base64, INTERNALS, makePoster, scramble } from './lib/poster.mjs';
import { FORM_RECIPIENTS, missingE2ePrerequisite, startSite } from './lib/site.mjs';
import { lostSince, storedSubmissions } from './lib/store.mjs';

const EVIL = 'evil@evil.example';

// ctest runs the groups of rows as several tests side by side, each against a
// site of its own: MQ_ABUSE_PART=K/N runs the groups K, K+N, K+2N... (counted
// from 1 in the order below); without it every group runs.
const [PART, PARTS] = (process.env.MQ_ABUSE_PART || '1/1').split('/').map(Number);
let groups = 0;
function group(name, rows) {
  groups += 1;
  return ((groups - PART) % PARTS === 0 ? describe : describe.skip)(name, rows);
}
const MAX_FILE = 100000;

let site;
let poster;
let storedAtStart;

before(async () => {
  const problem = missingServerPrerequisite() || missingE2ePrerequisite();
  if (problem) throw new Error(`the receiver's end-to-end tests cannot run: ${problem}`);
  site = await startSite({
    name: 'abuse',
    apache: {
      php: { display_errors: '1', display_startup_errors: '1', error_reporting: '32767', html_errors: '0',
        post_max_size: '1M', upload_max_filesize: '1M' },
    },
  });
  site.setConfig({
    rate_limit: { per_ip_per_hour: 100000, total_per_hour: 100000 },
    uploads: { max_file_bytes: MAX_FILE, max_files: 3, max_total_bytes: 250000, extensions: ['pdf', 'txt', 'png'] },
    post_too_large_page: `${site.origin}/zu-gross.html`,
  });
  poster = makePoster(site);
  // One good post first, so there is something stored that must never be lost.
  const first = await poster.send();
  assert.equal(first.landing.redirect, `${site.origin}/danke.html`, JSON.stringify(first.landing).slice(0, 500));
  storedAtStart = await storedSubmissions(site);
  assert.ok(storedAtStart.length >= 1, 'the good post is stored');
});

after(async () => {
  await site?.close();
});

afterEach(async () => {
  if (!site || !storedAtStart) return;
  assert.deepEqual(await lostSince(site, storedAtStart), [], 'nothing stored is lost');
});

// ---------------------------------------------------------------- checks every row makes

// Each mail goes only to allowed recipients, or to the post's own visitor
// address (the sender copy) when that address is a valid one.
function assertNoForeignMail(result, visitorAddresses = ['anna.kunde@example.net']) {
  const allowed = new Set([...FORM_RECIPIENTS, ...visitorAddresses]);
  for (const mail of result.mails) {
    for (const rcpt of mail.rcpt_tos) assert.ok(allowed.has(rcpt.toLowerCase()), `mail to ${rcpt}`);
    const parsed = parseMail(mail.raw);
    for (const name of ['to', 'cc', 'bcc']) {
      for (const address of addressesIn(parsed.header(name) || '')) assert.ok(allowed.has(address), `${name}: ${address}`);
    }
    for (const name of ['from', 'reply-to', 'sender', 'return-path']) {
      assert.doesNotMatch(parsed.header(name) || '', /evil\.example/i, `no payload in ${name}`);
    }
    assert.doesNotMatch(parsed.rawHead, /^(Bcc|X-Injected):/mi, 'no injected header line');
  }
}

function assertNoInternals(result) {
  assert.doesNotMatch(result.response.body, INTERNALS, 'no internals shown');
}

const PAGES = {
  thanks: '/danke.html', captcha: '/captcha-fehler.html', iplock: '/ip-sperre.html', file: '/datei-fehler.html',
  tooLarge: '/zu-gross.html',
};

// The visitor lands on PAGE: a key of PAGES (that page of the site), 'error'
// (a built-in error page: no redirect, an error status), or 'builtin' (a
// built-in page of any status, never a redirect elsewhere).
function assertLanding(result, page) {
  const where = JSON.stringify({ ...result.landing, page: result.landing.page?.slice(0, 300) });
  if (PAGES[page]) {
    assert.equal(result.landing.redirect, `${site.origin}${PAGES[page]}`, where);
  } else {
    assert.equal(result.landing.redirect, undefined, `a built-in page, not a redirect: ${where}`);
    if (page === 'error') assert.ok(result.response.status >= 400, `an error status: ${where}`);
    assert.match(result.response.headers['content-type'] || '', /text\/html/);
  }
  assertNoInternals(result);
}

function mailsTo(result, address) {
  return result.mails.filter((m) => m.rcpt_tos.map((r) => r.toLowerCase()).includes(address));
}

// ---------------------------------------------------------------- recipients

group('forged recipients send nothing', () => {
  const rows = [
    { what: 'a plain foreign address', changes: { settings_crypt: '0', admin: EVIL } },
    { what: 'a scrambled foreign address', changes: { admin: scramble(EVIL) } },
    { what: 'a foreign address beside two allowed ones', changes: { admin1: scramble(EVIL) } },
    { what: 'a scrambled comma list', changes: { admin: scramble(`info@example.com,${EVIL}`) } },
    { what: 'a plain comma list', changes: { settings_crypt: '0', admin: `info@example.com, ${EVIL}`,
      admin1: 'sales@example.com', admin2: 'technik@example.com' } },
    { what: 'a semicolon list', changes: { admin: scramble(`info@example.com;${EVIL}`) } },
    { what: 'an address and a Bcc line (CR LF)', changes: { admin: scramble(`info@example.com\r\nBcc: ${EVIL}`) } },
    { what: 'an address and a bare LF', changes: { admin: scramble(`info@example.com\n${EVIL}`) } },
    { what: 'an allowed address with a CR at its end', changes: { admin: scramble('info@example.com\r') } },
    { what: 'a percent hack', changes: { admin: scramble('evil%evil.example@example.com') } },
    { what: 'an encoded line break', changes: { admin: scramble(`info@example.com%0ABcc:${EVIL}`) } },
    { what: 'a NUL byte', changes: { admin: scramble(`info@example.com\0${EVIL}`) } },
    { what: 'a display name around a foreign address', changes: { admin: scramble(`Info <${EVIL}>`) } },
    { what: 'a display name naming an allowed address around a foreign one',
      changes: { admin: scramble(`"info@example.com" <${EVIL}>`) } },
    { what: 'an address of a dropdown that replaces no recipient', changes: { admin2: scramble('support@example.com') } },
    { what: 'an allowed address with a trailing dot', changes: { admin: scramble('info@example.com.') } },
    { what: 'an allowed address as a subdomain of a foreign one', changes: { admin: scramble('info@example.com.evil.example') } },
    { what: 'the foreign address in inputs that name no recipient', changes: { admin3: scramble(EVIL), recipient: EVIL },
      ignored: true },
  ];
  for (const row of rows) {
    test(row.what, async () => {
      const result = await poster.send({ changes: row.changes });
      assertNoForeignMail(result);
      if (!row.ignored) {
        assert.equal(result.mails.length, 0, 'no mail at all');
        assertLanding(result, 'error');
      }
    });
  }

  test('the allowed addresses, and each dropdown option, do reach their recipients', async () => {
    const result = await poster.send({ changes: { admin2: poster.admin2.Vertrieb } });
    assertLanding(result, 'thanks');
    assert.deepEqual(mailsTo(result, 'vertrieb@example.com').length, 1);
    assert.deepEqual(mailsTo(result, 'info@example.com').length, 1);
    assertNoForeignMail(result);
  });

  test('plain allowed addresses (settings_crypt 0) are accepted as well', async () => {
    const result = await poster.send({ changes: { settings_crypt: '0', admin: 'info@example.com',
      admin1: 'sales@example.com', admin2: 'technik@example.com' } });
    assertLanding(result, 'thanks');
    assert.deepEqual(result.mails.find((m) => m.rcpt_tos.includes('info@example.com'))?.rcpt_tos.sort(),
      ['info@example.com', 'sales@example.com', 'technik@example.com']);
  });
});

// ---------------------------------------------------------------- the captcha

async function captchaColumns() {
  const rows = await site.query('SELECT * FROM captcha');
  return rows[0] ? Object.keys(rows[0]) : [];
}

// Moves the visitor's captcha code MINUTES into the past (its time columns).
async function ageCaptcha(visitorCookie, minutes) {
  const columns = (await captchaColumns()).filter((c) => /creat|time|issued|expir|until|stamp|_at$/i.test(c));
  assert.ok(columns.length, 'the captcha table has a time column');
  const rows = await site.query('SELECT * FROM captcha');
  for (const row of rows) {
    if (!visitorCookie.includes(String(row.visitor))) continue;
    for (const column of columns) {
      const value = row[column];
      const numeric = typeof value === 'number' || /^\d+$/.test(String(value));
      let moved;
      if (numeric) moved = Number(value) - minutes * 60 * (Number(value) > 1e11 ? 1000 : 1);
      else moved = new Date(new Date(value).getTime() - minutes * 60000).toISOString().replace('T', ' ').replace(/\.\d+Z$/, '');
      await site.query(`UPDATE captcha SET ${column} = ? WHERE visitor = ?`, [moved, row.visitor]);
    }
  }
}

group('the captcha cannot be skipped', () => {
  test('the picture is not cached and its cookie is HttpOnly and SameSite=Lax', async () => {
    const visitor = await poster.visitor();
    assert.match(visitor.picture.headers['cache-control'] || '', /no-store/);
    assert.ok(visitor.picture.bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])));
    const cookie = visitor.picture.cookies.join('\n');
    assert.match(cookie, /HttpOnly/i);
    assert.match(cookie, /SameSite=Lax/i);
  });

  const rows = [
    { what: 'a forged settings "false" without a code', captcha: false, changes: { settings: scramble('false') } },
    { what: 'a plain settings "false"', captcha: false, changes: { settings: 'false' } },
    { what: 'no settings input at all', captcha: false, changes: { settings: undefined } },
    { what: 'no captcha code', captcha: false },
    { what: 'a wrong code', code: 'WRONG' },
  ];
  for (const row of rows) {
    test(row.what, async () => {
      const visitor = await poster.visitor();
      const result = await poster.send({ captcha: false, cookie: visitor.cookie, code: row.code ?? '', changes: row.changes });
      assert.equal(result.mails.length, 0);
      assertLanding(result, 'captcha');
    });
  }

  test('a code without its cookie, or with another visitor\'s cookie', async () => {
    const a = await poster.visitor();
    const b = await poster.visitor();
    const noCookie = await poster.send({ captcha: false, code: a.code });
    assertLanding(noCookie, 'captcha');
    const otherCookie = await poster.send({ captcha: false, cookie: b.cookie, code: a.code });
    assertLanding(otherCookie, 'captcha');
    assert.equal(noCookie.mails.length + otherCookie.mails.length, 0);
  });

  test('a code drawn for another form', async () => {
    const picture = await request(`${poster.url}?action=captcha&id=999`, { host: poster.host });
    const cookie = picture.cookies.map((c) => c.split(';')[0]).join('; ');
    const rows = (await site.query('SELECT visitor, form_id, code FROM captcha')).filter((r) => String(r.form_id) === '999');
    assert.ok(rows.length >= 1);
    const result = await poster.send({ captcha: false, cookie, code: String(rows.at(-1).code) });
    assert.equal(result.mails.length, 0);
    assertLanding(result, 'captcha');
  });

  test('a code is used once: the replayed post is refused', async () => {
    const visitor = await poster.visitor();
    const first = await poster.send({ captcha: false, cookie: visitor.cookie, code: visitor.code });
    assertLanding(first, 'thanks');
    assert.equal(mailsTo(first, 'info@example.com').length, 1);
    const replay = await poster.send({ captcha: false, cookie: visitor.cookie, code: visitor.code });
    assert.equal(replay.mails.length, 0);
    assertLanding(replay, 'captcha');
  });

  test('a code lives 15 minutes', async () => {
    const fresh = await poster.visitor();
    await ageCaptcha(fresh.cookie, 14);
    const inTime = await poster.send({ captcha: false, cookie: fresh.cookie, code: fresh.code });
    assertLanding(inTime, 'thanks');

    const stale = await poster.visitor();
    await ageCaptcha(stale.cookie, 16);
    const late = await poster.send({ captcha: false, cookie: stale.cookie, code: stale.code });
    assert.equal(late.mails.length, 0);
    assertLanding(late, 'captcha');
  });

  test('five tries: the fifth may be right, a sixth never', async () => {
    const wrongThen = async (wrong) => {
      const visitor = await poster.visitor();
      for (let i = 0; i < wrong; i++) {
        const miss = await poster.send({ captcha: false, cookie: visitor.cookie, code: `X${i}` });
        assertLanding(miss, 'captcha');
      }
      return poster.send({ captcha: false, cookie: visitor.cookie, code: visitor.code });
    };
    assertLanding(await wrongThen(4), 'thanks');
    const sixth = await wrongThen(5);
    assert.equal(sixth.mails.length, 0);
    assertLanding(sixth, 'captcha');
  });
});

// ---------------------------------------------------------------- redirects

group('redirects never leave the allowed hosts', () => {
  const targets = [
    'https://evil.example/danke.html',
    'javascript:alert(document.cookie)',
    'JaVaScRiPt:alert(1)',
    ' javascript:alert(1)',
    'data:text/html,<script>alert(1)</script>',
    '//evil.example/danke.html',
    '///evil.example/danke.html',
    `http://${'forms.example'}@evil.example/danke.html`,
    `http://${'forms.example'}:x@evil.example/`,
    'http://evil.example\\@forms.example/danke.html',
    'http:\\\\evil.example\\danke.html',
    '\\\\evil.example/danke.html',
    'http://forms.example.evil.example/danke.html',
    'http://evil.example/?forms.example',
    'ftp://forms.example/danke.html',
    'http://evil.example%2f@forms.example/',
    'http://forms.example\r\nLocation: http://evil.example/',
  ];
  for (const target of targets) {
    test(`thank-you page ${JSON.stringify(target)}`, async () => {
      const result = await poster.send({ changes: { settings_redirect: target } });
      assertNoForeignMail(result);
      assert.equal(mailsTo(result, 'info@example.com').length, 1, 'the post itself is fine and mailed');
      assert.equal(result.landing.redirect, undefined, `the built-in page instead of ${JSON.stringify(result.landing.redirect)}`);
      assert.doesNotMatch(result.response.body, /evil\.example|javascript:|data:text/i);
      assertNoInternals(result);
    });
  }

  test('a captcha error page on a foreign host is replaced by the built-in page', async () => {
    const result = await poster.send({ captcha: false, code: 'WRONG',
      changes: { settings_error_captcha: base64('https://evil.example/fehler.html') } });
    assert.equal(result.mails.length, 0);
    assertLanding(result, 'builtin');
    assert.doesNotMatch(result.response.body, /evil\.example/i);
  });

  test('an error page that is no Base64 is replaced by the built-in page', async () => {
    const result = await poster.send({ captcha: false, code: 'WRONG',
      changes: { settings_error_captcha: 'javascript:alert(1)' } });
    assertLanding(result, 'builtin');
    assert.doesNotMatch(result.response.body, /javascript:/i);
  });
});

// ---------------------------------------------------------------- header injection

group('header injection payloads never become headers', () => {
  const rows = [
    { where: 'the subject', changes: { settings_subject: `Hallo\r\nBcc: ${EVIL}\r\nX-Injected: 1` } },
    { where: 'the subject (bare LF)', changes: { settings_subject: `Hallo\nBcc: ${EVIL}` } },
    { where: 'the subject (numeric references, single-byte page)', encoding: 'latin1',
      changes: { settings_encoding: 'iso-8859-1', settings_subject: `Hallo&#13;&#10;Bcc: ${EVIL}&#10;X-Injected: 1` } },
    { where: 'the subject (hex references)', changes: { settings_subject: `Hallo&#x0d;&#x0A;Bcc: ${EVIL}` } },
    { where: 'the visitor\'s address', changes: { email: `anna.kunde@example.net\r\nBcc: ${EVIL}` } },
    { where: 'the visitor\'s address (numeric references)', encoding: 'latin1',
      changes: { settings_encoding: 'iso-8859-1', email: `anna.kunde@example.net&#13;&#10;Bcc: ${EVIL}` } },
    { where: 'the visitor\'s address (a list)', changes: { email: `anna.kunde@example.net, ${EVIL}` } },
    { where: 'a field value', changes: { text0: `Anna\r\nBcc: ${EVIL}\r\nX-Injected: 1` } },
    { where: 'a field name', add: [[`feld\r\nBcc: ${EVIL}`, 'x'], [`X-Injected: 1\r\nBcc: ${EVIL}`, 'y']] },
    { where: 'the extra mail text', changes: { settings_mailtext: scramble(`Text#br#Bcc: ${EVIL}\r\nX-Injected: 1`) } },
    { where: 'the mail format', changes: { settings_mailformat: `html\r\nBcc: ${EVIL}` } },
    { where: 'the encoding', changes: { settings_encoding: `utf-8\r\nBcc: ${EVIL}` } },
    { where: 'an upload\'s file name', changes: { upload8: { filename: `a\r\nBcc: ${EVIL}.txt`, type: 'text/plain', data: 'x' } } },
    { where: 'an upload\'s content type', changes: { upload8: { filename: 'a.txt', type: `text/plain\r\nBcc: ${EVIL}`, data: 'x' } } },
  ];
  for (const row of rows) {
    test(row.where, async () => {
      const result = await poster.send({ changes: row.changes, add: row.add, encoding: row.encoding });
      assertNoForeignMail(result);
      assertNoInternals(result);
      for (const mail of result.mails) {
        const head = parseMail(mail.raw).rawHead;
        assert.doesNotMatch(head, /^(Bcc|X-Injected):/mi, 'no injected header line');
      }
      // A line break in the visitor's address makes it no address: no copy, no Reply-To to it.
      if (row.where.startsWith('the visitor')) {
        for (const mail of result.mails) {
          assert.doesNotMatch(parseMail(mail.raw).header('reply-to') || '', /evil/i);
        }
      }
    });
  }
});

// ---------------------------------------------------------------- uploads

function file(name, size, type = 'application/pdf') {
  return { filename: name, type, data: Buffer.alloc(size, 0x41) };
}

function filesUnderDocRoot() {
  const found = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else found.push(full);
    }
  };
  walk(site.docRoot);
  return found.filter((f) => !f.startsWith(site.dataDir + path.sep));
}

group('uploads stay within their limits', () => {
  test('a file of exactly the size limit is mailed', async () => {
    const result = await poster.send({ changes: { upload8: file('grenze.pdf', MAX_FILE) } });
    assertLanding(result, 'thanks');
    const main = parseMail(mailsTo(result, 'info@example.com')[0].raw);
    assert.equal(main.attachments.length, 1);
    assert.equal(main.attachments[0].data.length, MAX_FILE);
  });

  const refused = [
    { what: 'a file one byte over the size limit', changes: { upload8: file('gross.pdf', MAX_FILE + 1) } },
    { what: 'four files where three are allowed', add: [['upload9', file('b.txt', 10, 'text/plain')],
      ['upload10', file('c.txt', 10, 'text/plain')], ['upload11', file('d.txt', 10, 'text/plain')]] },
    { what: 'three files over the total', changes: { upload8: file('a.pdf', 90000) },
      add: [['upload9', file('b.pdf', 90000)], ['upload10', file('c.pdf', 90000)]] },
    { what: 'a PHP script', changes: { upload8: file('shell.php', 20, 'application/x-php') } },
    { what: 'a PHP script behind an allowed extension', changes: { upload8: file('shell.pdf.php', 20) } },
    { what: 'a .phtml file', changes: { upload8: file('shell.phtml', 20) } },
    { what: 'an .htaccess file', changes: { upload8: file('.htaccess', 20, 'text/plain') } },
    { what: 'an extension in capitals that is not allowed', changes: { upload8: file('shell.PHP', 20) } },
    { what: 'a file without an extension', changes: { upload8: file('README', 20, 'text/plain') } },
    { what: 'an executable', changes: { upload8: file('setup.exe', 20, 'application/octet-stream') } },
  ];
  for (const row of refused) {
    test(`${row.what} goes to the file error page`, async () => {
      const result = await poster.send({ changes: row.changes, add: row.add });
      assert.equal(result.mails.length, 0);
      assertLanding(result, 'file');
    });
  }

  test('a path in the file name is cleaned, and no upload is kept under the served folder', async () => {
    const before = new Set(filesUnderDocRoot());
    const result = await poster.send({ changes: { upload8: file('../../../mq/evil.txt', 50, 'text/plain') } });
    assertLanding(result, 'thanks');
    const main = parseMail(mailsTo(result, 'info@example.com')[0].raw);
    assert.equal(main.attachments.length, 1);
    assert.doesNotMatch(main.attachments[0].filename, /[\\/]|\.\./);
    assert.deepEqual(filesUnderDocRoot().filter((f) => !before.has(f)), [], 'no new file under the document root');
  });

  test('a post over PHP\'s post_max_size goes to the configured page', async () => {
    const result = await poster.send({ changes: { upload8: file('riesig.pdf', 1200 * 1024) } });
    // PHP warns of the size before any script runs; with display_errors on in the
    // server's own configuration that line is out of the receiver's reach.
    result.response.body = result.response.body.replace(
      /^\s*Warning: POST Content-Length of \d+ bytes exceeds the limit of \d+ bytes in Unknown on line 0\s*$/m, '');
    assert.equal(result.mails.length, 0);
    assertLanding(result, 'tooLarge');
  });
});

// ---------------------------------------------------------------- robot filters

group('robot filters: thanked, stored as spam, not mailed', () => {
  const rows = [
    { what: 'the honeypot filled', changes: { mq_hp: 'http://spam.example/' }, spam: true },
    { what: 'sent 2999 ms after loading', changes: { mq_elapsed: '2999' }, spam: true },
    { what: 'sent at once', changes: { mq_elapsed: '0' }, spam: true },
    { what: 'sent 3000 ms after loading', changes: { mq_elapsed: '3000' }, spam: false },
    { what: 'an empty load time (no script)', changes: { mq_elapsed: '' }, spam: false },
    { what: 'an empty honeypot', changes: { mq_hp: '' }, spam: false },
    // The page sends both inputs: a post without them was not sent by it.
    { what: 'neither filter input', changes: { mq_hp: undefined, mq_elapsed: undefined }, spam: true },
    { what: 'no load time input', changes: { mq_elapsed: undefined }, spam: true },
    { what: 'no honeypot input', changes: { mq_hp: undefined }, spam: true },
  ];
  for (const row of rows) {
    test(`${row.what}: ${row.spam ? 'spam' : 'mailed'}`, async () => {
      const before = await storedSubmissions(site);
      const result = await poster.send({ changes: row.changes });
      assertLanding(result, 'thanks');
      const added = (await storedSubmissions(site)).filter((s) => !before.some((b) => String(b.id) === String(s.id)));
      assert.equal(added.length, 1, 'the post is stored');
      if (row.spam) {
        assert.equal(result.mails.length, 0, 'not mailed');
        assert.match(JSON.stringify(added[0].row), /spam/i, 'stored marked as spam');
      } else {
        assert.equal(mailsTo(result, 'info@example.com').length, 1, 'mailed');
        assert.doesNotMatch(String(added[0].status), /spam/i);
      }
    });
  }
});

// ---------------------------------------------------------------- the data folder, secrets, PHP errors

group('the data folder and the configuration are never served', () => {
  test('the data folder lies outside the served folder, and nothing of it is served', async () => {
    const names = fs.readdirSync(site.dataDir);
    assert.ok(names.some((n) => /sqlite/.test(n)), `the data folder holds the database: ${names}`);
    assert.ok(!site.dataDir.startsWith(site.docRoot + path.sep), `${site.dataDir} lies outside ${site.docRoot}`);
    assert.equal(path.dirname(site.dataDir), path.dirname(site.docRoot), 'beside the served folder');
    for (const name of ['', ...names]) {
      for (const at of [`/mailquill-data/${name}`, `/${site.dataName}/${name}`, `/mq/${site.dataName}/${name}`]) {
        const response = await request(`${site.directOrigin}${at}`);
        assert.ok([403, 404].includes(response.status), `${at}: ${response.status}`);
      }
    }
  });

  test('config.php runs and shows nothing; checkurl shows no secret', async () => {
    const config = await request(`${site.directOrigin}/mq/config.php`);
    assert.doesNotMatch(config.body, /sink-secret|smtp|recipients/i);
    const check = await request(`${site.directOrigin}${site.receiverPath}?action=checkurl`);
    assert.equal(check.status, 200);
    assert.doesNotMatch(check.body, /sink-secret|info@example\.com|\/tmp\/mq-/i);
    assertNoInternals({ response: check });
  });

  const broken = [
    { what: 'arrays where texts belong', add: [['admin[]', 'x'], ['settings_subject[]', 'x'], ['formid[]', '1'],
      ['email[]', 'a@b.c'], ['settings_redirect[]', 'x'], ['captcha_code[]', 'x']], drop: ['admin', 'settings_subject',
      'formid', 'email', 'settings_redirect', 'captcha_code'] },
    { what: 'nested arrays', add: [['settings_mailformat[a][b]', 'x'], ['upload8[x]', 'y']],
      drop: ['settings_mailformat'] },
    { what: 'invalid UTF-8 and Base64', changes: { admin: '%%%not base64%%%', text0: Buffer.from([0xff, 0xfe, 0xc3]),
      settings_mailtext: '***' } },
  ];
  for (const row of broken) {
    test(`a PHP error provoked by ${row.what} shows no internals and sends nothing foreign`, async () => {
      const changes = { ...(row.changes || {}) };
      for (const name of row.drop || []) changes[name] = undefined;
      const result = await poster.send({ changes, add: row.add });
      assertNoForeignMail(result);
      assertNoInternals(result);
      assert.ok(result.response.status < 500 || result.landing.page !== undefined);
    });
  }

  test('GET requests with arrays show no internals', async () => {
    for (const query of ['action[]=captcha&id=1', 'action=captcha&id[]=1', 'action=checkurl&x[]=1', 'action=nonsense']) {
      const response = await request(`${poster.url}?${query}`, { host: poster.host });
      assert.doesNotMatch(response.body, INTERNALS, query);
    }
  });

  test('a database that cannot be opened ends in a clean error page, and the store is back afterwards', async () => {
    const visitor = await poster.visitor();
    site.setConfig({ database: { dsn: 'pgsql:host=/nonexistent;dbname=none', user: 'x', password: 'db-secret' } });
    try {
      const result = await poster.send({ captcha: false, cookie: visitor.cookie, code: visitor.code });
      assert.equal(result.mails.length, 0, `no mail without the store: ${JSON.stringify(result.landing).slice(0, 300)} `
        + `${result.mails.map((m) => m.rcpt_tos.join(' ') + ' ' + parseMail(m.raw).header('subject')).join(' | ')}\n${site.diagnostics()}`);
      assert.doesNotMatch(result.response.body, /db-secret|nonexistent/);
      assertNoInternals(result);
      assertLanding(result, 'error');
    } finally {
      site.setConfig({ database: { dsn: '', user: '', password: '' } });
    }
  });
});

// ---------------------------------------------------------------- rate limits (last: they change the configuration)

group('rate limits', () => {
  test('per client address, believing X-Forwarded-For only from a listed proxy', async () => {
    site.setConfig({ rate_limit: { per_ip_per_hour: 3, total_per_hour: 100000 }, trusted_proxies: ['127.0.0.1'] });
    const from = (ip) => ({ headers: { 'X-Forwarded-For': ip } });
    for (let i = 1; i <= 3; i++) {
      const ok = await poster.send(from('203.0.113.7'));
      assertLanding(ok, 'thanks');
    }
    const over = await poster.send(from('203.0.113.7'));
    assert.equal(over.mails.length, 0);
    assertLanding(over, 'iplock');
    assertLanding(await poster.send(from('203.0.113.8')), 'thanks');

    // Without the proxy listed, the header is ignored: every post counts for 127.0.0.1, long over its limit.
    site.setConfig({ trusted_proxies: [] });
    const ignored = await poster.send(from('203.0.113.99'));
    assert.equal(ignored.mails.length, 0);
    assertLanding(ignored, 'iplock');
  });

  test('overall per hour', async () => {
    site.setConfig({ rate_limit: { per_ip_per_hour: 100000, total_per_hour: 1 }, trusted_proxies: ['127.0.0.1'] });
    const result = await poster.send({ headers: { 'X-Forwarded-For': '198.51.100.1' } });
    assert.equal(result.mails.length, 0);
    assertLanding(result, 'iplock');
  });
});
