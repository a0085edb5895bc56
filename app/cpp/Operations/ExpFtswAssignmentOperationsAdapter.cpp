// ExpFtswAssignmentOperationsAdapter: the requests and their own-change accounting, the SDK
// notification handlers, the FX-loop group mapping, and the rewrite of the stored assignments
// after a node id change.

#include "source/Core/BrevikStomp.h"
#include "dsp4-utility/Signal.h"

#include "Operations/ExpFtswAssignmentOperationsAdapter.h"

#include <array>
#include <memory>
#include <mutex>
#include <utility>
#include <variant>
#include <vector>

#include <QPointer>
#include <QThread>

#include "Constants/AppConstantTables.h"
#include "Core/Application.h"
#include "Core/FxLoopBlocks.h"

namespace {

// A slot that the worker thread is already calling finishes its call after a disconnect. The
// gate lets the adapter wait for such a call before a change of device or its own destruction:
// each handler runs inside the gate's lock, and a closed gate lets no handler in. Recursive, so
// that a notification raised on the GUI thread may change the device from within a handler.
struct HandlerGate {
    std::recursive_mutex mutex;
    bool open = true;
};

} // namespace

// The live connections to one device's SDK signals, together with the gate their handlers share.
// Each handler holds its own reference to the gate, so a late call still finds a valid mutex after
// this struct has moved on to another gate or has been destroyed.
struct ExpFtswAssignmentOperationsAdapter::Subscriptions {
    std::vector<vlx::ScopedConnection> connections;
    std::shared_ptr<HandlerGate> gate = std::make_shared<HandlerGate>();

    // Ends every subscription and returns once none of their handlers runs any more.
    void end() {
        // Disconnecting comes first so that no new call starts. Taking the lock then waits for a
        // call in progress, and closing the gate turns away one that had started but not yet
        // reached the lock. When this runs inside a handler on the same thread, the recursive lock
        // does not wait.
        connections.clear();
        {
            std::lock_guard<std::recursive_mutex> lock(gate->mutex);
            gate->open = false;
        }
        // The next device's handlers need an open gate, while the old one must stay closed for
        // latecomers, so it is replaced and not reopened.
        gate = std::make_shared<HandlerGate>();
    }
};

