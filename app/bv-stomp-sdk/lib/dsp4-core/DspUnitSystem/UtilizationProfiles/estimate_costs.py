#!/usr/bin/env python3
"""Estimates the bvStomp profile's costs that were never measured, and rewrites them in place.

Inputs, beside this script:
  bvStomp.json        the profile; its layout (one entry per line here, compacted at configure
                      time) is kept, only the numbers of estimated entries change.
  bvStomp.categories  the category of every model id ("none" for ids that name no model unit).
  bvStomp.estimated   the ids whose cost is estimated, one per line. On the first run, when the
                      file does not exist, every id at the old flat guess of 20 except the
                      fallback block RUVO_Unknown (whose 20 is measured) is taken as estimated.
Every other entry is a measured figure and is never changed. Re-running is idempotent.

The rule (all arithmetic in decimals; results rounded half up to one decimal):

  Variants. An id is a model name plus a variant suffix: "CabIRConvRvb" or "CabIRConRvb" (amp,
  cabinet and convolution reverb), "CabIR" (amp with cabinet), "KV", or none (plain). Measured
  pairs put a cabinet variant about 4 above the plain model and a KV variant about 0.8 above it,
  so the offsets are plain 0, KV +0.8, CabIR +4.0.

  1. The convolution-reverb amp form (CabIRConvRvb / CabIRConRvb) gets the median of the measured
     rows of that form. No typical offset to a plain model is known for it.
  2. A model with a measured cost in another variant (plain, KV or CabIR) gets the median of
     those measured costs, each taken back to the plain model by its offset, plus its own offset.
  3. A convolution reverb (category reverb, id ending in "Conv") gets the median of the measured
     rows of that group.
  4. Otherwise the category's typical figure plus the variant's offset:
     - amp: the median of the measured amp rows of the plain, KV and CabIR variants, each taken
       back to the plain model by its offset;
     - other categories: the median of the measured values of the category, which are its
       measured rows (not the convolution reverbs of rule 3) and its known lowest and highest
       figures (CATEGORY_BOUNDS; those are measured too, some on rows that are not named).
       Where the measured figures rank named rows above every other row of the category (pitch:
       ACD_GuitarSynth first, ACD_POG second), the upper bound is the lowest of those rows, and
       rows above it do not count.
  Ids that name no model unit (category "none") are estimated in the category their name
  implies (IMPLIED_CATEGORY). Every estimate is finally kept inside its category's bounds.
"""

import json
import re
import sys
from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path
from statistics import median

HERE = Path(__file__).resolve().parent
PROFILE = HERE / "bvStomp.json"
CATEGORIES = HERE / "bvStomp.categories"
ESTIMATED = HERE / "bvStomp.estimated"

OLD_GUESS = Decimal("20")
MEASURED_AT_GUESS = {"RUVO_Unknown"}

VARIANT_OFFSET = {"plain": Decimal("0"), "KV": Decimal("0.8"), "CabIR": Decimal("4.0")}
REVERB_FORMS = ("CabIRConvRvb", "CabIRConRvb")

# (lowest, upper bound of the rows not ranked above the rest) of each category's measured costs.
CATEGORY_BOUNDS = {
    "amp": (Decimal("1.1"), Decimal("32.9")),
    "cabinet": (Decimal("2"), Decimal("4.4")),
    "drive": (Decimal("1"), Decimal("18.1")),
    "modulation": (Decimal("1"), Decimal("11.8")),
    "delay": (Decimal("1"), Decimal("26.4")),
    "reverb": (Decimal("1.8"), Decimal("22.3")),
    "filter": (Decimal("1"), Decimal("6.2")),
    "pitch": (Decimal("2.6"), Decimal("29")),  # ACD_POG is second only to ACD_GuitarSynth (36)
    "dynamics": (Decimal("1"), Decimal("10.9")),
    "utility": (Decimal("4.1"), Decimal("4.3")),
}
NONE_BOUNDS = (Decimal("0"), Decimal("20"))

IMPLIED_CATEGORY = {
    "ACD_CompressorSoftKnee": "dynamics",
    "ACD_SablinReverb65IvrelVibrato": "amp",
    "ACD_VelGrindel_CelestionVType": "cabinet",
    "ACD_VelAlcorn_Meranti_p10r": "cabinet",
    "ACD_Msh_Jubilee_Straight_Celestion_G12Vintage": "cabinet",
    "ACD_PolyWhammy": "pitch",
}

