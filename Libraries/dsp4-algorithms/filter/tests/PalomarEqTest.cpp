#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "FilterTestSignals.h"

#include "common/PalomarGraphicEqChannel.h"
#include "filter/PalomarFiveBandEq1/PalomarFiveBandEq1.h"
#include "filter/PalomarPEQ/PalomarPEQ.h"
#include "filter/PalomarSevenBandEq/PalomarSevenBandEq.h"

#include "dsp4-math/BqPeak.h"
#include "dsp4-math/SmoothedValue.h"

// The equalisers' own forms: every five-band and parametric setter and the seven-band output gain
// take the value alone (every change glides); the seven-band bands take the init flag; all three
// equalisers take the left input as a range, the right input and the two outputs.
static_assert(std::is_same_v<decltype(&PalomarFiveBandEq1::setLow), void (PalomarFiveBandEq1::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarFiveBandEq1::setLowMid), void (PalomarFiveBandEq1::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarFiveBandEq1::setMid), void (PalomarFiveBandEq1::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarFiveBandEq1::setHighMid), void (PalomarFiveBandEq1::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarFiveBandEq1::setHigh), void (PalomarFiveBandEq1::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarFiveBandEq1::setGain), void (PalomarFiveBandEq1::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarSevenBandEq::setBand1), void (PalomarSevenBandEq::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalomarSevenBandEq::setBand2), void (PalomarSevenBandEq::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalomarSevenBandEq::setBand3), void (PalomarSevenBandEq::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalomarSevenBandEq::setBand4), void (PalomarSevenBandEq::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalomarSevenBandEq::setBand5), void (PalomarSevenBandEq::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalomarSevenBandEq::setBand6), void (PalomarSevenBandEq::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalomarSevenBandEq::setBand7), void (PalomarSevenBandEq::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalomarSevenBandEq::setGain), void (PalomarSevenBandEq::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarPEQ::setBass), void (PalomarPEQ::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarPEQ::setMid), void (PalomarPEQ::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarPEQ::setTreb), void (PalomarPEQ::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarPEQ::setMidFreq), void (PalomarPEQ::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarPEQ::setMidQ), void (PalomarPEQ::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarPEQ::setGain), void (PalomarPEQ::*)(float)>);
static_assert(std::is_same_v<decltype(&PalomarFiveBandEq1::process),
                             void (PalomarFiveBandEq1::*)(const float*, const float*, const float*, float*, float*)>);
static_assert(std::is_same_v<decltype(&PalomarSevenBandEq::process),
                             void (PalomarSevenBandEq::*)(const float*, const float*, const float*, float*, float*)>);
static_assert(std::is_same_v<decltype(&PalomarPEQ::process),
                             void (PalomarPEQ::*)(const float*, const float*, const float*, float*, float*)>);
