#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"
#include "InitFlagChecks.h"

#include "delay/DelayFilter/BoilerPlateDelayFilter.h"
#include "delay/DelayFilter/BoilerPlateStereoFilter.h"
#include "delay/DelayFilter/StereoFilter.h"
#include "delay/Ducking/BoilerPlateDucking.h"
#include "delay/Ducking/Ducking.h"
#include "delay/Mono/BoilerPlateMono.h"
#include "delay/Mono/BoilerPlateMonoJUX.h"
#include "delay/Mono/Mono.h"
#include "delay/MultiTap/BoilerPlateMultiTap.h"
#include "delay/MultiTap/MultiTap.h"
#include "delay/Stereo/BoilerPlateStereo.h"
#include "delay/PingPong/BoilerPlatePingPong.h"
#include "delay/PingPong/PingPong.h"
#include "delay/Reverse/AcdBoilerPlateReverse.h"
#include "delay/Reverse/Reverse.h"
#include "delay/Stereo/Stereo.h"
#include "delay/TapeLite/BoilerPlateTapeLite.h"
#include "delay/TapeLite/TapeLite.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

namespace {

using delaytest::noise;
using delaytest::peakIndex;
using delaytest::sum;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kNoDry = -std::numeric_limits<float>::infinity();
constexpr float kSmoothing = 1.0f / (20.0f * 3.14159265358979f);
const float kNan = std::numeric_limits<float>::quiet_NaN();

using Phase = SeamlessTimeChange::Phase;

// The two cores behind one face: built at the given delay with every control applied at once.
struct Core {
    virtual ~Core() = default;
    virtual void run(const float* inL, const float* inR, float* outL, float* outR, int count) = 0;
    virtual void setDelay(float seconds, bool immediate) = 0;
    virtual float delay() const = 0;
    virtual void seamless(float seconds) = 0;
    virtual Phase phase() const = 0;
    virtual bool silent() const = 0;
    virtual int lineLength() const = 0;
    virtual int clearChunk() const = 0;
    virtual const char* name() const = 0;

    // Runs a stereo signal (both sides equal) in blocks of `block`; returns the left output.
    std::vector<float> runAll(const std::vector<float>& in, int block) {
        std::vector<float> right(in), outL(in.size()), outR(in.size());
        for (std::size_t i = 0; i < in.size(); i += static_cast<std::size_t>(block)) {
            const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(block), in.size() - i));
            run(in.data() + i, right.data() + i, outL.data() + i, outR.data() + i, n);
        }
        return outL;
    }
};

struct MonoCore : Core {
    Mono core;
    MonoCore(float delaySec, float feedback, float maxSec, int block)
        : core(delaySec, 1.0f, maxSec, 3000.0f, kSmoothing, block, kRate) {
        core.setDelayTime(delaySec, true);
        core.setDryLevel(kNoDry, true);
        core.setWetLevel(0.0f, true);
        core.setFeedback(feedback, true);
        core.setInputGain(1.0f, true);
        core.setCutoff(20000.0f);
    }
    void run(const float* inL, const float* inR, float* outL, float* outR, int count) override {
        core.process(inL, inL + count, inR, outL, outR);
    }
    void setDelay(float seconds, bool immediate) override { core.setDelayTime(seconds, immediate); }
    float delay() const override { return core.getDelayTime(); }
    void seamless(float seconds) override { core.setDelayTimeSeamless(seconds); }
    Phase phase() const override { return core.getTransitionPhase(); }
    bool silent() const override { return core.isLineSilent(); }
    int lineLength() const override { return core.getLineLength(); }
    int clearChunk() const override { return 1024; }
    const char* name() const override { return "Mono"; }
};

struct StereoCore : Core {
    Stereo core;
    StereoCore(float delaySec, float feedback, float maxSec, int block)
        : core(delaySec, delaySec, maxSec, 3000.0f, block, kRate) {
        core.setDelayTimeLeft(delaySec, true);
        core.setDelayTimeRight(delaySec, true);
        core.setDryLevel(kNoDry, true);
        core.setWetLevel(0.0f, true);
        core.setFeedback(feedback, true);
        core.setInputGain(1.0f, true);
        core.setCutoffLeft(20000.0f);
        core.setCutoffRight(20000.0f);
    }
    void run(const float* inL, const float* inR, float* outL, float* outR, int count) override {
        core.process(inL, inL + count, inR, outL, outR);
    }
    void setDelay(float seconds, bool immediate) override {
        core.setDelayTimeLeft(seconds, immediate);
        core.setDelayTimeRight(seconds, immediate);
    }
    float delay() const override { return core.getDelayTimeLeft(); }
    void seamless(float seconds) override { core.setDelayTimeSeamless(seconds, seconds); }
    Phase phase() const override { return core.getTransitionPhase(); }
    bool silent() const override { return core.areLinesSilent(); }
    int lineLength() const override { return core.getLineLength(); }
    int clearChunk() const override { return 512; }
    const char* name() const override { return "Stereo"; }
};

std::vector<std::unique_ptr<Core>> bothCores(float delaySec, float feedback, float maxSec = 2.0f, int block = kBlock) {
    std::vector<std::unique_ptr<Core>> cores;
    cores.push_back(std::make_unique<MonoCore>(delaySec, feedback, maxSec, block));
    cores.push_back(std::make_unique<StereoCore>(delaySec, feedback, maxSec, block));
    return cores;
}

// With the delay applied at once the first echo of d ms peaks at round(d·44.1) samples, and each
// further echo carries g times the area of the one before (the interpolators and the tone
// filters pass DC unchanged).
TEST(DelayCores, AnImpulseEchoesAtTheDelayAndDecaysByTheFeedback) {
    for (const float ms : {1.0f, 10.0f, 22.7f, 250.0f, 1000.0f}) {
        for (const float g : {0.0f, 0.5f, 0.9f}) {
            for (auto& core : bothCores(ms / 1000.0f, g)) {
                const auto delay = static_cast<std::size_t>(std::lround(ms * 44.1f));
                std::vector<float> in(delay * 3 + 200, 0.0f);
                in[0] = 1.0f;
                const std::vector<float> out = core->runAll(in, kBlock);
                const std::size_t first = peakIndex(out, 0, delay + delay / 2 + 1);
                EXPECT_EQ(first, delay) << core->name() << " " << ms << " ms";
                if (std::fabs(ms * 44.1f - static_cast<float>(delay)) > 1e-3f) {
                    continue; // an allpass read between samples rings on past the window
                }
                const std::size_t half = delay / 2;
                const float echo1 = sum(out, delay - half, delay + half);
                const float echo2 = sum(out, 2 * delay - half, 2 * delay + half);
                EXPECT_NEAR(echo1, 1.0f, 2e-3f) << core->name() << " " << ms << " ms";
                EXPECT_NEAR(echo2, g * echo1, 2e-3f) << core->name() << " " << ms << " ms, g " << g;
            }
        }
    }
}

// The two inputs apart: Mono's line takes their mean, so its echoes on both sides are a twin's fed the
// mean on both inputs; each of Stereo's lines takes its own side's input, so each side is a twin's fed
// that side's input on both. Bit for bit, with the dry path off; with the echoes off instead, each
// side passes its own input.
TEST(DelayCores, MonoHearsTheInputsMeanStereoEachSideAndBothKeepEachSidesDry) {
    const std::vector<float> a = noise(60 * kBlock, 71), b = noise(60 * kBlock, 72);
    std::vector<float> inL(a.size()), inR(a.size()), mean(a.size());
    for (std::size_t n = 0; n < a.size(); ++n) {
        inL[n] = n < 30 * kBlock ? a[n] : 0.0f;
        inR[n] = n < 10 * kBlock ? 0.0f : 0.5f * b[n];
        mean[n] = (inL[n] + inR[n]) * 0.5f;
    }
    const auto run = [&](Core& core, const std::vector<float>& l, const std::vector<float>& r) {
        std::pair<std::vector<float>, std::vector<float>> out{std::vector<float>(l.size()), std::vector<float>(l.size())};
        for (std::size_t i = 0; i < l.size(); i += kBlock) {
            core.run(l.data() + i, r.data() + i, out.first.data() + i, out.second.data() + i, kBlock);
        }
        return out;
    };
    const auto stereo = [] {
        auto core = std::make_unique<StereoCore>(0.0101f, 0.6f, 2.0f, kBlock);
        core->core.setDelayTimeRight(0.0153f, true);
        return core;
    };
    MonoCore mono(0.0101f, 0.6f, 2.0f, kBlock), monoTwin(0.0101f, 0.6f, 2.0f, kBlock);
    const auto monoOut = run(mono, inL, inR);
    const auto monoMean = run(monoTwin, mean, mean);
    EXPECT_EQ(monoOut.first, monoMean.first);
    EXPECT_EQ(monoOut.second, monoMean.second);
    EXPECT_GT(std::fabs(monoOut.second[peakIndex(monoOut.second, 0, inL.size())]), 0.1f);

    auto apart = stereo(), leftTwin = stereo(), rightTwin = stereo();
    const auto stereoOut = run(*apart, inL, inR);
    EXPECT_EQ(stereoOut.first, run(*leftTwin, inL, inL).first);
    EXPECT_EQ(stereoOut.second, run(*rightTwin, inR, inR).second);
    EXPECT_GT(std::fabs(stereoOut.second[peakIndex(stereoOut.second, 0, inL.size())]), 0.1f);

    MonoCore monoDry(0.0101f, 0.6f, 2.0f, kBlock);
    auto stereoDry = stereo();
    monoDry.core.setDryLevel(0.0f, true);
    monoDry.core.setWetLevel(kNoDry, true);
    stereoDry->core.setDryLevel(0.0f, true);
    stereoDry->core.setWetLevel(kNoDry, true);
    for (Core* core : {static_cast<Core*>(&monoDry), static_cast<Core*>(stereoDry.get())}) {
        const auto dry = run(*core, inL, inR);
        EXPECT_EQ(dry.first, inL) << core->name();
        EXPECT_EQ(dry.second, inR) << core->name();
    }
}

// The tone filters' places, at the cores' 3000 Hz: Mono runs two one-poles in cascade on the wet
// output alone, its feedback taking the echo as read; Stereo runs one one-pole in each feedback path,
// its wet output being the echo as read. Mono's read gain (here 0.7) scales every sample read, the
// one fed back too. An impulse at a whole 0.25 s (11025 samples) through feedback 0.5 against a line
// built from those places, sample for sample, on both sides: as built, and with the cutoffs moved
// by their setters' fast update (Mono's to 5000 Hz, Stereo's left to 5000 Hz and right to 2000 Hz).
TEST(DelayCores, EachCoresToneFiltersSitWhereItsPathsRun) {
    constexpr int kDelay = 11025;
    constexpr float kFeedback = 0.5f;
    constexpr float kReadGain = 0.7f;
    const std::size_t length = 700 * static_cast<std::size_t>(kBlock); // past a fourth echo
    std::vector<float> in(length, 0.0f);
    in[0] = 1.0f;
    in[7] = -0.5f;
    const auto builtAt = [](float hz) {
        OnePoleLpf filter(3000.0f, kRate);
        if (hz != 3000.0f) {
            filter.setFreqFast(hz);
        }
        return filter;
    };
    const auto monoWet = [&](float hz) {
        OnePoleLpf first = builtAt(hz), second = builtAt(hz);
        std::vector<float> read(length, 0.0f), wet(length);
        for (std::size_t n = 0; n < length; ++n) {
            if (n >= kDelay) {
                read[n] = kReadGain * (in[n - kDelay] + kFeedback * read[n - kDelay]);
            }
            wet[n] = second.process(first.process(read[n]));
        }
        return wet;
    };
    const auto stereoWet = [&](float hz) {
        OnePoleLpf feedbackLowPass = builtAt(hz);
        std::vector<float> read(length, 0.0f), filtered(length, 0.0f);
        for (std::size_t n = 0; n < length; ++n) {
            if (n >= kDelay) {
                read[n] = in[n - kDelay] + kFeedback * filtered[n - kDelay];
            }
            filtered[n] = feedbackLowPass.process(read[n]);
        }
        return read;
    };
    const auto setUp = [](auto& core) {
        core.setDryLevel(kNoDry, true);
        core.setWetLevel(0.0f, true);
        core.setFeedback(kFeedback, true);
        core.setInputGain(1.0f, true);
    };
    for (bool moved : {false, true}) {
        Mono mono(0.25f, kReadGain, 1.0f, 3000.0f, kSmoothing, kBlock, kRate);
        Stereo stereo(0.25f, 0.25f, 1.0f, 3000.0f, kBlock, kRate);
        mono.setDelayTime(0.25f, true);
        stereo.setDelayTimeLeft(0.25f, true);
        stereo.setDelayTimeRight(0.25f, true);
        setUp(mono);
        setUp(stereo);
        if (moved) {
            mono.setCutoff(5000.0f);
            stereo.setCutoffLeft(5000.0f);
            stereo.setCutoffRight(2000.0f);
        }
        const std::vector<float> monoBoth = monoWet(moved ? 5000.0f : 3000.0f);
        const std::vector<float> stereoLeft = stereoWet(moved ? 5000.0f : 3000.0f);
        const std::vector<float> stereoRight = stereoWet(moved ? 2000.0f : 3000.0f);
        std::vector<float> outL(kBlock), outR(kBlock);
        for (std::size_t at = 0; at < length; at += kBlock) {
            const float* x = in.data() + at;
            mono.process(x, x, outL.data(), outR.data());
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                ASSERT_EQ(outL[i], monoBoth[at + i]) << "Mono left " << at + i << (moved ? ", moved" : "");
                ASSERT_EQ(outR[i], monoBoth[at + i]) << "Mono right " << at + i << (moved ? ", moved" : "");
            }
            stereo.process(x, x, outL.data(), outR.data());
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                ASSERT_EQ(outL[i], stereoLeft[at + i]) << "Stereo left " << at + i << (moved ? ", moved" : "");
                ASSERT_EQ(outR[i], stereoRight[at + i]) << "Stereo right " << at + i << (moved ? ", moved" : "");
            }
        }
    }
}

// Each core's read between samples, at a rate of 32768 Hz where the delays are whole binary
// fractions: with c = ceil(d) and f = c - d, Mono reads (1 - f)·s[n - c] + f·s[n - c + 1] (then its
// two wet one-poles), Stereo y = s[n - c] + f·s[n - c + 1] - f·y[n - 1] on each side (the first-order
// allpass whose coefficient is the fraction). Delays of 100.25 samples, and 57.5 on Stereo's right.
TEST(DelayCores, EachCoresFractionalReadIsItsInterpolator) {
    constexpr float kBinaryRate = 32768.0f;
    const std::size_t length = 8 * static_cast<std::size_t>(kBlock);
    std::vector<float> in(length, 0.0f);
    in[0] = 1.0f;
    in[3] = -0.5f;
    in[10] = 0.25f;
    const auto at = [&](long k) { return k >= 0 ? in[static_cast<std::size_t>(k)] : 0.0f; };
    const auto linear = [&](double d) {
        const long c = static_cast<long>(std::ceil(d));
        const float f = static_cast<float>(c - d);
        OnePoleLpf first(3000.0f, kBinaryRate), second(3000.0f, kBinaryRate);
        std::vector<float> out(length);
        for (std::size_t n = 0; n < length; ++n) {
            const long k = static_cast<long>(n) - c;
            out[n] = second.process(first.process((1.0f - f) * at(k) + f * at(k + 1)));
        }
        return out;
    };
    const auto allpass = [&](double d) {
        const long c = static_cast<long>(std::ceil(d));
        const float f = static_cast<float>(c - d);
        std::vector<float> out(length);
        float last = 0.0f;
        for (std::size_t n = 0; n < length; ++n) {
            const long k = static_cast<long>(n) - c;
            last = at(k) + f * at(k + 1) - f * last;
            out[n] = last;
        }
        return out;
    };
    const float left = 100.25f / kBinaryRate, right = 57.5f / kBinaryRate;
    Mono mono(left, 1.0f, 0.1f, 3000.0f, kSmoothing, kBlock, kBinaryRate);
    Stereo stereo(left, right, 0.1f, 3000.0f, kBlock, kBinaryRate);
    mono.setDelayTime(left, true);
    stereo.setDelayTimeLeft(left, true);
    stereo.setDelayTimeRight(right, true);
    const auto setUp = [](auto& core) {
        core.setDryLevel(kNoDry, true);
        core.setWetLevel(0.0f, true);
        core.setFeedback(0.0f, true);
        core.setInputGain(1.0f, true);
    };
    setUp(mono);
    setUp(stereo);
    const std::vector<float> monoRead = linear(100.25), stereoLeft = allpass(100.25), stereoRight = allpass(57.5);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (std::size_t first = 0; first < length; first += kBlock) {
        const float* x = in.data() + first;
        mono.process(x, x, outL.data(), outR.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            ASSERT_EQ(outL[i], monoRead[first + i]) << "Mono " << first + i;
        }
        stereo.process(x, x, outL.data(), outR.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            ASSERT_EQ(outL[i], stereoLeft[first + i]) << "Stereo left " << first + i;
            ASSERT_EQ(outR[i], stereoRight[first + i]) << "Stereo right " << first + i;
        }
    }
}

