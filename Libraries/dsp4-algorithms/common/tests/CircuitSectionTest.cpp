#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"

#include "DspMeasure.h"

#include "common/CircuitSection.h"

namespace {

constexpr float kRate = 44100.0f;

using dspmeasure::noise;
using dspmeasure::sine;
using dspmeasure::toDb;

// The amplitude of the `hz` component of v[from..] at kRate.
float toneAmplitude(const std::vector<float>& v, float hz, std::size_t from) {
    return static_cast<float>(dspmeasure::amplitudeAt(v, hz, kRate, from));
}

// The bilinear transform without prewarping maps the digital frequency f to the analog
// w = 2 fs tan(pi f / fs): the settled gain of a sine must be |H(j w)| of the analog polynomials.
template <int Order>
float analogGain(const typename CircuitSection<Order>::Polynomial& n,
                 const typename CircuitSection<Order>::Polynomial& d, float hz) {
    const double w = 2.0 * kRate * std::tan(3.14159265358979 * hz / kRate);
    std::complex<double> num = 0.0;
    std::complex<double> den = 0.0;
    std::complex<double> s = 1.0;
    for (int i = 0; i <= Order; ++i) {
        num += n[static_cast<std::size_t>(i)] * s;
        den += d[static_cast<std::size_t>(i)] * s;
        s *= std::complex<double>(0.0, w);
    }
    return static_cast<float>(std::abs(num / den));
}

// a and b over the same next samples (the first 20 of input), bit for bit alike: so only if their
// histories are the same. after names the span both went through before.
template <int Order>
void expectToGoOnAlike(CircuitSection<Order>& a, CircuitSection<Order>& b, const std::vector<float>& input,
                       int after) {
    std::vector<float> next(input.begin(), input.begin() + 20);
    std::vector<float> nextB = next;
    a.process(next.data(), 20);
    b.process(nextB.data(), 20);
    for (std::size_t k = 0; k < next.size(); ++k) {
        ASSERT_EQ(bitsOf(next[k]), bitsOf(nextB[k])) << "after a span of " << after << ", sample " << k;
    }
}

template <int Order> float settledGain(CircuitSection<Order>& section, float hz) {
    std::vector<float> x = sine(hz, 0.5f, 44100);
    section.process(x.data(), static_cast<int>(x.size()));
    return toneAmplitude(x, hz, 22050) / 0.5f;
}

TEST(CircuitSection, SettledSineGainIsTheAnalogResponseAtTheWarpedFrequency) {
    // A third-order low-pass (three real poles at 500, 2000 and 8000 rad/s) and a second-order band-pass.
    const CircuitSection<3>::Polynomial lowN{1.0, 0.0, 0.0, 0.0};
    const CircuitSection<3>::Polynomial lowD{1.0, 1.0 / 500 + 1.0 / 2000 + 1.0 / 8000,
                                             1.0 / (500.0 * 2000) + 1.0 / (500.0 * 8000) + 1.0 / (2000.0 * 8000),
                                             1.0 / (500.0 * 2000 * 8000)};
    const CircuitSection<2>::Polynomial bandN{0.0, 1e-3, 0.0};
    const CircuitSection<2>::Polynomial bandD{1.0, 1e-3, 1.0 / (6283.0 * 6283.0)};
    for (float hz : {20.0f, 80.0f, 300.0f, 1000.0f, 5000.0f}) {
        CircuitSection<3> low(kRate);
        low.setAnalog(lowN, lowD);
        EXPECT_NEAR(toDb(settledGain(low, hz)), toDb(analogGain<3>(lowN, lowD, hz)), 0.05f) << hz;
        CircuitSection<2> band(kRate);
        band.setAnalog(bandN, bandD);
        EXPECT_NEAR(toDb(settledGain(band, hz)), toDb(analogGain<2>(bandN, bandD, hz)), 0.05f) << hz;
    }
}

// A sixth-order section (three second-order resonances in cascade) in every form: the direct and the
// transposed run, and the scaled-row design run dividing by a0 in either form, give the same samples
// and the analog response.
TEST(CircuitSection, SixthOrderSectionsAgreeInBothFormsWithTheAnalogResponse) {
    // (s^2 / w^2 + s / (w q) + 1) for w = 2 pi {200, 1000, 5000} Hz, q = 2; numerator 1 + s / 3000.
    CircuitSection<6>::Polynomial d{1.0};
    for (double hz : {200.0, 1000.0, 5000.0}) {
        const double w = 2.0 * 3.14159265358979 * hz;
        const double quad[3] = {1.0, 1.0 / (w * 2.0), 1.0 / (w * w)};
        CircuitSection<6>::Polynomial next{};
        for (int i = 0; i <= 6; ++i) {
            for (int j = 0; j < 3 && i + j <= 6; ++j) {
                next[static_cast<std::size_t>(i + j)] += d[static_cast<std::size_t>(i)] * quad[j];
            }
        }
        d = next;
    }
    const CircuitSection<6>::Polynomial n{1.0, 1.0 / 3000.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (float hz : {50.0f, 1000.0f, 3000.0f}) {
        CircuitSection<6> direct(kRate);
        CircuitSection<6> transposed(kRate);
        direct.setAnalog(n, d);
        transposed.setAnalog(n, d);
        std::vector<float> a = sine(hz, 0.5f, 44100);
        std::vector<float> b = a;
        CircuitSection<6> dividing(kRate);
        CircuitSection<6> transposedDividing(kRate);
        dividing.setAnalogScaledRows(n, d);
        transposedDividing.setAnalogScaledRows(n, d);
        std::vector<float> c = a;
        std::vector<float> e = a;
        direct.process(a.data(), static_cast<int>(a.size()));
        transposed.processTransposed(b.data(), static_cast<int>(b.size()));
        dividing.processDividing(c.data(), static_cast<int>(c.size()));
        transposedDividing.processTransposedDividing(e.data(), static_cast<int>(e.size()));
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The four forms sum the same design in their own orders: they agree to rounding, not bit for bit.
            ASSERT_NEAR(a[i], b[i], 1e-4f) << hz << " " << i;
            ASSERT_NEAR(a[i], c[i], 1e-4f) << hz << " " << i;
            ASSERT_NEAR(a[i], e[i], 1e-4f) << hz << " " << i;
        }
        EXPECT_NEAR(toDb(toneAmplitude(a, hz, 22050) / 0.5f), toDb(analogGain<6>(n, d, hz)), 0.05f) << hz;
    }
}

TEST(CircuitSection, ClearForgetsTheHistory) {
    CircuitSection<3> section(kRate);
    section.setAnalog({1.0, 0.0, 0.0, 0.0}, {1.0, 1e-3, 1e-7, 1e-11});
    std::vector<float> x(64, 1.0f);
    section.process(x.data(), 64);
    section.clear();
    CircuitSection<3> fresh(kRate);
    fresh.setAnalog({1.0, 0.0, 0.0, 0.0}, {1.0, 1e-3, 1e-7, 1e-11});
    std::vector<float> a(64, 0.25f), b(64, 0.25f);
    section.process(a.data(), 64);
    fresh.process(b.data(), 64);
    EXPECT_EQ(a, b);
}

// A seventh-order section run from one buffer into another gives the in-place samples and the
// analog response.
TEST(CircuitSection, SeventhOrderSectionsRunOutOfPlaceAsInPlace) {
    // Seven real poles from 1000 to 64000 rad/s doubling; numerator 1 + s / 2000.
    CircuitSection<7>::Polynomial d{1.0};
    for (double pole = 1000.0; pole <= 64000.0; pole *= 2.0) {
        d = CircuitSection<7>::times(d, std::array<double, 2>{1.0, 1.0 / pole});
    }
    const CircuitSection<7>::Polynomial n{1.0, 1.0 / 2000.0};
    for (float hz : {30.0f, 400.0f, 2000.0f}) {
        CircuitSection<7> inPlace(kRate);
        CircuitSection<7> outOfPlace(kRate);
        inPlace.setAnalog(n, d);
        outOfPlace.setAnalog(n, d);
        std::vector<float> a = sine(hz, 0.5f, 44100);
        std::vector<float> b(a.size());
        outOfPlace.process(a.data(), b.data(), static_cast<int>(a.size()));
        inPlace.process(a.data(), static_cast<int>(a.size()));
        EXPECT_EQ(a, b) << hz;
        EXPECT_NEAR(toDb(toneAmplitude(a, hz, 22050) / 0.5f), toDb(analogGain<7>(n, d, hz)), 0.05f) << hz;
    }
}

// A design at the powers of K its owner holds is setAnalog's bit for bit, a0 kept or divided
// through, when the powers are those powersOf gives: K, K^2, ..., each the one before times K.
template <int Order> void expectDesignAtHeldPowers() {
    typename CircuitSection<Order>::Polynomial n{};
    typename CircuitSection<Order>::Polynomial d{};
    for (int j = 0; j <= Order; ++j) {
        n[static_cast<std::size_t>(j)] = (j % 2 == 0 ? 1.0 : -1.0) * 3.7 / std::pow(9000.0, j);
        d[static_cast<std::size_t>(j)] = (1.0 + 0.3 * j) / std::pow(7000.0, j);
    }
    const double k = 2.0 * static_cast<double>(kRate);
    const auto powers = CircuitSection<Order>::powersOf(k);
    double kPower = 1.0;
    for (int j = 0; j < Order; ++j) {
        kPower *= k;
        ASSERT_EQ(powers[static_cast<std::size_t>(j)], kPower) << "order " << Order << ", K^" << j + 1;
    }
    CircuitSection<Order> plain(kRate), held(kRate), plainDivided(kRate), heldDivided(kRate);
    plain.setAnalog(n, d);
    held.setAnalogAtPowers(n, d, powers);
    plainDivided.template setAnalog<TermProduct::PowerOfK, LeadingA0::DividedThrough>(n, d);
    heldDivided.template setAnalogAtPowers<LeadingA0::DividedThrough>(n, d, powers);
    for (std::size_t j = 0; j <= Order; ++j) {
        EXPECT_EQ(held.numerator()[j], plain.numerator()[j]) << "order " << Order << ", b" << j;
        EXPECT_EQ(held.denominator()[j], plain.denominator()[j]) << "order " << Order << ", a" << j;
        EXPECT_EQ(heldDivided.numerator()[j], plainDivided.numerator()[j]) << "order " << Order << ", b" << j;
        EXPECT_EQ(heldDivided.denominator()[j], plainDivided.denominator()[j]) << "order " << Order << ", a" << j;
    }
}

TEST(CircuitSection, ADesignAtHeldPowersOfKIsSetAnalogsBitForBit) {
    expectDesignAtHeldPowers<2>();
    expectDesignAtHeldPowers<3>();
    expectDesignAtHeldPowers<4>();
    expectDesignAtHeldPowers<6>();
}

// The normalised design re-tuned every sample: its coefficients are the plain design's divided by
// a0, it follows a sweep of its network as the plain design does, and a network whose a0 is zero
// (no usable filter) gives silence, not infinities.
TEST(CircuitSection, TheNormalisedDesignIsThePlainOneDividedByA0) {
    const auto network = [](double x) {
        return CircuitSection<2>::Analog{{0.0, 1e-3 * x, 0.0}, {1.0, 1e-3 + 2e-4 * x, 1.0 / (6283.0 * 6283.0)}};
    };
    CircuitSection<2> plain(kRate);
    CircuitSection<2> normalised(kRate);
    std::vector<float> x = sine(700.0f, 0.5f, 4410);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const auto h = network(static_cast<double>(i) / static_cast<double>(x.size()));
        plain.setAnalog(h);
        normalised.setAnalogNormalised(h.n, h.d);
        const double a0 = plain.denominator()[0];
        for (std::size_t j = 0; j < 3; ++j) {
            ASSERT_NEAR(normalised.numerator()[j], plain.numerator()[j] / a0, 1e-12) << i;
            ASSERT_NEAR(normalised.denominator()[j], plain.denominator()[j] / a0, 1e-12) << i;
        }
        float y = x[i];
        plain.process(&y, 1);
        ASSERT_EQ(normalised.processNormalised(x[i]), y) << i;
    }
    CircuitSection<1> degenerate(kRate);
    degenerate.setAnalogNormalised({1.0, 1.0}, {0.0, 0.0});
    for (float v : {1.0f, -0.5f, 0.25f}) {
        EXPECT_EQ(degenerate.processNormalised(v), 0.0f);
    }
}

