/*
 * Implements two allpass sections around a delay line whose read point can be swept:
 * ModulatedDelay, and ModulatedDelayVoice, which nests a ModulatedDelay in its own loop. For each
 * sample, smoothers and an oscillator give a read delay, then the line is read, optionally damped,
 * and written with input plus feedback. The run methods compute a piece's read delays first and
 * take all reads ahead of the writes when no write can reach them, otherwise they go sample by
 * sample. Setters change the sweep bounds that those delays are built from.
 */
#include "dsp4-math/ModulatedDelay.h"

#include <cmath>
#include <cstddef>

#include "dsp4-math/EightLanes.h"
#include "dsp4-math/LinearTapRun.h"
#include "dsp4-math/TargetClones.h"

namespace {

constexpr float kDampingHz = 1000.0f;
constexpr float kInitialLfoRateHz = 0.1f;
constexpr float kMaxAllpassGain = 0.999f;

// Rounds up so that a fractional maximum still fits: 100.2 gives 101. Zero, negative and NaN
// lengths give 0.
std::size_t lineLength(float maxDelaySamples) {
    return maxDelaySamples > 0.0f ? static_cast<std::size_t>(std::ceil(maxDelaySamples)) : 0;
}

// Feedback of magnitude 1 or more would keep the loop from decaying, so 1.2 becomes 0.999 and -1
// becomes -0.999. Smaller magnitudes pass unchanged, even 0.9995.
float limitAllpassGain(float g) {
    if (std::fabs(g) >= 1.0f) {
        return g > 0.0f ? kMaxAllpassGain : -kMaxAllpassGain;
    }
    return g;
}

// The read delays of a run of process() calls: the rectified sine's run swept by amount over
// [minimum, minimum + range], or the static delay where the sweep is off. range(k) and minimum(k)
// give call k's values.
template <typename Range, typename Minimum>
void sweptDelays(LfoAbsSine& lfo, bool modulationOn, float staticDelay, const float* amount, Range range,
                 Minimum minimum, float* delay, int count) {
    // With the sweep off the oscillator does not advance, just as in process().
    if (modulationOn) {
        lfo.processRun(delay, count);
        for (int k = 0; k < count; ++k) {
            // With range 20, minimum 80 and amount 1, an oscillator value of 0 gives 90 and a
            // value of 1 gives 100. Keep the order of operations equal to process(), or the two
            // paths round apart.
            delay[k] = (delay[k] * amount[k] + 1.0f) * range(k) * 0.5f + minimum(k);
        }
    } else {
        for (int k = 0; k < count; ++k) {
            delay[k] = staticDelay;
        }
    }
}

} // namespace

ModulatedDelay::ModulatedDelay(float sampleRate, int blockSize, float g, float delaySamples, float maxDelaySamples,
                               bool dampingOn, bool modulationOn)
    : sampleRate_(sampleRate), blockSize_(blockSize), maxDelay_(maxDelaySamples), staticDelay_(delaySamples),
      dampingOn_(dampingOn), modulationOn_(modulationOn),
      line_(std::make_shared<FractionalDelay>(lineLength(maxDelaySamples), FractionalDelay::kLinear)),
      damping_(kDampingHz, sampleRate), lfo_(kInitialLfoRateHz, 0.0f, sampleRate, 1.0f, 0.0f),
      amountSmoother_(1.0f, SmoothedValue::kDefaultCutoffHz, sampleRate), minSmoother_(sampleRate),
      rangeSmoother_(sampleRate), sineIncrement_(kInitialLfoRateHz * lfo::kTwoPi / sampleRate) {
    setFeedback(g);
    maxRead_ = staticDelay_;
    // Snaps the smoothers, so the first samples use the real bounds instead of gliding towards
    // them.
    updateRange(true);
}

