#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DspMeasure.h"

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/HysteresisGate.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/SwellDetector.h"
#include "dynamicRange/ChromeGate/ChromeGate.h"
#include "dynamicRange/NoiseGate/NoiseGate.h"
#include "dynamicRange/NoiseGate/NoiseGatePalomar.h"
#include "dynamicRange/SlowAttack/SlowAttack.h"
#include "dynamicRange/VolumePedal/VolumePedal.h"
#include "dynamicRange/VolumeSwell/VolumeSwell.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kPi = 3.14159265f;

// A 200 Hz tone of the given amplitude: inside the gate's 40..800 Hz key band.
float tone(int i, float amplitude) {
    return amplitude * std::sin(2.0f * kPi * 200.0f * static_cast<float>(i) / kRate);
}

// Runs `samples` of a tone through the gate; returns the gain after the last one.
float gateGainAfter(ChromeGate& gate, int samples, float amplitude, int& clock) {
    for (int i = 0; i < samples; ++i, ++clock) {
        const float x = tone(clock, amplitude);
        gate.processSample(x, x);
    }
    return gate.getGain();
}

// A floor above 0 dB is taken as it is: the closed gate settles at its gain (12 dB: 3.98).
TEST(ChromeGate, OpensAboveTheThresholdAndClosesDownToTheFloor) {
    struct Case {
        float floorDb;
        float expectedFloor;
    };
    for (const Case& c : {Case{-40.0f, 0.01f}, Case{-100.0f, 1e-5f}, Case{12.0f, 3.9810717f}}) {
        ChromeGate gate(kBlock, kRate);
        gate.setThreshold(-50.0f);
        gate.setFloor(c.floorDb);
        int clock = 0;
        EXPECT_NEAR(gateGainAfter(gate, 4410, dspmeasure::fromDb(-20.0f), clock), 1.0f, 1e-3f) << c.floorDb;
        EXPECT_NEAR(gateGainAfter(gate, 44100 * 5, 0.0f, clock), c.expectedFloor, c.expectedFloor * 1e-2f) << c.floorDb;
    }
}

// Between the close level (-52.5 dB) and the threshold the detector keeps its state: an open
// gate stays open, a closed one stays closed.
TEST(ChromeGate, TheHysteresisBandKeepsTheState) {
    const float between = dspmeasure::fromDb(-47.0f); // the key envelope of this tone lies near -51 dB
    ChromeGate opened(kBlock, kRate);
    opened.setThreshold(-50.0f);
    int clock = 0;
    gateGainAfter(opened, 4410, dspmeasure::fromDb(-30.0f), clock);
    EXPECT_NEAR(gateGainAfter(opened, 22050, between, clock), 1.0f, 1e-3f);

    ChromeGate closed(kBlock, kRate);
    closed.setThreshold(-50.0f);
    closed.setFloor(-40.0f);
    clock = 0;
    gateGainAfter(closed, 44100, 0.0f, clock);
    EXPECT_LT(gateGainAfter(closed, 22050, between, clock), 0.2f);
}

// A threshold or a hysteresis that is not a number, and a floor whose gain is no finite number (a NaN,
// past about 770 dB, +infinity), are ignored and the last setting stays: the gate plays on sample for
// sample as its twin that never saw the value, through an opening, a collapse to the floor and a
// re-trigger. Kept, a NaN level would hold the detector where it stands and make the collapse NaN; a
// floor without a finite gain would become the smoother's target for good.
TEST(ChromeGate, SettingsWithoutAUsableLevelAreIgnored) {
    using Setter = void (ChromeGate::*)(const float&);
    const auto play = [](Setter hostile, float value) {
        ChromeGate gate(kBlock, kRate);
        gate.setThreshold(-50.0f);
        gate.setHysteresisDB(4.0f);
        gate.setFloor(-60.0f);
        if (hostile != nullptr) {
            (gate.*hostile)(value);
        }
        std::vector<float> out;
        int clock = 0;
        for (const auto& [samples, amplitude] : {std::pair{4410, 0.1f}, std::pair{44100, 0.0f}, std::pair{4410, 0.3f}}) {
            for (int i = 0; i < samples; ++i, ++clock) {
                const float x = tone(clock, amplitude);
                out.push_back(gate.processSample(x, x));
            }
        }
        return out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        Setter set;
        float value;
    } cases[] = {
        {"threshold", &ChromeGate::setThreshold, nan},
        {"hysteresis", &ChromeGate::setHysteresisDB, nan},
        {"floor", &ChromeGate::setFloor, nan},
        {"floor", &ChromeGate::setFloor, 800.0f},
        {"floor", &ChromeGate::setFloor, std::numeric_limits<float>::infinity()},
    };
    const std::vector<float> twin = play(nullptr, 0.0f);
    for (const auto& c : cases) {
        EXPECT_EQ(play(c.set, c.value), twin) << c.what << " " << c.value;
    }
}

