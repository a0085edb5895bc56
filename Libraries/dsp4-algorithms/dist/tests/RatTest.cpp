#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"
#include "DspMeasure.h"

#include "dist/Rat/Rat.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SlewLimiter.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/EndpointList.h"
#include "tables/RatTables.h"
#include "tables/fitted/RatCurves.h"

// The knobs take the init flag.
static_assert(std::is_same_v<decltype(&Rat::setDistortion), void (Rat::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Rat::setFilter), void (Rat::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Rat::setVolume), void (Rat::*)(float, bool)>);

namespace {

using drivetest::sine;
using dspmeasure::amplitudeAt;
using dspmeasure::peakOf;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr int kSettle = 22050; // half a second, skipped before a measure

std::vector<float> run(Rat& rat, const std::vector<float>& in) {
    return drivetest::runMono(rat, in, kBlock);
}

void setAll(Rat& rat, float distortion, float filter, float volume) {
    rat.setDistortion(distortion, true);
    rat.setFilter(filter, true);
    rat.setVolume(volume, true);
}

// The small-signal gain of the pedal at freqHz (the rails, slew limiter and diodes stay linear).
double smallSignalGain(float distortion, float filter, float volume, float freqHz, float amplitude) {
    Rat rat(kBlock, kRate);
    setAll(rat, distortion, filter, volume);
    const std::vector<float> out = run(rat, sine(2 * kSettle, freqHz, kRate, amplitude));
    return amplitudeAt(out, freqHz, kRate, kSettle) / amplitude;
}

// The magnitude of one of the pedal's linear sections at freqHz, measured by running a sine through it.
template <typename Section> double sectionGain(Section section, float freqHz) {
    const std::vector<float> in = sine(2 * kSettle, freqHz, kRate, 1.0f);
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        out[i] = section.processSample(in[i]);
    }
    return amplitudeAt(out, freqHz, kRate, kSettle);
}

struct ToneLowPass {
    OnePoleLpf lpf;
    float processSample(float x) { return lpf.process(x); }
};

double toneGain(float cutoffHz, float freqHz) {
    OnePoleLpf lpf(1000.0f, kRate);
    lpf.setFreqFast(cutoffHz);
    return sectionGain(ToneLowPass{lpf}, freqHz);
}

// The distortion knob's drive and response at its ends and its default, heard at the response's
// centre: drive x shelf x response x oversampling x tone low-pass at 20000 Hz x the 0.95 of volume 1.
TEST(Rat, DistortionSetsTheDriveAndTheOpAmpResponse) {
    struct Case {
        float knob;
        float drive;
        float peakDb;
        float peakHz;
        float q;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, 10465.0f, 0.64f},
        {0.5f, 18.855f, 19.743f, 1786.86f, 0.8784f},
        {1.0f, 220.4855f, 7.5f, 552.885f, 1.6f},
    };
    for (const Case& c : cases) {
        const double expected = c.drive * sectionGain(BqLowShelf(8.0f, 250.0f, 0.707f, kRate), c.peakHz) *
                                sectionGain(BqPeak2(c.peakDb, c.peakHz, c.q, kRate), c.peakHz) *
                                drivetest::oversamplingGain(5, 10, kBlock, c.peakHz, kRate) *
                                toneGain(20000.0f, c.peakHz) * 0.95;
        const float amplitude = 1e-4f / c.drive;
        EXPECT_NEAR(smallSignalGain(c.knob, 0.0f, 1.0f, c.peakHz, amplitude) / expected, 1.0, 0.05) << c.knob;
    }
}

