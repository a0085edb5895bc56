#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "SetterForms.h"
#include "AllocationCounter.h"
#include "SetterFuzz.h"

#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "modulation/Flanger/FlangerSine.h"
#include "modulation/Flanger/FlangerTriangle.h"

namespace {

using setter_forms::takes;

// The setters take the init flag where the model has one, the value alone elsewhere.
static_assert(takes<decltype(&FlangerSine::setRate), float, bool>);
static_assert(takes<decltype(&FlangerSine::setDepth), float, bool>);
static_assert(takes<decltype(&FlangerSine::setLRPhase), float, bool>);
static_assert(takes<decltype(&FlangerSine::setFdbkLvl), float, bool>);
static_assert(takes<decltype(&FlangerSine::setWetLvl), float, bool>);
static_assert(takes<decltype(&FlangerTriangle::setRate), float, bool>);
static_assert(takes<decltype(&FlangerTriangle::setDepth), float, bool>);
static_assert(takes<decltype(&FlangerTriangle::setLRPhase), float, bool>);
static_assert(takes<decltype(&FlangerTriangle::setFdbkLvl), float, bool>);
static_assert(takes<decltype(&FlangerTriangle::setWetLvl), float, bool>);
// reset is the one virtual operation; the destructor is not virtual.
static_assert(std::is_polymorphic_v<FlangerBase> && !std::has_virtual_destructor_v<FlangerBase>);

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

enum class Wave { sine, triangle };

// A flanger of either waveform, used through its base and deleted as the flanger it is (the base's
// destructor is not virtual).
class AnyFlanger {
public:
    explicit AnyFlanger(Wave wave) {
        if (wave == Wave::sine) {
            sine = std::make_unique<FlangerSine>(kBlock, kRate);
        } else {
            triangle = std::make_unique<FlangerTriangle>(kBlock, kRate);
        }
    }
    FlangerBase* operator->() const { return base(); }
    FlangerBase& operator*() const { return *base(); }

private:
    FlangerBase* base() const {
        return sine ? static_cast<FlangerBase*>(sine.get()) : static_cast<FlangerBase*>(triangle.get());
    }

    std::unique_ptr<FlangerSine> sine;
    std::unique_ptr<FlangerTriangle> triangle;
};

AnyFlanger makeFlanger(Wave wave) {
    return AnyFlanger(wave);
}

void setAll(FlangerBase& flanger, float rateHz, float depth, float feedback, float phase, float wet) {
    flanger.setRate(rateHz, true);
    flanger.setDepth(depth, true);
    flanger.setFdbkLvl(feedback, true);
    flanger.setLRPhase(phase, true);
    flanger.setWetLvl(wet, true);
}

// The left output of blocks of a mono input given on both sides (zero after its end).
std::vector<float> runLeft(FlangerBase& flanger, const std::vector<float>& in, int blocks) {
    std::vector<float> out(static_cast<std::size_t>(kBlock * blocks));
    std::vector<float> x(kBlock), right(kBlock);
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(b * kBlock + i);
            x[static_cast<std::size_t>(i)] = k < in.size() ? in[k] : 0.0f;
        }
        flanger.process(x.data(), x.data(), out.data() + b * kBlock, right.data());
    }
    return out;
}

// The feedback gain is 0.02 + 0.83 x knob; a new flanger starts at the value of knob 0.85. Past the
// knob's range the gain goes on along the same line, unclamped (1.1 gives 0.933, 1.2 gives 1.016,
// 3 gives 2.51; -1 gives -0.81, -1.3 gives -1.059): what the line is given of it is the block's.
TEST(Flanger, TheFeedbackKnobMapsOntoItsGain) {
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        auto flanger = makeFlanger(wave);
        EXPECT_NEAR(flanger->getFeedbackTarget(), 0.7255f, 5e-5f);
        const float cases[][2] = {{0.0f, 0.02f},    {0.5f, 0.435f},  {1.0f, 0.85f},   {0.85f, 0.7255f},
                                  {1.1f, 0.933f},   {1.2f, 1.016f},  {3.0f, 2.51f},   {-1.0f, -0.81f},
                                  {-1.3f, -1.059f}, {-3.0f, -2.47f}};
        for (const auto& c : cases) {
            flanger->setFdbkLvl(c[0], false);
            EXPECT_NEAR(flanger->getFeedbackTarget(), c[1], 5e-6f) << c[0];
        }
    }
}

