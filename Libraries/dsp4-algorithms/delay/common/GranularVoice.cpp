#include "delay/common/GranularVoice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "dsp4-math/TargetClones.h"
#include "tables/GranularArpTables.h"

namespace {

// A step or loop count moves on by one and stays at the "unlimited" count once it gets there (one
// more would overflow the int).
void countUp(int& count) {
    if (count < GranularVoice::kUnlimited) {
        ++count;
    }
}

constexpr double kTwoPi = 6.2831855;
constexpr double kPi = 3.1415927;
constexpr int kChromatic = 1;
constexpr int kFirstTableScale = 2;
constexpr int kLastTableScale = 35;

// cos(p) for p in [-pi, pi]: t = 1 - |p| x 0.63661975 (2/pi), then t + t x 0.54641336 x (1 - t^2).
// The grain window belongs to the voice, so this constant and grouping hold for every user of it
// (the same cosine taken as (1 - t^2) x 0.54641336 x t + t rounds apart in the last bit).
double fastCos(double p) {
    const double t = 1.0 - std::fabs(p) * 0.63661975;
    return t + t * 0.54641336 * (1.0 - t * t);
}

// The low and high octave multiples of an arpeggio range, in notes per octave from the slice's
// bottom (the root sits at two octaves). A range outside 0 to 7 walks as range 0.
struct RangeSpan {
    int lowOctaves;
    int highOctaves;
};

RangeSpan rangeSpan(int range) {
    static constexpr RangeSpan kSpans[8] = {{2, 3}, {2, 4}, {1, 2}, {0, 2}, {1, 3}, {1, 4}, {0, 3}, {0, 4}};
    return (range >= 0 && range < 8) ? kSpans[range] : kSpans[0];
}

bool isTableScale(int scale) {
    return scale >= kFirstTableScale && scale <= kLastTableScale;
}

// The walk bounds of a table scale: indices into its slice. A slice without its top root ends one
// entry early in every range.
void tableBounds(int scale, int range, int& lo, int& hi) {
    const int entries = tables::kArpScaleEntries[static_cast<std::size_t>(scale)];
    const int perOctave = entries / 4;
    const RangeSpan span = rangeSpan(range);
    lo = span.lowOctaves * perOctave;
    hi = span.highOctaves * perOctave - ((entries % 4 == 1) ? 0 : 1);
}

// The chromatic walk bounds, in semitones from the root.
void chromaticBounds(int range, int& lo, int& hi) {
    const RangeSpan span = rangeSpan(range);
    lo = (span.lowOctaves - 2) * 12;
    hi = (span.highOctaves - 2) * 12;
}

} // namespace

GranularVoice::GranularVoice(int blockSize, float sampleRate, float bufferSeconds, std::uint32_t seed)
    : blockSize_(blockSize), sampleRate_(sampleRate),
      // At least one sample per buffer: the recording and the grain reads index the buffers even
      // for a buffer time under one sample, which an empty buffer would overrun.
      bufferLength_(std::max(1, static_cast<int>(sampleRate * bufferSeconds))),
      minLength_(static_cast<int>(sampleRate / 100000.0f)), dryGain_(sampleRate), wetGain_(sampleRate),
      grainLength_(TimeConstantSec{0.32f}, sampleRate), inputDelay_(TimeConstantSec{0.32f}, sampleRate),
      recordBuffer_(static_cast<std::size_t>(bufferLength_), 0.0f),
      windowedBuffer_(static_cast<std::size_t>(bufferLength_), 0.0f),
      overdubRaw_(static_cast<std::size_t>(bufferLength_), 0.0f),
      overdubWindowed_(static_cast<std::size_t>(bufferLength_), 0.0f),
      inputDelayLine_(static_cast<std::size_t>(bufferLength_), FractionalDelay::kLinear),
      startDetector_(blockSize_, sampleRate_, 0.012f, 0.03f, 0.15f, 0.19f, 4.0f, -55.0f, 3.0f, 0.0f),
      retriggerDetector_(blockSize_, sampleRate_, 0.012f, 0.03f, 0.15f, 0.19f, 4.0f, -55.0f, 3.0f, 0.0f),
      scaleTable_(tables::kArpScaleSteps), random_(seed) {
    setBlend(1.0f, false);
    setNumLoops(4);
    setLength(static_cast<int>(sampleRate_), false);
    setSpeedMode(1);
    setInputDelay(0.0f, false);
    windowType_ = 1;
}

