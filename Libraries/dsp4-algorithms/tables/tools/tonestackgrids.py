#!/usr/bin/env python3
"""Writes the three-knob tone-stack grids (tables/TonestackGrids.cpp) from their corner and centre rows
(or, for the FACE_GRIDS, from their centre, face-centre and two corner rows), and the two-knob tables in
the same layout (PLANE_GRIDS) from their 25 records.

A grid holds, at every bass, mid and treble position 0, 0.25, 0.5, 0.75 and 1, the three band gains
(linear) and the two crossovers (Hz) of a three-band tone stack; row (b * 5 + m) * 5 + t. Only the
eight corners (and for some grids the centre) are our own measurements of a network; the other rows
follow from them: each column is interpolated, trilinearly between the corners, plus a bump that
vanishes on every face of the cube and lifts the centre to its measured row. Working in logarithms
keeps every gain and crossover positive (grids with gains of 0 work linearly, held at 0 or above),
and no gain rises above 0.99999 (1 for the grids that measure a gain of 1: the stacks are passive).
A grid with a stated extent (RANGES) is held within it; the tool refuses to write a grid that misses a
measured row, falls short of an extent, or has a row whose crossovers are out of order.

Usage: tonestackgrids.py [--check]   (--check: fail when the committed source differs, or a
measured row or an extent is not in its grid as stated)
"""

import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.normpath(os.path.join(HERE, "..", "TonestackGrids.cpp"))

