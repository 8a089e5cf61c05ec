// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the browser tests: where things are, exporting a fixture
// project with the real command line program, the local form-mailer server and
// Debian's Chromium driven by playwright-core.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const browserDir = path.resolve(here, '..');
const sourceDir = path.resolve(browserDir, '..', '..');

// ctest hands these in; the defaults serve a run by hand from the default build folder.
export const paths = {
  cli: process.env.MQ_CLI || path.join(sourceDir, 'build', 'bin', 'mailquill-cli'),
  appFolder: process.env.MQ_APP_FOLDER || path.join(sourceDir, 'build', 'bin'),
  fixtures: process.env.MQ_BROWSER_FIXTURES || path.join(sourceDir, 'tests', 'fixtures', 'browser'),
  work: process.env.MQ_BROWSER_WORK || path.join(sourceDir, 'build', 'browser-tests'),
  chromium: '/usr/bin/chromium',
};

// The fixtures name the form mailer "http://127.0.0.1:PORT/formmail.php"; the
// real port is known only once the server listens, so every page is served with
// this text replaced by the server's address.
export const PORT_PLACEHOLDER = '127.0.0.1:PORT';

// The key byte the form mailer shares with the program (the program's default).
export const SCRAMBLE_KEY = 77;

// Reverses the scrambling of a value meant for the form mailer: Base64, then
// exclusive or of every byte with the key. Returns the bytes as UTF-8 text.
export function unscramble(base64) {
  const bytes = Buffer.from(base64, 'base64');
  for (let i = 0; i < bytes.length; i++) bytes[i] ^= SCRAMBLE_KEY;
  return bytes.toString('utf8');
}

// A clear reason why the suite cannot run, or null. `make test` installs both.
export function missingPrerequisite() {
  if (!fs.existsSync(paths.chromium)) {
    return `${paths.chromium} is missing: install Debian's "chromium" package (make test or scripts/install-deps.sh does)`;
  }
  if (!fs.existsSync(path.join(browserDir, 'node_modules', 'playwright-core'))) {
    return `playwright-core is not installed: run "npm ci" in ${browserDir} (make test or scripts/install-deps.sh does)`;
  }
  if (!fs.existsSync(paths.cli)) {
    return `${paths.cli} is missing: build the project first`;
  }
  return null;
}

// Reads the texts of one language of the program's language table.
export function languageTexts(language = 'Deutsch') {
  const text = fs.readFileSync(path.join(paths.appFolder, 'lang.ini'), 'utf8');
  const texts = {};
  let inSection = false;
  for (const rawLine of text.split(/\r?\n/)) {
    const line = rawLine.trim();
    if (line.startsWith('[')) {
      inSection = line === `[${language}]`;
    } else if (inSection) {
      const eq = line.indexOf('=');
      if (eq > 0) texts[line.slice(0, eq)] = line.slice(eq + 1);
    }
  }
  return texts;
}

const execFileAsync = promisify(execFile);

export function makeTempDir(prefix) {
  fs.mkdirSync(paths.work, { recursive: true });
  return fs.mkdtempSync(path.join(paths.work, prefix));
}

// Exports FIXTURE (a file name in the fixture folder) with the real program and
// returns the page's bytes. Every export uses a fresh data folder, so the
// program runs with its default settings (language "Deutsch", key 77).
export async function exportFixture(fixture, options = {}) {
  return (await exportFixtureWithFiles(fixture, options)).page;
}

// The files of DIR below it, as { path (with "/"), bytes }.
function filesBelow(dir, prefix = '') {
  const files = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    const relative = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) files.push(...filesBelow(full, relative));
    else files.push({ path: relative, bytes: fs.readFileSync(full) });
  }
  return files;
}

// As exportFixture, exported as the page file NAME (default: the fixture's
// name with ".html"), and also returns what the export wrote beside the page
// (the libraries folder of a Bootstrap page that keeps them there):
// { page, files: [{ path relative to the page's folder, bytes }] }.
export async function exportFixtureWithFiles(fixture, { formId = '1234567', extraArgs = [], name } = {}) {
  const dir = makeTempDir('export-');
  const pageName = name || path.basename(fixture).replace(/\.qvf$/, '.html');
  const outDir = path.join(dir, 'out');
  fs.mkdirSync(outDir);
  const out = path.join(outDir, pageName);
  try {
    await execFileAsync(paths.cli, ['export', path.isAbsolute(fixture) ? fixture : path.join(paths.fixtures, fixture), '-o', out,
      '--form-id', formId, '--app-folder', paths.appFolder, '--data-folder', path.join(dir, 'data'),
      ...extraArgs]);
  } catch (error) {
    throw new Error(`mailquill-cli export ${fixture} failed: ${error.stderr || error.message}`);
  }
  const page = fs.readFileSync(out);
  const files = filesBelow(outDir).filter((file) => file.path !== pageName);
  fs.rmSync(dir, { recursive: true, force: true });
  return { page, files };
}