// A closed gate at its floor whose key jumps while the slow envelope is still under the floor and
// the fast one already above 1.2 x floor re-triggers: the gain is set back to 1 and the smoother
// lifts it well off the floor, though the detector (threshold 0 dB) never opens.
TEST(ChromeGate, AFastRiseOutOfAQuietKeyRetriggersTheGain) {
    ChromeGate gate(kBlock, kRate);
    gate.setThreshold(0.0f);
    int clock = 0;
    ASSERT_NEAR(gateGainAfter(gate, 44100, 0.0f, clock), 0.01f, 1e-4f);
    float peak = 0.0f;
    for (int i = 0; i < 441; ++i) {
        peak = std::max(peak, gateGainAfter(gate, 1, dspmeasure::fromDb(-20.0f), clock));
    }
    EXPECT_GT(peak, 0.1f);
}

// The gate's chain with its own figures, sample for sample: the key through a 40 Hz lag taken off
// and an 800 Hz low-pass, rectified into a 0.01 s and a 0.018 s envelope; the detector opening at
// the threshold and closing 2.5 dB under it; a closed gate's gain collapsing by 15 x the fast
// envelope's distance from the close level while above 0.1 and by 3 x the slow one's below, set
// back to 1 when the slow envelope is under the floor and the fast one above 1.2 x it; the target
// smoothed over 0.001 s. A tone, silence and a burst out of the silence cover every branch.
// A hysteresis set after the threshold moves the close level to the threshold less it; before any
// threshold the detector keeps its built levels (-60 and -40 dB) and the close level is 0, until a
// hysteresis set alone works the levels out from the stored threshold, 0 dB. The key and the gated
// input are two signals.
TEST(ChromeGate, RunsItsKeyBandEnvelopesAndCollapseAsWritten) {
    struct Case {
        bool thresholdSet;
        float thresholdDb;
        float hysteresisDb;
    };
    for (const Case& c : {Case{true, -50.0f, 2.5f}, Case{true, -30.0f, 2.5f}, Case{true, -40.0f, 6.0f},
                          Case{false, 0.0f, 2.5f}, Case{false, 0.0f, 6.0f}}) {
        const float thresholdDb = c.thresholdDb;
        ChromeGate gate(kBlock, kRate);
        if (c.thresholdSet) {
            gate.setThreshold(thresholdDb);
        }
        if (c.hysteresisDb != 2.5f) {
            gate.setHysteresisDB(c.hysteresisDb);
        }
        gate.setFloor(-40.0f);
        OnePoleLag lag(40.0f, kRate, 0.0f);
        OnePoleLpf band(800.0f, kRate);
        OnePoleLpf fastEnvelope = OnePoleLpf::initFromTimeConstant(0.01f, kRate);
        OnePoleLpf slowEnvelope = OnePoleLpf::initFromTimeConstant(0.018f, kRate);
        OnePoleLpf smoother = OnePoleLpf::initFromTimeConstant(0.001f, kRate);
        HysteresisGate detector(-60.0f, -40.0f);
        const bool levelsSet = c.thresholdSet || c.hysteresisDb != 2.5f;
        if (levelsSet) {
            detector.setOpenDb(thresholdDb);
            detector.setCloseDb(thresholdDb - c.hysteresisDb);
        }
        const float closeLevel = levelsSet ? std::pow(10.0f, (thresholdDb - c.hysteresisDb) / 20.0f) : 0.0f;
        const float floorGain = std::pow(10.0f, -40.0f / 20.0f);
        float gain = 1.0f;
        int clock = 0;
        int segment = 0;
        for (const auto& [samples, amplitude] : {std::pair{8820, 0.1f}, std::pair{44100, 0.0f}, std::pair{4410, 0.002f},
                                                  std::pair{22050, 0.0f}, std::pair{2205, 0.3f}}) {
            // Before the last burst the gate is reset: the key filters, the envelopes and the gain
            // smoother start again from 0, while the detector's state and the gain stay.
            const bool afterReset = ++segment == 5;
            if (afterReset) {
                gate.reset();
                lag.reset();
                band.reset();
                fastEnvelope.reset();
                slowEnvelope.reset();
                smoother.reset();
            }
            for (int i = 0; i < samples; ++i, ++clock) {
                const float key = tone(clock, amplitude);
                const float high = key - lag.process(key);
                const float b = band.process(high);
                const float fast = fastEnvelope.processRectified(b);
                const float slow = slowEnvelope.processRectified(b);
                float target = 1.0f;
                if (detector.process(fast) == 0) {
                    if (gain > 0.1f) {
                        gain = (1.0f - std::fabs((closeLevel - fast) * 15.0f)) * gain;
                    } else {
                        gain = (1.0f - std::fabs((closeLevel - slow) * 3.0f)) * gain;
                        if (floorGain > slow && fast > 1.2f * floorGain) {
                            gain = 1.0f;
                        }
                    }
                    target = std::max(floorGain, gain);
                }
                gain = smoother.processRectified(target);
                // The gated input is a steady 1 kHz tone of its own, apart from the key: the key alone
                // drives the detector, and the gain falls on the input. After the reset through the
                // block form, the key one buffer with the output.
                const float x = 0.25f * std::cos(2.0f * kPi * 1000.0f * static_cast<float>(clock) / kRate);
                float y = key;
                if (afterReset) {
                    gate.process(&y, &x, &y, 1);
                } else {
                    y = gate.processSample(key, x);
                }
                ASSERT_EQ(y, gain * x) << thresholdDb << " dB, sample " << clock;
            }
        }
    }
}

