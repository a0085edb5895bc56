#!/usr/bin/env python3
"""Writes the estimated costs of the bvStomp profile in place, or checks them (--check).

Inputs, beside this script:
  bvStomp.json        the profile; its layout (one entry per line here, compacted at configure
                      time) is kept, only the numbers of estimated entries change.
  bvStomp.categories  the category of every model id ("none" for ids that name no model unit).
  bvStomp.estimated   the ids whose cost is estimated, one per line; every other figure is the
                      maker's and is never changed.

The estimates are tables below, not a fit: each unmeasured model gets a cost from the nearest
fact the maker gives about it, and the whole profile then has to show the spread the maker states
for the real figures. The script refuses to write (and --check fails) when it does not.

  Amps. A model id is a model plus a variant suffix ("KV", "CabIR", "CabIRConvRvb"/"CabIRConRvb").
  AMP_PLAIN holds the cost of each amp model without suffix; where the model's own plain cost is
  measured, that figure is used instead. Its variants are the plain cost plus the typical
  measured offsets: KV +0.8, CabIR +4.0, but for the few variants in VARIANT_OFFSET_OF that carry
  the ends of the offsets the maker states over all pairs (CabIR 1.2 to 4.8 above the plain model,
  KV 0.6 to 2.3; the measured pairs hold 0.6 but no other end). Each of those stays in the cost
  bucket its typical offset gives it. The plain costs follow, in this order of preference,
  the measured cost of a sibling of the same family (the AC30's other channel, the PellumIV's
  ZUV voicing, the '65 reverb amps' other channels beside the measured Sablin NoFx), then the
  number of tube stages and the oversampling the amp algorithm runs: preamps and single-stage
  amps lowest, two-stage vintage amps, three-stage amps, and four- or more-stage high-gain amps
  with oversampled power stages highest. An amp with cabinet and convolution reverb costs its
  family's NoFxCabIR form plus the reverb share of the measured Sablin pair (32 - 15.6), and stays
  below the dearest amp form (32.9).
  Effects. EFFECT_COST ranks each category's models by what their algorithms run: a gain or a
  single filter lowest, then clipping stages, modulated delay lines, several voices or stereo
  twins (a stereo twin above its mono one, a "Lite" form below its full one), and FFT, pitch
  shifting or convolution highest, inside the category's measured lowest and highest figures.
  Spread. The figures were then set so that the whole profile has the stated number of entries
  in each cost bucket. Where a rank left a bucket short, the models at a tier's edge moved:
  downwards wherever the buckets allowed (a lower estimate refuses fewer chains), upwards only
  where the dearer buckets would otherwise stay short (the full-power 6L6 heads, the
  high-gain amps' cabinet forms, the shimmer, the pitch sequencer, the light cloud reverb). The
  maker's own Grindel15 figures (its medium and high channels above 5, the high channel's cabinet
  form above 10) took two entries out of the cheapest buckets and put one into the "above 10"
  one: the Wrennet57 and Sablin57 plain costs came down to 4.2, so that their KV forms cost 5,
  and the Rect2 to 10.
"""

import re
import sys
from decimal import ROUND_HALF_UP, Decimal as D
from pathlib import Path

HERE = Path(__file__).resolve().parent
PROFILE = HERE / "bvStomp.json"
CATEGORIES = HERE / "bvStomp.categories"
ESTIMATED = HERE / "bvStomp.estimated"

VARIANT_OFFSET = {"plain": D("0"), "KV": D("0.8"), "CabIR": D("4.0")}
# The variants whose offset is not the typical one: those that carry the stated ends.
VARIANT_OFFSET_OF = {
    "ACD_MorvelReverb65NormalCabIR": D("1.2"),
    "ACD_KelderanReverb68NoFxCabIR": D("4.8"),
    "ACD_MorvelReverb65NoFxKV": D("2.3"),
}
REVERB_FORMS = ("CabIRConvRvb", "CabIRConRvb")
# The reverb share of an amp with cabinet and convolution reverb: ACD_SablinReverb65VibratoCabIRConvRvb
# (32) over ACD_SablinReverb65NoFxCabIR (15.6).
CONVOLUTION_REVERB_SHARE = D("16.4")
DEAREST_AMP_FORM = D("32.9")

