#!/usr/bin/env python3
"""Writes the built-in model-metadata catalogue of the on-screen panels.

    assetsgen.py OUTPUT [CATALOGUE_ROOT]

The catalogue is catalogue-base.json beside this file (the placeholder record, the non-model
nodes, the knob layouts and any hand-made model record) plus one record per model unit of the
model catalogue (CATALOGUE_ROOT, default: the SDK's dsp4-acd/Catalogue). A hand-made record wins
over the generated one. The real artwork is not part of this program, so every generated record
names the placeholder pictures; its panel style, tags, knob layout and controls follow from the
unit's category and controls, so that the panels of every model lay out their real controls.
"""

import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
DEFAULT_CATALOGUE = HERE.parents[1] / "bv-stomp-sdk" / "lib" / "dsp4-acd" / "Catalogue"

CATEGORY_TAGS = {
    "amp": "Amp", "cabsim": "Cabinet", "dist": "Drive", "delay": "Delay", "modulation": "Modulation",
    "reverb": "Reverb", "filter": "Filter", "pitch": "Pitch", "dynamicRange": "Dynamics", "utility": "Utility",
}
PEDAL_STYLES = {"Pedal", "WidePedal", "SynthPedal"}
# Control-area origin and spacing of each panel style: x, y, horizontal, vertical.
STYLE_GEOMETRY = {
    "Pedal": (50, 40, 270, 28), "WidePedal": (50, 40, 230, 28), "SynthPedal": (50, 40, 230, 28),
    "Head": (60, 120, 180, 40), "Combo": (60, 120, 180, 40), "IR": (60, 80, 200, 40),
    "EQ": (40, 60, 90, 20), "WideEQ": (40, 60, 70, 20), "ParametricEQ": (40, 60, 160, 28),
}
# Knob layouts by the number of controls, smallest first; more controls than the last holds are
# paged by the screens.
LAYOUT_BY_COUNT = [
    (0, "noItems"), (4, "oneRowOfFour"), (6, "oneRow"), (7, "oneRowOfSeven"), (8, "twoRowsOfFour"),
    (10, "twoRowsOfFive"), (12, "twoRowsOfSix"), (14, "twoRowsOfSeven"), (16, "twoRowsOfEight"),
]
# Stepped controls with up to this many positions get a position list (frames of the knob image,
# eight apart and centred on frame 50, as the hand-made records use); longer ones are addressed
# by their index.
MAX_POSITIONS = 13
CABINET_IDS = ["cabsimid", "mic", "micposition", "micdistance", "micaxis", "lpf", "hpf"]
CONTROL_TYPE_DISPLAY = {"continuous": "knob", "discrete": "multi", "bool": "2PositionToggle", "list": "multi"}


def panel_style(unit):
    category = unit["descriptor"]["algoCategory"]
    name = unit["id"]
    if category == "amp":
        return "Combo" if unit["variant"].startswith("CabIR") else "Head"
    if category == "cabsim":
        return "IR"
    if category == "filter" and ("ParamEQ" in name or name.endswith("PEQ")):
        return "ParametricEQ"
    if category == "filter" and ("EQ" in name or "Eq" in name):
        return "WideEQ" if ("Wide" in name or "TenBand" in name) else "EQ"
    if "Synth" in name or "synth" in unit["family"].lower():
        return "SynthPedal"
    return "Pedal"


def position_count(control):
    if control is None:
        return 0
    if control["controlType"] == "list":
        return len(control.get("items", []))
    if control["controlType"] == "discrete":
        return int(control["max"]) - int(control["min"]) + 1
    return 0


