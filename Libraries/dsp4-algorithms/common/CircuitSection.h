#pragma once

#include <array>
#include <cstddef>

#include "dsp4-math/kernels/SectionLanes.h"

// A linear circuit stage of order m (1 to 7), given as its analog transfer function
//     H(s) = (p0 + p1 s + ... + pm s^m) / (d0 + d1 s + ... + dm s^m),
// whose coefficients the owning stage works out from its component values and control positions,
// and run as the bilinear transform without prewarping, s = K (1 - z^-1) / (1 + z^-1) with K = 2 fs:
// the z^-j coefficient is the sum over k of p_k K^k times the z^-j coefficient of
// (1 - z^-1)^k (1 + z^-1)^(m - k), a0 kept unnormalised. The owner re-tunes it from its smoothed
// controls, once per block or, for the tone networks that follow their pots, every sample; the filter
// runs in double (direct form I, or transposed direct form II) and stores float or hands back double.
// clear() zeroes the history (a control applied at once). One owner thread; nothing allocates.
// The direct form's coefficients and histories are held as the lane kernels take them
// (dsp4-math/kernels/SectionLanes.h): PairSteps, processPair and processSeries run two sections in
// the lanes of one vector through them.
//
// setAnalogNormalised is that design divided through by a0 (all zero when a0 is), run by
// processNormalised with no further scale. A second design, setAnalogScaledRows, grows each K^k row
// by sums, for the stages run by processDividing (direct form I over a block, dividing by a0) or
// processTransposedDividing; setAnalogHighestFirst and setAnalogIntegerFirst are setAnalog with its
// sums or its products in another order. The designs and steps differ only in where each rounding
// falls; every owner keeps the pair its sound was made with.

// Where the roundings of a step's sum fall, b and a the section's coefficients, x1.. and y1.. its
// histories:
//   Paired           b0 x + (b1 x1 - a1 y1) + (b2 x2 - a2 y2) + ...
//   NumeratorFirst   b0 x + b1 x1 + ... + bm xm - a1 y1 - ... - am ym
//   FeedbackGrouped  (b0 x + b1 x1 + ... + bm xm) - (a1 y1 + ... + am ym)
// The fourth-order passive tone stacks were voiced with the last two: their poles lie so close
// together that the rounding of a step, fed back through them, grows far past a last bit, so their
// sums in another order would move their output audibly.
enum class SumOrder { Paired, NumeratorFirst, FeedbackGrouped };

// How setAnalog forms the term of p_k in a z^-j coefficient, c the expansion integer (the terms
// summed from s^0 up):
//   PowerOfK      (p_k K^k) c, K^k the running product of K
//   IntegerFirst  (c p_k) K^k
//   RepeatedK     ((p_k K) K ... K) c, p_k scaled by K k times over
enum class TermProduct { PowerOfK, IntegerFirst, RepeatedK };

// Whether setAnalog keeps a0 (the step divides by it) or divides every coefficient through by it
// once, leaving a0 exactly 1 (so a step's division by it rounds nothing): the form of the stages
// whose coefficients were worked out normalised.
enum class LeadingA0 { Kept, DividedThrough };

