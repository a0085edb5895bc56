#include "delay/MultiplyDelay/MultiplyChannel.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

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

// The lanes of a converter stage: a's two streams, then b's (a's again when b is null, so the
// extra lanes repeat a's arithmetic on a's states and write nothing).
lanes::Lanes lanesOf(lanes::CascadeState& a0, lanes::CascadeState& a1, lanes::CascadeState& b0, lanes::CascadeState& b1,
                     const float* inA0, const float* inA1, const float* inB0, const float* inB1) {
    return {{&a0, &a1, &b0, &b1}, {inA0, inA1, inB0, inB1}, {nullptr, nullptr, nullptr, nullptr}};
}

void outputs(lanes::Lanes& l, float* a0, float* a1, float* b0, float* b1, bool pair) {
    l.out[0] = a0;
    l.out[1] = a1;
    l.out[2] = pair ? b0 : nullptr;
    l.out[3] = pair ? b1 : nullptr;
}

template <int F>
void upInputs(Converters& ka, const float* inA, const float* feedbackA, Converters& kb, const float* inB,
              const float* feedbackB, bool pair, bool active, int blockSize) {
    lanes::Lanes l = lanesOf(ka.inputUp, ka.feedbackUp, kb.inputUp, kb.feedbackUp, inA, feedbackA, inB, feedbackB);
    if (active) {
        outputs(l, ka.input.data(), ka.feedback.data(), kb.input.data(), kb.feedback.data(), pair);
        lanes::up<F, true>(l, blockSize);
    } else {
        lanes::up<F, false>(l, blockSize);
    }
}

template <int F>
void downOutputs(Converters& ka, float* wetA, float* feedbackA, Converters& kb, float* wetB, float* feedbackB,
                 bool pair, int blockSize) {
    lanes::Lanes l = lanesOf(ka.inputDown, ka.feedbackDown, kb.inputDown, kb.feedbackDown, ka.lineOut.data(),
                             ka.feedback.data(), kb.lineOut.data(), kb.feedback.data());
    outputs(l, wetA, feedbackA, wetB, feedbackB, pair);
    lanes::down<F>(l, blockSize);
}

// The priming filters follow the base-rate wet and feedback at every factor; at the factors not
// in use the input and feedback down filters follow what they give.
template <int F>
void prime(Converters& ka, const float* wetA, const float* feedbackA, Converters& kb, const float* wetB,
           const float* feedbackB, bool active, int blockSize) {
    const lanes::Lanes l =
        lanesOf(ka.wetPrimer, ka.feedbackPrimer, kb.wetPrimer, kb.feedbackPrimer, wetA, feedbackA, wetB, feedbackB);
    if (active) {
        lanes::up<F, false>(l, blockSize);
    } else {
        lanes::CascadeState* const downStates[lanes::kLanes] = {&ka.inputDown, &ka.feedbackDown, &kb.inputDown,
                                                                &kb.feedbackDown};
        lanes::prime<F>(l, downStates, blockSize);
    }
}

// Calls run with the factor as a std::integral_constant, so that it can pick a template.
template <typename Run> void withFactor(int factor, Run&& run) {
    switch (factor) {
    case 2:
        run(std::integral_constant<int, 2>{});
        break;
    case 4:
        run(std::integral_constant<int, 4>{});
        break;
    default:
        run(std::integral_constant<int, 8>{});
        break;
    }
}

} // namespace

Converters::Converters(int blockSize, int factor)
    : factor(factor), input(size(blockSize, factor)), feedback(size(blockSize, factor)),
      lineOut(size(blockSize, factor)) {}

Channel::Channel(int blockSize, float sampleRate)
    : line(blockSize, sampleRate, lineLength(sampleRate), 0.5f, 0.1f, kMaxDepthSec, kMinRateHz, kMaxRateHz),
      outputFilter(0.0f, 21000.0f, 0.7f, sampleRate), blockSize(blockSize > 0 ? blockSize : 0), wet(size(blockSize, 1)),
      feedback(size(blockSize, 1)),
      scratch(size(blockSize, 1)), factors{Converters(blockSize, 2), Converters(blockSize, 4),
                                           Converters(blockSize, 8)} {
    line.setGlide(false);
}

void Channel::begin(Channel& a, const float* inA, Channel* b, const float* inB, int path) {
    const bool pair = b != nullptr;
    Channel& second = pair ? *b : a;
    const float* secondIn = pair ? inB : inA;
    const int active = factorOf(path);
    for (std::size_t i = 0; i < a.factors.size(); ++i) {
        Converters& ka = a.factors[i];
        Converters& kb = second.factors[i];
        withFactor(ka.factor, [&](auto f) {
            upInputs<f.value>(ka, inA, a.feedback.data(), kb, secondIn, second.feedback.data(), pair,
                              ka.factor == active, a.blockSize);
        });
    }
    a.point(path, inA);
    if (pair) {
        b->point(path, inB);
    }
}

void Channel::point(int activePath, const float* in) {
    path = activePath;
    const int f = factorOf(path);
    if (f == 1) {
        x_ = in;
        f_ = feedback.data();
        y_ = wet.data();
        return;
    }
    Converters& k = factors[static_cast<std::size_t>(path == 0 ? 2 : (path == 1 ? 1 : 0))];
    x_ = k.input.data();
    f_ = k.feedback.data();
    y_ = k.lineOut.data();
}

void Channel::end(Channel& a, Channel* b) {
    const bool pair = b != nullptr;
    Channel& second = pair ? *b : a;
    const int active = factorOf(a.path);
    for (std::size_t i = 0; i < a.factors.size(); ++i) {
        Converters& ka = a.factors[i];
        Converters& kb = second.factors[i];
        if (ka.factor == active) {
            withFactor(ka.factor, [&](auto f) {
                downOutputs<f.value>(ka, a.wet.data(), a.feedback.data(), kb, second.wet.data(), second.feedback.data(),
                                     pair, a.blockSize);
            });
        }
    }
    for (std::size_t i = 0; i < a.factors.size(); ++i) {
        Converters& ka = a.factors[i];
        Converters& kb = second.factors[i];
        withFactor(ka.factor, [&](auto f) {
            prime<f.value>(ka, a.wet.data(), a.feedback.data(), kb, second.wet.data(), second.feedback.data(),
                           ka.factor == active, a.blockSize);
        });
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
