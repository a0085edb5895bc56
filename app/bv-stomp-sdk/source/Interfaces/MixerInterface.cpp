#include "source/Interfaces/MixerInterface.h"

#include "source/Handlers/MixerHandler.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

// Each task captures copies of the arguments; the enqueue result is not looked at (a request
// the queue cannot hold is lost, and nothing reports it).

void MixerInterface::clearMutes() {
    taskQueue_->enqueue([this] { handler_->clearMutes(); });
}

void MixerInterface::clearSolos() {
    taskQueue_->enqueue([this] { handler_->clearSolos(); });
}

void MixerInterface::requestAllChannelsDisplayData() {
    taskQueue_->enqueue([this] { handler_->requestAllChannelsDisplayData(); });
}

void MixerInterface::requestAllChannelsDisplayState() {
    taskQueue_->enqueue([this] { handler_->requestAllChannelsDisplayState(); });
}

void MixerInterface::requestGlobalEqDisplayInfo() {
    taskQueue_->enqueue([this] { handler_->requestGlobalEqDisplayInfo(); });
}

void MixerInterface::requestMasterVolumeLevel() {
    taskQueue_->enqueue([this] { handler_->requestMasterVolumeLevel(); });
}

void MixerInterface::requestReAmpMode() {
    taskQueue_->enqueue([this] { handler_->requestReAmpMode(); });
}

void MixerInterface::resetChannelClipping(MixerOutputID id) {
    taskQueue_->enqueue([this, id] { handler_->resetChannelClipping(id); });
}

void MixerInterface::saveGlobalUserEq(UserEq userEq) {
    taskQueue_->enqueue([this, userEq] { handler_->saveGlobalUserEq(userEq); });
}

void MixerInterface::setChannelFaderLevel(MixerOutputID id, float level) {
    taskQueue_->enqueue([this, id, level] { handler_->setChannelFaderLevel(id, level); });
}

void MixerInterface::setChannelGlobalEqState(MixerOutputID id, bool globalEqActive) {
    taskQueue_->enqueue([this, id, globalEqActive] { handler_->setChannelGlobalEqState(id, globalEqActive); });
}

void MixerInterface::setChannelMonoMixdown(MixerOutputID id, bool monoOutActive) {
    taskQueue_->enqueue([this, id, monoOutActive] { handler_->setChannelMonoMixdown(id, monoOutActive); });
}

void MixerInterface::setChannelMuteState(MixerOutputID id, bool mute) {
    taskQueue_->enqueue([this, id, mute] { handler_->setChannelMuteState(id, mute); });
}

void MixerInterface::setChannelPreEnabled(MixerOutputID id, bool enabled) {
    taskQueue_->enqueue([this, id, enabled] { handler_->setChannelPreEnabled(id, enabled); });
}

void MixerInterface::setChannelSoloState(MixerOutputID id, bool solo) {
    taskQueue_->enqueue([this, id, solo] { handler_->setChannelSoloState(id, solo); });
}

void MixerInterface::setChannelSourceState(MixerOutputID id, StereoOutputChannelSource source, bool active) {
    taskQueue_->enqueue([this, id, source, active] { handler_->setChannelSourceState(id, source, active); });
}

void MixerInterface::setGlobalEqBandLevel(BVSGlobalEQBands band, float level) {
    taskQueue_->enqueue([this, band, level] { handler_->setGlobalEqBandLevel(band, level); });
}

void MixerInterface::setGlobalEqOverallGain(float gain) {
    taskQueue_->enqueue([this, gain] { handler_->setGlobalEqOverallGain(gain); });
}

void MixerInterface::setGlobalUserEq(UserEq userEq) {
    taskQueue_->enqueue([this, userEq] { handler_->setGlobalUserEq(userEq); });
}

void MixerInterface::setMasterLvlLinkState(MixerOutputID id, bool linked) {
    taskQueue_->enqueue([this, id, linked] { handler_->setMasterLvlLinkState(id, linked); });
}

void MixerInterface::setMasterVolume(float level) {
    taskQueue_->enqueue([this, level] { handler_->setMasterVolume(level); });
}

void MixerInterface::setReAmpMode(bool active) {
    taskQueue_->enqueue([this, active] { handler_->setReAmpMode(active); });
}

void MixerInterface::setUserEqName(UserEq userEq, const std::string& name) {
    taskQueue_->enqueue([this, userEq, name] { handler_->setUserEqName(userEq, name); });
}

} // namespace vlx
