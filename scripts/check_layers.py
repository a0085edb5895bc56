#!/usr/bin/env python3
"""Fails when a library includes a header of a library that is not below it.

Every library stands on a floor (LIBRARIES below). The sources, headers and tests of a library
may include headers of their own library and of libraries on lower floors, nothing else: not
a library on the same floor beside it, and never one above it. The shared test helpers in
testing/ may be included by any test.

An include is matched to a library by its prefix ("dsp4-core/Messaging/..." is the link,
"source/DemoDevice/..." the simulated device), by "*.pb.h" (the generated protocol code), or,
for a bare name such as "FakeHidApi.h", by the file it names: beside the including file first,
then in the tests folders of the libraries (their test helpers are shared through include
directories). Includes that match none of these are third-party or generated headers.

Every C++ file under Libraries/ and app/ must belong to a library of the table, so a new library
cannot slip past the check: give it a floor here.

Inside the application (app/cpp) the folders stand on no floors, but they must not form a cycle:
when a header or source of folder A includes a header of folder B, no file of B may lead back to
A, directly or through other folders. A cycle is reported with the includes that close it; break
it by moving the shared type into the lower folder or by a forward declaration.

Usage: check_layers.py [<source root>]   (exit status 1 on a violation)
"""

import os
import re
import sys

# (library, floor, folder, include prefixes). A file belongs to the library with the longest
# folder that contains it; an include to the one with the longest matching prefix.
LIBRARIES = [
    ("dsp4-utility", 0, "Libraries/dsp4-utility", ["dsp4-utility/"]),
    ("dsp4-math", 1, "Libraries/dsp4-math", ["dsp4-math/"]),
    # dsp4-algorithms-<category>: added from the folder, see ALGORITHM_FLOORS (floors 2 to 4).
    # The convolution engine in the reverb folder is a library of its own, below the stages that lend it.
    ("dsp4-algorithms-reverb-engine", 2, "Libraries/dsp4-algorithms/reverb/BVReverbConvolver",
     ["reverb/BVReverbConvolver/"]),
    ("bvs_front_panel_messages", 2, "app/bv-stomp-sdk/lib/bvs_front_panel_messages", []),
    ("bvs_main_messages", 3, "app/bv-stomp-sdk/lib/bvs_main_messages", []),  # imports the front panel's
    ("dsp4-link", 7, "app/bv-stomp-sdk/lib/dsp4-core/Messaging", ["dsp4-core/Messaging/"]),
    ("dsp4-core", 7, "app/bv-stomp-sdk/lib/dsp4-core", ["dsp4-core/"]),
    ("dsp4-acd", 8, "app/bv-stomp-sdk/lib/dsp4-acd", ["dsp4-acd/"]),
    ("bv-stomp-shared-cpp", 9, "app/bv-stomp-sdk/lib/bv-stomp-shared-cpp", ["bv-stomp-shared-cpp/"]),
    ("bv-stomp-sdk", 10, "app/bv-stomp-sdk/source", ["source/"]),
    ("bv-stomp-demo-device", 11, "app/bv-stomp-sdk/source/DemoDevice", ["source/DemoDevice/"]),
    # varnock-app: its headers are included by folder name ("Core/NodeId.h"), see library_table().
    ("varnock-app", 12, "app/cpp", []),
]
# One library per category folder of dsp4-algorithms, included as "<category>/...", each on a whole
# floor: every category stands on DEFAULT_ALGORITHM_FLOOR, side by side, so none includes another.
# What two categories read is a stage of common, the unit classes that another category embeds too.
#   floor  libraries                       why
#   2      tables, reverb engine           constant tables; the convolution engine (reverb/BVReverbConvolver,
#                                          a library of its own), below the stages that lend it
#   3      common                          the stages two or more categories build on
#   4      amp, cabsim, delay, dist,       build on common only
#          dynamicRange, filter,
#          modulation, pitch, reverb,
#          utility
ALGORITHMS_DIR = "Libraries/dsp4-algorithms"
ALGORITHM_FLOORS = {"tables": 2, "common": 3}
DEFAULT_ALGORITHM_FLOOR = 4
# The common library's classes that stand at their own algorithm's path in a category folder, one a
# line: a folder ending in "/" or a file's path without its extension (the build reads the same file).
COMMON_ELSEWHERE = ALGORITHMS_DIR + "/common/ClassesElsewhere.txt"
# The generated protocol headers are included by bare name; every .proto file is one header.
SCHEMA_LIBRARIES = ("bvs_front_panel_messages", "bvs_main_messages")
TEST_SUPPORT_DIR = "testing"
CPP_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def cpp_files(root, folder):
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(CPP_SUFFIXES):
                yield os.path.relpath(os.path.join(dirpath, name), root)


def library_table(root):
    table = [(name, floor, folder, list(prefixes)) for name, floor, folder, prefixes in LIBRARIES]
    algorithms = os.path.join(root, ALGORITHMS_DIR)
    for category in sorted(os.listdir(algorithms)):
        if os.path.isfile(os.path.join(algorithms, category, "CMakeLists.txt")):
            floor = ALGORITHM_FLOORS.get(category, DEFAULT_ALGORITHM_FLOOR)
            table.append(("dsp4-algorithms-" + category, floor, ALGORITHMS_DIR + "/" + category, [category + "/"]))
    # A class of the common library in a category folder belongs to the common library's floor: its
    # folder or its file stem (with the dot that ends it) and the include prefix of the same path.
    for path, is_folder in common_elsewhere(root):
        prefix = path + ("/" if is_folder else ".")
        folder = ALGORITHMS_DIR + "/" + (path if is_folder else prefix)
        table.append(("dsp4-algorithms-common", ALGORITHM_FLOORS["common"], folder, [prefix]))
    for name, _, folder, prefixes in table:
        if name == "varnock-app":
            app = os.path.join(root, folder)
            prefixes.extend(entry + "/" for entry in sorted(os.listdir(app))
                            if os.path.isdir(os.path.join(app, entry)) and entry != "tests")
    return table


