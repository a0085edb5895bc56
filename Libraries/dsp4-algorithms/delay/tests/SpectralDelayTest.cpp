#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <initializer_list>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include <type_traits>
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"
#include "InitFlagChecks.h"

#include "delay/Doubler/Doubler.h"
#include "delay/SpectralDelay/SpectralDelay.h"
#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqBandPassComplex.h"
#include "dsp4-math/SimpleDelayLine.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.141592653589793;

// The setters' forms: time and feedback reach every band at once and take the value alone, as do
// the attack, lo-fi and the three int controls; mix and spread glide, so they take the unit's init
// flag. A flag coming back, or going, fails to build here.
static_assert(std::is_same_v<decltype(&SpectralDelay::setDelayTime), void (SpectralDelay::*)(float)>,
              "SpectralDelay::setDelayTime takes the time alone");
static_assert(std::is_same_v<decltype(&SpectralDelay::setFeedback), void (SpectralDelay::*)(float)>,
              "SpectralDelay::setFeedback takes the amount alone");
static_assert(std::is_same_v<decltype(&SpectralDelay::setAttack), void (SpectralDelay::*)(float)>,
              "SpectralDelay::setAttack takes the value alone");
static_assert(std::is_same_v<decltype(&SpectralDelay::setLofi), void (SpectralDelay::*)(float)>,
              "SpectralDelay::setLofi takes the value alone");
static_assert(std::is_same_v<decltype(&SpectralDelay::setDelayDensity), void (SpectralDelay::*)(int)>,
              "SpectralDelay::setDelayDensity takes the density alone");
static_assert(std::is_same_v<decltype(&SpectralDelay::setPattern), void (SpectralDelay::*)(int)>,
              "SpectralDelay::setPattern takes the pattern alone");
static_assert(std::is_same_v<decltype(&SpectralDelay::setPitch), void (SpectralDelay::*)(int)>,
              "SpectralDelay::setPitch takes the semitones alone");
static_assert(std::is_same_v<decltype(&SpectralDelay::setMix), void (SpectralDelay::*)(float, bool)>,
              "SpectralDelay::setMix takes the init flag");
static_assert(std::is_same_v<decltype(&SpectralDelay::setSpread), void (SpectralDelay::*)(float, bool)>,
              "SpectralDelay::setSpread takes the init flag");

TEST(SpectralDelay, FortyBandsOnTheErbScale) {
    SpectralDelay delay(kBlock, kRate);
    ASSERT_EQ(delay.getBandCount(), 40);
    // Each centre and Q to half a unit in its last digit.
    struct Case {
        int band;
        float centreHz;
        float within;
    };
    for (const Case& c : {Case{0, 26.6f, 0.05f}, Case{1, 42.0f, 0.05f}, Case{2, 58.8f, 0.05f}, Case{19, 738.6f, 0.05f},
                          Case{39, 4833.0f, 0.5f}}) {
        EXPECT_NEAR(delay.getBandCentreHz(c.band), c.centreHz, c.within) << c.band;
    }
    EXPECT_NEAR(delay.getBandQ(0), 3.6f, 0.05f);
    EXPECT_NEAR(delay.getBandQ(39), 22.5f, 0.05f);
    // Between the ends every band follows the layout's law: E_i = log10(1.184414) x 1000 ln 10 /
    // 107.939 + 4/5 i, F_i = (10^(E_i / 21.3) - 1) x 228.7, centre F_i / 2^(2/3), Q 2.5 F_i / (0.108 F_i + 24.7).
    const double scale = 1000.0 * std::log(10.0) / 107.939;
    EXPECT_NEAR(scale, 21.3323, 5e-5);                      // ERB numbers per decade
    EXPECT_NEAR(std::log10(1.184414) * scale, 1.568, 5e-4); // the first band's ERB number
    for (int i = 0; i < 40; ++i) {
        const double e = std::log10(1.184414) * scale + 0.8 * i;
        const double f = (std::pow(10.0, e / 21.3) - 1.0) * 228.7;
        EXPECT_NEAR(delay.getBandCentreHz(i), f / std::exp2(2.0 / 3.0), 2e-5 * f) << "band " << i;
        EXPECT_NEAR(delay.getBandQ(i), 2.5 * f / (0.108 * f + 24.7), 2e-5 * 22.5) << "band " << i;
    }
    // The first ERB number is its value rounded once to a float (0x1.916852p+0); the bands then
    // step from it in float. Formed in float from a float 1.184414 it would stand two steps higher
    // and move the centres of bands 1 and 5 to 8 by one to three steps.
    const auto e0 = static_cast<float>(std::log10(1.184414) * scale);
    EXPECT_EQ(e0, 0x1.916852p+0f);
    for (int i = 0; i < 40; ++i) {
        const float e = e0 + 0.8f * static_cast<float>(i);
        const float f = (std::pow(10.0f, e / 21.3f) - 1.0f) * 228.7f;
        EXPECT_EQ(delay.getBandCentreHz(i), f / std::exp2(2.0f / 3.0f)) << "band " << i;
    }
}

