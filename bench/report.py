#!/usr/bin/env python3
"""Turns the driver's and the harness's JSON lines into the benchmark table.

    report.py RAW.jsonl --results RESULTS.md --wine "wine-8.0" --machine "..."

Prints the table and writes it, with the date, machine and Wine version, to
the results file. Exits 0 whether or not a bar is met: it reports.
"""
import argparse
import datetime
import json
import statistics
import sys

BAR_RATIO = 1.25
BAR_MEMORY_GROWTH = 64 * 1024
LAYOUTS = ["Korvasi Layout", "Korvasi Inscript", "Uni Meranthi", "Dravik", "Quorin"]
DIAGNOSTIC_LABELS = {
    "diag-unaligned": "program, diagnostic build: sections at 512-byte file alignment",
    "diag-no-pictures": "program, diagnostic build: no keyboard pictures",
    "diag-viewer-plain": "diagnostic viewer: the minimal viewer holding all five pictures",
    "diag-viewer-extras": "diagnostic viewer: the same plus window icon, sunken-border child window, topmost",
}


def load(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip().startswith("{")]


def median(values):
    return statistics.median(values) if values else float("nan")


def spread(values, fmt):
    if not values:
        return "n/a"
    return f"{fmt(median(values))} ({fmt(min(values))}–{fmt(max(values))})"


def ms(v):
    return f"{v:.1f} ms"


def mib(v):
    return f"{v / 1048576:.2f} MiB"


def signed_bytes(v):
    return f"{v:+,d} B"


def verdict(ok):
    return "met" if ok else "**not met**"


def startup_section(records, lines, bars):
    runs = {}
    for r in records:
        if r.get("test") != "startup" or "(warm-up)" in r["program"] or "error" in r:
            continue
        runs.setdefault(r["program"], []).append(r)
    ours, minimal = runs.get("program", []), runs.get("minimal", [])
    lines.append("### 1. Start-up (process start → tray icon docked by the tray host)")
    lines.append("")
    lines.append("| program | runs | time to icon, median (min–max) | private memory after start-up, median (min–max) |")
    lines.append("|---|---|---|---|")
    rows = [("program", "KorvasiLayoutViewer.exe"), ("minimal", "minimal_tray.exe")]
    rows += [(k, v) for k, v in DIAGNOSTIC_LABELS.items()]
    for key, name in rows:
        rs = runs.get(key, [])
        if not rs:
            continue
        times = [r["icon_docked_ms"] for r in rs if r["icon_docked_ms"] >= 0]
        mems = [r["after_startup"]["private_bytes"] for r in rs]
        lines.append(f"| {name} | {len(rs)} | {spread(times, ms)} | {spread(mems, mib)} |")
    lines.append("")
    if not ours or not minimal:
        lines.append("Start-up: missing runs.")
        bars.append(("Start-up time ≤ 1.25× minimal", False, "no data"))
        bars.append(("Start-up memory ≤ 1.25× minimal", False, "no data"))
        return
    t_ratio = median([r["icon_docked_ms"] for r in ours]) / median([r["icon_docked_ms"] for r in minimal])
    m_ratio = median([r["after_startup"]["private_bytes"] for r in ours]) / median(
        [r["after_startup"]["private_bytes"] for r in minimal])
    lines.append(f"Ratio of medians, program / minimal: time **{t_ratio:.2f}×**, memory **{m_ratio:.2f}×**.")
    for key in DIAGNOSTIC_LABELS:
        rs = runs.get(key, [])
        if rs:
            d = median([r["after_startup"]["private_bytes"] for r in rs]) / median(
                [r["after_startup"]["private_bytes"] for r in minimal])
            lines.append(f"{DIAGNOSTIC_LABELS[key]}: memory {d:.2f}× minimal.")
    images = [r for r in records if r.get("test") == "image_memory"]
    if images:
        lines.append("")
        lines.append("Where each build's image lives (the kernel's smaps over the image's address range, "
                     "read while it runs):")
        lines.append("")
        lines.append("| build | file alignment | image size | resident | of it private (anonymous) | "
                     "process RssAnon |")
        lines.append("|---|---|---|---|---|---|")
        names = {"program": "KorvasiLayoutViewer.exe", "minimal": "minimal_tray.exe"}
        names.update(DIAGNOSTIC_LABELS)
        for r in images:
            lines.append(f"| {names.get(r['program'], r['program'])} | {r['file_alignment']} B | "
                         f"{r['image_kib']:,} KiB | {r['image_resident_kib']:,} KiB | "
                         f"{r['image_anonymous_kib']:,} KiB | {r['process_rss_anon_kib']:,} KiB |")
        lines.append("")
    unclean = [r for r in ours + minimal if not (r["ended_by_itself"] and r["icon_removed"])]
    if unclean:
        lines.append(f"{len(unclean)} run(s) did not end cleanly (process or icon left behind).")
    lines.append("")
    bars.append(("Start-up time ≤ 1.25× minimal", t_ratio <= BAR_RATIO, f"{t_ratio:.2f}×"))
    bars.append(("Start-up private memory ≤ 1.25× minimal", m_ratio <= BAR_RATIO, f"{m_ratio:.2f}×"))


