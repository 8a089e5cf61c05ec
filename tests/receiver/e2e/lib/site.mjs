// SPDX-License-Identifier: GPL-3.0-or-later
// A whole site for the receiver's end-to-end tests: Apache serving the exported
// pages and the receiver from one document root, the mail transport (SMTP sink,
// SMTP sink with STARTTLS, or mail() with a capturing sendmail), and the
// database (SQLite in the data folder, or a throwaway PostgreSQL cluster).
//
//   home/                the hosting account's folder (the web server's user owns it)
//     www/               document root (the served folder)
//       mq/              the receiver, written by `mailquill-cli receiver`
//         mailquill-private/mailquill-data-…   its data folder when home is not writable
//       <page>.html      exported pages; danke.html and the error pages
//     mailquill-data-…   its data folder, made by the receiver beside the served folder
import { execFile, execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';

import {
  asUser, openRun, selfSignedCertificate, sendmailCapture, sourceDir, startApache, startPostgres,
  startSmtpSink, userIds, WEB_GROUP, WEB_USER,
} from '../../servers/servers.mjs';

const execFileAsync = promisify(execFile);
const here = path.dirname(new URL(import.meta.url).pathname);

// ctest hands these in; the defaults serve a run by hand after a build into build/.
export const paths = {
  cli: process.env.MQ_CLI || path.join(sourceDir, 'build', 'bin', 'mailquill-cli'),
  appFolder: process.env.MQ_APP_FOLDER || path.join(sourceDir, 'build', 'bin'),
  // The receiver's source folder; the CLI brings its own copy when it has the receiver command.
  receiver: process.env.MQ_RECEIVER_SOURCE || path.join(sourceDir, 'receiver'),
  fixture: process.env.MQ_RECEIVER_FIXTURE || path.join(sourceDir, 'tests', 'fixtures', 'golden', 'all_kinds.qvf'),
  phpmailer: '/usr/share/php/libphp-phpmailer',
};

// The host the browser uses for the site: Chromium maps it to 127.0.0.1. A name
// with a dot, because the From address is noreply@ plus this host and an
// address at a bare IP address is not a valid sender.
export const SITE_HOST = 'forms.example';
export const FORM_ID = '4711';
export const KEY = 77;

// The recipients the fixture's form may reach: its two addresses and the
// options of its "admin2" dropdown. choice4's options are addresses too, but
// that dropdown replaces no recipient, so they are not on the allow-list.
export const FORM_RECIPIENTS = ['info@example.com', 'sales@example.com', 'vertrieb@example.com', 'technik@example.com'];
export const NOT_RECIPIENTS = ['support@example.com'];

export function missingE2ePrerequisite() {
  if (!fs.existsSync(paths.cli)) return `${paths.cli} is missing: build the project first`;
  if (!fs.existsSync(path.join(paths.receiver, 'formmail.php')) && !cliHasReceiverCommand()) {
    return `the receiver is missing: neither ${paths.receiver}/formmail.php nor "mailquill-cli receiver"`;
  }
  return null;
}

let receiverCommand;
export function cliHasReceiverCommand() {
  if (receiverCommand === undefined) {
    try {
      const help = execFileSync(paths.cli, ['--help'], { encoding: 'utf8' });
      // The command copies the receiver the build put beside the program; a build
      // without it cannot write one, and the tests stage the source folder instead.
      receiverCommand = /^\s*mailquill-cli receiver\b/m.test(help)
        && fs.existsSync(path.join(paths.appFolder, 'receiver', 'formmail.php'))
        && !process.env.MQ_RECEIVER_SOURCE;
    } catch {
      receiverCommand = false;
    }
  }
  return receiverCommand;
}

// ---------------------------------------------------------------- the project

export function setElement(xml, name, value) {
  const text = String(value).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const pattern = new RegExp(`<${name}/>|<${name}>[\\s\\S]*?</${name}>`);
  if (!pattern.test(xml)) throw new Error(`the fixture has no <${name}>`);
  return xml.replace(pattern, () => (text === '' ? `<${name}/>` : `<${name}>${text}</${name}>`));
}

const EMAIL_FIELD = `
      <forms>
        <name>email</name>
        <beschriftung>Ihre E-Mail-Adresse</beschriftung>
        <beschriftungnach/>
        <pflicht>-1</pflicht>
        <meldung/>
        <Cookie>0</Cookie>
        <typ>TEinzField</typ>
        <vorgabewert/>
        <groesse>40</groesse>
        <maxLaenge>100</maxLaenge>
        <vorgabeloeschen>0</vorgabeloeschen>
        <pflichttyp>1</pflichttyp>
        <mindestLaenge>0</mindestLaenge>
      </forms>`;

// Writes a copy of the every-kind fixture for this site: the form mailer,
// thank-you and error pages on the site's origin, DESIGN 0 (Standard) or 1
// (Bootstrap), ENCODING, the mail format, the sender copy with the field list,
// the extra mail text with a placeholder, and an e-mail field (the Reply-To).
// ACCESSIBLE: a page for every visitor, whose browser solves the captcha.
export function writeProject(file, { origin, design = 0, encoding = 'utf-8', mailFormat = 'html', ipInfo = false,
  hideEmpty = false, captcha = true, receiverPath = '/mq/formmail.php', template = null, accessible = false } = {}) {
  let xml = fs.readFileSync(paths.fixture, 'utf8');
  if (accessible) xml = xml.replace(/(<FileContent>[\s\S]*?)(<ItemList>)/, '$1<chkAccessiblePage>-1</chkAccessiblePage>$2');
  const settings = {
    cboFormMailer: `${origin}${receiverPath}`,
    edtDanke: `${origin}/danke.html`,
    CaptchaErrorPage: `${origin}/captcha-fehler.html`,
    IPErrorPage: `${origin}/ip-sperre.html`,
    FileErrorPage: `${origin}/datei-fehler.html`,
    ComboFormType: design,
    encoding,
    cboMailFormat: mailFormat,
    edtBetreff: 'Anfrage über die Website',
    chkAbsender: -1,
    kopie_absender: -1,
    chkCaptcha: captcha ? -1 : 0,
    ip_informationen: ipInfo ? -1 : 0,
    hide_empty_fields: hideEmpty ? -1 : 0,
    memoMailtext: 'Neue Anfrage\nAbsender: {#email#}',
  };
  for (const [name, value] of Object.entries(settings)) xml = setElement(xml, name, value);
  // A page template of the project's own (Base64 in the project file).
  if (template !== null) xml = setElement(xml, design === 1 ? 'HtmlTemplateBootstrap' : 'HtmlTemplate', Buffer.from(template).toString('base64'));
  xml = xml.replace(/(<FileContent>[\s\S]*?<ItemList>)/, (whole) => whole + EMAIL_FIELD);
  fs.writeFileSync(file, xml);
  return file;
}

// Exports PROJECT's page with the real command line program into OUT.
export async function exportPage(project, out, { formId = FORM_ID, scratch } = {}) {
  try {
    await execFileAsync(paths.cli, ['export', project, '-o', out, '--form-id', formId,
      '--app-folder', paths.appFolder, '--data-folder', scratch]);
  } catch (error) {
    throw new Error(`mailquill-cli export failed: ${error.stderr || error.message}`);
  }
  fs.chmodSync(out, 0o644);
  return out;
}

// ---------------------------------------------------------------- config.php

function phpString(text) {
  return `'${String(text).replace(/\\/g, '\\\\').replace(/'/g, "\\'")}'`;
}

// A PHP literal for a JS value; arrays with one entry a line (as the configuration's lists are).
export function phpLiteral(value, indent = '    ') {
  if (value === null || value === undefined) return 'null';
  if (typeof value === 'boolean') return value ? 'true' : 'false';
  if (typeof value === 'number') return String(value);
  if (typeof value === 'string') return value.startsWith('@php:') ? value.slice(5) : phpString(value);
  if (Array.isArray(value)) {
    if (value.length === 0) return '[]';
    if (value.every((v) => typeof v !== 'object')) return `[${value.map((v) => phpLiteral(v)).join(', ')}]`;
  }
  const entries = Array.isArray(value) ? value.map((v) => [null, v]) : Object.entries(value);
  return `[${entries.map(([k, v]) => `${k === null ? '' : `${phpString(k)} => `}${phpLiteral(v, indent)}`).join(', ')}]`;
}

// The configuration the designer writes for the fixture's form (used only
// while the command line program has no receiver command).
export function designerConfig({ host, address }) {
  const lines = ['<?php', '// Mailquill form mailer: configuration (written by the receiver tests).', 'return ['];
  const list = (name, values, indent = '    ') => {
    lines.push(`${indent}'${name}' => [`);
    for (const v of values) lines.push(`${indent}    ${phpString(v)},`);
    lines.push(`${indent}],`);
  };
  lines.push(`    'key' => ${KEY},`);
  list('redirect_hosts', [host]);
  list('sender_fields', ['email']);
  lines.push(`    'from' => ${phpString(`noreply@${host}`)},`);
  lines.push("    'from_name' => 'Mailquill',");
  lines.push(`    'address' => ${phpString(address)},`);
  lines.push("    'language' => 'de',");
  lines.push("    'forms' => [", '        [', "            'label' => 'contact.qvf',");
  list('recipients', FORM_RECIPIENTS, '            ');
  lines.push("            'captcha' => true,", "            'sender_copy' => true,", "            'ip_info' => false,",
    "            'language' => 'de',", "            'robot_inputs' => true,", '        ],', '    ],');
  lines.push(`    'data_name' => 'mailquill-data-${crypto.randomBytes(16).toString('hex')}',`);
  lines.push("    'data_dir' => '',");
  lines.push("    'database' => ['dsn' => '', 'user' => '', 'password' => ''],");
  lines.push("    'smtp' => ['host' => '', 'port' => 587, 'secure' => 'tls', 'user' => '', 'password' => '', 'cafile' => ''],");
  lines.push("    'uploads' => [");
  lines.push("        'max_file_bytes' => 2097152,");
  lines.push("        'max_files' => 5,");
  lines.push("        'max_total_bytes' => 8388608,");
  lines.push("        'extensions' => ['pdf', 'txt', 'jpg', 'jpeg', 'png', 'gif', 'webp', 'doc', 'docx', 'odt', 'xls', 'xlsx', 'ods', 'zip'],");
  lines.push('    ],');
  lines.push("    'rate_limit' => ['per_ip_per_hour' => 20, 'total_per_hour' => 500],");
  lines.push("    'trusted_proxies' => [],");
  lines.push("    'post_too_large_page' => '',");
  lines.push('];');
  return `${lines.join('\n')}\n`;
}

// Sets the top-level KEYS of the configuration FILE to new values: a key's
// line (or, for a list written one entry a line, its whole block) is replaced,
// a missing key is added at the end, a key given as undefined is removed.
const configStamps = new Map();

export function patchConfig(file, keys) {
  let lines = fs.readFileSync(file, 'utf8').split('\n');
  for (const [key, value] of Object.entries(keys)) {
    const start = lines.findIndex((line) => line.startsWith(`    '${key}' =>`));
    const replacement = value === undefined ? [] : [`    '${key}' => ${phpLiteral(value)},`];
    if (start >= 0) {
      let end = start;
      if (/\[\s*$/.test(lines[start])) {
        while (end < lines.length && lines[end] !== '    ],') end++;
      }
      lines.splice(start, end - start + 1, ...replacement);
    } else if (replacement.length) {
      const close = lines.lastIndexOf('];');
      lines.splice(close, 0, ...replacement);
    }
  }
  fs.writeFileSync(file, lines.join('\n'));
  lintPhp(file);
  // OPcache notices a change by the file's time in whole seconds: give every version a new one.
  const stamp = Math.max(Math.floor(Date.now() / 1000), (configStamps.get(file) || 0) + 1);
  configStamps.set(file, stamp);
  fs.utimesSync(file, stamp, stamp);
}

export function lintPhp(file) {
  execFileSync('/usr/bin/php', ['-l', file], { stdio: ['ignore', 'ignore', 'pipe'] });
}

function copyTree(from, to) {
  fs.cpSync(from, to, { recursive: true, dereference: true });
}

// Writes the receiver for PROJECT into DIR: with `mailquill-cli receiver` when
// the program has it, else by hand as the build does (the receiver folder,
// PHPMailer's autoload.php, src/ and language/, and a config.php as the
// designer writes it). Returns 'cli' or 'manual'.
export async function writeReceiver(project, dir, { host, scratch, address }) {
  if (cliHasReceiverCommand()) {
    try {
      // The pages of the tests speak German: so do the form mailer's own.
      const { stdout, stderr } = await execFileAsync(paths.cli, ['receiver', project, '-o', dir, '--language', 'Deutsch',
        '--app-folder', paths.appFolder, '--data-folder', scratch]);
      lintPhp(path.join(dir, fs.existsSync(path.join(dir, 'config.new.php')) ? 'config.new.php' : 'config.php'));
      return { how: 'cli', stdout, stderr };
    } catch (error) {
      throw new Error(`mailquill-cli receiver failed: ${error.stderr || error.message}`);
    }
  }
  copyTree(paths.receiver, dir);
  fs.rmSync(path.join(dir, 'config.php'), { force: true });
  fs.mkdirSync(path.join(dir, 'phpmailer'), { recursive: true });
  fs.copyFileSync(path.join(paths.phpmailer, 'autoload.php'), path.join(dir, 'phpmailer', 'autoload.php'));
  for (const sub of ['src', 'language']) copyTree(path.join(paths.phpmailer, sub), path.join(dir, 'phpmailer', sub));
  fs.writeFileSync(path.join(dir, 'config.php'), designerConfig({ host, address }));
  return { how: 'manual', stdout: '', stderr: '' };
}

// `php formmail.php ARGS` in DIR, as the web server's user or (asRoot) as root; { code, stdout, stderr }.
export async function formmailCommand(dir, args, { asRoot = false } = {}) {
  const php = ['/usr/bin/php', path.join(dir, 'formmail.php'), ...args];
  const argv = asRoot ? php : asUser(WEB_USER, WEB_GROUP, php);
  try {
    const { stdout, stderr } = await execFileAsync(argv[0], argv.slice(1), { cwd: '/' });
    return { code: 0, stdout, stderr };
  } catch (error) {
    return { code: error.code, stdout: error.stdout, stderr: error.stderr };
  }
}

// The data folder name a configuration FILE names.
export function dataName(file) {
  const match = /^ {4}'data_name' => '([^']+)',$/m.exec(fs.readFileSync(file, 'utf8'));
  if (!match) throw new Error(`${file} names no data folder`);
  return match[1];
}

