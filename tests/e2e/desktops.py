"""The virtual desktops the program is tested on, each an X display of its own:

  bare  Xvfb and trayer, no window manager: Wine draws the windows' frames
        itself, as Windows would, and X sends keys to the window under the
        pointer.
  wm    Xvfb and IceWM with a private configuration: IceWM frames the
        windows, focuses them and takes Alt+F4; its taskbar holds the
        notification area and is kept out of the work area.
"""

import os
import shutil
import subprocess

from checks import Failure, check, wait_until
from xdisplay import XDisplay

SCREEN_W, SCREEN_H = 1280, 800
ICEWM_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop", "icewm")


class Desktop:
    """An X display with a notification area, started and ended by its owner."""

    kind = None
    screen = (SCREEN_W, SCREEN_H)
    # Whether keys typed while a tray menu is open reach that menu.
    keys_reach_menus = True
    # Where the pointer rests when it should touch nothing, not even the icon
    # (whose tooltip would show in a screenshot).
    park_point = (640, 60)

    def __init__(self, tmp):
        self.tmp = tmp
        self.children = []
        self.env = dict(os.environ)
        # The Wine processes get their prefix later, never the shared one.
        self.env.pop("WINEPREFIX", None)
        self.x = XDisplay(self.env)
        self.background = None

    def start(self):
        # Now and then a host comes up without its panel when many displays
        # start at once; a fresh display cures it.
        problem = None
        for attempt in range(3):
            self._start_xvfb()
            problem = self._start_host(attempt)
            if not problem:
                self.background = self._plain_colour()
                return self
            print("display attempt %d: %s" % (attempt + 1, problem), flush=True)
            self._end_children()
        raise Failure("no %s desktop: %s" % (self.kind, problem))

    def close(self):
        self._end_children()

    def spawn(self, argv, log=None, **kw):
        """Starts a helper on this display, ended with the display."""
        out = open(log, "w") if log else subprocess.DEVNULL
        try:
            child = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT, **kw)
        finally:
            if log:
                out.close()
        self.children.append(child)
        return child

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H),
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.children.append(xvfb)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)  # ends when Xvfb does
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        check(number.strip().isdigit(), "Xvfb gave no display number")
        self.env["DISPLAY"] = ":" + number.strip().decode()

    def _start_host(self, attempt):
        """Starts the desktop's programs; None once ready, else what went wrong."""
        log = os.path.join(self.tmp, "%s-%d.log" % (self.kind, attempt))
        host = self.spawn(self.host_command(), log, env=self.host_env())
        try:
            wait_until("the %s desktop" % self.kind, self.ready, timeout=10, interval=0.05)
            return None
        except (Failure, subprocess.SubprocessError) as error:
            with open(log) as f:
                state = "ended %s" % host.poll() if host.poll() is not None else "running"
                return "%s on %s (host %s: %r)" % (error, self.env["DISPLAY"], state, f.read()[-300:])

    def _end_children(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        self.children = []

    def _plain_colour(self):
        """The colour of the empty desktop, which must be one colour."""
        shot = self.x.shot()
        left, top, right, bottom = self.empty_area()
        colours = {shot.pixel(x, y) for y in range(top, bottom, 7) for x in range(left, right, 7)}
        check(len(colours) == 1, "the empty %s desktop shows %d colours" % (self.kind, len(colours)))
        return colours.pop()

    # -- what every desktop tells

    def empty_area(self):
        """Where nothing shows but the desktop's own colour while no window is open."""
        return (0, 0, SCREEN_W, self.tray_area()[1])

    def work_area(self):
        """Where windows and menus go: the screen less what the desktop keeps."""
        return (0, 0, SCREEN_W, SCREEN_H)

    def drawn_pixels(self, shot):
        """How many pixels of the empty area show something other than the desktop."""
        return shot.count(lambda p: p != self.background, self.empty_area())

    def icon_ids(self):
        return [icon[0] for icon in self.tray_icons()]

    def task_buttons(self):
        """The taskbar's buttons for open windows; a tray host alone has none."""
        return []


class BareDesktop(Desktop):
    kind = "bare"

    def host_command(self):
        return ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                "--height", "32", "--SetDockType", "true", "--transparent", "false",
                "--tint", "0x808080"]

    def host_env(self):
        return self.env

    def ready(self):
        return self.panel()

    def panel(self):
        for w in self.x.top_level():
            if w.name == "panel" and w.width > 0:
                return w
        return None

    def tray_area(self):
        return self.panel().rect

    def tray_icons(self):
        """The icons docked in the panel: (X id, left, top, right, bottom)."""
        panel = self.panel()
        if not panel:
            return []
        return [(w.id,) + w.rect for w in self.x.subtree(panel.id)
                if w.depth == 0 and w.width > 1 and w.height > 1]


class IceWMDesktop(Desktop):
    kind = "wm"
    # X focus stays on IceWM's window while a Wine menu is open.
    keys_reach_menus = False

    def __init__(self, tmp):
        super().__init__(tmp)
        self.home = os.path.join(tmp, "home")

    def host_command(self):
        return ["icewm"]

    def host_env(self):
        # Its private configuration only: no user's settings, no themes of theirs.
        shutil.rmtree(self.home, ignore_errors=True)
        os.makedirs(self.home)
        shutil.copytree(ICEWM_CONFIG, os.path.join(self.home, ".icewm"))
        return dict(self.env, HOME=self.home, ICEWM_PRIVCFG=os.path.join(self.home, ".icewm"),
                    XDG_CONFIG_HOME=os.path.join(self.home, ".config"))

    def ready(self):
        # The taskbar, the tray's selection owner, and the work area it keeps:
        # Wine reads the work area once, so no Wine process may start before.
        tree = self.x.tree()
        taskbar = [w for w in tree if w.name == "TaskBar" and w.wm_class == '"icewm" "TaskBar"']
        proxy = [w for w in tree if w.depth == 0 and w.name == "YXTrayProxy"]
        area = self.x.property("_NET_WORKAREA")
        return bool(taskbar and proxy and area and area[:4] == [0, 0, SCREEN_W, taskbar[0].y])

    def taskbar(self):
        tree = self.x.tree()
        return [w for w in tree if w.name == "TaskBar"][0], tree

    def work_area(self):
        left, top, width, height = self.x.property("_NET_WORKAREA")[:4]
        return (left, top, left + width, top + height)

    def empty_area(self):
        return self.work_area()

    def tray_area(self):
        taskbar, tree = self.taskbar()
        trays = [w for w in tree if w.name == "SystemTray" and w.parent == taskbar.id]
        check(len(trays) == 1, "IceWM's taskbar has %d notification areas" % len(trays))
        return trays[0].rect

    def task_buttons(self):
        taskbar, tree = self.taskbar()
        panes = {w.id for w in tree if w.name == "TaskPane" and w.parent == taskbar.id}
        return [w for w in tree if w.parent in panes and w.width > 1]

    def tray_icons(self):
        """The docked icons, each Wine's window in an embedder of IceWM's tray."""
        tree = self.x.tree()
        embedders = {w.id for w in tree if w.name == "YXTrayEmbedder"}
        return [(w.id,) + w.rect for w in tree
                if w.parent in embedders and w.width > 1 and w.height > 1]


DESKTOPS = {"bare": BareDesktop, "wm": IceWMDesktop}
