"""The tray icon and its two menus, pressed with real X mouse buttons."""

import time

import menus
import runner
from checks import Failure, check, stays, wait_until
from images import centre, changed_box, red_pixels


def screen_returns_to(ctx, baseline, icon, what):
    """Waits until the screen is as in baseline, the icon aside: a loaded
    tray host sometimes paints a fresh icon at an interim size and redraws it
    only when uncovered, so its pixels are checked for red alone."""
    expected = baseline.without(icon[1:])

    def back():
        shot = ctx.x.shot()
        return shot.without(icon[1:]).data == expected.data and red_pixels(shot, icon[1:]) > 20

    try:
        wait_until("the screen to be as before %s" % what, back, timeout=10)
    except Failure:
        ctx.save(baseline, "expected-" + what.replace(" ", "-"))
        ctx.save(ctx.x.shot(), "actual-" + what.replace(" ", "-"))
        raise


def nothing_open(ctx):
    return not ctx.probe.menus() and not ctx.probe.viewers()


def icon_docks_and_nothing_else_shows(ctx):
    """Started, the program docks one red icon and shows no window, not even
    a button on a taskbar."""
    program, icon = ctx.wine.start_with_icon()
    time.sleep(1.0)
    shot = ctx.x.shot()
    ctx.save(shot, "docked-icon")
    check(red_pixels(shot, icon[1:]) > 30, "the icon is not red")
    tl, tt, tr, tb = ctx.desktop.tray_area()
    _wid, left, top, right, bottom = icon
    check(tl <= left and right <= tr and tt <= top and bottom <= tb,
          "the icon %s lies outside the notification area %s" % (icon, (tl, tt, tr, tb)))
    drawn = ctx.desktop.drawn_pixels(shot)
    check(drawn == 0, "%d pixels drawn on the desktop: a window shows" % drawn)
    check(not ctx.desktop.task_buttons(), "the taskbar shows a button: %s" % ctx.desktop.task_buttons())
    check(nothing_open(ctx), "a window or menu is open after start-up")
    forms = ctx.probe.windows(visible_only=False)
    check(len(forms) == 1 and forms[0]["title"] == ctx.facts.main_title
          and not forms[0]["visible"] and forms[0]["pid"] == program.pid,
          "expected only the hidden main form, found %s" % forms)
    stays("the program running", program.running, 1.0)
    menus.exit_program(ctx, program, icon)


def close_held_menu(ctx, menu, icon, button):
    """Closes a menu that opened while the button was held on the icon.
    Esc does it where keys reach menus. Elsewhere a click on the desktop
    should, but under Wine it may not: the tray's X client still held the
    press when the menu opened, so Wine could not take the pointer and never
    hears of the click. That is told, and the menu closed as a user then
    would: a fresh click on the icon, whose menu the program opens anew, and
    a click on the desktop."""
    if ctx.desktop.keys_reach_menus:
        menus.dismiss(ctx, menu)
        return
    menus.click_away(ctx)
    try:
        wait_until("a click on the desktop to close the menu", lambda: menus.menu_closed(ctx), timeout=3)
        return
    except Failure as failure:
        ctx.note("a menu opened by a held press stays open after a click on the desktop (%s)" % failure)
    menus.click_icon(ctx, icon, button)
    wait_until("the menu to open anew", lambda: (menus.visible_menu(ctx) or menu.window)["hwnd"]
               != menu.window["hwnd"], timeout=5)
    again = menus.wait_for_menu(ctx)
    check(again.rect == menu.rect, "a press on the icon opened a menu at %s" % (again.rect,))
    menus.dismiss(ctx, again)


def press_opens_menu(ctx, button, captions, name):
    program, icon = ctx.wine.start_with_icon()
    baseline = ctx.x.shot()
    x, y = centre(icon[1:])
    ctx.x.move(x, y)
    ctx.x.run(["xdotool", "mousedown", str(button)])
    # Opens on the press: the button is still down here.
    menu = menus.wait_for_menu(ctx)
    ctx.x.run(["xdotool", "mouseup", str(button)])
    ctx.last_icon_click = time.monotonic()
    left, top, right, bottom = menu.rect
    check(menu.window["pid"] == program.pid, "the menu belongs to process %d" % menu.window["pid"])
    wl, wt, wr, wb = ctx.desktop.work_area()
    check(wl <= left and wt <= top and right <= wr and bottom <= wb,
          "the menu %s leaves the work area %s" % (menu.rect, (wl, wt, wr, wb)))
    # At the pointer, on the side that leaves it and the icon uncovered: a
    # menu over the icon would take the next press meant for the icon. Where
    # the desktop keeps a taskbar out of the work area, the menu stands on
    # the work area's edge instead, above the pointer.
    check(abs(right - x) <= 1 and abs(bottom - min(y, wb)) <= 1,
          "the menu %s does not end at the pointer (%d, %d)" % (menu.rect, x, y))
    _wid, il, it, ir, ib = icon
    check(right <= il + (ir - il) // 2 + 1 and bottom <= it + (ib - it) // 2 + 1,
          "the menu %s covers the icon %s" % (menu.rect, icon[1:]))
    menus.check_menu_items(ctx, menu, captions)
    pitches = {b2[0] - b1[0] for b1, b2 in zip(menu.bands, menu.bands[1:])}
    check(all(14 <= p <= 20 for p in pitches), "uneven menu items: %s" % pitches)
    ctx.save(menu.image.crop(left - 60, top - 40, 1280, 800), name)
    # Letting go of the button over the menu chooses nothing.
    stays("the menu open after the release", lambda: len(ctx.probe.menus()) == 1, 0.8)
    check(not ctx.probe.viewers(), "releasing the button opened a viewer")
    close_held_menu(ctx, menu, icon, button)
    ctx.park()
    screen_returns_to(ctx, baseline, icon, "the menu opened")
    menus.exit_program(ctx, program, icon)


