// PresetFootswitchAssignmentsValidator: tracking the On/Off functions that name a loop block, and
// the corrections after a loop's removal.

#include "Operations/PresetFootswitchAssignmentsValidator.h"

#include <algorithm>
#include <cstdint>

#include "Core/FxLoopBlocks.h"

namespace {

// True when at least one target matches the loop block in both group name and node name. A
// function with no targets gives false.
bool names(const vlx::FtswOnOffFunction& function, const FxLoopBlockId& loop) {
    const std::string& group = nodeGroupName(loop.nodeId.group);
    return std::any_of(function.nodes.begin(), function.nodes.end(), [&](const vlx::FtswOnOffNode& target) {
        return target.groupId == group && target.nodeId == loop.nodeId.name;
    });
}

// The notifications come for any address and place the device names; only the 20 x 5 places
// the assignments hold can carry a function to correct.
bool isAssignmentPlace(AssignmentSlot slot) {
    // The cast to unsigned makes a negative address very large, so one upper bound rejects both
    // ends of the range. An address equal to addressCount is already outside.
    const auto address = static_cast<std::uint32_t>(slot.footswitchAddress);
    return address < vlx::FootswitchAssignments::addressCount &&
           slot.functionIndex < vlx::FootswitchAssignments::placeCount;
}

} // namespace

void PresetFootswitchAssignmentsValidator::setAssignmentsAdapter(ExpFtswAssignmentOperationsAdapter* adapter) {
    // The early return for a live adapter also asks for existing connections, so a repeated call
    // cannot subscribe twice. The held pointer is a QPointer and turns null when its adapter is
    // destroyed, so a new adapter that happens to get the same address still counts as different
    // and is connected.
    if (adapter == assignmentsAdapter_.data() && (adapter == nullptr || !adapterConnections_.empty())) {
        return;
    }
    // The old connections go first; otherwise the previous adapter would keep writing into the
    // same two maps.
    for (const QMetaObject::Connection& connection : adapterConnections_) {
        disconnect(connection);
    }
    adapterConnections_.clear();
    assignmentsAdapter_ = adapter;
    if (adapter == nullptr) {
        return;
    }
    using Adapter = ExpFtswAssignmentOperationsAdapter;
    using Self = PresetFootswitchAssignmentsValidator;
    adapterConnections_.push_back(
        connect(adapter, &Adapter::presetFootswitchAssignmentsChanged, this, &Self::onAssignmentsChanged));
    adapterConnections_.push_back(
        connect(adapter, &Adapter::presetFootswitchAssignmentChanged, this, &Self::onAssignmentChanged));
    adapterConnections_.push_back(
        connect(adapter, &Adapter::presetFootswitchAssignmentCleared, this, &Self::onAssignmentCleared));
}

// A full report replaces everything tracked. Both maps are emptied, then each function found goes
// through onAssignmentChanged, so full and single reports share one filter.
void PresetFootswitchAssignmentsValidator::onAssignmentsChanged(const vlx::FootswitchAssignments& assignments) {
    fxLoop1Assignments_.clear();
    fxLoop2Assignments_.clear();
    for (std::uint32_t address = 0; address < vlx::FootswitchAssignments::addressCount; ++address) {
        const auto footswitch = static_cast<vlx::FootswitchAddress>(address);
        const auto count = static_cast<std::uint32_t>(assignments.getFunctionCount(footswitch));
        for (std::uint32_t index = 0; index < count; ++index) {
            // A place without a function is skipped and the loop goes on, so a gap does not hide
            // the places after it.
            if (const auto function = assignments.getFunction(footswitch, index)) {
                onAssignmentChanged(AssignmentSlot{footswitch, index}, function->get());
            }
        }
    }
}

void PresetFootswitchAssignmentsValidator::onAssignmentChanged(AssignmentSlot slot,
                                                               const vlx::FootswitchFunction& function) {
    // The old entry is dropped before the new function is looked at. A place whose function
    // changed kind or no longer names the loop would otherwise stay tracked, and its outdated copy
    // would be sent at the next removal.
    onAssignmentCleared(slot);
    const auto* onOff = std::get_if<vlx::FtswOnOffFunction>(&function);
    if (onOff == nullptr || !isAssignmentPlace(slot)) {
        return;
    }
    // The two tests are independent: a function that switches both loops is stored in both maps,
    // since the removal of either loop must correct it.
    if (names(*onOff, FX_LOOP_1_BLOCK_ID)) {
        fxLoop1Assignments_[slot] = *onOff;
    }
    if (names(*onOff, FX_LOOP_2_BLOCK_ID)) {
        fxLoop2Assignments_[slot] = *onOff;
    }
}

void PresetFootswitchAssignmentsValidator::onAssignmentCleared(AssignmentSlot slot) {
    fxLoop1Assignments_.erase(slot);
    fxLoop2Assignments_.erase(slot);
}

// Works on copies and leaves the maps alone. With loop 1 removed, targets {loop 1, X} become {X}
// and are set again, while {loop 1} alone becomes empty and yields nullopt, which clears the
// place. Any `loop` other than 1 is taken as loop 2. The order is that of the unordered map, so
// callers cannot rely on a sequence by address.
std::vector<PresetFootswitchAssignmentsValidator::Correction>
PresetFootswitchAssignmentsValidator::corrections(int loop) const {
    const auto& tracked = loop == 1 ? fxLoop1Assignments_ : fxLoop2Assignments_;
    // Every target of the loop's node name goes, whatever its group.
    const std::string& loopName = (loop == 1 ? FX_LOOP_1_BLOCK_ID : FX_LOOP_2_BLOCK_ID).nodeId.name;
    std::vector<Correction> result;
    for (const auto& [slot, function] : tracked) {
        vlx::FtswOnOffFunction corrected = function;
        auto& targets = corrected.nodes;
        // The remaining targets keep their relative order, and repeated entries of the loop all go
        // in one pass.
        targets.erase(std::remove_if(targets.begin(), targets.end(),
                                     [&](const vlx::FtswOnOffNode& target) { return target.nodeId == loopName; }),
                      targets.end());
        result.emplace_back(slot, targets.empty() ? std::nullopt : std::make_optional(std::move(corrected)));
    }
    return result;
}

void PresetFootswitchAssignmentsValidator::sendCorrections(int loop) {
    // The maps follow when the adapter reports the changed or cleared assignments.
    for (const Correction& correction : corrections(loop)) {
        // Read again for each correction, because the QPointer becomes null if the adapter is
        // destroyed during the loop; the remaining corrections are then dropped. The loop runs
        // over its own result vector, so a report that changes the maps meanwhile does not disturb
        // it.
        ExpFtswAssignmentOperationsAdapter* adapter = assignmentsAdapter_.data();
        if (adapter == nullptr) {
            return;
        }
        if (correction.second) {
            adapter->setFootswitchAssignment(correction.first, vlx::FootswitchFunction{*correction.second}, false);
        } else {
            adapter->clearFootswitchAssignment(correction.first);
        }
    }
}

void PresetFootswitchAssignmentsValidator::onFxLoop1Removed() {
    sendCorrections(1);
}

void PresetFootswitchAssignmentsValidator::onFxLoop2Removed() {
    sendCorrections(2);
}
