// The block forms the model units run their algorithms in, one row per form on a unit of the test
// catalogue over its generated stand-in: a block through the unit, what its stand-in algorithm
// received (its own buffer holding the inputs' average, or one sample per call, and how many
// samples), what reached the two outputs, and that the host's in-place call (outputs that are the
// inputs) gives the same outputs. Then the effect units' hand-written block hooks, each against
// its finished algorithm called directly, apart and in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "BlockHook.h"
#include "dsp4-acd/AcdDatabase/AcdUnitParts.h"
#include "dsp4-acd/Acds/MonoMix.h"
#include "standins/BlockStandIns.h"
#include "dsp4-acd/Catalogue/effects/moddelay.h"
#include "dsp4-acd/Catalogue/fixtures/generator.h"
#include "dsp4-acd/Catalogue/effects/bigfuzz.h"
#include "dsp4-acd/Catalogue/effects/boosts.h"
#include "dsp4-acd/Catalogue/effects/voicedoverdrives.h"
#include "dsp4-acd/Catalogue/effects/bbdchoruses.h"
#include "dsp4-acd/Catalogue/effects/boilerplatedelays.h"
#include "dsp4-acd/Catalogue/effects/ce5choruses.h"
#include "dsp4-acd/Catalogue/effects/colouredboxes.h"
#include "dsp4-acd/Catalogue/effects/compressors.h"
#include "dsp4-acd/Catalogue/effects/deepfreeze.h"
#include "dsp4-acd/Catalogue/effects/dimensionchorus.h"
#include "dsp4-acd/Catalogue/effects/distortions.h"
#include "dsp4-acd/Catalogue/effects/envelopefilters.h"
#include "dsp4-acd/Catalogue/cabinets/userir.h"
#include "dsp4-acd/Catalogue/effects/externalcab.h"
#include "dsp4-acd/Catalogue/effects/flanger2p0.h"
#include "dsp4-acd/Catalogue/effects/freezefreqout.h"
#include "dsp4-acd/Catalogue/effects/fuzz.h"
#include "dsp4-acd/Catalogue/effects/gates.h"
#include "dsp4-acd/Catalogue/effects/graphiceqs.h"
#include "dsp4-acd/Catalogue/effects/hallreverbs.h"
#include "dsp4-acd/Catalogue/effects/memoryman.h"
#include "dsp4-acd/Catalogue/effects/micropitchoctaves.h"
#include "dsp4-acd/Catalogue/effects/moddelayjux.h"
#include "dsp4-acd/Catalogue/effects/monoechoes.h"
#include "dsp4-acd/Catalogue/effects/multioverdrives.h"
#include "dsp4-acd/Catalogue/effects/multiplydelays.h"
#include "dsp4-acd/Catalogue/effects/nebulareverbs.h"
#include "dsp4-acd/Catalogue/effects/overdrives.h"
#include "dsp4-acd/Catalogue/effects/palomareqs.h"
#include "dsp4-acd/Catalogue/effects/passfilters.h"
#include "dsp4-acd/Catalogue/effects/pedalflangers.h"
#include "dsp4-acd/Catalogue/effects/phasers.h"
#include "dsp4-acd/Catalogue/effects/pitchsequencer.h"
#include "dsp4-acd/Catalogue/effects/pitchshifters.h"
#include "dsp4-acd/Catalogue/effects/rackdelays.h"
#include "dsp4-acd/Catalogue/effects/polypitch.h"
#include "dsp4-acd/Catalogue/effects/preampdrives.h"
#include "dsp4-acd/Catalogue/effects/spaceechoes.h"
#include "dsp4-acd/Catalogue/effects/springreverbs.h"
#include "dsp4-acd/Catalogue/effects/stepfilter.h"
#include "dsp4-acd/Catalogue/effects/steptremolo.h"
#include "dsp4-acd/Catalogue/effects/tapeechoes.h"
#include "dsp4-acd/Catalogue/effects/stereopanner.h"
#include "dsp4-acd/Catalogue/effects/tristereochorus.h"
#include "dsp4-acd/Catalogue/effects/wahs.h"
#include "dsp4-acd/Catalogue/effects/autoswelldelay.h"
#include "dsp4-acd/Catalogue/effects/cloudreverbs.h"
#include "dsp4-acd/Catalogue/effects/convolutionreverbs.h"
#include "dsp4-acd/Catalogue/effects/delayfilters.h"
#include "dsp4-acd/Catalogue/effects/doubler.h"
#include "dsp4-acd/Catalogue/effects/duckingdelay.h"
#include "dsp4-acd/Catalogue/effects/dynamicdelay.h"
#include "dsp4-acd/Catalogue/effects/fivebandparameq.h"
#include "dsp4-acd/Catalogue/effects/granulararp.h"
#include "dsp4-acd/Catalogue/effects/guitarsynth.h"
#include "dsp4-acd/Catalogue/effects/guitarsynthlite.h"
#include "dsp4-acd/Catalogue/effects/hallroomreverbs.h"
#include "dsp4-acd/Catalogue/effects/halodelays.h"
#include "dsp4-acd/Catalogue/effects/harwickdriveconv.h"
#include "dsp4-acd/Catalogue/effects/holddelays.h"
#include "dsp4-acd/Catalogue/effects/jc120effects.h"
#include "dsp4-acd/Catalogue/effects/lfochorusflangers.h"
#include "dsp4-acd/Catalogue/effects/lofi.h"
#include "dsp4-acd/Catalogue/effects/multitapspectral.h"
#include "dsp4-acd/Catalogue/effects/ossiter.h"
#include "dsp4-acd/Catalogue/effects/pingpongreverse.h"
#include "dsp4-acd/Catalogue/effects/platereverbs.h"
#include "dsp4-acd/Catalogue/effects/polyhedron.h"
#include "dsp4-acd/Catalogue/effects/ravell.h"
#include "dsp4-acd/Catalogue/effects/ringmodulator.h"
#include "dsp4-acd/Catalogue/effects/rotaryspeakers.h"
#include "dsp4-acd/Catalogue/effects/shimmerreverbs.h"
#include "dsp4-acd/Catalogue/effects/spectralreverb.h"
#include "dsp4-acd/Catalogue/effects/stepfilterdelay.h"
#include "dsp4-acd/Catalogue/effects/tremolos.h"
#include "dsp4-acd/Catalogue/effects/univibe.h"
#include "dsp4-acd/Catalogue/effects/vibratovb2.h"
#include "dsp4-acd/Catalogue/effects/wavemorphsynth.h"
#include "dsp4-acd/Catalogue/effects/whammies.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "pitch/Freeze/Freeze.h"

namespace {

constexpr int kFrames = 8;
constexpr float kSampleRate = 44100.0f;
constexpr float kDry = 0.5f;
constexpr float kWet = 2.0f;

const std::vector<float> kInL{1, 2, 3, 4, 5, 6, 7, 8};
const std::vector<float> kInR{3, 2, 1, 0, -1, -2, -3, -4};
const std::vector<float> kAverage(kFrames, 2.0f);

template <typename Unit> class Probe : public Unit {
public:
    Probe() : Unit(Unit::definition().modelId, kFrames, kSampleRate) {}
    ACD_TEST_OPEN_BLOCK_HOOK(Unit)
};

template <typename A, typename = void> struct HasCore : std::false_type {};
template <typename A> struct HasCore<A, std::void_t<decltype(std::declval<A&>().getCore())>> : std::true_type {};
template <typename A, typename = void> struct HasChannels : std::false_type {};
template <typename A>
struct HasChannels<A, std::void_t<decltype(std::declval<A&>().getLeftChannel())>> : std::true_type {};
template <typename A, typename = void> struct HasIndexedChannels : std::false_type {};
template <typename A>
struct HasIndexedChannels<A, std::void_t<decltype(std::declval<A&>().lastChannelInput(0))>> : std::true_type {};
template <typename A, typename = void> struct HasKey : std::false_type {};
template <typename A> struct HasKey<A, std::void_t<decltype(std::declval<A&>().lastKey())>> : std::true_type {};

// The stand-in part that records the block operation: the algorithm itself, its gate or reverb
// core, or (for the two-channel algorithms) its left channel.
template <typename Algorithm> amp::BlockRecord& recordOf(Algorithm& algorithm) {
    if constexpr (HasCore<Algorithm>::value) {
        return algorithm.getCore();
    } else if constexpr (HasChannels<Algorithm>::value) {
        return algorithm.getLeftChannel();
    } else {
        return algorithm;
    }
}

// Where the stand-in's operation last took its input from.
enum class Source { ownBuffer, leftInput, rightInput, oneSample };
// What the outputs hold: the average on both, or each input on its own side.
enum class Output { averageOnBoth, eachInput };

struct Outcome {
    std::vector<float> outL, outR;
    std::vector<float> inPlaceL, inPlaceR;
    Source source = Source::oneSample;
    std::vector<float> received; // the block the stand-in received, read while the unit lives
    int calls = 0;
    int count = 0;
    std::vector<float> key; // a gate's key block; empty for the others
};

template <typename Unit> std::pair<std::vector<float>, std::vector<float>> runInPlace() {
    Probe<Unit> unit;
    std::vector<float> left = kInL;
    std::vector<float> right = kInR;
    unit.runBlockHook(left.data(), right.data(), left.data(), right.data());
    return {left, right};
}

template <typename Unit> Outcome run() {
    Probe<Unit> unit;
    auto& algorithm = unit.getAlgorithm();
    using Algorithm = std::remove_reference_t<decltype(algorithm)>;
    std::vector<float> inL = kInL;
    std::vector<float> inR = kInR;
    Outcome outcome;
    outcome.outL.assign(kFrames, 99.0f);
    outcome.outR.assign(kFrames, 99.0f);
    unit.runBlockHook(inL.data(), inR.data(), outcome.outL.data(), outcome.outR.data());

    const amp::BlockRecord& record = recordOf(algorithm);
    outcome.calls = record.processCalls();
    outcome.count = record.lastCount();
    if (record.lastInput() == nullptr) {
        outcome.source = Source::oneSample;
    } else {
        outcome.source = record.lastInput() == inL.data()   ? Source::leftInput
                         : record.lastInput() == inR.data() ? Source::rightInput
                                                            : Source::ownBuffer;
        outcome.received.assign(record.lastInput(), record.lastInput() + record.lastCount());
    }
    if constexpr (HasCore<Algorithm>::value) {
        if constexpr (HasKey<std::remove_reference_t<decltype(algorithm.getCore())>>::value) {
            outcome.key.assign(algorithm.getCore().lastKey(), algorithm.getCore().lastKey() + kFrames);
        }
    } else if constexpr (HasKey<Algorithm>::value) {
        outcome.key.assign(algorithm.lastKey(), algorithm.lastKey() + kFrames);
    }
    if constexpr (HasChannels<Algorithm>::value) {
        // The right channel ran after the left, from the right input.
        EXPECT_EQ(algorithm.getRightChannel().lastInput(), inR.data());
        EXPECT_EQ(algorithm.getRightChannel().lastCount(), kFrames);
    }
    if constexpr (HasIndexedChannels<Algorithm>::value) {
        EXPECT_EQ(algorithm.lastChannelInput(0), inL.data());
        EXPECT_EQ(algorithm.lastChannelInput(1), inR.data());
    }
    std::tie(outcome.inPlaceL, outcome.inPlaceR) = runInPlace<Unit>();
    return outcome;
}

struct HookCase {
    const char* unit;
    Outcome (*run)();
    Source source;
    Output output;
    int calls = 1; // once a block; kFrames for a per-sample operation; 2 for one call a channel
};

constexpr Source own = Source::ownBuffer;
constexpr Source sample = Source::oneSample;
constexpr Output both = Output::averageOnBoth;

// Runs the unit's block hook over inL and inR, in place (the outputs then copied from the inputs) or
// into outL and outR.
template <typename UnitProbe>
void runHook(UnitProbe& unit, bool inPlace, std::vector<float>& inL, std::vector<float>& inR, std::vector<float>& outL,
             std::vector<float>& outR) {
    if (inPlace) {
        unit.runBlockHook(inL.data(), inR.data(), inL.data(), inR.data());
        outL = inL;
        outR = inR;
    } else {
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
    }
}

// The graphic equalisers' hooks run a channel a side: at their 0 dB defaults the left output is the
// left input, a silent right input leaves the right output silent, and in place gives the same.
template <typename Unit> void expectChannelsApart() {
    Probe<Unit> unit;
    const std::vector<float> silence(kFrames, 0.0f);
    for (bool inPlace : {false, true}) {
        std::vector<float> inL = kInL;
        std::vector<float> inR = silence;
        std::vector<float> outL(kFrames, 99.0f);
        std::vector<float> outR(kFrames, 99.0f);
        runHook(unit, inPlace, inL, inR, outL, outR);
        for (int i = 0; i < kFrames; ++i) {
            EXPECT_NEAR(outL[static_cast<std::size_t>(i)], kInL[static_cast<std::size_t>(i)], 1e-4f) << i;
        }
        EXPECT_EQ(outR, silence);
    }
}

// The envelope filters take each input's half and sum them: two inputs at the largest float mix to
// that float, where their sum halved would be infinite. The fixture's stand-in returns its input.
TEST(EffectBlockHooks, HalvesFormMixesTheLargestFloatsToAFiniteSample) {
    const float big = std::numeric_limits<float>::max();
    const struct {
        float left, right, mix;
    } rows[] = {{big, big, big}, {-big, -big, -big}, {big, -big, 0.0f}, {3.0f, 1.0f, 2.0f}};
    for (const auto& row : rows) {
        Probe<ACD_FixturePerSampleHalves> unit;
        std::vector<float> left(kFrames, row.left);
        std::vector<float> right(kFrames, row.right);
        unit.runBlockHook(left.data(), right.data(), left.data(), right.data());
        EXPECT_EQ(left, std::vector<float>(kFrames, row.mix)) << row.left << " " << row.right;
        EXPECT_EQ(right, left);
    }
}

TEST(EffectBlockHooks, GraphicEqualisersRunEachSideFromItsOwnInput) {
    expectChannelsApart<ACD_BVBassGraphicEQ7>();
    expectChannelsApart<ACD_BVGraphicEQ7Wide>();
    expectChannelsApart<ACD_TenBandEQStereo>();
}

// With a band lifted, both sides playing and their sections ringing from block to block, the hook
// runs the left channel object over the left input and the right one over the right input: each
// output is, bit for bit, what that channel of a twin algorithm gives from its own input alone, in
// place too. A hook that ran one channel object for both sides would mix their states.
template <typename Unit, typename Algorithm, typename Lift> void expectEachChannelObjectOnItsSide(Lift lift) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<Unit> unit;
        Algorithm twin(kFrames, kSampleRate);
        lift(unit.getAlgorithm());
        lift(twin);
        for (int block = 0; block < 6; ++block) {
            std::vector<float> inL(kFrames), inR(kFrames);
            for (int i = 0; i < kFrames; ++i) {
                const float t = static_cast<float>(block * kFrames + i);
                inL[static_cast<std::size_t>(i)] = std::sin(0.21f * t);
                inR[static_cast<std::size_t>(i)] = 0.7f * std::cos(0.05f * t) - 0.2f;
            }
            std::vector<float> wantL = inL, wantR = inR, outL(kFrames, 99.0f), outR(kFrames, 99.0f);
            twin.getLeftChannel().process(wantL.data(), wantL.data() + kFrames, wantL.data());
            twin.getRightChannel().process(wantR.data(), wantR.data() + kFrames, wantR.data());
            runHook(unit, inPlace, inL, inR, outL, outR);
            ASSERT_EQ(outL, wantL) << "block " << block;
            ASSERT_EQ(outR, wantR) << "block " << block;
        }
    }
}

TEST(EffectBlockHooks, GraphicEqualisersRunEachChannelObjectOnItsOwnSide) {
    const auto sevenBand = [](auto& eq) {
        eq.setBand2(9.0f, true);
        eq.setBand6(-6.0f, true);
    };
    expectEachChannelObjectOnItsSide<ACD_BVBassGraphicEQ7, BVBassGraphicEQ7>(sevenBand);
    expectEachChannelObjectOnItsSide<ACD_BVGraphicEQ7Wide, BVGraphicEQ7Wide>(sevenBand);
    expectEachChannelObjectOnItsSide<ACD_TenBandEQStereo, TenBandEQStereo>([](TenBandEQStereo& eq) {
        eq.setGain250Hz(9.0f, true);
        eq.setGain4kHz(-6.0f, true);
    });
}