// As built every band loops 1 s over its divisor with feedback 0.5, the reverse table of density 4
// applied (bands 0-5 an eighth, 6 whole, 7-11 a sixth, ... 34-39 whole), the make-up at 2.35, the
// compensation at 1, no band left out, and the doubler at one layer and variation 0.5.
// The layout stops short of half the rate only where a band's complex band-pass breaks, 6e-4 of
// the rate short of it: at 10 kHz all forty bands stand (the top centre 4833 Hz is 0.483 of the
// rate), at 9670 Hz the top one goes. The top band kept at the lowest such rate stays bounded under
// an alternating input, the input that finds the break.
TEST(SpectralDelay, TheBandsStopShortOfHalfTheRateOnlyWhereTheirBandPassBreaks) {
    for (const auto& [rate, count] : {std::pair{44100.0f, 40}, {10000.0f, 40}, {9680.0f, 40}, {9670.0f, 39}}) {
        EXPECT_EQ(SpectralDelay(kBlock, rate).getBandCount(), count) << rate;
    }
    const SpectralDelay delay(kBlock, 9680.0f);
    ASSERT_EQ(delay.getBandCount(), 40);
    BqBandPassComplex top = delay.getBand(39).getFilter();
    float peak = 0.0f;
    for (int i = 0; i < 2000000; ++i) {
        float re = 0.0f;
        float im = 0.0f;
        top.process((i % 2 == 0) ? 1e-3f : -1e-3f, re, im);
        const float m = std::hypot(re, im);
        peak = std::isfinite(m) ? std::max(peak, m) : std::numeric_limits<float>::infinity();
    }
    EXPECT_LT(peak, 0.01f);
}

TEST(SpectralDelay, TheBuiltBandsAndDoubler) {
    SpectralDelay delay(kBlock, kRate);
    const float reverse4[40] = {8, 8, 8, 8, 8, 8, 1, 6, 6, 6, 6, 6, 1, 4, 4, 4, 4, 1, 3, 3,
                                3, 3, 3, 1, 2, 2, 2, 2, 1, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(delay.getBandCount(), 40);
    for (int j = 0; j < 40; ++j) {
        EXPECT_EQ(delay.getBand(j).getFeedback(), 0.5f) << "band " << j;
        EXPECT_EQ(delay.getBandDivisor(j), reverse4[j]) << "band " << j;
        EXPECT_EQ(delay.getBand(j).getDelay()->getLength(), static_cast<int>(kRate / reverse4[j])) << "band " << j;
    }
    EXPECT_FLOAT_EQ(delay.getMakeUpTarget(), 2.35f);
    EXPECT_FLOAT_EQ(delay.getCompensationTarget(), 1.0f);
    EXPECT_EQ(delay.getLofiCount(), 0);
    EXPECT_EQ(delay.getDoubler().getLayers(), 1);
    EXPECT_FLOAT_EQ(delay.getDoubler().getVariation(), 0.5f);
    EXPECT_EQ(delay.getDoubler().getDryBlockSmoother().getTarget(), 1.0f);
    EXPECT_EQ(delay.getDoubler().getWetBlockSmoother().getTarget(), 1.0f);
    // Its taps crossfade over 0.1 s.
    EXPECT_EQ(delay.getDoubler().getCrossfadeSmoother().getInputWeight(),
              SmoothedValue(TimeConstantSec{0.1f}, kRate).getInputWeight());
}

// The mix through the "t35" taper with its knee at 0.5, fully wet as built: dry 1 up to mix 0.5 and
// then t35(2(1 - mix)), wet t35(2 mix) below 0.5 and then 1. The four block gains start at 0 and
// glide once a block by the default 49.73592 Hz step towards dry t35(0), wet 1, make-up 2.35 and
// compensation 1: k blocks on each stands at its target times 1 - p^k.
TEST(SpectralDelay, TheMixTapersAroundTheKneeAndTheBlockGainsGlideFromZero) {
    StandardTaper t35("t35");
    struct Case {
        float mix, dry, wet;
    };
    for (const Case& c : {Case{0.0f, 1.0f, t35.calc(0.0f)}, Case{0.25f, 1.0f, t35.calc(0.5f)},
                          Case{0.5f, 1.0f, 1.0f}, Case{0.75f, t35.calc(0.5f), 1.0f}, Case{1.0f, t35.calc(0.0f), 1.0f}}) {
        SpectralDelay delay(kBlock, kRate);
        delay.setMix(c.mix, false);
        EXPECT_NEAR(delay.getDryGain().getTarget(), c.dry, 1e-6f) << c.mix;
        EXPECT_NEAR(delay.getWetGain().getTarget(), c.wet, 1e-6f) << c.mix;
        EXPECT_EQ(delay.getDryGain().getCurrent(), 0.0f) << c.mix;
    }

    SpectralDelay delay(kBlock, kRate);
    struct Gain {
        const SmoothedValue* smoother;
        double target;
    };
    const Gain gains[] = {{&delay.getDryGain(), t35.calc(0.0f)},
                          {&delay.getWetGain(), 1.0},
                          {&delay.getMakeUp(), 2.35},
                          {&delay.getCompensation(), 1.0}};
    for (const Gain& g : gains) {
        EXPECT_EQ(g.smoother->getCurrent(), 0.0f);
        EXPECT_NEAR(g.smoother->getTarget(), g.target, 1e-6);
    }
    const double p = std::exp(-2.0 * 3.141592653589793 * 49.73592 * kBlock / static_cast<double>(kRate));
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int k = 1; k <= 6; ++k) {
        delay.process(silence.data(), silence.data(), outL.data(), outR.data());
        for (const Gain& g : gains) {
            // The glide's closed form in double, against the float smoother that steps it.
            EXPECT_NEAR(g.smoother->getCurrent(), g.target * (1.0 - std::pow(p, k)), 3e-6 * std::fabs(g.target) + 1e-7)
                << g.target << " block " << k;
        }
    }
}

