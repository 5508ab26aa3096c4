#!/usr/bin/env bash
# Prints the lines of code per folder (src/ by floor folder, and the programs beside it), then the
# include graph between the folders of src/ and the score server: each folder, the folders it
# includes and how many include lines reach each. Ends with the folders' cycles, or "no cycle".
# Quoted, relative ("../x/Y.h") and angle-bracket (<x/Y.h>) includes all count, resolved to the
# file they name. Exit status 1 when there is a cycle.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'EOF'
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = ('.cpp', '.h')


def folder_of(path):
    """The folder of a file below src/ (online/protocol counts as its own) or of another program."""
    parts = path.split('/')
    if parts[0] == 'src':
        if len(parts) > 3 and parts[1] == 'online' and parts[2] == 'protocol':
            return 'online/protocol'
        return parts[1] if len(parts) > 2 else None
    if parts[0] in ('tools', 'tests') and len(parts) > 2:
        return parts[0] + '/' + parts[1]
    return parts[0] if len(parts) > 1 else None


def files_under(top):
    for root, dirs, files in os.walk(top):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCES):
                yield os.path.normpath(os.path.join(root, name))


def resolve(source, quote, name):
    """The repository path an include names, or None for a header from outside the project."""
    if quote == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
        if os.path.isfile(beside):
            return beside
    under_src = os.path.normpath(os.path.join('src', name))
    if os.path.isfile(under_src) and not name.startswith('..'):
        return under_src
    return None


lines = {}
for top in ('src', 'server', 'tools', 'tests', 'bench'):
    for path in files_under(top):
        folder = folder_of(path)
        if folder is None:
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            lines[folder] = lines.get(folder, 0) + sum(1 for _ in f)

print('Lines per folder (.cpp and .h):')
for folder in sorted(lines):
    print(f'  {folder:22} {lines[folder]:6}')

edges = {}
for top in ('src', 'server'):
    for path in files_under(top):
        own = folder_of(path)
        with open(path, encoding='utf-8', errors='replace') as f:
            for line in f:
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(path, match.group(1), match.group(2))
                if target is None:
                    continue
                theirs = folder_of(target)
                if theirs and theirs != own:
                    edges.setdefault(own, {}).setdefault(theirs, 0)
                    edges[own][theirs] += 1

print('\nIncludes between folders (folder -> folder: include lines):')
for own in sorted(edges):
    reached = ', '.join(f'{t} {n}' for t, n in sorted(edges[own].items()))
    print(f'  {own:16} -> {reached}')

# Every cycle through the graph, each named once from its smallest folder.
cycles = set()


def walk(start, node, path):
    for nxt in edges.get(node, {}):
        if nxt == start:
            cycles.add(tuple(path))
        elif nxt not in path and nxt > start:
            walk(start, nxt, path + [nxt])


for start in sorted(edges):
    walk(start, start, [start])
if cycles:
    print('\nCycles:')
    for cycle in sorted(cycles):
        print('  ' + ' -> '.join(cycle + (cycle[0],)))
    sys.exit(1)
print('\nno cycle')
EOF
