#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>
#include <type_traits>
#include <vector>

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/CombFilterBank.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "reverb/AcdVelmarLargeHall/AcdVelmarLargeHall.h"
#include "reverb/AcdVelmarSmallRoom/AcdVelmarSmallRoom.h"
#include "reverb/common/VelmarBaseReverb/VelmarBaseReverb.h"
#include "tables/VelmarReverbConfigs.h"
#include "ReverbChecks.h"

namespace {

// The argument list of a setter, whichever class of the hall network declares it.
template <typename> struct SetterArgs;
template <class C, class... A> struct SetterArgs<void (C::*)(A...)> { using type = std::tuple<A...>; };
template <typename M, typename... A> constexpr bool takes = std::is_same_v<typename SetterArgs<M>::type, std::tuple<A...>>;

// The hall units' setters: the wet level with the unit's flag (the hall network's int flag,
// true and false arriving as 1 and 0), decay, dwell, diffusion and tone the value alone.
static_assert(takes<decltype(&AcdVelmarBaseReverb::setWetLvl), float, int>);
static_assert(takes<decltype(&AcdVelmarBaseReverb::setDecay), float>);
static_assert(takes<decltype(&AcdVelmarBaseReverb::setDwell), float>);
static_assert(takes<decltype(&AcdVelmarBaseReverb::setDiffuse), float>);
static_assert(takes<decltype(&AcdVelmarBaseReverb::setTone), float>);
static_assert(takes<decltype(&rvb::VelmarBaseReverb::setDecay), float>);
static_assert(takes<decltype(&rvb::VelmarBaseReverb::setDwell), float>);
static_assert(takes<decltype(&rvb::VelmarBaseReverb::setDiffuse), float>);
static_assert(takes<decltype(&rvb::VelmarBaseReverb::setTone), float>);
// The dry level takes its immediate flag on both lines; the newer line's wet level in dB, which the
// modulated halls' units call by that name, takes the int flag the legacy setWetLvl takes.
static_assert(takes<decltype(&AcdVelmarBaseReverb::setLevelDb), float, bool>);
static_assert(takes<decltype(&rvb::VelmarBaseReverb::setLevelDb), float, bool>);
static_assert(takes<decltype(&rvb::VelmarBaseReverb::setWetLevelDb), float, int>);

// The legacy hall is a plain class; the newer base has its two virtual operations (the wet level
// and the reset, which the modulated halls override) and no virtual destructor.
static_assert(!std::is_polymorphic_v<AcdVelmarBaseReverb>);
static_assert(std::is_polymorphic_v<rvb::VelmarBaseReverb> && !std::has_virtual_destructor_v<rvb::VelmarBaseReverb>);

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

using reverbtest::Stereo;

// Whole blocks of a mono signal on both inputs.
template <typename Reverb> Stereo run(Reverb& reverb, const std::vector<float>& in) {
    return reverbtest::runBlocks(in, in, kBlock, [&](const float* l, const float* r, float* ol, float* orr) {
        reverb.process(l, r, ol, orr, kBlock);
    });
}

// Each record's comb input gains and wet output gain, its own named values, and what a new hall
// makes of them: each comb input half its record's gain.
TEST(VelmarHall, EachRecordHoldsItsCombInputAndOutputGains) {
    struct Case {
        const char* what;
        const tables::VelmarReverbConfig& config;
        float combInGain;
    };
    const Case cases[] = {
        {"large hall", tables::kAcdVelmarLargeHallConfig, 0.090001546f},
        {"small room", tables::kAcdVelmarSmallRoomConfig, 0.1f},
        {"large modulated hall", tables::kVelmarLargeModulatedHallConfig, 0.090001546f},
        {"small modulated hall", tables::kVelmarSmallModulatedHallConfig, 0.090001546f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.config.combInGainL, c.combInGain) << c.what;
        EXPECT_EQ(c.config.combInGainR, c.combInGain) << c.what;
        EXPECT_EQ(c.config.outGain, 1.0f) << c.what;
        // Both lines start at a dwell of 0.5, each side's comb input half the record's gain.
        const AcdVelmarBaseReverb hall(c.config, kBlock, kRate);
        const rvb::VelmarBaseReverb base(c.config, kBlock, kRate);
        EXPECT_EQ(hall.getCombInputGainLeft(), 0.5f * c.combInGain) << c.what;
        EXPECT_EQ(hall.getCombInputGainRight(), 0.5f * c.combInGain) << c.what;
        EXPECT_EQ(base.getCombInputGainLeft(), 0.5f * c.combInGain) << c.what << ", newer line";
        EXPECT_EQ(base.getCombInputGainRight(), 0.5f * c.combInGain) << c.what << ", newer line";
        EXPECT_EQ(base.getDwell(), 0.5f) << c.what << ", newer line";
    }
}

// Every value of the four records: the per-record figures, then the comb, all-pass and
// early-reflection layouts they share.
TEST(VelmarHall, EachRecordHoldsItsStatedValues) {
    struct Case {
        const char* what;
        const tables::VelmarReverbConfig& config;
        // decayMinHz, decayMaxHz, dwellMax, diffuseMin, diffuseMax, erGain, lateGain, wetInit, erMaxMs
        std::array<float, 9> figures;
        float combDampingHz;
        float combFeedback;
        tables::ReverbShelfSpec erShelf;
        tables::ReverbShelfSpec lateShelf;
    };
    const Case cases[] = {
        {"large hall",
         tables::kAcdVelmarLargeHallConfig,
         {3590.0f, 19800.0f, 0.998f, 0.92f, 0.96f, 0.999f, 0.999f, 0.99f, 23.3f},
         5900.0f,
         0.945f,
         {-0.1f, -12.5f, 0.0f},
         {-0.01f, -15.0f, 0.0f}},
        {"small room",
         tables::kAcdVelmarSmallRoomConfig,
         {1500.0f, 6500.0f, 0.9409f, 0.7f, 0.8f, 0.999f, 0.7f, 0.99f, 23.197f},
         6431.0f,
         0.72f,
         {-0.01f, -12.5f, 0.0f},
         {-0.01f, -6.0f, 0.0f}},
        {"large modulated hall",
         tables::kVelmarLargeModulatedHallConfig,
         {3590.0f, 19800.0f, 0.998f, 0.92f, 0.96f, 0.999f, 0.999f, 0.99f, 23.3f},
         5900.0f,
         0.945f,
         {-0.1f, -12.5f, 0.0f},
         {-0.01f, -15.0f, 0.0f}},
        {"small modulated hall",
         tables::kVelmarSmallModulatedHallConfig,
         {3590.0f, 19800.0f, 0.999f, 0.88f, 0.92f, 0.55f, 0.999f, 0.999f, 23.197f},
         15492.0f,
         0.9f,
         {-0.1f, -9.0f, 0.0f},
         {-0.1f, -12.0f, 0.0f}},
    };
    const float combsLeftMs[] = {25.306f, 26.939f, 28.957f, 30.748f, 32.245f, 33.81f, 35.306f, 36.667f};
    const float combsRightMs[] = {25.828f, 27.461f, 29.479f, 31.27f, 32.767f, 34.332f, 35.828f, 37.189f};
    const float allpassLeftMs[] = {12.608f, 10.0f, 7.7324f, 5.102f};
    const float allpassRightMs[] = {13.13f, 10.522f, 8.2539f, 5.6235f};
    const float tapsMs[] = {1.9501f, 4.7166f, 6.4399f, 6.7574f, 21.361f, 23.197f};
    const float tapGains[] = {0.1439657f, 0.1424322f, 0.1263416f, 0.1190154f, 0.107646f, 0.098868f};
    const auto sameShelf = [](const tables::ReverbShelfSpec& a, const tables::ReverbShelfSpec& b) {
        return a.gainDcDb == b.gainDcDb && a.gainNyquistDb == b.gainNyquistDb && a.freqHz == b.freqHz;
    };
    for (const Case& c : cases) {
        const tables::VelmarReverbConfig& r = c.config;
        const std::array<float, 9> held{r.decayMinHz, r.decayMaxHz, r.dwellMax, r.diffuseMin, r.diffuseMax,
                                        r.erGainL,    r.lateGainL,  r.wetInitL, r.erMaxMs};
        for (std::size_t i = 0; i < held.size(); ++i) {
            EXPECT_EQ(held[i], c.figures[i]) << c.what << " figure " << i;
        }
        EXPECT_EQ(r.erGainR, r.erGainL) << c.what;
        EXPECT_EQ(r.lateGainR, r.lateGainL) << c.what;
        EXPECT_EQ(r.wetInitR, r.wetInitL) << c.what;
        EXPECT_EQ(r.levelMinDb, -60.0f) << c.what;
        EXPECT_EQ(r.levelMaxDb, 0.0f) << c.what;
        EXPECT_EQ(r.dwellMin, 0.09f) << c.what;
        EXPECT_EQ(r.toneMinHz, 500.0f) << c.what;
        EXPECT_EQ(r.toneMaxHz, 6000.0f) << c.what;
        EXPECT_EQ(r.dryInitL, 0.9999f) << c.what;
        EXPECT_EQ(r.dryInitR, 0.9999f) << c.what;
        EXPECT_EQ(r.smoothingSec, 0.02f) << c.what;
        EXPECT_EQ(r.erFeedback, 0.3f) << c.what;
        EXPECT_TRUE(sameShelf(r.erShelf, c.erShelf)) << c.what;
        EXPECT_TRUE(sameShelf(r.lateShelfL, c.lateShelf)) << c.what;
        EXPECT_TRUE(sameShelf(r.lateShelfR, c.lateShelf)) << c.what;
        for (std::size_t j = 0; j < 8; ++j) {
            EXPECT_EQ(r.combsL[j].delayMs, combsLeftMs[j]) << c.what << " left comb " << j;
            EXPECT_EQ(r.combsR[j].delayMs, combsRightMs[j]) << c.what << " right comb " << j;
            for (const tables::ReverbDelayTriple& comb : {r.combsL[j], r.combsR[j]}) {
                EXPECT_EQ(comb.first, c.combDampingHz) << c.what << " comb " << j;
                EXPECT_EQ(comb.second, c.combFeedback) << c.what << " comb " << j;
            }
        }
        for (std::size_t j = 0; j < 4; ++j) {
            EXPECT_EQ(r.allpassL[j].delayMs, allpassLeftMs[j]) << c.what << " left all-pass " << j;
            EXPECT_EQ(r.allpassR[j].delayMs, allpassRightMs[j]) << c.what << " right all-pass " << j;
            for (const tables::ReverbDelayTriple& stage : {r.allpassL[j], r.allpassR[j]}) {
                EXPECT_EQ(stage.first, -0.99999f) << c.what << " all-pass " << j;
                EXPECT_EQ(stage.second, 0.5f) << c.what << " all-pass " << j;
            }
        }
        for (std::size_t j = 0; j < 6; ++j) {
            EXPECT_EQ(r.erTapsMs[j], tapsMs[j]) << c.what << " tap " << j;
            EXPECT_EQ(r.erTapGains[j], tapGains[j]) << c.what << " tap " << j;
        }
    }
}

// At 44.1 kHz the combs are 1115, 1188, 1277, 1355, 1422, 1491, 1556 and 1617 samples long on the
// left and 1139 to 1640 on the right, the all-passes 556, 441, 340 and 224 on the left and 579, 464,
// 363 and 247 on the right, in every record and in both lines of the network. Each is its
// milliseconds at the rate, truncated: at 48 kHz (where 25.306 ms is 1214.688 samples and 10 ms
// 480 whole) and at 96 kHz too.
TEST(VelmarHall, TheCombAndAllPassLengthsAtTheSampleRate) {
    struct Lengths {
        float sampleRate;
        int combsLeft[8];
        int combsRight[8];
        int allpassLeft[4];
        int allpassRight[4];
    };
    const Lengths rates[] = {
        {44100.0f,
         {1115, 1188, 1277, 1355, 1422, 1491, 1556, 1617},
         {1139, 1211, 1300, 1379, 1445, 1514, 1580, 1640},
         {556, 441, 340, 224},
         {579, 464, 363, 247}},
        {48000.0f,
         {1214, 1293, 1389, 1475, 1547, 1622, 1694, 1760},
         {1239, 1318, 1414, 1500, 1572, 1647, 1719, 1785},
         {605, 480, 371, 244},
         {630, 505, 396, 269}},
        {96000.0f,
         {2429, 2586, 2779, 2951, 3095, 3245, 3389, 3520},
         {2479, 2636, 2829, 3001, 3145, 3295, 3439, 3570},
         {1210, 960, 742, 489},
         {1260, 1010, 792, 539}},
    };
    for (const Lengths& rate : rates) {
        SCOPED_TRACE(rate.sampleRate);
        const int* combsLeft = rate.combsLeft;
        const int* combsRight = rate.combsRight;
        const int* allpassLeft = rate.allpassLeft;
        const int* allpassRight = rate.allpassRight;
        const auto expectLengths = [&](const auto& network, const char* what) {
            for (int n = 0; n < 8; ++n) {
                EXPECT_EQ(network.getCombLength(true, n), combsLeft[n]) << what << " left comb " << n;
                EXPECT_EQ(network.getCombLength(false, n), combsRight[n]) << what << " right comb " << n;
            }
            for (int n = 0; n < 4; ++n) {
                EXPECT_EQ(network.getAllpassLength(true, n), allpassLeft[n]) << what << " left all-pass " << n;
                EXPECT_EQ(network.getAllpassLength(false, n), allpassRight[n]) << what << " right all-pass " << n;
            }
            // Each stage built with g1 = -0.99999 and g2 = 0.5: an impulse gives g1 at once, 1 a length
            // later and g2 after another.
            for (const bool left : {true, false}) {
                AllpassDiffuserChain stages = network.getAllpasses(left);
                for (int n = 0; n < 4; ++n) {
                    const std::size_t length = static_cast<std::size_t>(stages.getLength(n));
                    std::vector<float> x(2 * length + 1, 0.0f), y(x.size());
                    x[0] = 1.0f;
                    stages.processElement(n, x.data(), x.data() + x.size(), y.data());
                    EXPECT_EQ(y[0], -0.99999f) << what << (left ? " left" : " right") << " all-pass " << n;
                    EXPECT_EQ(y[length], 1.0f) << what << (left ? " left" : " right") << " all-pass " << n;
                    EXPECT_EQ(y[2 * length], 0.5f) << what << (left ? " left" : " right") << " all-pass " << n;
                }
            }
        };
        expectLengths(AcdVelmarLargeHall(kBlock, rate.sampleRate), "large hall");
        expectLengths(AcdVelmarSmallRoom(kBlock, rate.sampleRate), "small room");
        expectLengths(rvb::VelmarBaseReverb(tables::kVelmarLargeModulatedHallConfig, kBlock, rate.sampleRate),
                      "large modulated hall");
        expectLengths(rvb::VelmarBaseReverb(tables::kVelmarSmallModulatedHallConfig, kBlock, rate.sampleRate),
                      "small modulated hall");
    }
}

// Every record's shelves have their transitions at 0 Hz, so each is built as a flat gain of its
// Nyquist level: -12.5 dB 0.2371374, -15 dB 0.1778279, -6 dB 0.5011872, -9 dB 0.3548134 and
// -12 dB 0.2511886, in both lines of the network.
TEST(VelmarHall, EachRecordsShelvesAreBuiltAsFlatGainsOfTheirNyquistLevels) {
    struct Gains {
        float early, late;
    };
    const auto expectFlat = [](const auto& network, Gains g, const char* what) {
        const struct {
            const char* which;
            const ReverbShelf& shelf;
            float gain;
        } shelves[] = {{"early", network.getEarlyShelf(), g.early},
                       {"left late", network.getLateShelf(true), g.late},
                       {"right late", network.getLateShelf(false), g.late}};
        for (const auto& s : shelves) {
            ReverbShelf shelf = s.shelf;
            const float in[4] = {1.0f, -0.5f, 0.25f, 1.0f};
            float out[4] = {};
            shelf.process(in, in + 4, out, 1.0f);
            for (int i = 0; i < 4; ++i) {
                // The gain as printed to seven digits; the shelf's own coefficients round its last bit apart.
                EXPECT_NEAR(out[i], s.gain * in[i], 5e-8f) << what << ", " << s.which << " shelf, sample " << i;
            }
        }
    };
    expectFlat(AcdVelmarLargeHall(kBlock, kRate), {0.2371374f, 0.1778279f}, "large hall");
    expectFlat(AcdVelmarSmallRoom(kBlock, kRate), {0.2371374f, 0.5011872f}, "small room");
    expectFlat(rvb::VelmarBaseReverb(tables::kVelmarLargeModulatedHallConfig, kBlock, kRate),
               {0.2371374f, 0.1778279f}, "large modulated hall");
    expectFlat(rvb::VelmarBaseReverb(tables::kVelmarSmallModulatedHallConfig, kBlock, kRate),
               {0.3548134f, 0.2511886f}, "small modulated hall");
}

// The hall's worked settings: each control's value, read back.
TEST(VelmarHall, TheControlsMapAsTheirRecordsSay) {
    struct Case {
        const char* what;
        bool smallRoom;
        float sampleRate;
        void (AcdVelmarBaseReverb::*set)(float);
        float knob;
        float (AcdVelmarBaseReverb::*get)() const;
        float expected;
        float tolerance;
    };
    using N = AcdVelmarBaseReverb;
    // The damping coefficient moves linearly with the knob between its ends' coefficients.
    constexpr double kPi = 3.141592653589793;
    const auto linearInCoefficient = [](double lowHz, double highHz, double knob) {
        const double fs = kRate;
        const double cLow = 1.0 - std::exp(-2.0 * kPi * lowHz / fs);
        const double cHigh = 1.0 - std::exp(-2.0 * kPi * highHz / fs);
        return static_cast<float>(-std::log(1.0 - (cLow + (cHigh - cLow) * knob)) * fs / (2.0 * kPi));
    };
    const Case cases[] = {
        {"decay 0.5", false, kRate, &N::setDecay, 0.5f, &N::getDecayHz, linearInCoefficient(3590, 19800, 0.5), 0.5f},
        {"decay 0.25", false, kRate, &N::setDecay, 0.25f, &N::getDecayHz, linearInCoefficient(3590, 19800, 0.25),
         0.5f},
        {"decay 2 is held at the top", false, kRate, &N::setDecay, 2.0f, &N::getDecayHz, 19800.0f, 0.5f},
        {"decay -1 is held at the bottom", false, kRate, &N::setDecay, -1.0f, &N::getDecayHz, 3590.0f, 0.5f},
        {"small room decay 0", true, kRate, &N::setDecay, 0.0f, &N::getDecayHz, 1500.0f, 0.5f},
        {"small room decay 0.5", true, kRate, &N::setDecay, 0.5f, &N::getDecayHz, linearInCoefficient(1500, 6500, 0.5),
         0.5f},
        {"tone 0.5", false, kRate, &N::setTone, 0.5f, &N::getToneHz, linearInCoefficient(500, 6000, 0.5), 0.5f},
        {"tone -1 is held at the bottom", false, kRate, &N::setTone, -1.0f, &N::getToneHz, 500.0f, 0.1f},
        {"dwell -0.5 is reported and acts as 0", false, kRate, &N::setDwell, -0.5f, &N::getDwell, 0.09f, 1e-6f},
        {"dwell 0.5", false, kRate, &N::setDwell, 0.5f, &N::getDwell, 0.544f, 1e-6f},
        {"diffuse 1.5 is reported and acts as 0", false, kRate, &N::setDiffuse, 1.5f, &N::getDiffuse, 0.92f, 1e-6f},
        {"diffuse -0.1 acts as 0", true, kRate, &N::setDiffuse, -0.1f, &N::getDiffuse, 0.7f, 1e-6f},
        {"diffuse 0.5", false, kRate, &N::setDiffuse, 0.5f, &N::getDiffuse, 0.94f, 1e-6f},
        {"diffuse 1", true, kRate, &N::setDiffuse, 1.0f, &N::getDiffuse, 0.8f, 1e-6f},
        {"diffuse NaN acts as 0", false, kRate, &N::setDiffuse, std::nanf(""), &N::getDiffuse, 0.92f, 1e-6f},
        {"decay 0", false, kRate, &N::setDecay, 0.0f, &N::getDecayHz, 3590.0f, 0.5f},
        {"decay 1", false, kRate, &N::setDecay, 1.0f, &N::getDecayHz, 19800.0f, 0.5f},
        {"decay 1 below 2.001 x 19800 Hz", false, 32000.0f, &N::setDecay, 1.0f, &N::getDecayHz, 32000.0f / 2.001f,
         0.5f},
        {"small room decay 1", true, kRate, &N::setDecay, 1.0f, &N::getDecayHz, 6500.0f, 0.5f},
        {"dwell 2 is reported and acts as 0", false, kRate, &N::setDwell, 2.0f, &N::getDwell, 0.09f, 1e-6f},
        {"dwell -1 acts as 0", false, kRate, &N::setDwell, -1.0f, &N::getDwell, 0.09f, 1e-6f},
        {"dwell 1", false, kRate, &N::setDwell, 1.0f, &N::getDwell, 0.998f, 1e-6f},
        {"small room dwell 1", true, kRate, &N::setDwell, 1.0f, &N::getDwell, 0.9409f, 1e-6f},
        {"tone 0", false, kRate, &N::setTone, 0.0f, &N::getToneHz, 500.0f, 0.1f},
        {"tone 1", false, kRate, &N::setTone, 1.0f, &N::getToneHz, 6000.0f, 0.5f},
        {"tone 3 is held at the top", false, kRate, &N::setTone, 3.0f, &N::getToneHz, 6000.0f, 1e-3f},
    };
    for (const Case& c : cases) {
        AcdVelmarLargeHall hall(kBlock, c.sampleRate);
        AcdVelmarSmallRoom room(kBlock, c.sampleRate);
        AcdVelmarBaseReverb& reverb = c.smallRoom ? static_cast<AcdVelmarBaseReverb&>(room) : hall;
        (reverb.*c.set)(c.knob);
        EXPECT_NEAR((reverb.*c.get)(), c.expected, c.tolerance) << c.what;
    }
    // As built, before any setter: the record's comb damping and feedback, a dwell of 0.5 and the
    // tone at its top (Decay and Diffuse, set after those are read, leave both).
    const struct {
        const char* what;
        bool smallRoom;
        float dampingHz, feedback;
    } built[] = {{"large hall", false, 5900.0f, 0.945f}, {"small room", true, 6431.0f, 0.72f}};
    for (const auto& b : built) {
        AcdVelmarLargeHall hall(kBlock, kRate);
        AcdVelmarSmallRoom room(kBlock, kRate);
        AcdVelmarBaseReverb& reverb = b.smallRoom ? static_cast<AcdVelmarBaseReverb&>(room) : hall;
        EXPECT_NEAR(reverb.getDecayHz(), b.dampingHz, 0.5f) << b.what;
        EXPECT_EQ(reverb.getDiffuse(), b.feedback) << b.what;
        // Every comb of both banks, as built and once Decay and Diffuse are set.
        const float decayHz = b.smallRoom ? 6500.0f : 19800.0f;
        const float diffuse = b.smallRoom ? 0.7f : 0.92f;
        for (const bool left : {true, false}) {
            for (int j = 0; j < 8; ++j) {
                EXPECT_NEAR(reverb.getCombs(left).getDampingHz(j), b.dampingHz, 0.5f) << b.what << " " << left << j;
                EXPECT_EQ(reverb.getCombs(left).getFeedback(j), b.feedback) << b.what << " " << left << j;
            }
        }
        reverb.setDecay(1.0f);
        reverb.setDiffuse(0.0f);
        for (const bool left : {true, false}) {
            for (int j = 0; j < 8; ++j) {
                EXPECT_NEAR(reverb.getCombs(left).getDampingHz(j), decayHz, 0.5f) << b.what << " " << left << j;
                EXPECT_NEAR(reverb.getCombs(left).getFeedback(j), diffuse, 1e-6f) << b.what << " " << left << j;
            }
        }
        EXPECT_EQ(reverb.getDwell(), 0.5f) << b.what;
        EXPECT_EQ(reverb.getToneHz(), 6000.0f) << b.what;
    }
}

TEST(VelmarHall, TheWetLevelRunsFromMinus60DbToUnityAndTheDryLevelIsHeldInItsRange) {
    struct Case {
        float knob;
        float wetGain;
    };
    const Case cases[] = {{0.0f, 0.001f}, {0.0005f, 0.001f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (const Case& c : cases) {
        AcdVelmarLargeHall hall(kBlock, kRate);
        hall.setWetLvl(c.knob, true);
        EXPECT_NEAR(hall.getWetGain(), c.wetGain, c.wetGain * 1e-4f) << c.knob;
    }
    AcdVelmarLargeHall hall(kBlock, kRate);
    hall.setLevelDb(-70.0f, true); // reported "doh"
    EXPECT_NEAR(hall.getLevelDb(), -60.0f, 1e-3f);
    hall.setLevelDb(3.0f, true);
    EXPECT_NEAR(hall.getLevelDb(), 0.0f, 1e-5f);
}

// Built with dry 1 and wet 0: the output is the input until a wet level is set.
TEST(VelmarHall, BeforeAWetLevelIsSetEachOutputIsItsInput) {
    AcdVelmarSmallRoom room(kBlock, kRate);
    std::vector<float> inL(4 * kBlock), inR(4 * kBlock), outL(4 * kBlock), outR(4 * kBlock);
    for (std::size_t i = 0; i < inL.size(); ++i) {
        inL[i] = std::sin(0.01f * static_cast<float>(i));
        inR[i] = 0.3f * std::cos(0.03f * static_cast<float>(i));
    }
    for (std::size_t at = 0; at < inL.size(); at += kBlock) {
        room.process(inL.data() + at, inR.data() + at, outL.data() + at, outR.data() + at, kBlock);
    }
    EXPECT_EQ(outL, inL);
    EXPECT_EQ(outR, inR);
}

// A wet level set with a flag other than 0 or 1 is stored but not heard: the mixers keep dry 1 and
// wet 0 until a level call passes the gains on.
TEST(VelmarHall, AWetLevelWithAnotherFlagIsStoredButNotHeard) {
    AcdVelmarLargeHall hall(kBlock, kRate);
    hall.setWetLvl(1.0f, 2);
    EXPECT_NEAR(hall.getWetLevelDb(), 0.0f, 1e-4f);
    std::vector<float> in(4 * kBlock), outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.02f * static_cast<float>(i));
    }
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        hall.process(in.data() + at, in.data() + at, outL.data() + at, outR.data() + at, kBlock);
    }
    EXPECT_EQ(outL, in);
    EXPECT_EQ(outR, in);
}

