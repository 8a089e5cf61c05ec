// SPDX-License-Identifier: GPL-3.0-or-later
// Throwaway servers for the receiver's end-to-end tests and benchmark: Apache
// httpd with mod_php, an SMTP sink, a capturing sendmail and a PostgreSQL 15
// cluster. Everything lives in one temporary folder of a "run" and is stopped
// and removed by run.close(); when the process dies first (a timeout, Ctrl-C),
// an exit handler and, failing that, a detached reaper (reaper.py) do it.
//
// Apache and PostgreSQL are started as root (CI runs as root) but serve as
// unprivileged users: Apache's workers as nobody/nogroup, PostgreSQL as
// postgres. Nothing here is a system service and nothing listens on anything but
// 127.0.0.1 or a Unix socket in the run's folder.
import { execFile, execFileSync, spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const execFileAsync = promisify(execFile);

export const serversDir = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(serversDir, '..', '..', '..');

export const SYSTEM_PYTHON = '/usr/bin/python3';
export const APACHE = '/usr/sbin/apache2';
export const APACHE_MODULES = '/usr/lib/apache2/modules';
export const PG_BIN = '/usr/lib/postgresql/15/bin';
export const WEB_USER = 'nobody';
export const WEB_GROUP = 'nogroup';

// A clear reason why the servers cannot run here, or null.
export function missingServerPrerequisite({ postgres = false } = {}) {
  const needs = [
    [APACHE, 'apache2'],
    [path.join(APACHE_MODULES, 'libphp8.2.so'), 'libapache2-mod-php8.2'],
    ['/usr/bin/php', 'php-cli'],
    ['/usr/share/php/libphp-phpmailer/autoload.php', 'libphp-phpmailer'],
    ['/usr/lib/python3/dist-packages/aiosmtpd', 'python3-aiosmtpd'],
    ['/usr/bin/openssl', 'openssl'],
    ['/usr/bin/setpriv', 'util-linux'],
  ];
  if (postgres) needs.push([path.join(PG_BIN, 'initdb'), 'postgresql-15']);
  const missing = needs.filter(([file]) => !fs.existsSync(file)).map(([, pkg]) => pkg);
  if (missing.length) return `missing Debian packages: ${missing.join(' ')} (make test installs them)`;
  if (process.getuid() !== 0) return 'the receiver servers need root (they start Apache and PostgreSQL as other users)';
  return null;
}

export function userIds(name) {
  const uid = Number(execFileSync('id', ['-u', name], { encoding: 'utf8' }).trim());
  const gid = Number(execFileSync('id', ['-g', name], { encoding: 'utf8' }).trim());
  return { uid, gid };
}

// argv that runs ARGV as USER (no shell, no login; supplementary groups dropped).
export function asUser(user, group, argv) {
  return ['/usr/bin/setpriv', `--reuid=${user}`, `--regid=${group}`, '--clear-groups', '--', ...argv];
}

// A TCP port on 127.0.0.1 that was free a moment ago.
export async function freePort() {
  const server = net.createServer();
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function waitFor(check, { timeout = 10000, interval = 50, what = 'a server' } = {}) {
  const end = Date.now() + timeout;
  let lastError;
  while (Date.now() < end) {
    try {
      const result = await check();
      if (result) return result;
    } catch (error) {
      lastError = error;
    }
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
  throw new Error(`timed out waiting for ${what}${lastError ? `: ${lastError.message}` : ''}`);
}

function canConnect(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.once('connect', () => { socket.destroy(); resolve(true); });
    socket.once('error', () => resolve(false));
  });
}

export function exited(child) {
  return child.exitCode !== null || child.signalCode !== null;
}

export function waitExit(child, timeout) {
  if (exited(child)) return Promise.resolve(true);
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), timeout);
    child.once('exit', () => { clearTimeout(timer); resolve(true); });
  });
}

// ---------------------------------------------------------------- the run

const openRuns = new Set();

function cleanupEntrySync(entry) {
  try {
    if (entry.kill_group) process.kill(-entry.kill_group, 'SIGKILL');
    else if (entry.run) execFileSync(entry.run[0], entry.run.slice(1), { stdio: 'ignore', timeout: 30000 });
    else if (entry.remove) fs.rmSync(entry.remove, { recursive: true, force: true });
  } catch {
    // Already gone.
  }
}

