// The block hook of every amp unit on the bypass bases (plain, cabinet simulation, cabinet
// simulation and convolution reverb) runs over the base's working buffers, which are the hook's
// input and its output at once. So a hook must read all of its input before it writes output: the
// same unit, fed the same blocks, gives the same samples whether its outputs are its inputs or
// buffers of their own. Neither the hook nor a control handler allocates. The variants of one amp on
// its bases run it alike, as its algorithm's own stereo process runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "BlockHook.h"
#include "UnitRig.h"
#include "dsp4-acd/Catalogue/amps/dualperegalbass.h"
#include "dsp4-acd/Catalogue/amps/hiwattdr103canmod.h"
#include "dsp4-acd/Catalogue/amps/jcm800.h"
#include "dsp4-acd/Catalogue/amps/jcm800bvs.h"
#include "dsp4-acd/Catalogue/amps/jtm45head.h"
#include "dsp4-acd/Catalogue/amps/jtm45tremcombo.h"
#include "dsp4-acd/Catalogue/amps/jubilee.h"
#include "dsp4-acd/Catalogue/amps/kelderan65.h"
#include "dsp4-acd/Catalogue/amps/kelderan7w3.h"
#include "dsp4-acd/Catalogue/amps/kelderanreverb.h"
#include "dsp4-acd/Catalogue/amps/lineargain.h"
#include "dsp4-acd/Catalogue/amps/markiic.h"
#include "dsp4-acd/Catalogue/amps/marshallplexi.h"
#include "dsp4-acd/Catalogue/amps/or120.h"
#include "dsp4-acd/Catalogue/amps/orangerockerverb50mkiii.h"
#include "dsp4-acd/Catalogue/amps/pellumiv.h"
#include "dsp4-acd/Catalogue/amps/plexi87.h"
#include "dsp4-acd/Catalogue/amps/quenby.h"
#include "dsp4-acd/Catalogue/amps/rect2.h"
#include "dsp4-acd/Catalogue/amps/silvertone.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"

#include "AllocationCounter.h"

namespace {

constexpr int kFrames = 64;
constexpr int kBlocks = 24;
constexpr float kSampleRate = 44100.0f;

template <typename Unit> class Probe : public Unit {
public:
    Probe() : Unit(Unit::definition().modelId, kFrames, kSampleRate) {
        // Every control reaches the algorithm, as a preset load sends it.
        DspArchive archive;
        this->getArchive(archive);
        this->setArchive(archive);
    }
    ACD_TEST_OPEN_BLOCK_HOOK(Unit)
};

// A sine on the left, a slower one at another level on the right, loud enough to drive the stages.
float inputAt(int channel, int n) {
    const double t = static_cast<double>(n) / kSampleRate;
    return channel == 0 ? static_cast<float>(0.6 * std::sin(6.283185307179586 * 220.0 * t))
                        : static_cast<float>(0.3 * std::sin(6.283185307179586 * 97.0 * t));
}

template <typename Unit> void expectSameInPlace(const char* name) {
    SCOPED_TRACE(name);
    Probe<Unit> apart;
    Probe<Unit> inPlace;
    std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames);
    std::vector<float> workL(kFrames), workR(kFrames);
    float loudest = 0.0f;
    for (int block = 0; block < kBlocks; ++block) {
        for (int i = 0; i < kFrames; ++i) {
            inL[i] = workL[i] = inputAt(0, block * kFrames + i);
            inR[i] = workR[i] = inputAt(1, block * kFrames + i);
        }
        apart.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        inPlace.runBlockHook(workL.data(), workR.data(), workL.data(), workR.data());
        ASSERT_EQ(workL, outL) << "left, block " << block;
        ASSERT_EQ(workR, outR) << "right, block " << block;
        for (float y : outL) {
            loudest = std::max(loudest, std::fabs(y));
        }
    }
    EXPECT_GT(loudest, 1e-4f) << "the amp is heard, so the comparison means something";
}

