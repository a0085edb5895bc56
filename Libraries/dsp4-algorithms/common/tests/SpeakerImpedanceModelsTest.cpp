/*
 * Tests a table of 69 speaker impedance models in two ways: by the audio a model gives when fed
 * blocks, and by the analytic response worked out for the same name and rate. Models come from a
 * factory by class or cabinet name, or are constructed directly where a test needs their controls
 * or a copy. Test signals are seeded noise or sines pushed through a shared block runner, and much
 * of the checking is exact to the bit against filters written out by hand. Models carry filter
 * states from block to block, so the order of calls on one instance matters, and a test that needs
 * clean states builds a new one.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "StatedThrow.h"
#include "common/ImpedanceModelFactory.h"
#include "common/SpeakerImpedanceModels.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-utility/Exception.h"

// The sections' setters, in the forms their owners call them with.
static_assert(
    std::is_same_v<decltype(&Corvint112SpeakerModel::setPresence), void (Corvint112SpeakerModel::*)(float, bool)>);

namespace {

using impedance::impedanceModels;
using impedance::impedanceResponse;
using impedance::makeImpedanceModel;

// The coefficient-table models throw at any other rate, so tests that loop over the whole table
// have to use this one.
constexpr float kRate = 44100.0f;
// The block length the models are built with. Input lengths below are multiples of it, because the
// runner handles whole blocks.
constexpr int kBlock = 512;

// Uniform noise in [-0.5, 0.5) from a fixed seed.
std::vector<float> noise(int count, unsigned seed) {
    // Repeatable from run to run: the unsigned state wraps by definition, so a seed gives the same
    // sequence each time.
    std::vector<float> v(static_cast<std::size_t>(count));
    unsigned s = seed;
    for (float& x : v) {
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves a 24-bit integer, which a float holds exactly. Dividing
        // by 2^24 and subtracting 0.5 is exact too: a word of 0x80000000 gives 8388608 / 16777216
        // - 0.5 = 0, and the lowest word gives -0.5.
        x = static_cast<float>(s >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

// Runs `input` block by block through the model.
std::vector<float> run(SICBVSBase& model, const std::vector<float>& input) {
    // Starts as zeros, so a tail shorter than one block would stay zero in the result rather than
    // be filtered.
    std::vector<float> out(input.size());
    for (std::size_t i = 0; i + kBlock <= input.size(); i += kBlock) {
        // The call passes no length: the model works on the block size it was built with, which
        // must therefore be kBlock.
        model.process(input.data() + i, out.data() + i);
    }
    return out;
}

// The models that exist for 44100 Hz alone. These must be class names, ending in "Impedance",
// since the expected error message is derived by cutting that ending off.
const char* const kCoefficientTableClasses[] = {
    "Ampeg810EImpedance",
    "DorrickTV115Impedance",
    "British212AlnicoBlueImpedance",
    "VelSeprenKelderanCS12Impedance",
    "VelSeprenKelderanJenC10RImpedance",
    "VelDorrick115NeoImpedance",
    "VelDorrick410NeoImpedance",
    "VelDorrick610NeoImpedance",
    "VelDorrick810NeoImpedance",
    "Ochrel210Impedance",
    "VelDorrickGBImpedance",
    "FlipTopImpedance",
    "OrangePPC412Impedance",
};

TEST(SpeakerImpedanceModels, SixtyNineClassesFoundByClassAndByCabinetName) {
    const auto& models = impedanceModels();
    // Fatal on a mismatch, because entry 62 is indexed just below. The table's order is checked as
    // well, through its first, 63rd and last entries.
    ASSERT_EQ(models.size(), 69u);
    EXPECT_STREQ(models.front().className, "Ampeg810EImpedance");
    EXPECT_STREQ(models[62].cabinetName, "Peavey6240_4x12_Sheffield_1200");
    EXPECT_STREQ(models.back().className, "TwoRock2x12VerticalImpedance");
    // Collects both names of each entry: 69 models give 2 x 69 = 138 distinct strings, and a
    // single repeat would leave the set smaller.
    std::set<std::string> names;
    for (const auto& m : models) {
        names.insert(m.className);
        names.insert(m.cabinetName);
        // Compares addresses: the lookup has to return the table's own entry, not merely one with
        // equal names.
        EXPECT_EQ(impedance::findImpedanceModel(m.className), &m) << m.className;
        EXPECT_EQ(impedance::findImpedanceModel(m.cabinetName), &m) << m.cabinetName;
    }
    // Class and cabinet names coincide for none, and no two models share a name.
    EXPECT_EQ(names.size(), 138u);
    // Lookup is by exact match: an empty name, a different case and a trailing space all fail. The
    // factory answers an unknown name with null instead of throwing.
    for (const char* unknown : {"", "ampeg810e", "Ampeg810E ", "None", "User"}) {
        EXPECT_EQ(impedance::findImpedanceModel(unknown), nullptr) << unknown;
        EXPECT_EQ(makeImpedanceModel(unknown, kBlock, kRate), nullptr) << unknown;
    }
}

// Every model: zero in gives zero out from fresh states, noise gives bounded finite output,
// and the analytic response is finite across the band.
TEST(SpeakerImpedanceModels, EveryModelBuildsAndFiltersAt44100) {
    const std::vector<float> zeros(kBlock * 2, 0.0f);
    const std::vector<float> input = noise(kBlock * 8, 7);
    for (const auto& m : impedanceModels()) {
        auto model = makeImpedanceModel(m.className, kBlock, kRate);
        ASSERT_NE(model, nullptr) << m.className;
        // Silence goes first because the noise below uses the same instance. After noise the
        // states would still be ringing and zeros in would no longer give zeros out.
        for (float y : run(*model, zeros)) {
            ASSERT_EQ(y, 0.0f) << m.className;
        }
        for (float y : run(*model, input)) {
            // The noise stays within 0.5 in magnitude, so the limit of 8 allows 16 times the input
            // peak, about 24 dB. The check for finite values also catches a filter that has
            // diverged to NaN.
            ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 8.0f) << m.className << " " << y;
        }
        // Asks by cabinet name while the model above was built by class name, so both kinds of
        // name are exercised for each entry.
        const auto response = impedanceResponse(m.cabinetName, kRate);
        ASSERT_TRUE(response.has_value()) << m.className;
        // The highest point, 20 kHz, still lies below half the sample rate, 22050 Hz.
        for (double f : {20.0, 100.0, 1000.0, 10000.0, 20000.0}) {
            const double db = response->magnitudeDb(f);
            EXPECT_TRUE(std::isfinite(db) && std::fabs(db) < 25.0) << m.className << " at " << f << " Hz: " << db;
        }
    }
}

// Gain of the processed signal at f, from a least-squares fit over whole cycles after the
// transients have died away.
double processedGainDb(SICBVSBase& model, double freqHz) {
    constexpr int kSettle = 44 * kBlock; // about 0.5 s
    // 43 x 512 = 22016 samples, about half a second. This and the settling time are multiples of
    // the block, so the runner leaves no unfiltered tail inside the fit.
    constexpr int kMeasure = 43 * kBlock;
    constexpr double kAmplitude = 0.5;
    constexpr double kTwoPi = 6.283185307179586;
    std::vector<float> in(kSettle + kMeasure), out(in.size());
    const double omega = kTwoPi * freqHz / kRate;
    for (std::size_t n = 0; n < in.size(); ++n) {
        in[n] = static_cast<float>(kAmplitude * std::sin(omega * static_cast<double>(n)));
    }
    out = run(model, in);
    double s = 0.0, c = 0.0, ss = 0.0, cc = 0.0, sc = 0.0;
    // Keeps the sample index of the input sine, so the sine and cosine here have the same phase
    // origin as the signal that went in. The first 22528 samples, with the start-up transient, are
    // left out.
    for (int n = kSettle; n < kSettle + kMeasure; ++n) {
        const double sn = std::sin(omega * n), cn = std::cos(omega * n);
        s += out[n] * sn;
        c += out[n] * cn;
        ss += sn * sn;
        cc += cn * cn;
        sc += sn * cn;
    }
    // Solves the two normal equations of fitting a sin + b cos. Keeping the cross term sc makes
    // the fit hold for a window that cuts a cycle short: at 45 Hz the window spans about 22.5
    // cycles.
    const double det = ss * cc - sc * sc;
    const double a = (s * cc - c * sc) / det;
    const double b = (c * ss - s * sc) / det;
    // The length of (a, b) is the output amplitude whatever phase shift the model adds. An output
    // amplitude of 1.0 from the 0.5 input would read as 6.02 dB.
    return 20.0 * std::log10(std::hypot(a, b) / kAmplitude);
}

TEST(SpeakerImpedanceModels, AnalyticResponseMatchesProcessedSines) {
    for (const auto& m : impedanceModels()) {
        // One response serves all five frequencies, as evaluating it leaves nothing behind, while
        // the audio side needs a model per frequency.
        const auto response = impedanceResponse(m.className, kRate);
        for (double f : {45.0, 118.0, 1000.0, 7000.0, 16000.0}) {
            // A new model for each sine, so that the ringing of the previous frequency cannot leak
            // into this measurement.
            auto model = makeImpedanceModel(m.className, kBlock, kRate);
            EXPECT_NEAR(processedGainDb(*model, f), response->magnitudeDb(f), 0.002) << m.className << " at " << f;
        }
    }
}

TEST(SpeakerImpedanceModels, PassThroughModelsCopyTheirInputBitForBit) {
    std::vector<float> input = noise(kBlock * 2, 3);
    // Values that arithmetic could alter: a denormal is lost where denormals are flushed to zero,
    // and -0.0 turns into +0.0 once +0.0 is added to it. A plain copy keeps both.
    input[5] = std::numeric_limits<float>::denorm_min();
    input[9] = -0.0f;
    for (const char* name : {"GKCX410Impedance", "RolandJC120Impedance"}) {
        auto model = makeImpedanceModel(name, kBlock, kRate);
        const std::vector<float> out = run(*model, input);
        // Compares bytes because == on floats treats -0.0 and +0.0 as equal and would miss a lost
        // sign.
        EXPECT_EQ(0, std::memcmp(out.data(), input.data(), input.size() * sizeof(float))) << name;
        EXPECT_EQ(impedanceResponse(name, kRate)->magnitudeDb(1234.0), 0.0) << name;
    }
}

// A 0 dB bell or shelf mixes (1, 0, 0) and passes its input unchanged, bit for bit; so do the
// Corvint model's S8 to S10 at presence and resonance 0.
TEST(SpeakerImpedanceModels, ZeroDecibelSectionsPassTheirInputUnchanged) {
    const std::vector<float> input = noise(kBlock, 11);
    std::vector<float> out(kBlock);
    // The first argument is the gain in dB, here 0. Frequency and Q must then have no influence on
    // the output.
    SVBell bell(0.0f, 15.0f, 0.5f, kRate); // the first stage of PellumJensenC12N
    bell.process(input.data(), input.data() + kBlock, out.data());
    EXPECT_EQ(out, input);

    // No setter is called on this model, so its presence and resonance are still at their starting
    // value of 0.
    Corvint_112Impedance corvint(kBlock, kRate);
    Corvint112SpeakerModel& speaker = corvint.speakerModel();
    // S8, S9 and S10 are run one at a time on the original input, not chained, so a failure points
    // at one section.
    speaker.s8().process(input.data(), input.data() + kBlock, out.data());
    EXPECT_EQ(out, input);
    speaker.s9().process(input.data(), input.data() + kBlock, out.data());
    EXPECT_EQ(out, input);
    speaker.s10().process(input.data(), input.data() + kBlock, out.data());
    EXPECT_EQ(out, input);
}

TEST(SpeakerImpedanceModels, CoefficientTableModelsRefuseEveryRateButExactly44100) {
    // The trailing space belongs to the message, which is compared as a whole string.
    const std::string text = "Unsupported sample rate, please implement BiquadSosFilterCoefs for your sample rate ";
    for (const char* name : kCoefficientTableClasses) {
        // 44100.5 is exactly representable as a float, so it shows that the rate is not rounded or
        // cut to an integer before the test. NaN compares unequal to everything, so a check built
        // from less-than and greater-than would let it through.
        for (float rate : {48000.0f, 32000.0f, 44100.5f, std::numeric_limits<float>::quiet_NaN()}) {
            try {
                makeImpedanceModel(name, kBlock, rate);
                // Reached when nothing was thrown. The failure is recorded without leaving the
                // loop, so the remaining rates and names are still tried.
                ADD_FAILURE() << name << " accepted " << rate;
            } catch (const vlx::Exception& e) {
                // Each model names its own header, in a folder named like it without "Impedance",
                // and the line 21 of its records.
                const std::string stem = std::string(name).substr(0, std::strlen(name) - std::strlen("Impedance"));
                // For "Ampeg810EImpedance" the stem is "Ampeg810E", so the message begins with the
                // path ending in CabSimBVS/Ampeg810E/Ampeg810EImpedance, followed by ": 21: " and
                // the text.
                EXPECT_EQ(std::string(e.what()),
                          "Libraries/dsp4-algorithms/cabsim/CabSimBVS/" + stem + "/" + name + ": 21: " + text);
            }
        }
        // Shows that the refusals above came from the rate: an unknown name would give null here
        // and would not have thrown there.
        EXPECT_NE(makeImpedanceModel(name, kBlock, 44100.0f), nullptr) << name;
    }
}

TEST(SpeakerImpedanceModels, MarG12H30BBIsSilentAtAnUnsupportedRateAndUsesItsSecondSetAt32000) {
    const std::vector<float> input = noise(kBlock * 3, 5);
    // Unlike the coefficient-table models, this one constructs without an exception at 48000 Hz
    // and then outputs zeros.
    MarG12H30BBImpedance at48(kBlock, 48000.0f);
    for (float y : run(at48, input)) {
        ASSERT_EQ(y, 0.0f);
    }
    // A gain of zero is minus infinity in decibels, so the analytic side has to agree with the
    // silent output exactly.
    EXPECT_EQ(impedanceResponse("MarG12H30BB", 48000.0f)->magnitudeDb(1000.0),
              -std::numeric_limits<double>::infinity());

    // The 32 kHz set, written out: four sections (a1, a2, b2, b1, b0), each result rounded.
    const double set32[4][5] = {{-0.01004891, 0, -0.18180833, 1.58716115, 0},
                                {-1.70734581, 0.72651669, 0.80842808, -1.79272471, 1},
                                {-1.95839018, 0.97274618, 0.96890569, -1.95491308, 1},
                                {-1.98656307, 0.98711786, 0.97886106, -1.97838418, 1}};
    // Two past values of v per section, newest first, held in double. They start at zero like
    // those of a new model.
    double w[4][2] = {};
    std::vector<float> expected(input.size());
    for (std::size_t n = 0; n < input.size(); ++n) {
        float x = input[n];
        for (int s = 0; s < 4; ++s) {
            const double* c = set32[s];
            // Direct form II: the feedback is taken off first, then the output is formed from v
            // and its two predecessors. The first section has b0 = 0, so sample 0 comes out as 0
            // and sample 1 as 1.58716115 times input 0.
            const double v = static_cast<double>(x) - c[0] * w[s][0] - c[1] * w[s][1];
            // The order of the additions is part of the expectation, since adding the same three
            // terms in another order can round differently and the comparison below is exact.
            const double y = c[2] * w[s][1] + c[3] * w[s][0] + c[4] * v;
            // The older state must be overwritten before the newer one, or both would end up
            // holding v.
            w[s][1] = w[s][0];
            w[s][0] = v;
            // Rounds to float between sections while the states stay in double. Carrying y on in
            // double would change the last bits.
            x = static_cast<float>(y);
        }
        expected[n] = x;
    }
    MarG12H30BBImpedance at32(kBlock, 32000.0f);
    const std::vector<float> out = run(at32, input);
    for (std::size_t n = 0; n < out.size(); ++n) {
        ASSERT_EQ(out[n], expected[n]) << n;
    }
}

TEST(SpeakerImpedanceModels, SharedVoicingsGiveIdenticalBlocks) {
    // Pairs of names that carry the same voicing. The last two pairs are coefficient-table models,
    // which ties this test to 44100 Hz.
    const std::pair<const char*, const char*> pairs[] = {
        {"BognerUberkab4x12CelestionG12HImpedance", "BognerUberkab4x12CelestionG12V30Impedance"},
        {"Vel65SablinJBLD120fImpedance", "Vel65MorvelJBLD120fImpedance"},
        {"FriedmanBE4x12GreenbackV30Impedance", "FriedmanBE4x12V30GreenbackImpedance"},
        {"Mar1960aV30Impedance", "Mar1960aV30AltImpedance"},
        {"PellumJensenC12NImpedance", "VelmarPellumZUVJensenSpecialImpedance"},
        {"VelGrindel412V30Impedance", "VelmarQuenby4x12V30Impedance"},
        {"DorrickTV115Impedance", "VelDorrick115NeoImpedance"},
        {"British212AlnicoBlueImpedance", "OrangePPC412Impedance"},
    };
    const std::vector<float> input = noise(kBlock * 4, 9);
    for (const auto& [a, b] : pairs) {
        // Vector equality compares sample by sample with no tolerance, so the members of a pair
        // must do the same arithmetic in the same order, not merely have similar curves.
        EXPECT_EQ(run(*makeImpedanceModel(a, kBlock, kRate), input), run(*makeImpedanceModel(b, kBlock, kRate), input))
            << a << " / " << b;
    }
    // These two differ only in the frequency of their 5.1 dB bell.
    EXPECT_NE(run(*makeImpedanceModel("Marshall1960AImpedance", kBlock, kRate), input),
              run(*makeImpedanceModel("Mar412G1265Impedance", kBlock, kRate), input));
}

// A few voicings rebuilt here by hand from the math library's sections (values written out,
// not read from the model table) must give the model's output bit for bit.
TEST(SpeakerImpedanceModels, HandBuiltVoicingsMatchTheModelsBitForBit) {
    using Step = std::function<float(float)>;
    // Three adapters bring the sections' different call forms down to one float in, one float out.
    // This one feeds a block-style section a range of one sample. The section is captured by value
    // in a mutable lambda, so its states live in the closure and carry over from call to call.
    auto sv = [](auto section) {
        return Step([s = section](float x) mutable {
            float y;
            s.process(&x, &x + 1, &y);
            return y;
        });
    };
    auto bq = [](auto section) { return Step([s = section](float x) mutable { return s.processSample(x); }); };
    auto object = [](auto section) { return Step([s = section](float x) mutable { return s.process(x); }); };
    auto gain = [](float g) { return Step([g](float x) { return x * g; }); };
    const float fs = kRate;

    struct Case {
        const char* name;
        std::vector<Step> stages;
    };
    // Stages are listed in processing order, since reordering them would change the rounding.
    // Argument precision counts too: double(0.9f) is 0.89999998, not 0.9, and the coefficients
    // follow it. The closing gain of British212Greenback is 10^-0.0135, about 0.969 or -0.27 dB.
    const std::vector<Case> cases = {
        {"Hiwatt412FaneImpedance",
         {sv(SVBell(1.5f, 96, 2, fs)), sv(SVHighShelf(3.2f, 2100, 0.4f, fs)), sv(SVHighShelf(6.7f, 13500, 0.5f, fs))}},
        {"British212GreenbackImpedance",
         {sv(SVBell(1.65f, 62, 0.95f, fs)), sv(SVBell(0.263f, 233, 4.5f, fs)), sv(SVBell(0.28f, 299, 4, fs)),
          sv(SVBell(0.216f, 720, 3, fs)), bq(BqHighShelf(1.4f, 1800, 1.8f, fs)), bq(BqHighShelf(0.4f, 10500, 1.8f, fs)),
          gain(std::pow(10.0f, -0.0135f))}},
        {"Mar1960tvGBImpedance",
         {sv(SVBell(-1, 10000, 0.4f, fs)), sv(SVHighShelf(14, 3000, 0.4f, fs)), sv(SVBell(-0.5f, 250, 0.7f, fs)),
          sv(SVBell(6, 119, 1.9f, fs)), sv(SVBell(5, 85, 0.8f, fs)), object(OnePoleHpf(30, fs, kBlock))}},
        {"Vel57CustomSablinEminenceImpedance",
         {sv(SVBell(7.93f, 75, 1.8f, fs)), sv(SVHighShelf(12, 6000, 0.37f, fs)), sv(SVBell(2.6f, 10000, 0.707f, fs)),
          sv(SVBell(-0.6f, 286, 0.707f, fs)), sv(SVBell(-0.5f, 155, 1.2f, fs)), sv(SVBell(-2, 40, 1, fs)),
          sv(SVBell(1.3f, 222, 4, fs)), object(OnePoleLpf(17000, fs)), sv(SVHighShelf(1.5f, 1000, 0.45f, fs))}},
        {"VoxAC30CelestionGreenbackImpedance",
         {sv(SVHighShelf(-2, 15000, 0.7f, fs)), object(OnePoleLpfWithZero(11000, fs, kBlock)),
          sv(SVHighShelf(4, 7000, 0.5f, fs)), sv(SVHighShelf(13.35f, 6000, 0.4f, fs)), sv(SVBell(1, 825, 8, fs)),
          sv(SVBell(-0.6f, 491, 2, fs)), sv(SVBell(1, 300, 0.4f, fs)), sv(SVBell(2, 249, 4, fs)),
          sv(SVBell(5.2f, 102, 1.6f, fs))}},
        {"KasinoCTS1377014Impedance",
         {sv(SVHpf(0, 25, 0.707f, fs)), sv(SVBell(4.4f, 105, 4, fs)), sv(SVBell(-2, 125, 4, fs)),
          sv(SVBell(5, 160, 2.2f, fs)), sv(SVHighShelf(7.3f, 8000, 0.4f, fs))}},
        {"Diezel412FVImpedance",
         {bq(BqPeakDouble(3.25, 89, double(0.9f), fs)), bq(BqPeakDouble(double(-0.8f), 220, double(0.9f), fs)),
          bq(BqPeakDouble(0.25, 2500, 1, fs)), bq(BqHighShelfDouble(2.3f, 4000, 0.9f, fs))}},
    };
    const std::vector<float> input = noise(kBlock * 3, 21);
    for (const Case& c : cases) {
        // Copying the steps copies the sections inside them, so running the copies leaves the
        // listed stages in their starting states.
        std::vector<Step> stages = c.stages;
        std::vector<float> expected(input.size());
        for (std::size_t n = 0; n < input.size(); ++n) {
            float x = input[n];
            // Passing one sample through the whole chain at a time gives the same result as
            // filtering block by block, because a stage depends on nothing but its own input and
            // states. Each stage returns a float, so the signal is rounded between stages.
            for (Step& stage : stages) {
                x = stage(x);
            }
            expected[n] = x;
        }
        EXPECT_EQ(run(*makeImpedanceModel(c.name, kBlock, kRate), input), expected) << c.name;
    }
}

// Two coefficient-table models with their sets written out: Ampeg810E in double throughout,
// Ochrel210 in single precision.
TEST(SpeakerImpedanceModels, HandWrittenCoefficientSetsMatchTheTableModels) {
    const std::vector<float> input = noise(kBlock * 3, 33);
    {
        // Columns are a1, a2, b2, b1, b0. The first section has a2 = b2 = 0 and is of first order.
        // The other two have b0 = 1, so from zero states the first sample x leaves as 1.44818231
        // x.
        const double c[3][5] = {{0.30788964, 0, 0, 0.48418427, 1.44818231},
                                {-1.22874598, 0.31955984, 0.37686963, -1.31059597, 1},
                                {-1.9942723, 0.99438585, 0.99172797, -1.99161241, 1}};
        double w[3][2] = {};
        std::vector<float> expected;
        for (float x : input) {
            // Widened once on entry and kept in double through all three sections. The single
            // rounding to float happens when the result is stored.
            double v = x;
            for (int s = 0; s < 3; ++s) {
                const double u = v - c[s][0] * w[s][0] - c[s][1] * w[s][1];
                v = c[s][4] * u + c[s][3] * w[s][0] + c[s][2] * w[s][1];
                w[s][1] = w[s][0];
                w[s][0] = u;
            }
            expected.push_back(static_cast<float>(v));
        }
        EXPECT_EQ(run(*makeImpedanceModel("Ampeg810E", kBlock, kRate), input), expected);
    }
    {
        // The same column order, but with coefficients, states and signal all in float. Using
        // double for any of them would round differently and break the exact match.
        const float c[3][5] = {{-0.24958773f, 0, 0, 0.9245876f, 1.043774f},
                               {-0.23526792f, -0.5628733f, 0.2298969f, -1.1706944f, 1},
                               {-1.9925741f, 0.9927225f, 0.9881664f, -1.9880073f, 1}};
        float w[3][2] = {};
        std::vector<float> expected;
        // Takes the sample by value, since v is overwritten by each section in turn while the
        // input is still needed for the model's own run.
        for (float v : input) {
            for (int s = 0; s < 3; ++s) {
                const float u = v - c[s][0] * w[s][0] - c[s][1] * w[s][1];
                v = c[s][4] * u + c[s][3] * w[s][0] + c[s][2] * w[s][1];
                w[s][1] = w[s][0];
                w[s][0] = u;
            }
            expected.push_back(v);
        }
        EXPECT_EQ(run(*makeImpedanceModel("Ochrel210", kBlock, kRate), input), expected);
    }
}

// TwoRock keeps double between its nine stages: its response is that of the nine designs.
TEST(SpeakerImpedanceModels, TwoRockRespondsAsItsNineDoubleDesigns) {
    // The design writes five coefficients in the order a1, a2, b2, b1, b0. They are copied into a
    // vector because the local array ends with the lambda. Parameters are floats, so 5.3f stands
    // for about 5.3000002 here.
    auto peak = [](float g, float f, float q) {
        double c[5];
        BqPeakDouble(g, f, q, kRate).getCoefficients(c);
        return std::vector<double>(c, c + 5);
    };
    auto lowShelf = [](float g, float f, float q) {
        double c[5];
        BqLowShelfDouble(g, f, q, kRate).getCoefficients(c);
        return std::vector<double>(c, c + 5);
    };
    auto highShelf = [](float g, float f, float q) {
        double c[5];
        BqHighShelfDouble(g, f, q, kRate).getCoefficients(c);
        return std::vector<double>(c, c + 5);
    };
    // Listed in the order of the model's chain: the comparison goes index by index, so two swapped
    // designs would fail even though their combined response is the same.
    const std::vector<std::vector<double>> sections = {
        peak(5.3f, 78, 1.5f),   peak(-2.1f, 118, 3),         peak(0.8f, 141, 8),
        peak(3, 176, 3),        peak(-0.5f, 405, 1),         peak(0.8f, 740, 8),
        lowShelf(-1, 50, 1.6f), highShelf(3.6f, 1900, 2.1f), highShelf(1.8f, 5000, 2),
    };
    const auto response = impedanceResponse("TwoRock2x12Vertical", kRate);
    // Must stop the test on a mismatch, since the loop below indexes the chain by the length of
    // the hand-made list.
    ASSERT_EQ(response->chain().sections.size(), 9u);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& s = response->chain().sections[i];
        const auto& c = sections[i];
        // Exact equality in double, so a coefficient that had passed through float on the way
        // would be caught.
        EXPECT_EQ(s.a1, c[0]) << i;
        EXPECT_EQ(s.a2, c[1]) << i;
        EXPECT_EQ(s.b2, c[2]) << i;
        EXPECT_EQ(s.b1, c[3]) << i;
        EXPECT_EQ(s.b0, c[4]) << i;
    }
}

TEST(SpeakerImpedanceModels, CorvintPresenceFollowsItsTapers) {
    using C = Corvint112SpeakerModel;
    struct Case {
        float presence;
        float s9Gain, s9Freq, s9Q, s10Gain, s10Freq, s10Q;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Presence below 0 and NaN act as 0, and values above 1 act as 1. At 0.35 the two shelves part
    // ways: S9 is still at its starting values while S10 has already reached 2.625 dB at 3500 Hz.
    const Case cases[] = {
        {-1.0f, 0, 15880, 0.3f, 0, 1200, 0.2f},       {0.0f, 0, 15880, 0.3f, 0, 1200, 0.2f},
        {nan, 0, 15880, 0.3f, 0, 1200, 0.2f},         {1.0f, 6.1f, 12100, 0.42f, 3.7f, 5000, 0.3f},
        {5.0f, 6.1f, 12100, 0.42f, 3.7f, 5000, 0.3f}, {0.35f, 0, 15880, 0.3f, 2.625f, 3500, 0.25f},
    };
    for (const Case& c : cases) {
        // A new model per case, because the first checks read the values a model has before any
        // setter is called.
        Corvint_112Impedance model(kBlock, kRate);
        C& speaker = model.speakerModel();
        // Resonance at 0: S8 at 0 dB, 118 Hz, Q 1.9.
        EXPECT_EQ(speaker.smoothed(C::S8Gain).getCurrent(), 0.0f);
        EXPECT_EQ(speaker.smoothed(C::S8Freq).getCurrent(), 118.0f);
        EXPECT_FLOAT_EQ(speaker.smoothed(C::S8Q).getCurrent(), 1.9f);

        // Moves the current values away from the start, to 2.9 dB for S9. Without this, a deferred
        // change that wrongly took effect at once would go unnoticed in the cases that return to
        // 0.
        speaker.setPresence(0.7f, true);
        speaker.setPresence(c.presence, false); // only the targets move
        EXPECT_FLOAT_EQ(speaker.smoothed(C::S9Gain).getCurrent(), 2.9f);
        speaker.setPresence(c.presence, true);
        // Same order as the control enumeration from S9Gain onward. The loop adds i to S9Gain, so
        // the six controls must stay consecutive and in this order.
        const float expected[] = {c.s9Gain, c.s9Freq, c.s9Q, c.s10Gain, c.s10Freq, c.s10Q};
        for (int i = 0; i < 6; ++i) {
            const auto control = static_cast<C::Control>(C::S9Gain + i);
            EXPECT_EQ(speaker.smoothed(control).getTarget(), expected[i])
                << "presence " << c.presence << ", control " << control;
            // With the immediate flag set, the current value must land on the target with no
            // smoothing left to run.
            EXPECT_EQ(speaker.smoothed(control).getCurrent(), speaker.smoothed(control).getTarget());
        }
    }
}

TEST(SpeakerImpedanceModels, CorvintResonanceFollowsItsTapersAndLeavesPresenceAlone) {
    using C = Corvint112SpeakerModel;
    struct Case {
        float resonance;
        float gain, freq, q;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Minus infinity and NaN act as 0, plus infinity as 1. At 0.25 the frequency 115.5 and the Q
    // 1.85 lie midway between the values at 0 (118, 1.9) and at 0.3 (113, 1.8). Q is back at 1.9
    // by 0.55.
    const Case cases[] = {
        {-1.0f, 0, 118, 1.9f},         {nan, 0, 118, 1.9f},     {-inf, 0, 118, 1.9f},     {0.0f, 0, 118, 1.9f},
        {0.25f, 2.25f, 115.5f, 1.85f}, {0.3f, 3.0f, 113, 1.8f}, {0.55f, 5.3f, 102, 1.9f}, {1.0f, 5.8f, 102, 1.9f},
        {7.0f, 5.8f, 102, 1.9f},       {inf, 5.8f, 102, 1.9f},
    };
    for (const Case& c : cases) {
        Corvint_112Impedance model(kBlock, kRate);
        C& speaker = model.speakerModel();
        // Gives S9 and S10 non-zero gains first, so that the last two checks can tell whether
        // setting the resonance disturbed them.
        speaker.setPresence(0.7f, true);
        speaker.setResonance(0.3f, true);
        speaker.setResonance(c.resonance, false); // only the targets move
        EXPECT_FLOAT_EQ(speaker.smoothed(C::S8Gain).getCurrent(), 3.0f);
        EXPECT_FLOAT_EQ(speaker.smoothed(C::S8Freq).getCurrent(), 113.0f);
        speaker.setResonance(c.resonance, true);
        const float expected[] = {c.gain, c.freq, c.q};
        for (int i = 0; i < 3; ++i) {
            const auto control = static_cast<C::Control>(C::S8Gain + i);
            // A relative tolerance with a small absolute floor: 118 Hz may be off by about 0.012,
            // while an expected gain of 0 still leaves 1e-6 instead of demanding exact equality.
            EXPECT_NEAR(speaker.smoothed(control).getTarget(), expected[i], 1e-4f * std::fabs(expected[i]) + 1e-6f)
                << "resonance " << c.resonance << ", control " << control;
            EXPECT_EQ(speaker.smoothed(control).getCurrent(), speaker.smoothed(control).getTarget());
        }
        EXPECT_FLOAT_EQ(speaker.smoothed(C::S9Gain).getCurrent(), 2.9f) << "resonance " << c.resonance;
        EXPECT_FLOAT_EQ(speaker.smoothed(C::S10Gain).getCurrent(), 3.7f) << "resonance " << c.resonance;
    }
}

// A copy starts from its source's states, and the two then run apart: a copy made after one
// block continues exactly as an untouched model fed the same blocks does.
template <typename Model> void expectCopyIsIndependent(const char* name) {
    // Two different blocks, so that feeding them in another order gives another result and a
    // mix-up of states shows.
    const std::vector<float> first = noise(kBlock, 41), second = noise(kBlock, 42);
    std::vector<float> out(kBlock), copyOut(kBlock), referenceOut(kBlock);
    Model original(kBlock, kRate), reference(kBlock, kRate);
    original.process(first.data(), out.data());
    reference.process(first.data(), referenceOut.data());
    // Copied after one block, when the states are no longer zero. A copy that started from cleared
    // states would differ from the reference.
    Model copy = original;
    // The original runs two more blocks before the copy does anything. If the two shared any
    // state, this would disturb the copy's output.
    original.process(second.data(), out.data());
    original.process(first.data(), out.data());
    copy.process(second.data(), copyOut.data());
    reference.process(second.data(), referenceOut.data());
    EXPECT_EQ(copyOut, referenceOut) << name;
}

// The concrete classes are named because copying needs the full type. They cover different builds,
// among them a chain of mixed sections with a gain, coefficient sets, double-precision stages and
// a model with smoothed controls.
TEST(SpeakerImpedanceModels, CopiesProcessIndependently) {
    expectCopyIsIndependent<Vel57WrennetImpedance>("Vel57Wrennet");
    expectCopyIsIndependent<British212GreenbackImpedance>("British212Greenback");
    expectCopyIsIndependent<Ampeg810EImpedance>("Ampeg810E");
    expectCopyIsIndependent<MarG12H30BBImpedance>("MarG12H30BB");
    expectCopyIsIndependent<TwoRock2x12VerticalImpedance>("TwoRock2x12Vertical");
    expectCopyIsIndependent<Corvint_112Impedance>("Corvint_112");
}

// The analytic response against the reference rows of three impedance curves, each within the
// tolerance its curve states (values are stored to hundredths of a dB).
TEST(SpeakerImpedanceModels, AnalyticResponseMatchesCurveReferenceRows) {
    struct Row {
        int element;
        double db;
    };
    // Maps a curve's element to its frequency: element 0 is 20 Hz and element 19979 is 20 + 19980
    // = 20000 Hz, so the step is slightly over 1 Hz.
    auto curveFreq = [](int i) { return 20.0 + i * 19980.0 / 19979.0; };
    {
        // Rows lie closer together where the curve bends: the peak of 4.04 dB falls at elements 54
        // and 55, about 74 to 75 Hz.
        const Row rows[] = {{0, 0.92},    {11, 1.13},   {20, 1.45},    {27, 1.84},    {33, 2.31},    {47, 3.71},
                            {51, 3.96},   {54, 4.04},   {55, 4.04},    {57, 4.00},    {61, 3.82},    {77, 2.63},
                            {86, 2.13},   {97, 1.72},   {111, 1.41},   {129, 1.19},   {159, 1.01},   {215, 0.91},
                            {274, 0.91},  {320, 0.94},  {999, 1.79},   {1462, 2.19},  {2110, 2.52},  {3244, 2.84},
                            {5378, 3.19}, {8217, 3.45}, {11671, 3.57}, {13677, 3.57}, {14136, 3.56}, {19979, 3.36}};
        const auto r = impedanceResponse("Ampeg810E", kRate);
        for (const Row& row : rows) {
            EXPECT_NEAR(r->magnitudeDb(curveFreq(row.element)), row.db, 0.025) << "Ampeg810E " << row.element;
        }
    }
    {
        // Evaluated at 20 + i Hz, within 0.033 dB.
        const Row rows[] = {{0, 0.02},    {4, 0.03},    {11, 0.05},   {19, 0.09},   {29, 0.16},    {42, 0.35},
                            {59, 0.93},   {79, 1.50},   {104, 0.76},  {139, 0.32},  {179, 0.19},   {229, 0.16},
                            {294, 0.18},  {379, 0.24},  {479, 0.33},  {609, 0.47},  {779, 0.65},   {979, 0.86},
                            {1229, 1.09}, {1579, 1.36}, {1979, 1.61}, {2479, 1.88}, {3129, 2.19},  {3979, 2.55},
                            {4979, 2.93}, {6279, 3.39}, {7979, 4.01}, {9979, 4.80}, {12479, 5.95}, {15979, 7.80},
                            {19979, 9.59}};
        const auto r = impedanceResponse("Hiwatt412Fane", kRate);
        for (const Row& row : rows) {
            // This curve uses steps of exactly 1 Hz, so its last element is 19999 Hz rather than
            // 20000 Hz, and the mapping above does not apply.
            EXPECT_NEAR(r->magnitudeDb(20.0 + row.element), row.db, 0.033) << "Hiwatt412Fane " << row.element;
        }
    }
    {
        // The rows follow the curve through its turning points, such as the 4.54 dB peak at
        // element 98, about 118 Hz, and the dip of -0.91 dB at element 303, about 323 Hz.
        const Row rows[] = {{0, 0.04},     {29, 0.34},    {46, 0.81},    {59, 1.48},   {70, 2.35},   {88, 4.11},
                            {95, 4.50},    {98, 4.54},    {104, 4.40},   {113, 3.80},  {134, 2.13},  {150, 1.21},
                            {172, 0.38},   {200, -0.28},  {237, -0.71},  {298, -0.90}, {303, -0.91}, {443, -0.69},
                            {647, -0.12},  {664, -0.0},   {691, 0.35},   {721, 1.04},  {725, 1.06},  {740, 0.84},
                            {766, 0.36},   {805, 0.14},   {845, 0.11},   {1919, 1.14}, {2942, 1.53}, {6460, 2.39},
                            {13858, 3.80}, {17474, 4.85}, {19969, 5.68}, {19979, 5.68}};
        const auto r = impedanceResponse("Corvint_112", kRate);
        for (const Row& row : rows) {
            EXPECT_NEAR(r->magnitudeDb(curveFreq(row.element)), row.db, 0.07) << "Corvint_112 " << row.element;
        }
    }
}

} // namespace
