#pragma once

#include <array>
#include <vector>

// The knob tapers of TubeScreamer, defined here for the TubeScreamer sources that include this header, and
// the value at 0 of each of its clipping curves. The algorithm copies the level taper, its clipping stage
// the two gain tapers and its tone-and-level stage the tone taper into TaperPiecewiseLinear members in their
// constructors; the setters look them up. The tapers are immutable vectors with one instance each, built
// during static initialisation (no static initialiser reads them). The TubeScreamer
// tables also go by the names TubeScreamerCleanLevelGains, TubeScreamerDriveInputGains,
// TubeScreamerDriveOutputGains and TubeScreamerToneTaper (and the level list kTubeScreamerCleanLevelDbTaper);
// those names are kept as references in tables/tests/TableAliases.h.
namespace tables {

// Level -> gain in dB, applied as 10^(dB/20). Five entries.
inline const std::vector<float> kTubeScreamerLevelTaper{-60.0f, 8.0f, 14.5f, 18.0f, 20.75f};
// Read by no stage.
inline const std::vector<float> kTubeScreamerAuxTaper{0.0f, 0.19f, 0.4f, 0.69f, 0.89f};
// Overdrive -> gain after the clipping curves, dB. Three entries.
inline const std::vector<float> kTubeScreamerPostGainTaper{-0.5f, -0.75f, -1.75f};
// Overdrive -> gain ahead of the clipping curves, dB. Three entries.
inline const std::vector<float> kTubeScreamerPreGainTaper{1.67f, 2.22f, 4.44f};
// Tone -> tone-potentiometer position of the tone-and-level stage.
inline const std::vector<float> kTubeScreamerToneTaper{0.0f,  0.01f, 0.035f, 0.12f, 0.33f, 0.6f,
                                                       0.77f, 0.92f, 0.95f,  0.99f, 1.0f};

// The rest offset of each clipping curve (fitted/TubeScreamer.curves), in the curves' order: what the
// clipping stage takes off the curve blend.

extern const std::array<float, 3> kTubeScreamerCurveRestOffsets;

} // namespace tables
