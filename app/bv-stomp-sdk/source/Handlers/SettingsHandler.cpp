#include "source/Handlers/SettingsHandler.h"

#include <chrono>

#include "SettingsMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/SettingsBuilders.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Interfaces/SettingsInterface.h"
#include "source/Models/CurrentPresetModel.h"

namespace vlx {
namespace {

constexpr const char* kTag = "SettingsHandler";
constexpr const char* kSdCardMountPath = "/run/mount/sdcard/";
// The range a tapped tempo is clamped to.
constexpr float kMaxTapTempoBpm = 300.0f;
constexpr float kMinTapTempoBpm = 40.0f;
// TapButton's answer while no interval is known.
constexpr float kNoTapInterval = -1.0f;

template <typename Enum> std::uint32_t wire(Enum value) {
    return static_cast<std::uint32_t>(value);
}

// Raises `changed` with the `value` of a one-value settings message, converted to the signal's
// type (an enumeration from its number, unchecked).
template <typename T, typename ValueMessage> void emitValue(Signal<void(T)>& changed, const ValueMessage& message) {
    changed(static_cast<T>(message.value()));
}

// Settings error codes; 0, 44 and every code above 55 have no signal.
const FailureSignalEntry<SettingsInterface> kSettingsErrors[] = {
    {1, &SettingsInterface::bluetoothUnpairAllDevicesFailed},
    {2, &SettingsInterface::setAmpControl1PolarityFailed},
    {3, &SettingsInterface::setAmpControl2PolarityFailed},
    {4, &SettingsInterface::setBluetoothDeviceNameFailed},
    {5, &SettingsInterface::setBluetoothEnabledFailed},
    {6, &SettingsInterface::setDefaultFootswitchColorActiveFailed},
    {7, &SettingsInterface::setDefaultFootswitchColorInactiveFailed},
    {8, &SettingsInterface::setDefaultPresetFootswitchColorFailed},
    {9, &SettingsInterface::setDefaultPresetFootswitchColorInactiveFailed},
    {10, &SettingsInterface::setDisplayBrightnessAutoFailed},
    {11, &SettingsInterface::setDisplayBrightnessLevelFailed},
    {12, &SettingsInterface::setEffectsFootswitchModeLayoutFailed},
    {13, &SettingsInterface::setExpression1PolarityFailed},
    {14, &SettingsInterface::setExpression2PolarityFailed},
    {15, &SettingsInterface::setExpressionGlobalVolumeFailed},
    {16, &SettingsInterface::setExpressionToeSwitchFailed},
    {17, &SettingsInterface::setFootswitchLedsFailed},
    {18, &SettingsInterface::setInSignalChainViewFailed},
    {19, &SettingsInterface::setInstrumentInputPadActiveFailed},
    {20, &SettingsInterface::setLineInputGainFailed},
    {21, &SettingsInterface::setLoop3LevelFailed},
    {22, &SettingsInterface::setLoop4LevelFailed},
    {23, &SettingsInterface::setLooperPositionFailed},
    {24, &SettingsInterface::setMicInputGainFailed},
    {25, &SettingsInterface::setMidiMappingFailed},
    {26, &SettingsInterface::setMidiOutThruMergeFailed},
    {27, &SettingsInterface::setMidiReceiveChannelFailed},
    {28, &SettingsInterface::setMidiReceiveClockFailed},
    {29, &SettingsInterface::setMidiReceiveControlChangeFailed},
    {30, &SettingsInterface::setMidiReceivePresetChangeFailed},
    {31, &SettingsInterface::setMidiSendClockFailed},
    {32, &SettingsInterface::setMidiSendPresetControlChangeFailed},
    {33, &SettingsInterface::setOutputs1Failed},
    {34, &SettingsInterface::setOutputs1LevelFailed},
    {35, &SettingsInterface::setOutputs2Failed},
    {36, &SettingsInterface::setOutputs2LevelFailed},
    {37, &SettingsInterface::setPlus45PhantomPowerFailed},
    {38, &SettingsInterface::setPresetFootswitchModeLayoutFailed},
    {39, &SettingsInterface::setReampModeActiveFailed},
    {40, &SettingsInterface::setRetainGlobalEqFailed},
    {41, &SettingsInterface::setSampleRateFailed},
    {42, &SettingsInterface::setSceneBehaviorFailed},
    {43, &SettingsInterface::setShowSavePromptFailed},
    {45, &SettingsInterface::setSongsFootswitchModeLayoutAutoFailed},
    {46, &SettingsInterface::setSongsLabelDisplayFailed},
    {47, &SettingsInterface::setTapLedFailed},
    {48, &SettingsInterface::setTapTempoBpmFailed},
    {49, &SettingsInterface::setTapTempoModeFailed},
    {50, &SettingsInterface::setWifiEnabledFailed},
    {51, &SettingsInterface::setWrapAroundSignalChainFailed},
    {52, &SettingsInterface::setMidiChannelNameFailed},
    {53, &SettingsInterface::setting53Failed},
    {54, &SettingsInterface::setting54Failed},
    {55, &SettingsInterface::setting55Failed},
};

} // namespace

SettingsHandler::SettingsHandler(ServerComm& serverComm, SettingsInterface& settingsInterface, ModelRefs modelRefs,
                                 Clock& clock)
    : serverComm_(serverComm), settingsInterface_(settingsInterface), modelRefs_(modelRefs), clock_(clock),
      tapClockStart_(clock.now()) {
    // Every tempo raised, whatever its cause, becomes the model's global tempo; a swallowed
    // echo changes nothing because its value was stored when it was set.
    tempoConnection_ = settingsInterface_.tapTempoBpmChanged.connect(
        [this](float bpm) { modelRefs_.currentPresetModel->tempoBpm = bpm; });
}

bool SettingsHandler::send(std::unique_ptr<VelmarMessageBVS> envelope) {
    if (envelope) {
        logSending(kTag, envelope->settingsmessage());
    }
    return serverComm_.send(std::move(envelope));
}

bool SettingsHandler::ownsEchoes() const {
    const int own = modelRefs_.currentPresetModel->clientId;
    return own == 1 || own == 3;
}

template <typename T>
void SettingsHandler::reportOwnChange(Signal<void(T)>& changed, PendingEchoes<T>& pending, T value) {
    if (!ownsEchoes()) {
        return;
    }
    changed(value);
    pending.add(value);
}

template <typename T>
void SettingsHandler::reportDeviceChange(Signal<void(T)>& changed, PendingEchoes<T>& pending, T value,
                                         std::uint32_t originatorId) {
    const bool fromThisClient = static_cast<std::int64_t>(originatorId) == modelRefs_.currentPresetModel->clientId;
    if (fromThisClient && ownsEchoes() && pending.consume(value)) {
        return;
    }
    changed(value);
}

// Settings whose value alone travels.
bool SettingsHandler::setRetainGlobalEq(bool retain) {
    return send(buildRetainGlobalEq(retain));
}
bool SettingsHandler::setDisplayBrightnessLevel(float level) {
    return send(buildDisplayBrightnessLevel(level));
}
bool SettingsHandler::setDisplayBrightnessAuto(bool automatic) {
    return send(buildDisplayBrightnessAuto(automatic));
}
bool SettingsHandler::setLooperPosition(GlobalSettings::LooperPosition position) {
    return send(buildLooperPosition(wire(position)));
}
bool SettingsHandler::setShowSavePrompt(bool show) {
    return send(buildShowSavePrompt(show));
}
bool SettingsHandler::setWrapAroundSignalChain(bool wrapAround) {
    return send(buildWrapAroundSignalChain(wrapAround));
}
bool SettingsHandler::setSwipeToLoadPresetHardware(bool enabled) {
    return send(buildSwipeToLoadPresetHardware(enabled));
}
bool SettingsHandler::setSwipeToLoadPresetMobile(bool enabled) {
    return send(buildSwipeToLoadPresetMobile(enabled));
}
bool SettingsHandler::setSeamlessDelay(bool enabled) {
    return send(buildSeamlessDelay(enabled));
}
bool SettingsHandler::setTunerDisplay(GlobalSettings::TunerDisplay display) {
    return send(buildSetTunerDisplay(wire(display)));
}
bool SettingsHandler::setCloseTunerOnPresetLoad(bool close) {
    return send(buildCloseTunerOnPresetLoad(close));
}
bool SettingsHandler::setPresetFootswitchModeLayout(GlobalSettings::PresetFootswitchModeLayout layout) {
    return send(buildPresetFootswitchModeLayout(wire(layout)));
}
bool SettingsHandler::setEffectsFootswitchModeLayout(GlobalSettings::EffectsFootswitchModeLayout layout) {
    return send(buildEffectsFootswitchModeLayout(wire(layout)));
}
bool SettingsHandler::setSongsFootswitchModeLayoutAuto(GlobalSettings::SongsFootswitchModeLayoutAuto layout) {
    return send(buildSongsFootswitchModeLayoutAuto(wire(layout)));
}
bool SettingsHandler::setFootswitchLeds(GlobalSettings::FootswitchLeds leds) {
    return send(buildFootswitchLeds(wire(leds)));
}
bool SettingsHandler::setTapTempoMode(GlobalSettings::TapTempoMode mode) {
    return send(buildTapTempoMode(wire(mode)));
}
bool SettingsHandler::setTapLed(GlobalSettings::TapLed tapLed) {
    return send(buildTapLed(wire(tapLed)));
}
bool SettingsHandler::setDefaultFootswitchColorActive(GlobalSettings::DefaultFootswitchColorActive color) {
    return send(buildDefaultFootswitchColorActive(wire(color)));
}
bool SettingsHandler::setDefaultFootswitchColorInactive(GlobalSettings::DefaultFootswitchColorActive color) {
    return send(buildDefaultFootswitchColorInactive(wire(color)));
}
bool SettingsHandler::setDefaultPresetFootswitchColor(GlobalSettings::DefaultFootswitchColorActive color) {
    return send(buildDefaultPresetFootswitchColor(wire(color)));
}
bool SettingsHandler::setDefaultPresetFootswitchColorInactive(GlobalSettings::DefaultFootswitchColorActive color) {
    return send(buildDefaultPresetFootswitchColorInactive(wire(color)));
}
bool SettingsHandler::setSongsLabelDisplay(GlobalSettings::SongsLabelDisplay display) {
    return send(buildSongsLabelDisplay(wire(display)));
}
bool SettingsHandler::setSceneChangeBehavior(GlobalSettings::SceneChangeBehavior behavior) {
    return send(buildSceneChangeBehavior(wire(behavior)));
}
bool SettingsHandler::setInstrumentInputPadActive(bool active) {
    return send(buildInstrumentInputPadActive(active));
}
bool SettingsHandler::setPlus45PhantomPower(bool on) {
    return send(buildPlus45PhantomPower(on));
}
bool SettingsHandler::setLoop3Level(GlobalSettings::Loop3Level level) {
    return send(buildLoop3Level(wire(level)));
}
bool SettingsHandler::setLoop4Level(GlobalSettings::Loop4Level level) {
    return send(buildLoop4Level(wire(level)));
}
bool SettingsHandler::setOutputs1Level(GlobalSettings::Outputs1Level level) {
    return send(buildOutputs1Level(wire(level)));
}
bool SettingsHandler::setOutputs1(GlobalSettings::Outputs1 output) {
    return send(buildOutputs1(wire(output)));
}
bool SettingsHandler::setOutputs2Level(GlobalSettings::Outputs2Level level) {
    return send(buildOutputs2Level(wire(level)));
}
bool SettingsHandler::setOutputs2(GlobalSettings::Outputs2 output) {
    return send(buildOutputs2(wire(output)));
}
bool SettingsHandler::setExpressionGlobalVolume(GlobalSettings::ExpressionGlobalVolume volume) {
    return send(buildExpressionGlobalVolume(wire(volume)));
}
bool SettingsHandler::setExpression1Polarity(GlobalSettings::Expression1Polarity polarity) {
    return send(buildExpression1Polarity(wire(polarity)));
}
bool SettingsHandler::setExpression2Polarity(GlobalSettings::Expression2Polarity polarity) {
    return send(buildExpression2Polarity(wire(polarity)));
}
bool SettingsHandler::setExpressionToeSwitch(GlobalSettings::ExpressionToeSwitch toeSwitch) {
    return send(buildExpressionToeSwitch(wire(toeSwitch)));
}
bool SettingsHandler::setAmpControl1Polarity(GlobalSettings::AmpControl1Polarity polarity) {
    return send(buildAmpControl1Polarity(wire(polarity)));
}
bool SettingsHandler::setAmpControl2Polarity(GlobalSettings::AmpControl2Polarity polarity) {
    return send(buildAmpControl2Polarity(wire(polarity)));
}
bool SettingsHandler::setReampModeActive(bool active) {
    return send(buildReampModeActive(active));
}
bool SettingsHandler::setSampleRate(GlobalSettings::SampleRate rate) {
    return send(buildSampleRate(wire(rate)));
}
bool SettingsHandler::setMidiOutThruMerge(GlobalSettings::MidiOutThruMerge mode) {
    return send(buildMidiOutThruMerge(wire(mode)));
}
bool SettingsHandler::setMidiReceiveChannel(GlobalSettings::MidiReceiveChannel channel) {
    return send(buildMidiReceiveChannel(wire(channel)));
}
bool SettingsHandler::setMidiSendClock(GlobalSettings::MidiOptions options) {
    return send(buildMidiSendClock(wire(options)));
}
bool SettingsHandler::setMidiReceiveClock(GlobalSettings::MidiReceiveClock source) {
    return send(buildMidiReceiveClock(wire(source)));
}
bool SettingsHandler::setMidiSendPresetControlChange(GlobalSettings::MidiOptions options) {
    return send(buildMidiSendPresetControlChange(wire(options)));
}
bool SettingsHandler::setMidiReceivePresetChange(GlobalSettings::MidiOptions options) {
    return send(buildMidiReceivePresetChange(wire(options)));
}
bool SettingsHandler::setMidiReceiveControlChange(GlobalSettings::MidiOptions options) {
    return send(buildMidiReceiveControlChange(wire(options)));
}
bool SettingsHandler::setMidiMapping(GlobalSettings::MidiMapping mapping) {
    return send(buildMidiMapping(wire(mapping)));
}
bool SettingsHandler::setWifiEnabled(bool enabled) {
    return send(buildWifiEnabled(enabled));
}
bool SettingsHandler::setBluetoothEnabled(bool enabled) {
    return send(buildBluetoothEnabled(enabled));
}
bool SettingsHandler::setBluetoothDeviceName(const std::string& name) {
    return send(buildBluetoothDeviceName(name));
}
bool SettingsHandler::setInSignalChainView(bool inView) {
    return send(buildInSignalChainView(inView));
}
bool SettingsHandler::setShowFavoriteBlockPresets(bool favoritesOnly) {
    return send(buildShowFavoriteBlockPresets(favoritesOnly));
}
// The three settings that carry the originator id: raised at once, echo expected.
bool SettingsHandler::setTapTempoBpm(float bpm) {
    const bool sent = send(buildTapTempoBpm(bpm, static_cast<std::uint32_t>(modelRefs_.currentPresetModel->clientId)));
    reportOwnChange(settingsInterface_.tapTempoBpmChanged, pendingTapTempoBpms_, bpm);
    return sent;
}

bool SettingsHandler::setMicInputGain(int gain) {
    const bool sent =
        send(buildMicInputGain(gain, static_cast<std::uint32_t>(modelRefs_.currentPresetModel->clientId)));
    reportOwnChange(settingsInterface_.micInputGainChanged, pendingMicInputGains_, gain);
    return sent;
}

bool SettingsHandler::setLineInputGain(int gain) {
    const bool sent =
        send(buildLineInputGain(gain, static_cast<std::uint32_t>(modelRefs_.currentPresetModel->clientId)));
    reportOwnChange(settingsInterface_.lineInputGainChanged, pendingLineInputGains_, gain);
    return sent;
}

bool SettingsHandler::setMidiChannelName(GlobalSettings::MidiReceiveChannel channel, const std::string& name) {
    if (channel == GlobalSettings::MidiReceiveChannel::Omni) {
        VLX_LOG_WARN("Can't set name for Omni channel option.");
        return false;
    }
    return send(buildSetMidiChannelName(wire(channel), name));
}

bool SettingsHandler::requestUserPreferences() {
    return send(buildUserPreferencesRequest());
}
bool SettingsHandler::requestFootswitchSettings() {
    return send(buildFootswitchSettingsRequest());
}
bool SettingsHandler::requestInputSettings() {
    return send(buildInputSettingsRequest());
}
bool SettingsHandler::requestOutputSettings() {
    return send(buildOutputSettingsRequest());
}
bool SettingsHandler::requestExpressionControlSettings() {
    return send(buildExpressionControlSettingsRequest());
}
bool SettingsHandler::requestUsbSettings() {
    return send(buildUsbSettingsRequest());
}
bool SettingsHandler::requestMidiSettings() {
    return send(buildMidiSettingsRequest());
}
bool SettingsHandler::requestWifiSettings() {
    return send(buildWifiSettingsRequest());
}
bool SettingsHandler::requestBluetoothSettings() {
    return send(buildBluetoothSettingsRequest());
}
bool SettingsHandler::requestInternalSettings() {
    return send(buildInternalSettingsRequest());
}
bool SettingsHandler::requestSystemFirmwareVersion() {
    return send(buildCurrentFwRequest());
}
bool SettingsHandler::requestFactoryReset() {
    return send(buildFactoryResetRequest());
}
bool SettingsHandler::requestBluetoothUnpairAllDevices() {
    return send(buildBluetoothUnpairAllRequest());
}
bool SettingsHandler::requestCurrentTapTempoBPM() {
    return send(buildCurrentBPMRequest());
}
bool SettingsHandler::requestIsSdCardMounted() {
    return send(buildIsSdCardMountedRequest());
}
bool SettingsHandler::requestProductId() {
    return send(buildRequestProductId());
}
bool SettingsHandler::confirmBluetoothPairRequest(bool confirmation) {
    return send(buildBluetoothPinConfirmation(confirmation));
}
bool SettingsHandler::updateLightSensor(float value) {
    return send(buildLightSensorUpdate(value));
}

bool SettingsHandler::tempoButtonTap() {
    // Timed when the worker runs the task, on the steady clock, from the handler's start.
    const double elapsedNs = static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(clock_.now() - tapClockStart_).count());
    const float interval = tapButton_.tap(static_cast<float>(elapsedNs / 1e9));
    if (interval == kNoTapInterval) {
        return false;
    }
    float bpm = static_cast<float>(60.0 / static_cast<double>(interval));
    if (bpm > kMaxTapTempoBpm) {
        bpm = kMaxTapTempoBpm;
    } else if (bpm < kMinTapTempoBpm) {
        bpm = kMinTapTempoBpm;
    }
    return setTapTempoBpm(bpm);
}

