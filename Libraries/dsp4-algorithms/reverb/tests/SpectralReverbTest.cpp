#include <gtest/gtest.h>

#include <type_traits>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>
#include <utility>

#include "ReverbChecks.h"
#include "delay/Doubler/Doubler.h"
#include "dsp4-math/DelayBank.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/StandardTaper.h"
#include "reverb/SpectralReverb/SpectralReverb.h"
#include "tables/SpectralReverbTables.h"

// The mix and the spectral blend take the init flag; the decay, the tone and the whole-semitone pitch
// take their value alone.
static_assert(std::is_convertible_v<decltype(&SpectralReverb::setDecay), void (SpectralReverb::*)(float)>);
static_assert(std::is_convertible_v<decltype(&SpectralReverb::setSpectralBlend), void (SpectralReverb::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&SpectralReverb::setPitch), void (SpectralReverb::*)(int)>);
static_assert(std::is_convertible_v<decltype(&SpectralReverb::setTone), void (SpectralReverb::*)(float)>);
static_assert(std::is_convertible_v<decltype(&SpectralReverb::setMix), void (SpectralReverb::*)(float, bool)>);

namespace {

using namespace reverbtest;

TEST(SpectralReverb, TheBandGridHasFortyBandsFromTwentySixHertzToFiveKilohertz) {
    SpectralReverb s(kBlock, kRate);
    ASSERT_EQ(s.getBandCount(), 40);
    // The centres to a thousandth of a hertz, the Qs to their last decimal.
    EXPECT_NEAR(s.getBandHz(0), 26.613f, 0.0005f);
    EXPECT_NEAR(s.getBandQ(0), 3.609f, 0.0005f);
    EXPECT_NEAR(s.getBandHz(22), 1000.085f, 0.0005f);
    EXPECT_NEAR(s.getBandQ(22), 20.23f, 0.005f);
    EXPECT_NEAR(s.getBandHz(39), 4833.106f, 0.0005f);
    EXPECT_NEAR(s.getBandQ(39), 22.48f, 0.005f);
    EXPECT_LT(s.getBandHz(3), 80.0f);
    // Each voice's band-pass stands at its band's centre and Q.
    const struct {
        int band;
        float hz, q, qHalfUnit;
    } voices[] = {{0, 26.613f, 3.609f, 0.0005f}, {22, 1000.085f, 20.23f, 0.005f}, {39, 4833.106f, 22.48f, 0.005f}};
    for (const auto& v : voices) {
        EXPECT_NEAR(s.getVoice(v.band).getFilter().getFreq(), v.hz, 0.0005f) << v.band;
        EXPECT_NEAR(s.getVoice(v.band).getFilter().getQ(), v.q, v.qHalfUnit) << v.band;
    }
    for (int band = 0; band < s.getBandCount(); ++band) {
        EXPECT_FLOAT_EQ(s.getVoice(band).getFilter().getFreq(), s.getBandHz(band)) << band;
        EXPECT_FLOAT_EQ(s.getVoice(band).getFilter().getQ(), s.getBandQ(band)) << band;
    }
}

// Every band voice's envelope rises over 0.5 s and falls over 0.00001 s (a coefficient of 0.8964
// at 44100 Hz); Tone 0 leaves the top 16 bands out, so the last band run is band 23, at 1103 Hz.
TEST(SpectralReverb, TheBandVoicesEnvelopesAndToneZerosTopBand) {
    SpectralReverb s(kBlock, kRate);
    for (int band = 0; band < s.getBandCount(); ++band) {
        const AttackReleaseFilter& envelope = s.getVoice(band).getEnvelope();
        EXPECT_NEAR(envelope.getReleaseCoefficient(), 0.8964f, 5e-5f) << band;
        EXPECT_FLOAT_EQ(envelope.getReleaseCoefficient(), attackReleaseCoefficient(0.00001f, kRate)) << band;
        EXPECT_FLOAT_EQ(envelope.getAttackCoefficient(), attackReleaseCoefficient(0.5f, kRate)) << band;
    }
    s.setTone(0.0f);
    const int topRunBand = s.getBandCount() - s.getBandsCut() - 1;
    EXPECT_EQ(topRunBand, 23);
    EXPECT_NEAR(s.getBandHz(topRunBand), 1103.0f, 0.5f);
}

// One sample through the chain: each stage's first output is g x inGain x outGain of its input, so
// a unit impulse leaves the three stages as 0.54^3; the band voices' delays still hold silence.
// The band voices' base delays (samples, lowest band first), the chain's three delays and the ten
// control curves' endpoints (knob 0, 0.5, 1).
TEST(SpectralReverb, TheTablesHoldTheirListedValues) {
    const std::vector<float> delays = {0,     2435,  43019, 33832, 24341, 2341,  3803,  837,   3234,  43138,
                                       33661, 8326,  22738, 42487, 19460, 20471, 22964, 6673,  21475, 7230,
                                       10290, 32966, 29904, 13251, 40439, 21417, 16809, 8457,  16849, 37011,
                                       16091, 14305, 11299, 30464, 5767,  30522, 7143,  18612, 2640,  267};
    EXPECT_EQ(std::vector<float>(tables::kSpectralReverbBandDelaySamples.begin(),
                                 tables::kSpectralReverbBandDelaySamples.end()),
              delays);
    EXPECT_EQ(std::vector<float>(tables::kSpectralReverbChainDelaysSec.begin(),
                                 tables::kSpectralReverbChainDelaysSec.end()),
              (std::vector<float>{0.029705f, 0.061269f, 0.126099f}));
    const struct {
        const char* name;
        const std::array<float, 3>& curve;
        std::array<float, 3> ends;
    } curves[] = {
        {"band scale", tables::kSpectralReverbBandScaleTaper, {0.25f, 1.0f, 1.0f}},
        {"cloud decay", tables::kSpectralReverbCloudDecayTaper, {0.0f, 0.5f, 0.95f}},
        {"band feedback", tables::kSpectralReverbBandFeedbackTaper, {0.0f, 0.3f, 0.85f}},
        {"chain scale", tables::kSpectralReverbChainScaleTaper, {0.17f, 0.5f, 0.75f}},
        {"spectral direct", tables::kSpectralReverbSpectralDirectTaper, {0.0f, 0.7f, 1.25f}},
        {"spectral to cloud", tables::kSpectralReverbSpectralToCloudTaper, {0.2f, 1.0f, 0.0f}},
        {"chain to cloud", tables::kSpectralReverbChainToCloudTaper, {1.25f, 1.25f, 0.0f}},
        {"cloud mix", tables::kSpectralReverbCloudMixTaper, {0.8f, 0.8f, 0.0f}},
        {"wet scale", tables::kSpectralReverbWetScaleTaper, {2.75f, 2.0f, 1.5f}},
        {"dry to cloud", tables::kSpectralReverbDryToCloudTaper, {0.45f, 0.45f, 0.0f}},
    };
    for (const auto& c : curves) {
        EXPECT_EQ(c.curve, c.ends) << c.name;
    }
}

TEST(SpectralReverb, OneSampleRunsTheBandsAndTheChain) {
    SpectralReverb s(kBlock, kRate);
    float bands = 1.0f;
    float chained = 0.0f;
    s.processSample(1.0f, bands, chained);
    EXPECT_EQ(bands, 0.0f);
    EXPECT_NEAR(chained, 0.54f * 0.54f * 0.54f, 1e-5f);
    s.layoutBands();
    EXPECT_EQ(s.getBandCount(), 40);
}

// Each chain stage's own gains: all-pass 0.54, input sqrt(0.7084) = 0.841665 and output
// 1 / sqrt(0.7084) = 1.1881211, each the float nearest its root (the printed output figure's own
// float, 1.18812108, is a float step below 1 / sqrt(0.7084) = 1.18812114's, 1.18812120).
TEST(SpectralReverb, TheChainStagesGains) {
    const SpectralReverb s(kBlock, kRate);
    ASSERT_EQ(s.getChain().getVoiceCount(), 3);
    for (int k = 0; k < 3; ++k) {
        const DelayBankVoice& stage = s.getChain().getVoice(k);
        EXPECT_FLOAT_EQ(stage.paramA, 0.54f) << k;
        EXPECT_NEAR(stage.paramB, 0.841665, 5e-7) << k;
        EXPECT_EQ(stage.paramB, static_cast<float>(std::sqrt(0.7084))) << k;
        EXPECT_NEAR(stage.paramC, 1.1881211, 1e-7) << k;
        EXPECT_EQ(stage.paramC, static_cast<float>(1.0 / std::sqrt(0.7084))) << k;
    }
    // Each stage is built at its delay of 0.029705, 0.061269 or 0.126099 s (that many seconds times
    // fs in samples) with a line of up to three times it; the built Decay 0.5 then asks for half,
    // which the length reaches by a 0.05 s glide a sample: before the first block it still stands
    // at the whole delay.
    const float delaysSec[] = {0.029705f, 0.061269f, 0.126099f};
    const auto weight = [](float seconds) { return SmoothedValue(TimeConstantSec{seconds}, kRate).getInputWeight(); };
    for (int k = 0; k < 3; ++k) {
        const DelayBankVoice& stage = s.getChain().getVoice(k);
        EXPECT_EQ(stage.baseDelaySec, delaysSec[k]) << k;
        EXPECT_EQ(stage.baseDelaySamples, delaysSec[k] * kRate) << k;
        EXPECT_EQ(stage.maxDepthSec, 3.0f * delaysSec[k]) << k;
        EXPECT_EQ(stage.delaySmoother.getTarget(), 0.5f * delaysSec[k] * kRate) << k;
        EXPECT_EQ(stage.delaySmoother.getCurrent(), delaysSec[k] * kRate) << k;
        EXPECT_EQ(stage.delaySmoother.getInputWeight(), weight(0.05f)) << k;
        EXPECT_NE(stage.delaySmoother.getInputWeight(), weight(0.045f)) << k;
        EXPECT_NE(stage.delaySmoother.getInputWeight(), weight(0.055f)) << k;
    }
}

// As built: the cloud inside damps from 15,000 Hz (its hold of the 20,000 asked for) down to 70 Hz,
// at Tone 0.5 (4525 Hz) and the Decay law's 0.5 (comb feedback 0.8636), its chorus at 1.6 Hz; both
// output shelves sit at 3000 Hz, Q 0.707.
TEST(SpectralReverb, TheCloudAndTheShelvesAsBuilt) {
    const SpectralReverb s(kBlock, kRate);
    const CloudReverb& cloud = s.getCloud();
    expectBankCorners(cloud.getBankLeft(), 8, 15000.0f, 70.0f, kRate, "left bank");
    expectBankCorners(cloud.getBankRight(), 8, 15000.0f, 70.0f, kRate, "right bank");
    EXPECT_NEAR(cloud.getToneHz(), 4525.0f, 0.5f);
    EXPECT_NEAR(cloud.getDecayGain(), 0.8636f, 5e-5f);
    EXPECT_FLOAT_EQ(cloud.getChorus().getRate(), 1.6f);
    for (int side : {0, 1}) {
        EXPECT_EQ(s.getShelf(side).getFreqHz(), 3000.0f) << side;
        EXPECT_FLOAT_EQ(s.getShelf(side).getQ(), 0.707f) << side;
    }
}

// A new reverb rests at Decay 0.5 (full band delays, feedback 0.3), SpectralBlend 0.5 (its five
// gains at once, the cloud's mix 0.8) and Mix 0.5 (dry 1, wet 1), the cloud's chorus depth 0.09;
// the grid's constants are ln(10) 1000 / 107.939, log10(1.184414) times that, and 2^(2/3).
TEST(SpectralReverb, ANewReverbRestsAtItsStartSettings) {
    const SpectralReverb s(kBlock, kRate);
    EXPECT_EQ(s.getVoice(9).getDelay()->getLength(), 43138); // the full base delay: scale 1
    EXPECT_NEAR(s.getBandFeedback(), 0.3f, 5e-8f);
    EXPECT_EQ(s.getBandsCut(), 0);
    const struct {
        const SmoothedValue* smoother;
        float rest;
    } smoothers[] = {{s.getSmoothers()[0], 1.0f},  {s.getSmoothers()[1], 1.0f},   {s.getSmoothers()[2], 0.7f},
                     {s.getSmoothers()[3], 1.0f},  {s.getSmoothers()[4], 1.25f},  {s.getSmoothers()[5], 0.45f},
                     {s.getSmoothers()[6], 2.0f}};
    for (std::size_t k = 0; k < std::size(smoothers); ++k) {
        EXPECT_NEAR(smoothers[k].smoother->getTarget(), smoothers[k].rest, 5e-7f) << k;
    }
    // SpectralBlend's five gains are set at once; dry and wet are only targets.
    for (std::size_t k = 2; k < std::size(smoothers); ++k) {
        EXPECT_EQ(smoothers[k].smoother->getCurrent(), smoothers[k].smoother->getTarget()) << k;
    }
    // The cloud's own mix law at 0.8, and its chorus depth 0.09 of its 10 ms.
    for (const float mix : {0.8f, 0.79f, 0.81f}) {
        CloudReverb twin(kBlock, kRate);
        twin.setMix(mix, false);
        const bool same = twin.getDryGain() == s.getCloud().getDryGain() && twin.getWetGain() == s.getCloud().getWetGain();
        EXPECT_EQ(same, mix == 0.8f) << mix;
    }
    EXPECT_NEAR(static_cast<double>(s.getCloud().getChorus().getDepthSmoother().getTarget()) / 10.0, 0.09, 5e-9);
    // Given as a glide: the depth still stands where a cloud's own starts.
    EXPECT_EQ(s.getCloud().getChorus().getDepthSmoother().getCurrent(),
              CloudReverb(kBlock, kRate).getChorus().getDepthSmoother().getCurrent());
    EXPECT_NE(s.getCloud().getChorus().getDepthSmoother().getCurrent(),
              s.getCloud().getChorus().getDepthSmoother().getTarget());
    EXPECT_NEAR(s.getErbScale(), 21.33228f, 5e-6f);
    EXPECT_NEAR(s.getErbStart(), 1.567998f, 5e-7f);
    EXPECT_NEAR(s.getFreqDivisor(), 1.587401f, 5e-7f);
}

// The seven smoothers step once a block through a 49.73592 Hz one-pole at the block rate fs / N.
TEST(SpectralReverb, TheSmoothersStepOnceABlockAt49Point73592Hertz) {
    const SpectralReverb s(kBlock, kRate);
    const double blockRate = static_cast<double>(kRate) / kBlock;
    const auto weightAt = [blockRate](double hz) { return 1.0 - std::exp(-2.0 * M_PI * hz / blockRate); };
    for (const SmoothedValue* smoother : s.getSmoothers()) {
        EXPECT_GE(smoother->getInputWeight(), weightAt(49.735915) - 1e-7);
        EXPECT_LE(smoother->getInputWeight(), weightAt(49.735925) + 1e-7);
    }
}

TEST(SpectralReverb, ControlsFollowTheirCurves) {
    SpectralReverb s(kBlock, kRate);
    // Decay's band delay scale, read at band 9's delay: its base of 43,138 samples times the scale.
    const auto scaledLength = [](const SpectralReverb& r) { return float(r.getVoice(9).getDelay()->getLength()); };
    const auto lengthAt = [](float scale) { return float(static_cast<int>(scale * 43138.0f)); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NEAR(s.getPitchRatio(), 1.000578f, 5e-7f);
    EXPECT_NEAR(s.getShelfGainDb(), 12.8f, 1e-4f);
    // The ratios to their sixth decimal.
    s.setPitch(12);
    EXPECT_NEAR(s.getPitchRatio(), 2.001156f, 5e-7f);
    s.setPitch(-12);
    EXPECT_NEAR(s.getPitchRatio(), 0.500289f, 5e-7f);
    // Between the octaves the ratio follows the same power of two, a fifth up and a fourth down.
    s.setPitch(7);
    EXPECT_NEAR(s.getPitchRatio(), 1.499173f, 5e-7f);
    s.setPitch(-5);
    EXPECT_NEAR(s.getPitchRatio(), 0.749586f, 5e-7f);
    // Past the octaves on either side the same law, from any whole number of semitones.
    s.setPitch(13);
    EXPECT_NEAR(s.getPitchRatio(), 2.120151f, 5e-7f);
    s.setPitch(24);
    EXPECT_NEAR(s.getPitchRatio(), 4.002311f, 5e-7f);
    s.setPitch(-13);
    EXPECT_NEAR(s.getPitchRatio(), 0.472210f, 5e-7f);
    s.setPitch(-24);
    EXPECT_NEAR(s.getPitchRatio(), 0.250144f, 5e-7f);
    // Each ratio is the law's value rounded to float once, to the bit: formed in float on the way,
    // Pitch 4, 10 and -8 would land a float step off.
    for (const auto& [pitch, ratio] : std::vector<std::pair<int, float>>{
             {0, 1.00057781f}, {12, 2.00115561f}, {4, 1.26064897f}, {10, 1.7828269f}, {-8, 0.630324483f}}) {
        s.setPitch(pitch);
        EXPECT_EQ(s.getPitchRatio(), ratio) << "Pitch " << pitch;
    }
    expectSetterCases(
        {
            {"Tone 0.25, bands cut", [&] { s.setTone(0.25f); }, [&] { return float(s.getBandsCut()); }, 8.0f},
            // The count is the integer part of 16 - 32 x, not its nearest whole number: 7.68 cuts 7,
            // 9.6 cuts 9 and 15.68 cuts 15.
            {"Tone 0.26, bands cut", [&] { s.setTone(0.26f); }, [&] { return float(s.getBandsCut()); }, 7.0f},
            {"Tone 0.2, bands cut", [&] { s.setTone(0.2f); }, [&] { return float(s.getBandsCut()); }, 9.0f},
            {"Tone 0.01, bands cut", [&] { s.setTone(0.01f); }, [&] { return float(s.getBandsCut()); }, 15.0f},
            {"Tone 0, bands cut", [&] { s.setTone(0.0f); }, [&] { return float(s.getBandsCut()); }, 16.0f},
            {"Tone 0, shelf", [] {}, [&] { return s.getShelfGainDb(); }, -9.0f},
            {"Tone 0.499, shelf", [&] { s.setTone(0.499f); }, [&] { return s.getShelfGainDb(); }, 9.962f},
            {"Tone 0.5, bands cut", [&] { s.setTone(0.5f); }, [&] { return float(s.getBandsCut()); }, 0.0f},
            {"Tone 0.5, shelf", [] {}, [&] { return s.getShelfGainDb(); }, 10.0f},
            {"Tone 1, shelf", [&] { s.setTone(1.0f); }, [&] { return s.getShelfGainDb(); }, 24.0f},
            {"Tone 0.25, shelf", [&] { s.setTone(0.25f); }, [&] { return s.getShelfGainDb(); }, 0.5f},
            {"Tone 0.75, shelf", [&] { s.setTone(0.75f); }, [&] { return s.getShelfGainDb(); }, 17.0f},
            {"Tone 0.75, bands cut", [] {}, [&] { return float(s.getBandsCut()); }, 0.0f},
            {"Tone -0.25, bands cut", [&] { s.setTone(-0.25f); }, [&] { return float(s.getBandsCut()); }, 24.0f},
            {"Tone -0.25, shelf", [] {}, [&] { return s.getShelfGainDb(); }, -18.5f},
            {"Tone -3, bands cut past those that run", [&] { s.setTone(-3.0f); },
             [&] { return float(s.getBandsCut()); }, 112.0f},
            {"Tone -1e9, bands cut at the largest int", [&] { s.setTone(-1e9f); },
             [&] { return float(s.getBandsCut()); }, float(std::numeric_limits<int>::max())},
            {"Tone 1.5, shelf", [&] { s.setTone(1.5f); }, [&] { return s.getShelfGainDb(); }, 38.0f},
            // An infinite tone goes on along the count's law; the shelf, which has no gain for it,
            // keeps its last one.
            {"Tone -infinity, bands cut at the largest int", [&] { s.setTone(-INFINITY); },
             [&] { return float(s.getBandsCut()); }, float(std::numeric_limits<int>::max())},
            {"Tone -infinity, shelf kept", [] {}, [&] { return s.getShelfGainDb(); }, 38.0f},
            {"Tone infinity, bands cut", [&] {
                 s.setTone(0.25f);
                 s.setTone(INFINITY);
             },
             [&] { return float(s.getBandsCut()); }, 0.0f},
            {"Tone infinity, shelf kept", [] {}, [&] { return s.getShelfGainDb(); }, 0.5f},
            {"Decay 0, delay scale", [&] { s.setDecay(0.0f); }, [&] { return scaledLength(s); }, lengthAt(0.25f)},
            {"Decay 0, feedback", [] {}, [&] { return s.getBandFeedback(); }, 0.0f},
            {"Decay 0, chain length", [] {}, [&] { return s.getChain().getVoice(2).delaySmoother.getTarget(); },
             0.17f * 0.126099f * kRate},
            {"Decay 0, cloud", [] {}, [&] { return s.getCloud().getDecayGain(); }, 0.33f},
            {"Decay 1, delay scale", [&] { s.setDecay(1.0f); }, [&] { return scaledLength(s); }, lengthAt(1.0f)},
            {"Decay 1, feedback", [] {}, [&] { return s.getBandFeedback(); }, 0.85f},
            {"Decay 1, chain length", [] {}, [&] { return s.getChain().getVoice(0).delaySmoother.getTarget(); },
             0.75f * 0.029705f * kRate},
            {"Decay 0.25, delay scale", [&] { s.setDecay(0.25f); }, [&] { return scaledLength(s); }, lengthAt(0.625f)},
            {"Decay 0.25, feedback", [] {}, [&] { return s.getBandFeedback(); }, 0.15f},
            {"Decay 0.25, chain length", [] {}, [&] { return s.getChain().getVoice(1).delaySmoother.getTarget(); },
             0.335f * 0.061269f * kRate},
            {"Decay 0.75, delay scale", [&] { s.setDecay(0.75f); }, [&] { return scaledLength(s); }, lengthAt(1.0f)},
            {"Decay 0.75, feedback", [] {}, [&] { return s.getBandFeedback(); }, 0.575f},
            {"Decay 0.75, chain length", [] {}, [&] { return s.getChain().getVoice(1).delaySmoother.getTarget(); },
             0.625f * 0.061269f * kRate},
            {"Decay 9 (as 1), feedback", [&] { s.setDecay(9.0f); }, [&] { return s.getBandFeedback(); }, 0.85f},
            {"Decay NaN (as 0), feedback", [&] { s.setDecay(nan); }, [&] { return s.getBandFeedback(); }, 0.0f},
            {"Mix 0, dry", [&] { s.setMix(0.0f, true); }, [&] { return s.getDryTarget(); }, 1.0f},
            {"Mix 0, wet", [] {}, [&] { return s.getWetTarget(); }, StandardTaper("t35").calc(0.0f)},
            {"Mix 1, dry", [&] { s.setMix(1.0f, false); }, [&] { return s.getDryTarget(); },
             StandardTaper("t35").calc(0.0f)},
            {"Mix 1, wet", [] {}, [&] { return s.getWetTarget(); }, 1.0f},
            {"Mix 2, dry below 0", [&] { s.setMix(2.0f, true); }, [&] { return s.getDryTarget(); },
             StandardTaper("t35").calc(-2.0f)},
            // An infinity goes on along the law to a finite gain; a NaN is refused, the gains kept.
            {"Mix infinity, dry", [&] { s.setMix(INFINITY, true); }, [&] { return s.getDryTarget(); },
             StandardTaper("t35").calc(-INFINITY)},
            {"Mix -infinity, wet", [&] { s.setMix(-INFINITY, false); }, [&] { return s.getWetTarget(); },
             StandardTaper("t35").calc(-INFINITY)},
            {"Mix -infinity, dry", [] {}, [&] { return s.getDryTarget(); }, 1.0f},
            {"Mix NaN refused", [&] { s.setMix(nan, false); }, [&] { return s.getWetTarget(); },
             StandardTaper("t35").calc(-INFINITY)},
            {"Mix 0.5, dry", [&] { s.setMix(0.5f, false); }, [&] { return s.getDryTarget(); }, 1.0f},
            {"Mix 0.5, wet", [] {}, [&] { return s.getWetTarget(); }, 1.0f},
            {"Mix 0.25, wet", [&] { s.setMix(0.25f, false); }, [&] { return s.getWetTarget(); },
             StandardTaper("t35").calc(0.5f)},
            {"Mix 0.25, dry", [] {}, [&] { return s.getDryTarget(); }, 1.0f},
            {"Mix 0.75, dry", [&] { s.setMix(0.75f, true); }, [&] { return s.getDryTarget(); },
             StandardTaper("t35").calc(0.5f)},
            {"Mix 0.75, wet", [] {}, [&] { return s.getWetTarget(); }, 1.0f},
            {"Blend 1, to cloud", [&] { s.setSpectralBlend(1.0f, true); },
             [&] { return s.getSpectralToCloudTarget() + s.getChainToCloudTarget() + s.getDryToCloudTarget(); }, 0.0f},
            {"Blend 1, direct", [] {}, [&] { return s.getSpectralDirectTarget(); }, 1.25f},
            {"Blend 1, cloud mix", [] {}, [&] { return s.getCloud().getWetGain(); }, 0.0f},
            {"Blend 1, wet scale", [] {}, [&] { return s.getWetScaleTarget(); }, 1.5f},
            {"Blend 0, wet scale", [&] { s.setSpectralBlend(0.0f, false); }, [&] { return s.getWetScaleTarget(); },
             2.75f},
            {"Blend 0.25, direct", [&] { s.setSpectralBlend(0.25f, false); },
             [&] { return s.getSpectralDirectTarget(); }, 0.35f},
            {"Blend 0.25, to cloud", [] {}, [&] { return s.getSpectralToCloudTarget(); }, 0.6f},
            {"Blend 0.25, wet scale", [] {}, [&] { return s.getWetScaleTarget(); }, 2.375f},
            {"Blend 0.75, direct", [&] { s.setSpectralBlend(0.75f, false); },
             [&] { return s.getSpectralDirectTarget(); }, 0.975f},
            {"Blend 0.75, chain to cloud", [] {}, [&] { return s.getChainToCloudTarget(); }, 0.625f},
            {"Blend 0.75, dry to cloud", [] {}, [&] { return s.getDryToCloudTarget(); }, 0.225f},
            {"Blend 0.75, wet scale", [] {}, [&] { return s.getWetScaleTarget(); }, 1.75f},
            {"Blend 0.25, chain to cloud", [&] { s.setSpectralBlend(0.25f, false); },
             [&] { return s.getChainToCloudTarget(); }, 1.25f},
            {"Blend 0.25, dry to cloud", [] {}, [&] { return s.getDryToCloudTarget(); }, 0.45f},
            {"Blend 0.75, spectral to cloud", [&] { s.setSpectralBlend(0.75f, false); },
             [&] { return s.getSpectralToCloudTarget(); }, 0.5f},
        },
        5e-4f, 2e-5f);
    // The cloud's own mix along its curve: 0.8 at Blend 0.25 (cloud wet 1, dry "t20"(0.2 / 0.52)),
    // 0.4 at Blend 0.75 (cloud wet "t20"(0.4 / 0.52), dry 1).
    expectSetterCases(
        {
            {"Blend 0.25, cloud wet", [&] { s.setSpectralBlend(0.25f, false); },
             [&] { return s.getCloud().getWetGain(); }, 1.0f},
            {"Blend 0.25, cloud dry", [] {}, [&] { return s.getCloud().getDryGain(); }, 0.1270f},
            {"Blend 0.75, cloud wet", [&] { s.setSpectralBlend(0.75f, true); },
             [&] { return s.getCloud().getWetGain(); }, 0.4959f},
            {"Blend 0.75, cloud dry", [] {}, [&] { return s.getCloud().getDryGain(); }, 1.0f},
        },
        5e-5f);
}

// In process each of the seven gains takes one step a block: after n blocks it has gone
// 1 - (1 - w)^n of the way, w the weight of 49.73592 Hz at fs / N. Dry and wet are built at 0 and
// only given targets, so a new reverb's first block starts them from there.
TEST(SpectralReverb, TheSevenGainsStepOnceABlockInProcess) {
    SpectralReverb s(kBlock, kRate);
    const auto smoothers = s.getSmoothers();
    EXPECT_EQ(smoothers[0]->getCurrent(), 0.0f);
    EXPECT_EQ(smoothers[1]->getCurrent(), 0.0f);
    s.setMix(1.0f, false);
    s.setSpectralBlend(1.0f, false);
    const double from[7] = {0.0, 0.0, 0.7, 1.0, 1.25, 0.45, 2.0};
    const double to[7] = {0.0, 1.0, 1.25, 0.0, 0.0, 0.0, 1.5};
    const double keep = std::exp(-2.0 * M_PI * 49.73592 * kBlock / kRate);
    std::vector<float> zero(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    double left = 1.0;
    for (int b = 1; b <= 3; ++b) {
        s.process(zero.data(), zero.data(), outL.data(), outR.data());
        left *= keep;
        for (std::size_t k = 0; k < smoothers.size(); ++k) {
            EXPECT_NEAR(smoothers[k]->getTarget(), to[k], 5e-7) << "smoother " << k;
            EXPECT_NEAR(smoothers[k]->getCurrent(), to[k] + (from[k] - to[k]) * left, 2e-6)
                << "smoother " << k << ", block " << b;
        }
    }
}

// The setters reach the band voices and the shelves themselves: as built every voice feeds back 0.3
// at its full base delay and both shelves stand at 12.8 dB; Decay 0 gives every voice a quarter of
// its base delay (whole samples) and no feedback, Decay 0.25 five eighths and 0.15, Pitch 12 every
// voice the ratio 2.001156, Tone 0 both shelves -9 dB. A base delay past the voice's buffer
// (43,138 samples at 32 kHz) is held at its one second plus one sample.
TEST(SpectralReverb, TheSettersReachEveryVoiceAndBothShelves) {
    SpectralReverb s(kBlock, kRate);
    const auto expectVoices = [&](float scale, float feedback, const char* what) {
        for (int band = 0; band < s.getBandCount(); ++band) {
            const SimpleDelayLine& voice = s.getVoice(band);
            const float base = tables::kSpectralReverbBandDelaySamples[static_cast<std::size_t>(band)];
            EXPECT_EQ(voice.getDelay()->getLength(), static_cast<int>(scale * base)) << what << ", band " << band;
            EXPECT_NEAR(voice.getFeedback(), feedback, 5e-8f) << what << ", band " << band;
        }
    };
    const auto expectShelves = [&](float db, const char* what) {
        for (const int side : {0, 1}) {
            EXPECT_NEAR(s.getShelf(side).getGainDb(), db, 5e-5f) << what << ", side " << side;
        }
    };
    expectVoices(1.0f, 0.3f, "as built");
    expectShelves(12.8f, "as built");
    s.setDecay(0.0f);
    expectVoices(0.25f, 0.0f, "Decay 0");
    s.setDecay(0.25f);
    expectVoices(0.625f, 0.15f, "Decay 0.25");
    s.setTone(0.0f);
    expectShelves(-9.0f, "Tone 0");
    s.setTone(1.0f);
    expectShelves(24.0f, "Tone 1");
    for (int band = 0; band < s.getBandCount(); ++band) {
        EXPECT_NEAR(s.getVoice(band).getRatio(), 1.000578f, 5e-7f) << "as built, band " << band;
    }
    s.setPitch(12);
    for (int band = 0; band < s.getBandCount(); ++band) {
        EXPECT_NEAR(s.getVoice(band).getRatio(), 2.001156f, 5e-7f) << "Pitch 12, band " << band;
    }

    const SpectralReverb slow(kBlock, 32000.0f);
    EXPECT_EQ(slow.getVoice(9).getDelay()->getLength(), 32001);
    EXPECT_EQ(slow.getVoice(2).getDelay()->getLength(), 32001); // 43,019
    EXPECT_EQ(slow.getVoice(4).getDelay()->getLength(), 24341);
}

// At SpectralBlend 1 the cloud hears nothing, so with Mix 1 each side is the widened band sum
// alone: 1.7 x the doubler's side, times spectralDirect 1.25, times the wet gain 1 x wetScale 1.5
// x 0.85, plus the dry share. The band sum comes from a second reverb's one-sample step and the
// doubler is built as the reverb builds its own.
TEST(SpectralReverb, TheBandSumIsHeardAt1Point7AndTheWetTrim0Point85) {
    SpectralReverb reverb(kBlock, kRate);
    reverb.setSpectralBlend(1.0f, true);
    reverb.setMix(1.0f, true);
    const float dry = reverb.getDryTarget();
    SpectralReverb bands(kBlock, kRate);
    Doubler doubler(kBlock, kRate, 0.1f);
    doubler.setLayers(1, false);
    doubler.setDry(1.0f, false);
    doubler.setWet(1.0f, false);
    doubler.setVariation(0.5f, false);
    doubler.setSpread(1.0f, true);
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock), sum(kBlock), wideL(kBlock), wideR(kBlock);
    double largest = 0.0;
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.0627f * static_cast<float>(b * kBlock + i));
        }
        reverb.process(in.data(), in.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            float chained = 0.0f;
            bands.processSample(in[static_cast<std::size_t>(i)], sum[static_cast<std::size_t>(i)], chained);
        }
        doubler.processSampleBlock(sum.data(), sum.data(), kBlock, wideL.data(), wideR.data());
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float wet = 1.0f * 1.5f * 0.85f;
            ASSERT_EQ(outL[i], (1.25f * (1.7f * wideL[i])) * wet + dry * in[i]) << b << " " << i;
            ASSERT_EQ(outR[i], (1.25f * (1.7f * wideR[i])) * wet + dry * in[i]) << b << " " << i;
            largest = std::max(largest, static_cast<double>(std::fabs(wideL[i])));
        }
    }
    EXPECT_GT(largest, 1e-3); // the band sum is heard
}

