#!/usr/bin/env python3
"""The generator's refusals: what would otherwise compile into units that call the wrong code."""

import collections
import copy
import pathlib
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "Catalogue"))
import catalogue  # noqa: E402
import facades  # noqa: E402
import layouts  # noqa: E402
import algorithmrecords  # noqa: E402
import twins  # noqa: E402
import unitsources  # noqa: E402


def algorithm(form="mono", status="standIn", name="Probe", **extra):
    return dict({"class": name, "interface": None, "form": form, "args": [], "status": status}, **extra)


def unit(**changes):
    record = {
        "id": "ACD_Probe", "file": "amps/probe.json", "family": "Probe", "variant": "plain", "base": "DspUnitACDAmp",
        "algorithm": algorithm(),
        "descriptor": {"algoRootFolder": "Probe", "algoCategory": "amp", "acdCategory": "DspUnitACDAmp"},
        "controls": [{"id": "gain", "name": "Gain", "type": "float", "default": 0.5, "setter": "setGain",
                      "flag": "initTrue"}],
    }
    for key, value in changes.items():
        record[key] = value
    return record


class Refusals(unittest.TestCase):
    def refuses(self, units, text):
        with self.assertRaises(algorithmrecords.GenerationError) as caught:
            algorithmrecords.algorithms(units)
            for record in units:
                unitsources.unit_base(record)
        self.assertIn(text, str(caught.exception))

    def test_accepts_one_class_used_alike_by_several_units(self):
        records = algorithmrecords.algorithms([unit(), unit(id="ACD_ProbeKV")])
        self.assertEqual(records["Probe"]["setters"], {"setGain": ("float", True)})

    def test_refuses_inconsistent_uses(self):
        stereo = unit(id="ACD_Other", algorithm=algorithm("stereo"))
        self.refuses([unit(), stereo], "is stereo here")
        extras = unit(id="ACD_Other", algorithm=algorithm(args=["1.0f"]))
        self.refuses([unit(), extras], "other constructor arguments")
        other = copy.deepcopy(unit(id="ACD_Other"))
        other["controls"][0]["type"] = "int"
        self.refuses([unit(), other], "another signature")
        valueOnly = copy.deepcopy(unit(id="ACD_Other"))
        valueOnly["controls"][0]["flag"] = "none"
        self.refuses([unit(), valueOnly], "another signature")

    def test_constant_setter_arguments_join_the_signature(self):
        tapped = unit(id="ACD_Other")
        tapped["controls"][0]["setterArgs"] = ["0"]
        self.assertEqual(algorithmrecords.algorithms([tapped])["Probe"]["setters"], {"setGain": ("float", True, "int")})
        self.refuses([unit(), tapped], "another signature")
        # They become template arguments: a float or a text cannot be one.
        for literal in ("1.5f", '"left"'):
            floating = unit()
            floating["controls"][0]["setterArgs"] = [literal]
            self.refuses([floating], "whole-number or true/false literals")

    def test_refuses_interface_setters_of_another_type(self):
        sag = unit(algorithm=algorithm("stereo", interface="IStandardAmpAlgorithmInterface"),
                   controls=[{"id": "sag", "type": "float", "setter": "setSag", "flag": "false"}])
        self.refuses([sag], "it takes (int, bool)")
        unknown = unit(algorithm=algorithm("stereo", interface="IOther"))
        self.refuses([unknown], "unknown interface")

    def test_refuses_bases_and_arguments_it_does_not_know(self):
        self.refuses([unit(base="DspUnitSomething")], "unknown base")
        self.refuses([unit(base="DspUnitACDAmpKV")], "does not match acdCategory")
        self.refuses([unit(algorithm=algorithm(args=["level"]))], "no C++ literal")
        # The pooled convolver exists on the amp-with-cabinet-and-reverb base only.
        self.refuses([unit(algorithm=algorithm("stereo", args=["@reverbConvolver"]))], "holds none")
        convolution = unit(algorithm=algorithm("stereo", args=["@reverbConvolver"]), base="DspUnitACDConvolutionEffect",
                           descriptor={"algoRootFolder": "Probe", "algoCategory": "reverb",
                                       "acdCategory": "DspUnitACDConvEffect"})
        self.assertEqual(unitsources.unit_base(convolution), "DspUnitACDConvolutionEffect")

    def test_argument_types_follow_their_literals(self):
        for literal, expected in (("1.0f", "float"), ("0.5", "float"), ("1e-3f", "float"), ("2", "int"),
                                  ("-3", "int"), ("true", "bool"), ('"bass"', "std::string"),
                                  ("@reverbConvolver", "std::shared_ptr<BVReverbConvolver>")):
            self.assertEqual(algorithmrecords.arg_type(literal, "here"), expected, literal)



