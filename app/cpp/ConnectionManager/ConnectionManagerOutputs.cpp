// ConnectionManagerSettings' input/output, global EQ and output mixer interfaces, and the
// ConnectionManager's output assignment interface.
// Requests follow the common contract of ManagerInterfaces.h: while no device is connected they do
// nothing; subscriptions are queued connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManagerSettings::setInstrumentInputPadActive(bool value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setInstrumentInputPadActive,
                      value);
}

void ConnectionManagerSettings::setLineInputGain(int value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setLineInputGain, value);
}

void ConnectionManagerSettings::setMicInputGain(int value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMicInputGain, value);
}

void ConnectionManagerSettings::setPlus45PhantomPower(bool value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setPlus45PhantomPower, value);
}

void ConnectionManagerSettings::setLoop3Level(vlx::GlobalSettings::Loop3Level loop3Level) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setLoop3Level, loop3Level);
}

void ConnectionManagerSettings::setLoop4Level(vlx::GlobalSettings::Loop4Level loop4Level) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setLoop4Level, loop4Level);
}

void ConnectionManagerSettings::setOutputs1(vlx::GlobalSettings::Outputs1 outputs1) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setOutputs1, outputs1);
}

void ConnectionManagerSettings::setOutputs2(vlx::GlobalSettings::Outputs2 outputs2) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setOutputs2, outputs2);
}

void ConnectionManagerSettings::setOutputs1Level(vlx::GlobalSettings::Outputs1Level outputs1Level) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setOutputs1Level, outputs1Level);
}

void ConnectionManagerSettings::setOutputs2Level(vlx::GlobalSettings::Outputs2Level outputs2Level) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setOutputs2Level, outputs2Level);
}

void ConnectionManagerSettings::setExpressionGlobalVolume(
    vlx::GlobalSettings::ExpressionGlobalVolume expressionGlobalVolume) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setExpressionGlobalVolume,
                      expressionGlobalVolume);
}

void ConnectionManagerSettings::setExpression1Polarity(vlx::GlobalSettings::Expression1Polarity expression1Polarity) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setExpression1Polarity,
                      expression1Polarity);
}

void ConnectionManagerSettings::setExpression2Polarity(vlx::GlobalSettings::Expression2Polarity expression2Polarity) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setExpression2Polarity,
                      expression2Polarity);
}

void ConnectionManagerSettings::setExpressionToeSwitch(vlx::GlobalSettings::ExpressionToeSwitch expressionToeSwitch) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setExpressionToeSwitch,
                      expressionToeSwitch);
}

void ConnectionManagerSettings::setAmpControl1Polarity(vlx::GlobalSettings::AmpControl1Polarity ampControl1Polarity) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setAmpControl1Polarity,
                      ampControl1Polarity);
}

void ConnectionManagerSettings::setAmpControl2Polarity(vlx::GlobalSettings::AmpControl2Polarity ampControl2Polarity) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setAmpControl2Polarity,
                      ampControl2Polarity);
}

void ConnectionManagerSettings::setReampModeActive(bool value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setReampModeActive, value);
}

void ConnectionManagerSettings::setSampleRate(vlx::GlobalSettings::SampleRate sampleRate) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setSampleRate, sampleRate);
}

void ConnectionManagerSettings::setMidiOutThruMerge(vlx::GlobalSettings::MidiOutThruMerge midiOutThruMerge) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiOutThruMerge,
                      midiOutThruMerge);
}

void ConnectionManagerSettings::setMidiReceiveChannel(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiReceiveChannel,
                      midiReceiveChannel);
}

void ConnectionManagerSettings::setMidiSendClock(vlx::GlobalSettings::MidiOptions midiOptions) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiSendClock, midiOptions);
}

void ConnectionManagerSettings::setMidiReceiveClock(vlx::GlobalSettings::MidiReceiveClock midiReceiveClock) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiReceiveClock,
                      midiReceiveClock);
}

void ConnectionManagerSettings::setMidiSendPresetControlChange(vlx::GlobalSettings::MidiOptions midiOptions) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiSendPresetControlChange,
                      midiOptions);
}

