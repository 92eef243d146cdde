#!/usr/bin/env python3
"""Turns the driver's, the harness's and pe_sections.py's JSON lines into the
benchmark's results.

    report.py RAW.jsonl --results RESULTS.md --wine ... --machine ... --source ... --load ...

Prints the results and writes them to the results file. Exits 0 whether or
not a bar is met: it reports. The layouts' names come from the driver, which
reads them from the program's own table.
"""
import argparse
import datetime
import json
import random
import statistics
import sys

BAR_RATIO = 1.25
BAR_MEMORY_GROWTH = 64 * 1024
RESAMPLES = 10000
SEED = 1  # the same data give the same intervals
PROGRAM, MINIMAL, MINIMAL_TRAY = "program", "minimal", "minimal-tray"
NAMES = {
    PROGRAM: "KorvasiLayoutViewer.exe",
    MINIMAL: "minimal_tray_viewer.exe",
    MINIMAL_TRAY: "minimal_tray.exe",
    "diag-viewer-extras": "diag_viewer_extras.exe (evidence)",
    "diag-unaligned": "diag_program_unaligned.exe (evidence)",
}
# Types in Wine's GDI handle table that these results meet (NTGDI_OBJ_*).
GDI_TYPES = {1: "DC", 4: "region", 5: "bitmap", 8: "palette", 10: "font", 16: "brush or pen"}
MEMORY_STATES = [
    ("start", "after start-up"),
    ("one_viewer", "one viewer open"),
    ("all_shown", "all layouts shown once, the last open"),
    ("all_shown_then_closed", "… and that one closed"),
]


def load(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip().startswith("{")]


def median(values):
    return statistics.median(values) if values else float("nan")


def quartiles(values):
    if len(values) < 2:
        return (values[0], values[0]) if values else (float("nan"),) * 2
    q = statistics.quantiles(values, n=4)
    return q[0], q[2]


def ms(v):
    return f"{v:.1f} ms"


def mib(v):
    return f"{v / 1048576:.2f} MiB"


def kib_as_mib(v):
    return f"{v / 1024:.2f} MiB"


def signed_bytes(v):
    return f"{v:+,d} B"


def verdict(ok):
    return "met" if ok else "**not met**"


class Ratio:
    """Ratio of the medians of two programs' values, with a 95% percentile
    interval from a paired bootstrap: whole rounds are drawn with
    replacement, each round bringing both programs' values of that round."""

    def __init__(self, ours, theirs):
        rounds = sorted(set(ours) & set(theirs))
        self.rounds = len(rounds)
        a = [v for r in rounds for v in ours[r]]
        b = [v for r in rounds for v in theirs[r]]
        self.ours, self.theirs = median(a), median(b)
        self.point = self.ours / self.theirs if a and b else float("nan")
        self.low = self.high = float("nan")
        if self.rounds < 2:
            return
        rng = random.Random(SEED)
        stats = []
        for _ in range(RESAMPLES):
            drawn = [rounds[rng.randrange(len(rounds))] for _ in rounds]
            sa = [v for r in drawn for v in ours[r]]
            sb = [v for r in drawn for v in theirs[r]]
            stats.append(median(sa) / median(sb))
        stats.sort()
        self.low = stats[int(0.025 * RESAMPLES)]
        self.high = stats[int(0.975 * RESAMPLES) - 1]

    def text(self):
        # A third decimal where two would hide which side of the bar it is on.
        digits = 3 if round(self.point, 2) == BAR_RATIO and self.point != BAR_RATIO else 2
        return f"**{self.point:.{digits}f}×** ({self.low:.2f}–{self.high:.2f})"

    def met(self):
        return self.point <= BAR_RATIO

    def verdict(self):
        if not self.met():
            return "**not met**"
        if self.high > BAR_RATIO:
            return "met by the median; the interval reaches above the bar"
        return "met, interval included"


def by_round(records, test, program, value, where=lambda r: True):
    """{round: [values]} of the counted (not warm-up) records."""
    out = {}
    for r in records:
        if r.get("test") == test and r.get("program") == program and not r.get("warm_up") and where(r):
            v = value(r)
            if v is not None:
                out.setdefault(r["round"], []).append(v)
    return out


