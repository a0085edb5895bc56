#!/usr/bin/env python3
"""Generates C++ from the model catalogue (see README.md beside this file).

    modelgen.py units   --out DIR [--catalogue ROOT] [--list]
    modelgen.py facades --out DIR [--catalogue ROOT] [--list] [--classes-only]
    modelgen.py twins   --out DIR [--catalogue ROOT] [--list]
    modelgen.py index   --out FILE [--catalogue ROOT] [--check]

`units` writes, per family file <folder>/<name>.json, the unit classes with their model tables
and registrations (dsp4-acd/Catalogue/<folder>/<name>.h and .cpp), and the index of the families
that the registry reads (dsp4-acd/Catalogue/CatalogueIndex.h).

`facades` writes one stand-in class per algorithm class whose catalogue status is "standIn"
(<algoCategory>/<algoRootFolder>/<Class>.h): the constructor and setters the units call, setters
that store what they receive, and the block operations of its form, which pass the audio through.
A class whose status is "finished" is written at that place under Libraries/dsp4-algorithms and
gets nothing generated; the generator refuses a finished class without its header there, and a
stand-in whose place already holds a header. It also writes the stand-ins' shared headers
(standins/, from Catalogue/standins/support/) and one source per category that compiles the
category's stand-ins.

An extended stand-in ("extendedStandIn": every stand-in of the custom form, whose units' block hook
is hand-written in dsp4-acd/Acds/<algoCategory>/<Class>Block.cpp) gets its setters generated as
<Class>Setters; its block operations are hand-written in Catalogue/standins/<Class>.h, which is
copied beside them.

`twins` writes, for the tests, a recording twin of every algorithm class whatever its status
(twins/<algoCategory>/<algoRootFolder>/<Class>.h, in the namespace `twin`) and every family's units
built over those twins, with an index by model id (dsp4-acd/Catalogue/twins/).

`index` writes the unit index (unitindex.py): one row per unit with its family file, algorithm
class header, test, block hook and the tables the class reads. With --check it writes nothing and
exits 1 when FILE differs from what it would write.

Each output has its module: unitsources.py (units), facades.py (facades), twins.py (twins) and
unitindex.py (index), over algorithmrecords.py (the algorithm records and the C++ names they all
read) and layouts.py (the derived display names and control layouts).

--list prints the files that would be written, one a line, and writes nothing. A file is only
rewritten when its text changes, so the build recompiles only what changed.
"""

import argparse
import pathlib
import sys

import catalogue
import unitindex
from algorithmrecords import (
    ALGORITHM_SOURCES, DEFINED_ELSEWHERE, HAND_WRITTEN_PARTS, HERE, algorithm_header, algorithms,
    block_hook_path, GenerationError, write_if_changed)
from layouts import with_derived_layouts
from facades import check_placement, facade_outputs, facade_path
from unitsources import check_block_hooks, unit_outputs
from twins import twin_outputs


def write_index(path, units, records, check):
    text = unitindex.index_text(units, records, ALGORITHM_SOURCES, HAND_WRITTEN_PARTS, block_hook_path)
    if check:
        if not path.is_file() or path.read_text(encoding="utf-8") != text:
            print(f"modelgen.py: {path} is not the current unit index: run modelgen.py index --out {path}",
                  file=sys.stderr)
            return 1
        return 0
    write_if_changed(path, text)
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("what", choices=("units", "facades", "twins", "index"))
    parser.add_argument("--out", required=True)
    parser.add_argument("--catalogue", default=str(HERE))
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--classes-only", action="store_true",
                        help="facades: the stand-in classes alone (a test catalogue beside the built one)")
    parser.add_argument("--check", action="store_true", help="index: compare with FILE, write nothing")
    options = parser.parse_args(argv[1:])
    try:
        units = with_derived_layouts(catalogue.load(options.catalogue))
        records = algorithms([u for u in units if u["id"] not in DEFINED_ELSEWHERE])
        check_placement(records)
        if options.what == "index":
            return write_index(pathlib.Path(options.out), units, records, options.check)
        if options.what == "units":
            check_block_hooks(units)
            outputs = unit_outputs(units, records)
        elif options.what == "twins":
            outputs = twin_outputs(units, records)
        else:
            outputs = facade_outputs(records, pathlib.Path(options.catalogue) / "standins", options.classes_only)
        out = pathlib.Path(options.out)
        if options.list:
            for name in sorted(outputs):
                print((out / name).as_posix())
            return 0
        texts = {name: make() for name, make in outputs.items()}
    except (catalogue.CatalogueError, GenerationError) as error:
        print(f"modelgen.py: {error}", file=sys.stderr)
        return 1
    for name, text in texts.items():
        write_if_changed(out / name, text)
    if options.what == "facades":
        # A stand-in left behind from before its class was finished would shadow the class's
        # header on the include path of an incremental build.
        for record in records.values():
            if record["status"] != "standIn":
                for stale in (out / facade_path(record), out / algorithm_header(record)):
                    if stale.is_file():
                        stale.unlink()
        stand_ins = sum(1 for r in records.values() if r["status"] == "standIn")
        print(f"{len(records)} algorithm classes, {stand_ins} stand-ins")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
