// SPDX-License-Identifier: GPL-3.0-or-later
// A visitor filling in the every-kind form in Chromium, and the checks of the
// mails that post produces. Shared by the SQLite and the PostgreSQL runs.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';

import { addressesIn, htmlText, parseMail } from './mail.mjs';
import { FORM_ID } from './site.mjs';

// The robot filter refuses posts sent sooner than this after the page loaded.
export const MIN_FILL_MS = 3000;

// The entries of one visitor. Characters outside windows-1252 (Ω, the emoji)
// reach the receiver of a single-byte page as numeric character references.
export function visitorEntries(tag) {
  return {
    email: `anna.${tag}@example.net`,
    text0: `Grüße – „Zitat“ € Ω ${tag}`,
    date1: '24.12.2027',
    message2: `Zeile eins mit <b>Tags</b> & Co.\nZeile zwei: {#text0#} 😀 ${tag}`,
    password3: 'geheim&123',
    choice4: 'support@example.com',
    radio5: 'Divers',
    check6: 'ja',
    box70: 'ja',
    box72: 'ja',
    text10: '42,5',
    admin2: 'technik@example.com',
    upload: { name: `Angebot Größe ${tag}.pdf`, mimeType: 'application/pdf',
      buffer: Buffer.concat([Buffer.from('%PDF-1.4\n'), crypto.randomBytes(3000), Buffer.from('\n%%EOF\n')]) },
  };
}

// Reads the captcha code of the visitor of CONTEXT for the form from the
// receiver's table "captcha" (visitor, form_id, code).
export async function captchaCode(site, context) {
  const cookieValues = new Set();
  for (const cookie of (await context.cookies()).filter((c) => c.domain.replace(/^\./, "") === site.host)) {
    cookieValues.add(cookie.value);
    try { cookieValues.add(decodeURIComponent(cookie.value)); } catch { /* the page's own cookies, escaped */ }
  }
  const rows = await site.query('SELECT visitor, form_id, code FROM captcha');
  const mine = rows.filter((row) => String(row.form_id) === FORM_ID && cookieValues.has(String(row.visitor)));
  assert.equal(mine.length, 1, `one captcha row for this visitor and form, found ${JSON.stringify(rows)} `
    + `for cookies ${JSON.stringify([...cookieValues])}`);
  return String(mine[0].code);
}

// Opens the form FORM_NAME of SITE in a new tab of BROWSER, fills in ENTRIES,
// solves the captcha, waits for the robot filter's minimum and sends. Resolves
// the tab once the thank-you page has loaded.
export async function fillAndSend(site, browser, formName, entries) {
  const page = await browser.context.newPage();
  page.alerts = [];
  page.on('dialog', async (dialog) => { page.alerts.push(dialog.message()); await dialog.accept(); });
  const loaded = Date.now();
  await page.goto(site.pages[formName]);
  // A page for every visitor lets the browser solve the captcha; any other shows its picture.
  const byWork = await page.evaluate(() => !!document.getElementById('mq_work'));
  if (byWork) {
    await page.waitForFunction(() => window.mqWork.state !== 'working', null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => window.mqWork.state), 'done', 'the browser solved the challenge');
  } else {
    await page.waitForFunction(() => {
      const img = document.querySelector('img[src*="action=captcha"]');
      return img && img.complete && img.naturalWidth > 0;
    });
  }

  for (const name of ['email', 'text0', 'date1', 'message2', 'password3', 'text10']) {
    await page.fill(`[name=${name}]`, entries[name]);
  }
  await page.selectOption('[name=choice4]', entries.choice4);
  await page.check(`input[name=radio5][value=${entries.radio5}]`);
  for (const box of ['check6', 'box70', 'box72']) await page.check(`[name=${box}]`);
  await page.uncheck('[name=box71]');
  // The admin2 options carry scrambled addresses; the visitor picks by label.
  await page.selectOption('[name=admin2]', { label: 'Technik' });
  await page.setInputFiles('[name=upload8]', entries.upload);
  if (!byWork) await page.fill('[name=captcha_code]', await captchaCode(site, browser.context));

  // The load time the page's script posts, for a failure's message.
  page.on('request', (request) => {
    if (request.method() !== 'POST') return;
    const body = request.postDataBuffer()?.toString('latin1') || '';
    page.postedElapsed = /name="mq_elapsed"\r\n\r\n([^\r]*)/.exec(body)?.[1];
  });
  // The page counts from its own script's start, which comes later than goto() began.
  await page.waitForFunction((min) => typeof mqLoadedAt === 'undefined' || Date.now() - mqLoadedAt > min,
    MIN_FILL_MS + 300, { polling: 100, timeout: MIN_FILL_MS + 10000 });
  await Promise.all([
    page.waitForURL((url) => !url.pathname.endsWith(`/${formName}.html`), { timeout: 20000, waitUntil: 'load' }),
    page.click('[type=submit]'),
  ]);
  assert.deepEqual(page.alerts, [], 'the form is accepted by its own checks');
  if (page.url() !== `${site.origin}/danke.html`) {
    const text = (await page.textContent('body').catch(() => '')).trim().replace(/\s+/g, ' ');
    assert.fail(`the visitor lands on ${page.url()} instead of the thank-you page: ${text.slice(0, 500)}`);
  }
  assert.equal(await page.textContent('#landing'), 'Vielen Dank');
  page.elapsedOnPage = Date.now() - loaded;
  return page;
}

