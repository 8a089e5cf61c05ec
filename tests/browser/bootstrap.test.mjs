// SPDX-License-Identifier: GPL-3.0-or-later
// Pages of the Bootstrap design, exported by mailquill-cli from the fixture
// projects in tests/fixtures/browser, run in Chromium against a local form
// mailer: the grid widths, the input checks, the date pickers, the values
// posted to the form mailer and the captcha.
//
// The page loads Bootstrap, jQuery and jQuery UI from the CDN; the tests answer
// those addresses from the npm packages installed beside them (lib/cdn.mjs), so
// nothing leaves the machine. As on the Standard page, the fixtures name the
// form mailer "http://127.0.0.1:PORT/formmail.php" and the server puts its real
// port in place of "127.0.0.1:PORT" (see harness.mjs).
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, beforeEach, describe, test } from 'node:test';

import { missingCdnPackages, routeCdn } from './lib/cdn.mjs';
import {
  exportFixture, languageTexts, launchBrowser, missingPrerequisite, openPage, paths, startServer, unscramble,
  assertContactSettings, assertRobotFilters, assertRobotTrapHidden, defaultAlert as defaultAlertIn, formSubmitters, postedValue, postedValues,
} from './lib/harness.mjs';

let server;
let browser;
let cdn;
let texts;
let tab;
const url = {};
const exported = {};

const DESKTOP = { width: 1200, height: 900 };
const PHONE = { width: 390, height: 844 };

const { submitRefused, submitAccepted } = formSubmitters(() => server, 'button[type=submit]');
const defaultAlert = (label) => defaultAlertIn(texts, label);

