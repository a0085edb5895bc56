#include "filter/FiveBandParamEQ/FiveBandParamEQBand.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlValues.h"
#include "dsp4-math/VectorOps.h"
#include "dsp4-math/kernels/SVLanes.h"

namespace {

// The frequency the shelf and bell sections are designed at: as it comes below half the rate (their
// design is stable up to the float just under it, however large tan(pi f / fs) grows there). At
// half the rate and past it tan(pi f / fs) wraps round to a negative integrator gain, and below 0 Hz
// it turns negative too; either puts the sections' poles outside the unit circle, so that the
// output grows without bound. Such a frequency is designed at the largest float under half the rate,
// or at 0 Hz, the nearest frequencies where the design holds.
float sectionFrequency(float freqHz, float sampleRate) {
    return std::clamp(freqHz, 0.0f, std::nextafter(0.5f * sampleRate, 0.0f));
}

// Designs a section anew, or keeps its last design where the new one is no number (its states are
// left as they are either way).
template <typename Section> void designOrKeep(Section& section, float gainDb, float freqHz, float q) {
    const Section last = section;
    section.setAllParameters(gainDb, freqHz, q);
    if (!filtercontrols::isFiniteSvDesign(section)) {
        section = last;
    }
}

// The filter a type selects: 0 low cut, 1 low shelf, 3 high shelf, 4 high cut, any other the bell.
int filterOf(int type) {
    return type == 0 || type == 1 || type == 3 || type == 4 ? type : 2;
}

} // namespace

FiveBandParamEQBand::FiveBandParamEQBand(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), bypassFade(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      lowCut(blockSize, sampleRate), lowShelf(0.0f, 100.0f, 0.707f, sampleRate),
      bell(0.0f, 1000.0f, 0.707f, sampleRate), highShelf(0.0f, 10000.0f, 0.707f, sampleRate),
      highCut(blockSize, sampleRate), wet(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f) {}

void FiveBandParamEQBand::setAll(float gainDb, float freqHz, float q) {
    lowCut.applyCutoff(freqHz);
    lowCut.setQ(q, false);
    highCut.applyCutoff(freqHz);
    highCut.setQ(q, false);
    const float sectionHz = sectionFrequency(freqHz, sampleRate);
    // The Q as it comes: a Q at or below 0 each section takes as 1 itself, with its own record. A
    // gain the equaliser takes can still give a section no design that is a number at the band's
    // Q and frequency (a cut so deep that the bell's damping 1/(Q A) overflows, below about
    // -1500 dB at a Q near 1, or the low shelf's integrator gain g / sqrt(A) squared near half the
    // rate; or a positive Q so small that 1/Q does): such a design would make every sample out no
    // number while it lasts, so the section keeps its last design for it and designs again as soon
    // as the band's settings give a number.
    designOrKeep(lowShelf, gainDb, sectionHz, q);
    designOrKeep(bell, gainDb, sectionHz, q);
    designOrKeep(highShelf, gainDb, sectionHz, q);
}

void FiveBandParamEQBand::setFreq(float freqHz) {
    lowCut.applyCutoff(freqHz);
    highCut.applyCutoff(freqHz);
    const float sectionHz = sectionFrequency(freqHz, sampleRate);
    lowShelf.setFreq(sectionHz);
    bell.setFreq(sectionHz);
    highShelf.setFreq(sectionHz);
}

void FiveBandParamEQBand::setGainDB(float gainDb) {
    lowShelf.setGainDB(gainDb);
    bell.setGainDB(gainDb);
    highShelf.setGainDB(gainDb);
}

void FiveBandParamEQBand::setQ(float q) {
    lowCut.setQ(q, false);
    highCut.setQ(q, false);
    lowShelf.setQ(q);
    bell.setQ(q);
    highShelf.setQ(q);
}

void FiveBandParamEQBand::setOrder(int newOrder) {
    order = newOrder;
    lowCut.setOrder(order, false);
    highCut.setOrder(order, false);
}

void FiveBandParamEQBand::reset() {
    lowCut.reset();
    lowShelf.reset();
    bell.reset();
    highShelf.reset();
    highCut.reset();
}

void FiveBandParamEQBand::setBypass(bool isBypassed, bool immediate) {
    bypassed = isBypassed;
    const float mix = bypassed ? 0.0f : 1.0f;
    bypassFade.setTarget(mix, immediate);
}

void FiveBandParamEQBand::setType(int newType) {
    type = newType;
    switch (filterOf(type)) {
    case 0:
        typeStep = &FiveBandParamEQBand::lowCutStep;
        break;
    case 1:
        typeStep = &FiveBandParamEQBand::lowShelfStep;
        break;
    case 3:
        typeStep = &FiveBandParamEQBand::highShelfStep;
        break;
    case 4:
        typeStep = &FiveBandParamEQBand::highCutStep;
        break;
    default:
        typeStep = &FiveBandParamEQBand::bellStep;
        break;
    }
}

float FiveBandParamEQBand::lowCutStep(float x) {
    float y;
    lowCut.processBlock(&x, &y, 1);
    return y;
}

float FiveBandParamEQBand::lowShelfStep(float x) {
    float y;
    lowShelf.process(&x, &x + 1, &y);
    return y;
}

float FiveBandParamEQBand::bellStep(float x) {
    float y;
    bell.process(&x, &x + 1, &y);
    return y;
}

float FiveBandParamEQBand::highShelfStep(float x) {
    float y;
    highShelf.process(&x, &x + 1, &y);
    return y;
}

float FiveBandParamEQBand::highCutStep(float x) {
    float y;
    highCut.processBlock(&x, &y, 1);
    return y;
}

// w the bypass fade's next value, y the selected filter's step: y w + x (1 - w).
float FiveBandParamEQBand::processSample(float x) {
    const float w = bypassFade.process();
    const float y = (this->*typeStep)(x);
    return y * w + x * (1.0f - w);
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
        svlanes::runPair(first.lowShelf, second.lowShelf, inFirst, wetFirst, inSecond, wetSecond, count);
        break;
    case 3:
        svlanes::runPair(first.highShelf, second.highShelf, inFirst, wetFirst, inSecond, wetSecond, count);
        break;
    default:
        svlanes::runPair(first.bell, second.bell, inFirst, wetFirst, inSecond, wetSecond, count);
        break;
    }
}