int GranularVoice::nextRandom() {
    random_ = random_ * 1103515245u + 12345u;
    return static_cast<int>((random_ >> 16) & 0x7fffu);
}

float GranularVoice::speedFactorOf(int code) {
    switch (code) {
    case -2:
        return 0.125f;
    case -1:
        return 0.25f;
    case 0:
        return 0.5f;
    case 2:
        return 2.0f;
    case 3:
        return 4.0f;
    default:
        return 1.0f;
    }
}

float GranularVoice::looperSpeedFactorOf(int code) {
    return code == -2 ? 1.0f : speedFactorOf(code);
}

float GranularVoice::windowOfType(int type, float x, int index, float length) {
    if (type != 0 && type != 1) {
        return x; // no window
    }
    // An empty grain has no window: a length of 0 (or a NaN) would make the phase a NaN, which the
    // recording would keep. Any other length, a negative one too, takes the window's own law.
    if (!(std::fabs(length) > 0.0f)) {
        return 0.0f;
    }
    if (static_cast<float>(index) > length) {
        index = 0;
    }
    double d = static_cast<double>(index) * kTwoPi / static_cast<double>(length);
    if (d > kPi) {
        d -= kTwoPi;
    }
    const double c1 = fastCos(d);
    if (type == 0) {
        return static_cast<float>((1.0 - c1) * (static_cast<double>(x) * 0.5));
    }
    if (type == 1) {
        double d2 = 2.0 * d;
        if (d2 > kPi) {
            d2 -= kTwoPi;
        } else if (d2 <= -kPi) {
            d2 += kTwoPi;
        }
        const double c2 = fastCos(d2);
        return static_cast<float>((0.42323 - 0.49755 * c1 + 0.07922 * c2) * static_cast<double>(x));
    }
    return x;
}

void GranularVoice::setBlend(float x, bool immediate) {
    dryGain_.setTarget(static_cast<float>(1.0 - static_cast<double>(x)), immediate);
    wetGain_.setTarget(x, immediate);
}

void GranularVoice::setLength(std::int32_t samples, bool immediate) {
    grainLength_.setTarget(static_cast<float>(samples), immediate);
    lengthAtSet_ = currentLength_;
}

void GranularVoice::setInputDelay(float samples, bool immediate) {
    inputDelay_.setTarget(samples, immediate);
}

void GranularVoice::setSpeed(float factor) {
    speedFactor_ = factor;
}

// The ratio is formed in float, as the speed code's and the step generator's rates are: a
// ratio rounded once from double would sit a float step apart from theirs for some intervals
// (-14 and +22 semitones, for two), so one step would play at two rates by the path it came by.
float GranularVoice::setPitchShift(std::int32_t semitones) {
    step_ = semitones;
    targetRate_ = std::pow(2.0f, static_cast<float>(semitones) / 12.0f) * speedFactor_;
    return targetRate_;
}

void GranularVoice::setFreeze(bool on) {
    frozen_ = on;
    if (on) {
        holdLoops(currentLength_);
    } else {
        releaseLoops();
    }
}

// Saves the loop limit and makes it unlimited, once per hold.
void GranularVoice::holdLoops(float length) {
    if (!freezeSaved_) {
        savedNumLoops_ = numLoops_;
        numLoops_ = kUnlimited;
        freezeSaved_ = true;
        freezeRestorable_ = true;
        frozenLength_ = static_cast<int>(length);
    }
}

