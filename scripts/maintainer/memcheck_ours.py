#!/usr/bin/env python3
"""memcheck_ours.py XML DIR -- reads the XML report of valgrind's memcheck on
an Octave session and fails when an error is ours.

An error (an invalid read or write, a use of an uninitialised value, a bad
free, ...) is ours when the innermost frame of its stack that is not
plumbing -- valgrind's own wrappers, the C library, the C++ runtime, the math
library, the loader -- lies in an object under DIR, where the plug-ins and
libvariate.so are.

A definitely or indirectly lost block is ours when any frame of its
allocation stack lies under DIR, whoever allocated it: a host call made by a
plug-in may allocate on the plug-in's behalf and lose the block because of
the order of the plug-in's calls (Octave 7.3 loses the dimension list that
mxGetNumberOfDimensions caches when the array is then duplicated or
converted). Octave's own leaks, with no plug-in on their stack, do not count.

Octave's other errors are counted, and those with a plug-in further up their
stack are listed, but they do not fail the check.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

LOST = ("Leak_DefinitelyLost", "Leak_IndirectlyLost")
PLUMBING = re.compile(r"(vgpreload_|ld-linux|libc\.so|libstdc\+\+\.so|libm\.so|libgcc_s\.so)")


def frames(error):
    stack = error.find("stack")
    return [] if stack is None else stack.findall("frame")


def describe(frame):
    fn = frame.findtext("fn") or "?"
    where = frame.findtext("file")
    line = frame.findtext("line")
    obj = os.path.basename(frame.findtext("obj") or "?")
    return f"{fn} ({where}:{line})" if where else f"{fn} [{obj}]"


def summary(error):
    what = error.findtext("kind")
    text = error.findtext("what") or error.findtext("xwhat/text") or ""
    return f"{what}: {text}"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: memcheck_ours.py XML DIR")
    report, ours_dir = sys.argv[1], os.path.realpath(sys.argv[2])

    def is_ours(frame):
        obj = frame.findtext("obj")
        return obj is not None and os.path.realpath(obj).startswith(ours_dir + os.sep)

    ours, theirs, involving = [], 0, []
    for error in ET.parse(report).getroot().iter("error"):
        stack = frames(error)
        first = next((f for f in stack if not PLUMBING.search(f.findtext("obj") or "")), None)
        if error.findtext("kind") in LOST:
            mine = any(is_ours(f) for f in stack)
        else:
            mine = first is not None and is_ours(first)
        if mine:
            ours.append(error)
        else:
            theirs += 1
            if any(is_ours(f) for f in stack):
                involving.append(error)

    for error in involving:
        print("Octave's, with a plug-in further up the stack:", summary(error))
        for f in frames(error)[:8]:
            print("    " + describe(f))
    for error in ours:
        print("OURS:", summary(error))
        for f in frames(error)[:12]:
            print("    " + describe(f))
    print(f"memcheck: {len(ours)} errors in our code, {theirs} in Octave's")
    sys.exit(1 if ours else 0)


if __name__ == "__main__":
    main()
