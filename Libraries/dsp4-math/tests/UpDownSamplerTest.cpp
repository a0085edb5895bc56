#include <gtest/gtest.h>

#include "DspMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "dsp4-math/BbdLine.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/UpDownSamplerEngines.h"

namespace {

using Sampler = UpDownSampler;
using upsamplefilters::Section;

constexpr double kBaseRate = 44100.0;
constexpr double kPi = 3.141592653589793;

TEST(UpDownSampler, ResamplersRepeatAndKeepEveryFactorthSample) {
    const Upsampler up;
    const Downsampler down;

    const float pair[] = {1.0f, 2.0f};
    float repeated[6] = {};
    up.upsample(pair, repeated, 2, 3);
    EXPECT_EQ(std::vector<float>(repeated, repeated + 6), (std::vector<float>{1, 1, 1, 2, 2, 2}));

    const float six[] = {1, 2, 3, 4, 5, 6};
    float kept[2] = {};
    down.downsample(six, kept, 2, 3);
    EXPECT_EQ(kept[0], 1.0f);
    EXPECT_EQ(kept[1], 4.0f);

    // Counts that are not a multiple of the four-sample unrolling, and a round trip.
    for (int count : {1, 5, 7, 9}) {
        for (int factor : {1, 2, 5, 8}) {
            std::vector<float> in(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                in[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
            }
            std::vector<float> high(static_cast<std::size_t>(count * factor), -1.0f);
            up.upsample(in.data(), high.data(), count, factor);
            for (int i = 0; i < count * factor; ++i) {
                ASSERT_EQ(high[static_cast<std::size_t>(i)], static_cast<float>(i / factor + 1))
                    << "count " << count << " factor " << factor << " at " << i;
            }
            std::vector<float> back(static_cast<std::size_t>(count), -1.0f);
            down.downsample(high.data(), back.data(), count, factor);
            EXPECT_EQ(back, in) << "count " << count << " factor " << factor;
        }
    }
}

struct SelectionCase {
    int blockSize;
    int factor;
    int order;
    std::type_index expected;
    int expectedFactor;
};

TEST(UpDownSampler, SelectsThePairByFactorOrderAndBlockSize) {
    const SelectionCase cases[] = {
        {512, 2, 8, typeid(Sampler::UpSampleFilter28), 2},
        {8, 2, 8, typeid(Sampler::UpSampleFilter28SBS), 2},
        {9, 2, 8, typeid(Sampler::UpSampleFilter28), 2},
        {512, 2, 12, typeid(Sampler::UpSampleFilter212), 2},
        {1, 2, 12, typeid(Sampler::UpSampleFilter212SBS), 2},
        {512, 3, 6, typeid(Sampler::UpSampleFilter36), 3},
        {4, 3, 6, typeid(Sampler::UpSampleFilter36), 3},
        {512, 3, 10, typeid(Sampler::UpSampleFilter310), 3},
        {8, 3, 10, typeid(Sampler::UpSampleFilter310SBS), 3},
        {512, 4, 6, typeid(Sampler::UpSampleFilter46), 4},
        {2, 4, 6, typeid(Sampler::UpSampleFilter46), 4},
        {512, 4, 10, typeid(Sampler::UpSampleFilter410), 4},
        {8, 4, 10, typeid(Sampler::UpSampleFilter410SBS), 4},
        {512, 4, 12, typeid(Sampler::UpSampleFilter412), 4},
        {8, 4, 12, typeid(Sampler::UpSampleFilter412SBS), 4},
        {512, 5, 6, typeid(Sampler::UpSampleFilter56), 5},
        {512, 5, 10, typeid(Sampler::UpSampleFilter510), 5},
        {3, 5, 10, typeid(Sampler::UpSampleFilter510SBS), 5},
        {512, 8, 10, typeid(Sampler::UpSampleFilter810), 8},
        {8, 8, 10, typeid(Sampler::UpSampleFilter810SBS), 8},
        // Unsupported pairs: the 3x order-10 filters whatever the block size, factor kept.
        {512, 6, 10, typeid(Sampler::UpSampleFilter310), 6},
        {4, 6, 10, typeid(Sampler::UpSampleFilter310), 6},
        {512, 2, 10, typeid(Sampler::UpSampleFilter310), 2},
        {512, 1, 210, typeid(Sampler::UpSampleFilter310), 1},
        // A factor below 1 cannot size a buffer; it is stored as 1.
        {512, 0, 8, typeid(Sampler::UpSampleFilter310), 1},
        {512, -3, 10, typeid(Sampler::UpSampleFilter310), 1},
    };
    for (const auto& c : cases) {
        Sampler sampler(c.blockSize, c.factor, c.order);
        const std::string name =
            std::to_string(c.blockSize) + "/" + std::to_string(c.factor) + "/" + std::to_string(c.order);
        ASSERT_NE(sampler.getUpFilter(), nullptr) << name;
        ASSERT_NE(sampler.getDownFilter(), nullptr) << name;
        EXPECT_NE(sampler.getUpFilter(), sampler.getDownFilter()) << name << ": up and down need their own state";
        EXPECT_EQ(std::type_index(typeid(*sampler.getUpFilter())), c.expected) << name;
        EXPECT_EQ(std::type_index(typeid(*sampler.getDownFilter())), c.expected) << name;
        EXPECT_EQ(sampler.getFactor(), c.expectedFactor) << name;
        EXPECT_EQ(sampler.getBlockSize(), c.blockSize) << name;
        EXPECT_EQ(sampler.getUpsampledSize(), c.blockSize * c.expectedFactor) << name;
    }
}

// The design figures of every table (-3 dB point, stop-band start and depth), at factor x 44.1 kHz,
// with the top of its flat pass band and the margin its stop band is held to. The 3x order-10 set
// of the amp chains is flat within 0.1 dB to 0.15 x 3fs (19845 Hz) and at least 70 dB down from
// fs/2 on; the others are held flat to 15 kHz, their depths within 1.5 dB.
struct TableCase {
    const char* name;
    int factor;
    float inputGain;
    const Section* sections;
    int numSections;
    double minus3dbHz;
    double stopFromHz;
    double stopDb;
    double flatToHz = 15000.0;
    double stopMarginDb = 1.5;
};

const TableCase kTables[] = {
    {"28", 2, 1.0f, upsamplefilters::kSections28, 4, 20100, 22050, 60},
    {"212", 2, 1.0f, upsamplefilters::kSections212, 6, 20000, 22050, 100},
    {"36", 3, upsamplefilters::kInputGain36, upsamplefilters::kSections36, 3, 17500, 24000, 60},
    {"46", 4, upsamplefilters::kInputGain46, upsamplefilters::kSections46, 3, 16900, 22050, 52},
    {"56", 5, upsamplefilters::kInputGain56, upsamplefilters::kSections56, 3, 16900, 22050, 52},
    {"310", 3, 1.0f, upsamplefilters::kSections310, 5, 20300, 22050, 70, 0.15 * 3.0 * kBaseRate, 0.5},
    {"410", 4, 1.0f, upsamplefilters::kSections410, 5, 20200, 22050, 70},
    {"412", 4, 1.0f, upsamplefilters::kSections412, 6, 19200, 22050, 100},
    {"510", 5, 1.0f, upsamplefilters::kSections510, 5, 20300, 22050, 70},
    {"810", 8, 1.0f, upsamplefilters::kSections810, 5, 20200, 22050, 70},
};

// |H| of the stored single-precision coefficients, evaluated in double.
double magnitude(const TableCase& t, double freqHz) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * freqHz / (t.factor * kBaseRate));
    const std::complex<double> z2 = z1 * z1;
    std::complex<double> h = t.inputGain;
    for (int i = 0; i < t.numSections; ++i) {
        const Section& s = t.sections[i];
        h *= (double(s.b0) + double(s.b1) * z1 + double(s.b2) * z2) / (1.0 + double(s.a1) * z1 + double(s.a2) * z2);
    }
    return std::abs(h);
}

