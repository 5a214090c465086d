#!/usr/bin/env python3
"""Draws the include graph of the folders of src/, from the code's own #include lines.

  scripts/include-graph.py            the floors, top first, and each folder's arrows (text)
  scripts/include-graph.py --dot      the same graph for Graphviz (dot -Tsvg)
  scripts/include-graph.py --check    fails when an arrow runs up or sideways, or goes round

An arrow A -> B means a file of src/A includes a header of src/B. The floors are those the
CMake libraries link in (src/CMakeLists.txt): an arrow may only go to a lower floor.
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
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/[^"]+"', re.M)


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
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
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
