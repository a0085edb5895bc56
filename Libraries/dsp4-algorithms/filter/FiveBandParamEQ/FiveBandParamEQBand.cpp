#include "filter/FiveBandParamEQ/FiveBandParamEQBand.h"

#include <algorithm>
#include <cstddef>

#include "dsp4-math/EightLanes.h"

namespace {

constexpr float kMaxSectionFraction = 0.49f;

// The filter a type selects: 0 low cut, 1 low shelf, 3 high shelf, 4 high cut, any other the bell.
int filterOf(int type) {
    return type == 0 || type == 1 || type == 3 || type == 4 ? type : 2;
}

// Two state-variable sections side by side in vector lanes 0 and 1, each rounding as
// SVCore::process does; an output may equal its input.
void runSectionPair(SVCore& first, SVCore& second, const float* inFirst, float* outFirst, const float* inSecond,
                    float* outSecond, int count) {
    typedef float Lanes __attribute__((vector_size(4 * sizeof(float))));
    const SVCore::LaneForm f = first.getLaneForm();
    const SVCore::LaneForm g = second.getLaneForm();
    const Lanes a1 = {f.a1, g.a1, 0.0f, 0.0f};
    const Lanes a2 = {f.a2, g.a2, 0.0f, 0.0f};
    const Lanes a3 = {f.a3, g.a3, 0.0f, 0.0f};
    const Lanes m0 = {f.m0, g.m0, 0.0f, 0.0f};
    const Lanes m1 = {f.m1, g.m1, 0.0f, 0.0f};
    const Lanes m2 = {f.m2, g.m2, 0.0f, 0.0f};
    Lanes ic1 = {f.ic1eq, g.ic1eq, 0.0f, 0.0f};
    Lanes ic2 = {f.ic2eq, g.ic2eq, 0.0f, 0.0f};
    for (int i = 0; i < count; ++i) {
        const Lanes x = {inFirst[i], inSecond[i], 0.0f, 0.0f};
        const Lanes u = x - ic2;
        const Lanes band = a1 * ic1 + a2 * u;
        const Lanes low = ic2 + a2 * ic1 + a3 * u;
        ic1 = 2.0f * band - ic1;
        ic2 = 2.0f * low - ic2;
        const Lanes y = m0 * x + m1 * band + m2 * low;
        outFirst[i] = y[0];
        outSecond[i] = y[1];
    }
    first.setStates(ic1[0], ic2[0]);
    second.setStates(ic1[1], ic2[1]);
}

} // namespace

