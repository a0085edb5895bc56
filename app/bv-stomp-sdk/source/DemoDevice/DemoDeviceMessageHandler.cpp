/*
 * Acts as the device end of the conversation with the SDK. handle() picks the area from the
 * envelope's oneof case, and a second look at the inner message's own case picks the answer.
 * Connection and test messages are answered here, while preset messages go on to presetHandler_,
 * which sends through the same message manager. The only state kept here is connected_, which
 * decides whether a connection request still gets an answer.
 */
#include "source/DemoDevice/DemoDeviceMessageHandler.h"

#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/ConnectionBuilders.h"
#include "source/Builders/TestBuilders.h"

namespace vlx {
namespace {

constexpr const char* kConnectionTag = "ConnectionMessageHandler";
constexpr const char* kTestTag = "TestMessageHandler";
// The client id the simulated device assigns to the SDK.
constexpr std::int32_t kClientId = 0;

void logUnexpected(unsigned int type) {
    VLX_LOG_ERROR("Received unexpected message type while waiting for control message. Type: %u", type);
}

} // namespace

DemoDeviceMessageHandler::DemoDeviceMessageHandler(MessageManager<VelmarMessageBVS>& messageManager,
                                                   DemoDeviceStorage& storage)
    : messageManager_(messageManager), presetHandler_(messageManager, storage) {}

void DemoDeviceMessageHandler::handle(const VelmarMessageBVS& envelope) {
    switch (envelope.type_case()) {
    case VelmarMessageBVS::kTestMessage:
        handleTest(envelope.testmessage());
        break;
    case VelmarMessageBVS::kPresetMessage:
        presetHandler_.handle(envelope.presetmessage());
        break;
    case VelmarMessageBVS::kSettingsMessage:
        break; // the demo has no settings to report
    case VelmarMessageBVS::kConnectionMessage:
        handleConnection(envelope.connectionmessage());
        break;
    // An envelope with no area set also ends up here, since protobuf reports an unset oneof as
    // case 0.
    default:
        logUnexpected(static_cast<unsigned int>(envelope.type_case()));
        break;
    }
}

void DemoDeviceMessageHandler::handleConnection(const ConnectionMessage& message) {
    VelmarLogger::log(kConnectionTag, "Connection message Type: %u", static_cast<unsigned int>(message.type_case()));
    switch (message.type_case()) {
    case ConnectionMessage::kConnectionRequest:
        // One device per connection: only the first request is answered.
        if (!connected_) {
            VelmarLogger::log(kConnectionTag, "Connection request received. Sending response to SDK.");
            if (!messageManager_.send(buildConnectionResponse(kClientId))) {
                return; // logged by the message manager; the SDK's wait times out
            }
            // Set only after the send was accepted, so a request whose answer could not be queued
            // leaves the next one answerable.
            connected_ = true;
        }
        break;
    case ConnectionMessage::kConnectionHeartbeat:
        // A heartbeat is only logged: it gets no reply and is accepted before a connection request
        // as well.
        VelmarLogger::log(kConnectionTag, "Heartbeat received from the SDK.");
        break;
    default:
        logUnexpected(static_cast<unsigned int>(message.type_case()));
        break;
    }
}

void DemoDeviceMessageHandler::handleTest(const TestMessage& message) {
    VelmarLogger::log(kTestTag, "Test message Type: %u", static_cast<unsigned int>(message.type_case()));
    if (message.type_case() != TestMessage::kLoopbackTest) {
        logUnexpected(static_cast<unsigned int>(message.type_case()));
        return;
    }
    const std::string& data = message.loopbacktest().data();
    // The log text ends at the first zero byte, as %s does, while the reply below is built from
    // the whole string.
    VelmarLogger::log(kTestTag, "Loopback received from the SDK: %s", data.c_str());
    messageManager_.send(buildLoopbackTest(data));
}

} // namespace vlx
