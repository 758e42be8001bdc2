#!/usr/bin/env python3
"""Reads the program's resource script (res/velnariquorleth.rc) and writes the
table the Linux build takes its resources from, so that both builds read one
source:

  resource_table.h    the artwork files and the dialog templates, as plain data
  resource_blobs.S    the artwork files, built in (.incbin)
  resource_index.cpp  the index the layer looks the built-in files up in

Usage: resource_table.py SCRIPT OUTDIR [--blobs] [--depends FILE]

Only what the script uses is understood: ICON, BITMAP and CURSOR lines, and
DIALOGEX blocks with STYLE, EXSTYLE, CAPTION and FONT and PUSHBUTTON or
CONTROL lines. Anything else that is not a comment, a preprocessor line or a
block the Linux build has no use for (VERSIONINFO, RT_MANIFEST) is an error, as
is a style name missing from STYLES: the two builds must not read one file
differently.
"""
import os
import re
import sys

STYLES = {
    "WS_CHILD": 0x40000000,
    "WS_VISIBLE": 0x10000000,
    "WS_DISABLED": 0x08000000,
    "WS_CLIPSIBLINGS": 0x04000000,
    "WS_CLIPCHILDREN": 0x02000000,
    "WS_CAPTION": 0x00C00000,
    "WS_BORDER": 0x00800000,
    "WS_SYSMENU": 0x00080000,
    "WS_MINIMIZEBOX": 0x00020000,
    "WS_GROUP": 0x00020000,
    "WS_TABSTOP": 0x00010000,
    "WS_POPUP": 0x80000000,
    "WS_EX_APPWINDOW": 0x00040000,
    "DS_SETFONT": 0x00000040,
    "DS_FIXEDSYS": 0x00000008,
    "DS_CENTER": 0x00000800,
    "DS_MODALFRAME": 0x00000080,
    "BS_PUSHBUTTON": 0x00000000,
    "BS_DEFPUSHBUTTON": 0x00000001,
    "BS_OWNERDRAW": 0x0000000B,
}

# What a PUSHBUTTON line is, before its own style: as the resource compiler has it.
PUSHBUTTON_STYLE = STYLES["WS_CHILD"] | STYLES["WS_VISIBLE"] | STYLES["WS_TABSTOP"] | STYLES["BS_PUSHBUTTON"]
# A CONTROL line is a visible child unless its style says NOT WS_VISIBLE.
CONTROL_STYLE = STYLES["WS_CHILD"] | STYLES["WS_VISIBLE"]

KINDS = {"ICON": "Icon", "BITMAP": "Bitmap", "CURSOR": "Cursor"}


class ScriptError(Exception):
    pass


def number(text):
    text = text.strip()
    try:
        return int(text, 0)
    except ValueError:
        raise ScriptError(f"not a number: {text!r}")


def style_value(expression, base=0):
    """A style expression: names and numbers joined by |, each maybe after NOT."""
    value = base
    for part in expression.split("|"):
        part = part.strip()
        negate = part.startswith("NOT ")
        if negate:
            part = part[4:].strip()
        if part in STYLES:
            bits = STYLES[part]
        else:
            bits = number(part)
        value = value & ~bits if negate else value | bits
    return value & 0xFFFFFFFF


def split_arguments(text):
    """Comma-separated arguments, strings kept whole."""
    parts, current, in_string = [], "", False
    for ch in text:
        if ch == '"':
            in_string = not in_string
            current += ch
        elif ch == "," and not in_string:
            parts.append(current.strip())
            current = ""
        else:
            current += ch
    parts.append(current.strip())
    return parts


def unquote(text):
    text = text.strip()
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise ScriptError(f"not a string: {text!r}")
    return text[1:-1]


def logical_lines(source):
    source = re.sub(r"/\*.*?\*/", "", source, flags=re.S)
    for raw in source.splitlines():
        line = re.sub(r"//.*$", "", raw).strip()
        if line and not line.startswith("#"):
            yield line