// A graphic channel takes its range as writable: it filters it in place and scales into out.
static_assert(std::is_same_v<decltype(&PalomarFiveBandEq::process), void (PalomarFiveBandEq::*)(float*, float*, float*)>);
static_assert(std::is_same_v<decltype(&PalomarSevenBandEqChannel::process),
                             void (PalomarSevenBandEqChannel::*)(float*, float*, float*)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The equalisers take the left input as a range of the block.
template <typename Eq> float gainDb(Eq& eq, float hz) {
    return filtertest::sineGainDb(
        [&eq](float* left, float* right) { eq.process(left, left + kBlock, right, left, right); }, hz, kBlock, kRate);
}

float gainDb(PalomarPEQ& eq, float hz) {
    return filtertest::sineGainDb([&eq](float* left, float* right) { eq.process(left, left + kBlock, right, left, right); }, hz,
                                  kBlock, kRate);
}

TEST(PalomarGraphicEq, BandsLiftTheirCentresAndDecibelsAreHeldWithinTwelve) {
    struct Case {
        const char* name;
        std::function<void(PalomarFiveBandEq1&)> set;
        float probeHz;
        float expectedDb;
        float toleranceDb;
    };
    const Case fiveBand[] = {
        {"mid +12 dB at 750 Hz", [](PalomarFiveBandEq1& eq) { eq.setMid(12.0f); }, 750.0f, 12.0f, 0.1f},
        {"mid +12 dB leaves 20 Hz", [](PalomarFiveBandEq1& eq) { eq.setMid(12.0f); }, 20.0f, 0.0f, 0.2f},
        {"low -30 dB is held at -12", [](PalomarFiveBandEq1& eq) { eq.setLow(-30.0f); }, 80.0f, -12.0f, 0.3f},
        {"high NaN is 0 dB", [](PalomarFiveBandEq1& eq) { eq.setHigh(kNaN); }, 6600.0f, 0.0f, 0.05f},
        {"gain -6 dB", [](PalomarFiveBandEq1& eq) { eq.setGain(-6.0f); }, 1000.0f, -6.0f, 0.05f},
    };
    for (const Case& c : fiveBand) {
        PalomarFiveBandEq1 eq(kBlock, kRate);
        c.set(eq);
        EXPECT_NEAR(gainDb(eq, c.probeHz), c.expectedDb, c.toleranceDb) << c.name;
    }
    PalomarFiveBandEq1 amplitude(kBlock, kRate);
    amplitude.setMid(12.0f);
    amplitude.reset();
    std::vector<float> block(kBlock, 0.0f);
    amplitude.process(block.data(), block.data() + kBlock, block.data(), block.data(), block.data());
    EXPECT_NEAR(amplitude.getChannel(0).getBandAmplitude(2), 1.9953f, 5e-5f);

    PalomarSevenBandEq seven(kBlock, kRate);
    seven.setGain(20.0f); // held at +12 dB
    seven.setBand4(-9.0f, true);
    EXPECT_NEAR(gainDb(seven, 100.0f), 12.0f, 0.2f);
    EXPECT_NEAR(gainDb(seven, 790.37f), 3.0f, 0.1f);
}

// Every decibel control of the three equalisers past either end acts as +-12 dB, sample for sample.
template <typename Eq, typename Run> std::vector<float> runAfter(const std::function<void(Eq&, float)>& set, float db, Run run) {
    Eq eq(kBlock, kRate);
    set(eq, db);
    if constexpr (std::is_same_v<Eq, PalomarPEQ>) {
        eq.setGain(0.0f);
    }
    eq.reset();
    std::vector<float> out;
    unsigned seed = 3u;
    for (int b = 0; b < 20; ++b) {
        std::vector<float> left(kBlock), right(kBlock);
        for (float& v : left) {
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        }
        right = left;
        run(eq, left, right);
        out.insert(out.end(), left.begin(), left.end());
        out.insert(out.end(), right.begin(), right.end());
    }
    return out;
}

TEST(PalomarEqualisers, EveryDecibelControlIsHeldWithinTwelve) {
    const auto graphic = [](auto& eq, std::vector<float>& left, std::vector<float>& right) {
        eq.process(left.data(), left.data() + kBlock, right.data(), left.data(), right.data());
    };
    const auto parametric = [](PalomarPEQ& eq, std::vector<float>& left, std::vector<float>& right) {
        eq.process(left.data(), left.data() + kBlock, right.data(), left.data(), right.data());
    };
    using Five = PalomarFiveBandEq1;
    using Seven = PalomarSevenBandEq;
    const std::function<void(Five&, float)> five[] = {
        [](Five& e, float v) { e.setLow(v); },     [](Five& e, float v) { e.setLowMid(v); },
        [](Five& e, float v) { e.setMid(v); },     [](Five& e, float v) { e.setHighMid(v); },
        [](Five& e, float v) { e.setHigh(v); },    [](Five& e, float v) { e.setGain(v); },
    };
    const std::function<void(Seven&, float)> seven[] = {
        [](Seven& e, float v) { e.setBand1(v, true); }, [](Seven& e, float v) { e.setBand2(v, true); },
        [](Seven& e, float v) { e.setBand3(v, true); }, [](Seven& e, float v) { e.setBand4(v, true); },
        [](Seven& e, float v) { e.setBand5(v, true); }, [](Seven& e, float v) { e.setBand6(v, true); },
        [](Seven& e, float v) { e.setBand7(v, true); }, [](Seven& e, float v) { e.setGain(v); },
    };
    const std::function<void(PalomarPEQ&, float)> peq[] = {
        [](PalomarPEQ& e, float v) { e.setBass(v); }, [](PalomarPEQ& e, float v) { e.setMid(v); },
        [](PalomarPEQ& e, float v) { e.setTreb(v); },
    };
    for (const float sign : {1.0f, -1.0f}) {
        for (std::size_t k = 0; k < std::size(five); ++k) {
            EXPECT_EQ(runAfter<Five>(five[k], 20.0f * sign, graphic), runAfter<Five>(five[k], 12.0f * sign, graphic))
                << "five-band control " << k << ", sign " << sign;
        }
        for (std::size_t k = 0; k < std::size(seven); ++k) {
            EXPECT_EQ(runAfter<Seven>(seven[k], 20.0f * sign, graphic), runAfter<Seven>(seven[k], 12.0f * sign, graphic))
                << "seven-band control " << k << ", sign " << sign;
        }
        for (std::size_t k = 0; k < std::size(peq); ++k) {
            EXPECT_EQ(runAfter<PalomarPEQ>(peq[k], 20.0f * sign, parametric),
                      runAfter<PalomarPEQ>(peq[k], 12.0f * sign, parametric))
                << "parametric control " << k << ", sign " << sign;
        }
    }
    EXPECT_NE(runAfter<Five>(five[2], 12.0f, graphic), runAfter<Five>(five[2], 11.0f, graphic));
}

TEST(PalomarGraphicEq, AFreshFiveBandGlidesInFromSilenceTheSevenBandStartsAtUnityTheParametricWaitsForItsGain) {
    PalomarFiveBandEq1 five(kBlock, kRate);
    PalomarSevenBandEq seven(kBlock, kRate);
    std::vector<float> in(kBlock, 1.0f), fiveOut(kBlock), sevenOut(kBlock), right(kBlock);
    five.process(in.data(), in.data() + kBlock, in.data(), fiveOut.data(), right.data());
    seven.process(in.data(), in.data() + kBlock, in.data(), sevenOut.data(), right.data());
    EXPECT_LT(std::fabs(fiveOut.back()), 0.2f);
    EXPECT_NEAR(sevenOut.back(), 1.0f, 1e-3f);
    for (int b = 0; b < 100; ++b) {
        five.process(in.data(), in.data() + kBlock, in.data(), fiveOut.data(), right.data());
    }
    EXPECT_NEAR(fiveOut.back(), 1.0f, 1e-3f);

    // The parametric one is silent until its gain is first set, then fades in (0.008 s).
    PalomarPEQ parametric(kBlock, kRate);
    std::vector<float> peqOut(kBlock);
    for (int b = 0; b < 100; ++b) {
        parametric.process(in.data(), in.data() + kBlock, in.data(), peqOut.data(), right.data());
    }
    EXPECT_EQ(peqOut.back(), 0.0f);
    parametric.setGain(0.0f);
    for (int b = 0; b < 100; ++b) {
        parametric.process(in.data(), in.data() + kBlock, in.data(), peqOut.data(), right.data());
    }
    EXPECT_NEAR(peqOut.back(), 1.0f, 1e-3f);
}

// The parametric equaliser's output gain glides sample by sample with a 0.008 s time constant: a
// first gain of 0 dB fades the output in as 1 - exp(-n / (0.008 fs)) of what the bands give, seen
// against a twin whose gain was set from the start (the gain acts after the bands, which run alike
// in both), on both sides alike.
TEST(PalomarPEQ, TheOutputGainFadesInWithAnEightMillisecondTimeConstant) {
    PalomarPEQ fading(kBlock, kRate);
    PalomarPEQ twin(kBlock, kRate);
    twin.setGain(0.0f);
    std::vector<float> in(kBlock), left(kBlock), right(kBlock), twinLeft(kBlock), twinRight(kBlock);
    int n = 0;
    const auto nextBlock = [&] {
        for (float& x : in) {
            x = 0.5f * std::sin(0.05f * static_cast<float>(n++));
        }
        fading.process(in.data(), in.data() + kBlock, in.data(), left.data(), right.data());
        twin.process(in.data(), in.data() + kBlock, in.data(), twinLeft.data(), twinRight.data());
    };
    for (int b = 0; b < 200; ++b) { // the twin's gain settles at 1; the fading one stays silent
        nextBlock();
        ASSERT_EQ(left.back(), 0.0f) << b;
    }
    fading.setGain(0.0f);
    const double keep = std::exp(-1.0 / (0.008 * kRate));
    double missing = 1.0;
    int checked = 0;
    for (int b = 0; b < 8; ++b) {
        nextBlock();
        EXPECT_EQ(right, left) << b;
        for (int i = 0; i < kBlock; ++i) {
            missing *= keep;
            const float reference = twinLeft[static_cast<std::size_t>(i)];
            if (std::fabs(reference) > 0.05f) {
                ASSERT_NEAR(left[static_cast<std::size_t>(i)] / reference, 1.0 - missing, 1e-5) << b << " " << i;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300);
}

// The graphic equalisers take the left input as a range and the right side as one whole block: a
// left range of half a block leaves the right output the same as a full call gives.
template <typename Eq> void expectTheRightSideRunsAWholeBlock(const char* name) {
    SCOPED_TRACE(name);
    std::vector<float> in(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = std::sin(0.3f * static_cast<float>(i));
    }
    Eq whole(kBlock, kRate);
    Eq half(kBlock, kRate);
    std::vector<float> wholeL(kBlock), wholeR(kBlock), halfL(kBlock, 99.0f), halfR(kBlock, 99.0f);
    whole.process(in.data(), in.data() + kBlock, in.data(), wholeL.data(), wholeR.data());
    half.process(in.data(), in.data() + kBlock / 2, in.data(), halfL.data(), halfR.data());
    EXPECT_EQ(halfR, wholeR);
    EXPECT_EQ(std::vector<float>(halfL.begin(), halfL.begin() + kBlock / 2),
              std::vector<float>(wholeL.begin(), wholeL.begin() + kBlock / 2));
    EXPECT_EQ(halfL.back(), 99.0f); // past the left range nothing is written
}

// A graphic channel given a range and an output apart from it filters the range in place (the
// bands in series) and writes the range times the output gain to the output: the same output as in
// place. Over a read-only input (processConst, the equalisers' form) the same samples come out and
// the input stays as it was.
template <std::size_t Bands>
void expectTheChannelFiltersItsRangeInPlace(const char* name, const std::array<tables::PalomarEqBand, Bands>& table,
                                            typename PalomarGraphicEqChannel<Bands>::Start start) {
    SCOPED_TRACE(name);
    using Channel = PalomarGraphicEqChannel<Bands>;
    Channel apart(kBlock, kRate, table, start), inPlace(kBlock, kRate, table, start), readOnly(kBlock, kRate, table, start);
    for (Channel* channel : {&apart, &inPlace, &readOnly}) {
        channel->setBand(1, 9.0f, true);
        channel->setBand(Bands - 1, -7.0f, true);
        channel->setGain(-6.0f, true);
    }
    const float g = std::pow(10.0f, -6.0f / 20.0f);
    for (int b = 0; b < 4; ++b) {
        std::vector<float> input(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            input[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.37f * static_cast<float>(b * kBlock + i));
        }
        const std::vector<float> given = input;
        std::vector<float> range = input, out(kBlock, 99.0f), same = input, outOfConst(kBlock, 99.0f);
        apart.process(range.data(), range.data() + kBlock, out.data());
        inPlace.process(same.data(), same.data() + kBlock, same.data());
        readOnly.processConst(input.data(), input.data() + kBlock, outOfConst.data());
        ASSERT_NE(range, given) << "block " << b << ": the range is filtered where it lies";
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(out[k], range[k] * g) << "block " << b << ", sample " << i;
        }
        EXPECT_EQ(out, same) << "block " << b;
        EXPECT_EQ(outOfConst, same) << "block " << b;
        EXPECT_EQ(input, given) << "block " << b << ": a read-only input is not written";
    }
}

TEST(PalomarGraphicEq, AChannelFiltersItsRangeInPlaceAndScalesIntoTheOutput) {
    expectTheChannelFiltersItsRangeInPlace<5>("PalomarFiveBandEq", tables::kPalomarFiveBandEqBands,
                                              PalomarFiveBandEq::Start::fromSilence);
    expectTheChannelFiltersItsRangeInPlace<7>("PalomarSevenBandEqChannel", tables::kPalomarSevenBandEqBands,
                                              PalomarSevenBandEqChannel::Start::atUnity);
}

TEST(PalomarGraphicEq, TheRightSideRunsOneWholeBlockWhateverTheLeftRange) {
    expectTheRightSideRunsAWholeBlock<PalomarFiveBandEq1>("PalomarFiveBandEq1");
    expectTheRightSideRunsAWholeBlock<PalomarSevenBandEq>("PalomarSevenBandEq");
}

// The parametric equaliser takes the left input as a range and runs the right side over the same
// number of samples: a half-block call gives both sides the first half of a whole call and writes
// nothing past it; a reversed range writes nothing.
TEST(PalomarPEQ, BothSidesRunTheLengthOfTheLeftRange) {
    std::vector<float> in(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = std::sin(0.3f * static_cast<float>(i));
    }
    PalomarPEQ whole(kBlock, kRate);
    PalomarPEQ half(kBlock, kRate);
    for (PalomarPEQ* eq : {&whole, &half}) {
        eq->setBass(6.0f);
        eq->setGain(3.0f);
        eq->reset();
    }
    std::vector<float> wholeL(kBlock), wholeR(kBlock), halfL(kBlock, 99.0f), halfR(kBlock, 99.0f);
    whole.process(in.data(), in.data() + kBlock, in.data(), wholeL.data(), wholeR.data());
    half.process(in.data(), in.data() + kBlock / 2, in.data(), halfL.data(), halfR.data());
    const auto firstHalf = [](const std::vector<float>& v) { return std::vector<float>(v.begin(), v.begin() + kBlock / 2); };
    EXPECT_EQ(firstHalf(halfL), firstHalf(wholeL));
    EXPECT_EQ(firstHalf(halfR), firstHalf(wholeR));
    EXPECT_NE(wholeL[kBlock / 2], 99.0f);
    EXPECT_EQ(halfL.back(), 99.0f);
    EXPECT_EQ(halfR.back(), 99.0f);

    PalomarPEQ reversed(kBlock, kRate);
    std::vector<float> untouchedL(kBlock, 99.0f), untouchedR(kBlock, 99.0f);
    reversed.process(in.data() + kBlock, in.data(), in.data(), untouchedL.data(), untouchedR.data());
    EXPECT_EQ(untouchedL, std::vector<float>(kBlock, 99.0f));
    EXPECT_EQ(untouchedR, std::vector<float>(kBlock, 99.0f));
}

TEST(PalomarPEQ, TheOutputGainIsHeldWithinTwelveDecibels) {
    const struct {
        float db;
        float expectedDb;
    } cases[] = {{-6.0f, -6.0f}, {18.0f, 12.0f}, {-20.0f, -12.0f}, {kNaN, 0.0f}};
    for (const auto& c : cases) {
        PalomarPEQ eq(kBlock, kRate);
        eq.setGain(c.db);
        eq.reset();
        EXPECT_NEAR(gainDb(eq, 1000.0f), c.expectedDb, 0.1f) << c.db;
    }
}

TEST(PalomarPEQ, TheMiddleBandSweepsWithinItsLimitsAndItsQWidensOrNarrowsIt) {
    struct Case {
        const char* name;
        float midFreqHz;
        float midQ;
        float probeHz;
        float expectedDb;
        float toleranceDb;
    };
    const Case cases[] = {
        {"50 Hz is held at 200 Hz", 50.0f, 0.5f, 200.0f, 12.0f, 0.3f},
        {"5000 Hz is held at 2000 Hz", 5000.0f, 0.5f, 2000.0f, 12.0f, 0.3f},
        {"Q 6 is narrow", 700.0f, 1.0f, 1400.0f, 0.6f, 0.5f},
        {"Q 0.2 is wide", 700.0f, 0.0f, 1400.0f, 10.0f, 1.0f},
    };
    for (const Case& c : cases) {
        PalomarPEQ eq(kBlock, kRate);
        eq.setMid(12.0f);
        eq.setMidFreq(c.midFreqHz);
        eq.setMidQ(c.midQ);
        eq.setGain(0.0f);
        eq.reset();
        EXPECT_NEAR(gainDb(eq, c.probeHz), c.expectedDb, c.toleranceDb) << c.name;
    }
    // Past either limit the middle band is the peak at that limit itself, on its skirts too (a limit
    // half a hertz away misses by far more than the tolerance).
    for (const auto& [asked, held] : {std::pair<float, float>{50.0f, 200.0f}, {5000.0f, 2000.0f}}) {
        PalomarPEQ eq(kBlock, kRate);
        eq.setMid(12.0f);
        eq.setMidFreq(asked);
        eq.setMidQ(0.5f);
        eq.setGain(0.0f);
        eq.reset();
        for (float ratio : {0.75f, 1.0f, 1.5f}) {
            const float hz = held * ratio;
            BqPeak reference(12.0f, held, 5.8f * 0.5f + 0.2f, kRate);
            const float expected = filtertest::sineGainDb(
                [&reference](float* left, float*) {
                    for (int i = 0; i < kBlock; ++i) {
                        left[i] = reference.processSample(left[i]);
                    }
                },
                hz, kBlock, kRate);
            EXPECT_NEAR(gainDb(eq, hz), expected, 0.002f) << asked << " Hz asked, at " << hz << " Hz";
        }
    }
}

// Every control reaches both channels: each set alone (gliding, from an equaliser reset at its
// built values), the same noise into both inputs comes out of both sides alike, sample for sample,
// and unlike the equaliser without that setting.
TEST(PalomarPEQ, EveryControlReachesBothSides) {
    const struct {
        const char* name;
        void (*set)(PalomarPEQ&);
    } cases[] = {
        {"bass", [](PalomarPEQ& eq) { eq.setBass(9.0f); }},
        {"mid", [](PalomarPEQ& eq) { eq.setMid(-9.0f); }},
        {"treble", [](PalomarPEQ& eq) { eq.setTreb(6.0f); }},
        {"mid frequency", [](PalomarPEQ& eq) { eq.setMidFreq(1800.0f); }},
        {"mid Q", [](PalomarPEQ& eq) { eq.setMidQ(0.6f); }},
        {"gain", [](PalomarPEQ& eq) { eq.setGain(-6.0f); }},
    };
    for (const auto& c : cases) {
        PalomarPEQ eq(kBlock, kRate), plain(kBlock, kRate);
        for (PalomarPEQ* e : {&eq, &plain}) {
            e->setMid(3.0f); // a middle band to move and to widen
            e->setGain(0.0f);
            e->reset();
        }
        c.set(eq);
        unsigned seed = 7u;
        bool changed = false;
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock), plainL(kBlock), plainR(kBlock);
        for (int b = 0; b < 20; ++b) {
            for (float& x : in) {
                seed = seed * 1664525u + 1013904223u;
                x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
            }
            eq.process(in.data(), in.data() + kBlock, in.data(), outL.data(), outR.data());
            plain.process(in.data(), in.data() + kBlock, in.data(), plainL.data(), plainR.data());
            ASSERT_EQ(outL, outR) << c.name << ", block " << b;
            changed = changed || outL != plainL;
        }
        EXPECT_TRUE(changed) << c.name;
    }
}

// Before its frequency and width are first set the middle band runs at 700 Hz and Q 1.0377753: its
// response is that one peak's.
TEST(PalomarPEQ, TheMiddleBandIsBuiltAtSevenHundredHertzAndItsOwnQ) {
    PalomarPEQ eq(kBlock, kRate);
    eq.setMid(12.0f);
    eq.setGain(0.0f);
    eq.reset();
    for (float hz : {300.0f, 700.0f, 1500.0f}) {
        BqPeak reference(12.0f, 700.0f, 1.0377753f, kRate);
        const float expected = filtertest::sineGainDb(
            [&reference](float* left, float*) {
                for (int i = 0; i < kBlock; ++i) {
                    left[i] = reference.processSample(left[i]);
                }
            },
            hz, kBlock, kRate);
        EXPECT_NEAR(gainDb(eq, hz), expected, 0.002f) << hz << " Hz";
    }
}

// The mid width control becomes Q = 5.8 x + 0.2: 1.36 at 0.2, 2.52 at 0.4, 3.68 at 0.6, and past the
// unit's range 0.2 at 0 and 6 at 1. With the
// other bands flat, the parametric's response is that of one peak of that Q, on its skirts too.
TEST(PalomarPEQ, TheMidWidthControlGivesTheQOfItsLaw) {
    const struct {
        float control;
        float q;
    } cases[] = {{0.2f, 1.36f}, {0.4f, 2.52f}, {0.6f, 3.68f}, {0.0f, 0.2f}, {1.0f, 6.0f}};
    for (const auto& c : cases) {
        PalomarPEQ eq(kBlock, kRate);
        eq.setMid(12.0f);
        eq.setMidFreq(1100.0f);
        eq.setMidQ(c.control);
        eq.setGain(0.0f);
        eq.reset();
        for (float hz : {700.0f, 1100.0f, 1600.0f}) {
            BqPeak reference(12.0f, 1100.0f, c.q, kRate);
            const float expected = filtertest::sineGainDb(
                [&reference](float* left, float*) {
                    for (int i = 0; i < kBlock; ++i) {
                        left[i] = reference.processSample(left[i]);
                    }
                },
                hz, kBlock, kRate);
            EXPECT_NEAR(gainDb(eq, hz), expected, 0.002f) << "control " << c.control << " at " << hz << " Hz";
        }
    }
}

// The graphic channels' amplitudes and output gain glide through one-poles of 49.73592 Hz at the block
// rate, one step a block: a fresh five-band channel rises from 0 toward unity, a reset one from unity
// toward a new setting, step for step as such a smoother does; the seven-band gain glides the same way.
TEST(PalomarGraphicEq, TheBandsAndGainGlideAtFortyNineSevenHertzAtTheBlockRate) {
    const float blockRate = kRate / static_cast<float>(kBlock);
    std::vector<float> block(kBlock, 0.0f);
    const auto run = [&block](auto& eq) {
        eq.process(block.data(), block.data() + kBlock, block.data(), block.data(), block.data());
    };
    PalomarFiveBandEq1 fresh(kBlock, kRate);
    SmoothedValue rising(0.0f, 49.73592f, blockRate);
    rising.setTarget(1.0f);
    for (int b = 0; b < 6; ++b) {
        run(fresh);
        const float expected = rising.process();
        for (std::size_t band = 0; band < 5; ++band) {
            EXPECT_EQ(fresh.getChannel(0).getBandAmplitude(band), expected) << "block " << b << ", band " << band;
        }
        EXPECT_EQ(fresh.getChannel(1).getGain(), expected) << "block " << b;
    }

    PalomarFiveBandEq1 mid(kBlock, kRate);
    mid.reset();
    mid.setMid(12.0f);
    SmoothedValue toMid(1.0f, 49.73592f, blockRate);
    toMid.setTarget(std::pow(10.0f, 12.0f / 40.0f));
    PalomarSevenBandEq seven(kBlock, kRate);
    seven.setGain(-12.0f);
    SmoothedValue toGain(1.0f, 49.73592f, blockRate);
    toGain.setTarget(std::pow(10.0f, -12.0f / 20.0f));
    // A seven-band band told to glide does so the same way; one set at once stands there from the
    // first block.
    seven.setBand3(6.0f, false);
    SmoothedValue toBand(1.0f, 49.73592f, blockRate);
    toBand.setTarget(std::pow(10.0f, 6.0f / 40.0f));
    seven.setBand5(-6.0f, true);
    const float atOnce = std::pow(10.0f, -6.0f / 40.0f);
    for (int b = 0; b < 6; ++b) {
        run(mid);
        run(seven);
        EXPECT_EQ(mid.getChannel(0).getBandAmplitude(2), toMid.process()) << "block " << b;
        EXPECT_EQ(seven.getChannel(0).getGain(), toGain.process()) << "block " << b;
        EXPECT_EQ(seven.getChannel(1).getBandAmplitude(2), toBand.process()) << "block " << b;
        EXPECT_EQ(seven.getChannel(1).getBandAmplitude(4), atOnce) << "block " << b;
    }
}

// Each graphic block is its steps, rebuilt from the bands' figures: every amplitude and the output gain
// take one step of their 49.73592 Hz glide (the five-band's from 0, the seven-band's standing at 1),
// each peak takes its amplitude, the bands run one after another over the whole block, and the output
// is the gain times the result; each side on its own input, bit for bit, while settings glide and jump.
struct GraphicReference {
    std::vector<BqPeak> bands;
    std::vector<SmoothedValue> amplitudes;
    SmoothedValue gain;
    GraphicReference(const std::vector<std::pair<float, float>>& centres, float start)
        : gain(start, 49.73592f, kRate / static_cast<float>(kBlock)) {
        for (const auto& [hz, q] : centres) {
            bands.emplace_back(0.0f, hz, q, kRate);
            amplitudes.emplace_back(start, 49.73592f, kRate / static_cast<float>(kBlock));
            amplitudes.back().setTarget(1.0f);
        }
        gain.setTarget(1.0f);
    }
    void run(std::vector<float>& block) {
        for (std::size_t b = 0; b < bands.size(); ++b) {
            bands[b].setGainLinear(amplitudes[b].process());
        }
        const float g = gain.process();
        for (BqPeak& band : bands) {
            for (float& x : block) {
                x = band.processSample(x);
            }
        }
        for (float& x : block) {
            x *= g;
        }
    }
};

template <typename Eq>
void expectTheBlockIsItsSteps(const char* name, const std::vector<std::pair<float, float>>& centres, float start,
                              const std::function<void(Eq&, GraphicReference&, int)>& change) {
    SCOPED_TRACE(name);
    Eq eq(kBlock, kRate);
    GraphicReference left(centres, start), right(centres, start);
    unsigned seed = 17u;
    for (int b = 0; b < 24; ++b) {
        change(eq, left, b);
        change(eq, right, b);
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            seed = seed * 1664525u + 1013904223u;
            inL[static_cast<std::size_t>(i)] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            inR[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.09f * static_cast<float>(b * kBlock + i));
        }
        eq.process(inL.data(), inL.data() + kBlock, inR.data(), outL.data(), outR.data());
        left.run(inL);
        right.run(inR);
        ASSERT_EQ(outL, inL) << "left, block " << b;
        ASSERT_EQ(outR, inR) << "right, block " << b;
    }
}

