#pragma once

#include <array>

// The HiwattDR103CanMod amp's tapers, five endpoints each at knob 0, 0.25, 0.5, 0.75, 1 (a stage
// copies one into a TaperPiecewiseLinear with tables::endpoints). Its tube curves are fitted ones
// (fitted/HiwattDR103CanModStagesCurves.h).
namespace tables {

// What a volume stage's knob sets: its output gain (dB) and its two shelves' gain (dB), frequency
// (Hz) and Q, in that order.
struct HiwattVolumeStageTapers {
    std::array<float, 5> outputGainDb;
    std::array<float, 5> lowShelfGainDb;
    std::array<float, 5> lowShelfFreq;
    std::array<float, 5> lowShelfQ;
    std::array<float, 5> highShelfGainDb;
    std::array<float, 5> highShelfFreq;
    std::array<float, 5> highShelfQ;
};
extern const HiwattVolumeStageTapers kHiwattDR103CanModBrightTapers;
extern const HiwattVolumeStageTapers kHiwattDR103CanModNormalTapers;

// The presence knob's two high shelves of the power amp: gain (dB), frequency (Hz) and Q of each.
struct HiwattPresenceTapers {
    std::array<float, 5> shelf1GainDb;
    std::array<float, 5> shelf1Freq;
    std::array<float, 5> shelf1Q;
    std::array<float, 5> shelf2GainDb;
    std::array<float, 5> shelf2Freq;
    std::array<float, 5> shelf2Q;
};
extern const HiwattPresenceTapers kHiwattDR103CanModPresenceTapers;

} // namespace tables
