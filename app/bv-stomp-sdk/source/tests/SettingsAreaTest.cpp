// The settings interface and handler without threads: the handler with its real interface, a
// task queue drained by the test and a captured send path.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "SettingsMessage.pb.h"
#include "source/Handlers/SettingsHandler.h"
#include "source/Interfaces/SettingsInterface.h"

namespace {

using namespace std::chrono_literals;
using areatest::Envelope;
using Strings = std::vector<std::string>;
namespace gs = vlx::GlobalSettings;

// Joins a real handler and its interface and records the signals raised. The tests build one per
// case, because the handler keeps state between calls: the pending echoes, the tap history and the
// model's tempo. Messages from the device go in through receive() and are handled within the call,
// while interface calls wait in the queue for runTasks().
struct SettingsArea : areatest::AreaFixture<vlx::SettingsInterface, vlx::SettingsHandler> {
    SettingsArea() {
// The member name is turned into the log text as well, so an expected entry must be spelled
// exactly like the signal. A signal left out of this list would be raised unseen, and the
// expectations of an empty log would not notice it; a new signal therefore needs a line here.
#define WATCH(name) log.watch(interface.name, #name)
        WATCH(systemFirmwareVersionReceived);
        WATCH(factoryResetReceived);
        WATCH(bluetoothUnpairAllDevicesReceived);
        // Raised for settings error 1. The answer to an unpair request has its own signal above,
        // whose flag is false when the response carries no value.
        WATCH(bluetoothUnpairAllDevicesFailed);
        // Carries the pin from the device, 42 in the test below. The application answers by
        // accepting or rejecting, and both answers are the same message, bluetoothPinConfirmation,
        // told apart by its flag.
        WATCH(bluetoothPairRequested);
        WATCH(currentBPMRequestFailed);
        // Answers a one-time question and is kept apart from tapTempoBpmChanged: a current BPM of
        // 70 is raised here but leaves the model's tempo as it was.
        WATCH(currentBPMRequestReceived);
        // Has two arguments, the flag and a path. The path is not in the device's message: the
        // test expects /run/mount/sdcard/ when mounted and an empty text otherwise.
        WATCH(isSdCardMountedReceived);
        // The number is passed on without being limited to the known layouts, so a slot must cope
        // with values it has no name for.
        WATCH(modeLayoutChanged);
        WATCH(setAmpControl1PolarityFailed);
        WATCH(ampControl1PolarityChanged);
        WATCH(setAmpControl2PolarityFailed);
        WATCH(ampControl2PolarityChanged);
        WATCH(setBluetoothDeviceNameFailed);
        WATCH(bluetoothDeviceNameChanged);
        WATCH(setBluetoothEnabledFailed);
        WATCH(bluetoothEnabledChanged);
        WATCH(setDefaultFootswitchColorActiveFailed);
        WATCH(defaultFootswitchColorActiveChanged);
        WATCH(setDefaultFootswitchColorInactiveFailed);
        WATCH(defaultFootswitchColorInactiveChanged);
        WATCH(setDefaultPresetFootswitchColorFailed);
        WATCH(defaultPresetFootswitchColorChanged);
        WATCH(setDefaultPresetFootswitchColorInactiveFailed);
        WATCH(defaultPresetFootswitchColorInactiveChanged);
        WATCH(setDisplayBrightnessAutoFailed);
        WATCH(displayBrightnessAutoChanged);
        WATCH(setDisplayBrightnessLevelFailed);
        WATCH(displayBrightnessLevelChanged);
        WATCH(setEffectsFootswitchModeLayoutFailed);
        WATCH(effectsFootswitchModeLayoutChanged);
        WATCH(setExpression1PolarityFailed);
        WATCH(expression1PolarityChanged);
        WATCH(setExpression2PolarityFailed);
        WATCH(expression2PolarityChanged);
        WATCH(setExpressionGlobalVolumeFailed);
        WATCH(expressionGlobalVolumeChanged);
        WATCH(setExpressionToeSwitchFailed);
        WATCH(expressionToeSwitchChanged);
        WATCH(setFootswitchLedsFailed);
        WATCH(footswitchLedsChanged);
        WATCH(setInSignalChainViewFailed);
        WATCH(inSignalChainViewChanged);
        WATCH(setInstrumentInputPadActiveFailed);
        WATCH(instrumentInputPadActiveChanged);
        WATCH(setLineInputGainFailed);
        // The line gain, the mic gain and the tap tempo report an own change at once instead of
        // waiting for the device. Each keeps its own pending list, so equal values of two
        // settings, such as 7 for both gains, are not mixed up.
        WATCH(lineInputGainChanged);
        WATCH(setLoop3LevelFailed);
        WATCH(loop3LevelChanged);
        WATCH(setLoop4LevelFailed);
        WATCH(loop4LevelChanged);
        WATCH(setLooperPositionFailed);
        WATCH(looperPositionChanged);
        WATCH(setMicInputGainFailed);
        WATCH(micInputGainChanged);
        WATCH(setMidiMappingFailed);
        WATCH(midiMappingChanged);
        WATCH(setMidiOutThruMergeFailed);
        WATCH(midiOutThruMergeChanged);
        WATCH(setMidiReceiveChannelFailed);
        WATCH(midiReceiveChannelChanged);
        WATCH(setMidiReceiveClockFailed);
        WATCH(midiReceiveClockChanged);
        WATCH(setMidiReceiveControlChangeFailed);
        WATCH(midiReceiveControlChangeChanged);
        WATCH(setMidiReceivePresetChangeFailed);
        WATCH(midiReceivePresetChangeChanged);
        WATCH(setMidiSendClockFailed);
        WATCH(midiSendClockChanged);
        WATCH(setMidiSendPresetControlChangeFailed);
        // The report for midiSendPresetControlChange arrives under this shorter name, while the
        // failure signal keeps the longer one.
        WATCH(midiSendPresetChangeChanged);
        WATCH(setOutputs1Failed);
        WATCH(outputs1Changed);
        WATCH(setOutputs1LevelFailed);
        WATCH(outputs1LevelChanged);
        WATCH(setOutputs2Failed);
        WATCH(outputs2Changed);
        WATCH(setOutputs2LevelFailed);
        WATCH(outputs2LevelChanged);
        WATCH(setPlus45PhantomPowerFailed);
        WATCH(plus45PhantomPowerChanged);
        WATCH(setPresetFootswitchModeLayoutFailed);
        WATCH(presetFootswitchModeLayoutChanged);
        WATCH(setReampModeActiveFailed);
        WATCH(reampModeActiveChanged);
        WATCH(setRetainGlobalEqFailed);
        WATCH(retainGlobalEqChanged);
        WATCH(setSampleRateFailed);
        WATCH(sampleRateChanged);
        WATCH(setSceneBehaviorFailed);
        WATCH(sceneChangeBehaviorChanged);
        WATCH(setMidiChannelNameFailed);
        // Comes from a MIDI group response whose table has 17 names, after the eight option
        // signals. A single name report goes to midiChannelNameChanged with its index instead, for
        // example 5 and Keys.
        WATCH(allMidiChannelNamesChanged);
        WATCH(midiChannelNameChanged);
        WATCH(setShowSavePromptFailed);
        WATCH(showSavePromptChanged);
        WATCH(setShowFavoriteBlockPresetsFailed);
        WATCH(showFavoriteBlockPresetsChanged);
        WATCH(setSongsFootswitchModeLayoutAutoFailed);
        WATCH(songsFootswitchModeLayoutChanged);
        WATCH(setSongsLabelDisplayFailed);
        WATCH(songsLabelDisplayChanged);
        WATCH(setTapLedFailed);
        WATCH(tapLedChanged);
        WATCH(setTapTempoBpmFailed);
        WATCH(tapTempoBpmChanged);
        WATCH(setTapTempoModeFailed);
        WATCH(tapTempoModeChanged);
        WATCH(setWifiEnabledFailed);
        WATCH(wifiEnabledChanged);
        WATCH(setWrapAroundSignalChainFailed);
        WATCH(wrapAroundSignalChainChanged);
        // Named after its settings error code, as are the signals for 54 and 55, so 53 raises this
        // one.
        WATCH(setting53Failed);
        WATCH(swipeToLoadPresetHardwareChanged);
        WATCH(swipeToLoadPresetMobileChanged);
        WATCH(seamlessDelayChanged);
        WATCH(setting54Failed);
        WATCH(productIdReceived);
        WATCH(setting55Failed);
        WATCH(tunerDisplayChanged);
        WATCH(setCloseTunerOnPresetLoadFailed);
        WATCH(closeTunerOnPresetLoadChanged);
#undef WATCH
    }