// Depth 0 holds both taps at 4.4 ms (194.04 samples); each pass through the line returns
// feedback x 0.5 x (left + right) = feedback of the previous echo, so the echoes of an impulse
// decay by the feedback gain every 194 samples.
TEST(Flanger, DepthZeroEchoesTheImpulseEvery4Point4MsDecayingByTheFeedback) {
    struct Case {
        float knob;
        float feedback;
    };
    // The knob is taken past 0..1. A gain between 1 and 2 in size (knob 1.5: 1.265; -2: -1.64) is
    // held at +-1, where the echoes would grow; one past 2 (knob 3: 2.51; -3: -2.47) is half beyond
    // the line's range, which feeds nothing back: the impulse echoes once.
    const Case cases[] = {{0.0f, 0.02f}, {0.5f, 0.435f}, {1.0f, 0.85f}, {-0.5f, -0.395f}, {1.1f, 0.933f},
                          {1.5f, 1.0f},  {-2.0f, -1.0f}, {3.0f, 0.0f},  {-3.0f, 0.0f}};
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        for (const Case& c : cases) {
            auto flanger = makeFlanger(wave);
            setAll(*flanger, 1.0f, 0.0f, c.knob, 0.25f, 1.0f);
            runLeft(*flanger, {}, 20); // the taps glide up from 0 ms at construction
            const std::vector<float> out = runLeft(*flanger, {1.0f}, 20);
            // The sum of each echo window around k x 194.04 samples (the all-pass keeps it).
            double previous = 0.0;
            for (int k = 1; k <= 3; ++k) {
                const int centre = static_cast<int>(std::lround(k * 194.04));
                double sum = 0.0;
                for (int i = centre - 96; i <= centre + 96; ++i) {
                    sum += out[static_cast<std::size_t>(i)];
                }
                if (k == 1) {
                    EXPECT_NEAR(sum, 1.0, 0.01) << c.knob; // the first echo is the mono input itself
                } else if (c.feedback == 0.0f) {
                    EXPECT_NEAR(sum, 0.0, 0.01) << c.knob << " echo " << k;
                } else {
                    EXPECT_NEAR(sum / previous, c.feedback, 0.02) << c.knob << " echo " << k;
                }
                previous = sum;
            }
            EXPECT_NEAR(flanger->getDelayL(), FlangerBase::kCentreDelayMs, 1e-3f);
        }
    }
}

// The hold is on the gliding gain: a set from knob 0.5 (0.435) to knob 3 (2.51) glides through
// gains of 1 to 2 for about 23 blocks here, over which an impulse's echoes, fed back at +-1, keep
// their level instead of growing; once the gain is past 2 the line feeds nothing back and they end.
TEST(Flanger, AGlideToAGainPastTwoIsHeldOnItsWayAndThenFeedsNothingBack) {
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        auto flanger = makeFlanger(wave);
        setAll(*flanger, 1.0f, 0.0f, 0.5f, 0.25f, 1.0f);
        runLeft(*flanger, {}, 20); // the taps glide up from 0 ms at construction
        flanger->setFdbkLvl(3.0f, false);
        const std::vector<float> out = runLeft(*flanger, {1.0f}, 60);
        float loudest = 0.0f;
        for (float y : out) {
            loudest = std::max(loudest, std::fabs(y));
        }
        EXPECT_LE(loudest, 1.0f);
        // The glide is past 2 from about block 31; two passes later the line is silent.
        for (std::size_t i = 40 * kBlock; i < out.size(); ++i) {
            ASSERT_NEAR(out[i], 0.0f, 1e-6f) << i;
        }
    }
}

