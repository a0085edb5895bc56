#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "ReverbChecks.h"
#include "ReverbEngineFiles.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "reverb/BVAmbienceConv/BVAmbienceConv.h"
#include "reverb/BVCathedralConv/BVCathedralConv.h"
#include "reverb/BVChamberConv/BVChamberConv.h"
#include "reverb/BVEtherealHallConv/BVEtherealHallConv.h"
#include "reverb/BVHallOfDoomConv/BVHallOfDoomConv.h"
#include "reverb/BVNewAgeHallConv/BVNewAgeHallConv.h"
#include "reverb/BVRichPlateConv/BVRichPlateConv.h"
#include "reverb/BVWarmPlateConv/BVWarmPlateConv.h"
#include "reverb/HarwickDriveConv/HarwickDriveConv.h"

// Every setter takes the value and the init flag; the Stereo switch ignores its flag, which its
// callers may leave out.
static_assert(std::is_same_v<decltype(&ConvolutionReverb::setPreDelay), void (ConvolutionReverb::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ConvolutionReverb::setLowEqFc), void (ConvolutionReverb::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ConvolutionReverb::setHighEqGain), void (ConvolutionReverb::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ConvolutionReverb::setMix), void (ConvolutionReverb::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ConvolutionReverb::setStereo), void (ConvolutionReverb::*)(bool, bool)>,
              "ConvolutionReverb::setStereo takes the switch and the init flag");

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

using Factory = std::function<std::unique_ptr<ConvolutionReverb>()>;

template <typename T> Factory make() {
    return [] { return std::make_unique<T>(kBlock, kRate, nullptr); };
}

struct Member {
    const char* name;
    Factory build;
};

using reverbtest::Stereo;

Stereo run(ConvolutionReverb& reverb, const std::vector<float>& left, const std::vector<float>& right) {
    return reverbtest::runBlocks(left, right, kBlock, [&](const float* l, const float* r, float* ol, float* orr) {
        reverb.process(l, r, ol, orr);
    });
}

const Member kFamily[] = {
    {"HarwickDriveConv", make<HarwickDriveConv>()},     {"BVAmbienceConv", make<BVAmbienceConv>()},
    {"BVCathedralConv", make<BVCathedralConv>()},       {"BVChamberConv", make<BVChamberConv>()},
    {"BVEtherealHallConv", make<BVEtherealHallConv>()}, {"BVHallOfDoomConv", make<BVHallOfDoomConv>()},
    {"BVNewAgeHallConv", make<BVNewAgeHallConv>()},     {"BVRichPlateConv", make<BVRichPlateConv>()},
    {"BVWarmPlateConv", make<BVWarmPlateConv>()},
};

std::vector<float> impulse(std::size_t length, float height) {
    std::vector<float> v(length, 0.0f);
    v[0] = height;
    return v;
}

std::vector<float> sine(std::size_t length, float hz, float amplitude) {
    std::vector<float> v(length);
    for (std::size_t i = 0; i < length; ++i) {
        v[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / kRate));
    }
    return v;
}

std::size_t peakIndex(const std::vector<float>& v) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (std::fabs(v[i]) > std::fabs(v[best])) {
            best = i;
        }
    }
    return best;
}

// Flat filters (low cut 0 Hz, shelf 0 dB), no pre-delay unless set after.
void setFlat(ConvolutionReverb& reverb, float mixKnob) {
    reverb.setPreDelay(0.0f, true);
    reverb.setLowEqFc(0.0f, true);
    reverb.setHighEqGain(0.5f, true);
    reverb.setMix(mixKnob, true);
    reverb.setStereo(false);
}

TEST(ConvolutionReverb, MixZeroPassesEachSideUnchangedInEveryMember) {
    const std::vector<float> left = sine(8 * kBlock, 440.0f, 0.5f);
    const std::vector<float> right = sine(8 * kBlock, 1250.0f, -0.3f);
    for (const Member& member : kFamily) {
        auto reverb = member.build();
        setFlat(*reverb, 0.0f);
        reverb->setStereo(true);
        const Stereo out = run(*reverb, left, right);
        EXPECT_EQ(out.left, left) << member.name;
        EXPECT_EQ(out.right, right) << member.name;
    }
}

