// SPDX-License-Identifier: GPL-3.0-or-later
// Pages of the Standard design, exported by mailquill-cli from the fixture
// projects in tests/fixtures/browser, run in Chromium against a local form
// mailer: input checks, the values posted to the form mailer, cookies, the
// pop-up calendar, the character counter and the captcha.
//
// The fixtures name the form mailer "http://127.0.0.1:PORT/formmail.php"; the
// server puts its real port in place of "127.0.0.1:PORT" when it serves a page
// (see harness.mjs). Values that travel Base64-encoded therefore still carry
// the placeholder.
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';

import {
  exportFixture, languageTexts, launchBrowser, missingPrerequisite, openPage, startServer, unscramble,
  assertContactSettings, assertRobotFilters, assertRobotTrapHidden, defaultAlert as defaultAlertIn, formSubmitters, postedValue, postedValues,
} from './lib/harness.mjs';

let server;
let browser;
let texts;
let tab;
const url = {};
const exported = {};

const { submitRefused, submitAccepted } = formSubmitters(() => server, 'input[type=submit]');
const defaultAlert = (label) => defaultAlertIn(texts, label);

before(async () => {
  const problem = missingPrerequisite();
  if (problem) throw new Error(`the browser tests cannot run: ${problem}`);
  texts = languageTexts('Deutsch');
  server = await startServer();
  [exported.contact, exported.plain, exported.lists] = await Promise.all([
    exportFixture('standard_contact.qvf'), exportFixture('standard_plain.qvf'), exportFixture('standard_lists.qvf')]);
  url.contact = server.addPage('/standard_contact.html', exported.contact);
  url.plain = server.addPage('/standard_plain.html', exported.plain);
  url.lists = server.addPage('/standard_lists.html', exported.lists);
  browser = await launchBrowser();
  tab = await openPage(browser);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

beforeEach(async () => {
  server?.reset();
  await browser?.context.clearCookies();
});

// ---------------------------------------------------------------- helpers

// One tab serves every test; each test loads its page afresh (cookies are cleared before).
async function load(pageUrl) {
  tab.alerts.length = 0;
  await tab.goto(pageUrl);
  return tab;
}

// The entries of a form that passes every check, typed and clicked as a visitor would.
async function typeValidContact(page) {
  await page.fill('[name=name]', 'Jörg Müller; Jr.');
  await page.fill('[name=email]', 'joerg.mueller@example.com');
  await page.fill('[name=personen]', '2,5');
  await page.fill('[name=plz]', '10115');
  await page.selectOption('[name=anrede]', 'Frau');
  await page.check('input[name=rueckruf][value=Telefon]');
  await page.check('[name=thema_angebot]');
  await page.fill('[name=nachricht]', 'Hallo!');
  await page.check('[name=datenschutz]');
}

// The same entries set in one step, for the many cases that only vary one of them.
async function setValidContact(page) {
  await page.evaluate(() => {
    const form = document.forms.QVFORM;
    form.name.value = 'Jörg Müller; Jr.';
    form.email.value = 'joerg.mueller@example.com';
    form.personen.value = '2,5';
    form.plz.value = '10115';
    form.anrede.selectedIndex = 1;
    form.rueckruf[1].checked = true;
    form.thema_angebot.checked = true;
    form.nachricht.value = 'Hallo!';
    form.datenschutz.checked = true;
  });
}

async function hiddenInputs(page) {
  return page.$$eval('input[type=hidden]', (inputs) => inputs.map((input) => [input.name, input.value]));
}

// ---------------------------------------------------------------- the contact form

describe('contact form (styled, scrambled addresses, captcha, UTF-8)', () => {
  test('an empty required field is refused with its alert, focused, and nothing is sent or stored', async () => {
    const page = await load(url.contact);
    assert.equal(await submitRefused(page), defaultAlert('Ihr Name *'));
    assert.equal(await page.evaluate(() => document.activeElement.name), 'name');

    // The later fields are checked in their order once the earlier ones are filled.
    await page.fill('[name=name]', 'Anna');
    assert.equal(await submitRefused(page), 'Bitte geben Sie eine gültige E-Mail-Adresse ein.');
    assert.deepEqual(await browser.context.cookies(), [], 'a refused form stores no cookie');
  });

  const refusals = [
    { what: 'an e-mail address without a dot in the domain', field: 'email', value: 'anna@example',
      alert: () => 'Bitte geben Sie eine gültige E-Mail-Adresse ein.' },
    { what: 'an e-mail address with a blank', field: 'email', value: 'anna maier@example.com',
      alert: () => 'Bitte geben Sie eine gültige E-Mail-Adresse ein.' },
    { what: 'an e-mail address without a dot in the domain', field: 'email', value: 'a@b',
      alert: () => 'Bitte geben Sie eine gültige E-Mail-Adresse ein.' },
    { what: 'an e-mail address with two @', field: 'email', value: 'a@@b.c',
      alert: () => 'Bitte geben Sie eine gültige E-Mail-Adresse ein.' },
    { what: 'an e-mail address with a blank before the @', field: 'email', value: 'a b@c.de',
      alert: () => 'Bitte geben Sie eine gültige E-Mail-Adresse ein.' },
    { what: 'a number field holding a word', field: 'personen', value: 'zwei', alert: () => defaultAlert('Personen *') },
    { what: 'an empty number field', field: 'personen', value: '', alert: () => defaultAlert('Personen *') },
    { what: 'text shorter than the minimum length', field: 'plz', value: '1011', alert: () => defaultAlert('Postleitzahl *') },
    { what: 'the dropdown left at its prompt', select: 'anrede',
      alert: () => 'Bitte wählen Sie etwas im Feld Anrede * aus!' },
    { what: 'no radio button chosen', uncheck: 'input[name=rueckruf]',
      alert: () => `${texts.txtRadioButtons0} Antwort per * ` },
    { what: 'no box of the required checkbox list ticked', uncheck: '[name=thema_angebot]',
      alert: () => `${texts.txtCheckboxList0} "Themen *" ${texts.txtCheckboxList1}` },
    { what: 'an empty multi-line field', field: 'nachricht', value: '', alert: () => defaultAlert('Nachricht *') },
    { what: 'the required checkbox left empty', uncheck: '[name=datenschutz]',
      alert: () => `${texts.txtCheckbox1} Datenschutz * ${texts.txtCheckbox2}` },
  ];
  for (const c of refusals) {
    test(`refuses ${c.what}`, async () => {
      const page = await load(url.contact);
      await setValidContact(page);
      if (c.field) await page.$eval(`[name=${c.field}]`, (input, value) => { input.value = value; }, c.value);
      if (c.select) await page.$eval(`[name=${c.select}]`, (select) => { select.selectedIndex = 0; });
      if (c.uncheck) await page.$$eval(c.uncheck, (inputs) => inputs.forEach((input) => { input.checked = false; }));
      assert.equal(await submitRefused(page), c.alert());
      });
  }

  const acceptances = [
    { what: 'an e-mail address in capitals', field: 'email', value: 'ANNA.MAIER@EXAMPLE.DE' },
    { what: 'an e-mail address with a plus', field: 'email', value: 'alice+news@example.com' },
    { what: 'an e-mail address with an apostrophe', field: 'email', value: "o'brien@example.ie" },
    { what: 'an e-mail address with a long top-level domain', field: 'email', value: 'info@studio.photography' },
    { what: 'a whole number', field: 'personen', value: '3' },
    { what: 'a number with a decimal point', field: 'personen', value: '1.5' },
    { what: 'text exactly as long as the minimum', field: 'plz', value: '12345' },
  ];
  for (const c of acceptances) {
    test(`accepts ${c.what}`, async () => {
      const page = await load(url.contact);
      await setValidContact(page);
      await page.$eval(`[name=${c.field}]`, (input, value) => { input.value = value; }, c.value);
      const post = await submitAccepted(page);
      assert.equal(postedValue(post, c.field), c.value);
      });
  }

  test('the robot trap is out of sight, out of the tab order and hidden from screen readers', async () => {
    await assertRobotTrapHidden(await load(url.contact));
  });

  test('a filled form posts every hidden input and every field to the form mailer', async () => {
    const page = await load(url.contact);
    await typeValidContact(page);
    await page.fill('[name=captcha_code]', 'AB12');
    await page.setInputFiles('[name=anhang]',
      { name: 'notiz.txt', mimeType: 'text/plain', buffer: Buffer.from('Hallo Datei') });
    const hidden = await hiddenInputs(page);
    const post = await submitAccepted(page);

    // Every hidden input of the page arrives unchanged, but for the time the page was open.
    for (const [name, value] of hidden) if (name !== 'mq_elapsed') assert.equal(postedValue(post, name), value, name);
    const names = hidden.map(([name]) => name).sort();
    assert.deepEqual(names, ['ReturnToSender', 'admin', 'admin1', 'admin2', 'formid', 'mq_elapsed', 'settings',
      'settings_copyfields', 'settings_crypt', 'settings_encoding', 'settings_error_fileerror',
      'settings_form', 'settings_hideemptyfields', 'settings_ipinfo', 'settings_mailformat', 'settings_mailtext',
      'settings_redirect', 'settings_subject'].sort());
    assertRobotFilters(post);

    // ... and carries the document's settings.
    assertContactSettings(post, server.origin);
    assert.equal(Buffer.from(postedValue(post, 'settings_error_fileerror'), 'base64').toString(),
      'http://127.0.0.1:PORT/fehler-datei.html');

    // The visitor's entries.
    const entries = {
      name: 'Jörg Müller; Jr.', email: 'joerg.mueller@example.com', personen: '2,5', plz: '10115', anrede: 'Frau',
      rueckruf: 'Telefon', termin: '', thema_angebot: 'ja', nachricht: 'Hallo!', datenschutz: 'akzeptiert',
      captcha_code: 'AB12',
    };
    for (const [name, value] of Object.entries(entries)) assert.equal(postedValue(post, name), value, name);
    assert.deepEqual(postedValues(post, 'thema_support'), [], 'an unticked box is not posted');
    const file = post.parts.find((part) => part.name === 'anhang');
    assert.equal(file.filename, 'notiz.txt');
    assert.equal(file.data.toString(), 'Hallo Datei');
    assert.match(post.contentType, /^multipart\/form-data; boundary=/);
  });

  test('fields with cookies are refilled after a reload, and the cookies last', async () => {
    const page = await load(url.contact);
    // Nothing stored yet: the restoring code leaves every field as the page has it.
    assert.equal(await page.inputValue('[name=name]'), '');
    assert.equal(await page.$eval('[name=anrede]', (select) => select.selectedIndex), 0);
    assert.equal(await page.$$eval('[name=rueckruf]:checked', (radios) => radios.length), 0);
    await setValidContact(page);
    await submitAccepted(page);

    await page.goto(url.contact);
    assert.equal(await page.inputValue('[name=name]'), 'Jörg Müller; Jr.');
    assert.equal(await page.inputValue('[name=email]'), 'joerg.mueller@example.com');
    assert.equal(await page.$eval('[name=anrede]', (select) => select.selectedIndex), 1);
    assert.equal(await page.isChecked('[name=thema_angebot]'), true);
    assert.deepEqual(await page.$$eval('[name=rueckruf]', (radios) => radios.map((radio) => radio.checked)),
      [false, true, false]);
    // Fields without cookies start empty again.
    assert.equal(await page.inputValue('[name=plz]'), '');
    assert.equal(await page.isChecked('[name=datenschutz]'), false);

    const cookies = await browser.context.cookies(server.origin);
    const nameCookie = cookies.find((cookie) => cookie.name === 'name');
    assert.ok(nameCookie, 'the name is stored');
    assert.ok(nameCookie.expires > Date.now() / 1000 + 300 * 86400, 'the cookie outlives the browser session');
  });

  test('the calendar pops up beside the date field and writes the chosen date in the document format', async () => {
    const page = await load(url.contact);
    const button = page.locator('.mqcal-wrap > input[name=termin] + button.mqcal-button');
    assert.equal(await button.count(), 1, 'one calendar button right after the date field');
    assert.equal(await page.locator('.mqcal-popup:visible').count(), 0);

    await button.click();
    const popup = page.locator('.mqcal-popup');
    assert.equal(await popup.isVisible(), true);
    const months = ['calJan', 'calFeb', 'calMar', 'calApr', 'calMay', 'calJun', 'calJul', 'calAug', 'calSep',
      'calOkt', 'calNov', 'calDez'].map((key) => texts[key]);
    const today = new Date();
    assert.equal(await popup.locator('.mqcal-title').textContent(), `${months[today.getMonth()]} ${today.getFullYear()}`);
    assert.deepEqual(await popup.locator('th').allTextContents(),
      ['calMo', 'calTu', 'calWe', 'calTh', 'calFr', 'calSa', 'calSu'].map((key) => texts[key]));
    assert.deepEqual(await popup.locator('.mqcal-today').allTextContents(), [String(today.getDate())]);
    // Monday first: the first day of the month stands in the column of its weekday.
    const firstColumn = await popup.locator('tbody tr').first().locator('td').evaluateAll(
      (cells) => cells.findIndex((cell) => cell.textContent === '1'));
    assert.equal(firstColumn, (new Date(today.getFullYear(), today.getMonth(), 1).getDay() + 6) % 7);

    await popup.locator('.mqcal-next-month').click();
    const next = new Date(today.getFullYear(), today.getMonth() + 1, 1);
    assert.equal(await popup.locator('.mqcal-title').textContent(), `${months[next.getMonth()]} ${next.getFullYear()}`);
    await popup.locator('.mqcal-day[data-day="15"]').click();
    const month = String(next.getMonth() + 1).padStart(2, '0');
    assert.equal(await page.inputValue('[name=termin]'), `${next.getFullYear()}-${month}-15`);
    assert.equal(await popup.isVisible(), false, 'choosing a day closes the calendar');

    // Opened again, it marks the chosen day; the button closes it again.
    await button.click();
    assert.deepEqual(await popup.locator('.mqcal-selected').allTextContents(), ['15']);
    await button.click();
    assert.equal(await popup.isVisible(), false);
  });

  test('the character counter counts down and the text stops at the limit', async () => {
    const page = await load(url.contact);
    const counter = '[name=anzeige_nachricht]';
    assert.equal(await page.inputValue(counter), '20');
    await page.click('[name=nachricht]');
    await page.keyboard.type('abcdefghij');
    assert.equal(await page.inputValue(counter), '10');
    await page.keyboard.type('klmnopqrstuvwxyz');
    assert.equal(await page.inputValue('[name=nachricht]'), 'abcdefghijklmnopqrst');
    assert.equal(await page.inputValue(counter), '0');
    await page.keyboard.press('Backspace');
    assert.equal(await page.inputValue(counter), '1');
  });

  test('the captcha picture comes from the form mailer and the refresh link loads a new one', async () => {
    const page = await load(url.contact);
    await page.waitForFunction(() => document.getElementById('mq_captcha_img').complete);
    const captchaRequests = () => server.requests.filter((r) => r.path === '/formmail.php' && r.query.get('action') === 'captcha');
    assert.equal(captchaRequests().length, 1);
    assert.equal(captchaRequests()[0].query.get('id'), '1234567');
    assert.equal(await page.$eval('#mq_captcha_img', (img) => img.naturalWidth), 120);
    // No reload picture on this server: the link shows its text symbol instead.
    assert.equal((await page.textContent('#mq_captcha_reload')).trim(), '\u21bb');

    await page.fill('[name=captcha_code]', 'XYZ');
    const firstSrc = await page.getAttribute('#mq_captcha_img', 'src');
    await page.click('#mq_captcha_reload');
    await page.waitForFunction((src) => {
      const img = document.getElementById('mq_captcha_img');
      return img.src !== src && img.complete && img.naturalWidth > 0;
    }, firstSrc);
    assert.equal(captchaRequests().length, 2);
    assert.equal(captchaRequests()[1].query.get('id'), '1234567');
    // Every refresh asks the form mailer again, never the browser's cache.
    const secondSrc = await page.getAttribute('#mq_captcha_img', 'src');
    await page.click('#mq_captcha_reload');
    await page.waitForFunction((src) => document.getElementById('mq_captcha_img').src !== src, secondSrc);
    await page.waitForFunction(() => document.getElementById('mq_captcha_img').complete);
    assert.equal(captchaRequests().length, 3);
    assert.equal(await page.inputValue('[name=captcha_code]'), '', 'a new picture needs a new code');
    assert.equal(await page.evaluate(() => document.activeElement.name), 'captcha_code');
    assert.equal(page.url(), url.contact, 'the link does not leave the page');
  });

  test('the page takes its title, heading, width and alignment from the document', async () => {
    const page = await load(url.contact);
    assert.equal(await page.title(), 'Kontakt');
    assert.equal(await page.evaluate(() => document.characterSet), 'UTF-8');
    assert.equal(await page.textContent('h1'), 'Schreiben Sie uns');
    const box = await page.$eval('#mq_form_table', (table) => {
      const rect = table.getBoundingClientRect();
      return { width: rect.width, left: rect.left, right: document.documentElement.clientWidth - rect.right };
    });
    assert.equal(box.width, 640);
    assert.ok(Math.abs(box.left - box.right) <= 1, `centred: ${JSON.stringify(box)}`);
  });
});

// ---------------------------------------------------------------- the plain form

describe('plain form (browser look, plain addresses, no captcha, iso-8859-1)', () => {
  test('posts plain addresses, the scrambled settings word and mail text, in the page encoding', async () => {
    const page = await load(url.plain);
    assert.equal(await page.evaluate(() => document.characterSet), 'windows-1252');
    await page.fill('[name=name]', 'Zoë');
    await page.fill('[name=datum]', '01.02.2011');
    await page.fill('[name=kennwort]', 'geheim');
    const post = await submitAccepted(page);

    assert.equal(postedValue(post, 'admin'), 'info@example.com');
    assert.equal(postedValue(post, 'admin1'), '');
    assert.equal(postedValue(post, 'admin2'), '');
    assert.equal(postedValue(post, 'settings_crypt'), '0');
    assert.equal(unscramble(postedValue(post, 'settings')), 'false');
    assert.equal(unscramble(postedValue(post, 'settings_mailtext')), 'Zeile 1#br#Zeile 2');
    assert.equal(postedValue(post, 'settings_subject', 'latin1'), 'Anfrage über Website');
    assert.equal(postedValue(post, 'name', 'latin1'), 'Zoë');
    assert.equal(postedValue(post, 'settings_encoding'), 'iso-8859-1');
    assert.equal(postedValue(post, 'settings_mailformat'), 'plain');
    assert.equal(postedValue(post, 'settings_ipinfo'), '-1');
    assert.equal(postedValue(post, 'ReturnToSender'), '0');
    assert.equal(postedValue(post, 'kennwort'), 'geheim');
    assert.equal(postedValue(post, 'datum'), '01.02.2011');
    for (const absent of ['captcha_code', 'settings_error_iplock', 'settings_error_fileerror', 'settings_error_captcha']) {
      assert.deepEqual(postedValues(post, absent), [], absent);
    }
  });

  test('a required date field is refused with its own message', async () => {
    const page = await load(url.plain);
    await page.fill('[name=name]', 'Zoë');
    assert.equal(await submitRefused(page), 'Bitte ein Datum waehlen.');
  });

  test('the calendar keeps to its years and shows its month names on a single-byte page', async () => {
    // Scripts keep their characters on a single-byte page; only page text gets entities.
    assert.ok(exported.plain.toString('latin1').includes(`"März"`), 'the month name arrives as a character');
    const page = await load(url.plain);
    await page.click('button.mqcal-button');
    const popup = page.locator('.mqcal-popup');
    const title = popup.locator('.mqcal-title');
    const disabled = async () => popup.locator('.mqcal-nav').evaluateAll(
      (buttons) => buttons.filter((b) => b.disabled).map((b) => b.className.replace('mqcal-nav ', '')).sort());

    // Today lies after the last allowed year: the calendar opens at its last month.
    assert.equal(await title.textContent(), `${texts.calDez} 2011`);
    assert.deepEqual(await disabled(), ['mqcal-next-month', 'mqcal-next-year']);
    assert.equal(await popup.locator('.mqcal-today').count(), 0);

    await popup.locator('.mqcal-prev-year').click();
    assert.equal(await title.textContent(), `${texts.calDez} 2010`);
    assert.deepEqual(await disabled(), ['mqcal-prev-year']);
    for (let i = 0; i < 9; i++) await popup.locator('.mqcal-prev-month').click();
    assert.equal(await title.textContent(), 'März 2010');
    await popup.locator('.mqcal-day[data-day="7"]').click();
    assert.equal(await page.inputValue('[name=datum]'), '07.03.2010');

    await page.click('button.mqcal-button');
    for (let i = 0; i < 2; i++) await popup.locator('.mqcal-prev-month').click();
    assert.equal(await title.textContent(), `${texts.calJan} 2010`);
    assert.deepEqual(await disabled(), ['mqcal-prev-month', 'mqcal-prev-year']);
    // Escape closes the pop-up without choosing.
    await page.keyboard.press('Escape');
    assert.equal(await popup.isVisible(), false);
    assert.equal(await page.inputValue('[name=datum]'), '07.03.2010');
  });

  test('an empty page title leaves out the heading and an empty introduction its row', async () => {
    const page = await load(url.plain);
    assert.equal(await page.locator('h1').count(), 0);
    assert.equal(await page.locator('.mq-intro').count(), 0);
    // "75 %" is not valid CSS; the page writes it without the blank. Alignment left.
    const box = await page.$eval('#mq_form_table', (table) => ({
      style: table.style.width,
      width: table.getBoundingClientRect().width,
      left: table.getBoundingClientRect().left,
      body: document.body.getBoundingClientRect(),
      padding: parseFloat(getComputedStyle(document.body).paddingLeft),
    }));
    assert.equal(box.style, '75%');
    assert.ok(Math.abs(box.width - 0.75 * (box.body.width - 2 * box.padding)) <= 1, JSON.stringify(box));
    assert.equal(box.left, box.body.left + box.padding);
  });
});

// ---------------------------------------------------------------- lists and limited texts

describe('lists and limited texts (iso-8859-1)', () => {
  test('alerts show their special characters, not entities, on a single-byte page', async () => {
    const page = await load(url.lists);
    await page.evaluate(() => { document.forms.QVFORM.abteilung.selectedIndex = -1; });
    assert.equal(await submitRefused(page), 'Bitte wählen Sie etwas im Feld Abteilung aus!');
  });

  test('a list box with cookies but nothing stored starts without a choice and is refused', async () => {
    const page = await load(url.lists);
    assert.equal(await page.$eval('[name=abteilung]', (list) => list.selectedIndex), -1);
    await submitRefused(page);
    page.alerts.length = 0;
    // A stored choice is still restored.
    await page.selectOption('[name=abteilung]', 'Technik');
    await submitAccepted(page);
    await load(url.lists);
    assert.equal(await page.$eval('[name=abteilung]', (list) => list.value), 'Technik');
  });

  test('a text made too long gets its own last text back, never another field\'s', async () => {
    const page = await load(url.lists);
    await page.click('[name=kurz]');
    await page.keyboard.type('abc');
    await page.click('[name=lang]');
    await page.keyboard.type('hallo');
    // A paste that overshoots the limit: the field's own text comes back.
    await page.$eval('[name=lang]', (area) => { area.value = 'x'.repeat(25); });
    await page.keyboard.press('End');
    assert.equal(await page.inputValue('[name=lang]'), 'hallo');
    // Also when the very first key in a field already overshoots.
    await page.click('[name=kurz]');
    await page.$eval('[name=kurz]', (area) => { area.value = 'y'.repeat(12); });
    await page.keyboard.press('End');
    assert.equal(await page.inputValue('[name=kurz]'), 'abc');
  });
});