using dspmeasure::toDb;

TEST(UpDownSampler, EveryTableMeetsItsDcGainCornerAndStopBand) {
    for (const auto& t : kTables) {
        const double rate = t.factor * kBaseRate;
        const double dc = magnitude(t, 0.0);
        EXPECT_GE(dc, 0.988) << t.name;
        EXPECT_LE(dc, 0.9945) << t.name;

        // Pass band: within the 0.1 dB ripple (plus the scaling of the fixed tables) to its top.
        for (double f = 0.0; f <= t.flatToHz; f += 5.0) {
            ASSERT_NEAR(toDb(magnitude(t, f)), -0.05, 0.07) << t.name << " at " << f << " Hz";
        }

        // -3 dB point, found by bisection on the monotonic edge above 15 kHz.
        double lo = 15000.0;
        double hi = t.stopFromHz;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (toDb(magnitude(t, mid)) > -3.0 ? lo : hi) = mid;
        }
        EXPECT_NEAR(lo, t.minus3dbHz, 300.0) << t.name;

        // Stop band: the whole range from its start to half the oversampled rate. The fixed
        // 2x order-8 table reaches 58.8 dB at 22.05 kHz, hence the wider margin of most tables.
        double worst = 0.0;
        for (double f = t.stopFromHz; f <= rate / 2.0; f += 5.0) {
            worst = std::max(worst, magnitude(t, f));
        }
        EXPECT_LE(toDb(worst), -(t.stopDb - t.stopMarginDb)) << t.name;
    }
}

// Steady-state gain of a filter object on a sine at the oversampled rate.
double measuredGain(Sampler::UpSampleFilter& filter, double freqHz, double rate) {
    constexpr int kSettle = 8192;
    constexpr int kMeasure = 8192;
    std::vector<float> x(kSettle + kMeasure);
    for (std::size_t n = 0; n < x.size(); ++n) {
        x[n] = static_cast<float>(std::sin(2.0 * kPi * freqHz * static_cast<double>(n) / rate));
    }
    std::vector<float> y(x.size());
    filter.process(x.data(), x.data() + x.size(), y.data());
    double inPower = 0.0;
    double outPower = 0.0;
    for (std::size_t n = kSettle; n < x.size(); ++n) {
        inPower += double(x[n]) * x[n];
        outPower += double(y[n]) * y[n];
    }
    return std::sqrt(outPower / inPower);
}

TEST(UpDownSampler, FilterObjectsApplyTheirTables) {
    // One sampler per table, 512-sample blocks; the up filter of each is measured.
    const struct {
        const char* name;
        int factor;
        int order;
    } pairs[] = {{"28", 2, 8},   {"212", 2, 12}, {"36", 3, 6},   {"46", 4, 6},   {"56", 5, 6},
                 {"310", 3, 10}, {"410", 4, 10}, {"412", 4, 12}, {"510", 5, 10}, {"810", 8, 10}};
    for (const auto& p : pairs) {
        const TableCase* table = nullptr;
        for (const auto& t : kTables) {
            if (std::string(t.name) == p.name) {
                table = &t;
            }
        }
        ASSERT_NE(table, nullptr);
        Sampler sampler(512, p.factor, p.order);
        const double rate = p.factor * kBaseRate;
        for (double f : {1000.0, 10000.0, 26000.0, 35000.0}) {
            sampler.getUpFilter()->reset();
            const double measured = measuredGain(*sampler.getUpFilter(), f, rate);
            const double expected = magnitude(*table, f);
            // Deep in the stop band single-precision arithmetic leaves a floor; compare above it.
            constexpr double kFloor = 1e-6;
            const double tolerance = expected < 1e-3 ? 3.0 : 0.05;
            EXPECT_NEAR(toDb(std::max(measured, kFloor)), toDb(std::max(expected, kFloor)), tolerance)
                << p.name << " at " << f << " Hz";
        }
    }
}

// The five- and six-section block kernels against the recurrence written out over their tables,
// sample by sample in float: blocks of uneven lengths (both schedules, an empty one first), in place
// and into another buffer, the state carried across the blocks; processSample is the same step.
// order: how each section of the written recurrence sums its products.
template <typename Cascade, int Sections, typename Kernel>
void expectCascadeKernelRunsTheWrittenRecurrence(SectionSumOrder order,
                                                 const upsamplefilters::Section (&table)[Sections], Kernel kernel) {
    std::mt19937 random(31);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> in(300);
    for (float& x : in) {
        x = sample(random);
    }
    float w1[Sections] = {}, w2[Sections] = {};
    std::vector<float> expected(in.size());
    for (std::size_t n = 0; n < in.size(); ++n) {
        float x = in[n];
        for (int k = 0; k < Sections; ++k) {
            const upsamplefilters::Section& c = table[k];
            const float w = x - c.a1 * w1[k] - c.a2 * w2[k];
            if (order == SectionSumOrder::oldestFirst) {
                x = (c.b2 * w2[k] + c.b1 * w1[k]) + c.b0 * w;
            } else {
                x = (c.b0 * w + c.b1 * w1[k]) + c.b2 * w2[k];
            }
            w2[k] = w1[k];
            w1[k] = w;
        }
        expected[n] = x;
    }
    Cascade separate, inPlace, single;
    std::vector<float> out(in.size()), work = in;
    std::size_t at = 0;
    for (std::size_t length : {std::size_t(0), std::size_t(3), std::size_t(16), std::size_t(100), std::size_t(181)}) {
        kernel(separate, in.data() + at, in.data() + at + length, out.data() + at);
        kernel(inPlace, work.data() + at, work.data() + at + length, work.data() + at);
        at += length;
    }
    ASSERT_EQ(at, in.size());
    for (std::size_t n = 0; n < in.size(); ++n) {
        EXPECT_EQ(out[n], expected[n]) << n;
        EXPECT_EQ(work[n], expected[n]) << n;
        EXPECT_EQ(single.processSample(in[n]), expected[n]) << n;
    }
}

TEST(UpDownSampler, FiveAndSixSectionCascadeKernelsRunTheWrittenRecurrence) {
    {
        SCOPED_TRACE("five sections");
        expectCascadeKernelRunsTheWrittenRecurrence<Sampler::UpSampleFilter310>(
            SectionSumOrder::newestFirst, upsamplefilters::kSections310,
            [](auto& c, const float* f, const float* l, float* o) { processSosCascade5(c, f, l, o); });
    }
    {
        SCOPED_TRACE("six sections");
        expectCascadeKernelRunsTheWrittenRecurrence<Sampler::UpSampleFilter212>(
            SectionSumOrder::newestFirst, upsamplefilters::kSections212,
            [](auto& c, const float* f, const float* l, float* o) { processSosCascade6(c, f, l, o); });
        expectCascadeKernelRunsTheWrittenRecurrence<Sampler::UpSampleFilter412>(
            SectionSumOrder::newestFirst, upsamplefilters::kSections412,
            [](auto& c, const float* f, const float* l, float* o) { processSosCascade6(c, f, l, o); });
    }
}

TEST(UpDownSampler, BucketLineFiltersSumEachSectionOldestFirst) {
    // The bucket line's elliptic low-pass, rows a1, a2, b2, b1, b0; each section sums
    // (b2·w2 + b1·w1) + b0·w.
    constexpr Section kBucketLineSections[6] = {
        {-1.9239713f, 0.92645437f, 1.2256301e-05f, -1.3680202e-05f, 1.2256301e-05f},
        {-1.9329965f, 0.94208175f, 1.0f, -1.8581585f, 1.0f},
        {-1.9448057f, 0.96240646f, 1.0f, -1.9321178f, 1.0f},
        {-1.9545497f, 0.9788463f, 1.0f, -1.9519323f, 1.0f},
        {-1.9614451f, 0.9897642f, 1.0f, -1.9591049f, 1.0f},
        {-1.966852f, 0.99699163f, 1.0f, -1.9616473f, 1.0f},
    };
    expectCascadeKernelRunsTheWrittenRecurrence<BbdLine::Filter>(
        SectionSumOrder::oldestFirst, kBucketLineSections,
        [](auto& c, const float* f, const float* l, float* o) { processSosCascade6(c, f, l, o); });
}

