#!/usr/bin/env python3
"""Reads and checks the model catalogue (see README.md beside this file).

    catalogue.py check [ROOT]     checks every family file under ROOT (default: this folder)
    catalogue.py count [ROOT]     prints the number of units per family file
    catalogue.py format FILE...   rewrites family files in the tree's layout (what fits a line stays on one)

`load(root)` returns the units of every family file with the shared sets expanded, each unit a
dict with the keys of README.md plus "family" and "file". Every problem is reported at once, each
naming its file and unit; loading fails when there is any.
"""

import json
import pathlib
import re
import sys

VARIANTS = {"plain", "CabIR", "CabIRConvRvb", "KV", "RW", "none"}
VALUE_TYPES = {"float", "int", "bool", "string"}
CONTROL_TYPES = {"continuous", "discrete", "bool", "list", "string"}
FLAGS = {"initTrue", "false", "true", "none"}
# How a unit runs its algorithm each block (README.md, "algorithm").
FORMS = {"mono", "monoInto", "stereo", "inPlaceMono", "bufferedMono", "perSampleMono", "perSampleHalves", "bufferedPerSample", "keyedGate", "custom"}
# The mix a mono or in-place unit builds its algorithm's input with, where it is not its base's (absent):
# "mixToMono", the block hooks' mix.
MIXES = {"mixToMono"}
# The forms whose hooks can mix their own inputs.
MIX_FORMS = {"mono", "inPlaceMono"}
# Whether an algorithm class is still generated as a stand-in or written in its category folder.
STATUSES = {"standIn", "finished"}
# "derived": the unit has a control layout that the generator derives from its controls.
LAYOUTS = {"derived"}
SHARED_UI = {"@bypass", "@ampLevel", "@noiseGate", "@cabinet", "@cabinet2"}
DESCRIPTOR_KEYS = {
    "algoName": str, "algoCategory": str, "acdCategory": str, "algoRootFolder": str,
    "tapTempo": str, "tapTempoParam": str, "tapTempoParam2": str, "tapTempoParam3": (str, type(None)),
    "hasBypass": bool, "inputs": int, "outputs": int,
}
# Keys that only some descriptors carry.
OPTIONAL_DESCRIPTOR_KEYS = {
    "comments": list, "seamless": bool, "impedance": str, "capacitance": str, "bypassForwarding": bool,
    "dependentParams": list,
}
# The output peak the sweep of every unit allows (the model sweep test's bound); a family whose gain
# stages legitimately exceed it states its own, with the reason.
SWEEP_BOUND = 16.0
# The value type each descriptor control type carries.
TYPE_OF_CONTROL = {"continuous": "float", "discrete": "int", "bool": "bool", "list": "string", "string": "string"}


class CatalogueError(Exception):
    pass


def _is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