template <int Order> class CircuitSection {
    static_assert(Order >= 1 && Order <= 7, "a circuit section is of order 1 to 7");

public:
    using Polynomial = std::array<double, Order + 1>; // ascending powers of s

    // A network as its owner builds it: numerator and denominator by ascending powers of s.
    struct Analog {
        Polynomial n{};
        Polynomial d{};
    };

    explicit CircuitSection(double sampleRate) : k(2.0 * sampleRate) {}

    template <TermProduct product = TermProduct::PowerOfK, LeadingA0 leading = LeadingA0::Kept>
    void setAnalog(const Polynomial& numerator, const Polynomial& denominator) {
        form.b = transform<product>(numerator, k);
        form.a = transform<product>(denominator, k);
        finishDesign<leading>();
    }
    void setAnalog(const Analog& h) { setAnalog(h.n, h.d); }

    // K, K^2, ..., K^m for K = kk, each the one before times K: the powers setAnalog forms.
    static std::array<double, Order> powersOf(double kk) {
        std::array<double, Order> powers{};
        double kPower = 1.0;
        for (std::size_t power = 0; power < Order; ++power) {
            kPower *= kk;
            powers[power] = kPower;
        }
        return powers;
    }

    // setAnalog (each term (p_k K^k) c) with the powers K, K^2, ..., K^m its owner holds
    // (powers[k - 1] = K^k, as powersOf gives them), for an owner that keeps them as its own
    // members: the same design bit for bit, the powers not formed again.
    template <LeadingA0 leading = LeadingA0::Kept>
    void setAnalogAtPowers(const Polynomial& numerator, const Polynomial& denominator,
                           const std::array<double, Order>& powers) {
        form.b = transformAtPowers(numerator, powers);
        form.a = transformAtPowers(denominator, powers);
        finishDesign<leading>();
    }

    // setAnalog's design divided through by a0 (all zero when a0 is), for processNormalised.
    void setAnalogNormalised(const Polynomial& numerator, const Polynomial& denominator) {
        const Polynomial sumB = bilinear(numerator, k);
        const Polynomial sumA = bilinear(denominator, k);
        const double norm = sumA[0] != 0.0 ? 1.0 / sumA[0] : 0.0;
        for (std::size_t j = 0; j <= Order; ++j) {
            form.b[j] = sumB[j] * norm;
            form.a[j] = sumA[j] * norm;
        }
        form.inverse = 1.0;
    }

    // The design with each row grown from K^k by adding shifted copies, (1 - z^-1) factors first
    // (the roundings of those sums, not of K^k times the integer row), then p_k times the row summed
    // into b and a; a0 kept unnormalised. For the stages run by processDividing or
    // processTransposedDividing.
    void setAnalogScaledRows(const Polynomial& numerator, const Polynomial& denominator) {
        form.b.fill(0.0);
        form.a.fill(0.0);
        double kPower = 1.0;
        for (std::size_t power = 0; power <= Order; ++power) {
            Polynomial row{};
            row[0] = kPower;
            std::size_t used = 1;
            for (std::size_t factor = 0; factor < Order; ++factor, ++used) {
                const double sign = factor < power ? -1.0 : 1.0;
                for (std::size_t j = used; j > 0; --j) {
                    row[j] += sign * row[j - 1];
                }
            }
            for (std::size_t j = 0; j <= Order; ++j) {
                form.b[j] += numerator[power] * row[j];
                form.a[j] += denominator[power] * row[j];
            }
            kPower *= k;
        }
        form.inverse = 1.0 / form.a[0];
    }

    // setAnalog with each z^-j sum taken from the highest power of s down, (p_m K^m) times its
    // expansion integer first; a0 kept unnormalised, or every coefficient divided through by it.
    template <LeadingA0 leading = LeadingA0::Kept>
    void setAnalogHighestFirst(const Polynomial& numerator, const Polynomial& denominator) {
        static constexpr auto rows = expansion();
        const Polynomial kPowers = powersOfK();
        form.b.fill(0.0);
        form.a.fill(0.0);
        for (std::size_t power = Order + 1; power-- > 0;) {
            const double scaledB = numerator[power] * kPowers[power];
            const double scaledA = denominator[power] * kPowers[power];
            for (std::size_t j = 0; j <= Order; ++j) {
                form.b[j] += scaledB * rows[power][j];
                form.a[j] += scaledA * rows[power][j];
            }
        }
        finishDesign<leading>();
    }

    // setAnalog with each expansion integer applied to p_k before its power of K, (c p_k) K^k.
    void setAnalogIntegerFirst(const Polynomial& numerator, const Polynomial& denominator) {
        setAnalog<TermProduct::IntegerFirst>(numerator, denominator);
    }

    // block[i] = H(block[i]) for count samples, in place.
    void process(float* block, int count) { process(block, block, count); }

    // out[i] = H(in[i]) for count samples; out may be in.
    void process(const float* in, float* out, int count) {
        Steps steps(*this);
        for (int i = 0; i < count; ++i) {
            out[i] = steps(in[i]);
        }
        steps.store(*this);
    }

    // process one sample a call in double, on local copies of the coefficients and histories (so
    // they stay in registers while the owner runs other stages in the same loop) with process's
    // arithmetic in its order, the result handed back unrounded (for an owner that rounds it where
    // it stores it, or keeps it); store() hands the histories back to the section. kScaling is the
    // step's last operation: DoubleSteps scales the sum by the stored inverse of a0 as process does,
    // DividingSteps divides it by a0 as processSample does.
    template <sectionlanes::Scaling kScaling> class LocalSteps {
    public:
        explicit LocalSteps(const CircuitSection& section) : local(section.form) {}

        double operator()(double x) { return sectionlanes::step<kScaling>(local, x); }

        void store(CircuitSection& section) const {
            section.form.xh = local.xh;
            section.form.yh = local.yh;
        }

    private:
        sectionlanes::DirectForm<Order> local;
    };
    using DoubleSteps = LocalSteps<sectionlanes::Scaling::TimesInverse>;
    using DividingSteps = LocalSteps<sectionlanes::Scaling::DividedByA0>;

    // Steps with the sum grouped as (b0 x + b1 x1 + ... + bm xm) - (a1 y1 + ... + am ym), times the
    // stored inverse of a0, taking a float and rounding the result to float: processSampleTimesInverse
    // <SumOrder::FeedbackGrouped> on local copies.
    class GroupedSteps {
    public:
        explicit GroupedSteps(const CircuitSection& section) : local(section.form) {}

        float operator()(float input) {
            const double x = input;
            double sum = local.b[0] * x;
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                sum += local.b[j + 1] * local.xh[j];
            }
            double feedback = local.a[1] * local.yh[0];
#pragma GCC unroll 8
            for (int j = 1; j < Order; ++j) {
                feedback += local.a[j + 1] * local.yh[j];
            }
            const double y = (sum - feedback) * local.inverse;
#pragma GCC unroll 8
            for (int j = Order - 1; j > 0; --j) {
                local.xh[j] = local.xh[j - 1];
                local.yh[j] = local.yh[j - 1];
            }
            local.xh[0] = x;
            local.yh[0] = y;
            return static_cast<float>(y);
        }

        void store(CircuitSection& section) const {
            section.form.xh = local.xh;
            section.form.yh = local.yh;
        }

    private:
        sectionlanes::DirectForm<Order> local;
    };

    // DoubleSteps taking a float sample (it widens to double exactly) and rounding the result to
    // float: the step process runs.
    class Steps : private DoubleSteps {
    public:
        explicit Steps(const CircuitSection& section) : DoubleSteps(section) {}

        float operator()(float input) { return static_cast<float>(DoubleSteps::operator()(input)); }

        using DoubleSteps::store;
    };

    // Two sections of this order a step a call on local copies, side by side (each over its own
    // stream) or in series (the second over a sample the first made before), in the two double
    // lanes of one vector where the target has them (halving the operations of two Steps), each
    // lane process's arithmetic in its order: bit for bit the two sections' Steps. firstOnly and
    // secondOnly step one section and leave the other's histories as they were (a series' first
    // and last samples).
    class PairSteps : private sectionlanes::PairSteps<Order> {
        using Lanes = sectionlanes::PairSteps<Order>;

    public:
        using Outputs = sectionlanes::PairOutputs;

        PairSteps(const CircuitSection& first, const CircuitSection& second) : Lanes(first.form, second.form) {}

        using Lanes::operator();
        using Lanes::firstOnly;
        using Lanes::secondOnly;
        void store(CircuitSection& first, CircuitSection& second) const { Lanes::store(first.form, second.form); }
    };

    // process of two sections of this order side by side in vector lanes: first over count samples
    // from in0 into out0, second from in1 into out1, each lane process's arithmetic in the same
    // order, so the results equal the two calls bit for bit. Each output may equal its own input;
    // the two streams must not otherwise overlap.
    static void processPair(CircuitSection& first, const float* in0, float* out0, CircuitSection& second,
                            const float* in1, float* out1, int count) {
        PairSteps steps(first, second);
        for (int i = 0; i < count; ++i) {
            const typename PairSteps::Outputs y = steps(in0[i], in1[i]);
            out0[i] = y.first;
            out1[i] = y.second;
        }
        steps.store(first, second);
    }

    // processInOrder<order, true> (gain 1, order NumeratorFirst or FeedbackGrouped) of two sections
    // of this order side by side in vector lanes, as processPair runs process: first over count
    // samples in place in block0, second in block1; the results equal the two calls bit for bit.
    template <SumOrder order>
    static void processPairInOrder(CircuitSection& first, float* block0, CircuitSection& second, float* block1,
                                   int count) {
        static_assert(order == SumOrder::NumeratorFirst || order == SumOrder::FeedbackGrouped,
                      "the lanes divide by a0 in these two orders");
        constexpr sectionlanes::Sum kSum =
            order == SumOrder::NumeratorFirst ? sectionlanes::Sum::NumeratorFirst : sectionlanes::Sum::FeedbackGrouped;
        sectionlanes::PairSteps<Order, sectionlanes::Scaling::DividedByA0, kSum> steps(first.form, second.form);
        for (int i = 0; i < count; ++i) {
            const sectionlanes::PairOutputs y = steps(block0[i], block1[i]);
            block0[i] = y.first;
            block1[i] = y.second;
        }
        steps.store(first.form, second.form);
    }

    // process of two sections of this order in series, first over count samples from in into mid,
    // then second from mid into out, with second two samples behind first in the other vector lane
    // (it takes each float first stored, as its own pass would), so the two feedback chains overlap;
    // each lane does process's arithmetic in the same order, so the results equal the two calls bit
    // for bit. mid may be in and out may be mid; the sections must be distinct.
    static void processSeries(CircuitSection& first, const float* in, float* mid, CircuitSection& second,
                              float* out, int count) {
        if (count < 2) {
            first.process(in, mid, count);
            second.process(mid, out, count);
            return;
        }
        first.process(in, mid, 2);
        PairSteps steps(first, second);
        for (int i = 2; i < count; ++i) {
            const typename PairSteps::Outputs y = steps(in[i], mid[i - 2]);
            mid[i] = y.first;
            out[i - 2] = y.second;
        }
        steps.store(first, second);
        second.process(mid + count - 2, out + count - 2, 2);
    }

    // One sample of the normalised design in direct form I, the sum taken as it stands.
    float processNormalised(float input) {
        const double x = input;
        double y = form.b[0] * x;
        for (int j = 0; j < Order; ++j) {
            y += form.b[j + 1] * form.xh[j] - form.a[j + 1] * form.yh[j];
        }
        for (int j = Order - 1; j > 0; --j) {
            form.xh[j] = form.xh[j - 1];
            form.yh[j] = form.yh[j - 1];
        }
        form.xh[0] = x;
        form.yh[0] = y;
        return static_cast<float>(y);
    }

    // One sample in direct form I, the sum in the given order divided by a0 (not scaled by its
    // inverse): the form of the networks re-tuned every sample, and of those whose output stays in
    // double.
    template <SumOrder order = SumOrder::Paired> double processSample(double x) {
        const double y = stepSum<order>(x) / form.a[0];
#pragma GCC unroll 8
        for (int j = Order - 1; j > 0; --j) {
            form.xh[j] = form.xh[j - 1];
            form.yh[j] = form.yh[j - 1];
        }
        form.xh[0] = x;
        form.yh[0] = y;
        return y;
    }

    double processSampleNumeratorFirst(double x) { return processSample<SumOrder::NumeratorFirst>(x); }

    // processSample<order> over a block in place on local copies of the coefficients and histories
    // (so they stay in registers), each output times gain and rounded to float: bit for bit that
    // step a sample at a time. kDivide false is for a design divided through by a0
    // (LeadingA0::DividedThrough), whose a0 of exactly 1 leaves the step's division out.
    template <SumOrder order, bool kDivide> void processInOrder(float* block, int count, double gain) {
        const std::array<double, Order + 1> b = form.b;
        const std::array<double, Order + 1> a = form.a;
        std::array<double, Order> xh = form.xh;
        std::array<double, Order> yh = form.yh;
        for (int i = 0; i < count; ++i) {
            const double x = block[i];
            double sum = b[0] * x;
            if constexpr (order == SumOrder::NumeratorFirst) {
#pragma GCC unroll 8
                for (int j = 0; j < Order; ++j) {
                    sum += b[j + 1] * xh[j];
                }
#pragma GCC unroll 8
                for (int j = 0; j < Order; ++j) {
                    sum -= a[j + 1] * yh[j];
                }
            } else if constexpr (order == SumOrder::FeedbackGrouped) {
#pragma GCC unroll 8
                for (int j = 0; j < Order; ++j) {
                    sum += b[j + 1] * xh[j];
                }
                double feedback = a[1] * yh[0];
#pragma GCC unroll 8
                for (int j = 1; j < Order; ++j) {
                    feedback += a[j + 1] * yh[j];
                }
                sum -= feedback;
            } else {
#pragma GCC unroll 8
                for (int j = 0; j < Order; ++j) {
                    sum += b[j + 1] * xh[j] - a[j + 1] * yh[j];
                }
            }
            double y = sum;
            if constexpr (kDivide) {
                y = sum / a[0];
            }
#pragma GCC unroll 8
            for (int j = Order - 1; j > 0; --j) {
                xh[j] = xh[j - 1];
                yh[j] = yh[j - 1];
            }
            xh[0] = x;
            yh[0] = y;
            block[i] = static_cast<float>(gain * y);
        }
        form.xh = xh;
        form.yh = yh;
    }
    void processFeedbackGrouped(float* block, int count, double gain = 1.0) {
        processInOrder<SumOrder::FeedbackGrouped, false>(block, count, gain);
    }

    // processSample with the sum scaled by the stored inverse of a0 instead of divided by a0.
    template <SumOrder order> double processSampleTimesInverse(double x) {
        const double y = stepSum<order>(x) * form.inverse;
#pragma GCC unroll 8
        for (int j = Order - 1; j > 0; --j) {
            form.xh[j] = form.xh[j - 1];
            form.yh[j] = form.yh[j - 1];
        }
        form.xh[0] = x;
        form.yh[0] = y;
        return y;
    }

    // The same filter in transposed direct form II: y = b0 x + s1, s_i = b_i x - a_i y + s_(i+1).
    void processTransposed(float* block, int count) {
        const double inverse = form.inverse;
        for (int i = 0; i < count; ++i) {
            const double x = block[i];
            const double y = (form.b[0] * x) * inverse + form.xh[0];
            for (int j = 0; j + 1 < Order; ++j) {
                form.xh[j] = (form.b[j + 1] * x - form.a[j + 1] * y) * inverse + form.xh[j + 1];
            }
            form.xh[Order - 1] = (form.b[Order] * x - form.a[Order] * y) * inverse;
            block[i] = static_cast<float>(y);
        }
    }

    // processSample over a float block, in place.
    void processDividing(float* block, int count) {
        DividingSteps steps(*this);
        for (int i = 0; i < count; ++i) {
            block[i] = static_cast<float>(steps(block[i]));
        }
        steps.store(*this);
    }

    // Transposed direct form II with the coefficients divided by a0 once per call:
    // y = b0 x + s1, s_i = b_i x - a_i y + s_(i+1).
    void processTransposedDividing(float* block, int count) {
        const double a0 = form.a[0];
        Polynomial bn;
        Polynomial an;
        for (std::size_t j = 0; j <= Order; ++j) {
            bn[j] = form.b[j] / a0;
            an[j] = form.a[j] / a0;
        }
        for (int i = 0; i < count; ++i) {
            const double x = block[i];
            const double y = bn[0] * x + form.xh[0];
            for (std::size_t j = 0; j + 1 < Order; ++j) {
                form.xh[j] = bn[j + 1] * x - an[j + 1] * y + form.xh[j + 1];
            }
            form.xh[Order - 1] = bn[Order] * x - an[Order] * y;
            block[i] = static_cast<float>(y);
        }
    }

    void clear() {
        form.xh.fill(0.0);
        form.yh.fill(0.0);
    }

    // The digital coefficients (z^0 first), for the tests of a stage's tuning.
    const Polynomial& numerator() const { return form.b; }
    const Polynomial& denominator() const { return form.a; }

    // One side of the transform with K = kk, z^0 first, for an owner that runs the filter itself.
    static Polynomial bilinear(const Polynomial& p, double kk) { return transform<TermProduct::PowerOfK>(p, kk); }

    // One side of the transform with K = kk, z^0 first, each term formed as product says.
    template <TermProduct product> static Polynomial transform(const Polynomial& p, double kk) {
        static constexpr auto rows = expansion();
        Polynomial out{};
        double kPower = 1.0;
        for (std::size_t power = 0; power <= Order; ++power) {
            double scaled = p[power];
            if constexpr (product == TermProduct::PowerOfK) {
                scaled = p[power] * kPower;
            } else if constexpr (product == TermProduct::RepeatedK) {
                for (std::size_t times = 0; times < power; ++times) {
                    scaled = scaled * kk;
                }
            }
            for (std::size_t j = 0; j <= Order; ++j) {
                if constexpr (product == TermProduct::IntegerFirst) {
                    out[j] += rows[power][j] * p[power] * kPower;
                } else {
                    out[j] += scaled * rows[power][j];
                }
            }
            kPower *= kk;
        }
        return out;
    }

    // transform<TermProduct::PowerOfK> with K^k read from powers[k - 1].
    static Polynomial transformAtPowers(const Polynomial& p, const std::array<double, Order>& powers) {
        static constexpr auto rows = expansion();
        Polynomial out{};
        for (std::size_t power = 0; power <= Order; ++power) {
            const double scaled = power == 0 ? p[0] : p[power] * powers[power - 1];
            for (std::size_t j = 0; j <= Order; ++j) {
                out[j] += scaled * rows[power][j];
            }
        }
        return out;
    }

    // A fourth-order network whose numerator has no constant term, c = {n1, n2, n3, d0, d1, d2, d3, d4}
    // by ascending power of s, made digital with K = kk: {b0..b4, a0..a4} (a0 unnormalised), each sum
    // written out in a fixed order.
    static std::array<double, 10> bilinearNoConstantNumerator(const std::array<double, 8>& c, double kk) {
        static_assert(Order == 4, "the written-out form is of order 4");
        const double n1 = c[0] * kk, n2 = c[1] * kk * kk, n3 = c[2] * kk * kk * kk;
        const double d0 = c[3], d1 = c[4] * kk, d2 = c[5] * kk * kk, d3 = c[6] * kk * kk * kk,
                     d4 = c[7] * kk * kk * kk * kk;
        return {n1 + n2 + n3,
                2.0 * n1 - 2.0 * n3,
                -2.0 * n2,
                2.0 * n3 - 2.0 * n1,
                n2 - n1 - n3,
                d0 + d1 + d2 + d3 + d4,
                4.0 * d0 + 2.0 * d1 - 2.0 * d3 - 4.0 * d4,
                6.0 * d0 - 2.0 * d2 + 6.0 * d4,
                4.0 * d0 - 2.0 * d1 + 2.0 * d3 - 4.0 * d4,
                d0 - d1 + d2 - d3 + d4};
    }

    // x y by ascending powers of s, the terms past s^Order dropped: how an owner builds a network's
    // polynomials from its factors.
    template <std::size_t A, std::size_t B>
    static Polynomial times(const std::array<double, A>& x, const std::array<double, B>& y) {
        Polynomial out{};
        for (std::size_t i = 0; i < A; ++i) {
            for (std::size_t j = 0; j < B && i + j <= Order; ++j) {
                out[i + j] += x[i] * y[j];
            }
        }
        return out;
    }

