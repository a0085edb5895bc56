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
import modelgen  # noqa: E402


def unit(**changes):
    record = {
        "id": "ACD_Probe", "file": "amps/probe.json", "family": "Probe", "variant": "plain", "base": "DspUnitACDAmp",
        "algorithm": {"class": "Probe", "interface": None, "form": "mono", "args": []},
        "descriptor": {"algoRootFolder": "Probe", "acdCategory": "DspUnitACDAmp"},
        "controls": [{"id": "gain", "type": "float", "setter": "setGain", "flag": "initTrue"}],
    }
    for key, value in changes.items():
        record[key] = value
    return record


class Refusals(unittest.TestCase):
    def refuses(self, units, text):
        with self.assertRaises(modelgen.GenerationError) as caught:
            modelgen.algorithms(units)
            for record in units:
                modelgen.unit_base(record)
        self.assertIn(text, str(caught.exception))

    def test_accepts_one_class_used_alike_by_several_units(self):
        records = modelgen.algorithms([unit(), unit(id="ACD_ProbeKV")])
        self.assertEqual(records["Probe"]["setters"], {"setGain": ("float", True)})

    def test_refuses_inconsistent_uses(self):
        stereo = unit(id="ACD_Other", algorithm={"class": "Probe", "interface": None, "form": "stereo", "args": []})
        self.refuses([unit(), stereo], "is stereo here")
        extras = unit(id="ACD_Other", algorithm={"class": "Probe", "interface": None, "form": "mono", "args": ["1.0f"]})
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
        self.assertEqual(modelgen.algorithms([tapped])["Probe"]["setters"], {"setGain": ("float", True, "int")})
        self.refuses([unit(), tapped], "another signature")
        # They become template arguments: a float or a text cannot be one.
        for literal in ("1.5f", '"left"'):
            floating = unit()
            floating["controls"][0]["setterArgs"] = [literal]
            self.refuses([floating], "whole-number or true/false literals")

    def test_refuses_interface_setters_of_another_type(self):
        sag = unit(algorithm={"class": "Probe", "interface": "IStandardAmpAlgorithmInterface", "form": "stereo",
                              "args": []},
                   controls=[{"id": "sag", "type": "float", "setter": "setSag", "flag": "false"}])
        self.refuses([sag], "it takes (int, bool)")
        unknown = unit(algorithm={"class": "Probe", "interface": "IOther", "form": "stereo", "args": []})
        self.refuses([unknown], "unknown interface")

    def test_refuses_bases_and_arguments_it_does_not_know(self):
        self.refuses([unit(base="DspUnitSomething")], "unknown base")
        self.refuses([unit(base="DspUnitACDAmpKV")], "does not match acdCategory")
        self.refuses([unit(algorithm={"class": "Probe", "interface": None, "form": "mono", "args": ["level"]})],
                     "no C++ literal")
        # The pooled convolver exists on the amp-with-cabinet-and-reverb base only.
        self.refuses([unit(algorithm={"class": "Probe", "interface": None, "form": "stereo",
                                      "args": ["@reverbConvolver"]})], "holds none")

    def test_argument_types_follow_their_literals(self):
        for literal, expected in (("1.0f", "float"), ("0.5", "float"), ("1e-3f", "float"), ("2", "int"),
                                  ("-3", "int"), ("true", "bool"), ('"bass"', "std::string"),
                                  ("@reverbConvolver", "std::shared_ptr<BVReverbConvolver>")):
            self.assertEqual(modelgen.arg_type(literal, "here"), expected, literal)



