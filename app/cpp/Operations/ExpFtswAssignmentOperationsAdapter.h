#pragma once

// The one place where the application changes and follows the footswitch and expression-pedal
// assignments of the current preset on the device.
//
// What it does: turns each assignment request into a call of the SDK's preset interface; re-emits
// the SDK's assignment notifications as Qt signals; reports, through
// assignmentsModifiedFromAnotherDevice, changes that no request of this application caused; maps
// the FX-loop blocks' group between the device ("FxLoop") and the application ("G1") in on/off
// functions; and rewrites the stored assignments when a block of the chain gets a new node id.
//
// Threading contract.
// - Requests, the refresh requests and setDevice are called on the GUI thread (the SDK's request
//   queue has the GUI thread as its only producer).
// - The SDK notifications run the handlers on the SDK worker thread; the signals are emitted
//   there, so receivers connect with queued (or automatic) connections.
// - setDevice and the destructor return only once no handler of the device left behind runs any
//   more, so that none writes to the state of the next device or to a destroyed adapter.
// - replaceNodeIdInAssignments may be called on either thread; its requests are always issued on
//   the GUI thread, in order.
// - The state shared by both threads (pending requests, the three flags, the snapshots and the
//   current pedal assignments) is guarded by one mutex, held for short sections only and never
//   while a signal is emitted or an SDK call is made.
//
// Own-change accounting. Every request sent leaves one pending entry; each incremental event from
// the device (added, changed, removed, set, cleared) takes one entry away. An incremental event
// that finds none is a foreign change, unless a chain change of the device put the detection on
// hold (it resumes with the next 500 ms tick of the hold timer or a preset load). Only the number
// of pending entries matters. A change of device (connect, disconnect, another core object)
// starts the accounting afresh: answers owed by the old device never arrive.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "Core/ConnectionTypes.h"

#include <QObject>
#include <QTimer>

namespace vlx {
class BrevikStomp;
} // namespace vlx

class ExpFtswAssignmentOperationsAdapter : public QObject {
    Q_OBJECT

public:
    // Period of the timer that ends a hold of the foreign-change detection.
    static constexpr int kForeignChangeHoldMs = 500;

    // GUI thread.
    ExpFtswAssignmentOperationsAdapter();
    ~ExpFtswAssignmentOperationsAdapter() override;

    // Binds to the core object of a connected device, or to none (null). A new pointer drops the
    // subscriptions to the old one, resets the pending requests and the three flags, and, for a
    // core object, subscribes its 13 preset-interface notifications. The same pointer again does
    // nothing. The snapshots and the current pedal assignments are kept. GUI thread.
    void setDevice(vlx::BrevikStomp* device);

    // Requests. Without a device each does nothing at all. The function is the adapter's own
    // copy: the FX-loop group is mapped on it, never on the caller's. GUI thread.
    void addExpPedalAssignment(vlx::ExpPedalType pedal, vlx::ExpressionPedalFunction function);
    void changeExpPedalAssignment(ExpPedalAssignmentSlot slot, vlx::ExpressionPedalFunction function);
    void removeExpPedalAssignment(ExpPedalAssignmentSlot slot);
    void setFootswitchAssignment(AssignmentSlot slot, vlx::FootswitchFunction function, bool swap);
    void clearFootswitchAssignment(AssignmentSlot slot);

    // Asks the SDK for the full assignments. With notify false the next full update of that kind
    // refreshes the snapshot without a signal. GUI thread.
    void requestExpPedalAssignments(bool notify);
    void requestFootswitchAssignments(bool notify);

    // Points the stored assignments of the block (groupId, oldNodeId) at newNodeId and sends every
    // affected footswitch and pedal again: footswitches 0 to 19 first, then the pedals in the
    // order toe switch, expression 1, expression 2, MIDI expression 1, MIDI expression 2. Equal
    // ids send the affected assignments back unchanged. groupId is in the application's form.
    // Any thread: called elsewhere than on the GUI thread, the whole rewrite is handed to it.
    void replaceNodeIdInAssignments(const std::string& groupId, const std::string& oldNodeId,
                                    const std::string& newNodeId);

