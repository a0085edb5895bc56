/*
 * Runs a mono block through a fuzz chain: base-rate filtering, two clipping stages at three times
 * the rate, then tone, shelf and bell filters, with a dry copy mixed back at the end. The setters
 * only move smoother targets or filter corners, and process picks these up on its next call. The
 * caller's output block carries the wet signal through the base-rate stages, the oversampled
 * buffer is used only between the up and down steps, and the dry buffer holds its samples until
 * the final mix. Filter and smoother states carry over from one block to the next until reset.
 */
#include "dist/GreenRussianBmp/GreenRussianBmp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-utility/VelmarLogger.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr const char* kTag = "GreenRussianBmp";
// One factor sizes the oversampled buffer and clippers, sets the rate of the shelf between them
// and drives both resampling calls, so these must change together.
constexpr int kOversampling = 3;
constexpr int kFilterOrder = 6;
// About +3 dB (20 log10 1.414) on the dry path.
constexpr float kDryGain = 1.414f;

} // namespace

// The bare name blockSize in this list is the raw argument; the member held at 0 or above is
// this->blockSize. The clippers and the oversampled buffer read the member oversampledLength, so
// the class must declare it ahead of them. inputScale must not be zero, since its inverse
// multiplies every output sample. Gain and blend get the block rate because they step once a
// block, level the sample rate because it steps per sample.
GreenRussianBmp::GreenRussianBmp(int blockSize, float sampleRate, float inputScale)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), oversampledLength(this->blockSize * kOversampling), inputScale(inputScale),
      inverseInputScale(1.0f / inputScale), gain(0.5f, TimeConstantSec{0.02f}, blockRate(blockSize, this->sampleRate)),
      level(0.5f, TimeConstantSec{0.02f}, this->sampleRate),
      blend(1.0f, TimeConstantSec{0.1f}, blockRate(blockSize, sampleRate)), gainTaper("t25"), levelTaper("t40"),
      inputHpf(30.0f, sampleRate, 0.0f), inputLpf(630.0f, sampleRate),
      upDown(blockSize, kOversampling, kFilterOrder), lowShelf1(-2.0f, 50.0f, 3.2f, sampleRate),
      hpfA(80.0f, sampleRate, 0.0f), hpfB(80.0f, sampleRate, 0.0f), lpfA(1200.0f, sampleRate),
      lpfB(1200.0f, sampleRate), clip1(oversampledLength, -10.0f, -8.0f),
      lowShelfOs(-3.0f, 80.0f, 2.8f, kOversampling * sampleRate), clip2(oversampledLength, -12.0f, -20.0f),
      tone(this->blockSize, sampleRate, 740.0f, 1700.0f, 0.140316993f, 0.755963981f, 0.019953f, 0.999f),
      lowShelf2(3.0f, 90.0f, 2.8f, sampleRate), bell(0.6f, 2200.0f, 1.5f, sampleRate),
      highShelf1(-3.0f, 5100.0f, 0.95f, sampleRate), highShelf2(-3.7f, 10224.0f, 0.89f, sampleRate),
      oversampled(lengthOf(oversampledLength)), dry(lengthOf(blockSize)) {}

// The knob setters: a NaN passes the hold to 0..1 unchanged and would stay in the smoother or the
// filter corners it drives for good, silencing every later block; the last setting stays.
void GreenRussianBmp::setGain(float knob, bool immediate) {
    // Logged ahead of the NaN test, so a rejected knob still leaves a record.
    vlx::VelmarLogger::log(kTag, "setGain knob in: %f", static_cast<double>(knob));
    if (std::isnan(knob)) {
        return;
    }
    // The taper's result is spread over gainMin to gainMax: a taper output of 0.25 lands a quarter
    // of the way up.
    const float value = gainMin + (gainMax - gainMin) * gainTaper.calc(std::clamp(knob, 0.0f, 1.0f));
    gain.setTarget(value, immediate);
    vlx::VelmarLogger::log(kTag, "gain value (linear): %f", static_cast<double>(value));
}

void GreenRussianBmp::setOutputLevel(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "levelKnob in: %f", static_cast<double>(knob));
    if (std::isnan(knob)) {
        return;
    }
    // Unlike the gain, the level has no added floor, so a taper output of 0 mutes the unit.
    const float value = levelTaper.calc(std::clamp(knob, 0.0f, 1.0f)) * levelMax;
    level.setTarget(value, immediate);
    vlx::VelmarLogger::log(kTag, "level value (linear): %f", static_cast<double>(value));
}

