// SPDX-License-Identifier: GPL-3.0-or-later
// Where the form mailer's data folder lies in the layouts its README describes and in
// an add-on site inside a main site, under Apache with AllowOverride None and All:
//
// - at the top of a site whose account folder is read-only, with a config.php made by
//   hand from the sample: nothing is stored until it names the data folder (the link
//   test says why and offers a name), an invalid name changes nothing, and once named
//   the folder goes into the form mailer's mailquill-private/ without touching the
//   site's home page (index.xhtml);
// - an add-on site whose folder lies in the main site's (public_html/addon), the main
//   site's listing on: the folder goes beside public_html, and nothing of it is named
//   or downloadable through either site, at any moment, including right after the
//   first post.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { freePort, missingServerPrerequisite, userIds, WEB_USER } from '../servers/servers.mjs';
import { request } from './lib/http.mjs';
import { makePoster } from './lib/poster.mjs';
import { formmailCommand, FORM_RECIPIENTS, lintPhp, missingE2ePrerequisite, paths, sqliteFile, startSite } from './lib/site.mjs';

before(() => {
  const problem = missingServerPrerequisite() || missingE2ePrerequisite();
  if (problem) throw new Error(`the receiver's end-to-end tests cannot run: ${problem}`);
});

const cron = formmailCommand;

// Every path below DIR (folders too), relative to it.
function tree(dir) {
  const found = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    found.push(entry.name);
    if (entry.isDirectory()) found.push(...tree(path.join(dir, entry.name)).map((p) => `${entry.name}/${p}`));
  }
  return found;
}

function databasesBelow(dir) {
  return tree(dir).filter((p) => {
    const full = path.join(dir, p);
    return fs.statSync(full).isFile() && fs.readFileSync(full).subarray(0, 16).toString('latin1') === 'SQLite format 3\0';
  });
}

function linkTestRow(body, id) {
  return body.split('\n').find((line) => line.includes(`<tr data-check="${id}">`)) || '';
}

// config.php as its README tells to make it by hand: the sample, its recipients, From and
// address filled in, its 'data_name' line as the sample has it.
function handMadeConfig(site, dataNameLine) {
  let text = fs.readFileSync(path.join(paths.receiver, 'config.sample.php'), 'utf8');
  const list = (items) => items.map((item) => `                '${item}',`).join('\n');
  text = text.replace("                'info@example.com',", list(FORM_RECIPIENTS))
    .replace("'from' => 'noreply@example.com'", `'from' => 'noreply@${site.host}'`)
    .replace("'address' => 'https://www.example.com/mailquill/formmail.php'", `'address' => '${site.receiverUrl}'`)
    .replaceAll("        'www.example.com',", `        '${site.host}',`)
    .replace("            'captcha' => false,", "            'captcha' => true,")
    .replace("    'data_name' => '',", dataNameLine);
  fs.writeFileSync(site.configFile, text);
  lintPhp(site.configFile);
  site.setConfig({ smtp: { host: '127.0.0.1', port: site.sink.port, secure: '', user: site.sink.user, password: site.sink.password,
    cafile: '' }, copies_per_ip_per_day: 0 });
}

