// SPDX-License-Identifier: GPL-3.0-or-later
// Where the form mailer keeps its data, under Apache with AllowOverride None (no
// .htaccess honoured), the form mailer in a subfolder of the served folder as its
// README shows it: the data folder made beside the served folder, or, where that
// place is not writable, in the form mailer's folder with no listing naming it;
// the command line finding the same folder; the link test connecting nowhere the
// request's Host header names (Apache's own lookup says whether it serves the data
// folder); and two
// forms merged into one configuration, whose captcha a post cannot skip.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { freePort, missingServerPrerequisite, userIds, WEB_USER } from '../servers/servers.mjs';
import { request } from './lib/http.mjs';
import { addressesIn, parseMail } from './lib/mail.mjs';
import { makePoster, scramble } from './lib/poster.mjs';
import { dataName, dbQuery, formmailCommand, missingE2ePrerequisite, patchConfig, sqliteFile, startSite } from './lib/site.mjs';

before(() => {
  const problem = missingServerPrerequisite() || missingE2ePrerequisite();
  if (problem) throw new Error(`the receiver's end-to-end tests cannot run: ${problem}`);
});

const cron = formmailCommand;

// Every file below DIR whose first bytes are SQLite's.
function databasesBelow(dir) {
  const found = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) found.push(...databasesBelow(full));
    else if (fs.readFileSync(full).subarray(0, 16).toString('latin1') === 'SQLite format 3\0') found.push(full);
  }
  return found;
}

function linkTestRow(body, label) {
  return body.split('\n').find((line) => line.includes(`<td>${label}</td>`)) || '';
}

function mailsTo(mails, address) {
  return mails.filter((m) => (m.rcpt_tos || addressesIn(parseMail(m.raw).header('to'))).includes(address));
}

