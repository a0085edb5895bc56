#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "KnobSetter.h"
#include "TestSignals.h"

// The harness of the amp algorithm tests: a signal played block by block through a stereo algorithm
// (both inputs equal; the two outputs must agree) or a mono one, seeded noise played likewise, the RMS
// of a stretch of samples, a tone knob's response table checked on the amp, and the check that blocks of
// hostile input stay bounded without allocating.
namespace amptest {

template <typename Amp> std::vector<float> playStereo(Amp& amp, const std::vector<float>& in, int block) {
    std::vector<float> left(in.size()), right(in.size());
    for (std::size_t i = 0; i + static_cast<std::size_t>(block) <= in.size(); i += static_cast<std::size_t>(block)) {
        amp.process(in.data() + i, in.data() + i, left.data() + i, right.data() + i);
    }
    EXPECT_EQ(left, right);
    return left;
}

template <typename Amp> std::vector<float> playMono(Amp& amp, const std::vector<float>& in, int block) {
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i + static_cast<std::size_t>(block) <= in.size(); i += static_cast<std::size_t>(block)) {
        amp.process(in.data() + i, in.data() + i + block, out.data() + i);
    }
    return out;
}

using dspmeasure::rms;

// `blocks` blocks of noise scaled by `level` (block b drawn from seed + b) through run(in, out), which
// plays one block of `block` samples (and may use `in` as its scratch): the outputs one after the other.
template <typename Run> std::vector<float> playNoise(Run run, int block, int blocks, float level, unsigned seed) {
    std::vector<float> all, out(static_cast<std::size_t>(block));
    for (int b = 0; b < blocks; ++b) {
        std::vector<float> in = noise(block, seed + static_cast<unsigned>(b));
        for (float& x : in) {
            x *= level;
        }
        run(in.data(), out.data());
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

// playNoise through a stereo amp, both inputs alike (two buffers: an amp may work in them): its left
// outputs, the right ones checked equal where `sidesAgree`.
template <typename Amp>
std::vector<float> playNoiseStereo(Amp& amp, int block, int blocks, float level, unsigned seed,
                                   bool sidesAgree = true) {
    std::vector<float> inRight(static_cast<std::size_t>(block)), right(inRight.size());
    return playNoise(
        [&](float* in, float* left) {
            std::copy(in, in + block, inRight.begin());
            amp.process(in, inRight.data(), left, right.data());
            if (sidesAgree) {
                EXPECT_TRUE(std::equal(right.begin(), right.end(), left));
            }
        },
        block, blocks, level, seed);
}

// One row of a tone knob's response table: at hz, the gain in dB of the network the knob sets with the
// knob at 0, 0.5 and 1 (the amp's other knobs where its test sets them).
struct ResponseRow {
    double hz, lowDb, middleDb, highDb;
};

// The gain in dB at hz of a digital filter running at `rate`, given as {b0..bM, a0..aM} by powers of
// 1/z: the network's own coefficients evaluated on the unit circle.
template <std::size_t N> double digitalGainDb(const std::array<double, N>& k, double hz, double rate) {
    static_assert(N % 2 == 0, "as many denominator as numerator coefficients");
    const std::complex<double> zInverse = std::polar(1.0, -2.0 * dspmeasure::kPi * hz / rate);
    std::complex<double> num = 0.0, den = 0.0, zk = 1.0;
    for (std::size_t i = 0; i < N / 2; ++i) {
        num += k[i] * zk;
        den += k[i + N / 2] * zk;
        zk *= zInverse;
    }
    return dspmeasure::toDb(std::abs(num / den));
}

// The gain in dB at hz of a linear stage running at `rate` that filters blocks of blockSize samples in
// place through run(block): a unit sine's own frequency over the second of two seconds.
template <typename Run> double stageGainDb(Run run, int blockSize, double rate, double hz) {
    return dspmeasure::toDb(dspmeasure::fundamentalGain(run, blockSize, rate, hz, 1.0, 2.0));
}

// Every row against an amp: gainDb(position, hz) is the amp's gain in dB at hz with the knob at
// position. What the knob at 0 and at 1 adds over its middle meets the row within toleranceDb: the rest
// of the amp, linear enough at the level gainDb plays, cancels.
template <typename GainDb>
void expectResponseTable(const char* knob, const std::vector<ResponseRow>& rows, GainDb gainDb,
                         double toleranceDb = 0.5) {
    for (const ResponseRow& r : rows) {
        const double middle = gainDb(0.5f, r.hz);
        EXPECT_NEAR(gainDb(0.0f, r.hz) - middle, r.lowDb - r.middleDb, toleranceDb)
            << knob << " at 0, " << r.hz << " Hz";
        EXPECT_NEAR(gainDb(1.0f, r.hz) - middle, r.highDb - r.middleDb, toleranceDb)
            << knob << " at 1, " << r.hz << " Hz";
    }
}

// Every row against a linear stage on its own: gainDb(position, hz) meets the row's three columns
// within toleranceDb.
template <typename GainDb>
void expectStageResponseTable(const char* knob, const std::vector<ResponseRow>& rows, GainDb gainDb,
                              double toleranceDb = 0.5) {
    for (const ResponseRow& r : rows) {
        EXPECT_NEAR(gainDb(0.0f, r.hz), r.lowDb, toleranceDb) << knob << " at 0, " << r.hz << " Hz";
        EXPECT_NEAR(gainDb(0.5f, r.hz), r.middleDb, toleranceDb) << knob << " at 0.5, " << r.hz << " Hz";
        EXPECT_NEAR(gainDb(1.0f, r.hz), r.highDb, toleranceDb) << knob << " at 1, " << r.hz << " Hz";
    }
}

// The gain in dB of a stereo amp of block size `block` (both inputs alike, the left output measured) at
// hz: the sine's own frequency, at `level`, over the second of two seconds.
template <typename Amp> double stereoGainDb(Amp& amp, int block, double rate, double hz, double level) {
    std::vector<float> inRight(static_cast<std::size_t>(block)), left(inRight.size()), right(inRight.size());
    const auto run = [&](float* x) {
        std::copy(x, x + block, inRight.begin());
        amp.process(x, inRight.data(), left.data(), right.data());
        std::copy(left.begin(), left.end(), x);
    };
    return dspmeasure::toDb(dspmeasure::fundamentalGain(run, block, rate, hz, level, 2.0));
}

// The same for a mono amp, process(first, last, out).
template <typename Amp> double monoGainDb(Amp& amp, int block, double rate, double hz, double level) {
    std::vector<float> out(static_cast<std::size_t>(block));
    const auto run = [&](float* x) {
        amp.process(x, x + block, out.data());
        std::copy(out.begin(), out.end(), x);
    };
    return dspmeasure::toDb(dspmeasure::fundamentalGain(run, block, rate, hz, level, 2.0));
}

// Twenty blocks each of loud and silent input through run(in), which processes one block and returns
// its output: nothing allocates and every sample is finite and below bound. `setting` names the hostile
// value in the failure messages.
template <typename Run>
void expectBlocksBounded(Run run, const std::vector<float>& loud, const std::vector<float>& silence, float setting,
                         float bound = 100.0f) {
    for (const std::vector<float>* signal : {&loud, &silence}) {
        for (int b = 0; b < 20; ++b) {
            AllocationCounter allocations;
            const std::vector<float>& out = run(signal->data());
            ASSERT_EQ(allocations.count(), 0u) << setting;
            for (float y : out) {
                ASSERT_TRUE(std::isfinite(y)) << setting;
                ASSERT_LT(std::fabs(y), bound) << setting;
            }
        }
    }
}

// The two ways of playing an amp, as objects the checks take: a signal through it, and its gain.
struct Stereo {
    template <typename Amp> std::vector<float> operator()(Amp& amp, const std::vector<float>& in, int block) const {
        return playStereo(amp, in, block);
    }
    template <typename Amp> double gainDb(Amp& amp, int block, double rate, double hz, double level) const {
        return stereoGainDb(amp, block, rate, hz, level);
    }
};
struct Mono {
    template <typename Amp> std::vector<float> operator()(Amp& amp, const std::vector<float>& in, int block) const {
        return playMono(amp, in, block);
    }
    template <typename Amp> double gainDb(Amp& amp, int block, double rate, double hz, double level) const {
        return monoGainDb(amp, block, rate, hz, level);
    }
};

// Twenty blocks of noise (seed 9) through a set amp of block size `block` come out above `playsAbove`
// RMS; 1400 blocks of silence after them leave the last block below `silentBelow`.
template <typename Amp, typename Play>
void expectPlaysAndSettlesToSilence(Amp& amp, int block, Play play, double playsAbove, double silentBelow) {
    const std::vector<float> played = play(amp, noise(block * 20, 9u), block);
    EXPECT_GT(rms(played, 0, played.size()), playsAbove);
    const std::vector<float> out = play(amp, std::vector<float>(static_cast<std::size_t>(block) * 1400, 0.0f), block);
    EXPECT_LT(rms(out, out.size() - static_cast<std::size_t>(block), out.size()), silentBelow);
}

// `in` through two amps set alike, one built for blocks of 13 samples and one for single samples: every
// output sample agrees within tolerance·(1 + |sample|).
template <typename Amp, typename Play>
void expectThirteenSampleBlocksMatch(Amp& blocks, Amp& samples, const std::vector<float>& in, Play play,
                                     float tolerance) {
    const std::vector<float> a = play(blocks, in, 13), b = play(samples, in, 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], tolerance * (1.0f + std::fabs(a[i]))) << i;
    }
}

