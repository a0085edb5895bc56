#include "dist/Boost/Boost.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kGainTimeConstantSec = 0.02f;
constexpr float kLowestGainDb = 0.0f;
constexpr float kHighestGainDb = 10.0f;

} // namespace

Boost::Boost(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), gain(0.0f, TimeConstantSec{kGainTimeConstantSec}, this->sampleRate) {
    gain.setImmediate(1.0f);
}

// A NaN passes the hold to 0..10 dB unchanged and would stay in the gain smoother for good,
// silencing every later block; the last setting stays.
void Boost::setGain(float gainDb, bool immediate) {
    if (std::isnan(gainDb)) {
        return;
    }
    float db = gainDb;
    if (db < kLowestGainDb) {
        VLX_LOG_ERROR_AT("Boost", "Knob value received for gain is below %f", static_cast<double>(kLowestGainDb));
        db = kLowestGainDb;
    } else if (db > kHighestGainDb) {
        // The record says "above": a gain past the top is told as above the bound it is held to,
        // not with the "below" of the other end.
        VLX_LOG_ERROR_AT("Boost", "Knob value received for gain is above %f", static_cast<double>(kHighestGainDb));
        db = kHighestGainDb;
    }
    const auto linear = static_cast<float>(std::pow(10.0, 0.05 * static_cast<double>(db)));
    gain.setTarget(linear, immediate);
}

void Boost::process(float* inL, float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        const float g = gain.process();
        outL[i] = inL[i] * g;
        outR[i] = inR[i] * g;
    }
}
