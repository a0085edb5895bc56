#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "LogCapture.h"

#include "amp/Alcorn/Alcorn.h"
#include "amp/Ampeg66B15/Ampeg66B15.h"
#include "amp/Ampeg66B15KV/Ampeg66B15KVACD.h"
#include "amp/BVAlcornNoFx/BVAlcornNoFx.h"
#include "amp/BVAlcornNormal/BVAlcornNormal.h"
#include "amp/BVDrovinV3/BVDrovinV3.h"
#include "amp/Grindel15/Grindel15.h"
#include "amp/Grindel15High/Grindel15High.h"
#include "amp/Grindel15Med/Grindel15Med.h"
#include "amp/JC120/JC120.h"
#include "amp/Jcm800/Jcm800.h"
#include "amp/Kdz3/Kdz3.h"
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
#include "amp/SVTBlueLine/SVTBlueLine.h"
#include "amp/SVTBlueLine/SVTBlueLineKV.h"
#include "amp/SuperDorrick/SuperDorrick.h"
#include "amp/SuperDorrick/SuperDorrickVintage.h"
#include "amp/SuperDorrickKV/SuperDorrickKVVintageACD.h"
#include "amp/Umbrin/Umbrin.h"
#include "amp/UberschallKV/UberschallKV.h"
#include "amp/Ubershall/Uberschall.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;

const std::string kInterface = "Libraries/dsp4-algorithms/amp/common/StandardAmpAlgorithmInterface";

// An operation of the amp interface called through the interface on an amp built for the row.
template <typename Amp> std::function<void()> through(void (IStandardAmpAlgorithmInterface::*operation)(float, bool)) {
    return [=] {
        Amp amp(kBlock, kRate, 1.0f);
        IStandardAmpAlgorithmInterface& amplifier = amp;
        (amplifier.*operation)(0.5f, false);
    };
}

// The amps' records: the interface's operations an amp leaves to it warn that they are not
// implemented; a text setting an amp does not know is a warning or an error of its source. The Mark
// IIC traces every setting its stages take; its preamp traces under the AB amp's tag in either amp.
TEST(AmpLogRecords, OperationsLogTheirRecords) {
    using I = IStandardAmpAlgorithmInterface;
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
             MonsterLite amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"Plexi87 master volume", through<Plexi87>(&I::setMasterVolume), "Warn", kInterface, "setMasterVolume not implemented"},
        {"Plexi87 low middle", through<Plexi87>(&I::setMidLo), "Warn", kInterface, "setMidLo not implemented"},
        {"Plexi87 high middle", through<Plexi87>(&I::setMidHi), "Warn", kInterface, "setMidHi not implemented"},
        {"Plexi87 middle frequency", through<Plexi87>(&I::setMidfreq), "Warn", kInterface, "setMidfreq not implemented"},
        {"Plexi87 second gain", through<Plexi87>(&I::setGain2), "Warn", kInterface, "setGain2 not implemented"},
        {"Plexi87 cut", through<Plexi87>(&I::setCut), "Warn", kInterface, "setCut not implemented"},
        {"Plexi87 body level", through<Plexi87>(&I::setBodyLevel), "Warn", kInterface, "setBodyLevel not implemented"},
        {"Plexi87 gain above 1", [] { Plexi87(kBlock, kRate, 1.0f).setGain(1.3f, false); }, "Error", "Libraries/dsp4-math/OneDli", "ctrl has invalid value = 1.300000"},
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
             Rect2 amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"Or120 bright switch",
         [] {
             Or120 amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"Plexi87 bright switch",
         [] {
             Plexi87 amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"Kdz3 bright switch",
         [] {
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
             LinearGain amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setSag(1, false);
         },
         "Warn", kInterface, "setSag not implemented"},
        {"LinearGain bright switch",
         [] {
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
             Jcm800 amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setBrightSw(true, false);
         },
         "Warn", kInterface, "setBrightSw not implemented"},
        {"JC120 sag",
         [] {
             JC120 amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setSag(1, false);
         },
         "Warn", kInterface, "setSag not implemented"},
        {"JC120 bright switch",
         [] {
             JC120 amp(kBlock, kRate, 1.0f);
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
             BVDrovinV3 amp(kBlock, kRate, 1.0f);
             static_cast<IStandardAmpAlgorithmInterface&>(amp).setSag(1, false);
         },
         "Warn", kInterface, "setSag not implemented"},
        {"BVDrovinV3 bright switch",
         [] {
             BVDrovinV3 amp(kBlock, kRate, 1.0f);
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
        {"Grindel15 gain above 1", [] { Grindel15(kBlock, kRate, 1.0f).setGain(1.5f, false); }, "Error", "Libraries/dsp4-math/OneDli", "ctrl has invalid value = 1.500000"},
        {"Grindel15High gain below 0", [] { Grindel15High(kBlock, kRate, 1.0f).setGain(-0.5f, true); }, "Error", "Libraries/dsp4-math/OneDli", "ctrl has invalid value = -0.500000"},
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

// The input jack's own texts are taken without a warning.
TEST(AmpLogRecords, AmpegInputJackPositionsWarnOfNothing) {
    Ampeg66B15 amp(kBlock, kRate, 1.0f);
    vlx::testing::LogCapture capture;
    amp.setInputJack("guitar");
    amp.setInputJack("bass");
    for (const auto& record : capture.records()) {
        EXPECT_NE(record.level, "Warn") << describe(record);
    }
}

} // namespace