TEST(SpectralDelay, ControlsMapToTheirTargets) {
    struct SpreadCase {
        float spread, expectedCompensation;
    };
    // Within 0..1 the doubler takes the spread as it comes and a wet level of spread / 0.15 up to 1.
    // An immediate spread puts the doubler's spread and wet and the compensation at their targets at
    // once; otherwise each stays where it was and glides from there.
    for (const SpreadCase& c :
         {SpreadCase{0.0f, 1.41f}, SpreadCase{0.075f, 1.205f}, SpreadCase{0.15f, 1.0f}, SpreadCase{0.8f, 1.0f}}) {
        for (const bool immediate : {true, false}) {
            SpectralDelay delay(kBlock, kRate);
            const SpectralDelay before(kBlock, kRate);
            delay.setSpread(c.spread, immediate);
            EXPECT_NEAR(delay.getCompensationTarget(), c.expectedCompensation, 1e-5f) << c.spread;
            EXPECT_FLOAT_EQ(delay.getDoubler().getSpreadTarget(), c.spread) << c.spread;
            EXPECT_FLOAT_EQ(delay.getDoubler().getWetBlockSmoother().getTarget(), std::min(c.spread / 0.15f, 1.0f))
                << c.spread;
            const struct {
                const char* what;
                const SmoothedValue& set;
                const SmoothedValue& built;
            } glides[] = {
                {"compensation", delay.getCompensation(), before.getCompensation()},
                {"doubler spread", delay.getDoubler().getSpreadBlockSmoother(),
                 before.getDoubler().getSpreadBlockSmoother()},
                {"doubler wet", delay.getDoubler().getWetBlockSmoother(), before.getDoubler().getWetBlockSmoother()},
            };
            for (const auto& g : glides) {
                EXPECT_EQ(g.set.getCurrent(), immediate ? g.set.getTarget() : g.built.getCurrent())
                    << g.what << " at " << c.spread << (immediate ? " at once" : " gliding");
            }
        }
    }
    // The spread is a knob held to 0..1 first: past 1 (an infinity too) the doubler's spread is 1,
    // below 0 it is 0 with the doubler's wet at 0 and the compensation at 1.41.
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [spread, held, compensation] :
         {std::tuple{1.5f, 1.0f, 1.0f}, std::tuple{inf, 1.0f, 1.0f}, std::tuple{-0.5f, 0.0f, 1.41f},
          std::tuple{-inf, 0.0f, 1.41f}}) {
        SpectralDelay delay(kBlock, kRate);
        delay.setSpread(spread, true);
        EXPECT_EQ(delay.getDoubler().getSpreadTarget(), held) << spread;
        EXPECT_EQ(delay.getDoubler().getWetBlockSmoother().getTarget(), held) << spread;
        EXPECT_EQ(delay.getCompensationTarget(), compensation) << spread;
    }
    // As built: spread 0.5, so the doubler's wet at 1.
    const SpectralDelay built(kBlock, kRate);
    EXPECT_FLOAT_EQ(built.getDoubler().getSpreadTarget(), 0.5f);
    EXPECT_FLOAT_EQ(built.getDoubler().getWetBlockSmoother().getTarget(), 1.0f);
    struct AttackCase {
        float attack, expectedMakeUp;
    };
    for (const AttackCase& c :
         {AttackCase{0.0f, 1.0027f}, AttackCase{-1.0f, 1.0027f}, AttackCase{1.0f, 3.7f}, AttackCase{0.5f, 2.35f}}) {
        SpectralDelay delay(kBlock, kRate);
        delay.setAttack(c.attack);
        EXPECT_NEAR(delay.getMakeUpTarget(), c.expectedMakeUp, 1e-5f) << c.attack;
    }
    SpectralDelay delay(kBlock, kRate);
    delay.setLofi(1.0f);
    EXPECT_EQ(delay.getLofiCount(), 16); // bands 1 to 23 sound
    delay.setLofi(0.5f);
    EXPECT_EQ(delay.getLofiCount(), 8);
    // trunc(16 x) of the knob held to 0..1 first: past 1, an infinity too, at most 16 bands.
    for (const auto& [lofi, count] : {std::pair{0.3f, 4}, std::pair{1.5f, 16}, std::pair{2.4f, 16}, std::pair{9.0f, 16},
                                      std::pair{inf, 16}, std::pair{-0.5f, 0}, std::pair{-inf, 0}}) {
        delay.setLofi(lofi);
        EXPECT_EQ(delay.getLofiCount(), count) << lofi;
    }
}