    // Returned by reference so that a test can change the id after the handler was built. The
    // handler reads it on use: setting it to 3 makes the next gain message carry originatorId 3.
    int& ownId() {
        return link.currentPresetModel.clientId;
    }
};

// One row of the request table. The generic lambdas stored in call are instantiated for
// SettingsInterface, so a row that names a missing method or enum value fails at compile time.
struct RequestCase {
    const char* name;
    std::function<void(vlx::SettingsInterface&)> call;
    // Compared letter by letter. Fields at their default are not printed, so rejecting a pairing,
    // which sends false, reads as bluetoothPinConfirmation { } with nothing inside. The member
    // itself is still present and tells the device what is meant. Enum settings show the bare
    // number, such as value: 9 for Purple.
    const char* sent; // the SettingsMessage sent, in text form
};

// Every method but the three settings that report themselves at once.
const std::vector<RequestCase> kRequests = {
    {"setRetainGlobalEq", [](auto& s) { s.setRetainGlobalEq(true); }, "retainGlobalEq { value: true }"},
    {"setDisplayBrightnessLevel", [](auto& s) { s.setDisplayBrightnessLevel(0.5f); },
     "displayBrightnessLevel { value: 0.5 }"},
    {"setDisplayBrightnessAuto", [](auto& s) { s.setDisplayBrightnessAuto(true); },
     "displayBrightnessAuto { value: true }"},
    {"setLooperPosition", [](auto& s) { s.setLooperPosition(gs::LooperPosition::MicLinePost); },
     "looperPosition { value: 3 }"},
    {"setShowSavePrompt", [](auto& s) { s.setShowSavePrompt(true); }, "showSavePrompt { value: true }"},
    {"setWrapAroundSignalChain", [](auto& s) { s.setWrapAroundSignalChain(true); },
     "wrapAroundSignalChain { value: true }"},
    {"setSwipeToLoadPresetHardware", [](auto& s) { s.setSwipeToLoadPresetHardware(true); },
     "swipeToLoadPresetHardware { value: true }"},
    {"setSwipeToLoadPresetMobile", [](auto& s) { s.setSwipeToLoadPresetMobile(true); },
     "swipeToLoadPresetMobile { value: true }"},
    {"setSeamlessDelay", [](auto& s) { s.setSeamlessDelay(true); }, "seamlessDelay { value: true }"},
    {"setTunerDisplay", [](auto& s) { s.setTunerDisplay(gs::TunerDisplay::StrobeRGB); },
     "setTunerDisplay { value: 1 }"},
    {"setCloseTunerOnPresetLoad", [](auto& s) { s.setCloseTunerOnPresetLoad(true); },
     "closeTunerOnPresetLoad { value: true }"},
    {"setPresetFootswitchModeLayout",
     [](auto& s) { s.setPresetFootswitchModeLayout(gs::PresetFootswitchModeLayout::_3Effects3Presets); },
     "presetFootswitchModeLayout { value: 2 }"},
    {"setEffectsFootswitchModeLayout",
     [](auto& s) { s.setEffectsFootswitchModeLayout(gs::EffectsFootswitchModeLayout::_8Effects); },
     "effectsFootswitchModeLayout { value: 1 }"},
    {"setSongsFootswitchModeLayoutAuto",
     [](auto& s) { s.setSongsFootswitchModeLayoutAuto(gs::SongsFootswitchModeLayoutAuto::_3Presets3EffectsUpperLeft); },
     "songsFootswitchModeLayoutAuto { value: 6 }"},
    {"setFootswitchLeds", [](auto& s) { s.setFootswitchLeds(gs::FootswitchLeds{7}); }, "footswitchLeds { value: 7 }"},
    {"setTapTempoMode", [](auto& s) { s.setTapTempoMode(gs::TapTempoMode::Preset); }, "tapTempoMode { value: 1 }"},
    {"setTapLed", [](auto& s) { s.setTapLed(gs::TapLed::Off); }, "tapLed { value: 2 }"},
    {"setDefaultFootswitchColorActive",
     [](auto& s) { s.setDefaultFootswitchColorActive(gs::DefaultFootswitchColorActive::Pink); },
     "defaultFootswitchColorActive { value: 2 }"},
    {"setDefaultFootswitchColorInactive",
     [](auto& s) { s.setDefaultFootswitchColorInactive(gs::DefaultFootswitchColorActive::Dim); },
     "defaultFootswitchColorInactive { value: 1 }"},
    {"setDefaultPresetFootswitchColor",
     [](auto& s) { s.setDefaultPresetFootswitchColor(gs::DefaultFootswitchColorActive::Purple); },
     "defaultPresetFootswitchColor { value: 9 }"},
    {"setDefaultPresetFootswitchColorInactive",
     [](auto& s) { s.setDefaultPresetFootswitchColorInactive(gs::DefaultFootswitchColorActive::Red); },
     "defaultPresetFootswitchColorInactive { value: 3 }"},
    {"setSongsLabelDisplay", [](auto& s) { s.setSongsLabelDisplay(gs::SongsLabelDisplay::LabelOnly); },
     "songsLabelDisplay { value: 1 }"},
    {"setSceneChangeBehavior", [](auto& s) { s.setSceneChangeBehavior(gs::SceneChangeBehavior::Revert); },
     "sceneChangeBehavior { value: 1 }"},
    {"setInstrumentInputPadActive", [](auto& s) { s.setInstrumentInputPadActive(true); },
     "instrumentInputPadActive { value: true }"},
    {"setPlus45PhantomPower", [](auto& s) { s.setPlus45PhantomPower(true); }, "plus45PhantomPower { value: true }"},
    {"setLoop3Level", [](auto& s) { s.setLoop3Level(gs::Loop3Level::Line); }, "loop3Level { value: 1 }"},
    {"setLoop4Level", [](auto& s) { s.setLoop4Level(gs::Loop4Level::Line); }, "loop4Level { value: 1 }"},
    {"setOutputs1Level", [](auto& s) { s.setOutputs1Level(gs::Outputs1Level::Line); }, "outputs1Level { value: 1 }"},
    {"setOutputs1", [](auto& s) { s.setOutputs1(gs::Outputs1::Mono); }, "outputs1 { value: 1 }"},
    {"setOutputs2Level", [](auto& s) { s.setOutputs2Level(gs::Outputs2Level::Line); }, "outputs2Level { value: 1 }"},
    {"setOutputs2", [](auto& s) { s.setOutputs2(gs::Outputs2::Mono); }, "outputs2 { value: 1 }"},
    {"setExpressionGlobalVolume",
     [](auto& s) { s.setExpressionGlobalVolume(gs::ExpressionGlobalVolume::ExpressionTwo); },
     "expressionGlobalVolume { value: 2 }"},
    {"setExpression1Polarity", [](auto& s) { s.setExpression1Polarity(gs::Expression1Polarity::Reverse); },
     "expression1Polarity { value: 1 }"},
    {"setExpression2Polarity", [](auto& s) { s.setExpression2Polarity(gs::Expression2Polarity::Reverse); },
     "expression2Polarity { value: 1 }"},
    {"setExpressionToeSwitch", [](auto& s) { s.setExpressionToeSwitch(gs::ExpressionToeSwitch::Latching); },
     "expressionToeSwitch { value: 1 }"},
    {"setAmpControl1Polarity", [](auto& s) { s.setAmpControl1Polarity(gs::AmpControl1Polarity::Reverse); },
     "ampControl1Polarity { value: 1 }"},
    {"setAmpControl2Polarity", [](auto& s) { s.setAmpControl2Polarity(gs::AmpControl2Polarity::Reverse); },
     "ampControl2Polarity { value: 1 }"},
    {"setReampModeActive", [](auto& s) { s.setReampModeActive(true); }, "reampModeActive { value: true }"},
    {"setSampleRate", [](auto& s) { s.setSampleRate(gs::SampleRate::_96000Hz); }, "sampleRate { value: 3 }"},
    {"setMidiOutThruMerge", [](auto& s) { s.setMidiOutThruMerge(gs::MidiOutThruMerge::Merge); },
     "midiOutThruMerge { value: 2 }"},
    {"setMidiReceiveChannel", [](auto& s) { s.setMidiReceiveChannel(gs::MidiReceiveChannel::_16); },
     "midiReceiveChannel { value: 16 }"},
    {"setMidiSendClock", [](auto& s) { s.setMidiSendClock(gs::MidiOptions::MIDI_USB); }, "midiSendClock { value: 3 }"},
    {"setMidiReceiveClock", [](auto& s) { s.setMidiReceiveClock(gs::MidiReceiveClock::USB); },
     "midiReceiveClock { value: 2 }"},
    {"setMidiSendPresetControlChange", [](auto& s) { s.setMidiSendPresetControlChange(gs::MidiOptions::MIDI); },
     "midiSendPresetControlChange { value: 1 }"},
    {"setMidiReceivePresetChange", [](auto& s) { s.setMidiReceivePresetChange(gs::MidiOptions::USB); },
     "midiReceivePresetChange { value: 2 }"},
    {"setMidiReceiveControlChange", [](auto& s) { s.setMidiReceiveControlChange(gs::MidiOptions::MIDI_USB); },
     "midiReceiveControlChange { value: 3 }"},
    {"setMidiMapping", [](auto& s) { s.setMidiMapping(gs::MidiMapping{4}); }, "midiMapping { value: 4 }"},
    {"setMidiChannelName", [](auto& s) { s.setMidiChannelName(gs::MidiReceiveChannel::_5, "Keys"); },
     "setMidiChannelName { index: 5 channelName: \"Keys\" }"},
    {"setWifiEnabled", [](auto& s) { s.setWifiEnabled(true); }, "wifiEnabled { value: true }"},
    {"setBluetoothEnabled", [](auto& s) { s.setBluetoothEnabled(true); }, "bluetoothEnabled { value: true }"},
    {"setBluetoothDeviceName", [](auto& s) { s.setBluetoothDeviceName("Stage left"); },
     "bluetoothDeviceName { value: \"Stage left\" }"},
    {"setInSignalChainView", [](auto& s) { s.setInSignalChainView(true); }, "inSignalChainView { value: true }"},
    {"setShowFavoriteBlockPresets", [](auto& s) { s.setShowFavoriteBlockPresets(true); },
     "showFavoriteBlockPresets { value: true }"},
    {"requestUserPreferences", [](auto& s) { s.requestUserPreferences(); }, "userPreferencesRequest { dummy: true }"},
    {"requestFootswitchSettings", [](auto& s) { s.requestFootswitchSettings(); },
     "footswitchSettingsRequest { dummy: true }"},
    {"requestInputSettings", [](auto& s) { s.requestInputSettings(); }, "inputSettingsRequest { dummy: true }"},
    {"requestOutputSettings", [](auto& s) { s.requestOutputSettings(); }, "outputSettingsRequest { dummy: true }"},
    {"requestExpressionControlSettings", [](auto& s) { s.requestExpressionControlSettings(); },
     "expressionControlSettingsRequest { dummy: true }"},
    {"requestUsbSettings", [](auto& s) { s.requestUsbSettings(); }, "usbSettingsRequest { dummy: true }"},
    {"requestMidiSettings", [](auto& s) { s.requestMidiSettings(); }, "midiSettingsRequest { dummy: true }"},
    {"requestWifiSettings", [](auto& s) { s.requestWifiSettings(); }, "wifiSettingsRequest { dummy: true }"},
    {"requestBluetoothSettings", [](auto& s) { s.requestBluetoothSettings(); },
     "bluetoothSettingsRequest { dummy: true }"},
    {"requestInternalSettings", [](auto& s) { s.requestInternalSettings(); },
     "internalSettingsRequest { dummy: true }"},
    {"requestSystemFirmwareVersion", [](auto& s) { s.requestSystemFirmwareVersion(); },
     "currentFwRequest { dummy: true }"},
    {"requestFactoryReset", [](auto& s) { s.requestFactoryReset(); }, "factoryResetRequest { dummy: true }"},
    {"requestBluetoothUnpairAllDevices", [](auto& s) { s.requestBluetoothUnpairAllDevices(); },
     "bluetoothUnpairAllRequest { dummy: true }"},
    {"requestCurrentTapTempoBPM", [](auto& s) { s.requestCurrentTapTempoBPM(); }, "currentBPMRequest { dummy: true }"},
    {"requestIsSdCardMounted", [](auto& s) { s.requestIsSdCardMounted(); }, "isSdCardMountedRequest { dummy: true }"},
    {"requestProductId", [](auto& s) { s.requestProductId(); }, "requestProductId { dummy: true }"},
    {"acceptBluetoothPairRequest", [](auto& s) { s.acceptBluetoothPairRequest(); },
     "bluetoothPinConfirmation { confirmation: true }"},
    {"rejectBluetoothPairRequest", [](auto& s) { s.rejectBluetoothPairRequest(); }, "bluetoothPinConfirmation { }"},
    {"updateLightSensor", [](auto& s) { s.updateLightSensor(0.25f); }, "lightSensorUpdate { lightSensorValue: 0.25 }"},
};

// Setters in this table stay silent locally: the application learns of a change when the device
// reports it back, not from its own call. That is why the log must stay empty even after the
// message has gone out.
TEST(SettingsArea, EachRequestQueuesOneTaskThatSendsItsMemberAndRaisesNothing) {
    for (const RequestCase& request : kRequests) {
        SCOPED_TRACE(request.name);
        SettingsArea area;
        request.call(area.interface);
        EXPECT_TRUE(area.sentTexts().empty()) << "sent before the worker ran the task";
        area.runTasks();
        // The comparison is with a list of one, so a request that sent its message twice, or an
        // extra one for another member, would fail as well.
        EXPECT_EQ(area.sentTexts(), Strings{request.sent});
        EXPECT_EQ(area.log.take(), Strings{});
    }
}

// The refusal is silent: neither a message nor a failure signal tells the caller. A numbered
// channel does go out, with the channel as index, so channel 5 is sent as index 5.
TEST(SettingsArea, NamingTheOmniChannelSendsNothing) {
    SettingsArea area;
    area.interface.setMidiChannelName(gs::MidiReceiveChannel::Omni, "All");
    area.runTasks();
    EXPECT_TRUE(area.sentTexts().empty());
    EXPECT_EQ(area.log.take(), Strings{});
}

// Three tasks are queued before any of them runs, so the test covers the queue's order and not
// just the order of the calls. A setter and a request share the one queue, and neither overtakes
// the other.
TEST(SettingsArea, RequestsLeaveInCallOrder) {
    SettingsArea area;
    area.interface.setTapLed(gs::TapLed::Momentary);
    area.interface.requestMidiSettings();
    // Setting false must still send the member. It is printed empty because false is the default,
    // yet its presence tells the device which setting to switch off.
    area.interface.setRetainGlobalEq(false);
    area.runTasks();
    EXPECT_EQ(area.sentTexts(),
              (Strings{"tapLed { value: 1 }", "midiSettingsRequest { dummy: true }", "retainGlobalEq { }"}));
}

struct ReceiveCase {
    // An owned string, since one row is put together at run time from the 17 names. An empty text
    // stands for a message with no member set.
    std::string received; // the SettingsMessage from the device, in text form
    // Compared with its order, which matters for the group responses; an empty list means the
    // message must raise nothing.
    Strings raised;
};

// A single report raises one signal, while a group response raises its settings even where the
// message leaves them out. An output response that holds only outputs2 with 1 thus gives four
// signals, three of them with 0, so a slot cannot tell an absent setting from one that was
// reported as zero.
TEST(SettingsArea, EachDeviceReportRaisesItsSignals) {
    const std::string names17 = [] {
        std::string text;
        // Yields value: "n0" up to value: "n16". The space after each entry keeps it apart from
        // the next one and from the closing brace that the row adds.
        for (int i = 0; i < 17; ++i)
            text += "value: \"n" + std::to_string(i) + "\" ";
        return text;
    }();
    // The tap tempo and mic gain rows carry originatorId 2, another client's, so the echo rule
    // does not apply to them. An id of 1 would give the same signals here, since a fresh handler
    // has no pending value.
    const std::vector<ReceiveCase> cases = {
        {"retainGlobalEq { value: true }", {"retainGlobalEqChanged(true)"}},
        {"displayBrightnessLevel { value: 0.75 }", {"displayBrightnessLevelChanged(0.75)"}},
        {"displayBrightnessAuto { value: true }", {"displayBrightnessAutoChanged(true)"}},
        {"looperPosition { value: 2 }", {"looperPositionChanged(2)"}},
        {"showSavePrompt { value: true }", {"showSavePromptChanged(true)"}},
        {"presetFootswitchModeLayout { value: 12 }", {"presetFootswitchModeLayoutChanged(12)"}},
        {"effectsFootswitchModeLayout { value: 1 }", {"effectsFootswitchModeLayoutChanged(1)"}},
        {"footswitchLeds { }", {"footswitchLedsChanged(0)"}},
        {"tapTempoMode { value: 1 }", {"tapTempoModeChanged(1)"}},
        {"tapTempoBpm { value: 90 originatorId: 2 }", {"tapTempoBpmChanged(90)"}},
        {"tapLed { value: 2 }", {"tapLedChanged(2)"}},
        {"instrumentInputPadActive { value: true }", {"instrumentInputPadActiveChanged(true)"}},
        {"micInputGain { value: -3 originatorId: 2 }", {"micInputGainChanged(-3)"}},
        {"lineInputGain { value: 7 }", {"lineInputGainChanged(7)"}},
        {"plus45PhantomPower { value: true }", {"plus45PhantomPowerChanged(true)"}},
        {"loop3Level { value: 1 }", {"loop3LevelChanged(1)"}},
        {"loop4Level { value: 1 }", {"loop4LevelChanged(1)"}},
        {"outputs1Level { value: 1 }", {"outputs1LevelChanged(1)"}},
        {"outputs1 { value: 1 }", {"outputs1Changed(1)"}},
        {"outputs2Level { value: 1 }", {"outputs2LevelChanged(1)"}},
        {"outputs2 { value: 1 }", {"outputs2Changed(1)"}},
        {"expressionGlobalVolume { value: 2 }", {"expressionGlobalVolumeChanged(2)"}},
        {"expression1Polarity { value: 1 }", {"expression1PolarityChanged(1)"}},
        {"expression2Polarity { value: 1 }", {"expression2PolarityChanged(1)"}},
        {"expressionToeSwitch { value: 1 }", {"expressionToeSwitchChanged(1)"}},
        {"ampControl1Polarity { value: 1 }", {"ampControl1PolarityChanged(1)"}},
        {"ampControl2Polarity { value: 1 }", {"ampControl2PolarityChanged(1)"}},
        {"reampModeActive { value: true }", {"reampModeActiveChanged(true)"}},
        {"sampleRate { value: 5 }", {"sampleRateChanged(5)"}},
        {"midiOutThruMerge { value: 2 }", {"midiOutThruMergeChanged(2)"}},
        {"midiReceiveChannel { value: 16 }", {"midiReceiveChannelChanged(16)"}},
        {"midiSendClock { value: 3 }", {"midiSendClockChanged(3)"}},
        {"midiReceiveClock { value: 1 }", {"midiReceiveClockChanged(1)"}},
        {"midiSendPresetControlChange { value: 1 }", {"midiSendPresetChangeChanged(1)"}},
        {"midiReceivePresetChange { value: 2 }", {"midiReceivePresetChangeChanged(2)"}},
        {"midiReceiveControlChange { value: 3 }", {"midiReceiveControlChangeChanged(3)"}},
        {"midiMapping { value: 9 }", {"midiMappingChanged(9)"}},
        {"wifiEnabled { value: true }", {"wifiEnabledChanged(true)"}},
        {"bluetoothEnabled { value: true }", {"bluetoothEnabledChanged(true)"}},
        {"bluetoothDeviceName { value: \"Brevik Pro\" }", {"bluetoothDeviceNameChanged(\"Brevik Pro\")"}},
        {"inSignalChainView { value: true }", {"inSignalChainViewChanged(true)"}},
        {"defaultFootswitchColorActive { value: 4 }", {"defaultFootswitchColorActiveChanged(4)"}},
        {"defaultFootswitchColorInactive { value: 5 }", {"defaultFootswitchColorInactiveChanged(5)"}},
        {"songsFootswitchModeLayoutAuto { value: 6 }", {"songsFootswitchModeLayoutChanged(6)"}},
        {"defaultPresetFootswitchColor { value: 7 }", {"defaultPresetFootswitchColorChanged(7)"}},
        {"defaultPresetFootswitchColorInactive { value: 3 }", {"defaultPresetFootswitchColorInactiveChanged(3)"}},
        {"songsLabelDisplay { value: 1 }", {"songsLabelDisplayChanged(1)"}},
        {"wrapAroundSignalChain { value: true }", {"wrapAroundSignalChainChanged(true)"}},
        {"sceneChangeBehavior { value: 1 }", {"sceneChangeBehaviorChanged(1)"}},
        {"swipeToLoadPresetHardware { value: true }", {"swipeToLoadPresetHardwareChanged(true)"}},
        {"swipeToLoadPresetMobile { value: true }", {"swipeToLoadPresetMobileChanged(true)"}},
        {"seamlessDelay { value: true }", {"seamlessDelayChanged(true)"}},
        {"setTunerDisplay { value: 4 }", {"tunerDisplayChanged(4)"}},
        {"closeTunerOnPresetLoad { value: true }", {"closeTunerOnPresetLoadChanged(true)"}},
        {"showFavoriteBlockPresets { value: true }", {"showFavoriteBlockPresetsChanged(true)"}},
        {"setMidiChannelName { index: 5 channelName: \"Keys\" }", {"midiChannelNameChanged(5, \"Keys\")"}},
        {"currentFwResponse { data: \"2.1.7\" }", {"systemFirmwareVersionReceived(\"2.1.7\")"}},
        {"bluetoothUnpairAllResponse { }", {"bluetoothUnpairAllDevicesReceived(false)"}},
        {"factoryResetResponse { isRequested: true }", {"factoryResetReceived(true)"}},
        {"currentBPMResponse { bpm: 133.5 }", {"currentBPMRequestReceived(133.5)"}},
        {"bluetoothPairRequest { pin: 42 }", {"bluetoothPairRequested(42)"}},
        {"isSdCardMountedResponse { isMounted: true }", {"isSdCardMountedReceived(true, \"/run/mount/sdcard/\")"}},
        {"isSdCardMountedResponse { }", {"isSdCardMountedReceived(false, \"\")"}},
        {"modeLayoutChanged { modeLayoutEnum: 1 }", {"modeLayoutChanged(1)"}},
        // Passed on beyond Preset and Effect on purpose: the device may add mode layouts.
        {"modeLayoutChanged { modeLayoutEnum: 2 }", {"modeLayoutChanged(2)"}},
        {"productIdResponse { productId: 1234 }", {"productIdReceived(1234)"}},
        // Group responses: every member in the fixed order, absent members as defaults.
        {"userPreferencesResponse { retainGlobalEq { value: true } looperPosition { value: 2 } }",
         {"displayBrightnessAutoChanged(false)", "displayBrightnessLevelChanged(0)", "looperPositionChanged(2)",
          "retainGlobalEqChanged(true)", "showSavePromptChanged(false)", "wrapAroundSignalChainChanged(false)",
          "swipeToLoadPresetHardwareChanged(false)", "swipeToLoadPresetMobileChanged(false)",
          "seamlessDelayChanged(false)", "tunerDisplayChanged(0)", "closeTunerOnPresetLoadChanged(false)"}},
        {"footswitchSettingsResponse { tapLed { value: 2 } tapTempoBpm { value: 90 } }",
         {"defaultFootswitchColorActiveChanged(0)", "defaultFootswitchColorInactiveChanged(0)",
          "defaultPresetFootswitchColorChanged(0)", "defaultPresetFootswitchColorInactiveChanged(0)",
          "effectsFootswitchModeLayoutChanged(0)", "footswitchLedsChanged(0)", "presetFootswitchModeLayoutChanged(0)",
          "sceneChangeBehaviorChanged(0)", "songsFootswitchModeLayoutChanged(0)", "songsLabelDisplayChanged(0)",
          "tapLedChanged(2)", "tapTempoBpmChanged(90)", "tapTempoModeChanged(0)"}},
        {"inputSettingsResponse { micInputGain { value: 12 } loop3Level { value: 1 } }",
         {"instrumentInputPadActiveChanged(false)", "lineInputGainChanged(0)", "loop3LevelChanged(1)",
          "loop4LevelChanged(0)", "micInputGainChanged(12)", "plus45PhantomPowerChanged(false)"}},
        {"outputSettingsResponse { outputs2 { value: 1 } }",
         {"outputs1Changed(0)", "outputs1LevelChanged(0)", "outputs2Changed(1)", "outputs2LevelChanged(0)"}},
        {"expressionControlSettingsResponse { expressionToeSwitch { value: 1 } }",
         {"ampControl1PolarityChanged(0)", "ampControl2PolarityChanged(0)", "expression1PolarityChanged(0)",
          "expression2PolarityChanged(0)", "expressionGlobalVolumeChanged(0)", "expressionToeSwitchChanged(1)"}},
        {"usbSettingsResponse { sampleRate { value: 1 } }", {"reampModeActiveChanged(false)", "sampleRateChanged(1)"}},
        {"wifiSettingsResponse { }", {"wifiEnabledChanged(false)"}},
        {"bluetoothSettingsResponse { bluetoothEnabled { value: true } }",
         {"bluetoothDeviceNameChanged(\"\")", "bluetoothEnabledChanged(true)"}},
        {"internalSettingsResponse { showFavoriteBlockPresets { value: true } }",
         {"inSignalChainViewChanged(false)", "showFavoriteBlockPresetsChanged(true)"}},
        {"midiSettingsResponse { midiOutThruMerge { value: 1 } midiChannelNames { " + names17 + "} }",
         {"midiMappingChanged(0)", "midiOutThruMergeChanged(1)", "midiReceiveChannelChanged(0)",
          "midiReceiveClockChanged(0)", "midiReceiveControlChangeChanged(0)", "midiReceivePresetChangeChanged(0)",
          "midiSendClockChanged(0)", "midiSendPresetChangeChanged(0)",
          "allMidiChannelNamesChanged([\"n0\", \"n1\", \"n2\", \"n3\", \"n4\", \"n5\", \"n6\", \"n7\", \"n8\", "
          "\"n9\", \"n10\", \"n11\", \"n12\", \"n13\", \"n14\", \"n15\", \"n16\"])"}},
        // A name table of any other size is refused; the option signals stand.
        {"midiSettingsResponse { midiChannelNames { value: \"a\" value: \"b\" } }",
         {"midiMappingChanged(0)", "midiOutThruMergeChanged(0)", "midiReceiveChannelChanged(0)",
          "midiReceiveClockChanged(0)", "midiReceiveControlChangeChanged(0)", "midiReceivePresetChangeChanged(0)",
          "midiSendClockChanged(0)", "midiSendPresetChangeChanged(0)"}},
        // Members only this client sends, and an empty message: no signal.
        {"currentFwRequest { dummy: true }", {}},
        {"lightSensorUpdate { lightSensorValue: 0.5 }", {}},
        {"userPreferencesRequest { dummy: true }", {}},
        {"", {}},
    };
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.received);
        SettingsArea area;
        area.receive(c.received);
        EXPECT_EQ(area.log.take(), c.raised);
        // A report must not be answered with a message of the same kind, or client and device
        // could go on reporting to each other without end.
        EXPECT_TRUE(area.sentTexts().empty());
    }
}