class Waiting(unittest.TestCase):
    """Which cabinet and effect units wait for hand-written parts; an amp never does."""

    def test_cases(self):
        def effect(tap="none", departures=(), form="stereo", file="effects/probe.json", id="ACD_Probe"):
            descriptor = {"algoRootFolder": "Probe", "algoCategory": "dist", "acdCategory": "", "tapTempo": tap}
            return unit(id=id, file=file, base="DspUnitBypassStereo", descriptor=descriptor,
                        departures=list(departures),
                        algorithm={"class": "Probe", "interface": None, "form": form, "args": []})

        cases = [
            ("plain effect", effect(), False),
            ("tap tempo described in its departures", effect(tap="time", departures=["tempo"]), True),
            ("tap tempo with nothing to hand-write", effect(tap="frequency"), False),
            ("tap tempo with its tempo record", dict(effect(tap="time", departures=["tempo"]), tempo={}), False),
            ("own block hook not yet written", effect(form="custom"), True),
            ("amp with its own block hook", effect(form="custom", file="amps/probe.json"), False),
            ("class the unit system defines", effect(id="ACD_CabSimBVS", file="cabinets/probe.json"), False),
            ("unit waiting for hand-written parts", effect(id="ACD_Waiting"), True),
            ("user IR, its file items filled at run time", effect(id="ACD_UserIRBVS"), False),
        ]
        with mock.patch.object(modelgen, "NOT_YET_CHECKED", ("ACD_Waiting",)):
            for name, record, waits in cases:
                with self.subTest(name):
                    self.assertEqual(modelgen.not_yet_generated(record), waits)

        # A custom unit goes through once its class's hook file is in its category's folder, and
        # only there: a hook filed under another category or class does not count.
        with tempfile.TemporaryDirectory() as acds:
            hooks = pathlib.Path(acds)
            custom = effect(form="custom")
            self.assertTrue(modelgen.not_yet_generated(custom, acds=hooks))
            (hooks / "amp").mkdir()
            (hooks / "amp" / "ProbeBlock.cpp").write_text("")
            (hooks / "dist").mkdir()
            (hooks / "dist" / "OtherBlock.cpp").write_text("")
            self.assertTrue(modelgen.not_yet_generated(custom, acds=hooks))
            (hooks / "dist" / "ProbeBlock.cpp").write_text("")
            self.assertFalse(modelgen.not_yet_generated(custom, acds=hooks))
            # The hook does not stand in for a missing tempo record.
            tempo_hook = effect(tap="time", departures=["tempo"], form="custom")
            self.assertTrue(modelgen.not_yet_generated(tempo_hook, acds=hooks))


class StandIns(unittest.TestCase):
    """What the generator writes for an algorithm class: the whole stand-in, or only its setters
    for a hand-written header to derive from; and the namespace of a class whose name is taken."""

    def record(self, form, name="Probe"):
        probe = unit(algorithm={"class": name, "interface": None, "form": form, "args": []})
        return modelgen.algorithms([probe])[name]

    def test_setters_base_for_custom_and_hand_written_stereo(self):
        with tempfile.TemporaryDirectory() as sources:
            with mock.patch.object(modelgen, "ALGORITHM_SOURCES", pathlib.Path(sources)):
                def written(form):
                    record = self.record(form)
                    return str(modelgen.facade_path(record)), modelgen.facade_text(record)

                cases = [("mono", "amp/Probe/Probe.h", "class Probe :"),
                         ("stereo", "amp/Probe/Probe.h", "class Probe :"),
                         ("custom", "amp/Probe/ProbeSetters.h", "class ProbeSetters :")]
                for form, path, declaration in cases:
                    with self.subTest(form):
                        self.assertEqual(written(form)[0], path)
                        self.assertIn(declaration, written(form)[1])
                # A hand-written stereo header: only the setters are generated, with the process.
                (pathlib.Path(sources) / "amp" / "Probe").mkdir(parents=True)
                (pathlib.Path(sources) / "amp" / "Probe" / "Probe.h").write_text("")
                path, text = written("stereo")
                self.assertEqual(path, "amp/Probe/ProbeSetters.h")
                self.assertIn("class ProbeSetters :", text)
                self.assertIn("void process(float* inL, float* inR, float* outL, float* outR)", text)
                self.assertIn("void setGain(float value, bool immediate)", text)
                # A hand-written mono header replaces the stand-in whole, as before.
                self.assertEqual(written("mono")[0], "amp/Probe/Probe.h")

    def test_a_namespaced_class_is_declared_and_named_in_its_namespace(self):
        with mock.patch.object(modelgen, "ALGORITHM_NAMESPACES", {"Probe": "effect"}):
            text = modelgen.facade_text(self.record("custom"))
            self.assertIn("namespace effect {\n\n// The setters", text)
            self.assertTrue(text.rstrip().endswith("} // namespace effect"), text[-80:])
            probe = unit(algorithm={"class": "Probe", "interface": None, "form": "custom", "args": []},
                         base="DspUnitBypassStereo", descriptor={"algoRootFolder": "Probe", "acdCategory": ""})
            self.assertEqual(modelgen.unit_parent(probe),
                             "AcdAlgorithmUnit<DspUnitBypassStereo, effect::Probe, acd::AlgorithmForm::custom>")
            self.assertEqual(modelgen.setter_entry(probe, probe["controls"][0]),
                             "&callSetter<effect::Probe, float, FlagPolicy::initTrue, &effect::Probe::setGain>")
        self.assertEqual(modelgen.cpp_class("Probe"), "Probe")


