#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "DspMeasure.h"

#include "common/DrovinV2PowerAmp.h"
#include "common/KestrilTonestacks.h"

// Each amp's tone stack is a class of its own name (each declaration here names that class) on its
// base control, to which it adds nothing but its voicing.
class GK800RBKVTonestack;
class MonsterLiteTonestack;
class OchrelKVTonestack;
class DrovinV2KVTonestack;
class StudioTubePreampTonestack;
class SVTBlueLineTonestack;
static_assert(std::is_base_of_v<KestrilPEQ, GK800RBKVTonestack> && sizeof(GK800RBKVTonestack) == sizeof(KestrilPEQ));
static_assert(std::is_base_of_v<KestrilPEQ, MonsterLiteTonestack> &&
              sizeof(MonsterLiteTonestack) == sizeof(KestrilPEQ));
static_assert(std::is_base_of_v<KestrilPEQ, OchrelKVTonestack> && sizeof(OchrelKVTonestack) == sizeof(KestrilPEQ));
static_assert(std::is_base_of_v<KestrilPEQ, DrovinV2KVTonestack> && sizeof(DrovinV2KVTonestack) == sizeof(KestrilPEQ));
static_assert(std::is_base_of_v<KestrilPEQDouble, StudioTubePreampTonestack> &&
              sizeof(StudioTubePreampTonestack) == sizeof(KestrilPEQDouble));
static_assert(std::is_base_of_v<KestrilPEQDouble, SVTBlueLineTonestack> &&
              sizeof(SVTBlueLineTonestack) == sizeof(KestrilPEQDouble));

namespace {

constexpr float kRate = 44100.0f;
constexpr int kN = 64;

// Gain in dB of a tone stack at hz, its knobs set by set and snapped by reset().
template <typename Tonestack> double gainDb(double hz, const std::function<void(Tonestack&)>& set, double midHz) {
    Tonestack tonestack(kN, kRate);
    tonestack.setMidFreq(static_cast<float>(midHz));
    set(tonestack);
    tonestack.reset();
    const auto run = [&](float* block) {
        AllocationCounter allocations;
        tonestack.process(block);
        EXPECT_EQ(allocations.count(), 0u);
    };
    return dspmeasure::sineGainDb(run, kN, kRate, hz, 1.0, 1.0);
}

struct Response {
    double flatDb;     // every knob at 0.5, at 1 kHz
    double bassCutDb;  // bass 0, at the low centre
    double midCutDb;   // middle 0, at the middle centre
    double trebleUpDb; // treble 1, at the high centre
};

template <typename Tonestack> Response response(const KestrilVoicing& voicing) {
    auto knobs = [](float bass, float mid, float treble) {
        return std::function<void(Tonestack&)>([=](Tonestack& t) {
            t.setBass(bass);
            t.setMid(mid);
            t.setTreble(treble);
        });
    };
    const double midHz = voicing.mid.freqHz;
    return {gainDb<Tonestack>(1000.0, knobs(0.5f, 0.5f, 0.5f), midHz),
            gainDb<Tonestack>(voicing.low.freqHz, knobs(0.0f, 0.5f, 0.5f), midHz),
            gainDb<Tonestack>(midHz, knobs(0.5f, 0.0f, 0.5f), midHz),
            gainDb<Tonestack>(voicing.high.freqHz, knobs(0.5f, 0.5f, 1.0f), midHz)};
}

TEST(KestrilTonestacks, EachVoicingCutsAndBoostsAtItsBandCentres) {
    struct Case {
        const char* name;
        Response measured;
    };
    const Case cases[] = {
        {"GK800RBKV", response<GK800RBKVTonestack>(kGK800RBKVVoicing)},
        {"MonsterLite", response<MonsterLiteTonestack>(kMonsterLiteVoicing)},
        {"OchrelKV", response<OchrelKVTonestack>(kOchrelKVVoicing)},
        {"DrovinV2KV", response<DrovinV2KVTonestack>(kDrovinV2KVVoicing)},
        {"StudioTubePreamp", response<StudioTubePreampTonestack>(kStudioTubePreampVoicing)},
        {"SVTBlueLine", response<SVTBlueLineTonestack>(kSVTBlueLineVoicing)},
    };
    for (const Case& c : cases) {
        // The -15 dB pad, and a knob's band at -15 .. +15 dB at its centre.
        EXPECT_NEAR(c.measured.flatDb, -15.0, 0.05) << c.name;
        EXPECT_NEAR(c.measured.bassCutDb, -30.0, 0.3) << c.name;
        EXPECT_NEAR(c.measured.midCutDb, -30.0, 0.3) << c.name;
        EXPECT_NEAR(c.measured.trebleUpDb, 0.0, 0.3) << c.name;
    }
}

// Each tone stack is its base control over its amp's three bands (gain dB, centre Hz, Q, low to
// high): fed the same noise under the same knob moves, it gives the base's samples bit for bit.
template <typename Tonestack, typename Base>
void expectVoicedAs(const char* name, const KestrilPEQ::Band& low, const KestrilPEQ::Band& mid,
                    const KestrilPEQ::Band& high) {
    Tonestack tonestack(kN, kRate);
    Base reference(kN, kRate, low, mid, high);
    const auto set = [](auto& t, float bass, float middle, float treble, float midHz) {
        t.setBass(bass);
        t.setMid(middle);
        t.setTreble(treble);
        t.setMidFreq(midHz);
    };
    set(tonestack, 0.2f, 0.8f, 0.35f, 900.0f);
    set(reference, 0.2f, 0.8f, 0.35f, 900.0f);
    for (int b = 0; b < 40; ++b) {
        if (b == 20) {
            set(tonestack, 0.9f, 0.1f, 0.7f, 250.0f);
            set(reference, 0.9f, 0.1f, 0.7f, 250.0f);
        }
        std::vector<float> x = dspmeasure::noise(kN, 7u + b), y = x;
        tonestack.process(x.data());
        reference.process(y.data());
        ASSERT_EQ(x, y) << name << ", block " << b;
    }
}

TEST(KestrilTonestacks, EachAmpsBandsAreItsVoicing) {
    expectVoicedAs<GK800RBKVTonestack, KestrilPEQ>("GK800RBKV", {0, 82, 1}, {0, 700, 1}, {0, 4000, 0.5f});
    expectVoicedAs<MonsterLiteTonestack, KestrilPEQ>("MonsterLite", {0, 50, 0.6f}, {0, 700, 0.7f}, {0, 8000, 1});
    expectVoicedAs<OchrelKVTonestack, KestrilPEQ>("OchrelKV", {0, 82, 1}, {0, 700, 1}, {0, 4500, 0.5f});
    expectVoicedAs<DrovinV2KVTonestack, KestrilPEQ>("DrovinV2KV", {0, 82, 0.6f}, {0, 700, 0.7f}, {0, 4000, 0.5f});
    expectVoicedAs<StudioTubePreampTonestack, KestrilPEQDouble>("StudioTubePreamp", {0, 82, 0.6f}, {0, 700, 0.7f},
                                                                {0, 4000, 0.5f});
    expectVoicedAs<SVTBlueLineTonestack, KestrilPEQDouble>("SVTBlueLine", {0, 70, 0.5f}, {0, 800, 0.7f},
                                                           {0, 4000, 0.25f});
}

TEST(KestrilTonestacks, VoicingsDifferWhereTheirBandsDiffer) {
    // The same bass cut heard at 50 Hz: centred there for the MonsterLite, 82 Hz away for the GK800RBKV.
    auto bassCut = [](auto& t) { t.setBass(0.0f); };
    const double monster = gainDb<MonsterLiteTonestack>(50.0, bassCut, 700.0);
    const double gk = gainDb<GK800RBKVTonestack>(50.0, bassCut, 700.0);
    EXPECT_NEAR(monster, -30.0, 0.3);
    EXPECT_GT(gk, monster + 1.0);
}

// Peak output of a tone stack fed a 100 Hz sine (full scale): its middle at +15 dB held at lowHz
// for a second, then moved to 20 kHz; then every knob at -1e9, whose amplitude rounds to 0, for
// long enough that a band gliding there would reach it. Infinite once an output is not finite.
template <typename Tonestack> std::pair<float, float> peaksAfterAMoveFromTheBottom(float lowHz) {
    Tonestack tonestack(kN, kRate);
    tonestack.setMid(1.0f);
    tonestack.setMidFreq(lowHz);
    tonestack.reset();
    std::vector<float> block(kN);
    long n = 0;
    const auto run = [&](int blocks) {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b) {
            for (float& x : block) {
                x = static_cast<float>(std::sin(2.0 * 3.141592653589793 * 100.0 * static_cast<double>(n++) / kRate));
            }
            tonestack.process(block.data());
            for (float y : block) {
                peak = std::isfinite(y) ? std::fmax(peak, std::fabs(y)) : std::numeric_limits<float>::infinity();
            }
        }
        return peak;
    };
    run(static_cast<int>(kRate) / kN);
    tonestack.setMidFreq(20000.0f);
    const float moved = run(50);
    tonestack.setBass(-1e9f);
    tonestack.setMid(-1e9f);
    tonestack.setTreble(-1e9f);
    return {moved, run(1000)};
}

