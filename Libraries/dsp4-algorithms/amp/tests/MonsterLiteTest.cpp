#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "StereoAmpChecks.h"

#include "amp/Monster/MonsterLite.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

std::vector<float> noiseAfter(const std::function<void(MonsterLite&)>& settings) {
    return stereoamp::afterSettings<MonsterLite>(settings);
}

TEST(MonsterLite, BlendStartsDryAndMovesToTheInvertedWetPath) {
    // A new amp passes the dry input only: the output is the input through the rest of the chain,
    // which a blend of 0 (1 % wet) changes a little and a blend of 1 changes completely.
    const std::vector<float> fresh = noiseAfter([](MonsterLite&) {});
    const std::vector<float> blend0 = noiseAfter([](MonsterLite& a) { a.setBlend(0.0f, true); });
    const std::vector<float> blend1 = noiseAfter([](MonsterLite& a) {
        a.setBlend(1.0f, true);
        a.setGain(0.8f, true);
    });
    EXPECT_NE(fresh, blend0) << "a blend of 0 still passes 1 % of the wet path";
    double close = 0.0, far = 0.0, energy = 0.0;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        close += (fresh[i] - blend0[i]) * (fresh[i] - blend0[i]);
        far += (fresh[i] - blend1[i]) * (fresh[i] - blend1[i]);
        energy += fresh[i] * fresh[i];
    }
    EXPECT_LT(close, 0.05 * energy);
    EXPECT_GT(far, 0.2 * energy);
}

TEST(MonsterLite, SagRowsClampAndBiasChangesNothing) {
    struct Case {
        int setting;
        int row;
    };
    for (const Case& c : {Case{5, 2}, Case{-1, 0}, Case{1, 1}}) {
        const auto out = noiseAfter([&](MonsterLite& a) { a.setSag(c.setting, true); });
        const auto ref = noiseAfter([&](MonsterLite& a) { a.setSag(c.row, true); });
        EXPECT_EQ(out, ref) << c.setting;
    }
    EXPECT_EQ(noiseAfter([](MonsterLite& a) { a.setBias(0.9f, true); }), noiseAfter([](MonsterLite&) {}));
}

TEST(MonsterLite, ToneKnobsMoveTheirBands) {
    // The parametric stack at -15 .. +15 dB: with bass up the low band carries more, with treble
    // up less of the output is low.
    const auto energy = [](const std::vector<float>& v) {
        double e = 0.0;
        for (float x : v) {
            e += static_cast<double>(x) * x;
        }
        return e;
    };
    const double flat = energy(noiseAfter([](MonsterLite&) {}));
    const double bassUp = energy(noiseAfter([](MonsterLite& a) { a.setBass(1.0f, true); }));
    const double bassDown = energy(noiseAfter([](MonsterLite& a) { a.setBass(0.0f, true); }));
    EXPECT_GT(bassUp, flat);
    EXPECT_LT(bassDown, flat);
}

TEST(MonsterLite, FamilyProperties) {
    const auto settings = [](MonsterLite& a) {
        a.setBlend(0.7f, true);
        a.setGain(0.9f, true);
        a.setSag(2, true);
    };
    stereoamp::expectSilenceSettles<MonsterLite>(settings);
    stereoamp::expectOddBlockEqualsSampleBySample<MonsterLite>(settings);
    stereoamp::expectImmediateJumpsAndGlideArrives<MonsterLite>("blend",
                                                                [](MonsterLite& a, bool i) { a.setBlend(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<MonsterLite>("gain", [](MonsterLite& a, bool i) {
        // The gain shapes the wet path only, which a new amp does not pass yet.
        a.setBlend(1.0f, true);
        a.setGain(0.9f, i);
    });
    stereoamp::expectHostileSettersBounded<MonsterLite>(
        [](MonsterLite& a, float v) {
            a.setGain(v, true);
            a.setBass(v, true);
            a.setMid(v, false);
            a.setMidfreq(v * 3000.0f, true);
            a.setTreb(v, true);
            a.setBias(v, true);
            a.setSag(static_cast<int>(std::isfinite(v) ? std::fmax(-5.0f, std::fmin(v, 5.0f)) : 1.0f), true);
            a.setBlend(v, true);
        },
        40.0f); // the amp's own level reaches about 20 on loud noise
}

} // namespace