class _Checker:
    def __init__(self):
        self.problems = []

    def fail(self, where, text):
        self.problems.append(f"{where}: {text}")

    def keys(self, where, record, required, optional=()):
        if not isinstance(record, dict):
            self.fail(where, "not an object")
            return False
        for key in required:
            if key not in record:
                self.fail(where, f"missing key {key!r}")
        for key in record:
            if key not in required and key not in optional:
                self.fail(where, f"unknown key {key!r}")
        return all(key in record for key in required)

    def control(self, where, control):
        if not self.keys(where, control, ("id", "type", "controlType", "name", "default", "setter", "flag"),
                         ("logLabel", "min", "max", "items", "reads", "setterArgs", "field")):
            return
        where = f"{where} control {control['id']!r}"
        for key in ("id", "name"):
            if not isinstance(control[key], str) or not control[key]:
                self.fail(where, f"{key} must be a non-empty text")
        value_type, control_type = control["type"], control["controlType"]
        if value_type not in VALUE_TYPES:
            self.fail(where, f"type {value_type!r} is not one of {sorted(VALUE_TYPES)}")
        if control_type not in CONTROL_TYPES:
            self.fail(where, f"controlType {control_type!r} is not one of {sorted(CONTROL_TYPES)}")
        elif TYPE_OF_CONTROL[control_type] != value_type:
            self.fail(where, f"controlType {control_type!r} carries {TYPE_OF_CONTROL[control_type]}, not {value_type}")
        if control_type in ("continuous", "discrete"):
            if not (_is_number(control.get("min")) and _is_number(control.get("max"))):
                self.fail(where, "a continuous or discrete control needs numeric min and max")
            elif control["min"] > control["max"]:
                self.fail(where, "min is above max")
        elif "min" in control or "max" in control:
            self.fail(where, "only continuous and discrete controls have min and max")
        if control_type == "list":
            items = control.get("items")
            if not isinstance(items, list) or not items or not all(isinstance(i, str) for i in items):
                self.fail(where, "a list control needs items, a non-empty list of texts")
        elif "items" in control:
            self.fail(where, "only list controls have items")
        default = control["default"]
        good_default = {
            "float": _is_number(default),
            "int": isinstance(default, int) and not isinstance(default, bool),
            "bool": isinstance(default, bool),
            "string": isinstance(default, str),
        }.get(value_type, False)
        if not good_default:
            self.fail(where, f"default {default!r} is not a {value_type}")
        if control["setter"] is not None and not isinstance(control["setter"], str):
            self.fail(where, "setter must be a text or null")
        if control["flag"] not in FLAGS:
            self.fail(where, f"flag {control['flag']!r} is not one of {sorted(FLAGS)}")
        if "logLabel" in control and not isinstance(control["logLabel"], str):
            self.fail(where, "logLabel must be a text")
        if "reads" in control and (not isinstance(control["reads"], str) or not control["reads"]):
            self.fail(where, "reads must be a non-empty text")
        if "setterArgs" in control:
            self.setter_args(where, control)
        if "field" in control:
            field = control["field"]
            if not isinstance(field, str) or not re.fullmatch(r"[A-Za-z_]\w*", field):
                self.fail(where, "field must be a C++ member name")
            elif control["setter"] is not None or control["flag"] != "none":
                self.fail(where, "a field takes the value in place of a setter: the control needs setter null and flag none")

    def setter_args(self, where, control):
        args = control["setterArgs"]
        if not isinstance(args, list) or not args or not all(isinstance(a, str) for a in args):
            self.fail(where, "setterArgs must be a non-empty list of texts (C++ literals)")
        elif control["setter"] is None or control["flag"] == "none":
            self.fail(where, "setterArgs follow the value and the flag: the control needs a setter and a flag")

    def ui_entry(self, where, entry):
        if isinstance(entry, str):
            if entry not in SHARED_UI:
                self.fail(where, f"unknown shared entry {entry!r}")
            return
        if not self.keys(where, entry, ("id", "name32", "name8", "type"), ("items", "listMap", "acdMap", "displayMap")):
            return
        where = f"{where} ui {entry['id']!r}"
        for key in ("id", "name32", "name8", "type"):
            if not isinstance(entry[key], str):
                self.fail(where, f"{key} must be a text")
        for item in entry.get("items", []):
            self.keys(f"{where} item", item, ("name32", "name8"))
        if "listMap" in entry and not all(isinstance(i, int) and not isinstance(i, bool) for i in entry["listMap"]):
            self.fail(where, "listMap must hold whole numbers")
        if "acdMap" in entry and not (len(entry["acdMap"]) == 2 and all(_is_number(v) for v in entry["acdMap"])):
            self.fail(where, "acdMap must be [min, max]")
        if "displayMap" in entry:
            self.keys(f"{where} displayMap", entry["displayMap"], (),
                      ("min", "max", "step", "taper", "units", "precision"))

    def unit(self, where, unit):
        required = ("id", "variant", "base", "algorithm", "descriptor", "baseControls", "displayNames", "controls",
                    "ui", "departures")
        if not self.keys(where, unit, required, ("tempo", "layout", "chosen", "stated", "presets", "unstoredReads",
                                                   "valuesLast", "links")):
            return
        if unit.get("unstoredReads", True) is not True:
            self.fail(f"{where} unit {unit['id']!r}", "unstoredReads is true or absent")
        if unit.get("valuesLast", True) is not True:
            self.fail(f"{where} unit {unit['id']!r}", "valuesLast is true or absent")
        where = f"{where} unit {unit['id']!r}"
        if not isinstance(unit["id"], str) or not unit["id"]:
            self.fail(where, "id must be a non-empty text")
        if unit["variant"] not in VARIANTS:
            self.fail(where, f"variant {unit['variant']!r} is not one of {sorted(VARIANTS)}")
        algorithm = unit["algorithm"]
        if algorithm is not None and self.keys(f"{where} algorithm", algorithm,
                                               ("class", "interface", "form", "args", "status"),
                                               ("extendedStandIn", "initialCall", "mix")):
            if algorithm["form"] not in FORMS:
                self.fail(where, f"algorithm form {algorithm['form']!r} is not one of {sorted(FORMS)}")
            if "mix" in algorithm and (algorithm["mix"] not in MIXES or algorithm["form"] not in MIX_FORMS):
                self.fail(where, f"algorithm mix {algorithm['mix']!r} is not one of {sorted(MIXES)} on the "
                                 f"{' or '.join(sorted(MIX_FORMS))} form")
            if algorithm["status"] not in STATUSES:
                self.fail(where, f"algorithm status {algorithm['status']!r} is not one of {sorted(STATUSES)}")
            extended = algorithm.get("extendedStandIn", False)
            if extended is not True and "extendedStandIn" in algorithm:
                self.fail(where, "extendedStandIn is true or absent")
            elif extended and algorithm["status"] != "standIn":
                self.fail(where, "a finished algorithm has no stand-in to extend")
            elif extended and algorithm["form"] not in ("stereo", "custom"):
                self.fail(where, f"a stand-in of the {algorithm['form']} form is generated whole")
            elif algorithm["form"] == "custom" and algorithm["status"] == "standIn" and not extended:
                self.fail(where, "the stand-in of a custom-form algorithm needs its hand-written block operations "
                                 "(extendedStandIn)")
            if not all(isinstance(a, str) for a in algorithm["args"]):
                self.fail(where, "algorithm args must be texts (C++ literals)")
            call = algorithm.get("initialCall")
            if call is not None and (not isinstance(call, dict) or set(call) != {"setter", "args"}
                                     or not isinstance(call["setter"], str)
                                     or not all(isinstance(a, str) for a in call["args"])):
                self.fail(where, "initialCall is {\"setter\": text, \"args\": [C++ literals]}")
            elif call is not None and algorithm["status"] != "finished":
                self.fail(where, "initialCall needs a finished algorithm (a stand-in has no such operation)")
        if self.keys(f"{where} descriptor", unit["descriptor"], tuple(DESCRIPTOR_KEYS), tuple(OPTIONAL_DESCRIPTOR_KEYS)):
            for key, kind in {**DESCRIPTOR_KEYS, **OPTIONAL_DESCRIPTOR_KEYS}.items():
                if key not in unit["descriptor"]:
                    continue
                value = unit["descriptor"][key]
                if not isinstance(value, kind) or (kind is int and isinstance(value, bool)):
                    self.fail(where, f"descriptor {key} has the wrong type")
        if unit["baseControls"] is not None and not all(isinstance(c, str) for c in unit["baseControls"]):
            self.fail(where, "baseControls must be null or a list of texts")
        names = unit["displayNames"]
        if names is not None:
            self.keys(f"{where} displayNames", names, ("name32", "name8"))
        elif unit["ui"]:
            self.fail(where, "a unit without display names has no ui entries")
        if not isinstance(unit["departures"], list) or not all(isinstance(d, str) for d in unit["departures"]):
            self.fail(where, "departures must be a list of texts")
        if "tempo" in unit:
            self.tempo(where, unit)
        if "layout" in unit:
            self.layout(where, unit)
        if "links" in unit:
            links = unit["links"]
            if not isinstance(links, list) or not links or not all(
                    isinstance(link, list) and len(link) == 2 and all(isinstance(i, str) for i in link)
                    and link[0] != link[1] for link in links):
                self.fail(where, "links must be a non-empty list of [control id, another control id]")

    def stated(self, where, unit, key):
        # The fixed form of some of the unit's shown controls ("stated"), or the form we chose
        # for one whose form nothing fixes ("chosen"), which a derived layout takes over its
        # rules.
        if unit.get("layout") != "derived":
            self.fail(where, f"only a derived layout has {key} entries")
            return
        if not isinstance(unit[key], list):
            self.fail(where, f"{key} must be a list of entries")
            return
        shown = {c.get("id") for c in unit["controls"] if isinstance(c, dict)} | {"bypass", "bypassType"}
        for entry in unit[key]:
            if not self.keys(f"{where} {key}", entry, ("id",),
                             ("name32", "name8", "type", "items", "listMap", "acdMap", "displayMap", "hidden")):
                continue
            if entry["id"] not in shown:
                self.fail(where, f"{key} entry {entry['id']!r} names no control of the unit")
            for item in entry.get("items", []):
                self.keys(f"{where} {key} {entry['id']!r} item", item, ("name32", "name8"))

    def layout(self, where, unit):
        # The generator writes a derived layout's entries, and its names where the file gives none.
        if unit["layout"] not in LAYOUTS:
            self.fail(where, f"layout {unit['layout']!r} is not one of {sorted(LAYOUTS)}")
        elif unit["ui"] != []:
            self.fail(where, "a unit whose layout is derived has ui []")

    def tempo(self, where, unit):
        tempo = unit["tempo"]
        if not self.keys(f"{where} tempo", tempo, ("bpm", "initial", "lower", "upper", "seamlessSetter",
                                                   "linkSeamless"), ("tapLines", "storedField")):
            return
        if tempo.get("storedField", True) is not True:
            self.fail(where, "tempo storedField is true or absent")
        lines = tempo.get("tapLines")
        if lines is not None and not (isinstance(lines, list) and len(lines) == 2
                                      and all(isinstance(n, int) and not isinstance(n, bool) and n > 0 for n in lines)):
            self.fail(where, "tempo tapLines must be two whole numbers above 0 (the set and the init line)")
        if not all(_is_number(tempo[k]) for k in ("bpm", "initial", "lower", "upper")):
            self.fail(where, "tempo bpm, initial, lower and upper must be numbers")
        if tempo["seamlessSetter"] is not None and not isinstance(tempo["seamlessSetter"], str):
            self.fail(where, "tempo seamlessSetter must be a text or null")
        if not isinstance(tempo["linkSeamless"], bool):
            self.fail(where, "tempo linkSeamless must be true or false")
        descriptor = unit["descriptor"]
        if not isinstance(descriptor, dict) or descriptor.get("tapTempo") not in ("time", "frequency"):
            self.fail(where, "a tempo object needs the descriptor's tapTempo \"time\" or \"frequency\"")
            return
        if isinstance(unit["controls"], list):
            names = [c.get("name") for c in unit["controls"] if isinstance(c, dict)]
            ids = [c.get("id") for c in unit["controls"] if isinstance(c, dict)]
            if descriptor.get("tapTempoParam") not in names:
                self.fail(where, "the tempo control (tapTempoParam) is none of the unit's controls")
            stereo = descriptor.get("tapTempoParam2") not in (None, "none")
            tail = ["tapTime", "noteDivisionLeft", "noteDivisionRight"] if stereo else ["tapTime", "noteDivision"]
            if descriptor.get("tapTempoParam3") not in (None, "none"):
                tail = self.three_rate_tempo_tail(where, unit, names)
            if ids[-len(tail):] != tail:
                self.fail(where, f"a unit with a tempo object ends its controls with {', '.join(tail)}")
            if stereo and descriptor.get("tapTempoParam2") not in names:
                self.fail(where, "the second tempo control (tapTempoParam2) is none of the unit's controls")

    def presets(self, where, unit):
        """A rate unit's built-in sounds, selected by its discrete control "preset": the order a sound
        is applied in (every control but preset, tapTime and the divisions, once), the controls
        preset links, the custom snapshot's starting sound (each of those controls and each
        division), the flag a snapshot's division reaches its rate setter with, and the sounds (a
        value per entry of the order; a rate entry holds a rate in Hz or a division name)."""
        presets = unit["presets"]
        if not self.keys(f"{where} presets", presets, ("order", "links", "snapshot", "snapshotDivisionFlag", "sounds"),
                         ("note", "snapshotAfterTempo")):
            return
        controls = {c.get("id"): c for c in unit["controls"] if isinstance(c, dict)}
        if "tempo" not in unit or unit["descriptor"].get("tapTempo") != "frequency":
            self.fail(where, "built-in sounds need a rate unit's tempo objects")
            return
        if controls.get("preset", {}).get("type") != "int":
            self.fail(where, "built-in sounds are selected by a discrete control \"preset\"")
            return
        divisions = [i for i in controls if i.startswith("noteDivision")]
        sound = [i for i in controls if i not in ("preset", "tapTime") and i not in divisions]
        rates = set(unit["descriptor"].get(k) for k in ("tapTempoParam", "tapTempoParam2", "tapTempoParam3"))
        if sorted(presets["order"]) != sorted(sound):
            self.fail(where, "presets order must hold every sound control once: " + ", ".join(sound))
        if not isinstance(presets["links"], list) or not set(presets["links"]) <= set(controls) - {"preset"}:
            self.fail(where, "presets links must name controls of the unit other than preset")
        snapshot = presets["snapshot"]
        if not isinstance(snapshot, dict) or sorted(snapshot) != sorted(sound + divisions):
            self.fail(where, "presets snapshot needs a value for every sound control and every division")
        elif not all(isinstance(snapshot[d], str) for d in divisions) or not all(
                _is_number(snapshot[i]) for i in sound):
            self.fail(where, "presets snapshot holds numbers for the sound controls and names for the divisions")
        if not isinstance(presets["snapshotDivisionFlag"], bool):
            self.fail(where, "presets snapshotDivisionFlag must be true or false")
        if "snapshotAfterTempo" in presets and presets["snapshotAfterTempo"] is not True:
            self.fail(where, "presets snapshotAfterTempo is true where it is given")
        if "note" in presets and not isinstance(presets["note"], str):
            self.fail(where, "presets note must be a text")
        sounds = presets["sounds"]
        if not isinstance(sounds, list) or not sounds:
            self.fail(where, "presets sounds must be a non-empty list")
            return
        items = controls[divisions[0]].get("items", []) if divisions else []
        for entry in sounds:
            if not self.keys(f"{where} presets sound", entry, ("name", "values")):
                continue
            values = entry["values"]
            if not isinstance(values, list) or len(values) != len(presets["order"]):
                self.fail(where, f"sound {entry['name']!r} needs one value per entry of the order")
                continue
            for control, value in zip(presets["order"], values):
                rate = controls.get(control, {}).get("name") in rates
                if not (_is_number(value) or (rate and value in items)):
                    self.fail(where, f"sound {entry['name']!r}: {control} takes a number"
                                     + (" or a division name" if rate else ""))

    def three_rate_tempo_tail(self, where, unit, names):
        """A unit with three rates (tapTempoParam to tapTempoParam3) has a tempo object each and
        ends its controls with tapTime and noteDivision1 to noteDivision3."""
        descriptor = unit["descriptor"]
        if descriptor["tapTempo"] != "frequency":
            self.fail(where, "three tempo objects are rates: tapTempo must be \"frequency\"")
        for key in ("tapTempoParam2", "tapTempoParam3"):
            if descriptor.get(key) not in names:
                self.fail(where, f"the tempo control {key} is none of the unit's controls")
        return ["tapTime", "noteDivision1", "noteDivision2", "noteDivision3"]


