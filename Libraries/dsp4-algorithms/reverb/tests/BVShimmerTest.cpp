#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "InitFlagChecks.h"
#include "ReverbChecks.h"
#include "dsp4-math/StandardTaper.h"
#include "reverb/BVShimmer/BVShimmer.h"

// Every setter takes the value and the init flag; the flag jumps the mix and the blend gains, the
// other setters ignore it.
static_assert(std::is_same_v<decltype(&BVShimmer::setDecay), void (BVShimmer::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVShimmer::setHighCut), void (BVShimmer::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVShimmer::setMix), void (BVShimmer::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVShimmer::setPitch1), void (BVShimmer::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVShimmer::setPitch2), void (BVShimmer::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVShimmer::setPitchBlend), void (BVShimmer::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVShimmer::setPitchFbk), void (BVShimmer::*)(float, bool)>);

namespace {

using namespace reverbtest;

float ratioOf(float semitones) {
    return std::pow(2.0f, semitones / 12.0f);
}

TEST(BVShimmer, ItVoicesItsHallAndHoldsThePitchesAwayFromUnison) {
    BVShimmer shimmer(kBlock, kRate);
    const BVReverbEngine& engine = shimmer.getHall().getEngine();
    EXPECT_FLOAT_EQ(engine.getTankSizeMs(), 65.0f);
    EXPECT_FLOAT_EQ(engine.getPreDelaySamples(), 0.0f);
    EXPECT_FLOAT_EQ(engine.getDiffusion(), 0.5f);
    EXPECT_FLOAT_EQ(engine.getOuterModDepth(), 0.05f);
    EXPECT_FLOAT_EQ(engine.getInnerModDepth(), 0.05f);
    // The hall's low shelf waits at its -12 dB until the first block, then glides toward 0 dB.
    EXPECT_EQ(engine.getLowShelfGainDb(), -12.0f);
    // The hall gives its wet signal alone (mix 1): dry 0 and wet at its -10 dB level, with both
    // output shelves at 0 dB.
    EXPECT_NEAR(engine.getDryTarget(), 0.0f, 1e-6f);
    EXPECT_NEAR(engine.getWetTarget(), std::pow(10.0f, -0.5f), 1e-6f);
    EXPECT_EQ(engine.getHighShelfGainDb(), 0.0f);
    // The rest keeps the hall's own build until the controls come: no input diffusion, its 0.9 decay
    // and 0.3 damping pole.
    EXPECT_FALSE(engine.getInputDiffusion());
    EXPECT_EQ(engine.getDecay(), 0.9f);
    EXPECT_FLOAT_EQ(engine.getDampingPole(), 0.3f);
    // Each voice glides its ratio with the 1000 Hz cutoff it is built with.
    EXPECT_EQ(shimmer.getPitchSmoothingWeight(),
              ShimmerPitchShifter(kRate, static_cast<int>(std::ceil(kRate * 0.2f)), 1000.0f).getPitchSmoothingWeight());
    EXPECT_NE(shimmer.getPitchSmoothingWeight(),
              ShimmerPitchShifter(kRate, static_cast<int>(std::ceil(kRate * 0.2f)), 999.5f).getPitchSmoothingWeight());
    EXPECT_NEAR(shimmer.getRatioTargetLeft(), ratioOf(12.04f), 1e-5f);
    EXPECT_NEAR(shimmer.getRatioTargetRight(), ratioOf(11.96f), 1e-5f);
    struct Case {
        float semitones;
        float applied;
    };
    // Just past the 0.05 bound a pitch is kept as it is, on either side.
    const Case cases[] = {{0.0f, 0.06f}, {0.05f, 0.06f}, {-0.05f, -0.06f}, {-0.0f, -0.06f},
                          {0.052f, 0.052f}, {-0.052f, -0.052f}, {0.2f, 0.2f},  {12.0f, 12.0f}, {-12.0f, -12.0f}};
    for (const Case& c : cases) {
        shimmer.setPitch1(c.semitones, true);
        shimmer.setPitch2(c.semitones, false);
        EXPECT_NEAR(shimmer.getRatioTargetLeft(), ratioOf(c.applied), 1e-5f) << c.semitones;
        EXPECT_NEAR(shimmer.getRatioTargetRight(), ratioOf(c.applied), 1e-5f) << c.semitones;
    }
}

// The voices take 200 ms grains (8820 samples at 44.1 kHz); the feedback passes a 120 Hz, Q 0.4
// state-variable high-pass.
TEST(BVShimmer, TheVoicesGrainsAndTheFeedbackHighPass) {
    const BVShimmer shimmer(kBlock, kRate);
    EXPECT_EQ(shimmer.getPeriodTargetLeft(), 8820.0f);
    EXPECT_EQ(shimmer.getPeriodTargetRight(), 8820.0f);
    for (SVHpf built : {shimmer.getFeedbackHighPassLeft(), shimmer.getFeedbackHighPassRight()}) {
        SVHpf reference(0.0f, 120.0f, 0.4f, kRate);
        for (int n = 0; n < 2000; ++n) {
            const float x = std::sin(0.01f * static_cast<float>(n)) + (n % 7 == 0 ? 0.5f : 0.0f);
            ASSERT_EQ(built.processSample(x), reference.processSample(x)) << n;
        }
    }
}

// Dry, wet and the two voice gains start at 0 and step once a block through 49.73592 Hz one-poles at
// fs / N; Mix and PitchBlend jump with the init flag and only set their targets without it.
TEST(BVShimmer, TheGainSmoothersStartAtZeroStepPerBlockAndJumpOnlyFromInit) {
    BVShimmer shimmer(kBlock, kRate);
    const double blockRate = static_cast<double>(kRate) / kBlock;
    const auto weightAt = [blockRate](double hz) { return 1.0 - std::exp(-2.0 * M_PI * hz / blockRate); };
    for (const SmoothedValue* smoother : shimmer.getSmoothers()) {
        EXPECT_EQ(smoother->getCurrent(), 0.0f);
        EXPECT_EQ(smoother->getTarget(), 0.0f);
        EXPECT_GE(smoother->getInputWeight(), weightAt(49.735915) - 1e-7);
        EXPECT_LE(smoother->getInputWeight(), weightAt(49.735925) + 1e-7);
    }
    shimmer.setMix(0.5f, false);
    shimmer.setPitchBlend(0.5f, false);
    for (const SmoothedValue* smoother : shimmer.getSmoothers()) {
        EXPECT_EQ(smoother->getCurrent(), 0.0f);
        EXPECT_EQ(smoother->getTarget(), 1.0f);
    }
    shimmer.setMix(0.5f, true);
    shimmer.setPitchBlend(0.5f, true);
    for (const SmoothedValue* smoother : shimmer.getSmoothers()) {
        EXPECT_EQ(smoother->getCurrent(), 1.0f);
    }
}

TEST(BVShimmer, ControlsFollowTheirLaws) {
    BVShimmer shimmer(kBlock, kRate);
    const float t35at0 = StandardTaper("t35").calc(0.0f);
    expectSetterCases(
        {
            {"Mix 0.5, dry", [&] { shimmer.setMix(0.5f, true); }, [&] { return shimmer.getDryTarget(); }, 1.0f},
            {"Mix 0.5, wet", [] {}, [&] { return shimmer.getWetTarget(); }, 1.0f},
            {"Mix 0, wet", [&] { shimmer.setMix(0.0f, true); }, [&] { return shimmer.getWetTarget(); }, t35at0},
            {"Mix 1, dry", [&] { shimmer.setMix(1.0f, false); }, [&] { return shimmer.getDryTarget(); }, t35at0},
            {"PitchBlend 0, left", [&] { shimmer.setPitchBlend(0.0f, true); },
             [&] { return shimmer.getVoiceTargetLeft(); }, 1.0f},
            {"PitchBlend 0, right", [] {}, [&] { return shimmer.getVoiceTargetRight(); }, t35at0},
            {"PitchBlend 0.5, right", [&] { shimmer.setPitchBlend(0.5f, true); },
             [&] { return shimmer.getVoiceTargetRight(); }, 1.0f},
            {"PitchFbk 1", [&] { shimmer.setPitchFbk(1.0f, true); }, [&] { return shimmer.getPitchFeedback(); }, 0.64f},
            {"PitchFbk 5 (held at 1)", [&] { shimmer.setPitchFbk(5.0f, true); },
             [&] { return shimmer.getPitchFeedback(); }, 0.64f},
            {"PitchFbk -0.5 turns the repeats over", [&] { shimmer.setPitchFbk(-0.5f, true); },
             [&] { return shimmer.getPitchFeedback(); }, -0.32f},
            {"Mix 2, dry below 0", [&] { shimmer.setMix(2.0f, true); }, [&] { return shimmer.getDryTarget(); },
             StandardTaper("t35").calc(-2.0f)},
            {"PitchBlend -1, right below 0", [&] { shimmer.setPitchBlend(-1.0f, true); },
             [&] { return shimmer.getVoiceTargetRight(); }, StandardTaper("t35").calc(-2.0f)},
            {"HighCut 1", [&] { shimmer.setHighCut(1.0f, true); },
             [&] { return shimmer.getHall().getEngine().getDampingPole(); }, 0.5f},
            {"HighCut 0", [&] { shimmer.setHighCut(0.0f, true); },
             [&] { return shimmer.getHall().getEngine().getDampingPole(); }, 0.0f},
            {"Decay 1", [&] { shimmer.setDecay(1.0f, true); }, [&] { return shimmer.getHall().getEngine().getDecay(); },
             0.95f},
            {"Decay 0", [&] { shimmer.setDecay(0.0f, false); },
             [&] { return shimmer.getHall().getEngine().getDecay(); }, 0.75f},
            {"Decay 0.5, the knob as it comes", [&] { shimmer.setDecay(0.5f, false); },
             [&] { return shimmer.getHall().getEngine().getDecay(); }, 0.85f},
            {"Decay 0.25", [&] { shimmer.setDecay(0.25f, true); },
             [&] { return shimmer.getHall().getEngine().getDecay(); }, 0.8f},
            {"HighCut 0.5", [&] { shimmer.setHighCut(0.5f, false); },
             [&] { return shimmer.getHall().getEngine().getDampingPole(); }, 0.25f},
            {"Mix 0, dry", [&] { shimmer.setMix(0.0f, true); }, [&] { return shimmer.getDryTarget(); }, 1.0f},
            {"Mix 1, wet", [&] { shimmer.setMix(1.0f, true); }, [&] { return shimmer.getWetTarget(); }, 1.0f},
            {"Mix 0.25, wet", [&] { shimmer.setMix(0.25f, false); }, [&] { return shimmer.getWetTarget(); },
             StandardTaper("t35").calc(0.5f)},
            {"Mix 0.25, dry", [] {}, [&] { return shimmer.getDryTarget(); }, 1.0f},
            {"PitchBlend 0.75, left", [&] { shimmer.setPitchBlend(0.75f, false); },
             [&] { return shimmer.getVoiceTargetLeft(); }, StandardTaper("t35").calc(0.5f)},
            {"PitchBlend 0.75, right", [] {}, [&] { return shimmer.getVoiceTargetRight(); }, 1.0f},
            // Each side's taper between the knee and its far end, and just inside the knee.
            {"Mix 0.75, dry", [&] { shimmer.setMix(0.75f, true); }, [&] { return shimmer.getDryTarget(); },
             StandardTaper("t35").calc(0.5f)},
            {"Mix 0.75, wet", [] {}, [&] { return shimmer.getWetTarget(); }, 1.0f},
            {"Mix 0.45, wet", [&] { shimmer.setMix(0.45f, true); }, [&] { return shimmer.getWetTarget(); },
             StandardTaper("t35").calc(0.9f)},
            {"Mix 0.55, dry", [&] { shimmer.setMix(0.55f, true); }, [&] { return shimmer.getDryTarget(); },
             StandardTaper("t35").calc(0.9f)},
            {"PitchBlend 0.25, right", [&] { shimmer.setPitchBlend(0.25f, true); },
             [&] { return shimmer.getVoiceTargetRight(); }, StandardTaper("t35").calc(0.5f)},
            {"PitchBlend 0.25, left", [] {}, [&] { return shimmer.getVoiceTargetLeft(); }, 1.0f},
            {"PitchBlend 0.45, right", [&] { shimmer.setPitchBlend(0.45f, true); },
             [&] { return shimmer.getVoiceTargetRight(); }, StandardTaper("t35").calc(0.9f)},
            {"PitchBlend 0.55, left", [&] { shimmer.setPitchBlend(0.55f, true); },
             [&] { return shimmer.getVoiceTargetLeft(); }, StandardTaper("t35").calc(0.9f)},
            {"PitchFbk 0.5", [&] { shimmer.setPitchFbk(0.5f, false); }, [&] { return shimmer.getPitchFeedback(); },
             0.32f},
            {"PitchFbk -5 (held at -1)", [&] { shimmer.setPitchFbk(-5.0f, false); },
             [&] { return shimmer.getPitchFeedback(); }, -0.64f},
        },
        1e-5f);
}

// Controls that are no number or infinite: HighCut passes on and the hall keeps its damping pole; a
// pitch passes on, a voice keeping its ratio where the interval has none and taking minus infinity
// as the ratio 0; Mix and PitchBlend follow their laws out to t35 of minus infinity on the far side;
// PitchFbk is held at its ends. A NaN Mix, PitchBlend or PitchFbk counts as 0.
TEST(BVShimmer, ControlsThatAreNoNumberOrInfiniteFollowTheHallTheVoicesAndTheLaws) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float t35AtMinusInf = StandardTaper("t35").calc(-inf);
    const float t35At0 = StandardTaper("t35").calc(0.0f);
    ASSERT_TRUE(std::isfinite(t35AtMinusInf));
    BVShimmer shimmer(kBlock, kRate);
    shimmer.setHighCut(0.6f, true);
    shimmer.setPitch1(7.0f, true);
    shimmer.setPitch2(-5.0f, true);
    const auto pole = [&] { return shimmer.getHall().getEngine().getDampingPole(); };
    expectSetterCases(
        {
            {"HighCut NaN keeps the pole", [&] { shimmer.setHighCut(nan, true); }, pole, 0.3f},
            {"HighCut +inf keeps the pole", [&] { shimmer.setHighCut(inf, false); }, pole, 0.3f},
            {"HighCut -inf keeps the pole", [&] { shimmer.setHighCut(-inf, true); }, pole, 0.3f},
            {"Pitch1 NaN keeps the ratio", [&] { shimmer.setPitch1(nan, true); },
             [&] { return shimmer.getRatioTargetLeft(); }, ratioOf(7.0f)},
            {"Pitch2 +inf keeps the ratio", [&] { shimmer.setPitch2(inf, false); },
             [&] { return shimmer.getRatioTargetRight(); }, ratioOf(-5.0f)},
            {"Pitch1 -inf is the ratio 0", [&] { shimmer.setPitch1(-inf, true); },
             [&] { return shimmer.getRatioTargetLeft(); }, 0.0f},
            {"Mix +inf, dry", [&] { shimmer.setMix(inf, true); }, [&] { return shimmer.getDryTarget(); }, t35AtMinusInf},
            {"Mix +inf, wet", [] {}, [&] { return shimmer.getWetTarget(); }, 1.0f},
            {"Mix -inf, dry", [&] { shimmer.setMix(-inf, false); }, [&] { return shimmer.getDryTarget(); }, 1.0f},
            {"Mix -inf, wet", [] {}, [&] { return shimmer.getWetTarget(); }, t35AtMinusInf},
            {"Mix NaN as 0, wet", [&] { shimmer.setMix(nan, true); }, [&] { return shimmer.getWetTarget(); }, t35At0},
            {"Mix NaN as 0, dry", [] {}, [&] { return shimmer.getDryTarget(); }, 1.0f},
            {"PitchBlend +inf, left", [&] { shimmer.setPitchBlend(inf, true); },
             [&] { return shimmer.getVoiceTargetLeft(); }, t35AtMinusInf},
            {"PitchBlend +inf, right", [] {}, [&] { return shimmer.getVoiceTargetRight(); }, 1.0f},
            {"PitchBlend NaN as 0, right", [&] { shimmer.setPitchBlend(nan, false); },
             [&] { return shimmer.getVoiceTargetRight(); }, t35At0},
            {"PitchFbk +inf held at 1", [&] { shimmer.setPitchFbk(inf, true); },
             [&] { return shimmer.getPitchFeedback(); }, 0.64f},
            {"PitchFbk -inf held at -1", [&] { shimmer.setPitchFbk(-inf, true); },
             [&] { return shimmer.getPitchFeedback(); }, -0.64f},
            {"PitchFbk NaN as 0", [&] { shimmer.setPitchFbk(nan, true); }, [&] { return shimmer.getPitchFeedback(); },
             0.0f},
        },
        1e-6f);
}

