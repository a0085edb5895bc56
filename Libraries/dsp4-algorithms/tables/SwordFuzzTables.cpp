/*
 * Five eleven-point knob tapers that share a pivot at entry 5, knob 0.5: the filter lists stop
 * moving there and the shelf gains leave 0 dB. Moving the pivot in one list alone would make the
 * two halves overlap or leave a gap.
 */
#include "tables/SwordFuzzTables.h"

namespace tables {

// Even steps of 64 Hz: weight 0.25 lies midway between 272 and 208, giving 240 Hz.
constexpr std::array<float, 11> kSwordFuzzWeightHpfFreqTaper{400.0f, 336.0f, 272.0f, 208.0f, 144.0f, 80.0f,
                                                             80.0f,  80.0f,  80.0f,  80.0f,  80.0f};
constexpr std::array<float, 11> kSwordFuzzWeightHpfQTaper{0.7f,  0.76f, 0.83f, 0.9f,  1.025f, 1.15f,
                                                          1.15f, 1.15f, 1.15f, 1.15f, 1.15f};
constexpr std::array<float, 11> kSwordFuzzWeightShelfGainTaper{0.0f,   0.0f,   0.0f,   0.0f,   0.0f, 0.0f,
                                                               0.532f, 1.064f, 1.596f, 2.128f, 2.66f};
constexpr std::array<float, 11> kSwordFuzzSharpnessLpfFreqTaper{
    8850.0f, 10280.0f, 11710.0f, 13140.0f, 14570.0f, 16000.0f, 16000.0f, 16000.0f, 16000.0f, 16000.0f, 16000.0f};
constexpr std::array<float, 11> kSwordFuzzSharpnessShelfGainTaper{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                                  1.0f, 2.0f, 3.0f, 4.0f, 5.0f};

} // namespace tables
