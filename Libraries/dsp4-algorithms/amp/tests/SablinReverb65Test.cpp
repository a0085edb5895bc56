#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "AmpTestHarness.h"
#include "ReverbEngineFiles.h"
#include "TestSignals.h"

#include "amp/SablinReverb65IvrelVibratoBVSNoFx/SablinReverb65IvrelVibratoBVSNoFx.h"
#include "amp/SablinReverb65NoFx/SablinReverb65NoFx.h"
#include "amp/SablinReverb65Normal/SablinReverb65Normal.h"
#include "amp/SablinReverb65VibratoBVS/SablinReverb65VibratoBVS.h"
#include "amp/SablinReverb68CustomBVS/SablinReverb68CustomBVS.h"
#include "amp/SablinReverb68CustomBVSNoFx/SablinReverb68CustomBVSNoFx.h"
#include "tables/SablinReverb68CustomTables.h"
#include "amp/SablinReverb65IvrelVibratoBVS/SablinReverb65IvrelVibratoBVS.h"
#include "tables/EndpointList.h"
#include "tables/SablinReverb65Tables.h"
#include "common/AmpReverbTank.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.14159265358979323846;

void initialise(SablinReverb65NoFx& amp) {
    amp.setGain(0.5f, true);
    amp.setBass(0.5f, true);
    amp.setTreb(0.5f, true);
}

void initialise(SablinReverb65Normal& amp) {
    amp.setVolume(0.5f, true);
    amp.setBass(0.5f, true);
    amp.setTreb(0.5f, true);
}

void initialise(SablinReverb68CustomBVSNoFx& amp) {
    amp.setVolume(0.5f, true);
    amp.setBass(0.5f, true);
    amp.setTreb(0.5f, true);
}

void initialise(SablinReverb65IvrelVibratoBVSNoFx& amp) {
    amp.setVolume(0.5f, true);
    amp.setBass(0.5f, true);
    amp.setTreb(0.5f, true);
}

// The level knob of each channel: the gain of the one, the volume of the other.
void setLevel(SablinReverb65NoFx& amp, float value, bool immediate) {
    amp.setGain(value, immediate);
}

void setLevel(SablinReverb65Normal& amp, float value, bool immediate) {
    amp.setVolume(value, immediate);
}

void setLevel(SablinReverb68CustomBVSNoFx& amp, float value, bool immediate) {
    amp.setVolume(value, immediate);
}

void setLevel(SablinReverb65IvrelVibratoBVSNoFx& amp, float value, bool immediate) {
    amp.setVolume(value, immediate);
}

template <typename Amp> class SablinReverb65Channels : public testing::Test {};
using Channels = testing::Types<SablinReverb65NoFx, SablinReverb65IvrelVibratoBVSNoFx, SablinReverb65Normal,
                                SablinReverb68CustomBVSNoFx>;
TYPED_TEST_SUITE(SablinReverb65Channels, Channels);

