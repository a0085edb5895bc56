// ConnectionManager: the footswitch and expression-pedal assignment interfaces, which hand every
// request to the assignment adapter and subscribe the models to its signals. The adapter tests
// for a connected device itself; the footswitches' MIDI messages go to the SDK as plain requests.

#include "ConnectionManager/ConnectionManagerPrivate.h"

QMetaObject::Connection
ConnectionManager::subscribeAssignmentsModifiedFromAnotherDevice(QObject* receiver, std::function<void()> callback) {
    return subscribe(&ExpFtswAssignmentOperationsAdapter::assignmentsModifiedFromAnotherDevice, receiver,
                     std::move(callback));
}

void ConnectionManager::addExpPedalAssignment(vlx::ExpPedalType pedal, const vlx::ExpressionPedalFunction& function) {
    assignmentAdapter_.addExpPedalAssignment(pedal, function);
}

void ConnectionManager::changeExpPedalAssignment(ExpPedalAssignmentSlot slot,
                                                 const vlx::ExpressionPedalFunction& function) {
    assignmentAdapter_.changeExpPedalAssignment(slot, function);
}

void ConnectionManager::removeExpPedalAssignment(ExpPedalAssignmentSlot slot) {
    assignmentAdapter_.removeExpPedalAssignment(slot);
}

QMetaObject::Connection
ConnectionManager::subscribeExpPedalAssignmentsUpdated(QObject* receiver,
                                                       std::function<void(vlx::ExpPedalAssignments)> callback) {
    return subscribe(&ExpFtswAssignmentOperationsAdapter::expPedalAssignmentsUpdated, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExpPedalAssignmentAdded(
    QObject* receiver, std::function<void(vlx::ExpPedalType, vlx::ExpressionPedalFunction)> callback) {
    return subscribe(&ExpFtswAssignmentOperationsAdapter::expPedalAssignmentAdded, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExpPedalAssignmentChanged(
    QObject* receiver, std::function<void(ExpPedalAssignmentSlot, vlx::ExpressionPedalFunction)> callback) {
    return subscribe(&ExpFtswAssignmentOperationsAdapter::expPedalAssignmentChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeExpPedalAssignmentRemoved(QObject* receiver,
                                                      std::function<void(ExpPedalAssignmentSlot)> callback) {
    return subscribe(&ExpFtswAssignmentOperationsAdapter::expPedalAssignmentRemoved, receiver, std::move(callback));
}

void ConnectionManager::setFootswitchAssignment(AssignmentSlot slot, const vlx::FootswitchFunction& function,
                                                bool swap) {
    assignmentAdapter_.setFootswitchAssignment(slot, function, swap);
}

void ConnectionManager::clearFootswitchAssignment(AssignmentSlot slot) {
    assignmentAdapter_.clearFootswitchAssignment(slot);
}

QMetaObject::Connection ConnectionManager::subscribePresetFootswitchAssignmentsChanged(
    QObject* receiver, std::function<void(vlx::FootswitchAssignments)> callback) {
    return subscribe(&ExpFtswAssignmentOperationsAdapter::presetFootswitchAssignmentsChanged, receiver,
                     std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribePresetFootswitchAssignmentChanged(
    QObject* receiver, std::function<void(AssignmentSlot, vlx::FootswitchFunction)> callback) {
    return subscribe(&ExpFtswAssignmentOperationsAdapter::presetFootswitchAssignmentChanged, receiver,
                     std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribePresetFootswitchAssignmentCleared(QObject* receiver,
                                                              std::function<void(AssignmentSlot)> callback) {
    return subscribe(&ExpFtswAssignmentOperationsAdapter::presetFootswitchAssignmentCleared, receiver,
                     std::move(callback));
}

void ConnectionManager::sendMidiCCMessage(unsigned int channel, unsigned int cc, unsigned int value) {
    request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendMidiCCMessage, channel, cc, value);
}

void ConnectionManager::sendMidiPCMessage(unsigned int channel, unsigned int value) {
    request(&vlx::BrevikStomp::midiInterface, &vlx::MidiInterface::sendMidiPCMessage, channel, value);
}
