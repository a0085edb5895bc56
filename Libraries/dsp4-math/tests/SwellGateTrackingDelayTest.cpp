#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "BitPattern.h"

#include "dsp4-math/EnvelopeGate.h"
#include "dsp4-math/SimpleDelayLine.h"
#include "dsp4-math/SwellDetector.h"

namespace {

constexpr float kFs = 44100.0f;
constexpr double kPi = 3.141592653589793;

float sine(int n, double hz, double amplitude) {
    return static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * n / kFs));
}

TEST(SwellDetector, LookAheadRingDelaysTheInput) {
    struct Case {
        float windowSec;
        int lookAhead;
    };
    for (const Case& c : {Case{300.0f / kFs, 512}, Case{0.0f, 1}, Case{-1.0f, 1}, Case{0.01f, 512}, Case{0.04f, 2048},
                        Case{0.1f, 8192}}) {
        SwellDetector swell(kFs, 512, c.windowSec, -60.0f);
        EXPECT_EQ(swell.getLookAhead(), c.lookAhead) << c.windowSec;
    }

    // A threshold of 0 dB over inputs below 0.1: no onset, the gain stays 1.
    SwellDetector swell(kFs, 512, 300.0f / kFs, 0.0f);
    float gain = 0.0f;
    for (int n = 0; n < 512; ++n) {
        ASSERT_EQ(swell.process(static_cast<float>(n + 1) * 1e-4f, gain), 0.0f) << n;
        ASSERT_EQ(gain, 1.0f) << "nothing is muted before the first onset";
    }
    for (int n = 512; n < 1000; ++n) {
        ASSERT_EQ(swell.process(static_cast<float>(n + 1) * 1e-4f, gain), static_cast<float>(n - 511) * 1e-4f) << n;
        ASSERT_EQ(gain, 1.0f);
    }
}

TEST(SwellDetector, TheBlockFormGivesTheBitsOfTheSampleForm) {
    // Signals that cross the threshold and the onset and rearm levels slowly (so the envelopes
    // sit on them for many samples), with bursts after silence, denormals, infinities and a NaN
    // that poisons the envelopes for good; thresholds inside and outside the clear-bound range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto signal = [&](int variant, int n) -> float {
        const double t = n / static_cast<double>(kFs);
        switch (variant) {
        case 0: // a level swept up and down through -70..-10 dB, with pulses every 0.3 s
            return sine(n, 330.0, std::pow(10.0, (-40.0 + 30.0 * std::sin(2.0 * kPi * 0.7 * t)) / 20.0)) *
                   ((n % 13230) < 400 ? 8.0f : 1.0f);
        case 1: // bursts after silence, with a denormal tail
            return (n % 9000) < 3000 ? sine(n, 220.0, 0.6) : ((n % 9000) < 4000 ? 1e-40f : 0.0f);
        case 2: // a tone whose level creeps around the 3 dB onset step
            return sine(n, 440.0, 0.1 * (1.0 + 0.42 * std::sin(2.0 * kPi * 3.0 * t)));
        default: // infinities, then a NaN
            return n == 20000 ? inf : (n == 40000 ? -inf : (n == 60000 ? nan : sine(n, 150.0, 0.3)));
        }
    };
    const float thresholds[] = {-55.0f, -30.0f, -19.0f, nan, -1000.0f};
    constexpr int kLength = 70000;
    for (int variant = 0; variant < 4; ++variant) {
        for (float threshold : thresholds) {
            for (int blockLength : {1, 37, 512}) {
                SwellDetector sample(kFs, 512, 0.04f, threshold);
                SwellDetector block(kFs, 512, 0.04f, threshold);
                sample.setRiseTime(0.2f);
                block.setRiseTime(0.2f);
                std::vector<float> x(static_cast<std::size_t>(blockLength)), delayed(x.size()), gain(x.size());
                for (int start = 0; start < kLength; start += blockLength) {
                    for (int i = 0; i < blockLength; ++i) {
                        x[static_cast<std::size_t>(i)] = signal(variant, start + i);
                    }
                    block.processBlock(x.data(), delayed.data(), gain.data(), blockLength);
                    for (int i = 0; i < blockLength; ++i) {
                        float g = 0.0f;
                        const float y = sample.process(x[static_cast<std::size_t>(i)], g);
                        ASSERT_EQ(bitsOf(delayed[static_cast<std::size_t>(i)]), bitsOf(y))
                            << "signal " << variant << " threshold " << threshold << " at " << start + i;
                        ASSERT_EQ(bitsOf(gain[static_cast<std::size_t>(i)]), bitsOf(g))
                            << "signal " << variant << " threshold " << threshold << " at " << start + i;
                    }
                    ASSERT_EQ(block.hadOnset(), sample.hadOnset());
                    ASSERT_EQ(block.isRising(), sample.isRising());
                }
            }
        }
    }
}

