"""modelgen.py units: the unit classes of each family file with their model tables and
registrations, and the index of the families that the registry reads."""

import pathlib
import re

from algorithmrecords import (
    ACDS, BASES, CONVOLVER_BASES, CPP_TYPES, DEFINED_ELSEWHERE, HAND_WRITTEN_PARTS, INTERFACES, POLICIES,
    REVERB_CONVOLVER, algorithm_header, block_hook_path, family_files, family_paths,
    float_literal, generated_class, GenerationError, literal, model_owner, number, tempo_controls)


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
    if "items" in entry:
        # An empty list is written too (a list the device fills at run time).
        items = ", ".join(f"DisplayNames{{{literal(i['name32'])}, {literal(i['name8'])}}}" for i in entry["items"])
        lines.append(f"    e.displayListItems = std::vector<DisplayNames>{{{items}}};")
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
        tap_lines = t.get("tapLines", [0, 0])
        lines.append(f"    model.tempo = TempoDefinition{{{float_literal(t['bpm'])}, {float_literal(t['initial'])}, "
                     f"{float_literal(t['lower'])}, {float_literal(t['upper'])}, "
                     f"{'true' if t['linkSeamless'] else 'false'}, {tap_lines[0]}, {tap_lines[1]}}};")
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



# ---------------------------------------------------------------------------------------------
# The unit classes: one member per control

# Each base's block hook and archive read and write hooks, and its header. The KV and RW bases
# declare processAmp, setAmpArchive and getAmpArchive, the names of every amp base, and not
# processAmpKV/setAmpKVArchive (or the RW forms). The bases define the hooks, so their names
# are the ones a unit overrides.
BASE_HOOKS = {
    "DspUnitBypassStereo": ("processStereo", "setArchiveHook", "getArchiveHook"),
    "DspUnitACDConvolutionEffect": ("processStereo", "setArchiveHook", "getArchiveHook"),
    "DspUnitACDAmp": ("processAmp", "setAmpArchive", "getAmpArchive"),
    "DspUnitACDAmpCabsim": ("processAmpCabsim", "setAmpCabsimArchive", "getAmpCabsimArchive"),
    "DspUnitACDAmpCabsimReverb": ("processAmpCabsimReverb", "setAmpCabsimReverbArchive",
                                  "getAmpCabsimReverbArchive"),
    "DspUnitACDAmpKV": ("processAmp", "setAmpArchive", "getAmpArchive"),
    "DspUnitACDAmpRW": ("processAmp", "setAmpArchive", "getAmpArchive"),
}
BASE_HEADERS = {
    "DspUnitBypassStereo": "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h",
    "DspUnitACDConvolutionEffect": "dsp4-core/ConvolutionEffect/DspUnitACDConvolutionEffect.h",
    "DspUnitACDAmp": "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmp.h",
    "DspUnitACDAmpCabsim": "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpCabsim.h",
    "DspUnitACDAmpCabsimReverb": "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpCabsimReverb.h",
    "DspUnitACDAmpKV": "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpKV.h",
    "DspUnitACDAmpRW": "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpRW.h",
}
LOG_FORMATS = {"float": "%f", "int": "%i", "bool": "%d", "string": "%s"}


def holds_members(unit):
    """Whether the generator writes the unit's class (one member per control): every unit but
    those whose class the unit system defines by hand. Its getters and handlers are plain members,
    also in the generated base of a hand-written class (HAND_WRITTEN_PARTS)."""
    return unit["id"] not in DEFINED_ELSEWHERE


# The member word of a descriptor name that its lower camel case does not give: "SICID" would
# give sicidParameter, where the unit names its members sicIdParameter and sicIdValue.
MEMBER_WORDS = {"SICID": "sicId"}


def member_names(control):
    """The names a control gives its class, all from its descriptor name: the parameter and
    stored value members (the name's lower camel case: "MicPosition" micPositionParameter and
    micPositionValue, "HPF" hpfParameter, or its MEMBER_WORDS entry) and the name of its getter
    and handlers."""
    name = control["name"]
    word = MEMBER_WORDS.get(name) or re.sub(r"^[A-Z]+(?=[A-Z][a-z])|^[A-Z]+", lambda m: m.group(0).lower(), name)
    return f"{word}Parameter", f"{word}Value", name


# The algorithm member's name where a unit family names it; "algorithm" otherwise.
ALGORITHM_MEMBERS = {"CabSimBVS": "cabSim", "SICBVS": "sicModel", "UserIRBVS": "userIR"}


def algorithm_member(unit):
    if unit["algorithm"] is None:
        return None
    name = unit["algorithm"]["class"]
    return ALGORITHM_MEMBERS.get(name.split("::")[-1], "algorithm")


def log_label(control):
    return control.get("logLabel", control["name"])


def log_argument(control):
    value_type = control["type"]
    if value_type == "float":
        return "static_cast<double>(value)"
    if value_type == "bool":
        return "value ? 1 : 0"
    if value_type == "string":
        return "value.c_str()"
    return "value"


def setter_call(unit, control, init, flag_control=None, value="value"):
    """The statement that hands `value` to the algorithm operation of `control`, with the flag of
    `flag_control`'s policy (the control's own by default) for `init` (a C++ expression), or None."""
    setter = control["setter"]
    if unit["algorithm"] is None:
        return None
    member = algorithm_member(unit)
    if setter is None:
        # A control without a setter that names a public member of the algorithm ("field", the
        # CE3 chorus's stereo flag) writes the value straight into it.
        return f"{member}.{control['field']} = {value};" if "field" in control else None
    interface = unit["algorithm"]["interface"]
    target = (f"static_cast<{interface}&>({member})" if interface and setter in INTERFACES[interface]
              else member)
    policy = POLICIES[(flag_control or control)["flag"]]
    arguments = [value]
    if policy != "valueOnly":
        arguments.append({"initTrue": init, "alwaysFalse": "false", "alwaysTrue": "true"}[policy])
    arguments += control.get("setterArgs", [])
    return f"{target}.{setter}({', '.join(arguments)});"