void SettingsHandler::handleMessage(const SettingsMessage& message) {
    logReceived(kTag, message);
    SettingsInterface& s = settingsInterface_;
    switch (message.type_case()) {
    case SettingsMessage::kRetainGlobalEq:
        emitValue(s.retainGlobalEqChanged, message.retainglobaleq());
        break;
    case SettingsMessage::kDisplayBrightnessLevel:
        emitValue(s.displayBrightnessLevelChanged, message.displaybrightnesslevel());
        break;
    case SettingsMessage::kDisplayBrightnessAuto:
        emitValue(s.displayBrightnessAutoChanged, message.displaybrightnessauto());
        break;
    case SettingsMessage::kLooperPosition:
        emitValue(s.looperPositionChanged, message.looperposition());
        break;
    case SettingsMessage::kShowSavePrompt:
        emitValue(s.showSavePromptChanged, message.showsaveprompt());
        break;
    case SettingsMessage::kPresetFootswitchModeLayout:
        emitValue(s.presetFootswitchModeLayoutChanged, message.presetfootswitchmodelayout());
        break;
    case SettingsMessage::kEffectsFootswitchModeLayout:
        emitValue(s.effectsFootswitchModeLayoutChanged, message.effectsfootswitchmodelayout());
        break;
    case SettingsMessage::kFootswitchLeds:
        emitValue(s.footswitchLedsChanged, message.footswitchleds());
        break;
    case SettingsMessage::kTapTempoMode:
        emitValue(s.tapTempoModeChanged, message.taptempomode());
        break;
    case SettingsMessage::kTapTempoBpm:
        reportDeviceChange(s.tapTempoBpmChanged, pendingTapTempoBpms_, message.taptempobpm().value(),
                           message.taptempobpm().originatorid());
        break;
    case SettingsMessage::kTapLed:
        emitValue(s.tapLedChanged, message.tapled());
        break;
    case SettingsMessage::kInstrumentInputPadActive:
        emitValue(s.instrumentInputPadActiveChanged, message.instrumentinputpadactive());
        break;
    case SettingsMessage::kMicInputGain:
        reportDeviceChange(s.micInputGainChanged, pendingMicInputGains_,
                           static_cast<int>(message.micinputgain().value()), message.micinputgain().originatorid());
        break;
    case SettingsMessage::kLineInputGain:
        reportDeviceChange(s.lineInputGainChanged, pendingLineInputGains_,
                           static_cast<int>(message.lineinputgain().value()), message.lineinputgain().originatorid());
        break;
    case SettingsMessage::kPlus45PhantomPower:
        emitValue(s.plus45PhantomPowerChanged, message.plus45phantompower());
        break;
    case SettingsMessage::kLoop3Level:
        emitValue(s.loop3LevelChanged, message.loop3level());
        break;
    case SettingsMessage::kLoop4Level:
        emitValue(s.loop4LevelChanged, message.loop4level());
        break;
    case SettingsMessage::kOutputs1Level:
        emitValue(s.outputs1LevelChanged, message.outputs1level());
        break;
    case SettingsMessage::kOutputs1:
        emitValue(s.outputs1Changed, message.outputs1());
        break;
    case SettingsMessage::kOutputs2Level:
        emitValue(s.outputs2LevelChanged, message.outputs2level());
        break;
    case SettingsMessage::kOutputs2:
        emitValue(s.outputs2Changed, message.outputs2());
        break;
    case SettingsMessage::kExpressionGlobalVolume:
        emitValue(s.expressionGlobalVolumeChanged, message.expressionglobalvolume());
        break;
    case SettingsMessage::kExpression1Polarity:
        emitValue(s.expression1PolarityChanged, message.expression1polarity());
        break;
    case SettingsMessage::kExpression2Polarity:
        emitValue(s.expression2PolarityChanged, message.expression2polarity());
        break;
    case SettingsMessage::kExpressionToeSwitch:
        emitValue(s.expressionToeSwitchChanged, message.expressiontoeswitch());
        break;
    case SettingsMessage::kAmpControl1Polarity:
        emitValue(s.ampControl1PolarityChanged, message.ampcontrol1polarity());
        break;
    case SettingsMessage::kAmpControl2Polarity:
        emitValue(s.ampControl2PolarityChanged, message.ampcontrol2polarity());
        break;
    case SettingsMessage::kReampModeActive:
        emitValue(s.reampModeActiveChanged, message.reampmodeactive());
        break;
    case SettingsMessage::kSampleRate:
        emitValue(s.sampleRateChanged, message.samplerate());
        break;
    case SettingsMessage::kMidiOutThruMerge:
        emitValue(s.midiOutThruMergeChanged, message.midioutthrumerge());
        break;
    case SettingsMessage::kMidiReceiveChannel:
        emitValue(s.midiReceiveChannelChanged, message.midireceivechannel());
        break;
    case SettingsMessage::kMidiSendClock:
        emitValue(s.midiSendClockChanged, message.midisendclock());
        break;
    case SettingsMessage::kMidiReceiveClock:
        emitValue(s.midiReceiveClockChanged, message.midireceiveclock());
        break;
    case SettingsMessage::kMidiSendPresetControlChange:
        emitValue(s.midiSendPresetChangeChanged, message.midisendpresetcontrolchange());
        break;
    case SettingsMessage::kMidiReceivePresetChange:
        emitValue(s.midiReceivePresetChangeChanged, message.midireceivepresetchange());
        break;
    case SettingsMessage::kMidiReceiveControlChange:
        emitValue(s.midiReceiveControlChangeChanged, message.midireceivecontrolchange());
        break;
    case SettingsMessage::kMidiMapping:
        emitValue(s.midiMappingChanged, message.midimapping());
        break;
    case SettingsMessage::kWifiEnabled:
        emitValue(s.wifiEnabledChanged, message.wifienabled());
        break;
    case SettingsMessage::kBluetoothEnabled:
        emitValue(s.bluetoothEnabledChanged, message.bluetoothenabled());
        break;
    case SettingsMessage::kBluetoothDeviceName:
        emitValue(s.bluetoothDeviceNameChanged, message.bluetoothdevicename());
        break;
    case SettingsMessage::kInSignalChainView:
        emitValue(s.inSignalChainViewChanged, message.insignalchainview());
        break;
    case SettingsMessage::kDefaultFootswitchColorActive:
        emitValue(s.defaultFootswitchColorActiveChanged, message.defaultfootswitchcoloractive());
        break;
    case SettingsMessage::kDefaultFootswitchColorInactive:
        emitValue(s.defaultFootswitchColorInactiveChanged, message.defaultfootswitchcolorinactive());
        break;
    case SettingsMessage::kSongsFootswitchModeLayoutAuto:
        emitValue(s.songsFootswitchModeLayoutChanged, message.songsfootswitchmodelayoutauto());
        break;
    case SettingsMessage::kDefaultPresetFootswitchColor:
        emitValue(s.defaultPresetFootswitchColorChanged, message.defaultpresetfootswitchcolor());
        break;
    case SettingsMessage::kDefaultPresetFootswitchColorInactive:
        emitValue(s.defaultPresetFootswitchColorInactiveChanged, message.defaultpresetfootswitchcolorinactive());
        break;
    case SettingsMessage::kSongsLabelDisplay:
        emitValue(s.songsLabelDisplayChanged, message.songslabeldisplay());
        break;
    case SettingsMessage::kWrapAroundSignalChain:
        emitValue(s.wrapAroundSignalChainChanged, message.wraparoundsignalchain());
        break;
    case SettingsMessage::kSceneChangeBehavior:
        emitValue(s.sceneChangeBehaviorChanged, message.scenechangebehavior());
        break;
    case SettingsMessage::kSwipeToLoadPresetHardware:
        emitValue(s.swipeToLoadPresetHardwareChanged, message.swipetoloadpresethardware());
        break;
    case SettingsMessage::kSwipeToLoadPresetMobile:
        emitValue(s.swipeToLoadPresetMobileChanged, message.swipetoloadpresetmobile());
        break;
    case SettingsMessage::kSeamlessDelay:
        emitValue(s.seamlessDelayChanged, message.seamlessdelay());
        break;
    case SettingsMessage::kSetTunerDisplay:
        emitValue(s.tunerDisplayChanged, message.settunerdisplay());
        break;
    case SettingsMessage::kCloseTunerOnPresetLoad:
        emitValue(s.closeTunerOnPresetLoadChanged, message.closetuneronpresetload());
        break;
    case SettingsMessage::kShowFavoriteBlockPresets:
        emitValue(s.showFavoriteBlockPresetsChanged, message.showfavoriteblockpresets());
        break;
    case SettingsMessage::kSetMidiChannelName:
        s.midiChannelNameChanged(message.setmidichannelname().index(), message.setmidichannelname().channelname());
        break;

    case SettingsMessage::kUserPreferencesResponse:
        handleUserPreferences(message.userpreferencesresponse());
        break;
    case SettingsMessage::kFootswitchSettingsResponse:
        handleFootswitchSettings(message.footswitchsettingsresponse());
        break;
    case SettingsMessage::kInputSettingsResponse:
        handleInputSettings(message.inputsettingsresponse());
        break;
    case SettingsMessage::kOutputSettingsResponse:
        handleOutputSettings(message.outputsettingsresponse());
        break;
    case SettingsMessage::kExpressionControlSettingsResponse:
        handleExpressionControlSettings(message.expressioncontrolsettingsresponse());
        break;
    case SettingsMessage::kUsbSettingsResponse:
        emitValue(s.reampModeActiveChanged, message.usbsettingsresponse().reampmodeactive());
        emitValue(s.sampleRateChanged, message.usbsettingsresponse().samplerate());
        break;
    case SettingsMessage::kMidiSettingsResponse:
        handleMidiSettings(message.midisettingsresponse());
        break;
    case SettingsMessage::kWifiSettingsResponse:
        emitValue(s.wifiEnabledChanged, message.wifisettingsresponse().wifienabled());
        break;
    case SettingsMessage::kBluetoothSettingsResponse:
        emitValue(s.bluetoothDeviceNameChanged, message.bluetoothsettingsresponse().bluetoothdevicename());
        emitValue(s.bluetoothEnabledChanged, message.bluetoothsettingsresponse().bluetoothenabled());
        break;
    case SettingsMessage::kInternalSettingsResponse:
        handleInternalSettings(message.internalsettingsresponse());
        break;

    case SettingsMessage::kCurrentFwResponse:
        s.systemFirmwareVersionReceived(message.currentfwresponse().data());
        break;
    case SettingsMessage::kBluetoothUnpairAllResponse:
        s.bluetoothUnpairAllDevicesReceived(message.bluetoothunpairallresponse().isrequested());
        break;
    case SettingsMessage::kSettingsError:
        handleSettingsError(message.settingserror().error());
        break;
    case SettingsMessage::kFactoryResetResponse:
        s.factoryResetReceived(message.factoryresetresponse().isrequested());
        break;
    case SettingsMessage::kCurrentBPMResponse:
        s.currentBPMRequestReceived(message.currentbpmresponse().bpm());
        break;
    case SettingsMessage::kBluetoothPairRequest:
        s.bluetoothPairRequested(message.bluetoothpairrequest().pin());
        break;
    case SettingsMessage::kIsSdCardMountedResponse: {
        const bool mounted = message.issdcardmountedresponse().ismounted();
        s.isSdCardMountedReceived(mounted, mounted ? kSdCardMountPath : "");
        break;
    }
    case SettingsMessage::kModeLayoutChanged:
        s.modeLayoutChanged(static_cast<GlobalSettings::ModeLayout>(message.modelayoutchanged().modelayoutenum()));
        break;
    case SettingsMessage::kProductIdResponse:
        s.productIdReceived(static_cast<GlobalSettings::ProductId>(message.productidresponse().productid()));
        break;

    default:
        // The requests that only this client sends, and a message with no member.
        VLX_LOG_ERROR(kUnexpectedMessageType, static_cast<unsigned>(message.type_case()));
        break;
    }
}

