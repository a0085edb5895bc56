#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <type_traits>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "SetterForms.h"
#include "ReverbChecks.h"
#include "SaturatedInt.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/SynthVoice.h"
#include "dsp4-math/StandardTaper.h"
#include "reverb/Cirrostratus/Cirrostratus.h"
#include "reverb/Cirrostratus/CirrostratusLite.h"
#include "reverb/common/DiffuseFdnReverb.h"
#include "tables/CirrostratusTables.h"

// The tank's gate takes its threshold and hysteresis in dB, the value alone.
static_assert(
    std::is_same_v<decltype(&diffusefdn::ReverbGate::setHysteresisDb), void (diffusefdn::ReverbGate::*)(float)>);
static_assert(
    std::is_same_v<decltype(&diffusefdn::ReverbGate::setThresholdDb), void (diffusefdn::ReverbGate::*)(float)>);

namespace {

using setter_forms::takes;

// The setters take the init flag where the model has one, the value alone elsewhere.
static_assert(takes<decltype(&Cirrostratus::setMix), float, bool>);
static_assert(takes<decltype(&Cirrostratus::setSynthesis), float, bool>);
static_assert(takes<decltype(&Cirrostratus::setDecay), float>);
static_assert(takes<decltype(&Cirrostratus::setSynthFiltFc), float>);
static_assert(takes<decltype(&Cirrostratus::setSynthAttack), float>);
static_assert(takes<decltype(&Cirrostratus::setSynthPitch), float>);
static_assert(takes<decltype(&Cirrostratus::setModulation), float>);
static_assert(takes<decltype(&Cirrostratus::setDamping), float>);
static_assert(takes<decltype(&Cirrostratus::setGate), float>);
static_assert(takes<decltype(&Cirrostratus::setHighCut), float>);
static_assert(takes<decltype(&Cirrostratus::setLowCut), float>);
static_assert(takes<decltype(&Cirrostratus::setSynthWave), int>);
static_assert(takes<decltype(&CirrostratusLite::setMix), float, bool>);
static_assert(takes<decltype(&CirrostratusLite::setDecay), float>);
static_assert(takes<decltype(&CirrostratusLite::setModulation), float>);
static_assert(takes<decltype(&CirrostratusLite::setDamping), float>);
static_assert(takes<decltype(&CirrostratusLite::setGate), float>);
static_assert(takes<decltype(&CirrostratusLite::setHighCut), float>);
static_assert(takes<decltype(&CirrostratusLite::setLowCut), float>);

using namespace reverbtest;
using diffusefdn::Frame;

// The corner a return filter's pole stands for, -ln(p) fs / (2 pi): the cut filters keep only their
// poles, so a corner reads back to within rounding (0 Hz from the pole 1, an infinite corner from 0).
template <typename Filter> float cornerOf(const Filter& filter) {
    return static_cast<float>(-std::log(static_cast<double>(filter.pole())) * kRate / (2.0 * 3.141592653589793));
}

// Every line shelf of the core gives the bits of one built at 13,000 Hz and -3 dB and then moved to
// the centre hz and the Nyquist gain db (the shelves keep only their coefficients).
template <typename Reverb> void expectCoreShelves(const Reverb& reverb, float hz, float db, const std::string& what) {
    FirstOrderShelf reference(1, kRate, 0.0f, -3.0f, 13000.0f);
    reference.setCenterFreqHz(hz);
    reference.setGainPiDB(db);
    for (std::size_t i = 0; i < diffusefdn::kChannels; ++i) {
        FirstOrderShelf built = reverb.getCore().shelves[i];
        FirstOrderShelf expected = reference;
        for (int n = 0; n < 200; ++n) {
            const float x = std::sin(0.9f * static_cast<float>(n)) + (n % 5 == 0 ? 0.5f : 0.0f);
            ASSERT_EQ(built.process(x), expected.process(x)) << what << ", line " << i << " sample " << n;
        }
    }
}

TEST(DiffuseFdnReverb, TheHadamardMixIsOrthonormalAndTheLinesFollowTheBaseDelay) {
    const Frame impulse{1.0f, 0, 0, 0, 0, 0, 0, 0};
    for (float v : diffusefdn::hadamard8(impulse)) {
        EXPECT_FLOAT_EQ(v, 0.35355338f);
    }
    const Frame x{0.3f, -1.2f, 0.7f, 2.0f, -0.4f, 0.1f, 0.9f, -0.6f};
    const Frame y = diffusefdn::hadamard8(x);
    double ex = 0.0;
    double ey = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        ex += double(x[i]) * x[i];
        ey += double(y[i]) * y[i];
    }
    EXPECT_NEAR(ey, ex, 1e-5);

    // A line is the smallest power of two at least the length asked for.
    for (const auto& [asked, length] : std::vector<std::pair<std::uint32_t, std::size_t>>{
             {1, 1}, {2, 2}, {3, 4}, {5, 8}, {4096, 4096}, {4097, 8192}}) {
        EXPECT_EQ(diffusefdn::PowerOfTwoDelay(asked).size(), length) << asked;
    }
    EXPECT_EQ(diffusefdn::PowerOfTwoDelay().size(), 4u);

    diffusefdn::DiffuseFdnReverb core(kRate, 100.0f, 0.997f);
    const float lines[] = {4410.0f, 4809.1f, 5244.4f, 5719.1f, 6236.7f, 6801.1f, 7416.7f, 8088.0f};
    for (int i = 0; i < diffusefdn::kChannels; ++i) {
        // Within half a tenth of a sample of each value above.
        EXPECT_NEAR(core.baseDelay[static_cast<std::size_t>(i)], lines[i], 0.05f) << i;
        EXPECT_EQ(core.lines[static_cast<std::size_t>(i)].size(), 16384u) << i;
    }
    // prepare builds the lines again for another rate: at 96 kHz line 7 sits at 2^(7/8) x 9600.
    core.prepare(96000.0f);
    EXPECT_NEAR(core.baseDelay[0], 9600.0f, 0.01f);
    EXPECT_NEAR(core.baseDelay[7], std::pow(2.0f, 7.0f / 8.0f) * 9600.0f, 0.01f);
    EXPECT_EQ(core.lines[7].size(), 65536u); // at least int(2 x 17,606.5) + 4
    // The base delay and the feedback as given: at 50 ms line 0 sits at 2205 samples, line 7 at
    // 2^(7/8) x 2205 = 4044.0, in lines of 8192 (at least 2 x 4044.0 + 4).
    const diffusefdn::DiffuseFdnReverb shorter(kRate, 50.0f, 0.5f);
    EXPECT_EQ(shorter.baseDelayMs, 50.0f);
    EXPECT_EQ(shorter.feedback, 0.5f);
    EXPECT_NEAR(shorter.baseDelay[0], 2205.0f, 0.01f);
    EXPECT_NEAR(shorter.baseDelay[7], 4044.0f, 0.05f);
    EXPECT_EQ(shorter.lines[7].size(), 8192u);
    float four[] = {1.0f, 2.0f, 3.0f, 4.0f};
    diffusefdn::hadamard4(four);
    EXPECT_EQ(four[0], 10.0f);
    EXPECT_EQ(four[1], -2.0f);
    EXPECT_EQ(four[2], -4.0f);
    EXPECT_EQ(four[3], 0.0f);
    // A stage with integer delays passes an impulse on channel 0 to every channel after the
    // channel's own delay; row 0's channel 0 has no delay.
    diffusefdn::DiffusionStage stage(0);
    const Frame first = stage.process(impulse);
    EXPECT_FLOAT_EQ(std::fabs(first[0]), 0.35355338f);

    // Without flips, an impulse on a channel of whole delay d comes out on all eight channels at
    // 0.35355338 after d samples, and nowhere else.
    for (const auto& [row, channel, delay] : {std::tuple{0, 0, 0}, std::tuple{1, 0, 7}, std::tuple{3, 5, 12}}) {
        diffusefdn::DiffusionStage plain(row);
        plain.flip.fill(false);
        const auto c = static_cast<std::size_t>(channel);
        plain.currentDelay[c] = plain.targetDelay[c] = static_cast<float>(delay);
        Frame in{};
        in[c] = 1.0f;
        for (int k = 0; k < 20; ++k) {
            const Frame out = plain.process(k == 0 ? in : Frame{});
            for (std::size_t i = 0; i < diffusefdn::kChannels; ++i) {
                if (k == delay) {
                    EXPECT_NEAR(std::fabs(out[i]), 0.35355338f, 5e-9f) << "row " << row << " output " << i;
                } else {
                    ASSERT_EQ(out[i], 0.0f) << "row " << row << " sample " << k << " output " << i;
                }
            }
        }
    }
}

// Each stage's row of the table: its eight delays (samples at every rate), its flips, its line
// length (the smallest power of two at least twice the row's longest delay plus 4) and its row.
TEST(DiffuseFdnReverb, EachStageTakesItsRowOfTheStageTable) {
    struct Row {
        Frame delays;
        std::array<bool, diffusefdn::kChannels> flips;
        std::size_t lineLength;
    };
    const Row rows[] = {
        {{0.0f, 483.89f, 693.09f, 839.84f, 1289.73f, 1483.82f, 1882.78f, 1944.11f},
         {true, false, true, false, true, true, false, false},
         4096},
        {{92.49f, 190.65f, 333.15f, 494.61f, 667.86f, 701.73f, 884.2f, 1090.14f},
         {false, true, false, true, true, false, true, false},
         4096},
        {{18.08f, 119.63f, 181.41f, 275.01f, 292.65f, 394.33f, 458.33f, 525.87f},
         {true, true, false, false, true, false, false, true},
         2048},
        {{9.4f, 60.86f, 77.09f, 115.74f, 154.57f, 203.59f, 237.89f, 258.96f},
         {false, true, true, false, false, true, true, false},
         1024},
    };
    for (float rate : {44100.0f, 96000.0f}) {
        const diffusefdn::DiffuseFdnReverb core(rate, 100.0f, 0.997f);
        for (std::size_t r = 0; r < 4; ++r) {
            const diffusefdn::DiffusionStage& stage = core.stages[r];
            EXPECT_EQ(stage.row, static_cast<int>(r));
            EXPECT_EQ(stage.sizeFactor, 1.0f);
            for (std::size_t c = 0; c < diffusefdn::kChannels; ++c) {
                EXPECT_EQ(stage.baseDelay[c], rows[r].delays[c]) << "row " << r << " channel " << c;
                EXPECT_EQ(stage.currentDelay[c], rows[r].delays[c]) << "row " << r << " channel " << c;
                EXPECT_EQ(stage.targetDelay[c], rows[r].delays[c]) << "row " << r << " channel " << c;
                EXPECT_EQ(stage.flip[c], rows[r].flips[c]) << "row " << r << " channel " << c;
                EXPECT_EQ(stage.lines[c].size(), rows[r].lineLength) << "row " << r << " channel " << c;
            }
        }
    }
}

