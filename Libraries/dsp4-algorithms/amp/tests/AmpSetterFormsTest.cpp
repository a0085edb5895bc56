// The call form of each model setter that the amp units reach directly. A unit's handler passes
// the knob alone to a setter that takes no flag (the switch acts at once or glides on its own)
// and the value with its init flag to one that takes it, so a setter that gains or loses its
// flag changes what the unit's handlers must pass. Each row fails to build when a form moves.
#include <string>
#include <type_traits>
#include <utility>

#include "amp/AC30/AC30Brilliant.h"
#include "amp/AC30/AC30Normal.h"
#include "amp/AC30/AC30PowerAmp.h"
#include "amp/AcousticSim/AcousticSim.h"
#include "amp/AcousticSimKV/AcousticSimKV.h"
#include "amp/Alcorn/Alcorn.h"
#include "amp/Alcorn/AlcornVibratoToneCircuit.h"
#include "amp/Ampeg66B15/Ampeg66B15.h"
#include "amp/Ampeg66B15KV/Ampeg66B15KVACD.h"
#include "amp/BE100/BE100.h"
#include "amp/BV59Dorrick/BV59Dorrick.h"
#include "amp/BVAlcornNoFx/BVAlcornNoFx.h"
#include "amp/BVAlcornNormal/BVAlcornNormal.h"
#include "amp/BVCust59Dorrick/BVCust59Dorrick.h"
#include "amp/BVDorrickTV/BVDorrickTV.h"
#include "amp/BVDrovinV3/BVDrovinV3.h"
#include "amp/BVWrennet57/BVWrennet57.h"
#include "amp/common/AmpVibrato.h"
#include "amp/common/BV59DorrickNetworks.h"
#include "amp/common/CorvintPowerAmp.h"
#include "amp/common/CorvintPreamps.h"
#include "amp/common/DiezelVh4Ch3PowerAmp.h"
#include "amp/common/DualRectifierPowerAmp.h"
#include "amp/common/Grindel15Core.h"
#include "amp/common/JTM45PowerAmp.h"
#include "amp/common/JTM45TremoloStage.h"
#include "amp/common/JTM45VolumeNetwork.h"
#include "amp/common/Kdz100SPowerSection.h"
#include "amp/common/Kdz100SToneNetwork.h"
#include "amp/common/KelderanReverbStages.h"
#include "amp/common/MarshallPlexiPowerAmp.h"
#include "amp/common/PowerSupply.h"
#include "amp/common/PowerSupply2.h"
#include "amp/common/PushbuttonFilter.h"
#include "amp/common/PushbuttonFilters.h"
#include "amp/common/SablinReverb65Stages.h"
#include "amp/Corvint/CorvintAmp6L6Blue.h"
#include "amp/Corvint/CorvintAmp6L6BlueHalf.h"
#include "amp/Corvint/CorvintAmp6L6Green.h"
#include "amp/Corvint/CorvintAmp6L6GreenHalf.h"
#include "amp/Corvint/CorvintAmp6L6Red.h"
#include "amp/Corvint/CorvintAmp6L6RedHalf.h"
#include "amp/DiezelVh4Ch3/DiezelVh4Ch3.h"
#include "amp/DorrickTVKV/DorrickTVKV.h"
#include "amp/DrovinV2KV/DrovinV2KV.h"
#include "amp/DrovinV3/DrovinV3Lite.h"
#include "amp/DualRectifier/DualRectifier.h"
#include "amp/Ga15Rvt/Ga15Rvt.h"
#include "amp/Grindel15/Grindel15.h"
#include "amp/Grindel15High/Grindel15High.h"
#include "amp/Grindel15Med/Grindel15Med.h"
#include "amp/GK800RB/GK800RB.h"
#include "amp/GK800RBKV/GK800RBKV.h"
#include "amp/HarwickDrive/HarwickDrive.h"
#include "amp/HiwattDR103CanMod/HiwattDR103CanMod.h"
#include "amp/JC120/JC120.h"
#include "amp/JCM800BVS/JCM800BVS.h"
#include "amp/JTM45Head/JTM45Head.h"
#include "amp/JTM45TremCombo/JTM45TremCombo.h"
#include "amp/Jubilee/JubileeClip.h"
#include "amp/Jubilee/JubileeLead.h"
#include "amp/Kdz100S/Kdz100SBlue.h"
#include "amp/Kdz100S/Kdz100SGreen.h"
#include "amp/Kdz100S/Kdz100SRed.h"
#include "amp/Kelderan7W3/Kelderan7W3.h"
#include "amp/KelderanReverb65BVS/KelderanReverb65BVS.h"
#include "amp/KelderanReverb65NoFx/KelderanReverb65NoFx.h"
#include "amp/KelderanReverb68BVS/KelderanReverb68BVS.h"
#include "amp/KelderanReverb68NoFx/KelderanReverb68NoFx.h"
#include "amp/Lirrow/Lirrow.h"
#include "amp/MarshallPlexi/MarshallPlexi.h"
#include "amp/MarkIIC/MarkIICClassA.h"
#include "amp/MarkIIC/MarkIICClassAB.h"
#include "amp/Morvel65/Morvel65.h"
#include "amp/MorvelReverb65NoFx/MorvelReverb65NoFx.h"
#include "amp/MorvelReverb65Normal/MorvelReverb65Normal.h"
#include "amp/MorvelReverb65VibratoBVS/MorvelReverb65VibratoBVS.h"
#include "amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIII.h"
#include "amp/Ochrel/Ochrel.h"
#include "amp/OchrelKV/OchrelKV.h"
#include "amp/PellumIV/PellumIV.h"
#include "amp/PellumIVZUV/PellumIVZUV.h"
#include "amp/SLO100/SLO100.h"
#include "amp/SVTBlueLine/SVTBlueLine.h"
#include "amp/SVTBlueLine/SVTBlueLineKV.h"
#include "amp/SablinReverb65IvrelVibratoBVS/SablinReverb65IvrelVibratoBVS.h"
#include "amp/SablinReverb65VibratoBVS/SablinReverb65VibratoBVS.h"
#include "amp/SablinReverb68CustomBVS/SablinReverb68CustomBVS.h"
#include "amp/SeprenSablin61/SeprenSablin61.h"
#include "amp/SuperDorrick/SuperDorrick.h"
#include "amp/SuperDorrick/SuperDorrickVintage.h"
#include "amp/SuperDorrickKV/SuperDorrickKVVintageACD.h"
#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "amp/DR103/DR103.h"
#include "amp/HiwattDR103CanMod/HiwattDR103CanModStages.h"
#include "amp/Kelderan65/Kelderan65.h"
#include "amp/Kelderan7W3/Kelderan7W3Stages.h"
#include "amp/MarkIIC/MarkIICStages.h"
#include "amp/MarshallPlexi/MarshallPlexiPreamp.h"
#include "amp/Monster/MonsterLite.h"
#include "amp/Ochrel/OchrelNetworks.h"
#include "amp/Or120/Or120.h"
#include "amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIIIFilters.h"
#include "amp/Plexi87/Plexi87.h"
#include "amp/Quenby/Quenby.h"
#include "amp/Rect2/Rect2.h"
#include "amp/Silvertone/Silvertone.h"
#include "amp/SLO100/SLO100DepthPresenceFF.h"
#include "amp/SLO100/SLO100Stages.h"
#include "amp/StudioTubePreamp/StudioTubePreamp.h"
#include "amp/BVAlcornVibratoBVS/BVAlcornVibratoBVS.h"
#include "amp/CorlanSablin/CorlanSablin.h"
#include "amp/Halvard/Halvard.h"
#include "amp/SablinReverb65IvrelVibratoBVSNoFx/SablinReverb65IvrelVibratoBVSNoFx.h"
#include "amp/SablinReverb65NoFx/SablinReverb65NoFx.h"
#include "amp/SablinReverb65Normal/SablinReverb65Normal.h"
#include "amp/SablinReverb68CustomBVSNoFx/SablinReverb68CustomBVSNoFx.h"

namespace {

// The alias spells a pointer to a non-const member function that returns void, and std::is_same_v
// compares it exactly: owner class, parameter types, return type and, since C++17, noexcept all
// count. Setter<JC120, bool> is void (JC120::*)(bool), so a setBright that gained an init flag
// would no longer match. Default arguments are not part of the type, and a second overload of a
// setter's name makes its address ambiguous inside decltype, which also stops the build.
template <class Owner, class... Args>
using Setter = void (Owner::*)(Args...);

// Amp serves both as the class the setters are looked up in and as the owner in the expected type,
// so each amp must declare these seven itself. A setter moved up to a base keeps working for
// callers but takes the base as its owner, and the constant turns false. Nothing is checked until
// a static_assert names a class; a missing setter is then a hard error and not a false value.
template <class Amp>
constexpr bool corvintKnobsTakeTheFlag =
    std::is_same_v<decltype(&Amp::setGain), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setLow), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setMid), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setHigh), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setVolume), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setPresence), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setResonance), Setter<Amp, float, bool>>;

// The six results are joined into one value, so a failed assertion names the amp and not the knob;
// comparing the setters with this list finds the one that moved.
template <class Amp>
constexpr bool dualRectifierKnobsTakeTheFlag =
    std::is_same_v<decltype(&Amp::setMaster), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setTreb), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setMid), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setBass), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setPresence), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setGain), Setter<Amp, float, bool>>;

// Here the tone knobs are spelled setMiddle and setTreble, and setDeep takes a float because it is
// a knob on this amp. The same name takes a bool on HarwickDrive and on the Mark IIC classes, so
// the parameter type matters: a float passed to a bool parameter converts silently, and 0.3 would
// arrive as true.
template <class Amp>
constexpr bool diezelKnobsTakeTheFlag =
    std::is_same_v<decltype(&Amp::setGain), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setBass), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setMiddle), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setTreble), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setVolume), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setPresence), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setDeep), Setter<Amp, float, bool>>;

// The JTM45 head's knobs take the value by const reference with the flag; Owner declares them.
template <class Amp, class Owner>
constexpr bool jtm45KnobsTakeTheFlag =
    std::is_same_v<decltype(&Amp::setBrightVolume), Setter<Owner, const float&, bool>> &&
    std::is_same_v<decltype(&Amp::setNormalVolume), Setter<Owner, const float&, bool>> &&
    std::is_same_v<decltype(&Amp::setTreble), Setter<Owner, const float&, bool>> &&
    std::is_same_v<decltype(&Amp::setBass), Setter<Owner, const float&, bool>> &&
    std::is_same_v<decltype(&Amp::setMiddle), Setter<Owner, const float&, bool>> &&
    std::is_same_v<decltype(&Amp::setPresence), Setter<Owner, const float&, bool>>;

// The Mark IIC switches act alone (bass shift and deep inverted); the graphic-EQ bands take their
// value in dB with the flag, which they ignore (they always glide). Owner declares them.
template <class Amp, class Owner>
constexpr bool markIICSwitchesAloneBandsWithTheFlag =
    std::is_same_v<decltype(&Amp::setBright), Setter<Owner, bool>> &&
    std::is_same_v<decltype(&Amp::setBassShift), Setter<Owner, bool>> &&
    std::is_same_v<decltype(&Amp::setTrebShift), Setter<Owner, bool>> &&
    std::is_same_v<decltype(&Amp::setDeep), Setter<Owner, bool>> &&
    std::is_same_v<decltype(&Amp::setEnableGEQ), Setter<Owner, bool>> &&
    std::is_same_v<decltype(&Amp::setLowGEQ), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setLowMidGEQ), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setMidGEQ), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setHighMidGEQ), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setHighGEQ), Setter<Owner, float, bool>>;