private:
    // The end of a design: a0 kept, or every coefficient divided through by it; its inverse stored.
    template <LeadingA0 leading> void finishDesign() {
        if constexpr (leading == LeadingA0::DividedThrough) {
            const double a0 = form.a[0];
            for (std::size_t j = 0; j <= Order; ++j) {
                form.b[j] = form.b[j] / a0;
                form.a[j] = form.a[j] / a0;
            }
        }
        form.inverse = 1.0 / form.a[0];
    }

    // The sum of a direct-form-I step on x in the given order, before its division by a0.
    template <SumOrder order> double stepSum(double x) const {
        double y = form.b[0] * x;
        if constexpr (order == SumOrder::Paired) {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += form.b[j + 1] * form.xh[j] - form.a[j + 1] * form.yh[j];
            }
            return y;
        } else if constexpr (order == SumOrder::NumeratorFirst) {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += form.b[j + 1] * form.xh[j];
            }
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y -= form.a[j + 1] * form.yh[j];
            }
            return y;
        } else {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += form.b[j + 1] * form.xh[j];
            }
            double feedback = form.a[1] * form.yh[0];
#pragma GCC unroll 8
            for (int j = 1; j < Order; ++j) {
                feedback += form.a[j + 1] * form.yh[j];
            }
            return y - feedback;
        }
    }

    // (1 - z^-1)^k (1 + z^-1)^(m - k), z^0 first, for every k: the bilinear expansion.
    static constexpr std::array<std::array<double, Order + 1>, Order + 1> expansion() {
        std::array<std::array<double, Order + 1>, Order + 1> rows{};
        for (int power = 0; power <= Order; ++power) {
            std::array<double, Order + 1> row{};
            row[0] = 1.0;
            for (int factor = 0; factor < Order; ++factor) {
                const double sign = factor < power ? -1.0 : 1.0;
                for (int j = Order; j > 0; --j) {
                    row[static_cast<std::size_t>(j)] += sign * row[static_cast<std::size_t>(j - 1)];
                }
            }
            rows[static_cast<std::size_t>(power)] = row;
        }
        return rows;
    }

    // 1, K, K^2, ..., each the one before times K.
    Polynomial powersOfK() const {
        Polynomial powers{};
        double kPower = 1.0;
        for (std::size_t power = 0; power <= Order; ++power) {
            powers[power] = kPower;
            kPower *= k;
        }
        return powers;
    }

    double k;
    sectionlanes::DirectForm<Order> form; // the coefficients and histories, as the lane kernels take them
};

// p (c0 + c1 s) for a polynomial p in ascending powers of s, its top power dropped: how the stages
// build a network's polynomials from its first-order factors.
template <std::size_t N> std::array<double, N> timesLinear(const std::array<double, N>& p, double c0, double c1) {
    std::array<double, N> out{};
    for (std::size_t k = 0; k < N; ++k) {
        out[k] = c0 * p[k] + (k > 0 ? c1 * p[k - 1] : 0.0);
    }
    return out;
}
