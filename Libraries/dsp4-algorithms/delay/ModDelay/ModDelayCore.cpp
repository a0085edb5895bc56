/*
 * Sums a stereo input into one modulated delay line and pans the echo back over the dry signal.
 * Each process call first glides the controls once, then for each sample updates the gate, works
 * out the read distance and pan, reads the echo, and writes the filtered feedback plus input back
 * to the line. A seamless time change runs through changeState: 0 running, 1 fading out, 2
 * clearing the line, 3 fading in. The setters only move smoother targets or choose a source, so
 * their effect is heard from the next processed samples on.
 */
#include "delay/ModDelay/ModDelayCore.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "delay/common/AllpassRead.h"
#include "delay/common/DelayTime.h"
#include "dsp4-math/TargetClones.h"

namespace {

constexpr TimeConstantSec kControlSmoothing{0.1f};
constexpr float kMinDelaySec = 0.03f;

} // namespace

// The control smoothers are built for sampleRate / blockSize steps a second, so their 0.1 s holds
// only when each process call carries blockSize samples. The delay time alone glides per sample,
// since a step in it would be heard as a jump in the echo. fadeStep divides 1 by a whole number of
// samples: at 48 kHz a fade takes 480 steps of 1/480.
ModDelayCore::ModDelayCore(int blockSize, float sampleRate, float lineSec, float maxDelaySec, float driftCutoffHz,
                           float initialDelaySec)
    : sampleRate(sampleRate), blockSize(blockSize),
      mixSmoother(0.0f, kControlSmoothing, sampleRate / static_cast<float>(blockSize)),
      feedbackSmoother(0.0f, kControlSmoothing, sampleRate / static_cast<float>(blockSize)),
      lowCutSmoother(0.0f, kControlSmoothing, sampleRate / static_cast<float>(blockSize)),
      highCutSmoother(0.0f, kControlSmoothing, sampleRate / static_cast<float>(blockSize)),
      delaySmoother(0.0f, TimeConstantSec{0.02f}, sampleRate),
      modRate(0.0f, kControlSmoothing, sampleRate / static_cast<float>(blockSize)),
      modDepthSmoother(0.0f, kControlSmoothing, sampleRate / static_cast<float>(blockSize)),
      panRate(0.0f, kControlSmoothing, sampleRate / static_cast<float>(blockSize)),
      panDepthSmoother(0.0f, kControlSmoothing, sampleRate / static_cast<float>(blockSize)),
      highCut(sampleRate / 2.0f - 10.0f, sampleRate), lowCut(15.0f, sampleRate, 0.0f),
      lineLength(static_cast<int>(lineSec * sampleRate)), line(static_cast<std::size_t>(lineLength)),
      writePosition(lineLength - 1), modSine(0.6f, 0.0f, sampleRate, 0.005f, 0.0f),
      panSine(0.5f, 0.0f, sampleRate, 0.5f, 0.0f), modTriangle(0.6f, 0.0f, sampleRate, 0.005f, 0.0f),
      panTriangle(0.5f, 0.0f, sampleRate, 0.5f, 0.0f), dynamicDrift(0.0f, driftCutoffHz, sampleRate), random(-0.01f, 0.01f),
      envelope(OnePoleLpf::initFromTimeConstant(0.01f, sampleRate)), gate(-55.0f, -45.0f),
      randomFilter(0.5f, sampleRate / static_cast<float>(blockSize)), modFilter(10.0f, sampleRate),
      panFilter(5.0f, sampleRate), currentDelay(initialDelaySec),
      fadeStep(1.0f / std::floor(0.01f * sampleRate)), bufferSize(static_cast<unsigned>(lineLength)),
      maxDelaySec(maxDelaySec) {}