// The early reflections take 85 samples and the combs more than a thousand, so the first block's
// output is the dry input times the mixers' dry gain alone.
std::vector<float> firstBlockTimesDry(float dryGain, const std::vector<float>& in) {
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        out[i] = dryGain * in[i];
    }
    return out;
}

std::vector<float> rampBlock() {
    std::vector<float> in(kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = 0.01f * static_cast<float>(i) - 0.3f;
    }
    return in;
}

// The newer base keeps the record's mixer gains (dry 0.9999) until a level setter runs, where the
// legacy line starts at dry 1; resetMixers brings either back to the record's gains.
TEST(VelmarHall, TheNewerBaseStartsAtTheRecordsMixerGainsAndResetMixersReturnsToThem) {
    const std::vector<float> in = rampBlock();
    std::vector<float> outL(kBlock), outR(kBlock);
    rvb::VelmarBaseReverb base(tables::kVelmarLargeModulatedHallConfig, kBlock, kRate);
    base.process(in.data(), in.data(), outL.data(), outR.data(), kBlock);
    EXPECT_EQ(outL, firstBlockTimesDry(0.9999f, in));
    EXPECT_EQ(outR, firstBlockTimesDry(0.9999f, in));

    AcdVelmarLargeHall hall(kBlock, kRate);
    hall.setWetLvl(0.5f, true);
    hall.setLevelDb(-20.0f, true);
    hall.resetMixers(0.02f, kRate);
    hall.process(in.data(), in.data(), outL.data(), outR.data(), kBlock);
    EXPECT_EQ(outL, firstBlockTimesDry(0.9999f, in));
    EXPECT_NEAR(hall.getLevelDb(), -20.0f, 1e-4f) << "the stored levels stay";
}