TEST(SettingsArea, ErrorCodesRaiseTheirFailureSignalOnly) {
    // These rows tie a code to its signal by name. The numbers at the edges matter too: 0 and 56
    // lie just outside the known codes, 44 is a gap within them, and the largest 32-bit value
    // would expose a lookup that lacks an upper bound.
    const std::vector<std::pair<std::uint32_t, Strings>> cases = {
        {1, {"bluetoothUnpairAllDevicesFailed()"}},
        {2, {"setAmpControl1PolarityFailed()"}},
        {11, {"setDisplayBrightnessLevelFailed()"}},
        {20, {"setLineInputGainFailed()"}},
        {24, {"setMicInputGainFailed()"}},
        {42, {"setSceneBehaviorFailed()"}},
        {43, {"setShowSavePromptFailed()"}},
        {45, {"setSongsFootswitchModeLayoutAutoFailed()"}},
        {48, {"setTapTempoBpmFailed()"}},
        {52, {"setMidiChannelNameFailed()"}},
        {53, {"setting53Failed()"}},
        {54, {"setting54Failed()"}},
        {55, {"setting55Failed()"}},
        {0, {}},
        {44, {}},
        {56, {}},
        {0xFFFFFFFFu, {}},
    };
    for (const auto& [code, raised] : cases) {
        SCOPED_TRACE(code);
        SettingsArea area;
        area.receive("settingsError { error: " + std::to_string(code) + " }");
        EXPECT_EQ(area.log.take(), raised);
    }
    // Every code from 1 to 55 but 44 raises exactly one failure signal.
    SettingsArea area;
    // One handler takes all 55 codes, and take() empties the log after each, so the size counts
    // the signals of that code alone. Only the number is checked here; the names come from the
    // table above.
    for (std::uint32_t code = 1; code <= 55; ++code) {
        area.receive("settingsError { error: " + std::to_string(code) + " }");
        EXPECT_EQ(area.log.take().size(), code == 44 ? 0u : 1u) << code;
    }
}

