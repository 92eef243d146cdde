"""The tray icon and its two menus, pressed with real X mouse buttons."""

import time

import harness
from harness import LAYOUTS, check, stays, wait_until

LAYOUT_CAPTIONS = [row[0] for row in LAYOUTS]
TOOLTIP_START = "Korvasi Layout Viewer -"


def without(image, rect):
    """The image with rect blanked out."""
    left, top, right, bottom = rect
    data = bytearray(image.data)
    for y in range(top, bottom):
        i = (y * image.width + left) * 3
        data[i:i + (right - left) * 3] = bytes((right - left) * 3)
    return harness.Image(image.width, image.height, bytes(data))


def screen_returns_to(desktop, baseline, icon, what):
    """Waits until the screen is as in baseline, the icon aside: a loaded
    tray host sometimes paints a fresh icon at an interim size and redraws it
    only when uncovered, so its pixels are checked for red alone."""
    expected = without(baseline, icon[1:])

    def back():
        shot = desktop.shot()
        return without(shot, icon[1:]).data == expected.data and harness.red_pixels(shot, icon[1:]) > 20

    try:
        wait_until("the screen to be as before %s" % what, back, timeout=10)
    except harness.Failure:
        desktop.save(baseline, "expected-" + what.replace(" ", "-"))
        desktop.save(desktop.shot(), "actual-" + what.replace(" ", "-"))
        raise


def changed_box(before, after):
    """The smallest rectangle holding every pixel that differs, or None."""
    w = before.width * 3
    rows = [y for y in range(before.height) if before.data[y * w:(y + 1) * w] != after.data[y * w:(y + 1) * w]]
    if not rows:
        return None
    cols = [x for x in range(before.width)
            if any(before.pixel(x, y) != after.pixel(x, y) for y in rows)]
    return (cols[0], rows[0], cols[-1] + 1, rows[-1] + 1)


def nothing_open(desktop):
    return not desktop.menus() and not desktop.viewers()


def icon_docks_and_nothing_else_shows(desktop):
    """Started, the program docks one red icon and shows no window."""
    program, icon = desktop.start_with_icon()
    time.sleep(1.0)
    shot = desktop.shot()
    desktop.save(shot, "docked-icon")
    _wid, left, top, right, bottom = icon
    check(harness.red_pixels(shot, (left, top, right, bottom)) > 30, "the icon is not red")
    panel = desktop.panel()
    check(panel[1] <= left and right <= panel[1] + panel[3] and panel[2] <= top
          and bottom <= panel[2] + panel[4], "the icon %s lies outside the panel %s" % (icon, panel))
    drawn = shot.count(lambda p: p != (0, 0, 0), (0, 0, 1280, panel[2]))
    check(drawn == 0, "%d pixels drawn above the tray panel: a window shows" % drawn)
    check(nothing_open(desktop), "a window or menu is open after start-up")
    forms = desktop.windows(visible_only=False)
    check(len(forms) == 1 and forms[0]["title"] == "Korvasi Layout Viewer"
          and not forms[0]["visible"] and forms[0]["pid"] == program.pid,
          "expected only the hidden main form, found %s" % forms)
    stays("the program running", program.running, 1.0)
    harness.exit_program(desktop, program, icon)


def press_opens_menu(desktop, button, captions, name):
    program, icon = desktop.start_with_icon()
    baseline = desktop.shot()
    x, y = harness.centre(icon[1:])
    desktop.move(x, y)
    desktop.x(["xdotool", "mousedown", str(button)])
    # Opens on the press: the button is still down here.
    menu = harness.wait_for_menu(desktop)
    desktop.x(["xdotool", "mouseup", str(button)])
    left, top, right, bottom = menu.rect
    check(menu.window["pid"] == program.pid, "the menu belongs to process %d" % menu.window["pid"])
    check(0 <= left and 0 <= top and right <= 1280 and bottom <= 800,
          "the menu %s leaves the screen" % (menu.rect,))
    # At the pointer, on the side that leaves it and the icon uncovered: a
    # menu over the icon would take the next press meant for the icon.
    check(abs(right - x) <= 1 and abs(bottom - y) <= 1,
          "the menu %s does not end at the pointer (%d, %d)" % (menu.rect, x, y))
    _wid, il, it, ir, ib = icon
    check(right <= il + (ir - il) // 2 + 1 and bottom <= it + (ib - it) // 2 + 1,
          "the menu %s covers the icon %s" % (menu.rect, icon[1:]))
    harness.check_menu_items(desktop, menu, captions)
    pitches = {b2[0] - b1[0] for b1, b2 in zip(menu.bands, menu.bands[1:])}
    check(all(14 <= p <= 20 for p in pitches), "uneven menu items: %s" % pitches)
    desktop.save(menu.image.crop(max(0, left - 60), max(0, top - 40), 1280, 800), name)
    # Letting go of the button over the menu chooses nothing.
    stays("the menu open after the release", lambda: len(desktop.menus()) == 1, 0.8)
    check(not desktop.viewers(), "releasing the button opened a viewer")
    harness.escape(desktop, menu)
    wait_until("the menu to close", lambda: harness.menu_closed(desktop), timeout=5)
    desktop.park()
    screen_returns_to(desktop, baseline, icon, "the menu opened")
    harness.exit_program(desktop, program, icon)