# Plain cost of each amp model (without variant suffix) whose plain cost is not measured.
AMP_PLAIN = {
    # Preamp only, no power stage: beside the measured preamps (1.1) and the acoustic simulator (4.9).
    "ACD_StudioTubePreamp": "3.2",
    # Two tube stages, small vintage combos and bass heads.
    "ACD_Silvertone": "4.2", "ACD_Wrennet57": "4.2", "ACD_Kelderan7W3": "4.3", "ACD_BVWrennet57": "4.4",
    "ACD_Sablin57": "4.2", "ACD_Morvel57": "4.4", "ACD_Ampeg66B15": "4.5", "ACD_BVDorrickTV": "4.6",
    "ACD_Lirrow": "4.6", "ACD_Ochrel": "4.6", "ACD_Dorrick59": "4.7", "ACD_BV59Dorrick": "4.7",
    "ACD_Quenby": "4.8", "ACD_BVCust59Dorrick": "4.8", "ACD_SVTBlueLine": "4.9", "ACD_GK800RB": "4.9",
    # Three tube stages, the tone stack between them: the classic and '65 combos and heads.
    "ACD_JC120": "6", "ACD_Sablin65": "6.2", "ACD_Morvel65": "6.2", "ACD_Kelderan65": "6.4",
    "ACD_CorlanSablin": "6.5", "ACD_JTM45Head": "6.6", "ACD_Umbrin": "6.7", "ACD_DR103": "6.8",
    "ACD_MarshallPlexi": "6.9", "ACD_Or120": "7", "ACD_JTM45TremCombo": "7.1", "ACD_Plexi87": "7.2",
    "ACD_HiwattDR103CanMod": "7.3", "ACD_SuperDorrickVintage": "7.4", "ACD_SuperDorrick": "7.6",
    "ACD_BE100": "7.8", "ACD_Ac30Tb": "8.2",
    # Siblings of a measured model (ACD_PellumIV 9.3, ACD_AC30Brilliant 13.8).
    "ACD_PellumIVZUV": "9.6", "ACD_AC30Normal": "12.9",
    # The '65 and '68 reverb amps, channels beside the measured ACD_SablinReverb65NoFx (11.4).
    "ACD_SablinReverb65Normal": "11.4", "ACD_SablinReverb65IvrelVibratoNoFx": "11.6",
    "ACD_SablinReverb68CustomNoFx": "11.6", "ACD_KelderanReverb65NoFx": "11.5", "ACD_KelderanReverb68NoFx": "11.7",
    "ACD_MorvelReverb65NoFx": "11.4", "ACD_MorvelReverb65IvrelNoFx": "11.6", "ACD_MorvelReverb65Normal": "11.4",
    "ACD_MorvelReverbCustom15NoFx": "11.8", "ACD_BVAlcornNoFx": "11.2", "ACD_BVAlcornNormal": "11.2",
    # Four tube stages, modern gain channels.
    "ACD_Jcm800": "7.8", "ACD_JCM800BVS": "8", "ACD_Jubilee": "8", "ACD_Kdz3": "8.2", "ACD_JubileeClip": "8.3",
    "ACD_MarkIICClassA": "8.4", "ACD_JubileeLead": "8.6", "ACD_BVDrovinV3": "8.6", "ACD_MarkIICClassAB": "8.8",
    "ACD_CorvintAmp6L6GreenHalf": "8.7", "ACD_CorvintAmp6L6BlueHalf": "8.9", "ACD_CorvintAmp6L6RedHalf": "9.1",
    "ACD_OrangeRockerverb50MKIII": "9.2", "ACD_Rect2": "10", "ACD_CorvintAmp6L6Green": "10.2",
    "ACD_CorvintAmp6L6Blue": "10.4", "ACD_CorvintAmp6L6Red": "10.6",
    # Four or more stages oversampled with an oversampled power amp and feedback network: high gain.
    "ACD_Halvard": "16.1", "ACD_DualRectifier": "16.2", "ACD_DiezelVh4Ch3": "16.4", "ACD_SLO100": "16.5",
    "ACD_Kdz100SGreen": "16.1", "ACD_Kdz100SBlue": "16.3", "ACD_Kdz100SRed": "16.6", "ACD_Uberschall": "16.8",
}