// A tone knob of Amp: its name, its setter and its response table.
template <typename Amp> struct ToneKnob {
    const char* name;
    KnobSetter<Amp> set;
    std::vector<ResponseRow> rows;
};

// Every knob's table against fresh amps built as Amp(block, rate, 1), readied by prepare(amp) and the
// knob set at once, a sine at `level` played through them by play (Stereo or Mono), within toleranceDb.
template <typename Amp, typename Prepare, typename Play>
void expectToneKnobTables(const std::vector<ToneKnob<Amp>>& knobs, Prepare prepare, Play play, int block, float rate,
                          double level, double toleranceDb = 0.5) {
    for (const ToneKnob<Amp>& knob : knobs) {
        expectResponseTable(
            knob.name, knob.rows,
            [&](float position, double hz) {
                Amp amp(block, rate, 1.0f);
                prepare(amp);
                (amp.*knob.set)(position, true);
                return play.gainDb(amp, block, rate, hz, level);
            },
            toleranceDb);
    }
}

// Every knob's table against a tone stack on its own, Stack(block, rate) processing blocks in place: all
// the listed knobs at 0.5, then the one under test, set at once, and prepare(stack) (its volume, say);
// a unit sine through it over one second.
template <typename Stack, typename Prepare>
void expectStackKnobTables(const std::vector<ToneKnob<Stack>>& knobs, Prepare prepare, int block, float rate) {
    for (const ToneKnob<Stack>& knob : knobs) {
        expectResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            Stack stack(block, rate);
            for (const ToneKnob<Stack>& other : knobs) {
                (stack.*other.set)(0.5f, true);
            }
            (stack.*knob.set)(position, true);
            prepare(stack);
            return dspmeasure::sineGainDb([&](float* b) { stack.process(b); }, block, rate, hz, 1.0, 1.0);
        });
    }
}