// A stage whose delays have settled keeps their read positions; a new size must move them again.
// Row 0's channel 1 (483.89 samples) glides to 0.6 of that, 290.334: an impulse on that channel
// alone then comes out at 290 and 291 samples, nowhere else.
TEST(DiffuseFdnReverb, ASettledStageFollowsANewSize) {
    diffusefdn::DiffusionStage stage(0);
    const Frame silence{};
    for (int i = 0; i < 100; ++i) {
        stage.process(silence);
    }
    for (std::size_t i = 0; i < stage.targetDelay.size(); ++i) {
        stage.targetDelay[i] = stage.baseDelay[i] * 0.6f;
    }
    for (int i = 0; i < 40000; ++i) {
        stage.process(silence);
    }
    // The glide stops where a step rounds to nothing, a few rounding steps short of the target.
    EXPECT_NEAR(stage.currentDelay[1], 290.334f, 0.02f);
    std::vector<int> heard;
    for (int k = 0; k < 600; ++k) {
        const Frame out = stage.process(k == 0 ? Frame{0.0f, 1.0f, 0, 0, 0, 0, 0, 0} : silence);
        if (out[0] != 0.0f) {
            heard.push_back(k);
        }
    }
    EXPECT_EQ(heard, (std::vector<int>{290, 291}));
}

// A fractional delay reads a + (b - a) x f, b the sample one older than a: a stage channel at 7.25
// samples gives its impulse 0.75 at sample 7 and 0.25 at 8 (times 1/sqrt 8 on every channel); a
// network line at 100.25 samples, read before it is written and with no sweep, flat shelves and no
// feedback, gives 0.75 at 101 and 0.25 at 102.
TEST(DiffuseFdnReverb, FractionalDelaysWeighTheNewerSampleByOneMinusTheFraction) {
    diffusefdn::DiffusionStage stage(2);
    stage.flip.fill(false);
    stage.currentDelay[3] = stage.targetDelay[3] = 7.25f;
    std::vector<float> heard;
    for (int k = 0; k < 12; ++k) {
        Frame in{};
        in[3] = k == 0 ? 1.0f : 0.0f;
        heard.push_back(stage.process(in)[5]);
    }
    for (int k = 0; k < 12; ++k) {
        const float want = k == 7 ? 0.75f * 0.35355338f : (k == 8 ? 0.25f * 0.35355338f : 0.0f);
        EXPECT_EQ(std::fabs(heard[static_cast<std::size_t>(k)]), want) << "stage, sample " << k;
    }

    diffusefdn::DiffuseFdnReverb core(kRate, 100.0f, 0.0f);
    for (std::size_t i = 0; i < diffusefdn::kChannels; ++i) {
        core.currentDelay[i] = core.targetDelay[i] = 100.25f;
        core.shelves[i].setGainPiDB(0.0f);
    }
    core.depth = core.depthTarget = 0.0f;
    for (int n = 0; n < 110; ++n) {
        const Frame y = core.processFeedback(n == 0 ? Frame{0, 0, 1.0f, 0, 0, 0, 0, 0} : Frame{});
        const float want = n == 101 ? 0.75f : (n == 102 ? 0.25f : 0.0f);
        EXPECT_EQ(y[2], want) << "network, sample " << n;
        EXPECT_EQ(y[0], 0.0f) << "network, sample " << n;
    }
}

// The network's feedback is the Householder reflection I - (1/4)·1·1ᵀ: with every line at the same
// whole delay, no sweep, flat shelves and feedback 1, an impulse into line 0 returns as 0.75 on
// line 0 and -0.25 on the seven others, one pass later as the impulse again, and the loop keeps
// its energy pass after pass.
TEST(DiffuseFdnReverb, TheHouseholderFeedbackReflectsTheLinesWithoutLoss) {
    diffusefdn::DiffuseFdnReverb core(kRate, 100.0f, 1.0f);
    constexpr int kDelay = 100;
    for (std::size_t i = 0; i < diffusefdn::kChannels; ++i) {
        core.currentDelay[i] = core.targetDelay[i] = static_cast<float>(kDelay);
        core.shelves[i].setGainPiDB(0.0f);
    }
    core.depth = core.depthTarget = 0.0f;
    // The lines are read before the sample is written, so a pass takes the delay plus one sample.
    constexpr int kPass = kDelay + 1;
    std::vector<Frame> passes;
    for (int n = 0; n <= 6 * kPass; ++n) {
        const Frame y = core.processFeedback(n == 0 ? Frame{1.0f, 0, 0, 0, 0, 0, 0, 0} : Frame{});
        if (n > 0 && n % kPass == 0) {
            passes.push_back(y);
        }
    }
    ASSERT_EQ(passes.size(), 6u);
    for (std::size_t p = 0; p < passes.size(); ++p) {
        double energy = 0.0;
        for (std::size_t i = 0; i < diffusefdn::kChannels; ++i) {
            const float want = p % 2 == 0 ? (i == 0 ? 1.0f : 0.0f) : (i == 0 ? 0.75f : -0.25f);
            EXPECT_EQ(passes[p][i], want) << "pass " << p + 1 << " line " << i;
            energy += static_cast<double>(passes[p][i]) * passes[p][i];
        }
        EXPECT_NEAR(energy, 1.0, 1e-4) << "pass " << p + 1;
    }
}
// The network's sample step against its steps written out, bit for bit, from lines, shelves and sines
// of our own built as the core builds and the owner sets them, with a feedback of 0.8, the line
// delays gliding to 0.7 of their base, the sweep depth gliding toward 30 samples and the shelves
// damped: for each line in turn its delay's glide step, one depth glide step, the line's sine at that
// depth added to the delay, the read a + (b - a) f through the line's shelf; then h = -0.25 x the
// sum of the eight reads (in double), and each line written (read + h) x feedback + its input.
TEST(DiffuseFdnReverb, TheNetworkStepIsItsStepsWhileTheDelaysAndTheDepthGlide) {
    diffusefdn::DiffuseFdnReverb core(kRate, 100.0f, 0.997f);
    core.feedback = 0.8f;
    core.depthTarget = 30.0f;
    std::vector<diffusefdn::PowerOfTwoDelay> lines;
    std::vector<FirstOrderShelf> shelves;
    std::vector<LfoSine> sines;
    Frame current{};
    Frame target{};
    const auto length =
        static_cast<std::uint32_t>(static_cast<int>(std::pow(2.0f, 7.0f / 8.0f) * 100.0f * 0.001f * kRate * 2.0f) + 4);
    for (std::size_t i = 0; i < diffusefdn::kChannels; ++i) {
        core.targetDelay[i] = core.baseDelay[i] * 0.7f;
        core.shelves[i].setCenterFreqHz(8000.0f);
        core.shelves[i].setGainPiDB(-4.0f);
        core.lfos[i].setFreq(1.3f);
        current[i] = std::pow(2.0f, static_cast<float>(i) / 8.0f) * 100.0f * 0.001f * kRate;
        target[i] = current[i] * 0.7f;
        lines.emplace_back(length);
        shelves.emplace_back(1, kRate, 0.0f, -3.0f, 13000.0f);
        shelves.back().setCenterFreqHz(8000.0f);
        shelves.back().setGainPiDB(-4.0f);
        sines.emplace_back(1.0f, 0.0f, kRate, 1.0f, 0.0f);
        sines.back().setFreq(1.3f);
    }
    float depth = 0.0f;
    double energy = 0.0;
    for (int n = 0; n < 30000; ++n) {
        Frame x{};
        if (n < 2000) {
            for (std::size_t i = 0; i < x.size(); ++i) {
                x[i] = noiseAt(n * 8 + static_cast<int>(i));
            }
        }
        const Frame got = core.processFeedback(x);
        Frame y{};
        for (std::size_t i = 0; i < y.size(); ++i) {
            current[i] += (target[i] - current[i]) * 0.001f;
            depth += (30.0f - depth) * 0.001f;
            sines[i].setAmplitude(depth);
            const float position = current[i] + sines[i].process();
            const auto whole = static_cast<std::int32_t>(position);
            y[i] = shelves[i].process(lines[i].readAt(whole, position - static_cast<float>(whole)));
        }
        double sum = 0.0;
        for (float v : y) {
            sum += v;
        }
        const auto h = static_cast<float>(-0.25 * sum);
        for (std::size_t i = 0; i < y.size(); ++i) {
            lines[i].write((y[i] + h) * 0.8f + x[i]);
            ASSERT_EQ(got[i], y[i]) << "sample " << n << " line " << i;
            energy += n > 20000 ? static_cast<double>(y[i]) * y[i] : 0.0;
        }
    }
    EXPECT_EQ(core.depth, depth);
    EXPECT_GT(energy, 1e-6) << "the lines still ring after two passes";
}