const HookCase kFormCases[] = {
    {"inPlaceMono", &run<ACD_FixtureInPlaceMono>, own, both},
    {"bufferedMono", &run<ACD_FixtureBufferedMono>, own, both},
    {"perSampleMono", &run<ACD_FixturePerSampleMono>, sample, both, kFrames},
    {"perSampleHalves", &run<ACD_FixturePerSampleHalves>, sample, both, kFrames},
    {"bufferedPerSample", &run<ACD_FixtureBufferedPerSample>, sample, both, kFrames},
    {"keyedGate", &run<ACD_FixtureKeyedGate>, own, both},
};

template <std::size_t N> void expectEachCase(const HookCase (&cases)[N]) {
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.unit);
        const Outcome o = c.run();
        EXPECT_EQ(o.source, c.source);
        EXPECT_EQ(o.calls, c.calls);
        EXPECT_EQ(o.count, c.source == Source::oneSample ? 1 : kFrames);
        if (c.source == Source::ownBuffer) {
            EXPECT_EQ(o.received, kAverage); // the mono fold, in the algorithm's own buffer
        }
        if (!o.key.empty()) {
            EXPECT_EQ(o.key, kAverage); // keyed by its own signal
        }
        std::vector<float> expectedL = kAverage;
        std::vector<float> expectedR = kAverage;
        if (c.output == Output::eachInput) {
            expectedL = kInL;
            expectedR = kInR;
        }
        EXPECT_EQ(o.outL, expectedL);
        EXPECT_EQ(o.outR, expectedR);
        EXPECT_EQ(o.inPlaceL, expectedL);
        EXPECT_EQ(o.inPlaceR, expectedR);
    }
}

TEST(AlgorithmForms, EachFormFeedsItsAlgorithmAndFillsBothOutputs) {
    expectEachCase(kFormCases);
}

// A finished algorithm's hook against the same block called on the algorithm directly (direct
// fills the expected outputs from kInL and kInR), apart and in place.
template <typename Unit, typename Direct> void expectTheHookRunsAsCalledDirectly(const char* name, Direct direct) {
    SCOPED_TRACE(name);
    Probe<Unit> reference;
    std::vector<float> expectedL(kFrames);
    std::vector<float> expectedR(kFrames);
    direct(reference.getAlgorithm(), expectedL.data(), expectedR.data());
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<Unit> unit;
        std::vector<float> inL = kInL;
        std::vector<float> inR = kInR;
        std::vector<float> outL(kFrames, 99.0f);
        std::vector<float> outR(kFrames, 99.0f);
        float* const left = inPlace ? inL.data() : outL.data();
        float* const right = inPlace ? inR.data() : outR.data();
        unit.runBlockHook(inL.data(), inR.data(), left, right);
        EXPECT_EQ(std::vector<float>(left, left + kFrames), expectedL);
        EXPECT_EQ(std::vector<float>(right, right + kFrames), expectedR);
    }
}

// The phasers are mono: the two hooks over an input buffer fold the inputs' average into it, run
// it into the left output and copy that to the right; the PH3 works on the folded buffer in place
// and hands it to both sides; the Small Stone folds and doubles inside its algorithm.
TEST(EffectBlockHooks, ThePhasersRunOnTheAverageAndGiveBothSidesOneSignal) {
    const auto intoLeft = [](auto& algorithm, float* outL, float* outR) {
        algorithm.process(kAverage.data(), outL);
        std::copy(outL, outL + kFrames, outR);
    };
    expectTheHookRunsAsCalledDirectly<ACD_PhaserVelmar>("ACD_PhaserVelmar", intoLeft);
    expectTheHookRunsAsCalledDirectly<ACD_PhaserP90>("ACD_PhaserP90", intoLeft);
    expectTheHookRunsAsCalledDirectly<ACD_PhaserPH3>("ACD_PhaserPH3", [](auto& algorithm, float* outL, float* outR) {
        std::vector<float> folded = kAverage;
        algorithm.process(folded.data());
        std::copy(folded.begin(), folded.end(), outL);
        std::copy(folded.begin(), folded.end(), outR);
        EXPECT_NE(folded, kAverage);
    });
    expectTheHookRunsAsCalledDirectly<ACD_SmallStone>("ACD_SmallStone", [](auto& algorithm, float* outL, float* outR) {
        algorithm.process(kInL.data(), kInR.data(), outL, outR);
        EXPECT_EQ(std::vector<float>(outL, outL + kFrames), std::vector<float>(outR, outR + kFrames));
    });
}

// The hooks of the delays whose algorithms take the left input as a range run them over one
// block.
template <typename Unit> void expectTheHookRunsOneBlockOfTheLeftInput(const char* name) {
    expectTheHookRunsAsCalledDirectly<Unit>(name, [](auto& algorithm, float* outL, float* outR) {
        algorithm.process(kInL.data(), kInL.data() + kFrames, kInR.data(), outL, outR);
    });
}

// The finished reverbs' hooks hand both inputs, both outputs and the algorithm's own block size.
template <typename Unit> void expectTheHookRunsOneStereoBlock(const char* name) {
    expectTheHookRunsAsCalledDirectly<Unit>(name, [](auto& algorithm, float* outL, float* outR) {
        algorithm.process(kInL.data(), kInR.data(), outL, outR, kFrames);
    });
}

TEST(EffectBlockHooks, TheFinishedReverbHooksRunTheirAlgorithmsOverOneStereoBlock) {
    expectTheHookRunsOneStereoBlock<ACD_VelmarLargeHall>("ACD_VelmarLargeHall");
    expectTheHookRunsOneStereoBlock<ACD_VelmarSmallRoom>("ACD_VelmarSmallRoom");
    expectTheHookRunsOneStereoBlock<ACD_VelmarLargeModulatedHall>("ACD_VelmarLargeModulatedHall");
    expectTheHookRunsOneStereoBlock<ACD_VelmarSmallModulatedHall>("ACD_VelmarSmallModulatedHall");
    expectTheHookRunsOneStereoBlock<ACD_Spring65>("ACD_Spring65");
    expectTheHookRunsOneStereoBlock<ACD_Spring65New>("ACD_Spring65New");
}

// Built with a block size below zero, a hall's hook hands its reverb a count of no samples, not the
// negative size: the reverb's work buffers hold none, and a negative count would run its mixers'
// [first, last) loops off their ends. The samples the host's buffers hold stay as they were.
template <typename Unit> class NegativeBlockProbe : public Unit {
public:
    NegativeBlockProbe() : Unit(Unit::definition().modelId, -4, kSampleRate) {}
    ACD_TEST_OPEN_BLOCK_HOOK(Unit)
};

template <typename Unit> void expectANegativeBlockWritesNothing(const char* name) {
    SCOPED_TRACE(name);
    NegativeBlockProbe<Unit> unit;
    std::vector<float> inL{0.5f}, inR{-0.25f}, outL{99.0f}, outR{98.0f};
    for (int block = 0; block < 3; ++block) {
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
    }
    EXPECT_EQ(outL, std::vector<float>{99.0f});
    EXPECT_EQ(outR, std::vector<float>{98.0f});
}

TEST(EffectBlockHooks, TheHallHooksRunNoSamplesForABlockSizeBelowZero) {
    expectANegativeBlockWritesNothing<ACD_VelmarLargeHall>("ACD_VelmarLargeHall");
    expectANegativeBlockWritesNothing<ACD_VelmarSmallRoom>("ACD_VelmarSmallRoom");
    expectANegativeBlockWritesNothing<ACD_VelmarLargeModulatedHall>("ACD_VelmarLargeModulatedHall");
    expectANegativeBlockWritesNothing<ACD_VelmarSmallModulatedHall>("ACD_VelmarSmallModulatedHall");
}

// The step filter's hook runs its engine one stereo frame at a time over the block.
TEST(EffectBlockHooks, TheStepFilterHookRunsItsEngineOneFrameASample) {
    expectTheHookRunsAsCalledDirectly<ACD_StepFilter>("ACD_StepFilter", [](auto& algorithm, float* outL, float* outR) {
        for (int i = 0; i < kFrames; ++i) {
            algorithm.processSample(kInL[i], kInR[i], outL[i], outR[i]);
        }
    });
}

// A stored restart restarts the running sequence on every preset load; a stored false leaves it
// where it stands, although the load re-sends every other control too. The preset holds the given
// controls and the restart switch.
template <typename Unit>
void expectARestartOnEveryLoadThatStoresOne(const std::string& controls) {
    Probe<Unit> unit;
    const auto load = [&unit, &controls](bool restart) {
        DspArchive archive{"{" + controls + R"(, "restartsequence": )" + (restart ? "true" : "false") + "}"};
        unit.setArchive(archive);
    };
    const auto runUntilPastTheFirstStep = [&unit] {
        for (int block = 0; block < 4000 && unit.getAlgorithm().getCurrentStep() == 0; ++block) {
            std::vector<float> inL = kInL, inR = kInR, outL(kFrames), outR(kFrames);
            unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        }
        ASSERT_NE(unit.getAlgorithm().getCurrentStep(), 0);
    };
    load(false);
    runUntilPastTheFirstStep();
    const int running = unit.getAlgorithm().getCurrentStep();
    load(false);
    EXPECT_EQ(unit.getAlgorithm().getCurrentStep(), running);
    for (int load_ = 0; load_ < 2; ++load_) {
        runUntilPastTheFirstStep();
        load(true);
        EXPECT_EQ(unit.getAlgorithm().getCurrentStep(), 0) << load_;
    }
}

TEST(EffectBlockHooks, TheStepFilterRestartsItsSequenceOnEveryLoadThatStoresARestart) {
    expectARestartOnEveryLoadThatStoresOne<ACD_StepFilter>(R"("delaytime": 0.02, "numsteps": 8)");
}

// The step tremolo likewise: its restart is read like any other switch.
TEST(EffectBlockHooks, TheStepTremoloRestartsItsSequenceOnEveryLoadThatStoresARestart) {
    expectARestartOnEveryLoadThatStoresOne<ACD_StepTremolo>(R"("delaytime": 0.02, "numsteps": 8, "randomizeorder": 0)");
}

// After a load a stored division decides the step time and the stored time stands only when the
// division is "off"; the division's load glides (the length stays at the stored time's until the
// blocks move it), the "off" load jumps. The engine counts whole samples of the unit's rate, here
// 48 kHz. A tap reaches it the same way, the tempo object holding it to 2 s.
TEST(EffectBlockHooks, TheStepFilterLoadsItsStepTimeFromTheDivisionOrElseTheStoredTime) {
    constexpr float kRate = 48000.0f;
    const struct {
        const char* division;
        float seconds;
        float target;
        float current;
    } rows[] = {{"eighth", 0.25f, 12000.0f, 14400.0f}, {"off", 0.3f, 14400.0f, 14400.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.division);
        ACD_StepFilter unit("ACD_StepFilter", kFrames, kRate);
        DspArchive archive{std::string(R"({"delaytime": 0.3, "tapTimeBPM": 120, "noteDivision": ")") + row.division +
                           "\"}"};
        unit.setArchive(archive);
        EXPECT_FLOAT_EQ(dynamic_cast<Parameter<float>&>(*unit.getParameter("delaytime")).get(), row.seconds);
        EXPECT_EQ(unit.getAlgorithm().getStepLengthTarget(), row.target);
        EXPECT_EQ(unit.getAlgorithm().getStepLength(), row.current);
    }
    ACD_StepFilter unit("ACD_StepFilter", kFrames, kRate);
    for (const auto& [tap, samples] : {std::pair{0.5f, 24000.0f}, std::pair{5.0f, 96000.0f}}) {
        unit.setTapTime(tap);
        EXPECT_EQ(unit.getAlgorithm().getStepLengthTarget(), samples) << tap;
    }
}

// The step filter delay, here at 48 kHz. A load reads Num Steps before Resonance, so the loaded
// Resonance lands on the loaded count of steps and the others keep the 0.7 they were built with;
// a step time of 5 ms, below the knob's 20 ms, is taken as whole samples of the unit's rate. With
// divisions on both times, the seamless tempo moves the delay alone: the step keeps its length
// although the step time now reads the new tempo's eighth, and the next plain tempo brings the
// step to its division (an eighth at 80 bpm, 0.375 s, 18000 samples).
TEST(EffectBlockHooks, TheStepFilterDelayLoadsResonanceOntoItsStepsAndKeepsItsStepThroughASeamlessTempo) {
    constexpr float kRate = 48000.0f;
    ACD_StepFilterDelay unit("ACD_StepFilterDelay", kFrames, kRate);
    const StepFilter& filter = unit.getAlgorithm().stepFilter();
    DspArchive archive{R"({"resonance": 4, "numsteps": 3, "delaytimeright": 0.005, "tapTimeBPM": 120})"};
    unit.setArchive(archive);
    EXPECT_EQ(filter.getActiveSteps(), 3);
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(filter.getStepQ(s), s < 3 ? 4.0f : 0.7f) << "step " << s + 1;
    }
    EXPECT_EQ(filter.getStepLengthTarget(), std::trunc(0.005f * kRate));

    auto& stepTime = dynamic_cast<Parameter<float>&>(*unit.getParameter("delaytimeright"));
    dynamic_cast<Parameter<std::string>&>(*unit.getParameter("noteDivisionLeft")).set("quarter");
    dynamic_cast<Parameter<std::string>&>(*unit.getParameter("noteDivisionRight")).set("eighth");
    EXPECT_EQ(filter.getStepLengthTarget(), 12000.0f);
    const auto& core = unit.getAlgorithm().delay().getCore();
    ASSERT_EQ(core.getTransitionPhase(), SeamlessTimeChange::Phase::running);
    dynamic_cast<Parameter<float>&>(*unit.getParameter("tapTimeBPMSeamless")).set(60.0f);
    EXPECT_NE(core.getTransitionPhase(), SeamlessTimeChange::Phase::running) << "the delay changes seamlessly";
    EXPECT_FLOAT_EQ(stepTime.get(), 0.5f);
    EXPECT_EQ(filter.getStepLengthTarget(), 12000.0f);
    dynamic_cast<Parameter<float>&>(*unit.getParameter("tapTimeBPM")).set(80.0f);
    EXPECT_FLOAT_EQ(stepTime.get(), 0.375f);
    EXPECT_EQ(filter.getStepLengthTarget(), 18000.0f);
}

// The auto-swell delay fades, clears and jumps for a seamless tempo alone. Every other way a time
// reaches it (the time, the tap, the division and the tempo, loaded or set) moves the time glide
// while the echoes play on: a load jumps the glide to the time, a change leaves it gliding there,
// the division gliding even when loaded. Such a change made during a fade leaves the fade's course
// as it was: sample for sample (a block of one sample here) the phases run as in a unit left alone.
TEST(EffectBlockHooks, TheAutoSwellDelayFadesForASeamlessTempoAlone) {
    class Unit : public ACD_AutoSwellDelay {
    public:
        explicit Unit(int blockFrames)
            : ACD_AutoSwellDelay("ACD_AutoSwellDelay", blockFrames, kSampleRate),
              frames(static_cast<std::size_t>(blockFrames)) {}
        Parameter<float>& number(const char* id) { return dynamic_cast<Parameter<float>&>(*getParameter(id)); }
        Parameter<std::string>& division() {
            return dynamic_cast<Parameter<std::string>&>(*getParameter("noteDivision"));
        }
        void run(int blocks) {
            for (int b = 0; b < blocks; ++b) {
                std::vector<float> inL(frames, 0.2f), inR(frames, -0.1f), outL(frames), outR(frames);
                processStereo(inL.data(), inR.data(), outL.data(), outR.data());
            }
        }
        std::size_t frames;
    };
    using Phase = SeamlessTimeChange::Phase;
    struct Change {
        const char* what;
        std::function<void(Unit&)> change;
        float time;
        bool jumps;
    };
    const std::vector<Change> changes{
        {"time set", [](Unit& u) { u.number("delaytime").set(0.4f); }, 0.4f, false},
        {"time loaded", [](Unit& u) { u.number("delaytime").init(0.6f); }, 0.6f, true},
        {"tap set", [](Unit& u) { u.number("tapTime").set(0.3f); }, 0.3f, false},
        {"tap loaded", [](Unit& u) { u.number("tapTime").init(0.2f); }, 0.2f, true},
        {"division set", [](Unit& u) { u.division().set("quarter"); }, 0.5f, false},
        {"division loaded", [](Unit& u) { u.division().init("eighth"); }, 0.25f, false},
        {"tempo set", [](Unit& u) { u.number("tapTimeBPM").set(100.0f); }, 0.3f, false},
        {"tempo loaded", [](Unit& u) { u.number("tapTimeBPM").init(60.0f); }, 0.5f, true},
        {"seamless tempo loaded", [](Unit& u) { u.number("tapTimeBPMSeamless").init(120.0f); }, 0.25f, true},
    };
    {
        Unit unit(kFrames);
        const AutoSwellDelay& algorithm = unit.getAlgorithm();
        const SmoothedValue4& glide = algorithm.getDelayTimeSmoother();
        unit.run(4);
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            const float before = glide.getFirstStageState();
            c.change(unit);
            EXPECT_EQ(algorithm.getTransitionPhase(), Phase::running);
            EXPECT_FLOAT_EQ(algorithm.getDelayTime(), c.time);
            EXPECT_EQ(glide.getFirstStageState(), c.jumps ? algorithm.getDelayTime() : before);
            unit.run(100);
            EXPECT_EQ(algorithm.getTransitionPhase(), Phase::running);
        }
        // The seamless tempo (the division is on "eighth") fades the echoes out at the time they had,
        // and the new time comes at the fade-out's end, at once.
        unit.number("tapTimeBPMSeamless").set(100.0f);
        EXPECT_EQ(algorithm.getTransitionPhase(), Phase::fadingOut);
        EXPECT_FLOAT_EQ(algorithm.getDelayTime(), 0.25f);
        unit.run(441 / kFrames + 1);
        EXPECT_EQ(algorithm.getTransitionPhase(), Phase::clearing);
        EXPECT_FLOAT_EQ(algorithm.getDelayTime(), 0.3f);
        EXPECT_FLOAT_EQ(algorithm.getDelayTimeNow(), 0.3f);
    }
    // The same changes made 100, 500 and 800 samples into a seamless change (in the fade-out, the
    // clear and the fade-in) leave its phases as in a unit left alone.
    Unit changed(1);
    Unit alone(1);
    for (Unit* unit : {&changed, &alone}) {
        unit->division().set("eighth");
        unit->run(64);
        unit->number("tapTimeBPMSeamless").set(100.0f);
    }
    std::vector<Phase> heard, expected;
    for (int n = 0; n < 1200; ++n) {
        if (n == 100 || n == 500 || n == 800) {
            for (const Change& c : changes) {
                c.change(changed);
            }
        }
        changed.run(1);
        alone.run(1);
        heard.push_back(changed.getAlgorithm().getTransitionPhase());
        expected.push_back(alone.getAlgorithm().getTransitionPhase());
    }
    ASSERT_EQ(expected[99], Phase::fadingOut);
    ASSERT_EQ(expected[499], Phase::clearing);
    ASSERT_EQ(expected[799], Phase::fadingIn);
    ASSERT_EQ(expected.back(), Phase::running);
    EXPECT_EQ(heard, expected);
}

