"""The viewer windows, opened from the tray icon's menu with real clicks:
their place, frame and picture, switching between them, moving and closing."""

import os
import time

import menus
import runner
from checks import check, stays, wait_until
from viewer_checks import (check_viewer_window, choose_layout, only_viewer, wait_for_picture)


class XEvents:
    """Records map, unmap and destroy events of the root's children."""

    def __init__(self, ctx):
        self.path = os.path.join(ctx.wine.tmp, "xev.log")
        # Ended with the display should a case fail.
        self.process = ctx.desktop.spawn(["xev", "-root", "-event", "substructure"], self.path,
                                         env=ctx.desktop.env)
        time.sleep(0.3)  # xev selects its events before anything happens

    def stop(self):
        self.process.terminate()
        self.process.wait()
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


def on_screen(ctx):
    """The open viewers: window, title, styles and place as the user sees it."""
    return [(v["hwnd"], v["title"], v["style"], v["exstyle"], ctx.frames.client(v))
            for v in ctx.probe.viewers()]


def each_layout_opens_its_window(ctx):
    """Every item opens its own viewer, centred, topmost, showing its picture;
    each choice leaves that one viewer open, shown before the old one closes."""
    program, icon = ctx.wine.start_with_icon()
    layouts = ctx.facts.layouts
    previous = None
    seen = []
    # Upwards through the menu, then back down to one closed before.
    for index in list(range(len(layouts))) + [len(layouts) // 2]:
        layout = layouts[index]
        events = XEvents(ctx) if previous else None
        choose_layout(ctx, icon, index, seen)
        if len(seen) == 1:
            menus.check_menu_items(ctx, seen[0], ctx.facts.captions)
        else:
            # No mark at the open layout: the menu looks as it did at first.
            check(seen[-1].rect == seen[0].rect
                  and seen[-1].image.crop(*seen[-1].rect).data == seen[0].image.crop(*seen[0].rect).data,
                  "the layout menu looks different with a viewer open (choosing %r)" % layout.caption)
        wait_until("the old viewer to close", lambda: len(ctx.probe.viewers()) == 1, timeout=5)
        viewer = only_viewer(ctx)
        check_viewer_window(ctx, viewer, layout)
        check(viewer["pid"] == program.pid, "the viewer belongs to process %d" % viewer["pid"])
        ctx.park()
        image = wait_for_picture(ctx, viewer, layout, "viewer-%d-%s" % (index, layout.caption))
        if index == 1:
            ctx.save(image, "viewer-%d-desktop" % index)
        new_x = ctx.frames.x_window(viewer)
        if previous:
            time.sleep(0.3)
            order = events.stop()
            maps = [i for i, e in enumerate(order) if e == ("MapNotify", new_x)]
            gone = [i for i, e in enumerate(order)
                    if e[1] == previous and e[0] in ("UnmapNotify", "DestroyNotify")]
            check(maps and gone, "switching: no map of the new or unmap of the old window in %s" % order)
            check(maps[0] < gone[0], "the old viewer closed before the new one was on screen")
        previous = new_x
    menus.exit_program(ctx, program, icon)
    check(not ctx.probe.windows(visible_only=False), "windows left after exit")


def drag_viewer(ctx, viewer, dx, dy):
    """Drags the viewer by its title bar; returns it once it is where it was dropped."""
    before = ctx.frames.client(viewer)
    ctx.x.drag(*ctx.frames.point(viewer, "caption"), dx, dy)
    moved = (before[0] + dx, before[1] + dy, before[2] + dx, before[3] + dy)
    wait_until("the window to follow the drag", lambda: ctx.frames.client(only_viewer(ctx)) == moved,
               timeout=5)
    return only_viewer(ctx)


def choosing_open_layout_keeps_moved_window(ctx):
    """The open layout chosen again leaves its window where the user dragged it."""
    program, icon = ctx.wine.start_with_icon()
    layout = ctx.facts.layouts[len(ctx.facts.layouts) // 2]
    viewer = choose_layout(ctx, icon, layout.index)
    wait_for_picture(ctx, viewer, layout)
    dragged = drag_viewer(ctx, viewer, -210, -140)
    wait_for_picture(ctx, dragged, layout)
    where = on_screen(ctx)

    again = choose_layout(ctx, icon, layout.index)
    stays("the moved window unchanged after choosing it again", lambda: on_screen(ctx) == where, 1.5)
    check(again["hwnd"] == dragged["hwnd"], "choosing the open layout made a new window")
    check_viewer_window(ctx, again, layout, centred=False)
    ctx.park()
    wait_for_picture(ctx, again, layout, "viewer-moved-chosen-again")
    menus.exit_program(ctx, program, icon)


def closed_viewer_reopens_centred(ctx):
    """Closing a moved viewer, by its close box or its system menu, ends only
    that window; the same layout chosen again opens a fresh window centred on
    the screen."""

    def by_close_box(viewer):
        ctx.x.click(*ctx.frames.point(viewer, "close"))

    def by_system_menu(viewer):
        ctx.frames.open_system_menu(viewer)
        ctx.x.key("c")  # the mnemonic of Close

    program, icon = ctx.wine.start_with_icon()
    near_end = len(ctx.facts.layouts) - 2
    for index, what, close in [(near_end, "close box", by_close_box),
                               (0, "system menu", by_system_menu)]:
        layout = ctx.facts.layouts[index]
        viewer = choose_layout(ctx, icon, index)
        check_viewer_window(ctx, viewer, layout)
        close(drag_viewer(ctx, viewer, 160, 120))
        wait_until("the %s to close the viewer" % what, lambda: not ctx.probe.viewers(), timeout=5)
        time.sleep(0.5)
        check(program.running() and ctx.probe.alive(program.pid), "the %s ended the program" % what)
        check(icon[0] in ctx.desktop.icon_ids(), "the %s removed the icon" % what)
        ctx.park()
        shot = ctx.x.shot()
        check(ctx.desktop.drawn_pixels(shot) == 0,
              "something is still drawn on the desktop after the %s" % what)
        check(not ctx.desktop.task_buttons(), "the taskbar keeps a button after the %s" % what)

        reopened = choose_layout(ctx, icon, index)
        check_viewer_window(ctx, reopened, layout)
        ctx.park()
        wait_for_picture(ctx, reopened, layout, "viewer-reopened-after-%s" % what.replace(" ", "-"))
        check(not ctx.probe.menus(), "a menu is open")
    menus.exit_program(ctx, program, icon)


def clicks_and_keys_in_viewer_change_nothing(ctx):
    """Clicks, a double click and keys in the viewer leave it as it is."""
    program, icon = ctx.wine.start_with_icon()
    layout = ctx.facts.layouts[0]
    viewer = choose_layout(ctx, icon, layout.index)
    wait_for_picture(ctx, viewer, layout)
    where = on_screen(ctx)
    left, top = ctx.frames.client(viewer)[:2]
    ctx.x.click(left + 300, top + 120)
    ctx.x.click(left + 40, top + 200, 3)
    ctx.x.run(["xdotool", "mousemove", str(left + 500), str(top + 60), "click", "--repeat", "2",
               "--delay", "80", "1"])
    for key in ["a", "space", "Return", "Tab", "Escape", "BackSpace"]:
        ctx.x.key(key)
    time.sleep(0.5)
    check(not ctx.probe.menus(), "a menu opened in the viewer")
    check(on_screen(ctx) == where, "the viewer changed: %s, was %s" % (on_screen(ctx), where))
    ctx.park()
    wait_for_picture(ctx, only_viewer(ctx), layout)
    menus.exit_program(ctx, program, icon)


if __name__ == "__main__":
    runner.run([(case.__name__, case) for case in [
        each_layout_opens_its_window,
        choosing_open_layout_keeps_moved_window,
        closed_viewer_reopens_centred,
        clicks_and_keys_in_viewer_change_nothing,
    ]])