// Every band's envelope rises with the attack: 0.5 s as built, the time as set, and at least 1 ms
// (0 and below rise in 1 ms). The delay time becomes every band's base length, t x fs samples,
// which each band then divides by its divisor (density 4 in reverse as built, all whole at density 1).
TEST(SpectralDelay, TheAttackReachesEveryBandAndTheDelayTimeEveryBandsLength) {
    const auto expectAttack = [](const SpectralDelay& delay, float seconds) {
        for (int j = 0; j < delay.getBandCount(); ++j) {
            ASSERT_EQ(delay.getBand(j).getEnvelope().getAttackCoefficient(), attackReleaseCoefficient(seconds, kRate))
                << seconds << " s, band " << j;
        }
    };
    SpectralDelay delay(kBlock, kRate);
    expectAttack(delay, 0.5f);
    EXPECT_NE(attackReleaseCoefficient(0.5f, kRate), attackReleaseCoefficient(0.45f, kRate));
    for (const auto& [attack, rise] : {std::pair{0.2f, 0.2f}, std::pair{0.0f, 0.001f}, std::pair{-1.0f, 0.001f},
                                       std::pair{0.0011f, 0.0011f}}) {
        delay.setAttack(attack);
        expectAttack(delay, rise);
    }

    delay.setDelayTime(0.3f);
    for (int j = 0; j < delay.getBandCount(); ++j) {
        EXPECT_EQ(delay.getBand(j).getDelay()->getLength(),
                  static_cast<int>(0.3f * kRate / delay.getBandDivisor(j)))
            << "band " << j;
    }
    delay.setDelayDensity(1);
    for (int j = 0; j < delay.getBandCount(); ++j) {
        EXPECT_EQ(delay.getBand(j).getDelay()->getLength(), static_cast<int>(0.3f * kRate)) << "band " << j;
    }
    // Every band's line holds 1.5 s (66151 samples at 44.1 kHz): a time of 1.4 s fits whole, 2 s
    // stops there, and so does band 0's divisor of 0 in the forward density 5.
    for (int j = 0; j < delay.getBandCount(); ++j) {
        EXPECT_EQ(delay.getBand(j).getDelay()->getMaxLength(), 66151) << "band " << j;
    }
    delay.setDelayTime(1.4f);
    EXPECT_EQ(delay.getBand(39).getDelay()->getLength(), static_cast<int>(1.4f * kRate));
    delay.setDelayTime(2.0f);
    EXPECT_EQ(delay.getBand(0).getDelay()->getLength(), 66151);
    EXPECT_EQ(delay.getBand(39).getDelay()->getLength(), 66151);
    delay.setDelayTime(0.3f);
    delay.setPattern(0);
    delay.setDelayDensity(5);
    EXPECT_EQ(delay.getBand(0).getDelay()->getLength(), 66151);
    EXPECT_EQ(delay.getBand(1).getDelay()->getLength(), static_cast<int>(0.3f * kRate / 2.0f));
}

// Lofi leaves the highest bands out of the sum: a 4 kHz tone, heard only by the top bands, sounds
// with Lofi 0 and is gone with Lofi 1 (only bands 1 to 23 sound), while a 300 Hz tone still sounds.
TEST(SpectralDelay, LofiLeavesTheHighestBandsOutOfTheSum) {
    constexpr double kPi = 3.14159265358979;
    const auto tailRms = [&](float lofi, double hz) {
        SpectralDelay delay(kBlock, kRate);
        delay.setDelayTime(0.05f);
        delay.setLofi(lofi);
        const int blocks = static_cast<int>(1.5f * kRate) / kBlock;
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
        double energy = 0.0;
        int counted = 0;
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] =
                    0.3f * static_cast<float>(std::sin(2.0 * kPi * hz * (b * kBlock + i) / kRate));
            }
            delay.process(in.data(), in.data(), outL.data(), outR.data());
            if (b >= blocks / 2) {
                for (const float x : outL) {
                    energy += static_cast<double>(x) * x;
                    ++counted;
                }
            }
        }
        return std::sqrt(energy / counted);
    };
    const double high = tailRms(0.0f, 4000.0);
    EXPECT_GT(high, 1e-3);
    EXPECT_LT(tailRms(1.0f, 4000.0), 0.02 * high);
    EXPECT_GT(tailRms(1.0f, 300.0), 0.5 * tailRms(0.0f, 300.0));
}

// The sum takes bands 1 to N - Lofi - 1, band 0 never. Forward density 4 gives divisor 4 to bands
// 24-27 alone, so at 1.2 s their echo comes at 0.3 s: Lofi 15/16 still sums band 24 and it is
// heard there, Lofi 1 (16 bands out, bands 1 to 23 summed) leaves that place silent. Forward
// density 5 gives band 0 divisor 0, the longest length its 1.5 s line holds, and every other band at
// most the 1.2 s; a 27 Hz burst that band 0 alone brings back at 1.5 s is not heard there.
TEST(SpectralDelay, TheSumTakesBandsOneToTheLastBelowTheLofiCount) {
    const auto run = [](int density, float lofi, const std::vector<float>& in) {
        SpectralDelay delay(kBlock, kRate);
        delay.setPattern(0);
        delay.setDelayDensity(density);
        delay.setDelayTime(1.2f);
        delay.setFeedback(0.0f);
        delay.setAttack(0.001f);
        delay.setSpread(0.0f, true); // the doubler's dry path alone: no doubled copies in time
        delay.setMix(1.0f, true);
        delay.setLofi(lofi);
        std::vector<float> out(in.size()), right(kBlock);
        for (std::size_t b = 0; b + kBlock <= in.size(); b += kBlock) {
            delay.process(&in[b], &in[b], &out[b], right.data());
        }
        return out;
    };
    const auto rms = [](const std::vector<float>& y, double fromSec, double toSec) {
        const auto from = static_cast<std::size_t>(fromSec * kRate), to = static_cast<std::size_t>(toSec * kRate);
        double energy = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            energy += static_cast<double>(y[i]) * y[i];
        }
        return std::sqrt(energy / static_cast<double>(to - from));
    };
    // A 20 ms noise burst: every band hears it.
    std::vector<float> burst(static_cast<std::size_t>(0.5f * kRate) / kBlock * kBlock, 0.0f);
    unsigned seed = 5;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.02f * kRate); ++i) {
        seed = seed * 1664525u + 1013904223u;
        burst[i] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    const double withBand24 = rms(run(4, 15.0f / 16.0f, burst), 0.3, 0.33);
    EXPECT_GT(withBand24, 1e-3);
    // What is left there is the ring of the earlier echoes (bands 6, 12, 17 and 23 at 0.15 s), about
    // a hundredth of band 24's.
    EXPECT_LT(rms(run(4, 1.0f, burst), 0.3, 0.33), 0.1 * withBand24);

    // Band 0 on its own, as the delay builds it, hears the burst and brings it back at 1.5 s.
    SpectralDelay layout(kBlock, kRate);
    SimpleDelayLine band0(kRate, 1.5f);
    band0.setFreq(layout.getBandCentreHz(0));
    band0.setQ(layout.getBandQ(0));
    band0.setDelaySamples(1.2f * kRate);
    band0.setRate(0.0f);
    band0.setFeedback(0.0f);
    band0.setAttack(0.001f);
    std::vector<float> low(static_cast<std::size_t>(1.8f * kRate) / kBlock * kBlock, 0.0f);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.2f * kRate); ++i) {
        low[i] = 0.5f * static_cast<float>(std::sin(2.0 * kPi * 27.0 * static_cast<double>(i) / kRate));
    }
    std::vector<float> alone(low.size());
    for (std::size_t i = 0; i < low.size(); ++i) {
        alone[i] = band0.process(0.5f * (low[i] + low[i]));
    }
    const double band0Echo = rms(alone, 1.55, 1.7);
    EXPECT_GT(band0Echo, 0.05);
    // The delay's own output there: band 0 left out of the sum, the other bands' echoes long gone.
    EXPECT_LT(rms(run(5, 0.0f, low), 1.55, 1.7), 0.01 * band0Echo);
}