describe('the form mailer in a subfolder, the place beside the served folder writable', () => {
  let site;
  let poster;
  before(async () => {
    site = await startSite({ name: 'layout-outside', receiverFolder: 'mailquill', apache: { allowOverride: 'None' },
      config: { rate_limit: { per_ip_per_hour: 100000, total_per_hour: 100000 } } });
    poster = makePoster(site);
  });
  after(async () => site?.close());

  test('the data folder is made beside the served folder, and the database is never downloadable', () => site.explain(async () => {
    assert.ok(!fs.existsSync(site.dataDir));
    const result = await poster.send();
    assert.equal(result.landing.redirect, `${site.origin}/danke.html`);
    assert.equal(mailsTo(result.mails, 'info@example.com').length, 1);
    const database = path.basename(sqliteFile(site.dataDir) || '');
    assert.match(database, /^mailquill-[0-9a-f]{32}\.sqlite$/, `the database in ${site.dataDir}, under a name of its own`);
    assert.equal(fs.statSync(site.dataDir).uid, userIds(WEB_USER).uid, 'made by the web server');
    assert.equal(path.dirname(site.dataDir), site.home, 'beside the served folder');
    assert.deepEqual(databasesBelow(site.docRoot), [], 'no database under the served folder');
    for (const at of ['/mailquill-data/mailquill.sqlite', `/${site.dataName}/${database}`,
      `/mailquill/${site.dataName}/${database}`, '/mailquill/mailquill-data/mailquill.sqlite']) {
      const response = await request(`${site.directOrigin}${at}`);
      assert.equal(response.status, 404, at);
    }
    const check = await request(`${site.directOrigin}${site.receiverPath}?action=checkurl`);
    assert.match(linkTestRow(check.body, 'Data folder not served to visitors'),
      /class="yes">yes<\/td><td>It lies outside the served folder, and outside every folder above it that looks served\.</);
    assert.ok(!check.body.includes(site.dataName), 'the link test never names the folder');
  }));

  test('the command line finds the same folder, lists what was stored, and runs only as its owner', () => site.explain(async () => {
    // A quick visitor's post: caught as a robot's, and shown only with --spam.
    const quick = await poster.send({ changes: { mq_elapsed: '1200' } });
    assert.equal(quick.landing.redirect, `${site.origin}/danke.html`, 'thanked all the same');
    assert.equal(quick.mails.length, 0);
    const log = site.log();
    assert.match(log, /spam id=\w+ form=4711 reason="sent too fast: 1200 ms after the page loaded, a person needs at least 3 s" outcome="stored as spam, not mailed; php formmail\.php --list --spam shows it"/);

    const plain = await cron(site.receiverDir, ['--list']);
    assert.equal(plain.code, 0, plain.stderr);
    assert.match(plain.stdout, / UTC {2}sent {7}form 4711 \(contact\.qvf\) {2}[0-9a-f]{32}\n/);
    assert.doesNotMatch(plain.stdout, /spam/);
    const withSpam = await cron(site.receiverDir, ['--list', '--spam']);
    assert.match(withSpam.stdout, / UTC {2}spam {7}form 4711 \(contact\.qvf\) {2}[0-9a-f]{32}\n {4}robot filter: sent too fast: 1200 ms/);
    assert.match(withSpam.stdout, /text0: Anna Kunde/);

    const csv = await cron(site.receiverDir, ['--export', 'csv']);
    assert.equal(csv.code, 0, csv.stderr);
    assert.match(csv.stdout, /^\uFEFF"received \(UTC\)",status,form,"form id",email,text0,/);
    assert.equal(csv.stdout.trimEnd().split('\r\n').length, 2, 'a header and the post that was mailed');

    const root = await cron(site.receiverDir, ['--list'], { asRoot: true });
    assert.equal(root.code, 1);
    assert.match(root.stderr, /The data folder belongs to the user nobody, the web server's user: run this as that user/);
    assert.equal(root.stdout, '');
  }));

  test('two forms merged into one configuration: the captcha of one cannot be skipped', () => site.explain(async () => {
    const dir = path.join(site.docRoot, 'merged');
    const receiverPath = '/merged/formmail.php';
    await site.exportPage('ohne', { captcha: false, receiverPath });
    await site.exportPage('mit', { captcha: true, receiverPath });
    await site.writeReceiver('ohne', dir);
    const nothing = await cron(dir, ['--list']);
    assert.deepEqual([nothing.code, nothing.stdout], [0, 'nothing stored yet\n']);

    const merged = await site.writeReceiver('mit', dir);
    assert.match(merged.stderr, /warning: The form mailer would now refuse the posts of "ohne\.qvf": that form has no captcha/);
    fs.renameSync(path.join(dir, 'config.new.php'), path.join(dir, 'config.php'));
    const configFile = path.join(dir, 'config.php');
    patchConfig(configFile, { smtp: { host: '127.0.0.1', port: site.sink.port, secure: '', user: site.sink.user,
      password: site.sink.password, cafile: '' }, copies_per_ip_per_day: 0 });

    // The same site, seen through the merged form mailer.
    const dataDir = path.join(site.home, dataName(configFile));
    const db = { dataDir };
    const view = { ...site, receiverPath, receiverDir: dir, dataDir, db, storeShape: undefined,
      query: (sql, params) => dbQuery(db, sql, params) };
    const mit = makePoster(view, 'mit');
    const ohne = makePoster(view, 'ohne');
    const refused = [
      ['the captcha form without a code', mit, {}],
      ['the captcha form with its switch forged off', mit, { changes: { settings: scramble('false') } }],
      ['the captcha form without its switch', mit, { changes: { settings: undefined } }],
      ['the form without a captcha, now bound by the other', ohne, {}],
    ];
    for (const [what, poster, options] of refused) {
      const result = await poster.send({ captcha: false, ...options });
      assert.equal(result.landing.redirect, `${site.origin}/captcha-fehler.html`, `${what}: ${JSON.stringify(result.landing).slice(0, 200)}`);
      assert.equal(result.mails.length, 0, what);
    }
    const solved = await mit.send();
    assert.equal(solved.landing.redirect, `${site.origin}/danke.html`);
    assert.equal(mailsTo(solved.mails, 'info@example.com').length, 1, 'a solved captcha goes through');
  }));
});

describe('the form mailer in a subfolder, nothing writable beside the served folder', () => {
  let site;
  let poster;
  before(async () => {
    site = await startSite({ name: 'layout-inside', receiverFolder: 'mailquill', homeWritable: false, apache: {
      allowOverride: 'None', extra: '<Directory "@DOC_ROOT@">\n    Options +Indexes\n</Directory>' } });
    poster = makePoster(site);
  });
  after(async () => site?.close());

  test('a data folder that cannot be made: a plain 500 for the visitor, the place and reason in the log', () => site.explain(async () => {
    const own = path.join(site.receiverDir, 'mailquill-private');
    fs.chownSync(own, 0, 0);
    try {
      const picture = await request(`${site.directOrigin}${site.receiverPath}?action=captcha&id=4711`);
      assert.equal(picture.status, 500);
      assert.doesNotMatch(picture.body, /mailquill-data|\/tmp\//);
      assert.match(site.apache.errorLog(), new RegExp(`mailquill receiver: .* error message="the data folder cannot be created: `
        + `${site.home} is not a writable folder; ${own} is not a writable folder"`));
      const check = await request(`${site.directOrigin}${site.receiverPath}?action=checkurl`);
      assert.match(linkTestRow(check.body, 'Data folder writable'), /class="no">no<\/td><td>The data folder cannot be created;/);
      assert.match(linkTestRow(check.body, 'Data folder not served to visitors'), /class="no">unknown<\/td><td>The data folder does not exist yet\./);
      assert.ok(!check.body.includes(site.dataName) && !check.body.includes('/tmp/'));
    } finally {
      const web = userIds(WEB_USER);
      fs.chownSync(own, web.uid, web.gid);
    }
  }));

  test('the data folder goes into the folder the form mailer ships for it, behind guards, and no listing shows its name',
    () => site.explain(async () => {
      const before = fs.readdirSync(site.receiverDir).sort();
      await poster.visitor();
      assert.equal(path.dirname(site.dataDir), path.join(site.receiverDir, 'mailquill-private'));
      assert.match(path.basename(sqliteFile(site.dataDir) || ''), /^mailquill-[0-9a-f]{32}\.sqlite$/);
      assert.match(fs.readFileSync(path.join(site.dataDir, '.htaccess'), 'utf8'), /Require all denied/);
      assert.equal(fs.readFileSync(path.join(site.dataDir, 'index.html'), 'utf8'), '');
      assert.deepEqual(fs.readdirSync(site.receiverDir).sort(), before, 'nothing written into the form mailer\'s own folder');
      for (const at of ['/mailquill/', '/mailquill/mailquill-private/', `/mailquill/mailquill-private/${site.dataName}/`]) {
        const listing = await request(`${site.directOrigin}${at}`);
        assert.equal(listing.status, 200, at);
        assert.ok(!listing.body.includes(site.dataName), `${at} shows the name: ${listing.body.slice(0, 300)}`);
      }
      assert.ok(fs.readdirSync(site.docRoot).includes('danke.html'), 'the site\'s own pages stay');
    }));

  test('the link test connects nowhere the Host header names, and tells a served folder by Apache\'s own lookup', () => site.explain(async () => {
    // A local service on another port (the SMTP server, say), counting whoever connects.
    const port = await freePort();
    let connections = 0;
    const service = net.createServer((socket) => { connections++; socket.end('220 service\r\n'); });
    await new Promise((resolve) => service.listen(port, '127.0.0.1', resolve));
    try {
      for (const host of [`127.0.0.1:${port}`, `localhost:${port}`, `forms.example:${port}`]) {
        const check = await request(`${site.directOrigin}${site.receiverPath}?action=checkurl`, { host });
        assert.equal(check.status, 200);
        // Apache serves the folder (AllowOverride None), and says so when PHP asks it.
        assert.match(linkTestRow(check.body, 'Data folder not served to visitors'), /class="no">no<\/td><td>exposed:/, host);
        assert.ok(!check.body.includes(site.dataName));
      }
      assert.equal(connections, 0, 'nothing connected to the port the Host header named');
      const probes = site.apache.accessLog().split('\n').filter((line) => line.includes(`/${site.dataName}/mailquill-`));
      assert.deepEqual(probes, [], 'judged without a request');
    } finally {
      await new Promise((resolve) => service.close(resolve));
    }
  }));
});