// The core's built shelves (0 dB at DC, -3 dB at Nyquist, centre 13,000 Hz): each line's shelf gives
// the bits of one built so. Delays and the sweep depth glide by 0.001 of the way a step: a stage once
// a sample, the network's depth once for each of its eight lines.
TEST(DiffuseFdnReverb, TheBuiltShelvesAndTheGlides) {
    diffusefdn::DiffuseFdnReverb core(kRate, 100.0f, 0.997f);
    for (std::size_t i = 0; i < diffusefdn::kChannels; ++i) {
        FirstOrderShelf built = core.shelves[i];
        FirstOrderShelf reference(1, kRate, 0.0f, -3.0f, 13000.0f);
        for (int n = 0; n < 200; ++n) {
            const float x = std::sin(0.9f * static_cast<float>(n)) + (n % 5 == 0 ? 0.5f : 0.0f);
            ASSERT_EQ(built.process(x), reference.process(x)) << "line " << i << " sample " << n;
        }
    }
    diffusefdn::DiffusionStage stage(1);
    const float from = stage.currentDelay[3];
    stage.targetDelay[3] = 0.6f * from;
    stage.process(Frame{});
    EXPECT_FLOAT_EQ(stage.currentDelay[3], from + (0.6f * from - from) * 0.001f);

    core.depthTarget = 40.0f;
    const float line = core.currentDelay[5];
    core.targetDelay[5] = line + 100.0f;
    core.processFeedback(Frame{});
    EXPECT_FLOAT_EQ(core.currentDelay[5], line + 100.0f * 0.001f);
    // The glide's closed form in double, against the float smoother that steps it.
    EXPECT_NEAR(core.depth, 40.0 * (1.0 - std::pow(0.999, 8.0)), 1e-5);

    // Each line's sine is built at 1 Hz, phase 0, amplitude 1, offset 0.
    const diffusefdn::DiffuseFdnReverb fresh(kRate, 100.0f, 0.997f);
    ASSERT_EQ(fresh.lfos.size(), diffusefdn::kChannels);
    for (const LfoSine& lfo : fresh.lfos) {
        EXPECT_EQ(lfo.getFreq(), 1.0f);
        EXPECT_EQ(lfo.getPhase(), 0.0f);
        EXPECT_EQ(lfo.getAmplitude(), 1.0f);
        EXPECT_EQ(lfo.getOffset(), 0.0f);
    }
}

// A gate is built closed with its levels at -60 dB (close) and -40 dB (open) and follows the key's
// magnitude through a one-pole low-pass of 1 ms time constant: a key step to 0.02 opens it on the
// sample where that envelope first reaches 0.01.
TEST(ReverbGate, ItIsBuiltAtItsLevelsAndDetectsWithAOneMillisecondLowPass) {
    diffusefdn::ReverbGate gate(kRate, 0.1f);
    EXPECT_FLOAT_EQ(gate.getOpenLevel(), 0.01f);
    EXPECT_FLOAT_EQ(gate.getCloseLevel(), 0.001f);
    const double a = 1.0 - std::exp(-1.0 / (0.001 * kRate));
    double envelope = 0.0;
    int expected = -1;
    int opened = -1;
    for (int n = 0; n < 200; ++n) {
        const float key = n % 2 == 0 ? 0.02f : -0.02f;
        envelope += a * (0.02 - envelope);
        if (expected < 0 && envelope >= 0.01) {
            expected = n;
        }
        if (gate.process(key, 1.0f) != 0.0f && opened < 0) {
            opened = n;
        }
    }
    EXPECT_GT(expected, 20);
    EXPECT_EQ(opened, expected);

    // Its threshold and hysteresis start at 0 dB: a threshold alone puts both levels on it, a
    // hysteresis alone puts them that far either side of 0 dB.
    diffusefdn::ReverbGate thresholdOnly(kRate, 0.1f), hysteresisOnly(kRate, 0.1f);
    thresholdOnly.setThresholdDb(-50.0f);
    hysteresisOnly.setHysteresisDb(10.0f);
    EXPECT_FLOAT_EQ(thresholdOnly.getOpenLevel(), std::pow(10.0f, -50.0f / 20.0f));
    EXPECT_FLOAT_EQ(thresholdOnly.getCloseLevel(), std::pow(10.0f, -50.0f / 20.0f));
    EXPECT_FLOAT_EQ(hysteresisOnly.getOpenLevel(), std::pow(10.0f, 10.0f / 20.0f));
    EXPECT_FLOAT_EQ(hysteresisOnly.getCloseLevel(), std::pow(10.0f, -10.0f / 20.0f));

    // Once open its gain glides from 0 toward 1 one step a sample with the time constant it is built
    // with: 1 - exp(-n / (0.1 fs)) of the way after n samples, 1 - 1/e after 0.1 s.
    diffusefdn::ReverbGate open(kRate, 0.1f);
    open.setThresholdDb(-INFINITY);
    float out = 0.0f;
    const int n = static_cast<int>(0.1f * kRate);
    for (int i = 1; i <= n; ++i) {
        out = open.process(0.0f, 1.0f);
        if (i == 441 || i == 2205) {
            // The glide's closed form in double, against the float smoother that steps it.
            EXPECT_NEAR(out, 1.0 - std::exp(-i / (0.1 * kRate)), 2e-5) << "after " << i << " samples";
        }
    }
    // The glide's closed form in double, against the float smoother that steps it.
    EXPECT_NEAR(out, 1.0 - std::exp(-1.0), 2e-5);
}

TEST(ReverbGate, ItOpensAndClosesAtThresholdPlusAndMinusTheHysteresis) {
    diffusefdn::ReverbGate gate(kRate, 0.001f);
    gate.setThresholdDb(-50.0f);
    gate.setHysteresisDb(20.0f);
    const auto settle = [&](float keyDb) {
        const float key = std::pow(10.0f, keyDb / 20.0f);
        float out = 0.0f;
        for (int n = 0; n < 2000; ++n) {
            out = gate.process(n % 2 == 0 ? key : -key, 1.0f);
        }
        return out;
    };
    EXPECT_NEAR(settle(-35.0f), 0.0f, 1e-3f) << "between the levels a closed gate stays closed";
    EXPECT_NEAR(settle(-29.0f), 1.0f, 1e-3f) << "opens at -30 dB";
    EXPECT_NEAR(settle(-65.0f), 1.0f, 1e-3f) << "between the levels an open gate stays open";
    EXPECT_NEAR(settle(-71.0f), 0.0f, 1e-3f) << "closes at -70 dB";
    gate.setThresholdDb(-INFINITY);
    EXPECT_NEAR(settle(-200.0f), 1.0f, 1e-3f) << "minus infinity keeps it open";
}

// The block form gates each sample as the sample form does.
TEST(ReverbGate, TheBlockFormGatesAsTheSampleForm) {
    diffusefdn::ReverbGate block(kRate, 0.01f), sample(kRate, 0.01f);
    for (diffusefdn::ReverbGate* g : {&block, &sample}) {
        g->setThresholdDb(-50.0f);
        g->setHysteresisDb(10.0f);
    }
    std::vector<float> key(3000), x(3000), out(3000);
    for (std::size_t n = 0; n < key.size(); ++n) {
        key[n] = (n < 1000 || n > 2000 ? 0.05f : 1e-5f) * std::sin(0.03f * static_cast<float>(n));
        x[n] = std::cos(0.011f * static_cast<float>(n));
    }
    block.processBlock(key.data(), x.data(), out.data(), static_cast<int>(key.size()));
    for (std::size_t n = 0; n < key.size(); ++n) {
        ASSERT_EQ(out[n], sample.process(key[n], x[n])) << n;
    }
}

// SynthWave picks the voices' waveform (0 as built): with the synthesis layer fully in, a steady tone
// resynthesised with waveform 2 sounds apart from waveform 0, and waveform 0 set plays as built.
TEST(Cirrostratus, SynthWaveChangesTheResynthesisedVoices) {
    const auto run = [](int wave) {
        Cirrostratus c(kBlock, kRate);
        c.setMix(1.0f, true);
        c.setSynthesis(1.0f, true);
        if (wave >= 0) {
            c.setSynthWave(wave);
        }
        std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock), all;
        for (int b = 0; b < 150; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                l[i] = r[i] = 0.3f * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(b * kBlock + i) / kRate);
            }
            c.process(l.data(), r.data(), outL.data(), outR.data());
            all.insert(all.end(), outL.begin(), outL.end());
        }
        return all;
    };
    const std::vector<float> built = run(-1);
    EXPECT_EQ(run(0), built);
    EXPECT_NE(run(2), built);
}

// The band-tracking voices' table: each voice's band centre (Hz) and band-filter Q, voice 0 first,
// as the reverb's voices are tuned, and the oscillator parameter every voice is built with.
TEST(Cirrostratus, TheVoiceTableHoldsEachVoicesCentreAndQ) {
    const float stated[tables::kCirrostratusVoices][2] = {
        {26.6f, 5.775f},    {36.1f, 7.42f},      {46.1f, 8.98f},      {56.66f, 10.454f},   {67.81f, 11.853f},
        {79.58f, 13.178f},  {92.0f, 14.433f},    {105.101f, 15.623f}, {120.0f, 16.749f},   {133.56f, 17.817f},
        {148.97f, 18.828f}, {165.25f, 19.786f},  {182.43f, 20.694f},  {200.56f, 21.554f},  {225.703f, 22.368f},
        {239.91f, 23.14f},  {261.23f, 23.871f},  {283.74f, 24.564f},  {307.5f, 25.22f},    {332.58f, 25.842f},
        {359.05f, 26.431f}, {387.05f, 26.989f},  {416.5f, 27.518f},   {447.6f, 28.019f},   {480.5f, 28.493f},
        {515.2f, 28.943f},  {536.91f, 18.251f},  {598.42f, 18.656f},  {665.49f, 19.028f},  {738.62f, 19.37f},
        {818.36f, 19.683f}, {905.293f, 19.97f},  {1000.08f, 20.233f}, {1103.44f, 20.475f}, {1216.13f, 20.696f},
        {1339.0f, 20.899f}, {1472.97f, 21.086f}, {1619.04f, 21.257f},
    };
    for (std::size_t v = 0; v < static_cast<std::size_t>(tables::kCirrostratusVoices); ++v) {
        EXPECT_EQ(tables::kCirrostratusVoiceBands[v][0], stated[v][0]) << "voice " << v;
        EXPECT_EQ(tables::kCirrostratusVoiceBands[v][1], stated[v][1]) << "voice " << v;
    }
    // Every voice, running or not, is tuned to its row and plays its oscillator with parameter 2.5.
    const Cirrostratus c(kBlock, kRate);
    for (int v = 0; v < tables::kCirrostratusVoices; ++v) {
        EXPECT_EQ(c.getVoice(v).getCentre(), stated[v][0]) << "voice " << v;
        EXPECT_EQ(c.getVoice(v).getQ(), stated[v][1]) << "voice " << v;
        EXPECT_EQ(c.getVoice(v).getOsc(0).getAmplitude(), 2.5f) << "voice " << v;
    }
}

