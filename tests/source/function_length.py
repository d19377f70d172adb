#!/usr/bin/env python3
"""No function in the C++ sources is longer than a limit.

Usage: function_length.py [-max N] [-list] PATH...

Reads every .cpp, .hpp and .inc file under each PATH (a folder or a file),
finds every function body (free functions, member functions defined in or
out of their class, constructors with initialiser lists; lambdas and local
classes count as lines of the function that holds them) and prints one line
per function over N lines (default 80):

    src/sim/run.cpp:252: Run::Step is 92 lines (at most 80)

A function's length is the number of lines of its body: those between the
line of its opening brace and the line of its closing brace. Exit status 1
when any function is too long, 2 on a bad path or a file whose braces do not
pair up, 0 otherwise. -list prints
every function with its length instead.

This is a cheap reader, not a compiler: it drops comments, strings and
preprocessor lines, then follows the braces. A brace at namespace or class
level opens a function body when what stands before it (since the last ';',
'{' or '}') ends in a parameter list, optionally followed by qualifiers,
a trailing return type or a constructor's initialiser list.
"""
import os
import re
import sys

KEYWORDS_NOT_FUNCTIONS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof",
                          "decltype", "static_assert", "requires", "noexcept", "alignas", "__attribute__"}


class Unreadable(Exception):
    """The braces of a file do not pair up, so its functions cannot be told."""


def digit_separator(text, i):
    """Whether the quote at i separates digits (1'000) rather than opening a
    character literal (with or without a prefix: U'a')."""
    k = i
    while k > 0 and (text[k - 1].isalnum() or text[k - 1] in "_'"):
        k -= 1
    return k < i and text[k].isdigit()


