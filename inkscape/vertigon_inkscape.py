#!/usr/bin/env python3
"""VERTiGON in Inkscape's Extensions menu.

As an extension, Inkscape runs this script with the feature (a hidden
parameter), every field of the feature's .inx as --NAME=VALUE, the
selection as --id=ID and the document as the last argument (or on standard
input); the script runs `vertigon apply` on it and writes the result to
standard output (or to --output=FILE). Fields left at their .inx defaults are not passed, so the
result is the same as `vertigon apply FEATURE IN -o -` with the same --set
options.

    vertigon_inkscape.py --write-inx FOLDER PROGRAM [--bake]
writes one .inx file per feature that PROGRAM's `vertigon apply` takes,
with the fields and panel ranges of `vertigon features`, and this script
beside them; with --bake the script runs PROGRAM, else it looks for the
program as below.
"""

import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr

# The program: VERTIGON_PROGRAM, else this (set by --write-inx --bake), else
# the program of the installation this script belongs to
# (PREFIX/share/inkscape/extensions -> PREFIX/bin), else vertigon on the PATH.
PROGRAM = ""
INX_NS = "http://www.inkscape.org/namespace/inkscape/extension"


def program():
    here = os.path.dirname(os.path.abspath(__file__))
    for candidate in (os.environ.get("VERTIGON_PROGRAM", ""), PROGRAM,
                      os.path.join(here, "..", "..", "..", "bin", "vertigon")):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return shutil.which("vertigon") or "vertigon"


# --- the .inx files -----------------------------------------------------------

NUMBER = r"-?[0-9.]+(?:e[+-]?[0-9]+)?"

# Fields the listing names that no panel control sets.
# Features apply takes only with more than fields: Live Symbol Path needs the
# symbols to strew named (--symbols), which an extension's fields do not say.
NO_EXTENSION = {"live-symbolpath"}

NOT_SET = {"live-3dpath": {"reservedFlag", "centreRatio"},
           "effect-fractalize": {"unevenUnit"}, "filter-fractalize": {"unevenUnit"}}


def parse_listing(text):
    """[(feature, title, [(name, type, min, max, unit, default)])] of the
    features `vertigon apply` takes."""
    features = []
    current = None
    for line in text.splitlines():
        head = re.match(r"^([a-z0-9-]+)  (.*?)  \[vertigon apply\]", line)
        if head:
            current = (head.group(1), head.group(2), [])
            if head.group(1) not in NO_EXTENSION:
                features.append(current)
            continue
        if not line.strip():
            current = None
            continue
        row = re.match(r"^  (\w+) +(\w|-) +(\w+) +(.*?)  +(\S.*)$", line)
        if current is None or not row or row.group(1) == "field":
            continue
        name, key, kind, span, default = row.groups()
        if name in NOT_SET.get(current[0], ()):
            continue
        if key == "-" or kind not in ("Bool", "Int", "Int16", "UInt32", "Double", "Point"):
            continue
        span = re.sub(r"\s*\(slider[^)]*\)", "", span)
        unit = ""
        lo, hi = "-1000000000", "1000000000"
        m = re.match(r"^(%s) \.\. (%s)(?: (%%|pt|deg))?" % (NUMBER, NUMBER), span)
        if m:
            lo, hi, unit = m.group(1), m.group(2), m.group(3) or ""
        elif re.match(r"^\d+(, \d+)+$", span):
            values = span.split(", ")
            lo, hi = values[0], values[-1]
        elif kind != "Bool" and span != "by variant":
            continue  # a seed or a field the panel does not show
        if kind == "Point":
            both = re.findall(NUMBER, default)
            if len(both) != 2:
                continue
            for suffix, value in zip((".h", ".v"), both):
                current[2].append((name + suffix, "Double", lo, hi, unit, value))
            continue
        value = re.match(NUMBER, default)
        if not value:
            continue
        current[2].append((name, kind, lo, hi, unit, value.group(0)))
    return features


def clamp(value, lo, hi):
    return str(min(max(float(value), float(lo)), float(hi)))


