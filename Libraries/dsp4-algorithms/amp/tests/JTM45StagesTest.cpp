/*
 * Checks the JTM45 curve tables, input and driver stages, tone stack and power amp against fixed
 * numbers. The curves are read directly through splines, while the stages are driven in blocks of
 * 64 samples, processed in place, so a buffer holds output after a call and has to be refilled
 * where a test needs known input. The tone stack is judged by measured sine gain and, near DC, by
 * its analogue coefficients. Stages carry filter and knob state from block to block, so the tests
 * build fresh objects wherever one case must not affect the next.
 */
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "TestSignals.h"

#include "amp/common/JTM45PowerAmp.h"
#include "amp/common/JTM45Stages.h"
#include "dsp4-math/WideSpline.h"
#include "tables/fitted/JTM45Curves.h"

namespace {

// Rate and block size together set the durations in these tests: 64 samples at 44100 Hz last about
// 1.45 ms, so a loop of 400 blocks covers about 0.58 s. Changing either one shifts how far decays
// and glides get before they are checked.
constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.14159265358979323846;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(JTM45Curves, MeetTheirStatedValuesAndContinueOnTheirEndRows) {
    struct Case {
        const char* name;
        float x;
        float y;
        float tolerance;
    };
    WideSpline<64> input(tables::kJTM45InputCurve);
    WideSpline<79> driver1(tables::kJTM45DriverCurve1);
    WideSpline<50> driver2(tables::kJTM45DriverCurve2);
    WideSpline<50> inverterA(tables::kJTM45InverterCurveA);
    WideSpline<50> inverterB(tables::kJTM45InverterCurveB);
    WideSpline<50> tubeA(tables::kJTM45OutputTubeCurveA);
    WideSpline<50> tubeB(tables::kJTM45OutputTubeCurveB);
    // Picks the spline by name so that one table of cases can cover all seven curves. A name that
    // matches none of the comparisons reads tubeB, so a misspelt case would be checked against
    // that curve.
    const auto at = [&](const char* name, float x) {
        const std::string n = name;
        if (n == "input")
            return input(x);
        if (n == "driver1")
            return driver1(x);
        if (n == "driver2")
            return driver2(x);
        if (n == "inverterA")
            return inverterA(x);
        if (n == "inverterB")
            return inverterB(x);
        if (n == "tubeA")
            return tubeA(x);
        return tubeB(x);
    };
    // Plain numbers are points on the curves; the products are straight lines, slope times x plus
    // offset, expected beyond the table's ends. The two meet for the input curve: at x = 4 the
    // line gives -4.93402 * 4 - 69.5355 = -89.27, the value listed for 4, and at x = 6 it carries
    // on to about -99.14.
    for (const Case c : {Case{"input", -5.0f, 145.72f, 0.01f},
                         Case{"input", -2.75f, 136.18f, 0.01f},
                         Case{"input", 1.75f, -73.80f, 0.01f},
                         Case{"input", 4.0f, -89.27f, 0.01f},
                         Case{"input", -9.0f, -0.0365274f * -9.0f + 145.537f, 1e-3f},
                         Case{"input", 6.0f, -4.93402f * 6.0f - 69.5355f, 1e-3f},
                         Case{"driver1", -4.0f, -3.99984f, 1e-3f},
                         Case{"driver1", 4.0f, 1.78348f, 1e-3f},
                         Case{"driver1", 12.0f, 0.0499732f * 12.0f + 1.64215f, 1e-4f},
                         Case{"driver1", -12.0f, 1.00011f * -12.0f + 3.03703e-4f, 1e-4f},
                         Case{"driver2", -1.26f, 51.89f, 0.01f},
                         Case{"driver2", -20.0f, 159.565f + 20.0f * 3.33004e-5f, 1e-3f},
                         Case{"driver2", 0.98667346f, -41.69f, 0.01f},
                         Case{"inverterA", -9.0f, 35.6375f, 1e-4f},
                         Case{"inverterA", 6.3126633f, -42.008f, 0.01f},
                         Case{"inverterB", -3.8498979f, -19.9786f, 0.01f},
                         Case{"inverterB", 12.0f, 0.062464f * 12.0f + 54.6031f, 1e-3f},
                         Case{"tubeA", -53.374651f, 314.963f, 0.1f},
                         Case{"tubeA", 11.749649f, -68.4858f, 0.1f},
                         Case{"tubeB", -100.0f, -0.186563f * -100.0f + 305.071f, 1e-2f},
                         Case{"tubeB", 60.0f, -5.77927f * 60.0f - 64.9494f, 1e-2f}}) {
        EXPECT_NEAR(at(c.name, c.x), c.y, c.tolerance) << c.name << " at " << c.x;
    }
    // The input stage inverts; the inverter's halves are opposite.
    EXPECT_LT(input(0.01f), input(0.0f));
    EXPECT_LT(inverterA(0.5f), 0.0f);
    EXPECT_GT(inverterB(0.5f), 0.0f);
}

// Runs 2000 blocks, about 2.9 s of zeros, through long-lived stages, so a slow drift away from
// rest would show up as well as a wrong first block.
TEST(JTM45Stages, FreshStagesTurnSilenceIntoSilence) {
    JTM45InputStage input(kBlock, kRate);
    JTM45DriverStage driver(kBlock, kRate);
    JTM45PowerAmp head(kBlock, kRate, JTM45PowerAmp::Form::head);
    JTM45PowerAmp combo(kBlock, kRate, JTM45PowerAmp::Form::combo);
    std::vector<float> a(kBlock), b(kBlock), c(kBlock), d(kBlock);
    float comboFirst = 0.0f, comboLast = 0.0f;
    for (int n = 0; n < 2000; ++n) {
        // The previous round left the stages' output in these buffers, so all four are zeroed
        // again; the chained assignment copies a into d, c and b.
        std::fill(a.begin(), a.end(), 0.0f);
        b = c = d = a;
        input.process(a.data(), a.data());
        driver.process(b.data(), b.data());
        head.process(c.data(), c.data());
        combo.process(d.data(), d.data());
        for (int i = 0; i < kBlock; ++i) {
            // The input stage's constant, fixed to its last digit, leaves that digit's residue against the float
            // rows' value; the head's offsets are minus its curves' values at rest, to the bit.
            ASSERT_NEAR(a[static_cast<std::size_t>(i)], 0.0f, 1e-20f);
            ASSERT_EQ(b[static_cast<std::size_t>(i)], 0.0f);
            ASSERT_EQ(c[static_cast<std::size_t>(i)], 0.0f);
        }
        // Only the first block shows the combo's offset before the high-pass has had time to work
        // on it; comboLast is overwritten every round and ends up holding the final block's peak.
        if (n == 0) {
            comboFirst = peakOf(d);
        }
        comboLast = peakOf(d);
    }
    // The combo's half B rests off zero: an offset that its output high-pass takes away.
    EXPECT_GT(comboFirst, 1e-4f);
    // The limit is relative: the offset has to fall at least a thousandfold, whatever its starting
    // size.
    EXPECT_LT(comboLast, comboFirst * 1e-3f);
}

// The digital response of the tone stack at `hz`, in dB, from its coefficients at pot positions.
double tonestackDb(double t, double m, double b, double hz) {
    // The coefficients run from the lowest power of s upwards. The numerator has s * s taken out
    // in front, so q[0] belongs to the second power, while d[0] is the constant term.
    std::array<double, 3> q;
    std::array<double, 5> d;
    JTM45Tonestack::analogue(t, m, b, q, d);
    // The tangent bends the frequency axis, so the analogue network is evaluated higher than hz:
    // 10000 Hz at this rate lands near 12100 Hz. It grows without limit towards half the rate, so
    // hz must stay below 22050. At 0 the numerator vanishes and the decibel value is minus
    // infinity.
    const std::complex<double> s(0.0, 2.0 * kRate * std::tan(kPi * hz / kRate)); // bilinear, no prewarping
    const std::complex<double> num = s * s * (q[0] + s * (q[1] + s * q[2]));
    const std::complex<double> den = d[0] + s * (d[1] + s * (d[2] + s * (d[3] + s * d[4])));
    return 20.0 * std::log10(std::abs(num / den));
}

// The measured response of a tone stack set to the knobs, in dB.
double measuredDb(float treble, float middle, float bass, double hz) {
    // A new stack for each call keeps the ringing of one measurement out of the next. The knobs
    // are set with the immediate flag so that the sine meets the final positions and not a glide
    // towards them.
    JTM45Tonestack stack(kBlock, kRate);
    stack.setTreble(treble, true);
    stack.setMiddle(middle, true);
    stack.setBass(bass, true);
    return dspmeasure::sineGainDb([&](float* b) { stack.process(b, b); }, kBlock, kRate, hz, 1.0f);
}

TEST(JTM45Tonestack, GivesTheAmpsMagnitudeResponse) {
    struct Case {
        float treble, middle, bass;
        // Expected gains in the order of the hz array below, so db[3] is the gain at 1000 Hz.
        std::array<double, 6> db;
    };
    const std::array<double, 6> hz = {50.0, 100.0, 300.0, 1000.0, 3000.0, 10000.0};
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f, {-6.1, -5.8, -9.5, -13.5, -8.0, -4.9}},
        {0.0f, 0.5f, 0.5f, {-5.8, -5.4, -8.7, -13.6, -14.5, -14.0}},
        {1.0f, 0.5f, 0.5f, {-6.3, -6.0, -9.8, -12.9, -6.3, -3.0}},
        {0.5f, 0.0f, 0.5f, {-6.5, -6.2, -10.6, -23.2, -10.6, -6.5}},
        {0.5f, 1.0f, 0.5f, {-5.8, -5.5, -8.2, -10.1, -6.4, -4.0}},
        {0.5f, 0.5f, 0.0f, {-15.7, -13.8, -12.9, -11.9, -7.7, -4.9}},
        {0.5f, 0.5f, 1.0f, {-4.0, -4.6, -9.6, -13.7, -8.0, -4.9}},
        {0.0f, 0.0f, 0.0f, {-18.3, -16.1, -15.8, -19.4, -25.7, -35.8}},
        {1.0f, 1.0f, 1.0f, {-4.0, -4.6, -8.7, -10.0, -5.2, -2.5}},
    };
    // Nine knob settings at six frequencies make 54 separate measurements. The first row has the
    // knobs centred, the next six move one knob to an end of its travel, and the last two put all
    // three at the same end.
    for (const Case& c : cases) {
        for (std::size_t k = 0; k < hz.size(); ++k) {
            EXPECT_NEAR(measuredDb(c.treble, c.middle, c.bass, hz[k]), c.db[k], 0.1)
                << c.treble << " " << c.middle << " " << c.bass << " at " << hz[k] << " Hz";
        }
    }
    // The network has no response at DC: 12 dB an octave at the bottom.
    EXPECT_LT(tonestackDb(0.5, 0.5, 0.5, 0.05), tonestackDb(0.5, 0.5, 0.5, 0.1) - 11.0);
}

