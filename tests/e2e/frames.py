"""A viewer's window as the user sees it: where its client area and frame
are on the screen, which buttons its title bar offers, and where to press.

On the bare desktop Wine draws the frame, so Wine's own rectangles and its
hit tests tell. On IceWM the frame is IceWM's, and X tells where the window
is: Wine's rectangle for a new topmost window can lie below the place X
shows it (IceWM places the frame lower first and then moves it, and Wine
keeps the first place), so the place is read from X, and Wine's is only
reported where it differs.
"""

import subprocess

from checks import Failure, check, wait_until

# Hit-test codes of the title bar (WM_NCHITTEST).
HTCAPTION, HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE = 2, 3, 8, 9, 20


def expand(rect, left, right, top, bottom):
    return (rect[0] - left, rect[1] - top, rect[2] + right, rect[3] + bottom)


def viewable(x, wid):
    try:
        return "IsViewable" in x.run(["xwininfo", "-id", wid])
    except subprocess.CalledProcessError:
        return False  # gone meanwhile


def middle(rect):
    return ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)


class WineFrames:
    """Frames Wine draws itself (no window manager)."""

    def __init__(self, x, probe):
        self.x, self.probe = x, probe

    def client(self, viewer):
        return tuple(viewer["client"])

    def frame(self, viewer):
        return tuple(viewer["window"])

    def place_note(self, viewer):
        return None

    def _runs(self, viewer, code):
        bar = self.probe.titlebar(viewer["hwnd"])
        return [((r[1] + r[2]) // 2, bar["y"]) for r in bar["runs"] if r[0] == code]

    def buttons(self, viewer):
        names = {HTCAPTION: "caption", HTSYSMENU: "system menu", HTCLOSE: "close",
                 HTMINBUTTON: "minimise", HTMAXBUTTON: "maximise"}
        bar = self.probe.titlebar(viewer["hwnd"])
        return {names[r[0]] for r in bar["runs"] if r[0] in names}

    def point(self, viewer, button):
        codes = {"caption": HTCAPTION, "system menu": HTSYSMENU, "close": HTCLOSE}
        runs = self._runs(viewer, codes[button])
        check(runs, "%s: no %s in the title bar" % (viewer["title"], button))
        return runs[0]

    def topmost(self, viewer):
        return viewer["topmost"]

    def open_system_menu(self, viewer):
        """Clicks the window's icon and waits for Wine's system menu."""
        self.x.click(*self.point(viewer, "system menu"))
        menu = wait_until("the system menu", lambda: self.probe.menus(), timeout=5)[0]
        check(menu["pid"] == viewer["pid"], "the system menu belongs to another process")

    def x_window(self, viewer):
        """The top-level X window that shows the viewer: same title and place."""
        left, top, right, bottom = viewer["window"]
        for w in self.x.top_level():
            if w.name == viewer["title"] and w.rect == (left, top, right, bottom):
                return w.id
        raise Failure("no X window shows %r at %s" % (viewer["title"], viewer["window"]))

    def mapped(self, viewer):
        try:
            return viewable(self.x, self.x_window(viewer))
        except Failure:
            return False


class IceWMFrames:
    """Frames IceWM draws around Wine's windows."""

    # IceWM's names for the title bar's parts.
    BUTTONS = {"SysMenu": "system menu", "Close": "close", "Minimize": "minimise",
               "Maximize": "maximise"}

    def __init__(self, x, probe):
        self.x, self.probe = x, probe

    def _windows(self, viewer):
        """(the Wine window as X shows it, IceWM's frame around it, the tree)."""
        tree = self.x.tree()
        by_id = {w.id: w for w in tree}
        shown = [w for w in tree if w.name == viewer["title"] and w.parent
                 and "korvasilayoutviewer.exe" in w.wm_class]
        check(len(shown) == 1, "%d framed X windows are named %r" % (len(shown), viewer["title"]))
        frame = shown[0]
        while frame.parent:
            frame = by_id[frame.parent]
        check(frame.name == "Frame", "%r is not in an IceWM frame" % viewer["title"])
        return shown[0], frame, tree

    def client(self, viewer):
        return self._windows(viewer)[0].rect

    def frame(self, viewer):
        """The client area expanded by the frame extents IceWM announces."""
        shown = self._windows(viewer)[0]
        extents = self.x.property("_NET_FRAME_EXTENTS", shown.id)
        check(extents and len(extents) == 4, "%r has no frame extents" % viewer["title"])
        left, right, top, bottom = extents
        return expand(shown.rect, left, right, top, bottom)

    def place_note(self, viewer):
        """Where Wine believes the client area is, if not where X shows it."""
        shown = self.client(viewer)
        if tuple(viewer["client"]) == shown:
            return None
        return "Wine has %r's client area at %s, X shows it at %s" % (
            viewer["title"], tuple(viewer["client"]), shown)

    def _title_bar(self, viewer):
        _shown, frame, tree = self._windows(viewer)
        bars = [w for w in tree if w.name == "TitleBar" and w.parent == frame.id]
        check(len(bars) == 1, "%r: IceWM's frame has %d title bars" % (viewer["title"], len(bars)))
        return bars[0], [w for w in tree if w.parent == bars[0].id]

    def buttons(self, viewer):
        bar, parts = self._title_bar(viewer)
        return {"caption"} | {self.BUTTONS[w.name] for w in parts if w.name in self.BUTTONS}

    def point(self, viewer, button):
        bar, parts = self._title_bar(viewer)
        if button == "caption":
            # Between the buttons: the middle of the bar holds only the title.
            return middle(bar.rect)
        wanted = [w for w in parts if self.BUTTONS.get(w.name) == button]
        check(wanted, "%s: no %s in IceWM's title bar" % (viewer["title"], button))
        return middle(wanted[0].rect)

    def open_system_menu(self, viewer):
        """Clicks the window's menu button and waits for IceWM's window menu."""
        self.x.click(*self.point(viewer, "system menu"))
        wait_until("IceWM's window menu", lambda: [
            w for w in self.x.top_level() if w.name == "IceMenu" and viewable(self.x, w.id)], timeout=5)

    def topmost(self, viewer):
        shown = self._windows(viewer)[0]
        return viewer["topmost"] and "_NET_WM_STATE_ABOVE" in self.x.atoms("_NET_WM_STATE", shown.id)

    def x_window(self, viewer):
        """IceWM's frame: the window on the root that comes and goes with the viewer."""
        return self._windows(viewer)[1].id

    def mapped(self, viewer):
        try:
            return viewable(self.x, self.x_window(viewer))
        except Failure:
            return False


FRAMES = {"bare": WineFrames, "wm": IceWMFrames}
