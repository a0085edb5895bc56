#include "source/Interfaces/SettingsInterface.h"

#include <utility>

#include "source/Handlers/SettingsHandler.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

// Each task holds copies of the arguments and calls the handler step on the worker thread; the
// enqueue result is not looked at (a request the queue cannot hold is lost unreported).

void SettingsInterface::setRetainGlobalEq(bool retain) {
    taskQueue_->enqueue([this, retain] { handler_->setRetainGlobalEq(retain); });
}

void SettingsInterface::setDisplayBrightnessLevel(float level) {
    taskQueue_->enqueue([this, level] { handler_->setDisplayBrightnessLevel(level); });
}

void SettingsInterface::setDisplayBrightnessAuto(bool automatic) {
    taskQueue_->enqueue([this, automatic] { handler_->setDisplayBrightnessAuto(automatic); });
}

void SettingsInterface::setLooperPosition(GlobalSettings::LooperPosition position) {
    taskQueue_->enqueue([this, position] { handler_->setLooperPosition(position); });
}

void SettingsInterface::setShowSavePrompt(bool show) {
    taskQueue_->enqueue([this, show] { handler_->setShowSavePrompt(show); });
}

void SettingsInterface::setWrapAroundSignalChain(bool wrapAround) {
    taskQueue_->enqueue([this, wrapAround] { handler_->setWrapAroundSignalChain(wrapAround); });
}

void SettingsInterface::setSwipeToLoadPresetHardware(bool enabled) {
    taskQueue_->enqueue([this, enabled] { handler_->setSwipeToLoadPresetHardware(enabled); });
}

void SettingsInterface::setSwipeToLoadPresetMobile(bool enabled) {
    taskQueue_->enqueue([this, enabled] { handler_->setSwipeToLoadPresetMobile(enabled); });
}

void SettingsInterface::setSeamlessDelay(bool enabled) {
    taskQueue_->enqueue([this, enabled] { handler_->setSeamlessDelay(enabled); });
}

void SettingsInterface::setTunerDisplay(GlobalSettings::TunerDisplay display) {
    taskQueue_->enqueue([this, display] { handler_->setTunerDisplay(display); });
}

void SettingsInterface::setCloseTunerOnPresetLoad(bool close) {
    taskQueue_->enqueue([this, close] { handler_->setCloseTunerOnPresetLoad(close); });
}

void SettingsInterface::setPresetFootswitchModeLayout(GlobalSettings::PresetFootswitchModeLayout layout) {
    taskQueue_->enqueue([this, layout] { handler_->setPresetFootswitchModeLayout(layout); });
}

void SettingsInterface::setEffectsFootswitchModeLayout(GlobalSettings::EffectsFootswitchModeLayout layout) {
    taskQueue_->enqueue([this, layout] { handler_->setEffectsFootswitchModeLayout(layout); });
}

void SettingsInterface::setSongsFootswitchModeLayoutAuto(GlobalSettings::SongsFootswitchModeLayoutAuto layout) {
    taskQueue_->enqueue([this, layout] { handler_->setSongsFootswitchModeLayoutAuto(layout); });
}

void SettingsInterface::setFootswitchLeds(GlobalSettings::FootswitchLeds leds) {
    taskQueue_->enqueue([this, leds] { handler_->setFootswitchLeds(leds); });
}

void SettingsInterface::setTapTempoMode(GlobalSettings::TapTempoMode mode) {
    taskQueue_->enqueue([this, mode] { handler_->setTapTempoMode(mode); });
}

void SettingsInterface::setTapTempoBpm(float bpm) {
    taskQueue_->enqueue([this, bpm] { handler_->setTapTempoBpm(bpm); });
}

void SettingsInterface::setTapLed(GlobalSettings::TapLed tapLed) {
    taskQueue_->enqueue([this, tapLed] { handler_->setTapLed(tapLed); });
}

void SettingsInterface::setDefaultFootswitchColorActive(GlobalSettings::DefaultFootswitchColorActive color) {
    taskQueue_->enqueue([this, color] { handler_->setDefaultFootswitchColorActive(color); });
}

void SettingsInterface::setDefaultFootswitchColorInactive(GlobalSettings::DefaultFootswitchColorActive color) {
    taskQueue_->enqueue([this, color] { handler_->setDefaultFootswitchColorInactive(color); });
}

void SettingsInterface::setDefaultPresetFootswitchColor(GlobalSettings::DefaultFootswitchColorActive color) {
    taskQueue_->enqueue([this, color] { handler_->setDefaultPresetFootswitchColor(color); });
}

void SettingsInterface::setDefaultPresetFootswitchColorInactive(GlobalSettings::DefaultFootswitchColorActive color) {
    taskQueue_->enqueue([this, color] { handler_->setDefaultPresetFootswitchColorInactive(color); });
}

