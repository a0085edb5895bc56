#include "delay/PingPong/PingPong.h"

#include <algorithm>
#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr double kPiD = 3.14159265358979323846;

constexpr TimeConstantSec kSmoothing{0.02f};

} // namespace

PingPong::PingPong(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains, float maxDelaySec,
                   int blockSize, float sampleRate)
    : feedbackLpf(5000.0f, sampleRate), wetGain(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      dryGain(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      feedback(0.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      inputGain(1.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)),
      stereoDepth(1.0f, kSmoothing, delaylevel::blockRate(blockSize, sampleRate)), sampleRate(sampleRate),
      numTaps(static_cast<int>(tapDelaysSec.size())), fraction(tapDelaysSec.size(), 0.0f),
      allpass(tapDelaysSec.size(), 0.0f), readPosition(tapDelaysSec.size(), 0), leftGain(tapDelaysSec.size(), 0.0f),
      rightGain(tapDelaysSec.size(), 0.0f), targetDelay(tapDelaysSec.size(), 0.0f),
      currentDelay(tapDelaysSec.size(), 0.0f),
      line(static_cast<std::size_t>(static_cast<int>(maxDelaySec * sampleRate) + 3), 0.0f),
      writePosition(static_cast<int>(line.size()) - 1), length(static_cast<int>(line.size())),
      maxDelaySamples(maxDelaySec * sampleRate),
      // A missing or non-positive first delay has no period: the LFO then runs at 1e-6 Hz, as the
      // delay setter does for such a time.
      panLfo(tapDelaysSec.empty() || !(tapDelaysSec[0] > 0.0f) ? 1e-6f : 1.0f / tapDelaysSec[0], 0.0f, sampleRate, 0.5f,
             0.5f),
      // 1 - exp(-4 pi / fs) in double, rounded once: in float the difference from 1 keeps only a few
      // bits of the exponential (at 48000 Hz it stood 7e-5 of itself off, at 176400 Hz 1.1e-4).
      delayGlide(static_cast<float>(-std::expm1(-4.0 * kPiD / static_cast<double>(sampleRate)))) {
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
        targetDelay[i] = currentDelay[i] = g;
        const float c = std::ceil(g);
        readPosition[i] = writePosition - static_cast<int>(c);
        fraction[i] = c - g;
        // A gain list too short for its taps gives the missing gains 0, rather than reading past
        // the list's end.
        leftGain[i] = i < tapGains.size() ? tapGains[i] : 0.0f;
        rightGain[i] = i + 1 < tapGains.size() ? tapGains[i + 1] : 0.0f;
    }
}

// A negative index is taken as the first tap (the wrapper always passes 0).
std::size_t PingPong::tapIndex(int tap, const char* message) const {
    if (tap >= numTaps) {
        VLX_LOG_ERROR("%s", message);
        return static_cast<std::size_t>(numTaps - 1);
    }
    return tap < 0 ? 0 : static_cast<std::size_t>(tap);
}

void PingPong::updateTaps(int w, float glide, int len, std::size_t tapCount) {
    float* const current = currentDelay.data();
    const float* const target = targetDelay.data();
    int* const read = readPosition.data();
    float* const fractions = fraction.data();
    for (std::size_t k = 0; k < tapCount; ++k) {
        float d = current[k];
        d += (target[k] - d) * glide;
        current[k] = d;
        const float c = std::ceil(d);
        read[k] = d > static_cast<float>(w) ? w + static_cast<int>(static_cast<float>(len) - c) : w - static_cast<int>(c);
        fractions[k] = c - d;
    }
}

void PingPong::process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft,
                       float* outRight) {
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    const float fb = feedback.process();
    const float in = inputGain.process();
    panLfo.setAmplitude(stereoDepth.process());
    const auto count = static_cast<int>(inLeftEnd - inLeft);
    // The wrapper's single tap runs with its tap loops known to run once: the tap update then stays
    // a step of its own before the reads without a second tap loop every sample.
    if (targetDelay.size() == 1) {
        runSamples<true>(inLeft, inRight, outLeft, outRight, count, dry, wet, fb, in);
    } else {
        runSamples<false>(inLeft, inRight, outLeft, outRight, count, dry, wet, fb, in);
    }
}