def common_elsewhere(root):
    """The entries of COMMON_ELSEWHERE: (path under Libraries/dsp4-algorithms, is a folder)."""
    entries = []
    with open(os.path.join(root, COMMON_ELSEWHERE), encoding="utf-8") as listing:
        for line in listing:
            line = line.strip()
            if line and not line.startswith("#"):
                entries.append((line.rstrip("/"), line.endswith("/")))
    return entries


def contains(folder, path):
    """Whether a library's folder holds the file: a folder, or a file stem ending in "." (its files)."""
    return path.startswith(folder) if folder.endswith(".") else path.startswith(folder + "/")


def owner_of(path, table):
    best = None
    for entry in table:
        if contains(entry[2], path) and (best is None or len(entry[2]) > len(best[2])):
            best = entry
    return best


def schema_headers(root, table):
    headers = {}
    for entry in table:
        if entry[0] in SCHEMA_LIBRARIES:
            for name in os.listdir(os.path.join(root, entry[2])):
                if name.endswith(".proto"):
                    headers[name[: -len(".proto")] + ".pb.h"] = entry
    return headers


def test_helpers(root, table):
    """Bare file name -> owning library, for the files in the libraries' tests folders."""
    helpers = {}
    for entry in table:
        for path in cpp_files(root, entry[2]):
            if "/tests/" in path and owner_of(path, table) is entry:
                helpers.setdefault(os.path.basename(path), []).append(entry)
    return helpers


def target_of(include, includer, root, table, schema, helpers):
    """The library an include names, "test-support" for testing/, or None when it is not ours."""
    best = None
    for entry in table:
        for prefix in entry[3]:
            if include.startswith(prefix) and (best is None or len(prefix) > best[0]):
                best = (len(prefix), entry)
    if best:
        return best[1]
    if include in schema:
        return schema[include]
    beside = os.path.normpath(os.path.join(os.path.dirname(includer), include))
    if os.path.isfile(os.path.join(root, beside)):
        return owner_of(beside, table) or ("test-support" if beside.startswith(TEST_SUPPORT_DIR + "/") else None)
    if os.path.isfile(os.path.join(root, TEST_SUPPORT_DIR, include)):
        return "test-support"
    owners = helpers.get(os.path.basename(include), [])
    return owners[0] if len(owners) == 1 else None


def check(root):
    table = library_table(root)
    schema = schema_headers(root, table)
    helpers = test_helpers(root, table)
    problems = []
    for top in ("Libraries", "app"):
        for path in cpp_files(root, top):
            library = owner_of(path, table)
            if library is None:
                problems.append(f"{path}: belongs to no library of the layer table in {sys.argv[0]}")
                continue
            with open(os.path.join(root, path), encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = target_of(match.group(2), path, root, table, schema, helpers)
                    if target is None or target == "test-support" or target[0] == library[0]:
                        continue
                    if target[1] >= library[1]:
                        problems.append(f"{path}:{number}: {library[0]} (floor {library[1]}) includes "
                                        f"{match.group(2)} of {target[0]} (floor {target[1]}), not below it")
    return problems


APP_DIR = "app/cpp"
APP_TESTS = "tests"


def app_folder_includes(root):
    """{folder: {included folder: [(file, line number, include)]}} for the application's files."""
    app = os.path.join(root, APP_DIR)
    folders = {entry for entry in os.listdir(app)
               if os.path.isdir(os.path.join(app, entry)) and entry != APP_TESTS}
    edges = {folder: {} for folder in folders}
    for folder in sorted(folders):
        for path in cpp_files(root, APP_DIR + "/" + folder):
            with open(os.path.join(root, path), encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match or match.group(1) != '"':
                        continue
                    target = match.group(2).split("/")[0]
                    if "/" in match.group(2) and target in folders and target != folder:
                        edges[folder].setdefault(target, []).append((path, number, match.group(2)))
    return edges


def folder_cycles(root):
    """The application folders whose files include each other in a cycle, one problem each."""
    edges = app_folder_includes(root)
    # Tarjan's strongly connected components: each component of more than one folder is a cycle.
    index, low, stack, on_stack, components = {}, {}, [], set(), []

    def visit(folder):
        index[folder] = low[folder] = len(index)
        stack.append(folder)
        on_stack.add(folder)
        for target in sorted(edges[folder]):
            if target not in index:
                visit(target)
                low[folder] = min(low[folder], low[target])
            elif target in on_stack:
                low[folder] = min(low[folder], index[target])
        if low[folder] == index[folder]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == folder:
                    break
            if len(component) > 1:
                components.append(sorted(component))

    for folder in sorted(edges):
        if folder not in index:
            visit(folder)
    problems = []
    for component in components:
        closing = [f"{path}:{number}: includes {include}"
                   for folder in component for target in sorted(edges[folder]) if target in component
                   for path, number, include in edges[folder][target]]
        problems.append(f"{APP_DIR}: the files of {', '.join(component)} include each other in a cycle:\n  "
                        + "\n  ".join(closing))
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = check(root) + folder_cycles(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s): includes of a library that is not below the includer, or "
              f"application folders whose files include each other in a cycle.")
        return 1
    print("Every library includes only itself and libraries below it; no application folders form a cycle.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