TEST(Cirrostratus, ControlsFollowTheirCurves) {
    Cirrostratus c(kBlock, kRate);
    CirrostratusLite lite(kBlock, kRate);
    const float t35at0 = StandardTaper("t35").calc(0.0f);
    EXPECT_NEAR(cornerOf(c.getLowCutFilter(true)), 10.0f + 9990.0f * StandardTaper("t20").calc(0.22f), 0.01f);
    // The construction settings, each to its last decimal place: low cut 569.69 Hz; Decay 0.67, "t20r" 0.8835,
    // feedback 0.8925 and size factor 0.9534.
    EXPECT_NEAR(cornerOf(c.getLowCutFilter(true)), 569.69f, 0.005f);
    EXPECT_NEAR(StandardTaper("t20r").calc(0.67f), 0.8835f, 5e-5f);
    EXPECT_NEAR(c.getCore().feedback, 0.8925f, 5e-5f);
    EXPECT_NEAR(c.getCore().sizeFactor, 0.9534f, 5e-5f);
    EXPECT_FLOAT_EQ(c.getCore().depthTarget, 26.0f);
    EXPECT_FLOAT_EQ(c.getLfoRateHz(), 0.55f);
    // As built, before any setter: damping at 0 (22,000 Hz, 0 dB on the shelves), the high cut at
    // 22,000 Hz, the gate always open (open level 0), and the lite reverb likewise.
    const float poleAt22000 = OnePoleLpfWithZero(22000.0f, kRate, kBlock).pole();
    expectCoreShelves(c, 22000.0f, 0.0f, "as built");
    EXPECT_EQ(c.getHighCutFilter(true).pole(), poleAt22000);
    EXPECT_EQ(c.getGate().getOpenLevel(), 0.0f);
    expectCoreShelves(lite, 22000.0f, 0.0f, "lite as built");
    EXPECT_EQ(lite.getHighCutFilter(true).pole(), poleAt22000);
    EXPECT_EQ(lite.getGate().getOpenLevel(), 0.0f);
    EXPECT_NEAR(cornerOf(lite.getLowCutFilter(true)), 569.69f, 0.005f);
    // Both cores are built on a 100 ms base: line 0 at 4410 samples, line 7 at 2^(7/8) of it.
    for (const diffusefdn::DiffuseFdnReverb* core : {&c.getCore(), &lite.getCore()}) {
        EXPECT_EQ(core->baseDelayMs, 100.0f);
        EXPECT_NEAR(core->baseDelay[0], 4410.0f, 0.01f);
        EXPECT_NEAR(core->baseDelay[7], 8088.0f, 0.05f);
    }
    EXPECT_NEAR(lite.getCore().feedback, 0.8925f, 5e-5f);
    EXPECT_FLOAT_EQ(lite.getCore().depthTarget, 26.0f);
    EXPECT_FLOAT_EQ(lite.getLfoRateHz(), 0.55f);
    expectSetterCases(
        {
            {"Mix 0.5, dry", [&] { c.setMix(0.5f, true); }, [&] { return c.getDryTarget(); }, 1.0f},
            {"Mix 0.5, wet", [] {}, [&] { return c.getWetTarget(); }, 1.0f},
            {"Mix 0, wet", [&] { c.setMix(0.0f, true); }, [&] { return c.getWetTarget(); }, t35at0},
            {"Mix 0.25, wet", [&] { c.setMix(0.25f, false); }, [&] { return c.getWetTarget(); }, 0.35f},
            {"Mix 0.25, dry", [] {}, [&] { return c.getDryTarget(); }, 1.0f},
            {"Mix 0.75, dry", [&] { c.setMix(0.75f, false); }, [&] { return c.getDryTarget(); }, 0.35f},
            {"Mix 0.75, wet", [] {}, [&] { return c.getWetTarget(); }, 1.0f},
            {"Mix 1, dry", [&] { c.setMix(1.0f, true); }, [&] { return c.getDryTarget(); }, t35at0},
            {"Lite Mix 0.25, wet", [&] { lite.setMix(0.25f, false); }, [&] { return lite.getWetTarget(); }, 0.35f},
            {"Lite Mix 0.25, dry", [] {}, [&] { return lite.getDryTarget(); }, 1.0f},
            {"Lite Mix 0.5, dry", [&] { lite.setMix(0.5f, true); }, [&] { return lite.getDryTarget(); }, 1.0f},
            {"Lite Mix 0.5, wet", [] {}, [&] { return lite.getWetTarget(); }, 1.0f},
            {"Lite Mix 0.75, dry", [&] { lite.setMix(0.75f, false); }, [&] { return lite.getDryTarget(); }, 0.35f},
            {"Lite Mix 0.75, wet", [] {}, [&] { return lite.getWetTarget(); }, 1.0f},
            {"Lite Mix 0, wet", [&] { lite.setMix(0.0f, true); }, [&] { return lite.getWetTarget(); }, t35at0},
            {"Gate 0.5, open", [&] { c.setGate(0.5f); }, [&] { return c.getGate().getOpenLevel(); },
             std::pow(10.0f, -1.5f)},
            {"Gate 0.5, close", [] {}, [&] { return c.getGate().getCloseLevel(); }, std::pow(10.0f, -3.5f)},
            {"Gate 1, open", [&] { c.setGate(1.0f); }, [&] { return c.getGate().getOpenLevel(); }, 10.0f},
            {"Gate 0.005, open", [&] { c.setGate(0.005f); }, [&] { return c.getGate().getOpenLevel(); }, 0.0f},
            {"HighCut 1", [&] { c.setHighCut(1.0f); }, [&] { return cornerOf(c.getHighCutFilter(true)); }, 50.0f},
            {"HighCut 0.5", [&] { c.setHighCut(0.5f); }, [&] { return cornerOf(c.getHighCutFilter(true)); }, 1147.5f},
            {"LowCut 1", [&] { c.setLowCut(1.0f); }, [&] { return cornerOf(c.getLowCutFilter(true)); }, 10000.0f},
            {"LowCut 0", [&] { c.setLowCut(0.0f); }, [&] { return cornerOf(c.getLowCutFilter(true)); }, 10.0f},
            {"HighCut 0", [&] { c.setHighCut(0.0f); }, [&] { return cornerOf(c.getHighCutFilter(true)); }, 22000.0f},
            {"Modulation 0, depth", [&] { c.setModulation(0.0f); }, [&] { return c.getCore().depthTarget; }, 2.0f},
            {"Modulation 0, rate", [] {}, [&] { return c.getLfoRateHz(); }, 0.1f},
            {"Modulation 0.5, depth", [&] { c.setModulation(0.5f); }, [&] { return c.getCore().depthTarget; }, 50.0f},
            {"Modulation 0.5, rate", [] {}, [&] { return c.getLfoRateHz(); }, 1.0f},
            {"Modulation 1, depth", [&] { c.setModulation(1.0f); }, [&] { return c.getCore().depthTarget; }, 50.0f},
            {"Modulation 1, rate", [] {}, [&] { return c.getLfoRateHz(); }, 3.33f},
            {"Modulation 0.75, depth", [&] { c.setModulation(0.75f); }, [&] { return c.getCore().depthTarget; }, 50.0f},
            {"Modulation 0.75, rate", [] {}, [&] { return c.getLfoRateHz(); }, 2.165f},
            {"Decay 0, feedback", [&] { lite.setDecay(0.0f); }, [&] { return lite.getCore().feedback; }, 0.1f},
            {"Decay 0, size", [] {}, [&] { return lite.getCore().sizeFactor; }, 0.6f},
            {"Decay 1, feedback", [&] { lite.setDecay(1.0f); }, [&] { return lite.getCore().feedback; }, 0.997f},
            {"Decay 1, size", [] {}, [&] { return lite.getCore().sizeFactor; }, 1.0f},
            // Past 0..1 the law goes on, up to where the feedback would reach 1 or -1.
            {"Decay 1.01 goes on", [&] { lite.setDecay(1.01f); }, [&] { return lite.getCore().feedback; },
             0.1f + 0.897f * StandardTaper("t20r").calc(1.01f)},
            {"Decay -0.03 goes on", [&] { lite.setDecay(-0.03f); }, [&] { return lite.getCore().feedback; },
             0.1f + 0.897f * StandardTaper("t20r").calc(-0.03f)},
            {"Decay 9 held under 1", [&] { lite.setDecay(9.0f); }, [&] { return lite.getCore().feedback; },
             0.99999988f},
            {"Decay -9 held above -1", [&] { lite.setDecay(-9.0f); }, [&] { return lite.getCore().feedback; },
             -0.9999982f},
            {"Decay -9, size", [] {}, [&] { return lite.getCore().sizeFactor; }, 0.6f + 0.4f * -1.2263079f},
            {"Synthesis 1, input", [&] { c.setSynthesis(1.0f, true); }, [&] { return c.getReverbInputTarget(); },
             t35at0},
            {"Synthesis 1, synth", [] {}, [&] { return c.getSynthLevelTarget(); }, 1.0f},
            // Between its ends the law is the mix's: the synth side down the taper below 0.5, the
            // reverb input side above it, both whole at 0.5.
            {"Synthesis 0.25, synth", [&] { c.setSynthesis(0.25f, false); }, [&] { return c.getSynthLevelTarget(); },
             0.35f},
            {"Synthesis 0.25, input", [] {}, [&] { return c.getReverbInputTarget(); }, 1.0f},
            {"Synthesis 0.5, synth", [&] { c.setSynthesis(0.5f, true); }, [&] { return c.getSynthLevelTarget(); }, 1.0f},
            {"Synthesis 0.5, input", [] {}, [&] { return c.getReverbInputTarget(); }, 1.0f},
            {"Synthesis 0.75, input", [&] { c.setSynthesis(0.75f, false); }, [&] { return c.getReverbInputTarget(); },
             0.35f},
            {"Synthesis 0.75, synth", [] {}, [&] { return c.getSynthLevelTarget(); }, 1.0f},
            {"SynthPitch -12", [&] { c.setSynthPitch(-12.0f); }, [&] { return c.getPitchRatio(); }, 0.5f},
            // The synth pitch and low-pass take their values as sent; a low-pass whose tan(pi f/fs)
            // is negative (half the sample rate up to the rate) would be unstable and is refused;
            // past the rate the tangent is positive again and the aliased cutoff is taken.
            {"SynthPitch 24", [&] { c.setSynthPitch(24.0f); }, [&] { return c.getPitchRatio(); }, 4.0f},
            {"SynthPitch -36", [&] { c.setSynthPitch(-36.0f); }, [&] { return c.getPitchRatio(); }, 0.125f},
            {"SynthFiltFc 22000", [&] { c.setSynthFiltFc(22000.0f); }, [&] { return c.getSynthFilterHz(); }, 22000.0f},
            {"SynthFiltFc 10", [&] { c.setSynthFiltFc(10.0f); }, [&] { return c.getSynthFilterHz(); }, 10.0f},
            {"SynthFiltFc -5 stops at 0 Hz", [&] { c.setSynthFiltFc(-5.0f); }, [&] { return c.getSynthFilterHz(); },
             0.0f},
            {"SynthFiltFc fs/2 refused",
             [&] {
                 c.setSynthFiltFc(9000.0f);
                 c.setSynthFiltFc(0.5f * kRate);
             },
             [&] { return c.getSynthFilterHz(); }, 9000.0f},
            {"SynthFiltFc 1.5 fs/2 refused",
             [&] {
                 c.setSynthFiltFc(9000.0f);
                 c.setSynthFiltFc(0.75f * kRate);
             },
             [&] { return c.getSynthFilterHz(); }, 9000.0f},
            {"SynthFiltFc 50 kHz past the rate is taken", [&] { c.setSynthFiltFc(50000.0f); },
             [&] { return c.getSynthFilterHz(); }, 50000.0f},
            // Past the knob's travel the laws go on; the cut corners stop at 0 Hz.
            {"Mix 2, dry below 0", [&] { c.setMix(2.0f, true); }, [&] { return c.getDryTarget(); },
             StandardTaper("t35").calc(-2.0f)},
            {"a NaN mix is refused", [&] { c.setMix(std::numeric_limits<float>::quiet_NaN(), true); },
             [&] { return c.getDryTarget(); }, StandardTaper("t35").calc(-2.0f)},
            // Infinities reach the laws too: the far side's gain ends at "t35" of minus infinity.
            {"Mix +inf, dry", [&] { c.setMix(std::numeric_limits<float>::infinity(), true); },
             [&] { return c.getDryTarget(); }, StandardTaper("t35").calc(-std::numeric_limits<float>::infinity())},
            {"Synthesis -inf, synth", [&] { c.setSynthesis(-std::numeric_limits<float>::infinity(), false); },
             [&] { return c.getSynthLevelTarget(); },
             StandardTaper("t35").calc(-std::numeric_limits<float>::infinity())},
            {"HighCut +inf stops at 0 Hz",
             [&] {
                 c.setHighCut(0.5f);
                 c.setHighCut(std::numeric_limits<float>::infinity());
             },
             [&] { return cornerOf(c.getHighCutFilter(true)); }, 0.0f},
            {"LowCut +inf, an infinite corner", [&] { c.setLowCut(std::numeric_limits<float>::infinity()); },
             [&] { return std::isinf(cornerOf(c.getLowCutFilter(true))) ? 1.0f : 0.0f; }, 1.0f},
            {"Gate 1.5, open", [&] { c.setGate(1.5f); }, [&] { return c.getGate().getOpenLevel(); },
             std::pow(10.0f, 3.5f)},
            {"LowCut 1.1", [&] { c.setLowCut(1.1f); }, [&] { return cornerOf(c.getLowCutFilter(true)); },
             10.0f + 9990.0f * StandardTaper("t20").calc(1.1f)},
            {"LowCut -1 stops at 0 Hz", [&] { c.setLowCut(-1.0f); }, [&] { return cornerOf(c.getLowCutFilter(true)); }, 0.0f},
        },
        5e-4f, 2e-5f);
    // The damping curves at their points, between them and past the end (which reads the end's point).
    const struct {
        float knob;
        float hz;
        float db;
    } damping[] = {{0.25f, 15000.0f, -2.0f}, {1.0f, 3000.0f, -7.0f},  {0.5f, 8000.0f, -4.0f},
                   {0.0f, 22000.0f, 0.0f},   {0.75f, 5500.0f, -5.5f}, {3.0f, 3000.0f, -7.0f}};
    for (const auto& d : damping) {
        c.setDamping(d.knob);
        expectCoreShelves(c, d.hz, d.db, "Damping " + std::to_string(d.knob));
    }
    // The decay holds keep the loop gain inside 1 either way, for any knob, infinities too.
    for (const float knob :
         {9.0f, std::numeric_limits<float>::infinity(), -9.0f, -std::numeric_limits<float>::infinity()}) {
        lite.setDecay(knob);
        EXPECT_LT(std::fabs(lite.getCore().feedback), 1.0f) << knob;
    }

    // The gate's threshold law starts at the knob's 0.01: there it is -99 dB (opening at -79 dB,
    // closing at -119 dB), just below it the gate is open at every level.
    const struct {
        float knob;
        float openDb;
    } gates[] = {{0.0099f, -1000.0f}, {0.01f, -79.0f}, {0.02f, -78.0f}};
    for (const auto& g : gates) {
        c.setGate(g.knob);
        if (g.openDb < -999.0f) {
            EXPECT_EQ(c.getGate().getOpenLevel(), 0.0f) << g.knob;
            EXPECT_EQ(c.getGate().getCloseLevel(), 0.0f) << g.knob;
        } else {
            EXPECT_NEAR(c.getGate().getOpenLevel(), std::pow(10.0f, g.openDb / 20.0f),
                        1e-4f * std::pow(10.0f, g.openDb / 20.0f))
                << g.knob;
            EXPECT_NEAR(c.getGate().getCloseLevel(), std::pow(10.0f, (g.openDb - 40.0f) / 20.0f),
                        1e-4f * std::pow(10.0f, (g.openDb - 40.0f) / 20.0f))
                << g.knob;
        }
    }
}