// Without pitch feedback the output is, bit for bit, the dry/wet mix of the input and a plain hall
// voiced the same way (the hall's block is its per-sample steps in turn).
TEST(BVShimmer, WithoutPitchFeedbackTheOutputIsTheMixOfInputAndHall) {
    BVShimmer shimmer(kBlock, kRate);
    shimmer.setPitchFbk(0.0f, true);
    shimmer.setMix(1.0f, true);
    shimmer.setDecay(0.5f, true);
    shimmer.setHighCut(0.4f, true);
    shimmer.setPitchBlend(0.5f, true);
    BVLargeHall hall(kBlock, kRate);
    hall.setPreDelay(0.0f);
    hall.setDiffusion(0.5f);
    hall.setHallSize(50.0f);
    hall.setMix(1.0f);
    hall.setHighShelfGaindB(0.0f);
    hall.setLowShelfGaindB(0.0f);
    hall.setModulationDepth(5.0f);
    hall.setDecay(0.5f);
    hall.setDamping(0.2f);
    const Stereo withShimmer = run(shimmer, 40, noiseAt);
    const Stereo plain = run(hall, 40, noiseAt);
    const float dry = StandardTaper("t35").calc(0.0f);
    for (std::size_t i = 0; i < plain.left.size(); ++i) {
        const float x = noiseAt(static_cast<int>(i) % (40 * kBlock));
        ASSERT_EQ(withShimmer.left[i], dry * x + plain.left[i]) << i;
        ASSERT_EQ(withShimmer.right[i], dry * x + plain.right[i]) << i;
    }
}