// Two fourth-order sections under test beside a copy of each run as its own pass.
struct SectionsAndPasses {
    CircuitSection<4> testedA;
    CircuitSection<4> testedB;
    CircuitSection<4> aloneA;
    CircuitSection<4> aloneB;

    SectionsAndPasses(double rate, const CircuitSection<4>::Polynomial& n1, const CircuitSection<4>::Polynomial& d1,
                     const CircuitSection<4>::Polynomial& n2, const CircuitSection<4>::Polynomial& d2)
        : testedA(rate), testedB(rate), aloneA(rate), aloneB(rate) {
        testedA.setAnalog(n1, d1);
        aloneA.setAnalog(n1, d1);
        testedB.setAnalog(n2, d2);
        aloneB.setAnalog(n2, d2);
    }

    // The two passes in series over in: {middle, output}, what a series form must give bit for bit.
    std::pair<std::vector<float>, std::vector<float>> passes(const std::vector<float>& in) {
        std::vector<float> mid(in.size());
        std::vector<float> out(in.size());
        const int n = static_cast<int>(in.size());
        aloneA.process(in.data(), mid.data(), n);
        aloneB.process(mid.data(), out.data(), n);
        return {mid, out};
    }
};

TEST(CircuitSection, APairRunsEachSectionAsItsOwnPassBitForBit) {
    // Two differently tuned fourth-order sections, one fed a sine and the other a rougher signal, over
    // spans of several lengths on carried state; the pair and the two passes must agree in every bit.
    const CircuitSection<4>::Polynomial n1{0.0, 2.0e3, 1.5, 4.0e-4, 1.0e-8};
    const CircuitSection<4>::Polynomial d1{1.0e6, 4.0e3, 3.0, 6.0e-4, 2.0e-8};
    const CircuitSection<4>::Polynomial n2{10.0, 0.0, 0.02, 0.0, 3.0e-9};
    const CircuitSection<4>::Polynomial d2{5.0e5, 900.0, 0.9, 3.0e-5, 4.0e-9};
    SectionsAndPasses sections(kRate * 4.0, n1, d1, n2, d2);
    CircuitSection<4>& pairedA = sections.testedA;
    CircuitSection<4>& pairedB = sections.testedB;
    CircuitSection<4>& aloneA = sections.aloneA;
    CircuitSection<4>& aloneB = sections.aloneB;
    const std::vector<float> sineIn = sine(700.0f, 0.8f, 600);
    std::vector<float> roughIn(sineIn.size());
    for (std::size_t i = 0; i < roughIn.size(); ++i) {
        roughIn[i] = (i % 7 == 0 ? 1.0f : -0.25f) + 0.5f * sineIn[(i * 5) % sineIn.size()];
    }
    std::size_t at = 0;
    for (const int n : {0, 1, 3, 64, 200, 7, 325}) {
        std::vector<float> outA(static_cast<std::size_t>(n));
        std::vector<float> rough(roughIn.begin() + static_cast<std::ptrdiff_t>(at),
                                 roughIn.begin() + static_cast<std::ptrdiff_t>(at) + n);
        std::vector<float> expectedA(outA.size());
        std::vector<float> expectedB = rough;
        aloneA.process(sineIn.data() + at, expectedA.data(), n);
        aloneB.process(expectedB.data(), n);
        CircuitSection<4>::processPair(pairedA, sineIn.data() + at, outA.data(), pairedB, rough.data(), rough.data(), n);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(bitsOf(outA[static_cast<std::size_t>(i)]), bitsOf(expectedA[static_cast<std::size_t>(i)]))
                << "first, span of " << n << ", sample " << i;
            ASSERT_EQ(bitsOf(rough[static_cast<std::size_t>(i)]), bitsOf(expectedB[static_cast<std::size_t>(i)]))
                << "second, span of " << n << ", sample " << i;
        }
        at += static_cast<std::size_t>(n);
    }
}