// expectBlocksBounded for a stereo amp of block size loud.size(), both inputs alike, its left output
// checked.
template <typename Amp>
void expectStereoBlocksBounded(Amp& amp, const std::vector<float>& loud, const std::vector<float>& silence,
                               float setting, float bound = 100.0f) {
    std::vector<float> left(loud.size()), right(loud.size());
    expectBlocksBounded(
        [&](const float* in) -> const std::vector<float>& {
            amp.process(in, in, left.data(), right.data());
            return left;
        },
        loud, silence, setting, bound);
}

// A power amp with a feedback loop fed a sine block by block, one non-finite sample in block 1: the
// rest of that block stays finite, and from the next block on the amp sounds again (its level within
// half of that of the same amp fed the clean sine).
template <typename PowerAmp> void expectLoopRecoversAfterNonFinite(int block, float sampleRate) {
    const auto sine = [block](int b, int i) { return 0.5f * std::sin(0.05f * static_cast<float>(b * block + i)); };
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        PowerAmp amp(block, sampleRate);
        PowerAmp clean(block, sampleRate);
        std::vector<float> x(static_cast<std::size_t>(block)), y(static_cast<std::size_t>(block));
        for (int b = 0; b < 6; ++b) {
            for (int i = 0; i < block; ++i) {
                x[static_cast<std::size_t>(i)] = sine(b, i);
            }
            y = x;
            if (b == 1) {
                x[7] = bad;
            }
            amp.process(x.data());
            clean.process(y.data());
            for (std::size_t i = b == 1 ? 8 : 0; i < x.size(); ++i) {
                ASSERT_TRUE(std::isfinite(x[i])) << "block " << b << ", sample " << i << ", input " << bad;
            }
            if (b >= 3) {
                EXPECT_GT(peakOf(x), 0.5f * peakOf(y)) << "block " << b << ", input " << bad;
            }
        }
    }
}

// A knob its amp holds to [low, high]: set past either end (by `beyond`) it plays exactly as at that
// end, and a hundredth of the range inside an end it plays apart from it, so the hold sits at the end
// and not further in. `play` runs a fresh, initialised amp with one adjustment and returns what it
// played.
template <typename Amp> struct HeldKnob {
    const char* name;
    KnobSetter<Amp> setter;
    float low, high;
};
template <typename Amp, typename Play>
void expectKnobsHeldAtBothEnds(const std::vector<HeldKnob<Amp>>& knobs, Play play, float beyond = 0.5f) {
    for (const HeldKnob<Amp>& knob : knobs) {
        const auto at = [&](float value) { return play([&](Amp& amp) { (amp.*knob.setter)(value, true); }); };
        EXPECT_EQ(at(knob.low - beyond), at(knob.low)) << knob.name << " below " << knob.low;
        EXPECT_EQ(at(knob.high + beyond), at(knob.high)) << knob.name << " above " << knob.high;
        const float inside = 0.01f * (knob.high - knob.low);
        EXPECT_NE(at(knob.low + inside), at(knob.low)) << knob.name << " just above " << knob.low;
        EXPECT_NE(at(knob.high - inside), at(knob.high)) << knob.name << " just below " << knob.high;
    }
}

} // namespace amptest
