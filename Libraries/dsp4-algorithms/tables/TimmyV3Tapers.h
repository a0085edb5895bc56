#pragma once

#include <vector>

// Knob tapers of TimmyV3, entry k at knob k/10, defined here for the TimmyV3 sources that include this
// header: the algorithm's and its stages' (the stages' potentiometer clamps act on these lists' values;
// of them only the bass/treble top 1 is moved, to 0.99999). The algorithm copies them into four TaperPiecewiseLinear
// members in its constructor (gain and volume from the first, bass and treble from the second) and looks them up in its
// setters. Immutable vectors with one instance each, built during static initialisation (no static initialiser reads
// them). The lists are also known as TimmyV3GainVolumeTaper and TimmyV3BassTrebleTaper; those names are kept as
// references in tables/tests/TableAliases.h.
namespace tables {

// Gain and Volume -> potentiometer position (ends at 0.97, not 1).
inline const std::vector<float> kTimmyV3GainVolumeTaper{0.002f, 0.016f, 0.052f, 0.095f, 0.115f, 0.148f,
                                                        0.34f,  0.55f,  0.76f,  0.94f,  0.97f};
// Bass and Treble -> potentiometer position.
inline const std::vector<float> kTimmyV3BassTrebleTaper{0.12f, 0.18f, 0.35f, 0.56f,  0.73f, 0.86f,
                                                        0.9f,  0.92f, 0.96f, 0.999f, 1.0f};

} // namespace tables