# name -> header, corners ((bass, mid, treble) -> low, mid, high gain, lower and upper crossover in Hz),
# centre row or None, and whether the columns are interpolated in their logarithms (a grid whose
# measured gains reach 0 is interpolated linearly and held at 0 or above).
GRIDS = {
    "kMorvel65TonestackTable": (
        "tables/Morvel65Tables.h",
        {
            (0, 0, 0): (0.080899, 0.008899, 0.060899, 376.0, 2160.0),
            (0, 0, 1): (0.063089, 0.004, 0.99999, 576.0, 2832.0),
            (1, 0, 0): (0.48069, 0.004, 0.064693, 76.0, 2344.0),
            (0, 1, 0): (0.10254, 0.098539, 0.17854, 432.0, 2064.0),
            (1, 1, 1): (0.35465, 0.058, 0.99999, 88.0, 2712.0),
            (1, 0, 1): (0.41, 0.003, 0.99999, 80.0, 2900.0),
            (0, 1, 1): (0.09, 0.07, 0.99999, 500.0, 2700.0),
            (1, 1, 0): (0.5, 0.09, 0.15, 80.0, 2100.0),
        },
        (0.18376, 0.008, 0.34376, 180.0, 2512.0),
        True,
    ),
    "kMorvel57TonestackTable": (
        "tables/Morvel57Tables.h",
        {
            (0, 0, 0): (0.0195991, 0.138141, 0.00329283, 972.0, 960.0),
            (0, 0, 1): (0.00439044, 0.00439044, 0.904273, 390.0, 2680.0),
            (1, 1, 0): (0.498315, 0.00439044, 0.00439044, 60.0, 1810.0),
            (1, 1, 1): (0.6342, 0.00439044, 0.853722, 160.0, 2640.0),
            (1, 0, 0): (0.45, 0.02, 0.003, 100.0, 1200.0),
            (1, 0, 1): (0.4, 0.004, 0.85, 120.0, 2600.0),
            (0, 1, 0): (0.02, 0.15, 0.004, 600.0, 1500.0),
            (0, 1, 1): (0.005, 0.02, 0.88, 300.0, 2660.0),
        },
        None,
        True,
    ),
    "kUberschallTonestackTable": (
        "tables/UberschallTables.h",
        {
            (0, 0, 0): (0.17025, 0.0, 0.0, 544.0, 1600.0),
            (0, 0, 1): (0.18505, 0.22946, 0.23131, 52.0, 640.0),
            (1, 0, 0): (0.75337, 0.0, 0.0, 120.0, 1612.0),
            (0, 1, 0): (0.13791, 0.0, 0.41643, 344.0, 2860.0),
            (1, 1, 1): (0.58293, 0.15588, 0.49257, 96.0, 2800.0),
            (1, 0, 1): (0.7, 0.2, 0.23, 60.0, 700.0),
            (0, 1, 1): (0.15, 0.16, 0.5, 50.0, 2800.0),
            (1, 1, 0): (0.65, 0.0, 0.4, 110.0, 2800.0),
        },
        (0.55128, 0.10601, 0.18026, 128.0, 1448.0),
        False,
    ),
    "kRect2TonestackTable": (
        "tables/Rect2Tables.h",
        {
            (0, 0, 0): (0.137196, 0.517196, 0.005, 732.0, 776.0),
            (1, 0, 0): (0.890118, 0.005, 0.005, 120.0, 380.0),
            (0, 1, 0): (0.215054, 0.245054, 0.251054, 248.0, 1856.0),
            (0, 0, 1): (0.160683, 0.358683, 0.574683, 1752.0, 1528.0),
            (1, 1, 1): (0.668839, 0.176839, 0.656839, 144.0, 1096.0),
            (1, 1, 0): (0.75, 0.2, 0.12, 130.0, 900.0),
            (1, 0, 1): (0.8, 0.005, 0.45, 125.0, 700.0),
            (0, 1, 1): (0.19, 0.3, 0.6, 600.0, 1700.0),
        },
        (0.497661, 0.137661, 0.383661, 208.0, 1384.0),
        True,
    ),
    "kSilvertoneTonestackTable": (
        "tables/SilvertoneTables.h",
        {
            (0, 0, 0): (0.0875651, 0.891573, 0.0400004, 434.0, 454.0),
            (1, 0, 0): (0.461586, 0.0250002, 0.00300003, 108.0, 1536.0),
            (0, 1, 0): (0.0856116, 0.239613, 0.0400004, 404.0, 568.0),
            (0, 0, 1): (0.0493398, 0.169341, 0.99999, 420.0, 1300.0),
            (1, 1, 1): (0.546717, 0.284714, 0.99999, 92.0, 1560.0),
            (1, 1, 0): (0.03322646, 0.0002372018, 1.687517e-05, 968.4929, 5096.941),
            (1, 0, 1): (0.3, 0.03, 0.99999, 100.0, 1200.0),
            (0, 1, 1): (0.005890859, 0.2898635, 0.99999, 271.677, 1173.611),
        },
        (0.0859809, 0.161982, 0.215982, 492.0, 1320.0),
        True,
    ),
    "kQuenbyTonestackTable": (
        "tables/QuenbyTables.h",
        {
            (0, 0, 0): (0.13505, 0.00705, 0.002, 324.0, 1776.0),
            (1, 0, 0): (0.53873, 0.004, 0.002, 92.0, 2004.0),
            (0, 1, 0): (0.1473, 0.1433, 0.1753, 616.0, 2128.0),
            (0, 0, 1): (0.13486, 0.004, 0.91886, 320.0, 3956.0),
            (1, 1, 1): (0.51416, 0.11816, 0.78616, 96.0, 2800.0),
            (1, 0, 1): (0.625, 0.002, 0.937, 72.0, 4080.0),
            (1, 1, 0): (0.56, 0.148, 0.01, 100.0, 1544.0),
            (0, 1, 1): (0.134, 0.12, 0.6, 1708.0, 3600.0),
        },
        (0.22611, 0.06611, 0.31811, 272.0, 3320.0),
        True,
    ),
    "kSuperDorrickVintageDeepTable": (
        "tables/SuperDorrickTables.h",
        {
            (0, 0, 0): (0.009904, 0.0033516, 0.0033516, 280.0, 2000.0),
            (1, 0, 0): (0.79313, 0.003277, 0.0016389, 92.0, 1056.0),
            (0, 1, 0): (0.43977, 1.0, 0.459428, 2148.0, 2164.0),
            (0, 0, 1): (8e-07, 8e-07, 0.607384, 612.0, 2148.0),
            (1, 1, 1): (0.669261, 0.344918, 0.819966, 68.0, 2100.0),
            (1, 1, 0): (0.75, 0.3, 0.002, 80.0, 424.0),
            (1, 0, 1): (0.7, 0.002, 0.6, 80.0, 2100.0),
            (0, 1, 1): (0.3, 0.6, 0.7, 1500.0, 2472.0),
        },
        (0.554762, 0.250076, 0.397505, 132.0, 1672.0),
        True,
    ),
    "kSuperDorrickVintageNotDeepTable": (
        "tables/SuperDorrickTables.h",
        {
            (0, 0, 0): (0.0090073, 0.0019082, 0.0019082, 280.0, 2000.0),
            (1, 0, 0): (0.659358, 0.0053252, 9e-07, 68.0, 2176.0),
            (0, 1, 0): (0.316619, 0.330817, 0.380511, 840.0, 1820.0),
            (0, 0, 1): (0.0071, 9e-07, 0.899931, 624.0, 2056.0),
            (1, 1, 1): (0.583729, 0.246521, 0.995476, 60.0, 1956.0),
            (1, 1, 0): (0.62, 0.2, 0.003, 56.0, 1336.0),
            (1, 0, 1): (0.6, 0.004, 0.9, 64.0, 2100.0),
            (0, 1, 1): (0.2, 0.3, 0.95, 1676.0, 2620.0),
        },
        (0.410878, 0.169509, 0.417977, 124.0, 1624.0),
        True,
    ),
    "kStandardTonestackTable": (
        "tables/StandardTonestackTable.h",
        {
            (0, 0, 0): (0.07412157, 0.07412157, 0.07412157, 204.0, 1992.0),
            (1, 0, 0): (0.6762922, 0.05400054, 0.07228616, 116.0, 560.0),
            (0, 1, 0): (0.07200072, 0.99999, 0.05039953, 832.0, 1256.0),
            (0, 0, 1): (0.07815912, 0.00200002, 0.570164, 1460.0, 3920.0),
            (1, 1, 0): (0.6762922, 0.99999, 0.05039953, 116.0, 1256.0),
            (1, 0, 1): (0.6762922, 0.00200002, 0.570164, 116.0, 3920.0),
            (0, 1, 1): (0.07200072, 0.99999, 0.570164, 832.0, 3920.0),
            (1, 1, 1): (0.7152841, 0.7152841, 0.7152841, 208.0, 2000.0),
        },
        (0.2361836, 0.2361836, 0.2361836, 200.0, 2004.0),
        True,
    ),
    "kMarkIICTrebleShiftOnTable": (
        "tables/MarkIICTables.h",
        {
            (0, 0, 0): (0.0, 0.0011233, 0.0, 128.0, 2080.0),
            (1, 0, 0): (0.3574516, 0.008, 0.0, 68.0, 524.0),
            (0, 1, 0): (0.0582337, 0.0662337, 0.0742337, 236.0, 1644.0),
            (0, 0, 1): (0.004, 0.5418107, 0.5458107, 656.0, 912.0),
            (1, 1, 1): (0.4245126, 0.046, 0.5765126, 40.0, 672.0),
            (1, 1, 0): (0.40, 0.07, 0.02, 60.0, 1200.0),
            (1, 0, 1): (0.38, 0.03, 0.55, 48.0, 700.0),
            (0, 1, 1): (0.03, 0.30, 0.58, 400.0, 900.0),
        },
        (0.0921387, 0.0681387, 0.0681387, 192.0, 2024.0),
        False,
    ),
    "kMarkIICTrebleShiftOffTable": (
        "tables/MarkIICTables.h",
        {
            (0, 0, 0): (0.0, 0.0011273, 0.0, 128.0, 2080.0),
            (1, 0, 0): (0.3734234, 0.0, 0.0, 64.0, 2096.0),
            (0, 1, 0): (0.0583793, 0.0583793, 0.0743793, 204.0, 2080.0),
            (0, 0, 1): (0.014, 0.0, 0.6276826, 1368.0, 2636.0),
            (1, 1, 1): (0.3872352, 0.056, 0.6512352, 48.0, 2644.0),
            (1, 1, 0): (0.40, 0.06, 0.03, 56.0, 2090.0),
            (1, 0, 1): (0.38, 0.0, 0.64, 56.0, 2640.0),
            (0, 1, 1): (0.05, 0.05, 0.64, 700.0, 2640.0),
        },
        (0.0893448, 0.0373448, 0.0693448, 296.0, 2192.0),
        False,
    ),
}
MAX_GAIN = 0.99999