FiveBandParamEQBand::FiveBandParamEQBand(int blockSize, float sampleRate)
    : sampleRate(sampleRate), bypassFade(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      lowCut(blockSize, sampleRate), lowShelf(0.0f, 100.0f, 0.707f, sampleRate),
      bell(0.0f, 1000.0f, 0.707f, sampleRate), highShelf(0.0f, 10000.0f, 0.707f, sampleRate),
      highCut(blockSize, sampleRate), wet(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f) {}

void FiveBandParamEQBand::setAll(float gainDb, float freqHz, float q) {
    lowCut.applyCutoff(freqHz);
    lowCut.setQ(q, false);
    highCut.applyCutoff(freqHz);
    highCut.setQ(q, false);
    // The sections would take a Q at or below 0 as 1 themselves, but with a log record.
    const float sectionHz = std::clamp(freqHz, 0.0f, kMaxSectionFraction * sampleRate);
    const float sectionQ = q > 0.0f ? q : 1.0f;
    lowShelf.setAllParameters(gainDb, sectionHz, sectionQ);
    bell.setAllParameters(gainDb, sectionHz, sectionQ);
    highShelf.setAllParameters(gainDb, sectionHz, sectionQ);
}

void FiveBandParamEQBand::setOrder(int newOrder) {
    order = newOrder;
    lowCut.setOrder(order, false);
    highCut.setOrder(order, false);
}

void FiveBandParamEQBand::setBypass(bool isBypassed, bool immediate) {
    bypassed = isBypassed;
    const float mix = bypassed ? 0.0f : 1.0f;
    bypassFade.setTarget(mix, immediate);
}

float FiveBandParamEQBand::processSample(float x) {
    float y;
    process(&x, &x + 1, &y);
    return y;
}

void FiveBandParamEQBand::filterBlock(const float* first, int count, float* out) {
    switch (type) {
    case 0:
        lowCut.processBlock(first, out, count);
        break;
    case 1:
        lowShelf.process(first, first + count, out);
        break;
    case 3:
        highShelf.process(first, first + count, out);
        break;
    case 4:
        highCut.processBlock(first, out, count);
        break;
    default:
        bell.process(first, first + count, out);
        break;
    }
}

void FiveBandParamEQBand::filterPair(FiveBandParamEQBand& first, FiveBandParamEQBand& second, const float* inFirst,
                                     const float* inSecond, int count) {
    float* const wetFirst = first.wet.data();
    float* const wetSecond = second.wet.data();
    switch (filterOf(first.type)) {
    case 0:
        HighPass::processBlockPair(first.lowCut, inFirst, wetFirst, second.lowCut, inSecond, wetSecond, count);
        break;
    case 4:
        LowPass::processBlockPair(first.highCut, inFirst, wetFirst, second.highCut, inSecond, wetSecond, count);
        break;
    case 1:
        runSectionPair(first.lowShelf, second.lowShelf, inFirst, wetFirst, inSecond, wetSecond, count);
        break;
    case 3:
        runSectionPair(first.highShelf, second.highShelf, inFirst, wetFirst, inSecond, wetSecond, count);
        break;
    default:
        runSectionPair(first.bell, second.bell, inFirst, wetFirst, inSecond, wetSecond, count);
        break;
    }
}

void FiveBandParamEQBand::crossfade(const float* first, float* out, int count) {
    const float* y = wet.data();
    if (count > 0 && bypassFade.isSettled()) {
        // The fade holds still: every sample takes the one value the first step returns.
        // Eight samples a step: each lane reads its sample before writing it, so out may be first.
        const float w = bypassFade.process();
        const float dry = 1.0f - w;
        const lanes::Vec wet8 = {w, w, w, w, w, w, w, w};
        const lanes::Vec dry8 = {dry, dry, dry, dry, dry, dry, dry, dry};
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            lanes::Vec wetPart;
            lanes::Vec dryPart;
            lanes::loadVec(wetPart, y + i);
            lanes::loadVec(dryPart, first + i);
            const lanes::Vec mixed = wetPart * wet8 + dryPart * dry8;
            lanes::storeVec(out + i, mixed);
        }
        for (; i < count; ++i) {
            out[i] = y[i] * w + first[i] * dry;
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float x = first[i];
        const float w = bypassFade.process();
        out[i] = y[i] * w + x * (1.0f - w);
    }
}

// The filter runs over a stretch of at most a block into wet, then the crossfade mixes it with the
// input sample by sample: the filter's states never depend on the fade, so this equals filtering
// and fading each sample in turn.
void FiveBandParamEQBand::process(const float* first, const float* last, float* out) {
    const std::ptrdiff_t most = static_cast<std::ptrdiff_t>(wet.size());
    while (first != last) {
        const int count = static_cast<int>(std::min(last - first, most));
        filterBlock(first, count, wet.data());
        crossfade(first, out, count);
        first += count;
        out += count;
    }
}

void FiveBandParamEQBand::processPair(FiveBandParamEQBand& first, FiveBandParamEQBand& second, const float* inFirst,
                                      float* outFirst, const float* inSecond, float* outSecond, int count) {
    const int most = static_cast<int>(std::min(first.wet.size(), second.wet.size()));
    while (count > 0) {
        const int part = std::min(count, most);
        const int filter = filterOf(first.type);
        if (filter == filterOf(second.type)) {
            filterPair(first, second, inFirst, inSecond, part);
        } else {
            first.filterBlock(inFirst, part, first.wet.data());
            second.filterBlock(inSecond, part, second.wet.data());
        }
        first.crossfade(inFirst, outFirst, part);
        second.crossfade(inSecond, outSecond, part);
        inFirst += part;
        outFirst += part;
        inSecond += part;
        outSecond += part;
        count -= part;
    }
}

SVCore& FiveBandParamEQBand::selectedSection() {
    switch (filterOf(type)) {
    case 1:
        return lowShelf;
    case 3:
        return highShelf;
    default:
        return bell;
    }
}

bool FiveBandParamEQBand::pairsInSeries(const FiveBandParamEQBand& first, const FiveBandParamEQBand& second) {
    const int filter = filterOf(first.type);
    return filter == filterOf(second.type) && filter != 0 && filter != 4 && first.bypassFade.isSettled() &&
           second.bypassFade.isSettled();
}

// Pair k's two sections in lanes 0 and 1 of vector k; its settled fade is one weight a lane, taken
// once as crossfade takes it. Each lane does SVCore::process's arithmetic and then the fade's
// y·w + x·(1 - w) in their order.
template <int K>
void FiveBandParamEQBand::processPairSeries(FiveBandParamEQBand* const (&firsts)[K],
                                            FiveBandParamEQBand* const (&seconds)[K], const float* inFirst,
                                            float* outFirst, const float* inSecond, float* outSecond, int count) {
    typedef float Lanes __attribute__((vector_size(4 * sizeof(float))));
    Lanes a1[K], a2[K], a3[K], m0[K], m1[K], m2[K], ic1[K], ic2[K], wet[K], dry[K];
    for (int k = 0; k < K; ++k) {
        const SVCore::LaneForm f = firsts[k]->selectedSection().getLaneForm();
        const SVCore::LaneForm g = seconds[k]->selectedSection().getLaneForm();
        a1[k] = Lanes{f.a1, g.a1, 0.0f, 0.0f};
        a2[k] = Lanes{f.a2, g.a2, 0.0f, 0.0f};
        a3[k] = Lanes{f.a3, g.a3, 0.0f, 0.0f};
        m0[k] = Lanes{f.m0, g.m0, 0.0f, 0.0f};
        m1[k] = Lanes{f.m1, g.m1, 0.0f, 0.0f};
        m2[k] = Lanes{f.m2, g.m2, 0.0f, 0.0f};
        ic1[k] = Lanes{f.ic1eq, g.ic1eq, 0.0f, 0.0f};
        ic2[k] = Lanes{f.ic2eq, g.ic2eq, 0.0f, 0.0f};
        if (count > 0) {
            const float w = firsts[k]->bypassFade.process();
            const float v = seconds[k]->bypassFade.process();
            wet[k] = Lanes{w, v, 0.0f, 0.0f};
            dry[k] = Lanes{1.0f - w, 1.0f - v, 0.0f, 0.0f};
        }
    }
    for (int i = 0; i < count; ++i) {
        Lanes x = {inFirst[i], inSecond[i], 0.0f, 0.0f};
        for (int k = 0; k < K; ++k) {
            const Lanes u = x - ic2[k];
            const Lanes band = a1[k] * ic1[k] + a2[k] * u;
            const Lanes low = ic2[k] + a2[k] * ic1[k] + a3[k] * u;
            ic1[k] = 2.0f * band - ic1[k];
            ic2[k] = 2.0f * low - ic2[k];
            const Lanes y = m0[k] * x + m1[k] * band + m2[k] * low;
            x = y * wet[k] + x * dry[k];
        }
        outFirst[i] = x[0];
        outSecond[i] = x[1];
    }
    for (int k = 0; k < K; ++k) {
        firsts[k]->selectedSection().setStates(ic1[k][0], ic2[k][0]);
        seconds[k]->selectedSection().setStates(ic1[k][1], ic2[k][1]);
    }
}

template void FiveBandParamEQBand::processPairSeries<2>(FiveBandParamEQBand* const (&)[2],
                                                        FiveBandParamEQBand* const (&)[2], const float*, float*,
                                                        const float*, float*, int);
template void FiveBandParamEQBand::processPairSeries<3>(FiveBandParamEQBand* const (&)[3],
                                                        FiveBandParamEQBand* const (&)[3], const float*, float*,
                                                        const float*, float*, int);