class TempoSide:
    """One tempo object of a tap-tempo unit: its member, its tempo control and its division."""

    def __init__(self, unit, division_id, control):
        self.member = "tempo" + division_id[len("noteDivision"):]
        self.control = control
        self.division = next(c for c in unit["controls"] if c["id"] == division_id)
        self.rate = unit["descriptor"]["tapTempo"] == "frequency"

    def value(self):
        return f"{self.member}.{'getHz' if self.rate else 'getTimeSec'}()"

    def put(self, value):
        return f"{self.member}.{'setHz' if self.rate else 'setTimeSec'}({value});"


def tempo_sides(unit):
    """The tempo objects of a tap-tempo unit in side order (none for another unit)."""
    if "tempo" not in unit:
        return []
    where = f"{unit['file']} unit {unit['id']!r}"
    if unit["descriptor"]["tapTempo"] not in ("time", "frequency"):
        raise GenerationError(f"{where}: the tempo object needs tapTempo time or frequency")
    if not any(c["id"] == "tapTime" and c["type"] == "float" for c in unit["controls"]):
        raise GenerationError(f"{where}: a tap-tempo unit needs its float control tapTime")
    return [TempoSide(unit, division, control) for division, control in tempo_controls(unit).items()]


def taps_every_time(sides):
    """Whether a tap sets every time of a unit: a stereo delay's sides all take the tapped time
    through their time controls' set handlers, as a live change, also on the init path, so its
    tap operations call those handlers themselves and need no tap helper."""
    return len(sides) > 1 and not sides[0].rate


def time_is_tap(sides):
    """Whether a unit's one tempo control is a time: its getter, set and init handler then call the
    tap-time operations (getTapTime, setTapTime, initTapTime) of the unit's class directly, which
    the tapTime parameter's slot reaches through the virtual table."""
    return len(sides) == 1 and not sides[0].rate


def tempo_role(unit, control):
    """("control", side), ("division", side), ("tap", None) or None: what a control is to the
    unit's tempo objects."""
    for side in tempo_sides(unit):
        if control["id"] == side.control["id"]:
            return "control", side
        if control["id"] == side.division["id"]:
            return "division", side
    if tempo_sides(unit) and control["id"] == "tapTime":
        return "tap", None
    return None


def keeps_value(unit, control):
    """Whether the unit keeps a stored field for a control outside its tempo objects: every such
    control but one whose getter reads the algorithm in a unit that keeps no values of its own
    ("unstoredReads")."""
    return tempo_role(unit, control) is None and not (unit.get("unstoredReads") and "reads" in control)


class PresetPart:
    """The built-in sounds of a rate unit ("presets" in its catalogue entry), selected by its
    control "preset": 0 applies the custom snapshot, 1 to N a built-in sound; any other index is
    stored and changes no sound. A sound writes each sound control's setter (with the flag false,
    also from the init path) and stored value without running its handler, and its LFO rates: a
    rate in Hz with the division "off", or a division of the current tempo. The set path of any
    other control but the tap time moves the stored index back to 0 ("Custom") without telling
    an observer. The snapshot is the sound the last archive read left; preset links the controls
    it writes, so that a preset change tells their observers."""

    def __init__(self, unit, sides):
        entry = unit["presets"]
        by_id = {c["id"]: c for c in unit["controls"]}
        self.unit = unit
        self.preset = by_id["preset"]
        self.order = [by_id[i] for i in entry["order"]]
        self.links = [by_id[i] for i in entry["links"]]
        self.side_of = {side.control["id"]: side for side in sides}
        self.sides = sides
        self.divisions = [side.division for side in sides]
        self.sound = [c for c in unit["controls"]
                      if c["id"] not in ("preset", "tapTime") and c not in self.divisions]
        self.snapshot = entry["snapshot"]
        self.division_flag = "true" if entry["snapshotDivisionFlag"] else "false"
        self.after_tempo = entry.get("snapshotAfterTempo", False)
        self.sounds = entry["sounds"]
        self.note = entry.get("note")

    def is_rate(self, control):
        return control["id"] in self.side_of

    def member(self, control):
        return member_names(control)[1][:-len("Value")] + "Snapshot"

    def apply_name(self, control):
        return "apply" + member_names(control)[2]

    def values(self, sound_values):
        """A sound's values of the controls other than the rates, and its rates in side order."""
        plain = [v for c, v in zip(self.order, sound_values) if not self.is_rate(c)]
        rates = {c["id"]: v for c, v in zip(self.order, sound_values) if self.is_rate(c)}
        return plain, [rates[side.control["id"]] for side in self.sides]


def preset_part(unit):
    return PresetPart(unit, tempo_sides(unit)) if "presets" in unit else None


def synth_rate_literal(value):
    """An LFO rate entry: a rate in Hz (division "off"), or a division name (its rate unused)."""
    if isinstance(value, str):
        return f"{{0.0f, {literal(value)}}}"
    return f"{{{float_literal(value)}, \"off\"}}"


def preset_table_definition(unit, cls):
    part = preset_part(unit)
    plain_ids = ", ".join(literal(c["id"]) for c in part.order if not part.is_rate(c))
    lines = [f"const acd::SynthPresetTable& {cls}::presetTable() {{"]
    if part.note:
        lines += ["    // " + line for line in wrap(part.note, 96)]
    lines += ["    // clang-format off", "    static const acd::SynthPresetTable table{", f"        {{{plain_ids}}},", "        {"]
    for sound in part.sounds:
        plain, rates = part.values(sound["values"])
        lines.append(f"            {{{{{', '.join(float_literal(v) for v in plain)}}}, "
                     f"{{{', '.join(synth_rate_literal(r) for r in rates)}}}}}, // {sound['name']}")
    snapshot_plain = [part.snapshot[c["id"]] for c in part.order if not part.is_rate(c)]
    snapshot_rates = [f"{{{float_literal(part.snapshot[side.control['id']])}, {literal(part.snapshot[side.division['id']])}}}"
                      for side in part.sides]
    lines += ["        },",
              f"        {{{{{', '.join(float_literal(v) for v in snapshot_plain)}}}, {{{', '.join(snapshot_rates)}}}}},",
              f"        {part.division_flag},",
              "    };",
              "    // clang-format on",
              "    return table;",
              "}",
              ""]
    return lines


