// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark of the receiver under Apache with mod_php, SQLite and the SMTP
// sink: 2,000 posts of ten fields, one in ten with a 100 KB upload, 8 at a
// time; then the same posts to a trivial PHP script on the same server that
// reads the post and writes one row to the same database. Prints throughput
// and p50/p99 latency of both; never fails on the figures.
//
//   node bench/receiver/bench.mjs [POSTS] [CONCURRENCY]
//
// Needs what the receiver's end-to-end tests need (MQ_CLI, MQ_APP_FOLDER as there).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { performance } from 'node:perf_hooks';

import { missingServerPrerequisite, WEB_USER, userIds } from '../../tests/receiver/servers/servers.mjs';
import { postForm } from '../../tests/receiver/e2e/lib/http.mjs';
import { makePoster, scramble } from '../../tests/receiver/e2e/lib/poster.mjs';
import { FORM_RECIPIENTS, missingE2ePrerequisite, startSite } from '../../tests/receiver/e2e/lib/site.mjs';

const POSTS = Number(process.argv[2] || 2000);
const CONCURRENCY = Number(process.argv[3] || 8);
const UPLOAD_EVERY = 10;
const UPLOAD_BYTES = 100 * 1024;

// The trivial script: a database beside the receiver's (WAL, busy timeout), one row per post.
const STORE_POST = (dataDir) => `$pdo = new PDO(${JSON.stringify(`sqlite:${dataDir}/bench.sqlite`)}, null, null,
    [PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION]);
$pdo->exec('PRAGMA busy_timeout = 5000');
$fields = json_encode($_POST);
$files = '';
foreach ($_FILES as $file) {
    if (is_uploaded_file($file['tmp_name'])) {
        $files .= file_get_contents($file['tmp_name']);
    }
}
$insert = $pdo->prepare('INSERT INTO posts (created, fields, files) VALUES (?, ?, ?)');
$insert->bindValue(1, time());
$insert->bindValue(2, $fields);
$insert->bindValue(3, $files, PDO::PARAM_LOB);
$insert->execute();
`;
const REDIRECT = "header('Location: /danke.html', true, 303);\n";
const TRIVIAL = (dataDir) => `<?php\n${STORE_POST(dataDir)}${REDIRECT}`;

// CPU time used so far, in ms, summed by process name (all processes on this
// machine; the figures of one phase are the difference of two snapshots).
const TICK_MS = 1000 / 100;
function cpuSnapshot() {
  const byName = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'latin1');
    } catch {
      continue;
    }
    const close = stat.lastIndexOf(')');
    const name = stat.slice(stat.indexOf('(') + 1, close);
    const fields = stat.slice(close + 2).split(' ');
    const ticks = Number(fields[11]) + Number(fields[12]); // utime, stime
    byName.set(name, (byName.get(name) || 0) + ticks * TICK_MS);
  }
  return byName;
}

function cpuPerPost(before, after) {
  const parts = [];
  for (const [name, ms] of after) {
    const used = ms - (before.get(name) || 0);
    if (used / POSTS >= 0.05) parts.push([name, used / POSTS]);
  }
  parts.sort((a, b) => b[1] - a[1]);
  return parts.map(([name, ms]) => `${name} ${ms.toFixed(2)}`).join(', ');
}

// The trivial script plus one mail of its fields through PHPMailer to the same sink, one
// SMTP session per post as the receiver has: how fast storing and mailing alone can go on
// this machine, before any checking.
const TRIVIAL_MAIL = (receiverDir, dataDir, sink) => `<?php
${STORE_POST(dataDir)}require ${JSON.stringify(`${receiverDir}/phpmailer/autoload.php`)};
$m = new PHPMailer\\PHPMailer\\PHPMailer(true);
$m->isSMTP();
$m->Host = '127.0.0.1';
$m->Port = ${sink.port};
$m->SMTPAuth = true;
$m->Username = ${JSON.stringify(sink.user)};
$m->Password = ${JSON.stringify(sink.password)};
$m->SMTPAutoTLS = false;
$m->SMTPOptions = ['socket' => ['tcp_nodelay' => true]];
$m->CharSet = 'utf-8';
$m->Encoding = 'base64';
$m->setFrom('noreply@example.org');
$m->addAddress('info@example.org');
$m->Subject = 'Form';
$m->Body = print_r($_POST, true);
foreach ($_FILES as $file) {
    if (is_uploaded_file($file['tmp_name'])) {
        $m->addAttachment($file['tmp_name'], $file['name']);
    }
}
$m->send();
${REDIRECT}`;

