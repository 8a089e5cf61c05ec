// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark of publishing: a project of N fields (10,000 by default) with its
// form mailer published by mailquill-cli to a throwaway OpenSSH server on
// loopback, served by Apache for the checks from outside; first the whole
// publish, then the same project again with nothing changed, next to a plain
// listing of the page's folder over the same SFTP server. Prints the figures;
// never fails on them.
//
//   node bench/publish/bench.mjs [FIELDS] [ROUNDS]
//
// Needs root (the servers log in a user of the system made for the run) and a
// build with the benchmarks (`make bench`): MQ_CLI, MQ_APP_FOLDER and
// MQ_GENERATE (mailquill_bench_generate) default to build/bin.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { performance } from 'node:perf_hooks';

import { missingServerPrerequisite, sourceDir, startApache, userIds, WEB_USER } from '../../tests/receiver/servers/servers.mjs';
import { missingFileServerPrerequisite, makeUser, startSshd } from '../../tests/publish/lib/servers.mjs';
import { HOST, missingCliPrerequisite, paths } from '../../tests/publish/lib/site.mjs';
import { openRun } from '../../tests/receiver/servers/servers.mjs';

const FIELDS = Number(process.argv[2] || 10000);
const ROUNDS = Number(process.argv[3] || 3);
const generate = process.env.MQ_GENERATE || path.join(sourceDir, 'build', 'bin', 'mailquill_bench_generate');

const problem = missingServerPrerequisite() || missingFileServerPrerequisite() || missingCliPrerequisite()
  || (fs.existsSync(generate) ? null : `${generate} is missing: make bench builds it`);
if (problem) {
  console.log(`publish benchmark skipped: ${problem}`);
  process.exit(0);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => value.toFixed(0).padStart(8);

function timed(argv, env) {
  const start = performance.now();
  const result = spawnSync(argv[0], argv.slice(1), { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  return { ms: performance.now() - start, stdout: result.stdout, stderr: result.stderr, status: result.status };
}

const run = await openRun('publish-bench');
try {
  const site = run.dir('site', 0o755);
  const www = run.dir('site/www', 0o755);
  const web = userIds(WEB_USER);
  fs.chownSync(site, web.uid, web.gid);
  const user = await makeUser(run, 'bench', path.join(www, 'bench'));
  const sshd = await startSshd(run, { users: [user.name] });
  const apache = await startApache(run, www);
  const data = run.dir('data', 0o700);
  const siteUrl = `http://${HOST}:${apache.port}/bench/`;

  // The generated project, posting to the form mailer that goes up with it.
  const project = path.join(run.dir('project'), 'bench.qvf');
  execFileSync(generate, [String(FIELDS), project]);
  fs.writeFileSync(project, fs.readFileSync(project, 'utf8')
    .replace(/<cboFormMailer>[^<]*<\/cboFormMailer>/, `<cboFormMailer>${siteUrl}formmailer/formmail.php</cboFormMailer>`));

  const env = { PATH: process.env.PATH, HOME: run.root, MAILQUILL_PUBLISH_PASSWORD: user.password };
  const publish = (extra = []) => timed([paths.cli, 'publish', project, '--app-folder', paths.appFolder, '--data-folder', data,
    '--to', `sftp://${user.name}@127.0.0.1:${sshd.port}${user.home}/`, '--page-url', `${siteUrl}bench.html`, ...extra], env);

  const first = publish(['--accept-server', sshd.hostKey.fingerprint]);
  const files = /: (\d+) files uploaded \(([^)]+)\)/.exec(first.stdout);
  if (!files) {
    console.log(`the first publish did not go through (status ${first.status}):\n${first.stdout}${first.stderr}`);
  } else {
    const again = [];
    for (let i = 0; i < ROUNDS; i++) again.push(publish());
    const unchanged = again.map((r) => /: (\d+) files uploaded/.exec(r.stdout)?.[1]);
    // The baseline: one listing of the page's folder through the same server (the host key as kept by the publish).
    const listing = [];
    for (let i = 0; i < ROUNDS; i++) {
      listing.push(timed(['/usr/bin/curl', '-sS', '--hostpubsha256', sshd.hostKey.fingerprint.replace('SHA256:', ''),
        '-u', `${user.name}:${user.password}`, `sftp://127.0.0.1:${sshd.port}${user.home}/`], env).ms);
    }
    const page = fs.statSync(path.join(user.home, 'bench.html')).size;
    console.log(`Publishing ${FIELDS} fields to sftp on loopback (page ${(page / 1024).toFixed(0)} KiB, ` +
      `${files[1]} files, ${files[2]}); medians of ${ROUNDS} rounds, ms, the checks from outside included`);
    console.log('             first  unchanged    listing  unchanged/listing');
    const m = median(again.map((r) => r.ms));
    const l = median(listing);
    console.log(`ms     ${ms(first.ms)}   ${ms(m)}   ${ms(l)}   ${(m / l).toFixed(1).padStart(8)}`);
    console.log(`files uploaded when unchanged: ${unchanged.join(', ')}`);
  }
} finally {
  await run.close();
}
