#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "common/ControlSmoothing.h"
#include "dsp4-math/kernels/SectionLanes.h"
#include "dsp4-math/BbdLine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSamplerEngines.h"

// One side of the bilinear transform s = K (1 - z^-1) / (1 + z^-1) of an order-n polynomial p
// (ascending powers of s), powers holding 1, K, K^2 .. K^5: the z^-j coefficient is the sum over
// i, from s^0 up, of (p_i K^i) times the z^-j coefficient of (1 - z^-1)^i (1 + z^-1)^(n - i).
template <int Order>
std::array<double, Order + 1> chorusCEBilinear(const std::array<double, Order + 1>& p,
                                               const std::array<double, 6>& powers) {
    static_assert(Order >= 1 && Order <= 5, "the chorus filters are of order 1 to 5");
    std::array<double, Order + 1> out{};
    for (int i = 0; i <= Order; ++i) {
        // (1 - z^-1)^i (1 + z^-1)^(n - i), z^0 first.
        std::array<double, Order + 1> row{};
        row[0] = 1.0;
        for (int factor = 0; factor < Order; ++factor) {
            const double sign = factor < i ? -1.0 : 1.0;
            for (int j = Order; j > 0; --j) {
                row[static_cast<std::size_t>(j)] += sign * row[static_cast<std::size_t>(j - 1)];
            }
        }
        const double scaled = p[static_cast<std::size_t>(i)] * powers[static_cast<std::size_t>(i)];
        for (std::size_t j = 0; j <= Order; ++j) {
            out[j] += scaled * row[j];
        }
    }
    return out;
}

// An analog-modelled filter of the chorus circuit at the oversampled rate, of order n, given as
//     H(s) = (b0 + b1 s + ... + bn s^n) / (a0 + a1 s + ... + an s^n)
// and made digital by the bilinear transform s = K (1 - z^-1) / (1 + z^-1), K = 2 rate, without
// prewarping: Bk is the sum over i (from s^0 up) of (b_i K^i) times the z^-k coefficient of
// (1 - z^-1)^i (1 + z^-1)^(n - i), Ak likewise from a_i, A0 kept. Its block step is direct form I
// in double over length samples:
//     y[m] = (B0 x[m] + ... + Bn x[m - n] - (A1 y[m - 1] + ... + An y[m - n])) / A0,
// reading float and writing float. Steps and PairSteps take that step a sample a call inside an
// owner's loop (one filter, or two in the lanes of one vector: the same bits), on copies of the
// coefficients and histories, store() handing the histories back.
//
// One owner thread; nothing allocates.
template <int Order> class ChorusCEFilter {
public:
    using Polynomial = std::array<double, Order + 1>; // ascending powers (of s, or of z^-1)

    ChorusCEFilter(int length, float rate, const Polynomial& analogNumerator, const Polynomial& analogDenominator)
        : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k), k3(k2 * k), k4(k3 * k), k5(k4 * k),
          b(design(analogNumerator)), a(design(analogDenominator)) {}

    // length samples from in into out; out may be in.
    void process(const float* in, float* out) {
        Steps steps(*this);
        for (int i = 0; i < length; ++i) {
            out[i] = steps(in[i]);
        }
        steps.store(*this);
    }

    int getLength() const { return length; }

    // The digital coefficients (z^0 first, A0 unnormalised), for the tests of the tuning.
    const Polynomial& numerator() const { return b; }
    const Polynomial& denominator() const { return a; }

    class Steps {
    public:
        explicit Steps(const ChorusCEFilter& filter) : local(filter.laneForm()) {}

        float operator()(float input) {
            return static_cast<float>(sectionlanes::step<kScaling, Order, kSum>(local, input));
        }

        void store(ChorusCEFilter& filter) const { filter.storeHistories(local); }

    private:
        sectionlanes::DirectForm<Order> local;
    };

    // Two filters of this order a step a call, each over its own stream (or the second over a
    // sample the first made before); firstOnly and secondOnly step one and leave the other as it was.
    class PairSteps : private sectionlanes::PairSteps<Order, sectionlanes::Scaling::DividedByA0,
                                                      sectionlanes::Sum::FeedbackGrouped> {
        using Lanes =
            sectionlanes::PairSteps<Order, sectionlanes::Scaling::DividedByA0, sectionlanes::Sum::FeedbackGrouped>;

    public:
        using Outputs = sectionlanes::PairOutputs;

        PairSteps(const ChorusCEFilter& first, const ChorusCEFilter& second)
            : Lanes(first.laneForm(), second.laneForm()) {}

        using Lanes::operator();
        using Lanes::firstOnly;
        using Lanes::secondOnly;
        void store(ChorusCEFilter& first, ChorusCEFilter& second) const {
            sectionlanes::DirectForm<Order> one;
            sectionlanes::DirectForm<Order> two;
            Lanes::store(one, two);
            first.storeHistories(one);
            second.storeHistories(two);
        }
    };

