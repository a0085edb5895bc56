#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/KingOfTone/KingOfTone.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/EndpointList.h"
#include "tables/KingOfToneTables.h"
#include "tables/fitted/KingOfToneCurves.h"
#include "dist/KingOfTone/KingOfToneStages.h"

// The setter forms: the four knobs take the init flag, the mode its value alone.
static_assert(std::is_same_v<decltype(&KingOfTone::setGain), void (KingOfTone::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KingOfTone::setTone), void (KingOfTone::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KingOfTone::setPres), void (KingOfTone::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KingOfTone::setVolume), void (KingOfTone::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KingOfTone::setMode), void (KingOfTone::*)(int)>);

// The stages' setters, in the forms the owning model calls them with.
static_assert(std::is_same_v<decltype(&KingOfToneClipStage::setGain), void (KingOfToneClipStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KingOfToneClipStage::setMode), void (KingOfToneClipStage::*)(int)>);

static_assert(std::is_same_v<decltype(&KingOfToneGainStage::setGain), void (KingOfToneGainStage::*)(float, bool)>);

static_assert(std::is_same_v<decltype(&KingOfToneToneStack::setPresence), void (KingOfToneToneStack::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KingOfToneToneStack::setTone), void (KingOfToneToneStack::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KingOfToneToneStack::setVolume), void (KingOfToneToneStack::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain;
    float tone;
    float pres;
    float volume;
    int mode;
};

void apply(KingOfTone& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setTone(k.tone, immediate);
    drive.setPres(k.pres, immediate);
    drive.setVolume(k.volume, immediate);
    drive.setMode(k.mode);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, monoIntoRun<KingOfTone>, immediate);
}

float amplitudeAt(const Knobs& k, float hz, float inputAmplitude) {
    const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), sine(hz, inputAmplitude, kBlock * 200), kBlock);
    return toneAmplitude(out, hz, out.size() / 2);
}

// The three circuit stages run their sections in this form, bit for bit over a long run: the gain
// stage's bilinear sums (each term (nk K^k) times its integer, k from 0 up) stepped as
// y = (b0 x + b1 x1 + b2 x2 + b3 x3 - a1 y1 - a2 y2 - a3 y3) / a0; the inverting stage's
// y = (b0 x + b1 x1 - a1 y1) / a0; the tone stack's sums divided through by a0 and run in transposed
// direct form II.
TEST(KingOfTone, CircuitStagesRunTheirSectionsAsWritten) {
    using Poly = std::array<double, 4>;
    constexpr int kBlocks = 1000;
    const double k = 2.0 * static_cast<double>(kRate);
    const double k2 = k * k;
    const double k3 = k2 * k;
    const auto summed = [&](const Poly& p) {
        const double t1 = p[1] * k, t2 = p[2] * k2, t3 = p[3] * k3;
        return Poly{p[0] * 1.0 + t1 * 1.0 + t2 * 1.0 + t3 * 1.0, p[0] * 3.0 + t1 * 1.0 + t2 * -1.0 + t3 * -3.0,
                    p[0] * 3.0 + t1 * -1.0 + t2 * -1.0 + t3 * 3.0, p[0] * 1.0 + t1 * -1.0 + t2 * 1.0 + t3 * -1.0};
    };
    const auto smoothed = [](float position) {
        SmoothedValue s(0.5f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
        s.setTarget(position, true);
        return static_cast<double>(s.process());
    };
    std::vector<float> in = noise(kBlocks * kBlock, 29, 0.6f);
    in[0] = 1.0f;
    const auto runStage = [&](auto& stage, auto process) {
        std::vector<float> out = in;
        for (int i = 0; i < kBlocks; ++i) {
            process(stage, out.data() + i * kBlock);
        }
        return out;
    };

    {
        KingOfToneGainStage stage(kBlock, kRate);
        stage.setGain(0.7f, true);
        const std::vector<float> out =
            runStage(stage, [](KingOfToneGainStage& s, float* block) { s.processFilter(block, kBlock); });
        const double rg = 10000.0 + smoothed(0.7f) * 100000.0;
        const double c1 = 1e-8, c2 = 1e-8, c3 = 1e-10, r1 = 27000.0, r2 = 33000.0;
        const double d1 = c1 * (r1 + r2) + c2 * r1 + c3 * rg;
        const double d2 = c1 * c2 * r1 * r2 + c3 * rg * (c1 * r1 + c1 * r2 + c2 * r1);
        const double n3 = c1 * c2 * c3 * r1 * r2 * rg;
        const Poly b = summed({1.0, d1 + c2 * rg, d2 + c1 * c2 * (r1 + r2) * rg, n3});
        const Poly a = summed({1.0, d1, d2, n3});
        double x1 = 0.0, x2 = 0.0, x3 = 0.0, y1 = 0.0, y2 = 0.0, y3 = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double x = in[i];
            const double y = (b[0] * x + b[1] * x1 + b[2] * x2 + b[3] * x3 - a[1] * y1 - a[2] * y2 - a[3] * y3) / a[0];
            x3 = x2;
            x2 = x1;
            x1 = x;
            y3 = y2;
            y2 = y1;
            y1 = y;
            ASSERT_EQ(out[i], static_cast<float>(y)) << "gain stage sample " << i;
        }
    }
    {
        KingOfToneClipStage stage(kBlock, kRate);
        stage.setGain(0.3f, true);
        const std::vector<float> out =
            runStage(stage, [](KingOfToneClipStage& s, float* block) { s.processFilter(block, kBlock); });
        const double d = 1e-7 * (10000.0 + (1.0 - smoothed(0.3f)) * 100000.0) * k;
        const double b0 = -1e-7 * 220000.0 * k, b1 = 1e-7 * 220000.0 * k, a0 = 1.0 + d, a1 = 1.0 - d;
        double x1 = 0.0, y1 = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double x = in[i];
            const double y = (b0 * x + b1 * x1 - a1 * y1) / a0;
            x1 = x;
            y1 = y;
            ASSERT_EQ(out[i], static_cast<float>(y)) << "clip stage sample " << i;
        }
    }
    {
        KingOfToneToneStack stack(kBlock, kRate);
        stack.setTone(0.4f, true);
        stack.setPresence(0.6f, true);
        stack.setVolume(0.8f, true);
        const std::vector<float> out =
            runStage(stack, [](KingOfToneToneStack& s, float* block) { s.process(block, kBlock); });
        const double c1 = 1e-8, c2 = 1e-8, c3 = 1e-7, r1 = 6800.0, r2 = 1e6, r3 = 25000.0, r5 = 100000.0;
        const auto position = [&](float x) { return static_cast<double>(static_cast<float>(smoothed(x))); };
        const double t = position(0.4f), p = position(0.6f), v = position(0.8f);
        const double rt1 = t * r3, rt2 = (1.0 - t) * r3, rp = p * 100000.0, rv1 = v * r5, rv2 = (1.0 - v) * r5;
        const double s = r1 + rt2, q = r1 * r3 + rt1 * rt2;
        const double n1 = c3 * r2 * rv1;
        Poly b = summed({0.0, n1, n1 * (c1 * rt1 + c2 * rp), n1 * c1 * rt1 * c2 * rp});
        Poly a = summed(
            {s + r5, c1 * (q + r3 * r5) + c2 * (rp * (s + r5) + r5 * s) + c3 * (r2 * (s + r5) + rv1 * (s + rv2)),
             c1 * c2 * (q * (rp + r5) + r3 * rp * r5) + c1 * c3 * (r2 * (q + r3 * r5) + rv1 * (q + r3 * rv2)) +
                 c2 * c3 * (r2 * (s * (rp + r5) + rp * r5) + rv1 * (s * (rp + rv2) + rp * rv2)),
             c1 * c2 * c3 * (r2 * (q * (rp + r5) + r3 * rp * r5) + rv1 * (q * (rp + rv2) + r3 * rp * rv2))});
        const double a0 = a[0];
        for (std::size_t j = 0; j < 4; ++j) {
            b[j] = b[j] / a0;
            a[j] = a[j] / a0;
        }
        double s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double x = in[i];
            const double y = b[0] * x + s1;
            s1 = b[1] * x - a[1] * y + s2;
            s2 = b[2] * x - a[2] * y + s3;
            s3 = b[3] * x - a[3] * y;
            ASSERT_EQ(out[i], static_cast<float>(y)) << "tone stack sample " << i;
        }
    }
}

