"""The viewers as the user sees them: opened from the layout menu, their
window (title, size, place, title bar) and every pixel of their client area
against the program's own picture."""

import menus
from checks import Failure, check, wait_until


def choose_layout(ctx, icon, index, seen=None):
    """Chooses a layout from the icon's menu; returns the viewer that then shows.
    The menu, as it was drawn, is added to seen if given."""
    menu = menus.open_menu(ctx, icon, 1)
    if seen is not None:
        seen.append(menu)
    check(menus.which_menu(ctx, menu) == "layout", "a left press opened the exit menu")
    menus.choose(ctx, menu, index)
    title = ctx.facts.layouts[index].title
    viewers = wait_until("the %r viewer" % title,
                         lambda: [v for v in ctx.probe.viewers() if v["title"] == title], timeout=10)
    return viewers[0]


def only_viewer(ctx):
    viewers = ctx.probe.viewers()
    check(len(viewers) == 1, "%d viewers are open: %s" % (len(viewers), [v["title"] for v in viewers]))
    return viewers[0]


def expected_client(ctx, layout):
    """What each pixel of the client area should be: a colour, or None for the
    picture box's border, which Wine draws as it likes."""
    btnface = ctx.colours["btnface"]
    picture = ctx.facts.pictures[layout.picture]
    background = ctx.facts.pictures[layout.background] if layout.background else None
    box_left, box_top, box_w, box_h = layout.box
    edge = ctx.edge

    def want(x, y):
        bx, by = x - box_left, y - box_top
        if 0 <= bx < box_w and 0 <= by < box_h:
            if bx < edge or by < edge or bx >= box_w - edge or by >= box_h - edge:
                return None
            px, py = bx - edge, by - edge
            if px < picture.width and py < picture.height:
                return picture.pixel(px, py)
            return btnface
        # The form's own picture, where the box leaves the client area bare.
        if background and x < background.width and y < background.height:
            return background.pixel(x, y)
        return btnface
    return want


def picture_differences(image, rect, want):
    """Client pixels that are not what they should be; the first few of them."""
    left, top, right, bottom = rect
    wrong = []
    count = 0
    for y in range(bottom - top):
        for x in range(right - left):
            expected = want(x, y)
            if expected is not None and image.pixel(left + x, top + y) != expected:
                count += 1
                if len(wrong) < 5:
                    wrong.append(((x, y), image.pixel(left + x, top + y), expected))
    return count, wrong


def sunken_edge_problems(ctx, image, rect, layout):
    """The picture box's border should look sunken: each of its lines one
    colour, the top and left ones darker than the button face, the bottom and
    right ones (as far as the client area shows them) lighter than those."""
    btnface = ctx.colours["btnface"]
    left, top, right, bottom = rect
    width, height = right - left, bottom - top
    bl, bt, bw, bh = layout.box
    edge = ctx.edge

    def line(points):
        colours = {image.pixel(left + x, top + y) for x, y in points}
        return colours.pop() if len(colours) == 1 else None

    # Each line without the corners, where two lines meet.
    across = range(bl + edge, bl + bw - 2 * edge)
    down = range(bt + edge, bt + bh - 2 * edge)
    lines = {
        "top": [line([(x, bt + d) for x in across]) for d in range(edge)],
        "left": [line([(bl + d, y) for y in down]) for d in range(edge)],
        "bottom": [line([(x, bt + bh - 1 - d) for x in across]) if bt + bh - 1 - d < height else "hidden"
                   for d in range(edge)],
        "right": [line([(bl + bw - 1 - d, y) for y in down]) if bl + bw - 1 - d < width else "hidden"
                  for d in range(edge)],
    }
    problems = []
    for side, colours in lines.items():
        for depth, colour in enumerate(colours):
            if colour is None:
                problems.append("%s line %d of the border is not one colour" % (side, depth))
    if problems:
        return problems
    for side in ("top", "left"):
        for depth, colour in enumerate(lines[side]):
            if sum(colour) >= sum(btnface):
                problems.append("%s line %d of the border %s is not darker than %s"
                                % (side, depth, colour, btnface))
    for side, facing in (("bottom", "top"), ("right", "left")):
        for depth, colour in enumerate(lines[side]):
            if colour != "hidden" and sum(colour) <= sum(lines[facing][depth]):
                problems.append("%s line %d of the border %s is not lighter than the %s one %s"
                                % (side, depth, colour, facing, lines[facing][depth]))
    return problems