// The sustainer, the soft-knee compressor and the mono compact chorus take one block from their
// own input buffer, which the hook fills with the inputs' average, into the left output, and the
// hook copies the left output to the right.
template <typename Unit> void expectTheHookRunsTheAverageIntoTheLeftOutput(const char* name) {
    expectTheHookRunsAsCalledDirectly<Unit>(name, [](auto& algorithm, float* outL, float* outR) {
        algorithm.process(kAverage.data(), outL);
        std::copy(outL, outL + kFrames, outR);
    });
}

TEST(EffectBlockHooks, TheMonoIntoHooksRunTheAverageIntoTheLeftOutputAndCopyIt) {
    expectTheHookRunsTheAverageIntoTheLeftOutput<ACD_Sustain>("ACD_Sustain");
    expectTheHookRunsTheAverageIntoTheLeftOutput<ACD_CompressorSimpleSoftKnee>("ACD_CompressorSimpleSoftKnee");
    expectTheHookRunsTheAverageIntoTheLeftOutput<ACD_Chorus_CE5Mono>("ACD_Chorus_CE5Mono");
}

// Once blocks have run, the soft-knee compressor's reduction meter reads the compressor's gain
// reduction as the blocks left it, below 0 dB on a loud input, and a value the host writes to it
// is stored but not read back.
TEST(EffectBlockHooks, TheSoftKneeMeterReadsTheCompressorAfterItsBlocks) {
    Probe<ACD_CompressorSimpleSoftKnee> unit;
    auto& threshold = dynamic_cast<Parameter<float>&>(*unit.getParameter("thresholddb"));
    threshold.set(-20.0f);
    auto& meter = dynamic_cast<Parameter<float>&>(*unit.getParameter("displaygainreductiondb"));
    std::vector<float> outL(kFrames), outR(kFrames);
    for (int block = 0; block < 400; ++block) {
        std::vector<float> inL = kInL;
        std::vector<float> inR = kInR;
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
    }
    const float reading = unit.getAlgorithm().getGainReductionDB();
    EXPECT_LT(reading, -1.0f);
    EXPECT_EQ(meter.get(), reading);
    meter.set(-20.0f);
    EXPECT_EQ(meter.get(), reading);
    meter.init(-5.0f);
    EXPECT_EQ(meter.get(), reading);
}

// Built, the soft-knee unit reports its own starts (attack 0.500005 s, ratio "1:1") while its
// compressor runs as its constructor set it: 0.5 s attack and release, a 0 dB threshold, 2:1 and a
// 6 dB knee, 0 dB make-up, fully wet. Block for block the unit is a compressor built with those
// figures; one told the unit's starts instead sounds otherwise on the same +6 dB input.
TEST(EffectBlockHooks, TheSoftKneeUnitRunsItsCompressorsOwnStartUntilTold) {
    Probe<ACD_CompressorSimpleSoftKnee> unit;
    EXPECT_EQ(dynamic_cast<Parameter<float>&>(*unit.getParameter("attacktime")).get(), 0.500005f);
    EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*unit.getParameter("ratiodb")).get(), "1:1");
    EXPECT_EQ(unit.getAlgorithm().getRatioName(), "2:1");
    EXPECT_EQ(unit.getAlgorithm().getRatio(), 2.0f);

    CompressorSimpleSoftKnee asBuilt(kFrames, kSampleRate, 0.5f, 0.5f, 0.0f, "2:1", 6.0f);
    CompressorSimpleSoftKnee told(kFrames, kSampleRate, 0.5f, 0.5f, 0.0f, "2:1", 6.0f);
    told.setAttackTime(0.500005f);
    told.setReleaseTime(1.5005f);
    told.setThresholdDB(-37.0f);
    told.setKneeWidthDB(9.0f);
    told.setRatioDB("1:1");
    told.setMakeupGainDB(0.0f, true);
    told.setDryWet(0.5f, true);
    std::vector<float> heard, expected, toldOut;
    for (int block = 0; block < 200; ++block) {
        std::vector<float> inL = kInL, inR = kInR, outL(kFrames), outR(kFrames), ref(kFrames), other(kFrames);
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        ASSERT_EQ(outL, outR) << block;
        asBuilt.process(kAverage.data(), ref.data());
        told.process(kAverage.data(), other.data());
        heard.insert(heard.end(), outL.begin(), outL.end());
        expected.insert(expected.end(), ref.begin(), ref.end());
        toldOut.insert(toldOut.end(), other.begin(), other.end());
    }
    EXPECT_EQ(heard, expected);
    EXPECT_NE(heard, toldOut);
    EXPECT_LT(unit.getAlgorithm().getGainReductionDB(), -0.1f) << "the 2:1 ratio compresses the +6 dB input";
}

TEST(EffectBlockHooks, TheLeftRangeDelayHooksRunTheirAlgorithmsOverOneBlock) {
    expectTheHookRunsOneBlockOfTheLeftInput<ACD_BoilerPlatePingPong>("ACD_BoilerPlatePingPong");
    expectTheHookRunsOneBlockOfTheLeftInput<ACD_ModDelay>("ACD_ModDelay");
    expectTheHookRunsOneBlockOfTheLeftInput<ACD_ModDelayJUX>("ACD_ModDelayJUX");
}

// The Nebula hooks hand the four buffers to the reverb core inside the algorithm, which mixes its
// wet signal in.
template <typename Unit> void expectTheHookRunsTheNebulaCore(const char* name) {
    expectTheHookRunsAsCalledDirectly<Unit>(name, [](auto& algorithm, float* outL, float* outR) {
        std::vector<float> inL = kInL;
        std::vector<float> inR = kInR;
        algorithm.getCore().process(inL.data(), inR.data(), outL, outR);
        EXPECT_NE(std::vector<float>(outR, outR + kFrames), kInR);
    });
}

TEST(EffectBlockHooks, TheNebulaHooksRunTheirReverbCore) {
    expectTheHookRunsTheNebulaCore<ACD_NebulaReverse>("ACD_NebulaReverse");
    expectTheHookRunsTheNebulaCore<ACD_NebulaTamed>("ACD_NebulaTamed");
}

// The external cabinet works on the input buffers in place and leaves its one result on both
// sides; separate output buffers get copies of the processed inputs.
TEST(EffectBlockHooks, TheExternalCabinetProcessesItsInputsInPlace) {
    std::vector<float> expected = kInL;
    std::vector<float> expectedRight = kInR;
    ExternalCab(kFrames, kSampleRate).process(expected.data(), expectedRight.data());
    ASSERT_EQ(expectedRight, expected);
    ASSERT_NE(expected, kAverage);

    Probe<ACD_ExternalCab> unit;
    std::vector<float> inL = kInL;
    std::vector<float> inR = kInR;
    std::vector<float> outL(kFrames, 99.0f);
    std::vector<float> outR(kFrames, 99.0f);
    unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
    EXPECT_EQ(inL, expected);
    EXPECT_EQ(inR, expected);
    EXPECT_EQ(outL, expected);
    EXPECT_EQ(outR, expected);

    const auto [left, right] = runInPlace<ACD_ExternalCab>();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(right, expected);
}

// The external cabinet stores a cabinet id its impedance stage does not know and reports it back,
// while the model that was playing goes on: a text outside the list, and "TwoRock2x12Vertical",
// which the list offers but the stage holds no model for. Heard against a twin given only the
// model, over blocks of a signal on the right input alone (both sides carry it, the cabinet
// differing from no model at all).
TEST(EffectBlockHooks, TheExternalCabinetKeepsItsModelForAnIdItsStageDoesNotKnow) {
    const auto play = [](Probe<ACD_ExternalCab>& unit, int block) {
        std::vector<float> left(kFrames, 0.0f);
        std::vector<float> right(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            right[static_cast<std::size_t>(i)] = std::sin(0.7f * static_cast<float>(block * kFrames + i));
        }
        unit.runBlockHook(left.data(), right.data(), left.data(), right.data());
        EXPECT_EQ(left, right);
        return left;
    };
    const auto sicid = [](Probe<ACD_ExternalCab>& unit) -> Parameter<std::string>& {
        return dynamic_cast<Parameter<std::string>&>(*unit.getParameter("sicid"));
    };
    for (const char* unknown : {"No such cabinet", "TwoRock2x12Vertical"}) {
        SCOPED_TRACE(unknown);
        Probe<ACD_ExternalCab> asked, twin, none;
        sicid(asked).set("VelDorrick410Neo");
        sicid(asked).set(unknown);
        EXPECT_EQ(sicid(asked).get(), unknown);
        sicid(twin).set("VelDorrick410Neo");
        sicid(none).set("None");
        bool modelled = false;
        for (int block = 0; block < 16; ++block) {
            const std::vector<float> heard = play(asked, block);
            EXPECT_EQ(heard, play(twin, block)) << "block " << block;
            modelled = modelled || heard != play(none, block);
        }
        EXPECT_TRUE(modelled);
    }
}

// The germanium and silicon fuzzes halve each input before summing: their hooks give what the
// algorithm gives from inL * 0.5 + inR * 0.5, also for inputs at the float's largest value, whose
// plain sum would overflow; on both outputs, apart and in place.
template <typename Unit, typename Algorithm> void expectHalvedSum() {
    const float big = std::numeric_limits<float>::max();
    const std::vector<std::pair<std::vector<float>, std::vector<float>>> blocks = {
        {std::vector<float>(kFrames, big), std::vector<float>(kFrames, big)}, {kInL, kInR}, {kInR, kInL}};
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<Unit> unit;
        Algorithm direct(kFrames, kSampleRate);
        for (const auto& [inL, inR] : blocks) {
            std::vector<float> mix(kFrames), expected(kFrames);
            for (int i = 0; i < kFrames; ++i) {
                mix[static_cast<std::size_t>(i)] = inL[static_cast<std::size_t>(i)] * 0.5f +
                                                   inR[static_cast<std::size_t>(i)] * 0.5f;
            }
            direct.process(mix.data(), mix.data() + kFrames, expected.data());
            std::vector<float> left = inL, right = inR, outL(kFrames, 99.0f), outR(kFrames, 99.0f);
            unit.runBlockHook(left.data(), right.data(), inPlace ? left.data() : outL.data(),
                              inPlace ? right.data() : outR.data());
            EXPECT_EQ(inPlace ? left : outL, expected);
            EXPECT_EQ(inPlace ? right : outR, expected);
        }
    }
}

// Sets each of the unit's own knobs to 0.7 of its travel, so that the input is heard.
template <typename Unit> void setKnobsToSevenTenths(Unit& unit) {
    for (const acd::ControlDefinition& control : Unit::definition().controls) {
        if (!control.ownedByBase && control.controlType == "continuous") {
            const float knob = static_cast<float>(*control.min + 0.7 * (*control.max - *control.min));
            dynamic_cast<Parameter<float>&>(*unit.getParameter(control.controlId)).init(knob);
        }
    }
}

// One block of a mono unit's algorithm fed `mono` by hand, in the buffers and through the call of
// the unit's block form `Form`; what the algorithm gives for the left output.
template <acd::AlgorithmForm Form, typename Algorithm>
std::vector<float> runAlgorithmOn(Algorithm& algorithm, const std::vector<float>& mono) {
    using acd::AlgorithmForm;
    std::vector<float> out(kFrames, 99.0f);
    if constexpr (Form == AlgorithmForm::mono) {
        float* const input = algorithm.getInputBuffer();
        std::copy(mono.begin(), mono.end(), input);
        algorithm.process(input, input + kFrames, out.data());
    } else if constexpr (Form == AlgorithmForm::monoInto) {
        float* const input = algorithm.getInputBuffer();
        std::copy(mono.begin(), mono.end(), input);
        algorithm.process(input, out.data());
    } else if constexpr (Form == AlgorithmForm::inPlaceMono) {
        float* const buffer = algorithm.getMonoBuffer();
        std::copy(mono.begin(), mono.end(), buffer);
        algorithm.process(buffer);
        std::copy(buffer, buffer + kFrames, out.begin());
    } else if constexpr (Form == AlgorithmForm::bufferedMono) {
        float* const input = algorithm.getInputBuffer();
        std::copy(mono.begin(), mono.end(), input);
        float* const output = algorithm.getOutputBuffer();
        algorithm.process(input, output);
        std::copy(output, output + kFrames, out.begin());
    } else if constexpr (Form == AlgorithmForm::perSampleMono || Form == AlgorithmForm::perSampleHalves) {
        for (int i = 0; i < kFrames; ++i) {
            out[static_cast<std::size_t>(i)] = algorithm.process(mono[static_cast<std::size_t>(i)]);
        }
    } else {
        static_assert(Form == AlgorithmForm::keyedGate, "a mono form");
        float* const key = algorithm.getKeyBuffer();
        float* const input = algorithm.getInputBuffer();
        std::copy(mono.begin(), mono.end(), key);
        std::copy(mono.begin(), mono.end(), input);
        algorithm.process(key, input, out.data(), kFrames);
    }
    return out;
}