TEST(SablinReverb65, TapersAndTheBrightCapFollowTheirPoints) {
    TaperPiecewiseLinear bass;
    bass.init(tables::endpoints(tables::kSablinReverb65VibratoBassTaper));
    EXPECT_NEAR(bass.calc(1.0f / 9.0f), 0.018f, 1e-6f);
    EXPECT_NEAR(bass.calc(0.5f), 0.1145f, 1e-6f);

    // Volume 1: the bright cap is flat; volume 0: +23 dB towards Nyquist, well up at 8 kHz already.
    std::vector<float> tone(kBlock * 100);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = static_cast<float>(std::sin(2.0 * kPi * 8000.0 * static_cast<double>(i) / kRate));
    }
    const auto gain = [&](float volume) {
        SablinReverb65PreampStage3BrightCap cap(kBlock, kRate);
        cap.setKnob(volume);
        std::vector<float> x = tone;
        for (std::size_t i = 0; i < x.size(); i += kBlock) {
            cap.process(x.data() + i);
        }
        return amptest::rms(x, x.size() / 2, x.size()) / amptest::rms(tone, tone.size() / 2, tone.size());
    };
    EXPECT_NEAR(gain(1.0f), 1.0, 0.01);
    EXPECT_GT(gain(0.0f), 2.0);

    // The shelf's gain towards Nyquist and its corner (where it lifts by half as many dB) follow the
    // tapered volume: 23 dB at 8 kHz at volume 0, 9 dB at 10.5 kHz at 0.5 (halfway between the 9 and
    // 12 kHz points), flat at 1.
    struct Case {
        float volume;
        double topDb;
        double cornerHz;
    };
    for (const Case c : {Case{0.0f, 23.0, 8000.0}, Case{0.5f, 9.0, 10500.0}, Case{1.0f, 0.0, 16000.0}}) {
        SablinReverb65PreampStage3BrightCap cap(kBlock, kRate);
        cap.setKnob(c.volume);
        std::vector<float> x(kBlock * 40);
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = i % 2 == 0 ? 0.25f : -0.25f;
        }
        for (std::size_t i = 0; i < x.size(); i += kBlock) {
            cap.process(x.data() + i);
        }
        EXPECT_NEAR(20.0 * std::log10(std::fabs(x.back()) / 0.25), c.topDb, 0.05) << "volume " << c.volume;
        const double corner = dspmeasure::sineGainDb([&](float* b) { cap.process(b); }, kBlock, kRate, c.cornerHz,
                                                     0.25f);
        EXPECT_NEAR(corner, c.topDb / 2.0, 0.3) << "volume " << c.volume;
    }
}

TYPED_TEST(SablinReverb65Channels, SilenceAndOppositeInputsGiveSilence) {
    TypeParam amp(kBlock, kRate);
    initialise(amp);
    const std::vector<float> played = amptest::playStereo(amp, noise(kBlock * 20, 9u), kBlock);
    EXPECT_GT(amptest::rms(played, 0, played.size()), 1e-4);
    TypeParam quiet(kBlock, kRate);
    initialise(quiet);
    const std::vector<float> in = noise(kBlock * 20, 4u);
    std::vector<float> negated(in.size()), left(in.size()), right(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        negated[i] = -in[i];
    }
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        quiet.process(in.data() + i, negated.data() + i, left.data() + i, right.data() + i);
    }
    EXPECT_LT(amptest::rms(left, 0, left.size()), 1e-6);
    const std::vector<float> settled = amptest::playStereo(amp, std::vector<float>(kBlock * 1400, 0.0f), kBlock);
    EXPECT_LT(amptest::rms(settled, settled.size() - kBlock, settled.size()), 1e-5);
}

// Each channel's own chain, built as the channel builds it: its core (the stages up to the tone stack's
// presence shelf), then the DC blocker at the channel's corner, the shared power amp, the output
// compressor and the channel's output gain (inverted on the vibrato channels).
template <typename Channel> struct DryChainOf;
template <> struct DryChainOf<SablinReverb65NoFx> {
    using Core = SablinReverb65DryCore<SablinReverb65VibratoTonestackNoFx>;
    static constexpr float kDcBlockerHz = 57.0f, kOutputGain = -0.01829163f;
};
template <> struct DryChainOf<SablinReverb65IvrelVibratoBVSNoFx> {
    using Core = SablinReverb65DryCore<SablinReverb65VibratoTonestackNoBrightCap>;
    static constexpr float kDcBlockerHz = 57.0f, kOutputGain = -0.01829163f;
};
template <> struct DryChainOf<SablinReverb65Normal> {
    using Core = SablinReverb65NormalCore;
    static constexpr float kDcBlockerHz = 35.0f, kOutputGain = 0.01829163f;
};
template <> struct DryChainOf<SablinReverb68CustomBVSNoFx> {
    using Core = SablinReverb65DryCore<SablinReverb68CustomTonestackNoBrightCap>;
    static constexpr float kDcBlockerHz = 57.0f, kOutputGain = -0.02014635f;
};