// Both tone low-passes stand at the tone cutoff, moved with the fast cutoff update: at the record's
// 6000 Hz as built, then at each Tone setting, on either line.
template <typename Reverb> void expectToneFiltersAtTheirCutoff(Reverb& reverb, const char* what) {
    const auto expectAt = [&](float hz, const char* when) {
        OnePoleLpf at(1000.0f, kRate);
        at.setFreqFast(hz);
        for (const bool left : {true, false}) {
            EXPECT_EQ(reverb.getToneFilter(left).getInputWeight(), at.getInputWeight()) << what << when << left;
            EXPECT_EQ(reverb.getToneFilter(left).getFeedbackWeight(), at.getFeedbackWeight()) << what << when << left;
        }
    };
    expectAt(6000.0f, ", as built, left ");
    reverb.setTone(0.5f);
    expectAt(reverb.getToneHz(), ", Tone 0.5, left ");
    reverb.setTone(0.0f);
    expectAt(500.0f, ", Tone 0, left ");
}

TEST(VelmarHall, BothToneLowPassesStandAtTheToneCutoff) {
    AcdVelmarLargeHall hall(kBlock, kRate);
    AcdVelmarSmallRoom room(kBlock, kRate);
    // The newer base keeps its tone cutoff's read-back for derived classes; the test reads it as one.
    struct ReadBack : rvb::VelmarBaseReverb {
        using rvb::VelmarBaseReverb::VelmarBaseReverb;
        using rvb::VelmarBaseReverb::getToneHz;
    } base(tables::kVelmarLargeModulatedHallConfig, kBlock, kRate);
    expectToneFiltersAtTheirCutoff(hall, "legacy large hall");
    expectToneFiltersAtTheirCutoff(room, "legacy small room");
    expectToneFiltersAtTheirCutoff(base, "newer base");
}

