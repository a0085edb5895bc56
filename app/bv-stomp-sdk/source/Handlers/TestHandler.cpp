#include "source/Handlers/TestHandler.h"

#include "TestMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/TestBuilders.h"
#include "source/Core/ServerComm.h"
#include "source/Interfaces/TestInterface.h"

namespace vlx {

TestHandler::TestHandler(ServerComm& serverComm, TestInterface& testInterface, ModelRefs modelRefs)
    : serverComm_(serverComm), testInterface_(testInterface), modelRefs_(modelRefs) {}

void TestHandler::handleMessage(const TestMessage& message) {
    const auto kind = static_cast<unsigned>(message.type_case());
    VelmarLogger::log("DetailedMessageProcessor", "Test Message Type: %u", kind);
    if (message.type_case() != TestMessage::kLoopbackTest) {
        VLX_LOG_ERROR("Received unexpected message type while waiting for control message. Type: %u", kind);
        return;
    }
    const std::string& data = message.loopbacktest().data();
    VelmarLogger::log("TestMessageHandler", "Received loopback message of size: %u", static_cast<unsigned>(data.size()));
    testInterface_.loopbackReceived(data);
}

void TestHandler::loopback(const std::string& data) { serverComm_.send(buildLoopbackTest(data)); }

} // namespace vlx