# Rows measured at the centre of a face of a corner-and-centre grid: a lift that is 1 there and 0 at
# every corner, at the centre and at the other face centres meets each of them.
FACE_LIFTS = {
    "kMarkIICTrebleShiftOnTable": {(0.5, 0.5, 1): (0.076, 0.9453399, 0.5613399, 792.0, 904.0)},
    "kMarkIICTrebleShiftOffTable": {(0.5, 0.5, 1): (0.083609, 0.011609, 0.631609, 464.0, 2528.0)},
    "kQuenbyTonestackTable": {
        (0.5, 0, 0.5): (0.22177, 0.004, 0.24577, 200.0, 3440.0),
        (0.5, 1, 0.5): (0.23137, 0.12737, 0.37937, 400.0, 3252.0),
    },
}

# Grids whose gains may reach 1 (a gain measured at 1 is held there, not at MAX_GAIN).
UNIT_CAP = {"kQuenbyTonestackTable", "kSuperDorrickVintageDeepTable", "kSuperDorrickVintageNotDeepTable"}

# The extent of a column over a whole grid, column -> (lowest, highest) as decimal texts: every row is
# held within it, and the lowest and the highest row meet it to those digits. In every row of these
# grids the lower crossover lies below the upper one.
RANGES = {
    "kQuenbyTonestackTable": {
        0: ("0.134", "0.625"), 1: ("0.002", "0.148"), 2: ("0.002", "0.937"), 3: ("72", "1708"), 4: ("1544", "4080"),
    },
    "kSuperDorrickVintageDeepTable": {3: ("68", "2148"), 4: ("424", "2472")},
    "kSuperDorrickVintageNotDeepTable": {3: ("56", "1676"), 4: ("1336", "2620")},
    "ModernBassOverdriveToneTable": {
        0: ("0.0100001", "0.5873728"), 1: ("0.1122440", "0.2668044"), 2: ("0.0520005", "1"), 3: ("100", "1440"),
        4: ("108", "2168"),
    },
}