template <bool kOneTap>
void PingPong::runSamples(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count,
                          float dry, float wet, float fb, float in) {
    // The line, the write position, the glide and the tap count in locals for the block (the line's
    // stores cannot then be taken to change them). A read position never stands at the line's end
    // (d > w gives c > w, so w + (length - c) < length; otherwise c <= w), so only the sample after
    // it wraps.
    float* const lineData = line.data();
    const int len = length;
    const float glide = delayGlide;
    const std::size_t tapCount = kOneTap ? 1 : targetDelay.size();
    int w = writePosition;
    for (int i = 0; i < count; ++i) {
        const float left = inLeft[i];
        const float right = inRight[i];
        const float m = (left + right) * 0.5f;
        updateTaps(w, glide, len, tapCount);
        float sumL = 0.0f;
        float sumR = 0.0f;
        for (std::size_t k = 0; k < tapCount; ++k) {
            const int r = readPosition[k];
            const float f = fraction[k];
            const int next = r + 1 == len ? 0 : r + 1;
            const float y = f * lineData[next] + lineData[r] - f * allpass[k];
            allpass[k] = y;
            sumL += y * leftGain[k];
            sumR += y * rightGain[k];
        }
        const float h = panLfo.process();
        outLeft[i] = dry * left + h * wet * sumL;
        outRight[i] = dry * right + (1.0f - h) * wet * sumR;
        const float s = feedbackLpf.process(sumL + sumR);
        lineData[w] = s * fb + m * in;
        w = w + 1 == len ? 0 : w + 1;
    }
    writePosition = w;
}

// The tap index is checked first (one past the last is logged and the last tap used).
// A time past the line is clamped to it without a record, as in the ducking core: the tap cores'
// setters clamp quietly and leave the time's range to their units (the ping-pong unit's tempo
// object keeps it within 0.03 .. 1.5 s). The unit reaches it through
// BoilerPlatePingPong::setDelayTime, tap first, like the other tap cores' setters.
void PingPong::setDelayTime(int tap, float seconds) {
    if (numTaps > 0) {
        const std::size_t k = tapIndex(tap, "k<numTaps");
        bool exceeded = false; // clamped to the line without a message
        targetDelay[k] = delaytime::toSamplesAboveZero(seconds, sampleRate, maxDelaySamples, &exceeded);
    }
    panLfo.setFreq(seconds > 0.0f ? 0.5f / seconds : 1e-6f);
}

float PingPong::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

float PingPong::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

// The feedback knob, held to 0..1 (a NaN as 0) before the taps share it, as every knob setter of
// the delays holds its knob before its law: past 1 the loop through the DC-passing low-pass would
// grow without bound, and below 0 each repeat would invert the last. The unit's "Feedback" is 0..1,
// so it passes unchanged. With no taps there is nothing to share it among (and x / 0 would not be a
// number).
void PingPong::setFeedback(float x, bool immediate) {
    const float knob = delaylevel::knob(x);
    const float perTap = numTaps > 0 ? knob / static_cast<float>(numTaps) : 0.0f;
    feedback.setTarget(perTap, immediate);
}

// Taken as it comes; a NaN or an infinity is ignored (delaylevel::isLineInputGain): in the gain's
// smoother it would stay for good, and the line and its feedback low-pass would hold no number
// whatever gain came after.
void PingPong::setInputGain(float x, bool immediate) {
    if (delaylevel::isLineInputGain(x)) {
        inputGain.setTarget(x, immediate);
    }
}

// The depth knob, held to 0..1 as the delays' knob setters hold theirs (a NaN as 0, which would
// stay in the smoother for good): past 1 the pan would swing further than its full depth. The
// unit's "StereoDepth" is 0..1, so it passes unchanged.
void PingPong::setStereoDepth(float x) {
    stereoDepth.setTarget(delaylevel::knob(x));
}

void PingPong::setFeedbackCutoff(float hz) {
    feedbackLpf.setFreqFast(hz);
}

void PingPong::reset() {
    feedbackLpf.reset();
    for (SmoothedValue* s : {&wetGain, &dryGain, &feedback, &inputGain, &stereoDepth}) {
        s->setImmediate(s->getTarget());
    }
    std::copy(targetDelay.begin(), targetDelay.end(), currentDelay.begin());
    std::fill(allpass.begin(), allpass.end(), 0.0f);
    std::fill(line.begin(), line.end(), 0.0f);
    panLfo.reset();
}

// An index outside the taps reads the nearest tap, so that no index reads outside the tap vectors.
float PingPong::getDelayTime(int tap) const {
    return numTaps == 0 ? 0.0f : targetDelay[static_cast<std::size_t>(std::clamp(tap, 0, numTaps - 1))] / sampleRate;
}

float PingPong::getCurrentDelaySamples(int tap) const {
    return numTaps == 0 ? 0.0f : currentDelay[static_cast<std::size_t>(std::clamp(tap, 0, numTaps - 1))];
}

float PingPong::getDryLevel() const {
    return delaylevel::db(dryGain);
}

float PingPong::getWetLevel() const {
    return delaylevel::db(wetGain);
}
