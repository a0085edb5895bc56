/*
 * Translates between the device's Wi-Fi messages and the application's value types. Incoming
 * messages are logged, switched on by the member they have set, and copied into WifiNetworkInfo or
 * WifiStatus values, or matched against a table of error codes, before a WifiInterface signal is
 * raised. Requests are built as envelopes and all leave through send, which is where the log text
 * is made without the passphrase. A request's bool tells only what the connection answered; the
 * device's own outcome arrives later through handleMessage.
 */
#include "source/Handlers/WifiHandler.h"

#include <utility>

#include "VelmarMessageBVS.pb.h"
#include "WifiMessage.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "dsp4-utility/VelmarLoggerKeeps.h"
#include "source/Builders/DebugString.h"
#include "source/Builders/WifiBuilders.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Interfaces/WifiInterface.h"

namespace vlx {
namespace {

constexpr const char* kTag = "WifiHandler";

const char* text(bool value) {
    return value ? "true" : "false";
}

int number(WifiSecurity security) {
    return static_cast<int>(static_cast<std::uint32_t>(security));
}

// Pairs a device error code with the signal it raises: code 3 raises connectToNetworkFailed, while
// code 4 raises the separate invalid-key signal. A new code needs a row here to reach the
// application.
constexpr FailureSignalEntry<WifiInterface> kFailureSignals[] = {
    {1, &WifiInterface::enableWifiFailed},
    {2, &WifiInterface::disableWifiFailed},
    {3, &WifiInterface::connectToNetworkFailed},
    {4, &WifiInterface::connectToNetworkFailedInvalidKey},
    {5, &WifiInterface::disconnectFromNetworkFailed},
    {6, &WifiInterface::forgetNetworkFailed},
};

} // namespace

WifiHandler::WifiHandler(ServerComm& serverComm, WifiInterface& wifiInterface, ModelRefs modelRefs)
    : serverComm_(serverComm), wifiInterface_(wifiInterface), modelRefs_(modelRefs) {}

void WifiHandler::handleMessage(const WifiMessage& message) {
    logReceived(kTag, message);
    switch (message.type_case()) {
    case WifiMessage::kWifiNetworkForgotten: {
        const WifiNetworkForgotten& forgotten = message.wifinetworkforgotten();
        wifiInterface_.wifiNetworkForgotten(forgotten.ssid(), static_cast<WifiSecurity>(forgotten.security()));
        break;
    }
    case WifiMessage::kWifiNetworkListResponse:
        handleWifiNetworkListResponse(message.wifinetworklistresponse());
        break;
    case WifiMessage::kWifiStatusChanged:
        handleWifiStatusChanged(message.wifistatuschanged());
        break;
    case WifiMessage::kWifiError:
        handleWifiErrorMessage(message.wifierror());
        break;
    default:
        VLX_LOG_ERROR(kUnexpectedMessageType, static_cast<unsigned>(message.type_case()));
        break;
    }
}

std::string WifiHandler::sendLogText(const VelmarMessageBVS& message) {
    // The getter yields the empty Wi-Fi message for an envelope of another area.
    const WifiMessage& area = message.wifimessage();
    // Without a join request there is no passphrase to remove, so the message is printed directly
    // and the copy is saved.
    if (!area.has_wificonnect()) {
        return truncatedDebugString(area, kHandlerLogTextLength);
    }
    // Works on a copy because the caller's envelope is still to be sent and must keep its
    // passphrase. Clearing comes before printing: cutting the text to length alone could leave the
    // passphrase in the part that is kept.
    WifiMessage withoutPassphrase = area;
    withoutPassphrase.mutable_wificonnect()->clear_passphrase();
    return truncatedDebugString(withoutPassphrase, kHandlerLogTextLength);
}

bool WifiHandler::send(std::unique_ptr<VelmarMessageBVS> message) {
    // The text (and the copy that drops the passphrase) only for a sink that keeps it.
    if (VelmarLogger::willKeep("Debug", kTag)) {
        // Read before the move below gives the envelope away. A null envelope is logged as an
        // empty one, and the null pointer still goes to ServerComm.
        const std::string logText = sendLogText(message ? *message : VelmarMessageBVS::default_instance());
        VelmarLogger::log(kTag, "Sending %s", logText.c_str());
    }
    return serverComm_.send(std::move(message));
}

bool WifiHandler::enableWifi() {
    // Enabling and disabling are the same request with a different flag; disableWifi passes false.
    return send(buildWifiEnable(true));
}

bool WifiHandler::disableWifi() {
    return send(buildWifiEnable(false));
}

bool WifiHandler::scanNetworks() {
    return send(buildWifiScanNetworks());
}

bool WifiHandler::requestNetworkList() {
    return send(buildWifiNetworkListRequest());
}

bool WifiHandler::requestStatus() {
    return send(buildWifiStatusRequest());
}

bool WifiHandler::connectToNetwork(const std::string& ssid, WifiSecurity security, bool isHidden,
                                   const std::string& passphrase) {
    // The passphrase travels in the envelope in full; send drops it from the log text alone.
    return send(buildWifiConnect(ssid, security, isHidden, passphrase));
}

bool WifiHandler::disconnectFromNetwork(const std::string& ssid, WifiSecurity security) {
    return send(buildWifiDisconnect(ssid, security));
}

bool WifiHandler::forgetNetwork(const std::string& ssid, WifiSecurity security) {
    return send(buildWifiForgetNetwork(ssid, security));
}

void WifiHandler::handleWifiNetworkListResponse(const WifiNetworkListResponse& message) {
    WifiNetworkList networks;
    networks.reserve(static_cast<std::size_t>(message.record_size()));
    for (const WifiNetworkListRecord& record : message.record()) {
        WifiNetworkInfo network;
        network.ssid = record.ssid();
        network.security = static_cast<WifiSecurity>(record.security());
        network.isSaved = record.issaved();
        network.isConnected = record.isconnected();
        // Converted to a signed 32-bit number, so a field value of 4294967236 would read as -60.
        network.rss = static_cast<std::int32_t>(record.rss());
        // Logged before the push below, which moves the entry and its ssid into the list.
        VelmarLogger::log(kTag, "{ isSaved: %s, isConnected: %s, ssid: %s, security: %d, rss: %d }",
                          text(network.isSaved), text(network.isConnected), network.ssid.c_str(),
                          number(network.security), static_cast<int>(network.rss));
        networks.push_back(std::move(network));
    }
    // Raised once for the whole response, in the order the device listed the networks. A response
    // without records still raises it, with an empty list.
    wifiInterface_.wifiNetworkListReceived(networks);
}

void WifiHandler::handleWifiStatusChanged(const WifiStatusChanged& message) {
    WifiStatus status;
    status.isEnabled = message.isenabled();
    status.macAddress = message.macaddress();
    status.isConnected = message.isconnected();
    status.ipV4Address = message.ipv4address();
    status.ssid = message.ssid();
    status.security = static_cast<WifiSecurity>(message.security());
    // The method name is passed as an argument to fill the leading %s. The c_str pointers stay
    // valid because status outlives the call.
    VelmarLogger::log(
        kTag, "%s: { isEnabled: %s, isConnected: %s, macAddress: %s, ipV4Address: %s, ssid: %s, security: %d }",
        "handleWifiStatusChanged", text(status.isEnabled), text(status.isConnected), status.macAddress.c_str(),
        status.ipV4Address.c_str(), status.ssid.c_str(), number(status.security));
    wifiInterface_.wifiStatusChanged(status);
}

void WifiHandler::handleWifiErrorMessage(const WifiErrorMessage& message) {
    // The result is not looked at, unlike in UserIRHandler: a code without a row, such as 0 or 7,
    // raises no signal and adds no log line here beyond the received message.
    emitFailureSignal(wifiInterface_, message.error(), kFailureSignals);
}

} // namespace vlx