TEST(PalomarGraphicEq, EachBlockIsItsBandsInSeriesAtTheirGlidingAmplitudes) {
    const auto toward = [](GraphicReference& r, std::size_t band, float db) {
        r.amplitudes[band].setTarget(std::pow(10.0f, db / 40.0f));
    };
    expectTheBlockIsItsSteps<PalomarFiveBandEq1>(
        "PalomarFiveBandEq1",
        {{80.0f, 1.171f}, {240.0f, 1.938f}, {750.0f, 2.128f}, {2200.0f, 0.6733f}, {6600.0f, 1.0f}}, 0.0f,
        [&](PalomarFiveBandEq1& eq, GraphicReference& r, int b) {
            if (b == 8) {
                eq.setLow(6.0f);
                eq.setLowMid(-4.0f);
                eq.setMid(9.0f);
                eq.setHighMid(-9.0f);
                eq.setHigh(3.0f);
                eq.setGain(-3.0f);
                const float dbs[] = {6.0f, -4.0f, 9.0f, -9.0f, 3.0f};
                for (std::size_t k = 0; k < 5; ++k) {
                    toward(r, k, dbs[k]);
                }
                r.gain.setTarget(std::pow(10.0f, -3.0f / 20.0f));
            }
        });
    expectTheBlockIsItsSteps<PalomarSevenBandEq>(
        "PalomarSevenBandEq",
        {{95.64f, 1.25f},
         {204.35f, 1.3f},
         {393.99f, 1.3f},
         {790.37f, 1.5f},
         {1550.04f, 1.3f},
         {3304.71f, 1.35f},
         {6600.0f, 0.7f}},
        1.0f, [&](PalomarSevenBandEq& eq, GraphicReference& r, int b) {
            if (b == 6) {
                eq.setBand1(5.0f, false);
                eq.setBand2(-7.0f, true);
                eq.setBand3(8.0f, false);
                eq.setBand4(-5.0f, true);
                eq.setBand5(10.0f, false);
                eq.setBand6(-11.0f, true);
                eq.setBand7(4.0f, false);
                eq.setGain(6.0f);
                const float dbs[] = {5.0f, -7.0f, 8.0f, -5.0f, 10.0f, -11.0f, 4.0f};
                for (std::size_t k = 0; k < 7; ++k) {
                    toward(r, k, dbs[k]);
                    if (k % 2 == 1) {
                        r.amplitudes[k].setImmediate(std::pow(10.0f, dbs[k] / 40.0f));
                    }
                }
                r.gain.setTarget(std::pow(10.0f, 6.0f / 20.0f));
            }
            // The flags swapped, so that every band is held both ways.
            if (b == 14) {
                eq.setBand1(-4.0f, true);
                eq.setBand2(6.0f, false);
                eq.setBand3(-3.0f, true);
                eq.setBand4(7.0f, false);
                eq.setBand5(-9.0f, true);
                eq.setBand6(2.0f, false);
                eq.setBand7(-6.0f, true);
                const float dbs[] = {-4.0f, 6.0f, -3.0f, 7.0f, -9.0f, 2.0f, -6.0f};
                for (std::size_t k = 0; k < 7; ++k) {
                    toward(r, k, dbs[k]);
                    if (k % 2 == 0) {
                        r.amplitudes[k].setImmediate(std::pow(10.0f, dbs[k] / 40.0f));
                    }
                }
            }
        });
}

