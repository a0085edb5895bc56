#pragma once

#include <string>

#include "dsp4-utility/Signal.h"
#include "source/Shared/GlobalSettings.h"

namespace vlx {

class SettingsHandler;
class TaskQueue;

// The application's entry to the device's global settings and the other messages of the
// settings area (firmware version, factory reset, Bluetooth pairing, tap tempo, light sensor,
// SD card, product id, footswitch mode).
//
// Every method copies its arguments into a task for the worker queue and returns at once; the
// task runs the SettingsHandler step of the same name. Nothing is reported to the caller: the
// device's answers arrive as the signals below, raised on the SDK worker thread. A setting X
// has the signal xChanged, raised whenever the device reports the value (alone or in its
// group's response), and, for most settings, setXFailed, raised for the device's error code of
// that setting. The interface keeps no setting values.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class SettingsInterface {
public:
    // Signals, in their fixed declaration order. currentBPMRequestFailed,
    // setShowFavoriteBlockPresetsFailed and setCloseTunerOnPresetLoadFailed are never raised;
    // setting53Failed to setting55Failed stand for the device's settings error codes 53 to 55.
    Signal<void(std::string)> systemFirmwareVersionReceived;
    Signal<void(bool)> factoryResetReceived;
    Signal<void(bool)> bluetoothUnpairAllDevicesReceived;
    Signal<void()> bluetoothUnpairAllDevicesFailed;
    Signal<void(unsigned int)> bluetoothPairRequested;
    Signal<void()> currentBPMRequestFailed;
    Signal<void(float)> currentBPMRequestReceived;
    Signal<void(bool, std::string)> isSdCardMountedReceived;
    Signal<void(GlobalSettings::ModeLayout)> modeLayoutChanged;
    Signal<void()> setAmpControl1PolarityFailed;
    Signal<void(GlobalSettings::AmpControl1Polarity)> ampControl1PolarityChanged;
    Signal<void()> setAmpControl2PolarityFailed;
    Signal<void(GlobalSettings::AmpControl2Polarity)> ampControl2PolarityChanged;
    Signal<void()> setBluetoothDeviceNameFailed;
    Signal<void(std::string)> bluetoothDeviceNameChanged;
    Signal<void()> setBluetoothEnabledFailed;
    Signal<void(bool)> bluetoothEnabledChanged;
    Signal<void()> setDefaultFootswitchColorActiveFailed;
    Signal<void(GlobalSettings::DefaultFootswitchColorActive)> defaultFootswitchColorActiveChanged;
    Signal<void()> setDefaultFootswitchColorInactiveFailed;
    Signal<void(GlobalSettings::DefaultFootswitchColorActive)> defaultFootswitchColorInactiveChanged;
    Signal<void()> setDefaultPresetFootswitchColorFailed;
    Signal<void(GlobalSettings::DefaultFootswitchColorActive)> defaultPresetFootswitchColorChanged;
    Signal<void()> setDefaultPresetFootswitchColorInactiveFailed;
    Signal<void(GlobalSettings::DefaultFootswitchColorActive)> defaultPresetFootswitchColorInactiveChanged;
    Signal<void()> setDisplayBrightnessAutoFailed;
    Signal<void(bool)> displayBrightnessAutoChanged;
    Signal<void()> setDisplayBrightnessLevelFailed;
    Signal<void(float)> displayBrightnessLevelChanged;
    Signal<void()> setEffectsFootswitchModeLayoutFailed;
    Signal<void(GlobalSettings::EffectsFootswitchModeLayout)> effectsFootswitchModeLayoutChanged;
    Signal<void()> setExpression1PolarityFailed;
    Signal<void(GlobalSettings::Expression1Polarity)> expression1PolarityChanged;
    Signal<void()> setExpression2PolarityFailed;
    Signal<void(GlobalSettings::Expression2Polarity)> expression2PolarityChanged;
    Signal<void()> setExpressionGlobalVolumeFailed;
    Signal<void(GlobalSettings::ExpressionGlobalVolume)> expressionGlobalVolumeChanged;
    Signal<void()> setExpressionToeSwitchFailed;
    Signal<void(GlobalSettings::ExpressionToeSwitch)> expressionToeSwitchChanged;
    Signal<void()> setFootswitchLedsFailed;
    Signal<void(GlobalSettings::FootswitchLeds)> footswitchLedsChanged;
    Signal<void()> setInSignalChainViewFailed;
    Signal<void(bool)> inSignalChainViewChanged;
    Signal<void()> setInstrumentInputPadActiveFailed;
    Signal<void(bool)> instrumentInputPadActiveChanged;
    Signal<void()> setLineInputGainFailed;
    Signal<void(int)> lineInputGainChanged;
    Signal<void()> setLoop3LevelFailed;
    Signal<void(GlobalSettings::Loop3Level)> loop3LevelChanged;
    Signal<void()> setLoop4LevelFailed;
    Signal<void(GlobalSettings::Loop4Level)> loop4LevelChanged;
    Signal<void()> setLooperPositionFailed;
    Signal<void(GlobalSettings::LooperPosition)> looperPositionChanged;
    Signal<void()> setMicInputGainFailed;
    Signal<void(int)> micInputGainChanged;
    Signal<void()> setMidiMappingFailed;
    Signal<void(GlobalSettings::MidiMapping)> midiMappingChanged;
    Signal<void()> setMidiOutThruMergeFailed;
    Signal<void(GlobalSettings::MidiOutThruMerge)> midiOutThruMergeChanged;
    Signal<void()> setMidiReceiveChannelFailed;
    Signal<void(GlobalSettings::MidiReceiveChannel)> midiReceiveChannelChanged;
    Signal<void()> setMidiReceiveClockFailed;
    Signal<void(GlobalSettings::MidiReceiveClock)> midiReceiveClockChanged;
    Signal<void()> setMidiReceiveControlChangeFailed;
    Signal<void(GlobalSettings::MidiOptions)> midiReceiveControlChangeChanged;
    Signal<void()> setMidiReceivePresetChangeFailed;
    Signal<void(GlobalSettings::MidiOptions)> midiReceivePresetChangeChanged;
    Signal<void()> setMidiSendClockFailed;
    Signal<void(GlobalSettings::MidiOptions)> midiSendClockChanged;
    Signal<void()> setMidiSendPresetControlChangeFailed;
    Signal<void(GlobalSettings::MidiOptions)> midiSendPresetChangeChanged;
    Signal<void()> setOutputs1Failed;
    Signal<void(GlobalSettings::Outputs1)> outputs1Changed;
    Signal<void()> setOutputs1LevelFailed;
    Signal<void(GlobalSettings::Outputs1Level)> outputs1LevelChanged;
    Signal<void()> setOutputs2Failed;
    Signal<void(GlobalSettings::Outputs2)> outputs2Changed;
    Signal<void()> setOutputs2LevelFailed;
    Signal<void(GlobalSettings::Outputs2Level)> outputs2LevelChanged;
    Signal<void()> setPlus45PhantomPowerFailed;
    Signal<void(bool)> plus45PhantomPowerChanged;
    Signal<void()> setPresetFootswitchModeLayoutFailed;
    Signal<void(GlobalSettings::PresetFootswitchModeLayout)> presetFootswitchModeLayoutChanged;
    Signal<void()> setReampModeActiveFailed;
    Signal<void(bool)> reampModeActiveChanged;
    Signal<void()> setRetainGlobalEqFailed;
    Signal<void(bool)> retainGlobalEqChanged;
    Signal<void()> setSampleRateFailed;
    Signal<void(GlobalSettings::SampleRate)> sampleRateChanged;
    Signal<void()> setSceneBehaviorFailed;
    Signal<void(GlobalSettings::SceneChangeBehavior)> sceneChangeBehaviorChanged;
    Signal<void()> setMidiChannelNameFailed;
    Signal<void(GlobalSettings::MidiChannelNames)> allMidiChannelNamesChanged;
    Signal<void(unsigned int, std::string)> midiChannelNameChanged;
    Signal<void()> setShowSavePromptFailed;
    Signal<void(bool)> showSavePromptChanged;
    Signal<void()> setShowFavoriteBlockPresetsFailed;
    Signal<void(bool)> showFavoriteBlockPresetsChanged;
    Signal<void()> setSongsFootswitchModeLayoutAutoFailed;
    Signal<void(GlobalSettings::SongsFootswitchModeLayoutAuto)> songsFootswitchModeLayoutChanged;
    Signal<void()> setSongsLabelDisplayFailed;
    Signal<void(GlobalSettings::SongsLabelDisplay)> songsLabelDisplayChanged;
    Signal<void()> setTapLedFailed;
    Signal<void(GlobalSettings::TapLed)> tapLedChanged;
    Signal<void()> setTapTempoBpmFailed;
    Signal<void(float)> tapTempoBpmChanged;
    Signal<void()> setTapTempoModeFailed;
    Signal<void(GlobalSettings::TapTempoMode)> tapTempoModeChanged;
    Signal<void()> setWifiEnabledFailed;
    Signal<void(bool)> wifiEnabledChanged;
    Signal<void()> setWrapAroundSignalChainFailed;
    Signal<void(bool)> wrapAroundSignalChainChanged;
    Signal<void()> setting53Failed;
    Signal<void(bool)> swipeToLoadPresetHardwareChanged;
    Signal<void(bool)> swipeToLoadPresetMobileChanged;
    Signal<void(bool)> seamlessDelayChanged;
    Signal<void()> setting54Failed;
    Signal<void(GlobalSettings::ProductId)> productIdReceived;
    Signal<void()> setting55Failed;
    Signal<void(GlobalSettings::TunerDisplay)> tunerDisplayChanged;
    Signal<void()> setCloseTunerOnPresetLoadFailed;
    Signal<void(bool)> closeTunerOnPresetLoadChanged;