// The units whose hook sums the inputs to mono: what reaches the algorithm is the inputs'
// average, (left + right) x 0.5, so the hook's blocks are the algorithm's own blocks from that
// average (a hook that passed the plain sum, one side, or another mix such as 0.6/0.4 fails);
// swapped inputs, or the sum on the left input alone, give the same blocks, opposite inputs give
// what silence gives, and both outputs always carry the same samples. The base runs the hook in
// place (each output its input): there it gives what it gives apart, the sum taken before either
// output is written. Each unit runs with its knobs at 0.7 of their travel, so that the input is heard.
template <typename Unit, acd::AlgorithmForm Form> void expectMonoSum(const char* name) {
    SCOPED_TRACE(name);
    constexpr int kBlocks = 4;
    const auto runIn = [](const std::vector<float>& inL, const std::vector<float>& inR, bool inPlace) {
        Probe<Unit> unit;
        setKnobsToSevenTenths(unit);
        std::vector<float> out;
        for (int block = 0; block < kBlocks; ++block) {
            std::vector<float> left = inL, right = inR, outL(kFrames, 99.0f), outR(kFrames, 99.0f);
            runHook(unit, inPlace, left, right, outL, outR);
            EXPECT_EQ(outL, outR) << (inPlace ? "in place, " : "apart, ") << "block " << block;
            out.insert(out.end(), outL.begin(), outL.end());
        }
        return out;
    };
    const auto run = [&](const std::vector<float>& inL, const std::vector<float>& inR) {
        return runIn(inL, inR, false);
    };
    // The algorithm of a unit built and set alike, fed `mono` by hand block after block.
    const auto runAlgorithm = [](const std::vector<float>& mono) {
        Probe<Unit> reference;
        setKnobsToSevenTenths(reference);
        std::vector<float> out;
        for (int block = 0; block < kBlocks; ++block) {
            const std::vector<float> blockOut = runAlgorithmOn<Form>(reference.getAlgorithm(), mono);
            out.insert(out.end(), blockOut.begin(), blockOut.end());
        }
        return out;
    };
    std::vector<float> inL(kFrames), inR(kFrames), sum(kFrames), negated(kFrames), zero(kFrames, 0.0f);
    std::vector<float> average(kFrames), unevenMix(kFrames);
    for (std::size_t i = 0; i < inL.size(); ++i) {
        inL[i] = 0.05f * kInL[i];
        inR[i] = 0.05f * kInR[i];
        sum[i] = inL[i] + inR[i];
        negated[i] = -inL[i];
        average[i] = (inL[i] + inR[i]) * 0.5f;
        unevenMix[i] = inL[i] * 0.6f + inR[i] * 0.4f;
    }
    const std::vector<float> heard = run(inL, inR);
    EXPECT_NE(heard, run(zero, zero)) << "the input is heard";
    EXPECT_EQ(runIn(inL, inR, true), heard) << "in place as apart";
    EXPECT_EQ(heard, runAlgorithm(average)) << "the algorithm hears the inputs' average";
    EXPECT_NE(heard, runAlgorithm(unevenMix)) << "the check tells the average from a 0.6/0.4 mix";
    EXPECT_NE(heard, runAlgorithm(sum)) << "the check tells the average from the plain sum";
    EXPECT_EQ(run(inR, inL), heard);
    EXPECT_EQ(run(sum, zero), heard);
    EXPECT_EQ(run(inL, negated), run(zero, zero));
}

constexpr auto kMono = acd::AlgorithmForm::mono;
constexpr auto kMonoInto = acd::AlgorithmForm::monoInto;
constexpr auto kInPlaceMono = acd::AlgorithmForm::inPlaceMono;
constexpr auto kBufferedMono = acd::AlgorithmForm::bufferedMono;
constexpr auto kPerSampleMono = acd::AlgorithmForm::perSampleMono;
constexpr auto kPerSampleHalves = acd::AlgorithmForm::perSampleHalves;
constexpr auto kKeyedGate = acd::AlgorithmForm::keyedGate;

TEST(EffectBlockHooks, TheMonoDrivePedalsHearOnlyTheSumOfTheirInputs) {
    expectMonoSum<ACD_GreenRussianBmp, kMonoInto>("ACD_GreenRussianBmp");
    expectMonoSum<ACD_RamsHeadBmp, kMonoInto>("ACD_RamsHeadBmp");
    expectMonoSum<ACD_VariFuzz, kMono>("ACD_VariFuzz");
    expectMonoSum<ACD_Rangemaster, kMonoInto>("ACD_Rangemaster");
    expectMonoSum<ACD_SD1, kMono>("ACD_SD1");
    expectMonoSum<ACD_KlonCentaur, kInPlaceMono>("ACD_KlonCentaur");
    expectMonoSum<ACD_ZenDrive, kInPlaceMono>("ACD_ZenDrive");
    expectMonoSum<ACD_KingOfTone, kMonoInto>("ACD_KingOfTone");
    expectMonoSum<ACD_TimmyV3, kMonoInto>("ACD_TimmyV3");
    expectMonoSum<ACD_Rat, kMonoInto>("ACD_Rat");
    expectMonoSum<ACD_BluesBreaker, kMonoInto>("ACD_BluesBreaker");
    expectMonoSum<ACD_LargeOverdrive, kMono>("ACD_LargeOverdrive");
    expectMonoSum<ACD_TubeDriver, kMonoInto>("ACD_TubeDriver");
    expectMonoSum<ACD_Marrek, kMonoInto>("ACD_Marrek");
    expectMonoSum<ACD_DistortionPlus, kMonoInto>("ACD_DistortionPlus");
    expectMonoSum<ACD_FablorDrive, kMonoInto>("ACD_FablorDrive");
    expectMonoSum<ACD_Lightspeed, kInPlaceMono>("ACD_Lightspeed");
}

// The Rangemaster's hook runs its pedal on half the inputs' sum, into the left output and copied
// right: with its level in, the block is what the pedal makes of that mix, apart and in place.
TEST(EffectBlockHooks, TheRangemasterRunsOnTheInputsAverage) {
    std::vector<float> inL(kFrames), inR(kFrames), mix(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        inL[static_cast<std::size_t>(i)] = 0.01f * static_cast<float>(i + 1);
        inR[static_cast<std::size_t>(i)] = 0.02f * std::sin(static_cast<float>(i));
        mix[static_cast<std::size_t>(i)] = (inL[static_cast<std::size_t>(i)] + inR[static_cast<std::size_t>(i)]) * 0.5f;
    }
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<ACD_Rangemaster> unit;
        dynamic_cast<Parameter<float>&>(*unit.getParameter("out")).init(1.0f);
        Rangemaster pedal(kFrames, kSampleRate);
        pedal.setOut(1.0f, true);
        for (int block = 0; block < 4; ++block) {
            std::vector<float> left = inL, right = inR, outL(kFrames, 99.0f), outR(kFrames, 99.0f), expected(kFrames);
            float* const l = inPlace ? left.data() : outL.data();
            float* const r = inPlace ? right.data() : outR.data();
            unit.runBlockHook(left.data(), right.data(), l, r);
            pedal.process(mix.data(), expected.data());
            EXPECT_EQ(std::vector<float>(l, l + kFrames), expected) << "block " << block;
            EXPECT_EQ(std::vector<float>(r, r + kFrames), expected) << "block " << block;
            EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](float y) { return std::fabs(y) > 1e-4f; }))
                << "the pedal plays, block " << block;
        }
    }
}

// The wahs and the envelope filters run one core on the mono sum (a block at a time, or sample by
// sample) and give its result to both outputs.
TEST(EffectBlockHooks, TheWahsAndEnvelopeFiltersHearOnlyTheSumOfTheirInputs) {
    expectMonoSum<ACD_CryBabyGCB95, kBufferedMono>("ACD_CryBabyGCB95");
    expectMonoSum<ACD_CryBabyV847, kBufferedMono>("ACD_CryBabyV847");
    expectMonoSum<ACD_CryBabyQ535, kBufferedMono>("ACD_CryBabyQ535");
    expectMonoSum<ACD_EcFilter, kMono>("ACD_EcFilter");
    expectMonoSum<ACD_KorgA2AutoWah, kPerSampleHalves>("ACD_KorgA2AutoWah");
    expectMonoSum<ACD_MicroTronIV, kPerSampleHalves>("ACD_MicroTronIV");
}

// The mono ten-band equaliser filters the inputs' average in its own buffer and gives that one
// result to both outputs: opposite inputs come out silent, the sum on one side as both apart.
TEST(EffectBlockHooks, TheMonoTenBandEqualiserHearsOnlyTheSumOfItsInputs) {
    expectMonoSum<ACD_TenBandEQMono, kInPlaceMono>("ACD_TenBandEQMono");
}

// What the envelope filters hear is half of each input summed: the hook gives what the core gives
// from the inputs' average itself, a block range for the EcFilter and sample by sample for the other
// two, on both outputs, apart and in place.
TEST(EffectBlockHooks, TheEnvelopeFiltersRunTheirCoreOnTheInputsAverage) {
    expectTheHookRunsAsCalledDirectly<ACD_EcFilter>("ACD_EcFilter", [](auto& algorithm, float* outL, float* outR) {
        const std::vector<float> average = kAverage;
        algorithm.process(average.data(), average.data() + kFrames, outL);
        std::copy(outL, outL + kFrames, outR);
    });
    const auto perSample = [](auto& algorithm, float* outL, float* outR) {
        for (int i = 0; i < kFrames; ++i) {
            outL[i] = outR[i] = algorithm.process(kAverage[static_cast<std::size_t>(i)]);
        }
        EXPECT_NE(std::vector<float>(outL, outL + kFrames), kAverage) << "the core shapes the average";
    };
    expectTheHookRunsAsCalledDirectly<ACD_KorgA2AutoWah>("ACD_KorgA2AutoWah", perSample);
    expectTheHookRunsAsCalledDirectly<ACD_MicroTronIV>("ACD_MicroTronIV", perSample);
}

// A selector or knob of an envelope filter past its range is kept as given (the getter returns it)
// while the core plays what it makes of it: the EcFilter's mode 5 plays mode 0 (after mode 2, so a
// mode left standing is heard), its threshold -1 plays 0, and the MicroTronIV's output 3 keeps the
// output 1 chose. Each row's unit runs beside one given the played values, sample for sample.
template <typename Unit>
void expectTheCorePlaysWhatItMadeOfAValue(const char* control, int first, int given, int played,
                                          std::initializer_list<std::pair<const char*, float>> knobs) {
    SCOPED_TRACE(std::string(Unit::definition().modelId) + " " + control + " " + std::to_string(given));
    Probe<Unit> unit;
    Probe<Unit> twin;
    for (Probe<Unit>* u : {&unit, &twin}) {
        for (const auto& [id, knob] : knobs) {
            dynamic_cast<Parameter<float>&>(*u->getParameter(id)).init(knob);
        }
    }
    auto& value = dynamic_cast<Parameter<int>&>(*unit.getParameter(control));
    value.init(first);
    value.set(given);
    dynamic_cast<Parameter<int>&>(*twin.getParameter(control)).init(played);
    EXPECT_EQ(value.get(), given);
    for (int block = 0; block < 64; ++block) {
        std::vector<float> inL(kFrames), inR(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            const float t = static_cast<float>(block * kFrames + i);
            inL[static_cast<std::size_t>(i)] = 0.8f * std::sin(0.07f * t) * std::exp(-0.004f * t);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.31f * t);
        }
        std::vector<float> outL(kFrames), outR(kFrames), twinL(kFrames), twinR(kFrames);
        std::vector<float> twinInL = inL, twinInR = inR;
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        twin.runBlockHook(twinInL.data(), twinInR.data(), twinL.data(), twinR.data());
        ASSERT_EQ(outL, twinL) << "block " << block;
        ASSERT_EQ(outR, twinR) << "block " << block;
    }
}

TEST(EffectBlockHooks, TheEnvelopeFiltersKeepAValuePastItsRangeAndPlayWhatTheCoreMadeOfIt) {
    expectTheCorePlaysWhatItMadeOfAValue<ACD_EcFilter>("mode", 2, 5, 0, {{"level", 1.0f}, {"threshold", 0.0f}});
    expectTheCorePlaysWhatItMadeOfAValue<ACD_MicroTronIV>("lphpbp", 1, 3, 1,
                                                          {{"peak", 0.5f}, {"gain", 1.0f}, {"level", 1.0f}});
    // The threshold knob below 0 is held at 0, the core's lowest threshold, and read back as given.
    Probe<ACD_EcFilter> unit;
    Probe<ACD_EcFilter> twin;
    auto& threshold = dynamic_cast<Parameter<float>&>(*unit.getParameter("threshold"));
    threshold.init(-1.0f);
    dynamic_cast<Parameter<float>&>(*twin.getParameter("threshold")).init(0.0f);
    EXPECT_EQ(threshold.get(), -1.0f);
    for (Probe<ACD_EcFilter>* u : {&unit, &twin}) {
        dynamic_cast<Parameter<float>&>(*u->getParameter("level")).init(1.0f);
    }
    for (int block = 0; block < 64; ++block) {
        std::vector<float> in(kFrames), out(kFrames), outR(kFrames), twinOut(kFrames), twinOutR(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            in[static_cast<std::size_t>(i)] = 0.05f * std::sin(0.05f * static_cast<float>(block * kFrames + i));
        }
        std::vector<float> left = in, right = in, twinLeft = in, twinRight = in;
        unit.runBlockHook(left.data(), right.data(), out.data(), outR.data());
        twin.runBlockHook(twinLeft.data(), twinRight.data(), twinOut.data(), twinOutR.data());
        ASSERT_EQ(out, twinOut) << "block " << block;
    }
}

// The two mono tap-tempo delays fold the inputs to their average and run their delay on it one
// sample at a time, the same result on both outputs, apart and in place. The inputs differ
// sample by sample (a hook that took one side, or the sum unhalved, is heard), and the blocks run
// past a short delay so that the echo of the folded input is heard as well as the dry path.
template <typename Unit> void expectTheMonoEchoRunsOnTheAverage(const char* name) {
    SCOPED_TRACE(name);
    constexpr int kBlocks = 300;
    const auto prepare = [](Unit& unit) {
        unit.getAlgorithm().setDelayTime(0.03f, true);
        unit.getAlgorithm().setFeedback(0.5f, true);
        unit.getAlgorithm().setMix(0.5f, true);
    };
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<Unit> reference;
        Probe<Unit> unit;
        prepare(reference);
        prepare(unit);
        float loudest = 0.0f;
        for (int block = 0; block < kBlocks; ++block) {
            std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames, 99.0f), outR(kFrames, 99.0f);
            std::vector<float> expected(kFrames);
            for (int i = 0; i < kFrames; ++i) {
                const int n = block * kFrames + i;
                inL[i] = n % 97 < 4 ? 0.75f : 0.0f;
                inR[i] = n % 97 < 4 ? 0.25f : 0.5f * std::sin(0.01f * static_cast<float>(n));
                expected[i] = reference.getAlgorithm().process((inL[i] + inR[i]) * 0.5f);
            }
            float* const left = inPlace ? inL.data() : outL.data();
            float* const right = inPlace ? inR.data() : outR.data();
            unit.runBlockHook(inL.data(), inR.data(), left, right);
            ASSERT_EQ(std::vector<float>(left, left + kFrames), expected) << block;
            ASSERT_EQ(std::vector<float>(right, right + kFrames), expected) << block;
            for (float y : expected) {
                loudest = std::max(loudest, std::fabs(y));
            }
        }
        EXPECT_GT(loudest, 0.05f);
    }
}

TEST(EffectBlockHooks, TheMonoEchoesRunTheirDelayOnTheInputsAverage) {
    expectTheMonoEchoRunsOnTheAverage<ACD_DM2>("ACD_DM2");
    expectTheMonoEchoRunsOnTheAverage<ACD_EchoMachine>("ACD_EchoMachine");
}

// The mono flangers fold the inputs to their average in the flanger's own input buffer (Flanger 2.0,
// KDZ) or sample by sample (Electric Mistress), run it into the left output and copy that right.
TEST(EffectBlockHooks, TheMonoFlangersHearOnlyTheSumOfTheirInputs) {
    expectMonoSum<ACD_Flanger2p0Mono, kMonoInto>("ACD_Flanger2p0Mono");
    expectMonoSum<ACD_KdzFlanger, kMono>("ACD_KdzFlanger");
    expectMonoSum<ACD_ElectricMistress, kPerSampleMono>("ACD_ElectricMistress");
}

// The simple and the soft-knee compressor, the sustainer, the three gates (keyed by the mono sum
// itself) and the slow attack run on the mono sum and give their result to both outputs.
TEST(EffectBlockHooks, TheMonoDynamicsUnitsHearOnlyTheSumOfTheirInputs) {
    expectMonoSum<ACD_CompressorSimple, kMono>("ACD_CompressorSimple");
    expectMonoSum<ACD_CompressorSimpleSoftKnee, kMonoInto>("ACD_CompressorSimpleSoftKnee");
    expectMonoSum<ACD_Sustain, kMonoInto>("ACD_Sustain");
    expectMonoSum<ACD_ChromeGate, kKeyedGate>("ACD_ChromeGate");
    expectMonoSum<ACD_NoiseGate, kKeyedGate>("ACD_NoiseGate");
    expectMonoSum<ACD_NoiseGatePalomar, kKeyedGate>("ACD_NoiseGatePalomar");
    expectMonoSum<ACD_SlowAttack, kPerSampleMono>("ACD_SlowAttack");
}

// The one-line multiply delay and the mono rack delay feed their line the inputs' average, written
// into the algorithm's input buffer, and give its one output to both sides.
TEST(EffectBlockHooks, TheMonoMultiplyAndRackDelaysHearOnlyTheSumOfTheirInputs) {
    expectMonoSum<ACD_MultiplyDelayMono, kMonoInto>("ACD_MultiplyDelayMono");
    expectMonoSum<ACD_RackDelay, kMonoInto>("ACD_RackDelay");
}

