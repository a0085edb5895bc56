#!/usr/bin/env python3
"""Checks the speaker-impedance curve data files (see README.md beside this file).

    curves.py check [FOLDER]   checks every *.json of FOLDER (default: this folder)

Checks the form of every key and what can be seen without the models: elements and levels in range,
pins and runs that agree, pins inside their bounds, pinned neighbours that keep the shape and step
rules, reads whose element follows the single-precision index rule, and slopes between two reads
that fall on fixed elements. Every problem is reported
at once, each naming its file; the exit status is 1 when there is any.
"""

import json
import math
import pathlib
import struct
import sys

LAST = 19979
KEYS = {"name", "source", "tolerance", "pins", "chosen", "runs", "bounds", "distinctValues", "lines", "shape", "steps",
        "largestStep", "stepsGrowThenShrink", "longestRun", "meanRunLength", "meanRunLengthGrows", "reads", "negativeZeros", "equals", "differsFromOthersAtLeast",
        "differsFromOthersByAtLeast", "noShiftedCopy", "noScaledCopy", "nearest", "differences",
        "runCount", "singleRuns", "singleFlips", "runsOfAtLeast", "levelElements", "levelCounts", "fallBacks", "reversals", "offLevelRuns", "fallBackLengths", "returnLengths", "turningPoints", "largestRiseOver", "longestLevelRun", "reachGaps", "alternationSpans", "flipRuns", "cutDownResponse", "stepCounts", "roundedResponse", "sum", "slopes",
        "levelCountsIncrease", "runningMedians"}
SOURCES = ({"model"}, {"model", "frequencyScale"}, {"model", "cutDown"}, {"model", "frequencyScale", "cutDown"},
           {"copyOf"}, {"rows"}, {"flat"})
COURSES = {"rise", "fall", "flat"}
DIRECTIONS = {"rise", "fall", "either"}
AXES = {"element", "logFrequency"}


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def curve_index(hz):
    """The element a single-precision read at hz takes (each step rounded to single precision)."""
    f = f32(hz)
    if math.isnan(f) or f < 20.0:
        return 0
    if f > 20000.0:
        f = 20000.0
    return int(f32(f32(f32(f - 20.0) / 19980.0) * 19979.0))