// The Kdz 100S channels: seven knobs with the flag, the speaker-impedance switch alone.
template <class Amp>
constexpr bool kdz100sKnobsTakeTheFlagTheSwitchActsAlone =
    std::is_same_v<decltype(&Amp::setGain), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setVolume), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setBass), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setMid), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setTreb), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setPresence), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setResonance), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setSpeakerImpedanceEnable), Setter<Amp, bool>>;

// The input knob is called setPreamp on this class, where the amp interface says setGain. The
// class is no interface algorithm, so nothing else ties the two names together.
template <class Amp>
constexpr bool jcm800bvsKnobsTakeTheFlag =
    std::is_same_v<decltype(&Amp::setPreamp), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setBass), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setMid), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setTreb), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setMasterVolume), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setPresence), Setter<Amp, float, bool>>;

} // namespace

// The amp interface: every operation takes the value and the init flag (the sag row as an int, the
// bright switch as a bool); an algorithm's override keeps the form, so these rows hold its setters too.
using AmpInterface = IStandardAmpAlgorithmInterface;
// These rows name the interface itself as owner, so the operations must be declared there and not
// in a base of it. Changing a row means changing the overrides with it: an override must repeat
// the parameter list, and one left behind without the override keyword becomes a separate function
// that hides the new one.
static_assert(std::is_same_v<decltype(&AmpInterface::setGain), Setter<AmpInterface, float, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setBass), Setter<AmpInterface, float, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setMid), Setter<AmpInterface, float, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setMidLo), Setter<AmpInterface, float, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setMidHi), Setter<AmpInterface, float, bool>>);
// The f in setMidfreq is lower case here. C++ names are case-sensitive, so the setMidFreq rows
// further down, on SuperDorrick and the Ochrel sections, check other functions that neither
// override nor hide this one.
static_assert(std::is_same_v<decltype(&AmpInterface::setMidfreq), Setter<AmpInterface, float, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setTreb), Setter<AmpInterface, float, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setBias), Setter<AmpInterface, float, bool>>);
// The sag setting is a row number and not a knob value, hence the int; a fractional argument would
// be cut to a whole number at the call.
static_assert(std::is_same_v<decltype(&AmpInterface::setSag), Setter<AmpInterface, int, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setMasterVolume), Setter<AmpInterface, float, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setPresence), Setter<AmpInterface, float, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setBlend), Setter<AmpInterface, float, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setGain2), Setter<AmpInterface, float, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setCut), Setter<AmpInterface, float, bool>>);
// Both parameters are bools, so the type alone cannot tell the value from the flag. The convention
// is value first, as in setBrightSw(true, true) for a switch turned on at once.
static_assert(std::is_same_v<decltype(&AmpInterface::setBrightSw), Setter<AmpInterface, bool, bool>>);
static_assert(std::is_same_v<decltype(&AmpInterface::setBodyLevel), Setter<AmpInterface, float, bool>>);

// Lirrow's string-dynamics knobs and the simulators' body-model switch take the init flag.
static_assert(std::is_same_v<decltype(&Lirrow::setStrDyn), Setter<Lirrow, float, bool>>);
static_assert(std::is_same_v<decltype(&Lirrow::setStrDynFreq), Setter<Lirrow, float, bool>>);
static_assert(std::is_same_v<decltype(&AcousticSim::setPreFiltType), Setter<AcousticSim, int, bool>>);
// The owner in the expected type is AcousticSim although the lookup starts in AcousticSimKV,
// because the address of an inherited member has its declaring class in its type. If AcousticSimKV
// declared a setPreFiltType of its own, the owner would change to AcousticSimKV and the message
// would be shown.
static_assert(std::is_same_v<decltype(&AcousticSimKV::setPreFiltType), Setter<AcousticSim, int, bool>>,
              "the KV simulator switches its body model through the plain simulator's setter");

// The Harwick Drive's knobs take the flag and its switches the value alone.
static_assert(std::is_same_v<decltype(&HarwickDrive::setGain), Setter<HarwickDrive, float, bool>>);
// The lead gain and lead master below are separate setters beside setGain and setMaster, so a
// handler picks the channel by the method it calls and not by an argument.
static_assert(std::is_same_v<decltype(&HarwickDrive::setTreble), Setter<HarwickDrive, float, bool>>);
static_assert(std::is_same_v<decltype(&HarwickDrive::setMiddle), Setter<HarwickDrive, float, bool>>);
static_assert(std::is_same_v<decltype(&HarwickDrive::setBass), Setter<HarwickDrive, float, bool>>);
static_assert(std::is_same_v<decltype(&HarwickDrive::setLeadGain), Setter<HarwickDrive, float, bool>>);
static_assert(std::is_same_v<decltype(&HarwickDrive::setLeadMaster), Setter<HarwickDrive, float, bool>>);
static_assert(std::is_same_v<decltype(&HarwickDrive::setMaster), Setter<HarwickDrive, float, bool>>);
static_assert(std::is_same_v<decltype(&HarwickDrive::setPresence), Setter<HarwickDrive, float, bool>>);
// From here down the amp takes a bare bool. A call that still passed a flag, such as setEq(true,
// false), would not compile, while a float knob value would compile and turn any nonzero value
// into true; the rows keep the two groups apart.
static_assert(std::is_same_v<decltype(&HarwickDrive::setEq), Setter<HarwickDrive, bool>>);
static_assert(std::is_same_v<decltype(&HarwickDrive::setBright), Setter<HarwickDrive, bool>>);
static_assert(std::is_same_v<decltype(&HarwickDrive::setMidSwitch), Setter<HarwickDrive, bool>>);
static_assert(std::is_same_v<decltype(&HarwickDrive::setDeep), Setter<HarwickDrive, bool>>);
static_assert(std::is_same_v<decltype(&HarwickDrive::setTonestackBypass), Setter<HarwickDrive, bool>>);
static_assert(std::is_same_v<decltype(&HarwickDrive::setLeadSwitch), Setter<HarwickDrive, bool>>);

// Sablin 61: tone by direct call with the flag; the bright switch glides or jumps by its flag.
static_assert(std::is_same_v<decltype(&SeprenSablin61::setTone), Setter<SeprenSablin61, float, bool>>);
static_assert(std::is_same_v<decltype(&SeprenSablin61::setBrightSw), Setter<SeprenSablin61, bool, bool>>);

// The fat crossfade always glides, so both Pellum classes take the switch alone.
static_assert(std::is_same_v<decltype(&PellumIV::setFat), Setter<PellumIV, bool>>);
// The two rows are independent: each class is named as owner, so PellumIVZUV must declare its own
// setFat and cannot rely on one inherited from PellumIV.
static_assert(std::is_same_v<decltype(&PellumIVZUV::setFat), Setter<PellumIVZUV, bool>>);

// The AC30 channels' knobs take the flag.
static_assert(std::is_same_v<decltype(&AC30Brilliant::setVolume), Setter<AC30Brilliant, float, bool>>);
static_assert(std::is_same_v<decltype(&AC30Brilliant::setTreble), Setter<AC30Brilliant, float, bool>>);
static_assert(std::is_same_v<decltype(&AC30Brilliant::setBass), Setter<AC30Brilliant, float, bool>>);
static_assert(std::is_same_v<decltype(&AC30Brilliant::setCut), Setter<AC30Brilliant, float, bool>>);
static_assert(std::is_same_v<decltype(&AC30Normal::setVolume), Setter<AC30Normal, float, bool>>);
static_assert(std::is_same_v<decltype(&AC30Normal::setCut), Setter<AC30Normal, float, bool>>);

// The B-15's own volume takes the flag; its input jack takes the text alone, on the KV form too.
static_assert(std::is_same_v<decltype(&Ampeg66B15::setVolume), Setter<Ampeg66B15, float, bool>>);
// The jack is chosen by text, passed by const reference, so a string literal creates a temporary
// std::string that lives until the call returns. A row with std::string by value would be a
// different type even though the call would look the same.
static_assert(std::is_same_v<decltype(&Ampeg66B15::setInputJack), Setter<Ampeg66B15, const std::string&>>);
static_assert(
    std::is_same_v<decltype(&Ampeg66B15KVACD::setInputJack), Setter<Ampeg66B15KVACD, const std::string&>>);

// The BE100's five switches take the value alone (the Voice switch as an int read by its low byte).
static_assert(std::is_same_v<decltype(&BE100::setHBE), Setter<BE100, bool>>);
static_assert(std::is_same_v<decltype(&BE100::setFat), Setter<BE100, bool>>);
static_assert(std::is_same_v<decltype(&BE100::setSat), Setter<BE100, bool>>);
static_assert(std::is_same_v<decltype(&BE100::setC45), Setter<BE100, bool>>);
// setVoice is the odd one of the five with its int parameter. A bool argument promotes to 0 or 1
// and so still fits, but by the low-byte rule larger values wrap: 256 has a low byte of 0 and
// reads the same as 0.
static_assert(std::is_same_v<decltype(&BE100::setVoice), Setter<BE100, int>>);

// The Dorrick TV's deep and bright switches glide unless told to jump.
static_assert(std::is_same_v<decltype(&DorrickTVKV::setDeep), Setter<DorrickTVKV, bool, bool>>);
static_assert(std::is_same_v<decltype(&DorrickTVKV::setBright), Setter<DorrickTVKV, bool, bool>>);

// Each channel class is its own owner for all eight setters, so the three do not share a base that
// declares them. The switch at the end of the list takes a bool here, while CorvintPowerAmp
// further down takes an int under the same name.
static_assert(kdz100sKnobsTakeTheFlagTheSwitchActsAlone<Kdz100SBlue>);
static_assert(kdz100sKnobsTakeTheFlagTheSwitchActsAlone<Kdz100SGreen>);
static_assert(kdz100sKnobsTakeTheFlagTheSwitchActsAlone<Kdz100SRed>);
// The Kdz 100S channels are plain classes: their units call each setter directly, no interface between.
static_assert(!std::is_polymorphic_v<Kdz100SBlue>);
// A class is polymorphic as soon as it declares or inherits one virtual function, a virtual
// destructor included. Adding one to a channel therefore fails here, as does deriving the channel
// from an interface with virtual operations.
static_assert(!std::is_polymorphic_v<Kdz100SGreen>);
static_assert(!std::is_polymorphic_v<Kdz100SRed>);

// The Sablin Reverb combos: six knobs with the flag, and the reverb and tremolo mutes with it too
// (their switches glide unless told to jump).
template <class Amp, class Owner>
constexpr bool sablinReverbSettersTakeTheFlag =
    std::is_same_v<decltype(&Amp::setVolume), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setBass), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setTreb), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setReverb), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setReverbMute), Setter<Owner, bool, bool>> &&
    std::is_same_v<decltype(&Amp::setSpeed), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setIntensity), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setTremoloMute), Setter<Owner, bool, bool>>;
// Two template arguments are needed because the setters live in the channel template and not in
// the amp class. The owner includes the tonestack type, so this amp and the next, which differ in
// their tonestack, have unrelated owner types; changing an amp's tonestack means changing its row
// as well.
static_assert(sablinReverbSettersTakeTheFlag<SablinReverb65VibratoBVS,
                                             SablinReverb65VibratoChannel<SablinReverb65VibratoTonestack>>);
static_assert(sablinReverbSettersTakeTheFlag<SablinReverb65IvrelVibratoBVS,
                                             SablinReverb65VibratoChannel<SablinReverb65VibratoTonestackNoBrightCap>>);
// SablinReverb68CustomBVS also takes its setters from SablinReverb65VibratoChannel, filled with
// the 68 custom tonestack. An edit to that template's setters therefore reaches all three combos.
static_assert(sablinReverbSettersTakeTheFlag<SablinReverb68CustomBVS,
                                             SablinReverb65VibratoChannel<SablinReverb68CustomTonestackNoBrightCap>>);

