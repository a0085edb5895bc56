/*
 * Checks the log records the amps write, by building a fresh amp or stage for each call and
 * comparing what the call logs with a table row. A row pairs the call with the level, the source
 * or tag, and the text it has to leave, and expectRecords runs the whole table. The helper through
 * makes the calls that go in by the shared amp interface, so rows for operations an amp does not
 * take end in that interface's own warning. The last two tests stand apart from the tables: one
 * reads a capture directly to show that known jack texts do not warn, and one watches standard
 * output for the flush that follows a warning. No row depends on another, because no amp outlives
 * its call.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "StandardOutputFlush.h"

#include "amp/Ac30Tb/Ac30Tb.h"
#include "amp/Ac30Tb/Ac30TbPowAmp.h"
#include "amp/Alcorn/Alcorn.h"
#include "amp/Ampeg66B15/Ampeg66B15.h"
#include "amp/Ampeg66B15KV/Ampeg66B15KVACD.h"
#include "amp/BVAlcornNoFx/BVAlcornNoFx.h"
#include "amp/BVAlcornNormal/BVAlcornNormal.h"
#include "amp/BVDrovinV3/BVDrovinV3.h"
#include "amp/CorlanSablin/CorlanSablin.h"
#include "amp/Corvint/CorvintAmp6L6Blue.h"
#include "amp/Corvint/CorvintAmp6L6BlueHalf.h"
#include "amp/Corvint/CorvintAmp6L6Green.h"
#include "amp/Corvint/CorvintAmp6L6GreenHalf.h"
#include "amp/Corvint/CorvintAmp6L6Red.h"
#include "amp/Corvint/CorvintAmp6L6RedHalf.h"
#include "amp/BE100/BE100.h"
#include "amp/BVDorrickTV/BVDorrickTV.h"
#include "amp/DrovinV2KV/DrovinV2KV.h"
#include "amp/DrovinV3/DrovinV3Lite.h"
#include "amp/GK800RB/GK800RB.h"
#include "amp/GK800RBKV/GK800RBKV.h"
#include "amp/Halvard/Halvard.h"
#include "amp/Ochrel/Ochrel.h"
#include "amp/OchrelKV/OchrelKV.h"
#include "amp/PellumIV/PellumIV.h"
#include "amp/PellumIVZUV/PellumIVZUV.h"
#include "amp/StudioTubePreamp/StudioTubePreamp.h"
#include "amp/SVTBlueLine/SVTBlueLineKV.h"
#include "amp/Grindel15/Grindel15.h"
#include "amp/Grindel15High/Grindel15High.h"
#include "amp/Grindel15Med/Grindel15Med.h"
#include "amp/JC120/JC120.h"
#include "amp/Jcm800/Jcm800.h"
#include "amp/Kdz3/Kdz3.h"
#include "amp/Kelderan7W3/Kelderan7W3Stages.h"
#include "amp/KelderanReverb65NoFx/KelderanReverb65NoFx.h"
#include "amp/KelderanReverb68NoFx/KelderanReverb68NoFx.h"
#include "amp/LinearGain/LinearGain.h"
#include "amp/MarkIIC/MarkIICClassA.h"
#include "amp/MarkIIC/MarkIICClassAB.h"
#include "amp/Monster/MonsterLite.h"
#include "amp/Morvel65/Morvel65.h"
#include "amp/MorvelReverb65NoFx/MorvelReverb65NoFx.h"
#include "amp/MorvelReverb65Normal/MorvelReverb65Normal.h"
#include "amp/MorvelReverb65VibratoBVS/MorvelReverb65VibratoBVS.h"
#include "amp/Or120/Or120.h"
#include "amp/Plexi87/Plexi87.h"
#include "amp/Rect2/Rect2.h"
#include "amp/Sablin57/Sablin57.h"
#include "amp/Sablin65/Sablin65.h"
#include "amp/SablinReverb65NoFx/SablinReverb65NoFx.h"
#include "amp/SablinReverb65Normal/SablinReverb65Normal.h"
#include "amp/SVTBlueLine/SVTBlueLine.h"
#include "amp/SVTBlueLine/SVTBlueLineKV.h"
#include "amp/SuperDorrick/SuperDorrick.h"
#include "amp/SuperDorrick/SuperDorrickVintage.h"
#include "amp/SuperDorrickKV/SuperDorrickKVVintageACD.h"
#include "amp/Umbrin/Umbrin.h"
#include "amp/UberschallKV/UberschallKV.h"
#include "amp/Ubershall/Uberschall.h"
#include "amp/common/KelderanReverbStages.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"

namespace {

// The block size given to every amp and stage built here. No test in this file plays a block: the
// nearest is the one sample given to the Ac30Tb power amp, which is there for the error it logs.
// The name lives in the unnamed namespace, so the other test files can have a kBlock of their own.
constexpr int kBlock = 64;
// All the amps and stages here are built at this one rate, so the tables say nothing about records
// at another. Anyone changing it has to check again the rows whose texts carry worked-out figures
// rather than the argument itself, such as the PellumIV's Miller shelf centre of 6994.500000.
constexpr float kRate = 44100.0f;

// The source expected in every "not implemented" row: the default bodies write the warning, so the
// record names the interface's source whichever amp was called. The amp can therefore be told only
// from the row's first text, which is why that text starts with the amp's name. Warnings and
// errors are matched by a source path without its extension, as here, while the Debug rows are
// matched by the tag of the class or stage that traces.
const std::string kInterface = "Libraries/dsp4-algorithms/amp/common/StandardAmpAlgorithmInterface";

// An operation of the amp interface called through the interface on an amp built for the row.
template <typename Amp> std::function<void()> through(void (IStandardAmpAlgorithmInterface::*operation)(float, bool)) {
    // The closure copies the member pointer, because the parameter is gone by the time the row is
    // run. Nothing is built while the table is being filled: the amp is made only when the row's
    // call runs, so what its constructor logs belongs to that call too. A row may thus see the
    // constructor's Debug traces besides the record it asks for.
    return [=] {
        // A new amp for each run keeps one row's setting from reaching the next. The three
        // arguments also limit which classes can be used with this helper: an amp built from block
        // size and rate alone, such as CorlanSablin, does not fit and has its call written out in
        // its row. The 1.0f is the level that several amps trace on building, as in
        // "sysFloatToVolts = 1.000000".
        Amp amp(kBlock, kRate, 1.0f);
        // The member pointer belongs to the interface, so the call is made on the interface part
        // of the amp. Dispatch is still virtual: an amp that overrides the operation runs its own
        // body, as JC120's setGain does when its row expects a Debug trace under RUVO_JC120, and
        // an amp that does not falls to the default and its warning. The fixed 0.5f is what such
        // traces show as 0.500000.
        IStandardAmpAlgorithmInterface& amplifier = amp;
        (amplifier.*operation)(0.5f, false);
    };
}

// The amps' records: the interface's operations an amp leaves to it warn that they are not
// implemented; a text setting an amp does not know is a warning or an error of its source. The Mark
// IIC traces every setting its stages take; its preamp traces under the AB amp's tag in either amp.
TEST(AmpLogRecords, OperationsLogTheirRecords) {
    using I = IStandardAmpAlgorithmInterface;
    // Each row reads: its name, the call, the level, the source or tag, and the text. Two numbers
    // may follow, and the second is how many such records the call leaves: Plexi87's gain of 1.3
    // is read from two tables, so "ctrl has invalid value = 1.300000" is expected twice. The first
    // number is written as 0 where it is there just to reach the count. Mark IIC rows need care
    // with tags: the treble shift is expected under the class A tag even for the AB amp, while
    // each amp's graphic EQ is under its own.
    vlx::testing::expectRecords({
        {"SuperDorrick middle frequency", through<SuperDorrick>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"SuperDorrick vintage blend", through<SuperDorrickVintage>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"SuperDorrick vintage middle frequency", through<SuperDorrickVintage>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"SuperDorrick KV vintage blend", through<SuperDorrickKVVintageACD>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"SuperDorrick KV vintage middle frequency", through<SuperDorrickKVVintageACD>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"Alcorn master volume", through<Alcorn>(&I::setMasterVolume), "Warn", kInterface, "setMasterVolume not implemented"},
        {"Alcorn blend", through<Alcorn>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"Alcorn middle frequency", through<Alcorn>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"Morvel65 presence", through<Morvel65>(&I::setPresence), "Warn", kInterface, "setPresence not implemented"},
        {"Morvel65 low middle", through<Morvel65>(&I::setMidLo), "Warn", kInterface, "setMidLo not implemented"},
        {"Morvel65 high middle", through<Morvel65>(&I::setMidHi), "Warn", kInterface, "setMidHi not implemented"},
        {"Morvel65 middle frequency", through<Morvel65>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"Morvel65 master volume", through<Morvel65>(&I::setMasterVolume), "Warn", kInterface, "setMasterVolume not implemented"},
        {"Morvel65 blend", through<Morvel65>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"Morvel65 second gain", through<Morvel65>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"Morvel65 cut", through<Morvel65>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"Morvel65 body level", through<Morvel65>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        {"Or120 presence", through<Or120>(&I::setPresence), "Warn", kInterface, "setPresence not implemented"},
        {"Or120 blend", through<Or120>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"Or120 low middle", through<Or120>(&I::setMidLo), "Warn", kInterface, "setMidLo not implemented"},
        {"Or120 high middle", through<Or120>(&I::setMidHi), "Warn", kInterface, "setMidHi not implemented"},
        {"Or120 middle frequency", through<Or120>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"Or120 second gain", through<Or120>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"Or120 cut", through<Or120>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"Or120 body level", through<Or120>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        {"MonsterLite low middle", through<MonsterLite>(&I::setMidLo), "Warn", kInterface, "setMidLo not implemented"},
        {"MonsterLite high middle", through<MonsterLite>(&I::setMidHi), "Warn", kInterface, "setMidHi not implemented"},
        {"MonsterLite master volume", through<MonsterLite>(&I::setMasterVolume), "Warn", kInterface, "setMasterVolume not implemented"},
        {"MonsterLite presence", through<MonsterLite>(&I::setPresence), "Warn", kInterface, "setPresence not implemented"},
        {"MonsterLite second gain", through<MonsterLite>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"MonsterLite cut", through<MonsterLite>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"MonsterLite body level", through<MonsterLite>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        {"MonsterLite bright switch",
         [] {
             // The bright switch takes two bools and so does not match the float and bool
             // signature that through accepts, which is why this call is written out. The amp
             // needs a name because the cast below makes an lvalue reference, and that cannot bind
             // to a temporary.
             MonsterLite amp(kBlock, kRate, 1.0f);
             // The cast chooses the interface's declaration of setBrightSw, whatever MonsterLite
             // itself declares under that name. It does not force the default body: if MonsterLite
             // came to override the switch, the override would run, no warning would be written
             // and this row would fail. The row thus pins down that the switch is left to the
             // interface.
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        // The middle frequency reaches the tone stack as given: below 20 Hz it reports it there.
        {"MonsterLite middle frequency below 20 Hz",
         [] { MonsterLite(kBlock, kRate, 1.0f).setMidfreq(10.0f, true); },
         "Error", "Libraries/dsp4-algorithms/filter/KestrilPEQ/KestrilPEQ", "unexpected valueHz == 10.000000"},
        {"Plexi87 master volume", through<Plexi87>(&I::setMasterVolume), "Warn", kInterface, "setMasterVolume not implemented"},
        {"Plexi87 low middle", through<Plexi87>(&I::setMidLo), "Warn", kInterface, "setMidLo not implemented"},
        {"Plexi87 high middle", through<Plexi87>(&I::setMidHi), "Warn", kInterface, "setMidHi not implemented"},
        {"Plexi87 middle frequency", through<Plexi87>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"Plexi87 second gain", through<Plexi87>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"Plexi87 cut", through<Plexi87>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"Plexi87 body level", through<Plexi87>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        // The gain reads two tables, the bright and the dark voicing's: each reports it.
        {"Plexi87 gain above 1", [] { Plexi87(kBlock, kRate, 1.0f).setGain(1.3f, false); }, "Error", "Libraries/dsp4-math/OneDli", "ctrl has invalid value = 1.300000", 0, 2},
        {"Plexi87 presence above 1", [] { Plexi87(kBlock, kRate, 1.0f).setPresence(2.0f, true); }, "Error", "Libraries/dsp4-math/OneDli", "ctrl has invalid value = 2.000000"},
        {"Or120 gain below 0", [] { Or120(kBlock, kRate, 1.0f).setGain(-0.5f, false); }, "Error", "Libraries/dsp4-math/OneDli", "ctrl has invalid value = -0.500000"},
        {"Or120 gain above 1", [] { Or120(kBlock, kRate, 1.0f).setGain(1.25f, true); }, "Error", "Libraries/dsp4-math/OneDli", "ctrl has invalid value = 1.250000"},
        {"Umbrin master volume", through<Umbrin>(&I::setMasterVolume), "Warn", kInterface, "setMasterVolume not implemented"},
        {"Umbrin low middle", through<Umbrin>(&I::setMidLo), "Warn", kInterface, "setMidLo not implemented"},
        {"Umbrin high middle", through<Umbrin>(&I::setMidHi), "Warn", kInterface, "setMidHi not implemented"},
        {"Umbrin middle frequency", through<Umbrin>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"Umbrin second gain", through<Umbrin>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"Umbrin cut", through<Umbrin>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"Umbrin body level", through<Umbrin>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        {"Umbrin presence", through<Umbrin>(&I::setPresence), "Warn", kInterface, "setPresence not implemented"},
        {"Umbrin blend", through<Umbrin>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"Sablin57 master volume", through<Sablin57>(&I::setMasterVolume), "Warn", kInterface, "setMasterVolume not implemented"},
        {"Sablin57 presence", through<Sablin57>(&I::setPresence), "Warn", kInterface, "setPresence not implemented"},
        {"Sablin65 master volume", through<Sablin65>(&I::setMasterVolume), "Warn", kInterface, "setMasterVolume not implemented"},
        {"Sablin65 presence", through<Sablin65>(&I::setPresence), "Warn", kInterface, "setPresence not implemented"},
        {"Kdz3 low middle", through<Kdz3>(&I::setMidLo), "Warn", kInterface, "setMidLo not implemented"},
        {"Kdz3 high middle", through<Kdz3>(&I::setMidHi), "Warn", kInterface, "setMidHi not implemented"},
        {"Kdz3 middle frequency", through<Kdz3>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"Kdz3 blend", through<Kdz3>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"Kdz3 second gain", through<Kdz3>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"Kdz3 cut", through<Kdz3>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"Kdz3 body level", through<Kdz3>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        // The Rect2 takes its eight controls and leaves the interface's other eight operations to it.
        {"Rect2 low middle", through<Rect2>(&I::setMidLo), "Warn", kInterface, "setMidLo not implemented"},
        {"Rect2 high middle", through<Rect2>(&I::setMidHi), "Warn", kInterface, "setMidHi not implemented"},
        {"Rect2 middle frequency", through<Rect2>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"Rect2 blend", through<Rect2>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"Rect2 second gain", through<Rect2>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"Rect2 cut", through<Rect2>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"Rect2 body level", through<Rect2>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        {"Rect2 bright switch",
         [] {
             // This is the eighth of the Rect2's untaken operations, after the seven float rows
             // above. Taken from the interface's sixteen, they leave gain, bass, middle, treble,
             // bias, sag, master volume and presence as the eight it takes. A control added to the
             // Rect2 has to lose its row here, or the table will go on asking for a warning that
             // is no longer written.
             Rect2 amp(kBlock, kRate, 1.0f);
             // The arguments leave no mark on the record: the expected text is the operation's
             // name and "not implemented", without the switch position or the immediate flag.
             // Compare the Ac30Tb, which takes the switch and traces the position it was given, as
             // in "Bright(internal) set, 1".
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"Or120 bright switch",
         [] {
             // The Or120's eight float rows stand much higher in the table, and this one makes
             // nine operations it leaves to the interface. The seven without a warning row are
             // gain, bass, middle, treble, bias, sag and master volume. Its two gain rows do
             // expect records, but as errors of the table lookup for values outside 0 to 1.
             Or120 amp(kBlock, kRate, 1.0f);
             // Should the Or120 ever take this switch, changing the text alone would not mend the
             // row. The level and the source change with it, since a setter of its own would no
             // longer write the interface's warning: the Ac30Tb's bright rows, for example, expect
             // Debug under DspUnitAmp.
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"Plexi87 bright switch",
         [] {
             // The Plexi87 has a bright and a dark voicing, and its gain reads a table for each,
             // which is why one gain of 1.3 is reported twice. The interface's bright switch is no
             // way to choose between them: the call ends in the default body, and a warning is all
             // it gives.
             Plexi87 amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"Kdz3 bright switch",
         [] {
             // The Kdz3 leaves the same eight operations to the interface as the Rect2: low and
             // high middle, middle frequency, blend, second gain, cut, body level and this switch.
             // The rows are still written out for each amp, because each class overrides for
             // itself and a change to one says nothing about the other.
             Kdz3 amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"Jcm800 low middle", through<Jcm800>(&I::setMidLo), "Warn", kInterface, "setMidLo not implemented"},
        {"Jcm800 high middle", through<Jcm800>(&I::setMidHi), "Warn", kInterface, "setMidHi not implemented"},
        {"Jcm800 middle frequency", through<Jcm800>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"Jcm800 blend", through<Jcm800>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"Jcm800 second gain", through<Jcm800>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"Jcm800 cut", through<Jcm800>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"Jcm800 body level", through<Jcm800>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        // The clean amp implements its gain and three tone controls only; the units never call the rest.
        {"LinearGain low middle", through<LinearGain>(&I::setMidLo), "Warn", kInterface, "setMidLo not implemented"},
        {"LinearGain high middle", through<LinearGain>(&I::setMidHi), "Warn", kInterface, "setMidHi not implemented"},
        {"LinearGain middle frequency", through<LinearGain>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"LinearGain bias", through<LinearGain>(&I::setBias), "Warn", kInterface, "setBias not implemented"},
        {"LinearGain master volume", through<LinearGain>(&I::setMasterVolume), "Warn", kInterface, "setMasterVolume not implemented"},
        {"LinearGain presence", through<LinearGain>(&I::setPresence), "Warn", kInterface, "setPresence not implemented"},
        {"LinearGain blend", through<LinearGain>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"LinearGain second gain", through<LinearGain>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"LinearGain cut", through<LinearGain>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"LinearGain body level", through<LinearGain>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        {"LinearGain sag",
         [] {
             // The sag is an int, not a float, so this operation cannot go through the shared
             // helper either. Of the sixteen operations only setSag and setBrightSw have
             // signatures of their own, so an amp that leaves both to the interface needs two
             // written-out rows such as this one and the next.
             LinearGain amp(kBlock, kRate, 1.0f);
             // The 1 is a valid choice for amps that have a supply: the Ac30Tb and Alcorn tests
             // set the same index when preparing their amps. Here it makes no difference, as the
             // default body reports the operation and not the index. That keeps the row about the
             // missing control rather than about a value out of range.
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setSag(1, false);
         },
         "Warn", kInterface, "setSag not implemented"},
        {"LinearGain bright switch",
         [] {
             // With this row the LinearGain has twelve untaken operations: ten float ones, the sag
             // and this switch. The four that remain of the sixteen are gain, bass, middle and
             // treble, which agrees with the note above its first row. When the interface gains an
             // operation, this amp and the JC120 are the ones to look at first, as they leave the
             // most to it.
             LinearGain amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"JC120 low middle", through<JC120>(&I::setMidLo), "Warn", kInterface, "setMidLo not implemented"},
        {"JC120 high middle", through<JC120>(&I::setMidHi), "Warn", kInterface, "setMidHi not implemented"},
        {"JC120 middle frequency", through<JC120>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"JC120 bias", through<JC120>(&I::setBias), "Warn", kInterface, "setBias not implemented"},
        {"JC120 master volume", through<JC120>(&I::setMasterVolume), "Warn", kInterface, "setMasterVolume not implemented"},
        {"JC120 presence", through<JC120>(&I::setPresence), "Warn", kInterface, "setPresence not implemented"},
        {"JC120 blend", through<JC120>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"JC120 second gain", through<JC120>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"JC120 cut", through<JC120>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"JC120 body level", through<JC120>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        {"Jcm800 bright switch",
         [] {
             // This completes the Jcm800's rows, whose seven float operations are listed further
             // up, before the LinearGain's. They are the same eight that the Rect2 and the Kdz3
             // leave, so no row here covers its gain, bass, middle, treble, bias, sag, master
             // volume or presence: those calls are not expected to warn.
             Jcm800 amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"JC120 sag",
         [] {
             // The JC120 leaves the same twelve operations as the LinearGain. The difference shows
             // in the four it takes: its gain, bass, middle and treble rows below use the same
             // helper as the warning rows, yet expect Debug under RUVO_JC120, because the virtual
             // call lands in the amp's own setters.
             JC120 amp(kBlock, kRate, 1.0f);
             // The call has to name the interface's operation with an int and a bool, and it
             // writes its warning at once, with no block played. The amp built one line earlier
             // may trace its own settings first: those records are Debug under another tag, so
             // they cannot be taken for this one.
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setSag(1, false);
         },
         "Warn", kInterface, "setSag not implemented"},
        {"JC120 bright switch",
         [] {
             // The JC120 does have a bright switch, but under another name: setBright, with one
             // bool, which traces "Bright switch = ON" or "OFF" in the rows below. The interface's
             // setBrightSw is not joined to it. Code that holds the amp only as the interface
             // therefore gets a warning and no change of the switch.
             JC120 amp(kBlock, kRate, 1.0f);
             // Passing true matters to the reader more than to the result: setBright(true) on the
             // same class logs "Bright switch = ON" as Debug, while this call with the same
             // position logs the interface's warning. If the two were ever joined by an override,
             // this row would have to go and a Debug row take its place.
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"JC120 volume", through<JC120>(&I::setGain), "Debug", "RUVO_JC120", "volume = 0.500000"},
        {"JC120 bass", through<JC120>(&I::setBass), "Debug", "RUVO_JC120", "Bass knob = 0.500000"},
        {"JC120 middle", through<JC120>(&I::setMid), "Debug", "RUVO_JC120", "Mid knob = 0.500000"},
        {"JC120 treble", through<JC120>(&I::setTreb), "Debug", "RUVO_JC120", "\nTreb knob = 0.500000"},
        {"JC120 bright on", [] { JC120(kBlock, kRate, 1.0f).setBright(true); }, "Debug", "RUVO_JC120", "\nBright switch = ON"},
        {"JC120 bright off", [] { JC120(kBlock, kRate, 1.0f).setBright(false); }, "Debug", "RUVO_JC120", "\nBright switch = OFF"},
        // The Drovin 800 implements its gain, four bands and master only; the units never call the rest.
        {"BVDrovinV3 middle", through<BVDrovinV3>(&I::setMid), "Warn", kInterface, "setMid not implemented"},
        {"BVDrovinV3 middle frequency", through<BVDrovinV3>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"BVDrovinV3 bias", through<BVDrovinV3>(&I::setBias), "Warn", kInterface, "setBias not implemented"},
        {"BVDrovinV3 presence", through<BVDrovinV3>(&I::setPresence), "Warn", kInterface, "setPresence not implemented"},
        {"BVDrovinV3 blend", through<BVDrovinV3>(&I::setBlend), "Warn", kInterface, "setBlend not implemented"},
        {"BVDrovinV3 second gain", through<BVDrovinV3>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"BVDrovinV3 cut", through<BVDrovinV3>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"BVDrovinV3 body level", through<BVDrovinV3>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        {"BVDrovinV3 sag",
         [] {
             // The BVDrovinV3 leaves ten operations: eight float rows above, the sag here and the
             // bright switch next. What remains of the sixteen is gain, bass, low middle, high
             // middle, treble and master volume. Having two middle bands, it leaves the plain
             // setMid to the interface, unlike the other amps in this table that have rows for
             // setMidLo and setMidHi.
             BVDrovinV3 amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setSag(1, false);
         },
         "Warn", kInterface, "setSag not implemented"},
        {"BVDrovinV3 bright switch",
         [] {
             // As with the JC120, the amp has a switch of its own under a shorter name. Its
             // setBright takes two bools and traces "setBright(1, 0)" under BVDrovinV3Preamp,
             // which the next test checks. The two rows together show that setBright and
             // setBrightSw are different operations on this class.
             BVDrovinV3 amp(kBlock, kRate, 1.0f);
             // The same two values, true and false, passed to the amp's own setBright give
             // "setBright(1, 0)" from the preamp. Here they reach the default body, whose text
             // holds neither, so nothing but the operation's name tells which control was asked
             // for.
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"Ampeg input jack unknown", [] { Ampeg66B15(kBlock, kRate, 1.0f).setInputJack("Guitar"); }, "Warn", "Libraries/dsp4-algorithms/amp/Ampeg66B15/Ampeg66B15", "invalid inputJack, Guitar", 80},
        {"Ampeg KV input jack unknown", [] { Ampeg66B15KVACD(kBlock, kRate, 1.0f).setInputJack("Guitar"); }, "Warn", "Libraries/dsp4-algorithms/amp/Ampeg66B15KV/Ampeg66B15KVACD", "invalid inputJack, Guitar", 82},
        {"Ampeg input jack empty", [] { Ampeg66B15(kBlock, kRate, 1.0f).setInputJack(""); }, "Warn", "Libraries/dsp4-algorithms/amp/Ampeg66B15/Ampeg66B15", "invalid inputJack, ", 80},
        {"Ampeg built: its level", [] { Ampeg66B15(kBlock, kRate, 1.0f); }, "Debug", "Ampeg66B15", "sysFloatToVolts = 1.000000"},
        {"Ampeg built: the middle sag row", [] { Ampeg66B15(kBlock, kRate, 1.0f); }, "Debug", "Ampeg66B15", "setDevSag set, 1"},
        {"Ampeg built: the bass jack", [] { Ampeg66B15(kBlock, kRate, 1.0f); }, "Debug", "Ampeg66B15", "setInputJack, bass"},
        {"Ampeg KV built: its level", [] { Ampeg66B15KVACD(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Ampeg66B15KVACD", "sysFloatToVolts = 1.000000"},
        {"Grindel15 built", [] { Grindel15(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Grindel15", "Gain Structure set to , 0"},
        {"Grindel15Med built", [] { Grindel15Med(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Grindel15", "Gain Structure set to , 1"},
        {"Grindel15High built", [] { Grindel15High(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Grindel15", "Gain Structure set to , 2"},
        // The normal and the bright gain network each read the gain's table and report it.
        {"Grindel15 gain above 1", [] { Grindel15(kBlock, kRate, 1.0f).setGain(1.5f, false); }, "Error", "Libraries/dsp4-math/OneDli", "ctrl has invalid value = 1.500000", 0, 2},
        {"Grindel15High gain below 0", [] { Grindel15High(kBlock, kRate, 1.0f).setGain(-0.5f, true); }, "Error", "Libraries/dsp4-math/OneDli", "ctrl has invalid value = -0.500000", 0, 2},
        {"Mark IIC AB built: the lead channel", [] { MarkIICClassAB(kBlock, kRate, 1.0f); }, "Debug", "RUVO_MarkIICClassAB", "lead enable set (internal), 1"},
        {"Mark IIC AB built: volume 1", [] { MarkIICClassAB(kBlock, kRate, 1.0f); }, "Debug", "RUVO_MarkIICClassAB", "volume1 set (internal), 1.000000"},
        {"Mark IIC AB built: the lead master", [] { MarkIICClassAB(kBlock, kRate, 1.0f); }, "Debug", "RUVO_MarkIICClassAB", "lead master set (internal), 0.550000"},
        {"Mark IIC A built: the preamp's lead master", [] { MarkIICClassA(kBlock, kRate, 1.0f); }, "Debug", "RUVO_MarkIICClassAB", "lead master set (internal), 0.300000"},
        {"Mark IIC A gain", [] { MarkIICClassA(kBlock, kRate, 1.0f).setGain(0.25f, true); }, "Debug", "RUVO_MarkIICClassAB", "volume1 set (internal), 0.250000"},
        {"Mark IIC AB gain: the lead drive", [] { MarkIICClassAB(kBlock, kRate, 1.0f).setGain(0.25f, false); }, "Debug", "RUVO_MarkIICClassAB", "lead drive set (internal), 0.250000"},
        {"Mark IIC AB gain: the amp's own record", [] { MarkIICClassAB(kBlock, kRate, 1.0f).setGain(0.25f, false); }, "Debug", "RUVO_MarkIICClassAB", "set lead drive set (internal), 0.250000"},
        {"Mark IIC A bass", [] { MarkIICClassA(kBlock, kRate, 1.0f).setBass(0.75f, false); }, "Debug", "RUVO_MarkIICClassAB", "bass set (internal), 0.750000"},
        {"Mark IIC AB middle", [] { MarkIICClassAB(kBlock, kRate, 1.0f).setMid(0.75f, true); }, "Debug", "RUVO_MarkIICClassAB", "mid set (internal), 0.750000"},
        {"Mark IIC A treble", [] { MarkIICClassA(kBlock, kRate, 1.0f).setTreb(0.125f, false); }, "Debug", "RUVO_MarkIICClassAB", "treb set (internal), 0.125000"},
        {"Mark IIC AB master volume", [] { MarkIICClassAB(kBlock, kRate, 1.0f).setMasterVolume(0.5f, false); }, "Debug", "RUVO_MarkIICClassAB", "master volume set (internal), 0.500000"},
        {"Mark IIC A treble shift", [] { MarkIICClassA(kBlock, kRate, 1.0f).setTrebShift(true); }, "Debug", "RUVO_MarkIICClassA", "trebShift(internal) set, 1"},
        {"Mark IIC AB treble shift", [] { MarkIICClassAB(kBlock, kRate, 1.0f).setTrebShift(false); }, "Debug", "RUVO_MarkIICClassA", "trebShift(internal) set, 0"},
        {"Mark IIC A graphic EQ", [] { MarkIICClassA(kBlock, kRate, 1.0f).setEnableGEQ(true); }, "Debug", "RUVO_MarkIICClassA", "geq set (internal), 1"},
        {"Mark IIC AB graphic EQ", [] { MarkIICClassAB(kBlock, kRate, 1.0f).setEnableGEQ(false); }, "Debug", "RUVO_MarkIICClassAB", "geq set (internal), 0"},
        // The Alcorn channels trace their bright switch under their preamp's tag.
        {"Alcorn amp-only bright", [] { BVAlcornNoFx(kBlock, kRate).setBrightSw(true, false); }, "Debug", "BVAlcornVibratoPreampNoFx", "setBrightSw(1, 0)"},
        {"Alcorn normal bright", [] { BVAlcornNormal(kBlock, kRate).setBrightSw(false, true); }, "Debug", "BVAlcornNormalPreamp", "setBrightSw(0, 1)"},
        // The Morvel Reverb channels trace each pot's knob, its taper's value and the panel's 1 + 9 x knob,
        // and the bright switch under the preamp's and the tone stack's tags.
        {"Morvel Reverb amp-only volume", [] { MorvelReverb65NoFx(kBlock, kRate).setGain(0.5f, true); }, "Debug", "MorvelReverb65VibratoTonestackNoFx", "Volume: knob=0.500, value=0.208, panel=5.50"},
        {"Morvel Reverb amp-only bass", [] { MorvelReverb65NoFx(kBlock, kRate).setBass(1.0f, false); }, "Debug", "MorvelReverb65VibratoTonestackNoFx", "Bass: knob=1.000, value=0.600, panel=10.00"},
        {"Morvel Reverb amp-only middle", [] { MorvelReverb65NoFx(kBlock, kRate).setMid(0.0f, true); }, "Debug", "MorvelReverb65VibratoTonestackNoFx", "Middle: knob=0.000, value=0.000, panel=1.00"},
        {"Morvel Reverb amp-only treble", [] { MorvelReverb65NoFx(kBlock, kRate).setTreb(1.0f, false); }, "Debug", "MorvelReverb65VibratoTonestackNoFx", "Treble: knob=1.000, value=0.751, panel=10.00"},
        {"Morvel Reverb amp-only bright: the preamp", [] { MorvelReverb65NoFx(kBlock, kRate).setBrightSw(true, false); }, "Debug", "MorvelReverb65VibratoPreampNoFx", "setBrightSw(1, 0)"},
        {"Morvel Reverb amp-only bright: the tone stack", [] { MorvelReverb65NoFx(kBlock, kRate).setBrightSw(true, false); }, "Debug", "MorvelReverb65VibratoTonestackNoFx", "setBrightSw(1, 0)"},
        {"Morvel Reverb normal volume", [] { MorvelReverb65Normal(kBlock, kRate).setVolume(0.5f, true); }, "Debug", "MorvelReverb65NormalTonestack", "Volume: knob=0.500, value=0.237, panel=5.50"},
        {"Morvel Reverb normal treble", [] { MorvelReverb65Normal(kBlock, kRate).setTreb(1.0f, false); }, "Debug", "MorvelReverb65NormalTonestack", "Treble: knob=1.000, value=0.850, panel=10.00"},
        {"Morvel Reverb normal bright", [] { MorvelReverb65Normal(kBlock, kRate).setBrightSw(false, false); }, "Debug", "MorvelReverb65NormalPreamp", "setBrightSw(0, 0)"},
        {"Morvel Reverb vibrato volume", [] { MorvelReverb65VibratoBVS(kBlock, kRate, nullptr).setVolume(1.0f, false); }, "Debug", "MorvelReverb65VibratoTonestack", "Volume: knob=1.000, value=1.000, panel=10.00"},
        {"Morvel Reverb vibrato bright", [] { MorvelReverb65VibratoBVS(kBlock, kRate, nullptr).setBrightSw(true, false); }, "Debug", "MorvelReverb65VibratoPreampBVS", "setBrightSw(1, 0)"},
        // The Uber traces its master and presence settings under its own tag, the KV form under its.
        {"Uber master volume", [] { Uberschall(kBlock, kRate, 1.0f).setMasterVolume(0.5f, true); }, "Debug", "RUVO_Uberschall", "mvol set = 0.500000\n"},
        {"Uber presence", [] { Uberschall(kBlock, kRate, 1.0f).setPresence(1.0f, false); }, "Debug", "RUVO_Uberschall", "\npresence set, 1.000000"},
        {"Uber presence: the bell's gain", [] { Uberschall(kBlock, kRate, 1.0f).setPresence(0.0f, true); }, "Debug", "RUVO_Uberschall", "Peak Gain, 17.738800\n"},
        {"Uber KV master volume", [] { UberschallKV(kBlock, kRate, 1.0f).setMasterVolume(0.25f, false); }, "Debug", "RUVO_UberschallKV", "mvol set = 0.250000\n"},
        {"Uber KV presence", [] { UberschallKV(kBlock, kRate, 1.0f).setPresence(0.0f, true); }, "Debug", "RUVO_UberschallKV", "\npresence set, 0.000000"},
        {"SVT middle setting unknown", [] { SVTBlueLine(kBlock, kRate, 1.0f).setMidFreqLowMidHi("mid", false); }, "Error", "Libraries/dsp4-algorithms/amp/SVTBlueLine/SVTBlueLine", "invalid mid setting = mid", 141},
        {"SVT middle setting of two characters", [] { SVTBlueLine(kBlock, kRate, 1.0f).setMidFreqLowMidHi("12", false); }, "Error", "Libraries/dsp4-algorithms/amp/SVTBlueLine/SVTBlueLine", "invalid mid setting = 12", 141},
        {"SVT ultra-lo setting empty", [] { SVTBlueLine(kBlock, kRate, 1.0f).setUltraLo("", false); }, "Error", "Libraries/dsp4-algorithms/amp/SVTBlueLine/SVTBlueLine", "invalid setUltraLo setting = ", 110},
        {"SVT KV middle setting unknown", [] { SVTBlueLineKV(kBlock, kRate, 1.0f).setMidFreqLowMidHi("4", true); }, "Error", "Libraries/dsp4-algorithms/amp/SVTBlueLine/SVTBlueLineKV", "invalid mid setting = 4", 140},
        {"SVT KV ultra-lo setting unknown", [] { SVTBlueLineKV(kBlock, kRate, 1.0f).setUltraLo("lo", true); }, "Error", "Libraries/dsp4-algorithms/amp/SVTBlueLine/SVTBlueLineKV", "invalid setUltraLo setting = lo", 109},
    });
}

// The amps' own traces of their settings, on building and in their setters, each under the tag
// of the class or stage that writes it, with the value it was given or the value it worked out.
TEST(AmpLogRecords, AmpsTraceTheirSettings) {
    // The values differ in how far they are worked out before they are traced. The SuperDorrick's
    // master at 1.25 logs the knob as given, then 39.000000 dB unclamped, then a gain of
    // 22.387213, which is 27 dB. Its floor, 0.089125, is -21 dB, so the three rows fit 48 x knob -
    // 21, with the gain held at its value for knob 1. Its treble logs 0 dB at 0.5 and 15 dB at 1.
    // Setter rows mostly use a value the constructor does not set; setVintage(0, 1) is the
    // exception and is counted twice.
    vlx::testing::expectRecords({
        {"BE100 gain", [] { BE100(kBlock, kRate, 1.0f).setGain(0.25f, true); }, "Debug", "RUVO_BE100", "Gain set = 0.250000\n"},
        {"BE100 bass", [] { BE100(kBlock, kRate, 1.0f).setBass(0.75f, false); }, "Debug", "RUVO_BE100", "bass set = 0.750000\n"},
        {"BE100 treble", [] { BE100(kBlock, kRate, 1.0f).setTreb(0.125f, false); }, "Debug", "RUVO_BE100", "treb set = 0.125000\n"},
        {"BE100 middle", [] { BE100(kBlock, kRate, 1.0f).setMid(1.0f, true); }, "Debug", "RUVO_BE100", "mid set = 1.000000\n"},
        {"BE100 master volume", [] { BE100(kBlock, kRate, 1.0f).setMasterVolume(1.5f, false); }, "Debug", "RUVO_BE100", "mvol set = 1.500000\n"},
        // The Halvard traces the values its tapers give: the gain taper at 0.3 and the knobs at their
        // middle on building, each knob's taper value in its setter.
        {"Halvard built: the gain", [] { Halvard(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Halvard", "Gain = 0.141966"},
        {"Halvard built: the bass", [] { Halvard(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Halvard", "Bass knob = 0.428177"},
        {"Halvard built: the middle", [] { Halvard(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Halvard", "Mid knob = 0.492554"},
        {"Halvard built: the treble", [] { Halvard(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Halvard", "\nTreb knob = 0.474607"},
        {"Halvard gain", [] { Halvard(kBlock, kRate, 1.0f).setGain(1.0f, false); }, "Debug", "RUVO_Halvard", "Gain = 1.000000"},
        {"Halvard bass at its floor", [] { Halvard(kBlock, kRate, 1.0f).setBass(-1.0f, true); }, "Debug", "RUVO_Halvard", "Bass knob = 0.000105"},
        {"Halvard middle", [] { Halvard(kBlock, kRate, 1.0f).setMid(0.0f, false); }, "Debug", "RUVO_Halvard", "Mid knob = 0.010000"},
        {"Halvard treble", [] { Halvard(kBlock, kRate, 1.0f).setTreb(0.0f, true); }, "Debug", "RUVO_Halvard", "\nTreb knob = 0.001000"},
        // The Super Dorrick vintage amps trace under the algorithm's tag, their preamps under theirs.
        {"SuperDorrick vintage built", [] { SuperDorrickVintage(kBlock, kRate, 1.0f); }, "Debug", "RUVO_SuperDorrickVintage", "sysFloatToVolts = 1.000000"},
        {"SuperDorrick KV vintage built", [] { SuperDorrickKVVintageACD(kBlock, kRate, 0.5f); }, "Debug", "RUVO_SuperDorrickKVVintageACD", "sysFloatToVolts = 0.500000"},
        {"SuperDorrick vintage gain", [] { SuperDorrickVintage(kBlock, kRate, 1.0f).setGain(0.25f, true); }, "Debug", "SuperDorrickVintagePreAmp", "setGain(0.25, 1)"},
        {"SuperDorrick KV vintage gain", [] { SuperDorrickKVVintageACD(kBlock, kRate, 1.0f).setGain(0.75f, false); }, "Debug", "SuperDorrickKVVintagePreAmp", "setGain(0.75, 0)"},
        {"SuperDorrick vintage bright", [] { SuperDorrickVintage(kBlock, kRate, 1.0f).setBrightSw(true, false); }, "Debug", "SuperDorrickVintagePreAmp", "setBright(1, 0)"},
        {"SuperDorrick KV vintage bright", [] { SuperDorrickKVVintageACD(kBlock, kRate, 1.0f).setBrightSw(false, true); }, "Debug", "SuperDorrickKVVintagePreAmp", "setBright(0, 1)"},
        {"SuperDorrick vintage middle", [] { SuperDorrickVintage(kBlock, kRate, 1.0f).setMid(0.75f, true); }, "Debug", "RUVO_SuperDorrickVintage", "Mid set, 0.750000"},
        {"SuperDorrick KV vintage treble", [] { SuperDorrickKVVintageACD(kBlock, kRate, 1.0f).setTreb(0.125f, false); }, "Debug", "RUVO_SuperDorrickKVVintageACD", "Treb set, 0.125000"},
        {"SuperDorrick vintage master volume", [] { SuperDorrickVintage(kBlock, kRate, 1.0f).setMasterVolume(0.5f, false); }, "Debug", "RUVO_SuperDorrickVintage", "setMasterVolume(0.50, 0)"},
        {"SuperDorrick vintage deep", [] { SuperDorrickVintage(kBlock, kRate, 1.0f).setDeep(true, false); }, "Debug", "RUVO_SuperDorrickVintage", "Deep set, true"},
        {"SuperDorrick KV vintage deep", [] { SuperDorrickKVVintageACD(kBlock, kRate, 1.0f).setDeep(false, true); }, "Debug", "RUVO_SuperDorrickKVVintageACD", "Deep set, false"},
        // The Super Dorrick: its tone targets start at their centres, traced as its setters trace them.
        {"SuperDorrick built: its level", [] { SuperDorrick(kBlock, kRate, 0.5f); }, "Debug", "RUVO_SuperDorrick", "sysFloatToVolts = 0.500000"},
        {"SuperDorrick built: the middle", [] { SuperDorrick(kBlock, kRate, 1.0f); }, "Debug", "RUVO_SuperDorrick", "Mid(pps) set, 0.500000"},
        {"SuperDorrick built: the middle frequency", [] { SuperDorrick(kBlock, kRate, 1.0f); }, "Debug", "RUVO_SuperDorrick", "MidFreq(pps) set, 1000.000000"},
        {"SuperDorrick built: the middle frequency taken", [] { SuperDorrick(kBlock, kRate, 1.0f); }, "Debug", "RUVO_SuperDorrick", "MidFreq(pps) set freq=, 1000.000000"},
        {"SuperDorrick built: the treble", [] { SuperDorrick(kBlock, kRate, 1.0f); }, "Debug", "RUVO_SuperDorrick", "Treb(pps) set, 0.500000"},
        {"SuperDorrick built: the treble gain", [] { SuperDorrick(kBlock, kRate, 1.0f); }, "Debug", "RUVO_SuperDorrick", "Treb(pps) set gain(dB)=, 0.000000"},
        {"SuperDorrick built: deep off", [] { SuperDorrick(kBlock, kRate, 1.0f); }, "Debug", "RUVO_SuperDorrick", "Deep set, false"},
        {"SuperDorrick built: bright off", [] { SuperDorrick(kBlock, kRate, 1.0f); }, "Debug", "RUVO_SuperDorrick", "Bright set, false"},
        {"SuperDorrick gain", [] { SuperDorrick(kBlock, kRate, 1.0f).setGain(0.25f, false); }, "Debug", "RUVO_SuperDorrick", "internal gain set to , 0.250000"},
        {"SuperDorrick middle", [] { SuperDorrick(kBlock, kRate, 1.0f).setMid(0.75f, false); }, "Debug", "RUVO_SuperDorrick", "Mid set, 0.750000"},
        {"SuperDorrick middle (pps)", [] { SuperDorrick(kBlock, kRate, 1.0f).setMid(0.75f, false); }, "Debug", "RUVO_SuperDorrick", "Mid(pps) set, 0.750000"},
        {"SuperDorrick treble", [] { SuperDorrick(kBlock, kRate, 1.0f).setTreb(1.0f, true); }, "Debug", "RUVO_SuperDorrick", "Treb set, 1.000000"},
        {"SuperDorrick treble (pps)", [] { SuperDorrick(kBlock, kRate, 1.0f).setTreb(1.0f, true); }, "Debug", "RUVO_SuperDorrick", "Treb(pps) set, 1.000000"},
        {"SuperDorrick treble gain", [] { SuperDorrick(kBlock, kRate, 1.0f).setTreb(1.0f, true); }, "Debug", "RUVO_SuperDorrick", "Treb(pps) set gain(dB)=, 15.000000"},
        {"SuperDorrick middle frequency", [] { SuperDorrick(kBlock, kRate, 1.0f).setMidFreq(200.0f, false); }, "Debug", "RUVO_SuperDorrick", "Mid Freq set, 200.000000"},
        {"SuperDorrick middle frequency (pps)", [] { SuperDorrick(kBlock, kRate, 1.0f).setMidFreq(200.0f, false); }, "Debug", "RUVO_SuperDorrick", "MidFreq(pps) set, 200.000000"},
        {"SuperDorrick middle frequency held to its floor", [] { SuperDorrick(kBlock, kRate, 1.0f).setMidFreq(200.0f, false); }, "Debug", "RUVO_SuperDorrick", "MidFreq(pps) set freq=, 220.000000"},
        {"SuperDorrick middle frequency held to its ceiling", [] { SuperDorrick(kBlock, kRate, 1.0f).setMidFreq(3400.0f, false); }, "Debug", "RUVO_SuperDorrick", "MidFreq(pps) set freq=, 3330.000000"},
        {"SuperDorrick bright", [] { SuperDorrick(kBlock, kRate, 1.0f).setBrightSw(true, false); }, "Debug", "RUVO_SuperDorrick", "Bright set, true"},
        {"SuperDorrick deep", [] { SuperDorrick(kBlock, kRate, 1.0f).setDeep(true, true); }, "Debug", "RUVO_SuperDorrick", "Deep set, true"},
        {"SuperDorrick master knob", [] { SuperDorrick(kBlock, kRate, 1.0f).setMasterVolume(1.25f, false); }, "Debug", "RUVO_SuperDorrick", "Master Volume(knob) set to 1.250000"},
        {"SuperDorrick master in dB, unclamped", [] { SuperDorrick(kBlock, kRate, 1.0f).setMasterVolume(1.25f, false); }, "Debug", "RUVO_SuperDorrick", "Master Volume(dB) set to 39.000000"},
        {"SuperDorrick master gain, clamped", [] { SuperDorrick(kBlock, kRate, 1.0f).setMasterVolume(1.25f, false); }, "Debug", "RUVO_SuperDorrick", "Master Volume(Real) set to , 22.387213"},
        {"SuperDorrick master gain at its floor", [] { SuperDorrick(kBlock, kRate, 1.0f).setMasterVolume(0.0f, true); }, "Debug", "RUVO_SuperDorrick", "Master Volume(Real) set to , 0.089125"},
        // The PellumIV: the gain traces both shelves' three taper values, the treble its Miller shelf.
        {"PellumIV gain", [] { PellumIV(kBlock, kRate, 1.0f).setGain(0.25f, false); }, "Debug", "RUVO_PellumIV", "Gain = 0.250000"},
        {"PellumIV gain 0: first shelf's DC gain", [] { PellumIV(kBlock, kRate, 1.0f).setGain(0.0f, false); }, "Debug", "RUVO_PellumIV", "DC Gain = -60.000000"},
        {"PellumIV gain 0: first shelf's PI gain", [] { PellumIV(kBlock, kRate, 1.0f).setGain(0.0f, false); }, "Debug", "RUVO_PellumIV", "PI Gain = -60.000000"},
        {"PellumIV gain 0: second shelf's PI gain", [] { PellumIV(kBlock, kRate, 1.0f).setGain(0.0f, false); }, "Debug", "RUVO_PellumIV", "PI Gain = 0.000000"},
        {"PellumIV gain 1: first shelf's DC gain", [] { PellumIV(kBlock, kRate, 1.0f).setGain(1.0f, false); }, "Debug", "RUVO_PellumIV", "DC Gain = 1.300000"},
        {"PellumIV gain 1: first shelf's corner", [] { PellumIV(kBlock, kRate, 1.0f).setGain(1.0f, false); }, "Debug", "RUVO_PellumIV", "fc = 100.000000"},
        {"PellumIV gain 1: second shelf's corner", [] { PellumIV(kBlock, kRate, 1.0f).setGain(1.0f, false); }, "Debug", "RUVO_PellumIV", "fc = 8000.000000"},
        {"PellumIV bass", [] { PellumIV(kBlock, kRate, 1.0f).setBass(0.75f, true); }, "Debug", "RUVO_PellumIV", "Bass knob = 0.750000"},
        {"PellumIV middle", [] { PellumIV(kBlock, kRate, 1.0f).setMid(0.125f, false); }, "Debug", "RUVO_PellumIV", "Mid knob = 0.125000"},
        {"PellumIV treble", [] { PellumIV(kBlock, kRate, 1.0f).setTreb(1.0f, false); }, "Debug", "RUVO_PellumIV", "\nTreb knob = 1.000000"},
        {"PellumIV treble: the Miller shelf's gain", [] { PellumIV(kBlock, kRate, 1.0f).setTreb(1.0f, false); }, "Debug", "RUVO_PellumIV", "TSMiller -> PI Gain = -2.978001"},
        {"PellumIV treble: the Miller shelf's centre", [] { PellumIV(kBlock, kRate, 1.0f).setTreb(1.0f, false); }, "Debug", "RUVO_PellumIV", "TSMiller -> PI Freq = 6994.500000\n\n"},
        {"PellumIV master volume", [] { PellumIV(kBlock, kRate, 1.0f).setMasterVolume(0.5f, true); }, "Debug", "RUVO_PellumIV", "mvol = 0.500000"},
        {"PellumIV ZUV gain", [] { PellumIVZUV(kBlock, kRate).setGain(0.25f, true); }, "Debug", "PellumIVZUV", "setGain(0.25, 1)"},
        {"PellumIV ZUV bass", [] { PellumIVZUV(kBlock, kRate).setBass(0.75f, false); }, "Debug", "PellumIVZUV", "setBass(0.75, 0)"},
        {"PellumIV ZUV middle", [] { PellumIVZUV(kBlock, kRate).setMid(1.0f, true); }, "Debug", "PellumIVZUV", "setMid(1.00, 1)"},
        {"PellumIV ZUV treble", [] { PellumIVZUV(kBlock, kRate).setTreb(0.0f, false); }, "Debug", "PellumIVZUV", "setTreb(0.00, 0)"},
        {"PellumIV ZUV fat", [] { PellumIVZUV(kBlock, kRate).setFat(true); }, "Debug", "PellumIVZUV", "setFat(1)"},
        {"PellumIV ZUV master volume", [] { PellumIVZUV(kBlock, kRate).setMasterVolume(0.5f, true); }, "Debug", "PellumIVZUV", "setMasterVolume(0.50, 1)"},
        {"PellumIV ZUV reset", [] { PellumIVZUV(kBlock, kRate).reset(); }, "Debug", "PellumIVZUV", "reset()"},
        {"BVDorrickTV gain", [] { BVDorrickTV(kBlock, kRate, 1.0f).setGain(0.25f, false); }, "Debug", "BVDorrickTVPreamp", "setGain(0.25, 0)"},
        {"BVDorrickTV bass", [] { BVDorrickTV(kBlock, kRate, 1.0f).setBass(0.75f, true); }, "Debug", "BVDorrickTVPreamp", "setBass(0.75, 1)"},
        {"BVDorrickTV middle", [] { BVDorrickTV(kBlock, kRate, 1.0f).setMid(1.0f, false); }, "Debug", "BVDorrickTVPreamp", "setMid(1.00, 0)"},
        {"BVDorrickTV treble", [] { BVDorrickTV(kBlock, kRate, 1.0f).setTreb(0.125f, true); }, "Debug", "BVDorrickTVPreamp", "setTreble(0.12, 1)"},
        {"BVDorrickTV bright", [] { BVDorrickTV(kBlock, kRate, 1.0f).setBright(true, false); }, "Debug", "BVDorrickTVPreamp", "setBright(1, 0)"},
        {"BVDorrickTV deep", [] { BVDorrickTV(kBlock, kRate, 1.0f).setDeep(true, true); }, "Debug", "BVDorrickTVPreamp", "setDeep(1, 1)"},
        // The Drovin amps: the gain, drive and level trace under the overdrive's tag too.
        {"BVDrovinV3 gain", [] { BVDrovinV3(kBlock, kRate, 1.0f).setGain(0.25f, true); }, "Debug", "BVDrovinV3PreampOverdrive", "setGain(0.25, 1)"},
        {"BVDrovinV3 master volume", [] { BVDrovinV3(kBlock, kRate, 1.0f).setMasterVolume(0.75f, false); }, "Debug", "BVDrovinV3Preamp", "setMaster(0.75, 0)"},
        {"BVDrovinV3 bright", [] { BVDrovinV3(kBlock, kRate, 1.0f).setBright(true, false); }, "Debug", "BVDrovinV3Preamp", "setBright(1, 0)"},
        {"BVDrovinV3 contour", [] { BVDrovinV3(kBlock, kRate, 1.0f).setContour(true, true); }, "Debug", "BVDrovinV3Preamp", "setContour(1, 1)"},
        // The constructor sets what this sets: its record, then the setter's.
        {"BVDrovinV3 vintage", [] { BVDrovinV3(kBlock, kRate, 1.0f).setVintage(false, true); }, "Debug", "BVDrovinV3Preamp", "setVintage(0, 1)", 0, 2},
        {"BVDrovinV3 overdrive", [] { BVDrovinV3(kBlock, kRate, 1.0f).setOverdrive(true, false); }, "Debug", "BVDrovinV3Preamp", "setOverdrive(1, 0)"},
        {"BVDrovinV3 drive", [] { BVDrovinV3(kBlock, kRate, 1.0f).setDrive(0.125f, false); }, "Debug", "BVDrovinV3Preamp", "setDrive(0.125000, 0)"},
        {"BVDrovinV3 drive: the overdrive", [] { BVDrovinV3(kBlock, kRate, 1.0f).setDrive(0.125f, false); }, "Debug", "BVDrovinV3PreampOverdrive", "setDrive(0.12, 0)"},
        {"BVDrovinV3 level", [] { BVDrovinV3(kBlock, kRate, 1.0f).setLevel(0.75f, true); }, "Debug", "BVDrovinV3Preamp", "setLevel(0.750000, 1)"},
        {"BVDrovinV3 level: the overdrive", [] { BVDrovinV3(kBlock, kRate, 1.0f).setLevel(0.75f, true); }, "Debug", "BVDrovinV3PreampOverdrive", "setLevel(0.75, 1)"},
        {"DrovinV3Lite built: the master", [] { DrovinV3Lite(kBlock, kRate, 1.0f); }, "Debug", "DrovinV3LitePreamp", "setMaster(1.00, 0)"},
        {"DrovinV3Lite gain", [] { DrovinV3Lite(kBlock, kRate, 1.0f).setGain(0.25f, true); }, "Debug", "DrovinV3LitePreampOverdrive", "setGain(0.25, 1)"},
        {"DrovinV3Lite master volume", [] { DrovinV3Lite(kBlock, kRate, 1.0f).setMasterVolume(0.5f, true); }, "Debug", "DrovinV3LitePreamp", "setMaster(0.50, 1)"},
        {"DrovinV3Lite bright", [] { DrovinV3Lite(kBlock, kRate, 1.0f).setBright(false, true); }, "Debug", "DrovinV3LitePreamp", "setBright(0, 1)"},
        {"DrovinV3Lite contour", [] { DrovinV3Lite(kBlock, kRate, 1.0f).setContour(true, false); }, "Debug", "DrovinV3LitePreamp", "setContour(1, 0)"},
        {"DrovinV3Lite preamp vintage boost", [] { DrovinV3LitePreamp(kBlock, kRate).setVintageBoost(true, false); }, "Debug", "DrovinV3LitePreamp", "setVintageBoost(1, 0)"},
        {"DrovinV3Lite preamp overdrive", [] { DrovinV3LitePreamp(kBlock, kRate).setOverdrive(true, true); }, "Debug", "DrovinV3LitePreamp", "setOverdrive(1, 1)"},
        {"DrovinV3Lite preamp drive", [] { DrovinV3LitePreamp(kBlock, kRate).setOverdriveDrive(0.75f, false); }, "Debug", "DrovinV3LitePreamp", "setOverdriveDrive(0.750000, 0)"},
        {"DrovinV3Lite preamp drive: the overdrive", [] { DrovinV3LitePreamp(kBlock, kRate).setOverdriveDrive(0.75f, false); }, "Debug", "DrovinV3LitePreampOverdrive", "setDrive(0.75, 0)"},
        {"DrovinV3Lite preamp level", [] { DrovinV3LitePreamp(kBlock, kRate).setOverdriveLevel(0.125f, true); }, "Debug", "DrovinV3LitePreamp", "setOverdriveLevel(0.125000, 1)"},
        {"DrovinV3Lite preamp level: the overdrive", [] { DrovinV3LitePreamp(kBlock, kRate).setOverdriveLevel(0.125f, true); }, "Debug", "DrovinV3LitePreampOverdrive", "setLevel(0.12, 1)"},
        {"DrovinV2KV gain", [] { DrovinV2KV(kBlock, kRate, 1.0f).setGain(0.25f, false); }, "Debug", "DrovinV2KVPreamp", "setGain(0.25, 0)"},
        {"DrovinV2KV blend", [] { DrovinV2KV(kBlock, kRate, 1.0f).setBlend(0.75f, true); }, "Debug", "DrovinV2KVPreamp", "setBlend(0.75, 1)"},
        {"DrovinV2KV punch", [] { DrovinV2KV(kBlock, kRate, 1.0f).setPunch(true, false); }, "Debug", "DrovinV2KVPreamp", "setPunch(1, 0)"},
        {"DrovinV2KV scoop", [] { DrovinV2KV(kBlock, kRate, 1.0f).setScoop(false, true); }, "Debug", "DrovinV2KVPreamp", "setScoop(0, 1)"},
        // The GK 800RB's controls trace under its preamp's tag, the knobs as given.
        {"GK800RB bass", [] { GK800RB(kBlock, kRate, 1.0f).setBass(0.25f, true); }, "Debug", "GK800RBPreamp", "setBass(0.25, 1)"},
        {"GK800RB treble", [] { GK800RB(kBlock, kRate, 1.0f).setTreb(0.75f, false); }, "Debug", "GK800RBPreamp", "setTreble(0.75, 0)"},
        {"GK800RB high middle", [] { GK800RB(kBlock, kRate, 1.0f).setMidHi(1.0f, true); }, "Debug", "GK800RBPreamp", "setHiMid(1.00, 1)"},
        {"GK800RB low middle", [] { GK800RB(kBlock, kRate, 1.0f).setMidLo(0.0f, false); }, "Debug", "GK800RBPreamp", "setLoMid(0.00, 0)"},
        {"GK800RB volume", [] { GK800RB(kBlock, kRate, 1.0f).setVolume(0.5f, true); }, "Debug", "GK800RBPreamp", "setVolume(0.50, 1)"},
        {"GK800RB boost", [] { GK800RB(kBlock, kRate, 1.0f).setBoost(0.125f, false); }, "Debug", "GK800RBPreamp", "setBoost(0.12, 0)"},
        {"GK800RB boost enable", [] { GK800RB(kBlock, kRate, 1.0f).setBoostEnable(true, true); }, "Debug", "GK800RBPreamp", "setBoostEnable(1, 1)"},
        {"GK800RB low cut", [] { GK800RB(kBlock, kRate, 1.0f).setLoCut(true, true); }, "Debug", "GK800RBPreamp", "setLoCut(1)"},
        {"GK800RB high boost", [] { GK800RB(kBlock, kRate, 1.0f).setHiBoost(true, false); }, "Debug", "GK800RBPreamp", "setHiBoost(1)"},
        {"GK800RB middle contour", [] { GK800RB(kBlock, kRate, 1.0f).setMidContour(false, true); }, "Debug", "GK800RBPreamp", "setMidContour(0)"},
        {"GK800RB KV gain", [] { GK800RBKV(kBlock, kRate, 1.0f).setGain(0.75f, true); }, "Debug", "GK800RBKVPreamp", "setGain(0.75, 1)"},
        {"GK800RB KV boost", [] { GK800RBKV(kBlock, kRate, 1.0f).setBoost(0.25f, false); }, "Debug", "GK800RBKVPreamp", "setBoost(0.25, 0)"},
        {"GK800RB KV high boost", [] { GK800RBKV(kBlock, kRate, 1.0f).setHiBoost(1.0f, false); }, "Debug", "GK800RBKVPreamp", "setHiBoost(1, 0)"},
        {"GK800RB KV low cut", [] { GK800RBKV(kBlock, kRate, 1.0f).setLoCut(true, true); }, "Debug", "GK800RBKVPreamp", "setLoCut(1, 1)"},
        {"GK800RB KV middle contour", [] { GK800RBKV(kBlock, kRate, 1.0f).setMidContour(false, false); }, "Debug", "GK800RBKVPreamp", "setMidContour(0, 0)"},
        // The Ochrel traces each setting under its own tag, then again under its preamp's.
        {"Ochrel gain", [] { Ochrel(kBlock, kRate).setGain(0.25f, true); }, "Debug", "Ochrel", "setGain(0.25, 1)"},
        {"Ochrel gain: the preamp", [] { Ochrel(kBlock, kRate).setGain(0.25f, true); }, "Debug", "OchrelPreamp", "setGain(0.25, 1)"},
        {"Ochrel bass", [] { Ochrel(kBlock, kRate).setBass(0.75f, false); }, "Debug", "Ochrel", "setBass(0.75, 0)"},
        {"Ochrel bass: the preamp", [] { Ochrel(kBlock, kRate).setBass(0.75f, false); }, "Debug", "OchrelPreamp", "setBass(0.75, 0)"},
        {"Ochrel middle", [] { Ochrel(kBlock, kRate).setMid(1.0f, true); }, "Debug", "Ochrel", "setMid(1.00, 1)"},
        {"Ochrel middle: the preamp", [] { Ochrel(kBlock, kRate).setMid(1.0f, true); }, "Debug", "OchrelPreamp", "setMid(1.00, 1)"},
        {"Ochrel middle frequency", [] { Ochrel(kBlock, kRate).setMidfreq(0.5f, false); }, "Debug", "Ochrel", "setMidfreq(0.50, 0)"},
        {"Ochrel middle frequency: the preamp", [] { Ochrel(kBlock, kRate).setMidfreq(0.5f, false); }, "Debug", "OchrelPreamp", "setMidFreq(0.50, 0)"},
        {"Ochrel treble", [] { Ochrel(kBlock, kRate).setTreb(0.0f, true); }, "Debug", "Ochrel", "setTreb(0.00, 1)"},
        {"Ochrel treble: the preamp", [] { Ochrel(kBlock, kRate).setTreb(0.0f, true); }, "Debug", "OchrelPreamp", "setTreble(0.00, 1)"},
        {"Ochrel aural enhancer", [] { Ochrel(kBlock, kRate).setAuralEnhancer(0.125f, false); }, "Debug", "Ochrel", "setAuralEnhancer(0.12, 0)"},
        {"Ochrel aural enhancer: the preamp", [] { Ochrel(kBlock, kRate).setAuralEnhancer(0.125f, false); }, "Debug", "OchrelPreamp", "setAuralEnhancer(0.12, 0)"},
        {"Ochrel transparency", [] { Ochrel(kBlock, kRate).setTransparency(true, false); }, "Debug", "Ochrel", "setTransparency(1, 0)"},
        {"Ochrel transparency: the preamp", [] { Ochrel(kBlock, kRate).setTransparency(true, false); }, "Debug", "OchrelPreamp", "setTransparency(1, 0)"},
        {"Ochrel turbo", [] { Ochrel(kBlock, kRate).setTurbo(false, true); }, "Debug", "Ochrel", "setTurbo(0, 1)"},
        {"Ochrel turbo: the preamp", [] { Ochrel(kBlock, kRate).setTurbo(false, true); }, "Debug", "OchrelPreamp", "setTurbo(0, 1)"},
        {"Ochrel compression", [] { Ochrel(kBlock, kRate).setCompression(0.75f, true); }, "Debug", "Ochrel", "setCompression(0.75)"},
        {"Ochrel master volume", [] { Ochrel(kBlock, kRate).setMasterVolume(1.5f, false); }, "Debug", "Ochrel", "setMasterVolume(1.50, 0)"},
        {"Ochrel bias", [] { Ochrel(kBlock, kRate).devSetBias(0.25f, true); }, "Debug", "Ochrel", "devSetBias(0.25, 1)"},
        {"Ochrel KV gain", [] { OchrelKV(kBlock, kRate, 1.0f).setGain(0.75f, false); }, "Debug", "OchrelKVPreamp", "setGain(0.75, 0)"},
        {"Ochrel KV aural enhancer", [] { OchrelKV(kBlock, kRate, 1.0f).setAuralEnhancer(0.25f, true); }, "Debug", "OchrelKVPreamp", "setAuralEnhancer(0.25, 1)"},
        {"Ochrel KV transparency", [] { OchrelKV(kBlock, kRate, 1.0f).setTransparency(false, true); }, "Debug", "OchrelKVPreamp", "setTransparency(0, 1)"},
        {"Ochrel KV turbo", [] { OchrelKV(kBlock, kRate, 1.0f).setTurbo(true, false); }, "Debug", "OchrelKVPreamp", "setTurbo(1, 0)"},
        {"StudioTubePreamp gain", [] { StudioTubePreamp(kBlock, kRate, 1.0f).setGain(0.25f, true); }, "Debug", "StudioTubePreampPreamp", "setGain(0.25, 1)"},
        {"Rect2 built: the master", [] { Rect2(kBlock, kRate, 1.0f); }, "Debug", "Rect2PowAmp", "setMasterVolume(0.500, 0)"},
        {"Rect2 master volume", [] { Rect2(kBlock, kRate, 1.0f).setMasterVolume(0.125f, true); }, "Debug", "Rect2PowAmp", "setMasterVolume(0.125, 1)"},
        {"Ac30Tb bright", [] { Ac30Tb(kBlock, kRate, 1.0f).setBrightSw(true, false); }, "Debug", "DspUnitAmp", "Bright(internal) set, 1"},
        {"Ac30Tb bright as a float", [] { Ac30Tb(kBlock, kRate, 1.0f).setBrightSw(false, true); }, "Debug", "DspUnitAmp", "Bright(float, internal) set, 0.000000"},
        {"Ac30Tb power amp one sample at a time", [] { Ac30TbPowAmp(kBlock, kRate).processSample(0.5f); }, "Error", "Libraries/dsp4-algorithms/amp/Ac30Tb/Ac30TbPowAmp", "Sample-by-sample calc not implemented currently."},
        // The SVT announces its building under its own tag; its preamp traces what it takes.
        {"SVT built", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLine", "Constructor called"},
        {"SVT KV built", [] { SVTBlueLineKV(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLineKV", "Constructor called"},
        {"SVT built: the preamp's volume", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTPreamp", "setGain(0.50, 1)"},
        {"SVT volume: the preamp", [] { SVTBlueLine(kBlock, kRate, 1.0f).setVolume(0.25f, false); }, "Debug", "SVTPreamp", "setGain(0.25, 0)"},
        {"SVT ultra-hi: the preamp", [] { SVTBlueLine(kBlock, kRate, 1.0f).setUltraHi(true, false); }, "Debug", "SVTPreamp", "setUltraHi(1, 0)"},
        {"SVT ultra-lo: the preamp", [] { SVTBlueLine(kBlock, kRate, 1.0f).setUltraLo("ultra-lo", true); }, "Debug", "SVTPreamp", "setUltraLo(+, 1)"},
        {"SVT bass cut: the preamp", [] { SVTBlueLine(kBlock, kRate, 1.0f).setUltraLo("bass-cut", false); }, "Debug", "SVTPreamp", "setUltraLo(-, 0)"},
        {"JC120 volume: the volume stage", through<JC120>(&IStandardAmpAlgorithmInterface::setGain), "Debug", "RUVO_JC120", "Volume knob = 0.500000"},
        {"Grindel15 gain", [] { Grindel15(kBlock, kRate, 1.0f).setGain(0.25f, true); }, "Debug", "RUVO_Grindel15", "Gain set to , 0.250000"},
        {"Grindel15Med master volume as given", [] { Grindel15Med(kBlock, kRate, 1.0f).setMasterVolume(1.5f, false); }, "Debug", "RUVO_Grindel15", "Master Volume set to , 1.500000"},
        {"Grindel15Med master volume held to 1", [] { Grindel15Med(kBlock, kRate, 1.0f).setMasterVolume(1.5f, false); }, "Debug", "RUVO_Grindel15", "Master Volume set to , 1.000000"},
        {"Grindel15High master volume held to its floor", [] { Grindel15High(kBlock, kRate, 1.0f).setMasterVolume(0.0f, true); }, "Debug", "RUVO_Grindel15", "Master Volume set to , 0.001000"},
    });
}

// The bass amps trace every setting under their own tags, their preamps' gain and their block sag
// supplies' setting under the stages' class names, on building as in the setters.
TEST(AmpLogRecords, BassAmpsTraceTheirSettings) {
    // Most setter rows use a value other than the built one, so the constructor's record cannot
    // stand in for the setter's: the volume is built at 0.5 and set to 0.25. One setting can leave
    // two texts, "Volume set, 0.250000" from the amp and "setGain(0.25, 0)" from its preamp. The
    // supply's setSag(1) counts twice on building, but setDevSag(2) gives a text that building
    // never writes. devSetSag(2) passes no second argument and is traced as "devSetSag(2, 0)", so
    // that argument defaults to false.
    vlx::testing::expectRecords({
        {"Ampeg built: the volume", [] { Ampeg66B15(kBlock, kRate, 1.0f); }, "Debug", "Ampeg66B15", "Volume set, 0.500000"},
        {"Ampeg built: the preamp's gain", [] { Ampeg66B15(kBlock, kRate, 1.0f); }, "Debug", "Ampeg66B15Preamp", "setGain(0.50, 1)"},
        {"Ampeg built: the bass", [] { Ampeg66B15(kBlock, kRate, 1.0f); }, "Debug", "Ampeg66B15", "Bass set, 0.500000"},
        {"Ampeg built: the middle", [] { Ampeg66B15(kBlock, kRate, 1.0f); }, "Debug", "Ampeg66B15", "Mid set, 0.500000"},
        {"Ampeg built: the treble", [] { Ampeg66B15(kBlock, kRate, 1.0f); }, "Debug", "Ampeg66B15", "Treb set, 0.500000"},
        // The supply's constructor selects setting 1, then the amp's selects it again.
        {"Ampeg built: the supply's setting", [] { Ampeg66B15(kBlock, kRate, 1.0f); }, "Debug", "Ampeg66B15PowerSupply", "setSag(1)", 0, 2},
        {"Ampeg volume", [] { Ampeg66B15(kBlock, kRate, 1.0f).setVolume(0.25f, false); }, "Debug", "Ampeg66B15", "Volume set, 0.250000"},
        {"Ampeg volume: the preamp", [] { Ampeg66B15(kBlock, kRate, 1.0f).setVolume(0.25f, false); }, "Debug", "Ampeg66B15Preamp", "setGain(0.25, 0)"},
        {"Ampeg bass", [] { Ampeg66B15(kBlock, kRate, 1.0f).setBass(0.75f, false); }, "Debug", "Ampeg66B15", "Bass set, 0.750000"},
        {"Ampeg middle", [] { Ampeg66B15(kBlock, kRate, 1.0f).setMid(0.125f, true); }, "Debug", "Ampeg66B15", "Mid set, 0.125000"},
        {"Ampeg treble", [] { Ampeg66B15(kBlock, kRate, 1.0f).setTreb(1.0f, false); }, "Debug", "Ampeg66B15", "Treb set, 1.000000"},
        {"Ampeg sag setting", [] { Ampeg66B15(kBlock, kRate, 1.0f).setDevSag(2); }, "Debug", "Ampeg66B15PowerSupply", "setSag(2)"},
        {"Ampeg KV built: the bass", [] { Ampeg66B15KVACD(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Ampeg66B15KVACD", "Bass set, 0.500000"},
        {"Ampeg KV built: the middle", [] { Ampeg66B15KVACD(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Ampeg66B15KVACD", "Mid set, 0.500000"},
        {"Ampeg KV built: the treble", [] { Ampeg66B15KVACD(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Ampeg66B15KVACD", "Treb set, 0.500000"},
        {"Ampeg KV built: the bass jack", [] { Ampeg66B15KVACD(kBlock, kRate, 1.0f); }, "Debug", "RUVO_Ampeg66B15KVACD", "setInputJack, bass"},
        {"Ampeg KV built: the supply's setting", [] { Ampeg66B15KVACD(kBlock, kRate, 1.0f); }, "Debug", "Ampeg66B15KVPowerSupply", "setSag(1)", 0, 2},
        {"Ampeg KV gain", [] { Ampeg66B15KVACD(kBlock, kRate, 1.0f).setGain(0.25f, true); }, "Debug", "RUVO_Ampeg66B15KVACD", "Volume set, 0.250000"},
        {"Ampeg KV gain: the preamp", [] { Ampeg66B15KVACD(kBlock, kRate, 1.0f).setGain(0.25f, true); }, "Debug", "Ampeg66B15KVPreamp", "setGain(0.25, 1)"},
        {"Ampeg KV treble", [] { Ampeg66B15KVACD(kBlock, kRate, 1.0f).setTreb(0.0f, false); }, "Debug", "RUVO_Ampeg66B15KVACD", "Treb set, 0.000000"},
        {"SVT built: the sag", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLine", "devSetSag(1, 0)"},
        {"SVT built: the supply's setting", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTPowerSupply", "setSag(1)", 0, 2},
        {"SVT built: the bias", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLine", "devSetBias(0.000000, 0)"},
        {"SVT built: the middle frequency", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLine", "devSetMidfreq(800.000000, 0)"},
        {"SVT built: the volume", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLine", "setVolume(0.500000, 1)"},
        {"SVT built: the bass", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLine", "setBass(0.500000, 1)"},
        {"SVT built: the middle", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLine", "setMid(0.500000, 1)"},
        {"SVT built: the treble", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLine", "setTreb(0.500000, 1)"},
        {"SVT built: ultra-lo off", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLine", "setUltraLo(off, 1)"},
        {"SVT built: ultra-lo off at the preamp", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTPreamp", "setUltraLo(0, 1)"},
        {"SVT built: the middle setting", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLine", "setMidFreqLowMidHi(1, 1)"},
        {"SVT built: ultra-hi off", [] { SVTBlueLine(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLine", "setUltraHi(0, 1)"},
        {"SVT KV built: ultra-hi off", [] { SVTBlueLineKV(kBlock, kRate, 1.0f); }, "Debug", "SVTBlueLineKV", "setUltraHi(0, 1)"},
        {"SVT volume", [] { SVTBlueLine(kBlock, kRate, 1.0f).setVolume(0.25f, false); }, "Debug", "SVTBlueLine", "setVolume(0.250000, 0)"},
        {"SVT KV volume", [] { SVTBlueLineKV(kBlock, kRate, 1.0f).setVol(0.75f, false); }, "Debug", "SVTBlueLineKV", "setVol(0.750000, 0)"},
        {"SVT KV volume: the preamp", [] { SVTBlueLineKV(kBlock, kRate, 1.0f).setVol(0.75f, false); }, "Debug", "SVTPreamp", "setGain(0.75, 0)"},
        {"SVT bass", [] { SVTBlueLine(kBlock, kRate, 1.0f).setBass(1.0f, false); }, "Debug", "SVTBlueLine", "setBass(1.000000, 0)"},
        {"SVT KV middle", [] { SVTBlueLineKV(kBlock, kRate, 1.0f).setMid(0.0f, false); }, "Debug", "SVTBlueLineKV", "setMid(0.000000, 0)"},
        {"SVT treble", [] { SVTBlueLine(kBlock, kRate, 1.0f).setTreb(0.25f, true); }, "Debug", "SVTBlueLine", "setTreb(0.250000, 1)"},
        {"SVT middle setting", [] { SVTBlueLine(kBlock, kRate, 1.0f).setMidFreqLowMidHi("3", false); }, "Debug", "SVTBlueLine", "setMidFreqLowMidHi(3, 0)"},
        {"SVT ultra-lo", [] { SVTBlueLine(kBlock, kRate, 1.0f).setUltraLo("bass-cut", false); }, "Debug", "SVTBlueLine", "setUltraLo(bass-cut, 0)"},
        {"SVT KV ultra-hi", [] { SVTBlueLineKV(kBlock, kRate, 1.0f).setUltraHi(true, false); }, "Debug", "SVTBlueLineKV", "setUltraHi(1, 0)"},
        {"SVT sag setting", [] { SVTBlueLine(kBlock, kRate, 1.0f).devSetSag(2); }, "Debug", "SVTBlueLine", "devSetSag(2, 0)"},
        {"SVT sag setting: the supply", [] { SVTBlueLine(kBlock, kRate, 1.0f).devSetSag(2); }, "Debug", "SVTPowerSupply", "setSag(2)"},
        {"SVT bias", [] { SVTBlueLine(kBlock, kRate, 1.0f).devSetBias(0.25f); }, "Debug", "SVTBlueLine", "devSetBias(0.250000, 0)"},
        {"SVT KV middle frequency", [] { SVTBlueLineKV(kBlock, kRate, 1.0f).devSetMidfreq(440.0f); }, "Debug", "SVTBlueLineKV", "devSetMidfreq(440.000000, 0)"},
    });
}

// The amps' tone stacks trace each knob with the value its taper gives and the panel's 1 + 9 x knob.
TEST(AmpLogRecords, ToneStacksTraceTheirKnobs) {
    using I = IStandardAmpAlgorithmInterface;
    // The stacks differ in whether they trace the knob before or after holding it. The 7W3
    // tremolo's speed at 2.0 logs knob=2.000 and panel 1 + 9 x 2 = 19.00, while the Sablin
    // Reverb's bass at 2.0 logs knob=1.000 and 10.00. The Kelderan Reverb 65 traces a treble of
    // 0.5 as 0.534, and its panel follows that: 1 + 9 x 0.534 = 5.81. The BVAlcorn rows give an
    // index of 9 x k instead: 9 x 0.533 = 4.80. CorlanSablin is cast to I&& because its amp is a
    // temporary.
    vlx::testing::expectRecords({
        // The '57 Sablin and the GK 800RB leave these operations to the interface.
        {"CorlanSablin gain", [] { static_cast<I&&>(CorlanSablin(kBlock, kRate)).setGain(0.5f, false); }, "Warn", kInterface, "setGain not implemented"},
        {"CorlanSablin bass", [] { static_cast<I&&>(CorlanSablin(kBlock, kRate)).setBass(0.5f, true); }, "Warn", kInterface, "setBass not implemented"},
        {"CorlanSablin treble", [] { static_cast<I&&>(CorlanSablin(kBlock, kRate)).setTreb(0.5f, false); }, "Warn", kInterface, "setTreb not implemented"},
        {"GK800RB gain", through<GK800RB>(&I::setGain), "Warn", kInterface, "setGain not implemented"},
        {"Kelderan 7W3 built: the volume", [] { Kelderan7W3Tonestack(kBlock, kRate); }, "Debug", "Kelderan7W3Tonestack", "Volume: knob=0.500, value=0.210, panel=5.50"},
        {"Kelderan 7W3 built: the tone", [] { Kelderan7W3Tonestack(kBlock, kRate); }, "Debug", "Kelderan7W3Tonestack", "Treble: knob=0.500, value=0.237, panel=5.50"},
        {"Kelderan 7W3 volume", [] { Kelderan7W3Tonestack(kBlock, kRate).setVolume(1.0f, false); }, "Debug", "Kelderan7W3Tonestack", "Volume: knob=1.000, value=1.000, panel=10.00"},
        {"Kelderan 7W3 tone", [] { Kelderan7W3Tonestack(kBlock, kRate).setTreble(0.0f, true); }, "Debug", "Kelderan7W3Tonestack", "Treble: knob=0.000, value=0.000, panel=1.00"},
        {"Kelderan 7W3 speed at 0", [] { Kelderan7W3Tremolo(kBlock, kRate).setSpeed(0.0f, true); }, "Debug", "Kelderan7W3Tremolo", "Speed: knob=0.000, value=3.020, panel=1.00"},
        {"Kelderan 7W3 speed past 1", [] { Kelderan7W3Tremolo(kBlock, kRate).setSpeed(2.0f, false); }, "Debug", "Kelderan7W3Tremolo", "Speed: knob=2.000, value=9.450, panel=19.00"},
        {"Kelderan 7W3 intensity", [] { Kelderan7W3Tremolo(kBlock, kRate).setIntensity(0.5f, false); }, "Debug", "Kelderan7W3Tremolo", "Intensity: knob=0.500, value=0.455, panel=5.50"},
        {"Alcorn bass", [] { AlcornVibratoTonestack(kBlock, kRate).setBass(1.0f, true); }, "Debug", "AlcornVibratoTonestack", "Bass: knob=1.000, value=0.625, panel=10.00"},
        {"Alcorn middle", [] { AlcornVibratoTonestack(kBlock, kRate).setMiddle(0.0f, false); }, "Debug", "AlcornVibratoTonestack", "Middle: knob=0.000, value=0.001, panel=1.00"},
        {"Alcorn treble", [] { AlcornVibratoTonestack(kBlock, kRate).setTreble(0.5f, true); }, "Debug", "AlcornVibratoTonestack", "Treble: knob=0.500, value=0.254, panel=5.50"},
        {"Alcorn volume", [] { AlcornVibratoTonestack(kBlock, kRate).setVolume(1.0f, false); }, "Debug", "AlcornVibratoTonestack", "Volume: knob=1.000, value=1.000, panel=10.00"},
        {"Alcorn volume: the bright cap", [] { AlcornVibratoTonestack(kBlock, kRate).setVolume(1.0f, false); }, "Debug", "AlcornVibratoPreampVolumeBrightCap", "knob=1.000, gain=0.0dB, freq=16000Hz, panel=10.00"},
        {"Alcorn tone stack bright", [] { AlcornVibratoTonestack(kBlock, kRate).setBrightSw(true, true); }, "Debug", "AlcornVibratoTonestack", "setBrightSw(1, 1)"},
        {"BVAlcorn amp-only bass", [] { BVAlcornNoFx(kBlock, kRate).setBass(1.0f, true); }, "Debug", "BVAlcornVibratoTonestackNoFx", "Bass: k=0.997, knob=1.000, index=8.97"},
        {"BVAlcorn amp-only middle", [] { BVAlcornNoFx(kBlock, kRate).setMid(0.0f, false); }, "Debug", "BVAlcornVibratoTonestackNoFx", "Middle: k=-0.001, knob=0.000, index=-0.01"},
        {"BVAlcorn amp-only treble", [] { BVAlcornNoFx(kBlock, kRate).setTreb(0.5f, true); }, "Debug", "BVAlcornVibratoTonestackNoFx", "Treble: k=0.533, knob=0.500, index=4.80"},
        {"BVAlcorn amp-only volume", [] { BVAlcornNoFx(kBlock, kRate).setGain(1.0f, false); }, "Debug", "BVAlcornVibratoTonestackNoFx", "Volume: knob=1.000, k=0.996, value=0.73, TPL-Index=7"},
        {"BVAlcorn amp-only volume: the bright cap", [] { BVAlcornNoFx(kBlock, kRate).setGain(1.0f, false); }, "Debug", "BVAlcornVibratoTonestackNoFx", "knob=1.000, gain=-3.5dB, freq=4500Hz, panel=10.00"},
        {"BVAlcorn normal volume", [] { BVAlcornNormal(kBlock, kRate).setVolume(0.5f, false); }, "Debug", "BVAlcornNormalTonestack", "Volume: k=0.529, knob=0.500, index=4.76"},
        {"Kelderan Reverb 65 built: the volume", [] { KelderanReverb65NoFx(kBlock, kRate); }, "Debug", "KelderanReverb65TonestackBright", "Volume: knob=0.000, value=0.000, panel=1.00"},
        {"Kelderan Reverb 65 bass", [] { KelderanReverb65NoFx(kBlock, kRate).setBass(1.0f, true); }, "Debug", "KelderanReverb65TonestackBright", "Bass: knob=1.000, value=1.000, panel=10.00"},
        // The tonestack's constructor sets the treble at 0.5, then the preamp's (or the setter) sets it again.
        {"Kelderan Reverb 65 treble", [] { KelderanReverb65NoFx(kBlock, kRate).setTreb(0.5f, false); }, "Debug", "KelderanReverb65TonestackBright", "Treble: knob=0.534, value=0.270, panel=5.81", 0, 2},
        {"Kelderan Reverb 65 middle", [] { KelderanReverb65TonestackBright(kBlock, kRate).setMiddle(); }, "Debug", "KelderanReverb65TonestackBright", "Middle tonestack value not used"},
        {"Kelderan Reverb 68 built: the treble", [] { KelderanReverb68NoFx(kBlock, kRate); }, "Debug", "KelderanReverb68Tonestack", "Treble: knob=0.500, value=0.200, panel=5.50", 0, 2},
        {"Kelderan Reverb 68 volume", [] { KelderanReverb68NoFx(kBlock, kRate).setVolume(1.0f, true); }, "Debug", "KelderanReverb68Tonestack", "Volume: knob=1.000, value=0.760, panel=10.00"},
        {"Kelderan Reverb 68 middle", [] { KelderanReverb68Tonestack(kBlock, kRate).setMiddle(); }, "Debug", "KelderanReverb68Tonestack", "Middle tonestack value not used"},
        {"Sablin Reverb amp-only volume", [] { SablinReverb65NoFx(kBlock, kRate).setGain(1.0f, true); }, "Debug", "SablinReverb65VibratoTonestackNoFx", "Volume: knob=1.000, value=1.000, panel=10.00"},
        {"Sablin Reverb amp-only volume: the bright cap", [] { SablinReverb65NoFx(kBlock, kRate).setGain(1.0f, true); }, "Debug", "SablinReverb65PreampStage3BrightCap", "knob=1.000, gain=0.0dB, freq=16000Hz, panel=10.000"},
        {"Sablin Reverb amp-only bass", [] { SablinReverb65NoFx(kBlock, kRate).setBass(2.0f, false); }, "Debug", "SablinReverb65VibratoTonestackNoFx", "Bass: knob=1.000, value=0.600, panel=10.00"},
        {"Sablin Reverb normal treble", [] { SablinReverb65Normal(kBlock, kRate).setTreb(0.0f, true); }, "Debug", "SablinReverb65Tonestack", "Treble: knob=0.000, value=0.000, panel=1.00"},
    });
}

// The six Corvint channels trace their building and every setter under their own tags.
template <typename Amp> std::vector<vlx::testing::ExpectedRecord> corvintRows(const std::string& tag) {
    // Ten rows for each channel, built from block size and rate alone. The tag serves three times:
    // as the record's tag, in the "()" text the constructor logs, and as the only thing that tells
    // channels apart, since the row names are the same for all. Values are printed to two places
    // as given: 1.5 is not held to 1, and 0.125, which a float holds exactly, is a tie that rounds
    // to the even digit and prints 0.12. The ASSERT in the reset row works because the lambda
    // returns nothing.
    return {
        {"built: its name", [] { Amp(kBlock, kRate); }, "Debug", tag, tag + "()"},
        {"built: its reset", [] { Amp(kBlock, kRate); }, "Debug", tag, "reset()"},
        // Once as built, once by the call; the inner capture holds the call to one record.
        {"reset", [] { Amp amp(kBlock, kRate); vlx::testing::LogCapture c; amp.reset(); ASSERT_EQ(c.records().size(), 1u); }, "Debug", tag, "reset()", 0, 2},
        {"gain", [] { Amp(kBlock, kRate).setGain(0.25f, true); }, "Debug", tag, "setGain(0.25, 1)"},
        {"low", [] { Amp(kBlock, kRate).setLow(0.75f, false); }, "Debug", tag, "setLow(0.75, 0)"},
        {"middle", [] { Amp(kBlock, kRate).setMid(1.0f, true); }, "Debug", tag, "setMid(1.00, 1)"},
        {"high", [] { Amp(kBlock, kRate).setHigh(0.0f, false); }, "Debug", tag, "setHigh(0.00, 0)"},
        {"volume", [] { Amp(kBlock, kRate).setVolume(0.5f, true); }, "Debug", tag, "setVolume(0.50, 1)"},
        {"presence", [] { Amp(kBlock, kRate).setPresence(0.125f, false); }, "Debug", tag, "setPresence(0.12, 0)"},
        {"resonance", [] { Amp(kBlock, kRate).setResonance(1.5f, true); }, "Debug", tag, "setResonance(1.50, 1)"},
    };
}

// All the channels are checked in one run of one table, six times ten rows. A new channel needs
// one more entry in the list below and no new rows, provided that its class has the same setters
// and traces them in the same form.
TEST(AmpLogRecords, CorvintChannelsTraceTheirSetters) {
    // Collects the rows of all the channels before anything runs. Building the rows makes no amp:
    // each holds a call that constructs its own channel when expectRecords gets to it, so the
    // order in which the parts are added has no effect on what they log.
    std::vector<vlx::testing::ExpectedRecord> rows;
    // The class is named in angle brackets because it cannot be deduced: the only argument is a
    // text. Class and text have to be kept in step by hand, since the text is expected both as the
    // tag and as the constructor's "CorvintAmp6L6Blue()"; a pair that does not match compiles and
    // then fails at run time. All the entries are vectors of the same type, which is what lets the
    // braced list be looped over, and the list lives until the loop ends.
    for (auto part : {corvintRows<CorvintAmp6L6Blue>("CorvintAmp6L6Blue"),
                      corvintRows<CorvintAmp6L6BlueHalf>("CorvintAmp6L6BlueHalf"),
                      corvintRows<CorvintAmp6L6Green>("CorvintAmp6L6Green"),
                      corvintRows<CorvintAmp6L6GreenHalf>("CorvintAmp6L6GreenHalf"),
                      corvintRows<CorvintAmp6L6Red>("CorvintAmp6L6Red"),
                      corvintRows<CorvintAmp6L6RedHalf>("CorvintAmp6L6RedHalf")}) {
        // Appends copies, so the rows stay valid once part is gone at the end of each turn. The
        // channels keep the order of the list, and inside a channel the rows keep the order in
        // corvintRows, from building to resonance.
        rows.insert(rows.end(), part.begin(), part.end());
    }
    // Called once, after the loop, with all sixty rows. The other tests hand their rows over as a
    // braced list; here they are joined first, so that the six channels are still one table.
    vlx::testing::expectRecords(rows);
}

// The input jack's own texts are taken without a warning.
TEST(AmpLogRecords, AmpegInputJackPositionsWarnOfNothing) {
    // Built before the capture starts, and on purpose in that order: the constructor traces its
    // level, its sag row and its jack, and none of that belongs to the two calls under test. The
    // capture then holds just what the setInputJack calls below write.
    Ampeg66B15 amp(kBlock, kRate, 1.0f);
    // Collects records from here to the end of the test. It is used directly, not through
    // expectRecords, because the tables can ask for a record to be there, while this test asks
    // that a kind of record is absent.
    vlx::testing::LogCapture capture;
    // The spelling matters: "guitar" in lower case is one of the amp's own jacks, while "Guitar"
    // is expected to give the warning "invalid inputJack, Guitar" in the first table. A caller has
    // to pass the text exactly.
    amp.setInputJack("guitar");
    // The constructor already selects this jack, as its trace "setInputJack, bass" shows in the
    // first table. Coming after "guitar", the call is a real change back and not a repeat of the
    // setting the amp was built with.
    amp.setInputJack("bass");
    // Looks at each record of both calls, since either text could be the one refused. Debug traces
    // of the jack may be among them and are allowed. With no records at all the loop does nothing
    // and the test passes: it asks for silence about the texts, not for a trace.
    for (const auto& record : capture.records()) {
        // Compares the level alone, so a change in the wording of the warning cannot hide one from
        // this test. The described record is added to the message because the level by itself
        // would not tell which of the two jack texts was refused.
        EXPECT_NE(record.level, "Warn") << describe(record);
    }
}

// Every levelled record of the amp algorithms is followed by a flush of standard output: each of the
// interface's sixteen default setters and the Ampeg amps' unknown input jack. An Ampeg built and
// given one of its own jacks flushes nothing.
TEST(AmpLogRecords, WarningsFlushStandardOutput) {
    using vlx::testing::flushesStandardOutput;
    using S = StandardAmpAlgorithmInterface;
    // The first sixteen cases call the default bodies on the plain interface class, which needs no
    // block size, rate or level, so no amp's constructor can log or flush anything in them. The
    // remaining three go through real amps: an operation the Ampeg leaves to the interface, and a
    // jack text each Ampeg form does not know. setSag gets an int and setBrightSw a bool, as their
    // signatures ask. A new operation with a default body that warns needs its own line here.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"setGain", [] { S().setGain(0.5f, false); }},
        {"setBass", [] { S().setBass(0.5f, false); }},
        {"setMid", [] { S().setMid(0.5f, false); }},
        {"setMidLo", [] { S().setMidLo(0.5f, false); }},
        {"setMidHi", [] { S().setMidHi(0.5f, false); }},
        {"setMidfreq", [] { S().setMidfreq(0.5f, false); }},
        {"setTreb", [] { S().setTreb(0.5f, false); }},
        {"setBias", [] { S().setBias(0.5f, false); }},
        {"setSag", [] { S().setSag(1, false); }},
        {"setMasterVolume", [] { S().setMasterVolume(0.5f, false); }},
        {"setPresence", [] { S().setPresence(0.5f, false); }},
        {"setBlend", [] { S().setBlend(0.5f, false); }},
        {"setGain2", [] { S().setGain2(0.5f, false); }},
        {"setCut", [] { S().setCut(0.5f, false); }},
        {"setBrightSw", [] { S().setBrightSw(true, false); }},
        {"setBodyLevel", [] { S().setBodyLevel(0.5f, false); }},
        {"Ampeg blend, left to the interface", through<Ampeg66B15>(&IStandardAmpAlgorithmInterface::setBlend)},
        {"Ampeg input jack unknown", [] { Ampeg66B15(kBlock, kRate, 1.0f).setInputJack("Guitar"); }},
        {"Ampeg KV input jack unknown", [] { Ampeg66B15KVACD(kBlock, kRate, 1.0f).setInputJack("keyboard"); }},
    };
    // Binds by reference, so the stored calls are not copied. Each case makes its own object
    // inside the call, so the flush seen for one setter cannot come from the one before it.
    for (const auto& [name, call] : cases) {
        // An EXPECT and not an ASSERT, so one setter without a flush does not hide the others: all
        // nineteen cases are tried, and the name says which ones failed.
        EXPECT_TRUE(flushesStandardOutput(call)) << name;
    }
    // The counterpart of the cases above: the same class and the same call, with "guitar" in place
    // of "Guitar". Building the amp writes several Debug records, and still no flush is expected.
    // The flush seen in the unknown jack case therefore comes from the warning and not from the
    // amp's construction or its traces.
    EXPECT_FALSE(flushesStandardOutput([] { Ampeg66B15(kBlock, kRate, 1.0f).setInputJack("guitar"); }));
    // The same check for the KV form, which is a class of its own with its own source and tag, so
    // the result for the plain Ampeg does not cover it. The jack is "bass" this time, the one the
    // amp also selects while it is built, so neither that first selection nor the repeated one may
    // flush.
    EXPECT_FALSE(flushesStandardOutput([] { Ampeg66B15KVACD(kBlock, kRate, 1.0f).setInputJack("bass"); }));
}

} // namespace