constexpr float kGainTwo = 2.0f;
constexpr upsamplefilters::Section kPassSections[3] = {{0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}};

// The gain cascade kernel scales its input in place before the sections, even into another buffer,
// and returns the last position it wrote (the input itself for an empty range).
TEST(UpDownSampler, ThreeSectionGainCascadeKernelScalesItsInputInPlace) {
    UpDownSampler::GainTableCascade<kGainTwo, kPassSections> cascade;
    float in[3] = {1.0f, -2.0f, 3.5f};
    float out[3] = {};
    EXPECT_EQ(processSosCascade3(cascade, in, in + 3, out), out + 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(in[i], out[i]);
    }
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[1], -4.0f);
    EXPECT_EQ(out[2], 7.0f);
    EXPECT_EQ(processSosCascade3(cascade, in, in, out), in);
    EXPECT_EQ(out[0], 2.0f);
}

// The 22-float record form: the gain, the three sections' states, then their coefficients a1, a2,
// b2, b1, b0; the same in-place gain and return value, and over blocks of every schedule's length
// the same bits as the cascade built from the same table, states carried over into the record's
// own places.
TEST(UpDownSampler, ThreeSectionRecordKernelMatchesTheCascadeItIsFilledFrom) {
    SosCascade3Record pass = SosCascade3Record::of(kGainTwo, kPassSections);
    float in[3] = {1.0f, -2.0f, 3.5f};
    float out[3] = {};
    EXPECT_EQ(processSosCascade3(pass, in, in + 3, out), out + 2);
    EXPECT_EQ(std::vector<float>(in, in + 3), (std::vector<float>{2.0f, -4.0f, 7.0f}));
    EXPECT_EQ(std::vector<float>(out, out + 3), (std::vector<float>{2.0f, -4.0f, 7.0f}));
    EXPECT_EQ(processSosCascade3(pass, in, in, out), in);

    SosCascade3Record record = SosCascade3Record::of(upsamplefilters::kInputGain56, upsamplefilters::kSections56);
    UpDownSampler::UpSampleFilter56 cascade;
    std::uint32_t seed = 7;
    for (int length : {1, 5, 16, 3, 160, 2}) {
        std::vector<float> a(static_cast<std::size_t>(length));
        for (float& x : a) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        }
        std::vector<float> b = a;
        processSosCascade3(record, a.data(), a.data() + length, a.data());
        processSosCascade3(cascade, b.data(), b.data() + length, b.data());
        ASSERT_EQ(a, b) << length;
    }

    const float* block = reinterpret_cast<const float*>(&record);
    float states[3][2];
    cascade.storeStates(states);
    EXPECT_EQ(block[0], upsamplefilters::kInputGain56);
    for (int i = 0; i < 3; ++i) {
        const upsamplefilters::Section& row = upsamplefilters::kSections56[i];
        EXPECT_NE(states[i][0], 0.0f) << i;
        EXPECT_EQ(block[1 + 2 * i], states[i][0]) << i;
        EXPECT_EQ(block[2 + 2 * i], states[i][1]) << i;
        EXPECT_EQ(std::vector<float>(block + 7 + 5 * i, block + 12 + 5 * i),
                  (std::vector<float>{row.a1, row.a2, row.b2, row.b1, row.b0}))
            << i;
    }
    record.reset();
    EXPECT_EQ(std::vector<float>(block + 1, block + 7), std::vector<float>(6, 0.0f));
    EXPECT_EQ(block[21], upsamplefilters::kSections56[2].b0);
}

// The three-section kernels, the sampler's sixth-order objects and the 22-float record alike, against
// the recurrence written out in float over their own tables: the input times the gain, then per
// section w = x - a1 w1 - a2 w2, y = (b0 w + b1 w1) + b2 w2, w2 = w1, w1 = w. Blocks of uneven
// lengths (an empty one among them, which returns its first position and changes nothing), into
// another buffer, whose input is left scaled by the gain, and in place, the states carried across.
template <typename Cascade>
void expectThreeSectionKernelRunsTheWrittenRecurrence(Cascade&& makeCascade, float gain,
                                                      const upsamplefilters::Section (&table)[3]) {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> in(300);
    for (float& x : in) {
        x = sample(random);
    }
    float w1[3] = {}, w2[3] = {};
    std::vector<float> expected(in.size());
    for (std::size_t n = 0; n < in.size(); ++n) {
        float x = in[n] * gain;
        for (int k = 0; k < 3; ++k) {
            const upsamplefilters::Section& c = table[k];
            const float w = x - c.a1 * w1[k] - c.a2 * w2[k];
            x = c.b0 * w + c.b1 * w1[k] + c.b2 * w2[k];
            w2[k] = w1[k];
            w1[k] = w;
        }
        expected[n] = x;
    }
    auto separate = makeCascade();
    auto inPlace = makeCascade();
    std::vector<float> source = in, out(in.size(), -9.0f), work = in;
    std::size_t at = 0;
    for (std::size_t length : {std::size_t(3), std::size_t(0), std::size_t(16), std::size_t(100), std::size_t(181)}) {
        float* const first = source.data() + at;
        float* const written = processSosCascade3(separate, first, first + length, out.data() + at);
        EXPECT_EQ(written, length == 0 ? first : out.data() + at + length - 1) << length;
        processSosCascade3(inPlace, work.data() + at, work.data() + at + length, work.data() + at);
        at += length;
    }
    ASSERT_EQ(at, in.size());
    for (std::size_t n = 0; n < in.size(); ++n) {
        ASSERT_EQ(out[n], expected[n]) << n;
        ASSERT_EQ(work[n], expected[n]) << n;
        ASSERT_EQ(source[n], in[n] * gain) << n;
    }
}

TEST(UpDownSampler, ThreeSectionGainKernelsRunTheWrittenRecurrence) {
    {
        SCOPED_TRACE("36");
        expectThreeSectionKernelRunsTheWrittenRecurrence([] { return UpDownSampler::UpSampleFilter36(); },
                                                         upsamplefilters::kInputGain36, upsamplefilters::kSections36);
    }
    {
        SCOPED_TRACE("56");
        expectThreeSectionKernelRunsTheWrittenRecurrence([] { return UpDownSampler::UpSampleFilter56(); },
                                                         upsamplefilters::kInputGain56, upsamplefilters::kSections56);
    }
    {
        SCOPED_TRACE("56 record");
        expectThreeSectionKernelRunsTheWrittenRecurrence(
            [] { return SosCascade3Record::of(upsamplefilters::kInputGain56, upsamplefilters::kSections56); },
            upsamplefilters::kInputGain56, upsamplefilters::kSections56);
    }
}

// Over blocks of every schedule's length, alternately in place and into another buffer, a state
// block run by its kernel gives the same bits as the reference filter run in place, the states carried
// from call to call; then reset clears the block's first states values and leaves the rows.
template <typename Record, typename Reference, typename Process>
void expectStateBlockMatches(Record& record, Reference& reference, std::uint32_t seed, int states, Process process) {
    const float* block = reinterpret_cast<const float*>(&record);
    bool inPlace = true;
    for (int length : {1, 5, 16, 3, 160, 2, 0, 7}) {
        std::vector<float> a(static_cast<std::size_t>(length));
        for (float& x : a) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        }
        std::vector<float> b = a;
        std::vector<float> out(a.size(), -9.0f);
        if (inPlace) {
            process(record, a.data(), a.data() + length, a.data());
            out = a;
        } else {
            process(record, a.data(), a.data() + length, out.data());
        }
        process(reference, b.data(), b.data() + length, b.data());
        ASSERT_EQ(out, b) << length;
        inPlace = !inPlace;
    }
    EXPECT_NE(block[0], 0.0f);
    record.reset();
    for (int i = 0; i < states; ++i) {
        EXPECT_EQ(block[i], 0.0f) << i;
    }
}