// Group responses: every setting of the group is raised, in this fixed order, an absent member
// with its default; the echo rule does not apply.

void SettingsHandler::handleUserPreferences(const GlobalSettingsMessage_UserPreferences& group) {
    SettingsInterface& s = settingsInterface_;
    emitValue(s.displayBrightnessAutoChanged, group.displaybrightnessauto());
    emitValue(s.displayBrightnessLevelChanged, group.displaybrightnesslevel());
    emitValue(s.looperPositionChanged, group.looperposition());
    emitValue(s.retainGlobalEqChanged, group.retainglobaleq());
    emitValue(s.showSavePromptChanged, group.showsaveprompt());
    emitValue(s.wrapAroundSignalChainChanged, group.wraparoundsignalchain());
    emitValue(s.swipeToLoadPresetHardwareChanged, group.swipetoloadpresethardware());
    emitValue(s.swipeToLoadPresetMobileChanged, group.swipetoloadpresetmobile());
    emitValue(s.seamlessDelayChanged, group.seamlessdelay());
    emitValue(s.tunerDisplayChanged, group.settunerdisplay());
    emitValue(s.closeTunerOnPresetLoadChanged, group.closetuneronpresetload());
}

void SettingsHandler::handleFootswitchSettings(const GlobalSettingsMessage_FootswitchSettings& group) {
    SettingsInterface& s = settingsInterface_;
    emitValue(s.defaultFootswitchColorActiveChanged, group.defaultfootswitchcoloractive());
    emitValue(s.defaultFootswitchColorInactiveChanged, group.defaultfootswitchcolorinactive());
    emitValue(s.defaultPresetFootswitchColorChanged, group.defaultpresetfootswitchcolor());
    emitValue(s.defaultPresetFootswitchColorInactiveChanged, group.defaultpresetfootswitchcolorinactive());
    emitValue(s.effectsFootswitchModeLayoutChanged, group.effectsfootswitchmodelayout());
    emitValue(s.footswitchLedsChanged, group.footswitchleds());
    emitValue(s.presetFootswitchModeLayoutChanged, group.presetfootswitchmodelayout());
    emitValue(s.sceneChangeBehaviorChanged, group.scenechangebehavior());
    emitValue(s.songsFootswitchModeLayoutChanged, group.songsfootswitchmodelayoutauto());
    emitValue(s.songsLabelDisplayChanged, group.songslabeldisplay());
    emitValue(s.tapLedChanged, group.tapled());
    emitValue(s.tapTempoBpmChanged, group.taptempobpm());
    emitValue(s.tapTempoModeChanged, group.taptempomode());
}

