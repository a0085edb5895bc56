"""The display names and control layouts a unit's controls take when its family file does not
state them: short names, display maps, tap divisions, sliders and the hidden controls."""

import re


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


def display_map(control, units=None):
    """The display map of a continuous control whose unit its id names (or that is given): the
    control's range, in whole steps over a wide range and tenths over a narrow one."""
    if units is None:
        units = next((u for ending, u in DISPLAY_UNITS
                      if re.search(rf"(?<![0-9])(?<![0-9]k){ending}$", control["id"].lower())), None)
    if units is None:
        return None
    wide = control["max"] - control["min"] > 100
    return {"min": control["min"], "max": control["max"], "step": 1 if wide else 0.1, "taper": "t50",
            "units": units, "precision": 0 if wide else 1}


# The delay times of the delays and the pre-delays, set in seconds: the written layouts show them
# in milliseconds, 1 ms a step.
DELAY_TIME_IDS = {"delaytime", "delaytimeleft", "delaytimeright", "dlytime", "time", "delay", "delayleft",
                  "delayright", "predelay"}


def milliseconds(seconds):
    """Seconds as whole milliseconds where they are whole (0.03 s is 30, not 30.000000000000004)."""
    value = round(seconds * 1000, 3)
    return int(value) if value == int(value) else value


def delay_time_map(control):
    """The display map of a delay time or pre-delay: its range in milliseconds."""
    if control["id"] not in DELAY_TIME_IDS:
        return None
    return {"min": milliseconds(control["min"]), "max": milliseconds(control["max"]), "step": 1, "taper": "t50",
            "units": "ms", "precision": 0}


# The continuous controls shown as sliders, by unit and control id, with the unit of their range:
# a graphic equaliser's bands and its level in dB (as the device's own global EQ shows its ten
# bands and volume), and a step sequence's steps, filter cutoffs in Hz (as the step tremolo shows
# its steps).
SLIDERS = (
    (r"ACD_(BVBassGraphicEQ7|BVGraphicEQ7Wide|PalomarSevenBandEq)", r"band[0-9]|gain", "dB"),
    (r"ACD_TenBandEQ(Mono|Stereo)", r"gain[0-9]+k?hz|overallgain", "dB"),
    (r"ACD_PalomarFiveBandEq1", r"low|lowmid|mid|highmid|high|gain", "dB"),
    (r"ACD_StepFilter", r"step[0-9]fc", "Hz"),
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
        if "displayMap" in fact and fact["displayMap"] is None:
            # A null map: the control shows its position as the default percentage.
            entry.pop("displayMap", None)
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
        slider = next((units for unit_ids, ids, units in SLIDERS
                       if re.fullmatch(unit_ids, unit_id) and re.fullmatch(ids, control["id"])), None)
        if slider is not None:
            entry["type"] = "slider"
        shown = display_map(control, slider) or delay_time_map(control)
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
            # Our chosen forms first, so that a stated form wins over them too.
            ui = with_stated(with_stated(derived_ui(unit), unit.get("chosen", [])), unit.get("stated", []))
            unit = dict(unit, displayNames=names, ui=ui)
        out.append(unit)
    return out
