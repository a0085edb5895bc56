#pragma once

#include <vector>

// The cut taper of the power stage that AC30Brilliant and AC30Normal share: Cut knob (held within
// 1e-7..0.999999 by each cut filter) -> cut potentiometer position, entry k at k/31. Each of the stage's two
// cut filters copies it into a TaperPiecewiseLinear in its constructor. Defined in tables/AC30Tables.cpp
// with the other AC30 lists; an immutable vector built during static initialisation.
namespace tables {

extern const std::vector<float> kAC30CutTaper;

} // namespace tables
