#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "dsp4-utility/Signal.h"
#include "source/Builders/SdkValueTypes.h"

namespace vlx {

class MixerHandler;
class TaskQueue;

// The application's entry to the device's output mixer and global EQ: the six channels' fader,
// mute, solo, source, mono, global-EQ and pre switches, their link to the master level, channel
// metering and clip reset, the ten-band global EQ with its overall gain, the four user EQ slots,
// the master volume and the re-amp mode.
//
// Every request posts one task on the worker queue and returns at once; the task runs the
// MixerHandler step of the same name. What the device reports, and what the handler assumes at
// once for some channel and EQ requests, comes back through the signals, raised on the worker
// thread. Requests may be called from any producer thread of the queue.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class MixerInterface {
public:
    using SourceStates = std::map<StereoOutputChannelSource, bool>;
    using BandLevels = std::map<BVSGlobalEQBands, float>;

    // id, numBlockTimestamp, sumSquaresL, sumSquaresR, clipStatusL, clipStatusR.
    Signal<void(MixerOutputID, std::uint32_t, float, float, bool, bool)> channelDisplayDataChanged;
    // id, isStereo, faderLevel, linkToMasterLvl, muteActive, soloActive, cutActive,
    // monoOutActive, globalEqActive, sourceActive, preEnabled. Eleven arguments: a WideSignal.
    WideSignal<void(MixerOutputID, bool, float, bool, bool, bool, bool, bool, bool, const SourceStates&, bool)>
        channelDisplayStateChanged;
    // Always all ten bands when the device reported the EQ; see MixerHandler for assumed states.
    Signal<void(const BandLevels&, float)> globalEqDisplayInfoChanged;
    Signal<void(UserEq)> globalUserEqSet;
    Signal<void(UserEq)> globalUserEqSaved;
    Signal<void(bool)> reAmpModeChanged;
    Signal<void(float)> masterVolumeLevelChanged;
    // The names of user EQ 1, 2, 3 and 4.
    Signal<void(std::string, std::string, std::string, std::string)> userEqNamesChanged;
    // The device's mixer error codes; see MixerHandler for the code of each.
    Signal<void()> clearMutesFailed;
    Signal<void()> clearSolosFailed;
    Signal<void()> resetChannelClippingFailed;
    Signal<void()> setChannelFaderLevelFailed;
    Signal<void()> setChannelGlobalEqStateFailed;
    Signal<void()> setChannelMonoMixdownFailed;
    Signal<void()> setChannelMuteStateFailed;
    Signal<void()> setChannelSoloStateFailed;
    Signal<void()> setChannelPreEnabledFailed;
    Signal<void()> setChannelSourceStateFailed;
    Signal<void()> setGlobalEqBandLevelFailed;
    Signal<void()> setGlobalEqOverallGainFailed;
    Signal<void()> setReampModeFailed;
    // Codes 13 to 16, whose requests the device does not name.
    Signal<void()> mixerFailure13;
    Signal<void()> mixerFailure14;
    Signal<void()> mixerFailure16;
    Signal<void()> mixerFailure15;

    MixerInterface(MixerHandler* handler, TaskQueue* taskQueue);
    ~MixerInterface();

    MixerInterface(const MixerInterface&) = delete;
    MixerInterface& operator=(const MixerInterface&) = delete;

    void clearMutes();
    void clearSolos();
    void requestAllChannelsDisplayData();
    void requestAllChannelsDisplayState();
    void requestGlobalEqDisplayInfo();
    void requestMasterVolumeLevel();
    void requestReAmpMode();
    void resetChannelClipping(MixerOutputID id);
    void saveGlobalUserEq(UserEq userEq);
    void setChannelFaderLevel(MixerOutputID id, float level);
    void setChannelGlobalEqState(MixerOutputID id, bool globalEqActive);
    void setChannelMonoMixdown(MixerOutputID id, bool monoOutActive);
    void setChannelMuteState(MixerOutputID id, bool mute);
    void setChannelPreEnabled(MixerOutputID id, bool enabled);
    void setChannelSoloState(MixerOutputID id, bool solo);
    void setChannelSourceState(MixerOutputID id, StereoOutputChannelSource source, bool active);
    void setGlobalEqBandLevel(BVSGlobalEQBands band, float level);
    void setGlobalEqOverallGain(float gain);
    void setGlobalUserEq(UserEq userEq);
    void setMasterLvlLinkState(MixerOutputID id, bool linked);
    void setMasterVolume(float level);
    void setReAmpMode(bool active);
    void setUserEqName(UserEq userEq, const std::string& name);

private:
    MixerHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
