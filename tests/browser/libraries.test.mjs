// SPDX-License-Identifier: GPL-3.0-or-later
// The Bootstrap page with its libraries beside it: exported to a file, the
// page gets a folder "<page name>_files/" with Bootstrap's style sheet and
// fonts and, for the date picker of a date field, jQuery and jQuery UI, each
// with its licence, and links them relatively (a page for every visitor has a
// calendar of its own and needs neither). In Chromium with every other host
// cut off, the page asks none of them for anything and keeps its layout.
// Without the setting the page links the CDN, and the integrity values it
// gives match npm's copies of the same versions.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, test } from 'node:test';

import { cdnFile, missingCdnPackages } from './lib/cdn.mjs';
import {
  exportFixtureWithFiles, launchBrowser, makeTempDir, missingPrerequisite, openPage, paths, startServer,
} from './lib/harness.mjs';

const execFileAsync = promisify(execFile);

let server;
let browser;
let tab;
const outside = [];
const exported = {};
const url = {};

// The fixture with its settings changed: each [from, to] replaced in the stored text.
function variant(fixture, name, changes) {
  const dir = path.resolve(makeTempDir('variant-'));
  let text = fs.readFileSync(path.join(paths.fixtures, fixture), 'utf8');
  for (const [from, to] of changes) {
    assert.ok(text.includes(from), `${fixture} holds ${from}`);
    text = text.replace(from, to);
  }
  const file = path.join(dir, name);
  fs.writeFileSync(file, text);
  return file;
}

const bootstrap = { extraArgs: ['--form-type', '1', '--language', 'Deutsch'] };

