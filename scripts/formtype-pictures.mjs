// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the pictures of the design chooser: each language's default project as a
// Standard and as a Bootstrap page, 320 x 200 pixels, into
// resources/formtype_{standard,bootstrap}_{de,en,fr,it}.png. Run it after a change of
// the templates or the default projects (it needs a build and what the browser tests
// need: Chromium and the npm packages in tests/browser), then look at the pictures.
//
//   node scripts/formtype-pictures.mjs
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { routeCdn } from '../tests/browser/lib/cdn.mjs';
import { exportFixture, launchBrowser, paths, startServer } from '../tests/browser/lib/harness.mjs';

const resources = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'resources');
const LANGUAGES = ['de', 'en', 'fr', 'it'];
const DESIGNS = [['standard', '0'], ['bootstrap', '1']];
const PAGE = { width: 1000, height: 625 };
const PICTURE = { width: 320, height: 200 };

// The screenshot made small by the browser itself (a canvas with smooth scaling).
async function shrink(tab, png) {
  const dataUrl = await tab.evaluate(async ({ source, size }) => {
    const image = new Image();
    image.src = source;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = size.width;
    canvas.height = size.height;
    const context = canvas.getContext('2d');
    context.imageSmoothingQuality = 'high';
    context.drawImage(image, 0, 0, size.width, size.height);
    return canvas.toDataURL('image/png');
  }, { source: `data:image/png;base64,${png.toString('base64')}`, size: PICTURE });
  return Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
}

const server = await startServer();
const browser = await launchBrowser();
try {
  await routeCdn(browser.context);
  const tab = await browser.context.newPage();
  for (const language of LANGUAGES) {
    for (const [design, type] of DESIGNS) {
      const html = await exportFixture(path.join(paths.appFolder, `default_${language}.qvf`),
        { extraArgs: ['--form-type', type] });
      const url = server.addPage(`/${design}_${language}.html`, html);
      await tab.setViewportSize(PAGE);
      await tab.goto(url);
      await tab.waitForLoadState('networkidle');
      const png = await tab.screenshot({ type: 'png' });
      await tab.goto('about:blank');
      const file = path.join(resources, `formtype_${design}_${language}.png`);
      fs.writeFileSync(file, await shrink(tab, png));
      console.log(`written ${path.relative(process.cwd(), file)}`);
    }
  }
  await tab.close();
} finally {
  await browser.close();
  await server.close();
}
