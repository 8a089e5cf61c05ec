// SPDX-License-Identifier: GPL-3.0-or-later
// axe-core, the engine behind most accessibility audits, run inside a page in
// Chromium. The version is pinned in package.json; its script is read from the
// installed npm package and put into the page under test, so nothing is
// fetched.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const modulesDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'node_modules');

// The rule sets a published page must pass: WCAG 2.0, 2.1 and 2.2 at levels A
// and AA, and axe's best practices.
export const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

let source = null;

// A clear reason why axe cannot run, or null.
export function missingAxe() {
  return fs.existsSync(path.join(modulesDir, 'axe-core', 'axe.min.js'))
    ? null : `axe-core is not installed: run "npm ci" in ${path.dirname(modulesDir)} (make test does)`;
}

export function axeVersion() {
  return JSON.parse(fs.readFileSync(path.join(modulesDir, 'axe-core', 'package.json'), 'utf8')).version;
}

// The violations of PAGE (a playwright page) as it stands, each as one line:
// the rule, its impact, the help text and the elements it found, so that a
// failing assertion says what to mend.
export async function axeViolations(page, tags = AXE_TAGS) {
  if (source === null) source = fs.readFileSync(path.join(modulesDir, 'axe-core', 'axe.min.js'), 'utf8');
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ content: source });
  const violations = await page.evaluate(async (runOnly) => {
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: runOnly }, resultTypes: ['violations'] });
    return result.violations.map((v) => ({
      id: v.id, impact: v.impact, help: v.help,
      nodes: v.nodes.map((n) => `${n.target.join(' ')}: ${n.failureSummary.replace(/\s+/g, ' ')}`),
    }));
  }, tags);
  return violations.map((v) => `${v.id} (${v.impact}): ${v.help}\n    ${v.nodes.join('\n    ')}`);
}