template <typename Channel> class DryChain {
public:
    using Of = DryChainOf<Channel>;

    DryChain(int blockSize, float sampleRate)
        : n_(blockSize), core_(blockSize, sampleRate), dcBlocker_(Of::kDcBlockerHz, sampleRate, 0.0f),
          powerAmp_(blockSize, sampleRate), compressor_(85.0f, blockSize, sampleRate),
          mono_(static_cast<std::size_t>(blockSize)) {}

    void set(float level, float bass, float treble, bool immediate) {
        core_.tonestack().setVolume(level, immediate);
        core_.tonestack().setBass(bass, immediate);
        core_.tonestack().setTreble(treble, immediate);
    }

    // The inputs' mean through the stages; the one result, returned for both outputs.
    const std::vector<float>& process(const float* inL, const float* inR) {
        for (int i = 0; i < n_; ++i) {
            mono_[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
        }
        float* x = mono_.data();
        core_.process(x);
        dcBlocker_.processHighPass(x, x + n_, x);
        powerAmp_.process(x);
        compressor_.process(x);
        for (float& y : mono_) {
            y = Of::kOutputGain * y;
        }
        return mono_;
    }

private:
    int n_;
    typename Of::Core core_;
    OnePoleLag dcBlocker_;
    SablinReverb65PowerAmp powerAmp_;
    SablinReverb65OutputCompressor compressor_;
    std::vector<float> mono_;
};

// The channel is its chain on half the inputs' sum, one result on both outputs: bit for bit against
// the chain rebuilt from its stages, the inputs apart (the right one quieter and offset), the knobs
// initialised and then gliding to a set from block 8.
TYPED_TEST(SablinReverb65Channels, TheBlockIsTheChainOnTheInputsMeanBitForBit) {
    TypeParam amp(kBlock, kRate);
    DryChain<TypeParam> chain(kBlock, kRate);
    initialise(amp);
    chain.set(0.5f, 0.5f, 0.5f, true);
    std::vector<float> outL(kBlock), outR(kBlock);
    float loudest = 0.0f;
    for (int block = 0; block < 40; ++block) {
        if (block == 8) {
            setLevel(amp, 0.8f, false);
            amp.setBass(0.2f, false);
            amp.setTreb(0.9f, false);
            chain.set(0.8f, 0.2f, 0.9f, false);
        }
        const std::vector<float> inL = noise(kBlock, 300u + static_cast<unsigned>(block));
        std::vector<float> inR = noise(kBlock, 700u + static_cast<unsigned>(block));
        for (float& x : inR) {
            x = 0.4f * x + 0.05f;
        }
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        const std::vector<float>& expected = chain.process(inL.data(), inR.data());
        ASSERT_EQ(outL, expected) << "block " << block;
        ASSERT_EQ(outR, expected) << "block " << block;
        for (float y : outL) {
            loudest = std::max(loudest, std::fabs(y));
        }
    }
    EXPECT_GT(loudest, 1e-4f) << "the channel sounds, so the comparison means something";
}

TYPED_TEST(SablinReverb65Channels, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    const std::vector<float> in = noise(13 * 40, 6u);
    TypeParam blocks(13, kRate), samples(1, kRate);
    initialise(blocks);
    initialise(samples);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-5f);
}

// The second peak keeps its built centre and Q, 9200 Hz and Q 1; the volume moves its gain alone.
TEST(SablinReverb68Custom, TheSecondPeakKeepsItsCentreAndQ) {
    EXPECT_EQ(SablinReverb68CustomTonestackCore::kPeak2FreqHz, 9200.0);
    EXPECT_EQ(SablinReverb68CustomTonestackCore::kPeak2Q, 1.0);
}

TEST(SablinReverb68Custom, TheVolumeMovesTheTwoPeaks) {
    TaperPiecewiseLinear volume, peakGain, peak2Gain;
    volume.init(tables::endpoints(tables::kSablinReverb68CustomVolumeTaper));
    peakGain.init(tables::endpoints(tables::kSablin68VolPeakGainDb));
    peak2Gain.init(tables::endpoints(tables::kSablin68VolPeak2GainDb));
    const float v = volume.calc(0.5f);
    EXPECT_NEAR(v, 0.184f, 1e-6f);
    EXPECT_NEAR(peakGain.calc(v), -2.5152f, 1e-4f);
    EXPECT_NEAR(peak2Gain.calc(v), 0.6472f, 1e-4f);
    EXPECT_NEAR(volume.calc(1.0f), 0.944f, 1e-6f);
    EXPECT_NEAR(peakGain.calc(0.944f), 0.0f, 1e-6f);
}