def shown_controls(unit):
    """(control id, display type, number of positions) in display order, without the bypass."""
    own = {c["id"]: c for c in unit["controls"]}
    ids = [c["id"] for c in unit["controls"]]
    shown = []

    def add(control_id, display_type, items=None):
        count = len(items) if items else position_count(own.get(control_id))
        shown.append((control_id, display_type, count))

    if not unit["ui"]:
        for control in unit["controls"]:
            if control["id"] != "bypass" and control["controlType"] in CONTROL_TYPE_DISPLAY:
                add(control["id"], CONTROL_TYPE_DISPLAY[control["controlType"]])
        return shown
    for entry in unit["ui"]:
        if entry == "@bypass":
            continue
        if entry == "@ampLevel":
            add("outputLevel", "knob")
        elif entry == "@noiseGate":
            add("gatePreset", "multi", ["OFF", "LOW", "MED", "HIGH", "MAX"])
        elif entry == "@cabinet":
            for control_id in CABINET_IDS:
                if control_id in own:
                    add(control_id, "cab" if control_id == "cabsimid" else
                        CONTROL_TYPE_DISPLAY.get(own[control_id]["controlType"], "knob"))
        elif entry == "@cabinet2":
            if "cab2simid" in own and "dualcabblend" in own:
                for control_id in ids[ids.index("cab2simid"):ids.index("dualcabblend") + 1]:
                    add(control_id, "cab" if control_id == "cab2simid" else
                        CONTROL_TYPE_DISPLAY.get(own[control_id]["controlType"], "knob"))
        elif entry["id"] != "bypass":
            add(entry["id"], entry["type"], entry.get("items"))
    return shown


def control_record(display_type, count, pedal):
    if display_type in ("multi", "multiPositionKnob", "cab"):
        record = {"asset": "knob_chickenhead_pedal" if pedal else "knob_chickenhead_amp",
                  "legend": "clock_dots_black_sm"}
        if 1 < count <= MAX_POSITIONS:
            first = 50 - 4 * (count - 1)
            record["positions"] = ",".join(str(first + 8 * i) for i in range(count))
        return record
    if display_type == "2PositionToggle":
        return {"asset": "switch_toggle", "positions": "00,02"}
    if display_type == "3PositionToggle":
        return {"asset": "switch_toggle_3way", "positions": "00,01,02"}
    if display_type == "slider":
        return {"asset": "slider_fader"}
    return {"asset": "knob_davies_pedal" if pedal else "knob_davies_amp", "legend": "clock_dots_black_sm"}


def knob_layout(style, count):
    if style in ("EQ", "WideEQ") and count <= 10:
        return "oneRowEq"
    for limit, name in LAYOUT_BY_COUNT:
        if count <= limit:
            return name
    return "twoRowsOfNine"


def unit_record(unit):
    style = panel_style(unit)
    controls = shown_controls(unit)
    if style == "Pedal" and len(controls) > 6:
        style = "WidePedal"
    pedal = style in PEDAL_STYLES
    x, y, horizontal, vertical = STYLE_GEOMETRY[style]
    record = {}
    if unit["displayNames"]:
        record["displayName"] = unit["displayNames"]["name32"]
        record["shortDisplayName"] = unit["displayNames"]["name8"]
    record.update({
        "static": "placeholder_block",
        "detailed": "placeholder_block_panel",
        "panelStyle": style,
        "tags": [CATEGORY_TAGS.get(unit["descriptor"]["algoCategory"], "Other"), unit["family"]],
    })
    if pedal:
        record["indicator"] = {"type": "indicator_LED", "x": 590, "y": 1096}
        record["footswitch"] = {"type": "footswitch_straight", "x": 318, "y": 1100}
    record["parameters"] = {
        "x": x, "y": y, "horizontalSpacing": horizontal, "verticalSpacing": vertical,
        "layout": knob_layout(style, len(controls)),
        "controls": {control_id: control_record(kind, count, pedal) for control_id, kind, count in controls},
        "order": [control_id for control_id, _, _ in controls],
    }
    return record


def build(catalogue_root):
    sys.path.insert(0, str(catalogue_root))
    import catalogue  # noqa: E402  (the model catalogue's own reader and checker)

    base = json.loads((HERE / "catalogue-base.json").read_text(encoding="utf-8"))
    modules = {unit["id"]: unit_record(unit) for unit in sorted(catalogue.load(catalogue_root), key=lambda u: u["id"])}
    modules.update(base["modules"])
    return {"defaults": base["defaults"], "defaultKnobLayouts": base["defaultKnobLayouts"], "modules": modules}


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(argv[2]) if len(argv) == 3 else DEFAULT_CATALOGUE
    text = json.dumps(build(root.resolve()), ensure_ascii=False, indent=1, sort_keys=True) + "\n"
    output = pathlib.Path(argv[1])
    # Rewriting an unchanged file would rebuild the resource for nothing.
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