TEST(VolumePedal, ThePositionGoesThroughTheChosenTaper) {
    struct Case {
        const char* name;
        const char* expectedTaper;
    };
    for (const Case& c : {Case{"t10", "t10"}, Case{"t15", "t15"}, Case{"t20", "t20"}, Case{"t25", "t25"},
                          Case{"t30", "t30"}, Case{"t35", "t35"}, Case{"t40", "t40"}, Case{"t45", "t45"},
                          Case{"T35", "t10"}, Case{"", "t10"}, Case{"t50", "t10"}}) {
        VolumePedal pedal(kBlock, kRate);
        pedal.setTaperType(c.name);
        pedal.setPedal(0.5f, true);
        std::vector<float> left(kBlock, 1.0f), right(kBlock, -0.5f);
        pedal.process(left.data(), right.data(), left.data(), right.data());
        const float expected = StandardTaper(c.expectedTaper).calc(0.5f);
        EXPECT_EQ(left.back(), expected) << c.name;
        EXPECT_EQ(right.back(), -0.5f * expected) << c.name;
    }
}

// Positions beyond the travel pass on unchanged (the taper's gain at 1.5, at -0.5); one whose gain
// would not be finite under some taper, or that is no finite number (-infinity has a finite gain
// under every taper, but would stay in the smoother for good), is refused and the last position
// stays.
TEST(VolumePedal, PositionsPassOnUnchangedUnlessTheirGainOverflows) {
    struct Case {
        float position;
        float heldPosition; // what the pedal then plays
    };
    for (const Case& c : {Case{1.5f, 1.5f}, Case{-0.5f, -0.5f}, Case{3.0f, 3.0f}, Case{1e9f, 0.25f},
                          Case{INFINITY, 0.25f}, Case{-INFINITY, 0.25f}, Case{NAN, 0.25f}}) {
        VolumePedal pedal(kBlock, kRate);
        pedal.setPedal(0.25f, true);
        pedal.setPedal(c.position, true);
        std::vector<float> left(kBlock, 1.0f), right(kBlock, 1.0f);
        pedal.process(left.data(), right.data(), left.data(), right.data());
        EXPECT_EQ(left.back(), StandardTaper("t30").calc(c.heldPosition)) << c.position;
    }
}

