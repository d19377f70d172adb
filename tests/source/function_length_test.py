#!/usr/bin/env python3
"""The reader of function_length.py on small sources: every function of
each case is found with its body's length, and nothing else is; then the
report over all the cases with a limit of 3 lines names each longer
function with its file and line, and fails."""
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
checker = os.path.join(here, "function_length.py")

# (file name, source, the functions it holds as "line name length")
CASES = [
    ("free.cpp", """
namespace a {
int shortOne() {
  int x = 1;
  return x;
}
int longOne(int y) {
  y++;
  y++;
  y++;
  return y;
}
}  // namespace a
""", ["2 shortOne 2", "6 longOne 4"]),
    # Lambdas and local classes are lines of the function that holds them.
    ("lambda.cpp", """
void Outer::Go() const {
  struct Local {
    int v;
  };
  auto f = [](int v) {
    return v;
  };
  f(1);
}
""", ["1 Outer::Go 7"]),
    # Braces in comments, strings and characters, and a preprocessor line,
    # open or close nothing.
    ("literals.cpp", """
#define OPEN {
const char* s = "}}}";
char c = '{';
const char* r = R"x(}} { )x";
int f() {  // }
  /* { */ return 1;
}
int g() { return 1'000; }
char32_t h() {
  return U'}';
}
""", ["5 f 1", "8 g 0", "9 h 1"]),
    # Member functions in a class, a constructor's brace initialisers, a
    # template's parameter list and a default argument of braces.
    ("members.hpp", """
template <class T>
struct Box {
  T v{};
  int w{2};
  Box(T x, int y) : v{x}, w(y) {
    w++;
    w++;
    w++;
    w++;
  }
  int Small() const { return w; }
  void Long(std::string_view s = {}) {
    w++;
    w++;
    w++;
    w++;
  }
  auto Back() -> std::vector<int>::iterator { return {}; }
};
""", ["5 Box 4", "11 Small 0", "12 Long 4", "18 Back 0"]),
    # A return type with parentheses in its template arguments, an operator,
    # and tables of braces at namespace level, which are data.
    ("returns.cpp", """
const int table[][2] = {
    {1, 2},
    {3, 4},
};
std::function<bool(int)> Run::payFrom(int member) {
  return [member](int yen) {
    return yen > member;
  };
}
bool Point::operator==(const Point& o) const {
  return X == o.X;
}
""", ["5 Run::payFrom 3", "10 Point::operator== 1"]),
]


def run(*args):
    return subprocess.run([sys.executable, checker, *args], capture_output=True, text=True)


def main():
    failed = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, source, want in CASES:
            with open(os.path.join(tmp, name), "w", encoding="utf-8") as f:
                f.write(source[1:])
            p = run("-list", os.path.join(tmp, name))
            got = []
            for line in p.stdout.splitlines():
                length, where, func = line.split()
                got.append(f"{where.split(':')[1]} {func} {length}")
            if got != want or p.returncode != 0:
                failed.append(f"{name}: exit {p.returncode}\n  got  {got}\n  want {want}\n{p.stderr}")

        p = run("-max", "3", tmp)
        report = [line.replace(tmp + os.sep, "") for line in p.stdout.splitlines()]
        want = [
            "free.cpp:6: longOne is 4 lines (at most 3)",
            "lambda.cpp:1: Outer::Go is 7 lines (at most 3)",
            "members.hpp:5: Box is 4 lines (at most 3)",
            "members.hpp:12: Long is 4 lines (at most 3)",
            "4 function(s) over 3 lines: split them into parts",
        ]
        if report != want or p.returncode != 1:
            failed.append(f"report: exit {p.returncode} (want 1)\n  got  {report}\n  want {want}")
        p = run("-max", "7", tmp)
        if p.stdout or p.returncode != 0:
            failed.append(f"limit 7: exit {p.returncode} (want 0), printed {p.stdout!r}")
        p = run(os.path.join(tmp, "missing"))
        if p.returncode != 2 or "not found" not in p.stderr:
            failed.append(f"missing path: exit {p.returncode} (want 2), said {p.stderr!r}")
        # A file the reader cannot pair up stops the check instead of hiding
        # its functions.
        for name, source, said in [("open.cpp", "int f() {\n  if (x) {\n}\n", "open.cpp:1: a '{' is never closed"),
                                   ("close.cpp", "int f() {\n}\n}\n", "close.cpp:3: a '}' closes nothing")]:
            with open(os.path.join(tmp, name), "w", encoding="utf-8") as f:
                f.write(source)
            p = run(os.path.join(tmp, name))
            if p.returncode != 2 or said not in p.stderr:
                failed.append(f"{name}: exit {p.returncode} (want 2), said {p.stderr!r} (want {said!r})")

    for f in failed:
        print("FAIL", f)
    if failed:
        return 1
    print(f"{len(CASES)} sources read as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