// Ga15: the reverb level takes the flag; the reverb-channel switch is only stored.
static_assert(std::is_same_v<decltype(&Ga15Rvt::setReverbLevel), Setter<Ga15Rvt, float, bool>>);
static_assert(std::is_same_v<decltype(&Ga15Rvt::setReverbChannelOnly), Setter<Ga15Rvt, bool>>);

static_assert(dualRectifierKnobsTakeTheFlag<DualRectifier>);
// The Rectifier has no virtual operations and stands outside the amp interface: its units call
// each setter directly.
static_assert(!std::is_polymorphic_v<DualRectifier>);
// std::is_base_of_v looks at inheritance alone and is true for a private base too, so this row
// forbids the relation itself. It is a separate condition from the row above: an interface without
// virtual functions would pass the polymorphism check.
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, DualRectifier>);
static_assert(std::is_same_v<decltype(&Morvel65::setBrightSw), Setter<Morvel65, bool, bool>>);

// Full and half versions are separate classes that each declare the seven setters, so no pair
// shares them through inheritance. Changing a knob's form means changing it in all six classes,
// since one constant describes them all.
static_assert(corvintKnobsTakeTheFlag<CorvintAmp6L6Red>);
static_assert(corvintKnobsTakeTheFlag<CorvintAmp6L6RedHalf>);
static_assert(corvintKnobsTakeTheFlag<CorvintAmp6L6Green>);
static_assert(corvintKnobsTakeTheFlag<CorvintAmp6L6GreenHalf>);
static_assert(corvintKnobsTakeTheFlag<CorvintAmp6L6Blue>);
static_assert(corvintKnobsTakeTheFlag<CorvintAmp6L6BlueHalf>);

// The JC120's bright switch is read by the next block's volume-network update: no flag.
static_assert(std::is_same_v<decltype(&JC120::setBright), Setter<JC120, bool>>);

static_assert(jcm800bvsKnobsTakeTheFlag<JCM800BVS>);
// The JCM800BVS likewise: a plain class reached through its own setters, no interface between.
static_assert(!std::is_polymorphic_v<JCM800BVS>);
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, JCM800BVS>);

// The seventh knob, setDeep, takes a float like the others, and the power-amp section further down
// repeats setDeep and setPresence in the same form, so value and flag can be handed on unchanged.
static_assert(diezelKnobsTakeTheFlag<DiezelVh4Ch3>);
// The Petrol has no virtual operations: its units call each setter directly.
static_assert(!std::is_polymorphic_v<DiezelVh4Ch3>);

// Bright fades between the Grindel15 gain networks on its own: the value alone (an int read by its
// low byte, which the units' bool reaches as 0 or 1).
static_assert(std::is_same_v<decltype(&Grindel15::setBright), Setter<Grindel15Core, int>>);
// All three gain versions look up setBright and find the one in Grindel15Core, so a change there
// reaches them together. By the low-byte rule 256 counts as 0, where an ordinary conversion to
// bool would make it true; arguments of 0 and 1 give the same answer both ways.
static_assert(std::is_same_v<decltype(&Grindel15Med::setBright), Setter<Grindel15Core, int>>);
static_assert(std::is_same_v<decltype(&Grindel15High::setBright), Setter<Grindel15Core, int>>);

// JTM45Amp<false> and JTM45Amp<true> are different classes generated from one template. The head
// takes its six knobs from the first and the combo, further down, from the second, so swapping the
// arguments fails even though the setters have the same source.
static_assert(jtm45KnobsTakeTheFlag<JTM45Head, JTM45Amp<false>>);
// The head is a plain class too, called directly by its units: no virtual operation, and not an
// amp-interface algorithm.
static_assert(!std::is_polymorphic_v<JTM45Head>);
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, JTM45Head>);
// The combo's tremolo knobs take the same form as its other six. It is a plain class, called
// directly by its units: no virtual operation, and not an amp-interface algorithm.
static_assert(!std::is_polymorphic_v<JTM45TremCombo>);
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, JTM45TremCombo>);
static_assert(jtm45KnobsTakeTheFlag<JTM45TremCombo, JTM45Amp<true>>);
// Unlike the six shared knobs, the tremolo setters have JTM45TremCombo itself as owner. They take
// const float& to match the shared knobs, while JTM45TremoloStage, checked further down, takes a
// plain float.
static_assert(std::is_same_v<decltype(&JTM45TremCombo::setTremIntensity), Setter<JTM45TremCombo, const float&, bool>>);
static_assert(std::is_same_v<decltype(&JTM45TremCombo::setTremSpeed), Setter<JTM45TremCombo, const float&, bool>>);

// The Hiway's seven knobs take the value with the flag; a plain class with no virtual operation (nor a
// virtual destructor), called directly by its units, outside the amp interface.
static_assert(!std::is_polymorphic_v<HiwattDR103CanMod>);
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, HiwattDR103CanMod>);
// The seven knobs return in the sections further down under partly different names: both volumes
// are called setVolume there, on a bright and a normal stage, the tone knobs and master belong to
// the tonestack, and presence to the power amp. A change to a knob's form has to be followed
// through to its section.
static_assert(std::is_same_v<decltype(&HiwattDR103CanMod::setNormalVolume), Setter<HiwattDR103CanMod, float, bool>>);
static_assert(std::is_same_v<decltype(&HiwattDR103CanMod::setBrightVolume), Setter<HiwattDR103CanMod, float, bool>>);
static_assert(std::is_same_v<decltype(&HiwattDR103CanMod::setBass), Setter<HiwattDR103CanMod, float, bool>>);
static_assert(std::is_same_v<decltype(&HiwattDR103CanMod::setTreble), Setter<HiwattDR103CanMod, float, bool>>);
static_assert(std::is_same_v<decltype(&HiwattDR103CanMod::setMiddle), Setter<HiwattDR103CanMod, float, bool>>);
static_assert(std::is_same_v<decltype(&HiwattDR103CanMod::setPresence), Setter<HiwattDR103CanMod, float, bool>>);
static_assert(std::is_same_v<decltype(&HiwattDR103CanMod::setMasterVolume), Setter<HiwattDR103CanMod, float, bool>>);

// The Rockerverb's five knobs take the value with the flag; a plain class, outside the amp interface.
static_assert(!std::is_polymorphic_v<OrangeRockerverb50MKIII>);
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, OrangeRockerverb50MKIII>);
// The gain knob has no section setter of the same name: the rows further down show two gain
// filters with setPosition instead, so a search for setGain does not lead from the model to them.
static_assert(std::is_same_v<decltype(&OrangeRockerverb50MKIII::setGain), Setter<OrangeRockerverb50MKIII, float, bool>>);
static_assert(std::is_same_v<decltype(&OrangeRockerverb50MKIII::setTreble), Setter<OrangeRockerverb50MKIII, float, bool>>);
static_assert(std::is_same_v<decltype(&OrangeRockerverb50MKIII::setMid), Setter<OrangeRockerverb50MKIII, float, bool>>);
static_assert(std::is_same_v<decltype(&OrangeRockerverb50MKIII::setBass), Setter<OrangeRockerverb50MKIII, float, bool>>);
static_assert(std::is_same_v<decltype(&OrangeRockerverb50MKIII::setVolume), Setter<OrangeRockerverb50MKIII, float, bool>>);

// The Kelderan 7W3's four knobs take the value with the flag and return the panel value, which the
// units leave unused.
template <class Owner> using PanelSetter = float (Owner::*)(float, bool);
// The alias above returns float and the ordinary Setter returns void, so the two never match each
// other. A caller that ignores the result compiles against either, which means a lost return value
// would be noticed here and not at the call.
static_assert(std::is_same_v<decltype(&Kelderan7W3::setVolume), PanelSetter<Kelderan7W3>>);
static_assert(std::is_same_v<decltype(&Kelderan7W3::setTone), PanelSetter<Kelderan7W3>>);
static_assert(std::is_same_v<decltype(&Kelderan7W3::setSpeed), PanelSetter<Kelderan7W3>>);
static_assert(std::is_same_v<decltype(&Kelderan7W3::setIntensity), PanelSetter<Kelderan7W3>>);
// A plain class: its units run its stages themselves, through the stage and filter members.
static_assert(!std::is_polymorphic_v<Kelderan7W3>);
// std::declval stands in for an object without building one, and decltype reads the type of the
// call without running it. The result must be an lvalue reference: a getter returning the preamp
// by value would give a plain class type and fail, and a unit would then run a copy whose state
// changes never reach the amp.
static_assert(std::is_same_v<decltype(std::declval<Kelderan7W3&>().getPreamp()), Kelderan7W3Preamp&>);
static_assert(std::is_same_v<decltype(std::declval<Kelderan7W3&>().getPowerAmp()), Kelderan7W3PowerAmp&>);
static_assert(std::is_same_v<decltype(std::declval<Kelderan7W3&>().getBell()), SVBell&>);
static_assert(std::is_same_v<decltype(std::declval<Kelderan7W3&>().getLowShelf()), SVLowShelf&>);
static_assert(std::is_same_v<decltype(std::declval<Kelderan7W3&>().getWorkBuffer()), float*>);
// declval is given a const amp here, so the call compiles just when getBlockSize can be called on
// a const object.
static_assert(std::is_same_v<decltype(std::declval<const Kelderan7W3&>().getBlockSize()), int>);

// The power-amp type is part of the owner, so the class A and class AB forms take their setters
// from two separate instantiations of MarkIICAmp. A row that named the other form's power amp
// would fail although both instantiations come from the same source.
static_assert(markIICSwitchesAloneBandsWithTheFlag<MarkIICClassA, MarkIICAmp<MarkIICClassAPowerAmp>>);
static_assert(markIICSwitchesAloneBandsWithTheFlag<MarkIICClassAB, MarkIICAmp<MarkIICClassABPowerAmp>>);
// setLeadBright is declared by MarkIICClassAB itself and not by the shared MarkIICAmp, so code
// written against the shared part cannot rely on it.
static_assert(std::is_same_v<decltype(&MarkIICClassAB::setLeadBright), Setter<MarkIICClassAB, bool>>);

// The clip channel's rhythm-clip pair switches at once; the lead master glides or jumps by its flag.
static_assert(std::is_same_v<decltype(&JubileeClip::setRhythmClip), Setter<JubileeClip, bool>>);
static_assert(std::is_same_v<decltype(&JubileeLead::setMasterVolumeLead), Setter<JubileeLead, float, bool>>);

// The GK800RB head's own operations: the boost level with the flag, and the three switches and the
// boost switch with a flag that their ramps decide on.
static_assert(std::is_same_v<decltype(&GK800RB::setVolume), Setter<GK800RB, float, bool>>);
// setBoost sets the level and setBoostEnable the switch, two calls for what may look like one
// control. Their first parameters differ, float against bool, and a level of 0.5 sent to
// setBoostEnable would convert to true.
static_assert(std::is_same_v<decltype(&GK800RB::setBoost), Setter<GK800RB, float, bool>>);
static_assert(std::is_same_v<decltype(&GK800RB::setBoostEnable), Setter<GK800RB, bool, bool>>);
static_assert(std::is_same_v<decltype(&GK800RB::setLoCut), Setter<GK800RB, bool, bool>>);
static_assert(std::is_same_v<decltype(&GK800RB::setMidContour), Setter<GK800RB, bool, bool>>);
static_assert(std::is_same_v<decltype(&GK800RB::setHiBoost), Setter<GK800RB, bool, bool>>);
// The KV head's hi-boost is a knob read as a switch (0 off); its two switches take the flag.
static_assert(std::is_same_v<decltype(&GK800RBKV::setBoost), Setter<GK800RBKV, float, bool>>);
// setHiBoost is a bool on GK800RB and a float here, so a handler moved from one head to the other
// must pass the knob value and not a switch state. Either type accepts the other by conversion, so
// the compiler would not object at the call.
static_assert(std::is_same_v<decltype(&GK800RBKV::setHiBoost), Setter<GK800RBKV, float, bool>>);
static_assert(std::is_same_v<decltype(&GK800RBKV::setLoCut), Setter<GK800RBKV, bool, bool>>);
static_assert(std::is_same_v<decltype(&GK800RBKV::setMidContour), Setter<GK800RBKV, bool, bool>>);

