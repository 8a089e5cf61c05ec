// SPDX-License-Identifier: GPL-3.0-or-later
// The receiver's submission store as the tests see it: the table that keeps
// every accepted post (found by name), its rows and their states.
import assert from 'node:assert/strict';

async function tableNames(site) {
  const rows = site.postgres
    ? await site.query("SELECT table_name AS name FROM information_schema.tables WHERE table_schema = 'public'")
    : await site.query("SELECT name FROM sqlite_master WHERE type = 'table'");
  return rows.map((r) => r.name);
}

async function columns(site, table) {
  const rows = site.postgres
    ? await site.query('SELECT column_name AS name FROM information_schema.columns WHERE table_name = ?', [table])
    : await site.query(`SELECT name FROM pragma_table_info('${table}')`);
  return rows.map((r) => r.name);
}

// { table, columns, statusColumn } of the submission store.
export async function storeShape(site) {
  if (site.storeShape) return site.storeShape;
  const names = await tableNames(site);
  const table = names.find((n) => /submission/i.test(n)) || names.find((n) => /^(posts?|messages?|mails?)$/i.test(n));
  assert.ok(table, `a submission table among ${names.join(', ')}`);
  const cols = await columns(site, table);
  const statusColumn = cols.find((c) => /^(status|state)$/i.test(c)) || cols.find((c) => /status|state/i.test(c));
  site.storeShape = { table, columns: cols, statusColumn, tables: names };
  return site.storeShape;
}

// Every stored submission: { id, status, row }.
export async function storedSubmissions(site) {
  const shape = await storeShape(site);
  const rows = await site.query(`SELECT * FROM ${shape.table} ORDER BY 1`);
  return rows.map((row) => ({ id: row.id ?? Object.values(row)[0], status: shape.statusColumn ? row[shape.statusColumn] : undefined, row }));
}

// The stored ids that disappeared since BEFORE (a list from storedSubmissions).
export async function lostSince(site, before) {
  const now = new Set((await storedSubmissions(site)).map((s) => String(s.id)));
  return before.filter((s) => !now.has(String(s.id)));
}

// Waits until no stored post is still on its way out (status "stored": written,
// its mail not yet sent or failed), polling the store; after TIMEOUT_MS it gives
// up quietly, since a post whose sender died stays "stored" until --resend.
export async function waitUntilSettled(site, timeoutMs = 10000) {
  const shape = await storeShape(site).catch(() => null);  // nothing stored yet: nothing to wait for
  if (!shape?.statusColumn) return;
  const until = Date.now() + timeoutMs;
  for (;;) {
    const [row] = await site.query(`SELECT COUNT(*) AS n FROM ${shape.table} WHERE ${shape.statusColumn} = 'stored'`);
    if (Number(row.n) === 0 || Date.now() > until) return;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