// ---------------------------------------------------------------- the database as the tests see it

// Finds the SQLite database in DATA_DIR (any file with SQLite's header).
export function sqliteFile(dataDir) {
  if (!fs.existsSync(dataDir)) return null;
  for (const name of fs.readdirSync(dataDir)) {
    const full = path.join(dataDir, name);
    if (!fs.statSync(full).isFile()) continue;
    const fd = fs.openSync(full, 'r');
    const head = Buffer.alloc(16);
    fs.readSync(fd, head, 0, 16, 0);
    fs.closeSync(fd);
    if (head.toString('latin1') === 'SQLite format 3\0') return full;
  }
  return null;
}

let queryCode;
function dbQueryCode() {
  queryCode ??= fs.readFileSync(path.join(here, 'db_query.php'), 'utf8').replace(/^<\?php\s*/, '');
  return queryCode;
}

// Runs SQL with PARAMS against DB ({ dsn, user, password } or { dataDir }) as
// the web server's user; resolves the rows.
export async function dbQuery(db, sql, params = []) {
  let { dsn, user = '', password = '' } = db;
  if (!dsn) {
    const file = sqliteFile(db.dataDir);
    if (!file) throw new Error(`no SQLite database in ${db.dataDir}`);
    dsn = `sqlite:${file}`;
  }
  // The script goes in as code, not as a file name: the web server's user may not
  // reach into the source tree (a clone in a private folder).
  const argv = asUser(WEB_USER, WEB_GROUP, ['/usr/bin/php', '-r', dbQueryCode()]);
  const child = execFile(argv[0], argv.slice(1), { encoding: 'utf8' });
  const output = new Promise((resolve, reject) => {
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (c) => { stdout += c; });
    child.stderr.on('data', (c) => { stderr += c; });
    child.on('close', (code) => (code === 0 ? resolve(stdout) : reject(new Error(`${sql}: ${stderr}${stdout}`))));
  });
  child.stdin.end(JSON.stringify({ dsn, user, password, sql, params }));
  return JSON.parse(await output);
}

