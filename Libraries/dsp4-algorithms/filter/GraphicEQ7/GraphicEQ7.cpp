#include "filter/GraphicEQ7/GraphicEQ7.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlValues.h"

namespace {

constexpr float kOverallLimitDb = 15.0f;

// The smoothers' update rate; a block size below 1 counts as 1, so the rate stays finite.
float blockRate(int blockSize, float sampleRate) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

template <std::size_t... I>
std::array<BqPeakProportionalQDouble, sizeof...(I)> peaksOf(const GraphicEQ7::BandTable& bands, float sampleRate,
                                                            std::index_sequence<I...>) {
    return {BqPeakProportionalQDouble(bands[I].gainDb, bands[I].frequencyHz, bands[I].q, sampleRate)...};
}

template <std::size_t... I> std::array<SmoothedValue, sizeof...(I)> smoothersOf(float rate, std::index_sequence<I...>) {
    return {((void)I, SmoothedValue(1.0f, SmoothedValue::kDefaultCutoffHz, rate))...};
}

} // namespace

GraphicEQ7::GraphicEQ7(int blockSize, float sampleRate, const BandTable& bands, float overallLimitDb)
    : blockSize(blockSize), sampleRate(sampleRate), limitsDb{}, overallLimitDb(overallLimitDb),
      peaks(peaksOf(bands, sampleRate, std::make_index_sequence<kBands - 1>())),
      shelf(bands[kBands - 1].gainDb, bands[kBands - 1].frequencyHz, bands[kBands - 1].q, sampleRate),
      bandGains(smoothersOf(blockRate(blockSize, sampleRate), std::make_index_sequence<kBands>())),
      overallGain(1.0f, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)) {
    for (std::size_t i = 0; i < bands.size(); ++i) {
        limitsDb[i] = bands[i].limitDb;
    }
}

// A band outside 1..7 names no smoother (it would index past the array); a NaN passes the limit
// below unchanged and would stay in the smoother for good, silencing every later block.
void GraphicEQ7::setBand(int band, float gainDb, bool immediate) {
    if (band < 1 || band > kBands || std::isnan(gainDb)) {
        return;
    }
    // The section's amplitude A = 10^(0.025 g), the exponent formed as the product with 0.025 as
    // the equaliser's law is written (for some gains the quotient g / 40 lies one float apart); the
    // overall gain's 0.05 g likewise.
    const float limit = limitsDb[static_cast<std::size_t>(band - 1)];
    const float g = std::clamp(gainDb, -limit, limit);
    bandGains[static_cast<std::size_t>(band - 1)].setTarget(std::pow(10.0f, 0.025f * g), immediate);
}

// A NaN passes the limit below unchanged and would stay in the smoother for good.
void GraphicEQ7::setGain(float gainDb, bool immediate) {
    if (!std::isnan(gainDb)) {
        overallGain.setTarget(std::pow(10.0f, 0.05f * std::clamp(gainDb, -overallLimitDb, overallLimitDb)), immediate);
    }
}

void GraphicEQ7::process(float* first, float* last, float* out) {
    const int count = static_cast<int>(last - first);
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        peaks[i].setGainLinear(bandGains[i].process());
    }
    shelf.setGainLinear(bandGains[kBands - 1].process());
    const float g = overallGain.process();
    for (BqPeakProportionalQDouble& peak : peaks) {
        peak.process(first, first + count, first);
    }
    shelf.process(first, first + count, first);
    filtercontrols::scaleInto(first, out, g, count);
}

GraphicEQ7Pair::GraphicEQ7Pair(int blockSize, float sampleRate, const GraphicEQ7::BandTable& bands)
    : blockSize(blockSize), sampleRate(sampleRate), left(blockSize, sampleRate, bands, kOverallLimitDb),
      right(blockSize, sampleRate, bands, kOverallLimitDb) {}

void GraphicEQ7Pair::setGain(float gainDb, bool immediate) {
    left.setGain(gainDb, immediate);
    right.setGain(gainDb, immediate);
}