// A gain of 1 to 2 in size is held at the largest float under 1, 1 - 2^-24 (half of it, on each
// tap, a float too), where the loop, whose all-pass taps pass every frequency whole, still loses
// something each pass; at 1 itself it would be lossless at 0 Hz and a steady input would climb
// without end. A flanger whose knob 1.5 gives 1.265 plays sample for sample as one whose knob
// gives 1 - 2^-24 itself, with a steady input under a swept echo; a gain of exactly 1 is held too.
TEST(Flanger, AGainOfOneToTwoIsHeldAtTheLargestFloatUnderOne) {
    constexpr float kHeld = 1.0f - 0x1p-24f;
    constexpr float kHeldKnob = 1.18072283f; // 0.02 + 0.83 x knob is kHeld
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        for (const float knob : {1.5f, (1.0f - 0.02f) / 0.83f}) {
            auto held = makeFlanger(wave);
            auto twin = makeFlanger(wave);
            setAll(*held, 1.0f, 0.5f, knob, 0.25f, 1.0f);
            setAll(*twin, 1.0f, 0.5f, kHeldKnob, 0.25f, 1.0f);
            ASSERT_EQ(twin->getFeedbackTarget(), kHeld);
            ASSERT_GE(held->getFeedbackTarget(), 1.0f) << knob;
            const std::vector<float> in(kBlock * 400, 0.25f);
            EXPECT_EQ(runLeft(*held, in, 400), runLeft(*twin, in, 400)) << knob;
        }
    }
}

// The line feeds back half the feedback gain on each tap: 0.01 of the tap sum at knob 0 and 0.425
// at knob 1. A steady input settles the line at m / (1 - 2 x that share), so with depth 0 and the
// wet gain 1 the output is the input plus that.
TEST(Flanger, EachTapFeedsBackHalfTheFeedbackGain) {
    struct Case {
        float knob;
        double perTap;
    };
    const Case cases[] = {{0.0f, 0.01}, {0.5f, 0.2175}, {1.0f, 0.425}};
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        for (const Case& c : cases) {
            auto flanger = makeFlanger(wave);
            setAll(*flanger, 1.0f, 0.0f, c.knob, 0.0f, 1.0f);
            const std::vector<float> out = runLeft(*flanger, std::vector<float>(kBlock * 600, 1.0f), 600);
            EXPECT_NEAR(out.back(), 1.0 + 1.0 / (1.0 - 2.0 * c.perTap), 1e-3) << c.knob;
        }
    }
}

TEST(Flanger, TheSweepCoversTheDepthAroundTheCentreAtTheRate) {
    struct Case {
        Wave wave;
        float rateHz;
        float depthKnob;
    };
    // Depth past 1 goes on widening the sweep.
    const Case cases[] = {
        {Wave::sine, 1.0f, 1.0f}, {Wave::triangle, 3.0f, 0.5f}, {Wave::sine, 0.25f, 0.25f}, {Wave::sine, 1.0f, 1.04f}};
    for (const Case& c : cases) {
        auto flanger = makeFlanger(c.wave);
        setAll(*flanger, c.rateHz, c.depthKnob, 0.5f, 0.0f, 1.0f);
        std::vector<float> zero(kBlock, 0.0f), out(zero);
        std::vector<double> rising;
        float last = flanger->getDelayL(), lowest = 1e9f, highest = -1e9f;
        const int blocks = static_cast<int>((2.5f / c.rateHz) * kRate / kBlock);
        for (int b = 0; b < blocks; ++b) {
            flanger->process(zero.data(), zero.data(), out.data(), out.data());
            const float d = flanger->getDelayL();
            if (b > 10) {
                if (last < FlangerBase::kCentreDelayMs && d >= FlangerBase::kCentreDelayMs) {
                    rising.push_back((b + 1) * kBlock / static_cast<double>(kRate));
                }
                lowest = std::min(lowest, d);
                highest = std::max(highest, d);
            }
            last = d;
        }
        ASSERT_GE(rising.size(), 2u) << c.rateHz;
        EXPECT_NEAR((rising.back() - rising.front()) / static_cast<double>(rising.size() - 1), 1.0 / c.rateHz,
                    0.02 / c.rateHz + 2.0 * kBlock / kRate)
            << c.rateHz;
        const float swing = 4.2f * c.depthKnob;
        EXPECT_NEAR(highest, FlangerBase::kCentreDelayMs + swing, 0.05f + 0.02f * c.rateHz) << c.rateHz;
        EXPECT_NEAR(lowest, FlangerBase::kCentreDelayMs - swing, 0.05f + 0.02f * c.rateHz) << c.rateHz;
    }
}