TEST(SablinReverb65, TheBrightCapSetsTheNoFxChannelApart) {
    const std::vector<float> in = noise(kBlock * 40, 3u);
    SablinReverb65NoFx bright(kBlock, kRate);
    SablinReverb65IvrelVibratoBVSNoFx plain(kBlock, kRate);
    initialise(bright);
    initialise(plain);
    EXPECT_NE(amptest::playStereo(bright, in, kBlock), amptest::playStereo(plain, in, kBlock));
}

TYPED_TEST(SablinReverb65Channels, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    TypeParam amp(kBlock, kRate);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        setLevel(amp, bad, bad > 0.0f);
        amp.setBass(bad, true);
        amp.setTreb(bad, false);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad);
    }
}

// The units pass their knobs on as they come; the tone stack holds each of the three (the level, bass
// and treble) within 0 .. 1 before it glides: a knob past either end plays as that end, bit for bit,
// whether it jumps there or glides from the middle.
TYPED_TEST(SablinReverb65Channels, KnobsPastEitherEndPlayAsThatEnd) {
    const std::vector<float> in = noise(kBlock * 40, 7u);
    using Knob = void (*)(TypeParam&, float, bool);
    const std::pair<const char*, Knob> knobs[] = {
        {"level", [](TypeParam& amp, float value, bool immediate) { setLevel(amp, value, immediate); }},
        {"bass", [](TypeParam& amp, float value, bool immediate) { amp.setBass(value, immediate); }},
        {"treble", [](TypeParam& amp, float value, bool immediate) { amp.setTreb(value, immediate); }},
    };
    for (const auto& [name, set] : knobs) {
        const auto play = [&, set = set](float value, bool immediate) {
            TypeParam amp(kBlock, kRate);
            initialise(amp);
            set(amp, value, immediate);
            return amptest::playStereo(amp, in, kBlock);
        };
        for (const bool immediate : {true, false}) {
            SCOPED_TRACE(std::string(name) + (immediate ? " jumping" : " gliding"));
            const std::vector<float> bottom = play(0.0f, immediate), top = play(1.0f, immediate);
            EXPECT_NE(bottom, top);
            EXPECT_EQ(play(-0.5f, immediate), bottom);
            EXPECT_EQ(play(-1e6f, immediate), bottom);
            EXPECT_EQ(play(1.5f, immediate), top);
            EXPECT_EQ(play(1e6f, immediate), top);
        }
    }
}

// The vibrato channels with their reverb on the empty convolver this program lends: the wet path is
// silent whatever its level or mute, the dry path plays, and the vibrato moves it.
template <typename Channel> void expectVibratoChannel(const char* name) {
    SCOPED_TRACE(name);
    const std::vector<float> in = noise(kBlock * 60, 3u);
    const auto run = [&](float reverb, bool reverbMute, bool tremoloMute) {
        Channel amp(kBlock, kRate, nullptr);
        amp.setVolume(0.5f, true);
        amp.setBass(0.5f, true);
        amp.setTreb(0.5f, true);
        amp.setSpeed(0.8f, true);
        amp.setIntensity(1.0f, true);
        amp.setReverb(reverb, true);
        amp.setReverbMute(reverbMute, false);
        amp.setTremoloMute(tremoloMute, false);
        return amptest::playStereo(amp, in, kBlock);
    };
    const std::vector<float> dry = run(0.0f, false, true);
    EXPECT_GT(amptest::rms(dry, 0, dry.size()), 1e-4);
    EXPECT_EQ(run(1.0f, false, true), dry) << "the empty tank returns silence";
    EXPECT_EQ(run(1.0f, true, true), dry);
    EXPECT_NE(run(0.0f, false, false), dry) << "the vibrato moves the dry path";

    Channel amp(kBlock, kRate, nullptr);
    amp.setVolume(0.5f, true);
    const std::vector<float> settled = amptest::playStereo(amp, std::vector<float>(kBlock * 1400, 0.0f), kBlock);
    EXPECT_LT(amptest::rms(settled, settled.size() - kBlock, settled.size()), 1e-5);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> left(kBlock), right(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setVolume(bad, true);
        amp.setBass(bad, false);
        amp.setTreb(bad, true);
        amp.setReverb(bad, false);
        amp.setSpeed(bad, true);
        amp.setIntensity(bad, false);
        amp.setReverbMute(bad > 0.0f, false);
        amp.setTremoloMute(bad < 0.0f, true);
        amptest::expectBlocksBounded(
            [&](const float* x) -> const std::vector<float>& {
                amp.process(x, x, left.data(), right.data());
                return left;
            },
            loud, silence, bad);
    }
}

