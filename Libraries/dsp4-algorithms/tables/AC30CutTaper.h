#pragma once

#include <vector>

// The cut taper of the power stage that AC30Brilliant and AC30Normal share: Cut knob (held within
// 1e-7..0.999999 by each cut filter) -> cut potentiometer position, entry k at k/31. Each of the stage's two
// cut filters copies it into a TaperPiecewiseLinear in its constructor. Defined here, in the header that the
// cut filter's, the power stage's and both algorithms' sources include: an inline immutable vector, one
// object for the whole program, built during static initialisation (no static initialiser reads it).
namespace tables {

inline const std::vector<float> kAC30CutTaper{
    0.0f,        0.00104384f, 0.00104384f, 0.00417537f, 0.01356994f, 0.02087683f, 0.03340292f, 0.04279749f,
    0.05219207f, 0.0605428f,  0.07098121f, 0.07724426f, 0.08768267f, 0.09707724f, 0.10647182f, 0.11377871f,
    0.11899791f, 0.12839247f, 0.13987474f, 0.16492693f, 0.21294363f, 0.29749477f, 0.37891442f, 0.46659708f,
    0.55636746f, 0.6482255f,  0.73977035f, 0.841858f,   0.9273486f,  0.9943424f,  1.0f,        1.0f};

} // namespace tables