// The parametric's output gain glides with a 0.008 s time constant, a step a sample: with the bands
// flat, a steady input comes out times that smoother's value sample by sample.
TEST(PalomarPEQ, TheOutputGainGlidesWithItsEightMillisecondSmoother) {
    PalomarPEQ eq(kBlock, kRate);
    eq.setGain(0.0f);
    eq.reset();
    eq.setGain(-12.0f);
    SmoothedValue expected(1.0f, TimeConstantSec{0.008f}, kRate);
    expected.setTarget(std::pow(10.0f, -12.0f / 20.0f));
    std::vector<float> left(kBlock), right(kBlock);
    for (int b = 0; b < 8; ++b) {
        std::fill(left.begin(), left.end(), 0.5f);
        std::fill(right.begin(), right.end(), 0.5f);
        eq.process(left.data(), left.data() + kBlock, right.data(), left.data(), right.data());
        for (int i = 0; i < kBlock; ++i) {
            const float g = expected.process();
            // The flat bands hand on 0.5 only to rounding, so the product is near, not exact.
            ASSERT_NEAR(left[static_cast<std::size_t>(i)], 0.5f * g, 2e-6f) << "block " << b << ", sample " << i;
            ASSERT_NEAR(right[static_cast<std::size_t>(i)], 0.5f * g, 2e-6f) << "block " << b << ", sample " << i;
        }
    }
}