// The 35-float state block: states first, then the rows, and over blocks of every schedule's
// length, in place or into another buffer, the same bits as the cascade of the same table with the
// states carried from call to call.
TEST(UpDownSampler, FiveSectionStateBlockMatchesTheCascadeItIsFilledFrom) {
    SosCascade5Record record = SosCascade5Record::of(upsamplefilters::kSections310);
    const float* block = reinterpret_cast<const float*>(&record);
    EXPECT_EQ(block[10], upsamplefilters::kSections310[0].a1);
    EXPECT_EQ(block[12], upsamplefilters::kSections310[0].b2);
    EXPECT_EQ(block[34], upsamplefilters::kSections310[4].b0);

    UpDownSampler::UpSampleFilter310 cascade;
    expectStateBlockMatches(record, cascade, 11, 10, [](auto& filter, const float* first, const float* last, float* out) {
        processSosCascade5(filter, first, last, out);
    });
    EXPECT_EQ(block[34], upsamplefilters::kSections310[4].b0);
}

// The 42-float block of the bucket line's filters: states first, then the rows, and over blocks
// of every schedule's length, in place or into another buffer, the same bits as the line's filter
// (oldest-first sums) with the states carried from call to call.
TEST(UpDownSampler, SixSectionStateBlockMatchesTheBucketLineFilter) {
    constexpr Section kBucketLineSections[6] = {
        {-1.9239713f, 0.92645437f, 1.2256301e-05f, -1.3680202e-05f, 1.2256301e-05f},
        {-1.9329965f, 0.94208175f, 1.0f, -1.8581585f, 1.0f},
        {-1.9448057f, 0.96240646f, 1.0f, -1.9321178f, 1.0f},
        {-1.9545497f, 0.9788463f, 1.0f, -1.9519323f, 1.0f},
        {-1.9614451f, 0.9897642f, 1.0f, -1.9591049f, 1.0f},
        {-1.966852f, 0.99699163f, 1.0f, -1.9616473f, 1.0f},
    };
    SosCascade6 record = SosCascade6::of(kBucketLineSections);
    const float* block = reinterpret_cast<const float*>(&record);
    EXPECT_EQ(block[12], kBucketLineSections[0].a1);
    EXPECT_EQ(block[14], kBucketLineSections[0].b2);
    EXPECT_EQ(block[41], kBucketLineSections[5].b0);

    // Section k's pair sits at 2k (w1, the newest) and 2k + 1 (w2): after one sample from rest
    // every w1 holds that sample's intermediate value and every w2 is still 0; after the next, each
    // w2 holds the w1 before.
    SosCascade6 impulse = SosCascade6::of(kBucketLineSections);
    const float* state = reinterpret_cast<const float*>(&impulse);
    float x = 1.0f;
    processSosCascade6(impulse, &x, &x + 1, &x);
    EXPECT_EQ(state[0], 1.0f);
    EXPECT_EQ(state[2], kBucketLineSections[0].b0);
    float firstW1[6];
    for (int k = 0; k < 6; ++k) {
        EXPECT_NE(state[2 * k], 0.0f) << k;
        EXPECT_EQ(state[2 * k + 1], 0.0f) << k;
        firstW1[k] = state[2 * k];
    }
    x = 0.0f;
    processSosCascade6(impulse, &x, &x + 1, &x);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(state[2 * k + 1], firstW1[k]) << k;
    }

    BbdLine::Filter filter;
    expectStateBlockMatches(record, filter, 13, 12, [](auto& f, const float* first, const float* last, float* out) {
        processSosCascade6(f, first, last, out);
    });
    EXPECT_EQ(block[41], kBucketLineSections[5].b0);
}

// The sample-and-hold steps repeat each sample `factor` times; the decimating steps keep every
// factor-th sample of the whole groups only (over 3 x 512 + 1 samples the 3x step yields 512).
TEST(UpDownSampler, ResamplingStepsRepeatAndKeepEveryFactorthSample) {
    using Step = void (*)(const float*, const float*, float*);
    const struct {
        int factor;
        Step up;
        Step down;
    } steps[] = {{3, upsample3x, downsample3x}, {4, upsample4x, downsample4x}, {5, upsample5x, downsample5x}};
    for (const auto& step : steps) {
        const float in[3] = {1.0f, 2.0f, 3.0f};
        std::vector<float> up(static_cast<std::size_t>(3 * step.factor), -1.0f);
        step.up(in, in + 3, up.data());
        for (int j = 0; j < 3 * step.factor; ++j) {
            EXPECT_EQ(up[static_cast<std::size_t>(j)], in[j / step.factor]) << step.factor << " " << j;
        }
        const int count = 512 * step.factor + step.factor - 1;
        std::vector<float> ramp(static_cast<std::size_t>(count));
        for (int j = 0; j < count; ++j) {
            ramp[static_cast<std::size_t>(j)] = static_cast<float>(j);
        }
        std::vector<float> down(513, -1.0f);
        step.down(ramp.data(), ramp.data() + count, down.data());
        for (int j = 0; j < 512; ++j) {
            EXPECT_EQ(down[static_cast<std::size_t>(j)], static_cast<float>(j * step.factor))
                << step.factor << " " << j;
        }
        EXPECT_EQ(down[512], -1.0f) << step.factor; // the last, partial group gives nothing
    }
}

TEST(UpDownSampler, ConstantInputSettlesToTheSquaredDcGainThroughThePair) {
    const struct {
        int factor;
        int order;
        const char* table;
    } pairs[] = {{2, 8, "28"},   {2, 12, "212"}, {3, 6, "36"},   {4, 6, "46"},   {5, 6, "56"},
                 {3, 10, "310"}, {4, 10, "410"}, {4, 12, "412"}, {5, 10, "510"}, {8, 10, "810"}};
    for (const auto& p : pairs) {
        double dc = 0.0;
        for (const auto& t : kTables) {
            if (std::string(t.name) == p.table) {
                dc = magnitude(t, 0.0);
            }
        }
        constexpr int kBlock = 64;
        Sampler sampler(kBlock, p.factor, p.order);
        std::vector<float> in(kBlock, 1.0f);
        std::vector<float> work(static_cast<std::size_t>(sampler.getUpsampledSize()));
        std::vector<float> out(kBlock);
        for (int block = 0; block < 100; ++block) {
            sampler.getUpsampler().upsample(in.data(), work.data(), kBlock, sampler.getFactor());
            sampler.getUpFilter()->process(work.data(), work.data() + work.size(), work.data());
            sampler.getDownFilter()->process(work.data(), work.data() + work.size(), work.data());
            sampler.getDownsampler().downsample(work.data(), out.data(), kBlock, sampler.getFactor());
        }
        EXPECT_NEAR(out.back(), dc * dc, 1e-4) << p.table;
        if (std::string(p.table) == "28") {
            EXPECT_NEAR(out.back(), 0.977, 0.001);
        }
    }
}

