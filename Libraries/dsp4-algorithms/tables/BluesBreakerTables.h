#pragma once

#include <array>

// Potentiometer tapers of BluesBreaker and KingOfTone: 31 entries, entry k at knob k/30, each a wiper
// position whose largest entry is exactly 1. Each algorithm copies them into TaperPiecewiseLinear members
// in its constructor; the stages then hold the looked-up position within their own floors and ceilings.
// Also known as BluesBreakerGainTaper, BluesBreakerToneTaper and BluesBreakerVolumeTaper; the k-names
// below hold, as for the other drive tables (tests/TableAliases.h keeps the other names).
// The tapers are defined here, in the header the two algorithms' sources include: constant-initialised
// arrays, one object each for the whole program, ready before any code runs.
namespace tables {

// Gain -> gain wiper position. Reaches 1 at 0.9 and falls back to 0.9954233 above it, as stored.
inline constexpr std::array<float, 31> kBluesBreakerGainTaper{
    3.4324942e-06f, 5.720824e-06f, 2.860412e-05f, 0.0010297482f, 0.0017276888f, 0.0026201373f, 0.003478261f,
    0.004874142f,   0.024702517f,  0.051372997f,  0.07688787f,   0.08993135f,   0.110869564f,  0.1312357f,
    0.15263158f,    0.1735698f,    0.19359268f,   0.20629291f,   0.23558353f,   0.25572082f,   0.2791762f,
    0.36270022f,    0.4450801f,    0.5423341f,    0.6544622f,    0.7768879f,    0.89816934f,   1.0f,
    0.9965675f,     0.9954233f,    0.9954233f};
// Tone (and KingOfTone's Pres and its Gain) -> wiper position; 1 from 29/30 on.
inline constexpr std::array<float, 31> kBluesBreakerToneTaper{
    4.4077136e-05f, 5.5096418e-05f, 6.060606e-05f, 0.0021707988f, 0.0044187326f, 0.030964186f, 0.06986226f,
    0.119008265f,   0.19063361f,    0.22644629f,   0.26666668f,   0.3217631f,    0.3614325f,   0.41597795f,
    0.47107437f,    0.5057851f,     0.55922866f,   0.60826445f,   0.6435262f,    0.6732782f,   0.72727275f,
    0.75812674f,    0.8264463f,     0.8545455f,    0.8892562f,    0.93663913f,   0.9895317f,   0.9966942f,
    0.999449f,      1.0f,           1.0f};
// Volume -> volume wiper position; its first two entries are equal, 1 from 14/15 on.
inline constexpr std::array<float, 31> kBluesBreakerVolumeTaper{
    5.0188205e-06f, 5.0188205e-06f, 5.897114e-05f, 0.0012760351f, 0.0016976161f, 0.0023713927f, 0.0032622335f,
    0.004404015f,   0.010288582f,   0.03647428f,   0.046173148f,  0.071643665f,  0.08820577f,   0.11279799f,
    0.12973651f,    0.14529486f,    0.16599749f,   0.18544541f,   0.20401506f,   0.22609787f,   0.2498118f,
    0.33588457f,    0.4404015f,     0.5545797f,    0.67879546f,   0.76787955f,   0.86700124f,   0.9974906f,
    1.0f,           1.0f,           1.0f};

} // namespace tables
