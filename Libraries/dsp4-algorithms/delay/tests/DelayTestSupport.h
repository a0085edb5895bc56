#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "delay/common/SeamlessTimeChange.h"
#include "dsp4-math/SmoothedValue.h"

// What the delay tests share: a seeded noise source, window sums, and a fuzz run.
namespace delaytest {

constexpr float kFuzzRate = 44100.0f;
constexpr int kFuzzBlock = 64;

// A smoother's time constant held to its printed digits: it weighs its input as one built from the
// figure at its rate does, and unlike ones built half a unit of the figure's last digit away.
inline void expectTimeConstant(const SmoothedValue& smoother, float seconds, float halfUnit, float rate) {
    const auto weight = [rate](float s) { return SmoothedValue(TimeConstantSec{s}, rate).getInputWeight(); };
    EXPECT_EQ(smoother.getInputWeight(), weight(seconds)) << seconds << " s";
    EXPECT_NE(smoother.getInputWeight(), weight(seconds - halfUnit)) << seconds << " s";
    EXPECT_NE(smoother.getInputWeight(), weight(seconds + halfUnit)) << seconds << " s";
}

// Uniform noise in [-0.5, 0.5) from a fixed seed.
inline std::vector<float> noise(std::size_t count, unsigned seed) {
    std::vector<float> v(count);
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

// The index of the loudest sample (by magnitude) in [from, to).
inline std::size_t peakIndex(const std::vector<float>& v, std::size_t from, std::size_t to) {
    std::size_t best = from;
    for (std::size_t i = from; i < to; ++i) {
        if (std::fabs(v[i]) > std::fabs(v[best])) {
            best = i;
        }
    }
    return best;
}

inline float sum(const std::vector<float>& v, std::size_t from, std::size_t to) {
    float s = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
        s += v[i];
    }
    return s;
}

// Runs `in` (the same on both sides) through process(left, right), which processes one block of
// kFuzzBlock in place, as the sweep's 2 s runs do. Records a failure for a non-finite sample or
// for an allocation inside process; returns the loudest sample of either side.
template <typename Process> float fuzzPeak(const std::vector<float>& in, Process process) {
    std::vector<float> left(kFuzzBlock), right(kFuzzBlock);
    float loudest = 0.0f;
    AllocationCounter allocations;
    for (std::size_t i = 0; i + kFuzzBlock <= in.size(); i += kFuzzBlock) {
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), kFuzzBlock, left.begin());
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), kFuzzBlock, right.begin());
        process(left.data(), right.data());
        for (int k = 0; k < kFuzzBlock; ++k) {
            if (!std::isfinite(left[k]) || !std::isfinite(right[k])) {
                ADD_FAILURE() << "a non-finite sample at " << i + static_cast<std::size_t>(k);
                return loudest;
            }
            loudest = std::max({loudest, std::fabs(left[k]), std::fabs(right[k])});
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
    return loudest;
}

