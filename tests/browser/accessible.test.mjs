// SPDX-License-Identifier: GPL-3.0-or-later
// Pages for every visitor, in one design (MQ_A11Y_DESIGN: standard or
// bootstrap; ctest runs the two side by side): a form with every field kind,
// the captcha and a date field, with the default colours, exported with both
// publishing settings on in the four interface languages. axe-core finds no
// violation of WCAG 2.0 to 2.2 (A and AA) or of its best practices on the page
// as loaded, after the visitor sends it empty and with the calendar open;
// HTML_CodeSniffer (WCAG2AA) and the Nu HTML Checker find no error in the same
// states beyond the checkers' own faults that lib/checkers.mjs names; every
// stop of the Tab key shows its focus with a change of 3:1 or more; and the
// form works by keyboard alone, from the first field to the sent post.
//
// The Bootstrap page keeps its libraries beside it, and the server serves that
// folder: every request to another host is refused and fails the test.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

import { AXE_TAGS, axeVersion, axeViolations, missingAxe } from './lib/axe.mjs';
import { accessibilityTree, below } from './lib/axtree.mjs';
import {
  checkerVersions, currentMarkup, HTMLCS_STANDARD, htmlcsErrors, missingCheckers, unexpected, vnuErrors,
} from './lib/checkers.mjs';
import { measureFocus } from './lib/focus.mjs';
import {
  exportFixtureWithFiles, languageTexts, launchBrowser, makeTempDir, missingPrerequisite, openPage, paths, postedValue,
  postedValues, startServer, zeroBitsOfHash,
} from './lib/harness.mjs';

const design = process.env.MQ_A11Y_DESIGN === 'bootstrap' ? 'bootstrap' : 'standard';
const LANGUAGES = [['de', 'Deutsch'], ['en', 'English'], ['fr', 'Fran\u00e7ais'], ['it', 'Italiano']];

let server;
let browser;
let tab;
const url = {};
const outside = [];
// The form mailer's picture of the calendar button, as its writer ships it.
let calendarPicture;