void ConnectionManagerSettings::setMidiReceivePresetChange(vlx::GlobalSettings::MidiOptions midiOptions) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiReceivePresetChange,
                      midiOptions);
}

void ConnectionManagerSettings::setMidiReceiveControlChange(vlx::GlobalSettings::MidiOptions midiOptions) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiReceiveControlChange,
                      midiOptions);
}

void ConnectionManagerSettings::setMidiChannelName(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel,
                                                   const std::string& value2) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiChannelName,
                      midiReceiveChannel, value2);
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeInstrumentInputPadChanged(QObject* receiver, std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::instrumentInputPadChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeLineInputGainChanged(QObject* receiver,
                                                                                 std::function<void(int)> callback) {
    return manager().subscribe(&ConnectionManager::lineInputGainChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeMicInputGainChanged(QObject* receiver,
                                                                                std::function<void(int)> callback) {
    return manager().subscribe(&ConnectionManager::micInputGainChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribePlus45PhantomPowerChanged(QObject* receiver, std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::plus45PhantomPowerChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeLoop3LevelChanged(QObject* receiver,
                                                      std::function<void(vlx::GlobalSettings::Loop3Level)> callback) {
    return manager().subscribe(&ConnectionManager::loop3LevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeLoop4LevelChanged(QObject* receiver,
                                                      std::function<void(vlx::GlobalSettings::Loop4Level)> callback) {
    return manager().subscribe(&ConnectionManager::loop4LevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeOutput1Changed(QObject* receiver,
                                                   std::function<void(vlx::GlobalSettings::Outputs1)> callback) {
    return manager().subscribe(&ConnectionManager::output1Changed, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeOutput2Changed(QObject* receiver,
                                                   std::function<void(vlx::GlobalSettings::Outputs2)> callback) {
    return manager().subscribe(&ConnectionManager::output2Changed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeOutput1LevelChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::Outputs1Level)> callback) {
    return manager().subscribe(&ConnectionManager::output1LevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeOutput2LevelChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::Outputs2Level)> callback) {
    return manager().subscribe(&ConnectionManager::output2LevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeExpGlobalVolumeChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::ExpressionGlobalVolume)> callback) {
    return manager().subscribe(&ConnectionManager::expGlobalVolumeChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeExp1PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::Expression1Polarity)> callback) {
    return manager().subscribe(&ConnectionManager::exp1PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeExp2PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::Expression2Polarity)> callback) {
    return manager().subscribe(&ConnectionManager::exp2PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeExpToeSwitchChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::ExpressionToeSwitch)> callback) {
    return manager().subscribe(&ConnectionManager::expToeSwitchChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeAmpCtrl1PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::AmpControl1Polarity)> callback) {
    return manager().subscribe(&ConnectionManager::ampCtrl1PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeAmpCtrl2PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::AmpControl2Polarity)> callback) {
    return manager().subscribe(&ConnectionManager::ampCtrl2PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeReampModeActiveChanged(QObject* receiver,
                                                                                   std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::reampModeActiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeSampleRateChanged(QObject* receiver,
                                                      std::function<void(vlx::GlobalSettings::SampleRate)> callback) {
    return manager().subscribe(&ConnectionManager::sampleRateChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeMidiOutThruMergeChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOutThruMerge)> callback) {
    return manager().subscribe(&ConnectionManager::midiOutThruMergeChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeMidiReceiveChannelChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiReceiveChannel)> callback) {
    return manager().subscribe(&ConnectionManager::midiReceiveChannelChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeMidiTransmitClockChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return manager().subscribe(&ConnectionManager::midiTransmitClockChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeMidiReceiveClockChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiReceiveClock)> callback) {
    return manager().subscribe(&ConnectionManager::midiReceiveClockChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeMidiTransmitPCsChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return manager().subscribe(&ConnectionManager::midiTransmitPCsChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeMidiReceivePCsChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return manager().subscribe(&ConnectionManager::midiReceivePCsChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeMidiReceiveCCsChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return manager().subscribe(&ConnectionManager::midiReceiveCCsChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeMidiChannelNameChanged(QObject* receiver,
                                                           std::function<void(unsigned int, std::string)> callback) {
    return manager().subscribe(&ConnectionManager::midiChannelNameChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeAllMidiChannelNamesChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiChannelNames)> callback) {
    return manager().subscribe(&ConnectionManager::allMidiChannelNamesChanged, receiver, std::move(callback));
}

void ConnectionManagerSettings::setChannelGlobalEqState(vlx::MixerOutputID mixerOutputID, bool value2) {
    manager().request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setChannelGlobalEqState, mixerOutputID,
                      value2);
}

void ConnectionManagerSettings::setGlobalEqBandLevel(vlx::BVSGlobalEQBands bVSGlobalEQBands, float value2) {
    manager().request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setGlobalEqBandLevel, bVSGlobalEQBands,
                      value2);
}

void ConnectionManagerSettings::setGlobalEqOverallGain(float value) {
    manager().request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setGlobalEqOverallGain, value);
}

void ConnectionManagerSettings::setGlobalUserEq(vlx::UserEq userEq) {
    manager().request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setGlobalUserEq, userEq);
}

void ConnectionManagerSettings::saveGlobalUserEq(vlx::UserEq userEq) {
    manager().request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::saveGlobalUserEq, userEq);
}

void ConnectionManagerSettings::setUserEqName(vlx::UserEq userEq, const std::string& value2) {
    manager().request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setUserEqName, userEq, value2);
}

QMetaObject::Connection ConnectionManagerSettings::subscribeGlobalEqDisplayInfoChanged(
    QObject* receiver, std::function<void(GlobalEqBandLevels, float)> callback) {
    return manager().subscribe(&ConnectionManager::globalEqDisplayInfoChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeEqChannelStateChanged(QObject* receiver,
                                                          std::function<void(vlx::MixerOutputID, bool)> callback) {
    return manager().subscribe(&ConnectionManager::eqChannelStateChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeUserEqStateChanged(QObject* receiver, std::function<void(vlx::UserEq)> callback) {
    return manager().subscribe(&ConnectionManager::userEqStateChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeUserEqNamesChagned(
    QObject* receiver, std::function<void(std::string, std::string, std::string, std::string)> callback) {
    return manager().subscribe(&ConnectionManager::userEqNamesChagned, receiver, std::move(callback));
}

void ConnectionManagerSettings::setMasterVolume(float value) {
    manager().request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setMasterVolume, value);
}

void ConnectionManagerSettings::requestAllChannelsDisplayData() {
    manager().request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::requestAllChannelsDisplayData);
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeMasterVolumeLevelChanged(QObject* receiver, std::function<void(float)> callback) {
    return manager().subscribe(&ConnectionManager::masterVolumeLevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeHeadphoneOutputStateChanged(QObject* receiver,
                                                        std::function<void(bool, vlx::OutputType)> callback) {
    return subscribe(&ConnectionManager::headphoneOutputStateChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeOutput1StateChanged(QObject* receiver,
                                                std::function<void(bool, vlx::OutputType)> callback) {
    return subscribe(&ConnectionManager::output1StateChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeOutput2StateChanged(QObject* receiver,
                                                std::function<void(bool, vlx::OutputType)> callback) {
    return subscribe(&ConnectionManager::output2StateChanged, receiver, std::move(callback));
}

// IOutputAssignManager: all three flags every time, or none.

void ConnectionManager::enableOutput(vlx::OutputType type, vlx::OutputAssign assign) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.enableOutput1(assign.output1, type);
        stomp_->presetInterface.enableOutput2(assign.output2, type);
        stomp_->presetInterface.enableHeadphoneOutput(assign.headphone, type);
    }
}

void ConnectionManagerSettings::startChannelMetering() {
    if (manager().isDeviceConnected()) {
        manager().meterTimer_.start();
    }
}

void ConnectionManagerSettings::stopChannelMetering() {
    if (manager().isDeviceConnected()) {
        manager().meterTimer_.stop();
    }
}