// Counts onsets and follows the gain through a signal built of segments.
struct SwellRun {
    int onsets = 0;
    float minGain = 1.0f;
    float lastGain = 1.0f;
};

SwellRun runSwell(SwellDetector& swell, const std::vector<std::pair<double, int>>& segments) {
    SwellRun run;
    int n = 0;
    for (const auto& [amplitude, length] : segments) {
        for (int i = 0; i < length; ++i, ++n) {
            float gain = 0.0f;
            swell.process(sine(n, 220.0, amplitude), gain);
            run.onsets += swell.hadOnset() ? 1 : 0;
            run.minGain = std::min(run.minGain, gain);
            run.lastGain = gain;
        }
    }
    return run;
}

TEST(SwellDetector, OnsetsPullTheGainDownAndItSwellsBack) {
    {
        // A steady tone below the threshold: no onset, the gain stays 1.
        SwellDetector swell(kFs, 512, 0.01f, -30.0f);
        const SwellRun run = runSwell(swell, {{0.01, 44100}});
        EXPECT_EQ(run.onsets, 0);
        EXPECT_EQ(run.minGain, 1.0f);
    }
    {
        // Quiet (below the threshold), then a loud attack: one onset, the gain falls to 0 and swells back over the
        // rise time (0.5 s here) while the note holds.
        SwellDetector swell(kFs, 512, 0.01f, -50.0f);
        swell.setRiseTime(0.5f);
        const SwellRun run = runSwell(swell, {{0.001, 22050}, {0.8, 44100}});
        EXPECT_EQ(run.onsets, 1);
        EXPECT_EQ(run.minGain, 0.0f);
        EXPECT_EQ(run.lastGain, 1.0f);
    }
    {
        // Two separated notes: two onsets.
        SwellDetector swell(kFs, 512, 0.01f, -50.0f);
        const SwellRun run = runSwell(swell, {{0.001, 22050}, {0.8, 22050}, {0.001, 44100}, {0.8, 22050}});
        EXPECT_EQ(run.onsets, 2);
    }
}

TEST(EnvelopeGate, ThresholdAndHysteresisSetTheOpenAndCloseLevels) {
    struct Case {
        float thresholdDb;
        float hysteresisDb;
        float openDb;
        float closeDb;
    };
    for (const Case& c : {Case{-67.0f, 0.0f, -67.0f, -67.0f}, Case{-67.0f, 5.0f, -62.0f, -72.0f}}) {
        EnvelopeGate gate(kFs, 0.001f, 0.0f, 0.0f); // rise times 0: the envelope is |detector|
        gate.setThreshold(c.thresholdDb);
        gate.setHysteresis(c.hysteresisDb);
        const auto level = [](float dB) { return std::pow(10.0f, dB / 20.0f); };
        gate.process(level(c.openDb - 0.5f), 1.0f);
        EXPECT_TRUE(gate.isMuted()) << c.hysteresisDb;
        gate.process(level(c.openDb + 0.01f), 1.0f);
        EXPECT_FALSE(gate.isMuted()) << c.hysteresisDb;
        gate.process(level(c.closeDb + 0.5f), 1.0f);
        EXPECT_FALSE(gate.isMuted()) << c.hysteresisDb;
        gate.process(level(c.closeDb - 0.01f), 1.0f);
        EXPECT_TRUE(gate.isMuted()) << c.hysteresisDb;
    }
}