// Restores the saved limit one loop short of it, so the cycle ends at the next grain end.
void GranularVoice::releaseLoops() {
    if (freezeRestorable_) {
        numLoops_ = savedNumLoops_;
        loopCount_ = savedNumLoops_ - 1;
        freezeSaved_ = false;
        freezeRestorable_ = false;
        recordingDone_ = false;
    }
}

// The smoothers' step and the clearing of a shortened recording; returns the length.
float GranularVoice::beginSample(float& dry, float& wet) {
    dry = dryGain_.process();
    wet = wetGain_.process();
    const float len = grainLength_.process();
    currentLength_ = len;
    if (len < previousLength_ && !frozen_) {
        clearTail(len);
    }
    previousLength_ = len;
    return len;
}

void GranularVoice::record(float x, float length) {
    const auto w = static_cast<std::size_t>(writeIndex_);
    recordBuffer_[w] = x;
    windowedBuffer_[w] = windowGain(x, writeIndex_, length);
    countUp(recordedCount_);
    ++writeIndex_;
    if (static_cast<float>(writeIndex_) >= length || writeIndex_ >= bufferLength_) {
        writeIndex_ = 0;
    }
}

void GranularVoice::setNumLoops(std::int32_t n) {
    if (!frozen_) {
        numLoops_ = n;
    }
}

void GranularVoice::setSteps(std::int32_t n) {
    if (n != numSteps_) {
        stepCount_ = n;
    }
    numSteps_ = n;
}

void GranularVoice::setSpeedMode(std::int32_t mode) {
    if (speedModeLocked_) {
        return;
    }
    if (mode != speedMode_) {
        speedModeChanged_ = true;
    }
    speedMode_ = mode;
    pendingSpeedMode_ = mode;
}

void GranularVoice::setSpeedLock(bool locked) {
    speedModeLocked_ = locked;
    if (!locked) {
        if (pendingSpeedMode_ != speedMode_) {
            speedModeChanged_ = true;
        }
        speedMode_ = pendingSpeedMode_;
    }
}

void GranularVoice::startOverdub(const float* windowed, const float* raw, int length) {
    const auto count = static_cast<std::size_t>(bufferLength_);
    std::memcpy(overdubWindowed_.data(), windowed, count * sizeof(float));
    std::memcpy(overdubRaw_.data(), raw, count * sizeof(float));
    overdubLength_ = length;
    overdubMismatch_ = length != frozenLength_;
    overdubIndex_ = 0;
    overdubPending_ = true;
}

void GranularVoice::startUndo() {
    undoIndex_ = 0;
    undoPending_ = true;
}

// The read position wraps only once it has left [0, buffer length], so its whole part can be the
// buffer length itself, one past the last cell: every read is held to the buffer.
int GranularVoice::clampIndex(int index) const {
    return std::clamp(index, 0, bufferLength_ - 1);
}

// The indices from int(length) up to below the previous length. Both ends are also held within the
// buffer (from 0, below bufferLength): the lengths the voice is given stay inside it, but a length
// outside them would otherwise write outside the buffers.
// Clears from int(length) up to below the previous length. The bounds hold the indices inside the
// buffers (a negative length would otherwise start below 0, and a previous length past the buffer
// would write beyond it); for every length the voice is given they change nothing.
void GranularVoice::clearTail(float length) {
    const int from = std::max(0, static_cast<int>(length));
    const int to = std::min(bufferLength_, static_cast<int>(std::ceil(previousLength_)));
    for (int i = from; i < to; ++i) {
        recordBuffer_[static_cast<std::size_t>(i)] = 0.0f;
        windowedBuffer_[static_cast<std::size_t>(i)] = 0.0f;
    }
}