// Each own change is recorded as pending when it is raised. A later report with the own id and an
// equal value uses up one such entry and stays silent; with no equal entry it is raised like a
// foreign report. This spares the application a second signal for the value it has just set.
TEST(SettingsArea, OwnGainChangesAreRaisedAtOnceAndTheirEchoSwallowed) {
    SettingsArea area;
    area.interface.setMicInputGain(-3);
    area.runTasks();
    EXPECT_EQ(area.sentTexts(), Strings{"micInputGain { value: -3 originatorId: 1 }"});
    EXPECT_EQ(area.log.take(), Strings{"micInputGainChanged(-3)"});

    // The first report uses up the one pending -3. The second finds the list empty, so it counts
    // as news although value and id are the same.
    area.receive("micInputGain { value: -3 originatorId: 1 }");
    EXPECT_EQ(area.log.take(), Strings{});
    area.receive("micInputGain { value: -3 originatorId: 1 }");
    EXPECT_EQ(area.log.take(), Strings{"micInputGainChanged(-3)"}) << "only one echo was pending";

    // Echoes out of order; a value that is not pending is raised and leaves the list alone.
    area.handler.setMicInputGain(4);
    area.handler.setMicInputGain(5);
    area.handler.setMicInputGain(7);
    // The handler was called directly, past the queue, so the three signals are already in the
    // log. They are dropped here; the pending gains are 4, 5 and 7.
    area.log.take();
    // The value is looked for anywhere in the list: 5 leaves 4 and 7, then 4 leaves 7. No entry
    // equals 6, so that report is raised and 7 stays pending.
    area.receive("micInputGain { value: 5 originatorId: 1 }");
    area.receive("micInputGain { value: 4 originatorId: 1 }");
    area.receive("micInputGain { value: 6 originatorId: 1 }");
    EXPECT_EQ(area.log.take(), Strings{"micInputGainChanged(6)"});
    EXPECT_EQ(area.handler.pendingMicInputGains().size(), 1u);

    // Another client's report is always raised, even of a pending value; a line-gain echo does
    // not touch the mic gain's list.
    area.receive("micInputGain { value: 7 originatorId: 2 }");
    // The line gain has no pending 7, so its report is raised even with the own id.
    area.receive("lineInputGain { value: 7 originatorId: 1 }");
    EXPECT_EQ(area.log.take(), (Strings{"micInputGainChanged(7)", "lineInputGainChanged(7)"}));
    EXPECT_EQ(area.handler.pendingMicInputGains().size(), 1u);
    // A group response neither consults nor changes the pending lists.
    area.receive("inputSettingsResponse { micInputGain { value: 7 } }");
    EXPECT_EQ(area.handler.pendingMicInputGains().size(), 1u);
    // The entry for 7 survived the foreign report and the group response, and its own echo now
    // removes it. The log still holds the group's signals and is emptied unread, since the list's
    // size decides here.
    area.receive("micInputGain { value: 7 originatorId: 1 }");
    area.log.take();
    EXPECT_EQ(area.handler.pendingMicInputGains().size(), 0u);
}

