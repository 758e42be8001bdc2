"""The include check finds what it is for: a forbidden include, an app file
that sees a host through a header, a circle, and an exception gone stale."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest
import unittest.mock

spec = importlib.util.spec_from_file_location("check", os.path.join(os.path.dirname(__file__), "check.py"))
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)


def build_files(files):
    """CMakeLists.txt files as the project has them, for a tree that brings none:
    platform/ is built only for Linux and win32/ only for Windows; every other
    folder for both, each naming its sources (headers/ is win32's)."""
    folders = {"."}
    for rel in files:
        folder = os.path.dirname(rel)
        while folder and "/headers" not in "/" + folder:
            folders.add(folder)
            folder = os.path.dirname(folder)
    lists = {}
    for folder in sorted(folders):
        subfolders = sorted(f for f in folders if f != "." and os.path.dirname(f) == ("" if folder == "." else folder))
        lines = []
        for sub in subfolders:
            name = os.path.basename(sub)
            if folder == "." and name == "platform":
                lines.append("if(NOT WIN32)\n  add_subdirectory(platform)\nendif()")
            elif folder == "." and name == "win32":
                lines.append("if(WIN32)\n  add_subdirectory(win32)\nendif()")
            else:
                lines.append(f"add_subdirectory({name})")
        sources = sorted(os.path.basename(r) for r in files
                         if os.path.dirname(r) == ("" if folder == "." else folder) and r.endswith(".cpp"))
        if sources:
            lines.append("target_sources(x PRIVATE " + " ".join(sources) + ")")
        lists[os.path.join(folder, "CMakeLists.txt")] = "\n".join(lines) + "\n"
    return lists


def tree(files):
    root = tempfile.mkdtemp()
    if not any(rel.endswith("CMakeLists.txt") for rel in files):
        files = {**build_files(files), **files}
    for rel, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, rel)) or root, exist_ok=True)
        with open(os.path.join(root, rel), "w") as f:
            f.write(text)
    return root


def run(files, exceptions=None, circle_exceptions=None):
    saved = check.EXCEPTIONS, check.CIRCLE_EXCEPTIONS
    check.EXCEPTIONS, check.CIRCLE_EXCEPTIONS = exceptions or {}, circle_exceptions or {}
    out = io.StringIO()
    try:
        with unittest.mock.patch("sys.argv", ["check", tree(files)]), contextlib.redirect_stdout(out):
            code = check.main()
    finally:
        check.EXCEPTIONS, check.CIRCLE_EXCEPTIONS = saved
    return code, out.getvalue()



class IncludeRules(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        code, out = run({"game/a.cpp": '#include "platform/user/u.h"\n', "platform/user/u.h": '#include "platform/base/b.h"\n',
                         "platform/base/b.h": "", "win32/headers/platform/user/u.h": "#include <windows.h>\n"})
        self.assertEqual(code, 0, out)
        self.assertIn("0 rule violations, 0 include circles", out)

    def test_breaks_are_found(self):
        cases = {
            "lower includes higher": ({"platform/gdi/g.cpp": '#include "platform/user/u.h"\n', "platform/user/u.h": ""},
                                      "gdi includes platform/user/u.h"),
            "app includes the host": ({"launcher/l.cpp": '#include "platform/host/host.h"\n', "platform/host/host.h": ""},
                                      "app includes platform/host/host.h"),
            "app sees the engine through a view header": (
                {"game/v.cpp": '#include "browser/view.h"\n', "browser/view.h": '#include "browser/engine/engine.h"\n',
                 "browser/engine/engine.h": ""}, "app code sees engine through its headers"),
            "app includes pixman": ({"controls/c.cpp": "#include <pixman.h>\n"}, "app includes a pixman header"),
            "a circle": ({"platform/user/a.h": '#include "platform/user/b.h"\n', "platform/user/b.h": "",
                          "platform/user/b.cpp": '#include "platform/user/a.h"\n'},
                         "circle: platform/user/a <-> platform/user/b"),
        }
        for name, (files, expected) in cases.items():
            with self.subTest(name):
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_the_windows_build_never_reaches_the_linux_layer(self):
        stand_in = {"platform/user/u.h": "", "win32/headers/platform/user/u.h": "#include <windows.h>\n"}
        code, out = run({"game/a.cpp": '#include "platform/user/u.h"\n', **stand_in})
        self.assertEqual(code, 0, out)
        cases = {
            "a layer header without a stand-in": ({"game/a.cpp": '#include "platform/user/w.h"\n',
                                                  "platform/user/w.h": ""},
                                                 "the Windows build reaches platform/user/w.h, which it does not build"),
            "windowsx.h": ({"controls/c.cpp": "#include <windowsx.h>\n"}, "includes windowsx.h"),
            "windows.h in the Linux layer": ({"platform/user/x.cpp": "#include <windows.h>\n"},
                                             "user includes a windows header"),
            "the Linux layer on the Windows side": ({"win32/s.cpp": '#include "platform/gdi/g.h"\n',
                                                     "platform/gdi/g.h": ""},
                                                    "reaches platform/gdi/g.h, which it does not build"),
        }
        for name, (files, expected) in cases.items():
            with self.subTest(name):
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_each_build_compiles_what_its_build_files_name(self):
        # One folder, a source for each platform: each is checked only in the build that names it.
        desktop = {"CMakeLists.txt": "add_subdirectory(desktop)\nif(WIN32)\n  add_subdirectory(win32)\nelse()\n"
                                     "  add_subdirectory(platform)\nendif()\n",
                   "desktop/CMakeLists.txt": "if(WIN32)\n  add_library(desktop windows_desktop.cpp)\nelse()\n"
                                             "  add_library(desktop linux_desktop.cpp)\nendif()\n",
                   "desktop/linux_desktop.cpp": '#include "platform/host/host.h"\n',
                   "desktop/windows_desktop.cpp": "#include <windows.h>\n",
                   "platform/CMakeLists.txt": "", "platform/host/host.h": "", "win32/CMakeLists.txt": ""}
        code, out = run(desktop)
        self.assertEqual(code, 0, out)
        # After a return() on the Windows side, the rest is the Linux build's alone.
        entry = {"CMakeLists.txt": "if(WIN32)\n  add_subdirectory(win32)\nelse()\n  add_subdirectory(platform)\nendif()\n"
                                   "if(WIN32)\n  add_executable(p win_main.cpp)\n  return()\nendif()\n"
                                   "add_executable(p main.cpp)\n",
                 "main.cpp": '#include "platform/host/host.h"\n', "win_main.cpp": '#include "platform/host/host.h"\n',
                 "platform/CMakeLists.txt": "", "platform/host/host.h": "", "win32/CMakeLists.txt": ""}
        code, out = run(entry)
        self.assertEqual(code, 1, out)
        self.assertIn("win_main.cpp:1: the Windows build reaches platform/host/host.h", out)
        self.assertNotIn("main.cpp:1: the Windows build", out.replace("win_main.cpp", ""))

    def test_an_exception_passes_until_it_no_longer_happens(self):
        files = {"platform/gdi/g.cpp": '#include "platform/user/u.h"\n', "platform/user/u.h": ""}
        key = ("platform/gdi/g.cpp", "platform/user/u.h")
        self.assertEqual(run(files, {key: "why"})[0], 0)
        code, out = run({"platform/user/u.h": ""}, {key: "why"})
        self.assertEqual(code, 1)
        self.assertIn("no longer happens", out)


if __name__ == "__main__":
    unittest.main()
