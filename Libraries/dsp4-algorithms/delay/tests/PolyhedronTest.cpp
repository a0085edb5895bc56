#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "DelayTestSupport.h"
#include "InitFlagChecks.h"
#include "LogCapture.h"

#include "delay/Polyhedron/Polyhedron.h"
#include "delay/common/Levels.h"
#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = delaytest::kFuzzBlock;
constexpr float kPi = 3.14159265f;

// The setters' forms: attack and lo-fi take the knob alone (the makeup gains always glide, the
// bank's settings act at once); the blend, times, feedback and stereo take the init flag. A flag
// coming back, or going, fails to build here.
static_assert(std::is_same_v<decltype(&Polyhedron::setAttack), void (Polyhedron::*)(float)>,
              "Polyhedron::setAttack takes the knob alone");
static_assert(std::is_same_v<decltype(&Polyhedron::setLoFi), void (Polyhedron::*)(float)>,
              "Polyhedron::setLoFi takes the knob alone");
static_assert(std::is_same_v<decltype(&Polyhedron::setStereo), void (Polyhedron::*)(float, bool)>,
              "Polyhedron::setStereo takes the init flag");
static_assert(std::is_convertible_v<decltype(&Polyhedron::setBlend), void (Polyhedron::*)(float, bool)>,
              "Polyhedron::setBlend takes the init flag");
static_assert(std::is_convertible_v<decltype(&Polyhedron::setFeedback), void (Polyhedron::*)(float, bool)>,
              "Polyhedron::setFeedback takes the init flag");
static_assert(std::is_convertible_v<decltype(&Polyhedron::setDelayTimeLeft), void (Polyhedron::*)(float, bool)>,
              "Polyhedron::setDelayTimeLeft takes the init flag");
static_assert(std::is_convertible_v<decltype(&Polyhedron::setDelayTimeRight), void (Polyhedron::*)(float, bool)>,
              "Polyhedron::setDelayTimeRight takes the init flag");
static_assert(std::is_convertible_v<decltype(&Polyhedron::setVoice1), void (Polyhedron::*)(int)>,
              "Polyhedron::setVoice1 takes the value alone");
static_assert(std::is_convertible_v<decltype(&Polyhedron::setVoice2), void (Polyhedron::*)(int)>,
              "Polyhedron::setVoice2 takes the value alone");
static_assert(std::is_convertible_v<decltype(&Polyhedron::setDelayTimeSeamless), void (Polyhedron::*)(float, float)>,
              "Polyhedron::setDelayTimeSeamless takes both times");
static_assert(std::is_convertible_v<decltype(&Polyhedron::setCrystallize), void (Polyhedron::*)(bool)>,
              "Polyhedron::setCrystallize takes the switch alone");
static_assert(std::is_same_v<decltype(&Polyhedron::setPanLeft), void (Polyhedron::*)(float)>,
              "Polyhedron::setPanLeft takes the value alone");
static_assert(std::is_same_v<decltype(&Polyhedron::setPanRight), void (Polyhedron::*)(float)>,
              "Polyhedron::setPanRight takes the value alone");

TEST(Polyhedron, FeedbackIsHeldByTheCrystallizeRule) {
    Polyhedron poly(kBlock, kRate);
    poly.setFeedback(1.2f, true);
    EXPECT_FLOAT_EQ(poly.getStoredFeedback(), 0.99f);
    EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.99f);
    poly.setCrystallize(true);
    EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.69f);
    poly.setVoice1(0);
    EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.69f) << "one voice still shifts";
    poly.setVoice2(0);
    EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.4f);
    // Leaving an unshifted pair takes the stored 0.99 again under the new limit, as does the
    // switch: a fifth on voice 1 gives 0.69, crystallize off the whole 0.99.
    poly.setVoice1(7);
    EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.69f);
    poly.setCrystallize(false);
    EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.99f);
    poly.setVoice1(0);
    poly.setCrystallize(true);
    EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.4f);
    poly.setVoice2(-5);
    EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.69f) << "either voice leaves the unshifted pair";
    poly.setVoice2(0);
    poly.setFeedback(0.3f, true);
    EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.3f) << "under every limit";
    poly.setFeedback(0.9f, true);
    poly.setCrystallize(false);
    EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.9f) << "crystallize off restores the stored value";
    poly.setFeedback(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.0f);
    // The knob is held to its travel: a negative feedback is 0.
    for (const float negative : {-0.5f, -3.0f}) {
        poly.setFeedback(negative, true);
        EXPECT_FLOAT_EQ(poly.getStoredFeedback(), 0.0f) << negative;
        EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.0f) << negative;
    }

    // The crystallize switch and the intervals move the feedback's target only: the applied
    // feedback glides there from where it stands.
    Polyhedron held(kBlock, kRate);
    held.setFeedback(0.9f, true);
    constexpr int kFeedback = 6;
    EXPECT_FLOAT_EQ(held.getBlockSmoother(kFeedback).getCurrent(), 0.9f);
    held.setCrystallize(true);
    held.setVoice1(0);
    held.setVoice2(0);
    EXPECT_FLOAT_EQ(held.getFeedbackTarget(), 0.4f);
    EXPECT_FLOAT_EQ(held.getBlockSmoother(kFeedback).getCurrent(), 0.9f);
}