class Placement(unittest.TestCase):
    """The catalogue says which classes are written: a finished class must be at its place, and a
    stand-in's place must be empty; a custom form needs its block hook."""

    def test_finished_and_stand_in_classes_against_the_headers_present(self):
        with tempfile.TemporaryDirectory() as sources:
            root = pathlib.Path(sources)
            with mock.patch.object(facades, "ALGORITHM_SOURCES", root):
                def check(status):
                    facades.check_placement(algorithmrecords.algorithms([unit(algorithm=algorithm(status=status))]))

                check("standIn")
                with self.assertRaisesRegex(algorithmrecords.GenerationError, "is finished, but .*amp/Probe/Probe.h"):
                    check("finished")
                # A header in another category's folder is not the class's.
                (root / "dist" / "Probe").mkdir(parents=True)
                (root / "dist" / "Probe" / "Probe.h").write_text("")
                with self.assertRaisesRegex(algorithmrecords.GenerationError, "is finished"):
                    check("finished")
                (root / "amp" / "Probe").mkdir(parents=True)
                (root / "amp" / "Probe" / "Probe.h").write_text("")
                check("finished")
                with self.assertRaisesRegex(algorithmrecords.GenerationError, "is a stand-in, but .*amp/Probe/Probe.h exists"):
                    check("standIn")

    def test_unknown_category_and_units_that_disagree_on_a_class(self):
        odd = unit(descriptor={"algoRootFolder": "Probe", "algoCategory": "amps", "acdCategory": "DspUnitACDAmp"})
        with self.assertRaisesRegex(algorithmrecords.GenerationError, "in no algorithm category folder"):
            facades.check_placement(algorithmrecords.algorithms([odd]))
        for key, value in (("status", "finished"), ("extendedStandIn", True)):
            with self.subTest(key):
                other = unit(id="ACD_Other", algorithm=dict(algorithm(), **{key: value}))
                with self.assertRaisesRegex(algorithmrecords.GenerationError, "has another"):
                    algorithmrecords.algorithms([unit(), other])

    def test_member_names_come_from_the_descriptor_names(self):
        for name, parameter in (("MicPosition", "micPositionParameter"), ("HPF", "hpfParameter"),
                                ("HPFCab2", "hpfCab2Parameter"), ("Filter1GainDB", "filter1GainDBParameter"),
                                ("mix", "mixParameter")):
            with self.subTest(name):
                self.assertEqual(unitsources.member_names({"id": "x", "name": name})[0], parameter)

    def test_an_initial_call_is_made_by_the_units_constructor_only(self):
        selecting = unit(algorithm=algorithm("stereo", status="finished",
                                             initialCall={"setter": "setCabSimID", "args": ['"Probe"']}))
        constructor = "\n".join(unitsources.member_class_definition(selecting, "ACD_Probe", "Probe")).split("\n}\n")[0]
        self.assertTrue(constructor.endswith('    algorithm.setCabSimID("Probe");'), constructor)
        # A recording twin makes no call.
        twin = "\n".join(unitsources.member_class_definition(selecting, "Twin", "twin::Probe", twin=True))
        self.assertNotIn("setCabSimID", twin)

    def test_a_family_that_mixes_its_own_inputs_has_its_static_mix_and_its_hooks_call_it(self):
        mixing = unit(algorithm=algorithm(status="finished", mix="mixToMono"))
        plain = unit(algorithm=algorithm(status="finished"))
        hook = "\n".join(unitsources.member_class_definition(mixing, "ACD_Probe", "Probe")).split(
            "void ACD_Probe::processAmp(")[1].split("\n}\n")[0]
        self.assertIn("    ::mixToMono(input, inLeft, inRight, frames);\n"
                      "    algorithm.process(input, input + frames, outLeft);\n"
                      "    std::copy(outLeft, outLeft + frames, outRight);", hook)
        self.assertNotIn("runBlock", hook)
        static = "static void mixToMono(float* mono, const float* inLeft, const float* inRight, int frames) {"
        for units, holds in (([mixing], True), ([plain], False), ([plain, dict(mixing, id="ACD_ProbeMix")], True)):
            with self.subTest([u["id"] for u in units]):
                self.assertEqual(static in "\n".join(unitsources.mono_mix_function(units)), holds)
                twin = twins.twin_family_source("amps/probe.json", units, algorithmrecords.algorithms(units))
                self.assertEqual(twin.count(static), 1 if holds else 0)
                self.assertEqual("::mixToMono(input" in twin, holds)
        # An amp family's mix runs the amp units' mono sum, scheduled as the gain helpers are (whole
        # 16s, then fours, then one by one); an effect family's the block hooks' sum (whole 16s, then
        # one by one).
        effect = dict(mixing, id="ACD_ProbeFx", file="effects/probe.json", variant="none", base="DspUnitBypassStereo",
                      descriptor=dict(mixing["descriptor"], algoCategory="dist", acdCategory="na"))
        for units, kernel in (([mixing], "averageToMono"), ([effect], "acd::sumToMono")):
            with self.subTest(kernel):
                body = "\n".join(unitsources.mono_mix_function(units)).split(static)[1].split("\n}")[0]
                self.assertEqual(body.strip(), f"{kernel}(mono, inLeft, inRight, frames);")

    def test_refuses_a_control_whose_handlers_would_replace_the_bases(self):
        for name in ("Bypass", "TapTimeBPM", "Mid Freq"):
            with self.subTest(name):
                named = dict(unit(), controls=[dict(unit()["controls"][0], name=name, default=0.5)])
                with self.assertRaisesRegex(algorithmrecords.GenerationError, "cannot name its getter and handlers"):
                    unitsources.member_class_declaration(named, "ACD_Probe", "Probe")

    def test_a_custom_form_needs_its_block_hook(self):
        custom = unit(algorithm=algorithm(form="custom", extendedStandIn=True))
        with tempfile.TemporaryDirectory() as acds:
            hooks = pathlib.Path(acds)
            with self.assertRaisesRegex(algorithmrecords.GenerationError, "needs its block hook in dsp4-acd/Acds/amp/ProbeBlock.cpp"):
                unitsources.check_block_hooks([custom], acds=hooks)
            (hooks / "amp").mkdir()
            (hooks / "amp" / "ProbeBlock.cpp").write_text("")
            unitsources.check_block_hooks([custom, unit(id="ACD_Plain")], acds=hooks)