TEST(EnvelopeGate, SmoothedMuteFollowsTheGate) {
    EnvelopeGate gate(kFs, 0.002f, 0.001f, 0.05f);
    gate.setThreshold(-40.0f);
    // The envelope of the detector burst falls through -40 dB about 90 ms after the burst.
    constexpr int kLength = 13230;
    std::vector<float> detector(kLength);
    std::vector<float> signal(kLength, 1.0f);
    std::vector<float> out(kLength);
    for (int n = 0; n < kLength; ++n) {
        detector[static_cast<std::size_t>(n)] = n < 4410 ? sine(n, 200.0, 0.5) : 0.0f;
    }
    gate.processBlock(detector.data(), signal.data(), out.data(), kLength);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[4000], 1.0f, 1e-3f);
    EXPECT_NEAR(out[6000], 1.0f, 1e-3f);
    EXPECT_NEAR(out[kLength - 1], 0.0f, 1e-4f);

    EXPECT_EQ(gate.setMutedImmediate(false), 1.0f);
    EXPECT_EQ(gate.apply(0.5f), 0.5f);
    EXPECT_EQ(gate.setMuted(true), 0.0f);
    EXPECT_LT(gate.apply(0.5f), 0.5f);
}

TEST(SimpleDelayLine, LengthSettersClampToTheBuffer) {
    SimpleDelayLine line(kFs, 0.5f);
    const std::shared_ptr<SimpleDelay>& delay = line.getDelay();
    EXPECT_EQ(delay->getMaxLength(), 22051);
    EXPECT_EQ(delay->capacity(), 22052);
    EXPECT_EQ(delay->getLength(), 0);
    // trunc(max x fs + 1): 0.0333 s is 1468.53 samples, a longest length of 1469 and a ring of 1470
    // (1470 and 1471 were it rounded).
    SimpleDelayLine odd(kFs, 0.0333f);
    EXPECT_EQ(odd.getDelay()->getMaxLength(), 1469);
    EXPECT_EQ(odd.getDelay()->capacity(), 1470);

    struct Case {
        const char* name;
        void (*apply)(SimpleDelayLine&);
        int length;
    };
    const Case cases[] = {
        {"samples", [](SimpleDelayLine& l) { l.setDelaySamples(1000.0f); }, 1000},
        {"rate 2", [](SimpleDelayLine& l) { l.setRate(2.0f); }, 500},
        {"rate 0.01 above the maximum", [](SimpleDelayLine& l) { l.setRate(0.01f); }, 22051},
        {"rate 1e6 below 1", [](SimpleDelayLine& l) { l.setRate(1e6f); }, 0},
        {"scale factor", [](SimpleDelayLine& l) { l.setDelayScale(3.0f); }, 3000},
        {"negative", [](SimpleDelayLine& l) { l.setDelaySamples(-5.0f); }, 0},
    };
    for (const Case& c : cases) {
        c.apply(line);
        EXPECT_EQ(delay->getLength(), c.length) << c.name;
    }

    // Length 0: the write index stays at 0 and the delay is one sample.
    SimpleDelay zero(10);
    EXPECT_EQ(zero.process(1.0f), 0.0f);
    EXPECT_EQ(zero.process(2.0f), 1.0f);
    EXPECT_EQ(zero.getWriteIndex(), 0);

    // Shrinking clears what lies beyond the new length.
    SimpleDelay ring(10);
    ring.setLength(8.0f);
    for (int i = 0; i < 8; ++i) {
        ring.process(static_cast<float>(i + 1));
    }
    ring.setLength(4.0f);
    EXPECT_EQ(ring.data()[5], 0.0f);
    EXPECT_EQ(ring.data()[3], 4.0f);
}