// Must run exactly once per block, before the sample loop: it advances the block-rate smoothers,
// retunes the oscillators and filters, and leaves modDepth, panDepth and randomDrift in members
// for the loop to read.
ModDelayCore::BlockControls ModDelayCore::glideControls() {
    const float m = mixSmoother.process();
    const float fb = feedbackSmoother.process();
    const float lowCutHz = lowCutSmoother.process();
    const float highCutHz = highCutSmoother.process();
    const float modHz = modRate.process();
    modDepth = modDepthSmoother.process();
    const float panHz = panRate.process();
    panDepth = panDepthSmoother.process();
    modSine.setFreq(modHz);
    modTriangle.setFreq(modHz);
    panSine.setFreq(panHz);
    panTriangle.setFreq(panHz);
    // One draw a block picks a side, +0.01 or -0.01, and the block-rate low-pass turns these jumps
    // into a slow wander between the two. It is advanced whichever source is chosen.
    randomDrift = randomFilter.process(random.next() > 0.0f ? 0.01f : -0.01f);
    highCut.setFreqFast(highCutHz);
    lowCut.setFreq(lowCutHz);
    // The dry gain stays at or above 1 up to half mix, then falls to nothing: mix 0 gives 1, 0.25
    // gives 1.5 * 0.75 = 1.125, 0.5 gives 2 * 0.5 = 1 and 1 gives 0.
    return {m, fb, (2.0f * m + 1.0f) * (1.0f - m)};
}

// The dynamic drift's glide follows the time so that a long echo drifts as slowly in pitch as a
// short one; it is kept current whichever source sounds.
DSP4_ALWAYS_INLINE inline float ModDelayCore::nextModulation(float delaySec) {
    // A 0.5 s echo glides at 0.2 Hz; from 1.5 s upwards the cutoff stays at about 0.067 Hz.
    dynamicDrift.setCutoffHz(0.1f / std::min(delaySec, 1.5f));
    switch (modSource) {
    case ModSource::sine:
        return modSine.process();
    case ModSource::triangle:
        return modTriangle.process();
    case ModSource::randomDrift:
        return randomDrift;
    case ModSource::dynamicDrift:
        // While the gate is closed the time drifts towards 8 percent shorter at full depth, so 0.5
        // s heads for 0.46 s; an open gate draws it back to the set time.
        dynamicDrift.setTarget(gateOpen ? 0.0f : -0.08f * delaySec);
        return dynamicDrift.process();
    }
    return 0.0f;
}

DSP4_ALWAYS_INLINE inline float ModDelayCore::nextPan() {
    switch (panSource) {
    case PanSource::sine:
        return panSine.process();
    case PanSource::triangle:
        return panTriangle.process();
    case PanSource::gatedSine:
        // The sine is not advanced while the gate is open, so it picks up from the same phase when
        // the gate closes. The jump to and from 0 is rounded off by panFilter in the caller.
        return gateOpen ? 0.0f : panSine.process();
    }
    return 0.0f;
}

// Call this after the line has been read, as it overwrites the oldest cell and moves on. The gain
// scales the fresh input as well as the feedback, so a fade also governs what later echoes will
// contain.
DSP4_ALWAYS_INLINE inline void ModDelayCore::writeFeedback(float echo, float input, float feedback, float gain) {
    float h = 0.0f;
    lowCut.processHighPass(&echo, &echo + 1, &h);
    line[static_cast<std::size_t>(writePosition)] = (highCut.process(h) * feedback + input) * gain;
    writePosition = writePosition + 1 == static_cast<int>(line.size()) ? 0 : writePosition + 1;
}

// The new time is applied at the end of the fade-out, with the filters emptied, so the line
// clears silently.
DSP4_ALWAYS_INLINE inline void ModDelayCore::stepFade() {
    if (changeState == 1 || changeState == 3) {
        fadePosition += fadeStep;
        if (SeamlessTimeChange::fadeEnds(fadePosition, fadeStep)) {
            fadePosition = 0.0f;
            if (changeState == 1) {
                changeState = 2;
                resetState();
                setDelayTime(pendingDelay, true);
            } else {
                changeState = 0;
            }
        }
    }
}

