// SPDX-License-Identifier: GPL-3.0-or-later
// Throwaway file servers for the publishing tests and benchmark, beside the
// receiver suites' Apache (../../receiver/servers/servers.mjs, whose runs and
// reaper they share): OpenSSH's sshd with internal-sftp, and vsftpd with
// explicit or implicit TLS, each on a free loopback port with keys and
// certificates made for the run.
//
// Both servers log in real users of the system. The tests run as root, and
// sshd and vsftpd check passwords against /etc/shadow: so a run makes its own
// users (a random name, no home, no shell, a random password), allowed in by
// name only by its own servers, and removes them again with the run (also from
// the reaper, when the run is killed). sshd needs its privilege-separation
// folder /run/sshd, which a machine without a running sshd may lack: it is
// made (empty, root's), as the system's own start would make it, and left.
import { execFile, execFileSync, spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';

import { exited, freePort, waitExit } from '../../receiver/servers/servers.mjs';

const execFileAsync = promisify(execFile);

export const SSHD = '/usr/sbin/sshd';
export const VSFTPD = '/usr/sbin/vsftpd';
const USERADD = '/usr/sbin/useradd';
const USERDEL = '/usr/sbin/userdel';
const CHPASSWD = '/usr/sbin/chpasswd';

export function missingFileServerPrerequisite() {
  const needs = [[SSHD, 'openssh-server'], [VSFTPD, 'vsftpd'], ['/usr/bin/ssh-keygen', 'openssh-client'],
    ['/usr/bin/openssl', 'openssl'], [USERADD, 'passwd']];
  const missing = needs.filter(([file]) => !fs.existsSync(file)).map(([, pkg]) => pkg);
  if (missing.length) return `missing Debian packages: ${missing.join(' ')} (make test installs them)`;
  if (process.getuid() !== 0) return 'the file servers need root (they log in users of the system)';
  return null;
}

async function waitForBanner(port, child, what, output) {
  const net = await import('node:net');
  const end = Date.now() + 10000;
  while (Date.now() < end) {
    if (exited(child)) throw new Error(`${what} exited (${child.exitCode ?? child.signalCode}): ${output()}`);
    const ok = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1');
      socket.once('connect', () => { socket.destroy(); resolve(true); });
      socket.once('error', () => resolve(false));
    });
    if (ok) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`timed out waiting for ${what}: ${output()}`);
}

// A server process in the foreground as our child, in a process group of its
// own, stopped with the run.
function startDaemon(run, argv, what) {
  const child = spawn('/usr/bin/setpriv', ['--pdeathsig', 'TERM', '--', ...argv], {
    detached: true,
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { PATH: '/usr/sbin:/usr/bin:/sbin:/bin', LANG: 'C' },
  });
  let output = '';
  child.stdout.on('data', (chunk) => { output += chunk; });
  child.stderr.on('data', (chunk) => { output += chunk; });
  const stop = async () => {
    if (!exited(child)) {
      try { process.kill(child.pid, 'SIGTERM'); } catch { /* gone */ }
      if (!(await waitExit(child, 5000))) {
        try { process.kill(-child.pid, 'SIGKILL'); } catch { /* gone */ }
        await waitExit(child, 2000);
      }
    }
    // Its session processes, which outlive a stopped listener.
    try { process.kill(-child.pid, 'SIGKILL'); } catch { /* none left */ }
  };
  const forget = run.track({ kill_group: child.pid }, stop);
  return { child, output: () => output, stop: async () => { await stop(); forget(); } };
}

// ---------------------------------------------------------------- users

