// SPDX-License-Identifier: GPL-3.0-or-later
// The receiver end to end in Chromium, with SQLite in its data folder (see
// lib/browser_suite.mjs).
import { browserSuite } from './lib/browser_suite.mjs';

browserSuite('sqlite');
