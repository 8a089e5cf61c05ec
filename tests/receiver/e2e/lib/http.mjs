// SPDX-License-Identifier: GPL-3.0-or-later
// Posts made by hand, the way a script (or curl) would forge them: exact bytes,
// no redirects followed, any Host header.
import crypto from 'node:crypto';
import http from 'node:http';

// A multipart/form-data body from FIELDS, a list of [name, value] pairs (or an
// object) where a value is a string (sent in ENCODING: 'utf8' or 'latin1'), a
// Buffer, or a file { filename, type, data }.
export function multipart(fields, encoding = 'utf8') {
  const boundary = `----mqtest${crypto.randomBytes(12).toString('hex')}`;
  const chunks = [];
  const entries = Array.isArray(fields) ? fields : Object.entries(fields);
  for (const [name, value] of entries) {
    let head = `--${boundary}\r\nContent-Disposition: form-data; name="${name}"`;
    let data;
    if (value && typeof value === 'object' && !Buffer.isBuffer(value)) {
      head += `; filename="${value.filename}"\r\nContent-Type: ${value.type || 'application/octet-stream'}`;
      data = Buffer.isBuffer(value.data) ? value.data : Buffer.from(value.data);
    } else {
      data = Buffer.isBuffer(value) ? value : Buffer.from(String(value), encoding);
    }
    chunks.push(Buffer.from(`${head}\r\n\r\n`, 'utf8'), data, Buffer.from('\r\n'));
  }
  chunks.push(Buffer.from(`--${boundary}--\r\n`));
  return { body: Buffer.concat(chunks), contentType: `multipart/form-data; boundary=${boundary}` };
}

export function urlencoded(fields) {
  const entries = Array.isArray(fields) ? fields : Object.entries(fields);
  return {
    body: Buffer.from(entries.map(([k, v]) => `${encodeURIComponent(k)}=${encodeURIComponent(v)}`).join('&')),
    contentType: 'application/x-www-form-urlencoded',
  };
}

// One request; resolves { status, headers, body (string), bytes, location, cookies }.
export function request(url, { method = 'GET', body = null, contentType, headers = {}, host, timeout = 20000 } = {}) {
  const target = new URL(url);
  return new Promise((resolve, reject) => {
    const req = http.request({
      hostname: '127.0.0.1',
      port: target.port,
      path: target.pathname + target.search,
      method,
      headers: {
        Host: host || target.host,
        ...(contentType ? { 'Content-Type': contentType } : {}),
        ...(body ? { 'Content-Length': body.length } : {}),
        Connection: 'close',
        ...headers,
      },
      timeout,
    }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => {
        const bytes = Buffer.concat(chunks);
        const setCookie = res.headers['set-cookie'] || [];
        resolve({
          status: res.statusCode,
          headers: res.headers,
          bytes,
          body: bytes.toString('utf8'),
          location: res.headers.location,
          cookies: setCookie,
        });
      });
      res.on('error', reject);
    });
    req.on('timeout', () => req.destroy(new Error(`no answer from ${url} in ${timeout} ms`)));
    req.on('error', reject);
    if (body) req.write(body);
    req.end();
  });
}

export function postForm(url, fields, { encoding = 'utf8', urlEncoded = false, ...options } = {}) {
  const { body, contentType } = urlEncoded ? urlencoded(fields) : multipart(fields, encoding);
  return request(url, { method: 'POST', body, contentType, ...options });
}

// "name=value" pairs of Set-Cookie headers, ready for a Cookie header.
export function cookieHeader(setCookies) {
  return setCookies.map((line) => line.split(';')[0]).join('; ');
}
