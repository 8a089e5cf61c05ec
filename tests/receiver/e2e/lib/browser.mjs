// SPDX-License-Identifier: GPL-3.0-or-later
// Chromium for the receiver's end-to-end runs: the browser tests' harness
// (playwright-core, Debian's Chromium, CDN addresses answered from the npm
// packages), with the site's host name mapped to 127.0.0.1.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

import { makeTempDir, openPage } from '../../../browser/lib/harness.mjs';
import { missingCdnPackages, routeCdn } from '../../../browser/lib/cdn.mjs';
import { sourceDir } from '../../servers/servers.mjs';
import { SITE_HOST } from './site.mjs';

export { openPage };

const browserTests = path.join(sourceDir, 'tests', 'browser');
export const CHROMIUM = '/usr/bin/chromium';

export function missingBrowserPrerequisite() {
  if (!fs.existsSync(CHROMIUM)) return `${CHROMIUM} is missing: install Debian's "chromium" package`;
  if (!fs.existsSync(path.join(browserTests, 'node_modules', 'playwright-core'))) {
    return `playwright-core is not installed: run "npm ci" in ${browserTests} (make test does)`;
  }
  return missingCdnPackages();
}

// Starts Chromium with a fresh profile in which SITE_HOST is 127.0.0.1. Pages
// may load the Bootstrap page's CDN files (answered locally); any other address
// outside the site is refused.
export async function launchSiteBrowser() {
  const { chromium } = createRequire(path.join(browserTests, 'package.json'))('playwright-core');
  const profileRoot = makeTempDir('receiver-chromium-');
  const env = { ...process.env, XDG_CONFIG_HOME: path.join(profileRoot, 'config'), XDG_CACHE_HOME: path.join(profileRoot, 'cache') };
  const context = await chromium.launchPersistentContext(path.join(profileRoot, 'profile'), {
    executablePath: CHROMIUM,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--host-resolver-rules=MAP ${SITE_HOST} 127.0.0.1, EXCLUDE 127.0.0.1`],
    env,
    viewport: { width: 1000, height: 900 },
    locale: 'de-DE',
  });
  context.setDefaultTimeout(15000);
  const cdn = await routeCdn(context);
  // Registered last, so it is asked first: the site itself goes to the network (that is, 127.0.0.1).
  await context.route((url) => url.hostname === SITE_HOST, (route) => route.continue());
  return {
    context,
    cdn,
    async close() {
      await context.close();
      fs.rmSync(profileRoot, { recursive: true, force: true });
    },
  };
}