TEST(CircuitSection, TwoSectionsInSeriesRunAsTheirTwoPassesBitForBit) {
    // A fourth-order section into another over spans of several lengths on carried state (below,
    // at and past the two samples the second trails by), apart, in place through the middle, and
    // all in one buffer; every bit of the middle and the output must be the two passes' own.
    const CircuitSection<4>::Polynomial n1{0.0, 2.0e3, 1.5, 4.0e-4, 1.0e-8};
    const CircuitSection<4>::Polynomial d1{1.0e6, 4.0e3, 3.0, 6.0e-4, 2.0e-8};
    const CircuitSection<4>::Polynomial n2{10.0, 0.0, 0.02, 0.0, 3.0e-9};
    const CircuitSection<4>::Polynomial d2{5.0e5, 900.0, 0.9, 3.0e-5, 4.0e-9};
    enum class Buffers { Apart, MiddleInPlace, OneBuffer };
    for (const Buffers buffers : {Buffers::Apart, Buffers::MiddleInPlace, Buffers::OneBuffer}) {
        SectionsAndPasses sections(kRate * 4.0, n1, d1, n2, d2);
        CircuitSection<4>& seriesA = sections.testedA;
        CircuitSection<4>& seriesB = sections.testedB;
        const std::vector<float> input = sine(700.0f, 0.8f, 700);
        std::size_t at = 0;
        for (const int n : {0, 1, 2, 3, 64, 200, 7, 325}) {
            const std::vector<float> in(input.begin() + static_cast<std::ptrdiff_t>(at),
                                        input.begin() + static_cast<std::ptrdiff_t>(at) + n);
            const auto [expectedMid, expectedOut] = sections.passes(in);
            std::vector<float> first = in;
            std::vector<float> mid(in.size(), -3.0f);
            std::vector<float> out(in.size(), -5.0f);
            if (buffers == Buffers::Apart) {
                CircuitSection<4>::processSeries(seriesA, first.data(), mid.data(), seriesB, out.data(), n);
            } else if (buffers == Buffers::MiddleInPlace) {
                mid = in;
                CircuitSection<4>::processSeries(seriesA, mid.data(), mid.data(), seriesB, out.data(), n);
            } else {
                out = in;
                CircuitSection<4>::processSeries(seriesA, out.data(), out.data(), seriesB, out.data(), n);
            }
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (buffers != Buffers::OneBuffer) {
                    ASSERT_EQ(bitsOf(mid[k]), bitsOf(expectedMid[k])) << "middle, span of " << n << ", sample " << i;
                }
                ASSERT_EQ(bitsOf(out[k]), bitsOf(expectedOut[k])) << "output, span of " << n << ", sample " << i;
            }
            at += static_cast<std::size_t>(n);
        }
    }
}

