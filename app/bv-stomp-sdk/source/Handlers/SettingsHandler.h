#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "dsp4-core/TapTempo/TapButton.h"
#include "dsp4-utility/Signal.h"
#include "source/Shared/Clock.h"
#include "source/Shared/GlobalSettings.h"
#include "source/Shared/ModelRefs.h"

class GlobalSettingsMessage_ExpressionControlSettings;
class GlobalSettingsMessage_FootswitchSettings;
class GlobalSettingsMessage_InputSettings;
class GlobalSettingsMessage_InternalSettings;
class GlobalSettingsMessage_MidiSettings;
class GlobalSettingsMessage_OutputSettings;
class GlobalSettingsMessage_UserPreferences;
class SettingsMessage;
class VelmarMessageBVS;

namespace vlx {

class ServerComm;
class SettingsInterface;

// A setting's values that this client sent and whose echo from the device is still expected,
// oldest first. An echo takes out the first equal entry (exact equality, also for floats).
//
// A device that never echoes must not grow the list without end: beyond kMaxPendingEchoes the
// oldest entry is forgotten, and its late echo is then reported like any other change.
template <typename T> class PendingEchoes {
public:
    static constexpr std::size_t kMaxPendingEchoes = 64;

    void add(T value) {
        if (values_.size() == kMaxPendingEchoes) {
            values_.pop_front();
        }
        values_.push_back(value);
    }
    // Removes the first entry equal to `value`; false when there is none.
    bool consume(T value) {
        for (auto it = values_.begin(); it != values_.end(); ++it) {
            if (*it == value) {
                values_.erase(it);
                return true;
            }
        }
        return false;
    }
    std::size_t size() const { return values_.size(); }

private:
    std::deque<T> values_;
};

// The worker-side half of the settings area: its steps send the requests of SettingsInterface
// and its receive dispatch turns the device's reports into that interface's signals.
//
// Three settings carry the id of the client that changed them (the tap-tempo BPM and the mic
// and line input gains). While this client's own id (CurrentPresetModel::clientId) is 1 or 3,
// setting one of them raises its changed signal at once and records the value as pending; the
// device's echo of a pending value from this client is then swallowed. The handler also turns
// tap-tempo button presses into a tempo, and keeps CurrentPresetModel::tempoBpm equal to the
// last tempo raised on tapTempoBpmChanged.
//
// Worker thread only: its state takes no lock, and every signal is raised with no lock held.
class SettingsHandler {
public:
    // Tap times are measured on `clock` from the moment the handler is built.
    SettingsHandler(ServerComm& serverComm, SettingsInterface& settingsInterface, ModelRefs modelRefs,
                    Clock& clock = systemClock());

    SettingsHandler(const SettingsHandler&) = delete;
    SettingsHandler& operator=(const SettingsHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const SettingsMessage& message);

    // Logs the envelope and hands it to the connection; false when the connection refused it.
    bool send(std::unique_ptr<VelmarMessageBVS> envelope);