// The two inputs apart: the bands hear their mean and each side adds its own dry input, so each side
// is a twin's fed the mean on both inputs, apart from the block's dry gain times its own input's
// difference from the mean.
TEST(SpectralDelay, TheBandsHearTheInputsMeanAndEachSideKeepsItsOwnDry) {
    SpectralDelay apart(kBlock, kRate), same(kBlock, kRate);
    for (SpectralDelay* d : {&apart, &same}) {
        d->setDelayTime(0.05f);
        d->setFeedback(0.5f);
        d->setAttack(0.01f);
        d->setMix(0.5f, true);
    }
    std::vector<float> l(kBlock), r(kBlock), m(kBlock), aL(kBlock), aR(kBlock), bL(kBlock), bR(kBlock);
    double wet = 0.0;
    for (int b = 0, n = 0; b < 300; ++b) {
        for (int i = 0; i < kBlock; ++i, ++n) {
            l[i] = b < 150 ? static_cast<float>(0.5 * std::sin(2.0 * kPi * 300.0 * n / kRate)) : 0.0f;
            r[i] = b < 60 ? 0.0f : static_cast<float>(0.3 * std::sin(2.0 * kPi * 1100.0 * n / kRate));
            m[i] = (l[i] + r[i]) * 0.5f;
        }
        apart.process(l.data(), r.data(), aL.data(), aR.data());
        same.process(m.data(), m.data(), bL.data(), bR.data());
        const float dry = apart.getDryGain().getCurrent();
        for (int i = 0; i < kBlock; ++i) {
            // A difference of two outputs: each side's sum rounds before the subtraction.
            ASSERT_NEAR(aL[i] - bL[i], dry * (l[i] - m[i]), 1e-6f) << b << " " << i;
            ASSERT_NEAR(aR[i] - bR[i], dry * (r[i] - m[i]), 1e-6f) << b << " " << i;
            wet += double(bR[i] - dry * m[i]) * (bR[i] - dry * m[i]);
        }
    }
    EXPECT_GT(wet, 1.0);
}

TEST(SpectralDelay, TheFeedbackTakesItsLoopHoldAndTheMixItsKnobs) {
    struct FeedbackCase {
        float feedback, expected;
    };
    for (const FeedbackCase& c : {FeedbackCase{0.3f, 0.3f}, FeedbackCase{-0.5f, -0.5f}, FeedbackCase{-2.0f, -1.0f},
                                  FeedbackCase{1.5f, 1.0f}, FeedbackCase{std::nanf(""), 0.0f},
                                  FeedbackCase{-std::numeric_limits<float>::infinity(), -1.0f}}) {
        SpectralDelay delay(kBlock, kRate);
        delay.setFeedback(c.feedback);
        for (int j = 0; j < delay.getBandCount(); ++j) {
            ASSERT_EQ(delay.getBand(j).getFeedback(), c.expected) << c.feedback << " band " << j;
        }
    }
    // The mix is a knob held to 0..1 first: past the wet end, an infinity too, it is the wet end, whose
    // dry gain is "t35"(0) (the bands' 1 s lines keep the wet path silent over the first block); past
    // the dry end it is the dry end, the dry path whole.
    const float inf = std::numeric_limits<float>::infinity();
    const float wetEnd = StandardTaper("t35").calc(0.0f);
    ASSERT_NE(StandardTaper("t35").calc(-1.0f), wetEnd);
    for (const auto& [mix, dry] : {std::pair{1.5f, wetEnd}, std::pair{inf, wetEnd}, std::pair{-0.5f, 1.0f},
                                   std::pair{-inf, 1.0f}}) {
        SpectralDelay delay(kBlock, kRate);
        delay.setMix(mix, true);
        std::vector<float> in(kBlock, 0.25f), outL(kBlock), outR(kBlock);
        delay.process(in.data(), in.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], 0.25f * dry) << mix << " at " << i;
        }
    }
}