// The four cores' level setters take dB and return the linear gain 10^(dB/20) they set, read back
// in dB.
TEST(DelayCores, TheLevelSettersReturnTheirLinearGains) {
    Mono mono(0.1f, 1.0f, 1.0f, 3000.0f, kSmoothing, kBlock, kRate);
    Stereo stereo(0.1f, 0.1f, 1.0f, 3000.0f, kBlock, kRate);
    StereoFilter filtered(0.1f, 0.1f, 1.0f, kBlock, kRate, 90.0f);
    PingPong pingPong({0.1f}, {0.5f, 0.5f}, 1.0f, kBlock, kRate);
    for (float dB : {-6.0f, 0.0f, 4.5f, -40.0f}) {
        const float gain = static_cast<float>(std::pow(10.0, dB / 20.0));
        EXPECT_FLOAT_EQ(mono.setDryLevel(dB, true), gain) << dB;
        EXPECT_FLOAT_EQ(mono.setWetLevel(dB, false), gain) << dB;
        EXPECT_FLOAT_EQ(stereo.setDryLevel(dB, false), gain) << dB;
        EXPECT_FLOAT_EQ(stereo.setWetLevel(dB, true), gain) << dB;
        EXPECT_FLOAT_EQ(filtered.setDryLevel(dB, true), gain) << dB;
        EXPECT_FLOAT_EQ(filtered.setWetLevel(dB, true), gain) << dB;
        EXPECT_NEAR(mono.getDryLevel(), dB, 1e-5f) << dB;
        EXPECT_NEAR(stereo.getWetLevel(), dB, 1e-5f) << dB;
        EXPECT_NEAR(filtered.getDryLevel(), dB, 1e-5f) << dB;
        EXPECT_NEAR(filtered.getWetLevel(), dB, 1e-5f) << dB;
        EXPECT_FLOAT_EQ(pingPong.setDryLevel(dB, true), gain) << dB;
        EXPECT_FLOAT_EQ(pingPong.setWetLevel(dB, true), gain) << dB;
        EXPECT_NEAR(pingPong.getDryLevel(), dB, 1e-5f) << dB;
        EXPECT_NEAR(pingPong.getWetLevel(), dB, 1e-5f) << dB;
    }
}

// The light tape, reverse and multi-tap cores' level setters likewise: each returns the linear gain
// 10^(dB/20) it sets, at once or gliding, and reads back in dB once set at once.
TEST(DelayCores, TheTapeReverseAndMultiTapLevelSettersReturnTheirLinearGains) {
    for (const bool immediate : {true, false}) {
        for (const float dB : {-6.0f, 0.0f, 4.5f, -40.0f}) {
            TapeLite tape(kBlock, kRate, 1.0f);
            Reverse reverse(0.1f, 0.8f, kBlock, kRate);
            MultiTap multiTap({0.1f}, {1.0f, 1.0f}, 1.0f, kBlock, 0.02f, kRate);
            const float gain = static_cast<float>(std::pow(10.0, dB / 20.0));
            const std::pair<const char*, float> returned[] = {
                {"TapeLite dry", tape.setDryLevel(dB, immediate)},
                {"TapeLite wet", tape.setWetLevel(dB, immediate)},
                {"Reverse dry", reverse.setDryLevel(dB, immediate)},
                {"Reverse wet", reverse.setWetLevel(dB, immediate)},
                {"MultiTap dry", multiTap.setDryLevel(dB, immediate)},
                {"MultiTap wet", multiTap.setWetLevel(dB, immediate)},
            };
            for (const auto& [what, value] : returned) {
                EXPECT_FLOAT_EQ(value, gain) << what << " " << dB << (immediate ? " at once" : " gliding");
            }
            if (immediate) {
                const std::pair<const char*, float> readBack[] = {
                    {"TapeLite dry", tape.getDryLevel()},     {"TapeLite wet", tape.getWetLevel()},
                    {"Reverse dry", reverse.getDryLevel()},   {"Reverse wet", reverse.getWetLevel()},
                    {"MultiTap dry", multiTap.getDryLevel()}, {"MultiTap wet", multiTap.getWetLevel()},
                };
                for (const auto& [what, value] : readBack) {
                    EXPECT_NEAR(value, dB, 1e-5f) << what << " " << dB;
                }
            }
        }
    }
}

// Mono's reset jumps every glide to its target: the delay still gliding up from 0 after building, and
// the levels, feedback and input gain set to glide, all stand at their settings at once.
TEST(DelayCores, MonosResetJumpsEveryGlideToItsTarget) {
    Mono mono(0.3f, 1.0f, 1.0f, 3000.0f, kSmoothing, kBlock, kRate);
    mono.setWetLevel(-3.0f, false);
    mono.setDryLevel(-6.0f, false);
    mono.setFeedback(0.7f, false);
    mono.setInputGain(0.2f, false);
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    mono.process(silence.data(), silence.data(), outL.data(), outR.data());
    ASSERT_LT(mono.getDelayTime(), 0.01f);
    ASSERT_LT(mono.getFeedback(), 0.6f);
    mono.reset();
    EXPECT_FLOAT_EQ(mono.getDelayTime(), 0.3f);
    EXPECT_FLOAT_EQ(mono.getWetLevel(), -3.0f);
    EXPECT_FLOAT_EQ(mono.getDryLevel(), -6.0f);
    EXPECT_FLOAT_EQ(mono.getFeedback(), 0.7f);
    EXPECT_FLOAT_EQ(mono.getInputGain(), 0.2f);
}

// Reset on a core that is sounding: the line is emptied and both wet low-passes cleared as well as
// the glides jumped, so from then on it plays bit for bit as a fresh core given the same settings at
// once; no echo of what it held comes back.
TEST(DelayCores, MonosResetOnASoundingCorePlaysAsAFreshTwin) {
    const auto settle = [](Mono& core, bool immediate) {
        core.setDelayTime(0.01f, immediate);
        core.setWetLevel(-3.0f, immediate);
        core.setDryLevel(-6.0f, immediate);
        core.setFeedback(0.7f, immediate);
        core.setInputGain(0.8f, immediate);
    };
    Mono running(0.01f, 1.0f, 0.05f, 3000.0f, kSmoothing, kBlock, kRate);
    Mono fresh(0.01f, 1.0f, 0.05f, 3000.0f, kSmoothing, kBlock, kRate);
    settle(running, false);
    settle(fresh, true);
    const std::vector<float> loud = noise(40 * kBlock, 5u);
    std::vector<float> outL(kBlock), outR(kBlock), twinL(kBlock), twinR(kBlock);
    for (int b = 0; b < 40; ++b) {
        const float* in = loud.data() + b * kBlock;
        running.process(in, in, outL.data(), outR.data());
    }
    ASSERT_FALSE(running.isLineSilent());
    running.reset();
    EXPECT_TRUE(running.isLineSilent());
    const std::vector<float> after = noise(20 * kBlock, 6u);
    for (int b = 0; b < 20; ++b) {
        const float* in = after.data() + b * kBlock;
        running.process(in, in, outL.data(), outR.data());
        fresh.process(in, in, twinL.data(), twinR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], twinL[i]) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], twinR[i]) << "block " << b << " sample " << i;
        }
    }
}

// A gliding time follows the delay smoother: a one-pole at 1/(50·(1/(20π))) Hz in Mono and of
// 0.02 s in Stereo, so after one time constant it has covered 1 − 1/e of the step.
TEST(DelayCores, AGlidingTimeCoversOneMinusOneOverEOfTheStepInOneTimeConstant) {
    struct Case {
        float timeConstantSec;
        std::unique_ptr<Core> core;
    };
    Case cases[] = {{50.0f * kSmoothing / (2.0f * 3.14159265f), std::make_unique<MonoCore>(0.1f, 0.0f, 2.0f, kBlock)},
                    {0.02f, std::make_unique<StereoCore>(0.1f, 0.0f, 2.0f, kBlock)}};
    for (Case& c : cases) {
        c.core->setDelay(0.3f, false);
        EXPECT_FLOAT_EQ(c.core->delay(), 0.1f) << c.core->name();
        std::vector<float> in(static_cast<std::size_t>(std::lround(c.timeConstantSec * kRate)), 0.0f);
        c.core->runAll(in, kBlock);
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(c.core->delay(), 0.3f - 0.2f * std::exp(-1.0f), 2e-4f) << c.core->name();
    }
}

// Mono's delay glides at 1.2566 Hz, one step a sample: after n samples of a step from 0.1 s to 0.3 s
// the reading lies between those of a one-pole at the cutoff's printed ends (half a unit of its last
// digit), each run in the same float steps over the delay in samples.
TEST(DelayCores, MonosDelayGlidesAtItsCutoffPerSample) {
    const auto glided = [](float hz, int samples) {
        SmoothedValue step(0.1f * kRate, hz, kRate);
        step.setTarget(0.3f * kRate);
        float d = 0.0f;
        for (int i = 0; i < samples; ++i) {
            d = step.process();
        }
        return d / kRate;
    };
    for (int blocks : {20, 70, 140}) {
        MonoCore mono(0.1f, 0.0f, 2.0f, kBlock);
        mono.setDelay(0.3f, false);
        mono.runAll(std::vector<float>(static_cast<std::size_t>(blocks * kBlock), 0.0f), kBlock);
        EXPECT_GE(mono.delay(), glided(1.25655f, blocks * kBlock)) << blocks;
        EXPECT_LE(mono.delay(), glided(1.25665f, blocks * kBlock)) << blocks;
    }
}

// The levels, feedback and input gain glide once per block: Mono's wet and dry at 1/t = 62.83 Hz and
// its feedback and input gain at 1/(5t) = 12.566 Hz (t = 1/(20π) s), Stereo's four with a 0.02 s time
// constant (7.9577 Hz). After k blocks a step from 0 to 1 (from 1 to 0 for the input gain) has covered
// 1 - exp(-2π·f·k·N/fs) of its way.
TEST(DelayCores, LevelsFeedbackAndInputGainGlideAtTheirCutoffsPerBlock) {
    struct Case {
        const char* what;
        double cutoffHz;
        double halfUnit;
        std::function<void(Mono&, Stereo&)> set;
        std::function<double(const Mono&, const Stereo&)> read;
        bool stereo;
        bool falling;
    };
    const auto gain = [](float dB) { return std::pow(10.0, static_cast<double>(dB) / 20.0); };
    const Case cases[] = {
        {"Mono wet", 62.83, 0.005, [](Mono& m, Stereo&) { m.setWetLevel(0.0f, false); },
         [&](const Mono& m, const Stereo&) { return gain(m.getWetLevel()); }, false, false},
        {"Mono dry", 62.83, 0.005, [](Mono& m, Stereo&) { m.setDryLevel(0.0f, false); },
         [&](const Mono& m, const Stereo&) { return gain(m.getDryLevel()); }, false, false},
        {"Mono feedback", 12.566, 0.0005, [](Mono& m, Stereo&) { m.setFeedback(1.0f, false); },
         [](const Mono& m, const Stereo&) { return static_cast<double>(m.getFeedback()); }, false, false},
        {"Mono input gain", 12.566, 0.0005, [](Mono& m, Stereo&) { m.setInputGain(0.0f, false); },
         [](const Mono& m, const Stereo&) { return static_cast<double>(m.getInputGain()); }, false, true},
        {"Stereo wet", 7.9577, 0.00005, [](Mono&, Stereo& s) { s.setWetLevel(0.0f, false); },
         [&](const Mono&, const Stereo& s) { return gain(s.getWetLevel()); }, true, false},
        {"Stereo dry", 7.9577, 0.00005, [](Mono&, Stereo& s) { s.setDryLevel(0.0f, false); },
         [&](const Mono&, const Stereo& s) { return gain(s.getDryLevel()); }, true, false},
        {"Stereo feedback", 7.9577, 0.00005, [](Mono&, Stereo& s) { s.setFeedback(1.0f, false); },
         [](const Mono&, const Stereo& s) { return static_cast<double>(s.getFeedback()); }, true, false},
        {"Stereo input gain", 7.9577, 0.00005, [](Mono&, Stereo& s) { s.setInputGain(0.0f, false); },
         [](const Mono&, const Stereo& s) { return static_cast<double>(s.getInputGain()); }, true, true},
    };
    constexpr double kPi = 3.141592653589793;
    for (const Case& c : cases) {
        Mono mono(0.1f, 1.0f, 0.5f, 3000.0f, kSmoothing, kBlock, kRate);
        Stereo stereo(0.1f, 0.1f, 0.5f, 3000.0f, kBlock, kRate);
        c.set(mono, stereo);
        std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int k = 1; k <= 6; ++k) {
            if (c.stereo) {
                stereo.process(silence.data(), silence.data(), outL.data(), outR.data());
            } else {
                mono.process(silence.data(), silence.data(), outL.data(), outR.data());
            }
            // The value each end of the cutoff's printed precision (half a unit of its last digit) gives,
            // with the float arithmetic's own few parts in 1e7 beside it.
            const auto at = [&](double hz) {
                const double remaining = std::exp(-2.0 * kPi * hz * k * kBlock / static_cast<double>(kRate));
                return c.falling ? remaining : 1.0 - remaining;
            };
            const double a = at(c.cutoffHz - c.halfUnit);
            const double b = at(c.cutoffHz + c.halfUnit);
            const double value = c.read(mono, stereo);
            EXPECT_GE(value, std::min(a, b) - 3e-7) << c.what << ", block " << k;
            EXPECT_LE(value, std::max(a, b) + 3e-7) << c.what << ", block " << k;
        }
    }
}