void GranularVoice::readForward() {
    const float limit = frozen_ ? static_cast<float>(frozenLength_) : currentLength_;
    if (!(limit / currentRate_ > static_cast<float>(readCounter_))) {
        return;
    }
    const float whole = std::floor(readPos_);
    readPosWhole_ = static_cast<double>(whole);
    const float f = readPos_ - whole;
    const int i0 = clampIndex(static_cast<int>(whole));
    const int i1 = static_cast<int>(whole + 1.0f);
    const int j = clampIndex(currentLength_ > static_cast<float>(i1) ? i1 : i0);
    windowedSample_ =
        f * windowedBuffer_[static_cast<std::size_t>(j)] + (1.0f - f) * windowedBuffer_[static_cast<std::size_t>(i0)];
    rawSample_ =
        f * recordBuffer_[static_cast<std::size_t>(j)] + (1.0f - f) * recordBuffer_[static_cast<std::size_t>(i0)];
    ++readCounter_;
    readPos_ += currentRate_;
    if (readPos_ > static_cast<float>(bufferLength_) || readPos_ < 0.0f) {
        readPos_ = 0.0f;
    }
}

void GranularVoice::readBackward() {
    if (readCounter_ < 0) {
        return;
    }
    const float whole = std::floor(readPos_);
    readPosWhole_ = static_cast<double>(whole);
    const float f = readPos_ - whole;
    const int i0 = clampIndex(static_cast<int>(whole));
    const int i1 = static_cast<int>(whole - 1.0f);
    const int j = i1 < 0 ? i0 : clampIndex(i1);
    // (1 - f) x value[prev] + f x value[i]: the read position's own fraction f weights the sample
    // at i (a weight formed as 1 - (1 - f) rounds apart from f).
    const float g = 1.0f - f;
    windowedSample_ =
        g * windowedBuffer_[static_cast<std::size_t>(j)] + f * windowedBuffer_[static_cast<std::size_t>(i0)];
    rawSample_ = g * recordBuffer_[static_cast<std::size_t>(j)] + f * recordBuffer_[static_cast<std::size_t>(i0)];
    --readCounter_;
    readPos_ -= currentRate_;
    if (readPos_ < 0.0f || readPos_ > static_cast<float>(bufferLength_)) {
        readPos_ = (frozen_ && currentRate_ / speedFactor_ < 1.0f) ? static_cast<float>(frozenLength_) : currentLength_;
    }
}

float GranularVoice::forwardSample() const {
    const float s = speedFactor_;
    const float l = currentLength_;
    const auto f = static_cast<float>(frozenLength_);
    const float r = currentRate_;
    const float slow = windowGain(rawSample_, grainSample_, l / s);
    if (!frozen_) {
        return r / s < 1.0f ? slow : windowedSample_;
    }
    if (f > l) {
        return (r / s <= 1.0f || f / r > l / s) ? slow : windowedSample_;
    }
    if (r / s < 1.0f) {
        return l / s > f / r ? windowedSample_ : slow;
    }
    return windowedSample_;
}

float GranularVoice::backwardSample() const {
    if (grainPos_ < 0) {
        return 0.0f;
    }
    const float s = speedFactor_;
    const float l = currentLength_;
    const auto f = static_cast<float>(frozenLength_);
    const float r = currentRate_;
    if (!frozen_) {
        return r / s < 1.0f ? windowGain(rawSample_, grainSample_, l / s) : windowedSample_;
    }
    if (f > l) {
        return windowGain(rawSample_, grainSample_, r / s > 1.0f ? l / r : l / s);
    }
    if (r / s < 1.0f) {
        return l / s > f / r ? windowedSample_ : windowGain(rawSample_, grainSample_, l / s);
    }
    return windowedSample_;
}

// One grain sample from the read position; the caller moves the grain counters.
float GranularVoice::playGrain() {
    float g = 0.0f;
    if (reverse_) {
        readBackward();
        g = backwardSample();
    } else {
        readForward();
        g = forwardSample();
    }
    ++grainSample_;
    return g;
}