def paint_time(r):
    # The watched rows matched and the whole picture was confirmed in the very
    # next read; otherwise the time the whole picture first matched.
    if r["mismatched_pixels_when_rows_matched"] == 0:
        return r["rows_ms"]
    return r["painted_ms"]


def paint_section(records, lines, bars):
    runs = {}
    invalid = 0
    for r in records:
        if r.get("test") != "paint" or "(warm-up)" in r["program"]:
            continue
        if r["painted_ms"] < 0 or not r["window_where_watched"]:
            invalid += 1
            continue
        runs.setdefault((r["program"], r["layout"]), []).append(r)
    lines.append("### 2. Viewer paint (WM_COMMAND posted → picture on screen) and memory with the viewer open")
    lines.append("")
    lines.append("| layout | runs | program | minimal | ratio | program memory | minimal memory | memory ratio |")
    lines.append("|---|---|---|---|---|---|---|---|")
    worst = 0.0
    worst_mem = 0.0
    for layout in LAYOUTS:
        ours = runs.get(("program", layout), [])
        minimal = runs.get(("minimal", layout), [])
        if not ours or not minimal:
            lines.append(f"| {layout} | 0 | n/a | n/a | n/a | n/a | n/a | n/a |")
            worst = float("inf")
            continue
        ot = [paint_time(r) for r in ours]
        mt = [paint_time(r) for r in minimal]
        om = [r["viewer_open"]["private_bytes"] for r in ours]
        mm = [r["viewer_open"]["private_bytes"] for r in minimal]
        ratio = median(ot) / median(mt)
        mem_ratio = median(om) / median(mm)
        worst = max(worst, ratio)
        worst_mem = max(worst_mem, mem_ratio)
        lines.append(f"| {layout} | {len(ours)}/{len(minimal)} | {spread(ot, ms)} | {spread(mt, ms)} | "
                     f"{ratio:.2f}× | {mib(median(om))} | {mib(median(mm))} | {mem_ratio:.2f}× |")
    all_ours = [paint_time(r) for (p, _), rs in runs.items() if p == "program" for r in rs]
    all_minimal = [paint_time(r) for (p, _), rs in runs.items() if p == "minimal" for r in rs]
    if all_ours and all_minimal:
        lines.append(f"| all layouts pooled | {len(all_ours)}/{len(all_minimal)} | {spread(all_ours, ms)} | "
                     f"{spread(all_minimal, ms)} | {median(all_ours) / median(all_minimal):.2f}× | | | |")
    lines.append("")
    for key, name in DIAGNOSTIC_LABELS.items():
        if not any(k[0] == key for k in runs):
            continue
        lines.append(f"Evidence, {name}:")
        lines.append("")
        lines.append("| layout | time | ratio to minimal | memory with the viewer open | memory ratio to minimal |")
        lines.append("|---|---|---|---|---|")
        for layout in LAYOUTS:
            diag = runs.get((key, layout), [])
            minimal = runs.get(("minimal", layout), [])
            if not diag or not minimal:
                continue
            dt = [paint_time(r) for r in diag]
            dm = [r["viewer_open"]["private_bytes"] for r in diag]
            mt = [paint_time(r) for r in minimal]
            mm = [r["viewer_open"]["private_bytes"] for r in minimal]
            lines.append(f"| {layout} | {spread(dt, ms)} | {median(dt) / median(mt):.2f}× | {mib(median(dm))} | "
                         f"{median(dm) / median(mm):.2f}× |")
        pooled = [paint_time(r) for (p, _), rs in runs.items() if p == key for r in rs]
        if pooled and all_minimal:
            lines.append(f"| all layouts pooled | {spread(pooled, ms)} | {median(pooled) / median(all_minimal):.2f}× | | |")
        lines.append("")
    late = sum(1 for rs in runs.values() for r in rs if r["mismatched_pixels_when_rows_matched"] != 0)
    lines.append(f"Every timed run was checked pixel for pixel (676×245 shown picture pixels); runs where the "
                 f"whole picture was not yet equal right after the watched rows: {late}; runs discarded: {invalid}.")
    lines.append("")
    bars.append(("Viewer paint time ≤ 1.25× minimal (every layout)", worst <= BAR_RATIO, f"worst {worst:.2f}×"))
    bars.append(("Private memory with a viewer open ≤ 1.25× minimal (every layout; reported beside the bar)",
                 worst_mem <= BAR_RATIO, f"worst {worst_mem:.2f}×"))


def gdi_total(snapshot):
    g = snapshot.get("gdi_objects")
    return g["total"] if g else None


