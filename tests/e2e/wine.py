"""Wine on a desktop: a copy of a booted prefix, the probe, and the copies
of the program the cases start."""

import os
import subprocess

from checks import check, wait_until
from images import red_pixels
from probe import Probe

PROGRAM_IMAGE = "KorvasiLayoutViewer.exe"


class Program:
    """One copy of the program, started through wine."""

    def __init__(self, popen, pid):
        self.popen, self.pid = popen, pid

    def running(self):
        return self.popen.poll() is None


class Wine:
    def __init__(self, desktop, template, tmp, program, probe):
        self.desktop = desktop
        self.template = template
        self.prefix = os.path.join(tmp, "prefix")
        self.tmp = tmp
        self.program = program
        self.probe = Probe(probe)
        self.programs = []
        self.env = dict(desktop.env, WINEDEBUG="-all")
        self.env.pop("WINESERVER", None)

    def start(self):
        # Each script works on a copy: the tray is served by one explorer a
        # prefix, and the copy starts its explorer on this desktop.
        check(os.path.exists(os.path.join(self.template, ".korvasi-ready")),
              "%s is not a booted prefix: run scripts/test.sh" % self.template)
        subprocess.run(["cp", "-a", self.template, self.prefix], check=True)
        self.env["WINEPREFIX"] = self.prefix
        self.probe.start(self.env)
        return self

    def close(self):
        """Ends every Wine process of the prefix: the programs, the probe and
        the prefix's explorer with the tray icons it serves."""
        if "WINEPREFIX" not in self.env:
            return
        self.probe.stop()
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL, timeout=30)
        for program in self.programs:
            try:
                program.popen.wait(timeout=10)
            except subprocess.TimeoutExpired:
                program.popen.kill()
                program.popen.wait()
        self.probe.reap()
        self.programs = []

    def restart(self):
        """After a failed case: a clean tray and no program for the next one."""
        self.close()
        self.desktop.x.move(*self.desktop.park_point)
        wait_until("the tray to empty", lambda: not self.desktop.tray_icons(), timeout=10)
        self.probe.start(self.env)

    def forget_ended(self):
        self.programs = [p for p in self.programs if p.running()]

    def start_program(self):
        before = self.probe.pids(PROGRAM_IMAGE)
        log = open(os.path.join(self.tmp, "program-%d.log" % len(self.programs)), "w")
        popen = subprocess.Popen(["wine", self.program], env=self.env, stdout=log,
                                 stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        log.close()
        new = wait_until("the program's process", lambda: self.probe.pids(PROGRAM_IMAGE) - before,
                         timeout=20)
        check(len(new) == 1, "one start made %d processes" % len(new))
        program = Program(popen, new.pop())
        self.programs.append(program)
        return program

    def start_with_icon(self):
        """Starts a copy and waits for its icon; returns (program, icon)."""
        before = set(self.desktop.icon_ids())
        program = self.start_program()
        new = wait_until("a new icon in the tray",
                         lambda: [i for i in self.desktop.tray_icons() if i[0] not in before],
                         timeout=20)
        check(len(new) == 1, "one start docked %d icons" % len(new))

        # The tray grows and moves as the icon docks: read its place afresh.
        def drawn():
            now = [i for i in self.desktop.tray_icons() if i[0] == new[0][0]]
            check(now, "the new icon left the tray")
            return now[0] if red_pixels(self.desktop.x.shot(), now[0][1:]) > 20 else None

        icon = wait_until("the icon to be drawn", drawn, timeout=10)
        return program, icon