// The Plexi's six knobs take the value by const reference with the flag; a plain class, outside the
// amp interface.
static_assert(!std::is_polymorphic_v<MarshallPlexi>);
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, MarshallPlexi>);
// const float& and float are different types for std::is_same_v, although a call looks the same
// for both. The model takes references while MarshallPlexiPreamp, checked further down, takes
// plain floats, so the two layers cannot share one expected type.
static_assert(std::is_same_v<decltype(&MarshallPlexi::setVolume1), Setter<MarshallPlexi, const float&, bool>>);
static_assert(std::is_same_v<decltype(&MarshallPlexi::setVolume2), Setter<MarshallPlexi, const float&, bool>>);
static_assert(std::is_same_v<decltype(&MarshallPlexi::setTreble), Setter<MarshallPlexi, const float&, bool>>);
static_assert(std::is_same_v<decltype(&MarshallPlexi::setBass), Setter<MarshallPlexi, const float&, bool>>);
static_assert(std::is_same_v<decltype(&MarshallPlexi::setMiddle), Setter<MarshallPlexi, const float&, bool>>);
static_assert(std::is_same_v<decltype(&MarshallPlexi::setPresence), Setter<MarshallPlexi, const float&, bool>>);

// The Kelderan reverb amps' mutes take the flag (the units pass false, so a loaded mute fades).
static_assert(std::is_same_v<decltype(&KelderanReverb65BVS::setReverbMute),
                             Setter<KelderanReverbAmp<KelderanReverb65TonestackBright>, bool, bool>>);
// The mutes belong to KelderanReverbAmp, which both reverb amps instantiate with their own
// tonestack. The order of the two bools matters: with value first and flag second, (true, false)
// asks for a mute that is reached by a fade.
static_assert(std::is_same_v<decltype(&KelderanReverb65BVS::setTremoloMute),
                             Setter<KelderanReverbAmp<KelderanReverb65TonestackBright>, bool, bool>>);
static_assert(std::is_same_v<decltype(&KelderanReverb68BVS::setReverbMute),
                             Setter<KelderanReverbAmp<KelderanReverb68Tonestack>, bool, bool>>);
static_assert(std::is_same_v<decltype(&KelderanReverb68BVS::setTremoloMute),
                             Setter<KelderanReverbAmp<KelderanReverb68Tonestack>, bool, bool>>);
// Their knobs, and those of the amp-only forms, take the value with the flag.
template <class Amp, class Owner>
constexpr bool kelderanReverbKnobsTakeTheFlag =
    std::is_same_v<decltype(&Amp::setVolume), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setBass), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setTreb), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setBias), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setReverb), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setSpeed), Setter<Owner, float, bool>> &&
    std::is_same_v<decltype(&Amp::setIntensity), Setter<Owner, float, bool>>;
// Bias is among these seven, while the Sablin combos' list above has none, so the two families
// need separate constants although the other knob names agree.
static_assert(kelderanReverbKnobsTakeTheFlag<KelderanReverb65BVS, KelderanReverbAmp<KelderanReverb65TonestackBright>>);
static_assert(kelderanReverbKnobsTakeTheFlag<KelderanReverb68BVS, KelderanReverbAmp<KelderanReverb68Tonestack>>);
// The amp-only forms get one template parameter, since each class declares its own volume, bass
// and treble. They do not use KelderanReverbAmp's setters, so a change to those leaves these as
// they were.
template <class Amp>
constexpr bool kelderanNoFxKnobsTakeTheFlag = std::is_same_v<decltype(&Amp::setVolume), Setter<Amp, float, bool>> &&
                                              std::is_same_v<decltype(&Amp::setBass), Setter<Amp, float, bool>> &&
                                              std::is_same_v<decltype(&Amp::setTreb), Setter<Amp, float, bool>>;
static_assert(kelderanNoFxKnobsTakeTheFlag<KelderanReverb65NoFx>);
static_assert(kelderanNoFxKnobsTakeTheFlag<KelderanReverb68NoFx>);
// The units call the four Kelderan reverb algorithms directly: none is an amp-interface algorithm.
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, KelderanReverb65BVS>);
// These rows speak of inheritance alone and make no demand about virtual functions, unlike those
// of the plain classes above.
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, KelderanReverb68BVS>);
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, KelderanReverb65NoFx>);
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, KelderanReverb68NoFx>);

// The SLO100 is a plain class: its seven knobs are its own methods, each with the flag.
static_assert(!std::is_polymorphic_v<SLO100>);
// The names follow the short form, setMid and setTreb, with setDepth as the seventh. Depth and
// presence turn up again in the power amp and in two more section classes further down, each with
// the same value-and-flag form.
static_assert(std::is_same_v<decltype(&SLO100::setGain), Setter<SLO100, float, bool>>);
static_assert(std::is_same_v<decltype(&SLO100::setVolume), Setter<SLO100, float, bool>>);
static_assert(std::is_same_v<decltype(&SLO100::setBass), Setter<SLO100, float, bool>>);
static_assert(std::is_same_v<decltype(&SLO100::setMid), Setter<SLO100, float, bool>>);
static_assert(std::is_same_v<decltype(&SLO100::setTreb), Setter<SLO100, float, bool>>);
static_assert(std::is_same_v<decltype(&SLO100::setPresence), Setter<SLO100, float, bool>>);
static_assert(std::is_same_v<decltype(&SLO100::setDepth), Setter<SLO100, float, bool>>);

// The '59 is a plain class too: six knobs by const reference with the flag.
static_assert(!std::is_polymorphic_v<BV59Dorrick>);
static_assert(std::is_same_v<decltype(&BV59Dorrick::setBrightVolume), Setter<BV59Dorrick, const float&, bool>>);
static_assert(std::is_same_v<decltype(&BV59Dorrick::setNormalVolume), Setter<BV59Dorrick, const float&, bool>>);
static_assert(std::is_same_v<decltype(&BV59Dorrick::setTreble), Setter<BV59Dorrick, const float&, bool>>);
static_assert(std::is_same_v<decltype(&BV59Dorrick::setBass), Setter<BV59Dorrick, const float&, bool>>);
static_assert(std::is_same_v<decltype(&BV59Dorrick::setMiddle), Setter<BV59Dorrick, const float&, bool>>);
static_assert(std::is_same_v<decltype(&BV59Dorrick::setPresence), Setter<BV59Dorrick, const float&, bool>>);

// The '57 is a plain class with one knob, its volume, taken by value with the flag.
static_assert(!std::is_polymorphic_v<BVWrennet57>);
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, BVWrennet57>);
static_assert(std::is_same_v<decltype(&BVWrennet57::setVolume), Setter<BVWrennet57, float, bool>>);

// The amps' own switches and knobs beside the interface setters: each takes the value and the flag.
static_assert(std::is_same_v<decltype(&BVDorrickTV::setDeep), Setter<BVDorrickTV, bool, bool>>);
static_assert(std::is_same_v<decltype(&BVDorrickTV::setBright), Setter<BVDorrickTV, bool, bool>>);
static_assert(std::is_same_v<decltype(&Ochrel::setAuralEnhancer), Setter<Ochrel, float, bool>>);
static_assert(std::is_same_v<decltype(&Ochrel::setTransparency), Setter<Ochrel, bool, bool>>);
static_assert(std::is_same_v<decltype(&Ochrel::setTurbo), Setter<Ochrel, bool, bool>>);
static_assert(std::is_same_v<decltype(&Ochrel::setCompression), Setter<Ochrel, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelKV::setAuralEnhancer), Setter<OchrelKV, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelKV::setTransparency), Setter<OchrelKV, bool, bool>>);
static_assert(std::is_same_v<decltype(&OchrelKV::setTurbo), Setter<OchrelKV, bool, bool>>);
static_assert(std::is_same_v<decltype(&DrovinV2KV::setScoop), Setter<DrovinV2KV, bool, bool>>);
static_assert(std::is_same_v<decltype(&DrovinV2KV::setPunch), Setter<DrovinV2KV, bool, bool>>);
static_assert(std::is_same_v<decltype(&DrovinV3Lite::setBright), Setter<DrovinV3Lite, bool, bool>>);
static_assert(std::is_same_v<decltype(&DrovinV3Lite::setContour), Setter<DrovinV3Lite, bool, bool>>);
static_assert(std::is_same_v<decltype(&SuperDorrick::setMidFreq), Setter<SuperDorrick, float, bool>>);
static_assert(std::is_same_v<decltype(&SuperDorrick::setDeep), Setter<SuperDorrick, bool, bool>>);
// Both vintage channels switch deep through their shared core.
static_assert(std::is_same_v<decltype(&SuperDorrickVintage::setDeep), Setter<SuperDorrickVintageCore, bool, bool>>);
static_assert(
    std::is_same_v<decltype(&SuperDorrickKVVintageACD::setDeep), Setter<SuperDorrickVintageCore, bool, bool>>);

// The Blueline's selectors take their list texts with the flag; the volume is its own method, named
// setVol on the KV form.
static_assert(std::is_same_v<decltype(&SVTBlueLine::setVolume), Setter<SVTBlueLine, float, bool>>);
static_assert(std::is_same_v<decltype(&SVTBlueLineKV::setVol), Setter<SVTBlueLineKV, float, bool>>);
// setUltraLo takes a text while setUltraHi, in the next row, takes a bool. The difference matters
// at the call: a string literal passed to a bool parameter converts to true without an error,
// since a pointer converts to bool, so a changed parameter type could go unseen there.
static_assert(
    std::is_same_v<decltype(&SVTBlueLine::setUltraLo), Setter<SVTBlueLineBase, const std::string&, bool>>);
static_assert(std::is_same_v<decltype(&SVTBlueLine::setUltraHi), Setter<SVTBlueLineBase, bool, bool>>);
static_assert(std::is_same_v<decltype(&SVTBlueLine::setMidFreqLowMidHi),
                             Setter<SVTBlueLineBase, const std::string&, bool>>);

// The custom '59 takes the same six knobs as the '59, by const reference with the flag (which it
// passes on clear: every change glides); a plain class, called directly by its units.
static_assert(!std::is_polymorphic_v<BVCust59Dorrick>);
// The form is the same as for BV59Dorrick although the flag has no effect here, so handlers for
// the two amps can look alike; passing true to this one still gives a glide.
static_assert(std::is_same_v<decltype(&BVCust59Dorrick::setBrightVolume), Setter<BVCust59Dorrick, const float&, bool>>);
static_assert(std::is_same_v<decltype(&BVCust59Dorrick::setNormalVolume), Setter<BVCust59Dorrick, const float&, bool>>);
static_assert(std::is_same_v<decltype(&BVCust59Dorrick::setTreble), Setter<BVCust59Dorrick, const float&, bool>>);
static_assert(std::is_same_v<decltype(&BVCust59Dorrick::setBass), Setter<BVCust59Dorrick, const float&, bool>>);
static_assert(std::is_same_v<decltype(&BVCust59Dorrick::setMiddle), Setter<BVCust59Dorrick, const float&, bool>>);
static_assert(std::is_same_v<decltype(&BVCust59Dorrick::setPresence), Setter<BVCust59Dorrick, const float&, bool>>);