// Before any setting the gain stages stand at gain 0.5 and the tone stack at tone 0.5, presence 0.3
// and volume 0.5: a fresh stage runs as one set there at once, and apart from one set elsewhere.
TEST(KingOfTone, TheStagesStartAtTheirBuiltInPositions) {
    const std::vector<float> in = noise(kBlock * 20, 37, 0.5f);
    const auto run = [&](auto& stage, auto process) {
        std::vector<float> out = in;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            process(stage, out.data() + at);
        }
        return out;
    };
    const auto gainFilter = [](KingOfToneGainStage& s, float* block) { s.processFilter(block, kBlock); };
    const auto clipFilter = [](KingOfToneClipStage& s, float* block) { s.processFilter(block, kBlock); };
    const auto toneStack = [](KingOfToneToneStack& s, float* block) { s.process(block, kBlock); };
    const auto gainFilterAt = [&](const float* position) {
        KingOfToneGainStage stage(kBlock, kRate);
        if (position != nullptr) {
            stage.setGain(*position, true);
        }
        return run(stage, gainFilter);
    };
    const auto clipFilterAt = [&](const float* position) {
        KingOfToneClipStage stage(kBlock, kRate);
        if (position != nullptr) {
            stage.setGain(*position, true);
        }
        return run(stage, clipFilter);
    };
    for (const float other : {0.5f, 0.45f}) {
        const bool same = other == 0.5f;
        EXPECT_EQ(gainFilterAt(nullptr) == gainFilterAt(&other), same) << other;
        EXPECT_EQ(clipFilterAt(nullptr) == clipFilterAt(&other), same) << other;
    }
    const struct {
        float tone, presence, volume;
        bool same;
    } stacks[] = {{0.5f, 0.3f, 0.5f, true}, {0.5f, 0.5f, 0.5f, false}, {0.4f, 0.3f, 0.5f, false}, {0.5f, 0.3f, 0.6f, false}};
    KingOfToneToneStack fresh(kBlock, kRate);
    const std::vector<float> built = run(fresh, toneStack);
    for (const auto& c : stacks) {
        KingOfToneToneStack set(kBlock, kRate);
        set.setTone(c.tone, true);
        set.setPresence(c.presence, true);
        set.setVolume(c.volume, true);
        EXPECT_EQ(run(set, toneStack) == built, c.same) << c.tone << " " << c.presence << " " << c.volume;
    }
}