TEST(UpDownSampler, BlockSingleSampleAndSmallBlockFormsAgree) {
    // The SBS counterpart, the per-sample form and block calls of any split give the same
    // numbers; the gain variants scale the block before their sections.
    std::vector<float> x(300);
    for (std::size_t n = 0; n < x.size(); ++n) {
        x[n] = static_cast<float>(std::sin(0.37 * static_cast<double>(n)) + 0.3 * std::cos(2.1 * n));
    }
    const auto run = [&](Sampler::UpSampleFilter& f, std::size_t split) {
        std::vector<float> y(x.size());
        f.process(x.data(), x.data() + split, y.data());
        f.process(x.data() + split, x.data() + x.size(), y.data() + split);
        return y;
    };

    Sampler::UpSampleFilter412 plain;
    Sampler::UpSampleFilter412SBS small;
    Sampler::UpSampleFilter412 single;
    const auto a = run(plain, 300);
    const auto b = run(small, 7);
    for (std::size_t n = 0; n < x.size(); ++n) {
        ASSERT_EQ(a[n], b[n]) << n;
        ASSERT_EQ(a[n], single.process(x[n])) << n;
    }

    Sampler::UpSampleFilter46 gainBlock;
    Sampler::UpSampleFilter46 gainSingle;
    EXPECT_EQ(gainBlock.getInputGain(), 0.100352f);
    EXPECT_EQ(Sampler::UpSampleFilter36().getInputGain(), 0.21253f);
    std::vector<float> inPlace = x;
    gainBlock.process(inPlace.data(), inPlace.data() + inPlace.size(), inPlace.data());
    for (std::size_t n = 0; n < x.size(); ++n) {
        ASSERT_EQ(inPlace[n], gainSingle.process(x[n])) << n;
    }

    // With a writable input and another output buffer, the input block is scaled in place as well.
    Sampler::UpSampleFilter46 separate;
    Sampler::UpSampleFilter46 separateSingle;
    std::vector<float> input = x;
    std::vector<float> output(x.size());
    separate.process(input.data(), input.data() + input.size(), output.data());
    for (std::size_t n = 0; n < x.size(); ++n) {
        ASSERT_EQ(input[n], x[n] * 0.100352f) << n;
        ASSERT_EQ(output[n], separateSingle.process(x[n])) << n;
    }

    // reset returns to the zero state.
    gainBlock.reset();
    Sampler::UpSampleFilter46 fresh;
    EXPECT_EQ(gainBlock.process(0.5f), fresh.process(0.5f));
}

TEST(UpDownSampler, FilterAroundMatchesTheWholeBlockSequence) {
    // Every pair, at block sizes that fill whole chunks, leave a short last chunk, and select the
    // small-block variants, through a stage with memory across samples and chunks: three blocks
    // of filterAround give the same bits as the up filter, the stage and the down filter over
    // each whole block.
    struct Case {
        int factor;
        int order;
        int blockSize;
    };
    const Case cases[] = {{2, 8, 512},  {2, 12, 512}, {2, 12, 8},  {3, 6, 100},  {3, 10, 512}, {4, 6, 77}, {4, 10, 512},
                          {4, 12, 512}, {4, 12, 5},   {5, 6, 512}, {5, 10, 333}, {8, 10, 512}, {8, 10, 3}, {2, 8, 1}};
    for (const Case& c : cases) {
        Sampler paired(c.blockSize, c.factor, c.order);
        Sampler whole(c.blockSize, c.factor, c.order);
        const int n = paired.getUpsampledSize();
        float pairedMemory = 0.0f;
        float wholeMemory = 0.0f;
        const auto stage = [](float& memory) {
            return [&memory](float* chunk, int count) {
                for (int i = 0; i < count; ++i) {
                    memory = 0.5f * memory + std::tanh(3.0f * chunk[i]);
                    chunk[i] = memory;
                }
            };
        };
        std::vector<float> in(static_cast<std::size_t>(c.blockSize));
        std::vector<float> a(static_cast<std::size_t>(n));
        std::vector<float> b(static_cast<std::size_t>(n));
        for (int block = 0; block < 3; ++block) {
            for (int i = 0; i < c.blockSize; ++i) {
                const int t = block * c.blockSize + i;
                in[static_cast<std::size_t>(i)] =
                    static_cast<float>(0.8 * std::sin(0.05 * t) + 0.1 * std::cos(1.3 * t));
            }
            paired.getUpsampler().upsample(in.data(), a.data(), c.blockSize, c.factor);
            paired.filterAround(a.data(), n, stage(pairedMemory));
            whole.getUpsampler().upsample(in.data(), b.data(), c.blockSize, c.factor);
            whole.getUpFilter()->process(b.data(), b.data() + n, b.data());
            stage(wholeMemory)(b.data(), n);
            whole.getDownFilter()->process(b.data(), b.data() + n, b.data());
            ASSERT_EQ(0, std::memcmp(a.data(), b.data(), sizeof(float) * static_cast<std::size_t>(n)))
                << c.factor << "x order " << c.order << " block " << c.blockSize;
        }
    }
}

TEST(UpDownSampler, UpAndDownFilterPairsMatchEachSamplersOwnFilter) {
    // The same pair (lanes shared, a gain variant among them) and two different pairs (one after
    // the other): each buffer gets what its own up filter, then its own down filter gives, over two
    // calls.
    struct Case {
        int factorA, orderA, factorB, orderB;
    };
    for (const Case& c : {Case{8, 10, 8, 10}, Case{4, 6, 4, 6}, Case{2, 12, 4, 10}}) {
        Sampler a(64, c.factorA, c.orderA);
        Sampler b(64, c.factorB, c.orderB);
        Sampler aAlone(64, c.factorA, c.orderA);
        Sampler bAlone(64, c.factorB, c.orderB);
        const int n = 64 * std::min(c.factorA, c.factorB);
        std::vector<float> x(static_cast<std::size_t>(n));
        std::vector<float> y(static_cast<std::size_t>(n));
        for (int call = 0; call < 2; ++call) {
            for (int i = 0; i < n; ++i) {
                x[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(0.11 * (i + call * n)));
                y[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::cos(0.7 * (i + call * n)));
            }
            std::vector<float> xAlone = x;
            std::vector<float> yAlone = y;
            Sampler::upFilterPair(a, x.data(), b, y.data(), n);
            aAlone.getUpFilter()->process(xAlone.data(), xAlone.data() + n, xAlone.data());
            bAlone.getUpFilter()->process(yAlone.data(), yAlone.data() + n, yAlone.data());
            ASSERT_EQ(0, std::memcmp(x.data(), xAlone.data(), sizeof(float) * x.size())) << c.factorA << c.orderA;
            ASSERT_EQ(0, std::memcmp(y.data(), yAlone.data(), sizeof(float) * y.size())) << c.factorB << c.orderB;
            Sampler::downFilterPair(a, x.data(), b, y.data(), n);
            aAlone.getDownFilter()->process(xAlone.data(), xAlone.data() + n, xAlone.data());
            bAlone.getDownFilter()->process(yAlone.data(), yAlone.data() + n, yAlone.data());
            ASSERT_EQ(0, std::memcmp(x.data(), xAlone.data(), sizeof(float) * x.size())) << "down " << c.factorA;
            ASSERT_EQ(0, std::memcmp(y.data(), yAlone.data(), sizeof(float) * y.size())) << "down " << c.factorB;
        }
    }
}

TEST(UpDownSampler, FourLanePassesMatchTheirTwoLaneSequences) {
    // filterAroundTwo against each sampler's own filterAround, and upFilterPairThen against
    // upFilterPair then processPair of the next cascades: the same pair over several chunks with a
    // short last one, a gain variant, a single short chunk, and two different pairs (one after the
    // other), each over two calls with a stage that remembers across samples and chunks.
    struct Case {
        int blockSize, factorA, orderA, factorB, orderB;
    };
    const auto stage = [](float& memory) {
        return [&memory](float* chunk, int count) {
            for (int i = 0; i < count; ++i) {
                memory = 0.5f * memory + std::tanh(3.0f * chunk[i]);
                chunk[i] = memory;
            }
        };
    };
    for (const Case& c : {Case{77, 8, 10, 8, 10}, Case{512, 5, 10, 5, 10}, Case{100, 4, 6, 4, 6},
                          Case{20, 5, 10, 5, 10}, Case{64, 2, 12, 4, 10}}) {
        Sampler a(c.blockSize, c.factorA, c.orderA);
        Sampler b(c.blockSize, c.factorB, c.orderB);
        Sampler aAlone(c.blockSize, c.factorA, c.orderA);
        Sampler bAlone(c.blockSize, c.factorB, c.orderB);
        Sampler::UpSampleFilter510 aNext, bNext, aNextAlone, bNextAlone;
        const int n = c.blockSize * std::min(c.factorA, c.factorB);
        float memory[4] = {};
        std::vector<float> x(static_cast<std::size_t>(n));
        std::vector<float> y(static_cast<std::size_t>(n));
        for (int call = 0; call < 4; ++call) {
            for (int i = 0; i < n; ++i) {
                x[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(0.11 * (i + call * n)));
                y[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::cos(0.7 * (i + call * n)));
            }
            std::vector<float> xAlone = x;
            std::vector<float> yAlone = y;
            if (call < 2) {
                Sampler::filterAroundTwo(a, x.data(), stage(memory[0]), b, y.data(), stage(memory[1]), n);
                aAlone.filterAround(xAlone.data(), n, stage(memory[2]));
                bAlone.filterAround(yAlone.data(), n, stage(memory[3]));
            } else {
                Sampler::upFilterPairThen<5>(a, x.data(), aNext, b, y.data(), bNext, n);
                Sampler::upFilterPair(aAlone, xAlone.data(), bAlone, yAlone.data(), n);
                Sampler::SectionCascade<5>::processPair(aNextAlone, xAlone.data(), xAlone.data(), bNextAlone,
                                                        yAlone.data(), yAlone.data(), n);
            }
            ASSERT_EQ(0, std::memcmp(x.data(), xAlone.data(), sizeof(float) * x.size())) << c.blockSize << " " << call;
            ASSERT_EQ(0, std::memcmp(y.data(), yAlone.data(), sizeof(float) * y.size())) << c.blockSize << " " << call;
        }
    }
}

