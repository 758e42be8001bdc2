#!/usr/bin/env python3
"""Checks every #include under src/ against the layers' allowed dependencies
and reports include circles, for each of the two builds: the Linux one (our
layer over GTK, src/platform) and the Windows one (the platform's own API; its
"platform/..." headers resolve first to src/win32/headers). What each build
compiles is read from its build files (built_by): a file may include only what
its own build has, so in the Windows build no file reaches a header of the
Linux layer and windows.h never shares a translation unit with one; and no
file anywhere includes windowsx.h.

Each file belongs to the layer of the longest folder prefix in LAYERS. A file
may include files of its own layer, of the layers ALLOWED names for it, and of
no other; system headers of the libraries in LIBRARIES only where ALLOWED names
the library. A circle is a set of units (a header with its source file) that
reach one another through includes.

    tools/include_rules/check.py [SRC_DIR]      exit 1 on a violation or circle
"""
import os
import re
import sys

LAYERS = {
    "platform/base": "base",
    "platform/kernel": "kernel",
    "platform/gdi": "gdi",
    "platform/host": "host",
    "platform/host/gtk": "gtk host",
    "platform/resources": "resources",
    "platform/user": "user",
    "platform/com": "com",
    "platform/shell": "shell",
    "platform/inet": "inet",
    "framework": "framework",
    "browser": "browser view",
    "browser/engine": "engine",
    "browser/engine/page_rules": "page rules",
    "browser/engine/browser_control": "control engine",
    "browser/engine/webview2": "webview2 engine",
    "browser/engine/webkit": "webkit engine",
    "browser/engine/webkit/module": "webkit module",
    "controls": "app",
    "shared": "app",
    "app": "app",
    "launcher": "app",
    "game": "app",
    "common": "common",
    "log": "log",
    "settings": "settings",
    "desktop": "desktop",
    "main.cpp": "main",
    "win_main.cpp": "main",
    # The Windows build's own: the platform's API behind our layer's header
    # names (headers/) and what the framework needs beside it.
    "win32": "win32",
}

# Where the Windows build finds a "platform/..." header first.
WINDOWS_HEADERS = "win32/headers"

# Layer -> the layers and the libraries (system headers) it may include.
ALLOWED = {
    "base": set(),
    # The player's log is beneath every layer that writes a line; its
    # platform part (log_file.h) is the kernel's on Linux, win32's on Windows.
    "log": set(),
    "kernel": {"base", "log"},
    "gdi": {"base", "kernel", "pixman", "cairo", "pango"},
    # The host interface and the port through which hosts call the layer.
    "host": {"base", "gdi"},
    "user": {"base", "kernel", "gdi", "host"},
    # Dialog templates are the user layer's values; sizes follow its metrics.
    "resources": {"base", "kernel", "gdi", "user"},
    "com": {"base", "kernel"},
    "shell": {"base", "kernel", "gdi", "host", "resources", "user", "com", "common", "settings", "log", "glib", "gio",
              "cairo"},
    # Plain C++ over the platform's base types and COM, for both builds.
    "common": {"base", "com"},
    # One rule for both builds over what settings_sources.h asks of a platform.
    "settings": {"base", "log"},
    "inet": {"base", "kernel"},
    "framework": {"base", "kernel", "gdi", "resources", "user"},
    "browser view": {"base", "kernel", "user", "com", "common", "framework", "engine"},
    "engine": {"base", "kernel", "user", "host"},
    # Plain text work every engine follows: no platform at all.
    "page rules": {"browser view"},
    "app": {"base", "kernel", "gdi", "resources", "user", "com", "shell", "inet", "framework", "browser view",
            "settings", "log"},
    "gtk host": {"base", "gdi", "host", "log", "gtk", "gdk", "glib", "gio", "cairo", "pango", "X11"},
    "webkit engine": {"base", "kernel", "host", "inet", "engine", "gtk host", "log", "gtk", "gdk", "glib"},
    "webkit module": {"base", "kernel", "inet", "shell", "com", "engine", "browser view", "page rules", "webkit engine",
                      "gtk host", "log", "webkit", "gtk", "gdk", "glib", "gio", "soup", "cairo"},
    # Installs the host, the engine and the cache store of a platform.
    "desktop": {"base", "kernel", "inet", "host", "gtk host", "engine", "webkit engine", "control engine",
                "webview2 engine", "settings", "log", "win32", "windows"},
    # The program's entry installs the desktop and runs the framework: it may include anything.
    "main": set(LAYERS.values()) | {"windows"},
    # The platform's own API, and nothing of our Linux layer; the settings'
    # sources it gives.
    "win32": {"windows", "settings", "log"},
    # The platform's WebBrowser control behind the engine interface.
    "control engine": {"base", "kernel", "user", "shell", "com", "common", "engine", "browser view", "page rules", "win32",
                       "log", "windows"},
    # WebView2 behind the engine interface; the legacy control's line for the
    # player's log is the one both Windows engines write.
    "webview2 engine": {"base", "kernel", "user", "shell", "com", "common", "engine", "browser view", "page rules",
                        "win32", "windows", "settings", "log", "control engine"},
}
# The Windows build's stand-ins take the place of our layer's headers: whoever
# may include a layer may include the platform's API in its place.
WINDOWS_STANDS_IN_FOR = {"base", "kernel", "gdi", "resources", "user", "com", "shell", "inet", "host"}