class StandIns(unittest.TestCase):
    """What the generator writes for a stand-in: the whole class; for a generated form its setters
    and the form's block operations over them; for an extended stand-in its setters beside the
    hand-written block operations. Nothing for a finished class."""

    def outputs(self, standins, *algorithms):
        units = [unit(id=f"ACD_{a['class']}", algorithm=a) for a in algorithms]
        return facades.facade_outputs(algorithmrecords.algorithms(units), standins, classes_only=True)

    def test_what_each_kind_of_class_gets(self):
        with tempfile.TemporaryDirectory() as folder:
            standins = pathlib.Path(folder)
            (standins / "Extended.h").write_text("// the block operations, by hand\n")
            outputs = self.outputs(standins, algorithm("mono", name="Plain"), algorithm("stereo", name="Wide"),
                                   algorithm("keyedGate", name="Gate"), algorithm(status="finished", name="Done"),
                                   algorithm("custom", name="Extended", extendedStandIn=True))
            texts = {name: make() for name, make in outputs.items()}
        self.assertEqual(sorted(texts), ["amp/Probe/Extended.h", "amp/Probe/ExtendedSetters.h", "amp/Probe/Gate.h",
                                         "amp/Probe/GateSetters.h", "amp/Probe/Plain.h", "amp/Probe/Wide.h"])
        self.assertIn("class Plain : public amp::SetterLog", texts["amp/Probe/Plain.h"])
        self.assertIn("void process(const float* first, const float* last, float* out)", texts["amp/Probe/Plain.h"])
        self.assertIn("void process(float* inL, float* inR, float* outL, float* outR)", texts["amp/Probe/Wide.h"])
        self.assertIn("class Gate : public amp::KeyedGateStandIn<GateSetters>", texts["amp/Probe/Gate.h"])
        self.assertIn("class GateSetters : public amp::SetterLog", texts["amp/Probe/GateSetters.h"])
        self.assertNotIn("process", texts["amp/Probe/GateSetters.h"])
        self.assertEqual(texts["amp/Probe/Extended.h"], "// the block operations, by hand\n")

    def test_an_extended_stand_in_without_its_block_operations_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            outputs = self.outputs(pathlib.Path(folder), algorithm("custom", name="Extended", extendedStandIn=True))
            with self.assertRaisesRegex(algorithmrecords.GenerationError, "needs its block operations"):
                outputs["amp/Probe/Extended.h"]()

    def test_every_class_has_a_recording_twin_whatever_its_status(self):
        units = [unit(id="ACD_Done", algorithm=algorithm("keyedGate", name="Done", status="finished")),
                 unit(id="ACD_Hooked", algorithm=algorithm("custom", name="Hooked", extendedStandIn=True))]
        outputs = twins.twin_outputs(units, algorithmrecords.algorithms(units))
        done = outputs["twins/amp/Probe/Done.h"]()
        self.assertIn("namespace twin {", done)
        self.assertIn("class Done : public amp::KeyedGateStandIn<DoneSetters>", done)
        # A custom form's twin is its setters alone: its units' hooks are not run over twins.
        hooked = outputs["twins/amp/Probe/Hooked.h"]()
        self.assertIn("class Hooked : public amp::SetterLog", hooked)
        self.assertNotIn("void process", hooked)
        family = outputs["dsp4-acd/Catalogue/twins/amps/probe.cpp"]()
        self.assertIn("    twin::Done algorithm;", family)
        self.assertIn("    algorithm.setGain(value, true);", family)
        self.assertIn('units.push_back({"ACD_Hooked"', family)
        # The custom form's twin unit runs no block: the hand-written hook is the real unit's.
        hook = family.split("void Twin_ACD_Hooked::processAmp(")[1].split("\n}\n")[0]
        self.assertNotIn("processModel", hook)
        self.assertNotIn("runBlock", hook)

    def test_each_category_compiles_its_own_stand_ins(self):
        records = algorithmrecords.algorithms([unit(), unit(id="ACD_Done", algorithm=algorithm(name="Done", status="finished")),
                                       unit(id="ACD_Fx", algorithm=algorithm(name="Fx"),
                                            descriptor={"algoRootFolder": "Fx", "algoCategory": "dist",
                                                        "acdCategory": "DspUnitACDAmp"})])
        self.assertIn('#include "amp/Probe/Probe.h"', facades.category_source("amp", records))
        self.assertNotIn("Done", facades.category_source("amp", records))
        self.assertNotIn("Probe", facades.category_source("dist", records))
        self.assertIn('#include "dist/Fx/Fx.h"', facades.category_source("dist", records))