EFFECT_COST = {
    # drive, 1 (ACD_Boost) to 18.1 (ACD_Palladium): a boost or a single clipping stage lowest,
    # then two-stage and tone-stacked pedals, then amp-like preamps.
    "ACD_EPBooster": "1.2", "ACD_Rangemaster": "1.3", "ACD_GeFuzzFace": "1.4", "ACD_DistortionPlus": "1.4",
    "ACD_Blackbox": "1.5", "ACD_Greenbox": "1.5", "ACD_TubeScreamer": "1.6", "ACD_SD1": "1.6",
    "ACD_DS1": "1.7", "ACD_Rat": "1.7", "ACD_BigFuzz": "1.8", "ACD_RoundFuzz": "1.8", "ACD_SwordFuzz": "1.9",
    "ACD_Greenbox10": "1.9", "ACD_BluesDriver": "2", "ACD_VariFuzz": "2",
    "ACD_RamsHeadBmp": "2", "ACD_GreenRussianBmp": "2", "ACD_Octavia": "2", "ACD_TubeDriver": "2.6",
    "ACD_BluesBreaker": "2.8", "ACD_ObsessiveDrive": "3", "ACD_NobelsOdr1": "3.1", "ACD_Blumes": "3.2",
    "ACD_Plumes": "3.2", "ACD_TimmyV3": "3.4", "ACD_ZenDrive": "3.6", "ACD_FablorDrive": "3.8",
    "ACD_KlonCentaur": "4", "ACD_KingOfTone": "4.4", "ACD_LargeOverdrive": "4.6", "ACD_Marrek": "4.8",
    "ACD_Rockman": "4.9", "ACD_ModernBassOverdrive": "6.2", "ACD_JRockettDude": "7.4", "ACD_Lightspeed": "8.2",
    "ACD_RackPreamp": "9.5", "ACD_TCIntegratedPreStatic": "10.6", "ACD_TCIntegratedPre": "12.4",
    # modulation, 1 to 11.8 (ACD_SmallStone): gain modulation lowest, then one modulated delay
    # line, stereo twins, all-pass chains, then rotors with their drive stage.
    "ACD_TremoloSine": "1", "ACD_StereoPanner": "1.1", "ACD_TremoloBias": "1.3", "ACD_StepTremolo": "1.4",
    "ACD_BVWL65Tremolo": "1.6", "ACD_TremoloHarmonic": "1.9", "ACD_TrisoletTremolo": "2",
    "ACD_ChorusSine": "1.8", "ACD_ChorusTriangle": "1.8", "ACD_JC120VibratoEffect": "1.9",
    "ACD_JC120ChorusEffect": "2", "ACD_VibratoVB2": "2.6", "ACD_ChorusCE2": "2.7", "ACD_ChorusCE2B": "2.8",
    "ACD_Chorus_CE5Mono": "2.9", "ACD_ChorusCE3": "3.3", "ACD_Chorus_CE5Stereo": "3.6",
    "ACD_FlangerSine": "2", "ACD_FlangerTriangle": "2", "ACD_Flanger2p0Mono": "3.4",
    "ACD_Flanger2p0Stereo": "4.4", "ACD_KdzFlanger": "4.2", "ACD_TriStereoChorusLite": "3.9",
    "ACD_DimensionChorus": "4.6", "ACD_TriStereoChorus": "5.8", "ACD_ElectricMistress": "5.4",
    "ACD_PhaserVelmar": "4.9", "ACD_PhaserP90": "6.1", "ACD_PhaserPH3": "7", "ACD_UniVibe": "7.6",
    "ACD_Ossiter": "8.4", "ACD_BVTorvaneOssiter": "9.4", "ACD_TorvaneOssiter": "9.6",
    "ACD_TorvaneLeslie122": "10.2", "ACD_TorvaneLeslie147": "10.2",
    # delay, 1 (ACD_BoilerPlateMono) to 26.4 (ACD_RackDelayStereo): the plain delay line and its
    # twins lowest, then modelled bucket brigades and tapes, stereo twins above mono ones, then
    # multi-tap, looper, and the spectral delay.
    "ACD_BoilerPlateMonoJUX": "1.2", "ACD_BoilerPlateStereo": "1.5", "ACD_BoilerPlatePingPong": "1.6",
    "ACD_BoilerPlateReverse": "1.8", "ACD_BoilerPlateTapeLite": "2", "ACD_Doubler": "1.9",
    "ACD_HoldDelay": "2", "ACD_BVPingPong": "2", "ACD_BVReverse": "2.8", "ACD_HoldDelayStereo": "3.2",
    "ACD_DynamicDelay": "3.4", "ACD_ModDelay": "3.2", "ACD_ModDelayJUX": "3.8", "ACD_DM2": "3.6",
    "ACD_AutoSwellDelay": "4.2", "ACD_BVDelayFilter": "4.4", "ACD_MemoryMan": "4.6", "ACD_EchoplexEP3": "4.8",
    "ACD_BVDelayFilterStereo": "6.4", "ACD_MemoryManStereo": "6.8", "ACD_EchoplexEP3Stereo": "7.2",
    "ACD_EchoMachine": "6.6", "ACD_SpaceEcho": "7.6", "ACD_StepFilterDelay": "8.4",
    "ACD_SpaceEchoStereo": "11.2", "ACD_Ravell": "9.2", "ACD_HaloDelay": "10.4", "ACD_MultiplyDelayMono": "11.6",
    "ACD_HaloDelayStereo": "14.6", "ACD_MultiplyDelay": "16.2", "ACD_RackDelay": "17.8",
    "ACD_Polyhedron": "21.2", "ACD_SpectralDelay": "24.6",
    # reverb, 1.8 to 22.3 (ACD_SpectralReverb): a spring tank lowest, then rooms, plates and halls
    # by the length of their networks, modulated and shimmer forms, then the convolution reverbs
    # (18 ACD_BVRichPlateConv to 20.8 ACD_BVSpring63Conv) by the length of their responses.
    "ACD_Spring65": "1.8", "ACD_Spring65New": "2", "ACD_BVSpring63": "2.6", "ACD_BVSpring65": "2.6",
    "ACD_VelmarSmallRoom": "3.4", "ACD_BVSmallRoom": "3.6", "ACD_BVSmallPlate": "4.2", "ACD_BVLargeRoom": "4.6",
    "ACD_BVSmallHall": "5.2", "ACD_BVLargePlate": "5.6", "ACD_VelmarSmallModulatedHall": "6.4",
    "ACD_VelmarLargeHall": "6.8", "ACD_BVLargeHall": "7.2", "ACD_VelmarLargeModulatedHall": "8.6",
    "ACD_CirrostratusLite": "10.4", "ACD_NebulaTamed": "11.4", "ACD_NebulaReverse": "12.8",
    "ACD_SlimmerShimmer": "13.6", "ACD_BVShimmer": "20.5", "ACD_Cirrostratus": "17.2", "ACD_CloudReverb": "21.6",
    "ACD_BVAmbienceConv": "18.2", "ACD_BVChamberConv": "18.6", "ACD_BVWarmPlateConv": "19.2",
    "ACD_BVSpring65Conv": "20.6", "ACD_BVNewAgeHallConv": "20.2", "ACD_BVEtherealHallConv": "20.4",
    "ACD_BVHallOfDoomConv": "20.6", "ACD_BVCathedralConv": "20.8",
    # filter, 1 to 6.2 (ACD_FiveBandParamEQ): one section lowest, then resonant wahs and envelope
    # filters, then multi-band equalisers by their number of bands, a stereo twin above its mono one.
    "ACD_HighPass": "1", "ACD_LowPass": "1", "ACD_NotchFilter": "1.1", "ACD_HighLowPass": "1.4",
    "ACD_CryBabyGCB95": "1.6", "ACD_CryBabyV847": "1.6", "ACD_CryBabyQ535": "1.7", "ACD_LoFi": "1.9",
    "ACD_EcFilter": "2", "ACD_KorgA2AutoWah": "2.8", "ACD_StepFilter": "3.1", "ACD_MicroTronIV": "3.4",
    "ACD_PalomarPEQ": "3.6", "ACD_PalomarFiveBandEq1": "4.2", "ACD_PalomarSevenBandEq": "4.8",
    "ACD_BVBassGraphicEQ7": "4.8", "ACD_BVGraphicEQ7Wide": "5", "ACD_TenBandEQMono": "5.2",
    "ACD_TenBandEQStereo": "6",
    # pitch, 2.6 (ACD_Bramlet) to 29 (ACD_POG) below 36 (ACD_GuitarSynth): one detuned voice lowest,
    # then one shifted voice, freezes, intelligent shifters with a pitch detector, then
    # polyphonic shifters, granular voices and synths.
    "ACD_MicroPitch": "6.8", "ACD_WhammyV5Detune": "8.6", "ACD_WhammyV5Classic": "10.8", "ACD_Freeze": "11.6",
    "ACD_DeepFreeze": "14.2", "ACD_ChromaticPitchShifter": "16.4", "ACD_PitchSequencer": "20.6",
    "ACD_DiatonicPitchShifter": "21.4", "ACD_Freqout": "22.6", "ACD_GuitarSynthLite": "23.4",
    "ACD_GranularArp": "24.2", "ACD_PolyPitchShifter": "25.6", "ACD_PolyChord": "26.4", "ACD_WaveMorphSynth": "27.8",
    # dynamics, 1 (ACD_ChromeGate) to 10.9 (ACD_UA1176): gains and gates lowest, then compressors
    # by their detector and gain stages.
    "ACD_VolumePedal": "1", "ACD_VolumeSwell": "1.2", "ACD_NoiseGate": "1.3", "ACD_NoiseGatePalomar": "1.5",
    "ACD_SlowAttack": "1.7", "ACD_CompressorSimple": "1.8", "ACD_CompressorSimpleSoftKnee": "2",
    "ACD_DynaComp": "2", "ACD_CS3": "2.9", "ACD_Sustain": "3.4",
    # ids that name no model unit: each costs what its nearest model costs.
    "ACD_CompressorSoftKnee": "2",  # ACD_CompressorSimpleSoftKnee
    "ACD_VelGrindel_CelestionVType": "4",  # ACD_Vel_Grindel_Celestion_G12V_70
    "ACD_VelAlcorn_Meranti_p10r": "4",  # ACD_VelAlcorn_p10r
    "ACD_Msh_Jubilee_Straight_Celestion_G12Vintage": "4.3",  # ACD_Msh_Jubilee_Slant_Celestion_G12Vintage
    "ACD_SablinReverb65IvrelVibrato": "11.6",  # ACD_SablinReverb65IvrelVibratoNoFx
    "ACD_PolyWhammy": "20",  # a polyphonic shifter (25.6), kept at the 20 of the ids without a model
}