// The band sum is voices 4 up to the last band the Tone leaves: all 36 at Tone 0.5, 28 at Tone 0.25
// (up to band 31), 20 at Tone 0 (up to band 23). The one-sample step's sum equals copies of those
// voices run here in band order, bit for bit, and the block form, heard alone at SpectralBlend 1
// and Mix 1, widens that sum: 1.25 x 1.7 x the doubler's side x 1.5 x 0.85, plus the dry share.
TEST(SpectralReverb, TheBandSumRunsVoicesFourUpToTheToneCut) {
    for (const auto& [tone, lastBand] : {std::pair{0.5f, 39}, std::pair{0.25f, 31}, std::pair{0.0f, 23}}) {
        SCOPED_TRACE(tone);
        SpectralReverb reverb(kBlock, kRate), twin(kBlock, kRate);
        for (SpectralReverb* r : {&reverb, &twin}) {
            r->setSpectralBlend(1.0f, true);
            r->setMix(1.0f, true);
            r->setTone(tone);
        }
        ASSERT_EQ(reverb.getBandCount() - reverb.getBandsCut() - 1, lastBand);
        // Copies of a third reverb's voices, which share its delay buffers: that one never runs.
        const SpectralReverb source(kBlock, kRate);
        std::vector<SimpleDelayLine> voices;
        for (int band = 4; band <= lastBand; ++band) {
            voices.push_back(source.getVoice(band));
        }
        Doubler doubler(kBlock, kRate, 0.1f);
        doubler.setLayers(1, false);
        doubler.setDry(1.0f, false);
        doubler.setWet(1.0f, false);
        doubler.setVariation(0.5f, false);
        doubler.setSpread(1.0f, true);
        const float dry = reverb.getDryTarget();
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock), sum(kBlock), wideL(kBlock), wideR(kBlock);
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const float t = static_cast<float>(b * kBlock + i);
                in[static_cast<std::size_t>(i)] = 0.2f * std::sin(0.0627f * t) + 0.2f * std::sin(0.6886f * t);
            }
            reverb.process(in.data(), in.data(), outL.data(), outR.data());
            for (std::size_t i = 0; i < in.size(); ++i) {
                float expected = 0.0f;
                for (SimpleDelayLine& voice : voices) {
                    expected += voice.process(in[i]);
                }
                float chained = 0.0f;
                twin.processSample(in[i], sum[i], chained);
                ASSERT_EQ(sum[i], expected) << "block " << b << ", sample " << i;
            }
            doubler.processSampleBlock(sum.data(), sum.data(), kBlock, wideL.data(), wideR.data());
            for (std::size_t i = 0; i < in.size(); ++i) {
                const float wet = 1.0f * 1.5f * 0.85f;
                ASSERT_EQ(outL[i], (1.25f * (1.7f * wideL[i])) * wet + dry * in[i]) << b << " " << i;
                ASSERT_EQ(outR[i], (1.25f * (1.7f * wideR[i])) * wet + dry * in[i]) << b << " " << i;
            }
        }
    }
}