// The lite reverb at mix 1, against its own network run here: the input vector (left, right, ...)
// through the four stages and the network, the reverb's sides a quarter of the even and of the odd
// mixed channels, gated by each side's dry input, then the wet gain lifted by 1.2 through the
// 22,000 Hz high cut and the low cut. With the gate open always, and with Gate 0.5 (opening at
// -30 dB) and a right input near -60 dB: each side's gate follows its own input, so the left
// return sounds while the right one, carrying the left's reverb too, stays shut.
TEST(CirrostratusLite, TheReturnIsAQuarterOfEachSidesChannelsLiftedBy1Point2) {
    for (const bool gated : {false, true}) {
        SCOPED_TRACE(gated ? "gate 0.5, right input quiet" : "gate open");
        CirrostratusLite lite(kBlock, kRate);
        lite.setMix(1.0f, true);
        if (gated) {
            lite.setGate(0.5f);
        }
        diffusefdn::DiffuseFdnReverb core = lite.getCore();
        diffusefdn::ReverbGate gateL = lite.getGate();
        diffusefdn::ReverbGate gateR = lite.getGate();
        OnePoleLpfWithZero highCutL(22000.0f, kRate, kBlock), highCutR(22000.0f, kRate, kBlock);
        OnePoleHpf lowCutL(550.0f, kRate, kBlock), lowCutR(550.0f, kRate, kBlock);
        highCutL.setFreq(22000.0f);
        highCutR.setFreq(22000.0f);
        const float builtLowHz = 10.0f + 9990.0f * StandardTaper("t20").calc(0.22f);
        lowCutL.setFreq(builtLowHz);
        lowCutR.setFreq(builtLowHz);
        const float rightScale = gated ? 0.001f : 0.5f;
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        double energy = 0.0;
        double energyRight = 0.0;
        double reverbRight = 0.0;
        for (int b = 0; b < 60; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const int n = b * kBlock + i;
                // The gated run keeps the left input going, so that its gate stays open.
                inL[static_cast<std::size_t>(i)] = n < 300 || gated ? noiseAt(n) : 0.0f;
                inR[static_cast<std::size_t>(i)] = n < 300 || gated ? rightScale * noiseAt(n + 77) : 0.0f;
            }
            lite.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                const float l = inL[static_cast<std::size_t>(i)];
                const float r = inR[static_cast<std::size_t>(i)];
                const Frame s0 = core.stages[0].process({l, r, l, r, l, r, l, r});
                const Frame s1 = core.stages[1].process(s0);
                const Frame s2 = core.stages[2].process(s1);
                const Frame s3 = core.stages[3].process(s2);
                const Frame net = core.processFeedback(s3);
                Frame z{};
                for (std::size_t c = 0; c < z.size(); ++c) {
                    z[c] = s0[c] + s1[c] + s2[c] + s3[c] + net[c];
                }
                const float reverbR = 0.25f * (z[1] + z[3] + z[5] + z[7]);
                const float gl = gateL.process(l, 0.25f * (z[0] + z[2] + z[4] + z[6]));
                const float gr = gateR.process(r, reverbR);
                const float wantL = lowCutL.process(highCutL.process(1.2f * gl));
                const float wantR = lowCutR.process(highCutR.process(1.2f * gr));
                ASSERT_EQ(outL[static_cast<std::size_t>(i)], wantL) << b << " " << i;
                ASSERT_EQ(outR[static_cast<std::size_t>(i)], wantR) << b << " " << i;
                energy += static_cast<double>(wantL) * wantL;
                energyRight +=
                    static_cast<double>(outR[static_cast<std::size_t>(i)]) * outR[static_cast<std::size_t>(i)];
                reverbRight += static_cast<double>(reverbR) * reverbR;
            }
        }
        EXPECT_GT(energy, 1e-3);
        if (gated) {
            EXPECT_GT(reverbRight, 1e-3) << "the right side's reverb carries the left input";
            EXPECT_LT(energyRight, 1e-6 * energy) << "yet its gate, keyed by the quiet right input, stays shut";
        }
    }
}