# What the maker states of the whole profile: the number of entries per cost bucket (at most 2,
# above 2 to 5, above 5 to 10, above 10 to 20, above 20) and each category's lowest and highest.
BUCKET_LIMITS = (D("2"), D("5"), D("10"), D("20"))
STATED_BUCKETS = (72, 148, 104, 105, 39)
STATED_EXTREMES = {
    "amp": ("1.1", "32.9"), "cabinet": ("2", "4.4"), "drive": ("1", "18.1"), "modulation": ("1", "11.8"),
    "delay": ("1", "26.4"), "reverb": ("1.8", "22.3"), "filter": ("1", "6.2"), "pitch": ("2.6", "36"),
    "dynamics": ("1", "10.9"), "utility": ("4.1", "4.3"), "none": ("0", "20"),
}
# Rows that rank above every other of their category, dearest first.
STATED_TOP = {"pitch": ("ACD_GuitarSynth", "ACD_POG"), "amp": ("ACD_KelderanReverb65CabIRConvRvb",)}
CONVOLUTION_REVERB_RANGE = (D("18"), D("20.8"))
# How much more a variant costs than its plain model, over every pair the profile holds: the number
# of pairs and the lowest and highest offset.
STATED_PAIR_OFFSETS = {"CabIR": (58, D("1.2"), D("4.8")), "KV": (45, D("0.6"), D("2.3"))}

