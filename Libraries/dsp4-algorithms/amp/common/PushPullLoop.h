#pragma once

#include <cmath>

#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/UpDownSampler.h"

// The oversampled feedback loop of the Alcorn power amps: every input sample held for Factor
// sub-steps, each v = in(x) - 0.10869565·fb, fb = stage(v) (the two branches with their
// grid-conduction shifts and the idle offset), o = out(fb); the last o of a sample is its output.
// A non-finite feedback or shift resets the loop (feedback, both shifts' states and both filters).
namespace pushpull {

inline bool loopFinite(float feedback, const CurveStageSettings& shiftA, const CurveStageSettings& shiftB) {
    return std::isfinite(feedback) && std::isfinite(shiftA.bias) && std::isfinite(shiftB.bias);
}

// One input sample through the loop; returns o of the last sub-step (0 where the loop reset).
template <int Factor, typename Filter, typename Stage>
float loopStep(float x, Filter& in, Filter& out, float& feedback, CurveStageSettings& shiftA,
               CurveStageSettings& shiftB, Stage stage) {
    float o = 0.0f;
    for (int pass = 0; pass < Factor; ++pass) {
        feedback = stage(in.process(x) - 0.10869565f * feedback);
        o = out.process(feedback);
    }
    // A non-finite sample must not hold the feedback loop at NaN for good.
    if (!loopFinite(feedback, shiftA, shiftB)) {
        feedback = 0.0f;
        shiftA.bias = 0.0f;
        shiftB.bias = 0.0f;
        in.reset();
        out.reset();
        o = 0.0f;
    }
    return o;
}

// loopStep over the block, bit for bit: the in cascade's input does not depend on the feedback, so
// it runs over the held samples first, then the loop, then the out cascade over the block. w holds
// Factor·n floats. Writes emit(o) for each sample and returns true; false (the loop's state as it
// was, the block untouched) where a non-finite value would have reset the loop.
template <int Factor, typename Filter, typename Stage, typename Emit>
bool loopBlock(float* block, int n, float* w, Filter& in, Filter& out, float& feedback, CurveStageSettings& shiftA,
               CurveStageSettings& shiftB, Stage stage, Emit emit) {
    const int m = Factor * n;
    const Filter inBefore = in;
    const CurveStageSettings shiftABefore = shiftA;
    const CurveStageSettings shiftBBefore = shiftB;
    Upsampler().upsample(block, w, n, Factor);
    in.process(w, w + m, w);
    float f = feedback;
    for (int i = 0; i < n; ++i) {
#pragma GCC unroll 4
        for (int pass = 0; pass < Factor; ++pass) {
            float& slot = w[Factor * i + pass];
            f = stage(slot - 0.10869565f * f);
            slot = f;
        }
        if (!loopFinite(f, shiftA, shiftB)) {
            in = inBefore;
            shiftA = shiftABefore;
            shiftB = shiftBBefore;
            return false;
        }
    }
    feedback = f;
    out.process(w, w + m, w);
    for (int i = 0; i < n; ++i) {
        block[i] = emit(w[Factor * i + Factor - 1]);
    }
    return true;
}

// The block through the loop after the amp's input high-pass: the block form, or (where a non-finite
// value resets the loop) sample by sample, and then the high-pass resets with the loop, or a
// non-finite sample would hold it (and the loop after it) at NaN for good.
template <int Factor, typename Filter, typename Stage, typename Emit>
void runLoop(float* block, int n, float* w, OnePoleLag& inputHighPass, Filter& in, Filter& out, float& feedback,
             CurveStageSettings& shiftA, CurveStageSettings& shiftB, Stage stage, Emit emit) {
    if (loopBlock<Factor>(block, n, w, in, out, feedback, shiftA, shiftB, stage, emit)) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        block[i] = emit(loopStep<Factor>(block[i], in, out, feedback, shiftA, shiftB, stage));
    }
    if (!std::isfinite(inputHighPass.state())) {
        inputHighPass.reset();
    }
}

} // namespace pushpull