def inx_text(feature, title, fields):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<inkscape-extension xmlns="%s">' % INX_NS,
             "  <name>%s</name>" % escape(title),
             "  <id>org.vertigon.%s</id>" % feature,
             '  <param name="feature" type="string" gui-hidden="true">%s</param>' % feature]
    for name, kind, lo, hi, unit, default in fields:
        label = quoteattr(name + (" (%s)" % unit if unit else ""))
        if kind == "Bool":
            lines.append('  <param name="%s" type="bool" gui-text=%s>%s</param>'
                         % (name, label, "true" if default != "0" else "false"))
        elif kind == "Double":
            lines.append('  <param name="%s" type="float" precision="3" min="%s" max="%s" '
                         'gui-text=%s>%s</param>' % (name, lo, hi, label, clamp(default, lo, hi)))
        else:
            lines.append('  <param name="%s" type="int" min="%s" max="%s" gui-text=%s>%s</param>'
                         % (name, int(float(lo)), int(float(hi)), label,
                            int(float(clamp(default, lo, hi)))))
    lines += ["  <effect>",
              "    <object-type>all</object-type>",
              '    <effects-menu><submenu name="VERTiGON"/></effects-menu>',
              "  </effect>",
              '  <script><command location="inx" interpreter="python">'
              "vertigon_inkscape.py</command></script>",
              "</inkscape-extension>", ""]
    return "\n".join(lines)


def write_inx(folder, program_path, bake):
    listing = subprocess.run([program_path, "features"], check=True,
                             capture_output=True, text=True).stdout
    os.makedirs(folder, exist_ok=True)
    features = parse_listing(listing)
    titles = [title for _, title, _ in features]
    for feature, title, fields in features:
        if titles.count(title) > 1:
            title += " (%s)" % feature
        with open(os.path.join(folder, "vertigon_%s.inx" % feature), "w", encoding="utf-8") as f:
            f.write(inx_text(feature, title, fields))
    with open(os.path.abspath(__file__), encoding="utf-8") as f:
        script = f.read()
    if bake:
        script = re.sub(r'^PROGRAM = ".*"$', "PROGRAM = %r" % os.path.abspath(program_path),
                        script, count=1, flags=re.M)
    target = os.path.join(folder, "vertigon_inkscape.py")
    with open(target, "w", encoding="utf-8") as f:
        f.write(script)
    os.chmod(target, 0o755)
    return len(features)


# --- running a feature ----------------------------------------------------------

def inx_defaults(feature):
    """The fields of the feature's .inx and their defaults as Inkscape
    passes them."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vertigon_%s.inx" % feature)
    defaults = {}
    for param in ET.parse(path).getroot().iter("{%s}param" % INX_NS):
        if param.get("name") != "feature":
            defaults[param.get("name")] = (param.get("type"), param.text or "")
    return defaults


def same(kind, given, default):
    if kind in ("int", "float"):
        try:
            return float(given) == float(default)
        except ValueError:
            return False
    return given == default


def run(argv):
    feature, ids, values, files, output = None, [], [], [], None
    for arg in argv:
        if arg.startswith("--id="):
            ids.append(arg[5:])
        elif arg.startswith("--output="):
            output = arg[9:]
        elif arg.startswith("--feature="):
            feature = arg[10:]
        elif arg.startswith("--") and "=" in arg:
            name, value = arg[2:].split("=", 1)
            values.append((name, value))
        elif not arg.startswith("--"):
            files.append(arg)
    if not feature:
        sys.stderr.write("vertigon_inkscape.py: no --feature given\n")
        return 2
    defaults = inx_defaults(feature)
    command = [program(), "--quiet", "apply", feature, files[-1] if files else "-", "-o", "-"]
    for i in ids:
        command += ["--select", i]
    for name, value in values:
        if name not in defaults:
            continue  # Inkscape's own arguments (--selected-nodes, ...)
        kind, default = defaults[name]
        if same(kind, value, default):
            continue
        if kind == "bool":
            value = "1" if value == "true" else "0"
        command += ["--set", "%s=%s" % (name, value)]
    try:
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except OSError as e:
        sys.stderr.write("vertigon_inkscape.py: cannot run %s: %s (set VERTIGON_PROGRAM, or run "
                         "make install-inkscape again)\n" % (command[0], e.strerror))
        return 1
    if result.returncode != 0:
        sys.stderr.write(result.stderr.decode("utf-8", "replace"))
        return result.returncode
    if output:
        with open(output, "wb") as f:
            f.write(result.stdout)
    else:
        sys.stdout.buffer.write(result.stdout)
    return 0


def main():
    argv = sys.argv[1:]
    if argv[:1] == ["--write-inx"] and len(argv) in (3, 4):
        count = write_inx(argv[1], argv[2], argv[3:] == ["--bake"])
        print("wrote %d extensions to %s" % (count, argv[1]))
        return 0
    return run(argv)


if __name__ == "__main__":
    sys.exit(main())
