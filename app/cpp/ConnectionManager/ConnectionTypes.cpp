/*
 * Gives Qt's meta-type system a run-time id for the value types listed, so that a queued signal
 * can copy its arguments into an event and hand them over on the receiver's thread. The function
 * keeps no state of its own: the ids go to Qt's process-wide registry, and registering the same
 * type under the same name again gives back the id it already has. It has to run before the first
 * queued connection that carries one of these types, because Qt can't queue an argument whose type
 * it doesn't know. The order of the calls among themselves doesn't matter.
 */
#include "ConnectionManager/ConnectionTypes.h"

#include <QtGlobal>

// Each type under the name that the signal signatures spell, so that queued connections made
// by signature (QSignalSpy, string-based connects) and by function pointer both find it.
void registerConnectionMetaTypes() {
    // A lookup by name compares this string with the parameter type as the signal spells it, so
    // the two have to change together; the compiler checks only the template argument, not the
    // text. Qt copies and destroys values through the id, so the type must be complete here and
    // have a public copy constructor and destructor.
    qRegisterMetaType<AssignmentSlot>("AssignmentSlot");
    qRegisterMetaType<BackupList>("BackupList");
    qRegisterMetaType<ExpPedalAssignmentSlot>("ExpPedalAssignmentSlot");
    qRegisterMetaType<LoadedPresetInfo>("LoadedPresetInfo");
    qRegisterMetaType<NodeId>("NodeId");
    qRegisterMetaType<OutputChannelData>("OutputChannelData");
    qRegisterMetaType<OutputChannelState>("OutputChannelState");
    qRegisterMetaType<SlotNumber>("SlotNumber");
    // The template argument uses the alias, but the string spells the type out, because a lookup
    // by name compares text and doesn't see through aliases. If the alias gets another element
    // type or size constant, this text has to follow by hand.
    qRegisterMetaType<vlx::GlobalSettings::MidiChannelNames>(
        "std::array<std::string,vlx::GlobalSettings::NUM_MIDI_CHANNELS>");
    qRegisterMetaType<BlockPresetsByModel>("std::map<std::string,std::vector<vlx::BlockPresetData> >");
    qRegisterMetaType<GlobalEqBandLevels>("std::map<vlx::BVSGlobalEQBands,float>");
    // Qt knows QString, bool, int, unsigned int and float by itself, so signals that carry only
    // those need no line here; std::string is foreign to it and does.
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<std::vector<std::string>>("std::vector<std::string>");
    // Qt shortens unsigned int to uint when it normalises a signature, so a signal declared with
    // std::vector<unsigned int> is looked up under this spelling.
    qRegisterMetaType<std::vector<unsigned int>>("std::vector<uint>");
    qRegisterMetaType<std::vector<vlx::BlockPresetData>>("std::vector<vlx::BlockPresetData>");
    // A container is a type of its own to Qt: registering vlx::DeviceInfo doesn't cover a vector
    // of it, nor the reverse, which is why both have a line.
    qRegisterMetaType<std::vector<vlx::DeviceInfo>>("std::vector<vlx::DeviceInfo>");
    qRegisterMetaType<std::vector<vlx::FavoriteSlot>>("std::vector<vlx::FavoriteSlot>");
    qRegisterMetaType<std::vector<vlx::PresetDisplayData>>("std::vector<vlx::PresetDisplayData>");
    qRegisterMetaType<std::vector<vlx::PresetSlot>>("std::vector<vlx::PresetSlot>");
    // Not the same type as vlx::GlobalSettings::LooperPosition further down: the looper interface
    // uses this one and the user preferences the other, so both are registered.
    qRegisterMetaType<vlx::BVSLooperPosition>("vlx::BVSLooperPosition");
    qRegisterMetaType<vlx::DeviceInfo>("vlx::DeviceInfo");
    qRegisterMetaType<vlx::DisplayDataVariant>("vlx::DisplayDataVariant");
    qRegisterMetaType<vlx::EncoderAddress>("vlx::EncoderAddress");
    qRegisterMetaType<vlx::ExpPedalAssignments>("vlx::ExpPedalAssignments");
    qRegisterMetaType<vlx::ExpPedalType>("vlx::ExpPedalType");
    qRegisterMetaType<vlx::ExpressionPedalFunction>("vlx::ExpressionPedalFunction");
    qRegisterMetaType<vlx::FootswitchAddress>("vlx::FootswitchAddress");
    qRegisterMetaType<vlx::FootswitchAssignments>("vlx::FootswitchAssignments");
    qRegisterMetaType<vlx::FootswitchFunction>("vlx::FootswitchFunction");
    // Nested types carry their full scope in the string, since the text isn't resolved as C++
    // would resolve it inside the class or namespace.
    qRegisterMetaType<vlx::GlobalSettings::AmpControl1Polarity>("vlx::GlobalSettings::AmpControl1Polarity");
    qRegisterMetaType<vlx::GlobalSettings::AmpControl2Polarity>("vlx::GlobalSettings::AmpControl2Polarity");
    // One line serves four settings: the active and inactive defaults for footswitches and for
    // preset footswitches are all passed as this type.
    qRegisterMetaType<vlx::GlobalSettings::DefaultFootswitchColorActive>(
        "vlx::GlobalSettings::DefaultFootswitchColorActive");
    qRegisterMetaType<vlx::GlobalSettings::EffectsFootswitchModeLayout>(
        "vlx::GlobalSettings::EffectsFootswitchModeLayout");
    qRegisterMetaType<vlx::GlobalSettings::Expression1Polarity>("vlx::GlobalSettings::Expression1Polarity");
    qRegisterMetaType<vlx::GlobalSettings::Expression2Polarity>("vlx::GlobalSettings::Expression2Polarity");
    qRegisterMetaType<vlx::GlobalSettings::ExpressionGlobalVolume>("vlx::GlobalSettings::ExpressionGlobalVolume");
    qRegisterMetaType<vlx::GlobalSettings::ExpressionToeSwitch>("vlx::GlobalSettings::ExpressionToeSwitch");
    qRegisterMetaType<vlx::GlobalSettings::Loop3Level>("vlx::GlobalSettings::Loop3Level");
    qRegisterMetaType<vlx::GlobalSettings::Loop4Level>("vlx::GlobalSettings::Loop4Level");
    qRegisterMetaType<vlx::GlobalSettings::LooperPosition>("vlx::GlobalSettings::LooperPosition");
    // Shared by the send-clock, send-preset, receive-preset and receive-control-change settings,
    // so it is registered once.
    qRegisterMetaType<vlx::GlobalSettings::MidiOptions>("vlx::GlobalSettings::MidiOptions");
    qRegisterMetaType<vlx::GlobalSettings::MidiOutThruMerge>("vlx::GlobalSettings::MidiOutThruMerge");
    qRegisterMetaType<vlx::GlobalSettings::MidiReceiveChannel>("vlx::GlobalSettings::MidiReceiveChannel");
    qRegisterMetaType<vlx::GlobalSettings::MidiReceiveClock>("vlx::GlobalSettings::MidiReceiveClock");
    qRegisterMetaType<vlx::GlobalSettings::ModeLayout>("vlx::GlobalSettings::ModeLayout");
    qRegisterMetaType<vlx::GlobalSettings::Outputs1>("vlx::GlobalSettings::Outputs1");
    qRegisterMetaType<vlx::GlobalSettings::Outputs1Level>("vlx::GlobalSettings::Outputs1Level");
    qRegisterMetaType<vlx::GlobalSettings::Outputs2>("vlx::GlobalSettings::Outputs2");
    qRegisterMetaType<vlx::GlobalSettings::Outputs2Level>("vlx::GlobalSettings::Outputs2Level");
    qRegisterMetaType<vlx::GlobalSettings::PresetFootswitchModeLayout>(
        "vlx::GlobalSettings::PresetFootswitchModeLayout");
    qRegisterMetaType<vlx::GlobalSettings::SampleRate>("vlx::GlobalSettings::SampleRate");
    qRegisterMetaType<vlx::GlobalSettings::SceneChangeBehavior>("vlx::GlobalSettings::SceneChangeBehavior");
    qRegisterMetaType<vlx::GlobalSettings::SongsFootswitchModeLayoutAuto>(
        "vlx::GlobalSettings::SongsFootswitchModeLayoutAuto");
    qRegisterMetaType<vlx::GlobalSettings::SongsLabelDisplay>("vlx::GlobalSettings::SongsLabelDisplay");
    qRegisterMetaType<vlx::GlobalSettings::TapLed>("vlx::GlobalSettings::TapLed");
    qRegisterMetaType<vlx::GlobalSettings::TapTempoMode>("vlx::GlobalSettings::TapTempoMode");
    qRegisterMetaType<vlx::GlobalSettings::TunerDisplay>("vlx::GlobalSettings::TunerDisplay");
    qRegisterMetaType<vlx::LinkGroup>("vlx::LinkGroup");
    qRegisterMetaType<vlx::LooperInterface::LooperData>("vlx::LooperInterface::LooperData");
    qRegisterMetaType<vlx::MixerOutputID>("vlx::MixerOutputID");
    qRegisterMetaType<vlx::NodeData>("vlx::NodeData");
    qRegisterMetaType<vlx::OnLoadMidiMessageFunction>("vlx::OnLoadMidiMessageFunction");
    qRegisterMetaType<vlx::OnLoadMidiMsgAssignments>("vlx::OnLoadMidiMsgAssignments");
    qRegisterMetaType<vlx::OutputType>("vlx::OutputType");
    qRegisterMetaType<vlx::ParameterId>("vlx::ParameterId");
    qRegisterMetaType<vlx::PresetDisplayData>("vlx::PresetDisplayData");
    qRegisterMetaType<vlx::PresetListType>("vlx::PresetListType");
    qRegisterMetaType<vlx::RgbColor>("vlx::RgbColor");
    qRegisterMetaType<vlx::SceneSlot>("vlx::SceneSlot");
    qRegisterMetaType<vlx::SetlistChangedList>("vlx::SetlistChangedList");
    qRegisterMetaType<vlx::SetlistList>("vlx::SetlistList");
    qRegisterMetaType<vlx::SetlistSongChangedList>("vlx::SetlistSongChangedList");
    qRegisterMetaType<vlx::SetlistSongList>("vlx::SetlistSongList");
    qRegisterMetaType<vlx::SetlistSongRemovedList>("vlx::SetlistSongRemovedList");
    qRegisterMetaType<vlx::SignalChain>("vlx::SignalChain");
    qRegisterMetaType<vlx::SongChangedList>("vlx::SongChangedList");
    qRegisterMetaType<vlx::SongList>("vlx::SongList");
    qRegisterMetaType<vlx::SongPresetChangedList>("vlx::SongPresetChangedList");
    qRegisterMetaType<vlx::SongPresetList>("vlx::SongPresetList");
    qRegisterMetaType<vlx::UserEq>("vlx::UserEq");
    qRegisterMetaType<vlx::UserIRList>("vlx::UserIRList");
    qRegisterMetaType<vlx::WifiNetworkList>("vlx::WifiNetworkList");
    qRegisterMetaType<vlx::WifiSecurity>("vlx::WifiSecurity");
    qRegisterMetaType<vlx::WifiStatus>("vlx::WifiStatus");
}
