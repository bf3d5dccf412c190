#!/usr/bin/env python3
# Copies a source file with every non-ASCII character written as the octal escapes of its GBK
# bytes, so that every compiler builds the same GBK string bytes without an execution character
# set of its own (clang has none). A #line first makes diagnostics name the source itself. Octal escapes stop after three digits, so a digit after one is safe.
# A character that GBK cannot hold can only sit in a comment there; it becomes '?'. Inside a
# u8"..." literal the escapes are of the UTF-8 bytes, as a u8 literal's bytes always are.
#
# A fixed text, FIXED_TEXT("..." "...") in a source (console/output.h), is written in the copy
# as FIXED_TEXT(gbk, utf8): its literals as GBK bytes where they stood, then the same literals
# as UTF-8 bytes on the last line (the lines below keep their numbers), so the console's UTF-8
# form of a menu is made here from the one text the source holds. Its characters must all be
# GBK's, and its escapes the plain ones that mean the same bytes in both forms.
#   tools/escape_gbk.py SOURCE COPY
#   tools/escape_gbk.py --fixed-texts LIST ROOT SOURCE...
# The second form writes every fixed text of the sources (paths relative to ROOT), each with
# the place it is written, as initializers {"path:line", FIXED_TEXT(gbk, utf8)}, for the tests.
import os
import re
import sys

LITERAL = r'"(?:[^"\\\n]|\\.)*"'
FIXED_TEXT = re.compile(r"\bFIXED_TEXT\((\s*(?:%s\s*)+)\)" % LITERAL)
PLAIN_ESCAPES = set("ntr\\\"'")


def escape(character, encoding="gbk"):
    if ord(character) < 0x80:
        return character
    try:
        return "".join("\\%03o" % byte for byte in character.encode(encoding))
    except UnicodeEncodeError:
        return "?"


def escape_text(text, encoding):
    return "".join(escape(c, encoding) for c in text)


def fail(source, text, at, why):
    line = text.count("\n", 0, at) + 1
    sys.exit("%s:%d: error: %s" % (source, line, why))


def fixed_forms(source, text, match):
    """The literals of one FIXED_TEXT as the copy writes them: GBK in their places, then UTF-8."""
    literals = match.group(1)
    for escape_match in re.finditer(r"\\(.)", literals):
        if escape_match.group(1) not in PLAIN_ESCAPES:
            fail(source, text, match.start(), "a fixed text's escape \\%s is not one of \\n \\t \\r \\\\ \\\" \\'"
                 % escape_match.group(1))
    for character in re.sub(r"\s", "", literals):
        if ord(character) >= 0x80:
            try:
                gbk = character.encode("gbk")
            except UnicodeEncodeError:
                fail(source, text, match.start(), "a fixed text holds %r, which GBK cannot hold" % character)
            if gbk.decode("gbk") != character:
                fail(source, text, match.start(), "a fixed text holds %r, which GBK holds as another" % character)
    utf8 = " ".join(escape_text(literal, "utf-8") for literal in re.findall(LITERAL, literals))
    return escape_text(literals, "gbk"), utf8


def escaped_copy(source, text):
    def rewrite(match):
        gbk, utf8 = fixed_forms(source, text, match)
        return "FIXED_TEXT(%s, %s)" % (gbk, utf8)

    text = FIXED_TEXT.sub(rewrite, text)
    # Splitting on a captured pattern puts the u8 literals at the odd places.
    parts = re.split(r'(u8"[^"\\\n]*")', text)
    return "".join(escape_text(part, "utf-8" if i % 2 else "gbk") for i, part in enumerate(parts))


def line_directive(source):
    return '#line 1 "%s"\n' % os.path.abspath(source).replace("\\", "\\\\").replace('"', '\\"')


def read(source):
    with open(source, encoding="utf-8") as f:
        return f.read()


def write(target, text):
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    with open(target, "w", encoding="ascii") as f:
        f.write(text)


def fixed_text_list(target, root, sources):
    entries = []
    for relative in sources:
        text = read(os.path.join(root, relative))
        for match in FIXED_TEXT.finditer(text):
            gbk, utf8 = fixed_forms(relative, text, match)
            gbk = " ".join(re.findall(LITERAL, gbk))
            place = "%s:%d" % (relative, text.count("\n", 0, match.start()) + 1)
            entries.append('{"%s", FIXED_TEXT(%s, %s)},\n' % (place, gbk, utf8))
    write(target, "// Every fixed text of the program's sources (tools/escape_gbk.py).\n" + "".join(entries))


if len(sys.argv) >= 4 and sys.argv[1] == "--fixed-texts":
    fixed_text_list(sys.argv[2], sys.argv[3], sys.argv[4:])
else:
    source, target = sys.argv[1], sys.argv[2]
    write(target, line_directive(source) + escaped_copy(source, read(source)))