function percentile(sorted, p) {
  if (!sorted.length) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

async function hammer(label, url, host, makeFields, expectLocation) {
  const latencies = [];
  let failures = 0;
  let next = 0;
  const cpuBefore = cpuSnapshot();
  const start = performance.now();
  const worker = async () => {
    while (next < POSTS) {
      const i = next++;
      const t0 = performance.now();
      try {
        const response = await postForm(url, makeFields(i), { host, timeout: 60000 });
        if (response.status !== 303 || !expectLocation.test(response.location || '')) failures++;
      } catch {
        failures++;
      }
      latencies.push(performance.now() - t0);
    }
  };
  await Promise.all(Array.from({ length: CONCURRENCY }, worker));
  const seconds = (performance.now() - start) / 1000;
  const cpu = cpuPerPost(cpuBefore, cpuSnapshot());
  latencies.sort((a, b) => a - b);
  const result = {
    label,
    throughput: POSTS / seconds,
    p50: percentile(latencies, 50),
    p99: percentile(latencies, 99),
    failures,
    seconds,
  };
  console.log(`${label.padEnd(34)} ${result.throughput.toFixed(1).padStart(8)} posts/s   p50 ${result.p50.toFixed(1).padStart(7)} ms`
    + `   p99 ${result.p99.toFixed(1).padStart(7)} ms   ${failures} failed   (${seconds.toFixed(1)} s)`);
  console.log(`  CPU ms per post: ${cpu}`);
  return result;
}

async function main() {
  const problem = missingServerPrerequisite() || missingE2ePrerequisite();
  if (problem) {
    console.log(`receiver benchmark skipped: ${problem}`);
    return;
  }
  const site = await startSite({ name: 'bench', apache: { workers: CONCURRENCY + 2 } });
  try {
    site.setConfig({
      forms: [{ label: 'contact.qvf', recipients: FORM_RECIPIENTS, captcha: false, sender_copy: false, ip_info: false,
        language: 'de', robot_inputs: true }],
      rate_limit: { per_ip_per_hour: 1000000000, total_per_hour: 1000000000 },
    });
    fs.writeFileSync(path.join(site.docRoot, 'trivial.php'), TRIVIAL(site.dataDir));
    fs.writeFileSync(path.join(site.docRoot, 'trivial-mail.php'), TRIVIAL_MAIL(site.receiverDir, site.dataDir, site.sink));
    const poster = makePoster(site);
    // The receiver makes its data folder at its first request.
    await poster.visitor();
    const upload = Buffer.alloc(UPLOAD_BYTES, 0x2a);

    // Ten visible fields, the page's hidden inputs, no captcha (switched off for the benchmark).
    const makeFields = (i) => poster.fields({
      changes: {
        settings: scramble('false'),
        ReturnToSender: '0',
        captcha_code: undefined,
        password3: 'x',
        upload8: i % UPLOAD_EVERY === 0 ? { filename: `anhang-${i}.pdf`, type: 'application/pdf', data: upload } : undefined,
      },
      email: `besucher${i}@example.net`,
    });

    // The trivial script's table, made once as the web server's user would own it.
    const sqlite = `${site.dataDir}/bench.sqlite`;
    execFileSync('/usr/bin/php', ['-r', `$p = new PDO('sqlite:${sqlite}'); $p->exec('PRAGMA journal_mode = WAL');`
      + " $p->exec('CREATE TABLE IF NOT EXISTS posts (id INTEGER PRIMARY KEY, created INTEGER, fields TEXT, files BLOB)');"]);
    const web = userIds(WEB_USER);
    for (const name of fs.readdirSync(site.dataDir)) {
      if (name.startsWith('bench.sqlite')) fs.chownSync(path.join(site.dataDir, name), web.uid, web.gid);
    }

    // Warm both up (OPcache, the receiver's tables), outside the figures.
    for (let i = 0; i < 20; i++) {
      await postForm(poster.url, makeFields(i), { host: poster.host });
      await postForm(`${site.directOrigin}/trivial.php`, makeFields(i), { host: poster.host });
      await postForm(`${site.directOrigin}/trivial-mail.php`, makeFields(i), { host: poster.host });
    }
    site.sink.clear();

    console.log(`receiver benchmark: ${POSTS} posts of ten fields, one in ${UPLOAD_EVERY} with a ${UPLOAD_BYTES / 1024} KB upload, `
      + `concurrency ${CONCURRENCY}, Apache prefork + mod_php, SQLite (WAL), SMTP sink`);
    const trivial = await hammer('trivial script (read post, 1 row)', `${site.directOrigin}/trivial.php`, poster.host,
      makeFields, /danke\.html$/);
    const receiver = await hammer('receiver (store, mail, redirect)', poster.url, poster.host, makeFields,
      /danke\.html$/);
    const mails = site.sink.messages().length;
    console.log(`mails in the sink: ${mails} of ${POSTS}`);
    const ceiling = await hammer('trivial script + one mail', `${site.directOrigin}/trivial-mail.php`, poster.host,
      makeFields, /danke\.html$/);
    console.log(`receiver / trivial throughput: ${(receiver.throughput / trivial.throughput * 100).toFixed(0)} % `
      + '(aim: at least 50 %)');
    console.log(`trivial script + one mail / trivial: ${(ceiling.throughput / trivial.throughput * 100).toFixed(0)} %; `
      + `receiver / trivial script + one mail: ${(receiver.throughput / ceiling.throughput * 100).toFixed(0)} %`);
  } finally {
    await site.close();
  }
}

main().catch((error) => {
  // A benchmark reports; it does not fail the build.
  console.log(`receiver benchmark could not run: ${error.stack || error}`);
});