// The L/R phase knob turns into degrees x 360 and puts the right sweep that far ahead: at 0.25 the
// two sine sweeps stand a quarter turn apart, so (dL - c)^2 + (dR - c)^2 stays the swing squared; at
// 0.5 they are opposite (dL + dR = 2c); at 1 a whole turn brings them together again.
TEST(Flanger, TheLRPhaseKnobSetsTheRightSweepAheadByItsTurns) {
    const float c = FlangerBase::kCentreDelayMs;
    for (const float knob : {0.25f, 0.5f, 1.0f}) {
        auto flanger = makeFlanger(Wave::sine);
        setAll(*flanger, 1.0f, 1.0f, 0.5f, knob, 1.0f);
        std::vector<float> zero(kBlock, 0.0f), out(zero);
        float worst = 0.0f;
        for (int b = 0; b < static_cast<int>(3.0f * kRate / kBlock); ++b) {
            flanger->process(zero.data(), zero.data(), out.data(), out.data());
            if (b < 40) { // the taps' glide up from 0 ms
                continue;
            }
            const float l = flanger->getDelayL() - c;
            const float r = flanger->getDelayR() - c;
            const float off = knob == 0.25f ? std::sqrt(l * l + r * r) - 4.2f : knob == 0.5f ? l + r : l - r;
            worst = std::max(worst, std::fabs(off));
        }
        // The taps' 100 Hz smoothers lag a 1 Hz sweep by 0.09 degrees alike on both sides.
        EXPECT_LT(worst, 0.02f) << knob;
    }
    // Ahead, not behind: a quarter turn puts the right sweep at its top (4.4 + 4.2 ms) while the left
    // one rises through the centre, and at its foot while the left one falls through it. A right tap
    // 90 degrees behind would stand at the other end each time, which the sum of squares above
    // cannot tell apart. The triangle is taken at its build rate, the one rate at which its counters
    // hold the quarter turn (see FlangerTriangle).
    const struct {
        Wave wave;
        float rateHz;
    } leads[] = {{Wave::sine, 1.0f}, {Wave::triangle, 0.25f}};
    for (const auto& lead : leads) {
        auto flanger = makeFlanger(lead.wave);
        setAll(*flanger, lead.rateHz, 1.0f, 0.5f, 0.25f, 1.0f);
        std::vector<float> zero(kBlock, 0.0f), out(zero);
        float last = 0.0f;
        int crossings = 0;
        for (int b = 0; b < static_cast<int>(10.0f * kRate / kBlock); ++b) {
            flanger->process(zero.data(), zero.data(), out.data(), out.data());
            const float l = flanger->getDelayL() - c;
            const float r = flanger->getDelayR() - c;
            if (b > 40 && (last < 0.0f) != (l < 0.0f)) {
                // Within a block of the crossing: the sweep moves at most 1.5 degrees a block.
                EXPECT_NEAR(r, l > last ? 4.2f : -4.2f, 0.05f) << static_cast<int>(lead.wave) << " block " << b;
                ++crossings;
            }
            last = l;
        }
        EXPECT_GE(crossings, 4) << static_cast<int>(lead.wave);
    }
}