// Without an engine the wet signal is the pre-delayed send, so a unit impulse on both inputs comes
// back at full height after exactly the pre-delay, on both sides, in every member.
TEST(ConvolutionReverb, WithoutAnEngineTheWetSideIsTheSendAfterThePreDelay) {
    struct Case {
        float preDelaySec;
        std::size_t expectedLag;
    };
    const Case cases[] = {{0.2f, 8820}, {0.05f, 2205}, {0.0f, 0}};
    for (const Member& member : kFamily) {
        for (const Case& c : cases) {
            auto reverb = member.build();
            setFlat(*reverb, 1.0f);
            reverb->setPreDelay(c.preDelaySec, true);
            const std::vector<float> in = impulse(160 * kBlock, 1.0f);
            const Stereo out = run(*reverb, in, in);
            EXPECT_EQ(peakIndex(out.left), c.expectedLag) << member.name << " " << c.preDelaySec;
            EXPECT_EQ(peakIndex(out.right), c.expectedLag) << member.name << " " << c.preDelaySec;
            EXPECT_NEAR(out.right[c.expectedLag], 1.0f, 1e-5f) << member.name << " " << c.preDelaySec;
            EXPECT_LT(dspmeasure::peakOf(out.right, c.expectedLag + 1), 1e-5f) << member.name << " " << c.preDelaySec;
        }
    }
    // The line holds one second: a longer pre-delay is read at 44100 samples, a negative one at 0.
    for (const Case& c : {Case{1.5f, 44100}, Case{-0.1f, 0}}) {
        auto reverb = kFamily[1].build();
        setFlat(*reverb, 1.0f);
        reverb->setPreDelay(c.preDelaySec, true);
        const std::vector<float> in = impulse(700 * kBlock, 1.0f);
        const Stereo out = run(*reverb, in, in);
        EXPECT_EQ(peakIndex(out.right), c.expectedLag) << c.preDelaySec;
        EXPECT_NEAR(out.right[c.expectedLag], 1.0f, 1e-5f) << c.preDelaySec;
    }
    // The line reads between samples linearly: 441.25 samples put 0.75 of the impulse at 441 and
    // 0.25 at 442, on both sides, and nothing after.
    for (const Member& member : kFamily) {
        auto reverb = member.build();
        setFlat(*reverb, 1.0f);
        reverb->setPreDelay(441.25f / kRate, true);
        const std::vector<float> in = impulse(16 * kBlock, 1.0f);
        const Stereo out = run(*reverb, in, in);
        for (const std::vector<float>* side : {&out.left, &out.right}) {
            EXPECT_LT(dspmeasure::peakOf(*side, 0, 441), 1e-6f) << member.name;
            EXPECT_NEAR((*side)[441], 0.75f, 1e-4f) << member.name;
            EXPECT_NEAR((*side)[442], 0.25f, 1e-4f) << member.name;
            EXPECT_LT(dspmeasure::peakOf(*side, 443), 1e-6f) << member.name;
        }
    }
}

// Each member selects its own response by its name: an engine holding a response (half the send,
// one sample late) under that name alone gives it back on the wet side. A member asking for another
// name would hear that row's missing file (silence) or, for a name the engine does not know, the
// send itself. ("Harwick" shares its file with "Cathedral" and the placeholders.)
template <typename T> std::unique_ptr<ConvolutionReverb> withEngine(std::shared_ptr<BVReverbConvolver> engine) {
    return std::make_unique<T>(kBlock, kRate, std::move(engine));
}

TEST(ConvolutionReverb, EachMemberSelectsTheResponseOfItsName) {
    const struct {
        const char* member;
        const char* response;
        std::unique_ptr<ConvolutionReverb> (*build)(std::shared_ptr<BVReverbConvolver>);
    } cases[] = {
        {"HarwickDriveConv", "Harwick", withEngine<HarwickDriveConv>},
        {"BVAmbienceConv", "Ambience", withEngine<BVAmbienceConv>},
        {"BVCathedralConv", "Cathedral", withEngine<BVCathedralConv>},
        {"BVChamberConv", "Chamber", withEngine<BVChamberConv>},
        {"BVEtherealHallConv", "Ethereal", withEngine<BVEtherealHallConv>},
        {"BVHallOfDoomConv", "HallOfDoom", withEngine<BVHallOfDoomConv>},
        {"BVNewAgeHallConv", "NewAgeHall", withEngine<BVNewAgeHallConv>},
        {"BVRichPlateConv", "RichPlate", withEngine<BVRichPlateConv>},
        {"BVWarmPlateConv", "WarmPlate", withEngine<BVWarmPlateConv>},
    };
    for (const auto& c : cases) {
        auto reverb = c.build(engineWithResponse(c.response, {0.0f, 0.5f}, kBlock));
        setFlat(*reverb, 1.0f);
        const std::vector<float> in = impulse(16 * kBlock, 1.0f);
        const Stereo out = run(*reverb, in, in);
        EXPECT_EQ(out.right[0], 0.0f) << c.member;
        EXPECT_EQ(out.right[1], 0.5f) << c.member;
        EXPECT_LT(dspmeasure::peakOf(out.right, 2), 1e-5f) << c.member;
    }
}