    // Request steps, one per SettingsInterface method; each returns the send result, which the
    // interface's task drops.
    bool setRetainGlobalEq(bool retain);
    bool setDisplayBrightnessLevel(float level);
    bool setDisplayBrightnessAuto(bool automatic);
    bool setLooperPosition(GlobalSettings::LooperPosition position);
    bool setShowSavePrompt(bool show);
    bool setWrapAroundSignalChain(bool wrapAround);
    bool setSwipeToLoadPresetHardware(bool enabled);
    bool setSwipeToLoadPresetMobile(bool enabled);
    bool setSeamlessDelay(bool enabled);
    bool setTunerDisplay(GlobalSettings::TunerDisplay display);
    bool setCloseTunerOnPresetLoad(bool close);
    bool setPresetFootswitchModeLayout(GlobalSettings::PresetFootswitchModeLayout layout);
    bool setEffectsFootswitchModeLayout(GlobalSettings::EffectsFootswitchModeLayout layout);
    bool setSongsFootswitchModeLayoutAuto(GlobalSettings::SongsFootswitchModeLayoutAuto layout);
    bool setFootswitchLeds(GlobalSettings::FootswitchLeds leds);
    bool setTapTempoMode(GlobalSettings::TapTempoMode mode);
    bool setTapTempoBpm(float bpm);
    bool setTapLed(GlobalSettings::TapLed tapLed);
    bool setDefaultFootswitchColorActive(GlobalSettings::DefaultFootswitchColorActive color);
    bool setDefaultFootswitchColorInactive(GlobalSettings::DefaultFootswitchColorActive color);
    bool setDefaultPresetFootswitchColor(GlobalSettings::DefaultFootswitchColorActive color);
    bool setDefaultPresetFootswitchColorInactive(GlobalSettings::DefaultFootswitchColorActive color);
    bool setSongsLabelDisplay(GlobalSettings::SongsLabelDisplay display);
    bool setSceneChangeBehavior(GlobalSettings::SceneChangeBehavior behavior);
    bool setInstrumentInputPadActive(bool active);
    bool setMicInputGain(int gain);
    bool setLineInputGain(int gain);
    bool setPlus45PhantomPower(bool on);
    bool setLoop3Level(GlobalSettings::Loop3Level level);
    bool setLoop4Level(GlobalSettings::Loop4Level level);
    bool setOutputs1Level(GlobalSettings::Outputs1Level level);
    bool setOutputs1(GlobalSettings::Outputs1 output);
    bool setOutputs2Level(GlobalSettings::Outputs2Level level);
    bool setOutputs2(GlobalSettings::Outputs2 output);
    bool setExpressionGlobalVolume(GlobalSettings::ExpressionGlobalVolume volume);
    bool setExpression1Polarity(GlobalSettings::Expression1Polarity polarity);
    bool setExpression2Polarity(GlobalSettings::Expression2Polarity polarity);
    bool setExpressionToeSwitch(GlobalSettings::ExpressionToeSwitch toeSwitch);
    bool setAmpControl1Polarity(GlobalSettings::AmpControl1Polarity polarity);
    bool setAmpControl2Polarity(GlobalSettings::AmpControl2Polarity polarity);
    bool setReampModeActive(bool active);
    bool setSampleRate(GlobalSettings::SampleRate rate);
    bool setMidiOutThruMerge(GlobalSettings::MidiOutThruMerge mode);
    bool setMidiReceiveChannel(GlobalSettings::MidiReceiveChannel channel);
    bool setMidiSendClock(GlobalSettings::MidiOptions options);
    bool setMidiReceiveClock(GlobalSettings::MidiReceiveClock source);
    bool setMidiSendPresetControlChange(GlobalSettings::MidiOptions options);
    bool setMidiReceivePresetChange(GlobalSettings::MidiOptions options);
    bool setMidiReceiveControlChange(GlobalSettings::MidiOptions options);
    bool setMidiMapping(GlobalSettings::MidiMapping mapping);
    bool setWifiEnabled(bool enabled);
    bool setBluetoothEnabled(bool enabled);
    bool setBluetoothDeviceName(const std::string& name);
    bool setInSignalChainView(bool inView);
    bool setShowFavoriteBlockPresets(bool favoritesOnly);
    // Channel 0 (Omni) cannot be named: refused with a warning, nothing sent.
    bool setMidiChannelName(GlobalSettings::MidiReceiveChannel channel, const std::string& name);

    bool requestUserPreferences();
    bool requestFootswitchSettings();
    bool requestInputSettings();
    bool requestOutputSettings();
    bool requestExpressionControlSettings();
    bool requestUsbSettings();
    bool requestMidiSettings();
    bool requestWifiSettings();
    bool requestBluetoothSettings();
    bool requestInternalSettings();

    bool requestSystemFirmwareVersion();
    bool requestFactoryReset();
    bool requestBluetoothUnpairAllDevices();
    bool requestCurrentTapTempoBPM();
    bool requestIsSdCardMounted();
    bool requestProductId();
    bool confirmBluetoothPairRequest(bool confirmation);
    bool updateLightSensor(float value);
    // Sends nothing for the first press of a run (or one more than 2 s after the previous
    // press); otherwise sets the tempo of the measured beat, clamped to 40..300 BPM.
    bool tempoButtonTap();

    const PendingEchoes<float>& pendingTapTempoBpms() const { return pendingTapTempoBpms_; }
    const PendingEchoes<int>& pendingMicInputGains() const { return pendingMicInputGains_; }
    const PendingEchoes<int>& pendingLineInputGains() const { return pendingLineInputGains_; }

private:
    bool ownsEchoes() const;
    // Local half of the echo rule: raise at once and expect the echo.
    template <typename T> void reportOwnChange(Signal<void(T)>& changed, PendingEchoes<T>& pending, T value);
    // Receiving half: raise unless the report is the echo of a pending value of this client.
    template <typename T>
    void reportDeviceChange(Signal<void(T)>& changed, PendingEchoes<T>& pending, T value, std::uint32_t originatorId);

    void handleUserPreferences(const GlobalSettingsMessage_UserPreferences& group);
    void handleFootswitchSettings(const GlobalSettingsMessage_FootswitchSettings& group);
    void handleInputSettings(const GlobalSettingsMessage_InputSettings& group);
    void handleOutputSettings(const GlobalSettingsMessage_OutputSettings& group);
    void handleExpressionControlSettings(const GlobalSettingsMessage_ExpressionControlSettings& group);
    void handleMidiSettings(const GlobalSettingsMessage_MidiSettings& group);
    void handleInternalSettings(const GlobalSettingsMessage_InternalSettings& group);
    void handleSettingsError(std::uint32_t code);

    ServerComm& serverComm_;
    SettingsInterface& settingsInterface_;
    ModelRefs modelRefs_;
    Clock& clock_;
    TapButton tapButton_;
    Clock::TimePoint tapClockStart_;
    PendingEchoes<int> pendingLineInputGains_;
    PendingEchoes<int> pendingMicInputGains_;
    PendingEchoes<float> pendingTapTempoBpms_;
    // Keeps CurrentPresetModel::tempoBpm on the last tempo raised; ends with the handler.
    ScopedConnection tempoConnection_;
};

} // namespace vlx