before(async () => {
  const problem = missingPrerequisite() || missingCdnPackages();
  if (problem) throw new Error(`the browser tests cannot run: ${problem}`);
  texts = languageTexts('Deutsch');
  server = await startServer();
  [exported.contact, exported.latin1] = await Promise.all([
    exportFixture('bootstrap_contact.qvf', { extraArgs: ['--form-type', '1'] }),
    exportFixture('bootstrap_latin1.qvf', { extraArgs: ['--form-type', '1'] })]);
  url.contact = server.addPage('/bootstrap_contact.html', exported.contact);
  url.latin1 = server.addPage('/bootstrap_latin1.html', exported.latin1);
  browser = await launchBrowser();
  cdn = await routeCdn(browser.context);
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

// One tab serves every test; each test loads its page afresh at desktop width.
async function load(pageUrl, viewport = DESKTOP) {
  tab.alerts.length = 0;
  await tab.setViewportSize(viewport);
  await tab.goto(pageUrl);
  return tab;
}

// The entries of a form that passes every check, set in one step.
async function setValidContact(page) {
  await page.evaluate(() => {
    const form = document.forms.QVFORM;
    form.name.value = 'Jörg Müller';
    form.email.value = 'joerg.mueller@example.com';
    form.anrede.selectedIndex = 2;
    form.rueckruf[0].checked = true;
    form.thema_support.checked = true;
    form.nachricht.value = 'Guten Tag!';
    form.datenschutz.checked = true;
  });
}

// The page box of every element matching SELECTOR.
async function boxes(page, selector) {
  return page.$$eval(selector, (elements) => elements.map((element) => {
    const rect = element.getBoundingClientRect();
    return { left: rect.left, right: rect.right, top: rect.top, bottom: rect.bottom, width: rect.width };
  }));
}

// The label column and the field column of the row that holds the input NAME.
async function rowColumns(page, name) {
  const row = page.locator('.mq-fields > .row', { has: page.locator(`[name="${name}"]`) });
  const [label, field] = await Promise.all([row.locator('> div').nth(0).boundingBox(),
    row.locator('> div').nth(1).boundingBox()]);
  return { label, field };
}

const visiblePicker = (page) => page.locator('#ui-datepicker-div:visible');

// Opens the date picker of the field NAME with its calendar button.
async function openPicker(page, name) {
  // Focus opens the picker too (a refused form focuses its first wrong field); the
  // button would then close it again.
  const showing = await page.evaluate((n) => !!window.jQuery && jQuery.datepicker._datepickerShowing &&
    jQuery.datepicker._lastInput === document.querySelector(`[name="${n}"]`), name);
  if (!showing) await page.click(`.mq-date:has([name="${name}"]) .ui-datepicker-trigger`);
  const picker = visiblePicker(page);
  await picker.waitFor();
  return picker;
}

// Waits until the picker has faded out.
async function pickerClosed(page) {
  await page.locator('#ui-datepicker-div').waitFor({ state: 'hidden', timeout: 2000 });
}

async function optionTexts(locator) {
  return locator.locator('option').allTextContents();
}

// ---------------------------------------------------------------- the contact form

describe('contact form (label column 3 of 12, two date fields, captcha, UTF-8)', () => {
  test('Bootstrap, jQuery and jQuery UI load from their CDN addresses and pass their integrity checks', async () => {
    const page = await load(url.contact);
    const versions = await page.evaluate(() => ({
      jquery: window.jQuery?.fn.jquery,
      jqueryUi: window.jQuery?.ui?.version,
      bootstrap: window.jQuery?.fn.modal?.Constructor?.VERSION,
      // A style sheet that failed its integrity check has no rules to read.
      styleSheets: [...document.querySelectorAll('link[rel=stylesheet]')].map((link) => (link.sheet?.cssRules.length ?? 0) > 100),
    }));
    assert.deepEqual(versions, { jquery: '3.7.1', jqueryUi: '1.14.1', bootstrap: '3.4.1', styleSheets: [true, true] });
    assert.deepEqual(cdn.missing, []);
    assert.deepEqual(cdn.refused, []);
    const libraries = new Set(cdn.served.map((address) => address.replace(/^https:\/\/cdn\.jsdelivr\.net\/npm\//, '')));
    assert.deepEqual([...libraries].sort(), [
      'bootstrap@3.4.1/dist/css/bootstrap.min.css', 'bootstrap@3.4.1/dist/js/bootstrap.min.js',
      'jquery-ui@1.14.1/dist/jquery-ui.min.js', 'jquery-ui@1.14.1/dist/themes/base/jquery-ui.min.css',
      'jquery@3.7.1/dist/jquery.min.js']);
  });

  test('label and field columns take the chosen widths side by side, and stack on a phone', async () => {
    let page = await load(url.contact);
    for (const name of ['name', 'anrede', 'anreise', 'nachricht', 'captcha_code']) {
      const { label, field } = await rowColumns(page, name);
      assert.ok(Math.abs(field.width - 3 * label.width) <= 3, `${name}: ${label.width} : ${field.width} is not 3 : 9`);
      assert.ok(Math.abs(label.y - field.y) <= 1, `${name}: the columns stand side by side`);
      assert.ok(Math.abs(field.x - (label.x + label.width)) <= 1, `${name}: the field column follows the label column`);
    }
    // Heading, introduction, buttons and closing text start where the fields do.
    const { field } = await rowColumns(page, 'name');
    for (const box of await boxes(page, '.mq-head > div, .mq-intro > div, .mq-buttons > div, .mq-closing > div')) {
      assert.ok(Math.abs(box.left - field.x) <= 1, `${JSON.stringify(box)} does not line up with ${field.x}`);
    }
    // The label stands right beside its field.
    const label = (await boxes(page, 'label[for=name]'))[0];
    assert.ok(field.x - label.right < 40, `label ends at ${label.right}, field column starts at ${field.x}`);
    // The page is as wide as the document says, centred.
    const [container] = await boxes(page, '#mq_page');
    assert.equal(container.width, 900);
    assert.ok(Math.abs(container.left - (DESKTOP.width - container.right)) <= 1, JSON.stringify(container));

    page = await load(url.contact, PHONE);
    for (const name of ['name', 'rueckruf', 'abreise', 'datenschutz']) {
      const columns = await rowColumns(page, name);
      assert.equal(columns.label.width, columns.field.width, `${name}: both columns take the whole width`);
      assert.ok(columns.field.y >= columns.label.y + columns.label.height - 1, `${name}: the field stands below its label`);
    }
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    assert.equal(overflow, 0, 'the fixed width gives way on a narrow screen');
    const [phoneContainer] = await boxes(page, '#mq_page');
    assert.ok(phoneContainer.width >= PHONE.width - 20, `the form takes the whole screen: ${JSON.stringify(phoneContainer)}`);
  });

  test('the page takes its texts, colours and buttons from the document', async () => {
    const page = await load(url.contact);
    assert.equal(await page.title(), 'Kontakt');
    assert.equal(await page.textContent('h1'), 'Schreiben Sie uns');
    const looks = await page.evaluate(() => {
      const style = (selector, property) => getComputedStyle(document.querySelector(selector))[property];
      return {
        heading: style('h1', 'color'),
        field: style('[name=name]', 'backgroundColor'),
        send: style('button.btn-success', 'backgroundColor'),
        buttons: [...document.querySelectorAll('.mq-buttons button')].map((b) => `${b.type} ${b.textContent}`),
        intro: document.querySelector('.mq-intro p').innerText,
      };
    });
    assert.deepEqual(looks, {
      heading: 'rgb(22, 50, 79)',
      field: 'rgb(252, 253, 254)',
      send: 'rgb(31, 111, 235)',
      buttons: ['submit Absenden', 'reset Zurücksetzen', 'button Drucken'],
      intro: 'Wir antworten in der Regel innerhalb eines Werktages.\nFelder mit * sind Pflichtfelder.',
    });
  });

  const refusals = [
    { what: 'an empty required text field', change: (form) => { form.name.value = ''; },
      alert: () => defaultAlert('Ihr Name *'), focus: 'name' },
    { what: 'an e-mail address without a domain', change: (form) => { form.email.value = 'joerg@'; },
      alert: () => 'Bitte geben Sie eine gültige E-Mail-Adresse ein.', focus: 'email' },
    ...['a@b', 'a@@b.c', 'a b@c.de'].map((address) => ({
      what: `the e-mail address "${address}"`, change: `(form) => { form.email.value = ${JSON.stringify(address)}; }`,
      alert: () => 'Bitte geben Sie eine gültige E-Mail-Adresse ein.', focus: 'email' })),
    { what: 'the dropdown left at its prompt', change: (form) => { form.anrede.selectedIndex = 0; },
      alert: () => 'Bitte wählen Sie etwas im Feld Anrede * aus!', focus: 'anrede' },
    { what: 'no radio button chosen', change: (form) => { form.rueckruf[0].checked = false; },
      alert: () => `${texts.txtRadioButtons0} Antwort per * ` },
    { what: 'no box of the required checkbox list ticked', change: (form) => { form.thema_support.checked = false; },
      alert: () => `${texts.txtCheckboxList0} "Themen *" ${texts.txtCheckboxList1}` },
    { what: 'the required checkbox left empty', change: (form) => { form.datenschutz.checked = false; },
      alert: () => `${texts.txtCheckbox1} Datenschutz * ${texts.txtCheckbox2}`, focus: 'datenschutz' },
  ];
  for (const c of refusals) {
    test(`refuses ${c.what} with its alert and sends nothing`, async () => {
      const page = await load(url.contact);
      await setValidContact(page);
      await page.evaluate(`(${c.change})(document.forms.QVFORM)`);
      assert.equal(await submitRefused(page), c.alert());
      if (c.focus) assert.equal(await page.evaluate(() => document.activeElement.name), c.focus);
    });
  }

  for (const address of ['alice+news@example.com', "o'brien@example.ie", 'info@studio.photography']) {
    test(`accepts the e-mail address "${address}"`, async () => {
      const page = await load(url.contact);
      await setValidContact(page);
      await page.fill('[name=email]', address);
      const post = await submitAccepted(page);
      assert.equal(postedValue(post, 'email'), address);
    });
  }

  test('an empty form is refused at its first required field', async () => {
    const page = await load(url.contact);
    assert.equal(await submitRefused(page), defaultAlert('Ihr Name *'));
    // The later checks run in field order once the earlier fields are filled.
    await page.fill('[name=name]', 'Anna');
    assert.equal(await submitRefused(page), 'Bitte geben Sie eine gültige E-Mail-Adresse ein.');
    await page.fill('[name=email]', 'ANNA.MAIER@EXAMPLE.DE');
    assert.equal(await submitRefused(page), 'Bitte wählen Sie etwas im Feld Anrede * aus!');
  });

  test('each date field gets its own picker in German, and writes the picked day as dd.mm.yy', async () => {
    const page = await load(url.contact);
    assert.equal(await page.locator('.input-group.mq-date .ui-datepicker-trigger').count(), 2, 'one button per date field');
    assert.equal(await visiblePicker(page).count(), 0);

    // First field: the years 2000 to 2099, German names, Monday first.
    let picker = await openPicker(page, 'anreise');
    const months = ['CalShortJan', 'CalShortFeb', 'CalShortMar', 'CalShortApr', 'CalShortMay', 'CalShortJun',
      'CalShortJul', 'CalShortAug', 'CalShortSep', 'CalShortOkt', 'CalShortNov', 'CalShortDez'].map((key) => texts[key]);
    assert.deepEqual(await optionTexts(picker.locator('select.ui-datepicker-month')), months);
    const years = await optionTexts(picker.locator('select.ui-datepicker-year'));
    assert.equal(years[0], '2000');
    assert.equal(years.at(-1), '2099');
    assert.equal(years.length, 100);
    assert.deepEqual(await picker.locator('thead th').allTextContents(),
      ['calMo', 'calTu', 'calWe', 'calTh', 'calFr', 'calSa', 'calSu'].map((key) => texts[key]));
    assert.equal(await picker.locator('thead th span').first().getAttribute('title'), texts.longCalMo);
    assert.equal(await picker.locator('.ui-datepicker-prev').getAttribute('title'), texts.CalprevText);
    assert.equal(await picker.locator('.ui-datepicker-next').getAttribute('title'), texts.CalnextText);
    assert.equal(await picker.locator('.ui-datepicker-current').textContent(), texts.CalcurrentText);
    assert.equal(await picker.locator('.ui-datepicker-close').textContent(), texts.CalcloseText);
    assert.equal(await picker.locator('td.ui-datepicker-today').getAttribute('title'), texts.CaltodayText);
    await picker.locator('select.ui-datepicker-year').selectOption('2024');
    await picker.locator('select.ui-datepicker-month').selectOption('2');  // March
    assert.equal(await picker.locator('.ui-datepicker-month option:checked').textContent(), texts.CalShortMar);
    // 1 March 2024 was a Friday: the fifth column when weeks start on Monday.
    const firstColumn = await picker.locator('tbody tr').first().locator('td').evaluateAll(
      (cells) => cells.findIndex((cell) => !cell.classList.contains('ui-datepicker-other-month')));
    assert.equal(firstColumn, 4);
    await picker.locator('td:not(.ui-datepicker-other-month) a', { hasText: /^15$/ }).click();
    assert.equal(await page.inputValue('[name=anreise]'), '15.03.2024');
    await pickerClosed(page);  // picking a day closes the picker

    // Second field: its own years. Today lies after them, so it opens at their last month.
    picker = await openPicker(page, 'abreise');
    assert.deepEqual(await optionTexts(picker.locator('select.ui-datepicker-year')), ['2010', '2011']);
    assert.equal(await picker.locator('.ui-datepicker-month option:checked').textContent(), texts.CalShortDez);
    assert.equal(await picker.locator('.ui-datepicker-current').count(), 0, 'no "today" outside the years');
    assert.equal(await picker.locator('.ui-datepicker-next.ui-state-disabled').count(), 1);
    await picker.locator('td:not(.ui-datepicker-other-month) a', { hasText: /^7$/ }).click();
    assert.equal(await page.inputValue('[name=abreise]'), '07.12.2011');
    assert.equal(await page.inputValue('[name=anreise]'), '15.03.2024', 'the other field keeps its date');

    // Opened again, the first picker shows its own field's date; "today" picks today.
    picker = await openPicker(page, 'anreise');
    assert.equal(await picker.locator('.ui-datepicker-year option:checked').textContent(), '2024');
    assert.equal(await picker.locator('td .ui-state-active').textContent(), '15');
    await picker.locator('.ui-datepicker-current').click();
    const today = new Date();
    const two = (n) => String(n).padStart(2, '0');
    assert.equal(await page.inputValue('[name=anreise]'),
      `${two(today.getDate())}.${two(today.getMonth() + 1)}.${today.getFullYear()}`);
    await pickerClosed(page);

    // Focusing a field opens its picker too; the close button and Escape close it.
    await page.focus('[name=abreise]');
    picker = visiblePicker(page);
    await picker.waitFor();
    await picker.locator('.ui-datepicker-close').click();
    await pickerClosed(page);
    await openPicker(page, 'abreise');
    await page.keyboard.press('Escape');
    await pickerClosed(page);
    assert.equal(await page.inputValue('[name=abreise]'), '07.12.2011');
  });

  test('the robot trap is out of sight, out of the tab order and hidden from screen readers', async () => {
    await assertRobotTrapHidden(await load(url.contact));
  });

  test('a filled form posts every hidden input and every field to the form mailer', async () => {
    const page = await load(url.contact);
    await page.fill('[name=name]', 'Jörg Müller');
    await page.fill('[name=email]', 'joerg.mueller@example.com');
    await page.fill('[name=firma]', 'Müller & Söhne');
    await page.selectOption('[name=anrede]', 'Herr');
    await page.check('#rueckruf1');
    await page.check('[name=thema_angebot]');
    await page.check('[name=thema_presse]');
    await page.fill('[name=nachricht]', 'Zeile eins\nZeile zwei');
    await page.check('[name=datenschutz]');
    await page.fill('[name=captcha_code]', 'AB12');
    const picker = await openPicker(page, 'abreise');
    await picker.locator('td:not(.ui-datepicker-other-month) a', { hasText: /^24$/ }).click();
    await page.setInputFiles('[name=anhang]',
      { name: 'notiz.txt', mimeType: 'text/plain', buffer: Buffer.from('Hallo Datei') });
    const hidden = await page.$$eval('input[type=hidden]', (inputs) => inputs.map((input) => [input.name, input.value]));
    const post = await submitAccepted(page);

    for (const [name, value] of hidden) if (name !== 'mq_elapsed') assert.equal(postedValue(post, name), value, name);
    assertRobotFilters(post);
    assert.deepEqual(hidden.map(([name]) => name).sort(), ['ReturnToSender', 'admin', 'admin1', 'admin2', 'formid',
      'mq_elapsed', 'settings', 'settings_copyfields', 'settings_crypt', 'settings_encoding', 'settings_error_captcha',
      'settings_error_fileerror', 'settings_form', 'settings_hideemptyfields', 'settings_ipinfo', 'settings_mailformat',
      'settings_mailtext', 'settings_redirect', 'settings_subject'].sort());

    assertContactSettings(post, server.origin);
    for (const [name, page] of [['settings_error_fileerror', 'fehler-datei'], ['settings_error_captcha', 'fehler-captcha']]) {
      assert.equal(Buffer.from(postedValue(post, name), 'base64').toString(), `http://127.0.0.1:PORT/${page}.html`);
    }

    const entries = {
      name: 'Jörg Müller', email: 'joerg.mueller@example.com', firma: 'Müller & Söhne', anrede: 'Herr',
      rueckruf: 'Telefon', anreise: '', abreise: '24.12.2011', thema_angebot: 'ja', thema_presse: 'ja',
      nachricht: 'Zeile eins\r\nZeile zwei', datenschutz: 'akzeptiert', captcha_code: 'AB12',
    };
    for (const [name, value] of Object.entries(entries)) assert.equal(postedValue(post, name), value, name);
    assert.deepEqual(postedValues(post, 'thema_support'), [], 'an unticked box is not posted');
    const file = post.parts.find((part) => part.name === 'anhang');
    assert.equal(file.filename, 'notiz.txt');
    assert.equal(file.data.toString(), 'Hallo Datei');
  });

  test('the name is remembered in a cookie and restored on the next visit', async () => {
    let page = await load(url.contact);
    await setValidContact(page);
    await submitAccepted(page);
    page = await load(url.contact);
    assert.equal(await page.inputValue('[name=name]'), 'Jörg Müller');
    assert.equal(await page.inputValue('[name=email]'), '', 'a field without cookie starts empty');
  });

  test('the captcha picture comes from the form mailer and the refresh link loads a new one', async () => {
    const page = await load(url.contact);
    await page.waitForFunction(() => document.getElementById('mq_captcha_img').complete);
    const captchaRequests = () => server.requests.filter((r) => r.path === '/formmail.php' && r.query.get('action') === 'captcha');
    assert.equal(captchaRequests().length, 1);
    assert.equal(captchaRequests()[0].query.get('id'), '1234567');
    assert.equal(await page.$eval('#mq_captcha_img', (img) => img.naturalWidth), 120);
    assert.equal(await page.textContent('label[for=captcha_code]'), 'Spam-Schutz *');
    // No reload picture on this server: the button shows its text symbol instead.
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
    assert.equal(await page.inputValue('[name=captcha_code]'), '', 'a new picture needs a new code');
    assert.equal(await page.evaluate(() => document.activeElement.name), 'captcha_code');
    assert.equal(page.url(), url.contact, 'the link does not leave the page');
  });
});

// ---------------------------------------------------------------- the single-byte page

describe('plain form (label column 4 of 12, large fields, plain addresses, no captcha, iso-8859-1)', () => {
  test('columns of 4 and 8, large fields, width "80 %" on the right, no heading without a page title', async () => {
    const page = await load(url.latin1);
    const { label, field } = await rowColumns(page, 'datum');
    assert.ok(Math.abs(field.width - 2 * label.width) <= 3, `${label.width} : ${field.width} is not 4 : 8`);
    // "80 %" is not valid CSS; the page writes it without the blank.
    const box = await page.$eval('#mq_page', (container) => ({
      style: container.style.width,
      width: container.getBoundingClientRect().width,
      right: container.getBoundingClientRect().right,
      body: document.body.getBoundingClientRect().width,
      padding: parseFloat(getComputedStyle(document.body).paddingRight),
    }));
    assert.equal(box.style, '80%');
    assert.ok(Math.abs(box.width - 0.8 * (box.body - 2 * box.padding)) <= 1, JSON.stringify(box));
    assert.ok(Math.abs(box.right - (box.body - box.padding)) <= 1, `aligned right: ${JSON.stringify(box)}`);
    assert.equal(await page.locator('.form-group-lg [name=datum]').count(), 1);
    assert.equal(await page.$eval('[name=datum]', (input) => input.getBoundingClientRect().height), 46);
    assert.equal(await page.locator('h1').count(), 0);
    assert.equal(await page.locator('.mq-intro').count(), 0);
    assert.deepEqual(await page.$$eval('.mq-buttons button', (buttons) => buttons.map((b) => b.textContent)),
      ['Rückruf anfordern']);
  });

  test('the picker shows the German texts of a single-byte page and writes yy-mm-dd', async () => {
    const page = await load(url.latin1);
    assert.equal(await page.evaluate(() => document.characterSet), 'windows-1252');
    const picker = await openPicker(page, 'datum');
    assert.equal(await picker.locator('.ui-datepicker-close').textContent(), 'Schließen');
    assert.equal(await picker.locator('.ui-datepicker-prev').getAttribute('title'), 'Zurück');
    await picker.locator('select.ui-datepicker-month').selectOption('2');
    assert.equal(await picker.locator('.ui-datepicker-month option:checked').textContent(), 'Mär');
    assert.deepEqual(await optionTexts(picker.locator('select.ui-datepicker-year')), ['2010', '2011']);
    await picker.locator('td:not(.ui-datepicker-other-month) a', { hasText: /^1$/ }).click();
    assert.equal(await page.inputValue('[name=datum]'), '2011-03-01');
  });

  test('calendar texts written as HTML entities are shown decoded', async () => {
    // Where the program writes special characters as entities inside the
    // script, the script decodes them; this page is the exported one with its
    // texts written so.
    const entityPage = Buffer.from(exported.latin1.toString('latin1')
      .replace('"Schlie\u00dfen"', '"Schlie&szlig;en"').replace('"Zur\u00fcck"', '"Zur&uuml;ck"')
      .replace('"M\u00e4r"', '"M&auml;r"').replace('"M\u00e4rz"', '"M&auml;rz"'), 'latin1');
    assert.ok(entityPage.toString('latin1').includes('"Schlie&szlig;en"'), 'the texts are replaced');
    const entityUrl = server.addPage('/bootstrap_entities.html', entityPage);
    const page = await load(entityUrl);
    const picker = await openPicker(page, 'datum');
    assert.equal(await picker.locator('.ui-datepicker-close').textContent(), 'Schließen');
    assert.equal(await picker.locator('.ui-datepicker-prev').getAttribute('title'), 'Zurück');
    await picker.locator('select.ui-datepicker-month').selectOption('2');
    assert.equal(await picker.locator('.ui-datepicker-month option:checked').textContent(), 'Mär');
  });

  test('a required date is refused with its own message, then the form posts in the page encoding', async () => {
    const page = await load(url.latin1);
    await page.fill('[name=name]', 'Zoë');
    assert.equal(await submitRefused(page), 'Bitte ein Datum wählen.');
    // The refusal focuses the date field, which opens its picker; wait until it has.
    await page.waitForFunction(() => document.activeElement && document.activeElement.name === 'datum');
    const picker = await openPicker(page, 'datum');
    await picker.locator('td:not(.ui-datepicker-other-month) a', { hasText: /^31$/ }).click();
    page.alerts.length = 0;
    const post = await submitAccepted(page);
    assert.equal(postedValue(post, 'name', 'latin1'), 'Zoë');
    assert.equal(postedValue(post, 'datum'), '2011-12-31');
    assert.equal(postedValue(post, 'admin'), 'info@example.com');
    assert.equal(postedValue(post, 'admin1'), '');
    assert.equal(postedValue(post, 'settings_crypt'), '0');
    assert.equal(unscramble(postedValue(post, 'settings')), 'false');
    assert.equal(unscramble(postedValue(post, 'settings_mailtext')), 'Zeile 1#br#Zeile 2');
    assert.equal(postedValue(post, 'settings_subject', 'latin1'), 'Rückruf über die Website');
    assert.equal(postedValue(post, 'settings_encoding'), 'iso-8859-1');
    assert.equal(postedValue(post, 'ReturnToSender'), '0');
    for (const absent of ['captcha_code', 'settings_error_iplock', 'settings_error_fileerror', 'settings_error_captcha']) {
      assert.deepEqual(postedValues(post, absent), [], absent);
    }
  });
});

// ---------------------------------------------------------------- labels

// The default projects of the four languages (form 500 pixels wide, as they come) and a
// project of labels of 14-letter words: at any window width from a phone's on, no label
// breaks inside a word, and none runs out of its column.
describe('labels never break inside a word', () => {
  const WIDTHS = [320, 390, 500, 768, 991, 992, 1200, 1920];
  const projects = ['default_de.qvf', 'default_en.qvf', 'default_fr.qvf', 'default_it.qvf', 'bootstrap_long_labels.qvf'];
  const pages = {};

  before(async () => {
    await Promise.all(projects.map(async (project) => {
      // The default projects as the program ships them, beside it.
      const file = project.startsWith('default_') ? path.join(paths.appFolder, project) : project;
      pages[project] = server.addPage(`/labels_${project.replace('.qvf', '.html')}`,
        await exportFixture(file, { extraArgs: ['--form-type', '1'] }));
    }));
  });

  // Each word of each label on one line, and each label inside its column.
  async function brokenLabels(page) {
    return page.$$eval('.mq-fields .control-label', (labels) => labels.flatMap((label) => {
      const problems = [];
      const text = label.firstChild;
      if (!text || text.nodeType !== Node.TEXT_NODE) return problems;
      const words = /\S+/g;
      for (let m; (m = words.exec(text.data));) {
        const range = document.createRange();
        range.setStart(text, m.index);
        range.setEnd(text, m.index + m[0].length);
        const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
        if (lines.size > 1) problems.push(`"${m[0]}" breaks over ${lines.size} lines`);
      }
      const column = label.closest('.row > div');
      if (label.scrollWidth > column.clientWidth + 1) problems.push(`"${text.data}" runs out of its column`);
      return problems;
    }));
  }

  for (const project of projects) {
    test(`${project}: every label whole at ${WIDTHS.join(', ')} pixels`, async () => {
      for (const width of WIDTHS) {
        const page = await load(pages[project], { width, height: 900 });
        const labels = await page.locator('.mq-fields .control-label').count();
        assert.ok(labels >= 4, `${project} at ${width}: ${labels} labels`);
        assert.deepEqual(await brokenLabels(page), [], `${project} at ${width} pixels`);
      }
    });
  }

  test('a wide form keeps its labels beside the fields, a narrow one puts them above', async () => {
    // 500 pixels: a label column of 2 of 12 would be too narrow, so the labels stand above.
    let page = await load(pages['bootstrap_long_labels.qvf'], DESKTOP);
    let { label, field } = await rowColumns(page, 'name');
    assert.ok(field.y >= label.y + label.height - 1, 'the field stands below its label');
    // The contact fixture (900 pixels, 3 of 12) keeps them side by side: see above.
    page = await load(url.contact, DESKTOP);
    ({ label, field } = await rowColumns(page, 'name'));
    assert.ok(Math.abs(label.y - field.y) <= 1, 'the columns stand side by side');
  });
});
