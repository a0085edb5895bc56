// ConnectionManagerSettings' input/output, global EQ and output mixer interfaces, and the
// ConnectionManager's output assignment interface. The regular requests and subscriptions are rows
// of ConnectionManagerOutputs.table; those here convert their arguments otherwise, call an
// overloaded step or keep state.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

// IOutputAssignManager: all three flags every time, or none.

void ConnectionManager::enableOutput(vlx::OutputType type, vlx::OutputAssign assign) {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.enableOutput1(assign.output1, type);
        stomp_->presetInterface.enableOutput2(assign.output2, type);
        stomp_->presetInterface.enableHeadphoneOutput(assign.headphone, type);
    }
}

void ConnectionManagerSettings::startChannelMetering() {
    if (manager().isDeviceConnected()) {
        manager().meterTimer_.start();
    }
}

void ConnectionManagerSettings::stopChannelMetering() {
    if (manager().isDeviceConnected()) {
        manager().meterTimer_.stop();
    }
}

// The rows of ConnectionManagerOutputs.table, in this unit so that it reads the SDK headers once.
#include "ConnectionManager/ConnectionManagerOutputsTable.inc"
