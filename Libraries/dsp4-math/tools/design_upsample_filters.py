#!/usr/bin/env python3
"""Writes UpSampleFilterTables.h, the coefficient tables of the oversampling filters.

Every filter is an even-order elliptic low-pass at factor x 44.1 kHz, run as a cascade of
direct-form-II sections stored as (a1, a2, b2, b1, b0) with a0 = 1. Most tables are fixed
data that the amp and drive algorithms were voiced with; they are copied below as they are.
The 12th-order 2x and 4x filters and the 10th-order 8x filter are designed here:

  * 0.1 dB pass-band ripple, so the DC gain (a ripple minimum for an even order) is
    10^(-0.1/20) = 0.98855;
  * the stop-band attenuation each table is held to;
  * the pass-band edge as high as possible while the -3 dB point does not exceed its target
    and the stop band starts at or below 22.05 kHz, the Nyquist frequency of the base rate.

The elliptic design follows the Landen-transform formulation of the Jacobi elliptic functions
(S. J. Orfanidis, "Lecture Notes on Elliptic Filter Design", 2006), then the bilinear transform
with pre-warping. Only the standard library is used.

Usage: design_upsample_filters.py [output path]   (default: ../UpSampleFilterTables.h)
       design_upsample_filters.py --check [path]   (fails when the committed header, or the one at
                                                    path, is not what this script writes)
       design_upsample_filters.py --report         (prints the response figures of every table)
"""

import cmath
import math
import os
import struct
import sys

BASE_RATE = 44100.0
RIPPLE_DB = 0.1
STOP_EDGE_HZ = 22050.0

# ---------------------------------------------------------------------------------------------
# Fixed tables: (name, factor, input gain or None, sections (a1, a2, b2, b1, b0)).
FIXED = [
    ("28", 2, None, [
        (-0.28194496, 0.9427432, 0.019419812, 0.03400652, 0.019419812),
        (-0.3734138, 0.7904914, 1, 0.75625324, 1),
        (-0.5877791, 0.5324278, 1, 0.21045107, 1),
        (-0.83809865, 0.2464516, 1, 0.022134133, 1),
    ]),
    ("36", 3, 0.21253, [
        (-1.267474, 0.660542, 0.091748, 0.119848, 0.091748),
        (-1.288534, 0.452998, 0.18466, -0.059604, 0.18466),
        (-1.292828, 0.89102, 1.590156, -1.26237, 1.590156),
    ]),
    ("46", 4, 0.100352, [
        (-1.45605, 0.556403, 0.088432, 0.049619, 0.088432),
        (-1.51614, 0.744548, 0.175992, -0.19832, 0.175992),
        (-1.59486, 0.924447, 3.62387, -5.10936, 3.62387),
    ]),
    ("56", 5, 0.0666446, [
        (-1.56139, 0.628034, 0.0708527, 0.0077969, 0.0708527),
        (-1.63704, 0.787516, 0.172938, -0.242773, 0.172938),
        (-1.72273, 0.937762, 5.29811, -8.52111, 5.29811),
    ]),
    ("310", 3, None, [
        (-1.3120695, 0.46415097, 0.0026324007, 0.0038550578, 0.0026324007),
        (-1.2442455, 0.62624025, 1, -0.10078103, 1),
        (-1.1738424, 0.79965758, 1, -0.71914876, 1),
        (-1.1347917, 0.91141003, 1, -0.93201494, 1),
        (-1.1280992, 0.9754827, 1, -1.0017477, 1),
    ]),
    ("410", 4, None, [
        (-1.4885875, 0.57519656, 0.001303431, 0.0014050837, 0.001303431),
        (-1.4833066, 0.70205426, 1, -0.72753209, 1),
        (-1.4789884, 0.83939016, 1, -1.2178149, 1),
        (-1.4802766, 0.92878008, 1, -1.3670968, 1),
        (-1.4911813, 0.98030001, 1, -1.4140981, 1),
    ]),
    ("510", 5, None, [
        (-1.5897653, 0.6465323, 0.0008668183, 0.000604763, 0.0008668183),
        (-1.6090945, 0.75233, 1, -1.1020237, 1),
        (-1.6309443, 0.8666517, 1, -1.4757487, 1),
        (-1.6479605, 0.9409391, 1, -1.5821949, 1),
        (-1.6647235, 0.983691, 1, -1.6150486, 1),
    ]),
]

