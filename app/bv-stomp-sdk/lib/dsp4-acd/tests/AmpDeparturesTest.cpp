// The amp units' departures from store-and-forward, each against the facts of its model: the
// hand-written block hooks, the setters the units call on the algorithm class itself, the
// Harwick Drive's pass-through, the pooled reverb convolver handed to the algorithm, the extra
// descriptor keys, and the processor profile's amp ids.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "BlockHook.h"
#include "LogCapture.h"
#include "ReverbEngineFiles.h"
#include "UnitRig.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-acd/Catalogue/amps/ac30.h"
#include "dsp4-acd/Catalogue/amps/acoustic.h"
#include "dsp4-acd/Catalogue/amps/ampeg66b15.h"
#include "dsp4-acd/Catalogue/amps/be100.h"
#include "dsp4-acd/Catalogue/amps/bvalcornvibrato.h"
#include "dsp4-acd/Catalogue/amps/corlansablin.h"
#include "dsp4-acd/Catalogue/amps/grindel15.h"
#include "dsp4-acd/Catalogue/amps/halvard.h"
#include "dsp4-acd/Catalogue/amps/uberschall.h"
#include "dsp4-acd/Catalogue/amps/harwickdrive.h"
#include "dsp4-acd/Catalogue/amps/jc120.h"
#include "dsp4-acd/Catalogue/amps/jc120rw.h"
#include "dsp4-acd/Catalogue/amps/jubilee.h"
#include "dsp4-acd/Catalogue/amps/markiic.h"
#include "dsp4-acd/Catalogue/amps/orangerockerverb50mkiii.h"
#include "dsp4-acd/Catalogue/amps/jcm800bvs.h"
#include "dsp4-acd/Catalogue/amps/kelderan7w3.h"
#include "dsp4-acd/Catalogue/amps/kelderanreverb.h"
#include "dsp4-acd/Catalogue/amps/morvelreverb65vibrato.h"
#include "dsp4-acd/Catalogue/amps/sablinreverb.h"
#include "dsp4-acd/Catalogue/amps/studiopreamp.h"
#include "dsp4-acd/Catalogue/amps/studiotubepreamp.h"
#include "dsp4-acd/Catalogue/amps/svtblueline.h"
#include "dsp4-acd/Catalogue/effects/bigfuzz.h"
#include "dsp4-acd/Catalogue/twins/TwinUnits.h"
#include "dsp4-core/ConvolutionEffect/ReverbConvolverPool.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "common/AmpReverbTank.h"
#include "dsp4-math/SVResponses.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