TEST(JTM45Tonestack, DCDecaysGlidesAndHostileKnobsStayFinite) {
    JTM45Tonestack stack(kBlock, kRate);
    std::vector<float> block(kBlock);
    for (int b = 0; b < 400; ++b) {
        // Refilled for each block, otherwise the stack would be fed its own output instead of a
        // steady 1.
        std::fill(block.begin(), block.end(), 1.0f);
        stack.process(block.data(), block.data());
    }
    EXPECT_LT(peakOf(block), 1e-4f);
    // A bass above 1 is used as given and stays stable; below 0, NaN and infinity are held.
    for (float bad : {2.0f, -1.0f, kNaN, kInf, -kInf, 1e9f}) {
        // Each value gets its own stack, so a state spoiled by one cannot fail or hide the next.
        JTM45Tonestack s(kBlock, kRate);
        s.setTreble(bad, true);
        s.setMiddle(bad, false);
        // The flag sends 2, 1e9 and plus infinity down the immediate path and the negative values
        // down the gliding one. NaN > 0 is false, so NaN glides too.
        s.setBass(bad, bad > 0.0f);
        for (int b = 0; b < 200; ++b) {
            std::vector<float> x = noise(kBlock, 7u + static_cast<unsigned>(b));
            // Created after the noise vector, whose own allocation must not be counted: the check
            // is that process itself allocates nothing.
            AllocationCounter allocations;
            s.process(x.data(), x.data());
            ASSERT_EQ(allocations.count(), 0u);
            for (float y : x) {
                ASSERT_TRUE(std::isfinite(y)) << bad;
                // Catches an output that is growing but still finite, which the check above would
                // let through.
                ASSERT_LT(std::fabs(y), 10.0f) << bad;
            }
        }
    }
    // A bass change glides with 50 ms: after one block it has barely begun.
    EXPECT_GT(std::fabs(measuredDb(0.5f, 0.5f, 1.0f, 50.0) - measuredDb(0.5f, 0.5f, 0.0f, 50.0)), 6.0);
}