TEST(AmpHookBuffers, HooksOnTheBypassBasesGiveTheSameBlockInPlace) {
    expectSameInPlace<ACD_Jcm800>("ACD_Jcm800");
    expectSameInPlace<ACD_JCM800BVS>("ACD_JCM800BVS");
    expectSameInPlace<ACD_JCM800BVSCabIR>("ACD_JCM800BVSCabIR");
    expectSameInPlace<ACD_JTM45Head>("ACD_JTM45Head");
    expectSameInPlace<ACD_JTM45HeadCabIR>("ACD_JTM45HeadCabIR");
    expectSameInPlace<ACD_JTM45TremCombo>("ACD_JTM45TremCombo");
    expectSameInPlace<ACD_JTM45TremComboCabIR>("ACD_JTM45TremComboCabIR");
    expectSameInPlace<ACD_Jubilee>("ACD_Jubilee");
    expectSameInPlace<ACD_JubileeCabIR>("ACD_JubileeCabIR");
    expectSameInPlace<ACD_JubileeClip>("ACD_JubileeClip");
    expectSameInPlace<ACD_JubileeClipCabIR>("ACD_JubileeClipCabIR");
    expectSameInPlace<ACD_JubileeLead>("ACD_JubileeLead");
    expectSameInPlace<ACD_JubileeLeadCabIR>("ACD_JubileeLeadCabIR");
    expectSameInPlace<ACD_LinearGain>("ACD_LinearGain");
    expectSameInPlace<ACD_MarkIICClassA>("ACD_MarkIICClassA");
    expectSameInPlace<ACD_MarkIICClassACabIR>("ACD_MarkIICClassACabIR");
    expectSameInPlace<ACD_MarkIICClassAB>("ACD_MarkIICClassAB");
    expectSameInPlace<ACD_MarkIICClassABCabIR>("ACD_MarkIICClassABCabIR");
    expectSameInPlace<ACD_MarshallPlexi>("ACD_MarshallPlexi");
    expectSameInPlace<ACD_MarshallPlexiCabIR>("ACD_MarshallPlexiCabIR");
    expectSameInPlace<ACD_Or120>("ACD_Or120");
    expectSameInPlace<ACD_OrangeRockerverb50MKIII>("ACD_OrangeRockerverb50MKIII");
    expectSameInPlace<ACD_OrangeRockerverb50MKIIICabIR>("ACD_OrangeRockerverb50MKIIICabIR");
    expectSameInPlace<ACD_Plexi87>("ACD_Plexi87");
    expectSameInPlace<ACD_Kelderan65>("ACD_Kelderan65");
    expectSameInPlace<ACD_Kelderan7W3>("ACD_Kelderan7W3");
    expectSameInPlace<ACD_Kelderan7W3CabIR>("ACD_Kelderan7W3CabIR");
    expectSameInPlace<ACD_KelderanReverb65NoFx>("ACD_KelderanReverb65NoFx");
    expectSameInPlace<ACD_KelderanReverb65NoFxCabIR>("ACD_KelderanReverb65NoFxCabIR");
    expectSameInPlace<ACD_KelderanReverb68NoFx>("ACD_KelderanReverb68NoFx");
    expectSameInPlace<ACD_KelderanReverb68NoFxCabIR>("ACD_KelderanReverb68NoFxCabIR");
    expectSameInPlace<ACD_KelderanReverb65CabIRConvRvb>("ACD_KelderanReverb65CabIRConvRvb");
    expectSameInPlace<ACD_KelderanReverb68CabIRConvRvb>("ACD_KelderanReverb68CabIRConvRvb");
    expectSameInPlace<ACD_Rect2>("ACD_Rect2");
}

// The handlers of the Jcm800 units, reached as the unit's own members (the parameter around them
// is the host's): every getter, init and set allocates nothing, the algorithm's setters with them.
template <typename Unit> void expectJcm800HandlersAllocateNothing(const char* name) {
    SCOPED_TRACE(name);
    Unit unit(name, kFrames, kSampleRate);
    const AllocationCounter allocations;
    for (const float value : {0.25f, 1.5f}) {
        unit.initGain(value);
        unit.setGain(value);
        unit.initBass(value);
        unit.setBass(value);
        unit.initMid(value);
        unit.setMid(value);
        unit.initTreb(value);
        unit.setTreb(value);
        unit.initBias(value);
        unit.setBias(value);
        unit.initMasterVolume(value);
        unit.setMasterVolume(value);
        unit.initPresence(value);
        unit.setPresence(value);
    }
    for (const int sag : {2, 5}) {
        unit.initSag(sag);
        unit.setSag(sag);
    }
    const float sum = unit.getGain() + unit.getBass() + unit.getMid() + unit.getTreb() + unit.getBias() +
                      unit.getMasterVolume() + unit.getPresence() + static_cast<float>(unit.getSag());
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(sum, 7.0f * 1.5f + 5.0f) << "the last values are held";
}

TEST(AmpHandlers, TheJcm800UnitsHandlersAllocateNothing) {
    expectJcm800HandlersAllocateNothing<ACD_Jcm800>("ACD_Jcm800");
    expectJcm800HandlersAllocateNothing<ACD_Jcm800KV>("ACD_Jcm800KV");
    expectJcm800HandlersAllocateNothing<ACD_Jcm800RW>("ACD_Jcm800RW");
}

