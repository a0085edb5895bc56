#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "source/Builders/SdkValueTypes.h"
#include "source/Shared/ModelRefs.h"

class ChannelDisplayData;
class ChannelDisplayDataChanged;
class ChannelDisplayStateChanged;
class GlobalEqDisplayInfoChanged;
class MixerErrorMessage;
class MixerMessage;
class VelmarMessageBVS;

namespace vlx {

class ServerComm;
class MixerInterface;

// The worker-side half of the output mixer and global EQ area.
//
// It keeps the last known state of the six channels and of the global EQ so that some requests
// show at once: after sending such a request it changes its copy, raises the state signal with
// the assumed state and remembers that state as a pending echo. When the device's report of
// that change comes back from this client, the first matching pending echo is consumed and the
// report is not raised a second time. Metering passes straight through.
//
// Worker thread only: the records and pending lists take no lock, and every signal is raised
// with no lock held.
class MixerHandler {
public:
    static constexpr std::size_t kChannelCount = 6;
    // A peer that never echoes must not grow the pending lists without limit. Beyond this many
    // the oldest entry is forgotten; its late echo is then simply raised as a report.
    static constexpr std::size_t kMaxPendingEchoes = 256;

    struct ChannelState {
        MixerOutputID id{};
        bool isStereo = false;
        float faderLevel = 0.0f;
        bool linkToMasterLvl = false;
        bool muteActive = false;
        bool soloActive = false;
        bool cutActive = false;
        bool monoOutActive = false;
        bool globalEqActive = false;
        std::map<StereoOutputChannelSource, bool> sourceActive;
        bool preEnabled = false;
    };

    struct GlobalEqState {
        std::map<BVSGlobalEQBands, float> bandLevels;
        float overallGain = 0.0f;
    };

    MixerHandler(ServerComm& serverComm, MixerInterface& mixerInterface, ModelRefs modelRefs);

    MixerHandler(const MixerHandler&) = delete;
    MixerHandler& operator=(const MixerHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const MixerMessage& message);

    // Logs and hands the envelope to the connection; true when the connection accepted it.
    bool send(std::unique_ptr<VelmarMessageBVS> message);

    // Request steps, run by MixerInterface's tasks. Each sends first and then applies its local
    // effect; the local effect stands even when the connection refused the request.
    bool requestAllChannelsDisplayData();
    bool requestAllChannelsDisplayState();
    bool requestGlobalEqDisplayInfo();
    bool requestReAmpMode();
    bool requestMasterVolumeLevel();
    bool clearMutes();
    bool clearSolos();
    bool setGlobalEqBandLevel(BVSGlobalEQBands band, float level);
    bool setGlobalEqOverallGain(float gain);
    bool setReAmpMode(bool active);
    bool setMasterVolume(float level);
    bool resetChannelClipping(MixerOutputID id);
    bool setChannelFaderLevel(MixerOutputID id, float level);
    bool setChannelMuteState(MixerOutputID id, bool mute);
    bool setChannelSoloState(MixerOutputID id, bool solo);
    bool setChannelGlobalEqState(MixerOutputID id, bool globalEqActive);
    bool setChannelMonoMixdown(MixerOutputID id, bool monoOutActive);
    bool setChannelSourceState(MixerOutputID id, StereoOutputChannelSource source, bool active);
    bool setMasterLvlLinkState(MixerOutputID id, bool linked);
    bool saveGlobalUserEq(UserEq userEq);
    bool setGlobalUserEq(UserEq userEq);
    bool setChannelPreEnabled(MixerOutputID id, bool enabled);
    bool setUserEqName(UserEq userEq, const std::string& name);

    // The handler's copies, for inspection.
    const ChannelState& channel(std::size_t index) const { return channels_.at(index); }
    const GlobalEqState& globalEq() const { return globalEq_; }
    std::size_t pendingChannelStateCount() const { return pendingChannelStates_.size(); }
    std::size_t pendingGlobalEqCount() const { return pendingGlobalEqs_.size(); }

private:
    // Which own originator ids make a step announce its assumed state.
    enum class Announce { OwnId1Or3, OwnId3Only };

    int ownOriginatorId() const;
    bool ownIdIsOneOf(Announce announce) const;
    bool isEchoCandidate(std::uint32_t originatorId) const;
    // The channel record of a request's id, or null for an id the handler keeps no record of.
    ChannelState* channelRecord(MixerOutputID id, const char* step);
    void announceChannel(const ChannelState& state);
    void applyAssumedChannelState(ChannelState& state, Announce announce);
    void applyAssumedGlobalEq();

    void handleChannelDisplayDataChanged(const ChannelDisplayDataChanged& message);
    void handleChannelDisplayStateChanged(const ChannelDisplayStateChanged& message);
    void handleGlobalEqDisplayInfoChanged(const GlobalEqDisplayInfoChanged& message);
    void handleMixerErrorMessage(const MixerErrorMessage& message);

    ServerComm& serverComm_;
    MixerInterface& mixerInterface_;
    ModelRefs modelRefs_;
    GlobalEqState globalEq_;
    std::deque<GlobalEqState> pendingGlobalEqs_;
    std::array<ChannelState, kChannelCount> channels_;
    std::deque<ChannelState> pendingChannelStates_;
};

} // namespace vlx