// The read comes before the write, so the output depends on older samples only. With g = 0.5 and
// an empty line, x = 1 writes w = 1 and returns -0.5; when that 1 is read back with x = 0, w is
// 0.5 and the output 0.75.
float ModulatedDelay::allpass(float x, float readDelay) {
    float y = line_->read(readDelay);
    if (dampingOn_) {
        y = damping_.process(y);
    }
    const float w = x + g_ * y;
    line_->write(w);
    return y - g_ * w;
}

// The three smoothers step on every call, even with modulation off, while the oscillator steps
// only when it is used. runPiece() has to keep the same pattern.
float ModulatedDelay::process(float x) {
    const float amount = amountSmoother_.process();
    const float minimum = minSmoother_.process();
    const float range = rangeSmoother_.process();
    const float readDelay = modulationOn_ ? (lfo_.process() * amount + 1.0f) * range * 0.5f + minimum : staticDelay_;
    return allpass(x, readDelay);
}

// Cuts the run into pieces of at most kRun samples, the size of runPiece()'s stack arrays. x and
// out may be the same buffer, since each input is read before its output is stored.
void ModulatedDelay::processRun(const float* x, float* out, int count) {
    for (int done = 0; done < count; done += kRun) {
        runPiece(x + done, out + done, count - done < kRun ? count - done : kRun);
    }
}

void ModulatedDelay::runPiece(const float* x, float* out, int count) {
    // process()'s read delays first: the smoothers and the oscillator step as process() steps them.
    float delay[kRun];
    float amount[kRun];
    float minimum[kRun];
    float range[kRun];
    for (int k = 0; k < count; ++k) {
        amount[k] = amountSmoother_.process();
        minimum[k] = minSmoother_.process();
        range[k] = rangeSmoother_.process();
    }
    sweptDelays(
        lfo_, modulationOn_, staticDelay_, amount, [&range](int k) { return range[k]; },
        [&minimum](int k) { return minimum[k]; }, delay, count);
    FractionalDelay& line = *line_;
    // The fallback calls allpass() with the delays already computed. Calling process() here would
    // step the smoothers and the oscillator a second time.
    if (!linear_tap_run::fits(line) || !linear_tap_run::readsAhead(line, delay, count)) {
        for (int k = 0; k < count; ++k) {
            out[k] = allpass(x[k], delay[k]);
        }
        return;
    }
    float y[kRun];
    // The first index is the current write index, not the one after it, because allpass() reads
    // before it writes.
    linear_tap_run::readEach(line, delay, line.getWriteIndex(), y, count);
    if (dampingOn_) {
        // The damping filter carries state from sample to sample, so it must see the reads in
        // order. It depends on nothing written in this piece, so it can finish before the writes
        // start.
        for (int k = 0; k < count; ++k) {
            y[k] = damping_.process(y[k]);
        }
    }
    for (int k = 0; k < count; ++k) {
        const float w = x[k] + g_ * y[k];
        line.write(w);
        out[k] = y[k] - g_ * w;
    }
}

// An alternative to process() with its own phase in radians; lfo_ and the amount smoother are
// neither used nor advanced.
float ModulatedDelay::processSine(float x) {
    const float minimum = minSmoother_.process();
    const float range = rangeSmoother_.process();
    float readDelay = staticDelay_;
    if (modulationOn_) {
        sinePhase_ += sineIncrement_;
        // One subtraction is enough because setRate() limits the increment to pi: a phase of at
        // most pi grows to at most 2 pi and wraps to 0 or below.
        if (sinePhase_ > lfo::kPi) {
            sinePhase_ -= lfo::kTwoPi;
        }
        // Sweeps the whole range, twice per cycle because of the absolute value: with range 20 and
        // minimum 80, a sine of 0 gives 80 and a sine of -1 gives 100.
        readDelay = std::fabs(parabolicSine(sinePhase_)) * range + minimum;
    }
    return allpass(x, readDelay);
}

