"""Ending the program with "Exit", and two copies side by side."""

import time

import menus
import runner
from checks import check, wait_until
from images import red_pixels
from viewer_checks import choose_layout


def check_gone(ctx, program, icon):
    """The process has ended and left nothing on screen: no window, no icon."""
    check(not program.running(), "the program still runs")
    check(not ctx.probe.alive(program.pid), "process %d is still alive" % program.pid)
    left = [w for w in ctx.probe.windows(visible_only=False) if w["pid"] == program.pid]
    check(not left, "windows left behind: %s" % left)
    check(icon[0] not in ctx.desktop.icon_ids(), "the icon stayed in the tray")


def exit_ends_program_from_any_state(ctx):
    """"Exit" ends the process and takes the icon away, whether no viewer was
    ever open, one is open, or one was closed with its close box."""
    layouts = ctx.facts.layouts
    shown, closed = layouts[2], layouts[-1]

    def no_viewer(icon):
        pass

    def viewer_open(icon):
        choose_layout(ctx, icon, shown.index)

    def viewer_closed(icon):
        viewer = choose_layout(ctx, icon, closed.index)
        ctx.x.click(*ctx.frames.point(viewer, "close"))
        wait_until("the viewer to close", lambda: not ctx.probe.viewers(), timeout=5)

    for what, setup, open_titles in [
            ("no viewer ever open", no_viewer, []),
            ("a viewer open", viewer_open, [shown.title]),
            ("the viewer closed by its close box", viewer_closed, [])]:
        program, icon = ctx.wine.start_with_icon()
        setup(icon)
        check(program.running(), "the program ended before Exit (%s)" % what)
        viewers = ctx.probe.viewers()
        check([v["title"] for v in viewers] == open_titles,
              "before Exit (%s) the viewers are %s" % (what, viewers))
        menus.exit_program(ctx, program, icon)
        check_gone(ctx, program, icon)
        ctx.park()
        shot = ctx.x.shot()
        if viewers:
            ctx.save(shot, "after-exit-with-viewer")
        check(red_pixels(shot, (0, 0) + ctx.desktop.screen) == 0,
              "red pixels left on screen after Exit (%s)" % what)
        lit = ctx.desktop.drawn_pixels(shot)
        check(lit == 0, "%d pixels still drawn on the desktop after Exit (%s)" % (lit, what))
        check(not ctx.desktop.task_buttons(), "the taskbar keeps a button after Exit (%s)" % what)


def second_copy_gets_its_own_icon(ctx):
    """A second copy docks an icon of its own; each icon drives its own copy;
    "Exit" in one leaves the other running and answering."""
    layouts = ctx.facts.layouts
    first, first_icon = ctx.wine.start_with_icon()
    second, second_icon = ctx.wine.start_with_icon()
    check(first.pid != second.pid, "both copies are one process")
    check(first_icon[0] != second_icon[0], "both copies share one icon")
    check(sorted(ctx.desktop.icon_ids()) == sorted([first_icon[0], second_icon[0]]),
          "the tray holds %s" % ctx.desktop.tray_icons())
    shot = ctx.x.shot()
    tl, tt, tr, tb = ctx.desktop.tray_area()
    ctx.save(shot.crop(tl - 20, tt - 20, tr, tb), "two-icons")
    for icon in ctx.desktop.tray_icons():
        check(red_pixels(shot, icon[1:]) > 30, "icon %s is not red" % (icon,))

    def shown():
        return sorted((v["pid"], v["title"]) for v in ctx.probe.viewers())

    # Each copy keeps its own viewer: a choice in one closes nothing of the other.
    menu = menus.open_menu(ctx, second_icon, 1)
    check(menu.window["pid"] == second.pid, "the second icon opened a menu of process %d"
          % menu.window["pid"])
    menus.choose(ctx, menu, 1)
    wait_until("the second copy's viewer", lambda: shown() == [(second.pid, layouts[1].title)],
               timeout=10)
    choose_layout(ctx, first_icon, 3)
    wait_until("a viewer of each copy", lambda: shown() == sorted(
        [(first.pid, layouts[3].title), (second.pid, layouts[1].title)]), timeout=10)

    menus.exit_program(ctx, second, second_icon)
    check_gone(ctx, second, second_icon)
    time.sleep(0.5)
    check(first.running() and ctx.probe.alive(first.pid), "Exit in one copy ended the other")
    check(ctx.desktop.icon_ids() == [first_icon[0]], "the tray holds %s" % ctx.desktop.tray_icons())
    check(shown() == [(first.pid, layouts[3].title)], "after the second copy's exit the viewers are %s"
          % shown())

    # The icon left behind still answers.
    menu = menus.open_menu(ctx, first_icon, 1)
    check(menu.window["pid"] == first.pid, "the remaining icon opened a menu of process %d"
          % menu.window["pid"])
    menus.choose(ctx, menu, 0)
    wait_until("the first copy's next viewer", lambda: shown() == [(first.pid, layouts[0].title)],
               timeout=10)
    menus.exit_program(ctx, first, first_icon)
    check_gone(ctx, first, first_icon)


if __name__ == "__main__":
    runner.run([(case.__name__, case) for case in [
        exit_ends_program_from_any_state,
        second_copy_gets_its_own_icon,
    ]])