def wrap(text, width):
    words, lines, line = text.split(), [], ""
    for word in words:
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    return lines + ([line] if line else [])


# Handler names the bases declare virtual: a control of that name would replace the base's.
BASE_HANDLERS = ("Bypass", "TapTime", "TapTimeBPM", "TapTimeBPMSeamless", "DspUnitImpedance", "DspUnitCapacitance")


def member_class_declaration(unit, cls, algorithm_class, twin=False):
    """The class of a unit in the member form; a twin (a test's unit over a recording twin of the
    algorithm) gives its model's table and runs no custom block hook. A unit without an algorithm
    passes its input through."""
    base = unit_base(unit)
    for control in unit["controls"]:
        if tempo_role(unit, control) and tempo_role(unit, control)[0] == "tap":
            continue  # the tap time's handlers are the base's tempo operations
        if control["name"] in BASE_HANDLERS or not re.fullmatch(r"[A-Za-z_]\w*", control["name"]):
            raise GenerationError(f"{unit['file']} unit {unit['id']!r}: the control name {control['name']!r} "
                                  "cannot name its getter and handlers")
    process, read, write = BASE_HOOKS[base]
    algorithm = unit["algorithm"]
    custom = algorithm is not None and algorithm["form"] == "custom" and not twin
    presets = preset_part(unit)
    # A twin also shows its recording algorithm's setter log to the tests; a unit's own class has
    # its base alone.
    lines = [
        f"class {cls} : public {base}" + (", public acd::AlgorithmSetterLogSource {" if twin else " {"),
        "public:",
        f"    {cls}(std::string name, int blockSize, float sampleRate);",
        f"    ~{cls}() override;",
        "",
    ]
    if twin:
        lines += [f"    static const acd::ModelDefinition& definition() {{ return {generated_class(unit)}::definition(); }}"]
        if presets:
            lines.append(f"    static const acd::SynthPresetTable& presetTable() {{ return {generated_class(unit)}::presetTable(); }}")
        lines.append("")
    else:
        lines += [
            "    // The model's table and the registry's record of this class (its factory).",
            "    static const acd::ModelDefinition& definition();",
            "    static const DspUnitRegistration& registration();",
        ]
        if presets:
            lines += ["    // The built-in sounds (presets 1 to N) and the custom snapshot's starting sound.",
                      "    static const acd::SynthPresetTable& presetTable();"]
        lines.append("")
    for key, value in input_load(unit):
        lines.append(f"    float getDspUnit{key.capitalize()}() override {{ return {float_literal(float(value))}; }}")
    if input_load(unit):
        lines.append("")
    sides = tempo_sides(unit)
    # A text control's getter returns a copy; the B-15's text handlers take the text by value
    # (handler_parameter), every other handler its value by constant reference.
    for control in unit["controls"]:
        _, _, name = member_names(control)
        value_type = CPP_TYPES[control["type"]]
        if time_is_tap(sides) and (tempo_role(unit, control) or ("",))[0] == "control":
            continue  # the tap-time operations are this control's getter and handlers
        tap = tempo_role(unit, control) is not None and tempo_role(unit, control)[0] == "tap"
        over = " override" if tap else ""
        lines += [
            f"    {value_type} get{name}(){over};",
            f"    void set{name}({handler_parameter(unit, control)}){over};",
            f"    void init{name}({handler_parameter(unit, control)}){over};",
        ]
    if sides:
        lines += [
            "",
            "    void setTapTimeBPM(const float& bpm) override;",
            "    void initTapTimeBPM(const float& bpm) override;",
            "    float getTapTimeBPM() override;",
        ]
        if unit["tempo"].get("seamlessSetter"):
            lines += ["    void setTapTimeBPMSeamless(const float& bpm) override;",
                      "    void initTapTimeBPMSeamless(const float& bpm) override;",
                      "    float getTapTimeBPMSeamless() override;"]
    lines += ["", "    void reset() override;", ""]
    if algorithm is not None:
        lines += ["    // The algorithm object, for the hand-written block hooks and the tests that read it.",
                  f"    {algorithm_class}& getAlgorithm() {{ return {algorithm_member(unit)}; }}"]
    if twin:
        lines.append("    const amp::SetterLog* algorithmSetterLog() const override;")
    lines += [
        "",
        "protected:",
        f"    void {process}(float* inLeft, float* inRight, float* outLeft, float* outRight) override;",
        f"    void {read}(DspArchive& archive) override;",
        f"    void {write}(DspArchive& archive) override;",
        "",
        "private:",
    ]
    if custom:
        lines += [
            "    // The samples per block of the hand-written hook (acd::blockFrames).",
            "    int blockFrames() const { return acd::blockFrames(blockSize); }",
            "    static void mixInputs(float* mono, const float* inLeft, const float* inRight, int frames) {",
            f"        acd::mixInputs<{base}>(mono, inLeft, inRight, frames);",
            "    }",
            f"    // Hand-written in dsp4-acd/Acds/{block_hook_path(unit).as_posix()}.",
            "    void processModel(float* inLeft, float* inRight, float* outLeft, float* outRight);",
            "",
        ]
    if sides and sides[0].rate:
        lines += ["    // A tapped period to the tempo objects, and their time or rate to the algorithm.",
                  "    void putTap(float seconds, bool init);", ""]
    if time_is_tap(sides):
        _, _, name = member_names(sides[0].control)
        lines += ["    // The time control's getter and handlers: this class's own tap-time operations, called",
                  "    // directly, where the tapTime parameter's slot reaches them through the virtual table (a",
                  "    // class derived from this one and replacing them changes the tap time, not the time).",
                  f"    float get{name}() {{ return {cls}::getTapTime(); }}",
                  f"    void set{name}(const float& value) {{ {cls}::setTapTime(value); }}",
                  f"    void init{name}(const float& value) {{ {cls}::initTapTime(value); }}", ""]
    if presets:
        lines += ["    // The sound of preset `index` (0 the custom snapshot, 1 to N a built-in sound; any other",
                  "    // index changes nothing) to the algorithm and the stored values.",
                  "    void selectPreset(int index);",
                  "    void applySnapshot();",
                  "    void applySound(const acd::SynthSound& sound);",
                  "    // One entry of a sound: the setter with the flag false and the stored value, no handler;",
                  "    // an LFO rate is a rate in Hz (division \"off\") or a division of the current tempo.",
                  ]
        for control in presets.order:
            if presets.is_rate(control):
                lines.append(f"    void {presets.apply_name(control)}(float rateHz, const std::string& division, "
                             "bool divisionFlag);")
            else:
                lines.append(f"    void {presets.apply_name(control)}({CPP_TYPES[control['type']]} value);")
        lines.append("")
    for control in unit["controls"]:
        parameter, _, _ = member_names(control)
        lines.append(f"    Parameter<{CPP_TYPES[control['type']]}> {parameter};")
    lines += [f"    [[maybe_unused]] {stored_int(unit)} blockSize;", "    [[maybe_unused]] float sampleRate;"]
    # The stored values in control order (an amp family whose text control follows its numeric
    # ones has it last in its table too; the tempo object holds a tempo control's values).
    unstored = [c["id"] for c in unit["controls"]
                if tempo_role(unit, c) is not None
                and not (tempo_role(unit, c)[0] == "control" and unit.get("tempo", {}).get("storedField"))]
    if unstored:
        lines += ["    // No stored field for " + ", ".join(f'\"{i}\"' for i in unstored) + ": their getters read the",
                  "    // tempo object, which holds the time or rate as it clamped it, and the division, so",
                  "    // nothing would read a field of their own."]
    if unit.get("unstoredReads"):
        lines += ["    // No stored field for the controls whose getters read the algorithm: the unit keeps no",
                  "    // value of its own, its handlers log and forward."]
    values = []
    for control in unit["controls"]:
        _, stored, _ = member_names(control)
        role = tempo_role(unit, control)
        if role is None and not keeps_value(unit, control):
            continue
        if role is None:
            values.append(f"    {stored_type(unit, control)} {stored};")
        elif role[0] == "control" and unit.get("tempo", {}).get("storedField"):
            # The field the unit's member list gives its tempo control; the tempo object holds
            # the value, so nothing writes or reads it.
            values.append(f"    [[maybe_unused]] {stored_type(unit, control)} {stored};")
    if unit.get("valuesLast"):
        # The unit's member list puts its stored values after the tempo object and the algorithm.
        values, last = [], values
    else:
        last = []
    lines += values
    snapshot = []
    if presets:
        if presets.after_tempo:
            snapshot += ["    // The custom snapshot: the sound the last archive read left. It stands after the tempo",
                         "    // object because the unit's teardown releases the algorithm, then the snapshot's division",
                         "    // name, then the tempo object; this declaration order gives that teardown (a field list",
                         "    // that put the snapshot before the tempo object would release the tempo object first)."]
        else:
            snapshot += ["    // The custom snapshot: the sound the last archive read left. It stands before the tempo",
                         "    // objects, where the unit's member order places it, so the tempo objects are destroyed",
                         "    // before the snapshot's division names."]
        for control in presets.sound + presets.divisions:
            snapshot.append(f"    {CPP_TYPES[control['type']]} {presets.member(control)};")
    if not (presets and presets.after_tempo):
        lines += snapshot
    for side in sides:
        lines.append(f"    {'NoteDivisionAndBpmHz' if side.rate else 'NoteDivisionAndBPM'} {side.member};")
    if presets and presets.after_tempo:
        lines += snapshot
    if algorithm is not None:
        lines.append(f"    {algorithm_class} {algorithm_member(unit)};")
    lines += last
    lines += ["};", ""]
    return lines


