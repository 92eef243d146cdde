"""What the end-to-end scripts share: a display of their own with a tray host,
a copy of the Wine prefix, the probe, real X input, screenshots and pictures.

Every script makes one Desktop and runs its cases on it one after another.
"""

import argparse
import json
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

SCREEN_W, SCREEN_H = 1280, 800
PROGRAM_IMAGE = "KorvasiLayoutViewer.exe"

# Menu item captions, top to bottom, and the viewer each opens.
LAYOUTS = [
    # caption, title, client size, picture file
    ("Korvasi Layout", "Korvasi Layout Viewer", (681, 250), "keyboard-korvasi-layout.bmp"),
    ("Korvasi Inscript", "Korvasi Inscript Layout Viewer", (681, 250), "keyboard-korvasi-inscript.bmp"),
    ("Uni Meranthi", "Uni Meranthi", (681, 250), "keyboard-uni-meranthi.bmp"),
    ("Dravik", "Oskin-Dravik1", (679, 248), "keyboard-dravik.bmp"),
    ("Quorin", "Quorin", (681, 250), "keyboard-quorin.bmp"),
]
VIEWER_TITLES = [row[1] for row in LAYOUTS]

# Hit-test codes of the title bar (WM_NCHITTEST).
HTCAPTION, HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE = 2, 3, 8, 9, 20


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(what, test, timeout=10.0, interval=0.1):
    """Polls test() until it gives something true; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def stays(what, test, duration, interval=0.1):
    """Fails if test() turns false at any time during the next duration seconds."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        check(test(), "%s stopped holding" % what)
        time.sleep(interval)


# ---------------------------------------------------------------- images


