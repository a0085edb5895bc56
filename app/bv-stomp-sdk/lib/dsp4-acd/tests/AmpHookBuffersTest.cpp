// The block hook of every amp unit on the bypass bases (plain, cabinet simulation, cabinet
// simulation and convolution reverb) runs over the base's working buffers, which are the hook's
// input and its output at once. So a hook must read all of its input before it writes output: the
// same unit, fed the same blocks, gives the same samples whether its outputs are its inputs or
// buffers of their own. Neither the hook nor a control handler allocates. The variants of one amp on
// its bases run it alike, as its algorithm's own stereo process runs it, and an amp that mixes its
// two inputs itself writes one block to both outputs.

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
#include "dsp4-acd/Catalogue/amps/ac30tb.h"
#include "dsp4-acd/Catalogue/amps/acoustic.h"
#include "dsp4-acd/Catalogue/amps/alcorn.h"
#include "dsp4-acd/Catalogue/amps/ampeg66b15.h"
#include "dsp4-acd/Catalogue/amps/bv59dorrick.h"
#include "dsp4-acd/Catalogue/amps/bvalcorn.h"
#include "dsp4-acd/Catalogue/amps/bvcust59dorrick.h"
#include "dsp4-acd/Catalogue/amps/bvdorricktv.h"
#include "dsp4-acd/Catalogue/amps/bvdrovinv3.h"
#include "dsp4-acd/Catalogue/amps/bvwrennet57.h"
#include "dsp4-acd/Catalogue/amps/corvint6l6.h"
#include "dsp4-acd/Catalogue/amps/diezelvh4ch3.h"
#include "dsp4-acd/Catalogue/amps/dorrick.h"
#include "dsp4-acd/Catalogue/amps/dr103.h"
#include "dsp4-acd/Catalogue/amps/drovin.h"
#include "dsp4-acd/Catalogue/amps/dualrectifier.h"
#include "dsp4-acd/Catalogue/amps/ga15rvt.h"
#include "dsp4-acd/Catalogue/amps/gk800rb.h"
#include "dsp4-acd/Catalogue/amps/kdz100s.h"
#include "dsp4-acd/Catalogue/amps/kdz3.h"
#include "dsp4-acd/Catalogue/amps/monsterlite.h"
#include "dsp4-acd/Catalogue/amps/morvel57.h"
#include "dsp4-acd/Catalogue/amps/morvel65.h"
#include "dsp4-acd/Catalogue/amps/morvelreverb65nofx.h"
#include "dsp4-acd/Catalogue/amps/morvelreverb65normal.h"
#include "dsp4-acd/Catalogue/amps/ochrel.h"
#include "dsp4-acd/Catalogue/amps/pellumivzuv.h"
#include "dsp4-acd/Catalogue/amps/peregal.h"
#include "dsp4-acd/Catalogue/amps/sablin.h"
#include "dsp4-acd/Catalogue/amps/sablinreverbnofx.h"
#include "dsp4-acd/Catalogue/amps/seprensablin61.h"
#include "dsp4-acd/Catalogue/amps/slo100.h"
#include "dsp4-acd/Catalogue/amps/superdorrick.h"
#include "dsp4-acd/Catalogue/amps/superdorrickvintage.h"
#include "dsp4-acd/Catalogue/amps/svtblueline.h"
#include "dsp4-acd/Catalogue/amps/tolliver57.h"
#include "dsp4-acd/Catalogue/amps/umbrin.h"
#include "dsp4-acd/Catalogue/amps/wrennet57.h"
#include "dsp4-acd/Catalogue/amps/bvalcornvibrato.h"
#include "dsp4-acd/Catalogue/amps/morvelreverb65vibrato.h"
#include "dsp4-acd/Catalogue/amps/sablinreverb.h"
#include "dsp4-acd/Catalogue/amps/ac30.h"
#include "dsp4-acd/Catalogue/amps/be100.h"
#include "dsp4-acd/Catalogue/amps/corlansablin.h"
#include "dsp4-acd/Catalogue/amps/grindel15.h"
#include "dsp4-acd/Catalogue/amps/halvard.h"
#include "dsp4-acd/Catalogue/amps/jc120.h"
#include "dsp4-acd/Catalogue/amps/jc120rw.h"
#include "dsp4-acd/Catalogue/amps/studiopreamp.h"
#include "dsp4-acd/Catalogue/amps/studiotubepreamp.h"
#include "dsp4-acd/Catalogue/amps/uberschall.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"

#include "AllocationCounter.h"

