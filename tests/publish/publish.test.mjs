// SPDX-License-Identifier: GPL-3.0-or-later
// mailquill-cli publish against throwaway servers on loopback: OpenSSH's sshd
// (internal-sftp; a password user, a key user with a key file and an agent),
// vsftpd with explicit TLS (plain FTP allowed by the server, refused by the
// program unless the user allows it) and with implicit TLS, and Apache with
// mod_php serving what went up for the checks from outside. Every server starts
// once for the suite; each case publishes into a folder of its own.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { missingServerPrerequisite, userIds, WEB_USER } from '../receiver/servers/servers.mjs';
import { certificate, hostKey, missingFileServerPrerequisite } from './lib/servers.mjs';
import { cli, dataFolder, get, HOST, missingCliPrerequisite, project, startHosting } from './lib/site.mjs';

let h;

before(async () => {
  const problem = missingServerPrerequisite() || missingFileServerPrerequisite() || missingCliPrerequisite();
  if (problem) throw new Error(`the publishing tests cannot run: ${problem}`);
  h = await startHosting('publish');
});
after(async () => h?.close());

// A case's folder in USER's home, made by and for the user as a hosting account has it.
function caseFolder(user, name) {
  const folder = path.join(user.home, name);
  fs.mkdirSync(folder, { recursive: true });
  fs.chownSync(folder, user.uid, user.gid);
  return folder;
}

// Writes the case's project (SITE: its public folder) and returns its path.
function writeProject(name, siteUrl, options = {}) {
  const dir = h.run.dir(`projects-${name}-${Math.random().toString(36).slice(2, 8)}`);
  const file = path.join(dir, options.file || 'contact.qvf');
  fs.writeFileSync(file, project(siteUrl, options));
  return file;
}

function sftpTo(user, folder) {
  return `sftp://${user.name}@127.0.0.1:${h.sshd.port}${folder}/`;
}

async function publish(file, args, { user = h.pw, env = {}, dataDir } = {}) {
  return cli(['publish', file, ...args], {
    dataDir,
    env: { MAILQUILL_PUBLISH_PASSWORD: user.password, ...env },
  });
}

function explain(result) {
  return `status ${result.status}\n--- stdout\n${result.stdout}\n--- stderr\n${result.stderr}`;
}

function uploaded(result) {
  const match = /: (\d+) files uploaded/.exec(result.stdout);
  return match ? Number(match[1]) : null;
}

function mtimes(folder) {
  const times = {};
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else times[path.relative(folder, full)] = fs.statSync(full).mtimeMs;
    }
  };
  walk(folder);
  return times;
}

function dataNameIn(configFile) {
  return /'data_name' => '([^']+)'/.exec(fs.readFileSync(configFile, 'utf8'))[1];
}

