#!/usr/bin/env python3
"""Builds a test package from an entry list file: first line "zip", "tar" or "pax", then one entry a
line, fields separated by tabs: kind, name, then for "file" the hex of its bytes, for "link" its
target, for "sparse" its size in bytes. Kinds: file, dir, link, fifo, and sparse (pax only: a file
of that size that is all hole but its last 4 bytes, so the archive stays small). Duplicate and
hostile names are written as given."""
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
    tar_format = tarfile.PAX_FORMAT if form == "pax" else tarfile.GNU_FORMAT
    with tarfile.open(out_path, "w", format=tar_format) as t:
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
            elif kind == "sparse":
                # GNU sparse format 1.0: a map of one data region ahead of the data itself.
                size, tail = int(entry[2]), b"end\n"
                sparse_map = ("1\n%d\n%d\n" % (size - len(tail), len(tail))).encode()
                data = sparse_map.ljust(512, b"\0") + tail
                info.name = "GNUSparseFile.0/" + name
                info.size = len(data)
                info.mode = 0o644
                info.pax_headers = {"GNU.sparse.major": "1", "GNU.sparse.minor": "0",
                                    "GNU.sparse.name": name, "GNU.sparse.realsize": str(size)}
            t.addfile(info, io.BytesIO(data) if data is not None else None)