private:
    static constexpr sectionlanes::Scaling kScaling = sectionlanes::Scaling::DividedByA0;
    static constexpr sectionlanes::Sum kSum = sectionlanes::Sum::FeedbackGrouped;

    Polynomial design(const Polynomial& p) const { return chorusCEBilinear<Order>(p, {1.0, k, k2, k3, k4, k5}); }

    sectionlanes::DirectForm<Order> laneForm() const {
        sectionlanes::DirectForm<Order> form;
        form.b = b;
        form.a = a;
        form.xh = inputs;
        form.yh = outputs;
        return form;
    }
    void storeHistories(const sectionlanes::DirectForm<Order>& form) {
        inputs = form.xh;
        outputs = form.yh;
    }

    static_assert(Order >= 1 && Order <= 5, "the chorus filters are of order 1 to 5");

    int length;
    [[maybe_unused]] float rate; // the rate the filter is designed for (K = 2 rate)
    double k;
    double k2;
    double k3;
    double k4;
    double k5;
    Polynomial b;
    Polynomial a;
    std::array<double, Order> inputs{};  // x[m - 1] .. x[m - n]
    std::array<double, Order> outputs{}; // y[m - 1] .. y[m - n]
};

// The filters around the bucket-brigade line (responses at a 44.1 kHz sample rate): an inverting
// treble lift of about +14 dB above 5 kHz (+7.5 dB at 1 kHz), two band limits before and after the
// line (-1.2 to -1.5 dB from 200 Hz to 3 kHz, about -7 dB at 8 kHz, -12 dB at 10 kHz and -33 dB at
// 20 kHz; the one before the line -9 dB at 20 Hz), and the mirror treble cut (about -15 dB above
// 5 kHz; with the lift, flat within 0.3 dB from 100 Hz to 5 kHz). Those are the digital filters'
// figures. The circuit's own polynomials give the band limits about -6.5 dB at 8 kHz (-6.46 dB before
// the line, -6.55 dB after it: the polynomials' coefficients set the figure, and they are kept) and
// about -28 dB at 20 kHz; the bilinear transform, taken without prewarping at the oversampled rate, moves the top
// of the band down, so that 20 kHz falls to -33.1 dB at 44.1 kHz (-32.3 dB at 48 kHz). The
// transform is kept as it is, unwarped, since it sets every coefficient of the chorus and so its
// known sound; the -28 dB is the analog figure and holds for the polynomials alone, as a very high
// rate shows.
//
// The five filters carry the names of the chorus circuit they belong to; the short names the
// model units' side knows them by (CePreEmphasis, CeBbdInputFilter, CeBbdOutputFilter,
// CeDeEmphasis, CeLevelOutputFilter) are kept below as aliases of the same classes.
class ChorusCEPreEmphasis : public ChorusCEFilter<4> {
public:
    ChorusCEPreEmphasis(int length, float rate);
};

class ChorusCEPreDelayFilter : public ChorusCEFilter<4> {
public:
    ChorusCEPreDelayFilter(int length, float rate);
};

class ChorusCEPostDelayFilter : public ChorusCEFilter<5> {
public:
    ChorusCEPostDelayFilter(int length, float rate);
};

class ChorusCEDeEmphasis : public ChorusCEFilter<3> {
public:
    ChorusCEDeEmphasis(int length, float rate);
};

// The post-delay band limit whose denominator follows an effect level v (0..1): close to the
// fixed filter at 1, about 16 dB lower in mid band at 0. The level glides towards its target
// once per block step (a 0.01 s time constant built for the oversampled rate). Its coefficients
// are divided through by A0 (A0 = 1) and it runs in transposed direct form II on five double
// states, reading float and writing float, over length samples a block step.
class ChorusCE2BLevelFilter {
public:
    using Polynomial = std::array<double, 6>;

    ChorusCE2BLevelFilter(int length, float fo);

    void setLevel(float level, bool immediate);
    void updateCoefficients(float level);

    // The block step: stepLevel, then block[i] = H(block[i]) for length samples, in place.
    void process(float* block);

    // The digital coefficients (z^0 first, A0 = 1), for the tests of the tuning.
    const Polynomial& numerator() const { return b; }
    const Polynomial& denominator() const { return a; }
    // The level as it has glided so far.
    float getLevel() const { return level.getCurrent(); }