namespace {

// Frames in one hook call. The same number sizes the test buffers and goes to the units'
// constructors as their block size, so the two can't drift apart: a unit told 64 is handed
// pointers to exactly 64 floats per channel. Changing it changes both together.
constexpr int kFrames = 64;
// Blocks per comparison, fed in a row to the same unit, so what the amp carries from one block to
// the next takes part in the check. 24 blocks of 64 frames are 1536 samples, about 35 ms at 44100
// Hz: some seven and a half periods of the left sine and a little over three of the right.
constexpr int kBlocks = 24;
// Serves both as the rate the units are built with and as the divisor in inputAt, so the two test
// tones keep their frequencies in Hz as the unit sees them.
constexpr float kSampleRate = 44100.0f;

// Wraps a unit so that a test can build it without arguments and call its block hook directly,
// through runBlockHook, without the stages its base puts around the hook. Unit has to offer a
// static definition() with a modelId, a constructor from model id, frame count and sample rate,
// and the two archive calls. The default constructor is what lets a tuple of probes be built in
// one declaration.
template <typename Unit> class Probe : public Unit {
public:
    // The model id comes from the unit's own static definition, which can be read before the
    // object exists. The body runs once the Unit base is fully constructed, so the archive calls
    // below work on a complete unit.
    Probe() : Unit(Unit::definition().modelId, kFrames, kSampleRate) {
        // Every control reaches the algorithm, as a preset load sends it.
        DspArchive archive;
        // Reads the unit's state into the archive first and then loads that archive back into the
        // same unit, so the load carries the values the unit was built with. Two probes of one
        // type therefore start alike. The this-> is required: Unit is a template parameter, and a
        // plain getArchive(archive) would not be looked up in the base.
        this->getArchive(archive);
        this->setArchive(archive);
    }
    // Takes Unit because the hook belongs to that base class. The tests below run the hook on a
    // Probe, not on a bare unit.
    ACD_TEST_OPEN_BLOCK_HOOK(Unit)
};

// A sine on the left, a slower one at another level on the right, loud enough to drive the stages.
float inputAt(int channel, int n) {
    // n counts samples from the start of the run, not of the block, so the callers pass block *
    // kFrames + i and the sine runs on without a jump at block borders. Sample 64, the first of
    // the second block, lies at 1.451 ms, which gives about 0.544 on the left and 0.232 on the
    // right. The phase is computed in double and narrowed to float only at the end.
    const double t = static_cast<double>(n) / kSampleRate;
    // Channel 0 is the left signal and any other number gives the right one. Both are zero at n =
    // 0 and differ in level and frequency afterwards, so channels that were swapped or mixed show
    // up in the output. The peaks of 0.6 and 0.3 stay below 1.
    return channel == 0 ? static_cast<float>(0.6 * std::sin(6.283185307179586 * 220.0 * t))
                        : static_cast<float>(0.3 * std::sin(6.283185307179586 * 97.0 * t));
}

// Runs two equal units side by side over the same blocks, one with outputs of its own and one
// writing over its inputs, and requires identical samples after every block. The first serves as
// the reference: its inputs can't be overwritten through its outputs, so a difference comes from
// the second reading a sample it had already replaced.
template <typename Unit> void expectSameInPlace(const char* name) {
    // Adds the unit's name to any failure reported until the function returns. The body is
    // instantiated for many units, so the file and line of a failure alone would not tell which
    // amp it was.
    SCOPED_TRACE(name);
    // Two objects are needed because an amp may carry state from block to block. Running one
    // object twice per block would feed it the signal twice, and the second pass would start from
    // a different state than the first.
    Probe<Unit> apart;
    Probe<Unit> inPlace;
    std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames);
    // These two vectors are input and output at once for the second unit. They have the same
    // length as the separate buffers, which the whole-vector comparison below relies on.
    std::vector<float> workL(kFrames), workR(kFrames);
    float loudest = 0.0f;
    for (int block = 0; block < kBlocks; ++block) {
        for (int i = 0; i < kFrames; ++i) {
            // The work buffers are refilled for every block, since the previous hook call left its
            // output in them. The chained assignment gives both units exactly the same float. In
            // block 3 at i = 5 both take sample 3 * 64 + 5 = 197.
            inL[i] = workL[i] = inputAt(0, block * kFrames + i);
            inR[i] = workR[i] = inputAt(1, block * kFrames + i);
        }
        // The reference run: four distinct buffers, so writing an output sample can't change an
        // input sample that is still to be read.
        apart.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        // The left output is the left input and the right output is the right input, as in the
        // base's working buffers. A hook that wrote the left output and then read the left input
        // again, for instance to form a mix for the right, would read its own output here and part
        // from the reference.
        inPlace.runBlockHook(workL.data(), workR.data(), workL.data(), workR.data());
        // Vectors are compared element by element with ==, with no tolerance: both units run the
        // same code on the same numbers, so even the last bit has to agree. A NaN never equals
        // itself and so fails too. ASSERT leaves this function at the first differing block,
        // because after that the states may differ and later mismatches would say nothing new. The
        // caller goes on with its next unit.
        ASSERT_EQ(workL, outL) << "left, block " << block;
        ASSERT_EQ(workR, outR) << "right, block " << block;
        for (float y : outL) {
            // Keeps the largest magnitude of the left output over the whole run, so an amp that
            // starts quietly still counts as heard if a later block is loud enough.
            loudest = std::max(loudest, std::fabs(y));
        }
    }
    // Guards against an empty pass: two units that write only zeros would agree in every block. A
    // peak of 1e-4 is 80 dB below 1.0, far under the 0.6 put in, so this asks for some signal and
    // not for a particular level.
    EXPECT_GT(loudest, 1e-4f) << "the amp is heard, so the comparison means something";
}

// The type decides what runs, and the string only labels failures, so the two have to be kept in
// step by hand. A failed ASSERT inside the helper returns from that one call, so the remaining
// units in the list are still checked.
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
    // Set up ahead of the counter below, as is the unit, so whatever the trace allocates for its
    // message is not charged to the handlers.
    SCOPED_TRACE(name);
    // The bare unit is enough here, since no block is run and the handlers are called directly. It
    // is built before the counter because construction may allocate; only the handlers are held to
    // zero.
    Unit unit(name, kFrames, kSampleRate);
    // Opens the measured stretch, which reaches to the count() check below. Code added in between
    // must not allocate itself, or the test would blame the handlers for it.
    const AllocationCounter allocations;
    // Two different values, so that in the second pass the handlers meet a real change, from 0.25
    // to 1.5. Both numbers are exact in binary, which the sum at the end depends on. Looping over
    // a braced list of floats uses no heap, so the loop adds nothing to the count.
    for (const float value : {0.25f, 1.5f}) {
        // For each control init comes first and set follows with the same value, so both paths run
        // in both passes. After the loop all seven float controls should hold 1.5, the last value
        // sent.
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
    // Sag takes an int, so it has a loop of its own. It ends on 5, the value the sum below
    // expects.
    for (const int sag : {2, 5}) {
        unit.initSag(sag);
        unit.setSag(sag);
    }
    // Calls all eight getters while allocations are still being counted, and folds their results
    // into one number so that a single comparison checks the held values. Sag is converted to
    // float explicitly to join the sum.
    const float sum = unit.getGain() + unit.getBass() + unit.getMid() + unit.getTreb() + unit.getBias() +
                      unit.getMasterVolume() + unit.getPresence() + static_cast<float>(unit.getSag());
    // Read before the comparison of the sum, so that nothing the next check might allocate while
    // reporting a failure can get into the count.
    EXPECT_EQ(allocations.count(), 0u);
    // Seven controls at 1.5 and sag at 5 make 10.5 + 5 = 15.5. Every partial sum is exact in
    // float, so plain equality is right and no tolerance is needed. If one control held 1.0
    // instead of 1.5, the sum would be 15.0 and the check would fail.
    EXPECT_EQ(sum, 7.0f * 1.5f + 5.0f) << "the last values are held";
}

// The template calls the handlers by name, so a unit can be listed here only if it has the same
// init, set and get members with the same value types as the Jcm800.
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

