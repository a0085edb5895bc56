/*
 * Checks a real FFT, a partitioned convolver and an impulse-response processor against direct
 * double-precision sums computed here. Inputs come from seeded noise, so a failing sample index
 * can be reproduced. Tests that need a response write it to a WAV file in a temporary folder, load
 * it, and then push audio through process(). IRRun plays the audio thread and the worker in one
 * thread: it counts samples up to the head length and calls runWorker() at each hand-over. The
 * last test runs real threads instead and checks only bounds, since its timing is not repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FloatWav.h"
#include "TempDir.h"
#include "dsp4-math/FFTConv2.h"
#include "dsp4-math/Fft.h"
#include "dsp4-math/IRProcessor.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr double kPi = 3.141592653589793;

std::vector<float> noise(std::size_t n, unsigned seed, float amplitude = 1.0f) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    std::vector<float> v(n);
    for (auto& x : v) {
        x = d(rng);
    }
    return v;
}

// A decaying noise burst, like a short room or cabinet response.
std::vector<float> decayingResponse(std::size_t n, unsigned seed) {
    auto h = noise(n, seed);
    for (std::size_t i = 0; i < n; ++i) {
        // The envelope falls from 1 to nearly exp(-3), about 0.05, so late taps still weigh enough
        // for an error in them to show. With n = 0 the loop is skipped and nothing is divided by
        // zero.
        h[i] *= static_cast<float>(std::exp(-3.0 * static_cast<double>(i) / static_cast<double>(n)));
    }
    return h;
}

// Direct convolution, cut to the length of x, so the tail past the end of the input is dropped.
// Input before sample 0 counts as silence through k <= n, and an empty h gives zeros.
std::vector<double> convolve(const std::vector<float>& x, const std::vector<float>& h) {
    std::vector<double> y(x.size(), 0.0);
    for (std::size_t n = 0; n < x.size(); ++n) {
        for (std::size_t k = 0; k < h.size() && k <= n; ++k) {
            y[n] += double(h[k]) * x[n - k];
        }
    }
    return y;
}

TEST(Fft, ForwardGivesTheOrderedRealSpectrumAndInverseUndoesItScaled) {
    for (int n : {2, 16, 24, 256}) {
        Fft fft(n);
        ASSERT_EQ(fft.size(), n);
        const auto x = noise(static_cast<std::size_t>(n), 7);
        std::vector<float> spectrum(static_cast<std::size_t>(n));
        fft.forward(x.data(), spectrum.data());
        // Plain DFT sum with a negative exponent and no scaling, which fixes the sign and scale
        // that forward() must have.
        const auto bin = [&](int k) {
            std::complex<double> sum;
            for (int i = 0; i < n; ++i) {
                sum += double(x[static_cast<std::size_t>(i)]) * std::polar(1.0, -2.0 * kPi * k * i / n);
            }
            return sum;
        };
        const double tolerance = 1e-5 * n;
        // The spectrum of a real signal fits into n floats because bins 0 and n/2 have no
        // imaginary part: bin 0 sits in slot 0 and bin n/2 in slot 1. Bin k between them takes
        // slots 2k and 2k + 1. For n = 2 there are no bins between, so the loop below does not
        // run.
        EXPECT_NEAR(spectrum[0], bin(0).real(), tolerance) << n;
        EXPECT_NEAR(spectrum[1], bin(n / 2).real(), tolerance) << n;
        for (int k = 1; k < n / 2; ++k) {
            EXPECT_NEAR(spectrum[static_cast<std::size_t>(2 * k)], bin(k).real(), tolerance) << n << " bin " << k;
            EXPECT_NEAR(spectrum[static_cast<std::size_t>(2 * k + 1)], bin(k).imag(), tolerance) << n << " bin " << k;
        }
        std::vector<float> back(static_cast<std::size_t>(n));
        fft.inverse(spectrum.data(), back.data());
        for (std::size_t i = 0; i < x.size(); ++i) {
            // The inverse does not divide by n, so a round trip returns n times the input and the
            // caller has to scale.
            EXPECT_NEAR(back[i], n * x[i], tolerance) << n;
        }
    }
    // An unsupported length is reported through a size of 0, not by an exception.
    Fft refused(15);
    EXPECT_EQ(refused.size(), 0);
}

TEST(FFTConv2, PartitionedConvolutionEqualsDirectConvolution) {
    const struct {
        int partition;
        int maxTaps;
        int taps;
    } cases[] = {{16, 56, 56}, {16, 64, 64}, {32, 100, 37}, {1, 5, 5}, {64, 64, 1}, {8, 40, 0}};
    // The cases include a response ending inside a partition (56 taps are three and a half blocks
    // of 16), one exactly filling its blocks, a partition of one sample, a single tap and no taps.
    for (const auto& c : cases) {
        FFTConv2 conv(c.partition, c.maxTaps);
        const auto h = decayingResponse(static_cast<std::size_t>(c.taps), 3);
        conv.setResponse(h.data(), c.taps);
        EXPECT_EQ(conv.getTaps(), c.taps);
        const auto x = noise(static_cast<std::size_t>(c.partition * 20), 4);
        std::vector<float> y(x.size());
        for (std::size_t i = 0; i < x.size(); i += static_cast<std::size_t>(c.partition)) {
            // Each call consumes and produces exactly one partition. The input is 20 partitions
            // long, so the last call ends at the end of both buffers.
            conv.calc(x.data() + i, y.data() + i);
        }
        const auto expected = convolve(x, h);
        for (std::size_t n = 0; n < x.size(); ++n) {
            // Sample n is compared with sample n, so the convolver may add no delay.
            ASSERT_NEAR(y[n], expected[n], 1e-5) << "partition " << c.partition << " taps " << c.taps << " at " << n;
        }
    }

    // More taps than the capacity are cut; a new response clears the history.
    FFTConv2 conv(4, 8);
    const std::vector<float> ones(12, 1.0f);
    conv.setResponse(ones.data(), 12);
    EXPECT_EQ(conv.getTaps(), 8);
    const std::vector<float> impulse = {1, 0, 0, 0};
    std::vector<float> out(4);
    // With eight taps of 1 this impulse sounds for samples 0 to 7, so the next block would be all
    // ones if the old response carried on. After setResponse the block must be exactly zero.
    conv.calc(impulse.data(), out.data());
    conv.setResponse(ones.data(), 2);
    const std::vector<float> silence(4, 0.0f);
    conv.calc(silence.data(), out.data());
    EXPECT_EQ(out, silence);
}

// An IR processor run the way its owner runs it: blocks on the audio thread, one worker pass
// after each hand-over (the test plays the worker).
class IRRun {
public:
    IRRun(int irLength, int partition, int head) : head_(head), ir_(64, kRate, irLength, 0, partition, head, 7, "") {}

    IRProcessor& ir() { return ir_; }

    // Takes the block sizes in turn and trims each to the samples left and, when enabled, to the
    // next hand-over. From an empty head block of 64, the sizes 17, 64, 1, 130 become 17, 47, 1,
    // 63, with a worker pass after the second and the fourth. What is trimmed off is not carried
    // over. The list must not be empty, and its sizes must be positive for the loop to end.
    std::vector<float> run(const std::vector<float>& x, const std::vector<int>& blockSizes) {
        std::vector<float> y(x.size());
        std::size_t done = 0;
        std::size_t next = 0;
        while (done < x.size()) {
            int count = blockSizes[next++ % blockSizes.size()];
            count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), x.size() - done));
            if (enabled_) {
                // A call never crosses more than one hand-over here, so the worker keeps up.
                count = std::min(count, head_ - fill_);
            }
            ir_.process(x.data() + done, y.data() + done, count);
            done += static_cast<std::size_t>(count);
            if (enabled_) {
                fill_ += count;
                if (fill_ == head_) {
                    fill_ = 0;
                    ir_.runWorker();
                }
            }
        }
        return y;
    }

    // A disabled processor passes audio through without advancing its hand-over position.
    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    // Must equal the head length the processor works with, or the worker passes fall at the wrong
    // samples.
    int head_;
    // Samples since the last hand-over, from 0 to head_ - 1 between calls. It survives from one
    // run() to the next, as the processor's own position does.
    int fill_ = 0;
    // Only the test's record of the processor's state; setting it does not reach the processor. A
    // test sets it to true after a successful load or a clear.
    bool enabled_ = false;
    IRProcessor ir_;
};

TEST(IRProcessor, PassesAudioThroughUntilAResponseIsLoaded) {
    IRProcessor ir(64, kRate, 300, 0, 16, 64, 3, "");
    EXPECT_EQ(ir.getId(), 3);
    const auto x = noise(200, 1);
    std::vector<float> y(x.size());
    ir.process(x.data(), y.data(), static_cast<int>(x.size()));
    EXPECT_EQ(y, x);
    std::vector<float> inPlace = x;
    // Input and output are the same buffer here, so process() has to cope with full overlap.
    ir.process(inPlace.data(), inPlace.data(), static_cast<int>(inPlace.size()));
    EXPECT_EQ(inPlace, x);
    EXPECT_FALSE(ir.isWorkerOverrunning());
}

TEST(IRProcessor, LoadedFileConvolvesHeadSecondStageAndTail) {
    const TempDir folder;
    // With a head of 64, 50 taps stay in the head, 100 end inside the second stage and 300 reach
    // the tail that the worker computes.
    const struct {
        const char* name;
        int irLength;
        int partition;
        int head;
        int fileLength;
    } cases[] = {
        {"all three parts", 300, 16, 64, 300},
        {"head only", 50, 16, 64, 50},
        {"head and part of the second stage", 100, 8, 64, 100},
        {"file shorter than the length", 300, 16, 64, 90},
        {"file longer than the length", 200, 16, 64, 700},
        {"partition equal to the head", 256, 32, 32, 256},
    };
    for (const auto& c : cases) {
        const auto file = decayingResponse(static_cast<std::size_t>(c.fileLength), 9);
        const auto path = writeFloatWav(folder.file(std::string(c.name) + ".wav"), file);
        IRRun run(c.irLength, c.partition, c.head);
        ASSERT_TRUE(run.ir().loadFile(path)) << c.name;
        run.setEnabled(true);

        std::vector<float> expectedIr(static_cast<std::size_t>(c.irLength), 0.0f);
        // A short file is padded with zeros and a long one is cut: 90 samples in a length of 300
        // leave 210 zeros, and of 700 only the first 200 count.
        std::copy(file.begin(), file.begin() + std::min(c.fileLength, c.irLength), expectedIr.begin());

        // An impulse gives the response back, then silence.
        std::vector<float> impulse(static_cast<std::size_t>(c.irLength + 200), 0.0f);
        impulse[0] = 1.0f;
        const auto y = run.run(impulse, {64});
        for (std::size_t n = 0; n < y.size(); ++n) {
            const float expected = n < expectedIr.size() ? expectedIr[n] : 0.0f;
            ASSERT_NEAR(y[n], expected, 1e-5) << c.name << " at " << n;
        }

        // Noise in blocks of uneven sizes equals the direct convolution.
        const auto x = noise(1500, 2);
        // The noise starts wherever the impulse stopped within the head block. In the first case
        // 500 samples leave fill_ at 52, so the first block of 17 is trimmed to 12.
        const auto z = run.run(x, {17, 64, 1, 130, 5});
        const auto direct = convolve(x, expectedIr);
        // The impulse's tail has ended by now, so only the noise contributes.
        for (std::size_t n = 0; n < x.size(); ++n) {
            // Rounding errors of many taps add up roughly with the square root of their number, so
            // the tolerance does too: about 3.5e-4 for 300 taps.
            ASSERT_NEAR(z[n], direct[n], 2e-5 * std::sqrt(double(c.irLength))) << c.name << " at " << n;
        }
    }
}

TEST(IRProcessor, UnitImpulseResponseIsTransparent) {
    const TempDir folder;
    std::vector<float> unit(400, 0.0f);
    unit[0] = 1.0f;
    IRRun run(400, 32, 128);
    ASSERT_TRUE(run.ir().loadFile(writeFloatWav(folder.file("unit.wav"), unit)));
    run.setEnabled(true);
    const auto x = noise(2000, 12);
    const auto y = run.run(x, {128});
    for (std::size_t n = 0; n < x.size(); ++n) {
        ASSERT_NEAR(y[n], x[n], 1e-6) << n;
    }
}

TEST(IRProcessor, FailedLoadPassesThroughAndClearGivesSilence) {
    const TempDir folder;
    IRRun run(200, 16, 64);
    const auto response = decayingResponse(200, 5);
    // A good response goes in first, so that the failed loads below have something to replace.
    ASSERT_TRUE(run.ir().loadFile(writeFloatWav(folder.file("good.wav"), response)));

    EXPECT_FALSE(run.ir().loadFile(folder.file("missing.wav")));
    // The file is at 48000 Hz and the processor at 44100 Hz: a different rate is refused, not
    // resampled.
    EXPECT_FALSE(run.ir().loadFile(writeFloatWav(folder.file("other-rate.wav"), response, 48000)));
    run.setEnabled(false);
    const auto x = noise(256, 6);
    EXPECT_EQ(run.run(x, {64}), x);

    run.ir().clear();
    // After clear() the processor counts as running with a silent response, so hand-overs advance
    // again, unlike after a failed load.
    run.setEnabled(true);
    for (float v : run.run(x, {64})) {
        ASSERT_EQ(v, 0.0f);
    }
}

TEST(IRProcessor, LongCallsHandEveryBlockToTheWorkerAndReportAnOverrun) {
    const TempDir folder;
    // Length within two head blocks: no tail, so nothing depends on the worker's timing.
    IRProcessor ir(64, kRate, 120, 0, 16, 64, 1, "");
    const auto h = decayingResponse(120, 8);
    ASSERT_TRUE(ir.loadFile(writeFloatWav(folder.file("short.wav"), h)));
    const auto x = noise(64 * 5 + 9, 3);
    std::vector<float> y(x.size());
    // One call of 329 samples crosses five hand-overs of 64 and leaves 9 samples over.
    ir.process(x.data(), y.data(), static_cast<int>(x.size()));
    const auto direct = convolve(x, h);
    for (std::size_t n = 0; n < x.size(); ++n) {
        ASSERT_NEAR(y[n], direct[n], 1e-4) << n;
    }
    // Five hand-overs, no worker pass in between.
    EXPECT_TRUE(ir.isWorkerOverrunning());
    // A single pass clears the overrun, however many blocks were handed over before it.
    ir.runWorker();
    EXPECT_FALSE(ir.isWorkerOverrunning());
}

TEST(IRProcessor, UnusableSizesFallBackToSafeOnes) {
    const TempDir folder;
    const auto h = decayingResponse(150, 4);
    const auto path = writeFloatWav(folder.file("ir.wav"), h);
    // A partition that does not divide the head: the head length is used as the partition.
    IRRun run(150, 24, 64);
    ASSERT_TRUE(run.ir().loadFile(path));
    run.setEnabled(true);
    const auto x = noise(700, 5);
    // The head stays at 64, so worker passes every 64 samples still fit. The 150 taps reach past
    // two heads, which makes the result depend on them.
    const auto y = run.run(x, {64});
    const auto direct = convolve(x, h);
    for (std::size_t n = 0; n < x.size(); ++n) {
        ASSERT_NEAR(y[n], direct[n], 1e-4) << n;
    }

    // Zero and negative sizes give a one-tap response.
    IRProcessor tiny(64, kRate, 0, 0, -4, 0, 2, "");
    ASSERT_TRUE(tiny.loadFile(path));
    const std::vector<float> in = {1.0f, 2.0f, -1.0f};
    std::vector<float> out(3);
    tiny.process(in.data(), out.data(), 3);
    for (std::size_t n = 0; n < in.size(); ++n) {
        // A second tap would add h[1] times the previous input from the second sample on.
        EXPECT_FLOAT_EQ(out[n], h[0] * in[n]) << n;
    }
}

TEST(IRProcessor, AudioLoaderAndWorkerThreadsRunTogether) {
    // The audio thread (this one) processes blocks while a control thread reloads and clears
    // and a worker thread runs the tail. The audio thread spins until the worker has finished
    // before it starts a block that ends on a hand-over, standing in for real-time pacing.
    const TempDir folder;
    const auto a = decayingResponse(900, 21);
    const auto b = decayingResponse(400, 22);
    const std::string pathA = writeFloatWav(folder.file("a.wav"), a);
    const std::string pathB = writeFloatWav(folder.file("b.wav"), b);
    // With inputs within ±1, the output cannot exceed the sum of the absolute taps. The bound
    // starts at 1 because a failed load passes the input through.
    float bound = 1.0f;
    for (const auto* h : {&a, &b}) {
        float sum = 0.0f;
        for (float v : *h) {
            sum += std::fabs(v);
        }
        bound = std::max(bound, sum);
    }

    constexpr int kHead = 256;
    IRProcessor ir(64, kRate, 900, 0, 32, kHead, 1, "");
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop.load()) {
            ir.runWorker();
        }
    });
    std::atomic<int> loads{0};
    std::thread control([&] {
        for (int i = 0; i < 40; ++i) {
            // Ten rounds of two loads, a clear and a failed load. The checks are EXPECT, not
            // ASSERT: an ASSERT would return from this lambda early, loads would never reach 40
            // and the audio loop below would not end.
            switch (i % 4) {
            case 0: EXPECT_TRUE(ir.loadFile(pathA)); break;
            case 1: EXPECT_TRUE(ir.loadFile(pathB)); break;
            case 2: ir.clear(); break;
            default: EXPECT_FALSE(ir.loadFile(folder.file("missing.wav"))); break;
            }
            loads.fetch_add(1);
        }
    });

    const auto x = noise(64, 30);
    std::vector<float> y(64);
    float worst = 0.0f;
    for (int block = 0; loads.load() < 40 || block < 2000; ++block) {
        while (ir.isWorkerOverrunning()) {
        }
        ir.process(x.data(), y.data(), 64);
        for (float v : y) {
            // std::max(worst, NaN) would return worst and hide the NaN, so a value that is not
            // finite is turned into infinity, which then stays.
            worst = std::isfinite(v) ? std::max(worst, std::fabs(v)) : HUGE_VALF;
        }
    }
    control.join();
    // The flag is set before signal(), so a worker woken by it finds stop true and leaves its
    // loop.
    stop.store(true);
    ir.signal();
    worker.join();
    EXPECT_LE(worst, bound + 1e-3f);
}

} // namespace