namespace {

using constant_tables::fxLoopAppGroupName;
using constant_tables::fxLoopDeviceGroupName;

// Indices below this count are cast to FootswitchAddress, so the addresses must be numbered from 0
// without gaps.
constexpr std::size_t kFootswitchAddressCount = vlx::FootswitchAssignments::addressCount;
constexpr std::array<vlx::ExpPedalType, 5> kAllPedals{vlx::ExpPedalType::Exp1, vlx::ExpPedalType::Exp2,
                                                      vlx::ExpPedalType::ExpMidi1, vlx::ExpPedalType::ExpMidi2,
                                                      vlx::ExpPedalType::ToeSwitch};
// The order in which the rewrite goes over the pedals: the toe switch first, as the device lists it.
constexpr std::array<vlx::ExpPedalType, 5> kRewritePedalOrder{vlx::ExpPedalType::ToeSwitch, vlx::ExpPedalType::Exp1,
                                                              vlx::ExpPedalType::Exp2, vlx::ExpPedalType::ExpMidi1,
                                                              vlx::ExpPedalType::ExpMidi2};

// Pedal numbers arrive from the SDK in notifications and are tested before they are used to reach
// a stored list. The range test relies on ToeSwitch having the highest number: a pedal type
// numbered after it would be treated as unknown.
bool isKnownPedal(vlx::ExpPedalType pedal) {
    const auto number = static_cast<std::int32_t>(pedal);
    return number >= 0 && number <= static_cast<std::int32_t>(vlx::ExpPedalType::ToeSwitch);
}

bool isFxLoopNodeId(const std::string& nodeId) {
    return nodeId == FX_LOOP_1_BLOCK_ID.nodeId.name || nodeId == FX_LOOP_2_BLOCK_ID.nodeId.name;
}

// Only on/off functions name the FX-loop blocks by group; parameter functions keep theirs.
void setExpPedalFunctionFxLoopGroup(vlx::ExpressionPedalFunction& function, const std::string& groupId) {
    if (auto* onOff = std::get_if<vlx::ExpOnOffFunction>(&function);
        onOff != nullptr && isFxLoopNodeId(onOff->nodeId)) {
        onOff->groupId = groupId;
    }
}

void setFootswitchFunctionFxLoopGroup(vlx::FootswitchFunction& function, const std::string& groupId) {
    if (auto* onOff = std::get_if<vlx::FtswOnOffFunction>(&function)) {
        // One function can switch several nodes. Each entry is judged by itself, so other blocks
        // in the same function keep their group.
        for (vlx::FtswOnOffNode& node : onOff->nodes) {
            if (isFxLoopNodeId(node.nodeId)) {
                node.groupId = groupId;
            }
        }
    }
}

// The FX-loop blocks have one group name for the device and one for the app. Full lists are
// converted here on arrival, so that the stored copies and the emitted signals use the app's name;
// the requests convert back on the way out. Each function is copied, changed and written back at
// the same index, which keeps count and order.
void mapInbound(vlx::ExpPedalAssignments& assignments) {
    for (vlx::ExpPedalType pedal : kAllPedals) {
        for (unsigned int index = 0; index < assignments.getFunctionCount(pedal); ++index) {
            vlx::ExpressionPedalFunction function = *assignments.getFunction(pedal, index);
            setExpPedalFunctionFxLoopGroup(function, fxLoopAppGroupName);
            assignments.changeFunction(pedal, index, function);
        }
    }
}

void mapInbound(vlx::FootswitchAssignments& assignments) {
    for (std::size_t address = 0; address < kFootswitchAddressCount; ++address) {
        const auto footswitch = static_cast<vlx::FootswitchAddress>(address);
        for (unsigned int index = 0; index < assignments.getFunctionCount(footswitch); ++index) {
            vlx::FootswitchFunction function = assignments.getFunction(footswitch, index)->get();
            setFootswitchFunctionFxLoopGroup(function, fxLoopAppGroupName);
            assignments.setFunction(footswitch, index, function);
        }
    }
}

// Whether a function points at the node (group, node id); exact comparisons.
bool refersTo(const vlx::FootswitchFunction& function, const std::string& groupId, const std::string& nodeId) {
    // An on/off function matches as soon as one of its nodes does. A function that is neither
    // on/off nor parameter change matches nothing and is therefore left alone by the rewrite.
    if (const auto* onOff = std::get_if<vlx::FtswOnOffFunction>(&function)) {
        for (const vlx::FtswOnOffNode& node : onOff->nodes) {
            if (node.groupId == groupId && node.nodeId == nodeId) {
                return true;
            }
        }
        return false;
    }
    if (const auto* parameter = std::get_if<vlx::FtswParameterChangeFunction>(&function)) {
        return parameter->groupId == groupId && parameter->nodeId == nodeId;
    }
    return false;
}

bool refersTo(const vlx::ExpressionPedalFunction& function, const std::string& groupId, const std::string& nodeId) {
    if (const auto* onOff = std::get_if<vlx::ExpOnOffFunction>(&function)) {
        return onOff->groupId == groupId && onOff->nodeId == nodeId;
    }
    if (const auto* parameter = std::get_if<vlx::ExpParamFunction>(&function)) {
        return parameter->groupId == groupId && parameter->nodeId == nodeId;
    }
    return false;
}

// An on/off function moves only its first entry on the node: a second entry on the same node is
// left as the user made it.
void retarget(vlx::FootswitchFunction& function, const std::string& groupId, const std::string& oldNodeId,
              const std::string& newNodeId) {
    if (auto* onOff = std::get_if<vlx::FtswOnOffFunction>(&function)) {
        for (vlx::FtswOnOffNode& node : onOff->nodes) {
            if (node.groupId == groupId && node.nodeId == oldNodeId) {
                node.nodeId = newNodeId;
                return;
            }
        }
    } else if (auto* parameter = std::get_if<vlx::FtswParameterChangeFunction>(&function)) {
        if (parameter->groupId == groupId && parameter->nodeId == oldNodeId) {
            parameter->nodeId = newNodeId;
        }
    }
}

// Overwrites the node id without looking at the old one, so the caller must have checked the
// function with refersTo() first. The footswitch overload above does its own comparison.
void retarget(vlx::ExpressionPedalFunction& function, const std::string& newNodeId) {
    if (auto* onOff = std::get_if<vlx::ExpOnOffFunction>(&function)) {
        onOff->nodeId = newNodeId;
    } else if (auto* parameter = std::get_if<vlx::ExpParamFunction>(&function)) {
        parameter->nodeId = newNodeId;
    }
}

// The handlers run on the SDK worker thread, inside `gate`: nothing may escape into it. The
// adapter reports nothing (the only realistic failure is memory), so a failed event is dropped.
template <typename Handler> auto guarded(const std::shared_ptr<HandlerGate>& gate, Handler handler) {
    // The gate is captured as a shared pointer, so the lock and the flag outlive the adapter. The
    // lock is held for the whole handler, including slots connected directly to its signals: such
    // code must not wait for the GUI thread, which may itself be waiting in Subscriptions::end().
    return [gate, handler](auto&&... args) {
        std::lock_guard<std::recursive_mutex> lock(gate->mutex);
        // Tested under the lock: a call held up there while end() ran sees the closed gate and
        // does not touch the adapter.
        if (!gate->open) {
            return;
        }
        try {
            handler(std::forward<decltype(args)>(args)...);
        } catch (...) {
        }
    };
}

} // namespace