// A glide of the low cut, the shelf gain and the mix takes one step per block of the process,
// from their starts at 0: after k blocks each has taken k steps toward its target.
TEST(ConvolutionReverb, TheBlockSmoothersTakeOneStepABlock) {
    HarwickDriveConv reverb(kBlock, kRate, nullptr);
    reverb.setLowEqFc(0.4f, false);
    reverb.setHighEqGain(0.75f, false);
    reverb.setMix(0.5f, false);
    const SmoothedValue* smoothers[3] = {&reverb.getLowEqFcSmoother(), &reverb.getHighEqGainSmoother(),
                                         &reverb.getMixSmoother()};
    std::vector<SmoothedValue> expected;
    for (const SmoothedValue* smoother : smoothers) {
        ASSERT_NE(smoother->getTarget(), 0.0f);
        expected.emplace_back(0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
        expected.back().setTarget(smoother->getTarget());
    }
    const std::vector<float> in(kBlock, 0.1f);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int block = 1; block <= 5; ++block) {
        reverb.process(in.data(), in.data(), outL.data(), outR.data());
        for (std::size_t k = 0; k < 3; ++k) {
            const float want = expected[k].process();
            ASSERT_NE(want, expected[k].getTarget()) << k;
            EXPECT_EQ(smoothers[k]->getCurrent(), want) << k << " block " << block;
        }
    }
}

// The taper's worked points: wet gain m, dry gain 1 - m. Opposite inputs cancel in the send, so the
// outputs show the dry gain alone; equal impulses show the wet gain at the pre-delay.
// LowEqFc, HighEqGain and Mix glide once a block through 49.73592 Hz one-poles at fs / N, each
// starting at 0 (target and state) until a setter runs.
TEST(ConvolutionReverb, TheBlockSmoothersStartAtZeroAndStepAt49Point73592Hertz) {
    const HarwickDriveConv reverb(kBlock, kRate, nullptr);
    const double blockRate = static_cast<double>(kRate) / kBlock;
    const auto weightAt = [blockRate](double hz) { return 1.0 - std::exp(-2.0 * M_PI * hz / blockRate); };
    for (const SmoothedValue* smoother :
         {&reverb.getLowEqFcSmoother(), &reverb.getHighEqGainSmoother(), &reverb.getMixSmoother()}) {
        EXPECT_EQ(smoother->getCurrent(), 0.0f);
        EXPECT_EQ(smoother->getTarget(), 0.0f);
        EXPECT_GE(smoother->getInputWeight(), weightAt(49.735915) - 1e-7);
        EXPECT_LE(smoother->getInputWeight(), weightAt(49.735925) + 1e-7);
    }
    // The high shelf as built, before any setter or block: 0 dB at 3200 Hz, Q 4.
    EXPECT_EQ(reverb.getHighShelf().getGain(), 0.0f);
    EXPECT_EQ(reverb.getHighShelf().getFreq(), 3200.0f);
    EXPECT_EQ(reverb.getHighShelf().getQ(), 4.0f);
}

// As built every member plays the dry inputs alone (wet gain 0); given only a full mix, its wet
// signal comes with no pre-delay and through flat filters (0 Hz low cut, 0 dB shelf): an impulse
// whole at sample 0 on the right and, spreading from the start, 882 samples later on the left.
TEST(ConvolutionReverb, AFreshMemberHasNoPreDelayAndFlatFilters) {
    const std::vector<float> in = impulse(32 * kBlock, 1.0f);
    const std::vector<float> other = sine(32 * kBlock, 700.0f, 0.25f);
    for (const Member& member : kFamily) {
        auto fresh = member.build();
        const Stereo dry = run(*fresh, in, other);
        EXPECT_EQ(dry.left, in) << member.name;
        EXPECT_EQ(dry.right, other) << member.name;

        auto wet = member.build();
        wet->setMix(1.0f, true);
        const Stereo out = run(*wet, in, in);
        EXPECT_EQ(peakIndex(out.right), 0u) << member.name;
        EXPECT_EQ(out.right[0], 1.0f) << member.name;
        EXPECT_LT(dspmeasure::peakOf(out.right, 1), 1e-5f) << member.name;
        EXPECT_EQ(peakIndex(out.left), 882u) << member.name;
        EXPECT_EQ(out.left[882], 1.0f) << member.name;
    }
}