// The Drovin 800 bass head: an amp-interface algorithm whose four switches, drive and level are its
// own methods, each with the flag (a switch cross-fades, a knob glides, unless told to jump).
static_assert(std::is_base_of_v<IStandardAmpAlgorithmInterface, BVDrovinV3>);
// BVDrovinV3 uses short names, setVintage, setDrive and setLevel, where DrovinV3LitePreamp further
// down has setVintageBoost, setOverdriveDrive and setOverdriveLevel for the same kinds of
// parameter: bool for the first, float for the other two.
static_assert(std::is_same_v<decltype(&BVDrovinV3::setBright), Setter<BVDrovinV3, bool, bool>>);
static_assert(std::is_same_v<decltype(&BVDrovinV3::setContour), Setter<BVDrovinV3, bool, bool>>);
static_assert(std::is_same_v<decltype(&BVDrovinV3::setVintage), Setter<BVDrovinV3, bool, bool>>);
static_assert(std::is_same_v<decltype(&BVDrovinV3::setOverdrive), Setter<BVDrovinV3, bool, bool>>);
static_assert(std::is_same_v<decltype(&BVDrovinV3::setDrive), Setter<BVDrovinV3, float, bool>>);
static_assert(std::is_same_v<decltype(&BVDrovinV3::setLevel), Setter<BVDrovinV3, float, bool>>);

// The amp-only and normal combo channels: the volume knob (named gain on the amp-only forms), bass,
// middle and treble take the value with the flag, and so does the bright switch; plain classes,
// outside the amp interface, called directly by their units.
template <class Amp>
constexpr bool comboKnobsAndBrightTakeTheFlag =
    !std::is_polymorphic_v<Amp> && !std::is_base_of_v<IStandardAmpAlgorithmInterface, Amp> &&
    std::is_same_v<decltype(&Amp::setBass), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setMid), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setTreb), Setter<Amp, float, bool>> &&
    std::is_same_v<decltype(&Amp::setBrightSw), Setter<Amp, bool, bool>>;
// One failing row can have several causes, since the constant also requires a class with no
// virtual function that stands outside the interface. The volume knob is left out of it because
// its name varies: setGain on the amp-only forms and setVolume on the others, each in a row of its
// own.
static_assert(comboKnobsAndBrightTakeTheFlag<BVAlcornNoFx>);
static_assert(std::is_same_v<decltype(&BVAlcornNoFx::setGain), Setter<BVAlcornNoFx, float, bool>>);
static_assert(comboKnobsAndBrightTakeTheFlag<BVAlcornNormal>);
static_assert(std::is_same_v<decltype(&BVAlcornNormal::setVolume), Setter<BVAlcornNormal, float, bool>>);
static_assert(comboKnobsAndBrightTakeTheFlag<MorvelReverb65NoFx>);
static_assert(std::is_same_v<decltype(&MorvelReverb65NoFx::setGain), Setter<MorvelReverb65NoFx, float, bool>>);
static_assert(comboKnobsAndBrightTakeTheFlag<MorvelReverb65Normal>);
static_assert(std::is_same_v<decltype(&MorvelReverb65Normal::setVolume), Setter<MorvelReverb65Normal, float, bool>>);
// The vibrato channel adds the reverb and tremolo knobs and their two mutes, all with the flag (the
// units pass it clear for the mutes, so a loaded mute fades).
static_assert(comboKnobsAndBrightTakeTheFlag<MorvelReverb65VibratoBVS>);
// Intensity and the tremolo mute of this class are checked much further down, beside the Sablin
// tonestack rows, so the list here is not the whole set of its controls.
static_assert(std::is_same_v<decltype(&MorvelReverb65VibratoBVS::setVolume), Setter<MorvelReverb65VibratoBVS, float, bool>>);
static_assert(std::is_same_v<decltype(&MorvelReverb65VibratoBVS::setReverb), Setter<MorvelReverb65VibratoBVS, float, bool>>);
static_assert(
    std::is_same_v<decltype(&MorvelReverb65VibratoBVS::setReverbMute), Setter<MorvelReverb65VibratoBVS, bool, bool>>);
static_assert(std::is_same_v<decltype(&MorvelReverb65VibratoBVS::setSpeed), Setter<MorvelReverb65VibratoBVS, float, bool>>);

// The amps' stage sections, in the forms their owning models call them with: the knobs mostly with
// the init flag, the switches and table rows mostly by value alone.
static_assert(std::is_same_v<decltype(&AC30ToneNetwork::setBass), Setter<AC30ToneNetwork, float, bool>>);
static_assert(std::is_same_v<decltype(&AC30ToneNetwork::setTreble), Setter<AC30ToneNetwork, float, bool>>);

static_assert(std::is_same_v<decltype(&AC30VolumeNetwork::setControl), Setter<AC30VolumeNetwork, float, bool>>);

static_assert(std::is_same_v<decltype(&AC30CutNetwork::setCut), Setter<AC30CutNetwork, float, bool>>);

// The interface's setBias takes a flag, but this power amp has no place for one, so a model that
// forwards its bias drops the flag here. The same holds for the DR103, Kelderan65, MonsterLite and
// Silvertone power amps below.
static_assert(std::is_same_v<decltype(&AlcornPowerAmp::setBias), Setter<AlcornPowerAmp, float>>);

static_assert(std::is_same_v<decltype(&AlcornVibratoTonestack::setBass), Setter<AlcornVibratoTonestack, float, bool>>);
static_assert(
    std::is_same_v<decltype(&AlcornVibratoTonestack::setBrightSw), Setter<AlcornVibratoTonestack, bool, bool>>);
static_assert(
    std::is_same_v<decltype(&AlcornVibratoTonestack::setMiddle), Setter<AlcornVibratoTonestack, float, bool>>);
static_assert(
    std::is_same_v<decltype(&AlcornVibratoTonestack::setTreble), Setter<AlcornVibratoTonestack, float, bool>>);
// This setter returns a float, which the void-returning Setter cannot describe, so the type is
// written out. AlcornVibratoToneCircuit::setVolume, a few rows down, returns nothing; the two
// sections are not interchangeable for a caller that uses the result.
static_assert(
    std::is_same_v<decltype(&AlcornVibratoTonestack::setVolume), float (AlcornVibratoTonestack::*)(float, bool)>);

static_assert(
    std::is_same_v<decltype(&AlcornVibratoToneCircuit::setBass), Setter<AlcornVibratoToneCircuit, float, bool>>);
static_assert(
    std::is_same_v<decltype(&AlcornVibratoToneCircuit::setMid), Setter<AlcornVibratoToneCircuit, float, bool>>);
static_assert(
    std::is_same_v<decltype(&AlcornVibratoToneCircuit::setTreble), Setter<AlcornVibratoToneCircuit, float, bool>>);
static_assert(
    std::is_same_v<decltype(&AlcornVibratoToneCircuit::setVolume), Setter<AlcornVibratoToneCircuit, float, bool>>);

static_assert(std::is_same_v<decltype(&DR103PowerAmp::setBias), Setter<DR103PowerAmp, float>>);
static_assert(std::is_same_v<decltype(&DR103PowerAmp::setMasterVolume), Setter<DR103PowerAmp, float, bool>>);

static_assert(std::is_same_v<decltype(&DR103Preamp::setGain), Setter<DR103Preamp, float, bool>>);

static_assert(std::is_same_v<decltype(&DiezelVh4Ch3Stage2::setGain), Setter<DiezelVh4Ch3Stage2, float, bool>>);

static_assert(std::is_same_v<decltype(&DiezelVh4Ch3Tonestack::setBass), Setter<DiezelVh4Ch3Tonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&DiezelVh4Ch3Tonestack::setMiddle), Setter<DiezelVh4Ch3Tonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&DiezelVh4Ch3Tonestack::setTreble), Setter<DiezelVh4Ch3Tonestack, float, bool>>);
// The tonestack also takes the volume, so a change to the volume's form touches this section and
// not the power amp, whose rows cover deep and presence.
static_assert(std::is_same_v<decltype(&DiezelVh4Ch3Tonestack::setVolume), Setter<DiezelVh4Ch3Tonestack, float, bool>>);

static_assert(std::is_same_v<decltype(&DrovinV2KVPreamp::setBlend), Setter<DrovinV2KVPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&DrovinV2KVPreamp::setGain), Setter<DrovinV2KVPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&DrovinV2KVPreamp::setPunch), Setter<DrovinV2KVPreamp, bool, bool>>);
static_assert(std::is_same_v<decltype(&DrovinV2KVPreamp::setScoop), Setter<DrovinV2KVPreamp, bool, bool>>);

static_assert(std::is_same_v<decltype(&DrovinV3LitePreamp::setBright), Setter<DrovinV3LitePreamp, bool, bool>>);
static_assert(std::is_same_v<decltype(&DrovinV3LitePreamp::setContour), Setter<DrovinV3LitePreamp, bool, bool>>);
static_assert(std::is_same_v<decltype(&DrovinV3LitePreamp::setGain), Setter<DrovinV3LitePreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&DrovinV3LitePreamp::setOverdrive), Setter<DrovinV3LitePreamp, bool, bool>>);
static_assert(
    std::is_same_v<decltype(&DrovinV3LitePreamp::setOverdriveDrive), Setter<DrovinV3LitePreamp, float, bool>>);
static_assert(
    std::is_same_v<decltype(&DrovinV3LitePreamp::setOverdriveLevel), Setter<DrovinV3LitePreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&DrovinV3LitePreamp::setVintageBoost), Setter<DrovinV3LitePreamp, bool, bool>>);

static_assert(
    std::is_same_v<decltype(&DualRectifierInputStage::setGain), Setter<DualRectifierInputStage, float, bool>>);

static_assert(std::is_same_v<decltype(&DualRectifierPreamp::setGain), Setter<DualRectifierPreamp, float, bool>>);

// A supply row is picked by number with no flag. The interface's setSag has one, and a model that
// forwards to this section has to leave it out; the Mark IIC and Grindel15 supplies below have the
// same form.
static_assert(std::is_same_v<decltype(&Ga15RvtPowerSupply::setSag), Setter<Ga15RvtPowerSupply, int>>);

static_assert(
    std::is_same_v<decltype(&HiwattDR103CanModPowerAmp::setPresence), Setter<HiwattDR103CanModPowerAmp, float, bool>>);

// Both channel stages call their knob setVolume, so the channel is decided by the object the call
// is made on, and the compiler accepts a call to either.
static_assert(std::is_same_v<decltype(&HiwattDR103CanModBrightStage::setVolume),
                             Setter<HiwattDR103CanModBrightStage, float, bool>>);

static_assert(std::is_same_v<decltype(&HiwattDR103CanModNormalStage::setVolume),
                             Setter<HiwattDR103CanModNormalStage, float, bool>>);

static_assert(
    std::is_same_v<decltype(&HiwattDR103CanModTonestack::setBass), Setter<HiwattDR103CanModTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&HiwattDR103CanModTonestack::setMasterVolume),
                             Setter<HiwattDR103CanModTonestack, float, bool>>);
static_assert(
    std::is_same_v<decltype(&HiwattDR103CanModTonestack::setMiddle), Setter<HiwattDR103CanModTonestack, float, bool>>);
static_assert(
    std::is_same_v<decltype(&HiwattDR103CanModTonestack::setTreble), Setter<HiwattDR103CanModTonestack, float, bool>>);

static_assert(std::is_same_v<decltype(&Kdz100SBluePreamp::setGain), Setter<Kdz100SBluePreamp, float, bool>>);

