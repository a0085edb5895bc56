// The event logger's subscriptions to the settings and looper areas' notifications
// (WhistleblowerPrivate.h).

#include "SdkEvents/WhistleblowerPrivate.h"

#include "SdkEvents/EventLine.h"
#include "source/Core/BrevikStomp.h"

namespace {

using vlx::eventline::Masked;

} // namespace

// Connects logging slots to the signals of the settings interface and then of the looper
// interface, all kept in the one list subscriptions_->core. Two signals get slots of their own
// that hold back their arguments, and the others print everything they carry through logAll. The
// caller sets core_ and clears the list beforehand, so each signal ends up with one slot. A new
// signal whose arguments should stay out of the log belongs with the first group, since logAll
// filters nothing.
void Whistleblower::subscribeSettingsEvents() {
    auto& settings = core_->settingsInterface;
    Subscriber on(subscriptions_->core);

    // The seventeen channel names are left out; the pairing PIN is a secret and never printed.
    on.logWith(settings.allMidiChannelNamesChanged,
               [name = "AllMidiChannelNamesChanged"](const vlx::GlobalSettings::MidiChannelNames&) { logEvent(name); });
    // The parameter is left unnamed, so the slot's body has no way to print the number. Masked{}
    // is passed in its place, which keeps an argument in the line. Changing this to logAll would
    // write the PIN to the log.
    on.logWith(settings.bluetoothPairRequested,
               [name = "BluetoothPairRequested"](unsigned int) { logEvent(name, Masked{}); });

    on.logAll(settings.retainGlobalEqChanged, "RetainGlobalEqChanged");
    on.logAll(settings.displayBrightnessAutoChanged, "DisplayBrightnessAutoChanged");
    on.logAll(settings.wrapAroundSignalChainChanged, "WrapAroundSignalChainChanged");
    on.logAll(settings.swipeToLoadPresetMobileChanged, "SwipeToLoadPresetMobileChanged");
    on.logAll(settings.swipeToLoadPresetHardwareChanged, "SwipeToLoadPresetHardwareChanged");
    on.logAll(settings.closeTunerOnPresetLoadChanged, "CloseTunerOnPresetLoadChanged");
    on.logAll(settings.instrumentInputPadActiveChanged, "InstrumentInputPadActiveChanged");
    on.logAll(settings.plus45PhantomPowerChanged, "Plus45PhantomPowerChanged");
    on.logAll(settings.reampModeActiveChanged, "ReampModeActiveChanged");
    on.logAll(settings.bluetoothEnabledChanged, "BluetoothEnabledChanged");
    on.logAll(settings.bluetoothUnpairAllDevicesReceived, "BluetoothUnpairAllDevicesReceived");
    on.logAll(settings.displayBrightnessLevelChanged, "DisplayBrightnessLevelChanged");
    // The matching failure signal, currentBPMRequestFailed, is connected through the settings
    // table in subscribeFailureEvents, as are the failures of the setters.
    on.logAll(settings.currentBPMRequestReceived, "CurrentBPMRequestReceived");
    on.logAll(settings.tapTempoBpmChanged, "TapTempoBpmChanged");
    on.logAll(settings.lineInputGainChanged, "LineInputGainChanged");
    on.logAll(settings.micInputGainChanged, "MicInputGainChanged");
    on.logAll(settings.systemFirmwareVersionReceived, "SystemFirmwareVersionReceived");
    on.logAll(settings.bluetoothDeviceNameChanged, "BluetoothDeviceNameChanged");
    // Reports a change to a single name and prints its arguments, unlike
    // allMidiChannelNamesChanged above, whose slot logs the event name alone.
    on.logAll(settings.midiChannelNameChanged, "MidiChannelNameChanged");
    // The one event name in this method that starts with a lower-case letter, so a case-sensitive
    // search has to use this spelling.
    on.logAll(settings.isSdCardMountedReceived, "isSdCardMountedReceived");
    on.logAll(settings.ampControl1PolarityChanged, "AmpControl1PolarityChanged");
    on.logAll(settings.ampControl2PolarityChanged, "AmpControl2PolarityChanged");
    on.logAll(settings.defaultFootswitchColorActiveChanged, "DefaultFootswitchColorActiveChanged");
    on.logAll(settings.defaultFootswitchColorInactiveChanged, "DefaultFootswitchColorInactiveChanged");
    on.logAll(settings.defaultPresetFootswitchColorChanged, "DefaultPresetFootswitchColorChanged");
    on.logAll(settings.defaultPresetFootswitchColorInactiveChanged, "DefaultPresetFootswitchColorInactiveChanged");
    on.logAll(settings.effectsFootswitchModeLayoutChanged, "EffectsFootswitchModeLayoutChanged");
    on.logAll(settings.expression1PolarityChanged, "Expression1PolarityChanged");
    on.logAll(settings.expression2PolarityChanged, "Expression2PolarityChanged");
    on.logAll(settings.expressionGlobalVolumeChanged, "ExpressionGlobalVolumeChanged");
    on.logAll(settings.expressionToeSwitchChanged, "ExpressionToeSwitchChanged");
    on.logAll(settings.loop3LevelChanged, "Loop3LevelChanged");
    on.logAll(settings.loop4LevelChanged, "Loop4LevelChanged");
    // This is the global setting's signal. The looper interface connects a different signal under
    // the same event name at the end of this method.
    on.logAll(settings.looperPositionChanged, "LooperPositionChanged");
    on.logAll(settings.midiSendClockChanged, "MidiSendClockChanged");
    on.logAll(settings.midiReceivePresetChangeChanged, "MidiReceivePresetChangeChanged");
    on.logAll(settings.midiSendPresetChangeChanged, "MidiSendPresetChangeChanged");
    on.logAll(settings.midiReceiveControlChangeChanged, "MidiReceiveControlChangeChanged");
    on.logAll(settings.midiOutThruMergeChanged, "MidiOutThruMergeChanged");
    on.logAll(settings.midiReceiveChannelChanged, "MidiReceiveChannelChanged");
    on.logAll(settings.midiReceiveClockChanged, "MidiReceiveClockChanged");
    // A signal of its own beside the preset, songs and effects footswitch layouts, each of which
    // has a separate slot here. A search for ModeLayoutChanged finds all four, because the other
    // names end with the same text.
    on.logAll(settings.modeLayoutChanged, "ModeLayoutChanged");
    on.logAll(settings.outputs1Changed, "Outputs1Changed");
    on.logAll(settings.outputs1LevelChanged, "Outputs1LevelChanged");
    on.logAll(settings.outputs2Changed, "Outputs2Changed");
    on.logAll(settings.outputs2LevelChanged, "Outputs2LevelChanged");
    on.logAll(settings.presetFootswitchModeLayoutChanged, "PresetFootswitchModeLayoutChanged");
    on.logAll(settings.sampleRateChanged, "SampleRateChanged");
    on.logAll(settings.sceneChangeBehaviorChanged, "SceneChangeBehaviorChanged");
    on.logAll(settings.songsFootswitchModeLayoutChanged, "SongsFootswitchModeLayoutChanged");
    on.logAll(settings.songsLabelDisplayChanged, "SongsLabelDisplayChanged");
    on.logAll(settings.tapLedChanged, "TapLedChanged");
    on.logAll(settings.tapTempoModeChanged, "TapTempoModeChanged");
    on.logAll(settings.tunerDisplayChanged, "TunerDisplayChanged");

    // The looper's own position shares its event name with the global setting; the argument's
    // qualified name tells the two lines apart.
    auto& looper = core_->looperInterface;
    // Uses the same Subscriber as the settings signals, so the looper's connections are replaced
    // together with them when a core object is announced.
    on.logAll(looper.looperDataChanged, "LooperDataChanged");
    // The event name deliberately differs from the member's name here, so searching the log for
    // the member's name finds nothing.
    on.logAll(looper.bvsLooperPositionChanged, "LooperPositionChanged");
}
