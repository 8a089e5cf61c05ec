// SPDX-License-Identifier: GPL-3.0-or-later
// Pages for every visitor, in one design (MQ_A11Y_DESIGN: standard or
// bootstrap; ctest runs the two side by side): a form with every field kind,
// the captcha and a date field, with the default colours, exported with both
// publishing settings on in the four interface languages. axe-core finds no
// violation of WCAG 2.0 to 2.2 (A and AA) or of its best practices on the page
// as loaded, after the visitor sends it empty and with the calendar open; and
// the form works by keyboard alone, from the first field to the sent post.
//
// The Bootstrap page keeps its libraries beside it, and the server serves that
// folder: every request to another host is refused and fails the test.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { AXE_TAGS, axeVersion, axeViolations, missingAxe } from './lib/axe.mjs';
import {
  exportFixtureWithFiles, launchBrowser, makeTempDir, missingPrerequisite, openPage, paths, postedValue, startServer,
} from './lib/harness.mjs';

const design = process.env.MQ_A11Y_DESIGN === 'bootstrap' ? 'bootstrap' : 'standard';
const LANGUAGES = [['de', 'Deutsch'], ['en', 'English'], ['fr', 'Fran\u00e7ais'], ['it', 'Italiano']];

let server;
let browser;
let tab;
const url = {};
const outside = [];

before(async () => {
  const problem = missingPrerequisite() || missingAxe();
  if (problem) throw new Error(`the browser tests cannot run: ${problem}`);
  server = await startServer();
  const exports = await Promise.all(LANGUAGES.map(([code, language]) =>
    exportFixtureWithFiles(`every_kind_${code}.qvf`,
      { extraArgs: ['--form-type', design === 'bootstrap' ? '1' : '0', '--language', language] })));
  LANGUAGES.forEach(([code], i) => {
    url[code] = server.addPage(`/every_kind_${code}.html`, exports[i].page);
    server.addFiles('', exports[i].files);
  });
  browser = await launchBrowser();
  // Nothing but this server: a page for every visitor asks no other host.
  await browser.context.route((u) => u.hostname !== '127.0.0.1', async (route) => {
    outside.push(route.request().url());
    await route.abort('blockedbyclient');
  });
  tab = await openPage(browser);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function load(code) {
  tab.alerts.length = 0;
  server.reset();
  await browser.context.clearCookies();
  await tab.goto(url[code]);
  await tab.waitForLoadState('load');
  return tab;
}

async function assertNoViolations(page, state) {
  const violations = await axeViolations(page);
  assert.deepEqual(violations, [], `axe-core ${axeVersion()} (${AXE_TAGS.join(', ')}), ${state}:\n${violations.join('\n')}`);
}

async function openCalendar(page) {
  if (design === 'standard') {
    await page.click('.mqcal-button');
    await page.locator('.mqcal-popup').waitFor({ state: 'visible' });
  } else {
    await page.focus('[name=termin]');
    await page.locator('#ui-datepicker-div').waitFor({ state: 'visible' });
    // The picker fades in; its colours count once it is fully there.
    await page.waitForFunction(() => !window.jQuery(':animated').length &&
      getComputedStyle(document.getElementById('ui-datepicker-div')).opacity === '1');
  }
}

for (const [code, language] of LANGUAGES) {
  describe(`${design} page in ${language}`, () => {
    test('axe-core finds nothing as loaded, after sending it empty, and with the calendar open', async () => {
      const page = await load(code);
      assert.equal(await page.getAttribute('html', 'lang'), code);
      await assertNoViolations(page, 'as loaded');

      await page.click(design === 'standard' ? 'input[type=submit]' : 'button[type=submit]');
      // The check names the first required field, moves the focus to it and marks it.
      await page.waitForFunction(() => document.activeElement && document.activeElement.name === 'name');
      assert.equal(page.alerts.length, 1);
      assert.equal(await page.getAttribute('[name=name]', 'aria-invalid'), 'true');
      assert.equal(server.posts.length, 0);
      await assertNoViolations(page, 'after sending it empty');
      // The mark goes as soon as the field changes.
      await page.keyboard.type('A');
      assert.equal(await page.getAttribute('[name=name]', 'aria-invalid'), null);

      await openCalendar(page);
      await assertNoViolations(page, 'with the calendar open');
      assert.deepEqual(outside, [], 'no request to another host');
    });
  });
}

// The audit sees what the setting mends: the same form stored without it
// (as every project from before it) keeps the page it always had.
describe(`${design} page without the setting`, () => {
  test('fails the audit: no language, unlabelled controls, content outside landmarks', async () => {
    const dir = path.resolve(makeTempDir('plain-'));
    const project = path.join(dir, 'every_kind_plain.qvf');
    const stored = fs.readFileSync(path.join(paths.fixtures, 'every_kind_de.qvf'), 'utf8');
    fs.writeFileSync(project, stored.replace(/\s*<chkAccessiblePage>-1<\/chkAccessiblePage>/, ''));
    const { page: bytes, files } = await exportFixtureWithFiles(project,
      { extraArgs: ['--form-type', design === 'bootstrap' ? '1' : '0', '--language', 'Deutsch'] });
    fs.rmSync(dir, { recursive: true, force: true });
    url.plain = server.addPage('/every_kind_plain.html', bytes);
    server.addFiles('', files);
    const page = await load('plain');
    const found = (await axeViolations(page)).map((line) => line.split(' ')[0]);
    for (const rule of ['html-has-lang', 'label', 'landmark-one-main', 'region']) assert.ok(found.includes(rule), `${rule} in ${found}`);
  });
});

// ---------------------------------------------------------------- keyboard

// What has the focus: a control's name (a radio button's with its value), or a button's text or name.
function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    if (!e || e === document.body) return '';
    if (e.type === 'radio') return `${e.name}=${e.value}`;
    if (['submit', 'reset', 'button'].includes(e.type) && e.tagName === 'INPUT') return e.value;
    if (e.name) return e.name;
    return e.getAttribute('aria-label') || e.id || e.textContent.trim() || e.value || e.tagName;
  });
}