TEST(CircuitSection, PairStepsInSeriesRunTheTwoSectionsPassesBitForBit) {
    // The second section two samples behind the first, as a pre-emphasis feeds a band limit: the
    // first alone over a span's first two samples, both after, the second alone over the last two,
    // over spans on carried state (shorter than, as long as and longer than the lag). Every output
    // must be the section's own pass, and after each span both sections, handed back, must go on as
    // the passes do (so a step of one alone left the other's histories as they were).
    const CircuitSection<4>::Polynomial n1{0.0, 0.0, 492.847781, 0.1910277999156, 0.0};
    const CircuitSection<4>::Polynomial d1{-1494827.0, -58218.0653611, -507.020567522111, -0.0361055865429814,
                                           -1.58502216060221e-7};
    const CircuitSection<4>::Polynomial n2{0.0, -3333.0, -0.0029766, -1.27182e-9, 0.0};
    const CircuitSection<4>::Polynomial d2{-1144627.0, -3885.2517407, -0.177070641689, -3.9477860909454e-6,
                                           -4.250421295362e-11};
    SectionsAndPasses sections(kRate * 2.0, n1, d1, n2, d2);
    CircuitSection<4>& seriesA = sections.testedA;
    CircuitSection<4>& seriesB = sections.testedB;
    const std::vector<float> input = sine(3000.0f, 0.7f, 400);
    std::size_t at = 0;
    for (const int count : {1, 2, 3, 64, 5, 200}) {
        const std::vector<float> in(input.begin() + static_cast<std::ptrdiff_t>(at),
                                    input.begin() + static_cast<std::ptrdiff_t>(at) + count);
        const auto [expectedMid, expectedOut] = sections.passes(in);
        std::vector<float> mid(in.size());
        std::vector<float> out(in.size());
        CircuitSection<4>::PairSteps steps(seriesA, seriesB);
        for (int i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (i < 2) {
                mid[k] = steps.firstOnly(in[k]);
            } else {
                const CircuitSection<4>::PairSteps::Outputs y = steps(in[k], mid[k - 2]);
                mid[k] = y.first;
                out[k - 2] = y.second;
            }
        }
        for (int i = count > 2 ? count - 2 : 0; i < count; ++i) {
            out[static_cast<std::size_t>(i)] = steps.secondOnly(mid[static_cast<std::size_t>(i)]);
        }
        steps.store(seriesA, seriesB);
        for (std::size_t k = 0; k < in.size(); ++k) {
            ASSERT_EQ(bitsOf(mid[k]), bitsOf(expectedMid[k])) << "first, span of " << count << ", sample " << k;
            ASSERT_EQ(bitsOf(out[k]), bitsOf(expectedOut[k])) << "second, span of " << count << ", sample " << k;
        }
        // Copies of each go on over the same samples: equal only if the histories are the passes'.
        for (const auto& [series, alone] : {std::pair{seriesA, sections.aloneA}, std::pair{seriesB, sections.aloneB}}) {
            CircuitSection<4> seriesNext = series;
            CircuitSection<4> aloneNext = alone;
            ASSERT_NO_FATAL_FAILURE(expectToGoOnAlike(seriesNext, aloneNext, input, count));
        }
        at += static_cast<std::size_t>(count);
    }
}