// The glide is four one-pole stages at 31.83 Hz, stepped per sample, then the "t30" taper: a move
// from full volume to 0.2 runs sample for sample as that smoother gives it.
TEST(VolumePedal, TheGlideIsAFourStageSmootherAt31Point83Hz) {
    VolumePedal pedal(kBlock, kRate);
    pedal.setPedal(0.2f, false);
    SmoothedValue4 reference(1.0f, 31.83f, kRate);
    reference.setTarget(0.2f, false);
    const StandardTaper t30("t30");
    for (int b = 0; b < 40; ++b) {
        std::vector<float> left(kBlock, 1.0f), right(kBlock, 0.5f);
        pedal.process(left.data(), right.data(), left.data(), right.data());
        for (int i = 0; i < kBlock; ++i) {
            const float gain = t30.calc(reference.process());
            ASSERT_EQ(left[static_cast<std::size_t>(i)], gain) << b << " " << i;
            ASSERT_EQ(right[static_cast<std::size_t>(i)], gain * 0.5f) << b << " " << i;
        }
    }
}

TEST(VolumePedal, StartsAtFullVolumeAndGlidesToANewPosition) {
    VolumePedal pedal(kBlock, kRate);
    std::vector<float> left(kBlock, 1.0f), right(kBlock, 1.0f);
    pedal.process(left.data(), right.data(), left.data(), right.data());
    EXPECT_NEAR(left.front(), 1.0f, 1e-6f);
    pedal.setPedal(0.0f, false);
    std::fill(left.begin(), left.end(), 1.0f);
    pedal.process(left.data(), right.data(), left.data(), right.data());
    EXPECT_GT(left.front(), 0.99f); // four stages: the glide starts flat
    EXPECT_LT(left.back(), left.front());
    pedal.setPedal(0.0f, true);
    std::fill(left.begin(), left.end(), 1.0f);
    pedal.process(left.data(), right.data(), left.data(), right.data());
    EXPECT_EQ(left.front(), 0.0f);
}

// A steady tone with no onset passes at full gain, delayed by the 40 ms look-ahead (2048
// samples at 44.1 kHz); a note after silence is muted at its start and swells in.
// The sensitivity and swell time apply to the detectors at once and take the value alone; the unit's
// handlers call them so. A flag parameter coming back fails to build here.
static_assert(std::is_same_v<decltype(&VolumeSwell::setSensitivity), void (VolumeSwell::*)(float)>,
              "VolumeSwell::setSensitivity takes the knob alone");
static_assert(std::is_same_v<decltype(&VolumeSwell::setSwellTime), void (VolumeSwell::*)(float)>,
              "VolumeSwell::setSwellTime takes the seconds alone");
static_assert(std::is_same_v<decltype(&SlowAttack::setAttack), void (SlowAttack::*)(float)>,
              "SlowAttack::setAttack takes the knob alone");
static_assert(std::is_same_v<decltype(&VolumeSwell::setSwellTaper), void (VolumeSwell::*)(int)>,
              "VolumeSwell::setSwellTaper takes the curve's index alone");