// ---------------------------------------------------------------- captcha picture

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function pngChunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// A small striped RGB picture that looks a little like a captcha; SEED varies it.
export function captchaPng(seed = 0, width = 120, height = 40) {
  const rows = [];
  for (let y = 0; y < height; y++) {
    const row = Buffer.alloc(1 + width * 3);
    for (let x = 0; x < width; x++) {
      const stripe = ((x + y + seed * 7) >> 3) & 1;
      const wave = Math.abs(((x * 3 + seed * 11) % 40) - 20) === Math.abs(y - 20);
      const [r, g, b] = wave ? [31, 111, 235] : stripe ? [232, 238, 246] : [246, 248, 251];
      row[1 + x * 3] = r;
      row[2 + x * 3] = g;
      row[3 + x * 3] = b;
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bit depth
  header[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk('IHDR', header),
    pngChunk('IDAT', zlib.deflateSync(Buffer.concat(rows))),
    pngChunk('IEND', Buffer.alloc(0)),
  ]);
}

// ---------------------------------------------------------------- multipart bodies

// Splits a multipart/form-data body into its parts: { name, filename, type, data }.
export function parseMultipart(body, contentType) {
  const match = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType || '');
  if (!match) throw new Error(`not a multipart body: ${contentType}`);
  const delimiter = Buffer.from(`--${match[1] || match[2]}`, 'latin1');
  const parts = [];
  let start = body.indexOf(delimiter);
  while (start >= 0) {
    const afterDelimiter = start + delimiter.length;
    if (body.slice(afterDelimiter, afterDelimiter + 2).toString('latin1') === '--') break;
    const headerStart = afterDelimiter + 2;  // CR LF after the delimiter
    const headerEnd = body.indexOf('\r\n\r\n', headerStart, 'latin1');
    const next = body.indexOf(delimiter, headerEnd);
    if (headerEnd < 0 || next < 0) throw new Error('truncated multipart body');
    const headers = body.slice(headerStart, headerEnd).toString('utf8');
    const disposition = /content-disposition:[^\r\n]*/i.exec(headers)?.[0] || '';
    parts.push({
      name: /\bname="([^"]*)"/i.exec(disposition)?.[1],
      filename: /\bfilename="([^"]*)"/i.exec(disposition)?.[1],
      type: /content-type:\s*([^\r\n]*)/i.exec(headers)?.[1],
      data: body.slice(headerEnd + 4, next - 2),  // the CR LF before the next delimiter is not data
    });
    start = next;
  }
  return parts;
}

// ---------------------------------------------------------------- the form-mailer server

const fileTypes = {
  '.css': 'text/css; charset=utf-8', '.js': 'application/javascript; charset=utf-8', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.woff': 'font/woff', '.woff2': 'font/woff2', '.ttf': 'font/ttf',
  '.eot': 'application/vnd.ms-fontobject',
};

// The count of zero bits the SHA-256 hash of TEXT begins with: the measure of
// the work a page for every visitor does for its captcha ("challenge:number").
export function zeroBitsOfHash(text) {
  const hash = crypto.createHash('sha256').update(text, 'latin1').digest();
  let bits = 0;
  for (const byte of hash) {
    if (byte === 0) {
      bits += 8;
      continue;
    }
    return bits + Math.clz32(byte) - 24;
  }
  return bits;
}

