#!/usr/bin/env python3
"""Packs folders into one zip archive: every file below each folder becomes an
entry under its path relative to that folder, in sorted order, with a fixed
time stamp so the same inputs give the same bytes. A name found in two
folders is an error. Written beside the archive first and renamed over it.

Usage: pack_zip.py <archive> <folder> [<folder> ...]
"""

import os
import sys
import zipfile

STAMP = (1980, 1, 1, 0, 0, 0)


def entries(folder):
    out = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            out[os.path.relpath(path, folder).replace(os.sep, "/")] = path
    return out


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    archive = argv[1]
    found = {}
    for folder in argv[2:]:
        for entry, path in entries(folder).items():
            if entry in found:
                sys.stderr.write("%s is in both %s and %s\n" % (entry, found[entry], path))
                return 1
            found[entry] = path
    partial = archive + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as z:
        for entry in sorted(found):
            info = zipfile.ZipInfo(entry, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(found[entry], "rb") as f:
                z.writestr(info, f.read())
    os.replace(partial, archive)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
