#include "source/Interfaces/MixerInterface.h"

#include "source/Handlers/MixerHandler.h"
#include "source/Interfaces/QueuedCall.h"

namespace vlx {

MixerInterface::MixerInterface(MixerHandler* handler, TaskQueue* taskQueue)
    : handler_(handler), taskQueue_(taskQueue) {}
MixerInterface::~MixerInterface() = default;

// Each task captures copies of the arguments; the enqueue result is not looked at (a request
// the queue cannot hold is lost, and nothing reports it).

void MixerInterface::clearMutes() {
    queueCall(*taskQueue_, handler_, &MixerHandler::clearMutes);
}

void MixerInterface::clearSolos() {
    queueCall(*taskQueue_, handler_, &MixerHandler::clearSolos);
}

void MixerInterface::requestAllChannelsDisplayData() {
    queueCall(*taskQueue_, handler_, &MixerHandler::requestAllChannelsDisplayData);
}

void MixerInterface::requestAllChannelsDisplayState() {
    queueCall(*taskQueue_, handler_, &MixerHandler::requestAllChannelsDisplayState);
}

void MixerInterface::requestGlobalEqDisplayInfo() {
    queueCall(*taskQueue_, handler_, &MixerHandler::requestGlobalEqDisplayInfo);
}

void MixerInterface::requestMasterVolumeLevel() {
    queueCall(*taskQueue_, handler_, &MixerHandler::requestMasterVolumeLevel);
}

void MixerInterface::requestReAmpMode() {
    queueCall(*taskQueue_, handler_, &MixerHandler::requestReAmpMode);
}

void MixerInterface::resetChannelClipping(MixerOutputID id) {
    queueCall(*taskQueue_, handler_, &MixerHandler::resetChannelClipping, id);
}

void MixerInterface::saveGlobalUserEq(UserEq userEq) {
    queueCall(*taskQueue_, handler_, &MixerHandler::saveGlobalUserEq, userEq);
}

void MixerInterface::setChannelFaderLevel(MixerOutputID id, float level) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setChannelFaderLevel, id, level);
}

void MixerInterface::setChannelGlobalEqState(MixerOutputID id, bool globalEqActive) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setChannelGlobalEqState, id, globalEqActive);
}

void MixerInterface::setChannelMonoMixdown(MixerOutputID id, bool monoOutActive) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setChannelMonoMixdown, id, monoOutActive);
}

void MixerInterface::setChannelMuteState(MixerOutputID id, bool mute) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setChannelMuteState, id, mute);
}

void MixerInterface::setChannelPreEnabled(MixerOutputID id, bool enabled) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setChannelPreEnabled, id, enabled);
}

void MixerInterface::setChannelSoloState(MixerOutputID id, bool solo) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setChannelSoloState, id, solo);
}

void MixerInterface::setChannelSourceState(MixerOutputID id, StereoOutputChannelSource source, bool active) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setChannelSourceState, id, source, active);
}

void MixerInterface::setGlobalEqBandLevel(BVSGlobalEQBands band, float level) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setGlobalEqBandLevel, band, level);
}

void MixerInterface::setGlobalEqOverallGain(float gain) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setGlobalEqOverallGain, gain);
}

void MixerInterface::setGlobalUserEq(UserEq userEq) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setGlobalUserEq, userEq);
}

void MixerInterface::setMasterLvlLinkState(MixerOutputID id, bool linked) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setMasterLvlLinkState, id, linked);
}

void MixerInterface::setMasterVolume(float level) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setMasterVolume, level);
}

void MixerInterface::setReAmpMode(bool active) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setReAmpMode, active);
}

void MixerInterface::setUserEqName(UserEq userEq, const std::string& name) {
    queueCall(*taskQueue_, handler_, &MixerHandler::setUserEqName, userEq, name);
}

} // namespace vlx