// A level set without the flag glides there sample by sample over the record's 0.02 s: the dry gain
// takes 1 - exp(-2 pi / (0.02 fs)) of what is left each sample, on a fresh object of either line
// (the legacy one from its dry 1, the newer one from the record's 0.9999). The first block's output
// is that dry gain alone, the early reflections coming later.
TEST(VelmarHall, ALevelGlidesThereSampleBySampleOverTheRecordsSmoothingTime) {
    struct Case {
        const char* what;
        float startDry;
        std::vector<float> (*firstBlock)(const std::vector<float>&);
    };
    const Case cases[] = {
            {"legacy large hall", 1.0f,
             [](const std::vector<float>& in) {
                 AcdVelmarLargeHall r(kBlock, kRate);
                 r.setLevelDb(-20.0f, false);
                 std::vector<float> outL(kBlock), outR(kBlock);
                 r.process(in.data(), in.data(), outL.data(), outR.data(), kBlock);
                 EXPECT_EQ(outL, outR);
                 return outL;
             }},
            {"legacy small room", 1.0f,
             [](const std::vector<float>& in) {
                 AcdVelmarSmallRoom r(kBlock, kRate);
                 r.setLevelDb(-20.0f, false);
                 std::vector<float> outL(kBlock), outR(kBlock);
                 r.process(in.data(), in.data(), outL.data(), outR.data(), kBlock);
                 EXPECT_EQ(outL, outR);
                 return outL;
             }},
            {"newer base", 0.9999f, [](const std::vector<float>& in) {
                 rvb::VelmarBaseReverb r(tables::kVelmarLargeModulatedHallConfig, kBlock, kRate);
                 r.setLevelDb(-20.0f, false);
                 std::vector<float> outL(kBlock), outR(kBlock);
                 r.process(in.data(), in.data(), outL.data(), outR.data(), kBlock);
                 EXPECT_EQ(outL, outR);
                 return outL;
             }}};
    const std::vector<float> ones(kBlock, 1.0f);
    const double keep = std::exp(-2.0 * 3.141592653589793 / (0.02 * kRate));
    for (const Case& c : cases) {
        const std::vector<float> out = c.firstBlock(ones);
        double dry = c.startDry;
        for (int n = 0; n < kBlock; ++n) {
            dry = 0.1 + (dry - 0.1) * keep;
            // The glide's closed form in double, against the float smoother that steps it.
            EXPECT_NEAR(out[static_cast<std::size_t>(n)], dry, 2e-6) << c.what << ", sample " << n;
        }
    }
}