// Matches processSine() only while both smoothers have settled, since it reads their current
// values without stepping them.
float ModulatedDelay::processSineResting(float x) {
    float readDelay = staticDelay_;
    if (modulationOn_) {
        sinePhase_ += sineIncrement_;
        if (sinePhase_ > lfo::kPi) {
            sinePhase_ -= lfo::kTwoPi;
        }
        readDelay = std::fabs(parabolicSine(sinePhase_)) * rangeSmoother_.getCurrent() + minSmoother_.getCurrent();
    }
    return allpass(x, readDelay);
}

// Computes the delays of processSineResting() for up to eight voices at once, one row of lanes per
// sample, rows stride floats apart. It touches no delay line and does not consult modulationOn_,
// so it suits voices whose sweep is on.
DSP4_TARGET_CLONES void ModulatedDelay::restingSineDelays(ModulatedDelay* const* voices, int lanes, float* delays,
                                                          int count, std::size_t stride) {
    constexpr int kLanes = 8;
    lanes = lanes < kLanes ? lanes : kLanes;
    // The unused lanes hold zeros: their results are not stored.
    lanes::Vec phase = {};
    lanes::Vec increment = {};
    lanes::Vec range = {};
    lanes::Vec minimum = {};
    for (int v = 0; v < lanes; ++v) {
        phase[v] = voices[v]->sinePhase_;
        increment[v] = voices[v]->sineIncrement_;
        range[v] = voices[v]->rangeSmoother_.getCurrent();
        minimum[v] = voices[v]->minSmoother_.getCurrent();
    }
    const lanes::Vec pi = {lfo::kPi, lfo::kPi, lfo::kPi, lfo::kPi, lfo::kPi, lfo::kPi, lfo::kPi, lfo::kPi};
    const lanes::Vec twoPi = {lfo::kTwoPi, lfo::kTwoPi, lfo::kTwoPi, lfo::kTwoPi,
                              lfo::kTwoPi, lfo::kTwoPi, lfo::kTwoPi, lfo::kTwoPi};
    for (int i = 0; i < count; ++i) {
        phase += increment;
        // Wraps each lane on its own, by the same single subtraction as the scalar code.
        phase = phase > pi ? phase - twoPi : phase;
        // parabolicSine(phase), then |sin|·range + minimum.
        lanes::Vec magnitude;
        lanes::absVec(magnitude, phase);
        const lanes::Vec y = phase * 1.2732395f - phase * 0.40528473f * magnitude;
        lanes::Vec yMagnitude;
        lanes::absVec(yMagnitude, y);
        const lanes::Vec sine = 0.77633023f * y + 0.2230851f * y * yMagnitude;
        lanes::Vec sineMagnitude;
        lanes::absVec(sineMagnitude, sine);
        const lanes::Vec delay = sineMagnitude * range + minimum;
        lanes::storeVec(delays + stride * static_cast<std::size_t>(i), delay);
    }
    // Hands the phases back, so that the next call, vector or scalar, continues the sweep without
    // a jump.
    for (int v = 0; v < lanes; ++v) {
        voices[v]->sinePhase_ = phase[v];
    }
}

void ModulatedDelay::processBlock(const float* src, float* dst) {
    for (int i = 0; i < blockSize_; ++i) {
        dst[i] = process(src[i]);
    }
}

void ModulatedDelay::setFeedback(float g) {
    g_ = limitAllpassGain(g);
}

// A delay beyond the maximum is ignored, not clamped, and the previous one stays. With modulation
// on the bounds glide to their new values; with it off the read point moves at once.
void ModulatedDelay::setDelay(float samples) {
    if (samples > maxDelay_) {
        return;
    }
    staticDelay_ = samples;
    maxRead_ = samples;
    updateRange(false);
}

void ModulatedDelay::setDepthMs(float ms, bool snap) {
    depthMs_ = ms;
    updateRange(snap);
}