def wait_for_picture(ctx, viewer, layout, shot_name=None):
    """Waits until the viewer's client area, where the user sees it, shows
    the layout's picture; returns the screenshot."""
    rect = ctx.frames.client(viewer)
    want = expected_client(ctx, layout)
    result = {}

    def shown():
        image = ctx.x.shot()
        result["image"] = image
        result["diff"] = picture_differences(image, rect, want)
        return image if result["diff"][0] == 0 else None

    try:
        wait_until("%s to show its picture" % viewer["title"], shown, timeout=8, interval=0.2)
    except Failure:
        count, wrong = result["diff"]
        ctx.save(result["image"], "wrong-picture-%d" % layout.index)
        raise Failure("%s: %d client pixels at %s differ from %r's picture, e.g. %s"
                      % (viewer["title"], count, rect, layout.caption, wrong)) from None
    problems = sunken_edge_problems(ctx, result["image"], rect, layout)
    check(not problems, "%s: %s" % (viewer["title"], "; ".join(problems)))
    if shot_name:
        left, top, right, bottom = ctx.frames.frame(viewer)
        ctx.save(result["image"].crop(left - 8, top - 8, right + 8, bottom + 8), shot_name)
    return result["image"]


def check_viewer_window(ctx, viewer, layout, centred=True):
    title = layout.title
    check(viewer["title"] == title, "title %r, expected %r" % (viewer["title"], title))
    cl, ct, cr, cb = viewer["client"]
    check((cr - cl, cb - ct) == layout.client, "%s: Wine's client area is %dx%d, expected %dx%d"
          % ((title, cr - cl, cb - ct) + layout.client))
    sl, st, sr, sb = ctx.frames.client(viewer)
    check((sr - sl, sb - st) == layout.client, "%s: the client area shows %dx%d, expected %dx%d"
          % ((title, sr - sl, sb - st) + layout.client))
    note = ctx.frames.place_note(viewer)
    if note:
        ctx.note(note)
    if centred:
        fl, ft, fr, fb = ctx.frames.frame(viewer)
        width, height = ctx.desktop.screen
        check(abs((fl + fr) - width) <= 2 and abs((ft + fb) - height) <= 2,
              "%s: the window %s is not centred on the screen" % (title, (fl, ft, fr, fb)))
    check(ctx.frames.topmost(viewer), "%s is not topmost" % title)
    check(not viewer["minbox"] and not viewer["maxbox"], "%s has a minimise or maximise box" % title)
    check(viewer["sysmenu"] and not viewer["thickframe"],
          "%s: system menu %s, sizing frame %s" % (title, viewer["sysmenu"], viewer["thickframe"]))
    boxes = viewer["children"]
    check(len(boxes) == 1, "%s has %d picture boxes" % (title, len(boxes)))
    box = boxes[0]
    bl, bt, br, bb = box["window"]
    check((bl - cl, bt - ct, br - bl, bb - bt) == layout.box,
          "%s: picture box at %s in the client area %s, expected %s"
          % (title, box["window"], viewer["client"], layout.box))
    check(box["clientedge"] and box["visible"], "%s: picture box without its sunken edge" % title)
    buttons = ctx.frames.buttons(viewer)
    check({"caption", "system menu", "close"} <= buttons,
          "%s: title bar offers %s" % (title, sorted(buttons)))
    check(not {"minimise", "maximise"} & buttons, "%s: title bar has a minimise or maximise box" % title)
