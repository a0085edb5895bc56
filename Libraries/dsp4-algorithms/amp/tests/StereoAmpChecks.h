#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestSignals.h"

// Checks shared by the tests of the stereo-form amp algorithms (process(inL, inR, outL, outR) of the
// constructed block size, setters of the amp interface). Each check builds its own amps at 44.1 kHz.
namespace stereoamp {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// Noise of about +-1 for block b.
inline std::vector<float> noiseBlock(int b, int blockSize = kBlock) {
    std::vector<float> v = noise(blockSize, 100u + static_cast<unsigned>(b));
    for (float& x : v) {
        x *= 2.0f;
    }
    return v;
}

// `blocks` blocks of noise into both inputs; the left outputs of every block, one after the other.
template <typename Amp> std::vector<float> runNoise(Amp& amp, int blocks, int blockSize = kBlock) {
    std::vector<float> all, outL(static_cast<std::size_t>(blockSize)), outR(static_cast<std::size_t>(blockSize));
    for (int b = 0; b < blocks; ++b) {
        const std::vector<float> in = noiseBlock(b, blockSize);
        amp.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_EQ(outL, outR) << "both outputs carry the same block";
        all.insert(all.end(), outL.begin(), outL.end());
    }
    return all;
}

// The amp plays the inputs' mean: a signal on the left input alone gives, on both outputs and bit
// for bit, what half of it on both inputs gives. That holds the mean's form (a 0.6/0.4 mix fails) but
// not its scale, which only the amp's own mono path can hold: given `playMono` (the amp's chain on
// one mono block in place, as process runs it after the mean, the outputs' sign included), the left
// input alone also gives what that chain gives from half of it, so an amp that played the plain sum
// of its inputs, or any other multiple of the mean, fails.
template <typename Amp>
void expectOneInputPlaysAsHalfOnBoth(const std::function<void(Amp&)>& settings,
                                     const std::function<void(Amp&, float*)>& playMono = {}) {
    Amp oneSide(kBlock, kRate, 1.0f), bothHalf(kBlock, kRate, 1.0f), mono(kBlock, kRate, 1.0f),
        monoWhole(kBlock, kRate, 1.0f);
    settings(oneSide);
    settings(bothHalf);
    settings(mono);
    settings(monoWhole);
    bool tellsTheSumApart = false;
    std::vector<float> outL(kBlock), outR(kBlock), halfL(kBlock), halfR(kBlock);
    const std::vector<float> zeros(kBlock, 0.0f);
    for (int b = 0; b < 20; ++b) {
        const std::vector<float> in = noiseBlock(b);
        std::vector<float> half(in);
        for (float& x : half) {
            x *= 0.5f;
        }
        oneSide.process(in.data(), zeros.data(), outL.data(), outR.data());
        bothHalf.process(half.data(), half.data(), halfL.data(), halfR.data());
        ASSERT_EQ(outL, halfL) << "block " << b;
        ASSERT_EQ(outR, outL) << "block " << b;
        if (playMono) {
            playMono(mono, half.data());
            ASSERT_EQ(outL, half) << "the mono chain on half the input, block " << b;
            std::vector<float> whole(in);
            playMono(monoWhole, whole.data());
            tellsTheSumApart = tellsTheSumApart || whole != outL;
        }
    }
    EXPECT_GT(peakOf(outL), 0.0f);
    if (playMono) {
        EXPECT_TRUE(tellsTheSumApart) << "the mono chain on the whole input sounds otherwise";
    }
}

template <typename Amp> std::vector<float> runSilence(Amp& amp, int blocks) {
    std::vector<float> outL(kBlock), outR(kBlock);
    const std::vector<float> zeros(kBlock, 0.0f);
    for (int b = 0; b < blocks; ++b) {
        amp.process(zeros.data(), zeros.data(), outL.data(), outR.data());
    }
    return outL;
}

// The output of 100 blocks of noise from a fresh amp after `settings`.
template <typename Amp> std::vector<float> afterSettings(const std::function<void(Amp&)>& settings) {
    Amp amp(kBlock, kRate, 1.0f);
    settings(amp);
    return runNoise(amp, 100);
}

// One named change of a control, made on a fresh amp (through its own class, Owner, or a base of it).
template <typename Owner> struct ControlChange {
    const char* name;
    std::function<void(Owner&)> change;
};

// Every change, made at once on a fresh amp after `settings`, moves the noise response of `blocks`
// blocks by more than `minDifference` from the unchanged amp's, which plays above `minPeak` (if given).
template <typename Amp, typename Owner = Amp>
void expectEachChangeMovesTheSound(const std::function<void(Amp&)>& settings,
                                   const std::vector<ControlChange<Owner>>& changes, double minDifference,
                                   int blocks = 40, float minPeak = 0.0f) {
    Amp reference(kBlock, kRate, 1.0f);
    settings(reference);
    const std::vector<float> base = runNoise(reference, blocks);
    if (minPeak > 0.0f) {
        EXPECT_GT(peakOf(base), minPeak);
    }
    for (const ControlChange<Owner>& c : changes) {
        Amp a(kBlock, kRate, 1.0f);
        settings(a);
        c.change(a);
        EXPECT_GT(maxDifference(runNoise(a, blocks), base), minDifference) << c.name;
    }
}

// The same with one knob setter and its value a case, set at once (a setter taking the value by
// copy or by const reference).
template <typename Owner> struct SetterChange {
    const char* name;
    std::function<void(Owner&, float, bool)> setter;
    float value;
};

template <typename Amp, typename Owner = Amp>
void expectEachSetterMovesTheSound(const std::function<void(Amp&)>& settings,
                                   const std::vector<SetterChange<Owner>>& cases, double minDifference, int blocks = 40,
                                   float minPeak = 0.0f) {
    std::vector<ControlChange<Owner>> changes;
    for (const SetterChange<Owner>& c : cases) {
        changes.push_back({c.name, [c](Owner& a) { c.setter(a, c.value, true); }});
    }
    expectEachChangeMovesTheSound<Amp, Owner>(settings, changes, minDifference, blocks, minPeak);
}

// Loud noise, then silence: the output dies away below `floor`.
template <typename Amp> void expectSilenceSettles(const std::function<void(Amp&)>& settings, float floor = 1e-4f) {
    Amp amp(kBlock, kRate, 1.0f);
    settings(amp);
    runNoise(amp, 200);
    EXPECT_LT(peakOf(runSilence(amp, 2000)), floor);
}

// A mono amp's one-block call process(input, output) reads exactly its block of input and writes
// exactly its block of output: what lies past the block in the input changes nothing, and what lies
// past it in the output stays as it was.
template <typename Amp> void expectOneBlockInAndOut(const std::function<void(Amp&)>& settings) {
    constexpr int kPast = 16;
    constexpr float kUntouched = 123.0f;
    Amp plain(kBlock, kRate, 1.0f), cluttered(kBlock, kRate, 1.0f);
    settings(plain);
    settings(cluttered);
    std::vector<float> out, other;
    for (int b = 0; b < 8; ++b) {
        std::vector<float> in = noiseBlock(b), clutter = noiseBlock(b);
        in.resize(kBlock + kPast, 0.0f);
        clutter.resize(kBlock + kPast, 9.0f);
        out.assign(kBlock + kPast, kUntouched);
        other.assign(kBlock + kPast, -kUntouched);
        plain.process(in.data(), out.data());
        cluttered.process(clutter.data(), other.data());
        ASSERT_TRUE(std::equal(out.begin(), out.begin() + kBlock, other.begin())) << "block " << b;
        for (int i = kBlock; i < kBlock + kPast; ++i) {
            ASSERT_EQ(out[static_cast<std::size_t>(i)], kUntouched) << "block " << b << ", sample " << i;
            ASSERT_EQ(other[static_cast<std::size_t>(i)], -kUntouched) << "block " << b << ", sample " << i;
        }
    }
    EXPECT_GT(peakOf(std::vector<float>(out.begin(), out.begin() + kBlock)), 0.0f);
}

// A constant fed block after block to `stage` (process(first, last, out) over one block): the step is
// heard in the first block, and two seconds later what is left lies below `relative` of that step.
// (A float one-pole lag settles within some hundreds of units in the last place of a constant, where
// its step no longer moves it: a 10 Hz high-pass leaves that much of a loud stage's level.)
template <typename Stage> void expectConstantDiesAway(Stage& stage, float level, const char* what, float relative) {
    SCOPED_TRACE(what);
    const std::vector<float> in(kBlock, level);
    std::vector<float> out(kBlock);
    stage.process(in.data(), in.data() + kBlock, out.data());
    const float step = peakOf(out);
    EXPECT_GT(step, 1e-3f) << "the step is heard";
    for (int b = 1; b < static_cast<int>(2.0f * kRate) / kBlock; ++b) {
        stage.process(in.data(), in.data() + kBlock, out.data());
    }
    EXPECT_LT(peakOf(out), relative * step) << "step " << step;
}

// A block of 13 samples gives what 13 blocks of one sample give, to within `relative` of each
// sample's magnitude (at least 1) and never closer than 1e-5: the default for amps whose every
// step is per sample, more for amps whose grid-bias shift steps once per block.
template <typename Amp>
void expectOddBlockEqualsSampleBySample(const std::function<void(Amp&)>& settings, float relative) {
    constexpr int kOdd = 13;
    Amp block(kOdd, kRate, 1.0f), single(1, kRate, 1.0f);
    settings(block);
    settings(single);
    std::vector<float> outL(kOdd), outR(kOdd);
    float one = 0.0f, oneR = 0.0f;
    for (int b = 0; b < 50; ++b) {
        const std::vector<float> in = noiseBlock(b, kOdd);
        block.process(in.data(), in.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < in.size(); ++i) {
            single.process(&in[i], &in[i], &one, &oneR);
            ASSERT_NEAR(outL[i], one, std::max(1e-5f, relative * std::max(1.0f, std::fabs(one))))
                << "block " << b << " sample " << i;
        }
    }
}

template <typename Amp> void expectOddBlockEqualsSampleBySample(const std::function<void(Amp&)>& settings) {
    expectOddBlockEqualsSampleBySample<Amp>(settings, 0.0f);
}

// As above for an amp whose settings glide per block from their construction values: both amps first
// run `settleBlocks` x 13 samples of silence, then the blocks must agree within `relative` (1e-4 unless
// a per-block step elsewhere needs more; relative above 1).
template <typename Amp>
void expectSettledOddBlockEqualsSampleBySample(const std::function<void(Amp&)>& settings, int settleBlocks = 400,
                                               float relative = 1e-4f) {
    constexpr int kOdd = 13;
    Amp block(kOdd, kRate, 1.0f), single(1, kRate, 1.0f);
    settings(block);
    settings(single);
    const std::vector<float> zeros(kOdd, 0.0f);
    std::vector<float> outL(kOdd), outR(kOdd);
    for (int b = 0; b < settleBlocks; ++b) {
        block.process(zeros.data(), zeros.data(), outL.data(), outR.data());
        for (int i = 0; i < kOdd; ++i) {
            single.process(zeros.data(), zeros.data(), outL.data(), outR.data());
        }
    }
    for (int b = 0; b < 50; ++b) {
        const std::vector<float> in = noiseBlock(b, kOdd);
        block.process(in.data(), in.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < in.size(); ++i) {
            float one = 0.0f, oneR = 0.0f;
            single.process(&in[i], &in[i], &one, &oneR);
            ASSERT_NEAR(outL[i], one, relative * std::max(1.0f, std::fabs(one))) << "block " << b << " sample " << i;
        }
    }
}

// After `settings` and 20 blocks of noise, with and without `immediate`, a setter's first block
// differs, and the glide arrives within `settleBlocks`. A fourth amp set with the flag and then at
// once without it plays its first block as the jumped one, bit for bit: the glide finds the value
// already there. A setter that took the flag the wrong way round (jumped without it, glided with it)
// fails that. `set` moves the one setter alone: settings made inside it would be made again on the
// fourth amp and undo its jump.
template <typename Amp>
void expectImmediateJumpsAndGlideArrives(const std::string& name, const std::function<void(Amp&)>& settings,
                                         const std::function<void(Amp&, bool)>& set, int settleBlocks = 1400) {
    Amp jump(kBlock, kRate, 1.0f), glide(kBlock, kRate, 1.0f), reference(kBlock, kRate, 1.0f),
        again(kBlock, kRate, 1.0f);
    for (Amp* amp : {&jump, &glide, &reference, &again}) {
        settings(*amp);
        runNoise(*amp, 20);
    }
    set(jump, true);
    set(glide, false);
    set(again, true);
    set(again, false);
    const std::vector<float> j = runNoise(jump, 1), g = runNoise(glide, 1), r = runNoise(reference, 1),
                             a = runNoise(again, 1);
    EXPECT_NE(j, g) << name << ": the jump is not the glide";
    EXPECT_NE(g, r) << name << ": the glide has begun";
    EXPECT_EQ(a, j) << name << ": a glide to the value the jump already reached moves nothing";
    runNoise(jump, settleBlocks - 1);
    runNoise(glide, settleBlocks - 1);
    const std::vector<float> jLate = runNoise(jump, 1), gLate = runNoise(glide, 1);
    for (std::size_t i = 0; i < jLate.size(); ++i) {
        ASSERT_NEAR(jLate[i], gLate[i], 1e-3f * std::max(1.0f, std::fabs(jLate[i]))) << name;
    }
}

// The same on amps warmed at their construction settings; whatever else `set` sets must leave its
// setter alone.
template <typename Amp>
void expectImmediateJumpsAndGlideArrives(const std::string& name, const std::function<void(Amp&, bool)>& set,
                                         int settleBlocks = 1400) {
    expectImmediateJumpsAndGlideArrives<Amp>(
        name, [](Amp&) {}, set, settleBlocks);
}

// Bias and sag take no glide: after `initialise` and 20 blocks of noise, bias 0.9 and sag 2 set with
// the flag or without give the same sound from the first block, and a sound apart from the amp left
// as it was.
template <typename Amp> void expectBiasAndSagIgnoreTheFlag(const std::function<void(Amp&)>& initialise) {
    Amp flagged(kBlock, kRate, 1.0f), plain(kBlock, kRate, 1.0f), unchanged(kBlock, kRate, 1.0f);
    for (Amp* a : {&flagged, &plain, &unchanged}) {
        initialise(*a);
        runNoise(*a, 20);
    }
    flagged.setBias(0.9f, true);
    flagged.setSag(2, true);
    plain.setBias(0.9f, false);
    plain.setSag(2, false);
    const std::vector<float> flaggedOut = runNoise(flagged, 30);
    EXPECT_EQ(flaggedOut, runNoise(plain, 30));
    EXPECT_NE(flaggedOut, runNoise(unchanged, 30));
}

// Every setter given NaN, infinities and values far out of range, on noise and on silence: the
// output stays finite and below `bound`, and process allocates nothing.
template <typename Amp>
void expectHostileSettersBounded(const std::function<void(Amp&, float)>& setAll, float bound = 20.0f) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Amp amp(kBlock, kRate, 1.0f);
    const std::vector<float> loud = noiseBlock(1), silence(kBlock, 0.0f);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, -1.0f, 2.0f, 0.0f, 1.0f}) {
        setAll(amp, bad);
        for (const std::vector<float>* signal : {&loud, &silence}) {
            for (int b = 0; b < 30; ++b) {
                AllocationCounter allocations;
                amp.process(signal->data(), signal->data(), outL.data(), outR.data());
                ASSERT_EQ(allocations.count(), 0u) << bad;
                for (float y : outL) {
                    ASSERT_TRUE(std::isfinite(y)) << "setting " << bad;
                    ASSERT_LT(std::fabs(y), bound) << "setting " << bad;
                }
            }
        }
    }
}