// A channel as the table check builds it: (block size, rate, level); it takes no level.
template <typename Channel> struct Built : Channel {
    Built(int blockSize, float sampleRate, float) : Channel(blockSize, sampleRate) {}
};

// The bass and treble knobs through their tapers into each family's passive stack with its volume pot
// (the middle held at 0.666, the volume knob and the other tone knob at 0.5), in dB: the circuit's
// response through the bilinear transform at the host rate, worked once by nodal analysis from its parts
// (those of amp/common/tools/passivenetworks.py), met within 0.02 dB. The vibrato family's stack is the
// shared core; the normal channel's wiper is loaded by 330 pF instead of 1 nF; the '68 Custom has parts
// of its own.
const std::vector<amptest::ResponseRow> kVibratoBass = {{100.0, -36.80, -27.47, -23.87},
                                                        {500.0, -35.89, -34.50, -35.65},
                                                        {2000.0, -35.95, -36.26, -36.32},
                                                        {5000.0, -40.60, -40.67, -40.68}};
const std::vector<amptest::ResponseRow> kVibratoTreble = {{100.0, -27.00, -27.47, -28.59},
                                                          {500.0, -33.60, -34.50, -32.57},
                                                          {2000.0, -42.66, -36.26, -28.40},
                                                          {5000.0, -49.69, -40.67, -32.06}};
const std::vector<amptest::ResponseRow> kNormalBass = {{100.0, -37.54, -28.41, -24.42},
                                                       {500.0, -35.23, -34.12, -35.54},
                                                       {2000.0, -29.76, -30.08, -30.14},
                                                       {5000.0, -31.42, -31.48, -31.49}};
const std::vector<amptest::ResponseRow> kNormalTreble = {{100.0, -27.88, -28.41, -29.63},
                                                         {500.0, -33.26, -34.12, -31.50},
                                                         {2000.0, -37.22, -30.08, -21.95},
                                                         {5000.0, -41.29, -31.48, -22.63}};
const std::vector<amptest::ResponseRow> kCustomBass = {{100.0, -39.79, -27.70, -22.23},
                                                       {500.0, -37.61, -32.61, -32.90},
                                                       {2000.0, -31.45, -32.60, -32.83},
                                                       {5000.0, -30.93, -31.25, -31.27}};
const std::vector<amptest::ResponseRow> kCustomTreble = {{100.0, -26.84, -27.70, -30.06},
                                                         {500.0, -30.95, -32.61, -34.96},
                                                         {2000.0, -37.56, -32.60, -23.94},
                                                         {5000.0, -39.97, -31.25, -21.22}};

