# SPDX-License-Identifier: GPL-3.0-or-later
"""Cleans up after a test run that died without doing so itself (killed by a
timeout, Ctrl-C, a crash): waits for the process PARENT_PID to end, then works
through the manifest file the run keeps, last entry first. Each manifest line is
JSON, one of
    {"kill_group": PGID}            SIGKILL to a process group
    {"run": [ARGV...]}              a command (e.g. pg_ctl stop), 30 s at most
    {"remove": PATH}                a folder removed with everything in it
The run removes the lines of what it has cleaned up itself, so a clean run
leaves nothing to do. The reaper detaches from the run at start so that killing
the run's process tree does not take it along.

    reaper.py PARENT_PID MANIFEST
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import time


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


def main():
    parent, manifest = int(sys.argv[1]), sys.argv[2]
    if os.fork() > 0:
        os._exit(0)  # the caller waits for this exit; the grandchild goes on alone
    os.setsid()
    devnull = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(devnull, fd)
    while alive(parent):
        time.sleep(0.5)
    try:
        with open(manifest, encoding="utf-8") as f:
            entries = [json.loads(line) for line in f if line.strip()]
    except (OSError, ValueError):
        entries = []
    for entry in reversed(entries):
        try:
            if "kill_group" in entry:
                os.killpg(int(entry["kill_group"]), signal.SIGKILL)
            elif "run" in entry:
                subprocess.run(entry["run"], timeout=30, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            elif "remove" in entry:
                shutil.rmtree(entry["remove"], ignore_errors=True)
        except Exception:
            pass
    try:
        os.unlink(manifest)
    except OSError:
        pass


if __name__ == "__main__":
    main()