// The text of the mail's body in whichever format it came.
export function bodyText(mail, format) {
  if (format === 'html') {
    assert.ok(mail.html.length >= 1, 'an HTML body');
    return htmlText(mail.html.join('\n'));
  }
  if (format === 'xml') {
    const xml = mail.xml.length ? mail.xml.join('\n') : mail.text.join('\n');
    assert.match(xml, /^\s*<\?xml/, 'an XML body');
    return htmlText(xml);
  }
  assert.ok(mail.text.length >= 1, 'a plain text body');
  return mail.text.join('\n');
}

function normalise(text) {
  return text.replace(/\r\n/g, '\n').replace(/[ \t]+/g, ' ');
}

// Checks the two mails of one post: the one to the recipients and the
// visitor's copy. MAILS are the sink's messages of this post.
export function checkMails(site, mails, entries, { format, recipients, subject, copy = true }) {
  const parsed = mails.map((m) => ({ ...m, mail: parseMail(m.raw) }));
  const envelopeOf = (m) => (m.rcpt_tos || addressesIn([m.mail.header('to'), m.mail.header('cc'),
    m.mail.header('bcc')].filter(Boolean).join(', '))).map((a) => a.toLowerCase()).sort();
  const main = parsed.filter((m) => envelopeOf(m).includes(recipients[0]));
  const copies = parsed.filter((m) => envelopeOf(m).includes(entries.email));
  assert.equal(main.length, 1, `one mail to the recipients, got ${parsed.map(envelopeOf).join(' | ')}`);
  assert.equal(copies.length, copy ? 1 : 0, 'the sender copy');
  assert.equal(parsed.length, copy ? 2 : 1, 'no other mail');

  const { mail } = main[0];
  assert.deepEqual(envelopeOf(main[0]), [...recipients].sort(), 'exactly the allowed recipients');
  assert.deepEqual(addressesIn(mail.header('from')), [`noreply@${site.host}`]);
  assert.deepEqual(addressesIn(mail.header('reply-to')), [entries.email]);
  assert.equal(mail.header('subject'), subject);
  assert.match(mail.rawHead, /^MIME-Version: 1\.0/mi);
  for (const line of mail.rawHead.split(/\r?\n/)) {
    assert.ok(/^[\x20-\x7e\t]*$/.test(line), `header lines are 7-bit (encoded words): ${line}`);
  }

  const text = normalise(bodyText(mail, format));
  for (const [name, value] of Object.entries(entries)) {
    if (name === 'upload' || name === 'admin2') continue;
    for (const line of normalise(value).split('\n')) {
      assert.ok(text.includes(line), `the mail holds ${name} "${line}":\n${text}`);
    }
  }
  assert.ok(text.includes('Neue Anfrage'), 'the extra mail text');
  assert.ok(text.includes(`Absender: ${entries.email}`), 'its placeholder filled in');
  assert.ok(!text.includes('{#email#}'), 'no placeholder left');
  assert.ok(text.includes('{#text0#}'), 'a placeholder typed by the visitor is left as typed');

  assert.equal(mail.attachments.length, 1, 'the upload');
  const [attachment] = mail.attachments;
  assert.ok(attachment.data.equals(entries.upload.buffer), 'the attachment arrives byte for byte');
  assert.match(attachment.filename, /Angebot/);
  assert.doesNotMatch(attachment.filename, /[\\/]/);

  if (copy) {
    const sent = copies[0].mail;
    assert.deepEqual(envelopeOf(copies[0]), [entries.email], 'the copy goes to the visitor only');
    assert.deepEqual(addressesIn(sent.header('from')), [`noreply@${site.host}`]);
    assert.equal(sent.attachments.length, 0, 'no attachment in the copy');
    const copyText = normalise([...sent.text, ...sent.html.map(htmlText)].join('\n'));
    assert.ok(copyText.includes(entries.text0), 'the copy lists the fields');
    assert.ok(!copyText.includes('Neue Anfrage'), 'the copy never carries the extra mail text');
  }
  return { main: mail, copy: copies[0]?.mail };
}