// The sections use the model's short names, setMid and setTreb, while the Kdz100S tone networks
// near the end of the file use setMid and setTreble, so the treble knob changes name between the
// two.
static_assert(std::is_same_v<decltype(&Kdz100SBlueTonestack::setBass), Setter<Kdz100SBlueTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SBlueTonestack::setMid), Setter<Kdz100SBlueTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SBlueTonestack::setTreb), Setter<Kdz100SBlueTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SBlueTonestack::setVolume), Setter<Kdz100SBlueTonestack, float, bool>>);

static_assert(std::is_same_v<decltype(&Kdz100SGreenPreamp::setGain), Setter<Kdz100SGreenPreamp, float, bool>>);

static_assert(std::is_same_v<decltype(&Kdz100SGreenTonestack::setBass), Setter<Kdz100SGreenTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SGreenTonestack::setMid), Setter<Kdz100SGreenTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SGreenTonestack::setTreb), Setter<Kdz100SGreenTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SGreenTonestack::setVolume), Setter<Kdz100SGreenTonestack, float, bool>>);

// Red has presence and resonance on this output class and also on a power amp of its own,
// Kdz100SRedPowerAmp, further down; blue and green have no such separate rows.
static_assert(std::is_same_v<decltype(&Kdz100SRedOutputEq::setPresence), Setter<Kdz100SRedOutputEq, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SRedOutputEq::setResonance), Setter<Kdz100SRedOutputEq, float, bool>>);

static_assert(std::is_same_v<decltype(&Kdz100SRedTonestack::setBass), Setter<Kdz100SRedTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SRedTonestack::setMid), Setter<Kdz100SRedTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SRedTonestack::setTreb), Setter<Kdz100SRedTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SRedTonestack::setVolume), Setter<Kdz100SRedTonestack, float, bool>>);

static_assert(std::is_same_v<decltype(&Kelderan65PowerAmp::setBias), Setter<Kelderan65PowerAmp, float>>);

static_assert(std::is_same_v<decltype(&Kelderan65Preamp::setGain), Setter<Kelderan65Preamp, float, bool>>);

// Intensity and speed return a float at three levels, the amp, this power amp and the tremolo
// below, so a value can be passed back up through the chain. If one level returned void, the level
// above could not return its result. The mute in the same section returns nothing.
static_assert(
    std::is_same_v<decltype(&Kelderan7W3PowerAmp::setIntensity), float (Kelderan7W3PowerAmp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Kelderan7W3PowerAmp::setSpeed), float (Kelderan7W3PowerAmp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Kelderan7W3PowerAmp::setTremoloMute), Setter<Kelderan7W3PowerAmp, bool, bool>>);

// The tone knob is setTone on the amp and on this preamp but setTreble on the tonestack, all
// returning float. The volume keeps one name through the same three levels.
static_assert(std::is_same_v<decltype(&Kelderan7W3Preamp::setTone), float (Kelderan7W3Preamp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Kelderan7W3Preamp::setVolume), float (Kelderan7W3Preamp::*)(float, bool)>);

// Eight doubles in a row make the count part of the check, but not the order: exchanging two of
// them leaves the type the same, so a call has to follow the parameter order in the declaration.
// There is no flag, so the caller gives values without a choice between jump and glide.
static_assert(
    std::is_same_v<decltype(&Kelderan7W3Network::setParameters),
                   Setter<Kelderan7W3Network, double, double, double, double, double, double, double, double>>);

static_assert(std::is_same_v<decltype(&Kelderan7W3Tonestack::setTreble), float (Kelderan7W3Tonestack::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Kelderan7W3Tonestack::setVolume), float (Kelderan7W3Tonestack::*)(float, bool)>);

static_assert(std::is_same_v<decltype(&Kelderan7W3Tremolo::setIntensity), float (Kelderan7W3Tremolo::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Kelderan7W3Tremolo::setMute), Setter<Kelderan7W3Tremolo, bool, bool>>);
static_assert(std::is_same_v<decltype(&Kelderan7W3Tremolo::setSpeed), float (Kelderan7W3Tremolo::*)(float, bool)>);

static_assert(std::is_same_v<decltype(&MarkIICPowerSupply::setSag), Setter<MarkIICPowerSupply, int>>);

static_assert(std::is_same_v<decltype(&MarkIICPreamp::setBass), Setter<MarkIICPreamp, float, bool>>);
// Bass shift and deep are bools here as they are on the amp. Whether a switch is inverted on the
// way does not show in the type, so true at the amp need not mean true at this section.
static_assert(std::is_same_v<decltype(&MarkIICPreamp::setBassShift), Setter<MarkIICPreamp, bool>>);
static_assert(std::is_same_v<decltype(&MarkIICPreamp::setDeep), Setter<MarkIICPreamp, bool>>);
static_assert(std::is_same_v<decltype(&MarkIICPreamp::setLeadDrive), Setter<MarkIICPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&MarkIICPreamp::setLeadEnable), Setter<MarkIICPreamp, bool>>);
static_assert(std::is_same_v<decltype(&MarkIICPreamp::setLeadMaster), Setter<MarkIICPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&MarkIICPreamp::setMasterVolume), Setter<MarkIICPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&MarkIICPreamp::setMid), Setter<MarkIICPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&MarkIICPreamp::setTreb), Setter<MarkIICPreamp, float, bool>>);
// Volume 1 is the one knob in this list without the flag; the other floats have it. A call that
// passes a flag here does not compile.
static_assert(std::is_same_v<decltype(&MarkIICPreamp::setVolume1), Setter<MarkIICPreamp, float>>);

static_assert(std::is_same_v<decltype(&MarkIICTonestack::setBass), Setter<MarkIICTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&MarkIICTonestack::setMid), Setter<MarkIICTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&MarkIICTonestack::setTreb), Setter<MarkIICTonestack, float, bool>>);

// The channel 1 stage takes both volumes and not just its own, as do the preamp and the volume
// mixer below. A change to volume 2 therefore concerns this stage as well, and a new form for
// either setter has to be made in all three sections.
static_assert(
    std::is_same_v<decltype(&MarshallPlexiChannel1Stage::setVolume1), Setter<MarshallPlexiChannel1Stage, float, bool>>);
static_assert(
    std::is_same_v<decltype(&MarshallPlexiChannel1Stage::setVolume2), Setter<MarshallPlexiChannel1Stage, float, bool>>);

// The preamp takes five of the model's six knobs; presence goes to MarshallPlexiPowerAmp, whose
// row is further down. The model's const float& becomes a plain float at this level.
static_assert(std::is_same_v<decltype(&MarshallPlexiPreamp::setBass), Setter<MarshallPlexiPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&MarshallPlexiPreamp::setMiddle), Setter<MarshallPlexiPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&MarshallPlexiPreamp::setTreble), Setter<MarshallPlexiPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&MarshallPlexiPreamp::setVolume1), Setter<MarshallPlexiPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&MarshallPlexiPreamp::setVolume2), Setter<MarshallPlexiPreamp, float, bool>>);

static_assert(std::is_same_v<decltype(&MarshallPlexiTonestack::setBass), Setter<MarshallPlexiTonestack, float, bool>>);
static_assert(
    std::is_same_v<decltype(&MarshallPlexiTonestack::setMiddle), Setter<MarshallPlexiTonestack, float, bool>>);
static_assert(
    std::is_same_v<decltype(&MarshallPlexiTonestack::setTreble), Setter<MarshallPlexiTonestack, float, bool>>);

static_assert(
    std::is_same_v<decltype(&MarshallPlexiVolumeMixer::setVolume1), Setter<MarshallPlexiVolumeMixer, float, bool>>);
static_assert(
    std::is_same_v<decltype(&MarshallPlexiVolumeMixer::setVolume2), Setter<MarshallPlexiVolumeMixer, float, bool>>);

static_assert(std::is_same_v<decltype(&MonsterLitePowerAmp::setBias), Setter<MonsterLitePowerAmp, float>>);

static_assert(std::is_same_v<decltype(&MonsterLitePreamp::setBlend), Setter<MonsterLitePreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&MonsterLitePreamp::setGain), Setter<MonsterLitePreamp, float, bool>>);

// Ochrel::setCompression takes a flag, while the compressor takes the value alone, so the flag
// cannot be passed on to this section.
static_assert(std::is_same_v<decltype(&OchrelCompressor::setCompression), Setter<OchrelCompressor, float>>);

// The tone controls, turbo and transparency appear again on OchrelTonestack with equal forms, so
// both arguments can be passed on unchanged. Gain and aural enhancer have filter classes of their
// own, whose setter is named setControl.
static_assert(std::is_same_v<decltype(&OchrelPreamp::setAuralEnhancer), Setter<OchrelPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelPreamp::setBass), Setter<OchrelPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelPreamp::setGain), Setter<OchrelPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelPreamp::setMid), Setter<OchrelPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelPreamp::setMidFreq), Setter<OchrelPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelPreamp::setTransparency), Setter<OchrelPreamp, bool, bool>>);
static_assert(std::is_same_v<decltype(&OchrelPreamp::setTreble), Setter<OchrelPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelPreamp::setTurbo), Setter<OchrelPreamp, bool, bool>>);

static_assert(
    std::is_same_v<decltype(&OchrelAuralEnhancerFilter::setControl), Setter<OchrelAuralEnhancerFilter, float, bool>>);

static_assert(std::is_same_v<decltype(&OchrelGainFilter::setControl), Setter<OchrelGainFilter, float, bool>>);

static_assert(std::is_same_v<decltype(&OchrelTonestack::setBass), Setter<OchrelTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelTonestack::setMid), Setter<OchrelTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelTonestack::setMidFreq), Setter<OchrelTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelTonestack::setTransparency), Setter<OchrelTonestack, bool, bool>>);
static_assert(std::is_same_v<decltype(&OchrelTonestack::setTreble), Setter<OchrelTonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelTonestack::setTurbo), Setter<OchrelTonestack, bool, bool>>);

static_assert(std::is_same_v<decltype(&OchrelKVPreamp::setAuralEnhancer), Setter<OchrelKVPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelKVPreamp::setGain), Setter<OchrelKVPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&OchrelKVPreamp::setTransparency), Setter<OchrelKVPreamp, bool, bool>>);
static_assert(std::is_same_v<decltype(&OchrelKVPreamp::setTurbo), Setter<OchrelKVPreamp, bool, bool>>);

static_assert(std::is_same_v<decltype(&Or120Preamp::setGain), Setter<Or120Preamp, float, bool>>);

static_assert(std::is_same_v<decltype(&OrangeRockerverb50MKIIIGainFilter1::setPosition),
                             Setter<OrangeRockerverb50MKIIIGainFilter1, float, bool>>);

static_assert(std::is_same_v<decltype(&OrangeRockerverb50MKIIIGainFilter2::setPosition),
                             Setter<OrangeRockerverb50MKIIIGainFilter2, float, bool>>);

static_assert(std::is_same_v<decltype(&OrangeRockerverb50MKIIITonestack::setBass),
                             Setter<OrangeRockerverb50MKIIITonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&OrangeRockerverb50MKIIITonestack::setMid),
                             Setter<OrangeRockerverb50MKIIITonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&OrangeRockerverb50MKIIITonestack::setTreble),
                             Setter<OrangeRockerverb50MKIIITonestack, float, bool>>);
static_assert(std::is_same_v<decltype(&OrangeRockerverb50MKIIITonestack::setVolume),
                             Setter<OrangeRockerverb50MKIIITonestack, float, bool>>);

static_assert(std::is_same_v<decltype(&Plexi87Preamp::setBlend), Setter<Plexi87Preamp, float, bool>>);
static_assert(std::is_same_v<decltype(&Plexi87Preamp::setGain), Setter<Plexi87Preamp, float, bool>>);

