"""Cleans up after a test script that was killed without a chance to do it
itself: ends the Wine processes of its prefix and its display's programs,
and removes its temporary files.

Usage: watchdog.py PARENT_PID PREFIX TMP PID...
"""

import os
import shutil
import signal
import subprocess
import sys
import time


def watch(parent, prefix, tmp, pids):
    while True:
        try:
            os.kill(parent, 0)
        except ProcessLookupError:
            break
        time.sleep(0.5)
    if os.path.isdir(prefix):
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                        stderr=subprocess.DEVNULL)
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    shutil.rmtree(tmp, ignore_errors=True)


def start(prefix, tmp, pids):
    """Starts a watchdog for this process, in a session of its own so that
    what kills this process's group spares it."""
    return subprocess.Popen([sys.executable, os.path.abspath(__file__), str(os.getpid()), prefix, tmp]
                            + [str(p) for p in pids], stdin=subprocess.DEVNULL, start_new_session=True)


if __name__ == "__main__":
    watch(int(sys.argv[1]), sys.argv[2], sys.argv[3], [int(p) for p in sys.argv[4:]])