let exitHandlersInstalled = false;
function installExitHandlers() {
  if (exitHandlersInstalled) return;
  exitHandlersInstalled = true;
  process.on('exit', () => {
    for (const run of openRuns) run.closeSync();
  });
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    process.once(signal, () => {
      for (const run of openRuns) run.closeSync();
      process.exit(128 + os.constants.signals[signal]);
    });
  }
}

// Opens a run: a temporary folder (readable by the servers' users) and the
// cleanup list. NAME shows in the folder's name.
export async function openRun(name = 'run') {
  installExitHandlers();
  // The name ends up in paths inside shell command lines (sendmail_path): letters and digits only.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), `mq-${name.replace(/[^A-Za-z0-9_-]+/g, '-')}-`));
  fs.chmodSync(root, 0o755);
  const manifest = `${root}.cleanup`;
  const entries = [];  // { id, entry, stop }
  let nextId = 1;

  const writeManifest = () => {
    fs.writeFileSync(manifest, entries.map((e) => `${JSON.stringify(e.entry)}\n`).join(''));
  };

  const run = {
    root,
    // A new folder in the run; MODE 0o777 for one the web server writes to.
    dir(sub, mode = 0o755) {
      const full = path.join(root, sub);
      fs.mkdirSync(full, { recursive: true });
      fs.chmodSync(full, mode);
      return full;
    },
    // Records what undoes something: ENTRY for the reaper and the exit handler,
    // STOP (async, optional) for an orderly close. Returns a function that forgets it.
    track(entry, stop) {
      const record = { id: nextId++, entry, stop };
      entries.push(record);
      writeManifest();
      return () => {
        const index = entries.indexOf(record);
        if (index >= 0) entries.splice(index, 1);
        writeManifest();
      };
    },
    async close() {
      while (entries.length) {
        const record = entries.pop();
        try {
          if (record.stop) await record.stop();
          else cleanupEntrySync(record.entry);
        } catch {
          cleanupEntrySync(record.entry);
        }
        writeManifest();
      }
      fs.rmSync(root, { recursive: true, force: true });
      fs.rmSync(manifest, { force: true });
      openRuns.delete(run);
    },
    closeSync() {
      while (entries.length) cleanupEntrySync(entries.pop().entry);
      fs.rmSync(root, { recursive: true, force: true });
      fs.rmSync(manifest, { force: true });
      openRuns.delete(run);
    },
  };
  run.track({ remove: root });
  openRuns.add(run);

  // The reaper forks and its first process exits at once; the second one waits
  // for this process to end.
  await execFileAsync(SYSTEM_PYTHON, [path.join(serversDir, 'reaper.py'), String(process.pid), manifest]);
  return run;
}

// ---------------------------------------------------------------- Apache httpd

const APACHE_MODULE_LIST = [
  ['mpm_prefork_module', 'mod_mpm_prefork.so'],
  ['authz_core_module', 'mod_authz_core.so'],
  ['authz_host_module', 'mod_authz_host.so'],
  ['authn_core_module', 'mod_authn_core.so'],
  ['access_compat_module', 'mod_access_compat.so'],
  ['mime_module', 'mod_mime.so'],
  ['dir_module', 'mod_dir.so'],
  ['autoindex_module', 'mod_autoindex.so'],
  ['alias_module', 'mod_alias.so'],
  ['rewrite_module', 'mod_rewrite.so'],
  ['headers_module', 'mod_headers.so'],
  ['env_module', 'mod_env.so'],
  ['setenvif_module', 'mod_setenvif.so'],
  ['php_module', 'libphp8.2.so'],
];

function phpDirective(kind, name, value) {
  const text = String(value);
  return `${kind} ${name} "${text.replace(/\\/g, '\\\\').replace(/"/g, '\\"')}"`;
}