class DerivedLayouts(unittest.TestCase):
    """A unit whose layout is derived shows its own controls by its family's rules."""

    def test_cases(self):
        def control(cid, name, kind, **extra):
            return dict({"id": cid, "name": name, "controlType": kind}, **extra)

        divisions = control("noteDivision", "NoteDivision", "list", items=["off", "whole"])
        delay = unit(id="ACD_EchoMachineStereo", file="effects/probe.json", variant="none", layout="derived",
                     descriptor={"algoCategory": "delay", "tapTempoParam": "DelayTime"},
                     controls=[control("mix", "Mix", "continuous", min=0, max=1),
                               control("delaytime", "DelayTime", "continuous", min=0.03, max=1.5),
                               control("modratehz", "ModRateHz", "continuous", min=0.1, max=10),
                               control("gain1khz", "Gain1kHz", "continuous", min=-12, max=12),
                               control("heads", "Heads", "discrete", min=1, max=3),
                               control("bypassed", "Bypassed", "bool"),
                               control("tapTime", "TapTime", "continuous", min=0, max=2),
                               divisions])
        compressor = unit(id="ACD_CompressorSimpleSoftKnee", file="effects/probe.json", variant="none",
                          layout="derived", descriptor={"algoCategory": "dynamicRange", "tapTempoParam": "none"},
                          controls=[control("ratiodb", "RatioDB", "list", items=["1:1", "inf"]),
                                    control("gainreductiondb", "GainReductiondB", "continuous", min=-120, max=0,
                                            reads="getReduction")])
        amp = unit(id="ACD_JTM45HeadCabIR", variant="CabIR", layout="derived",
                   descriptor={"algoCategory": "amp", "tapTempoParam": "none"},
                   controls=[control("brightvolume", "BrightVolume", "continuous", min=0, max=1),
                             control("sag", "Sag", "discrete", min=0, max=3)])
        written = unit(displayNames={"name32": "Probe", "name8": "Probe"}, ui=["@bypass"])
        named = unit(id="ACD_SmallStone", layout="derived", displayNames={"name32": "Little Rock Phaser",
                                                                           "name8": "Little Rock"},
                     descriptor={"algoCategory": "modulation", "tapTempoParam": "none"}, controls=[])
        records = layouts.with_derived_layouts([delay, compressor, amp, written, named])
        delay_ui, compressor_ui, amp_ui, written_ui = (r["ui"] for r in records[:4])
        named_record = records[4]

        def shown(entries):
            return [e if isinstance(e, str) else (e["id"], e["name32"], e["name8"], e["type"]) for e in entries]

        cases = [
            ("delay: mix in place, the division after its time control, tap time and internal bypass hidden, "
             "spillover last", shown(delay_ui), [
                "@bypass", ("mix", "Mix", "Mix", "knob"), ("delaytime", "Delay Time", "Del Tim", "knob"),
                ("noteDivision", "Tap Div", "Tap Div", "multi"), ("modratehz", "Mod Rate Hz", "ModRatHz", "knob"),
                ("gain1khz", "Gain 1k Hz", "Gain1kHz", "knob"), ("heads", "Heads", "Heads", "3PositionToggle"),
                ("bypassType", "Spillover", "Spillover", "2PositionToggle")]),
            ("display map only where the id names a unit after a word, and a delay time's in ms",
             [e.get("displayMap") for e in delay_ui[1:6]],
             [None, {"min": 30, "max": 1500, "step": 1, "taper": "t50", "units": "ms", "precision": 0}, None,
              {"min": 0.1, "max": 10, "step": 0.1, "taper": "t50", "units": "Hz", "precision": 1}, None]),
            ("a discrete control lists its whole values, mapped where they do not start at 0",
             ([i["name32"] for i in delay_ui[6]["items"]], delay_ui[6]["listMap"]), (["1", "2", "3"], [1, 2, 3])),
            ("a list shows its items, a reading is a meter", shown(compressor_ui), [
                "@bypass", ("ratiodb", "Ratio DB", "Ratio DB", "multi"),
                ("gainreductiondb", "Gain Reduction DB", "GaiRedDB", "meter")]),
            ("the division's items in shown order", delay_ui[3]["listMap"][:4], [0, 1, 3, 2]),
            ("amp with a cabinet: sag hidden, shared entries around the cabinet", shown(amp_ui), [
                "@bypass", ("brightvolume", "Bright Volume", "Bri Vol", "knob"),
                "@cabinet", "@ampLevel", "@noiseGate", "@cabinet2"]),
            ("a written layout stays as written", written_ui, ["@bypass"]),
            ("a derived layout keeps the names the catalogue gives", named_record["displayNames"],
             {"name32": "Little Rock Phaser", "name8": "Little Rock"}),
        ]
        for name, found, expected in cases:
            with self.subTest(name):
                self.assertEqual(found, expected)
        names = [layouts.derived_display_names(u) for u in (delay, compressor, amp)]
        self.assertEqual(names, [{"name32": "Echo Machine Stereo", "name8": "EcMaSt"},
                                 {"name32": "Compressor Simple Soft Knee", "name8": "CoSiSoKn"},
                                 {"name32": "JTM45 Head", "name8": "JTM45Hea"}])

    def test_stated_facts_win_over_the_rules(self):
        def control(cid, name, kind, **extra):
            return dict({"id": cid, "name": name, "controlType": kind}, **extra)

        eq = unit(id="ACD_TenBandEQMono", file="effects/probe.json", layout="derived", descriptor={"algoCategory": "filter", "tapTempoParam": "none"},
                  controls=[control("gain31hz", "Gain31Hz", "continuous", min=-12, max=12),
                            control("filter1q", "Filter1Q", "continuous", min=0.1, max=10, reads="getQ", setter="setQ"),
                            control("filter1type", "Filter1Type", "discrete", min=0, max=2),
                            control("bright", "Bright", "continuous", min=0, max=1),
                            control("mode", "Mode", "bool"),
                            control("brake", "Brake", "bool"),
                            control("depth", "Depth", "continuous", min=0, max=1),
                            control("layers", "Layers", "discrete", min=1, max=4),
                            control("reductiondb", "ReductionDB", "continuous", min=-120, max=0, reads="getReduction")],
                  stated=[{"id": "filter1type", "type": "multi", "items": [{"name32": "Cut", "name8": ""}]},
                          {"id": "bright", "name32": "Tone", "acdMap": [1, 0]},
                          {"id": "mode", "items": [{"name32": "Vibrato", "name8": ""}, {"name32": "Chorus", "name8": ""}]},
                          {"id": "brake", "hidden": True},
                          {"id": "bypass", "name32": "Power"},
                          {"id": "reductiondb", "displayMap": None}],
                  chosen=[{"id": "bright", "name32": "Brightness", "displayMap": {"min": 0, "max": 10}},
                          {"id": "depth", "type": "slider"},
                          {"id": "layers", "type": "multiPositionKnob"}])
        ui = layouts.with_derived_layouts([eq])[0]["ui"]
        by_id = {e["id"]: e for e in ui if not isinstance(e, str)}
        cases = [
            ("a stated label renames the bypass too", (ui[0]["id"], ui[0]["name32"], ui[0]["type"]),
             ("bypass", "Power", "2PositionToggle")),
            ("a graphic EQ's band is a slider in dB", (by_id["gain31hz"]["type"], by_id["gain31hz"]["displayMap"]),
             ("slider", {"min": -12, "max": 12, "step": 0.1, "taper": "t50", "units": "dB", "precision": 1})),
            ("a stated null map leaves the default percentage", "displayMap" in by_id["reductiondb"], False),
            ("a reading the unit also sets is a knob", by_id["filter1q"]["type"], "knob"),
            ("stated type and items replace the derived toggle",
             (by_id["filter1type"]["type"], by_id["filter1type"]["items"], "listMap" in by_id["filter1type"]),
             ("multi", [{"name32": "Cut", "name8": ""}], False)),
            ("a stated label and map", (by_id["bright"]["name32"], by_id["bright"]["name8"], by_id["bright"]["acdMap"]),
             ("Tone", "Tone", [1, 0])),
            ("a stated label wins over a chosen one, and the chosen map stays",
             (by_id["bright"]["name32"], by_id["bright"]["displayMap"]), ("Tone", {"min": 0, "max": 10})),
            ("a chosen type wins over the rule", by_id["depth"]["type"], "slider"),
            ("a chosen stepped knob keeps its positions and their values",
             (by_id["layers"]["type"], [i["name32"] for i in by_id["layers"]["items"]], by_id["layers"]["listMap"]),
             ("multiPositionKnob", ["1", "2", "3", "4"], [1, 2, 3, 4])),
            ("stated items of a switch", [i["name32"] for i in by_id["mode"]["items"]], ["Vibrato", "Chorus"]),
            ("a stated hidden control is left out", "brake" in by_id, False),
        ]
        for name, found, expected in cases:
            with self.subTest(name):
                self.assertEqual(found, expected)

    def test_every_derived_layout_names_only_its_units_controls(self):
        units = catalogue.load()
        for given, record in zip(units, layouts.with_derived_layouts(units)):
            if record.get("layout") != "derived":
                continue
            with self.subTest(record["id"]):
                own = {c["id"] for c in record["controls"]} | {"bypass", "bypassType"}
                ids = [e["id"] for e in record["ui"] if not isinstance(e, str)]
                self.assertLessEqual(set(ids), own)
                self.assertEqual(len(ids), len(set(ids)))
                if given["displayNames"] is None:
                    self.assertLessEqual(len(record["displayNames"]["name8"]), 8)


