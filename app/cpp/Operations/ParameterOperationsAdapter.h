#pragma once

// The two ends of one block parameter's road. Going out, a parameter change of a node of the
// current chain becomes one request of the SDK's preset interface; the switch of an effects-loop
// block is a loop setting on the device, not a parameter, and goes to the loop's bypass setter.
// Coming back, the preset interface's parameter notifications and the two loops' bypass
// notifications become one signal, parameterUpdateReceived.
//
// Threading: every operation runs on the GUI thread, and so does every emission (the SDK's
// notifications are handed to the GUI thread before they are read; see SdkAttachment). The
// connection manager owns one adapter and attaches it while a device is connected.

#include <cstddef>
#include <memory>

#include "Core/ConnectionTypes.h"

#include <QObject>

namespace vlx {
class BrevikStomp;
class PresetInterface;
} // namespace vlx
class PresetRequests;
class SdkAttachment;

class ParameterOperationsAdapter : public QObject {
    Q_OBJECT

public:
    explicit ParameterOperationsAdapter(QObject* parent = nullptr);
    ~ParameterOperationsAdapter() override;

    // Attaches to the core object of a connection, or detaches with null. The same core object
    // again changes nothing; another one replaces the subscriptions.
    void setStomp(vlx::BrevikStomp* stomp);
    // The same, on a preset interface and its requests directly (the tests' seam).
    void attach(vlx::PresetInterface* notifications, PresetRequests* requests);

    // Sends one change; nothing while detached. For an effects-loop block only the two-position
    // switch is a value; another kind is logged and dropped.
    void changeParameter(const NodeId& node, const vlx::ParameterId& parameterId,
                         const vlx::DisplayDataVariant& value);

    std::size_t subscriptionCount() const;

Q_SIGNALS:
    // `local` is true for the echo of this application's own change.
    void parameterUpdateReceived(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool);

private:
    void subscribe();

    std::unique_ptr<SdkAttachment> attachment_;
};
