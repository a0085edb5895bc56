/*
 * Turns calls on the settings interfaces into lines of text in one log and keeps the callbacks
 * through which a test replies. The request macros generate the overrides: each converts its
 * arguments with the describe overload for their type, joins them to the method's name and passes
 * the text to record. A test lets the code under test subscribe, triggers an action, then compares
 * takeCalls with the expected lines, or calls a stored callback to see how the code reacts. The
 * log is shared by all the interfaces, so it also shows the order of requests between them.
 */
#pragma once

// One fake of the manager interfaces that the settings pages and the current preset's settings
// use. Every request is recorded as "<operation> <arguments>" (enumerations as numbers, texts
// quoted); every subscription keeps its callback in the member named after it with a trailing
// underscore, so a test plays the device's report by calling it. The real service delivers
// reports queued on the GUI thread; here the test calls them on that thread directly.

#include "ConnectionManager/ManagerInterfaces.h"

#include "FakeCallbackSubscription.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

namespace fake_services {

// Without this overload a bool would be promoted to int and logged as 1 or 0. With it,
// setSeamlessDelay(true) is logged as "setSeamlessDelay true".
inline std::string describe(bool value) {
    return value ? "true" : "false";
}
// QString::number writes up to six significant digits and drops trailing zeros, so 0.5f becomes
// "0.5" and 120.0f becomes "120", where std::to_string would give "0.500000". The rounding also
// hides float noise: 0.1f widens to about 0.100000001 and is still logged as "0.1". Values that
// differ only beyond the sixth digit give the same text, and from a million upwards the text turns
// to exponent form.
inline std::string describe(float value) {
    return QString::number(static_cast<double>(value)).toStdString();
}
// A negative value keeps its sign, so setLineInputGain(-3) is logged as "setLineInputGain -3".
inline std::string describe(int value) {
    return std::to_string(value);
}
// Needed beside the int overload: an unsigned argument converts equally well to bool, float and
// int, so without an exact match the call would be ambiguous. Values above the int range are also
// kept as they are.
inline std::string describe(unsigned int value) {
    return std::to_string(value);
}
// The quotes make an empty text visible as "" and mark where a text with spaces begins and ends.
// Quotes inside the text are not escaped. Pass a std::string and not a bare literal: a literal's
// pointer converts to bool before it converts to std::string, so it would be logged as true.
inline std::string describe(const std::string& value) {
    return "\"" + value + "\"";
}
// The text is converted to UTF-8 and quoted like a std::string, so an expected line looks the same
// whichever string type the interface uses. An expected line with non-ASCII characters must
// therefore be UTF-8 too.
inline std::string describe(const QString& value) {
    return "\"" + value.toStdString() + "\"";
}
// The four fields are logged by position, without names: channel, program value, controller
// number, controller value. A message with 1, 5, 20 and 127 becomes "{1 5 20 127}", and changing
// assignment 2 to it is logged as "changeOnLoadMidiMsgAssignment 2 {1 5 20 127}". Expected lines
// depend on this order.
inline std::string describe(const vlx::OnLoadMidiMessageFunction& message) {
    return "{" + std::to_string(message.channel) + " " + std::to_string(message.pcValue) + " " +
           std::to_string(message.ccNumber) + " " + std::to_string(message.ccValue) + "}";
}
// Takes part in overload resolution just for enumerations, so one template serves all the
// enumerated settings, scoped or not. The cast is needed because a scoped enumeration has no
// implicit conversion to a number. An enumerator with value 2 is logged as "2", so renaming
// enumerators leaves the expected lines alone, while renumbering them changes those lines.
template <typename Enum, typename = std::enable_if_t<std::is_enum_v<Enum>>> std::string describe(Enum value) {
    return std::to_string(static_cast<long long>(value));
}

} // namespace fake_services

