#pragma once

#include <array>

// The constants of the SablinReverb65 channels: the curves of their second and third preamp stages and
// of their power amp (rows (a, b, c, d) of the normalised input's eight segments, then the seven
// breakpoints), and the knob tapers of their tone stacks and bright capacitor (TaperPiecewiseLinear
// endpoint lists, entry k at knob k / 9; the bright capacitor's at the tapered volume).
namespace tables {

struct SablinReverb65Curve {
    std::array<std::array<float, 4>, 8> rows;
    std::array<float, 7> breakpoints;
};

extern const SablinReverb65Curve kSablinReverb65V2Curve;
extern const SablinReverb65Curve kSablinReverb65V3Curve;
extern const SablinReverb65Curve kSablinReverb65PA1Curve;
extern const SablinReverb65Curve kSablinReverb65PA2Curve;
extern const SablinReverb65Curve kSablinReverb65PA3Curve;
extern const SablinReverb65Curve kSablinReverb65PA4Curve;
extern const std::array<float, 10> kSablinReverb65VibratoBassTaper;
extern const std::array<float, 10> kSablinReverb65VibratoMiddleTaper;
extern const std::array<float, 10> kSablinReverb65VibratoTrebleTaper;
extern const std::array<float, 10> kSablinReverb65VibratoVolumeTaper;
extern const std::array<float, 10> kSablinReverb65BrightCapGainTaper;
extern const std::array<float, 10> kSablinReverb65BrightCapFreqTaper;
// The normal channel's second stage and its tone stack's tapers.
extern const SablinReverb65Curve kSablinReverb65N2Curve;
extern const std::array<float, 10> kSablinReverb65NormalBassTaper;
extern const std::array<float, 10> kSablinReverb65NormalMiddleTaper;
extern const std::array<float, 10> kSablinReverb65NormalTrebleTaper;
extern const std::array<float, 10> kSablinReverb65NormalVolumeTaper;

// The knob tapers of the SablinReverb68Custom tone stack (entry k at knob k / (n - 1)).
extern const std::array<float, 11> kSablinReverb68CustomBassTaper;
extern const std::array<float, 10> kSablinReverb68CustomMiddleTaper;
extern const std::array<float, 11> kSablinReverb68CustomTrebleTaper;
extern const std::array<float, 11> kSablinReverb68CustomVolumeTaper;

} // namespace tables
