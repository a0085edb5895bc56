#include "delay/Ducking/Ducking.h"

#include <algorithm>
#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr TimeConstantSec kSmoothing{0.02f};
constexpr double kPi = 3.14159265358979323846;
// The follower's attack and its release until the first release setting.
constexpr double kAttackSec = 0.01;
constexpr double kReleaseSec = 0.1;

float dbToGain(float dB) {
    return std::pow(10.0f, dB / 20.0f);
}

// 1 - exp(-1 / (seconds fs)) in double, rounded once: in float the difference from 1 keeps only a few
// bits of the exponential (the 100 ms release stood 2e-5 of itself off at 44100 Hz and 2.7e-4 at
// 96000 Hz). A time of 0 gives 1.
float coefficientFor(double seconds, float sampleRate) {
    return onepole::oneMinusExp(1.0 / (seconds * static_cast<double>(sampleRate)));
}

} // namespace

Ducking::Ducking(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains, float maxDelaySec,
                 float detectorGainDb, float sampleRate, int blockSize)
    : feedbackLpf(2000.0f, sampleRate), detectorLpf(1000.0f, sampleRate),
      wetGain(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      dryGain(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      feedback(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      inputGain(1.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)), sampleRate(sampleRate),
      attackCoef(coefficientFor(kAttackSec, sampleRate)), releaseCoef(coefficientFor(kReleaseSec, sampleRate)),
      sensitivity(dbToGain(-0.1f)), detectorGain(dbToGain(detectorGainDb)),
      // 1 - exp(-4 pi / fs) in double, rounded once, as the ping-pong core forms its glide.
      delayGlide(onepole::oneMinusExp(4.0 * kPi / static_cast<double>(sampleRate))),
      numTaps(static_cast<int>(tapDelaysSec.size())), fraction(tapDelaysSec.size(), 0.0f),
      allpass(tapDelaysSec.size(), 0.0f), readPosition(tapDelaysSec.size(), 0),
      gains{std::vector<float>(tapDelaysSec.size(), 0.0f), std::vector<float>(tapDelaysSec.size(), 0.0f)},
      delays{std::vector<float>(tapDelaysSec.size(), 0.0f), std::vector<float>(tapDelaysSec.size(), 0.0f)},
      line(static_cast<std::size_t>(static_cast<int>(maxDelaySec * sampleRate) + 3), 0.0f),
      writePosition(static_cast<int>(line.size()) - 1), maxDelaySamples(maxDelaySec * sampleRate) {
    const int length = static_cast<int>(line.size());
    for (std::size_t i = 0; i < tapDelaysSec.size(); ++i) {
        float g = sampleRate * tapDelaysSec[i];
        // A NaN time, or one of no length (zero and negative), reads one sample back: a NaN has no
        // read position, and a delay below 0 would read ahead of the write position (off the
        // line's end from one sample below 0 on). A positive time under one sample is taken as it
        // comes: its read leans by the fraction 1 - d on the oldest slot of the line, which stays
        // finite.
        if (!(g > 0.0f)) {
            g = delaytime::kMinSamples;
        }
        // Compared as an int, as the line counts it; a time too long for an int to hold (whose
        // conversion would be undefined) is past the line all the same.
        if (static_cast<int>(std::min(g, 1e9f)) >= length - 3) {
            VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "delay time exceeds max");
            g = static_cast<float>(length - 4);
        }
        delays[0][i] = delays[1][i] = g;
        const float c = std::ceil(g);
        readPosition[i] = writePosition - static_cast<int>(c);
        fraction[i] = c - g;
        // The list holds the left gain of tap i at i and its right gain at i + 1.
        gains[0][i] = i < tapGains.size() ? tapGains[i] : 0.0f;
        gains[1][i] = i + 1 < tapGains.size() ? tapGains[i + 1] : 0.0f;
    }
}

void Ducking::updateTaps() {
    const int length = static_cast<int>(line.size());
    for (std::size_t k = 0; k < fraction.size(); ++k) {
        float& d = delays[1][k];
        d += (delays[0][k] - d) * delayGlide;
        const float c = std::ceil(d);
        readPosition[k] = d > static_cast<float>(writePosition)
                              ? writePosition + static_cast<int>(static_cast<float>(length) - c)
                              : writePosition - static_cast<int>(c);
        fraction[k] = c - d;
    }
}

void Ducking::readTaps(float& sumL, float& sumR) {
    sumL = 0.0f;
    sumR = 0.0f;
    const int length = static_cast<int>(line.size());
    for (std::size_t k = 0; k < fraction.size(); ++k) {
        const int r = readPosition[k];
        const int next = r + 1 == length ? 0 : r + 1;
        const float f = fraction[k];
        const float y = f * line[static_cast<std::size_t>(next)] + line[static_cast<std::size_t>(r)] - f * allpass[k];
        allpass[k] = y;
        sumL += y * gains[0][k];
        sumR += y * gains[1][k];
    }
}

std::size_t Ducking::tapIndex(int tap, const char* message) const {
    if (tap >= numTaps) {
        VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "%s", message);
        return fraction.size() - 1;
    }
    // A negative tap would index before the per-tap lists; it takes the first tap (the owner only
    // ever passes tap 0).
    return tap < 0 ? 0 : static_cast<std::size_t>(tap);
}

