#include "delay/HaloDelay/HaloDelay.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "dsp4-math/TargetClones.h"
#include "tables/DelayReverbTables.h"
#include "tables/EndpointList.h"

namespace {
constexpr float kDepthRange1Sec = 0.009f;
constexpr float kDepthRange2Sec = 0.015f;
constexpr float kMaxDelaySec = 2.0f;
constexpr float kDelayTimeConstantSec = 0.5f;
constexpr float kRestingCutoffHz = 8750.0f;
constexpr float kLowestRateHz = 0.1f;

constexpr HaloDelay::Mode kModeTable[HaloDelay::kModes] = {
    {1.0f, 1.0f, 1.0f, 1.0f, 0, 0, 1, 0, 0, 1.0f},   {0.75f, 0.75f, 1.0f, 1.0f, 0, 0, 1, 0, 0, 1.0f},
    {0.75f, 1.0f, 1.0f, 1.0f, 1, 1, 1, 0, 0, 0.75f}, {0.618f, 1.0f, 1.0f, 1.0f, 1, 1, 1, 0, 0, 0.75f},
    {0.6f, 0.4f, 1.0f, 1.0f, 1, 1, 0, 0, 1, 1.0f},   {0.2f, 0.5f, 0.3f, 1.0f, 1, 1, 0, 1, 1, 1.0f},
};

float readDelay(float samples) {
    return samples > 0.0f ? samples : 1.0f;
}

// Each line holds 2·fs + 0.015·fs + 1 samples: the longest time and the deeper sweep's reach, summed
// in that order.
std::size_t lineLength(float sampleRate) {
    return static_cast<std::size_t>(kMaxDelaySec * sampleRate + kDepthRange2Sec * sampleRate + 1.0f);
}

} // namespace