namespace {

constexpr int kFrames = 8;
constexpr float kSampleRate = 44100.0f;

// Opens a unit's block hook to the test.
template <typename Unit> class Probe : public Unit {
public:
    explicit Probe(int frames = kFrames) : Unit(Unit::definition().modelId, frames, kSampleRate) {}
    ACD_TEST_OPEN_BLOCK_HOOK(Unit)

    void block(std::vector<float>& inL, std::vector<float>& inR, std::vector<float>& outL, std::vector<float>& outR) {
        runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
    }
    template <typename T> void init(const std::string& id, T value) {
        dynamic_cast<Parameter<T>&>(*this->getParameter(id)).init(value);
    }
    template <typename T> void set(const std::string& id, T value) {
        dynamic_cast<Parameter<T>&>(*this->getParameter(id)).set(value);
    }
};

struct Block {
    std::vector<float> inL{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<float> inR{3, 2, 1, 0, -1, -2, -3, -4};
    std::vector<float> outL = std::vector<float>(kFrames, 99.0f);
    std::vector<float> outR = std::vector<float>(kFrames, 99.0f);
};
const std::vector<float> kAverage(kFrames, 2.0f);
const std::vector<float> kNegatedAverage(kFrames, -2.0f);

// The in-place and processMono hooks: the inputs' average goes through the algorithm to both
// outputs (the stand-ins pass the audio through), and a right input that is the negated left one
// feeds the algorithm silence.
template <typename Unit> void expectMonoHook(const char* name) {
    SCOPED_TRACE(name);
    Probe<Unit> unit;
    Block b;
    unit.block(b.inL, b.inR, b.outL, b.outR);
    EXPECT_EQ(b.outL, kAverage);
    EXPECT_EQ(b.outR, kAverage);
    std::vector<float> negated(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        negated[i] = -b.inL[i];
    }
    unit.block(b.inL, negated, b.outL, b.outR);
    EXPECT_EQ(b.outL, std::vector<float>(kFrames, 0.0f));
    EXPECT_EQ(b.outR, std::vector<float>(kFrames, 0.0f));
}

// The studio preamp units run the inputs' average through the algorithm's processMono into both
// outputs: silent until the gain first reaches the algorithm (the stored default does not), then
// the same mix in gives the same shaped block out whichever way it was made, that block is the
// algorithm's own processMono over (inL + inR) x 0.5, and a right input that is the negated left
// one feeds the algorithm silence.
template <typename Unit> void expectProcessMonoHook(const char* name) {
    SCOPED_TRACE(name);
    Probe<Unit> fresh, unit, sameMix, direct, cancelled;
    Block b;
    fresh.block(b.inL, b.inR, b.outL, b.outR);
    EXPECT_EQ(b.outL, std::vector<float>(kFrames, 0.0f)) << "the gain glides up from 0 once set";
    EXPECT_EQ(b.outR, b.outL);
    for (Probe<Unit>* u : {&unit, &sameMix, &direct, &cancelled}) {
        u->template init<float>("gain", 1.0f);
    }
    unit.block(b.inL, b.inR, b.outL, b.outR);
    EXPECT_EQ(b.outR, b.outL);
    EXPECT_NE(b.outL, kAverage) << "the finished algorithm shapes the mix";
    EXPECT_GT(b.outL.back(), 0.0f) << "a positive mix leaves positive";
    std::vector<float> mixL(kAverage), mixR(kAverage), outL(kFrames), outR(kFrames);
    sameMix.block(mixL, mixR, outL, outR);
    EXPECT_EQ(outL, b.outL) << "the hook feeds the algorithm the inputs' average";
    // The algorithm's own run over (inL + inR) x 0.5, the mix handed to it directly: a hook that
    // summed the inputs, or weighted them unevenly, leaves otherwise.
    std::vector<float> played(kFrames);
    direct.getAlgorithm().processMono(kAverage.data(), kAverage.data() + kFrames, played.data());
    EXPECT_EQ(played, b.outL) << "the algorithm's processMono over the inputs' average";
    std::vector<float> negated(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        negated[i] = -b.inL[i];
    }
    cancelled.block(b.inL, negated, b.outL, b.outR);
    EXPECT_EQ(b.outL, std::vector<float>(kFrames, 0.0f));
    EXPECT_EQ(b.outR, b.outL);
}

// Whether an algorithm's block call is the range form process(first, last, out).
template <typename Algorithm, typename = void> struct HasRangeProcess : std::false_type {};
template <typename Algorithm>
struct HasRangeProcess<Algorithm, std::void_t<decltype(std::declval<Algorithm&>().process(
                                      std::declval<float*>(), std::declval<float*>(),
                                      std::declval<float*>()))>> : std::true_type {};

// The amps (and the mono fuzz pedals) whose hook forms the mono input itself: the inputs' average
// (the sum in float, halved in double and rounded to float) into the algorithm's input buffer, the
// algorithm from there into the left output, copied to the right. Only the sum of the inputs counts: swapped inputs, or the
// sum on one input alone, give the same block, and it is the algorithm's own run over the average.
// A right input that is the negated left one leaves the algorithm's input buffer all zeros.
template <typename Unit, typename Algorithm>
void expectAverageIntoLeftHook(const char* name, const std::vector<const char*>& knobs,
                               const std::function<void(Algorithm&)>& initialise) {
    SCOPED_TRACE(name);
    constexpr int frames = 64;
    Probe<Unit> unit(frames), swapped(frames), oneSided(frames), cancelled(frames);
    Algorithm reference(frames, kSampleRate, 1.0f);
    for (Probe<Unit>* u : {&unit, &swapped, &oneSided, &cancelled}) {
        for (const char* id : knobs) {
            u->template init<float>(id, 0.7f);
        }
    }
    initialise(reference);
    std::vector<float> inL(frames), inR(frames), sum(frames), zero(frames, 0.0f), outL(frames), outR(frames),
        otherL(frames), otherR(frames), expected(frames);
    for (int b = 0; b < 3; ++b) {
        for (int i = 0; i < frames; ++i) {
            inL[i] = 0.25f * std::sin(0.07f * static_cast<float>(b * frames + i));
            inR[i] = 0.125f - 0.5f * inL[i];
            sum[i] = inL[i] + inR[i];
        }
        unit.block(inL, inR, outL, outR);
        EXPECT_EQ(outR, outL);
        float* input = reference.getInputBuffer();
        for (int i = 0; i < frames; ++i) {
            input[i] = static_cast<float>(static_cast<double>(inL[i] + inR[i]) * 0.5);
        }
        // The range form where the algorithm's block call is one (the amps), else its one-block form.
        if constexpr (HasRangeProcess<Algorithm>::value) {
            reference.process(input, input + frames, expected.data());
        } else {
            reference.process(input, expected.data());
        }
        EXPECT_EQ(outL, expected) << "block " << b;
        EXPECT_NE(outL, zero) << "block " << b;
        swapped.block(inR, inL, otherL, otherR);
        EXPECT_EQ(otherL, outL) << "block " << b;
        oneSided.block(sum, zero, otherL, otherR);
        EXPECT_EQ(otherL, outL) << "block " << b;
        EXPECT_EQ(otherR, outL) << "block " << b;
        std::vector<float> negated(frames);
        for (int i = 0; i < frames; ++i) {
            negated[i] = -inL[i];
        }
        cancelled.block(inL, negated, otherL, otherR);
        const float* fed = cancelled.getAlgorithm().getInputBuffer();
        EXPECT_EQ(std::vector<float>(fed, fed + frames), zero) << "inputs that cancel, block " << b;
        EXPECT_EQ(otherR, otherL) << "inputs that cancel, block " << b;
    }
}

// A CorlanSablin built as its units build it: with the block size and the rate alone.
struct UnitCorlanSablin : CorlanSablin {
    UnitCorlanSablin(int frames, float rate, float) : CorlanSablin(frames, rate) {}
};
// The Rockerverb likewise.
struct UnitRockerverb : OrangeRockerverb50MKIII {
    UnitRockerverb(int frames, float rate, float) : OrangeRockerverb50MKIII(frames, rate) {}
};

// The AC30 channels likewise, built as their units build them: with the block size and the rate alone.
struct UnitAC30Brilliant : AC30Brilliant {
    UnitAC30Brilliant(int frames, float rate, float) : AC30Brilliant(frames, rate) {}
};
struct UnitAC30Normal : AC30Normal {
    UnitAC30Normal(int frames, float rate, float) : AC30Normal(frames, rate) {}
};

TEST(AmpBlockHooks, AveragingHooksRunTheMixIntoTheLeftOutputAndCopyIt) {
    const auto corlan = [](UnitCorlanSablin& a) {
        a.setTone(0.7f, true);
        a.setInstVolume(0.7f, true);
        a.setMicVolume(0.7f, true);
    };
    expectAverageIntoLeftHook<ACD_CorlanSablin, UnitCorlanSablin>("ACD_CorlanSablin", {"tone", "instvolume", "micvolume"},
                                                                  corlan);
    // The AC30 channels on their three bases.
    const auto brilliant = [](UnitAC30Brilliant& a) {
        a.setVolume(0.7f, true);
        a.setTreble(0.7f, true);
        a.setBass(0.7f, true);
        a.setCut(0.7f, true);
    };
    const std::vector<const char*> brilliantKnobs{"volume", "treble", "bass", "cut"};
    expectAverageIntoLeftHook<ACD_AC30Brilliant, UnitAC30Brilliant>("ACD_AC30Brilliant", brilliantKnobs, brilliant);
    expectAverageIntoLeftHook<ACD_AC30BrilliantCabIR, UnitAC30Brilliant>("ACD_AC30BrilliantCabIR", brilliantKnobs,
                                                                          brilliant);
    expectAverageIntoLeftHook<ACD_AC30BrilliantKV, UnitAC30Brilliant>("ACD_AC30BrilliantKV", brilliantKnobs, brilliant);
    const auto normal = [](UnitAC30Normal& a) {
        a.setVolume(0.7f, true);
        a.setCut(0.7f, true);
    };
    const std::vector<const char*> normalKnobs{"volume", "cut"};
    expectAverageIntoLeftHook<ACD_AC30Normal, UnitAC30Normal>("ACD_AC30Normal", normalKnobs, normal);
    expectAverageIntoLeftHook<ACD_AC30NormalCabIR, UnitAC30Normal>("ACD_AC30NormalCabIR", normalKnobs, normal);
    expectAverageIntoLeftHook<ACD_AC30NormalKV, UnitAC30Normal>("ACD_AC30NormalKV", normalKnobs, normal);
    // The Grindel channels on their four bases, the master given a position (it stands at 0 until then).
    const auto grindel = [](IStandardAmpAlgorithmInterface& a) {
        a.setGain(0.7f, true);
        a.setBass(0.7f, true);
        a.setMid(0.7f, true);
        a.setTreb(0.7f, true);
        a.setMasterVolume(0.7f, true);
    };
    const std::vector<const char*> grindelKnobs{"gain", "bass", "mid", "treb", "mastervolume"};
    expectAverageIntoLeftHook<ACD_Grindel15, Grindel15>("ACD_Grindel15", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_Grindel15CabIR, Grindel15>("ACD_Grindel15CabIR", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_Grindel15KV, Grindel15>("ACD_Grindel15KV", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_Grindel15RW, Grindel15>("ACD_Grindel15RW", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_Grindel15Med, Grindel15Med>("ACD_Grindel15Med", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_Grindel15MedCabIR, Grindel15Med>("ACD_Grindel15MedCabIR", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_Grindel15MedKV, Grindel15Med>("ACD_Grindel15MedKV", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_Grindel15MedRW, Grindel15Med>("ACD_Grindel15MedRW", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_Grindel15High, Grindel15High>("ACD_Grindel15High", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_Grindel15HighCabIR, Grindel15High>("ACD_Grindel15HighCabIR", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_Grindel15HighKV, Grindel15High>("ACD_Grindel15HighKV", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_Grindel15HighRW, Grindel15High>("ACD_Grindel15HighRW", grindelKnobs, grindel);
    expectAverageIntoLeftHook<ACD_CorlanSablinCabIR, UnitCorlanSablin>("ACD_CorlanSablinCabIR",
                                                                       {"tone", "instvolume", "micvolume"}, corlan);
    const std::vector<const char*> knobs{"gain", "bass", "mid", "treb"};
    const auto tone = [](IStandardAmpAlgorithmInterface& a) {
        a.setGain(0.7f, true);
        a.setBass(0.7f, true);
        a.setMid(0.7f, true);
        a.setTreb(0.7f, true);
    };
    const auto uber = [&](IStandardAmpAlgorithmInterface& a) {
        tone(a);
        a.setPresence(0.7f, true);
        a.setMasterVolume(0.7f, true);
    };
    std::vector<const char*> uberKnobs = knobs;
    uberKnobs.push_back("presence");
    uberKnobs.push_back("mastervolume");
    expectAverageIntoLeftHook<ACD_Uberschall, Uberschall>("ACD_Uberschall", uberKnobs, uber);
    expectAverageIntoLeftHook<ACD_UberschallCabIR, Uberschall>("ACD_UberschallCabIR", uberKnobs, uber);
    expectAverageIntoLeftHook<ACD_UberschallKV, UberschallKV>("ACD_UberschallKV", uberKnobs, uber);
    expectAverageIntoLeftHook<ACD_UberschallRW, Uberschall>("ACD_UberschallRW", uberKnobs, uber);
    expectAverageIntoLeftHook<ACD_Halvard, Halvard>("ACD_Halvard", knobs, tone);
    expectAverageIntoLeftHook<ACD_HalvardCabIR, Halvard>("ACD_HalvardCabIR", knobs, tone);
    expectAverageIntoLeftHook<ACD_HalvardKV, Halvard>("ACD_HalvardKV", knobs, tone);
    expectAverageIntoLeftHook<ACD_HalvardRW, Halvard>("ACD_HalvardRW", knobs, tone);
    // The JC Clean units, on all four bases, over their mono JC120 built with the input level 1.
    expectAverageIntoLeftHook<ACD_JC120, JC120>("ACD_JC120", knobs, tone);
    expectAverageIntoLeftHook<ACD_JC120CabIR, JC120>("ACD_JC120CabIR", knobs, tone);
    expectAverageIntoLeftHook<ACD_JC120KV, JC120>("ACD_JC120KV", knobs, tone);
    expectAverageIntoLeftHook<ACD_JC120RW, JC120>("ACD_JC120RW", knobs, tone);
    // The Jubilee channels, whose master volumes stand at 0 until they are given a position.
    std::vector<const char*> jubileeKnobs = knobs;
    jubileeKnobs.push_back("presence");
    jubileeKnobs.push_back("mastervolume");
    const auto jubilee = [&](IStandardAmpAlgorithmInterface& a) {
        tone(a);
        a.setPresence(0.7f, true);
        a.setMasterVolume(0.7f, true);
    };
    expectAverageIntoLeftHook<ACD_Jubilee, Jubilee>("ACD_Jubilee", jubileeKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_JubileeCabIR, Jubilee>("ACD_JubileeCabIR", jubileeKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_JubileeKV, Jubilee>("ACD_JubileeKV", jubileeKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_JubileeRW, Jubilee>("ACD_JubileeRW", jubileeKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_JubileeClip, JubileeClip>("ACD_JubileeClip", jubileeKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_JubileeClipCabIR, JubileeClip>("ACD_JubileeClipCabIR", jubileeKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_JubileeClipKV, JubileeClip>("ACD_JubileeClipKV", jubileeKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_JubileeClipRW, JubileeClip>("ACD_JubileeClipRW", jubileeKnobs, jubilee);
    std::vector<const char*> leadKnobs = jubileeKnobs;
    leadKnobs.push_back("mastervolumelead");
    const auto lead = [&](JubileeLead& a) {
        jubilee(a);
        a.setMasterVolumeLead(0.7f, true);
    };
    expectAverageIntoLeftHook<ACD_JubileeLead, JubileeLead>("ACD_JubileeLead", leadKnobs, lead);
    expectAverageIntoLeftHook<ACD_JubileeLeadCabIR, JubileeLead>("ACD_JubileeLeadCabIR", leadKnobs, lead);
    expectAverageIntoLeftHook<ACD_JubileeLeadKV, JubileeLead>("ACD_JubileeLeadKV", leadKnobs, lead);
    expectAverageIntoLeftHook<ACD_JubileeLeadRW, JubileeLead>("ACD_JubileeLeadRW", leadKnobs, lead);
    // The Mark IIC channels and the Rockerverb run the mean over their block range the same way.
    const std::vector<const char*> markKnobs = jubileeKnobs;
    expectAverageIntoLeftHook<ACD_MarkIICClassA, MarkIICClassA>("ACD_MarkIICClassA", markKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_MarkIICClassACabIR, MarkIICClassA>("ACD_MarkIICClassACabIR", markKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_MarkIICClassAKV, MarkIICClassA>("ACD_MarkIICClassAKV", markKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_MarkIICClassARW, MarkIICClassA>("ACD_MarkIICClassARW", markKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_MarkIICClassAB, MarkIICClassAB>("ACD_MarkIICClassAB", markKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_MarkIICClassABCabIR, MarkIICClassAB>("ACD_MarkIICClassABCabIR", markKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_MarkIICClassABKV, MarkIICClassAB>("ACD_MarkIICClassABKV", markKnobs, jubilee);
    expectAverageIntoLeftHook<ACD_MarkIICClassABRW, MarkIICClassAB>("ACD_MarkIICClassABRW", markKnobs, jubilee);
    const auto rockerverb = [](UnitRockerverb& a) {
        a.setGain(0.7f, true);
        a.setTreble(0.7f, true);
        a.setMid(0.7f, true);
        a.setBass(0.7f, true);
        a.setVolume(0.7f, true);
    };
    const std::vector<const char*> rockerverbKnobs{"gain", "treble", "mid", "bass", "volume"};
    expectAverageIntoLeftHook<ACD_OrangeRockerverb50MKIII, UnitRockerverb>("ACD_OrangeRockerverb50MKIII",
                                                                          rockerverbKnobs, rockerverb);
    expectAverageIntoLeftHook<ACD_OrangeRockerverb50MKIIICabIR, UnitRockerverb>("ACD_OrangeRockerverb50MKIIICabIR",
                                                                               rockerverbKnobs, rockerverb);
    // The two mono big fuzz pedals form their input the same way; the Rams Head's fuzz is built
    // with the input scale 1.
    const std::vector<const char*> fuzzKnobs{"outputlevel", "gain", "tone", "blend"};
    const auto fuzz = [](auto& a) {
        a.setOutputLevel(0.7f, true);
        a.setGain(0.7f, true);
        a.setTone(0.7f, true);
        a.setBlend(0.7f, true);
    };
    expectAverageIntoLeftHook<ACD_GreenRussianBmp, GreenRussianBmp>("ACD_GreenRussianBmp", fuzzKnobs,
                                                                    [&](GreenRussianBmp& a) { fuzz(a); });
    expectAverageIntoLeftHook<ACD_RamsHeadBmp, RamsHeadBmp>("ACD_RamsHeadBmp", fuzzKnobs,
                                                            [&](RamsHeadBmp& a) { fuzz(a); });
}

TEST(AmpBlockHooks, ProcessMonoHooksRunTheMixThroughTheStudioPreamp) {
    expectProcessMonoHook<ACD_StudioPreamp>("ACD_StudioPreamp");
    expectProcessMonoHook<ACD_StudioPreampKV>("ACD_StudioPreampKV");
}

TEST(AmpBlockHooks, InPlaceAndProcessMonoHooksSendTheMixToBothOutputs) {
    expectMonoHook<ACD_HarwickDrive>("ACD_HarwickDrive");
    expectMonoHook<ACD_HarwickDriveCabIR>("ACD_HarwickDriveCabIR");
}

// The JCM800BVS units mix the inputs into the amp's own buffer, which it processes in place, and
// copy that buffer to both outputs: both outputs are the buffer, shaped (not the mix), and the
// same mix in gives the same block out whichever way it was made.
template <typename Unit> void expectInPlaceHook(const char* name) {
    SCOPED_TRACE(name);
    Probe<Unit> unit, sameMix;
    Block b;
    unit.template init<float>("presence", 0.5f);
    sameMix.template init<float>("presence", 0.5f);
    unit.block(b.inL, b.inR, b.outL, b.outR);
    const float* buffer = unit.getAlgorithm().getBlockBuffer();
    EXPECT_EQ(b.outL, std::vector<float>(buffer, buffer + kFrames));
    EXPECT_EQ(b.outR, b.outL);
    EXPECT_NE(b.outL, kAverage) << "the finished algorithm shapes the mix";
    std::vector<float> mixL(kAverage), mixR(kAverage), outL(kFrames), outR(kFrames);
    sameMix.block(mixL, mixR, outL, outR);
    EXPECT_EQ(outL, b.outL) << "the hook feeds the algorithm the inputs' average";
    // The amp's own run over (inL + inR) x 0.5: the mean of the inputs, not their sum.
    JCM800BVS reference(kFrames, kSampleRate);
    reference.setPresence(0.5f, true);
    float* mix = reference.getBlockBuffer();
    for (int i = 0; i < kFrames; ++i) {
        mix[i] = (b.inL[i] + b.inR[i]) * 0.5f;
    }
    reference.process(mix);
    EXPECT_EQ(b.outL, std::vector<float>(mix, mix + kFrames)) << "the amp's run over the mean";
    // A right input that is the negated left one feeds the amp a silent block.
    Probe<Unit> cancelled;
    cancelled.template init<float>("presence", 0.5f);
    JCM800BVS quiet(kFrames, kSampleRate);
    quiet.setPresence(0.5f, true);
    float* silence = quiet.getBlockBuffer();
    std::fill(silence, silence + kFrames, 0.0f);
    quiet.process(silence);
    std::vector<float> negated(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        negated[i] = -b.inL[i];
    }
    cancelled.block(b.inL, negated, outL, outR);
    EXPECT_EQ(outL, std::vector<float>(silence, silence + kFrames)) << "opposite inputs play as silence";
    EXPECT_EQ(outR, outL);
}

TEST(AmpBlockHooks, InPlaceAlgorithmsProcessTheirOwnBuffer) {
    expectInPlaceHook<ACD_JCM800BVS>("ACD_JCM800BVS");
    expectInPlaceHook<ACD_JCM800BVSCabIR>("ACD_JCM800BVSCabIR");
    expectInPlaceHook<ACD_JCM800BVSKV>("ACD_JCM800BVSKV");
}

// The studio tube preamp processes the mix in its own buffer and both outputs get that buffer;
// a right input that is the negated left one feeds it silence, and its push-pull halves cancel
// at rest, so the outputs are exactly silent.
template <typename Unit> void expectWorkBufferHook(const char* name) {
    SCOPED_TRACE(name);
    Probe<Unit> unit;
    Block b;
    unit.block(b.inL, b.inR, b.outL, b.outR);
    const float* work = unit.getAlgorithm().getWorkBuffer();
    EXPECT_EQ(b.outL, std::vector<float>(work, work + kFrames));
    EXPECT_EQ(b.outR, b.outL);
    EXPECT_NE(b.outL, kAverage) << "the finished algorithm shapes the mix";
    // The preamp's gain starts at 0 and the constructor sends none: a fresh unit is silent,
    // whatever it is fed, until its gain comes in.
    EXPECT_EQ(b.outL, std::vector<float>(kFrames, 0.0f)) << "a fresh unit plays before its gain";
    Probe<Unit> fresh;
    std::vector<float> negated(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        negated[i] = -b.inL[i];
    }
    fresh.block(b.inL, negated, b.outL, b.outR);
    EXPECT_EQ(b.outL, std::vector<float>(kFrames, 0.0f));
    EXPECT_EQ(b.outR, std::vector<float>(kFrames, 0.0f));

    // Once its gain is in, the unit plays what the algorithm makes of half the inputs' sum, and
    // nothing more: the same algorithm fed the mean by hand gives the same block, bit for bit.
    Probe<Unit> playing;
    playing.init("gain", 0.5f);
    Block p;
    p.inL = {0.10f, -0.20f, 0.30f, 0.05f, -0.40f, 0.25f, 0.00f, -0.15f};
    p.inR = {0.30f, 0.10f, -0.10f, 0.25f, 0.20f, -0.05f, 0.40f, 0.35f};
    StudioTubePreamp reference(kFrames, kSampleRate, 1.0f);
    reference.setGain(0.5f, true);
    std::vector<float> mean(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        mean[i] = (p.inL[i] + p.inR[i]) * 0.5f;
    }
    for (int pass = 0; pass < 3; ++pass) {
        playing.block(p.inL, p.inR, p.outL, p.outR);
        std::vector<float> expected(mean);
        reference.process(expected.data());
        EXPECT_EQ(p.outL, expected) << "block " << pass;
        EXPECT_EQ(p.outR, expected) << "block " << pass;
    }
    EXPECT_GT(std::abs(p.outL[1]), 1e-4f) << "the gain brings the preamp in";

    // Opposite inputs on the playing unit: the work buffer the algorithm is handed is silent, and
    // both outputs carry the algorithm's answer to silence, here the tail of the blocks before it.
    std::vector<float> opposite(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        opposite[i] = -p.inL[i];
    }
    std::vector<float> tail(kFrames, 0.0f);
    reference.process(tail.data());
    playing.block(p.inL, opposite, p.outL, p.outR);
    EXPECT_EQ(p.outL, tail) << "opposite inputs play as silence";
    EXPECT_EQ(p.outR, tail) << "opposite inputs play as silence";
    EXPECT_NE(tail, std::vector<float>(kFrames, 0.0f)) << "the amp still rings, so the comparison means something";

    // A set of the gain glides in from 0 where the init above brought it in at once: the unit's
    // block is the algorithm's run with the flag cleared, and not the one with it set.
    Probe<Unit> gliding;
    gliding.set("gain", 0.5f);
    StudioTubePreamp glide(kFrames, kSampleRate, 1.0f), jump(kFrames, kSampleRate, 1.0f);
    glide.setGain(0.5f, false);
    jump.setGain(0.5f, true);
    std::vector<float> glided(mean), jumped(mean);
    glide.process(glided.data());
    jump.process(jumped.data());
    gliding.block(p.inL, p.inR, p.outL, p.outR);
    EXPECT_EQ(p.outL, glided) << "a set glides";
    EXPECT_EQ(p.outR, glided) << "a set glides";
    EXPECT_NE(p.outL, jumped) << "a set does not jump";
}

TEST(AmpBlockHooks, StudioTubePreampProcessesTheMixInItsWorkBuffer) {
    expectWorkBufferHook<ACD_StudioTubePreamp>("ACD_StudioTubePreamp");
    expectWorkBufferHook<ACD_StudioTubePreampKV>("ACD_StudioTubePreampKV");
    expectWorkBufferHook<ACD_StudioTubePreampRW>("ACD_StudioTubePreampRW");
}

// Lirrow: the mono mix is both the detector input and the main input. The amp shapes it and sends it to
// both outputs; a right input that is the negated left one feeds it silence; and two input pairs with
// the same mix give the same output, so the detector hears the mix, not one side.
template <typename Unit> void expectLirrowHearsTheMix(const char* name) {
    SCOPED_TRACE(name);
    Probe<Unit> unit;
    Block b;
    unit.block(b.inL, b.inR, b.outL, b.outR);
    EXPECT_EQ(b.outL, b.outR);
    EXPECT_NE(b.outL, kAverage) << "the finished algorithm shapes the mix";
    Probe<Unit> quiet;
    std::vector<float> negated(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        negated[i] = -b.inL[i];
    }
    quiet.block(b.inL, negated, b.outL, b.outR);
    EXPECT_EQ(b.outL, std::vector<float>(kFrames, 0.0f));
    EXPECT_EQ(b.outR, std::vector<float>(kFrames, 0.0f));

    Probe<Unit> both;
    Probe<Unit> oneSide;
    std::vector<float> tone(kFrames), doubled(kFrames), silent(kFrames, 0.0f);
    std::vector<float> outBoth(kFrames), outBothR(kFrames), outOne(kFrames), outOneR(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 5120.0f * static_cast<float>(i) / kSampleRate);
        doubled[i] = 2.0f * tone[i];
    }
    both.template init<float>("strdyn", 1.0f);
    oneSide.template init<float>("strdyn", 1.0f);
    both.block(tone, tone, outBoth, outBothR);
    oneSide.block(doubled, silent, outOne, outOneR);
    EXPECT_EQ(outBoth, outOne);

    // The mix is half the inputs' sum: the amp built as the unit builds it and fed that mean by hand,
    // as both its inputs, gives the unit's blocks bit for bit, the inputs apart and the dynamics on (a
    // plain sum would drive the ducking band twice as hard).
    Probe<Unit> playing;
    playing.template init<float>("strdyn", 1.0f);
    Lirrow reference(kFrames, kSampleRate, 1.0f);
    reference.setStrDyn(1.0f, true);
    std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames), mean(kFrames), expected(kFrames);
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < kFrames; ++i) {
            const float t = static_cast<float>(pass * kFrames + i) / kSampleRate;
            inL[i] = 0.5f * std::sin(2.0f * 3.14159265f * 5120.0f * t);
            inR[i] = 0.3f * std::sin(2.0f * 3.14159265f * 700.0f * t) + 0.1f;
            mean[i] = (inL[i] + inR[i]) * 0.5f;
        }
        playing.block(inL, inR, outL, outR);
        reference.process(mean.data(), mean.data(), expected.data());
        EXPECT_EQ(outL, expected) << "block " << pass;
        EXPECT_EQ(outR, expected) << "block " << pass;
    }
    EXPECT_GT(reference.envelope(), 0.0f) << "the dynamics took part";
}

TEST(AmpBlockHooks, LirrowsDetectorInputIsTheMonoMix) {
    expectLirrowHearsTheMix<ACD_Lirrow>("ACD_Lirrow");
    expectLirrowHearsTheMix<ACD_LirrowKV>("ACD_LirrowKV");
    expectLirrowHearsTheMix<ACD_LirrowRW>("ACD_LirrowRW");
}

// BE100: the unit's output is the algorithm's block times its output polarity (+1, or -1 while HBE is
// on), on both outputs. A twin unit's algorithm, run directly on the same mix, gives the unpolarised block.
// The gain and the master volume are given a position first: both start at 0, and a silent amp would
// give the same zeros whatever the hook fed it.
template <typename Unit> void expectBe100Polarity(const char* name) {
    SCOPED_TRACE(name);
    Probe<Unit> unit;
    Probe<Unit> twin;
    for (Probe<Unit>* u : {&unit, &twin}) {
        u->init("gain", 0.5f);
        u->init("mastervolume", 0.5f);
    }
    Block b;
    std::vector<float> mix(kFrames), direct(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        mix[i] = (b.inL[i] + b.inR[i]) * 0.5f;
    }
    for (const bool hbe : {false, true, false}) {
        unit.init("hbe", hbe);
        twin.init("hbe", hbe);
        unit.block(b.inL, b.inR, b.outL, b.outR);
        twin.getAlgorithm().process(mix.data(), mix.data() + kFrames, direct.data());
        const float polarity = hbe ? -1.0f : 1.0f;
        EXPECT_EQ(unit.getAlgorithm().getOutputPolarity(), polarity);
        for (int i = 0; i < kFrames; ++i) {
            EXPECT_EQ(b.outL[i], polarity * direct[i]) << "hbe " << hbe << " sample " << i;
        }
        EXPECT_EQ(b.outR, b.outL);
        EXPECT_GT(std::abs(b.outL.back()), 1e-4f) << "the amp is heard, hbe " << hbe;
    }
}

TEST(AmpBlockHooks, Be100AppliesTheOutputPolarity) {
    expectBe100Polarity<ACD_BE100>("ACD_BE100");
    expectBe100Polarity<ACD_BE100CabIR>("ACD_BE100CabIR");
    expectBe100Polarity<ACD_BE100KV>("ACD_BE100KV");
    expectBe100Polarity<ACD_BE100RW>("ACD_BE100RW");
}

// The BE100 hook, written by hand, keeps to the unit's block of N samples a channel: buffers that
// run on past N (NaN inputs, marked outputs there) give the block of buffers N long, and nothing
// past N is written, on either side, with HBE off and on.
template <typename Unit> void expectBe100HookKeepsToItsBlock(const char* name) {
    SCOPED_TRACE(name);
    constexpr int kPast = 4;
    constexpr float kMark = 99.0f;
    Probe<Unit> unit;
    Probe<Unit> exact;
    for (Probe<Unit>* u : {&unit, &exact}) {
        u->init("gain", 0.5f);
        u->init("mastervolume", 0.5f);
    }
    for (const bool hbe : {false, true}) {
        unit.init("hbe", hbe);
        exact.init("hbe", hbe);
        Block b;
        exact.block(b.inL, b.inR, b.outL, b.outR);
        std::vector<float> inL = b.inL, inR = b.inR;
        inL.resize(kFrames + kPast, std::numeric_limits<float>::quiet_NaN());
        inR.resize(kFrames + kPast, std::numeric_limits<float>::quiet_NaN());
        std::vector<float> outL(kFrames + kPast, kMark), outR(kFrames + kPast, kMark);
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        EXPECT_EQ(std::vector<float>(outL.begin(), outL.begin() + kFrames), b.outL) << "hbe " << hbe;
        EXPECT_EQ(std::vector<float>(outR.begin(), outR.begin() + kFrames), b.outR) << "hbe " << hbe;
        EXPECT_EQ(std::vector<float>(outL.begin() + kFrames, outL.end()), std::vector<float>(kPast, kMark))
            << "left past the block, hbe " << hbe;
        EXPECT_EQ(std::vector<float>(outR.begin() + kFrames, outR.end()), std::vector<float>(kPast, kMark))
            << "right past the block, hbe " << hbe;
        EXPECT_GT(std::abs(b.outL.back()), 1e-4f) << "the amp is heard, hbe " << hbe;
    }
}

TEST(AmpBlockHooks, Be100HookKeepsToItsBlock) {
    expectBe100HookKeepsToItsBlock<ACD_BE100>("ACD_BE100");
    expectBe100HookKeepsToItsBlock<ACD_BE100CabIR>("ACD_BE100CabIR");
    expectBe100HookKeepsToItsBlock<ACD_BE100KV>("ACD_BE100KV");
    expectBe100HookKeepsToItsBlock<ACD_BE100RW>("ACD_BE100RW");
}

// Kelderan7W3: the stages run over the mix, then the output bell (+3 dB at 14,520 Hz, Q 1), the
// low shelf (-0.75 dB at 90 Hz, Q 0.707), the 0.029281769 output gain and the inversion: the
// unit's block is what the amp's preamp and power amp make of the inputs' mean, then the two
// output filters built here from their own figures, run by hand in the amp's order, and both
// outputs are always equal.
template <typename Unit> void expectKelderan7W3Stages(const char* name) {
    SCOPED_TRACE(name);
    constexpr int frames = 512;
    Probe<Unit> unit(frames);
    Kelderan7W3 reference(frames, kSampleRate);
    SVBell bell(3.0f, 14520.0f, 1.0f, kSampleRate);
    SVLowShelf lowShelf(-0.75f, 90.0f, 0.707f, kSampleRate);
    for (const char* id : {"volume", "tone", "speed", "intensity"}) {
        unit.template init<float>(id, 0.8f);
    }
    reference.setVolume(0.8f, true);
    reference.setTone(0.8f, true);
    reference.setSpeed(0.8f, true);
    reference.setIntensity(0.8f, true);
    std::vector<float> inL(frames), inR(frames), outL(frames), outR(frames);
    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < frames; ++i) {
            inL[i] = 0.4f * std::sin(0.05f * static_cast<float>(b * frames + i));
            inR[i] = 0.2f - inL[i] * 0.5f;
        }
        unit.block(inL, inR, outL, outR);
        float* work = reference.getWorkBuffer();
        for (int i = 0; i < frames; ++i) {
            work[i] = (inL[i] + inR[i]) * 0.5f;
        }
        reference.getPreamp().process(work);
        reference.getPowerAmp().process(work);
        bell.processInPlace(work, frames);
        lowShelf.processInPlace(work, frames);
        for (int i = 0; i < frames; ++i) {
            ASSERT_EQ(outL[i], -(work[i] * 0.029281769f)) << "block " << b << " sample " << i;
        }
        EXPECT_EQ(outL, outR);
    }
}

TEST(AmpBlockHooks, Kelderan7W3RunsItsStagesThenScalesAndInverts) {
    expectKelderan7W3Stages<ACD_Kelderan7W3>("ACD_Kelderan7W3");
    expectKelderan7W3Stages<ACD_Kelderan7W3CabIR>("ACD_Kelderan7W3CabIR");
}

// Harwick Drive: every setter is empty, so no control changes the sound, and a block may be
// processed in place.
TEST(AmpBlockHooks, HarwickDriveControlsLeaveTheSoundUnchanged) {
    Probe<ACD_HarwickDriveCabIR> unit;
    for (const char* id : {"gain", "treble", "middle", "bass", "leadgain", "leadmaster", "master", "presence"}) {
        unit.init<float>(id, 1.0f);
    }
    for (const char* id : {"eq", "bright", "midswitch", "deep", "tonestackbypass", "leadswitch"}) {
        unit.init<bool>(id, true);
    }
    Block b;
    unit.block(b.inL, b.inR, b.inL, b.inR);
    EXPECT_EQ(b.inL, kAverage);
    EXPECT_EQ(b.inR, kAverage);
}

// Harwick Drive halves each input before the sum, so the largest inputs a float holds mix to
// themselves rather than to infinity.
TEST(AmpBlockHooks, HarwickDriveMixesTheLargestInputsWithoutOverflow) {
    Probe<ACD_HarwickDrive> unit;
    const float big = std::numeric_limits<float>::max();
    std::vector<float> inL(kFrames, big), inR(kFrames, big), outL(kFrames), outR(kFrames);
    unit.block(inL, inR, outL, outR);
    EXPECT_EQ(outL, std::vector<float>(kFrames, big));
    EXPECT_EQ(outR, outL);
}

// The setters the units call on the algorithm class itself, with the flag their models give:
// "none" for a setter that takes the value alone.
TEST(AmpDirectSetters, ReachTheAlgorithmsOwnOperationsWithTheirFlags) {
    struct Case {
        const char* model;
        const char* control;
        amp::SetterValue value;
        const char* setter;
        amp::SetterFlag onInit;
        amp::SetterFlag onSet;
    };
    using F = amp::SetterFlag;
    const Case cases[] = {
        {"ACD_JC120RW", "bright", true, "setBright", F::none, F::none},
        {"ACD_JubileeClipKV", "rhythmclip", true, "setRhythmClip", F::none, F::none},
        {"ACD_JubileeLead", "mastervolumelead", 0.25f, "setMasterVolumeLead", F::set, F::cleared},
        {"ACD_MarkIICClassAB", "leadbright", true, "setLeadBright", F::none, F::none},
        {"ACD_MarkIICClassARW", "lowgeq", 3.0f, "setLowGEQ", F::set, F::cleared},
        {"ACD_Grindel15HighKV", "bright", true, "setBright", F::none, F::none},
        {"ACD_Ampeg66B15CabIR", "inputjack", std::string("bass"), "setInputJack", F::none, F::none},
        {"ACD_Ampeg66B15KVACD", "inputjack", std::string("bass"), "setInputJack", F::none, F::none},
        {"ACD_Ampeg66B15", "volume", 0.75f, "setVolume", F::set, F::cleared},
        {"ACD_DorrickTVKV", "deep", true, "setDeep", F::cleared, F::cleared},
        {"ACD_BE100KV", "c45", true, "setC45", F::none, F::none},
        {"ACD_Lirrow", "strdynfreq", 0.25f, "setStrDynFreq", F::set, F::cleared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.control);
        // Over the recording twin of its algorithm: the setter calls are read whatever its status.
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(c.model, kFrames, kSampleRate);
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->getName(), c.model);
        const auto* source = dynamic_cast<const acd::AlgorithmSetterLogSource*>(unit.get());
        ASSERT_NE(source, nullptr);
        const amp::SetterLog& log = *source->algorithmSetterLog();
        IParameter& parameter = *unit->getParameter(c.control);
        for (const bool init : {true, false}) {
            std::visit(
                [&](const auto& v) {
                    auto& typed = dynamic_cast<Parameter<std::decay_t<decltype(v)>>&>(parameter);
                    init ? typed.init(v) : typed.set(v);
                },
                c.value);
            ASSERT_NE(log.lastCall(), nullptr);
            EXPECT_EQ(log.lastCall()->setter, c.setter);
            EXPECT_EQ(log.lastCall()->value, c.value);
            EXPECT_EQ(log.lastCall()->flag, init ? c.onInit : c.onSet);
        }
    }
}

// The B-15 units' text handlers take the text by value, every numeric handler its value by constant
// reference; the property slot hands a text handler the slot's own copy.
template <typename Unit> constexpr bool takesTheJackByValue() {
    return std::is_same_v<decltype(&Unit::setInputJack), void (Unit::*)(std::string)> &&
           std::is_same_v<decltype(&Unit::initInputJack), void (Unit::*)(std::string)> &&
           std::is_same_v<decltype(&Unit::setBass), void (Unit::*)(const float&)>;
}
static_assert(takesTheJackByValue<ACD_Ampeg66B15>());
static_assert(takesTheJackByValue<ACD_Ampeg66B15CabIR>());
static_assert(takesTheJackByValue<ACD_Ampeg66B15KVACD>());

// The SVT Blue Line's list handlers take the list item by constant reference, as its other handlers
// take their values.
template <typename Unit> constexpr bool takesTheListItemsByReference() {
    using Text = void (Unit::*)(const std::string&);
    return std::is_same_v<decltype(&Unit::setUltraLo), Text> && std::is_same_v<decltype(&Unit::initUltraLo), Text> &&
           std::is_same_v<decltype(&Unit::setMidFreqLowMidHi), Text> &&
           std::is_same_v<decltype(&Unit::initMidFreqLowMidHi), Text> &&
           std::is_same_v<decltype(&Unit::setBass), void (Unit::*)(const float&)>;
}
static_assert(takesTheListItemsByReference<ACD_SVTBlueLine>());
static_assert(takesTheListItemsByReference<ACD_SVTBlueLineCabIR>());
static_assert(takesTheListItemsByReference<ACD_SVTBlueLineKV>());

// The B-15 units keep and report whatever jack text they are given, while the amp takes any text
// but "guitar" (compared exactly, so "Guitar" and "" too) as the bass jack: such a unit sounds as
// one set to "bass", and a "guitar" unit sounds otherwise.
template <typename Unit> void expectTheJackTextKeptAndUnknownTextsOnBass(const char* volumeControl) {
    const auto run = [volumeControl](const std::string& jack, bool init) {
        Probe<Unit> unit;
        // The KV amp starts with its volume stage shut until "gain" comes in.
        unit.template init<float>(volumeControl, 0.5f);
        init ? unit.template init<std::string>("inputjack", jack) : unit.template set<std::string>("inputjack", jack);
        EXPECT_EQ(unit.getInputJack(), jack);
        // The amp alone, past the base's gate and level: the jack's filter is what moves.
        std::vector<float> out;
        for (int block = 0; block < 4; ++block) {
            Block b;
            for (int i = 0; i < kFrames; ++i) {
                b.inL[static_cast<std::size_t>(i)] = 0.2f * std::sin(0.7f * static_cast<float>(block * kFrames + i));
                b.inR[static_cast<std::size_t>(i)] = 0.5f * b.inL[static_cast<std::size_t>(i)];
            }
            unit.getAlgorithm().process(b.inL.data(), b.inR.data(), b.outL.data(), b.outR.data());
            EXPECT_EQ(b.outL, b.outR);
            out.insert(out.end(), b.outL.begin(), b.outL.end());
        }
        return out;
    };
    {
        Probe<Unit> fresh;
        EXPECT_EQ(fresh.getInputJack(), "guitar");
    }
    for (const bool init : {true, false}) {
        SCOPED_TRACE(init ? "init" : "set");
        const std::vector<float> bass = run("bass", init);
        EXPECT_NE(run("guitar", init), bass);
        for (const char* unknown : {"Guitar", "", "keyboard"}) {
            SCOPED_TRACE(std::string("\"") + unknown + "\"");
            EXPECT_EQ(run(unknown, init), bass);
        }
    }
}

TEST(AmpDirectSetters, TheB15UnitsKeepTheJackTextAndTakeUnknownTextsAsBass) {
    expectTheJackTextKeptAndUnknownTextsOnBass<ACD_Ampeg66B15>("volume");
    expectTheJackTextKeptAndUnknownTextsOnBass<ACD_Ampeg66B15CabIR>("volume");
    expectTheJackTextKeptAndUnknownTextsOnBass<ACD_Ampeg66B15KVACD>("gain");
}

// The reverb amps' algorithm holds its own share of the convolver the base borrowed from the
// pool (empty when the pool had none), and gives it up before the base returns it.
TEST(AmpReverbConvolver, TheAlgorithmSharesTheBasesPooledConvolver) {
    ReverbConvolverPool& pool = reverbConvolverPool();
    ASSERT_EQ(pool.size(), 0u);
    {
        // With the pool empty the algorithm gets none and its dry path runs.
        Probe<ACD_KelderanReverb65CabIRConvRvb> unit;
        Block b;
        unit.block(b.inL, b.inR, b.outL, b.outR);
        EXPECT_EQ(b.outL, b.outR);
    }
    const auto convolver = std::make_shared<BVReverbConvolver>(kFrames, kSampleRate, 0, "test");
    pool.giveBack(convolver);
    {
        Probe<ACD_KelderanReverb68CabIRConvRvb> unit;
        EXPECT_EQ(pool.size(), 0u);
        EXPECT_EQ(convolver.use_count(), 3); // this test, the base, the algorithm's spring reverb
        // A second unit built while the first holds the only convolver gets none.
        Probe<ACD_KelderanReverb65CabIRConvRvb> second;
        EXPECT_EQ(convolver.use_count(), 3);
    }
    EXPECT_EQ(pool.size(), 1u);
    EXPECT_EQ(convolver.use_count(), 2); // this test and the pool
    {
        // The next unit built takes the convolver given back, whichever model gave it.
        Probe<ACD_KelderanReverb65CabIRConvRvb> unit;
        EXPECT_EQ(pool.size(), 0u);
        EXPECT_EQ(convolver.use_count(), 3);
    }
    EXPECT_EQ(pool.size(), 1u);
    // The convolution effects draw from the same pool: while one holds the convolver an amp built
    // gets none, and the amp built after the effect is gone takes the one it gave back.
    {
        AcdDspUnitDatabase database;
        std::unique_ptr<IDspUnit> effect(database.create("ACD_BVSpring65Conv", kFrames, kSampleRate));
        ASSERT_EQ(effect->getName(), "ACD_BVSpring65Conv");
        EXPECT_EQ(pool.size(), 0u);
        Probe<ACD_KelderanReverb68CabIRConvRvb> none;
        EXPECT_EQ(convolver.use_count(), 3); // this test, the effect's base and its algorithm
    }
    EXPECT_EQ(pool.size(), 1u);
    {
        Probe<ACD_KelderanReverb68CabIRConvRvb> unit;
        EXPECT_EQ(pool.size(), 0u);
        EXPECT_EQ(convolver.use_count(), 3);
    }
    EXPECT_EQ(pool.size(), 1u);
    pool.take();
}

// The vibrato channels with a spring reverb share the convolver in the same way: the base holds one
// share and the algorithm's spring reverb the other while the unit lives, a second unit finds the
// pool empty and plays, and the unit's end hands the convolver back with no other owner, to be taken
// by the next unit built.
template <typename Unit> void expectSharesThePooledConvolver(long shares) {
    SCOPED_TRACE(Unit::definition().modelId);
    ReverbConvolverPool& pool = reverbConvolverPool();
    ASSERT_EQ(pool.size(), 0u);
    const auto convolver = std::make_shared<BVReverbConvolver>(kFrames, kSampleRate, 0, "test");
    pool.giveBack(convolver);
    // The spring stage selects the reissue panel's response on the convolver it is lent, and selects
    // nothing when the pool had none to lend.
    const std::string selected = "trying to change the impulse response data to JettanPanel65Reissue";
    for (int round = 0; round < 2; ++round) {
        {
            vlx::testing::LogCapture capture;
            Probe<Unit> unit;
            EXPECT_EQ(pool.size(), 0u);
            EXPECT_EQ(convolver.use_count(), shares + 1); // with this test's
            EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Debug", "BVReverbConvolver", selected));
            capture.clear();
            Probe<Unit> second;
            EXPECT_EQ(convolver.use_count(), shares + 1);
            EXPECT_FALSE(vlx::testing::holdsRecord(capture.records(), "Debug", "BVReverbConvolver", selected));
            Block b;
            second.block(b.inL, b.inR, b.outL, b.outR);
            EXPECT_EQ(b.outL, b.outR);
        }
        EXPECT_EQ(pool.size(), 1u) << "round " << round;
        EXPECT_EQ(convolver.use_count(), 2) << "this test and the pool, round " << round;
    }
    pool.take();
}

TEST(AmpReverbConvolver, TheVibratoChannelsShareTheBasesPooledConvolverAndGiveItBack) {
    expectSharesThePooledConvolver<ACD_BVAlcornVibratoCabIRConRvb>(3);
    expectSharesThePooledConvolver<ACD_MorvelReverb65VibratoCabIRConvRvb>(2);
    expectSharesThePooledConvolver<ACD_MorvelReverb65IvrelVibratoCabIRConvRvb>(2);
    expectSharesThePooledConvolver<ACD_MorvelReverbCustom15VibratoCabIRConvRvb>(2);
    expectSharesThePooledConvolver<ACD_SablinReverb65VibratoCabIRConvRvb>(2);
    expectSharesThePooledConvolver<ACD_SablinReverb65IvrelVibratoCabIRConvRvb>(2);
    expectSharesThePooledConvolver<ACD_SablinReverb68CustomCabIRConvRvb>(2);
}

// With the pool empty the spring reverb has no convolver and its return is silent: a unit with the
// reverb full up and one with it off and muted give the same samples, block after block, while each
// keeps the level it was given.
template <typename Unit> void expectNoReturnWithoutAConvolver() {
    SCOPED_TRACE(Unit::definition().modelId);
    ASSERT_EQ(reverbConvolverPool().size(), 0u);
    Probe<Unit> full;
    full.template init<float>("reverb", 1.0f);
    full.template init<bool>("reverbmute", false);
    Probe<Unit> off;
    off.template init<float>("reverb", 0.0f);
    off.template init<bool>("reverbmute", true);
    float peak = 0.0f;
    for (int b = 0; b < 200; ++b) {
        std::vector<float> in(kFrames, 0.0f);
        in[0] = b % 25 == 0 ? 0.5f : 0.0f;
        in[3] = 0.01f * static_cast<float>(b % 7);
        std::vector<float> inR = in;
        std::vector<float> fullL(kFrames), fullR(kFrames), offL(kFrames), offR(kFrames);
        std::vector<float> inL = in;
        full.block(inL, inR, fullL, fullR);
        inL = in;
        inR = in;
        off.block(inL, inR, offL, offR);
        ASSERT_EQ(fullL, offL) << "block " << b;
        ASSERT_EQ(fullR, offR) << "block " << b;
        for (float x : fullL) {
            peak = std::max(peak, std::fabs(x));
        }
    }
    EXPECT_GT(peak, 0.0f); // the amp itself still plays
    EXPECT_EQ(dynamic_cast<Parameter<float>&>(*full.getParameter("reverb")).get(), 1.0f);
    EXPECT_EQ(dynamic_cast<Parameter<float>&>(*off.getParameter("reverb")).get(), 0.0f);
}

TEST(AmpReverbConvolver, WithThePoolEmptyTheVibratoChannelsCarryNoReverbReturn) {
    expectNoReturnWithoutAConvolver<ACD_BVAlcornVibratoCabIRConRvb>();
    expectNoReturnWithoutAConvolver<ACD_MorvelReverb65VibratoCabIRConvRvb>();
    expectNoReturnWithoutAConvolver<ACD_MorvelReverb65IvrelVibratoCabIRConvRvb>();
    expectNoReturnWithoutAConvolver<ACD_MorvelReverbCustom15VibratoCabIRConvRvb>();
    expectNoReturnWithoutAConvolver<ACD_SablinReverb65VibratoCabIRConvRvb>();
    expectNoReturnWithoutAConvolver<ACD_SablinReverb65IvrelVibratoCabIRConvRvb>();
    expectNoReturnWithoutAConvolver<ACD_SablinReverb68CustomCabIRConvRvb>();
}

// One unit of a vibrato channel played on a convolver of its own that holds a short spring response
// (taken from the pool as the unit is built, given back and dropped when it is gone): the left
// output of 120 blocks, the right output checked equal to it block by block.
template <typename Unit> std::vector<float> playedOnASoundingSpring(bool reverbMuted) {
    SCOPED_TRACE(Unit::definition().modelId);
    ReverbConvolverPool& pool = reverbConvolverPool();
    EXPECT_EQ(pool.size(), 0u);
    std::vector<float> response(256);
    for (std::size_t i = 0; i < response.size(); ++i) {
        const float t = static_cast<float>(i);
        response[i] = std::sin(0.37f * t + 0.011f * t * t) * std::exp(-t / 40.0f);
    }
    pool.giveBack(engineWithResponse(AmpReverbTank::impulseResponseName(), response, kFrames));
    std::vector<float> played;
    {
        Probe<Unit> unit;
        EXPECT_EQ(pool.size(), 0u);
        unit.template init<float>("volume", 0.7f);
        unit.template init<float>("bass", 0.3f);
        unit.template init<float>("mid", 0.6f);
        unit.template init<float>("treb", 0.4f);
        unit.template init<bool>("brightsw", true);
        unit.template init<float>("reverb", 1.0f);
        unit.template init<bool>("reverbmute", reverbMuted);
        unit.template init<float>("speed", 0.6f);
        unit.template init<float>("intensity", 0.8f);
        unit.template init<bool>("tremolomute", false);
        for (int b = 0; b < 120; ++b) {
            std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames);
            for (int i = 0; i < kFrames; ++i) {
                const float n = static_cast<float>(b * kFrames + i);
                // A click every 25 blocks over a low tone, so the spring's tail is heard between them.
                inL[static_cast<std::size_t>(i)] = (b % 25 == 0 && i == 0 ? 0.5f : 0.0f) + 0.05f * std::sin(0.05f * n);
                inR[static_cast<std::size_t>(i)] = 0.5f * inL[static_cast<std::size_t>(i)];
            }
            unit.block(inL, inR, outL, outR);
            EXPECT_EQ(outR, outL) << "block " << b;
            played.insert(played.end(), outL.begin(), outL.end());
        }
    }
    EXPECT_EQ(pool.size(), 1u);
    pool.take();
    return played;
}

// The three editions of the '65 Morvel Reverb's vibrato channel are one unit: with the same
// controls, the same input and each a convolver holding the same spring response, they give the
// same samples. The spring is heard (muting its return moves the output), so the comparison takes
// in the reverb path as well as the amp and the tremolo.
TEST(AmpReverbConvolver, TheVibratoEditionsOfTheMorvelReverbPlayAlikeOnASoundingSpring) {
    const std::vector<float> plain = playedOnASoundingSpring<ACD_MorvelReverb65VibratoCabIRConvRvb>(false);
    EXPECT_NE(playedOnASoundingSpring<ACD_MorvelReverb65VibratoCabIRConvRvb>(true), plain)
        << "the spring's return is part of the output";
    EXPECT_EQ(playedOnASoundingSpring<ACD_MorvelReverb65IvrelVibratoCabIRConvRvb>(false), plain);
    EXPECT_EQ(playedOnASoundingSpring<ACD_MorvelReverbCustom15VibratoCabIRConvRvb>(false), plain);
}

// Every descriptor carries the model id; the twelve Corvint amps' model descriptors name it in both
// spellings the device reads.
TEST(AmpDescriptors, CorvintDescriptorsCarryTheModelIdUnderBothKeys) {
    std::vector<std::string> ids;
    for (const char* channel : {"Blue", "Green", "Red"}) {
        for (const char* variant : {"", "CabIR", "Half", "HalfCabIR"}) {
            ids.push_back(std::string("ACD_CorvintAmp6L6") + channel + variant);
        }
    }
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        ASSERT_NE(model, nullptr);
        const nlohmann::json descriptor = nlohmann::json::parse(acd::descriptorText(*model));
        EXPECT_EQ(descriptor.at("VelmarId"), id);
        const nlohmann::json description = nlohmann::json::parse(acd::controlDescriptionText(*model));
        EXPECT_EQ(description.at("velmarId"), id);
    }
}

// The Jubilee channels' masters stand at 0 as built and the constructor sends no stored value, so a
// fresh unit carries nothing of its input: two units fed different blocks give the same output. Once
// "mastervolume" is initialised (as a preset load does, with the stored 0.5) the clean and rhythm
// channels carry it; the lead channel carries it only once "mastervolumelead" is initialised too.
template <typename Unit> void expectJubileeSilentUntilTheMastersAreInitialised(const char* name,
                                                                               std::vector<const char*> masters) {
    SCOPED_TRACE(name);
    constexpr int kHookFrames = 64;
    Probe<Unit> driven(kHookFrames);
    Probe<Unit> quiet(kHookFrames);
    long n = 0;
    // Whether the two units' outputs differed over a few blocks, the first fed a sine and the
    // second a tenth of another.
    const auto carriesInput = [&]() {
        std::vector<float> inL(kHookFrames), inR(kHookFrames), otherL(kHookFrames), otherR(kHookFrames);
        std::vector<float> outL(kHookFrames), outR(kHookFrames), quietL(kHookFrames), quietR(kHookFrames);
        bool differs = false;
        for (int block = 0; block < 8; ++block) {
            for (int i = 0; i < kHookFrames; ++i, ++n) {
                const double t = static_cast<double>(n) / kSampleRate;
                inL[i] = inR[i] = static_cast<float>(0.5 * std::sin(6.283185307179586 * 220.0 * t));
                otherL[i] = otherR[i] = static_cast<float>(0.05 * std::sin(6.283185307179586 * 97.0 * t));
            }
            driven.block(inL, inR, outL, outR);
            quiet.block(otherL, otherR, quietL, quietR);
            differs = differs || outL != quietL || outR != quietR;
        }
        return differs;
    };
    EXPECT_FALSE(carriesInput()) << "as built";
    for (std::size_t k = 0; k < masters.size(); ++k) {
        for (Probe<Unit>* unit : {&driven, &quiet}) {
            unit->template init<float>(masters[k], 0.5f);
        }
        EXPECT_EQ(carriesInput(), k + 1 == masters.size()) << masters[k] << " initialised";
    }
}

TEST(AmpDefaults, TheJubileeChannelsCarryNoInputUntilTheirMastersAreInitialised) {
    const std::vector<const char*> master{"mastervolume"};
    const std::vector<const char*> masters{"mastervolume", "mastervolumelead"};
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_Jubilee>("ACD_Jubilee", master);
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_JubileeCabIR>("ACD_JubileeCabIR", master);
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_JubileeKV>("ACD_JubileeKV", master);
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_JubileeRW>("ACD_JubileeRW", master);
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_JubileeClip>("ACD_JubileeClip", master);
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_JubileeClipCabIR>("ACD_JubileeClipCabIR", master);
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_JubileeClipKV>("ACD_JubileeClipKV", master);
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_JubileeClipRW>("ACD_JubileeClipRW", master);
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_JubileeLead>("ACD_JubileeLead", masters);
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_JubileeLeadCabIR>("ACD_JubileeLeadCabIR", masters);
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_JubileeLeadKV>("ACD_JubileeLeadKV", masters);
    expectJubileeSilentUntilTheMastersAreInitialised<ACD_JubileeLeadRW>("ACD_JubileeLeadRW", masters);
}

// Every model id the processor profile files under "amp" is a unit the database builds.
TEST(AmpProfile, EveryAmpIdOfTheProcessorProfileResolvesToAUnit) {
    std::ifstream categories(std::string(BVSTOMP_PROFILE_DATA_DIR) + "/bvStomp.categories");
    ASSERT_TRUE(categories.good());
    std::map<std::string, std::string> categoryOf;
    for (std::string line; std::getline(categories, line);) {
        std::istringstream fields(line);
        std::string id;
        std::string category;
        if (!line.empty() && line[0] != '#' && fields >> id >> category) {
            categoryOf[id] = category;
        }
    }
    AcdDspUnitDatabase database;
    int amps = 0;
    const nlohmann::json profile = nlohmann::json::parse(vlx::UTILIZATION_PROFILE_BVSTOMP);
    for (const auto& module : profile.at("modules")) {
        const std::string id = module.at("velmarId").get<std::string>();
        ASSERT_EQ(categoryOf.count(id), 1u) << id << " has no category";
        if (categoryOf[id] != "amp") {
            continue;
        }
        ++amps;
        const std::unique_ptr<IDspUnit> unit(database.create(id, kFrames, kSampleRate));
        EXPECT_EQ(unit->getName(), id) << "no unit for the profile's amp " << id;
    }
    EXPECT_EQ(amps, 193);
}

} // namespace


// The amps whose algorithms start silent (master volume at 0): a unit's stored defaults are plain
// stores, and the host initialises every control of a unit it builds, so a fresh unit stays silent
// until then and sounds once its control is initialised to the stored default (the plain-base unit
// clears -60 dBFS on a -6 dBFS input, its preamp gain still at the algorithm's own 0; the KV and RW
// bases' own volume defaults, -60 dB and the taper at 0, set those units' level).
TEST(AmpDefaults, AFreshUnitIsSilentUntilItsControlIsInitialised) {
    struct Case {
        const char* unitId;
        const char* controlId;
    };
    const Case cases[] = {
        {"ACD_Quenby", "mastervolume"}, {"ACD_QuenbyKV", "mastervolume"}, {"ACD_QuenbyRW", "mastervolume"},
        {"ACD_Ac30Tb", "mastervolume"}, {"ACD_Ac30TbKV", "mastervolume"}, {"ACD_Ac30TbRW", "mastervolume"},
    };
    constexpr int kBlock = 512;
    constexpr int kBlocks = 20;
    AcdDspUnitDatabase database;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitId);
        const acd::ModelDefinition* model = acd::findModelDefinition(c.unitId);
        ASSERT_NE(model, nullptr);
        const auto control = std::find_if(model->controls.begin(), model->controls.end(),
                                          [&](const acd::ControlDefinition& d) { return d.controlId == c.controlId; });
        ASSERT_NE(control, model->controls.end());
        unitrig::UnitRig fresh(database, c.unitId, kBlock, kSampleRate);
        unitrig::UnitRig told(database, c.unitId, kBlock, kSampleRate);
        dynamic_cast<Parameter<float>&>(*told->getParameter(c.controlId)).init(std::get<float>(control->defaultValue));
        float freshPeak = 0.0f;
        float toldPeak = 0.0f;
        long n = 0;
        for (int block = 0; block < kBlocks; ++block) {
            for (int i = 0; i < kBlock; ++i, ++n) {
                const float t = static_cast<float>(n) / kSampleRate;
                for (unitrig::UnitRig* rig : {&fresh, &told}) {
                    rig->input(0)[i] = 0.5f * std::sin(6.2831853f * 110.0f * t);
                    rig->input(1)[i] = 0.5f * std::sin(6.2831853f * 233.0f * t);
                }
            }
            fresh.process();
            told.process();
            for (int channel = 0; channel < 2; ++channel) {
                const float* a = fresh->getOutputBuffer(channel);
                const float* b = told->getOutputBuffer(channel);
                for (int i = 0; i < kBlock; ++i) {
                    ASSERT_TRUE(std::isfinite(b[i])) << "block " << block << " sample " << i;
                    if (block >= 2) { // past the 20 ms cross-fade in from the dry input
                        freshPeak = std::max(freshPeak, std::fabs(a[i]));
                    }
                    toldPeak = std::max(toldPeak, std::fabs(b[i]));
                }
            }
        }
        EXPECT_EQ(freshPeak, 0.0f) << "sounds before " << c.controlId << " is initialised";
        if (model->acdCategory == "DspUnitACDAmp") {
            EXPECT_GT(toldPeak, 1e-3f) << "silent at its defaults";
        }
    }
}
