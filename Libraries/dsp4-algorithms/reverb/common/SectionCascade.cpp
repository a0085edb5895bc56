#include "reverb/common/SectionCascade.h"

#include <algorithm>

#include "dsp4-math/TargetClones.h"
#include "dsp4-math/kernels/SectionPass.h"

namespace section_cascade {

namespace {

using sectionpass::GeneralOutput;
using sectionpass::kLanes;
using sectionpass::PairCascade;
using sectionpass::passBody;

// Up to four vectors of eight lanes run side by side in one pass: lane 8 of the pass takes what
// lane 7 gave at the step before, so the pass is one pipeline of 8 * kVectors sections. The vectors
// of a step depend only on the step before, so their chains overlap instead of waiting on each other.
constexpr int kMostVectors = 4;
constexpr int kPassLanes = kLanes * kMostVectors;
// The pair form's passes: three vectors a cascade (with four, the two cascades' states crowd the
// registers and the pair gains little).
constexpr int kPairPassLanes = kLanes * 3;

template <int kVectors, bool kFull>
DSP4_TARGET_CLONES void runPairPass(const PairCascade<kVectors, kFull> (&cascades)[2], int lanes, int n) {
    sectionpass::pairPassBody<kVectors, kFull>(cascades, lanes, n);
}

// The passes the block form runs: kVectors (1..4) vectors, full or holding fewer sections.
template <int kVectors, bool kFull>
DSP4_TARGET_CLONES void runPass(const float* a1, const float* a2, const float* b0, const float* b1, const float* b2,
                                float* w1, float* w2, int lanes, const float* in, float* out, int n) {
    GeneralOutput<kVectors> output(b0, b1, b2);
    passBody<kVectors, kFull>(a1, a2, output, w1, w2, lanes, in, out, n);
}

using PassRun = void (*)(const float*, const float*, const float*, const float*, const float*, float*, float*, int,
                         const float*, float*, int);

PassRun passFor(int lanes) {
    static constexpr PassRun kFullRuns[kMostVectors] = {runPass<1, true>, runPass<2, true>, runPass<3, true>,
                                                        runPass<4, true>};
    static constexpr PassRun kPartRuns[kMostVectors] = {runPass<1, false>, runPass<2, false>, runPass<3, false>,
                                                        runPass<4, false>};
    const int vectors = (lanes + kLanes - 1) / kLanes;
    return lanes == vectors * kLanes ? kFullRuns[vectors - 1] : kPartRuns[vectors - 1];
}

} // namespace

void process(const float* a1, const float* a2, const float* b0, const float* b1, const float* b2, float* w1, float* w2,
             int count, const float* in, float* out, int n) {
    if (n <= 0) {
        return;
    }
    const float* source = in;
    for (int first = 0; first < count; first += kPassLanes) {
        const int lanes = std::min(kPassLanes, count - first);
        passFor(lanes)(a1 + first, a2 + first, b0 + first, b1 + first, b2 + first, w1 + first, w2 + first, lanes,
                       source, out, n);
        source = out;
    }
    if (count <= 0 && out != in) {
        std::copy(in, in + n, out);
    }
}

void processPair(const Coefficients& first, float* w1First, float* w2First, const float* inFirst, float* outFirst,
                 const Coefficients& second, float* w1Second, float* w2Second, const float* inSecond, float* outSecond,
                 int count, int n) {
    if (n <= 0) {
        return;
    }
    if (count <= 0) {
        std::copy(inFirst, inFirst + n, outFirst);
        std::copy(inSecond, inSecond + n, outSecond);
        return;
    }
    const float* sources[2] = {inFirst, inSecond};
    for (int at = 0; at < count; at += kPairPassLanes) {
        const int lanes = std::min(kPairPassLanes, count - at);
        const int vectors = (lanes + kLanes - 1) / kLanes;
        const bool full = lanes == vectors * kLanes;
        const auto run = [&](auto pass, auto cascadeOf) {
            using C = decltype(cascadeOf);
            const C cascades[2] = {{first.a1 + at, first.a2 + at, first.b0 + at, first.b1 + at, first.b2 + at,
                                    w1First + at, w2First + at, sources[0], outFirst},
                                   {second.a1 + at, second.a2 + at, second.b0 + at, second.b1 + at, second.b2 + at,
                                    w1Second + at, w2Second + at, sources[1], outSecond}};
            pass(cascades, lanes, n);
        };
        // The pass of this many vectors, full or holding fewer sections.
        switch (vectors * 2 + (full ? 1 : 0)) {
        case 3: run(runPairPass<1, true>, PairCascade<1, true>{}); break;
        case 2: run(runPairPass<1, false>, PairCascade<1, false>{}); break;
        case 5: run(runPairPass<2, true>, PairCascade<2, true>{}); break;
        case 4: run(runPairPass<2, false>, PairCascade<2, false>{}); break;
        case 7: run(runPairPass<3, true>, PairCascade<3, true>{}); break;
        default: run(runPairPass<3, false>, PairCascade<3, false>{}); break;
        }
        sources[0] = outFirst;
        sources[1] = outSecond;
    }
}

} // namespace section_cascade