ExpFtswAssignmentOperationsAdapter::ExpFtswAssignmentOperationsAdapter()
    : subscriptions_(std::make_unique<Subscriptions>()) {
    // The signals carry their values across threads.
    registerConnectionMetaTypes();
    foreignChangeTimer_.setInterval(kForeignChangeHoldMs);
    foreignChangeTimer_.setTimerType(Qt::PreciseTimer);
    // Once started, the timer goes on ticking and clears the flag each time, which changes nothing
    // when no hold is on.
    foreignChangeTimer_.setSingleShot(false);
    connect(
        &foreignChangeTimer_, &QTimer::timeout, this,
        [this] {
            std::lock_guard<std::mutex> lock(stateMutex_);
            holdForeignChanges_ = false;
        },
        Qt::QueuedConnection);
}

ExpFtswAssignmentOperationsAdapter::~ExpFtswAssignmentOperationsAdapter() {
    // The subscriptions end, and a handler still running finishes, before the state they write
    // goes away.
    subscriptions_->end();
}

void ExpFtswAssignmentOperationsAdapter::setDevice(vlx::BrevikStomp* device) {
    if (device == device_) {
        return;
    }
    // Comes before the state is reset below; otherwise a late handler of the old device could
    // still use up requests or notify flags meant for the new one.
    subscriptions_->end();
    device_ = device;
    {
        // Answers owed by the old device never come: left pending, they would swallow the first
        // foreign changes of the next one.
        std::lock_guard<std::mutex> lock(stateMutex_);
        pendingRequests_.clear();
        holdForeignChanges_ = false;
        // A silent request that the old device has not answered must not mute the first full list
        // of the new one.
        notifyExpPedalUpdate_ = true;
        notifyFootswitchUpdate_ = true;
    }
    if (device == nullptr) {
        return;
    }
    vlx::PresetInterface& preset = device->presetInterface;
    auto& connections = subscriptions_->connections;
    // Fetched after end(), which has just put an open gate in place; handlers bound to the earlier
    // one would do nothing.
    const std::shared_ptr<HandlerGate>& gate = subscriptions_->gate;
    connections.emplace_back(preset.expPedalAssignmentsUpdated.connect(guarded(
        gate, [this](vlx::ExpPedalAssignments assignments) { onExpPedalAssignmentsUpdated(std::move(assignments)); })));
    connections.emplace_back(preset.expPedalAssignmentChanged.connect(
        guarded(gate, [this](vlx::ExpPedalType pedal, int index, vlx::ExpressionPedalFunction function) {
            onExpPedalAssignmentChanged(pedal, index, std::move(function));
        })));
    connections.emplace_back(preset.expPedalAssignmentAdded.connect(
        guarded(gate, [this](vlx::ExpPedalType pedal, vlx::ExpressionPedalFunction function) {
            onExpPedalAssignmentAdded(pedal, std::move(function));
        })));
    connections.emplace_back(preset.expPedalAssignmentRemoved.connect(
        guarded(gate, [this](vlx::ExpPedalType pedal, int index) { onExpPedalAssignmentRemoved(pedal, index); })));
    connections.emplace_back(
        preset.footswitchAssignmentsChanged.connect(guarded(gate, [this](vlx::FootswitchAssignments assignments) {
            onFootswitchAssignmentsChanged(std::move(assignments));
        })));
    connections.emplace_back(preset.footswitchAssignmentChanged.connect(
        guarded(gate, [this](vlx::FootswitchAddress address, unsigned int index, vlx::FootswitchFunction function) {
            onFootswitchAssignmentChanged(address, index, std::move(function));
        })));
    connections.emplace_back(preset.footswitchAssignmentCleared.connect(
        guarded(gate, [this](vlx::FootswitchAddress address, unsigned int index) {
            onFootswitchAssignmentCleared(address, index);
        })));
    // The generic lambda takes whatever arguments a signal has, so one handler serves all five
    // signals below.
    const auto hold = guarded(gate, [this](auto&&...) { holdForeignChangeDetection(); });
    connections.emplace_back(preset.nodeReplaced.connect(hold));
    connections.emplace_back(preset.nodeMoved.connect(hold));
    connections.emplace_back(preset.nodeRemoved.connect(hold));
    connections.emplace_back(preset.fxLoop1EnableChanged.connect(hold));
    connections.emplace_back(preset.fxLoop2EnableChanged.connect(hold));
    connections.emplace_back(preset.presetLoaded.connect(guarded(gate, [this](auto&&...) { onPresetLoaded(); })));
}