TEST(ConvolutionReverb, TheMixTaperSetsTheDryAndWetGains) {
    struct Case {
        float knob;
        float wetGain;
    };
    // Past either end the curve holds its end point: below 0 all dry, above 1 all wet. Between two
    // points the gain is on the straight line joining them, on each side of the 0.5 knee.
    const Case cases[] = {{0.0f, 0.0f},    {0.1f, 0.03f},   {0.5f, 0.15f},   {0.6f, 0.32f},
                          {0.9f, 0.83f},   {1.0f, 1.0f},    {-0.5f, 0.0f},   {1.5f, 1.0f},
                          {0.25f, 0.075f}, {0.45f, 0.135f}, {0.55f, 0.235f}, {0.95f, 0.915f}};
    for (const Case& c : cases) {
        HarwickDriveConv reverb(kBlock, kRate, nullptr);
        setFlat(reverb, c.knob);
        reverb.setPreDelay(0.01f, true); // 441 samples
        const std::vector<float> left = sine(4 * kBlock, 300.0f, 0.5f);
        std::vector<float> right(left.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            right[i] = -left[i];
        }
        const Stereo cancelled = run(reverb, left, right);
        for (std::size_t i = 0; i < left.size(); ++i) {
            // The wet gains are the taper's printed points; the reverb works its dry gain out in its own steps.
            ASSERT_NEAR(cancelled.left[i], (1.0f - c.wetGain) * left[i], 1e-6f) << c.knob << " at " << i;
        }

        HarwickDriveConv pulsed(kBlock, kRate, nullptr);
        setFlat(pulsed, c.knob);
        pulsed.setPreDelay(0.01f, true);
        const std::vector<float> in = impulse(16 * kBlock, 1.0f);
        const Stereo out = run(pulsed, in, in);
        // The taper's printed points, against the gains the reverb works out in its own steps.
        EXPECT_NEAR(out.right[0], 1.0f - c.wetGain, 1e-6f) << c.knob;
        EXPECT_NEAR(out.right[441], c.wetGain, 1e-5f) << c.knob;
    }
}

// Each member holds the Mix points in a copy of its own, filled at start-up: nine objects, each with
// the eleven points.
TEST(ConvolutionReverb, EveryMemberHoldsItsOwnCopyOfTheMixPoints) {
    const std::vector<float> stated{0.0f, 0.03f, 0.06f, 0.09f, 0.12f, 0.15f, 0.32f, 0.49f, 0.66f, 0.83f, 1.0f};
    const std::vector<const std::vector<float>*> copies{
        &HarwickDriveConv::mixTaperPoints,   &BVAmbienceConv::mixTaperPoints,   &BVCathedralConv::mixTaperPoints,
        &BVChamberConv::mixTaperPoints,      &BVEtherealHallConv::mixTaperPoints, &BVHallOfDoomConv::mixTaperPoints,
        &BVNewAgeHallConv::mixTaperPoints,   &BVRichPlateConv::mixTaperPoints,  &BVWarmPlateConv::mixTaperPoints};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(*copies[i], stated) << kFamily[i].name;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(copies[i], copies[j]) << kFamily[i].name << " and " << kFamily[j].name;
        }
    }
}

TEST(ConvolutionReverb, StereoLagsTheLeftWetSignalByTwentyMilliseconds) {
    BVChamberConv reverb(kBlock, kRate, nullptr);
    setFlat(reverb, 1.0f);
    reverb.setStereo(true);
    const std::vector<float> in = impulse(32 * kBlock, 1.0f);
    const Stereo out = run(reverb, in, in);
    EXPECT_EQ(peakIndex(out.right), 0u);
    EXPECT_EQ(peakIndex(out.left), 882u);
    EXPECT_EQ(out.left[882], 1.0f);

    // The reverb is built spreading, before any stereo setting; off, both sides take the wet
    // signal at once.
    HarwickDriveConv built(kBlock, kRate, nullptr);
    built.setPreDelay(0.0f, true);
    built.setLowEqFc(0.0f, true);
    built.setHighEqGain(0.5f, true);
    built.setMix(1.0f, true);
    const Stereo spread = run(built, in, in);
    EXPECT_EQ(peakIndex(spread.right), 0u);
    EXPECT_EQ(peakIndex(spread.left), 882u);
    HarwickDriveConv off(kBlock, kRate, nullptr);
    setFlat(off, 1.0f); // stereo off
    const Stereo together = run(off, in, in);
    EXPECT_EQ(peakIndex(together.right), 0u);
    EXPECT_EQ(peakIndex(together.left), 0u);
    EXPECT_EQ(together.left, together.right);

    // The init flag changes nothing: either way the switch applies at the next block, as the bool
    // alone does on a twin.
    for (const bool immediate : {true, false}) {
        HarwickDriveConv flagged(kBlock, kRate, nullptr);
        HarwickDriveConv twin(kBlock, kRate, nullptr);
        setFlat(flagged, 1.0f);
        setFlat(twin, 1.0f);
        flagged.setStereo(true, immediate);
        twin.setStereo(true);
        const Stereo on = run(flagged, in, in);
        EXPECT_EQ(peakIndex(on.left), 882u) << immediate;
        EXPECT_EQ(on.left, run(twin, in, in).left) << immediate;
        flagged.setStereo(false, immediate);
        twin.setStereo(false);
        const Stereo back = run(flagged, in, in);
        EXPECT_EQ(peakIndex(back.left), 0u) << immediate;
        EXPECT_EQ(back.left, run(twin, in, in).left) << immediate;
    }

    // Off, the offset line is still fed: turned on 8 blocks after an impulse, the left side plays the
    // impulse 20 ms after it came, as if the offset had been on all along.
    HarwickDriveConv late(kBlock, kRate, nullptr);
    setFlat(late, 1.0f);
    const std::vector<float> zero(kBlock, 0.0f);
    std::vector<float> left(32 * kBlock), right(32 * kBlock);
    for (int b = 0; b < 32; ++b) {
        if (b == 8) {
            late.setStereo(true);
        }
        const float* x = b == 0 ? in.data() : zero.data();
        late.process(x, x, left.data() + b * kBlock, right.data() + b * kBlock);
    }
    EXPECT_EQ(left[0], 1.0f); // still off: the wet signal at once
    EXPECT_NEAR(left[882], 1.0f, 1e-5f);
    EXPECT_EQ(std::vector<float>(left.begin() + 8 * kBlock, left.end()),
              std::vector<float>(out.left.begin() + 8 * kBlock, out.left.end()));
}