# Two-knob tables in the three-control layout: control 2 does nothing, so each holds 25 records
# [control 1][control 3] (low, mid, high gain, lower and upper corner Hz), written once for every
# position of control 2. Every record is given; `stated` marks the measured ones, the rest are our own
# within the table's extent (RANGES) and the ranges each knob end spans (KNOB_END_RANGES).
PLANE_GRIDS = {
    "ModernBassOverdriveToneTable": (
        "tables/ModernBassOverdriveTables.h",
        [
            [  # bass 0, treble 0 .. 1
                (0.02438544, 0.1163864, 0.07238592, 128.0, 928.0),
                (0.030, 0.1122440, 0.16, 400.0, 1200.0),
                (0.058, 0.13, 0.30, 700.0, 1500.0),
                (0.052, 0.145, 0.55, 1100.0, 1750.0),
                (0.04800048, 0.1508975, 0.8996306, 1440.0, 1952.0),
            ],
            [  # bass 0.25
                (0.09, 0.15, 0.0520005, 150.0, 1000.0),
                (0.0100001, 0.1951898, 0.1315793, 100.0, 108.0),
                (0.08, 0.2, 0.25, 260.0, 1300.0),
                (0.10, 0.17, 0.5, 380.0, 1500.0),
                (0.12, 0.155, 1.0, 450.0, 1400.0),
            ],
            [  # bass 0.5
                (0.20, 0.16, 0.06, 240.0, 1300.0),
                (0.19, 0.2, 0.14, 280.0, 1500.0),
                (0.1809315, 0.2209319, 0.2489322, 320.0, 1600.0),
                (0.175, 0.2668044, 0.55, 360.0, 1500.0),
                (0.1700017, 0.1508975, 1.0, 412.0, 1308.0),
            ],
            [  # bass 0.75
                (0.38, 0.155, 0.065, 230.0, 1300.0),
                (0.36, 0.19, 0.14, 260.0, 1500.0),
                (0.35, 0.23, 0.26, 280.0, 2168.0),
                (0.34, 0.2, 0.45, 250.0, 1400.0),
                (0.33, 0.17, 0.9, 200.0, 1400.0),
            ],
            [  # bass 1
                (0.5873728, 0.1508975, 0.07136771, 220.0, 1428.0),
                (0.57, 0.17, 0.13, 180.0, 1000.0),
                (0.55, 0.2, 0.25, 150.0, 600.0),
                (0.5737603, 0.1508975, 0.4177588, 116.0, 148.0),
                (0.5210255, 0.2463535, 0.8250285, 136.0, 1428.0),
            ],
        ],
        {(0, 0), (2, 2), (4, 4), (4, 0), (0, 4), (1, 1), (4, 3), (2, 4)},
    ),
}