// A time of exactly the line's maximum is taken as it is; a longer or infinite one is clamped to
// it, and a NaN, zero or negative one reads one sample back. A positive time under one sample is
// taken as it comes (the cores' law has no lower bound), and plays finite echoes at full feedback.
TEST(DelayCores, TimesAreHeldToTheMaximumAndATimeOfNoLengthReadsOneSample) {
    struct Case {
        float seconds;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float oneSample = 1.0f / kRate;
    for (const Case& c : {Case{0.5f, 0.5f}, Case{0.6f, 0.5f}, Case{inf, 0.5f}, Case{kNan, oneSample},
                          Case{0.0f, oneSample}, Case{-1.0f, oneSample}, Case{-inf, oneSample},
                          Case{0.5f * oneSample, 0.5f * oneSample}, Case{1e-9f, 1e-9f}}) {
        for (auto& core : bothCores(0.1f, 1.0f, 0.5f)) {
            core->setDelay(c.seconds, true);
            EXPECT_FLOAT_EQ(core->delay(), c.expected) << core->name() << " " << c.seconds;
            const std::vector<float> music = noise(static_cast<std::size_t>(8 * kBlock), 7);
            std::vector<float> out(music.size()), outR(music.size());
            core->run(music.data(), music.data(), out.data(), outR.data(), static_cast<int>(music.size()));
            for (std::size_t i = 0; i < out.size(); ++i) {
                ASSERT_TRUE(std::isfinite(out[i]) && std::isfinite(outR[i])) << core->name() << " " << c.seconds;
            }
        }
    }
    Stereo longer(3.0f, 3.0f, 0.5f, 3000.0f, kBlock, kRate); // built too long: clamped as well
    std::vector<float> silence(kBlock, 0.0f), out(kBlock);
    for (int b = 0; b < 2000; ++b) {
        longer.process(silence.data(), silence.data(), out.data(), out.data());
    }
    EXPECT_NEAR(longer.getDelayTimeLeft(), 0.5f, 1e-4f);
    // The filtered core alike: built too long on one side, set too long or to the maximum on the other;
    // a time of no length reads one sample, a positive one under a sample is taken as it comes and
    // plays finite echoes at full feedback.
    StereoFilter filtered(3.0f, 0.1f, 0.5f, kBlock, kRate, 90.0f);
    for (const Case& c : {Case{0.6f, 0.5f}, Case{inf, 0.5f}, Case{0.5f, 0.5f}, Case{kNan, oneSample},
                          Case{0.0f, oneSample}, Case{-1.0f, oneSample}, Case{0.5f * oneSample, 0.5f * oneSample},
                          Case{1e-9f, 1e-9f}, Case{0.2f, 0.2f}}) {
        filtered.setDelayTimeRight(c.seconds, true);
        EXPECT_FLOAT_EQ(filtered.getDelayTimeRight(), c.expected) << "StereoFilter " << c.seconds;
        StereoFilter loop(c.seconds, c.seconds, 0.5f, kBlock, kRate, 90.0f);
        loop.setDelayTimeLeft(c.seconds, true);
        loop.setDelayTimeRight(c.seconds, true);
        loop.setWetLevel(0.0f, true);
        loop.setFeedback(1.0f, true);
        const std::vector<float> music = noise(static_cast<std::size_t>(8 * kBlock), 7);
        std::vector<float> outL(music.size()), outR(music.size());
        loop.process(music.data(), music.data() + music.size(), music.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < outL.size(); ++i) {
            ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << "StereoFilter " << c.seconds;
        }
    }
    for (int b = 0; b < 2000; ++b) {
        filtered.process(silence.data(), silence.data() + kBlock, silence.data(), out.data(), out.data());
    }
    EXPECT_NEAR(filtered.getDelayTimeLeft(), 0.5f, 1e-4f);
}

// A seamless change fades the echoes out over 441 samples, keeps them silent while the line is
// cleared a chunk per sample, and fades them back in along the fourth power over 441 samples;
// the line is empty when the fade-in starts. Stereo then holds the new time exactly; Mono's read
// position ran on while its write position stood still, so its echoes come early by the clearing
// time (87 samples for its 2 s line).
TEST(DelayCores, ASeamlessChangeFadesOutClearsSilentlyAndFadesBackInAtTheNewTime) {
    for (auto& core : bothCores(0.05f, 0.7f)) {
        const std::vector<float> music = noise(static_cast<std::size_t>(kRate), 5);
        core->runAll(music, kBlock);
        core->seamless(0.2f);

        std::vector<float> zero(1, 0.0f), out(1);
        std::vector<Phase> phases;
        std::vector<float> outputs;
        float l = 0.0f;
        while (phases.empty() || phases.back() != Phase::running) {
            const Phase before = core->phase();
            if (before == Phase::fadingIn && phases.back() == Phase::clearing) {
                EXPECT_TRUE(core->silent()) << core->name();
            }
            core->run(zero.data(), zero.data(), out.data(), &l, 1);
            phases.push_back(before);
            outputs.push_back(out[0]);
            ASSERT_LT(phases.size(), 20000u) << core->name();
        }
        const auto count = [&](Phase p) { return std::count(phases.begin(), phases.end(), p); };
        EXPECT_NEAR(static_cast<double>(count(Phase::fadingOut)), 441.0, 1.0) << core->name();
        EXPECT_EQ(count(Phase::clearing), (core->lineLength() + core->clearChunk() - 1) / core->clearChunk())
            << core->name();
        EXPECT_NEAR(static_cast<double>(count(Phase::fadingIn)), 441.0, 1.0) << core->name();
        for (std::size_t i = 0; i < phases.size(); ++i) {
            if (phases[i] != Phase::fadingOut) {
                EXPECT_EQ(outputs[i], 0.0f) << core->name() << " sample " << i; // cleared: nothing comes back
            }
        }
        EXPECT_FLOAT_EQ(core->delay(), 0.2f) << core->name();

        std::vector<float> impulse(9000, 0.0f);
        impulse[0] = 1.0f;
        const std::vector<float> echo = core->runAll(impulse, kBlock);
        const std::size_t early = core->clearChunk() == 1024 ? static_cast<std::size_t>(count(Phase::clearing)) : 0u;
        EXPECT_EQ(early, core->clearChunk() == 1024 ? 87u : 0u) << core->name();
        EXPECT_EQ(peakIndex(echo, 0, echo.size()), 8820u - early) << core->name();
    }
}

// The dry signal is never interrupted by a seamless change: with the echoes off and the dry at
// 0 dB, each side plays its own input bit for bit through the fade-out, the clearing and the
// fade-in (the two sides apart, so a clearing that passed the mean, or nothing, would show).
TEST(DelayCores, ASeamlessChangeLeavesEachSidesDryWhole) {
    for (auto& core : bothCores(0.05f, 0.7f)) {
        Mono* mono = core->clearChunk() == 1024 ? &static_cast<MonoCore&>(*core).core : nullptr;
        Stereo* stereo = mono == nullptr ? &static_cast<StereoCore&>(*core).core : nullptr;
        if (mono != nullptr) {
            mono->setDryLevel(0.0f, true);
            mono->setWetLevel(kNoDry, true);
        } else {
            stereo->setDryLevel(0.0f, true);
            stereo->setWetLevel(kNoDry, true);
        }
        const std::vector<float> left = noise(static_cast<std::size_t>(kRate), 31),
                                 right = noise(static_cast<std::size_t>(kRate), 32);
        std::vector<float> outL(1), outR(1);
        int phases[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (i == 4000) {
                core->seamless(0.2f);
            }
            const Phase phase = core->phase();
            core->run(&left[i], &right[i], outL.data(), outR.data(), 1);
            ++phases[static_cast<int>(phase)];
            ASSERT_EQ(outL[0], left[i]) << core->name() << " sample " << i << " phase " << static_cast<int>(phase);
            ASSERT_EQ(outR[0], right[i]) << core->name() << " sample " << i << " phase " << static_cast<int>(phase);
        }
        for (const Phase p : {Phase::fadingOut, Phase::clearing, Phase::fadingIn}) {
            EXPECT_GT(phases[static_cast<int>(p)], 0) << core->name() << " phase " << static_cast<int>(p);
        }
    }
}

// The end of a seamless fade-out empties what the echoes pass through: Mono's two wet low-passes
// and Stereo's two all-pass interpolators. On a line of 1 ms (47 samples, so one sample of clearing)
// without feedback, silence through the fade-out leaves the line empty, and silence after it plays
// silence on both sides from the clearing on; only a tail kept past the fade-out's end would sound in
// the fade-in. Tails that outlast the 441-sample fade: Mono's low-passes at 20 Hz, and Stereo's
// interpolators at times just past a whole sample (fractions 0.999 and 0.998, each memory falling
// by that factor a sample). Mono's feedback is off, since it runs on through the fade-out, and the
// clearing sample reads the line before it is cleared.
TEST(DelayCores, TheFadeOutsEndEmptiesTheFiltersAndInterpolators) {
    Mono mono(0.0005f, 1.0f, 0.001f, 20.0f, kSmoothing, kBlock, kRate);
    mono.setDelayTime(0.000513f, true);
    mono.setFeedback(0.0f, true);
    Stereo stereo(0.0005f, 0.0006f, 0.001f, 3000.0f, kBlock, kRate);
    stereo.setDelayTimeLeft(22.001f / kRate, true);
    stereo.setDelayTimeRight(27.002f / kRate, true);
    stereo.setFeedback(0.0f, true);
    const std::vector<float> music = noise(4096, 9);
    std::vector<float> outL(music.size()), outR(music.size());
    const auto play = [&](auto& core, const char* name) {
        core.setWetLevel(0.0f, true);
        core.setDryLevel(kNoDry, true);
        core.setInputGain(1.0f, true);
        core.process(music.data(), music.data() + music.size(), music.data(), outL.data(), outR.data());
        ASSERT_GT(std::fabs(outL.back()) + std::fabs(outR.back()), 1e-3f) << name << ": the echoes sound";
        if constexpr (std::is_same_v<std::decay_t<decltype(core)>, Mono>) {
            core.setDelayTimeSeamless(0.000711f);
        } else {
            core.setDelayTimeSeamless(0.000711f, 0.000533f);
        }
        const float zero = 0.0f;
        float l = 0.0f, r = 0.0f;
        int clearedFor = -1; // samples since the clearing began
        int firstHeard[2] = {-1, -1}; // left, right: the first sample from the clearing on that is not 0
        for (int i = 0; i < 2000; ++i) {
            if (clearedFor < 0 && core.getTransitionPhase() == Phase::clearing) {
                clearedFor = 0;
            }
            core.process(&zero, &zero + 1, &zero, &l, &r);
            if (clearedFor >= 0) {
                for (const auto& [side, y] : {std::pair{0, l}, std::pair{1, r}}) {
                    if (y != 0.0f && firstHeard[side] < 0) {
                        firstHeard[side] = clearedFor;
                    }
                }
                ++clearedFor;
            }
        }
        EXPECT_GT(clearedFor, 1000) << name;
        EXPECT_EQ(firstHeard[0], -1) << name << ", left: samples from the clearing to the first one heard";
        EXPECT_EQ(firstHeard[1], -1) << name << ", right: samples from the clearing to the first one heard";
        EXPECT_EQ(core.getTransitionPhase(), Phase::running) << name;
    };
    play(mono, "Mono");
    play(stereo, "Stereo");
}

// A second seamless change during a transition starts it over at the fade-out from position 0:
// asked again 200 samples into the fade-out, or 20 samples into the clearing of the line, the
// fade-out runs its whole 441 samples from there, the clearing then starts again from the line's
// first element (its whole ceil(length / chunk) samples, the line empty when the fade-in starts), and
// the later time is the one applied.
TEST(DelayCores, ASecondSeamlessChangeRestartsTheFadeOut) {
    for (const Phase restartIn : {Phase::fadingOut, Phase::clearing}) {
        for (auto& core : bothCores(0.05f, 0.7f)) {
            core->runAll(noise(static_cast<std::size_t>(kRate / 2), 5), kBlock);
            core->seamless(0.2f);
            std::vector<float> zero(1, 0.0f), out(1);
            float l = 0.0f;
            int steps = 0;
            int into = 0; // samples run in the phase of the restart
            while (into < (restartIn == Phase::fadingOut ? 200 : 20)) {
                const bool in = core->phase() == restartIn;
                core->run(zero.data(), zero.data(), out.data(), &l, 1);
                into += in ? 1 : 0;
                ASSERT_LT(++steps, 20000) << core->name();
            }
            ASSERT_EQ(core->phase(), restartIn) << core->name();
            core->seamless(0.3f);
            int fadingOut = 0;
            while (core->phase() == Phase::fadingOut) {
                core->run(zero.data(), zero.data(), out.data(), &l, 1);
                ++fadingOut;
                ASSERT_LT(fadingOut, 20000) << core->name();
            }
            EXPECT_NEAR(fadingOut, 441, 1) << core->name() << " restarted in phase " << static_cast<int>(restartIn);
            EXPECT_FLOAT_EQ(core->delay(), 0.3f) << core->name();
            int clearing = 0;
            while (core->phase() == Phase::clearing) {
                core->run(zero.data(), zero.data(), out.data(), &l, 1);
                ASSERT_LT(++clearing, 20000) << core->name();
            }
            EXPECT_EQ(clearing, (core->lineLength() + core->clearChunk() - 1) / core->clearChunk())
                << core->name() << " restarted in phase " << static_cast<int>(restartIn);
            EXPECT_TRUE(core->silent()) << core->name() << " restarted in phase " << static_cast<int>(restartIn);
        }
    }
}

// Just built, both cores' delays stand at 0 and glide up toward the initial delay, so the first
// repeats come early. Mono places its read position only when the delay's integer part changes: a
// delay gliding within one sample (100.25 toward 100.75) plays exactly as one held at 100.25.
TEST(DelayCores, DelaysGlideUpFromZeroAndMonoHoldsItsFractionWithinASample) {
    Mono mono(0.1f, 1.0f, 0.5f, 3000.0f, kSmoothing, kBlock, kRate);
    Stereo stereo(0.1f, 0.1f, 0.5f, 3000.0f, kBlock, kRate);
    EXPECT_EQ(mono.getDelayTime(), 0.0f);
    EXPECT_EQ(stereo.getDelayTimeLeft(), 0.0f);
    EXPECT_EQ(stereo.getDelayTimeRight(), 0.0f);
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    mono.process(silence.data(), silence.data(), outL.data(), outR.data());
    stereo.process(silence.data(), silence.data(), outL.data(), outR.data());
    EXPECT_GT(mono.getDelayTime(), 0.0f);
    EXPECT_LT(mono.getDelayTime(), 0.1f);
    EXPECT_GT(stereo.getDelayTimeLeft(), 0.0f);
    EXPECT_LT(stereo.getDelayTimeLeft(), 0.1f);

    const auto played = [](bool glide) {
        MonoCore core(100.25f / kRate, 0.0f, 0.5f, kBlock);
        core.runAll(std::vector<float>(kBlock, 0.0f), kBlock); // the read position placed at 100.25
        if (glide) {
            core.setDelay(100.75f / kRate, false);
        }
        std::vector<float> impulse(2048, 0.0f);
        impulse[0] = 1.0f;
        return core.runAll(impulse, kBlock);
    };
    const std::vector<float> held = played(false);
    ASSERT_GT(*std::max_element(held.begin(), held.end()), 0.1f);
    EXPECT_EQ(played(true), held);

    // The constructor places the read position for the initial delay: built at one sample, whose
    // glide from 0 keeps its integer part at 0 (so no crossing places it again), Mono echoes an
    // impulse one sample later from its first block, not from wherever the read position began.
    Mono oneSample(1.0f / kRate, 1.0f, 0.01f, 3000.0f, kSmoothing, kBlock, kRate);
    oneSample.setWetLevel(0.0f, true);
    oneSample.setDryLevel(kNoDry, true);
    oneSample.setCutoff(20000.0f);
    std::vector<float> impulse(kBlock * 8, 0.0f), echoL(impulse.size()), echoR(impulse.size());
    impulse[0] = 1.0f;
    oneSample.process(impulse.data(), impulse.data() + impulse.size(), impulse.data(), echoL.data(), echoR.data());
    EXPECT_LT(oneSample.getDelayTime() * kRate, 1.0f);
    EXPECT_EQ(peakIndex(echoL, 0, echoL.size()), 1u);
    EXPECT_GT(echoL[1], 0.8f);
}

// Each line holds (int)(longest delay x rate) + 3 samples: 88203 for 2 s and 66153 for 1.5 s at
// 44.1 kHz, in both cores. A longest delay between samples is cut toward zero first: 1.00001 s is
// 44100.44 samples at 44.1 kHz and 48000.48 at 48 kHz, so 44103 and 48003.
TEST(DelayCores, EachLineHoldsTheLongestDelayAndThreeSamplesMore) {
    for (const auto& [maxSec, samples] : {std::pair{2.0f, 88203}, std::pair{1.5f, 66153}}) {
        for (auto& core : bothCores(0.1f, 0.0f, maxSec)) {
            EXPECT_EQ(core->lineLength(), samples) << core->name() << " " << maxSec << " s";
        }
    }
    struct Case {
        float rate, maxSec;
        int samples;
    };
    for (const Case& c :
         {Case{44100.0f, 1.00001f, 44103}, Case{48000.0f, 1.00001f, 48003}, Case{96000.0f, 1.00001f, 96003}}) {
        EXPECT_EQ(Mono(0.1f, 1.0f, c.maxSec, 3000.0f, kSmoothing, kBlock, c.rate).getLineLength(), c.samples)
            << "Mono at " << c.rate << " Hz";
        EXPECT_EQ(Stereo(0.1f, 0.1f, c.maxSec, 3000.0f, kBlock, c.rate).getLineLength(), c.samples)
            << "Stereo at " << c.rate << " Hz";
    }
}

// The two tap cores count their lines apart. The ducking core's holds (int)(longest x rate) + 3
// samples and its setter limit is longest x rate as it comes; the multi-tap core's holds
// (int)ceil(longest x rate) + 3 and its limit is that ceiling. A tap built past the line reads at the
// line less 4. A longest delay between samples (1.00001 s: 44100.44 samples at 44.1 kHz, 48000.48
// at 48 kHz) tells them apart; a whole one (1 s at 48 kHz) does not.
TEST(DelayCores, TheTapCoresCountTheirLinesFromTheLongestDelay) {
    struct Case {
        float rate, maxSec;
        float duckingBuilt, duckingLimit, multiTapBuilt, multiTapLimit; // samples
    };
    for (const Case& c : {Case{44100.0f, 1.00001f, 44099.0f, 44100.44f, 44100.0f, 44101.0f},
                          Case{48000.0f, 1.00001f, 47999.0f, 48000.48f, 48000.0f, 48001.0f},
                          Case{48000.0f, 1.0f, 47999.0f, 48000.0f, 47999.0f, 48000.0f}}) {
        Ducking ducking({9.0f}, {1.0f, 1.0f}, c.maxSec, 0.0f, c.rate, kBlock);
        MultiTap multiTap({9.0f}, {1.0f, 1.0f}, c.maxSec, kBlock, 0.02f, c.rate);
        EXPECT_FLOAT_EQ(ducking.getDelayTime(0) * c.rate, c.duckingBuilt) << c.rate << " Hz, " << c.maxSec << " s";
        EXPECT_FLOAT_EQ(multiTap.getDelayTime(0) * c.rate, c.multiTapBuilt) << c.rate << " Hz, " << c.maxSec << " s";
        ducking.setDelayTime(0, 9.0f, true);
        multiTap.setDelayTime(0, 9.0f, true);
        EXPECT_FLOAT_EQ(ducking.getDelayTime(0) * c.rate, c.duckingLimit) << c.rate << " Hz, " << c.maxSec << " s";
        EXPECT_FLOAT_EQ(multiTap.getDelayTime(0) * c.rate, c.multiTapLimit) << c.rate << " Hz, " << c.maxSec << " s";
    }
}

// A seamless change fades Mono's input into the line and leaves its feedback running, while Stereo
// fades the whole sample it writes; Stereo fades back in along the fourth power. A 100-sample loop
// full of ones, recirculating at feedback 1 with no input: over the fade-out Mono's echo falls as
// 1 - f alone and Stereo's as 1 - f times the fades of every earlier pass (f 100, 200 ... samples
// earlier), f = k/441 at sample k. After the
// clear a steady input of 1 comes back as h(k)·h(k - 100), h = (k/441)^4.
TEST(DelayCores, TheFadesFollowEachCoresLaw) {
    for (auto& core : bothCores(100.0f / kRate, 0.0f)) {
        const bool mono = core->clearChunk() == 1024;
        std::vector<float> in(1, 1.0f), out(1);
        float right = 0.0f;
        for (int i = 0; i < 4000; ++i) {
            core->run(in.data(), in.data(), out.data(), &right, 1);
        }
        in[0] = 0.0f;
        if (mono) {
            static_cast<MonoCore&>(*core).core.setFeedback(1.0f, true);
        } else {
            static_cast<StereoCore&>(*core).core.setFeedback(1.0f, true);
        }
        for (int i = 0; i < 400; ++i) {
            core->run(in.data(), in.data(), out.data(), &right, 1);
        }
        core->seamless(100.0f / kRate);
        for (int k = 0; core->phase() == Phase::fadingOut; ++k) {
            core->run(in.data(), in.data(), out.data(), &right, 1);
            double expected = 1.0 - k / 441.0;
            for (int j = k - 100; !mono && j >= 0; j -= 100) {
                expected *= 1.0 - j / 441.0; // each earlier pass through the line was faded too
            }
            if (k % 50 == 0) {
                EXPECT_NEAR(out[0], expected, 0.01) << core->name() << " fade-out sample " << k;
            }
        }
        while (core->phase() == Phase::clearing) {
            core->run(in.data(), in.data(), out.data(), &right, 1);
        }
        if (mono) {
            continue; // its read position ran on through the clear (see the seamless test above)
        }
        in[0] = 1.0f;
        static_cast<StereoCore&>(*core).core.setFeedback(0.0f, true);
        for (int k = 0; core->phase() == Phase::fadingIn; ++k) {
            core->run(in.data(), in.data(), out.data(), &right, 1);
            const double h = std::pow(k / 441.0, 4.0);
            const double earlier = k >= 100 ? std::pow((k - 100) / 441.0, 4.0) : 0.0;
            if (k % 50 == 0) {
                // The fade law in double, against the float position the core steps.
                EXPECT_NEAR(out[0], h * earlier, 1e-3 * h + 1e-6) << "Stereo fade-in sample " << k;
            }
        }
    }
}

// The fade steps by 1 / floor(0.01 fs): at 22050 Hz, where 0.01 fs is 220.5, by 1/220, so half-way
// through the fade-out (sample 110) a 100-sample loop full of ones comes back at 0.5 in Mono (a step
// of 1/220.5 would leave 0.5011), and at 0.5 (1 - 10/220) in Stereo, whose pass written 100 samples
// before was faded as well; the fade-out lasts 220 samples give or take one.
TEST(DelayCores, TheFadeStepsByOneOverTheWholeSamplesOfTenMilliseconds) {
    constexpr float kOddRate = 22050.0f;
    const float loopSec = 100.0f / kOddRate;
    Mono mono(loopSec, 1.0f, 0.1f, 3000.0f, kSmoothing, 1, kOddRate);
    Stereo stereo(loopSec, loopSec, 0.1f, 3000.0f, 1, kOddRate);
    mono.setDelayTime(loopSec, true);
    stereo.setDelayTimeLeft(loopSec, true);
    stereo.setDelayTimeRight(loopSec, true);
    mono.setDryLevel(kNoDry, true);
    stereo.setDryLevel(kNoDry, true);
    mono.setWetLevel(0.0f, true);
    stereo.setWetLevel(0.0f, true);
    float one = 1.0f, l = 0.0f, r = 0.0f;
    // Ones into the lines with no feedback, then the loop closed at feedback 1 with no input.
    for (int i = 0; i < 20000; ++i) {
        mono.process(&one, &one + 1, &one, &l, &r);
        stereo.process(&one, &one + 1, &one, &l, &r);
    }
    one = 0.0f;
    mono.setFeedback(1.0f, true);
    stereo.setFeedback(1.0f, true);
    for (int i = 0; i < 400; ++i) {
        mono.process(&one, &one + 1, &one, &l, &r);
        stereo.process(&one, &one + 1, &one, &l, &r);
    }
    mono.setDelayTimeSeamless(loopSec);
    stereo.setDelayTimeSeamless(loopSec, loopSec);
    int monoFade = 0;
    int stereoFade = 0;
    for (int k = 0; k < 300; ++k) {
        if (mono.getTransitionPhase() == Phase::fadingOut) {
            ++monoFade;
        }
        if (stereo.getTransitionPhase() == Phase::fadingOut) {
            ++stereoFade;
        }
        float monoLeft = 0.0f, stereoLeft = 0.0f;
        mono.process(&one, &one + 1, &one, &monoLeft, &r);
        stereo.process(&one, &one + 1, &one, &stereoLeft, &r);
        if (k == 110) {
            EXPECT_NEAR(monoLeft, 0.5f, 1e-4f) << "Mono";
            EXPECT_NEAR(stereoLeft, 0.5f * (1.0f - 10.0f / 220.0f), 1e-4f) << "Stereo";
        }
    }
    EXPECT_NEAR(monoFade, 220, 1);
    EXPECT_NEAR(stereoFade, 220, 1);
}

// A feedback above 1 given to a core is taken as it comes: an impulse's echoes grow by it pass after
// pass. Once the line passes its headroom it is cleared with its filters at the end of that block, so
// the outputs stay numbers all along and, with the input silent, fall to 0 from the next block on
// (left alone the loop would run to an infinity and then to no number, for good).
TEST(DelayCores, AFeedbackAboveOneGrowsTheEchoesUntilTheLineIsCleared) {
    for (auto& core : bothCores(0.01f, 1.5f, 0.1f)) {
        std::vector<float> in(static_cast<std::size_t>(2 * kRate), 0.0f);
        in[0] = 1.0f;
        const std::vector<float> out = core->runAll(in, kBlock);
        float loudest = 0.0f;
        std::size_t lastHeard = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out[i])) << core->name() << " sample " << i;
            loudest = std::max(loudest, std::fabs(out[i]));
            lastHeard = out[i] != 0.0f ? i : lastHeard;
        }
        EXPECT_GT(loudest, 1e5f) << core->name() << ": the echoes grow by the feedback";
        EXPECT_LT(lastHeard, out.size() / 2) << core->name() << ": silent once the line is cleared";
        EXPECT_TRUE(core->silent()) << core->name();
    }
}

