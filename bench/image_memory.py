#!/usr/bin/env python3
"""Where a running program's image lives: file-backed or private memory.

    image_memory.py LABEL UNIX_PID EXE

Reads the PE header of EXE for its base and size, then sums the kernel's
smaps entries of process UNIX_PID over that range. Wine maps a section from
the file only when its file offset is page-aligned; otherwise it reads the
section into anonymous memory, which is counted as the process's private
memory. Prints one JSON line.
"""
import json
import re
import struct
import sys


def image_range(exe):
    with open(exe, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    optional = pe + 24
    base = struct.unpack_from("<I", data, optional + 28)[0]
    size = struct.unpack_from("<I", data, optional + 56)[0]
    file_alignment = struct.unpack_from("<I", data, optional + 36)[0]
    return base, base + size, file_alignment


def main():
    label, pid, exe = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    start, end, file_alignment = image_range(exe)
    totals = {"Rss": 0, "Anonymous": 0}
    inside = False
    with open(f"/proc/{pid}/smaps", encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^([0-9a-f]+)-([0-9a-f]+) ", line)
            if m:
                lo, hi = int(m.group(1), 16), int(m.group(2), 16)
                inside = lo < end and hi > start
                continue
            key = line.split(":", 1)[0]
            if inside and key in totals:
                totals[key] += int(line.split()[1])
    status = {}
    with open(f"/proc/{pid}/status", encoding="utf-8") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("RssAnon", "RssFile", "VmSwap"):
                status[key] = int(value.split()[0])
    print(json.dumps({
        "test": "image_memory", "program": label, "file_alignment": file_alignment,
        "image_kib": (end - start) // 1024, "image_resident_kib": totals["Rss"],
        "image_anonymous_kib": totals["Anonymous"], "process_rss_anon_kib": status.get("RssAnon"),
        "process_rss_file_kib": status.get("RssFile"), "process_swap_kib": status.get("VmSwap"),
    }))


if __name__ == "__main__":
    main()