# (table, control index 0 or 2, grid step 0 or 4, column) -> (lowest, highest) as decimal texts: the span of a
# column along one end of a knob.
KNOB_END_RANGES = {
    ("ModernBassOverdriveToneTable", 0, 0, 0): ("0.024", "0.058"),
    ("ModernBassOverdriveToneTable", 0, 4, 0): ("0.521", "0.587"),
    ("ModernBassOverdriveToneTable", 2, 0, 2): ("0.052", "0.072"),
    ("ModernBassOverdriveToneTable", 2, 4, 2): ("0.825", "1"),
}

# Grids known at their centre, the six face centres and two opposite corners (bass, mid, treble) ->
# low, mid, high gain, lower and upper crossover in Hz. Each column is interpolated in its logarithm:
# along each control a parabola through the centre and the two face centres, and at each stated corner
# a cubic lift that vanishes at the centre and on the face centres, so every stated row is met exactly.
# No gain rises above 1.
FACE_GRIDS = {
    "kThreeKnobToneTable": (
        "tables/ThreeKnobToneTable.h",
        {
            (0, 0, 0): (0.12305, 0.01105, 0.007, 360.0, 2060.0),
            (0.5, 0.5, 0.5): (0.34124, 0.089241, 0.20924, 206.0, 1484.0),
            (1, 1, 1): (0.75387, 0.12987, 0.34587, 86.0, 1160.0),
            (0, 0.5, 0.5): (0.18129, 0.13329, 0.20529, 230.0, 1604.0),
            (1, 0.5, 0.5): (0.81706, 0.066, 0.20506, 80.0, 1184.0),
            (0.5, 0, 0.5): (0.31445, 0.014447, 0.15845, 182.0, 1406.0),
            (0.5, 1, 0.5): (0.3681, 0.1461, 0.2421, 230.0, 1604.0),
            (0.5, 0.5, 0): (0.3291, 0.065102, 0.071102, 224.0, 1886.0),
            (0.5, 0.5, 1): (0.35084, 0.092837, 0.33884, 206.0, 1328.0),
        },
    ),
    "kOr120ToneTable": (
        "tables/Or120Tables.h",
        {
            (0, 0, 0): (0.292, 1.0, 0.044, 392.0, 464.0),
            (0.5, 0.5, 0.5): (0.56801, 0.142, 0.58201, 268.0, 1168.0),
            (1, 1, 1): (0.57601, 0.204, 1.0, 172.0, 1316.0),
            (0, 0.5, 0.5): (0.312, 0.324, 0.59201, 284.0, 1640.0),
            (1, 0.5, 0.5): (0.67601, 0.174, 0.58801, 184.0, 1268.0),
            (0.5, 0, 0.5): (0.56201, 0.002, 0.478, 268.0, 1404.0),
            (0.5, 1, 0.5): (0.57601, 0.264, 0.64801, 264.0, 1136.0),
            (0.5, 0.5, 0): (0.67801, 0.262, 0.296, 240.0, 1912.0),
            (0.5, 0.5, 1): (0.488, 0.048, 1.0, 284.0, 1300.0),
        },
    ),
}
FACE_MAX_GAIN = 1.0


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def literal(value):
    value = f32(value)
    for digits in range(6, 10):
        text = f"{value:.{digits}g}"
        if f32(float(text)) == value:
            break
    if "e" not in text and "." not in text:
        text += ".0"
    return text + "f"


