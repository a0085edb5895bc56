#include "dynamicRange/Sustain/Sustain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "tables/SustainTables.h"

namespace {

constexpr float kFastHz = 238.68f;
constexpr float kSlowHz = 0.45f;
constexpr float kSilenceDb = -120.0f;
constexpr float kLoudestDb = 20.0f;
constexpr float kSmootherTimeSec = 0.1f;
constexpr float kMostSensitivity = 0.999f; // keeps the position under 6: curve index + 1 <= 6
constexpr float kCurveLowDb = -76.9897f;
constexpr float kCurveHighDb = 9.0309f;
constexpr int kCurves = tables::kSustainCurveCount;

float levelDb(float x) {
    // min then max: a NaN level lands at silence.
    const float db = 20.0f * std::log10(std::fabs(x));
    return std::max(kSilenceDb, std::min(db, kLoudestDb));
}

// The smoothers' update rate; a block size below 1 counts as 1, so the rate stays finite.
float blockRate(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

} // namespace

// A negative block size gives an empty buffer rather than a vector length that cannot be made.
Sustain::Sustain(std::int32_t blockSize, float sampleRate, float inputScale)
    : sampleRate(sampleRate), blockSize(blockSize), inputScale(inputScale), inverseInputScale(1.0f / inputScale),
      fastFollower(kFastHz, sampleRate), slowFollower(kSlowHz, sampleRate),
      sensitivitySmoother(TimeConstantSec{kSmootherTimeSec}, blockRate(sampleRate, blockSize)),
      outputSmoother(TimeConstantSec{kSmootherTimeSec}, blockRate(sampleRate, blockSize)), sensitivityTaper("t45r"),
      outputTaper("t25"), blockBuffer(static_cast<std::size_t>(std::max(blockSize, 0))) {
    fastFollower.setState(kSilenceDb);
    slowFollower.setState(kSilenceDb);
    curves.reserve(kCurves);
    for (int c = 0; c < kCurves; ++c) {
        curves.emplace_back(tables::kSustainRows[c], tables::kSustainBreakpoints[c], 1.0f, kCurveLowDb, kCurveHighDb);
    }
}

// Both knob setters: a NaN passes the hold unchanged and would stay in the smoother for good (the
// output silent, or the curve index undefined); the last setting stays.
void Sustain::setSensitivity(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    const float target = sensitivityTaper.calc(std::clamp(knob, 0.0f, kMostSensitivity));
    sensitivitySmoother.setTarget(target, immediate);
}

void Sustain::setOutput(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    const float target = outputTaper.calc(std::clamp(knob, 0.0f, 1.0f));
    outputSmoother.setTarget(target, immediate);
}

float Sustain::processSample(float x) {
    const float level = levelDb(x * inputScale);
    const float envelope = std::max(fastFollower.process(level), slowFollower.process(level));
    fastFollower.setState(envelope);
    slowFollower.setState(envelope);
    const auto i = static_cast<std::size_t>(curveIndex);
    const float lo = curves[i].calc(envelope);
    const float hi = curves[i + 1].calc(envelope);
    gain = (1.0f - fraction) * lo + fraction * hi;
    return gain * x * inverseInputScale;
}

void Sustain::process(const float* src, float* dst) {
    const float sensitivity = sensitivitySmoother.process();
    const float level = outputSmoother.process();
    position = sensitivity / step;
    // The knob limit keeps the position under 6, so neither clamp acts on a position the setters
    // can give; they hold the index (and with it the fraction) in range for any smoother value, as
    // an index past 5 would read curve index + 1 past the seven curves.
    const float whole = std::clamp(std::floor(position), 0.0f, static_cast<float>(kCurves - 2));
    curveIndex = whole;
    fraction = std::clamp(position - whole, 0.0f, 1.0f);
    for (int k = 0; k < blockSize; ++k) {
        dst[k] = processSample(src[k]) * level;
    }
}

void Sustain::reset() {
    fastFollower.setState(0.0f);
    slowFollower.setState(0.0f);
    sensitivitySmoother.setImmediate(sensitivitySmoother.getTarget());
    outputSmoother.setImmediate(outputSmoother.getTarget());
}