// Each stage holds its positions: the gain stages and the tone and presence pots to 0.001..0.999, the
// volume pot to 1e-5..0.9999. A setting past either end plays as that end, which differs from a
// setting just inside it.
TEST(KingOfTone, StageSettersHoldTheirPositions) {
    const std::vector<float> in = noise(kBlock * 8, 53, 0.5f);
    using Set = void (*)(float, std::vector<float>&, const std::vector<float>&);
    const Set runGain = [](float v, std::vector<float>& out, const std::vector<float>& x) {
        KingOfToneGainStage stage(kBlock, kRate);
        stage.setGain(v, true);
        out = x;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            stage.processFilter(out.data() + at, kBlock);
        }
    };
    const Set runClip = [](float v, std::vector<float>& out, const std::vector<float>& x) {
        KingOfToneClipStage stage(kBlock, kRate);
        stage.setGain(v, true);
        out = x;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            stage.processFilter(out.data() + at, kBlock);
        }
    };
    const Set runTone = [](float v, std::vector<float>& out, const std::vector<float>& x) {
        KingOfToneToneStack stage(kBlock, kRate);
        stage.setTone(v, true);
        out = x;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            stage.process(out.data() + at, kBlock);
        }
    };
    const Set runPresence = [](float v, std::vector<float>& out, const std::vector<float>& x) {
        KingOfToneToneStack stage(kBlock, kRate);
        stage.setPresence(v, true);
        out = x;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            stage.process(out.data() + at, kBlock);
        }
    };
    const Set runVolume = [](float v, std::vector<float>& out, const std::vector<float>& x) {
        KingOfToneToneStack stage(kBlock, kRate);
        stage.setVolume(v, true);
        out = x;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            stage.process(out.data() + at, kBlock);
        }
    };
    const struct {
        const char* name;
        Set run;
        float beyond, end, inside;
    } cases[] = {
        {"gain stage high", runGain, 1.0f, 0.999f, 0.99f},   {"gain stage low", runGain, 0.0f, 0.001f, 0.01f},
        {"clip stage high", runClip, 1.0f, 0.999f, 0.99f},   {"clip stage low", runClip, 0.0f, 0.001f, 0.01f},
        {"tone high", runTone, 1.0f, 0.999f, 0.99f},         {"tone low", runTone, 0.0f, 0.001f, 0.01f},
        {"presence high", runPresence, 1.0f, 0.999f, 0.99f}, {"presence low", runPresence, 0.0f, 0.001f, 0.01f},
        {"volume high", runVolume, 1.0f, 0.9999f, 0.999f},   {"volume low", runVolume, 0.0f, 1e-5f, 1e-4f},
    };
    for (const auto& c : cases) {
        std::vector<float> beyond, end, inside;
        c.run(c.beyond, beyond, in);
        c.run(c.end, end, in);
        c.run(c.inside, inside, in);
        EXPECT_EQ(beyond, end) << c.name;
        EXPECT_NE(end, inside) << c.name;
    }
}

// The inverting stage's high-frequency gain runs from -2 at gain 0 to -22 at gain 1, each figure to
// half a unit in its last digit at the ends the stage holds its gain to (0.001 and 0.999). The
// bilinear transform takes the network's s -> infinity to half the sample rate, so an alternating
// input reads it there once the stage's pole has let the start go.
TEST(KingOfTone, InvertingStageHighFrequencyGainRunsFromMinus2ToMinus22) {
    for (const auto& [gain, figure] : {std::pair{0.0f, -2.0}, std::pair{1.0f, -22.0}}) {
        KingOfToneClipStage stage(kBlock, kRate);
        stage.setGain(gain, true);
        std::vector<float> block(kBlock);
        for (int b = 0; b < 4; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                block[static_cast<std::size_t>(i)] = i % 2 == 0 ? 1e-3f : -1e-3f;
            }
            stage.processFilter(block.data(), kBlock);
        }
        EXPECT_NEAR(block[kBlock - 2] / 1e-3f, figure, 0.5) << gain;
        EXPECT_NEAR(block[kBlock - 1] / -1e-3f, figure, 0.5) << gain;
    }
}

// A stage's reset clears its section's history: after a run of noise it answers an impulse as a
// fresh stage with the same setting does.
TEST(KingOfTone, StageResetClearsTheHistory) {
    std::vector<float> impulse(kBlock, 0.0f);
    impulse[0] = 1.0f;
    const std::vector<float> loud = noise(kBlock, 5, 0.8f);
    const auto check = [&](auto& used, auto& fresh, auto process, const char* name) {
        std::vector<float> block = loud;
        process(used, block.data());
        used.reset();
        std::vector<float> a = impulse;
        std::vector<float> b = impulse;
        process(used, a.data());
        process(fresh, b.data());
        // Both smoothers have stepped once more on the used stage; the setting is held, so they agree.
        EXPECT_EQ(a, b) << name;
    };
    {
        KingOfToneGainStage used(kBlock, kRate), fresh(kBlock, kRate);
        used.setGain(0.7f, true);
        fresh.setGain(0.7f, true);
        check(used, fresh, [](KingOfToneGainStage& s, float* x) { s.processFilter(x, kBlock); }, "gain stage");
    }
    {
        KingOfToneClipStage used(kBlock, kRate), fresh(kBlock, kRate);
        used.setGain(0.3f, true);
        fresh.setGain(0.3f, true);
        check(used, fresh, [](KingOfToneClipStage& s, float* x) { s.processFilter(x, kBlock); }, "clip stage");
    }
    {
        KingOfToneToneStack used(kBlock, kRate), fresh(kBlock, kRate);
        for (KingOfToneToneStack* s : {&used, &fresh}) {
            s->setTone(0.4f, true);
            s->setPresence(0.6f, true);
            s->setVolume(0.8f, true);
        }
        check(used, fresh, [](KingOfToneToneStack& s, float* x) { s.process(x, kBlock); }, "tone stack");
    }
}