def stored_default(control, value=None):
    value_type, default = control["type"], control["default"] if value is None else value
    if value_type == "float":
        return float_literal(default)
    if value_type == "int":
        return str(int(default))
    if value_type == "bool":
        return "true" if default else "false"
    return literal(default)


def member_class_definition(unit, cls, algorithm_class, twin=False):
    base = unit_base(unit)
    process, read, write = BASE_HOOKS[base]
    algorithm = unit["algorithm"]
    sides = tempo_sides(unit)
    presets = preset_part(unit)
    initialisers = [f"{base}(std::move(name), blockSize, sampleRate)"]
    for control in unit["controls"]:
        parameter, _, name = member_names(control)
        initialisers.append(f"{parameter}({literal(control['id'])}, acd::temporaryProperty(bindProperty<{CPP_TYPES[control['type']]}>("
                            f"this, &{cls}::get{name}, &{cls}::set{name}, &{cls}::init{name})))")
    initialisers += ["blockSize(blockSize)", "sampleRate(sampleRate)"]
    if sides:
        t = unit["tempo"]
        bounds = ", ".join(float_literal(t[k]) for k in ("bpm", "initial", "lower", "upper"))
        initialisers += [f'{side.member}({bounds}, "off")' for side in sides]
    member = algorithm_member(unit)
    if algorithm is not None:
        extras = "".join(", reverbProc" if a == REVERB_CONVOLVER else f", {a}" for a in algorithm["args"])
        initialisers.append(f"{member}(blockSize, sampleRate{extras})")
    lines = [f"{cls}::{cls}(std::string name, int blockSize, float sampleRate)",
             "    : " + ",\n      ".join(initialisers) + " {"]
    for control in unit["controls"]:
        if keeps_value(unit, control):
            lines.append(f"    {member_names(control)[1]} = {stored_default(control)};")
    if presets:
        for control in presets.sound + presets.divisions:
            lines.append(f"    {presets.member(control)} = {stored_default(control, presets.snapshot[control['id']])};")
    for control in unit["controls"]:
        if tempo_role(unit, control) is None or tempo_role(unit, control)[0] != "tap":
            lines.append(f"    addParameter(&{member_names(control)[0]});")
    if sides:
        # The tap time replaces the base's parameter of that name; then each tempo parameter
        # notifies the others' observers when it changes.
        tap = member_names(next(c for c in unit["controls"] if c["id"] == "tapTime"))[0]
        controls = [member_names(side.control)[0] for side in sides]
        divisions = [member_names(side.division)[0] for side in sides]
        lines.append(f"    addReservedParameter(&{tap});")
        lines += [f"    tapTimeBPM.linkParameter(&{c});" for c in controls]
        lines += [f"    {d}.linkParameter(&{c});" for c, d in zip(controls, divisions)]
        lines += [f"    {c}.linkParameter(&{d});" for c, d in zip(controls, divisions)]
        lines += [f"    {c}.linkParameter(&{tap});" for c in controls]
        lines += [f"    {tap}.linkParameter(&{c});" for c in controls]
        if unit["tempo"]["linkSeamless"]:
            lines += [f"    tapTimeBPMSeamless.linkParameter(&{c});" for c in controls]
    if presets:
        # A preset change tells the observers of every control it writes.
        preset = member_names(presets.preset)[0]
        lines += [f"    {preset}.linkParameter(&{member_names(c)[0]});" for c in presets.links]
    if unit.get("links"):
        # The unit's own links ("links"), in table order: a change of the first control makes the
        # second notify its observers.
        by_id = {c["id"]: c for c in unit["controls"]}
        for source, target in unit["links"]:
            if source not in by_id or target not in by_id:
                raise GenerationError(f"{unit['file']} unit {unit['id']!r}: links {source!r} and {target!r}, "
                                      "not both its own controls")
            lines.append(f"    {member_names(by_id[source])[0]}.linkParameter(&{member_names(by_id[target])[0]});")
    call = algorithm.get("initialCall") if algorithm is not None and not twin else None  # a twin makes no call
    if call:
        lines.append(f"    {member}.{call['setter']}({', '.join(call['args'])});")
    lines += ["}", "", f"{cls}::~{cls}() = default;", ""]
    if presets and not twin:
        lines += preset_table_definition(unit, cls)
    preset_value = member_names(presets.preset)[1] if presets else None

    def tempo_call(side, via, init):
        call = setter_call(unit, side.control, init, flag_control=via, value=side.value())
        return [f"    {call}"] if call else []

    def custom_again(step, control):
        """A set path makes the sound custom: the stored index alone, no observer told."""
        if presets and step == "set" and control is not presets.preset:
            return [f"    {preset_value} = 0;"]
        return []

    for control in unit["controls"]:
        _, stored, name = member_names(control)
        value_type = CPP_TYPES[control["type"]]
        role = tempo_role(unit, control)
        if role is not None:
            kind, side = role
            first = sides[0]
            if kind == "control" and time_is_tap(sides):
                continue  # defined once, as the tap-time operations below
            if kind == "tap" and time_is_tap(sides):
                # The tap time is the time itself: the time stored by the tempo object (division
                # "off", within its limits), then the tempo object's time to the algorithm.
                lines += [f"{value_type} {cls}::get{name}() {{", f"    return {first.value()};", "}", ""]
                for step, init in (("set", "false"), ("init", "true")):
                    lines += [f"void {cls}::{step}{name}(const {value_type}& value) {{", f"    {first.put('value')}",
                              *tempo_call(first, first.control, init), *custom_again(step, first.control), "}", ""]
                continue
            getter = {"control": side.value() if side else None,
                      "division": f"{side.member}.getNoteDivision()" if side else None,
                      "tap": f"1.0f / {first.member}.getHz()" if first.rate else f"{first.member}.getTimeSec()"}[kind]
            lines += [f"{value_type} {cls}::get{name}() {{", f"    return {getter};", "}", ""]
            for step, init in (("set", "false"), ("init", "true")):
                lines.append(f"void {cls}::{step}{name}(const {value_type}& value) {{")
                if kind == "control":
                    lines += [f"    {side.put('value')}", *tempo_call(side, control, init), *custom_again(step, control)]
                elif kind == "division":
                    lines += [f"    {side.member}.setNoteDivision(value);", *tempo_call(side, control, init),
                              *custom_again(step, control)]
                elif taps_every_time(sides):
                    # The tapped time goes to every time's set handler, on the init path as well.
                    lines += [f"    set{member_names(other.control)[2]}(value);" for other in sides]
                else:
                    lines.append(f"    putTap(value, {init});")
                lines += ["}", ""]
            continue
        reads = control.get("reads")
        lines += [f"{value_type} {cls}::get{name}() {{",
                  f"    return {member + '.' + reads + '()' if reads else stored};", "}", ""]
        label = log_label(control).replace("%", "%%")  # the label is part of the format
        for step, init in (("set", "false"), ("init", "true")):
            call = setter_call(unit, control, init)
            body = [*([f"    {stored} = value;"] if keeps_value(unit, control) else []), *([f"    {call}"] if call else [])]
            if presets and control is presets.preset:
                body = ["    selectPreset(value);"]
            lines += [
                f"void {cls}::{step}{name}({handler_parameter(unit, control)}) {{",
                f"    vlx::VelmarLogger::log({literal(unit['id'])}, {literal(label + ' ' + step + ', ' + LOG_FORMATS[control['type']])}, "
                f"{log_argument(control)});",
                *body,
                *custom_again(step, control),
                "}",
                "",
            ]
    if sides:
        lines += tempo_operations(unit, cls, sides, tempo_call)
    if presets:
        lines += preset_operations(unit, cls, presets)
    if algorithm is None:
        block = ["    acd::passThrough(acd::blockFrames(blockSize), inLeft, inRight, outLeft, outRight);"]
    elif algorithm["form"] == "custom" and twin:
        block = ["    (void)inLeft, (void)inRight, (void)outLeft, (void)outRight; // a twin runs no hand-written hook"]
    elif algorithm["form"] == "custom":
        block = ["    processModel(inLeft, inRight, outLeft, outRight);"]
    elif algorithm.get("mix") == "mixToMono" and algorithm["form"] == "mono":
        # The hook's own steps: the file's mixToMono into the algorithm's input buffer, the
        # algorithm over it into the left output, the left copied to the right.
        block = ["    const int frames = acd::blockFrames(blockSize);",
                 f"    float* input = {member}.getInputBuffer();",
                 "    ::mixToMono(input, inLeft, inRight, frames);",
                 f"    {member}.process(input, input + frames, outLeft);",
                 "    std::copy(outLeft, outLeft + frames, outRight);"]
    elif algorithm.get("mix") == "mixToMono":
        # The in-place form: the file's mixToMono into the algorithm's mono buffer, the algorithm
        # over it in place, the buffer copied to both outputs.
        block = ["    const int frames = acd::blockFrames(blockSize);",
                 f"    float* mono = {member}.getMonoBuffer();",
                 "    ::mixToMono(mono, inLeft, inRight, frames);",
                 f"    {member}.process(mono);",
                 "    acd::copyToBoth(mono, outLeft, outRight, frames);"]
    else:
        block = [f"    acd::runBlock<acd::AlgorithmForm::{algorithm['form']}, {base}>({member}, "
                 "acd::blockFrames(blockSize), inLeft, inRight, outLeft, outRight);"]
    lines += [f"void {cls}::reset() {{}}", ""]
    if twin:
        lines += [
            f"const amp::SetterLog* {cls}::algorithmSetterLog() const {{",
            f"    return {'acd::setterLogOf(' + member + ')' if member else 'nullptr'};",
            "}",
            "",
        ]
    lines += [
        f"void {cls}::{process}(float* inLeft, float* inRight, float* outLeft, float* outRight) {{",
        *block,
        "}",
        "",
    ]
    # The archive holds the base's tapTimeBPM in place of the tap time; a unit with built-in sounds
    # reads preset first, so that a load applies its sound before the stored values, which win.
    archived = ["tapTimeBPM" if (tempo_role(unit, c) or ("",))[0] == "tap" else member_names(c)[0]
                for c in unit["controls"]]
    if presets:
        first = member_names(presets.preset)[0]
        archived = [first] + [p for p in archived if p != first]
    capture = []
    if presets:
        # The loaded sound becomes the custom one.
        for control in presets.sound:
            side = presets.side_of.get(control["id"])
            capture.append(f"    {presets.member(control)} = {side.value() if side else member_names(control)[1]};")
        capture += [f"    {presets.member(side.division)} = {side.member}.getNoteDivision();" for side in presets.sides]
    lines += [
        f"void {cls}::{read}(DspArchive& archive) {{",
        *[f"    readParameterFromArchive(archive, {p});" for p in archived],
        *capture,
        "}",
        "",
        f"void {cls}::{write}(DspArchive& archive) {{",
        *[f"    writeParameterToArchive(archive, {p});" for p in archived],
        "}",
        "",
    ]
    if not unit["controls"]:
        lines = [l.replace("(DspArchive& archive)", "(DspArchive& /*archive*/)") for l in lines]
    return lines