// The analogue and tape delays run their line on the inputs' average from the algorithm's input
// buffer into the left output, copied right.
TEST(EffectBlockHooks, TheMonoAnalogueAndTapeDelaysHearOnlyTheSumOfTheirInputs) {
    expectMonoSum<ACD_MemoryMan, kMonoInto>("ACD_MemoryMan");
    expectMonoSum<ACD_EchoplexEP3, kMonoInto>("ACD_EchoplexEP3");
}

// The octave and poly pitch units: the Bramlet works on the inputs' average in its own buffer in
// place, the others take it one sample at a time; one result on both outputs.
TEST(EffectBlockHooks, TheMonoPitchUnitsHearOnlyTheSumOfTheirInputs) {
    expectMonoSum<ACD_Bramlet, kInPlaceMono>("ACD_Bramlet");
    expectMonoSum<ACD_POG, kPerSampleMono>("ACD_POG");
    expectMonoSum<ACD_PolyChord, kPerSampleMono>("ACD_PolyChord");
    expectMonoSum<ACD_PolyPitchShifter, kPerSampleMono>("ACD_PolyPitchShifter");
}

// The stereo units that keep the sides apart: each output hears its own input only, with every own
// knob at 0.7 of its travel.
template <typename Unit> void expectSidesApart(const char* name) {
    SCOPED_TRACE(name);
    const auto run = [](const std::vector<float>& inL, const std::vector<float>& inR) {
        Probe<Unit> unit;
        for (const acd::ControlDefinition& control : Unit::definition().controls) {
            if (!control.ownedByBase && control.controlType == "continuous") {
                const float knob = static_cast<float>(*control.min + 0.7 * (*control.max - *control.min));
                dynamic_cast<Parameter<float>&>(*unit.getParameter(control.controlId)).init(knob);
            }
        }
        std::vector<float> left, right;
        for (int block = 0; block < 4; ++block) {
            std::vector<float> l = inL, r = inR;
            unit.runBlockHook(l.data(), r.data(), l.data(), r.data());
            left.insert(left.end(), l.begin(), l.end());
            right.insert(right.end(), r.begin(), r.end());
        }
        return std::make_pair(left, right);
    };
    const std::vector<float> silence(kFrames, 0.0f), zero(4 * kFrames, 0.0f);
    const auto [left, right] = run(kInL, kInR);
    EXPECT_NE(left, zero);
    EXPECT_NE(right, zero);
    EXPECT_EQ(run(kInL, silence).first, left);
    EXPECT_EQ(run(kInL, silence).second, zero);
    EXPECT_EQ(run(silence, kInR).second, right);
    EXPECT_EQ(run(silence, kInR).first, zero);
}

// The stereo-form units' hooks hand their algorithm the four pointers as they come. With every own
// knob at 0.7 of its travel and two inputs apart, block after block, the hook gives what the
// algorithm of a unit built and set alike gives when called on those inputs directly, apart and in
// place (a hook that wrote an output before reading its input fails in place). An algorithm that
// keeps its sides apart plays swapped inputs otherwise, so a hook that swapped them fails; one that
// makes the inputs' average itself plays what that average on both sides plays, not a 0.6/0.4 mix
// or the plain sum, so a hook that fed one input twice or summed them fails. An algorithm that
// works the average in double hears the float average to within its rounding. A unit that is silent
// until its switches are set is readied by `ready` as well.
enum class Feed { inputs, swapped, average, unevenMix, sum };
enum class Sides { apart, averaged, averagedInDouble };

template <typename Unit, Sides sides, void (*ready)(Probe<Unit>&) = nullptr>
void expectTheHookHandsItsAlgorithmTheFourPointers(const char* name) {
    SCOPED_TRACE(name);
    constexpr int kBlocks = 300;
    const auto inputAt = [](Feed feed, int side, int n) {
        const float t = static_cast<float>(n);
        const float l = 0.4f * std::sin(0.07f * t);
        const float r = 0.25f * std::sin(0.31f * t + 1.0f);
        switch (feed) {
        case Feed::inputs:
            return side == 0 ? l : r;
        case Feed::swapped:
            return side == 0 ? r : l;
        case Feed::average:
            return (l + r) * 0.5f;
        case Feed::unevenMix:
            return l * 0.6f + r * 0.4f;
        case Feed::sum:
            return l + r;
        }
        return 0.0f;
    };
    enum class Call { hookApart, hookInPlace, direct };
    const auto run = [&](Call call, Feed feed) {
        Probe<Unit> unit;
        setKnobsToSevenTenths(unit);
        if constexpr (ready != nullptr) {
            ready(unit);
        }
        std::vector<float> out;
        for (int block = 0; block < kBlocks; ++block) {
            std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames, 99.0f), outR(kFrames, 99.0f);
            for (int i = 0; i < kFrames; ++i) {
                inL[static_cast<std::size_t>(i)] = inputAt(feed, 0, block * kFrames + i);
                inR[static_cast<std::size_t>(i)] = inputAt(feed, 1, block * kFrames + i);
            }
            if (call == Call::hookApart) {
                unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
            } else if (call == Call::hookInPlace) {
                unit.runBlockHook(inL.data(), inR.data(), inL.data(), inR.data());
                outL = inL;
                outR = inR;
            } else {
                unit.getAlgorithm().process(inL.data(), inR.data(), outL.data(), outR.data());
            }
            out.insert(out.end(), outL.begin(), outL.end());
            out.insert(out.end(), outR.begin(), outR.end());
        }
        return out;
    };
    const std::vector<float> direct = run(Call::direct, Feed::inputs);
    EXPECT_TRUE(std::any_of(direct.begin(), direct.end(), [](float y) { return y != 0.0f; })) << "the unit plays";
    EXPECT_EQ(run(Call::hookApart, Feed::inputs), direct) << "apart";
    EXPECT_EQ(run(Call::hookInPlace, Feed::inputs), direct) << "in place";
    const auto furthest = [&direct](const std::vector<float>& out) {
        float apart = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            apart = std::max(apart, std::fabs(out[i] - direct[i]));
        }
        return apart;
    };
    if constexpr (sides == Sides::averaged) {
        EXPECT_EQ(run(Call::direct, Feed::average), direct) << "the algorithm hears the inputs' average";
        EXPECT_NE(run(Call::direct, Feed::unevenMix), direct) << "the check tells the average from a 0.6/0.4 mix";
        EXPECT_NE(run(Call::direct, Feed::sum), direct) << "the check tells the average from the plain sum";
    } else if constexpr (sides == Sides::averagedInDouble) {
        EXPECT_LT(furthest(run(Call::direct, Feed::average)), 1e-6f) << "the algorithm hears the inputs' average";
        EXPECT_GT(furthest(run(Call::direct, Feed::unevenMix)), 1e-3f) << "a 0.6/0.4 mix is told apart";
        EXPECT_GT(furthest(run(Call::direct, Feed::sum)), 1e-3f) << "the plain sum is told apart";
    } else {
        EXPECT_NE(run(Call::direct, Feed::swapped), direct) << "swapped inputs play otherwise";
    }
}

// The EPBooster's boost and bright stages are silent until their switches are first set.
void switchesThrown(Probe<ACD_EPBooster>& unit) {
    dynamic_cast<Parameter<int>&>(*unit.getParameter("boost")).init(1);
    dynamic_cast<Parameter<int>&>(*unit.getParameter("bright")).init(1);
}

TEST(EffectBlockHooks, TheStereoFormHooksHandTheirAlgorithmsTheFourPointers) {
    const struct {
        const char* unit;
        void (*check)(const char*);
    } rows[] = {
    {"ACD_BoilerPlateDelayFilter", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BoilerPlateDelayFilter, Sides::apart>},
    {"ACD_BoilerPlateMono", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BoilerPlateMono, Sides::apart>},
    {"ACD_BoilerPlateMonoJUX", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BoilerPlateMonoJUX, Sides::apart>},
    {"ACD_BoilerPlateReverse", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BoilerPlateReverse, Sides::apart>},
    {"ACD_BoilerPlateStereo", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BoilerPlateStereo, Sides::apart>},
    {"ACD_BoilerPlateStereoFilter", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BoilerPlateStereoFilter, Sides::apart>},
    {"ACD_BoilerPlateTapeLite", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BoilerPlateTapeLite, Sides::apart>},
    {"ACD_Boost", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Boost, Sides::apart>},
    {"ACD_EPBooster", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_EPBooster, Sides::averaged, &switchesThrown>},
    {"ACD_Cirrostratus", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Cirrostratus, Sides::apart>},
    {"ACD_CirrostratusLite", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_CirrostratusLite, Sides::apart>},
    {"ACD_CloudReverb", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_CloudReverb, Sides::apart>},
    {"ACD_UserIRBVS", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_UserIRBVS, Sides::apart>},
    {"ACD_BVAmbienceConv", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVAmbienceConv, Sides::apart>},
    {"ACD_BVCathedralConv", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVCathedralConv, Sides::apart>},
    {"ACD_BVChamberConv", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVChamberConv, Sides::apart>},
    {"ACD_BVEtherealHallConv", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVEtherealHallConv, Sides::apart>},
    {"ACD_BVHallOfDoomConv", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVHallOfDoomConv, Sides::apart>},
    {"ACD_BVNewAgeHallConv", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVNewAgeHallConv, Sides::apart>},
    {"ACD_BVRichPlateConv", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVRichPlateConv, Sides::apart>},
    {"ACD_BVWarmPlateConv", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVWarmPlateConv, Sides::apart>},
    {"ACD_BVDelayFilter", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVDelayFilter, Sides::apart>},
    {"ACD_BVDelayFilterStereo", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVDelayFilterStereo, Sides::apart>},
    {"ACD_DuckingDelay", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_DuckingDelay, Sides::apart>},
    {"ACD_DynamicDelay", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_DynamicDelay, Sides::apart>},
    {"ACD_FiveBandParamEQ", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_FiveBandParamEQ, Sides::apart>},
    {"ACD_Flanger2p0Stereo", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Flanger2p0Stereo, Sides::apart>},
    {"ACD_Freqout", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Freqout, Sides::apart>},
    {"ACD_VolumePedal", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_VolumePedal, Sides::apart>},
    {"ACD_GranularArp", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_GranularArp, Sides::apart>},
    {"ACD_GuitarSynth", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_GuitarSynth, Sides::apart>},
    {"ACD_GuitarSynthLite", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_GuitarSynthLite, Sides::apart>},
    {"ACD_Ambient", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Ambient, Sides::apart>},
    {"ACD_Arena", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Arena, Sides::apart>},
    {"ACD_BVLargeHall", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVLargeHall, Sides::apart>},
    {"ACD_BVLargeRoom", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVLargeRoom, Sides::apart>},
    {"ACD_BVSmallHall", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVSmallHall, Sides::apart>},
    {"ACD_BVSmallRoom", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVSmallRoom, Sides::apart>},
    {"ACD_HaloDelayStereo", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_HaloDelayStereo, Sides::apart>},
    {"ACD_HarwickDriveConv", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_HarwickDriveConv, Sides::apart>},
    {"ACD_HoldDelayStereo", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_HoldDelayStereo, Sides::apart>},
    {"ACD_JC120ChorusEffect", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_JC120ChorusEffect, Sides::apart>},
    {"ACD_JC120VibratoEffect", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_JC120VibratoEffect, Sides::apart>},
    {"ACD_ChorusSine", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_ChorusSine, Sides::apart>},
    {"ACD_ChorusTriangle", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_ChorusTriangle, Sides::apart>},
    {"ACD_FlangerSine", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_FlangerSine, Sides::apart>},
    {"ACD_FlangerTriangle", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_FlangerTriangle, Sides::apart>},
    {"ACD_LoFi", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_LoFi, Sides::apart>},
    {"ACD_MemoryManStereo", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_MemoryManStereo, Sides::apart>},
    {"ACD_MicroPitch", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_MicroPitch, Sides::apart>},
    {"ACD_MultiplyDelay", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_MultiplyDelay, Sides::apart>},
    {"ACD_MultitapDelay", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_MultitapDelay, Sides::apart>},
    {"ACD_SpectralDelay", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_SpectralDelay, Sides::apart>},
    {"ACD_Ossiter", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Ossiter, Sides::apart>},
    {"ACD_BVPingPong", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVPingPong, Sides::apart>},
    {"ACD_BVReverse", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVReverse, Sides::apart>},
    {"ACD_BVLargePlate", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVLargePlate, Sides::apart>},
    {"ACD_BVSmallPlate", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVSmallPlate, Sides::apart>},
    {"ACD_Polyhedron", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Polyhedron, Sides::apart>},
    {"ACD_RackDelayStereo", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_RackDelayStereo, Sides::apart>},
    {"ACD_Ravell", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Ravell, Sides::apart>},
    {"ACD_BVShimmer", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVShimmer, Sides::apart>},
    {"ACD_SlimmerShimmer", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_SlimmerShimmer, Sides::apart>},
    {"ACD_SpectralReverb", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_SpectralReverb, Sides::apart>},
    {"ACD_BVSpring63", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVSpring63, Sides::apart>},
    {"ACD_BVSpring65", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVSpring65, Sides::apart>},
    {"ACD_Ga15Reverb", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Ga15Reverb, Sides::apart>},
    {"ACD_StepFilterDelay", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_StepFilterDelay, Sides::apart>},
    {"ACD_EchoplexEP3Stereo", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_EchoplexEP3Stereo, Sides::apart>},
    {"ACD_TremoloBias", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_TremoloBias, Sides::apart>},
    {"ACD_TremoloSine", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_TremoloSine, Sides::apart>},
    {"ACD_TrisoletTremolo", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_TrisoletTremolo, Sides::apart>},
    {"ACD_WaveMorphSynth", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_WaveMorphSynth, Sides::apart>},
    {"ACD_WhammyV5Detune", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_WhammyV5Detune, Sides::apart>},
    {"ACD_AutoSwellDelay", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_AutoSwellDelay, Sides::apart>},
    {"ACD_BigFuzz", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BigFuzz, Sides::averaged>},
    {"ACD_BigFuzzKV", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BigFuzzKV, Sides::averaged>},
    {"ACD_Ranger", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Ranger, Sides::averaged>},
    {"ACD_TCIntegratedPre", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_TCIntegratedPre, Sides::averaged>},
    {"ACD_TCIntegratedPreStatic", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_TCIntegratedPreStatic, Sides::averaged>},
    {"ACD_CS3", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_CS3, Sides::averaged>},
    {"ACD_DynaComp", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_DynaComp, Sides::averaged>},
    {"ACD_BVSpring63Conv", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVSpring63Conv, Sides::averaged>},
    {"ACD_BVSpring65Conv", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVSpring65Conv, Sides::averaged>},
    {"ACD_DS1", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_DS1, Sides::averaged>},
    {"ACD_Doubler", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Doubler, Sides::apart>},
    {"ACD_Fuzz", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Fuzz, Sides::averaged>},
    {"ACD_Octavia", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Octavia, Sides::averaged>},
    {"ACD_SwordFuzz", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_SwordFuzz, Sides::averaged>},
    {"ACD_VolumeSwell", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_VolumeSwell, Sides::apart>},
    {"ACD_HaloDelay", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_HaloDelay, Sides::averaged>},
    {"ACD_HoldDelay", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_HoldDelay, Sides::averaged>},
    {"ACD_ObsessiveDrive", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_ObsessiveDrive, Sides::averaged>},
    {"ACD_BluesDriver", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BluesDriver, Sides::averaged>},
    {"ACD_JRockettDude", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_JRockettDude, Sides::averaged>},
    {"ACD_NobelsOdr1", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_NobelsOdr1, Sides::averaged>},
    {"ACD_TubeScreamer", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_TubeScreamer, Sides::averaged>},
    {"ACD_ChromaticPitchShifter", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_ChromaticPitchShifter, Sides::averaged>},
    {"ACD_ModernBassOverdrive", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_ModernBassOverdrive, Sides::averaged>},
    {"ACD_Palladium", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Palladium, Sides::averaged>},
    {"ACD_RackPreamp", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_RackPreamp, Sides::averaged>},
    {"ACD_Rockman", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Rockman, Sides::averaged>},
    {"ACD_RingModulator", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_RingModulator, Sides::averaged>},
    {"ACD_BVTorvaneOssiter", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVTorvaneOssiter, Sides::averaged>},
    {"ACD_TorvaneLeslie122", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_TorvaneLeslie122, Sides::averaged>},
    {"ACD_TorvaneLeslie147", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_TorvaneLeslie147, Sides::averaged>},
    {"ACD_TorvaneOssiter", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_TorvaneOssiter, Sides::averaged>},
    {"ACD_BVWL65Tremolo", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_BVWL65Tremolo, Sides::averagedInDouble>},
    {"ACD_TremoloHarmonic", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_TremoloHarmonic, Sides::averaged>},
    {"ACD_TremoloVintage", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_TremoloVintage, Sides::averaged>},
    {"ACD_UniVibe", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_UniVibe, Sides::averaged>},
    {"ACD_VibratoVB2", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_VibratoVB2Model, Sides::averaged>},
    {"ACD_Blumes", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Blumes, Sides::averaged>},
    {"ACD_Plumes", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_Plumes, Sides::averaged>},
    {"ACD_WhammyV5Classic", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_WhammyV5Classic, Sides::averaged>},
    {"ACD_WhammyV5Harmony", &expectTheHookHandsItsAlgorithmTheFourPointers<ACD_WhammyV5Harmony, Sides::averaged>},
    };
    for (const auto& row : rows) {
        row.check(row.unit);
    }
}

