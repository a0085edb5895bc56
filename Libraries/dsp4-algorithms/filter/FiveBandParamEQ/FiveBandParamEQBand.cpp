#include "filter/FiveBandParamEQ/FiveBandParamEQBand.h"

#include <algorithm>

namespace {

constexpr float kMaxSectionFraction = 0.49f;

} // namespace

FiveBandParamEQBand::FiveBandParamEQBand(int blockSize, float sampleRate)
    : sampleRate(sampleRate), bypassFade(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      lowCut(blockSize, sampleRate), lowShelf(0.0f, 100.0f, 0.707f, sampleRate),
      bell(0.0f, 1000.0f, 0.707f, sampleRate), highShelf(0.0f, 10000.0f, 0.707f, sampleRate),
      highCut(blockSize, sampleRate) {}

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

template <typename Step>
void FiveBandParamEQBand::crossfade(const float* first, const float* last, float* out, Step step) {
    for (; first != last; ++first, ++out) {
        const float x = *first;
        const float w = bypassFade.process();
        *out = step(x) * w + x * (1.0f - w);
    }
}

float FiveBandParamEQBand::processSample(float x) {
    float y;
    process(&x, &x + 1, &y);
    return y;
}

void FiveBandParamEQBand::process(const float* first, const float* last, float* out) {
    const auto section = [](auto& filter) {
        return [&filter](float x) {
            float y;
            filter.process(&x, &x + 1, &y);
            return y;
        };
    };
    switch (type) {
    case 0:
        crossfade(first, last, out, [this](float x) { return lowCut.processSample(x); });
        break;
    case 1:
        crossfade(first, last, out, section(lowShelf));
        break;
    case 3:
        crossfade(first, last, out, section(highShelf));
        break;
    case 4:
        crossfade(first, last, out, [this](float x) { return highCut.processSample(x); });
        break;
    default:
        crossfade(first, last, out, section(bell));
        break;
    }
}