// ---- Requests (GUI thread)

void ExpFtswAssignmentOperationsAdapter::addPendingRequest(PendingAssignmentRequest request) {
    // A request is recorded here just before it is sent, because its notification arrives on the
    // worker thread and could otherwise be taken for a foreign change. consumeOwnRequest() looks
    // only at whether an entry is left, not at the entry's fields.
    std::lock_guard<std::mutex> lock(stateMutex_);
    pendingRequests_.push_back(request);
}

void ExpFtswAssignmentOperationsAdapter::addExpPedalAssignment(vlx::ExpPedalType pedal,
                                                               vlx::ExpressionPedalFunction function) {
    if (device_ == nullptr) {
        return;
    }
    // The function was passed by value, so changing the group affects only this copy and not the
    // caller's.
    setExpPedalFunctionFxLoopGroup(function, fxLoopDeviceGroupName);
    addPendingRequest({0, 0, 0});
    device_->presetInterface.addExpPedalAssignment(pedal, function);
}

// The slot's index is signed and is cast to unsigned for the SDK, so the caller must pass 0 or
// more. The same holds for removeExpPedalAssignment().
void ExpFtswAssignmentOperationsAdapter::changeExpPedalAssignment(ExpPedalAssignmentSlot slot,
                                                                  vlx::ExpressionPedalFunction function) {
    if (device_ == nullptr) {
        return;
    }
    setExpPedalFunctionFxLoopGroup(function, fxLoopDeviceGroupName);
    addPendingRequest(
        {static_cast<std::int32_t>(slot.expPedalType), static_cast<std::uint32_t>(slot.functionIndex), 1});
    device_->presetInterface.changeExpPedalAssignment(slot.expPedalType, static_cast<unsigned int>(slot.functionIndex),
                                                      function);
}

void ExpFtswAssignmentOperationsAdapter::removeExpPedalAssignment(ExpPedalAssignmentSlot slot) {
    if (device_ == nullptr) {
        return;
    }
    addPendingRequest(
        {static_cast<std::int32_t>(slot.expPedalType), static_cast<std::uint32_t>(slot.functionIndex), 1});
    device_->presetInterface.removeExpPedalAssignment(slot.expPedalType, static_cast<unsigned int>(slot.functionIndex));
}

// The rewrite below sends its functions through here too, so snapshot entries in the app's naming
// get the device's group name on the way out.
void ExpFtswAssignmentOperationsAdapter::setFootswitchAssignment(AssignmentSlot slot, vlx::FootswitchFunction function,
                                                                 bool swap) {
    if (device_ == nullptr) {
        return;
    }
    setFootswitchFunctionFxLoopGroup(function, fxLoopDeviceGroupName);
    addPendingRequest({static_cast<std::int32_t>(slot.footswitchAddress), slot.functionIndex, 0});
    device_->presetInterface.setFootswitchAssignment(slot.footswitchAddress, slot.functionIndex, function, swap);
}

void ExpFtswAssignmentOperationsAdapter::clearFootswitchAssignment(AssignmentSlot slot) {
    if (device_ == nullptr) {
        return;
    }
    addPendingRequest({static_cast<std::int32_t>(slot.footswitchAddress), slot.functionIndex, 0});
    device_->presetInterface.clearFootswitchAssignment(slot.footswitchAddress, slot.functionIndex);
}

