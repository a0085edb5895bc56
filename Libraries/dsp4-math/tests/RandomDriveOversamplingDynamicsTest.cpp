// Each block driven for many blocks with random setter values and random signals (noise,
// sines, steps, impulses, silence): the output must stay finite and inside a bound that the
// block's physics gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/BlockClipper.h"
#include "dsp4-math/BqBandPassComplex.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/HysteresisGate.h"
#include "dsp4-math/IRProcessor.h"
#include "dsp4-math/PeakLimiterFeedForward.h"
#include "dsp4-math/PolyShaper.h"
#include "dsp4-math/SlewLimiter.h"
#include "dsp4-math/UpDownSampler.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
// Full count for the follower test; the others divide it, because they repeat the run per setup:
// 300 blocks for each sampler pair and size, 100 for each of the 30 clipper rounds.
constexpr int kBlocks = 3000;

// Random source for settings and signals. Each test builds its own with a fixed seed, so a failure
// repeats on the same standard library. Values come from one generator in call order: adding,
// removing or moving a draw changes each later setting and signal in that test.
class Signals {
public:
    explicit Signals(unsigned seed) : rng_(seed) {}

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    // Both ends are included, so pick(0, 3) == 0 holds one time in four and pick(0, 50) == 0 one
    // time in 51.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Log-uniform, for times, frequencies and component values.
    float logUniform(float lo, float hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }

    // One block of a randomly chosen signal with peak at most `peak`.
    void fill(std::vector<float>& block, float peak) {
        // Amplitude and w are drawn even for kinds that don't use them. A kind lasts one block, so
        // a block can follow a loud one with silence and the state left in the tested object has
        // to decay by itself.
        const int kind = pick(0, 4);
        const float amplitude = peak * uniform(0.0f, 1.0f);
        // Radians per sample: at 44.1 kHz the range runs from about 7 Hz to about 21 kHz, just
        // below Nyquist at pi.
        const float w = logUniform(1e-3f, 3.0f);
        for (std::size_t i = 0; i < block.size(); ++i) {
            switch (kind) {
            case 0: block[i] = uniform(-amplitude, amplitude); break;
            // The phase outlives the block, so a later sine block goes on from where the last one
            // stopped, at its own new frequency and amplitude.
            case 1: block[i] = amplitude * std::sin(phase_ += w); break;
            // Constant within the block; the step falls on the block boundary, where the next draw
            // changes the level.
            case 2: block[i] = amplitude; break;
            case 3: block[i] = i == 0 ? amplitude : 0.0f; break;
            default: block[i] = 0.0f; break;
            }
        }
    }

private:
    std::mt19937 rng_;
    float phase_ = 0.0f;
};

// The ASSERT macros return from this function only, at the first bad sample; the calling test goes
// on with its next statement. That is why the message carries the name and the block number.
void expectBounded(const std::vector<float>& block, float bound, const char* what, int blockIndex) {
    for (float v : block) {
        ASSERT_TRUE(std::isfinite(v)) << what << " block " << blockIndex;
        ASSERT_LE(std::fabs(v), bound) << what << " block " << blockIndex;
    }
}

TEST(RandomDrive, UpDownSamplerAroundASaturator) {
    Signals s(101);
    const int pairs[][2] = {{2, 8}, {2, 12}, {3, 6}, {3, 10}, {4, 6}, {4, 10}, {4, 12}, {5, 6}, {5, 10}, {8, 10}, {7, 3}};
    for (const auto& p : pairs) {
        for (int blockSize : {4, kBlock}) {
            UpDownSampler sampler(blockSize, p[0], p[1]);
            std::vector<float> in(static_cast<std::size_t>(blockSize));
            // The oversampled length is asked of the sampler, not worked out from the pair, and
            // the filters take it as a begin and end pointer.
            std::vector<float> work(static_cast<std::size_t>(sampler.getUpsampledSize()));
            std::vector<float> out(in.size());
            // From nearly linear at 0.1 to almost a hard clip at 100. One drive holds for the 300
            // blocks of a setup.
            const float drive = s.logUniform(0.1f, 100.0f);
            for (int b = 0; b < kBlocks / 10; ++b) {
                s.fill(in, 1.0f);
                sampler.getUpsampler().upsample(in.data(), work.data(), blockSize, sampler.getFactor());
                sampler.getUpFilter()->process(work.data(), work.data() + work.size(), work.data());
                // The tanh holds the down filter's input within 1 whatever the up filter rang to,
                // so the bound of 3 below only has to leave room for the overshoot of the down
                // path.
                for (auto& v : work) {
                    v = std::tanh(drive * v);
                }
                sampler.getDownFilter()->process(work.data(), work.data() + work.size(), work.data());
                sampler.getDownsampler().downsample(work.data(), out.data(), blockSize, sampler.getFactor());
                expectBounded(out, 3.0f, "UpDownSampler", b);
                // Resets both filters in mid-stream, so the next block starts from cleared states
                // while the signal carries on.
                if (s.pick(0, 50) == 0) {
                    sampler.getUpFilter()->reset();
                    sampler.getDownFilter()->reset();
                }
            }
        }
    }
}