// With any of these ids, a change gives the application one signal. With 1 or 3 the setter raises
// it and the echo is swallowed; with 0 or 2 the setter stays silent and the device's report raises
// it. Raising at once for 0 or 2 as well would need the swallowing too, or the change would be
// seen twice.
TEST(SettingsArea, EchoRuleActsOnlyForOwnIds1And3) {
    for (int own : {0, 1, 2, 3}) {
        SCOPED_TRACE(own);
        SettingsArea area;
        // Must come before the setter, which puts the id into the message and picks the rule by
        // it.
        area.ownId() = own;
        area.handler.setLineInputGain(9);
        // An id of 0 is the default and not printed, so the text is lineInputGain { value: 9 } for
        // 0 and lineInputGain { value: 9 originatorId: 3 } for 3.
        EXPECT_EQ(area.sentTexts(), Strings{"lineInputGain { value: 9" + std::string(own ? " originatorId: " : "") +
                                            (own ? std::to_string(own) : "") + " }"});
        const bool echoes = own == 1 || own == 3;
        EXPECT_EQ(area.log.take(), echoes ? Strings{"lineInputGainChanged(9)"} : Strings{});
        area.receive("lineInputGain { value: 9 originatorId: " + std::to_string(own) + " }");
        EXPECT_EQ(area.log.take(), echoes ? Strings{} : Strings{"lineInputGainChanged(9)"});
    }
}