void GranularVoice::stepOverdub() {
    if (!overdubPending_) {
        return;
    }
    const auto i = static_cast<std::size_t>(overdubIndex_);
    if (overdubMismatch_) {
        float& c = overdubRaw_[i];
        if (overdubLength_ > frozenLength_) {
            c = overdubIndex_ < frozenLength_ ? windowGain(c, overdubIndex_, static_cast<float>(frozenLength_)) : 0.0f;
        } else {
            c = overdubIndex_ < overdubLength_ ? windowOfType(0, c, overdubIndex_, static_cast<float>(overdubLength_))
                                               : 0.0f;
        }
        recordBuffer_[i] += c;
        windowedBuffer_[i] += c;
    } else {
        windowedBuffer_[i] += overdubWindowed_[i];
        recordBuffer_[i] += overdubRaw_[i];
    }
    if (++overdubIndex_ >= bufferLength_) {
        overdubPending_ = false;
    }
}

void GranularVoice::stepUndo() {
    if (!undoPending_) {
        return;
    }
    const auto i = static_cast<std::size_t>(undoIndex_);
    if (overdubMismatch_) {
        recordBuffer_[i] -= overdubRaw_[i];
        windowedBuffer_[i] -= overdubRaw_[i];
    } else {
        windowedBuffer_[i] -= overdubWindowed_[i];
        recordBuffer_[i] -= overdubRaw_[i];
    }
    if (++undoIndex_ >= bufferLength_) {
        undoPending_ = false;
    }
}

void GranularVoice::endLooperGrain(float length) {
    reverse_ = reverseRequested_;
    if (speedModeLocked_) {
        speedMode_ += 2;
        if (speedMode_ > 3) {
            speedMode_ = 0;
        }
        speedModeChanged_ = true;
    }
    if (speedModeChanged_) {
        speedFactor_ = looperSpeedFactorOf(speedMode_);
        targetRate_ = std::pow(2.0f, static_cast<float>(step_) / 12.0f) * speedFactor_;
        speedModeChanged_ = false;
    }
    currentRate_ = targetRate_;
    grainSample_ = 0;
    if (reverse_) {
        grainPos_ = static_cast<int>(length / currentRate_);
        readCounter_ = grainPos_;
        readPos_ = (frozen_ && currentRate_ / speedFactor_ < 1.0f) ? static_cast<float>(frozenLength_) : length;
    } else {
        grainPos_ = 0;
        readCounter_ = 0;
        readPos_ = 0.0f;
    }
    if (!frozen_) {
        countUp(loopCount_);
    }
}

float GranularVoice::process(float x) {
    float dry = 0.0f;
    float wet = 0.0f;
    const float len = beginSample(dry, wet);
    if (len < static_cast<float>(minLength_)) {
        return dry * x;
    }
    const float h = inputDelayLine_.process(x, inputDelay_.process());
    if (static_cast<float>(recordedCount_) < len) {
        record(h, len);
    }
    stepOverdub();
    stepUndo();
    if (frozen_ && static_cast<float>(recordedCount_) >= len) {
        recordedCount_ = kUnlimited;
        recordingDone_ = true;
    }
    float r = 0.0f;
    if (loopCount_ < numLoops_) {
        if (static_cast<float>(recordedCount_) >= len) {
            r = playGrain();
            const bool end = advanceGrain(len);
            if (end) {
                endLooperGrain(len);
            }
        }
    } else {
        startRecording(len);
    }
    return r * wet + dry * x;
}

// Moves the grain one sample on (back when reversed); true when it has reached the end of its pass.
bool GranularVoice::advanceGrain(float len) {
    if (reverse_) {
        --grainPos_;
        return len / currentRate_ - len / speedFactor_ >= static_cast<float>(grainPos_);
    }
    ++grainPos_;
    return static_cast<float>(grainPos_) >= len / speedFactor_;
}

