#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The include-layering check on throw-away source trees: a tree that follows
the layers passes, and each planted bad include fails it, naming the place."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.environ.get("MQ_CHECK_LAYERS") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")

# One file per layer, each including what it may, in the forms the compiler accepts.
CLEAN = {
    "src/platform/p.h": "#pragma once\n#include <string>\n",
    "src/platform/p_posix.cpp": '#include <unistd.h>\n#include <sys/file.h>\n#include "platform/p.h"\n',
    "src/platform/p_windows.cpp": '#include <Windows.h>\n#include <shlobj.h>\n#include "p.h"\n',
    "src/model/a.h": "#pragma once\n#include <string>\n",
    "src/model/a.cpp": '#include "model/a.h"\n// #include "export/d.h" is only a comment\n',
    "src/persistence/b.h": '#pragma once\n#include <pugixml.hpp>\n#include "model/a.h"\n',
    "src/persistence/b.cpp": '#include "b.h"\n#include "../model/a.h"\n#include "platform/p.h"\n',
    "src/settings/c.h": '#pragma once\n#include "persistence/b.h"\n',
    "src/settings/c.cpp": '#include "settings/c.h"\n#include <SimpleIni.h>\n#include "./../persistence/b.h"\n',
    "src/export/d.h": '#pragma once\n#include <settings/c.h>\n',
    "src/export/d.cpp": '#include "export/d.h"\n#include "d2.h"\n#include "model/a.h"\n',
    "src/export/d2.h": '#pragma once\n#include "model/a.h"\n',
    "src/publish/p.h": '#pragma once\n#include "export/d.h"\n',
    "src/publish/p.cpp": '#include "publish/p.h"\n#include <curl/curl.h>\n#include <openssl/ssl.h>\n',
    "src/ui/e.h": '#pragma once\n#include <QWidget>\n#include <QtCore/QString>\n#include "export/d.h"\n',
    "src/ui/e.cpp": '#include "ui/e.h"\n#include <pugixml.hpp>\n#include <qt6keychain/keychain.h>\n#include "publish/p.h"\n',
    "src/cli/main.cpp": '#include "export/d.h"\n#include "settings/c.h"\n#include "publish/p.h"\n',
    "src/app/main.cpp": '#include "ui/e.h"\n',
    "tests/fake.h": "#pragma once\n",
}