void GreenRussianBmp::setBlend(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setBlend knob in: %f", static_cast<double>(knob));
    if (!std::isnan(knob)) {
        blend.setTarget(std::clamp(knob, 0.0f, 1.0f), immediate);
    }
}

void GreenRussianBmp::setTone(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setTone knob in: %f", static_cast<double>(knob));
    if (!std::isnan(knob)) {
        tone.setKnob(knob, immediate);
    }
}

void GreenRussianBmp::setMidsKnob(float knob) {
    vlx::VelmarLogger::log(kTag, "setMidsKnob knob in: %f", static_cast<double>(knob));
    if (std::isnan(knob)) {
        return;
    }
    mids = std::clamp(knob, 0.0f, 1.0f);
    // The two corners move towards each other as the knob rises: 1480 and 3400 Hz at 0, 1635 and
    // 2653.5 Hz at 0.5, 1790 and 1907 Hz at 1.
    tone.setLpfFreq((1.0f - mids) * 740.0f + mids * 1050.0f + 740.0f);
    tone.setHpfFreq((1.0f - mids) * 1700.0f + mids * 207.0f + 1700.0f);
}

// Both pointers must cover a full blockSize samples, as no count is passed. out must not be the
// dry block, whose samples are still needed in the last loop.
void GreenRussianBmp::process(const float* in, float* out) {
    const int count = blockSize;
    // One step each per call, so gain and blend stay constant within a block.
    const float g = gain.process();
    const float b = blend.process();
    // in is the dry block itself when the unit's mix comes in through getInputBuffer(): each
    // sample is read before its dry copy is written over it.
    for (int i = 0; i < count; ++i) {
        const float x = in[i];
        dry[static_cast<std::size_t>(i)] = x * kDryGain;
        out[i] = g * inputScale * x;
    }
    inputHpf.processHighPass(out, out + count, out);
    inputLpf.processBlock(out, out + count, out);
    lowShelf1.process(out, out + count, out);
    // Each pair of equal one-pole filters in series doubles the slope of a single one.
    hpfA.processHighPass(out, out + count, out);
    hpfB.processHighPass(out, out + count, out);
    lpfA.processBlock(out, out + count, out);
    lpfB.processBlock(out, out + count, out);

    // A block of 512 samples becomes 1536 here.
    float* work = oversampled.data();
    const int size = count * kOversampling;
    upDown.getUpsampler().upsample(out, work, count, kOversampling);
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 9 % more instructions a block (217,700 against 200,200 at 512 samples, callgrind), so the
    // shared pass stays.
    upDown.filterAround(work, size, [&](float* chunk, int samples) {
        // Clipping creates new harmonics; at the higher rate the down filter can remove much of
        // what would otherwise fold back into the audible band.
        clip1.process(chunk, chunk, samples);
        lowShelfOs.process(chunk, chunk + samples, chunk);
        clip2.process(chunk, chunk, samples);
    });
    upDown.getDownsampler().downsample(work, out, count, kOversampling);

    tone.processBlock(out, out, count);
    lowShelf2.process(out, out + count, out);
    // The bell and the two shelves in series, side by side in skewed lanes (the same as in turn).
    processSVChain<3>({&bell, &highShelf1, &highShelf2}, out, count);
    // A linear crossfade: with b at 0.25, a dry sample of 0.2 and a wet one of 0.4 give 0.15 + 0.1
    // = 0.25, before the inverse scale and the level.
    for (int i = 0; i < count; ++i) {
        const float l = level.process();
        out[i] = ((1.0f - b) * dry[static_cast<std::size_t>(i)] + b * out[i]) * inverseInputScale * l;
    }
}

void GreenRussianBmp::reset() {
    for (OnePoleLag* lag : {&inputHpf, &hpfA, &hpfB}) {
        lag->reset();
    }
    for (OnePoleLpf* lowPass : {&inputLpf, &lpfA, &lpfB}) {
        lowPass->reset();
    }
    for (BqLowShelf* shelf : {&lowShelf1, &lowShelfOs, &lowShelf2}) {
        shelf->reset();
    }
    bell.reset();
    highShelf1.reset();
    highShelf2.reset();
    upDown.getUpFilter()->reset();
    upDown.getDownFilter()->reset();
    tone.reset();
    // Jumping to the targets keeps the knob settings and ends any glide in progress, so the next
    // block starts at its final values.
    for (SmoothedValue* smoother : {&gain, &level, &blend}) {
        smoother->setImmediate(smoother->getTarget());
    }
}
