#include "source/Handlers/SettingsHandler.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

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
// TapButton's answer while no interval is known.
constexpr float kNoTapInterval = -1.0f;
// A tapped tempo is held to this range; a tempo set or reported otherwise is taken as it is.
constexpr float kMinTapBpm = 40.0f;
constexpr float kMaxTapBpm = 300.0f;

template <typename Enum> std::uint32_t wire(Enum value) {
    return static_cast<std::uint32_t>(value);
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
    // Codes 53 and 55 answer sets of swipeToLoadPresetHardware and tunerDisplay. Their failure
    // signals are named after the codes (setting53Failed, setting55Failed), not after the
    // settings (setSwipeToLoadPresetHardwareFailed, setTunerDisplayFailed): SettingsInterface
    // declares them so, in those places of its order, and callers bind to those names.
    {53, &SettingsInterface::setting53Failed},
    {54, &SettingsInterface::setting54Failed},
    {55, &SettingsInterface::setting55Failed},
};

} // namespace

SettingsHandler::SettingsHandler(ServerComm& serverComm, SettingsInterface& settingsInterface, ModelRefs modelRefs,
                                 Clock& clock)
    : serverComm_(serverComm), settingsInterface_(settingsInterface), modelRefs_(modelRefs), clock_(clock),
      tapStartTime_(clock.now()) {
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

bool SettingsHandler::isFromThisClient(std::uint32_t originatorId) const {
    return static_cast<std::int64_t>(originatorId) == modelRefs_.currentPresetModel->clientId;
}

std::uint32_t SettingsHandler::ownClientId() const {
    return static_cast<std::uint32_t>(modelRefs_.currentPresetModel->clientId);
}

bool SettingsHandler::setMidiChannelName(GlobalSettings::MidiReceiveChannel channel, const std::string& name) {
    if (channel == GlobalSettings::MidiReceiveChannel::Omni) {
        VLX_LOG_WARN("Can't set name for Omni channel option.");
        return false;
    }
    return send(buildSetMidiChannelName(wire(channel), name));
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
        std::chrono::duration_cast<std::chrono::nanoseconds>(clock_.now() - tapStartTime_).count());
    const float interval = tapButton_.tap(static_cast<float>(elapsedNs / 1e9));
    if (interval == kNoTapInterval) {
        return false;
    }
    float bpm = static_cast<float>(60.0 / static_cast<double>(interval));
    if (bpm > kMaxTapBpm) {
        bpm = kMaxTapBpm;
    } else if (bpm < kMinTapBpm) {
        bpm = kMinTapBpm;
    }
    return setTapTempoBpm(bpm);
}

void SettingsHandler::handleMessage(const SettingsMessage& message) {
    logReceived(kTag, message);
    // Single settings and group responses (generated); the members below are the rest.
    if (receiveSetting(message)) {
        return;
    }
    SettingsInterface& s = settingsInterface_;
    switch (message.type_case()) {
    case SettingsMessage::kSetMidiChannelName:
        // The channel and the name as the device reports them, neither checked.
        s.midiChannelNameChanged(message.setmidichannelname().index(), message.setmidichannelname().channelname());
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
        // Raised as factoryResetReceived, the name SettingsInterface declares and callers bind
        // to (not factoryResetResponseReceived, after the message).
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
    // Both pass every number on unchecked, on purpose: the device may switch to a mode layout the
    // SDK has no enumerator for, and product numbers are the maker's to add.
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

// One name per receive-channel option, Omni first; a table of any other size is refused.
void SettingsHandler::reportMidiChannelNames(const GlobalSettingsMessage_MidiChannelNames& names) {
    if (static_cast<std::size_t>(names.value().size()) != GlobalSettings::NUM_MIDI_CHANNELS) {
        VLX_LOG_ERROR("Received incorrect amount of midi channel names.");
        return;
    }
    GlobalSettings::MidiChannelNames table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = names.value().Get(static_cast<int>(i));
    }
    settingsInterface_.allMidiChannelNamesChanged(table);
}

void SettingsHandler::handleSettingsError(std::uint32_t code) {
    emitFailureSignal(settingsInterface_, code, kSettingsErrors);
}

} // namespace vlx