void SettingsInterface::setSongsLabelDisplay(GlobalSettings::SongsLabelDisplay display) {
    taskQueue_->enqueue([this, display] { handler_->setSongsLabelDisplay(display); });
}

void SettingsInterface::setSceneChangeBehavior(GlobalSettings::SceneChangeBehavior behavior) {
    taskQueue_->enqueue([this, behavior] { handler_->setSceneChangeBehavior(behavior); });
}

void SettingsInterface::setInstrumentInputPadActive(bool active) {
    taskQueue_->enqueue([this, active] { handler_->setInstrumentInputPadActive(active); });
}

void SettingsInterface::setMicInputGain(int gain) {
    taskQueue_->enqueue([this, gain] { handler_->setMicInputGain(gain); });
}

void SettingsInterface::setLineInputGain(int gain) {
    taskQueue_->enqueue([this, gain] { handler_->setLineInputGain(gain); });
}

void SettingsInterface::setPlus45PhantomPower(bool on) {
    taskQueue_->enqueue([this, on] { handler_->setPlus45PhantomPower(on); });
}

void SettingsInterface::setLoop3Level(GlobalSettings::Loop3Level level) {
    taskQueue_->enqueue([this, level] { handler_->setLoop3Level(level); });
}

void SettingsInterface::setLoop4Level(GlobalSettings::Loop4Level level) {
    taskQueue_->enqueue([this, level] { handler_->setLoop4Level(level); });
}

void SettingsInterface::setOutputs1Level(GlobalSettings::Outputs1Level level) {
    taskQueue_->enqueue([this, level] { handler_->setOutputs1Level(level); });
}

void SettingsInterface::setOutputs1(GlobalSettings::Outputs1 output) {
    taskQueue_->enqueue([this, output] { handler_->setOutputs1(output); });
}

void SettingsInterface::setOutputs2Level(GlobalSettings::Outputs2Level level) {
    taskQueue_->enqueue([this, level] { handler_->setOutputs2Level(level); });
}

void SettingsInterface::setOutputs2(GlobalSettings::Outputs2 output) {
    taskQueue_->enqueue([this, output] { handler_->setOutputs2(output); });
}

void SettingsInterface::setExpressionGlobalVolume(GlobalSettings::ExpressionGlobalVolume volume) {
    taskQueue_->enqueue([this, volume] { handler_->setExpressionGlobalVolume(volume); });
}

void SettingsInterface::setExpression1Polarity(GlobalSettings::Expression1Polarity polarity) {
    taskQueue_->enqueue([this, polarity] { handler_->setExpression1Polarity(polarity); });
}

void SettingsInterface::setExpression2Polarity(GlobalSettings::Expression2Polarity polarity) {
    taskQueue_->enqueue([this, polarity] { handler_->setExpression2Polarity(polarity); });
}

void SettingsInterface::setExpressionToeSwitch(GlobalSettings::ExpressionToeSwitch toeSwitch) {
    taskQueue_->enqueue([this, toeSwitch] { handler_->setExpressionToeSwitch(toeSwitch); });
}

void SettingsInterface::setAmpControl1Polarity(GlobalSettings::AmpControl1Polarity polarity) {
    taskQueue_->enqueue([this, polarity] { handler_->setAmpControl1Polarity(polarity); });
}

void SettingsInterface::setAmpControl2Polarity(GlobalSettings::AmpControl2Polarity polarity) {
    taskQueue_->enqueue([this, polarity] { handler_->setAmpControl2Polarity(polarity); });
}

void SettingsInterface::setReampModeActive(bool active) {
    taskQueue_->enqueue([this, active] { handler_->setReampModeActive(active); });
}

void SettingsInterface::setSampleRate(GlobalSettings::SampleRate rate) {
    taskQueue_->enqueue([this, rate] { handler_->setSampleRate(rate); });
}

void SettingsInterface::setMidiOutThruMerge(GlobalSettings::MidiOutThruMerge mode) {
    taskQueue_->enqueue([this, mode] { handler_->setMidiOutThruMerge(mode); });
}

void SettingsInterface::setMidiReceiveChannel(GlobalSettings::MidiReceiveChannel channel) {
    taskQueue_->enqueue([this, channel] { handler_->setMidiReceiveChannel(channel); });
}

void SettingsInterface::setMidiSendClock(GlobalSettings::MidiOptions options) {
    taskQueue_->enqueue([this, options] { handler_->setMidiSendClock(options); });
}

void SettingsInterface::setMidiReceiveClock(GlobalSettings::MidiReceiveClock source) {
    taskQueue_->enqueue([this, source] { handler_->setMidiReceiveClock(source); });
}

void SettingsInterface::setMidiSendPresetControlChange(GlobalSettings::MidiOptions options) {
    taskQueue_->enqueue([this, options] { handler_->setMidiSendPresetControlChange(options); });
}