void ExpFtswAssignmentOperationsAdapter::requestExpPedalAssignments(bool notify) {
    if (device_ == nullptr) {
        return;
    }
    {
        // Set before the request, because the answer comes on another thread. The flag applies to
        // the next full list only: its handler stores the list, emits or stays silent accordingly,
        // and puts the flag back to true. No pending request is recorded, since full lists do not
        // pass through consumeOwnRequest().
        std::lock_guard<std::mutex> lock(stateMutex_);
        notifyExpPedalUpdate_ = notify;
    }
    device_->presetInterface.getExpPedalAssignments();
}

void ExpFtswAssignmentOperationsAdapter::requestFootswitchAssignments(bool notify) {
    if (device_ == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        notifyFootswitchUpdate_ = notify;
    }
    device_->presetInterface.getFootswitchAssignments();
}

// ---- Notification handlers (SDK worker thread)

void ExpFtswAssignmentOperationsAdapter::consumeOwnRequest() {
    // One recorded request pays for one notification, whatever its kind or slot. With two requests
    // pending and three notifications, the first two remove an entry each and the third counts as
    // foreign unless a hold is on. A notification during a hold still uses up a pending entry.
    bool foreign = false;
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (!pendingRequests_.empty()) {
            // Which entry goes makes no difference, because only the number left is looked at.
            pendingRequests_.pop_back();
        } else {
            foreign = !holdForeignChanges_;
        }
    }
    // Emitted after the lock is released: stateMutex_ is not recursive, and a directly connected
    // slot that calls a view such as pendingRequestCount() would block on it. The other handlers
    // emit outside the lock in the same way.
    if (foreign) {
        Q_EMIT assignmentsModifiedFromAnotherDevice();
    }
}

void ExpFtswAssignmentOperationsAdapter::onExpPedalAssignmentsUpdated(vlx::ExpPedalAssignments assignments) {
    // All five lists: an FX-loop block can sit on any pedal, not only on the toe switch.
    mapInbound(assignments);
    bool notify = false;
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        // The two copies live differently: expPedalAssignments_ also follows each single change,
        // while expPedalSnapshot_ is altered only by a full list and by the rewrite of node ids.
        expPedalAssignments_ = assignments;
        expPedalSnapshot_ = assignments;
        notify = notifyExpPedalUpdate_;
        notifyExpPedalUpdate_ = true;
    }
    if (notify) {
        Q_EMIT expPedalAssignmentsUpdated(std::move(assignments));
    }
}

void ExpFtswAssignmentOperationsAdapter::onExpPedalAssignmentChanged(vlx::ExpPedalType pedal, int index,
                                                                     vlx::ExpressionPedalFunction function) {
    consumeOwnRequest();
    setExpPedalFunctionFxLoopGroup(function, fxLoopAppGroupName);
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        // A pedal or index outside the stored lists leaves the copy alone, yet the signal below
        // still goes out. A foreign-change signal, if due, has already been emitted by then.
        if (isKnownPedal(pedal) && index >= 0 &&
            static_cast<std::size_t>(index) < expPedalAssignments_.getFunctionCount(pedal)) {
            expPedalAssignments_.changeFunction(pedal, static_cast<unsigned int>(index), function);
        }
    }
    Q_EMIT expPedalAssignmentChanged(ExpPedalAssignmentSlot{pedal, index}, std::move(function));
}

void ExpFtswAssignmentOperationsAdapter::onExpPedalAssignmentAdded(vlx::ExpPedalType pedal,
                                                                   vlx::ExpressionPedalFunction function) {
    consumeOwnRequest();
    setExpPedalFunctionFxLoopGroup(function, fxLoopAppGroupName);
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (isKnownPedal(pedal)) {
            expPedalAssignments_.addFunction(pedal, function);
        }
    }
    Q_EMIT expPedalAssignmentAdded(pedal, std::move(function));
}

void ExpFtswAssignmentOperationsAdapter::onExpPedalAssignmentRemoved(vlx::ExpPedalType pedal, int index) {
    consumeOwnRequest();
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (isKnownPedal(pedal) && index >= 0 &&
            static_cast<std::size_t>(index) < expPedalAssignments_.getFunctionCount(pedal)) {
            expPedalAssignments_.removeFunction(pedal, static_cast<unsigned int>(index));
        }
    }
    Q_EMIT expPedalAssignmentRemoved(ExpPedalAssignmentSlot{pedal, index});
}

