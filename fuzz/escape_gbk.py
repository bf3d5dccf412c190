#!/usr/bin/env python3
# Copies a source file with every non-ASCII character written as the octal escapes of its GBK
# bytes, so that clang, which has no GBK execution character set, builds the same string bytes
# as the main build does. Octal escapes stop after three digits, so a digit after one is safe.
# A character that GBK cannot hold can only sit in a comment there; it becomes '?'.
import os
import sys


def escape(character):
    if ord(character) < 0x80:
        return character
    try:
        return "".join("\\%03o" % byte for byte in character.encode("gbk"))
    except UnicodeEncodeError:
        return "?"


source, target = sys.argv[1], sys.argv[2]
with open(source, encoding="utf-8") as f:
    text = f.read()
os.makedirs(os.path.dirname(target), exist_ok=True)
with open(target, "w", encoding="ascii") as f:
    f.write("".join(escape(c) for c in text))