// The stacks alone: those over a core only meet the table itself; the bright cap (which follows the
// volume) and the '68 Custom's peaks (which follow the volume) only shift it, so there what a knob's ends
// add over its middle meets it.
TEST(SablinReverb65Tonestacks, BassAndTrebleShapeTheResponseAsTheirNetworksDo) {
    const auto stackDb = [](auto stack, bool bass, float knob, double hz) {
        stack.setVolume(0.5f, true);
        stack.setBass(bass ? knob : 0.5f, true);
        stack.setTreble(bass ? 0.5f : knob, true);
        return amptest::stageGainDb([&](float* b) { stack.process(b); }, kBlock, kRate, hz);
    };
    for (const bool bass : {true, false}) {
        const char* name = bass ? "bass" : "treble";
        amptest::expectStageResponseTable(
            name, bass ? kVibratoBass : kVibratoTreble,
            [&](float knob, double hz) {
                return stackDb(SablinReverb65VibratoTonestackNoBrightCap(kBlock, kRate), bass, knob, hz);
            },
            0.02);
        amptest::expectResponseTable(
            name, bass ? kVibratoBass : kVibratoTreble,
            [&](float knob, double hz) {
                return stackDb(SablinReverb65VibratoTonestack(kBlock, kRate), bass, knob, hz);
            },
            0.02);
        amptest::expectStageResponseTable(
            name, bass ? kNormalBass : kNormalTreble,
            [&](float knob, double hz) { return stackDb(SablinReverb65Tonestack(kBlock, kRate), bass, knob, hz); },
            0.02);
        amptest::expectResponseTable(
            name, bass ? kCustomBass : kCustomTreble,
            [&](float knob, double hz) {
                return stackDb(SablinReverb68CustomTonestackNoBrightCap(kBlock, kRate), bass, knob, hz);
            },
            0.02);
    }
    // The tapers read a NaN knob as 0 and a knob past 1 as 1 (so no NaN reaches a core's network,
    // the '68 Custom's among them).
    for (const double hz : {100.0, 5000.0}) {
        for (const bool bass : {true, false}) {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            EXPECT_EQ(stackDb(SablinReverb65VibratoTonestack(kBlock, kRate), bass, nan, hz),
                      stackDb(SablinReverb65VibratoTonestack(kBlock, kRate), bass, 0.0f, hz))
                << hz << " " << bass;
            EXPECT_EQ(stackDb(SablinReverb68CustomTonestackNoBrightCap(kBlock, kRate), bass, nan, hz),
                      stackDb(SablinReverb68CustomTonestackNoBrightCap(kBlock, kRate), bass, 0.0f, hz))
                << "'68 Custom " << hz << " " << bass;
            EXPECT_EQ(stackDb(SablinReverb65Tonestack(kBlock, kRate), bass, 1.5f, hz),
                      stackDb(SablinReverb65Tonestack(kBlock, kRate), bass, 1.0f, hz))
                << hz << " " << bass;
        }
    }
}

// Through the whole channel, at a level where it is linear enough: what a knob's ends add over its middle,
// within the 0.02 dB that the two-decimal figures hold to.
template <typename Channel>
void expectChannelTables(const std::vector<amptest::ResponseRow>& bass, const std::vector<amptest::ResponseRow>& treble,
                         double level) {
    using Amp = Built<Channel>;
    amptest::expectToneKnobTables<Amp>(
        {{"bass", &Amp::setBass, bass}, {"treble", &Amp::setTreb, treble}}, [](Amp& amp) { initialise(amp); },
        amptest::Stereo{}, kBlock, kRate, level, 0.02);
}

TEST(SablinReverb65, ToneKnobsShapeTheChannelsAsTheirNetworksDo) {
    expectChannelTables<SablinReverb65NoFx>(kVibratoBass, kVibratoTreble, 1e-3);
    expectChannelTables<SablinReverb65IvrelVibratoBVSNoFx>(kVibratoBass, kVibratoTreble, 1e-3);
    expectChannelTables<SablinReverb65Normal>(kNormalBass, kNormalTreble, 1e-3);
    expectChannelTables<SablinReverb68CustomBVSNoFx>(kCustomBass, kCustomTreble, 1e-3);
}

TEST(SablinReverb65, VibratoChannelsPlayDryOnTheEmptyConvolver) {
    expectVibratoChannel<SablinReverb65VibratoBVS>("SablinReverb65VibratoBVS");
    expectVibratoChannel<SablinReverb65IvrelVibratoBVS>("SablinReverb65IvrelVibratoBVS");
    expectVibratoChannel<SablinReverb68CustomBVS>("SablinReverb68CustomBVS");
}