def preset_operations(unit, cls, presets):
    """The preset selection and the applying of a sound, entry by entry, in the order of the
    unit's built-in sounds."""
    member = algorithm_member(unit)
    preset_value = member_names(presets.preset)[1]
    report = setter_call(unit, presets.preset, "false", value="index")
    lines = [
        f"void {cls}::selectPreset(int index) {{",
        f"    {preset_value} = index;",
        *([f"    {report}"] if report else []),
        "    if (index == 0) {",
        "        applySnapshot();",
        f"    }} else if (index >= 1 && index <= {len(presets.sounds)}) {{",
        "        applySound(presetTable().builtInSounds[static_cast<std::size_t>(index - 1)]);",
        "    }",
        f"    {preset_value} = index;",
        "}",
        "",
        f"void {cls}::applySnapshot() {{",
    ]
    for control in presets.order:
        side = presets.side_of.get(control["id"])
        if side:
            lines.append(f"    {presets.apply_name(control)}({presets.member(control)}, "
                         f"{presets.member(side.division)}, {presets.division_flag});")
        else:
            lines.append(f"    {presets.apply_name(control)}({presets.member(control)});")
    lines += ["}", "", f"void {cls}::applySound(const acd::SynthSound& sound) {{"]
    plain = 0
    for control in presets.order:
        side = presets.side_of.get(control["id"])
        if side:
            n = presets.sides.index(side)
            lines.append(f"    {presets.apply_name(control)}(sound.rates[{n}].rateHz, sound.rates[{n}].division, false);")
            continue
        value = f"sound.values[{plain}]"
        if control["type"] == "int":
            value = f"static_cast<int>({value})"
        lines.append(f"    {presets.apply_name(control)}({value});")
        plain += 1
    lines += ["}", ""]
    for control in presets.order:
        side = presets.side_of.get(control["id"])
        if side:
            lines += [
                f"void {cls}::{presets.apply_name(control)}(float rateHz, const std::string& division, "
                "bool divisionFlag) {",
                "    if (division != \"off\") {",
                f"        {side.member}.setNoteDivision(division);",
                *[f"        {c}" for c in [setter_call(unit, control, "divisionFlag", value=side.value())] if c],
                "    } else {",
                f"        {side.put('rateHz')}",
                *[f"        {c}" for c in [setter_call(unit, control, "false", value="rateHz")] if c],
                "    }",
                "}",
                "",
            ]
            continue
        call = setter_call(unit, control, "false")
        lines += [
            f"void {cls}::{presets.apply_name(control)}({CPP_TYPES[control['type']]} value) {{",
            f"    {member_names(control)[1]} = value;",
            *([f"    {call}"] if call else []),
            "}",
            "",
        ]
    return lines


