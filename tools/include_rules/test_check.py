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


def tree(files):
    root = tempfile.mkdtemp()
    for rel, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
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
                         "platform/base/b.h": "", "platform/win32/headers/platform/user/u.h": "#include <windows.h>\n"})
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
        stand_in = {"platform/user/u.h": "", "platform/win32/headers/platform/user/u.h": "#include <windows.h>\n"}
        code, out = run({"game/a.cpp": '#include "platform/user/u.h"\n', **stand_in})
        self.assertEqual(code, 0, out)
        cases = {
            "a layer header without a stand-in": ({"game/a.cpp": '#include "platform/user/w.h"\n',
                                                  "platform/user/w.h": ""},
                                                 "the Windows build reaches platform/user/w.h of the Linux layer"),
            "windowsx.h": ({"controls/c.cpp": "#include <windowsx.h>\n"}, "includes windowsx.h"),
            "windows.h in the Linux layer": ({"platform/user/x.cpp": "#include <windows.h>\n"},
                                             "user includes a windows header"),
            "the Linux layer on the Windows side": ({"platform/win32/s.cpp": '#include "platform/gdi/g.h"\n',
                                                     "platform/gdi/g.h": ""},
                                                    "reaches platform/gdi/g.h of the Linux layer"),
        }
        for name, (files, expected) in cases.items():
            with self.subTest(name):
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_an_exception_passes_until_it_no_longer_happens(self):
        files = {"platform/gdi/g.cpp": '#include "platform/user/u.h"\n', "platform/user/u.h": ""}
        key = ("platform/gdi/g.cpp", "platform/user/u.h")
        self.assertEqual(run(files, {key: "why"})[0], 0)
        code, out = run({"platform/user/u.h": ""}, {key: "why"})
        self.assertEqual(code, 1)
        self.assertIn("no longer happens", out)


if __name__ == "__main__":
    unittest.main()