// ---------------------------------------------------------------- the site

const PAGES = {
  'danke.html': 'Vielen Dank',
  'captcha-fehler.html': 'Captcha falsch',
  'ip-sperre.html': 'Zu viele Anfragen',
  'datei-fehler.html': 'Datei abgelehnt',
  'zu-gross.html': 'Anfrage zu groß',
};

// Starts a site. Options:
//   transport  'smtp' (default), 'starttls' or 'mail'
//   database   'sqlite' (default) or 'postgres'
//   forms      { name: { design, encoding, mailFormat, ... } } pages to export
//   config     configuration keys to set after the receiver is written
//   apache     more startApache options
//   receiverFolder  the receiver's folder below the document root (default 'mq';
//                   '' puts it at the top of the site)
//   servedFolder    the document root below the run's folder (default 'home/www';
//                   'home/public_html/addon' for an add-on site inside a main site)
//   apache.extra    may name the document root as @DOC_ROOT@ and the account's folder as @HOME@
//   homeWritable    whether the web server may make the data folder beside the
//                   document root (default true); else it goes into the receiver's
//                   folder, which is then the web server's
// Returns { run, apache, origin (as the browser sees it), directOrigin
// (127.0.0.1), host, receiverUrl, docRoot, home, receiverDir, dataDir, configFile,
// db, sink or sendmail, pages { name: url }, how ('cli' or 'manual'),
// setConfig(keys), close() }.
export async function startSite({ name = 'site', transport = 'smtp', database = 'sqlite', forms = {}, config = {},
  apache: apacheOptions = {}, receiverFolder = 'mq', homeWritable = true, servedFolder = 'home/www' } = {}) {
  const run = await openRun(name);
  try {
    const web = userIds(WEB_USER);
    const home = run.dir('home');
    if (homeWritable) fs.chownSync(home, web.uid, web.gid);
    const docRoot = run.dir(servedFolder);
    const scratch = run.dir('scratch');
    const site = { run, home, docRoot, transport };

    if (transport === 'mail') {
      site.sendmail = sendmailCapture(run);
    } else {
      const tls = transport === 'starttls' ? await selfSignedCertificate(run) : null;
      site.sink = await startSmtpSink(run, { tls });
    }
    if (database === 'postgres') site.postgres = await startPostgres(run);

    // Configuration changes in a test take effect at the next request.
    const phpAdmin = { 'opcache.revalidate_freq': '0', ...(apacheOptions.phpAdmin || {}) };
    if (site.sendmail) phpAdmin.sendmail_path = site.sendmail.sendmailPath;
    const extra = (apacheOptions.extra || '').replaceAll('@DOC_ROOT@', docRoot).replaceAll('@HOME@', home);
    site.apache = await startApache(run, docRoot, { ...apacheOptions, phpAdmin, extra });
    const { port } = site.apache;
    site.host = SITE_HOST;
    site.origin = `http://${SITE_HOST}:${port}`;
    site.directOrigin = `http://127.0.0.1:${port}`;
    site.receiverDir = path.join(docRoot, receiverFolder);
    site.receiverPath = receiverFolder === '' ? '/formmail.php' : `/${receiverFolder}/formmail.php`;
    site.receiverUrl = `${site.origin}${site.receiverPath}`;
    site.configFile = path.join(site.receiverDir, 'config.php');

    for (const [file, title] of Object.entries(PAGES)) {
      fs.writeFileSync(path.join(docRoot, file),
        `<!DOCTYPE html><html><head><meta charset="utf-8"><title>${title}</title></head>`
        + `<body><h1 id="landing">${title}</h1></body></html>`);
    }

    site.pages = {};
    site.projects = {};
    site.exportPage = async (formName, options = {}) => {
      const project = writeProject(path.join(scratch, `${formName}.qvf`),
        { origin: site.origin, receiverPath: site.receiverPath, ...options });
      site.projects[formName] = project;
      await exportPage(project, path.join(docRoot, `${formName}.html`), { scratch: path.join(scratch, 'data') });
      site.pages[formName] = `${site.origin}/${formName}.html`;
      return project;
    };
    // Writes the receiver for the form FORM_NAME (exported before) into DIR.
    site.writeReceiver = (formName, dir = site.receiverDir) => writeReceiver(site.projects[formName], dir,
      { host: SITE_HOST, scratch: path.join(scratch, 'data'), address: `${site.origin}${site.receiverPath}` });
    let first = true;
    for (const [formName, options] of Object.entries({ contact: {}, ...forms })) {
      await site.exportPage(formName, options);
      if (first) {
        site.written = await site.writeReceiver(formName);
        site.how = site.written.how;
        first = false;
      }
    }
    // Where nothing outside is the web server's, only the folder it ships for its data folder is.
    if (!homeWritable) fs.chownSync(path.join(site.receiverDir, 'mailquill-private'), web.uid, web.gid);

    // Where the receiver finds or makes its data folder, by the name its configuration gives.
    site.dataName = dataName(site.configFile);
    site.dataDir = path.join(homeWritable ? home : path.join(site.receiverDir, 'mailquill-private'), site.dataName);

    const transportConfig = {};
    if (site.sink) {
      transportConfig.smtp = {
        host: '127.0.0.1', port: site.sink.port, secure: transport === 'starttls' ? 'tls' : '',
        user: site.sink.user, password: site.sink.password,
        cafile: transport === 'starttls' ? site.sink.tls.cert : '',
      };
    }
    if (site.postgres) {
      transportConfig.database = { dsn: site.postgres.dsn, user: site.postgres.user, password: site.postgres.password };
    }
    site.setConfig = (keys) => patchConfig(site.configFile, keys);
    // Every visitor of the tests posts from 127.0.0.1: no cap on its sender copies.
    site.setConfig({ ...transportConfig, copies_per_ip_per_day: 0, ...config });
    site.db = site.postgres ? { dsn: site.postgres.dsn, user: site.postgres.user, password: site.postgres.password }
      : { dataDir: site.dataDir };
    site.query = (sql, params) => dbQuery(site.db, sql, params);
    // The receiver's log (its name carries the data folder's id), '' while there is none.
    site.log = () => {
      const file = fs.existsSync(site.dataDir) && fs.readdirSync(site.dataDir).find((n) => /^receiver(-[0-9a-f]{32})?\.log$/.test(n));
      return file ? fs.readFileSync(path.join(site.dataDir, file), 'utf8') : '';
    };
    // Mails sent so far, whichever the transport.
    site.mails = () => (site.sink ? site.sink.messages() : site.sendmail.messages());
    // The ends of the receiver's log and Apache's error log, for a failure's message.
    site.diagnostics = () => {
      const tail = (file, lines = 15) => (fs.existsSync(file)
        ? fs.readFileSync(file, 'utf8').trimEnd().split('\n').slice(-lines).join('\n') : '(none)');
      const logs = fs.existsSync(site.dataDir) ? fs.readdirSync(site.dataDir).filter((n) => n.endsWith('.log')) : [];
      return [
        ...logs.map((n) => `--- ${n}\n${tail(path.join(site.dataDir, n))}`),
        `--- Apache error.log\n${tail(path.join(site.apache.root, 'error.log'))}`,
      ].join('\n');
    };
    // Runs BODY; a failure's message gets the logs appended.
    site.explain = async (body) => {
      try {
        return await body();
      } catch (error) {
        error.message += `\n${site.diagnostics()}`;
        throw error;
      }
    };
    site.close = () => run.close();
    return site;
  } catch (error) {
    await run.close();
    throw error;
  }
}