void SettingsHandler::handleInputSettings(const GlobalSettingsMessage_InputSettings& group) {
    SettingsInterface& s = settingsInterface_;
    emitValue(s.instrumentInputPadActiveChanged, group.instrumentinputpadactive());
    emitValue(s.lineInputGainChanged, group.lineinputgain());
    emitValue(s.loop3LevelChanged, group.loop3level());
    emitValue(s.loop4LevelChanged, group.loop4level());
    emitValue(s.micInputGainChanged, group.micinputgain());
    emitValue(s.plus45PhantomPowerChanged, group.plus45phantompower());
}

void SettingsHandler::handleOutputSettings(const GlobalSettingsMessage_OutputSettings& group) {
    SettingsInterface& s = settingsInterface_;
    emitValue(s.outputs1Changed, group.outputs1());
    emitValue(s.outputs1LevelChanged, group.outputs1level());
    emitValue(s.outputs2Changed, group.outputs2());
    emitValue(s.outputs2LevelChanged, group.outputs2level());
}

void SettingsHandler::handleExpressionControlSettings(const GlobalSettingsMessage_ExpressionControlSettings& group) {
    SettingsInterface& s = settingsInterface_;
    emitValue(s.ampControl1PolarityChanged, group.ampcontrol1polarity());
    emitValue(s.ampControl2PolarityChanged, group.ampcontrol2polarity());
    emitValue(s.expression1PolarityChanged, group.expression1polarity());
    emitValue(s.expression2PolarityChanged, group.expression2polarity());
    emitValue(s.expressionGlobalVolumeChanged, group.expressionglobalvolume());
    emitValue(s.expressionToeSwitchChanged, group.expressiontoeswitch());
}