// The newer base's cutoffs in Hz are held in the record's ranges (the damping below fs / 2.001
// too; a NaN counts as 0).
TEST(VelmarHall, TheNewerBaseTakesItsCutoffsInHzInTheRecordsRanges) {
    // The newer base keeps its cutoffs' read-back for derived classes; the test reads them as one.
    struct ReadBack : rvb::VelmarBaseReverb {
        using rvb::VelmarBaseReverb::VelmarBaseReverb;
        using rvb::VelmarBaseReverb::getDecayHz;
        using rvb::VelmarBaseReverb::getToneHz;
    };
    struct Case {
        float sampleRate;
        float decayHz;
        float expectedDecayHz;
        float toneHz;
        float expectedToneHz;
    };
    const Case cases[] = {
        {kRate, 100.0f, 3590.0f, 100.0f, 500.0f},
        {kRate, 10000.0f, 10000.0f, 3000.0f, 3000.0f},
        {kRate, 30000.0f, 19800.0f, 1e5f, 6000.0f},
        {32000.0f, 30000.0f, 32000.0f / 2.001f, std::nanf(""), 500.0f},
    };
    for (const Case& c : cases) {
        ReadBack base(tables::kVelmarLargeModulatedHallConfig, kBlock, c.sampleRate);
        base.setDecayHz(c.decayHz);
        base.setToneHz(c.toneHz);
        EXPECT_NEAR(base.getDecayHz(), c.expectedDecayHz, 0.01f * c.expectedDecayHz / 100.0f) << c.decayHz;
        EXPECT_NEAR(base.getToneHz(), c.expectedToneHz, 1e-3f) << c.toneHz;
    }
}