HaloDelay::HaloDelay(int blockSize, float sampleRate, float phase1Deg, float phase2Deg, float phaseRangeStartDeg,
                     float phaseRangeEndDeg, int clearChunk)
    // The scratch buffer has at least one cell: a negative block size would ask for a huge vector.
    : blockSize(blockSize), sampleRate(sampleRate), scratch(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      depthRange1Sec(kDepthRange1Sec), depthRange2Sec(kDepthRange2Sec), depthRange1(depthRange1Sec * sampleRate),
      depthRange2(depthRange2Sec * sampleRate), phase1(phase1Deg), phase2(phase2Deg),
      phaseRangeStart(phaseRangeStartDeg), phaseRangeEnd(phaseRangeEndDeg),
      lines{FractionalDelay(lineLength(sampleRate), FractionalDelay::kLinear),
            FractionalDelay(lineLength(sampleRate), FractionalDelay::kLinear),
            FractionalDelay(lineLength(sampleRate), FractionalDelay::kLinear),
            FractionalDelay(lineLength(sampleRate), FractionalDelay::kLinear)},
      delayTime(0.0f, TimeConstantSec{kDelayTimeConstantSec}, sampleRate),
      feedback(delaylevel::blockSmoother(blockSize, sampleRate)),
      depth1(delaylevel::blockSmoother(blockSize, sampleRate)),
      depth2(delaylevel::blockSmoother(blockSize, sampleRate)), rate(delaylevel::blockSmoother(blockSize, sampleRate)),
      drive(delaylevel::blockSmoother(blockSize, sampleRate)), dry(delaylevel::blockSmoother(blockSize, sampleRate)),
      wet(delaylevel::blockSmoother(blockSize, sampleRate)), mixTaper("t35", 0.5f),
      makeup(delaylevel::blockSmoother(blockSize, sampleRate)), colour(blockSize, sampleRate),
      blend(delaylevel::blockSmoother(blockSize, sampleRate)),
      oscillator1(kLowestRateHz, phase1Deg, sampleRate, 1.0f, 0.0f),
      oscillator2(kLowestRateHz, phase2Deg, sampleRate, 1.0f, 0.0f),
      phaseOffset(delaylevel::blockSmoother(blockSize, sampleRate)), depthShaper(10.0f),
      rateShaper(10.0f),
      modeLevel(delaylevel::blockSmoother(blockSize, sampleRate)),
      tone{OnePoleLpfWithZero(kRestingCutoffHz, sampleRate, blockSize),
           OnePoleLpfWithZero(kRestingCutoffHz, sampleRate, blockSize),
           OnePoleLpfWithZero(kRestingCutoffHz, sampleRate, blockSize),
           OnePoleLpfWithZero(kRestingCutoffHz, sampleRate, blockSize)},
      highpass{OnePoleHpf(0.0f, sampleRate, blockSize), OnePoleHpf(0.0f, sampleRate, blockSize),
               OnePoleHpf(0.0f, sampleRate, blockSize), OnePoleHpf(0.0f, sampleRate, blockSize)},
      damping(kRestingCutoffHz, sampleRate, blockSize), toneCutoff(delaylevel::blockSmoother(blockSize, sampleRate)),
      highpassCutoff(delaylevel::blockSmoother(blockSize, sampleRate)),
      dampingCutoff(delaylevel::blockSmoother(blockSize, sampleRate)), fadeStep(1.0f / std::floor(0.01f * sampleRate)),
      bufferSize(static_cast<unsigned>(lines[0].getBufferSize())),
      // A chunk of 0 would never finish the clear and leave the echoes silent for good: at least
      // one cell is cleared per sample.
      clearChunk(static_cast<unsigned>(std::max(clearChunk, 1))) {
    colour.setLowCut(0.0f);
    colour.setHighCut(0.0f);
    colour.setAliasAmount(0.0f);
    colour.setBitAmount(0.0f);
    makeupTaper.init(tables::endpoints(tables::kHaloSaturationMakeupTaper));
    blendTaper.init(tables::endpoints(tables::kHaloSaturationBlendTaper));
    driveTaper.init(tables::endpoints(tables::kHaloSaturationDriveTaper));
    rateTaper.init(tables::endpoints(tables::kHaloRateTaper));
    depthTaper.init(tables::endpoints(tables::kHaloDepthTaper));
    toneTaper.init(tables::endpoints(tables::kHaloToneTaper));
}

void HaloDelay::setDelayTime(float seconds, bool immediate) {
    // The time as it comes, down to 0 and below (every read at 0 samples or less is one sample) and
    // past the unit's 2 s: a line holds 2.015 s, and a read past its end is held there by the line
    // itself. A count that is no finite number, which the smoother would never leave, is held:
    // +infinity at the lines' 2 s, a NaN or -infinity at 0.
    const float samples = seconds * sampleRate;
    if (std::isfinite(samples)) {
        currentDelay = samples;
    } else {
        currentDelay = samples > 0.0f ? kMaxDelaySec * sampleRate : 0.0f;
    }
    delayTime.setTarget(currentDelay, immediate);
}

void HaloDelay::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    fadePosition = 0.0f;
    clearPosition = 0;
    changeState = 1;
}

void HaloDelay::setFeedback(float value, bool immediate) {
    // Taken as it comes within -1..1 (a NaN is 0). Held there, on both sides, as a mend of a loop
    // that would otherwise run away. With the high-pass at 0 Hz (the knob's rest) a line's high-pass
    // and tone filter pass DC at unit gain, so the loop gain is the mode level times the feedback
    // (modes 0 and 1: |fb|; modes 2 and 3: 0.75 |fb|) or, for line 4 of modes 4 and 5, fb squared.
    // The fault thus begins just past 1 either way in modes 0, 1, 4 and 5 (past 4/3 in modes 2 and
    // 3), where the echoes grow without bound; the hold sits at the first of these points, as the
    // mode can change under a running feedback.
    feedback.setTarget(delaylevel::loopFeedback(value), immediate);
}

