#pragma once

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SamplePipeline.h"
#include "dsp4-math/SVStep.h"

// Single-sample forms of the block filters, for the oversampled chains that run a few stages per pass
// sample by sample. One pass per filter waits on each filter's feedback in turn; a pass through three
// or so lets their independent feedback paths overlap, while a pass through a whole chain is so long
// per sample that the processor no longer overlaps successive samples. Each step does its block form's
// arithmetic in the same order, so a pass's output is bit for bit the output of the passes it replaces.
// The state-variable filter's step, SVStep, is dsp4-math's (the drives use it too).

// One sample of OnePoleLag::processHighPass: the input less its lag.
inline float highPassStep(OnePoleLag& lag, float x) {
    return x - lag.process(x);
}

// x = step(x) over [first, last), in place.
template <typename Step> void eachSample(float* first, float* last, Step step) {
    for (; first != last; ++first) {
        *first = step(*first);
    }
}