// Cirrostratus builds its synth layer with both synth filters at 13,000 Hz and Q 0.1.
// synthSample is the sum, in voice order, of voices 3 to 36 for one input sample: a tone at the
// centres of voices 2 and 37 (46.1 and 1619.04 Hz), which a wider sum would take in, and one
// between them.
TEST(Cirrostratus, SynthSampleSumsVoicesThreeToThirtySix) {
    Cirrostratus c(kBlock, kRate);
    const Cirrostratus twin(kBlock, kRate);
    std::vector<SynthVoice> voices;
    for (int v = 0; v < 38; ++v) {
        voices.push_back(twin.getVoice(v));
    }
    float loudest = 0.0f;
    for (int n = 0; n < 8000; ++n) {
        const float t = static_cast<float>(n) / kRate;
        const float x = 0.3f * std::sin(2.0f * 3.14159265f * 46.1f * t) +
                        0.3f * std::sin(2.0f * 3.14159265f * 1619.04f * t) +
                        0.3f * std::sin(2.0f * 3.14159265f * 400.0f * t);
        float sum = 0.0f;
        for (int v = 3; v <= 36; ++v) {
            sum += voices[static_cast<std::size_t>(v)].processSimple(x);
        }
        const float got = c.synthSample(x);
        ASSERT_EQ(got, sum) << n;
        loudest = std::max(loudest, std::fabs(got));
    }
    EXPECT_GT(loudest, 0.0f);
}

// SynthPitch and SynthWave reach voices 0 to 36 and leave voice 37 as built: at SynthPitch -12 each
// of those voices plays, bit for bit, as a voice of a fresh reverb given the ratio 0.5 (half the
// tracked band frequency), voice 37 as the fresh one; SynthWave 2 sets those voices' waveform only
// (voice 37 keeps the waveform it is built with).
TEST(Cirrostratus, SynthPitchAndWaveReachVoicesZeroToThirtySix) {
    Cirrostratus c(kBlock, kRate);
    const Cirrostratus fresh(kBlock, kRate);
    c.setSynthPitch(-12.0f);
    c.setSynthWave(2);
    int apart = 0;
    for (int v = 0; v < tables::kCirrostratusVoices; ++v) {
        const bool reached = v <= 36;
        EXPECT_EQ(c.getVoice(v).getOsc(0).getWaveform(), reached ? 2 : fresh.getVoice(v).getOsc(0).getWaveform())
            << "voice " << v;
        SynthVoice voice = c.getVoice(v);
        SynthVoice halved = fresh.getVoice(v);
        SynthVoice unchanged = fresh.getVoice(v);
        if (reached) {
            halved.setOscWaveform1(2);
            unchanged.setOscWaveform1(2);
            halved.setPitchRatio1(0.5f);
        }
        const float hz = tables::kCirrostratusVoiceBands[static_cast<std::size_t>(v)][0];
        bool differs = false;
        for (int n = 0; n < 6000; ++n) {
            const float x = 0.4f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(n) / kRate);
            const float got = voice.processSimple(x);
            ASSERT_EQ(got, halved.processSimple(x)) << "voice " << v << " sample " << n;
            differs = differs || got != unchanged.processSimple(x);
        }
        apart += differs ? 1 : 0;
    }
    EXPECT_GT(apart, 30) << "the ratio is heard";
}

TEST(Cirrostratus, TheSynthFiltersAreBuiltAt13000Hz) {
    Cirrostratus c(kBlock, kRate);
    EXPECT_EQ(c.getSynthFilterHz(), 13000.0f);
    for (int which : {0, 1}) {
        EXPECT_EQ(c.getSynthFilter(which).getFreqHz(), 13000.0f) << which;
        EXPECT_FLOAT_EQ(c.getSynthFilter(which).getQ(), 0.1f) << which;
    }
    // SynthFiltFc moves both filters themselves, the Q staying.
    c.setSynthFiltFc(2500.0f);
    for (int which : {0, 1}) {
        EXPECT_EQ(c.getSynthFilter(which).getFreqHz(), 2500.0f) << which;
        EXPECT_FLOAT_EQ(c.getSynthFilter(which).getQ(), 0.1f) << which;
    }
}

