// ConnectionManager: the input/output, global EQ, output mixer and output assignment interfaces.
// Requests follow the common contract of ManagerInterfaces.h: while no device is connected they do
// nothing; subscriptions are queued connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManager::setInstrumentInputPadActive(bool value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setInstrumentInputPadActive, value);
}

void ConnectionManager::setLineInputGain(int value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setLineInputGain, value);
}

void ConnectionManager::setMicInputGain(int value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMicInputGain, value);
}

void ConnectionManager::setPlus45PhantomPower(bool value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setPlus45PhantomPower, value);
}

void ConnectionManager::setLoop3Level(vlx::GlobalSettings::Loop3Level loop3Level) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setLoop3Level, loop3Level);
}

void ConnectionManager::setLoop4Level(vlx::GlobalSettings::Loop4Level loop4Level) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setLoop4Level, loop4Level);
}

void ConnectionManager::setOutputs1(vlx::GlobalSettings::Outputs1 outputs1) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setOutputs1, outputs1);
}

void ConnectionManager::setOutputs2(vlx::GlobalSettings::Outputs2 outputs2) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setOutputs2, outputs2);
}

void ConnectionManager::setOutputs1Level(vlx::GlobalSettings::Outputs1Level outputs1Level) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setOutputs1Level, outputs1Level);
}

void ConnectionManager::setOutputs2Level(vlx::GlobalSettings::Outputs2Level outputs2Level) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setOutputs2Level, outputs2Level);
}

void ConnectionManager::setExpressionGlobalVolume(vlx::GlobalSettings::ExpressionGlobalVolume expressionGlobalVolume) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setExpressionGlobalVolume,
            expressionGlobalVolume);
}

void ConnectionManager::setExpression1Polarity(vlx::GlobalSettings::Expression1Polarity expression1Polarity) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setExpression1Polarity, expression1Polarity);
}

void ConnectionManager::setExpression2Polarity(vlx::GlobalSettings::Expression2Polarity expression2Polarity) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setExpression2Polarity, expression2Polarity);
}

void ConnectionManager::setExpressionToeSwitch(vlx::GlobalSettings::ExpressionToeSwitch expressionToeSwitch) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setExpressionToeSwitch, expressionToeSwitch);
}

void ConnectionManager::setAmpControl1Polarity(vlx::GlobalSettings::AmpControl1Polarity ampControl1Polarity) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setAmpControl1Polarity, ampControl1Polarity);
}

void ConnectionManager::setAmpControl2Polarity(vlx::GlobalSettings::AmpControl2Polarity ampControl2Polarity) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setAmpControl2Polarity, ampControl2Polarity);
}

void ConnectionManager::setReampModeActive(bool value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setReampModeActive, value);
}

void ConnectionManager::setSampleRate(vlx::GlobalSettings::SampleRate sampleRate) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setSampleRate, sampleRate);
}

void ConnectionManager::setMidiOutThruMerge(vlx::GlobalSettings::MidiOutThruMerge midiOutThruMerge) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiOutThruMerge, midiOutThruMerge);
}

void ConnectionManager::setMidiReceiveChannel(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiReceiveChannel, midiReceiveChannel);
}

void ConnectionManager::setMidiSendClock(vlx::GlobalSettings::MidiOptions midiOptions) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiSendClock, midiOptions);
}

void ConnectionManager::setMidiReceiveClock(vlx::GlobalSettings::MidiReceiveClock midiReceiveClock) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiReceiveClock, midiReceiveClock);
}

void ConnectionManager::setMidiSendPresetControlChange(vlx::GlobalSettings::MidiOptions midiOptions) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiSendPresetControlChange, midiOptions);
}

void ConnectionManager::setMidiReceivePresetChange(vlx::GlobalSettings::MidiOptions midiOptions) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiReceivePresetChange, midiOptions);
}

void ConnectionManager::setMidiReceiveControlChange(vlx::GlobalSettings::MidiOptions midiOptions) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiReceiveControlChange, midiOptions);
}

void ConnectionManager::setMidiChannelName(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel,
                                           const std::string& value2) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setMidiChannelName, midiReceiveChannel,
            value2);
}