    // Views of the state, for the connection manager's wiring and for tests. Any thread.
    std::size_t pendingRequestCount() const;
    bool isHoldingForeignChanges() const;
    vlx::FootswitchAssignments footswitchSnapshot() const;
    vlx::ExpPedalAssignments expPedalSnapshot() const;
    vlx::ExpPedalAssignments expPedalAssignments() const;

Q_SIGNALS:
    void expPedalAssignmentsUpdated(vlx::ExpPedalAssignments);
    void expPedalAssignmentChanged(ExpPedalAssignmentSlot, vlx::ExpressionPedalFunction);
    void expPedalAssignmentAdded(vlx::ExpPedalType, vlx::ExpressionPedalFunction);
    void expPedalAssignmentRemoved(ExpPedalAssignmentSlot);
    void presetFootswitchAssignmentsChanged(vlx::FootswitchAssignments);
    void presetFootswitchAssignmentChanged(AssignmentSlot, vlx::FootswitchFunction);
    void presetFootswitchAssignmentCleared(AssignmentSlot);
    void assignmentsModifiedFromAnotherDevice();

private:
    // One request sent and not yet answered by an incremental event. Only their number counts;
    // the fields say what was asked, for a reader in a debugger.
    struct PendingAssignmentRequest {
        std::int32_t place = 0;  // footswitch address or pedal; 0 for an add
        std::uint32_t index = 0; // function index; 0 for an add
        std::uint8_t kind = 0;   // 0 footswitch requests and pedal adds, 1 pedal changes and removals
    };
    struct Subscriptions;

    // The handlers of the SDK notifications; SDK worker thread.
    void onExpPedalAssignmentsUpdated(vlx::ExpPedalAssignments assignments);
    void onExpPedalAssignmentChanged(vlx::ExpPedalType pedal, int index, vlx::ExpressionPedalFunction function);
    void onExpPedalAssignmentAdded(vlx::ExpPedalType pedal, vlx::ExpressionPedalFunction function);
    void onExpPedalAssignmentRemoved(vlx::ExpPedalType pedal, int index);
    void onFootswitchAssignmentsChanged(vlx::FootswitchAssignments assignments);
    void onFootswitchAssignmentChanged(vlx::FootswitchAddress address, unsigned int index,
                                       vlx::FootswitchFunction function);
    void onFootswitchAssignmentCleared(vlx::FootswitchAddress address, unsigned int index);
    void holdForeignChangeDetection();
    void onPresetLoaded();

    // Takes one pending entry, or reports a foreign change unless held. Runs first in every
    // incremental event. Takes the state lock itself.
    void consumeOwnRequest();
    void addPendingRequest(PendingAssignmentRequest request);

    // The two halves of the rewrite; GUI thread.
    void replaceNodeIdInFootswitchAssignments(const std::string& groupId, const std::string& oldNodeId,
                                              const std::string& newNodeId);
    void replaceNodeIdInExpPedalAssignments(const std::string& groupId, const std::string& oldNodeId,
                                            const std::string& newNodeId);

    // Written and read on the GUI thread only.
    vlx::BrevikStomp* device_ = nullptr;
    std::unique_ptr<Subscriptions> subscriptions_;
    // Lives on the GUI thread: started only by a task posted there; each timeout clears the hold.
    QTimer foreignChangeTimer_;

    mutable std::mutex stateMutex_; // guards everything below
    vlx::FootswitchAssignments footswitchSnapshot_;
    vlx::ExpPedalAssignments expPedalSnapshot_;
    vlx::ExpPedalAssignments expPedalAssignments_;
    std::deque<PendingAssignmentRequest> pendingRequests_;
    bool holdForeignChanges_ = false;
    bool notifyExpPedalUpdate_ = true;
    bool notifyFootswitchUpdate_ = true;
};