// The drive and the op-amp response a block takes from the distortion knob: the drive, peak gain,
// centre and Q laws inside each of their six segments (linear between the knob's sixths), the knob
// held to 0..1 at both ends.
TEST(Rat, TheDriveAndTheOpAmpResponseFollowTheirLawsInsideEverySegment) {
    const float drive[] = {1.0f, 4.01415f, 10.8f, 18.855f, 38.46211f, 95.06635f, 220.4855f};
    // Half a unit of the finest endpoint's last digit, or two steps of a float where those are coarser.
    const auto driveTolerance = [](double value) { return std::max(5e-6, 2.4e-7 * value); };
    const float gain[] = {1.0f, 15.803f, 19.241f, 19.743f, 17.74f, 8.78f, 7.5f};
    const float freq[] = {10465.0f, 5229.17f, 2383.0f, 1786.86f, 1288.746f, 762.821f, 552.885f};
    const float q[] = {0.64f, 0.232f, 0.504f, 0.8784f, 0.947f, 1.271f, 1.6f};
    {
        const Rat unset(kBlock, kRate);
        EXPECT_EQ(unset.getOpAmpResponse().getGain(), 0.0f);
        EXPECT_EQ(unset.getOpAmpResponse().getFreq(), 500.0f);
        EXPECT_EQ(unset.getOpAmpResponse().getQ(), 0.707f);
    }
    const auto tunedAt = [](float knob) {
        auto pedal = std::make_unique<Rat>(kBlock, kRate);
        pedal->setDistortion(knob, true);
        std::vector<float> block(kBlock, 0.0f);
        pedal->process(block.data(), block.data());
        return pedal;
    };
    for (int segment = 0; segment < 6; ++segment) {
        for (double within : {0.25, 0.5, 0.75}) {
            const float knob = static_cast<float>((segment + within) / 6.0);
            const auto pedal = tunedAt(knob);
            const auto& r = pedal->getOpAmpResponse();
            const auto lerp = [&](const float* points) {
                return points[segment] + within * (points[segment + 1] - points[segment]);
            };
            EXPECT_NEAR(pedal->driveOf(knob), lerp(drive), driveTolerance(lerp(drive))) << knob;
            EXPECT_NEAR(r.getGain(), lerp(gain), 5e-4) << knob;
            EXPECT_NEAR(r.getFreq(), lerp(freq), 5e-4) << knob;
            EXPECT_NEAR(r.getQ(), lerp(q), 5e-5) << knob;
        }
    }
    const struct {
        float knob;
        int end;
    } ends[] = {{-0.5f, 0}, {0.0f, 0}, {1.0f, 6}, {1.5f, 6}};
    for (const auto& e : ends) {
        const auto pedal = tunedAt(e.knob);
        const auto& r = pedal->getOpAmpResponse();
        EXPECT_NEAR(pedal->driveOf(e.knob), drive[e.end], driveTolerance(drive[e.end])) << e.knob;
        EXPECT_NEAR(r.getGain(), gain[e.end], 5e-4) << e.knob;
        EXPECT_NEAR(r.getFreq(), freq[e.end], 5e-4) << e.knob;
        EXPECT_NEAR(r.getQ(), q[e.end], 5e-5) << e.knob;
    }
}