// As built, each channel's smoothers stand at 0 with their targets at unity for the three
// amplitudes, 700 Hz for the middle frequency and Q 1.0377753, and the output gain at 0: a fresh
// equaliser given a gain of 0 dB glides all six in from 0, the bass and the output gain a step a
// sample, the rest a step a block, each with its 8 ms time constant. Each side runs its own input
// through its own bands; the one output gain scales both.
TEST(PalomarPEQ, AFreshEqualiserGlidesEveryBandInFromZero) {
    PalomarPEQ eq(kBlock, kRate);
    eq.setGain(0.0f);
    struct Side {
        SmoothedValue bass{0.0f, TimeConstantSec{0.008f}, kRate}, mid{0.0f, TimeConstantSec{0.008f}, kRate / kBlock},
            treble{0.0f, TimeConstantSec{0.008f}, kRate / kBlock}, midHz{0.0f, TimeConstantSec{0.008f}, kRate / kBlock},
            midQ{0.0f, TimeConstantSec{0.008f}, kRate / kBlock};
        BqPeak bassBand{0.0f, 100.0f, 0.7f, kRate}, midBand{0.0f, 700.0f, 0.6f, kRate},
            trebleBand{0.0f, 2500.0f, 0.3f, kRate};
        Side() {
            bass.setTarget(1.0f);
            mid.setTarget(1.0f);
            treble.setTarget(1.0f);
            midHz.setTarget(700.0f);
            midQ.setTarget(1.0377753f);
        }
        void stepBlock() {
            midBand.setAllParameters(mid.process(), midHz.process(), midQ.process());
            trebleBand.setGainLinear(treble.process());
        }
        float sample(float x) {
            bassBand.setGainLinear(bass.process());
            return trebleBand.processSample(midBand.processSample(bassBand.processSample(x)));
        }
    };
    Side leftSide, rightSide;
    SmoothedValue output(0.0f, TimeConstantSec{0.008f}, kRate);
    output.setTarget(1.0f);
    std::vector<float> left(kBlock), right(kBlock), inL(kBlock), inR(kBlock);
    for (int b = 0; b < 12; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.07f * static_cast<float>(b * kBlock + i));
            inR[static_cast<std::size_t>(i)] = 0.3f * std::cos(0.23f * static_cast<float>(b * kBlock + i));
        }
        eq.process(inL.data(), inL.data() + kBlock, inR.data(), left.data(), right.data());
        leftSide.stepBlock();
        rightSide.stepBlock();
        for (int i = 0; i < kBlock; ++i) {
            const float yL = leftSide.sample(inL[static_cast<std::size_t>(i)]);
            const float yR = rightSide.sample(inR[static_cast<std::size_t>(i)]);
            const float g = output.process();
            ASSERT_EQ(left[static_cast<std::size_t>(i)], yL * g) << "block " << b << ", sample " << i;
            ASSERT_EQ(right[static_cast<std::size_t>(i)], yR * g) << "block " << b << ", sample " << i;
        }
    }
}