// With every control applied at once, a 13-sample block gives what 13 one-sample calls give.
TEST(DelayCores, ABlockOfThirteenEqualsThirteenSingleSamples) {
    const std::vector<float> in = noise(13 * 400, 9);
    auto blocks = bothCores(0.0031f, 0.8f, 0.2f, 13);
    auto singles = bothCores(0.0031f, 0.8f, 0.2f, 13);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        blocks[k]->setDelay(0.0047f, false); // glides per sample in both
        singles[k]->setDelay(0.0047f, false);
        EXPECT_EQ(blocks[k]->runAll(in, 13), singles[k]->runAll(in, 1)) << blocks[k]->name();
    }
}

template <typename Delay> void expectBoundedUnderFuzz(const char* name) {
    struct Setting {
        float mix, time, feedback, bright, attenuate;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {
        {0.5f, 1.0f, 0.5f, 8500.0f, 0.5f},  {1.0f, 0.001f, 1.0f, 15000.0f, 1.0f}, {1.0f, 0.001f, 5.0f, 15000.0f, 3.0f},
        {2.0f, kNan, kNan, kNan, kNan},     {-1.0f, inf, 1.0f, 0.0f, -1.0f},      {kNan, -1.0f, 1.5f, 1e9f, 1.0f},
        {0.0f, 0.03f, 1.0f, 2000.0f, 1.0f},
    };
    const std::vector<float> in = noise(static_cast<std::size_t>(2.0f * kRate), 11);
    for (const Setting& s : table) {
        Delay delay(kBlock, kRate);
        delay.setMix(s.mix, true);
        delay.setFeedback(s.feedback, true);
        delay.setBright(s.bright);
        delay.setAttenuate(s.attenuate, true);
        if constexpr (std::is_same_v<Delay, BoilerPlateStereo>) {
            delay.setDelayTimeLeft(s.time, true);
            delay.setDelayTimeRight(s.time, true);
        } else {
            delay.setDelayTime(s.time, true);
        }
        const float peak = delaytest::fuzzPeak(in, [&](float* l, float* r) { delay.process(l, r, l, r); });
        EXPECT_LT(peak, 50.0f) << name << " feedback " << s.feedback << " time " << s.time;
    }
}

// The setters whose value applies at once take it alone, with no flag beside it; the unit's handlers
// call them so. A row per setter: a flag parameter coming back fails to build here.
template <class Setter, class Expected> constexpr bool takes(Setter, Expected) {
    return std::is_same_v<Setter, Expected>;
}
static_assert(takes(&BoilerPlateDelayFilter::setFrequency, static_cast<void (BoilerPlateDelayFilter::*)(float)>(nullptr)),
              "BoilerPlateDelayFilter::setFrequency takes the value alone");
static_assert(takes(&BoilerPlateDelayFilter::setResonance, static_cast<float (BoilerPlateDelayFilter::*)(float)>(nullptr)),
              "BoilerPlateDelayFilter::setResonance takes the value alone");
static_assert(takes(&BoilerPlateMono::setBright, static_cast<void (BoilerPlateMono::*)(float)>(nullptr)),
              "BoilerPlateMono::setBright takes the value alone");
static_assert(takes(&BoilerPlateMonoJUX::setBright, static_cast<void (BoilerPlateMonoJUX::*)(float)>(nullptr)),
              "BoilerPlateMonoJUX::setBright takes the value alone");
static_assert(takes(&BoilerPlateStereo::setBright, static_cast<void (BoilerPlateStereo::*)(float)>(nullptr)),
              "BoilerPlateStereo::setBright takes the value alone");
static_assert(takes(&BoilerPlatePingPong::setFdbkFc, static_cast<void (BoilerPlatePingPong::*)(float)>(nullptr)),
              "BoilerPlatePingPong::setFdbkFc takes the value alone");
static_assert(takes(&BoilerPlatePingPong::setStereoDepth, static_cast<void (BoilerPlatePingPong::*)(float)>(nullptr)),
              "BoilerPlatePingPong::setStereoDepth takes the value alone");
static_assert(takes(&AcdBoilerPlateReverse::setChase, static_cast<void (AcdBoilerPlateReverse::*)(float)>(nullptr)),
              "AcdBoilerPlateReverse::setChase takes the value alone");

// The setters the units call with the init flag take (value, flag); the ping-pong time takes the tap
// index after them. The filtered stereo delay reaches its base class's setters.
static_assert(std::is_convertible_v<decltype(&BoilerPlateMono::setMix), void (BoilerPlateMono::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateMono::setDelayTime), void (BoilerPlateMono::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateMono::setFeedback), void (BoilerPlateMono::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateMono::setAttenuate), void (BoilerPlateMono::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateMonoJUX::setMix), void (BoilerPlateMonoJUX::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateMonoJUX::setDelayTime), void (BoilerPlateMonoJUX::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateMonoJUX::setFeedback), void (BoilerPlateMonoJUX::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateMonoJUX::setAttenuate), void (BoilerPlateMonoJUX::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateStereo::setMix), void (BoilerPlateStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateStereo::setDelayTimeLeft), void (BoilerPlateStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateStereo::setDelayTimeRight), void (BoilerPlateStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateStereo::setFeedback), void (BoilerPlateStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateStereo::setAttenuate), void (BoilerPlateStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateDelayFilter::setLevel), void (BoilerPlateDelayFilter::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateDelayFilter::setDelayTime), void (BoilerPlateDelayFilter::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateDelayFilter::setFeedback), void (BoilerPlateDelayFilter::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateStereoFilter::setLevel), void (BoilerPlateStereoFilter::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateStereoFilter::setDelayTime), void (BoilerPlateStereoFilter::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateStereoFilter::setFeedback), void (BoilerPlateStereoFilter::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlatePingPong::setWetLvl), void (BoilerPlatePingPong::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlatePingPong::setFeedback), void (BoilerPlatePingPong::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&AcdBoilerPlateReverse::setLevel), void (AcdBoilerPlateReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&AcdBoilerPlateReverse::setDelayTime), void (AcdBoilerPlateReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&AcdBoilerPlateReverse::setFeedback), void (AcdBoilerPlateReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&AcdBoilerPlateReverse::setAttenuate), void (AcdBoilerPlateReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateTapeLite::setWetLvl), void (BoilerPlateTapeLite::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateTapeLite::setDelayTime), void (BoilerPlateTapeLite::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateTapeLite::setFeedback), void (BoilerPlateTapeLite::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateTapeLite::setStereoSpread), void (BoilerPlateTapeLite::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BoilerPlateTapeLite::setWowLevel), void (BoilerPlateTapeLite::*)(float, bool)>);
// The tape-lite head corner takes the init flag too (and ignores it); it may be called with the corner alone.
static_assert(std::is_same_v<decltype(&BoilerPlateTapeLite::setHeadCutoff), void (BoilerPlateTapeLite::*)(float, bool)>);
static_assert(std::is_void_v<decltype(std::declval<BoilerPlateTapeLite&>().setHeadCutoff(4600.0f))>);
static_assert(std::is_convertible_v<decltype(&BoilerPlatePingPong::setDelayTime), void (BoilerPlatePingPong::*)(float, bool, int)>);

// The cores' own setter forms: the times, levels, feedback and input gain take the init flag (the dB
// setters return the linear gain they set); the tone corners and the seamless changes the value alone.
static_assert(std::is_same_v<decltype(&Mono::setDelayTime), void (Mono::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Mono::setDryLevel), float (Mono::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Mono::setWetLevel), float (Mono::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Mono::setFeedback), void (Mono::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Mono::setInputGain), void (Mono::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Mono::setCutoff), void (Mono::*)(float)>);
static_assert(std::is_same_v<decltype(&Mono::setDelayTimeSeamless), void (Mono::*)(float)>);
static_assert(std::is_same_v<decltype(&Stereo::setDelayTimeLeft), void (Stereo::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Stereo::setDelayTimeRight), void (Stereo::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Stereo::setDryLevel), float (Stereo::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Stereo::setWetLevel), float (Stereo::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Stereo::setFeedback), void (Stereo::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Stereo::setInputGain), void (Stereo::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Stereo::setCutoffLeft), void (Stereo::*)(float)>);
static_assert(std::is_same_v<decltype(&Stereo::setCutoffRight), void (Stereo::*)(float)>);
static_assert(std::is_same_v<decltype(&Stereo::setDelayTimeSeamless), void (Stereo::*)(float, float)>);

// The seamless tempo hooks: the filtered, mono and stereo delays have one (the stereo one a time a
// side); the JUX, ping-pong, reverse and tape-lite delays have none. Every delay but the stereo one
// has a reset. The block forms: four buffers, the ping-pong delay the left input as a range only.
template <class T, class = void> struct HasSeamlessHook : std::false_type {};
template <class T> struct HasSeamlessHook<T, std::void_t<decltype(&T::setDelayTimeSeamless)>> : std::true_type {};
template <class T, class = void> struct HasReset : std::false_type {};
template <class T> struct HasReset<T, std::void_t<decltype(&T::reset)>> : std::true_type {};
static_assert(
    std::is_same_v<decltype(&BoilerPlateDelayFilter::setDelayTimeSeamless), void (BoilerPlateDelayFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&BoilerPlateMono::setDelayTimeSeamless), void (BoilerPlateMono::*)(float)>);
static_assert(
    std::is_same_v<decltype(&BoilerPlateStereo::setDelayTimeSeamless), void (BoilerPlateStereo::*)(float, float)>);
static_assert(HasSeamlessHook<BoilerPlateStereoFilter>::value);
static_assert(!HasSeamlessHook<BoilerPlateMonoJUX>::value && !HasSeamlessHook<BoilerPlatePingPong>::value &&
              !HasSeamlessHook<AcdBoilerPlateReverse>::value && !HasSeamlessHook<BoilerPlateTapeLite>::value);
static_assert(!HasReset<BoilerPlateStereo>::value);
static_assert(HasReset<BoilerPlateDelayFilter>::value && HasReset<BoilerPlateMono>::value &&
              HasReset<BoilerPlateMonoJUX>::value && HasReset<BoilerPlatePingPong>::value &&
              HasReset<AcdBoilerPlateReverse>::value && HasReset<BoilerPlateTapeLite>::value);
static_assert(std::is_same_v<decltype(&BoilerPlatePingPong::process),
                             void (BoilerPlatePingPong::*)(const float*, const float*, const float*, float*, float*)>);

// As built, left to run: the filtered delays settle at 0.575 s, the mono and stereo ones at 1 s and
// the ping-pong at 0.5 s; the reverse glides to its unit's start, 0.15 s with feedback 0.3, wet
// 0.3 and dry 0.7; the tape-lite's head sits at 4600 Hz.
TEST(BoilerPlateFamily, EachDelayStartsAtItsBuiltSettings) {
    BoilerPlateDelayFilter filter(kBlock, kRate, 1.11f);
    BoilerPlateMono mono(kBlock, kRate);
    BoilerPlateMonoJUX jux(kBlock, kRate);
    BoilerPlateStereo stereo(kBlock, kRate);
    BoilerPlatePingPong pingPong(kBlock, kRate, 1.5f);
    AcdBoilerPlateReverse reverse(kBlock, kRate);
    BoilerPlateTapeLite tape(kBlock, kRate, 1.5f);
    BoilerPlateStereoFilter stereoFilter(kBlock, kRate, 1.11f);
    // Before any block: the dry signal already whole (0 dB set at once over the cores' start at 0),
    // the input gain at 1 and the filter delays' sweep over 100 to 2000 Hz.
    const auto linear = [](float dB) { return std::pow(10.0f, dB / 20.0f); };
    for (const StereoFilter* core : {&filter.getCore(), &stereoFilter.getCore()}) {
        EXPECT_EQ(linear(core->getDryLevel()), 1.0f);
        EXPECT_EQ(core->getInputGain(), 1.0f);
        EXPECT_EQ(core->getSweepMin(), 100.0f);
        EXPECT_EQ(core->getSweepMax(), 2000.0f);
    }
    EXPECT_EQ(linear(pingPong.getCore().getDryLevel()), 1.0f);
    EXPECT_EQ(pingPong.getCore().getInputGain(), 1.0f);
    EXPECT_EQ(linear(tape.getCore().getDryLevel()), 1.0f);
    EXPECT_EQ(tape.getCore().getInputGain(), 1.0f);
    EXPECT_EQ(linear(reverse.getCore().getDryLevel()), 1.0f) << "the base's 0 dB at once, before the glide to 0.7";
    EXPECT_EQ(reverse.getCore().getDelayTime(), 0.0f) << "the time glides from 0 toward its 0.15 s, not set at once";
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    for (int b = 0; b < static_cast<int>(2.0f * kRate) / kBlock; ++b) {
        filter.process(l.data(), r.data(), l.data(), r.data());
        mono.process(l.data(), r.data(), l.data(), r.data());
        jux.process(l.data(), r.data(), l.data(), r.data());
        stereo.process(l.data(), r.data(), l.data(), r.data());
        reverse.process(l.data(), r.data(), l.data(), r.data());
    }
    EXPECT_NEAR(filter.getCore().getDelayTimeLeft(), 0.575f, 1e-4f);
    EXPECT_NEAR(filter.getCore().getDelayTimeRight(), 0.575f, 1e-4f);
    EXPECT_NEAR(mono.getCore().getDelayTime(), 1.0f, 1e-3f); // the per-sample glide stalls some 20 samples short
    EXPECT_NEAR(jux.getCore().getDelayTime(), 1.0f, 1e-3f);
    EXPECT_NEAR(stereo.getCore().getDelayTimeLeft(), 1.0f, 1e-4f);
    EXPECT_NEAR(stereo.getCore().getDelayTimeRight(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pingPong.getDelayTime(0), 0.5f);
    EXPECT_NEAR(reverse.getCore().getDelayTime(), 0.15f, 1e-4f);
    EXPECT_NEAR(reverse.getCore().getFeedback(), 0.3f, 1e-4f);
    EXPECT_NEAR(std::pow(10.0f, reverse.getCore().getWetLevel() / 20.0f), 0.3f, 1e-4f);
    EXPECT_NEAR(std::pow(10.0f, reverse.getCore().getDryLevel() / 20.0f), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(reverse.getCore().getChase(), 0.0f);
    EXPECT_FLOAT_EQ(tape.getCore().getHeadCutoff(), 4600.0f);
}

// Each delay's reset forwards to its core, which clears its line, filters and interpolators: a delay
// left ringing with 0.05 s echoes at feedback 0.9 plays silence for silence once reset (it rings on
// without the reset).
template <typename Delay> void expectResetSilencesTheEchoes(Delay& delay, const char* name) {
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    const auto run = [&](bool loud) {
        float peak = 0.0f;
        for (int b = 0; b < 60; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                l[i] = r[i] = loud ? std::sin(0.3f * static_cast<float>(b * kBlock + i)) : 0.0f;
            }
            if constexpr (std::is_same_v<Delay, BoilerPlatePingPong>) {
                delay.process(l.data(), l.data() + kBlock, r.data(), outL.data(), outR.data());
            } else {
                delay.process(l.data(), r.data(), outL.data(), outR.data());
            }
            for (int i = 0; i < kBlock; ++i) {
                peak = std::max({peak, std::fabs(outL[i]), std::fabs(outR[i])});
            }
        }
        return peak;
    };
    run(true);
    EXPECT_GT(run(false), 1e-3f) << name << ": it rings on unreset";
    run(true);
    delay.reset();
    EXPECT_EQ(run(false), 0.0f) << name;
}

TEST(BoilerPlateFamily, EachResetSilencesTheEchoes) {
    BoilerPlateDelayFilter filter(kBlock, kRate, 1.11f);
    filter.setLevel(0.0f, true);
    BoilerPlateMono mono(kBlock, kRate);
    BoilerPlateMonoJUX jux(kBlock, kRate);
    mono.setMix(0.5f, true);
    mono.setDelayTime(0.05f, true);
    mono.setFeedback(0.9f, true);
    jux.setMix(0.5f, true);
    jux.setDelayTime(0.05f, true);
    jux.setFeedback(0.9f, true);
    filter.setDelayTime(0.05f, true);
    filter.setFeedback(0.9f, true);
    BoilerPlatePingPong pingPong(kBlock, kRate, 1.5f);
    pingPong.setWetLvl(0.0f, true);
    pingPong.setDelayTime(0.05f, true, 0);
    pingPong.setFeedback(0.9f, true);
    AcdBoilerPlateReverse reverse(kBlock, kRate);
    reverse.setLevel(0.5f, true);
    reverse.setDelayTime(0.05f, true);
    reverse.setFeedback(0.9f, true);
    reverse.setAttenuate(1.0f, true);
    BoilerPlateTapeLite tape(kBlock, kRate, 1.5f);
    tape.setWetLvl(0.0f, true);
    tape.setDelayTime(0.05f, true);
    tape.setFeedback(0.9f, true);
    expectResetSilencesTheEchoes(filter, "BoilerPlateDelayFilter");
    expectResetSilencesTheEchoes(mono, "BoilerPlateMono");
    expectResetSilencesTheEchoes(jux, "BoilerPlateMonoJUX");
    expectResetSilencesTheEchoes(pingPong, "BoilerPlatePingPong");
    expectResetSilencesTheEchoes(reverse, "AcdBoilerPlateReverse");
    expectResetSilencesTheEchoes(tape, "BoilerPlateTapeLite");
}

TEST(BoilerPlateDelays, OutputStaysFiniteAndBoundedUnderASetterFuzzTable) {
    expectBoundedUnderFuzz<BoilerPlateMono>("BoilerPlateMono");
    expectBoundedUnderFuzz<BoilerPlateMonoJUX>("BoilerPlateMonoJUX");
    expectBoundedUnderFuzz<BoilerPlateStereo>("BoilerPlateStereo");
}

// Each wrapper plays as its core built with the wrapper's figures: an echo at 1 s gliding up from 0
// with 1/(20π) s smoothing, read gain 1 and 3000 Hz wet low-passes on a 2 s (JUX 1.5 s) line for the
// mono delays, and echoes at 1 s with 3000 Hz feedback low-passes on a 2 s line for the stereo one,
// the dry signal at 0 dB at once. A core with a nearby corner or smoothing time plays apart.
template <typename Wrapper, typename MakeCore>
void expectPlaysAsItsCore(const char* name, MakeCore make, bool stereo) {
    const std::vector<float> in = noise(static_cast<std::size_t>(kBlock) * 1600, 7u);
    const auto play = [&](auto& delay) {
        delay.setWetLevel(-3.0f, false);
        delay.setFeedback(0.6f, false);
        std::vector<float> l(in), r(in), outL(in.size()), outR(in.size());
        for (std::size_t i = 0; i < in.size(); i += static_cast<std::size_t>(kBlock)) {
            delay.process(l.data() + i, r.data() + i, outL.data() + i, outR.data() + i);
        }
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    Wrapper wrapper(kBlock, kRate);
    const std::vector<float> heard = play(wrapper);
    auto core = make(3000.0f, kSmoothing);
    core.setDryLevel(0.0f, true);
    EXPECT_EQ(heard, play(core)) << name;
    auto brighter = make(3100.0f, kSmoothing);
    brighter.setDryLevel(0.0f, true);
    EXPECT_NE(heard, play(brighter)) << name << " at 3100 Hz";
    if (!stereo) {
        auto slower = make(3000.0f, 1.05f * kSmoothing);
        slower.setDryLevel(0.0f, true);
        EXPECT_NE(heard, play(slower)) << name << " smoothed 5 % slower";
    }
}

TEST(BoilerPlateDelays, EachPlaysAsItsCoreBuiltWithItsFigures) {
    expectPlaysAsItsCore<BoilerPlateMono>(
        "BoilerPlateMono", [](float hz, float t) { return Mono(1.0f, 1.0f, 2.0f, hz, t, kBlock, kRate); }, false);
    expectPlaysAsItsCore<BoilerPlateMonoJUX>(
        "BoilerPlateMonoJUX", [](float hz, float t) { return Mono(1.0f, 1.0f, 1.5f, hz, t, kBlock, kRate); }, false);
    expectPlaysAsItsCore<BoilerPlateStereo>(
        "BoilerPlateStereo", [](float hz, float) { return Stereo(1.0f, 1.0f, 2.0f, hz, kBlock, kRate); }, true);
}

// "Bright" reaches the core's low-passes, both of the stereo delay's sides: each wrapper set to
// 6000 Hz plays as its core set alike, and apart from the 3000 Hz it is built with.
TEST(BoilerPlateDelays, BrightSetsEveryLowPassOfTheCore) {
    const std::vector<float> in = noise(static_cast<std::size_t>(kBlock) * 600, 5u);
    const auto play = [&](auto& delay) {
        delay.setWetLevel(0.0f, true);
        delay.setDelayTime(0.04f, true); // within every wrapper's range
        delay.setFeedback(0.6f, true);
        std::vector<float> l(in), r(in), outL(in.size()), outR(in.size());
        for (std::size_t i = 0; i < in.size(); i += static_cast<std::size_t>(kBlock)) {
            delay.process(l.data() + i, r.data() + i, outL.data() + i, outR.data() + i);
        }
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    const auto expectBright = [&](const char* name, auto& wrapper, auto& core, auto& unset) {
        wrapper.setBright(6000.0f);
        const std::vector<float> heard = play(wrapper);
        EXPECT_EQ(heard, play(core)) << name;
        EXPECT_NE(heard, play(unset)) << name;
    };
    BoilerPlateMono mono(kBlock, kRate), monoUnset(kBlock, kRate);
    BoilerPlateMonoJUX jux(kBlock, kRate), juxUnset(kBlock, kRate);
    Mono monoCore(1.0f, 1.0f, 2.0f, 3000.0f, kSmoothing, kBlock, kRate);
    Mono juxCore(1.0f, 1.0f, 1.5f, 3000.0f, kSmoothing, kBlock, kRate);
    for (Mono* core : {&monoCore, &juxCore}) {
        core->setDryLevel(0.0f, true);
        core->setCutoff(6000.0f);
    }
    expectBright("BoilerPlateMono", mono, monoCore, monoUnset);
    expectBright("BoilerPlateMonoJUX", jux, juxCore, juxUnset);

    struct StereoPlay {
        BoilerPlateStereo wrapper{kBlock, kRate};
        void setBright(float hz) { wrapper.setBright(hz); }
        void setDelayTime(float s, bool f) {
            wrapper.setDelayTimeLeft(s, f);
            wrapper.setDelayTimeRight(s * 1.5f, f);
        }
        void setFeedback(float x, bool f) { wrapper.setFeedback(x, f); }
        void setWetLevel(float dB, bool f) { wrapper.setWetLevel(dB, f); }
        void process(float* a, float* b, float* c, float* d) { wrapper.process(a, b, c, d); }
    };
    struct StereoCorePlay {
        Stereo core{1.0f, 1.0f, 2.0f, 3000.0f, kBlock, kRate};
        StereoCorePlay() {
            core.setDryLevel(0.0f, true);
            core.setCutoffLeft(6000.0f);
            core.setCutoffRight(6000.0f);
        }
        void setDelayTime(float s, bool f) {
            core.setDelayTimeLeft(s, f);
            core.setDelayTimeRight(s * 1.5f, f);
        }
        void setFeedback(float x, bool f) { core.setFeedback(x, f); }
        void setWetLevel(float dB, bool f) { core.setWetLevel(dB, f); }
        void process(float* a, float* b, float* c, float* d) { core.process(a, b, c, d); }
    };
    StereoPlay stereo, stereoUnset;
    StereoCorePlay stereoCore;
    expectBright("BoilerPlateStereo", stereo, stereoCore, stereoUnset);
}

// The seamless hooks of the mono and the stereo delays run their core's fade-out, clear and fade-in
// and take the time as it comes: 0.5 ms, below the 1 ms the time setters hold to, is the time after
// the change (the core reads it as 22.05 samples).
TEST(BoilerPlateDelays, TheSeamlessHooksFadeAndTakeTheTimeUnheld) {
    BoilerPlateMono mono(kBlock, kRate);
    BoilerPlateStereo stereo(kBlock, kRate);
    mono.setDelayTimeSeamless(0.0005f);
    stereo.setDelayTimeSeamless(0.0005f, 0.0007f);
    EXPECT_EQ(mono.getCore().getTransitionPhase(), Phase::fadingOut);
    EXPECT_EQ(stereo.getCore().getTransitionPhase(), Phase::fadingOut);
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    bool cleared[2] = {false, false};
    for (int b = 0; b < 3000; ++b) {
        mono.process(l.data(), r.data(), l.data(), r.data());
        stereo.process(l.data(), r.data(), l.data(), r.data());
        cleared[0] = cleared[0] || mono.getCore().getTransitionPhase() == Phase::clearing;
        cleared[1] = cleared[1] || stereo.getCore().getTransitionPhase() == Phase::clearing;
    }
    EXPECT_TRUE(cleared[0] && cleared[1]);
    EXPECT_EQ(mono.getCore().getTransitionPhase(), Phase::running);
    EXPECT_EQ(stereo.getCore().getTransitionPhase(), Phase::running);
    EXPECT_NEAR(mono.getCore().getDelayTime(), 0.0005f, 1e-6f);
    EXPECT_NEAR(stereo.getCore().getDelayTimeLeft(), 0.0005f, 1e-6f);
    EXPECT_NEAR(stereo.getCore().getDelayTimeRight(), 0.0007f, 1e-6f);
}

// The filtered, the stereo filtered and the reverse delays hold no time at their own level: 10 ms,
// under their controls' 30 ms, reaches the core as it comes (each side of the filtered delays).
TEST(BoilerPlateDelays, TheFilteredAndReverseDelaysPassATimeOnUnheld) {
    BoilerPlateDelayFilter filter(kBlock, kRate, 1.11f);
    BoilerPlateStereoFilter stereoFilter(kBlock, kRate, 1.11f);
    AcdBoilerPlateReverse reverse(kBlock, kRate);
    filter.setDelayTime(0.01f, true);
    stereoFilter.setDelayTime(0.01f, true);
    reverse.setDelayTime(0.01f, true);
    EXPECT_FLOAT_EQ(filter.getCore().getDelayTimeLeft(), 0.01f);
    EXPECT_FLOAT_EQ(filter.getCore().getDelayTimeRight(), 0.01f);
    EXPECT_FLOAT_EQ(stereoFilter.getCore().getDelayTimeLeft(), 0.01f);
    EXPECT_FLOAT_EQ(stereoFilter.getCore().getDelayTimeRight(), 0.01f);
    EXPECT_FLOAT_EQ(reverse.getCore().getDelayTime(), 0.01f);
}

// Delay times are held to each delay's own range; NaN gives its minimum.
TEST(BoilerPlateDelays, DelayTimesAreHeldToEachDelaysRange) {
    struct Case {
        float request;
        float mono, jux;
    };
    for (const Case& c : {Case{0.0f, 0.001f, 0.03f}, Case{kNan, 0.001f, 0.03f}, Case{0.5f, 0.5f, 0.5f},
                          Case{1.8f, 1.8f, 1.5f}, Case{5.0f, 2.0f, 1.5f}}) {
        BoilerPlateMono mono(kBlock, kRate);
        BoilerPlateMonoJUX jux(kBlock, kRate);
        BoilerPlateStereo stereo(kBlock, kRate);
        mono.setDelayTime(c.request, true);
        jux.setDelayTime(c.request, true);
        stereo.setDelayTimeLeft(c.request, true);
        stereo.setDelayTimeRight(c.request, true);
        EXPECT_FLOAT_EQ(mono.getCore().getDelayTime(), c.mono) << c.request;
        EXPECT_FLOAT_EQ(jux.getCore().getDelayTime(), c.jux) << c.request;
        EXPECT_FLOAT_EQ(stereo.getCore().getDelayTimeLeft(), c.mono) << c.request;
        EXPECT_FLOAT_EQ(stereo.getCore().getDelayTimeRight(), c.mono) << c.request;
    }
    // Built with a longest delay of their own, the three hold a time to it, and their lines hold it.
    BoilerPlateMono mono(kBlock, kRate, 0.5f);
    BoilerPlateMonoJUX jux(kBlock, kRate, 0.5f);
    BoilerPlateStereo stereo(kBlock, kRate, 0.5f);
    EXPECT_EQ(mono.getCore().getLineLength(), BoilerPlateMono(kBlock, kRate * 0.25f).getCore().getLineLength());
    EXPECT_EQ(jux.getCore().getLineLength(), mono.getCore().getLineLength());
    EXPECT_EQ(stereo.getCore().getLineLength(), BoilerPlateStereo(kBlock, kRate * 0.25f).getCore().getLineLength());
    for (const auto& [request, held, juxHeld] :
         {std::tuple{0.8f, 0.5f, 0.5f}, std::tuple{0.3f, 0.3f, 0.3f}, std::tuple{0.0f, 0.001f, 0.03f}}) {
        mono.setDelayTime(request, true);
        jux.setDelayTime(request, true);
        stereo.setDelayTimeLeft(request, true);
        stereo.setDelayTimeRight(request, true);
        EXPECT_FLOAT_EQ(mono.getCore().getDelayTime(), held) << request;
        EXPECT_FLOAT_EQ(jux.getCore().getDelayTime(), juxHeld) << request;
        EXPECT_FLOAT_EQ(stereo.getCore().getDelayTimeLeft(), held) << request;
        EXPECT_FLOAT_EQ(stereo.getCore().getDelayTimeRight(), held) << request;
    }
}

// Mix (the mono, the JUX and the stereo delays alike) keeps both signals at full level at 0.5 and
// takes the far one down the "t35" taper
// towards its value at 0; the levels glide there.
TEST(BoilerPlateDelays, MixGlidesToTheFlatMiddleTaperLaw) {
    StandardTaper t35("t35");
    struct Case {
        float mix, dry, wet;
    };
    // Each far gain on both sides of the taper's knee (its input 0.5 at mix 0.25 and 0.75), and each
    // near gain either side of the middle.
    for (const Case& c : {Case{0.5f, 1.0f, 1.0f}, Case{0.25f, 1.0f, t35.calc(0.5f)}, Case{0.0f, 1.0f, t35.calc(0.0f)},
                          Case{0.75f, t35.calc(0.5f), 1.0f}, Case{1.0f, t35.calc(0.0f), 1.0f},
                          Case{0.1f, 1.0f, t35.calc(0.2f)}, Case{0.4f, 1.0f, t35.calc(0.8f)},
                          Case{0.6f, t35.calc(0.8f), 1.0f}, Case{0.9f, t35.calc(0.2f), 1.0f}}) {
        BoilerPlateMono mono(kBlock, kRate);
        BoilerPlateMonoJUX jux(kBlock, kRate);
        BoilerPlateStereo stereo(kBlock, kRate);
        mono.setMix(c.mix, true);
        jux.setMix(c.mix, true);
        stereo.setMix(c.mix, true);
        std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
        mono.process(l.data(), r.data(), l.data(), r.data());
        jux.process(l.data(), r.data(), l.data(), r.data());
        stereo.process(l.data(), r.data(), l.data(), r.data());
        // Set with the init flag, each still glides.
        EXPECT_LT(std::pow(10.0f, mono.getCore().getWetLevel() / 20.0f), std::max(c.wet, 1e-3f)) << "glides";
        EXPECT_LT(std::pow(10.0f, jux.getCore().getWetLevel() / 20.0f), std::max(c.wet, 1e-3f)) << "JUX glides";
        EXPECT_LT(std::pow(10.0f, stereo.getCore().getWetLevel() / 20.0f), std::max(c.wet, 1e-3f)) << "stereo glides";
        // The dry side as well, from its whole 0 dB down to the taper's gain.
        if (c.dry < 1.0f) {
            EXPECT_GT(std::pow(10.0f, mono.getCore().getDryLevel() / 20.0f), c.dry + 1e-3f) << "dry glides " << c.mix;
            EXPECT_GT(std::pow(10.0f, jux.getCore().getDryLevel() / 20.0f), c.dry + 1e-3f) << "JUX dry glides " << c.mix;
            EXPECT_GT(std::pow(10.0f, stereo.getCore().getDryLevel() / 20.0f), c.dry + 1e-3f)
                << "stereo dry glides " << c.mix;
        }
        for (int b = 0; b < 3000; ++b) {
            mono.process(l.data(), r.data(), l.data(), r.data());
            jux.process(l.data(), r.data(), l.data(), r.data());
            stereo.process(l.data(), r.data(), l.data(), r.data());
        }
        EXPECT_NEAR(std::pow(10.0f, jux.getCore().getDryLevel() / 20.0f), c.dry, 1e-4f) << c.mix;
        EXPECT_NEAR(std::pow(10.0f, jux.getCore().getWetLevel() / 20.0f), c.wet, 1e-4f) << c.mix;
        EXPECT_NEAR(std::pow(10.0f, mono.getCore().getDryLevel() / 20.0f), c.dry, 1e-4f) << c.mix;
        EXPECT_NEAR(std::pow(10.0f, mono.getCore().getWetLevel() / 20.0f), c.wet, 1e-4f) << c.mix;
        EXPECT_NEAR(std::pow(10.0f, stereo.getCore().getDryLevel() / 20.0f), c.dry, 1e-4f) << c.mix;
        EXPECT_NEAR(std::pow(10.0f, stereo.getCore().getWetLevel() / 20.0f), c.wet, 1e-4f) << c.mix;
    }
}

TEST(BoilerPlateDelays, ProcessAndTheSeamlessPathAllocateNothing) {
    BoilerPlateMono mono(kBlock, kRate);
    BoilerPlateStereo stereo(kBlock, kRate);
    std::vector<float> l = noise(kBlock, 1), r = noise(kBlock, 2);
    AllocationCounter allocations;
    mono.setDelayTimeSeamless(0.3f);
    stereo.setDelayTimeSeamless(0.3f, 0.4f);
    for (int b = 0; b < 2000; ++b) {
        mono.process(l.data(), r.data(), l.data(), r.data());
        stereo.process(l.data(), r.data(), l.data(), r.data());
    }
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(mono.getCore().getTransitionPhase(), Phase::running);
}

// The family's feedback reaches its core as it comes: a negative one turns the repeats over. Past
// 1 either way a line fed back whole would grow without bound, so the feedback is held at +-1;
// the ping-pong and tape-lite cores take it as a knob and hold it to 0..1.
TEST(BoilerPlateFamily, TheFeedbackReachesTheCoreAsItComesWithinItsLoopsBound) {
    struct Case {
        float feedback;
        float heldLoop;  // what a core whose loop would run away gets
        float knob;      // what the ping-pong and tape-lite cores hold it to
    };
    const Case cases[] = {{-0.5f, -0.5f, 0.0f}, {0.7f, 0.7f, 0.7f}, {1.5f, 1.0f, 1.0f}, {-3.0f, -1.0f, 0.0f}};
    for (const Case& c : cases) {
        BoilerPlateMono mono(kBlock, kRate);
        BoilerPlateStereo stereo(kBlock, kRate);
        BoilerPlateDelayFilter filter(kBlock, kRate, 1.11f);
        BoilerPlatePingPong pingPong(kBlock, kRate, 1.5f);
        BoilerPlateTapeLite tape(kBlock, kRate, 1.5f);
        AcdBoilerPlateReverse reverse(kBlock, kRate);
        mono.setFeedback(c.feedback, true);
        stereo.setFeedback(c.feedback, true);
        filter.setFeedback(c.feedback, true);
        pingPong.setFeedback(c.feedback, true);
        tape.setFeedback(c.feedback, true);
        reverse.setFeedback(c.feedback, true); // always glides
        std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 400; ++b) {
            reverse.process(silence.data(), silence.data(), outL.data(), outR.data());
        }
        EXPECT_FLOAT_EQ(mono.getCore().getFeedback(), c.heldLoop) << c.feedback;
        EXPECT_FLOAT_EQ(stereo.getCore().getFeedback(), c.heldLoop) << c.feedback;
        EXPECT_FLOAT_EQ(filter.getCore().getFeedback(), c.heldLoop) << c.feedback;
        EXPECT_FLOAT_EQ(pingPong.getCore().getFeedback(), c.knob) << c.feedback;
        EXPECT_NEAR(reverse.getCore().getFeedback(), c.heldLoop, 1e-4f) << c.feedback;
        EXPECT_FLOAT_EQ(tape.getCore().getFeedback(), c.knob) << c.feedback;
    }
}

} // namespace

namespace {

// The family's other settings reach their cores as they come, an input gain past 1 included (the
// ping-pong core holds its stereo-depth knob to 0..1). An input gain that is no number is ignored
// (it would stay in the gain's smoother); a chase that is no number reaches the core and, once a
// finite one follows, has left nothing behind.
TEST(BoilerPlateFamily, AttenuateChaseDepthAndHeadCornerReachTheCoreAsTheyCome) {
    struct Case {
        float x;
        float passed; // what the cores get from "Attenuate", chase and the head corner
        float depth;  // what the ping-pong core holds the stereo depth to
    };
    const Case cases[] = {{-0.5f, -0.5f, 0.0f}, {0.4f, 0.4f, 0.4f}, {2.0f, 2.0f, 1.0f}, {3.0f, 3.0f, 1.0f},
                          {30000.0f, 30000.0f, 1.0f}};
    for (const Case& c : cases) {
        BoilerPlateMonoJUX jux(kBlock, kRate);
        jux.setAttenuate(c.x, true);
        BoilerPlateMono mono(kBlock, kRate);
        BoilerPlateStereo stereo(kBlock, kRate);
        AcdBoilerPlateReverse reverse(kBlock, kRate);
        BoilerPlatePingPong pingPong(kBlock, kRate, 1.5f);
        BoilerPlateTapeLite tape(kBlock, kRate, 1.5f);
        mono.setAttenuate(c.x, true);
        stereo.setAttenuate(c.x, true);
        reverse.setAttenuate(c.x, true);
        reverse.setChase(c.x);
        pingPong.setStereoDepth(c.x);
        tape.setHeadCutoff(c.x);
        std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 400; ++b) {
            pingPong.process(silence.data(), silence.data() + kBlock, silence.data(), outL.data(), outR.data());
        }
        EXPECT_FLOAT_EQ(jux.getCore().getInputGain(), c.passed) << c.x;
        EXPECT_FLOAT_EQ(mono.getCore().getInputGain(), c.passed) << c.x;
        EXPECT_FLOAT_EQ(stereo.getCore().getInputGain(), c.passed) << c.x;
        EXPECT_FLOAT_EQ(reverse.getCore().getInputGain(), c.passed) << c.x;
        EXPECT_FLOAT_EQ(reverse.getCore().getChase(), c.passed) << c.x;
        EXPECT_NEAR(pingPong.getCore().getStereoDepth(), c.depth, 1e-4f) << c.x;
        EXPECT_FLOAT_EQ(tape.getCore().getHeadCutoff(), c.passed) << c.x;
    }
    AcdBoilerPlateReverse reverse(kBlock, kRate);
    reverse.setAttenuate(1.0f, true);
    std::vector<float> inL = noise(kBlock, 5), inR = noise(kBlock, 6), outL(kBlock), outR(kBlock);
    reverse.setChase(kNan);
    EXPECT_TRUE(std::isnan(reverse.getCore().getChase()));
    for (int b = 0; b < 100; ++b) {
        reverse.process(inL.data(), inR.data(), outL.data(), outR.data());
    }
    reverse.setChase(0.25f);
    reverse.process(inL.data(), inR.data(), outL.data(), outR.data());
    EXPECT_FLOAT_EQ(reverse.getCore().getChase(), 0.25f);
    EXPECT_TRUE(std::all_of(outL.begin(), outL.end(), [](float x) { return std::isfinite(x); }));
    EXPECT_GT(std::fabs(outR[peakIndex(outR, 0, outR.size())]), 1e-3f);
    BoilerPlateMono mono(kBlock, kRate);
    BoilerPlateStereo stereo(kBlock, kRate);
    for (const float gain : {0.25f, kNan}) {
        mono.setAttenuate(gain, true);
        stereo.setAttenuate(gain, true);
        reverse.setAttenuate(gain, true);
    }
    EXPECT_FLOAT_EQ(mono.getCore().getInputGain(), 0.25f);
    EXPECT_FLOAT_EQ(stereo.getCore().getInputGain(), 0.25f);
    EXPECT_FLOAT_EQ(reverse.getCore().getInputGain(), 0.25f);

    // A head corner that is no number reaches the core too, which runs the head at its 10 Hz floor:
    // the same echoes as a corner far below it.
    BoilerPlateTapeLite noNumber(kBlock, kRate, 1.5f);
    BoilerPlateTapeLite belowFloor(kBlock, kRate, 1.5f);
    for (BoilerPlateTapeLite* tape : {&noNumber, &belowFloor}) {
        tape->setWetLvl(0.0f, true);
        tape->setDelayTime(0.05f, true);
    }
    noNumber.setHeadCutoff(kNan);
    belowFloor.setHeadCutoff(-1e6f);
    EXPECT_TRUE(std::isnan(noNumber.getCore().getHeadCutoff()));
    std::vector<float> tapeL(kBlock), tapeR(kBlock), floorL(kBlock), floorR(kBlock);
    float echoes = 0.0f;
    for (int b = 0; b < 200; ++b) {
        noNumber.process(inL.data(), inR.data(), tapeL.data(), tapeR.data());
        belowFloor.process(inL.data(), inR.data(), floorL.data(), floorR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_TRUE(std::isfinite(tapeL[i]) && std::isfinite(tapeR[i])) << b;
            ASSERT_EQ(tapeL[i], floorL[i]) << b;
            ASSERT_EQ(tapeR[i], floorR[i]) << b;
            echoes += std::fabs(tapeL[i] - inL[i]);
        }
    }
    EXPECT_GT(echoes, 0.0f);
}

// The tape-lite head corner ignores its init flag: set with either flag, the echoes are those of a
// twin given the corner alone, sample for sample, and darker than those of the corner as built.
TEST(BoilerPlateFamily, TheTapeHeadCornerIgnoresTheInitFlag) {
    const std::vector<float> inL = noise(kBlock, 11), inR = noise(kBlock, 12);
    for (const bool immediate : {true, false}) {
        BoilerPlateTapeLite flagged(kBlock, kRate, 1.5f);
        BoilerPlateTapeLite twin(kBlock, kRate, 1.5f);
        BoilerPlateTapeLite built(kBlock, kRate, 1.5f);
        for (BoilerPlateTapeLite* tape : {&flagged, &twin, &built}) {
            tape->setWetLvl(0.0f, true);
            tape->setDelayTime(0.05f, true);
            tape->setFeedback(0.5f, true);
        }
        flagged.setHeadCutoff(800.0f, immediate);
        twin.setHeadCutoff(800.0f);
        EXPECT_EQ(flagged.getCore().getHeadCutoff(), 800.0f) << immediate;
        std::vector<float> fl(kBlock), fr(kBlock), tl(kBlock), tr(kBlock), bl(kBlock), br(kBlock);
        float apart = 0.0f;
        for (int b = 0; b < 60; ++b) {
            std::vector<float> l = inL, r = inR;
            flagged.process(l.data(), r.data(), fl.data(), fr.data());
            l = inL;
            r = inR;
            twin.process(l.data(), r.data(), tl.data(), tr.data());
            l = inL;
            r = inR;
            built.process(l.data(), r.data(), bl.data(), br.data());
            ASSERT_EQ(fl, tl) << immediate << " block " << b;
            ASSERT_EQ(fr, tr) << immediate << " block " << b;
            for (int i = 0; i < kBlock; ++i) {
                apart = std::max(apart, std::fabs(fl[static_cast<std::size_t>(i)] - bl[static_cast<std::size_t>(i)]));
            }
        }
        EXPECT_GT(apart, 0.0f) << immediate << ": the corner is taken";
    }
}

// An input gain far past the knob's (1e30, or the largest float, which overflows the line) charges
// the line while it is held; once it is set back, each delay clears what it holds at a block's end
// and plays bounded output again, its echoes returning at the usual level.
TEST(BoilerPlateFamily, AnOverflowingInputGainSetBackLeavesTheDelayPlaying) {
    struct Unit {
        const char* name;
        std::function<void(float)> attenuate;
        std::function<void(const float*, const float*, float*, float*)> process;
    };
    for (const float huge : {1e30f, std::numeric_limits<float>::max()}) {
        BoilerPlateMono mono(kBlock, kRate);
        BoilerPlateStereo stereo(kBlock, kRate);
        AcdBoilerPlateReverse reverse(kBlock, kRate);
        const Unit units[] = {
            {"mono", [&](float g) { mono.setAttenuate(g, false); },
             [&](const float* l, const float* r, float* ol, float* orr) { mono.process(l, l + kBlock, r, ol, orr); }},
            {"stereo", [&](float g) { stereo.setAttenuate(g, false); },
             [&](const float* l, const float* r, float* ol, float* orr) { stereo.process(l, l + kBlock, r, ol, orr); }},
            {"reverse", [&](float g) { reverse.setAttenuate(g, false); },
             [&](const float* l, const float* r, float* ol, float* orr) { reverse.process(l, l + kBlock, r, ol, orr); }},
        };
        mono.setFeedback(1.0f, true);
        stereo.setFeedback(1.0f, true);
        reverse.setFeedback(1.0f, false);
        for (const Unit& unit : units) {
            std::vector<float> inL = noise(kBlock, 3), inR = noise(kBlock, 4), outL(kBlock), outR(kBlock);
            for (float& x : inL) {
                x *= 0.5f;
            }
            unit.attenuate(huge);
            for (int b = 0; b < 8; ++b) {
                unit.process(inL.data(), inR.data(), outL.data(), outR.data());
            }
            unit.attenuate(1.0f);
            float peak = 0.0f;
            for (int b = 0; b < 4000; ++b) { // about 5.8 s: every echo of the charge has come round
                unit.process(inL.data(), inR.data(), outL.data(), outR.data());
                if (b >= 3000) {
                    for (int i = 0; i < kBlock; ++i) {
                        ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << unit.name << " " << huge;
                        peak = std::max({peak, std::fabs(outL[i]), std::fabs(outR[i])});
                    }
                }
            }
            // At a feedback of 1 the echoes add up, but to no more than a few hundred full scales.
            EXPECT_LT(peak, 1e4f) << unit.name << " " << huge;
            EXPECT_GT(peak, 1e-3f) << unit.name << " " << huge << " stayed silent";
        }
    }
}

// Past the ends of the mix knob the taper's far gain is silence, not a level that is no number.
TEST(BoilerPlateFamily, AMixPastTheKnobsEndsSilencesTheFarSide) {
    for (const float mix : {-2.0f, 3.0f}) {
        BoilerPlateMono mono(kBlock, kRate);
        mono.setMix(mix, true);
        std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 400; ++b) {
            mono.process(silence.data(), silence.data(), outL.data(), outR.data());
        }
        const float wet = std::pow(10.0f, mono.getCore().getWetLevel() / 20.0f);
        const float dry = std::pow(10.0f, mono.getCore().getDryLevel() / 20.0f);
        EXPECT_FLOAT_EQ(mix > 1.0f ? wet : dry, 1.0f) << mix;
        EXPECT_LT(mix > 1.0f ? dry : wet, 1e-6f) << mix;
    }
}


// The mono core's block against its steps written out, bit for bit, with the two inputs apart, from
// a line, low-passes and glides of our own built and set as the core builds and sets its own: once a
// block the dry, wet, feedback and input-gain glides; per sample the inputs' mean, the time glide
// (the read position and fraction placed again only when its integer part changes, and the read
// otherwise running on one sample), the linear read times the read gain, the two low-passes in
// turn, each side's dry input under the faded wet, and the write of the faded mean times the input
// gain over the read times the feedback. The time glides up from 0, then to a new time, then a
// seamless change runs its fade-out, emptied filters, clear (the write standing still) and fade-in.
TEST(DelayCores, TheMonoBlockIsItsStepsWithTheInputsApart) {
    Mono mono(0.02f, 0.9f, 0.1f, 3000.0f, kSmoothing, kBlock, kRate);
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue time(0.0f, 1.0f / (50.0f * kSmoothing), kRate), wet(0.0f, 1.0f / kSmoothing, blockRate),
        dry(0.0f, 1.0f / kSmoothing, blockRate), fb(0.0f, 1.0f / (5.0f * kSmoothing), blockRate),
        gin(1.0f, 1.0f / (5.0f * kSmoothing), blockRate);
    OnePoleLpf lpfA(3000.0f, kRate), lpfB(3000.0f, kRate);
    time.setTarget(0.02f * kRate);
    dry.setTarget(mono.setDryLevel(-2.0f, false));
    wet.setTarget(mono.setWetLevel(-1.0f, false));
    mono.setFeedback(0.6f, false);
    fb.setTarget(0.6f);
    mono.setInputGain(0.8f, false);
    gin.setTarget(0.8f);
    mono.setCutoff(4000.0f);
    lpfA.setFreqFast(4000.0f);
    lpfB.setFreqFast(4000.0f);
    const int length = static_cast<int>(0.1f * kRate) + 3;
    std::vector<float> line(static_cast<std::size_t>(length), 0.0f);
    int write = length - 1, read = 0, lastInteger = 0;
    float fraction = 0.0f;
    const auto place = [&](float d) {
        const float c = std::ceil(d);
        read = d > static_cast<float>(write) ? write + static_cast<int>(static_cast<float>(length) - c)
                                             : write - static_cast<int>(c);
        read = read >= length ? read - length : read;
        fraction = c - d;
    };
    place(0.02f * kRate);
    int state = 0, seen = 0;
    float fade = 0.0f;
    const float fadeStep = 1.0f / std::floor(kRate * 0.01f);
    std::size_t clear = 0;
    constexpr int kBlocks = 500;
    const std::vector<float> noiseL = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 171u),
                             noiseR = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 172u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 150) {
            mono.setDelayTime(0.03f, false);
            time.setTarget(0.03f * kRate);
        }
        if (b == 300) {
            mono.setDelayTimeSeamless(0.025f);
            fade = 0.0f;
            clear = 0;
            state = 1;
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        for (std::size_t i = 0; i < l.size(); ++i) {
            const bool playing = b % 100 < 30;
            l[i] = playing ? noiseL[at + i] : 0.0f;
            r[i] = playing ? 0.5f * noiseR[at + i] : 0.0f;
        }
        mono.process(l.data(), r.data(), outL.data(), outR.data());
        const float gd = dry.process(), gw = wet.process(), g = fb.process(), in = gin.process();
        for (std::size_t i = 0; i < l.size(); ++i) {
            const float m = (l[i] + r[i]) * 0.5f;
            const float d = time.process();
            if (static_cast<int>(d) != lastInteger) {
                place(d);
            }
            lastInteger = static_cast<int>(d);
            const int next = read + 1 == length ? 0 : read + 1;
            const float echo = ((1.0f - fraction) * line[static_cast<std::size_t>(read)] +
                                fraction * line[static_cast<std::size_t>(next)]) *
                               0.9f;
            read = next;
            const float v = lpfA.process(lpfB.process(echo));
            seen |= 1 << state;
            if (state == 2) {
                const std::size_t end = std::min(line.size(), clear + 1024);
                std::fill(line.begin() + static_cast<std::ptrdiff_t>(clear), line.begin() + static_cast<std::ptrdiff_t>(end),
                          0.0f);
                clear = end;
                ASSERT_EQ(outL[i], gd * l[i]) << "block " << b << " sample " << i;
                ASSERT_EQ(outR[i], gd * r[i]) << "block " << b << " sample " << i;
                if (clear >= line.size()) {
                    state = 3;
                    clear = 0;
                }
                continue;
            }
            const float k = state == 0 ? 1.0f : state == 1 ? 1.0f - fade : fade * fade * (fade * fade);
            const float wL = state == 0 ? gw * v : k * gw * v;
            ASSERT_EQ(outL[i], gd * l[i] + wL) << "state " << state << " block " << b << " sample " << i;
            ASSERT_EQ(outR[i], gd * r[i] + wL) << "state " << state << " block " << b << " sample " << i;
            const float written = state == 0 ? m * in + echo * g : m * in * k + echo * g;
            if (state != 0) {
                fade += fadeStep;
                if (fade >= 1.0f) {
                    fade = 0.0f;
                    if (state == 1) {
                        state = 2;
                        lpfA.reset();
                        lpfB.reset();
                        time.setTarget(0.025f * kRate, true);
                    } else {
                        state = 0;
                    }
                }
            }
            line[static_cast<std::size_t>(write)] = written;
            write = write + 1 == length ? 0 : write + 1;
        }
        ASSERT_EQ(static_cast<int>(mono.getTransitionPhase()), state) << "block " << b;
    }
    EXPECT_EQ(seen, 15); // every state of the change was run
}