// Filter 0 leaves the tone low-pass at 20000 Hz, 1 brings it to 425 Hz; heard as the ratio of two
// settings, so the rest of the chain cancels.
// The fixed stages as built, each against one built from its figures: at the rate the 60 Hz op-amp
// high-pass, the +8 dB 250 Hz Q 0.707 shelf, the level follower (attack 0.01 s, release 0.0125 s) and
// the 5 Hz output high-pass; at five times it the 5 Hz diode coupling and the diode pair (1005 ohm,
// 8 pF, 2.52 nA, ideality 1.752, thermal voltage 0.0253 V).
// The block as its steps, on copies of the pedal's built stages: at the sample rate the drive
// (18.855 at distortion 0.5), the level follower on |f|, p = 0.0081 e, the bias h (49.6984 p up to
// 10.908794, 3.95122 x 102.169^p above), y = max(1, 175 p) (f + 1.25 h), then the +8 dB shelf, the
// 60 Hz high-pass and the response (+19.743 dB at 1786.86 Hz, Q 0.8784); five times up, the rails,
// the slew limit, the 5 Hz coupling and the diodes; down, the tone low-pass (3526 Hz at filter 0.5),
// the volume (0.95 at 1) and the 5 Hz output high-pass. Loud enough that the lift and the bias are
// well at work. From block 100 distortion, filter and volume glide, a step a block, through the
// pedal's laws.
TEST(Rat, TheBlockIsItsSteps) {
    // 0.2 keeps the bias on its straight part; 130 (over the first 100 blocks, 0.2 after) takes it up
    // its exponential branch, y up to about 1e31, which the op-amp stage takes as the law gives.
    for (const float amplitude : {0.2f, 130.0f}) {
        Rat pedal(kBlock, kRate);
        setAll(pedal, 0.5f, 0.5f, 1.0f);
        AttackReleaseFilter follower = pedal.getLevelFollower();
        BqLowShelf shelf = pedal.getOpAmpShelf();
        BqPeak2 response = pedal.getOpAmpResponse();
        response.setAllParameters(19.743f, 1786.86f, 0.8784f);
        BiQuadSection<float>::Step shelfStep(shelf);
        OnePoleLag::HighPassStep highPass(pedal.getOpAmpHighPass());
        CubicSpline<173, float> rails(tables::kRatRailCurve.rows, tables::kRatRailCurve.scale,
                                      tables::kRatRailCurve.lo, tables::kRatRailCurve.hi);
        SlewLimiter::Step slew(SlewLimiter(0.3f, 5.0f * kRate, 0.0f));
        OnePoleLag::HighPassStep coupling(pedal.getDiodeCoupling());
        DiodeClipper diodes = pedal.getDiodes();
        OnePoleLpf tone = pedal.getToneLowPass();
        tone.setFreqFast(3526.0f);
        OnePoleLag::HighPassStep outputHighPass(pedal.getOutputHighPass());
        UpDownSampler oversampler(kBlock, 5, 10);
        std::vector<float> in = sine(kBlock * 200, 330.0f, kRate, 0.2f);
        for (int i = 0; i < 100 * kBlock; ++i) {
            in[static_cast<std::size_t>(i)] *= amplitude / 0.2f;
        }
        std::vector<float> w(kBlock), up(5 * kBlock), out(kBlock);
        double largestLift = 1.0, largestY = 0.0;
        // From block 100 the three knobs glide, a step a block, through the pedal's laws.
        const auto law = [](const std::vector<float>& points) {
            TaperPiecewiseLinear t;
            t.init(tables::endpoints(points));
            return t;
        };
        const TaperPiecewiseLinear driveLaw = law(tables::kRatDriveGainTaper),
                                   peakDbLaw = law(tables::kRatPeakGainDbTaper),
                                   peakHzLaw = law(tables::kRatPeakFreqTaper), peakQLaw = law(tables::kRatPeakQTaper),
                                   cutoffLaw = law(tables::kRatFilterCutoffTaper),
                                   volumeLaw = law(tables::kRatVolumeTaper);
        SmoothedValue distortion = pedal.getDistortionSmoother(), filter = pedal.getFilterSmoother(),
                      volume = pedal.getVolumeSmoother();
        float drive = 18.855f, gain = 0.95f;
        for (int b = 0; b < 200; ++b) {
            if (b == 100) {
                pedal.setDistortion(0.8f, false);
                pedal.setFilter(0.2f, false);
                pedal.setVolume(0.6f, false);
                distortion.setTarget(0.8f);
                filter.setTarget(0.2f);
                volume.setTarget(0.6f);
            }
            if (b >= 100) {
                const float d = distortion.process();
                drive = driveLaw.calc(d);
                response.setAllParameters(peakDbLaw.calc(d), peakHzLaw.calc(d), peakQLaw.calc(d));
                tone.setFreqFast(std::min(0.5f * kRate, cutoffLaw.calc(filter.process())));
                gain = volumeLaw.calc(volume.process());
            }
            BiQuadSection<float>::Step responseStep(response);
            const float* x = in.data() + b * kBlock;
            for (int i = 0; i < kBlock; ++i) {
                const float f = drive * x[i];
                const float p = 0.0081f * follower.process(std::fabs(f));
                const float h = p <= 0.0f ? 0.0f : p <= 10.908794f ? 49.6984f * p : 3.95122f * std::pow(102.169f, p);
                const float lift = std::max(1.0f, 175.0f * p);
                largestLift = std::max(largestLift, static_cast<double>(lift));
                const float y = lift * (f + 1.25f * h);
                largestY = std::max(largestY, static_cast<double>(std::fabs(y)));
                w[i] = responseStep(highPass(shelfStep(y)));
            }
            responseStep.store(response);
            oversampler.getUpsampler().upsample(w.data(), up.data(), kBlock, 5);
            oversampler.getUpFilter()->process(up.data(), up.data() + 5 * kBlock, up.data());
            for (int i = 0; i < 5 * kBlock; ++i) {
                up[i] = diodes.process(coupling(slew(rails.calc(up[i]))));
            }
            oversampler.getDownFilter()->process(up.data(), up.data() + 5 * kBlock, up.data());
            oversampler.getDownsampler().downsample(up.data(), w.data(), kBlock, 5);
            for (int i = 0; i < kBlock; ++i) {
                w[i] = outputHighPass(tone.process(w[i]) * gain);
            }
            pedal.process(x, out.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(out[i], w[i]) << amplitude << ", block " << b << ", sample " << i;
            }
        }
        EXPECT_GT(largestLift, 2.0) << "the follower lifts the gain, " << amplitude;
        EXPECT_GT(largestY, amplitude > 1.0f ? 1e25 : 0.0) << "the bias's exponential branch";

    }
}

