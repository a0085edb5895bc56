/*
 * Supplies the MarshallPlexi amp's numbers: two cubic curves for the phase tubes, shelf settings
 * for the presence, channel-1 and mixer stages, and the tone stack's pot curves. Lists of one
 * group belong together by index, so entry k of a gain, a corner and a Q describes one filter and
 * must be edited as a set. The rows of a phase curve depend on its breakpoints in the same way:
 * moving one breaks the join between its neighbours.
 */
#include "tables/MarshallPlexiTables.h"

namespace tables {

// A row takes the drive itself, not its distance from a breakpoint. At 0 rows 2 and 3 therefore
// share c1 and c0, and at 80 row 7 gives -56.4053, which row 9 holds from there on. At drive 60
// the terms of row 5 exceed a thousand and cancel to about -54, so its digits cannot be shortened.
constexpr float kMarshallPlexiPhaseCurveARows[10][4] = {{-3.3731325e-7f, -1.9789558e-4f, -2.5186878e-2f, -0.92473167f},
                                                        {7.2105882e-5f, 1.9795641e-3f, -9.0135925e-2f, -2.8769505f},
                                                        {1.0016146e-4f, -0.00476838f, -0.31151175f, -4.5846128f},
                                                        {2.9651733e-4f, -2.0445362e-2f, -0.31151175f, -4.5846128f},
                                                        {6.8636052e-4f, -7.9997428e-2f, 1.9351357f, -29.622051f},
                                                        {2.9335259e-3f, -0.50193942f, 27.955725f, -558.2522f},
                                                        {-9.7125318e-5f, 2.3337221e-2f, -1.848756f, -7.9791751f},
                                                        {1.0294726e-5f, -1.8519439e-3f, 9.8652288e-2f, -57.715931f},
                                                        {0.0f, 0.0f, 0.0f, -3.6087099e-3f},
                                                        {0.0f, 0.0f, 0.0f, -56.405289f}};

// The end values mirror phase A's (about 0.0036 and 56.4 with the sign turned), but the values at
// rest do not, so neither curve can be derived from the other.
constexpr float kMarshallPlexiPhaseCurveBRows[10][4] = {{5.9397337e-7f, 3.6071523e-4f, 4.6310149e-2f, 1.7039582f},
                                                        {-1.5254259e-4f, -5.2670236e-3f, 0.12211452f, 4.9083672f},
                                                        {-2.3217987e-4f, 4.3949308e-3f, 0.46572834f, 7.6198587f},
                                                        {-2.9949861e-4f, 0.01999997f, 0.46572834f, 7.6198587f},
                                                        {-1.6705786e-3f, 0.15988356f, -3.9576762f, 52.200851f},
                                                        {-8.1751618e-4f, 0.10644954f, -3.7776544f, 75.898415f},
                                                        {-3.0949537e-3f, 0.55604035f, -33.132225f, 710.57227f},
                                                        {6.128389e-6f, -1.6408395e-3f, 0.14486925f, 52.17030f},
                                                        {0.0f, 0.0f, 0.0f, 3.6092976e-3f},
                                                        {0.0f, 0.0f, 0.0f, 56.396198f}};

// Entry k is the upper edge of row k: a drive of 30 passes 25 but not 55 and takes row 4. Curve B
// is cut at 40, 60 and 64 instead of 55, 65.5 and 70, so each list fits only its own rows.
constexpr float kMarshallPlexiPhaseCurveABreakpoints[8] = {-30.0f, -15.0f, 0.0f, 25.0f, 55.0f, 65.5f, 70.0f, 80.0f};
constexpr float kMarshallPlexiPhaseCurveBBreakpoints[8] = {-30.0f, -15.0f, 0.0f, 25.0f, 40.0f, 60.0f, 64.0f, 80.0f};

constexpr std::array<float, 5> kMarshallPlexiPresenceShelfGainDb = {0.0f, 3.0f, 4.0f, 6.0f, 6.2f};
constexpr std::array<float, 5> kMarshallPlexiPresenceShelfFreq = {1200.0f, 1200.0f, 820.0f, 715.0f, 715.0f};
constexpr std::array<float, 5> kMarshallPlexiPresenceShelfQ = {0.45f, 0.48f, 0.5f, 0.515f, 0.475f};
// Stays at 0 dB up to half knob, where only the shelf moves; at full knob 6.2 dB of level comes on
// top of a 6.2 dB shelf.
constexpr std::array<float, 5> kMarshallPlexiPresenceLevelDb = {0.0f, 0.0f, 0.0f, 2.0f, 6.2f};

// Volume 0.875 is halfway between the two end points, giving -23.45 dB at 65.5 Hz with Q 0.40 and
// a level of about 1.263.
constexpr std::array<float, 2> kMarshallPlexiCathodeGainDb = {-20.8f, -26.1f};
constexpr std::array<float, 2> kMarshallPlexiCathodeFreq = {61.0f, 70.0f};
constexpr std::array<float, 2> kMarshallPlexiCathodeQ = {0.38f, 0.42f};
constexpr std::array<float, 2> kMarshallPlexiChannel1Level = {1.3061709f, 1.2189896f};
constexpr std::array<float, 4> kMarshallPlexiBassShelfGainDb = {0.0f, 1.5f, 9.0f, 20.1f};

// In the nine shelf lists of channel 1 the first two entries are equal, so up to a quarter of the
// knob only the channel level changes.
constexpr std::array<float, 5> kMarshallPlexiMixLowShelfGainDb = {-4.9f, -4.9f, 10.2f, -0.9f, -2.8f};
constexpr std::array<float, 5> kMarshallPlexiMixLowShelfFreq = {190.0f, 190.0f, 250.0f, 50.0f, 220.0f};
constexpr std::array<float, 5> kMarshallPlexiMixLowShelfQ = {0.3f, 0.3f, 0.3f, 0.32f, 0.3f};
constexpr std::array<float, 5> kMarshallPlexiMixBrightGainDb = {9.5f, 9.5f, 19.5f, 6.2f, 5.6f};
constexpr std::array<float, 5> kMarshallPlexiMixBrightFreq = {7600.0f, 7600.0f, 6500.0f, 3400.0f, 4500.0f};
constexpr std::array<float, 5> kMarshallPlexiMixBrightQ = {0.6f, 0.6f, 0.22f, 0.39f, 0.39f};
constexpr std::array<float, 5> kMarshallPlexiMixAirGainDb = {6.0f, 6.0f, 5.0f, -5.2f, -5.5f};
constexpr std::array<float, 5> kMarshallPlexiMixAirFreq = {17800.0f, 17800.0f, 17200.0f, 16200.0f, 16200.0f};
constexpr std::array<float, 5> kMarshallPlexiMixAirQ = {0.6f, 0.6f, 0.4f, 0.4f, 0.4f};
// 10^-4.8, 10^-1.53, 10^-1.51, 10^-0.58, 10^-0.115
constexpr std::array<float, 5> kMarshallPlexiMixChannel1Level = {1.5848931e-5f, 2.9512092e-2f, 3.0902954e-2f,
                                                                 0.26302680f, 0.76736149f};
constexpr std::array<float, 5> kMarshallPlexiMixChannel2ShelfGainDb = {-40.0f, -62.0f, -67.0f, -62.0f, -58.0f};
constexpr std::array<float, 5> kMarshallPlexiMixChannel2ShelfFreq = {5000.0f, 17100.0f, 15000.0f, 17100.0f, 17100.0f};
constexpr std::array<float, 5> kMarshallPlexiMixChannel2ShelfQ = {0.35f, 1.8f, 1.8f, 1.8f, 1.8f};
// 10^-4.8, 10^-1.535, 10^-1.125, 10^-0.8, 10^-0.3
constexpr std::array<float, 5> kMarshallPlexiMixChannel2Level = {1.5848931e-5f, 2.9174270e-2f, 7.4989421e-2f,
                                                                 0.15848932f, 0.50118723f};

// Flat between 0.1 and 0.2, and full knob stops at 0.92, short of the end of the pot.
constexpr std::array<float, 11> kMarshallPlexiTrebleTaper = {0.0f,       0.08245681f, 0.08245681f, 0.1943463f,
                                                             0.3353736f, 0.415607f,   0.5297276f,  0.6987938f,
                                                             0.8238132f, 0.91f,       0.92f};
constexpr std::array<float, 11> kMarshallPlexiMiddleTaper = {5.9322e-5f,  9.915254e-3f, 0.02868644f, 0.05169491f,
                                                             0.07266949f, 0.09631356f,  0.1157203f,  0.3237288f,
                                                             0.6711864f,  0.9949152f,   1.0f};
constexpr std::array<float, 11> kMarshallPlexiBassTaper = {1.3052e-6f,  5.742972e-3f, 0.03018072f, 0.05552209f,
                                                           0.07550201f, 0.09748996f,  0.1190763f,  0.4086345f,
                                                           0.687751f,   0.9819277f,   1.0f};

} // namespace tables
