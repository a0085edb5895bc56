/*
 * Piecewise cubics and a gain network, built at compile time as plain constants. Row n of a curve
 * covers the inputs between breakpoints n-1 and n, with rows 0 and 7 open-ended, so rows and
 * breakpoints must be changed together. Equal neighbouring rows are one cubic stretched across a
 * breakpoint, which then has no effect; a new coefficient has to go into every copy, or a step
 * appears there. The header's extern declarations give these constexpr arrays external linkage.
 */
#include "tables/SuperDorrickTables.h"

namespace tables {

// The rows the amp gives are kept as they stand; each run of the other rows is one cubic, our own,
// that meets its neighbours' values at the breakpoints and stays monotone between them (Hermite with
// Fritsch-Carlson limited slopes).
// clang-format off
constexpr float kSuperDorrickPowerCurve1Rows[8][4] = {
    {2.74322e-08f, 4.02049e-05f, 0.0107523f, 0.804064f},
    {9.053976e-05f, 0.024255628f, 2.1687572f, 64.86306f},
    {9.053976e-05f, 0.024255628f, 2.1687572f, 64.86306f},
    {-7.0349e-05f, 0.0150537f, 2.91114f, 107.781f},
    {-0.0006165784f, -0.066208825f, -1.1091135f, 41.657467f},
    {-0.0006165784f, -0.066208825f, -1.1091135f, 41.657467f},
    {-0.0006165784f, -0.066208825f, -1.1091135f, 41.657467f},
    {5.41473e-08f, -0.000231838f, 0.0254365f, 47.0219f},
};
// Rows 3 to 6 are one cubic from -49.87021 to 0. Its c of 0 and its d match row 7, so the curve
// passes x = 0 level at -48.6434, without a step or kink.
constexpr float kSuperDorrickPowerCurve2Rows[8][4] = {
    {-5.82757e-08f, -5.02439e-05f, -0.0117185f, -0.828126f},
    {8.673342e-06f, -0.00072336843f, -0.40829194f, -25.022606f},
    {0.000631048f, 0.0814837f, 2.60816f, -5.67725f},
    {0.00027518647f, 0.028713886f, 0.0f, -48.6434f},
    {0.00027518647f, 0.028713886f, 0.0f, -48.6434f},
    {0.00027518647f, 0.028713886f, 0.0f, -48.6434f},
    {0.00027518647f, 0.028713886f, 0.0f, -48.6434f},
    {2.90768e-06f, 0.000105751f, 0.0f, -48.6434f},
};
// Rows 3 and 4 share c and have d = 0, so zero input gives exactly zero and the slope, -57.0933,
// is the same on both sides; stages B and C are joined likewise. At x = -1, row 2 gives -16.20 +
// 47.96 + 2.50 + 20.69 = 54.95 and row 3 gives -2.97 + 0.83 + 57.09 = 54.95.
constexpr float kSuperDorrickStageARows[8][4] = {
    {2.45325e-07f, 1.47195e-06f, 2.9439e-06f, 87.9627f},
    {16.195074f, 47.96146f, -2.4950476f, 20.687355f},
    {16.195074f, 47.96146f, -2.4950476f, 20.687355f},
    {2.97153f, 0.827018f, -57.0933f, 0.0f},
    {3.80571f, -7.4855f, -57.0933f, 0.0f},
    {4.5525837f, 16.200224f, -133.19188f, 58.33428f},
    {4.5525837f, 16.200224f, -133.19188f, 58.33428f},
    {0.043151f, 0.388759f, -7.12392f, -94.918f},
};
constexpr float kSuperDorrickStageBRows[8][4] = {
    {1.14678e-10f, 5.16049e-09f, 7.74074e-08f, 84.7056f},
    {-0.025888246f, -1.2388664f, -19.691425f, -19.293676f},
    {-0.025888246f, -1.2388664f, -19.691425f, -19.293676f},
    {0.0558946f, 0.330875f, -9.94616f, 0.0f},
    {0.0630112f, -0.601871f, -9.94616f, 0.0f},
    {-0.015664091f, 0.9595276f, -19.822882f, 19.366014f},
    {-0.015664091f, 0.9595276f, -19.822882f, 19.366014f},
    {-7.50446e-06f, 0.00388412f, -0.385046f, -112.386f},
};
constexpr float kSuperDorrickStageCRows[8][4] = {
    {0.00909333f, 0.0585871f, 0.0759296f, 87.0918f},
    {-0.8408893f, -15.274936f, -76.021866f, -27.857843f},
    {-0.8408893f, -15.274936f, -76.021866f, -27.857843f},
    {2.36542f, 4.65624f, -35.0274f, 0.0f},
    {0.819126f, -2.42462f, -35.0274f, 0.0f},
    {20.635962f, -137.62318f, 267.96484f, -223.72488f},
    {20.635962f, -137.62318f, 267.96484f, -223.72488f},
    {-0.0297037f, 0.507273f, -2.84495f, -96.4967f},
};
// Unlike the triode curves this one rises, from about -1 at x = -1 to about 1 at x = 1, and zero
// input gives -0.232948, not 0.
constexpr std::array<std::array<float, 4>, 8> kSuperDorrickVintageSplineRows{{
    {-0.17328f, -0.434923f, -0.350005f, -1.088362f},
    {2.3239188f, 5.2516885f, 3.7921937f, -0.11082793f},
    {2.3239188f, 5.2516885f, 3.7921937f, -0.11082793f},
    {-2.185105f, 0.395077f, 2.390632f, -0.232948f},
    {-1.069822f, 0.395077f, 2.390632f, -0.232948f},
    {0.7400743f, -3.0984142f, 3.5708408f, -0.34372932f},
    {0.7400743f, -3.0984142f, 3.5708408f, -0.34372932f},
    {-0.822131f, 1.158083f, 0.150226f, 0.513737f},
}};
// clang-format on

constexpr float kSuperDorrickPowerCurve1Breakpoints[8] = {-90.0f, -68.0f, -60.0f, -52.0046f,
                                                          -35.0f, -28.0f, -10.0f, 0.0f};
// The seventh entry, 0, is a real cut between rows 6 and 7; only the eighth is filler.
constexpr float kSuperDorrickPowerCurve2Breakpoints[8] = {-100.0f, -62.0f, -49.87021f, -38.0f,
                                                          -28.0f,  -19.0f, 0.0f,       0.0f};
constexpr float kSuperDorrickStageABreakpoints[8] = {-2.0f, -1.6f, -1.0f, 0.0f, 1.5f, 1.8f, 2.1f, 0.0f};
constexpr float kSuperDorrickStageBBreakpoints[8] = {-15.0f, -11.0f, -7.5f, 0.0f, 8.0f, 12.5f, 20.0f, 0.0f};
constexpr float kSuperDorrickStageCBreakpoints[8] = {-3.5f, -3.0f, -2.25f, 0.0f, 2.0f, 2.55f, 3.0f, 0.0f};
constexpr std::array<float, 7> kSuperDorrickVintageSplineBreakpoints{-0.6f, -0.35f, -0.2f, 0.0f, 0.2f, 0.35f, 0.6f};

// Low, mid and high gains, then the two corners in Hz. The low gain stays far below the mid gain,
// 0.0219 against 0.322 at the centre, so the bass is held back at every setting.
constexpr float kSuperDorrickGainTable[5][5] = {
    {0.003f, 0.053759f, 0.053759f, 110.0f, 2990.0f},   {0.0075412f, 0.167541f, 0.167541f, 110.0f, 2830.0f},
    {0.0218701f, 0.32187f, 0.32187f, 120.0f, 2810.0f}, {0.024379f, 0.536379f, 0.536379f, 130.0f, 2220.0f},
    {0.0611781f, 1.0f, 0.921178f, 200.0f, 2410.0f},
};

} // namespace tables