def tempo_operations(unit, cls, sides, tempo_call):
    """A tap-tempo unit's tap and tempo operations over its tempo objects; none of them logs."""
    t = unit["tempo"]
    # Without stated lines a refused tap is reported at the line of the check (the line above the call).
    tap_lines = t.get("tapLines", ["__LINE__ - 1", "__LINE__ - 1"])
    source = f"app/bv-stomp-sdk/lib/dsp4-acd/Acds/{unit['descriptor']['algoCategory']}/{unit['id']}"
    first = sides[0]
    lines = [f"void {cls}::putTap(float seconds, bool init) {{"]
    if not first.rate:
        # No tap helper: the tap operations of a time unit are its time's handlers (one time) or
        # call every time's set handler (a stereo delay).
        pass
    else:
        # A rate takes 1 / period, so a period that is not above 0 (NaN included) is refused.
        lines += ["    if (!(seconds > 0.0f)) {",
                  (f"        acd::refuseTap({literal(source)}, {tap_lines[0]});" if tap_lines[0] == tap_lines[1] else
                   f"        acd::refuseTap({literal(source)}, init ? {tap_lines[1]} : {tap_lines[0]});"),
                  "        return;",
                  "    }"]
        # The rate 1 / period goes through the rate control's own init or set handler (a set tap
        # on a unit with built-in sounds so makes the sound custom).
        name = member_names(first.control)[2]
        lines += ["    if (init) {", f"        init{name}(1.0f / seconds);", "    } else {",
                  f"        set{name}(1.0f / seconds);", "    }"]
    lines = lines + ["}", ""] if first.rate else []
    for step, init in (("set", "false"), ("init", "true")):
        lines.append(f"void {cls}::{step}TapTimeBPM(const float& bpm) {{")
        lines += [f"    {side.member}.setBpm(bpm);" for side in sides]
        for side in sides:
            lines += tempo_call(side, side.control, init)
        lines += ["}", ""]
    lines += [f"float {cls}::getTapTimeBPM() {{", f"    return {first.member}.getBpm();", "}", ""]
    if t.get("seamlessSetter"):
        # A seamless tempo change hands the new time alone to the algorithm's seamless setter.
        lines.append(f"void {cls}::setTapTimeBPMSeamless(const float& bpm) {{")
        lines += [f"    {side.member}.setBpm(bpm);" for side in sides]
        lines += [f"    {algorithm_member(unit)}.{t['seamlessSetter']}({', '.join(side.value() for side in sides)});",
                  "}", ""]
        # Its init is the plain immediate tempo change, and it reads the same tempo.
        lines.append(f"void {cls}::initTapTimeBPMSeamless(const float& bpm) {{")
        lines += [f"    {side.member}.setBpm(bpm);" for side in sides]
        for side in sides:
            lines += tempo_call(side, side.control, "true")
        lines += ["}", "", f"float {cls}::getTapTimeBPMSeamless() {{", f"    return {first.member}.getBpm();", "}", ""]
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