// Starts Apache httpd with mod_php on 127.0.0.1 serving DOC_ROOT, with its own
// ServerRoot in the run. Options:
//   allowOverride  'All' (default) or 'None' (as if .htaccess files were ignored)
//   php            php_value settings a script may still change (ini_set)
//   phpAdmin       php_admin_value settings it may not
//   workers        prefork children kept ready (default 3)
//   extra          more configuration lines
// Returns { origin, port, root, errorLog(), accessLog(), stop() }.
export async function startApache(run, docRoot, options = {}) {
  const { allowOverride = 'All', php = {}, phpAdmin = {}, workers = 3, extra = '' } = options;
  const root = run.dir(`apache-${await freePort()}`);
  const port = await freePort();
  fs.mkdirSync(path.join(root, 'run'));
  const template = fs.readFileSync(path.join(serversDir, 'httpd.conf.in'), 'utf8');
  const values = {
    ROOT: root,
    PORT: String(port),
    DOC_ROOT: docRoot,
    USER: WEB_USER,
    GROUP: WEB_GROUP,
    ALLOW_OVERRIDE: allowOverride,
    WORKERS: String(workers),
    MAX_WORKERS: String(Math.max(workers * 2, 10)),
    MODULES: APACHE_MODULE_LIST.map(([name, file]) => `LoadModule ${name} ${APACHE_MODULES}/${file}`).join('\n'),
    PHP: [
      ...Object.entries(php).map(([k, v]) => phpDirective('php_value', k, v)),
      ...Object.entries(phpAdmin).map(([k, v]) => phpDirective('php_admin_value', k, v)),
    ].join('\n'),
    EXTRA: extra,
  };
  const conf = template.replace(/@([A-Z_]+)@/g, (whole, key) => (key in values ? values[key] : whole));
  const confFile = path.join(root, 'httpd.conf');
  fs.writeFileSync(confFile, conf);

  // The check Apache makes of its own configuration gives a far clearer message than a failed start.
  try {
    await execFileAsync(APACHE, ['-f', confFile, '-t'], { env: { PATH: process.env.PATH, LANG: 'C' } });
  } catch (error) {
    throw new Error(`apache2 -t refused ${confFile}: ${error.stderr || error.message}`);
  }

  // The main process stays in the foreground as our child, in a process group
  // of its own with its workers, and gets SIGTERM when this process dies.
  const child = spawn('/usr/bin/setpriv', ['--pdeathsig', 'TERM', '--', APACHE, '-f', confFile, '-DFOREGROUND'], {
    detached: true,
    stdio: ['ignore', 'ignore', 'pipe'],
    env: { PATH: '/usr/sbin:/usr/bin:/sbin:/bin', LANG: 'C' },
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const errorLogFile = path.join(root, 'error.log');
  const errorLog = () => (fs.existsSync(errorLogFile) ? fs.readFileSync(errorLogFile, 'utf8') : '');

  const stop = async () => {
    if (!exited(child)) {
      // SIGTERM: the main process stops its workers and exits.
      try { process.kill(child.pid, 'SIGTERM'); } catch { /* gone */ }
      if (!(await waitExit(child, 8000))) {
        try { process.kill(-child.pid, 'SIGKILL'); } catch { /* gone */ }
        await waitExit(child, 2000);
      }
    }
    // Workers that outlived their parent.
    try { process.kill(-child.pid, 'SIGKILL'); } catch { /* none left */ }
  };
  const forget = run.track({ kill_group: child.pid }, async () => stop());

  try {
    await waitFor(async () => {
      if (exited(child)) throw new Error(`apache2 exited (${child.exitCode ?? child.signalCode}): ${stderr}${errorLog()}`);
      return canConnect(port);
    }, { what: 'Apache httpd' });
  } catch (error) {
    await stop();
    forget();
    throw error;
  }

  return {
    origin: `http://127.0.0.1:${port}`,
    port,
    root,
    errorLog,
    accessLog: () => fs.readFileSync(path.join(root, 'access.log'), 'utf8'),
    async stop() {
      await stop();
      forget();
    },
  };
}

// ---------------------------------------------------------------- the SMTP sink

function parseHeaderBlock(raw) {
  const text = raw.toString('latin1');
  const end = text.search(/\r?\n\r?\n/);
  const head = (end < 0 ? text : text.slice(0, end)).replace(/\r?\n[ \t]+/g, ' ');
  const headers = {};
  for (const line of head.split(/\r?\n/)) {
    const colon = line.indexOf(':');
    if (colon > 0) {
      const name = line.slice(0, colon).trim().toLowerCase();
      (headers[name] ||= []).push(line.slice(colon + 1).trim());
    }
  }
  return headers;
}

function readMessages(dir, withMeta) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir).filter((name) => name.endsWith('.eml')).sort().map((name) => {
    const base = path.join(dir, name.slice(0, -4));
    const raw = fs.readFileSync(`${base}.eml`);
    const message = { file: `${base}.eml`, raw, headers: parseHeaderBlock(raw) };
    if (withMeta === 'json') Object.assign(message, JSON.parse(fs.readFileSync(`${base}.json`, 'utf8')));
    if (withMeta === 'args') message.args = fs.readFileSync(`${base}.args`, 'utf8').split('\n').filter(Boolean);
    return message;
  });
}

