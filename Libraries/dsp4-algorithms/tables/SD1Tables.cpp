/*
 * Knob curves for one overdrive pedal, held as compile-time arrays.
 */
#include "tables/SD1Tables.h"

namespace tables {

// Starts just above 0, as the tone and level tapers do, so none of the three pot positions reaches
// zero.
constexpr std::array<float, 9> kSD1DrivePotTaper{3.93e-6f, 0.0611f,  0.2953f,  0.4653f, 0.6725f,
                                                 0.8053f,  0.9275f, 0.9675f, 1.0f};
constexpr std::array<float, 9> kSD1DriveGainTaper{0.28f,    0.6f,    1.0902f, 1.0902f, 1.0902f,
                                                  1.0902f, 1.0902f, 1.0902f, 1.0902f};
constexpr std::array<float, 9> kSD1ClipGainTaper{5.2f, 1.5f, 1.0f, 0.97f, 0.97f, 0.97f, 0.97f, 0.97f, 0.97f};
// Five points, so steps of a quarter knob; the nine-point tapers step by an eighth.
constexpr std::array<float, 5> kSD1ToneTaper{0.000148f, 0.0522f, 0.5292f, 0.9531f, 1.0f};
constexpr std::array<float, 9> kSD1LevelTaper{0.000354f, 0.0408f, 0.1925f, 0.3383f, 0.4907f,
                                              0.67f,     0.7854f, 0.9367f, 1.0f};

} // namespace tables
