#pragma once

#include <array>

#include "common/CircuitSection.h"

// The classic treble/bass/middle tone network (a 220k treble pot with 470 pF, a 1M bass pot, a 25k mid pot,
// a 33k slope resistor and two 22 nF capacitors) in the closed form of its nodal solution, third order,
// with a load position v that scales every numerator term (a master or volume pot behind it; 1 for none).
// Positions are the pots' rotations; the analogue network, for a CircuitSection to take.
CircuitSection<3>::Analog threeKnobToneNetwork(double bass, double mid, double treble, double load);