void SettingsHandler::handleMidiSettings(const GlobalSettingsMessage_MidiSettings& group) {
    SettingsInterface& s = settingsInterface_;
    emitValue(s.midiMappingChanged, group.midimapping());
    emitValue(s.midiOutThruMergeChanged, group.midioutthrumerge());
    emitValue(s.midiReceiveChannelChanged, group.midireceivechannel());
    emitValue(s.midiReceiveClockChanged, group.midireceiveclock());
    emitValue(s.midiReceiveControlChangeChanged, group.midireceivecontrolchange());
    emitValue(s.midiReceivePresetChangeChanged, group.midireceivepresetchange());
    emitValue(s.midiSendClockChanged, group.midisendclock());
    emitValue(s.midiSendPresetChangeChanged, group.midisendpresetcontrolchange());

    // One name per receive-channel option, Omni first; a table of any other size is refused.
    const auto& names = group.midichannelnames().value();
    if (static_cast<std::size_t>(names.size()) != GlobalSettings::NUM_MIDI_CHANNELS) {
        VLX_LOG_ERROR("Received incorrect amount of midi channel names.");
        return;
    }
    GlobalSettings::MidiChannelNames table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = names.Get(static_cast<int>(i));
    }
    s.allMidiChannelNamesChanged(table);
}

void SettingsHandler::handleInternalSettings(const GlobalSettingsMessage_InternalSettings& group) {
    SettingsInterface& s = settingsInterface_;
    emitValue(s.inSignalChainViewChanged, group.insignalchainview());
    emitValue(s.showFavoriteBlockPresetsChanged, group.showfavoriteblockpresets());
}

void SettingsHandler::handleSettingsError(std::uint32_t code) {
    emitFailureSignal(settingsInterface_, code, kSettingsErrors);
}

} // namespace vlx