// Depth, rate and tone are knobs, held to their travel 0..1 before their tapers as the delays'
// knobs are (a NaN is 0, the knob's rest). Each swing is its depth range in samples (0.009 fs and
// 0.015 fs, formed when the delay is built) times c, grouped so as the delay's own form, with the
// ranges as members; c x 0.009 x fs, as a knob table would take it, is the same product but for the
// rounding of its last bit, and the delay's grouping holds.
//
// The depth taper ends at 0.5, so the knob's full travel gives c = (10^0.5 - 1) / 9 = 0.2403: Depth 1
// sweeps line 1 by ±0.2403 x 0.009 fs (±2.16 ms) and line 2 by ±0.2403 x 0.015 fs (±3.60 ms), not by
// the ranges' whole ±9 and ±15 ms. The taper and the shaper are the delay's laws and hold; a sweep of
// the whole range at Depth 1 would need other breakpoints, and would change every preset's sound.
void HaloDelay::setDepth(float value, bool immediate) {
    const float c = depthShaper.calc(depthTaper.calc(delaylevel::knob(value)));
    depth1.setTarget(depthRange1 * c, immediate);
    depth2.setTarget(depthRange2 * c, immediate);
}

void HaloDelay::setRate(float value, bool immediate) {
    const float c = rateShaper.calc(rateTaper.calc(delaylevel::knob(value)));
    rate.setTarget(kLowestRateHz + 9.9f * c, immediate);
    phaseOffset.setTarget(phaseRangeStart + (phaseRangeEnd - phaseRangeStart) * c, immediate);
}

// A knob, held to its travel 0..1 before its tapers and the damping law as the delays' knobs are,
// so the damping corner stays within 2725..8750 Hz. A NaN acts as the knob's rest, 0 (through the
// law it would give a NaN corner that stays in the smoother).
void HaloDelay::setSaturation(float value, bool immediate) {
    const float x = delaylevel::knob(value);
    drive.setTarget(driveTaper.calc(x), immediate);
    blend.setTarget(blendTaper.calc(x), immediate);
    makeup.setTarget(makeupTaper.calc(x), immediate);
    dampingCutoff.setTarget(kRestingCutoffHz - 6025.0f * x, immediate);
}

void HaloDelay::setTone(float value, bool immediate) {
    toneCutoff.setTarget(1000.0f + 7750.0f * toneTaper.calc(delaylevel::knob(value)), immediate);
}

// A knob, held to its travel 0..1 before its law as the delays' knobs are: 0..300 Hz (a NaN is 0
// Hz; below 0 Hz the high-pass's pole would pass 1 and the loop grow without bound).
void HaloDelay::setHighpass(float value, bool immediate) {
    highpassCutoff.setTarget(300.0f * delaylevel::knob(value), immediate);
}

void HaloDelay::setMix(float mix, bool immediate) {
    delaylevel::setMix(mixTaper, dry, wet, delaylevel::knob(mix), immediate);
}

void HaloDelay::setMode(int value) {
    mode = value >= 0 && value < kModes ? value : 0;
    const Mode& row = kModeTable[mode];
    scaleA = row.a;
    scaleB = row.b;
    scaleC = row.c;
    scaleD = row.d;
    f1 = row.f1;
    f2 = row.f2;
    f3 = row.f3;
    f4 = row.f4;
    f5 = row.f5;
    modeLevel.setTarget(row.level);
}

void HaloDelay::clearLoop() {
    oscillator1.reset();
    oscillator2.reset();
    for (int k = 0; k < 4; ++k) {
        tone[k].reset();
        highpass[k].reset();
        y[k] = 0.0f;
    }
    damping.reset();
}

void HaloDelay::reset() {
    clearLoop();
}

void HaloDelay::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        scratch[static_cast<std::size_t>(i)] = 0.5f * (inL[i] + inR[i]);
    }
    processMono(scratch.data(), outL);
    std::copy(outL, outL + blockSize, outR);
}