TEST(SpectralDelay, DensityPatternsSetEachBandsDivisor) {
    SpectralDelay delay(kBlock, kRate);
    // Built with density 4 reversed.
    EXPECT_EQ(delay.getBandDivisor(0), 8.0f);
    EXPECT_EQ(delay.getBandDivisor(39), 1.0f);
    struct Case {
        int orientation, density, band;
        float expected;
    };
    const Case cases[] = {
        {0, 1, 0, 1.0f},  {0, 1, 39, 1.0f}, {1, 1, 20, 1.0f}, {0, 2, 19, 1.0f}, {0, 2, 20, 2.0f},
        {1, 2, 19, 2.0f}, {0, 3, 10, 8.0f}, {1, 3, 10, 1.0f}, {0, 4, 5, 1.0f},  {0, 4, 34, 8.0f},
        {0, 4, 39, 8.0f}, {0, 4, 7, 1.5f},  {1, 4, 33, 1.5f}, {0, 5, 0, 0.0f},  {1, 5, 11, 8.0f},
    };
    for (const Case& c : cases) {
        delay.setPattern(c.orientation);
        delay.setDelayDensity(c.density);
        EXPECT_EQ(delay.getBandDivisor(c.band), c.expected)
            << "orientation " << c.orientation << " density " << c.density << " band " << c.band;
    }
    // Orientation 2 and density 6 keep the divisors in place.
    delay.setPattern(0);
    delay.setDelayDensity(4);
    delay.setPattern(2);
    EXPECT_EQ(delay.getBandDivisor(34), 8.0f);
    delay.setDelayDensity(6);
    EXPECT_EQ(delay.getBandDivisor(34), 8.0f);
    // So do the other sides: density 0, and orientation -1 under density 1.
    delay.setDelayDensity(0);
    EXPECT_EQ(delay.getBandDivisor(34), 8.0f);
    delay.setPattern(-1);
    delay.setDelayDensity(1);
    EXPECT_EQ(delay.getBandDivisor(34), 8.0f);
}

// Every band's divisor in every density of both orientations, the whole of each table: a run
// given as "bands a-b: d" and the bands named apart, and density 5 band by band.
TEST(SpectralDelay, EveryDensityTableHoldsEachBandsDivisor) {
    using Table = std::array<float, 40>;
    const auto runs = [](std::initializer_list<std::pair<std::pair<int, int>, float>> spans, float rest) {
        Table t;
        t.fill(rest);
        for (const auto& [span, divisor] : spans) {
            for (int b = span.first; b <= span.second; ++b) {
                t[static_cast<std::size_t>(b)] = divisor;
            }
        }
        return t;
    };
    const Table forward[5] = {
        runs({}, 1.0f),
        runs({{{0, 19}, 1.0f}}, 2.0f),
        runs({{{0, 9}, 1.0f}, {{11, 19}, 2.0f}, {{21, 29}, 4.0f}}, 8.0f),
        runs({{{0, 5}, 1.0f}, {{7, 11}, 1.5f}, {{13, 16}, 2.0f}, {{18, 22}, 3.0f}, {{24, 27}, 4.0f}, {{29, 33}, 6.0f}},
             8.0f),
        {0, 2, 6, 1, 4, 6, 8, 2, 4, 2, 4, 2, 4, 2, 4, 8, 6, 1, 3, 8,
         2, 2, 8, 4, 1, 3, 8, 1, 2, 8, 4, 8, 8, 8, 8, 4, 2, 3, 1, 1},
    };
    const Table reverse[5] = {
        runs({}, 1.0f),
        runs({{{0, 19}, 2.0f}}, 1.0f),
        runs({{{0, 9}, 8.0f}, {{11, 19}, 4.0f}, {{21, 29}, 2.0f}}, 1.0f),
        runs({{{0, 5}, 8.0f}, {{7, 11}, 6.0f}, {{13, 16}, 4.0f}, {{18, 22}, 3.0f}, {{24, 27}, 2.0f}, {{29, 33}, 1.5f}},
             1.0f),
        {0, 1, 1, 2, 2, 3, 3, 4, 4, 6, 6, 8, 8, 6, 6, 4, 4, 3, 3, 2,
         2, 1, 1, 2, 2, 3, 3, 4, 4, 6, 6, 8, 8, 6, 6, 4, 4, 3, 3, 2},
    };
    SpectralDelay delay(kBlock, kRate);
    for (int orientation : {0, 1}) {
        delay.setPattern(orientation);
        for (int density = 1; density <= 5; ++density) {
            delay.setDelayDensity(density);
            const Table& expected = (orientation == 0 ? forward : reverse)[density - 1];
            for (int band = 0; band < 40; ++band) {
                EXPECT_EQ(delay.getBandDivisor(band), expected[static_cast<std::size_t>(band)])
                    << "orientation " << orientation << " density " << density << " band " << band;
            }
        }
    }
}