// The other gate and volume setters in the forms the units call: the chrome gate's decibels by
// const reference, the noise gates' values and preset index alone, the pedal with its flag and its
// taper name as a copy.
static_assert(std::is_same_v<decltype(&ChromeGate::setThreshold), void (ChromeGate::*)(const float&)>);
static_assert(std::is_same_v<decltype(&ChromeGate::setFloor), void (ChromeGate::*)(const float&)>);
static_assert(std::is_same_v<decltype(&ChromeGate::setHysteresisDB), void (ChromeGate::*)(const float&)>);
// The chrome gate is built from (block size, sample rate), runs a count of samples from a key and an
// input into an output or one sample at a time, and has no virtual operations.
static_assert(std::is_constructible_v<ChromeGate, int, float> && !std::is_polymorphic_v<ChromeGate>);
static_assert(std::is_same_v<decltype(&ChromeGate::process), void (ChromeGate::*)(const float*, const float*, float*, int)>);
static_assert(std::is_same_v<decltype(&ChromeGate::processSample), float (ChromeGate::*)(float, float)>);
static_assert(std::is_same_v<decltype(&ChromeGate::reset), void (ChromeGate::*)()>);
static_assert(std::is_same_v<decltype(&NoiseGateCore::setThresholdDB), void (NoiseGateCore::*)(float)>);
static_assert(std::is_same_v<decltype(&NoiseGateCore::setDepth), void (NoiseGateCore::*)(float)>);
static_assert(std::is_same_v<decltype(&NoiseGatePalomar::setPreset), void (NoiseGatePalomar::*)(int)>);
static_assert(std::is_same_v<decltype(&NoiseGatePalomar::setThresholdDB), void (NoiseGatePalomar::*)(float)>);
static_assert(std::is_same_v<decltype(&NoiseGatePalomar::setDepthKnob), void (NoiseGatePalomar::*)(float)>);
static_assert(std::is_same_v<decltype(&VolumePedal::setPedal), void (VolumePedal::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&VolumePedal::setTaperType), void (VolumePedal::*)(std::string)>);

TEST(VolumeSwell, ANoteAfterSilenceSwellsInOverTheSwellTime) {
    for (int taper : {0, 1, 2}) {
        VolumeSwell swell(kBlock, kRate);
        swell.setSwellTaper(taper);
        swell.setSwellTime(0.5f);
        const int total = 44100 * 2;
        const int noteStart = 22050;
        std::vector<float> in(static_cast<std::size_t>(total), 0.0f), out(in.size()), right(in.size());
        for (int i = noteStart; i < total; ++i) {
            in[static_cast<std::size_t>(i)] = tone(i, 0.5f);
        }
        for (int b = 0; b + kBlock <= total; b += kBlock) {
            swell.process(&in[b], &in[b], &out[b], &right[b]);
        }
        auto peak = [&](int from, int count) {
            float m = 0.0f;
            for (int i = from; i < from + count; ++i) {
                m = std::max(m, std::fabs(out[static_cast<std::size_t>(i)]));
            }
            return m;
        };
        const int heard = noteStart + 2048;                  // the note leaves the look-ahead
        EXPECT_LT(peak(heard, 441), 0.15f) << taper;         // a third of the note at most
        EXPECT_GT(peak(heard + 22050, 441), 0.49f) << taper; // well after the 0.5 s swell
        EXPECT_EQ(out, right) << taper;
    }
}

// The three curves of the swell ramp, sample for sample against a detector of their own: the "t20"
// taper of the ramp as it stands, the half smoothstep 0.5 x (3 - 2c) x c x c + 0.5 x c and the
// smootherstep ((6c - 15) x c + 10) x c x c x c of the "t25r" taper, each a product taken left to right
// (the powers taken first round apart). Each side has its own detector and ramp: the
// right input's note starts 0.3 s after the left's, softer, and each output follows its own input's
// detector alone (a right output ramped by the left detector, or taken from the left input, fails).
TEST(VolumeSwell, TheRampCurvesAreProductsTakenLeftToRight) {
    for (int taper : {0, 1, 2}) {
        VolumeSwell swell(kBlock, kRate);
        swell.setSwellTaper(taper);
        swell.setSwellTime(0.3f);
        const StandardTaper t20("t20");
        const StandardTaper t25r("t25r");
        const int total = kBlock * 1100; // about 1.6 s
        std::vector<float> inL(static_cast<std::size_t>(total), 0.0f), inR(inL.size(), 0.0f), outL(inL.size()),
            outR(inL.size());
        for (int i = 8192; i < total; ++i) {
            inL[static_cast<std::size_t>(i)] = tone(i, 0.5f);
        }
        for (int i = 8192 + 13230; i < total; ++i) {
            inR[static_cast<std::size_t>(i)] = tone(i, 0.2f);
        }
        for (int b = 0; b + kBlock <= total; b += kBlock) {
            swell.process(&inL[b], &inR[b], &outL[b], &outR[b]);
        }
        const auto expectSide = [&](const std::vector<float>& in, const std::vector<float>& out, const char* side) {
            SwellDetector reference(kRate, kBlock, 0.04f, -55.0f);
            reference.setRiseTime(0.3f);
            int ramped = 0;
            for (int i = 0; i < total; ++i) {
                float g = 0.0f;
                const float delayed = reference.process(in[static_cast<std::size_t>(i)], g);
                float shaped = 0.0f;
                if (taper == 0) {
                    shaped = t20.calc(g);
                } else if (taper == 1) {
                    const float c = std::clamp(g, 0.0f, 1.0f);
                    shaped = 0.5f * (3.0f - 2.0f * c) * c * c + 0.5f * c;
                } else {
                    const float c = std::clamp(t25r.calc(g), 0.0f, 1.0f);
                    shaped = ((6.0f * c - 15.0f) * c + 10.0f) * c * c * c;
                }
                ramped += (g > 0.0f && g < 1.0f) ? 1 : 0;
                ASSERT_EQ(out[static_cast<std::size_t>(i)], shaped * delayed)
                    << side << ", curve " << taper << ", sample " << i;
            }
            EXPECT_GT(ramped, 1000) << side << " " << taper; // the note did swell in
        };
        expectSide(inL, outL, "left");
        expectSide(inR, outR, "right");
        EXPECT_NE(outL, outR);
    }
}