# Designed tables: (name, factor, order, stop-band attenuation in dB, -3 dB target in Hz).
DESIGNED = [
    ("212", 2, 12, 100.0, 20000.0),
    ("412", 4, 12, 100.0, 19200.0),
    ("810", 8, 10, 70.0, 20200.0),
]

# Output order of the header.
ORDER = ["28", "212", "36", "46", "56", "310", "410", "412", "510", "810"]


# ---------------------------------------------------------------------------------------------
# Jacobi elliptic functions through descending Landen transformations.

def landen(k, steps=12):
    moduli = []
    for _ in range(steps):
        kp = math.sqrt(1.0 - k * k)
        k = (k / (1.0 + kp)) ** 2
        moduli.append(k)
    return moduli


def _ascend(w, k):
    for vn in reversed(landen(k)):
        w = (1.0 + vn) * w / (1.0 + vn * w * w)
    return w


def cde(u, k):
    """cd(u K, k) for complex u."""
    return _ascend(cmath.cos(u * math.pi / 2.0), k)


def sne(u, k):
    """sn(u K, k) for complex u."""
    return _ascend(cmath.sin(u * math.pi / 2.0), k)


def asne(w, k):
    """Inverse of sne: u with sn(u K, k) = w."""
    previous = k
    for vn in landen(k):
        w = w / (1.0 + cmath.sqrt(1.0 - w * w * previous * previous)) * 2.0 / (1.0 + vn)
        previous = vn
    return 2.0 * cmath.asin(w) / math.pi