TEST(CircuitSection, DoubleStepsGiveProcessBeforeItsRoundingAndHandTheHistoryBack) {
    // The double steps over spans on carried state, alternating with process itself on the same
    // section: each result rounded must be process's float, and each span's histories handed back
    // must leave the section where process would. The third-order network is a coupling network's.
    const CircuitSection<3>::Polynomial n{0.0, 10242.83, 8.1357693, 6.6693e-4};
    const CircuitSection<3>::Polynomial d{1115000.0, 27419.279, 63.4269026, 4.59096e-3};
    CircuitSection<3> stepped(kRate * 8.0);
    CircuitSection<3> alone(kRate * 8.0);
    stepped.setAnalog(n, d);
    alone.setAnalog(n, d);
    const std::vector<float> input = sine(300.0f, 0.9f, 900);
    std::size_t at = 0;
    bool differsFromItsFloat = false;
    for (const int count : {1, 64, 0, 300, 3, 200}) {
        std::vector<float> expected(input.begin() + static_cast<std::ptrdiff_t>(at),
                                    input.begin() + static_cast<std::ptrdiff_t>(at) + count);
        alone.process(expected.data(), count);
        CircuitSection<3>::DoubleSteps step(stepped);
        for (int i = 0; i < count; ++i) {
            const double y = step(input[at + static_cast<std::size_t>(i)]);
            ASSERT_EQ(bitsOf(static_cast<float>(y)), bitsOf(expected[static_cast<std::size_t>(i)]))
                << "span of " << count << ", sample " << i;
            differsFromItsFloat = differsFromItsFloat || y != static_cast<double>(static_cast<float>(y));
        }
        step.store(stepped);
        at += static_cast<std::size_t>(count);
        // process on both sections next: equal only if the handed-back histories are process's.
        ASSERT_NO_FATAL_FAILURE(expectToGoOnAlike(stepped, alone, input, count));
    }
    EXPECT_TRUE(differsFromItsFloat);
}