// The newer base's Decay and Tone knobs span fixed 3590..19800 Hz and 500..6000 Hz whatever its
// record holds, and the cutoff is then held in the record's range; the legacy line's knobs span the
// record's own ranges. Over the small room's record (1500..6500 Hz) the newer base's Decay 0 is
// 3590 Hz, 0.1 is 4252.48 Hz on the fixed span's coefficient line and 0.5 (7790 Hz there) the
// record's top; over a record of wider ranges the two lines part at both ends.
TEST(VelmarHall, TheNewerBasesKnobsSpanFixedCutoffsWhateverItsRecord) {
    struct ReadBack : rvb::VelmarBaseReverb {
        using rvb::VelmarBaseReverb::VelmarBaseReverb;
        using rvb::VelmarBaseReverb::getDecayHz;
        using rvb::VelmarBaseReverb::getToneHz;
    };
    tables::VelmarReverbConfig wide = tables::kAcdVelmarLargeHallConfig;
    wide.decayMinHz = 1000.0f;
    wide.decayMaxHz = 20000.0f;
    wide.toneMinHz = 400.0f;
    wide.toneMaxHz = 8000.0f;
    struct Case {
        const char* what;
        const tables::VelmarReverbConfig& config;
        bool legacy;
        float knob;
        float decayHz;
        float toneHz;
    };
    const Case cases[] = {
        {"newer, small room, 0", tables::kAcdVelmarSmallRoomConfig, false, 0.0f, 3590.0f, 500.0f},
        {"newer, small room, 0.1", tables::kAcdVelmarSmallRoomConfig, false, 0.1f, 4252.48f, 892.04f},
        {"newer, small room, 0.5", tables::kAcdVelmarSmallRoomConfig, false, 0.5f, 6500.0f, 2724.51f},
        {"newer, wide, 0", wide, false, 0.0f, 3590.0f, 500.0f},
        {"newer, wide, 1", wide, false, 1.0f, 19800.0f, 6000.0f},
        {"legacy, small room, 0", tables::kAcdVelmarSmallRoomConfig, true, 0.0f, 1500.0f, 500.0f},
        {"legacy, wide, 0", wide, true, 0.0f, 1000.0f, 400.0f},
        {"legacy, wide, 1", wide, true, 1.0f, 20000.0f, 8000.0f},
    };
    for (const Case& c : cases) {
        float decayHz = 0.0f, toneHz = 0.0f;
        if (c.legacy) {
            AcdVelmarBaseReverb reverb(c.config, kBlock, kRate);
            reverb.setDecay(c.knob);
            reverb.setTone(c.knob);
            decayHz = reverb.getDecayHz();
            toneHz = reverb.getToneHz();
        } else {
            ReadBack reverb(c.config, kBlock, kRate);
            reverb.setDecay(c.knob);
            reverb.setTone(c.knob);
            decayHz = reverb.getDecayHz();
            toneHz = reverb.getToneHz();
        }
        EXPECT_NEAR(decayHz, c.decayHz, 0.5f) << c.what;
        EXPECT_NEAR(toneHz, c.toneHz, 0.05f) << c.what;
    }
}

// The newer base's reset, run on a ringing base, clears its early line, combs, shelves, all-passes
// and tone low-passes and keeps every setting and gain: from then on it plays, bit for bit, as a
// fresh base given the same settings.
TEST(VelmarHall, TheNewerBasesResetOnARingingBasePlaysAsAFreshTwin) {
    const auto setUp = [](rvb::VelmarBaseReverb& base) {
        base.setDecay(0.8f);
        base.setDiffuse(0.7f);
        base.setDwell(0.9f);
        base.setTone(0.6f);
        base.setLevelDb(-6.0f, true);
        base.setWetLevelDb(-2.0f, 1);
    };
    rvb::VelmarBaseReverb running(tables::kVelmarSmallModulatedHallConfig, kBlock, kRate);
    rvb::VelmarBaseReverb twin(tables::kVelmarSmallModulatedHallConfig, kBlock, kRate);
    setUp(running);
    setUp(twin);
    std::vector<float> burstL(40 * kBlock), burstR(burstL.size());
    for (std::size_t i = 0; i < burstL.size(); ++i) {
        burstL[i] = reverbtest::noiseAt(static_cast<int>(i));
        burstR[i] = reverbtest::noiseAt(static_cast<int>(i) + 11);
    }
    const auto play = [](rvb::VelmarBaseReverb& base, const std::vector<float>& l, const std::vector<float>& r) {
        return reverbtest::runBlocks(l, r, kBlock, [&](const float* a, const float* b, float* ol, float* orr) {
            base.process(a, b, ol, orr, kBlock);
        });
    };
    play(running, burstL, burstR);
    running.reset();
    std::vector<float> afterL(80 * kBlock, 0.0f), afterR(afterL.size(), 0.0f);
    for (std::size_t i = 0; i < 8 * static_cast<std::size_t>(kBlock); ++i) {
        afterL[i] = 0.5f * std::sin(0.02f * static_cast<float>(i));
        afterR[i] = reverbtest::noiseAt(static_cast<int>(i) + 3);
    }
    const Stereo a = play(running, afterL, afterR);
    const Stereo b = play(twin, afterL, afterR);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_GT(reverbtest::energy(b.left, 40 * kBlock, 80 * kBlock), 0.0) << "the twin's tail is heard";
}