// Down to 10 Hz the middle band's float design keeps its poles off z = 1; a lower frequency is
// designed at 10 Hz. So a band held at 1 Hz or below rings out no louder, when it moves, than one
// held at 20 Hz (it peaked past 1e4), and a knob far below 0 leaves the output finite.
template <typename Tonestack> void expectBoundedFromTheBottom(const char* name) {
    const float reference = peaksAfterAMoveFromTheBottom<Tonestack>(20.0f).first;
    for (float lowHz : {0.0f, 1.0f, 10.0f}) {
        const auto [moved, cut] = peaksAfterAMoveFromTheBottom<Tonestack>(lowHz);
        EXPECT_LE(moved, reference) << name << " from " << lowHz << " Hz";
        EXPECT_TRUE(std::isfinite(cut)) << name;
    }
}

TEST(KestrilTonestacks, AMiddleBandMovedUpFromTheBottomStaysBounded) {
    expectBoundedFromTheBottom<MonsterLiteTonestack>("MonsterLite");
    expectBoundedFromTheBottom<StudioTubePreampTonestack>("StudioTubePreamp");
}

TEST(FixedMasterPowerAmps, SetTheirMasterVolumeAtOnce) {
    struct Case {
        const char* name;
        std::function<void(float*)> fixed;
        float master;
    };
    GK800RBKVPowerAmp gk(kN, kRate);
    StudioTubePreampPowerAmp studio(kN, kRate);
    const Case cases[] = {{"GK800RBKV", [&](float* b) { gk.process(b); }, 0.6666667f},
                          {"StudioTubePreamp", [&](float* b) { studio.process(b); }, 1.0f}};
    for (const Case& c : cases) {
        DrovinV2PowerAmp reference(kN, kRate);
        reference.setMasterVolume(c.master, true);
        for (int b = 0; b < 20; ++b) {
            std::vector<float> x = dspmeasure::noise(kN, 2u + b), y = x;
            c.fixed(x.data());
            reference.process(y.data());
            ASSERT_EQ(x, y) << c.name << ", block " << b;
        }
    }
}

} // namespace