// The stereo offset is 0.02 fs samples, kept as it comes, and the pre-delay line holds fs whole
// samples, at every rate: at 48 and 96 kHz the left wet signal lags by 960 and 1920 samples and a
// PreDelay of 0.2 s is 9600 and 19200; at 44101 Hz the offset is 882.02 samples, read between 882
// (weight 0.98) and 883 (0.02), and 0.2 s is 8820.2, between 8820 (0.8) and 8821 (0.2). A
// pre-delay past one second is read at the line's length, fs samples.
TEST(ConvolutionReverb, TheOffsetAndPreDelayFollowTheSampleRate) {
    struct Case {
        float rate;
        std::size_t offset;   // 0.02 fs, whole part
        float offsetFraction; // and its fraction
        std::size_t preDelay; // 0.2 s
        float preDelayFraction;
        std::size_t capacity; // fs whole samples
    };
    const Case cases[] = {{48000.0f, 960, 0.0f, 9600, 0.0f, 48000},
                          {96000.0f, 1920, 0.0f, 19200, 0.0f, 96000},
                          {44101.0f, 882, 0.02f, 8820, 0.2f, 44101}};
    const auto blocksFor = [](std::size_t samples) { return (samples / kBlock + 2) * kBlock; };
    const auto expectArrival = [](const std::vector<float>& side, std::size_t at, float fraction, const char* what,
                                  float rate) {
        EXPECT_LT(dspmeasure::peakOf(side, 0, at), 1e-5f) << what << " at " << rate;
        EXPECT_NEAR(side[at], 1.0f - fraction, 2e-3f) << what << " at " << rate;
        EXPECT_NEAR(side[at + 1], fraction, 2e-3f) << what << " at " << rate;
        EXPECT_LT(dspmeasure::peakOf(side, at + 2), 1e-5f) << what << " at " << rate;
    };
    for (const Case& c : cases) {
        BVRichPlateConv offset(kBlock, c.rate, nullptr);
        setFlat(offset, 1.0f);
        offset.setStereo(true);
        const std::vector<float> in = impulse(blocksFor(c.offset), 1.0f);
        const Stereo spread = run(offset, in, in);
        expectArrival(spread.right, 0, 0.0f, "right wet", c.rate);
        expectArrival(spread.left, c.offset, c.offsetFraction, "left wet", c.rate);

        BVRichPlateConv delayed(kBlock, c.rate, nullptr);
        setFlat(delayed, 1.0f);
        delayed.setPreDelay(0.2f, true);
        const Stereo late = run(delayed, impulse(blocksFor(c.preDelay), 1.0f), impulse(blocksFor(c.preDelay), 1.0f));
        expectArrival(late.right, c.preDelay, c.preDelayFraction, "pre-delay 0.2 s", c.rate);

        BVRichPlateConv longest(kBlock, c.rate, nullptr);
        setFlat(longest, 1.0f);
        longest.setPreDelay(1.5f, true);
        const std::vector<float> pulse = impulse(blocksFor(c.capacity), 1.0f);
        const Stereo held = run(longest, pulse, pulse);
        expectArrival(held.right, c.capacity, 0.0f, "pre-delay 1.5 s", c.rate);
    }
}