TEST(Rat, TheFixedStagesAreTheirFigures) {
    using drivetest::expectBuiltAs;
    Rat pedal(kBlock, kRate);
    const float up = 5.0f * kRate;
    drivetest::expectSamplerOf(pedal.getOversampler(), kBlock, 5, 10, "oversampler");
    expectBuiltAs(pedal.getOpAmpHighPass(), OnePoleLag(60.0f, kRate, 0.0f), "op-amp high-pass");
    expectBuiltAs(pedal.getOpAmpShelf(), BqLowShelf(8.0f, 250.0f, 0.707f, kRate), "op-amp shelf");
    expectBuiltAs(pedal.getLevelFollower(), AttackReleaseFilter(0.01f, 0.0125f, kRate), "level follower");
    expectBuiltAs(pedal.getOutputHighPass(), OnePoleLag(5.0f, kRate, 0.0f), "output high-pass");
    expectBuiltAs(pedal.getDiodeCoupling(), OnePoleLag(5.0f, up, 0.0f), "diode coupling");
    expectBuiltAs(pedal.getDiodes(), DiodeClipper(1005.0f, 8e-12f, 2.52e-9f, 1.752f, up, 0.0253f), "diode pair");
    // The tone low-pass as built, before a first block tunes it: half the rate.
    expectBuiltAs(pedal.getToneLowPass(), OnePoleLpf(0.5f * kRate, kRate), "tone low-pass as built");
}

TEST(Rat, FilterMovesTheToneLowPassFrom20000To425Hz) {
    for (float freq : {425.0f, 2000.0f, 6000.0f}) {
        const double open = smallSignalGain(0.0f, 0.0f, 1.0f, freq, 1e-4f);
        const double closed = smallSignalGain(0.0f, 1.0f, 1.0f, freq, 1e-4f);
        const double expected = toneGain(425.0f, freq) / toneGain(20000.0f, freq);
        EXPECT_NEAR(closed / open / expected, 1.0, 0.03) << freq;
    }
    // Half-way the taper stands on its fourth point, 3526 Hz.
    const double open = smallSignalGain(0.0f, 0.0f, 1.0f, 3526.0f, 1e-4f);
    const double half = smallSignalGain(0.0f, 0.5f, 1.0f, 3526.0f, 1e-4f);
    EXPECT_NEAR(half / open / (toneGain(3526.0f, 3526.0f) / toneGain(20000.0f, 3526.0f)), 1.0, 0.03);
}

// The filter's taper gives 20000 Hz at Filter 0, above half of a 32 kHz rate: the low-pass is held at
// 16000 Hz there, the same cutoff as the Filter position whose taper value is 16000 Hz. Heard as the
// ratio of the two settings at 12 kHz, where an unheld 20000 Hz pole would pass about 4 % more.
TEST(Rat, FilterCutoffIsHeldAtHalfTheSampleRate) {
    constexpr float rate = 32000.0f;
    constexpr float freq = 12000.0f;
    constexpr float amplitude = 1e-4f;
    constexpr int settle = 16000;
    const float atHalfRate = (20000.0f - 16000.0f) / ((20000.0f - 8500.0f) * 6.0f);
    ASSERT_NEAR(tables::kRatFilterCutoffTaper[0] +
                    (tables::kRatFilterCutoffTaper[1] - tables::kRatFilterCutoffTaper[0]) * 6.0f * atHalfRate,
                16000.0f, 0.01f);
    const auto gainAt = [&](float filter) {
        Rat rat(kBlock, rate);
        setAll(rat, 0.0f, filter, 1.0f);
        const std::vector<float> out = drivetest::runMono(rat, sine(2 * settle, freq, rate, amplitude), kBlock);
        return amplitudeAt(out, freq, rate, settle) / amplitude;
    };
    EXPECT_NEAR(gainAt(0.0f) / gainAt(atHalfRate), 1.0, 1e-3);
}