// A reset clears every band's state, on each side, besides jumping the glides to their targets: an
// equaliser that played a loud noise, once reset, plays bit for bit as a new one given the same
// settings and reset.
template <typename Eq>
void expectResetClearsTheBands(const char* name, const std::function<void(Eq&)>& settings,
                               const std::function<void(Eq&, float*, float*, float*, float*)>& process) {
    SCOPED_TRACE(name);
    unsigned seed = 41u;
    const auto noiseBlock = [&seed](std::vector<float>& left, std::vector<float>& right) {
        for (std::size_t i = 0; i < left.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            left[i] = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
            seed = seed * 1664525u + 1013904223u;
            right[i] = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        }
    };
    Eq used(kBlock, kRate), fresh(kBlock, kRate);
    settings(used);
    settings(fresh);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), freshL(kBlock), freshR(kBlock);
    for (int b = 0; b < 20; ++b) {
        noiseBlock(inL, inR);
        process(used, inL.data(), inR.data(), outL.data(), outR.data());
    }
    used.reset();
    fresh.reset();
    for (int b = 0; b < 8; ++b) {
        for (std::size_t i = 0; i < inL.size(); ++i) {
            inL[i] = 0.3f * std::sin(0.11f * static_cast<float>(b * kBlock) + 0.11f * static_cast<float>(i));
            inR[i] = b == 0 ? 0.0f : -0.2f * std::cos(0.05f * static_cast<float>(b * kBlock + static_cast<int>(i)));
        }
        process(used, inL.data(), inR.data(), outL.data(), outR.data());
        process(fresh, inL.data(), inR.data(), freshL.data(), freshR.data());
        ASSERT_EQ(outL, freshL) << "left, block " << b;
        ASSERT_EQ(outR, freshR) << "right, block " << b;
    }
}