def leak_section(records, lines, bars):
    lines.append("### 3. Leaks over open → switch → close cycles")
    lines.append("")
    lines.append("| measured | cycles (failed) | GDI objects before → after | USER objects before → after | "
                 "private memory before → after (growth) |")
    lines.append("|---|---|---|---|---|")
    gui_answers = set()
    verdicts = []
    for r in records:
        if r.get("test") not in ("cycles", "harness"):
            continue
        b, a = r["before"], r["after"]
        for s in (b, a):
            g = s["get_gui_resources"]
            gui_answers.add((g["gdi"], g["user"], g["last_error"]))
        if r["test"] == "cycles":
            name = ("KorvasiLayoutViewer.exe, driven from outside" if r["program"] == "program"
                    else "minimal viewer, driven from outside (reference)")
            user = f"windows {b['windows']} → {a['windows']}"
            user_same = b["windows"] == a["windows"]
        else:
            name = "program code in-process (forms, viewers, tray)"
            ub, ua = b["user_objects"], a["user_objects"]
            user = (f"{ub['total']} → {ua['total']} (windows {ub['windows']}→{ua['windows']}, menus "
                    f"{ub['menus']}→{ua['menus']}, icons/cursors {ub['icons_and_cursors']}→{ua['icons_and_cursors']}, "
                    f"accelerators {ub['accelerator_tables']}→{ua['accelerator_tables']})")
            user_same = ub == ua
        gb, ga = gdi_total(b), gdi_total(a)
        growth = a["private_bytes"] - b["private_bytes"]
        lines.append(f"| {name} | {r['cycles']} ({r['failures']}) | {gb} → {ga} | {user} | "
                     f"{mib(b['private_bytes'])} → {mib(a['private_bytes'])} ({signed_bytes(growth)}) |")
        if r["program"] != "minimal":
            ok = gb == ga and gb is not None and user_same and r["failures"] == 0
            verdicts.append((name, ok, growth <= BAR_MEMORY_GROWTH, growth))
    lines.append("")
    if gui_answers == {(0, 0, 120)}:
        lines.append("GetGuiResources is a stub under this Wine: it returns 0 for GDI and USER with "
                     "ERROR_CALL_NOT_IMPLEMENTED (120), so the counts above come from elsewhere: GDI objects "
                     "are the live entries of the process's GDI handle table (PEB.GdiSharedHandleTable, read with "
                     "ReadProcessMemory); USER objects are windows found by enumeration (top-level, child, "
                     "message-only) and, in the in-process harness, every USER handle value tried with IsMenu, "
                     "GetCursorFrameInfo and CopyAcceleratorTable.")
    else:
        lines.append(f"GetGuiResources answered (gdi, user, last error): {sorted(gui_answers)}.")
    lines.append("")
    if not verdicts:
        bars.append(("Object counts unchanged after the cycles", False, "no data"))
        bars.append(("Private memory growth ≤ 64 KiB after the cycles", False, "no data"))
        return
    counts_ok = all(v[1] for v in verdicts)
    memory_ok = all(v[2] for v in verdicts)
    bars.append(("Object counts unchanged after the cycles", counts_ok,
                 "; ".join(f"{v[0]}: {'unchanged' if v[1] else 'changed'}" for v in verdicts)))
    bars.append(("Private memory growth ≤ 64 KiB after the cycles", memory_ok,
                 "; ".join(f"{v[0]}: {signed_bytes(v[3])}" for v in verdicts)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("raw")
    parser.add_argument("--results", required=True)
    parser.add_argument("--wine", default="unknown")
    parser.add_argument("--machine", default="unknown")
    parser.add_argument("--source", default="unknown")
    args = parser.parse_args()
    records = load(args.raw)

    body, bars = [], []
    startup_section(records, body, bars)
    paint_section(records, body, bars)
    leak_section(records, body, bars)

    memory_field = {s["after_startup"]["private_field"] for s in records if s.get("test") == "startup"}
    head = [
        "# Benchmark results",
        "",
        f"- Date: {datetime.date.today().isoformat()}",
        f"- Machine: {args.machine}",
        f"- Source: commit {args.source}",
        f"- Wine: {args.wine} (32-bit prefix, X11 driver, Xvfb 1280×800×24 with the trayer tray host)",
        "- Made by `bash scripts/bench.sh`; medians with (min–max) over the runs; programs measured in turn, "
        "side by side in one run.",
        "- Private memory: GetProcessMemoryInfo, PROCESS_MEMORY_COUNTERS_EX, read from the driver process. "
        f"Field used: {', '.join(sorted(memory_field)) or 'n/a'}"
        + (" — this Wine leaves PrivateUsage at 0 and fills PagefileUsage (the same commit charge on Windows; "
           "under Wine the process's resident anonymous memory, RssAnon + VmSwap)."
           if memory_field == {"PagefileUsage"} else "."),
        "",
        "## Bars",
        "",
        "| bar | result | figure |",
        "|---|---|---|",
    ]
    head += [f"| {name} | {verdict(ok)} | {figure} |" for name, ok, figure in bars]
    head.append("")
    text = "\n".join(head + ["## Figures", ""] + body)
    with open(args.results, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    sys.stdout.write(text + "\n")


if __name__ == "__main__":
    main()
