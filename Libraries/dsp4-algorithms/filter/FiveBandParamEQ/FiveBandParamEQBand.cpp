#include "filter/FiveBandParamEQ/FiveBandParamEQBand.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr float kMaxSectionFraction = 0.49f;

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

// The filter runs over a stretch of at most a block into wet, then the crossfade mixes it with the
// input sample by sample: the filter's states never depend on the fade, so this equals filtering
// and fading each sample in turn.
void FiveBandParamEQBand::process(const float* first, const float* last, float* out) {
    const std::ptrdiff_t most = static_cast<std::ptrdiff_t>(wet.size());
    while (first != last) {
        const int count = static_cast<int>(std::min(last - first, most));
        filterBlock(first, count, wet.data());
        const float* y = wet.data();
        for (int i = 0; i < count; ++i) {
            const float x = first[i];
            const float w = bypassFade.process();
            out[i] = y[i] * w + x * (1.0f - w);
        }
        first += count;
        out += count;
    }
}