// A setting applied at once clears its stage's history as well: after a loud run, a stage sent the
// same value again at once plays on as a fresh stage set there at once; sent it gliding, the history
// of the loud run rings on. For every setter of the three stages.
TEST(KingOfTone, AnImmediateSettingClearsItsStagesHistory) {
    const std::vector<float> loud = noise(kBlock * 4, 81, 0.9f);
    const std::vector<float> probe = noise(kBlock, 82, 0.3f);
    const auto play = [](auto& stage, auto process, const std::vector<float>& signal) {
        std::vector<float> out = signal;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            process(stage, out.data() + at);
        }
        return out;
    };
    const auto gainFilter = [](KingOfToneGainStage& s, float* block) { s.processFilter(block, kBlock); };
    const auto clipFilter = [](KingOfToneClipStage& s, float* block) { s.processFilter(block, kBlock); };
    const auto toneStack = [](KingOfToneToneStack& s, float* block) { s.process(block, kBlock); };
    const auto stackAt = [](KingOfToneToneStack& s) {
        s.setTone(0.4f, true);
        s.setPresence(0.6f, true);
        s.setVolume(0.8f, true);
    };
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "at once" : "gliding");
        {
            KingOfToneGainStage used(kBlock, kRate), fresh(kBlock, kRate);
            used.setGain(0.7f, true);
            fresh.setGain(0.7f, true);
            play(used, gainFilter, loud);
            used.setGain(0.7f, immediate);
            EXPECT_EQ(play(used, gainFilter, probe) == play(fresh, gainFilter, probe), immediate) << "gain stage";
        }
        {
            KingOfToneClipStage used(kBlock, kRate), fresh(kBlock, kRate);
            used.setGain(0.3f, true);
            fresh.setGain(0.3f, true);
            play(used, clipFilter, loud);
            used.setGain(0.3f, immediate);
            EXPECT_EQ(play(used, clipFilter, probe) == play(fresh, clipFilter, probe), immediate) << "clip stage";
        }
        const struct {
            const char* what;
            void (KingOfToneToneStack::*set)(float, bool);
            float value;
        } stackSetters[] = {{"tone", &KingOfToneToneStack::setTone, 0.4f},
                            {"presence", &KingOfToneToneStack::setPresence, 0.6f},
                            {"volume", &KingOfToneToneStack::setVolume, 0.8f}};
        for (const auto& c : stackSetters) {
            KingOfToneToneStack used(kBlock, kRate), fresh(kBlock, kRate);
            stackAt(used);
            stackAt(fresh);
            play(used, toneStack, loud);
            (used.*c.set)(c.value, immediate);
            EXPECT_EQ(play(used, toneStack, probe) == play(fresh, toneStack, probe), immediate) << c.what;
        }
    }
}

// A stage handed a NaN position, at once or gliding, keeps its setting and its history: it plays on
// bit for bit as its twin never given it, also once a later position glides in (a NaN let into a
// smoother would stay there and make every later block no number). For every setter of the three
// stages.
TEST(KingOfTone, AStageDropsANaNPosition) {
    const std::vector<float> signal = noise(kBlock * 12, 83, 0.5f);
    const float nan = std::nanf("");
    const auto play = [&](auto& stage, auto process, auto set) {
        std::vector<float> out = signal;
        for (std::size_t b = 0; b * kBlock < out.size(); ++b) {
            if (b == 3) {
                set(stage, nan);
            }
            if (b == 6) {
                set(stage, 0.2f);
            }
            process(stage, out.data() + b * kBlock);
        }
        return out;
    };
    const auto gainFilter = [](KingOfToneGainStage& s, float* block) { s.processFilter(block, kBlock); };
    const auto clipFilter = [](KingOfToneClipStage& s, float* block) { s.processFilter(block, kBlock); };
    const auto toneStack = [](KingOfToneToneStack& s, float* block) { s.process(block, kBlock); };
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "at once" : "gliding");
        // The twin skips the NaN and takes the later position the same way.
        const auto setOrSkip = [immediate](auto setter) {
            return [immediate, setter](auto& stage, float position) {
                if (!std::isnan(position)) {
                    (stage.*setter)(position, immediate);
                }
            };
        };
        const auto setAll = [immediate](auto setter) {
            return [immediate, setter](auto& stage, float position) { (stage.*setter)(position, immediate); };
        };
        {
            KingOfToneGainStage given(kBlock, kRate), twin(kBlock, kRate);
            given.setGain(0.7f, true);
            twin.setGain(0.7f, true);
            const std::vector<float> out = play(given, gainFilter, setAll(&KingOfToneGainStage::setGain));
            ASSERT_TRUE(allFinite(out)) << "gain stage";
            EXPECT_EQ(out, play(twin, gainFilter, setOrSkip(&KingOfToneGainStage::setGain))) << "gain stage";
        }
        {
            KingOfToneClipStage given(kBlock, kRate), twin(kBlock, kRate);
            given.setGain(0.3f, true);
            twin.setGain(0.3f, true);
            const std::vector<float> out = play(given, clipFilter, setAll(&KingOfToneClipStage::setGain));
            ASSERT_TRUE(allFinite(out)) << "clip stage";
            EXPECT_EQ(out, play(twin, clipFilter, setOrSkip(&KingOfToneClipStage::setGain))) << "clip stage";
        }
        const struct {
            const char* what;
            void (KingOfToneToneStack::*set)(float, bool);
        } stackSetters[] = {{"tone", &KingOfToneToneStack::setTone},
                            {"presence", &KingOfToneToneStack::setPresence},
                            {"volume", &KingOfToneToneStack::setVolume}};
        for (const auto& c : stackSetters) {
            KingOfToneToneStack given(kBlock, kRate), twin(kBlock, kRate);
            const std::vector<float> out = play(given, toneStack, setAll(c.set));
            ASSERT_TRUE(allFinite(out)) << c.what;
            EXPECT_EQ(out, play(twin, toneStack, setOrSkip(c.set))) << c.what;
        }
    }
}