def _expand(checker, where, value, sets, kind):
    if isinstance(value, str) and value.startswith("@") and kind == "controls":
        if value[1:] not in sets:
            checker.fail(where, f"no control set {value!r}")
            return []
        return sets[value[1:]]
    if isinstance(value, str) and value.startswith("@") and value[1:] in sets:
        return sets[value[1:]]
    if not isinstance(value, list):
        checker.fail(where, f"{kind} must be a list or a set name")
        return []
    expanded = []
    for entry in value:
        # A ui list may splice a ui set in place of one entry.
        if kind == "ui" and isinstance(entry, str) and entry[1:] in sets and entry not in SHARED_UI:
            expanded.extend(sets[entry[1:]])
        else:
            expanded.append(entry)
    return expanded


def load(root=None):
    root = pathlib.Path(root) if root else pathlib.Path(__file__).resolve().parent
    checker = _Checker()
    units = []
    seen = {}
    for path in sorted(root.glob("*/*.json")):
        where = str(path.relative_to(root))
        try:
            document = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            checker.fail(where, f"unreadable: {error}")
            continue
        if not checker.keys(where, document, ("family", "units"), ("controlSets", "uiSets", "sweepBound")):
            continue
        if "sweepBound" in document:
            bound = document["sweepBound"]
            if checker.keys(f"{where} sweepBound", bound, ("peak", "why")) and not (
                    _is_number(bound["peak"]) and bound["peak"] > SWEEP_BOUND and isinstance(bound["why"], str)
                    and bound["why"]):
                checker.fail(where, f"sweepBound needs a peak above {SWEEP_BOUND} and the reason for it")
        control_sets = document.get("controlSets", {})
        ui_sets = document.get("uiSets", {})
        for name in ui_sets:
            if "@" + name in SHARED_UI:
                checker.fail(where, f"ui set {name!r} would be hidden by the shared entry '@{name}'")
        for unit in document["units"]:
            checker.unit(where, unit)
            if not isinstance(unit, dict) or "id" not in unit:
                continue
            unit_where = f"{where} unit {unit['id']!r}"
            unit = dict(unit)
            unit["controls"] = _expand(checker, unit_where, unit.get("controls"), control_sets, "controls")
            unit["ui"] = _expand(checker, unit_where, unit.get("ui"), ui_sets, "ui")
            ids = set()
            for control in unit["controls"]:
                checker.control(unit_where, control)
                if isinstance(control, dict) and control.get("id") in ids:
                    checker.fail(unit_where, f"control {control['id']!r} registered twice")
                if isinstance(control, dict):
                    ids.add(control.get("id"))
            for entry in unit["ui"]:
                checker.ui_entry(unit_where, entry)
            for key in ("chosen", "stated"):
                if key in unit:
                    checker.stated(unit_where, unit, key)
            if "presets" in unit:
                checker.presets(unit_where, unit)
            if unit["id"] in seen:
                checker.fail(unit_where, f"also in {seen[unit['id']]}")
            seen[unit["id"]] = where
            unit["family"] = document["family"]
            unit["file"] = where
            units.append(unit)
    if checker.problems:
        raise CatalogueError("\n".join(checker.problems))
    return units


