"""Makes the README's picture: the "Korvasi Inscript" viewer, dragged near
the tray, above the desktop with the tray icon. Not a test; run by hand:

  python3 tests/e2e/readme_shot.py --program build/win32/KorvasiLayoutViewer.exe \\
    --probe build/win32/tests/e2e/korvasi_e2e_probe.exe --prefix build/wineprefix \\
    --shots build/win32/e2e-shots/readme docs/screenshot-viewer.png
"""

import os
import shutil
import sys

import runner
from checks import wait_until
from menus import exit_program
from viewer_checks import choose_layout, only_viewer, wait_for_picture


def readme_shot(out):
    def case(ctx):
        program, icon = ctx.wine.start_with_icon()
        layout = ctx.facts.layouts[1]
        viewer = choose_layout(ctx, icon, layout.index)
        # Down and right, so one small picture holds the window and the icon.
        frame = ctx.frames.frame(viewer)
        dx, dy = 1200 - frame[2], 740 - frame[3]
        ctx.x.drag(*ctx.frames.point(viewer, "caption"), dx, dy)
        moved = tuple(a + d for a, d in zip(frame, (dx, dy, dx, dy)))
        wait_until("the window to move", lambda: ctx.frames.frame(only_viewer(ctx)) == moved)
        # The pointer rests on the desktop, where it shows no tooltip.
        ctx.park()
        image = wait_for_picture(ctx, only_viewer(ctx), layout)
        ctx.save(image.crop(moved[0] - 24, moved[1] - 24, 1280, 800), "readme")
        shutil.copy(os.path.join(ctx.shots, "readme.png"), out)
        exit_program(ctx, program, icon)
    return case


if __name__ == "__main__":
    target = sys.argv.pop()
    runner.run([("readme_shot", readme_shot(target))])
