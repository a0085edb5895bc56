#include "source/Interfaces/SettingsInterface.h"

#include "source/Handlers/SettingsHandler.h"
#include "source/Interfaces/QueuedCall.h"

namespace vlx {

SettingsInterface::SettingsInterface(SettingsHandler* handler, TaskQueue* taskQueue)
    : handler_(handler), taskQueue_(taskQueue) {}
SettingsInterface::~SettingsInterface() = default;

// The requests that are not one setting or one settings group; those are generated with their
// handler steps (settingsgen.py, SettingsInterfaceSteps.cpp). Each task holds copies of the
// arguments and calls the handler step on the worker thread; the enqueue result is not looked at
// (a request the queue cannot hold is lost unreported).

void SettingsInterface::setMidiChannelName(GlobalSettings::MidiReceiveChannel channel, const std::string& name) {
    queueCall(*taskQueue_, handler_, &SettingsHandler::setMidiChannelName, channel, name);
}

void SettingsInterface::requestSystemFirmwareVersion() {
    queueCall(*taskQueue_, handler_, &SettingsHandler::requestSystemFirmwareVersion);
}

void SettingsInterface::requestFactoryReset() {
    queueCall(*taskQueue_, handler_, &SettingsHandler::requestFactoryReset);
}

void SettingsInterface::requestBluetoothUnpairAllDevices() {
    queueCall(*taskQueue_, handler_, &SettingsHandler::requestBluetoothUnpairAllDevices);
}

void SettingsInterface::requestCurrentTapTempoBPM() {
    queueCall(*taskQueue_, handler_, &SettingsHandler::requestCurrentTapTempoBPM);
}

void SettingsInterface::requestIsSdCardMounted() {
    queueCall(*taskQueue_, handler_, &SettingsHandler::requestIsSdCardMounted);
}

void SettingsInterface::requestProductId() {
    queueCall(*taskQueue_, handler_, &SettingsHandler::requestProductId);
}

void SettingsInterface::acceptBluetoothPairRequest() {
    queueCall(*taskQueue_, handler_, &SettingsHandler::confirmBluetoothPairRequest, true);
}

void SettingsInterface::rejectBluetoothPairRequest() {
    queueCall(*taskQueue_, handler_, &SettingsHandler::confirmBluetoothPairRequest, false);
}

void SettingsInterface::tempoButtonTap() {
    queueCall(*taskQueue_, handler_, &SettingsHandler::tempoButtonTap);
}

void SettingsInterface::updateLightSensor(float value) {
    queueCall(*taskQueue_, handler_, &SettingsHandler::updateLightSensor, value);
}

} // namespace vlx
