"""The viewer windows, opened from the tray icon's menu with real clicks:
their place, frame and picture, switching between them, moving and closing."""

import os
import subprocess
import time

import harness
from harness import LAYOUTS, check, wait_until, stays


class XEvents:
    """Records top-level map, unmap and destroy events on the display."""

    def __init__(self, desktop):
        self.path = os.path.join(desktop.tmp, "xev.log")
        self.out = open(self.path, "w")
        self.process = subprocess.Popen(["xev", "-root", "-event", "substructure"], env=desktop.env,
                                        stdout=self.out, stderr=subprocess.DEVNULL)
        desktop.children.append(self.process)  # ended with the display should a case fail
        time.sleep(0.3)  # xev selects its events before anything happens

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.out.close()
        events, kind = [], None
        with open(self.path) as f:
            for line in f:
                if line and not line[0].isspace():
                    kind = line.split(" ", 1)[0]
                elif kind and " window 0x" in line:
                    window = line.split(" window ", 1)[1].split(",")[0].strip()
                    events.append((kind, window))
                    kind = None
        return events


def x_window_of(desktop, viewer):
    """The X window that shows a Wine window: same title and place."""
    left, top, right, bottom = viewer["window"]
    for wid, name, x, y, w, h in desktop.top_level_x():
        if '"%s"' % viewer["title"] in name and (x, y, w, h) == (left, top, right - left, bottom - top):
            return wid
    raise harness.Failure("no X window shows %r at %s" % (viewer["title"], viewer["window"]))


def only_viewer(desktop):
    viewers = desktop.viewers()
    check(len(viewers) == 1, "%d viewers are open: %s" % (len(viewers), [v["title"] for v in viewers]))
    return viewers[0]


def check_picture(desktop, viewer, index, shot_name=None):
    image = harness.wait_for_picture(desktop, viewer, PICTURES[index], BTNFACE[0], viewer["title"])
    if shot_name:
        left, top, right, bottom = viewer["window"]
        desktop.save(image.crop(max(0, left - 8), max(0, top - 8), min(1280, right + 8),
                                min(800, bottom + 8)), shot_name)
    return image


def each_layout_opens_its_window(desktop):
    """Every item opens its own viewer, centred, topmost, showing its picture;
    each choice leaves that one viewer open, shown before the old one closes."""
    program, icon = desktop.start_with_icon()
    previous = None
    menus = []
    # Upwards through the menu, then back down to one closed before.
    for index in [0, 1, 2, 3, 4, 2]:
        events = XEvents(desktop) if previous else None
        viewer = harness.choose_layout(desktop, icon, index, menus)
        if len(menus) == 1:
            harness.check_menu_items(desktop, menus[0], [row[0] for row in LAYOUTS])
        else:
            # No mark at the open layout: the menu looks as it did at first.
            check(menus[-1].rect == menus[0].rect
                  and menus[-1].image.crop(*menus[-1].rect).data == menus[0].image.crop(*menus[0].rect).data,
                  "the layout menu looks different with a viewer open (choosing %r)"
                  % LAYOUTS[index][0])
        wait_until("the old viewer to close", lambda: len(desktop.viewers()) == 1, timeout=5)
        viewer = only_viewer(desktop)
        harness.check_viewer_window(desktop, viewer, index)
        check(viewer["pid"] == program.pid, "the viewer belongs to process %d" % viewer["pid"])
        image = check_picture(desktop, viewer, index, "viewer-%d-%s" % (index, LAYOUTS[index][0]))
        if index == 1:
            desktop.save(image, "viewer-inscript-desktop")
        new_x = x_window_of(desktop, viewer)
        if previous:
            time.sleep(0.3)
            order = events.stop()
            maps = [i for i, e in enumerate(order) if e == ("MapNotify", new_x)]
            gone = [i for i, e in enumerate(order)
                    if e[1] == previous and e[0] in ("UnmapNotify", "DestroyNotify")]
            check(maps and gone, "switching: no map of the new or unmap of the old window in %s" % order)
            check(maps[0] < gone[0], "the old viewer closed before the new one was on screen")
        previous = new_x
    harness.exit_program(desktop, program, icon)
    check(not desktop.windows(visible_only=False), "windows left after exit")


