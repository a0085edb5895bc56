#pragma once

// Keeps the current preset's footswitch On/Off functions consistent with the effects-loop blocks.
// It follows the assignments as the footswitch assignment adapter reports them, remembers which
// On/Off functions switch a loop block, and when a loop block is removed from the chain (which
// disables the loop) sends each such function again without that block, or clears it when
// nothing else is left in it.
//
// Threading: GUI thread only; its slots are reached by automatic or queued connections, and the
// corrections go through the assignment adapter, whose SDK requests only queue work.

#include <unordered_map>
#include <utility>
#include <vector>

#include "Operations/ExpFtswAssignmentOperationsAdapter.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class PresetFootswitchAssignmentsValidator : public QObject {
    Q_OBJECT

public:
    // One correction: the On/Off function to set again, or nothing to clear the place.
    using Correction = std::pair<AssignmentSlot, std::optional<vlx::FtswOnOffFunction>>;

    using QObject::QObject;

    // Follows `adapter`'s footswitch signals from now on (null: none); the same adapter again
    // changes nothing.
    void setAssignmentsAdapter(ExpFtswAssignmentOperationsAdapter* adapter);

    void onAssignmentsChanged(const vlx::FootswitchAssignments& assignments);
    void onAssignmentChanged(AssignmentSlot slot, const vlx::FootswitchFunction& function);
    void onAssignmentCleared(AssignmentSlot slot);
    // Send the corrections after the removal of loop 1 or loop 2.
    void onFxLoop1Removed();
    void onFxLoop2Removed();

    // What the removal of loop `loop` (1 or 2) would send, in the order it would send it.
    std::vector<Correction> corrections(int loop) const;

private:
    void sendCorrections(int loop);

    QPointer<ExpFtswAssignmentOperationsAdapter> assignmentsAdapter_;
    std::vector<QMetaObject::Connection> adapterConnections_;
    std::unordered_map<AssignmentSlot, vlx::FtswOnOffFunction> fxLoop1Assignments_;
    std::unordered_map<AssignmentSlot, vlx::FtswOnOffFunction> fxLoop2Assignments_;
};