    SettingsInterface(SettingsHandler* handler, TaskQueue* taskQueue);
    ~SettingsInterface();

    SettingsInterface(const SettingsInterface&) = delete;
    SettingsInterface& operator=(const SettingsInterface&) = delete;

    // User preferences.
    void setRetainGlobalEq(bool retain);
    void setDisplayBrightnessLevel(float level);
    void setDisplayBrightnessAuto(bool automatic);
    void setLooperPosition(GlobalSettings::LooperPosition position);
    void setShowSavePrompt(bool show);
    void setWrapAroundSignalChain(bool wrapAround);
    void setSwipeToLoadPresetHardware(bool enabled);
    void setSwipeToLoadPresetMobile(bool enabled);
    void setSeamlessDelay(bool enabled);
    void setTunerDisplay(GlobalSettings::TunerDisplay display);
    void setCloseTunerOnPresetLoad(bool close);

    // Footswitches and tap tempo. setTapTempoBpm raises tapTempoBpmChanged as soon as the
    // worker sends the tempo; the device's echo of it is then not raised again.
    void setPresetFootswitchModeLayout(GlobalSettings::PresetFootswitchModeLayout layout);
    void setEffectsFootswitchModeLayout(GlobalSettings::EffectsFootswitchModeLayout layout);
    void setSongsFootswitchModeLayoutAuto(GlobalSettings::SongsFootswitchModeLayoutAuto layout);
    void setFootswitchLeds(GlobalSettings::FootswitchLeds leds);
    void setTapTempoMode(GlobalSettings::TapTempoMode mode);
    void setTapTempoBpm(float bpm);
    void setTapLed(GlobalSettings::TapLed tapLed);
    void setDefaultFootswitchColorActive(GlobalSettings::DefaultFootswitchColorActive color);
    void setDefaultFootswitchColorInactive(GlobalSettings::DefaultFootswitchColorActive color);
    void setDefaultPresetFootswitchColor(GlobalSettings::DefaultFootswitchColorActive color);
    void setDefaultPresetFootswitchColorInactive(GlobalSettings::DefaultFootswitchColorActive color);
    void setSongsLabelDisplay(GlobalSettings::SongsLabelDisplay display);
    void setSceneChangeBehavior(GlobalSettings::SceneChangeBehavior behavior);