TEST(SimpleDelayLine, ResynthesisesTheDelayedPitchTimesTheRatio) {
    SimpleDelayLine line(kFs, 1.0f);
    line.setDelaySamples(4410.0f);
    line.setFreq(440.0f);
    line.setQ(5.0f);
    line.setAttack(0.005f);
    line.setRatio(2.0f);
    for (int n = 0; n < 44100; ++n) {
        line.process(sine(n, 440.0, 0.5));
    }
    EXPECT_NEAR(line.getPhaseIncrement(), 2.0 * 2.0 * kPi * 440.0 / kFs, 0.002);

    // Feedback below 1 lets a single burst die away; the output stays bounded.
    SimpleDelayLine echo(kFs, 0.1f);
    echo.setDelaySamples(441.0f);
    echo.setFeedback(0.7f);
    echo.setFreq(1000.0f);
    float last = 0.0f;
    for (int n = 0; n < 88200; ++n) {
        last = echo.process(n < 441 ? sine(n, 1000.0, 0.8) : 0.0f);
        ASSERT_LT(std::fabs(last), 2.0f) << n;
    }
    EXPECT_LT(std::fabs(last), 1e-3f);
}

// Voices side by side give, sample for sample and bit for bit, what the voices give one after
// another: full and partly filled lanes, lengths 0 to above a block, feedback, retuning between
// blocks, a ratio large enough for the full phase wrap, and blocks of 13 and 512 samples.
TEST(SimpleDelayLine, LanesMatchTheVoicesOneAfterAnother) {
    const float lengths[SimpleDelayLine::kLanes] = {0.0f, 1.0f, 2.0f, 13.0f, 100.0f, 511.0f, 700.0f, 3000.0f};
    for (const int count : {SimpleDelayLine::kLanes, 3, 1}) {
        std::vector<SimpleDelayLine> lanes;
        std::vector<SimpleDelayLine> single;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<SimpleDelayLine>& set = pass == 0 ? lanes : single;
            for (int k = SimpleDelayLine::kLanes - count; k < SimpleDelayLine::kLanes; ++k) {
                set.emplace_back(kFs, 0.1f);
                SimpleDelayLine& v = set.back();
                v.setDelaySamples(lengths[k]);
                v.setFreq(60.0f * static_cast<float>(k + 1) * static_cast<float>(k + 1));
                v.setQ(3.0f + 2.5f * static_cast<float>(k));
                v.setAttack(k == 0 ? 0.0f : 0.01f * static_cast<float>(k));
                v.setFeedback(0.1f * static_cast<float>(k));
                v.setRatio(k == 7 ? 40.0f : 0.5f + 0.25f * static_cast<float>(k));
            }
        }
        std::vector<SimpleDelayLine*> group;
        for (SimpleDelayLine& v : lanes) {
            group.push_back(&v);
        }
        std::vector<float> x(512);
        std::vector<float> laneSum(512);
        std::vector<float> singleSum(512);
        int t = 0;
        for (int block = 0; block < 120; ++block) {
            const int n = block % 3 == 0 ? 13 : 512;
            for (int i = 0; i < n; ++i, ++t) {
                const auto s = static_cast<std::size_t>(i);
                x[s] = sine(t, 50.0 + 20.0 * block, 0.6) + (t % 997 == 0 ? 1.0f : 0.0f);
                laneSum[s] = 0.25f * static_cast<float>(i % 5);
                singleSum[s] = laneSum[s];
            }
            if (block == 40) {
                for (std::size_t k = 0; k < lanes.size(); ++k) {
                    for (SimpleDelayLine* v : {&lanes[k], &single[k]}) {
                        v->setDelayScale(0.5f);
                        v->setFreq(2000.0f);
                    }
                }
            }
            SimpleDelayLine::processAdd(group.data(), count, x.data(), laneSum.data(), n);
            for (SimpleDelayLine& v : single) {
                for (int i = 0; i < n; ++i) {
                    singleSum[static_cast<std::size_t>(i)] += v.process(x[static_cast<std::size_t>(i)]);
                }
            }
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(laneSum[static_cast<std::size_t>(i)], singleSum[static_cast<std::size_t>(i)])
                    << count << " lanes, block " << block << " sample " << i;
            }
        }
        for (std::size_t k = 0; k < lanes.size(); ++k) {
            EXPECT_EQ(lanes[k].getPhaseIncrement(), single[k].getPhaseIncrement()) << count << " lanes, " << k;
            EXPECT_EQ(lanes[k].getDelay()->getWriteIndex(), single[k].getDelay()->getWriteIndex())
                << count << " lanes, " << k;
        }
    }
}

} // namespace