// Cascades of one table with states primed apart (each by its own random run), their inputs and
// copies for the per-sample reference.
template <typename Filter> struct WavefrontFixture {
    static constexpr int kCascades = 4;
    Filter wave[kCascades];
    Filter plain[kCascades];
    std::vector<float> input[kCascades];

    WavefrontFixture(int count, std::mt19937& random) {
        std::uniform_real_distribution<float> sample(-1.5f, 1.5f);
        for (int c = 0; c < kCascades; ++c) {
            for (int i = 0; i < 37 + 11 * c; ++i) {
                const float x = sample(random);
                wave[c].process(x);
                plain[c].process(x);
            }
            input[c].resize(static_cast<std::size_t>(count));
            for (float& x : input[c]) {
                x = sample(random);
            }
        }
    }
};

// The wavefront builds a test can reach: the baseline one everywhere, the AVX2 one where the
// build has it and this processor runs it (processWavefront takes it then).
enum class WavefrontBuild { Baseline, Avx2 };

std::vector<WavefrontBuild> wavefrontBuilds() {
    std::vector<WavefrontBuild> builds{WavefrontBuild::Baseline};
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    if (dsp4HasAvx2()) {
        builds.push_back(WavefrontBuild::Avx2);
    }
#endif
    return builds;
}

// The wavefront of one build, with the indices its work alongside was called with.
template <typename Cascade, int Cascades>
std::vector<int> runWavefront(WavefrontBuild build, Cascade* const (&cascades)[Cascades],
                              const float* const (&in)[Cascades], float* const (&out)[Cascades], int count) {
    std::vector<int> calls;
    const auto alongside = [&calls](int i) { calls.push_back(i); };
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    if (build == WavefrontBuild::Avx2) {
        Cascade::processWavefrontAvx2(cascades, in, out, count, alongside);
        return calls;
    }
#endif
    (void)build;
    Cascade::processWavefrontBaseline(cascades, in, out, count, alongside);
    return calls;
}

template <typename Filter> void expectWavefrontMatchesThePerSampleForm(std::mt19937& random, WavefrontBuild build) {
    using Cascade = typename Filter::SectionCascade;
    constexpr int n = Filter::kSectionCount;
    // Lengths around the masked first and last steps (skew times n - 1 each), the serial and
    // wavefront switch-over of the block forms, and long runs.
    const int delay = Cascade::kSkew * (n - 1);
    const int lengths[] = {0,
                           1,
                           2,
                           n - 1,
                           n,
                           delay - 1,
                           delay,
                           delay + 1,
                           2 * delay,
                           2 * delay + 1,
                           Cascade::kWavefrontFrom - 1,
                           Cascade::kWavefrontFrom,
                           255,
                           256,
                           257};
    for (const int cascades : {1, 2, 4}) {
        for (const bool inPlace : {false, true}) {
            for (const int count : lengths) {
                WavefrontFixture<Filter> f(count, random);
                std::vector<float> result[4];
                Cascade* wave[4] = {};
                const float* in[4] = {};
                float* out[4] = {};
                for (int c = 0; c < cascades; ++c) {
                    result[c] = inPlace ? f.input[c] : std::vector<float>(f.input[c].size(), -7.0f);
                    wave[c] = &f.wave[c];
                    in[c] = inPlace ? result[c].data() : f.input[c].data();
                    out[c] = result[c].data();
                }
                std::vector<int> calls;
                if (cascades == 1) {
                    calls = runWavefront<Cascade, 1>(build, {wave[0]}, {in[0]}, {out[0]}, count);
                } else if (cascades == 2) {
                    calls =
                        runWavefront<Cascade, 2>(build, {wave[0], wave[1]}, {in[0], in[1]}, {out[0], out[1]}, count);
                } else {
                    calls =
                        runWavefront<Cascade, 4>(build, {wave[0], wave[1], wave[2], wave[3]},
                                                 {in[0], in[1], in[2], in[3]}, {out[0], out[1], out[2], out[3]}, count);
                }
                const std::string where = std::string(build == WavefrontBuild::Avx2 ? "AVX2, " : "baseline, ") +
                                          std::to_string(n) + " sections, " + std::to_string(cascades) + " cascades, " +
                                          std::to_string(count) + " samples" + (inPlace ? " in place" : "");
                // The work alongside ran once for each sample, in order.
                std::vector<int> expectedCalls(static_cast<std::size_t>(count));
                std::iota(expectedCalls.begin(), expectedCalls.end(), 0);
                ASSERT_EQ(expectedCalls, calls) << where;
                for (int c = 0; c < cascades; ++c) {
                    for (int i = 0; i < count; ++i) {
                        // The sections alone, one sample per call (the gain variants' input gain
                        // is not the cascade's).
                        float expected = 0.0f;
                        const float* x = &f.input[c][static_cast<std::size_t>(i)];
                        f.plain[c].runSerial(x, x + 1, &expected);
                        ASSERT_EQ(0, std::memcmp(&expected, &result[c][static_cast<std::size_t>(i)], sizeof(float)))
                            << where << ", cascade " << c << " at " << i;
                    }
                    // The states carry on: the next samples agree as well.
                    for (int i = 0; i < 2 * n; ++i) {
                        const float x = 0.25f * static_cast<float>(i % 5) - 0.5f;
                        ASSERT_EQ(f.plain[c].process(x), f.wave[c].process(x)) << where << ", cascade " << c;
                    }
                }
            }
        }
    }
}

// Two filters' sections in series as one cascade of eleven: a section count past one eight-lane
// vector.
struct ElevenSections {
    upsamplefilters::Section rows[11];
};

ElevenSections elevenSections() {
    ElevenSections sections{};
    for (int s = 0; s < 5; ++s) {
        sections.rows[s] = upsamplefilters::kSections310[s];
    }
    for (int s = 0; s < 6; ++s) {
        sections.rows[5 + s] = upsamplefilters::kSections212[s];
    }
    return sections;
}

class ElevenSectionCascade final : public Sampler::SectionCascade<11> {
public:
    ElevenSectionCascade() : SectionCascade<11>(elevenSections().rows) {}
};