# What the system's own code must not see, even through the headers it includes.
APP_NEVER_SEES = {"host", "gtk host", "engine", "webkit engine", "control engine", "webview2 engine", "page rules",
                  "webkit module", "pixman", "cairo", "pango", "gtk", "gdk", "glib", "gio", "webkit", "soup", "X11"}

# Known breaks of the rules, each with its reason. The check fails on a new
# break and on an exception that no longer happens, so this list stays true.
EXCEPTIONS = {}  # (including file, included file) -> reason; none today
CIRCLE_EXCEPTIONS = {}  # "a <-> b <-> ..." -> reason; none today

# System headers by library: the first path component (or file) of <...>.
LIBRARIES = {
    "pixman.h": "pixman", "pixman-version.h": "pixman",
    "cairo.h": "cairo", "cairo": "cairo", "cairo-xlib.h": "cairo",
    "pango": "pango", "pangocairo.h": "pango",
    "gtk": "gtk", "gdk": "gdk", "gdk-pixbuf": "gdk",
    "glib.h": "glib", "glib": "glib", "glib-object.h": "glib", "gio": "gio",
    "webkit2": "webkit", "webkit": "webkit", "JavaScriptCore": "webkit", "jsc": "webkit",
    "libsoup": "soup", "X11": "X11",
}
# The platform's own headers (the Windows build's), by file.
WINDOWS_HEADER_FILES = {
    "windows.h", "commctrl.h", "objbase.h", "ole2.h", "shellapi.h", "shlobj.h", "wininet.h", "knownfolders.h",
    "exdisp.h", "exdispid.h", "mshtml.h", "mshtmhst.h", "mshtmdid.h", "oleidl.h", "ocidl.h", "docobj.h",
    "shobjidl.h", "urlmon.h", "winreg.h", "shlwapi.h", "windowsx.h", "webview2.h", "eventtoken.h", "wrl/client.h",
}
NEVER_INCLUDED = {"windowsx.h": "its macros clash with the framework's method names"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")


def layer_of(rel):
    parts = rel.split("/")
    for n in range(len(parts), 0, -1):
        key = "/".join(parts[:n])
        if key in LAYERS:
            return LAYERS[key]
    return None


def cmake_commands(text):
    """(name, arguments) of each command in a CMakeLists.txt, comments left out."""
    text = re.sub(r"#[^\n]*", "", text)
    for m in re.finditer(r"([A-Za-z_]\w*)\s*\(((?:[^()]|\([^()]*\))*)\)", text):
        yield m.group(1).lower(), m.group(2).split()


def built_by(src, windows):
    """What one build compiles, as its build files say: the folders that
    add_subdirectory reaches from src/CMakeLists.txt with WIN32 set or not,
    each with its headers and the sources its CMakeLists.txt names on that
    build's side of if(WIN32). Other conditions count as met."""
    folders, sources = set(), set()

    def visit(folder):
        path = os.path.join(src, folder, "CMakeLists.txt")
        if folder in folders or not os.path.exists(path):
            return
        folders.add(folder)
        taken = []  # for each open if(): whether this build takes its branch (None: either)
        with open(path, encoding="utf-8") as f:
            commands = list(cmake_commands(f.read()))
        for name, args in commands:
            if name == "if":
                taken.append(windows if args == ["WIN32"] else (not windows) if args == ["NOT", "WIN32"] else None)
            elif name == "else" and taken:
                taken[-1] = None if taken[-1] is None else not taken[-1]
            elif name == "endif" and taken:
                taken.pop()
            elif False in taken:
                continue
            elif name == "return" and None not in taken:
                return
            elif name == "add_subdirectory" and args:
                visit(os.path.normpath(os.path.join(folder, args[0])).replace(os.sep, "/"))
            elif name in ("add_library", "add_executable", "target_sources"):
                for arg in args:
                    if arg.endswith((".cpp", ".cc", ".c")) and "$" not in arg:
                        sources.add(os.path.normpath(os.path.join(folder, arg)).replace(os.sep, "/"))

    visit(".")
    return folders, sources


def home_folder(rel, src):
    """The nearest folder above `rel` with a CMakeLists.txt: the one that builds it."""
    folder = os.path.dirname(rel)
    while folder and not os.path.exists(os.path.join(src, folder, "CMakeLists.txt")):
        folder = os.path.dirname(folder)
    return folder or "."


def scan(src, build="linux"):
    """The files the build compiles and what each includes, resolved as that build resolves them."""
    folders, sources = built_by(src, build == "windows")
    every = {}
    for root, _, names in os.walk(src):
        for name in names:
            if name.endswith(SOURCES):
                path = os.path.join(root, name)
                every[os.path.relpath(path, src).replace(os.sep, "/")] = path
    files = {rel: path for rel, path in every.items()
             if home_folder(rel, src) in folders and (rel.endswith((".h", ".hpp")) or rel in sources)}
    edges = {}  # rel -> [(kind, target, line number)]
    for rel, path in sorted(files.items()):
        found = []
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quote, name = m.groups()
                if quote == '"':
                    beside = os.path.normpath(os.path.join(os.path.dirname(rel), name))
                    standIn = WINDOWS_HEADERS + "/" + name
                    if build == "windows" and standIn in files:
                        found.append(("file", standIn, number))
                    elif name in every:
                        found.append(("file", name, number))
                    elif beside in every:
                        found.append(("file", beside, number))
                    else:
                        found.append(("missing", name, number))
                elif name.lower() in NEVER_INCLUDED:
                    found.append(("never", name.lower(), number))
                elif name.lower() in WINDOWS_HEADER_FILES:
                    found.append(("library", "windows", number))
                else:
                    library = LIBRARIES.get(name.split("/")[0])
                    if library:
                        found.append(("library", library, number))
        edges[rel] = found
    return files, edges


def allowed(layer, build):
    may = set(ALLOWED[layer])
    if build == "windows" and may & WINDOWS_STANDS_IN_FOR:
        may |= {"win32", "windows"}
    return may


def violations(files, edges, build="linux"):
    """(file, what it includes, the message) for each include the table forbids."""
    out = []
    for rel, found in sorted(edges.items()):
        layer = layer_of(rel)
        if layer is None:
            out.append((rel, "", f"{rel}: in no layer (add its folder to LAYERS)"))
            continue
        may = allowed(layer, build)
        for kind, target, number in found:
            if kind == "file":
                to = layer_of(target)
                if target not in files:
                    out.append((rel, target, f"{rel}:{number}: the {build.capitalize()} build reaches {target}, "
                                             "which it does not build"))
                elif to != layer and to not in may:
                    out.append((rel, target, f"{rel}:{number}: {layer} includes {target} ({to})"))
            elif kind == "never":
                out.append((rel, target, f"{rel}:{number}: includes {target}: {NEVER_INCLUDED[target]}"))
            elif kind == "library" and target not in may:
                out.append((rel, target, f"{rel}:{number}: {layer} includes a {target} header"))
    return out


def unseen_by_app(edges):
    """App files that reach a host, an engine or a toolkit through headers."""
    out = []
    for rel in sorted(edges):
        if layer_of(rel) != "app":
            continue
        seen, todo, reached = {rel}, [rel], set()
        while todo:
            for kind, target, _ in edges.get(todo.pop(), ()):
                if kind == "library":
                    reached.add(target)
                elif kind == "file" and target not in seen:
                    seen.add(target)
                    todo.append(target)
                    reached.add(layer_of(target))
        for what in sorted(reached & APP_NEVER_SEES):
            out.append((rel, what, f"{rel}: app code sees {what} through its headers"))
    return out


def circles(edges):
    unit = lambda rel: os.path.splitext(rel)[0]
    graph = {}
    for rel, found in edges.items():
        graph.setdefault(unit(rel), set())
        for kind, target, _ in found:
            if kind == "file" and unit(target) != unit(rel):
                graph[unit(rel)].add(unit(target))
    # Tarjan's strongly connected components, iteratively.
    index, low, on_stack, stack, result, counter = {}, {}, set(), [], [], [0]
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    component = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        component.append(member)
                        if member == node:
                            break
                    if len(component) > 1:
                        result.append(sorted(component))
    return sorted(result)


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    bad, rings, counted = [], [], set()
    for build in ("linux", "windows"):
        files, edges = scan(src, build)
        counted |= set(files)
        found = violations(files, edges, build) + unseen_by_app(edges)
        bad += [b for b in found if b not in bad]
        rings += [r for r in (" <-> ".join(ring) for ring in circles(edges)) if r not in rings]
    files = counted
    failed = False
    for rel, target, message in bad:
        reason = EXCEPTIONS.get((rel, target))
        print(f"rule (exception: {reason}): {message}" if reason else f"rule: {message}")
        failed = failed or not reason
    for ring in rings:
        reason = CIRCLE_EXCEPTIONS.get(ring)
        print(f"circle (exception: {reason}): {ring}" if reason else f"circle: {ring}")
        failed = failed or not reason
    happening = {(rel, target) for rel, target, _ in bad}
    for stale in sorted(set(EXCEPTIONS) - happening) + sorted(set(CIRCLE_EXCEPTIONS) - set(rings)):
        print("exception that no longer happens (remove it):", stale)
        failed = True
    print(f"include rules: {len(files)} files, {len(bad)} rule violations, {len(rings)} include circles")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