// Before any control reaches it the flanger runs at its built-in values: 0.25 Hz, a swing of
// 4.2 ms about its fixed 4.4 ms, the two taps together, the feedback at 0.7255.
TEST(Flanger, BeforeAnyControlItSweepsItsDepthAboutItsCentreAtAQuarterHertz) {
    EXPECT_EQ(FlangerBase::kCentreDelayMs, 4.4f);
    EXPECT_EQ(FlangerBase::kMaxDelayMs, 20.0f); // the line holds 20 ms
    for (const Wave wave : {Wave::sine, Wave::triangle}) {
        auto flanger = makeFlanger(wave);
        EXPECT_EQ(flanger->getFeedbackTarget(), 0.7255f);
        // The current delays, and the taps' smoothers under them, start at 0 ms.
        EXPECT_EQ(flanger->getDelayL(), 0.0f);
        EXPECT_EQ(flanger->getDelayR(), 0.0f);
        EXPECT_EQ(flanger->getTapSmoother(0).getCurrent(), 0.0f);
        EXPECT_EQ(flanger->getTapSmoother(1).getCurrent(), 0.0f);
        // Built at 0.25 Hz, 4.2 ms about 4.4 ms, the right one 90 degrees on; the first block sets
        // amplitude and phase from the controls' glides.
        for (int side = 0; side < 2; ++side) {
            const Lfo& lfo = flanger->getOscillator(side);
            EXPECT_EQ(wave == Wave::sine ? dynamic_cast<const LfoSine*>(&lfo) != nullptr
                                         : dynamic_cast<const LfoTriangle*>(&lfo) != nullptr,
                      true)
                << side;
            EXPECT_EQ(lfo.getFreq(), 0.25f) << side;
            EXPECT_EQ(lfo.getPhase(), side == 0 ? 0.0f : 90.0f) << side;
            EXPECT_EQ(lfo.getAmplitude(), 4.2f) << side;
            EXPECT_EQ(lfo.getOffset(), 4.4f) << side;
        }
        std::vector<float> zero(kBlock, 0.0f), out(zero);
        std::vector<double> rising;
        float last = 0.0f, lowest = 1e9f, highest = -1e9f;
        const int blocks = static_cast<int>(9.0f * kRate / kBlock);
        for (int b = 0; b < blocks; ++b) {
            flanger->process(zero.data(), zero.data(), out.data(), out.data());
            const float d = flanger->getDelayL();
            ASSERT_EQ(flanger->getDelayR(), d) << b;
            if (b > 20) { // past the taps' glide from 0 ms
                if (last < 4.4f && d >= 4.4f) {
                    rising.push_back((b + 1) * kBlock / static_cast<double>(kRate));
                }
                lowest = std::min(lowest, d);
                highest = std::max(highest, d);
            }
            last = d;
        }
        ASSERT_GE(rising.size(), 2u);
        // The period to 0.5 % (0.25 Hz to its printed digits); the centre and the swing read from
        // the extremes at block ends, which a triangle's sharp turn can miss by up to 0.01 ms.
        EXPECT_NEAR((rising.back() - rising.front()) / static_cast<double>(rising.size() - 1), 4.0, 0.02);
        EXPECT_NEAR(0.5f * (highest + lowest), 4.4f, 5e-3f) << static_cast<int>(wave);
        EXPECT_NEAR(0.5f * (highest - lowest), 4.2f, 1e-2f) << static_cast<int>(wave);
    }
}

