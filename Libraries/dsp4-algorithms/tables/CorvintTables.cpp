/*
 * Supplies the amp's control curves as compile-time constants, one value per tenth of the knob. In
 * the grouped tables the outer index picks the quantity and the inner one the knob step, so one
 * knob setting is a column read across all rows. Rows that chains have in common are written once
 * and copied by value into each table that uses them, which requires the source row to be
 * constexpr and defined above its user.
 */
#include "tables/CorvintTables.h"

namespace tables {
namespace {

// clang-format off
constexpr CorvintTaper kBlueLow = {0.000006f, 0.007117f, 0.017883f, 0.049336f, 0.091519f, 0.141962f, 0.192478f, 0.355826f, 0.613569f, 0.876844f, 0.999999f};
// Close to linear, unlike the Low row: at knob 0.5 this pot stands at 0.501592 and Low at
// 0.141962.
constexpr CorvintTaper kBlueMid = {0.000051f, 0.063694f, 0.166401f, 0.269904f, 0.376194f, 0.501592f, 0.620223f, 0.726911f, 0.834395f, 0.93551f, 0.999999f};
constexpr CorvintTaper kBlueHigh = {0.000006f, 0.065753f, 0.165876f, 0.272709f, 0.384534f, 0.5f, 0.611293f, 0.721358f, 0.826923f, 0.939444f, 0.999999f};
// clang-format on

} // namespace

// clang-format off
constexpr std::array<CorvintTaper, 9> kCorvintPresenceTapers = {{
    {0.0f, 0.2f, 0.83f, 1.7f, 2.86f, 3.16f, 3.54f, 3.92f, 4.32f, 4.57f, 4.76f},
    {250.0f, 250.0f, 250.0f, 290.0f, 390.0f, 440.0f, 500.0f, 571.0f, 590.0f, 590.0f, 597.0f},
    {0.707f, 0.707f, 0.707f, 0.707f, 0.65f, 0.65f, 0.61f, 0.56f, 0.56f, 0.56f, 0.56f},
    {0.0f, 0.0f, -0.15f, -0.3f, -0.45f, -0.5f, -0.7f, -0.75f, -0.8f, -0.95f, -0.95f},
    {60.0f, 60.0f, 65.0f, 89.0f, 96.0f, 104.0f, 115.0f, 120.0f, 127.0f, 145.0f, 145.0f},
    {0.3f, 0.3f, 0.707f, 0.707f, 0.707f, 0.707f, 0.707f, 0.63f, 0.5f, 0.45f, 0.45f},
    {0.0f, 0.0f, 0.0f, 0.55f, 1.0f, 1.14f, 1.35f, 1.71f, 2.09f, 2.2f, 2.4f},
    {3990.0f, 3990.0f, 3990.0f, 3178.0f, 3178.0f, 3400.0f, 3500.0f, 3500.0f, 3700.0f, 3700.0f, 3700.0f},
    {0.5f, 0.5f, 0.5f, 0.27f, 0.27f, 0.2f, 0.2f, 0.2f, 0.22f, 0.22f, 0.22f},
}};

// Rows come in threes (gain, frequency, Q), shelf first. At knob 0.5 the column reads 4.81 dB, 480
// Hz, Q 0.5 for the shelf and 1.2 dB, 55 Hz, Q 0.35 for the bell. Both gains are 0 dB at knob 0
// and 0.1, so the stage is flat there whatever the other rows hold.
constexpr std::array<CorvintTaper, 6> kCorvintResonanceTapers = {{
    {0.0f, 0.0f, 1.54f, 3.45f, 4.49f, 4.81f, 5.03f, 5.22f, 5.22f, 5.22f, 5.22f},
    {1400.0f, 1400.0f, 1400.0f, 690.0f, 520.0f, 480.0f, 450.0f, 450.0f, 440.0f, 420.0f, 420.0f},
    {0.707f, 0.707f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
    {0.0f, 0.0f, 0.2f, 0.71f, 1.05f, 1.2f, 1.25f, 1.32f, 1.17f, 1.22f, 2.97f},
    {60.0f, 60.0f, 55.0f, 55.0f, 55.0f, 55.0f, 55.0f, 55.0f, 55.0f, 55.0f, 55.0f},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.35f, 0.35f, 0.36f, 0.36f, 0.36f, 0.36f, 0.36f},
}};

// Filled by position, and all four fields are floats, so reordering the struct would swap values
// without a compile error.
constexpr CorvintSagSetting kCorvintSag = {0.033f, 0.193f, 38.0f, 1.4f};

constexpr CorvintTaper kCorvintBlueGainPotTaper = {0.000002f, 0.018f, 0.045f, 0.129f, 0.235f, 0.335f, 0.445f, 0.587f, 0.727723f, 0.897944f, 0.999999f};
// Read at the same knob as the pot above, and runs against it: at 0.5 the pot is at 0.335 with
// 2.75 dB of shelf, and from 0.9 up the shelf is flat.
constexpr CorvintTaper kCorvintBlueGainShelfTaper = {6.0f, 6.0f, 5.0f, 4.3f, 3.0f, 2.75f, 1.65f, 1.2f, 0.5f, 0.0f, 0.0f};
constexpr CorvintTaper kCorvintGreenGainPotTaper = {0.000002f, 0.018675f, 0.041804f, 0.121482f, 0.229865f, 0.337463f, 0.429865f, 0.583458f, 0.823877f, 0.985404f, 0.999999f};
// Rises much later than Blue's: 0.062914 against 0.335 at knob 0.5, with most of the travel above
// 0.7.
constexpr CorvintTaper kCorvintRedGainPotTaper = {0.000002f, 0.00555f, 0.010011f, 0.025011f, 0.043075f, 0.062914f, 0.083409f, 0.195387f, 0.523441f, 0.814839f, 0.999999f};
// Matches the Red gain row except at knob 0.1 and 1, so it needs its own values and cannot be a
// copy.
constexpr CorvintTaper kCorvintBlueSecondPotTaper = {0.000002f, 0.003667f, 0.010011f, 0.025011f, 0.043075f, 0.062914f, 0.083409f, 0.195387f, 0.523441f, 0.814839f, 1.0f};
// A copy of the Blue gain row, so editing that row changes the Red chain as well.
constexpr CorvintTaper kCorvintRedSecondPotTaper = kCorvintBlueGainPotTaper;

constexpr std::array<CorvintTaper, 4> kCorvintBlueTonestackTapers = {{
    kBlueLow, kBlueMid, kBlueHigh,
    {0.000001f, 0.01425f, 0.04788f, 0.1223f, 0.2222f, 0.3377f, 0.4542f, 0.5621f, 0.7065f, 0.8438f, 0.999999f},
}};
// Differs from Blue only in the last row, Volume; a change to the shared rows reaches both chains.
constexpr std::array<CorvintTaper, 4> kCorvintGreenTonestackTapers = {{
    kBlueLow, kBlueMid, kBlueHigh,
    {0.000001f, 0.01342f, 0.03833f, 0.1177f, 0.2265f, 0.3473f, 0.4518f, 0.5641f, 0.7115f, 0.9019f, 0.999999f},
}};
constexpr std::array<CorvintTaper, 4> kCorvintRedTonestackTapers = {{
    {0.000002f, 0.005346f, 0.011037f, 0.027465f, 0.046889f, 0.068779f, 0.090207f, 0.224078f, 0.532028f, 0.849078f, 0.999999f},
    {0.000057f, 0.063256f, 0.175349f, 0.315349f, 0.444651f, 0.573023f, 0.706512f, 0.826512f, 0.950233f, 0.975349f, 0.999999f},
    {0.000006f, 0.063417f, 0.168439f, 0.267577f, 0.376298f, 0.495062f, 0.603488f, 0.711914f, 0.825383f, 0.919521f, 0.999999f},
    {0.000001f, 0.0296f, 0.0635f, 0.146f, 0.2429f, 0.3246f, 0.4117f, 0.5558f, 0.7207f, 0.8953f, 0.999999f},
}};
// clang-format on

} // namespace tables