// With pitch feedback, sample by sample and bit for bit: the hall hears each input plus the
// feedback gain times the last feedback sample of its side; the output mixes input and hall; each
// side's feedback is its 120 Hz high-pass of the voice gain times that side's shifted hall output.
// The two inputs differ and each side has its own pitch and voice gain. Mix and PitchBlend, set
// at once and then changed, glide into the mix and voice gains one step a block, each gain held for
// its block. At 44101 Hz 200 ms is 8820.2 samples: the voices' longest period is 8821 (rounded up;
// their taps start that far apart) and their grain is 8820 (rounded down).
TEST(BVShimmer, WithPitchFeedbackEachSideFeedsItsShiftedHighPassedHallBack) {
    for (const float rate : {kRate, 44101.0f}) {
        SCOPED_TRACE(rate);
        BVShimmer shimmer(kBlock, rate);
        shimmer.setMix(0.7f, true);
        shimmer.setDecay(0.5f, true);
        shimmer.setHighCut(0.4f, true);
        shimmer.setPitchBlend(0.3f, true);
        shimmer.setPitch1(7.0f, true);
        shimmer.setPitch2(-5.0f, true);
        shimmer.setPitchFbk(0.6f, true);
        shimmer.setMix(0.2f, false);
        shimmer.setPitchBlend(0.9f, false);
        ASSERT_NE(shimmer.getVoiceTargetLeft(), shimmer.getVoiceTargetRight());
        ASSERT_NE(shimmer.getDryTarget(), shimmer.getWetTarget());
        ASSERT_NE(shimmer.getSmoothers()[0]->getCurrent(), shimmer.getDryTarget());
        ASSERT_NE(shimmer.getSmoothers()[3]->getCurrent(), shimmer.getVoiceTargetRight());
        EXPECT_EQ(shimmer.getPeriodTargetLeft(), 8820.0f);
        EXPECT_EQ(shimmer.getPeriodTargetRight(), 8820.0f);
        // The dry, wet and voice gains as the shimmer holds them, stepped here once a block.
        SmoothedValue gains[4] = {*shimmer.getSmoothers()[0], *shimmer.getSmoothers()[1], *shimmer.getSmoothers()[2],
                                  *shimmer.getSmoothers()[3]};
        const float feedbackGain = shimmer.getPitchFeedback();

        BVLargeHall hall(kBlock, rate);
        hall.setPreDelay(0.0f);
        hall.setDiffusion(0.5f);
        hall.setHallSize(50.0f);
        hall.setMix(1.0f);
        hall.setHighShelfGaindB(0.0f);
        hall.setLowShelfGaindB(0.0f);
        hall.setModulationDepth(5.0f);
        hall.setDecay(0.5f);
        hall.setDamping(0.2f);
        const int maxPeriod = static_cast<int>(std::ceil(rate * 200.0f / 1000.0f));
        EXPECT_EQ(maxPeriod, rate == kRate ? 8820 : 8821);
        ShimmerPitchShifter shifterL(rate, maxPeriod, 1000.0f), shifterR(rate, maxPeriod, 1000.0f);
        shifterL.setPitch(12.04f);
        shifterR.setPitch(11.96f);
        shifterL.setWindowLength(std::floor(rate * 200.0f / 1000.0f));
        shifterR.setWindowLength(std::floor(rate * 200.0f / 1000.0f));
        shifterL.setPitch(7.0f);
        shifterR.setPitch(-5.0f);
        SVHpf hpfL(0.0f, 120.0f, 0.4f, rate), hpfR(0.0f, 120.0f, 0.4f, rate);

        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        float feedbackL = 0.0f, feedbackR = 0.0f, pair[2];
        for (int block = 0; block < 30; ++block) {
            for (int i = 0; i < kBlock; ++i) {
                inL[i] = noiseAt(block * kBlock + i);
                inR[i] = 0.5f * noiseAt(block * kBlock + i + 7777);
            }
            shimmer.process(inL.data(), inR.data(), outL.data(), outR.data());
            const float dry = gains[0].process(), wet = gains[1].process();
            const float voiceL = gains[2].process(), voiceR = gains[3].process();
            hall.stepLowShelf();
            for (int i = 0; i < kBlock; ++i) {
                hall.processSample(inL[i] + feedbackGain * feedbackL, inR[i] + feedbackGain * feedbackR, pair);
                ASSERT_EQ(outL[i], dry * inL[i] + wet * pair[0]) << block << " " << i;
                ASSERT_EQ(outR[i], wet * pair[1] + dry * inR[i]) << block << " " << i;
                feedbackL = hpfL.processSample(voiceL * shifterL.process(pair[0]));
                feedbackR = hpfR.processSample(voiceR * shifterR.process(pair[1]));
            }
        }
        EXPECT_NE(feedbackL, 0.0f);
        EXPECT_NE(feedbackR, 0.0f);
        // Thirty blocks of the 49.73592 Hz glide at fs / 512 bring each gain within 1e-5 of its target.
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(shimmer.getSmoothers()[static_cast<std::size_t>(k)]->getCurrent(),
                        shimmer.getSmoothers()[static_cast<std::size_t>(k)]->getTarget(), 1e-5f) << k;
        }
    }
}