    // Inputs. The two gains are raised at once when sent, like the tap tempo.
    void setInstrumentInputPadActive(bool active);
    void setMicInputGain(int gain);
    void setLineInputGain(int gain);
    void setPlus45PhantomPower(bool on);
    void setLoop3Level(GlobalSettings::Loop3Level level);
    void setLoop4Level(GlobalSettings::Loop4Level level);

    // Outputs.
    void setOutputs1Level(GlobalSettings::Outputs1Level level);
    void setOutputs1(GlobalSettings::Outputs1 output);
    void setOutputs2Level(GlobalSettings::Outputs2Level level);
    void setOutputs2(GlobalSettings::Outputs2 output);

    // Expression pedals and amp controls.
    void setExpressionGlobalVolume(GlobalSettings::ExpressionGlobalVolume volume);
    void setExpression1Polarity(GlobalSettings::Expression1Polarity polarity);
    void setExpression2Polarity(GlobalSettings::Expression2Polarity polarity);
    void setExpressionToeSwitch(GlobalSettings::ExpressionToeSwitch toeSwitch);
    void setAmpControl1Polarity(GlobalSettings::AmpControl1Polarity polarity);
    void setAmpControl2Polarity(GlobalSettings::AmpControl2Polarity polarity);

    // USB audio.
    void setReampModeActive(bool active);
    void setSampleRate(GlobalSettings::SampleRate rate);

