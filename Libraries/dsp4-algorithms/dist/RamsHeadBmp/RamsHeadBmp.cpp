/*
 * Turns one block of mono input into fuzz by filtering it, clipping it at a raised sample rate,
 * shaping the tone and mixing the result with a copy of the input. The setters only move targets
 * or tone corners; process steps the smoothers, so a glide advances only while blocks run. The wet
 * signal is worked on in place in the output array, while the dry copy and the oversampled block
 * have buffers sized at construction. Filter state carries over from block to block until reset
 * clears it.
 */
#include "dist/RamsHeadBmp/RamsHeadBmp.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "RamsHeadBmp";
// Sets the buffer length, the inter-stage shelf's rate and the resampling calls together: 64
// samples at 48000 Hz become 192 at 144000 Hz.
constexpr int kFactor = 3;
constexpr int kFilterChoice = 6;
// About +3 dB on the dry path.
constexpr float kDryGain = 1.414f;
// The nearest floats to 10^0.865, 10^-1.05 and 10^0.55 (powf of the rounded exponents lands an ulp
// or two away from each).
constexpr float kMaxGain = 7.32824516f;
constexpr float kMinGain = 0.0891250968f;
constexpr float kLevelRange = 3.54813385f;

} // namespace

// A negative block size is taken as 0 (no samples), so that the oversampled length and the buffers
// built from it have a size; the buffers hold at least one sample.
RamsHeadBmp::RamsHeadBmp(int blockSize, float sampleRate, float inputScale)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), oversampledLength(this->blockSize * kFactor),
      inputScale(inputScale),
      inverseInputScale(1.0f / inputScale),
      gain(0.5f, TimeConstantSec{0.02f}, drive_controls::blockRate(blockSize, sampleRate)),
      level(0.5f, TimeConstantSec{0.02f}, sampleRate),
      blend(1.0f, TimeConstantSec{0.1f}, drive_controls::blockRate(blockSize, sampleRate)), gainTaper("t10"),
      levelTaper("t30"), inputHighPass(37.3f, sampleRate, 0.0f), inputLowPass(630.0f, sampleRate),
      maximumGain(kMaxGain), minimumGain(kMinGain), oversampler(this->blockSize, kFactor, kFilterChoice), firstBassCut(-12.0f, 80.0f, 2.8f, sampleRate),
      couplingHighPass1(140.0f, sampleRate, 0.0f), couplingHighPass2(140.0f, sampleRate, 0.0f),
      couplingLowPass1(1200.0f, sampleRate), couplingLowPass2(1200.0f, sampleRate),
      firstClipper(oversampledLength, -10.0f, -8.0f), interStageBassCut(-12.0f, 80.0f, 2.8f, kFactor * sampleRate),
      secondClipper(oversampledLength, -12.0f, -20.0f), toneStack(blockSize, sampleRate, 402.0f, 1205.7f, 0.197f, 0.794f, 0.0158f, 0.944f),
      outputBassCut(-12.0f, 80.0f, 2.8f, sampleRate), levelRange(kLevelRange), oversampled(drive_controls::lengthOf(oversampledLength), 0.0f),
      dry(drive_controls::lengthOf(blockSize), 0.0f), inputBuffer(drive_controls::lengthOf(blockSize), 0.0f) {
    vlx::VelmarLogger::log(kTag, "inputScale: %f", static_cast<double>(inputScale));
}

// The taper's output t picks a point on a straight line between the two gain limits: t = 0.5 gives
// 0.0891 + 7.2391 x 0.5, about 3.709. At t = 0 the floor of 0.0891 remains, so this control does
// not mute the fuzz path.
void RamsHeadBmp::setGain(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setGain knob in: %f", static_cast<double>(knob));
    const float value = minimumGain + (maximumGain - minimumGain) * gainTaper.calc(drive_controls::cleanKnob(knob));
    vlx::VelmarLogger::log(kTag, "gain value (linear): %f", static_cast<double>(value));
    gain.setTarget(value, immediate);
}