// HighEqGain spans -9..+9 dB on the 3.2 kHz shelf (well above it the full shelf gain shows);
// LowEqFc 1 puts the low cut at 500 Hz, where a one-pole high-pass is 3 dB down, and far below it
// the low cut removes almost everything.
TEST(ConvolutionReverb, TheWetFiltersFollowTheirKnobs) {
    struct Case {
        float lowEqFc;
        float highEqGain;
        float hz;
        float expectedDb;
        float toleranceDb;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 16000.0f, -9.0f, 0.5f}, {0.0f, 1.0f, 16000.0f, 9.0f, 0.5f}, {0.0f, 0.5f, 16000.0f, 0.0f, 0.01f},
        {0.0f, 1.0f, 100.0f, 0.0f, 0.2f},    {1.0f, 0.5f, 500.0f, -3.0f, 0.3f},  {1.0f, 0.5f, 20.0f, -28.0f, 1.5f},
    };
    for (const Case& c : cases) {
        BVWarmPlateConv reverb(kBlock, kRate, nullptr);
        setFlat(reverb, 1.0f);
        reverb.setLowEqFc(c.lowEqFc, true);
        reverb.setHighEqGain(c.highEqGain, true);
        const std::vector<float> in = sine(kBlock * 1400, c.hz, 0.25f); // ~2 s
        const Stereo out = run(reverb, in, in);
        const float gainDb = 20.0f * std::log10(dspmeasure::peakOf(out.right, in.size() / 2) / 0.25f);
        EXPECT_NEAR(gainDb, c.expectedDb, c.toleranceDb) << c.lowEqFc << " " << c.highEqGain << " " << c.hz;
    }
}

// The shelf's corner is 3200 Hz: there it gives half its plateau in dB, +4.5 dB at HighEqGain 1 and
// -4.5 dB at 0 (within 1e-3 dB, which holds the corner to about half a hertz), and 4.5 dB lies
// below the shelf at 3150 Hz and above it at 3250 Hz. Its Q is 4.
// LowEqFc is knob x 500 Hz and HighEqGain knob x 18 - 9 dB, the smoothers' targets with either flag.
TEST(ConvolutionReverb, TheEqKnobsMapToHertzAndDecibels) {
    const struct {
        float knob;
        float hz;
        float db;
    } rows[] = {{0.0f, 0.0f, -9.0f}, {0.25f, 125.0f, -4.5f}, {0.5f, 250.0f, 0.0f}, {1.0f, 500.0f, 9.0f}};
    for (const bool immediate : {true, false}) {
        for (const auto& row : rows) {
            HarwickDriveConv reverb(kBlock, kRate, nullptr);
            reverb.setLowEqFc(row.knob, immediate);
            reverb.setHighEqGain(row.knob, immediate);
            EXPECT_EQ(reverb.getLowEqFcSmoother().getTarget(), row.hz) << row.knob;
            EXPECT_EQ(reverb.getHighEqGainSmoother().getTarget(), row.db) << row.knob;
            if (immediate) {
                EXPECT_EQ(reverb.getLowEqFcSmoother().getCurrent(), row.hz) << row.knob;
                EXPECT_EQ(reverb.getHighEqGainSmoother().getCurrent(), row.db) << row.knob;
            }
        }
    }
}

TEST(ConvolutionReverb, TheHighShelfTurnsAt3200Hz) {
    const auto gainDbAt = [](const BiQuad& shelf, double hz) {
        float k[BiQuad::kNumCoefficients];
        shelf.getCoefficients(k); // a1, a2, b2, b1, b0
        const std::complex<double> z1 = std::polar(1.0, -2.0 * 3.141592653589793 * hz / kRate);
        const std::complex<double> h = (double(k[4]) + double(k[3]) * z1 + double(k[2]) * z1 * z1) /
                                       (1.0 + double(k[0]) * z1 + double(k[1]) * z1 * z1);
        return 20.0 * std::log10(std::abs(h));
    };
    for (const float knob : {0.0f, 1.0f}) {
        BVWarmPlateConv reverb(kBlock, kRate, nullptr);
        reverb.setHighEqGain(knob, true);
        static_cast<void>(run(reverb, std::vector<float>(kBlock, 0.0f), std::vector<float>(kBlock, 0.0f)));
        const double half = knob > 0.5f ? 4.5 : -4.5;
        EXPECT_NEAR(gainDbAt(reverb.getHighShelf(), 3200.0), half, 1e-3) << knob;
        EXPECT_LT(std::fabs(gainDbAt(reverb.getHighShelf(), 3150.0)), 4.5) << knob;
        EXPECT_GT(std::fabs(gainDbAt(reverb.getHighShelf(), 3250.0)), 4.5) << knob;
        EXPECT_EQ(reverb.getHighShelf().getFreq(), 3200.0f) << knob;
        EXPECT_EQ(reverb.getHighShelf().getQ(), 4.0f) << knob;
    }
}