// The gain stage's clip step: each sample repeated four times, the anti-imaging filter of the
// factor-4, order-10 oversampler, the 63-point curve on every sample, the anti-aliasing filter and
// every fourth sample kept; block for block on carried filter states, loud enough for the curve to
// saturate.
TEST(KingOfTone, TheGainStagesClipStepRunsAsWritten) {
    KingOfToneGainStage stage(kBlock, kRate);
    UpDownSampler oversampler(kBlock, 4, 10);
    const tables::FittedSpline<63>& table = tables::kKingOfToneGainStageCurve;
    CubicSpline<63, float> curve(table.rows, table.scale, table.lo, table.hi);
    std::vector<float> os(4 * kBlock);
    for (int b = 0; b < 20; ++b) {
        std::vector<float> block = noise(kBlock, 300 + b, 3.0f), expected = block;
        stage.processClip(block.data(), kBlock);
        oversampler.getUpsampler().upsample(expected.data(), os.data(), kBlock, 4);
        oversampler.getUpFilter()->process(os.data(), os.data() + os.size(), os.data());
        for (float& x : os) {
            x = curve.calc(x);
        }
        oversampler.getDownFilter()->process(os.data(), os.data() + os.size(), os.data());
        oversampler.getDownsampler().downsample(os.data(), expected.data(), kBlock, 4);
        ASSERT_EQ(block, expected) << "block " << b;
    }
}

// The two pot curves, entry k at knob k/30, to the seven significant digits they are given with.
TEST(KingOfTone, PotCurvesHoldTheirEndpoints) {
    const std::array<double, 31> a{4.407714e-5, 5.509642e-5, 6.060606e-5, 0.002170799, 0.004418733, 0.03096419,
                                   0.06986226,  0.1190083,   0.1906336,   0.2264463,   0.2666667,   0.3217631,
                                   0.3614325,   0.415978,    0.4710744,   0.5057851,   0.5592287,   0.6082644,
                                   0.6435262,   0.6732782,   0.7272727,   0.7581267,   0.8264463,   0.8545455,
                                   0.8892562,   0.9366391,   0.9895317,   0.9966942,   0.999449,    1.0,
                                   1.0};
    const std::array<double, 31> b{5.018821e-6, 5.018821e-6, 5.897114e-5, 0.001276035, 0.001697616, 0.002371393,
                                   0.003262233, 0.004404015, 0.01028858,  0.03647428,  0.04617315,  0.07164367,
                                   0.08820577,  0.112798,    0.1297365,   0.1452949,   0.1659975,   0.1854454,
                                   0.2040151,   0.2260979,   0.2498118,   0.3358846,   0.4404015,   0.5545797,
                                   0.6787955,   0.7678795,   0.8670012,   0.9974906,   1.0,         1.0,
                                   1.0};
    // Half a unit of each figure's last digit, and the float's own rounding.
    const auto halfLastDigit = [](double v) {
        return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 6.0) + 0.5 * v * 0x1p-23;
    };
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(tables::KingOfToneCurveA[k], a[k], halfLastDigit(a[k])) << "curve A entry " << k;
        EXPECT_NEAR(tables::KingOfToneCurveB[k], b[k], halfLastDigit(b[k])) << "curve B entry " << k;
    }
}

TEST(KingOfTone, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 1.0f, 1.0f, 1.0f, 2}, Knobs{0.0f, 0.0f, 0.0f, 0.5f, 0}, Knobs{0.5f, 0.5f, 0.3f, 1.0f, 1}}) {
        // The tone stack's coupling capacitor into the 1 MΩ load sets a time constant of about 0.1 s.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 5.0f, 1000, "KingOfTone");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "KingOfTone");
    }
}