// Serves the exported pages and plays the form mailer on 127.0.0.1: it records
// every request and every post, and answers the captcha request with a PNG.
// Once offerWork(BITS) is called it also hands out challenges for the
// browser's captcha work ("?action=challenge", as the form mailer does), each
// asking for that many zero bits; `challenges` keeps what it handed out
// (challenge -> form id). Before that it knows no challenge, as a form mailer
// of an older version, and the page keeps its picture.
export async function startServer() {
  let workBits = 0;
  const pages = new Map();
  const files = new Map();
  const requests = [];
  const posts = [];
  const postWaiters = [];
  const challenges = new Map();
  // Answers to challenge requests held back until the test lets them go.
  let heldChallenges = null;
  let captchaCount = 0;

  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => {
      const body = Buffer.concat(chunks);
      requests.push({ method: req.method, path: url.pathname, query: url.searchParams, url: req.url });
      if (url.pathname === '/formmail.php' && req.method === 'POST') {
        let post;
        try {
          post = { contentType: req.headers['content-type'], parts: parseMultipart(body, req.headers['content-type']) };
        } catch (error) {
          post = { contentType: req.headers['content-type'], error: error.message, raw: body };
        }
        posts.push(post);
        postWaiters.splice(0).forEach((resolve) => resolve(post));
        res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
        res.end('<!DOCTYPE html><html><head><title>Gesendet</title></head><body><p id="sent">Gesendet</p></body></html>');
      } else if (url.pathname === '/formmail.php' && url.searchParams.get('action') === 'challenge' && workBits) {
        const challenge = crypto.randomBytes(16).toString('hex');
        challenges.set(challenge, url.searchParams.get('id'));
        const answer = () => {
          res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
          res.end(JSON.stringify({ challenge, bits: workBits }));
        };
        if (heldChallenges) heldChallenges.push(answer);
        else answer();
      } else if (url.pathname === '/formmail.php' && url.searchParams.get('action') === 'captcha') {
        res.writeHead(200, { 'Content-Type': 'image/png', 'Cache-Control': 'no-store' });
        res.end(captchaPng(captchaCount++));
      } else if (pages.has(url.pathname)) {
        // No charset in the header: the page's own meta element decides.
        res.writeHead(200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-store' });
        res.end(pages.get(url.pathname));
      } else if (files.has(url.pathname)) {
        const type = fileTypes[path.extname(url.pathname)] || 'application/octet-stream';
        res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
        res.end(files.get(url.pathname));
      } else {
        res.writeHead(404, { 'Content-Type': 'text/plain' });
        res.end('not found');
      }
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  const origin = `http://127.0.0.1:${port}`;

  return {
    origin,
    requests,
    posts,
    challenges,
    // Serves BYTES (a page exported in any encoding) at URL_PATH, with the
    // placeholder address of the fixtures turned into this server's address.
    addPage(urlPath, bytes) {
      const text = bytes.toString('latin1').split(PORT_PLACEHOLDER).join(`127.0.0.1:${port}`);
      pages.set(urlPath, Buffer.from(text, 'latin1'));
      return origin + urlPath;
    },
    // The next post, or an error after TIMEOUT milliseconds.
    nextPost(timeout = 5000) {
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('the form was not posted')), timeout);
        postWaiters.push((post) => {
          clearTimeout(timer);
          resolve(post);
        });
      });
    },
    // Serves each of FILES ({ path, bytes }, as exportFixtureWithFiles gives
    // them) at the folder URL_FOLDER followed by its path, decoded as a
    // browser asks for it.
    addFiles(urlFolder, fileList) {
      for (const file of fileList) files.set(`${urlFolder}/${file.path.split('/').map(encodeURIComponent).join('/')}`, file.bytes);
    },
    offerWork(bits) {
      workBits = bits;
    },
    // Holds the answers to challenge requests back; the function returned lets them go.
    holdChallenges() {
      heldChallenges = [];
      return () => {
        const held = heldChallenges || [];
        heldChallenges = null;
        held.forEach((answer) => answer());
      };
    },
    reset() {
      requests.length = 0;
      posts.length = 0;
      challenges.clear();
      heldChallenges = null;
    },
    close() {
      server.closeAllConnections?.();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

// ---------------------------------------------------------------- Chromium

// Starts Debian's Chromium with a fresh profile; its configuration and cache
// folders lie in the build folder, never in the user's home.
export async function launchBrowser() {
  const { chromium } = await import('playwright-core');
  const profileRoot = makeTempDir('chromium-');
  const env = { ...process.env };
  env.XDG_CONFIG_HOME = path.join(profileRoot, 'config');
  env.XDG_CACHE_HOME = path.join(profileRoot, 'cache');
  const context = await chromium.launchPersistentContext(path.join(profileRoot, 'profile'), {
    executablePath: paths.chromium,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    env,
    viewport: { width: 1000, height: 900 },
    locale: 'de-DE',
  });
  context.setDefaultTimeout(10000);
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profileRoot, { recursive: true, force: true });
    },
  };
}

