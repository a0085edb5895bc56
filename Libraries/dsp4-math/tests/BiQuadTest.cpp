/*
 * Checks the biquad sections from three sides: the frequency response computed from their
 * coefficients, the parameters that setters and getters exchange, and the processing together with
 * the state it leaves behind. Design tests turn a section's coefficients into five doubles in the
 * order a1, a2, b2, b1, b0 and give them to magnitudeDb or compare them with those of a second
 * section. Processing tests mostly drive equal sections along different paths and demand equal
 * output. The state lives in the section, so a test that measures twice with one section calls
 * reset in between.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"
#include "FilterResponse.h"
#include "dsp4-math/AmpShelf.h"
#include "dsp4-math/BiQuadSeries.h"
#include "dsp4-math/BqAllpass.h"
#include "dsp4-math/BqBandPass.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqHighShelfSVQ.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqLowShelfSVQ.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/BqPeak2Double.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/BqPeakProportionalQ.h"
#include "dsp4-math/BqPeakProportionalQDouble.h"

using filtertest::magnitudeDb;

namespace {

// The sample rate of nearly all designs here; half of it, 22050 Hz, is the Nyquist frequency in
// the response tables.
constexpr float kFs = 44100.0f;
// Marks a missing lower bound in a Point, and in both bounds a complete null of the response.
constexpr double kInf = std::numeric_limits<double>::infinity();

using Coeffs = std::array<double, 5>;

// Widening a float to double is exact, so comparing two results with == compares the sections'
// float coefficients without a tolerance.
Coeffs coefficientsOf(const BiQuad& section) {
    float c[5];
    section.getCoefficients(c);
    return {c[0], c[1], c[2], c[3], c[4]};
}

// Lets the section write straight into the array, so it has to be a section whose getCoefficients
// takes a double pointer. The template spares the double sections a common base argument.
template <typename DoubleSection>
Coeffs coefficientsOfDouble(const DoubleSection& section) {
    Coeffs c;
    section.getCoefficients(c.data());
    return c;
}

// An allowed band for the gain at one frequency, both ends included.
struct Point {
    double freqHz;
    double minDb;
    double maxDb;
};

// The design is kept as a function, so the section is built when the loop reaches the case, and a
// temporary section is enough because its coefficients are copied out.
struct ResponseCase {
    std::string name;
    std::function<Coeffs()> design;
    std::vector<Point> points;
};

// The fallback, chosen when the specialization below drops out because a call of setAllParameters
// with three floats does not compile for Section.
template <typename Section, typename = void>
struct hasSetAllParameters : std::false_type {};
// Matches when the call is well formed: void_t then gives void, equal to the default second
// argument, and this more specialized form wins. The call is never evaluated.
template <typename Section>
struct hasSetAllParameters<Section, std::void_t<decltype(std::declval<Section&>().setAllParameters(1.0f, 1.0f, 1.0f))>>
    : std::true_type {};

// near(1000, -3.01, 0.02) allows -3.03 to -2.99 dB. With db = -kInf both ends stay at minus
// infinity, which the response test treats as a null.
Point near(double freqHz, double db, double tolDb) {
    return {freqHz, db - tolDb, db + tolDb};
}
// The lower end is minus infinity while db is finite, so just the upper bound has an effect and
// the case is not taken for a null.
Point below(double freqHz, double db) {
    return {freqHz, -kInf, db};
}

// The single-precision section is held through its base by the equaliser display, hence its
// virtual slots; the double section and its members are plain classes used by value.
static_assert(std::is_polymorphic_v<BiQuad> && std::has_virtual_destructor_v<BiQuad>);
// A virtual function in one of these types would put a table pointer in front of its data and
// break the layout tests further down.
static_assert(!std::is_polymorphic_v<BiQuadDouble> && !std::is_polymorphic_v<BqPeakProportionalQDouble> &&
              !std::is_polymorphic_v<BqHighShelfDouble> && !std::is_polymorphic_v<BqLowShelfDouble>);

} // namespace

// The response each design promises, evaluated from the coefficients the equaliser display
// would read: pass bands at 0 dB, -3 dB at a Butterworth corner, the peak at its centre,
// shelf plateaus at DC and Nyquist with half the shelf gain at the corner.
TEST(BiQuadDesign, ResponseMatchesDesignAtNamedFrequencies) {
    // The value is 1/sqrt(2). A second-order low or high pass has the linear gain Q at its corner,
    // here 0.7071, which is -3.01 dB; with 6 dB of gain that becomes 2.99 dB, inside the 3 ± 0.03
    // asked for below.
    const double butterworthQ = 0.70710678;
    // At a shelf's corner the expected value is the mean of the two plateaus in dB: -4 and +5 dB
    // give 0.5 dB. The double designs get tighter tolerances than the float ones, for instance
    // 1e-6 instead of 0.01 dB at the centre of a peak.
    const std::vector<ResponseCase> cases = {
        {"BqLpf 1 kHz",
         [&] { return coefficientsOf(BqLpf(0.0f, 1000.0f, butterworthQ, kFs)); },
         {near(20, 0, 0.01), near(1000, -3.01, 0.02), below(10000, -40), below(22000, -80)}},
        {"BqLpf +6 dB",
         [&] { return coefficientsOf(BqLpf(6.0f, 5000.0f, butterworthQ, kFs)); },
         {near(20, 6, 0.01), near(5000, 3, 0.03)}},
        {"BqHpf 1 kHz",
         [&] { return coefficientsOf(BqHpf(0.0f, 1000.0f, butterworthQ, kFs)); },
         {below(20, -60), near(1000, -3.01, 0.02), near(15000, 0, 0.01)}},
        {"BqHpf +6 dB",
         [&] { return coefficientsOf(BqHpf(6.0f, 100.0f, butterworthQ, kFs)); },
         {near(10000, 6, 0.01), near(100, 3, 0.03)}},
        {"BqBandPass 1 kHz Q 2",
         [] { return coefficientsOf(BqBandPass(0.0f, 1000.0f, 2.0f, kFs)); },
         {near(1000, 0, 0.01), below(100, -20), below(10000, -20), near(0, -kInf, 0)}},
        {"BqBandPass -6 dB",
         [] { return coefficientsOf(BqBandPass(-6.0f, 3000.0f, 1.0f, kFs)); },
         {near(3000, -6, 0.01)}},
        {"BqPeak +6 dB",
         [] { return coefficientsOf(BqPeak(6.0f, 1000.0f, 1.0f, kFs)); },
         {near(1000, 6, 0.01), near(0, 0, 1e-4), near(22050, 0, 1e-3), below(100, 0.2)}},
        {"BqPeak -9 dB",
         [] { return coefficientsOf(BqPeak(-9.0f, 2000.0f, 2.0f, kFs)); },
         {near(2000, -9, 0.01), near(0, 0, 1e-4)}},
        {"BqPeak2 +6 dB",
         [] { return coefficientsOf(BqPeak2(6.0f, 1000.0f, 1.0f, kFs)); },
         {near(1000, 6, 0.01), near(0, 0, 1e-4), near(22050, 0, 1e-3)}},
        {"BqPeak2 -6 dB",
         [] { return coefficientsOf(BqPeak2(-6.0f, 1000.0f, 1.0f, kFs)); },
         {near(1000, -6, 0.01), near(0, 0, 1e-4)}},
        {"BqPeakProportionalQ +6 dB",
         [] { return coefficientsOf(BqPeakProportionalQ(6.0f, 1000.0f, 1.0f, kFs)); },
         {near(1000, 6, 0.01), near(0, 0, 1e-4)}},
        {"BqHighShelf +6 dB",
         [] { return coefficientsOf(BqHighShelf(6.0f, 1000.0f, 4.0f, kFs)); },
         {near(0, 0, 1e-4), near(1000, 3, 0.02), near(22050, 6, 0.01)}},
        {"BqLowShelf -6 dB",
         [] { return coefficientsOf(BqLowShelf(-6.0f, 300.0f, 4.0f, kFs)); },
         {near(0, -6, 0.01), near(300, -3, 0.02), near(22050, 0, 1e-3)}},
        {"BqHighShelfSVQ +6 dB",
         [&] { return coefficientsOf(BqHighShelfSVQ(6.0f, 1000.0f, butterworthQ, kFs)); },
         {near(0, 0, 1e-4), near(1000, 3, 0.02), near(22050, 6, 0.01)}},
        {"BqLowShelfSVQ +9 dB",
         [&] { return coefficientsOf(BqLowShelfSVQ(9.0f, 200.0f, butterworthQ, kFs)); },
         {near(0, 9, 0.01), near(200, 4.5, 0.02), near(22050, 0, 1e-3)}},
        {"BqPeakDouble +6 dB",
         [] { return coefficientsOfDouble(BqPeakDouble(6.0, 1000.0, 1.0, kFs)); },
         {near(1000, 6, 1e-6), near(0, 0, 1e-9)}},
        {"BqPeakDouble 30 Hz Q 10",
         [] { return coefficientsOfDouble(BqPeakDouble(-12.0, 30.0, 10.0, kFs)); },
         {near(30, -12, 1e-6), near(0, 0, 1e-9), near(60, 0, 0.1)}},
        {"BqPeak2Double +6 dB",
         [] { return coefficientsOfDouble(BqPeak2Double(6.0, 1000.0, 1.0, kFs)); },
         {near(1000, 6, 1e-6), near(0, 0, 1e-9)}},
        {"BqPeakProportionalQDouble -6 dB",
         [] { return coefficientsOfDouble(BqPeakProportionalQDouble(-6.0, 1000.0, 1.0, kFs)); },
         {near(1000, -6, 1e-6), near(0, 0, 1e-9)}},
        {"BqHighShelfDouble +6 dB",
         [] { return coefficientsOfDouble(BqHighShelfDouble(6.0f, 1000.0f, 4.0f, kFs)); },
         {near(0, 0, 1e-6), near(1000, 3, 0.01), near(22050, 6, 1e-3)}},
        {"BqLowShelfDouble -6 dB",
         [] { return coefficientsOfDouble(BqLowShelfDouble(-6.0, 300.0, 4.0, kFs)); },
         {near(0, -6, 1e-3), near(300, -3, 0.01), near(22050, 0, 1e-6)}},
        {"AmpShelf 0 dB to -6 dB at 2 kHz",
         [] { return coefficientsOf(AmpShelf(0.0f, -6.0f, 2000.0f, kFs)); },
         {near(0, 0, 1e-3), near(2000, -3, 0.01), near(22050, -6, 1e-3)}},
        {"AmpShelf -4 dB to +5 dB at 500 Hz",
         [] { return coefficientsOf(AmpShelf(-4.0f, 5.0f, 500.0f, kFs)); },
         {near(0, -4, 1e-3), near(500, 0.5, 0.01), near(22050, 5, 1e-3)}},
        {"BqAllpass 1 kHz",
         [] { return coefficientsOf(BqAllpass(1000.0f, 0.7f, kFs)); },
         {near(50, 0, 1e-4), near(1000, 0, 1e-4), near(12000, 0, 1e-4)}},
    };
    for (const ResponseCase& c : cases) {
        // Designed once per case; the points then read the same five numbers.
        const Coeffs coeffs = c.design();
        for (const Point& p : c.points) {
            const double db = magnitudeDb(coeffs.data(), p.freqHz);
            // A null computed in floating point seldom comes out as exactly minus infinity, so the
            // band test would fail on the rounding residue. Anything under -120 dB is accepted
            // instead, and the band checks are skipped.
            if (p.minDb == -kInf && p.maxDb == -kInf) {
                EXPECT_LT(db, -120.0) << c.name << " at " << p.freqHz << " Hz";
                continue;
            }
            // A NaN gain fails here as well, since a comparison with NaN is false.
            EXPECT_GE(db, p.minDb) << c.name << " at " << p.freqHz << " Hz";
            EXPECT_LE(db, p.maxDb) << c.name << " at " << p.freqHz << " Hz";
        }
    }
}

// The same physics measured by running a sine through process(): the recursion applies the
// coefficients it reports.
TEST(BiQuadProcess, SineThroughLowPassIsDownThreeDecibelsAtTheCutoff) {
    BqLpf lpf(0.0f, 2000.0f, 0.70710678f, kFs);
    // Adapts the pointer and count that measuredGainDb hands over to the first, last, output form
    // of process. The section is captured by reference, so its state survives from one call to the
    // next.
    auto run = [&](const float* in, float* out, int n) { lpf.process(in, in + n, out); };
    EXPECT_NEAR(filtertest::measuredGainDb(run, 100.0), 0.0, 0.05);
    // Without the reset the 2 kHz measurement would begin with the decaying remains of the 100 Hz
    // sine.
    lpf.reset();
    EXPECT_NEAR(filtertest::measuredGainDb(run, 2000.0), -3.01, 0.05);
    lpf.reset();
    EXPECT_LT(filtertest::measuredGainDb(run, 16000.0), -30.0);

    // A narrow peak at a low frequency puts the poles close to the unit circle, where rounding in
    // the recursion weighs most; the double section is measured there.
    BqPeakDouble peak(-12.0, 30.0, 10.0, kFs);
    auto runDouble = [&](const float* in, float* out, int n) { peak.process(in, in + n, out); };
    EXPECT_NEAR(filtertest::measuredGainDb(runDouble, 30.0), -12.0, 0.1);
}

// Designing constructors truncate at or above half the sample rate (rule A) or strictly above
// the SVQ shelves' limit (rule B); the design then uses the truncated frequency, and getFreq
// reports it.
TEST(BiQuadDesign, FrequencyTruncationNearNyquist) {
    // Each case compares two designs: one from the requested frequency and one from the frequency
    // that should have been used.
    struct Case {
        std::string name;
        std::function<double()> freq;
        std::function<Coeffs()> coeffs;
        std::function<Coeffs()> expectedCoeffs;
        // 21829.5 Hz is 0.99 times the Nyquist frequency of 22050 Hz. A request of 22000 Hz lies
        // between the two, so it tells the rules apart: BqHpf keeps it and BqHighShelfSVQ lowers
        // it.
        double expectedHz;
    };
    const float q = 0.7f;
    const std::vector<Case> cases = {
        {"BqHpf at 22050 Hz", [&] { return BqHpf(0, 22050, q, kFs).getFreq(); },
         [&] { return coefficientsOf(BqHpf(0, 22050, q, kFs)); },
         [&] { return coefficientsOf(BqHpf(0, 21829.5f, q, kFs)); }, 21829.5},
        {"BqHpf at 44100 Hz", [&] { return BqHpf(0, 44100, q, kFs).getFreq(); },
         [&] { return coefficientsOf(BqHpf(0, 44100, q, kFs)); },
         [&] { return coefficientsOf(BqHpf(0, 21829.5f, q, kFs)); }, 21829.5},
        {"BqHpf at 22000 Hz is kept", [&] { return BqHpf(0, 22000, q, kFs).getFreq(); },
         [&] { return coefficientsOf(BqHpf(0, 22000, q, kFs)); },
         [&] { return coefficientsOf(BqHpf(0, 22000, q, kFs)); }, 22000},
        {"BqPeak at 30000 Hz", [&] { return BqPeak(3, 30000, q, kFs).getFreq(); },
         [&] { return coefficientsOf(BqPeak(3, 30000, q, kFs)); },
         [&] { return coefficientsOf(BqPeak(3, 21829.5f, q, kFs)); }, 21829.5},
        {"BqHighShelfSVQ at 22000 Hz", [&] { return BqHighShelfSVQ(3, 22000, q, kFs).getFreq(); },
         [&] { return coefficientsOf(BqHighShelfSVQ(3, 22000, q, kFs)); },
         [&] { return coefficientsOf(BqHighShelfSVQ(3, 21829.5f, q, kFs)); }, 21829.5},
        {"BqLowShelfSVQ at its limit is kept", [&] { return BqLowShelfSVQ(3, 21829.5f, q, kFs).getFreq(); },
         [&] { return coefficientsOf(BqLowShelfSVQ(3, 21829.5f, q, kFs)); },
         [&] { return coefficientsOf(BqLowShelfSVQ(3, 21829.5f, q, kFs)); }, 21829.5},
        {"BqPeakDouble at 22050 Hz", [&] { return BqPeakDouble(3, 22050, q, kFs).getFreq(); },
         [&] { return coefficientsOfDouble(BqPeakDouble(3, 22050, q, kFs)); },
         [&] { return coefficientsOfDouble(BqPeakDouble(3, 21829.5, q, kFs)); }, 21829.5},
        {"BqHighShelfDouble at 25000 Hz", [&] { return BqHighShelfDouble(3, 25000, q, kFs).getFreq(); },
         [&] { return coefficientsOfDouble(BqHighShelfDouble(3, 25000, q, kFs)); },
         [&] { return coefficientsOfDouble(BqHighShelfDouble(3, 21829.5f, q, kFs)); }, 21829.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.freq(), c.expectedHz, 0.01) << c.name;
        // Exact equality of the coefficients shows that the design itself used the truncated
        // frequency, which the getter alone could not prove.
        EXPECT_EQ(c.coeffs(), c.expectedCoeffs()) << c.name;
    }

    // Only the SVQ shelves' setFreq clamps, silently; their setAllParameters does not.
    BqHighShelfSVQ shelf(3, 1000, q, kFs);
    // 30000 Hz is past both limits, so the setter has to bring it down to 21829.5 Hz.
    shelf.setFreq(30000);
    EXPECT_NEAR(shelf.getFreq(), 21829.5, 0.01);
    // The 1.2 is a gain factor and not a dB value. The frequency is taken as given here, even past
    // Nyquist, so limiting it is up to the caller.
    shelf.setAllParameters(1.2f, 30000, q);
    EXPECT_NEAR(shelf.getFreq(), 30000, 0.01);
    BqHpf hpf(0, 1000, q, kFs);
    // 22040 Hz lies between the SVQ limit and Nyquist, so a clamp at 21829.5 Hz in this setter
    // would show.
    hpf.setFreq(22040);
    EXPECT_NEAR(hpf.getFreq(), 22040, 0.01);
}

TEST(BiQuadDesign, GettersReportTheDesignParameters) {
    struct Case {
        std::string name;
        std::function<std::array<double, 3>()> read; // gain dB, freq Hz, Q
        std::array<double, 3> expected;
    };
    // Reads through the base DesignedBiQuad, so the values come by way of the interface that the
    // float designs share. The double sections further down are read as their own types.
    auto read = [](const DesignedBiQuad& s) { return std::array<double, 3>{s.getGain(), s.getFreq(), s.getQ()}; };
    const std::vector<Case> cases = {
        {"BqHpf", [&] { return read(BqHpf(-3, 800, 0.9f, kFs)); }, {-3, 800, 0.9}},
        {"BqLpf", [&] { return read(BqLpf(4, 800, 0.9f, kFs)); }, {4, 800, 0.9}},
        {"BqBandPass", [&] { return read(BqBandPass(-2, 1200, 3, kFs)); }, {-2, 1200, 3}},
        {"BqPeak", [&] { return read(BqPeak(5, 1200, 3, kFs)); }, {5, 1200, 3}},
        {"BqPeak2", [&] { return read(BqPeak2(-7, 1200, 3, kFs)); }, {-7, 1200, 3}},
        {"BqPeakProportionalQ", [&] { return read(BqPeakProportionalQ(8, 1200, 3, kFs)); }, {8, 1200, 3}},
        {"BqHighShelf", [&] { return read(BqHighShelf(6, 3000, 2, kFs)); }, {6, 3000, 2}},
        {"BqLowShelf", [&] { return read(BqLowShelf(-6, 300, 4, kFs)); }, {-6, 300, 4}},
        {"BqHighShelfSVQ", [&] { return read(BqHighShelfSVQ(6, 3000, 0.5f, kFs)); }, {6, 3000, 0.5}},
        {"BqLowShelfSVQ", [&] { return read(BqLowShelfSVQ(-6, 300, 0.5f, kFs)); }, {-6, 300, 0.5}},
        {"BqPeakDouble",
         [] {
             BqPeakDouble s(5, 1200, 3, kFs);
             return std::array<double, 3>{s.getGain(), s.getFreq(), s.getQ()};
         },
         {5, 1200, 3}},
        {"BqHighShelfDouble",
         [] {
             BqHighShelfDouble s(6, 3000, 2, kFs);
             return std::array<double, 3>{s.getGain(), s.getFreq(), s.getQ()};
         },
         {6, 3000, 2}},
        {"BqLowShelfDouble",
         [] {
             BqLowShelfDouble s(-6, 300, 4, kFs);
             return std::array<double, 3>{s.getGain(), s.getFreq(), s.getQ()};
         },
         {-6, 300, 4}},
    };
    // The tolerances leave room for float arguments and conversions: 0.9f, for example, differs
    // from the double 0.9 by about 2.4e-8, so an exact comparison of Q would fail.
    for (const Case& c : cases) {
        const auto got = c.read();
        EXPECT_NEAR(got[0], c.expected[0], 1e-4) << c.name << " gain";
        EXPECT_NEAR(got[1], c.expected[1], 0.01) << c.name << " freq";
        EXPECT_NEAR(got[2], c.expected[2], 1e-6) << c.name << " Q";
    }
}

TEST(BiQuadDesign, GainArgumentOfSetAllParametersDependsOnTheMember) {
    // BqPeak2 takes dB, BqPeak the factor A = 10^(dB/40): both calls mean +6 dB.
    BqPeak2 peak2(kFs);
    // The same argument position means different things: 6.0 is a dB value here, but as a factor
    // for BqPeak it would mean 40 log10(6), about 31 dB.
    peak2.setAllParameters(6.0f, 1500.0f, 1.0f);
    BqPeak peak(kFs);
    // The factor is 10^0.15, about 1.4125. Its square, about 1.995, is the linear gain at the
    // centre, which is 6 dB.
    peak.setAllParameters(std::pow(10.0f, 6.0f / 40.0f), 1500.0f, 1.0f);
    EXPECT_NEAR(magnitudeDb(coefficientsOf(peak2).data(), 1500.0), 6.0, 0.01);
    EXPECT_NEAR(magnitudeDb(coefficientsOf(peak).data(), 1500.0), 6.0, 0.01);
    EXPECT_NEAR(peak2.getGain(), 6.0f, 1e-4);
    EXPECT_NEAR(peak.getGain(), 6.0f, 1e-4);

    // The SVQ shelves' dB form is the factor form with A = 10^(dB/40).
    BqLowShelfSVQ byDb(kFs);
    byDb.setAllParametersDb(-8.0f, 250.0f, 0.8f);
    BqLowShelfSVQ byFactor(kFs);
    byFactor.setAllParameters(std::pow(10.0f, -8.0f / 40.0f), 250.0f, 0.8f);
    // Exact equality requires the dB form to reach the same float factor, 10^-0.2 or about 0.631,
    // as the pow call above; a different rounding on the way would fail.
    EXPECT_EQ(coefficientsOf(byDb), coefficientsOf(byFactor));
    EXPECT_NEAR(magnitudeDb(coefficientsOf(byDb).data(), 0.0), -8.0, 0.01);
}

TEST(BiQuadDesign, ProportionalQWidensTheBellAsTheGainShrinks) {
    // Ratio of the gain one octave below the centre to the gain at the centre (in dB): a
    // constant-Q bell keeps it roughly constant, a proportional-Q bell widens at small gains.
    auto spread = [](const Coeffs& c) { return magnitudeDb(c.data(), 500.0) / magnitudeDb(c.data(), 1000.0); };
    // spread nears 1 for a very wide bell and 0 for a very narrow one, so the 1 dB bell must give
    // a clearly larger ratio than the 12 dB bell at the same nominal Q.
    const double smallGain = spread(coefficientsOf(BqPeakProportionalQ(1.0f, 1000.0f, 2.0f, kFs)));
    const double largeGain = spread(coefficientsOf(BqPeakProportionalQ(12.0f, 1000.0f, 2.0f, kFs)));
    EXPECT_GT(smallGain, largeGain + 0.2);

    // Setting the factor also sets the dB value that drives the widening.
    BqPeakProportionalQ viaFactor(kFs);
    // The factor is 10^(3/40), about 1.1885. If the dB value stayed at its old setting, the
    // widening would follow the wrong gain and the coefficients would miss those of the 3 dB
    // design.
    viaFactor.setAllParameters(std::pow(10.0f, 3.0f / 40.0f), 1000.0f, 2.0f);
    EXPECT_NEAR(viaFactor.getGain(), 3.0f, 1e-4);
    const Coeffs expected = coefficientsOf(BqPeakProportionalQ(3.0f, 1000.0f, 2.0f, kFs));
    const Coeffs got = coefficientsOf(viaFactor);
    for (int i = 0; i < 5; ++i) {
        // A small tolerance instead of equality, because the factor and the dB value are reached
        // in the opposite order and may round differently.
        EXPECT_NEAR(got[i], expected[i], 1e-6) << i;
    }
    BqPeakProportionalQDouble viaFactorDouble(kFs);
    viaFactorDouble.setGainLinear(std::pow(10.0, 3.0 / 40.0));
    // The double version allows 1e-9 where the float one needs 1e-4.
    EXPECT_NEAR(viaFactorDouble.getGain(), 3.0, 1e-9);
}

TEST(BiQuadDesign, ZeroDecibelPeakIsTransparent) {
    BqPeak peak(0.0f, 1000.0f, 1.0f, kFs);
    float c[5];
    peak.getCoefficients(c);
    // At 0 dB numerator and denominator are the same polynomial, so they cancel to a gain of 1 at
    // every frequency. The leading denominator coefficient is normalized to 1 and not stored,
    // hence b0 is compared with 1.
    EXPECT_EQ(c[4], 1.0f);  // b0 = a0
    EXPECT_EQ(c[3], c[0]);  // b1 = a1
    EXPECT_EQ(c[2], c[1]);  // b2 = a2
    const std::vector<float> x = filtertest::testSignal(512);
    std::vector<float> y(x.size());
    peak.process(x.data(), x.data() + x.size(), y.data());
    for (size_t n = 0; n < x.size(); ++n) {
        // The transfer function cancels exactly, but the recursion subtracts the feedback terms
        // and adds them back in rounded arithmetic, so the output may differ from the input in the
        // last bits.
        ASSERT_NEAR(y[n], x[n], 1e-5) << n;
    }
}

TEST(BiQuadDesign, AllpassShapeAndPhase) {
    // An all-pass has the denominator's coefficients in reverse order as its numerator, which
    // gives unit magnitude at every frequency and leaves just the phase to vary.
    BqAllpass allpass(2000.0f, 0.8f, kFs);
    float c[5];
    allpass.getCoefficients(c);
    EXPECT_EQ(c[2], 1.0f); // b2
    EXPECT_EQ(c[4], c[1]); // b0 = a2
    EXPECT_EQ(c[3], c[0]); // b1 = a1
    // -180° at the centre frequency, 0° at DC.
    EXPECT_NEAR(std::abs(std::arg(filtertest::response(c, 2000.0))), filtertest::kPi, 1e-4);
    // At DC the phase is 0 and not a half turn, so the sign needs no care here.
    EXPECT_NEAR(std::arg(filtertest::response(c, 0.0)), 0.0, 1e-6);

    // A redesign has to move the half turn to the new centre and still keep the magnitude flat
    // away from it, which is read at 3000 Hz.
    allpass.setFreqAndQ(500.0f, 2.0f);
    allpass.getCoefficients(c);
    EXPECT_NEAR(std::abs(std::arg(filtertest::response(c, 500.0))), filtertest::kPi, 1e-4);
    EXPECT_NEAR(magnitudeDb(c, 3000.0), 0.0, 1e-4);

    static_assert(!std::is_base_of_v<DesignedBiQuad, BqAllpass>);
    // The positive case guards the detector: if it answered false for every type, the negative
    // check below would hold for no reason.
    static_assert(hasSetAllParameters<BqPeak>::value);
    static_assert(!hasSetAllParameters<BqLowShelfDouble>::value);
}

// Through the base, a section that does not implement a slot answers 0 and keeps its design,
// while a designed section answers with its own.
TEST(BiQuadDesign, BaseSlotsAnswerZeroAndChangeNothing) {
    // The order matters: the loop takes indexes 0 and 1 as the sections without getters, and index
    // 2 is read as the band-pass afterwards.
    std::vector<std::unique_ptr<BiQuad>> plain;
    plain.push_back(std::make_unique<BqAllpass>(2000.0f, 0.8f, kFs));
    plain.push_back(std::make_unique<AmpShelf>(-6.0f, 3.0f, 1000.0f, kFs));
    plain.push_back(std::make_unique<BqBandPass>(-6.0f, 3000.0f, 1.0f, kFs));
    for (size_t i = 0; i < plain.size(); ++i) {
        BiQuad& section = *plain[i];
        const Coeffs before = coefficientsOf(section);
        // The values differ from the three designs, so an implementation that did redesign would
        // alter the coefficients and be noticed.
        section.setAllParameters(2.0f, 500.0f, 3.0f);
        EXPECT_EQ(coefficientsOf(section), before) << i;
        // The band-pass at index 2 is left out because it answers with its real parameters,
        // checked after the loop.
        if (i < 2) {
            EXPECT_EQ(section.getGain(), 0.0f) << i;
            EXPECT_EQ(section.getFreq(), 0.0f) << i;
            EXPECT_EQ(section.getQ(), 0.0f) << i;
        }
    }
    // The band-pass implements the getters only.
    const BiQuad& bandPass = *plain[2];
    EXPECT_NEAR(bandPass.getGain(), -6.0f, 1e-5f);
    EXPECT_NEAR(bandPass.getFreq(), 3000.0f, 0.01f);
    EXPECT_EQ(bandPass.getQ(), 1.0f);

    std::unique_ptr<BiQuad> peak = std::make_unique<BqPeak>(0.0f, 1000.0f, 1.0f, kFs);
    // The call goes through a BiQuad pointer, so it has to reach BqPeak's own version by virtual
    // dispatch for the design to change.
    peak->setAllParameters(std::pow(10.0f, 6.0f / 40.0f), 1500.0f, 2.0f);
    EXPECT_NEAR(peak->getGain(), 6.0f, 1e-5f);
    EXPECT_NEAR(peak->getFreq(), 1500.0f, 0.01f);
    EXPECT_EQ(peak->getQ(), 2.0f);
    // The factor form through the base must give exactly the coefficients of the dB constructor,
    // with no rounding difference between 10^(6/40) here and the one inside.
    EXPECT_EQ(coefficientsOf(*peak), coefficientsOf(BqPeak(6.0f, 1500.0f, 2.0f, kFs)));
}

// Equal gains at DC and Nyquist make a flat shelf for every gain. Gains a few ulps apart
// are flat as well: rounding in the pole computation must never turn them into NaN.
TEST(BiQuadDesign, AmpShelfWithEqualGainsIsFlat) {
    // An integer counter in tenths of a dB keeps the steps from piling up float error: 481 gains
    // from -24 to +24 dB, each with four neighbours and three frequencies, make 5772 shelves.
    for (int tenthsDb = -240; tenthsDb <= 240; ++tenthsDb) {
        const float db = static_cast<float>(tenthsDb) / 10.0f;
        // Starts equal to db and moves at the end of the pass, so the four passes cover
        // differences of 0, 1, 2 and 3 ulps.
        float nearlyDb = db;
        for (int ulps = 0; ulps < 4; ++ulps) {
            for (float freqHz : {200.0f, 11025.0f, 15000.0f}) {
                AmpShelf shelf(db, nearlyDb, freqHz, kFs);
                const Coeffs c = coefficientsOf(shelf);
                for (double hz : {0.0, 1000.0, 22050.0}) {
                    // At 24 dB three ulps come to less than 6e-6 dB, far inside the tolerance, so
                    // db serves as the expected gain for the neighbours too. A NaN response fails
                    // the comparison.
                    ASSERT_NEAR(magnitudeDb(c.data(), hz), db, 1e-3)
                        << db << " / " << nearlyDb << " dB at " << freqHz << " Hz, " << hz;
                }
            }
            // 100 lies above the largest gain tested, so the step goes upward for negative gains
            // as well.
            nearlyDb = std::nextafter(nearlyDb, 100.0f);
        }
    }
    // At a quarter of the sample rate no frequency shift is applied: a pure gain.
    const Coeffs quarter = coefficientsOf(AmpShelf(-3.0f, -3.0f, 11025.0f, kFs));
    // Indexes 0 and 3 are a1 and b1. With both at zero no first-order term is left, and b0 alone
    // carries the gain of 10^(-3/20), about 0.708.
    EXPECT_NEAR(quarter[0], 0.0, 1e-6);
    EXPECT_NEAR(quarter[3], 0.0, 1e-6);
    EXPECT_NEAR(quarter[4], std::pow(10.0, -3.0 / 20.0), 1e-6);
}

TEST(BiQuadProcess, UndesignedSectionsOutputSilence) {
    std::vector<std::unique_ptr<BiQuad>> sections;
    sections.push_back(std::make_unique<BqHpf>(kFs));
    sections.push_back(std::make_unique<BqLpf>(kFs));
    sections.push_back(std::make_unique<BqBandPass>(kFs));
    sections.push_back(std::make_unique<BqPeak>());
    sections.push_back(std::make_unique<BqPeak2>(kFs));
    sections.push_back(std::make_unique<BqHighShelfSVQ>(kFs));
    const std::vector<float> x = filtertest::testSignal(64);
    // Filled with ones, so a first section that wrote nothing would not pass for a silent one.
    std::vector<float> y(x.size(), 1.0f);
    for (auto& s : sections) {
        s->process(x.data(), x.data() + x.size(), y.data());
        for (float v : y) {
            ASSERT_EQ(v, 0.0f);
        }
    }
    // The double section is no BiQuad and cannot join the vector, so it runs on its own.
    BqPeakDouble peakDouble;
    peakDouble.process(x.data(), x.data() + x.size(), y.data());
    for (float v : y) {
        ASSERT_EQ(v, 0.0f);
    }
    // The parameterless BqPeak designs as soon as a gain arrives (32 kHz, about 100 Hz, Q 1).
    BqPeak peak;
    // One setter is enough to turn the silent section into a working one: the design takes the
    // frequency, Q and rate that the constructor left in place.
    peak.setGain(6.0f);
    EXPECT_NEAR(peak.getFreq(), 100.0f, 0.01f);
    // The rate is passed explicitly because these coefficients belong to 32 kHz; read at 44.1 kHz
    // the peak would appear at a different frequency.
    EXPECT_NEAR(magnitudeDb(coefficientsOf(peak).data(), 100.0, 32000.0), 6.0, 0.01);
}

// One block of 512 equals two blocks of 256, and any other split, in place or not: the state
// carries over. A redesign to the same parameters between the blocks changes nothing, so the
// redesign left the state alone.
TEST(BiQuadProcess, BlockSplitsAndRedesignsKeepTheState) {
    // make returns a fresh section at rest on each call. redesign casts to the concrete type, so
    // it may be given only what the same case's make has built.
    struct Case {
        std::string name;
        std::function<std::unique_ptr<BiQuad>()> make;
        std::function<void(BiQuad&)> redesign;
    };
    const std::vector<Case> cases = {
        {"BqLpf", [] { return std::make_unique<BqLpf>(0.0f, 800.0f, 2.0f, kFs); },
         [](BiQuad& s) { static_cast<BqLpf&>(s).setFreq(800.0f); }},
        {"BqHpf", [] { return std::make_unique<BqHpf>(3.0f, 200.0f, 0.7f, kFs); },
         [](BiQuad& s) { static_cast<BqHpf&>(s).setQ(0.7f); }},
        {"BqPeak", [] { return std::make_unique<BqPeak>(6.0f, 1000.0f, 4.0f, kFs); },
         [](BiQuad& s) { static_cast<BqPeak&>(s).setGain(6.0f); }},
        {"BqPeakProportionalQ", [] { return std::make_unique<BqPeakProportionalQ>(-4.0f, 1000.0f, 1.0f, kFs); },
         [](BiQuad& s) { static_cast<BqPeakProportionalQ&>(s).setFreq(1000.0f); }},
        {"BqLowShelf", [] { return std::make_unique<BqLowShelf>(6.0f, 200.0f, 3.0f, kFs); },
         [](BiQuad& s) { static_cast<BqLowShelf&>(s).setQ(3.0f); }},
        {"BqHighShelfSVQ", [] { return std::make_unique<BqHighShelfSVQ>(-6.0f, 4000.0f, 1.0f, kFs); },
         [](BiQuad& s) { static_cast<BqHighShelfSVQ&>(s).setFreq(4000.0f); }},
        {"BqAllpass", [] { return std::make_unique<BqAllpass>(700.0f, 1.5f, kFs); },
         [](BiQuad& s) { static_cast<BqAllpass&>(s).setFreqAndQ(700.0f, 1.5f); }},
    };
    const std::vector<float> x = filtertest::testSignal(512);
    for (const Case& c : cases) {
        auto whole = c.make();
        std::vector<float> expected(x.size());
        // The reference runs the 512 samples in a single call.
        whole->process(x.data(), x.data() + x.size(), expected.data());

        // 3 gives a very short first block, 200 an uneven split, and 256 two equal halves.
        for (int split : {256, 200, 3}) {
            auto halves = c.make();
            std::vector<float> got = x; // in place
            halves->process(got.data(), got.data() + split, got.data());
            c.redesign(*halves);
            // Starts at the split without a reset, so the first output here depends on the state
            // that the previous call and the redesign left.
            halves->process(got.data() + split, got.data() + got.size(), got.data() + split);
            EXPECT_EQ(got, expected) << c.name << " split at " << split;
        }
        // The sample-by-sample step on local copies, its state handed back to the block form.
        auto stepped = c.make();
        std::vector<float> got(x.size());
        // Step works on copies, so the section itself does not move on while the loop runs.
        BiQuad::Step step(*stepped);
        for (std::size_t i = 0; i < 200; ++i) {
            got[i] = step(x[i]);
        }
        // Without this the block call below would start from the state at rest and miss the 200
        // samples already stepped. It has to come after the last step.
        step.store(*stepped);
        stepped->process(x.data() + 200, x.data() + x.size(), got.data() + 200);
        EXPECT_EQ(got, expected) << c.name << " stepped";
    }

    // The same three checks for the double section, whose high Q at 60 Hz gives it a long memory,
    // so a lost state would disturb many samples.
    BqPeakDouble whole(6.0, 60.0, 8.0, kFs);
    std::vector<float> expected(x.size());
    whole.process(x.data(), x.data() + x.size(), expected.data());
    BqPeakDouble halves(6.0, 60.0, 8.0, kFs);
    std::vector<float> got = x;
    halves.process(got.data(), got.data() + 256, got.data());
    halves.setFreq(60.0);
    halves.process(got.data() + 256, got.data() + got.size(), got.data() + 256);
    EXPECT_EQ(got, expected);
    BqPeakDouble stepped(6.0, 60.0, 8.0, kFs);
    BiQuadDouble::Step step(stepped);
    for (std::size_t i = 0; i < 256; ++i) {
        // got still holds the earlier result, but this loop and the block call below overwrite the
        // whole of it.
        got[i] = step(x[i]);
    }
    // Hands the copied state back before process reads it, as in the float case.
    step.store(stepped);
    stepped.process(x.data() + 256, x.data() + x.size(), got.data() + 256);
    EXPECT_EQ(got, expected) << "stepped";
}

TEST(BiQuadProcess, ResetClearsTheStateButKeepsTheDesign) {
    BqLpf lpf(0.0f, 1000.0f, 0.7f, kFs);
    const std::vector<float> x = filtertest::testSignal(512);
    std::vector<float> first(x.size());
    std::vector<float> second(x.size());
    lpf.process(x.data(), x.data() + x.size(), first.data());
    lpf.reset();
    lpf.process(x.data(), x.data() + x.size(), second.data());
    // A leftover state would alter the first samples of the second run, and a lost design would
    // change the whole of it, so one comparison covers both.
    EXPECT_EQ(first, second);
}

// The kernel's step over a section set by hand, single and double precision: with b0 = 1 and the
// other coefficients 0 the block passes unchanged and the state ends as the last two inputs (w1 the
// last); an empty range writes nothing and leaves the state; and a general section gives, sample for
// sample and in place, w = x - a1 w1 - a2 w2 and y = b2 w2 + b1 w1 + b0 w written out.
template <typename T> void expectTheKernelsStep() {
    BiQuadSection<T> identity;
    // With these values w = x and y = w, so the output is the input itself and the state is a
    // plain record of past inputs.
    const T pass[5] = {T(0), T(0), T(0), T(0), T(1)}; // a1, a2, b2, b1, b0
    identity.setCoefficients(pass);
    const std::vector<float> x = filtertest::testSignal(16);
    std::vector<float> y(x.size());
    identity.process(x.data(), x.data() + x.size(), y.data());
    EXPECT_EQ(y, x);
    T w1 = T(0), w2 = T(0);
    identity.getState(w1, w2);
    EXPECT_EQ(w1, static_cast<T>(x[15]));
    EXPECT_EQ(w2, static_cast<T>(x[14]));
    std::vector<float> untouched(x.size(), 7.0f);
    // first equals last, so the range is empty. The sevens would reveal a stray write, and the
    // repeated state check a stray step.
    identity.process(x.data(), x.data(), untouched.data());
    EXPECT_EQ(untouched, std::vector<float>(x.size(), 7.0f));
    identity.getState(w1, w2);
    EXPECT_EQ(w1, static_cast<T>(x[15]));
    EXPECT_EQ(w2, static_cast<T>(x[14]));

    // In the order a1, a2, b2, b1, b0. The poles are a complex pair at radius sqrt(0.45), about
    // 0.67, so the section is stable and its response dies away.
    const T c[5] = {T(-1.2), T(0.45), T(0.3), T(-0.6), T(0.8)};
    BiQuadSection<T> section;
    section.setCoefficients(c);
    std::vector<float> inPlace = x;
    // Input and output are the same buffer, so the kernel has to read a sample before it writes
    // the result there.
    section.process(inPlace.data(), inPlace.data() + inPlace.size(), inPlace.data());
    T s1 = T(0), s2 = T(0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The order of operations is part of the check, since the comparison is exact. From rest,
        // inputs x0 and x1 give w = x0, then w = x1 + 1.2 x0.
        const T w = static_cast<T>(x[i]) - c[0] * s1 - c[1] * s2;
        // Continuing the example, the outputs are 0.8 x0, then -0.6 x0 + 0.8 (x1 + 1.2 x0) = 0.8
        // x1 + 0.36 x0.
        const T out = c[2] * s2 + c[3] * s1 + c[4] * w;
        // s2 must take the old s1 before s1 is overwritten; in the other order both would hold the
        // newest w.
        s2 = s1;
        s1 = w;
        // The narrowing to float happens at the output, while the state keeps the precision of T.
        EXPECT_EQ(inPlace[i], static_cast<float>(out)) << i;
    }
}

TEST(BiQuadProcess, TheKernelRunsItsStepAndKeepsItsStateOverEmptyRanges) {
    expectTheKernelsStep<float>();
    expectTheKernelsStep<double>();
}

// A section's fields lie in the order w1, w2, a1, a2, b2, b1, b0 from the start of its section part,
// states under way: seven floats after the virtual table's pointer for a BiQuad member, seven doubles
// at the very start of a double member, whose own design parameters follow them.
template <typename T, typename Section> void expectSectionFieldsInOrder(Section& section, const char* name) {
    // The section has to run first: at rest both states are zero, and two fields exchanged or read
    // from the wrong place could go unnoticed.
    const std::vector<float> x = filtertest::testSignal(24);
    std::vector<float> y(x.size());
    section.process(x.data(), x.data() + x.size(), y.data());
    const BiQuadSection<T>& fields = section;
    T w1 = T(0), w2 = T(0), c[5];
    fields.getState(w1, w2);
    // The qualified name calls the BiQuadSection version itself, so no override in a derived type
    // can supply the numbers.
    fields.BiQuadSection<T>::getCoefficients(c);
    ASSERT_NE(w1, T(0)) << name;
    ASSERT_NE(w2, T(0)) << name;
    const T expected[7] = {w1, w2, c[0], c[1], c[2], c[3], c[4]};
    T stored[7];
    // Copies the raw bytes from the start of the section part, so the fields are read by position
    // and not by name. The read stays inside the object as long as T fields are packed without
    // gaps.
    std::memcpy(stored, static_cast<const void*>(&fields), sizeof stored);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(stored[k], expected[k]) << name << ", field " << k;
    }
}

TEST(BiQuadProcess, TheStateThenTheFiveCoefficientsLieInTheirOrder) {
    // Seven doubles and nothing else: no table pointer, no padding and no further member.
    static_assert(sizeof(BiQuadDouble) == 7 * sizeof(double));
    BqPeak peak(6.0f, 1000.0f, 2.0f, kFs);
    BqLowShelf shelf(-4.0f, 300.0f, 0.8f, kFs);
    expectSectionFieldsInOrder<float>(peak, "BqPeak");
    expectSectionFieldsInOrder<float>(shelf, "BqLowShelf");
    // The section part must start one pointer into the object. With 8-byte pointers the seven
    // floats then occupy bytes 8 to 35.
    EXPECT_EQ(static_cast<const void*>(&static_cast<const BiQuadSection<float>&>(peak)),
              static_cast<const void*>(reinterpret_cast<const char*>(&peak) + sizeof(void*)));

    BqPeakProportionalQDouble proportional(5.0, 700.0, 1.5, kFs);
    BqHighShelfDouble high(3.0f, 5000.0f, 0.7f, kFs);
    expectSectionFieldsInOrder<double>(proportional, "BqPeakProportionalQDouble");
    expectSectionFieldsInOrder<double>(high, "BqHighShelfDouble");
    // The base part and the whole object share one address, so the first state value lies at
    // offset 0.
    EXPECT_EQ(static_cast<const void*>(&static_cast<const BiQuadDouble&>(proportional)),
              static_cast<const void*>(&proportional));
    EXPECT_EQ(static_cast<const void*>(&static_cast<const BiQuadDouble&>(high)), static_cast<const void*>(&high));
    // The derived type is larger, so it does have members of its own, and they must lie behind the
    // seven fields.
    EXPECT_GT(sizeof(BqPeakProportionalQDouble), sizeof(BiQuadDouble));
}

// The skewed-lane series against the sections run one after another, bit for bit: two, three and four
// sections of different responses from states already under way, over block lengths from empty to
// shorter than the lane skew, a vector's worth and odd ones, block after block.
TEST(BiQuadSeries, EqualsTheSectionsInTurnBitForBit) {
    struct Chain {
        BqLowShelf lowShelf{3.0f, 120.0f, 0.7f, 44100.0f};
        BqPeak peak{-4.0f, 900.0f, 1.2f, 44100.0f};
        BqHighShelf highShelf{2.0f, 4000.0f, 0.7f, 44100.0f};
        BqHpf highPass{0.0f, 30.0f, 0.7f, 44100.0f};
    };
    // 700 samples are enough for the block lengths below, which add up to 506; a longer list would
    // read past the end.
    std::vector<float> x(700);
    unsigned seed = 8u;
    for (float& v : x) {
        // Unsigned arithmetic wraps, so the sequence is the same on each run where unsigned has 32
        // bits.
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly. Dividing by 2^23 gives 0 up to
        // just under 2, and subtracting 1 moves that to the range from -1 to just under 1.
        v = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    for (const int n : {2, 3, 4}) {
        // Fresh sections for each n, so the states of a shorter series do not leak into the next
        // one.
        Chain series;
        Chain plain;
        BiQuadSection<float>* const s4[4] = {&series.lowShelf, &series.peak, &series.highShelf, &series.highPass};
        BiQuadSection<float>* const p4[4] = {&plain.lowShelf, &plain.peak, &plain.highShelf, &plain.highPass};
        std::size_t at = 0;
        // The first block of 50 sets the states in motion before the empty and very short blocks
        // arrive.
        for (const int length : {50, 0, 1, 2, 3, 4, 64, 77, 5, 300}) {
            std::vector<float> a(x.begin() + static_cast<long>(at), x.begin() + static_cast<long>(at + length));
            // Both paths work in place, so each needs its own copy of the same input.
            std::vector<float> b = a;
            at += static_cast<std::size_t>(length);
            // The section count is a template argument and must be known at compile time, so the
            // run-time n is mapped to the three instances by hand.
            if (n == 2) {
                processBiQuadSeries<2>({s4[0], s4[1]}, a.data(), length);
            } else if (n == 3) {
                processBiQuadSeries<3>({s4[0], s4[1], s4[2]}, a.data(), length);
            } else {
                processBiQuadSeries<4>(s4, a.data(), length);
            }
            for (int k = 0; k < n; ++k) {
                p4[k]->process(b.data(), b.data() + length, b.data());
            }
            // A state that the series stored wrongly would also show in the blocks after this one,
            // as neither set is reset between blocks.
            EXPECT_EQ(bitsOf(a), bitsOf(b)) << n << " sections, " << length << " samples";
        }
    }
}