// A pre-delay change glides with a 0.5 s time constant: an impulse sent 0.5 s after a change from
// 0 to 0.2 s comes back when the growing delay d(t) = 8820·(1 - exp(-t / 0.5 s)) equals its age.
TEST(ConvolutionReverb, APreDelayChangeGlidesWithAHalfSecondTimeConstant) {
    BVCathedralConv reverb(kBlock, kRate, nullptr);
    setFlat(reverb, 1.0f);
    reverb.setPreDelay(0.2f, false);
    const std::size_t halfSecond = 22080; // 345 blocks
    std::vector<float> in(halfSecond + 160 * kBlock, 0.0f);
    in[halfSecond] = 1.0f;
    const Stereo out = run(reverb, in, in);
    double lag = 0.0;
    for (int i = 0; i < 50; ++i) {
        lag = 8820.0 * (1.0 - std::exp(-(static_cast<double>(halfSecond) + lag) / 22050.0));
    }
    const double measured = static_cast<double>(peakIndex(out.right)) - static_cast<double>(halfSecond);
    EXPECT_NEAR(measured, lag, 30.0);
}

// A block rebuilt bit for bit from its steps, with the two inputs apart and an engine holding a short
// response (its twin fed the same send): the low cut's and the shelf's smoothers stepped once and
// their values set before the samples, the mix smoother stepped once; per sample the mean of the
// inputs into the 1 s linear pre-delay line at the 0.5 s smoother's next value; the engine over the
// send; the low cut, then the shelf, in place; the left wet signal through the 50 ms offset line at
// 20 ms while Stereo is on (the line fed while it is off too), each side (1 - m) dry + m wet. Every
// control is set at once and then glides to a new value, and Stereo goes off half way.
TEST(ConvolutionReverb, ABlockIsItsStepsInTurn) {
    const std::vector<float> response = {0.0f, 0.5f, -0.25f, 0.125f};
    HarwickDriveConv reverb(kBlock, kRate, engineWithResponse("Harwick", response, kBlock));
    const std::shared_ptr<BVReverbConvolver> engine = engineWithResponse("Harwick", response, kBlock);
    ASSERT_TRUE(engine->setImpulseResponse("Harwick"));
    reverb.setPreDelay(0.002f, true);
    reverb.setLowEqFc(0.3f, true);
    reverb.setHighEqGain(0.8f, true);
    reverb.setMix(0.7f, true);
    reverb.setStereo(true);
    SmoothedValue preDelay(TimeConstantSec{0.5f}, kRate);
    preDelay.setTarget(0.002f * kRate, true);
    SmoothedValue lowEqFc = reverb.getLowEqFcSmoother(), highEqGain = reverb.getHighEqGainSmoother(),
                  mix = reverb.getMixSmoother();
    FractionalDelay preDelayLine(static_cast<std::size_t>(kRate), FractionalDelay::kLinear);
    FractionalDelay offsetLine(static_cast<std::size_t>(0.05f * kRate), FractionalDelay::kLinear);
    OnePoleHpf lowCut(0.0f, kRate, kBlock);
    BqHighShelf shelf(0.0f, 3200.0f, 4.0f, kRate);
    TaperPiecewiseLinear taper;
    taper.init(HarwickDriveConv::mixTaperPoints);
    bool stereo = true;
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), send(kBlock), wet(kBlock);
    for (int b = 0; b < 40; ++b) {
        if (b == 10) {
            reverb.setPreDelay(0.004f, false);
            reverb.setLowEqFc(0.6f, false);
            reverb.setHighEqGain(0.2f, false);
            reverb.setMix(0.35f, false);
            preDelay.setTarget(0.004f * kRate);
            lowEqFc.setTarget(0.6f * 500.0f);
            highEqGain.setTarget(0.2f * 18.0f - 9.0f);
            mix.setTarget(taper.calc(0.35f));
        }
        if (b == 25) {
            reverb.setStereo(false);
            stereo = false;
        }
        for (int i = 0; i < kBlock; ++i) {
            const auto t = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.031f * t) + (b * kBlock + i == 5 ? 0.9f : 0.0f);
            inR[static_cast<std::size_t>(i)] = 0.4f * std::cos(0.0071f * t) - 0.2f * std::sin(1.1f * t);
        }
        reverb.process(inL.data(), inR.data(), outL.data(), outR.data());
        lowCut.setFreq(lowEqFc.process());
        shelf.setGain(highEqGain.process());
        const float m = mix.process();
        for (std::size_t i = 0; i < send.size(); ++i) {
            send[i] = preDelayLine.process((inL[i] + inR[i]) * 0.5f, preDelay.process());
            wet[i] = send[i];
        }
        engine->process(send.data(), wet.data(), kBlock);
        lowCut.processBlock(wet.data(), wet.data());
        shelf.process(wet.data(), wet.data() + kBlock, wet.data());
        for (std::size_t i = 0; i < wet.size(); ++i) {
            const float offset = offsetLine.process(wet[i], 0.02f * kRate);
            ASSERT_EQ(outL[i], (1.0f - m) * inL[i] + m * (stereo ? offset : wet[i])) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], (1.0f - m) * inR[i] + m * wet[i]) << "block " << b << " sample " << i;
        }
    }
    // The glides were still under way when Stereo went off.
    EXPECT_NE(preDelay.getCurrent(), preDelay.getTarget());
}

