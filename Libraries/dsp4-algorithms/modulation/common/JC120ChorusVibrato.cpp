#include "modulation/common/JC120ChorusVibrato.h"

#include <algorithm>
#include <array>

#include "dsp4-math/BbdDelayEngines.h"
#include "dsp4-math/TargetClones.h"

namespace {

// K, K^2 ... K^M, K = 2 fs, each the previous times K.
template <int M> std::array<double, M> powersOfK(float sampleRate) {
    std::array<double, M> powers{};
    const double k = 2.0 * static_cast<double>(sampleRate);
    double power = 1.0;
    for (std::size_t j = 0; j < M; ++j) {
        power *= k;
        powers[j] = power;
    }
    return powers;
}

// One side of the bilinear transform, z^0 first: the z^-k coefficient is the sum over j (from s^0
// up) of (p_j K^j) c(j, k), c(j, k) the z^-k coefficient of (1 - z^-1)^j (1 + z^-1)^(M - j).
template <int M>
std::array<double, M + 1> bilinear(const std::array<double, M + 1>& p, const std::array<double, M>& kPowers) {
    std::array<double, M + 1> out{};
    for (std::size_t j = 0; j <= M; ++j) {
        std::array<double, M + 1> row{1.0};
        for (std::size_t factor = 0; factor < M; ++factor) {
            const double sign = factor < j ? -1.0 : 1.0;
            for (std::size_t i = factor + 1; i > 0; --i) {
                row[i] += sign * row[i - 1];
            }
        }
        const double scaled = j == 0 ? p[0] : p[j] * kPowers[j - 1];
        for (std::size_t k = 0; k <= M; ++k) {
            out[k] += scaled * row[k];
        }
    }
    return out;
}

// A prototype turned end to end (the post-filter keeps its own highest power first).
template <std::size_t N> std::array<double, N> reversed(const std::array<double, N>& p) {
    std::array<double, N> out{};
    std::reverse_copy(p.begin(), p.end(), out.begin());
    return out;
}

template <class Filter> void runFilter(Filter& filter, const float* first, const float* last, float* out) {
    auto steps = filter.steps();
    for (const float* in = first; in != last; ++in, ++out) {
        *out = steps(*in);
    }
    filter.store(steps);
}

// The clock smoother's starting clock for each mode is the polynomial's clock (jc120::bbdClockHz) at
// the centre of the other mode's LFO:
// - vibrato mode starts at 123222.38 Hz, the clock for 170342.3, the centre of the chorus triangle;
// - chorus mode starts at 99295.055 Hz, the clock for 142934.2, the centre of the vibrato sine at
//   rate 0 (141100 - c x 14050 with c = (0 - 0.9538) / 7.3062).
constexpr float kVibratoClockHz = 123222.38f;
constexpr float kChorusClockHz = 99295.055f;

} // namespace

// The stages the block's samples pass in turn, the line among them.
struct JC120ChorusVibrato::JC120Stages {
    JC120PreFilter& preFilter;
    OnePoleLag& inputDcBlocker;
    SVHighShelf& highShelf;
    BbdDelay& bbd;
    OnePoleLag& outputDcBlocker;
    JC120PostFilter& postFilter;

    // Each stage's block form's steps in order (the same bits), the line's clock set from clocks.
    DSP4_ALWAYS_INLINE void run(const float* clocks, const float* first, float* out, int count) {
        JC120PreFilter::Steps pre = preFilter.steps();
        OnePoleLag::HighPassStep inputDc(inputDcBlocker);
        SVStep shelf(highShelf);
        OnePoleLag::HighPassStep outputDc(outputDcBlocker);
        JC120PostFilter::Steps post = postFilter.steps();
        bbd.processSaturatedEach(
            clocks, kMaxClockHz, count, [&](int i) { return shelf(inputDc(pre(first[i]))); },
            [&](int i, float y) { out[i] = post(outputDc(y)); });
        preFilter.store(pre);
        inputDc.store(inputDcBlocker);
        shelf.store(highShelf);
        outputDc.store(outputDcBlocker);
        postFilter.store(post);
    }
};

// The same operations in every build (no FMA): the AVX builds differ in encodings alone, the
// AVX-512 one giving the filters' histories thirty-two registers beside the line's lanes.
__attribute__((flatten)) void JC120ChorusVibrato::runStagesBaseline(JC120Stages& stages, const float* clocks,
                                                                    const float* first, float* out, int count) {
    stages.run(clocks, first, out, count);
}

#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
DSP4_AVX2 __attribute__((flatten)) void JC120ChorusVibrato::runStagesAvx2(JC120Stages& stages, const float* clocks,
                                                                          const float* first, float* out, int count) {
    stages.run(clocks, first, out, count);
}

DSP4_AVX512 __attribute__((flatten)) void JC120ChorusVibrato::runStagesAvx512(JC120Stages& stages, const float* clocks,
                                                                              const float* first, float* out,
                                                                              int count) {
    stages.run(clocks, first, out, count);
}
#endif

JC120PreFilter::JC120PreFilter(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), kPowers(powersOfK<kOrder>(sampleRate)),
      b(bilinear<kOrder>(kPrototypeNumerator, kPowers)), a(bilinear<kOrder>(kPrototypeDenominator, kPowers)) {}

void JC120PreFilter::processInPlace(float* buffer) {
    runFilter(*this, buffer, buffer + std::max(blockSize, 0), buffer);
}

void JC120PreFilter::process(const float* first, const float* last, float* out) {
    runFilter(*this, first, last, out);
}