// A negative feedback is held at 0 whatever crystallize and the voices say. Run: a burst into -3
// dies away: eight seconds on, its repeats are far below those of the first second.
TEST(Polyhedron, ANegativeFeedbackIsHeldAtZero) {
    struct Case {
        float feedback;
        int voice1, voice2;
        float crystallized; // the target with crystallize on
    };
    const Case cases[] = {
        {-3.0f, 0, 0, 0.0f}, {-0.99f, 7, -7, 0.0f}, {-0.99f, 0, 12, 0.0f}, {-0.5f, 7, -7, 0.0f},
        {-0.3f, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        Polyhedron poly(kBlock, kRate);
        poly.setVoice1(c.voice1);
        poly.setVoice2(c.voice2);
        poly.setFeedback(c.feedback, true);
        poly.setCrystallize(true);
        EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), c.crystallized) << c.feedback << " " << c.voice1 << " " << c.voice2;
        poly.setCrystallize(false);
        EXPECT_FLOAT_EQ(poly.getFeedbackTarget(), 0.0f) << c.feedback;
    }

    Polyhedron poly(kBlock, kRate);
    poly.setDelayTimeLeft(0.05f, true);
    poly.setDelayTimeRight(0.07f, true);
    poly.setBlend(1.0f, true);
    poly.setAttack(0.5f);
    poly.setLoFi(0.0f);
    poly.setStereo(0.5f, true);
    poly.setVoice1(0);
    poly.setVoice2(0);
    poly.setCrystallize(true);
    poly.setFeedback(-3.0f, true);
    const std::vector<float> burst = delaytest::noise(static_cast<std::size_t>(0.2f * kRate), 5u);
    const auto n = static_cast<std::size_t>(kBlock);
    const std::size_t blocks = static_cast<std::size_t>(8.0f * kRate) / n;
    const std::size_t second = static_cast<std::size_t>(kRate) / n;
    const std::size_t lastSecond = blocks - second;
    std::vector<float> left(n), right(n);
    float burstPeak = 0.0f;
    float lastPeak = 0.0f;
    for (std::size_t b = 0; b < blocks; ++b) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t t = b * n + i;
            left[i] = right[i] = t < burst.size() ? burst[t] : 0.0f;
        }
        poly.process(left.data(), right.data(), left.data(), right.data());
        float blockPeak = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            blockPeak = std::max({blockPeak, std::fabs(left[i]), std::fabs(right[i])});
        }
        if (b < second) {
            burstPeak = std::max(burstPeak, blockPeak);
        } else if (b >= lastSecond) {
            lastPeak = std::max(lastPeak, blockPeak);
        }
    }
    ASSERT_GT(burstPeak, 0.0f);
    EXPECT_LT(lastPeak, 0.01f * burstPeak) << "the repeats die away";
}

TEST(Polyhedron, StereoSpreadsTheVoicesAndMakeupsRaiseTheWet) {
    struct Case {
        float stereo, ll, lr, rl, rr;
    };
    const Case cases[] = {
        {0.0f, 0.5f, 0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.75f, 0.25f, 0.25f, 0.75f}};
    for (const Case& c : cases) {
        Polyhedron poly(kBlock, kRate);
        poly.setStereo(c.stereo, true);
        EXPECT_FLOAT_EQ(poly.getLeftVoiceToLeftTarget(), c.ll) << c.stereo;
        EXPECT_FLOAT_EQ(poly.getLeftVoiceToRightTarget(), c.lr) << c.stereo;
        EXPECT_FLOAT_EQ(poly.getRightVoiceToLeftTarget(), c.rl) << c.stereo;
        EXPECT_FLOAT_EQ(poly.getRightVoiceToRightTarget(), c.rr) << c.stereo;
    }
    Polyhedron poly(kBlock, kRate);
    poly.setAttack(0.0f);
    poly.setLoFi(1.0f);
    EXPECT_FLOAT_EQ(poly.getWetMakeupTarget(), 1.67f);
    poly.setAttack(1.0f);
    EXPECT_FLOAT_EQ(poly.getWetMakeupTarget(), 1.67f * 2.2f);

    // The attack knob, held to 0..1, sets the shifter's sections through "t20": the bank's gated
    // gain reads the attack it was given as 4 a + 2.
    const StandardTaper t20("t20");
    for (const auto& [knob, held] :
         {std::pair{0.3f, 0.3f}, std::pair{0.75f, 0.75f}, std::pair{2.0f, 1.0f}, std::pair{-1.0f, 0.0f}}) {
        Polyhedron attack(kBlock, kRate);
        attack.setAttack(knob);
        attack.setLoFi(0.0f);
        EXPECT_FLOAT_EQ(attack.getShifter().getGatedGain(), 4.0f * t20.calc(held) + 2.0f) << knob;
        EXPECT_FLOAT_EQ(attack.getWetMakeupTarget(), 1.2f * held + 1.0f) << knob; // the attack makeup, held alike
    }
}

int zeroCrossings(const std::vector<float>& v, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        count += (v[i - 1] < 0.0f) != (v[i] < 0.0f) ? 1 : 0;
    }
    return count;
}

// Voice 1 an octave up on the left, voice 2 an octave down on the right: a 330 Hz tone comes back
// after the delay at 660 Hz on the left and 165 Hz on the right, and nothing is heard before it.
TEST(Polyhedron, VoicesRepeatTheInputShiftedOnTheirSides) {
    Polyhedron poly(kBlock, kRate);
    poly.setVoice1(12);
    poly.setVoice2(-12);
    poly.setStereo(1.0f, true);
    poly.setBlend(1.0f, true);
    poly.setFeedback(0.0f, true);
    poly.setAttack(0.0f);
    poly.setLoFi(0.0f);
    poly.setDelayTimeLeft(0.1f, true);
    poly.setDelayTimeRight(0.1f, true);
    const std::size_t length = 44032;
    std::vector<float> in(length), outL(length), outR(length);
    for (std::size_t i = 0; i < length; ++i) {
        in[i] = 0.3f * std::sin(2.0f * kPi * 330.0f * static_cast<float>(i) / kRate);
    }
    for (std::size_t i = 0; i + kBlock <= length; i += kBlock) {
        poly.process(&in[i], &in[i], &outL[i], &outR[i]);
    }
    float before = 0.0f;
    for (std::size_t i = 0; i < 4400; ++i) {
        before = std::max({before, std::fabs(outL[i]), std::fabs(outR[i])});
    }
    EXPECT_LT(before, 1e-3f);
    const std::size_t from = 22050;
    const float seconds = static_cast<float>(length - from) / kRate;
    EXPECT_NEAR(static_cast<float>(zeroCrossings(outL, from, length)) / (2.0f * seconds), 660.0f, 20.0f);
    EXPECT_NEAR(static_cast<float>(zeroCrossings(outR, from, length)) / (2.0f * seconds), 165.0f, 10.0f);
}