async function retryLocked(argv, input) {
  // Another run may hold /etc/passwd's lock for a moment.
  for (let attempt = 0; ; attempt++) {
    try {
      return await new Promise((resolve, reject) => {
        const child = execFile(argv[0], argv.slice(1), (error, stdout, stderr) => (error
          ? reject(Object.assign(error, { stderr })) : resolve(stdout)));
        if (input !== undefined) child.stdin.end(input);
      });
    } catch (error) {
      if (attempt >= 20 || !/lock/i.test(String(error.stderr))) throw new Error(`${argv.join(' ')}: ${error.stderr || error.message}`);
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
  }
}

// A user of the system for this run: { name, password, uid, gid, home }.
// HOME is its home folder (made, owned by the user).
export async function makeUser(run, role, home) {
  const name = `mqp${role}${crypto.randomBytes(4).toString('hex')}`.slice(0, 31);
  const password = crypto.randomBytes(18).toString('base64url');
  await retryLocked([USERADD, '--no-create-home', '--home-dir', home, '--shell', '/usr/sbin/nologin', '--user-group',
    '--comment', 'Mailquill publishing test (removed after the run)', name]);
  run.track({ run: [USERDEL, name] }, async () => { await retryLocked([USERDEL, name]); });
  await retryLocked([CHPASSWD], `${name}:${password}\n`);
  const uid = Number(execFileSync('id', ['-u', name], { encoding: 'utf8' }).trim());
  const gid = Number(execFileSync('id', ['-g', name], { encoding: 'utf8' }).trim());
  fs.mkdirSync(home, { recursive: true });
  fs.chownSync(home, uid, gid);
  return { name, password, uid, gid, home };
}

// ---------------------------------------------------------------- sshd

// An SSH host key made for the run: { file, fingerprint } (as ssh-keygen -l shows it).
export async function hostKey(run, name = 'host') {
  const file = path.join(run.dir(`keys-${name}-${crypto.randomBytes(3).toString('hex')}`, 0o700), 'ssh_host_ed25519_key');
  await execFileAsync('/usr/bin/ssh-keygen', ['-q', '-t', 'ed25519', '-N', '', '-C', '', '-f', file]);
  const { stdout } = await execFileAsync('/usr/bin/ssh-keygen', ['-l', '-E', 'sha256', '-f', `${file}.pub`]);
  return { file, fingerprint: stdout.split(/\s+/)[1] };
}

// A key pair for a user's key login: { file, publicKey }.
export async function userKey(run, passphrase = '') {
  const file = path.join(run.dir(`userkey-${crypto.randomBytes(3).toString('hex')}`, 0o700), 'id_ed25519');
  await execFileAsync('/usr/bin/ssh-keygen', ['-q', '-t', 'ed25519', '-N', passphrase, '-C', '', '-f', file]);
  return { file, publicKey: fs.readFileSync(`${file}.pub`, 'utf8') };
}

// Starts sshd on a free loopback port, serving only internal-sftp to USERS
// (names); KEYS maps a user's name to the public key it logs in with. Returns
// { port, hostKey, stop(), restart(hostKey) } where restart brings it back on
// the same port with another host key.
export async function startSshd(run, { users, keys = {}, key = null }) {
  if (!fs.existsSync('/run/sshd')) fs.mkdirSync('/run/sshd', { mode: 0o755 });
  const dir = run.dir(`sshd-${crypto.randomBytes(3).toString('hex')}`, 0o755);
  const keysDir = path.join(dir, 'authorized');
  fs.mkdirSync(keysDir, { mode: 0o755 });
  for (const [name, publicKey] of Object.entries(keys)) fs.writeFileSync(path.join(keysDir, name), publicKey, { mode: 0o644 });
  const port = await freePort();
  let current = key || await hostKey(run);
  let daemon = null;
  const start = async () => {
    const conf = path.join(dir, 'sshd_config');
    fs.writeFileSync(conf, [
      'ListenAddress 127.0.0.1', `Port ${port}`, `HostKey ${current.file}`, `PidFile ${dir}/sshd.pid`,
      'UsePAM no', 'PasswordAuthentication yes', 'KbdInteractiveAuthentication no', 'PubkeyAuthentication yes',
      `AuthorizedKeysFile ${keysDir}/%u`,
      // The keys lie in the run's folder below /tmp, which sshd's owner checks would refuse.
      'StrictModes no',
      'PermitRootLogin no', `AllowUsers ${users.join(' ')}`,
      'Subsystem sftp internal-sftp -u 022', 'ForceCommand internal-sftp -u 022',
      'AllowTcpForwarding no', 'X11Forwarding no', 'PermitTTY no', 'LogLevel VERBOSE', '',
    ].join('\n'));
    try {
      await execFileAsync(SSHD, ['-t', '-f', conf]);
    } catch (error) {
      throw new Error(`sshd -t refused ${conf}: ${error.stderr || error.message}`);
    }
    daemon = startDaemon(run, [SSHD, '-D', '-e', '-f', conf], 'sshd');
    await waitForBanner(port, daemon.child, 'sshd', daemon.output);
  };
  await start();
  return {
    port,
    get hostKey() { return current; },
    log: () => daemon.output(),
    async stop() { await daemon.stop(); },
    async restart(newKey) {
      await daemon.stop();
      current = newKey;
      await start();
    },
  };
}

// ---------------------------------------------------------------- vsftpd

// A self-signed certificate for 127.0.0.1 and localhost: { cert, key, fingerprint }
// (the SHA-256 fingerprint as openssl x509 -fingerprint shows it).
export async function certificate(run, name = 'cert') {
  const dir = run.dir(`tls-${name}-${crypto.randomBytes(3).toString('hex')}`, 0o700);
  const cert = path.join(dir, 'cert.pem');
  const key = path.join(dir, 'key.pem');
  await execFileAsync('/usr/bin/openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key,
    '-out', cert, '-days', '2', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1,DNS:localhost']);
  const { stdout } = await execFileAsync('/usr/bin/openssl', ['x509', '-in', cert, '-noout', '-fingerprint', '-sha256']);
  return { cert, key, fingerprint: stdout.trim().split('=')[1] };
}

// Starts vsftpd on a free loopback port for USERS (names), each chrooted to its
// home folder. implicit: TLS from the first byte (else AUTH TLS, which plain
// logins may skip, so one server answers explicit TLS and plain FTP alike).
// Returns { port, certificate, stop(), restart(certificate) }.
export async function startVsftpd(run, { users, implicit = false, cert }) {
  const dir = run.dir(`vsftpd-${crypto.randomBytes(3).toString('hex')}`, 0o755);
  const empty = path.join(dir, 'empty');
  fs.mkdirSync(empty, { mode: 0o755 });
  const userList = path.join(dir, 'users');
  fs.writeFileSync(userList, `${users.join('\n')}\n`);
  const port = await freePort();
  const passive = [await freePort(), await freePort(), await freePort(), await freePort()];
  let current = cert;
  let daemon = null;
  const start = async () => {
    const conf = path.join(dir, 'vsftpd.conf');
    fs.writeFileSync(conf, [
      'listen=YES', 'listen_ipv6=NO', 'listen_address=127.0.0.1', `listen_port=${port}`, 'background=NO',
      'anonymous_enable=NO', 'local_enable=YES', 'write_enable=YES', 'local_umask=022',
      // Debian's "vsftpd" PAM service asks for a login shell, which these users lack on purpose.
      'pam_service_name=sshd',
      'userlist_enable=YES', 'userlist_deny=NO', `userlist_file=${userList}`,
      'chroot_local_user=YES', 'allow_writeable_chroot=YES', `secure_chroot_dir=${empty}`,
      'pasv_enable=YES', 'pasv_address=127.0.0.1',
      // Any of a few free ports: a data connection may take one another run just let go of.
      `pasv_min_port=${Math.min(...passive)}`, `pasv_max_port=${Math.max(...passive)}`,
      'ssl_enable=YES', `rsa_cert_file=${current.cert}`, `rsa_private_key_file=${current.key}`,
      `implicit_ssl=${implicit ? 'YES' : 'NO'}`,
      `force_local_logins_ssl=${implicit ? 'YES' : 'NO'}`, `force_local_data_ssl=${implicit ? 'YES' : 'NO'}`,
      'require_ssl_reuse=YES', 'ssl_ciphers=HIGH',
      'xferlog_enable=NO', `vsftpd_log_file=${dir}/vsftpd.log`, 'dual_log_enable=NO', 'log_ftp_protocol=YES',
      'seccomp_sandbox=NO', 'force_dot_files=NO', '',
    ].join('\n'));
    daemon = startDaemon(run, [VSFTPD, conf], 'vsftpd');
    await waitForBanner(port, daemon.child, 'vsftpd', daemon.output);
  };
  await start();
  return {
    port,
    get certificate() { return current; },
    log: () => (fs.existsSync(`${dir}/vsftpd.log`) ? fs.readFileSync(`${dir}/vsftpd.log`, 'utf8') : '') + daemon.output(),
    async stop() { await daemon.stop(); },
    async restart(newCert) {
      await daemon.stop();
      current = newCert;
      await start();
    },
  };
}