static_assert(std::is_same_v<decltype(&QuenbyPreamp::setGain), Setter<QuenbyPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&QuenbyPreamp::setGain2), Setter<QuenbyPreamp, float, bool>>);

static_assert(std::is_same_v<decltype(&Rect2Preamp::setGain), Setter<Rect2Preamp, float, bool>>);

// Depth and presence have the same two setters in this class, in SLO100DepthPresenceEQ and in
// SLO100PowerAmp. The classes are separate owners, so a form changed in one must be changed in the
// others if value and flag are to pass between them.
static_assert(std::is_same_v<decltype(&SLO100DepthPresenceFF::setDepth), Setter<SLO100DepthPresenceFF, float, bool>>);
static_assert(
    std::is_same_v<decltype(&SLO100DepthPresenceFF::setPresence), Setter<SLO100DepthPresenceFF, float, bool>>);

static_assert(std::is_same_v<decltype(&SLO100DepthPresenceEQ::setDepth), Setter<SLO100DepthPresenceEQ, float, bool>>);
static_assert(
    std::is_same_v<decltype(&SLO100DepthPresenceEQ::setPresence), Setter<SLO100DepthPresenceEQ, float, bool>>);

static_assert(std::is_same_v<decltype(&SLO100GainNetwork::setGain), Setter<SLO100GainNetwork, float, bool>>);

static_assert(std::is_same_v<decltype(&SLO100PowerAmp::setDepth), Setter<SLO100PowerAmp, float, bool>>);
static_assert(std::is_same_v<decltype(&SLO100PowerAmp::setPresence), Setter<SLO100PowerAmp, float, bool>>);

static_assert(std::is_same_v<decltype(&SLO100Preamp::setGain), Setter<SLO100Preamp, float, bool>>);

static_assert(std::is_same_v<decltype(&SLO100Tonestack::setVolume), Setter<SLO100Tonestack, float, bool>>);

static_assert(std::is_same_v<decltype(&SVTPreamp::setGain), Setter<SVTPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&SVTPreamp::setUltraLo), Setter<SVTPreamp, const std::string&, bool>>);

static_assert(std::is_same_v<decltype(&SilvertonePowerAmp::setBias), Setter<SilvertonePowerAmp, float>>);

static_assert(std::is_same_v<decltype(&SilvertonePreamp::setGain), Setter<SilvertonePreamp, float, bool>>);

static_assert(std::is_same_v<decltype(&StudioTubePreampPreamp::setGain), Setter<StudioTubePreampPreamp, float, bool>>);

static_assert(std::is_same_v<decltype(&SuperDorrickPreamp::setBlend), Setter<SuperDorrickPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&SuperDorrickPreamp::setGain), Setter<SuperDorrickPreamp, float, bool>>);

static_assert(std::is_same_v<decltype(&SuperDorrickTonestack::setBright), Setter<SuperDorrickTonestack, bool, bool>>);
static_assert(std::is_same_v<decltype(&SuperDorrickTonestack::setDeep), Setter<SuperDorrickTonestack, bool, bool>>);

static_assert(
    std::is_same_v<decltype(&SuperDorrickVintagePreAmp::setBright), Setter<SuperDorrickVintagePreAmp, bool, bool>>);
static_assert(
    std::is_same_v<decltype(&SuperDorrickVintagePreAmp::setGain), Setter<SuperDorrickVintagePreAmp, float, bool>>);

// AmpVibrato returns nothing from its speed and intensity setters, whereas the Kelderan tremolo
// classes return a float from theirs. Code that needs the returned value cannot exchange one for
// the other.
static_assert(std::is_same_v<decltype(&AmpVibrato::setIntensity), Setter<AmpVibrato, float, bool>>);
static_assert(std::is_same_v<decltype(&AmpVibrato::setMute), Setter<AmpVibrato, bool, bool>>);
static_assert(std::is_same_v<decltype(&AmpVibrato::setSpeed), Setter<AmpVibrato, float, bool>>);

static_assert(std::is_same_v<decltype(&BV59DorrickVolumeNetwork::setBrightVolume),
                             Setter<BV59DorrickVolumeNetwork, float, bool>>);
static_assert(std::is_same_v<decltype(&BV59DorrickVolumeNetwork::setNormalVolume),
                             Setter<BV59DorrickVolumeNetwork, float, bool>>);

static_assert(std::is_same_v<decltype(&CorvintPowerAmp::setPresence), Setter<CorvintPowerAmp, float, bool>>);
static_assert(std::is_same_v<decltype(&CorvintPowerAmp::setResonance), Setter<CorvintPowerAmp, float, bool>>);
// The enable takes an int here and a bool on the Kdz100S channels. A bool argument becomes 0 or 1,
// so either kind of caller compiles, and the row is what holds the parameter type.
static_assert(std::is_same_v<decltype(&CorvintPowerAmp::setSpeakerImpedanceEnable), Setter<CorvintPowerAmp, int>>);

// Presence and resonance appear at three depths: the power amp, this stage, and one EQ class for
// each knob. All four classes use value and flag, so a jump or glide asked for at the top can be
// carried down to the filter.
static_assert(std::is_same_v<decltype(&CorvintPowerAmpStage::setPresence), Setter<CorvintPowerAmpStage, float, bool>>);
static_assert(std::is_same_v<decltype(&CorvintPowerAmpStage::setResonance), Setter<CorvintPowerAmpStage, float, bool>>);

static_assert(std::is_same_v<decltype(&CorvintPresenceEQ::setPresence), Setter<CorvintPresenceEQ, float, bool>>);

static_assert(std::is_same_v<decltype(&CorvintResonanceEQ::setResonance), Setter<CorvintResonanceEQ, float, bool>>);

static_assert(std::is_same_v<decltype(&CorvintBluePreamp::setGain), Setter<CorvintBluePreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&CorvintBluePreamp::setLow), Setter<CorvintBluePreamp, float, bool>>);

static_assert(std::is_same_v<decltype(&CorvintGreenPreamp::setGain), Setter<CorvintGreenPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&CorvintGreenPreamp::setLow), Setter<CorvintGreenPreamp, float, bool>>);

static_assert(std::is_same_v<decltype(&CorvintRedPreamp::setGain), Setter<CorvintRedPreamp, float, bool>>);
static_assert(std::is_same_v<decltype(&CorvintRedPreamp::setLow), Setter<CorvintRedPreamp, float, bool>>);

static_assert(std::is_same_v<decltype(&DiezelVh4Ch3PowerAmp::setDeep), Setter<DiezelVh4Ch3PowerAmp, float, bool>>);
static_assert(std::is_same_v<decltype(&DiezelVh4Ch3PowerAmp::setPresence), Setter<DiezelVh4Ch3PowerAmp, float, bool>>);

// Voicing is a float with the flag, so it can take values between its ends, unlike the on-off
// setVoicingEnabled of SLO100 checked near the end of the file.
static_assert(std::is_same_v<decltype(&DualRectifierPowerAmp::setVoicing), Setter<DualRectifierPowerAmp, float, bool>>);

static_assert(
    std::is_same_v<decltype(&DualRectifierTonestack::setMaster), Setter<DualRectifierTonestack, float, bool>>);

// Neither this gain nor the Grindel15Preamp gain has a flag, unlike the gain rows of the Rectifier
// and Corvint preamps, so a caller cannot choose between jump and glide here.
static_assert(std::is_same_v<decltype(&Grindel15Gain::setGain), Setter<Grindel15Gain, float>>);

static_assert(std::is_same_v<decltype(&Grindel15PowerSupply::setSag), Setter<Grindel15PowerSupply, int>>);

// Grindel15Core takes bright as an int and this section as a bool, so the reduction to true or
// false happens between the two.
static_assert(std::is_same_v<decltype(&Grindel15Preamp::setBright), Setter<Grindel15Preamp, bool>>);
static_assert(std::is_same_v<decltype(&Grindel15Preamp::setGain), Setter<Grindel15Preamp, float>>);
static_assert(std::is_same_v<decltype(&Grindel15Preamp::setGainStructure), Setter<Grindel15Preamp, int>>);

static_assert(std::is_same_v<decltype(&JTM45TremoloStage::setIntensity), Setter<JTM45TremoloStage, float, bool>>);
static_assert(std::is_same_v<decltype(&JTM45TremoloStage::setSpeed), Setter<JTM45TremoloStage, float, bool>>);

static_assert(std::is_same_v<decltype(&JTM45VolumeNetwork::setBrightVolume), Setter<JTM45VolumeNetwork, float, bool>>);
static_assert(std::is_same_v<decltype(&JTM45VolumeNetwork::setNormalVolume), Setter<JTM45VolumeNetwork, float, bool>>);

static_assert(std::is_same_v<decltype(&Kdz100SPowerAmp::setOutputGainDb), Setter<Kdz100SPowerAmp, float>>);
static_assert(std::is_same_v<decltype(&Kdz100SPowerAmp::setPresence), Setter<Kdz100SPowerAmp, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SPowerAmp::setResonance), Setter<Kdz100SPowerAmp, float, bool>>);

static_assert(std::is_same_v<decltype(&Kdz100SRedPowerAmp::setPresence), Setter<Kdz100SRedPowerAmp, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SRedPowerAmp::setResonance), Setter<Kdz100SRedPowerAmp, float, bool>>);

// The reverb knob returns a float here but nothing on KelderanReverbAmp, so a value returned by
// this stage goes no further than the amp.
static_assert(
    std::is_same_v<decltype(&KelderanReverb65Stage23::setReverb), float (KelderanReverb65Stage23::*)(float, bool)>);

// Within this one class bias returns nothing, speed and intensity return a float and mute takes a
// bool, so the rows mix the alias with written-out types. KelderanReverbAmp's own setters for
// these four controls all return void.
static_assert(
    std::is_same_v<decltype(&KelderanReverb65Tremolo::setBias), Setter<KelderanReverb65Tremolo, float, bool>>);
static_assert(
    std::is_same_v<decltype(&KelderanReverb65Tremolo::setIntensity), float (KelderanReverb65Tremolo::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&KelderanReverb65Tremolo::setMute), Setter<KelderanReverb65Tremolo, bool, bool>>);
static_assert(
    std::is_same_v<decltype(&KelderanReverb65Tremolo::setSpeed), float (KelderanReverb65Tremolo::*)(float, bool)>);

static_assert(
    std::is_same_v<decltype(&MarshallPlexiPowerAmp::setPresence), Setter<MarshallPlexiPowerAmp, float, bool>>);

// The supply's setters have no flag, so the caller cannot ask for a jump or a glide. Amount and
// shape are the row values that AmpPowerSuppliesTest turns into the expected threshold and knee.
static_assert(std::is_same_v<decltype(&PowerSupply::setAmount), Setter<PowerSupply, float>>);
static_assert(std::is_same_v<decltype(&PowerSupply::setAttackTime), Setter<PowerSupply, float>>);
// Beside the four row values the input gain has a setter of its own, in dB; AmpPowerSuppliesTest
// sends amp supplies NaN, infinity and plus and minus 1e9 through a setter of this name and
// requires finite gains back.
static_assert(std::is_same_v<decltype(&PowerSupply::setInputGainDb), Setter<PowerSupply, float>>);
// A whole row of attack, release, amount and shape goes in by const reference in one call; the
// single setters around it take one value each.
static_assert(std::is_same_v<decltype(&PowerSupply::setParams), Setter<PowerSupply, const SagSetting&>>);
static_assert(std::is_same_v<decltype(&PowerSupply::setReleaseTime), Setter<PowerSupply, float>>);
static_assert(std::is_same_v<decltype(&PowerSupply::setShape), Setter<PowerSupply, float>>);