QMetaObject::Connection ConnectionManager::subscribeInstrumentInputPadChanged(QObject* receiver,
                                                                              std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::instrumentInputPadChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLineInputGainChanged(QObject* receiver,
                                                                         std::function<void(int)> callback) {
    return subscribe(&ConnectionManager::lineInputGainChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMicInputGainChanged(QObject* receiver,
                                                                        std::function<void(int)> callback) {
    return subscribe(&ConnectionManager::micInputGainChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribePlus45PhantomPowerChanged(QObject* receiver,
                                                                              std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::plus45PhantomPowerChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeLoop3LevelChanged(QObject* receiver,
                                              std::function<void(vlx::GlobalSettings::Loop3Level)> callback) {
    return subscribe(&ConnectionManager::loop3LevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeLoop4LevelChanged(QObject* receiver,
                                              std::function<void(vlx::GlobalSettings::Loop4Level)> callback) {
    return subscribe(&ConnectionManager::loop4LevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeOutput1Changed(QObject* receiver,
                                           std::function<void(vlx::GlobalSettings::Outputs1)> callback) {
    return subscribe(&ConnectionManager::output1Changed, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeOutput2Changed(QObject* receiver,
                                           std::function<void(vlx::GlobalSettings::Outputs2)> callback) {
    return subscribe(&ConnectionManager::output2Changed, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeOutput1LevelChanged(QObject* receiver,
                                                std::function<void(vlx::GlobalSettings::Outputs1Level)> callback) {
    return subscribe(&ConnectionManager::output1LevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeOutput2LevelChanged(QObject* receiver,
                                                std::function<void(vlx::GlobalSettings::Outputs2Level)> callback) {
    return subscribe(&ConnectionManager::output2LevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExpGlobalVolumeChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::ExpressionGlobalVolume)> callback) {
    return subscribe(&ConnectionManager::expGlobalVolumeChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExp1PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::Expression1Polarity)> callback) {
    return subscribe(&ConnectionManager::exp1PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExp2PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::Expression2Polarity)> callback) {
    return subscribe(&ConnectionManager::exp2PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExpToeSwitchChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::ExpressionToeSwitch)> callback) {
    return subscribe(&ConnectionManager::expToeSwitchChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeAmpCtrl1PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::AmpControl1Polarity)> callback) {
    return subscribe(&ConnectionManager::ampCtrl1PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeAmpCtrl2PolarityChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::AmpControl2Polarity)> callback) {
    return subscribe(&ConnectionManager::ampCtrl2PolarityChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeReampModeActiveChanged(QObject* receiver,
                                                                           std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::reampModeActiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSampleRateChanged(QObject* receiver,
                                              std::function<void(vlx::GlobalSettings::SampleRate)> callback) {
    return subscribe(&ConnectionManager::sampleRateChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMidiOutThruMergeChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiOutThruMerge)> callback) {
    return subscribe(&ConnectionManager::midiOutThruMergeChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMidiReceiveChannelChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiReceiveChannel)> callback) {
    return subscribe(&ConnectionManager::midiReceiveChannelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiTransmitClockChanged(QObject* receiver,
                                                     std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return subscribe(&ConnectionManager::midiTransmitClockChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMidiReceiveClockChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiReceiveClock)> callback) {
    return subscribe(&ConnectionManager::midiReceiveClockChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiTransmitPCsChanged(QObject* receiver,
                                                   std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return subscribe(&ConnectionManager::midiTransmitPCsChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiReceivePCsChanged(QObject* receiver,
                                                  std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return subscribe(&ConnectionManager::midiReceivePCsChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiReceiveCCsChanged(QObject* receiver,
                                                  std::function<void(vlx::GlobalSettings::MidiOptions)> callback) {
    return subscribe(&ConnectionManager::midiReceiveCCsChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiChannelNameChanged(QObject* receiver,
                                                   std::function<void(unsigned int, std::string)> callback) {
    return subscribe(&ConnectionManager::midiChannelNameChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeAllMidiChannelNamesChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::MidiChannelNames)> callback) {
    return subscribe(&ConnectionManager::allMidiChannelNamesChanged, receiver, std::move(callback));
}

void ConnectionManager::setChannelGlobalEqState(vlx::MixerOutputID mixerOutputID, bool value2) {
    request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setChannelGlobalEqState, mixerOutputID, value2);
}

void ConnectionManager::setGlobalEqBandLevel(vlx::BVSGlobalEQBands bVSGlobalEQBands, float value2) {
    request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setGlobalEqBandLevel, bVSGlobalEQBands, value2);
}

void ConnectionManager::setGlobalEqOverallGain(float value) {
    request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setGlobalEqOverallGain, value);
}

void ConnectionManager::setGlobalUserEq(vlx::UserEq userEq) {
    request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setGlobalUserEq, userEq);
}

void ConnectionManager::saveGlobalUserEq(vlx::UserEq userEq) {
    request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::saveGlobalUserEq, userEq);
}

void ConnectionManager::setUserEqName(vlx::UserEq userEq, const std::string& value2) {
    request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setUserEqName, userEq, value2);
}

QMetaObject::Connection
ConnectionManager::subscribeGlobalEqDisplayInfoChanged(QObject* receiver,
                                                       std::function<void(GlobalEqBandLevels, float)> callback) {
    return subscribe(&ConnectionManager::globalEqDisplayInfoChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeEqChannelStateChanged(QObject* receiver,
                                                  std::function<void(vlx::MixerOutputID, bool)> callback) {
    return subscribe(&ConnectionManager::eqChannelStateChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeUserEqStateChanged(QObject* receiver,
                                                                       std::function<void(vlx::UserEq)> callback) {
    return subscribe(&ConnectionManager::userEqStateChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeUserEqNamesChagned(
    QObject* receiver, std::function<void(std::string, std::string, std::string, std::string)> callback) {
    return subscribe(&ConnectionManager::userEqNamesChagned, receiver, std::move(callback));
}

void ConnectionManager::setMasterVolume(float value) {
    request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::setMasterVolume, value);
}

void ConnectionManager::requestAllChannelsDisplayData() {
    request(&vlx::BrevikStomp::mixerInterface, &vlx::MixerInterface::requestAllChannelsDisplayData);
}

QMetaObject::Connection ConnectionManager::subscribeMasterVolumeLevelChanged(QObject* receiver,
                                                                             std::function<void(float)> callback) {
    return subscribe(&ConnectionManager::masterVolumeLevelChanged, receiver, std::move(callback));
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