// Knob values that the tapers and stage clamps make equal give equal output: gain 1 and 0.9999
// (both gain positions 0.999), a knob below 0 is 0 and above 1 is 1 (volume -1 and 0 both give
// 1e-5), mode 5 is mode 2; modes 0 and 1 differ.
// A mode change clears nothing: a drive sent to another mode and back between two blocks of a loud
// run plays on as one never sent, every section's history, the oversamplers and the diode run on.
TEST(KingOfTone, AModeChangeClearsNoHistory) {
    for (const int mode : {0, 1, 2}) {
        KingOfTone steady(kBlock, kRate);
        KingOfTone switched(kBlock, kRate);
        for (KingOfTone* drive : {&steady, &switched}) {
            apply(*drive, {0.8f, 0.4f, 0.6f, 0.7f, mode}, true);
        }
        for (int b = 0; b < 30; ++b) {
            if (b == 10) {
                switched.setMode((mode + 1) % 3);
                switched.setMode(mode);
            }
            const std::vector<float> in = noise(kBlock, 300 + b, 0.8f);
            std::vector<float> expected(kBlock), out(kBlock);
            steady.process(in.data(), expected.data());
            switched.process(in.data(), out.data());
            ASSERT_EQ(out, expected) << "mode " << mode << ", block " << b;
        }
    }
}

TEST(KingOfTone, ClampedKnobsAndModesAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const auto run = [&](const Knobs& k) { return runBlocks(factoryOf(k)(kBlock), in, kBlock); };
    EXPECT_EQ(run({1.0f, 0.4f, 0.6f, 0.8f, 1}), run({0.9999f, 0.4f, 0.6f, 0.8f, 1}));
    EXPECT_EQ(run({0.5f, -2.0f, 3.0f, -1.0f, 5}), run({0.5f, 0.0f, 1.0f, 0.0f, 2}));
    // The other ends: gain below 1e-5, tone above 1, presence below 0, volume above 1, a negative mode.
    EXPECT_EQ(run({-1.0f, 2.0f, -3.0f, 1.5f, -1}), run({1e-5f, 1.0f, 0.0f, 1.0f, 2}));
    EXPECT_NE(run({0.5f, 0.5f, 0.5f, 0.8f, 0}), run({0.5f, 0.5f, 0.5f, 0.8f, 1}));
}

// The volume pot scales the whole network: volume 0 (position 1e-5) is 80 dB and more below
// volume 1 on a quiet signal; the clean gain grows with the gain knob; a loud input saturates near
// the clippers' swing; the modes order the drive (the soft knee of mode 1 limits earlier than the
// hard knee of mode 0, the diode of mode 2 limits most).
TEST(KingOfTone, VolumeGainAndModesShapeTheLevel) {
    const float full = amplitudeAt({0.5f, 0.5f, 0.5f, 1.0f, 0}, 500.0f, 0.01f);
    const float silent = amplitudeAt({0.5f, 0.5f, 0.5f, 0.0f, 0}, 500.0f, 0.01f);
    EXPECT_LT(toDb(silent) - toDb(full), -80.0f);
    EXPECT_GT(amplitudeAt({1.0f, 0.5f, 0.5f, 1.0f, 0}, 500.0f, 0.001f),
              4.0f * amplitudeAt({0.0f, 0.5f, 0.5f, 1.0f, 0}, 500.0f, 0.001f));
    const float boost = amplitudeAt({1.0f, 0.5f, 0.5f, 1.0f, 0}, 500.0f, 1.0f);
    const float overdrive = amplitudeAt({1.0f, 0.5f, 0.5f, 1.0f, 1}, 500.0f, 1.0f);
    const float distortion = amplitudeAt({1.0f, 0.5f, 0.5f, 1.0f, 2}, 500.0f, 1.0f);
    EXPECT_LT(boost, 3.0f);
    EXPECT_LT(distortion, overdrive);
    EXPECT_LT(distortion, boost);
}

// Tone and presence lift the treble against the bass.
TEST(KingOfTone, ToneAndPresenceLiftTheTreble) {
    const auto tilt = [](const Knobs& k) {
        return toDb(amplitudeAt(k, 4000.0f, 0.001f) / amplitudeAt(k, 200.0f, 0.001f));
    };
    EXPECT_GT(tilt({0.3f, 1.0f, 0.3f, 1.0f, 0}), tilt({0.3f, 0.0f, 0.3f, 1.0f, 0}) + 3.0f);
    EXPECT_GT(tilt({0.3f, 0.5f, 1.0f, 1.0f, 0}), tilt({0.3f, 0.5f, 0.0f, 1.0f, 0}) + 3.0f);
}

// Settings made with immediate = false glide from the built-in positions to where immediate ones start.
TEST(KingOfTone, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.8f, 0.2f, 0.7f, 0.05f, 1};
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 400);
    const std::vector<float> glided = runBlocks(factoryOf(k, false)(kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf(k)(kBlock), in, kBlock);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-4f) << i;
    }
    EXPECT_GT(peakOf(std::vector<float>(glided.begin(), glided.begin() + kBlock)),
              2.0f * peakOf(direct, in.size() / 2));
}

TEST(KingOfTone, SetterFuzzStaysFinite) {
    auto drive = std::make_shared<KingOfTone>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        monoIntoRun(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, b, a, step % 4}, step % 2 == 0);
        },
        5.0f, 5.0f);
}

