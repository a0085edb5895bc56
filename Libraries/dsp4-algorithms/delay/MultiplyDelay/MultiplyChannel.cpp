#include "delay/MultiplyDelay/MultiplyChannel.h"

#include <algorithm>
#include <cstddef>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"

namespace multiply {

namespace {

constexpr float kLineSeconds = 16.0f;
constexpr float kMinRateHz = 0.1f;
constexpr float kMaxRateHz = 80.0f;
constexpr float kOpenCutoff = 16000.0f;
constexpr float kLoFiCutoffPerFactor = 1500.0f;

int lineLength(float sampleRate) {
    return static_cast<int>(kLineSeconds * sampleRate + kMaxDepthSec * sampleRate * kMaxFactor + 1.0f);
}

std::size_t size(int blockSize, int factor) {
    return static_cast<std::size_t>(blockSize > 0 ? blockSize * factor : 0);
}

// Repeats each sample F times, then runs the up filter in place.
void up(UpDownSampler& converter, const float* src, float* dst, int blockSize) {
    const int f = converter.getFactor();
    converter.getUpsampler().upsample(src, dst, blockSize, f);
    converter.getUpFilter()->process(dst, dst + blockSize * f, dst);
}

// Runs the down filter in place over src, then keeps every F-th sample.
void down(UpDownSampler& converter, float* src, float* dst, int blockSize) {
    const int f = converter.getFactor();
    converter.getDownFilter()->process(src, src + blockSize * f, src);
    converter.getDownsampler().downsample(src, dst, blockSize, f);
}

int orderOf(int factor) {
    return factor == 2 ? 8 : (factor == 4 ? 6 : 10);
}

} // namespace

Channel::Factor::Factor(int blockSize, int factor, int order)
    : factor(factor), inputPath(std::make_unique<UpDownSampler>(blockSize, factor, order)),
      feedbackPath(std::make_unique<UpDownSampler>(blockSize, factor, order)),
      wetPrimer(std::make_unique<UpDownSampler>(blockSize, factor, order)),
      feedbackPrimer(std::make_unique<UpDownSampler>(blockSize, factor, order)), input(size(blockSize, factor)),
      feedback(size(blockSize, factor)), lineOut(size(blockSize, factor)), primed(size(blockSize, factor)) {}

Channel::Channel(int blockSize, float sampleRate)
    : line(blockSize, sampleRate, lineLength(sampleRate), 0.5f, 0.1f, kMaxDepthSec, kMinRateHz, kMaxRateHz),
      outputFilter(0.0f, 21000.0f, 0.7f, sampleRate), blockSize(blockSize > 0 ? blockSize : 0), wet(size(blockSize, 1)),
      feedback(size(blockSize, 1)),
      scratch(size(blockSize, 1)), factors{Factor(blockSize, 2, orderOf(2)), Factor(blockSize, 4, orderOf(4)),
                                           Factor(blockSize, 8, orderOf(8))} {
    line.setGlide(false);
}

void Channel::begin(const float* in, int activePath) {
    path = activePath;
    for (Factor& k : factors) {
        up(*k.inputPath, in, k.input.data(), blockSize);
        up(*k.feedbackPath, feedback.data(), k.feedback.data(), blockSize);
    }
    const int f = factorOf(path);
    if (f == 1) {
        x_ = in;
        f_ = feedback.data();
        y_ = wet.data();
        return;
    }
    Factor& k = factors[static_cast<std::size_t>(path == 0 ? 2 : (path == 1 ? 1 : 0))];
    x_ = k.input.data();
    f_ = k.feedback.data();
    y_ = k.lineOut.data();
}

void Channel::end() {
    const int active = factorOf(path);
    for (Factor& k : factors) {
        if (k.factor == active) {
            down(*k.inputPath, k.lineOut.data(), wet.data(), blockSize);
            down(*k.feedbackPath, k.feedback.data(), feedback.data(), blockSize);
        }
    }
    for (Factor& k : factors) {
        up(*k.wetPrimer, wet.data(), k.primed.data(), blockSize);
        if (k.factor != active) {
            down(*k.inputPath, k.primed.data(), scratch.data(), blockSize);
        }
        up(*k.feedbackPrimer, feedback.data(), k.primed.data(), blockSize);
        if (k.factor != active) {
            down(*k.feedbackPath, k.primed.data(), scratch.data(), blockSize);
        }
    }
}

float* Channel::filteredWet() {
    outputFilter.process(wet.data(), wet.data() + blockSize, scratch.data());
    return scratch.data();
}

// The cutoff starts open (16 kHz, the value of the path and quality it starts with), so the echoes
// sound before a multiply or quality setting first arrives.
Controls::Controls(int blockSize, float sampleRate)
    : feedback(blockRate(sampleRate, blockSize)), dryGain(blockRate(sampleRate, blockSize)),
      wetGain(blockRate(sampleRate, blockSize)), mixTaper("t35", 0.5f), modRate(TimeConstantSec{0.001f}, sampleRate),
      modDepth(TimeConstantSec{0.001f}, sampleRate),
      cutoff(kOpenCutoff, SmoothedValue::kDefaultCutoffHz, blockRate(sampleRate, blockSize)) {
    cutoff.setTarget(kOpenCutoff);
}

void Controls::setFeedback(float value, bool immediate) {
    delaylevel::set(feedback, delaytime::clampUnit(value), immediate);
}

void Controls::setMix(float mix, bool immediate) {
    float d = 0.0f;
    float w = 0.0f;
    mixTaper.calc(delaytime::clampUnit(mix), d, w);
    delaylevel::set(dryGain, d, immediate);
    delaylevel::set(wetGain, w, immediate);
}

void Controls::setRate(float knob, bool immediate) {
    rateHz = 0.1f + 9.9f * delaytime::clampUnit(knob);
    delaylevel::set(modRate, rateHz / static_cast<float>(factorOf(path)), immediate);
}

void Controls::setDepth(float knob, bool immediate) {
    depth = delaytime::clampUnit(knob);
    delaylevel::set(modDepth, depth * static_cast<float>(factorOf(path)) / kMaxFactor, immediate);
}

void Controls::setMultiply(int value) {
    if (value < 0 || value >= kPaths) {
        return;
    }
    path = kPaths - 1 - value;
    retarget();
    modRate.setTarget(rateHz / static_cast<float>(factorOf(path)));
    modDepth.setTarget(depth * static_cast<float>(factorOf(path)) / kMaxFactor);
}

void Controls::setQuality(int value) {
    quality = value != 0;
    retarget();
}

void Controls::retarget() {
    cutoff.setTarget(quality ? kLoFiCutoffPerFactor * static_cast<float>(factorOf(path)) : kOpenCutoff);
}

void Controls::advance() {
    feedbackGain = feedback.process();
    dry = dryGain.process();
    wet = wetGain.process();
    modRate.process();
    modDepth.process();
    cutoff.process();
}

void Controls::apply(Channel& channel) const {
    channel.outputFilter.setFreq(cutoff.getCurrent());
    channel.line.setModRateHz(modRate.getCurrent());
    channel.line.setModDepth(modDepth.getCurrent());
}

} // namespace multiply