// A vibrato channel rebuilt from its stages, each built as the channel builds it: three 3x curve
// stages (V1, V2, V3), each with its 10 Hz DC blocker, the tone stack after the first, the spring's
// send after the second and its 5 kHz low-passed return added after -27.7 dB, the vibrato after the
// third, the presence shelf, then the 57 Hz DC blocker, the power amp, the compressor and the
// channel's inverted output gain.
template <typename Tonestack> class VibratoChain {
public:
    VibratoChain(int blockSize, float sampleRate, float outputGain, std::shared_ptr<BVReverbConvolver> convolver)
        : n_(blockSize), outputGain_(outputGain),
          samplers_{{blockSize, 3, 10}, {blockSize, 3, 10}, {blockSize, 3, 10}},
          oversampled_(static_cast<std::size_t>(3 * blockSize)), dcBlock1_(10.0f, sampleRate, 0.0f),
          v1_(3 * blockSize, 10.0f, 70.13475f, 207.2241f, kSpringReturnCurve.rows, kSpringReturnCurve.breakpoints,
              1.0f),
          tonestack_(blockSize, sampleRate), dcBlock2_(10.0f, sampleRate, 0.0f),
          v2_(3 * blockSize, 5.0f, -77.0f, 70.0f, tables::kSablinReverb65V2Curve.rows,
              tables::kSablinReverb65V2Curve.breakpoints, 1.0f),
          tank_(blockSize, sampleRate, std::move(convolver)), return_(static_cast<std::size_t>(blockSize)),
          returnLowPass_(5000.0f, sampleRate), vibrato_(blockSize, sampleRate), dcBlock3_(10.0f, sampleRate, 0.0f),
          v3_(3 * blockSize, 1.75f, -31.0f, 31.0f, tables::kSablinReverb65V3Curve.rows,
              tables::kSablinReverb65V3Curve.breakpoints, 1.0f),
          presence_(4.0f, 9000.0f, 4.0f, sampleRate), dcBlocker_(57.0f, sampleRate, 0.0f),
          powerAmp_(blockSize, sampleRate), compressor_(85.0f, blockSize, sampleRate),
          mono_(static_cast<std::size_t>(blockSize)) {}

    Tonestack& tonestack() { return tonestack_; }
    AmpReverbTank& tank() { return tank_; }
    AmpVibrato& vibrato() { return vibrato_; }
    float returnPeak() const { return returnPeak_; }

    const std::vector<float>& process(const float* inL, const float* inR) {
        float* x = mono_.data();
        for (int i = 0; i < n_; ++i) {
            x[i] = (inL[i] + inR[i]) * 0.5f;
        }
        stage(samplers_[0], v1_, dcBlock1_, x);
        gain(x, 1.21618605f); // 10^0.085
        tonestack_.process(x);
        gain(x, 1.28824949f); // 10^0.11
        stage(samplers_[1], v2_, dcBlock2_, x);
        gain(x, 1.03038609f); // 10^0.013
        tank_.process(x, return_.data());
        gain(x, 0.0412097536f); // 10^-1.385
        for (int i = 0; i < n_; ++i) {
            x[i] += returnLowPass_.process(return_[static_cast<std::size_t>(i)]);
            returnPeak_ = std::max(returnPeak_, std::fabs(return_[static_cast<std::size_t>(i)]));
        }
        stage(samplers_[2], v3_, dcBlock3_, x);
        gain(x, 1.15611219f); // 10^0.063
        vibrato_.process(x);
        presence_.process(x, x + n_, x);
        gain(x, 0.478630096f); // 10^-0.32
        dcBlocker_.processHighPass(x, x + n_, x);
        powerAmp_.process(x);
        compressor_.process(x);
        gain(x, outputGain_);
        return mono_;
    }

private:
    void gain(float* x, float g) const {
        for (int i = 0; i < n_; ++i) {
            x[i] *= g;
        }
    }
    void stage(UpDownSampler& sampler, const CubicSplineDistortionMinMax& curve, OnePoleLag& dcBlock, float* x) {
        float* o = oversampled_.data();
        sampler.getUpsampler().upsample(x, o, n_, 3);
        sampler.getUpFilter()->process(o, o + 3 * n_, o);
        curve.processCentredLanes(o, 3 * n_);
        sampler.getDownFilter()->process(o, o + 3 * n_, o);
        sampler.getDownsampler().downsample(o, x, n_, 3);
        dcBlock.processHighPass(x, x + n_, x);
    }

    int n_;
    float outputGain_;
    UpDownSampler samplers_[3];
    std::vector<float> oversampled_;
    OnePoleLag dcBlock1_;
    CubicSplineDistortionMinMax v1_;
    Tonestack tonestack_;
    OnePoleLag dcBlock2_;
    CubicSplineDistortionMinMax v2_;
    AmpReverbTank tank_;
    std::vector<float> return_;
    OnePoleLpf returnLowPass_;
    AmpVibrato vibrato_;
    OnePoleLag dcBlock3_;
    CubicSplineDistortionMinMax v3_;
    BqHighShelf presence_;
    OnePoleLag dcBlocker_;
    SablinReverb65PowerAmp powerAmp_;
    SablinReverb65OutputCompressor compressor_;
    std::vector<float> mono_;
    float returnPeak_ = 0.0f;
};

