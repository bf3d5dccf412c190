#!/usr/bin/env python3
# Copies a source file with every non-ASCII character written as the octal escapes of its GBK
# bytes, so that every compiler builds the same GBK string bytes without an execution character
# set of its own (clang has none). A #line first makes diagnostics name the source itself. Octal escapes stop after three digits, so a digit after one is safe.
# A character that GBK cannot hold can only sit in a comment there; it becomes '?'. Inside a
# u8"..." literal the escapes are of the UTF-8 bytes, as a u8 literal's bytes always are.
import os
import re
import sys


def escape(character, encoding="gbk"):
    if ord(character) < 0x80:
        return character
    try:
        return "".join("\\%03o" % byte for byte in character.encode(encoding))
    except UnicodeEncodeError:
        return "?"


def escape_text(text, encoding):
    return "".join(escape(c, encoding) for c in text)


source, target = sys.argv[1], sys.argv[2]
with open(source, encoding="utf-8") as f:
    text = f.read()
os.makedirs(os.path.dirname(target), exist_ok=True)
# Splitting on a captured pattern puts the u8 literals at the odd places.
parts = re.split(r'(u8"[^"\\\n]*")', text)
with open(target, "w", encoding="ascii") as f:
    f.write('#line 1 "%s"\n' % os.path.abspath(source).replace("\\", "\\\\").replace('"', '\\"'))
    f.write("".join(escape_text(part, "utf-8" if i % 2 else "gbk") for i, part in enumerate(parts)))
