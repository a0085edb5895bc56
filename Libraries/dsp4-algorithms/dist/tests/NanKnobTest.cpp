/*
 * Checks, for a table of drive-pedal knobs, that a NaN lands the knob at the bottom of its taper.
 * Each table entry wraps a member-function setter and one of the kit's block forms in a closure,
 * so pedals of different classes share one loop. The loop renders the same sine three times
 * through separately built pedals: knob at 1, knob at 0, and knob at 1 followed by NaN. The third
 * output must be finite and lie close to the second, measured against the distance between the
 * first two.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DriveTestKit.h"

#include "dist/BluesBreaker/BluesBreaker.h"
#include "dist/Greenbox10/Greenbox10.h"
#include "dist/KingOfTone/KingOfTone.h"
#include "dist/KlonCentaur/KlonCentaur.h"
#include "dist/NobelsOdr1/NobelsOdr1.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// A control whose setter clamps the knob and hands on only its taper's value: a NaN passes the
// clamp and the taper's lookup takes it as position 0, so a NaN sets the control to the bottom of
// its taper (it is not ignored, and nothing becomes non-finite).
struct TaperedControl {
    const char* name;
    // Builds the algorithm with every control at 0.5, then sets this control to each of `knobs`
    // in turn (immediately), and returns its block run.
    std::function<BlockRun(const std::vector<float>& knobs)> make;
};

// Only setters taking the knob and the immediate flag fit; one such as
// NobelsOdr1::setBassCutEnable(bool) does not convert.
template <typename Algorithm>
using Setter = void (Algorithm::*)(float, bool);

// The control named `name`, run through `run` (one of the kit's block forms).
template <typename Algorithm>
TaperedControl control(const char* name, std::vector<Setter<Algorithm>> all, Setter<Algorithm> set,
                       BlockRun (*run)(std::shared_ptr<Algorithm>, int)) {
    // The captures are copies because the closure is called long after control() has returned.
    return {name, [all, set, run](const std::vector<float>& knobs) {
                auto algorithm = std::make_shared<Algorithm>(kBlock, kRate);
                for (Setter<Algorithm> s : all) {
                    ((*algorithm).*s)(0.5f, true);
                }
                // Order matters: {1.0f, nan} puts the knob at the top before the NaN arrives on
                // the same instance.
                for (float knob : knobs) {
                    ((*algorithm).*set)(knob, true);
                }
                return run(algorithm, kBlock);
            }};
}

template <typename Algorithm>
TaperedControl monoControl(const char* name, std::vector<Setter<Algorithm>> all, Setter<Algorithm> set) {
    return control<Algorithm>(name, std::move(all), set, monoRun<Algorithm>);
}

template <typename Algorithm>
TaperedControl monoIntoControl(const char* name, std::vector<Setter<Algorithm>> all, Setter<Algorithm> set) {
    return control<Algorithm>(name, std::move(all), set, monoIntoRun<Algorithm>);
}

template <typename Algorithm>
TaperedControl stereoControl(const char* name, std::vector<Setter<Algorithm>> all, Setter<Algorithm> set) {
    return control<Algorithm>(name, std::move(all), set, stereoRun<Algorithm>);
}

template <typename Algorithm>
TaperedControl inPlaceControl(const char* name, std::vector<Setter<Algorithm>> all, Setter<Algorithm> set) {
    return control<Algorithm>(name, std::move(all), set, inPlaceRun<Algorithm>);
}

// Needs b to be at least as long as a; empty input gives 0.
float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float largest = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::max keeps its first argument when the second is NaN, so a NaN difference would go
        // unnoticed here; the caller therefore checks allFinite first.
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    }
    return largest;
}

TEST(NanKnob, ATaperedControlSetToNanGoesToTheBottomOfItsTaper) {
    using BB = BluesBreaker;
    using KT = KingOfTone;
    using NO = NobelsOdr1;
    using GB = Greenbox10;
    using KC = KlonCentaur;
    const std::vector<Setter<BB>> bb{&BB::setGain, &BB::setTone, &BB::setVolume};
    const std::vector<Setter<KT>> kt{&KT::setGain, &KT::setTone, &KT::setPres, &KT::setVolume};
    const std::vector<Setter<NO>> no{&NO::setDrive, &NO::setSpectrum, &NO::setLevel};
    const std::vector<Setter<GB>> gb{&GB::setDrive, &GB::setTone, &GB::setLevel};
    const std::vector<Setter<KC>> kc{&KC::setGain, &KC::setTreble, &KC::setOutput};
    // NobelsOdr1 is listed with its level only, since its drive and spectrum keep their previous
    // setting on a NaN.
    const TaperedControl controls[] = {
        monoIntoControl<BB>("BluesBreaker gain", bb, &BB::setGain),
        monoIntoControl<BB>("BluesBreaker tone", bb, &BB::setTone),
        monoIntoControl<BB>("BluesBreaker volume", bb, &BB::setVolume),
        monoIntoControl<KT>("KingOfTone gain", kt, &KT::setGain),
        monoIntoControl<KT>("KingOfTone tone", kt, &KT::setTone),
        monoIntoControl<KT>("KingOfTone presence", kt, &KT::setPres),
        monoIntoControl<KT>("KingOfTone volume", kt, &KT::setVolume),
        stereoControl<NO>("NobelsOdr1 level", no, &NO::setLevel),
        stereoControl<GB>("Greenbox10 level", gb, &GB::setLevel),
        inPlaceControl<KC>("KlonCentaur gain", kc, &KC::setGain),
        inPlaceControl<KC>("KlonCentaur treble", kc, &KC::setTreble),
        inPlaceControl<KC>("KlonCentaur output", kc, &KC::setOutput),
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in = sine(220.0f, 0.3f, 16 * kBlock);
    for (const TaperedControl& c : controls) {
        SCOPED_TRACE(c.name);
        const std::vector<float> top = runBlocks(c.make({1.0f}), in, kBlock);
        const std::vector<float> bottom = runBlocks(c.make({0.0f}), in, kBlock);
        // Starting from 1 tells the outcomes apart: an ignored NaN would leave the output equal to
        // top.
        const std::vector<float> topThenNan = runBlocks(c.make({1.0f, nan}), in, kBlock);
        ASSERT_TRUE(allFinite(topThenNan));
        const float span = largestDifference(top, bottom);
        // Without an audible range between the ends, closeness to bottom would prove nothing.
        ASSERT_GT(span, 1e-4f);
        // With a span of 0.2 the tolerance is 0.002, whereas an ignored NaN would differ by the
        // full 0.2.
        EXPECT_LT(largestDifference(topThenNan, bottom), 0.01f * span);
    }
}

} // namespace