// The form is chosen once per block, which keeps the test out of the sample loop. The two forms
// group the same sums differently and can therefore differ in rounding. The left input's range
// sets the sample count; the other three buffers must hold at least as many.
void ModDelayCore::process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft,
                           float* outRight) {
    if (blockForm == BlockForm::compact) {
        runBlock<BlockForm::compact>(inLeft, inLeftEnd, inRight, outLeft, outRight);
    } else {
        runBlock<BlockForm::full>(inLeft, inLeftEnd, inRight, outLeft, outRight);
    }
}

template <ModDelayCore::BlockForm form>
void ModDelayCore::runBlock(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft,
                            float* outRight) {
    const BlockControls controls = glideControls();
    const float m = controls.mix;
    const float gd = controls.dryGain;
    const float maxRead = static_cast<float>(line.size()) - 2.0f;

    const auto count = static_cast<int>(inLeftEnd - inLeft);
    for (int i = 0; i < count; ++i) {
        // Both inputs are copied before any output is written, so the outputs may be the input
        // buffers.
        const float xL = inLeft[i];
        const float xR = inRight[i];
        const float s = xL + xR;
        // The gate has to be settled first, because nextModulation and nextPan read gateOpen for
        // this same sample.
        gateOpen = gate.process(envelope.processRectified(s)) != 0;

        const float t = delaySmoother.process();
        currentDelay = t;
        // The read stays inside the line. With a time the setters allow and the standard line it
        // never reaches either end (a line built for a shorter maximum would be read past its
        // start without the upper hold); after construction the time starts at 0 (and glides up unless set at once), and a
        // read of no delay would take the slot about to be written, the line's oldest sample (an
        // echo of the whole line), so the shortest read is one sample.
        const float d = std::clamp((t + modFilter.process(nextModulation(t) * modDepth)) * sampleRate, 1.0f, maxRead);
        const float pan = panFilter.process(nextPan() * panDepth);

        // Only the dry signal sounds while the line is cleared. Nothing is read or written and the
        // write position stands still, but the smoothers and modulation above keep moving.
        if (changeState == 2) {
            outLeft[i] = xL * gd;
            outRight[i] = xR * gd;
            // The last chunk is cut at the end of the line. With 512 cells a sample, a line of
            // 108000 cells takes 211 samples, the last of them clearing 480.
            const unsigned end = std::min(bufferSize, clearPosition + clearChunk);
            std::fill(line.begin() + static_cast<std::ptrdiff_t>(clearPosition),
                      line.begin() + static_cast<std::ptrdiff_t>(end), 0.0f);
            clearPosition = end;
            if (clearPosition >= bufferSize) {
                changeState = 3;
                clearPosition = 0;
            }
            continue;
        }
        float g = 1.0f;
        if (changeState == 1) {
            g = 1.0f - fadePosition;
        } else if (changeState == 3) {
            // The fourth power holds the echo low at first: halfway through the fade-in the gain
            // is only 0.0625.
            const float squared = fadePosition * fadePosition;
            g = squared * squared;
        }
        constexpr auto sum =
            form == BlockForm::compact ? delayline::AllpassSum::factored : delayline::AllpassSum::expanded;
        const float y = delayline::allpassRead<sum>(line, writePosition, d, lastWet) * g;
        // The faded value is kept, so the next all-pass read continues from what was actually
        // heard.
        lastWet = y;
        if constexpr (form == BlockForm::compact) {
            // A pan of 0 sends half the echo to each side; 0.5 sends all of it right and -0.5 all
            // of it left.
            outLeft[i] = y * m * (0.5f - pan) + xL * gd;
            outRight[i] = y * m * (0.5f + pan) + xR * gd;
        } else {
            const float p = pan + 0.5f;
            outLeft[i] = y * m * (1.0f - p) + xL * gd;
            outRight[i] = y * m * p + xR * gd;
        }
        writeFeedback(y, s, controls.feedback, g);
        // Stepping last means the whole sample uses one gain, and a reset at the end of the
        // fade-out cannot disturb a sample still being computed.
        stepFade();
    }
}