TEST(Flanger, WetZeroPassesTheInputsAndResetSilencesTheLine) {
    std::vector<float> in(2048);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.02f * static_cast<float>(i));
    }
    for (float wet : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        auto flanger = makeFlanger(Wave::triangle);
        setAll(*flanger, 2.0f, 1.0f, 1.0f, 0.5f, wet);
        EXPECT_EQ(runLeft(*flanger, in, 32), in) << wet;
    }
    auto flanger = makeFlanger(Wave::sine);
    setAll(*flanger, 2.0f, 0.0f, 1.0f, 0.5f, 1.0f);
    runLeft(*flanger, in, 32);
    flanger->reset();
    const std::vector<float> after = runLeft(*flanger, {}, 4);
    EXPECT_EQ(after, std::vector<float>(after.size(), 0.0f));
}

// The rate glides with a 20 Hz cutoff and depth, feedback, phase and wet with 5 Hz, once a block at
// the block rate; the taps follow their oscillators with 100 Hz at the sample rate.
TEST(Flanger, TheGlidesHaveTheirCutoffs) {
    const auto expectCutoff = [](const SmoothedValue& s, float hz, float rate, const char* what) {
        const auto weight = [rate](float f) { return SmoothedValue(f, rate).getInputWeight(); };
        EXPECT_EQ(s.getInputWeight(), weight(hz)) << what;
        EXPECT_NE(s.getInputWeight(), weight(hz - 0.5f)) << what;
        EXPECT_NE(s.getInputWeight(), weight(hz + 0.5f)) << what;
    };
    auto flanger = makeFlanger(Wave::triangle);
    const float controlRate = kRate / static_cast<float>(kBlock);
    const char* names[] = {"rate", "depth", "feedback", "phase", "wet"};
    for (int k = 0; k < 5; ++k) {
        expectCutoff(flanger->getControlSmoother(k), k == 0 ? 20.0f : 5.0f, controlRate, names[k]);
    }
    expectCutoff(flanger->getTapSmoother(0), 100.0f, kRate, "left tap");
    expectCutoff(flanger->getTapSmoother(1), 100.0f, kRate, "right tap");
}

// The control smoothers as built stand at rate 0.25 Hz, depth 4.2 ms, feedback 0.7255, phase 0 and
// wet 1, target and value. Given new targets they glide one step a block: after ten blocks each has
// gone 1 - (1 - w)^10 of the way. reset ends every glide at its target, the taps' too. The rate is
// stored as given, one below 0 Hz included.
TEST(Flanger, TheControlsStartAtTheirBuiltValuesGlideOnceABlockAndResetEndsTheGlides) {
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        auto flanger = makeFlanger(wave);
        const float starts[5] = {0.25f, 4.2f, 0.7255f, 0.0f, 1.0f};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(flanger->getControlSmoother(k).getCurrent(), starts[k]) << k;
            EXPECT_EQ(flanger->getControlSmoother(k).getTarget(), starts[k]) << k;
        }
        EXPECT_EQ(flanger->getRate(), 0.25f);
        flanger->setRate(2.0f, false);
        flanger->setDepth(0.5f, false);
        flanger->setFdbkLvl(0.2f, false);
        flanger->setLRPhase(0.25f, false);
        flanger->setWetLvl(0.5f, false);
        EXPECT_EQ(flanger->getRate(), 2.0f);
        const double targets[5] = {2.0, 2.1, 0.186, 90.0, flanger->getControlSmoother(4).getTarget()};
        EXPECT_NEAR(targets[4], 0.70, 5e-3);
        std::vector<float> zero(kBlock, 0.0f), out(kBlock);
        for (int b = 0; b < 10; ++b) {
            flanger->process(zero.data(), zero.data(), out.data(), out.data());
        }
        for (int k = 0; k < 5; ++k) {
            // The glide's closed form in double, against the float smoother that steps it: 2.5e-7 apart
            // at most.
            const double keep = std::pow(1.0 - flanger->getControlSmoother(k).getInputWeight(), 10.0);
            EXPECT_NEAR(flanger->getControlSmoother(k).getCurrent(), targets[k] + (starts[k] - targets[k]) * keep,
                        1e-6 * (1.0 + std::fabs(targets[k])))
                << k;
        }
        flanger->reset();
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(flanger->getControlSmoother(k).getCurrent(), flanger->getControlSmoother(k).getTarget()) << k;
        }
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(flanger->getTapSmoother(side).getCurrent(), flanger->getTapSmoother(side).getTarget()) << side;
        }
        flanger->setRate(-2.0f, true);
        EXPECT_EQ(flanger->getRate(), -2.0f);
    }
}