// The volume pedal scales both sides by one gain; the stereo CE5 runs a chorus voice per side.
TEST(EffectBlockHooks, TheVolumePedalAndTheStereoCE5KeepTheSidesApart) {
    expectSidesApart<ACD_VolumePedal>("ACD_VolumePedal");
    expectSidesApart<ACD_Chorus_CE5Stereo>("ACD_Chorus_CE5Stereo");
}

// The pass and notch filters' hooks hand both inputs and both outputs unchanged to their
// algorithm's stereo block, which filters each side from its own input (in place too).
template <typename Unit> void expectTheHookRunsTheStereoBlock(const char* name) {
    expectTheHookRunsAsCalledDirectly<Unit>(name, [](auto& algorithm, float* outL, float* outR) {
        algorithm.process(kInL.data(), kInR.data(), outL, outR);
    });
    expectSidesApart<Unit>(name);
}

TEST(EffectBlockHooks, ThePassAndNotchFiltersRunTheirStereoBlockOnEachSide) {
    expectTheHookRunsTheStereoBlock<ACD_LowPass>("ACD_LowPass");
    expectTheHookRunsTheStereoBlock<ACD_HighPass>("ACD_HighPass");
    expectTheHookRunsTheStereoBlock<ACD_HighLowPass>("ACD_HighLowPass");
    expectTheHookRunsTheStereoBlock<ACD_NotchFilter>("ACD_NotchFilter");
}

// The stereo CE5 chorus's hook hands its algorithm the four pointers as they come (its sides stay
// apart: above).
TEST(EffectBlockHooks, TheStereoCE5RunsItsAlgorithmsStereoBlock) {
    expectTheHookRunsAsCalledDirectly<ACD_Chorus_CE5Stereo>(
        "ACD_Chorus_CE5Stereo", [](auto& algorithm, float* outL, float* outR) {
            algorithm.process(kInL.data(), kInR.data(), outL, outR);
        });
}

// The two mono bucket-brigade choruses run on the mono sum in their work buffer and copy it to
// both outputs.
TEST(EffectBlockHooks, TheMonoBucketBrigadeChorusesHearOnlyTheSumOfTheirInputs) {
    expectMonoSum<ACD_ChorusCE2, kInPlaceMono>("ACD_ChorusCE2");
    expectMonoSum<ACD_ChorusCE2B, kInPlaceMono>("ACD_ChorusCE2B");
}

// The three coloured boxes that hand their algorithm the four pointers unchanged, whose algorithm
// makes the inputs' average itself: two inputs apart play what their average on both plays (not a
// 0.6/0.4 mix, not the plain sum), both outputs carry one signal, apart and in place.
template <typename Unit> void expectTheStereoBoxHearsTheAverage(const char* name) {
    SCOPED_TRACE(name);
    expectTheHookRunsAsCalledDirectly<Unit>(name, [](auto& algorithm, float* outL, float* outR) {
        std::vector<float> inL = kInL, inR = kInR;
        algorithm.process(inL.data(), inR.data(), outL, outR);
    });
    constexpr int kBlocks = 4;
    const auto run = [](const std::vector<float>& inL, const std::vector<float>& inR, bool inPlace) {
        Probe<Unit> unit;
        setKnobsToSevenTenths(unit);
        std::vector<float> out;
        for (int block = 0; block < kBlocks; ++block) {
            std::vector<float> left = inL, right = inR, outL(kFrames, 99.0f), outR(kFrames, 99.0f);
            unit.runBlockHook(left.data(), right.data(), inPlace ? left.data() : outL.data(),
                              inPlace ? right.data() : outR.data());
            const std::vector<float>& l = inPlace ? left : outL;
            EXPECT_EQ(l, inPlace ? right : outR) << "block " << block;
            out.insert(out.end(), l.begin(), l.end());
        }
        return out;
    };
    std::vector<float> inL(kFrames), inR(kFrames), average(kFrames), unevenMix(kFrames), sum(kFrames);
    const std::vector<float> zero(kFrames, 0.0f);
    for (std::size_t i = 0; i < inL.size(); ++i) {
        inL[i] = 0.05f * kInL[i];
        inR[i] = 0.05f * kInR[i];
        average[i] = (inL[i] + inR[i]) * 0.5f;
        unevenMix[i] = inL[i] * 0.6f + inR[i] * 0.4f;
        sum[i] = inL[i] + inR[i];
    }
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        const std::vector<float> heard = run(inL, inR, inPlace);
        EXPECT_NE(heard, run(zero, zero, inPlace)) << "the input is heard";
        EXPECT_EQ(heard, run(average, average, inPlace)) << "the algorithm hears the inputs' average";
        EXPECT_NE(heard, run(unevenMix, unevenMix, inPlace)) << "the check tells the average from a 0.6/0.4 mix";
        EXPECT_NE(heard, run(sum, sum, inPlace)) << "the check tells the average from the plain sum";
    }
}

// The coloured boxes play one channel: the Blackbox runs the inputs' average in its own block buffer
// in place and copies it to both outputs, the Greenbox runs it from its input buffer into the left
// output and copies that right, and the Greenbox10, Orangebox and Yellowbox average the two inputs
// themselves.
TEST(EffectBlockHooks, TheColouredBoxesHearOnlyTheAverageOfTheirInputs) {
    expectMonoSum<ACD_Blackbox, kInPlaceMono>("ACD_Blackbox");
    expectMonoSum<ACD_Greenbox, kMonoInto>("ACD_Greenbox");
    expectTheStereoBoxHearsTheAverage<ACD_Greenbox10>("ACD_Greenbox10");
    expectTheStereoBoxHearsTheAverage<ACD_Orangebox>("ACD_Orangebox");
    expectTheStereoBoxHearsTheAverage<ACD_Yellowbox>("ACD_Yellowbox");
}

TEST(EffectBlockHooks, TheTwoTransistorFuzzesRunOnTheirHalvedInputsSummed) {
    expectHalvedSum<ACD_GeFuzzFace, GeFuzzFace>();
    expectHalvedSum<ACD_RoundFuzz, RoundFuzz>();
}

// The pitch sequencer mixes by itself: the gain smoothers step once a block (the gains hold for
// it), the voice runs once a sample from the algorithm's copies of the inputs into its output
// buffers, and each output is dry x input + wet x that side's wet sample; in place too. At mix
// 0.25 set at once the dry gain is 1 and the wet gain the flat-middle law's t35(0.5).
TEST(EffectBlockHooks, ThePitchSequencerStepsItsGainsOnceABlockAndMixesEachSide) {
    float dry = 0.0f;
    float wet = 0.0f;
    MNTaper("t35", 0.5f).calc(0.25f, dry, wet);
    ASSERT_EQ(dry, 1.0f);
    ASSERT_LT(wet, 1.0f);
    std::vector<float> apartL;
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<ACD_PitchSequencer> unit;
        PitchSequencer& algorithm = unit.getAlgorithm();
        algorithm.setMix(0.25f, true);
        algorithm.setSyncTime(0.001f, true);
        std::vector<float> inL;
        std::vector<float> inR;
        std::vector<float> outL(kFrames, 99.0f);
        std::vector<float> outR(kFrames, 99.0f);
        std::vector<float> allL;
        bool wetDiffers = false;
        for (int block = 0; block < 400; ++block) {
            inL = kInL;
            inR = kInR;
            float* writeL = inPlace ? inL.data() : outL.data();
            float* writeR = inPlace ? inR.data() : outR.data();
            unit.runBlockHook(inL.data(), inR.data(), writeL, writeR);
            const float* wetL = algorithm.getOutputBufferL();
            const float* wetR = algorithm.getOutputBufferR();
            for (int i = 0; i < kFrames; ++i) {
                ASSERT_EQ(writeL[i], dry * kInL[i] + wet * wetL[i]) << block << " " << i;
                ASSERT_EQ(writeR[i], dry * kInR[i] + wet * wetR[i]) << block << " " << i;
                wetDiffers = wetDiffers || wetL[i] != wetR[i];
                allL.push_back(writeL[i]);
            }
        }
        // The voice pans each step somewhere else, so the two sides' wet samples part.
        EXPECT_TRUE(wetDiffers);
        if (inPlace) {
            EXPECT_EQ(allL, apartL);
        } else {
            apartL = allL;
        }
    }
}

// While a set mix glides, the sequencer's hook takes one step of each gain per block and holds it
// over the block's samples: each output is the gains a twin's smoothers give at one step a block,
// block after block, times that block's dry input and wet sample. A hook that stepped the gains
// every sample, or not at all, mixes at other gains here.
TEST(EffectBlockHooks, ThePitchSequencerHoldsAGlidingMixForTheBlock) {
    Probe<ACD_PitchSequencer> unit;
    PitchSequencer& algorithm = unit.getAlgorithm();
    PitchSequencer twin(kFrames, kSampleRate);
    for (PitchSequencer* s : {&algorithm, &twin}) {
        s->setMix(0.9f, true);
        s->setMix(0.1f, false);
        s->setSyncTime(0.001f, true);
    }
    std::vector<float> outL(kFrames), outR(kFrames);
    float lastDry = 0.0f;
    for (int block = 0; block < 40; ++block) {
        std::vector<float> inL = kInL, inR = kInR;
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        const float dry = twin.stepDryGain();
        const float wet = twin.stepWetGain();
        const float* wetL = algorithm.getOutputBufferL();
        const float* wetR = algorithm.getOutputBufferR();
        for (int i = 0; i < kFrames; ++i) {
            ASSERT_EQ(outL[i], dry * kInL[i] + wet * wetL[i]) << block << " " << i;
            ASSERT_EQ(outR[i], dry * kInR[i] + wet * wetR[i]) << block << " " << i;
        }
        if (block > 0) {
            ASSERT_GT(dry, lastDry) << "the dry gain is still gliding up at block " << block;
        }
        lastDry = dry;
    }
}

// The modelling-line equalisers are finished: their hooks hand the left input as a range of the
// block and the right input beside it, so each output follows its own input alone, and the host's
// in-place call gives the same outputs.
template <typename Unit>
std::pair<std::vector<float>, std::vector<float>> runFinished(const std::vector<float>& inL,
                                                              const std::vector<float>& inR, bool inPlace) {
    Probe<Unit> unit;
    // As a preset load does: a fresh parametric equaliser is silent until its gain is set.
    unit.getAlgorithm().setGain(0.0f);
    std::vector<float> left = inL;
    std::vector<float> right = inR;
    std::vector<float> outL(kFrames, 99.0f);
    std::vector<float> outR(kFrames, 99.0f);
    for (int block = 0; block < 3; ++block) {
        left = inL;
        right = inR;
        runHook(unit, inPlace, left, right, outL, outR);
    }
    return {outL, outR};
}

template <typename Unit> void expectTheHookFiltersEachSideFromItsOwnInput() {
    const auto [outL, outR] = runFinished<Unit>(kInL, kInR, false);
    const auto [inPlaceL, inPlaceR] = runFinished<Unit>(kInL, kInR, true);
    EXPECT_EQ(inPlaceL, outL);
    EXPECT_EQ(inPlaceR, outR);
    // One input changed at a time: only its own side's output moves.
    for (const bool changeLeft : {false, true}) {
        SCOPED_TRACE(changeLeft ? "left input changed" : "right input changed");
        std::vector<float> otherL = kInL;
        std::vector<float> otherR = kInR;
        (changeLeft ? otherL : otherR)[3] = 10.0f;
        const auto [changedL, changedR] = runFinished<Unit>(otherL, otherR, false);
        if (changeLeft) {
            EXPECT_NE(changedL, outL);
            EXPECT_EQ(changedR, outR); // the right output reads the right input only
        } else {
            EXPECT_EQ(changedL, outL); // the left output reads the left input only
            EXPECT_NE(changedR, outR);
        }
    }
    for (int i = 0; i < kFrames; ++i) {
        EXPECT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << i;
        EXPECT_NE(outL[i], 99.0f) << i;
        EXPECT_NE(outR[i], 99.0f) << i;
    }
}

TEST(EffectBlockHooks, ThePalomarEqualisersFilterEachSideFromItsOwnInput) {
    {
        SCOPED_TRACE("ACD_PalomarFiveBandEq1");
        expectTheHookFiltersEachSideFromItsOwnInput<ACD_PalomarFiveBandEq1>();
    }
    {
        SCOPED_TRACE("ACD_PalomarSevenBandEq");
        expectTheHookFiltersEachSideFromItsOwnInput<ACD_PalomarSevenBandEq>();
    }
    {
        SCOPED_TRACE("ACD_PalomarPEQ");
        expectTheHookFiltersEachSideFromItsOwnInput<ACD_PalomarPEQ>();
    }
}

// The auto-panner's hook runs the left channel from the left input and the right from the
// right: at depth 0 (no sweep) each output is its own input times sqrt(0.5) x 1.413 = 0.9991,
// apart and in place.
TEST(EffectBlockHooks, TheStereoPannerScalesEachInputOnItsOwnSide) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<ACD_StereoPanner> unit;
        unit.getAlgorithm().setDepth(0.0f, true);
        std::vector<float> inL = kInL;
        std::vector<float> inR = kInR;
        std::vector<float> outL(kFrames, 99.0f);
        std::vector<float> outR(kFrames, 99.0f);
        float* writeL = inPlace ? inL.data() : outL.data();
        float* writeR = inPlace ? inR.data() : outR.data();
        unit.runBlockHook(inL.data(), inR.data(), writeL, writeR);
        for (int i = 0; i < kFrames; ++i) {
            EXPECT_NEAR(writeL[i], 0.9991f * kInL[i], 5e-5f * std::fabs(kInL[i])) << i;
            EXPECT_NEAR(writeR[i], 0.9991f * kInR[i], 5e-5f * std::fabs(kInR[i])) << i;
        }
    }
    // The hook runs the left channel first: the depth glide steps once a channel call, so while it
    // glides the right side takes the step after the left's. Bit for bit the panner run left, then
    // right; run the other way round its outputs differ.
    Probe<ACD_StereoPanner> unit;
    StereoPanner leftFirst(kFrames, kSampleRate), rightFirst(kFrames, kSampleRate);
    for (StereoPanner* panner : {&unit.getAlgorithm(), &leftFirst, &rightFirst}) {
        panner->setRate(2.0f, true);
        panner->setMode(1);
        panner->setDepth(1.0f, false);
    }
    bool apart = false;
    for (int block = 0; block < 50; ++block) {
        std::vector<float> inL = kInL, inR = kInR, outL(kFrames), outR(kFrames);
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        std::vector<float> l = kInL, r = kInR, wantL(kFrames), wantR(kFrames);
        leftFirst.processChannel(l.data(), wantL.data(), 0);
        leftFirst.processChannel(r.data(), wantR.data(), 1);
        ASSERT_EQ(outL, wantL) << block;
        ASSERT_EQ(outR, wantR) << block;
        std::vector<float> l2 = kInL, r2 = kInR, swappedL(kFrames), swappedR(kFrames);
        rightFirst.processChannel(r2.data(), swappedR.data(), 1);
        rightFirst.processChannel(l2.data(), swappedL.data(), 0);
        apart = apart || swappedL != wantL || swappedR != wantR;
    }
    EXPECT_TRUE(apart);
}