before(async () => {
  const problem = missingPrerequisite() || missingAxe() || missingCheckers();
  if (problem) throw new Error(`the browser tests cannot run: ${problem}`);
  server = await startServer();
  const exports = await Promise.all(LANGUAGES.map(([code, language]) =>
    exportFixtureWithFiles(`every_kind_${code}.qvf`,
      { extraArgs: ['--form-type', design === 'bootstrap' ? '1' : '0', '--language', language] })));
  LANGUAGES.forEach(([code], i) => {
    url[code] = server.addPage(`/every_kind_${code}.html`, exports[i].page);
    server.addFiles('', exports[i].files);
  });
  // The fixtures' form mailer lies at the server's root: its folder there holds what the writer ships.
  const receiver = path.resolve(makeTempDir('receiver-'));
  await promisify(execFile)(paths.cli, ['receiver', path.join(paths.fixtures, 'every_kind_de.qvf'), '-o',
    path.join(receiver, 'out'), '--app-folder', paths.appFolder, '--data-folder', path.join(receiver, 'data')]);
  calendarPicture = fs.readFileSync(path.join(receiver, 'out', 'calendar.png'));
  server.addFiles('', [{ path: 'calendar.png', bytes: calendarPicture },
    { path: 'reload.png', bytes: fs.readFileSync(path.join(receiver, 'out', 'reload.png')) }]);
  fs.rmSync(receiver, { recursive: true, force: true });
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

// Loads the page in LANGUAGE. The form mailer offers the captcha's work with
// WORKBITS; without, it offers none (as one of an older version) and the page
// keeps its picture once its script has found that out.
async function load(code, workBits = 0) {
  tab.alerts.length = 0;
  server.reset();
  server.offerWork(workBits);
  await browser.context.clearCookies();
  await tab.goto(url[code]);
  await tab.waitForLoadState('load');
  await tab.waitForFunction((state) => !document.getElementById('mq_work') || window.mqWork.state === state,
    workBits ? 'done' : 'failed');
  return tab;
}

async function assertNoViolations(page, state) {
  const violations = await axeViolations(page);
  assert.deepEqual(violations, [], `axe-core ${axeVersion()} (${AXE_TAGS.join(', ')}), ${state}:\n${violations.join('\n')}`);
}

// Both designs have the same calendar: a button beside the date field opens it as a dialog.
const CALENDAR_BUTTON = 'button[aria-haspopup="dialog"]';

async function openCalendar(page) {
  await page.click(CALENDAR_BUTTON);
  await page.locator('.mqcal-popup').waitFor({ state: 'visible' });
}

// The page after the visitor sent it empty: the check refused it and marked
// what is missing (today an alert and the first field; with an error summary
// every field), so nothing was posted.
async function sendEmpty(page) {
  await page.click(design === 'standard' ? 'input[type=submit]' : 'button[type=submit]');
  await page.waitForFunction(() => document.querySelector('[aria-invalid="true"]') !== null);
  assert.equal(server.posts.length, 0);
}

for (const [code, language] of LANGUAGES) {
  describe(`${design} page in ${language}`, () => {
    test('axe-core finds nothing as loaded, after sending it empty, and with the calendar open', async () => {
      const page = await load(code);
      assert.equal(await page.getAttribute('html', 'lang'), code);
      await assertNoViolations(page, 'as loaded');

      await page.click(design === 'standard' ? 'input[type=submit]' : 'button[type=submit]');
      // The check shows every refused field at once: the summary takes the focus, each field is marked.
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'mq-errors');
      assert.deepEqual(page.alerts, [], 'no alert on a page for every visitor');
      const texts = languageTexts(language);
      assert.equal(await page.textContent('#mq-errors-title'), texts.txtPageErrorSummary);
      const refused = await page.$$eval('#mq-errors li a', (links) => links.map((link) => link.getAttribute('href')));
      assert.deepEqual(refused, ['#mq-name', '#mq-email', '#mq-termin', '#mq-anrede', '#mq-rueckruf-0', '#mq-nachricht',
        '#mq-thema_a', '#mq-datenschutz', '#captcha_code']);
      assert.equal(await page.getAttribute('[name=name]', 'aria-invalid'), 'true');
      assert.match(await page.getAttribute('[name=name]', 'aria-describedby'), /^mq-name-error\b/);
      assert.equal(server.posts.length, 0);
      await assertNoViolations(page, 'after sending it empty');
      // The mark and the message go as soon as the field is right.
      await page.focus('[name=name]');
      await page.keyboard.type('A');
      assert.equal(await page.getAttribute('[name=name]', 'aria-invalid'), null);
      assert.equal(await page.$('#mq-name-error'), null);
      assert.equal(await page.$$eval('#mq-errors li', (lines) => lines.length), refused.length - 1);

      await openCalendar(page);
      await assertNoViolations(page, 'with the calendar open');
      // A day picked in the calendar mends the refused date as the focus moves on.
      await page.keyboard.press('Enter');
      await page.keyboard.press('Tab');
      assert.notEqual(await page.inputValue('[name=termin]'), '');
      assert.equal(await page.getAttribute('[name=termin]', 'aria-invalid'), null);
      assert.equal(await page.$('#mq-termin-error'), null);
      assert.deepEqual(outside, [], 'no request to another host');
    });
  });
}

// HTML_CodeSniffer and the Nu checker, in the same three states in each
// language. The Nu checker reads the page as the program wrote it (a fault of
// the markup may be mended by the browser's parser and vanish from the page's
// tree) and the tree after sending and with the calendar open; it runs once
// over all of them.
describe(`${design} page in four languages`, () => {
  test(`HTML_CodeSniffer (${HTMLCS_STANDARD}) and the Nu HTML Checker find nothing beyond their own named faults`, async () => {
    const documents = [];
    const htmlcs = [];
    for (const [code] of LANGUAGES) {
      const page = await load(code);
      // The bytes as the server gives them to the browser.
      documents.push({ name: `${code}_as_written.html`, bytes: Buffer.from(await (await fetch(url[code])).arrayBuffer()) });
      const states = [['as loaded', async () => {}], ['sent empty', sendEmpty], ['with the calendar open', openCalendar]];
      for (const [state, reach] of states) {
        await reach(page);
        if (state !== 'as loaded') documents.push({ name: `${code}_${state.replace(/ /g, '_')}.html`, bytes: await currentMarkup(page) });
        for (const error of await htmlcsErrors(page)) htmlcs.push({ ...error, state: `${code}, ${state}` });
      }
    }
    const dir = path.resolve(makeTempDir('vnu-'));
    const vnu = await vnuErrors(documents, dir);
    fs.rmSync(dir, { recursive: true, force: true });
    const report = [
      ...unexpected(htmlcs, design, 'htmlcs', (e) => `HTML_CodeSniffer, ${e.state}: ${e.code} at ${e.element}: ${e.message}`),
      ...unexpected(vnu, design, 'vnu', (e) => `Nu checker, ${e.name}: ${e.message}\n    ${e.extract}`),
    ];
    assert.deepEqual(report, [], `${checkerVersions()}:\n${report.join('\n')}`);
    assert.deepEqual(outside, [], 'no request to another host');
  });
});

// Where the focus is shows on every control, the calendar's and the captcha's
// buttons included: each stop of the Tab key, on the page and in the open
// calendar, compared without the focus and with it.
describe(`${design} page: the focus`, () => {
  test('every stop of the Tab key changes a 2-pixel perimeter by 3:1 or more', async () => {
    let page = await load('de');
    await page.emulateMedia({ reducedMotion: 'reduce' });
    try {
      // As tall as the page with the calendar open, so that no focus scrolls it.
      await openCalendar(page);
      const height = await page.evaluate(() => document.documentElement.scrollHeight);
      await page.setViewportSize({ width: 1000, height: height + 100 });
      await page.mouse.move(0, 0);
      page = await load('de');
      // Nothing changes by itself between the pictures: the pictures are in, the calendar's too, and
      // none that failed still waits for its stand-in text.
      await page.waitForFunction(() => (typeof DynCal === 'undefined' || DynCal.iconState !== 'loading') &&
        Array.from(document.images).every((picture) => picture.complete &&
          (picture.naturalWidth > 0 || !picture.hasAttribute('onerror'))));

      const failures = [];
      const measure = async (handle, what) => {
        const change = await measureFocus(page, handle);
        if (change.pixels < change.needed) {
          failures.push(`${what} (${change.width} x ${change.height}): ${change.pixels} pixels changed by 3:1, ${change.needed} needed`);
        }
        if (!/^0s(, 0s)*$/.test(change.transition)) failures.push(`${what}: moves for ${change.transition} despite reduced motion`);
      };
      // The page's stops, in the order of the Tab key.
      const stops = [];
      for (let i = 0; i < 40; i++) {
        await page.keyboard.press('Tab');
        const handle = await page.evaluateHandle(() => document.activeElement);
        if (await handle.evaluate((e) => e === document.body || e.hasAttribute('data-mq-stop'))) break;
        await handle.evaluate((e, n) => e.setAttribute('data-mq-stop', String(n)), i);
        stops.push(handle);
      }
      assert.ok(stops.length >= 15, `${stops.length} stops`);
      for (const handle of stops) await measure(handle, await focused(page, handle));

      // The open calendar keeps the focus in it: its buttons, then the day.
      await page.focus(CALENDAR_BUTTON);
      await page.keyboard.press('Enter');
      await page.locator('.mqcal-popup').waitFor({ state: 'visible' });
      const popupStops = [];
      for (let i = 0; i < 10; i++) {
        const handle = await page.evaluateHandle(() => document.activeElement);
        if (await handle.evaluate((e) => e.hasAttribute('data-mq-popup-stop'))) break;
        await handle.evaluate((e) => e.setAttribute('data-mq-popup-stop', ''));
        popupStops.push(handle);
        await page.keyboard.press('Tab');
      }
      assert.equal(popupStops.length, 5, 'four buttons to change the month and year, and the day');
      for (const handle of popupStops) await measure(handle, `calendar: ${await focused(page, handle)}`);
      assert.deepEqual(failures, []);
    } finally {
      await page.emulateMedia({ reducedMotion: null });
      await page.setViewportSize({ width: 1000, height: 900 });
    }
  });
});

// Standard pages with a date field ask the form mailer's folder for the
// calendar button's picture; the form mailer the program writes has it.
if (design === 'standard') {
  describe('standard page: the calendar button\'s picture', () => {
    test('comes from the form mailer\'s folder as its writer ships it', async () => {
      const page = await load('de');
      const shown = await page.waitForFunction(() => {
        const picture = document.querySelector('.mqcal-button img');
        return picture && picture.complete && picture.naturalWidth > 0 && picture.getAttribute('src');
      });
      assert.equal(new URL(await shown.jsonValue()).pathname, '/calendar.png');
      assert.equal(calendarPicture.subarray(1, 4).toString('latin1'), 'PNG');
    });
  });
}

// The look of the Standard page for every visitor: a text after a field in
// one piece (it used to leave its first word beside the field), the reset
// button second to the send button, and on a phone 320 pixels wide text of 16
// pixels or more and nothing beside the screen.
if (design === 'standard') {
  describe('standard page: the look', () => {
    test('texts after fields in one piece, a secondary reset button, on a phone 16 pixels and nothing sideways', async () => {
      const page = await load('en');
      try {
        const look = () => page.evaluate(() => {
          const style = (selector) => getComputedStyle(document.querySelector(selector));
          return {
            brokenAfterTexts: Array.from(document.querySelectorAll('span[id$="-after"]'))
              .filter((span) => span.getClientRects().length !== 1).map((span) => span.textContent),
            reset: style('input[type=reset]').backgroundColor,
            send: style('input[type=submit]').backgroundColor,
            sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
            smallest: Math.min(...Array.from(document.querySelectorAll('table.mq-form td, table.mq-form input, ' +
              'table.mq-form select, table.mq-form textarea')).map((e) => parseFloat(getComputedStyle(e).fontSize))),
          };
        });
        const wide = await look();
        assert.deepEqual(wide.brokenAfterTexts, []);
        assert.equal(wide.reset, 'rgba(0, 0, 0, 0)', 'the reset button is a frame');
        assert.notEqual(wide.send, 'rgba(0, 0, 0, 0)', 'the send button is filled');
        await page.setViewportSize({ width: 320, height: 900 });
        const phone = await look();
        assert.equal(phone.sideways, 0, 'nothing sideways');
        assert.ok(phone.smallest >= 16, `${phone.smallest} px`);
        assert.deepEqual(phone.brokenAfterTexts, []);
      } finally {
        await page.setViewportSize({ width: 1000, height: 900 });
      }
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

// What has the focus (or the element HANDLE): a control's name (a radio
// button's with its value), or a button's text or name.
function focused(page, handle) {
  return page.evaluate((element) => {
    const e = element || document.activeElement;
    if (!e || e === document.body) return '';
    if (e.type === 'radio') return `${e.name}=${e.value}`;
    if (['submit', 'reset', 'button'].includes(e.type) && e.tagName === 'INPUT') return e.value;
    if (e.name) return e.name;
    return e.getAttribute('aria-label') || e.id || e.textContent.trim() || e.value || e.tagName;
  }, handle);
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
    for (let i = 0; i < order.length; i++) seen.push(await tabTo(page));
    assert.deepEqual(seen, order);

    await load('de');
    assert.equal(await tabTo(page), 'name');
    await page.keyboard.type('J\u00f6rg M\u00fcller');
    assert.equal(await tabTo(page), 'email');
    await page.keyboard.type('joerg@example.com');
    assert.equal(await tabTo(page), 'termin');
    // Both designs: the calendar button opens a dialog with the focus on a day.
    assert.equal(await tabTo(page), calendarButton);
    await page.keyboard.press('Enter');
    // The pop-up takes the focus to a day; the keys walk the days and months.
    await page.locator('.mqcal-popup').waitFor({ state: 'visible' });
    const start = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
    assert.ok(start, 'a day has the focus');
    await page.keyboard.press('PageDown');
    await page.keyboard.press('ArrowRight');
    let picked = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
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
    // The form mailer's answer has loaded, so that no navigation of this page is left for the next test.
    await page.waitForSelector('#sent');
    assert.deepEqual(page.alerts, [], 'no alert for a form filled by keyboard');
    for (const [name, value] of [['name', 'J\u00f6rg M\u00fcller'], ['email', 'joerg@example.com'], ['termin', picked],
      ['anrede', 'Frau'], ['rueckruf', 'Ja'], ['nachricht', 'Guten Tag'], ['thema_a', 'ja'], ['datenschutz', 'ja'],
      ['captcha_code', 'ab12']]) {
      assert.equal(postedValue(received, name), value, name);
    }
    assert.deepEqual(outside, [], 'no request to another host');
  });
});

// ---------------------------------------------------------------- a visitor without sight

// A visitor who cannot see the page: the keyboard to act, the accessibility
// tree (what a screen reader says) to know where they are; no pixels, no
// selectors. They fill in part of the form and send it, meet the summary of
// what is wrong, follow its first link, mend every field the tree calls
// invalid on their way through the form, find the captcha done by their
// browser and send the form.
describe(`${design} page for a visitor without sight`, () => {
  // Few bits, so the browser's work is quick; the form mailer asks for more.
  const WORK_BITS = 12;

  async function tree(page) {
    return accessibilityTree(page);
  }

  async function focusedNode(page) {
    const { focused } = await tree(page);
    assert.ok(focused, 'something has the focus');
    return focused;
  }

  // What a visitor types or presses to mend the invalid control NODE.
  async function mend(page, node) {
    if (node.role === 'textbox' && /date|termin|datum/i.test(node.name)) {
      await page.keyboard.type('12/05/2027');  // the English page's format
    } else if (node.role === 'textbox') {
      await page.keyboard.press('Control+A');
      await page.keyboard.type(node.name.startsWith('E-mail') ? 'joerg@example.com' : 'Good day');
    } else if (node.role === 'combobox') {
      await page.keyboard.press('ArrowDown');
    } else if (node.role === 'radio' || node.role === 'checkbox') {
      await page.keyboard.press('Space');
    } else {
      assert.fail(`no way to mend a ${node.role} "${node.name}"`);
    }
  }

  test('fills in the form, meets the summary, mends the fields, passes the captcha by its work and sends', async () => {
    const page = await load('en', WORK_BITS);
    const texts = languageTexts('English');

    // The captcha says it needs nothing of them: no picture, no code to type.
    let ax = await tree(page);
    const status = ax.nodes.find((node) => node.role === 'status');
    assert.equal(status?.text, texts.txtPageCaptchaDone);
    assert.equal(ax.nodes.find((node) => node.role === 'image' && /picture/i.test(node.name)), undefined);
    assert.equal(ax.nodes.find((node) => node.role === 'textbox' && node.name === 'Security code'), undefined);
    await assertNoViolations(page, 'with the captcha done by the browser');

    // The name, then a half-typed address, and Enter sends.
    await page.keyboard.press('Tab');
    let node = await focusedNode(page);
    assert.deepEqual([node.role, node.name], ['textbox', 'Name *']);
    await page.keyboard.type('J\u00f6rg M\u00fcller');
    await page.keyboard.press('Tab');
    node = await focusedNode(page);
    assert.deepEqual([node.role, node.name, node.description], ['textbox', 'E-mail *', 'We answer to this address.']);
    await page.keyboard.type('joerg@');
    await page.keyboard.press('Enter');

    // The summary has the focus: its heading names it, its links name what is wrong.
    node = await focusedNode(page);
    assert.deepEqual([node.role, node.name], ['group', texts.txtPageErrorSummary]);
    const links = below(node, 'link').map((link) => link.name);
    assert.deepEqual(links, [
      'Please fill in the field E-mail * correctly.',
      'Please fill in the field Preferred date * correctly.',
      'Please choose an entry in the field Title *.',
      'Please choose an option for the field Call back *',
      'Please fill in the field Message * correctly.',
      'At least one box in the list "Topics *" must be ticked.',
      'The box Privacy * must be ticked.',
    ]);
    assert.equal(server.posts.length, 0);

    // The first link leads to the address, which says what is wrong with it.
    await page.keyboard.press('Tab');
    assert.deepEqual([(await focusedNode(page)).role, (await focusedNode(page)).name], ['link', links[0]]);
    await page.keyboard.press('Enter');
    node = await focusedNode(page);
    assert.deepEqual([node.role, node.name, node.invalid], ['textbox', 'E-mail *', true]);
    assert.equal(node.description, `${links[0]} We answer to this address.`);
    await mend(page, node);
    node = await focusedNode(page);
    assert.deepEqual([node.invalid, node.description], [false, 'We answer to this address.']);

    // On through the form: whatever the tree calls invalid is mended, up to the send button.
    const mended = [];
    for (let stops = 0; ; stops++) {
      assert.ok(stops < 40, 'the send button comes');
      await page.keyboard.press('Tab');
      node = await focusedNode(page);
      if (node.role === 'button' && node.name === 'Send') break;
      if (!node.invalid) continue;
      mended.push(`${node.role} ${node.name}`);
      await mend(page, node);
      assert.equal((await focusedNode(page)).invalid, false, `${node.name} is right now`);
    }
    // The Bootstrap page's box has two labels: its caption and the text in the label around it.
    const privacy = design === 'standard' ? 'Privacy *' : 'Privacy * I agree that my details are stored.';
    assert.deepEqual(mended, ['textbox Preferred date *', 'combobox Title *', 'radio Yes', 'textbox Message *',
      'checkbox Advice', `checkbox ${privacy}`]);
    // Nothing is wrong any more: the summary is gone.
    ax = await tree(page);
    assert.equal(ax.nodes.find((item) => item.name === texts.txtPageErrorSummary), undefined);

    const post = server.nextPost();
    await page.keyboard.press('Enter');
    const received = await post;
    // The form mailer's answer has loaded, so that no navigation of this page is left for the next test.
    await page.waitForSelector('#sent');
    assert.deepEqual(page.alerts, []);
    for (const [name, value] of [['name', 'J\u00f6rg M\u00fcller'], ['email', 'joerg@example.com'], ['termin', '12/05/2027'],
      ['rueckruf', 'Yes'], ['nachricht', 'Good day'], ['thema_a', 'ja'], ['datenschutz', 'ja'], ['captcha_code', '']]) {
      assert.equal(postedValue(received, name), value, name);
    }
    assert.deepEqual(postedValues(received, 'thema_b'), [], 'only the ticked box');
    // The work the browser did: a challenge the form mailer handed out for this form, solved.
    const [challenge, number] = postedValue(received, 'mq_work').split(':');
    assert.equal(server.challenges.get(challenge), '1234567');
    assert.match(number, /^\d+$/);
    assert.ok(zeroBitsOfHash(`${challenge}:${number}`) >= WORK_BITS, 'the work is done');
    assert.deepEqual(outside, [], 'no request to another host');
  });
});

// Without script the page cannot do the work: the picture and its code stay,
// and the page asks the form mailer for no challenge.
describe(`${design} page without script`, () => {
  test('shows the captcha picture and its code', async () => {
    server.reset();
    server.offerWork(12);
    const page = await browser.context.newPage();
    try {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setScriptExecutionDisabled', { value: true });
      await page.goto(url.en);
      await page.waitForFunction(() => {
        const picture = document.getElementById('mq_captcha_img');
        return picture.complete && picture.naturalWidth > 0;
      });
      assert.ok(await page.isVisible('#captcha_code'));
      assert.deepEqual(server.requests.filter((r) => r.query.get('action')).map((r) => r.query.get('action')), ['captcha']);
    } finally {
      await page.close();
    }
  });
});

// A visitor quicker than their browser: the form sent while the browser still
// works on the captcha waits, says so, and goes by itself once the work is done.
describe(`${design} page sent before the captcha's work is done`, () => {
  test('waits for the work and then sends', async () => {
    tab.alerts.length = 0;
    server.reset();
    server.offerWork(8);
    const release = server.holdChallenges();
    await browser.context.clearCookies();
    await tab.goto(url.en);
    const page = tab;
    await page.waitForFunction(() => window.mqWork && window.mqWork.state === 'working');
    await page.fill('[name=name]', 'Ann');
    await page.fill('[name=email]', 'ann@example.com');
    await page.fill('[name=termin]', '12/05/2027');
    // The Bootstrap date picker opened over the fields below.
    await page.keyboard.press('Escape');
    await page.selectOption('[name=anrede]', { index: 1 });
    await page.check('[name=rueckruf] >> nth=0');
    await page.fill('[name=nachricht]', 'Hello');
    await page.check('[name=thema_a]');
    await page.check('[name=datenschutz]');
    await page.click(design === 'standard' ? 'input[type=submit]' : 'button[type=submit]');
    const texts = languageTexts('English');
    await page.waitForFunction((text) => document.getElementById('mq_captcha_status').textContent === text,
      texts.txtPageCaptchaSending);
    assert.equal(server.posts.length, 0, 'not sent while the work goes on');
    assert.equal(await page.$('#mq-errors-row:not([hidden])'), null, 'nothing is wrong');

    const post = server.nextPost();
    release();
    const received = await post;
    await page.waitForSelector('#sent');
    assert.deepEqual(page.alerts, []);
    const [challenge, number] = postedValue(received, 'mq_work').split(':');
    assert.ok(server.challenges.has(challenge));
    assert.ok(zeroBitsOfHash(`${challenge}:${number}`) >= 8);
    assert.equal(postedValue(received, 'name'), 'Ann');
  });
});