// As built the voices are a fifth up on the left and a fifth down on the right: a 330 Hz tone comes
// back at 495 Hz and 220 Hz. The shifter runs its band table 2; lo-fi x leaves out its top
// int(15 x) bands; each delay glides per sample with a 0.02 s time constant.
TEST(Polyhedron, TheBuiltVoicesAreAFifthUpAndDownAndTheDelaysGlide) {
    Polyhedron poly(kBlock, kRate);
    EXPECT_EQ(poly.getShifter().getSelectedType(), 2);
    // Built with 5 bands a step, steps of 4.0 and bands up to 5500 Hz: the same layout as a bank
    // built so.
    const ComplexFilterBank reference(kBlock, kRate, 5.0f, 4.0f, 5500.0f);
    EXPECT_EQ(poly.getShifter().getMaxFreqHz(), 5500.0f);
    EXPECT_EQ(poly.getShifter().getBandCountA(), reference.getBandCountA());
    EXPECT_EQ(poly.getShifter().getBandCountB(), reference.getBandCountB());
    EXPECT_EQ(poly.getShifter().getBandCountC(), reference.getBandCountC());
    EXPECT_EQ(poly.getShifter().getBandCountD(), reference.getBandCountD());
    poly.setStereo(1.0f, true);
    poly.setBlend(1.0f, true);
    poly.setFeedback(0.0f, true);
    poly.setAttack(0.0f);
    poly.setLoFi(0.0f);
    poly.setDelayTimeLeft(0.1f, true);
    poly.setDelayTimeRight(0.1f, true);
    const std::size_t length = 44032;
    std::vector<float> in(length), outL(length), outR(length);
    for (std::size_t i = 0; i < length; ++i) {
        in[i] = 0.3f * std::sin(2.0f * kPi * 330.0f * static_cast<float>(i) / kRate);
    }
    for (std::size_t i = 0; i + kBlock <= length; i += kBlock) {
        poly.process(&in[i], &in[i], &outL[i], &outR[i]);
    }
    const std::size_t from = 22050;
    const float seconds = static_cast<float>(length - from) / kRate;
    EXPECT_NEAR(static_cast<float>(zeroCrossings(outL, from, length)) / (2.0f * seconds), 495.0f, 15.0f);
    EXPECT_NEAR(static_cast<float>(zeroCrossings(outR, from, length)) / (2.0f * seconds), 220.0f, 10.0f);

    for (const auto& [x, bands] : {std::pair{1.0f, 15}, std::pair{0.5f, 7}, std::pair{0.0f, 0}}) {
        Polyhedron lofi(kBlock, kRate);
        lofi.setLoFi(x);
        EXPECT_EQ(lofi.getShifter().getDualReduction(), bands) << x;
    }

    Polyhedron glide(kBlock, kRate);
    glide.setDelayTimeLeft(0.1f, false);
    glide.setDelayTimeRight(0.2f, false);
    std::vector<float> silence(kBlock, 0.0f), l(kBlock), r(kBlock);
    for (int k = 1; k <= 20; ++k) {
        glide.process(silence.data(), silence.data(), l.data(), r.data());
        const auto at = [&](double tau, double to) { return to * (1.0 - std::exp(-k * kBlock / (tau * kRate))); };
        EXPECT_GE(glide.getLeftDelaySamples(), at(0.0205, 4410.0) - 1e-2) << "block " << k;
        EXPECT_LE(glide.getLeftDelaySamples(), at(0.0195, 4410.0) + 1e-2) << "block " << k;
        EXPECT_GE(glide.getRightDelaySamples(), at(0.0205, 8820.0) - 1e-2) << "block " << k;
        EXPECT_LE(glide.getRightDelaySamples(), at(0.0195, 8820.0) + 1e-2) << "block " << k;
    }
}

// Each fade takes floor(0.01 fs) samples: 441 at 44.1 kHz, and 220 and 960 at 22.05 kHz and 96 kHz,
// where the float sum of that many steps of 1 / floor(0.01 fs) stops a rounding short of 1.
TEST(Polyhedron, SeamlessChangeFadesClearsMovesBothDelaysAndFadesIn) {
    // Each line holds 2 fs + 1 samples: a ring of 88,202 cells at 44.1 kHz, all of them cleared.
    EXPECT_EQ(Polyhedron(1, kRate).getLineBufferSize(), 88202u);
    for (const auto& [rate, fade] : {std::pair{kRate, 441}, std::pair{22050.0f, 220}, std::pair{96000.0f, 960}}) {
        SCOPED_TRACE(rate);
        Polyhedron poly(1, rate);
        poly.setBlend(0.5f, true);
        poly.setDelayTimeLeft(0.3f, true);
        poly.setDelayTimeRight(0.4f, true);
        poly.setDelayTimeSeamless(0.1f, 0.2f);
        float inL = 0.25f, inR = -0.25f, outL = 0.0f, outR = 0.0f;
        delaytest::expectSeamlessChange([&] { return poly.getSeamlessPhase(); },
                                        [&](SeamlessTimeChange::Phase) { poly.process(&inL, &inR, &outL, &outR); },
                                        poly.getLineBufferSize(), 512, fade);
    }
    // Asked again 200 samples into a fade or 40 into the clear, the change starts over: the whole
    // fade-out from position 0, then all 173 samples of the clear from the lines' first cell.
    for (const SeamlessTimeChange::Phase restartIn : delaytest::kRestartPhases) {
        SCOPED_TRACE(static_cast<int>(restartIn));
        Polyhedron poly(1, kRate);
        poly.setBlend(0.5f, true);
        poly.setDelayTimeLeft(0.3f, true);
        float inL = 0.25f, inR = -0.25f, outL = 0.0f, outR = 0.0f;
        delaytest::expectSeamlessRestart(
            [&] { return poly.getSeamlessPhase(); },
            [&](SeamlessTimeChange::Phase) { poly.process(&inL, &inR, &outL, &outR); },
            [&] { poly.setDelayTimeSeamless(0.1f, 0.2f); }, restartIn,
            restartIn == SeamlessTimeChange::Phase::clearing ? 40 : 200, 88202, 512);
    }
}

