// ParameterOperationsAdapter: the parameter requests and the parameter notifications.

#include "Operations/SdkAttachment.h"
#include "source/Interfaces/PresetInterface.h"

#include "Operations/ParameterOperationsAdapter.h"

#include "Logging/AppLogger.h"
#include "Operations/LoopSwitch.h"

// Parameter changes pass through here in both directions: requests go out to the PresetRequests
// held by the attachment, and device notifications come back as parameterUpdateReceived. The two
// effects loops travel as ordinary blocks, their bypass setting taking the place of a node
// parameter. No parameter value is kept here, and a request emits no signal itself. Until setStomp
// or attach has supplied an interface, requests are dropped.
ParameterOperationsAdapter::ParameterOperationsAdapter(QObject* parent)
    : QObject(parent), attachment_(std::make_unique<SdkAttachment>()) {
    // Its signals reach the connection manager through queued connections.
    registerConnectionMetaTypes();
}

ParameterOperationsAdapter::~ParameterOperationsAdapter() = default;

// The handlers are connected only when the attachment reports true, so a false result adds no
// second set that would emit each update twice.
void ParameterOperationsAdapter::setStomp(vlx::BrevikStomp* stomp) {
    if (attachment_->attachCore(stomp)) {
        subscribe();
    }
}

void ParameterOperationsAdapter::attach(vlx::PresetInterface* notifications, PresetRequests* requests) {
    if (attachment_->attach(notifications, requests)) {
        subscribe();
    }
}

std::size_t ParameterOperationsAdapter::subscriptionCount() const {
    return attachment_->subscriptionCount();
}

// Attaching can leave no notifications to listen to, hence the null check before the dereference.
void ParameterOperationsAdapter::subscribe() {
    if (attachment_->notifications() == nullptr) {
        return;
    }
    vlx::PresetInterface& preset = *attachment_->notifications();
    attachment_->subscribe(preset.parameterChanged,
                           [this](const std::string& groupName, const std::string& nodeName,
                                  const std::string& parameterId, const vlx::DisplayDataVariant& value, bool local) {
                               NodeId node;
                               try {
                                   // Building the NodeId throws std::out_of_range for an unknown
                                   // group name. The emit stays outside the try, so the same
                                   // exception from a directly connected slot is not mistaken for
                                   // an unknown group.
                                   node = NodeId(nodeName, groupName);
                               } catch (const std::out_of_range&) {
                                   AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                                                             "Parameter update of an unknown group dropped: " +
                                                                 groupName + " " + nodeName + " " + parameterId);
                                   return;
                               }
                               Q_EMIT parameterUpdateReceived(node, parameterId, value, local);
                           });
    // The loop notifications carry only the switch state, with no origin flag, so receivers get
    // local = false whoever made the change.
    attachment_->subscribe(preset.fxLoop1BypassChanged, [this](bool on) {
        Q_EMIT parameterUpdateReceived(FX_LOOP_1_BLOCK_ID.nodeId, "bypass", loopSwitchDisplay(on), false);
    });
    attachment_->subscribe(preset.fxLoop2BypassChanged, [this](bool on) {
        Q_EMIT parameterUpdateReceived(FX_LOOP_2_BLOCK_ID.nodeId, "bypass", loopSwitchDisplay(on), false);
    });
}

void ParameterOperationsAdapter::changeParameter(const NodeId& node, const vlx::ParameterId& parameterId,
                                                 const vlx::DisplayDataVariant& value) {
    // Fetched on every call because a later attach can replace it; when null, the change is
    // dropped without a log entry or signal.
    PresetRequests* requests = attachment_->requests();
    if (requests == nullptr) {
        return;
    }
    // The whole NodeId is compared, group included. For a loop block the value's type alone
    // decides, and parameterId is not consulted.
    const bool loop1 = node == FX_LOOP_1_BLOCK_ID.nodeId;
    if (loop1 || node == FX_LOOP_2_BLOCK_ID.nodeId) {
        // The loop's switch is its bypass setting; any other kind of value is the caller's
        // mistake, dropped here rather than thrown into the user interface's handler.
        const auto* state = std::get_if<vlx::TwoPositionSwitchDisplayData>(&value);
        if (state == nullptr) {
            AppLogger::instance().log(LogCategory::Backend, spdlog::level::err,
                                      "FX loop switch change dropped: the value is not a two-position switch "
                                      "(vlx::DisplayDataVariant index " +
                                          std::to_string(value.index()) + ")");
        } else if (loop1) {
            // The switch position goes out as it is, without inversion.
            requests->setFxLoop1Bypass(state->position);
        } else {
            requests->setFxLoop2Bypass(state->position);
        }
    } else {
        // Nothing is caught here, so an exception from the group conversion reaches the caller.
        requests->changeParameter(toSdkGroupId(node.group), node.name, parameterId, value);
    }
}