before(async () => {
  const problem = missingPrerequisite() || missingCdnPackages();
  if (problem) throw new Error(`the browser tests cannot run: ${problem}`);
  server = await startServer();
  const cdnVariant = variant('every_kind_de.qvf', 'cdn.qvf', [['<chkLocalLibraries>-1</chkLocalLibraries>', '']]);
  // The date picker's page: the form without the page for every visitor.
  const pickerVariant = variant('every_kind_de.qvf', 'picker.qvf', [['<chkAccessiblePage>-1</chkAccessiblePage>', '']]);
  [exported.local, exported.spaced, exported.cdn, exported.noDate, exported.accessible] = await Promise.all([
    exportFixtureWithFiles(pickerVariant, { ...bootstrap, name: 'every_kind_de.html' }),
    exportFixtureWithFiles('every_kind_de.qvf', { ...bootstrap, name: 'Kontakt & Frage #1.html' }),
    exportFixtureWithFiles(cdnVariant, bootstrap),
    // The default project: a contact form without a date field.
    exportFixtureWithFiles(path.join(paths.appFolder, 'default_de.qvf'), bootstrap),
    exportFixtureWithFiles('every_kind_de.qvf', bootstrap),
  ]);
  url.local = server.addPage('/every_kind_de.html', exported.local.page);
  server.addFiles('', exported.local.files);
  url.spaced = server.addPage(`/${encodeURIComponent('Kontakt & Frage #1.html')}`, exported.spaced.page);
  server.addFiles('', exported.spaced.files);
  url.cdn = server.addPage('/cdn.html', exported.cdn.page);
  browser = await launchBrowser();
  // The network is cut: every host but this server is refused.
  await browser.context.route((u) => u.hostname !== '127.0.0.1', async (route) => {
    outside.push(route.request().url());
    await route.abort('internetdisconnected');
  });
  tab = await openPage(browser);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function load(pageUrl) {
  outside.length = 0;
  server.reset();
  await tab.setViewportSize({ width: 1200, height: 900 });
  await tab.goto(pageUrl);
  await tab.waitForLoadState('load');
  return tab;
}

// What Bootstrap's style sheet does to the page: every text field as wide as
// its column and of Bootstrap's height, the grid's gutter inside the columns,
// and each label inside its own column.
async function layout(page) {
  return page.evaluate(() => {
    const input = document.querySelector('[name=name]');
    const row = input.closest('.row');
    const [labelColumn, fieldColumn] = row.children;
    const label = labelColumn.querySelector('label');
    const box = (e) => e.getBoundingClientRect();
    const style = getComputedStyle(input);
    return {
      inputFillsColumn: Math.abs(box(input).width - (box(fieldColumn).width - 30)) < 1,
      boxSizing: style.boxSizing,
      inputHeight: style.height,
      gutter: getComputedStyle(labelColumn).paddingLeft,
      labelInColumn: box(label).left >= box(labelColumn).left && box(label).right <= box(labelColumn).right + 0.5,
    };
  });
}

const bootstrapLayout = { inputFillsColumn: true, boxSizing: 'border-box', inputHeight: '34px', gutter: '15px', labelInColumn: true };

describe('a Bootstrap page with its libraries beside it', () => {
  test('the export writes the libraries the page links, each with its licence, and nothing from another host', async () => {
    const written = exported.local.files.map((f) => f.path).sort();
    for (const file of ['bootstrap/css/bootstrap.min.css', 'bootstrap/LICENSE', 'bootstrap/fonts/LICENSE',
      'bootstrap/fonts/glyphicons-halflings-regular.woff2', 'jquery/jquery.min.js', 'jquery/LICENSE',
      'jquery-ui/jquery-ui.min.js', 'jquery-ui/themes/base/jquery-ui.min.css', 'jquery-ui/LICENSE']) {
      assert.ok(written.includes(`every_kind_de_files/${file}`), file);
    }
    assert.ok(written.every((f) => f.startsWith('every_kind_de_files/')), written.join(', '));
    const text = exported.local.page.toString('utf8');
    assert.doesNotMatch(text, /https?:\/\/(?!127\.0\.0\.1)[^"\s]*\.(?:css|js)/, 'no library from another host');
    assert.doesNotMatch(text, /<script src="[^"]*bootstrap(?:\.min)?\.js"/, "Bootstrap's own scripts are not used");
    assert.match(text, /<link rel="stylesheet" href="every_kind_de_files\/bootstrap\/css\/bootstrap\.min\.css">/);
  });

  test('with the network cut, the page asks no other host and keeps the layout of Bootstrap and the date picker', async () => {
    const page = await load(url.local);
    await page.focus('[name=termin]');
    await page.locator('#ui-datepicker-div').waitFor({ state: 'visible' });
    await page.click('button[type=submit]');
    assert.deepEqual(outside, [], 'no request to another host');
    const missing = server.requests.filter((r) => r.path.includes('_files/') && !exported.local.files.some(
      (f) => `/${f.path.split('/').map(encodeURIComponent).join('/')}` === r.path));
    assert.deepEqual(missing, [], 'every library the page asks for is beside it');
    assert.deepEqual(await layout(page), bootstrapLayout);
    assert.equal(await page.evaluate(() => typeof window.jQuery.datepicker), 'object');
  });

  test('a page without the date picker gets Bootstrap alone: no jQuery, no jQuery UI', async () => {
    // Without a date field, and with one on a page for every visitor, which has a calendar of its own.
    for (const page of [exported.noDate, exported.accessible, exported.spaced]) {
      assert.deepEqual([...new Set(page.files.map((f) => f.path.split('/')[1]))], ['bootstrap']);
      assert.doesNotMatch(page.page.toString('utf8'), /<(?:script src|link rel="stylesheet" href)="[^"]*jquery/i);
    }
  });

  test('a page name with blanks and signs links its folder in escaped form', async () => {
    assert.ok(exported.spaced.files.some((f) => f.path === 'Kontakt & Frage #1_files/bootstrap/css/bootstrap.min.css'));
    assert.match(exported.spaced.page.toString('utf8'), /href="Kontakt%20%26%20Frage%20%231_files\/bootstrap\/css\/bootstrap\.min\.css"/);
    const page = await load(url.spaced);
    assert.deepEqual(outside, []);
    assert.deepEqual(await layout(page), bootstrapLayout);
  });

  test('the same page on the CDN falls apart when the network is cut', async () => {
    const page = await load(url.cdn);
    assert.ok(outside.some((u) => u.includes('bootstrap@3.4.1/dist/css/bootstrap.min.css')), outside.join(', '));
    const broken = await layout(page);
    assert.notEqual(broken.boxSizing, 'border-box');
    assert.equal(broken.inputFillsColumn, false);
    assert.equal(broken.gutter, '0px');
  });
});

describe('the CDN links', () => {
  test('carry integrity values that match npm\'s copies of the same versions', async () => {
    const pages = [exported.cdn.page.toString('utf8'),
      (await exportFixtureWithFiles('bootstrap_contact.qvf', { extraArgs: ['--form-type', '1'] })).page.toString('utf8')];
    let checked = 0;
    for (const text of pages) {
      for (const [, tag] of text.matchAll(/(<(?:link|script)[^>]*cdn\.jsdelivr\.net[^>]*>)/g)) {
        const address = /(?:href|src)="([^"]+)"/.exec(tag)[1];
        const integrity = /integrity="sha384-([^"]+)"/.exec(tag)?.[1];
        assert.ok(integrity, `${address} has an integrity value`);
        assert.match(tag, /crossorigin="anonymous"/);
        const file = cdnFile(address);
        assert.equal(file.status, 200, address);
        assert.equal(crypto.createHash('sha384').update(file.body).digest('base64'), integrity, address);
        checked++;
      }
    }
    // The stored project's page keeps all five links; the page for every visitor only Bootstrap's style sheet.
    assert.equal(checked, 5 + 1);
  });

  test('the page on standard output keeps them and says so', async () => {
    const dir = path.resolve(makeTempDir('stdout-'));
    const { stdout, stderr } = await execFileAsync(paths.cli, ['export', path.join(paths.fixtures, 'every_kind_de.qvf'),
      '--form-type', '1', '--form-id', '1', '--app-folder', paths.appFolder, '--data-folder', path.join(dir, 'data')]);
    assert.match(stdout, /https:\/\/cdn\.jsdelivr\.net\/npm\/bootstrap@3\.4\.1\/dist\/css\/bootstrap\.min\.css/);
    assert.match(stdout, /<!-- This copy of the page loads its libraries from their CDN addresses/);
    assert.match(stderr, /standard output loads its libraries from their CDN addresses/);
    assert.deepEqual(fs.readdirSync(dir).filter((f) => f.endsWith('_files')), []);
    fs.rmSync(dir, { recursive: true, force: true });
  });
});