void ExpFtswAssignmentOperationsAdapter::onFootswitchAssignmentsChanged(vlx::FootswitchAssignments assignments) {
    mapInbound(assignments);
    bool notify = false;
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        // Footswitches have only this one copy. The single-change handlers below do not touch it,
        // so it holds the last full list as edited by the rewrite.
        footswitchSnapshot_ = assignments;
        notify = notifyFootswitchUpdate_;
        notifyFootswitchUpdate_ = true;
    }
    if (notify) {
        Q_EMIT presetFootswitchAssignmentsChanged(std::move(assignments));
    }
}

void ExpFtswAssignmentOperationsAdapter::onFootswitchAssignmentChanged(vlx::FootswitchAddress address,
                                                                       unsigned int index,
                                                                       vlx::FootswitchFunction function) {
    consumeOwnRequest();
    setFootswitchFunctionFxLoopGroup(function, fxLoopAppGroupName);
    Q_EMIT presetFootswitchAssignmentChanged(AssignmentSlot{address, index}, std::move(function));
}

void ExpFtswAssignmentOperationsAdapter::onFootswitchAssignmentCleared(vlx::FootswitchAddress address,
                                                                       unsigned int index) {
    consumeOwnRequest();
    Q_EMIT presetFootswitchAssignmentCleared(AssignmentSlot{address, index});
}

// A chain change makes the device move or drop assignments on its own; those events are not
// foreign. The hold ends at the next tick of the timer, which lives on the GUI thread.
void ExpFtswAssignmentOperationsAdapter::holdForeignChangeDetection() {
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        // Set here on the worker thread and not in the posted call, because the device's follow-up
        // notifications can arrive before the GUI thread gets to it.
        holdForeignChanges_ = true;
    }
    // A QTimer must be started from the thread it lives in. The guarded pointer is tested there,
    // as the adapter may be destroyed before the posted call runs.
    QPointer<ExpFtswAssignmentOperationsAdapter> self(this);
    Application::postToGuiThread([self] {
        if (self != nullptr) {
            // On a running timer this begins the interval anew, so a further chain change pushes
            // the end of the hold back.
            self->foreignChangeTimer_.start();
        }
    });
}

// A loaded preset ends the hold at once instead of at the next tick; a later tick then finds the
// flag already clear.
void ExpFtswAssignmentOperationsAdapter::onPresetLoaded() {
    std::lock_guard<std::mutex> lock(stateMutex_);
    holdForeignChanges_ = false;
}

// ---- Rewrite after a node id change

void ExpFtswAssignmentOperationsAdapter::replaceNodeIdInAssignments(const std::string& groupId,
                                                                    const std::string& oldNodeId,
                                                                    const std::string& newNodeId) {
    if (QThread::currentThread() != thread()) {
        // The SDK takes requests from the GUI thread only; the whole rewrite goes there so that its
        // requests keep their order.
        QPointer<ExpFtswAssignmentOperationsAdapter> self(this);
        // The three ids are captured by value, as the caller's strings may be gone when the posted
        // call runs.
        Application::postToGuiThread([self, groupId, oldNodeId, newNodeId] {
            if (self != nullptr) {
                self->replaceNodeIdInAssignments(groupId, oldNodeId, newNodeId);
            }
        });
        return;
    }
    replaceNodeIdInFootswitchAssignments(groupId, oldNodeId, newNodeId);
    replaceNodeIdInExpPedalAssignments(groupId, oldNodeId, newNodeId);
}