def left_press_opens_layout_menu(desktop):
    """A left press on the icon opens the five layouts, the first in bold."""
    press_opens_menu(desktop, 1, LAYOUT_CAPTIONS, "layout-menu")


def right_press_opens_exit_menu(desktop):
    """A right press on the icon opens the one item "Exit", in bold."""
    press_opens_menu(desktop, 3, ["Exit"], "exit-menu")


def other_gestures_open_nothing(desktop):
    """Moving over the icon, the middle button and the wheel open no menu."""
    program, icon = desktop.start_with_icon()
    baseline = desktop.shot()
    _wid, left, top, right, bottom = icon
    cx, cy = harness.centre(icon[1:])

    def hover():
        for x, y in [(left + 2, top + 2), (cx, cy), (right - 2, bottom - 2), (left + 3, bottom - 3),
                     (cx, cy)]:
            desktop.move(x, y)
            time.sleep(0.15)
        # The movements reached the icon: its tooltip shows, and only that.
        box = wait_until("the icon's tooltip", lambda: changed_box(baseline, desktop.shot()), timeout=5)
        shot = desktop.shot()
        desktop.save(shot.crop(max(0, box[0] - 20), max(0, box[1] - 20), 1280, 800), "tooltip")
        mask = desktop.probe("textmask status 0 " + TOOLTIP_START)
        diff, ink = harness.mask_mismatch(shot, mask, box, (box[1], box[3] - 1))
        check(diff <= max(2, ink // 50), "the tooltip does not start with %r (%d of %d pixels differ)"
              % (TOOLTIP_START, diff, ink))

    gestures = [
        ("moving over the icon", hover),
        ("a middle click", lambda: desktop.click(cx, cy, 2)),
        ("the wheel", lambda: [desktop.click(cx, cy, b) for b in (4, 5)]),
    ]
    for what, gesture in gestures:
        gesture()
        stays("no menu after %s" % what, lambda: nothing_open(desktop), 1.5)
        # The icon's tooltip may show while the pointer rests on it.
        desktop.park()
        screen_returns_to(desktop, baseline, icon, what)
        check(program.running(), "the program ended after %s" % what)
    # The icon still answers afterwards.
    menu = harness.open_menu(desktop, icon, 1)
    check(len(menu.bands) == 5, "the layout menu shows %d lines" % len(menu.bands))
    harness.escape(desktop, menu)
    wait_until("the menu to close", lambda: harness.menu_closed(desktop), timeout=5)
    harness.exit_program(desktop, program, icon)


def menus_close_without_a_choice(desktop):
    """Esc or a click elsewhere closes either menu; nothing opens, the program
    runs on and its icon answers again."""
    program, icon = desktop.start_with_icon()
    baseline = desktop.shot()
    closers = [
        ("Esc", lambda menu: harness.escape(desktop, menu)),
        ("a click on the desktop", lambda menu: desktop.click(400, 300)),
    ]
    for button, lines in [(1, 5), (3, 1)]:
        for what, close in closers:
            menu = harness.open_menu(desktop, icon, button)
            check(len(menu.bands) == lines, "button %d: menu shows %d lines" % (button, len(menu.bands)))
            close(menu)
            wait_until("%s to close the menu of button %d" % (what, button),
                       lambda: harness.menu_closed(desktop), timeout=5)
            stays("nothing open after %s" % what, lambda: nothing_open(desktop), 0.8)
            desktop.park()
            screen_returns_to(desktop, baseline, icon, "%s closed the menu of button %d" % (what, button))
            check(program.running() and desktop.alive(program.pid),
                  "the program ended after %s closed a menu" % what)
    harness.exit_program(desktop, program, icon)


if __name__ == "__main__":
    harness.run([(case.__name__, case) for case in [
        icon_docks_and_nothing_else_shows,
        left_press_opens_layout_menu,
        right_press_opens_exit_menu,
        other_gestures_open_nothing,
        menus_close_without_a_choice,
    ]])