// The filter and volume laws inside their segments: the tone low-pass a block tunes (through the fast
// exponential) at the middle of each sixth of the filter knob, held to half a hertz of the law; the
// volume as heard against volume 1 (0.95) at the middle of each sixth, to half a unit of its points'
// last place.
TEST(Rat, TheFilterAndVolumeLawsHoldInsideEverySegment) {
    const float cutoffs[] = {20000.0f, 8500.0f, 5000.0f, 3526.0f, 1800.0f, 1000.0f, 425.0f};
    const double volumes[] = {0.0, 0.0114, 0.0477, 0.08, 0.2895, 0.495, 0.95};
    const auto weightAt = [](float hz) {
        OnePoleLpf lpf(1000.0f, kRate);
        lpf.setFreqFast(hz);
        return static_cast<double>(lpf.getInputWeight());
    };
    const double full = smallSignalGain(0.0f, 0.0f, 1.0f, 1000.0f, 1e-4f);
    for (int segment = 0; segment < 6; ++segment) {
        const float knob = static_cast<float>((segment + 0.5) / 6.0);
        Rat pedal(kBlock, kRate);
        pedal.setFilter(knob, true);
        std::vector<float> block(kBlock, 0.0f);
        pedal.process(block.data(), block.data());
        const float hz = 0.5f * (cutoffs[segment] + cutoffs[segment + 1]);
        EXPECT_NEAR(pedal.getToneLowPass().getInputWeight(), weightAt(hz),
                    0.5 * std::fabs(weightAt(hz + 0.5f) - weightAt(hz - 0.5f)))
            << knob;
        const double volume = 0.5 * (volumes[segment] + volumes[segment + 1]);
        EXPECT_NEAR(smallSignalGain(0.0f, 0.0f, knob, 1000.0f, 1e-4f) / full, volume / 0.95, 5e-5 / 0.95) << knob;
    }
}

TEST(Rat, VolumeZeroAndTheUnsetPedalAreSilent) {
    const std::vector<float> in = sine(8192, 440.0f, kRate, 0.5f);
    Rat volumeZero(kBlock, kRate);
    setAll(volumeZero, 1.0f, 0.5f, 0.0f);
    EXPECT_EQ(peakOf(run(volumeZero, in)), 0.0f);
    Rat unset(kBlock, kRate);
    EXPECT_EQ(peakOf(run(unset, in)), 0.0f);
    // Volume 0.5 is the taper's middle point.
    EXPECT_NEAR(smallSignalGain(0.0f, 0.0f, 0.5f, 1000.0f, 1e-4f) / smallSignalGain(0.0f, 0.0f, 1.0f, 1000.0f, 1e-4f),
                0.08 / 0.95, 0.002);
}

// The rails: the identity inside, flat onto -3.52136 and +3.48048 outside, with the end rows'
// slight slopes beyond the table.
TEST(Rat, RailCurveIsTheIdentityInsideAndFlatOutside) {
    CubicSpline<173, float> rails(tables::kRatRailCurve.rows, tables::kRatRailCurve.scale, tables::kRatRailCurve.lo,
                                  tables::kRatRailCurve.hi);
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},     {0.5f, 0.5f},       {-2.0f, -2.0f},     {3.3f, 3.3f},        {-3.3f, -3.3f},
        {4.4f, 3.48065f}, {-4.5f, -3.52152f}, {100.0f, 3.48430f}, {-100.0f, -3.5249f},
    };
    for (const auto& [x, y] : cases) {
        EXPECT_NEAR(rails.calc(x), y, 2e-3f) << x;
    }
    for (float x = -6.0f; x < 6.0f; x += 0.01f) {
        EXPECT_LE(rails.calc(x), rails.calc(x + 0.01f) + 1e-3f) << x;
    }
    // Its 173 knots over [-4.52, 4.48], at output scale 1.
    static_assert(std::is_same_v<std::remove_cv_t<decltype(tables::kRatRailCurve)>, tables::FittedSpline<173>>);
    EXPECT_EQ(tables::kRatRailCurve.lo, -4.52f);
    EXPECT_EQ(tables::kRatRailCurve.hi, 4.48f);
    EXPECT_EQ(tables::kRatRailCurve.scale, 1.0f);
}