// The inverting stage's clipper at 4x over the signal's magnitude with the sign put back (0 counts
// as negative), curve 1 for modes 0 and 2, curve 2 for mode 1, and in mode 2 a diode clipper after it
// (1000 ohm, 2.778e-12 F, 1.968e-11 A, ideality 1.57 at 4 fs, 0.0253 V): block for block as that chain.
TEST(KingOfTone, TheClipStagesCurvesAndDiodeRunAsWritten) {
    // A fresh stage (no mode set, -1 here) plays curve 1 without the diode, as mode 0 does; a mode set
    // after block 10 plays from the next block with the oversampler's and the diode's states run on.
    const struct {
        int first, second;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, -1}, {0, 1}, {1, 2}, {2, 0}};
    for (const auto& c : cases) {
        KingOfToneClipStage stage(kBlock, kRate);
        if (c.first >= 0) {
            stage.setMode(c.first);
        }
        UpDownSampler oversampler(kBlock, 4, 10);
        DiodeClipper diode(1000.0f, 2.778e-12f, 1.968e-11f, 1.57f, 4.0f * kRate, 0.0253f);
        std::vector<float> os(4 * kBlock);
        for (int b = 0; b < 20; ++b) {
            if (b == 10 && c.second != c.first) {
                stage.setMode(c.second);
            }
            const int mode = b < 10 ? c.first : c.second;
            const tables::FittedSpline<127>& table = mode == 1 ? tables::kKingOfToneClipCurve2 : tables::kKingOfToneClipCurve1;
            CubicSpline<127, float> curve(table.rows, table.scale, table.lo, table.hi);
            std::vector<float> block = noise(kBlock, 200 + b, 4.0f), expected = block;
            stage.processClip(block.data(), kBlock);
            oversampler.getUpsampler().upsample(expected.data(), os.data(), kBlock, 4);
            oversampler.getUpFilter()->process(os.data(), os.data() + 4 * kBlock, os.data());
            for (int i = 0; i < 4 * kBlock; ++i) {
                const float y = curve.calc(std::fabs(os[i]));
                os[i] = os[i] > 0.0f ? y : -y;
            }
            if (mode == 2) {
                diode.processBlock(os.data(), os.data(), 4 * kBlock);
            }
            oversampler.getDownFilter()->process(os.data(), os.data() + 4 * kBlock, os.data());
            oversampler.getDownsampler().downsample(os.data(), expected.data(), kBlock, 4);
            ASSERT_EQ(block, expected) << "modes " << c.first << " then " << c.second << ", block " << b;
        }
    }
}

// The chain: a 16 Hz DC blocker (the input less its 16 Hz lag), then the gain stage's filter and
// clipper, the inverting stage's filter and clipper and the tone stack, block for block; set at once,
// then gliding to new knobs in another clipping mode.
TEST(KingOfTone, TheChainRunsItsBlockerAndStagesInOrder) {
    KingOfTone drive(kBlock, kRate);
    apply(drive, {0.7f, 0.4f, 0.6f, 0.8f, 2}, true);
    KingOfToneGainStage gainStage(kBlock, kRate);
    KingOfToneClipStage clipStage(kBlock, kRate);
    KingOfToneToneStack toneStack(kBlock, kRate);
    TaperPiecewiseLinear curveA, curveB;
    curveA.init(tables::endpoints(tables::KingOfToneCurveA));
    curveB.init(tables::endpoints(tables::KingOfToneCurveB));
    gainStage.setGain(curveA.calc(0.7f), true);
    clipStage.setGain(curveA.calc(0.7f), true);
    toneStack.setTone(curveA.calc(0.4f), true);
    toneStack.setPresence(curveA.calc(0.6f), true);
    toneStack.setVolume(curveB.calc(0.8f), true);
    clipStage.setMode(2);
    OnePoleLag blocker(16.0f, kRate, 0.0f);
    for (int b = 0; b < 60; ++b) {
        if (b == 20) {
            // Every position glides to new knobs through the same tapers, and the clipping mode turns.
            apply(drive, {0.3f, 0.8f, 0.2f, 0.5f, 1}, false);
            gainStage.setGain(curveA.calc(0.3f), false);
            clipStage.setGain(curveA.calc(0.3f), false);
            toneStack.setTone(curveA.calc(0.8f), false);
            toneStack.setPresence(curveA.calc(0.2f), false);
            toneStack.setVolume(curveB.calc(0.5f), false);
            clipStage.setMode(1);
        }
        const std::vector<float> in = noise(kBlock, 230 + b, 0.5f);
        std::vector<float> out(kBlock), w(kBlock);
        drive.process(in.data(), out.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] = in[i] - blocker.process(in[i]);
        }
        gainStage.processFilter(w.data(), kBlock);
        gainStage.processClip(w.data(), kBlock);
        clipStage.processFilter(w.data(), kBlock);
        clipStage.processClip(w.data(), kBlock);
        toneStack.process(w.data(), kBlock);
        ASSERT_EQ(out, w) << "block " << b;
    }
}