    // One sample a call on local copies of the coefficients and states (so they stay in registers
    // while the owner runs other stages in the same loop); store() hands the states back:
    // y = B0 x + s1, s_i = B_i x - A_i y + s_(i+1), s5 = B5 x - A5 y.
    class Steps {
    public:
        explicit Steps(const ChorusCE2BLevelFilter& filter) : b(filter.b), a(filter.a), s(filter.states) {}

        float operator()(float input) {
            const double x = input;
            const double y = b[0] * x + s[0];
            for (std::size_t j = 0; j + 1 < s.size(); ++j) {
                s[j] = b[j + 1] * x - a[j + 1] * y + s[j + 1];
            }
            s[s.size() - 1] = b[s.size()] * x - a[s.size()] * y;
            return static_cast<float>(y);
        }

        void store(ChorusCE2BLevelFilter& filter) const { filter.states = s; }

    private:
        Polynomial b;
        Polynomial a;
        std::array<double, 5> s;
    };

private:
    // The level chorus (ChorusCE2B) runs this filter through Steps inside its own loop, so it takes the
    // first half of the block step (the level glides once, the coefficients follow) on its own.
    friend class ChorusCE2B;
    // Steps the level once and redesigns for it (updateCoefficients). The coefficients are zero
    // (a silent filter) until the first call.
    void stepLevel();

    int length;
    [[maybe_unused]] float rate; // fo, the oversampled rate the filter is designed for (K = 2 fo)
    double k;
    double k2;
    double k3;
    double k4;
    double k5;
    Polynomial b{};
    Polynomial a{};
    std::array<double, 5> states{};
    SmoothedValue level;
};

using CePreEmphasis = ChorusCEPreEmphasis;
using CeBbdInputFilter = ChorusCEPreDelayFilter;
using CeBbdOutputFilter = ChorusCEPostDelayFilter;
using CeDeEmphasis = ChorusCEDeEmphasis;
using CeLevelOutputFilter = ChorusCE2BLevelFilter;

namespace chorusce {

inline constexpr float kBaseDelaySec = 0.0039f;
inline constexpr float kDepthDelaySec = 0.0013117414f;
// The line's clock as built, 131282.06 Hz: the float the block's law gives at depth 0 (512 in double
// over the float 0.0039, 131282.0548, rounded to 131282.0625), a step above the float nearest the
// exact 512 / 0.0039 (131282.047). The first block's clocks replace it at every oversampled sample.
inline constexpr float kInitialClockHz = 131282.06f;

// The pre-emphasis in place over the up-filtered dry sample and from it the pre-delay band limit
// into the wet one, as the up filter hands sample i over, and beside them the bucket clock of
// sample i from the triangle (512 / the delay it sets), on copies of the filters' and the
// triangle's states. The band limit runs two samples behind the pre-emphasis (so a sample's trip
// from one lane to the other spans two steps), the two in the lanes of one vector (PairSteps);
// finish() takes the last two samples' band limits.
struct PreStages {
    ChorusCEFilter<4>::PairSteps filters;
    float* dry;
    float* wet;
    LfoTriangle lfo;
    float* clock;
    float depth;
    void operator()(int i) {
        if (i > 1) {
            const ChorusCEFilter<4>::PairSteps::Outputs y = filters(dry[i], dry[i - 2]);
            dry[i] = y.first;
            wet[i - 2] = y.second;
        } else {
            dry[i] = filters.firstOnly(dry[i]);
        }
        const float seconds = depth * kDepthDelaySec * lfo.LfoTriangle::process() + kBaseDelaySec;
        clock[i] = static_cast<float>(512.0 / static_cast<double>(seconds));
    }
    void finish(int count) {
        for (int i = count > 2 ? count - 2 : 0; i < count; ++i) {
            wet[i] = filters.secondOnly(dry[i]);
        }
    }
};

// wet[i] = de(post(shelf(wet[i])) + dry[i]) for i in [0, count), on copies of the filters'
// states, the three filters a sample apart: the call that finishes sample i runs the post filter
// over sample i + 1 and the shelf over sample i + 2, so its three steps are independent of each
// other (each filter still takes its samples in order).
template <typename Post> struct PostStages {
    SVHighShelf shelf;
    typename Post::Steps post;
    ChorusCEFilter<3>::Steps deEmphasis;
    float* wet;
    const float* dry;
    int count;
    float shelved = 0.0f;  // the shelf's output for the sample after the next
    float filtered = 0.0f; // the post filter's output for the next sample

    void operator()(int i) {
        if (i == 0) {
            filtered = post(shelf.processSample(wet[0]));
            if (count > 1) {
                shelved = shelf.processSample(wet[1]);
            }
        }
        const float mixed = filtered + dry[i];
        if (i + 1 < count) {
            filtered = post(shelved);
        }
        if (i + 2 < count) {
            shelved = shelf.processSample(wet[i + 2]);
        }
        wet[i] = deEmphasis(mixed);
    }
};

} // namespace chorusce