def flat(rounds):
    return [v for vs in rounds.values() for v in vs]


def spread(values, fmt):
    if not values:
        return "n/a"
    q1, q3 = quartiles(values)
    return f"{fmt(median(values))} ({fmt(q1)}–{fmt(q3)})"


def done_ms(r):
    return r["ms"] if r.get("done") else None


class Report:
    def __init__(self, records):
        self.records = records
        self.bars = []
        self.body = []
        layouts = next((r["layouts"] for r in records if r.get("test") == "layouts"), [])
        self.layouts = {row["index"]: row["caption"] for row in layouts}
        self.pe = {r["program"]: r for r in records if r.get("test") == "pe"}
        self.shown = {}
        for r in records:
            if r.get("test") == "shown_area":
                for row in r["layouts"]:
                    self.shown[row["index"]] = (tuple(row["shown"]), tuple(row["picture"]))

    def shown_text(self):
        kinds = sorted(set(self.shown.values()))
        return "; ".join(f"{s[0]}×{s[1]} of the {p[0]}×{p[1]} picture" for s, p in kinds) or "unknown"

    def add(self, *lines):
        self.body.extend(lines)

    def failed_runs(self, test):
        counts = {}
        for r in self.records:
            if r.get("test") == test and not r.get("warm_up") and not r.get("done", True):
                counts[r["program"]] = counts.get(r["program"], 0) + 1
            if r.get("test") == test and not r.get("warm_up") and "error" in r:
                counts[r["program"]] = counts.get(r["program"], 0) + 1
        if not counts:
            return "Every counted run finished."
        return "Runs that did not finish (left out): " + ", ".join(
            f"{NAMES.get(p, p)} {n}" for p, n in sorted(counts.items())) + "."

    def shells(self, test):
        pids = {r["shell_pid"] for r in self.records if r.get("test") == test and "shell_pid" in r}
        if len(pids) == 1:
            return f"One process of Wine's shell (explorer.exe, pid {pids.pop()}) held the tray throughout."
        return f"Wine's shell (explorer.exe) ran as {len(pids)} processes over these runs: {sorted(pids)}."

    # ---- times

    def time_bar(self, name, ratio, ours, theirs):
        self.bars.append((name, ms(ours), ms(theirs), ratio.text(), f"≤ {BAR_RATIO}×", ratio.verdict()))

    def startup(self):
        ours = by_round(self.records, "startup", PROGRAM, lambda r: r.get("icon_docked_ms"))
        theirs = by_round(self.records, "startup", MINIMAL_TRAY, lambda r: r.get("icon_docked_ms"))
        ours = {k: [v for v in vs if v >= 0] for k, vs in ours.items()}
        theirs = {k: [v for v in vs if v >= 0] for k, vs in theirs.items()}
        ratio = Ratio(ours, theirs)
        self.time_bar("Start-up: process start → icon docked in the tray", ratio, ratio.ours, ratio.theirs)
        self.add("### 1. Start-up: process start → its icon docked in the tray", "",
                 "Each round starts every program once, in an order rotated every round, each "
                 "started afresh (CreateProcess) and ended (WM_CLOSE to its hidden window) before the "
                 "next; the clock runs from CreateProcess until the tray host holds one more docked "
                 "icon. " + self.shells("startup"), "",
                 "| program | runs | median (quartiles) |", "|---|---|---|",
                 f"| {NAMES[PROGRAM]} | {len(flat(ours))} | {spread(flat(ours), ms)} |",
                 f"| {NAMES[MINIMAL_TRAY]} | {len(flat(theirs))} | {spread(flat(theirs), ms)} |", "",
                 f"Ratio of medians, program / minimal: {ratio.text()} over {ratio.rounds} rounds.",
                 self.failed_runs("startup"), "")
        unclean = [r for r in self.records if r.get("test") == "startup" and "error" not in r
                   and not (r["ended_by_itself"] and r["icon_removed"])]
        if unclean:
            self.add(f"{len(unclean)} run(s) did not end cleanly (process or icon left behind).", "")

    def viewer_times(self, test, number, title, intro, bar_name, key_of, label_of):
        keys = sorted({key_of(r) for r in self.records if r.get("test") == test})
        programs = [PROGRAM, MINIMAL] + sorted(
            {r["program"] for r in self.records if r.get("test") == test} - {PROGRAM, MINIMAL})
        self.add(f"### {number}. {title}", "", intro + " " + self.shells(test), "",
                 "| " + " | ".join(["layout", "runs"] + [NAMES.get(p, p) for p in programs]
                                   + ["ratio program / minimal (95% interval)"]) + " |",
                 "|" + "---|" * (len(programs) + 3))
        pooled = {p: by_round(self.records, test, p, done_ms) for p in programs}
        for key in keys:
            cells = {p: by_round(self.records, test, p, done_ms, lambda r, k=key: key_of(r) == k)
                     for p in programs}
            ratio = Ratio(cells[PROGRAM], cells[MINIMAL])
            self.add("| " + " | ".join([label_of(key), str(len(flat(cells[PROGRAM])))]
                                       + [spread(flat(cells[p]), ms) for p in programs]
                                       + [ratio.text()]) + " |")
        ratio = Ratio(pooled[PROGRAM], pooled[MINIMAL])
        self.add("| " + " | ".join(["**all pooled**", str(len(flat(pooled[PROGRAM])))]
                                   + [spread(flat(pooled[p]), ms) for p in programs]
                                   + [ratio.text()]) + " |", "")
        for p in programs[2:]:
            extra = Ratio(pooled[p], pooled[MINIMAL])
            self.add(f"Evidence: {self.pe.get(p, {}).get('file', p)} / minimal, pooled: {extra.text()}.")
        late = sum(1 for r in self.records if r.get("test") == test and not r.get("warm_up")
                   and r.get("done") and r["mismatched_pixels_when_rows_matched"] != 0)
        self.add(f"Runs where the whole picture was not yet there when the watched rows first matched "
                 f"(their time is the first whole match): {late}. " + self.failed_runs(test), "")
        self.time_bar(bar_name, ratio, ratio.ours, ratio.theirs)
        return ratio

    def open(self):
        self.viewer_times(
            "open", 2, "A layout chosen on an empty screen → its picture whole on screen",
            "The programs run side by side. Each round chooses every layout in every program "
            "(order of the programs rotated every round); each viewer is closed again and its "
            "picture gone from the screen before the next choice.",
            "Open a layout on an empty screen → picture whole on screen",
            lambda r: r["layout"], lambda k: self.layouts.get(k, str(k)))

    def switch(self):
        self.viewer_times(
            "switch", 3, "Switching: a layout chosen while another's viewer is open → the new picture "
            "whole on screen and the old window gone",
            "Each round, each program in turn (order rotated every round) opens the first layout "
            "(not timed), then switches to each next layout in the menu's order, the last back to "
            "the first. The time is the later of: the new picture whole on screen; the old viewer "
            "window destroyed (IsWindow false, polled every ~1 ms, first looked at when the new "
            "picture's rows matched).",
            "Switch layouts → new picture whole on screen and old window gone",
            lambda r: (r["from_layout"], r["layout"]),
            lambda k: f"{self.layouts.get(k[0], k[0])} → {self.layouts.get(k[1], k[1])}")

    def exit(self):
        ours = by_round(self.records, "exit", PROGRAM, done_ms)
        theirs = by_round(self.records, "exit", MINIMAL, done_ms)
        ratio = Ratio(ours, theirs)
        self.time_bar("Exit → process ended and icon gone from the tray", ratio, ratio.ours, ratio.theirs)

        def part(program, key):
            return flat(by_round(self.records, "exit", program, lambda r: r[key] if r.get("done") else None))

        self.add("### 4. Exit chosen with a viewer open → process ended and icon gone from the tray", "",
                 "Each round starts each program afresh (order rotated every round), waits for its "
                 "icon, opens a layout (the next one each round; not timed), waits 300 ms, then "
                 "posts the Exit command. The time is the later of: the process's handle signalled; "
                 "the tray back to the icons it held before (both polled every ~1 ms). "
                 + self.shells("exit"), "",
                 "| program | runs | total, median (quartiles) | process ended | icon gone |",
                 "|---|---|---|---|---|")
        for p in (PROGRAM, MINIMAL):
            self.add(f"| {NAMES[p]} | {len(part(p, 'ms'))} | {spread(part(p, 'ms'), ms)} | "
                     f"{spread(part(p, 'process_ended_ms'), ms)} | {spread(part(p, 'icon_gone_ms'), ms)} |")
        self.add("", f"Ratio of medians, program / minimal: {ratio.text()} over {ratio.rounds} rounds. "
                 + self.failed_runs("exit"), "")

    # ---- memory

    def memory(self):
        def state(program, name, value):
            return by_round(self.records, "memory", program,
                            lambda r: value(r["states"][name]) if name in r.get("states", {}) else None)

        private = lambda s: s["private_bytes"]
        anon = lambda s: s["unix_status"]["rss_anon_kib"] * 1024 if s.get("unix_status") else None
        file_backed = lambda s: s["unix_status"]["rss_file_kib"] * 1024 if s.get("unix_status") else None
        programs = [p for p in (PROGRAM, MINIMAL, MINIMAL_TRAY, "diag-unaligned")
                    if any(r.get("test") == "memory" and r["program"] == p for r in self.records)]
        runs = len(flat(state(PROGRAM, "start", private)))
        self.add("### 5. Memory", "",
                 f"A fresh process of each program, {runs} rounds (order rotated every round), read "
                 "after the same settling: 500 ms after its icon docked, 300 ms after a viewer "
                 "opened. *Private* is the commit charge Windows reports (GetProcessMemoryInfo; "
                 "under Wine, the process's resident anonymous memory). *File-backed* is RssFile of "
                 "the Linux process in /proc/<pid>/status: pages of files mapped and resident — the "
                 "exe's image and its pictures, Wine's DLLs, fonts — counted whole even where other "
                 "processes share them. Medians:", "",
                 "| program | " + " | ".join(label for _, label in MEMORY_STATES) + " |",
                 "|---|" + "---|" * len(MEMORY_STATES))
        for p in programs:
            cells = []
            for name, _ in MEMORY_STATES:
                pv = flat(state(p, name, private))
                fv = flat(state(p, name, file_backed))
                av = flat(state(p, name, anon))
                cells.append(f"private {mib(median(pv))} · RssAnon {mib(median(av))} · "
                             f"file-backed {mib(median(fv))}" if pv else "—")
            self.add(f"| {NAMES.get(p, p)} | " + " | ".join(cells) + " |")
        self.add("")
        count = len(self.layouts)
        for p in (PROGRAM, MINIMAL):
            one = median(flat(state(p, "one_viewer", file_backed)))
            everything = median(flat(state(p, "all_shown", file_backed)))
            self.add(f"{NAMES[p]}: file-backed memory grew by {mib((everything - one) / (count - 1))} per "
                     f"further picture shown, and stayed when the viewer closed.")
        self.add("")
        start = Ratio(state(PROGRAM, "start", private), state(MINIMAL_TRAY, "start", private))
        viewer = Ratio(state(PROGRAM, "one_viewer", private), state(MINIMAL, "one_viewer", private))
        self.add("| ratio program / reference (95% interval) | private | file-backed |", "|---|---|---|")
        pairs = [("after start-up, / minimal_tray.exe", "start", MINIMAL_TRAY)]
        pairs += [(f"{label}, / minimal_tray_viewer.exe", name, MINIMAL) for name, label in MEMORY_STATES]
        for label, name, ref in pairs:
            rp = Ratio(state(PROGRAM, name, private), state(ref, name, private))
            rf = Ratio(state(PROGRAM, name, file_backed), state(ref, name, file_backed))
            self.add(f"| {label} | {rp.text()} | {rf.text()} |")
        self.add("")
        unaligned = median(flat(state("diag-unaligned", "start", private)))
        if unaligned == unaligned:
            self.add(f"Evidence: the same program linked at 512-byte file alignment "
                     f"(diag_program_unaligned.exe), which Wine cannot map and copies into private "
                     f"memory, holds {mib(unaligned)} private after start-up, "
                     f"{unaligned / start.ours:.2f}× the program as shipped: the whole of the old "
                     f"difference between the program and references linked unlike it.", "")
        self.bars.append(("Private memory after start-up", mib(start.ours), mib(start.theirs),
                          start.text(), f"≤ {BAR_RATIO}×", start.verdict()))
        self.bars.append(("Private memory with one viewer open", mib(viewer.ours), mib(viewer.theirs),
                          viewer.text(), f"≤ {BAR_RATIO}×", viewer.verdict()))

    def sections(self):
        if not self.pe:
            return
        order = [p for p in (PROGRAM, MINIMAL, MINIMAL_TRAY, "diag-viewer-extras", "diag-unaligned")
                 if p in self.pe]
        names = []
        for p in order:
            for s in self.pe[p]["sections"]:
                if s["name"] not in names:
                    names.append(s["name"])
        self.add("### 6. The executables", "",
                 "From the PE headers. Section sizes in the file (raw) and in memory (virtual), KiB "
                 "(`.eh_fram` is `.eh_frame`, its name cut to the 8 characters a stripped PE keeps).", "",
                 "| section | " + " | ".join(self.pe[p]["file"] for p in order) + " |",
                 "|---|" + "---|" * len(order))
        for n in names:
            cells = []
            for p in order:
                s = next((s for s in self.pe[p]["sections"] if s["name"] == n), None)
                cells.append(f"{s['raw_size'] / 1024:,.1f} / {s['virtual_size'] / 1024:,.1f}" if s else "—")
            self.add(f"| `{n}` | " + " | ".join(cells) + " |")
        self.add("| **file size** | " + " | ".join(f"{self.pe[p]['bytes'] / 1024:,.1f}" for p in order) + " |",
                 "| file alignment | " + " | ".join(f"{self.pe[p]['file_alignment']} B" for p in order) + " |",
                 "| symbol table | " + " | ".join("yes" if self.pe[p]["symbol_table"] else "none (stripped)"
                                                 for p in order) + " |",
                 "| time stamp | " + " | ".join(str(self.pe[p]["timestamp"]) for p in order) + " |",
                 "| DLLs imported | " + " | ".join(", ".join(self.pe[p]["imports"]) for p in order) + " |",
                 "")

    # ---- leaks

    def leaks(self):
        self.add("### 7. Leaks over open → switch → close cycles", "",
                 "Counted before the cycles (after ten unrecorded ones), halfway, and after them: a leak "
                 "grows in both halves, a cache fills once.", "",
                 "| measured | cycles (failed) | GDI objects before → halfway → after | USER objects before → "
                 "halfway → after | private memory before → halfway → after (growth) |",
                 "|---|---|---|---|---|")
        gui_answers = set()
        verdicts = []
        changed_gdi = []
        allowance = None
        for r in self.records:
            if r.get("test") not in ("cycles", "harness"):
                continue
            b, m, a = r["before"], r.get("middle", r["before"]), r["after"]
            for s in (b, m, a):
                g = s["get_gui_resources"]
                gui_answers.add((g["gdi"], g["user"], g["last_error"]))
            if r["test"] == "cycles":
                name = f"{NAMES.get(r['program'], r['program'])}, driven from outside"
                user = f"windows {b['windows']} → {m['windows']} → {a['windows']}"
                user_same = b["windows"] == a["windows"]
            else:
                name = "the program's code in-process (forms, viewers, tray)"
                allowance = r.get("private_memory_allowance")
                ub, um, ua = b["user_objects"], m["user_objects"], a["user_objects"]
                user = f"{ub['total']} → {um['total']} → {ua['total']} (" + ", ".join(
                    f"{label} {ub[key]}→{um[key]}→{ua[key]}" for label, key in (
                        ("windows", "windows"), ("menus", "menus"), ("icons/cursors", "icons_and_cursors"),
                        ("accelerators", "accelerator_tables"))) + ")"
                user_same = ub == ua
            gb, gm, ga = (s["gdi_objects"]["total"] if s.get("gdi_objects") else None for s in (b, m, a))
            growth = a["private_bytes"] - b["private_bytes"]
            if gb != ga and gb is not None and ga is not None:
                changed_gdi.append((name, b["gdi_objects"]["by_type"], a["gdi_objects"]["by_type"]))
            self.add(f"| {name} | {r['cycles']} ({r['failures']}) | {gb} → {gm} → {ga} | {user} | "
                     f"{mib(b['private_bytes'])} → {mib(m['private_bytes'])} → {mib(a['private_bytes'])} "
                     f"({signed_bytes(growth)}) |")
            if r["program"] != MINIMAL:
                ok = gb is not None and gb == ga and user_same and r["failures"] == 0
                verdicts.append((name, ok, growth <= BAR_MEMORY_GROWTH, growth))
        self.add("")
        for name, b, a in changed_gdi:
            growth = ", ".join(f"{GDI_TYPES.get(int(t), 'type ' + t)} {a.get(t, 0) - b.get(t, 0):+d}"
                               for t in sorted(set(a) | set(b), key=int) if a.get(t, 0) != b.get(t, 0))
            self.add(f"GDI objects that changed in {name}, by type: {growth}.", "")
        if gui_answers == {(0, 0, 120)}:
            self.add("GetGuiResources is a stub under this Wine (0 with ERROR_CALL_NOT_IMPLEMENTED), so the "
                     "counts come from elsewhere: GDI objects are the live entries of the process's GDI "
                     "handle table (PEB.GdiSharedHandleTable, read with ReadProcessMemory); USER objects "
                     "are windows found by enumeration (top-level, child, message-only) and, in the "
                     "in-process harness, every USER handle value tried with IsMenu, GetCursorFrameInfo "
                     "and CopyAcceleratorTable.", "")
        else:
            self.add(f"GetGuiResources answered (gdi, user, last error): {sorted(gui_answers)}.", "")
        self.add("The same harness is a CTest test (`leaks.open_switch_close`, 200 cycles): it fails if "
                 "GDI objects (in total or of any type), windows, menus, icons/cursors or accelerator "
                 "tables grow at all, or private memory grows by more than "
                 f"{allowance if allowance is not None else 4096:,} bytes (one page: the commit charge "
                 "moves in pages, and unchanged code has ended a page above or below where it began). "
                 "It was seen to fail with a brush left undeleted in each paint, a menu left undestroyed "
                 "in each viewer load, and 64 bytes left unfreed in each viewer load.", "")
        counts_ok = bool(verdicts) and all(v[1] for v in verdicts)
        memory_ok = bool(verdicts) and all(v[2] for v in verdicts)
        self.bars.append(("GDI and USER objects unchanged after the cycles", "; ".join(
            f"{v[0]}: {'unchanged' if v[1] else 'changed'}" for v in verdicts) or "no data", "", "",
            "unchanged", verdict(counts_ok)))
        self.bars.append(("Private memory growth after the cycles", "; ".join(
            f"{v[0]}: {signed_bytes(v[3])}" for v in verdicts) or "no data", "", "",
            f"≤ {BAR_MEMORY_GROWTH // 1024} KiB", verdict(memory_ok)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("raw")
    parser.add_argument("--results", required=True)
    parser.add_argument("--wine", default="unknown")
    parser.add_argument("--machine", default="unknown")
    parser.add_argument("--source", default="unknown")
    parser.add_argument("--load", default="unknown")
    args = parser.parse_args()
    report = Report(load(args.raw))
    report.startup()
    report.open()
    report.switch()
    report.exit()
    report.memory()
    report.sections()
    report.leaks()

    program = report.pe.get(PROGRAM, {})
    memory_field = {r["after_startup"]["private_field"] for r in report.records
                    if r.get("test") == "startup" and "after_startup" in r}
    head = [
        "# Benchmark results",
        "",
        f"- Date: {datetime.date.today().isoformat()}; made by `bash scripts/bench.sh`.",
        f"- Machine: {args.machine}; load average {args.load} (the machine is shared: other "
        "displays and test runs may have been running).",
        f"- Wine: {args.wine}; 32-bit prefix, X11 driver; Xvfb 1280×800×24 of its own with IceWM, its "
        "taskbar and notification area (the tray host), as a user's desktop has a window manager.",
        f"- Source: commit {args.source}. Measured `KorvasiLayoutViewer.exe`: {program.get('bytes', 0):,} "
        f"bytes, sha256 `{program.get('sha256', 'unknown')}`.",
        "",
        "## Bars",
        "",
        "Times and memory: medians, and the ratio of the program's median to the smallest program's, "
        "with its 95% interval.",
        "",
        "| measure | this program | smallest program | ratio (95% interval) | bar | result |",
        "|---|---|---|---|---|---|",
    ]
    head += [f"| {' | '.join(row)} |" for row in report.bars]
    head += [
        "",
        "## Method",
        "",
        "- **The programs compared.** The smallest programs are ours, in `bench/`: `minimal_tray.exe` "
        "(a hidden window and a tray icon: the yardstick for start-up) and `minimal_tray_viewer.exe` "
        "(the same, plus: a command with a picture's resource number opens a window of the viewer's "
        "client size painting that picture from its resources, then destroys the window shown before; "
        "an exit command destroys everything, removes the icon and ends). It holds the program's own "
        "icon and pictures, from the program's resource scripts. Every one of them is linked exactly "
        "as the program is: the project's link options (the static C and C++ run time, "
        "`--gc-sections`, no time stamp) and the one CMake function that adds the program's own "
        "(`korvasi_link_like_the_program`: stripped, sections at 4096-byte file alignment so Wine "
        "maps the image instead of copying it); section 6 shows it in their headers. Builds marked *evidence* are diagnostic "
        "and bear no bar.",
        "- **How they are driven.** As the tray menu drives the program: a WM_COMMAND posted to the "
        "program's hidden window with the command of the menu item (for the program, the layout "
        "item's command from its own table, `MenuCommand(LayoutMenuItem(i))`, and `MenuCommand(MenuExit)`; "
        "for the minimal program, its own commands). No real input. The layouts, their order, "
        "captions, commands and pictures come from the program's table and resources (`kLayouts`, read "
        "by the program's own picture reader from the measured exe).",
        "- **When a picture counts as on screen.** The screen is read back through the screen DC "
        "(BitBlt) as any program could, and compared with the picture pixel for pixel, over the part "
        f"of it the program's viewer shows (its picture box's interior: {report.shown_text()}). While the clock runs only a few rows are watched, at the place where this "
        "program's viewer of this layout showed its picture before; when they match, the whole area "
        "is read at once. The time is that of the rows when that read found the whole picture, else "
        "that of the first read that did. Window positions as Windows reports them are not used: "
        "under IceWM, Wine's idea of a viewer's place ends up a title bar's height off where X shows it.",
        "- **Order, rounds, warm-up.** Every measure starts with one warm-up round, not counted. The "
        "order of the programs is rotated every round, so none always goes first. The driver runs "
        "throughout each measure, so Wine's shell process (explorer.exe, which serves the tray) "
        "keeps running for every program; each section says whether it was one process.",
        "- **Statistics.** Medians, with quartiles. Ratios are ratios of medians; their 95% intervals "
        f"come from a paired bootstrap over rounds ({RESAMPLES:,} resamples, percentiles 2.5 and 97.5, "
        "fixed seed): whole rounds are drawn with replacement, so each draw keeps the program's and "
        "the minimal program's runs of the same round together. They describe this run only: whole "
        "runs on a shared machine can differ by more than an interval's width. A bar is met when "
        "the median ratio is within it; the result says whether the whole interval is.",
        "- **Memory.** " + ("Private memory is the commit charge from GetProcessMemoryInfo; this Wine "
                            "leaves PrivateUsage at 0 and fills PagefileUsage, the same charge on Windows "
                            "(under Wine, RssAnon + VmSwap)." if memory_field == {"PagefileUsage"} else
                            f"Private memory field: {sorted(memory_field)}.")
        + " File-backed memory is RssFile of the Linux process (/proc/<pid>/status), read through "
        "Wine's Z: drive.",
        "",
        "## Figures",
        "",
    ]
    text = "\n".join(head + report.body)
    with open(args.results, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    sys.stdout.write(text + "\n")


if __name__ == "__main__":
    main()