TEST(UpDownSampler, WavefrontMatchesThePerSampleFormBitForBit) {
    // Every section count in use and both section sum orders, one, two and four cascades, out of
    // place and in place. Both builds of the kernel: the AVX2 one lays two to twenty-four lanes
    // over eight-lane vectors (padded, or with a four-lane vector last), the baseline one over
    // four-lane ones.
    for (const WavefrontBuild build : wavefrontBuilds()) {
        std::mt19937 random(20261220);
        expectWavefrontMatchesThePerSampleForm<Sampler::UpSampleFilter36>(random, build);
        expectWavefrontMatchesThePerSampleForm<Sampler::UpSampleFilter28>(random, build);
        expectWavefrontMatchesThePerSampleForm<Sampler::UpSampleFilter410>(random, build);
        expectWavefrontMatchesThePerSampleForm<Sampler::UpSampleFilter412>(random, build);
        expectWavefrontMatchesThePerSampleForm<BbdLine::Filter>(random, build);
        expectWavefrontMatchesThePerSampleForm<ElevenSectionCascade>(random, build);
    }
}

TEST(UpDownSampler, BlockFormsAroundTheirSwitchOverMatchThePerSampleForm) {
    // process and processPair just below and from the length where they take the wavefront,
    // and filterAround over chunk bounds, against the sections one sample at a time.
    using Cascade5 = Sampler::SectionCascade<5>;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (const int count : {1, Cascade5::kPairWavefrontFrom - 1, Cascade5::kPairWavefrontFrom,
                            Cascade5::kWavefrontFrom - 1, Cascade5::kWavefrontFrom, 100}) {
        Sampler::UpSampleFilter510 single, pairX, pairY, plainX, plainY;
        std::vector<float> x(static_cast<std::size_t>(count));
        std::vector<float> y(x.size());
        for (int call = 0; call < 3; ++call) {
            for (std::size_t i = 0; i < x.size(); ++i) {
                x[i] = sample(random);
                y[i] = sample(random);
            }
            std::vector<float> singleOut = x;
            single.process(singleOut.data(), singleOut.data() + count, singleOut.data());
            std::vector<float> pairXOut(x.size());
            std::vector<float> pairYOut = y;
            Cascade5::processPair(pairY, pairYOut.data(), pairYOut.data(), pairX, x.data(), pairXOut.data(), count);
            for (std::size_t i = 0; i < x.size(); ++i) {
                const float expectedX = plainX.process(x[i]);
                ASSERT_EQ(singleOut[i], expectedX) << count << " at " << i;
                ASSERT_EQ(pairXOut[i], expectedX) << count << " at " << i;
                ASSERT_EQ(pairYOut[i], plainY.process(y[i])) << count << " at " << i;
            }
        }
    }

    for (const int samples : {255, 256, 257, 512, 513}) {
        Sampler sampler(512, 3, 10);
        Sampler::UpSampleFilter310 up, down;
        std::vector<float> work(static_cast<std::size_t>(samples));
        std::vector<float> expected(work.size());
        float memory = 0.0f;
        float expectedMemory = 0.0f;
        for (std::size_t i = 0; i < work.size(); ++i) {
            work[i] = sample(random);
            expectedMemory = 0.5f * expectedMemory + std::tanh(3.0f * up.process(work[i]));
            expected[i] = expectedMemory;
        }
        for (std::size_t i = 0; i < work.size(); ++i) {
            expected[i] = down.process(expected[i]);
        }
        sampler.filterAround(work.data(), samples, [&memory](float* chunk, int count) {
            for (int i = 0; i < count; ++i) {
                memory = 0.5f * memory + std::tanh(3.0f * chunk[i]);
                chunk[i] = memory;
            }
        });
        ASSERT_EQ(0, std::memcmp(work.data(), expected.data(), sizeof(float) * work.size())) << samples;
    }
}

TEST(UpDownSampler, DownFilterAfterMatchesTheCascadeThenTheDownFilter) {
    // A caller's five-section cascade and then the down filter, over several chunks with a short
    // last one, one short chunk, and a pair of another section count (one after the other), each
    // over two calls.
    struct Case {
        int blockSize, factor, order;
    };
    for (const Case& c : {Case{512, 5, 10}, Case{77, 8, 10}, Case{20, 5, 10}, Case{100, 4, 6}}) {
        Sampler paired(c.blockSize, c.factor, c.order);
        Sampler alone(c.blockSize, c.factor, c.order);
        Sampler::UpSampleFilter510 first, firstAlone;
        const int n = paired.getUpsampledSize();
        std::vector<float> x(static_cast<std::size_t>(n));
        for (int call = 0; call < 2; ++call) {
            for (int i = 0; i < n; ++i) {
                x[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(0.13 * (i + call * n)));
            }
            std::vector<float> xAlone = x;
            paired.downFilterAfter<5>(first, x.data(), n);
            firstAlone.process(xAlone.data(), xAlone.data() + n, xAlone.data());
            alone.getDownFilter()->process(xAlone.data(), xAlone.data() + n, xAlone.data());
            ASSERT_EQ(0, std::memcmp(x.data(), xAlone.data(), sizeof(float) * x.size())) << c.blockSize << " " << call;
        }
    }
}

// A serial stage with a state, as the forms beside a wavefront take it: a plain struct.
struct MemoryStage {
    float* work;
    float memory;
    void operator()(int i) {
        memory = 0.5f * memory + std::tanh(3.0f * work[i]);
        work[i] = memory;
    }
};

TEST(UpDownSampler, StagesBesideTheUpAndDownFiltersMatchTheFilterAndTheStageInTurn) {
    // A stage after the up filter (upFilterConsuming) and in front of the down filter
    // (downFilterProducing) against the filter and a pass of the stage one after the other: long
    // blocks in the wavefront, one just past its switch-over (the samples the wavefront leaves for
    // after it), short ones below it, and cascades with an input gain (the plain sequence); each
    // over two calls, so the stage's and the filter's states carry on.
    struct Case {
        int blockSize, factor, order;
    };
    for (const Case& c : {Case{512, 2, 12}, Case{9, 2, 12}, Case{2, 8, 10}, Case{4, 2, 12}, Case{100, 3, 6}}) {
        Sampler besideUp(c.blockSize, c.factor, c.order), plainUp(c.blockSize, c.factor, c.order);
        Sampler besideDown(c.blockSize, c.factor, c.order), plainDown(c.blockSize, c.factor, c.order);
        const int n = besideUp.getUpsampledSize();
        std::vector<float> up(static_cast<std::size_t>(n)), down(up.size());
        MemoryStage afterUp{up.data(), 0.0f}, beforeDown{down.data(), 0.0f};
        float upMemory = 0.0f, downMemory = 0.0f;
        for (int call = 0; call < 2; ++call) {
            for (int i = 0; i < n; ++i) {
                up[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(0.13 * (i + call * n) + 0.4));
            }
            down = up;
            std::vector<float> expectedUp = up, expectedDown = up;
            besideUp.upFilterConsuming(up.data(), n, afterUp);
            besideDown.downFilterProducing(down.data(), n, beforeDown);

            plainUp.getUpFilter()->process(expectedUp.data(), expectedUp.data() + n, expectedUp.data());
            MemoryStage plain{expectedUp.data(), upMemory};
            for (int i = 0; i < n; ++i) {
                plain(i);
            }
            upMemory = plain.memory;
            plain = MemoryStage{expectedDown.data(), downMemory};
            for (int i = 0; i < n; ++i) {
                plain(i);
            }
            downMemory = plain.memory;
            plainDown.getDownFilter()->process(expectedDown.data(), expectedDown.data() + n, expectedDown.data());

            const std::string where = std::to_string(c.blockSize) + " x " + std::to_string(c.factor) + ", order " +
                                      std::to_string(c.order) + ", call " + std::to_string(call);
            ASSERT_EQ(0, std::memcmp(up.data(), expectedUp.data(), sizeof(float) * up.size())) << where;
            ASSERT_EQ(0, std::memcmp(down.data(), expectedDown.data(), sizeof(float) * down.size())) << where;
            ASSERT_EQ(afterUp.memory, upMemory) << where;
            ASSERT_EQ(beforeDown.memory, downMemory) << where;
        }
    }
}

// Two serial stages writing the two down filters' inputs, each from its own stream.
struct TwoMemoryStages {
    MemoryStage a;
    MemoryStage b;
    void operator()(int i) {
        a(i);
        b(i);
    }
};