// Works one footswitch at a time: under the lock it looks for the old node, updates the snapshot
// and copies the list to send. Sending waits until the lock is released, because
// setFootswitchAssignment() takes stateMutex_ itself through addPendingRequest(), and one thread
// must not lock a std::mutex twice. With a device set, a footswitch with three functions, one of
// them affected, yields three requests and three pending entries.
void ExpFtswAssignmentOperationsAdapter::replaceNodeIdInFootswitchAssignments(const std::string& groupId,
                                                                              const std::string& oldNodeId,
                                                                              const std::string& newNodeId) {
    for (std::size_t address = 0; address < kFootswitchAddressCount; ++address) {
        const auto footswitch = static_cast<vlx::FootswitchAddress>(address);
        std::vector<vlx::FootswitchFunction> resend;
        {
            std::lock_guard<std::mutex> lock(stateMutex_);
            const vlx::FootswitchAssignments::FunctionList& list = footswitchSnapshot_.getAssignments()[address];
            bool affected = false;
            for (const vlx::FootswitchFunction& function : list) {
                affected = affected || refersTo(function, groupId, oldNodeId);
            }
            if (!affected) {
                continue;
            }
            // Copied before the loop, since `list` refers to the snapshot that setFunction()
            // changes.
            resend = list;
            for (std::size_t index = 0; index < resend.size(); ++index) {
                retarget(resend[index], groupId, oldNodeId, newNodeId);
                // The snapshot is updated without waiting for the device's answers, so that a
                // second change finds the first: after A to B, a call for B to C matches right
                // away.
                footswitchSnapshot_.setFunction(footswitch, static_cast<unsigned int>(index), resend[index]);
            }
        }
        // The whole footswitch goes again, in index order, changed or not.
        for (std::size_t index = 0; index < resend.size(); ++index) {
            setFootswitchAssignment(AssignmentSlot{footswitch, static_cast<std::uint32_t>(index)},
                                    std::move(resend[index]), false);
        }
    }
}

// Functions are not changed in place: an affected pedal is emptied and refilled. With two
// functions in both copies that is two removals at index 0 and then two additions, four pending
// entries in all. Pedals without a match get no requests. As with the footswitches, the requests
// are sent outside the lock because they take it themselves.
void ExpFtswAssignmentOperationsAdapter::replaceNodeIdInExpPedalAssignments(const std::string& groupId,
                                                                            const std::string& oldNodeId,
                                                                            const std::string& newNodeId) {
    for (vlx::ExpPedalType pedal : kRewritePedalOrder) {
        std::vector<vlx::ExpressionPedalFunction> restore;
        std::size_t removals = 0;
        {
            std::lock_guard<std::mutex> lock(stateMutex_);
            const std::size_t count = expPedalSnapshot_.getFunctionCount(pedal);
            bool affected = false;
            for (unsigned int index = 0; index < count; ++index) {
                affected = affected || refersTo(*expPedalSnapshot_.getFunction(pedal, index), groupId, oldNodeId);
            }
            if (!affected) {
                continue;
            }
            // Taken from the copy that follows single changes, because this counts the functions
            // to remove from the device. That copy is not edited here; it changes as the
            // notifications for these requests arrive.
            removals = expPedalAssignments_.getFunctionCount(pedal);
            for (unsigned int index = 0; index < count; ++index) {
                vlx::ExpressionPedalFunction function = *expPedalSnapshot_.getFunction(pedal, index);
                // Only a function that refers to the old node may go through this retarget(),
                // which does not test; the others are restored as they were.
                if (refersTo(function, groupId, oldNodeId)) {
                    retarget(function, newNodeId);
                    expPedalSnapshot_.changeFunction(pedal, index, function);
                }
                restore.push_back(std::move(function));
            }
        }
        // Each removal takes the first remaining function on the device, which leaves the pedal
        // empty; then the snapshot's functions go back in their order.
        for (std::size_t removal = 0; removal < removals; ++removal) {
            removeExpPedalAssignment(ExpPedalAssignmentSlot{pedal, 0});
        }
        for (vlx::ExpressionPedalFunction& function : restore) {
            // addExpPedalAssignment() turns the app's FX-loop group name back into the device's,
            // so the functions can be passed on in the snapshot's naming.
            addExpPedalAssignment(pedal, std::move(function));
        }
    }
}

// ---- Views

std::size_t ExpFtswAssignmentOperationsAdapter::pendingRequestCount() const {
    // The views lock and return values of their own, because the worker thread may be writing at
    // the same time; what a caller has received does not follow later notifications.
    std::lock_guard<std::mutex> lock(stateMutex_);
    return pendingRequests_.size();
}

bool ExpFtswAssignmentOperationsAdapter::isHoldingForeignChanges() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return holdForeignChanges_;
}

vlx::FootswitchAssignments ExpFtswAssignmentOperationsAdapter::footswitchSnapshot() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return footswitchSnapshot_;
}

vlx::ExpPedalAssignments ExpFtswAssignmentOperationsAdapter::expPedalSnapshot() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return expPedalSnapshot_;
}

vlx::ExpPedalAssignments ExpFtswAssignmentOperationsAdapter::expPedalAssignments() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return expPedalAssignments_;
}
