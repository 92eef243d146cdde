"""Ending the program with "Exit", and two copies side by side."""

import time

import harness
from harness import check, wait_until


def icon_ids(desktop):
    return [icon[0] for icon in desktop.tray_icons()]


def check_gone(desktop, program, icon):
    """The process has ended and left nothing on screen: no window, no icon."""
    check(not program.running(), "the program still runs")
    check(not desktop.alive(program.pid), "process %d is still alive" % program.pid)
    left = [w for w in desktop.windows(visible_only=False) if w["pid"] == program.pid]
    check(not left, "windows left behind: %s" % left)
    check(icon[0] not in icon_ids(desktop), "the icon stayed in the tray")


def exit_ends_program_from_any_state(desktop):
    """"Exit" ends the process and takes the icon away, whether no viewer was
    ever open, one is open, or one was closed with its close box."""

    def no_viewer(icon):
        pass

    def viewer_open(icon):
        harness.choose_layout(desktop, icon, 2)

    def viewer_closed(icon):
        viewer = harness.choose_layout(desktop, icon, 4)
        desktop.click(*harness.close_box(desktop, viewer))
        wait_until("the viewer to close", lambda: not desktop.viewers(), timeout=5)

    for what, setup, open_titles in [
            ("no viewer ever open", no_viewer, []),
            ("a viewer open", viewer_open, ["Uni Meranthi"]),
            ("the viewer closed by its close box", viewer_closed, [])]:
        program, icon = desktop.start_with_icon()
        setup(icon)
        check(program.running(), "the program ended before Exit (%s)" % what)
        viewers = desktop.viewers()
        check([v["title"] for v in viewers] == open_titles,
              "before Exit (%s) the viewers are %s" % (what, viewers))
        harness.exit_program(desktop, program, icon)
        check_gone(desktop, program, icon)
        desktop.park()
        shot = desktop.shot()
        if viewers:
            desktop.save(shot, "after-exit-with-viewer")
        check(harness.red_pixels(shot, (0, 0, 1280, 800)) == 0,
              "red pixels left on screen after Exit (%s)" % what)
        lit = shot.count(lambda p: p != (0, 0, 0), (0, 0, 1280, 760))
        check(lit == 0, "%d pixels still drawn on the desktop after Exit (%s)" % (lit, what))


def second_copy_gets_its_own_icon(desktop):
    """A second copy docks an icon of its own; each icon drives its own copy;
    "Exit" in one leaves the other running and answering."""
    first, first_icon = desktop.start_with_icon()
    second, second_icon = desktop.start_with_icon()
    check(first.pid != second.pid, "both copies are one process")
    check(first_icon[0] != second_icon[0], "both copies share one icon")
    check(sorted(icon_ids(desktop)) == sorted([first_icon[0], second_icon[0]]),
          "the tray holds %s" % desktop.tray_icons())
    shot = desktop.shot()
    desktop.save(shot.crop(1100, 740, 1280, 800), "two-icons")
    for icon in desktop.tray_icons():
        check(harness.red_pixels(shot, icon[1:]) > 30, "icon %s is not red" % (icon,))

    # Each copy keeps its own viewer: a choice in one closes nothing of the other.
    menu = harness.open_menu(desktop, second_icon, 1)
    check(menu.window["pid"] == second.pid, "the second icon opened a menu of process %d"
          % menu.window["pid"])
    harness.choose(desktop, menu, 1)
    wait_until("the second copy's viewer", lambda: [v["pid"] for v in desktop.viewers()] == [second.pid],
               timeout=10)
    harness.choose_layout(desktop, first_icon, 3)
    wait_until("a viewer of each copy", lambda: sorted(
        (v["pid"], v["title"]) for v in desktop.viewers()) == sorted(
        [(first.pid, "Oskin-Dravik1"), (second.pid, "Korvasi Inscript Layout Viewer")]), timeout=10)

    harness.exit_program(desktop, second, second_icon)
    check_gone(desktop, second, second_icon)
    time.sleep(0.5)
    check(first.running() and desktop.alive(first.pid), "Exit in one copy ended the other")
    check(icon_ids(desktop) == [first_icon[0]], "the tray holds %s" % desktop.tray_icons())
    viewers = desktop.viewers()
    check([(v["pid"], v["title"]) for v in viewers] == [(first.pid, "Oskin-Dravik1")],
          "after the second copy's exit the viewers are %s" % viewers)

    # The icon left behind still answers.
    menu = harness.open_menu(desktop, first_icon, 1)
    check(menu.window["pid"] == first.pid, "the remaining icon opened a menu of process %d"
          % menu.window["pid"])
    harness.choose(desktop, menu, 0)
    wait_until("the first copy's next viewer", lambda: [(v["pid"], v["title"]) for v in desktop.viewers()]
               == [(first.pid, "Korvasi Layout Viewer")], timeout=10)
    harness.exit_program(desktop, first, first_icon)
    check_gone(desktop, first, first_icon)


if __name__ == "__main__":
    harness.run([(case.__name__, case) for case in [
        exit_ends_program_from_any_state,
        second_copy_gets_its_own_icon,
    ]])