TEST(CircuitSection, DividingStepsGiveProcessSampleAndHandTheHistoryBack) {
    // The dividing steps over spans on carried state against processSample on a second section of
    // the same design, bit for bit; a span's histories handed back wrongly shows in the next span.
    const CircuitSection<3>::Polynomial n{0.0, 10242.83, 8.1357693, 6.6693e-4};
    const CircuitSection<3>::Polynomial d{1115000.0, 27419.279, 63.4269026, 4.59096e-3};
    CircuitSection<3> stepped(kRate * 8.0);
    CircuitSection<3> alone(kRate * 8.0);
    stepped.setAnalog(n, d);
    alone.setAnalog(n, d);
    const std::vector<float> input = sine(300.0f, 0.9f, 600);
    std::size_t at = 0;
    for (const int count : {1, 64, 0, 300, 3, 200}) {
        CircuitSection<3>::DividingSteps step(stepped);
        for (int i = 0; i < count; ++i, ++at) {
            const double expected = alone.processSample(input[at]);
            ASSERT_EQ(step(input[at]), expected)
                << "span of " << count << ", sample " << i;
        }
        step.store(stepped);
    }
}

// processSample in each sum order against the step written out from the section's own
// coefficients, bit for bit.
template <int Order, SumOrder order>
void expectStepIsTheWrittenOutSum(const typename CircuitSection<Order>::Polynomial& n,
                                  const typename CircuitSection<Order>::Polynomial& d, const char* name) {
    CircuitSection<Order> section(kRate);
    section.setAnalog(n, d);
    const auto& b = section.numerator();
    const auto& a = section.denominator();
    std::array<double, Order> xs{};
    std::array<double, Order> ys{};
    const std::vector<float> input = noise(400, 5, 0.8f);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const double x = input[i];
        double sum = b[0] * x;
        if (order == SumOrder::Paired) {
            for (std::size_t j = 0; j < Order; ++j) {
                sum = sum + (b[j + 1] * xs[j] - a[j + 1] * ys[j]);
            }
        } else if (order == SumOrder::NumeratorFirst) {
            for (std::size_t j = 0; j < Order; ++j) {
                sum = sum + b[j + 1] * xs[j];
            }
            for (std::size_t j = 0; j < Order; ++j) {
                sum = sum - a[j + 1] * ys[j];
            }
        } else {
            for (std::size_t j = 0; j < Order; ++j) {
                sum = sum + b[j + 1] * xs[j];
            }
            double feedback = a[1] * ys[0];
            for (std::size_t j = 1; j < Order; ++j) {
                feedback = feedback + a[j + 1] * ys[j];
            }
            sum = sum - feedback;
        }
        const double expected = sum / a[0];
        for (std::size_t j = Order - 1; j > 0; --j) {
            xs[j] = xs[j - 1];
            ys[j] = ys[j - 1];
        }
        xs[0] = x;
        ys[0] = expected;
        ASSERT_EQ(bitsOf(section.template processSample<order>(x)), bitsOf(expected))
            << name << ", order " << Order << ", sample " << i;
    }
}

