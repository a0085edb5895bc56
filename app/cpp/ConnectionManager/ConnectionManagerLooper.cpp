// ConnectionManager: the looper and DAW-mode interfaces. Requests follow the common contract of
// ManagerInterfaces.h: while no device is connected they do nothing; subscriptions are queued
// connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManager::requestData() {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::requestData);
}

void ConnectionManager::setPosition(vlx::BVSLooperPosition bVSLooperPosition) {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::setPosition, bVSLooperPosition);
}

void ConnectionManager::setVolume(float value) {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::setVolume, value);
}

void ConnectionManager::incrementVolume() {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::incrementVolume);
}

void ConnectionManager::decrementVolume() {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::decrementVolume);
}

void ConnectionManager::setHighPassFc(float value) {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::setHighPassFc, value);
}

void ConnectionManager::setLowPassFc(float value) {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::setLowPassFc, value);
}

void ConnectionManager::recDub() {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::recDub);
}

void ConnectionManager::playStop() {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::playStop);
}

void ConnectionManager::oneShot() {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::oneShot);
}

void ConnectionManager::undo() {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::undo);
}

void ConnectionManager::halfSpeedToggle() {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::halfSpeedToggle);
}

void ConnectionManager::fwdRwdToggle() {
    request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::fwdRwdToggle);
}

QMetaObject::Connection
ConnectionManager::subscribeLooperDataChanged(QObject* receiver,
                                              std::function<void(vlx::LooperInterface::LooperData)> callback) {
    return subscribe(&ConnectionManager::looperDataChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeBvsLooperPositionChanged(QObject* receiver,
                                                     std::function<void(vlx::BVSLooperPosition)> callback) {
    return subscribe(&ConnectionManager::bvsLooperPositionChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModeClickChanged(QObject* receiver,
                                                                        std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModeClickChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModePreRollChanged(QObject* receiver,
                                                                          std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModePreRollChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModePunchInChanged(QObject* receiver,
                                                                          std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModePunchInChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModeLoopChanged(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModeLoopChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModeReturnToZeroChanged(QObject* receiver,
                                                                               std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModeReturnToZeroChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModeStopChanged(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModeStopChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModePlayChanged(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModePlayChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDawModeRecordChanged(QObject* receiver,
                                                                         std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::dawModeRecordChanged, receiver, std::move(callback));
}

// IDawModeManager: each key is one MIDI note on channel 0, notes 90 to 97.

void ConnectionManager::sendDawClick() {
    request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote90);
}

void ConnectionManager::sendDawPreRoll() {
    request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote91);
}

void ConnectionManager::sendDawPunchIn() {
    request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote92);
}

void ConnectionManager::sendDawLoop() {
    request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote93);
}

void ConnectionManager::sendDawReturnToZero(bool pressed) {
    request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote94, pressed);
}

void ConnectionManager::sendDawStop() {
    request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote95);
}

void ConnectionManager::sendDawPlay() {
    request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote96);
}

void ConnectionManager::sendDawRecord() {
    request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote97);
}