TEST(RandomDrive, FollowersGateAndSlewLimiter) {
    Signals s(202);
    AttackReleaseFilter filter(0.01f, 0.1f, kRate);
    AttackReleaseGain gain(0.01f, 0.1f, 2.0f, kRate);
    AttackReleaseGainWithCeiling ceiling(0.01f, 0.1f, kRate);
    HysteresisGate gate(-60.0f, -40.0f);
    SlewLimiter slew(0.5f, kRate, 0.0f);
    std::vector<float> in(kBlock);
    std::vector<float> out(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        // About one block in four changes the settings while the states carry on, so the blocks
        // meet new times and gains in the middle of a movement.
        if (s.pick(0, 3) == 0) {
            filter.setAttack(s.logUniform(1e-5f, 2.0f), kRate);
            filter.setRelease(s.logUniform(1e-5f, 2.0f), kRate);
            gain.setAttack(s.logUniform(1e-5f, 2.0f), kRate);
            gain.setRelease(s.logUniform(1e-5f, 2.0f), kRate);
            gain.setGain(s.uniform(0.0f, 10.0f));
            ceiling.setGain(s.uniform(0.0f, 10.0f));
            // The two thresholds are drawn independently, so the closing one can lie above the
            // opening one; the state must still be 0 or 1.
            gate.setCloseDb(s.uniform(-120.0f, 0.0f));
            gate.setOpenDb(s.uniform(-120.0f, 0.0f));
            slew.setSlewRate(s.logUniform(1e-6f, 10.0f));
        }
        s.fill(in, 2.0f);
        filter.processBlock(in.data(), in.data() + kBlock, out.data());
        expectBounded(out, 2.0f, "AttackReleaseFilter", b);
        for (int i = 0; i < kBlock; ++i) {
            const float g = gain.process(in[static_cast<std::size_t>(i)]);
            // An input peak of 2 times the largest gain of 10 gives the limit of 20.
            ASSERT_TRUE(std::isfinite(g) && g >= 0.0f && g <= 20.0f) << "AttackReleaseGain block " << b;
            const float c = ceiling.process(in[static_cast<std::size_t>(i)]);
            // Needs no isfinite: a NaN fails both comparisons.
            ASSERT_TRUE(c >= 0.0f && c <= AttackReleaseGainWithCeiling::kCeiling) << "ceiling block " << b;
            const int state = gate.process(std::fabs(in[static_cast<std::size_t>(i)]));
            ASSERT_TRUE(state == 0 || state == 1);
        }
        slew.processBlock(in.data(), out.data(), kBlock);
        // The bound is the input peak itself with no slack, so an output that overshoots its
        // target at full level fails.
        expectBounded(out, 2.0f, "SlewLimiter", b);
    }
}

TEST(RandomDrive, PeakLimiter) {
    Signals s(303);
    // Taken as seconds, these are about 0, 4, 44 and 220 samples at 44.1 kHz: none, within a
    // block, and longer than the 64-sample block.
    for (float lookahead : {0.0f, 0.0001f, 0.001f, 0.005f}) {
        PeakLimiterFeedForward limiter(kBlock, kRate, s.logUniform(1e-5f, 0.1f), s.logUniform(1e-3f, 1.0f),
                                       s.uniform(-40.0f, 0.0f), lookahead);
        std::vector<float> in(kBlock);
        std::vector<float> out(kBlock);
        for (int b = 0; b < kBlocks / 2; ++b) {
            if (s.pick(0, 5) == 0) {
                // Reaches up to +6 dB, a level of about 2, which the input peak of 4 can still
                // pass.
                limiter.setThresholdDb(s.uniform(-80.0f, 6.0f));
            }
            if (s.pick(0, 200) == 0) {
                limiter.reset();
            }
            s.fill(in, 4.0f);
            limiter.processBlock(in.data(), out.data());
            // The gain never exceeds 1, so no sample leaves louder than the loudest input.
            expectBounded(out, 4.0f, "PeakLimiterFeedForward", b);
        }
    }
}