// An init of treble, middle or bass (the immediate flag) clears the stack's memories: after loud
// noise it answers silence with silence at once; a set at the same position leaves the tail ringing.
TEST(JTM45Tonestack, AnImmediateKnobClearsTheFilterMemories) {
    using Setter = void (JTM45Tonestack::*)(float, bool);
    // Each setter is tried alone, so every one of the three has to clear the memories by itself.
    for (const Setter set : {&JTM45Tonestack::setTreble, &JTM45Tonestack::setMiddle, &JTM45Tonestack::setBass}) {
        // Both calls feed a fresh stack the same 20 seeded noise blocks, so the flag is the only
        // difference between the two tails.
        const auto tailAfter = [&](bool immediate) {
            JTM45Tonestack stack(kBlock, kRate);
            for (int b = 0; b < 20; ++b) {
                std::vector<float> x = noise(kBlock, 40u + static_cast<unsigned>(b));
                stack.process(x.data(), x.data());
            }
            (stack.*set)(0.5f, immediate);
            std::vector<float> silence(kBlock, 0.0f);
            stack.process(silence.data(), silence.data());
            return peakOf(silence);
        };
        // Exact zero is fair here: with silent input, anything left in a filter memory would come
        // out as a nonzero sample.
        EXPECT_EQ(tailAfter(true), 0.0f);
        EXPECT_GT(tailAfter(false), 1e-4f);
    }
}

