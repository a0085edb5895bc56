#include "dynamicRange/ChromeGate/ChromeGate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kGainTimeSec = 0.001f;
constexpr float kFastTimeSec = 0.01f;
constexpr float kSlowTimeSec = 0.018f;
constexpr float kKeyHighPassHz = 40.0f;
constexpr float kKeyLowPassHz = 800.0f;
constexpr float kFastCollapse = 15.0f; // how fast a closed gate's gain falls while above 0.1
constexpr float kSlowCollapse = 3.0f;  // and below it
constexpr float kCollapseSplit = 0.1f;
constexpr float kRetrigger = 1.2f;

float dbToLinear(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

// A negative block size gives an empty buffer rather than a vector length that cannot be made.
ChromeGate::ChromeGate(std::int32_t blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(blockSize),
      gainSmoother(OnePoleLpf::initFromTimeConstant(kGainTimeSec, sampleRate)),
      fastEnvelope(OnePoleLpf::initFromTimeConstant(kFastTimeSec, sampleRate)),
      slowEnvelope(OnePoleLpf::initFromTimeConstant(kSlowTimeSec, sampleRate)), detector(-60.0f, -40.0f),
      keyLag(kKeyHighPassHz, sampleRate, 0.0f), keyLowPass(kKeyLowPassHz, sampleRate),
      blockBuffer(static_cast<std::size_t>(std::max(blockSize, 0))) {}

void ChromeGate::applyLevels() {
    detector.setOpenDb(threshold);
    detector.setCloseDb(threshold - hysteresis);
    openLevel = dbToLinear(threshold);
    closeLevel = dbToLinear(threshold - hysteresis);
}

// Threshold and hysteresis: a NaN would make the open and close levels NaN, which no level compares
// above or below, and the gate would stick where it is; the last setting stays.
void ChromeGate::setThreshold(const float& thresholdDb) {
    if (std::isnan(thresholdDb)) {
        return;
    }
    threshold = thresholdDb;
    applyLevels();
}

void ChromeGate::setHysteresisDB(const float& hysteresisDb) {
    if (std::isnan(hysteresisDb)) {
        return;
    }
    hysteresis = hysteresisDb;
    applyLevels();
}

void ChromeGate::setFloor(const float& floorDb) {
    // Any floor is taken, one above 0 dB too (a closed gate then lifts the signal to it); only a
    // floor whose linear gain is not a finite number (NaN, or above about 770 dB) is refused.
    const float linear = dbToLinear(floorDb);
    if (!std::isfinite(linear)) {
        return;
    }
    floor = linear;
}

float ChromeGate::processSample(float key, float x) {
    float high = 0.0f;
    keyLag.processHighPass(&key, &key + 1, &high);
    const float band = keyLowPass.process(high);
    const float fast = fastEnvelope.processRectified(band);
    const float slow = slowEnvelope.processRectified(band);
    float target = 1.0f;
    if (detector.process(fast) == 0) {
        if (gain > kCollapseSplit) {
            gain = (1.0f - std::fabs((closeLevel - fast) * kFastCollapse)) * gain;
        } else {
            gain = (1.0f - std::fabs((closeLevel - slow) * kSlowCollapse)) * gain;
            if (floor > slow && fast > kRetrigger * floor) {
                gain = 1.0f;
            }
        }
        target = std::max(floor, gain);
    }
    gain = gainSmoother.processRectified(target);
    return gain * x;
}

void ChromeGate::process(const float* key, const float* input, float* output, std::int32_t count) {
    for (int i = 0; i < count; ++i) {
        // Read both before writing: the buffers may be one.
        const float k = key[i];
        const float x = input[i];
        output[i] = processSample(k, x);
    }
}

void ChromeGate::reset() {
    gainSmoother.reset();
    fastEnvelope.reset();
    slowEnvelope.reset();
    keyLag.reset();
    keyLowPass.reset();
}