def choosing_open_layout_keeps_moved_window(desktop):
    """The open layout chosen again leaves its window where the user dragged it."""
    program, icon = desktop.start_with_icon()
    index = 2
    viewer = harness.choose_layout(desktop, icon, index)
    check_picture(desktop, viewer, index)
    x, y = harness.caption_point(desktop, viewer)
    dx, dy = -210, -140
    desktop.drag(x, y, dx, dy)
    moved = [a + d for a, d in zip(viewer["window"], (dx, dy, dx, dy))]
    wait_until("the window to follow the drag", lambda: only_viewer(desktop)["window"] == moved,
               timeout=5)
    dragged = only_viewer(desktop)
    check_picture(desktop, dragged, index)

    again = harness.choose_layout(desktop, icon, index)
    same = lambda: desktop.viewers() == [dragged]
    stays("the moved window unchanged after choosing it again", same, 1.5)
    check(again["hwnd"] == dragged["hwnd"], "choosing the open layout made a new window")
    harness.check_viewer_window(desktop, again, index, centred=False)
    check_picture(desktop, again, index, "viewer-moved-chosen-again")
    harness.exit_program(desktop, program, icon)


def closed_viewer_reopens_centred(desktop):
    """Closing a moved viewer, by its close box or its system menu, ends only
    that window; the same layout chosen again opens a fresh window centred on
    the screen."""

    def by_close_box(viewer):
        desktop.click(*harness.close_box(desktop, viewer))

    def by_system_menu(viewer):
        bar = desktop.titlebar(viewer["hwnd"])
        icon_run = [r for r in bar["runs"] if r[0] == harness.HTSYSMENU][0]
        desktop.click((icon_run[1] + icon_run[2]) // 2, bar["y"])
        menu = harness.wait_for_menu(desktop)
        check(menu.window["pid"] == viewer["pid"], "the system menu belongs to another process")
        desktop.key("c")  # the mnemonic of Close

    program, icon = desktop.start_with_icon()
    for index, what, close in [(3, "close box", by_close_box), (0, "system menu", by_system_menu)]:
        viewer = harness.choose_layout(desktop, icon, index)
        harness.check_viewer_window(desktop, viewer, index)
        x, y = harness.caption_point(desktop, viewer)
        desktop.drag(x, y, 160, 120)
        moved = [a + d for a, d in zip(viewer["window"], (160, 120, 160, 120))]
        wait_until("the window to move", lambda: only_viewer(desktop)["window"] == moved, timeout=5)

        close(only_viewer(desktop))
        wait_until("the %s to close the viewer" % what, lambda: not desktop.viewers(), timeout=5)
        time.sleep(0.5)
        check(program.running() and desktop.alive(program.pid), "the %s ended the program" % what)
        check(icon[0] in [i[0] for i in desktop.tray_icons()], "the %s removed the icon" % what)
        desktop.park()
        shot = desktop.shot()
        check(shot.count(lambda p: p != (0, 0, 0), (0, 0, 1280, 760)) == 0,
              "something is still drawn on the desktop after the %s" % what)

        reopened = harness.choose_layout(desktop, icon, index)
        harness.check_viewer_window(desktop, reopened, index)
        check_picture(desktop, reopened, index, "viewer-reopened-after-%s" % what.replace(" ", "-"))
        check(not desktop.menus(), "a menu is open")
    harness.exit_program(desktop, program, icon)


def clicks_and_keys_in_viewer_change_nothing(desktop):
    """Clicks, a double click and keys in the viewer leave it as it is."""
    program, icon = desktop.start_with_icon()
    index = 0
    viewer = harness.choose_layout(desktop, icon, index)
    check_picture(desktop, viewer, index)
    left, top = viewer["client"][:2]
    desktop.click(left + 300, top + 120)
    desktop.click(left + 40, top + 200, 3)
    desktop.x(["xdotool", "mousemove", str(left + 500), str(top + 60), "click", "--repeat", "2",
               "--delay", "80", "1"])
    for key in ["a", "space", "Return", "Tab", "Escape", "BackSpace"]:
        desktop.key(key)
    time.sleep(0.5)
    check(not desktop.menus(), "a menu opened in the viewer")
    check(desktop.viewers() == [viewer], "the viewer changed: %s" % desktop.viewers())
    check_picture(desktop, viewer, index)
    harness.exit_program(desktop, program, icon)


PICTURES = None
BTNFACE = [None]

if __name__ == "__main__":
    args = harness.options()
    PICTURES = harness.Pictures(args.art)

    def with_colours(case):
        def run(desktop):
            BTNFACE[0] = tuple(desktop.probe("colors")["btnface"])
            case(desktop)
        return run

    harness.run([(case.__name__, with_colours(case)) for case in [
        each_layout_opens_its_window,
        choosing_open_layout_keeps_moved_window,
        closed_viewer_reopens_centred,
        clicks_and_keys_in_viewer_change_nothing,
    ]])