// PowerSupply2 is set by threshold and ratio where PowerSupply has amount and shape, so a
// SagSetting row does not fit it directly; attack and release have the same forms in both.
static_assert(std::is_same_v<decltype(&PowerSupply2::setAttackTime), Setter<PowerSupply2, float>>);
static_assert(std::is_same_v<decltype(&PowerSupply2::setRatio), Setter<PowerSupply2, float>>);
static_assert(std::is_same_v<decltype(&PowerSupply2::setReleaseTime), Setter<PowerSupply2, float>>);
static_assert(std::is_same_v<decltype(&PowerSupply2::setThreshold), Setter<PowerSupply2, float>>);

// The choice that a flag makes elsewhere is made by the method name here: setEnabled or
// setEnabledImmediate. Both have the same type, so exchanging the two calls compiles. The const
// bool& parameter would not match a row written with a plain bool.
static_assert(std::is_same_v<decltype(&PushbuttonFilter::setEnabled), Setter<PushbuttonFilter, const bool&>>);
static_assert(std::is_same_v<decltype(&PushbuttonFilter::setEnabledImmediate), Setter<PushbuttonFilter, const bool&>>);

static_assert(std::is_same_v<decltype(&PushbuttonFilters::setEnabled), Setter<PushbuttonFilters, const bool&>>);
static_assert(
    std::is_same_v<decltype(&PushbuttonFilters::setEnabledImmediate), Setter<PushbuttonFilters, const bool&>>);

static_assert(std::is_same_v<decltype(&SablinReverb65PreampStage3BrightCap::setKnob),
                             Setter<SablinReverb65PreampStage3BrightCap, float>>);

static_assert(std::is_same_v<decltype(&SablinReverb65VibratoTonestack::setBrightCapEnabled),
                             Setter<SablinReverb65VibratoTonestack, bool>>);

// This is the core's own bass setter. TaperedTonestack, in the rows further down, has one with the
// same parameters, so the owner in the type is what tells the two apart.
static_assert(std::is_same_v<decltype(&SablinReverb68CustomTonestackCore::setBass),
                             Setter<SablinReverb68CustomTonestackCore, float, bool>>);
static_assert(
    std::is_same_v<decltype(&MorvelReverb65VibratoBVS::setIntensity), Setter<MorvelReverb65VibratoBVS, float, bool>>);
static_assert(
    std::is_same_v<decltype(&MorvelReverb65VibratoBVS::setTremoloMute), Setter<MorvelReverb65VibratoBVS, bool, bool>>);

// Stages that take their setters from a shared base: the rows name the base that declares them.
static_assert(std::is_same_v<decltype(&JTM45HeadPowerAmp::setPresence), Setter<JTM45PowerAmp, float, bool>>);
// Head and combo power amps both find setPresence in JTM45PowerAmp, which is no template, unlike
// JTM45Amp with its bool argument. One change there reaches both amps.
static_assert(std::is_same_v<decltype(&JTM45TremComboPowerAmp::setPresence), Setter<JTM45PowerAmp, float, bool>>);
// Blue and red take their tone setters from Kdz100SToneNetwork, with red checked through setBass
// alone, and green declares its own in Kdz100SGreenToneNetwork. A change to the shared form
// therefore needs a second edit for green to keep the three alike.
static_assert(std::is_same_v<decltype(&Kdz100SBlueToneNetwork::setBass), Setter<Kdz100SToneNetwork, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SBlueToneNetwork::setMid), Setter<Kdz100SToneNetwork, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SBlueToneNetwork::setTreble), Setter<Kdz100SToneNetwork, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SRedToneNetwork::setBass), Setter<Kdz100SToneNetwork, float, bool>>);
static_assert(
    std::is_same_v<decltype(&Kdz100SGreenToneNetwork::setBass), Setter<Kdz100SGreenToneNetwork, float, bool>>);
static_assert(std::is_same_v<decltype(&Kdz100SGreenToneNetwork::setMid), Setter<Kdz100SGreenToneNetwork, float, bool>>);
static_assert(
    std::is_same_v<decltype(&Kdz100SGreenToneNetwork::setTreble), Setter<Kdz100SGreenToneNetwork, float, bool>>);
// The bool template argument separates the two push-pull power amps: false for class A and true
// for class AB. They are distinct types, so each has its own presence and threshold rows.
static_assert(
    std::is_same_v<decltype(&MarkIICClassAPowerAmp::setPresence), Setter<MarkIICPushPullPowerAmp<false>, float, bool>>);
// The threshold is given without a flag, while presence in the same class has one, so a threshold
// change carries no jump-or-glide instruction from the caller.
static_assert(std::is_same_v<decltype(&MarkIICClassAPowerAmp::setBiasShiftThreshold),
                             Setter<MarkIICPushPullPowerAmp<false>, float>>);
static_assert(
    std::is_same_v<decltype(&MarkIICClassABPowerAmp::setPresence), Setter<MarkIICPushPullPowerAmp<true>, float, bool>>);
static_assert(std::is_same_v<decltype(&MarkIICClassABPowerAmp::setBiasShiftThreshold),
                             Setter<MarkIICPushPullPowerAmp<true>, float>>);
// The four setters come from TaperedTonestack, instantiated with the core type. A call through the
// NoBrightCap class reaches that template's function and not the core's setBass checked above.
static_assert(std::is_same_v<decltype(&SablinReverb68CustomTonestackNoBrightCap::setBass),
                             Setter<TaperedTonestack<SablinReverb68CustomTonestackCore>, float, bool>>);
static_assert(std::is_same_v<decltype(&SablinReverb68CustomTonestackNoBrightCap::setMiddle),
                             Setter<TaperedTonestack<SablinReverb68CustomTonestackCore>, float, bool>>);
static_assert(std::is_same_v<decltype(&SablinReverb68CustomTonestackNoBrightCap::setTreble),
                             Setter<TaperedTonestack<SablinReverb68CustomTonestackCore>, float, bool>>);
static_assert(std::is_same_v<decltype(&SablinReverb68CustomTonestackNoBrightCap::setVolume),
                             Setter<TaperedTonestack<SablinReverb68CustomTonestackCore>, float, bool>>);

// The amps' own knobs and switches beside the interface: the knobs and the reverb and tremolo
// controls with the init flag, the plain switches and supply rows by value alone.
static_assert(std::is_same_v<decltype(&Ampeg66B15::setDevSag), Setter<Ampeg66B15, int>>);

// This class covers ten controls and is its own owner for each, unlike the Sablin combos, whose
// setters live in a channel template. The two rows at the end of the group also keep it free of
// virtual functions and outside the interface.
static_assert(std::is_same_v<decltype(&BVAlcornVibratoBVS::setBass), Setter<BVAlcornVibratoBVS, float, bool>>);
static_assert(std::is_same_v<decltype(&BVAlcornVibratoBVS::setBrightSw), Setter<BVAlcornVibratoBVS, bool, bool>>);
static_assert(std::is_same_v<decltype(&BVAlcornVibratoBVS::setIntensity), Setter<BVAlcornVibratoBVS, float, bool>>);
static_assert(std::is_same_v<decltype(&BVAlcornVibratoBVS::setMid), Setter<BVAlcornVibratoBVS, float, bool>>);
static_assert(std::is_same_v<decltype(&BVAlcornVibratoBVS::setReverb), Setter<BVAlcornVibratoBVS, float, bool>>);
static_assert(std::is_same_v<decltype(&BVAlcornVibratoBVS::setReverbMute), Setter<BVAlcornVibratoBVS, bool, bool>>);
static_assert(std::is_same_v<decltype(&BVAlcornVibratoBVS::setSpeed), Setter<BVAlcornVibratoBVS, float, bool>>);
static_assert(std::is_same_v<decltype(&BVAlcornVibratoBVS::setTreb), Setter<BVAlcornVibratoBVS, float, bool>>);
static_assert(std::is_same_v<decltype(&BVAlcornVibratoBVS::setTremoloMute), Setter<BVAlcornVibratoBVS, bool, bool>>);
static_assert(std::is_same_v<decltype(&BVAlcornVibratoBVS::setVolume), Setter<BVAlcornVibratoBVS, float, bool>>);
static_assert(!std::is_polymorphic_v<BVAlcornVibratoBVS>);
static_assert(!std::is_base_of_v<IStandardAmpAlgorithmInterface, BVAlcornVibratoBVS>);

static_assert(std::is_same_v<decltype(&CorlanSablin::setInstVolume), Setter<CorlanSablin, float, bool>>);
static_assert(std::is_same_v<decltype(&CorlanSablin::setMicVolume), Setter<CorlanSablin, float, bool>>);
static_assert(std::is_same_v<decltype(&CorlanSablin::setTone), Setter<CorlanSablin, float, bool>>);

static_assert(std::is_same_v<decltype(&Halvard::setFat), Setter<Halvard, bool>>);

// Beside the seven knobs with the flag, this switch on the same class takes its bool alone, so a
// handler that passes a flag to all of the amp's controls does not compile.
static_assert(std::is_same_v<decltype(&SLO100::setVoicingEnabled), Setter<SLO100, bool>>);

// The amp-only form declares its own bass, treble and volume, while the full
// SablinReverb65IvrelVibratoBVS gets its setters from a channel template. Keeping the forms equal
// therefore takes an edit in both places.
static_assert(std::is_same_v<decltype(&SablinReverb65IvrelVibratoBVSNoFx::setBass),
                             Setter<SablinReverb65IvrelVibratoBVSNoFx, float, bool>>);
static_assert(std::is_same_v<decltype(&SablinReverb65IvrelVibratoBVSNoFx::setTreb),
                             Setter<SablinReverb65IvrelVibratoBVSNoFx, float, bool>>);
static_assert(std::is_same_v<decltype(&SablinReverb65IvrelVibratoBVSNoFx::setVolume),
                             Setter<SablinReverb65IvrelVibratoBVSNoFx, float, bool>>);

// The volume knob is setGain on this class and setVolume on SablinReverb65Normal and on the two
// BVSNoFx classes around it, so the NoFx ending does not tell which name applies.
static_assert(std::is_same_v<decltype(&SablinReverb65NoFx::setBass), Setter<SablinReverb65NoFx, float, bool>>);
static_assert(std::is_same_v<decltype(&SablinReverb65NoFx::setGain), Setter<SablinReverb65NoFx, float, bool>>);
static_assert(std::is_same_v<decltype(&SablinReverb65NoFx::setTreb), Setter<SablinReverb65NoFx, float, bool>>);

static_assert(std::is_same_v<decltype(&SablinReverb65Normal::setBass), Setter<SablinReverb65Normal, float, bool>>);
static_assert(std::is_same_v<decltype(&SablinReverb65Normal::setTreb), Setter<SablinReverb65Normal, float, bool>>);
static_assert(std::is_same_v<decltype(&SablinReverb65Normal::setVolume), Setter<SablinReverb65Normal, float, bool>>);

static_assert(
    std::is_same_v<decltype(&SablinReverb68CustomBVSNoFx::setBass), Setter<SablinReverb68CustomBVSNoFx, float, bool>>);
static_assert(
    std::is_same_v<decltype(&SablinReverb68CustomBVSNoFx::setTreb), Setter<SablinReverb68CustomBVSNoFx, float, bool>>);
static_assert(std::is_same_v<decltype(&SablinReverb68CustomBVSNoFx::setVolume),
                             Setter<SablinReverb68CustomBVSNoFx, float, bool>>);

// The supply row is an int without a flag under the name setSupplySetting, while Ampeg66B15 calls
// its own setDevSag. Neither replaces the interface's setSag, which has another name and a second
// parameter.
static_assert(std::is_same_v<decltype(&SuperDorrick::setSupplySetting), Setter<SuperDorrick, int>>);
