#!/usr/bin/env python3
"""Draws the include graph of the folders of src/, from the code's own #include lines.

  scripts/include-graph.py            the floors, top first, and each folder's arrows (text)
  scripts/include-graph.py --dot      the same graph for Graphviz (dot -Tsvg)
  scripts/include-graph.py --check    fails when an arrow runs up or sideways, or goes round,
                                      in src/ or in tests/

An arrow A -> B means a file of src/A includes a header of src/B. The floors are those the
CMake libraries link in (src/CMakeLists.txt): an arrow may only go to a lower floor.

The tests mirror src/: a file of tests/A (A a folder of src/) tests src/A and may include the
headers of src/A and of the floors below it, as the test links only that library. A header of
the tests themselves (tests/support/Windows.h, tests/board/BoardDir.h) counts as what it
includes, so a fixture that brings up the window set reaches src/app.
"""
import pathlib
import re
import sys

FLOORS = [
    ["app"],
    ["extras", "colors_shapes", "chalkboard", "help"],
    ["board"],
    ["toolkit"],
    ["media", "platform"],
    ["files"],
]
# The test folders that mirror no folder of src/, and the floor of what they test.
TEST_FOLDERS = {
    "reliability": "app",  # the whole program, or the library whose faults a test tries
    "assets": "toolkit",   # the files as the toolkit's pictures and the engine read them
    "support": None,       # shared helpers: each counts as what it includes
}
# Test folders that are no C++ tests of a floor: the probes of this check, and scripts.
TEST_FOLDERS_SKIPPED = {"layers", "e2e", "wayland", "package"}
# Tests that reach above their folder's floor, and why. The check fails when one of them no
# longer does, so that the list only shrinks.
TESTS_ABOVE_THEIR_FLOOR = {
    "board/BoardDir.h": "the board's fixture: the board window, brought up by the window set",
    "board/BoardDir.cpp": "the board's fixture: the board window, brought up by the window set",
    "board/tst_tiles.cpp": "the tiles as the board window composes them (it is their host)",
    "board/tst_keyboard.cpp": "the keyboard as the board window composes it (it is its host)",
    "extras/tst_letters.cpp": "an area of the board, on the board window",
    "extras/tst_music.cpp": "an area of the board, on the board window",
    "extras/tst_recorder.cpp": "an area of the board, on the board window",
    "extras/tst_volume.cpp": "an area of the board, on the board window",
    "chalkboard/tst_chalkboard.cpp": "the window as the window set shows it, from the board and back",
    "colors_shapes/tst_colorsshapes.cpp": "the window as the window set shows it",
    "colors_shapes/tst_navigation.cpp": "the ways between this window, the board and the ChalkBoard",
    "help/tst_readme.cpp": "the Read Me window as the board's menu opens it",
    "platform/tst_platform_x11.cpp": "the key lock as the board window takes and keeps it under X",
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/[^"]+"', re.M)
INCLUDE_PATH = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/([^"]+)"', re.M)


def graph(src):
    edges = {}
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        targets = set()
        for f in folder.rglob("*"):
            if f.suffix in (".h", ".cpp"):
                for target in INCLUDE.findall(f.read_text(errors="replace")):
                    if target != folder.name and (src / target).is_dir():
                        targets.add(target)
        edges[folder.name] = targets
    return edges


def test_problems(root, floor):
    """What the files of tests/ include above their folder's floor (see the module's text)."""
    src, tests = root / "src", root / "tests"
    reached_by = {}  # a test file -> the src folders it reaches, through test headers too

    def reached(path, seen=()):
        if path in reached_by:
            return reached_by[path]
        folders = set()
        for target, rest in INCLUDE_PATH.findall(path.read_text(errors="replace")):
            header = tests / target / rest
            if header.is_file() and header not in seen:
                folders |= reached(header, seen + (path,))
            elif (src / target / rest).is_file():
                folders.add(target)
        reached_by[path] = folders
        return folders

    problems, exempt_used = [], set()
    for folder in sorted(p for p in tests.iterdir() if p.is_dir()):
        name = folder.name
        if name in TEST_FOLDERS_SKIPPED:
            continue
        if name in TEST_FOLDERS:
            own = TEST_FOLDERS[name]
        elif name in floor:
            own = name
        else:
            problems.append(f"tests/{name} mirrors no folder of src/: add it to TEST_FOLDERS")
            continue
        if own is None:
            continue
        for f in sorted(folder.rglob("*")):
            if f.suffix not in (".h", ".cpp"):
                continue
            key = str(f.relative_to(tests))
            above = sorted(b for b in reached(f) if b in floor and b != own and floor[b] <= floor[own])
            if key in TESTS_ABOVE_THEIR_FLOOR:
                if above:
                    exempt_used.add(key)
                continue
            for b in above:
                problems.append(f"tests/{key} (floor {own}) reaches {b}")
    for key in sorted(set(TESTS_ABOVE_THEIR_FLOOR) - exempt_used):
        problems.append(f"tests/{key} keeps to its floor now: take it off TESTS_ABOVE_THEIR_FLOOR")
    return problems


def cycles(edges):
    found, state = [], {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                found.append(path[path.index(nxt):] + [nxt] if nxt in path else [node, nxt])
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node, [node])
    return found


def main(argv):
    root = pathlib.Path(__file__).resolve().parent.parent
    src = root / "src"
    edges = graph(src)
    floor = {name: i for i, names in enumerate(FLOORS) for name in names}
    if "--dot" in argv:
        print("digraph folders {\n  rankdir=TB; node [shape=box];")
        for names in FLOORS:
            print("  { rank=same; " + " ".join(f'"{n}";' for n in names) + " }")
        for a in sorted(edges):
            for b in sorted(edges[a]):
                print(f'  "{a}" -> "{b}";')
        print("}")
        return 0
    if "--check" in argv:
        problems = []
        for name in sorted(edges):
            if name not in floor:
                problems.append(f"src/{name} is on no floor: add it to FLOORS and to src/CMakeLists.txt")
        for a in sorted(edges):
            for b in sorted(edges[a]):
                if a in floor and b in floor and floor[b] <= floor[a]:
                    problems.append(f"arrow up or sideways: {a} -> {b}")
        for cycle in cycles(edges):
            problems.append("circle: " + " -> ".join(cycle))
        problems += test_problems(root, floor)
        for p in problems:
            print(p)
        print("include graph: " + ("%d problem(s)" % len(problems) if problems else "floors hold, no circle"))
        return 1 if problems else 0
    for names in FLOORS:
        for name in names:
            arrows = ", ".join(sorted(edges.get(name, ()), key=lambda n: floor.get(n, 99))) or "-"
            print(f"{name:14} -> {arrows}")
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
