#include "delay/MemoryMan/MemoryMan.h"

#include <algorithm>

#include "delay/common/Levels.h"

namespace {
constexpr float kSmoothingSec = 0.1f;
constexpr float kEnvelopeSec = 0.01f;
constexpr float kLfoSlowHz = 0.75f;
constexpr float kLfoFastHz = 4.4f;

float unit(float x) {
    return x > 0.0f ? std::min(x, 1.0f) : 0.0f; // NaN gives 0
}
} // namespace

MemoryMan::MemoryMan(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(blockSize), input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      blend(TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      level(TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      feedback(TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      lfoRate(TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      depth(TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      clock(TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      noise(TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))), levelTaper("t20"),
      feedbackTaper("t20"), depthTaper("t30"), inputLowPass(4000.0f, sampleRate), inputLag(5.0f, sampleRate, 0.0f),
      compressorEnvelope(OnePoleLpf::initFromTimeConstant(kEnvelopeSec, sampleRate)), inputBandPass(sampleRate),
      lfo(kLfoSlowHz, 0.0f, sampleRate, 1.0f, 0.0f),
      line(kStages, 16640.0f, blockSize, sampleRate, 6.024096e-3f, 0.03125f, 0.0625f, -50.0f),
      outputBandPass(sampleRate), outputLag(20.0f, sampleRate, 0.0f),
      expanderEnvelope(OnePoleLpf::initFromTimeConstant(kEnvelopeSec, sampleRate)),
      feedbackLowPass(2820.0f, sampleRate), seamless(sampleRate, 0) {}

void MemoryMan::setBlend(float x, bool immediate) {
    delaylevel::set(blend, unit(x), immediate);
}
void MemoryMan::setChrVib(bool on, bool immediate) {
    delaylevel::set(lfoRate, on ? kLfoFastHz : kLfoSlowHz, immediate);
}
void MemoryMan::setDepth(float x, bool immediate) {
    delaylevel::set(depth, depthTaper.calc(unit(x)), immediate);
}
void MemoryMan::setFeedback(float x, bool immediate) {
    delaylevel::set(feedback, feedbackTaper.calc(unit(x)), immediate);
}
void MemoryMan::setLevel(float x, bool immediate) {
    delaylevel::set(level, levelTaper.calc(unit(x)), immediate);
}
void MemoryMan::setNoiseLvl(float x, bool immediate) {
    delaylevel::set(noise, unit(x), immediate);
}

void MemoryMan::setDelayTime(float seconds, bool immediate) {
    // NaN gives the shortest time.
    const float t = seconds > kMinDelaySec ? std::min(seconds, kMaxDelaySec) : kMinDelaySec;
    delaylevel::set(clock, static_cast<float>(kStages / 2) / t, immediate);
}

void MemoryMan::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    seamless.start();
}

void MemoryMan::process(const float* first, const float* last, float* out) {
    const float blendGain = blend.process();
    const float levelGain = level.process();
    const float feedbackGain = feedback.process();
    const float rate = lfoRate.process();
    const float depthAmount = depth.process();
    const float c = clock.process();
    line.setDepth(noise.process());
    // The rate glides up from 0 until ChrVib is first set; the sweep holds its rate until then (a
    // zero rate would give the sweep no period).
    if (rate > 0.0f) {
        lfo.setFreq(rate);
    }
    lfo.setOffset(c);
    lfo.setAmplitude((7.794663e-8f * c * c + 0.01803421f * c + 445.1842f) * depthAmount);

    const float inputGain = levelGain * 9.68f + 0.32f;
    for (; first != last; ++first, ++out) {
        float t = inputGain * *first;
        t = inputLowPass.process(t - inputLag.process(t));
        const float e = compressorEnvelope.processRectified(lastCompressed);
        const float u = (t + lastFeedback) / (e + 0.0001f);
        lastCompressed = u;
        const float v = inputBandPass.process(u);
        line.setClockRate(lfo.process());

        float a = 0.0f;
        switch (seamless.getPhase()) {
        case SeamlessTimeChange::Phase::running:
            a = line.processSaturated(v);
            break;
        case SeamlessTimeChange::Phase::fadingOut: {
            const float g = seamless.fadeOutGain();
            a = line.processSaturated(g * v) * g;
            if (seamless.stepFadeOut()) {
                // The bucket line is emptied at once: the fade-in follows directly.
                line.reset();
                lastFeedback = 0.0f;
                lastCompressed = 0.0f;
                setDelayTime(pendingSec, true);
                seamless.stepClearWith(0, [](std::size_t, std::size_t) {});
            }
            break;
        }
        case SeamlessTimeChange::Phase::clearing:
            break;
        case SeamlessTimeChange::Phase::fadingIn: {
            const float g = seamless.fadeInGain();
            a = line.processSaturated(g * v) * g;
            seamless.stepFadeIn();
            break;
        }
        }

        const float b = outputBandPass.process(a);
        float d = b - outputLag.process(b);
        d = expanderEnvelope.processRectified(d) * d;
        lastFeedback = feedbackLowPass.process(
            static_cast<float>(static_cast<double>(d) * 2.3 * static_cast<double>(feedbackGain)));
        *out = d * 2.0f * blendGain + t * (1.0f - blendGain);
    }
}