TEST(BVShimmer, FullPitchFeedbackStaysBoundedAndAFuzzAllocatesNothing) {
    BVShimmer shimmer(kBlock, kRate);
    shimmer.setMix(1.0f, true);
    shimmer.setDecay(1.0f, true);
    shimmer.setPitchFbk(1.0f, true);
    shimmer.setPitchBlend(0.5f, true);
    const Stereo response = impulseResponse(shimmer, 400); // 4.6 s
    EXPECT_LT(peakOrInfinity(response), 2.0f);
    const std::vector<double> energies = windowEnergies(response, static_cast<std::size_t>(kRate));
    EXPECT_LT(energies.back(), energies.front());
    const auto flagged = [](void (BVShimmer::*setter)(float, bool)) {
        return [setter](BVShimmer& s, float v) { (s.*setter)(v, false); };
    };
    fuzzControls<BVShimmer>("BVShimmer", {flagged(&BVShimmer::setDecay), flagged(&BVShimmer::setHighCut),
                                          flagged(&BVShimmer::setMix), flagged(&BVShimmer::setPitch1),
                                          flagged(&BVShimmer::setPitch2), flagged(&BVShimmer::setPitchBlend),
                                          flagged(&BVShimmer::setPitchFbk)});
}

// The decay, the high cut and both pitches take the init flag and leave it unused: set with it or
// without it the shimmer plays the same.
TEST(BVShimmer, TheDecayHighCutAndPitchesLeaveTheFlagUnused) {
    const struct {
        const char* what;
        void (BVShimmer::*set)(float, bool);
        float value;
    } rows[] = {{"decay", &BVShimmer::setDecay, 0.9f},
                {"high cut", &BVShimmer::setHighCut, 0.9f},
                {"pitch 1", &BVShimmer::setPitch1, -7.0f},
                {"pitch 2", &BVShimmer::setPitch2, 5.0f}};
    const auto make = [] {
        auto shimmer = std::make_unique<BVShimmer>(kBlock, kRate);
        shimmer->setMix(0.8f, true);
        shimmer->setPitchBlend(0.5f, true);
        shimmer->setPitchFbk(0.5f, true);
        shimmer->setDecay(0.5f, true);
        shimmer->setHighCut(0.3f, true);
        return shimmer;
    };
    const auto runBlock = [](BVShimmer& shimmer, int b) {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.031f * t);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.047f * t);
        }
        shimmer.process(inL.data(), inR.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    for (const auto& row : rows) {
        initflag::expectFlagIgnored(
            row.what, make, [&row](BVShimmer& s, bool f) { (s.*row.set)(row.value, f); }, runBlock, 20, 60);
    }
}

} // namespace