// The block as its steps at the built settings (SpectralBlend 0.5, Mix 0.5 taken at once): the band
// sum and the chain's output of a twin's one-sample steps, the band sum widened by a doubler built as
// the reverb builds its own and lifted by 1.7, the cloud fed e x spectral + f x chain + g x mono
// (e 1, f 1.25, g 0.45) on each side and built and set as the reverb sets its own, its output through
// a 3000 Hz, Q 0.707 high shelf at 12.8 dB, plus d = 0.7 of the spectral side, times the wet gain
// 1 x 2 x 0.85, plus the dry input.
TEST(SpectralReverb, TheBlockIsItsStepsAtTheBuiltSettings) {
    SpectralReverb reverb(kBlock, kRate);
    reverb.setMix(0.5f, true);
    SpectralReverb twin(kBlock, kRate);
    Doubler doubler(kBlock, kRate, 0.1f);
    doubler.setLayers(1, false);
    doubler.setDry(1.0f, false);
    doubler.setWet(1.0f, false);
    doubler.setVariation(0.5f, false);
    doubler.setSpread(1.0f, true);
    CloudReverb cloud(kBlock, kRate);
    cloud.setMix(1.0f, false);
    cloud.setDepth(0.09f, false);
    cloud.setRateHz(1.6f, false);
    cloud.setHiDampFreq(20000.0f);
    cloud.setLoDampFreq(70.0f);
    cloud.setTone(0.5f);
    cloud.setDecay(0.5f); // and again as Decay 0.5's cloud decay: the same 0.5
    cloud.setMix(0.8f, false); // SpectralBlend 0.5's cloud mix
    SVHighShelf shelfL(0.0f, 3000.0f, 0.707f, kRate), shelfR(0.0f, 3000.0f, 0.707f, kRate);
    shelfL.setGainDB(28.0f * (0.6f - 0.5f) + 10.0f); // Tone 0.6's 12.8 dB
    shelfR.setGainDB(28.0f * (0.6f - 0.5f) + 10.0f);
    const float d = 0.7f, e = 1.0f, f = 1.25f, g = 0.45f, wet = 1.0f * 2.0f * 0.85f;
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), mono(kBlock), sum(kBlock),
        chained(kBlock), wideL(kBlock), wideR(kBlock), cloudInL(kBlock), cloudInR(kBlock), cloudOutL(kBlock),
        cloudOutR(kBlock);
    double largest = 0.0;
    for (int b = 0; b < 150; ++b) {
        for (std::size_t i = 0; i < inL.size(); ++i) {
            const float t = static_cast<float>(b * kBlock) + static_cast<float>(i);
            inL[i] = 0.3f * std::sin(0.0627f * t) + (i == 3 && b % 40 == 0 ? 0.5f : 0.0f);
            inR[i] = 0.2f * std::sin(0.0151f * t + 0.4f);
        }
        reverb.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < inL.size(); ++i) {
            mono[i] = (inL[i] + inR[i]) * 0.5f;
            twin.processSample(mono[i], sum[i], chained[i]);
        }
        doubler.processSampleBlock(sum.data(), sum.data(), kBlock, wideL.data(), wideR.data());
        for (std::size_t i = 0; i < inL.size(); ++i) {
            cloudInL[i] = e * (1.7f * wideL[i]) + f * chained[i] + g * mono[i];
            cloudInR[i] = e * (1.7f * wideR[i]) + f * chained[i] + g * mono[i];
        }
        cloud.process(cloudInL.data(), cloudInR.data(), cloudOutL.data(), cloudOutR.data());
        for (std::size_t i = 0; i < inL.size(); ++i) {
            const double left = (shelfL.processSample(cloudOutL[i]) + d * (1.7f * wideL[i])) * wet + inL[i];
            const double right = (shelfR.processSample(cloudOutR[i]) + d * (1.7f * wideR[i])) * wet + inR[i];
            ASSERT_EQ(outL[i], left) << "block " << b << ", sample " << i;
            ASSERT_EQ(outR[i], right) << "block " << b << ", sample " << i;
            largest = std::max(largest, std::fabs(left - inL[i]));
        }
    }
    EXPECT_GT(largest, 1e-2); // the wet side is heard
}

