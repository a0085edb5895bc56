/*
 * Runs one echo channel of a swept bucket-brigade delay, with a compressor ahead of the line and
 * an expander behind it. The control setters only move targets; step turns them into one Block of
 * values, startBlock sets the hiss and sweep from that Block, and process then takes the same
 * Block for each sample. step and startBlock both advance block-rate smoothers, so a second call
 * within a block would hurry the glides. The feedback and the compressor's detector work from
 * values kept by the previous process call.
 */
#include "delay/MemoryMan/MemoryManChannel.h"

#include <algorithm>

#include "delay/common/Levels.h"

namespace {
constexpr float kSmoothingSec = 0.1f;
constexpr float kEnvelopeSec = 0.01f;
constexpr float kLfoSlowHz = 0.75f;
constexpr float kLfoFastHz = 4.4f;
} // namespace

MemoryManControls::MemoryManControls(int blockSize, float sampleRate)
    : blend(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      level(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      feedback(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      lfoRate(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      depth(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      noise(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)), levelTaper("t20"),
      feedbackTaper("t20"), depthTaper("t30") {}

void MemoryManControls::setBlend(float x, bool immediate) {
    blend.setTarget(delaylevel::knob(x), immediate);
}
void MemoryManControls::setChrVib(bool on, bool immediate) {
    lfoRate.setTarget(on ? kLfoFastHz : kLfoSlowHz, immediate);
}
void MemoryManControls::setDepth(float x, bool immediate) {
    depth.setTarget(depthTaper.calc(delaylevel::knob(x)), immediate);
}
void MemoryManControls::setFeedback(float x, bool immediate) {
    feedback.setTarget(feedbackTaper.calc(delaylevel::knob(x)), immediate);
}
void MemoryManControls::setLevel(float x, bool immediate) {
    level.setTarget(levelTaper.calc(delaylevel::knob(x)), immediate);
}
void MemoryManControls::setNoiseLvl(float x, bool immediate) {
    noise.setTarget(delaylevel::knob(x), immediate);
}

MemoryManControls::Block MemoryManControls::step() {
    Block b{};
    b.blend = blend.process();
    // Level 0 still passes the input at 0.32, and full level gives 9.68 + 0.32 = 10.
    b.inputGain = level.process() * 9.68f + 0.32f;
    b.feedback = feedback.process();
    b.rateHz = lfoRate.process();
    b.depth = depth.process();
    b.noise = noise.process();
    return b;
}

MemoryManChannel::MemoryManChannel(int blockSize, float sampleRate)
    : clock(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)), inputLowPass(4000.0f, sampleRate),
      inputLag(5.0f, sampleRate, 0.0f), compressorEnvelope(OnePoleLpf::initFromTimeConstant(kEnvelopeSec, sampleRate)),
      inputBandPass(blockSize, sampleRate), lfo(kLfoSlowHz, 0.0f, sampleRate, 1.0f, 0.0f),
      // The line's square-term coefficient in its full seven digits (0.0060241 to five).
      line(kStages, 16640.0f, blockSize, sampleRate, 6.024096e-3f, 0.03125f, 0.0625f, -50.0f),
      outputBandPass(blockSize, sampleRate), outputLag(20.0f, sampleRate, 0.0f),
      expanderEnvelope(OnePoleLpf::initFromTimeConstant(kEnvelopeSec, sampleRate)),
      feedbackLowPass(2820.0f, sampleRate) {}

void MemoryManChannel::setDelayTime(float seconds, bool immediate) {
    const float t = seconds > kMinDelaySec ? std::min(seconds, kMaxDelaySec) : kMinDelaySec;
    // A delay of 0.5 s gives 8192 / 0.5 = 16384 Hz.
    clock.setTarget(static_cast<float>(kStages / 2) / t, immediate);
}

void MemoryManChannel::startBlock(const MemoryManControls::Block& controls) {
    const float c = clock.process();
    line.setDepth(controls.noise);
    // The rate glides up from 0 until ChrVib is first set; the sweep holds its rate until then (a
    // zero rate would give the sweep no period).
    if (controls.rateHz > 0.0f) {
        lfo.setFreq(controls.rateHz);
    }
    lfo.setOffset(c);
    // At c = 16384 the bracket is about 20.9 + 295.5 + 445.2 = 761.6, so a depth of 0.5 sets a
    // swing near 381 Hz.
    lfo.setAmplitude((7.794663e-8f * c * c + 0.01803421f * c + 445.1842f) * controls.depth);
}

float MemoryManChannel::process(float x, const MemoryManControls::Block& controls, float g) {
    float t = controls.inputGain * x;
    t = inputLowPass.process(t - inputLag.process(t));
    const float e = compressorEnvelope.processRectified(lastCompressed);
    // The divisor follows this stage's own earlier output, so a steady level settles near its
    // square root: 0.25 comes out near 0.5. The 0.0001 keeps silence from dividing by zero.
    const float u = (t + lastFeedback) / (e + 0.0001f);
    lastCompressed = u;
    const float v = inputBandPass.process(u);
    line.setClockRate(lfo.process());
    const float a = line.processSaturated(g * v) * g;

    const float b = outputBandPass.process(a);
    float d = b - outputLag.process(b);
    // Multiplying the signal by its own envelope squares the level and so undoes the compression:
    // 0.5 returns to about 0.25.
    d = expanderEnvelope.processRectified(d) * d;
    lastFeedback = feedbackLowPass.process(
        static_cast<float>(static_cast<double>(d) * 2.3 * static_cast<double>(controls.feedback)));
    // The dry part is t, not x, so the input gain and filters are heard even at blend 0.
    return d * 2.0f * controls.blend + t * (1.0f - controls.blend);
}

// The filters, envelopes and control glides keep their state; only the line and the two carried
// samples are emptied.
void MemoryManChannel::clear() {
    line.reset();
    lastFeedback = 0.0f;
    lastCompressed = 0.0f;
}