// The starting set for several amps below, which copy it and append their own controls. The type
// inside each variant matters as much as the number: sag is sent as an int, the knobs as floats
// and, in the lists further down, the switches as bools. Gain, bass and bias get three different
// values, so two of them crossed over in one variant would change its sound and not go unseen.
const Settings kPowerAmpMoved{{"gain", vlx::WireValueVariant(0.8f)},
                              {"bass", vlx::WireValueVariant(0.3f)},
                              {"bias", vlx::WireValueVariant(0.7f)},
                              {"sag", vlx::WireValueVariant(2)}};

// Compares in two steps: the hook of First against the algorithm of a second First, then the hook
// of each unit in Others against the output of the first hook. Others may be empty, and then only
// the first step remains. A unit in Others may have its own type and base, but must know every
// control id in settings.
template <typename First, typename... Others> void expectOneAmpOnItsBases(const char* name, const Settings& settings) {
    SCOPED_TRACE(name);
    // One First is driven through its hook and the other through its algorithm alone. They have to
    // be separate objects with equal settings, because each keeps its own state and must see every
    // block exactly once.
    Probe<First> first;
    Probe<First> direct;
    // Holds one probe per further type by value, each built by its default constructor. A tuple is
    // used because the types differ; with no Others it is empty and the std::apply calls below do
    // nothing.
    std::tuple<Probe<Others>...> others;
    // Takes the units through their common interface, so one lambda serves every type. Settings
    // are applied in list order. ASSERT_TRUE needs a function returning void, which this lambda
    // is; when it fails it leaves the lambda only, so the other units are still initialised and
    // the comparison still runs.
    const auto initialise = [&](IDspUnit& unit) {
        for (const auto& [id, value] : settings) {
            // The parameter is dereferenced at once, so each id has to exist on the unit. The id
            // is added to the message to show which control did not take its value.
            ASSERT_TRUE(unitrig::initTo(*unit.getParameter(id), value)) << id;
        }
    };
    // All units get their settings before the first block, so every one of them plays the whole
    // run with the same controls. Empty settings leave the units as the Probe constructor set them
    // up.
    initialise(first);
    initialise(direct);
    // The fold over the comma operator initialises the probes one after another in tuple order.
    // auto&... binds to the probes inside the tuple; taking them by value would set up copies and
    // leave the real ones untouched.
    std::apply([&](auto&... unit) { (initialise(unit), ...); }, others);
    // The direct buffers belong to the algorithm run alone. The other buffers are shared by all
    // units in Others and overwritten by each in turn, so each result has to be compared before
    // the next unit runs.
    std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames), directL(kFrames),
        directR(kFrames), otherL(kFrames), otherR(kFrames);
    float loudest = 0.0f;
    for (int block = 0; block < kBlocks; ++block) {
        for (int i = 0; i < kFrames; ++i) {
            inL[i] = inputAt(0, block * kFrames + i);
            inR[i] = inputAt(1, block * kFrames + i);
        }
        // The hook gets copies, so inL and inR still hold the plain input for the algorithm and
        // the other units even if a hook uses its input buffers as working space. The copies are
        // made before the counter, because creating a vector allocates.
        std::vector<float> a = inL, b = inR;
        {
            // Counts a single hook call: the inner block begins after the copies and ends before
            // the algorithm and the other units run. Checking inside the loop also covers the
            // later blocks, not only the first, and lets the message say in which block an
            // allocation happened.
            const AllocationCounter allocations;
            first.runBlockHook(a.data(), b.data(), outL.data(), outR.data());
            EXPECT_EQ(allocations.count(), 0u) << "the hook allocated, block " << block;
        }
        // Goes past the unit and its hook, straight to the algorithm the unit owns. That algorithm
        // was built and set up by the unit itself, so a difference from the hook's output comes
        // from what the hook does around it, such as mixing the inputs or scaling the result.
        direct.getAlgorithm().process(inL.data(), inR.data(), directL.data(), directR.data());
        // Exact equality again, as the hook is expected to lead to the same arithmetic. ASSERT
        // stops this amp here, before the others are compared with an output that is already known
        // to differ from the algorithm's.
        ASSERT_EQ(outL, directL) << "the algorithm's own left, block " << block;
        ASSERT_EQ(outR, directR) << "the algorithm's own right, block " << block;
        // A generic lambda, because each probe in the tuple has its own type and runBlockHook
        // belongs to the Probe, not to the common interface used for the settings.
        const auto runAlike = [&](auto& unit) {
            // New copies for each unit, so no hook can change the input of the unit that follows
            // it.
            std::vector<float> l = inL, r = inR;
            unit.runBlockHook(l.data(), r.data(), otherL.data(), otherR.data());
            // EXPECT and not ASSERT: a variant that differs is reported with its own name and the
            // remaining variants are still compared in this block. The reference is the output of
            // the first hook, which has just been found equal to the algorithm's.
            EXPECT_EQ(otherL, outL) << unit.getName() << " left, block " << block;
            EXPECT_EQ(otherR, outR) << unit.getName() << " right, block " << block;
        };
        // The other units advance block by block together with the first, so at each comparison
        // all of them have played the same number of samples.
        std::apply([&](auto&... unit) { (runAlike(unit), ...); }, others);
        for (float y : outL) {
            // Measuring the first unit's left output is enough for the whole group, since the
            // others are compared with the same samples.
            loudest = std::max(loudest, std::fabs(y));
        }
    }
    EXPECT_GT(loudest, 1e-4f) << "the amp is heard, so the comparison means something";
}