// As built, before any setter: the detectors' -55 dB threshold and their own rise time, and the
// half-smoothstep curve (choice 1), sample for sample.
TEST(VolumeSwell, StartsAtMinus55DbWithTheHalfSmoothstepCurve) {
    VolumeSwell swell(kBlock, kRate);
    SwellDetector reference(kRate, kBlock, 0.04f, -55.0f);
    const int total = kBlock * 1400; // about two seconds
    std::vector<float> in(static_cast<std::size_t>(total), 0.0f), out(in.size()), right(in.size());
    for (int i = 8192; i < total; ++i) {
        in[static_cast<std::size_t>(i)] = tone(i, i < 40000 ? 0.004f : 0.3f);
    }
    for (int b = 0; b + kBlock <= total; b += kBlock) {
        swell.process(&in[b], &in[b], &out[b], &right[b]);
    }
    int ramped = 0;
    for (int i = 0; i < total; ++i) {
        float g = 0.0f;
        const float delayed = reference.process(in[static_cast<std::size_t>(i)], g);
        const float c = std::clamp(g, 0.0f, 1.0f);
        ramped += (g > 0.0f && g < 1.0f) ? 1 : 0;
        ASSERT_EQ(out[static_cast<std::size_t>(i)], (0.5f * (3.0f - 2.0f * c) * c * c + 0.5f * c) * delayed) << i;
    }
    EXPECT_GT(ramped, 1000);
}

// The setters hold their values to their ranges (sensitivity 0..1, swell time 0.1..4 s, curve 0..2),
// and the sensitivity sets the detectors' threshold (1 - knob) x 36 - 60 dB: -42 dB at 0.5, -24 dB at
// 0, -60 dB at 1. Each case runs sample for sample against a detector built with the expected
// threshold and rise time, over notes at about -46, -30 and -10 dB that each threshold tells apart.
TEST(VolumeSwell, SettersHoldTheirRangesAndTheSensitivitySetsTheThreshold) {
    struct Case {
        float sensitivity, swellTime;
        int curve;
        float thresholdDb, riseTime;
        int heldCurve;
    };
    const Case cases[] = {
        {0.5f, 0.3f, 1, -42.0f, 0.3f, 1},
        {-1.0f, 10.0f, 3, -24.0f, 4.0f, 2},
        {2.0f, 0.01f, -1, -60.0f, 0.1f, 0},
    };
    const StandardTaper t20("t20");
    const StandardTaper t25r("t25r");
    const int note = 17640; // 0.4 s
    std::vector<float> in;
    for (float amplitude : {0.005f, 0.03f, 0.3f}) {
        in.insert(in.end(), 13230, 0.0f); // 0.3 s of silence
        for (int i = 0; i < note; ++i) {
            in.push_back(tone(i, amplitude));
        }
    }
    in.resize(in.size() - in.size() % kBlock);
    for (const Case& c : cases) {
        VolumeSwell swell(kBlock, kRate);
        swell.setSensitivity(c.sensitivity);
        swell.setSwellTime(c.swellTime);
        swell.setSwellTaper(c.curve);
        std::vector<float> out(in.size()), right(in.size());
        for (std::size_t b = 0; b < in.size(); b += kBlock) {
            swell.process(&in[b], &in[b], &out[b], &right[b]);
        }
        SwellDetector reference(kRate, kBlock, 0.04f, -55.0f);
        reference.setThreshold(c.thresholdDb);
        reference.setRiseTime(c.riseTime);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            float g = 0.0f;
            const float delayed = reference.process(in[i], g);
            float shaped = 0.0f;
            if (c.heldCurve == 0) {
                shaped = t20.calc(g);
            } else if (c.heldCurve == 1) {
                const float x = std::clamp(g, 0.0f, 1.0f);
                shaped = 0.5f * (3.0f - 2.0f * x) * x * x + 0.5f * x;
            } else {
                const float x = std::clamp(t25r.calc(g), 0.0f, 1.0f);
                shaped = ((6.0f * x - 15.0f) * x + 10.0f) * x * x * x;
            }
            // Both sides: each detector takes the threshold and the rise time.
            differing += out[i] == shaped * delayed && right[i] == shaped * delayed ? 0u : 1u;
        }
        EXPECT_EQ(differing, 0u) << "sensitivity " << c.sensitivity << ", swell time " << c.swellTime << ", curve "
                                 << c.curve;
    }
}

