// SPDX-License-Identifier: GPL-3.0-or-later
// The hosting account the publishing tests publish to: one Apache with mod_php
// serving the account's folder, sshd and vsftpd writing into it as the account's
// users, and mailquill-cli publishing projects made for each case.
//
//   site/                the place beside the served folder; the web server's user owns
//                        it, so the form mailer makes its data folder here, outside
//     www/               the served folder (http://forms.localhost:PORT/)
//       pw/              home of the password user (SFTP, and FTP chrooted here)
//       key/             home of the key user (SFTP by key file and by agent)
//       pw/exposed/      served with AllowOverride None, as a server that ignores .htaccess
//
// forms.localhost: libcurl and the browser's rules answer every name below
// "localhost" with the loopback address, and the form mailer's sender
// (noreply@forms.localhost) needs a name with a dot.
import { execFile, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { openRun, sourceDir, startApache, userIds, WEB_GROUP, WEB_USER } from '../../receiver/servers/servers.mjs';
import { setElement } from '../../receiver/e2e/lib/site.mjs';
import { certificate, makeUser, startSshd, startVsftpd, userKey } from './servers.mjs';

const execFileAsync = promisify(execFile);

export const HOST = 'forms.localhost';
export const paths = {
  cli: process.env.MQ_CLI || path.join(sourceDir, 'build', 'bin', 'mailquill-cli'),
  appFolder: process.env.MQ_APP_FOLDER || path.join(sourceDir, 'build', 'bin'),
  fixture: path.join(sourceDir, 'tests', 'fixtures', 'publish', 'contact.qvf'),
};

export function missingCliPrerequisite() {
  if (!fs.existsSync(paths.cli)) return `${paths.cli} is missing: build the project first`;
  if (!fs.existsSync(path.join(paths.appFolder, 'receiver', 'formmail.php'))) return 'the build has no receiver/ beside the program';
  return null;
}

// The fixture with SITE standing for the case's public folder, elements replaced
// (name -> text) and, with `calendar`, a date field added.
export function project(siteUrl, { elements = {}, calendar = false, label = null } = {}) {
  let xml = fs.readFileSync(paths.fixture, 'utf8').replaceAll('SITE', siteUrl.replace(/\/$/, ''));
  for (const [name, value] of Object.entries(elements)) xml = setElement(xml, name, value);
  // The first field's label: the first <beschriftung> of the file.
  if (label !== null) xml = setElement(xml, 'beschriftung', label);
  if (calendar) {
    xml = xml.replace('</ItemList>', `  <forms>
        <name>termin</name>
        <beschriftung>Termin</beschriftung>
        <beschriftungnach/>
        <pflicht>0</pflicht>
        <meldung/>
        <Cookie>0</Cookie>
        <typ>TCalField</typ>
        <vorgabewert/>
        <groesse>10</groesse>
        <maxLaenge>10</maxLaenge>
        <vorgabeloeschen>0</vorgabeloeschen>
        <pflichttyp>0</pflichttyp>
        <mindestLaenge>0</mindestLaenge>
        <StartYear>2020</StartYear>
        <EndYear>2030</EndYear>
      </forms>
    </ItemList>`);
  }
  return xml;
}

// Starts the servers of one suite: { run, www, origin, pw, key, sshd, ftp, ftpImplicit, apache, agentSocket, close() }.
export async function startHosting(name) {
  const run = await openRun(name);
  const site = run.dir('site', 0o755);
  const www = run.dir('site/www', 0o755);
  // The form mailer makes its data folder beside the served folder: the web server's user writes here.
  const web = userIds(WEB_USER);
  fs.chownSync(site, web.uid, web.gid);

  const pw = await makeUser(run, 'pw', path.join(www, 'pw'));
  const key = await makeUser(run, 'key', path.join(www, 'key'));
  key.keyPair = await userKey(run, 'a passphrase of the key');
  key.agentKey = await userKey(run);
  const sshd = await startSshd(run, {
    users: [pw.name, key.name],
    keys: { [key.name]: `${key.keyPair.publicKey}${key.agentKey.publicKey}` },
  });
  const cert = await certificate(run, 'ftp');
  const ftp = await startVsftpd(run, { users: [pw.name], cert });
  const ftpImplicit = await startVsftpd(run, { users: [pw.name], implicit: true, cert: await certificate(run, 'implicit') });

  // A folder the form mailer may go into where .htaccess files count for nothing.
  const exposed = path.join(pw.home, 'exposed');
  fs.mkdirSync(exposed);
  fs.chownSync(exposed, pw.uid, pw.gid);
  const apache = await startApache(run, www, {
    extra: `<Directory "${exposed}">\n    AllowOverride None\n</Directory>`,
  });

  // An SSH agent holding the key user's second key.
  const agentDir = run.dir('agent', 0o700);
  const agentSocket = path.join(agentDir, 'agent.sock');
  const agent = spawn('/usr/bin/ssh-agent', ['-D', '-a', agentSocket], { detached: true, stdio: 'ignore' });
  run.track({ kill_group: agent.pid }, async () => { try { process.kill(-agent.pid, 'SIGKILL'); } catch { /* gone */ } });
  // The socket appears a moment before the agent listens on it.
  for (let attempt = 0; ; attempt++) {
    try {
      await execFileAsync('/usr/bin/ssh-add', ['-q', key.agentKey.file], { env: { SSH_AUTH_SOCK: agentSocket } });
      break;
    } catch (error) {
      if (attempt >= 100) throw error;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  return {
    run,
    www,
    origin: `http://${HOST}:${apache.port}`,
    pw,
    key,
    sshd,
    ftp,
    ftpImplicit,
    apache,
    agentSocket,
    close: () => run.close(),
  };
}

// A data folder of the program's own for one case (known hosts, pinned certificates, settings).
export function dataFolder(run, name, settings = '') {
  const dir = run.dir(`data-${name}-${Math.random().toString(36).slice(2, 8)}`, 0o700);
  if (settings) fs.writeFileSync(path.join(dir, 'ProgramSettings.ini'), settings);
  return dir;
}

// mailquill-cli ARGS, without a terminal (a session of its own) and with ENV added:
// { status, stdout, stderr }.
export function cli(args, { env = {}, dataDir } = {}) {
  return new Promise((resolve) => {
    const child = spawn(paths.cli, [...args, '--app-folder', paths.appFolder, ...(dataDir ? ['--data-folder', dataDir] : [])], {
      detached: true,
      stdio: ['ignore', 'pipe', 'pipe'],
      env: { PATH: process.env.PATH, LANG: 'C.UTF-8', HOME: os.tmpdir(), ...env },
    });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk) => { stdout += chunk; });
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    child.on('close', (status) => resolve({ status, stdout, stderr }));
  });
}

// GET an address of the site: { status, body }. Node's resolver knows no
// forms.localhost, so the request goes to the loopback address by its number.
export async function get(url) {
  const response = await fetch(url.replace(`//${HOST}:`, '//127.0.0.1:'), { redirect: 'manual' });
  return { status: response.status, body: Buffer.from(await response.arrayBuffer()).toString('latin1') };
}
