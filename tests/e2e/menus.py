"""The tray icon's menus as the user sees them: opened with real presses,
read from screenshots (lines of text, matched against the menu font's own
drawing of each caption), chosen from and closed."""

import time

from checks import Failure, check, wait_until
from images import centre


class Menu:
    def __init__(self, window, rect, bands, image):
        self.window, self.rect, self.bands, self.image = window, rect, bands, image

    def item_point(self, index):
        top, bottom = self.bands[index]
        return (self.rect[0] + 30, (top + bottom) // 2)


def text_bands(image, rect, border=3):
    """The rows of a menu that hold ink, merged into one band a line of text."""
    left, top, right, bottom = rect
    bands = []
    for y in range(top + border, bottom - border):
        if any(image.ink(x, y) for x in range(left + border, right - border)):
            if bands and bands[-1][1] == y - 1:
                bands[-1][1] = y
            else:
                bands.append([y, y])
    return [tuple(b) for b in bands]


def visible_menu(ctx):
    menus = ctx.probe.menus()
    check(len(menus) <= 1, "%d menus open at once" % len(menus))
    return menus[0] if menus else None


def menu_closed(ctx):
    return visible_menu(ctx) is None


def wait_for_menu(ctx, timeout=10):
    """Waits until a menu is open and drawn, its picture still for two shots."""
    window = wait_until("a menu", lambda: visible_menu(ctx), timeout=timeout)
    rect = tuple(window["window"])
    last = [None]

    def drawn():
        image = ctx.x.shot()
        region = image.crop(*rect).data
        settled = region == last[0]
        last[0] = region
        bands = text_bands(image, rect)
        return (image, bands) if settled and bands else None

    image, bands = wait_until("the menu to be drawn", drawn, timeout=10, interval=0.15)
    return Menu(window, rect, bands, image)


def icon_now(ctx, icon):
    """The icon's place now: icons move in the tray as others come and go."""
    now = [i for i in ctx.desktop.tray_icons() if i[0] == icon[0]]
    check(now, "the icon %s is no longer in the tray" % icon[0])
    return now[0]


def click_icon(ctx, icon, button):
    """A click on the icon, after which the hand leaves it: resting there it
    brings up the tray's tooltip, which Wine shows above an open menu. A
    click within the double-click time of the last one would be a double
    click, which opens nothing: a user clicking again means a new click."""
    time.sleep(max(0.0, ctx.last_icon_click + ctx.double_click + 0.1 - time.monotonic()))
    ctx.x.click(*centre(icon_now(ctx, icon)[1:]), button)
    ctx.last_icon_click = time.monotonic()
    ctx.park()


def open_menu(ctx, icon, button):
    """Clicks a button on the icon and waits until its menu is drawn."""
    check(visible_menu(ctx) is None, "a menu is open already")
    click_icon(ctx, icon, button)
    return wait_for_menu(ctx)


def mask_mismatch(image, mask, rect, band):
    """The fewest pixels that differ between the text's mask and the screenshot,
    over the places in the band where the text could sit."""
    rows, width, height = mask["rows"], mask["width"], mask["height"]
    ink = [(x, y) for y in range(height) for x in range(width) if rows[y][x] == "#"]
    paper = [(x, y) for y in range(height) for x in range(width) if rows[y][x] != "#"]
    best = len(ink) + 1
    for oy in range(band[0] - height + 1, band[1] + 1):
        if oy < rect[1] or oy + height > rect[3]:
            continue
        for ox in range(rect[0], rect[2] - width + 1):
            diff = 0
            for x, y in ink:
                if not image.ink(ox + x, oy + y):
                    diff += 1
                    if diff >= best:
                        break
            if diff < best:
                for x, y in paper:
                    if image.ink(ox + x, oy + y):
                        diff += 1
                        if diff >= best:
                            break
            best = min(best, diff)
    return best, len(ink)


def check_menu_items(ctx, menu, captions):
    """The menu shows exactly these captions top to bottom, the first in bold."""
    check(len(menu.bands) == len(captions),
          "menu shows %d lines of text, expected %d (%s)" % (len(menu.bands), len(captions), captions))
    heights = [b[1] - b[0] for b in menu.bands]
    check(max(heights) <= 16, "a menu line is %d px high" % max(heights))
    for index, caption in enumerate(captions):
        for bold in (0, 1):
            mask = ctx.probe.textmask("menu", bold, caption)
            diff, ink = mask_mismatch(menu.image, mask, menu.rect, menu.bands[index])
            shown = diff <= max(2, ink // 50)
            wanted = bold == (index == 0)
            if wanted:
                check(shown, "item %d: %r%s not found (%d of %d pixels differ)"
                      % (index, caption, " in bold" if bold else "", diff, ink))
            else:
                check(diff > ink // 10, "item %d: %r looks %s" % (index, caption,
                                                                  "bold" if bold else "regular"))


def which_menu(ctx, menu):
    """'layout' or 'exit' by the lines it shows."""
    lines = len(menu.bands)
    if lines == len(ctx.facts.layouts):
        return "layout"
    if lines == 1:
        return "exit"
    left, top, right, bottom = menu.rect
    ctx.save(menu.image.crop(left - 40, top - 40, right + 40, bottom + 40), "menu-of-%d-lines" % lines)
    raise Failure("a menu of %d lines %s is open" % (lines, menu.bands))


def escape(ctx, menu):
    """Esc on an open menu, where keys reach it. Without a window manager X
    sends keys to the window under the pointer, and the menu opens beside the
    icon, not under the pointer: the pointer rests on the menu first, as a
    user's would, until X has the menu under it (the tray's tooltip, shown
    over the menu's top while the pointer was on the icon, goes when the
    pointer leaves the icon; a key pressed on the tooltip reaches the tray,
    not the menu)."""
    check(ctx.desktop.keys_reach_menus, "keys do not reach menus on the %s desktop" % ctx.desktop.kind)
    left, top, right, bottom = menu.rect
    shown = [w.id for w in ctx.x.top_level() if w.rect == menu.rect]
    check(shown, "no X window shows the menu at %s" % (menu.rect,))
    ctx.x.move((left + right) // 2, top + 2)
    wait_until("the menu under the pointer", lambda: ctx.x.pointer()[2] in shown, timeout=5,
               interval=0.05)
    ctx.x.key("Escape")


def click_away(ctx):
    """A click on the bare desktop, away from the menus and the tray."""
    left, top, right, bottom = ctx.desktop.empty_area()
    ctx.x.click(left + (right - left) * 5 // 16, top + (bottom - top) * 3 // 8)


def closers(ctx):
    """The ways a user closes a menu without a choice, as (what, function(menu))."""
    ways = [("a click on the desktop", lambda menu: click_away(ctx))]
    if ctx.desktop.keys_reach_menus:
        ways.insert(0, ("Esc", lambda menu: escape(ctx, menu)))
    return ways


def dismiss(ctx, menu):
    """Closes the menu without a choice, the first way the desktop allows."""
    closers(ctx)[0][1](menu)
    wait_until("the menu to close", lambda: menu_closed(ctx), timeout=5)


def choose(ctx, menu, index):
    ctx.x.click(*menu.item_point(index))
    wait_until("the menu to close", lambda: menu_closed(ctx), timeout=5)


def exit_program(ctx, program, icon):
    menu = open_menu(ctx, icon, 3)
    check(which_menu(ctx, menu) == "exit", "a right press opened the %s menu" % which_menu(ctx, menu))
    choose(ctx, menu, 0)
    wait_until("the program to end", lambda: not program.running(), timeout=10)
    wait_until("its icon to leave the tray", lambda: icon[0] not in ctx.desktop.icon_ids(), timeout=10)

