#pragma once

#include <vector>

// Knob tapers and correction lists of JCM800BVS, entry k at knob k/(n - 1). Every stage copies its lists
// into TaperPiecewiseLinear members in its constructor: the preamp #13 (looked up once per block), the tone
// stack #1 (on Bass) and the Mid, Treb and Master lists (every sample, at the smoothed positions), the
// power amp the five Presence lists (on Presence, applied once per block).
// The lists are defined here, in this order, in the header the JCM800BVS sources include: inline immutable
// vectors, one object each for the whole program, built during static initialisation (no static initialiser
// reads them); their readers copy them when they are built.
// The lists also go by the stages' names (JCM800BVSMasterShelfAmplitude,
// JCM800BVSPresenceDriveFactor, JCM800BVSNotchFreqHz and the like); the k-names below hold, as for every table
// this header defines, in its order (tests/TableAliases.h keeps the other names as references).
namespace tables {

// Bass (held within 1e-10..0.9999) -> bass potentiometer position.
inline const std::vector<float> kJCM800BVSBassTaper{1e-10f,   0.005208f, 0.0428f,  0.073266f, 0.108448f, 0.13036f,
                                                    0.18373f, 0.318802f, 0.67586f, 0.9999f,   0.9999f};
// Presence -> gain of the 20000 Hz, Q 0.17 SVBell, dB. Not monotonic.
inline const std::vector<float> kJCM800BVSPresenceBellGainDb{-0.4f, -0.4f, -0.4f, -0.4f,  -0.5f, 0.0f,
                                                             -0.5f, -0.5f, -0.7f, -0.75f, 0.75f};
// Presence -> linear gain on every input sample of the power amp.
inline const std::vector<float> kJCM800BVSPresenceInputGain{1.804546f, 1.7533556f, 2.024734f};
// Presence -> gain of the 8000 Hz, Q 0.5 SVHighShelf, dB.
inline const std::vector<float> kJCM800BVSPresenceHighShelfGainDb{-0.5f, 3.0f, 4.5f};
// Master -> amplitude factor A of the 3000 Hz, Q 3 BqHighShelf, handed to setGainLinear. Ten entries, at ninths.
inline const std::vector<float> kJCM800BVSMasterShelfGain{0.89125f,  0.86596f,  0.817523f, 0.794328f, 0.794328f,
                                                          0.794328f, 0.794328f, 0.794328f, 0.794328f, 0.794328f};
// Master -> centre of the Q 1.5 treble cut, Hz.
inline const std::vector<float> kJCM800BVSMasterPeakFreq{6000.0f, 6000.0f, 6500.0f,  6700.0f,  6900.0f, 6950.0f,
                                                         7200.0f, 8550.0f, 12100.0f, 20000.0f, 20000.0f};
// Master -> factor on the -22.25 dB depth of that cut. Not monotonic.
inline const std::vector<float> kJCM800BVSMasterPeakDepth{0.65f, 0.65f, 0.8f, 0.8f, 0.9f, 0.8f,
                                                          0.9f,  1.0f,  1.3f, 1.3f, 1.3f};
// Master (held within 0.0001..0.9999) -> master potentiometer position.
inline const std::vector<float> kJCM800BVSMasterTaper{5e-05f, 0.019f, 0.04f,  0.06f,  0.09f, 0.13f,
                                                      0.175f, 0.3f,   0.475f, 0.995f, 0.999f};
// Mid -> linear factor on the 125 Hz peak's output (times kJCM800BVSTrebleOutputGain).
inline const std::vector<float> kJCM800BVSMidOutputGain{1.2f, 1.2f, 1.18f};
// Mid (held within 0.0001..0.9999) -> mid potentiometer position.
inline const std::vector<float> kJCM800BVSMidTaper{1e-10f,   0.06076f, 0.1225f,  0.34272f, 0.46473f, 0.56199f,
                                                   0.69062f, 0.7646f,  0.86864f, 0.99999f, 0.99999f};
// Mid -> low-treble correction weight at treble 0.
inline const std::vector<float> kJCM800BVSLowTrebleWeightA{1.0f, 0.65f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                           0.0f, 0.0f,  0.0f, 0.0f, 0.0f};
// Mid -> low-treble correction weight from treble 0.0999.
inline const std::vector<float> kJCM800BVSLowTrebleWeightB{0.775f, 0.48f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                           0.0f,   0.0f,  0.0f, 0.0f, 0.0f};
// Preamp -> gain potentiometer position of the preamp's gain network.
inline const std::vector<float> kJCM800BVSPreampTaper{0.002f,   0.008f,   0.0531f, 0.08679f, 0.1158f, 0.1693f,
                                                      0.23264f, 0.49741f, 0.8161f, 0.99352f, 0.9999f};
// Presence -> corner of the Q 0.49 SVLowShelf, Hz.
inline const std::vector<float> kJCM800BVSPresenceLowShelfFreq{80.0f,  80.0f,  80.0f,  85.0f,  100.0f, 130.0f,
                                                               130.0f, 200.0f, 320.0f, 450.0f, 450.0f};
// Presence -> gain of that low shelf, dB.
inline const std::vector<float> kJCM800BVSPresenceLowShelfGainDb{1.0f, 0.75f, 1.0f};
// Treb -> linear factor on the 125 Hz peak's output.
inline const std::vector<float> kJCM800BVSTrebleOutputGain{0.75f, 0.75f, 0.85f, 1.0f, 1.11f, 1.2f,
                                                           1.21f, 1.3f,  1.4f,  1.5f, 1.5f};
// Treb (held within 0.0001..0.9999) -> treble potentiometer position.
inline const std::vector<float> kJCM800BVSTrebleTaper{1e-10f,  0.0146f, 0.1693f, 0.3405f, 0.4618f, 0.6288f,
                                                      0.7084f, 0.8154f, 0.9178f, 0.998f,  0.9999f};

// The low-treble correction weight w of the tone stack, from its smoothed treble position and the two
// weights looked up at Mid: for treble below 0.0999, weightB * 10t + weightA * (1 - 10t); from 0.0999 to
// below 0.1999, weightB * (1 - (t - 0.0999)); from 0.1999 on, 0. The tone stack never passes a treble
// below 0.0001; a treble below 0 or NaN from any other caller counts as 0, so that the weight stays
// between the two weights and never reaches a filter gain as NaN.
// Below 0.0999 the weight moves from the first list's value towards the second's, as the tone stack's
// own rule gives it (at the lowest treble it is the first list's value, at 0.0999 the second's), not
// the first list's value alone: the rule is the tone stack's, and the amp follows it.
float lowTrebleCorrectionWeight(float treble, float weightA, float weightB);

} // namespace tables
