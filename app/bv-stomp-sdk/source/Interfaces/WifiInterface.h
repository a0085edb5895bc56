#pragma once

#include <string>

#include "dsp4-utility/Signal.h"
#include "source/Builders/SdkValueTypes.h"

namespace vlx {

class WifiHandler;
class TaskQueue;

// The application's entry to the device's Wi-Fi client: radio on and off, scanning, the list
// of visible networks and the connection status, joining, leaving and forgetting a network. A
// network is named by its SSID together with its security kind. The SDK tests no argument;
// refusals come back as the failure signals.
//
// Every request posts one task on the worker queue and returns at once; the task runs the
// WifiHandler step of the same name. The signals are raised on the worker thread. Requests may
// be called from any producer thread of the queue.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class WifiInterface {
public:
    Signal<void(std::string, WifiSecurity)> wifiNetworkForgotten;
    Signal<void(const WifiNetworkList&)> wifiNetworkListReceived;
    Signal<void(const WifiStatus&)> wifiStatusChanged;
    // Two Wi-Fi errors without arguments that the application shows as a connection error; the
    // Wi-Fi handler of this system never raises them.
    Signal<void()> wifiErrorA;
    Signal<void()> wifiErrorB;
    // The device's Wi-Fi error codes 1 to 6, in code order.
    Signal<void()> enableWifiFailed;
    Signal<void()> disableWifiFailed;
    Signal<void()> connectToNetworkFailed;
    Signal<void()> connectToNetworkFailedInvalidKey;
    Signal<void()> disconnectFromNetworkFailed;
    Signal<void()> forgetNetworkFailed;

    WifiInterface(WifiHandler* handler, TaskQueue* taskQueue);
    ~WifiInterface();

    WifiInterface(const WifiInterface&) = delete;
    WifiInterface& operator=(const WifiInterface&) = delete;

    void enableWifi();
    void disableWifi();
    void scanNetworks();
    void requestNetworkList();
    void requestStatus();
    // The passphrase lives only in the queued task and the request it becomes; it is never
    // kept after the request has been sent and never logged.
    void connectToNetwork(const std::string& ssid, WifiSecurity security, bool isHidden, const std::string& passphrase);
    void disconnectFromNetwork(const std::string& ssid, WifiSecurity security);
    void forgetNetwork(const std::string& ssid, WifiSecurity security);

private:
    WifiHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
