#include "source/Handlers/MixerHandler.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "MixerMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/MixerBuilders.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Interfaces/MixerInterface.h"
#include "source/Models/CurrentPresetModel.h"

namespace vlx {
namespace {

constexpr const char* kTag = "MixerHandler";
constexpr std::uint32_t kBandCount = 10;

const char* text(bool value) {
    return value ? "true" : "false";
}

int number(MixerOutputID id) {
    return static_cast<int>(static_cast<std::uint32_t>(id));
}

// The device's echo carries the state in force; globalEqActive is left out of the comparison
// because the device reports it independently of the request that caused the echo.
bool sameEcho(const MixerHandler::ChannelState& a, const MixerHandler::ChannelState& b) {
    return a.id == b.id && a.isStereo == b.isStereo && a.faderLevel == b.faderLevel && a.muteActive == b.muteActive &&
           a.soloActive == b.soloActive && a.linkToMasterLvl == b.linkToMasterLvl &&
           a.monoOutActive == b.monoOutActive && a.cutActive == b.cutActive && a.sourceActive == b.sourceActive &&
           a.preEnabled == b.preEnabled;
}

template <typename Entry> void appendPending(std::deque<Entry>& pending, const Entry& entry) {
    if (pending.size() >= MixerHandler::kMaxPendingEchoes) {
        pending.pop_front();
    }
    pending.push_back(entry);
}

static_assert(validRange(MixerOutputID{}).second + 1 == MixerHandler::kChannelCount,
              "every valid channel number has one cached state");

// The caller has checked the channel number. Source keys pass unchecked on purpose: the device
// may report sources beyond those the application offers, and they are cached like the others.
MixerHandler::ChannelState fromWire(MixerOutputID id, const ChannelDisplayState& record) {
    MixerHandler::ChannelState state;
    state.id = id;
    state.isStereo = record.isstereo();
    state.faderLevel = record.faderlevel();
    state.linkToMasterLvl = record.linktomasterlvl();
    state.muteActive = record.muteactive();
    state.soloActive = record.soloactive();
    state.cutActive = record.cutactive();
    state.monoOutActive = record.monooutactive();
    state.globalEqActive = record.globaleqactive();
    for (const auto& [source, active] : record.sourceactive()) {
        state.sourceActive.emplace(static_cast<StereoOutputChannelSource>(source), active);
    }
    state.preEnabled = record.preenabled();
    return state;
}

// The device's mixer error codes. Codes 13 to 16 name no request; their signals are declared
// out of code order.
constexpr FailureSignalEntry<MixerInterface> kFailureSignals[] = {
    {1, &MixerInterface::clearMutesFailed},
    {2, &MixerInterface::clearSolosFailed},
    {3, &MixerInterface::resetChannelClippingFailed},
    {4, &MixerInterface::setChannelFaderLevelFailed},
    {5, &MixerInterface::setChannelGlobalEqStateFailed},
    {6, &MixerInterface::setChannelMonoMixdownFailed},
    {7, &MixerInterface::setChannelMuteStateFailed},
    {8, &MixerInterface::setChannelSoloStateFailed},
    {9, &MixerInterface::setChannelSourceStateFailed},
    {10, &MixerInterface::setGlobalEqBandLevelFailed},
    {11, &MixerInterface::setGlobalEqOverallGainFailed},
    {12, &MixerInterface::setReampModeFailed},
    {13, &MixerInterface::mixerFailure13},
    {14, &MixerInterface::mixerFailure14},
    {15, &MixerInterface::mixerFailure15},
    {16, &MixerInterface::mixerFailure16},
    {17, &MixerInterface::setChannelPreEnabledFailed},
};

} // namespace

MixerHandler::MixerHandler(ServerComm& serverComm, MixerInterface& mixerInterface, ModelRefs modelRefs)
    : serverComm_(serverComm), mixerInterface_(mixerInterface), modelRefs_(modelRefs) {
    for (std::size_t index = 0; index < channels_.size(); ++index) {
        channels_[index].id = static_cast<MixerOutputID>(index);
    }
}

void MixerHandler::handleMessage(const MixerMessage& message) {
    logReceived(kTag, message);
    switch (message.type_case()) {
    case MixerMessage::kChannelDisplayDataChanged:
        handleChannelDisplayDataChanged(message.channeldisplaydatachanged());
        break;
    case MixerMessage::kChannelDisplayStateChanged:
        handleChannelDisplayStateChanged(message.channeldisplaystatechanged());
        break;
    case MixerMessage::kGlobalEqDisplayInfoChanged:
        handleGlobalEqDisplayInfoChanged(message.globaleqdisplayinfochanged());
        break;
    case MixerMessage::kReAmpModeChanged:
        mixerInterface_.reAmpModeChanged(message.reampmodechanged().isactive());
        break;
    case MixerMessage::kMasterLevelInfoChanged:
        mixerInterface_.masterVolumeLevelChanged(message.masterlevelinfochanged().masterlevel());
        break;
    case MixerMessage::kMixerError:
        handleMixerErrorMessage(message.mixererror());
        break;
    // The user EQ slots are the device's: a slot the application does not offer is passed on.
    case MixerMessage::kUserEqSaved:
        mixerInterface_.globalUserEqSaved(static_cast<UserEq>(message.usereqsaved().usereqenum()));
        break;
    case MixerMessage::kUserEqSet:
        mixerInterface_.globalUserEqSet(static_cast<UserEq>(message.usereqset().usereqenum()));
        break;
    case MixerMessage::kUserEqNamesChanged: {
        const UserEqNamesChanged& names = message.usereqnameschanged();
        mixerInterface_.userEqNamesChanged(names.usereq1name(), names.usereq2name(), names.usereq3name(),
                                           names.usereq4name());
        break;
    }
    default:
        VLX_LOG_ERROR(kUnexpectedMessageType, static_cast<unsigned>(message.type_case()));
        break;
    }
}

bool MixerHandler::send(std::unique_ptr<VelmarMessageBVS> message) {
    logSending(kTag, message ? message->mixermessage() : MixerMessage::default_instance());
    return serverComm_.send(std::move(message));
}

bool MixerHandler::requestAllChannelsDisplayData() {
    return send(buildAllChannelsDisplayDataRequest());
}

bool MixerHandler::requestAllChannelsDisplayState() {
    return send(buildAllChannelsDisplayStateRequest());
}

bool MixerHandler::requestGlobalEqDisplayInfo() {
    return send(buildGlobalEqDisplayInfoRequest());
}

bool MixerHandler::requestReAmpMode() {
    return send(buildReAmpModeRequest());
}

bool MixerHandler::requestMasterVolumeLevel() {
    return send(buildMasterLevelInfoRequest());
}

bool MixerHandler::clearMutes() {
    return send(buildClearMutes());
}

bool MixerHandler::clearSolos() {
    return send(buildClearSolos());
}

bool MixerHandler::setGlobalEqBandLevel(BVSGlobalEQBands band, float level) {
    const bool sent = send(buildSetGlobalEqBandLevel(band, level));
    globalEq_.bandLevels[band] = level;
    applyAssumedGlobalEq();
    return sent;
}

bool MixerHandler::setGlobalEqOverallGain(float gain) {
    const bool sent = send(buildSetGlobalEqOverallGain(gain));
    globalEq_.overallGain = gain;
    applyAssumedGlobalEq();
    return sent;
}

bool MixerHandler::setReAmpMode(bool active) {
    return send(buildSetReAmpMode(active));
}

bool MixerHandler::setMasterVolume(float level) {
    return send(buildSetMasterLevel(level));
}

bool MixerHandler::resetChannelClipping(MixerOutputID id) {
    return send(buildResetChannelClipping(id));
}

bool MixerHandler::setChannelFaderLevel(MixerOutputID id, float level) {
    const bool sent = send(buildSetChannelFaderLevel(id, level));
    ChannelState* state = channelRecord(id, "setChannelFaderLevel");
    if (state == nullptr) {
        return sent;
    }
    state->faderLevel = level;
    if (!ownIdIsOneOf(Announce::OwnId1Or3)) {
        return sent;
    }
    announceChannel(*state);
    // The device moves every channel linked to the master level with this one and reports
    // each of them; show them moved too, in channel order.
    if (state->linkToMasterLvl) {
        for (ChannelState& other : channels_) {
            if (&other != state && other.linkToMasterLvl) {
                other.faderLevel = level;
                announceChannel(other);
            }
        }
    }
    return sent;
}

bool MixerHandler::setChannelMuteState(MixerOutputID id, bool mute) {
    const bool sent = send(buildSetChannelMuteState(id, mute));
    if (ChannelState* state = channelRecord(id, "setChannelMuteState")) {
        state->muteActive = mute;
        applyAssumedChannelState(*state, Announce::OwnId3Only);
    }
    return sent;
}

bool MixerHandler::setChannelSoloState(MixerOutputID id, bool solo) {
    const bool sent = send(buildSetChannelSoloState(id, solo));
    if (ChannelState* state = channelRecord(id, "setChannelSoloState")) {
        state->soloActive = solo;
        applyAssumedChannelState(*state, Announce::OwnId3Only);
    }
    return sent;
}

bool MixerHandler::setChannelGlobalEqState(MixerOutputID id, bool globalEqActive) {
    const bool sent = send(buildSetChannelGlobalEqState(id, globalEqActive));
    if (ChannelState* state = channelRecord(id, "setChannelGlobalEqState")) {
        state->globalEqActive = globalEqActive;
        applyAssumedChannelState(*state, Announce::OwnId1Or3);
    }
    return sent;
}

bool MixerHandler::setChannelMonoMixdown(MixerOutputID id, bool monoOutActive) {
    const bool sent = send(buildSetChannelMonoMixdown(id, monoOutActive));
    if (ChannelState* state = channelRecord(id, "setChannelMonoMixdown")) {
        state->monoOutActive = monoOutActive;
        applyAssumedChannelState(*state, Announce::OwnId1Or3);
    }
    return sent;
}

bool MixerHandler::setChannelSourceState(MixerOutputID id, StereoOutputChannelSource source, bool active) {
    const bool sent = send(buildSetChannelSourceState(id, source, active));
    if (ChannelState* state = channelRecord(id, "setChannelSourceState")) {
        state->sourceActive[source] = active;
        applyAssumedChannelState(*state, Announce::OwnId3Only);
    }
    return sent;
}

bool MixerHandler::setMasterLvlLinkState(MixerOutputID id, bool linked) {
    const bool sent = send(buildSetChannelMasterLvlLinkState(id, linked));
    if (ChannelState* state = channelRecord(id, "setMasterLvlLinkState")) {
        state->linkToMasterLvl = linked;
        applyAssumedChannelState(*state, Announce::OwnId1Or3);
    }
    return sent;
}

bool MixerHandler::saveGlobalUserEq(UserEq userEq) {
    return send(buildSaveUserEq(userEq));
}

bool MixerHandler::setGlobalUserEq(UserEq userEq) {
    return send(buildSetUserEq(userEq));
}

bool MixerHandler::setChannelPreEnabled(MixerOutputID id, bool enabled) {
    return send(buildSetChannelPreEnabled(id, enabled));
}

bool MixerHandler::setUserEqName(UserEq userEq, const std::string& name) {
    return send(buildSetUserEqName(userEq, name));
}

int MixerHandler::ownOriginatorId() const {
    return modelRefs_.currentPresetModel->clientId;
}

bool MixerHandler::ownIdIsOneOf(Announce announce) const {
    const int own = ownOriginatorId();
    return announce == Announce::OwnId3Only ? own == 3 : own == 1 || own == 3;
}

bool MixerHandler::isEchoCandidate(std::uint32_t originatorId) const {
    const int own = ownOriginatorId();
    return (own == 1 || own == 3) && originatorId == static_cast<std::uint32_t>(own);
}

MixerHandler::ChannelState* MixerHandler::channelRecord(MixerOutputID id, const char* step) {
    const auto index = static_cast<std::uint32_t>(id);
    if (index >= channels_.size()) {
        // The request still went to the device, which decides; there is no record to change.
        VLX_LOG_WARN("%s: no channel record for id %u; local state left unchanged.", step, index);
        return nullptr;
    }
    return &channels_[index];
}

void MixerHandler::announceChannel(const ChannelState& state) {
    const ChannelState copy = state;
    mixerInterface_.channelDisplayStateChanged(copy.id, copy.isStereo, copy.faderLevel, copy.linkToMasterLvl,
                                               copy.muteActive, copy.soloActive, copy.cutActive, copy.monoOutActive,
                                               copy.globalEqActive, copy.sourceActive, copy.preEnabled);
    appendPending(pendingChannelStates_, copy);
}

void MixerHandler::applyAssumedChannelState(ChannelState& state, Announce announce) {
    if (ownIdIsOneOf(announce)) {
        announceChannel(state);
    }
}

void MixerHandler::applyAssumedGlobalEq() {
    if (!ownIdIsOneOf(Announce::OwnId1Or3)) {
        return;
    }
    const GlobalEqState copy = globalEq_;
    mixerInterface_.globalEqDisplayInfoChanged(copy.bandLevels, copy.overallGain);
    appendPending(pendingGlobalEqs_, copy);
}

void MixerHandler::handleChannelDisplayDataChanged(const ChannelDisplayDataChanged& message) {
    for (const ChannelDisplayData& record : message.record()) {
        const std::optional<MixerOutputID> id = wireEnum<MixerOutputID>(record.idenum());
        if (!id) {
            VLX_LOG_WARN("Dropped the reading of unknown mixer channel %u.", record.idenum());
            continue;
        }
        VelmarLogger::log(kTag,
                          "%s: { id: %d, numBlockTimestamp: %d, sumSquaresL: %0.2f, sumSquaresR: %0.2f, "
                          "clipStatusL: %s, clipStatusR: %s }",
                          "handleChannelDisplayDataChanged", static_cast<int>(record.idenum()),
                          static_cast<int>(record.numblocktimestamp()), record.sumsquaresl(), record.sumsquaresr(),
                          text(record.clipstatusl()), text(record.clipstatusr()));
        mixerInterface_.channelDisplayDataChanged(*id,
                                                  record.numblocktimestamp(), record.sumsquaresl(),
                                                  record.sumsquaresr(), record.clipstatusl(), record.clipstatusr());
    }
}

void MixerHandler::handleChannelDisplayStateChanged(const ChannelDisplayStateChanged& message) {
    const bool echoCandidate = isEchoCandidate(message.originatorid());
    for (const ChannelDisplayState& record : message.record()) {
        const std::optional<MixerOutputID> id = wireEnum<MixerOutputID>(record.idenum());
        if (!id) {
            VLX_LOG_WARN("Dropped the state of unknown mixer channel %u.", record.idenum());
            continue;
        }
        ChannelState state = fromWire(*id, record);
        if (!std::isfinite(state.faderLevel)) {
            // Refused alone by the report check, which logged it: the channel keeps its level and
            // takes the rest of its state.
            state.faderLevel = channels_[static_cast<std::uint32_t>(state.id)].faderLevel;
        }
        if (echoCandidate) {
            const auto match = std::find_if(pendingChannelStates_.begin(), pendingChannelStates_.end(),
                                            [&](const ChannelState& pending) { return sameEcho(pending, state); });
            if (match != pendingChannelStates_.end()) {
                pendingChannelStates_.erase(match);
                continue;
            }
        }
        VelmarLogger::log(kTag,
                          "%s: { id: %d, isStereo: %s, faderLevel: %0.2f, linkToMasterLvl: %s, muteActive: %s, "
                          "soloActive: %s, monoOutActive: %s, globalEqActive: %s, preEnabled: %s }",
                          "handleChannelDisplayStateChanged", number(state.id), text(state.isStereo), state.faderLevel,
                          text(state.linkToMasterLvl), text(state.muteActive), text(state.soloActive),
                          text(state.monoOutActive), text(state.globalEqActive), text(state.preEnabled));
        mixerInterface_.channelDisplayStateChanged(
            state.id, state.isStereo, state.faderLevel, state.linkToMasterLvl, state.muteActive, state.soloActive,
            state.cutActive, state.monoOutActive, state.globalEqActive, state.sourceActive, state.preEnabled);
        channels_[static_cast<std::uint32_t>(state.id)] = state;
    }
}

void MixerHandler::handleGlobalEqDisplayInfoChanged(const GlobalEqDisplayInfoChanged& message) {
    // The bands and the overall gain are values of their own. One that is not finite was refused
    // alone by the report check, which logged it and left it in place: it keeps its level of the
    // current state (0 for a band the state does not hold yet), and the others apply.
    const auto previousLevel = [this](BVSGlobalEQBands band) {
        const auto found = globalEq_.bandLevels.find(band);
        return found == globalEq_.bandLevels.end() ? 0.0f : found->second;
    };
    GlobalEqState state;
    for (const auto& [wire, level] : message.bandlevels()) {
        const auto band = static_cast<BVSGlobalEQBands>(wire);
        state.bandLevels[band] = std::isfinite(level) ? level : previousLevel(band);
    }
    state.overallGain = std::isfinite(message.overallgain()) ? message.overallgain() : globalEq_.overallGain;

    if (isEchoCandidate(message.originatorid())) {
        const auto match =
            std::find_if(pendingGlobalEqs_.begin(), pendingGlobalEqs_.end(), [&](const GlobalEqState& pending) {
                return pending.bandLevels == state.bandLevels && pending.overallGain == state.overallGain;
            });
        if (match != pendingGlobalEqs_.end()) {
            pendingGlobalEqs_.erase(match);
            return;
        }
    }

    for (std::uint32_t band = 0; band < kBandCount; ++band) {
        state.bandLevels.emplace(static_cast<BVSGlobalEQBands>(band), 0.0f);
    }
    const auto level = [&](BVSGlobalEQBands band) { return static_cast<double>(state.bandLevels.at(band)); };
    VelmarLogger::log(kTag,
                      "%s: { overallGain: %0.2f, 31Hz: %0.2f, 62Hz: %0.2f, 125Hz: %0.2f, 250Hz: %0.2f, 500Hz: %0.2f, "
                      "1kHz: %0.2f, 2kHz: %0.2f, 4kHz: %0.2f, 8kHz: %0.2f, 16kHz: %0.2f }",
                      "handleGlobalEqDisplayInfoChanged", state.overallGain, level(BVSGlobalEQBands::_31Hz),
                      level(BVSGlobalEQBands::_62Hz), level(BVSGlobalEQBands::_125Hz), level(BVSGlobalEQBands::_250Hz),
                      level(BVSGlobalEQBands::_500Hz), level(BVSGlobalEQBands::_1kHz), level(BVSGlobalEQBands::_2kHz),
                      level(BVSGlobalEQBands::_4kHz), level(BVSGlobalEQBands::_8kHz), level(BVSGlobalEQBands::_16kHz));
    mixerInterface_.globalEqDisplayInfoChanged(state.bandLevels, state.overallGain);
    globalEq_ = std::move(state);
}

void MixerHandler::handleMixerErrorMessage(const MixerErrorMessage& message) {
    emitFailureSignal(mixerInterface_, message.error(), kFailureSignals);
}

} // namespace vlx
