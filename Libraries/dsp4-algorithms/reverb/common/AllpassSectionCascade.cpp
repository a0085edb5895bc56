#include "reverb/common/AllpassSectionCascade.h"

#include <algorithm>

#include "dsp4-math/TargetClones.h"
#include "dsp4-math/kernels/SectionPass.h"

namespace allpass_cascade {

namespace {

using sectionpass::AllpassInSectionOrder;
using sectionpass::AllpassOutput;
using sectionpass::kLanes;
using sectionpass::passBody;

// Vectors of eight lanes run side by side in one pass: lane 8 of the pass takes what lane 7 gave
// at the step before, so the pass is one pipeline of 8 * kVectors sections. The vectors of a step
// depend only on the step before, so their chains overlap instead of waiting on each other.
constexpr int kVectors = 4;
constexpr int kPassLanes = kLanes * kVectors;

template <typename Output>
DSP4_TARGET_CLONES void runFullPass(const float* a1, const float* a2, float* w1, float* w2, const float* in,
                                    float* out, int n) {
    Output output;
    passBody<kVectors, true>(a1, a2, output, w1, w2, kPassLanes, in, out, n);
}

template <typename Output>
DSP4_TARGET_CLONES void runGroup(const float* a1, const float* a2, float* w1, float* w2, int lanes, const float* in,
                                 float* out, int n) {
    Output output;
    passBody<kVectors, false>(a1, a2, output, w1, w2, lanes, in, out, n);
}

template <typename Output>
void processWith(const float* a1, const float* a2, float* w1, float* w2, int count, const float* in, float* out,
                 int n) {
    if (n <= 0) {
        return;
    }
    const float* source = in;
    for (int first = 0; first < count; first += kPassLanes) {
        const int lanes = std::min(kPassLanes, count - first);
        if (lanes == kPassLanes) {
            runFullPass<Output>(a1 + first, a2 + first, w1 + first, w2 + first, source, out, n);
        } else {
            runGroup<Output>(a1 + first, a2 + first, w1 + first, w2 + first, lanes, source, out, n);
        }
        source = out;
    }
    if (count <= 0 && out != in) {
        std::copy(in, in + n, out);
    }
}

} // namespace

void process(const float* a1, const float* a2, float* w1, float* w2, int count, const float* in, float* out, int n) {
    processWith<AllpassOutput<kVectors>>(a1, a2, w1, w2, count, in, out, n);
}

void processInSectionOrder(const float* a1, const float* a2, float* w1, float* w2, int count, const float* in,
                           float* out, int n) {
    processWith<AllpassInSectionOrder<kVectors>>(a1, a2, w1, w2, count, in, out, n);
}

} // namespace allpass_cascade