ENTRY = re.compile(r'(\{"velmarId": "(?P<id>[A-Za-z0-9_]+)", "utilizationPercentage": )(?P<cost>[0-9.]+)(\})')


def split_variant(model_id):
    for suffix in REVERB_FORMS + ("CabIR", "KV"):
        if model_id.endswith(suffix):
            return model_id[: -len(suffix)], suffix
    return model_id, "plain"


def round1(value):
    return Decimal(value).quantize(Decimal("0.1"), rounding=ROUND_HALF_UP)


def decimal_median(values):
    return median(sorted(values))


def text(value):
    # Whole numbers without a fraction, others with one digit (the profile's number layout).
    value = round1(value)
    return str(value.to_integral_value()) if value == value.to_integral_value() else str(value)


def is_convolution_reverb(model_id, category):
    return category == "reverb" and model_id.endswith("Conv")


def main():
    lines = PROFILE.read_text().splitlines(keepends=True)
    costs = {}
    for line in lines:
        match = ENTRY.search(line)
        if match:
            costs[match["id"]] = Decimal(match["cost"])
    categories = {}
    for line in CATEGORIES.read_text().splitlines():
        if line and not line.startswith("#"):
            model_id, category = line.split()
            categories[model_id] = category
    if set(categories) != set(costs):
        sys.exit("bvStomp.categories does not list exactly the profile's ids")

    if ESTIMATED.exists():
        estimated = [l.strip() for l in ESTIMATED.read_text().splitlines() if l.strip() and not l.startswith("#")]
    else:
        estimated = [i for i, c in costs.items() if c == OLD_GUESS and i not in MEASURED_AT_GUESS]
    estimated_set = set(estimated)
    measured = {i: c for i, c in costs.items() if i not in estimated_set}

    def category_of(model_id):
        category = categories[model_id]
        return IMPLIED_CATEGORY.get(model_id, category) if category == "none" else category

    # Rule 1: the measured rows of the convolution-reverb amp form.
    reverb_form = [c for i, c in measured.items() if split_variant(i)[1] in REVERB_FORMS]
    # Rule 2: measured plain-equivalents per model.
    plain_by_model = {}
    for i, c in measured.items():
        model, variant = split_variant(i)
        if variant in VARIANT_OFFSET and categories[i] == "amp":
            plain_by_model.setdefault(model, []).append(c - VARIANT_OFFSET[variant])
    # Rule 3: the measured convolution reverbs.
    convolution = [c for i, c in measured.items() if is_convolution_reverb(i, categories[i])]
    # Rule 4: each category's typical figure.
    typical = {}
    amp_plain = [v for model, values in plain_by_model.items() for v in values]
    typical["amp"] = decimal_median(amp_plain)
    for category, (lowest, upper) in CATEGORY_BOUNDS.items():
        if category == "amp":
            continue
        values = [c for i, c in measured.items()
                  if categories[i] == category and not is_convolution_reverb(i, category) and lowest <= c <= upper]
        values += [bound for bound in (lowest, upper) if bound not in values]
        typical[category] = decimal_median(values)

    estimates = {}
    for model_id in estimated:
        category = category_of(model_id)
        model, variant = split_variant(model_id)
        if variant in REVERB_FORMS:
            value = decimal_median(reverb_form)
        elif category == "amp" and model in plain_by_model:
            value = decimal_median(plain_by_model[model]) + VARIANT_OFFSET[variant]
        elif is_convolution_reverb(model_id, category):
            value = decimal_median(convolution)
        else:
            value = typical[category] + VARIANT_OFFSET.get(variant, Decimal("0"))
        lowest, upper = CATEGORY_BOUNDS[category]
        if categories[model_id] == "none":
            lowest, upper = max(lowest, NONE_BOUNDS[0]), min(upper, NONE_BOUNDS[1])
        estimates[model_id] = min(max(round1(value), lowest), upper)

    out = []
    for line in lines:
        match = ENTRY.search(line)
        if match and match["id"] in estimates:
            line = line[: match.start("cost")] + text(estimates[match["id"]]) + line[match.end("cost") :]
        out.append(line)
    PROFILE.write_text("".join(out))
    ESTIMATED.write_text(
        "# The ids of bvStomp.json whose cost is estimated by estimate_costs.py (see its rule), not measured.\n"
        + "".join(i + "\n" for i in estimated))
    for category in sorted(typical):
        print(f"typical {category}: {text(typical[category])}")
    print(f"{len(estimated)} ids estimated")


if __name__ == "__main__":
    main()
