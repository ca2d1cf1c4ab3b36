#!/usr/bin/env python3
"""The Inkscape extensions run as Inkscape runs them: the wrapper with every
parameter of the feature's .inx at its default as --NAME=VALUE, the
selection as --id= and the document as a file (or on standard input) gives
what `vertigon apply` gives; changed fields become --set; a refused field
fails with the program's reason and writes nothing.
    inkscape_wrapper_test.py PROGRAM EXTENSIONS_FOLDER STAR_SVG"""
import glob
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

program, folder, star = sys.argv[1:4]
wrapper = os.path.join(folder, "vertigon_inkscape.py")
ns = "{http://www.inkscape.org/namespace/inkscape/extension}"
env = dict(os.environ, VERTIGON_PROGRAM=program)
failures = []


def inkscape_args(inx, changed):
    """The arguments Inkscape passes: every parameter, changed ones replaced."""
    args = []
    for param in ET.parse(inx).getroot().iter(ns + "param"):
        name = param.get("name")
        value = changed.get(name, param.text or "")
        if param.get("type") == "float" and name not in changed:
            value = "%.3f" % float(value)  # as Inkscape writes a float
        args.append("--%s=%s" % (name, value))
    return args


def run(command, stdin=None):
    with open(stdin, "rb") if stdin else open(os.devnull, "rb") as f:
        return subprocess.run(command, stdin=f, capture_output=True, env=env)


def apply(feature, settings):
    command = [program, "apply", feature, star, "-o", "-", "--select", "star"]
    for s in settings:
        command += ["--set", s]
    return run(command)


inxs = sorted(glob.glob(os.path.join(folder, "vertigon_*.inx")))
if len(inxs) < 10:
    failures.append("only %d extensions" % len(inxs))
for inx in inxs:
    feature = os.path.basename(inx)[len("vertigon_"):-len(".inx")]
    listed = run([program, "features", feature]).stdout.decode()
    if "[vertigon apply]" not in listed:
        failures.append("%s: an extension for a feature apply does not take" % feature)
    expected = apply(feature, [])
    got = run(["python3", wrapper, "--id=star"] + inkscape_args(inx, {}) + [star])
    if got.returncode != 0 or got.stdout != expected.stdout or not expected.stdout:
        failures.append("%s: the wrapper differs from apply: %s" % (feature, got.stderr.decode()))

# Changed fields, the document on standard input, and a refused field.
cases = [
    ("live-circle", {"copies": "8", "keepAngle": "true"}, ["copies=8", "keepAngle=1"], None),
    ("effect-lens", {"lensKind": "2", "twirlAmount": "240.000"}, ["lensKind=2", "twirlAmount=240.000"],
     "stdin"),
    ("live-border", {"stepMode": "3", "stepCount": "8"}, ["stepMode=3", "stepCount=8"], None),
]
for feature, changed, settings, how in cases:
    inx = os.path.join(folder, "vertigon_%s.inx" % feature)
    args = ["python3", wrapper, "--id=star"] + inkscape_args(inx, changed)
    got = run(args, stdin=star) if how == "stdin" else run(args + [star])
    expected = apply(feature, settings)
    if got.returncode != 0 or got.stdout != expected.stdout:
        failures.append("%s %s: differs from apply --set: %s" % (feature, changed, got.stderr.decode()))
inx = os.path.join(folder, "vertigon_live-circle.inx")
got = run(["python3", wrapper, "--id=star"] + inkscape_args(inx, {"anchorRadial": "20"}) + [star])
if got.returncode == 0 or got.stdout or b"anchorRadial cannot be set" not in got.stderr:
    failures.append("a disabled field was not refused: %r" % got.stderr)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