// A later gain change glides with a 3.2 ms smoother stepped once a block and keeps the history: the
// inverting stage then runs each block's section from the value the smoother has reached (to its
// rounding); a 4 ms smoother misses it many times over.
TEST(KingOfTone, TheStagesGlideWithAThreePointTwoMillisecondSmoother) {
    const double k = 2.0 * static_cast<double>(kRate);
    const auto largestMiss = [&](float seconds) {
        KingOfToneClipStage stage(kBlock, kRate);
        stage.setGain(0.3f, true);
        stage.setGain(0.9f, false);
        SmoothedValue gain(0.3f, TimeConstantSec{seconds}, kRate / kBlock);
        gain.setTarget(0.9f, false);
        double x1 = 0.0, y1 = 0.0, miss = 0.0;
        for (int b = 0; b < 30; ++b) {
            const double g = gain.process();
            const double d = 1e-7 * (10000.0 + (1.0 - g) * 100000.0) * k;
            const double b0 = -1e-7 * 220000.0 * k, b1 = 1e-7 * 220000.0 * k, a0 = 1.0 + d, a1 = 1.0 - d;
            std::vector<float> block = noise(kBlock, 360 + b, 0.5f);
            const std::vector<float> in = block;
            stage.processFilter(block.data(), kBlock);
            for (int i = 0; i < kBlock; ++i) {
                const double x = in[i];
                const double y = (b0 * x + b1 * x1 - a1 * y1) / a0;
                x1 = x;
                y1 = y;
                miss = std::max(miss, std::fabs(block[i] - y) / (1.0 + std::fabs(y)));
            }
        }
        return miss;
    };
    const double miss = largestMiss(0.0032f);
    EXPECT_LT(miss, 1e-6);
    EXPECT_GT(largestMiss(0.004f), 10.0 * miss);
}

} // namespace

namespace {

// The gain stage's and the tone stack's positions glide the same way: 3.2 ms, one step a block. A
// stage gliding over silence (its history stays clear) runs the next block as a fresh stage set at
// once to the value a 3.2 ms block-rate smoother reaches on that block; a 4 ms smoother misses it.
TEST(KingOfTone, TheGainStageAndToneStackGlideWithAThreePointTwoMillisecondSmoother) {
    constexpr int kSilentBlocks = 3;
    const std::vector<float> probe = noise(kBlock, 71, 0.5f);
    const auto reached = [](float from, float to, float seconds) {
        SmoothedValue value(from, TimeConstantSec{seconds}, kRate / kBlock);
        value.setTarget(to, false);
        float v = from;
        for (int b = 0; b <= kSilentBlocks; ++b) {
            v = value.process();
        }
        return v;
    };
    const auto glideThenProbe = [&](auto& stage, auto process) {
        std::vector<float> block(kBlock);
        for (int b = 0; b < kSilentBlocks; ++b) {
            std::fill(block.begin(), block.end(), 0.0f);
            process(stage, block.data());
        }
        block = probe;
        process(stage, block.data());
        return block;
    };
    const auto gainFilter = [](KingOfToneGainStage& s, float* block) { s.processFilter(block, kBlock); };
    const auto toneStack = [](KingOfToneToneStack& s, float* block) { s.process(block, kBlock); };

    KingOfToneGainStage gliding(kBlock, kRate);
    gliding.setGain(0.2f, true);
    gliding.setGain(0.9f, false);
    const std::vector<float> glidedGain = glideThenProbe(gliding, gainFilter);

    KingOfToneToneStack glidingStack(kBlock, kRate);
    glidingStack.setTone(0.2f, true);
    glidingStack.setPresence(0.8f, true);
    glidingStack.setVolume(0.1f, true);
    glidingStack.setTone(0.9f, false);
    glidingStack.setPresence(0.1f, false);
    glidingStack.setVolume(0.7f, false);
    const std::vector<float> glidedStack = glideThenProbe(glidingStack, toneStack);

    for (const float seconds : {0.0032f, 0.004f}) {
        const bool same = seconds == 0.0032f;
        KingOfToneGainStage set(kBlock, kRate);
        set.setGain(reached(0.2f, 0.9f, seconds), true);
        std::vector<float> block = probe;
        set.processFilter(block.data(), kBlock);
        EXPECT_EQ(block == glidedGain, same) << "gain stage, " << seconds << " s";

        KingOfToneToneStack setStack(kBlock, kRate);
        setStack.setTone(reached(0.2f, 0.9f, seconds), true);
        setStack.setPresence(reached(0.8f, 0.1f, seconds), true);
        setStack.setVolume(reached(0.1f, 0.7f, seconds), true);
        block = probe;
        setStack.process(block.data(), kBlock);
        EXPECT_EQ(block == glidedStack, same) << "tone stack, " << seconds << " s";
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(KingOfTone, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<KingOfTone>(
        "KingOfTone",
        [](int blockSize) {
            auto d = std::make_shared<KingOfTone>(blockSize, kRate);
            d->setGain(0.4f, true);
            d->setTone(0.4f, true);
            d->setPres(0.4f, true);
            d->setVolume(0.4f, true);
            return d;
        },
        monoIntoRun<KingOfTone>, kBlock,
        {{"gain", [](KingOfTone& d, bool f) { d.setGain(0.9f, f); }},
         {"tone", [](KingOfTone& d, bool f) { d.setTone(0.9f, f); }},
         {"presence", [](KingOfTone& d, bool f) { d.setPres(0.9f, f); }},
         {"volume", [](KingOfTone& d, bool f) { d.setVolume(0.9f, f); }}});
}

} // namespace