template <SumOrder order> void expectStepsInOrder(const char* name) {
    expectStepIsTheWrittenOutSum<3, order>({0.0, 10242.83, 8.1357693, 6.6693e-4},
                                           {1115000.0, 27419.279, 63.4269026, 4.59096e-3}, name);
    expectStepIsTheWrittenOutSum<4, order>({0.0, 2.1e-3, 4.7e-7, 1.1e-11, 0.0},
                                           {1.0, 3.3e-3, 2.2e-6, 1.9e-10, 4.1e-15}, name);
    expectStepIsTheWrittenOutSum<1, order>({55000.0, 18.15}, {98625.0, 56.54}, name);
}

TEST(CircuitSection, EachSumOrderStepsAsTheWrittenOutSum) {
    expectStepsInOrder<SumOrder::Paired>("paired");
    expectStepsInOrder<SumOrder::NumeratorFirst>("numerator first");
    expectStepsInOrder<SumOrder::FeedbackGrouped>("feedback grouped");
    // The named step is the numerator-first order.
    CircuitSection<3> named(kRate);
    CircuitSection<3> ordered(kRate);
    named.setAnalog({0.0, 10242.83, 8.1357693, 6.6693e-4}, {1115000.0, 27419.279, 63.4269026, 4.59096e-3});
    ordered.setAnalog({0.0, 10242.83, 8.1357693, 6.6693e-4}, {1115000.0, 27419.279, 63.4269026, 4.59096e-3});
    for (const float x : noise(100, 9, 0.8f)) {
        ASSERT_EQ(bitsOf(named.processSampleNumeratorFirst(x)),
                  bitsOf(ordered.processSample<SumOrder::NumeratorFirst>(x)));
    }
}