TEST(UpDownSampler, StagesInFrontOfTheDownFilterPairMatchTheStagesThenThePair) {
    // downFilterPairProducing against every produce and then downFilterPair: both samplers on the
    // same pair (the wavefront), a block of one sample, the cascades with an input gain, and two
    // samplers on different pairs (the plain sequence); each over two calls, so the stages' and the
    // filters' states carry on.
    struct Case {
        int blockSize, factorA, orderA, factorB, orderB;
    };
    for (const Case& c :
         {Case{512, 2, 12, 2, 12}, Case{1, 2, 12, 2, 12}, Case{100, 3, 6, 3, 6}, Case{64, 2, 12, 2, 8}}) {
        Sampler besideA(c.blockSize, c.factorA, c.orderA), besideB(c.blockSize, c.factorB, c.orderB);
        Sampler plainA(c.blockSize, c.factorA, c.orderA), plainB(c.blockSize, c.factorB, c.orderB);
        const int n = besideA.getUpsampledSize();
        std::vector<float> a(static_cast<std::size_t>(n)), b(a.size());
        TwoMemoryStages beside{{a.data(), 0.0f}, {b.data(), 0.0f}};
        float memoryA = 0.0f, memoryB = 0.0f;
        for (int call = 0; call < 2; ++call) {
            for (int i = 0; i < n; ++i) {
                a[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(0.13 * (i + call * n) + 0.4));
                b[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(0.07 * (i + call * n)));
            }
            std::vector<float> expectedA = a, expectedB = b;
            Sampler::downFilterPairProducing(besideA, a.data(), besideB, b.data(), n, beside);

            TwoMemoryStages plain{{expectedA.data(), memoryA}, {expectedB.data(), memoryB}};
            for (int i = 0; i < n; ++i) {
                plain(i);
            }
            memoryA = plain.a.memory;
            memoryB = plain.b.memory;
            Sampler::downFilterPair(plainA, expectedA.data(), plainB, expectedB.data(), n);

            const std::string where = std::to_string(c.blockSize) + ", orders " + std::to_string(c.orderA) + " and " +
                                      std::to_string(c.orderB) + ", call " + std::to_string(call);
            ASSERT_EQ(0, std::memcmp(a.data(), expectedA.data(), sizeof(float) * a.size())) << where;
            ASSERT_EQ(0, std::memcmp(b.data(), expectedB.data(), sizeof(float) * b.size())) << where;
            ASSERT_EQ(beside.a.memory, memoryA) << where;
            ASSERT_EQ(beside.b.memory, memoryB) << where;
        }
    }
}

} // namespace

TEST(UpDownSampler, FilterAroundTwoOverStageCascadesMatchesEachStagesOwnPass) {
    // Two stages' own cascade pairs in the four lanes against each stage's static filterAround:
    // several chunks with a short last one, a single short chunk and a gain variant, each over
    // three calls with a stage that remembers across samples and chunks.
    const auto stage = [](float& memory) {
        return [&memory](float* chunk, int count) {
            for (int i = 0; i < count; ++i) {
                memory = 0.5f * memory + std::tanh(3.0f * chunk[i]);
                chunk[i] = memory;
            }
        };
    };
    const auto run = [&](auto filters, int n) {
        auto [aUp, aDown, bUp, bDown, aUpAlone, aDownAlone, bUpAlone, bDownAlone] = filters;
        float memory[4] = {};
        std::vector<float> x(static_cast<std::size_t>(n));
        std::vector<float> y(static_cast<std::size_t>(n));
        for (int call = 0; call < 3; ++call) {
            for (int i = 0; i < n; ++i) {
                x[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(0.11 * (i + call * n)));
                y[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::cos(0.7 * (i + call * n)));
            }
            std::vector<float> xAlone = x;
            std::vector<float> yAlone = y;
            Sampler::filterAroundTwo(aUp, aDown, x.data(), stage(memory[0]), bUp, bDown, y.data(), stage(memory[1]), n);
            Sampler::filterAround(aUpAlone, aDownAlone, xAlone.data(), n, stage(memory[2]));
            Sampler::filterAround(bUpAlone, bDownAlone, yAlone.data(), n, stage(memory[3]));
            ASSERT_EQ(0, std::memcmp(x.data(), xAlone.data(), sizeof(float) * x.size())) << n << " " << call;
            ASSERT_EQ(0, std::memcmp(y.data(), yAlone.data(), sizeof(float) * y.size())) << n << " " << call;
        }
    };
    for (int n : {3 * 512, 3 * 77, 60}) {
        using F = Sampler::UpSampleFilter310;
        run(std::tuple<F, F, F, F, F, F, F, F>{}, n);
    }
    using G = Sampler::UpSampleFilter36;
    run(std::tuple<G, G, G, G, G, G, G, G>{}, 3 * 100);
}

TEST(UpDownSampler, FilterAroundMiddleMatchesTheWholeBlockSequence) {
    // The up filter, a stage, a middle cascade, another stage and the down filter in skewed chunks
    // against the five passes over the whole block: one, two and several chunks with a short last
    // one, a gain variant and a plain one, and the sampler's own pair (its fallback too), each over
    // three calls with stages that remember across samples and chunks.
    const auto stage = [](float& memory, float drive) {
        return [&memory, drive](float* c, int count) {
            for (int i = 0; i < count; ++i) {
                memory = 0.5f * memory + std::tanh(drive * c[i]);
                c[i] = memory;
            }
        };
    };
    const auto signal = [](std::vector<float>& x, int call) {
        const int n = static_cast<int>(x.size());
        for (int i = 0; i < n; ++i) {
            x[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(0.11 * (i + call * n)));
        }
    };
    const auto check = [&](auto filter, int n) {
        decltype(filter) up, middle, down, upAlone, middleAlone, downAlone;
        float memory[4] = {};
        std::vector<float> x(static_cast<std::size_t>(n));
        for (int call = 0; call < 3; ++call) {
            signal(x, call);
            std::vector<float> alone = x;
            Sampler::filterAroundMiddle(up, middle, down, x.data(), n, stage(memory[0], 3.0f), stage(memory[1], 2.0f));
            float* a = alone.data();
            upAlone.process(a, a + n, a);
            stage(memory[2], 3.0f)(a, n);
            middleAlone.process(a, a + n, a);
            stage(memory[3], 2.0f)(a, n);
            downAlone.process(a, a + n, a);
            ASSERT_EQ(0, std::memcmp(x.data(), alone.data(), sizeof(float) * x.size())) << n << " " << call;
        }
    };
    for (int n : {3 * 512, 600, 3 * 77, 256 + 40, 60, 512}) {
        check(Sampler::UpSampleFilter36{}, n);
        check(Sampler::UpSampleFilter310{}, n);
    }
    struct Case {
        int blockSize, factor, order;
    };
    for (const Case c : {Case{512, 3, 6}, Case{100, 3, 10}}) {
        Sampler paired(c.blockSize, c.factor, c.order);
        Sampler alone(c.blockSize, c.factor, c.order);
        Sampler::UpSampleFilter36 middle, middleAlone;
        const int n = paired.getUpsampledSize();
        float memory[4] = {};
        std::vector<float> x(static_cast<std::size_t>(n));
        for (int call = 0; call < 3; ++call) {
            signal(x, call);
            std::vector<float> y = x;
            paired.filterAroundMiddle(middle, x.data(), n, stage(memory[0], 3.0f), stage(memory[1], 2.0f));
            float* a = y.data();
            alone.getUpFilter()->process(a, a + n, a);
            stage(memory[2], 3.0f)(a, n);
            middleAlone.process(a, a + n, a);
            stage(memory[3], 2.0f)(a, n);
            alone.getDownFilter()->process(a, a + n, a);
            ASSERT_EQ(0, std::memcmp(x.data(), y.data(), sizeof(float) * x.size())) << c.order << " " << call;
        }
    }
}