// The circuit the three bucket-brigade choruses share, at twice the sample rate: a triangle LFO
// clocks a 1024-stage line (a delay of 3.9 ms +- 1.31 ms x depth), between the pre-emphasis and
// the band limits; a -6 dB shelf at 2.7 kHz follows the line. Rate 0.3..4 Hz and depth 0..1
// (NaN taken as 0, then limited) glide once per block with 3.2 ms unless set immediately.
//
// Written once over the fields each chorus holds as its own, each in its own order (blockSize,
// sampleRate, workBuffer, oversampledSize, resampler, wet, dry, lfo, clockBuffer, rate, depth,
// line, shelf, preEmphasis and preDelayFilter); each names this class a friend. The class holds
// no fields, so a chorus's fields are laid out as it declares them.
//
// Built for one block size and sample rate; one owner thread; nothing per block allocates,
// locks or logs.
template <class Chorus> class ChorusCECore {
public:
    static constexpr float kMinRateHz = 0.3f;
    static constexpr float kMaxRateHz = 4.0f;

    void setRate(float hz, bool immediate) {
        self().rate.setTarget(modulation::guardedControl(hz, kMinRateHz, kMaxRateHz), immediate);
    }
    void setDepth(float knob, bool immediate) {
        self().depth.setTarget(modulation::guardedControl(knob, 0.0f, 1.0f), immediate);
    }

    int getBlockSize() const { return self().blockSize; }
    float getClock(int i) const { return self().clockBuffer[static_cast<std::size_t>(i)]; }
    // The high shelf after the line.
    const SVHighShelf& getShelf() const { return self().shelf; }
    // The bucket line, as built and as the last block left it.
    const BbdLine& getLine() const { return self().line; }

protected:
    ChorusCECore() = default;

    // Steps 1..7 of the block: the clock buffer, the upsampled and pre-emphasised dry buffer, and
    // the delayed wet buffer (before its shelf).
    void runLine(const float* input) {
        Chorus& c = self();
        const float r = c.rate.process();
        const float d = c.depth.process();
        c.lfo.setFreq(r);
        c.resampler.getUpsampler().upsample(input, c.dry.data(), c.blockSize, 2);
        // The pre-emphasis, the pre-delay band limit and the bucket clock sample by sample beside
        // the up filter.
        chorusce::PreStages stages{ChorusCEFilter<4>::PairSteps(c.preEmphasis, c.preDelayFilter),
                                   c.dry.data(),
                                   c.wet.data(),
                                   c.lfo,
                                   c.clockBuffer.data(),
                                   d};
        c.resampler.upFilterConsuming(c.dry.data(), c.oversampledSize, stages);
        stages.finish(c.oversampledSize);
        c.lfo = stages.lfo;
        stages.filters.store(c.preEmphasis, c.preDelayFilter);
        c.line.process(c.wet.data(), c.wet.data(), c.clockBuffer.data());
    }

    // The shelf and post over the wet buffer, the dry buffer added and the de-emphasis over the
    // sum, each sample written just before the down filter reads it (beside the down filter's
    // wavefront), then the decimation into out: out = down(de(post(shelf(wet)) + dry)).
    template <typename Post> void mixAndDecimate(Post& post, ChorusCEFilter<3>& deEmphasis, float* out) {
        Chorus& c = self();
        chorusce::PostStages<Post> stages{c.shelf,
                                          typename Post::Steps(post),
                                          ChorusCEFilter<3>::Steps(deEmphasis),
                                          c.wet.data(),
                                          c.dry.data(),
                                          c.oversampledSize};
        c.resampler.downFilterProducing(c.wet.data(), c.oversampledSize, stages);
        stages.post.store(post);
        stages.deEmphasis.store(deEmphasis);
        storeShelf(stages.shelf);
        c.resampler.getDownsampler().downsample(c.wet.data(), out, c.blockSize, 2);
    }

    // Hands back the states of a copy of the shelf the chorus ran.
    void storeShelf(const SVHighShelf& local) {
        const SVCore::LaneForm form = local.getLaneForm();
        self().shelf.setStates(form.ic1eq, form.ic2eq);
    }

private:
    Chorus& self() { return static_cast<Chorus&>(*this); }
    const Chorus& self() const { return static_cast<const Chorus&>(*this); }
};