// The tempo is raised and recorded even though the send fails, so the signal does not prove that
// the message left; the return value tells that. The entry stays pending, although no echo can
// follow a message that was not sent.
TEST(SettingsArea, RefusedSendStillRaisesAndRecordsTheTempo) {
    SettingsArea area;
    // Built with false, this link refuses to send. The second handler shares the area's interface,
    // so its signals land in the area's log, but it has its own pending list and its own link.
    areatest::HandlerLink unconnected(false);
    vlx::SettingsHandler handler(unconnected.comm, area.interface, unconnected.modelRefs, unconnected.clock);
    EXPECT_FALSE(handler.setTapTempoBpm(100.0f));
    EXPECT_EQ(area.log.take(), Strings{"tapTempoBpmChanged(100)"});
    EXPECT_EQ(handler.pendingTapTempoBpms().size(), 1u);
    EXPECT_TRUE(unconnected.takeSent().empty());
}

// A device that never echoes must not grow a pending list without end.
TEST(SettingsArea, PendingEchoesAreBounded) {
    SettingsArea area;
    // Taken from the class, so the test still holds if the bound changes. The cast to int keeps
    // the comparison and the sums with the gain signed.
    constexpr int kLimit = static_cast<int>(vlx::PendingEchoes<int>::kMaxPendingEchoes);
    // Ten more values than fit: gains 0 to 9 are pushed out, and 10 to the limit plus 9 stay
    // pending.
    for (int gain = 0; gain < kLimit + 10; ++gain)
        area.handler.setMicInputGain(gain);
    area.sentTexts();
    // Drops the signals raised by the setters themselves, so that the last check sees just those
    // caused by the two late echoes.
    area.log.take();
    EXPECT_EQ(area.handler.pendingMicInputGains().size(), static_cast<std::size_t>(kLimit));
    // The oldest were forgotten: their late echo is reported; a recent one is still swallowed.
    area.receive("micInputGain { value: 0 originatorId: 1 }");
    // The newest gain, thus still in the list. Both echoes carry the own id, and the log shows
    // only 0.
    area.receive("micInputGain { value: " + std::to_string(kLimit + 9) + " originatorId: 1 }");
    EXPECT_EQ(area.log.take(), Strings{"micInputGainChanged(0)"});
}

