/*
 * Holds the constant data of two envelope-driven filters: cubic curves that turn an envelope into
 * a frequency, and endpoint lists that turn a position from 0 to 1 into a gain, frequency, Q or
 * time. Nothing is computed here. The header has to come first, because its extern declarations
 * give these constexpr definitions external linkage; without them each table would be private to
 * this source and its users would not link.
 */
#include "tables/EnvelopeFilterTables.h"

namespace tables {

constexpr float kMicroTronIVUpRows[8][4] = {
    {0.0f, 0.0f, 0.0f, 192.0f},
    {-15062.845f, 21343.99f, -6730.055f, 804.75415f},
    {-1745694.8f, 1810663.8f, -613051.3f, 68389.41f},
    {64988.117f, -97036.54f, 52413.1f, -8370.93f},
    {-13943.355f, 22483.66f, -7908.4966f, 1776.2527f},
    {607.11694f, -2755.9912f, 4538.039f, 522.5592f},
    {-395.06174f, 1688.8889f, -2014.8148f, 3734.5679f},
    {0.0f, 0.0f, 0.0f, 3300.0f},
};
constexpr float kMicroTronIVUpBreakpoints[7] = {0.2f, 0.3f, 0.38f, 0.5f, 0.8f, 1.4f, 2.0f};

constexpr float kMicroTronIVDownRows[8][4] = {
    {5418.719f, -2541.8718f, 0.0f, 3300.0f},
    {74835.07f, -55188.473f, 8446.829f, 2912.3667f},
    {84252.45f, -89307.6f, 26375.613f, 350.18384f},
    {135869.56f, -171195.66f, 66250.0f, -5809.7827f},
    {4170.2793f, -4028.2422f, -2142.9456f, 3057.2485f},
    {612.73145f, -850.38635f, -397.02286f, 1448.147f},
    {-11.162229f, 75.33712f, -168.88037f, 907.4674f},
    {0.12407033f, 0.67273694f, -7.3863206f, 792.75446f},
};
constexpr float kMicroTronIVDownBreakpoints[7] = {0.1f, 0.3f, 0.38f, 0.5f, 0.8f, 1.1f, 1.9f};

// At mid knob the share is 0.31, so Q is about 1.9 + 0.31 * 19.1 = 7.8, well below the middle of
// the span.
constexpr std::array<float, 3> kMicroTronIVPeakTaper{0.0f, 0.31f, 1.0f};

// The steep rows are small differences of large numbers: at 0.52 row 6 comes to 476320 - 476140 =
// 180 Hz, so rounding its coefficients can move the sweep by many hertz.
constexpr float kKorgA2SweepRows[8][4] = {
    {4.7683716e-07f, 0.0f, 0.0f, 2250.0f},
    {3411354.5f, -363794.8f, 6252.49f, 2220.443f},
    {-24081.451f, 10836.653f, -5444.887f, 2298.1628f},
    {1994.3342f, -1695.1841f, -3561.2463f, 2214.102f},
    {-74847.52f, 106293.62f, -54069.74f, 10077.405f},
    {3553921.5f, -5406372.5f, 2737019.5f, -460896.88f},
    {3333333.2f, -5233333.5f, 2736000.0f, -476140.0f},
    {2.9802322e-08f, -4.8279762e-08f, 2.6071072e-08f, 140.0f},
};
constexpr float kKorgA2SweepBreakpoints[7] = {0.01f, 0.05f, 0.2f, 0.45f, 0.5f, 0.52f, 0.54f};

constexpr std::array<float, 11> kKorgA2SensitivityGainTaper{0.5f, 1.0f, 1.5f, 2.2f, 3.2f, 3.9f,
                                                            4.6f, 5.1f, 5.5f, 6.1f, 7.3f};
// Entry 6 is 2250 Hz, the sweep's resting frequency, and the gain list below is 1 at the same
// entry.
constexpr std::array<float, 11> kKorgA2FcHzTaper{140.0f,  175.0f,  375.0f,  590.0f,  810.0f, 1125.0f,
                                                 2250.0f, 2950.0f, 3850.0f, 4800.0f, 5800.0f};
constexpr std::array<float, 11> kKorgA2FcGainTaper{3.0f, 3.0f, 3.0f, 3.0f, 2.2f, 1.5f, 1.0f, 0.66f, 0.5f, 0.45f, 0.4f};
constexpr std::array<float, 11> kKorgA2OutputLevelTaper{1.7f,  1.55f, 1.42f, 1.33f, 1.22f, 1.15f,
                                                        1.08f, 1.02f, 0.96f, 0.92f, 0.87f};
constexpr std::array<float, 11> kKorgA2HighBellGainDbTaper{-10.0f, -5.0f, 1.0f,  2.5f,  4.0f, 6.5f,
                                                           8.0f,   10.0f, 13.0f, 16.0f, 23.0f};
constexpr std::array<float, 11> kKorgA2MainBellGainDbTaper{0.0f,   1.4f,  3.33f, 5.0f,   7.0f, 9.0f,
                                                           11.25f, 14.0f, 17.7f, 22.75f, 33.2f};
constexpr std::array<float, 11> kKorgA2MainBellQTaper{0.5f, 0.7f,  0.75f, 0.82f, 0.88f, 0.95f,
                                                      1.1f, 1.25f, 1.6f,  2.2f,  4.0f};
// Knob 0.2 gives 0.35 from the shaping list, which falls 0.4 of the way from 0.111 to 0.05 here:
// about 0.087 s.
constexpr std::array<float, 5> kKorgA2AttackSecTaper{0.6f, 0.111f, 0.05f, 0.03f, 0.01f};
constexpr std::array<float, 5> kKorgA2ReleaseExtensionSecTaper{0.0f, 0.015f, 0.055f, 0.08f, 0.1f};
constexpr std::array<float, 11> kKorgA2AttackShapingTaper{0.0f, 0.1f, 0.35f, 0.38f, 0.4f, 0.5f,
                                                          0.6f, 0.7f, 0.8f,  0.9f,  1.0f};
constexpr std::array<float, 5> kKorgA2ReleaseSecTaper{2.0f, 0.5f, 0.1f, 0.01f, 0.001f};

} // namespace tables