def parse(source):
    files, dialogs = [], []
    lines = list(logical_lines(source))
    i = 0
    while i < len(lines):
        words = lines[i].split(None, 2)
        if len(words) >= 3 and words[1] in KINDS:
            files.append({"kind": KINDS[words[1]], "id": number(words[0]), "file": unquote(words[2])})
            i += 1
        elif len(words) >= 2 and words[1] == "DIALOGEX":
            dialog, i = parse_dialog(lines, i)
            dialogs.append(dialog)
        elif len(words) >= 2 and words[1] == "RT_MANIFEST":
            i += 1
        elif len(words) >= 2 and words[1] == "VERSIONINFO":
            i = skip_block(lines, i)
        else:
            raise ScriptError(f"not understood: {lines[i]!r}")
    return files, dialogs


def skip_block(lines, i):
    depth = 0
    i += 1
    while i < len(lines):
        if lines[i] == "BEGIN":
            depth += 1
        elif lines[i] == "END":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    raise ScriptError("a block without its END")


def parse_dialog(lines, i):
    head = lines[i].split(None, 2)
    x, y, cx, cy = (number(v) for v in split_arguments(head[2])[:4])
    dialog = {"id": number(head[0]), "x": x, "y": y, "cx": cx, "cy": cy, "style": 0, "exStyle": 0,
              "title": "", "pointSize": 0, "weight": 0, "italic": 0, "charset": 0, "typeface": "", "items": []}
    i += 1
    while lines[i] != "BEGIN":
        keyword, _, rest = lines[i].partition(" ")
        if keyword == "STYLE":
            dialog["style"] = style_value(rest)
        elif keyword == "EXSTYLE":
            dialog["exStyle"] = style_value(rest)
        elif keyword == "CAPTION":
            dialog["title"] = unquote(rest)
        elif keyword == "FONT":
            args = split_arguments(rest)
            dialog["pointSize"] = number(args[0])
            dialog["typeface"] = unquote(args[1])
            if len(args) > 2:
                dialog["weight"] = number(args[2])
            if len(args) > 3:
                dialog["italic"] = number(args[3])
            if len(args) > 4:
                dialog["charset"] = number(args[4])
        else:
            raise ScriptError(f"not understood in dialog {dialog['id']}: {lines[i]!r}")
        i += 1
    # A dialog with a font has DS_SETFONT, as the resource compiler gives it.
    if dialog["typeface"]:
        dialog["style"] |= STYLES["DS_SETFONT"]
    i += 1
    while lines[i] != "END":
        keyword, _, rest = lines[i].partition(" ")
        args = split_arguments(rest)
        if keyword == "PUSHBUTTON":
            text, control_id, ix, iy, icx, icy = args[:6]
            style = style_value(args[6], PUSHBUTTON_STYLE) if len(args) > 6 else PUSHBUTTON_STYLE
            ex_style = style_value(args[7]) if len(args) > 7 else 0
            window_class = "BUTTON"
        elif keyword == "CONTROL":
            text, control_id, window_class, style_text, ix, iy, icx, icy = args[:8]
            window_class = unquote(window_class).upper()
            style = style_value(style_text, CONTROL_STYLE)
            ex_style = style_value(args[8]) if len(args) > 8 else 0
        else:
            raise ScriptError(f"not understood in dialog {dialog['id']}: {lines[i]!r}")
        dialog["items"].append({"id": number(control_id), "title": unquote(text), "windowClass": window_class,
                                "style": style, "exStyle": ex_style, "x": number(ix), "y": number(iy),
                                "cx": number(icx), "cy": number(icy)})
        i += 1
    return dialog, i + 1


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def table_header(files, dialogs):
    out = ["// Generated from the resource script by cmake/resource_table.py: do not edit.",
           "#pragma once", "", "namespace resource_table {", "",
           "enum class FileKind { Bitmap, Icon, Cursor };", "",
           "struct File {", "  FileKind kind;", "  unsigned id;", "  const char* name;  // in res/", "};", "",
           "struct DialogItem {", "  unsigned id;", "  unsigned long style;", "  unsigned long exStyle;",
           "  short x, y, cx, cy;", "  const char* windowClass;", "  const char* title;", "};", "",
           "struct Dialog {", "  unsigned id;", "  unsigned long style;", "  unsigned long exStyle;",
           "  short x, y, cx, cy;", "  const char* title;", "  unsigned short pointSize;",
           "  unsigned short weight;", "  unsigned char italic;", "  unsigned char charset;",
           "  const char* typeface;", "  const DialogItem* items;", "  unsigned itemCount;", "};", "",
           "inline constexpr File kFiles[] = {"]
    for f in files:
        out.append(f"    {{FileKind::{f['kind']}, {f['id']}, {c_string(f['file'])}}},")
    out.append("};")
    out.append("")
    for d in dialogs:
        out.append(f"inline constexpr DialogItem kDialog{d['id']}Items[] = {{")
        for it in d["items"]:
            out.append(f"    {{{it['id']}, 0x{it['style']:08X}, 0x{it['exStyle']:08X}, {it['x']}, {it['y']}, "
                       f"{it['cx']}, {it['cy']}, {c_string(it['windowClass'])}, {c_string(it['title'])}}},")
        out.append("};")
    out.append("")
    out.append("inline constexpr Dialog kDialogs[] = {")
    for d in dialogs:
        out.append(f"    {{{d['id']}, 0x{d['style']:08X}, 0x{d['exStyle']:08X}, {d['x']}, {d['y']}, {d['cx']}, "
                   f"{d['cy']}, {c_string(d['title'])}, {d['pointSize']}, {d['weight']}, {d['italic']}, "
                   f"{d['charset']}, {c_string(d['typeface'])}, kDialog{d['id']}Items, {len(d['items'])}}},")
    out.append("};")
    out.append("")
    out.append("}  // namespace resource_table")
    return "\n".join(out) + "\n"