// The stereo core's block against its steps written out, bit for bit, with the two inputs apart, from
// lines, low-passes and glides of our own built and set as the core builds and sets its own: once a
// block the four glides; per sample each channel's time glide and all-pass read (left first) times
// the read gain, each side's dry input under its faded echo, and each line's write of its low-passed
// echo times the feedback over its own input times the input gain, faded. Each side's own time
// (one of them gliding to a new one) and corner, then a seamless change through its four states.
TEST(DelayCores, TheStereoBlockIsItsStepsWithTheInputsApart) {
    Stereo stereo(0.02f, 0.031f, 0.1f, 3000.0f, kBlock, kRate);
    const float blockRate = kRate / static_cast<float>(kBlock);
    const TimeConstantSec glide{0.02f};
    SmoothedValue times[2] = {SmoothedValue(0.0f, glide, kRate), SmoothedValue(0.0f, glide, kRate)};
    SmoothedValue wet(0.0f, glide, blockRate), dry(0.0f, glide, blockRate), fb(0.0f, glide, blockRate),
        gin(1.0f, glide, blockRate);
    OnePoleLpf lpfs[2] = {OnePoleLpf(3000.0f, kRate), OnePoleLpf(3000.0f, kRate)};
    times[0].setTarget(0.02f * kRate);
    times[1].setTarget(0.031f * kRate);
    dry.setTarget(stereo.setDryLevel(-2.0f, false));
    wet.setTarget(stereo.setWetLevel(-1.0f, false));
    stereo.setFeedback(0.6f, false);
    fb.setTarget(0.6f);
    stereo.setInputGain(0.8f, false);
    gin.setTarget(0.8f);
    stereo.setCutoffLeft(4000.0f);
    lpfs[0].setFreqFast(4000.0f);
    stereo.setCutoffRight(1500.0f);
    lpfs[1].setFreqFast(1500.0f);
    const int length = static_cast<int>(0.1f * kRate) + 3;
    std::vector<float> lines[2] = {std::vector<float>(static_cast<std::size_t>(length), 0.0f),
                                   std::vector<float>(static_cast<std::size_t>(length), 0.0f)};
    int write = length - 1;
    float allpass[2] = {0.0f, 0.0f};
    int state = 0, seen = 0;
    float fade = 0.0f;
    const float fadeStep = 1.0f / std::floor(kRate * 0.01f);
    std::size_t clear = 0;
    constexpr int kBlocks = 500;
    const std::vector<float> noiseL = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 181u),
                             noiseR = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 182u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 150) {
            stereo.setDelayTimeRight(0.045f, false);
            times[1].setTarget(0.045f * kRate);
        }
        if (b == 300) {
            stereo.setDelayTimeSeamless(0.025f, 0.04f);
            fade = 0.0f;
            clear = 0;
            state = 1;
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        for (std::size_t i = 0; i < l.size(); ++i) {
            const bool playing = b % 100 < 30;
            l[i] = playing ? noiseL[at + i] : 0.0f;
            r[i] = playing ? 0.5f * noiseR[at + i] : 0.0f;
        }
        stereo.process(l.data(), r.data(), outL.data(), outR.data());
        const float gd = dry.process(), gw = wet.process(), g = fb.process(), in = gin.process();
        for (std::size_t i = 0; i < l.size(); ++i) {
            const float x[2] = {l[i], r[i]};
            float echo[2];
            for (int side = 0; side < 2; ++side) {
                const float d = times[side].process();
                const float c = std::ceil(d);
                int read = d > static_cast<float>(write) ? write + static_cast<int>(static_cast<float>(length) - c)
                                                         : write - static_cast<int>(c);
                read = read >= length ? read - length : read;
                const int next = read + 1 == length ? 0 : read + 1;
                const float f = c - d;
                const std::vector<float>& line = lines[side];
                const float y = line[static_cast<std::size_t>(read)] + f * line[static_cast<std::size_t>(next)] -
                                f * allpass[side];
                allpass[side] = y;
                echo[side] = y * 1.0f;
            }
            seen |= 1 << state;
            if (state == 2) {
                ASSERT_EQ(outL[i], gd * x[0]) << "block " << b << " sample " << i;
                ASSERT_EQ(outR[i], gd * x[1]) << "block " << b << " sample " << i;
                const std::size_t end = std::min(static_cast<std::size_t>(length), clear + 512);
                for (std::vector<float>& line : lines) {
                    std::fill(line.begin() + static_cast<std::ptrdiff_t>(clear),
                              line.begin() + static_cast<std::ptrdiff_t>(end), 0.0f);
                }
                clear = end;
                if (clear >= static_cast<std::size_t>(length)) {
                    state = 3;
                    clear = 0;
                }
                continue;
            }
            const float k = state == 0 ? 1.0f : state == 1 ? 1.0f - fade : fade * fade * (fade * fade);
            ASSERT_EQ(outL[i], gd * x[0] + k * gw * echo[0]) << "state " << state << " block " << b << " " << i;
            ASSERT_EQ(outR[i], gd * x[1] + k * gw * echo[1]) << "state " << state << " block " << b << " " << i;
            for (int side = 0; side < 2; ++side) {
                lines[side][static_cast<std::size_t>(write)] = (lpfs[side].process(echo[side]) * g + x[side] * in) * k;
            }
            write = write + 1 == length ? 0 : write + 1;
            if (state != 0) {
                fade += fadeStep;
                if (fade >= 1.0f) {
                    fade = 0.0f;
                    if (state == 1) {
                        state = 2;
                        lpfs[0].reset();
                        lpfs[1].reset();
                        allpass[0] = allpass[1] = 0.0f;
                        times[0].setTarget(0.025f * kRate, true);
                        times[1].setTarget(0.04f * kRate, true);
                    } else {
                        state = 0;
                    }
                }
            }
        }
        ASSERT_EQ(static_cast<int>(stereo.getTransitionPhase()), state) << "block " << b;
    }
    EXPECT_EQ(seen, 15); // every state of the change was run
}