// Stringizing the name ties the logged text to the method: renaming one renames the other. The
// line has no trailing space, so requestCurrentTapTempoBPM() is logged as exactly that word. The
// override keyword makes the build fail if an interface no longer has a matching method.
#define FAKE_REQUEST0(name)                                                                                            \
    void name() override {                                                                                             \
        record(#name);                                                                                                 \
    }
// The parentheses matter: the space is joined to the std::string from describe first, since the
// stringized name and " " are both literals and cannot be added to each other. T1 must be the
// interface's own parameter type, reference and const included, or override rejects it. A type
// with a comma outside parentheses would be split into two macro arguments. The argument is turned
// into text during the call, so a reference need not outlive it.
#define FAKE_REQUEST1(name, T1)                                                                                        \
    void name(T1 a1) override {                                                                                        \
        record(#name + (" " + fake_services::describe(a1)));                                                           \
    }
// Arguments appear in parameter order with one space between them: setUserEqName with an
// enumerator of value 1 and the text Lead is logged as setUserEqName 1 "Lead". A new argument type
// needs its own describe overload, declared in fake_services above the class, because the
// qualified call looks nowhere else.
#define FAKE_REQUEST2(name, T1, T2)                                                                                    \
    void name(T1 a1, T2 a2) override {                                                                                 \
        record(#name + (" " + fake_services::describe(a1)) + " " + fake_services::describe(a2));                       \
    }

namespace gs_fake = vlx::GlobalSettings;

// One object can be passed wherever any of the four bases is expected, so a model that takes
// several of them talks to the same log. A new pure virtual function in a base leaves this class
// abstract, and tests that create it stop compiling, until a request or subscription line is added
// here. Requests have no effect beyond the log: setting a value does not trigger the matching
// changed callback, so a test that needs the device's confirmation must call that callback itself.
class FakeSettingsServices : public SettingsManager,
                             public IPresetSettingsManager,
                             public IPresetMidiSettingsManager,
                             public ITapTempoManager {
public:
    using Calls = std::vector<std::string>;

    // Defined in FakeSettingsServices.cpp, the class's one out-of-line virtual function: its
    // virtual table and the hundred-odd inline overrides it lists are emitted there once, not in
    // every test that builds the fake.
    ~FakeSettingsServices() override;

    // The requests since the last call, oldest first.
    Calls takeCalls() { return std::exchange(calls_, {}); }

    // IUserPreferencesManager
    FAKE_REQUEST1(setSwipeToLoadPreset, bool)
    FAKE_REQUEST1(setWrapAroundSignalChain, bool)
    FAKE_REQUEST1(setRetainGlobalEq, bool)
    FAKE_REQUEST1(setDisplayBrightnessAuto, bool)
    FAKE_REQUEST1(setDisplayBrightnessLevel, float)
    FAKE_REQUEST1(setLooperPosition, gs_fake::LooperPosition)
    FAKE_REQUEST1(setSeamlessDelay, bool)
    FAKE_REQUEST1(setTunerDisplay, gs_fake::TunerDisplay)
    FAKE_SUBSCRIPTION(subscribeSwipeToLoadPresetChanged, bool)
    FAKE_SUBSCRIPTION(subscribeWrapAroundSignalPathChanged, bool)
    FAKE_SUBSCRIPTION(subscribeRetainGlobalEQChanged, bool)
    FAKE_SUBSCRIPTION(subscribeDisplayBrightnessAutoChanged, bool)
    FAKE_SUBSCRIPTION(subscribeDisplayBrightnessLevelChanged, float)
    FAKE_SUBSCRIPTION(subscribeLooperPositionChanged, gs_fake::LooperPosition)
    FAKE_SUBSCRIPTION(subscribeSeamlessDelayChanged, bool)
    FAKE_SUBSCRIPTION(subscribeTunerDisplayChanged, gs_fake::TunerDisplay)

    // IFootswitchSettingsManager
    FAKE_REQUEST1(setPresetFootswitchModeLayout, gs_fake::PresetFootswitchModeLayout)
    FAKE_REQUEST1(setSongsFootswitchModeLayoutAuto, gs_fake::SongsFootswitchModeLayoutAuto)
    FAKE_REQUEST1(setSongsLabelDisplay, gs_fake::SongsLabelDisplay)
    FAKE_REQUEST1(setEffectsFootswitchModeLayout, gs_fake::EffectsFootswitchModeLayout)
    FAKE_REQUEST1(setTapLed, gs_fake::TapLed)
    FAKE_REQUEST1(setTapTempoMode, gs_fake::TapTempoMode)
    FAKE_REQUEST1(setDefaultFootswitchColorActive, gs_fake::DefaultFootswitchColorActive)
    FAKE_REQUEST1(setDefaultFootswitchColorInactive, gs_fake::DefaultFootswitchColorActive)
    FAKE_REQUEST1(setDefaultPresetFootswitchColor, gs_fake::DefaultFootswitchColorActive)
    FAKE_REQUEST1(setDefaultPresetFootswitchColorInactive, gs_fake::DefaultFootswitchColorActive)
    FAKE_REQUEST1(setSceneChangeBehavior, gs_fake::SceneChangeBehavior)
    FAKE_REQUEST1(setCloseTunerOnPresetLoad, bool)
    FAKE_SUBSCRIPTION(subscribePresetModeLayoutChanged, gs_fake::PresetFootswitchModeLayout)
    FAKE_SUBSCRIPTION(subscribeSongsModeLayoutChanged, gs_fake::SongsFootswitchModeLayoutAuto)
    FAKE_SUBSCRIPTION(subscribeSongsLabelDisplayChanged, gs_fake::SongsLabelDisplay)
    FAKE_SUBSCRIPTION(subscribeEffectsModeLayoutChanged, gs_fake::EffectsFootswitchModeLayout)
    FAKE_SUBSCRIPTION(subscribeModeLayoutChanged, gs_fake::ModeLayout)
    FAKE_SUBSCRIPTION(subscribeTapLedChanged, gs_fake::TapLed)
    FAKE_SUBSCRIPTION(subscribeTapTempoModeChanged, gs_fake::TapTempoMode)
    FAKE_SUBSCRIPTION(subscribeDefaultFootswitchColorActiveChanged, gs_fake::DefaultFootswitchColorActive)
    FAKE_SUBSCRIPTION(subscribeDefaultFootswitchColorInactiveChanged, gs_fake::DefaultFootswitchColorActive)
    FAKE_SUBSCRIPTION(subscribeDefaultPresetFootswitchColorChanged, gs_fake::DefaultFootswitchColorActive)
    FAKE_SUBSCRIPTION(subscribeDefaultPresetFootswitchColorInactiveChanged, gs_fake::DefaultFootswitchColorActive)
    FAKE_SUBSCRIPTION(subscribeSceneChangeBehaviorChanged, gs_fake::SceneChangeBehavior)
    FAKE_SUBSCRIPTION(subscribeCloseTunerOnPresetLoadChanged, bool)

    // IOSettingsManager
    FAKE_REQUEST1(setInstrumentInputPadActive, bool)
    FAKE_REQUEST1(setLineInputGain, int)
    FAKE_REQUEST1(setMicInputGain, int)
    FAKE_REQUEST1(setPlus45PhantomPower, bool)
    FAKE_REQUEST1(setLoop3Level, gs_fake::Loop3Level)
    FAKE_REQUEST1(setLoop4Level, gs_fake::Loop4Level)
    FAKE_REQUEST1(setOutputs1, gs_fake::Outputs1)
    FAKE_REQUEST1(setOutputs2, gs_fake::Outputs2)
    FAKE_REQUEST1(setOutputs1Level, gs_fake::Outputs1Level)
    FAKE_REQUEST1(setOutputs2Level, gs_fake::Outputs2Level)
    FAKE_REQUEST1(setExpressionGlobalVolume, gs_fake::ExpressionGlobalVolume)
    FAKE_REQUEST1(setExpression1Polarity, gs_fake::Expression1Polarity)
    FAKE_REQUEST1(setExpression2Polarity, gs_fake::Expression2Polarity)
    FAKE_REQUEST1(setExpressionToeSwitch, gs_fake::ExpressionToeSwitch)
    FAKE_REQUEST1(setAmpControl1Polarity, gs_fake::AmpControl1Polarity)
    FAKE_REQUEST1(setAmpControl2Polarity, gs_fake::AmpControl2Polarity)
    FAKE_REQUEST1(setReampModeActive, bool)
    FAKE_REQUEST1(setSampleRate, gs_fake::SampleRate)
    FAKE_REQUEST1(setMidiOutThruMerge, gs_fake::MidiOutThruMerge)
    FAKE_REQUEST1(setMidiReceiveChannel, gs_fake::MidiReceiveChannel)
    FAKE_REQUEST1(setMidiSendClock, gs_fake::MidiOptions)
    FAKE_REQUEST1(setMidiReceiveClock, gs_fake::MidiReceiveClock)
    FAKE_REQUEST1(setMidiSendPresetControlChange, gs_fake::MidiOptions)
    FAKE_REQUEST1(setMidiReceivePresetChange, gs_fake::MidiOptions)
    FAKE_REQUEST1(setMidiReceiveControlChange, gs_fake::MidiOptions)
    FAKE_REQUEST2(setMidiChannelName, gs_fake::MidiReceiveChannel, const std::string&)
    FAKE_SUBSCRIPTION(subscribeInstrumentInputPadChanged, bool)
    FAKE_SUBSCRIPTION(subscribeLineInputGainChanged, int)
    FAKE_SUBSCRIPTION(subscribeMicInputGainChanged, int)
    FAKE_SUBSCRIPTION(subscribePlus45PhantomPowerChanged, bool)
    FAKE_SUBSCRIPTION(subscribeLoop3LevelChanged, gs_fake::Loop3Level)
    FAKE_SUBSCRIPTION(subscribeLoop4LevelChanged, gs_fake::Loop4Level)
    FAKE_SUBSCRIPTION(subscribeOutput1Changed, gs_fake::Outputs1)
    FAKE_SUBSCRIPTION(subscribeOutput2Changed, gs_fake::Outputs2)
    FAKE_SUBSCRIPTION(subscribeOutput1LevelChanged, gs_fake::Outputs1Level)
    FAKE_SUBSCRIPTION(subscribeOutput2LevelChanged, gs_fake::Outputs2Level)
    FAKE_SUBSCRIPTION(subscribeExpGlobalVolumeChanged, gs_fake::ExpressionGlobalVolume)
    FAKE_SUBSCRIPTION(subscribeExp1PolarityChanged, gs_fake::Expression1Polarity)
    FAKE_SUBSCRIPTION(subscribeExp2PolarityChanged, gs_fake::Expression2Polarity)
    FAKE_SUBSCRIPTION(subscribeExpToeSwitchChanged, gs_fake::ExpressionToeSwitch)
    FAKE_SUBSCRIPTION(subscribeAmpCtrl1PolarityChanged, gs_fake::AmpControl1Polarity)
    FAKE_SUBSCRIPTION(subscribeAmpCtrl2PolarityChanged, gs_fake::AmpControl2Polarity)
    FAKE_SUBSCRIPTION(subscribeReampModeActiveChanged, bool)
    FAKE_SUBSCRIPTION(subscribeSampleRateChanged, gs_fake::SampleRate)
    FAKE_SUBSCRIPTION(subscribeMidiOutThruMergeChanged, gs_fake::MidiOutThruMerge)
    FAKE_SUBSCRIPTION(subscribeMidiReceiveChannelChanged, gs_fake::MidiReceiveChannel)
    FAKE_SUBSCRIPTION(subscribeMidiTransmitClockChanged, gs_fake::MidiOptions)
    FAKE_SUBSCRIPTION(subscribeMidiReceiveClockChanged, gs_fake::MidiReceiveClock)
    FAKE_SUBSCRIPTION(subscribeMidiTransmitPCsChanged, gs_fake::MidiOptions)
    FAKE_SUBSCRIPTION(subscribeMidiReceivePCsChanged, gs_fake::MidiOptions)
    FAKE_SUBSCRIPTION(subscribeMidiReceiveCCsChanged, gs_fake::MidiOptions)
    FAKE_SUBSCRIPTION(subscribeMidiChannelNameChanged, unsigned int, std::string)
    FAKE_SUBSCRIPTION(subscribeAllMidiChannelNamesChanged, gs_fake::MidiChannelNames)

    // IGlobalEqSettingsManager
    FAKE_REQUEST2(setChannelGlobalEqState, vlx::MixerOutputID, bool)
    FAKE_REQUEST2(setGlobalEqBandLevel, vlx::BVSGlobalEQBands, float)
    FAKE_REQUEST1(setGlobalEqOverallGain, float)
    FAKE_REQUEST1(setGlobalUserEq, vlx::UserEq)
    FAKE_REQUEST1(saveGlobalUserEq, vlx::UserEq)
    FAKE_REQUEST2(setUserEqName, vlx::UserEq, const std::string&)
    FAKE_SUBSCRIPTION(subscribeGlobalEqDisplayInfoChanged, GlobalEqBandLevels, float)
    FAKE_SUBSCRIPTION(subscribeEqChannelStateChanged, vlx::MixerOutputID, bool)
    FAKE_SUBSCRIPTION(subscribeUserEqStateChanged, vlx::UserEq)
    FAKE_SUBSCRIPTION(subscribeUserEqNamesChagned, std::string, std::string, std::string, std::string)

    // IOutputMixerManager
    FAKE_REQUEST1(setMasterVolume, float)
    FAKE_REQUEST0(startChannelMetering)
    FAKE_REQUEST0(stopChannelMetering)
    FAKE_REQUEST0(requestAllChannelsDisplayData)
    FAKE_SUBSCRIPTION(subscribeMasterVolumeLevelChanged, float)

    // ITunerSettingsManager
    FAKE_REQUEST1(setTunerIsActive, bool)
    FAKE_REQUEST1(setTunerIsMuted, bool)
    FAKE_REQUEST1(setTunerMicInputEnabled, bool)
    FAKE_REQUEST1(setTunerLineInputEnabled, bool)
    FAKE_REQUEST1(setTunerReferenceFrequency, int)
    FAKE_SUBSCRIPTION(subscribeTunerActiveChanged, bool)
    FAKE_SUBSCRIPTION(subscribeTunerMutedChanged, bool)
    FAKE_SUBSCRIPTION(subscribeTunerInputsChanged, bool, bool)
    FAKE_SUBSCRIPTION(subscribeTunerNoteStatusUpdated, int, float)
    FAKE_SUBSCRIPTION(subscribeUpdateTunerDisplay, bool)
    FAKE_SUBSCRIPTION(subscribeTunerReferenceFrequencySet, int)

    // IBluetoothSettingsManager
    FAKE_REQUEST0(requestBluetoothUnpairAllDevices)
    FAKE_REQUEST1(setBluetoothDeviceName, const QString&)
    FAKE_REQUEST1(setBluetoothEnabled, bool)
    FAKE_REQUEST0(acceptBluetoothPairRequest)
    FAKE_REQUEST0(rejectBluetoothPairRequest)
    QMetaObject::Connection subscribeAllBluetoothDevicesUnpaired(QObject*, std::function<void()> callback) override {
        // Written out by hand for a callback without arguments; the FAKE_SUBSCRIPTION lines in
        // this class each name at least one argument type. A repeated subscription replaces the
        // stored callback, so just the latest subscriber is reached.
        subscribeAllBluetoothDevicesUnpaired_ = std::move(callback);
        // A default-constructed connection stands for no connection: it tests as false, and
        // disconnecting it does not clear the stored callback.
        return {};
    }
    // Public so that a test can call it to report that the devices were unpaired. It is empty
    // until the subscription is made, and calling it before then throws std::bad_function_call.
    std::function<void()> subscribeAllBluetoothDevicesUnpaired_;
    FAKE_SUBSCRIPTION(subscribeBluetoothDeviceNameChanged, QString)
    FAKE_SUBSCRIPTION(subscribeBluetoothEnabledChanged, bool)
    FAKE_SUBSCRIPTION(subscribeBluetoothPairRequested, unsigned int)

    // IPresetSettingsManager
    FAKE_REQUEST1(setPresetLevel, float)
    FAKE_REQUEST1(setPresetSpillover, bool)
    FAKE_REQUEST1(setAmpControl1, bool)
    FAKE_REQUEST1(setAmpControl2, bool)
    FAKE_REQUEST1(setSceneAmpControl1, bool)
    FAKE_REQUEST1(setSceneAmpControl2, bool)
    FAKE_REQUEST1(setPresetImpedanceMode, const std::string&)
    FAKE_REQUEST1(setPresetFootswitchColorActive, vlx::RgbColor)
    FAKE_REQUEST1(setPresetFootswitchColorInactive, vlx::RgbColor)
    FAKE_SUBSCRIPTION(subscribePresetLevelChanged, float)
    FAKE_SUBSCRIPTION(subscribePresetSpilloverChanged, bool)
    FAKE_SUBSCRIPTION(subscribeAmpControl1Changed, bool)
    FAKE_SUBSCRIPTION(subscribeAmpControl2Changed, bool)
    FAKE_SUBSCRIPTION(subscribeInputImpedanceChanged, std::string)
    FAKE_SUBSCRIPTION(subscribePresetFootswitchColorActiveChanged, vlx::RgbColor)
    FAKE_SUBSCRIPTION(subscribePresetFootswitchColorInactiveChanged, vlx::RgbColor)

    // IPresetMidiSettingsManager
    FAKE_REQUEST1(addOnLoadMidiMsgAssignment, const vlx::OnLoadMidiMessageFunction&)
    FAKE_REQUEST1(removeOnLoadMidiMsgAssignment, unsigned int)
    FAKE_REQUEST2(changeOnLoadMidiMsgAssignment, unsigned int, const vlx::OnLoadMidiMessageFunction&)
    FAKE_SUBSCRIPTION(subscribeMidiMsgAssignmentsUpdated, vlx::OnLoadMidiMsgAssignments)
    FAKE_SUBSCRIPTION(subscribeMidiMsgAssignmentAdded, vlx::OnLoadMidiMessageFunction)
    FAKE_SUBSCRIPTION(subscribeMidiMsgAssignmentRemoved, unsigned int)
    FAKE_SUBSCRIPTION(subscribeMidiMsgAssignmentChanged, unsigned int, vlx::OnLoadMidiMessageFunction)

    // ITapTempoManager
    FAKE_REQUEST0(requestCurrentTapTempoBPM)
    FAKE_REQUEST1(setTapTempoBpm, float)
    FAKE_REQUEST0(tempoButtonTap)
    FAKE_SUBSCRIPTION(subscribeTapTempoBpmChanged, float)

private:
    // The macros expand inside the class, which is why they can reach this private function. The
    // text arrives by value and is moved into the log, so the temporary string a macro builds is
    // not copied.
    void record(std::string call) { calls_.push_back(std::move(call)); }

    // Grows in call order until takeCalls hands the lines over and leaves it empty. A test can
    // therefore call takeCalls once after setup to drop the start-up requests, then again after
    // the action to see just what that action sent. There is no lock, so requests and takeCalls
    // belong on one thread.
    Calls calls_;
};

#undef FAKE_REQUEST0
#undef FAKE_REQUEST1
#undef FAKE_REQUEST2