// A low cut below 0 Hz (an unstable pole) or no finite number (an infinite knob, or the largest
// float, whose 500-fold is), an infinite pre-delay or one whose samples overflow, and a shelf gain
// without a finite plateau are refused: every member keeps its pre-delay and filters and plays as
// its twin that never saw the values.
TEST(ConvolutionReverb, EveryMemberRefusesAnUnstableLowCutAndAShelfGainWithoutAFinitePlateau) {
    const float inf = std::numeric_limits<float>::infinity();
    const float largest = std::numeric_limits<float>::max();
    const std::vector<float> in = sine(24 * kBlock, 5000.0f, 0.5f);
    for (const Member& member : kFamily) {
        const auto play = [&](bool refused) {
            std::unique_ptr<ConvolutionReverb> reverb = member.build();
            setFlat(*reverb, 1.0f);
            reverb->setPreDelay(0.01f, true);
            reverb->setLowEqFc(0.3f, true);
            reverb->setHighEqGain(0.8f, true);
            if (refused) {
                for (bool immediate : {true, false}) {
                    for (float seconds : {inf, -inf, largest, -largest}) {
                        reverb->setPreDelay(seconds, immediate);
                    }
                    for (float knob : {-1e9f, -inf, -0.01f, inf, largest}) {
                        reverb->setLowEqFc(knob, immediate);
                    }
                    for (float knob : {1e9f, -1e9f, inf, -inf}) {
                        reverb->setHighEqGain(knob, immediate);
                    }
                }
            }
            return run(*reverb, in, in);
        };
        const Stereo twin = play(false);
        const Stereo refused = play(true);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(refused.left[i], twin.left[i]) << member.name << " sample " << i;
        }
        EXPECT_GT(dspmeasure::peakOf(twin.left, 0), 0.1f) << member.name;
    }
}

TEST(ConvolutionReverb, NanControlsCountAsZeroAndProcessAllocatesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BVHallOfDoomConv reverb(kBlock, kRate, nullptr);
    reverb.setPreDelay(nan, true);
    reverb.setLowEqFc(nan, false);
    reverb.setHighEqGain(nan, true);
    reverb.setMix(nan, false);
    reverb.setStereo(true);
    const std::vector<float> in = sine(32 * kBlock, 700.0f, 0.5f);
    Stereo out{std::vector<float>(in.size()), std::vector<float>(in.size())};
    AllocationCounter allocations;
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        reverb.process(in.data() + at, in.data() + at, out.left.data() + at, out.right.data() + at);
    }
    EXPECT_EQ(allocations.count(), 0u);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(out.left[i], in[i]) << i; // mix knob 0: dry only
    }
}

// A block size of 0 or below runs no sample: the outputs stay as they were, and the filters touch
// nothing past the buffers' start.
TEST(ConvolutionReverb, ABlockSizeBelowOneRunsNoSample) {
    for (const int blockSize : {0, -1, -64}) {
        HarwickDriveConv reverb(blockSize, kRate, nullptr);
        reverb.setMix(1.0f, false);
        reverb.setHighEqGain(1.0f, false);
        reverb.setLowEqFc(0.3f, false);
        const std::vector<float> in(4, 0.5f);
        std::vector<float> left(4, 7.0f), right(4, 7.0f);
        for (int b = 0; b < 16; ++b) {
            reverb.process(in.data(), in.data(), left.data(), right.data());
        }
        EXPECT_EQ(left, std::vector<float>(4, 7.0f)) << blockSize;
        EXPECT_EQ(right, std::vector<float>(4, 7.0f)) << blockSize;
    }
}

} // namespace
