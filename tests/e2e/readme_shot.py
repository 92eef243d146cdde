"""Makes the README's picture: the "Korvasi Inscript" viewer, dragged near
the tray, above the desktop with the tray icon. Not a test; run by hand:

  python3 tests/e2e/readme_shot.py --program build/win32/KorvasiLayoutViewer.exe \\
    --probe build/win32/tests/e2e/korvasi_e2e_probe.exe --art resources \\
    --prefix build/wineprefix --shots build/win32/e2e-shots/readme docs/screenshot-viewer.png
"""

import shutil
import sys

import harness

OUT = None


def readme_shot(desktop):
    program, icon = desktop.start_with_icon()
    viewer = harness.choose_layout(desktop, icon, 1)
    x, y = harness.caption_point(desktop, viewer)
    # Down and right, so one small picture holds the window and the icon.
    dx, dy = 1200 - viewer["window"][2], 740 - viewer["window"][3]
    desktop.drag(x, y, dx, dy)
    moved = [a + d for a, d in zip(viewer["window"], (dx, dy, dx, dy))]
    harness.wait_until("the window to move", lambda: desktop.viewers()[0]["window"] == moved)
    viewer = desktop.viewers()[0]
    # The pointer rests on the desktop, where it shows no tooltip.
    desktop.park()
    btnface = tuple(desktop.probe("colors")["btnface"])
    image = harness.wait_for_picture(desktop, viewer, harness.Pictures(desktop.args.art)[1], btnface,
                                     viewer["title"])
    left, top = moved[0] - 24, moved[1] - 24
    desktop.save(image.crop(left, top, 1280, 800), "readme")
    shutil.copy(desktop.args.shots + "/readme.png", OUT)
    harness.exit_program(desktop, program, icon)


if __name__ == "__main__":
    OUT = sys.argv.pop()
    harness.run([("readme_shot", readme_shot)])