    // MIDI. Naming the Omni option (channel 0) is refused: nothing is sent.
    void setMidiOutThruMerge(GlobalSettings::MidiOutThruMerge mode);
    void setMidiReceiveChannel(GlobalSettings::MidiReceiveChannel channel);
    void setMidiSendClock(GlobalSettings::MidiOptions options);
    void setMidiReceiveClock(GlobalSettings::MidiReceiveClock source);
    void setMidiSendPresetControlChange(GlobalSettings::MidiOptions options);
    void setMidiReceivePresetChange(GlobalSettings::MidiOptions options);
    void setMidiReceiveControlChange(GlobalSettings::MidiOptions options);
    void setMidiMapping(GlobalSettings::MidiMapping mapping);
    void setMidiChannelName(GlobalSettings::MidiReceiveChannel channel, const std::string& name);

    // Wi-Fi, Bluetooth and the internal view flags.
    void setWifiEnabled(bool enabled);
    void setBluetoothEnabled(bool enabled);
    void setBluetoothDeviceName(std::string name);
    void setInSignalChainView(bool inView);
    void setShowFavoriteBlockPresets(bool favoritesOnly);

    // Group requests: answered by the changed signals of every setting of the group.
    void requestUserPreferences();
    void requestFootswitchSettings();
    void requestInputSettings();
    void requestOutputSettings();
    void requestExpressionControlSettings();
    void requestUsbSettings();
    void requestMidiSettings();
    void requestWifiSettings();
    void requestBluetoothSettings();
    void requestInternalSettings();

    // One-off requests and actions.
    void requestSystemFirmwareVersion();
    void requestFactoryReset();
    void requestBluetoothUnpairAllDevices();
    void requestCurrentTapTempoBPM();
    void requestIsSdCardMounted();
    void requestProductId();
    // Answers the device's bluetoothPairRequested.
    void acceptBluetoothPairRequest();
    void rejectBluetoothPairRequest();
    // One press of the tap-tempo button, timed when the worker runs it; from the second press
    // on it sets the tempo (40 to 300 BPM) as setTapTempoBpm does.
    void tempoButtonTap();
    void updateLightSensor(float value);

private:
    SettingsHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
