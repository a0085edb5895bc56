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

--list prints the files that would be written, one a line, and writes nothing. A file is only
rewritten when its text changes, so the build recompiles only what changed.
"""

import argparse
import json
import pathlib
import re
import sys

import catalogue
import unitindex

HERE = pathlib.Path(__file__).resolve().parent

# The C++ base class of each "base" the catalogue names, and the "acdCategory" it must carry.
BASES = {
    "DspUnitBypassStereo": "",
    "DspUnitACDConvolutionEffect": "DspUnitACDConvEffect",
    "DspUnitACDAmp": "DspUnitACDAmp",
    "DspUnitACDAmpCabsim": "DspUnitACDAmpCabsim",
    "DspUnitACDAmpCabsimReverb": "DspUnitACDAmpCabsimReverb",
    "DspUnitACDAmpKV": "DspUnitACDAmpKV",
    "DspUnitACDAmpRW": "DspUnitACDAmpRW",
}

# The setters of IStandardAmpAlgorithmInterface with their value types; each takes the flag.
INTERFACES = {
    "IStandardAmpAlgorithmInterface": {
        "setGain": "float", "setBass": "float", "setMid": "float", "setMidLo": "float", "setMidHi": "float",
        "setMidfreq": "float", "setTreb": "float", "setBias": "float", "setSag": "int",
        "setMasterVolume": "float", "setPresence": "float", "setBlend": "float", "setGain2": "float",
        "setCut": "float", "setBrightSw": "bool", "setBodyLevel": "float",
    },
}

POLICIES = {"initTrue": "initTrue", "false": "alwaysFalse", "true": "alwaysTrue", "none": "valueOnly"}
CPP_TYPES = {"float": "float", "int": "int", "bool": "bool", "string": "std::string"}
DEFAULT_VALUE = {"float": "0.0f", "int": "0", "bool": "false", "string": ""}


class GenerationError(Exception):
    pass


def literal(text):
    """A C++ string literal (the catalogue's texts are ASCII)."""
    return json.dumps(text, ensure_ascii=True)


def number(value):
    """A C++ double literal that reads back as the catalogue's number."""
    if isinstance(value, int):
        return str(value)
    return repr(float(value))


def float_literal(value):
    text = repr(float(value))
    if "e" not in text and "." not in text and "inf" not in text:
        text += ".0"
    return text + "f"


def identifier(text):
    return re.sub(r"\W", "_", text)


# A constructor argument that is no literal: the base's pooled reverb convolver, shared.
REVERB_CONVOLVER = "@reverbConvolver"
REVERB_CONVOLVER_TYPE = "std::shared_ptr<BVReverbConvolver>"
# The bases that borrow a convolver from the process-wide pool (empty when the pool has none, as
# it always has in this program).
CONVOLVER_BASES = ("DspUnitACDAmpCabsimReverb", "DspUnitACDConvolutionEffect")


def arg_type(arg, where):
    """The constructor parameter type a C++ literal of the catalogue implies."""
    if arg == REVERB_CONVOLVER:
        return REVERB_CONVOLVER_TYPE
    if arg in ("true", "false"):
        return "bool"
    if arg.startswith('"'):
        return "std::string"
    if re.fullmatch(r"[+-]?\d+", arg):
        return "int"
    if re.fullmatch(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?[fF]?", arg):
        return "float"
    raise GenerationError(f"{where}: constructor argument {arg!r} is no C++ literal this generator knows")


def write_if_changed(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")


def family_files(units):
    """The family files in load order, each with its units."""
    files = {}
    for unit in units:
        files.setdefault(unit["file"], []).append(unit)
    return files


def family_paths(file):
    """(folder, stem, C++ function name) of a family file "amps/ac30.json"."""
    path = pathlib.PurePosixPath(file)
    folder, stem = path.parent.as_posix(), path.stem
    return folder, stem, identifier(f"{folder}_{stem}")


# ---------------------------------------------------------------------------------------------
# Algorithms


def algorithms(units):
    """Every algorithm class the catalogue names: its folder, form, interface, constructor
    extras' types and setters (name -> (value type, takes the flag))."""
    found = {}
    for unit in units:
        algorithm = unit["algorithm"]
        if algorithm is None:
            continue
        where = f"{unit['file']} unit {unit['id']!r}"
        name = algorithm["class"]
        record = found.setdefault(name, {
            "class": name, "root": unit["descriptor"]["algoRootFolder"],
            "category": unit["descriptor"]["algoCategory"], "form": algorithm["form"],
            "interface": algorithm["interface"], "args": [arg_type(a, where) for a in algorithm["args"]],
            "status": algorithm["status"], "extended": algorithm.get("extendedStandIn", False),
            "setters": {}, "where": where,
        })
        if not re.fullmatch(r"[A-Za-z_]\w*", name):
            raise GenerationError(f"{where}: algorithm class {name!r} is no C++ class name")
        for key in ("root", "category"):
            if not re.fullmatch(r"[A-Za-z_]\w*", record[key]):
                raise GenerationError(f"{where}: {name} has no folder name for its {key}: {record[key]!r}")
        for key, value in (("category", unit["descriptor"]["algoCategory"]),
                           ("root", unit["descriptor"]["algoRootFolder"]), ("status", algorithm["status"]),
                           ("extended", algorithm.get("extendedStandIn", False))):
            if record[key] != value:
                raise GenerationError(f"{where}: {name} has another {key} than in {record['where']}")
        if record["form"] != algorithm["form"]:
            raise GenerationError(f"{where}: {name} is {algorithm['form']} here, {record['form']} in {record['where']}")
        if record["interface"] != algorithm["interface"]:
            raise GenerationError(f"{where}: {name} has another interface than in {record['where']}")
        if record["args"] != [arg_type(a, where) for a in algorithm["args"]]:
            raise GenerationError(f"{where}: {name} takes other constructor arguments than in {record['where']}")
        interface = INTERFACES.get(algorithm["interface"]) if algorithm["interface"] else None
        if algorithm["interface"] and interface is None:
            raise GenerationError(f"{where}: unknown interface {algorithm['interface']!r}")
        setters = [(c["id"], c["setter"], c["type"], c["flag"]) for c in forwarded_controls(unit)]
        if unit.get("tempo") and unit["tempo"]["seamlessSetter"]:
            sides = "float" if len(tempo_controls(unit)) == 1 else "float pair"
            setters.append(("tapTimeBPMSeamless", unit["tempo"]["seamlessSetter"], sides, "none"))
        for control_id, setter, value_type, flag in setters:
            if setter is None:
                continue
            signature = (value_type, flag != "none") + setter_arg_types(unit, control_id, where)
            if interface is not None and setter in interface and signature != (interface[setter], True):
                raise GenerationError(f"{where}: {control_id!r} calls {algorithm['interface']}::{setter} "
                                      f"with a {value_type} and flag {flag!r}; it takes "
                                      f"({interface[setter]}, bool)")
            known = record["setters"].setdefault(setter, signature)
            if known != signature:
                raise GenerationError(f"{where}: {name}::{setter} is called with another signature elsewhere")
        add_readers(record, unit, where)
    return found


TEMPO_HELD = ("tapTime", "noteDivision", "noteDivisionLeft", "noteDivisionRight", "noteDivision1", "noteDivision2",
              "noteDivision3")


def tempo_controls(unit):
    """The controls a tap-tempo unit's tempo objects hold, by division id: one, or a stereo
    delay's left and right (tapTempoParam and tapTempoParam2 name them)."""
    if "tempo" not in unit:
        return {}
    d = unit["descriptor"]
    by_name = {c["name"]: c for c in unit["controls"]}
    if d["tapTempoParam3"] not in (None, "none"):
        return three_rate_tempo_controls(d, by_name)
    if d["tapTempoParam2"] in (None, "none"):
        return {"noteDivision": by_name[d["tapTempoParam"]]}
    return {"noteDivisionLeft": by_name[d["tapTempoParam"]], "noteDivisionRight": by_name[d["tapTempoParam2"]]}


def three_rate_tempo_controls(descriptor, by_name):
    """A unit with three LFO rates (tapTempoParam to tapTempoParam3), a tempo object each, whose
    divisions are noteDivision1 to noteDivision3."""
    params = ("tapTempoParam", "tapTempoParam2", "tapTempoParam3")
    return {f"noteDivision{i + 1}": by_name[descriptor[p]] for i, p in enumerate(params)}


# Constant setter arguments after the value and the flag ("setterArgs", e.g. a tap index): the
# unit passes them as template arguments, so only whole-number and true/false literals fit.
SETTER_ARG_TYPES = ("int", "bool")


def setter_arg_types(unit, control_id, where):
    """The C++ types of a control's constant setter arguments; () for none."""
    control = next((c for c in unit["controls"] if c["id"] == control_id), None)
    types = tuple(arg_type(a, where) for a in (control or {}).get("setterArgs", []))
    if any(t not in SETTER_ARG_TYPES for t in types):
        raise GenerationError(f"{where}: {control_id!r} setterArgs must be whole-number or true/false literals")
    return types


def setter_args_code(unit, control):
    """The constant arguments a control's forwarder appends; a division's are its tempo control's."""
    tempo = tempo_controls(unit)
    source = tempo[control["id"]] if control["id"] in tempo else control
    return "".join(f", {a}" for a in source.get("setterArgs", []))


def extra_parameters(extras):
    return "".join(f", {t} extra{i + 1}" for i, t in enumerate(extras))


def extra_stores(member, extras):
    return [f"        {member}Extra{i + 1} = extra{i + 1};" for i in range(len(extras))]


def extra_getters(member, extras):
    getter = member[0].upper() + member[1:]
    return [f"    {t} get{getter}Extra{i + 1}() const {{ return {member}Extra{i + 1}; }}" for i, t in enumerate(extras)]


# What a stand-in's constant-argument store holds before the first call: no argument the
# catalogue passes, so a test tells "passed 0" from "never passed".
EXTRA_UNSET = {"int": "-1", "bool": "false"}


def extra_members(member, extras):
    return [f"    {t} {member}Extra{i + 1}{{{EXTRA_UNSET[t]}}};" for i, t in enumerate(extras)]


def forwarded_controls(unit):
    """The controls whose setters the unit calls with their own value: a tempo object's division and
    tap time reach the algorithm through the tempo control's setter instead."""
    if "tempo" not in unit:
        return unit["controls"]
    return [c for c in unit["controls"] if c["id"] not in TEMPO_HELD]


def member_name(setter):
    base = setter[3:] if setter.startswith("set") and len(setter) > 3 else setter
    return base[0].lower() + base[1:]


# The stand-in forms whose block operations a template of standins/BlockStandIns.h adds to the
# generated setters, by that template.
FORM_STAND_INS = {
    "inPlaceMono": "InPlaceMonoStandIn", "bufferedMono": "BufferedMonoStandIn", "perSampleMono": "PerSampleStandIn",
    "bufferedPerSample": "BufferedPerSampleStandIn", "keyedGate": "KeyedGateStandIn",
}

# The category folders of Libraries/dsp4-algorithms, one library each.
CATEGORIES = ("amp", "cabsim", "delay", "dist", "dynamicRange", "filter", "modulation", "pitch", "reverb", "utility")


def setters_only(record):
    """Whether the generated class is <Class>Setters, to which the class's block operations are added
    by a template of its form or by its hand-written extension."""
    return record["extended"] or record["form"] in FORM_STAND_INS


def finished_header(record):
    """Where a finished class is written."""
    return ALGORITHM_SOURCES / algorithm_header(record)


def check_placement(records):
    """A finished class is written at its place; a stand-in's place holds nothing yet."""
    for record in records.values():
        if record["category"] not in CATEGORIES:
            raise GenerationError(f"{record['where']}: {record['class']} is in no algorithm category folder: "
                                  f"{record['category']!r}; known: {list(CATEGORIES)}")
        written = finished_header(record).is_file()
        if record["status"] == "finished" and not written:
            raise GenerationError(f"{record['where']}: {record['class']} is finished, but "
                                  f"Libraries/dsp4-algorithms/{algorithm_header(record)} does not exist")
        if record["status"] == "standIn" and written:
            raise GenerationError(f"{record['where']}: {record['class']} is a stand-in, but "
                                  f"Libraries/dsp4-algorithms/{algorithm_header(record)} exists: say \"finished\" "
                                  "in the catalogue, or move the header")


def facade_text(record, twin=False):
    """The stand-in's generated class; with `twin`, the recording twin's (namespace `twin`): the
    whole class for the mono, stereo and custom forms (a custom twin has no block operations: its
    units' hooks are not run over twins), the setters for a generated form."""
    custom = record["form"] in FORM_STAND_INS if twin else setters_only(record)
    name = record["class"] + ("Setters" if custom else "")
    interface = record["interface"]
    interface_setters = INTERFACES.get(interface, {}) if interface else {}
    extras = "".join(f", {t} argument{i + 1}" for i, t in enumerate(record["args"]))
    if twin:
        header = [
            "// Generated by modelgen.py from the model catalogue; do not edit. The recording twin of",
            f"// {record['class']} for the tests of its units' forwarding, whatever the class's status.",
        ]
    elif custom and record["form"] == "stereo":
        header = stereo_setters_header(record)
    elif custom:
        header = [
            "// Generated by modelgen.py from the model catalogue; do not edit. The setters of the",
            f"// stand-in of {record['class']}, to which {algorithm_header(record).name} adds the block operations",
            "// its units call.",
        ]
    else:
        header = [
            "// Generated by modelgen.py from the model catalogue; do not edit. The stand-in of an",
            f"// algorithm to be written as Libraries/dsp4-algorithms/{algorithm_header(record)}.",
        ]
    lines = header + [
        "#pragma once",
        "",
        "#include <algorithm>",
        "#include <cstddef>",
        "#include <memory>",
        "#include <string>",
        "#include <vector>",
        "",
    ]
    if REVERB_CONVOLVER_TYPE in record["args"]:
        lines += ["class BVReverbConvolver;", ""]
    if interface:
        lines.append(f'#include "amp/{interface}.h"')
    if twin and record["form"] in FORM_STAND_INS:
        lines.append('#include "standins/BlockStandIns.h"')
    lines += ['#include "standins/SetterLog.h"', ""]
    bases = ([f"public {interface}"] if interface else []) + ["public amp::SetterLog"]
    if twin:
        lines += ["namespace twin {", ""]
    if custom:
        lines.append(f"// The setters of the {record['class']} stand-in: they store what they receive (read back")
        lines.append("// through the getters and the setter log). Called on the thread that owns the unit.")
    else:
        lines += [
            f"// The {name} algorithm's stand-in until its DSP body is written: its setters store what",
            "// they receive (read back through the getters and the setter log) and process passes the",
            "// audio through. Called on the thread that owns the unit that owns it.",
        ]
    lines += [
        f"class {name} : {', '.join(bases)} {{",
        "public:",
    ]
    init = ["blockSize(blockSize)", "sampleRate(sampleRate)"]
    if record["form"] == "mono":
        init.append("input(static_cast<std::size_t>(std::max(blockSize, 0)))")
    init += [f"argument{i + 1}(argument{i + 1})" for i in range(len(record["args"]))]
    lines.append(f"    {name}(int blockSize, float sampleRate{extras})")
    lines.append(f"        : {', '.join(init)} {{}}")
    lines.append("")
    members = []
    for setter, (value_type, flagged, *extras) in sorted(record["setters"].items()):
        member = member_name(setter)
        if value_type == "float pair":  # a stereo delay's left and right time in one call
            lines.append(f"    void {setter}(float left, float right) {{")
            lines.append(f"        {member} = left;")
            lines.append(f"        {member}Right = right;")
            lines.append(f"        record(\"{setter}\", left, amp::SetterFlag::none);")
            lines.append("    }")
            getter = member[0].upper() + member[1:]
            lines.append(f"    float get{getter}() const {{ return {member}; }}")
            lines.append(f"    float get{getter}Right() const {{ return {member}Right; }}")
            members += [f"    float {member}{{0.0f}};", f"    float {member}Right{{0.0f}};"]
            continue
        cpp = CPP_TYPES[value_type]
        parameter = f"const {cpp}& value" if value_type == "string" else f"{cpp} value"
        override = " override" if setter in interface_setters else ""
        if flagged:
            lines.append(f"    void {setter}({parameter}, bool immediate{extra_parameters(extras)}){override} {{")
            lines.append(f"        {member} = value;")
            lines.append(f"        {member}Immediate = immediate;")
            lines += extra_stores(member, extras)
            lines.append(f"        record(\"{setter}\", value, flagOf(immediate));")
        else:
            lines.append(f"    void {setter}({parameter}){override} {{")
            lines.append(f"        {member} = value;")
            lines.append(f"        record(\"{setter}\", value, amp::SetterFlag::none);")
        lines.append("    }")
        getter = member[0].upper() + member[1:]
        lines.append(f"    {cpp} get{getter}() const {{ return {member}; }}")
        if flagged:
            lines.append(f"    bool get{getter}Immediate() const {{ return {member}Immediate; }}")
        lines += extra_getters(member, extras)
        default = DEFAULT_VALUE[value_type]
        members.append(f"    {cpp} {member}{{{default}}};")
        if flagged:
            members.append(f"    bool {member}Immediate = false;")
        members += extra_members(member, extras)
    lines += reader_stand_ins(record, lines)
    lines += [
        "",
        "    int getBlockSize() const { return blockSize; }",
        "    float getSampleRate() const { return sampleRate; }",
    ]
    for i, value_type in enumerate(record["args"]):
        lines.append(f"    {value_type} getArgument{i + 1}() const {{ return argument{i + 1}; }}")
    if record["form"] == "mono":
        lines += [
            "",
            "    // The unit writes the mono input of one block here before process.",
            "    float* getInputBuffer() { return input.data(); }",
            "    // One block: [first, last) into out.",
            "    void process(const float* first, const float* last, float* out) { std::copy(first, last, out); }",
        ]
    elif record["form"] == "stereo":
        lines += [
            "",
            "    // One block of blockSize samples per buffer.",
            "    void process(float* inL, float* inR, float* outL, float* outR) {",
            "        if (blockSize <= 0) {",
            "            return;",
            "        }",
            "        if (inL != outL) {",
            "            std::copy(inL, inL + blockSize, outL);",
            "        }",
            "        if (inR != outR) {",
            "            std::copy(inR, inR + blockSize, outR);",
            "        }",
            "    }",
        ]
    lines += ["", "private:", "    int blockSize;", "    float sampleRate;"]
    if record["form"] == "mono":
        lines.append("    std::vector<float> input;")
    lines += [f"    {t} argument{i + 1};" for i, t in enumerate(record["args"])]
    lines += members
    lines += ["};", ""]
    if twin:
        if record["form"] in FORM_STAND_INS:
            base = FORM_STAND_INS[record["form"]]
            lines += [f"class {record['class']} : public amp::{base}<{name}> {{", "public:",
                      f"    using {base}::{base};", "};", ""]
        lines += ["} // namespace twin", ""]
    return "\n".join(lines)


def form_stand_in_text(record):
    """The stand-in of a generated form: its setters with the block operations of the form."""
    base = FORM_STAND_INS[record["form"]]
    name = record["class"]
    return "\n".join([
        "// Generated by modelgen.py from the model catalogue; do not edit. The stand-in of an",
        f"// algorithm to be written as Libraries/dsp4-algorithms/{algorithm_header(record)}.",
        "#pragma once",
        "",
        f'#include "{facade_path(record)}"',
        '#include "standins/BlockStandIns.h"',
        "",
        f"// The {name} algorithm's stand-in until its DSP body is written: the generated setters and the",
        f"// block operations of the {record['form']} form, which pass the audio through and record what they",
        "// received. Called on the thread that owns the unit that owns it.",
        f"class {name} : public amp::{base}<{name}Setters> {{",
        "public:",
        f"    using {base}::{base};",
        "};",
        "",
    ])


def extension_text(record, standins):
    """The hand-written block operations of an extended stand-in, as written beside the catalogue."""
    path = standins / f"{record['class']}.h"
    if not path.is_file():
        raise GenerationError(f"{record['where']}: the extended stand-in of {record['class']} needs its block "
                              f"operations in {path}")
    return path.read_text(encoding="utf-8")


def category_source(category, records):
    """A source of the category's library that compiles each of its stand-ins on its own terms."""
    headers = sorted(str(algorithm_header(r)) for r in records.values()
                     if r["category"] == category and r["status"] == "standIn")
    return "\n".join([
        "// Generated by modelgen.py from the model catalogue; do not edit. Compiles the stand-ins of",
        f"// the {category} algorithms that are still to be written ({len(headers)}).",
        *[f'#include "{h}"' for h in headers],
        "",
    ])


def facade_path(record):
    """The generated header; the setters' base where a template or an extension adds the block
    operations."""
    suffix = "Setters" if setters_only(record) else ""
    return pathlib.PurePosixPath(record["category"]) / record["root"] / f"{record['class']}{suffix}.h"


def algorithm_header(record):
    """The header a unit includes for its algorithm class, the stand-in's or the finished one's."""
    return pathlib.PurePosixPath(record["category"]) / record["root"] / f"{record['class']}.h"


# ---------------------------------------------------------------------------------------------
# Units


def control_code(control):
    cid, name, kind = literal(control["id"]), literal(control["name"]), control["controlType"]
    default = control["default"]
    if kind == "continuous":
        code = f"continuous({cid}, {name}, {number(control['min'])}, {number(control['max'])}, {float_literal(default)})"
    elif kind == "discrete":
        code = f"discrete({cid}, {name}, {int(control['min'])}, {int(control['max'])}, {int(default)})"
    elif kind == "bool":
        code = f"toggle({cid}, {name}, {'true' if default else 'false'})"
    elif kind == "list":
        items = ", ".join(literal(i) for i in control["items"])
        code = f"list({cid}, {name}, {{{items}}}, {literal(default)})"
    else:  # "string"
        code = (f"ControlDefinition{{{cid}, {name}, \"string\", std::nullopt, std::nullopt, {{}}, "
                f"std::string({literal(default)}), false, {{}}}}")
    return code


SHARED_UI = {
    "@bypass": "model.ui.push_back(bypassSwitch());",
    "@ampLevel": "model.ui.push_back(ampLevelKnob());",
    "@noiseGate": "model.ui.push_back(noiseGateChoice());",
    "@cabinet": "append(model.ui, firstCabinetEntries());",
    "@cabinet2": "append(model.ui, secondCabinetEntries());",
}


def ui_code(entry):
    if isinstance(entry, str):
        return [SHARED_UI[entry]]
    simple = f"shown({literal(entry['id'])}, {{{literal(entry['name32'])}, {literal(entry['name8'])}}}, {literal(entry['type'])})"
    if not any(key in entry for key in ("items", "listMap", "acdMap", "displayMap")):
        return [f"model.ui.push_back({simple});"]
    lines = ["{",
             f"    UiDefinition e = shown({literal(entry['id'])}, {{{literal(entry['name32'])}, "
             f"{literal(entry['name8'])}}}, {literal(entry['type'])});"]
    if entry.get("items"):
        items = ", ".join(f"{{{literal(i['name32'])}, {literal(i['name8'])}}}" for i in entry["items"])
        lines.append(f"    e.displayListItems = {{{items}}};")
    if entry.get("listMap"):
        lines.append(f"    e.acdListMap = {{{', '.join(str(i) for i in entry['listMap'])}}};")
    if "acdMap" in entry:
        lines.append(f"    e.acdMap = std::make_pair({number(entry['acdMap'][0])}, {number(entry['acdMap'][1])});")
    if "displayMap" in entry:
        lines.append("    DisplayMap map;")
        shown = entry["displayMap"]
        for key in ("min", "max", "step"):
            if key in shown:
                lines.append(f"    map.{key} = {float_literal(shown[key])};")
        for key in ("taper", "units"):
            if key in shown:
                lines.append(f"    map.{key} = {literal(shown[key])};")
        if "precision" in shown:
            lines.append(f"    map.precision = {int(shown['precision'])};")
        lines.append("    e.displayMap = map;")
    lines += ["    model.ui.push_back(std::move(e));", "}"]
    return lines


def definition_code(unit):
    d = unit["descriptor"]
    lines = [
        f"ModelDefinition make_{unit['id']}() {{",
        "    ModelDefinition model;",
        f"    model.modelId = {literal(unit['id'])};",
        f"    model.algoName = {literal(d['algoName'])};",
        f"    model.algoCategory = {literal(d['algoCategory'])};",
        f"    model.acdCategory = {literal(d['acdCategory'])};",
        f"    model.tapTempo = {literal(d['tapTempo'])};",
        f"    model.tapTempoParam = {literal(d['tapTempoParam'])};",
        f"    model.tapTempoParam2 = {literal(d['tapTempoParam2'])};",
    ]
    if d["tapTempoParam3"] is None:
        lines.append("    model.tapTempoParam3.reset();")
    else:
        lines.append(f"    model.tapTempoParam3 = std::string({literal(d['tapTempoParam3'])});")
    if "tempo" in unit:
        t = unit["tempo"]
        lines.append(f"    model.tempo = TempoDefinition{{{float_literal(t['bpm'])}, {float_literal(t['initial'])}, "
                     f"{float_literal(t['lower'])}, {float_literal(t['upper'])}, "
                     f"{'true' if t['linkSeamless'] else 'false'}}};")
    lines.append(f"    model.algoRootFolder = {literal(d['algoRootFolder'])};")
    if "comments" in d:
        lines.append(f"    model.comments = {{{', '.join(literal(c) for c in d['comments'])}}};")
    for key in ("seamless", "bypassForwarding"):
        if key in d:
            lines.append(f"    model.{key} = {'true' if d[key] else 'false'};")
    for key in ("impedance", "capacitance"):
        if key in d:
            lines.append(f"    model.{key} = std::string({literal(d[key])});")
    if "dependentParams" in d:
        params = ", ".join(literal(str(p) if not isinstance(p, str) else p) for p in d["dependentParams"])
        lines.append(f"    model.dependentParams = std::vector<std::string>{{{params}}};")
    lines.append(f"    model.hasBypass = {'true' if d['hasBypass'] else 'false'};")
    lines.append(f"    model.inputs = {int(d['inputs'])};")
    lines.append(f"    model.outputs = {int(d['outputs'])};")
    for control in unit["controls"]:
        lines.append(f"    model.controls.push_back({control_code(control)});")
        if "logLabel" in control:
            lines.append(f"    model.controls.back().logLabel = {literal(control['logLabel'])};")
    category = literal(d["acdCategory"])
    if unit["baseControls"] is None:
        lines.append(f"    appendTail(model.controls, baseControlsOf({category}));")
    else:
        ids = ", ".join(literal(c) for c in unit["baseControls"])
        lines.append(f"    appendTail(model.controls, selectControls(baseControlsOf({category}), {{{ids}}}));")
    if unit["displayNames"] is not None:
        names = unit["displayNames"]
        lines.append(f"    model.displayNames = DisplayNames{{{literal(names['name32'])}, {literal(names['name8'])}}};")
    for entry in unit["ui"]:
        lines += ["    " + line for line in ui_code(entry)]
    lines += ["    return model;", "}", ""]
    return lines


def unit_base(unit):
    where = f"{unit['file']} unit {unit['id']!r}"
    base = unit["base"]
    if base not in BASES:
        raise GenerationError(f"{where}: unknown base {base!r}; known: {sorted(BASES)}")
    if BASES[base] != unit["descriptor"]["acdCategory"] and not (base == "DspUnitBypassStereo"
                                                                  and unit["descriptor"]["acdCategory"] == "na"):
        raise GenerationError(f"{where}: base {base} does not match acdCategory "
                              f"{unit['descriptor']['acdCategory']!r}")
    if unit["algorithm"] and REVERB_CONVOLVER in unit["algorithm"]["args"] and base not in CONVOLVER_BASES:
        raise GenerationError(f"{where}: {REVERB_CONVOLVER} names the pooled convolver of "
                              f"{' or '.join(CONVOLVER_BASES)}; {base} holds none")
    if not re.fullmatch(r"[A-Za-z_]\w*", unit["id"]):
        raise GenerationError(f"{where}: the id is no C++ class name")
    return base


def unit_parent(unit):
    base = unit_base(unit)
    algorithm = unit["algorithm"]
    if algorithm is None:
        return f"AcdDescriptorUnit<{base}>"
    return f"AcdAlgorithmUnit<{base}, {algorithm['class']}, acd::AlgorithmForm::{algorithm['form']}>"


def family_header(file, units, algorithm_records):
    folder, stem, _ = family_paths(file)
    includes = sorted({f'#include "{algorithm_header(algorithm_records[u["algorithm"]["class"]])}"'
                       for u in units if u["algorithm"] is not None and u["id"] not in DEFINED_ELSEWHERE}
                      | {f'#include "{DEFINED_ELSEWHERE[u["id"]]}"' for u in units if u["id"] in DEFINED_ELSEWHERE})
    lines = [
        f"// Generated by modelgen.py from the model catalogue ({file}); do not edit.",
        f"// The unit classes of the family \"{units[0]['family']}\": each is its model table's unit, built by",
        "// the model database by its model id.",
        "#pragma once",
        "",
        "#include <string>",
        "",
        *includes,
        '#include "dsp4-acd/AcdDatabase/AcdAlgorithmUnit.h"',
        '#include "dsp4-acd/AcdDatabase/AcdDescriptorUnit.h"',
        '#include "dsp4-acd/AcdDatabase/AcdRegistry.h"',
        "",
    ]
    for unit in units:
        if unit["id"] in DEFINED_ELSEWHERE:
            lines += defined_elsewhere_declaration(unit)
            continue
        parent = unit_parent(unit)
        lines += [
            f"class {generated_class(unit)} : public {parent} {{",
            "public:",
            f"    {generated_class(unit)}(std::string name, int blockSize, float sampleRate);",
            "",
            "    static const acd::ModelDefinition& definition();",
            "    static const DspUnitRegistration& registration();",
        ]
        load = [(key, unit["descriptor"][key]) for key in ("impedance", "capacitance") if key in unit["descriptor"]]
        if load:
            lines.append("")
            lines.append("    // The input load of the modelled pedal, as the host asks for it.")
            for key, value in load:
                lines.append(f"    float getDspUnit{key.capitalize()}() override {{ return {float_literal(float(value))}; }}")
        if seamless_setter(unit):
            lines += [
                "",
                "    // A seamless tempo change hands the new time alone to the algorithm's seamless setter.",
                "    void setTapTimeBPMSeamless(const float& bpm) override;",
            ]
        if unit["algorithm"] is not None and unit["algorithm"]["form"] == "custom":
            lines += [
                "",
                "protected:",
                f"    // Hand-written in dsp4-acd/Acds/{block_hook_path(unit).as_posix()}.",
                "    void processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) override;",
            ]
        lines += ["};", ""]
    return "\n".join(lines)


def readers_of(unit):
    """The controls whose getter returns an algorithm reading ("reads")."""
    return [c for c in unit["controls"] if "reads" in c] if unit["algorithm"] is not None else []


def add_readers(record, unit, where):
    readers = record.setdefault("readers", {})
    for control in readers_of(unit):
        known = readers.setdefault(control["reads"], control["type"])
        if known != control["type"]:
            raise GenerationError(f"{where}: {record['class']}::{control['reads']} reads another type elsewhere")


def reader_stand_ins(record, lines):
    """A stand-in's reading operations that its setters' getters do not already give: no reading
    until the DSP body exists, so each returns its type's zero."""
    out = []
    for reader, value_type in sorted(record.get("readers", {}).items()):
        if any(f" {reader}() const" in line for line in lines):
            continue
        cpp = CPP_TYPES[value_type]
        out.append(f"    {cpp} {reader}() const {{ return {cpp}{{{DEFAULT_VALUE[value_type]}}}; }}")
    return ([""] + out) if out else []


def reader_table(unit):
    if not readers_of(unit):
        return []
    name = unit["algorithm"]["class"]
    entries = [f"&readAlgorithm<{name}, {CPP_TYPES[c['type']]}, &{name}::{c['reads']}>" if "reads" in c else "nullptr"
               for c in unit["controls"]]
    return [f"const ValueReader<{name}> kReaders_{unit['id']}[] = {{", *[f"    {e}," for e in entries], "};", ""]


def reader_hookup(unit):
    return f" setReaders(kReaders_{unit['id']}); " if readers_of(unit) else ""


def initial_call(unit):
    """The algorithm operation a unit's constructor calls once (a recording twin makes no call)."""
    call = unit["algorithm"].get("initialCall") if unit["algorithm"] is not None else None
    return f" getAlgorithm().{call['setter']}({', '.join(call['args'])}); " if call else ""


def setter_entry(unit, control):
    algorithm = unit["algorithm"]
    setter, value_type = control["setter"], control["type"]
    tempo = tempo_controls(unit)
    if tempo and control["id"] == "tapTime":
        return "nullptr"  # a tap goes through the tempo controls' handlers
    if control["id"] in tempo:
        # The division's time or rate, with the division's own flag.
        setter, value_type = tempo[control["id"]]["setter"], tempo[control["id"]]["type"]
    if setter is None:
        return "nullptr"
    name = algorithm["class"]
    interface = algorithm["interface"]
    owner = interface if interface and setter in INTERFACES[interface] else name
    return (f"&callSetter<{name}, {CPP_TYPES[value_type]}, FlagPolicy::{POLICIES[control['flag']]}, "
            f"&{owner}::{setter}{setter_args_code(unit, control)}>")


def seamless_setter(unit):
    tempo = unit.get("tempo")
    return tempo["seamlessSetter"] if tempo and unit["algorithm"] is not None else None


def seamless_body(unit, indent):
    """A seamless tempo change: the tempo moves, and the new time (each side's) goes to the
    algorithm's seamless setter alone."""
    times = ", ".join(f"tempoObjectValue({i})" for i in range(len(tempo_controls(unit))))
    return [f"{indent}changeTempoBpm(bpm);", f"{indent}getAlgorithm().{seamless_setter(unit)}({times});"]


def family_source(file, units):
    folder, stem, function = family_paths(file)
    lines = [
        f"// Generated by modelgen.py from the model catalogue ({file}); do not edit.",
        f'#include "dsp4-acd/Catalogue/{folder}/{stem}.h"',
        *hand_written_includes(units),
        "",
        "#include <cstddef>",
        "#include <iterator>",
        "#include <optional>",
        "#include <string>",
        "#include <utility>",
        "#include <vector>",
        "",
        "namespace {",
        "",
        "using namespace acd;",
        "",
    ]
    for unit in units:
        lines += definition_code(unit)
        algorithm = unit["algorithm"]
        if algorithm is not None and unit["controls"] and unit["id"] not in DEFINED_ELSEWHERE:
            lines.append(f"const SetterForwarder<{algorithm['class']}> kSetters_{unit['id']}[] = {{")
            lines += [f"    {setter_entry(unit, c)}," for c in unit["controls"]]
            lines += ["};", ""]
        lines += reader_table(unit)
        lines += [
            f"IDspUnit* create_{unit['id']}(std::string name, int blockSize, float sampleRate) {{",
            f"    return new {unit['id']}(std::move(name), blockSize, sampleRate);",
            "}",
            "",
        ]
    lines += ["} // namespace", ""]
    for unit in units:
        uid = unit["id"]
        algorithm = unit["algorithm"]
        if uid in DEFINED_ELSEWHERE:
            lines += defined_elsewhere_records(unit)
            continue
        if algorithm is None:
            init = f"AcdDescriptorUnit(definition(), std::move(name), blockSize, sampleRate)"
        else:
            table = (f"kSetters_{uid}, std::size(kSetters_{uid})" if unit["controls"] else "nullptr, 0")
            extras = "".join(", acd::BaseReverbConvolver{}" if a == REVERB_CONVOLVER else f", {a}"
                             for a in algorithm["args"])
            init = f"AcdAlgorithmUnit(definition(), {table}, std::move(name), blockSize, sampleRate{extras})"
        lines += [
            f"{generated_class(unit)}::{generated_class(unit)}(std::string name, int blockSize, float sampleRate)",
            f"    : {init} {{{reader_hookup(unit)}{initial_call(unit)}}}",
            "",
            *([f"void {generated_class(unit)}::setTapTimeBPMSeamless(const float& bpm) {{",
               *seamless_body(unit, "    "),
               "}",
               ""] if seamless_setter(unit) else []),
            f"const acd::ModelDefinition& {generated_class(unit)}::definition() {{",
            f"    static const acd::ModelDefinition model = make_{uid}();",
            "    return model;",
            "}",
            "",
            f"const DspUnitRegistration& {generated_class(unit)}::registration() {{",
            f"    static const DspUnitRegistration record{{{literal(uid)}, &create_{uid}, nullptr}};",
            "    return record;",
            "}",
            "",
        ]
    lines += [
        "namespace acd::catalogue {",
        "",
        f"void {function}(std::vector<ModelEntry>& entries) {{",
    ]
    for unit in units:
        uid = model_owner(unit)
        lines.append(f"    entries.push_back({{&{uid}::definition, [] {{ return &{uid}::registration(); }}}});")
    lines += ["}", "", "} // namespace acd::catalogue", ""]
    return "\n".join(lines)


def index_header(files):
    functions = [family_paths(file)[2] for file in files]
    lines = [
        "// Generated by modelgen.py from the model catalogue; do not edit.",
        "// The catalogue's families, each adding its models to the registry.",
        "#pragma once",
        "",
        "#include <vector>",
        "",
        '#include "dsp4-acd/AcdDatabase/AcdRegistry.h"',
        "",
        "namespace acd::catalogue {",
        "",
    ]
    lines += [f"void {f}(std::vector<ModelEntry>& entries);" for f in functions]
    lines += [
        "",
        "using AddFamily = void (*)(std::vector<ModelEntry>& entries);",
        f"inline constexpr AddFamily kFamilies[] = {{{', '.join('&' + f for f in functions)}}};",
        "",
        "} // namespace acd::catalogue",
        "",
    ]
    return "\n".join(lines)


def unit_outputs(units, algorithm_records):
    outputs = {}
    files = family_files(units)
    for file, members in files.items():
        folder, stem, _ = family_paths(file)
        prefix = pathlib.PurePosixPath("dsp4-acd/Catalogue") / folder / stem
        outputs[str(prefix) + ".h"] = lambda f=file, m=members: family_header(f, m, algorithm_records)
        outputs[str(prefix) + ".cpp"] = lambda f=file, m=members: family_source(f, m)
    outputs["dsp4-acd/Catalogue/CatalogueIndex.h"] = lambda: index_header(list(files))
    return outputs


def facade_outputs(algorithm_records, standins, classes_only=False):
    """The stand-ins of the classes still to be written and, unless `classes_only`, their shared
    headers and the categories' sources; `standins` is the folder of the extended stand-ins' block
    operations."""
    outputs = {}
    for record in algorithm_records.values():
        if record["status"] != "standIn":
            continue
        outputs[str(facade_path(record))] = lambda r=record: facade_text(r)
        if record["form"] in FORM_STAND_INS:
            outputs[str(algorithm_header(record))] = lambda r=record: form_stand_in_text(r)
        elif record["extended"]:
            outputs[str(algorithm_header(record))] = lambda r=record: extension_text(r, standins)
    if classes_only:
        return outputs
    for support in sorted(STAND_IN_SUPPORT.glob("*.h")):
        outputs[f"standins/{support.name}"] = lambda s=support: s.read_text(encoding="utf-8")
    for category in CATEGORIES:
        outputs[f"{category}/StandIns.cpp"] = lambda c=category: category_source(c, algorithm_records)
    return outputs


# ---------------------------------------------------------------------------------------------
# Recording twins
#
# The forwarding of every unit is tested whatever its class's status: `twins` writes, for the
# tests, a recording twin of every algorithm class (twins/<algoCategory>/<algoRootFolder>/<Class>.h,
# the stand-in's setters and form in the namespace `twin`) and, per family, the family's units built
# over those twins (the generated table part of each unit: its model table, its setter and reader
# tables, its tempo handlers), with an index by model id.


# Hand-written unit classes that are templates over their generated part, by the header that
# declares them: their twins are that template over the twin unit, so what the hand-written part
# hands the algorithm is tested on the twin too. The synths' preset control
# (AcdSynthPresetUnit<Generated>(table, name, blockSize, sampleRate)).
TWIN_TEMPLATES = {uid: f"dsp4-acd/Acds/pitch/{uid}.h" for uid in ("ACD_GuitarSynthLite", "ACD_WaveMorphSynth",
                                                                    "ACD_GuitarSynth")}


def twin_factory(unit):
    """The expression that builds a unit over its twin, from (name, blockSize, sampleRate)."""
    uid = unit["id"]
    if uid in TWIN_TEMPLATES:
        return (f"new AcdSynthPresetUnit<Twin_{uid}>({uid}::presetTable(), std::move(name), blockSize, "
                "sampleRate)")
    return f"new Twin_{uid}(std::move(name), blockSize, sampleRate)"


def twin_header(record):
    return pathlib.PurePosixPath("twins") / record["category"] / record["root"] / f"{record['class']}.h"


def twin_unit(unit):
    """The unit with its algorithm class named as its twin."""
    algorithm = dict(unit["algorithm"], **{"class": f"twin::{unit['algorithm']['class']}"})
    return dict(unit, algorithm=algorithm)


def twin_units(units):
    """The units a twin is built for: every unit with an algorithm of the catalogue."""
    return [u for u in units if u["algorithm"] is not None and u["id"] not in DEFINED_ELSEWHERE]


def twin_family_source(file, units, records):
    folder, stem, function = family_paths(file)
    twinned = twin_units(units)
    includes = sorted({f'#include "{twin_header(records[u["algorithm"]["class"]])}"' for u in twinned})
    lines = [
        f"// Generated by modelgen.py from the model catalogue ({file}); do not edit. The family's",
        "// units over the recording twins of their algorithms, for the tests.",
        f'#include "dsp4-acd/Catalogue/{folder}/{stem}.h"',
        '#include "dsp4-acd/Catalogue/twins/TwinUnits.h"',
        *sorted(f'#include "{TWIN_TEMPLATES[u["id"]]}"' for u in twinned if u["id"] in TWIN_TEMPLATES),
        *includes,
        "",
        "#include <iterator>",
        "#include <string>",
        "#include <utility>",
        "#include <vector>",
        "",
        "namespace {",
        "",
        "using namespace acd;",
        "",
    ]
    for unit in twinned:
        uid = unit["id"]
        twin = twin_unit(unit)
        algorithm = twin["algorithm"]
        cls = f"Twin_{uid}"
        if unit["controls"]:
            lines.append(f"const SetterForwarder<{algorithm['class']}> kSetters_{uid}[] = {{")
            lines += [f"    {setter_entry(twin, c)}," for c in unit["controls"]]
            lines += ["};", ""]
        lines += reader_table(twin)
        table = f"kSetters_{uid}, std::size(kSetters_{uid})" if unit["controls"] else "nullptr, 0"
        extras = "".join(", acd::BaseReverbConvolver{}" if a == REVERB_CONVOLVER else f", {a}" for a in algorithm["args"])
        parent = (f"AcdAlgorithmUnit<{unit_base(unit)}, {algorithm['class']}, "
                  f"acd::AlgorithmForm::{algorithm['form']}>")
        lines += [
            f"class {cls} : public {parent} {{",
            "public:",
            f"    {cls}(std::string name, int blockSize, float sampleRate)",
            f"        : AcdAlgorithmUnit({generated_class(unit)}::definition(), {table}, std::move(name), blockSize,",
            f"                           sampleRate{extras}) {{{reader_hookup(unit)}}}",
            "",
            f"    static const acd::ModelDefinition& definition() {{ return {generated_class(unit)}::definition(); }}",
        ]
        if seamless_setter(unit):
            lines += [
                "",
                "    void setTapTimeBPMSeamless(const float& bpm) override {",
                *seamless_body(unit, "        "),
                "    }",
            ]
        lines += ["};", ""]
    lines += ["} // namespace", "", "namespace acd::twins {", "", f"void {function}(std::vector<TwinUnit>& {'units' if twinned else '/*units*/'}) {{"]
    for unit in twinned:
        uid = unit["id"]
        lines.append(f"    units.push_back({{{literal(uid)}, [](std::string name, int blockSize, float sampleRate) "
                     f"-> IDspUnit* {{ return {twin_factory(unit)}; }}}});")
    lines += ["}", "", "} // namespace acd::twins", ""]
    return "\n".join(lines)


def twin_index(files):
    functions = [family_paths(file)[2] for file in files]
    return "\n".join([
        "// Generated by modelgen.py from the model catalogue; do not edit. Every family's units over",
        "// the recording twins of their algorithms, by model id.",
        '#include "dsp4-acd/Catalogue/twins/TwinUnits.h"',
        "",
        "#include <algorithm>",
        "",
        "namespace acd::twins {",
        "",
        *[f"void {f}(std::vector<TwinUnit>& units);" for f in functions],
        "",
        "const std::vector<TwinUnit>& all() {",
        "    static const std::vector<TwinUnit> units = [] {",
        "        std::vector<TwinUnit> found;",
        *[f"        {f}(found);" for f in functions],
        "        return found;",
        "    }();",
        "    return units;",
        "}",
        "",
        "std::unique_ptr<IDspUnit> create(const std::string& modelId, int blockSize, float sampleRate) {",
        "    const auto& units = all();",
        "    const auto found = std::find_if(units.begin(), units.end(),",
        "                                    [&](const TwinUnit& unit) { return unit.modelId == modelId; });",
        "    return found == units.end() ? nullptr",
        "                                : std::unique_ptr<IDspUnit>(found->create(modelId, blockSize, sampleRate));",
        "}",
        "",
        "} // namespace acd::twins",
        "",
    ])


TWIN_UNITS_HEADER = """// Generated by modelgen.py from the model catalogue; do not edit. The model units built over the
// recording twins of their algorithms (namespace `twin`), for the tests of what each unit hands
// its algorithm: every unit with an algorithm of the catalogue has one, whatever the status of
// its class. A twin unit is the unit's generated part (model table, setter and reader tables,
// tempo handlers); its algorithm is a twin: it records every setter call and passes audio through.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dsp4-core/DspUnit/IDspUnit.h"

namespace acd::twins {

struct TwinUnit {
    std::string modelId;
    IDspUnit* (*create)(std::string name, int blockSize, float sampleRate);
};

// In the families' order, each family's units in its file's order.
const std::vector<TwinUnit>& all();
// Empty for a model id without a twin (a unit without an algorithm, or one the unit system
// defines by hand).
std::unique_ptr<IDspUnit> create(const std::string& modelId, int blockSize, float sampleRate);

} // namespace acd::twins
"""


def twin_outputs(units, records):
    outputs = {str(twin_header(r)): (lambda r=r: facade_text(r, twin=True)) for r in records.values()}
    files = family_files(units)
    for file, members in files.items():
        folder, stem, _ = family_paths(file)
        name = f"dsp4-acd/Catalogue/twins/{folder}/{stem}.cpp"
        outputs[name] = lambda f=file, m=members: twin_family_source(f, m, records)
    outputs["dsp4-acd/Catalogue/twins/TwinIndex.cpp"] = lambda: twin_index(list(files))
    outputs["dsp4-acd/Catalogue/twins/TwinUnits.h"] = lambda: TWIN_UNITS_HEADER
    return outputs


# Units whose class the unit system defines by hand, by the header that declares it: ACD_CabSimBVS
# is also the cabinet inside the amp-and-cabinet bases. The generator writes their model table and
# registration only (on a holder class, <id>Model), and the registration builds the hand-written class.
DEFINED_ELSEWHERE = {"ACD_CabSimBVS": "dsp4-core/DspUnitBypassStereo/cabsim/ACD_CabSimBVS.h"}


def model_owner(unit):
    """The class whose static definition() and registration() give the unit's table and record."""
    return unit["id"] + "Model" if unit["id"] in DEFINED_ELSEWHERE else unit["id"]


def defined_elsewhere_declaration(unit):
    owner = model_owner(unit)
    return [
        f"// The table and record of {unit['id']}, a class of the unit system; its registration builds that class.",
        f"struct {owner} {{",
        "    static const acd::ModelDefinition& definition();",
        "    static const DspUnitRegistration& registration();",
        "};",
        "",
    ]


def defined_elsewhere_records(unit):
    uid, owner = unit["id"], model_owner(unit)
    return [
        f"const acd::ModelDefinition& {owner}::definition() {{",
        f"    static const acd::ModelDefinition model = make_{uid}();",
        "    return model;",
        "}",
        "",
        f"const DspUnitRegistration& {owner}::registration() {{",
        f"    static const DspUnitRegistration record{{{literal(uid)}, &create_{uid}, nullptr}};",
        "    return record;",
        "}",
        "",
    ]

# Units whose model table and table handlers the generator makes as the class <id>Model, from
# which a hand-written class named by the id (dsp4-acd/Acds/<algoCategory>/<id>.h) derives for
# what the table cannot say; the registration builds the hand-written class.
HAND_WRITTEN_PARTS = ("ACD_ChorusCE3", "ACD_VibratoVB2", "ACD_GuitarSynthLite", "ACD_WaveMorphSynth", "ACD_GuitarSynth",
                      "ACD_ModDelay", "ACD_FiveBandParamEQ")


def generated_class(unit):
    """The generated class of a unit: the unit's own, or the base of its hand-written class."""
    return unit["id"] + "Model" if unit["id"] in HAND_WRITTEN_PARTS else unit["id"]


def hand_written_includes(units):
    """The hand-written classes' headers a family source includes to build them."""
    return [f'#include "dsp4-acd/Acds/{u["descriptor"]["algoCategory"]}/{u["id"]}.h"'
            for u in units if u["id"] in HAND_WRITTEN_PARTS]


# The hand-written block hooks of the custom form, one file per algorithm class.
ACDS = HERE.parent / "Acds"


def block_hook_path(unit):
    """Where the block hook of a custom-form unit is written, relative to the Acds folder."""
    return pathlib.PurePosixPath(unit["descriptor"]["algoCategory"]) / f"{unit['algorithm']['class']}Block.cpp"


def check_block_hooks(units, acds=None):
    """Every unit of the custom form has its block hook written: its generated class declares it."""
    root = pathlib.Path(acds) if acds is not None else ACDS
    for unit in units:
        if unit["algorithm"] is not None and unit["algorithm"]["form"] == "custom":
            if not (root / block_hook_path(unit)).is_file():
                raise GenerationError(f"{unit['file']} unit {unit['id']!r}: the custom form needs its block hook "
                                      f"in dsp4-acd/Acds/{block_hook_path(unit).as_posix()}")


# Where the finished algorithm classes are written (<algoCategory>/<algoRootFolder>/<Class>.h).
ALGORITHM_SOURCES = HERE.parents[4] / "Libraries" / "dsp4-algorithms"
# The stand-ins' shared headers, copied into standins/ of the generated folder.
STAND_IN_SUPPORT = HERE / "standins" / "support"


def stereo_setters_header(record):
    return [
        "// Generated by modelgen.py from the model catalogue; do not edit. The setters and the",
        f"// pass-through process of the stand-in of {record['class']}, to which {algorithm_header(record).name}",
        "// adds only what the model table cannot say.",
    ]


# ---------------------------------------------------------------------------------------------
# Derived control layouts
#
# A unit marked "layout": "derived" has a control layout that its family file does not spell out;
# it is derived here from the unit's own controls by the rules the written layouts of its family
# follow, so that the unit's block shows its controls like every other. The result is deterministic
# and names nothing the id and the control names do not already say.

# The variant suffixes of an amp with a cabinet: the written layouts give such a unit the plain
# unit's names.
NAME_SUFFIXES = ("CabIRConvRvb", "CabIR")

# Controls that the written layouts of a family never show: the tap time (the tap button sets it),
# the amps' sag selector, mutes and speaker-impedance switch, and a tape delay's internal bypass.
HIDDEN_CONTROLS = {
    "amp": {"sag", "reverbmute", "tremolomute", "speakerimpedanceenable"},
    "effect": {"tapTime", "bypassed"},
}

# The ids of a reverb's mix control, which the written reverb layouts show first.
REVERB_MIX_IDS = ("mix", "wetlvl", "wetdrymix", "wet", "mixer")

TAP_DIVISIONS = ["Off", "1", ".1/2", "1/2", "1/2T", ".1/4", "1/4", "1/4T", ".1/8", "1/8", "1/8T", ".1/16", "1/16",
                 "1/16T", ".1/32", "1/32", "1/32T", ".1/64", "1/64", "1/64T"]
# The dotted division is shown before the straight one; the map gives each shown item's list index.
TAP_DIVISION_MAP = [0, 1, 3, 2, 4, 6, 5, 7, 9, 8, 10, 12, 11, 13, 15, 14, 16, 18, 17, 19]
TAP_DIVISION_NAMES = {"noteDivision": ("Tap Div", "Tap Div"), "noteDivisionLeft": ("Tap Division L", "Tap Div L"),
                      "noteDivisionRight": ("Tap Division R", "Tap Div R")}

# Units of a control whose id ends in the unit's name after a word (not after a number, as a
# graphic EQ's "gain1khz" names its band, not its unit), as the written display maps give them.
DISPLAY_UNITS = (("db", "dB"), ("hz", "Hz"), ("ms", "ms"))


def split_words(text):
    """"CompressorSimpleSoftKnee" -> "Compressor Simple Soft Knee"; "Chorus_CE5Mono" -> "Chorus CE5 Mono";
    "Filter1Q" -> "Filter 1 Q"; "MidEqGaindB" -> "Mid Eq Gain DB". A run of capitals stays one word, and
    a number stays with the capitals or the single letter before it."""
    text = re.sub(r"(?<=[a-z])dB(?=[A-Z0-9_]|$)", "DB", text.replace("_", " "))
    text = re.sub(r"(?<=[a-z])(?=[A-Z])|(?<=[a-z]{2})(?=[0-9])|(?<=[0-9])(?=[A-Z])", " ", text)
    text = re.sub(r"(?<=[A-Z])(?=[A-Z][a-z])", " ", text)
    return " ".join(text.split())


def short_name(text, width=8):
    """A name of at most `width` characters: the words cut to the longest common length that fits,
    or, where that leaves fewer than three letters a word, the words run together; a word with a
    number in it is never cut (it tells "65" from "68"), and a name that still does not fit is cut."""
    if len(text) <= width:
        return text
    words = text.split()

    def cut(word, length):
        return word if any(ch.isdigit() for ch in word) else word[:length]

    for length in range(max(len(w) for w in words), 2, -1):
        candidate = " ".join(cut(w, length) for w in words)
        if len(candidate) <= width:
            return candidate
    for length in range(max(len(w) for w in words), 0, -1):
        candidate = "".join(cut(w, length) for w in words)
        if len(candidate) <= width:
            return candidate
    return "".join(words)[:width]


def derived_display_names(unit):
    name = unit["id"][4:] if unit["id"].startswith("ACD_") else unit["id"]
    for suffix in NAME_SUFFIXES:
        if name.endswith(suffix) and len(name) > len(suffix):
            name = name[: -len(suffix)]
            break
    long_name = split_words(name)
    return {"name32": long_name, "name8": short_name(long_name)}


def off_on(short):
    return [{"name32": "Off", "name8": "Off" if short else ""}, {"name32": "On", "name8": "On" if short else ""}]


def display_map(control):
    """The display map of a continuous control whose unit its id names: the control's range, in
    whole steps over a wide range and tenths over a narrow one."""
    for ending, units in DISPLAY_UNITS:
        if re.search(rf"(?<![0-9])(?<![0-9]k){ending}$", control["id"].lower()):
            wide = control["max"] - control["min"] > 100
            return {"min": control["min"], "max": control["max"], "step": 1 if wide else 0.1, "taper": "t50",
                    "units": units, "precision": 0 if wide else 1}
    return None


# The continuous controls shown as sliders, by unit and control id: a graphic equaliser's bands and
# its level (as the device's own global EQ shows its ten bands and volume), and a step sequence's
# steps (as the step tremolo shows them).
SLIDERS = (
    (r"ACD_(BVBassGraphicEQ7|BVGraphicEQ7Wide|PalomarSevenBandEq)", r"band[0-9]|gain"),
    (r"ACD_TenBandEQ(Mono|Stereo)", r"gain[0-9]+k?hz|overallgain"),
    (r"ACD_PalomarFiveBandEq1", r"low|lowmid|mid|highmid|high|gain"),
    (r"ACD_StepFilter", r"step[0-9]fc"),
)

# What a stated entry may say of a control; a stated list replaces the derived one, and a stated
# continuous display type drops the derived list.
STATED_KEYS = ("name32", "name8", "type", "items", "listMap", "acdMap", "displayMap")
LISTLESS_TYPES = ("knob", "slider", "meter")


def with_stated(ui, stated):
    """The derived entries with what the catalogue states of them: a stated label, list, display
    type or map wins over the rule, and a stated hidden control is left out."""
    by_id = {s["id"]: s for s in stated}
    out = []
    for entry in ui:
        entry_id = "bypass" if entry == "@bypass" else (None if isinstance(entry, str) else entry["id"])
        fact = by_id.get(entry_id)
        if fact is None:
            out.append(entry)
            continue
        if fact.get("hidden"):
            continue
        if isinstance(entry, str):
            entry = {"id": "bypass", "name32": "Bypass", "name8": "Bypass", "type": "2PositionToggle",
                     "items": off_on(False)}
        entry = dict(entry)
        if fact.get("type") in LISTLESS_TYPES:
            entry.pop("items", None)
            entry.pop("listMap", None)
        entry.update({k: fact[k] for k in STATED_KEYS if k in fact})
        if "name32" in fact and "name8" not in fact:
            entry["name8"] = short_name(fact["name32"])
        out.append(entry)
    return out


def derived_entry(control, unit_id=""):
    """The shown form of one control, by its type: a knob for a continuous control (a meter for
    one that only displays the algorithm's reading), a two-position toggle for a bool, a list of
    its items for a list, and for a discrete control its whole values as a toggle of two or three
    positions or a list."""
    long_name = split_words(control["name"])
    entry = {"id": control["id"], "name32": long_name, "name8": short_name(long_name)}
    kind = control["controlType"]
    if control["id"] in TAP_DIVISION_NAMES and kind == "list":
        name32, name8 = TAP_DIVISION_NAMES[control["id"]]
        return dict(entry, name32=name32, name8=name8, type="multi",
                    items=[{"name32": d, "name8": ""} for d in TAP_DIVISIONS], listMap=list(TAP_DIVISION_MAP))
    if kind == "continuous":
        # A meter only shows what the algorithm reads; a control that also sets something is a
        # knob, whatever its getter reports.
        entry["type"] = "meter" if "reads" in control and control.get("setter") is None else "knob"
        if any(re.fullmatch(units, unit_id) and re.fullmatch(ids, control["id"]) for units, ids in SLIDERS):
            entry["type"] = "slider"
        shown = display_map(control)
        if shown is not None:
            entry["displayMap"] = shown
    elif kind == "bool":
        entry.update(type="2PositionToggle", items=off_on(False))
    elif kind == "list":
        entry.update(type="multi", items=[{"name32": i, "name8": ""} for i in control["items"]])
    elif kind == "discrete":
        values = range(int(control["min"]), int(control["max"]) + 1)
        entry["type"] = {2: "2PositionToggle", 3: "3PositionToggle"}.get(len(values), "multi")
        entry["items"] = [{"name32": str(v), "name8": ""} for v in values]
        if values[0] != 0:
            # Without a map the n-th item stands for the value n; a range from elsewhere maps them.
            entry["listMap"] = list(values)
    else:
        entry["type"] = "knob"
    return entry


def derived_ui(unit):
    """The layout of a unit, as its family's written layouts order it:
    - amps: the bypass switch, the amp's own controls in registration order, then the shared amp
      entries (amp level and noise gate; with a cabinet, the first cabinet before them and the
      second after);
    - effects: the bypass switch (reverbs and modulation with its items' short names filled in,
      as their families write it), the unit's own controls in registration order with a reverb's
      mix first and a single tap division right after the control it sets, then, for delays and
      reverbs, the spillover switch."""
    category = unit["descriptor"]["algoCategory"]
    amp = unit["file"].split("/")[0] == "amps"
    hidden = HIDDEN_CONTROLS["amp" if amp else "effect"]
    controls = [c for c in unit["controls"] if c["id"] not in hidden]
    if amp:
        tail = ["@ampLevel", "@noiseGate"]
        if unit["variant"] in ("CabIR", "CabIRConvRvb"):
            tail = ["@cabinet", *tail, "@cabinet2"]
        return ["@bypass", *[derived_entry(c, unit["id"]) for c in controls], *tail]
    if category == "reverb":
        controls.sort(key=lambda c: c["id"] not in REVERB_MIX_IDS)  # stable: the rest keep their order
    division = next((c for c in controls if c["id"] == "noteDivision"), None)
    tempo_name = unit["descriptor"]["tapTempoParam"]
    if division is not None and any(c["name"] == tempo_name for c in controls):
        controls.remove(division)
        at = next(i for i, c in enumerate(controls) if c["name"] == tempo_name)
        controls.insert(at + 1, division)
    short_items = category in ("reverb", "modulation")
    head = ({"id": "bypass", "name32": "Bypass", "name8": "Bypass", "type": "2PositionToggle",
             "items": off_on(True)} if short_items else "@bypass")
    ui = [head, *[derived_entry(c, unit["id"]) for c in controls]]
    if category in ("delay", "reverb"):
        ui.append({"id": "bypassType", "name32": "Spillover", "name8": "Spillover", "type": "2PositionToggle",
                   "items": off_on(category == "reverb"), "listMap": [1, 0]})
    return ui


def with_derived_layouts(units):
    """The units with every derived layout filled in: its entries, and its display names where the
    catalogue gives none."""
    out = []
    for unit in units:
        if unit.get("layout") == "derived":
            names = unit.get("displayNames") or derived_display_names(unit)
            # Our chosen forms first, so that what the documentation states wins over them too.
            ui = with_stated(with_stated(derived_ui(unit), unit.get("chosen", [])), unit.get("stated", []))
            unit = dict(unit, displayNames=names, ui=ui)
        out.append(unit)
    return out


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