def blobs(files, res_dir):
    asm = [".section .rodata"]
    index = ["// Generated from the resource script by cmake/resource_table.py: do not edit.",
             '#include "platform/resources/embedded.h"', "namespace resources {"]
    entries = []
    for f in files:
        sym = f"res_{f['id']}_{f['kind'].lower()}"
        path = os.path.join(res_dir, f["file"])
        asm += [".balign 16", f".global {sym}_begin", f"{sym}_begin:", f'.incbin "{path}"',
                f".global {sym}_end", f"{sym}_end:"]
        index += [f'extern "C" const unsigned char {sym}_begin[];', f'extern "C" const unsigned char {sym}_end[];']
        entries.append(f"    {{EmbeddedKind::{f['kind']}, {f['id']}, {sym}_begin, {sym}_end}},")
    asm.append('.section .note.GNU-stack,"",@progbits')
    index += ["const std::vector<EmbeddedFile>& EmbeddedFiles() {",
              "  static const std::vector<EmbeddedFile> files = {"] + entries + \
             ["  };", "  return files;", "}", "}  // namespace resources"]
    return "\n".join(asm) + "\n", "\n".join(index) + "\n"


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    script, out_dir = argv[1], argv[2]
    with open(script, encoding="utf-8") as f:
        source = f.read()
    try:
        files, dialogs = parse(source)
    except (ScriptError, IndexError, ValueError) as error:
        print(f"{script}: {error}", file=sys.stderr)
        return 1
    res_dir = os.path.dirname(os.path.abspath(script))
    os.makedirs(out_dir, exist_ok=True)
    write_if_changed(os.path.join(out_dir, "resource_table.h"), table_header(files, dialogs))
    if "--blobs" in argv:
        asm, index = blobs(files, res_dir)
        write_if_changed(os.path.join(out_dir, "resource_blobs.S"), asm)
        write_if_changed(os.path.join(out_dir, "resource_index.cpp"), index)
    if "--depends" in argv:
        # The artwork files, one per line, for the build's dependencies.
        write_if_changed(argv[argv.index("--depends") + 1],
                         "\n".join(os.path.join(res_dir, f["file"]) for f in files) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