class TempoFields(unittest.TestCase):
    def test_a_stored_tempo_field_is_declared_in_its_controls_place_and_only_where_asked(self):
        by_id = {u["id"]: u for u in catalogue.load()}
        for unit_id, expected in (("ACD_StereoPanner", True), ("ACD_PhaserPH3", False)):
            with self.subTest(unit_id):
                unit = by_id[unit_id]
                lines = unitsources.member_class_declaration(unit, unit_id, unit["algorithm"]["class"])
                stored = [line.strip() for line in lines if line.strip().endswith("Value;")]
                tempo_field = "[[maybe_unused]] float rateValue;"
                self.assertEqual(tempo_field in stored, expected)
                if expected:
                    self.assertEqual(stored[:2], [tempo_field, "float secondaryRtValue;"])

    def test_each_synth_declares_its_snapshot_where_its_member_list_places_it(self):
        # The wave-morph synth's snapshot follows its tempo object (so its division name is destroyed
        # after the algorithm and before the tempo object); the guitar synths' comes before theirs.
        by_id = {u["id"]: u for u in catalogue.load()}
        for unit_id, tempo, after in (("ACD_WaveMorphSynth", "NoteDivisionAndBpmHz tempo;", True),
                                      ("ACD_GuitarSynthLite", "NoteDivisionAndBpmHz tempo;", False),
                                      ("ACD_GuitarSynth", "NoteDivisionAndBpmHz tempo1;", False)):
            with self.subTest(unit_id):
                unit = by_id[unit_id]
                lines = [line.strip() for line in
                         unitsources.member_class_declaration(unit, unit_id, unit["algorithm"]["class"])]
                division = next(i for i, line in enumerate(lines)
                                if line.startswith("std::string noteDivision") and line.endswith("Snapshot;"))
                algorithm = lines.index(f"{unit['algorithm']['class']} algorithm;")
                self.assertLess(division, algorithm)
                self.assertEqual(division > lines.index(tempo), after)