// A flagged setter of a family delay: with the flag it jumps and without it glides, or, where the
// delay leaves the flag unused, either flag plays the same.
template <class D> struct FlagRow {
    const char* what;
    std::function<void(D&, bool)> set;
    bool flagUnused;
    int side = -1; // the one side that plays it, or -1 for both
};

template <class D>
void expectFlagRows(const std::string& name, const std::function<std::unique_ptr<D>()>& make,
                    const std::vector<FlagRow<D>>& rows) {
    // Each side on its own, so that a setter that reached one channel only fails.
    for (const int side : {0, 1}) {
        const auto runBlock = [side](D& delay, int b) {
            std::vector<float> inL = delaytest::noise(kBlock, 40u + static_cast<unsigned>(b));
            std::vector<float> inR = delaytest::noise(kBlock, 9000u + static_cast<unsigned>(b));
            std::vector<float> outL(kBlock), outR(kBlock);
            if constexpr (std::is_same_v<D, BoilerPlatePingPong>) {
                delay.process(inL.data(), inL.data() + kBlock, inR.data(), outL.data(), outR.data());
            } else {
                delay.process(inL.data(), inR.data(), outL.data(), outR.data());
            }
            return side == 0 ? outL : outR;
        };
        const std::string where = name + (side == 0 ? " left " : " right ");
        for (const FlagRow<D>& row : rows) {
            if (row.side != -1 && row.side != side) {
                continue;
            }
            if (row.flagUnused) {
                initflag::expectFlagIgnored(where + row.what, make, row.set, runBlock, 120, 100);
            } else {
                // Over the 0.05 s a change in the loop takes to come round, and more.
                initflag::expectJumpsAndGlideArrives(where + row.what, make, row.set, runBlock, 120, 0, -1.0, 80);
            }
        }
    }
}

