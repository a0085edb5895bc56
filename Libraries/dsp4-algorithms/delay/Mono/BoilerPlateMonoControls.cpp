#include "delay/Mono/BoilerPlateMonoControls.h"

#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-math/OnePoleMath.h"

namespace boilerplatemono {

// The mix reaches the taper as it comes; past the knob's ends the far gain is silence.
void setMix(Mono& core, MNTaper& mixTaper, float mix) {
    float dry = 0.0f;
    float wet = 0.0f;
    if (std::isnan(mix)) {
        return; // the taper would make both levels not a number for good
    }
    mixTaper.calc(mix, dry, wet);
    core.setWetLevel(delaytime::gainToDb(wet), false);
    core.setDryLevel(delaytime::gainToDb(dry), false);
}

// Taken as it comes within -1..1, held past it (delaylevel::loopFeedback: the line fed back whole
// would grow without bound).
void setFeedback(Mono& core, float feedback, bool immediate) {
    core.setFeedback(delaylevel::loopFeedback(feedback), immediate);
}

// Taken as it comes; a negative cutoff (or a NaN) is refused: the low-pass's pole would be above 1.
void setBright(Mono& core, float hz) {
    if (onepole::isStableCutoff(hz)) {
        core.setCutoff(hz);
    }
}

// Taken as it comes; a NaN or an infinity is ignored (delaylevel::isLineInputGain). A gain that overflows the line
// is caught by the core, which clears the line at the end of that block.
void setAttenuate(Mono& core, float inputGain, bool immediate) {
    if (delaylevel::isLineInputGain(inputGain)) {
        core.setInputGain(inputGain, immediate);
    }
}

} // namespace boilerplatemono
