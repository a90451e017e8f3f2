#!/usr/bin/env python3
"""Writes libc/wctype/tables.h, the C.UTF-8 locale's character properties,
from the Unicode Character Database files of Debian's unicode-data package:

    python3 libc/wctype/gen_tables.py [UCD-DIRECTORY] > libc/wctype/tables.h

UCD-DIRECTORY defaults to /usr/share/unicode.  Every code point gets a
record: its <wctype.h> classes, its wcwidth and its simple case mappings
(as differences, so runs of letters share a record).  The records are
looked up in two levels: the high bits of the code point pick a block of
BLOCK code points, identical blocks are stored once.

The classes:
  upper   Uppercase, or a simple lowercase mapping of its own
  lower   Lowercase, or a simple uppercase mapping of its own
  alpha   Alphabetic, and the decimal digits other than '0'-'9' (C keeps
          iswdigit to those ten, and iswalnum should hold for the others)
  digit   '0'-'9';  xdigit  '0'-'9', 'A'-'F', 'a'-'f'
  space   '\\t'-'\\r', and the separators (Zs, Zl, Zp) but the no-break ones
          (U+00A0, U+2007, U+202F)
  blank   '\\t' and the space separators (Zs) but the no-break ones
  cntrl   the controls (Cc) and the line and paragraph separators
  print   every assigned code point but controls, separators Zl and Zp,
          and surrogates
  graph   print but space
  punct   graph but alnum
Widths: 0 for U+0000, combining marks (Mn, Me), format characters (Cf)
but U+00AD and the prepended concatenation marks (U+0600 ...), and the
conjoining Hangul vowels and final consonants (U+1160-U+11FF,
U+D7B0-U+D7FF); 2 for East Asian Wide and Fullwidth; -1 for what is not
printable; else 1.
"""

import os
import sys

BLOCK = 256
MAX_CODE = 0x10FFFF

UPPER, LOWER, ALPHA, DIGIT, XDIGIT, SPACE, BLANK, CNTRL, PUNCT, PRINT, GRAPH = (1 << i for i in range(11))
CLASS_NAMES = ["UPPER", "LOWER", "ALPHA", "DIGIT", "XDIGIT", "SPACE", "BLANK", "CNTRL", "PUNCT", "PRINT", "GRAPH"]
NO_BREAK_SPACES = {0x00A0, 0x2007, 0x202F}


def ranges(field):
    """'0041..005A' or '0041' as a range."""
    if ".." in field:
        first, last = field.split("..")
        return range(int(first, 16), int(last, 16) + 1)
    return range(int(field, 16), int(field, 16) + 1)


def read_property_file(path, wanted):
    """The code points of each wanted property of a file of 'range ; property' lines."""
    found = {name: set() for name in wanted}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split(";")]
            if fields[1] in found:
                found[fields[1]].update(ranges(fields[0]))
    return found


def read_unicode_data(path):
    """category, simple upper and simple lower mapping of every assigned code point."""
    data = {}
    with open(path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split(";") for line in f if line.strip()]
    i = 0
    while i < len(rows):
        fields = rows[i]
        code = int(fields[0], 16)
        record = (fields[2], int(fields[12], 16) if fields[12] else code,
                  int(fields[13], 16) if fields[13] else code)
        if fields[1].endswith(", First>"):
            last = int(rows[i + 1][0], 16)
            for c in range(code, last + 1):
                data[c] = (fields[2], c, c)
            i += 2
            continue
        data[code] = record
        i += 1
    return data


def read_wide(path):
    wide = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            code_range, width = [x.strip() for x in line.split(";")]
            if width in ("W", "F"):
                wide.update(ranges(code_range))
    return wide


def version(ucd):
    with open(os.path.join(ucd, "DerivedCoreProperties.txt"), encoding="utf-8") as f:
        first = f.readline()
    # "# DerivedCoreProperties-15.0.0.txt"
    return first.split("-", 1)[1].rsplit(".txt", 1)[0]


