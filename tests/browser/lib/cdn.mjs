// SPDX-License-Identifier: GPL-3.0-or-later
// The Bootstrap page loads Bootstrap, jQuery and jQuery UI from the public CDN
// address cdn.jsdelivr.net/npm/PACKAGE@VERSION/PATH. The tests answer those
// requests from the npm packages installed beside them (devDependencies in
// package.json), byte for byte, so the page's integrity hashes are checked
// against the very files a visitor's browser would get. No request leaves the
// machine: any other outside address is refused and recorded.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const modulesDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'node_modules');

export const CDN_PREFIX = 'https://cdn.jsdelivr.net/npm/';

const contentTypes = {
  '.css': 'text/css; charset=utf-8',
  '.js': 'application/javascript; charset=utf-8',
  '.png': 'image/png',
  '.gif': 'image/gif',
  '.svg': 'image/svg+xml',
  '.woff': 'font/woff',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
  '.eot': 'application/vnd.ms-fontobject',
  '.map': 'application/json',
};

const fileCache = new Map();

// A clear reason why the CDN addresses cannot be served, or null.
export function missingCdnPackages(names = ['bootstrap', 'jquery', 'jquery-ui']) {
  const missing = names.filter((name) => !fs.existsSync(path.join(modulesDir, name, 'package.json')));
  if (missing.length === 0) return null;
  return `the npm packages ${missing.join(', ')} are not installed: run "npm ci" in ${path.dirname(modulesDir)}` +
    ' (make test or scripts/install-deps.sh does)';
}

// The installed copy of a CDN address as { status, body, type }: 404 for a
// package that is not installed, another version than the installed one, or a
// path outside the package.
export function cdnFile(url) {
  const match = /^https:\/\/cdn\.jsdelivr\.net\/npm\/((?:@[^/@]+\/)?[^/@]+)@([^/]+)\/([^?#]+)/.exec(url);
  if (!match) return { status: 404, body: Buffer.from(`not a package address: ${url}`), type: 'text/plain' };
  const [, name, version, file] = match;
  const packageDir = path.join(modulesDir, name);
  let installed;
  try {
    installed = JSON.parse(fs.readFileSync(path.join(packageDir, 'package.json'), 'utf8')).version;
  } catch {
    return { status: 404, body: Buffer.from(`${name} is not installed (npm ci)`), type: 'text/plain' };
  }
  if (installed !== version) {
    return { status: 404, body: Buffer.from(`${name}@${version} asked for, ${installed} installed`), type: 'text/plain' };
  }
  const full = path.resolve(packageDir, decodeURIComponent(file));
  if (!full.startsWith(packageDir + path.sep) || !fs.existsSync(full) || !fs.statSync(full).isFile()) {
    return { status: 404, body: Buffer.from(`no ${file} in ${name}@${version}`), type: 'text/plain' };
  }
  if (!fileCache.has(full)) fileCache.set(full, fs.readFileSync(full));
  return {
    status: 200,
    body: fileCache.get(full),
    type: contentTypes[path.extname(full)] || 'application/octet-stream',
  };
}

// Answers every request of CONTEXT (a playwright browser context) that does not
// go to 127.0.0.1: CDN package addresses from the installed packages, anything
// else with a refusal. Returns the log { served, missing, refused } of URLs.
export async function routeCdn(context) {
  const log = { served: [], missing: [], refused: [] };
  await context.route((url) => url.hostname !== '127.0.0.1', async (route) => {
    const url = route.request().url();
    if (!url.startsWith(CDN_PREFIX)) {
      log.refused.push(url);
      await route.abort('blockedbyclient');
      return;
    }
    const file = cdnFile(url);
    (file.status === 200 ? log.served : log.missing).push(url);
    await route.fulfill({
      status: file.status,
      body: file.body,
      headers: {
        'Content-Type': file.type,
        // The page asks with crossorigin="anonymous" for its integrity checks, as the CDN allows.
        'Access-Control-Allow-Origin': '*',
        'Cache-Control': 'public, max-age=31536000',
      },
    });
  });
  return log;
}