// A sensitivity or swell time that is not a number changes nothing: the swell plays bit for bit as its
// twin that was not given it, over notes after silence (a NaN threshold would detect no note again,
// a NaN rise time would leave the next ramp not a number).
TEST(VolumeSwell, ANaNSettingChangesNothing) {
    using Setter = void (VolumeSwell::*)(float);
    const std::pair<const char*, Setter> setters[] = {{"sensitivity", &VolumeSwell::setSensitivity},
                                                      {"swell time", &VolumeSwell::setSwellTime}};
    std::vector<float> in;
    for (float amplitude : {0.05f, 0.3f}) {
        in.insert(in.end(), 13248, 0.0f);
        for (int i = 0; i < 17600; ++i) {
            in.push_back(tone(i, amplitude));
        }
    }
    for (const auto& [name, set] : setters) {
        VolumeSwell given(kBlock, kRate), twin(kBlock, kRate);
        for (VolumeSwell* swell : {&given, &twin}) {
            swell->setSensitivity(0.6f);
            swell->setSwellTime(0.2f);
        }
        (given.*set)(std::nanf(""));
        std::vector<float> a(in.size()), b(in.size()), right(in.size());
        for (std::size_t at = 0; at + kBlock <= in.size(); at += kBlock) {
            given.process(&in[at], &in[at], &a[at], &right[at]);
            twin.process(&in[at], &in[at], &b[at], &right[at]);
        }
        EXPECT_EQ(a, b) << name;
    }
}

// The threshold (1 - knob) x 36 - 60 dB takes 1 - knob in double precision before it is rounded to
// a float: at a knob of 0.002 that is -24.0720005 dB, where the same steps in float give
// -24.0719986. Both detectors take it.
TEST(VolumeSwell, BothDetectorsTakeTheThresholdWorkedInDouble) {
    for (const float knob : {0.002f, 0.007f, 0.3f, 0.5f, 0.9f}) {
        VolumeSwell swell(kBlock, kRate);
        swell.setSensitivity(knob);
        const auto expected = static_cast<float>((1.0 - static_cast<double>(knob)) * 36.0 - 60.0);
        EXPECT_EQ(swell.getLeftDetector().getThresholdDb(), expected) << knob;
        EXPECT_EQ(swell.getRightDetector().getThresholdDb(), expected) << knob;
    }
    VolumeSwell apart(kBlock, kRate);
    apart.setSensitivity(0.002f);
    EXPECT_NE(apart.getLeftDetector().getThresholdDb(), (1.0f - 0.002f) * 36.0f - 60.0f);
    EXPECT_NEAR(apart.getLeftDetector().getThresholdDb(), -24.072f, 5e-4f);
}