def trilinear(corners, column, b, m, t, logarithmic):
    total = 0.0
    for (cb, cm, ct), row in corners.items():
        weight = (b if cb else 1 - b) * (m if cm else 1 - m) * (t if ct else 1 - t)
        total += weight * (math.log(row[column]) if logarithmic else row[column])
    return total


def face_lift(point, x):
    """1 at the face centre `point`, 0 at the corners, at the cube's centre and at the other face centres."""
    lift = 1.0
    for p, v in zip(point, x):
        lift *= 4.0 * v * (1 - v) if p == 0.5 else (v * (2 * v - 1) if p == 1 else (1 - v) * (1 - 2 * v))
    return lift


def value(corners, centre, logarithmic, column, b, m, t, faces=None, cap=MAX_GAIN, ranges=None):
    lifted = trilinear(corners, column, b, m, t, logarithmic)
    if centre is not None:
        bump = 64.0 * b * (1 - b) * m * (1 - m) * t * (1 - t)
        target = math.log(centre[column]) if logarithmic else centre[column]
        lifted += bump * (target - trilinear(corners, column, 0.5, 0.5, 0.5, logarithmic))
    for point, row in (faces or {}).items():
        target = math.log(row[column]) if logarithmic else row[column]
        lifted += face_lift(point, (b, m, t)) * (target - trilinear(corners, column, *point, logarithmic))
    v = math.exp(lifted) if logarithmic else max(lifted, 0.0)
    v = min(v, cap) if column < 3 else v
    if ranges and column in ranges:
        low, high = ranges[column]
        v = min(max(v, float(low)), float(high))
    return v


def grid(corners, centre, logarithmic, faces=None, cap=MAX_GAIN, ranges=None):
    rows = []
    for i in range(5):
        for j in range(5):
            for k in range(5):
                rows.append([f32(value(corners, centre, logarithmic, c, i / 4, j / 4, k / 4, faces, cap, ranges))
                             for c in range(5)])
    return rows


def plane_grid(records):
    return [[f32(v) for v in records[i][k]] for i in range(5) for _ in range(5) for k in range(5)]


def printed(text):
    """The digits after the point of a figure in decimal text."""
    return len(text.split(".")[1]) if "." in text else 0


def meets(value, text):
    return round(value, printed(text)) == round(float(text), printed(text))


