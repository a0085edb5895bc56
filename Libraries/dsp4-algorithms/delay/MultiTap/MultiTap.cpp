#include "delay/MultiTap/MultiTap.h"

#include <algorithm>
#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr float kLineLimit = 10.0f;
constexpr std::size_t kTarget = 0;
constexpr std::size_t kCurrent = 1;

} // namespace

MultiTap::MultiTap(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains, float maxDelaySec,
                   int blockSize, float smoothingTimeSec, float sampleRate)
    // 1 - exp(-pi / fs) in double, rounded once: in float the difference from 1 keeps only a few bits
    // of the exponential (at 44100 Hz it stood 1.1e-4 of itself off, over a thousand steps of the float).
    : sampleRate(sampleRate), blockSize(blockSize),
      delayGlide(static_cast<float>(-std::expm1(-kPi / static_cast<double>(sampleRate)))),
      feedbackLpf(5000.0f, sampleRate),
      wetGain(0.0f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      dryGain(1.0f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      feedback(0.3f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      inputGain(1.0f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      numTaps(static_cast<int>(tapDelaysSec.size())), fraction(tapDelaysSec.size(), 0.0f),
      allpass(tapDelaysSec.size(), 0.0f), readPosition(tapDelaysSec.size(), 0),
      gains{std::vector<float>(tapDelaysSec.size(), 0.0f), std::vector<float>(tapDelaysSec.size(), 0.0f)},
      delays{std::vector<float>(tapDelaysSec.size(), 0.0f), std::vector<float>(tapDelaysSec.size(), 0.0f)},
      line(static_cast<std::size_t>(static_cast<int>(std::ceil(maxDelaySec * sampleRate)) + 3), 0.0f),
      writePosition(static_cast<int>(line.size()) - 1), maxDelaySamples(std::ceil(maxDelaySec * sampleRate)) {
    const int length = static_cast<int>(line.size());
    for (std::size_t i = 0; i < tapDelaysSec.size(); ++i) {
        float g = sampleRate * tapDelaysSec[i];
        // A NaN, zero or negative delay reads one sample back (delaytime::toSamplesAboveZero); a
        // positive one under a sample is taken as it comes.
        if (!(g > 0.0f)) {
            g = delaytime::kMinSamples;
        }
        // The bound keeps the conversion to int defined for a delay far beyond the line.
        if (static_cast<int>(std::min(g, 1e9f)) >= length - 3) {
            VLX_LOG_ERROR("delay time exceeds max");
            g = static_cast<float>(length - 4);
        }
        delays[kTarget][i] = delays[kCurrent][i] = g;
        const float c = std::ceil(g);
        readPosition[i] = writePosition - static_cast<int>(c);
        fraction[i] = c - g;
        // The list holds every tap's left gain, then every tap's right gain: tap i's right gain is
        // element i + the number of taps, i + 3 for the three-tap delay. A fixed offset of 3 would
        // read another tap's gain, or past the list, for any other number of taps.
        // A gain list shorter than the taps leaves the missing gains at 0 rather than reading past it.
        gains[0][i] = i < tapGains.size() ? tapGains[i] : 0.0f;
        gains[1][i] = i + tapDelaysSec.size() < tapGains.size() ? tapGains[i + tapDelaysSec.size()] : 0.0f;
    }
}

std::size_t MultiTap::tapIndex(int tap, const char* message) const {
    if (tap >= numTaps) {
        VLX_LOG_ERROR("%s", message);
        return fraction.size() - 1;
    }
    // A negative index has no tap: the first is used.
    return tap < 0 ? 0 : static_cast<std::size_t>(tap);
}

// The read position is ceil of the delay behind the write index, counted from the end of the line
// when the delay reaches past its start. Taken into process's loop (always inlined), so that the
// step's positions pass to the reads without a call each sample.
[[gnu::always_inline]] inline void MultiTap::updateTaps(int w) {
    const int length = static_cast<int>(line.size());
    const float glide = delayGlide;
    const float* const target = delays[kTarget].data();
    float* const current = delays[kCurrent].data();
    int* const read = readPosition.data();
    float* const frac = fraction.data();
    const std::size_t tapCount = fraction.size();
    for (std::size_t k = 0; k < tapCount; ++k) {
        float d = current[k];
        d += (target[k] - d) * glide;
        current[k] = d;
        const float c = std::ceil(d);
        read[k] = d > static_cast<float>(w) ? w + static_cast<int>(static_cast<float>(length) - c)
                                                    : w - static_cast<int>(c);
        frac[k] = c - d;
    }
}

void MultiTap::process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft,
                       float* outRight) {
    const float wet = wetGain.process();
    const float dry = dryGain.process();
    const float fb = feedback.process();
    const float in = inputGain.process();
    const auto count = static_cast<int>(inLeftEnd - inLeft);
    // The line and the write position in locals for the block (the line's stores cannot then be
    // taken to change them). Once a sample every tap takes its step (updateTaps), and then every tap
    // is read; the line is written only after every read.
    float* const lineData = line.data();
    const int length = static_cast<int>(line.size());
    const std::size_t tapCount = fraction.size();
    const float* const leftGain = gains[0].data();
    const float* const rightGain = gains[1].data();
    const int* const read = readPosition.data();
    const float* const frac = fraction.data();
    float* const memory = allpass.data();
    int w = writePosition;
    for (int i = 0; i < count; ++i) {
        const float left = inLeft[i];
        const float right = inRight[i];
        updateTaps(w);
        float sumL = 0.0f;
        float sumR = 0.0f;
        for (std::size_t k = 0; k < tapCount; ++k) {
            const int r = read[k];
            const float f = frac[k];
            const int next = r + 1 == length ? 0 : r + 1;
            const float y = f * lineData[next] + lineData[r] - f * memory[k];
            memory[k] = y;
            sumL += y * leftGain[k];
            sumR += y * rightGain[k];
        }
        outLeft[i] = dry * left + wet * sumL;
        outRight[i] = dry * right + wet * sumR;
        const float h = feedbackLpf.process(sumL + sumR) * fb + (left + right) * 0.5f * in;
        lineData[w] = std::clamp(h, -kLineLimit, kLineLimit);
        w = w + 1 == length ? 0 : w + 1;
    }
    writePosition = w;
}

// With no taps there is nothing to set.
void MultiTap::setDelayTime(int tap, float seconds, bool immediate) {
    if (numTaps == 0) {
        return;
    }
    const std::size_t k = tapIndex(tap, "k<numTaps");
    bool exceeded = false; // clamped to the line without a message
    const float samples = delaytime::toSamplesAboveZero(seconds, sampleRate, maxDelaySamples, &exceeded);
    delays[kTarget][k] = samples;
    if (immediate) {
        delays[kCurrent][k] = samples;
    }
}

float MultiTap::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

float MultiTap::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

// With no taps there is no per-tap share to divide into: the feedback is 0.
// Taken as it comes, past 1 too; a NaN or an infinity is ignored: in the feedback's smoother it
// would stay for good, and the line, cleared of it every block, would play no echo (or no number)
// whatever feedback came after.
void MultiTap::setFeedback(float x, bool immediate) {
    if (!std::isfinite(x)) {
        return;
    }
    const float perTap = numTaps > 0 ? x / (2.0f * static_cast<float>(numTaps)) : 0.0f;
    feedback.setTarget(perTap, immediate);
}

// Taken as it comes; a NaN or an infinity is ignored (delaylevel::isLineInputGain): in the gain's
// smoother it would stay for good, and the line's +-10 limit passes a NaN, so every later block
// would play no number whatever gain came after.
void MultiTap::setInputGain(float x, bool immediate) {
    if (delaylevel::isLineInputGain(x)) {
        inputGain.setTarget(x, immediate);
    }
}

// With no taps there is nothing to set; a channel below 0 is taken as the left one, which has no
// slot below it.
void MultiTap::setTapGain(int channel, int tap, float value) {
    if (numTaps == 0) {
        return;
    }
    if (channel > 1) {
        VLX_LOG_ERROR("channel<numChan");
        channel = 1;
    }
    gains[channel <= 0 ? 0 : 1][tapIndex(tap, "k>=numTaps")] = value;
}

void MultiTap::reset() {
    feedbackLpf.reset();
    for (SmoothedValue* s : {&wetGain, &dryGain, &feedback, &inputGain}) {
        s->setImmediate(s->getTarget());
    }
    std::fill(allpass.begin(), allpass.end(), 0.0f);
    std::fill(line.begin(), line.end(), 0.0f);
}

// With no taps the delay is 0; a tap index outside the taps reads the nearest one.
float MultiTap::getDelayTime(int tap) const {
    if (numTaps == 0) {
        return 0.0f;
    }
    return delays[kCurrent][static_cast<std::size_t>(std::clamp(tap, 0, numTaps - 1))] / sampleRate;
}

float MultiTap::getWetLevel() const {
    return delaylevel::db(wetGain);
}

float MultiTap::getDryLevel() const {
    return delaylevel::db(dryGain);
}