// The gain, master volume and volume turned up where the amp has them, so that it sounds.
template <typename Amp, typename = void> struct HasGainKnob : std::false_type {};
template <typename Amp>
struct HasGainKnob<Amp, std::void_t<decltype(std::declval<Amp&>().setGain(0.5f, true))>> : std::true_type {};
template <typename Amp, typename = void> struct HasMasterKnob : std::false_type {};
template <typename Amp>
struct HasMasterKnob<Amp, std::void_t<decltype(std::declval<Amp&>().setMasterVolume(0.5f, true))>> : std::true_type {};
template <typename Amp, typename = void> struct HasVolumeKnob : std::false_type {};
template <typename Amp>
struct HasVolumeKnob<Amp, std::void_t<decltype(std::declval<Amp&>().setVolume(0.5f, true))>> : std::true_type {};
template <typename Amp> void turnUp(Amp& amp) {
    if constexpr (HasGainKnob<Amp>::value) {
        amp.setGain(0.6f, true);
    }
    if constexpr (HasMasterKnob<Amp>::value) {
        amp.setMasterVolume(0.7f, true);
    }
    if constexpr (HasVolumeKnob<Amp>::value) {
        amp.setVolume(0.7f, true);
    }
}

// The built level is a gain on the input alone: the amp built with twice the level plays half the
// input as the amp built with the level plays the whole, bit for bit (halving and doubling are
// exact), and sounds. An amp that ignored the level, or also divided its output or scaled a
// detector by it, fails.
template <typename Amp>
void expectTwiceTheLevelPlaysHalfTheInput(const std::function<void(Amp&)>& initialise, float level = 1.0f) {
    Amp once(kBlock, kRate, level), twice(kBlock, kRate, 2.0f * level);
    initialise(once);
    initialise(twice);
    std::vector<float> a(kBlock), b(kBlock), c(kBlock), d(kBlock);
    float loudest = 0.0f;
    for (int blk = 0; blk < 20; ++blk) {
        std::vector<float> in = noiseBlock(blk);
        std::vector<float> half(in);
        for (float& x : half) {
            x *= 0.5f;
        }
        once.process(in.data(), in.data(), a.data(), b.data());
        twice.process(half.data(), half.data(), c.data(), d.data());
        ASSERT_EQ(a, c) << "block " << blk;
        ASSERT_EQ(b, d) << "block " << blk;
        loudest = std::max(loudest, peakOf(a));
    }
    EXPECT_GT(loudest, 1e-3f) << "the amp sounds";
}

