"""Presses on the icon and keys as users make them, quickly and in a row,
with real X input and no waiting for the screen between them."""

import time

import menus
import runner
from checks import check, stays, wait_until
from images import centre

# Presses on the icon's centre, as xdotool steps, and the menus that may be
# open afterwards ("none" for no menu). A press on the icon while a menu is
# open closes that menu; on Windows it also passes through to the icon and
# the program opens that button's menu (a unit test covers this), while under
# Wine the open menu keeps the press. A menu the second press leaves open
# would take the next press meant for the icon; no viewer opens, and the
# program runs on.
SEQUENCES = [
    ("right_then_left_press_a_second_later", ["click", "3", "sleep", "1", "click", "1"],
     {"none", "layout"}),
    ("left_then_right_press_at_once", ["click", "1", "click", "3"], {"none", "exit"}),
    ("left_double_click", ["click", "--repeat", "2", "--delay", "80", "1"], {"none", "layout"}),
    ("right_double_click", ["click", "--repeat", "2", "--delay", "80", "3"], {"none", "exit"}),
]


def open_menu_now(ctx):
    """'none', or which menu is open once it is drawn."""
    if menus.menu_closed(ctx):
        return "none", None
    menu = menus.wait_for_menu(ctx)
    return menus.which_menu(ctx, menu), menu


def presses_on_icon(steps, allowed):
    def case(ctx):
        program, icon = ctx.wine.start_with_icon()
        x, y = centre(icon[1:])
        ctx.x.run(["xdotool", "mousemove", str(x), str(y)] + steps)
        ctx.last_icon_click = time.monotonic()
        # The hand leaves the icon, whose tooltip would cover a menu.
        ctx.park()

        def calm():
            return program.running() and ctx.probe.alive(program.pid) and not ctx.probe.viewers()

        stays("no viewer and the program running after the presses", calm, 2.0)
        outcome, menu = open_menu_now(ctx)
        ctx.note("after %s: %s" % (" ".join(steps), "no menu is open" if outcome == "none"
                                   else "the %s menu is open" % outcome))
        check(outcome in allowed, "after the presses the %s menu is open" % outcome)
        if menu:
            hwnd, pid = menu.window["hwnd"], menu.window["pid"]
            check(pid == program.pid, "the menu belongs to process %d" % pid)
            stays("the menu open", lambda: (menus.visible_menu(ctx) or {}).get("hwnd") == hwnd, 0.5)
            menus.dismiss(ctx, menu)
        check(calm(), "a viewer opened or the program ended")
        # The icon answers as before.
        menu = menus.open_menu(ctx, icon, 1)
        check(menus.which_menu(ctx, menu) == "layout", "a left press opened the exit menu")
        menus.dismiss(ctx, menu)
        menus.exit_program(ctx, program, icon)
    return case


def alt_f4_closes_each_viewer(ctx):
    """Each layout chosen with the mouse, then Alt+F4 at once, without a click
    on the new viewer: the viewer closes and the program stays in the tray,
    its icon there and its menus answering."""
    program, icon = ctx.wine.start_with_icon()
    for layout in ctx.facts.layouts:
        menu = menus.open_menu(ctx, icon, 1)
        menus.choose(ctx, menu, layout.index)
        viewer = wait_until("the %r viewer on screen" % layout.title, lambda: [
            v for v in ctx.probe.viewers() if v["title"] == layout.title and ctx.frames.mapped(v)],
            timeout=10)[0]
        ctx.x.key("alt+F4")
        try:
            wait_until("Alt+F4 to close %r" % layout.title, lambda: not ctx.probe.viewers(), timeout=5)
        except Exception:
            ctx.save(ctx.x.shot(), "alt-f4-%d" % layout.index)
            check(program.running(), "Alt+F4 ended the program")
            raise
        check(program.running() and ctx.probe.alive(program.pid),
              "Alt+F4 on %r ended the program" % layout.title)
        check(icon[0] in ctx.desktop.icon_ids(), "Alt+F4 on %r took the icon away" % layout.title)
        check(viewer["pid"] == program.pid, "the viewer belongs to process %d" % viewer["pid"])
        for button, kind in [(1, "layout"), (3, "exit")]:
            menu = menus.open_menu(ctx, icon, button)
            check(menus.which_menu(ctx, menu) == kind, "after Alt+F4 on %r button %d opened the %s menu"
                  % (layout.title, button, menus.which_menu(ctx, menu)))
            menus.dismiss(ctx, menu)
    menus.exit_program(ctx, program, icon)


if __name__ == "__main__":
    runner.run([(name, presses_on_icon(steps, allowed)) for name, steps, allowed in SEQUENCES]
               + [("alt_f4_closes_each_viewer", alt_f4_closes_each_viewer)])