// The block against its steps, bit for bit, with unequal inputs on the two sides: the mono sum
// (inL + inR) x 0.5 into the two-tap 20 ms line, each tap at its oscillator's value (centre 4.4 ms,
// amplitude the depth, the right one the phase ahead) through its 100 Hz smoother, half the
// feedback gain back on the tap sum, and each tap times the wet gain on its own side's input.
// Halfway, reset silences the line and ends the taps' glides at their targets while the two
// oscillators run on where they were: a reset that restarted the sweeps sounds apart.
TEST(Flanger, TheBlockIsItsStepsWithEachTapOnItsOwnSide) {
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        auto flanger = makeFlanger(wave);
        setAll(*flanger, 1.3f, 0.7f, 0.6f, 0.3f, 0.8f);
        std::unique_ptr<Lfo> left, right;
        if (wave == Wave::sine) {
            left = std::make_unique<LfoSine>(0.25f, 0.0f, kRate, 4.2f, 4.4f);
            right = std::make_unique<LfoSine>(0.25f, 90.0f, kRate, 4.2f, 4.4f);
        } else {
            left = std::make_unique<LfoTriangle>(0.25f, 0.0f, kRate, 4.2f, 4.4f);
            right = std::make_unique<LfoTriangle>(0.25f, 90.0f, kRate, 4.2f, 4.4f);
        }
        ConstFractDelay line({4.4f, 4.4f}, {1.0f, 1.0f}, 20.0f, 0.85f, kRate);
        SmoothedValue tapL(100.0f, kRate), tapR(100.0f, kRate);
        const float depthMs = 0.7f * 4.2f;
        const float feedback = 0.02f + 0.83f * 0.6f;
        const float wet = StandardTaper("t30r").calc(0.8f);
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 200; ++b) {
            if (b == 100) {
                flanger->reset();
                line.clear();
                tapL.setCurrent(tapL.getTarget());
                tapR.setCurrent(tapR.getTarget());
            }
            for (int i = 0; i < kBlock; ++i) {
                const float t = static_cast<float>(b * kBlock + i);
                inL[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.031f * t);
                inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.17f * t + 1.0f);
            }
            flanger->process(inL.data(), inR.data(), outL.data(), outR.data());
            left->setAmplitude(depthMs);
            right->setAmplitude(depthMs);
            line.setFeedback(static_cast<float>(static_cast<double>(feedback) * 0.5));
            left->setFreq(1.3f);
            right->setFreq(1.3f);
            right->setPhase(0.3f * 360.0f);
            for (int i = 0; i < kBlock; ++i) {
                const auto n = static_cast<std::size_t>(i);
                tapL.setTarget(left->process());
                tapR.setTarget(right->process());
                line.setTapDelay(tapL.process(), 0, kRate);
                line.setTapDelay(tapR.process(), 1, kRate);
                float taps[2];
                line.processSample((inL[n] + inR[n]) * 0.5f, taps);
                ASSERT_EQ(outL[n], inL[n] + wet * taps[0]) << b << " " << i;
                ASSERT_EQ(outR[n], inR[n] + wet * taps[1]) << b << " " << i;
            }
        }
    }
}