async function tabTo(page, times = 1) {
  for (let i = 0; i < times; i++) await page.keyboard.press('Tab');
  return focused(page);
}

describe(`${design} page by keyboard alone`, () => {
  test('Tab reaches every control in order; the calendar opens, picks a day by keys and gives the focus back; Enter sends', async () => {
    const page = await load('de');
    const calendarButton = 'Datum w\u00e4hlen: Wunschtermin *';
    // The Standard page shows the characters left in a read-only field of its own.
    const counter = design === 'standard' ? ['anzeige_nachricht'] : [];
    const order = ['name', 'email', 'termin', calendarButton, 'kundennummer', 'anrede', 'rueckruf=Ja', 'nachricht',
      ...counter, 'thema_a', 'thema_b', 'thema_c', 'anhang', 'datenschutz', 'Neues Bild laden', 'captcha_code',
      'Absenden', 'Zur\u00fccksetzen'];
    const seen = [];
    for (let i = 0; i < order.length; i++) {
      seen.push(await tabTo(page));
      // The date picker opens while the date field has the focus and fades out after it.
      if (design === 'bootstrap' && seen.at(-1) !== 'termin') {
        await page.locator('#ui-datepicker-div').waitFor({ state: 'hidden' });
      }
    }
    assert.deepEqual(seen, order);

    await load('de');
    assert.equal(await tabTo(page), 'name');
    await page.keyboard.type('J\u00f6rg M\u00fcller');
    assert.equal(await tabTo(page), 'email');
    await page.keyboard.type('joerg@example.com');
    assert.equal(await tabTo(page), 'termin');
    let picked;
    if (design === 'standard') {
      assert.equal(await tabTo(page), calendarButton);
      await page.keyboard.press('Enter');
      // The pop-up takes the focus to a day; the keys walk the days and months.
      await page.locator('.mqcal-popup').waitFor({ state: 'visible' });
      const start = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
      assert.ok(start, 'a day has the focus');
      await page.keyboard.press('PageDown');
      await page.keyboard.press('ArrowRight');
      picked = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
      assert.notEqual(picked, start);
      // Escape closes and gives the focus back to the button; Enter opens again.
      await page.keyboard.press('Escape');
      await page.locator('.mqcal-popup').waitFor({ state: 'hidden' });
      assert.equal(await focused(page), calendarButton);
      await page.keyboard.press('Enter');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
      // The day goes into the field and the focus with it.
      await page.locator('.mqcal-popup').waitFor({ state: 'hidden' });
      assert.equal(await focused(page), 'termin');
      assert.match(await page.inputValue('[name=termin]'), /^\d\d\.\d\d\.\d{4}$/);
      assert.equal(await tabTo(page), calendarButton);
    } else {
      // The date picker opens with the focus in the field and keeps its own keys.
      await page.locator('#ui-datepicker-div').waitFor({ state: 'visible' });
      await page.keyboard.press('PageDown');
      await page.keyboard.press('Control+ArrowRight');
      await page.keyboard.press('Enter');
      await page.locator('#ui-datepicker-div').waitFor({ state: 'hidden' });
      assert.equal(await focused(page), 'termin');
      assert.match(await page.inputValue('[name=termin]'), /^\d\d\.\d\d\.\d{4}$/);
      assert.equal(await tabTo(page), calendarButton);
      // The button opens the picker with the focus in the field; Escape closes it there.
      await page.keyboard.press('Enter');
      await page.locator('#ui-datepicker-div').waitFor({ state: 'visible' });
      assert.equal(await focused(page), 'termin');
      await page.keyboard.press('Escape');
      await page.locator('#ui-datepicker-div').waitFor({ state: 'hidden' });
      assert.equal(await focused(page), 'termin');
      assert.equal(await tabTo(page), calendarButton);
    }
    picked = await page.inputValue('[name=termin]');
    assert.equal(await tabTo(page), 'kundennummer');
    assert.equal(await tabTo(page), 'anrede');
    await page.keyboard.press('ArrowDown');
    assert.equal(await tabTo(page), 'rueckruf=Ja');
    await page.keyboard.press('Space');
    assert.equal(await tabTo(page), 'nachricht');
    await page.keyboard.type('Guten Tag');
    assert.equal(await tabTo(page, 1 + counter.length), 'thema_a');
    await page.keyboard.press('Space');
    assert.equal(await tabTo(page, 4), 'datenschutz');
    await page.keyboard.press('Space');
    assert.equal(await tabTo(page, 2), 'captcha_code');
    await page.keyboard.type('ab12');
    assert.equal(await tabTo(page), 'Absenden');
    const post = server.nextPost();
    await page.keyboard.press('Enter');
    const received = await post;
    assert.deepEqual(page.alerts, [], 'no alert for a form filled by keyboard');
    for (const [name, value] of [['name', 'J\u00f6rg M\u00fcller'], ['email', 'joerg@example.com'], ['termin', picked],
      ['anrede', 'Frau'], ['rueckruf', 'Ja'], ['nachricht', 'Guten Tag'], ['thema_a', 'ja'], ['datenschutz', 'ja'],
      ['captcha_code', 'ab12']]) {
      assert.equal(postedValue(received, name), value, name);
    }
    assert.deepEqual(outside, [], 'no request to another host');
  });
});
