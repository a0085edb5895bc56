/*
 * Turns Wi-Fi requests into tasks on the shared worker queue, each bound to a WifiHandler method
 * through queueCall. Nothing is returned to the caller, so outcomes have to be followed through
 * the class's signals.
 */
#include "source/Interfaces/WifiInterface.h"

#include "source/Handlers/WifiHandler.h"
#include "source/Interfaces/QueuedCall.h"

namespace vlx {

// Both pointers are borrowed: the defaulted destructor deletes neither, so the queue must exist at
// each request and the handler until the posted tasks have run.
WifiInterface::WifiInterface(WifiHandler* handler, TaskQueue* taskQueue) : handler_(handler), taskQueue_(taskQueue) {}
WifiInterface::~WifiInterface() = default;

// Each task captures copies of the arguments; the enqueue result is not looked at (a request
// the queue cannot hold is lost, and nothing reports it).

void WifiInterface::enableWifi() {
    queueCall(*taskQueue_, handler_, &WifiHandler::enableWifi);
}

void WifiInterface::disableWifi() {
    queueCall(*taskQueue_, handler_, &WifiHandler::disableWifi);
}

void WifiInterface::scanNetworks() {
    queueCall(*taskQueue_, handler_, &WifiHandler::scanNetworks);
}

void WifiInterface::requestNetworkList() {
    queueCall(*taskQueue_, handler_, &WifiHandler::requestNetworkList);
}

void WifiInterface::requestStatus() {
    queueCall(*taskQueue_, handler_, &WifiHandler::requestStatus);
}

void WifiInterface::connectToNetwork(const std::string& ssid, WifiSecurity security, bool isHidden,
                                     const std::string& passphrase) {
    // The two strings arrive by reference and may be gone before the worker runs the task, hence
    // the copies it carries.
    queueCall(*taskQueue_, handler_, &WifiHandler::connectToNetwork, ssid, security, isHidden, passphrase);
}

void WifiInterface::disconnectFromNetwork(const std::string& ssid, WifiSecurity security) {
    queueCall(*taskQueue_, handler_, &WifiHandler::disconnectFromNetwork, ssid, security);
}

void WifiInterface::forgetNetwork(const std::string& ssid, WifiSecurity security) {
    queueCall(*taskQueue_, handler_, &WifiHandler::forgetNetwork, ssid, security);
}

} // namespace vlx