// A sine through the bands: the delayed resynthesis sits at the input frequency times
// 2^(pitch/12).
TEST(SpectralDelay, PitchMovesTheResynthesisFrequency) {
    for (int semitones : {0, 12, -12}) {
        SpectralDelay delay(kBlock, kRate);
        delay.setMix(1.0f, true);
        delay.setSpread(1.0f, true);
        delay.setFeedback(0.0f);
        delay.setDelayDensity(1);
        delay.setDelayTime(0.1f);
        delay.setPitch(semitones);
        std::vector<float> inL(kBlock), outL(kBlock), outR(kBlock), kept;
        for (int b = 0; b < 44100 / kBlock; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                inL[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 440.0 * (b * kBlock + i) / kRate));
            }
            delay.process(inL.data(), inL.data(), outL.data(), outR.data());
            if (b * kBlock >= 22050) {
                kept.insert(kept.end(), outL.begin(), outL.end());
            }
        }
        auto power = [&kept](double hz) {
            double re = 0.0;
            double im = 0.0;
            for (std::size_t i = 0; i < kept.size(); ++i) {
                re += kept[i] * std::cos(2.0 * kPi * hz * static_cast<double>(i) / kRate);
                im += kept[i] * std::sin(2.0 * kPi * hz * static_cast<double>(i) / kRate);
            }
            return re * re + im * im;
        };
        const double shifted = 440.0 * std::exp2(semitones / 12.0);
        for (double other : {220.0, 440.0, 880.0}) {
            if (other != shifted) {
                EXPECT_GT(power(shifted), 10.0 * power(other)) << semitones << " against " << other;
            }
        }
    }
}

// Pitch has no bound here: a pitch past an octave either way gives every band the ratio 2^(n/12)
// (two octaves up, 4). The attack is a knob, held to 0..1 before its law: past 1 (an infinity too)
// every band rises in 1 s with the make-up at 3.7, and a NaN leaves the last attack in force.
TEST(SpectralDelay, PitchPastAnOctaveIsTakenAsItComesAndTheAttackIsHeldToItsKnob) {
    for (const auto& [semitones, ratio] :
         {std::pair{24, 4.0f}, std::pair{-24, 0.25f}, std::pair{19, std::exp2(19.0f / 12.0f)},
          std::pair{-31, std::exp2(-31.0f / 12.0f)}}) {
        SpectralDelay delay(kBlock, kRate);
        delay.setPitch(semitones);
        for (int j = 0; j < delay.getBandCount(); ++j) {
            ASSERT_EQ(delay.getBand(j).getRatio(), ratio) << semitones << " semitones, band " << j;
        }
    }
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float before, attack, rise;
    } cases[] = {{0.2f, 2.0f, 1.0f}, {0.2f, 10.0f, 1.0f}, {0.2f, inf, 1.0f}, {0.2f, -inf, 0.001f},
                 {0.2f, nan, 0.2f}};
    for (const auto& c : cases) {
        SpectralDelay delay(kBlock, kRate);
        delay.setAttack(c.before);
        delay.setAttack(c.attack);
        EXPECT_EQ(delay.getMakeUpTarget(), 1.0f + 2.7f * c.rise) << c.attack;
        for (int j = 0; j < delay.getBandCount(); ++j) {
            ASSERT_EQ(delay.getBand(j).getEnvelope().getAttackCoefficient(), attackReleaseCoefficient(c.rise, kRate))
                << c.attack << " s, band " << j;
        }
    }
}