TEST(SpectralReverb, AnImpulseDecaysAndMixZeroPassesTheDrySignal) {
    SpectralReverb reverb(kBlock, kRate);
    reverb.setMix(1.0f, true);
    reverb.setDecay(0.0f);
    expectDecayingEnergy(impulseResponse(reverb, 200), "SpectralReverb");
    expectMixZeroPassesDry<SpectralReverb>("SpectralReverb", 40);
}

// The four lowest bands are never run and the rest are narrow: a 30 Hz sine leaves the band sum
// (heard alone at SpectralBlend 1 with the cloud's own mix at 0) near silent, while 440 Hz fills it.
TEST(SpectralReverb, ALowSineNeverReachesTheResynthesis) {
    const auto bandEnergy = [](float hz) {
        SpectralReverb s(kBlock, kRate);
        s.setSpectralBlend(1.0f, true);
        s.setMix(1.0f, true);
        const Stereo out = run(s, 120, [hz](int n) { return 0.5f * std::sin(6.2831853f * hz * n / kRate); });
        double e = 0.0;
        for (std::size_t i = out.left.size() / 2; i < out.left.size(); ++i) {
            e += double(out.left[i]) * out.left[i];
        }
        return e;
    };
    const double low = bandEnergy(30.0f);
    const double mid = bandEnergy(440.0f);
    EXPECT_GT(mid, 1.0);
    EXPECT_LT(low, mid * 1e-3);
}