// Each family delay's flagged setters with both flags, the engines' levels among them. The mono and
// stereo delays' mix, the reverse delay's feedback and the ping-pong's time always glide, and the
// multi-tap's brite corner moves at once; every other flag jumps or glides. The reverse
// delay's echoes play on the left, the tape's spread moves the right side's time.
TEST(BoilerPlateFamily, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    const auto monoRows = [](auto tag) {
        using D = typename decltype(tag)::type;
        return std::vector<FlagRow<D>>{{"mix", [](D& d, bool f) { d.setMix(0.9f, f); }, true},
                                       {"time", [](D& d, bool f) { d.setDelayTime(0.08f, f); }, false},
                                       {"feedback", [](D& d, bool f) { d.setFeedback(0.8f, f); }, false},
                                       {"attenuate", [](D& d, bool f) { d.setAttenuate(0.5f, f); }, false},
                                       {"dry level", [](D& d, bool f) { d.setDryLevel(-12.0f, f); }, false},
                                       {"wet level", [](D& d, bool f) { d.setWetLevel(-12.0f, f); }, false}};
    };
    const auto monoMake = [](auto tag) {
        using D = typename decltype(tag)::type;
        return std::function<std::unique_ptr<D>()>([] {
            auto d = std::make_unique<D>(kBlock, kRate);
            d->setMix(0.5f, true);
            d->setDelayTime(0.05f, true);
            d->setFeedback(0.4f, true);
            d->setAttenuate(1.0f, true);
            return d;
        });
    };
    expectFlagRows<BoilerPlateMono>("BoilerPlateMono", monoMake(std::common_type<BoilerPlateMono>{}),
                                    monoRows(std::common_type<BoilerPlateMono>{}));
    expectFlagRows<BoilerPlateMonoJUX>("BoilerPlateMonoJUX", monoMake(std::common_type<BoilerPlateMonoJUX>{}),
                                       monoRows(std::common_type<BoilerPlateMonoJUX>{}));

    using StereoDelay = BoilerPlateStereo;
    expectFlagRows<StereoDelay>(
        "BoilerPlateStereo",
        [] {
            auto d = std::make_unique<StereoDelay>(kBlock, kRate);
            d->setMix(0.5f, true);
            d->setDelayTimeLeft(0.05f, true);
            d->setDelayTimeRight(0.06f, true);
            d->setFeedback(0.4f, true);
            d->setAttenuate(1.0f, true);
            return d;
        },
        {{"mix", [](StereoDelay& d, bool f) { d.setMix(0.9f, f); }, true},
         {"time left", [](StereoDelay& d, bool f) { d.setDelayTimeLeft(0.08f, f); }, false, 0},
         {"time right", [](StereoDelay& d, bool f) { d.setDelayTimeRight(0.08f, f); }, false, 1},
         {"feedback", [](StereoDelay& d, bool f) { d.setFeedback(0.8f, f); }, false},
         {"attenuate", [](StereoDelay& d, bool f) { d.setAttenuate(0.5f, f); }, false},
         {"dry level", [](StereoDelay& d, bool f) { d.setDryLevel(-12.0f, f); }, false},
         {"wet level", [](StereoDelay& d, bool f) { d.setWetLevel(-12.0f, f); }, false}});

    using Taps = BoilerPlateMultiTap;
    expectFlagRows<Taps>(
        "BoilerPlateMultiTap",
        [] {
            auto d = std::make_unique<Taps>(kBlock, kRate);
            d->setLevel(-3.0f, true);
            d->setDelayTime(0.05f, true);
            d->setFeedback(0.4f, true);
            d->setBrite(8500.0f, true);
            return d;
        },
        {{"level", [](Taps& d, bool f) { d.setLevel(-12.0f, f); }, false},
         {"time", [](Taps& d, bool f) { d.setDelayTime(0.08f, f); }, false},
         {"feedback", [](Taps& d, bool f) { d.setFeedback(0.8f, f); }, false},
         {"brite", [](Taps& d, bool f) { d.setBrite(3000.0f, f); }, true},
         {"dry level", [](Taps& d, bool f) { d.setDryLevel(-12.0f, f); }, false},
         {"input gain", [](Taps& d, bool f) { d.setInputGain(0.5f, f); }, false}});

    using Ducking = BoilerPlateDucking;
    expectFlagRows<Ducking>(
        "BoilerPlateDucking",
        [] {
            auto d = std::make_unique<Ducking>(kBlock, kRate, 1.5f);
            d->setLevel(-3.0f, true);
            d->setDelayTime(0.05f, true);
            d->setFeedback(0.4f, true);
            return d;
        },
        {{"level", [](Ducking& d, bool f) { d.setLevel(-12.0f, f); }, false},
         {"time", [](Ducking& d, bool f) { d.setDelayTime(0.08f, f); }, false},
         {"feedback", [](Ducking& d, bool f) { d.setFeedback(0.8f, f); }, false}});

    using Filter = BoilerPlateDelayFilter;
    expectFlagRows<Filter>(
        "BoilerPlateDelayFilter",
        [] {
            auto d = std::make_unique<Filter>(kBlock, kRate, 1.5f);
            d->setLevel(-3.0f, true);
            d->setDelayTime(0.05f, true);
            d->setFeedback(0.4f, true);
            return d;
        },
        {{"level", [](Filter& d, bool f) { d.setLevel(-12.0f, f); }, false},
         {"time", [](Filter& d, bool f) { d.setDelayTime(0.08f, f); }, false},
         {"feedback", [](Filter& d, bool f) { d.setFeedback(0.8f, f); }, false}});

    using StereoFilter = BoilerPlateStereoFilter;
    expectFlagRows<StereoFilter>(
        "BoilerPlateStereoFilter",
        [] {
            auto d = std::make_unique<StereoFilter>(kBlock, kRate, 1.5f);
            d->setLevel(-3.0f, true);
            d->setDelayTime(0.05f, true);
            d->setFeedback(0.4f, true);
            return d;
        },
        {{"level", [](StereoFilter& d, bool f) { d.setLevel(-12.0f, f); }, false},
         {"time", [](StereoFilter& d, bool f) { d.setDelayTime(0.08f, f); }, false},
         {"feedback", [](StereoFilter& d, bool f) { d.setFeedback(0.8f, f); }, false}});

    using Reverse = AcdBoilerPlateReverse;
    expectFlagRows<Reverse>(
        "AcdBoilerPlateReverse",
        [] {
            auto d = std::make_unique<Reverse>(kBlock, kRate);
            d->setLevel(0.5f, true);
            d->setDelayTime(0.05f, true);
            d->setFeedback(0.4f, true);
            d->setAttenuate(1.0f, true);
            return d;
        },
        {{"level", [](Reverse& d, bool f) { d.setLevel(0.9f, f); }, false},
         {"time", [](Reverse& d, bool f) { d.setDelayTime(0.08f, f); }, false, 0},
         {"feedback", [](Reverse& d, bool f) { d.setFeedback(0.8f, f); }, true, 0},
         {"attenuate", [](Reverse& d, bool f) { d.setAttenuate(0.5f, f); }, false, 0}});

    using PingPong = BoilerPlatePingPong;
    expectFlagRows<PingPong>(
        "BoilerPlatePingPong",
        [] {
            auto d = std::make_unique<PingPong>(kBlock, kRate, 1.5f);
            d->setWetLvl(0.0f, true);
            d->setDelayTime(0.05f, true, 0);
            d->setFeedback(0.4f, true);
            return d;
        },
        {{"time", [](PingPong& d, bool f) { d.setDelayTime(0.08f, f, 0); }, true},
         {"wet", [](PingPong& d, bool f) { d.setWetLvl(-12.0f, f); }, false},
         {"feedback", [](PingPong& d, bool f) { d.setFeedback(0.8f, f); }, false},
         {"dry level", [](PingPong& d, bool f) { d.setDryLevel(-12.0f, f); }, false},
         {"input gain", [](PingPong& d, bool f) { d.setInputGain(0.5f, f); }, false}});

    using Tape = BoilerPlateTapeLite;
    expectFlagRows<Tape>(
        "BoilerPlateTapeLite",
        [] {
            auto d = std::make_unique<Tape>(kBlock, kRate, 1.5f);
            d->setWetLvl(-3.0f, true);
            d->setDelayTime(0.05f, true);
            d->setFeedback(0.4f, true);
            d->setStereoSpread(0.2f, true);
            d->setWowLevel(0.2f, true);
            d->setInputGain(1.0f, true);
            return d;
        },
        {{"time", [](Tape& d, bool f) { d.setDelayTime(0.08f, f); }, false},
         {"wet", [](Tape& d, bool f) { d.setWetLvl(-12.0f, f); }, false},
         {"feedback", [](Tape& d, bool f) { d.setFeedback(0.8f, f); }, false},
         {"spread", [](Tape& d, bool f) { d.setStereoSpread(0.9f, f); }, false, 1},
         {"wow", [](Tape& d, bool f) { d.setWowLevel(0.9f, f); }, false},
         {"input gain", [](Tape& d, bool f) { d.setInputGain(0.5f, f); }, false},
         {"dry level", [](Tape& d, bool f) { d.setDryLevel(-12.0f, f); }, false}});
}

} // namespace