// Opens a new tab that records every alert (and accepts it) in `alerts`.
export async function openPage(browser, url) {
  const page = await browser.context.newPage();
  const alerts = [];
  page.on('dialog', async (dialog) => {
    alerts.push(dialog.message());
    await dialog.accept();
  });
  page.alerts = alerts;
  if (url) await page.goto(url);
  return page;
}

// ---------------------------------------------------------------- sending a form

// The alert a required field shows when the project gives no message of its own.
export function defaultAlert(texts, label) {
  return `${texts.txtCalender3} ${label} ${texts.txtCalender4}`;
}

// Clicking a page's send button (SELECTOR) for a form that must be refused or
// sent. SERVER is a function giving the suite's form mailer (it starts in a hook).
export function formSubmitters(server, selector) {
  return {
    // Returns the alert; checks that nothing was posted and the page stayed.
    async submitRefused(page) {
      const dialog = page.waitForEvent('dialog', { timeout: 3000 });
      const pageUrl = page.url();
      await page.click(selector);
      await dialog;
      await page.waitForTimeout(100);  // room for a post that must not come
      assert.equal(server().posts.length, 0, 'a refused form must not be posted');
      assert.equal(page.url(), pageUrl);
      return page.alerts.at(-1);
    },
    // Returns the post; checks that no alert came.
    async submitAccepted(page) {
      const post = server().nextPost();
      await page.click(selector);
      const received = await post;
      assert.deepEqual(page.alerts, [], 'no alert for a valid form');
      assert.equal(received.error, undefined, received.error);
      await page.waitForSelector('#sent');
      return received;
    },
  };
}

// The posted values of NAME (text parts decoded with ENCODING).
export function postedValues(post, name, encoding = 'utf8') {
  return post.parts.filter((part) => part.name === name).map((part) => part.data.toString(encoding));
}

// The one posted value of NAME.
export function postedValue(post, name, encoding = 'utf8') {
  const values = postedValues(post, name, encoding);
  assert.equal(values.length, 1, `"${name}" must be posted exactly once, got ${JSON.stringify(values)}`);
  return values[0];
}

// The robot filters of both designs: the hidden text input stays empty, and the
// page's script tells how long the page was open, in whole milliseconds.
export function assertRobotFilters(post) {
  assert.equal(postedValue(post, 'mq_hp'), '', 'the robot trap stays empty');
  assert.match(postedValue(post, 'mq_elapsed'), /^\d+$/, 'the time the page was open');
}

// The trap input is there for robots only: out of sight, out of the tab order,
// hidden from screen readers and from the browser's autofill.
export async function assertRobotTrapHidden(page) {
  const trap = await page.$eval('[name=mq_hp]', (input) => {
    const box = input.getBoundingClientRect();
    return { right: box.right, tabIndex: input.tabIndex, ariaHidden: !!input.closest('[aria-hidden="true"]'),
             autocomplete: input.getAttribute('autocomplete') };
  });
  assert.ok(trap.right <= 0, 'left of the page');
  assert.deepEqual([trap.tabIndex, trap.ariaHidden, trap.autocomplete], [-1, true, 'off']);
}

// The form-wide settings both contact fixtures give the form mailer: the
// recipients, the captcha setting and the extra mail text travel scrambled,
// the rest in plain text. ORIGIN is the local form mailer's address.
export function assertContactSettings(post, origin) {
  const scrambled = {
    admin: 'info@example.com', admin1: 'team@example.com', admin2: 'chef@example.org',
    settings: 'true', settings_mailtext: 'Neue Anfrage#br#von der Website',
  };
  for (const [name, plain] of Object.entries(scrambled)) {
    const value = postedValue(post, name);
    assert.notEqual(value, plain, `${name} must not travel in plain text`);
    assert.equal(unscramble(value), plain, name);
  }
  const plainValues = {
    formid: '1234567', settings_crypt: '1', settings_subject: 'Anfrage über die Website',
    settings_redirect: `${origin}/danke.html`, settings_mailformat: 'html', settings_copyfields: '-1',
    settings_ipinfo: '0', settings_hideemptyfields: '-1', settings_encoding: 'utf-8', ReturnToSender: '-1',
  };
  for (const [name, value] of Object.entries(plainValues)) assert.equal(postedValue(post, name), value, name);
}