# The amp families whose member lists name the type of the block size and of an int control's
# stored value int32: they spell it `std::int32_t`. Every other unit's lists give `int`, or
# describe it as a signed 32-bit integer, which is what `int` is here (the same type either way).
INT32_MEMBER_FAMILIES = frozenset({"AC30", "Ac30Tb", "Acoustic", "Ampeg66B15", "Tolliver57", "BE100", "Dorrick",
                                   "Grindel15"})


def stored_int(unit):
    """The spelling of the unit's block size member and of its int controls' stored values."""
    return "std::int32_t" if unit["family"] in INT32_MEMBER_FAMILIES else "int"


def stored_type(unit, control):
    """The type of a control's stored value: an int control's is spelt as stored_int gives."""
    return stored_int(unit) if control["type"] == "int" else CPP_TYPES[control["type"]]


# The amp families whose text handlers take the text by value: the B-15's input jack. Every other
# handler takes its value by constant reference, the SVT Blue Line's two list handlers among them:
# they take the list item as every other handler of theirs takes its value.
TEXT_BY_VALUE_FAMILIES = frozenset({"Ampeg66B15"})


def handler_parameter(unit, control):
    """The parameter of a control's set and init handlers. A text control of a family in
    TEXT_BY_VALUE_FAMILIES takes its text by value (its property slot hands the handler the slot's
    own copy); every other value, and every other unit's text, by constant reference."""
    value_type = CPP_TYPES[control["type"]]
    if (control["type"] == "string" and unit_base(unit).startswith("DspUnitACDAmp")
            and unit["family"] in TEXT_BY_VALUE_FAMILIES):
        return f"{value_type} value"
    return f"const {value_type}& value"


def input_load(unit):
    """The (key, value) pairs of the input load the unit answers the host with. An effect unit whose
    descriptor states an impedance or capacitance answers it; an amp unit keeps the base's defaults
    even where its descriptor carries the two entries, which nothing in the unit reads."""
    if unit_base(unit).startswith("DspUnitACDAmp"):
        return []
    return [(key, unit["descriptor"][key]) for key in ("impedance", "capacitance") if key in unit["descriptor"]]


