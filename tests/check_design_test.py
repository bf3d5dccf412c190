#!/usr/bin/env python3
"""tools/check_design's state rule bites on both object formats: a library of small objects,
built by g++ (ELF) and by MinGW's g++ (PE), with writable data of every kind, some of it in
the terminal's object under the names the other twin may hold. Exactly the data that is not
allowed is named, and the check fails.

  tests/check_design_test.py
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COMPILERS = {".o": "g++", ".obj": "x86_64-w64-mingw32-g++-posix"}

# Initialized, zeroed, function-local and file-local writable data.
OTHER = """
int counter = 1;
int zeroed;
int bump() { static int calls; return ++calls + counter + zeroed; }
namespace { volatile int resized; }
int touch() { return resized; }
"""
# A name each twin's terminal may hold, and one the other twin's list allows.
TERMINAL = """
namespace { volatile int resized; volatile bool input_mode_changed; }
int touch_terminal() { return resized + input_mode_changed; }
"""
NOT_ALLOWED = ["counter", "zeroed", "bump()::calls", "(anonymous namespace)::resized"]
EXPECTED = {
    ".o": [f"other.cpp.o: writable data {name}" for name in NOT_ALLOWED]
    + ["terminal.cpp.o: writable data (anonymous namespace)::input_mode_changed"],
    ".obj": [f"other.cpp.obj: writable data {name}" for name in NOT_ALLOWED]
    + ["terminal.cpp.obj: writable data (anonymous namespace)::resized"],
}


def library(folder, suffix):
    objects = []
    for name, text in (("other.cpp", OTHER), ("terminal.cpp", TERMINAL)):
        source = os.path.join(folder, name)
        with open(source, "w") as f:
            f.write(text)
        objects.append(os.path.join(folder, name + suffix))
        subprocess.run([COMPILERS[suffix], "-O1", "-x", "c++", "-c", source, "-o", objects[-1]], check=True)
    archive = os.path.join(folder, "libroster_core.a")
    subprocess.run(["ar", "rcs", archive] + objects, check=True)
    return archive


def main():
    missing = [c for c in COMPILERS.values() if shutil.which(c) is None]
    if missing:
        print("skipped: no " + ", ".join(missing) + " (Debian's g++-mingw-w64-x86-64-posix)")
        return 77
    failed = False
    for suffix, expected in EXPECTED.items():
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.run([os.path.join(ROOT, "tools", "check_design"), library(folder, suffix)],
                                 capture_output=True, text=True)
        # Each line: "member: writable data name (section)".
        told = sorted(line.rsplit(" (", 1)[0] for line in run.stderr.splitlines())
        if run.returncode != 1 or told != sorted(expected):
            print(f"{suffix} objects: status {run.returncode}, told:\n{run.stderr}expected:\n" + "\n".join(expected))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