// A self-signed certificate for 127.0.0.1 and localhost: { cert, key }.
export async function selfSignedCertificate(run) {
  const dir = run.dir('tls');
  const cert = path.join(dir, 'cert.pem');
  const key = path.join(dir, 'key.pem');
  await execFileAsync('/usr/bin/openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key,
    '-out', cert, '-days', '2', '-subj', '/CN=127.0.0.1',
    '-addext', 'subjectAltName=IP:127.0.0.1,DNS:localhost']);
  fs.chmodSync(cert, 0o644);
  fs.chmodSync(key, 0o600);
  return { cert, key };
}

// Starts the SMTP sink on 127.0.0.1. With tls (a { cert, key } pair) it offers
// STARTTLS and requires it before login. Returns { port, user, password, dir,
// messages(), waitForMessages(n), stop(), start() } where start() brings a
// stopped sink back on the same port.
export async function startSmtpSink(run, { tls = null, user = 'mailer', password = 'sink-secret' } = {}) {
  const dir = run.dir(`smtp-${Date.now()}-${Math.random().toString(36).slice(2, 8)}`);
  let port = 0;
  let child = null;
  let forget = null;

  const stop = async () => {
    if (child && !exited(child)) {
      child.kill('SIGTERM');
      if (!(await waitExit(child, 3000))) {
        child.kill('SIGKILL');
        await waitExit(child, 2000);
      }
    }
    forget?.();
    forget = null;
  };

  const start = async () => {
    const args = [path.join(serversDir, 'smtp_sink.py'), '--dir', dir, '--user', user, '--password', password,
      '--port', String(port)];
    if (tls) args.push('--cert', tls.cert, '--key', tls.key);
    child = spawn(SYSTEM_PYTHON, args, { detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
    forget = run.track({ kill_group: child.pid }, stop);
    let output = '';
    child.stderr.on('data', (chunk) => { output += chunk; });
    const listening = await new Promise((resolve, reject) => {
      let stdout = '';
      const timer = setTimeout(() => reject(new Error(`the SMTP sink did not start: ${output}`)), 10000);
      child.stdout.on('data', (chunk) => {
        stdout += chunk;
        const match = /listening (\d+)/.exec(stdout);
        if (match) { clearTimeout(timer); resolve(Number(match[1])); }
      });
      child.once('exit', (code) => { clearTimeout(timer); reject(new Error(`the SMTP sink exited (${code}): ${output}`)); });
    });
    port = listening;
  };
  await start();

  const sink = {
    get port() { return port; },
    user,
    password,
    dir,
    tls,
    // Every message received so far: { raw, headers, mail_from, rcpt_tos, login, tls }.
    messages: () => readMessages(dir, 'json'),
    async waitForMessages(count, timeout = 10000) {
      return waitFor(() => {
        const messages = sink.messages();
        return messages.length >= count ? messages : null;
      }, { timeout, what: `${count} message(s) in the SMTP sink (have ${sink.messages().length})` });
    },
    clear() {
      for (const name of fs.readdirSync(dir)) fs.rmSync(path.join(dir, name), { force: true });
    },
    stop,
    start,
  };
  return sink;
}

// ---------------------------------------------------------------- mail() through a capturing sendmail

// A folder and the sendmail_path that keeps every message PHP's mail() sends in
// it. Returns { dir, sendmailPath, messages() } (messages carry args).
export function sendmailCapture(run) {
  const dir = run.dir('sendmail', 0o777);
  // PHP runs it as the web server's user, who may not reach into the source tree
  // (a clone in a private folder), so it runs from the run's folder.
  const script = path.join(run.dir('sendmail-bin', 0o755), 'sendmail_capture.sh');
  fs.copyFileSync(path.join(serversDir, 'sendmail_capture.sh'), script);
  fs.chmodSync(script, 0o755);
  return {
    dir,
    sendmailPath: `${script} ${dir}`,
    messages: () => readMessages(dir, 'args'),
  };
}

// ---------------------------------------------------------------- PostgreSQL 15

// A throwaway PostgreSQL 15 cluster made with initdb and started with pg_ctl,
// both as the postgres user, listening on a Unix socket in the run's folder and
// on no TCP port. It holds a database "mailquill" owned by a login role of the
// same name with a random password. Returns { socketDir, database, user,
// password, dsn, psql(sql), stop() }.
export async function startPostgres(run) {
  const base = run.dir('postgres');
  const { uid, gid } = userIds('postgres');
  const dataDir = path.join(base, 'data');
  const socketDir = path.join(base, 'socket');
  const logFile = path.join(base, 'postgres.log');
  fs.mkdirSync(socketDir);
  fs.chownSync(base, uid, gid);
  fs.chownSync(socketDir, uid, gid);
  fs.chmodSync(socketDir, 0o755);  // the web server's user connects through it

  const superPassword = randomSecret();
  const password = randomSecret();
  const pwFile = path.join(base, 'pwfile');
  fs.writeFileSync(pwFile, `${superPassword}\n`, { mode: 0o600 });
  fs.chownSync(pwFile, uid, gid);
  const asPostgres = (argv) => asUser('postgres', 'postgres', argv);
  const env = { PATH: '/usr/bin:/bin', LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8', PGPASSWORD: superPassword };

  const initdb = asPostgres([path.join(PG_BIN, 'initdb'), '-D', dataDir, '-U', 'postgres',
    '--auth-local=scram-sha-256', '--auth-host=reject', `--pwfile=${pwFile}`, '-E', 'UTF8', '--no-sync']);
  try {
    await execFileAsync(initdb[0], initdb.slice(1), { env, cwd: base });
  } catch (error) {
    throw new Error(`initdb failed: ${error.stderr || error.message}`);
  }
  fs.rmSync(pwFile);

  const pgCtl = (...args) => asPostgres([path.join(PG_BIN, 'pg_ctl'), '-D', dataDir, ...args]);
  const stopArgv = pgCtl('-m', 'immediate', '-w', 'stop');
  const options = `-c listen_addresses='' -c unix_socket_directories='${socketDir}' -c fsync=off`
    + ' -c synchronous_commit=off -c full_page_writes=off';
  const stop = async () => {
    try {
      await execFileAsync(stopArgv[0], stopArgv.slice(1), { env, cwd: base });
    } catch {
      // Not running.
    }
  };
  const forget = run.track({ run: stopArgv }, stop);
  try {
    const startArgv = pgCtl('-o', options, '-l', logFile, '-w', '-t', '30', 'start');
    await execFileAsync(startArgv[0], startArgv.slice(1), { env, cwd: base });
  } catch (error) {
    const log = fs.existsSync(logFile) ? fs.readFileSync(logFile, 'utf8') : '';
    await stop();
    forget();
    throw new Error(`pg_ctl start failed: ${error.stderr || error.message}\n${log}`);
  }

  const psql = async (sql, database = 'postgres') => {
    const argv = asPostgres([path.join(PG_BIN, 'psql'), '-h', socketDir, '-U', 'postgres', '-d', database,
      '-v', 'ON_ERROR_STOP=1', '-At', '-c', sql]);
    const { stdout } = await execFileAsync(argv[0], argv.slice(1), { env, cwd: base });
    return stdout;
  };
  await psql(`CREATE ROLE mailquill LOGIN PASSWORD '${password}'`);
  await psql('CREATE DATABASE mailquill OWNER mailquill');

  return {
    socketDir,
    database: 'mailquill',
    user: 'mailquill',
    password,
    dsn: `pgsql:host=${socketDir};dbname=mailquill`,
    psql: (sql) => psql(sql, 'mailquill'),
    async stop() {
      await stop();
      forget();
    },
  };
}

function randomSecret() {
  return crypto.randomBytes(18).toString('base64url');
}