void FiveBandParamEQBand::crossfade(const float* first, float* out, int count) {
    const float* y = wet.data();
    if (count > 0 && bypassFade.isSettled()) {
        // The fade holds still: every sample takes the one value the first step returns (each
        // sample read before it is written, so out may be first).
        const float w = bypassFade.process();
        vectorMix(y, w, first, 1.0f - w, out, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float x = first[i];
        const float w = bypassFade.process();
        out[i] = y[i] * w + x * (1.0f - w);
    }
}

// Each band's filter runs over a stretch of at most a block into its wet buffer, then the crossfade
// mixes it with the input sample by sample: the filter's states never depend on the fade, so this
// equals filtering and fading each sample in turn.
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

// Pair k's two sections side by side (svlanes::runPairSeries), its settled fade one weight a
// filter, taken once as crossfade takes it.
template <int K>
void FiveBandParamEQBand::processPairSeries(FiveBandParamEQBand* const (&firsts)[K],
                                            FiveBandParamEQBand* const (&seconds)[K], const float* inFirst,
                                            float* outFirst, const float* inSecond, float* outSecond, int count) {
    svlanes::PairSeries<K> pairs;
    for (int k = 0; k < K; ++k) {
        pairs.firsts[k] = &firsts[k]->selectedSection();
        pairs.seconds[k] = &seconds[k]->selectedSection();
        pairs.wetFirst[k] = 0.0f;
        pairs.wetSecond[k] = 0.0f;
        if (count > 0) {
            pairs.wetFirst[k] = firsts[k]->bypassFade.process();
            pairs.wetSecond[k] = seconds[k]->bypassFade.process();
        }
    }
    svlanes::runPairSeries<K>(pairs, inFirst, outFirst, inSecond, outSecond, count);
}

template void FiveBandParamEQBand::processPairSeries<2>(FiveBandParamEQBand* const (&)[2],
                                                        FiveBandParamEQBand* const (&)[2], const float*, float*,
                                                        const float*, float*, int);
template void FiveBandParamEQBand::processPairSeries<3>(FiveBandParamEQBand* const (&)[3],
                                                        FiveBandParamEQBand* const (&)[3], const float*, float*,
                                                        const float*, float*, int);
