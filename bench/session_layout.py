#!/usr/bin/env python3
# The members of the static libraries whose code and read-only data a session touches, for
# cmake/static_layout.ld: reads the link map of the static roster and, for each of one or more
# runs of that same binary, two traces: the instructions it ran (bench/code_trace, on the real
# processor) and the data it read and wrote (valgrind's lackey, --trace-mem=yes; its own
# instructions are left aside, valgrind's processor choosing other string functions). Prints,
# for each run in turn, the members it touched that no earlier run touched, as the linker
# script's patterns. The program's own objects are grouped in the script by what they do, not
# here. The data trace misses what valgrind's run does not do (the vDSO's lookup at start-up,
# the other string functions), so the script gathers the read-only data of every member whose
# code it gathers as well. With --windows, prints instead how many 64 KiB windows of each of
# the binary's loaded segments each run touched (what becomes resident) and what it touched
# outside the gathered sections.
#   bench/session_layout.py MAP CODE_TRACE DATA_TRACE [CODE_TRACE DATA_TRACE]... [--windows BINARY]
# bench/layout.sh makes the map and the traces.
import bisect
import collections
import re
import subprocess
import sys

WINDOW = 64 * 1024  # the kernel's fault-around: cached pages it maps around a touched one
LIBRARIES = ("libc.a", "libstdc++.a", "libgcc.a", "libgcc_eh.a", "libtinfo.a")


def map_sections(path):
    """(output section, address, size, input file) of every input section in a GNU ld map."""
    found = []
    output = None
    started = False
    pending = False
    for line in open(path, encoding="utf-8", errors="replace"):
        line = line.rstrip("\n")
        if line.startswith("Linker script and memory map"):
            started = True
            continue
        if not started:
            continue
        head = re.match(r"^(\.\S+|__\S+)(\s+0x[0-9a-f]+\s+0x[0-9a-f]+)?\s*$", line)
        if head:
            output = head.group(1)
            continue
        if re.match(r"^ \S+\s*$", line):
            pending = True  # a long input section name, its address on the next line
            continue
        entry = re.match(r"^ (\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if entry and (entry.group(1) or pending) and not (entry.group(1) or "").startswith("*"):
            found.append((output, int(entry.group(2), 16), int(entry.group(3), 16), entry.group(4).strip()))
        pending = False
    return found


def traced_addresses(path, kinds):
    """The addresses of the binary (below 8 MiB) a trace holds, of the kinds of access given
    (lackey's I for an instruction, L, S and M for data)."""
    addresses = set()
    for line in open(path, encoding="utf-8", errors="replace"):
        if line.startswith("==") or line[:2].strip() not in kinds:
            continue
        parts = line[2:].strip().split(",")
        if len(parts) == 2:
            try:
                address = int(parts[0], 16)
            except ValueError:
                continue
            if address < 0x800000:
                addresses.add(address)
    return sorted(addresses)


def member_pattern(input_file):
    """The linker script's pattern for a library member, None for anything else."""
    member = re.match(r"^(?:.*/)?([^/(]+)\(([^)]+)\)$", input_file)
    if member and member.group(1) in LIBRARIES:
        return "*%s:%s" % (member.group(1), member.group(2))
    if re.match(r"^(?:.*/)?crt[^/]*\.o$", input_file):
        return "*" + input_file.split("/")[-1]
    return None


def touched(addresses, start, size):
    at = bisect.bisect_left(addresses, start)
    return at < len(addresses) and addresses[at] < start + size


def kind_of(output):
    if output.startswith(".text"):
        return "text"
    if output.startswith(".rodata"):
        return "rodata"
    return None


def members(sections, traces):
    seen = set()
    for number, addresses in enumerate(traces):
        for kind in ("text", "rodata"):
            listed = []
            for output, start, size, input_file in sections:
                pattern = member_pattern(input_file)
                if kind_of(output) != kind or not pattern or size == 0 or (kind, pattern) in seen:
                    continue
                if touched(addresses, start, size):
                    seen.add((kind, pattern))
                    listed.append(pattern)
            print("run %d, %s: %d members" % (number + 1, kind, len(listed)))
            for pattern in listed:
                print("    " + pattern)


def windows(sections, traces, binary):
    segments = []
    headers = subprocess.run(["readelf", "-lW", binary], capture_output=True, text=True, check=True).stdout
    for line in headers.splitlines():
        fields = line.split()
        if fields and fields[0] == "LOAD":
            start = int(fields[2], 16) & ~0xFFF
            end = (int(fields[2], 16) + int(fields[5], 16) + 0xFFF) & ~0xFFF
            segments.append((start, end, "".join(fields[6:-1])))
    for number, addresses in enumerate(traces):
        print("run %d:" % (number + 1))
        total = 0
        for start, end, flags in segments:
            pages = sorted({a >> 12 for a in addresses if start <= a < end})
            hit = sorted({(page << 12) & ~(WINDOW - 1) for page in pages})
            kib = sum((min(w + WINDOW, end) - max(w, start)) // 1024 for w in hit)
            total += kib
            print("  %-4s %4d KiB: %3d pages touched in %2d windows, %4d KiB resident"
                  % (flags, (end - start) // 1024, len(pages), len(hit), kib))
        print("  all %d KiB" % total)
        strays = collections.Counter()
        for output, start, size, input_file in sections:
            if kind_of(output) and ".session" not in output and size and touched(addresses, start, size):
                strays[(output, input_file.split("/")[-1])] += size
        for (output, name), size in sorted(strays.items()):
            print("  outside the gathered part: %s %s (%d bytes)" % (output, name, size))


def main(arguments):
    binary = None
    if "--windows" in arguments:
        at = arguments.index("--windows")
        binary = arguments[at + 1]
        arguments = arguments[:at] + arguments[at + 2:]
    if len(arguments) < 3 or len(arguments) % 2 == 0:
        sys.exit("usage: session_layout.py MAP CODE_TRACE DATA_TRACE [CODE_TRACE DATA_TRACE]... [--windows BINARY]")
    sections = map_sections(arguments[0])
    traces = []
    for code, data in zip(arguments[1::2], arguments[2::2]):
        traces.append(sorted(set(traced_addresses(code, ("I",))) | set(traced_addresses(data, ("L", "S", "M")))))
    if binary:
        windows(sections, traces, binary)
    else:
        members(sections, traces)


if __name__ == "__main__":
    main(sys.argv[1:])