class Checker:
    def __init__(self, path):
        self.path = path
        self.problems = []

    def fail(self, text):
        self.problems.append(f"{self.path.name}: {text}")

    def element(self, value, where):
        if not isinstance(value, int) or isinstance(value, bool) or not 0 <= value <= LAST:
            self.fail(f"{where}: element {value!r} is not a whole number from 0 to {LAST}")
            return None
        return value

    def level(self, value, where):
        if not isinstance(value, (int, float)) or isinstance(value, bool):
            self.fail(f"{where}: level {value!r} is not a number")
            return None
        h = round(value * 100)
        if abs(value * 100 - h) > 1e-6:
            self.fail(f"{where}: level {value!r} is not a whole number of hundredths")
            return None
        return h

    def range(self, record, where, extra):
        if not isinstance(record, dict):
            self.fail(f"{where}: not an object")
            return None
        for key in record:
            if key not in {"from", "to"} | extra:
                self.fail(f"{where}: unknown key {key!r}")
        a = self.element(record.get("from"), where)
        b = self.element(record.get("to"), where)
        if a is None or b is None:
            return None
        if a > b:
            self.fail(f"{where}: range {a}..{b} runs backwards")
            return None
        return a, b

    def check(self, doc):
        if not isinstance(doc, dict):
            self.fail("not an object")
            return
        for key in doc:
            if key not in KEYS:
                self.fail(f"unknown key {key!r}")
        name = doc.get("name")
        if not isinstance(name, str) or self.path.name != f"{name}.json":
            self.fail(f"name {name!r} does not match the file name")
        source = doc.get("source")
        if not isinstance(source, dict) or set(source) not in SOURCES:
            self.fail(f"source {source!r} is not one of model, copyOf, rows, flat")
            source = {}
        has_model = "model" in source
        if source.get("cutDown", True) is not True:
            self.fail("a source's cutDown is true or left out")
        if "copyOf" in source and source["copyOf"] not in doc.get("equals", []):
            self.fail("a copyOf source must also be listed in equals")

        fixed = {}
        pins = [("chosen", p) for p in doc.get("chosen", [])] + [("pins", p) for p in doc.get("pins", [])]
        for i, (key, pin) in enumerate(pins):
            if not isinstance(pin, list) or len(pin) != 2:
                self.fail(f"{key}: {pin!r} is not [element, level]")
                continue
            e, h = self.element(pin[0], key), self.level(pin[1], key)
            if e is not None and h is not None:
                if fixed.get(e, h) != h:
                    self.fail(f"{key}: element {e} is given twice with different values")
                fixed[e] = h
        for i, run in enumerate(doc.get("runs", [])):
            r = self.range(run, f"runs[{i}]", {"value", "inside"})
            if isinstance(run, dict) and "inside" in run and run["inside"] is not True:
                self.fail(f"runs[{i}]: inside is true or left out")
            h = self.level(run.get("value") if isinstance(run, dict) else None, f"runs[{i}]")
            if r and h is not None:
                for e in range(r[0], r[1] + 1):
                    if fixed.get(e, h) != h:
                        self.fail(f"runs[{i}]: element {e} is also stated as {fixed[e] / 100:.2f}")
                        break
                    fixed[e] = h
        for i, t in enumerate(doc.get("tolerance", [])):
            self.range(t, f"tolerance[{i}]", {"maxDb", "model", "frequencyScale", "largestAt", "mean", "meanAbs",
                                                   "rms", "wholeHertz", "maxAboveDb", "leastDb", "leastAboveDb"})
            for key, most in (("leastDb", "maxDb"), ("leastAboveDb", "maxAboveDb")):
                if isinstance(t, dict) and key in t and (
                        not isinstance(t[key], (int, float)) or isinstance(t[key], bool) or
                        not 0 <= t[key] <= t.get(most, t.get("maxDb", 0))):
                    self.fail(f"tolerance[{i}]: {key} must be a number from 0 to {most}")
            if isinstance(t, dict) and "maxAboveDb" in t and (
                    not isinstance(t["maxAboveDb"], (int, float)) or isinstance(t["maxAboveDb"], bool) or
                    not -t.get("maxDb", 0) <= t["maxAboveDb"]):
                self.fail(f"tolerance[{i}]: maxAboveDb must be a number not below -maxDb")
            if isinstance(t, dict) and t.get("wholeHertz", True) is not True:
                self.fail(f"tolerance[{i}]: wholeHertz is true or left out")
            if not isinstance(t, dict) or not isinstance(t.get("maxDb"), (int, float)) or t["maxDb"] < 0:
                self.fail(f"tolerance[{i}]: maxDb must be a number, 0 or more")
            for key in ("mean", "meanAbs", "rms"):
                m = t.get(key) if isinstance(t, dict) else None
                if m is not None and (not isinstance(m, dict) or set(m) != {"min", "max"} or not all(
                        isinstance(m[k], (int, float)) for k in m) or m["min"] > m["max"]):
                    self.fail(f"tolerance[{i}]: {key} must be {{min, max}} numbers, min <= max")
            if isinstance(t, dict) and not has_model and "model" not in t:
                self.fail(f"tolerance[{i}]: the source is not a model, so the entry must name one")
        for i, b in enumerate(doc.get("bounds", [])):
            r = self.range(b, f"bounds[{i}]", {"min", "max"})
            if not r:
                continue
            lo = self.level(b["min"], f"bounds[{i}]") if "min" in b else None
            hi = self.level(b["max"], f"bounds[{i}]") if "max" in b else None
            if "min" not in b and "max" not in b:
                self.fail(f"bounds[{i}]: neither min nor max")
            for e, h in fixed.items():
                if r[0] <= e <= r[1] and ((lo is not None and h < lo) or (hi is not None and h > hi)):
                    self.fail(f"bounds[{i}]: the stated value {h / 100:.2f} at element {e} lies outside")
        for i, s in enumerate(doc.get("shape", [])):
            r = self.range(s, f"shape[{i}]", {"course", "slack", "strict", "maxDipLength"})
            if isinstance(s, dict) and "maxDipLength" in s and (not isinstance(s["maxDipLength"], int) or s["maxDipLength"] < 0):
                self.fail(f"shape[{i}]: maxDipLength must be a whole number")
            course = s.get("course") if isinstance(s, dict) else None
            if course not in COURSES:
                self.fail(f"shape[{i}]: course {course!r} is not rise, fall or flat")
                continue
            slack = self.level(s.get("slack", 0), f"shape[{i}]")
            if not r or slack is None:
                continue
            pinned = sorted((e, h) for e, h in fixed.items() if r[0] <= e <= r[1])
            extreme = None
            prev = None
            for e, h in pinned:
                if extreme is not None:
                    if s.get("strict") and prev is not None and e == prev[0] + 1 and (
                            (course == "rise" and h <= prev[1]) or (course == "fall" and h >= prev[1])):
                        self.fail(f"shape[{i}]: the stated values at elements {prev[0]} and {e} break the strict {course}")
                        break
                    if (course == "rise" and h < extreme - slack) or (course == "fall" and h > extreme + slack) or (
                            course == "flat" and h != extreme):
                        self.fail(f"shape[{i}]: the stated value {h / 100:.2f} at element {e} breaks the {course}")
                        break
                if course == "rise":
                    extreme = h if extreme is None else max(extreme, h)
                elif course == "fall":
                    extreme = h if extreme is None else min(extreme, h)
                elif extreme is None:
                    extreme = h
                prev = (e, h)
        for i, l in enumerate(doc.get("lines", [])):
            where = f"lines[{i}]"
            if not isinstance(l, dict) or set(l) - {"through", "maxDb", "axis", "largestAtLeastDb", "largestIn", "meanAbs", "from", "to"}:
                self.fail(f"{where}: must be {{through, maxDb[, axis, largestAtLeastDb, largestIn, meanAbs, from, to]}}")
                continue
            if "from" in l or "to" in l:
                self.range({"from": l.get("from"), "to": l.get("to")}, where, set())
            through = l.get("through")
            if not isinstance(through, list) or len(through) < 2 or any(
                    self.element(e, where) is None for e in through) or any(a >= b for a, b in zip(through, through[1:])):
                self.fail(f"{where}: through must list two or more elements in rising order")

            for key in ("maxDb", "largestAtLeastDb"):
                if key in l and (not isinstance(l[key], (int, float)) or l[key] < 0):
                    self.fail(f"{where}: {key} must be a number, 0 or more")
            if l.get("axis", "element") not in AXES:
                self.fail(f"{where}: axis {l.get('axis')!r} is not element or logFrequency")
            if "largestIn" in l:
                self.range(l["largestIn"], f"{where}.largestIn", set())
            m = l.get("meanAbs")
            if m is not None and (not isinstance(m, dict) or set(m) != {"min", "max"} or not all(
                    isinstance(m[k], (int, float)) for k in m) or m["min"] > m["max"]):
                self.fail(f"{where}: meanAbs must be {{min, max}} numbers, min <= max")
        for i, s in enumerate(doc.get("largestStep", [])):
            where = f"largestStep[{i}]"
            r = self.range(s, where, {"value", "direction", "at", "count"})
            if not r:
                continue
            if self.level(s.get("value"), where) is None:
                continue
            if s.get("direction", "either") not in DIRECTIONS:
                self.fail(f"{where}: direction {s.get('direction')!r} is not rise, fall or either")
            for e in s.get("at", []):
                if self.element(e, where) is not None and not r[0] <= e < r[1]:
                    self.fail(f"{where}: the pair from element {e} lies outside {r[0]}..{r[1]}")
        for i, s in enumerate(doc.get("stepsGrowThenShrink", [])):
            where = f"stepsGrowThenShrink[{i}]"
            r = self.range(s, where, {"first", "largest", "last", "direction"})
            if not r:
                continue
            if s.get("direction", "rise") not in ("rise", "fall"):
                self.fail(f"{where}: direction must be rise or fall")
            first, largest, last = (self.level(s.get(k), where) for k in ("first", "largest", "last"))
            if r[0] == r[1]:
                self.fail(f"{where}: the range needs two elements or more")
            if None not in (first, largest, last) and largest < max(first, last):
                self.fail(f"{where}: largest must not lie below first or last")
        for i, c in enumerate(doc.get("stepCounts", [])):
            if isinstance(c, dict) and ("step" in c or "largerThan" in c) != ("count" in c):
                self.fail(f"stepCounts[{i}]: step (or largerThan) and count go together")
            if isinstance(c, dict) and "step" in c and "largerThan" in c:
                self.fail(f"stepCounts[{i}]: one count per entry: step or largerThan")
            for key in ("step", "largerThan"):
                if isinstance(c, dict) and key in c:
                    self.level(c[key], f"stepCounts[{i}]")
            if isinstance(c, dict) and isinstance(c.get("largerThan"), (int, float)) and c["largerThan"] < 0:
                self.fail(f"stepCounts[{i}]: largerThan must not be negative")
            if self.range(c, f"stepCounts[{i}]", {"up", "down", "equal", "step", "largerThan", "count"}) and not all(
                    isinstance(c.get(k, 0), int) and c.get(k, 0) >= 0 for k in ("up", "down", "equal", "count")):
                self.fail(f"stepCounts[{i}]: up, down and equal must be whole numbers")
        for key in ("roundedResponse", "cutDownResponse"):
            for i, r in enumerate(doc.get(key, [])):
                if not isinstance(r, dict) or set(r) - {"model", "frequencyScale", "equal", "equalUpTo", "wholeHertz", "builtDesign"} - \
                        ({"below", "above", "twoOff", "othersNearHalfDb", "maxOff", "maxOffIn", "moreThanOff"} if key == "roundedResponse" else
                         {"maxOff", "maxOffIn", "stageFrequencyScale"}) or \
                        (key == "cutDownResponse" or "equal" in r or "equalUpTo" in r or "below" in r or "above" in r) and (
                            not isinstance(r.get("equal"), int) or not isinstance(r.get("equalUpTo", r.get("equal")), int) or
                            r.get("equalUpTo", r.get("equal")) < r.get("equal")) or r.get("wholeHertz", True) is not True or \
                        r.get("builtDesign", True) is not True:
                    self.fail(f"{key}[{i}]: must be {{equal[, equalUpTo >= equal, model, frequencyScale, "
                              f"wholeHertz: true" + (", below, above, twoOff, othersNearHalfDb, maxOff, maxOffIn, moreThanOff]}; "
                                                     "equal may be left out without equalUpTo, below and above"
                                                     if key == "roundedResponse" else ", maxOff, maxOffIn, stageFrequencyScale]}"))
                elif not has_model and "model" not in r:
                    self.fail(f"{key}[{i}]: the source is not a model, so the entry must name one")
                elif key == "roundedResponse" and "twoOff" in r and (
                        self.range(r["twoOff"], f"{key}[{i}].twoOff", {"count"}) is None or
                        not isinstance(r["twoOff"].get("count"), int) or isinstance(r["twoOff"]["count"], bool) or
                        r["twoOff"]["count"] < 0):
                    self.fail(f"{key}[{i}]: twoOff is a range with a whole count")
                elif "maxOff" in r and not self.level(r["maxOff"], f"{key}[{i}].maxOff"):
                    pass
                elif "maxOffIn" in r and not (isinstance(r["maxOffIn"], list) and all(
                        self.range(m, f"{key}[{i}].maxOffIn", {"max", "exact"}) is not None and
                        self.level(m.get("max"), f"{key}[{i}].maxOffIn.max") is not None and
                        m.get("exact", True) is True for m in r["maxOffIn"])):
                    self.fail(f"{key}[{i}]: maxOffIn is a list of ranges, each with a max level [and exact: true]")
                elif key == "roundedResponse" and "moreThanOff" in r and not (
                        isinstance(r["moreThanOff"], dict) and set(r["moreThanOff"]) == {"level", "count"} and
                        self.level(r["moreThanOff"]["level"], f"{key}[{i}].moreThanOff.level") is not None and
                        isinstance(r["moreThanOff"]["count"], int) and not isinstance(r["moreThanOff"]["count"], bool) and
                        0 <= r["moreThanOff"]["count"] <= LAST + 1):
                    self.fail(f"{key}[{i}]: moreThanOff is {{level, count}}, a level and a whole count of elements")
                elif "stageFrequencyScale" in r and not (
                        isinstance(r["stageFrequencyScale"], dict) and set(r["stageFrequencyScale"]) == {"scale", "stages"} and
                        isinstance(r["stageFrequencyScale"]["scale"], (int, float)) and
                        r["stageFrequencyScale"]["scale"] > 0 and isinstance(r["stageFrequencyScale"]["stages"], list) and
                        all(isinstance(k, int) and not isinstance(k, bool) and k >= 0
                            for k in r["stageFrequencyScale"]["stages"])):
                    self.fail(f"{key}[{i}]: stageFrequencyScale is {{scale > 0, stages: [indices]}}")
                elif key == "roundedResponse" and "othersNearHalfDb" in r and (
                        not isinstance(r["othersNearHalfDb"], (int, float)) or isinstance(r["othersNearHalfDb"], bool) or
                        not 0 <= r["othersNearHalfDb"] <= 0.005):
                    self.fail(f"{key}[{i}]: othersNearHalfDb is a distance in dB from 0 to 0.005")
                elif key == "roundedResponse" and ("below" in r or "above" in r):
                    sides = [r.get(k, 0) for k in ("below", "above")]
                    if not all(isinstance(c, int) and c >= 0 for c in sides) or \
                            r["equal"] + sum(sides) > LAST + 1 or \
                            ("below" in r and "above" in r and r.get("equalUpTo", r["equal"]) + sum(sides) < LAST + 1):
                        self.fail(f"{key}[{i}]: below and above must be whole numbers that, with equal, "
                                  f"count the {LAST + 1} elements")
        if "sum" in doc:
            self.level(doc["sum"], "sum")
        if "differsFromOthersByAtLeast" in doc:
            self.level(doc["differsFromOthersByAtLeast"], "differsFromOthersByAtLeast")
        for i, run in enumerate(doc.get("longestRun", [])):
            r = self.range(run, f"longestRun[{i}]", {"max", "exact", "shortest"})
            if r and (not isinstance(run.get("max"), int) or run["max"] < 1):
                self.fail(f"longestRun[{i}]: max must be a whole number, 1 or more")
            elif r and not isinstance(run.get("exact", False), bool):
                self.fail(f"longestRun[{i}]: exact must be true or false")
            elif r and "shortest" in run and not (
                    isinstance(run["shortest"], int) and not isinstance(run["shortest"], bool) and
                    1 <= run["shortest"] <= run["max"]):
                self.fail(f"longestRun[{i}]: shortest must be a whole number, 1 <= shortest <= max")
        for i, m in enumerate(doc.get("meanRunLength", [])):
            r = self.range(m, f"meanRunLength[{i}]", {"min", "max"})
            if r and not (isinstance(m.get("min"), (int, float)) and isinstance(m.get("max"), (int, float)) and
                          1 <= m["min"] <= m["max"]):
                self.fail(f"meanRunLength[{i}]: min and max must be numbers, 1 <= min <= max")
        grows = doc.get("meanRunLengthGrows", [])
        if not isinstance(grows, list) or len(grows) == 1:
            self.fail("meanRunLengthGrows: must be a list of two stretches or more")
        else:
            for i, g in enumerate(grows):
                self.range(g, f"meanRunLengthGrows[{i}]", set())
        for i, n in enumerate(doc.get("nearest", [])):
            where = f"nearest[{i}]"
            if not isinstance(n, dict) or set(n) - {"name", "differing", "maxDb", "at", "rmsDb", "meanDb", "byLargest"} or not isinstance(
                    n.get("name"), str) or not isinstance(n.get("differing", 0), int) or n.get("byLargest", True) is not True:
                self.fail(f"{where}: must be {{name[, differing, maxDb, at, rmsDb, meanDb, byLargest: true]}}")
                continue
            for key in ("rmsDb", "meanDb"):
                if key in n:
                    self.level(n[key], where)
            if "maxDb" in n:
                self.level(n["maxDb"], where)
            if "at" in n:
                self.element(n["at"], where)
        for i, d in enumerate(doc.get("differences", [])):
            where = f"differences[{i}]"
            r = self.range(d, where, {"name", "min", "max"})
            if not r:
                continue
            lo, hi = self.level(d.get("min"), where), self.level(d.get("max"), where)
            if not isinstance(d.get("name"), str) or d["name"] == name:
                self.fail(f"{where}: name must be another curve's")
            elif lo is not None and hi is not None and lo > hi:
                self.fail(f"{where}: min lies above max")
        for i, s in enumerate(doc.get("steps", [])):
            r = self.range(s, f"steps[{i}]", {"max", "direction"})
            m = self.level(s.get("max") if isinstance(s, dict) else None, f"steps[{i}]")
            if not r or m is None:
                continue
            if s.get("direction", "either") not in DIRECTIONS:
                self.fail(f"steps[{i}]: direction {s.get('direction')!r} is not rise, fall or either")
            pinned = sorted((e, h) for e, h in fixed.items() if r[0] <= e <= r[1])
            direction = s.get("direction", "either")
            for (e1, h1), (e2, h2) in zip(pinned, pinned[1:]):
                d = h2 - h1 if direction == "rise" else h1 - h2 if direction == "fall" else abs(h2 - h1)
                if d > m * (e2 - e1):
                    self.fail(f"steps[{i}]: elements {e1} and {e2} are too far apart for steps of {m / 100:.2f}")
        for i, read in enumerate(doc.get("reads", [])):
            if not isinstance(read, dict) or set(read) - {"hz", "value", "element"} or "hz" not in read:
                self.fail(f"reads[{i}]: must be {{hz, value[, element]}}")
                continue
            hz = read["hz"]
            hz = {"inf": math.inf, "-inf": -math.inf, "nan": math.nan}.get(hz, hz)
            if not isinstance(hz, (int, float)):
                self.fail(f"reads[{i}]: frequency {read['hz']!r} is not a number, inf, -inf or nan")
                continue
            h = self.level(read.get("value"), f"reads[{i}]")
            index = curve_index(hz)
            if "element" in read and read["element"] != index:
                self.fail(f"reads[{i}]: {read['hz']} Hz takes element {index}, not {read['element']}")
            if h is not None and fixed.get(index, h) != h:
                self.fail(f"reads[{i}]: {read['hz']} Hz reads element {index}, stated as {fixed[index] / 100:.2f}")
        for i, slope in enumerate(doc.get("slopes", [])):
            where = f"slopes[{i}]"
            number = lambda x: isinstance(x, (int, float)) and not isinstance(x, bool)
            if not (isinstance(slope, dict) and {"fromHz", "toHz", "per", "min", "max"} <= set(slope) <=
                    {"fromHz", "toHz", "per", "min", "max", "fit", "belowPrevious"} and
                    all(number(slope[k]) for k in ("fromHz", "toHz", "min", "max")) and
                    slope["per"] in ("octave", "decade", "kHz") and isinstance(slope.get("fit", False), bool) and
                    isinstance(slope.get("belowPrevious", False), bool)):
                self.fail(f"{where}: must be {{fromHz, toHz, per: octave, decade or kHz, min, max [, fit: true or false]"
                          f" [, belowPrevious: true or false]}}")
                continue
            if slope.get("belowPrevious") and i == 0:
                self.fail(f"{where}: belowPrevious on the first slope")
                continue
            if not 0 < slope["fromHz"] < slope["toHz"] or slope["min"] > slope["max"]:
                self.fail(f"{where}: needs 0 < fromHz < toHz and min <= max")
                continue
            a, b = curve_index(slope["fromHz"]), curve_index(slope["toHz"])
            log = {"decade": math.log10, "kHz": lambda hz: hz / 1000}.get(slope["per"], math.log2)
            rate = None
            if slope.get("fit") and all(i in fixed for i in range(a, b + 1)):
                xs = [log(20 + i * 19980 / 19979) for i in range(a, b + 1)]
                ys = [fixed[i] / 100 for i in range(a, b + 1)]
                mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
                sxx = sum((x - mx) ** 2 for x in xs)
                rate = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx > 0 else 0.0
            elif not slope.get("fit") and a in fixed and b in fixed:
                rate = (fixed[b] - fixed[a]) / 100 / (log(f32(slope["toHz"])) - log(f32(slope["fromHz"])))
            if rate is not None and not slope["min"] - 1e-9 <= rate <= slope["max"] + 1e-9:
                self.fail(f"{where}: the fixed elements {a} to {b} rise {rate:.4f} dB per {slope['per']}"
                          f"{' (fitted)' if slope.get('fit') else ''}, stated {slope['min']} to {slope['max']}")
        for i, z in enumerate(doc.get("negativeZeros", [])):
            r = self.range(z, f"negativeZeros[{i}]", set())
            if r:
                for e in range(r[0], r[1] + 1):
                    if fixed.get(e, 0) != 0:
                        self.fail(f"negativeZeros[{i}]: element {e} is also stated as {fixed[e] / 100:.2f}")
                        break
        for i, l in enumerate(doc.get("levelElements", [])):
            where = f"levelElements[{i}]"
            if not isinstance(l, dict) or set(l) != {"value", "at"} or not isinstance(l["at"], list):
                self.fail(f"{where}: must be {{value, at: [elements]}}")
                continue
            h = self.level(l["value"], where)
            at = [self.element(e, where) for e in l["at"]]
            for e, v in fixed.items():
                if h is not None and (v == h) != (e in at):
                    self.fail(f"{where}: element {e} is stated as {v / 100:.2f}")
                    break
        for i, c in enumerate(doc.get("levelCounts", [])):
            where = f"levelCounts[{i}]"
            r = self.range(c, where, {"value", "count", "runs"})
            h = self.level(c.get("value"), where) if isinstance(c, dict) else None
            if r is None or h is None:
                continue
            whole = [c.get(k) for k in ("count", "runs") if k == "count" or k in c]
            if not all(isinstance(n, int) and not isinstance(n, bool) and n >= 0 for n in whole):
                self.fail(f"{where}: count and runs must be whole numbers")
                continue
            inside = [v for e, v in fixed.items() if r[0] <= e <= r[1]]
            held = sum(1 for v in inside if v == h)
            if not held <= c["count"] <= r[1] - r[0] + 1 - (len(inside) - held):
                self.fail(f"{where}: the fixed elements of the range leave no room for {c['count']} at the level")
            if "runs" in c and (c["runs"] > c["count"] or (c["runs"] == 0) != (c["count"] == 0)):
                self.fail(f"{where}: {c['runs']} runs cannot hold {c['count']} elements")
        for i, c in enumerate(doc.get("levelCountsIncrease", [])):
            where = f"levelCountsIncrease[{i}]"
            r = self.range(c, where, {"lowest", "highest"})
            if r is None:
                continue
            lo, hi = self.level(c.get("lowest"), where), self.level(c.get("highest"), where)
            if lo is not None and hi is not None and lo > hi:
                self.fail(f"{where}: lowest {lo / 100:.2f} lies above highest {hi / 100:.2f}")
        for i, m in enumerate(doc.get("runningMedians", [])):
            where = f"runningMedians[{i}]"
            r = self.range(m, where, {"window", "value", "exact"})
            if r is None:
                continue
            self.level(m.get("value"), where)
            w = m.get("window")
            if not (isinstance(w, int) and not isinstance(w, bool) and w > 0 and w % 2 == 1):
                self.fail(f"{where}: window {w!r} is not an odd whole number")
            elif r[0] < w // 2 or r[1] + w // 2 > LAST:
                self.fail(f"{where}: the windows around {r[0]}..{r[1]} do not fit in the curve")
            if not isinstance(m.get("exact", False), bool) and m.get("exact") != "end":
                self.fail(f"{where}: exact must be true, false or \"end\"")
        for i, a in enumerate(doc.get("alternationSpans", [])):
            if self.range(a, f"alternationSpans[{i}]", {"max", "longestRun", "exact", "grow"}) and not (
                    isinstance(a.get("max"), int) and not isinstance(a["max"], bool) and a["max"] >= 2 and
                    isinstance(a.get("longestRun", 1), int) and not isinstance(a.get("longestRun", 1), bool) and
                    1 <= a.get("longestRun", 1) < a["max"] and isinstance(a.get("exact", False), bool) and
                    isinstance(a.get("grow", False), bool)):
                self.fail(f"alternationSpans[{i}]: max must be a whole number, 2 or more, longestRun one from 1 "
                          f"to below it, exact and grow true or false")
        for i, a in enumerate(doc.get("flipRuns", [])):
            if self.range(a, f"flipRuns[{i}]", {"max", "exact"}) and not (
                    isinstance(a.get("max"), int) and not isinstance(a["max"], bool) and a["max"] >= 1 and
                    isinstance(a.get("exact", False), bool)):
                self.fail(f"flipRuns[{i}]: max must be a whole number, 1 or more, exact true or false")
        for i, g in enumerate(doc.get("reachGaps", [])):
            if isinstance(g, dict) and not isinstance(g.get("exact", False), bool):
                self.fail(f"reachGaps[{i}]: exact must be true or false")
            if isinstance(g, dict) and g.get("direction", "rise") not in ("rise", "fall"):
                self.fail(f"reachGaps[{i}]: direction must be rise or fall")
            if self.range(g, f"reachGaps[{i}]", {"min", "max", "exact", "direction"}) and not (
                    all(isinstance(g.get(k), int) and not isinstance(g.get(k), bool) for k in ("min", "max")) and
                    1 <= g["min"] <= g["max"]):
                self.fail(f"reachGaps[{i}]: min and max must be whole numbers, 1 <= min <= max")
        for i, b in enumerate(doc.get("fallBacks", [])):
            if not self.range(b, f"fallBacks[{i}]", {"count", "most", "shortest", "longest", "direction", "once", "steps"}):
                continue
            if "steps" in b and not (isinstance(b["steps"], int) and not isinstance(b["steps"], bool) and
                                     b["steps"] >= b.get("count", 0)):
                self.fail(f"fallBacks[{i}]: steps must be a whole number, no smaller than the count")
            if b.get("once", True) is not True:
                self.fail(f"fallBacks[{i}]: once is true or left out")
            if b.get("direction", "rise") not in ("rise", "fall"):
                self.fail(f"fallBacks[{i}]: direction must be rise or fall")
            if "most" in b:
                if b["most"] is not True or "count" in b:
                    self.fail(f"fallBacks[{i}]: most is true, in place of a count")
                count = 1
            elif not (isinstance(b.get("count"), int) and not isinstance(b["count"], bool) and b["count"] >= 0):
                self.fail(f"fallBacks[{i}]: count must be a whole number")
                continue
            else:
                count = b["count"]
            if ("shortest" in b or "longest" in b) and not (
                    all(isinstance(b.get(k), int) and not isinstance(b.get(k), bool) for k in ("shortest", "longest")) and
                    2 <= b["shortest"] <= b["longest"] and count >= 1):
                self.fail(f"fallBacks[{i}]: shortest and longest go together as whole numbers, "
                          f"2 <= shortest <= longest, with a count of 1 or more")
        for i, b in enumerate(doc.get("longestLevelRun", [])):
            where = f"longestLevelRun[{i}]"
            r = self.range(b, where, {"value", "min", "max", "upTo", "exact"})
            if r is None:
                continue
            low = self.level(b.get("value"), where)
            if "upTo" in b:
                high = self.level(b.get("upTo"), where)
                if low is not None and high is not None and high < low:
                    self.fail(f"{where}: upTo must not lie below value")
            if not isinstance(b.get("exact", False), bool):
                self.fail(f"{where}: exact must be true or false")
            if not (all(isinstance(b.get(k), int) and not isinstance(b[k], bool) for k in ("min", "max")) and
                    1 <= b["min"] <= b["max"] <= r[1] - r[0] + 1):
                self.fail(f"{where}: min and max must be whole numbers, 1 <= min <= max <= the range's length")
        for i, b in enumerate(doc.get("largestRiseOver", [])):
            where = f"largestRiseOver[{i}]"
            r = self.range(b, where, {"elements", "value", "first", "count"})
            if r is None:
                continue
            self.level(b.get("value"), where)
            if "count" in b and not (isinstance(b["count"], int) and not isinstance(b["count"], bool) and b["count"] >= 1):
                self.fail(f"{where}: count must be a whole number, 1 or more")
            first = self.element(b.get("first"), where)
            n = b.get("elements")
            if not isinstance(n, int) or isinstance(n, bool) or n < 1:
                self.fail(f"{where}: elements must be a whole number, 1 or more")
            elif first is not None and not (r[0] <= first and first + n <= r[1]):
                self.fail(f"{where}: the rise from {first} over {n} elements leaves {r[0]}..{r[1]}")
        for i, b in enumerate(doc.get("fallBackLengths", [])):
            if isinstance(b, dict) and not isinstance(b.get("exact", False), bool):
                self.fail(f"fallBackLengths[{i}]: exact must be true or false")
            if self.range(b, f"fallBackLengths[{i}]", {"length", "count", "maxLength", "exact"}) and not (
                    all(isinstance(b.get(k), int) and not isinstance(b[k], bool) for k in ("length", "count")) and
                    b["length"] >= 1 and b["count"] >= 0):
                self.fail(f"fallBackLengths[{i}]: length (1 or more) and count must be whole numbers")
            elif isinstance(b, dict) and "maxLength" in b and not (
                    isinstance(b["maxLength"], int) and not isinstance(b["maxLength"], bool) and b["maxLength"] >= b["length"]):
                self.fail(f"fallBackLengths[{i}]: maxLength must be a whole number, length or more")
        if "turningPoints" in doc:
            t = doc["turningPoints"]
            if not (isinstance(t, dict) and set(t) == {"threshold", "values"} and isinstance(t["threshold"], dict) and
                    set(t["threshold"]) == {"from", "to"} and isinstance(t["values"], list)):
                self.fail("turningPoints: an object of threshold {from, to} and values")
            else:
                low = self.level(t["threshold"]["from"], "turningPoints")
                high = self.level(t["threshold"]["to"], "turningPoints")
                if low is not None and high is not None and not 1 <= low <= high:
                    self.fail("turningPoints: the thresholds must be 0.01 or more, from <= to")
                for v in t["values"]:
                    self.level(v, "turningPoints")
        for i, b in enumerate(doc.get("returnLengths", [])):
            where = f"returnLengths[{i}]"
            if not self.range(b, where, {"course", "min", "max", "exact"}):
                continue
            if b.get("course") not in ("rise", "fall"):
                self.fail(f"{where}: course must be rise or fall")
            if not isinstance(b.get("exact", False), bool):
                self.fail(f"{where}: exact must be true or false")
            if not (all(isinstance(b.get(k), int) and not isinstance(b.get(k), bool) for k in ("min", "max")) and
                    1 <= b["min"] <= b["max"]):
                self.fail(f"{where}: min and max must be whole numbers, 1 <= min <= max")
        for i, r in enumerate(doc.get("reversals", [])):

            if self.range(r, f"reversals[{i}]", {"count", "ends", "atLeast", "depth"}) and not (
                    isinstance(r.get("count"), int) and not isinstance(r["count"], bool) and r["count"] >= 0 and
                    isinstance(r.get("ends", False), bool) and isinstance(r.get("atLeast", False), bool)):
                self.fail(f"reversals[{i}]: count must be a whole number, ends and atLeast true or false")
            if isinstance(r, dict) and "depth" in r:
                depth = self.level(r["depth"], f"reversals[{i}].depth")
                if depth is not None and depth <= 0:
                    self.fail(f"reversals[{i}]: depth must be above 0")
        for i, r in enumerate(doc.get("offLevelRuns", [])):
            whole = lambda x: isinstance(x, int) and not isinstance(x, bool) and x >= 0
            if self.range(r, f"offLevelRuns[{i}]", {"lengths", "above", "below", "atLeast"}) and not (
                    isinstance(r.get("lengths"), list) and r["lengths"] and all(whole(n) for n in r["lengths"]) and
                    all(whole(r[k]) for k in ("above", "below") if k in r) and isinstance(r.get("atLeast", False), bool) and
                    (r.get("atLeast") or "above" not in r or "below" not in r or
                     r["above"] + r["below"] == sum(r["lengths"]))):
                self.fail(f"offLevelRuns[{i}]: lengths must be a list of whole numbers, above and below whole "
                          "numbers that together make the runs counted, atLeast true or false")
        for i, r in enumerate(doc.get("runsOfAtLeast", [])):
            if not isinstance(r, dict) or set(r) != {"length", "count"} or not all(
                    isinstance(r[k], int) and not isinstance(r[k], bool) for k in r) or r["length"] < 1 or r["count"] < 0:
                self.fail(f"runsOfAtLeast[{i}]: must be {{length, count}}, whole numbers, length 1 or more")
        for key in ("distinctValues", "differsFromOthersAtLeast", "runCount", "singleRuns", "singleFlips"):
            if key in doc and (not isinstance(doc[key], int) or doc[key] < 0):
                self.fail(f"{key} must be a whole number")
        if "noShiftedCopy" in doc and doc["noShiftedCopy"] is not True:
            self.fail("noShiftedCopy must be true")
        if "noScaledCopy" in doc and doc["noScaledCopy"] is not True:
            self.fail("noScaledCopy must be true")
        if not all(isinstance(n, str) and n != name for n in doc.get("equals", [])):
            self.fail("equals must list other curve names")


def check(folder):
    problems = []
    for path in sorted(folder.glob("*.json")):
        checker = Checker(path)
        try:
            checker.check(json.loads(path.read_text()))
        except json.JSONDecodeError as e:
            checker.fail(f"not JSON: {e}")
        problems += checker.problems
    return problems


def main(argv):
    if len(argv) < 2 or argv[1] != "check":
        print(__doc__)
        return 2
    folder = pathlib.Path(argv[2]) if len(argv) > 2 else pathlib.Path(__file__).parent
    problems = check(folder)
    for p in problems:
        print(p)
    print(f"{len(list(folder.glob('*.json')))} files, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
