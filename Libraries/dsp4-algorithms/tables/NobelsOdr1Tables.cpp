#include "tables/NobelsOdr1Tables.h"

namespace tables {

constexpr std::array<float, 11> kNobelsOdr1LevelTaper{0.0f,         0.005028613f, 0.035771687f, 0.06497766f,
                                                      0.095872514f, 0.12129819f,  0.14603889f,  0.35295048f,
                                                      0.61753833f,  0.998007f,    1.0f};

constexpr std::array<float, 11> kNobelsOdr1SpectrumLowShelfGain{8.4f, 8.4f, 8.65f, 7.1f,  6.4f, 6.85f,
                                                                6.5f, 6.0f, 4.12f, 7.88f, 7.58f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumLowShelfFrequency{68.0f, 68.0f, 61.0f, 61.0f,  60.0f, 68.0f,
                                                                     76.0f, 76.0f, 60.0f, 100.0f, 100.0f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumLowShelfQ{3.5f, 3.5f,  2.9f,  2.9f,  2.5f, 2.5f,
                                                             2.0f, 2.06f, 2.12f, 2.12f, 2.12f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumPeak1Gain{-5.34f, -5.34f, -3.1f, -3.1f, -2.6f, -1.38f,
                                                             -0.82f, 0.0f,   0.82f, 7.48f, 7.78f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumPeak1Frequency{375.0f, 375.0f, 320.0f, 290.0f, 312.0f, 298.0f,
                                                                  298.0f, 298.0f, 335.0f, 317.0f, 317.0f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumPeak1Q{0.42f, 0.42f, 0.5f, 0.5f, 0.42f, 0.42f,
                                                          0.42f, 0.42f, 1.0f, 1.1f, 1.1f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumPeak2Gain{4.38f, 4.38f,  1.95f,  1.52f, 0.6f, 0.0f,
                                                             0.0f,  -0.91f, -2.75f, -2.6f, -3.0f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumPeak2Frequency{725.0f, 725.0f, 720.0f, 732.0f, 720.0f, 720.0f,
                                                                  720.0f, 690.0f, 690.0f, 672.0f, 672.0f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumPeak2Q{1.28f, 1.28f, 1.48f, 1.6f, 1.6f, 1.5f,
                                                          1.5f,  0.8f,  0.8f,  0.8f, 0.8f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumHighShelf1Gain{-0.92f, -0.92f, -12.42f, -12.52f, -8.99f, -9.94f,
                                                                  -4.75f, -5.58f, -1.2f,   11.29f,  11.55f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumHighShelf1Frequency{
    1680.0f, 1680.0f, 2280.0f, 2280.0f, 2280.0f, 8290.0f, 3250.0f, 10290.0f, 4500.0f, 1680.0f, 1680.0f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumHighShelf1Q{1.5f, 1.5f, 2.1f, 1.5f, 1.5f, 0.4f,
                                                               1.2f, 0.6f, 3.2f, 2.4f, 2.4f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumHighShelf2Gain{-19.2f, -19.2f, 2.5f, 5.5f,  5.5f, 3.5f,
                                                                  3.2f,   2.0f,   2.0f, -5.1f, -5.1f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumHighShelf2Frequency{
    3820.0f, 3820.0f, 5520.0f, 7820.0f, 7820.0f, 9920.0f, 12920.0f, 12600.0f, 12600.0f, 11500.0f, 12010.0f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumHighShelf2Q{1.95f, 1.95f, 1.3f, 2.1f,  2.1f, 2.6f,
                                                               2.1f,  2.1f,  3.1f, 2.12f, 2.12f};
constexpr std::array<float, 11> kNobelsOdr1SpectrumOutputGain{
    0.38681f, 0.38681f, 0.43152f, 0.52481f, 0.58546f, 0.57544f, 0.59566f, 0.63826f, 0.84139f, 0.48697f, 0.48697f};

} // namespace tables