void SettingsInterface::setMidiReceivePresetChange(GlobalSettings::MidiOptions options) {
    taskQueue_->enqueue([this, options] { handler_->setMidiReceivePresetChange(options); });
}

void SettingsInterface::setMidiReceiveControlChange(GlobalSettings::MidiOptions options) {
    taskQueue_->enqueue([this, options] { handler_->setMidiReceiveControlChange(options); });
}

void SettingsInterface::setMidiMapping(GlobalSettings::MidiMapping mapping) {
    taskQueue_->enqueue([this, mapping] { handler_->setMidiMapping(mapping); });
}

void SettingsInterface::setMidiChannelName(GlobalSettings::MidiReceiveChannel channel, const std::string& name) {
    taskQueue_->enqueue([this, channel, name] { handler_->setMidiChannelName(channel, name); });
}

void SettingsInterface::setWifiEnabled(bool enabled) {
    taskQueue_->enqueue([this, enabled] { handler_->setWifiEnabled(enabled); });
}

void SettingsInterface::setBluetoothEnabled(bool enabled) {
    taskQueue_->enqueue([this, enabled] { handler_->setBluetoothEnabled(enabled); });
}

void SettingsInterface::setBluetoothDeviceName(std::string name) {
    taskQueue_->enqueue([this, name = std::move(name)] { handler_->setBluetoothDeviceName(name); });
}

void SettingsInterface::setInSignalChainView(bool inView) {
    taskQueue_->enqueue([this, inView] { handler_->setInSignalChainView(inView); });
}

void SettingsInterface::setShowFavoriteBlockPresets(bool favoritesOnly) {
    taskQueue_->enqueue([this, favoritesOnly] { handler_->setShowFavoriteBlockPresets(favoritesOnly); });
}

void SettingsInterface::requestUserPreferences() {
    taskQueue_->enqueue([this] { handler_->requestUserPreferences(); });
}

void SettingsInterface::requestFootswitchSettings() {
    taskQueue_->enqueue([this] { handler_->requestFootswitchSettings(); });
}

void SettingsInterface::requestInputSettings() {
    taskQueue_->enqueue([this] { handler_->requestInputSettings(); });
}

void SettingsInterface::requestOutputSettings() {
    taskQueue_->enqueue([this] { handler_->requestOutputSettings(); });
}

void SettingsInterface::requestExpressionControlSettings() {
    taskQueue_->enqueue([this] { handler_->requestExpressionControlSettings(); });
}

void SettingsInterface::requestUsbSettings() {
    taskQueue_->enqueue([this] { handler_->requestUsbSettings(); });
}

void SettingsInterface::requestMidiSettings() {
    taskQueue_->enqueue([this] { handler_->requestMidiSettings(); });
}

void SettingsInterface::requestWifiSettings() {
    taskQueue_->enqueue([this] { handler_->requestWifiSettings(); });
}

void SettingsInterface::requestBluetoothSettings() {
    taskQueue_->enqueue([this] { handler_->requestBluetoothSettings(); });
}

void SettingsInterface::requestInternalSettings() {
    taskQueue_->enqueue([this] { handler_->requestInternalSettings(); });
}

void SettingsInterface::requestSystemFirmwareVersion() {
    taskQueue_->enqueue([this] { handler_->requestSystemFirmwareVersion(); });
}

void SettingsInterface::requestFactoryReset() {
    taskQueue_->enqueue([this] { handler_->requestFactoryReset(); });
}

void SettingsInterface::requestBluetoothUnpairAllDevices() {
    taskQueue_->enqueue([this] { handler_->requestBluetoothUnpairAllDevices(); });
}

void SettingsInterface::requestCurrentTapTempoBPM() {
    taskQueue_->enqueue([this] { handler_->requestCurrentTapTempoBPM(); });
}

void SettingsInterface::requestIsSdCardMounted() {
    taskQueue_->enqueue([this] { handler_->requestIsSdCardMounted(); });
}

void SettingsInterface::requestProductId() {
    taskQueue_->enqueue([this] { handler_->requestProductId(); });
}

void SettingsInterface::acceptBluetoothPairRequest() {
    taskQueue_->enqueue([this] { handler_->confirmBluetoothPairRequest(true); });
}

void SettingsInterface::rejectBluetoothPairRequest() {
    taskQueue_->enqueue([this] { handler_->confirmBluetoothPairRequest(false); });
}

void SettingsInterface::tempoButtonTap() {
    taskQueue_->enqueue([this] { handler_->tempoButtonTap(); });
}

void SettingsInterface::updateLightSensor(float value) {
    taskQueue_->enqueue([this, value] { handler_->updateLightSensor(value); });
}

} // namespace vlx