float GranularVoice::processTriggered(float x) {
    float dry = 0.0f;
    float wet = 0.0f;
    const float len = beginSample(dry, wet);
    const bool onset = startDetector_.process(x);
    const bool retrigger = retriggerDetector_.process(x);
    if (len < static_cast<float>(minLength_)) {
        return dry * x;
    }
    if (onset) {
        loopArmed_ = true;
    }
    if (loopArmed_ && static_cast<float>(recordedCount_) < len) {
        record(x, len);
    }
    stepOverdub();
    stepUndo();
    if (frozen_ && static_cast<float>(recordedCount_) >= len) {
        recordedCount_ = kUnlimited;
        recordingDone_ = true;
    }
    float r = 0.0f;
    if (!loopArmed_) {
        return dry * x;
    }
    if (loopCount_ < numLoops_) {
        if (static_cast<float>(recordedCount_) >= len) {
            if (retrigger && !frozen_) {
                loopCutPending_ = true;
            }
            r = playGrain();
            const bool end = advanceGrain(len);
            if (end) {
                endLooperGrain(len);
                if (loopCutPending_) {
                    // The repeats end here and a fresh segment is recorded at once.
                    loopCutPending_ = false;
                    startRecording(len);
                }
            }
        }
    } else {
        // The repeats ran out: the next segment waits for the next onset.
        startRecording(len);
        loopArmed_ = false;
    }
    return r * wet + dry * x;
}

void GranularVoice::startRecording(float length) {
    loopCount_ = 0;
    writeIndex_ = 0;
    recordedCount_ = 0;
    grainSample_ = 0;
    grainPos_ = reverse_ ? static_cast<int>(length / currentRate_) : 0;
}

void GranularVoice::restartArpCycle(float length) {
    startRecording(length);
    stepCount_ = 0;
    triggered_ = false;
    if (retriggerPending_) {
        triggered_ = true;
        retriggerPending_ = false;
        frozen_ = true;
        holdLoops(length);
    }
    if (step_ != 0 && !frozen_) {
        step_ = 0;
        targetRate_ = speedFactor_;
        currentRate_ = speedFactor_;
        resetArpIndex();
    }
}

// A start onset arms the recording once; a retrigger onset also ends a freeze, the loops
// released at the length set. The detectors' step is OnsetDetector::process, the detector class's
// own function.
DSP4_ALWAYS_INLINE inline void GranularVoice::listenForArpOnsets(float x) {
    if (!triggered_) {
        triggered_ = startDetector_.process(x);
    }
    retriggerOnset_ = retriggerDetector_.process(x);
    if (retriggerOnset_ && frozen_) {
        frozen_ = false;
        releaseLoops();
        frozenLength_ = static_cast<int>(lengthAtSet_);
    }
}

DSP4_ALWAYS_INLINE inline void GranularVoice::recordArp(float x, float len) {
    if (len > static_cast<float>(recordedCount_) && triggered_) {
        record(x, len);
    }
    if (static_cast<float>(recordedCount_) >= len && frozen_) {
        recordedCount_ = kUnlimited;
        recordingDone_ = true;
    }
}

// A retrigger while playing returns the pattern to its first step and ends the cycle at the
// grain's end.
DSP4_ALWAYS_INLINE inline void GranularVoice::takeArpRetrigger() {
    if (retriggerOnset_) {
        retriggerOnset_ = false;
        retriggerPending_ = true;
        if (step_ != 0) {
            step_ = 0;
            resetArpIndex();
        }
    }
}

DSP4_ALWAYS_INLINE inline void GranularVoice::endReversedArpGrain(float len) {
    reverse_ = reverseRequested_;
    nextArpStep();
    currentRate_ = targetRate_;
    grainSample_ = 0;
    grainPos_ = static_cast<int>(len / targetRate_);
    readPos_ = (frozen_ && targetRate_ / speedFactor_ < 1.0f) ? static_cast<float>(frozenLength_) : len;
    countUp(stepCount_);
    readCounter_ = static_cast<int>(len / targetRate_);
    if (!frozen_) {
        countUp(loopCount_);
    }
    if (retriggerPending_) {
        loopCount_ = numLoops_;
        stepCount_ = numSteps_;
    }
}