class Image:
    """RGB pixels, rows top-down."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def crop(self, left, top, right, bottom):
        rows = []
        for y in range(top, bottom):
            i = (y * self.width + left) * 3
            rows.append(self.data[i:i + (right - left) * 3])
        return Image(right - left, bottom - top, b"".join(rows))

    def ink(self, x, y):
        i = (y * self.width + x) * 3
        d = self.data
        return d[i] + d[i + 1] + d[i + 2] < 3 * 128

    def count(self, predicate, rect=None):
        left, top, right, bottom = rect or (0, 0, self.width, self.height)
        n = 0
        for y in range(top, bottom):
            for x in range(left, right):
                if predicate(self.pixel(x, y)):
                    n += 1
        return n

    def save_png(self, path):
        raw = b"".join(b"\x00" + self.data[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            out.write(chunk(b"IEND", b""))


def read_ppm(data):
    # P6 header: magic, width, height, maxval, each separated by whitespace.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    check(fields[0] == b"P6" and fields[3] == b"255", "unexpected screenshot format %r" % fields)
    width, height = int(fields[1]), int(fields[2])
    return Image(width, height, data[pos:pos + width * height * 3])


def read_bmp(path):
    """A Windows bitmap of 24 or 32 bits per pixel, as an Image."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:2] == b"BM", "%s is not a bitmap" % path)
    offset = struct.unpack_from("<I", data, 10)[0]
    _header_size, width, height, _planes, bpp, compression = struct.unpack_from("<IiiHHI", data, 14)
    check(bpp in (24, 32), "%s has %d bits per pixel" % (path, bpp))
    masks = (0x00FF0000, 0x0000FF00, 0x000000FF)
    if compression == 3:  # BI_BITFIELDS: the masks follow the 40-byte header's fields
        masks = struct.unpack_from("<III", data, 14 + 40)
    else:
        check(compression == 0, "%s is compressed" % path)
    bottom_up = height > 0
    height = abs(height)
    stride = ((width * bpp + 31) // 32) * 4
    step = bpp // 8
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    out = bytearray(width * height * 3)
    for y in range(height):
        src_row = offset + (height - 1 - y if bottom_up else y) * stride
        for x in range(width):
            i = src_row + x * step
            if bpp == 24:
                b, g, r = data[i], data[i + 1], data[i + 2]
            else:
                v = struct.unpack_from("<I", data, i)[0]
                r, g, b = ((v & m) >> s for m, s in zip(masks, shifts))
            o = (y * width + x) * 3
            out[o:o + 3] = bytes((r, g, b))
    return Image(width, height, bytes(out))


# ---------------------------------------------------------------- X windows

GEOMETRY = re.compile(r"^\s+(0x[0-9a-f]+) (.*?)\s+(\d+)x(\d+)[+-]\d+[+-]\d+\s+([+-]\d+)([+-]\d+)\s*$")


def parse_children(text):
    """(id, name part, x, y, w, h) for each window xwininfo lists."""
    out = []
    for line in text.splitlines():
        m = GEOMETRY.match(line)
        if m:
            out.append((m.group(1), m.group(2), int(m.group(5)), int(m.group(6)),
                        int(m.group(3)), int(m.group(4))))
    return out


# ---------------------------------------------------------------- the desktop


class Program:
    """One copy of the program, started through wine."""

    def __init__(self, popen, pid):
        self.popen, self.pid = popen, pid

    def running(self):
        return self.popen.poll() is None


class Desktop:
    def __init__(self, args):
        self.args = args
        self.children = []
        self.programs = []
        self.tmp = tempfile.mkdtemp(prefix="korvasi-e2e-")
        # Shots of an earlier run would pass for this one's.
        shutil.rmtree(args.shots, ignore_errors=True)
        os.makedirs(args.shots)
        self.env = dict(os.environ)
        # Set once the copy is made: never touch the shared prefix itself.
        self.env.pop("WINEPREFIX", None)
        self.probe_process = None
        self.watchdog = None

    # -- setting up and tearing down

    def __enter__(self):
        try:
            self._start_display()
            self._watch()
            self._copy_prefix()
            self._start_probe()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start_display(self):
        # Now and then a tray host comes up without its panel when many
        # displays start at once; a fresh display cures it.
        for attempt in range(3):
            problem = self._try_display(attempt)
            if not problem:
                return
            print("display attempt %d: %s" % (attempt + 1, problem), flush=True)
            for child in self.children:
                child.kill()
                child.wait()
            self.children = []
        raise Failure("no display with a tray host: %s" % problem)

    def _try_display(self, attempt):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H),
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.children.append(xvfb)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)  # ends when Xvfb does
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            return "Xvfb gave no display number"
        self.env["DISPLAY"] = ":" + number.strip().decode()
        log_path = os.path.join(self.tmp, "trayer-%d.log" % attempt)
        with open(log_path, "w") as log:
            trayer = subprocess.Popen(
                ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                 "--height", "32", "--SetDockType", "true", "--transparent", "false",
                 "--tint", "0x808080"],
                env=self.env, stdout=log, stderr=subprocess.STDOUT)
        self.children.append(trayer)
        try:
            wait_until("the tray host's panel", self.panel, timeout=10)
            return None
        except (Failure, subprocess.SubprocessError) as error:
            with open(log_path) as log:
                return "%s on %s (trayer %s: %r)" % (error, self.env["DISPLAY"],
                                                   "ended %s" % trayer.poll() if trayer.poll() is not None
                                                   else "running", log.read()[-300:])

    def _watch(self):
        # Cleans up if this script is killed without a chance to do it itself.
        self.watchdog = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "--watchdog", str(os.getpid()),
             os.path.join(self.tmp, "prefix"), self.tmp] + [str(c.pid) for c in self.children],
            stdin=subprocess.DEVNULL, start_new_session=True)

    def _copy_prefix(self):
        # The booted prefix scripts/test.sh made; each script works on a copy,
        # since the tray is served by one explorer a prefix.
        template = os.environ.get("WINEPREFIX") or self.args.prefix
        check(os.path.exists(os.path.join(template, ".korvasi-ready")),
              "%s is not a booted prefix: run scripts/test.sh" % template)
        prefix = os.path.join(self.tmp, "prefix")
        subprocess.run(["cp", "-a", template, prefix], check=True)
        self.env["WINEPREFIX"] = prefix
        self.env["WINEDEBUG"] = "-all"
        self.env.pop("WINESERVER", None)

    def _start_probe(self):
        # The first Wine process starts the prefix's explorer, the tray's
        # server, on this display.
        self.probe_process = subprocess.Popen(
            ["wine", self.args.probe, "serve"], env=self.env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        check("width" in self.probe("screen"), "the probe does not answer")

    def _end_wine(self):
        """Ends every Wine process of the prefix: the programs, the probe and
        the prefix's explorer with the tray icons it serves."""
        if self.probe_process:
            try:
                self.probe_process.stdin.close()
            except OSError:
                pass
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL, timeout=30)
        popens = [p.popen for p in self.programs] + [self.probe_process] * bool(self.probe_process)
        for popen in popens:
            try:
                popen.wait(timeout=10)
            except subprocess.TimeoutExpired:
                popen.kill()
                popen.wait()
        self.programs, self.probe_process = [], None

    def close(self):
        if "WINEPREFIX" in self.env:
            self._end_wine()
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        self.children = []
        shutil.rmtree(self.tmp, ignore_errors=True)
        if self.watchdog and self.watchdog.poll() is None:
            self.watchdog.terminate()
            self.watchdog.wait()

    def restart_wine(self):
        """After a failed case: a clean tray and no program for the next one."""
        self._end_wine()
        self.park()
        wait_until("the tray to empty", lambda: not self.tray_icons(), timeout=10)
        self._start_probe()

    # -- the probe

    def probe(self, command):
        self.probe_process.stdin.write(command + "\n")
        self.probe_process.stdin.flush()
        # One line a command, so nothing waits in the pipe's buffer unread.
        ready, _, _ = select.select([self.probe_process.stdout], [], [], 30)
        check(ready, "the probe gave no answer to %r in 30 s" % command)
        line = self.probe_process.stdout.readline()
        check(line, "the probe ended")
        answer = json.loads(line)
        check("error" not in answer, "probe: %s" % answer.get("error"))
        return answer

    def windows(self, visible_only=True):
        return [w for w in self.probe("windows")["windows"] if w["visible"] or not visible_only]

    def viewers(self):
        """Visible windows of the form class: the viewers (the main form is hidden)."""
        return self.windows()

    def menus(self):
        return self.probe("menus")["menus"]

    def pids(self):
        return set(self.probe("processes " + PROGRAM_IMAGE)["pids"])

    def alive(self, pid):
        return self.probe("alive %d" % pid)["alive"]

    def titlebar(self, hwnd):
        return self.probe("titlebar %d" % hwnd)

    # -- X

    def x(self, argv, **kw):
        return subprocess.run(argv, env=self.env, check=True, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=30, **kw).stdout

    def panel(self):
        for wid, name, x, y, w, h in parse_children(self.x(["xwininfo", "-root", "-children"])):
            if '"panel"' in name and w > 0:
                return (wid, x, y, w, h)
        return None

    def tray_icons(self):
        """The icons docked in the panel: (X id, left, top, right, bottom)."""
        panel = self.panel()
        if not panel:
            return []
        icons = []
        for wid, _name, x, y, w, h in parse_children(self.x(["xwininfo", "-id", panel[0], "-children"])):
            if w > 1 and h > 1:
                icons.append((wid, x, y, x + w, y + h))
        return icons

    def top_level_x(self):
        return parse_children(self.x(["xwininfo", "-root", "-children"]))

    def shot(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=30).stdout
        return read_ppm(data)

    def save(self, image, name):
        image.save_png(os.path.join(self.args.shots, name + ".png"))

    def click(self, x, y, button=1):
        self.x(["xdotool", "mousemove", str(x), str(y)])
        time.sleep(0.05)
        self.x(["xdotool", "click", str(button)])

    def move(self, x, y):
        self.x(["xdotool", "mousemove", str(x), str(y)])

    def park(self):
        """Moves the pointer where it touches nothing."""
        self.move(640, 60)

    def key(self, name):
        self.x(["xdotool", "key", name])

    def drag(self, x, y, dx, dy, button=1):
        """Presses at (x, y), moves in steps to (x+dx, y+dy) and releases."""
        self.x(["xdotool", "mousemove", str(x), str(y)])
        time.sleep(0.1)
        self.x(["xdotool", "mousedown", str(button)])
        time.sleep(0.2)
        steps = 8
        for i in range(1, steps + 1):
            self.x(["xdotool", "mousemove", str(x + dx * i // steps), str(y + dy * i // steps)])
            time.sleep(0.05)
        time.sleep(0.2)
        self.x(["xdotool", "mouseup", str(button)])

    # -- the program

    def start_program(self):
        before = self.pids()
        log = open(os.path.join(self.tmp, "program-%d.log" % len(self.programs)), "w")
        popen = subprocess.Popen(["wine", self.args.program], env=self.env, stdout=log,
                                 stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        log.close()
        new = wait_until("the program's process", lambda: self.pids() - before, timeout=20)
        check(len(new) == 1, "one start made %d processes" % len(new))
        program = Program(popen, new.pop())
        self.programs.append(program)
        return program

    def start_with_icon(self):
        """Starts a copy and waits for its icon; returns (program, icon)."""
        before = {icon[0] for icon in self.tray_icons()}
        program = self.start_program()
        new = wait_until("a new icon in the tray",
                         lambda: [i for i in self.tray_icons() if i[0] not in before], timeout=20)
        check(len(new) == 1, "one start docked %d icons" % len(new))

        # The panel grows and moves as the icon docks: read its place afresh.
        def drawn():
            now = [i for i in self.tray_icons() if i[0] == new[0][0]]
            check(now, "the new icon left the tray")
            return now[0] if red_pixels(self.shot(), now[0][1:]) > 20 else None

        icon = wait_until("the icon to be drawn", drawn, timeout=10)
        return program, icon


def red_pixels(image, rect):
    return image.count(lambda p: p[0] > 180 and p[1] < 80 and p[2] < 80, rect)


def centre(rect):
    return ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)


# ---------------------------------------------------------------- menus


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


def visible_menu(desktop):
    menus = desktop.menus()
    check(len(menus) <= 1, "%d menus open at once" % len(menus))
    return menus[0] if menus else None


def open_menu(desktop, icon, button):
    """Presses a button on the icon and waits until its menu is drawn."""
    check(visible_menu(desktop) is None, "a menu is open already")
    # Icons move in the panel as others come and go: find this one afresh.
    now = [i for i in desktop.tray_icons() if i[0] == icon[0]]
    check(now, "the icon %s is no longer in the tray" % icon[0])
    x, y = centre(now[0][1:])
    desktop.click(x, y, button)
    return wait_for_menu(desktop)


def wait_for_menu(desktop):
    window = wait_until("a menu", lambda: visible_menu(desktop), timeout=10)
    rect = tuple(window["window"])
    last = [None]

    def drawn():
        image = desktop.shot()
        region = image.crop(*rect).data
        settled = region == last[0]
        last[0] = region
        bands = text_bands(image, rect)
        return (image, bands) if settled and bands else None

    image, bands = wait_until("the menu to be drawn", drawn, timeout=10, interval=0.15)
    return Menu(window, rect, bands, image)


def menu_closed(desktop):
    return visible_menu(desktop) is None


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


def check_menu_items(desktop, menu, captions):
    """The menu shows exactly these captions top to bottom, the first in bold."""
    check(len(menu.bands) == len(captions),
          "menu shows %d lines of text, expected %d (%s)" % (len(menu.bands), len(captions), captions))
    heights = [b[1] - b[0] for b in menu.bands]
    check(max(heights) <= 16, "a menu line is %d px high" % max(heights))
    for index, caption in enumerate(captions):
        for bold in (0, 1):
            mask = desktop.probe("textmask menu %d %s" % (bold, caption))
            diff, ink = mask_mismatch(menu.image, mask, menu.rect, menu.bands[index])
            shown = diff <= max(2, ink // 50)
            wanted = bold == (index == 0)
            if wanted:
                check(shown, "item %d: %r%s not found (%d of %d pixels differ)"
                      % (index, caption, " in bold" if bold else "", diff, ink))
            else:
                check(diff > ink // 10, "item %d: %r looks %s" % (index, caption,
                                                                  "bold" if bold else "regular"))


def escape(desktop, menu):
    """Esc on an open menu. Without a window manager X sends keys to the
    window under the pointer, and the menu opens beside the icon, not under
    the pointer: the pointer rests on the menu first, as a user's would."""
    left, top, right, bottom = menu.rect
    desktop.move((left + right) // 2, top + 2)
    desktop.key("Escape")


def choose(desktop, menu, index):
    x, y = menu.item_point(index)
    desktop.click(x, y)
    wait_until("the menu to close", lambda: menu_closed(desktop), timeout=5)


def exit_program(desktop, program, icon):
    menu = open_menu(desktop, icon, 3)
    check(len(menu.bands) == 1, "the exit menu shows %d lines" % len(menu.bands))
    choose(desktop, menu, 0)
    wait_until("the program to end", lambda: not program.running(), timeout=10)
    wait_until("its icon to leave the tray",
               lambda: icon[0] not in [i[0] for i in desktop.tray_icons()], timeout=10)


# ---------------------------------------------------------------- viewers


def choose_layout(desktop, icon, index, seen=None):
    """Chooses a layout from the icon's menu; returns the viewer that then shows.
    The menu, as it was drawn, is added to seen if given."""
    menu = open_menu(desktop, icon, 1)
    if seen is not None:
        seen.append(menu)
    check(len(menu.bands) == 5, "the layout menu shows %d lines" % len(menu.bands))
    choose(desktop, menu, index)
    title = LAYOUTS[index][1]
    viewers = wait_until("the %r viewer" % title,
                         lambda: [v for v in desktop.viewers() if v["title"] == title], timeout=10)
    return viewers[0]


def expected_client(viewer, picture, btnface):
    """What each pixel of the client area should be: a colour, or None for the
    picture box's border, which Wine draws as it likes."""
    left, top, right, bottom = viewer["client"]
    width, height = right - left, bottom - top
    box_w, box_h, edge = 681, 249, 2

    def want(x, y):
        if y >= box_h:
            return btnface  # the strip beneath the picture box
        if x < edge or y < edge or x >= box_w - edge or y >= box_h - edge:
            return None
        px, py = x - edge, y - edge
        if px < picture.width and py < picture.height:
            return picture.pixel(px, py)
        return btnface
    return width, height, want


def picture_differences(image, viewer, picture, btnface):
    """Client pixels that are not what they should be; the first few of them."""
    left, top = viewer["client"][:2]
    width, height, want = expected_client(viewer, picture, btnface)
    wrong = []
    count = 0
    for y in range(height):
        for x in range(width):
            expected = want(x, y)
            if expected is not None and image.pixel(left + x, top + y) != expected:
                count += 1
                if len(wrong) < 5:
                    wrong.append(((x, y), image.pixel(left + x, top + y), expected))
    return count, wrong


def sunken_edge_problems(image, viewer, btnface):
    """The picture box's border should look sunken: each of its lines one
    colour, the top and left ones darker than the button face, the bottom and
    right ones (as far as the client area shows them) lighter than those."""
    left, top, right, bottom = viewer["client"]
    width, height = right - left, bottom - top

    def line(points):
        colours = {image.pixel(left + x, top + y) for x, y in points}
        return colours.pop() if len(colours) == 1 else None

    across = range(2, 677)
    down = range(2, 245)
    lines = {
        "top": [line([(x, d) for x in across]) for d in (0, 1)],
        "left": [line([(d, y) for y in down]) for d in (0, 1)],
        "bottom": [line([(x, 248 - d) for x in across]) if 248 - d < height else "hidden"
                   for d in (0, 1)],
        "right": [line([(680 - d, y) for y in down]) if 680 - d < width else "hidden"
                  for d in (0, 1)],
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


def wait_for_picture(desktop, viewer, picture, btnface, what):
    """Waits until the viewer's client area shows the picture; returns the shot."""
    result = {}

    def shown():
        image = desktop.shot()
        result["image"] = image
        result["diff"] = picture_differences(image, viewer, picture, btnface)
        return image if result["diff"][0] == 0 else None

    try:
        wait_until("%s to show its picture" % what, shown, timeout=8, interval=0.2)
    except Failure:
        count, wrong = result["diff"]
        raise Failure("%s: %d client pixels differ from the picture, e.g. %s"
                      % (what, count, wrong)) from None
    problems = sunken_edge_problems(result["image"], viewer, btnface)
    check(not problems, "%s: %s" % (what, "; ".join(problems)))
    return result["image"]


def check_viewer_window(desktop, viewer, index, centred=True):
    caption, title, (cw, ch), _file = LAYOUTS[index]
    check(viewer["title"] == title, "title %r, expected %r" % (viewer["title"], title))
    wl, wt, wr, wb = viewer["window"]
    cl, ct, cr, cb = viewer["client"]
    check((cr - cl, cb - ct) == (cw, ch), "%s: client area %dx%d, expected %dx%d"
          % (title, cr - cl, cb - ct, cw, ch))
    if centred:
        check(abs((wl + wr) - SCREEN_W) <= 2 and abs((wt + wb) - SCREEN_H) <= 2,
              "%s: window %s is not centred on the screen" % (title, viewer["window"]))
    check(viewer["topmost"], "%s is not topmost" % title)
    check(not viewer["minbox"] and not viewer["maxbox"], "%s has a minimise or maximise box" % title)
    check(viewer["sysmenu"] and not viewer["thickframe"],
          "%s: system menu %s, sizing frame %s" % (title, viewer["sysmenu"], viewer["thickframe"]))
    boxes = viewer["children"]
    check(len(boxes) == 1, "%s has %d picture boxes" % (title, len(boxes)))
    box = boxes[0]
    bl, bt, br, bb = box["window"]
    check((bl, bt, br - bl, bb - bt) == (cl, ct, 681, 249),
          "%s: picture box at %s, expected at the client's top-left, 681x249" % (title, box["window"]))
    check(box["clientedge"] and box["visible"], "%s: picture box without its sunken edge" % title)
    bar = desktop.titlebar(viewer["hwnd"])
    codes = {run[0] for run in bar["runs"]}
    check(HTCLOSE in codes and HTSYSMENU in codes and HTCAPTION in codes,
          "%s: title bar offers %s" % (title, sorted(codes)))
    check(HTMINBUTTON not in codes and HTMAXBUTTON not in codes,
          "%s: title bar has a minimise or maximise box" % title)


def close_box(desktop, viewer):
    bar = desktop.titlebar(viewer["hwnd"])
    runs = [r for r in bar["runs"] if r[0] == HTCLOSE]
    check(len(runs) == 1, "no close box found")
    return ((runs[0][1] + runs[0][2]) // 2, bar["y"])


def caption_point(desktop, viewer):
    bar = desktop.titlebar(viewer["hwnd"])
    runs = [r for r in bar["runs"] if r[0] == HTCAPTION]
    check(runs, "no caption found")
    return ((runs[0][1] + runs[0][2]) // 2, bar["y"])


class Pictures:
    def __init__(self, art):
        self.art = art
        self.cache = {}

    def __getitem__(self, index):
        if index not in self.cache:
            picture = read_bmp(os.path.join(self.art, LAYOUTS[index][3]))
            check((picture.width, picture.height) == (676, 249),
                  "%s is %dx%d" % (LAYOUTS[index][3], picture.width, picture.height))
            self.cache[index] = picture
        return self.cache[index]


# ---------------------------------------------------------------- running cases


def options():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--art", required=True)
    parser.add_argument("--prefix", required=True, help="the booted prefix, unless WINEPREFIX names one")
    parser.add_argument("--shots", required=True)
    parser.add_argument("cases", nargs="*", help="run only these cases")
    return parser.parse_args()


def run(cases):
    """Runs (name, function(desktop)) cases on one desktop; exits non-zero if any fails."""
    args = options()

    def stop(signum, _frame):
        raise SystemExit("stopped by signal %d" % signum)

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, stop)

    failed = []
    ran = 0
    started = time.monotonic()
    with Desktop(args) as desktop:
        for name, case in cases:
            if args.cases and name not in args.cases:
                continue
            ran += 1
            t0 = time.monotonic()
            try:
                case(desktop)
                leftover = [p for p in desktop.programs if p.running()]
                check(not leftover, "the case left %d copies running" % len(leftover))
                print("PASS %s (%.1f s)" % (name, time.monotonic() - t0), flush=True)
            except Exception:
                failed.append(name)
                print("FAIL %s (%.1f s)" % (name, time.monotonic() - t0), flush=True)
                traceback.print_exc()
                sys.stdout.flush()
                try:
                    desktop.save(desktop.shot(), "failed-" + name)
                except Exception:
                    pass
                desktop.restart_wine()
            desktop.programs = [p for p in desktop.programs if p.running()]
    print("%d cases, %d failed, %.1f s" % (ran, len(failed), time.monotonic() - started))
    if failed:
        print("failed: " + ", ".join(failed))
        sys.exit(1)


def watchdog(parent, prefix, tmp, pids):
    while True:
        try:
            os.kill(parent, 0)
        except ProcessLookupError:
            break
        time.sleep(0.5)
    env = dict(os.environ, WINEPREFIX=prefix)
    if os.path.isdir(prefix):
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__" and len(sys.argv) > 1 and sys.argv[1] == "--watchdog":
    watchdog(int(sys.argv[2]), sys.argv[3], sys.argv[4], [int(p) for p in sys.argv[5:]])