TEST(RandomDrive, ClippersAndShaper) {
    Signals s(404);
    const float shaperTable[] = {-0.7319f, 2.5867f, 0.0f, -0.8542f, 2.6923f, 0.01228f};
    const PolyShaper shaper(2, shaperTable);
    std::vector<float> in(kBlock);
    std::vector<float> out(kBlock);
    for (int round = 0; round < 30; ++round) {
        // Sample rates run from 44.1 kHz to eight times that, as the clipper would see when
        // oversampled.
        DiodeClipper diode(s.logUniform(1e3f, 1e5f), s.logUniform(1e-9f, 1e-7f), s.logUniform(1e-12f, 1e-6f),
                           s.uniform(1.0f, 2.0f), s.logUniform(44100.0f, 352800.0f), 0.02585f);
        BlockClipper clipper(kBlock, s.uniform(0.1f, 2.0f));
        const float limit = s.uniform(0.1f, 2.0f);
        BlockClipper limited(kBlock, limit);
        for (int b = 0; b < kBlocks / 30; ++b) {
            s.fill(in, 20.0f);
            for (int i = 0; i < kBlock; ++i) {
                out[static_cast<std::size_t>(i)] = diode.process(in[static_cast<std::size_t>(i)]);
            }
            // A passive network: never more than the drive (plus the approximations' slack).
            expectBounded(out, 20.5f, "DiodeClipper", b);

            s.fill(in, 2.5f); // the example curve's denominator has its zero beyond 3
            shaper.processBlock(in.data(), out.data(), kBlock);
            expectBounded(out, 2.0f, "PolyShaper", b);

            s.fill(in, 20.0f);
            // Works in place, so the check reads the same buffer. The limit is compared without
            // slack: a sample above it by a rounding step fails.
            limited.processBlock(in.data());
            expectBounded(in, limit, "BlockClipper", b);
            clipper.processStereo(in.data(), out.data());
            clipper.takeFlag();
        }
    }
}

TEST(RandomDrive, ComplexBandPass) {
    // Its owners build one per band, or glide it after a pitch: each round builds a filter with
    // random settings, then walks frequency and Q by up to 1 % and the gain by 0.25 dB per
    // block. (The state is kept across setter calls, so large jumps at high Q can pump the
    // double-pole recursion; owners rebuild the object for those.)
    Signals s(505);
    std::vector<float> in(kBlock);
    for (int round = 0; round < 30; ++round) {
        float freqHz = s.logUniform(20.0f, 0.45f * kRate);
        float q = s.logUniform(0.3f, 300.0f);
        float gainDb = s.uniform(-24.0f, 24.0f);
        BqBandPassComplex filter(gainDb, freqHz, q, kRate);
        for (int b = 0; b < kBlocks / 10; ++b) {
            // The factor's range is symmetric in ratio, so frequency and Q have no drift up or
            // down; the clamps keep the walk inside the ranges the round started from.
            freqHz = std::clamp(freqHz * s.logUniform(1.0f / 1.01f, 1.01f), 20.0f, 0.45f * kRate);
            q = std::clamp(q * s.logUniform(1.0f / 1.01f, 1.01f), 0.3f, 300.0f);
            gainDb = std::clamp(gainDb + s.uniform(-0.25f, 0.25f), -24.0f, 24.0f);
            filter.setFreq(freqHz);
            filter.setQ(q);
            filter.setGainDb(gainDb);
            // The numerator, and with it the gain, acts in both stages.
            const float steady = std::pow(10.0f, 2.0f * gainDb / 20.0f);
            s.fill(in, 1.0f);
            for (int i = 0; i < kBlock; ++i) {
                float re = 0.0f;
                float im = 0.0f;
                filter.process(in[static_cast<std::size_t>(i)], re, im);
                ASSERT_TRUE(std::isfinite(re) && std::isfinite(im)) << "round " << round << " block " << b;
                ASSERT_LT(std::hypot(re, im), 100.0f * steady) << "round " << round << " block " << b;
            }
        }
    }
}