HaloDelay::BlockControls HaloDelay::glideControls() {
    BlockControls c{};
    c.feedback = feedback.process();
    c.dry = dry.process();
    c.wet = wet.process();
    c.level = modeLevel.process();
    const float r1 = rate.process();
    const float r2 = rate.process();
    c.depth1 = depth1.process();
    c.depth2 = depth2.process();
    oscillator1.setFreq(r1);
    oscillator2.setFreq(r2);
    oscillator2.setPhase(phaseOffset.process());
    const float toneHz = toneCutoff.process();
    const float highpassHz = highpassCutoff.process();
    for (int k = 0; k < 4; ++k) {
        tone[k].setFreq(toneHz);
        highpass[k].setFreq(highpassHz);
    }
    c.drive = drive.process();
    c.makeup = makeup.process();
    c.blend = blend.process();
    damping.setFreq(dampingCutoff.process());
    return c;
}

// The dry input blended with its driven colour, then damped.
DSP4_ALWAYS_INLINE inline float HaloDelay::conditionInput(float x, const BlockControls& c) {
    return damping.process((1.0f - c.blend) * x + c.blend * c.makeup * colour.process(c.drive * x));
}

// The four lines, faded out and back in around a time change (their inputs too, so the loop
// empties while silent).
DSP4_ALWAYS_INLINE inline void HaloDelay::runLines(const float* inputs, const float* delays, float level, float* z) {
    if (changeState == 0) {
        for (int k = 0; k < 4; ++k) {
            z[k] = lines[k].process(inputs[k], delays[k]) * level;
        }
    } else if (changeState == 2) {
        const unsigned end = std::min(bufferSize, clearPosition + clearChunk);
        for (FractionalDelay& line : lines) {
            line.fillRange(clearPosition, end, 0.0f);
        }
        clearPosition = end;
        if (clearPosition >= bufferSize) {
            changeState = 3;
            clearPosition = 0;
        }
    } else {
        const float squared = fadePosition * fadePosition;
        fadeLines(inputs, delays, level, changeState == 1 ? 1.0f - fadePosition : squared * squared, z);
        fadePosition += fadeStep;
        if (SeamlessTimeChange::fadeEnds(fadePosition, fadeStep)) {
            fadePosition = 0.0f;
            if (changeState == 1) {
                changeState = 2;
                clearLoop();
                setDelayTime(pendingSec, true);
            } else {
                changeState = 0;
            }
        }
    }
}

DSP4_ALWAYS_INLINE inline void HaloDelay::fadeLines(const float* inputs, const float* delays, float level, float g,
                                                    float* z) {
    // Each return times the faded level L g, formed once for the four lines.
    const float fadedLevel = level * g;
    for (int k = 0; k < 4; ++k) {
        z[k] = lines[k].process(inputs[k] * g, delays[k]) * fadedLevel;
    }
}

// Each line's return through its high-pass and tone filter; y keeps them for the feedback.
DSP4_ALWAYS_INLINE inline float HaloDelay::filterReturns(const float* z) {
    for (int k = 0; k < 4; ++k) {
        y[k] = tone[k].process(highpass[k].process(z[k]));
    }
    return y[0] + y[1] + y[2] + y[3];
}

void HaloDelay::processMono(const float* in, float* out) {
    const BlockControls c = glideControls();
    const float fb = c.feedback;
    const float s1 = static_cast<float>(f1);
    const float s2 = static_cast<float>(f2);
    const float s3 = static_cast<float>(f3);
    const float s4 = static_cast<float>(f4);
    const float s5 = static_cast<float>(f5);
    for (int i = 0; i < blockSize; ++i) {
        const float x = in[i];
        const float s = conditionInput(x, c);
        const float t = delayTime.process();
        currentDelay = t;
        const float m1 = oscillator1.process() * c.depth1 + t;
        const float m2 = oscillator2.process() * c.depth2 + t;
        const float delays[4] = {readDelay(scaleA * m1), readDelay(scaleB * m2), readDelay(scaleC * m1),
                                 readDelay(scaleD * m1)};
        const float inputs[4] = {s + s3 * fb * (y[0] + y[3]), s1 * (s3 * (s + fb * y[3] + s3 * fb * y[1]) + s2 * y[0]),
                                 s4 * s1 * s2 * y[1], s5 * fb * (y[0] + y[1] + y[2] + fb * y[3])};
        float z[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        runLines(inputs, delays, c.level, z);
        out[i] = c.dry * x + c.wet * filterReturns(z);
    }
}
