"""The import check against small programs built here with MinGW, for both PE formats."""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import check_imports  # noqa: E402

SOURCE = r"""
#include <windows.h>
%(decl)s
int main(void) {
  %(call)s
  MessageBoxA(0, "x", "y", 0);
  return 0;
}
"""
ZLIB_DECL = "unsigned long crc32(unsigned long, const unsigned char*, unsigned int);"
ZLIB_CALL = 'crc32(0, (const unsigned char*)"a", 1);'
ARCHES = ["i686", "x86_64"]


def tool(arch, name):
    return shutil.which("%s-w64-mingw32-%s" % (arch, name))


class ImportCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="importcheck-")
        cls.built = {}
        for arch in ARCHES:
            gcc = tool(arch, "gcc")
            if not gcc:
                raise unittest.SkipTest("no MinGW compiler for " + arch)
            out = os.path.join(cls.tmp, arch)
            os.makedirs(out)
            # A delay-load library for zlib1.dll, the way a program defers a DLL to its first use.
            with open(os.path.join(out, "zlib1.def"), "w") as f:
                f.write("LIBRARY zlib1.dll\nEXPORTS\ncrc32\n")
            subprocess.check_call([tool(arch, "dlltool"), "-d", os.path.join(out, "zlib1.def"),
                                   "-y", os.path.join(out, "libzdelay.a"), "-D", "zlib1.dll"])
            variants = {
                "plain": ("", "", []),
                "zlib": (ZLIB_DECL, ZLIB_CALL, ["-lz"]),
                "zlib-delayed": (ZLIB_DECL, ZLIB_CALL, [os.path.join(out, "libzdelay.a")]),
            }
            for name, (decl, call, libs) in variants.items():
                src = os.path.join(out, name + ".c")
                with open(src, "w") as f:
                    f.write(SOURCE % {"decl": decl, "call": call})
                exe = os.path.join(out, name + ".exe")
                # -lz alone would take the static library when both exist; the import library is the fault.
                libs = ["-l:libz.dll.a"] if libs == ["-lz"] else libs
                subprocess.check_call([gcc, "-O1", "-o", exe, src] + libs)
                cls.built[(arch, name)] = exe
            # A DLL that needs only Windows, to ship beside a program.
            src = os.path.join(out, "lib.c")
            with open(src, "w") as f:
                f.write("unsigned long crc32(unsigned long c, const unsigned char* p, unsigned int n)"
                        " { return c + n + (p != 0); }\n")
            cls.built[(arch, "dll")] = os.path.join(out, "zlib1.dll")
            subprocess.check_call([gcc, "-shared", "-o", cls.built[(arch, "dll")], src])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def run_check(self, *args):
        out, err = io.StringIO(), io.StringIO()
        with redirect_stdout(out), redirect_stderr(err):
            rc = check_imports.main(list(args))
        return rc, out.getvalue(), err.getvalue()

    def tree(self, layout):
        """A fresh install tree: relative path -> file to copy (None: an empty file)."""
        root = tempfile.mkdtemp(dir=self.tmp)
        for rel, src in layout.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if src:
                shutil.copy(src, path)
            else:
                open(path, "wb").close()
        return root

    def test_reads_both_kinds_of_import_table(self):
        for arch in ARCHES:
            with self.subTest(arch=arch):
                ordinary, delayed = check_imports.read_imports(self.built[(arch, "plain")])
                self.assertIn("user32.dll", [d.lower() for d in ordinary])
                self.assertEqual(delayed, [])
                ordinary, delayed = check_imports.read_imports(self.built[(arch, "zlib")])
                self.assertIn("zlib1.dll", [d.lower() for d in ordinary])
                ordinary, delayed = check_imports.read_imports(self.built[(arch, "zlib-delayed")])
                self.assertNotIn("zlib1.dll", [d.lower() for d in ordinary])
                self.assertEqual([d.lower() for d in delayed], ["zlib1.dll"])

    def test_trees(self):
        cases = [
            # (what, layout, expected problems as (file, dll) pairs)
            ("system DLLs only", {"A.exe": "plain"}, []),
            ("zlib1.dll missing", {"A.exe": "zlib"}, [("A.exe", "imports zlib1.dll")]),
            ("zlib1.dll delay-loaded and missing", {"bin/A.exe": "zlib-delayed"},
             [("bin/A.exe", "delay-loads zlib1.dll")]),
            ("zlib1.dll shipped beside it", {"A.exe": "zlib", "zlib1.dll": "dll"}, []),
            ("zlib1.dll shipped, but in another folder", {"obs/A.exe": "zlib", "zlib1.dll": "dll"},
             [("obs/A.exe", "imports zlib1.dll")]),
        ]
        for arch in ARCHES:
            for what, layout, expected in cases:
                with self.subTest(arch=arch, case=what):
                    root = self.tree({rel: self.built[(arch, v)] for rel, v in layout.items()})
                    rc, out, err = self.run_check(root)
                    self.assertEqual(rc, 1 if expected else 0, err)
                    for rel, text in expected:
                        self.assertIn("%s/%s %s" % (root, rel, text), err)
                    self.assertEqual(len(err.strip().splitlines()), len(expected), err)

    def test_payload_list_is_checked_as_installed(self):
        exe = self.built[("i686", "zlib")]
        dll = self.built[("i686", "dll")]
        for what, lines, bad in [
            ("DLL packed into the program's folder",
             ['SetOutPath "$INSTDIR"', 'File "%s"' % exe, 'File "%s"' % dll], False),
            ("DLL packed into another folder",
             ['SetOutPath "$INSTDIR"', 'File "%s"' % exe, 'SetOutPath "$INSTDIR\\audio"',
              'File "%s"' % dll], True),
            ("DLL not packed", ['SetOutPath "$INSTDIR\\bin"', 'File "%s"' % exe], True),
        ]:
            with self.subTest(case=what):
                nsh = os.path.join(self.tmp, "payload.nsh")
                with open(nsh, "w") as f:
                    f.write("!macro VORLIX_PAYLOAD_INSTALL\n" + "\n".join("  " + l for l in lines)
                            + "\n!macroend\n")
                rc, _, err = self.run_check("--payload", nsh)
                self.assertEqual(rc, 1 if bad else 0, err)
                if bad:
                    self.assertIn("zlib.exe imports zlib1.dll", err)

    def test_unreadable_files_and_missing_trees_fail(self):
        root = self.tree({"broken.exe": None})
        with open(os.path.join(root, "broken.exe"), "wb") as f:
            f.write(open(self.built[("i686", "plain")], "rb").read()[:600])
        rc, _, err = self.run_check(root, os.path.join(root, "nowhere"))
        self.assertEqual(rc, 1)
        self.assertIn("broken.exe: cannot read its import tables", err)
        self.assertIn("nowhere: no such install tree", err)

    def test_listing_names_every_import(self):
        root = self.tree({"A.exe": self.built[("x86_64", "zlib-delayed")]})
        rc, out, _ = self.run_check("--list", root)
        self.assertEqual(rc, 1)
        line = [l for l in out.splitlines() if l.startswith(root + "/A.exe: ")][0]
        self.assertIn("KERNEL32.dll", line.upper().replace(".DLL", ".dll"))
        self.assertIn("delay-loaded: zlib1.dll", line)


if __name__ == "__main__":
    unittest.main()