// Third-order designs against the transform written out term by term in each product form, and
// divided through by a0, bit for bit.
TEST(CircuitSection, EachTermProductDesignsAsTheWrittenOutTransform) {
    const CircuitSection<3>::Polynomial p = {0.0, 2.3924586e-4, 4.383319e-8, 1.6016672e-12};
    const CircuitSection<3>::Polynomial q = {1.0, 6.8433591e-4, 3.177e-7, 1.5463825e-11};
    const double k = 2.0 * kRate;
    const double k2 = k * k, k3 = k2 * k;
    // The z^-j integers of s^0..s^3: (1 - z^-1)^i (1 + z^-1)^(3 - i).
    const double c[4][4] = {{1, 3, 3, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -3, 3, -1}};
    const double powerOfK[4] = {1.0, k, k2, k3};
    struct Case {
        const char* name;
        TermProduct product;
    };
    for (const Case& test : {Case{"power of K", TermProduct::PowerOfK}, Case{"integer first", TermProduct::IntegerFirst},
                             Case{"repeated K", TermProduct::RepeatedK}}) {
        const auto term = [&](const CircuitSection<3>::Polynomial& v, int i, int j) {
            switch (test.product) {
            case TermProduct::PowerOfK:
                return (v[static_cast<std::size_t>(i)] * powerOfK[i]) * c[i][j];
            case TermProduct::IntegerFirst:
                return (c[i][j] * v[static_cast<std::size_t>(i)]) * powerOfK[i];
            case TermProduct::RepeatedK:
                break;
            }
            double scaled = v[static_cast<std::size_t>(i)];
            for (int t = 0; t < i; ++t) {
                scaled = scaled * k;
            }
            return scaled * c[i][j];
        };
        std::array<double, 4> b{};
        std::array<double, 4> a{};
        for (int j = 0; j < 4; ++j) {
            b[static_cast<std::size_t>(j)] = ((term(p, 0, j) + term(p, 1, j)) + term(p, 2, j)) + term(p, 3, j);
            a[static_cast<std::size_t>(j)] = ((term(q, 0, j) + term(q, 1, j)) + term(q, 2, j)) + term(q, 3, j);
        }
        CircuitSection<3> kept(kRate);
        CircuitSection<3> divided(kRate);
        switch (test.product) {
        case TermProduct::PowerOfK:
            kept.setAnalog(p, q);
            divided.setAnalog<TermProduct::PowerOfK, LeadingA0::DividedThrough>(p, q);
            break;
        case TermProduct::IntegerFirst:
            kept.setAnalogIntegerFirst(p, q);
            divided.setAnalog<TermProduct::IntegerFirst, LeadingA0::DividedThrough>(p, q);
            break;
        case TermProduct::RepeatedK:
            kept.setAnalog<TermProduct::RepeatedK>(p, q);
            divided.setAnalog<TermProduct::RepeatedK, LeadingA0::DividedThrough>(p, q);
            break;
        }
        for (std::size_t j = 0; j < 4; ++j) {
            EXPECT_EQ(bitsOf(kept.numerator()[j]), bitsOf(b[j])) << test.name << ", b" << j;
            EXPECT_EQ(bitsOf(kept.denominator()[j]), bitsOf(a[j])) << test.name << ", a" << j;
            EXPECT_EQ(bitsOf(divided.numerator()[j]), bitsOf(b[j] / a[0])) << test.name << " divided, b" << j;
            EXPECT_EQ(bitsOf(divided.denominator()[j]), bitsOf(a[j] / a[0])) << test.name << " divided, a" << j;
        }
        EXPECT_EQ(divided.denominator()[0], 1.0) << test.name;
    }
}

} // namespace
