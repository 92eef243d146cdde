#!/usr/bin/env python3
"""What the linker made of each measured exe, from its PE headers.

    pe_sections.py LABEL=EXE ...

One JSON line per exe: its size and sha256, file and section alignment,
whether it carries a symbol table and a time stamp, the DLLs it imports,
and every section's size in the file and in memory.
"""
import hashlib
import json
import os
import struct
import sys


def c_string(data, offset):
    return data[offset:data.index(b"\0", offset)].decode("ascii", "replace")


def describe(label, path):
    with open(path, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    (_machine, count, timestamp, symbols, _nsymbols, optional_size,
     _characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
    optional = pe + 24
    section_alignment, file_alignment = struct.unpack_from("<II", data, optional + 32)
    import_rva = struct.unpack_from("<I", data, optional + 96 + 8)[0]  # data directory 1
    sections = []
    at = optional + optional_size
    for _ in range(count):
        name = data[at:at + 8].rstrip(b"\0").decode("ascii", "replace")
        virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, at + 8)
        sections.append({"name": name, "virtual_size": virtual_size, "raw_size": raw_size,
                         "rva": rva, "raw_offset": raw_offset})
        at += 40

    def offset_of(address):
        for s in sections:
            if s["rva"] <= address < s["rva"] + max(s["virtual_size"], s["raw_size"]):
                return address - s["rva"] + s["raw_offset"]
        raise ValueError("address %#x lies in no section" % address)

    imports = []
    if import_rva:
        at = offset_of(import_rva)
        while True:
            name_rva = struct.unpack_from("<I", data, at + 12)[0]
            if name_rva == 0:
                break
            imports.append(c_string(data, offset_of(name_rva)))
            at += 20
    return {
        "test": "pe", "program": label, "file": os.path.basename(path), "bytes": len(data),
        "sha256": hashlib.sha256(data).hexdigest(), "file_alignment": file_alignment,
        "section_alignment": section_alignment, "symbol_table": symbols != 0,
        "timestamp": timestamp, "imports": imports,
        "sections": [{k: s[k] for k in ("name", "virtual_size", "raw_size")} for s in sections],
    }


def main():
    for argument in sys.argv[1:]:
        label, _, path = argument.partition("=")
        print(json.dumps(describe(label, path)))


if __name__ == "__main__":
    main()
