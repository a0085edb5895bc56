/*
 * Fills the header's taper structs for two volume stages and the presence control. The values are
 * matched to members by position alone, and every member has the same type, so two swapped lists
 * would still compile and set the wrong parameter. Within a struct, entry k of each list describes
 * the same knob position.
 */
#include "tables/HiwattDR103CanModTables.h"

namespace tables {

// The first two entries of every shelf list are equal, so up to knob 0.25 only the output gain
// moves. It is interpolated in dB: knob 0.125 gives -63.71 dB.
constexpr HiwattVolumeStageTapers kHiwattDR103CanModBrightTapers{{-90.0f, -37.42f, -25.41f, -10.62f, -2.11f},
                                                                 {-30.0f, -30.0f, -31.8f, -31.0f, -26.0f},
                                                                 {35.8f, 35.8f, 30.0f, 34.6f, 58.7f},
                                                                 {2.0f, 2.0f, 2.11f, 2.25f, 2.45f},
                                                                 {-0.5f, -0.5f, -8.0f, -18.5f, -8.0f},
                                                                 {15000.0f, 15000.0f, 9900.0f, 6490.0f, 11400.0f},
                                                                 {1.3f, 1.3f, 1.9f, 1.88f, 1.28f}};

// The high shelf turns from boost to cut and back: 2.3 dB at 0.5, -5.3 dB at 0.75, 4.3 dB at 1.
constexpr HiwattVolumeStageTapers kHiwattDR103CanModNormalTapers{{-85.0f, -30.34f, -19.21f, -7.56f, 0.6f},
                                                                 {-3.3f, -3.3f, -3.2f, -2.8f, -5.0f},
                                                                 {16.0f, 16.0f, 16.0f, 16.0f, 17.0f},
                                                                 {2.0f, 2.0f, 2.0f, 2.0f, 2.2f},
                                                                 {4.4f, 4.4f, 2.3f, -5.3f, 4.3f},
                                                                 {5730.0f, 5730.0f, 11030.0f, 7130.0f, 8300.0f},
                                                                 {2.0f, 2.0f, 1.7f, 1.6f, 1.8f}};

constexpr HiwattPresenceTapers kHiwattDR103CanModPresenceTapers{{0.0f, -1.3f, -1.8f, -1.6f, 0.0f},
                                                                {1390.0f, 1390.0f, 950.0f, 890.0f, 890.0f},
                                                                {3.1f, 3.1f, 3.1f, 3.1f, 1.8f},
                                                                {1.1f, 8.5f, 13.1f, 14.6f, 17.3f},
                                                                {10900.0f, 10900.0f, 8100.0f, 7600.0f, 2550.0f},
                                                                {1.85f, 1.85f, 1.55f, 1.46f, 2.0f}};

} // namespace tables