TEST(RandomDrive, ImpulseResponseProcessor) {
    const std::string folder = (std::filesystem::temp_directory_path() / "varnock-random-ir").string();
    std::filesystem::create_directories(folder);
    Signals s(606);
    // Must stay a multiple of kBlock: the worker's turn below is found by equality, with fill
    // going 64, 128. A head of 100 would be stepped over and the worker never run.
    constexpr int kHead = 128;
    IRProcessor ir(kBlock, kRate, 1000, 0, 32, kHead, 1, "");
    std::vector<float> in(kBlock);
    std::vector<float> out(kBlock);
    // Bound: Σ|h| of the response in place (1 for pass-through).
    float responseSum = 1.0f;
    // Samples processed since the last worker run. It counts only while a response is enabled and
    // keeps its value through pass-through and new loads.
    int fill = 0;
    bool enabled = false;
    for (int b = 0; b < kBlocks / 2; ++b) {
        // Of 61 equally likely values, three load a new file, one clears, one tries a file that
        // isn't there, and the other 56 leave things as they are.
        const int action = s.pick(0, 60);
        if (action < 3) {
            // A response of random length and level, written as a mono float WAV.
            const int length = s.pick(1, 1500);
            std::vector<float> h(static_cast<std::size_t>(length));
            responseSum = 0.0f;
            for (int i = 0; i < length; ++i) {
                // Decays to e^-4, about 0.02, at the end of the response, whatever its length.
                h[static_cast<std::size_t>(i)] = s.uniform(-1.0f, 1.0f) * std::exp(-4.0f * i / length);
                // Lengths go up to 1500, but only the first 1000 taps count, matching the 1000
                // given to the constructor. If that number changes, this one has to follow, or the
                // bound no longer fits.
                if (i < 1000) {
                    responseSum += std::fabs(h[static_cast<std::size_t>(i)]);
                }
            }
            // Mono 32-bit float WAV: RIFF, WAVE, fmt (IEEE float, 1 channel, 44.1 kHz), data.
            const std::string path = folder + "/ir" + std::to_string(b) + ".wav";
            std::ofstream file(path, std::ios::binary);
            const auto bytes = static_cast<std::uint32_t>(h.size() * 4);
            // Eleven 32-bit words, 44 bytes, written as they lie in memory, so the host must be
            // little-endian. Two words pack a pair of 16-bit fields, low half first: 0x00010003 is
            // format 3 with 1 channel, 0x00200004 is 4 bytes per frame with 32 bits per sample.
            const std::uint32_t header[] = {0x46464952u, 36 + bytes, 0x45564157u, 0x20746d66u, 16,
                                            0x00010003u,  44100,       44100 * 4,   0x00200004u, 0x61746164u,
                                            bytes};
            file.write(reinterpret_cast<const char*>(header), sizeof header);
            file.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(bytes));
            // Closed before loading, so that the buffered samples are in the file when it is read.
            file.close();
            ASSERT_TRUE(ir.loadFile(path));
            enabled = true;
        } else if (action == 3) {
            // A cleared processor counts as enabled with an empty response: the bound falls to 0
            // and the output must be silent to within 1e-3, not the dry input.
            ir.clear();
            responseSum = 0.0f;
            enabled = true;
        } else if (action == 4) {
            // A failed load must drop the response in place and pass the input through, hence a
            // bound of 1 and no more worker runs until a load or clear.
            EXPECT_FALSE(ir.loadFile(folder + "/none.wav"));
            responseSum = 1.0f;
            enabled = false;
        }
        s.fill(in, 1.0f);
        ir.process(in.data(), out.data(), kBlock);
        // With an input peak of at most 1, a convolution can't exceed the sum of the absolute
        // taps; 1e-3 covers rounding. The new sum applies from the very block in which the
        // response changed.
        expectBounded(out, responseSum + 1e-3f, "IRProcessor", b);
        // The worker runs here on the test's own thread, after every second enabled block, so its
        // timing is the same in each run.
        if (enabled) {
            fill += kBlock;
            if (fill == kHead) {
                fill = 0;
                ir.runWorker();
            }
        }
    }
    // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