DSP4_ALWAYS_INLINE inline void GranularVoice::endForwardArpGrain() {
    reverse_ = reverseRequested_;
    grainPos_ = 0;
    grainSample_ = 0;
    countUp(stepCount_);
    readCounter_ = 0;
    readPos_ = 0.0f;
    if (!frozen_) {
        countUp(loopCount_);
    }
    nextArpStep();
    currentRate_ = targetRate_;
    if (retriggerPending_) {
        loopCount_ = numLoops_;
        stepCount_ = numSteps_;
    }
}

DSP4_ALWAYS_INLINE inline void GranularVoice::advanceArpGrain(float len) {
    if (reverse_) {
        --grainPos_;
        if (len / currentRate_ - len / speedFactor_ >= static_cast<float>(grainPos_)) {
            endReversedArpGrain(len);
        }
    } else {
        ++grainPos_;
        if (static_cast<float>(grainPos_) >= len / speedFactor_) {
            endForwardArpGrain();
        }
    }
}

float GranularVoice::processArp(float x) {
    float dry = 0.0f;
    float wet = 0.0f;
    const float len = beginSample(dry, wet);
    if (len < static_cast<float>(minLength_)) {
        return dry * x;
    }
    listenForArpOnsets(x);
    recordArp(x, len);
    float g = 0.0f;
    if (loopCount_ >= numLoops_) {
        restartArpCycle(len);
    } else if (static_cast<float>(recordedCount_) >= len && triggered_) {
        takeArpRetrigger();
        g = playGrain();
        advanceArpGrain(len);
    }
    if (stepCount_ < numSteps_) {
        return g * wet + dry * x;
    }
    return 0.0f;
}

void GranularVoice::nextArpStep() {
    if (arpScale_ == kChromatic) {
        int lo = 0;
        int hi = 0;
        chromaticBounds(arpRange_, lo, hi);
        int s = step_;
        if (arpDirection_ == 0) {
            s = s + 1 > hi ? lo : s + 1;
        } else if (arpDirection_ == 1) {
            s = s - 1 < lo ? hi : s - 1;
        } else if (arpDirection_ == 2) {
            s = lo + nextRandom() % (hi - lo + 1);
        }
        step_ = s;
    } else if (isTableScale(arpScale_)) {
        const int first = tables::kArpScaleFirstIndex[static_cast<std::size_t>(arpScale_)];
        step_ = scaleTable_[static_cast<std::size_t>(first + arpIndex_)];
        int lo = 0;
        int hi = 0;
        tableBounds(arpScale_, arpRange_, lo, hi);
        if (arpDirection_ == 0) {
            arpIndex_ = arpIndex_ + 1 > hi ? lo : arpIndex_ + 1;
        } else if (arpDirection_ == 1) {
            arpIndex_ = arpIndex_ - 1 < lo ? hi : arpIndex_ - 1;
        } else if (arpDirection_ == 2) {
            const bool wideSevenNote =
                tables::kArpScaleEntries[static_cast<std::size_t>(arpScale_)] == 29 && arpRange_ == 5;
            arpIndex_ = wideSevenNote ? 28 - nextRandom() % 22 : lo + nextRandom() % (hi - lo + 1);
        }
    } else {
        step_ = 0;
    }
    const int candidate = minSpeedIndex_ + nextRandom() % (maxSpeedIndex_ - minSpeedIndex_ + 1);
    const float u = static_cast<float>(nextRandom()) / 32767.0f;
    const int speedIndex = (1.0f - speedRandomization_) > u ? defaultSpeedIndex_ : candidate;
    randomSpeedFactor_ = speedFactorOf(speedIndex);
    targetRate_ =
        std::pow(2.0f, static_cast<float>(arpPitchShift_ + step_) / 12.0f) * speedFactor_ * randomSpeedFactor_;
}

void GranularVoice::resetArpIndex() {
    if (!isTableScale(arpScale_)) {
        return;
    }
    if (arpRange_ < 0 || arpRange_ > 7) {
        arpIndex_ = 0;
        return;
    }
    int lo = 0;
    int hi = 0;
    tableBounds(arpScale_, arpRange_, lo, hi);
    arpIndex_ = lo;
}
