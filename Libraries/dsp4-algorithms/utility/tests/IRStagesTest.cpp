/*
 * Checks the ExternalCab and UserIRBVS stages against the same signal path rebuilt from separate
 * filters, gain and impedance models, mostly with exact float equality. Seeded noise feeds both
 * sides, so each run sees the same samples. The UserIRBVS tests share one process-wide
 * ObjPoolManager: a test that needs a convolver releases one into the pool before building its
 * stage, and takes it out again at the end so that later tests find the pool empty.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AudioTestFiles.h"
#include "TempDir.h"
#include "common/ObjPoolManager.h"
#include "utility/ExternalCab/ExternalCab.h"
#include "utility/UserIRBVS/UserIRBVS.h"

namespace {

// The argument list of a member setter, whichever class in the hierarchy declares it.
template <class> struct SetterArgs;
// Matches a pointer to a non-const member function returning void and drops the class, so a setter
// inherited from a base gives the same tuple as one declared in the derived class.
template <class C, class... A> struct SetterArgs<void (C::*)(A...)> { using type = std::tuple<A...>; };
// The tuples must match exactly, references included. A default argument is not part of a
// function's type, so a setter taking (float, bool = false) still counts as float, bool.
template <class F, class... A> constexpr bool takes = std::is_same_v<typename SetterArgs<F>::type, std::tuple<A...>>;

// The setters take the init flag where the model has one, the value alone elsewhere.
static_assert(takes<decltype(&ExternalCab::setHPF), float, bool>);
static_assert(takes<decltype(&ExternalCab::setLowFreq), float, bool>);
static_assert(takes<decltype(&ExternalCab::setLowFreqResonance), float, bool>);
static_assert(takes<decltype(&ExternalCab::setLowFreqQ), float, bool>);
static_assert(takes<decltype(&ExternalCab::setCabinetResonance), float, bool>);
static_assert(takes<decltype(&ExternalCab::setHighFreq), float, bool>);
static_assert(takes<decltype(&ExternalCab::setHighFreqResonance), float, bool>);
static_assert(takes<decltype(&ExternalCab::setHighFreqQ), float, bool>);
static_assert(takes<decltype(&ExternalCab::setLPF), float, bool>);
static_assert(takes<decltype(&ExternalCab::setOutputLevel), float, bool>);
// The only setter in this list without the flag. Taking the string by value would fail here too,
// since the reference is part of the compared type.
static_assert(takes<decltype(&ExternalCab::setSICID), const std::string&>);

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// A linear congruential generator whose unsigned arithmetic wraps at 32 bits. The top 24 bits fit
// a float exactly and map to [-1, 1): seed 1 steps to 1015568748, shifted 3967065, which gives
// about -0.527.
std::vector<float> noise(std::uint32_t seed) {
    std::vector<float> x(kBlock);
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return x;
}

// The chain at its initial settings (20 Hz..20 kHz, -12 dB), then the named impedance model.
std::vector<float> expectedChain(std::vector<float> x, const std::string& sicid) {
    // Low-pass before high-pass, as in the stage: swapping them would change the rounding and
    // break the exact comparison. All parts are new on each call, so the result is valid only for
    // the first block of a new stage.
    SVLpf lpf(0.0f, 20000.0f, 0.707f, kRate);
    SVHpf hpf(0.0f, 20.0f, 0.707f, kRate);
    lpf.processInPlace(x.data(), kBlock);
    hpf.processInPlace(x.data(), kBlock);
    for (float& v : x) {
        // -12 dB is a factor of 10^(-0.6), about 0.2512.
        v *= std::pow(10.0f, -12.0f / 20.0f);
    }
    SICBVS models(kBlock, kRate);
    models.setSICID(sicid);
    std::vector<float> right(kBlock);
    // The left result overwrites x and the right one is discarded; callers check separately that
    // both sides are equal.
    models.process(x.data(), x.data(), x.data(), right.data());
    return x;
}

void expectSameSamples(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
    // ASSERT leaves only this helper, not the calling test, but it keeps the loop from reading
    // past the shorter vector. The loop uses EXPECT, so each differing sample is reported.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << what << " at " << i;
    }
}

TEST(ExternalCab, FiltersLevelsAndVoicesTheMonoMixIntoBothSides) {
    for (const char* sicid : {"None", "Marshall_JCM800_1960A", "VelDorrick410Neo", "User"}) {
        // A new cab for each name, because the reference also starts with empty filter history.
        ExternalCab cab(kBlock, kRate);
        cab.setSICID(sicid);
        const auto left = noise(1);
        const auto right = noise(2);
        std::vector<float> mono(kBlock);
        // Sum first, then halve, in the same order as the stage, so that the rounding agrees.
        for (int i = 0; i < kBlock; ++i) {
            mono[i] = (left[i] + right[i]) * 0.5f;
        }
        std::vector<float> l = left;
        std::vector<float> r = right;
        cab.process(l.data(), r.data());
        expectSameSamples(l, expectedChain(mono, sicid), sicid);
        EXPECT_EQ(r, l) << sicid;
    }

    // Opposite channels cancel in the mono mix: (1 + -1) * 0.5 is 0, and silence into filters at
    // rest must stay exactly silent.
    ExternalCab cab(kBlock, kRate);
    std::vector<float> l(kBlock, 1.0f);
    std::vector<float> r(kBlock, -1.0f);
    cab.process(l.data(), r.data());
    EXPECT_EQ(l, std::vector<float>(kBlock, 0.0f));
    EXPECT_EQ(r, std::vector<float>(kBlock, 0.0f));
}

// The resonance controls shape the user-defined curve: heard with "User" selected, silent in its
// effect under a cabinet's own model.
TEST(ExternalCab, TheResonanceControlsAreHeardOnlyOnTheUserCurve) {
    // The first element is spelled as a pair so that the list's type can be deduced; the second
    // then converts to it.
    for (const auto& [sicid, heard] : {std::pair{"User", true}, {"Ampeg810E", false}}) {
        ExternalCab changed(kBlock, kRate);
        ExternalCab kept(kBlock, kRate);
        changed.setSICID(sicid);
        kept.setSICID(sicid);
        changed.setLowFreqResonance(0.0f, true);
        kept.setLowFreqResonance(12.0f, true);
        bool differs = false;
        // Both cabs get the same noise, so a difference can come only from the resonance setting.
        // For "User" one differing sample in eight blocks is enough; for the other name all eight
        // blocks must be identical.
        for (int block = 0; block < 8; ++block) {
            std::vector<float> l = noise(30u + static_cast<std::uint32_t>(block));
            std::vector<float> r = noise(40u + static_cast<std::uint32_t>(block));
            std::vector<float> kl = l;
            std::vector<float> kr = r;
            changed.process(l.data(), r.data());
            kept.process(kl.data(), kr.data());
            differs = differs || l != kl;
        }
        EXPECT_EQ(differs, heard) << sicid;
    }
}

TEST(ExternalCab, ClampsItsFiltersAndLevel) {
    ExternalCab cab(kBlock, kRate);
    // Above the range: 6 dB is held to 0 dB, which is a linear gain of exactly 1.
    cab.setOutputLevel(6.0f, true);
    EXPECT_EQ(cab.getOutputGain(), 1.0f);
    // Below the range: -50 dB is held to -36 dB, and 10^(-1.8) is 0.015849. The getter must show
    // the new value at once even with init false, before any block has run.
    cab.setOutputLevel(-50.0f, false);
    EXPECT_NEAR(cab.getOutputGain(), 0.015849f, 1e-6f);
    // The gain is already at its floor, so this holds whether NaN is ignored or taken as the
    // lowest level.
    cab.setOutputLevel(std::nanf(""), false);
    EXPECT_NEAR(cab.getOutputGain(), 0.015849f, 1e-6f);
    // The high-pass is held to 20..500 Hz and the low-pass to 1000..20000 Hz. The limits are
    // compared exactly, so a clamp must return the limit itself.
    cab.setHPF(1000.0f, true);
    EXPECT_EQ(cab.getHPF(), 500.0f);
    cab.setHPF(1.0f, true);
    EXPECT_EQ(cab.getHPF(), 20.0f);
    cab.setLPF(500.0f, false);
    EXPECT_EQ(cab.getLPF(), 1000.0f);
    cab.setLPF(1e6f, false);
    EXPECT_EQ(cab.getLPF(), 20000.0f);
}

// The output level is decibels, held to -36..0: -18 dB takes the filtered mix down to 0.1259 of
// itself before the impedance stage, sample for sample.
TEST(ExternalCab, TheOutputLevelScalesTheFilteredMixByItsDecibels) {
    const struct {
        float db;
        float gain;
    } cases[] = {{-18.0f, 0.1259f}, {-6.0f, 0.5012f}, {-36.0f, 0.01585f}, {-50.0f, 0.01585f}, {3.0f, 1.0f}};
    for (const auto& c : cases) {
        // Two cabs that differ only in level, both new for each case so that their filter
        // histories stay equal. Comparing outputs works because the stage after the gain must
        // scale in proportion to its input.
        ExternalCab level(kBlock, kRate);
        ExternalCab unity(kBlock, kRate);
        for (ExternalCab* cab : {&level, &unity}) {
            cab->setSICID("None");
        }
        level.setOutputLevel(c.db, true);
        unity.setOutputLevel(0.0f, true);
        // The tolerance is half a unit in the fourth decimal: -18 dB is 0.12589, listed as 0.1259.
        EXPECT_NEAR(level.getOutputGain(), c.gain, 5e-5f) << c.db;
        for (int block = 0; block < 4; ++block) {
            std::vector<float> l = noise(10u + static_cast<std::uint32_t>(block));
            std::vector<float> r = noise(20u + static_cast<std::uint32_t>(block));
            std::vector<float> ul = l;
            std::vector<float> ur = r;
            level.process(l.data(), r.data());
            unity.process(ul.data(), ur.data());
            for (int i = 0; i < kBlock; ++i) {
                // Near a zero crossing the quotient would mostly show rounding error, so small
                // samples are skipped.
                if (std::fabs(ul[i]) > 0.05f) {
                    // A quotient of two outputs against the printed gain, held to its digits.
                    EXPECT_NEAR(l[i] / ul[i], c.gain, 5e-5f) << c.db << " dB, block " << block << " sample " << i;
                }
            }
        }
    }
}

TEST(ExternalCab, LowCutAndLevelActOnTheBlock) {
    // A 40 Hz tone through the 500 Hz high-pass at 0 dB: well below the corner.
    ExternalCab cab(kBlock, kRate);
    cab.setSICID("None");
    cab.setHPF(500.0f, true);
    cab.setOutputLevel(0.0f, true);
    double inEnergy = 0.0;
    double outEnergy = 0.0;
    for (int block = 0; block < 200; ++block) {
        std::vector<float> l(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            // The phase comes from the running sample index, so the tone continues across block
            // edges. A restart in each block would add clicks with energy above the corner.
            l[i] = std::sin(2.0f * 3.14159265f * 40.0f * static_cast<float>(block * kBlock + i) / kRate);
        }
        std::vector<float> r = l;
        // The cab works in place, so the input is kept for the energy sum. Equal sides make the
        // mono mix the tone itself.
        const std::vector<float> x = l;
        cab.process(l.data(), r.data());
        // The first 100 blocks, 6400 samples or about 145 ms, let the filter settle. The other 100
        // cover nearly six periods of the tone, enough for a steady energy ratio.
        if (block >= 100) {
            for (int i = 0; i < kBlock; ++i) {
                inEnergy += x[i] * x[i];
                outEnergy += l[i] * l[i];
            }
        }
    }
    // 40 Hz is more than three octaves below the corner: a second-order high-pass takes off 30 dB.
    EXPECT_LT(10.0 * std::log10(outEnergy / inEnergy), -30.0);
}

TEST(UserIRBVS, WithAnEmptyPoolItPassesTheStereoInput) {
    // The pool outlives each test; a processor left in it would be picked up by the stage and
    // break the checks below.
    ASSERT_EQ(ObjPoolManager::instance().size(), 0u);
    UserIRBVS stage(kBlock, kRate);
    EXPECT_FALSE(stage.hasIRProcessor());
    EXPECT_FALSE(stage.setFile("MyCab"));
    const auto left = noise(3);
    const auto right = noise(4);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    // Passing through means the raw stereo input: no mono mix, filter or level, hence the exact
    // comparison per side.
    stage.process(left.data(), right.data(), outL.data(), outR.data());
    EXPECT_EQ(outL, left);
    EXPECT_EQ(outR, right);
}

TEST(UserIRBVS, ConvolvesALoadedFileAndGivesItsProcessorBack) {
    TempDir irs;
    // A response of one sample, 0.5, makes the convolution a plain gain. Halving is exact in
    // float, so the reference needs no convolver.
    writeAudio(irs.file("MyCab.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, {{0.5}});
    // Must come before the stage is built: its constructor takes the processor, which is why the
    // pool is empty again inside the block.
    ObjPoolManager::instance().release(std::make_shared<IRProcessor>(kBlock, kRate, 64, 0, 16, 32, 1, ""));
    {
        UserIRBVS stage(kBlock, kRate);
        ASSERT_TRUE(stage.hasIRProcessor());
        EXPECT_EQ(ObjPoolManager::instance().size(), 0u);
        EXPECT_EQ(stage.getIRFolder(), "/data/userIRs/");
        stage.setIRFolder(irs.file("sub/"));
        EXPECT_FALSE(stage.setFile("../MyCab")); // a preset's name never leaves the folder
        stage.setIRFolder(irs.file(""));
        EXPECT_FALSE(stage.setFile(""));
        ASSERT_TRUE(stage.setFile("MyCab"));
        stage.setSICID("None");

        const auto left = noise(5);
        const auto right = noise(6);
        std::vector<float> mono(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            // The first 0.5 averages the channels, the second is the impulse response.
            mono[i] = (left[i] + right[i]) * 0.5f * 0.5f;
        }
        std::vector<float> outL(kBlock);
        std::vector<float> outR(kBlock);
        stage.process(left.data(), right.data(), outL.data(), outR.data());
        expectSameSamples(outL, expectedChain(mono, "None"), "convolved");
        EXPECT_EQ(outR, outL);

        // The failed load must also drop MyCab, so the next block is the untouched stereo input
        // and not the old response.
        EXPECT_FALSE(stage.setFile("Missing")); // back to pass-through
        stage.process(left.data(), right.data(), outL.data(), outR.data());
        EXPECT_EQ(outL, left);
        EXPECT_EQ(outR, right);
    }
    // The stage was destroyed at the end of the inner block and must have returned its processor.
    // Acquiring it and dropping the result empties the shared pool for the tests that follow.
    EXPECT_EQ(ObjPoolManager::instance().size(), 1u);
    ObjPoolManager::instance().acquire();
}

// The stages' per-sample chain rebuilt on copies of its parts, built and set as the stage sets its
// own: the filters take their glided frequencies each sample, the low-pass runs before the
// high-pass, the gain glides after them, and the impedance model set runs over the block.
class IRChainSteps {
public:
    explicit IRChainSteps(const std::string& sicid) : sic_(kBlock, kRate) { sic_.setSICID(sicid); }
    // Nothing is clamped here, so callers must pass values inside the stage's own ranges. The
    // level is converted first, so the glide runs on the linear gain and not on decibels.
    void set(float hpf, float lpf, float db, bool init) {
        hpfHz_.setTarget(hpf, init);
        lpfHz_.setTarget(lpf, init);
        gain_.setTarget(std::pow(10.0f, db / 20.0f), init);
    }
    // Separate from chain() because a block without a file moves only the two frequency glides;
    // the gain glide stands still until samples go through the chain.
    void stepFilters() {
        lpf_.setFreq(lpfHz_.process());
        hpf_.setFreq(hpfHz_.process());
    }
    float chain(float x) {
        stepFilters();
        float y = x;
        // The arguments are begin, end and output, so this filters a range of one sample in place.
        // Working sample by sample lets the frequency change between samples.
        lpf_.process(&y, &y + 1, &y);
        hpf_.process(&y, &y + 1, &y);
        return y * gain_.process();
    }
    // The chain over the block in place, then the impedance models; both sides the result.
    void finish(std::vector<float>& block, std::vector<float>& right) {
        for (float& v : block) {
            v = chain(v);
        }
        sic_.process(block.data(), block.data(), block.data(), right.data());
        // Overwrites the model's own right output: the stage gives the same signal on both sides.
        right = block;
    }
    // A reference into sic_, so a setting made through it acts on the model that finish() runs.
    UserImpedance& user() { return sic_.getUserImpedance(); }

private:
    // These starting values must equal the stage's own, or blocks before the first setter call
    // would already differ. The 0.01 s time constant is 441 samples, about seven blocks, so a
    // glide spans several blocks.
    SmoothedValue hpfHz_{20.0f, TimeConstantSec{0.01f}, kRate};
    SmoothedValue lpfHz_{20000.0f, TimeConstantSec{0.01f}, kRate};
    SmoothedValue gain_{std::pow(10.0f, -12.0f / 20.0f), TimeConstantSec{0.01f}, kRate};
    SVHpf hpf_{0.0f, 20.0f, 0.707f, kRate};
    SVLpf lpf_{0.0f, 20000.0f, 0.707f, kRate};
    SICBVS sic_;
};

std::vector<float> halfSum(const std::vector<float>& left, const std::vector<float>& right) {
    std::vector<float> mono(left.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = (left[i] + right[i]) * 0.5f;
    }
    return mono;
}

// Bit for bit over 40 blocks with two different inputs; the filters and level glide from block 8
// and again from block 24, long enough to pass each glide.
TEST(ExternalCab, TheBlockIsItsStepsBitForBit) {
    ExternalCab cab(kBlock, kRate);
    cab.setSICID("Marshall_JCM800_1960A");
    IRChainSteps steps("Marshall_JCM800_1960A");
    for (int block = 0; block < 40; ++block) {
        // Both changes pass init false, so each glide starts from wherever the values stand. Cab
        // and steps live through all 40 blocks, and an error in carried state shows up in later
        // ones.
        if (block == 8 || block == 24) {
            const bool first = block == 8;
            const float hpf = first ? 240.0f : 45.0f, lpf = first ? 2500.0f : 15000.0f, db = first ? -3.0f : -20.0f;
            cab.setHPF(hpf, false);
            cab.setLPF(lpf, false);
            cab.setOutputLevel(db, false);
            steps.set(hpf, lpf, db, false);
        }
        std::vector<float> l = noise(300u + static_cast<std::uint32_t>(block));
        std::vector<float> r = noise(400u + static_cast<std::uint32_t>(block));
        // Must be computed before cab.process(), which overwrites l and r.
        std::vector<float> expected = halfSum(l, r), expectedRight(kBlock);
        cab.process(l.data(), r.data());
        steps.finish(expected, expectedRight);
        ASSERT_EQ(l, expected) << "block " << block;
        ASSERT_EQ(r, expectedRight) << "block " << block;
    }
}

// Without a file the glides still advance a step per sample while the inputs pass; with one the
// convolution of the mono sum runs the chain and the user impedance model (whose resonance glides).
TEST(UserIRBVS, TheBlockIsItsStepsBitForBit) {
    TempDir irs;
    writeAudio(irs.file("MyCab.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, {{0.5, -0.25, 0.125}});
    ObjPoolManager::instance().release(std::make_shared<IRProcessor>(kBlock, kRate, 64, 0, 16, 32, 1, ""));
    {
        UserIRBVS stage(kBlock, kRate);
        ASSERT_TRUE(stage.hasIRProcessor());
        stage.setIRFolder(irs.file(""));
        stage.setSICID("User");
        IRChainSteps steps("User");
        // A second convolver with the same response and block sizes. It is loaded up front but
        // gets no input before block 3, so its history starts empty just as the stage's does when
        // the file is set.
        IRProcessor convolution(kBlock, kRate, 64, 0, 16, 32, 2, "");
        ASSERT_TRUE(convolution.loadFile(irs.file("MyCab.wav")));
        stage.setHPF(300.0f, false);
        stage.setLPF(3000.0f, false);
        stage.setOutputLevel(-2.0f, false);
        steps.set(300.0f, 3000.0f, -2.0f, false);
        for (int block = 0; block < 40; ++block) {
            // Three blocks, 192 samples, pass first, so the filter glides are under way when the
            // chain starts while the gain glide has not moved.
            if (block == 3) {
                ASSERT_TRUE(stage.setFile("MyCab"));
            }
            if (block == 20) {
                stage.setCabinetResonance(9.0f, false);
                steps.user().setCabinetResonance(9.0f, false);
                stage.setLPF(9000.0f, false);
                // set() takes all three targets, so the unchanged 300 Hz and -2 dB are repeated.
                // The stage gets no such calls, so the match relies on an equal target leaving the
                // value undisturbed.
                steps.set(300.0f, 9000.0f, -2.0f, false);
            }
            const std::vector<float> l = noise(500u + static_cast<std::uint32_t>(block));
            const std::vector<float> r = noise(600u + static_cast<std::uint32_t>(block));
            std::vector<float> outL(kBlock), outR(kBlock);
            stage.process(l.data(), r.data(), outL.data(), outR.data());
            if (block < 3) {
                // Keeps the reference filters in step with the stage: one step per sample, with no
                // audio and no gain step. Without it the frequencies would lag from block 3 on.
                for (int i = 0; i < kBlock; ++i) {
                    steps.stepFilters();
                }
                ASSERT_EQ(outL, l) << "block " << block;
                ASSERT_EQ(outR, r) << "block " << block;
                continue;
            }
            const std::vector<float> mono = halfSum(l, r);
            std::vector<float> expected(kBlock), expectedRight(kBlock);
            convolution.process(mono.data(), expected.data(), kBlock);
            steps.finish(expected, expectedRight);
            ASSERT_EQ(outL, expected) << "block " << block;
            ASSERT_EQ(outR, expectedRight) << "block " << block;
        }
    }
    ObjPoolManager::instance().acquire();
}

TEST(IRStages, BoundedUnderASetterFuzzAndAllocateNothingPerBlock) {
    // Both stages are built once and keep their state through all values, so a NaN or infinity
    // that reached a filter's memory would still show in later rounds.
    ExternalCab cab(kBlock, kRate);
    UserIRBVS stage(kBlock, kRate);
    const float values[] = {
        -1e9f, -50.0f, 0.0f, 0.5f, 6.0f, 1000.0f, 1e9f, std::nanf(""), std::numeric_limits<float>::infinity()};
    const char* ids[] = {"User", "None", "bad", "Corvint_112", "Ampeg810E"};
    const auto x = noise(7);
    int step = 0;
    for (float v : values) {
        for (IRBase* base : {static_cast<IRBase*>(&cab), static_cast<IRBase*>(&stage)}) {
            // step grows once per value, not per stage, so both get the same flag and name. Odd
            // steps glide and even ones set init, while the names repeat every five steps.
            const bool init = step % 2 == 0;
            base->setHPF(v, init);
            // Scaled by 20 to reach the higher frequency range: 1000 becomes 20000, the low-pass
            // limit, and 0.5 becomes 10, far below its lowest setting.
            base->setLPF(v * 20.0f, init);
            base->setOutputLevel(v, init);
            base->setLowFreq(v, init);
            base->setLowFreqResonance(v, init);
            base->setLowFreqQ(v, init);
            base->setCabinetResonance(v, init);
            base->setHighFreq(v * 20.0f, init);
            base->setHighFreqResonance(v, init);
            base->setHighFreqQ(v, init);
            base->setSICID(ids[step % 5]);
        }
        ++step;
        // The buffers are allocated before the counter starts, so it sees only what the two
        // process() calls allocate.
        std::vector<float> l = x;
        std::vector<float> r = x;
        std::vector<float> outL(kBlock);
        std::vector<float> outR(kBlock);
        {
            AllocationCounter allocations;
            cab.process(l.data(), r.data());
            stage.process(x.data(), x.data(), outL.data(), outR.data());
            EXPECT_EQ(allocations.count(), 0u);
        }
        for (int i = 0; i < kBlock; ++i) {
            // Finite and below 8 in magnitude for input within [-1, 1), whatever was set. The
            // other stage has no file, so its output must equal the input exactly even after NaN
            // settings.
            ASSERT_TRUE(std::isfinite(l[i]) && std::fabs(l[i]) < 8.0f) << v << " at " << i;
            ASSERT_EQ(outL[i], x[i]) << v << " at " << i;
        }
    }
}

} // namespace
