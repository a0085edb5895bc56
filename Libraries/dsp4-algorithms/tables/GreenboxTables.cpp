/*
 * Supplies the fixed clip gains and tone rows of one drive and the shelf settings of another, as
 * plain constants whose external linkage comes from the header's extern declarations.
 */
#include "tables/GreenboxTables.h"

namespace tables {

constexpr float kGreenboxPreClipGain = 3.1622777f;
constexpr float kGreenboxPostClipGain = 0.089125104f;

// The three low-shelf lists are read at the same knob position, so their entries belong together:
// drive 0.65 lies between entries 6 and 7 and gives -0.5 dB at 30 Hz.
constexpr std::array<float, 11> kGreenbox10LowShelfGain{-6.0f, -6.0f, -4.0f, -4.0f, -4.0f, -3.0f,
                                                        -1.0f, 0.0f,  0.0f,  0.0f,  0.0f};
constexpr std::array<float, 11> kGreenbox10LowShelfFrequency{75.0f, 70.0f, 70.0f, 68.0f, 65.0f, 80.0f,
                                                             60.0f, 0.0f,  0.0f,  0.0f,  0.0f};
constexpr std::array<float, 11> kGreenbox10LowShelfQ{0.6f, 0.6f, 0.65f, 0.6f, 0.6f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f};
// Only the last step lifts the treble: tone 0.95 gives 0.75 dB at 3125 Hz, halfway between entries
// 9 and 10.
constexpr std::array<float, 11> kGreenbox10OutputShelfGain{1.2f, 0.7f, 0.3f, 0.0f, 0.0f, 0.0f,
                                                           0.0f, 0.0f, 0.0f, 0.0f, 1.5f};
constexpr std::array<float, 11> kGreenbox10OutputShelfFrequency{250.0f, 250.0f, 250.0f, 250.0f, 250.0f, 250.0f,
                                                                250.0f, 250.0f, 250.0f, 250.0f, 6000.0f};
constexpr std::array<float, 11> kGreenbox10OutputShelfQ{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                                                        0.5f, 0.5f, 0.5f, 0.5f, 0.7f};

// Row 2 has equal gains in all bands, and row 4 silences the mid band.
constexpr float kGreenboxToneRows[5][5]{
    {0.1856023f, 0.08760229f, 0.014f, 510.0f, 1120.0f},
    {0.1855623f, 0.1295623f, 0.1155623f, 270.0f, 3840.0f},
    {0.1870826f, 0.1870826f, 0.1870826f, 140.0f, 3040.0f},
    {0.1854761f, 0.2974761f, 0.3134761f, 470.0f, 2170.0f},
    {0.1833469f, 0.0f, 1.0f, 1120.0f, 2130.0f},
};

} // namespace tables