TEST(JTM45PowerAmp, PresenceSetsTheShelvesFromTheNextBlockAndGlidesSlowly) {
    struct Case {
        float presence;
        JTM45PowerAmp::Settings s;
    };
    // The values follow the field order of Settings: gain, frequency and Q of the first shelf, the
    // same for the second, then the presence gain. Out-of-range knobs reuse known rows: NaN
    // expects the row for 0, and 7 the row for 1.
    for (const Case c : {Case{0.0f, {0.0f, 2060.0f, 2.3f, 0.0f, 15000.0f, 1.0f, 1.0f}},
                         Case{1.0f, {29.47f, 2450.0f, 1.9f, -10.0f, 14800.0f, 3.1f, 0.991f}},
                         Case{0.5f, {5.195f, 1100.0f, 1.8f, 0.35f, 12500.0f, 1.0f, 1.0f}},
                         Case{kNaN, {0.0f, 2060.0f, 2.3f, 0.0f, 15000.0f, 1.0f, 1.0f}},
                         Case{7.0f, {29.47f, 2450.0f, 1.9f, -10.0f, 14800.0f, 3.1f, 0.991f}}}) {
        JTM45PowerAmp amp(kBlock, kRate, JTM45PowerAmp::Form::head);
        std::vector<float> block(kBlock, 0.0f);
        amp.setPresence(c.presence, true);
        // A block has to run before settings() is read, since a new presence takes hold at the
        // next block.
        amp.process(block.data(), block.data());
        const JTM45PowerAmp::Settings s = amp.settings();
        EXPECT_NEAR(s.shelf1Db, c.s.shelf1Db, 1e-4f) << c.presence;
        EXPECT_NEAR(s.shelf1Hz, c.s.shelf1Hz, 1e-2f) << c.presence;
        EXPECT_NEAR(s.shelf1Q, c.s.shelf1Q, 1e-5f) << c.presence;
        EXPECT_NEAR(s.shelf2Db, c.s.shelf2Db, 1e-4f) << c.presence;
        EXPECT_NEAR(s.shelf2Hz, c.s.shelf2Hz, 1e-2f) << c.presence;
        EXPECT_NEAR(s.shelf2Q, c.s.shelf2Q, 1e-5f) << c.presence;
        EXPECT_NEAR(s.presenceGain, c.s.presenceGain, 1e-6f) << c.presence;
    }
    // A NaN or infinite presence never sticks in the smoother: a later glide still arrives.
    for (float bad : {kNaN, kInf, -kInf}) {
        JTM45PowerAmp amp(kBlock, kRate, JTM45PowerAmp::Form::head);
        std::vector<float> block(kBlock, 0.0f);
        // Set without the immediate flag so that the bad value goes by way of the smoother, where
        // a NaN taken into a recursive state would stay for good.
        amp.setPresence(bad, false);
        amp.process(block.data(), block.data());
        amp.setPresence(1.0f, false);
        // About 4.4 s, some 21 times the 141 blocks that the glide needs for 63 % of its way, so
        // what remains of it is far below the 0.01 dB tolerance.
        for (int b = 0; b < 3000; ++b) {
            amp.process(block.data(), block.data());
        }
        EXPECT_NEAR(amp.settings().shelf1Db, 29.47f, 0.01f) << bad;
    }
    JTM45PowerAmp combo(kBlock, kRate, JTM45PowerAmp::Form::combo);
    std::vector<float> block(kBlock, 0.0f);
    combo.setPresence(1.0f, false);
    // 141 blocks of 64 samples are about 0.205 s, one time constant: a glide from 0 to 1 has then
    // reached 1 - 1/e, about 0.63.
    for (int b = 0; b < 141; ++b) {
        combo.process(block.data(), block.data());
    }
    // Some 141 blocks to 63 % of the way (between the knob's 0.6 and 0.8 points); the combo has no
    // presence gain.
    EXPECT_EQ(combo.settings().presenceGain, 1.0f);
    // The two bounds hold the glide from both sides: one that lags stays under the lower, one that
    // hurries or jumps passes the upper.
    EXPECT_GT(combo.settings().shelf1Db, 6.69f);
    EXPECT_LT(combo.settings().shelf1Db, 13.6f);
}

} // namespace
