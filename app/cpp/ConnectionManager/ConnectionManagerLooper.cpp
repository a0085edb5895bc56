// ConnectionManagerLooper: the looper and DAW-mode interfaces. Requests follow the common contract of
// ManagerInterfaces.h: while no device is connected they do nothing; subscriptions are queued
// connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManagerLooper::requestData() {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::requestData);
}

void ConnectionManagerLooper::setPosition(vlx::BVSLooperPosition bVSLooperPosition) {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::setPosition, bVSLooperPosition);
}

void ConnectionManagerLooper::setVolume(float value) {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::setVolume, value);
}

void ConnectionManagerLooper::incrementVolume() {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::incrementVolume);
}

void ConnectionManagerLooper::decrementVolume() {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::decrementVolume);
}

void ConnectionManagerLooper::setHighPassFc(float value) {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::setHighPassFc, value);
}

void ConnectionManagerLooper::setLowPassFc(float value) {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::setLowPassFc, value);
}

void ConnectionManagerLooper::recDub() {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::recDub);
}

void ConnectionManagerLooper::playStop() {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::playStop);
}

void ConnectionManagerLooper::oneShot() {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::oneShot);
}

void ConnectionManagerLooper::undo() {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::undo);
}

void ConnectionManagerLooper::halfSpeedToggle() {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::halfSpeedToggle);
}

void ConnectionManagerLooper::fwdRwdToggle() {
    manager().request(&vlx::BrevikStomp::looperInterface, &vlx::LooperInterface::fwdRwdToggle);
}

QMetaObject::Connection
ConnectionManagerLooper::subscribeLooperDataChanged(QObject* receiver,
                                                    std::function<void(vlx::LooperData)> callback) {
    return manager().subscribe(&ConnectionManager::looperDataChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerLooper::subscribeBvsLooperPositionChanged(QObject* receiver,
                                                           std::function<void(vlx::BVSLooperPosition)> callback) {
    return manager().subscribe(&ConnectionManager::bvsLooperPositionChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerLooper::subscribeDawModeClickChanged(QObject* receiver,
                                                                              std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::dawModeClickChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerLooper::subscribeDawModePreRollChanged(QObject* receiver,
                                                                                std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::dawModePreRollChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerLooper::subscribeDawModePunchInChanged(QObject* receiver,
                                                                                std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::dawModePunchInChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerLooper::subscribeDawModeLoopChanged(QObject* receiver,
                                                                             std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::dawModeLoopChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerLooper::subscribeDawModeReturnToZeroChanged(QObject* receiver, std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::dawModeReturnToZeroChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerLooper::subscribeDawModeStopChanged(QObject* receiver,
                                                                             std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::dawModeStopChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerLooper::subscribeDawModePlayChanged(QObject* receiver,
                                                                             std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::dawModePlayChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerLooper::subscribeDawModeRecordChanged(QObject* receiver,
                                                                               std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::dawModeRecordChanged, receiver, std::move(callback));
}

// IDawModeManager: each key is one MIDI note on channel 0, notes 90 to 97.

void ConnectionManagerLooper::sendDawClick() {
    manager().request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote90);
}

void ConnectionManagerLooper::sendDawPreRoll() {
    manager().request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote91);
}

void ConnectionManagerLooper::sendDawPunchIn() {
    manager().request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote92);
}

void ConnectionManagerLooper::sendDawLoop() {
    manager().request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote93);
}

void ConnectionManagerLooper::sendDawReturnToZero(bool pressed) {
    manager().request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote94, pressed);
}

void ConnectionManagerLooper::sendDawStop() {
    manager().request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote95);
}

void ConnectionManagerLooper::sendDawPlay() {
    manager().request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote96);
}

void ConnectionManagerLooper::sendDawRecord() {
    manager().request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendDawNote97);
}

ConnectionManager& ConnectionManagerLooper::manager() {
    return static_cast<ConnectionManager&>(*this);
}

const ConnectionManager& ConnectionManagerLooper::manager() const {
    return static_cast<const ConnectionManager&>(*this);
}