// The three controls start at 0 and step once a block through 49.73592 Hz, passed on as they come.
TEST(Rat, TheControlGlidesStartAtZeroAndStepOnceABlock) {
    Rat pedal(kBlock, kRate);
    const float perBlock = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    for (const SmoothedValue* s :
         {&pedal.getDistortionSmoother(), &pedal.getFilterSmoother(), &pedal.getVolumeSmoother()}) {
        EXPECT_EQ(s->getCurrent(), 0.0f);
        EXPECT_EQ(s->getInputWeight(), perBlock);
    }
    pedal.setDistortion(0.3f, true);
    pedal.setFilter(1.7f, false);
    EXPECT_EQ(pedal.getDistortionSmoother().getCurrent(), 0.3f);
    EXPECT_EQ(pedal.getFilterSmoother().getTarget(), 1.7f);

    // Set live from 0, each glides one step ahead of each block, 1 - e^(-2 pi 49.73592 N / fs) of the
    // way a block, and the block's op-amp response and tone cutoff are the laws at that step.
    Rat glide(kBlock, kRate);
    glide.setDistortion(0.5f, false);
    glide.setFilter(1.0f, false);
    glide.setVolume(1.0f, false);
    const double keep = std::exp(-2.0 * 3.14159265358979 * 49.73592 * kBlock / kRate);
    std::vector<float> block(kBlock, 0.0f);
    for (int b = 1; b <= 12; ++b) {
        glide.process(block.data(), block.data());
        const double moved = 1.0 - std::pow(keep, b);
        const double d = 0.5 * moved;
        EXPECT_NEAR(glide.getDistortionSmoother().getCurrent(), d, 2e-6) << b;
        EXPECT_NEAR(glide.getFilterSmoother().getCurrent(), moved, 2e-6) << b;
        EXPECT_NEAR(glide.getVolumeSmoother().getCurrent(), moved, 2e-6) << b;
        // Over the peak tapers' second and third segments (knobs 1/6 to 1/2).
        const int segment = static_cast<int>(d * 6.0);
        const double at = d * 6.0 - segment;
        const double gains[] = {1.0, 15.803, 19.241, 19.743}, freqs[] = {10465.0, 5229.17, 2383.0, 1786.86};
        EXPECT_NEAR(glide.getOpAmpResponse().getGain(), gains[segment] + at * (gains[segment + 1] - gains[segment]),
                    2e-3) << b;
        EXPECT_NEAR(glide.getOpAmpResponse().getFreq(), freqs[segment] + at * (freqs[segment + 1] - freqs[segment]),
                    0.05) << b;
    }
}