def ellipdeg(order, k1):
    """Selectivity k that the degree equation gives for the order and the discrimination k1."""
    k1p = math.sqrt(1.0 - k1 * k1)
    product = 1.0
    for i in range(1, order // 2 + 1):
        product *= sne((2 * i - 1) / order, k1p).real
    kp = k1p ** order * product ** 4
    return math.sqrt(1.0 - kp * kp)


def analog_prototype(order, ripple_db, stop_db, wp):
    """Zeros, poles (upper half plane) and selectivity of an even-order elliptic low-pass."""
    ep = math.sqrt(10.0 ** (ripple_db / 10.0) - 1.0)
    es = math.sqrt(10.0 ** (stop_db / 10.0) - 1.0)
    k1 = ep / es
    k = ellipdeg(order, k1)
    v0 = (-1j * asne(1j / ep, k1) / order).real
    zeros, poles = [], []
    for i in range(1, order // 2 + 1):
        ui = (2 * i - 1) / order
        zeros.append(1j * wp / (k * cde(ui, k).real))
        poles.append(1j * wp * cde(ui - 1j * v0, k))
    return zeros, poles, k


def digital_sections(order, stop_db, pass_edge_hz, rate):
    """Pole and zero of each section (upper half of the z plane), after the bilinear transform."""
    wp = math.tan(math.pi * pass_edge_hz / rate)
    zeros, poles, k = analog_prototype(order, RIPPLE_DB, stop_db, wp)
    sections = [((1 + p) / (1 - p), (1 + z) / (1 - z)) for z, p in zip(zeros, poles)]
    stop_edge_hz = math.atan(wp / k) * rate / math.pi
    return sections, stop_edge_hz


def coefficients(sections, dc_gain):
    """Rows (a1, a2, b2, b1, b0), least resonant first; the first row carries the scale."""
    sections = sorted(sections, key=lambda s: abs(s[0]))
    rows = []
    scale = dc_gain
    for pole, zero in sections:
        a1, a2 = -2.0 * pole.real, abs(pole) ** 2
        b1 = -2.0 * zero.real
        scale *= (1.0 + a1 + a2) / (2.0 + b1)
        rows.append([a1, a2, 1.0, b1, 1.0])
    rows[0][2] *= scale
    rows[0][3] *= scale
    rows[0][4] *= scale
    return [tuple(r) for r in rows]


# ---------------------------------------------------------------------------------------------
# Response of a stored table.

def magnitude(rows, gain, freq_hz, rate):
    z1 = cmath.exp(-2j * math.pi * freq_hz / rate)
    h = gain
    for a1, a2, b2, b1, b0 in rows:
        h *= (b0 + b1 * z1 + b2 * z1 * z1) / (1.0 + a1 * z1 + a2 * z1 * z1)
    return abs(h)


def minus3db_hz(rows, gain, rate):
    dc = magnitude(rows, gain, 0.0, rate)
    lo, hi = 1000.0, rate / 2.0
    for _ in range(60):
        mid = 0.5 * (lo + hi)
        if magnitude(rows, gain, mid, rate) > dc * 10.0 ** (-3.0 / 20.0):
            lo = mid
        else:
            hi = mid
    return lo


def design(order, stop_db, target_3db_hz, rate):
    def bisect(predicate):
        lo, hi = 1000.0, STOP_EDGE_HZ
        for _ in range(80):
            mid = 0.5 * (lo + hi)
            if predicate(mid):
                lo = mid
            else:
                hi = mid
        return lo

    dc = 10.0 ** (-RIPPLE_DB / 20.0)

    def f3(edge):
        sections, _ = digital_sections(order, stop_db, edge, rate)
        return minus3db_hz(coefficients(sections, dc), 1.0, rate)

    by_3db = bisect(lambda edge: f3(edge) < target_3db_hz)
    by_stop = bisect(lambda edge: digital_sections(order, stop_db, edge, rate)[1] < STOP_EDGE_HZ)
    sections, _ = digital_sections(order, stop_db, min(by_3db, by_stop), rate)
    return coefficients(sections, dc)


def to_float(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def literal(value):
    """Shortest decimal text that reads back as the same single-precision value."""
    target = to_float(value)
    for digits in range(6, 10):
        text = "%.*g" % (digits, target)
        if to_float(float(text)) == target:
            break
    if "." not in text and "e" not in text:
        text += ".0"
    return text + "f"


def all_tables():
    tables = {}
    for name, factor, gain, rows in FIXED:
        tables[name] = (factor, gain, rows)
    for name, factor, order, stop_db, target in DESIGNED:
        tables[name] = (factor, None, design(order, stop_db, target, factor * BASE_RATE))
    return tables


def header(tables):
    out = []
    out.append("#pragma once")
    out.append("")
    out.append("// Generated by tools/design_upsample_filters.py: edit the script, not this file.")
    out.append("//")
    out.append("// Oversampling low-passes, elliptic, 0.1 dB ripple, for a 44.1 kHz input oversampled by the")
    out.append("// first digit(s) of the name; the remaining digits are the filter order. Rows are the")
    out.append("// direct-form-II sections in processing order, stored as a1, a2, b2, b1, b0 (a0 = 1).")
    out.append("")
    out.append("namespace upsamplefilters {")
    out.append("")
    out.append("struct Section {")
    out.append("    float a1, a2, b2, b1, b0;")
    out.append("};")
    for name in ORDER:
        factor, gain, rows = tables[name]
        out.append("")
        out.append("// Factor %d, order %d." % (factor, 2 * len(rows)))
        if gain is not None:
            out.append("inline constexpr float kInputGain%s = %s;" % (name, literal(gain)))
        out.append("inline constexpr Section kSections%s[%d] = {" % (name, len(rows)))
        for row in rows:
            out.append("    {" + ", ".join(literal(v) for v in row) + "},")
        out.append("};")
    out.append("")
    out.append("} // namespace upsamplefilters")
    out.append("")
    return "\n".join(out)


def report(tables):
    for name in ORDER:
        factor, gain, rows = tables[name]
        rate = factor * BASE_RATE
        rows32 = [tuple(to_float(v) for v in r) for r in rows]
        g = to_float(gain) if gain is not None else 1.0
        dc = magnitude(rows32, g, 0.0, rate)
        stop = max(magnitude(rows32, g, f, rate) for f in frange(STOP_EDGE_HZ, rate / 2.0, 2.0))
        print("%-4s dc %.5f  -3 dB %.0f Hz  stop-band max %.2f dB" %
              (name, dc, minus3db_hz(rows32, g, rate), 20.0 * math.log10(stop)))


def frange(start, stop, step):
    x = start
    while x <= stop:
        yield x
        x += step


def main(argv):
    tables = all_tables()
    if len(argv) > 1 and argv[1] == "--report":
        report(tables)
        return 0
    checking = len(argv) > 1 and argv[1] == "--check"
    args = argv[2:] if checking else argv[1:]
    path = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                             "UpSampleFilterTables.h")
    text = header(tables)
    if checking:
        with open(path, encoding="ascii") as f:
            if f.read() != text:
                print(f"{path} is not what design_upsample_filters.py writes: run the script", file=sys.stderr)
                return 1
        print(f"{path} is what design_upsample_filters.py writes.")
        return 0
    with open(path, "w", encoding="ascii") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