void ModulatedDelay::updateRange(bool snap) {
    // The depth is turned into seconds first and then into samples at this
    // voice's rate, the way every owner of the voice (chorus, flanger and the
    // reverb voices alike) hands it over in milliseconds. Multiplying by the
    // rate before dividing by 1000 can land one ulp apart for some depths;
    // one grouping for every owner keeps their sweeps the same bits.
    depthSamples_ = depthMs_ / 1000.0f * sampleRate_;
    // The static delay is the upper end of the sweep and the depth reaches down from it. At 48000
    // Hz, a delay of 480 samples and a depth of 2 ms give 96 samples, so the bounds are 384 and
    // 480; a depth of 20 ms would reach -480 and stops at 0.
    maxRead_ = staticDelay_;
    const float lowest = maxRead_ - depthSamples_;
    minRead_ = lowest > 0.0f ? lowest : 0.0f;
    // A negative depth puts the lower bound above the upper one; the sweep then starts from 0.
    if (minRead_ > maxRead_) {
        minRead_ = 0.0f;
    }
    if (maxRead_ < 0.0f) {
        maxRead_ = 0.0f;
    }
    range_ = maxRead_ - minRead_;
    if (snap) {
        minSmoother_.setImmediate(minRead_);
        rangeSmoother_.setImmediate(range_);
    } else {
        minSmoother_.setTarget(minRead_);
        rangeSmoother_.setTarget(range_);
    }
}

void ModulatedDelay::setModAmount(float amount) {
    modAmount_ = amount;
    // With the oscillator and the amount both at most 1, the swept delay cannot pass the upper
    // bound. Other amounts, NaN included, leave the smoother's target alone.
    if (amount >= 0.0f && amount <= 1.0f) {
        amountSmoother_.setTarget(amount);
    }
}

void ModulatedDelay::setRate(float hz) {
    lfo_.setFreq(hz);
    // Half the sample rate makes the increment exactly half a turn, the most that the single wrap
    // of sinePhase_ can handle.
    const float limited = hz < 0.5f * sampleRate_ ? hz : 0.5f * sampleRate_;
    sineIncrement_ = limited * lfo::kTwoPi / sampleRate_;
}

ModulatedDelayVoice::ModulatedDelayVoice(float sampleRate, int blockSize, float g, const InnerSection& inner,
                                         float maxDelaySamples, float delaySamples, bool dampingOn, bool modulationOn)
    : sampleRate_(sampleRate), blockSize_(static_cast<float>(blockSize)), maxDelay_(maxDelaySamples),
      staticDelay_(delaySamples), dampingOn_(dampingOn), modulationOn_(modulationOn),
      inner_(sampleRate, blockSize, inner.g, inner.delaySamples, inner.maxDelaySamples, inner.dampingOn,
             inner.modulationOn),
      line_(std::make_shared<FractionalDelay>(lineLength(maxDelaySamples), FractionalDelay::kLinear)),
      damping_(kDampingHz, sampleRate), lfo_(kInitialLfoRateHz, 0.0f, sampleRate, 1.0f, 0.0f),
      amountSmoother_(sampleRate) {
    setFeedback(g);
}

// Inlined into process() and the run's sample steps (only this file calls it).
inline __attribute__((always_inline)) float ModulatedDelayVoice::allpass(float x, float readDelay) {
    float d = line_->read(readDelay);
    if (dampingOn_) {
        d = damping_.process(d);
    }
    const float v = x + g_ * d;
    // The inner section sits inside the loop: it filters what goes into the line, while the output
    // below uses v as it was before the inner section.
    line_->write(inner_.process(v));
    return d - g_ * v;
}

float ModulatedDelayVoice::process(float x) {
    const float amount = amountSmoother_.process();
    // The bounds are used unsmoothed here, so a new delay or depth takes effect on the next
    // sample; only the amount glides.
    const float readDelay =
        modulationOn_ ? (lfo_.process() * amount + 1.0f) * (maxRead_ - minRead_) * 0.5f + minRead_ : staticDelay_;
    return allpass(x, readDelay);
}

void ModulatedDelayVoice::processRun(const float* x, float* out, int count) {
    for (int done = 0; done < count; done += ModulatedDelay::kRun) {
        runPiece(x + done, out + done, count - done < ModulatedDelay::kRun ? count - done : ModulatedDelay::kRun);
    }
}