TEST(PalomarEqualisers, AResetClearsEveryBandOnEachSide) {
    const auto graphic = [](auto& eq, float* inL, float* inR, float* outL, float* outR) {
        eq.process(inL, inL + kBlock, inR, outL, outR);
    };
    expectResetClearsTheBands<PalomarFiveBandEq1>(
        "five-band",
        [](PalomarFiveBandEq1& eq) {
            eq.setLow(9.0f);
            eq.setLowMid(-6.0f);
            eq.setMid(12.0f);
            eq.setHighMid(-3.0f);
            eq.setHigh(6.0f);
            eq.setGain(-2.0f);
        },
        graphic);
    expectResetClearsTheBands<PalomarSevenBandEq>(
        "seven-band",
        [](PalomarSevenBandEq& eq) {
            eq.setBand1(12.0f, false);
            eq.setBand2(-9.0f, true);
            eq.setBand3(6.0f, false);
            eq.setBand4(-12.0f, false);
            eq.setBand5(3.0f, true);
            eq.setBand6(-6.0f, false);
            eq.setBand7(9.0f, false);
            eq.setGain(-3.0f);
        },
        graphic);
    expectResetClearsTheBands<PalomarPEQ>(
        "parametric",
        [](PalomarPEQ& eq) {
            eq.setBass(12.0f);
            eq.setMid(-9.0f);
            eq.setTreb(6.0f);
            eq.setMidFreq(1300.0f);
            eq.setMidQ(0.5f);
            eq.setGain(0.0f);
        },
        [](PalomarPEQ& eq, float* inL, float* inR, float* outL, float* outR) { eq.process(inL, inL + kBlock, inR, outL, outR); });
}

