// SPDX-License-Identifier: GPL-3.0-or-later
// Posts to the receiver made by hand, as a script forging the page's hidden
// inputs would, with a real captcha solved for each: the base post is the
// exported page's own hidden inputs plus valid entries, and each case changes
// what it forges.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { cookieHeader, postForm, request } from './http.mjs';
import { FORM_ID, KEY } from './site.mjs';
import { waitUntilSettled } from './store.mjs';

export function scramble(text, key = KEY) {
  const bytes = Buffer.from(text, 'utf8');
  for (let i = 0; i < bytes.length; i++) bytes[i] ^= key;
  return bytes.toString('base64');
}

export function base64(text) {
  return Buffer.from(text, 'utf8').toString('base64');
}

function decodeEntities(text) {
  return text.replace(/&quot;/g, '"').replace(/&#0?39;/g, "'").replace(/&lt;/g, '<').replace(/&gt;/g, '>')
    .replace(/&amp;/g, '&');
}

// The hidden inputs and the admin2 options of the exported page FILE.
export function pageInputs(file) {
  const bytes = fs.readFileSync(file);
  const charset = /<meta charset="([^"]+)"/i.exec(bytes.toString('latin1'))?.[1] || 'utf-8';
  const html = bytes.toString(/utf-?8/i.test(charset) ? 'utf8' : 'latin1');
  const hidden = [];
  for (const match of html.matchAll(/<input\b[^>]*>/gi)) {
    const tag = match[0];
    const name = /\bname=["']([^"']*)["']/i.exec(tag)?.[1];
    // The honeypot is a text input hidden from people; a browser posts it (empty) all the same.
    if (!/type=["']?hidden/i.test(tag) && name !== 'mq_hp') continue;
    const value = /\bvalue=["']([^"']*)["']/i.exec(tag)?.[1] ?? '';
    if (name) hidden.push([name, decodeEntities(value)]);
  }
  const select = /<select name="admin2"[\s\S]*?<\/select>/i.exec(html)?.[0] || '';
  const admin2 = Object.fromEntries([...select.matchAll(/<option value="([^"]+)">([^<]+)<\/option>/g)]
    .map((m) => [m[2], decodeEntities(m[1])]));
  return { hidden, admin2 };
}

// Classifies an answer: { redirect: URL } for a redirect (Location or a meta
// refresh), else { page: body, status }.
export function landing(response, base) {
  if (response.status >= 300 && response.status < 400 && response.location) {
    return { redirect: new URL(response.location, base).href, status: response.status };
  }
  const meta = /<meta[^>]+http-equiv=["']?refresh["']?[^>]*content=["']?\s*\d+\s*;\s*url=([^"'>]+)/i.exec(response.body);
  if (meta) return { redirect: new URL(decodeEntities(meta[1].trim()), base).href, status: response.status, meta: true };
  return { page: response.body, status: response.status };
}

// What a visitor must never see: PHP's messages, paths, SQL, secrets.
export const INTERNALS = /Fatal error|Warning:|Notice:|Deprecated:|Stack trace|Uncaught|Exception|TypeError|SQLSTATE|\.php on line|\/tmp\/mq-|\/usr\/share\/|PDO|sink-secret|PHPMailer\\|SMTP Error/i;

export function makePoster(site, formName = 'contact') {
  const pageFile = path.join(site.docRoot, `${formName}.html`);
  const { hidden, admin2 } = pageInputs(pageFile);
  const host = `${site.host}:${site.apache.port}`;
  const url = `${site.directOrigin}${site.receiverPath}`;

  const poster = {
    hidden,
    admin2,
    host,
    url,
    // A fresh visitor: fetches the captcha picture and reads its code from the database.
    async visitor({ formId = FORM_ID } = {}) {
      const picture = await request(`${url}?action=captcha&id=${formId}`, { host });
      assert.equal(picture.status, 200, `captcha picture: ${picture.body.slice(0, 300)}`);
      assert.match(picture.headers['content-type'] || '', /^image\/png/);
      const cookie = cookieHeader(picture.cookies);
      const values = new Set(picture.cookies.map((c) => c.split(';')[0].split('=').slice(1).join('=')));
      for (const v of [...values]) { try { values.add(decodeURIComponent(v)); } catch { /* kept as is */ } }
      const rows = await site.query('SELECT visitor, form_id, code FROM captcha');
      const mine = rows.filter((r) => String(r.form_id) === String(formId) && values.has(String(r.visitor)));
      assert.equal(mine.length, 1, `the captcha row of this visitor: ${JSON.stringify(rows)} / ${cookie}`);
      return { cookie, code: String(mine[0].code), picture };
    },
    // The fields of a valid post, as [name, value] pairs; CHANGES replaces
    // fields by name (undefined drops one), ADD appends more pairs.
    fields({ changes = {}, add = [], email = 'anna.kunde@example.net', captcha = '' } = {}) {
      const pairs = [
        ...hidden,
        ['email', email],
        ['text0', 'Anna Kunde'],
        ['date1', '24.12.2027'],
        ['message2', 'Eine Nachricht'],
        ['password3', ''],
        ['choice4', 'support@example.com'],
        ['radio5', 'Frau'],
        ['check6', 'ja'],
        ['box70', 'ja'],
        ['text10', '7'],
        ['admin2', admin2.Technik],
        ['upload8', { filename: 'notiz.txt', type: 'text/plain', data: Buffer.from('Hallo Welt\n') }],
        ['captcha_code', captcha],
      ];
      if (hidden.some(([n]) => n === 'mq_elapsed')) {
        const at = pairs.findIndex(([n]) => n === 'mq_elapsed');
        pairs[at] = ['mq_elapsed', '8000'];
      }
      const out = [];
      for (const [name, value] of pairs) {
        if (!(name in changes)) out.push([name, value]);
        else if (changes[name] !== undefined) out.push([name, changes[name]]);
      }
      for (const [name, value] of Object.entries(changes)) {
        if (!pairs.some(([n]) => n === name) && value !== undefined) out.push([name, value]);
      }
      return [...out, ...add];
    },
    // Posts FIELDS (built with a fresh captcha unless CAPTCHA is false) and
    // returns { response, landing, mails (the new ones), visitor }.
    async send(options = {}) {
      const { captcha = true, cookie, headers = {}, encoding = 'utf8', urlEncoded = false, raw } = options;
      const visitor = captcha ? await poster.visitor() : null;
      const fields = raw || poster.fields({ ...options, captcha: visitor ? visitor.code : (options.code || '') });
      const before = site.mails().length;
      const response = await postForm(url, fields, {
        host, encoding, urlEncoded,
        headers: { ...(cookie || visitor ? { Cookie: cookie || visitor.cookie } : {}), ...headers },
      });
      // The receiver answers once the mail is out, but what it stored is read back
      // only when no post is still being sent.
      await waitUntilSettled(site);
      return { response, landing: landing(response, site.origin), mails: site.mails().slice(before), visitor, fields };
    },
  };
  return poster;
}