for (const allowOverride of ['None', 'All']) {
  describe(`the form mailer at the top of a site, nothing writable above it, config.php made by hand (AllowOverride ${allowOverride})`, () => {
    let site;
    let poster;
    before(async () => {
      site = await startSite({ name: `places-top-${allowOverride}`, receiverFolder: '', homeWritable: false, apache: {
        allowOverride, extra: 'DirectoryIndex index.html index.php index.xhtml\n'
          + '<Directory "@DOC_ROOT@">\n    Options +Indexes\n</Directory>' } });
      // At the top of a site its README says to leave the form mailer's .htaccess out.
      fs.rmSync(path.join(site.docRoot, '.htaccess'));
      fs.writeFileSync(path.join(site.docRoot, 'index.xhtml'), '<html xmlns="http://www.w3.org/1999/xhtml"><body>Startseite</body></html>');
      poster = makePoster(site);
    });
    after(async () => site?.close());

    test('without a data folder name nothing is stored, posts are refused, and the link test offers a name', () => site.explain(async () => {
      for (const line of ["    'data_name' => '',", "    'data_name' => 'mailquill data 0123456789abcdef0123456789abcdef',",
        "    'data_name' => 'mailquill-data',"]) {
        handMadeConfig(site, line);
        const before = tree(site.run.root);
        const result = await poster.send({ captcha: false });
        assert.equal(result.response.status, 503, line);
        assert.match(result.response.body, /noch nicht eingerichtet|not set up/, line);
        assert.equal(result.mails.length, 0);
        const picture = await request(`${site.directOrigin}${site.receiverPath}?action=captcha&id=4711`);
        assert.equal(picture.status, 503);
        assert.deepEqual(tree(site.run.root).filter((p) => !before.includes(p) && !/^apache-\d+\//.test(p)), [], 'nothing made');
        assert.deepEqual(databasesBelow(site.run.root), [], 'nothing stored anywhere');
        assert.match(site.apache.errorLog(), /mailquill receiver: .* rejected kind=configuration reason="config\.php names no data folder/);

        const check = await request(`${site.directOrigin}${site.receiverPath}?action=checkurl`);
        assert.match(linkTestRow(check.body, 'data_folder_named'), /class="no">no<\/td><td>Nothing is stored and every post is refused/);
        assert.match(check.body, /&#039;data_name&#039; =&gt; &#039;mailquill-data-[0-9a-f]{32}&#039;,/);
        if (line.includes(' data ')) assert.match(linkTestRow(check.body, 'config_problem'), /not a plain folder name/);
      }
    }));

    test('with the name the link test offers, the folder goes into mailquill-private/ and the home page stays', () => site.explain(async () => {
      const check = await request(`${site.directOrigin}${site.receiverPath}?action=checkurl&format=json`);
      const named = JSON.parse(check.body).checks.find((c) => c.id === 'data_folder_named');
      const [line] = /'data_name' => 'mailquill-data-[0-9a-f]{32}',/.exec(named.detail);
      handMadeConfig(site, `    ${line}`);
      const name = /mailquill-data-[0-9a-f]{32}/.exec(line)[0];
      const dataDir = path.join(site.docRoot, 'mailquill-private', name);
      Object.assign(site, { dataName: name, dataDir, db: { dataDir } });
      const rootBefore = fs.readdirSync(site.docRoot).sort();

      const result = await poster.send();
      assert.equal(result.landing.redirect, `${site.origin}/danke.html`);
      assert.equal(result.mails.length, 1);
      assert.match(path.basename(sqliteFile(dataDir) || ''), /^mailquill-[0-9a-f]{32}\.sqlite$/);
      assert.deepEqual(fs.readdirSync(site.docRoot).sort(), rootBefore, 'nothing written into the served folder itself');
      const home = await request(`${site.directOrigin}/`);
      assert.match(home.body, /Startseite/, 'the home page is still served');
      // No listing names the folder or its files; its files' names are its own, not to be guessed.
      const database = path.basename(sqliteFile(dataDir));
      for (const at of ['/', '/mailquill-private/', `/mailquill-private/${name}/`, `/mailquill-private/${name}/mailquill-id.php`]) {
        const response = await request(`${site.directOrigin}${at}`);
        assert.ok(!response.body.includes(name) && !response.body.includes(database), `${at}: ${response.body.slice(0, 200)}`);
      }
      for (const guess of ['mailquill.sqlite', 'receiver.log', 'data.sqlite']) {
        assert.notEqual((await request(`${site.directOrigin}/mailquill-private/${name}/${guess}`)).status, 200, guess);
      }
      // By its real name the database is served only where .htaccess is ignored, and the link test says so.
      const served = (await request(`${site.directOrigin}/mailquill-private/${name}/${database}`)).status;
      const row = linkTestRow((await request(`${site.directOrigin}${site.receiverPath}?action=checkurl`)).body, 'data_folder_not_served');
      if (allowOverride === 'None') {
        assert.equal(served, 200);
        assert.match(row, /class="no">no<\/td><td>exposed: it lies in the served folder and the server delivers its files/);
      } else {
        assert.equal(served, 403);
        assert.match(row, /class="yes">yes<\/td><td>It lies in the served folder, but the server refuses it\./);
      }
      const list = await cron(site.receiverDir, ['--list']);
      assert.match(list.stdout, / sent {7}form 4711 /, list.stderr);
    }));
  });

  describe(`an add-on site inside a main site whose listing is on (AllowOverride ${allowOverride})`, () => {
    let site;
    let main;
    before(async () => {
      const port = await freePort();
      // The main site serves public_html, the add-on's folder among its own, and lists folders.
      const mainSite = `Listen 127.0.0.1:${port}\n<VirtualHost 127.0.0.1:${port}>\n    DocumentRoot "@HOME@/public_html"\n</VirtualHost>\n`
        + `<Directory "@HOME@/public_html">\n    Options +Indexes\n    AllowOverride ${allowOverride}\n    Require all granted\n</Directory>`;
      site = await startSite({ name: `places-addon-${allowOverride}`, servedFolder: 'home/public_html/addon', apache: {
        allowOverride, extra: mainSite } });
      main = `http://127.0.0.1:${port}`;
      fs.writeFileSync(path.join(site.home, 'public_html', 'impressum.html'), '<p>Impressum</p>');
    });
    after(async () => site?.close());

    test('the data folder goes beside the main site\'s folder, and neither site names or serves anything of it', () => site.explain(async () => {
      const listing = await request(`${main}/`);
      assert.equal(listing.status, 200);
      assert.match(listing.body, /addon\//, 'the main site lists its folder');
      assert.ok(!fs.existsSync(site.dataDir));

      // Watch both sites while the first post makes the folder.
      const name = site.dataName;
      const addresses = [`${main}/`, `${main}/${name}/`, `${main}/addon/`, `${main}/addon/mq/`, `${main}/addon/mq/mailquill-private/`,
        `${site.directOrigin}/${name}/`, `${site.directOrigin}/mq/mailquill-private/${name}/`];
      const seen = [];
      let watching = true;
      const watcher = (async () => {
        while (watching) {
          for (const at of addresses) {
            const response = await request(at);
            if (response.body.includes(name)) seen.push(`${at} ${response.status}`);
          }
        }
      })();
      const result = await makePoster(site).send();
      watching = false;
      await watcher;
      assert.equal(result.landing.redirect, `${site.origin}/danke.html`);
      assert.equal(result.mails.filter((m) => m.rcpt_tos.includes('info@example.com')).length, 1);
      assert.deepEqual(seen, [], 'no answer named the data folder');

      assert.equal(path.dirname(site.dataDir), site.home, 'beside public_html, outside both sites');
      const files = fs.readdirSync(site.dataDir).sort();
      assert.deepEqual(files.filter((f) => !/^(mailquill-[0-9a-f]{32}\.sqlite(-wal|-shm)?|receiver-[0-9a-f]{32}\.log)$/.test(f)),
        ['.htaccess', 'index.html', 'mailquill-id.php'], 'its guards, its id, and files with names of their own');
      assert.deepEqual(databasesBelow(path.join(site.home, 'public_html')), [], 'no database in either site');
      assert.deepEqual(tree(path.join(site.home, 'public_html')).filter((p) => p.includes(name)), []);
      for (const file of ['', ...files]) {
        for (const at of [`${main}/${name}/${file}`, `${main}/addon/${name}/${file}`, `${main}/addon/mq/${name}/${file}`,
          `${site.directOrigin}/${name}/${file}`, `${site.directOrigin}/mq/${name}/${file}`]) {
          assert.ok([403, 404].includes((await request(at)).status), at);
        }
      }
      const check = await request(`${site.directOrigin}${site.receiverPath}?action=checkurl`);
      assert.match(linkTestRow(check.body, 'data_folder_not_served'),
        /class="yes">yes<\/td><td>It lies outside the served folder, and outside every folder above it that looks served\./);
      assert.match(check.body, /data-unverified="other_sites"/, 'and says what it cannot see');
      const list = await cron(site.receiverDir, ['--list']);
      assert.match(list.stdout, /1 post\n$/, list.stderr);
      assert.equal(fs.statSync(site.dataDir).uid, userIds(WEB_USER).uid);
    }));

    test('an editor\'s copy of config.php is refused where .htaccess counts, else named by the link test', () => site.explain(async () => {
      fs.copyFileSync(site.configFile, path.join(site.receiverDir, 'config.php~'));
      const copy = await request(`${site.directOrigin}/mq/config.php~`);
      const check = await request(`${site.directOrigin}${site.receiverPath}?action=checkurl`);
      assert.match(linkTestRow(check.body, 'config_copies'), /class="no">no<\/td><td>Delete config\.php~: a web server hands such copies/);
      if (allowOverride === 'All') {
        // The form mailer's .htaccess serves formmail.php and its pictures, nothing else.
        for (const file of ['config.php~', 'README.txt', 'lib/Config.php', 'mailquill-private/']) {
          assert.equal((await request(`${site.directOrigin}/mq/${file}`)).status, 403, file);
        }
        assert.equal((await request(`${site.directOrigin}/mq/reload.png`)).status, 200);
      } else {
        assert.equal(copy.status, 200, 'served as text: what the link test warns of');
      }
      fs.rmSync(path.join(site.receiverDir, 'config.php~'));
    }));

    test('a post from another site\'s page is refused; the site\'s own goes through', () => site.explain(async () => {
      const poster = makePoster(site);
      const foreign = await poster.send({ headers: { Origin: 'http://evil.example' } });
      assert.equal(foreign.response.status, 403);
      assert.match(foreign.response.body, /von einer Seite einer anderen Website gesendet/);
      assert.equal(foreign.mails.length, 0);
      const own = await poster.send({ headers: { Origin: site.origin, Referer: 'http://evil.example/' } });
      assert.equal(own.landing.redirect, `${site.origin}/danke.html`);
      assert.match(site.log(), /rejected form=4711 kind=cross_site reason="cross-site post: Origin names another site \(http:\/\/evil\.example\)"/);
    }));
  });
}