// As built: the four block-rate gains at 0 with their 3.2 ms time constant, gliding toward the mix
// law at 1 (dry 0, wet 1) and the synthesis law at 0 (input 1, synth 0); every voice's attack 0.05 s;
// the gate a 0.1 s glide, playing as a gate built so.
TEST(Cirrostratus, TheBuiltGainsVoiceAttacksAndGateGlide) {
    const Cirrostratus c(kBlock, kRate);
    const float weight = SmoothedValue(TimeConstantSec{0.0032f}, kRate / kBlock).getInputWeight();
    const float targets[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    for (int which = 0; which < 4; ++which) {
        EXPECT_EQ(c.getGainSmoother(which).getInputWeight(), weight) << which;
        EXPECT_EQ(c.getGainSmoother(which).getCurrent(), 0.0f) << which;
        EXPECT_EQ(c.getGainSmoother(which).getTarget(), targets[which]) << which;
    }
    // The light form's two gains glide toward the same mix law at 1.
    const CirrostratusLite lite(kBlock, kRate);
    EXPECT_EQ(lite.getDryTarget(), 0.0f);
    EXPECT_EQ(lite.getWetTarget(), 1.0f);
    // Every voice, voice 37 too (which no synth setter reaches), starts at attack 0.05 s and
    // waveform 0, not at a voice's own built 1 s and waveform 1.
    for (int v = 0; v < tables::kCirrostratusVoices; ++v) {
        EXPECT_NEAR(c.getVoice(v).getAttack(), 0.05f, 5e-6f) << "voice " << v;
        EXPECT_EQ(c.getVoice(v).getOsc(0).getWaveform(), 0) << "voice " << v;
    }
    EXPECT_EQ(SynthVoice(kRate).getOsc(0).getWaveform(), 1) << "the voice's own start";
    Cirrostratus gated(kBlock, kRate);
    gated.setGate(0.5f);
    diffusefdn::ReverbGate built = gated.getGate();
    diffusefdn::ReverbGate own(kRate, 0.1f);
    own.setHysteresisDb(20.0f);
    own.setThresholdDb(-50.0f);
    diffusefdn::ReverbGate slower(kRate, 0.2f);
    slower.setHysteresisDb(20.0f);
    slower.setThresholdDb(-50.0f);
    bool apart = false;
    for (int n = 0; n < 20000; ++n) {
        const float key = n < 8000 ? 0.5f : 0.0f;
        const float got = built.process(key, 1.0f);
        ASSERT_EQ(got, own.process(key, 1.0f)) << n;
        apart = apart || got != slower.process(key, 1.0f);
    }
    EXPECT_TRUE(apart);
}

// Damping and Modulation reach the core itself: every line's shelf gives the bits of one built at
// 13,000 Hz and -3 dB and then moved to the damping curves' centre and gain, and every line's sine
// runs at the rate curve's value; as built (22,000 Hz, 0 dB, 0.55 Hz) and at 0.75 (5500 Hz, -5.5 dB,
// 2.165 Hz), on both reverbs.
template <typename Reverb>
void expectCoreShelvesAndSines(Reverb& reverb, float hz, float db, float rate, const char* what) {
    expectCoreShelves(reverb, hz, db, what);
    for (std::size_t i = 0; i < diffusefdn::kChannels; ++i) {
        EXPECT_FLOAT_EQ(reverb.getCore().lfos[i].getFreq(), rate) << what << ", line " << i;
    }
}

TEST(Cirrostratus, DampingAndModulationReachEveryLinesShelfAndSine) {
    Cirrostratus full(kBlock, kRate);
    CirrostratusLite lite(kBlock, kRate);
    expectCoreShelvesAndSines(full, 22000.0f, 0.0f, 0.55f, "Cirrostratus as built");
    expectCoreShelvesAndSines(lite, 22000.0f, 0.0f, 0.55f, "CirrostratusLite as built");
    full.setDamping(0.75f);
    full.setModulation(0.75f);
    lite.setDamping(0.75f);
    lite.setModulation(0.75f);
    expectCoreShelvesAndSines(full, 5500.0f, -5.5f, 2.165f, "Cirrostratus at 0.75");
    expectCoreShelvesAndSines(lite, 5500.0f, -5.5f, 2.165f, "CirrostratusLite at 0.75");
}

// HighCut and LowCut reach both sides' filters: each gives the bits of one built at its creation
// cutoff (22,000 Hz, 550 Hz) and moved to the setting's, as built (22,000 Hz, 569.69 Hz) and at
// HighCut 0.5 and LowCut 1 (about 1147.5 Hz, 10,000 Hz), on both reverbs.
template <typename Reverb> void expectReturnFilters(const Reverb& reverb, float highHz, float lowHz, const char* what) {
    for (const bool left : {true, false}) {
        OnePoleLpfWithZero high = reverb.getHighCutFilter(left);
        OnePoleHpf low = reverb.getLowCutFilter(left);
        OnePoleLpfWithZero highAt(22000.0f, kRate, kBlock);
        OnePoleHpf lowAt(550.0f, kRate, kBlock);
        highAt.setFreq(highHz);
        lowAt.setFreq(lowHz);
        for (int n = 0; n < 200; ++n) {
            const float x = std::sin(0.7f * static_cast<float>(n)) + (n % 7 == 0 ? 0.5f : 0.0f);
            ASSERT_EQ(high.process(x), highAt.process(x)) << what << ", high cut, left " << left << ", sample " << n;
            ASSERT_EQ(low.process(x), lowAt.process(x)) << what << ", low cut, left " << left << ", sample " << n;
        }
    }
}

TEST(Cirrostratus, HighCutAndLowCutReachBothSidesFilters) {
    Cirrostratus full(kBlock, kRate);
    CirrostratusLite lite(kBlock, kRate);
    const float builtLow = 10.0f + 9990.0f * StandardTaper("t20").calc(0.22f);
    EXPECT_NEAR(builtLow, 569.69f, 0.005f);
    expectReturnFilters(full, 22000.0f, builtLow, "Cirrostratus as built");
    expectReturnFilters(lite, 22000.0f, builtLow, "CirrostratusLite as built");
    full.setHighCut(0.5f);
    full.setLowCut(1.0f);
    lite.setHighCut(0.5f);
    lite.setLowCut(1.0f);
    const float highAtHalf = 22000.0f - 21950.0f * StandardTaper("t5r").calc(0.5f);
    EXPECT_NEAR(highAtHalf, 1147.5f, 0.05f);
    expectReturnFilters(full, highAtHalf, 10000.0f, "Cirrostratus at HighCut 0.5, LowCut 1");
    expectReturnFilters(lite, highAtHalf, 10000.0f, "CirrostratusLite at HighCut 0.5, LowCut 1");
}

// Both reverbs' dry gain starts at 0 and takes one step a block with the 3.2 ms time constant at the
// block rate: on a fresh object Mix 0 without the flag (dry target 1, wet target 0, the wet gain
// staying at 0) gives block k the input times 1 - exp(-(k + 1) N / (0.0032 fs)), the same all
// through the block.
TEST(Cirrostratus, BothDryGainsRiseFromZeroOneStepABlockOver3_2Ms) {
    constexpr int kSmall = 64;
    Cirrostratus full(kSmall, kRate);
    CirrostratusLite lite(kSmall, kRate);
    full.setMix(0.0f, false);
    lite.setMix(0.0f, false);
    const std::function<void(float*, float*, float*, float*)> processes[] = {
        [&](float* l, float* r, float* ol, float* orr) { full.process(l, r, ol, orr); },
        [&](float* l, float* r, float* ol, float* orr) { lite.process(l, r, ol, orr); }};
    const char* names[] = {"Cirrostratus", "CirrostratusLite"};
    for (int which = 0; which < 2; ++which) {
        for (int k = 0; k < 4; ++k) {
            std::vector<float> inL(kSmall), inR(kSmall), outL(kSmall), outR(kSmall);
            for (int n = 0; n < kSmall; ++n) {
                inL[static_cast<std::size_t>(n)] = std::sin(0.05f * static_cast<float>(k * kSmall + n));
                inR[static_cast<std::size_t>(n)] = 0.5f - 0.01f * static_cast<float>(n);
            }
            processes[which](inL.data(), inR.data(), outL.data(), outR.data());
            const double dry = 1.0 - std::exp(-(k + 1) * kSmall / (0.0032 * static_cast<double>(kRate)));
            for (int n = 0; n < kSmall; ++n) {
                const std::size_t i = static_cast<std::size_t>(n);
                // The dry glide's law in double, against the float smoother that steps it.
                ASSERT_NEAR(outL[i], dry * inL[i], 2e-6) << names[which] << ", block " << k << ", sample " << n;
                ASSERT_NEAR(outR[i], dry * inR[i], 2e-6) << names[which] << ", block " << k << ", sample " << n;
            }
        }
    }
}

// Decay sets one size factor on the core and each of its stages, and every delay target of the
// core's lines and of the stages' channels to its base delay times it.
TEST(Cirrostratus, DecayScalesEveryLineAndStageTarget) {
    CirrostratusLite lite(kBlock, kRate);
    lite.setDecay(0.0f);
    const diffusefdn::DiffuseFdnReverb& core = lite.getCore();
    EXPECT_FLOAT_EQ(core.sizeFactor, 0.6f);
    for (std::size_t i = 0; i < diffusefdn::kChannels; ++i) {
        EXPECT_EQ(core.targetDelay[i], core.baseDelay[i] * 0.6f) << "line " << i;
        EXPECT_EQ(core.currentDelay[i], core.baseDelay[i]) << "line " << i << " glides, it does not jump";
        for (const diffusefdn::DiffusionStage& stage : core.stages) {
            EXPECT_EQ(stage.sizeFactor, 0.6f) << "stage " << stage.row;
            EXPECT_EQ(stage.targetDelay[i], stage.baseDelay[i] * 0.6f) << "stage " << stage.row << ", " << i;
        }
    }
}

template <typename Reverb> void expectTailAndDryMix(const char* name) {
    Reverb reverb(kBlock, kRate);
    reverb.setMix(1.0f, true);
    reverb.setDecay(0.3f);
    const Stereo response = impulseResponse(reverb, 200);
    expectDecayingEnergy(response, name);
    Reverb dry(kBlock, kRate);
    dry.setMix(0.0f, true);
    const Stereo out = run(dry, 4, noiseAt);
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        ASSERT_EQ(out.left[i], noiseAt(static_cast<int>(i))) << name << " " << i;
    }
}

TEST(Cirrostratus, AnImpulseDecaysAndMixZeroPassesTheDrySignal) {
    expectTailAndDryMix<CirrostratusLite>("CirrostratusLite");
    expectTailAndDryMix<Cirrostratus>("Cirrostratus");
}

// The synth layer alone reaches the network at Synthesis 1: a sine in the tracked range gives
// a wet output, silence gives none.
TEST(Cirrostratus, TheSynthLayerAloneFeedsTheNetworkAtFullSynthesis) {
    Cirrostratus c(kBlock, kRate);
    c.setSynthesis(1.0f, true);
    c.setMix(1.0f, true);
    const Stereo out = run(c, 100, [](int n) { return 0.3f * std::sin(6.2831853f * 220.0f * n / kRate); });
    double energy = 0.0;
    for (std::size_t i = out.left.size() / 2; i < out.left.size(); ++i) {
        energy += double(out.left[i]) * out.left[i];
    }
    EXPECT_GT(energy, 1e-3);
}

// The two inputs apart: the voices track the mean of the two inputs. At Synthesis 1 the network hears
// the synth layer alone and at Mix 1 no dry signal is heard, so with the gate open the reverb plays,
// bit for bit, as a twin fed the mean on both inputs.
TEST(Cirrostratus, TheVoicesTrackTheInputsMean) {
    Cirrostratus apart(kBlock, kRate), twin(kBlock, kRate);
    for (Cirrostratus* c : {&apart, &twin}) {
        c->setSynthesis(1.0f, true);
        c->setMix(1.0f, true);
    }
    ASSERT_EQ(apart.getReverbInputTarget(), 0.0f);
    ASSERT_EQ(apart.getDryTarget(), 0.0f);
    std::vector<float> l(kBlock), r(kBlock), m(kBlock), aL(kBlock), aR(kBlock), bL(kBlock), bR(kBlock);
    double energy = 0.0;
    for (int b = 0; b < 100; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i) / kRate;
            l[i] = 0.3f * std::sin(6.2831853f * 220.0f * t);
            r[i] = b < 30 ? 0.0f : 0.2f * std::sin(6.2831853f * 97.0f * t);
            m[i] = (l[i] + r[i]) * 0.5f;
        }
        apart.process(l.data(), r.data(), aL.data(), aR.data());
        twin.process(m.data(), m.data(), bL.data(), bR.data());
        ASSERT_EQ(aL, bL) << b;
        ASSERT_EQ(aR, bR) << b;
        for (int i = 0; i < kBlock; ++i) {
            energy += double(aL[i]) * aL[i];
        }
    }
    EXPECT_GT(energy, 1e-3);
}

// Without synthesis the network hears each side's own input whole, as the Lite form's does: with the
// inputs apart the two play alike, bit for bit.
TEST(Cirrostratus, WithoutSynthesisEachSideFeedsTheNetworkAsTheLiteFormDoes) {
    Cirrostratus full(kBlock, kRate);
    CirrostratusLite lite(kBlock, kRate);
    full.setSynthesis(0.0f, true);
    ASSERT_EQ(full.getReverbInputTarget(), 1.0f);
    ASSERT_EQ(full.getSynthLevelTarget(), 0.0f);
    full.setMix(0.7f, true);
    lite.setMix(0.7f, true);
    std::vector<float> l(kBlock), r(kBlock), aL(kBlock), aR(kBlock), bL(kBlock), bR(kBlock);
    double energy = 0.0;
    for (int b = 0; b < 100; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i) / kRate;
            l[i] = b < 50 ? 0.3f * std::sin(6.2831853f * 220.0f * t) : 0.0f;
            r[i] = b < 20 ? 0.0f : 0.2f * std::sin(6.2831853f * 97.0f * t);
        }
        full.process(l.data(), r.data(), aL.data(), aR.data());
        lite.process(l.data(), r.data(), bL.data(), bR.data());
        ASSERT_EQ(aL, bL) << b;
        ASSERT_EQ(aR, bR) << b;
        for (int i = 0; i < kBlock; ++i) {
            energy += double(aR[i]) * aR[i];
        }
    }
    EXPECT_GT(energy, 1e-3);
}

