#pragma once

#include <array>

// Control maps of the Plumes and Blumes overdrives, entry k at knob k/10. The constructors copy each
// into a TaperPiecewiseLinear member; the setters look them up.
namespace tables {

// Plumes: knob -> gain network control, tone network control and output level.
extern const std::array<float, 11> kPlumesGainTaper;
extern const std::array<float, 11> kPlumesToneTaper;
extern const std::array<float, 11> kPlumesLevelTaper;
// The share of the dry signal added to the clipped one, read at the mapped gain (not the knob): always
// the whole of it for Plumes; for Blumes none up to 0.1, rising to all of it at 0.4.
extern const std::array<float, 11> kPlumesBlendTaper;
extern const std::array<float, 11> kBlumesBlendTaper;

} // namespace tables