def strip(text):
    """The text with comments, string and character literals and
    preprocessor lines blanked out; newlines are kept so line numbers hold."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
            continue
        if c in " \t":
            out.append(c)
            i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 40])
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + m.group(1) + '"'
            end = text.find(close, i + m.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + "".join(ch for ch in text[i:end] if ch == "\n"))
            i = end
            continue
        if c == '"' or (c == "'" and not digit_separator(text, i)):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def strip_templates(head):
    """head without template<...> introducers, so 'template <class T>' does
    not read as a class."""
    while True:
        m = re.search(r"\btemplate\s*<", head)
        if not m:
            return head
        depth, k = 0, m.end() - 1
        while k < len(head):
            if head[k] == "<":
                depth += 1
            elif head[k] == ">":
                depth -= 1
                if depth == 0:
                    break
            k += 1
        head = head[:m.start()] + " " + head[k + 1:]


def top_level(s, ch):
    """Whether ch occurs in s outside () and [] nesting."""
    depth = 0
    for c in s:
        if c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
        elif c == ch and depth == 0:
            return True
    return False


NAME = (r"((?:[A-Za-z_]\w*\s*::\s*)*operator\s*(?:\(\)|[^\w\s(]+|\w[\w\s:<>*&]*?)"
        r"|~?[A-Za-z_]\w*(?:\s*<[^(){};]*>)?(?:\s*::\s*~?[A-Za-z_]\w*(?:\s*<[^(){};]*>)?)*)\s*\(")
AFTER_PARAMS = re.compile(r"^(?:const|volatile|noexcept(?:\([^)]*\))?|override|final|mutable|constexpr|&|&&|\s)*"
                          r"(?:->[^={]*|:.*|requires.*)?$", re.S)


def classify(head):
    """What a brace at namespace or class level opens, from the text before
    it: ('function', name), ('init', None) for an initialiser, or
    ('scope', None) for a namespace, a class or an extern block."""
    h = strip_templates(head).strip()
    if re.match(r"^(?:inline\s+)?namespace\b", h) or re.match(r'^extern\s*""', h):
        return "scope", None
    if re.match(r"^(?:typedef\s+)?(?:class|struct|union|enum)\b", h) and "(" not in h.split(":")[0]:
        return "scope", None
    lam = re.search(r"([A-Za-z_]\w*)\s*=\s*\[[^\]]*\]\s*(?:\([^{]*\))?[^={;]*$", h)
    if lam:
        return "function", lam.group(1)
    for m in re.finditer(NAME, h):
        before = h[:m.start()]
        if top_level(before, "=") or top_level(before, "("):
            continue
        name = re.sub(r"\s+", "", m.group(1))
        if name.split("::")[-1] in KEYWORDS_NOT_FUNCTIONS:
            continue
        depth, k = 0, m.end() - 1
        while k < len(h):
            if h[k] == "(":
                depth += 1
            elif h[k] == ")":
                depth -= 1
                if depth == 0:
                    break
            k += 1
        if k < len(h) and AFTER_PARAMS.match(h[k + 1:].strip()):
            return "function", name
    if top_level(h, "=") or re.search(r"[\w>\]]\s*$", h):
        return "init", None
    return "scope", None


def functions(path):
    """(name, first line, length) of every function body in the file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        s = strip(f.read())
    found = []
    # Each open brace: (kind, line, name); kind 'scope' (namespace, class,
    # extern block), 'function', 'init' (an initialiser at scope level) or
    # 'inner' (any brace inside a function or an initialiser).
    stack = []
    parens = 0  # open '(' at namespace or class level: a default argument's braces
    head_start = 0
    line = 1
    i = 0
    n = len(s)
    while i < n:
        c = s[i]
        if c == "\n":
            line += 1
        elif c in "()" and all(k == "scope" for k, _, _ in stack):
            parens += 1 if c == "(" else -1
        elif c == "{":
            if any(k != "scope" for k, _, _ in stack):
                stack.append(("inner", line, None))
            elif parens > 0:
                stack.append(("init", line, None))
            else:
                kind, name = classify(s[head_start:i])
                if kind == "function" and re.search(r"\)[^()]*(?<!:):(?!:)[^{}]*[\w>]\s*$", s[head_start:i]):
                    kind = "init"  # a member's brace initialiser in a constructor's list: b_{b}
                stack.append((kind, line, name))
                if kind == "scope":
                    head_start = i + 1
        elif c == "}":
            if not stack:
                raise Unreadable(f"{path}:{line}: a '}}' closes nothing")
            kind, start_line, name = stack.pop()
            if kind == "function":
                found.append((name, start_line, max(0, line - start_line - 1)))
            if kind in ("function", "scope"):
                head_start = i + 1
            # After an 'init' brace the head goes on: it may still open a
            # constructor's body or end in ';'.
        elif c == ";":
            if all(k == "scope" for k, _, _ in stack):
                head_start = i + 1
        i += 1
    if stack:
        raise Unreadable(f"{path}:{stack[-1][1]}: a '{{' is never closed")
    return found


def main(argv):
    limit = 80
    listing = False
    dirs = []
    k = 0
    while k < len(argv):
        if argv[k] == "-max":
            limit = int(argv[k + 1])
            k += 2
            continue
        if argv[k] == "-list":
            listing = True
        else:
            dirs.append(argv[k])
        k += 1
    if not dirs:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    over = 0
    files = 0
    for d in dirs:
        if os.path.isfile(d):
            paths = [d]
        elif os.path.isdir(d):
            paths = []
            for dirpath, dirnames, filenames in os.walk(d):
                dirnames.sort()
                paths += [os.path.join(dirpath, fn) for fn in sorted(filenames)]
        else:
            print(f"function_length: {d}: not found", file=sys.stderr)
            return 2
        for path in paths:
            if not path.endswith((".cpp", ".hpp", ".inc")):
                continue
            files += 1
            try:
                found = functions(path)
            except Unreadable as e:
                print(f"function_length: {e}", file=sys.stderr)
                return 2
            for name, start, length in found:
                if listing:
                    print(f"{length:5d} {path}:{start}: {name}")
                elif length > limit:
                    over += 1
                    print(f"{path}:{start}: {name} is {length} lines (at most {limit})")
    if files == 0:
        print("function_length: no C++ files found", file=sys.stderr)
        return 2
    if over and not listing:
        print(f"{over} function(s) over {limit} lines: split them into parts")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
