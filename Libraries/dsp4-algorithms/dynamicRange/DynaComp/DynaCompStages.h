#pragma once

#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/OmegaJunction.h"

// The two stages of DynaComp's circuit that the design names by their role. Each is the math
// library's class under the stage's own name, adding nothing, so its arithmetic stays the shared
// one. One owner thread; neither allocates, locks or logs.

// The transistor input stage: the diode equation with series resistance (series resistance, second
// resistance, saturation current, upper rail, sample rate, ideality factor, thermal voltage), the
// input limited to the rail, solved in closed form with the Wright omega function.
class OmegaDiodeStage : public OmegaJunction {
public:
    using OmegaJunction::OmegaJunction;
};

// The rectifier's follower: attack and release steps on the rectified current (attack s, release s,
// scale, sample rate; coefficients 1 - exp(-1 / (t rate))), the result held at most at 7.27e-05. Its
// state starts at 1; the owner writes it with setState.
class BoundedEnvelopeFollower : public AttackReleaseGainWithCeiling {
public:
    using AttackReleaseGainWithCeiling::AttackReleaseGainWithCeiling;
};