// A block rebuilt, bit for bit, from copies of the network's own stages, as built and set: the mean
// of two different inputs into the early line and its shelf; dwell x the record's comb input gain
// (as the network holds it) into
// each bank of combs, its four all-passes and its late shelf; the early and late shares of the
// record (0.999 and 0.999, the small room's late 0.7, the small modulated hall's early 0.55); the
// output gain 1 and the tone low-pass; then dry x input + wet x reverb on each side.
template <typename Reverb>
void expectTheBlockOfItsStages(Reverb& reverb, float combInGain, float dwellMax, float erShare, float lateShare,
                               const char* what) {
    reverb.setDwell(0.3f);
    reverb.setLevelDb(-6.0f, true);
    reverb.setWetLevelDb(-3.0f, 1);
    reverb.setTone(0.4f);
    const float dwell = 0.09f + (dwellMax - 0.09f) * 0.3f;
    EXPECT_NEAR(reverb.getCombInputGainLeft(), dwell * combInGain, 2e-7f * dwell) << what;
    EXPECT_NEAR(reverb.getCombInputGainRight(), dwell * combInGain, 2e-7f * dwell) << what;
    const float dry = std::pow(10.0f, -6.0f / 20.0f), wet = std::pow(10.0f, -3.0f / 20.0f);
    constexpr float kOutGain = 1.0f;

    ConstFractDelay early = reverb.getEarlyLine();
    ReverbShelf earlyShelf = reverb.getEarlyShelf();
    CombFilterBank combs[2] = {reverb.getCombs(true), reverb.getCombs(false)};
    AllpassDiffuserChain allpasses[2] = {reverb.getAllpasses(true), reverb.getAllpasses(false)};
    ReverbShelf lateShelves[2] = {reverb.getLateShelf(true), reverb.getLateShelf(false)};
    OnePoleLpf tones[2] = {reverb.getToneFilter(true), reverb.getToneFilter(false)};

    constexpr int kBlocks = 80;
    std::vector<float> inL(kBlocks * kBlock), inR(inL.size());
    for (std::size_t i = 0; i < inL.size(); ++i) {
        inL[i] = reverbtest::noiseAt(static_cast<int>(i));
        inR[i] = 0.6f * std::sin(0.013f * static_cast<float>(i)) + (i % 997 == 0 ? 0.8f : 0.0f);
    }
    std::vector<float> mono(kBlock), earlyOut(kBlock), late(kBlock), outL(kBlock), outR(kBlock);
    double peak = 0.0;
    for (std::size_t at = 0; at < inL.size(); at += kBlock) {
        reverb.process(&inL[at], &inR[at], outL.data(), outR.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            mono[i] = (inL[at + i] + inR[at + i]) * 0.5f;
        }
        early.process(mono.data(), mono.data() + kBlock, late.data());
        earlyShelf.process(late.data(), late.data() + kBlock, earlyOut.data(), 1.0f);
        for (int side = 0; side < 2; ++side) {
            std::vector<float> combIn(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                combIn[i] = (side == 0 ? reverb.getCombInputGainLeft() : reverb.getCombInputGainRight()) * mono[i];
            }
            combs[side].process(combIn.data(), late.data(), kBlock);
            for (int n = 0; n < allpasses[side].size(); ++n) {
                allpasses[side].processElement(n, late.data(), late.data() + kBlock, late.data());
            }
            lateShelves[side].process(late.data(), late.data() + kBlock, late.data(), 1.0f);
            const float* in = side == 0 ? &inL[at] : &inR[at];
            const std::vector<float>& out = side == 0 ? outL : outR;
            for (int i = 0; i < kBlock; ++i) {
                const float reverbed = tones[side].process((erShare * earlyOut[i] + lateShare * late[i]) * kOutGain);
                const float want = dry * in[i] + wet * reverbed;
                peak = std::max(peak, std::fabs(static_cast<double>(wet * late[i])));
                ASSERT_EQ(out[i], want)
                    << what << (side == 0 ? ", left" : ", right") << ", sample " << at + i;
            }
        }
    }
    EXPECT_GT(peak, 1e-3) << what << ": the late signal is heard";
}

TEST(VelmarHall, ABlockIsItsStagesInTurnFromTheMeanOfTheInputs) {
    // The halls' comb input gain, 10^-1.04575 (0.0900015), the small room's 10^-1.
    const float hallCombIn = std::pow(10.0f, -1.04575f);
    AcdVelmarLargeHall hall(kBlock, kRate);
    expectTheBlockOfItsStages(hall, hallCombIn, 0.998f, 0.999f, 0.999f, "large hall");
    AcdVelmarSmallRoom room(kBlock, kRate);
    expectTheBlockOfItsStages(room, 0.1f, 0.9409f, 0.999f, 0.7f, "small room");
    rvb::VelmarBaseReverb smallModulated(tables::kVelmarSmallModulatedHallConfig, kBlock, kRate);
    expectTheBlockOfItsStages(smallModulated, hallCombIn, 0.999f, 0.55f, 0.999f, "small modulated hall");
}

// An impulse rings out: the tail's energy falls from one half second to the next, the two sides
// differ (different comb and allpass lengths), and the dwelled comb input scales the late level.
TEST(VelmarHall, AnImpulseGivesTwoDifferentTailsWhoseEnergyDecays) {
    for (const bool smallRoom : {false, true}) {
        SCOPED_TRACE(smallRoom ? "small room" : "large hall");
        AcdVelmarLargeHall hall(kBlock, kRate);
        AcdVelmarSmallRoom room(kBlock, kRate);
        AcdVelmarBaseReverb& reverb = smallRoom ? static_cast<AcdVelmarBaseReverb&>(room) : hall;
        reverb.setLevelDb(-60.0f, true);
        reverb.setWetLevelDb(0.0f, true);
        reverb.setDecay(1.0f);
        reverb.setDiffuse(1.0f);
        reverb.setDwell(1.0f);
        std::vector<float> in(4 * 22050 / kBlock * kBlock, 0.0f);
        in[0] = 1.0f;
        const Stereo out = smallRoom ? run(room, in) : run(hall, in);
        reverbtest::expectFiniteDecayingTwoSidedTail(out, 22050 / kBlock * kBlock);
    }
}