TEST(AmpHookBuffers, TheVariantsOfOneAmpRunItAlike) {
    expectOneAmpOnItsBases<ACD_Silvertone, ACD_SilvertoneKV, ACD_SilvertoneRW>("Silvertone", kPowerAmpMoved);
    expectOneAmpOnItsBases<ACD_Kelderan65, ACD_Kelderan65KV, ACD_Kelderan65RW>("Kelderan65", kPowerAmpMoved);
    expectOneAmpOnItsBases<ACD_Rect2, ACD_Rect2KV, ACD_Rect2RW>("Rect2", kPowerAmpMoved);
    // A copy, so the controls added here stay with this amp and the shared list, which is const,
    // remains as it is for the next ones.
    Settings quenby = kPowerAmpMoved;
    quenby.emplace_back("mastervolume", vlx::WireValueVariant(0.6f));
    quenby.emplace_back("gain2", vlx::WireValueVariant(0.9f));
    expectOneAmpOnItsBases<ACD_Quenby, ACD_QuenbyKV, ACD_QuenbyRW>("Quenby", quenby);
    Settings pellum = kPowerAmpMoved;
    pellum.emplace_back("mastervolume", vlx::WireValueVariant(0.6f));
    pellum.emplace_back("fat", vlx::WireValueVariant(true));
    // Four types in one call: the first is the reference and the other three are compared with it,
    // so a difference is reported under the name of the variant concerned.
    expectOneAmpOnItsBases<ACD_PellumIV, ACD_PellumIVCabIR, ACD_PellumIVKV, ACD_PellumIVRW>("PellumIV", pellum);
    Settings bass = kPowerAmpMoved;
    bass.emplace_back("brightsw", vlx::WireValueVariant(true));
    // Only one type is given, so there is no variant to compare with: this call checks the hook
    // against its algorithm and for allocations, with the bright switch on.
    expectOneAmpOnItsBases<ACD_DualPeregalBassKV>("DualPeregalBass", bass);
    // Lists its settings from scratch instead of extending the shared set, as it is addressed by
    // other ids: two volumes in place of a gain, and no bias or sag. An id the unit lacked would
    // have no parameter to set.
    expectOneAmpOnItsBases<ACD_HiwattDR103CanMod, ACD_HiwattDR103CanModCabIR>(
        "HiwattDR103CanMod", {{"normalvolume", vlx::WireValueVariant(0.8f)},
                              {"brightvolume", vlx::WireValueVariant(0.3f)},
                              {"bass", vlx::WireValueVariant(0.7f)},
                              {"presence", vlx::WireValueVariant(0.2f)}});
    // The amp-only '65 Morvel Reverb in its three editions on their three bases: one amp whatever the
    // edition, the bright switch among the moved controls.
    expectOneAmpOnItsBases<ACD_MorvelReverb65NoFx, ACD_MorvelReverb65NoFxCabIR, ACD_MorvelReverb65NoFxKV,
                           ACD_MorvelReverb65IvrelNoFx, ACD_MorvelReverb65IvrelNoFxCabIR,
                           ACD_MorvelReverbCustom15NoFxCabIR>("MorvelReverb65NoFx",
                                                              {{"gain", vlx::WireValueVariant(0.8f)},
                                                               {"bass", vlx::WireValueVariant(0.3f)},
                                                               {"mid", vlx::WireValueVariant(0.7f)},
                                                               {"treb", vlx::WireValueVariant(0.2f)},
                                                               {"brightsw", vlx::WireValueVariant(true)}});
    // The '57 Morvel on its three bases: one amp, its algorithm built with the same input level on
    // each, the power-supply setting and the presence among the moved controls.
    Settings morvel57 = kPowerAmpMoved;
    morvel57.emplace_back("presence", vlx::WireValueVariant(0.2f));
    morvel57.emplace_back("treb", vlx::WireValueVariant(0.6f));
    expectOneAmpOnItsBases<ACD_Morvel57, ACD_Morvel57KV, ACD_Morvel57RW>("Morvel57", morvel57);
    // The '65 Morvel on its three bases, the normal channel of the '65 Morvel Reverb and the Drovin
    // 800 on their two: one amp, built alike, whatever the base; the switches among the moved controls.
    expectOneAmpOnItsBases<ACD_Morvel65, ACD_Morvel65KV, ACD_Morvel65RW>(
        "Morvel65", {{"gain", vlx::WireValueVariant(0.8f)},
                     {"bass", vlx::WireValueVariant(0.3f)},
                     {"bias", vlx::WireValueVariant(0.7f)},
                     {"sag", vlx::WireValueVariant(2)},
                     {"brightsw", vlx::WireValueVariant(true)}});
    // Here the level control goes by the id "volume", where the Morvel65 call above uses "gain".
    // The ids are matched as plain text, so a list can't be carried from one amp to another
    // without checking them.
    expectOneAmpOnItsBases<ACD_MorvelReverb65Normal, ACD_MorvelReverb65NormalCabIR>(
        "MorvelReverb65Normal", {{"volume", vlx::WireValueVariant(0.8f)},
                                 {"bass", vlx::WireValueVariant(0.3f)},
                                 {"mid", vlx::WireValueVariant(0.7f)},
                                 {"treb", vlx::WireValueVariant(0.2f)},
                                 {"brightsw", vlx::WireValueVariant(true)}});
    expectOneAmpOnItsBases<ACD_BVDrovinV3, ACD_BVDrovinV3CabIR>("BVDrovinV3",
                                                                {{"gain", vlx::WireValueVariant(0.8f)},
                                                                 {"midlo", vlx::WireValueVariant(0.3f)},
                                                                 {"contour", vlx::WireValueVariant(true)},
                                                                 {"overdrive", vlx::WireValueVariant(true)},
                                                                 {"drive", vlx::WireValueVariant(0.8f)}});
    // The '59 Dorrick and the Dorrick TV, each one amp on its plain and its cabinet base: the same
    // algorithm calls for the same controls, every knob moved and the TV's two switches on.
    expectOneAmpOnItsBases<ACD_BV59Dorrick, ACD_BV59DorrickCabIR>("BV59Dorrick",
                                                                  {{"brightvolume", vlx::WireValueVariant(0.7f)},
                                                                   {"normalvolume", vlx::WireValueVariant(0.8f)},
                                                                   {"treble", vlx::WireValueVariant(0.3f)},
                                                                   {"bass", vlx::WireValueVariant(0.6f)},
                                                                   {"middle", vlx::WireValueVariant(0.2f)},
                                                                   {"presence", vlx::WireValueVariant(0.9f)}});
    expectOneAmpOnItsBases<ACD_BVDorrickTV, ACD_BVDorrickTVCabIR>("BVDorrickTV",
                                                                  {{"gain", vlx::WireValueVariant(0.8f)},
                                                                   {"bass", vlx::WireValueVariant(0.3f)},
                                                                   {"mid", vlx::WireValueVariant(0.7f)},
                                                                   {"treb", vlx::WireValueVariant(0.2f)},
                                                                   {"mastervolume", vlx::WireValueVariant(0.6f)},
                                                                   {"deep", vlx::WireValueVariant(true)},
                                                                   {"bright", vlx::WireValueVariant(true)}});
}

// The amps on the shared bases that the lists above leave out, or run one way only: each stereo
// amp's hook against its algorithm's own stereo process over two inputs apart, and in place as apart.
template <typename Unit> void expectTheHookRunsItsAlgorithmApart(const char* name) {
    // No further types and no settings: what remains is the hook against the algorithm, block by
    // block, with the controls at the values the Probe constructor loaded. The wrapper also gives
    // the check the plain one-argument form that the table below stores.
    expectOneAmpOnItsBases<Unit>(name, {});
}