// The fade laws, against a twin that takes no seamless change: while the repeats fade out each
// output sample is 1 - k/441 of the twin's (k samples into the fade); once both lines read the new
// 0.2 s, the echo of the sample written k samples into the fade-in is (k/441)^4 of the twin's,
// which jumped to 0.2 s when the clearing began.
TEST(Polyhedron, TheSeamlessFadeOutIsLinearAndTheFadeInFollowsTheFourthPower) {
    Polyhedron poly(1, kRate);
    Polyhedron twin(1, kRate);
    for (Polyhedron* p : {&poly, &twin}) {
        p->setBlend(1.0f, true);
        p->setFeedback(0.0f, true);
        p->setStereo(1.0f, true);
        p->setAttack(0.0f);
        p->setLoFi(0.0f);
        p->setDelayTimeLeft(0.1f, true);
        p->setDelayTimeRight(0.1f, true);
    }
    constexpr int kEchoDelay = 8820; // 0.2 s
    std::vector<float> out, twinOut;
    std::vector<int> fadingOut, fadingIn; // wall samples of each fade, in order
    const auto burst = [](int n) { return 0.3f * std::sin(2.0f * kPi * 330.0f * static_cast<float>(n) / kRate); };
    int fadeInFrom = -1;
    for (int n = 0; n < 26000; ++n) {
        if (n == 5000) {
            poly.setDelayTimeSeamless(0.2f, 0.2f);
        }
        const SeamlessTimeChange::Phase phase = poly.getSeamlessPhase();
        if (phase == SeamlessTimeChange::Phase::clearing && twin.getDelaySmoother(0).getTarget() != 8820.0f) {
            twin.setDelayTimeLeft(0.2f, true);
            twin.setDelayTimeRight(0.2f, true);
        }
        if (phase == SeamlessTimeChange::Phase::fadingOut) {
            fadingOut.push_back(n);
        }
        if (phase == SeamlessTimeChange::Phase::fadingIn) {
            fadeInFrom = fadeInFrom < 0 ? n : fadeInFrom;
            fadingIn.push_back(n);
        }
        // A burst to echo out of the old lines, then one through the fade-in (and on past it).
        const bool sounding = n < 2205 || (fadeInFrom >= 0 && n < fadeInFrom + 600);
        float l = sounding ? burst(n) : 0.0f, r = l, tl = l, tr = l;
        poly.process(&l, &r, &l, &r);
        twin.process(&tl, &tr, &tl, &tr);
        out.push_back(l);
        twinOut.push_back(tl);
    }
    ASSERT_EQ(fadingOut.size(), 441u);
    ASSERT_EQ(fadingIn.size(), 441u);
    int checked = 0;
    for (int k = 0; k < 441; ++k) {
        const auto at = static_cast<std::size_t>(fadingOut[static_cast<std::size_t>(k)]);
        if (std::fabs(twinOut[at]) > 1e-3f) {
            // A quotient of two outputs, against the fade's law in double.
            EXPECT_NEAR(out[at] / twinOut[at], 1.0 - k / 441.0, 5e-5) << "fade-out sample " << k;
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
    checked = 0;
    for (int k = 0; k < 441; ++k) {
        const auto at = static_cast<std::size_t>(fadingIn[static_cast<std::size_t>(k)] + kEchoDelay);
        if (std::fabs(twinOut[at]) > 1e-3f) {
            // A quotient of two outputs, against the fade's law in double.
            EXPECT_NEAR(out[at] / twinOut[at], std::pow(k / 441.0, 4.0), 5e-5) << "fade-in sample " << k;
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
}

// The fade step is 1 / floor(0.01 fs): at 22,080 Hz, where 0.01 fs is 220.8, the repeats fade out
// by 1/220 a sample, 1 - k/220 of a twin's k samples into the fade (a rounded 221 would stand 0.002
// apart half-way).
TEST(Polyhedron, TheFadeStepTakesTheWholeSamplesOfTenMilliseconds) {
    constexpr float kSlowRate = 22080.0f;
    Polyhedron poly(1, kSlowRate);
    Polyhedron twin(1, kSlowRate);
    for (Polyhedron* p : {&poly, &twin}) {
        p->setBlend(1.0f, true);
        p->setFeedback(0.0f, true);
        p->setStereo(1.0f, true);
        p->setAttack(0.0f);
        p->setLoFi(0.0f);
        p->setDelayTimeLeft(0.05f, true);
        p->setDelayTimeRight(0.05f, true);
    }
    int k = 0;
    int checked = 0;
    for (int n = 0; n < 4000; ++n) {
        if (n == 3000) {
            poly.setDelayTimeSeamless(0.1f, 0.1f);
        }
        const bool fading = poly.getSeamlessPhase() == SeamlessTimeChange::Phase::fadingOut;
        float l = 0.3f * std::sin(2.0f * kPi * 330.0f * static_cast<float>(n) / kSlowRate), r = l, tl = l, tr = l;
        poly.process(&l, &r, &l, &r);
        twin.process(&tl, &tr, &tl, &tr);
        if (fading && k < 220) {
            if (std::fabs(tl) > 1e-3f) {
                EXPECT_NEAR(l / tl, 1.0 - k / 220.0, 5e-5) << "fade-out sample " << k;
                ++checked;
            }
            ++k;
        }
    }
    EXPECT_EQ(k, 220);
    EXPECT_GT(checked, 150);
}

// Lo-fi and stereo are knobs held to 0..1: a lo-fi of 2 leaves out the top 15 bands and raises the
// wet by 1.67 as lo-fi 1 does, a stereo of 2 or of infinity is hard left and right, one of -1 the
// centre; a NaN leaves the last setting. The unused pans are places and go on past 0..1.
TEST(Polyhedron, LoFiAndStereoAreHeldToTheKnobAndPansGoOnAlongTheirLaws) {
    const float kNan = std::numeric_limits<float>::quiet_NaN();
    Polyhedron poly(kBlock, kRate);
    poly.setAttack(0.0f);
    for (const float x : {2.0f, 1.0f}) {
        poly.setLoFi(x);
        EXPECT_NEAR(poly.getWetMakeupTarget(), 1.67f, 1e-6f) << x;
        EXPECT_EQ(poly.getShifter().getDualReduction(), 15) << x;
    }
    poly.setLoFi(-1.0f);
    EXPECT_EQ(poly.getWetMakeupTarget(), 1.0f);
    EXPECT_EQ(poly.getShifter().getDualReduction(), 0);
    poly.setLoFi(kNan);
    EXPECT_EQ(poly.getWetMakeupTarget(), 1.0f);
    struct Case {
        float stereo, ll, lr, rl, rr;
    };
    for (const Case c : {Case{2.0f, 1.0f, 0.0f, 0.0f, 1.0f}, Case{std::numeric_limits<float>::infinity(), 1.0f, 0.0f, 0.0f, 1.0f},
                         Case{-1.0f, 0.5f, 0.5f, 0.5f, 0.5f}, Case{kNan, 0.5f, 0.5f, 0.5f, 0.5f},
                         Case{0.5f, 0.75f, 0.25f, 0.25f, 0.75f}}) {
        poly.setStereo(c.stereo, true);
        EXPECT_EQ(poly.getLeftVoiceToLeftTarget(), c.ll) << c.stereo;
        EXPECT_EQ(poly.getLeftVoiceToRightTarget(), c.lr) << c.stereo;
        EXPECT_EQ(poly.getRightVoiceToLeftTarget(), c.rl) << c.stereo;
        EXPECT_EQ(poly.getRightVoiceToRightTarget(), c.rr) << c.stereo;
    }

    // The single-voice pans likewise: c to the right, 1 - c to the left, past 0..1 too.
    poly.setPanLeft(1.25f);
    poly.setPanRight(-0.5f);
    EXPECT_FLOAT_EQ(poly.getLeftVoiceToLeftTarget(), -0.25f);
    EXPECT_FLOAT_EQ(poly.getLeftVoiceToRightTarget(), 1.25f);
    EXPECT_FLOAT_EQ(poly.getRightVoiceToLeftTarget(), 1.5f);
    EXPECT_FLOAT_EQ(poly.getRightVoiceToRightTarget(), -0.5f);
    poly.setPanLeft(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(poly.getLeftVoiceToRightTarget(), 1.25f);
}

// The blend goes through its "t35" taper with its knee at 0.5 (the near gain 1, the far one "t35" of
// twice the distance to the far end), held to the knob's 0..1 first: past an end it is that end.
TEST(Polyhedron, TheBlendIsHeldToTheKnobThenFollowsItsTaper) {
    struct Case {
        float blend, dry, wet;
    };
    const StandardTaper t35("t35");
    for (const Case c :
         {Case{0.5f, 1.0f, 1.0f}, Case{1.0f, 0.0f, 1.0f}, Case{2.0f, 0.0f, 1.0f}, Case{-1.0f, 1.0f, t35.calc(0.0f)},
          Case{0.0f, 1.0f, t35.calc(0.0f)}, Case{0.25f, 1.0f, t35.calc(0.5f)}, Case{0.4f, 1.0f, t35.calc(0.8f)},
          Case{0.6f, t35.calc(0.8f), 1.0f}, Case{0.75f, t35.calc(0.5f), 1.0f}}) {
        Polyhedron poly(kBlock, kRate);
        poly.setBlend(c.blend, true);
        EXPECT_NEAR(poly.getDryTarget(), c.dry, 1e-5f) << c.blend;
        EXPECT_NEAR(poly.getWetTarget(), c.wet, 1e-5f) << c.blend;
    }
}

// Both voices' delay times glide per sample with a 0.02 s time constant.
TEST(Polyhedron, TheDelayTimesGlideIn20Milliseconds) {
    const Polyhedron poly(kBlock, kRate);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        delaytest::expectTimeConstant(poly.getDelaySmoother(side), 0.02f, 0.005f, kRate);
    }
}

// The delay times become samples as they come, past the lines' 2 s and below 0 too, on the direct
// setters and on a seamless change alike; only a count that is no finite number is held (a NaN and
// minus infinity at 0, plus infinity at the line's longest, 2 fs + 1 samples).
TEST(Polyhedron, TheDelayTimesBecomeSamplesAsTheyCome) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float seconds;
        float samples;
    } cases[] = {{-1.0f, -44100.0f},        {0.0f, 0.0f},       {nan, 0.0f},
                 {0.5f, 22050.0f},          {2.0f, 88200.0f},   {2.001f, 2.001f * kRate},
                 {5.0f, 220500.0f},         {inf, 88201.0f},    {-inf, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        Polyhedron poly(kBlock, kRate);
        poly.setDelayTimeLeft(c.seconds, true);
        poly.setDelayTimeRight(c.seconds, true);
        EXPECT_EQ(poly.getLeftDelaySamples(), c.samples);
        EXPECT_EQ(poly.getRightDelaySamples(), c.samples);

        Polyhedron seamless(1, kRate);
        seamless.setDelayTimeSeamless(c.seconds, c.seconds);
        float in = 0.0f, outL = 0.0f, outR = 0.0f;
        while (seamless.getSeamlessPhase() != SeamlessTimeChange::Phase::clearing) {
            seamless.process(&in, &in, &outL, &outR);
        }
        EXPECT_EQ(seamless.getLeftDelaySamples(), c.samples);
        EXPECT_EQ(seamless.getRightDelaySamples(), c.samples);
    }
}

// The block values glide once a block with the default 3.2 ms: the dry gain from 0 toward the blend's
// 1, heard on a steady input while the lines are still empty, is 1 - e^(-k N / (0.0032 fs)) after k
// blocks.
TEST(Polyhedron, TheDryGainGlidesOnceABlockInThreePointTwoMilliseconds) {
    Polyhedron poly(kBlock, kRate);
    poly.setDelayTimeLeft(0.5f, true);
    poly.setDelayTimeRight(0.5f, true);
    poly.setBlend(0.0f, false);
    std::vector<float> ones(kBlock, 1.0f), left(kBlock), right(kBlock);
    for (int k = 1; k <= 5; ++k) {
        poly.process(ones.data(), ones.data(), left.data(), right.data());
        const auto at = [&](double tau) { return 1.0 - std::exp(-k * kBlock / (tau * kRate)); };
        for (float y : {left[0], right[kBlock - 1]}) {
            EXPECT_GE(y, at(0.00325) - 1e-6) << "block " << k;
            EXPECT_LE(y, at(0.00315) + 1e-6) << "block " << k;
        }
    }
}

// Every block smoother rests at 0 when built and glides once a block by the 49.73592 Hz step figured
// for the block rate: k blocks after its target is set it stands at target (1 - p^k).
TEST(Polyhedron, EveryBlockGainRestsAtZeroAndGlidesOnceABlock) {
    Polyhedron poly(kBlock, kRate);
    const SmoothedValue built(0.0f, 49.73592f, kRate / static_cast<float>(kBlock));
    for (int s = 0; s < Polyhedron::kBlockSmoothers; ++s) {
        EXPECT_EQ(poly.getBlockSmoother(s).getCurrent(), 0.0f) << s;
        EXPECT_EQ(poly.getBlockSmoother(s).getInputWeight(), built.getInputWeight()) << s;
    }
    poly.setDelayTimeLeft(0.5f, true);
    poly.setDelayTimeRight(0.5f, true);
    poly.setBlend(0.5f, false);
    poly.setStereo(0.5f, false);
    poly.setFeedback(0.5f, false);
    poly.setAttack(0.5f);
    poly.setLoFi(0.5f);
    const float targets[Polyhedron::kBlockSmoothers] = {1.0f, 1.0f, 0.75f, 0.25f, 0.25f, 0.75f, 0.5f, 1.6f, 1.335f};
    const double p = std::exp(-2.0 * 3.141592653589793 * 49.73592 * kBlock / static_cast<double>(kRate));
    std::vector<float> silence(kBlock, 0.0f), l(kBlock), r(kBlock);
    for (int k = 1; k <= 6; ++k) {
        poly.process(silence.data(), silence.data(), l.data(), r.data());
        for (int s = 0; s < Polyhedron::kBlockSmoothers; ++s) {
            // The glide's closed form in double, against the float smoother that steps it.
            EXPECT_NEAR(poly.getBlockSmoother(s).getCurrent(), targets[s] * (1.0 - std::pow(p, k)), 2e-6)
                << "smoother " << s << " block " << k;
        }
    }
}

// The feedback paths against the delay's parts built beside it, sample for sample and bit for
// bit (the gains taken as the delay's block smoothers step them): without crystallize each line
// takes fb times its own last echo plus its shifted voice; with it the shifter takes the mono
// input plus fb times both last echoes, and each line its voice alone. The outputs mix the
// echoes by the spread gains, times the lo-fi and attack makeups (gliding once a block from 0)
// and the wet gain, plus the dry input.
TEST(Polyhedron, TheEchoesFeedBackPastTheShifterOrThroughItWithCrystallize) {
    for (const bool crystallize : {false, true}) {
        SCOPED_TRACE(crystallize ? "crystallize" : "plain");
        Polyhedron poly(kBlock, kRate);
        poly.setCrystallize(crystallize);
        poly.setFeedback(0.5f, true);
        poly.setDelayTimeLeft(0.0101f, true);
        poly.setDelayTimeRight(0.0153f, true);
        poly.setStereo(0.6f, true);
        poly.setBlend(0.7f, true);
        poly.setAttack(0.3f);
        poly.setLoFi(0.2f);

        ComplexFilterBank shifter(kBlock, kRate, 5.0f, 4.0f, 5500.0f);
        shifter.setType(2);
        shifter.setChordA(7);
        shifter.setChordB(-7);
        shifter.setAll(StandardTaper("t20").calc(0.3f));
        shifter.setDualReduction(0.2f);
        const auto lineLength = static_cast<std::size_t>(2.0f * kRate + 1.0f);
        FractionalDelay left(lineLength, FractionalDelay::kLinear), right(lineLength, FractionalDelay::kLinear);
        SmoothedValue attackMakeup = delaylevel::blockSmoother(kBlock, kRate);
        SmoothedValue loFiMakeup = delaylevel::blockSmoother(kBlock, kRate);
        attackMakeup.setTarget(1.2f * 0.3f + 1.0f);
        loFiMakeup.setTarget(0.67f * 0.2f + 1.0f);
        const float a = 0.5f - 0.5f * 0.6f;
        const float b = 0.5f + 0.5f * 0.6f;
        const float gd = poly.getDryTarget();
        const float gw = poly.getWetTarget();
        const float fb = 0.5f;
        // Each gain as the delay holds it: a block smoother snapped to its figure, whose every step
        // may land one float step beside it.
        const auto held = [](float v) {
            SmoothedValue s = delaylevel::blockSmoother(kBlock, kRate);
            s.setImmediate(v);
            return s;
        };
        SmoothedValue dryGain = held(gd), wetGain = held(gw), feedbackGain = held(fb);
        SmoothedValue ll = held(1.0f - a), lr = held(a), rl = held(1.0f - b), rr = held(b);
        const float dL = 0.0101f * kRate;
        const float dR = 0.0153f * kRate;
        float lastL = 0.0f;
        float lastR = 0.0f;

        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        unsigned seed = 23u;
        double echoes = 0.0;
        for (int block = 0; block < 120; ++block) {
            for (int i = 0; i < kBlock; ++i) {
                // A burst of noise, then the echoes ring on alone.
                seed = seed * 1664525u + 1013904223u;
                inL[i] = block < 20 ? static_cast<float>(seed >> 8) / 16777216.0f - 0.5f : 0.0f;
                inR[i] = 0.25f * inL[i];
            }
            poly.process(inL.data(), inR.data(), outL.data(), outR.data());
            const float gdNow = dryGain.process();
            const float gwNow = wetGain.process();
            const float llNow = ll.process(), lrNow = lr.process(), rlNow = rl.process(), rrNow = rr.process();
            const float fbNow = feedbackGain.process();
            const float o = loFiMakeup.process() * attackMakeup.process() * gwNow;
            for (int i = 0; i < kBlock; ++i) {
                const float m = 0.5f * (inL[i] + inR[i]);
                float iL = 0.0f;
                float iR = 0.0f;
                if (crystallize) {
                    const std::array<float, 2> v = shifter.processDual(m + fbNow * (lastL + lastR));
                    iL = v[0];
                    iR = v[1];
                } else {
                    const std::array<float, 2> v = shifter.processDual(m);
                    iL = fbNow * lastL + v[0];
                    iR = fbNow * lastR + v[1];
                }
                lastL = left.process(iL, dL);
                lastR = right.process(iR, dR);
                ASSERT_EQ(outL[i], (lastL * llNow + lastR * rlNow) * o + gdNow * inL[i]) << block << " " << i;
                ASSERT_EQ(outR[i], (lastR * rrNow + lastL * lrNow) * o + gdNow * inR[i]) << block << " " << i;
                echoes += block >= 40 ? std::fabs(lastL) : 0.0;
            }
        }
        EXPECT_GT(echoes, 1.0) << "the repeats went on after the input stopped";
    }
}

TEST(Polyhedron, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    struct Case {
        float left, right, blend, feedback;
        bool crystallize;
        int voice1, voice2;
        float attack, loFi, stereo;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.01f, 0.02f, 1.0f, 1.2f, true, 0, 0, 1.0f, 1.0f, 1.0f},
        {0.3f, 2.0f, 0.5f, 1.0f, true, 12, -12, 0.0f, 0.0f, 0.0f},
        {0.001f, 0.001f, 1.0f, 1.0f, false, 7, -7, 0.5f, 0.5f, 0.5f},
        {-1.0f, 5.0f, 3.0f, 1e9f, false, 24, -24, 9.0f, 9.0f, -2.0f},
        {nan, nan, nan, nan, true, 0, 0, nan, nan, nan},
        {inf, -inf, inf, inf, true, 5, 0, -inf, inf, inf},
    };
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 19u);
    for (const Case& c : cases) {
        Polyhedron poly(kBlock, kRate);
        poly.setDelayTimeLeft(c.left, true);
        poly.setDelayTimeRight(c.right, true);
        poly.setBlend(c.blend, true);
        poly.setFeedback(c.feedback, true);
        poly.setCrystallize(c.crystallize);
        poly.setVoice1(c.voice1);
        poly.setVoice2(c.voice2);
        poly.setAttack(c.attack);
        poly.setLoFi(c.loFi);
        poly.setStereo(c.stereo, true);
        int block = 0;
        EXPECT_LT(delaytest::fuzzPeak(in,
                                      [&](float* l, float* r) {
                                          if (++block == 400) {
                                              poly.setDelayTimeSeamless(c.left, c.right);
                                          }
                                          poly.process(l, r, l, r);
                                      }),
                  20.0f);
    }
}


// The block against its steps written out, bit for bit, with the two inputs apart, from a pitch
// shifter, lines and glides of our own built and set as the delay builds and sets its own: once a
// block the dry and wet gains, the four voice spreads, the feedback and the two makeups (their
// product with the wet gain the wet level); per sample the two time glides, the inputs' mean into
// the shifter (with the fed-back repeats before it in crystallize mode, after it on each voice
// otherwise), the lines, and each side's spread of both repeats under the wet level over its dry
// input. Crystallize off and then on (holding the feedback at 0.69), and a seamless change through
// its fade-out, jumped times, cleared lines and fade-in.
TEST(Polyhedron, TheBlockIsItsStepsWithTheInputsApartThroughCrystallizeAndASeamlessChange) {
    Polyhedron poly(kBlock, kRate);
    ComplexFilterBank shifter(kBlock, kRate, 5.0f, 4.0f, 5500.0f);
    shifter.setType(2);
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto glide = [blockRate] { return SmoothedValue(0.0f, SmoothedValue::kDefaultCutoffHz, blockRate); };
    SmoothedValue dry = glide(), wet = glide(), ll = glide(), lr = glide(), rl = glide(), rr = glide(), fb = glide(),
                  attack = glide(), loFi = glide();
    SmoothedValue delayL(0.0f, TimeConstantSec{0.02f}, kRate), delayR(0.0f, TimeConstantSec{0.02f}, kRate);
    FractionalDelay lines[2] = {FractionalDelay(static_cast<std::size_t>(2.0f * kRate + 1.0f), FractionalDelay::kLinear),
                                FractionalDelay(static_cast<std::size_t>(2.0f * kRate + 1.0f), FractionalDelay::kLinear)};
    const std::size_t bufferSize = lines[0].getBufferSize();
    ASSERT_EQ(bufferSize, poly.getLineBufferSize());
    poly.setDelayTimeLeft(0.02f, true);
    delayL.setTarget(0.02f * kRate, true);
    poly.setDelayTimeRight(0.031f, true);
    delayR.setTarget(0.031f * kRate, true);
    poly.setBlend(0.6f, false);
    MNTaper taper("t35", 0.5f);
    float gd = 0.0f, gw = 0.0f;
    taper.calc(0.6f, gd, gw);
    dry.setTarget(gd);
    wet.setTarget(gw);
    poly.setFeedback(0.8f, false);
    fb.setTarget(0.8f);
    poly.setStereo(0.7f, false);
    ll.setTarget(1.0f - (0.5f - 0.5f * 0.7f));
    lr.setTarget(0.5f - 0.5f * 0.7f);
    rl.setTarget(1.0f - (0.5f + 0.5f * 0.7f));
    rr.setTarget(0.5f + 0.5f * 0.7f);
    poly.setAttack(0.3f);
    shifter.setAll(StandardTaper("t20").calc(0.3f));
    attack.setTarget(1.2f * 0.3f + 1.0f);
    poly.setLoFi(0.4f);
    shifter.setDualReduction(0.4f);
    loFi.setTarget(0.67f * 0.4f + 1.0f);
    poly.setVoice1(5);
    shifter.setChordA(5);
    poly.setVoice2(-12);
    shifter.setChordB(-12);
    bool crystallize = false;
    int state = 0, seenStates = 0;
    float fadePosition = 0.0f, lastL = 0.0f, lastR = 0.0f;
    const float fadeStep = 1.0f / std::floor(0.01f * kRate);
    std::size_t clearPosition = 0;
    constexpr int kBlocks = 800;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    const std::vector<float> noiseL = delaytest::noise(total, 131u), noiseR = delaytest::noise(total, 132u);
    std::vector<float> l(static_cast<std::size_t>(kBlock)), r(l.size()), outL(l.size()), outR(l.size());
    for (int b = 0; b < kBlocks; ++b) {
        // The single-voice pans part the two cross gains the stereo spread keeps equal: the left
        // voice's share on the right (0.2) is now not the right voice's share on the left (0.1).
        if (b == 150) {
            poly.setPanLeft(0.2f);
            ll.setTarget(1.0f - 0.2f);
            lr.setTarget(0.2f);
            poly.setPanRight(0.9f);
            rl.setTarget(1.0f - 0.9f);
            rr.setTarget(0.9f);
        }
        if (b == 250) {
            crystallize = true;
            poly.setCrystallize(true);
            fb.setTarget(0.69f);
            EXPECT_EQ(poly.getFeedbackTarget(), 0.69f);
        }
        if (b == 500) {
            poly.setDelayTimeSeamless(0.025f, 0.04f);
            fadePosition = 0.0f;
            clearPosition = 0;
            state = 1;
        }
        const std::size_t at = static_cast<std::size_t>(b) * static_cast<std::size_t>(kBlock);
        const bool playing = b % 120 < 40;
        for (std::size_t i = 0; i < l.size(); ++i) {
            l[i] = playing ? noiseL[at + i] : 0.0f;
            r[i] = playing ? 0.5f * noiseR[at + i] : 0.0f;
        }
        poly.process(l.data(), r.data(), outL.data(), outR.data());
        const float d = dry.process(), w = wet.process(), gll = ll.process(), glr = lr.process(), grl = rl.process(),
                    grr = rr.process(), f = fb.process(), ga = attack.process(), gl = loFi.process();
        const float o = gl * ga * w;
        for (std::size_t i = 0; i < l.size(); ++i) {
            const float xL = l[i], xR = r[i];
            const float dL = delayL.process(), dR = delayR.process();
            const float m = 0.5f * (xL + xR);
            std::array<float, 2> in{};
            if (crystallize) {
                in = shifter.processDual(m + f * (lastL + lastR));
            } else {
                const std::array<float, 2> v = shifter.processDual(m);
                in = {f * lastL + v[0], f * lastR + v[1]};
            }
            float yL = 0.0f, yR = 0.0f;
            seenStates |= 1 << state;
            if (state == 0) {
                yL = lines[0].process(in[0], dL);
                yR = lines[1].process(in[1], dR);
            } else if (state == 2) {
                const std::size_t end = std::min(bufferSize, clearPosition + 512);
                lines[0].fillRange(clearPosition, end, 0.0f);
                lines[1].fillRange(clearPosition, end, 0.0f);
                clearPosition = end;
                if (clearPosition >= bufferSize) {
                    state = 3;
                    clearPosition = 0;
                }
            } else {
                const float g = state == 1 ? 1.0f - fadePosition : fadePosition * fadePosition * (fadePosition * fadePosition);
                yL = lines[0].process(g * in[0], dL) * g;
                yR = lines[1].process(g * in[1], dR) * g;
                fadePosition += fadeStep;
                if (fadePosition >= 1.0f) {
                    fadePosition = 0.0f;
                    if (state == 1) {
                        state = 2;
                        delayL.setImmediate(0.025f * kRate);
                        delayR.setImmediate(0.04f * kRate);
                    } else {
                        state = 0;
                    }
                }
            }
            lastL = yL;
            lastR = yR;
            ASSERT_EQ(outL[i], (yL * gll + yR * grl) * o + d * xL) << "state " << state << " block " << b << " sample " << i;
            ASSERT_EQ(outR[i], (yR * grr + yL * glr) * o + d * xR) << "state " << state << " block " << b << " sample " << i;
        }
        ASSERT_EQ(static_cast<int>(poly.getSeamlessPhase()), state) << "block " << b;
    }
    EXPECT_EQ(seenStates, 15); // every state of the change was run
}

// Each sample's inputs are read before its outputs are written: run in place (each output on its
// input) the delay plays bit for bit as with its outputs apart, with the two inputs apart, a blend
// that keeps the dry paths, a spread between the sides and the repeats fed back, crystallize off
// and on.
TEST(Polyhedron, ItPlaysInPlaceAsWithItsOutputsApart) {
    const std::vector<float> noiseL = delaytest::noise(static_cast<std::size_t>(kBlock) * 300, 11u);
    const std::vector<float> noiseR = delaytest::noise(static_cast<std::size_t>(kBlock) * 300, 12u);
    for (const bool crystallize : {false, true}) {
        SCOPED_TRACE(crystallize);
        const auto run = [&](bool inPlace) {
            Polyhedron poly(kBlock, kRate);
            poly.setBlend(0.4f, true);
            poly.setStereo(0.6f, true);
            poly.setFeedback(0.5f, true);
            poly.setCrystallize(crystallize);
            poly.setAttack(0.2f);
            poly.setLoFi(0.1f);
            poly.setDelayTimeLeft(0.011f, true);
            poly.setDelayTimeRight(0.017f, true);
            std::vector<float> l = noiseL, r = noiseR, outL(l.size()), outR(l.size());
            for (std::size_t i = 0; i < l.size(); i += kBlock) {
                float* const toL = inPlace ? l.data() + i : outL.data() + i;
                float* const toR = inPlace ? r.data() + i : outR.data() + i;
                poly.process(l.data() + i, r.data() + i, toL, toR);
            }
            return inPlace ? std::pair{l, r} : std::pair{outL, outR};
        };
        const auto apart = run(false);
        EXPECT_NE(apart.first, apart.second);
        EXPECT_NE(apart.first, noiseL) << "the repeats are heard";
        EXPECT_EQ(run(true), apart);
    }
}

// No setter logs, whatever it is given: in range, past either end, NaN or infinite, each flag; nor
// does a block after them, the times past the lines' 2 s among them.
TEST(Polyhedron, TheSettersLogNothing) {
    const float kNan = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    Polyhedron poly(kBlock, kRate);
    vlx::testing::LogCapture capture;
    for (const float x : {0.5f, 0.0f, 1.0f, -1.0f, 5.0f, kNan, kInf, -kInf}) {
        for (const bool flag : {true, false}) {
            poly.setDelayTimeLeft(x, flag);
            poly.setDelayTimeRight(x, flag);
            poly.setBlend(x, flag);
            poly.setFeedback(x, flag);
            poly.setStereo(x, flag);
        }
        poly.setDelayTimeSeamless(x, x);
        poly.setAttack(x);
        poly.setLoFi(x);
        poly.setPanLeft(x);
        poly.setPanRight(x);
    }
    for (const int semitones : {0, 7, -7, 24, -48, 1000}) {
        poly.setVoice1(semitones);
        poly.setVoice2(semitones);
        poly.setCrystallize(semitones > 0);
    }
    poly.setDelayTimeLeft(1.0f, true);
    poly.setDelayTimeRight(1.0f, true);
    poly.setDelayTimeSeamless(0.5f, 1.5f);
    std::vector<float> l(static_cast<std::size_t>(kBlock), 0.25f), r(l.size(), -0.25f);
    for (int b = 0; b < 40; ++b) {
        poly.process(l.data(), r.data(), l.data(), r.data());
    }
    EXPECT_TRUE(capture.records().empty());

    // A time past a line's end reaches it: the line reads at its end and reports it, from process.
    poly.setDelayTimeLeft(5.0f, true);
    poly.process(l.data(), r.data(), l.data(), r.data());
    ASSERT_FALSE(capture.records().empty());
    EXPECT_EQ(capture.records().front().level, "Error");
    EXPECT_EQ(capture.records().front().text, "Delay out of bounds, increase the size of the delay buffer");
}

// The blend, stereo and feedback smoothers stand at their new values at once with the init flag and
// step part of the way in the next block without it; the times, which glide per sample, likewise
// after each block, and arrive.
TEST(Polyhedron, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    struct Row {
        const char* name;
        void (*set)(Polyhedron&, bool);
        int smoother;
    };
    const Row rows[] = {
        {"setBlend (dry)", [](Polyhedron& p, bool f) { p.setBlend(0.8f, f); }, 0},
        {"setBlend (wet)", [](Polyhedron& p, bool f) { p.setBlend(0.3f, f); }, 1},
        {"setStereo (left to left)", [](Polyhedron& p, bool f) { p.setStereo(0.6f, f); }, 2},
        {"setStereo (right to right)", [](Polyhedron& p, bool f) { p.setStereo(0.6f, f); }, 5},
        {"setFeedback", [](Polyhedron& p, bool f) { p.setFeedback(0.6f, f); }, 6},
    };
    const auto make = [] { return std::make_unique<Polyhedron>(kBlock, kRate); };
    const auto run = [](Polyhedron& p, int b) {
        std::vector<float> l = delaytest::noise(kBlock, 70u + static_cast<unsigned>(b)), r = l;
        p.process(l.data(), r.data(), l.data(), r.data());
        return std::vector<float>{p.getLeftDelaySamples(), p.getRightDelaySamples()};
    };
    for (const Row& row : rows) {
        initflag::expectSmootherJumpsOrGlides(
            row.name, make, row.set,
            [&row](const Polyhedron& p) -> const SmoothedValue& { return p.getBlockSmoother(row.smoother); }, run);
    }
    initflag::expectJumpsAndGlideArrives(
        "setDelayTimeLeft", make, [](Polyhedron& p, bool f) { p.setDelayTimeLeft(0.1f, f); }, run, 4, 300, 0.5);
    initflag::expectJumpsAndGlideArrives(
        "setDelayTimeRight", make, [](Polyhedron& p, bool f) { p.setDelayTimeRight(0.1f, f); }, run, 4, 300, 0.5);
}

} // namespace