def run_check(files):
    """Writes the tree, runs the check on its src/; returns (exit status, output)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, os.path.join(root, "src")],
                              capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout + done.stderr


def planted(path, text):
    files = dict(CLEAN)
    files[path] = files.get(path, "") + text
    return files


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_follows_the_layers_passes(self):
        status, output = run_check(CLEAN)
        self.assertEqual(status, 0, output)
        self.assertIn("the layering holds", output)

    def test_a_quoted_include_finds_the_file_beside_it_first(self):
        # "persistence/x.h" names the model's own subfolder here, as the compiler reads it.
        files = dict(CLEAN)
        files["src/model/persistence/x.h"] = "#pragma once\n"
        files["src/model/a.cpp"] += '#include "persistence/x.h"\n'
        status, output = run_check(files)
        self.assertEqual(status, 0, output)

    def test_planted_bad_includes_fail_and_name_the_place(self):
        cases = [
            # (file, planted line, the place the output must name)
            ("src/model/a.cpp", '#include "persistence/b.h"\n', "model/a.cpp:3"),
            ("src/model/a.cpp", '#include "../export/d.h"\n', "model/a.cpp:3"),
            ("src/model/a.cpp", '  #  include   "../settings/c.h"\n', "model/a.cpp:3"),
            ("src/persistence/b.cpp", '#include "./../settings/c.h"\n', "persistence/b.cpp:4"),
            ("src/persistence/b.cpp", '#include <export/d.h>\n', "persistence/b.cpp:4"),
            # the platform layer builds on nothing of the program's
            ("src/platform/p_posix.cpp", '#include "model/a.h"\n', "platform/p_posix.cpp:4"),
            # export may use settings, but not the other way round
            ("src/settings/c.cpp", '#include "export/d.h"\n', "settings/c.cpp:4"),
            ("src/export/d.cpp", '#include "../ui/e.h"\n', "export/d.cpp:4"),
            ("src/cli/main.cpp", '#include "ui/e.h"\n', "cli/main.cpp:4"),
            ("src/ui/e.cpp", '#include "cli/../app/main.cpp"\n', "ui/e.cpp:5"),
            # publishing sits above the export, and the export knows nothing of it
            ("src/export/d.cpp", '#include "publish/p.h"\n', "export/d.cpp:4"),
            ("src/publish/p.cpp", '#include "ui/e.h"\n', "publish/p.cpp:4"),
            # third-party headers outside the folders that may use them
            ("src/export/d.cpp", "#include <QString>\n", "export/d.cpp:4"),
            ("src/cli/main.cpp", "#include <QtCore/QCoreApplication>\n", "cli/main.cpp:4"),
            ("src/export/d.cpp", "#include <curl/curl.h>\n", "export/d.cpp:4"),
            ("src/cli/main.cpp", "#include <openssl/evp.h>\n", "cli/main.cpp:4"),
            ("src/publish/p.cpp", "#include <qt6keychain/keychain.h>\n", "publish/p.cpp:4"),
            ("src/model/a.cpp", "#include <pugixml.hpp>\n", "model/a.cpp:3"),
            ("src/export/d.cpp", "#include <SimpleIni.h>\n", "export/d.cpp:4"),
            # the system's headers outside platform/
            ("src/persistence/b.cpp", "#include <unistd.h>\n", "persistence/b.cpp:4"),
            ("src/settings/c.cpp", "#include <fcntl.h>\n", "settings/c.cpp:4"),
            ("src/ui/e.cpp", "#include <sys/file.h>\n", "ui/e.cpp:5"),
            ("src/cli/main.cpp", "#include <windows.h>\n", "cli/main.cpp:4"),
            ("src/cli/main.cpp", "#include <termios.h>\n", "cli/main.cpp:4"),
            ("src/app/main.cpp", "#include <Windows.h>\n", "app/main.cpp:2"),
            # out of the source tree, through a macro, from a folder the layers do not know
            ("src/ui/e.cpp", '#include "../../tests/fake.h"\n', "ui/e.cpp:5"),
            ("src/model/a.cpp", "#include MODEL_HEADER\n", "model/a.cpp:3"),
            ("src/tools/x.cpp", '#include "model/a.h"\n', "tools/x.cpp"),
        ]
        for path, line, place in cases:
            with self.subTest(path=path, line=line.strip()):
                status, output = run_check(planted(path, line))
                self.assertEqual(status, 1, output)
                self.assertIn(place, output)

    def test_files_of_one_folder_that_include_each_other_back_fail(self):
        cases = {
            "two": {"src/export/f.h": '#include "export/g.h"\n', "src/export/g.h": "",
                    "src/export/g.cpp": '#include "f.h"\n'},
            "three": {"src/export/f.cpp": '#include "g.h"\n', "src/export/g.cpp": '#include "h.h"\n',
                      "src/export/h.h": '#include "export/f.h"\n', "src/export/f.h": "", "src/export/g.h": ""},
        }
        for name, knot in cases.items():
            with self.subTest(knot=name):
                files = dict(CLEAN)
                files.update(knot)
                status, output = run_check(files)
                self.assertEqual(status, 1, output)
                self.assertIn("include each other back", output)
                self.assertIn("export/f", output)
                self.assertIn("export/g", output)
        # A header and its own source are one unit, and a one-way chain is no knot.
        files = dict(CLEAN)
        files.update({"src/export/f.h": "", "src/export/f.cpp": '#include "f.h"\n#include "g.h"\n',
                      "src/export/g.h": "", "src/export/g.cpp": '#include "g.h"\n'})
        status, output = run_check(files)
        self.assertEqual(status, 0, output)

    def test_a_known_knot_passes_until_it_is_undone(self):
        spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        module.KNOWN_KNOTS = {("export", ("export/f", "export/g")): "being undone"}
        knot = {"src/export/f.cpp": '#include "g.h"\n', "src/export/g.cpp": '#include "f.h"\n',
                "src/export/f.h": "", "src/export/g.h": ""}
        with tempfile.TemporaryDirectory() as root:
            for path, text in knot.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            problems, _, _ = module.check(os.path.join(root, "src"))
            self.assertEqual(problems, [])
            os.remove(os.path.join(root, "src/export/g.cpp"))
            problems, _, _ = module.check(os.path.join(root, "src"))
            self.assertEqual(len(problems), 1)
            self.assertIn("is undone", problems[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
