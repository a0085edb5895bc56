/*
 * Supplies the knob curves and sag presets of one amp as constant arrays. The twelve entries stand
 * 1/11 apart, so knob 0.5 falls between two of them: position 5.5 on the master curve gives (0.515
 * + 0.625) / 2 = 0.57.
 */
#include "tables/PellumIVTables.h"

namespace tables {

constexpr std::array<float, 12> kPellumIVMasterTaper{0.0f,   0.05f,  0.15f, 0.265f, 0.39f,  0.515f,
                                                     0.625f, 0.725f, 0.8f,  0.9f,   0.985f, 1.0f};
// Not monotonic: it peaks at 2.3 dB at knob 9/11, dips to 0.4 and ends at 1.3. At knob 0 this end
// and the Nyquist end are both -60 dB, so the shelf is a plain 60 dB cut there.
constexpr std::array<float, 12> kPellumIVShelfADcTaper{-60.0f, -20.0f, -11.0f, -9.0f, -7.0f, -5.0f,
                                                       -3.0f,  0.0f,   2.1f,   2.3f,  0.4f,  1.3f};
constexpr std::array<float, 12> kPellumIVShelfAPiTaper{-60.0f, -47.0f, -33.0f, -29.0f, -23.0f, -23.0f,
                                                       -23.0f, -15.0f, -12.0f, -8.2f,  -2.7f,  0.0f};
constexpr std::array<float, 12> kPellumIVShelfAFreqTaper{150.0f, 150.0f, 150.0f, 150.0f, 150.0f, 150.0f,
                                                         150.0f, 150.0f, 150.0f, 150.0f, 100.0f, 100.0f};
constexpr std::array<float, 12> kPellumIVShelfBDcTaper{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                       0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
// With 0 dB at DC throughout, shelf B acts on the highs alone. Where this entry is 0 too, at knob
// 0, 10/11 and 1, the shelf is flat and its centre frequency has no effect.
constexpr std::array<float, 12> kPellumIVShelfBPiTaper{0.0f,  40.0f, 28.0f, 26.0f, 18.0f, 22.0f,
                                                       24.0f, 20.0f, 15.0f, 3.0f,  0.0f,  0.0f};
constexpr std::array<float, 12> kPellumIVShelfBFreqTaper{7000.0f, 7000.0f,  7000.0f,  7000.0f,  7000.0f, 7000.0f,
                                                         7000.0f, 10000.0f, 10000.0f, 14000.0f, 8000.0f, 8000.0f};
constexpr std::array<float, 12> kPellumIVMillerGainTaper{0.0f, -2.0f, 0.0f, 0.0f, 0.0f,  0.0f,
                                                         0.0f, 0.0f,  0.0f, 0.0f, -1.0f, -3.0f};
constexpr std::array<float, 12> kPellumIVMillerFreqTaper{5500.0f, 5500.0f, 5500.0f, 5500.0f, 5500.0f, 5500.0f,
                                                         5500.0f, 6500.0f, 6500.0f, 6500.0f, 6500.0f, 7000.0f};

// The presets differ only in the third column, the threshold, which falls from 6 to 2.
constexpr float kPellumIVSag[3][4] = {
    {0.0045f, 0.016f, 6.0f, 2.0f},
    {0.0045f, 0.016f, 4.5f, 2.0f},
    {0.0045f, 0.016f, 2.0f, 2.0f},
};

} // namespace tables