class UnitClasses(unittest.TestCase):
    """The form of every generated unit class: on its catalogue base, with plain getters and handlers."""

    def test_every_unit_class_is_on_its_base_with_plain_getters_and_handlers(self):
        for record in catalogue.load():
            if not unitsources.holds_members(record):
                continue
            with self.subTest(record["id"]):
                cls = algorithmrecords.generated_class(record)
                algorithm = record["algorithm"]["class"] if record["algorithm"] else None
                lines = unitsources.member_class_declaration(record, cls, algorithm)
                self.assertEqual(lines[0], f"class {cls} : public {unitsources.unit_base(record)} {{")
                self.assertEqual([line for line in lines if line.lstrip().startswith("virtual ")], [])

    def test_a_field_takes_the_value_in_place_of_a_setter(self):
        # The CE3 chorus's stereo mode: both handlers log, store and write the algorithm's flag; its
        # twin declares the flag.
        ce3 = next(u for u in catalogue.load() if u["id"] == "ACD_ChorusCE3")
        definition = "\n".join(unitsources.member_class_definition(ce3, "ACD_ChorusCE3", "ChorusCE3"))
        for step in ("set", "init"):
            with self.subTest(step):
                body = definition.split(f"void ACD_ChorusCE3::{step}StereoMode(const bool& value) {{\n")[1]
                self.assertEqual(body.split("\n}\n")[0].splitlines(), [
                    f'    vlx::VelmarLogger::log("ACD_ChorusCE3", "StereoMode {step}, %d", value ? 1 : 0);',
                    "    stereoModeValue = value;", "    algorithm.stereoMode = value;"])
        twin = facades.facade_text(algorithmrecords.algorithms([ce3])["ChorusCE3"], twin=True)
        self.assertIn("    bool stereoMode{false};", twin.split("private:")[0])
        for changes, refused in (({}, False), ({"setter": "setStereoMode"}, True), ({"flag": "false"}, True),
                                 ({"field": "stereo mode"}, True)):
            with self.subTest(changes):
                checker = catalogue._Checker()
                control = dict({"id": "stereomode", "type": "bool", "controlType": "bool", "name": "StereoMode",
                                "default": False, "setter": None, "flag": "none", "field": "stereoMode"}, **changes)
                checker.control("probe", control)
                self.assertEqual(bool(checker.problems), refused, checker.problems)


    def test_a_units_links_follow_its_registrations_in_table_order(self):
        eq = next(u for u in catalogue.load() if u["id"] == "ACD_FiveBandParamEQ")
        constructor = "\n".join(unitsources.member_class_definition(eq, "ACD_FiveBandParamEQ", "FiveBandParamEQ"))
        body = constructor.split("\n}\n")[0].splitlines()
        links = [line.strip() for line in body if ".linkParameter(" in line]
        expected = []
        for band in range(1, 6):
            f = f"filter{band}"
            expected += [f"{f}TypeParameter.linkParameter(&{f}GainDBParameter);",
                         f"{f}TypeParameter.linkParameter(&{f}QParameter);",
                         f"{f}GainDBParameter.linkParameter(&{f}TypeParameter);",
                         f"{f}QParameter.linkParameter(&{f}TypeParameter);"]
        self.assertEqual(links, expected)
        last_registration = max(i for i, line in enumerate(body) if "addParameter(" in line)
        self.assertTrue(all(i > last_registration for i, line in enumerate(body) if ".linkParameter(" in line))
        stray = dict(unit(), links=[["gain", "level"]])
        with self.assertRaisesRegex(algorithmrecords.GenerationError, "not both its own controls"):
            unitsources.member_class_definition(stray, "ACD_Probe", "Probe")


