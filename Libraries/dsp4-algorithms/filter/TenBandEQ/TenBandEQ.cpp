#include "filter/TenBandEQ/TenBandEQ.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kLimitDb = 12.0f;

float blockRate(int blockSize, float sampleRate) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

// out[i] = in[i] * g: sixteen samples a turn when there are more than fifteen and out does not
// overlap in, then the rest one by one; an overlapping call (the units' in place) takes the plain
// loop. Each sample is the same single product either way.
void scaleInto(const float* in, float* out, float g, int count) {
    int i = 0;
    if (count > 15 && (out + count <= in || in + count <= out)) {
        for (; i + 16 <= count; i += 16) {
            for (int k = 0; k < 16; ++k) {
                out[i + k] = in[i + k] * g;
            }
        }
    }
    for (; i < count; ++i) {
        out[i] = in[i] * g;
    }
}

} // namespace

const TenBandEQ::BandTable TenBandEQ::kOctaveBands{
    0.0f, 31.25f,  2.23f, 0.0f, 62.5f,   2.43f, 0.0f, 125.0f,  2.65f, 0.0f, 250.0f,  2.07f, 0.0f, 500.0f,   2.09f,
    0.0f, 1000.0f, 2.22f, 0.0f, 2000.0f, 2.51f, 0.0f, 4000.0f, 2.65f, 0.0f, 8000.0f, 1.98f, 0.0f, 16000.0f, 2.0f,
};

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

// A NaN passes the holds below unchanged and would stay in the smoother for good, silencing every
// later block; the last setting stays.
void TenBandEQ::setBandGain(int band, float gainDb, bool immediate) {
    if (std::isnan(gainDb)) {
        return;
    }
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
    const int count = std::min(static_cast<int>(last - first), blockSize);
    const float g = overallGain.process();
    for (std::size_t i = 0; i < kBands; ++i) {
        const float db = bandGainsDb[i].process();
        currentGainsDb[i] = db;
        bands[i].setGain(db);
    }
    for (BqPeakProportionalQDouble& band : bands) {
        band.process(first, first + count, first);
    }
    scaleInto(first, out, g, count);
}
