/*
 * Lets callers change device and application settings through void setters and hear of changes
 * through callbacks, so a caller learns an accepted value from a subscription and not from the
 * setter. The class has no data members: whatever state a setting needs lives in
 * ConnectionManager, reached through manager(). The definitions are split by table, with the
 * preference, footswitch, tuner and Bluetooth rows included at the end of
 * ConnectionManagerSettings.cpp and the input/output, equalizer and mixer ones belonging to
 * ConnectionManagerOutputs.cpp. Three members stand outside the tables because they do more than
 * forward a value.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"

// The name alone is enough here because manager() returns a reference. The full type cannot come
// first: ConnectionManager derives from the class below, so that class must be complete before the
// manager is defined. Bodies that use the manager's members therefore belong in a source file that
// includes ConnectionManagerPrivate.h, not in this header.
class ConnectionManager;

// The connection manager's implementation of the seven settings interfaces (user preferences, footswitches,
// input/output, global EQ, output mixer, tuner, Bluetooth). It is a base of ConnectionManager only and reaches the
// manager's request and subscription forms through manager(); the contract is that of ManagerInterfaces.h.
class ConnectionManagerSettings : public virtual SettingsManager {
public:
    // clang-format off
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerSettings.table.
    // IUserPreferencesManager
    void setWrapAroundSignalChain(bool value) override;
    // A change to one of these lines belongs in the table, since the next run of cmgen.py writes
    // the block anew. The override on the rows makes the compiler reject a name or argument type
    // that no longer matches ManagerInterfaces.h.
    void setRetainGlobalEq(bool value) override;
    void setDisplayBrightnessAuto(bool value) override;
    // The level is a float and the automatic mode above is a bool, and C++ converts between the
    // two without an error. A level of 0.5 passed to setDisplayBrightnessAuto would arrive there
    // as true, so check the method name when editing calls.
    void setDisplayBrightnessLevel(float value) override;
    void setLooperPosition(vlx::GlobalSettings::LooperPosition looperPosition) override;
    void setSeamlessDelay(bool value) override;
    void setTunerDisplay(vlx::GlobalSettings::TunerDisplay tunerDisplay) override;
    // Its setter, setSwipeToLoadPreset, sends no device request: it emits swipeToLoadPresetChanged
    // itself, and only while the manager's stomp_ is set. With stomp_ null the call does nothing,
    // so subscribers are not told of the value, and the setter does not store it for later.
    QMetaObject::Connection subscribeSwipeToLoadPresetChanged(QObject* receiver, std::function<void(bool)> callback) override;
    // Setter and subscription do not share one spelling throughout. This one says SignalPath where
    // the setter says SignalChain, and the next says EQ where its setter says Eq, so search for
    // both forms when following a setting through the code.
    QMetaObject::Connection subscribeWrapAroundSignalPathChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeRetainGlobalEQChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDisplayBrightnessAutoChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDisplayBrightnessLevelChanged(QObject* receiver, std::function<void(float)> callback) override;
    QMetaObject::Connection subscribeLooperPositionChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::LooperPosition)> callback) override;
    QMetaObject::Connection subscribeSeamlessDelayChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeTunerDisplayChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::TunerDisplay)> callback) override;
    // IFootswitchSettingsManager
    void setPresetFootswitchModeLayout(vlx::GlobalSettings::PresetFootswitchModeLayout presetFootswitchModeLayout) override;
    void setSongsFootswitchModeLayoutAuto(vlx::GlobalSettings::SongsFootswitchModeLayoutAuto songsFootswitchModeLayoutAuto) override;
    void setSongsLabelDisplay(vlx::GlobalSettings::SongsLabelDisplay songsLabelDisplay) override;
    void setEffectsFootswitchModeLayout(vlx::GlobalSettings::EffectsFootswitchModeLayout effectsFootswitchModeLayout) override;
    void setTapLed(vlx::GlobalSettings::TapLed tapLed) override;
    void setTapTempoMode(vlx::GlobalSettings::TapTempoMode tapTempoMode) override;
    void setDefaultFootswitchColorActive(vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) override;
    // The four default colour setters, for active and inactive and for footswitch and preset
    // footswitch, take the same value type, DefaultFootswitchColorActive. The type name therefore
    // says nothing about which colour is set, and the compiler cannot catch a call to the wrong
    // one of the four. The method name alone decides.
    void setDefaultFootswitchColorInactive(vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) override;
    void setDefaultPresetFootswitchColor(vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) override;
    void setDefaultPresetFootswitchColorInactive(vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) override;
    void setSceneChangeBehavior(vlx::GlobalSettings::SceneChangeBehavior sceneChangeBehavior) override;
    void setCloseTunerOnPresetLoad(bool value) override;
    // The callback is taken by value so that the implementation can move it into the connection,
    // as the hand-written subscriptions do with std::move. The returned handle can be given to
    // QObject::disconnect to end this one subscription and leave the receiver's others in place.
    QMetaObject::Connection subscribePresetModeLayoutChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::PresetFootswitchModeLayout)> callback) override;
    QMetaObject::Connection subscribeSongsModeLayoutChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::SongsFootswitchModeLayoutAuto)> callback) override;
    QMetaObject::Connection subscribeSongsLabelDisplayChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::SongsLabelDisplay)> callback) override;
    QMetaObject::Connection subscribeEffectsModeLayoutChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::EffectsFootswitchModeLayout)> callback) override;
    // No setter in this class takes a ModeLayout, so through this class the value can be observed
    // but not written. The preset, songs and effects layouts are separate settings with value
    // types and subscriptions of their own.
    QMetaObject::Connection subscribeModeLayoutChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::ModeLayout)> callback) override;
    QMetaObject::Connection subscribeTapLedChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::TapLed)> callback) override;
    QMetaObject::Connection subscribeTapTempoModeChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::TapTempoMode)> callback) override;
    QMetaObject::Connection subscribeDefaultFootswitchColorActiveChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) override;
    QMetaObject::Connection subscribeDefaultFootswitchColorInactiveChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) override;
    QMetaObject::Connection subscribeDefaultPresetFootswitchColorChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) override;
    QMetaObject::Connection subscribeDefaultPresetFootswitchColorInactiveChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) override;
    QMetaObject::Connection subscribeSceneChangeBehaviorChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::SceneChangeBehavior)> callback) override;
    QMetaObject::Connection subscribeCloseTunerOnPresetLoadChanged(QObject* receiver, std::function<void(bool)> callback) override;
    // ITunerSettingsManager
    void setTunerIsActive(bool value) override;
    void setTunerIsMuted(bool value) override;
    void setTunerMicInputEnabled(bool value) override;
    void setTunerLineInputEnabled(bool value) override;
    void setTunerReferenceFrequency(int value) override;
    // The microphone and line inputs are switched by two setters but reported by one callback with
    // two bools. The signature does not say which bool is which input, so take the order from the
    // signal's declaration and not from the order of the setters.
    QMetaObject::Connection subscribeTunerInputsChanged(QObject* receiver, std::function<void(bool, bool)> callback) override;
    QMetaObject::Connection subscribeTunerNoteStatusUpdated(QObject* receiver, std::function<void(int, float)> callback) override;
    QMetaObject::Connection subscribeTunerActiveChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeTunerMutedChanged(QObject* receiver, std::function<void(bool)> callback) override;
    // This is not the counterpart of setTunerDisplay. That setting has the type TunerDisplay and
    // is reported by subscribeTunerDisplayChanged among the user preferences, while this callback
    // receives a bool.
    QMetaObject::Connection subscribeUpdateTunerDisplay(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeTunerReferenceFrequencySet(QObject* receiver, std::function<void(int)> callback) override;
    // IBluetoothSettingsManager
    void requestBluetoothUnpairAllDevices() override;
    void setBluetoothDeviceName(const QString& qString) override;
    void setBluetoothEnabled(bool value) override;
    // Neither the accepting nor the rejecting call names a request, although
    // subscribeBluetoothPairRequested hands its callback an unsigned int. The caller cannot choose
    // between two requests here, so the answer goes to whichever one is pending on the receiving
    // side.
    void acceptBluetoothPairRequest() override;
    void rejectBluetoothPairRequest() override;
    // The callback has no arguments: it reports that the event happened and lists no devices.
    QMetaObject::Connection subscribeAllBluetoothDevicesUnpaired(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeBluetoothDeviceNameChanged(QObject* receiver, std::function<void(QString)> callback) override;
    QMetaObject::Connection subscribeBluetoothEnabledChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeBluetoothPairRequested(QObject* receiver, std::function<void(unsigned int)> callback) override;
    // End of the lines cmgen.py writes from ConnectionManagerSettings.table.
    // clang-format on

    // clang-format off
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerOutputs.table.
    // IOSettingsManager
    void setInstrumentInputPadActive(bool value) override;
    void setLineInputGain(int value) override;
    void setMicInputGain(int value) override;
    void setPlus45PhantomPower(bool value) override;
    void setLoop3Level(vlx::GlobalSettings::Loop3Level loop3Level) override;
    void setLoop4Level(vlx::GlobalSettings::Loop4Level loop4Level) override;
    void setOutputs1(vlx::GlobalSettings::Outputs1 outputs1) override;
    void setOutputs2(vlx::GlobalSettings::Outputs2 outputs2) override;
    void setOutputs1Level(vlx::GlobalSettings::Outputs1Level outputs1Level) override;
    void setOutputs2Level(vlx::GlobalSettings::Outputs2Level outputs2Level) override;
    void setExpressionGlobalVolume(vlx::GlobalSettings::ExpressionGlobalVolume expressionGlobalVolume) override;
    void setExpression1Polarity(vlx::GlobalSettings::Expression1Polarity expression1Polarity) override;
    void setExpression2Polarity(vlx::GlobalSettings::Expression2Polarity expression2Polarity) override;
    void setExpressionToeSwitch(vlx::GlobalSettings::ExpressionToeSwitch expressionToeSwitch) override;
    void setAmpControl1Polarity(vlx::GlobalSettings::AmpControl1Polarity ampControl1Polarity) override;
    void setAmpControl2Polarity(vlx::GlobalSettings::AmpControl2Polarity ampControl2Polarity) override;
    void setReampModeActive(bool value) override;
    void setSampleRate(vlx::GlobalSettings::SampleRate sampleRate) override;
    void setMidiOutThruMerge(vlx::GlobalSettings::MidiOutThruMerge midiOutThruMerge) override;
    void setMidiReceiveChannel(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel) override;
    // MidiOptions is shared by four setters: this one, setMidiSendPresetControlChange,
    // setMidiReceivePresetChange and setMidiReceiveControlChange. A value meant for one of them
    // compiles when passed to another. Receiving the clock is the exception among these switches
    // and has its own type, MidiReceiveClock.
    void setMidiSendClock(vlx::GlobalSettings::MidiOptions midiOptions) override;
    void setMidiReceiveClock(vlx::GlobalSettings::MidiReceiveClock midiReceiveClock) override;
    void setMidiSendPresetControlChange(vlx::GlobalSettings::MidiOptions midiOptions) override;
    void setMidiReceivePresetChange(vlx::GlobalSettings::MidiOptions midiOptions) override;
    void setMidiReceiveControlChange(vlx::GlobalSettings::MidiOptions midiOptions) override;
    // The channel is given here as a MidiReceiveChannel, but subscribeMidiChannelNameChanged
    // reports it as an unsigned int. Code that matches a report to the name it set must convert
    // between the two, and nothing in this class does that. The name is a std::string, unlike the
    // QString of setBluetoothDeviceName.
    void setMidiChannelName(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel, const std::string& value2) override;
    QMetaObject::Connection subscribeInstrumentInputPadChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeLineInputGainChanged(QObject* receiver, std::function<void(int)> callback) override;
    QMetaObject::Connection subscribeMicInputGainChanged(QObject* receiver, std::function<void(int)> callback) override;
    QMetaObject::Connection subscribePlus45PhantomPowerChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeLoop3LevelChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::Loop3Level)> callback) override;
    QMetaObject::Connection subscribeLoop4LevelChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::Loop4Level)> callback) override;
    QMetaObject::Connection subscribeOutput1LevelChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::Outputs1Level)> callback) override;
    QMetaObject::Connection subscribeOutput2LevelChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::Outputs2Level)> callback) override;
    QMetaObject::Connection subscribeOutput1Changed(QObject* receiver, std::function<void(vlx::GlobalSettings::Outputs1)> callback) override;
    QMetaObject::Connection subscribeOutput2Changed(QObject* receiver, std::function<void(vlx::GlobalSettings::Outputs2)> callback) override;
    QMetaObject::Connection subscribeExpGlobalVolumeChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::ExpressionGlobalVolume)> callback) override;
    QMetaObject::Connection subscribeExp1PolarityChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::Expression1Polarity)> callback) override;
    QMetaObject::Connection subscribeExp2PolarityChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::Expression2Polarity)> callback) override;
    QMetaObject::Connection subscribeExpToeSwitchChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::ExpressionToeSwitch)> callback) override;
    QMetaObject::Connection subscribeAmpCtrl1PolarityChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::AmpControl1Polarity)> callback) override;
    QMetaObject::Connection subscribeAmpCtrl2PolarityChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::AmpControl2Polarity)> callback) override;
    QMetaObject::Connection subscribeReampModeActiveChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeSampleRateChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::SampleRate)> callback) override;
    QMetaObject::Connection subscribeMidiOutThruMergeChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOutThruMerge)> callback) override;
    QMetaObject::Connection subscribeMidiReceiveChannelChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::MidiReceiveChannel)> callback) override;
    // The subscriptions say Transmit, PCs and CCs where the setters say Send, PresetChange and
    // ControlChange. Four of them deliver MidiOptions, so when connecting one, check the name, as
    // the callback type would accept any of the four.
    QMetaObject::Connection subscribeMidiTransmitClockChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOptions)> callback) override;
    QMetaObject::Connection subscribeMidiReceiveClockChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::MidiReceiveClock)> callback) override;
    QMetaObject::Connection subscribeMidiTransmitPCsChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOptions)> callback) override;
    QMetaObject::Connection subscribeMidiReceivePCsChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOptions)> callback) override;
    QMetaObject::Connection subscribeMidiReceiveCCsChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOptions)> callback) override;
    QMetaObject::Connection subscribeMidiChannelNameChanged(QObject* receiver, std::function<void(unsigned int, std::string)> callback) override;
    // One callback delivers the names as a single MidiChannelNames value, whereas the subscription
    // above reports one channel at a time. A listener that shows the names has to handle both
    // forms to follow bulk and single changes.
    QMetaObject::Connection subscribeAllMidiChannelNamesChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::MidiChannelNames)> callback) override;
    // IGlobalEqSettingsManager
    void setChannelGlobalEqState(vlx::MixerOutputID mixerOutputID, bool value2) override;
    void setGlobalEqBandLevel(vlx::BVSGlobalEQBands bVSGlobalEQBands, float value2) override;
    void setGlobalEqOverallGain(float value) override;
    void setGlobalUserEq(vlx::UserEq userEq) override;
    // Saving takes just the UserEq to save to, as choosing one with setGlobalUserEq does. No band
    // levels or gain are passed, so the caller cannot supply the curve here; levels are changed
    // beforehand through setGlobalEqBandLevel and setGlobalEqOverallGain.
    void saveGlobalUserEq(vlx::UserEq userEq) override;
    void setUserEqName(vlx::UserEq userEq, const std::string& value2) override;
    // The callback receives a GlobalEqBandLevels value together with a float, not the single band
    // that setGlobalEqBandLevel names. A listener can redraw from one call without keeping earlier
    // levels.
    QMetaObject::Connection subscribeGlobalEqDisplayInfoChanged(QObject* receiver, std::function<void(GlobalEqBandLevels, float)> callback) override;
    QMetaObject::Connection subscribeEqChannelStateChanged(QObject* receiver, std::function<void(vlx::MixerOutputID, bool)> callback) override;
    QMetaObject::Connection subscribeUserEqStateChanged(QObject* receiver, std::function<void(vlx::UserEq)> callback) override;
    // The four names arrive together and are told apart by position alone, while setUserEqName
    // changes one name, chosen by its UserEq. Adding a user equalizer would change this signature,
    // and with it the interface and its listeners.
    QMetaObject::Connection subscribeUserEqNamesChagned(QObject* receiver, std::function<void(std::string, std::string, std::string, std::string)> callback) override;
    // IOutputMixerManager
    void setMasterVolume(float value) override;
    // The call returns nothing, so the data it asks for cannot come back to the caller directly.
    // Connect the listeners before calling.
    void requestAllChannelsDisplayData() override;
    QMetaObject::Connection subscribeMasterVolumeLevelChanged(QObject* receiver, std::function<void(float)> callback) override;
    // End of the lines cmgen.py writes from ConnectionManagerOutputs.table.
    // clang-format on

    // Written by hand: a setting the app keeps itself, and the meter timer.
    // IUserPreferencesManager
    void setSwipeToLoadPreset(bool value) override;
    // IOutputMixerManager
    void startChannelMetering() override;
    // Stopping takes no handle or owner, and neither does starting. A caller therefore cannot say
    // whose metering it ends, and screens that share the manager have to agree on who starts and
    // stops it.
    void stopChannelMetering() override;

private:
    // Casts this object down to the ConnectionManager it is part of. The static_cast makes no
    // check at run time, so an object of this class that is not inside a ConnectionManager would
    // give undefined behaviour. It also compiles only while the manager inherits this class
    // non-virtually, although the interfaces above it are virtual bases.
    ConnectionManager& manager();
    // Chosen when the object is const, so that a const member can read the manager but not call
    // its non-const methods.
    const ConnectionManager& manager() const;
};
