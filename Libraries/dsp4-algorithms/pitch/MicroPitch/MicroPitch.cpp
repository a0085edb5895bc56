#include "pitch/MicroPitch/MicroPitch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The lines hold 120 s: a delay is taken as it comes, so one set past the controls' 0.5 s still
// reads that far back (up to the line's end).
constexpr float kLineSeconds = 120.0f;
constexpr float kDelayTimeSec = 0.032f;
constexpr float kMaxFeedback = 0.95f;

// The rate of the smoothers stepped once per block. A block size below 1 is taken as 1, as the
// delay cores and the other pitch algorithms take it: 0 would give an infinite rate, at which a
// smoother never leaves its first value, and a negative size a rate whose pole lies above 1.
float blockRate(int blockSize, float sampleRate) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

// Stores and applies a pitch when its whole-cent value changed. Its whole part is taken as an int,
// which is defined from -2^31 up to just under 2^31 cents: a value outside that (or no number at
// all) is ignored, a mend, as its conversion would be undefined. Inside it every value reaches the
// core as it comes; past about 153,600 cents up the ratio 2^(c/1200) has no finite float, and the
// shifter itself refuses such an interval and keeps its last.
void applyPitch(DiatonicPitchShifter& core, int& last, float cents) {
    if (!(cents >= -2147483648.0f && cents < 2147483648.0f)) {
        return;
    }
    const int whole = static_cast<int>(cents);
    if (whole != last) {
        last = whole;
        core.setChromaticPitchInterval(cents / 100.0f);
    }
}

} // namespace

MicroPitch::MicroPitch(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), leftCore(blockSize, sampleRate, 0.5f),
      rightCore(blockSize, sampleRate, 0.5f),
      leftDelay(static_cast<std::size_t>(kLineSeconds * sampleRate), FractionalDelay::kLinear),
      rightDelay(static_cast<std::size_t>(kLineSeconds * sampleRate), FractionalDelay::kLinear),
      mixTaper("t35", 0.5f), dry(blockRate(blockSize, sampleRate)),
      wet(blockRate(blockSize, sampleRate)), delayL(TimeConstantSec{kDelayTimeSec}, sampleRate),
      delayR(TimeConstantSec{kDelayTimeSec}, sampleRate), feedback(blockRate(blockSize, sampleRate)),
      spread(blockRate(blockSize, sampleRate)) {
    for (DiatonicPitchShifter* core : {&leftCore, &rightCore}) {
        core->setMode(1);
        core->setWetDry(1.0f, false);
    }
}

void MicroPitch::setPitchL(float cents, bool /*immediate*/) {
    applyPitch(leftCore, lastPitchL, cents);
}

void MicroPitch::setPitchR(float cents, bool /*immediate*/) {
    applyPitch(rightCore, lastPitchR, cents);
}

// The delays and the spread refuse a non-finite value, which would stay in its smoother for good;
// so is a delay whose sample count is no finite number (a time so long, about 7.7e33 s at 44.1 kHz,
// that seconds x fs overflows), for the same reason.
void MicroPitch::setDlyLeft(float seconds, bool immediate) {
    const float samples = seconds * sampleRate;
    if (std::isfinite(samples)) {
        delayL.setTarget(samples, immediate);
    }
}

void MicroPitch::setDlyRight(float seconds, bool immediate) {
    const float samples = seconds * sampleRate;
    if (std::isfinite(samples)) {
        delayR.setTarget(samples, immediate);
    }
}

// At most 0.95, the feedback's own limit; a negative amount is taken as it comes down to just above
// -1 and held there, a mend: each path's loop (its line, then its core at unit gain) has the
// feedback as its gain, so from -1 on nothing leaves it (at -1 exactly what it is fed at the
// loop's half-wave frequencies piles up, past it each pass comes back louder) and the output grows
// without bound, until the line and the output hold no number. The hold is the largest float
// under 1, negated; every gain above it settles. A non-finite amount is refused (it would stay in
// the smoother for good).
void MicroPitch::setFeedback(float amount, bool immediate) {
    constexpr float kMostNegativeFeedback = -0.99999994f; // minus the largest float under 1
    if (std::isfinite(amount)) {
        feedback.setTarget(std::clamp(amount, kMostNegativeFeedback, kMaxFeedback), immediate);
    }
}

// The mix reaches the dry/wet law as it comes: past either end the far gain goes on along "t35"
// below 0 (a finite gain, inverted), the near one stays 1. A value that is no finite number is
// refused: it would stay in the gain smoothers for good.
void MicroPitch::setMix(float mix, bool immediate) {
    if (!std::isfinite(mix)) {
        return;
    }
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    mixTaper.calc(mix, dryGain, wetGain);
    dry.setTarget(dryGain, immediate);
    wet.setTarget(wetGain, immediate);
}

void MicroPitch::setSpread(float value, bool immediate) {
    if (std::isfinite(value)) {
        spread.setTarget(value, immediate);
    }
}

void MicroPitch::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float d = dry.process();
    const float w = wet.process();
    const float g = feedback.process();
    const float u = 0.5f * spread.process() + 0.5f;
    for (int i = 0; i < blockSize; ++i) {
        const float l = inL[i];
        const float r = inR[i];
        const float delayedL = leftDelay.process(l + g * lastL, delayL.process());
        const float delayedR = rightDelay.process(r + g * lastR, delayR.process());
        lastL = leftCore.process(delayedL);
        lastR = rightCore.process(delayedR);
        outL[i] = w * (u * lastL + (1.0f - u) * lastR) + d * l;
        outR[i] = w * (u * lastR + (1.0f - u) * lastL) + d * r;
    }
}
