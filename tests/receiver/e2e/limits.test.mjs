// SPDX-License-Identifier: GPL-3.0-or-later
// What one post may carry, under PHP's stock limits (memory_limit 128M,
// post_max_size 8M, upload_max_filesize 2M): a post with megabytes of text is
// answered with a clear page before anything is built from it, the largest post
// the limits allow is mailed, and `php formmail.php --resend` under the same
// memory limit gets past a row too large to send (one stored before there were
// limits) and delivers the posts behind it. On a host that forces display_errors on
// and allows less memory than the limits need, the largest post gets the form
// mailer's own page, never PHP's message with the server's paths.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, test } from 'node:test';

import { asUser, freePort, missingServerPrerequisite, WEB_GROUP, WEB_USER } from '../servers/servers.mjs';
import { request } from './lib/http.mjs';
import { addressesIn, parseMail } from './lib/mail.mjs';
import { makePoster } from './lib/poster.mjs';
import { missingE2ePrerequisite, startSite } from './lib/site.mjs';

const execFileAsync = promisify(execFile);
const STOCK = { memory_limit: '128M', post_max_size: '8M', upload_max_filesize: '2M' };
const FIELD_LIMIT = 65536;
const TEXT_LIMIT = 1048576;
const OUT_OF_MEMORY = /Allowed memory size|Out of memory/i;

let site;
let poster;

before(async () => {
  const problem = missingServerPrerequisite() || missingE2ePrerequisite();
  if (problem) throw new Error(`the receiver's end-to-end tests cannot run: ${problem}`);
  // The stock limits, fixed for the scripts (php_admin_value) as on a host that allows no change.
  site = await startSite({ name: 'limits', apache: { phpAdmin: STOCK }, config: {
    rate_limit: { per_ip_per_hour: 100000, total_per_hour: 100000 },
  } });
  poster = makePoster(site);
  await poster.visitor(); // the first request makes the data folder and the database
});

after(async () => {
  await site?.close();
});

// Every stored post's id and status (the rows' mails can be large).
async function statuses() {
  return site.query('SELECT id, status FROM submissions ORDER BY created');
}

function mainMails(mails) {
  return mails.filter((m) => (m.rcpt_tos || addressesIn(parseMail(m.raw).header('to'))).includes('info@example.com'));
}

// `php -d memory_limit=128M formmail.php ARGS` as the web server's user; { code, stdout, stderr }.
async function cron(...args) {
  const argv = asUser(WEB_USER, WEB_GROUP, ['/usr/bin/php', '-d', 'memory_limit=128M',
    path.join(site.receiverDir, 'formmail.php'), ...args]);
  try {
    const { stdout, stderr } = await execFileAsync(argv[0], argv.slice(1), { cwd: '/' });
    return { code: 0, stdout, stderr };
  } catch (error) {
    return { code: error.code, stdout: error.stdout, stderr: error.stderr };
  }
}

describe('text over the limits', () => {
  const rows = [
    { what: 'one field of 7 MB', add: [['nachricht', 'x'.repeat(7 * 1024 * 1024)]] },
    { what: '110 fields of 64 KB each (7 MB together)',
      add: Array.from({ length: 110 }, (_, i) => [`feld${i}`, 'y'.repeat(FIELD_LIMIT)]) },
  ];
  for (const row of rows) {
    test(`${row.what}: a clear page in the form's language, nothing stored or mailed`, () => site.explain(async () => {
      const storedBefore = (await statuses()).length;
      // Refused before the captcha is looked at: none needed.
      const result = await poster.send({ captcha: false, add: row.add });
      assert.equal(result.response.status, 413, result.response.body.slice(0, 300));
      assert.match(result.response.body, /<html lang="de">/, 'the form\'s language');
      assert.match(result.response.body, /Der Text des Formulars war länger, als dieser Formmailer annimmt/);
      assert.equal(result.mails.length, 0);
      assert.equal((await statuses()).length, storedBefore, 'nothing stored');
      assert.doesNotMatch(site.apache.errorLog(), OUT_OF_MEMORY);
    }));
  }
});

// The largest post the limits allow: text up to the post's limit in fields of the
// field's limit, and three files of upload_max_filesize, about 7 MB in all, under
// post_max_size.
function sendLargestPost(poster) {
  const others = poster.fields({ captcha: 'XXXXX' });
  const used = others.reduce((n, [name, value]) => n + name.length + (typeof value === 'string' ? Buffer.byteLength(value) : 0), 0);
  const text = [];
  let left = TEXT_LIMIT - used - 2000;
  for (let i = 0; left > 0; i++) {
    const name = `lang${i}`;
    const size = Math.min(FIELD_LIMIT, left - name.length);
    text.push([name, `Zeile ${i}\n`.repeat(Math.ceil(size / 9)).slice(0, size)]);
    left -= size + name.length;
  }
  const file = (n) => ({ filename: `anhang${n}.pdf`, type: 'application/pdf', data: Buffer.alloc(2 * 1024 * 1024, 0x30 + n) });
  return poster.send({
    // No copy to the sender: one mail of this size is the point.
    changes: { upload8: file(1), settings_mailformat: 'html', ReturnToSender: '0' },
    add: [...text, ['upload9', file(2)], ['upload10', file(3)]],
  });
}

