/*
 * Tunes the power-supply sag of the amps: three rows of settings and one output gain per amp,
 * bundled with a log tag into one constant. Each constant is the template argument of a supply
 * type in AmpPowerSupplies.h, so a number changed here alters that amp alone, except in the rows
 * the bass amps share. A new supply starts on the middle row, and setSag then picks a row by an
 * index held within 0 to 2. The gains come first because the bundles refer to them.
 */
#include "amp/common/AmpPowerSupplies.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"
#include "tables/PowerSupplyConstants.h"

// The gain of each power-supply class defined here, the single-precision power 10^(dB/20) taken at
// start-up: the output gain of a PowerSupply, read once by its constructor.
namespace tables {
// The exponent is dB/20: -0.175 is -3.5 dB, a factor of about 0.668. AmpSag keeps a reference to
// the gain, not a copy, so a supply must be built after start-up has computed it; a static supply
// in another source file could still read 0.
const float kAc30TbPowerSupplyGain = std::pow(10.0f, -0.175f);
const float kAmpeg66B15PowerSupplyGain = std::pow(10.0f, 0.0f);
const float kAmpeg66B15KVPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kDorrick59PowerSupplyGain = std::pow(10.0f, -0.35f);
const float kDorrickTVKVPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kDR103PowerSupplyGain = std::pow(10.0f, -0.0305f);
const float kJcm800PowerSupplyGain = std::pow(10.0f, -0.05f);
// The one gain above 1: +3 dB, about 1.41. The others run from 1 down to about 0.251 (-12 dB) for
// the Plexi87.
const float kKdz3PowerSupplyGain = std::pow(10.0f, 0.15f);
const float kKelderan65PowerSupplyGain = std::pow(10.0f, -0.5f);
const float kMonsterLitePowerSupplyGain = std::pow(10.0f, 0.0f);
const float kMorvel57PowerSupplyGain = std::pow(10.0f, -0.232f);
const float kMorvel65PowerSupplyGain = std::pow(10.0f, -0.31f);
const float kOr120PowerSupplyGain = std::pow(10.0f, -0.473f);
const float kPlexi87PowerSupplyGain = std::pow(10.0f, -0.6f);
const float kQuenbyPowerSupplyGain = std::pow(10.0f, -0.35f);
const float kRect2PowerSupplyGain = std::pow(10.0f, -0.4f);
const float kSablin57PowerSupplyGain = std::pow(10.0f, -0.52f);
const float kSablin65PowerSupplyGain = std::pow(10.0f, -0.35f);
const float kSeprenSablin61PowerSupplyGain = std::pow(10.0f, -0.175f);
const float kSilvertonePowerSupplyGain = std::pow(10.0f, -0.15f);
const float kSVTPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kWrennet57PowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

// Each row: attack time (s), release time (s), amount, shape. Many amounts and shapes are
// multiples of 1/255 (the device's control steps), kept as the decimals they were tuned as.
// Setting 0 of several amps has the shape 1/255, held here as 0.003922 as every other row of this
// table carries it, the Dorrick59 and Wrennet57 rows included; 0.0039216, the same step to one more
// digit, would leave the shape's knee 0.99552 either way.
using namespace tables;

// The extern declaration in the header gives this const object external linkage, which the supply
// types need to name it from other source files. The 0.0001 s attack is about 5 samples at 48 kHz,
// against 240 for the 0.005 s of setting 0.
const AmpSag kAc30TbSag{
    "Ac30TbPowerSupply",
    {{{0.005f, 0.03f, 1.0f, 0.003922f}, {0.0001f, 0.03f, 0.60784f, 0.078431f}, {0.0001f, 0.03f, 0.17647f, 0.39216f}}},
    kAc30TbPowerSupplyGain};
namespace {
// The bass amps and the MonsterLite share one set of rows.
constexpr SagSettings kBassAmpRows{
    {{0.005f, 0.03f, 0.5f, 0.0117647f}, {0.002f, 0.03f, 0.25f, 0.0980392f}, {0.001f, 0.03f, 0.125f, 0.3921569f}}};
} // namespace

// The rows are copied into each bundle, so an edit to kBassAmpRows reaches all four amps that use
// it once rebuilt. Their gains are all 1, which leaves only the tag to tell the bundles apart.
const AmpSag kAmpeg66B15Sag{"Ampeg66B15PowerSupply", kBassAmpRows, kAmpeg66B15PowerSupplyGain};
const AmpSag kAmpeg66B15KVSag{"Ampeg66B15KVPowerSupply", kBassAmpRows, kAmpeg66B15KVPowerSupplyGain};
const AmpSag kDorrick59Sag{
    "Dorrick59PowerSupply",
    {{{0.005f, 0.03f, 1.0f, 0.003922f}, {0.001f, 0.03f, 0.39216f, 0.19608f}, {0.001f, 0.03f, 0.17647f, 0.39216f}}},
    kDorrick59PowerSupplyGain};
// All three rows are equal, so setSag changes nothing audible on this supply.
const AmpSag kDorrickTVKVSag{"DorrickTVKVPowerSupply",
                             {{{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}},
                             kDorrickTVKVPowerSupplyGain};
// Amount and shape lie far above 1 here, unlike in the other bundles, so a 0 to 1 limit on these
// fields would alter this amp.
const AmpSag kSeprenSablin61Sag{
    "SeprenSablin61PowerSupply",
    {{{0.07f, 0.111f, 20.0f, 22.0f}, {0.052f, 0.111f, 15.0f, 22.0f}, {0.052f, 0.111f, 11.0f, 22.0f}}},
    kSeprenSablin61PowerSupplyGain};
// Wrennet57 passes its sag index on unchecked and relies on the clamp: 7 picks the last row, -1
// the first. Amount and shape of the middle row are 110/255 and 100/255.
const AmpSag kWrennet57Sag{
    "Wrennet57PowerSupply",
    {{{0.005f, 0.03f, 1.0f, 0.003922f}, {0.05f, 0.2f, 0.43137f, 0.39216f}, {0.05f, 0.18f, 0.29412f, 0.58824f}}},
    kWrennet57PowerSupplyGain};
// Setting 1 keeps the times of setting 0, while setting 2 keeps the amount of setting 1 (200/255)
// and slows both times.
const AmpSag kDR103Sag{
    "DR103PowerSupply",
    {{{0.005f, 0.03f, 1.0f, 0.003922f}, {0.005f, 0.03f, 0.784314f, 0.019608f}, {0.05f, 0.2f, 0.784314f, 0.392157f}}},
    kDR103PowerSupplyGain};
const AmpSag kSablin57Sag{
    "Sablin57PowerSupply",
    {{{0.005f, 0.03f, 0.784314f, 0.019608f}, {0.05f, 0.2f, 0.313725f, 0.717647f}, {0.05f, 0.2f, 0.156863f, 0.784314f}}},
    kSablin57PowerSupplyGain};
const AmpSag kSablin65Sag{
    "Sablin65PowerSupply",
    {{{0.005f, 0.18f, 1.0f, 0.003922f}, {0.0001f, 0.18f, 0.58824f, 0.11765f}, {0.0001f, 0.18f, 0.19608f, 0.35294f}}},
    kSablin65PowerSupplyGain};
// The times do not follow the setting number: the middle row is the slowest.
const AmpSag kMorvel65Sag{
    "Morvel65PowerSupply",
    {{{0.005f, 0.03f, 1.0f, 0.0039216f}, {0.05f, 0.18f, 0.588235f, 0.117647f}, {0.0001f, 0.03f, 0.176471f, 0.352941f}}},
    kMorvel65PowerSupplyGain};
const AmpSag kKdz3Sag{"Kdz3PowerSupply",
                      {{{0.005f, 0.03f, 1.0f, 0.007843f},
                        {0.0001f, 0.03f, 0.117647f, 0.588235f},
                        {0.0001f, 0.03f, 0.058824f, 0.784314f}}},
                      kKdz3PowerSupplyGain};
const AmpSag kJcm800Sag{"Jcm800PowerSupply",
                        {{{0.005f, 0.03f, 0.58824f, 0.007843f},
                          {0.0001f, 0.18f, 0.19608f, 0.39216f},
                          {0.0001f, 0.18f, 0.098039f, 0.58824f}}},
                        kJcm800PowerSupplyGain};
// Shares the bass rows but uses the plain supply, so its tag is not logged and its owner provides
// the gain buffer.
const AmpSag kMonsterLiteSag{"MonsterLitePowerSupply", kBassAmpRows, kMonsterLitePowerSupplyGain};
const AmpSag kOr120Sag{"Or120PowerSupply",
                       {{{0.005f, 0.03f, 0.7843137f, 0.0078431f},
                         {0.05f, 0.2f, 0.3137255f, 0.7176471f},
                         {0.05f, 0.2f, 0.1568627f, 0.7843137f}}},
                       kOr120PowerSupplyGain};
const AmpSag kPlexi87Sag{"Plexi87PowerSupply",
                         {{{0.005f, 0.03f, 0.98039f, 0.0078431f},
                           {0.0001f, 0.03f, 0.11765f, 0.58824f},
                           {0.0001f, 0.03f, 0.058824f, 0.78431f}}},
                         kPlexi87PowerSupplyGain};
const AmpSag kKelderan65Sag{"Kelderan65PowerSupply",
                            {{{0.005f, 0.03f, 1.0f, 0.00392157f},
                              {0.0001f, 0.18f, 0.588236f, 0.0784314f},
                              {0.0001f, 0.18f, 0.254902f, 0.3137255f}}},
                            kKelderan65PowerSupplyGain};
const AmpSag kRect2Sag{"Rect2PowerSupply",
                       {{{0.005f, 0.03f, 0.58824f, 0.011765f},
                         {0.0001f, 0.03f, 0.2549f, 0.098039f},
                         {0.0001f, 0.03f, 0.17647f, 0.39216f}}},
                       kRect2PowerSupplyGain};
const AmpSag kSVTSag{"SVTPowerSupply", kBassAmpRows, kSVTPowerSupplyGain};
// The same steps as the Sablin57 rows, rounded to fewer digits; the gain is what separates the
// two.
const AmpSag kSilvertoneSag{
    "SilvertonePowerSupply",
    {{{0.005f, 0.03f, 0.784314f, 0.019608f}, {0.05f, 0.2f, 0.31373f, 0.71765f}, {0.05f, 0.2f, 0.15686f, 0.78431f}}},
    kSilvertonePowerSupplyGain};
const AmpSag kQuenbySag{"QuenbyPowerSupply",
                        {{{0.005f, 0.03f, 0.980392f, 0.019608f},
                          {0.0001f, 0.02f, 0.039216f, 0.392157f},
                          {0.0001f, 0.03f, 0.027451f, 0.470588f}}},
                        kQuenbyPowerSupplyGain};
const AmpSag kMorvel57Sag{
    "Morvel57PowerSupply",
    {{{0.005f, 0.03f, 0.45098f, 0.0196078f}, {0.05f, 0.2f, 0.31373f, 0.71765f}, {0.05f, 0.2f, 0.15686f, 0.78431f}}},
    kMorvel57PowerSupplyGain};

// Receives the setting before it is clamped: setSag(7) logs 7 although row 2 is applied. The
// constructor of a block supply calls setSag(1), so building one also leaves a record.
void logSagSetting(const char* className, int setting) {
    vlx::VelmarLogger::log(className, "setSag(%d)", setting);
}
