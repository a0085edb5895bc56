#pragma once

#include <memory>
#include <string>

#include "source/Builders/SdkValueTypes.h"
#include "source/Shared/ModelRefs.h"

class VelmarMessageBVS;
class WifiErrorMessage;
class WifiMessage;
class WifiNetworkListResponse;
class WifiStatusChanged;

namespace vlx {

class ServerComm;
class WifiInterface;

// The worker-side half of the Wi-Fi area: turns WifiInterface requests into WifiMessage
// requests and the device's Wi-Fi events and errors into WifiInterface signals. It keeps no
// Wi-Fi state; lists and status are converted and passed straight on.
//
// Worker thread only.
class WifiHandler {
public:
    WifiHandler(ServerComm& serverComm, WifiInterface& wifiInterface, ModelRefs modelRefs);

    WifiHandler(const WifiHandler&) = delete;
    WifiHandler& operator=(const WifiHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const WifiMessage& message);

    // Logs and hands the envelope to the connection; true when the connection accepted it. The
    // log text of a join request is made without its passphrase.
    bool send(std::unique_ptr<VelmarMessageBVS> message);

    // The "Sending %s" text of an envelope: its Wi-Fi member cut to 150 characters, with any
    // passphrase removed.
    static std::string sendLogText(const VelmarMessageBVS& message);

    // Request steps, run by WifiInterface's tasks.
    bool enableWifi();
    bool disableWifi();
    bool scanNetworks();
    bool requestNetworkList();
    bool requestStatus();
    bool connectToNetwork(const std::string& ssid, WifiSecurity security, bool isHidden, const std::string& passphrase);
    bool disconnectFromNetwork(const std::string& ssid, WifiSecurity security);
    bool forgetNetwork(const std::string& ssid, WifiSecurity security);

private:
    void handleWifiNetworkListResponse(const WifiNetworkListResponse& message);
    void handleWifiStatusChanged(const WifiStatusChanged& message);
    void handleWifiErrorMessage(const WifiErrorMessage& message);

    ServerComm& serverComm_;
    WifiInterface& wifiInterface_;
    [[maybe_unused]] ModelRefs modelRefs_;
};

} // namespace vlx