// Unlike the gain there is no floor, so a taper output of 0 mutes both the dry and the processed
// signal; an output of 1 gives 3.548, or +11 dB.
void RamsHeadBmp::setOutputLevel(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "levelKnob in: %f", static_cast<double>(knob));
    const float value = levelTaper.calc(drive_controls::cleanKnob(knob)) * levelRange;
    vlx::VelmarLogger::log(kTag, "level value (linear): %f", static_cast<double>(value));
    level.setTarget(value, immediate);
}

// No taper here: the held knob is itself the linear mixing weight.
void RamsHeadBmp::setBlend(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setBlend knob in: %f", static_cast<double>(knob));
    blend.setTarget(drive_controls::cleanKnob(knob), immediate);
}

void RamsHeadBmp::setTone(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setTone knob in: %f", static_cast<double>(knob));
    toneStack.setKnob(knob, immediate);
}

// The corners of the low-pass and the high-pass decide the mids: at 700/110 Hz the two bands
// overlap, while 402/1205.7 Hz leaves a gap between them. State 1 and any unlisted value take the
// last branch, whose corners match those the constructor passes.
void RamsHeadBmp::setMidsSwitchState(int state) {
    if (state == 0) {
        toneStack.setLpfFreq(640.0f);
        toneStack.setLagFreq(600.0f);
    } else if (state == 2) {
        toneStack.setLpfFreq(700.0f);
        toneStack.setLagFreq(110.0f);
    } else {
        toneStack.setLpfFreq(402.0f);
        toneStack.setLagFreq(1205.7f);
    }
}

void RamsHeadBmp::reset() {
    // Targets survive a reset, so the knobs need not be sent again.
    gain.setImmediate(gain.getTarget());
    level.setImmediate(level.getTarget());
    blend.setImmediate(blend.getTarget());
    inputHighPass.reset();
    inputLowPass.reset();
    firstBassCut.reset();
    couplingHighPass1.reset();
    couplingHighPass2.reset();
    couplingLowPass1.reset();
    couplingLowPass2.reset();
    interStageBassCut.reset();
    toneStack.reset();
    outputBassCut.reset();
    oversampler.getUpFilter()->reset();
    oversampler.getDownFilter()->reset();
}

void RamsHeadBmp::process(const float* in, float* out) {
    const int count = blockSize;
    // Gain and blend are built with the block rate, so each is stepped exactly once here; stepping
    // them per sample would shorten their glides.
    const float g = gain.process();
    const float b = blend.process();
    float* d = dry.data();
    for (int i = 0; i < count; ++i) {
        // The dry sample must be taken before out[i] is written, because out may be the same array
        // as in.
        d[i] = kDryGain * in[i];
        out[i] = g * inputScale * in[i];
    }
    inputHighPass.processHighPass(out, out + count, out);
    inputLowPass.processBlock(out, out + count, out);
    firstBassCut.process(out, out + count, out);
    couplingHighPass1.processHighPass(out, out + count, out);
    couplingHighPass2.processHighPass(out, out + count, out);
    couplingLowPass1.processBlock(out, out + count, out);
    couplingLowPass2.processBlock(out, out + count, out);

    const int length = count * kFactor;
    float* up = oversampled.data();
    oversampler.getUpsampler().upsample(out, up, count, kFactor);
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 10 % more instructions a block (198,200 against 180,700 at 512 samples, callgrind), so the
    // shared pass stays.
    oversampler.filterAround(up, length, [&](float* chunk, int samples) {
        firstClipper.process(chunk, chunk, samples);
        // This shelf is tuned for the tripled rate; run at the base rate, its 80 Hz corner would
        // fall to about 27 Hz.
        interStageBassCut.process(chunk, chunk + samples, chunk);
        secondClipper.process(chunk, chunk, samples);
    });
    oversampler.getDownsampler().downsample(up, out, count, kFactor);

    toneStack.process(out, out + count, out);
    outputBassCut.process(out, out + count, out);
    for (int i = 0; i < count; ++i) {
        // The level smoother runs at the sample rate and needs this one step per sample. The mix
        // is a linear crossfade: b = 0.25 takes 0.75 of the dry sample and 0.25 of the processed
        // one, and the level then scales both.
        out[i] = ((1.0f - b) * d[i] + b * out[i]) * inverseInputScale * level.process();
    }
}
