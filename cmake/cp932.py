#!/usr/bin/env python3
"""Writes a copy of a UTF-8 C++ source whose ordinary narrow string and character literals hold
CP932 (Shift-JIS) bytes, as g++ -fexec-charset=CP932 would make them.

clang knows no other execution charset than UTF-8; it copies the bytes of a narrow literal that is
not valid UTF-8 verbatim, so compiling these copies gives the game's CP932 strings in a clang build.
Only literals change: comments, code and u8/u/U/L literals stay as they are, so a comment that CP932
cannot hold never matters. A literal that CP932 cannot hold stops the build, naming file and line
(g++ refuses it the same way). The conversion is iconv's, the one g++ uses. A second byte 0x5C
(a backslash) is written as the escape of a backslash, so it stays one byte and escapes nothing.

usage: cp932.py SOURCE COPY
"""
import os
import subprocess
import sys

ENCODED_PREFIXES = {"u8", "u", "U", "L"}


def literal_runs(text):
    """Yields (start, end, raw) of every run of non-ASCII characters inside an ordinary narrow
    literal; raw tells a raw string literal."""
    i, n = 0, len(text)
    token_start = None  # start of the identifier or number just before i, if any

    def non_ascii_runs(start, end, raw):
        j = start
        while j < end:
            if ord(text[j]) < 128:
                j += 1
                continue
            k = j
            while k < end and ord(text[k]) >= 128:
                k += 1
            yield j, k, raw
            j = k

    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                # a backslash-newline continues a line comment
                i += 2 if text.startswith("\\\n", i) else 1
            token_start = None
            continue
        if c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            token_start = None
            continue
        if c == '"' or c == "'":
            prefix = text[token_start:i] if token_start is not None else ""
            if c == "'" and prefix[:1].isdigit():  # digit separator of a number
                i += 1
                continue
            raw = c == '"' and prefix.endswith("R") and prefix[:-1] in ENCODED_PREFIXES | {""}
            encoded = (prefix[:-1] if raw else prefix) in ENCODED_PREFIXES
            if raw:
                open_end = text.find("(", i + 1)
                if open_end < 0:
                    raise ValueError(f"line {text.count(chr(10), 0, i) + 1}: raw string without '('")
                closing = ")" + text[i + 1:open_end] + '"'
                end = text.find(closing, open_end + 1)
                if end < 0:
                    raise ValueError(f"line {text.count(chr(10), 0, i) + 1}: unterminated raw string")
                body_start, body_end, i = open_end + 1, end, end + len(closing)
            else:
                j = i + 1
                while j < n and text[j] != c and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                body_start, body_end, i = i + 1, min(j, n), min(j + 1, n)
            if not encoded:
                yield from non_ascii_runs(body_start, body_end, raw)
            token_start = None
            continue
        if c.isalnum() or c == "_":
            if token_start is None:
                token_start = i
        elif not (c == "." and token_start is not None and text[token_start].isdigit()):
            token_start = None
        i += 1


def iconv(strings):
    result = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP932"], input="\n".join(strings).encode(),
                            capture_output=True)
    if result.returncode != 0:
        return None
    return result.stdout.split(b"\n")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, copy = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8", newline="") as f:
        text = f.read()
    try:
        runs = list(literal_runs(text))
    except ValueError as e:
        sys.exit(f"{source}: {e}")
    out = text.encode()
    if runs:
        strings = [text[a:b] for a, b, _ in runs]
        converted = iconv(strings)
        if converted is None or len(converted) != len(runs):
            for (a, _, _), s in zip(runs, strings):
                if iconv([s]) is None:
                    sys.exit(f"{source}:{text.count(chr(10), 0, a) + 1}: CP932 cannot hold \"{s}\"")
            sys.exit(f"{source}: iconv failed")
        parts, last = [], 0
        for (a, b, raw), bytes_ in zip(runs, converted):
            parts.append(text[last:a].encode())
            # A second byte 0x5C ("\\") would start an escape sequence outside a raw string.
            parts.append(bytes_ if raw else bytes_.replace(b"\\", b"\\\\"))
            last = b
        parts.append(text[last:].encode())
        out = b"".join(parts)
    os.makedirs(os.path.dirname(os.path.abspath(copy)), exist_ok=True)
    tmp = copy + ".tmp"
    with open(tmp, "wb") as f:
        f.write(out)
    os.replace(tmp, copy)


if __name__ == "__main__":
    main()
