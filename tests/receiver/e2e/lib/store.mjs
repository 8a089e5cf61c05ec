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
