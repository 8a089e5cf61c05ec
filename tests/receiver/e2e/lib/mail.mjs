// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the mails the receiver sent: headers (RFC 2047 words decoded), the
// text and HTML bodies and the attachments of a MIME message.
import { Buffer } from 'node:buffer';

function decoderFor(charset) {
  const name = (charset || 'utf-8').toLowerCase().replace(/^"|"$/g, '');
  try {
    return new TextDecoder(name === 'iso-8859-1' || name === 'latin1' ? 'windows-1252' : name, { fatal: true });
  } catch {
    throw new Error(`unknown charset ${charset}`);
  }
}

function decodeQ(text) {
  const bytes = [];
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '_') bytes.push(0x20);
    else if (c === '=' && /^[0-9A-Fa-f]{2}$/.test(text.slice(i + 1, i + 3))) {
      bytes.push(parseInt(text.slice(i + 1, i + 3), 16));
      i += 2;
    } else bytes.push(c.charCodeAt(0));
  }
  return Buffer.from(bytes);
}

// Decodes the encoded words of a header value (blanks between two words drop).
export function decodeHeader(value) {
  return value
    .replace(/(=\?[^?]+\?[BbQq]\?[^?]*\?=)\s+(?==\?)/g, '$1')
    .replace(/=\?([^?]+)\?([BbQq])\?([^?]*)\?=/g, (whole, charset, kind, text) => {
      const bytes = kind.toUpperCase() === 'B' ? Buffer.from(text, 'base64') : decodeQ(text);
      return decoderFor(charset.replace(/\*.*$/, '')).decode(bytes);
    });
}

function splitHead(raw) {
  const text = raw.toString('latin1');
  const match = /\r?\n\r?\n/.exec(text);
  if (!match) return { head: text, body: Buffer.alloc(0) };
  return { head: text.slice(0, match.index), body: raw.subarray(match.index + match[0].length) };
}

function parseHeaders(head) {
  const headers = new Map();
  for (const line of head.replace(/\r?\n[ \t]+/g, ' ').split(/\r?\n/)) {
    const colon = line.indexOf(':');
    if (colon <= 0) continue;
    const name = line.slice(0, colon).trim().toLowerCase();
    if (!headers.has(name)) headers.set(name, []);
    headers.get(name).push(line.slice(colon + 1).trim());
  }
  return headers;
}

// "text/html; charset=utf-8; name=x" → { value: 'text/html', params: { charset, name } }
export function headerParams(value = '') {
  const [first, ...rest] = value.split(/;(?=(?:[^"]*"[^"]*")*[^"]*$)/);
  const params = {};
  for (const part of rest) {
    const eq = part.indexOf('=');
    if (eq < 0) continue;
    const key = part.slice(0, eq).trim().toLowerCase();
    let val = part.slice(eq + 1).trim();
    if (val.startsWith('"') && val.endsWith('"')) val = val.slice(1, -1).replace(/\\(.)/g, '$1');
    params[key] = decodeHeader(val);
  }
  return { value: first.trim().toLowerCase(), params };
}

function decodeQuotedPrintable(buffer) {
  const text = buffer.toString('latin1').replace(/=\r?\n/g, '');
  return decodeQ(text.replace(/_/g, '=5F'));
}

function decodeBody(body, encoding) {
  switch ((encoding || '7bit').toLowerCase()) {
    case 'base64': return Buffer.from(body.toString('latin1').replace(/\s+/g, ''), 'base64');
    case 'quoted-printable': return decodeQuotedPrintable(body);
    default: return Buffer.from(body);
  }
}

function parsePart(raw, into) {
  const { head, body } = splitHead(raw);
  const headers = parseHeaders(head);
  const type = headerParams(headers.get('content-type')?.[0] || 'text/plain; charset=us-ascii');
  if (type.value.startsWith('multipart/')) {
    const boundary = `--${type.params.boundary}`;
    const text = body.toString('latin1');
    const pieces = text.split(new RegExp(`(?:^|\\r?\\n)${boundary.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}`));
    for (const piece of pieces.slice(1)) {
      if (piece.startsWith('--')) break;
      parsePart(Buffer.from(piece.replace(/^[ \t]*\r?\n/, ''), 'latin1'), into);
    }
    return headers;
  }
  const disposition = headerParams(headers.get('content-disposition')?.[0] || '');
  const data = decodeBody(body, headers.get('content-transfer-encoding')?.[0]);
  const filename = disposition.params.filename || type.params.name;
  if (disposition.value === 'attachment' || filename) {
    into.attachments.push({ filename, type: type.value, data, headers });
  } else if (type.value === 'text/html') {
    into.html.push(decoderFor(type.params.charset).decode(data));
  } else if (type.value.startsWith('text/')) {
    (type.value === 'text/xml' ? into.xml : into.text).push(decoderFor(type.params.charset).decode(data));
  } else if (type.value === 'application/xml') {
    into.xml.push(decoderFor(type.params.charset).decode(data));
  } else {
    into.attachments.push({ filename, type: type.value, data, headers });
  }
  return headers;
}

// Parses RAW (a Buffer) into { headers (Map of decoded values), header(name),
// text[], html[], xml[], attachments[{ filename, type, data }], rawHeaders }.
export function parseMail(raw) {
  const into = { text: [], html: [], xml: [], attachments: [] };
  const top = splitHead(raw);
  const rawHeaders = parseHeaders(top.head);
  parsePart(raw, into);
  const headers = new Map([...rawHeaders].map(([name, values]) => [name, values.map(decodeHeader)]));
  return {
    ...into,
    rawHead: top.head,
    rawHeaders,
    headers,
    header(name) {
      const values = headers.get(name.toLowerCase()) || [];
      return values.length ? values.join(', ') : undefined;
    },
  };
}

// The addresses in a header value such as "A <a@x>, b@y" (lower case).
export function addressesIn(value = '') {
  return [...value.matchAll(/[^\s<>,"]+@[^\s<>,"]+/g)].map((m) => m[0].toLowerCase());
}

// The visible text of an HTML mail body: tags dropped, entities decoded, blanks joined.
export function htmlText(html) {
  return html
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(/<\/(p|div|tr|li|h\d)>/gi, '\n')
    .replace(/<[^>]*>/g, ' ')
    .replace(/&#(\d+);/g, (whole, n) => String.fromCodePoint(Number(n)))
    .replace(/&#x([0-9a-f]+);/gi, (whole, n) => String.fromCodePoint(parseInt(n, 16)))
    .replace(/&quot;/g, '"').replace(/&apos;|&#039;/g, "'").replace(/&lt;/g, '<').replace(/&gt;/g, '>')
    .replace(/&nbsp;/g, ' ')
    .replace(/&amp;/g, '&');
}
