#!/usr/bin/env python3
"""Checks that every program we ship can start on a bare Windows PC.

A Windows executable starts only if every DLL in its import tables (the ordinary ones and the
delay-loaded ones, which fail on first use instead) is either part of Windows itself or lies in the
executable's own folder. Wine cannot show this fault by running the program: it brings DLLs that Windows
lacks (zlib1.dll among them) and loads some into every process. So this reads the import tables of the
files themselves.

  check_imports.py [--list] TREE...            every .exe and .dll below each install tree
  check_imports.py [--list] --payload NSH...   what an installer packs, from its payload list

Exit status 1, with each file and DLL named, when anything would be missing; --list also prints every
file's imports.
"""
import argparse
import os
import re
import struct
import sys

# The oldest Windows we support is Windows 7 SP1. Each of these ships with every edition of it (N and KN
# editions included, which is why the Media Foundation DLLs are not here: a program that wants them must
# load them at run time). A DLL only newer Windows has (shcore.dll, d3d12.dll, ...) likewise.
SYSTEM_DLLS = frozenset(name.lower() for name in """
    kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll comctl32.dll
    comdlg32.dll msvcrt.dll ws2_32.dll wsock32.dll mswsock.dll crypt32.dll bcrypt.dll ncrypt.dll
    dbghelp.dll gdiplus.dll iphlpapi.dll version.dll winmm.dll imm32.dll shlwapi.dll msimg32.dll
    secur32.dll sspicli.dll normaliz.dll wldap32.dll uxtheme.dll dwmapi.dll setupapi.dll psapi.dll
    userenv.dll wininet.dll winhttp.dll ntdll.dll rpcrt4.dll wintrust.dll avrt.dll ksuser.dll
    propsys.dll d3d9.dll d3d11.dll dxgi.dll dsound.dll winspool.drv powrprof.dll netapi32.dll
    mpr.dll urlmon.dll oleacc.dll hid.dll cfgmgr32.dll dnsapi.dll
""".split())


class PeError(Exception):
    pass


def _u16(data, off):
    return struct.unpack_from("<H", data, off)[0]


def _u32(data, off):
    return struct.unpack_from("<I", data, off)[0]


def _rva_of(sections, file_offset):
    for vaddr, _, raw_ptr, raw_size in sections:
        if raw_ptr <= file_offset < raw_ptr + raw_size:
            return vaddr + file_offset - raw_ptr
    raise PeError("file offset 0x%x in no section" % file_offset)


def read_imports(path):
    """The DLL names a PE file imports: (ordinary, delay-loaded), in table order."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        if data[:2] != b"MZ":
            raise PeError("no MZ header")
        pe = _u32(data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeError("no PE signature")
        coff = pe + 4
        sections_count = _u16(data, coff + 2)
        optional_size = _u16(data, coff + 16)
        opt = coff + 20
        magic = _u16(data, opt)
        if magic == 0x10B:
            image_base = _u32(data, opt + 28)
            dirs = opt + 96
        elif magic == 0x20B:
            image_base = struct.unpack_from("<Q", data, opt + 24)[0]
            dirs = opt + 112
        else:
            raise PeError("unknown optional header magic 0x%x" % magic)
        dir_count = _u32(data, dirs - 4)

        sections = []
        sec = opt + optional_size
        for i in range(sections_count):
            s = sec + 40 * i
            vsize, vaddr, raw_size, raw_ptr = struct.unpack_from("<IIII", data, s + 8)
            sections.append((vaddr, max(vsize, raw_size), raw_ptr, raw_size))

        def offset(rva):
            for vaddr, span, raw_ptr, raw_size in sections:
                if vaddr <= rva < vaddr + span:
                    if rva - vaddr >= raw_size:
                        raise PeError("address 0x%x lies outside the file" % rva)
                    return raw_ptr + rva - vaddr
            raise PeError("address 0x%x in no section" % rva)

        def name_at(rva):
            start = offset(rva)
            end = data.index(b"\0", start)
            return data[start:end].decode("ascii", "replace")

        def directory(index):
            if index >= dir_count:
                return 0, 0
            return struct.unpack_from("<II", data, dirs + 8 * index)

        ordinary = []
        rva, size = directory(1)
        if rva and size:
            d = offset(rva)
            while True:
                lookup, _, _, name, thunk = struct.unpack_from("<IIIII", data, d)
                if not (lookup or name or thunk):
                    break
                ordinary.append(name_at(name))
                d += 20

        delayed = []
        rva, size = directory(13)
        if rva and size:
            d = offset(rva)
            while True:
                attributes, name = struct.unpack_from("<II", data, d)
                if not name:
                    break
                # Old-style descriptors (attribute bit 0 clear) hold addresses, not offsets from the base.
                delayed.append(name_at(name if attributes & 1 else name - image_base))
                d += 32
        # GNU ld links the delay-load descriptors of dlltool's libraries but leaves the directory entry
        # empty; the program's helper still needs the DLL on first use. Find them by their shape: a
        # descriptor names a DLL and points at a handle slot, an address table and a name table.
        image_end = max(vaddr + span for vaddr, span, _, _ in sections)
        for m in re.finditer(rb"[A-Za-z0-9_.+-]{1,64}\.[dD][lL][lL]\0", data):
            try:
                name_rva = _rva_of(sections, m.start())
            except PeError:
                continue
            needle = struct.pack("<II", 1, name_rva)
            at = data.find(needle)
            while at != -1:
                handle, iat, int_ = struct.unpack_from("<III", data, at + 8)
                if at % 4 == 0 and all(0 < x < image_end for x in (handle, iat, int_)):
                    dll = m.group()[:-1].decode("ascii")
                    if dll not in delayed:
                        delayed.append(dll)
                    break
                at = data.find(needle, at + 1)
    except (struct.error, ValueError, IndexError) as e:
        raise PeError("truncated or malformed: %s" % e) from None
    return ordinary, delayed


def payload_tree(nsh):
    """install-relative path -> source file, from an installer's payload list."""
    files = {}
    out_dir = ""
    for line in open(nsh, encoding="utf-8"):
        line = line.strip()
        m = re.match(r'SetOutPath "\$INSTDIR\\?(.*)"$', line)
        if m:
            out_dir = m.group(1).replace("\\", "/")
            continue
        m = re.match(r'File "(.*)"$', line)
        if m:
            src = m.group(1)
            rel = os.path.basename(src) if not out_dir else out_dir + "/" + os.path.basename(src)
            files[rel] = src
    return files