// The lift ahead of the op-amp, of the level follower's value e with p = 0.0081 e: no bias at or below
// 0, 49.6984 p up to p = 10.908794 and 3.95122 x 102.169^p above (its exponent held at 18); the gain
// factor max(1, 175 p) leaves quiet playing (e below 1 / (175 x 0.0081), about 0.705) alone. The
// slew limiter's largest step at 44.1 kHz, 0.3 V/us at five times the rate, is 1.3605 a sample.
TEST(Rat, TheLevelLiftAndTheSlewStepFollowTheirLaws) {
    struct Case {
        float level;
        double bias;
        double lift;
    };
    const double p1 = 0.0081 * 100.0;
    const double pBreak = 10.908794;
    const Case cases[] = {
        {-5.0f, 0.0, 1.0},
        {0.0f, 0.0, 1.0},
        {0.5f, 49.6984 * 0.0081 * 0.5, 1.0},
        {100.0f, 49.6984 * p1, 175.0 * p1},
        {static_cast<float>(pBreak / 0.0081), 49.6984 * pBreak, 175.0 * pBreak},
        {1400.0f, 3.95122 * std::pow(102.169, 0.0081 * 1400.0), 175.0 * 0.0081 * 1400.0},
        {5000.0f, 3.95122 * std::pow(102.169, 18.0), 175.0 * 0.0081 * 5000.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Rat::levelBias(c.level), c.bias, 2e-6 * std::max(1.0, c.bias)) << c.level;
        EXPECT_NEAR(Rat::liftOf(c.level), c.lift, 2e-6 * c.lift) << c.level;
    }
    EXPECT_EQ(Rat::liftOf(1.0f / (175.0f * 0.0081f) - 0.01f), 1.0f);
    EXPECT_GT(Rat::liftOf(1.0f / (175.0f * 0.0081f) + 0.01f), 1.0f);
    EXPECT_NEAR(Rat(kBlock, kRate).getSlewStep(), 1.3605f, 5e-5f);
}

// Loud playing lifts the drive: the gain of a loud sine exceeds what the clipped small-signal
// path would give only through the follower, so compare the level ahead of the diodes indirectly
// by the output staying bounded while rising with level.
TEST(Rat, OutputIsBoundedAtEveryLevelAndRisesWithIt) {
    float previous = 0.0f;
    for (float db : {-60.0f, -20.0f, 0.0f, 20.0f, 40.0f}) {
        Rat rat(kBlock, kRate);
        setAll(rat, 1.0f, 0.0f, 1.0f);
        const float peak = peakOf(run(rat, sine(kRate, 220.0f, kRate, std::pow(10.0f, db / 20.0f))));
        EXPECT_LT(peak, 4.0f) << db;
        EXPECT_GE(peak, previous * 0.9f) << db;
        previous = peak;
    }
}

TEST(Rat, SilenceAfterLoudPlayingSettlesToSilence) {
    Rat rat(kBlock, kRate);
    setAll(rat, 1.0f, 0.5f, 1.0f);
    run(rat, drivetest::noise(22050, 7u));
    std::vector<float> out = run(rat, std::vector<float>(88200, 0.0f));
    out.erase(out.begin(), out.begin() + 66150);
    EXPECT_LT(peakOf(out), 1e-4f);
}

// Playing far louder than any useful level drives the op-amp stage's y past the largest float;
// held, it leaves the filters a charge that decays as their laws give, and seconds later a tone
// plays as on a pedal that never heard the burst.
TEST(Rat, AFarLouderBurstLeavesThePedalWhole) {
    const std::vector<float> tone = sine(3 * static_cast<int>(kRate), 220.0f, kRate, 0.2f);
    const auto tailOf = [&](Rat& rat) {
        std::vector<float> out = run(rat, tone);
        out.erase(out.begin(), out.end() - static_cast<int>(kRate) / 2);
        return amplitudeAt(out, 220.0f, kRate);
    };
    Rat fresh(kBlock, kRate), burst(kBlock, kRate);
    setAll(fresh, 1.0f, 0.5f, 1.0f);
    setAll(burst, 1.0f, 0.5f, 1.0f);
    for (const float amplitude : {1e3f, 1e6f}) {
        run(burst, sine(static_cast<int>(kRate) / 4, 220.0f, kRate, amplitude));
    }
    const double expected = tailOf(fresh);
    EXPECT_NEAR(tailOf(burst), expected, 0.02f * expected);
}

TEST(Rat, ImmediateSettersJumpAndOthersGlide) {
    const std::vector<float> in = sine(kBlock, 1000.0f, kRate, 1e-3f);
    Rat jump(kBlock, kRate);
    Rat glide(kBlock, kRate);
    setAll(jump, 0.0f, 0.0f, 1.0f);
    setAll(glide, 0.0f, 0.0f, 0.0f);
    glide.setVolume(1.0f, false);
    const float jumped = peakOf(run(jump, in));
    const float first = peakOf(run(glide, in));
    EXPECT_GT(jumped, 0.0f);
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.5f * jumped);
    for (int b = 0; b < 2000; ++b) {
        run(glide, in);
    }
    for (int b = 0; b < 2000; ++b) {
        run(jump, in);
    }
    EXPECT_NEAR(peakOf(run(glide, in)), peakOf(run(jump, in)), 0.02f * jumped);
}