def family_includes(units):
    """The unit system headers a family header needs: the bases and shared parts of its units."""
    headers = {"dsp4-acd/AcdDatabase/AcdRegistry.h"}
    members = [u for u in units if holds_members(u)]
    if members:
        headers |= {"dsp4-acd/AcdDatabase/AcdUnitParts.h", "dsp4-acd/AcdDatabase/ModelDefinition.h",
                    "dsp4-core/Parameter/Parameter.h"}
        headers |= {BASE_HEADERS[unit_base(u)] for u in members}
        for u in members:
            if "tempo" in u:
                headers.add("dsp4-core/TapTempo/NoteDivisionAndBpmHz.h" if u["descriptor"]["tapTempo"] == "frequency"
                            else "dsp4-core/TapTempo/NoteDivisionAndBPM.h")
            if "presets" in u:
                headers.add("dsp4-acd/AcdDatabase/SynthSounds.h")
    return [f'#include "{h}"' for h in sorted(headers)]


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
        "#include <cstdint>",
        "#include <string>",
        "",
        *includes,
        *family_includes(units),
        "",
    ]
    for unit in units:
        if unit["id"] in DEFINED_ELSEWHERE:
            lines += defined_elsewhere_declaration(unit)
            continue
        algorithm = unit["algorithm"]
        lines += member_class_declaration(unit, generated_class(unit), algorithm["class"] if algorithm else None)
    return "\n".join(lines)


def mono_mix_function(units):
    """The block function of a family file whose hooks mix their inputs themselves ("mix":
    "mixToMono"): a static function of the file. An amp family's runs the amp units' mono sum
    (averageToMono, scheduled as the gain helpers vectorScale and vectorScaleAdd are: whole 16s,
    then fours, then one by one); every other family's runs the block hooks' four-lane sum
    (sumToMono: whole 16s, then one by one). The sums, and so the samples, are the same."""
    mixing = [u for u in units if (u["algorithm"] or {}).get("mix") == "mixToMono"]
    if not mixing:
        return []
    if all(unit_base(u).startswith("DspUnitACDAmp") for u in mixing):
        return [
            "// The hooks' mono mix: mono[i] = (inLeft[i] + inRight[i]) * 0.5 for i < frames (nothing for 0),",
            "// as the amp units form it: four samples a vector, in groups of 16 from 16 on where mono",
            "// overlaps neither input, then in fours, then one by one; the plain loop's bits.",
            "static void mixToMono(float* mono, const float* inLeft, const float* inRight, int frames) {",
            "    averageToMono(mono, inLeft, inRight, frames);",
            "}",
            "",
        ]
    return [
        "// The hooks' mono mix: mono[i] = (inLeft[i] + inRight[i]) * 0.5 for i < frames (nothing for 0),",
        "// four samples a vector from 16 on where mono overlaps neither input, the plain loop's bits.",
        "static void mixToMono(float* mono, const float* inLeft, const float* inRight, int frames) {",
        "    acd::sumToMono(mono, inLeft, inRight, frames);",
        "}",
        "",
    ]


def family_source(file, units):
    folder, stem, function = family_paths(file)
    lines = [
        f"// Generated by modelgen.py from the model catalogue ({file}); do not edit.",
        f'#include "dsp4-acd/Catalogue/{folder}/{stem}.h"',
        *hand_written_includes(units),
        *(['#include "dsp4-core/Parameter/ParameterArchive.h"', '#include "dsp4-core/Parameter/Property.h"',
            '#include "dsp4-utility/VelmarLogger.h"'] if any(holds_members(u) for u in units) else []),
        "",
        "#include <algorithm>",
        "#include <cstddef>",
        "#include <optional>",
        "#include <string>",
        "#include <utility>",
        "#include <vector>",
        "",
        *mono_mix_function([u for u in units if u["id"] not in DEFINED_ELSEWHERE]),
        "namespace {",
        "",
        "using namespace acd;",
        "",
    ]
    for unit in units:
        lines += definition_code(unit)
        lines += [
            f"IDspUnit* create_{unit['id']}(std::string name, int blockSize, float sampleRate) {{",
            f"    return new {unit['id']}(std::move(name), blockSize, sampleRate);",
            "}",
            "",
        ]
    lines += ["} // namespace", ""]
    for unit in units:
        algorithm = unit["algorithm"]
        if unit["id"] in DEFINED_ELSEWHERE:
            lines += defined_elsewhere_records(unit)
            continue
        lines += member_class_definition(unit, generated_class(unit), algorithm["class"] if algorithm else None)
        lines += unit_records(unit)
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


def unit_records(unit):
    cls, uid = generated_class(unit), unit["id"]
    return [
        f"const acd::ModelDefinition& {cls}::definition() {{",
        f"    static const acd::ModelDefinition model = make_{uid}();",
        "    return model;",
        "}",
        "",
        f"const DspUnitRegistration& {cls}::registration() {{",
        f"    static const DspUnitRegistration record{{{literal(uid)}, &create_{uid}, nullptr}};",
        "    return record;",
        "}",
        "",
    ]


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


def hand_written_includes(units):
    """The hand-written classes' headers a family source includes to build them."""
    return [f'#include "dsp4-acd/Acds/{u["descriptor"]["algoCategory"]}/{u["id"]}.h"'
            for u in units if u["id"] in HAND_WRITTEN_PARTS]


def check_block_hooks(units, acds=None):
    """Every unit of the custom form has its block hook written: its generated class declares it."""
    root = pathlib.Path(acds) if acds is not None else ACDS
    for unit in units:
        if unit["algorithm"] is not None and unit["algorithm"]["form"] == "custom":
            if not (root / block_hook_path(unit)).is_file():
                raise GenerationError(f"{unit['file']} unit {unit['id']!r}: the custom form needs its block hook "
                                      f"in dsp4-acd/Acds/{block_hook_path(unit).as_posix()}")
