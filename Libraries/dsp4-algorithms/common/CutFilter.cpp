#include "common/CutFilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common/ControlValues.h"
#include "tables/CutFilterTables.h"
#include "tables/EndpointList.h"

namespace {

using filtercontrols::blockRateSmoother;
using filtercontrols::finiteOrZero;

constexpr float kSmoothingSec = 0.01f;
constexpr float kInitialCutoffHz = 1000.0f;
constexpr float kInitialQ = 0.707f;
constexpr float kMinChainHz = 20.0f;
constexpr float kMaxChainHz = 20000.0f;
// The highest section frequency, as a fraction of the sample rate: tan(π·f/fs) turns negative at 0.5.
constexpr float kMaxSectionFraction = 0.49f;

// The sections replace a resonance at or below 0 by 1; doing it here keeps the log out of process.
float usableQ(float q) {
    return q > 0.0f ? q : 1.0f;
}

} // namespace

template <typename Kind>
CutFilter<Kind>::CutFilter(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      cutoffSmoother(blockRateSmoother(kInitialCutoffHz, kSmoothingSec, blockSize, sampleRate)),
      qSmoother(blockRateSmoother(kInitialQ, kSmoothingSec, blockSize, sampleRate)),
      firstOrder(kInitialCutoffHz, sampleRate, blockSize), sections{{{0.0f, kInitialCutoffHz, kInitialQ, sampleRate},
                                                                     {0.0f, kInitialCutoffHz, kInitialQ, sampleRate},
                                                                     {0.0f, kInitialCutoffHz, kInitialQ, sampleRate},
                                                                     {0.0f, kInitialCutoffHz, kInitialQ, sampleRate},
                                                                     {0.0f, kInitialCutoffHz, kInitialQ, sampleRate},
                                                                     {0.0f, kInitialCutoffHz, kInitialQ, sampleRate},
                                                                     {0.0f, kInitialCutoffHz, kInitialQ, sampleRate},
                                                                     {0.0f, kInitialCutoffHz, kInitialQ, sampleRate}}},
      scratch(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {
    qTaper.init(tables::endpoints(tables::kCutFilterQTaper));
}

template <typename Kind> float CutFilter<Kind>::resonanceFor(int forOrder) const {
    return forOrder == 1 ? qTaper.calc((q - 0.1f) / 9.9f) : q;
}

template <typename Kind> float CutFilter<Kind>::sectionHz(float hz) const {
    return std::clamp(hz, 0.0f, kMaxSectionFraction * sampleRate);
}

// An infinite cutoff is refused and the cutoff kept: the smoother would not come back from it.
template <typename Kind> void CutFilter<Kind>::setCutoff(float hz, bool immediate) {
    if (std::isinf(hz)) {
        return;
    }
    cutoff = finiteOrZero(hz);
    cutoffSmoother.setTarget(cutoff, immediate);
}

template <typename Kind> void CutFilter<Kind>::setQ(float newQ, bool immediate) {
    q = finiteOrZero(newQ);
    const float resonance = resonanceFor(order);
    qSmoother.setTarget(resonance, immediate);
}

template <typename Kind> void CutFilter<Kind>::setOrder(int newOrder, bool immediate) {
    order = newOrder;
    const float resonance = resonanceFor(order);
    if (immediate) {
        qSmoother.setImmediate(resonance);
        cutoffSmoother.setImmediate(cutoff);
    } else {
        qSmoother.setTarget(resonance);
        cutoffSmoother.setTarget(cutoff);
    }
    applyCutoff(cutoff);
}

template <typename Kind> void CutFilter<Kind>::applyCutoff(float hz, float /*unused*/) {
    cutoff = finiteOrZero(hz);
    float tuning = cutoff;
    switch (order) {
    case 2:
        tuning = Kind::correct(cutoff, tables::kCutFilterOrder2Correction);
        break;
    case 3:
        tuning = Kind::correct(cutoff, tables::kCutFilterOrder3Correction);
        break;
    case 4:
        tuning = Kind::correct(cutoff, tables::kCutFilterOrder4Correction);
        break;
    default:
        break;
    }
    chainHz = sectionHz(std::clamp(tuning, kMinChainHz, kMaxChainHz));
    firstOrder.setFreq(chainHz);
    for (int i = 0; i < 4; ++i) {
        sections[static_cast<std::size_t>(i)].setFreq(chainHz);
    }
}

template <typename Kind> float CutFilter<Kind>::processSample(float x) {
    const float f = firstOrder.process(x);
    float s[4];
    float in = x;
    for (int i = 0; i < 4; ++i) {
        sections[static_cast<std::size_t>(i)].process(&in, &in + 1, &s[i]);
        in = s[i];
    }
    return order >= 1 && order <= 4 ? s[order - 1] : f;
}

// The four sections of the chain run side by side, section k in lane k one sample behind section
// k - 1: at step i lane k filters sample i - k, taking what lane k - 1 gave at the step before. Every
// lane rounds as SVCore::process does; a lane outside the block keeps its state. The first-order
// section steps in the same pass (heard or not: an unheard one runs so that a change of order
// continues from its state). With N filters their chains are independent and share one loop, so
// that each step's dependent operations overlap the other filters' steps.
template <typename Kind>
template <int N>
void CutFilter<Kind>::runChains(CutFilter* const (&filters)[N], const float* const (&in)[N], float* const (&out)[N],
                                int count) {
    if (count <= 0) {
        return;
    }
    using Lanes = float __attribute__((vector_size(16)));
    using LaneMask = std::int32_t __attribute__((vector_size(16)));
    struct Chain {
        Lanes a1, a2, a3, m0, m1, m2, ic1, ic2;
        Lanes y = {0.0f, 0.0f, 0.0f, 0.0f};
        int heard;
    };
    Chain chains[N];
    for (int c = 0; c < N; ++c) {
        const CutFilter& filter = *filters[c];
        Chain& chain = chains[c];
        chain.heard = filter.order >= 1 && filter.order <= 4 ? filter.order - 1 : -1;
        for (int k = 0; k < 4; ++k) {
            const SVCore::LaneForm form = filter.sections[static_cast<std::size_t>(k)].getLaneForm();
            chain.a1[k] = form.a1;
            chain.a2[k] = form.a2;
            chain.a3[k] = form.a3;
            chain.m0[k] = form.m0;
            chain.m1[k] = form.m1;
            chain.m2[k] = form.m2;
            chain.ic1[k] = form.ic1eq;
            chain.ic2[k] = form.ic2eq;
        }
    }
    const LaneMask laneIndex = {0, 1, 2, 3};
    const auto step = [&](int c, int i, bool edge) __attribute__((always_inline)) {
        Chain& chain = chains[c];
        const float* const source = in[c];
        float* const target = out[c];
        const float sample = i < count ? source[i] : 0.0f;
        const Lanes fresh = {sample, 0.0f, 0.0f, 0.0f};
        // Lane 0 takes the fresh sample, lane k what lane k - 1 gave.
        const Lanes x = __builtin_shufflevector(chain.y, fresh, 4, 0, 1, 2);
        const Lanes u = x - chain.ic2;
        const Lanes band = chain.a1 * chain.ic1 + chain.a2 * u;
        const Lanes low = chain.ic2 + chain.a2 * chain.ic1 + chain.a3 * u;
        const Lanes next1 = 2.0f * band - chain.ic1;
        const Lanes next2 = 2.0f * low - chain.ic2;
        chain.y = chain.m0 * x + chain.m1 * band + chain.m2 * low;
        if (edge) {
            const LaneMask at = i - laneIndex;
            const LaneMask inside = (at >= 0) & (at < count);
            chain.ic1 = inside ? next1 : chain.ic1;
            chain.ic2 = inside ? next2 : chain.ic2;
        } else {
            chain.ic1 = next1;
            chain.ic2 = next2;
        }
        const int heard = chain.heard;
        if (i < count) {
            // The first-order section reads its sample before the chain's output may overwrite it.
            const float f = filters[c]->firstOrder.process(sample);
            if (heard < 0) {
                target[i] = f;
            }
        }
        if (heard >= 0 && i - heard >= 0 && i - heard < count) {
            target[i - heard] = chain.y[heard];
        }
    };
    // Steps 0..2 start the later lanes, the last three finish them; between them every lane is inside.
    const int steps = count + 3;
    const int innerEnd = std::max(3, count);
    int i = 0;
    for (; i < std::min(3, steps); ++i) {
        for (int c = 0; c < N; ++c) {
            step(c, i, true);
        }
    }
    for (; i < innerEnd; ++i) {
        for (int c = 0; c < N; ++c) {
            step(c, i, false);
        }
    }
    for (; i < steps; ++i) {
        for (int c = 0; c < N; ++c) {
            step(c, i, true);
        }
    }
    for (int c = 0; c < N; ++c) {
        for (int k = 0; k < 4; ++k) {
            filters[c]->sections[static_cast<std::size_t>(k)].setStates(chains[c].ic1[k], chains[c].ic2[k]);
        }
    }
}

template <typename Kind> void CutFilter<Kind>::processBlock(const float* in, float* out, int count) {
    CutFilter* const filters[1] = {this};
    const float* const inputs[1] = {in};
    float* const outputs[1] = {out};
    runChains<1>(filters, inputs, outputs, count);
}

template <typename Kind>
void CutFilter<Kind>::processBlockPair(CutFilter& first, const float* inFirst, float* outFirst, CutFilter& second,
                                       const float* inSecond, float* outSecond, int count) {
    CutFilter* const filters[2] = {&first, &second};
    const float* const inputs[2] = {inFirst, inSecond};
    float* const outputs[2] = {outFirst, outSecond};
    runChains<2>(filters, inputs, outputs, count);
}

template <typename Kind>
void CutFilter<Kind>::processStereo(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    const float fc = sectionHz(cutoffSmoother.process());
    const float resonance = usableQ(qSmoother.process());
    sections[4].setFreqAndQ(fc, resonance);
    sections[6].setFreqAndQ(fc, resonance);
    if (order != 0) {
        sections[5].setFreqAndQ(fc, resonance);
        sections[7].setFreqAndQ(fc, resonance);
    }
    if (blockSize <= 0) {
        return;
    }
    const std::size_t n = static_cast<std::size_t>(blockSize);
    // The second section runs at every order, so that a change of order continues from its state; at
    // order 0 its output goes to the scratch buffer.
    float* const secondLeft = order == 0 ? scratch.data() : outLeft;
    float* const secondRight = order == 0 ? scratch.data() : outRight;
    sections[4].process(inLeft, inLeft + n, outLeft);
    sections[5].process(outLeft, outLeft + n, secondLeft);
    sections[6].process(inRight, inRight + n, outRight);
    sections[7].process(outRight, outRight + n, secondRight);
}

template class CutFilter<cutfilter::HighPassKind>;
template class CutFilter<cutfilter::LowPassKind>;
