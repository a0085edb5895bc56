#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StereoAmpChecks.h"

#include "amp/Halvard/Halvard.h"

namespace {


using namespace stereoamp;

// The largest grid-bias shift of either half while a 200 Hz tone of this amplitude plays through the
// power amp alone for 0.2 s.
template <typename PowerAmp> float largestShift(PowerAmp& amp, float amplitude) {
    float shift = 0.0f;
    for (int i = 0; i < static_cast<int>(0.2f * kRate); ++i) {
        amp.process(amplitude * std::sin(6.2831853f * 200.0f * static_cast<float>(i) / kRate));
        shift = std::max({shift, amp.biasShiftA(), amp.biasShiftB()});
    }
    return shift;
}
using Unit = MonoUnit<Halvard>;

void initialise(Unit& u) {
    u.amp.setGain(0.6f, true);
    u.amp.setBass(0.5f, true);
    u.amp.setMid(0.5f, true);
    u.amp.setTreb(0.5f, true);
}

// |H| of the digital tone network at a frequency.
double toneGain(double bass, double mid, double treble, double hz) {
    const HalvardToneCoefficients k = halvardToneCoefficients(bass, mid, treble, 2.0 * kRate);
    const std::complex<double> z1 = std::polar(1.0, -2.0 * 3.14159265358979 * hz / kRate);
    std::complex<double> num = 0.0, den = 0.0, zk = 1.0;
    for (int i = 0; i < 4; ++i) {
        num += k.b[i] * zk;
        den += k.a[i] * zk;
        zk *= z1;
    }
    return std::abs(num / den);
}

TEST(Halvard, ToneNetworkBlocksDcScoopsTheMidsAndFollowsItsKnobs) {
    EXPECT_LT(toneGain(0.5, 0.5, 0.5, 0.0), 1e-9) << "no constant term in the numerator";
    const double low = toneGain(0.5, 0.5, 0.5, 100.0), mid = toneGain(0.5, 0.5, 0.5, 700.0),
                 high = toneGain(0.5, 0.5, 0.5, 5000.0);
    EXPECT_LT(mid, low);
    EXPECT_LT(mid, high);
    EXPECT_LE(high, 1.0) << "a passive network";
    EXPECT_GT(toneGain(0.87, 0.5, 0.5, 80.0), 1.5 * toneGain(0.0001, 0.5, 0.5, 80.0)) << "bass";
    EXPECT_GT(toneGain(0.5, 0.5, 0.999, 6000.0), 1.5 * toneGain(0.5, 0.5, 0.001, 6000.0)) << "treble";
    EXPECT_GT(toneGain(0.5, 0.999, 0.5, 700.0), 1.5 * toneGain(0.5, 0.01, 0.5, 700.0)) << "mid";
}

std::vector<float> after(const std::function<void(Unit&)>& settings) {
    return afterSettings<Unit>([&](Unit& u) {
        initialise(u);
        settings(u);
    });
}

TEST(Halvard, SettingsSelectTheirRowsAndPaths) {
    const auto none = after([](Unit&) {});
    EXPECT_EQ(after([](Unit& u) { u.amp.setSag(1, false); }), none) << "sag 1 is the built setting";
    EXPECT_EQ(after([](Unit& u) { u.amp.setSag(-1, false); }), after([](Unit& u) { u.amp.setSag(0, false); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setSag(3, false); }), after([](Unit& u) { u.amp.setSag(2, false); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setMasterVolume(0.1f, true); }), none) << "not this amp's control";
    EXPECT_EQ(after([](Unit& u) { u.amp.setPresence(0.9f, true); }), none) << "not this amp's control";
    EXPECT_EQ(after([](Unit& u) { u.amp.setBass(-5.0f, true); }), after([](Unit& u) { u.amp.setBass(0.0f, true); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setTreb(0.1f, true); }), after([](Unit& u) { u.amp.setTreb(0.2f, true); }))
        << "the treble taper starts flat";
    EXPECT_GT(peakOf(after([](Unit& u) { u.amp.setFat(true); })), peakOf(none)) << "the fat path is louder";
}

TEST(Halvard, SilenceSettlesToSilence) {
    expectSilenceSettles<Unit>(initialise);
}

TEST(Halvard, ImmediateJumpsAndOtherwiseGlides) {
    using Setter = std::function<void(Unit&, bool)>;
    const std::vector<std::pair<std::string, Setter>> setters = {
        {"gain", [](Unit& u, bool now) { u.amp.setGain(0.1f, now); }},
        {"bass", [](Unit& u, bool now) { u.amp.setBass(1.0f, now); }},
        {"mid", [](Unit& u, bool now) { u.amp.setMid(0.0f, now); }},
        {"treb", [](Unit& u, bool now) { u.amp.setTreb(1.0f, now); }},
    };
    for (const auto& [name, set] : setters) {
        expectImmediateJumpsAndGlideArrives<Unit>(name, [&](Unit& u, bool now) {
            initialise(u);
            set(u, now);
        });
    }
}

TEST(Halvard, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<Unit>(initialise);
}

TEST(Halvard, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<Unit>([](Unit& u, float bad) {
        u.amp.setGain(bad, bad > 0.5f);
        u.amp.setBass(bad, true);
        u.amp.setMid(bad, false);
        u.amp.setTreb(bad, true);
        u.amp.setSag(bad > 0.0f ? 1000 : -1000, false);
        u.amp.setFat(bad > 0.5f);
        u.amp.setMasterVolume(bad, false); // not this amp's: logged, no effect
    });
}

TEST(Halvard, ALoudDriveEngagesTheGridBiasShift) {
    // The shift moves only once a half's curve output passes the shaper's threshold 46.2: the power
    // curves reach past it on a loud drive, so the shift engages there and stays 0 below.
    struct Case {
        float amplitude;
        bool engages;
    };
    for (const Case& c : {Case{0.5f, false}, Case{2.0f, false}, Case{5.0f, true}, Case{20.0f, true}}) {
        HalvardPowerAmp amp(kRate);
        const float shift = largestShift(amp, c.amplitude);
        if (c.engages) {
            EXPECT_GT(shift, 1.0f) << "amplitude " << c.amplitude;
        } else {
            EXPECT_EQ(shift, 0.0f) << "amplitude " << c.amplitude;
        }
    }
}
} // namespace