def disk_tree(root):
    files = {}
    for dirpath, _, names in os.walk(root):
        for n in names:
            full = os.path.join(dirpath, n)
            files[os.path.relpath(full, root).replace(os.sep, "/")] = full
    return files


def check_tree(label, files, listing):
    """Problems found in one install tree (relative path -> file on disk)."""
    present = {rel.lower() for rel in files}
    problems = []
    for rel in sorted(files):
        if not rel.lower().endswith((".exe", ".dll")):
            continue
        where = os.path.dirname(rel)
        try:
            ordinary, delayed = read_imports(files[rel])
        except PeError as e:
            problems.append("%s/%s: cannot read its import tables: %s" % (label, rel, e))
            continue
        if listing:
            text = ", ".join(ordinary)
            if delayed:
                text += "; delay-loaded: " + ", ".join(delayed)
            print("%s/%s: %s" % (label, rel, text or "(no imports)"))
        for dll, kind in [(d, "imports") for d in ordinary] + [(d, "delay-loads") for d in delayed]:
            low = dll.lower()
            if low in SYSTEM_DLLS or low.startswith(("api-ms-win-", "ext-ms-win-")):
                continue
            beside = (where + "/" + low) if where else low
            if beside in present:
                continue
            problems.append("%s/%s %s %s, which Windows 7 does not have and the tree does not ship "
                            "beside it" % (label, rel, kind, dll))
    return problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--list", action="store_true", help="print every file's imports")
    ap.add_argument("--payload", action="append", default=[], metavar="NSH",
                    help="an installer's payload list")
    ap.add_argument("trees", nargs="*", metavar="TREE")
    args = ap.parse_args(argv)
    if not args.trees and not args.payload:
        ap.error("name at least one install tree or payload list")
    problems = []
    checked = 0
    for tree in args.trees:
        if not os.path.isdir(tree):
            problems.append("%s: no such install tree" % tree)
            continue
        files = disk_tree(tree)
        checked += sum(1 for r in files if r.lower().endswith((".exe", ".dll")))
        problems += check_tree(tree.rstrip("/"), files, args.list)
    for nsh in args.payload:
        files = payload_tree(nsh)
        if not files:
            problems.append("%s: lists no files" % nsh)
        checked += sum(1 for r in files if r.lower().endswith((".exe", ".dll")))
        problems += check_tree("[%s]" % os.path.basename(nsh), files, args.list)
    for p in problems:
        print(p, file=sys.stderr)
    print("import check: %d executables, %d problems" % (checked, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
