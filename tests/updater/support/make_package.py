#!/usr/bin/env python3
"""Builds a test package from an entry list file: first line "zip" or "tar", then one entry a line,
fields separated by tabs: kind, name, then for "file" the hex of its bytes, for "link" its target.
Kinds: file, dir, link, fifo. Duplicate and hostile names are written as given."""
import io
import sys
import tarfile
import time
import zipfile

entries_path, out_path = sys.argv[1], sys.argv[2]
with open(entries_path) as f:
    lines = f.read().split("\n")
form = lines[0]
entries = [line.split("\t") for line in lines[1:] if line]

if form == "zip":
    with zipfile.ZipFile(out_path, "w", zipfile.ZIP_DEFLATED) as z:
        for entry in entries:
            kind, name = entry[0], entry[1]
            info = zipfile.ZipInfo(name, time.localtime()[:6])
            info.compress_type = zipfile.ZIP_DEFLATED
            if kind == "file":
                z.writestr(info, bytes.fromhex(entry[2]) if len(entry) > 2 else b"")
            elif kind == "dir":
                info.external_attr = (0o40755 << 16) | 0x10
                z.writestr(info, b"")
            elif kind == "link":
                info.create_system = 3
                info.external_attr = 0o120777 << 16
                z.writestr(info, entry[2].encode())
else:
    with tarfile.open(out_path, "w", format=tarfile.GNU_FORMAT) as t:
        for entry in entries:
            kind, name = entry[0], entry[1]
            info = tarfile.TarInfo(name)
            info.mtime = int(time.time())
            data = None
            if kind == "file":
                data = bytes.fromhex(entry[2]) if len(entry) > 2 else b""
                info.size = len(data)
                info.mode = 0o644
            elif kind == "dir":
                info.type = tarfile.DIRTYPE
                info.mode = 0o755
            elif kind == "link":
                info.type = tarfile.SYMTYPE
                info.linkname = entry[2]
            elif kind == "fifo":
                info.type = tarfile.FIFOTYPE
            t.addfile(info, io.BytesIO(data) if data is not None else None)
