/*
 * Supplies knob curves and dry-blend curves for two overdrives. The blend curves take the output
 * of a gain mapping as their input, so a change to that mapping also shifts the blend.
 */
#include "tables/PlumesTables.h"

namespace tables {

constexpr std::array<float, 11> kPlumesGainTaper{1.327886e-06f, 9.029622e-03f, 3.472932e-02f, 5.607763e-02f,
                                                 7.885598e-02f, 0.1055158f,    0.2408580f,    0.4739530f,
                                                 0.7477018f,    0.9509704f,    1.0f};
constexpr std::array<float, 11> kPlumesToneTaper{6.890216e-05f, 1.727147e-02f, 4.644005e-02f, 8.158015e-02f,
                                                 0.2636656f,    0.4607258f,    0.7009646f,    0.9173174f,
                                                 0.9425815f,    0.9784107f,    1.0f};
constexpr std::array<float, 11> kPlumesLevelTaper{2.378490e-05f, 5.853154e-04f, 9.906929e-02f, 0.2165460f,
                                                  0.3547053f,    0.4519131f,    0.5842813f,    0.7290589f,
                                                  0.8428128f,    0.9927611f,    1.0f};
// Constant, so the lookup gives 1 whatever the gain.
constexpr std::array<float, 11> kPlumesBlendTaper{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
// A mapped gain of 0.24 is position 2.4, between 0.3 and 0.6, and gives a dry share of 0.42.
constexpr std::array<float, 11> kBlumesBlendTaper{0.0f, 0.0f, 0.3f, 0.6f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

} // namespace tables
