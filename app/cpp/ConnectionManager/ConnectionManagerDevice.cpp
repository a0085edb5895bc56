// ConnectionManagerDevice: the user IR, local backup, update and front-panel interfaces. The
// regular requests and subscriptions are rows of ConnectionManagerDevice.table; those here convert
// their arguments otherwise, call an overloaded step or keep state.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManagerDevice::addUserIR(const QString& name, const QByteArray& irData) {
    manager().request(&vlx::BrevikStomp::userIRInterface, &vlx::UserIRInterface::addUserIR, name.toStdString(),
                      std::string(irData.constData(), static_cast<std::size_t>(irData.size())));
}

// IFrontPanelConnector: the front-panel board has no link in this program and the SDK's
// front panel offers no such operations, so these do nothing with or without a board.

void ConnectionManager::setScreen(std::uint32_t, std::uint32_t, const std::string&, const std::string&) {}

void ConnectionManager::setColor(std::uint32_t, std::uint32_t) {}

void ConnectionManager::setTempo(std::uint32_t, std::uint64_t) {}

void ConnectionManager::setBrightness(std::uint32_t) {}

void ConnectionManager::setFlag(bool) {}

ConnectionManager& ConnectionManagerDevice::manager() {
    return static_cast<ConnectionManager&>(*this);
}

const ConnectionManager& ConnectionManagerDevice::manager() const {
    return static_cast<const ConnectionManager&>(*this);
}

// The rows of ConnectionManagerDevice.table, in this unit so that it reads the SDK headers once.
#include "ConnectionManager/ConnectionManagerDeviceTable.inc"
