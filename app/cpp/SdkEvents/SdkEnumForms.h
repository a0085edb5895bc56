#pragma once

// Readable texts of the SDK's enumerations and of the three records made only of such texts,
// numbers and strings (the Wi-Fi status, the user impulse-response list and the on-load MIDI
// messages), as the SDK event log writes them.
//
// For each enumeration: toString(value) gives the text alone; operator<< writes the value's
// readable form, either wrapped (the qualified name, a blank and the text in braces, such as
// "vlx::GlobalSettings::TapLed {Off}") or bare (the text alone), as fixed per enumeration. A
// value without a text of its own falls back to "Unknown", to the second text of a two-valued
// setting, to the empty text, or to a number, again fixed per enumeration. These words are what
// readers and tools see of the SDK's notifications: do not change them.
//
// Stateless apart from the scene-slot name table, which is built once under the thread-safe
// initialisation of a function-local static: any thread may call these.

#include <iosfwd>
#include <string>

#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"
#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments/OnLoadMidiMsgAssignments.h"
#include "source/Builders/SdkValueTypes.h"
#include "source/Shared/CurrentPresetStructs.h"
#include "source/Shared/GlobalSettings.h"
#include "source/Shared/PresetLists.h"
#include "source/Shared/PresetTabListTypes.h"

namespace vlx {

namespace GlobalSettings {

std::string toString(AmpControl1Polarity value);
std::string toString(AmpControl2Polarity value);
std::string toString(DefaultFootswitchColorActive value);
std::string toString(EffectsFootswitchModeLayout value);
std::string toString(Expression1Polarity value);
std::string toString(Expression2Polarity value);
std::string toString(ExpressionGlobalVolume value);
std::string toString(ExpressionToeSwitch value);
std::string toString(Loop3Level value);
std::string toString(Loop4Level value);
std::string toString(LooperPosition value);
std::string toString(MidiOptions value);
std::string toString(MidiOutThruMerge value);
std::string toString(MidiReceiveChannel value);
std::string toString(MidiReceiveClock value);
std::string toString(ModeLayout value);
std::string toString(Outputs1 value);
std::string toString(Outputs1Level value);
std::string toString(Outputs2 value);
std::string toString(Outputs2Level value);
std::string toString(PresetFootswitchModeLayout value);
std::string toString(SampleRate value);
std::string toString(SceneChangeBehavior value);
std::string toString(SongsFootswitchModeLayoutAuto value);
std::string toString(SongsLabelDisplay value);
std::string toString(TapLed value);
std::string toString(TapTempoMode value);
std::string toString(TunerDisplay value);

std::ostream& operator<<(std::ostream& out, AmpControl1Polarity value);
std::ostream& operator<<(std::ostream& out, AmpControl2Polarity value);
std::ostream& operator<<(std::ostream& out, DefaultFootswitchColorActive value);
std::ostream& operator<<(std::ostream& out, EffectsFootswitchModeLayout value);
std::ostream& operator<<(std::ostream& out, Expression1Polarity value);
std::ostream& operator<<(std::ostream& out, Expression2Polarity value);
std::ostream& operator<<(std::ostream& out, ExpressionGlobalVolume value);
std::ostream& operator<<(std::ostream& out, ExpressionToeSwitch value);
std::ostream& operator<<(std::ostream& out, Loop3Level value);
std::ostream& operator<<(std::ostream& out, Loop4Level value);
std::ostream& operator<<(std::ostream& out, LooperPosition value);
std::ostream& operator<<(std::ostream& out, MidiOptions value);
std::ostream& operator<<(std::ostream& out, MidiOutThruMerge value);
std::ostream& operator<<(std::ostream& out, MidiReceiveChannel value);
std::ostream& operator<<(std::ostream& out, MidiReceiveClock value);
std::ostream& operator<<(std::ostream& out, ModeLayout value);
std::ostream& operator<<(std::ostream& out, Outputs1 value);
std::ostream& operator<<(std::ostream& out, Outputs1Level value);
std::ostream& operator<<(std::ostream& out, Outputs2 value);
std::ostream& operator<<(std::ostream& out, Outputs2Level value);
std::ostream& operator<<(std::ostream& out, PresetFootswitchModeLayout value);
std::ostream& operator<<(std::ostream& out, SampleRate value);
std::ostream& operator<<(std::ostream& out, SceneChangeBehavior value);
std::ostream& operator<<(std::ostream& out, SongsFootswitchModeLayoutAuto value);
std::ostream& operator<<(std::ostream& out, SongsLabelDisplay value);
std::ostream& operator<<(std::ostream& out, TapLed value);
std::ostream& operator<<(std::ostream& out, TapTempoMode value);
std::ostream& operator<<(std::ostream& out, TunerDisplay value);

} // namespace GlobalSettings

std::string toString(BVSGlobalEQBands value);
std::string toString(BVSLooperPosition value);
std::string toString(ExpPedalType value);
std::string toString(OutputType value);
std::string toString(PresetListType value);
std::string toString(RgbColor value);
// The nine slots have names; any other slot is written "Unknown".
std::string toString(SceneSlot value);
std::string toString(TabType value);
std::string toString(TemplateType value);
std::string toString(WifiSecurity value);
// No texts of their own: the number, unsigned for the user EQ and signed for the channel.
std::string toString(UserEq value);
std::string toString(MixerOutputID value);

std::ostream& operator<<(std::ostream& out, BVSGlobalEQBands value);
std::ostream& operator<<(std::ostream& out, BVSLooperPosition value);
std::ostream& operator<<(std::ostream& out, ExpPedalType value);
std::ostream& operator<<(std::ostream& out, OutputType value);
std::ostream& operator<<(std::ostream& out, PresetListType value);
std::ostream& operator<<(std::ostream& out, RgbColor value);
std::ostream& operator<<(std::ostream& out, SceneSlot value);
std::ostream& operator<<(std::ostream& out, TabType value);
std::ostream& operator<<(std::ostream& out, TemplateType value);
std::ostream& operator<<(std::ostream& out, WifiSecurity value);
std::ostream& operator<<(std::ostream& out, UserEq value);
std::ostream& operator<<(std::ostream& out, MixerOutputID value);

// "vlx::WifiStatus {ON, SSID: <ssid>, <security>, connected, MAC: <mac>, IP: <ip>}". The status
// carries no passphrase, so nothing secret can reach this form.
std::ostream& operator<<(std::ostream& out, const WifiStatus& status);
// "vlx::UserIRList: [ " then each name followed by ", ", then " ]".
std::ostream& operator<<(std::ostream& out, const UserIRList& list);
// Each message on a line of its own, starting with a line feed and a tab; nothing for an empty
// list.
std::ostream& operator<<(std::ostream& out, const OnLoadMidiMsgAssignments& assignments);

} // namespace vlx
