#include "source/Interfaces/WifiInterface.h"

#include "source/Handlers/WifiHandler.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

// Each task captures copies of the arguments; the enqueue result is not looked at (a request
// the queue cannot hold is lost, and nothing reports it).

void WifiInterface::enableWifi() {
    taskQueue_->enqueue([this] { handler_->enableWifi(); });
}

void WifiInterface::disableWifi() {
    taskQueue_->enqueue([this] { handler_->disableWifi(); });
}

void WifiInterface::scanNetworks() {
    taskQueue_->enqueue([this] { handler_->scanNetworks(); });
}

void WifiInterface::requestNetworkList() {
    taskQueue_->enqueue([this] { handler_->requestNetworkList(); });
}

void WifiInterface::requestStatus() {
    taskQueue_->enqueue([this] { handler_->requestStatus(); });
}

void WifiInterface::connectToNetwork(const std::string& ssid, WifiSecurity security, bool isHidden,
                                     const std::string& passphrase) {
    taskQueue_->enqueue([this, ssid, security, isHidden, passphrase] {
        handler_->connectToNetwork(ssid, security, isHidden, passphrase);
    });
}

void WifiInterface::disconnectFromNetwork(const std::string& ssid, WifiSecurity security) {
    taskQueue_->enqueue([this, ssid, security] { handler_->disconnectFromNetwork(ssid, security); });
}

void WifiInterface::forgetNetwork(const std::string& ssid, WifiSecurity security) {
    taskQueue_->enqueue([this, ssid, security] { handler_->forgetNetwork(ssid, security); });
}

} // namespace vlx