// The voices' attack is floored at 0.001 s: 0, a negative time and a NaN play as 0.001, while the
// next times above the floor play differently.
TEST(Cirrostratus, TheSynthAttackIsFlooredAtOneMillisecond) {
    const auto play = [](float attack) {
        Cirrostratus c(kBlock, kRate);
        c.setSynthesis(1.0f, true);
        c.setMix(1.0f, true);
        c.setSynthAttack(attack);
        return run(c, 40, [](int n) { return 0.3f * std::sin(6.2831853f * 220.0f * n / kRate); }).left;
    };
    const std::vector<float> floor = play(0.001f);
    EXPECT_EQ(play(0.0f), floor);
    EXPECT_EQ(play(-2.0f), floor);
    EXPECT_EQ(play(std::numeric_limits<float>::quiet_NaN()), floor);
    EXPECT_NE(play(0.0011f), floor);
}

TEST(Cirrostratus, ASetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    using C = Cirrostratus;
    fuzzControls<C>("Cirrostratus",
                    {[](C& r, float v) { r.setMix(v, false); }, [](C& r, float v) { r.setDecay(v); },
                     [](C& r, float v) { r.setSynthesis(v, false); },
                     [](C& r, float v) { r.setSynthWave(saturatedInt(v)); }, [](C& r, float v) { r.setSynthFiltFc(v); },
                     [](C& r, float v) { r.setSynthAttack(v); }, [](C& r, float v) { r.setSynthPitch(v); },
                     [](C& r, float v) { r.setModulation(v); }, [](C& r, float v) { r.setDamping(v); },
                     [](C& r, float v) { r.setGate(v); }, [](C& r, float v) { r.setHighCut(v); },
                     [](C& r, float v) { r.setLowCut(v); }});
    using L = CirrostratusLite;
    fuzzControls<L>("CirrostratusLite",
                    {[](L& r, float v) { r.setMix(v, true); }, [](L& r, float v) { r.setDecay(v); },
                     [](L& r, float v) { r.setModulation(v); }, [](L& r, float v) { r.setDamping(v); },
                     [](L& r, float v) { r.setGate(v); }, [](L& r, float v) { r.setHighCut(v); },
                     [](L& r, float v) { r.setLowCut(v); }});
}


// The light form's block against its steps written out, bit for bit, with the two inputs apart, from
// copies of its network, gates and cuts as it builds and sets them: once a block the dry and wet
// glides; per sample the input vector (left, right, ...) through the four diffusion stages in turn
// and the network on the last, the mixed channels the four stage outputs plus the network's, the
// reverb's left and right a quarter of the even and of the odd channels; each side's return gated
// by its own dry input; and each side's dry input under the gated return times 1.2 the wet gain
// through its high cut and then its low cut, the gate at -70 dB.
TEST(CirrostratusLite, TheBlockIsItsStepsWithTheInputsApart) {
    CirrostratusLite reverb(kBlock, kRate);
    reverb.setMix(0.6f, false);
    reverb.setDecay(0.5f);
    reverb.setDamping(0.3f);
    reverb.setModulation(0.5f);
    reverb.setGate(0.3f);
    reverb.setHighCut(0.3f);
    reverb.setLowCut(0.1f);
    diffusefdn::DiffuseFdnReverb core = reverb.getCore();
    diffusefdn::ReverbGate gates[2] = {reverb.getGate(), reverb.getGate()};
    OnePoleLpfWithZero highCuts[2] = {reverb.getHighCutFilter(true), reverb.getHighCutFilter(false)};
    OnePoleHpf lowCuts[2] = {reverb.getLowCutFilter(true), reverb.getLowCutFilter(false)};
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue dry(blockRate), wet(blockRate);
    dry.setTarget(reverb.getDryTarget());
    wet.setTarget(reverb.getWetTarget());
    constexpr int kBlocks = 40;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    std::vector<float> l(total), r(total);
    for (std::size_t n = 0; n < total; ++n) {
        const bool left = n % 8192 < 3000, right = (n + 4096) % 8192 < 2000;
        l[n] = left ? 0.5f * std::sin(0.011f * static_cast<float>(n)) : 0.0f;
        r[n] = right ? 0.4f * std::sin(0.0037f * static_cast<float>(n) + 1.0f) : 0.0f;
    }
    std::vector<float> outL(kBlock), outR(kBlock);
    bool open = false;
    for (int b = 0; b < kBlocks; ++b) {
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        reverb.process(l.data() + at, r.data() + at, outL.data(), outR.data());
        const float d = dry.process(), w = wet.process() * 1.2f;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float x[2] = {l[at + i], r[at + i]};
            const diffusefdn::Frame in{x[0], x[1], x[0], x[1], x[0], x[1], x[0], x[1]};
            const diffusefdn::Frame s0 = core.stages[0].process(in);
            const diffusefdn::Frame s1 = core.stages[1].process(s0);
            const diffusefdn::Frame s2 = core.stages[2].process(s1);
            const diffusefdn::Frame s3 = core.stages[3].process(s2);
            const diffusefdn::Frame net = core.processFeedback(s3);
            diffusefdn::Frame z{};
            for (std::size_t c = 0; c < z.size(); ++c) {
                z[c] = s0[c] + s1[c] + s2[c] + s3[c] + net[c];
            }
            const float rev[2] = {0.25f * (z[0] + z[2] + z[4] + z[6]), 0.25f * (z[1] + z[3] + z[5] + z[7])};
            float out[2];
            for (int side = 0; side < 2; ++side) {
                const float gated = gates[side].process(x[side], rev[side]);
                open = open || (gated != 0.0f);
                out[side] = d * x[side] + lowCuts[side].process(highCuts[side].process(w * gated));
            }
            ASSERT_EQ(outL[i], out[0]) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], out[1]) << "block " << b << " sample " << i;
        }
    }
    EXPECT_TRUE(open);
}


// The full form's block against its steps written out, bit for bit, with the two inputs apart, from
// copies of its voices, synth filters, network, gates and cuts as it builds and sets them: once a
// block the dry, wet, reverb-input and synth glides; per sample the inputs' mean through voices 3
// to 36 summed in voice order, the sum through both synth low-passes in turn times the synth level,
// each side's network input its dry input times the reverb-input gain plus that sum; then the
// network, gates and cuts as the light form runs them, the gates keyed by the dry inputs.
TEST(Cirrostratus, TheBlockIsItsStepsWithTheInputsApart) {
    Cirrostratus reverb(kBlock, kRate);
    reverb.setMix(0.6f, false);
    reverb.setSynthesis(0.7f, false);
    reverb.setSynthFiltFc(6000.0f);
    reverb.setSynthPitch(7.0f);
    reverb.setDecay(0.5f);
    reverb.setDamping(0.3f);
    reverb.setModulation(0.5f);
    reverb.setHighCut(0.3f);
    reverb.setLowCut(0.1f);
    std::vector<SynthVoice> voices;
    for (int v = 0; v < 38; ++v) {
        voices.push_back(reverb.getVoice(v));
    }
    SVLpf synth1 = reverb.getSynthFilter(0), synth2 = reverb.getSynthFilter(1);
    diffusefdn::DiffuseFdnReverb core = reverb.getCore();
    diffusefdn::ReverbGate gates[2] = {reverb.getGate(), reverb.getGate()};
    OnePoleLpfWithZero highCuts[2] = {reverb.getHighCutFilter(true), reverb.getHighCutFilter(false)};
    OnePoleHpf lowCuts[2] = {reverb.getLowCutFilter(true), reverb.getLowCutFilter(false)};
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue dry(blockRate), wet(blockRate), input(blockRate), synth(blockRate);
    dry.setTarget(reverb.getDryTarget());
    wet.setTarget(reverb.getWetTarget());
    input.setTarget(reverb.getReverbInputTarget());
    synth.setTarget(reverb.getSynthLevelTarget());
    constexpr int kBlocks = 30;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    std::vector<float> l(total), r(total);
    for (std::size_t n = 0; n < total; ++n) {
        const bool playing = n % 6000 < 3000;
        l[n] = playing ? 0.5f * std::sin(0.031f * static_cast<float>(n)) : 0.0f;
        r[n] = playing ? 0.4f * std::sin(0.0093f * static_cast<float>(n) + 1.0f) : 0.0f;
    }
    std::vector<float> outL(kBlock), outR(kBlock);
    float loudest = 0.0f;
    for (int b = 0; b < kBlocks; ++b) {
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        reverb.process(l.data() + at, r.data() + at, outL.data(), outR.data());
        const float d = dry.process(), w = wet.process() * 1.2f, gIn = input.process(), gSynth = synth.process();
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float x[2] = {l[at + i], r[at + i]};
            const float m = (x[0] + x[1]) * 0.5f;
            float sum = 0.0f;
            for (int v = 3; v <= 36; ++v) {
                sum += voices[static_cast<std::size_t>(v)].processSimple(m);
            }
            const float s = synth2.processSample(synth1.processSample(sum)) * gSynth;
            loudest = std::max(loudest, std::fabs(s));
            const float c[2] = {gIn * x[0] + s, gIn * x[1] + s};
            const diffusefdn::Frame in{c[0], c[1], c[0], c[1], c[0], c[1], c[0], c[1]};
            const diffusefdn::Frame s0 = core.stages[0].process(in);
            const diffusefdn::Frame s1 = core.stages[1].process(s0);
            const diffusefdn::Frame s2 = core.stages[2].process(s1);
            const diffusefdn::Frame s3 = core.stages[3].process(s2);
            const diffusefdn::Frame net = core.processFeedback(s3);
            diffusefdn::Frame z{};
            for (std::size_t k = 0; k < z.size(); ++k) {
                z[k] = s0[k] + s1[k] + s2[k] + s3[k] + net[k];
            }
            const float rev[2] = {0.25f * (z[0] + z[2] + z[4] + z[6]), 0.25f * (z[1] + z[3] + z[5] + z[7])};
            float out[2];
            for (int side = 0; side < 2; ++side) {
                const float gated = gates[side].process(x[side], rev[side]);
                out[side] = d * x[side] + lowCuts[side].process(highCuts[side].process(w * gated));
            }
            ASSERT_EQ(outL[i], out[0]) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], out[1]) << "block " << b << " sample " << i;
        }
    }
    EXPECT_GT(loudest, 0.0f); // the synth layer sounds
}

} // namespace