// Bit for bit against its stages with a sounding spring (each convolver holds the same short
// response) and the vibrato on, the inputs apart, every knob gliding from block 20.
template <typename Channel, typename Tonestack> void expectVibratoChannelIsItsSteps(const char* name, float outputGain) {
    SCOPED_TRACE(name);
    const auto spring = [] {
        std::vector<float> response = noise(256, 77u);
        for (std::size_t i = 0; i < response.size(); ++i) {
            response[i] *= std::exp(-static_cast<float>(i) / 40.0f);
        }
        return engineWithResponse(AmpReverbTank::impulseResponseName(), response, kBlock);
    };
    Channel amp(kBlock, kRate, spring());
    VibratoChain<Tonestack> chain(kBlock, kRate, outputGain, spring());
    const auto set = [&](float volume, float bass, float treble, float reverb, float speed, float intensity,
                         bool immediate) {
        amp.setVolume(volume, immediate);
        amp.setBass(bass, immediate);
        amp.setTreb(treble, immediate);
        amp.setReverb(reverb, immediate);
        amp.setSpeed(speed, immediate);
        amp.setIntensity(intensity, immediate);
        chain.tonestack().setVolume(volume, immediate);
        chain.tonestack().setBass(bass, immediate);
        chain.tonestack().setTreble(treble, immediate);
        chain.tank().setLevel(reverb, immediate);
        chain.vibrato().setSpeed(speed, immediate);
        chain.vibrato().setIntensity(intensity, immediate);
    };
    set(0.5f, 0.5f, 0.5f, 1.0f, 0.6f, 1.0f, true);
    amp.setReverbMute(false, false);
    amp.setTremoloMute(false, false);
    chain.tank().setBypass(false, false);
    chain.vibrato().setMute(false, false);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int block = 0; block < 60; ++block) {
        if (block == 20) {
            set(0.8f, 0.2f, 0.9f, 0.6f, 0.2f, 0.5f, false);
        }
        const std::vector<float> inL = noise(kBlock, 300u + static_cast<unsigned>(block));
        std::vector<float> inR = noise(kBlock, 700u + static_cast<unsigned>(block));
        for (float& x : inR) {
            x = 0.4f * x + 0.05f;
        }
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        const std::vector<float>& expected = chain.process(inL.data(), inR.data());
        ASSERT_EQ(outL, expected) << "block " << block;
        ASSERT_EQ(outR, expected) << "block " << block;
    }
    EXPECT_GT(chain.returnPeak(), 1e-3f) << "the spring sounds";
}

TEST(SablinReverb65, VibratoChannelsAreTheirStepsOnASoundingSpringBitForBit) {
    expectVibratoChannelIsItsSteps<SablinReverb65VibratoBVS, SablinReverb65VibratoTonestack>(
        "SablinReverb65VibratoBVS", -0.01829163f);
    expectVibratoChannelIsItsSteps<SablinReverb65IvrelVibratoBVS, SablinReverb65VibratoTonestackNoBrightCap>(
        "SablinReverb65IvrelVibratoBVS", -0.01829163f);
    expectVibratoChannelIsItsSteps<SablinReverb68CustomBVS, SablinReverb68CustomTonestackNoBrightCap>(
        "SablinReverb68CustomBVS", -0.02014635f);
}

} // namespace
