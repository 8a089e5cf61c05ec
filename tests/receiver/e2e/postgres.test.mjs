// SPDX-License-Identifier: GPL-3.0-or-later
// The receiver end to end in Chromium with its database, rate-limit counters
// and captcha codes in PostgreSQL 15: a throwaway cluster made with initdb and
// started with pg_ctl as the postgres user, on a Unix socket in a temporary
// folder (see lib/browser_suite.mjs).
import { browserSuite } from './lib/browser_suite.mjs';

browserSuite('postgres');