// Each network's early line is built from its record: the six taps (1.9501 to 23.197 ms) with
// their gains, the record's line length (23.3 or 23.197 ms) and feedback 0.3. A copy of the built
// line plays a signal as a line built from those figures does, bit for bit.
TEST(VelmarHall, TheEarlyLineIsBuiltFromTheRecordsTapsLengthAndFeedback) {
    const std::vector<float> tapsMs = {1.9501f, 4.7166f, 6.4399f, 6.7574f, 21.361f, 23.197f};
    const std::vector<float> gains = {0.1439657f, 0.1424322f, 0.1263416f, 0.1190154f, 0.107646f, 0.098868f};
    const auto expectLine = [&](const ConstFractDelay& line, float maxMs, const char* what) {
        ConstFractDelay built = line;
        ConstFractDelay reference(tapsMs, gains, maxMs, 0.3f, kRate);
        EXPECT_EQ(built.getTapCount(), 6) << what;
        EXPECT_EQ(built.getBufferSize(), reference.getBufferSize()) << what;
        EXPECT_EQ(built.getFeedback(), 0.3f) << what;
        std::vector<float> in(4096), a(in.size()), b(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            in[i] = std::sin(0.037f * static_cast<float>(i)) + (i % 301 == 0 ? 0.5f : 0.0f);
        }
        built.process(in.data(), in.data() + in.size(), a.data());
        reference.process(in.data(), in.data() + in.size(), b.data());
        EXPECT_EQ(a, b) << what;
    };
    expectLine(AcdVelmarLargeHall(kBlock, kRate).getEarlyLine(), 23.3f, "large hall");
    expectLine(AcdVelmarSmallRoom(kBlock, kRate).getEarlyLine(), 23.197f, "small room");
    expectLine(rvb::VelmarBaseReverb(tables::kVelmarLargeModulatedHallConfig, kBlock, kRate).getEarlyLine(), 23.3f,
               "large modulated hall");
    expectLine(rvb::VelmarBaseReverb(tables::kVelmarSmallModulatedHallConfig, kBlock, kRate).getEarlyLine(), 23.197f,
               "small modulated hall");
}

// The early reflections arrive first: the early line's block form reads its first tap
// (1.9501 ms, 85.999 samples) linearly between 85 and 86 samples back before it writes, so it
// sounds at 85 (weight 0.99941), through the shelf and the early share of the mix.
TEST(VelmarHall, TheFirstEarlyReflectionArrivesOneSampleBeforeItsTap) {
    AcdVelmarLargeHall hall(kBlock, kRate);
    hall.setLevelDb(-60.0f, true);
    hall.setWetLevelDb(0.0f, true);
    std::vector<float> in(4 * kBlock, 0.0f);
    in[0] = 1.0f;
    const Stereo out = run(hall, in);
    for (std::size_t i = 1; i < 85; ++i) {
        ASSERT_EQ(out.left[i], 0.0f) << i;
    }
    EXPECT_GT(std::fabs(out.left[85]), 0.01f);
}

// The wet level's flag on either line (the legacy knob 0.5, the newer line's -6.0206 dB, both a
// gain of 0.5): 0 glides there from the mixers' start (the legacy wet 0, the newer line's record
// 0.99), 1 jumps, any other value only stores it, and the next dry level set at once then brings
// it in. Heard at sample 85, where the first early reflection meets the wet gain after its 86th
// step; the same impulse with the wet gain at 1 gives the reflection itself.
TEST(VelmarHall, EachLinesWetLevelFlagGlidesJumpsOrOnlyStores) {
    std::vector<float> in(2 * kBlock, 0.0f);
    in[0] = 1.0f;
    const double keep = std::exp(-2.0 * 3.141592653589793 / (0.02 * kRate));
    const double glide = std::pow(keep, 86.0);
    struct Case {
        const char* what;
        bool legacy;
        int flag;
        bool thenDryAtOnce;
        double wetAt85; // the wet gain at sample 85, against the reflection's own height
    };
    const Case cases[] = {
        {"legacy, flag 0", true, 0, false, 0.5 * (1.0 - glide)},
        {"legacy, flag 1", true, 1, false, 0.5},
        {"legacy, flag 2", true, 2, false, 0.0},
        {"legacy, flag 2 then the dry level", true, 2, true, 0.5},
        {"newer, flag 0", false, 0, false, 0.5 + (0.99 - 0.5) * glide},
        {"newer, flag 1", false, 1, false, 0.5},
        {"newer, flag 2", false, 2, false, 0.99},
        {"newer, flag 2 then the dry level", false, 2, true, 0.5},
    };
    const auto play = [&](bool legacy, float wetKnob, int flag, bool thenDryAtOnce) {
        AcdVelmarLargeHall hall(kBlock, kRate);
        rvb::VelmarBaseReverb base(tables::kVelmarLargeModulatedHallConfig, kBlock, kRate);
        if (legacy) {
            hall.setWetLvl(wetKnob, flag);
        } else {
            base.setWetLevelDb(20.0f * std::log10(wetKnob), flag);
        }
        if (thenDryAtOnce) {
            legacy ? hall.setLevelDb(0.0f, true) : base.setLevelDb(0.0f, true);
        }
        EXPECT_NEAR(legacy ? hall.getWetGain() : base.getWetGain(), wetKnob, 1e-6f);
        return legacy ? run(hall, in) : run(base, in);
    };
    for (const Case& c : cases) {
        const float reflection = play(c.legacy, 1.0f, 1, false).left[85];
        ASSERT_GT(std::fabs(reflection), 0.01f) << c.what;
        const Stereo out = play(c.legacy, 0.5f, c.flag, c.thenDryAtOnce);
        EXPECT_NEAR(out.left[85] / reflection, c.wetAt85, 1e-5) << c.what;
        EXPECT_EQ(out.right[85], out.left[85]) << c.what;
    }
}

// The sweep's settings table: every control at its ends, out of range and NaN, between blocks of
// loud noise; the output stays bounded and finite, and process allocates nothing.
TEST(VelmarHall, EverySettingKeepsTheNetworkStableAndProcessAllocatesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 0.5f, nan, 1e6f, -1e6f};
    AcdVelmarLargeHall hall(kBlock, kRate);
    unsigned seed = 1;
    reverbtest::NoiseRun run;
    for (float v : values) {
        hall.setDecay(v);
        hall.setDiffuse(v);
        hall.setDwell(v);
        hall.setTone(v);
        hall.setWetLvl(v, false);
        reverbtest::runNoiseBlocks(2 * 44100 / kBlock / 8, kBlock, seed, run,
                                   [&](const float* in, float* l, float* r) { hall.process(in, in, l, r, kBlock); });
    }
    EXPECT_TRUE(run.finite);
    EXPECT_LT(run.peak, 16.0f);
    EXPECT_EQ(run.allocations, 0u);
}

} // namespace