ENTRY = re.compile(r'(\{"velmarId": "(?P<id>[A-Za-z0-9_]+)", "utilizationPercentage": )(?P<cost>[0-9.]+)(\})')


def split_variant(model_id):
    for suffix in REVERB_FORMS + ("CabIR", "KV"):
        if model_id.endswith(suffix):
            return model_id[: -len(suffix)], suffix
    return model_id, "plain"


def text(value):
    # Whole numbers without a fraction, others with one digit (the profile's number layout).
    value = D(value).quantize(D("0.1"), rounding=ROUND_HALF_UP)
    return str(value.to_integral_value()) if value == value.to_integral_value() else str(value)


def no_effects_channel(model):
    # ACD_SablinReverb68Custom -> ACD_SablinReverb68CustomNoFx, ACD_BVAlcornVibrato -> ACD_BVAlcornNoFx
    own = model + "NoFx"
    return own if own in AMP_PLAIN else model.replace("Vibrato", "") + "NoFx"


def amp_plain(model, measured):
    return measured[model] if model in measured else D(AMP_PLAIN[model])


def estimate(model_id, category, measured):
    if category != "amp":
        return D(EFFECT_COST[model_id])
    model, variant = split_variant(model_id)
    if variant in REVERB_FORMS:
        plain = amp_plain(no_effects_channel(model), measured)
        return min(plain + VARIANT_OFFSET["CabIR"] + CONVOLUTION_REVERB_SHARE, DEAREST_AMP_FORM - D("0.1"))
    return amp_plain(model, measured) + VARIANT_OFFSET_OF.get(model_id, VARIANT_OFFSET[variant])