def properties(ucd):
    data = read_unicode_data(os.path.join(ucd, "UnicodeData.txt"))
    core = read_property_file(os.path.join(ucd, "DerivedCoreProperties.txt"),
                              ["Alphabetic", "Uppercase", "Lowercase"])
    wide = read_wide(os.path.join(ucd, "EastAsianWidth.txt"))
    prepended = read_property_file(os.path.join(ucd, "PropList.txt"),
                                   ["Prepended_Concatenation_Mark"])["Prepended_Concatenation_Mark"]
    records = []
    for c in range(MAX_CODE + 1):
        if c not in data:
            records.append(NO_CHARACTER)
            continue
        category, upper, lower = data[c]
        bits = 0
        if c in core["Uppercase"] or lower != c:
            bits |= UPPER
        if c in core["Lowercase"] or upper != c:
            bits |= LOWER
        if c in core["Alphabetic"] or (category == "Nd" and not 0x30 <= c <= 0x39):
            bits |= ALPHA
        if 0x30 <= c <= 0x39:
            bits |= DIGIT
        if 0x30 <= c <= 0x39 or 0x41 <= c <= 0x46 or 0x61 <= c <= 0x66:
            bits |= XDIGIT
        separator = category in ("Zs", "Zl", "Zp") and c not in NO_BREAK_SPACES
        if 0x09 <= c <= 0x0D or separator:
            bits |= SPACE
        if c == 0x09 or (category == "Zs" and c not in NO_BREAK_SPACES):
            bits |= BLANK
        if category in ("Cc", "Zl", "Zp"):
            bits |= CNTRL
        if category not in ("Cc", "Zl", "Zp", "Cs"):
            bits |= PRINT
            if not bits & SPACE:
                bits |= GRAPH
                if not bits & (ALPHA | DIGIT):
                    bits |= PUNCT
        if c == 0:
            width = 0
        elif not bits & PRINT:
            width = -1
        elif (category in ("Mn", "Me") or (category == "Cf" and c != 0x00AD and c not in prepended)
              or 0x1160 <= c <= 0x11FF or 0xD7B0 <= c <= 0xD7FF):
            width = 0
        elif c in wide:
            width = 2
        else:
            width = 1
        records.append((bits, width, upper - c, lower - c))
    return records


NO_CHARACTER = (0, -1, 0, 0)


def build(records):
    # Record 0 is that of a code point that is no character.
    distinct = {NO_CHARACTER: 0}
    record_of = []
    for r in records:
        record_of.append(distinct.setdefault(r, len(distinct)))
    blocks = {}
    block_of = []
    for start in range(0, MAX_CODE + 1, BLOCK):
        block = tuple(record_of[start:start + BLOCK])
        block_of.append(blocks.setdefault(block, len(blocks)))
    return list(distinct), list(blocks), block_of


def c_array(type_name, name, values, per_line=16):
    lines = ["constexpr %s %s[%d] = {" % (type_name, name, len(values))]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    ucd = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    records, blocks, block_of = build(properties(ucd))
    index_type = "uint8_t" if len(records) <= 256 else "uint16_t"
    block_type = "uint8_t" if len(blocks) <= 256 else "uint16_t"
    out = [
        "// Generated by libc/wctype/gen_tables.py from the Unicode Character",
        "// Database %s; do not edit.  Regenerate with" % version(ucd),
        "//     python3 libc/wctype/gen_tables.py > libc/wctype/tables.h",
        "#ifndef LIBC_WCTYPE_TABLES_H",
        "#define LIBC_WCTYPE_TABLES_H",
        "",
        "#include <stdint.h>",
        "",
        "namespace libc {",
        "",
        'constexpr const char UNICODE_VERSION[] = "%s";' % version(ucd),
        "constexpr uint32_t PROPERTY_BLOCK = %d;" % BLOCK,
        "",
    ]
    for i, name in enumerate(CLASS_NAMES):
        out.append("constexpr uint16_t CLASS_%s = 1u << %d;" % (name, i))
    out += [
        "",
        "// A code point's classes, wcwidth, and simple case mappings as differences;",
        "// record 0 is that of a code point that is no character.",
        "struct character_properties {",
        "    uint16_t classes;",
        "    int8_t width;",
        "    int32_t to_upper;",
        "    int32_t to_lower;",
        "};",
        "",
        "constexpr character_properties PROPERTY_RECORDS[%d] = {" % len(records),
    ]
    for bits, width, up, low in records:
        out.append("    {0x%x, %d, %d, %d}," % (bits, width, up, low))
    out.append("};")
    out.append("")
    out.append("// The block of each run of PROPERTY_BLOCK code points.")
    out.append(c_array(block_type, "PROPERTY_BLOCK_OF", block_of))
    out.append("")
    out.append("// Each distinct block: a record index per code point.")
    flat = [i for block in blocks for i in block]
    out.append(c_array(index_type, "PROPERTY_INDEX", flat, 32))
    out += ["", "}  // namespace libc", "", "#endif"]
    print("\n".join(out))
    sys.stderr.write("%d records, %d distinct blocks of %d\n" % (len(records), len(blocks), BLOCK))


if __name__ == "__main__":
    main()