class DerivedLayouts(unittest.TestCase):
    """A unit whose layout is derived shows its own controls by its family's rules."""

    def test_cases(self):
        def control(cid, name, kind, **extra):
            return dict({"id": cid, "name": name, "controlType": kind}, **extra)

        divisions = control("noteDivision", "NoteDivision", "list", items=["off", "whole"])
        delay = unit(id="ACD_EchoMachineStereo", file="effects/probe.json", variant="none", layout="derived",
                     descriptor={"algoCategory": "delay", "tapTempoParam": "DelayTime"},
                     controls=[control("mix", "Mix", "continuous", min=0, max=1),
                               control("delaytime", "DelayTime", "continuous", min=1, max=2000),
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
        records = modelgen.with_derived_layouts([delay, compressor, amp, written, named])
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
            ("display map only where the id names a unit after a word",
             [e.get("displayMap") for e in delay_ui[1:6]],
             [None, None, None, {"min": 0.1, "max": 10, "step": 0.1, "taper": "t50", "units": "Hz", "precision": 1},
              None]),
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
        names = [modelgen.derived_display_names(u) for u in (delay, compressor, amp)]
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
                            control("brake", "Brake", "bool")],
                  stated=[{"id": "filter1type", "type": "multi", "items": [{"name32": "Cut", "name8": ""}]},
                          {"id": "bright", "name32": "Tone", "acdMap": [1, 0]},
                          {"id": "mode", "items": [{"name32": "Vibrato", "name8": ""}, {"name32": "Chorus", "name8": ""}]},
                          {"id": "brake", "hidden": True},
                          {"id": "bypass", "name32": "Power"}])
        ui = modelgen.with_derived_layouts([eq])[0]["ui"]
        by_id = {e["id"]: e for e in ui if not isinstance(e, str)}
        cases = [
            ("a stated label renames the bypass too", (ui[0]["id"], ui[0]["name32"], ui[0]["type"]),
             ("bypass", "Power", "2PositionToggle")),
            ("a graphic EQ's band is a slider", by_id["gain31hz"]["type"], "slider"),
            ("a reading the unit also sets is a knob", by_id["filter1q"]["type"], "knob"),
            ("stated type and items replace the derived toggle",
             (by_id["filter1type"]["type"], by_id["filter1type"]["items"], "listMap" in by_id["filter1type"]),
             ("multi", [{"name32": "Cut", "name8": ""}], False)),
            ("a stated label and map", (by_id["bright"]["name32"], by_id["bright"]["name8"], by_id["bright"]["acdMap"]),
             ("Tone", "Tone", [1, 0])),
            ("stated items of a switch", [i["name32"] for i in by_id["mode"]["items"]], ["Vibrato", "Chorus"]),
            ("a stated hidden control is left out", "brake" in by_id, False),
        ]
        for name, found, expected in cases:
            with self.subTest(name):
                self.assertEqual(found, expected)

    def test_every_derived_layout_names_only_its_units_controls(self):
        units = catalogue.load()
        for given, record in zip(units, modelgen.with_derived_layouts(units)):
            if record.get("layout") != "derived":
                continue
            with self.subTest(record["id"]):
                own = {c["id"] for c in record["controls"]} | {"bypass", "bypassType"}
                ids = [e["id"] for e in record["ui"] if not isinstance(e, str)]
                self.assertLessEqual(set(ids), own)
                self.assertEqual(len(ids), len(set(ids)))
                if given["displayNames"] is None:
                    self.assertLessEqual(len(record["displayNames"]["name8"]), 8)


class Catalogue(unittest.TestCase):
    """The whole model catalogue, with the fallback unit RUVO_Unknown (a utility of the bypass stereo
    base without tap tempo) that the registry adds, against the device's published counts."""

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


if __name__ == "__main__":
    unittest.main()
