"""What every output of modelgen.py reads: the algorithm records gathered from the catalogue's units
(their constructor arguments, setters, readers and tempo controls), the C++ literals and names,
and where the hand-written parts live."""

import json
import pathlib
import re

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

# Each interface's header (under Libraries/dsp4-algorithms) and the base class that gives its setters
# their default bodies, from which the classes that implement it derive.
INTERFACE_BASES = {
    "IStandardAmpAlgorithmInterface": ("amp/common/StandardAmpAlgorithmInterface.h", "StandardAmpAlgorithmInterface"),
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
        add_fields(record, unit, where)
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


def forwarded_controls(unit):
    """The controls whose setters the unit calls with their own value: a tempo object's division and
    tap time reach the algorithm through the tempo control's setter instead."""
    if "tempo" not in unit:
        return unit["controls"]
    return [c for c in unit["controls"] if c["id"] not in TEMPO_HELD]

# The catalogue's algorithm categories and the folder of Libraries/dsp4-algorithms that holds each, one
# library a folder; every folder is named as its category.
CATEGORY_FOLDERS = {"amp": "amp", "cabsim": "cabsim", "delay": "delay", "dist": "dist", "dynamicRange": "dynamicRange",
                    "filter": "filter", "modulation": "modulation", "pitch": "pitch", "reverb": "reverb",
                    "utility": "utility"}
CATEGORIES = tuple(CATEGORY_FOLDERS)


def category_folder(category):
    """The folder of Libraries/dsp4-algorithms (and of the generated algorithm headers) of a category."""
    return CATEGORY_FOLDERS[category]


def algorithm_header(record):
    """The header a unit includes for its algorithm class, the stand-in's or the finished one's."""
    return pathlib.PurePosixPath(category_folder(record["category"])) / record["root"] / f"{record['class']}.h"


def readers_of(unit):
    """The controls whose getter returns an algorithm reading ("reads")."""
    return [c for c in unit["controls"] if "reads" in c] if unit["algorithm"] is not None else []


def add_readers(record, unit, where):
    readers = record.setdefault("readers", {})
    for control in readers_of(unit):
        known = readers.setdefault(control["reads"], control["type"])
        if known != control["type"]:
            raise GenerationError(f"{where}: {record['class']}::{control['reads']} reads another type elsewhere")


def add_fields(record, unit, where):
    """The algorithm's public members that controls without a setter write ("field"), by type."""
    fields = record.setdefault("fields", {})
    for control in unit["controls"]:
        if "field" not in control:
            continue
        known = fields.setdefault(control["field"], control["type"])
        if known != control["type"]:
            raise GenerationError(f"{where}: {record['class']}::{control['field']} holds another type elsewhere")


# Units whose class the unit system defines by hand, by the header that declares it: ACD_CabSimBVS
# is also the cabinet inside the amp-and-cabinet bases. The generator writes their model table and
# registration only (on a holder class, <id>Model), and the registration builds the hand-written class.
DEFINED_ELSEWHERE = {"ACD_CabSimBVS": "dsp4-core/DspUnitBypassStereo/cabsim/ACD_CabSimBVS.h"}


def model_owner(unit):
    """The class whose static definition() and registration() give the unit's table and record."""
    return unit["id"] + "Model" if unit["id"] in DEFINED_ELSEWHERE else unit["id"]

# Units whose model table and table handlers the generator makes as the class <id>Model, from
# which a hand-written class named by the id (dsp4-acd/Acds/<algoCategory>/<id>.h) derives for
# what the table cannot say; the registration builds the hand-written class.
# The VB2's replaces only the bypass handlers, which the unit base declares virtual, so its getters
# and handlers stay plain members, as every unit's are.
HAND_WRITTEN_PARTS = ("ACD_VibratoVB2",)


def generated_class(unit):
    """The generated class of a unit: the unit's own, or the base of its hand-written class."""
    return unit["id"] + "Model" if unit["id"] in HAND_WRITTEN_PARTS else unit["id"]


# The hand-written block hooks of the custom form, one file per algorithm class.
ACDS = HERE.parent / "Acds"


def block_hook_path(unit):
    """Where the block hook of a custom-form unit is written, relative to the Acds folder."""
    return pathlib.PurePosixPath(unit["descriptor"]["algoCategory"]) / f"{unit['algorithm']['class']}Block.cpp"


# Where the finished algorithm classes are written (<algoCategory>/<algoRootFolder>/<Class>.h).
ALGORITHM_SOURCES = HERE.parents[4] / "Libraries" / "dsp4-algorithms"
