#pragma once

#include <algorithm>

#include "dsp4-math/TargetClones.h"

// One stage of eachSamplePipelined: a sample step (a recursion), then a block form over the same
// samples (a curve's span form, say) before the next stage takes them.
template <typename Step, typename After> struct PipelineStage {
    Step step;
    After after;
};

template <typename Step, typename After> PipelineStage<Step, After> pipelineStage(Step step, After after) {
    return {step, after};
}

template <typename Step> auto pipelineStage(Step step) {
    return pipelineStage(step, [](float* /*span*/, int /*count*/) {});
}

// Stages in series over span[0, count) in place, in parts of kPart samples: while stage 0 steps
// through part p, stage 1 steps through part p - 1, ... in one loop, so the stages' recursions
// overlap as independent work, and each stage's block form follows its part. Each stage still sees
// its samples in order, after the stage before it and its block form, so the span comes out bit for
// bit as the stages run one after another over the whole span would leave it; any count works.
// Always inlined: the stages' states live in the caller's locals, which stay in registers only
// when the loop is compiled inside the caller.
template <int kPart, typename... Stages> DSP4_ALWAYS_INLINE inline void eachSamplePipelined(float* span, int count, Stages... stages) {
    static_assert(kPart >= 1 && sizeof...(Stages) >= 1, "a part and a stage");
    constexpr int kStages = static_cast<int>(sizeof...(Stages));
    const int parts = (count + kPart - 1) / kPart;
    const auto partCount = [&](int part) { return std::min(kPart, count - part * kPart); };
    for (int t = 0; t < parts + kStages - 1; ++t) {
        // Every stage on a whole part: one loop.
        if (t >= kStages - 1 && t < parts && partCount(t) == kPart) {
            for (int i = 0; i < kPart; ++i) {
                int k = 0;
                (
                    [&](auto& stage) {
                        float* at = span + (t - k) * kPart + i;
                        *at = stage.step(*at);
                        ++k;
                    }(stages),
                    ...);
            }
        } else {
            int k = 0;
            (
                [&](auto& stage) {
                    const int part = t - k;
                    if (part >= 0 && part < parts) {
                        // The stage's own step, not a copy: a step may hold its state.
                        float* first = span + part * kPart;
                        for (float* at = first; at != first + partCount(part); ++at) {
                            *at = stage.step(*at);
                        }
                    }
                    ++k;
                }(stages),
                ...);
        }
        int k = 0;
        (
            [&](auto& stage) {
                const int part = t - k;
                if (part >= 0 && part < parts) {
                    stage.after(span + part * kPart, partCount(part));
                }
                ++k;
            }(stages),
            ...);
    }
}