// Runs `in` on both inputs of a stereo-form delay in place, kFuzzBlock samples a call (a last
// partial block is not run); returns the left output.
template <typename Delay> std::vector<float> runStereoLeft(Delay& delay, const std::vector<float>& in) {
    std::vector<float> l(kFuzzBlock), r(kFuzzBlock), out(in.size());
    for (std::size_t i = 0; i + kFuzzBlock <= in.size(); i += kFuzzBlock) {
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), kFuzzBlock, l.begin());
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), kFuzzBlock, r.begin());
        delay.process(l.data(), r.data(), l.data(), r.data());
        std::copy(l.begin(), l.end(), out.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

// Runs a click on the left input, the right one, or both, through a stereo-form delay, kFuzzBlock
// samples a call; fills both outputs.
template <typename Delay>
void clickResponse(Delay& delay, bool clickLeft, bool clickRight, std::size_t length, std::vector<float>& outL,
                   std::vector<float>& outR) {
    outL.assign(length, 0.0f);
    outR.assign(length, 0.0f);
    std::vector<float> l(kFuzzBlock), r(kFuzzBlock);
    for (std::size_t i = 0; i + kFuzzBlock <= length; i += kFuzzBlock) {
        std::fill(l.begin(), l.end(), 0.0f);
        std::fill(r.begin(), r.end(), 0.0f);
        if (i == 0) {
            l[0] = clickLeft ? 1.0f : 0.0f;
            r[0] = clickRight ? 1.0f : 0.0f;
        }
        delay.process(l.data(), r.data(), outL.data() + i, outR.data() + i);
    }
}

// The sum of a click response over a few samples around an echo's position: with filters of unit
// gain at DC, the echo's gain.
inline float echoGain(const std::vector<float>& response, float position) {
    const auto from = static_cast<std::size_t>(position) - 2;
    return sum(response, from, from + 24);
}

// For a stereo-form delay whose controls glide per sample: the same settings (configure(delay))
// give the same outputs in blocks of 13 samples as one sample at a time.
template <typename Delay, typename Configure> void expectBlockOfThirteenEqualsSingleSamples(Configure configure) {
    constexpr float kRate = 44100.0f;
    Delay blocks(13, kRate);
    Delay samples(1, kRate);
    configure(blocks);
    configure(samples);
    const std::vector<float> in = noise(13 * 400, 3u);
    std::vector<float> aL(in.size()), aR(in.size()), bL(in.size()), bR(in.size());
    for (std::size_t i = 0; i < in.size(); i += 13) {
        blocks.process(&in[i], &in[i], &aL[i], &aR[i]);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        samples.process(&in[i], &in[i], &bL[i], &bR[i]);
    }
    EXPECT_EQ(aL, bL);
    EXPECT_EQ(aR, bR);
}

// Runs a seamless time change to its end a sample at a time (step(phase) runs one sample and is
// given the phase it starts in) and expects fades of fade samples each way (floor(0.01·44100) = 441
// by default) and a clear of ceil(cells/chunk) samples between them.
template <typename Phase, typename Step>
void expectSeamlessChange(Phase phase, Step step, std::size_t cells, std::size_t chunk, int fade = 441) {
    int counts[4] = {0, 0, 0, 0};
    while (phase() != SeamlessTimeChange::Phase::running) {
        const SeamlessTimeChange::Phase at = phase();
        step(at);
        if (++counts[static_cast<int>(at)] > 1000000) {
            ADD_FAILURE() << "the change never ends";
            return;
        }
    }
    EXPECT_EQ(counts[1], fade);
    EXPECT_EQ(counts[2], static_cast<int>((cells + chunk - 1) / chunk));
    EXPECT_EQ(counts[3], fade);
}

// The phases a second seamless request is made in, each some samples in.
inline constexpr SeamlessTimeChange::Phase kRestartPhases[] = {
    SeamlessTimeChange::Phase::fadingOut, SeamlessTimeChange::Phase::clearing, SeamlessTimeChange::Phase::fadingIn};

// A second seamless request during a change starts it over: once `into` samples of the first
// change's phase `restartIn` (fading out, clearing or fading in) have run, request() asks again, and
// the change then runs as a whole one (expectSeamlessChange): the fade-out from position 0, its full
// length, and the clear from the lines' first cell, all ceil(cells/chunk) samples of it.
template <typename Phase, typename Step, typename Request>
void expectSeamlessRestart(Phase phase, Step step, Request request, SeamlessTimeChange::Phase restartIn, int into,
                           std::size_t cells, std::size_t chunk, int fade = 441) {
    request();
    int inPhase = 0;
    for (int n = 0; inPhase < into; ++n) {
        const SeamlessTimeChange::Phase at = phase();
        step(at);
        inPhase += at == restartIn ? 1 : 0;
        if (n > 1000000) {
            ADD_FAILURE() << "the phase never comes";
            return;
        }
    }
    ASSERT_EQ(phase(), restartIn) << "the second request comes inside the phase";
    request();
    expectSeamlessChange(phase, step, cells, chunk, fade);
}

// The fade laws of a seamless time change, against a twin that takes none. setUp gives both a wet
// only, feedback-free delay at 0.1 s; the change is to 0.2 s, which the twin takes at once as the
// clearing begins. While the echoes of an early burst fade out, each output sample k samples into
// the fade is 1 - k/F of the twin's, F = floor(0.01 rate): 441 at 44.1 kHz, 220 at 22.05 kHz (where
// 0.01 rate is 220.5). Then, one run a sampled k, a click put in k samples into the fade-in comes
// back, wherever the delay's taps meet it, at (k/F)^4 of the twin's echo of it. Each fade lasts F
// samples at every rate, also where the float sum of its F steps stops a rounding short of 1 (at
// 22.05 kHz 220 steps of 1/220 leave 0.9999999).
template <typename Delay, typename SetUp, typename Seamless, typename SetTimeAtOnce>
void expectSeamlessFadeLaws(SetUp setUp, Seamless seamless, SetTimeAtOnce setTimeAtOnce, float rate = kFuzzRate) {
    const int fadeLength = static_cast<int>(std::floor(0.01 * static_cast<double>(rate)));
    // The burst's 0.05 s and the change 0.113 s in (5000 samples at 44.1 kHz), while its echo sounds.
    const int burstLength = static_cast<int>(0.05f * rate);
    const int changeAt = static_cast<int>(5000.0 * static_cast<double>(rate) / 44100.0);
    const auto burst = [rate](int n) {
        return 0.3f * std::sin(2.0f * 3.14159265f * 330.0f * static_cast<float>(n) / rate);
    };
    {
        Delay delay(1, rate);
        Delay twin(1, rate);
        setUp(delay);
        setUp(twin);
        int k = 0;
        int checked = 0;
        for (int n = 0; n < changeAt + 1000; ++n) {
            if (n == changeAt) {
                seamless(delay, 0.2f);
            }
            const bool fading = delay.getSeamlessPhase() == SeamlessTimeChange::Phase::fadingOut;
            float l = n < burstLength ? burst(n) : 0.0f, r = 0.5f * l, tl = l, tr = r;
            delay.process(&l, &r, &l, &r);
            twin.process(&tl, &tr, &tl, &tr);
            if (!fading) {
                continue;
            }
            for (const auto& [out, twinOut] : {std::pair{l, tl}, std::pair{r, tr}}) {
                if (std::fabs(twinOut) > 1e-3f) {
                    // A quotient of two outputs, against the fade's law in double.
                    EXPECT_NEAR(out / twinOut, 1.0 - k / static_cast<double>(fadeLength), 5e-5)
                        << "fade-out sample " << k;
                    ++checked;
                }
            }
            ++k;
        }
        EXPECT_EQ(k, fadeLength);
        EXPECT_GT(checked, fadeLength * 300 / 441);
    }
    for (int k = 0; k < fadeLength; k += 11) {
        Delay delay(1, rate);
        Delay twin(1, rate);
        setUp(delay);
        setUp(twin);
        seamless(delay, 0.2f);
        bool twinMoved = false;
        int fadingIn = 0;
        int checked = 0;
        // Long enough at every rate for the change and the 0.2 s echo of a click late in the fade-in.
        const int runLength = static_cast<int>(20000.0 * static_cast<double>(rate) / 44100.0);
        for (int n = 0; n < runLength; ++n) {
            const SeamlessTimeChange::Phase phase = delay.getSeamlessPhase();
            if (phase == SeamlessTimeChange::Phase::clearing && !twinMoved) {
                setTimeAtOnce(twin, 0.2f);
                twinMoved = true;
            }
            const bool click = phase == SeamlessTimeChange::Phase::fadingIn && fadingIn++ == k;
            float l = click ? 0.5f : 0.0f, r = click ? -0.25f : 0.0f, tl = l, tr = r;
            delay.process(&l, &r, &l, &r);
            twin.process(&tl, &tr, &tl, &tr);
            if (fadingIn < fadeLength || delay.getSeamlessPhase() != SeamlessTimeChange::Phase::running) {
                continue; // the click's own sample and the fade-in's reads are not its echoes
            }
            for (const auto& [out, twinOut] : {std::pair{l, tl}, std::pair{r, tr}}) {
                if (std::fabs(twinOut) > 1e-4f) {
                    // A quotient of two outputs, against the fade's law in double.
                    EXPECT_NEAR(out / twinOut, std::pow(k / static_cast<double>(fadeLength), 4.0), 5e-5)
                        << "fade-in sample " << k;
                    ++checked;
                }
            }
        }
        EXPECT_EQ(fadingIn, fadeLength);
        EXPECT_GT(checked, 0) << "fade-in sample " << k;
    }
}

} // namespace delaytest