def violations(costs, categories):
    """The stated facts of the whole profile that the costs break, as texts."""
    found = []
    buckets = [0] * 5
    for cost in costs.values():
        buckets[sum(cost > limit for limit in BUCKET_LIMITS)] += 1
    if tuple(buckets) != STATED_BUCKETS:
        found.append(f"buckets {buckets}, stated {list(STATED_BUCKETS)}")
    for category, (lowest, highest) in STATED_EXTREMES.items():
        values = [c for i, c in costs.items() if categories[i] == category]
        if (min(values), max(values)) != (D(lowest), D(highest)):
            found.append(f"{category}: {min(values)} to {max(values)}, stated {lowest} to {highest}")
    for category, top in STATED_TOP.items():
        rest = [c for i, c in costs.items() if categories[i] == category and i not in top]
        ranked = [costs[i] for i in top] + [max(rest)]
        if any(a <= b for a, b in zip(ranked, ranked[1:])):
            found.append(f"{category}: {', '.join(top)} do not rank first")
    for suffix, (pairs, lowest, highest) in STATED_PAIR_OFFSETS.items():
        offsets = [c - costs[i[: -len(suffix)]] for i, c in costs.items() if i.endswith(suffix) and i[: -len(suffix)] in costs]
        if (len(offsets), min(offsets), max(offsets)) != (pairs, lowest, highest):
            found.append(f"{suffix}: {len(offsets)} pairs, {min(offsets)} to {max(offsets)} above the plain model, "
                         f"stated {pairs} pairs, {lowest} to {highest}")
    for model_id, cost in costs.items():
        if categories[model_id] == "reverb" and model_id.endswith("Conv") and model_id != "ACD_HarwickDriveConv":
            if not CONVOLUTION_REVERB_RANGE[0] <= cost <= CONVOLUTION_REVERB_RANGE[1]:
                found.append(f"{model_id}: {cost} outside the convolution reverbs' range")
    return found


def main():
    check = sys.argv[1:] == ["--check"]
    lines = PROFILE.read_text().splitlines(keepends=True)
    costs = {m["id"]: D(m["cost"]) for m in map(ENTRY.search, lines) if m}
    categories = dict(l.split() for l in CATEGORIES.read_text().splitlines() if l and not l.startswith("#"))
    estimated = [l.strip() for l in ESTIMATED.read_text().splitlines() if l.strip() and not l.startswith("#")]
    if set(categories) != set(costs) or not set(estimated) <= set(costs):
        sys.exit("bvStomp.categories and bvStomp.estimated must list the profile's ids")
    measured = {i: c for i, c in costs.items() if i not in set(estimated)}
    unused = set(AMP_PLAIN) | set(EFFECT_COST) | set(VARIANT_OFFSET_OF)
    for model_id in estimated:
        costs[model_id] = estimate(model_id, categories[model_id], measured)
        unused.discard(model_id)
        unused.discard(split_variant(model_id)[0])
        unused.discard(no_effects_channel(split_variant(model_id)[0]))
    if unused:
        sys.exit(f"tables name ids that are not estimated: {sorted(unused)}")
    found = violations(costs, categories)
    if found:
        sys.exit("the estimates break stated facts:\n  " + "\n  ".join(found))

    out = []
    for line in lines:
        match = ENTRY.search(line)
        if match and match["id"] in set(estimated):
            line = line[: match.start("cost")] + text(costs[match["id"]]) + line[match.end("cost") :]
        out.append(line)
    if check:
        if "".join(out) != PROFILE.read_text():
            sys.exit("bvStomp.json differs from what estimate_costs.py writes; run it")
        return
    PROFILE.write_text("".join(out))
    print(f"{len(estimated)} ids estimated")


if __name__ == "__main__":
    main()