TEST(Flanger, ImmediateSettingsJumpAndOthersGlide) {
    for (bool immediate : {true, false}) {
        auto flanger = makeFlanger(Wave::sine);
        setAll(*flanger, 10.0f, 0.0f, 0.5f, 0.0f, 1.0f);
        runLeft(*flanger, {}, 20);
        flanger->setDepth(1.0f, immediate);
        // Ten blocks (14.5 ms) pass a peak of the 10 Hz sweep; a 5 Hz glide has covered half the way.
        std::vector<float> zero(kBlock, 0.0f), out(zero);
        float swing = 0.0f;
        for (int b = 0; b < 10; ++b) {
            flanger->process(zero.data(), zero.data(), out.data(), out.data());
            swing = std::max(swing, std::fabs(flanger->getDelayL() - FlangerBase::kCentreDelayMs));
        }
        if (immediate) {
            EXPECT_GT(swing, 3.5f);
        } else {
            EXPECT_LT(swing, 2.5f);
        }
    }
}

// The wet knob goes into its taper as it comes: 0.70 at half travel, past 1 the wet gain grows on,
// and below the foot of the "t30r" taper (-0.198), where it gives no number, the wet gain stays as
// it was.
TEST(Flanger, AWetKnobBeyondItsRangeGoesThroughItsTaperAsItComes) {
    struct Case {
        float wet;
        float gain; // of the delayed signal, against wet 1
    };
    const float b = 6.05615f; // the base of "t30r"
    const Case cases[] = {{2.0f, std::log((b - 1.0f) * 2.0f + 1.0f) / std::log(b)},
                          {-0.1f, std::log((b - 1.0f) * -0.1f + 1.0f) / std::log(b)},
                          {-2.0f, 1.0f},
                          // Inside the range the taper's mid point: 0.70 at half travel.
                          {0.5f, 0.70f}};
    std::vector<float> in(2048);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.02f * static_cast<float>(i));
    }
    const auto wetPart = [&](float wet) {
        auto flanger = makeFlanger(Wave::sine);
        setAll(*flanger, 2.0f, 0.5f, 0.0f, 0.5f, 1.0f);
        flanger->setWetLvl(wet, true);
        const std::vector<float> out = runLeft(*flanger, in, 32);
        std::vector<float> delayed(out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            delayed[i] = out[i] - in[i];
        }
        return delayed;
    };
    const std::vector<float> unity = wetPart(1.0f);
    for (const Case& c : cases) {
        const std::vector<float> delayed = wetPart(c.wet);
        for (std::size_t i = 0; i < delayed.size(); i += 97) {
            // The taper's law worked here in float logs, against the taper's own steps, read through
            // two outputs less their input: 1.5e-7 apart at most.
            ASSERT_NEAR(delayed[i], c.gain * unity[i], 1e-6f + 1e-6f * std::fabs(unity[i])) << c.wet << " " << i;
        }
    }
}

TEST(Flanger, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    for (Wave wave : {Wave::sine, Wave::triangle}) {
        auto flanger = makeFlanger(wave);
        std::vector<float> in(kBlock), out(2 * kBlock);
        int block = 0;
        const auto set = [&](int setter, float v, bool immediate) {
            switch (setter) {
            case 0:
                flanger->setRate(v, immediate);
                break;
            case 1:
                flanger->setDepth(v, immediate);
                break;
            case 2:
                flanger->setFdbkLvl(v, immediate);
                break;
            case 3:
                flanger->setLRPhase(v, immediate);
                break;
            default:
                flanger->setWetLvl(v, immediate);
                break;
            }
        };
        const auto run = [&] {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = std::sin(0.3f * static_cast<float>(block * kBlock + i));
            }
            ++block;
            flanger->process(in.data(), in.data(), out.data(), out.data() + kBlock);
            // The current delay is the smoother's as it comes (the line is told it held to the line).
            EXPECT_TRUE(std::isfinite(flanger->getDelayL()));
            return std::pair<const float*, int>(out.data(), 2 * kBlock);
        };
        // The wet and feedback knobs are taken as given: at 1e9 the "t30r" taper gives a wet gain
        // of about 12, on taps that the line's feedback, held at a gain of 1 there, lifts at the
        // fuzz's tone (off the comb's peaks) about 13 times.
        modulationtest::expectBoundedUnderSetterFuzz(5, set, run, 512.0f, 8);
    }
}

} // namespace