describe('SFTP', () => {
  test('a new server is refused until its key is accepted; then the form goes live and the checks pass', async () => {
    const folder = caseFolder(h.pw, 'first');
    const siteUrl = `${h.origin}/pw/first/`;
    const file = writeProject('first', siteUrl);
    const data = dataFolder(h.run, 'first');
    const args = ['--to', sftpTo(h.pw, folder), '--page-url', `${siteUrl}contact.html`];

    const refused = await publish(file, args, { dataDir: data });
    assert.equal(refused.status, 1, explain(refused));
    assert.match(refused.stderr, /not known yet/);
    assert.ok(refused.stderr.includes(h.sshd.hostKey.fingerprint), explain(refused));
    assert.ok(refused.stderr.includes(`--accept-server ${h.sshd.hostKey.fingerprint}`), explain(refused));
    assert.deepEqual(fs.readdirSync(folder), [], 'nothing went up');

    const first = await publish(file, [...args, '--accept-server', h.sshd.hostKey.fingerprint], { dataDir: data });
    assert.equal(first.status, 0, explain(first));
    assert.match(first.stdout, /Verdict: the form is live and every check passed/);
    assert.match(fs.readFileSync(path.join(data, 'known_hosts'), 'utf8'), new RegExp(`^\\[127\\.0\\.0\\.1\\]:${h.sshd.port} ssh-ed25519 `));
    for (const line of ['The page is served', 'library files are served', 'Link test: Configuration file config.php present: yes',
      'Link test: Data folder not served to visitors: yes', 'The captcha picture is served', 'Nothing private is served']) {
      assert.ok(first.stdout.includes(line), `${line}\n${explain(first)}`);
    }
    const page = await get(`${siteUrl}contact.html`);
    assert.equal(page.status, 200);
    assert.equal(page.body, fs.readFileSync(path.join(folder, 'contact.html'), 'latin1'));
    assert.match(page.body, /contact_files\/bootstrap\/css\/bootstrap\.min\.css/);
    // Nothing of the publish is left under a temporary name.
    assert.deepEqual(Object.keys(mtimes(folder)).filter((f) => /\.mailquill-new(\.[^.]+)?$/.test(f)), []);
    assert.match(fs.readFileSync(path.join(folder, '.contact.html.mailquill'), 'utf8'), /^mailquill-publish 1\nstate complete\n/);

    // The same project again: nothing goes up, nothing on the server is touched.
    const before = mtimes(folder);
    const again = await publish(file, args, { dataDir: data });
    assert.equal(again.status, 0, explain(again));
    assert.equal(uploaded(again), 0, explain(again));
    assert.match(again.stdout, /config\.php: unchanged/);
    assert.deepEqual(mtimes(folder), before);

    // One field's label changed: the page alone goes up.
    const changed = writeProject('first', siteUrl, { label: 'Ihr voller Name *' });
    const one = await publish(changed, args, { dataDir: data });
    assert.equal(one.status, 0, explain(one));
    assert.equal(uploaded(one), 1, explain(one));
    const after = mtimes(folder);
    const touched = Object.keys(after).filter((f) => after[f] !== before[f] && !f.startsWith('.contact.html.mailquill'));
    assert.deepEqual(touched, ['contact.html']);
    assert.match((await get(`${siteUrl}contact.html`)).body, /Ihr voller Name/);
  });

  test('a wrong password is refused and nothing goes up', async () => {
    const folder = caseFolder(h.pw, 'wrong');
    const data = dataFolder(h.run, 'wrong');
    fs.writeFileSync(path.join(data, 'known_hosts'), `[127.0.0.1]:${h.sshd.port} ${fs.readFileSync(`${h.sshd.hostKey.file}.pub`, 'utf8').split(' ').slice(0, 2).join(' ')}\n`);
    const file = writeProject('wrong', `${h.origin}/pw/wrong/`);
    const result = await publish(file, ['--to', sftpTo(h.pw, folder), '--page-url', `${h.origin}/pw/wrong/contact.html`],
      { dataDir: data, env: { MAILQUILL_PUBLISH_PASSWORD: 'not the password' } });
    assert.equal(result.status, 1, explain(result));
    assert.match(result.stderr, /refused the login of "mqppw/);
    assert.deepEqual(fs.readdirSync(folder), []);
    // Never a secret in a message.
    assert.ok(!result.stderr.includes('not the password') && !result.stdout.includes('not the password'));
  });

  test('a password is never taken from the command line', async () => {
    const result = await cli(['publish', 'x.qvf', '--password', 'secret']);
    assert.equal(result.status, 2);
    assert.match(result.stderr, /never goes on the command line/);
  });

  test('a key file with a passphrase, and the SSH agent, log the key user in', async () => {
    const folder = caseFolder(h.key, 'bykey');
    const siteUrl = `${h.origin}/key/bykey/`;
    const data = dataFolder(h.run, 'bykey');
    const file = writeProject('bykey', siteUrl);
    const to = sftpTo(h.key, folder);
    const byKey = await cli(['publish', file, '--to', to, '--page-url', `${siteUrl}contact.html`, '--key-file', h.key.keyPair.file,
      '--accept-server', h.sshd.hostKey.fingerprint],
    { dataDir: data, env: { MAILQUILL_KEY_PASSPHRASE: 'a passphrase of the key' } });
    assert.equal(byKey.status, 0, explain(byKey));
    assert.equal(fs.statSync(path.join(folder, 'contact.html')).uid, h.key.uid);

    const noPassphrase = await cli(['publish', file, '--to', to, '--page-url', `${siteUrl}contact.html`, '--key-file', h.key.keyPair.file],
      { dataDir: data });
    assert.equal(noPassphrase.status, 1, explain(noPassphrase));

    const changed = writeProject('bykey', siteUrl, { label: 'Name (Agent) *' });
    const byAgent = await cli(['publish', changed, '--to', to, '--page-url', `${siteUrl}contact.html`, '--agent'],
      { dataDir: data, env: { SSH_AUTH_SOCK: h.agentSocket } });
    assert.equal(byAgent.status, 0, explain(byAgent));
    assert.equal(uploaded(byAgent), 1, explain(byAgent));
  });

  test('a publish that fails part-way leaves the old page serving, and the next one completes it', async () => {
    const folder = caseFolder(h.pw, 'partway');
    const siteUrl = `${h.origin}/pw/partway/`;
    const data = dataFolder(h.run, 'partway');
    const args = ['--to', sftpTo(h.pw, folder), '--page-url', `${siteUrl}contact.html`, '--accept-server', h.sshd.hostKey.fingerprint];
    const first = await publish(writeProject('partway', siteUrl), args, { dataDir: data });
    assert.equal(first.status, 0, explain(first));
    const oldPage = (await get(`${siteUrl}contact.html`)).body;

    // The second version adds a date field (jQuery and jQuery UI beside the page)
    // and another recipient (config.php): the form mailer's folder cannot be written.
    const next = writeProject('partway', siteUrl, { calendar: true, elements: { edtEMail1: 'sales@forms.localhost' } });
    const mailer = path.join(folder, 'formmailer');
    fs.chmodSync(mailer, 0o555);
    let failed;
    try {
      failed = await publish(next, args, { dataDir: data });
    } finally {
      fs.chmodSync(mailer, 0o755);
    }
    assert.equal(failed.status, 1, explain(failed));
    assert.match(failed.stderr, /formmailer\/\.config\.mailquill-new\.php/);
    // The libraries went up under their temporary names, and nothing that serves was replaced.
    assert.ok(fs.existsSync(path.join(folder, 'contact_files', 'jquery', '.jquery.min.mailquill-new.js')));
    assert.ok(!fs.existsSync(path.join(folder, 'contact_files', 'jquery', 'jquery.min.js')));
    assert.equal((await get(`${siteUrl}contact.html`)).body, oldPage);
    const linkTest = await get(`${siteUrl}formmailer/formmail.php?action=checkurl`);
    assert.equal(linkTest.status, 200);
    assert.match(linkTest.body, /Configuration file config\.php present<\/td><td class="yes">/);
    assert.match(fs.readFileSync(path.join(folder, '.contact.html.mailquill'), 'utf8'), /^mailquill-publish 1\nstate unfinished\n/);

    const completed = await publish(next, args, { dataDir: data });
    assert.equal(completed.status, 0, explain(completed));
    assert.match(completed.stdout, /had stopped part-way; this one completed it/);
    assert.match((await get(`${siteUrl}contact.html`)).body, /contact_files\/jquery\/jquery\.min\.js/);
    assert.match(fs.readFileSync(path.join(mailer, 'config.php'), 'utf8'), /'sales@forms\.localhost'/);
    assert.deepEqual(Object.keys(mtimes(folder)).filter((f) => /\.mailquill-new(\.[^.]+)?$/.test(f)), []);
    assert.match(fs.readFileSync(path.join(folder, '.contact.html.mailquill'), 'utf8'), /^mailquill-publish 1\nstate complete\n/);
  });

  test('another form\'s rule set in config.php is merged, not lost; shared values change only when agreed', async () => {
    const folder = caseFolder(h.pw, 'shared');
    const siteUrl = `${h.origin}/pw/shared/`;
    const data = dataFolder(h.run, 'shared');
    const to = ['--to', sftpTo(h.pw, folder), '--accept-server', h.sshd.hostKey.fingerprint];
    const a = await publish(writeProject('shared-a', siteUrl, { file: 'anfrage.qvf' }), [...to, '--page-url', `${siteUrl}anfrage.html`], { dataDir: data });
    assert.equal(a.status, 0, explain(a));
    // Another form of the site, from a designer with another scrambling key, beside it.
    const otherData = dataFolder(h.run, 'shared-b', '[FormMailer]\nKey=12\n');
    const bFile = writeProject('shared-b', siteUrl, { file: 'bestellung.qvf', elements: { edtEMail: 'orders@forms.localhost' } });
    const b = await publish(bFile, [...to, '--page-url', `${siteUrl}bestellung.html`], { dataDir: otherData });
    assert.match(b.stdout, /rule set "bestellung\.qvf" added/, explain(b));
    assert.match(b.stdout, /rule sets of other forms stay: "anfrage\.qvf"/);
    assert.match(b.stdout, /'key' is "77" on the server; this form would write "12": kept/);
    const config = path.join(folder, 'formmailer', 'config.php');
    let text = fs.readFileSync(config, 'utf8');
    assert.match(text, /'label' => 'anfrage\.qvf'/);
    assert.match(text, /'label' => 'bestellung\.qvf'/);
    assert.match(text, /'orders@forms\.localhost'/);
    assert.match(text, /\n {4}'key' => 77,/);

    const agreed = await publish(bFile, [...to, '--page-url', `${siteUrl}bestellung.html`, '--update-shared'], { dataDir: otherData });
    assert.equal(agreed.status, 0, explain(agreed));
    assert.match(agreed.stdout, /'key' is "77" on the server; this form would write "12": changed/);
    text = fs.readFileSync(config, 'utf8');
    assert.match(text, /\n {4}'key' => 12,/);
    assert.match(text, /'label' => 'anfrage\.qvf'/);
  });

  test('a config.php changed by hand is kept, config.new.php goes up beside it, and is merged only when agreed', async () => {
    const folder = caseFolder(h.pw, 'byhand');
    const siteUrl = `${h.origin}/pw/byhand/`;
    const data = dataFolder(h.run, 'byhand');
    const args = ['--to', sftpTo(h.pw, folder), '--page-url', `${siteUrl}contact.html`, '--accept-server', h.sshd.hostKey.fingerprint];
    assert.equal((await publish(writeProject('byhand', siteUrl), args, { dataDir: data })).status, 0);
    const config = path.join(folder, 'formmailer', 'config.php');
    const edited = fs.readFileSync(config, 'utf8').replace("'host' => ''", "'host' => 'smtp.forms.localhost'");
    fs.writeFileSync(config, edited);

    const next = writeProject('byhand', siteUrl, { elements: { edtEMail1: 'sales@forms.localhost' } });
    const kept = await publish(next, args, { dataDir: data });
    assert.match(kept.stdout, /changed by hand: it was kept as it is/, explain(kept));
    assert.equal(fs.readFileSync(config, 'utf8'), edited);
    const proposed = fs.readFileSync(path.join(folder, 'formmailer', 'config.new.php'), 'utf8');
    assert.match(proposed, /'sales@forms\.localhost'/);
    assert.match(proposed, /smtp\.forms\.localhost/);
    // config.new.php runs as PHP and shows nothing.
    assert.match(kept.stdout, /Nothing private is served/);

    const merged = await publish(next, [...args, '--update-config'], { dataDir: data });
    assert.equal(merged.status, 0, explain(merged));
    const text = fs.readFileSync(config, 'utf8');
    assert.match(text, /smtp\.forms\.localhost/);
    assert.match(text, /'sales@forms\.localhost'/);
  });

  test('a server that serves the data folder is caught and named, with what to change', async () => {
    const folder = path.join(h.pw.home, 'exposed');
    const siteUrl = `${h.origin}/pw/exposed/`;
    const data = dataFolder(h.run, 'exposed');
    const file = writeProject('exposed', siteUrl);
    const args = ['--to', sftpTo(h.pw, folder), '--page-url', `${siteUrl}contact.html`, '--accept-server', h.sshd.hostKey.fingerprint];
    const first = await publish(file, args, { dataDir: data });
    assert.equal(first.status, 0, explain(first));

    // A data folder of an earlier version in the served folder (its database under the fixed
    // name of those days), where the form mailer finds it and keeps using it.
    const name = dataNameIn(path.join(folder, 'formmailer', 'config.php'));
    const inside = path.join(folder, name);
    fs.mkdirSync(inside);
    const database = path.join(inside, 'mailquill.sqlite');
    execFileSync('/usr/bin/php', ['-r', `$db = new PDO('sqlite:${database}'); $db->exec('CREATE TABLE earlier (x)');`]);
    const web = userIds(WEB_USER);
    for (const file of [inside, database]) fs.chownSync(file, web.uid, web.gid);
    fs.rmSync(path.join(h.www, '..', name), { recursive: true, force: true });

    const caught = await publish(file, args, { dataDir: data });
    assert.equal(caught.status, 1, explain(caught));
    assert.ok(caught.stdout.includes(`FAIL  Served to anyone: http://${HOST}:${h.apache.port}/pw/exposed/${name}/mailquill.sqlite`), explain(caught));
    assert.match(caught.stdout, /Apache\) ignores the form mailer's \.htaccess files there \(AllowOverride None\)/);
    assert.match(caught.stdout, /Verdict: \d+ checks? failed/);
  });
});

describe('FTPS', () => {
  test('explicit TLS: a self-signed certificate is pinned once accepted, and a different one is refused', async () => {
    const folder = caseFolder(h.pw, 'ftpes');
    const siteUrl = `${h.origin}/pw/ftpes/`;
    const data = dataFolder(h.run, 'ftpes');
    const file = writeProject('ftpes', siteUrl);
    const args = ['--to', `ftpes://${h.pw.name}@127.0.0.1:${h.ftp.port}/ftpes/`, '--page-url', `${siteUrl}contact.html`];

    const refused = await publish(file, args, { dataDir: data });
    assert.equal(refused.status, 1, explain(refused));
    assert.ok(refused.stderr.includes(h.ftp.certificate.fingerprint), explain(refused));
    assert.match(refused.stderr, /not vouched for by the system's authorities/);

    const first = await publish(file, [...args, '--accept-server', h.ftp.certificate.fingerprint], { dataDir: data });
    assert.equal(first.status, 0, explain(first));
    assert.ok(fs.readFileSync(path.join(data, 'known_certificates'), 'utf8').includes(h.ftp.certificate.fingerprint));
    const again = await publish(file, args, { dataDir: data });
    assert.equal(again.status, 0, explain(again));
    assert.equal(uploaded(again), 0, explain(again));

    // The same server with another certificate.
    const original = h.ftp.certificate;
    await h.ftp.restart(await certificate(h.run, 'other'));
    try {
      const changed = await publish(file, args, { dataDir: data });
      assert.equal(changed.status, 1, explain(changed));
      assert.match(changed.stderr, /has CHANGED/);
      assert.ok(changed.stderr.includes(original.fingerprint) && changed.stderr.includes(h.ftp.certificate.fingerprint));
    } finally {
      await h.ftp.restart(original);
    }
  });

  test('implicit TLS publishes as well', async () => {
    caseFolder(h.pw, 'ftps');
    const siteUrl = `${h.origin}/pw/ftps/`;
    const data = dataFolder(h.run, 'ftps');
    const result = await publish(writeProject('ftps', siteUrl), ['--to', `ftps://${h.pw.name}@127.0.0.1:${h.ftpImplicit.port}/ftps/`,
      '--page-url', `${siteUrl}contact.html`, '--accept-server', h.ftpImplicit.certificate.fingerprint], { dataDir: data });
    assert.equal(result.status, 0, explain(result));
  });

  test('plain FTP is refused unless the user allows it', async () => {
    caseFolder(h.pw, 'plain');
    const siteUrl = `${h.origin}/pw/plain/`;
    const data = dataFolder(h.run, 'plain');
    const file = writeProject('plain', siteUrl);
    const args = ['--to', `ftp://${h.pw.name}@127.0.0.1:${h.ftp.port}/plain/`, '--page-url', `${siteUrl}contact.html`];
    const refused = await publish(file, args, { dataDir: data });
    assert.equal(refused.status, 1, explain(refused));
    assert.match(refused.stderr, /Plain FTP sends the password in the clear/);
    const allowed = await publish(file, [...args, '--allow-plain-ftp'], { dataDir: data });
    assert.equal(allowed.status, 0, explain(allowed));
    assert.match(allowed.stderr, /warning: plain FTP sends the password and every file in the clear/);
  });
});

describe('SFTP host key', () => {
  test('a changed host key is refused, saying what it may mean and how to accept a verified one', async () => {
    const folder = caseFolder(h.pw, 'newkey');
    const siteUrl = `${h.origin}/pw/newkey/`;
    const data = dataFolder(h.run, 'newkey');
    const file = writeProject('newkey', siteUrl);
    const args = ['--to', sftpTo(h.pw, folder), '--page-url', `${siteUrl}contact.html`];
    assert.equal((await publish(file, [...args, '--accept-server', h.sshd.hostKey.fingerprint], { dataDir: data })).status, 0);
    const before = mtimes(folder);

    const original = h.sshd.hostKey;
    const replacement = await hostKey(h.run, 'new');
    await h.sshd.restart(replacement);
    try {
      const refused = await publish(writeProject('newkey', siteUrl, { label: 'Name neu *' }), args, { dataDir: data });
      assert.equal(refused.status, 1, explain(refused));
      assert.match(refused.stderr, /has CHANGED/);
      assert.match(refused.stderr, /Someone may be between you and the server/);
      assert.ok(refused.stderr.includes(original.fingerprint) && refused.stderr.includes(replacement.fingerprint));
      assert.ok(refused.stderr.includes(`--accept-server ${replacement.fingerprint}`));
      assert.deepEqual(mtimes(folder), before);

      const accepted = await publish(file, [...args, '--accept-server', replacement.fingerprint], { dataDir: data });
      assert.equal(accepted.status, 0, explain(accepted));
      const known = fs.readFileSync(path.join(data, 'known_hosts'), 'utf8');
      assert.equal(known.trim().split('\n').length, 1);
    } finally {
      await h.sshd.restart(original);
    }
  });
});
