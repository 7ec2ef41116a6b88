"""Compares two folders of built plug-ins: the same plug-ins and shared
libraries, each plug-in compiled from the same sources with the same flags of
the build table, and linked to the same shared libraries of the toolbox.

    python3 scripts/maintainer/compare_plugins.py REFERENCE OTHER

REFERENCE is the mex/ folder of a CMake tree, OTHER a folder that another
build made from the same tables (the package's install, build_toolbox.m's
output), both for the same host. What each plug-in was compiled from and
how is read from its debugging information, which every build keeps (-g):
one compile unit per source, named by its path and recording the options
that shape the code (DW_AT_producer). So the comparison is of what was
built, not of what a build meant to do:

  - the plug-ins (*.mex*) and shared libraries (lib*.so) of the two folders;
  - per plug-in and shared library, its toolbox sources (commands/NAME.cpp,
    lib/FOLDER/NAME.cpp, as paths from the repository's root);
  - per source, the flags of commands/build.txt the compiler recorded, and
    the optimisation level; every table flag the compiler records must be
    there (the language, fp-contract, fast-math, visibility);
  - per file, the toolbox's shared libraries it needs (DT_NEEDED).

The interface marker lib/gateway/interface_marker.cpp is the CMake trees'
alone: mkoctfile --mex -R2018a adds its own, and without the interleaved
interface it is empty.

Exits 0 when the folders agree, else 1 with every difference printed.
"""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_TABLE = os.path.join(ROOT, "commands", "build.txt")
CMAKE_ONLY = {"lib/gateway/interface_marker.cpp"}
SOURCE = re.compile(r"(?:^|/)((?:commands|lib/[a-z_0-9]+)/[a-z_0-9]+\.cpp)$")


def table_flags():
    """The words of the table's flags lines: {"flags": [...], "flags-x86": [...]}."""
    lines = {"flags": [], "flags-x86": []}
    with open(BUILD_TABLE) as table:
        for line in table:
            words = line.split()
            if words and words[0] in lines:
                lines[words[0]] = words[1:]
    return lines


def artifacts(folder):
    return sorted(f for f in os.listdir(folder)
                  if re.search(r"\.mex[a-z0-9]*$", f) or re.match(r"lib.*\.so$", f))


def compile_units(path):
    """{source: (recorded table flags, optimisation)} of the toolbox's sources."""
    dump = subprocess.run(["readelf", "--debug-dump=info", "--dwarf-depth=1", path],
                          capture_output=True, text=True, check=True).stdout
    units = {}
    producer = None
    for line in dump.splitlines():
        m = re.search(r"DW_AT_producer\s*:.*?: (GNU .*)$", line) or \
            re.search(r"DW_AT_producer\s*:\s*(GNU .*)$", line)
        if m:
            producer = m.group(1).split()
            continue
        m = re.search(r"DW_AT_name\s*:(?:.*\): |\s*)(\S.*?)\s*$", line)
        if m and producer is not None:
            source = SOURCE.search(m.group(1))
            if source and source.group(1) not in CMAKE_ONLY:
                levels = [w for w in producer if re.match(r"-O[0-3sgz]?$", w)]
                units[source.group(1)] = (frozenset(w for w in producer if w in FLAGS),
                                          levels[-1] if levels else "-O0")
            producer = None
    return units


def needed(path, ours):
    dynamic = subprocess.run(["readelf", "-d", path], capture_output=True, text=True,
                             check=True).stdout
    return sorted(set(re.findall(r"\(NEEDED\).*\[(.*)\]", dynamic)) & ours)


def main():
    reference, other = sys.argv[1], sys.argv[2]
    problems = []
    files = artifacts(reference)
    if files != artifacts(other):
        problems.append("the files differ: %s against %s" % (files, artifacts(other)))
    ours = {f for f in files if f.startswith("lib")}
    for name in sorted(set(files) & set(artifacts(other))):
        a = compile_units(os.path.join(reference, name))
        b = compile_units(os.path.join(other, name))
        if not a:
            problems.append("%s: no compile unit of the toolbox (built without -g?)" % name)
        if sorted(a) != sorted(b):
            problems.append("%s: built from %s against %s" % (name, sorted(a), sorted(b)))
        for source in sorted(set(a) & set(b)):
            if a[source] != b[source]:
                problems.append("%s: %s compiled with %s %s against %s %s" % (
                    name, source, sorted(a[source][0]), a[source][1],
                    sorted(b[source][0]), b[source][1]))
            if not RECORDED <= a[source][0]:
                problems.append("%s: %s lacks the table's %s" % (
                    name, source, sorted(RECORDED - a[source][0])))
        na = needed(os.path.join(reference, name), ours)
        nb = needed(os.path.join(other, name), ours)
        if na != nb:
            problems.append("%s: needs %s against %s" % (name, na, nb))
    for p in problems:
        print("compare_plugins: " + p)
    print("compare_plugins: %s: %d files, %s" % (other, len(files),
                                                 "the same" if not problems else "DIFFERENT"))
    return 1 if problems else 0


TABLE_FLAGS = table_flags()
FLAGS = set(TABLE_FLAGS["flags"]) | set(TABLE_FLAGS["flags-x86"])
# The table's flags GCC records in every compile unit: all but the warnings
# (the x86 flags exist on 32-bit builds alone; where present they are
# compared all the same).
RECORDED = {f for f in TABLE_FLAGS["flags"] if not f.startswith("-W")}

if __name__ == "__main__":
    sys.exit(main())