// Leaves the line, the write position and the control smoothers alone, so stepFade can call it in
// the middle of a block while the clearing phase empties the line.
void ModDelayCore::resetState() {
    highCut.reset();
    lowCut.reset();
    lastWet = 0.0f;
    modSine.reset();
    panSine.reset();
    dynamicDrift.setImmediate(dynamicDrift.getTarget());
    envelope.reset();
    randomFilter.reset();
    modFilter.reset();
    panFilter.reset();
}

// Only records the request; the time is limited to the allowed range when stepFade hands it to
// setDelayTime. A further call replaces the pending time and starts the fade-out again.
void ModDelayCore::startSeamless(float seconds) {
    pendingDelay = seconds;
    fadePosition = 0.0f;
    clearPosition = 0;
    changeState = 1;
}

void ModDelayCore::setDelayTime(float seconds, bool immediate) {
    delaySmoother.setTarget(delaytime::clampTo(seconds, kMinDelaySec, maxDelaySec), immediate);
}

void ModDelayCore::setMix(float mix, bool immediate) {
    mixSmoother.setTarget(delaytime::clampUnit(mix), immediate);
}

void ModDelayCore::setFeedback(float feedback, bool immediate) {
    feedbackSmoother.setTarget(delaytime::clampUnit(feedback), immediate);
}

void ModDelayCore::setFBLowCut(float x, bool immediate) {
    // The knob runs from 15 Hz at 0 to 400 Hz at 1, with 207.5 Hz at the middle.
    lowCutSmoother.setTarget(15.0f + 385.0f * delaytime::clampUnit(x), immediate);
}

void ModDelayCore::setFBHighCut(float x, bool immediate) {
    // The knob works backwards, closing the filter as it rises. At 48 kHz, 0 gives 23990 Hz, 10 Hz
    // below half the sample rate, 0.5 gives 12995 Hz and 1 gives 2000 Hz.
    const float open = sampleRate / 2.0f - 10.0f;
    highCutSmoother.setTarget((1.0f - delaytime::clampUnit(x)) * (open - 2000.0f) + 2000.0f, immediate);
}

void ModDelayCore::setModRateHz(float hz, bool immediate) {
    modRate.setTarget(delaytime::clampTo(hz, 0.1f, 10.0f), immediate);
}

void ModDelayCore::setModDepth(float depth, bool immediate) {
    modDepthSmoother.setTarget(delaytime::clampUnit(depth), immediate);
}

void ModDelayCore::setPanRateHz(float hz, bool immediate) {
    panRate.setTarget(delaytime::clampTo(hz, 0.1f, 10.0f), immediate);
}

void ModDelayCore::setPanDepth(float depth, bool immediate) {
    panDepthSmoother.setTarget(delaytime::clampUnit(depth), immediate);
}

void ModDelayCore::setDlyModType(int type) {
    // Other numbers leave the current source in place. The cast relies on the ModSource values
    // running from 0 to 3.
    if (type >= 0 && type <= 3) {
        modSource = static_cast<ModSource>(type);
    }
}

void ModDelayCore::setPanModType(int type) {
    // Only 0, 1 and 4 select a source; any other number keeps the present one.
    if (type == 0) {
        panSource = PanSource::sine;
    } else if (type == 1) {
        panSource = PanSource::triangle;
    } else if (type == 4) {
        panSource = PanSource::gatedSine;
    }
}

// The eight control smoothers jump to their targets; the delay time is not one of them and goes on
// gliding towards its own (a reset empties the line, it does not set the time).
void ModDelayCore::reset() {
    for (SmoothedValue* s : {&mixSmoother, &feedbackSmoother, &lowCutSmoother, &highCutSmoother, &modRate,
                             &modDepthSmoother, &panRate, &panDepthSmoother}) {
        s->setImmediate(s->getTarget());
    }
    // The write position can stay where it is, since in a line of zeros every starting point is
    // alike.
    std::fill(line.begin(), line.end(), 0.0f);
    resetState();
}