// A feedback or a line input gain that is no finite number is refused by each core, the last kept:
// in its smoother it would stay for good, and the line would play no echo or no number whatever
// came after. Each core then plays sample for sample as its twin that never saw the values.
TEST(DelayCores, ANonFiniteFeedbackOrInputGainIsRefusedAndTheLastKept) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    const auto run = [&](auto make, auto refuse, auto play) {
        auto twin = make();
        auto refused = make();
        refuse(*refused);
        for (int block = 0; block < 40; ++block) {
            std::vector<float> a(static_cast<std::size_t>(kBlock)), b(a);
            for (std::size_t i = 0; i < a.size(); ++i) {
                a[i] = std::sin(0.05f * static_cast<float>(block * kBlock + static_cast<int>(i)));
                b[i] = 0.5f * a[i];
            }
            const std::vector<float> twinOut = play(*twin, a, b);
            const std::vector<float> refusedOut = play(*refused, a, b);
            for (std::size_t i = 0; i < twinOut.size(); ++i) {
                ASSERT_TRUE(std::isfinite(refusedOut[i])) << block << " " << i;
                ASSERT_EQ(refusedOut[i], twinOut[i]) << block << " " << i;
            }
        }
    };
    const auto ranged = [](auto& core, std::vector<float> a, std::vector<float> b) {
        std::vector<float> l(a.size()), r(a.size());
        core.process(a.data(), a.data() + a.size(), b.data(), l.data(), r.data());
        l.insert(l.end(), r.begin(), r.end());
        return l;
    };
    const auto withFlags = [&](auto& core) {
        for (const float v : bad) {
            for (const bool immediate : {true, false}) {
                core.setFeedback(v, immediate);
                core.setInputGain(v, immediate);
            }
        }
    };
    const auto levels = [](auto& core) {
        core.setWetLevel(0.0f, true);
        core.setDryLevel(-6.0f, true);
        core.setFeedback(0.5f, true);
        core.setInputGain(0.8f, true);
    };
    run([&] { auto c = std::make_unique<Mono>(0.01f, 1.0f, 0.1f, 3000.0f, kSmoothing, kBlock, kRate); levels(*c); return c; },
        [&](Mono& c) { withFlags(c); }, ranged);
    run([&] { auto c = std::make_unique<Stereo>(0.01f, 0.012f, 0.1f, 3000.0f, kBlock, kRate); levels(*c); return c; },
        [&](Stereo& c) { withFlags(c); }, ranged);
    run([&] { auto c = std::make_unique<StereoFilter>(0.01f, 0.012f, 0.1f, kBlock, kRate, 90.0f); levels(*c); return c; },
        [&](StereoFilter& c) { withFlags(c); }, ranged);
    run([&] { auto c = std::make_unique<MultiTap>(std::vector<float>{0.01f}, std::vector<float>{1.0f, 1.0f}, 0.1f, kBlock, 0.02f, kRate); levels(*c); return c; },
        [&](MultiTap& c) { withFlags(c); }, ranged);
    run([&] {
            auto c = std::make_unique<TapeLite>(kBlock, kRate, 0.1f);
            c->setWetLevel(0.0f, true);
            c->setInputGain(0.8f, true);
            return c;
        },
        [&](TapeLite& c) {
            for (const float v : bad) {
                c.setInputGain(v, true);
                c.setInputGain(v, false);
            }
        },
        ranged);
    run([&] {
            auto c = std::make_unique<Reverse>(0.01f, 0.1f, kBlock, kRate);
            c->setWetLevel(0.0f, true);
            c->setFeedback(0.5f);
            c->setInputGain(0.8f, true);
            return c;
        },
        [&](Reverse& c) {
            for (const float v : bad) {
                c.setFeedback(v);
                c.setInputGain(v, true);
                c.setInputGain(v, false);
            }
        },
        ranged);
    run([&] {
            auto c = std::make_unique<Ducking>(std::vector<float>{0.01f}, std::vector<float>{1.0f, 1.0f}, 0.1f, 0.0f, kRate, kBlock);
            levels(*c);
            return c;
        },
        [&](Ducking& c) { withFlags(c); },
        [](Ducking& core, std::vector<float> a, std::vector<float> b) {
            std::vector<float> l(a.size()), r(a.size()), side(a.size(), 0.0f);
            core.process(a.data(), a.data() + a.size(), b.data(), side.data(), l.data(), r.data());
            l.insert(l.end(), r.begin(), r.end());
            return l;
        });
}
