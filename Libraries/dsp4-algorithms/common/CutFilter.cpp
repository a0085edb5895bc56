#include "common/CutFilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlValues.h"
#include "dsp4-math/TargetClones.h"
#include "dsp4-math/kernels/SVLanes.h"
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

} // namespace

template <typename Kind>
CutFilter<Kind>::CutFilter(std::int32_t blockSize, float sampleRate)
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
      qTaperPoints(tables::endpoints(tables::kCutFilterQTaper)),
      correctionDivisors{tables::kCutFilterOrder2Correction, tables::kCutFilterOrder3Correction,
                         tables::kCutFilterOrder4Correction},
      scratch(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {
    qTaper.init(qTaperPoints);
}

template <typename Kind> void CutFilter<Kind>::reset() {
    firstOrder.reset();
    for (auto& section : sections) {
        section.reset();
    }
}

template <typename Kind> float CutFilter<Kind>::resonanceFor(int forOrder) const {
    return forOrder == 1 ? qTaper.calc((q - 0.1f) / 9.9f) : q;
}

// A frequency is designed as given from 0 Hz up to the largest float under half the rate, the law's
// own limit, whose prewarped gain tan(π·f/fs) is still positive. At half the rate and past it the
// gain wraps round to a negative value and the sections' states grow without bound, and below 0 Hz
// the gain is negative, which puts the poles outside the unit circle just the same (a negative
// cutoff can reach the unit path, which passes the control on unlimited); such a frequency is
// designed at the nearer of those two ends.
template <typename Kind> float CutFilter<Kind>::sectionHz(float hz) const {
    return std::clamp(hz, 0.0f, std::nextafter(0.5f * sampleRate, 0.0f));
}

// An infinite cutoff is refused and the cutoff kept, and a NaN taken as 0 Hz: the smoother would not
// come back from either.
template <typename Kind> void CutFilter<Kind>::setCutoff(float hz, bool immediate) {
    if (std::isinf(hz)) {
        return;
    }
    cutoff = finiteOrZero(hz);
    cutoffSmoother.setTarget(cutoff, immediate);
}

// A resonance at or below 0 goes on as it is: the stereo sections take it as 1 on each block it
// reaches them, each with its own "Invalid Q Argument" record.
template <typename Kind> void CutFilter<Kind>::sendResonance(float resonance, bool immediate) {
    qSmoother.setTarget(resonance, immediate);
}

// A NaN resonance is taken as 0 (and so as 1 by the stereo sections): kept, it would stay in the Q
// smoother for good. An infinite one is refused and the resonance kept, as an infinite cutoff is:
// the smoother would not come back from it on a later gliding setting, and at an infinite Q the
// sections lose their damping and ring on at the cutoff.
template <typename Kind> void CutFilter<Kind>::setQ(float newQ, bool immediate) {
    if (std::isinf(newQ)) {
        return;
    }
    q = finiteOrZero(newQ);
    sendResonance(resonanceFor(order), immediate);
}

template <typename Kind> void CutFilter<Kind>::setOrder(std::int32_t newOrder, bool immediate) {
    order = newOrder;
    sendResonance(resonanceFor(order), immediate);
    cutoffSmoother.setTarget(cutoff, immediate);
    applyCutoff(cutoff);
}

// A NaN cutoff is taken as 0 Hz (so the chain's 20 Hz floor): the 20..20000 Hz limit would pass it on
// and leave the sections' states NaN for good.
template <typename Kind> void CutFilter<Kind>::applyCutoff(float hz, float /*unused*/) {
    cutoff = finiteOrZero(hz);
    float tuning = cutoff;
    if (order >= 2 && order <= 4) {
        tuning = Kind::correct(cutoff, correctionDivisors[static_cast<std::size_t>(order - 2)]);
    }
    const float chainHz = sectionHz(std::clamp(tuning, kMinChainHz, kMaxChainHz));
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

// The four sections of each chain run side by side (svlanes::runChains). The first-order section
// steps in the same pass (heard or not: an unheard one runs so that a change of order continues from
// its state). With N filters their chains are independent and share one loop, so that each step's
// dependent operations overlap the other filters' steps.
template <typename Kind>
template <int N>
void CutFilter<Kind>::runChains(CutFilter* const (&filters)[N], const float* const (&in)[N], float* const (&out)[N],
                                int count) {
    svlanes::Chains<N> chains;
    for (int c = 0; c < N; ++c) {
        for (int k = 0; k < 4; ++k) {
            chains.sections[c][k] = &filters[c]->sections[static_cast<std::size_t>(k)];
        }
        const int order = filters[c]->order;
        chains.heard[c] = order >= 1 && order <= 4 ? order - 1 : -1;
        chains.in[c] = in[c];
        chains.out[c] = out[c];
    }
    svlanes::runChains<N>(chains, count, [&](int c, int i, float sample) DSP4_ALWAYS_INLINE {
        // The first-order section reads its sample before the chain's output may overwrite it.
        const float f = filters[c]->firstOrder.process(sample);
        if (chains.heard[c] < 0) {
            out[c][i] = f;
        }
    });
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
    // A Q that is no number (the smoother driven past the float range by hostile settings) reaches
    // the sections as 1: they would keep it and turn their states NaN for good.
    const float smoothedQ = qSmoother.process();
    const float resonance = std::isnan(smoothedQ) ? 1.0f : smoothedQ;
    // Each section takes the block's cutoff and then its Q; setFreqAndQ is those two setters in one
    // design (the same coefficients and the same "Invalid Q Argument" record as setFreq then setQ),
    // one design a section a block in place of two.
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
    // order 0 its output goes to the scratch buffer. Each section runs over the whole block before
    // the next: a section's sample i depends only on its own inputs up to i and its own state, so
    // the cascade section by section gives the samples of taking each sample through both sections
    // in turn, bit for bit, with one pass over the block a section.
    float* const secondLeft = order == 0 ? scratch.data() : outLeft;
    float* const secondRight = order == 0 ? scratch.data() : outRight;
    sections[4].process(inLeft, inLeft + n, outLeft);
    sections[5].process(outLeft, outLeft + n, secondLeft);
    sections[6].process(inRight, inRight + n, outRight);
    sections[7].process(outRight, outRight + n, secondRight);
}

template class CutFilter<cutfilter::HighPassKind>;
template class CutFilter<cutfilter::LowPassKind>;