void JC120PreFilter::reset() {
    x.fill(0.0);
    y.fill(0.0);
}

JC120PostFilter::JC120PostFilter(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), kPowers(powersOfK<kOrder>(sampleRate)),
      prototypeNumerator(reversed(kPrototypeNumerator)), prototypeDenominator(reversed(kPrototypeDenominator)),
      b(bilinear<kOrder>(reversed(prototypeNumerator), kPowers)),
      a(bilinear<kOrder>(reversed(prototypeDenominator), kPowers)) {}

void JC120PostFilter::processInPlace(float* buffer) {
    runFilter(*this, buffer, buffer + std::max(blockSize, 0), buffer);
}

void JC120PostFilter::process(const float* first, const float* last, float* out) {
    runFilter(*this, first, last, out);
}

void JC120PostFilter::reset() {
    x.fill(0.0);
    y.fill(0.0);
}

// A negative block size gives an empty work buffer (a vector cannot be sized from a negative count),
// and the filters' block forms run no samples for it.
JC120ChorusVibrato::JC120ChorusVibrato(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), chorusLfo(0.62695f, 0.0f, sampleRate, 109926.6f, 170342.3f),
      vibratoLfo(1.91557f, 0.0f, sampleRate, 64370.0f, 141100.0f), clockSmoother(10.0f, sampleRate),
      preFilter(blockSize, sampleRate), inputDcBlocker(8.0f, sampleRate, 0.0f),
      highShelf(0.7f, 15000.0f, 0.5f, sampleRate), bbd(512, 200000.0f, blockSize, sampleRate, 0.0f, 0.0f, 0.0f, -70.0f),
      outputDcBlocker(20.0f, sampleRate, 0.0f), postFilter(blockSize, sampleRate),
      rate(0.0f, TimeConstantSec{0.1f}, sampleRate / static_cast<float>(blockSize)),
      depth(0.0f, TimeConstantSec{0.1f}, sampleRate / static_cast<float>(blockSize)),
      work(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {
    bbd.setDepth(3.16227e-4f);
}

void JC120ChorusVibrato::setVibratoMode(bool vibrato, bool apply) {
    vibratoMode = vibrato;
    if (apply) {
        clockSmoother.setFreqFast(vibrato ? 10.0f : 2.5f);
        clockSmoother.setState(vibrato ? kVibratoClockHz : kChorusClockHz);
    }
}

void JC120ChorusVibrato::setRate(float hz, bool immediate) {
    // The upper bound first and the lower one second, so that a NaN passes the first and ends at
    // the slowest rate.
    hz = hz > kMaxRateHz ? kMaxRateHz : hz;
    hz = hz > kMinRateHz ? hz : kMinRateHz;
    rate.setTarget(hz, immediate);
}

void JC120ChorusVibrato::setDepth(float value, bool immediate) {
    value = value > 0.0f ? value : 0.0f;
    value = value < 1.0f ? value : 1.0f;
    depth.setTarget(value, immediate);
}

void JC120ChorusVibrato::process(const float* first, const float* /*last*/, float* out) {
    const float r = rate.process();
    const float d = depth.process();
    clockSmoother.setFreqFast(vibratoMode ? 10.0f : 2.5f);
    vibratoLfo.setFreq(r);
    // c in double, the divisor being the float value of 7.3062 (the block this engine runs for the
    // JC120 chorus and vibrato effects divides by it), then rounded to float. The effects form no c
    // of their own: they only forward their rate and depth here. The double 7.3062 as divisor would
    // move c by a last bit for about one rate in twenty, and the sine's offset or amplitude with it.
    const auto c = static_cast<float>((static_cast<double>(r) - 0.9538) / static_cast<double>(7.3062f));
    vibratoLfo.setOffset(141100.0f - c * 14050.0f);
    vibratoLfo.setAmplitude((64370.0f - c * 32500.0f) * d);
    // The clock's path (LFO, polynomial, smoother) depends on nothing the line does: it runs over the
    // block first.
    float* clocks = work.data();
    if (vibratoMode) {
        for (int i = 0; i < blockSize; ++i) {
            clocks[i] = clockSmoother.process(jc120::bbdClockHz(vibratoLfo.process()));
        }
    } else {
        for (int i = 0; i < blockSize; ++i) {
            clocks[i] = clockSmoother.process(jc120::bbdClockHz(chorusLfo.process()));
        }
    }
    // Then the line's block form, the input filter, DC blocker and shelf stepping ahead of it and the
    // DC blocker and output filter behind it inside its loop, so their recursions overlap the line's.
    JC120Stages stages{preFilter, inputDcBlocker, highShelf, bbd, outputDcBlocker, postFilter};
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    if (build == Build::best && dsp4HasAvx512()) {
        runStagesAvx512(stages, clocks, first, out, blockSize);
        return;
    }
    if (build != Build::baseline && dsp4HasAvx2()) {
        runStagesAvx2(stages, clocks, first, out, blockSize);
        return;
    }
#endif
    runStagesBaseline(stages, clocks, first, out, blockSize);
}

void JC120ChorusVibrato::reset() {
    chorusLfo.reset();
    vibratoLfo.reset();
    clockSmoother.reset();
    preFilter.reset();
    postFilter.reset();
    inputDcBlocker.reset();
    outputDcBlocker.reset();
    highShelf.reset();
    bbd.reset();
    rate.setImmediate(rate.getTarget());
    depth.setImmediate(depth.getTarget());
    std::fill(work.begin(), work.end(), 0.0f);
}