TEST(SettingsArea, TapTempoFollowsTheTapsOnTheInjectedClock) {
    struct TapCase {
        const char* name;
        std::vector<std::chrono::milliseconds> gaps; // before each tap after the first
        Strings raised;
        Strings sent;
    };
    // In the last row the gap of 2.5 s raises nothing but keeps the reference of 0.5 s. The next
    // gap of 0.55 s brings the weighted interval to 0.3 + 0.22 = 0.52 s, and 60 / 0.52 is about
    // 115.38. The log rounds this to six digits, while the message text shows more digits of the
    // float, hence the two spellings.
    const std::vector<TapCase> cases = {
        {"one tap", {}, {}, {}},
        {"two taps 0.5 s apart", {500ms}, {"tapTempoBpmChanged(120)"}, {"tapTempoBpm { value: 120 originatorId: 1 }"}},
        {"a gap over 2 s gives nothing", {2500ms}, {}, {}},
        {"0.1 s is clamped to 300",
         {100ms},
         {"tapTempoBpmChanged(300)"},
         {"tapTempoBpm { value: 300 originatorId: 1 }"}},
        {"1.9 s is clamped to 40", {1900ms}, {"tapTempoBpmChanged(40)"}, {"tapTempoBpm { value: 40 originatorId: 1 }"}},
        // The run's reference survives a pause: 60 / (0.6 * 0.5 + 0.4 * 0.55).
        {"a run resumed after a pause",
         {500ms, 500ms, 2500ms, 550ms},
         {"tapTempoBpmChanged(120)", "tapTempoBpmChanged(120)", "tapTempoBpmChanged(115.385)"},
         {"tapTempoBpm { value: 120 originatorId: 1 }", "tapTempoBpm { value: 120 originatorId: 1 }",
          "tapTempoBpm { value: 115.38459 originatorId: 1 }"}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsArea area;
        area.link.clock.advance(3s); // the first tap comes a while after the handler was built
        // The 3 s before this tap must not be taken for a gap, which the one-tap case checks by
        // expecting nothing.
        area.interface.tempoButtonTap();
        area.runTasks();
        for (auto gap : c.gaps) {
            // From the second tap on, the clock moves only here, so the gaps are exact and the
            // test needs no sleeping. The queue is run after each tap, before the clock moves on,
            // so that a tap is handled at the time it was made.
            area.link.clock.advance(gap);
            area.interface.tempoButtonTap();
            area.runTasks();
        }
        EXPECT_EQ(area.log.take(), c.raised);
        // Signals and messages run in parallel: each tempo worked out is raised once and sent
        // once, in its clamped form.
        EXPECT_EQ(area.sentTexts(), c.sent);
    }
}

TEST(SettingsArea, TheModelTempoFollowsEveryRaisedTempoButNotTheCurrentBpmAnswer) {
    SettingsArea area;
    float& modelTempo = area.link.currentPresetModel.tempoBpm;
    EXPECT_EQ(modelTempo, 120.0f);
    area.handler.setTapTempoBpm(100.0f);
    EXPECT_EQ(modelTempo, 100.0f);
    area.receive("tapTempoBpm { value: 95 originatorId: 2 }");
    EXPECT_EQ(modelTempo, 95.0f);
    // Were the echo allowed to set the model, the older own 100 would replace the newer 95 from
    // the other client.
    area.receive("tapTempoBpm { value: 100 originatorId: 1 }"); // the swallowed echo
    EXPECT_EQ(modelTempo, 95.0f);
    area.handler.setTapTempoBpm(90.0f);
    // The own 90 is pending and yet plays no part: a group response sets the model whatever is
    // waiting for an echo.
    area.receive("footswitchSettingsResponse { tapTempoBpm { value: 88 } }");
    EXPECT_EQ(modelTempo, 88.0f);
    // The answer of 70 differs from the 88 in the model, so a write to it would show.
    area.receive("currentBPMResponse { bpm: 70 }");
    EXPECT_EQ(modelTempo, 88.0f);
}

} // namespace