def extent_faults(name, rows):
    """What departs from the grid's stated extents: a column outside or short of its range, a row whose
    crossovers are not in order, a knob end outside or short of its span."""
    faults = []
    for column, (low, high) in RANGES.get(name, {}).items():
        values = [row[column] for row in rows]
        if min(values) < f32(float(low)) or max(values) > f32(float(high)):
            faults.append(f"{name} column {column} leaves {low} .. {high}")
        if not meets(min(values), low) or not meets(max(values), high):
            faults.append(f"{name} column {column} spans {min(values)} .. {max(values)}, not {low} .. {high}")
    if name in RANGES:
        for n, row in enumerate(rows):
            if not row[3] < row[4]:
                faults.append(f"{name} row {n}: lower crossover {row[3]} not below upper {row[4]}")
    for (table, control, step, column), (low, high) in KNOB_END_RANGES.items():
        if table != name:
            continue
        values = [row[column] for n, row in enumerate(rows) if (n // 25 if control == 0 else n % 5) == step]
        if min(values) < float(low) - 0.5 * 10 ** -printed(low) or max(values) > float(high) + 0.5 * 10 ** -printed(high):
            faults.append(f"{name} control {control + 1} at {step}/4, column {column}, leaves {low} .. {high}")
        if not meets(min(values), low) or not meets(max(values), high):
            faults.append(f"{name} control {control + 1} at {step}/4, column {column}, spans "
                          f"{min(values)} .. {max(values)}, not {low} .. {high}")
    return faults


def face_grid(rows_by_point):
    def low(x):  # 1 at 0, 0 at 0.5 and 1
        return (1 - x) * (1 - 2 * x)

    def high(x):  # 1 at 1, 0 at 0 and 0.5
        return x * (2 * x - 1)

    rows = []
    for i in range(5):
        for j in range(5):
            for k in range(5):
                point = (i / 4, j / 4, k / 4)
                row = []
                for c in range(5):
                    log = {p: math.log(r[c]) for p, r in rows_by_point.items()}
                    centre = log[(0.5, 0.5, 0.5)]
                    faces = [
                        (log[(0, 0.5, 0.5)] - centre, log[(1, 0.5, 0.5)] - centre),
                        (log[(0.5, 0, 0.5)] - centre, log[(0.5, 1, 0.5)] - centre),
                        (log[(0.5, 0.5, 0)] - centre, log[(0.5, 0.5, 1)] - centre),
                    ]
                    lift0 = log[(0, 0, 0)] - (centre + sum(f[0] for f in faces))
                    lift1 = log[(1, 1, 1)] - (centre + sum(f[1] for f in faces))
                    v = centre + sum(f[0] * low(x) + f[1] * high(x) for f, x in zip(faces, point))
                    v += lift0 * low(point[0]) * low(point[1]) * low(point[2])
                    v += lift1 * high(point[0]) * high(point[1]) * high(point[2])
                    v = math.exp(v)
                    row.append(f32(min(v, FACE_MAX_GAIN) if c < 3 else v))
                rows.append(row)
    return rows


def source(grids):
    headers = sorted({grid[0] for grid in list(GRIDS.values()) + list(FACE_GRIDS.values()) + list(PLANE_GRIDS.values())})
    lines = ["// Written by tables/tools/tonestackgrids.py from the corner and centre rows it holds; do not edit."]
    lines += [f'#include "{h}"' for h in headers] + ["", "// clang-format off", "namespace tables {", ""]
    for name, rows in grids.items():
        lines.append(f"constexpr std::array<float, 625> {name}{{")
        for n, row in enumerate(rows):
            b, m, t = n // 25, (n // 5) % 5, n % 5
            lines.append("    " + ", ".join(literal(v) for v in row) + f",  // bass {b}/4, mid {m}/4, treble {t}/4")
        lines += ["};", ""]
    lines += ["} // namespace tables", "// clang-format on", ""]
    return "\n".join(lines)


def main():
    grids = {}
    for name, (_, corners, centre, logarithmic) in GRIDS.items():
        faces = FACE_LIFTS.get(name, {})
        cap = 1.0 if name in UNIT_CAP else MAX_GAIN
        rows = grid(corners, centre, logarithmic, faces, cap, RANGES.get(name))
        measured = list(corners.items()) + ([((0.5, 0.5, 0.5), centre)] if centre is not None else [])
        measured += list(faces.items())
        for (b, m, t), row in measured:
            got = rows[int((b * 4 * 5 + m * 4) * 5 + t * 4)]
            for c in range(5):
                if abs(got[c] - row[c]) > 1e-6 * max(1.0, abs(row[c])):
                    print(f"{name} row {b, m, t} column {c}: {got[c]} instead of {row[c]}", file=sys.stderr)
                    return 1
        grids[name] = rows
    for name, (_, measured) in FACE_GRIDS.items():
        rows = face_grid(measured)
        for (b, m, t), row in measured.items():
            got = rows[int((b * 4 * 5 + m * 4) * 5 + t * 4)]
            for c in range(5):
                if abs(got[c] - row[c]) > 1e-6 * max(1.0, abs(row[c])):
                    print(f"{name} row {b, m, t} column {c}: {got[c]} instead of {row[c]}", file=sys.stderr)
                    return 1
        grids[name] = rows
    for name, (_, records, _) in PLANE_GRIDS.items():
        grids[name] = plane_grid(records)
    faults = [fault for name, rows in grids.items() for fault in extent_faults(name, rows)]
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    text = source(grids)
    if "--check" in sys.argv[1:]:
        with open(OUTPUT, encoding="utf-8") as f:
            if f.read() != text:
                print(f"{OUTPUT} differs from what the rows give; run the tool", file=sys.stderr)
                return 1
        return 0
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
