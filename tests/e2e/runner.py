"""Runs a script's cases on one desktop of the kind asked for, one after
another, each handed the same Context; exits non-zero if any fails."""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import time
import traceback

import watchdog
from desktops import DESKTOPS
from frames import FRAMES
from program_facts import ProgramFacts
from wine import Wine


class Context:
    """What a case works with: the desktop and its X display, Wine with the
    probe, the program's facts (layouts, pictures, texts), the colours and
    metrics Wine draws with, and where screenshots go."""

    def __init__(self, desktop, wine, facts, shots):
        self.desktop, self.x = desktop, desktop.x
        self.wine, self.probe = wine, wine.probe
        self.facts = facts
        self.colours = wine.probe.colours()
        screen = wine.probe.screen()
        self.edge = screen["edge"]
        self.double_click = screen["doubleclick"] / 1000.0
        self.last_icon_click = 0.0
        self.frames = FRAMES[desktop.kind](desktop.x, wine.probe)
        self.shots = shots

    def save(self, image, name):
        image.save_png(os.path.join(self.shots, name + ".png"))

    def park(self):
        """Rests the pointer where it touches nothing, the icon's tooltip gone."""
        self.x.move(*self.desktop.park_point)

    def note(self, text):
        """What a case found that is worth telling but not a failure."""
        print("NOTE [%s] %s" % (self.desktop.kind, text), flush=True)


def options():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--desktop", choices=sorted(DESKTOPS), default="bare")
    parser.add_argument("--prefix", required=True, help="the booted prefix for that desktop")
    parser.add_argument("--shots", required=True)
    parser.add_argument("cases", nargs="*", help="run only these cases")
    return parser.parse_args()


def run_cases(ctx, cases, only):
    failed, ran = [], 0
    for name, case in cases:
        if only and name not in only:
            continue
        ran += 1
        t0 = time.monotonic()
        try:
            case(ctx)
            leftover = [p for p in ctx.wine.programs if p.running()]
            if leftover:
                raise AssertionError("the case left %d copies running" % len(leftover))
            print("PASS %s (%.1f s)" % (name, time.monotonic() - t0), flush=True)
        except Exception:
            failed.append(name)
            print("FAIL %s (%.1f s)" % (name, time.monotonic() - t0), flush=True)
            traceback.print_exc()
            sys.stdout.flush()
            try:
                ctx.save(ctx.x.shot(), "failed-" + name)
                # Which window had the keyboard: most press and key faults are there.
                window = ctx.probe.foreground()
                print("foreground window: %s" % (window and {k: window[k] for k in (
                    "class", "title", "pid", "visible", "window")}), flush=True)
            except Exception:
                pass
            ctx.wine.restart()
        ctx.wine.forget_ended()
    return ran, failed


def run(cases, args=None):
    """Runs (name, function(ctx)) cases on a desktop made for them."""
    args = args or options()

    def stop(signum, _frame):
        raise SystemExit("stopped by signal %d" % signum)

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, stop)

    started = time.monotonic()
    tmp = tempfile.mkdtemp(prefix="korvasi-e2e-")
    # Shots of an earlier run would pass for this one's.
    shutil.rmtree(args.shots, ignore_errors=True)
    os.makedirs(args.shots)
    desktop = DESKTOPS[args.desktop](tmp)
    guard = None
    try:
        desktop.start()
        wine = Wine(desktop, args.prefix, tmp, args.program, args.probe)
        guard = watchdog.start(wine.prefix, tmp, [c.pid for c in desktop.children])
        try:
            wine.start()
            ctx = Context(desktop, wine, ProgramFacts(wine.probe, args.program, tmp), args.shots)
            ran, failed = run_cases(ctx, cases, args.cases)
        finally:
            wine.close()
    finally:
        desktop.close()
        shutil.rmtree(tmp, ignore_errors=True)
        if guard and guard.poll() is None:
            guard.terminate()
            guard.wait()
    print("%d cases on the %s desktop, %d failed, %.1f s"
          % (ran, args.desktop, len(failed), time.monotonic() - started))
    if failed:
        print("failed: " + ", ".join(failed))
        sys.exit(1)
