// SPDX-License-Identifier: GPL-3.0-or-later
// Two more checkers beside axe-core, each pinned in package.json and run from
// its npm package, so nothing is fetched:
//
// - HTML_CodeSniffer (the engine pa11y runs), put into the page under test and
//   run there with the standard WCAG2AA; its errors count, as pa11y's do by
//   default (its warnings and notices ask a person to look).
// - The Nu HTML Checker (vnu.jar, the W3C's validator) with Debian's Java,
//   over files written to a folder: once for all pages of a suite, since
//   Java takes seconds to start. Its errors count, its warnings do not.
//
// Each checker has faults of its own. KNOWN_FAULTS names each one these pages
// meet, with the reason why it is the checker's and not the page's; anything
// else a checker reports fails the test, and so does an entry that no longer
// matches anything (mend the list when a checker or a page changes).
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const execFileAsync = promisify(execFile);
const modulesDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', 'node_modules');
const htmlcsFile = path.join(modulesDir, 'html_codesniffer', 'build', 'HTMLCS.js');
const vnuJar = path.join(modulesDir, 'vnu-jar', 'build', 'dist', 'vnu.jar');
const java = '/usr/bin/java';

export const HTMLCS_STANDARD = 'WCAG2AA';

// checker: 'htmlcs' or 'vnu'; designs: the page designs that meet it; code: the
// checker's code or message; where: the element (HTML_CodeSniffer: a selector
// the element matches) or the source extract (Nu checker) it is reported at.
export const KNOWN_FAULTS = [
  {
    checker: 'htmlcs',
    designs: ['standard'],
    code: /^WCAG2AA\.Principle1\.Guideline1_3\.1_3_1\.F92,ARIA4$/,
    where: 'table#mq_form_table[role="presentation"]',
    reason: 'HTML_CodeSniffer reports any element with role "presentation" that holds anything but div, span, b '
      + 'or i. The role takes away the table\'s own meaning only (the table, its rows and cells, WAI-ARIA 1.2, '
      + '"presentation"); the heading, labels and controls inside keep theirs, which is what the layout table of '
      + 'the Standard page needs so that a screen reader does not read a grid (WCAG technique F49).',
  },
  {
    checker: 'vnu',
    designs: ['bootstrap'],
    code: /^CSS: (Unrecognized at-rule “@container”|“container”: Property “container” doesn't exist\.)$/,
    where: /@container|mq-form \/ inline-size/,
    reason: 'The Nu checker\'s CSS parser predates container queries (CSS Containment Module Level 3), which every '
      + 'current browser supports; the Bootstrap page stacks its labels above their fields with them when the '
      + 'label column would break words.',
  },
];

// A clear reason why the checkers cannot run, or null.
export function missingCheckers() {
  if (!fs.existsSync(htmlcsFile)) return `html_codesniffer is not installed: run "npm ci" in ${path.dirname(modulesDir)} (make test does)`;
  if (!fs.existsSync(vnuJar)) return `vnu-jar is not installed: run "npm ci" in ${path.dirname(modulesDir)} (make test does)`;
  if (!fs.existsSync(java)) return `${java} is missing: install Debian's "default-jre-headless" (make test or scripts/install-deps.sh does)`;
  return null;
}

export function checkerVersions() {
  const version = (name) => JSON.parse(fs.readFileSync(path.join(modulesDir, name, 'package.json'), 'utf8')).version;
  return `HTML_CodeSniffer ${version('html_codesniffer')}, Nu HTML Checker ${version('vnu-jar')}`;
}

let htmlcsSource = null;

// HTML_CodeSniffer's errors on PAGE as it stands: { code, message, element
// (tag, id and classes), matches (the KNOWN_FAULTS entry's index or -1) }.
export async function htmlcsErrors(page) {
  if (htmlcsSource === null) htmlcsSource = fs.readFileSync(htmlcsFile, 'utf8');
  if (!(await page.evaluate(() => typeof window.HTMLCS === 'object'))) await page.addScriptTag({ content: htmlcsSource });
  const known = KNOWN_FAULTS.map((f) => (f.checker === 'htmlcs' ? { code: f.code.source, where: f.where } : null));
  return page.evaluate(([standard, faults]) => new Promise((resolve) => {
    window.HTMLCS.process(standard, document, () => {
      const errors = window.HTMLCS.getMessages().filter((m) => m.type === window.HTMLCS.ERROR);
      resolve(errors.map((m) => {
        const e = m.element;
        const name = e && e.tagName ? e.tagName.toLowerCase() + (e.id ? `#${e.id}` : '')
          + (typeof e.className === 'string' && e.className ? `.${e.className.trim().split(/\s+/).join('.')}` : '') : 'document';
        const matches = faults.findIndex((f) => f && new RegExp(f.code).test(m.code) && e && e.matches && e.matches(f.where));
        return { code: m.code, message: m.msg, element: name, matches };
      }));
    });
  }), [HTMLCS_STANDARD, known]);
}

// The markup of PAGE as it stands, as a document the Nu checker can read.
export function currentMarkup(page) {
  return page.evaluate(() => `<!DOCTYPE html>\n${document.documentElement.outerHTML}`);
}

// Runs the Nu checker once over DOCUMENTS ({ name, bytes }), written into the
// fresh folder DIR. Returns its errors: { name, message, extract, matches }.
export async function vnuErrors(documents, dir) {
  fs.mkdirSync(dir, { recursive: true });
  const files = documents.map(({ name, bytes }) => {
    const file = path.join(dir, name);
    fs.writeFileSync(file, bytes);
    return file;
  });
  let output;
  try {
    const result = await execFileAsync(java, ['-jar', vnuJar, '--errors-only', '--no-langdetect', '--also-check-css',
      '--format', 'json', '--stdout', ...files], { maxBuffer: 64 * 1024 * 1024 });
    output = result.stdout;
  } catch (error) {
    // It exits with 1 when it finds an error, and reports all the same.
    if (error.code !== 1 || !error.stdout) throw new Error(`the Nu checker did not run: ${error.stderr || error.message}`);
    output = error.stdout;
  }
  const report = JSON.parse(output);
  return report.messages.filter((m) => m.type === 'error' || m.type === 'non-document-error').map((m) => {
    const extract = (m.extract || '').replace(/\s+/g, ' ');
    const matches = KNOWN_FAULTS.findIndex((f) => f.checker === 'vnu' && f.code.test(m.message) && f.where.test(m.extract || ''));
    return { name: m.url ? path.basename(new URL(m.url).pathname) : '(no file)', message: m.message, extract, matches };
  });
}

// The report of a run: the errors outside the known faults, and the known
// faults of DESIGN that matched nothing; each as one line.
export function unexpected(errors, design, checker, describe) {
  const lines = errors.filter((e) => e.matches < 0).map(describe);
  const used = new Set(errors.map((e) => e.matches));
  KNOWN_FAULTS.forEach((fault, index) => {
    if (fault.checker === checker && fault.designs.includes(design) && !used.has(index)) {
      lines.push(`the known fault ${fault.code} is no longer reported: take it off the list`);
    }
  });
  return lines;
}
