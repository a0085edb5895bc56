#include "delay/MultiplyDelay/MultiplyChannel.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-math/TargetClones.h"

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

// The four lanes of a converter stage: a's two streams, then b's (a's again for the mono form,
// whose extra lanes repeat a's arithmetic on a's states and write nothing).
lanes::Lanes<4> lanesOf(lanes::CascadeState& a0, lanes::CascadeState& a1, lanes::CascadeState& b0,
                        lanes::CascadeState& b1, const float* inA0, const float* inA1, const float* inB0,
                        const float* inB1) {
    return {{&a0, &a1, &b0, &b1}, {inA0, inA1, inB0, inB1}, {nullptr, nullptr, nullptr, nullptr}};
}

// The active factor's input and feedback up filters, whose outputs the line reads.
template <int F>
void upInputs(Converters& ka, const float* inA, const float* feedbackA, Converters& kb, const float* inB,
              const float* feedbackB, bool pair, int blockSize) {
    lanes::Lanes<4> l = lanesOf(ka.inputUp, ka.feedbackUp, kb.inputUp, kb.feedbackUp, inA, feedbackA, inB, feedbackB);
    l.out[0] = ka.input.data();
    l.out[1] = ka.feedback.data();
    l.out[2] = pair ? kb.input.data() : nullptr;
    l.out[3] = pair ? kb.feedback.data() : nullptr;
    lanes::up<F, true>(l, blockSize);
}

// The active factor's down filters, into the base-rate wet and feedback, and its priming filters,
// which then follow them.
template <int F>
void downOutputs(Converters& ka, float* wetA, float* feedbackA, Converters& kb, float* wetB, float* feedbackB,
                 bool pair, int blockSize) {
    lanes::Lanes<4> l = lanesOf(ka.inputDown, ka.feedbackDown, kb.inputDown, kb.feedbackDown, ka.lineOut.data(),
                                ka.feedback.data(), kb.lineOut.data(), kb.feedback.data());
    l.out[0] = wetA;
    l.out[1] = feedbackA;
    l.out[2] = pair ? wetB : nullptr;
    l.out[3] = pair ? feedbackB : nullptr;
    lanes::down<F>(l, blockSize);
    lanes::up<F, false>(
        lanesOf(ka.wetPrimer, ka.feedbackPrimer, kb.wetPrimer, kb.feedbackPrimer, wetA, feedbackA, wetB, feedbackB),
        blockSize);
}

// The base-rate signals an unused factor's filters follow, per channel: the block's input, the
// previous block's feedback (for the input and feedback up filters), and the block's wet and
// feedback (for the priming filters, whose outputs go on through the input and feedback down
// filters).
struct Followed {
    const float* input;
    const float* previousFeedback;
    const float* wet;
    const float* feedback;
};

template <int F, typename V>
inline __attribute__((always_inline)) void followAt(Converters& ka, const Followed& a, Converters& kb,
                                                    const Followed& b, int blockSize) {
    lanes::CascadeState* const downStates[4] = {&ka.inputDown, &ka.feedbackDown, &kb.inputDown, &kb.feedbackDown};
    if constexpr (lanes::kWidth<V> == 8) {
        const lanes::Lanes<8> l{
            {&ka.inputUp, &ka.feedbackUp, &kb.inputUp, &kb.feedbackUp, &ka.wetPrimer, &ka.feedbackPrimer, &kb.wetPrimer,
             &kb.feedbackPrimer},
            {a.input, a.previousFeedback, b.input, b.previousFeedback, a.wet, a.feedback, b.wet, b.feedback},
            {}};
        lanes::upThenDown<F, V>(l, downStates, blockSize);
    } else {
        const lanes::Lanes<4> l{{&ka.inputUp, &ka.feedbackUp, &ka.wetPrimer, &ka.feedbackPrimer},
                                {a.input, a.previousFeedback, a.wet, a.feedback},
                                {}};
        lanes::upThenDown<F, V>(l, downStates, blockSize);
    }
}

// Runs the filters of an unused factor over the block, one channel's four in four lanes or two
// channels' eight in eight (one AVX operation where the machine has it).
DSP4_TARGET_CLONES void follow(Converters& ka, const Followed& a, Converters& kb, const Followed& b, bool pair,
                               int blockSize) {
    switch (ka.factor) {
    case 2:
        pair ? followAt<2, lanes::Octet>(ka, a, kb, b, blockSize) : followAt<2, lanes::Quad>(ka, a, kb, b, blockSize);
        break;
    case 4:
        pair ? followAt<4, lanes::Octet>(ka, a, kb, b, blockSize) : followAt<4, lanes::Quad>(ka, a, kb, b, blockSize);
        break;
    default:
        pair ? followAt<8, lanes::Octet>(ka, a, kb, b, blockSize) : followAt<8, lanes::Quad>(ka, a, kb, b, blockSize);
        break;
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
      feedback(size(blockSize, 1)), previousFeedback(size(blockSize, 1)),
      scratch(size(blockSize, 1)), factors{Converters(blockSize, 2), Converters(blockSize, 4),
                                           Converters(blockSize, 8)} {
    line.setGlide(false);
}

void Channel::begin(Channel& a, const float* inA, Channel* b, const float* inB, int path) {
    const bool pair = b != nullptr;
    Channel& second = pair ? *b : a;
    const int active = factorOf(path);
    for (std::size_t i = 0; i < a.factors.size(); ++i) {
        Converters& ka = a.factors[i];
        if (ka.factor == active) {
            withFactor(active, [&](auto f) {
                upInputs<f.value>(ka, inA, a.feedback.data(), second.factors[i], pair ? inB : inA,
                                  second.feedback.data(), pair, a.blockSize);
            });
        }
    }
    a.startBlock(path, inA);
    if (pair) {
        b->startBlock(path, inB);
    }
}

void Channel::startBlock(int activePath, const float* in) {
    path = activePath;
    input_ = in;
    std::copy(feedback.begin(), feedback.end(), previousFeedback.begin());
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
        if (ka.factor == active) {
            withFactor(active, [&](auto f) {
                downOutputs<f.value>(ka, a.wet.data(), a.feedback.data(), second.factors[i], second.wet.data(),
                                     second.feedback.data(), pair, a.blockSize);
            });
        }
    }
    const Followed followedA{a.input_, a.previousFeedback.data(), a.wet.data(), a.feedback.data()};
    const Followed followedB{second.input_, second.previousFeedback.data(), second.wet.data(), second.feedback.data()};
    for (std::size_t i = 0; i < a.factors.size(); ++i) {
        if (a.factors[i].factor != active) {
            follow(a.factors[i], followedA, second.factors[i], followedB, pair, a.blockSize);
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