// The panner's dynamics switch has two writers: the sensitivity turns it on above 0.001 and off
// otherwise, the enabledynamics switch sets it as it is. A preset reads sensitivity before
// enabledynamics, so the stored switch decides the loaded state whatever the sensitivity; a
// sensitivity set afterwards writes it again, from off as from on.
TEST(EffectBlockHooks, TheStereoPannerLoadsItsStoredDynamicsSwitchOverItsSensitivity) {
    const struct {
        const char* archive;
        bool loaded;
    } rows[] = {{R"({"sensitivity": 0.5, "enabledynamics": false})", false},
                {R"({"sensitivity": 0.0, "enabledynamics": true})", true},
                {R"({"sensitivity": 0.5, "enabledynamics": true})", true},
                {R"({"sensitivity": 0.0, "enabledynamics": false})", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.archive);
        Probe<ACD_StereoPanner> unit;
        DspArchive archive{std::string(row.archive)};
        unit.setArchive(archive);
        EXPECT_EQ(unit.getAlgorithm().getEnableDynamics(), row.loaded);
        auto& sensitivity = dynamic_cast<Parameter<float>&>(*unit.getParameter("sensitivity"));
        sensitivity.set(0.5f);
        EXPECT_TRUE(unit.getAlgorithm().getEnableDynamics());
        sensitivity.set(0.001f);
        EXPECT_FALSE(unit.getAlgorithm().getEnableDynamics());
        sensitivity.set(0.0011f);
        EXPECT_TRUE(unit.getAlgorithm().getEnableDynamics());
    }
}

// The step tremolo scales what the output locations hold, so its hook copies the inputs there
// first: at depth 0 every step has gain 1 at the centre pan (cosine and sine near 0.7071), and
// with mix 0.5 the dry input is added at 1, so each output settles at about 1.7071 x its input,
// apart and in place.
TEST(EffectBlockHooks, TheStepTremoloPansWhatItsHookCopiedToTheOutputs) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<ACD_StepTremolo> unit;
        unit.getAlgorithm().setDepth(0.0f, false);
        unit.getAlgorithm().setMix(0.5f);
        std::vector<float> inL, inR, outL(kFrames), outR(kFrames);
        for (int block = 0; block < 400; ++block) { // the mix glides in over about 3 ms
            inL = kInL;
            inR = kInR;
            float* writeL = inPlace ? inL.data() : outL.data();
            float* writeR = inPlace ? inR.data() : outR.data();
            unit.runBlockHook(inL.data(), inR.data(), writeL, writeR);
            if (inPlace) {
                outL = inL;
                outR = inR;
            }
        }
        for (int i = 0; i < kFrames; ++i) {
            EXPECT_NEAR(outL[i], 1.7049f * kInL[i], 2e-3f * std::fabs(kInL[i])) << i;
            EXPECT_NEAR(outR[i], 1.7077f * kInR[i], 2e-3f * std::fabs(kInR[i])) << i;
        }
    }
    // With steps that pan and glide, bit for bit the tremolo given each frame's inputs by value and
    // the copied inputs in its output slots, frame by frame over the block.
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place, stepping" : "apart, stepping");
        Probe<ACD_StepTremolo> unit;
        StepTremolo twin(kFrames, kSampleRate);
        for (StepTremolo* tremolo : {&unit.getAlgorithm(), &twin}) {
            tremolo->setSyncTime(0.01f, true);
            tremolo->setDepth(0.8f, false);
            tremolo->setStereo(1.0f);
            tremolo->setMix(0.7f);
            tremolo->setStepSmoothness(0.2f);
        }
        for (int block = 0; block < 200; ++block) {
            std::vector<float> inL = kInL, inR = kInR, outL(kFrames, 99.0f), outR(kFrames, 99.0f);
            float* writeL = inPlace ? inL.data() : outL.data();
            float* writeR = inPlace ? inR.data() : outR.data();
            unit.runBlockHook(inL.data(), inR.data(), writeL, writeR);
            std::vector<float> wantL = kInL, wantR = kInR;
            for (int i = 0; i < kFrames; ++i) {
                twin.process(kInL[i], kInR[i], wantL[i], wantR[i]);
            }
            ASSERT_EQ(std::vector<float>(writeL, writeL + kFrames), wantL) << block;
            ASSERT_EQ(std::vector<float>(writeR, writeR + kFrames), wantR) << block;
        }
    }
}

// The three-voice choruses' hooks run the algorithm one sample at a time on the average of the
// inputs: two input pairs with the same average give the same outputs, apart and in place.
template <typename Unit>
std::vector<float> runAveraged(const std::vector<float>& inL, const std::vector<float>& inR, bool inPlace) {
    Probe<Unit> unit;
    std::vector<float> left = inL;
    std::vector<float> right = inR;
    std::vector<float> outL(kFrames, 99.0f);
    std::vector<float> outR(kFrames, 99.0f);
    for (int block = 0; block < 50; ++block) {
        left = inL;
        right = inR;
        unit.runBlockHook(left.data(), right.data(), inPlace ? left.data() : outL.data(),
                          inPlace ? right.data() : outR.data());
    }
    std::vector<float> both = inPlace ? left : outL;
    both.insert(both.end(), (inPlace ? right : outR).begin(), (inPlace ? right : outR).end());
    return both;
}

// Over blocks long enough for the voices' delays to come round, the hook's blocks are the
// algorithm's own, fed left x 0.5 + right x 0.5 a sample at a time (the plain sum is told apart);
// opposite inputs play as silence; apart and in place.
template <typename Unit> void expectTheThreeVoicesHearHalfOfEachInput(const char* name) {
    SCOPED_TRACE(name);
    constexpr int kBlocks = 400;
    const auto inputs = [](int n) {
        return std::pair<float, float>{0.3f * std::sin(0.013f * static_cast<float>(n)),
                                       0.2f * std::sin(0.17f * static_cast<float>(n) + 1.0f)};
    };
    // form 0: the two inputs; 1: the right input the left's opposite; 2: silence.
    const auto run = [&](bool inPlace, int form) {
        Probe<Unit> unit;
        std::vector<float> out;
        for (int block = 0; block < kBlocks; ++block) {
            std::vector<float> left(kFrames), right(kFrames), outL(kFrames, 99.0f), outR(kFrames, 99.0f);
            for (int i = 0; i < kFrames; ++i) {
                const auto [l, r] = inputs(block * kFrames + i);
                left[static_cast<std::size_t>(i)] = form == 2 ? 0.0f : l;
                right[static_cast<std::size_t>(i)] = form == 0 ? r : (form == 1 ? -l : 0.0f);
            }
            unit.runBlockHook(left.data(), right.data(), inPlace ? left.data() : outL.data(),
                              inPlace ? right.data() : outR.data());
            out.insert(out.end(), (inPlace ? left : outL).begin(), (inPlace ? left : outL).end());
            out.insert(out.end(), (inPlace ? right : outR).begin(), (inPlace ? right : outR).end());
        }
        return out;
    };
    const auto direct = [&](bool halves) {
        Probe<Unit> reference;
        std::vector<float> out;
        for (int block = 0; block < kBlocks; ++block) {
            std::vector<float> outL(kFrames), outR(kFrames);
            for (int i = 0; i < kFrames; ++i) {
                const auto [l, r] = inputs(block * kFrames + i);
                float y[2];
                reference.getAlgorithm().process(halves ? l * 0.5f + r * 0.5f : l + r, y);
                outL[static_cast<std::size_t>(i)] = y[0];
                outR[static_cast<std::size_t>(i)] = y[1];
            }
            out.insert(out.end(), outL.begin(), outL.end());
            out.insert(out.end(), outR.begin(), outR.end());
        }
        return out;
    };
    const std::vector<float> expected = direct(true);
    EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 0.01f);
    EXPECT_NE(expected, direct(false));
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        EXPECT_EQ(run(inPlace, 0), expected);
        EXPECT_EQ(run(inPlace, 1), run(inPlace, 2));
    }
}

TEST(EffectBlockHooks, TheThreeVoiceChorusesRunOnTheAverageOfTheInputs) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        EXPECT_EQ(runAveraged<ACD_TriStereoChorus>(kInL, kInR, inPlace),
                  runAveraged<ACD_TriStereoChorus>(kAverage, kAverage, inPlace));
        EXPECT_EQ(runAveraged<ACD_TriStereoChorusLite>(kInL, kInR, inPlace),
                  runAveraged<ACD_TriStereoChorusLite>(kAverage, kAverage, inPlace));
        const std::vector<float> out = runAveraged<ACD_TriStereoChorusLite>(kInL, kInR, inPlace);
        for (float y : out) {
            EXPECT_TRUE(std::isfinite(y));
        }
    }
    expectTheThreeVoicesHearHalfOfEachInput<ACD_TriStereoChorus>("ACD_TriStereoChorus");
    expectTheThreeVoicesHearHalfOfEachInput<ACD_TriStereoChorusLite>("ACD_TriStereoChorusLite");
}

// The stereo bucket-brigade chorus's hook hands its algorithm the four pointers, and the algorithm
// makes the inputs' average itself: two inputs apart play what their average on both plays (not a
// 0.6/0.4 mix), apart and in place, with the dry-plus-wet and dry-less-wet outputs apart.
TEST(EffectBlockHooks, TheStereoBucketBrigadeChorusHearsOnlyTheAverageOfItsInputs) {
    expectTheHookRunsAsCalledDirectly<ACD_ChorusCE3>("ACD_ChorusCE3", [](auto& algorithm, float* outL, float* outR) {
        std::vector<float> inL = kInL, inR = kInR;
        algorithm.process(inL.data(), inR.data(), outL, outR);
    });
    std::vector<float> unevenMix(kFrames);
    for (std::size_t i = 0; i < unevenMix.size(); ++i) {
        unevenMix[i] = kInL[i] * 0.6f + kInR[i] * 0.4f;
    }
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        const std::vector<float> out = runAveraged<ACD_ChorusCE3>(kInL, kInR, inPlace);
        EXPECT_EQ(out, runAveraged<ACD_ChorusCE3>(kAverage, kAverage, inPlace));
        EXPECT_NE(out, runAveraged<ACD_ChorusCE3>(unevenMix, unevenMix, inPlace));
        EXPECT_FALSE(std::equal(out.begin(), out.begin() + kFrames, out.begin() + kFrames)) << "the wet path is heard";
    }
}

// The Lightspeed's hook sums the inputs into its drive's own block (sumToMono), runs it in place
// and copies it to both outputs: two input pairs with the same average give the same outputs,
// the same on both sides, apart and in place.
TEST(EffectBlockHooks, TheLightspeedRunsItsDriveOnTheAverageOfTheInputs) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        const std::vector<float> out = runAveraged<ACD_Lightspeed>(kInL, kInR, inPlace);
        EXPECT_EQ(out, runAveraged<ACD_Lightspeed>(kAverage, kAverage, inPlace));
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + kFrames, out.begin() + kFrames));
        EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float y) { return y != 0.0f && std::isfinite(y); }));
    }
}

// sumToMono and mixToMono give what the sample-by-sample sum (a + b) * 0.5 in order gives, whatever
// path a length and an overlap take: short blocks, whole blocks of 16 with a rest, and a destination
// that is an input or lies a few samples ahead in it (where the in-order sum reads samples it has
// already written, which a block of 16 done at once would not).
TEST(EffectBlockHooks, TheMonoSumsGiveTheInOrderAverageOnEveryPath) {
    const struct {
        const char* name;
        void (*sum)(float*, const float*, const float*, int);
    } kernels[] = {{"sumToMono", &acd::sumToMono}, {"mixToMono", &acd::mixToMono}};
    const struct {
        const char* name;
        int n;
        int dstOffset; // -1: a buffer of its own; otherwise dst = a + dstOffset
    } cases[] = {
        {"empty", 0, -1},
        {"short", 5, -1},
        {"one block of 16", 16, -1},
        {"blocks and a rest", 37, -1},
        {"in place on a", 37, 0},
        {"three ahead in a", 37, 3},
        {"apart, further on in a", 20, 40},
    };
    for (const auto& k : kernels) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ", " + c.name);
            std::vector<float> a(64), b(64), own(64, 99.0f);
            for (int i = 0; i < 64; ++i) {
                a[static_cast<std::size_t>(i)] = 0.37f * static_cast<float>(i) - 5.1f;
                b[static_cast<std::size_t>(i)] = 1.0f / (static_cast<float>(i) + 0.7f);
            }
            std::vector<float> refA = a, refOwn = own;
            float* refDst = c.dstOffset < 0 ? refOwn.data() : refA.data() + c.dstOffset;
            for (int i = 0; i < c.n; ++i) {
                refDst[i] = (refA[static_cast<std::size_t>(i)] + b[static_cast<std::size_t>(i)]) * 0.5f;
            }
            k.sum(c.dstOffset < 0 ? own.data() : a.data() + c.dstOffset, a.data(), b.data(), c.n);
            EXPECT_EQ(a, refA);
            EXPECT_EQ(own, refOwn);
        }
    }
}

// The tape echoes' hooks fold the block to mono before the algorithm runs it (the mono echo into
// the left output, copied right; the stereo one into two sides): any two inputs give what their
// average on both gives, apart and in place.
TEST(EffectBlockHooks, TheSpaceEchoesRunOnTheAverageOfTheInputs) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        const std::vector<float> mono = runAveraged<ACD_SpaceEcho>(kInL, kInR, inPlace);
        EXPECT_EQ(mono, runAveraged<ACD_SpaceEcho>(kAverage, kAverage, inPlace));
        EXPECT_TRUE(std::equal(mono.begin(), mono.begin() + kFrames, mono.begin() + kFrames));
        const std::vector<float> out = runAveraged<ACD_SpaceEchoStereo>(kInL, kInR, inPlace);
        EXPECT_EQ(out, runAveraged<ACD_SpaceEchoStereo>(kAverage, kAverage, inPlace));
        for (float y : out) {
            EXPECT_TRUE(std::isfinite(y));
        }
    }
}

// A tape echo built with no samples a block still keeps a block of one sample; its hook writes
// nothing, so the samples just past an empty block stay as they were, on both echoes.
template <typename Unit> class EmptyBlockProbe : public Unit {
public:
    EmptyBlockProbe() : Unit(Unit::definition().modelId, 0, kSampleRate) {}
    ACD_TEST_OPEN_BLOCK_HOOK(Unit)
};

template <typename Unit> void expectEmptyBlockWritesNothing(const char* name) {
    SCOPED_TRACE(name);
    EmptyBlockProbe<Unit> unit;
    std::vector<float> inL{0.5f}, inR{-0.25f}, outL{99.0f}, outR{98.0f};
    for (int block = 0; block < 3; ++block) {
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
    }
    EXPECT_EQ(outL, std::vector<float>{99.0f});
    EXPECT_EQ(outR, std::vector<float>{98.0f});
    EXPECT_EQ(inL, std::vector<float>{0.5f});
    EXPECT_EQ(inR, std::vector<float>{-0.25f});
}

TEST(EffectBlockHooks, TheSpaceEchoesWriteNothingForABlockOfNoSamples) {
    expectEmptyBlockWritesNothing<ACD_SpaceEcho>("ACD_SpaceEcho");
    expectEmptyBlockWritesNothing<ACD_SpaceEchoStereo>("ACD_SpaceEchoStereo");
}

// The two mono tap-tempo delays fold and run a block of no samples as none: their algorithms keep
// an input buffer of one sample, and the hook neither reads nor writes it into the outputs.
TEST(EffectBlockHooks, TheMonoEchoesWriteNothingForABlockOfNoSamples) {
    expectEmptyBlockWritesNothing<ACD_DM2>("ACD_DM2");
    expectEmptyBlockWritesNothing<ACD_EchoMachine>("ACD_EchoMachine");
}

// The bucket-brigade delays built with no samples a block write nothing either: the mono one keeps an
// input buffer of one sample but runs its block over none.
TEST(EffectBlockHooks, TheBucketBrigadeDelaysWriteNothingForABlockOfNoSamples) {
    expectEmptyBlockWritesNothing<ACD_MemoryMan>("ACD_MemoryMan");
    expectEmptyBlockWritesNothing<ACD_MemoryManStereo>("ACD_MemoryManStereo");
}

// Built with no samples a block, the compressors and the sustainer write nothing either: the mono
// sums, the forwarded processes and the copies to the right all run over the empty block.
TEST(EffectBlockHooks, TheCompressorsWriteNothingForABlockOfNoSamples) {
    expectEmptyBlockWritesNothing<ACD_CS3>("ACD_CS3");
    expectEmptyBlockWritesNothing<ACD_CompressorSimple>("ACD_CompressorSimple");
    expectEmptyBlockWritesNothing<ACD_CompressorSimpleSoftKnee>("ACD_CompressorSimpleSoftKnee");
    expectEmptyBlockWritesNothing<ACD_DynaComp>("ACD_DynaComp");
    expectEmptyBlockWritesNothing<ACD_Sustain>("ACD_Sustain");
    expectEmptyBlockWritesNothing<ACD_UA1176>("ACD_UA1176");
}

