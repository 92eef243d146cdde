"""The probe's client: one Windows process in the program's prefix that
answers a JSON line for each command (see probe.cpp)."""

import json
import select
import subprocess

from checks import check


def windows_path(path):
    """A Unix path as Wine's Z: drive shows it."""
    return "Z:" + path.replace("/", "\\")


class Probe:
    def __init__(self, executable):
        self.executable = executable
        self.process = None

    def start(self, env):
        self.process = subprocess.Popen(
            ["wine", self.executable, "serve"], env=env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        check("width" in self.ask("screen"), "the probe does not answer")

    def stop(self):
        """Lets the probe end; the caller ends the prefix's processes."""
        if self.process:
            try:
                self.process.stdin.close()
            except OSError:
                pass

    def reap(self):
        if self.process:
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.process = None

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        # One line a command, so nothing waits in the pipe's buffer unread.
        ready, _, _ = select.select([self.process.stdout], [], [], 30)
        check(ready, "the probe gave no answer to %r in 30 s" % command)
        line = self.process.stdout.readline()
        check(line, "the probe ended")
        answer = json.loads(line)
        check("error" not in answer, "probe: %s" % answer.get("error"))
        return answer

    # -- the running program

    def windows(self, visible_only=True):
        return [w for w in self.ask("windows")["windows"] if w["visible"] or not visible_only]

    def viewers(self):
        """Visible windows of the form class: the viewers (the main form is hidden)."""
        return self.windows()

    def menus(self):
        return self.ask("menus")["menus"]

    def pids(self, image):
        return set(self.ask("processes " + image)["pids"])

    def alive(self, pid):
        return self.ask("alive %d" % pid)["alive"]

    def titlebar(self, hwnd):
        return self.ask("titlebar %d" % hwnd)

    def textmask(self, font, bold, text):
        return self.ask("textmask %s %d %s" % (font, bold, text))

    def colours(self):
        return {name: tuple(rgb) for name, rgb in self.ask("colors").items()}

    def screen(self):
        return self.ask("screen")

    def foreground(self):
        """The foreground window, whoever owns it, or None."""
        return self.ask("foreground")["foreground"]

    # -- the program's own facts

    def layouts(self):
        return self.ask("layouts")["layouts"]

    def tray(self):
        return self.ask("tray")

    def picture(self, program, resource, out):
        """Writes the program file's picture, as the program decodes it, to out."""
        return self.ask('picture "%s" %d "%s"' % (windows_path(program), resource, windows_path(out)))