def dumps(value, indent=0, width=200):
    """JSON text with every object or list that fits in `width` columns on one line."""
    flat = json.dumps(value, ensure_ascii=False)
    # A list of records keeps a record a line, however short.
    records = isinstance(value, list) and len(value) > 1 and any(isinstance(v, dict) for v in value)
    if (indent + len(flat) <= width and not records) or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        rows = [f"{pad}{json.dumps(k, ensure_ascii=False)}: {dumps(v, indent + 2, width)}" for k, v in value.items()]
        return "{\n" + ",\n".join(rows) + "\n" + " " * indent + "}"
    rows = [pad + dumps(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(rows) + "\n" + " " * indent + "]"


def main(argv):
    if len(argv) < 2 or argv[1] not in ("check", "count", "format"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if argv[1] == "format":
        for name in argv[2:]:
            path = pathlib.Path(name)
            path.write_text(dumps(json.loads(path.read_text(encoding="utf-8"))) + "\n", encoding="utf-8")
        return 0
    try:
        units = load(argv[2] if len(argv) > 2 else None)
    except CatalogueError as error:
        print(error, file=sys.stderr)
        return 1
    if argv[1] == "count":
        counts = {}
        for unit in units:
            counts[unit["file"]] = counts.get(unit["file"], 0) + 1
        for file, count in sorted(counts.items()):
            print(f"{count:4} {file}")
        print(f"{len(units):4} in all")
    else:
        print(f"{len(units)} units, no problems")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