// The limiter's hook hands its algorithm the four pointers and the algorithm writes nothing: apart,
// both outputs keep what they held and the inputs are untouched; in place (as the bypass base runs
// it, over wet buffers that hold the input) the block passes unchanged.
TEST(EffectBlockHooks, TheLimiterWritesNothingApartOrInPlace) {
    Probe<ACD_UA1176> unit;
    std::vector<float> inL = kInL, inR(kFrames, -0.25f), outL(kFrames, 99.0f), outR(kFrames, 98.0f);
    for (int block = 0; block < 3; ++block) {
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
    }
    EXPECT_EQ(outL, std::vector<float>(kFrames, 99.0f));
    EXPECT_EQ(outR, std::vector<float>(kFrames, 98.0f));
    EXPECT_EQ(inL, kInL);
    EXPECT_EQ(inR, std::vector<float>(kFrames, -0.25f));
    unit.runBlockHook(inL.data(), inR.data(), inL.data(), inR.data());
    EXPECT_EQ(inL, kInL);
    EXPECT_EQ(inR, std::vector<float>(kFrames, -0.25f));
}

// The dimension chorus's hook runs one stereo sample at a time through the algorithm's output
// pair: at mix 0 (dry only) each output is its own input through the dry shelves and the
// emphasis, so a silent right input leaves the right output silent, apart and in place.
TEST(EffectBlockHooks, TheDimensionChorusKeepsEachSideOnItsOwnAtMixZero) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<ACD_DimensionChorus> unit;
        unit.getAlgorithm().setMix(0.0f, true);
        std::vector<float> inL, inR, outL(kFrames, 99.0f), outR(kFrames, 99.0f);
        for (int block = 0; block < 20; ++block) {
            inL = kInL;
            inR.assign(kFrames, 0.0f);
            float* writeL = inPlace ? inL.data() : outL.data();
            float* writeR = inPlace ? inR.data() : outR.data();
            unit.runBlockHook(inL.data(), inR.data(), writeL, writeR);
            if (inPlace) {
                outL = inL;
                outR = inR;
            }
        }
        EXPECT_EQ(outR, std::vector<float>(kFrames, 0.0f));
        EXPECT_NE(outL, std::vector<float>(kFrames, 0.0f));
    }
}

// With both inputs apart and the effect path heard (mix 0.7), each sample pair goes through the
// algorithm in order, left and right in their own places, and its pair lands on the two outputs:
// the hook's blocks are those of a chorus built and set alike, fed sample by sample, in place too.
TEST(EffectBlockHooks, TheDimensionChorusRunsEachSamplePairThroughTheAlgorithm) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<ACD_DimensionChorus> unit;
        DimensionChorus reference(kFrames, kSampleRate);
        for (DimensionChorus* chorus : {&unit.getAlgorithm(), &reference}) {
            chorus->setMix(0.7f, true);
            chorus->setMode(5);
        }
        for (int block = 0; block < 8; ++block) {
            std::vector<float> inL = kInL, inR = kInR, outL(kFrames, 99.0f), outR(kFrames, 99.0f);
            unit.runBlockHook(inL.data(), inR.data(), inPlace ? inL.data() : outL.data(),
                              inPlace ? inR.data() : outR.data());
            if (inPlace) {
                outL = inL;
                outR = inR;
            }
            for (int i = 0; i < kFrames; ++i) {
                float pair[2];
                reference.process(kInL[i], kInR[i], pair);
                ASSERT_EQ(outL[i], pair[0]) << "block " << block << ", left " << i;
                ASSERT_EQ(outR[i], pair[1]) << "block " << block << ", right " << i;
            }
        }
    }
}

// The diatonic shifter's hook crossfades the inputs' average with its voice by the equal-power
// law: all dry at mix 0 (the average on both sides, in place too), all voice at mix 1, where
// the voice starts silent (the shifter's taps fade in from zero gain).
TEST(EffectBlockHooks, TheDiatonicShifterCrossfadesTheAverageWithItsVoice) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<ACD_DiatonicPitchShifter> unit;
        unit.getAlgorithm().setWetDry(0.0f, true);
        std::vector<float> inL = kInL;
        std::vector<float> inR = kInR;
        std::vector<float> outL(kFrames, 99.0f);
        std::vector<float> outR(kFrames, 99.0f);
        float* writeL = inPlace ? inL.data() : outL.data();
        float* writeR = inPlace ? inR.data() : outR.data();
        unit.runBlockHook(inL.data(), inR.data(), writeL, writeR);
        EXPECT_EQ(std::vector<float>(writeL, writeL + kFrames), kAverage);
        EXPECT_EQ(std::vector<float>(writeR, writeR + kFrames), kAverage);
    }
    Probe<ACD_DiatonicPitchShifter> unit;
    unit.getAlgorithm().setWetDry(1.0f, true);
    std::vector<float> inL = kInL;
    std::vector<float> inR = kInR;
    std::vector<float> outL(kFrames, 99.0f);
    std::vector<float> outR(kFrames, 99.0f);
    unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
    for (int i = 0; i < kFrames; ++i) {
        EXPECT_LT(std::fabs(outL[i]), 0.5f * kAverage[i]) << i;
        EXPECT_EQ(outL[i], outR[i]) << i;
    }
    // Between the ends the law is equal power: at mix 0.36 the average at sqrt(0.64) = 0.8 and the
    // voice (a shifter built as the unit builds it, fed alike) at sqrt(0.36) = 0.6, not the 0.64
    // and 0.36 of a straight crossfade.
    Probe<ACD_DiatonicPitchShifter> between;
    DiatonicPitchShifter voice(kFrames, kSampleRate, 0.5f);
    between.getAlgorithm().setWetDry(0.36f, true);
    voice.setWetDry(0.36f, true);
    between.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
    for (int i = 0; i < kFrames; ++i) {
        const float x = (kInL[i] + kInR[i]) * 0.5f;
        const float w = voice.process(x);
        ASSERT_EQ(voice.stepMixSmoother(), 0.36f);
        // sqrt(0.64f) and sqrt(0.36f) round to 0.8f and 0.6f, so the unit's sum is this one's bits.
        EXPECT_EQ(outL[i], 0.6f * w + 0.8f * x) << i;
        EXPECT_EQ(outR[i], outL[i]) << i;
    }
    // A gliding mix moves every sample: the hook steps the shifter's 50 Hz mix smoother once per
    // sample, after the voice's sample, and takes that sample's equal-power gains from it (bit for
    // bit against a shifter built and set alike; a step once a block would hold the mix for eight
    // samples).
    Probe<ACD_DiatonicPitchShifter> gliding;
    DiatonicPitchShifter twin(kFrames, kSampleRate, 0.5f);
    for (DiatonicPitchShifter* shifter : {&gliding.getAlgorithm(), &twin}) {
        shifter->setWetDry(0.0f, true);
        shifter->setWetDry(1.0f, false);
    }
    float lastMix = 0.0f;
    bool voiced = false;
    std::vector<float> left(kFrames), right(kFrames);
    for (int block = 0; block < 400; ++block) {
        for (int i = 0; i < kFrames; ++i) {
            const double t = static_cast<double>(block * kFrames + i) / kSampleRate;
            left[i] = static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 * 220.0 * t));
            right[i] = static_cast<float>(0.3 * std::sin(2.0 * 3.141592653589793 * 330.0 * t));
        }
        gliding.runBlockHook(left.data(), right.data(), outL.data(), outR.data());
        for (int i = 0; i < kFrames; ++i) {
            const float x = (left[i] + right[i]) * 0.5f;
            const float w = twin.process(x);
            const float m = twin.stepMixSmoother();
            if (block < 8) {
                ASSERT_GT(m, lastMix) << block << " " << i;
            }
            lastMix = m;
            voiced = voiced || w != 0.0f;
            float dry = 0.0f;
            float wet = 0.0f;
            DiatonicPitchShifter::mixGains(m, dry, wet);
            ASSERT_EQ(outL[i], x * dry + w * wet) << block << " " << i;
            ASSERT_EQ(outR[i], outL[i]) << block << " " << i;
        }
    }
    EXPECT_TRUE(voiced) << "the voice has faded in";
}

// The freezes' hooks step their dry and wet smoothers every sample and add the wet held sum to
// each dry input. Freeze's held sum is silent before any capture; the deep freeze's bands may
// follow the live input, so its wet level is 0: either way each output is its input times the
// dry level, in place too.
template <typename Unit> void expectTheDryInputsScaledByTheDryLevel(float wet) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Probe<Unit> unit;
        unit.getAlgorithm().setDry(kDry, true);
        unit.getAlgorithm().setWet(wet, true);
        std::vector<float> inL = kInL;
        std::vector<float> inR = kInR;
        std::vector<float> outL(kFrames, 99.0f);
        std::vector<float> outR(kFrames, 99.0f);
        float* writeL = inPlace ? inL.data() : outL.data();
        float* writeR = inPlace ? inR.data() : outR.data();
        unit.runBlockHook(inL.data(), inR.data(), writeL, writeR);
        for (int i = 0; i < kFrames; ++i) {
            EXPECT_EQ(writeL[i], kDry * kInL[i]) << i;
            EXPECT_EQ(writeR[i], kDry * kInR[i]) << i;
        }
    }
}

TEST(EffectBlockHooks, TheFreezesAddTheirWetHeldSumToEachDryInput) {
    {
        SCOPED_TRACE("ACD_Freeze");
        expectTheDryInputsScaledByTheDryLevel<ACD_Freeze>(kWet);
    }
    {
        SCOPED_TRACE("ACD_DeepFreeze");
        expectTheDryInputsScaledByTheDryLevel<ACD_DeepFreeze>(0.0f);
    }
}

// The deep freeze's hook with a note held (layer mode, a trigger): each output is its dry input plus
// the wet bands of the inputs' average, the same on both sides: sample for sample a deep freeze
// built as the unit builds it, set alike and fed the averages, with gliding gains.
TEST(EffectBlockHooks, TheDeepFreezeAddsItsWetBandsOfTheAverageToEachDryInput) {
    Probe<ACD_DeepFreeze> unit;
    DeepFreeze voice(kFrames, kSampleRate, 8.0f);
    unit.getAlgorithm().setDry(0.5f, false);
    unit.getAlgorithm().setWet(kWet, false);
    voice.setDry(0.5f, false);
    voice.setWet(kWet, false);
    for (DeepFreeze* f : {&unit.getAlgorithm(), &voice}) {
        f->setFreeze(0);
        f->setFreezeMode(1);
        f->setAttackTime(0.0f);
        f->setDecayTime(1.0f);
        f->setGlissTime(0.0f);
        f->setFreezePitch(0);
    }
    std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames);
    double heard = 0.0;
    for (int b = 0; b < 2000; ++b) {
        if (b == 1000) {
            unit.getAlgorithm().setFreeze(1);
            voice.setFreeze(1);
        }
        for (int i = 0; i < kFrames; ++i) {
            const float t = static_cast<float>(b * kFrames + i);
            inL[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.0628f * t);
            inR[static_cast<std::size_t>(i)] = 0.25f * std::sin(0.0471f * t);
        }
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kFrames); ++i) {
            const float dry = voice.stepDrySmoother();
            const float wet = voice.stepWetSmoother();
            const float bands = voice.process((inL[i] + inR[i]) * 0.5f) * wet;
            ASSERT_EQ(outL[i], dry * inL[i] + bands) << b << " " << i;
            ASSERT_EQ(outR[i], dry * inR[i] + bands) << b << " " << i;
            heard += std::fabs(bands);
        }
    }
    EXPECT_GT(heard, 1.0) << "the wet bands sound";
}

// A preset load walks Freeze before FreezeMode, so the first Freeze is judged in the mode the
// algorithm is built in (automatic) whatever mode the preset stores: a fresh unit loaded with its
// defaults (Freeze 0, FreezeMode 0), or with a stored Layer mode, is left armed on the automatic
// path, and stays there through an unchanged Freeze until a change of Freeze, now ruled by the
// loaded mode, takes it to the direct capture.
TEST(EffectBlockHooks, TheDeepFreezeLoadedFreshStaysArmedOnTheAutomaticPathUntilFreezeChanges) {
    for (const char* stored : {"{}", R"({"freeze": 0, "freezemode": 1})"}) {
        SCOPED_TRACE(stored);
        Probe<ACD_DeepFreeze> unit;
        DspArchive archive{stored};
        unit.setArchive(archive);
        const DeepFreeze& freeze = unit.getAlgorithm();
        EXPECT_EQ(freeze.getFreezeMode(), std::string(stored) == "{}" ? 0 : 1);
        EXPECT_TRUE(freeze.isOnAutomaticPath());
        EXPECT_TRUE(freeze.isArmed());
        auto& trigger = dynamic_cast<Parameter<int>&>(*unit.getParameter("freeze"));
        trigger.set(0);
        EXPECT_TRUE(freeze.isOnAutomaticPath()) << "an unchanged Freeze moves nothing";
        trigger.set(1);
        EXPECT_FALSE(freeze.isOnAutomaticPath()) << "Trigger A to Trigger B captures directly";
    }
}

// With a tone captured, the freeze's hook against its steps: per sample one step of the dry and
// then of the wet gain (linear, 3.2 ms glides at the sample rate, from 0), the held tone of the
// inputs' average times the wet gain, and each dry input times the dry gain plus that tone; the
// gains glide while set and jump when initialised.
TEST(EffectBlockHooks, TheFreezeGlidesItsGainsSampleBySampleAroundTheHeldTone) {
    Probe<ACD_Freeze> unit;
    Freeze tone(kFrames, kSampleRate, 8);
    SmoothedValue dry(0.0f, TimeConstantSec{0.0032f}, kSampleRate), wet(0.0f, TimeConstantSec{0.0032f}, kSampleRate);
    std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames);
    for (int b = 0; b < 4000; ++b) {
        if (b == 0) {
            unit.getAlgorithm().setDry(0.8f, true);
            unit.getAlgorithm().setWet(0.3f, true);
            dry.setTarget(0.8f, true);
            wet.setTarget(0.3f, true);
        } else if (b == 1500) {
            unit.getAlgorithm().setFreeze(1); // the note playing now is held
            tone.setFreeze(1);
        } else if (b == 2000) {
            unit.getAlgorithm().setDry(0.1f, false);
            unit.getAlgorithm().setWet(1.0f, false);
            dry.setTarget(0.1f, false);
            wet.setTarget(1.0f, false);
        }
        for (int i = 0; i < kFrames; ++i) {
            const float t = static_cast<float>(b * kFrames + i);
            // A note until just after the capture, then another one, quieter.
            const float note = b < 1600 ? 0.5f * std::sin(0.0628f * t) : 0.2f * std::sin(0.0471f * t);
            inL[static_cast<std::size_t>(i)] = note;
            inR[static_cast<std::size_t>(i)] = 0.5f * note;
        }
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kFrames; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float d = dry.process();
            const float w = wet.process();
            const float held = tone.process((inL[k] + inR[k]) * 0.5f) * w;
            ASSERT_EQ(outL[k], d * inL[k] + held) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[k], d * inR[k] + held) << "block " << b << " sample " << i;
        }
    }
}

// Through the unit's own controls: a tone captured under Wet 0 is silent but stays held, and Dry 0
// with Wet 1 then plays that tone alone, the same on both outputs. The hook runs the freeze on every
// sample whatever the wet gain, so the tone heard after the wet is raised is a twin's that was fed
// the same averages all along; a hook that skipped the silent wet path would hold another sound.
TEST(EffectBlockHooks, TheFreezeHoldsAToneCapturedUnderWetZero) {
    Probe<ACD_Freeze> unit;
    Freeze twin(kFrames, kSampleRate, 8);
    auto& freeze = dynamic_cast<Parameter<int>&>(*unit.getParameter("freeze"));
    auto& dry = dynamic_cast<Parameter<float>&>(*unit.getParameter("dry"));
    auto& wet = dynamic_cast<Parameter<float>&>(*unit.getParameter("wet"));
    dry.init(0.0f);
    wet.init(0.0f);
    std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames);
    double heard = 0.0;
    for (int b = 0; b < 3000; ++b) {
        if (b == 1500) {
            freeze.set(1);
            twin.setFreeze(1);
        } else if (b == 2000) {
            wet.init(1.0f);
        }
        for (int i = 0; i < kFrames; ++i) {
            const float t = static_cast<float>(b * kFrames + i);
            // A note until just after the capture, then silence.
            const float note = b < 1600 ? 0.5f * std::sin(0.0628f * t) : 0.0f;
            inL[static_cast<std::size_t>(i)] = note;
            inR[static_cast<std::size_t>(i)] = 0.5f * note;
        }
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kFrames; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float tone = twin.process((inL[k] + inR[k]) * 0.5f);
            const float expected = b < 2000 ? 0.0f : tone;
            ASSERT_EQ(outL[k], expected) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[k], expected) << "block " << b << " sample " << i;
            heard += b >= 2000 ? std::fabs(tone) : 0.0;
        }
    }
    EXPECT_GT(heard, 1.0) << "the held tone sounds once the wet gain is up";
}

} // namespace
