#pragma once

#include <vector>

// Knob tapers and correction lists of JCM800BVS, entry k at knob k/(n - 1). Every stage copies its lists
// into TaperPiecewiseLinear members in its constructor: the preamp #13 (looked up once per block), the tone
// stack #1 (on Bass) and the Mid, Treb and Master lists (every sample, at the smoothed positions), the
// power amp the five Presence lists (on Presence, applied once per block).
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built.
// The lists are also described under the stages' names (JCM800BVSMasterShelfAmplitude,
// JCM800BVSPresenceDriveFactor, JCM800BVSNotchFreqHz and the like); the k-names below hold, as in the full list
// of this header's tables with its definition order (tests/TableAliases.h keeps the other names as references).
namespace tables {

// Bass (held within 1e-10..0.9999) -> bass potentiometer position.
extern const std::vector<float> kJCM800BVSBassTaper;
// Presence -> gain of the 20000 Hz, Q 0.17 SVBell, dB. Not monotonic.
extern const std::vector<float> kJCM800BVSPresenceBellGainDb;
// Presence -> linear gain on every input sample of the power amp.
extern const std::vector<float> kJCM800BVSPresenceInputGain;
// Presence -> gain of the 8000 Hz, Q 0.5 SVHighShelf, dB.
extern const std::vector<float> kJCM800BVSPresenceHighShelfGainDb;
// Master -> amplitude factor A of the 3000 Hz, Q 3 BqHighShelf, handed to setGainLinear. Ten entries, at ninths.
extern const std::vector<float> kJCM800BVSMasterShelfGain;
// Master -> centre of the Q 1.5 treble cut, Hz.
extern const std::vector<float> kJCM800BVSMasterPeakFreq;
// Master -> factor on the -22.25 dB depth of that cut. Not monotonic.
extern const std::vector<float> kJCM800BVSMasterPeakDepth;
// Master (held within 0.0001..0.9999) -> master potentiometer position.
extern const std::vector<float> kJCM800BVSMasterTaper;
// Mid -> linear factor on the 125 Hz peak's output (times kJCM800BVSTrebleOutputGain).
extern const std::vector<float> kJCM800BVSMidOutputGain;
// Mid (held within 0.0001..0.9999) -> mid potentiometer position.
extern const std::vector<float> kJCM800BVSMidTaper;
// Mid -> low-treble correction weight at treble 0.
extern const std::vector<float> kJCM800BVSLowTrebleWeightA;
// Mid -> low-treble correction weight from treble 0.0999.
extern const std::vector<float> kJCM800BVSLowTrebleWeightB;
// Preamp -> gain potentiometer position of the preamp's gain network.
extern const std::vector<float> kJCM800BVSPreampTaper;
// Presence -> corner of the Q 0.49 SVLowShelf, Hz.
extern const std::vector<float> kJCM800BVSPresenceLowShelfFreq;
// Presence -> gain of that low shelf, dB.
extern const std::vector<float> kJCM800BVSPresenceLowShelfGainDb;
// Treb -> linear factor on the 125 Hz peak's output.
extern const std::vector<float> kJCM800BVSTrebleOutputGain;
// Treb (held within 0.0001..0.9999) -> treble potentiometer position.
extern const std::vector<float> kJCM800BVSTrebleTaper;

// The low-treble correction weight w of the tone stack, from its smoothed treble position and the two
// weights looked up at Mid: for treble below 0.0999, weightB * 10t + weightA * (1 - 10t); from 0.0999 to
// below 0.1999, weightB * (1 - (t - 0.0999)); from 0.1999 on, 0. The tone stack never passes a treble
// below 0.0001; a treble below 0 or NaN from any other caller counts as 0, so that the weight stays
// between the two weights and never reaches a filter gain as NaN.
float lowTrebleCorrectionWeight(float treble, float weightA, float weightB);

} // namespace tables
