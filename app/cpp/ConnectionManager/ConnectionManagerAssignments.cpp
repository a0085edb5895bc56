// ConnectionManager: the footswitch and expression-pedal assignment interfaces, which hand every
// request to the assignment adapter and subscribe the models to its signals. The adapter tests
// for a connected device itself; the footswitches' MIDI messages go to the SDK as plain requests.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <utility>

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

void ConnectionManager::setFootswitchAssignment(AssignmentSlot slot, const vlx::FootswitchFunction& function,
                                                bool swap) {
    assignmentAdapter_.setFootswitchAssignment(slot, function, swap);
}

void ConnectionManager::clearFootswitchAssignment(AssignmentSlot slot) {
    assignmentAdapter_.clearFootswitchAssignment(slot);
}

// The rows of ConnectionManagerAssignments.table, in this unit so that it reads the SDK headers once.
#include "ConnectionManager/ConnectionManagerAssignmentsTable.inc"
