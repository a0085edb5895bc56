/*
 * Supplies the control curves, clipping curves and gains of several delay and reverb effects. A
 * taper turns a knob position into a setting, while a clipping curve is a breakpoint list with one
 * more row of cubic coefficients than it has breakpoints. The arrays are compile-time constants,
 * but the values at the end call std::pow and are filled in only at program start, so code that
 * runs earlier must not depend on them.
 */
#include "tables/DelayReverbTables.h"

#include <cmath>

namespace tables {

// Two straight pieces: 0.03 a step up to 0.15 at the middle entry, then 0.17 a step up to 1, which
// leaves fine control at low mix.
constexpr std::array<float, 11> kConvReverbMixTaper{0.0f,  0.03f, 0.06f, 0.09f, 0.12f, 0.15f,
                                                    0.32f, 0.49f, 0.66f, 0.83f, 1.0f};

constexpr std::array<float, 11> kHaloDepthTaper{0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f};
constexpr std::array<float, 11> kHaloRateTaper{0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.5f, 0.7f, 0.8f, 0.9f, 1.0f};
// Steps of 0.18 up to 1 at the middle entry, then steps of 0.4 up to 3.
constexpr std::array<float, 11> kHaloSaturationDriveTaper{0.1f, 0.28f, 0.46f, 0.64f, 0.82f, 1.0f,
                                                          1.4f, 1.8f,  2.2f,  2.6f,  3.0f};
// Zero only at the first entry and full from the second, so the saturated path is absent at the
// bottom of the knob and complete one step later.
constexpr std::array<float, 11> kHaloSaturationBlendTaper{0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                          1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
// Offsets the drive at the same index: 0.28 * 3.5 = 0.98 at entry 1, 1.0 * 0.6 = 0.6 at entry 5
// and 3.0 * 0.35 = 1.05 at entry 10. From entry 1 up the product stays within 0.6..1.1, so change
// the two tables together.
constexpr std::array<float, 11> kHaloSaturationMakeupTaper{1.0f,  3.5f, 1.85f, 1.2f, 0.85f, 0.6f,
                                                           0.55f, 0.5f, 0.5f,  0.4f, 0.35f};
constexpr std::array<float, 11> kHaloToneTaper{0.0f, 0.03f, 0.06f, 0.09f, 0.12f, 0.15f, 0.4f, 0.6f, 0.7f, 0.85f, 1.0f};

// Stops at 0.96: a loop gain below one makes the repeats die away, here by about 0.35 dB a pass at
// the top setting.
constexpr std::array<float, 11> kRackDelayFeedbackTaper{0.0f,   0.1f,   0.2f,  0.27f,  0.346f, 0.42f,
                                                        0.523f, 0.626f, 0.73f, 0.845f, 0.96f};
// Entries 0 to 10 are zero, 11 to 14 ramp by 0.2 and 15 to 22 are one, so the control acts only
// around its middle. It has 23 entries, so a reader written for the 11-entry tapers would misplace
// the ramp.
constexpr std::array<float, 23> kRackDelayDiffusionTaper{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                         0.0f, 0.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f,
                                                         1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
// In seconds, from about 1.5 to 182 ms, each time between 1.3 and 1.6 times the one before.
constexpr std::array<float, 14> kRackDelayDiffuserTimesSec{0.001519f, 0.00238f,  0.003628f, 0.004807f, 0.007006f,
                                                           0.010544f, 0.014489f, 0.020657f, 0.029705f, 0.042199f,
                                                           0.061269f, 0.087233f, 0.126099f, 0.181995f};

constexpr std::array<float, 3> kDM2ShelfGainTaper{-2.0f, -10.0f, -15.0f};
constexpr std::array<float, 3> kDM2OutputCutoffTaper{4000.0f, 4000.0f, 20000.0f};
// Seven breakpoints split the input into eight segments: row 0 lies below -2, row 7 above 2.25 and
// row i between breakpoints i-1 and i.
constexpr std::array<float, 7> kDM2SoftClipBreakpoints{-2.0f, -1.0f, -0.75f, 0.0f, 1.0f, 1.4f, 2.25f};
// Each row is a, b, c, d of ((a x + b) x + c) x + d. Neighbouring rows meet at their breakpoint:
// at x = 1 rows 4 and 5 both give 0.85, so moving a breakpoint or editing one row alone puts a
// step in the curve. The curve is lopsided, with -1 giving -0.7.
constexpr float kDM2SoftClipRows[8][4]{{-5.191628e-3f, -0.02458294f, 0.1038679f, -0.6234654f},
                                       {-0.0410791f, -0.1572956f, 3.666755e-3f, -0.5801167f},
                                       {1.429766f, 3.951773f, 3.80927f, 0.5872622f},
                                       {-1.031723f, -0.7844821f, 0.8586494f, 0.0f},
                                       {-0.3582027f, 0.3495533f, 0.8586494f, 0.0f},
                                       {-0.594174f, 1.724822f, -1.183974f, 0.9033259f},
                                       {0.01206299f, -0.1370656f, 0.4646376f, 0.5810552f},
                                       {-1.056902e-3f, 1.03733e-3f, 0.04243267f, 0.9813138f}};

constexpr std::array<float, 3> kEchoMachineFeedbackTaper{0.01f, 0.16f, 0.54f};
constexpr std::array<float, 7> kEchoMachineSoftClipBreakpoints{-1.0f, -0.35f, -0.1f, 0.0f, 0.1f, 0.35f, 0.8f};
// The two rows around zero differ only in the sign of b, which makes the curve symmetric within
// -0.1..0.1: either end gives 0.166 in size. Further out the two sides have their own
// coefficients.
constexpr float kEchoMachineSoftClipRows[8][4]{{2.586661e-4f, 6.661328e-3f, 0.04087465f, -0.370528f},
                                               {0.03321747f, 0.2179115f, 0.3644985f, -0.2251955f},
                                               {-1.2069f, 0.7218086f, 1.17297f, -0.05712803f},
                                               {-66.75992f, -6.675992f, 1.66f, 0.0f},
                                               {-66.75992f, 6.675992f, 1.66f, 0.0f},
                                               {-0.5100662f, -1.105067f, 1.228716f, 0.05468911f},
                                               {-0.06086246f, -0.1554915f, 0.3989311f, 0.2095313f},
                                               {4.43229e-4f, -8.392603e-3f, 0.04586583f, 0.3664517f}};

constexpr std::array<float, 7> kEchoplexPreampBreakpoints{-2.43f, -2.15f, -1.45f, 0.0f, 1.45f, 1.86f, 2.15f};
constexpr float kEchoplexPreampRows[8][4]{
    {-0.01333877f, -0.1674999f, -0.6822993f, 7.332361f}, {7.087061f, 46.16431f, 98.70882f, 77.15108f},
    {2.861454f, 14.05612f, 19.24224f, 12.72234f},        {0.1848018f, 0.2428013f, -3.933408f, 5.049819e-5f},
    {0.146063f, -0.2374281f, -3.933408f, 5.049819e-5f},  {8.298279f, -39.09775f, 57.34142f, -31.99767f},
    {5.596628f, -30.92827f, 54.99084f, -38.504f},        {-0.01245134f, 0.2497725f, -1.290818f, -5.873789f}};

// Computed when the program starts, in single precision: the power, then for the pitch bounds the
// product (0.15848932, 1, 31.772007 and 1016.71387; the tests pin each). No other constant's
// initialiser reads them: their readers take them in their constructors.
const float kCloudReverbTankInputGainLeft = std::pow(10.0f, -16.0f / 20.0f);
// Zero until its initialiser has run, so a static object in another file that is built earlier
// could read silence here.
const float kCloudReverbTankInputGainRight = std::pow(10.0f, -16.0f / 20.0f);
const float kCloudReverbWetGain = std::pow(10.0f, 0.0f / 20.0f);

// 32.703 * 2^(-1/24) as the float product of the two factors (each rounded to float): one ulp below
// the nearest float of the exact value, 31.772009.
const float kPitchTrackerMinFreqHz = 32.703f * std::pow(2.0f, -1.0f / 24.0f);
// A factor of 2^(1/24) is half a semitone, so the two bounds widen the range by that much at each
// end.
const float kPitchTrackerMaxFreqHz = 987.77f * std::pow(2.0f, 1.0f / 24.0f);



} // namespace tables
