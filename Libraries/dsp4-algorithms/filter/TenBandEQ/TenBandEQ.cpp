#include "filter/TenBandEQ/TenBandEQ.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlValues.h"

namespace {

constexpr float kLimitDb = 12.0f;

// The smoothers' rate. A block size below 1 would divide by zero or less and leave the smoothers
// an infinite or negative rate; such an equaliser processes nothing, so one sample stands in.
float blockRate(int blockSize, float sampleRate) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

} // namespace

const TenBandEQ::BandTable TenBandEQ::kOctaveBands{
    0.0f, 31.25f,  2.23f, 0.0f, 62.5f,   2.43f, 0.0f, 125.0f,  2.65f, 0.0f, 250.0f,  2.07f, 0.0f, 500.0f,   2.09f,
    0.0f, 1000.0f, 2.22f, 0.0f, 2000.0f, 2.51f, 0.0f, 4000.0f, 2.65f, 0.0f, 8000.0f, 1.98f, 0.0f, 16000.0f, 2.0f,
};

// A block size below 1 is kept as 0, so that no buffer is sized from a negative count.
TenBandEQ::TenBandEQ(int blockSize, float sampleRate, const BandTable& table)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate),
      overallGain(1.0f, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, this->sampleRate)) {
    bands.reserve(kBands);
    bandGainsDb.reserve(kBands);
    for (std::size_t i = 0; i < kBands; ++i) {
        bands.emplace_back(table[3 * i], table[3 * i + 1], table[3 * i + 2], sampleRate);
        bandGainsDb.emplace_back(0.0f, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate));
    }
}

// The sections are declared first and would be freed last; the core frees them before its
// smoothers, as a core that owns its sections on the heap deletes them in its own body.
TenBandEQ::~TenBandEQ() {
    std::vector<BqPeakProportionalQDouble>().swap(bands);
}

// A NaN passes the holds below unchanged and would stay in the smoother for good, silencing every
// later block; the last setting stays.
void TenBandEQ::setBandGain(int band, float gainDb, bool immediate) {
    if (std::isnan(gainDb)) {
        return;
    }
    // An index above the last band plays the last band; a negative one, which would write before the
    // first smoother, plays the first.
    const auto index = static_cast<std::size_t>(std::clamp(band, 0, kBands - 1));
    bandGainsDb[index].setTarget(std::clamp(gainDb, -kLimitDb, kLimitDb), immediate);
}

// A NaN is ignored, as for a band: it would stay in the gain's smoother for good.
void TenBandEQ::setOverallGain(float gainDb, bool immediate) {
    if (!std::isnan(gainDb)) {
        overallGain.setTarget(std::pow(10.0f, std::clamp(gainDb, -kLimitDb, kLimitDb) / 20.0f), immediate);
    }
}

void TenBandEQ::setBandKnob(int band, float knob, bool immediate) {
    if (!std::isnan(knob)) {
        setBandGain(band, 2.0f * kLimitDb * knob - kLimitDb, immediate); // held to +-12 dB there
    }
}

void TenBandEQ::setOverallKnob(float knob, bool immediate) {
    if (!std::isnan(knob)) {
        setOverallGain(2.0f * kLimitDb * knob - kLimitDb, immediate); // held to +-12 dB there
    }
}

void TenBandEQ::process(float* buffer) {
    process(buffer, buffer + blockSize, buffer);
}

void TenBandEQ::process(float* first, float* last, float* out) {
    // The whole range: the core keeps no buffer of its own, so nothing bounds it to one block (a
    // reversed range counts no samples).
    const int count = std::max(static_cast<int>(last - first), 0);
    const float g = overallGain.process();
    for (std::size_t i = 0; i < kBands; ++i) {
        const float db = bandGainsDb[i].process();
        currentGainsDb[i] = db;
        bands[i].setGain(db);
    }
    for (BqPeakProportionalQDouble& band : bands) {
        band.process(first, first + count, first);
    }
    filtercontrols::scaleInto(first, out, g, count);
}