void Ducking::process(const float* inLeft, const float* inLeftEnd, const float* inRight, const float* sideChain,
                      float* outLeft, float* outRight) {
    const float wet = wetGain.process();
    const float dry = dryGain.process();
    const float fb = feedback.process();
    const float in = inputGain.process();
    const auto count = static_cast<int>(inLeftEnd - inLeft);
    for (int i = 0; i < count; ++i) {
        const float left = inLeft[i];
        const float right = inRight[i];
        const float m = (left + right) * 0.5f;
        float sumL = 0.0f;
        float sumR = 0.0f;
        updateTaps();
        readTaps(sumL, sumR);
        const float x = std::fabs(detectorLpf.process(sideChain[i] * sensitivity) * detectorGain * detectorScale);
        envelope -= envelope * releaseCoef;
        if (x > envelope) {
            envelope += std::min(0.2f, (x - envelope) * attackCoef);
        }
        const float e = std::min(1.0f, envelope);
        const float duck = e < duckFloor ? 1.0f : 1.0f + (e - duckFloor) * (duckDepth - 1.0f);
        const float k = duck * wet;
        outLeft[i] = k * sumL + dry * left;
        outRight[i] = k * sumR + dry * right;
        line[static_cast<std::size_t>(writePosition)] = feedbackLpf.process(sumL + sumR) * fb + m * in;
        writePosition = writePosition + 1 == static_cast<int>(line.size()) ? 0 : writePosition + 1;
    }
}

// A core built with no taps has no last tap to take the setting: it is ignored (as in setTapGain).
void Ducking::setDelayTime(int tap, float seconds, bool immediate) {
    if (numTaps == 0) {
        return;
    }
    const std::size_t k = tapIndex(tap, "k<numTaps");
    bool exceeded = false; // clamped to the line without a message
    // No lower bound but the one a read needs: a time of 0 or less, or a NaN, gives one sample; a
    // positive one under a sample is taken (as the built taps take it).
    const float samples = delaytime::toSamplesAboveZero(seconds, sampleRate, maxDelaySamples, &exceeded);
    delays[0][k] = samples;
    if (immediate) {
        delays[1][k] = samples;
    }
}

float Ducking::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

float Ducking::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

// Taken as it comes, past 1 too; a NaN or an infinity is ignored: in the feedback's smoother it
// would stay for good, and the line, cleared of it every block, would play no echo (or no number)
// whatever feedback came after.
void Ducking::setFeedback(float x, bool immediate) {
    if (!std::isfinite(x)) {
        return;
    }
    // With no taps x / 0 would be an infinity, and infinity times the silent tap sum a NaN written
    // into the line; no taps feed nothing back.
    const float perTap = numTaps > 0 ? x / (2.0f * static_cast<float>(numTaps)) : 0.0f;
    feedback.setTarget(perTap, immediate);
}

// Taken as it comes; a NaN or an infinity is ignored (delaylevel::isLineInputGain): in the gain's
// smoother it would stay for good, and every later block would play no number whatever gain came
// after.
void Ducking::setInputGain(float x, bool immediate) {
    if (delaylevel::isLineInputGain(x)) {
        inputGain.setTarget(x, immediate);
    }
}

void Ducking::setRelease(float seconds) {
    releaseCoef = coefficientFor(static_cast<double>(seconds), sampleRate);
}

void Ducking::setSensitivity(float dB) {
    sensitivity = std::clamp(dbToGain(dB), 0.0f, 1.0f);
}

void Ducking::setDetectorGain(float dB) {
    detectorGain = dbToGain(dB);
}

void Ducking::setTapGain(int channel, int tap, float value) {
    if (numTaps == 0) {
        return;
    }
    if (channel > 1) {
        VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "channel<numChan");
        channel = 1;
    }
    // A negative channel would index before the two gain lists; it takes the left one.
    gains[channel <= 0 ? 0 : 1][tapIndex(tap, "k>=numTaps")] = value;
}

void Ducking::reset() {
    feedbackLpf.reset();
    detectorLpf.reset();
    for (SmoothedValue* s : {&wetGain, &dryGain, &feedback, &inputGain}) {
        s->setImmediate(s->getTarget());
    }
    envelope = 0.0f;
    std::fill(allpass.begin(), allpass.end(), 0.0f);
    std::fill(line.begin(), line.end(), 0.0f);
}

// A tap outside the list reads the nearest one (a reading must not index past the per-tap lists);
// a core with no taps has no delay to read.
float Ducking::getDelayTime(int tap) const {
    return numTaps == 0 ? 0.0f : delays[1][static_cast<std::size_t>(std::clamp(tap, 0, numTaps - 1))] / sampleRate;
}

float Ducking::getWetLevel() const {
    return delaylevel::db(wetGain);
}

float Ducking::getDryLevel() const {
    return delaylevel::db(dryGain);
}

// ln(1 - releaseCoef) as log1p in double: 1 - releaseCoef in float would keep only a few bits of a
// coefficient near 0, and the time read back would stand that far off the one set.
float Ducking::getRelease() const {
    return static_cast<float>(-1.0 / (std::log1p(-static_cast<double>(releaseCoef)) * static_cast<double>(sampleRate)));
}

namespace ducking {

void followPeaks(const float* in, float* out, int count, float gain, float attackCoef, float releaseCoef,
                 float ceiling, float& state) {
    float level = state;
    for (int i = 0; i < count; ++i) {
        const float v = std::fabs(in[i]) * gain;
        level += (v - level) * (v > level ? attackCoef : releaseCoef);
        level = std::min(level, ceiling);
        out[i] = level;
    }
    state = level;
}

void scale(const float* src, float* dst, int count, float k) {
    for (int i = 0; i < count; ++i) {
        dst[i] = k * src[i];
    }
}

void scaleAdd(const float* src, float* dst, int count, float k) {
    for (int i = 0; i < count; ++i) {
        dst[i] += k * src[i];
    }
}

} // namespace ducking