test('the largest post the limits allow is mailed within 128 MB', () => site.explain(async () => {
  const result = await sendLargestPost(poster);
  assert.equal(result.landing.redirect, `${site.origin}/danke.html`, JSON.stringify(result.landing).slice(0, 300));
  const [mail] = mainMails(result.mails);
  assert.ok(mail, 'mailed');
  const parsed = parseMail(mail.raw);
  assert.equal(parsed.attachments.length, 3);
  assert.ok(parsed.attachments.every((a) => a.data.length === 2 * 1024 * 1024));
  assert.doesNotMatch(site.apache.errorLog(), OUT_OF_MEMORY);
}));

test('--resend under 128 MB gives up on a row too large to send and delivers the post behind it', () => site.explain(async () => {
  // Stored before there were limits: a mail of 20 MB of text (more than an eighth of the
  // memory limit, which is what sending it would take), failed long ago.
  const big = 'b'.repeat(32);
  await site.query(`INSERT INTO submissions (id, form_id, created, status, attempts, claimed_at, claim, fields, mail, note)
    VALUES (?, '4711', 1000, 'failed', 1, 1000, NULL, '[]',
    json_object('to', json_array('info@example.com'), 'reply_to', NULL, 'subject', 'Alt', 'alt_body', '',
      'content_type', 'text/plain', 'body', replace(hex(zeroblob(10000000)), '00', 'ab')), 'down')`, [big]);
  // A later post whose mail failed while the mail server could not be reached.
  const smtp = { host: '127.0.0.1', port: site.sink.port, secure: '', user: site.sink.user, password: site.sink.password, cafile: '' };
  site.setConfig({ smtp: { ...smtp, port: await freePort() } });
  const later = await poster.send();
  site.setConfig({ smtp });
  assert.equal(later.landing.redirect, `${site.origin}/danke.html`);
  const laterRow = (await statuses()).find((s) => s.status === 'failed' && s.id !== big);
  assert.ok(laterRow, 'the later post waits as failed');
  site.sink.clear();

  const first = await cron('--resend');
  assert.equal(first.code, 1, `given up is reported: ${first.stdout}${first.stderr}`);
  assert.match(first.stdout, /^resend: 1 sent, 0 failed, 1 given up$/m);
  assert.match(first.stdout, new RegExp(`given up: ${big} \\(too large to send within PHP's memory_limit`));
  assert.equal(mainMails(site.mails()).length, 1, 'the post behind it is delivered');
  const rows = await statuses();
  assert.equal(rows.find((s) => s.id === big).status, 'abandoned', 'kept, marked');
  assert.equal(rows.find((s) => s.id === laterRow.id).status, 'sent');

  const second = await cron('--resend');
  assert.deepEqual([second.code, second.stdout], [0, 'resend: 0 sent, 0 failed\n'], 'nothing jams the next run');
  const listed = await cron('--list');
  assert.match(listed.stdout, new RegExp(`abandoned  form 4711 .*${big}\\n    too large to send`));
}));

describe('a host that forces display_errors on and allows 24 MB', () => {
  let small;
  before(async () => {
    small = await startSite({ name: 'limits-small', apache: { phpAdmin: { ...STOCK, memory_limit: '24M', display_errors: 'On',
      html_errors: 'On' } } });
  });
  after(async () => small?.close());

  test('the largest post gets the form mailer\'s own page, without PHP\'s message or the server\'s paths', () => small.explain(async () => {
    const smallPoster = makePoster(small);
    await smallPoster.visitor();
    const result = await sendLargestPost(smallPoster);
    const { status, body } = result.response;
    assert.doesNotMatch(body, OUT_OF_MEMORY);
    assert.doesNotMatch(body, /\/tmp\/|\.php|Fatal error|<b>/);
    assert.match(small.log(), /fatal where=\S+\.php:\d+ message="Allowed memory size of 25165824 bytes exhausted/, 'PHP ran out of memory');
    const stored = (await small.query('SELECT status FROM submissions')).length;
    if (stored > 0) {
      // Stored before memory ran out: kept for --resend, and the visitor is thanked.
      assert.equal(status, 200);
      assert.match(body, /Vielen Dank/);
    } else {
      assert.equal(status, 500);
      assert.match(body, /kann im Moment keine Nachrichten annehmen/);
    }
    // Its library files, requested directly, are refused (its .htaccess) or print nothing (one of
    // them would fail to load alone and name its path).
    for (const file of ['PhpMailerTransport.php', 'FormHandler.php']) {
      const direct = await request(`${small.directOrigin}/mq/lib/${file}`);
      assert.ok(direct.status === 403 || (direct.status === 200 && direct.body === ''), `${file}: ${direct.status} ${direct.body}`);
    }
  }));
});
