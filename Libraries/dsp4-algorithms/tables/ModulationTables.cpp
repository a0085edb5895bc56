#include "tables/ModulationTables.h"

namespace tables {

constexpr std::array<float, 5> kChorusCE5RateTaper{0.257f, 0.777f, 1.354f, 2.729f, 5.747f};
constexpr std::array<float, 2> kChorusCE5DepthScaleTaper{1.0f, 0.8f};
constexpr std::array<float, 5> kChorusCE5HighpassCutoffTaper{97.76f, 185.1f, 381.41f, 615.39f, 976.0f};
constexpr std::array<float, 5> kChorusCE5LowpassCutoffTaper{8880.0f, 5440.0f, 3200.0f, 966.4f, 517.63f};

constexpr std::array<float, 3> kTorvaneRampScaleTaper{1.0f / 3.0f, 1.0f, 3.0f};
constexpr std::array<float, 3> kStereoPannerRampScaleTaper{0.333333f, 1.0f, 3.0f};

constexpr std::array<float, 5> kPhaserPH3StandardRateTaper{0.0001f, 0.25f, 0.6f, 3.93f, 22.0f};
constexpr std::array<float, 5> kPhaserPH3StepRateTaper{0.0001f, 0.14f, 0.6f, 3.93f, 22.0f};
constexpr std::array<float, 5> kPhaserPH3FallRiseRateTaper{0.0001f, 0.125f, 0.3f, 1.3f, 11.0f};
constexpr std::array<float, 5> kPhaserPH3StepCountTaper{13.0f, 13.0f, 11.0f, 3.0f, 3.0f};
constexpr std::array<float, 3> kPhaserPH3RateScaleTaper{1.0f, 1.0f, 0.5f};
constexpr std::array<float, 3> kPhaserPH3FallRiseControlTaper{0.0f, 0.75f, 1.0f};

constexpr int kPhaserPH3SectionCounts[kPhaserPH3ModeGroups][kPhaserPH3StageSettings] = {{2, 4, 5, 3}, {2, 4, 5, 6}};

constexpr PhaserPH3SectionTable kPhaserPH3SectionRestHz = {
    {{375, 375}, {384, 900, 900, 3500}, {375, 750, 1300, 4500, 11000}, {1000, 1100, 4500}},
    {{200, 2000}, {50, 300, 1000, 5000}, {50, 200, 500, 2000, 5000}, {50, 150, 300, 700, 2000, 5000}}};
constexpr PhaserPH3SectionTable kPhaserPH3SectionSweepStartHz = {
    {{80, 80}, {530, 530, 250, 250}, {75, 450, 750, 4000, 11500}, {469.5f, 469.5f, 469.5f}},
    {{20, 200}, {20, 50, 300, 1000}, {20, 50, 200, 500, 2000}, {20, 50, 150, 300, 700, 2000}}};
// In group 1 a section sweeps from the rest frequency of the section below it to that of the section
// above it; the last section ends on a top frequency of its setting (15, 18, 10 and 18 kHz).
constexpr PhaserPH3SectionTable kPhaserPH3SectionSweepEndHz = {
    {{4200, 4200}, {1950, 4750, 7000, 4200}, {2100, 4600, 8000, 13000, 17000}, {4750, 7050, 14000}},
    {{2000, 15000}, {300, 1000, 5000, 18000}, {200, 500, 2000, 5000, 10000}, {150, 300, 700, 2000, 5000, 18000}}};
constexpr PhaserPH3SectionTable kPhaserPH3SectionSweepStartQ = {
    {{0.45f, 0.45f}, {0.5f, 0.5f, 0.07f, 0.07f}, {0.55f, 0.55f, 0.63f, 0.85f, 1.35f}, {0.5f, 0.5f, 0.3f}},
    {{1, 1.5f}, {1, 1, 1, 1.5f}, {1, 1, 1, 1, 1.5f}, {1, 1, 1, 1, 1, 1.5f}}};
constexpr PhaserPH3SectionTable kPhaserPH3SectionSweepEndQ = {
    {{0.5f, 0.5f}, {0.5f, 0.5f, 1, 1}, {0.85f, 1, 2.5f, 4, 5}, {0.28f, 2, 3.25f}},
    {{1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}}};

// Every row runs the same rates but for one point of row 0.
constexpr float kUniVibeRateGrid[kUniVibeRateRows][kUniVibeRateColumns] = {
    {0.8f, 0.88f, 1.12f, 1.45f, 2.18f, 3.125f, 4.3f, 6.1f, 8.3f},
    {0.8f, 0.88f, 1.12f, 1.45f, 2.2f, 3.125f, 4.3f, 6.1f, 8.3f},
    {0.8f, 0.88f, 1.12f, 1.45f, 2.2f, 3.125f, 4.3f, 6.1f, 8.3f},
    {0.8f, 0.88f, 1.12f, 1.45f, 2.2f, 3.125f, 4.3f, 6.1f, 8.3f},
    {0.8f, 0.88f, 1.12f, 1.45f, 2.2f, 3.125f, 4.3f, 6.1f, 8.3f},
    {0.8f, 0.88f, 1.12f, 1.45f, 2.2f, 3.125f, 4.3f, 6.1f, 8.3f}};
constexpr std::array<float, 11> kUniVibeVoicingTaper{0, 0.2f, 0.4f, 0.44f, 0.48f, 0.5f, 0.58f, 0.65f, 0.7f, 0.9f, 1};
constexpr std::array<float, 11> kUniVibeSpeedTaperA{0,     0.06f, 0.125f, 0.237f, 0.35f, 0.5f,
                                                    0.55f, 0.67f, 0.79f,  0.89f,  1};
constexpr std::array<float, 11> kUniVibeSpeedTaperB{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.45f, 0.55f, 0.65f, 0.76f, 0.88f, 1};
constexpr std::array<float, 11> kUniVibeIntensityTaperA{0,     0.15f, 0.3f,  0.4f, 0.51f, 0.62f,
                                                        0.69f, 0.74f, 0.82f, 0.9f, 1};
constexpr std::array<float, 11> kUniVibeIntensityTaperB{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.55f, 0.6f, 0.65f, 0.7f, 1};
constexpr std::array<float, 3> kUniVibeVolumeTaperDb{-60.0f, -5.0f, 0.0f};

constexpr std::array<float, 11> kSmallStoneStage12PlainHz{
    70.3125f, 87.8906f, 111.3281f, 146.4844f, 181.6406f, 234.375f, 304.6875f, 375.0f, 474.6094f, 638.6719f, 773.4375f};
constexpr std::array<float, 10> kSmallStoneStage34PlainHz{445.3125f,  544.9219f,  691.4062f,  867.1875f,  1177.7344f,
                                                          1517.5781f, 1863.2812f, 2414.0625f, 3058.5938f, 4810.5469f};
constexpr std::array<float, 11> kSmallStoneStage12ColourHz{52.7344f,  70.011f,   97.1323f,  131.1991f,
                                                           182.9321f, 240.2344f, 329.7496f, 441.5192f,
                                                           590.8832f, 774.1611f, 1037.1094f};
constexpr std::array<float, 11> kSmallStoneStage34ColourHz{298.8281f,  517.1868f,  614.3688f,  897.5589f,
                                                           1138.2406f, 1494.1406f, 2046.8401f, 2361.6104f,
                                                           3629.3962f, 4912.1113f, 6041.0156f};
constexpr std::array<float, 7> kSmallStoneRateKnobHz{0.165f, 0.215f, 0.342f, 0.393f, 0.58f, 1.81f, 16.78f};

constexpr FittedPiecewiseCubic<10> kKdzFlangerInputCurve{{{0.0011975481f, -0.0055025965f, -0.20227633f, 0.16955514f},
                                                          {-0.024584886f, -0.13243748f, -0.40062666f, 0.074334562f},
                                                          {0.054987073f, -0.13938573f, -0.52732497f, 0.016343554f},
                                                          {0.58922255f, 0.18585545f, -0.52356511f, 0.0f},
                                                          {0.96292549f, -0.52808267f, -0.52356511f, 0.0f},
                                                          {-0.17459223f, 0.52970791f, -0.72821742f, -0.019931775f},
                                                          {-0.029532719f, 0.15620051f, -0.43306711f, -0.085727341f},
                                                          {-7.3613366e-05f, 0.0061954511f, -0.18655616f, -0.21440189f},
                                                          {0.0f, 0.0f, -0.13027105f, 0.30438426f},
                                                          {0.0f, 0.0f, -0.15359302f, -0.25974229f}},
                                                         {-2.0f, -0.7f, -0.4f, 0.0f, 0.5f, 1.1f, 2.0f, 2.8f},
                                                         1.0f,
                                                         -3.2f,
                                                         2.8f};
constexpr FittedPiecewiseCubic<10> kKdzFlangerFeedbackCurve{{{0.00029372165f, 0.0060434844f, 0.041336078f, -5.7420959f},
                                                             {-0.66778463f, -10.358761f, -53.343403f, -96.97435f},
                                                             {-3.6966751f, -54.540291f, -266.79807f, -438.14792f},
                                                             {-0.0025643175f, -0.026939323f, 1.033632f, 0.0f},
                                                             {-0.00089917367f, -0.0080502369f, 1.033632f, 0.0f},
                                                             {-3.63936f, 55.942825f, -285.59058f, 489.15668f},
                                                             {-0.29665905f, 4.6486096f, -24.032511f, 46.127476f},
                                                             {0.00033309709f, -0.0072072167f, 0.051473763f, 5.1165166f},
                                                             {0.0f, 0.0f, 0.0f, -5.8361063f},
                                                             {0.0f, 0.0f, 0.0f, 5.2380681f}},
                                                            {-5.5f, -5.25f, -4.75f, 0.0f, 5.0f, 5.4f, 5.75f, 6.5f},
                                                            1.0f,
                                                            -6.5f,
                                                            6.5f};
constexpr FittedPiecewiseCubic<10> kKdzFlangerOutputCurve{{{0.0f, 0.0f, 0.0f, 5.1331096f},
                                                           {0.30419055f, 1.0772502f, 1.1784647f, 5.5036368f},
                                                           {72.77449f, 273.22757f, 338.276f, 142.87236f},
                                                           {0.26008627f, -0.023925824f, -4.2653346f, 0.0f},
                                                           {0.31938478f, -0.79289818f, -4.2653346f, 0.0f},
                                                           {628.37366f, -2218.6306f, 2604.9561f, -1022.7062f},
                                                           {1.9807158f, -4.0166235f, 0.015319648f, -3.4847057f},
                                                           {0.0f, 0.0f, 0.0f, -5.9110169f},
                                                           {0.0f, 0.0f, 0.0f, 5.1331096f},
                                                           {0.0f, 0.0f, 0.0f, -5.9110169f}},
                                                          {-1.5f, -1.38f, -1.2f, 0.0f, 1.15f, 1.23f, 1.35f, 2.0f},
                                                          1.0f,
                                                          -2.0f,
                                                          2.0f};

} // namespace tables