TEST(SpectralDelay, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {
        0.0f, 1.0f, 0.5f, -3.0f, 4.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    SpectralDelay delay(kBlock, kRate);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    int n = 0;
    for (float v : values) {
        delay.setAttack(v);
        delay.setDelayDensity(std::isfinite(v) ? static_cast<int>(v * 4.0f) : 9);
        delay.setDelayTime(v);
        delay.setFeedback(v);
        delay.setLofi(v);
        delay.setMix(v, false);
        delay.setPattern(std::isfinite(v) ? static_cast<int>(v) : -1);
        delay.setPitch(std::isfinite(v) ? static_cast<int>(v * 12.0f) : 0);
        delay.setSpread(std::isfinite(v) && std::fabs(v) < 10.0f ? v : 0.5f, false);
        AllocationCounter allocations;
        for (int b = 0; b < 100; ++b) {
            for (int i = 0; i < kBlock; ++i, ++n) {
                inL[i] = (n / 3000) % 2 == 1 ? std::sin(0.05f * static_cast<float>(n)) : 0.0f;
                inR[i] = 0.5f * inL[i];
            }
            delay.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << v;
                ASSERT_LT(std::fabs(outL[i]) + std::fabs(outR[i]), 100.0f) << v;
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
}


// The block against its steps written out, bit for bit, with the two inputs apart, from band voices
// and a doubler of our own built and set as the delay builds and sets its own (each band at the
// centre, Q and divisor it reads back): once a block the dry, wet, make-up and compensation glides;
// per sample the inputs' mean into every band from 1 up to the last one Lofi leaves, summed in band
// order, the sum under the make-up and wet gains into both doubler inputs, and each side's doubled
// output under the compensation over its dry input. A time change and the forward pattern midway.
TEST(SpectralDelay, TheBlockIsItsStepsWithTheInputsApart) {
    SpectralDelay delay(kBlock, kRate);
    const int count = delay.getBandCount();
    std::vector<SimpleDelayLine> bands;
    bands.reserve(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        bands.emplace_back(kRate, 1.5f);
        bands.back().setFreq(delay.getBandCentreHz(j));
        bands.back().setQ(delay.getBandQ(j));
        bands.back().setDelaySamples(kRate);
        bands.back().setFeedback(0.5f);
        bands.back().setRate(delay.getBandDivisor(j));
        bands.back().setAttack(0.5f);
    }
    Doubler doubler(kBlock, kRate, 0.1f);
    doubler.setLayers(1, false);
    doubler.setDry(1.0f, false);
    doubler.setWet(1.0f, false);
    doubler.setVariation(0.5f, false);
    doubler.setSpread(0.5f, false);
    doubler.setWet(1.0f, false);
    const auto forEachBand = [&](auto set) {
        for (SimpleDelayLine& band : bands) {
            set(band);
        }
    };
    delay.setDelayTime(0.05f);
    forEachBand([](SimpleDelayLine& band) { band.setDelaySamples(0.05f * kRate); });
    delay.setFeedback(0.6f);
    forEachBand([](SimpleDelayLine& band) { band.setFeedback(0.6f); });
    delay.setPitch(5);
    forEachBand([](SimpleDelayLine& band) { band.setRatio(std::exp2(5.0f / 12.0f)); });
    delay.setAttack(0.01f);
    forEachBand([](SimpleDelayLine& band) { band.setAttack(0.01f); });
    delay.setLofi(0.3f);
    const int end = count - 4;
    delay.setSpread(0.1f, false);
    doubler.setSpread(0.1f, false);
    doubler.setWet(0.1f / 0.15f, false);
    delay.setMix(0.7f, false);
    SmoothedValue dry = delay.getDryGain(), wet = delay.getWetGain(), makeUp = delay.getMakeUp(),
                  compensation = delay.getCompensation();
    EXPECT_EQ(compensation.getTarget(), 1.41f - 0.41f * 0.1f / 0.15f);
    constexpr int kBlocks = 300;
    float loudest = 0.0f;
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 100) {
            delay.setDelayTime(0.03f);
            forEachBand([](SimpleDelayLine& band) { band.setDelaySamples(0.03f * kRate); });
        }
        if (b == 200) {
            delay.setPattern(0);
            for (int j = 0; j < count; ++j) {
                bands[static_cast<std::size_t>(j)].setRate(delay.getBandDivisor(j));
            }
            EXPECT_EQ(delay.getBandDivisor(39), 8.0f);
        }
        for (int i = 0; i < kBlock; ++i) {
            const int n = b * kBlock + i;
            const bool playing = b % 100 < 30;
            l[static_cast<std::size_t>(i)] = playing ? 0.4f * std::sin(0.031f * static_cast<float>(n)) : 0.0f;
            r[static_cast<std::size_t>(i)] = playing ? 0.3f * std::sin(0.0077f * static_cast<float>(n) + 1.0f) : 0.0f;
        }
        delay.process(l.data(), r.data(), outL.data(), outR.data());
        const float d = dry.process(), w = wet.process(), gain = makeUp.process(), c = compensation.process();
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float m = (l[i] + r[i]) * 0.5f;
            float sum = 0.0f;
            for (int j = 1; j < end; ++j) {
                sum += bands[static_cast<std::size_t>(j)].process(m);
            }
            const float g = gain * w * sum;
            float wideL = 0.0f, wideR = 0.0f;
            doubler.processSample(g, g, wideL, wideR);
            loudest = std::max(loudest, std::fabs(wideR));
            ASSERT_EQ(outL[i], d * l[i] + c * wideL) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], d * r[i] + c * wideR) << "block " << b << " sample " << i;
        }
    }
    EXPECT_GT(loudest, 0.01f); // the bands sound
}

// The mix's dry and wet gains and the spread's width compensation stand at their new values at once
// with the init flag and step part of the way in the next block without it; the spread's doubler,
// heard in the output, likewise.
TEST(SpectralDelay, TheMixAndSpreadJumpWithTheFlagAndGlideWithout) {
    using Smoother = const SmoothedValue& (*)(const SpectralDelay&);
    struct Row {
        const char* name;
        void (*set)(SpectralDelay&, bool);
        Smoother smoother;
    };
    const Row rows[] = {
        {"setMix (dry)", [](SpectralDelay& d, bool f) { d.setMix(0.8f, f); },
         [](const SpectralDelay& d) -> const SmoothedValue& { return d.getDryGain(); }},
        {"setMix (wet)", [](SpectralDelay& d, bool f) { d.setMix(0.3f, f); },
         [](const SpectralDelay& d) -> const SmoothedValue& { return d.getWetGain(); }},
        {"setSpread (compensation)", [](SpectralDelay& d, bool f) { d.setSpread(0.05f, f); },
         [](const SpectralDelay& d) -> const SmoothedValue& { return d.getCompensation(); }},
    };
    const auto make = [] { return std::make_unique<SpectralDelay>(kBlock, kRate); };
    const auto run = [](SpectralDelay& d, int b) {
        std::vector<float> l = delaytest::noise(kBlock, 10u + static_cast<unsigned>(b)), r = l;
        d.process(l.data(), r.data(), l.data(), r.data());
        l.insert(l.end(), r.begin(), r.end());
        return l;
    };
    for (const Row& row : rows) {
        initflag::expectSmootherJumpsOrGlides(row.name, make, row.set, row.smoother, run);
    }
    initflag::expectJumpsAndGlideArrives(
        "setSpread",
        [] {
            auto d = std::make_unique<SpectralDelay>(kBlock, kRate);
            d->setMix(0.5f, true);
            d->setSpread(1.0f, true);
            return d;
        },
        [](SpectralDelay& d, bool f) { d.setSpread(0.05f, f); }, run, 100, 0, -1.0, 4);
}

} // namespace