void ModulatedDelayVoice::runPiece(const float* x, float* out, int count) {
    constexpr int kRun = ModulatedDelay::kRun;
    float delay[kRun];
    float amount[kRun];
    for (int k = 0; k < count; ++k) {
        amount[k] = amountSmoother_.process();
    }
    const float range = maxRead_ - minRead_;
    const float minimum = minRead_;
    sweptDelays(
        lfo_, modulationOn_, staticDelay_, amount, [range](int) { return range; }, [minimum](int) { return minimum; },
        delay, count);
    FractionalDelay& line = *line_;
    // As in ModulatedDelay::runPiece(), the fallback reuses the computed delays because the
    // modulators have already moved.
    if (!linear_tap_run::fits(line) || !linear_tap_run::readsAhead(line, delay, count)) {
        for (int k = 0; k < count; ++k) {
            out[k] = allpass(x[k], delay[k]);
        }
        return;
    }
    // Every outer read lies behind the run's writes: the reads first, then the inner section over
    // the run, then the writes.
    float d[kRun];
    float v[kRun];
    linear_tap_run::readEach(line, delay, line.getWriteIndex(), d, count);
    if (dampingOn_) {
        for (int k = 0; k < count; ++k) {
            d[k] = damping_.process(d[k]);
        }
    }
    for (int k = 0; k < count; ++k) {
        v[k] = x[k] + g_ * d[k];
    }
    float written[kRun];
    // Needs a separate output array, since the output loop still reads v, the inner section's
    // input.
    inner_.processRun(v, written, count);
    for (int k = 0; k < count; ++k) {
        line.write(written[k]);
        out[k] = d[k] - g_ * v[k];
    }
}

void ModulatedDelayVoice::processBlock(const float* src, float* dst) {
    const int count = static_cast<int>(blockSize_);
    for (int i = 0; i < count; ++i) {
        dst[i] = process(src[i]);
    }
}

void ModulatedDelayVoice::setFeedback(float g) {
    g_ = limitAllpassGain(g);
}

// Too long a delay is ignored. While the depth is negative the bounds are left as they are.
void ModulatedDelayVoice::setDelay(float samples) {
    if (samples > maxDelay_) {
        return;
    }
    staticDelay_ = samples;
    if (depthMs_ >= 0.0f) {
        updateRange();
    }
}

// Refusing negative depths keeps the lower bound from rising above a non-negative delay, so
// updateRange() needs no check for crossed bounds.
void ModulatedDelayVoice::setDepthMs(float ms) {
    if (ms < 0.0f) {
        return;
    }
    depthMs_ = ms;
    updateRange();
}

void ModulatedDelayVoice::updateRange() {
    maxRead_ = staticDelay_;
    // Seconds first, then samples, as in ModulatedDelay::updateRange, so an
    // inner and an outer section given one depth sweep the same span.
    depthSamples_ = depthMs_ / 1000.0f * sampleRate_;
    const float lowest = staticDelay_ - depthSamples_;
    minRead_ = lowest > 0.0f ? lowest : 0.0f;
}

// Sets the outer section's amount only, whereas the rate and the oscillator's amplitude and offset
// are also passed to the inner section.
void ModulatedDelayVoice::setModAmount(float amount) {
    if (amount >= 0.0f && amount <= 1.0f) {
        amountSmoother_.setTarget(amount);
    }
}

void ModulatedDelayVoice::setRate(float hz) {
    lfo_.setFreq(hz);
    inner_.setRate(hz);
}

void ModulatedDelayVoice::setLfoAmplitude(float amplitude) {
    lfo_.setAmplitude(amplitude);
    inner_.setLfoAmplitude(amplitude);
}

void ModulatedDelayVoice::setLfoOffset(float offset) {
    lfo_.setOffset(offset);
    inner_.setLfoOffset(offset);
}
