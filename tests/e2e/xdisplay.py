"""One X display, as the tests see and drive it: its window tree and
properties (xwininfo, xprop), screenshots (import) and real input (xdotool)."""

import re
import subprocess
import time
from dataclasses import dataclass

from images import read_ppm

LINE = re.compile(r"^(\s+)(0x[0-9a-f]+) (.*?)\s+(\d+)x(\d+)[+-]\d+[+-]\d+\s+([+-]\d+)([+-]\d+)\s*$")
NAMED = re.compile(r'^"(.*)": \((.*)\)$')


@dataclass
class XWindow:
    """A window in xwininfo's listing; x and y are on the screen."""
    id: str
    name: str  # None for a window without a name
    wm_class: str  # as xwininfo shows it, e.g. '"icewm" "TaskBar"'
    x: int
    y: int
    width: int
    height: int
    depth: int  # 0 for the root's children
    parent: str  # None for the root's children

    @property
    def rect(self):
        return (self.x, self.y, self.x + self.width, self.y + self.height)


def parse_windows(text):
    """The windows xwininfo -tree or -children lists, parents before children."""
    windows, parents = [], []
    for line in text.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        indent, wid, label = len(m.group(1)), m.group(2), m.group(3)
        depth = (indent - 5) // 3
        del parents[depth:]
        named = NAMED.match(label)
        if named:
            name, wm_class = named.group(1), named.group(2)
        else:  # '(has no name): ("res" "class")'
            name, wm_class = None, label.split(": ", 1)[-1].strip("()")
        windows.append(XWindow(wid, name, wm_class, int(m.group(6)), int(m.group(7)), int(m.group(4)),
                               int(m.group(5)), depth, parents[-1] if parents else None))
        parents.append(wid)
    return windows


def parse_cardinals(text):
    """The numbers of an xprop line such as 'NAME(CARDINAL) = 0, 0, 1280, 775'."""
    if "=" not in text:
        return None
    return [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]


class XDisplay:
    def __init__(self, env):
        self.env = env

    def run(self, argv, timeout=30):
        return subprocess.run(argv, env=self.env, check=True, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=timeout).stdout

    # -- what is on the display

    def tree(self):
        return parse_windows(self.run(["xwininfo", "-root", "-tree"]))

    def top_level(self):
        return [w for w in self.tree() if w.depth == 0]

    def subtree(self, wid):
        return parse_windows(self.run(["xwininfo", "-id", wid, "-tree"]))

    def property(self, name, wid=None):
        """A window's (or the root's) numeric property, or None if unset."""
        where = ["-id", wid] if wid else ["-root"]
        try:
            return parse_cardinals(self.run(["xprop"] + where + [name]))
        except subprocess.CalledProcessError:
            return None  # the window has gone

    def atoms(self, name, wid):
        try:
            text = self.run(["xprop", "-id", wid, name])
        except subprocess.CalledProcessError:
            return []
        return [a.strip() for a in text.split("=", 1)[1].split(",")] if "=" in text else []

    def pointer(self):
        """(x, y, the id of the top-level window under the pointer)."""
        fields = dict(f.split(":", 1) for f in self.run(["xdotool", "getmouselocation"]).split())
        return int(fields["x"]), int(fields["y"]), hex(int(fields["window"]))

    def shot(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=30).stdout
        return read_ppm(data)

    # -- real input

    def move(self, x, y):
        self.run(["xdotool", "mousemove", str(x), str(y)])

    def click(self, x, y, button=1):
        self.move(x, y)
        time.sleep(0.05)
        self.run(["xdotool", "click", str(button)])

    def key(self, name):
        self.run(["xdotool", "key", name])

    def drag(self, x, y, dx, dy, button=1):
        """Presses at (x, y), moves in steps to (x+dx, y+dy) and releases."""
        self.move(x, y)
        time.sleep(0.1)
        self.run(["xdotool", "mousedown", str(button)])
        time.sleep(0.2)
        steps = 8
        for i in range(1, steps + 1):
            self.move(x + dx * i // steps, y + dy * i // steps)
            time.sleep(0.05)
        time.sleep(0.2)
        self.run(["xdotool", "mouseup", str(button)])