// A pitch whose ratio is not a finite float is refused: the voices keep theirs and the reverb
// plays as its twin that never saw the value.
TEST(SpectralReverb, APitchWithoutAFiniteRatioIsRefused) {
    constexpr int kBlock = 64;
    const auto play = [](bool refused) {
        SpectralReverb reverb(kBlock, 44100.0f);
        reverb.setMix(1.0f, true);
        reverb.setPitch(7);
        std::vector<float> in(kBlock), left(kBlock), right(kBlock), out;
        for (int b = 0; b < 400; ++b) {
            if (b == 200 && refused) {
                reverb.setPitch(std::numeric_limits<int>::max());
            }
            for (int i = 0; i < kBlock; ++i) {
                in[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 440.0 * (b * kBlock + i) / 44100.0));
            }
            reverb.process(in.data(), in.data(), left.data(), right.data());
            out.insert(out.end(), left.begin(), left.end());
        }
        return out;
    };
    const std::vector<float> twin = play(false);
    const std::vector<float> refused = play(true);
    float loudest = 0.0f;
    for (std::size_t i = 0; i < twin.size(); ++i) {
        ASSERT_EQ(refused[i], twin[i]) << "sample " << i;
        loudest = std::fmax(loudest, std::fabs(twin[i]));
    }
    EXPECT_GT(loudest, 0.01f);
}

TEST(SpectralReverb, ASetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    using S = SpectralReverb;
    fuzzControls<S>(
        "SpectralReverb",
        {[](S& r, float v) { r.setDecay(v); }, [](S& r, float v) { r.setSpectralBlend(v, false); },
         [](S& r, float v) { r.setPitch(std::isfinite(v) ? int(std::fmax(-12.0f, std::fmin(12.0f, v))) : 0); },
         [](S& r, float v) { r.setTone(v); }, [](S& r, float v) { r.setMix(v, true); }});
}

} // namespace