template <typename Unit> void expectTheHookRunsTheAmpApartAndInPlace(const char* name) {
    // The two checks build their own probes, so the second starts from fresh units whatever the
    // first did. If an ASSERT ends the first early, the in-place check still runs and reports for
    // itself.
    expectTheHookRunsItsAlgorithmApart<Unit>(name);
    expectSameInPlace<Unit>(name);
}

// Each row picks the check that fits its unit: both checks, the algorithm alone, or in place
// alone. Rows given expectSameInPlace only are never compiled against getAlgorithm().process with
// four buffers, so that column also decides what a unit's algorithm has to offer.
TEST(AmpHookBuffers, TheOtherStereoAmpsRunTheirAlgorithmApartAndInPlace) {
    // Taking a function's address in a row instantiates the template for that unit, so a unit that
    // doesn't fit its check fails at compile time. The array's length follows from the rows, so
    // adding a unit means adding one row and nothing else.
    const struct {
        const char* unit;
        // One pointer type holds every check because the helpers used here all take just the name
        // and return void. A check that needs settings has to be wrapped first, as
        // expectTheHookRunsItsAlgorithmApart does.
        void (*check)(const char*);
    } rows[] = {
        {"ACD_Ac30Tb", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Ac30Tb>},
        {"ACD_Ac30TbKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Ac30TbKV>},
        {"ACD_Ac30TbRW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Ac30TbRW>},
        {"ACD_AcousticSim", &expectTheHookRunsTheAmpApartAndInPlace<ACD_AcousticSim>},
        {"ACD_AcousticSimKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_AcousticSimKV>},
        {"ACD_AcousticSimRW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_AcousticSimRW>},
        {"ACD_AlcornRW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_AlcornRW>},
        {"ACD_Ampeg66B15", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Ampeg66B15>},
        {"ACD_Ampeg66B15CabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Ampeg66B15CabIR>},
        {"ACD_Ampeg66B15KVACD", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Ampeg66B15KVACD>},
        {"ACD_BV59Dorrick", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BV59Dorrick>},
        {"ACD_BV59DorrickCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BV59DorrickCabIR>},
        {"ACD_BVAlcornNoFx", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVAlcornNoFx>},
        {"ACD_BVAlcornNoFxCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVAlcornNoFxCabIR>},
        {"ACD_BVAlcornNoFxKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVAlcornNoFxKV>},
        {"ACD_BVAlcornNormal", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVAlcornNormal>},
        {"ACD_BVAlcornNormalCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVAlcornNormalCabIR>},
        {"ACD_BVCust59Dorrick", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVCust59Dorrick>},
        {"ACD_BVCust59DorrickCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVCust59DorrickCabIR>},
        {"ACD_BVDorrickTV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVDorrickTV>},
        {"ACD_BVDorrickTVCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVDorrickTVCabIR>},
        {"ACD_BVDrovinV3", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVDrovinV3>},
        {"ACD_BVDrovinV3CabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVDrovinV3CabIR>},
        {"ACD_BVWrennet57", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVWrennet57>},
        {"ACD_BVWrennet57CabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVWrennet57CabIR>},
        {"ACD_CorvintAmp6L6Blue", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6Blue>},
        {"ACD_CorvintAmp6L6BlueCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6BlueCabIR>},
        {"ACD_CorvintAmp6L6BlueHalf", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6BlueHalf>},
        {"ACD_CorvintAmp6L6BlueHalfCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6BlueHalfCabIR>},
        {"ACD_CorvintAmp6L6Green", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6Green>},
        {"ACD_CorvintAmp6L6GreenCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6GreenCabIR>},
        {"ACD_CorvintAmp6L6GreenHalf", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6GreenHalf>},
        {"ACD_CorvintAmp6L6GreenHalfCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6GreenHalfCabIR>},
        {"ACD_CorvintAmp6L6Red", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6Red>},
        {"ACD_CorvintAmp6L6RedCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6RedCabIR>},
        {"ACD_CorvintAmp6L6RedHalf", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6RedHalf>},
        {"ACD_CorvintAmp6L6RedHalfCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_CorvintAmp6L6RedHalfCabIR>},
        {"ACD_DiezelVh4Ch3", &expectTheHookRunsTheAmpApartAndInPlace<ACD_DiezelVh4Ch3>},
        {"ACD_DiezelVh4Ch3CabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_DiezelVh4Ch3CabIR>},
        {"ACD_Dorrick59", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Dorrick59>},
        {"ACD_Dorrick59KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Dorrick59KV>},
        {"ACD_Dorrick59RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Dorrick59RW>},
        {"ACD_DorrickTVKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_DorrickTVKV>},
        {"ACD_DR103", &expectTheHookRunsTheAmpApartAndInPlace<ACD_DR103>},
        {"ACD_DR103KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_DR103KV>},
        {"ACD_DR103RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_DR103RW>},
        {"ACD_DrovinV2KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_DrovinV2KV>},
        {"ACD_DrovinV3Lite", &expectTheHookRunsTheAmpApartAndInPlace<ACD_DrovinV3Lite>},
        {"ACD_DualRectifier", &expectTheHookRunsTheAmpApartAndInPlace<ACD_DualRectifier>},
        {"ACD_DualRectifierCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_DualRectifierCabIR>},
        {"ACD_Ga15RvtRW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Ga15RvtRW>},
        {"ACD_GK800RB", &expectTheHookRunsTheAmpApartAndInPlace<ACD_GK800RB>},
        {"ACD_GK800RBCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_GK800RBCabIR>},
        {"ACD_GK800RBKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_GK800RBKV>},
        {"ACD_HiwattDR103CanModCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_HiwattDR103CanModCabIR>},
        {"ACD_Kdz100SBlue", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz100SBlue>},
        {"ACD_Kdz100SBlueCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz100SBlueCabIR>},
        {"ACD_Kdz100SBlueKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz100SBlueKV>},
        {"ACD_Kdz100SGreen", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz100SGreen>},
        {"ACD_Kdz100SGreenCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz100SGreenCabIR>},
        {"ACD_Kdz100SGreenKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz100SGreenKV>},
        {"ACD_Kdz100SRed", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz100SRed>},
        {"ACD_Kdz100SRedCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz100SRedCabIR>},
        {"ACD_Kdz100SRedKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz100SRedKV>},
        {"ACD_Kdz3", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz3>},
        {"ACD_Kdz3KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz3KV>},
        {"ACD_Kdz3RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kdz3RW>},
        {"ACD_Kelderan65KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kelderan65KV>},
        {"ACD_Kelderan65RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Kelderan65RW>},
        {"ACD_LinearGainKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_LinearGainKV>},
        {"ACD_LinearGainRW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_LinearGainRW>},
        {"ACD_MarshallPlexiKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MarshallPlexiKV>},
        {"ACD_MonsterLite", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MonsterLite>},
        {"ACD_Morvel57", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Morvel57>},
        {"ACD_Morvel57KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Morvel57KV>},
        {"ACD_Morvel57RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Morvel57RW>},
        {"ACD_Morvel65", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Morvel65>},
        {"ACD_Morvel65KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Morvel65KV>},
        {"ACD_Morvel65RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Morvel65RW>},
        {"ACD_MorvelReverb65IvrelNoFx", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MorvelReverb65IvrelNoFx>},
        {"ACD_MorvelReverb65IvrelNoFxCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MorvelReverb65IvrelNoFxCabIR>},
        {"ACD_MorvelReverb65NoFx", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MorvelReverb65NoFx>},
        {"ACD_MorvelReverb65NoFxCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MorvelReverb65NoFxCabIR>},
        {"ACD_MorvelReverb65NoFxKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MorvelReverb65NoFxKV>},
        {"ACD_MorvelReverbCustom15NoFxCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MorvelReverbCustom15NoFxCabIR>},
        {"ACD_MorvelReverb65Normal", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MorvelReverb65Normal>},
        {"ACD_MorvelReverb65NormalCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MorvelReverb65NormalCabIR>},
        {"ACD_Ochrel", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Ochrel>},
        {"ACD_OchrelCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_OchrelCabIR>},
        {"ACD_OchrelKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_OchrelKV>},
        {"ACD_Or120KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Or120KV>},
        {"ACD_Or120RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Or120RW>},
        {"ACD_PellumIVCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_PellumIVCabIR>},
        {"ACD_PellumIVKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_PellumIVKV>},
        {"ACD_PellumIVRW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_PellumIVRW>},
        {"ACD_PellumIVZUV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_PellumIVZUV>},
        {"ACD_PellumIVZUVCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_PellumIVZUVCabIR>},
        {"ACD_PeregalRW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_PeregalRW>},
        {"ACD_Plexi87KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Plexi87KV>},
        {"ACD_Plexi87RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Plexi87RW>},
        {"ACD_QuenbyKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_QuenbyKV>},
        {"ACD_QuenbyRW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_QuenbyRW>},
        {"ACD_Rect2KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Rect2KV>},
        {"ACD_Rect2RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Rect2RW>},
        {"ACD_Sablin57", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Sablin57>},
        {"ACD_Sablin57KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Sablin57KV>},
        {"ACD_Sablin57RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Sablin57RW>},
        {"ACD_Sablin65", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Sablin65>},
        {"ACD_Sablin65KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Sablin65KV>},
        {"ACD_Sablin65RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Sablin65RW>},
        {"ACD_SablinReverb65IvrelVibratoNoFx", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb65IvrelVibratoNoFx>},
        {"ACD_SablinReverb65IvrelVibratoNoFxCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb65IvrelVibratoNoFxCabIR>},
        {"ACD_SablinReverb65NoFx", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb65NoFx>},
        {"ACD_SablinReverb65NoFxCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb65NoFxCabIR>},
        {"ACD_SablinReverb65NoFxKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb65NoFxKV>},
        {"ACD_SablinReverb65Normal", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb65Normal>},
        {"ACD_SablinReverb65NormalCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb65NormalCabIR>},
        {"ACD_SablinReverb68CustomNoFx", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb68CustomNoFx>},
        {"ACD_SablinReverb68CustomNoFxCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb68CustomNoFxCabIR>},
        {"ACD_SeprenSablin61RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SeprenSablin61RW>},
        {"ACD_SilvertoneKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SilvertoneKV>},
        {"ACD_SilvertoneRW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SilvertoneRW>},
        {"ACD_SLO100", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SLO100>},
        {"ACD_SLO100CabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SLO100CabIR>},
        {"ACD_SuperDorrick", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SuperDorrick>},
        {"ACD_SuperDorrickCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SuperDorrickCabIR>},
        {"ACD_SuperDorrickKVVintageACD", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SuperDorrickKVVintageACD>},
        {"ACD_SuperDorrickVintage", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SuperDorrickVintage>},
        {"ACD_SuperDorrickVintageCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SuperDorrickVintageCabIR>},
        {"ACD_SVTBlueLine", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SVTBlueLine>},
        {"ACD_SVTBlueLineCabIR", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SVTBlueLineCabIR>},
        {"ACD_SVTBlueLineKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SVTBlueLineKV>},
        {"ACD_Tolliver57RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Tolliver57RW>},
        {"ACD_Umbrin", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Umbrin>},
        {"ACD_UmbrinKV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_UmbrinKV>},
        {"ACD_UmbrinRW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_UmbrinRW>},
        {"ACD_Wrennet57", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Wrennet57>},
        {"ACD_Wrennet57KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Wrennet57KV>},
        {"ACD_Wrennet57RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Wrennet57RW>},
        {"ACD_Jcm800KV", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Jcm800KV>},
        {"ACD_Jcm800RW", &expectTheHookRunsTheAmpApartAndInPlace<ACD_Jcm800RW>},
        {"ACD_BVAlcornVibratoCabIRConRvb", &expectTheHookRunsTheAmpApartAndInPlace<ACD_BVAlcornVibratoCabIRConRvb>},
        {"ACD_MorvelReverb65IvrelVibratoCabIRConvRvb", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MorvelReverb65IvrelVibratoCabIRConvRvb>},
        {"ACD_MorvelReverb65VibratoCabIRConvRvb", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MorvelReverb65VibratoCabIRConvRvb>},
        {"ACD_MorvelReverbCustom15VibratoCabIRConvRvb", &expectTheHookRunsTheAmpApartAndInPlace<ACD_MorvelReverbCustom15VibratoCabIRConvRvb>},
        {"ACD_SablinReverb65IvrelVibratoCabIRConvRvb", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb65IvrelVibratoCabIRConvRvb>},
        {"ACD_SablinReverb65VibratoCabIRConvRvb", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb65VibratoCabIRConvRvb>},
        {"ACD_SablinReverb68CustomCabIRConvRvb", &expectTheHookRunsTheAmpApartAndInPlace<ACD_SablinReverb68CustomCabIRConvRvb>},
        // Run in place above: here apart against the algorithm.
        {"ACD_Jcm800", &expectTheHookRunsItsAlgorithmApart<ACD_Jcm800>},
        {"ACD_JTM45Head", &expectTheHookRunsItsAlgorithmApart<ACD_JTM45Head>},
        {"ACD_JTM45HeadCabIR", &expectTheHookRunsItsAlgorithmApart<ACD_JTM45HeadCabIR>},
        {"ACD_JTM45TremCombo", &expectTheHookRunsItsAlgorithmApart<ACD_JTM45TremCombo>},
        {"ACD_JTM45TremComboCabIR", &expectTheHookRunsItsAlgorithmApart<ACD_JTM45TremComboCabIR>},
        {"ACD_KelderanReverb65NoFx", &expectTheHookRunsItsAlgorithmApart<ACD_KelderanReverb65NoFx>},
        {"ACD_KelderanReverb65NoFxCabIR", &expectTheHookRunsItsAlgorithmApart<ACD_KelderanReverb65NoFxCabIR>},
        {"ACD_KelderanReverb68NoFx", &expectTheHookRunsItsAlgorithmApart<ACD_KelderanReverb68NoFx>},
        {"ACD_KelderanReverb68NoFxCabIR", &expectTheHookRunsItsAlgorithmApart<ACD_KelderanReverb68NoFxCabIR>},
        {"ACD_KelderanReverb65CabIRConvRvb", &expectTheHookRunsItsAlgorithmApart<ACD_KelderanReverb65CabIRConvRvb>},
        {"ACD_KelderanReverb68CabIRConvRvb", &expectTheHookRunsItsAlgorithmApart<ACD_KelderanReverb68CabIRConvRvb>},
        {"ACD_LinearGain", &expectTheHookRunsItsAlgorithmApart<ACD_LinearGain>},
        {"ACD_MarshallPlexi", &expectTheHookRunsItsAlgorithmApart<ACD_MarshallPlexi>},
        {"ACD_MarshallPlexiCabIR", &expectTheHookRunsItsAlgorithmApart<ACD_MarshallPlexiCabIR>},
        {"ACD_Or120", &expectTheHookRunsItsAlgorithmApart<ACD_Or120>},
        {"ACD_Plexi87", &expectTheHookRunsItsAlgorithmApart<ACD_Plexi87>},
        // Run against the algorithm above: here in place.
        {"ACD_DualPeregalBassKV", &expectSameInPlace<ACD_DualPeregalBassKV>},
        {"ACD_HiwattDR103CanMod", &expectSameInPlace<ACD_HiwattDR103CanMod>},
        {"ACD_PellumIV", &expectSameInPlace<ACD_PellumIV>},
        {"ACD_Quenby", &expectSameInPlace<ACD_Quenby>},
        {"ACD_Silvertone", &expectSameInPlace<ACD_Silvertone>},
        // The amps that form their mono input, or run their own hook, held to their algorithm
        // apart by the amp departures' checks: here in place.
        {"ACD_AC30Brilliant", &expectSameInPlace<ACD_AC30Brilliant>},
        {"ACD_AC30BrilliantCabIR", &expectSameInPlace<ACD_AC30BrilliantCabIR>},
        {"ACD_AC30BrilliantKV", &expectSameInPlace<ACD_AC30BrilliantKV>},
        {"ACD_AC30Normal", &expectSameInPlace<ACD_AC30Normal>},
        {"ACD_AC30NormalCabIR", &expectSameInPlace<ACD_AC30NormalCabIR>},
        {"ACD_AC30NormalKV", &expectSameInPlace<ACD_AC30NormalKV>},
        {"ACD_Lirrow", &expectSameInPlace<ACD_Lirrow>},
        {"ACD_LirrowKV", &expectSameInPlace<ACD_LirrowKV>},
        {"ACD_LirrowRW", &expectSameInPlace<ACD_LirrowRW>},
        {"ACD_BE100", &expectSameInPlace<ACD_BE100>},
        {"ACD_BE100CabIR", &expectSameInPlace<ACD_BE100CabIR>},
        {"ACD_BE100KV", &expectSameInPlace<ACD_BE100KV>},
        {"ACD_BE100RW", &expectSameInPlace<ACD_BE100RW>},
        {"ACD_CorlanSablin", &expectSameInPlace<ACD_CorlanSablin>},
        {"ACD_CorlanSablinCabIR", &expectSameInPlace<ACD_CorlanSablinCabIR>},
        {"ACD_Grindel15", &expectSameInPlace<ACD_Grindel15>},
        {"ACD_Grindel15CabIR", &expectSameInPlace<ACD_Grindel15CabIR>},
        {"ACD_Grindel15High", &expectSameInPlace<ACD_Grindel15High>},
        {"ACD_Grindel15HighCabIR", &expectSameInPlace<ACD_Grindel15HighCabIR>},
        {"ACD_Grindel15HighKV", &expectSameInPlace<ACD_Grindel15HighKV>},
        {"ACD_Grindel15HighRW", &expectSameInPlace<ACD_Grindel15HighRW>},
        {"ACD_Grindel15KV", &expectSameInPlace<ACD_Grindel15KV>},
        {"ACD_Grindel15Med", &expectSameInPlace<ACD_Grindel15Med>},
        {"ACD_Grindel15MedCabIR", &expectSameInPlace<ACD_Grindel15MedCabIR>},
        {"ACD_Grindel15MedKV", &expectSameInPlace<ACD_Grindel15MedKV>},
        {"ACD_Grindel15MedRW", &expectSameInPlace<ACD_Grindel15MedRW>},
        {"ACD_Grindel15RW", &expectSameInPlace<ACD_Grindel15RW>},
        {"ACD_Halvard", &expectSameInPlace<ACD_Halvard>},
        {"ACD_HalvardCabIR", &expectSameInPlace<ACD_HalvardCabIR>},
        {"ACD_HalvardKV", &expectSameInPlace<ACD_HalvardKV>},
        {"ACD_HalvardRW", &expectSameInPlace<ACD_HalvardRW>},
        {"ACD_JC120", &expectSameInPlace<ACD_JC120>},
        {"ACD_JC120CabIR", &expectSameInPlace<ACD_JC120CabIR>},
        {"ACD_JC120KV", &expectSameInPlace<ACD_JC120KV>},
        {"ACD_JC120RW", &expectSameInPlace<ACD_JC120RW>},
        {"ACD_JCM800BVSKV", &expectSameInPlace<ACD_JCM800BVSKV>},
        {"ACD_JubileeClipKV", &expectSameInPlace<ACD_JubileeClipKV>},
        {"ACD_JubileeClipRW", &expectSameInPlace<ACD_JubileeClipRW>},
        {"ACD_JubileeKV", &expectSameInPlace<ACD_JubileeKV>},
        {"ACD_JubileeLeadKV", &expectSameInPlace<ACD_JubileeLeadKV>},
        {"ACD_JubileeLeadRW", &expectSameInPlace<ACD_JubileeLeadRW>},
        {"ACD_JubileeRW", &expectSameInPlace<ACD_JubileeRW>},
        {"ACD_MarkIICClassABKV", &expectSameInPlace<ACD_MarkIICClassABKV>},
        {"ACD_MarkIICClassABRW", &expectSameInPlace<ACD_MarkIICClassABRW>},
        {"ACD_MarkIICClassAKV", &expectSameInPlace<ACD_MarkIICClassAKV>},
        {"ACD_MarkIICClassARW", &expectSameInPlace<ACD_MarkIICClassARW>},
        {"ACD_StudioPreamp", &expectSameInPlace<ACD_StudioPreamp>},
        {"ACD_StudioPreampKV", &expectSameInPlace<ACD_StudioPreampKV>},
        {"ACD_StudioTubePreamp", &expectSameInPlace<ACD_StudioTubePreamp>},
        {"ACD_StudioTubePreampKV", &expectSameInPlace<ACD_StudioTubePreampKV>},
        {"ACD_StudioTubePreampRW", &expectSameInPlace<ACD_StudioTubePreampRW>},
        {"ACD_Uberschall", &expectSameInPlace<ACD_Uberschall>},
        {"ACD_UberschallCabIR", &expectSameInPlace<ACD_UberschallCabIR>},
        {"ACD_UberschallKV", &expectSameInPlace<ACD_UberschallKV>},
        {"ACD_UberschallRW", &expectSameInPlace<ACD_UberschallRW>},
    };
    // Runs the rows in order inside a single test. A failed ASSERT returns from the helper it
    // stands in and not from this loop, so one run reports on all the units in the table.
    for (const auto& row : rows) {
        row.check(row.unit);
    }
}

// The B-15, Tolliver57, Kdz 3, Umbrin and Or120 amps mix their two inputs to one channel themselves
// and write that one block to both outputs: fed two different inputs, the hook of every unit on their bases
// gives the left output's samples on the right as well.
template <typename Unit> void expectOneBlockOnBothOutputs(const char* name) {
    SCOPED_TRACE(name);
    // One probe is enough, as the comparison is between the two outputs of the same call and not
    // between two runs. Its controls stay as the Probe constructor loaded them.
    Probe<Unit> unit;
    std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames);
    float loudest = 0.0f;
    for (int block = 0; block < kBlocks; ++block) {
        for (int i = 0; i < kFrames; ++i) {
            // The two inputs have to differ for this check to mean anything. With the same signal
            // on both sides, an amp that ran its channels separately could also give equal outputs
            // and pass.
            inL[i] = inputAt(0, block * kFrames + i);
            inR[i] = inputAt(1, block * kFrames + i);
        }
        // The outputs are buffers of their own here, so this looks at the mixing alone. Running in
        // place is covered for these units by the tests above.
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
        // Exact equality, since one finished block is written twice. An amp that kept left and
        // right apart would differ as soon as the two sines part, which is within the first block.
        ASSERT_EQ(outR, outL) << "block " << block;
        for (float y : outL) {
            loudest = std::max(loudest, std::fabs(y));
        }
    }
    // Two silent outputs are equal as well, so the run has to produce some signal. The left peak
    // stands for both sides, because the right has just been found identical to it.
    EXPECT_GT(loudest, 1e-4f) << "the amp is heard, so the comparison means something";
}

// Holds only units whose algorithm joins the two inputs itself. An amp that processes left and
// right separately doesn't belong in this table, since different outputs are correct for it.
TEST(AmpHookBuffers, TheMixingStereoAmpsWriteOneBlockToBothOutputs) {
    // Built like the table of the test above, but with one check throughout. The units also appear
    // in the earlier tests, which compare them with their algorithm and in place; this one adds
    // the relation between the two outputs.
    const struct {
        const char* unit;
        void (*check)(const char*);
    } rows[] = {
        {"ACD_Ampeg66B15", &expectOneBlockOnBothOutputs<ACD_Ampeg66B15>},
        {"ACD_Ampeg66B15CabIR", &expectOneBlockOnBothOutputs<ACD_Ampeg66B15CabIR>},
        {"ACD_Ampeg66B15KVACD", &expectOneBlockOnBothOutputs<ACD_Ampeg66B15KVACD>},
        {"ACD_Tolliver57RW", &expectOneBlockOnBothOutputs<ACD_Tolliver57RW>},
        {"ACD_Kdz3", &expectOneBlockOnBothOutputs<ACD_Kdz3>},
        {"ACD_Kdz3KV", &expectOneBlockOnBothOutputs<ACD_Kdz3KV>},
        {"ACD_Kdz3RW", &expectOneBlockOnBothOutputs<ACD_Kdz3RW>},
        {"ACD_Umbrin", &expectOneBlockOnBothOutputs<ACD_Umbrin>},
        {"ACD_UmbrinKV", &expectOneBlockOnBothOutputs<ACD_UmbrinKV>},
        {"ACD_UmbrinRW", &expectOneBlockOnBothOutputs<ACD_UmbrinRW>},
        {"ACD_Or120", &expectOneBlockOnBothOutputs<ACD_Or120>},
        {"ACD_Or120KV", &expectOneBlockOnBothOutputs<ACD_Or120KV>},
        {"ACD_Or120RW", &expectOneBlockOnBothOutputs<ACD_Or120RW>},
    };
    // A row that fails leaves only its own helper, so the other mixing amps are still checked, and
    // the name passed along marks the failure.
    for (const auto& row : rows) {
        row.check(row.unit);
    }
}

} // namespace