class Catalogue(unittest.TestCase):
    """The whole model catalogue, with the fallback unit RUVO_Unknown (a utility of the bypass stereo
    base without tap tempo) that the registry adds, against the device's own counts."""

    def test_counts(self):
        units = catalogue.load()
        descriptors = [u["descriptor"] for u in units]
        counted = {
            "algoCategory": collections.Counter(d["algoCategory"] for d in descriptors) + collections.Counter({"utility": 1}),
            "acdCategory": collections.Counter(d["acdCategory"] for d in descriptors) + collections.Counter({"": 1}),
            "tapTempo": collections.Counter(d["tapTempo"] for d in descriptors) + collections.Counter({"none": 1}),
        }
        self.assertEqual(len(units) + 1, 527)
        self.assertEqual(counted["algoCategory"], {
            "amp": 244, "cabsim": 70, "dist": 46, "delay": 39, "modulation": 38, "reverb": 36, "filter": 20,
            "pitch": 18, "dynamicRange": 12, "utility": 4})
        self.assertEqual(counted["acdCategory"]["DspUnitACDConvEffect"], 11)
        self.assertEqual(counted["acdCategory"][""], 272)
        self.assertEqual(counted["tapTempo"], {"time": 44, "frequency": 31, "none": 452})
        self.assertEqual(sum("seamless" in d for d in descriptors), 44)
        self.assertEqual(sum("impedance" in d and "capacitance" in d for d in descriptors), 37)

    def test_refuses_built_in_sounds_that_do_not_fit_their_unit(self):
        source = pathlib.Path(catalogue.__file__).resolve().parent / "effects" / "guitarsynthlite.json"

        def drop_order_entry(p):
            p["order"].remove("lpfq")

        def short_sound(p):
            p["sounds"][0]["values"].pop()

        def division_for_cutoff(p):
            p["sounds"][1]["values"][p["order"].index("lpffc")] = "half"

        def snapshot_without_division(p):
            del p["snapshot"]["noteDivision"]

        def snapshot_place_false(p):
            p["snapshotAfterTempo"] = False

        cases = [
            (drop_order_entry, "presets order must hold every sound control once"),
            (short_sound, "'Sword Walker' needs one value per entry of the order"),
            (division_for_cutoff, "lpffc takes a number"),
            (snapshot_without_division, "snapshot needs a value for every sound control and every division"),
            (snapshot_place_false, "snapshotAfterTempo is true where it is given"),
        ]
        for change, text in cases:
            with self.subTest(text), tempfile.TemporaryDirectory() as root:
                document = catalogue.json.loads(source.read_text(encoding="utf-8"))
                change(document["units"][0]["presets"])
                (pathlib.Path(root) / "effects").mkdir()
                (pathlib.Path(root) / "effects" / "guitarsynthlite.json").write_text(catalogue.json.dumps(document))
                with self.assertRaises(catalogue.CatalogueError) as caught:
                    catalogue.load(root)
                self.assertIn(text, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