// One amp on its bases: with the same controls moved off their starts and the same two inputs,
// apart on the left and right, the first unit's block hook gives what its algorithm's own stereo
// process gives, and the units on the other bases (KV, RW, the cabinet base's amp part) give the
// same samples; the bases' own stages (level, cabinet) lie outside the hook.
using Settings = std::vector<std::pair<const char*, vlx::WireValueVariant>>;

const Settings kPowerAmpMoved{{"gain", vlx::WireValueVariant(0.8f)},
                              {"bass", vlx::WireValueVariant(0.3f)},
                              {"bias", vlx::WireValueVariant(0.7f)},
                              {"sag", vlx::WireValueVariant(2)}};

template <typename First, typename... Others> void expectOneAmpOnItsBases(const char* name, const Settings& settings) {
    SCOPED_TRACE(name);
    Probe<First> first;
    Probe<First> direct;
    std::tuple<Probe<Others>...> others;
    const auto initialise = [&](IDspUnit& unit) {
        for (const auto& [id, value] : settings) {
            ASSERT_TRUE(unitrig::initTo(*unit.getParameter(id), value)) << id;
        }
    };
    initialise(first);
    initialise(direct);
    std::apply([&](auto&... unit) { (initialise(unit), ...); }, others);
    std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames), directL(kFrames),
        directR(kFrames), otherL(kFrames), otherR(kFrames);
    float loudest = 0.0f;
    for (int block = 0; block < kBlocks; ++block) {
        for (int i = 0; i < kFrames; ++i) {
            inL[i] = inputAt(0, block * kFrames + i);
            inR[i] = inputAt(1, block * kFrames + i);
        }
        std::vector<float> a = inL, b = inR;
        first.runBlockHook(a.data(), b.data(), outL.data(), outR.data());
        direct.getAlgorithm().process(inL.data(), inR.data(), directL.data(), directR.data());
        ASSERT_EQ(outL, directL) << "the algorithm's own left, block " << block;
        ASSERT_EQ(outR, directR) << "the algorithm's own right, block " << block;
        const auto runAlike = [&](auto& unit) {
            std::vector<float> l = inL, r = inR;
            unit.runBlockHook(l.data(), r.data(), otherL.data(), otherR.data());
            EXPECT_EQ(otherL, outL) << unit.getName() << " left, block " << block;
            EXPECT_EQ(otherR, outR) << unit.getName() << " right, block " << block;
        };
        std::apply([&](auto&... unit) { (runAlike(unit), ...); }, others);
        for (float y : outL) {
            loudest = std::max(loudest, std::fabs(y));
        }
    }
    EXPECT_GT(loudest, 1e-4f) << "the amp is heard, so the comparison means something";
}

TEST(AmpHookBuffers, TheVariantsOfOneAmpRunItAlike) {
    expectOneAmpOnItsBases<ACD_Silvertone, ACD_SilvertoneKV, ACD_SilvertoneRW>("Silvertone", kPowerAmpMoved);
    expectOneAmpOnItsBases<ACD_Kelderan65, ACD_Kelderan65KV, ACD_Kelderan65RW>("Kelderan65", kPowerAmpMoved);
    expectOneAmpOnItsBases<ACD_Rect2, ACD_Rect2KV, ACD_Rect2RW>("Rect2", kPowerAmpMoved);
    Settings quenby = kPowerAmpMoved;
    quenby.emplace_back("mastervolume", vlx::WireValueVariant(0.6f));
    quenby.emplace_back("gain2", vlx::WireValueVariant(0.9f));
    expectOneAmpOnItsBases<ACD_Quenby, ACD_QuenbyKV, ACD_QuenbyRW>("Quenby", quenby);
    Settings pellum = kPowerAmpMoved;
    pellum.emplace_back("mastervolume", vlx::WireValueVariant(0.6f));
    pellum.emplace_back("fat", vlx::WireValueVariant(true));
    expectOneAmpOnItsBases<ACD_PellumIV, ACD_PellumIVCabIR, ACD_PellumIVKV, ACD_PellumIVRW>("PellumIV", pellum);
    Settings bass = kPowerAmpMoved;
    bass.emplace_back("brightsw", vlx::WireValueVariant(true));
    expectOneAmpOnItsBases<ACD_DualPeregalBassKV>("DualPeregalBass", bass);
    expectOneAmpOnItsBases<ACD_HiwattDR103CanMod, ACD_HiwattDR103CanModCabIR>(
        "HiwattDR103CanMod", {{"normalvolume", vlx::WireValueVariant(0.8f)},
                              {"brightvolume", vlx::WireValueVariant(0.3f)},
                              {"bass", vlx::WireValueVariant(0.7f)},
                              {"presence", vlx::WireValueVariant(0.2f)}});
}

} // namespace
