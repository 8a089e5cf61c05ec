// SPDX-License-Identifier: GPL-3.0-or-later
// The receiver end to end, as a visitor meets it: pages exported by
// mailquill-cli from the every-kind fixture (both designs, UTF-8 and
// ISO-8859-1, the three mail formats), the receiver written beside them, all
// served by Apache with mod_php; Chromium fills in every field, solves the
// captcha (its code read from the receiver's database), uploads a file and
// sends; the SMTP sink's mails are then read in full.
//
// browser.test.mjs runs it with SQLite, postgres.test.mjs against a throwaway
// PostgreSQL 15 cluster.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { missingServerPrerequisite } from '../../servers/servers.mjs';
import { launchSiteBrowser, missingBrowserPrerequisite } from './browser.mjs';
import { missingE2ePrerequisite, startSite } from './site.mjs';
import { checkMails, fillAndSend, visitorEntries } from './visitor.mjs';

export function browserSuite(database) {
  const variants = [
    { form: 'standard_utf8', design: 0, encoding: 'utf-8', mailFormat: 'html' },
    { form: 'bootstrap_latin1', design: 1, encoding: 'iso-8859-1', mailFormat: 'plain' },
    { form: 'standard_latin1', design: 0, encoding: 'iso-8859-1', mailFormat: 'xml' },
    { form: 'bootstrap_utf8', design: 1, encoding: 'utf-8', mailFormat: 'html' },
    // A page for every visitor: the browser solves the form mailer's challenge instead of the picture.
    { form: 'standard_accessible', design: 0, encoding: 'utf-8', mailFormat: 'plain', accessible: true },
  ];
  // One run against PostgreSQL is enough to show the database is shared; it takes two of the forms.
  const chosen = database === 'postgres' ? variants.slice(0, 2) : variants;

  let site;
  let browser;
  const problem = missingServerPrerequisite({ postgres: database === 'postgres' })
    || missingBrowserPrerequisite() || missingE2ePrerequisite();

  describe(`a visitor sends every kind of field (${database})`, () => {
    before(async () => {
      if (problem) throw new Error(`the receiver's end-to-end tests cannot run: ${problem}`);
      const forms = Object.fromEntries(chosen.map((v) => [v.form, v]));
      site = await startSite({ name: `browser-${database}`, database, forms });
      browser = await launchSiteBrowser();
    });

    after(async () => {
      await browser?.close();
      await site?.close();
    });

    for (const variant of chosen) {
      test(`${variant.form}: ${variant.encoding} page, ${variant.mailFormat} mail`, () => site.explain(async () => {
        const before = site.mails().length;
        const entries = visitorEntries(variant.form.replace('_', '-'));
        const page = await fillAndSend(site, browser, variant.form, entries);
        await page.close();
        const mails = (await site.sink.waitForMessages(before + 2).catch((error) => {
          error.message += ` (the page posted mq_elapsed=${page.postedElapsed}, ${page.elapsedOnPage} ms after goto)`;
          throw error;
        })).slice(before);
        checkMails(site, mails, entries, {
          format: variant.mailFormat,
          recipients: ['info@example.com', 'sales@example.com', 'technik@example.com'],
          subject: 'Anfrage über die Website',
        });
        for (const m of mails) assert.equal(m.login, site.sink.user, 'the receiver logged in');
        assert.deepEqual(browser.cdn.refused, [], 'no request left the machine');
      }));
    }

    test('the captcha code is used up by the post', async () => {
      const rows = await site.query('SELECT code FROM captcha');
      assert.equal(rows.length, 0, `no captcha code outlives its post: ${JSON.stringify(rows)}`);
      // The page whose browser did the work fetched no picture, and its challenge went with its post.
      if (chosen.some((v) => v.accessible)) {
        const challenges = await site.query('SELECT challenge FROM captcha_work');
        assert.equal(challenges.length, 0, `no challenge outlives its post: ${JSON.stringify(challenges)}`);
      }
    });
  });
}