TEST(PalomarEqualisers, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {kNaN, -100.0f, -12.0f, 0.0f, 0.5f, 12.0f, 100.0f, 5000.0f};
    for (float v : values) {
        PalomarFiveBandEq1 five(kBlock, kRate);
        PalomarSevenBandEq seven(kBlock, kRate);
        PalomarPEQ peq(kBlock, kRate);
        for (auto set : {&PalomarFiveBandEq1::setLow, &PalomarFiveBandEq1::setLowMid, &PalomarFiveBandEq1::setMid,
                         &PalomarFiveBandEq1::setHighMid, &PalomarFiveBandEq1::setHigh, &PalomarFiveBandEq1::setGain}) {
            (five.*set)(v);
        }
        for (auto set : {&PalomarSevenBandEq::setBand1, &PalomarSevenBandEq::setBand2, &PalomarSevenBandEq::setBand3,
                         &PalomarSevenBandEq::setBand4, &PalomarSevenBandEq::setBand5, &PalomarSevenBandEq::setBand6,
                         &PalomarSevenBandEq::setBand7}) {
            (seven.*set)(v, true);
        }
        seven.setGain(v);
        for (auto set : {&PalomarPEQ::setBass, &PalomarPEQ::setMid, &PalomarPEQ::setTreb, &PalomarPEQ::setMidFreq,
                         &PalomarPEQ::setMidQ, &PalomarPEQ::setGain}) {
            (peq.*set)(v);
        }
        // The parametric's output gain, held within ±12 dB: its output is measured against it.
        const float peqGain = std::pow(10.0f, std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 12.0f) / 20.0f);
        std::vector<float> left(kBlock), right(kBlock);
        unsigned seed = 6u;
        float peak = 0.0f;
        AllocationCounter allocations;
        for (int b = 0; b < 60; ++b) {
            for (int which = 0; which < 3; ++which) {
                for (std::size_t i = 0; i < left.size(); ++i) {
                    seed = seed * 1664525u + 1013904223u;
                    left[i] = right[i] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
                }
                if (which == 0) {
                    five.process(left.data(), left.data() + kBlock, right.data(), left.data(), right.data());
                } else if (which == 1) {
                    seven.process(left.data(), left.data() + kBlock, right.data(), left.data(), right.data());
                } else {
                    peq.process(left.data(), left.data() + kBlock, right.data(), left.data(), right.data());
                }
                const float scale = which == 2 ? peqGain : 1.0f;
                for (float y : left) {
                    peak = std::isfinite(y) ? std::fmax(peak, std::fabs(y) / scale) : std::numeric_limits<float>::infinity();
                }
            }
        }
        EXPECT_EQ(allocations.count(), 0u);
        EXPECT_LT(peak, 100.0f) << v;
    }
}

} // namespace
