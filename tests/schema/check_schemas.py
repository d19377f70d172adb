#!/usr/bin/env python3
"""The JSON Schemas under docs/schema/ against every shipped level, the
network and the dictionary (all must pass), and against a few broken files
(each must fail, at the place that is broken).

Usage: check_schemas.py REPO-ROOT. Exits 77 (skipped) without python3-jsonschema.
"""
import copy
import glob
import json
import os
import sys

try:
    import jsonschema
except ImportError:
    print("SKIPPED: python3-jsonschema is missing (scripts/setup installs it)")
    sys.exit(77)

root = sys.argv[1]
passed = failed = 0


def check(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print(f"FAIL: {name} {detail}")


def load(rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return json.load(f)


validators = {}
for kind in ("level", "network", "dictionary"):
    schema = load(f"docs/schema/{kind}.schema.json")
    jsonschema.Draft202012Validator.check_schema(schema)
    validators[kind] = jsonschema.Draft202012Validator(schema)


def errors(kind, doc):
    return sorted(validators[kind].iter_errors(doc), key=lambda e: list(e.absolute_path))


shipped = [("level", os.path.relpath(p, root))
           for p in sorted(glob.glob(os.path.join(root, "resources/data/levels/*.json")))]
check("levels are shipped", len(shipped) >= 10, f"({len(shipped)})")
shipped += [("network", "resources/data/network.json"), ("dictionary", "resources/text/jp-dictionary.json"),
            ("level", "tests/fixtures/levelcheck/levels/a-good.json")]
for kind, rel in shipped:
    errs = errors(kind, load(rel))
    check(f"{rel} follows the {kind} schema", not errs,
          "; ".join(f"{list(e.absolute_path)}: {e.message[:120]}" for e in errs[:3]))

# Broken files: each must fail, and at the key that is broken.
level = load("resources/data/levels/001-flygplatsen.json")
network = load("resources/data/network.json")
dictionary = load("resources/text/jp-dictionary.json")


def broken(doc, change):
    doc = copy.deepcopy(doc)
    change(doc)
    return doc


first_word = next(k for k in dictionary if not k.startswith("_"))
cases = [
    ("level", "a misspelt key", broken(level, lambda d: d.update(timeLimitSecs=90)), []),
    ("level", "a misspelt train key", broken(level, lambda d: d["trains"][0].update(crowdedd=True)),
     ["trains", 0]),
    ("level", "a number as text", broken(level, lambda d: d.update(id=7)), ["id"]),
    ("level", "an unknown kind", broken(level, lambda d: d.update(kind="bonus")), ["kind"]),
    ("level", "a sign without a place", broken(level, lambda d: d["signs"][0].pop("x")), ["signs", 0]),
    ("level", "the checker's misspelt fixture", load("tests/fixtures/levelcheck/levels/b-keys.json"), []),
    ("network", "a colour that is no #rrggbb", broken(network, lambda d: d["lines"][0].update(color="red")),
     ["lines", 0, "color"]),
    ("network", "a station without a name", broken(network, lambda d: d["stations"][0].pop("name")),
     ["stations", 0]),
    ("dictionary", "a word without its reading", broken(dictionary, lambda d: d[first_word].pop("kana")),
     [first_word]),
    ("dictionary", "a tier out of range", broken(dictionary, lambda d: d[first_word].update(tier=9)),
     [first_word, "tier"]),
]
for kind, name, doc, where in cases:
    errs = errors(kind, doc)
    paths = [list(e.absolute_path) for e in errs]
    check(f"{kind}: {name} fails", errs and where in paths, f"(errors at {paths[:3]})")

print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