def left_press_opens_layout_menu(ctx):
    """A left press on the icon opens the layouts in the table's order, the
    first in bold."""
    press_opens_menu(ctx, 1, ctx.facts.captions, "layout-menu")


def right_press_opens_exit_menu(ctx):
    """A right press on the icon opens the one item "Exit", in bold."""
    press_opens_menu(ctx, 3, [ctx.facts.exit_caption], "exit-menu")


def other_gestures_open_nothing(ctx):
    """Moving over the icon, the middle button and the wheel open no menu."""
    program, icon = ctx.wine.start_with_icon()
    baseline = ctx.x.shot()
    _wid, left, top, right, bottom = icon
    cx, cy = centre(icon[1:])
    # The tooltip's first words, which show even where it runs off the screen.
    tip_start = ctx.facts.tip.split(" - ")[0] + " -"

    def hover():
        for x, y in [(left + 2, top + 2), (cx, cy), (right - 2, bottom - 2), (left + 3, bottom - 3),
                     (cx, cy)]:
            ctx.x.move(x, y)
            time.sleep(0.15)
        # The movements reached the icon: its tooltip shows, and only that.
        box = wait_until("the icon's tooltip", lambda: changed_box(baseline, ctx.x.shot()), timeout=5)
        shot = ctx.x.shot()
        ctx.save(shot.crop(box[0] - 20, box[1] - 20, 1280, 800), "tooltip")
        mask = ctx.probe.textmask("status", 0, tip_start)
        diff, ink = menus.mask_mismatch(shot, mask, box, (box[1], box[3] - 1))
        check(diff <= max(2, ink // 50), "the tooltip does not start with %r (%d of %d pixels differ)"
              % (tip_start, diff, ink))

    gestures = [
        ("moving over the icon", hover),
        ("a middle click", lambda: ctx.x.click(cx, cy, 2)),
        ("the wheel", lambda: [ctx.x.click(cx, cy, b) for b in (4, 5)]),
    ]
    for what, gesture in gestures:
        gesture()
        stays("no menu after %s" % what, lambda: nothing_open(ctx), 1.5)
        # The icon's tooltip may show while the pointer rests on it.
        ctx.park()
        screen_returns_to(ctx, baseline, icon, what)
        check(program.running(), "the program ended after %s" % what)
    # The icon still answers afterwards.
    menu = menus.open_menu(ctx, icon, 1)
    check(menus.which_menu(ctx, menu) == "layout", "a left press opened the exit menu")
    menus.dismiss(ctx, menu)
    menus.exit_program(ctx, program, icon)


def menus_close_without_a_choice(ctx):
    """Each way the desktop offers to close a menu without a choice (Esc
    where keys reach the menu, a click elsewhere) closes either menu; nothing
    opens, the program runs on and its icon answers again."""
    program, icon = ctx.wine.start_with_icon()
    baseline = ctx.x.shot()
    for button, kind in [(1, "layout"), (3, "exit")]:
        for what, close in menus.closers(ctx):
            menu = menus.open_menu(ctx, icon, button)
            check(menus.which_menu(ctx, menu) == kind, "button %d opened the %s menu"
                  % (button, menus.which_menu(ctx, menu)))
            close(menu)
            wait_until("%s to close the menu of button %d" % (what, button),
                       lambda: menus.menu_closed(ctx), timeout=5)
            stays("nothing open after %s" % what, lambda: nothing_open(ctx), 0.8)
            ctx.park()
            screen_returns_to(ctx, baseline, icon, "%s closed the menu of button %d" % (what, button))
            check(program.running() and ctx.probe.alive(program.pid),
                  "the program ended after %s closed a menu" % what)
    menus.exit_program(ctx, program, icon)


if __name__ == "__main__":
    runner.run([(case.__name__, case) for case in [
        icon_docks_and_nothing_else_shows,
        left_press_opens_layout_menu,
        right_press_opens_exit_menu,
        other_gestures_open_nothing,
        menus_close_without_a_choice,
    ]])