// An amp built with a level scales its mono input by perLevel x level / divisor, which getInputScale
// reports, to half a unit of the divisor's fourth decimal: the units' level 1 gives perLevel / divisor.
// And the scale is what the block applies: twice the level on half the input gives the same output,
// bit for bit (halving and doubling are exact).
template <typename Amp>
void expectInputScaledByTheBuiltLevel(const std::function<void(Amp&)>& initialise, float divisor, float perLevel) {
    for (float level : {1.0f, 0.5f, divisor}) {
        const Amp amp(kBlock, kRate, level);
        EXPECT_NEAR(perLevel * level / amp.getInputScale(), divisor, 5e-5f) << level;
    }
    EXPECT_EQ(Amp(kBlock, kRate, divisor / perLevel).getInputScale(), 1.0f);
    expectTwiceTheLevelPlaysHalfTheInput<Amp>(initialise);
}

} // namespace stereoamp

namespace stereoamp {

// A mono-form amp (process(first, last, out) on its own input buffer) as its units drive it: the
// inputs' mean into the input buffer, the output copied to both sides. The checks above run on it.
template <typename Amp> struct MonoUnit {
    MonoUnit(int blockSize, float sampleRate, float level) : amp(blockSize, sampleRate, level), size(blockSize) {}

    void process(const float* inL, const float* inR, float* outL, float* outR) {
        float* in = amp.getInputBuffer();
        for (int i = 0; i < size; ++i) {
            in[i] = (inL[i] + inR[i]) * 0.5f;
        }
        amp.process(in, in + size, outL);
        std::copy(outL, outL + size, outR);
    }

    Amp amp;
    int size;
};

} // namespace stereoamp
