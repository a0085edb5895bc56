#include "delay/MultiplyDelay/MultiplyChannel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-math/TargetClones.h"

namespace multiply {

namespace {

constexpr float kLineSeconds = 16.0f;
constexpr float kLineMinRateHz = 0.1f; // the lines' own modulation range
constexpr float kLineMaxRateHz = 80.0f;
constexpr float kOpenCutoff = 16000.0f;
constexpr float kLoFiCutoffPerFactor = 1500.0f;

int lineLength(float sampleRate) {
    return static_cast<int>(kLineSeconds * sampleRate + kMaxDepthSec * sampleRate * kMaxFactor + 1.0f);
}

std::size_t size(int blockSize, int factor) {
    return static_cast<std::size_t>(blockSize > 0 ? blockSize * factor : 0);
}

#define MULTIPLY_CHANNEL_INLINE inline __attribute__((always_inline))

// The active factor's input and feedback up filters, whose outputs the line reads. With
// withPrimers, the same factor's priming filters run beside them on the previous block's wet and
// feedback (that block's factor was this one and left them to this block).
template <int F>
MULTIPLY_CHANNEL_INLINE void upActiveAt(Converters& ka, const Followed& a, Converters& kb, const Followed& b, bool pair,
                                        bool withPrimers, int blockSize) {
    if (withPrimers && pair) {
        const lanes::Lanes<8> l{{&ka.inputUp, &ka.feedbackUp, &kb.inputUp, &kb.feedbackUp, &ka.wetPrimer,
                                 &ka.feedbackPrimer, &kb.wetPrimer, &kb.feedbackPrimer},
                                {a.input, a.previousFeedback, b.input, b.previousFeedback, a.wet, a.previousFeedback,
                                 b.wet, b.previousFeedback},
                                {ka.input.data(), ka.feedback.data(), kb.input.data(), kb.feedback.data()}};
        lanes::up<F, true, 8>(l, blockSize);
    } else if (withPrimers) {
        const lanes::Lanes<4> l{{&ka.inputUp, &ka.feedbackUp, &ka.wetPrimer, &ka.feedbackPrimer},
                                {a.input, a.previousFeedback, a.wet, a.previousFeedback},
                                {ka.input.data(), ka.feedback.data()}};
        lanes::up<F, true>(l, blockSize);
    } else {
        const lanes::Lanes<4> l{{&ka.inputUp, &ka.feedbackUp, &kb.inputUp, &kb.feedbackUp},
                                {a.input, a.previousFeedback, b.input, b.previousFeedback},
                                {ka.input.data(), ka.feedback.data(), pair ? kb.input.data() : nullptr,
                                 pair ? kb.feedback.data() : nullptr}};
        lanes::up<F, true>(l, blockSize);
    }
}

// Priming filters left by the previous block whose factor is not the active one now.
template <int F>
MULTIPLY_CHANNEL_INLINE void primeAt(Converters& ka, const Followed& a, Converters& kb, const Followed& b,
                                     int blockSize) {
    const lanes::Lanes<4> l{{&ka.wetPrimer, &ka.feedbackPrimer, &kb.wetPrimer, &kb.feedbackPrimer},
                            {a.wet, a.previousFeedback, b.wet, b.previousFeedback},
                            {}};
    lanes::up<F, false>(l, blockSize);
}

// The active factor's down filters, into the base-rate wet and feedback.
template <int F>
MULTIPLY_CHANNEL_INLINE void downActiveAt(Converters& ka, float* wetA, float* feedbackA, Converters& kb, float* wetB,
                                          float* feedbackB, bool pair, int blockSize) {
    const lanes::Lanes<4> l{{&ka.inputDown, &ka.feedbackDown, &kb.inputDown, &kb.feedbackDown},
                            {ka.lineOut.data(), ka.feedback.data(), kb.lineOut.data(), kb.feedback.data()},
                            {wetA, feedbackA, pair ? wetB : nullptr, pair ? feedbackB : nullptr}};
    lanes::down<F>(l, blockSize);
}

// Every filter of a factor the line does not use: the input and feedback up filters on the
// block's input and the feedback it began with, and the priming filters on the block's wet and
// feedback, whose outputs go on through the input and feedback down filters.
template <int F>
MULTIPLY_CHANNEL_INLINE void followAt(Converters& ka, const Followed& a, Converters& kb, const Followed& b, bool pair,
                                      int blockSize) {
    lanes::CascadeState* const downStates[4] = {&ka.inputDown, &ka.feedbackDown, &kb.inputDown, &kb.feedbackDown};
    if (pair) {
        const lanes::Lanes<8> l{
            {&ka.inputUp, &ka.feedbackUp, &kb.inputUp, &kb.feedbackUp, &ka.wetPrimer, &ka.feedbackPrimer, &kb.wetPrimer,
             &kb.feedbackPrimer},
            {a.input, a.previousFeedback, b.input, b.previousFeedback, a.wet, a.feedback, b.wet, b.feedback},
            {}};
        lanes::upThenDown<F>(l, downStates, blockSize);
    } else {
        const lanes::Lanes<4> l{{&ka.inputUp, &ka.feedbackUp, &ka.wetPrimer, &ka.feedbackPrimer},
                                {a.input, a.previousFeedback, a.wet, a.feedback},
                                {}};
        lanes::upThenDownSkewed<F>(l, downStates, blockSize);
    }
}

// The stages of a block: at its start the active factor's up filters (stage kUpActive, with
// the primers the previous block left when its factor was the same, kUpActiveAndPrimers) or
// the primers the previous block left at another factor (kPrime); at its end the active
// factor's down filters (kDownActive) and every filter of an unused factor (kFollow). Two
// channels' filters run side by side, eight lanes where there are eight (one AVX operation
// where the machine has it).
enum Stage { kUpActive, kUpActiveAndPrimers, kPrime, kDownActive, kFollow };

template <int F>
MULTIPLY_CHANNEL_INLINE void runAt(Stage stage, Converters& ka, const Followed& a, Converters& kb, const Followed& b,
                                   float* const (&outA)[2], float* const (&outB)[2], bool pair, int blockSize) {
    switch (stage) {
    case kUpActive:
    case kUpActiveAndPrimers:
        upActiveAt<F>(ka, a, kb, b, pair, stage == kUpActiveAndPrimers, blockSize);
        break;
    case kPrime:
        primeAt<F>(ka, a, kb, b, blockSize);
        break;
    case kDownActive:
        downActiveAt<F>(ka, outA[0], outA[1], kb, outB[0], outB[1], pair, blockSize);
        break;
    default:
        followAt<F>(ka, a, kb, b, pair, blockSize);
        break;
    }
}

DSP4_TARGET_CLONES void run(Stage stage, Converters& ka, const Followed& a, Converters& kb, const Followed& b,
                            float* const (&outA)[2], float* const (&outB)[2], bool pair, int blockSize) {
    switch (ka.factor) {
    case 2:
        runAt<2>(stage, ka, a, kb, b, outA, outB, pair, blockSize);
        break;
    case 4:
        runAt<4>(stage, ka, a, kb, b, outA, outB, pair, blockSize);
        break;
    default:
        runAt<8>(stage, ka, a, kb, b, outA, outB, pair, blockSize);
        break;
    }
}

#undef MULTIPLY_CHANNEL_INLINE

} // namespace

Converters::Converters(int blockSize, int factor)
    : factor(factor), input(size(blockSize, factor)), feedback(size(blockSize, factor)),
      lineOut(size(blockSize, factor)) {}

Channel::Channel(int blockSize)
    : blockSize(blockSize > 0 ? blockSize : 0), wet(size(blockSize, 1)), feedback(size(blockSize, 1)),
      previousFeedback(size(blockSize, 1)), scratch(size(blockSize, 1)),
      factors{Converters(blockSize, 2), Converters(blockSize, 4), Converters(blockSize, 8)} {}

void Channel::begin(Channel& a, const float* inA, Channel* b, const float* inB, int path) {
    const bool pair = b != nullptr;
    Channel& second = pair ? *b : a;
    a.startBlock(path, inA);
    if (pair) {
        b->startBlock(path, inB);
    }
    const int active = factorOf(path);
    const Followed followedA = a.followed();
    const Followed followedB = second.followed();
    float* const none[2] = {nullptr, nullptr};
    for (std::size_t i = 0; i < a.factors.size(); ++i) {
        Converters& ka = a.factors[i];
        const bool primersLeft = ka.factor == a.primersLeftAt;
        if (ka.factor == active) {
            run(primersLeft ? kUpActiveAndPrimers : kUpActive, ka, followedA, second.factors[i], followedB, none, none,
                pair, a.blockSize);
        } else if (primersLeft) {
            run(kPrime, ka, followedA, second.factors[i], followedB, none, none, pair, a.blockSize);
        }
    }
    a.primersLeftAt = 0;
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
    const Followed followedA = a.followed();
    const Followed followedB = second.followed();
    float* const outA[2] = {a.wet.data(), a.feedback.data()};
    float* const outB[2] = {second.wet.data(), second.feedback.data()};
    for (std::size_t i = 0; i < a.factors.size(); ++i) {
        if (a.factors[i].factor == active) {
            run(kDownActive, a.factors[i], followedA, second.factors[i], followedB, outA, outB, pair, a.blockSize);
        }
    }
    for (std::size_t i = 0; i < a.factors.size(); ++i) {
        if (a.factors[i].factor != active) {
            run(kFollow, a.factors[i], followedA, second.factors[i], followedB, outA, outB, pair, a.blockSize);
        }
    }
    // The active factor's primers follow this block's wet and feedback at the start of the next.
    a.primersLeftAt = active > 1 ? active : 0;
}

Followed Channel::followed() const {
    return {input_, previousFeedback.data(), wet.data(), feedback.data()};
}

float* Channel::filteredWet(SVLpf& outputFilter) {
    outputFilter.process(wet.data(), wet.data() + blockSize, scratch.data());
    return scratch.data();
}

namespace {

template <int C, typename Make, std::size_t... I>
auto arrayOf(const Make& make, std::index_sequence<I...>) -> std::array<decltype(make()), C> {
    return {{(static_cast<void>(I), make())...}};
}

template <int C, typename Make> auto arrayOf(const Make& make) {
    return arrayOf<C>(make, std::make_index_sequence<static_cast<std::size_t>(C)>{});
}

// The filter order of each factor's converters.
constexpr int orderOf(int factor) {
    return factor == 2 ? 8 : (factor == 4 ? 6 : 10);
}

// The resamplers in their order: per factor (2, 4, 8), kPerFactor of them.
template <int C, int kPerFactor, std::size_t... I>
std::array<UpDownSampler, C> resamplersOf(int blockSize, std::index_sequence<I...>) {
    return {{UpDownSampler(blockSize, 2 << (I / kPerFactor), orderOf(2 << (I / kPerFactor)))...}};
}

// The S sections' states of a converter filter into a lane record, and back. The sampler built for
// (2, 8) holds four sections, (4, 6) three and (8, 10) five, as the lanes' designs of those factors.
template <int S> void take(UpDownSampler::UpSampleFilter* filter, lanes::CascadeState& lane) {
    float states[S][2];
    static_cast<UpDownSampler::SectionCascade<S>*>(filter)->storeStates(states);
    for (int i = 0; i < S; ++i) {
        lane.s1[i] = states[i][0];
        lane.s2[i] = states[i][1];
    }
}
template <int S> void give(const lanes::CascadeState& lane, UpDownSampler::UpSampleFilter* filter) {
    float states[S][2];
    for (int i = 0; i < S; ++i) {
        states[i][0] = lane.s1[i];
        states[i][1] = lane.s2[i];
    }
    static_cast<UpDownSampler::SectionCascade<S>*>(filter)->loadStates(states);
}
template <bool Take> void move(int factor, UpDownSampler::UpSampleFilter* filter, lanes::CascadeState& lane) {
    switch (factor) {
    case 2:
        Take ? take<4>(filter, lane) : give<4>(lane, filter);
        break;
    case 4:
        Take ? take<3>(filter, lane) : give<3>(lane, filter);
        break;
    default:
        Take ? take<5>(filter, lane) : give<5>(lane, filter);
        break;
    }
}


} // namespace

// The cutoff starts at 0 Hz with the target 0, so the echoes are silent until a multiply or quality
// setting gives the first target (a preset load applies both). It is advanced once a block, but its
// one-pole is figured for the rate blockSize / sampleRate: the corner lies far above that rate, so
// the weight on the target is 1 and a new cutoff is taken whole at the next block, without glide
// (the feedback and mix, by contrast, glide at the block rate).
template <int L>
Core<L>::Core(int blockSize, float sampleRate)
    : blockSize(blockSize > 0 ? blockSize : 0), sampleRate(sampleRate),
      depthHeadroomSamples(kMaxDepthSec * sampleRate * static_cast<float>(kMaxFactor)),
      feedback(blockRate(sampleRate, blockSize)), dryGain(blockRate(sampleRate, blockSize)),
      wetGain(blockRate(sampleRate, blockSize)), mixTaper("t35", 0.5f), lines(arrayOf<L>([blockSize, sampleRate] {
          return XFadeDelay(blockSize, sampleRate, lineLength(sampleRate), 0.5f, 0.1f, kMaxDepthSec, kLineMinRateHz,
                            kLineMaxRateHz);
      })),
      rateSmoother(TimeConstantSec{0.001f}, sampleRate), depthSmoother(TimeConstantSec{0.001f}, sampleRate),
      resamplers(resamplersOf<kResamplers, kResamplersPerFactor>(blockSize,
                                                                 std::make_index_sequence<kResamplers>{})),
      channels(arrayOf<L>([blockSize] { return Channel(blockSize); })),
      outputFilters(arrayOf<L>([sampleRate] { return SVLpf(0.0f, 21000.0f, 0.7f, sampleRate); })),
      cutoff(0.0f, SmoothedValue::kDefaultCutoffHz, static_cast<float>(blockSize) / sampleRate) {
    // Each line starts in its cross-fade mode (a new time is reached by a cross-fade, not a glide):
    // setGlide(false) is the line's own switch for that mode.
    for (XFadeDelay& line : lines) {
        line.setGlide(false);
    }
    cutoff.setTarget(0.0f);
}

// Seconds to samples of the 8·fs line, as they come (the line takes a count of 0 or less, or a
// NaN, as one sample). The line is built for 2 s at 8·fs plus the modulation's excursion; a longer
// delay the line reads at its end, and reports it, as the other delays' lines do. Only a count of
// 2^31 samples or more (about 1.7 hours at 8 x 44.1 kHz), an infinity among them, is held, at the
// largest float under 2^31: a line released from its hold counts the release out in an int over
// about that many samples, which would overflow past it (and never end for an infinity).
template <int L> void Core<L>::setDelaySamples(int line, float seconds, bool immediate) {
    constexpr float kLongestCount = 2147483520.0f;
    const float samples = seconds * sampleRate * static_cast<float>(maxFactor);
    lines[static_cast<std::size_t>(line)].setDelay(samples > kLongestCount ? kLongestCount : samples, immediate);
}

// A knob, held to its travel 0..1 as the delays' knobs are (a NaN is 0, which would otherwise stay
// in the smoother for good): a line fed by itself with more than unity repeats each echo louder
// than the last, and below 0 each repeat would invert the last.
template <int L> void Core<L>::setFeedback(float value, bool immediate) {
    feedback.setTarget(delaytime::clampUnit(value), immediate);
}

template <int L> void Core<L>::setMix(float mix, bool immediate) {
    float d = 0.0f;
    float w = 0.0f;
    mixTaper.calc(delaytime::clampUnit(mix), d, w);
    dryGain.setTarget(d, immediate);
    wetGain.setTarget(w, immediate);
}

// A knob, held to its travel 0..1 before its law 0.1 + 9.9 x Hz as the delays' knobs are; the
// lines hold what they run to their 0.1..80 Hz. A NaN is refused before the hold (which would read
// it as 0, the slowest rate) and the rate stands as it was.
template <int L> void Core<L>::setRate(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    rateHz = minRateHz + (maxRateHz - minRateHz) * delaytime::clampUnit(knob);
    rateSmoother.setTarget(rateHz * rateScale, immediate);
}

// A knob, held to its travel 0..1 as the delays' knobs are (a NaN is 0): each line's headroom
// beyond its longest delay is the full depth's excursion, and a deeper sweep would read past the
// line's end.
template <int L> void Core<L>::setDepth(float knob, bool immediate) {
    depth = delaytime::clampUnit(knob);
    depthSmoother.setTarget(depth * depthScale, immediate);
}

// Multiply 0..3 is path 3..0: the line at fs, 2 fs, 4 fs or 8 fs; the rate scale 1/F keeps the
// heard rate and the depth scale F/8 the depth in time.
template <int L> void Core<L>::setMultiply(int value) {
    if (value < 0 || value >= kPaths) {
        return;
    }
    path = kPaths - 1 - value;
    const float f = static_cast<float>(factorOf(path));
    cutoff.setTarget(quality ? kLoFiCutoffPerFactor * f : kOpenCutoff);
    depthScale = f / static_cast<float>(maxFactor);
    rateScale = 1.0f / f;
    rateSmoother.setTarget(rateHz * rateScale);
    depthSmoother.setTarget(depth * depthScale);
}

template <int L> void Core<L>::setQuality(int value) {
    quality = value != 0;
    cutoff.setTarget(quality ? kLoFiCutoffPerFactor * static_cast<float>(factorOf(path)) : kOpenCutoff);
}

// The line's own shape setter, setModShape: 0 sine, 1 continuous triangle (2 and 3 as well).
template <int L> void Core<L>::setModType(int shape) {
    for (XFadeDelay& line : lines) {
        line.setModShape(shape);
    }
}

template <int L> void Core<L>::setHold(int value) {
    hold = value;
    for (XFadeDelay& line : lines) {
        line.setHold(value);
    }
}

template <int L> void Core<L>::updateDepth() {
    depthSmoother.setTarget(depth * depthScale);
}

template <int L> void Core<L>::updateRate() {
    rateSmoother.setTarget(rateHz * rateScale);
}

template <int L> void Core<L>::takeResamplerStates() {
    for (std::size_t k = 0; k < factors.size(); ++k) {
        UpDownSampler* const r = &resamplers[k * kResamplersPerFactor];
        for (int line = 0; line < L; ++line) {
            Converters& c = channels[static_cast<std::size_t>(line)].factors[k];
            move<true>(c.factor, r[line].getUpFilter(), c.inputUp);
            move<true>(c.factor, r[line].getDownFilter(), c.inputDown);
            move<true>(c.factor, r[L + line].getUpFilter(), c.feedbackUp);
            move<true>(c.factor, r[L + line].getDownFilter(), c.feedbackDown);
            move<true>(c.factor, r[2 * L + line].getUpFilter(), c.wetPrimer);
            move<true>(c.factor, r[3 * L + line].getUpFilter(), c.feedbackPrimer);
        }
    }
}

template <int L> void Core<L>::returnResamplerStates() {
    for (std::size_t k = 0; k < factors.size(); ++k) {
        UpDownSampler* const r = &resamplers[k * kResamplersPerFactor];
        for (int line = 0; line < L; ++line) {
            Converters& c = channels[static_cast<std::size_t>(line)].factors[k];
            move<false>(c.factor, r[line].getUpFilter(), c.inputUp);
            move<false>(c.factor, r[line].getDownFilter(), c.inputDown);
            move<false>(c.factor, r[L + line].getUpFilter(), c.feedbackUp);
            move<false>(c.factor, r[L + line].getDownFilter(), c.feedbackDown);
            move<false>(c.factor, r[2 * L + line].getUpFilter(), c.wetPrimer);
            move<false>(c.factor, r[3 * L + line].getUpFilter(), c.feedbackPrimer);
        }
    }
}

// The lines take the block's feedback once here rather than at every sample of the block: the
// value is the feedback smoother's, which moves only once a block, so each sample's setting would
// store the same value again.
template <int L> typename Core<L>::Gains Core<L>::advance() {
    const Gains gains{feedback.process(), dryGain.process(), wetGain.process()};
    rateSmoother.process();
    depthSmoother.process();
    cutoff.process();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        outputFilters[k].setFreq(cutoff.getCurrent());
        // The line holds its delay modulator itself: setModRateHz and setModDepth, the line's own
        // names for them, are that modulator's rate setter (held to the line's 0.1..80 Hz) and depth
        // setter (a fraction of the line's 0.015 s in its samples); there is no DelayModulator
        // object apart to call.
        lines[k].setModRateHz(rateSmoother.getCurrent());
        lines[k].setModDepth(depthSmoother.getCurrent());
        // The lines take the feedback amount before each of their steps; it only stores the
        // amount (their hold's release style) and the amount stands still through the block, so
        // handing it over once here leaves every step as it would be.
        lines[k].setFeedback(gains.feedback);
    }
    return gains;
}

template class Core<1>;
template class Core<2>;

} // namespace multiply