// A setter passes its value on as it comes, a NaN as 0. The tapers behind the smoothers take the
// knob within 0..1, so a value set at once past an end sounds as that end; a glide towards such a
// value reaches the end sooner than a glide to the end itself (the block smoother moves 1 - 0.635
// of the way each block): Volume 1.5 from 0 is at full level from the third block on, Volume 1
// only approaches it.
TEST(Rat, SettersPassTheValueOnAndTakeNaNAsZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in = sine(8192, 440.0f, kRate, 0.3f);
    Rat nanVolume(kBlock, kRate);
    setAll(nanVolume, 0.5f, 0.5f, nan);
    EXPECT_EQ(peakOf(run(nanVolume, in)), 0.0f);
    Rat big(kBlock, kRate);
    Rat one(kBlock, kRate);
    setAll(big, 7.0f, 1.5f, 1e30f);
    setAll(one, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(run(big, in), run(one, in));

    Rat full(kBlock, kRate);
    setAll(full, 0.5f, 0.5f, 1.0f);
    const std::vector<float> reference = run(full, in);
    struct Case {
        float volume;
        int block;
        double lowest; // the block's level over the reference's
        double highest;
    };
    for (const Case& c : {Case{1.5f, 3, 0.99, 1.01}, Case{1.5f, 5, 0.99, 1.01}, Case{1.0f, 3, 0.0, 0.95}}) {
        Rat rat(kBlock, kRate);
        setAll(rat, 0.5f, 0.5f, 0.0f);
        rat.setVolume(c.volume, false);
        const std::vector<float> out = run(rat, in);
        const std::size_t from = static_cast<std::size_t>(c.block * kBlock);
        const double level =
            dspmeasure::rms(out, from, from + kBlock) / dspmeasure::rms(reference, from, from + kBlock);
        EXPECT_GE(level, c.lowest) << c.volume << " block " << c.block;
        EXPECT_LE(level, c.highest) << c.volume << " block " << c.block;
    }

    const float values[] = {nan, inf, -inf, -1.0f, 2.0f, 1e30f, 0.5f};
    for (bool onNoise : {true, false}) {
        const std::vector<float> signal = onNoise ? drivetest::noise(4096, 11u) : std::vector<float>(4096, 0.0f);
        for (float v : values) {
            for (bool immediate : {true, false}) {
                Rat rat(kBlock, kRate);
                setAll(rat, 0.5f, 0.5f, 0.5f);
                rat.setDistortion(v, immediate);
                rat.setFilter(v, immediate);
                rat.setVolume(v, immediate);
                EXPECT_LT(peakOf(run(rat, signal)), 4.0f) << v << " " << immediate << " " << onNoise;
            }
        }
    }
}

TEST(Rat, ProcessAllocatesNothing) {
    Rat rat(kBlock, kRate);
    setAll(rat, 0.5f, 0.5f, 0.5f);
    const std::vector<float> in = drivetest::noise(kBlock, 5u);
    std::vector<float> out(in.size());
    AllocationCounter allocations;
    rat.setDistortion(0.9f, false);
    rat.process(in.data(), out.data());
    EXPECT_EQ(allocations.count(), 0u);
}

// The distortion and the filter jump with the init flag and glide without it (the volume's flag is
// held above).
TEST(Rat, TheDistortionAndFilterJumpWithTheFlagAndGlideWithout) {
    drive_test::expectEachFlagJumpsOrGlides<Rat>(
        "Rat",
        [](int blockSize) {
            auto d = std::make_shared<Rat>(blockSize, kRate);
            setAll(*d, 0.4f, 0.4f, 0.4f);
            return d;
        },
        drive_test::monoIntoRun<Rat>, kBlock,
        {{"distortion", [](Rat& d, bool f) { d.setDistortion(0.9f, f); }},
         {"filter", [](Rat& d, bool f) { d.setFilter(0.9f, f); }}});
}

} // namespace