// The attack knob sets how fast a note builds up: with knob 1 (1 s) the first 50 ms of a tone
// carry far less energy than with knob 0 (1 ms).
TEST(SlowAttack, TheAttackKnobSlowsTheBuildUpOfANote) {
    auto earlyEnergy = [](float knob) {
        SlowAttack attack(kBlock, kRate);
        attack.setAttack(knob);
        double energy = 0.0;
        for (int i = 0; i < 2205; ++i) {
            const float y = attack.process(tone(i, 0.5f));
            energy += static_cast<double>(y) * y;
        }
        return energy;
    };
    const double fast = earlyEnergy(0.0f);
    const double slow = earlyEnergy(1.0f);
    EXPECT_GT(fast, 0.0);
    EXPECT_LT(slow, 0.2 * fast);
    EXPECT_EQ(earlyEnergy(7.0f), slow); // limited to the knob's travel
    EXPECT_EQ(earlyEnergy(-1.0f), fast);
}

// The slow attack is the track sum of a bank of three bands per step of four ERB numbers up to
// 8 kHz, built for the whole-hertz rate, whose followers take the "t20" attack of the knob: 0 s
// raised to 1 ms by the bank at knob 0, 1 s at knob 1. Bit for bit such a bank, at a rate with a
// fraction of a hertz.
TEST(SlowAttack, IsTheTrackSumOfAnErbBankWithTheKnobsAttack) {
    const StandardTaper t20("t20");
    struct Case {
        float knob;
        float attackSec;
    };
    for (const Case& c : {Case{0.0f, 0.001f}, Case{0.5f, t20.calc(0.5f)}, Case{1.0f, 1.0f}}) {
        SlowAttack attack(kBlock, 44100.7f);
        attack.setAttack(c.knob);
        ComplexFilterBank bank(kBlock, 44100.0f, 3.0f, 4.0f, 8000.0f);
        bank.setAll(c.attackSec);
        for (int i = 0; i < 441; ++i) {
            const float x = tone(i, 0.5f) + tone(3 * i, 0.2f);
            ASSERT_EQ(attack.process(x), bank.processTrack(x)) << c.knob << " sample " << i;
        }
    }
}

// Each band follows its own envelope: a 200 Hz note held until it has swelled in keeps its level when
// a 1 kHz note starts beside it, while the new note swells in with the knob's attack, 1 s at knob 1
// (its first 50 ms far below its level a few seconds on), and almost at once at knob 0 (1 ms).
TEST(SlowAttack, ASecondNoteInAnotherBandSwellsInWhileTheFirstKeepsItsLevel) {
    const int onset = 4 * static_cast<int>(kRate);
    const int length = onset + 4 * static_cast<int>(kRate);
    const auto window = [](const std::vector<float>& v, int from, float seconds) {
        const auto first = v.begin() + from;
        return std::vector<float>(first, first + static_cast<int>(seconds * kRate));
    };
    for (const float knob : {1.0f, 0.0f}) {
        SlowAttack attack(kBlock, kRate);
        attack.setAttack(knob);
        std::vector<float> out(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float second = i < onset ? 0.0f : 0.3f * std::sin(2.0f * kPi * 1000.0f * t);
            out[static_cast<std::size_t>(i)] = attack.process(0.3f * std::sin(2.0f * kPi * 200.0f * t) + second);
        }
        const double firstBefore = dspmeasure::amplitudeAt(window(out, onset - 8820, 0.2f), 200.0, kRate);
        const double firstAfter = dspmeasure::amplitudeAt(window(out, onset + 2205, 0.2f), 200.0, kRate);
        const double secondEarly = dspmeasure::amplitudeAt(window(out, onset, 0.05f), 1000.0, kRate);
        const double secondLate = dspmeasure::amplitudeAt(window(out, length - 8820, 0.2f), 1000.0, kRate);
        EXPECT_GT(firstBefore, 0.05) << knob;
        EXPECT_NEAR(dspmeasure::toDb(firstAfter / firstBefore), 0.0, 0.5) << knob;
        EXPECT_GT(secondLate, 0.05) << knob;
        if (knob == 1.0f) {
            EXPECT_LT(secondEarly, 0.25 * secondLate) << "swells in";
        } else {
            EXPECT_GT(secondEarly, 0.7 * secondLate) << "starts at once";
        }
    }
}

} // namespace
