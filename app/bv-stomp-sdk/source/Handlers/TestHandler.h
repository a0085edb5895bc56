#pragma once

#include <string>

#include "source/Shared/ModelRefs.h"

class TestMessage;

namespace vlx {

class ServerComm;
class TestInterface;

// The factory-test area as far as this program uses it: sends loopback texts and raises
// TestInterface::loopbackReceived with the device's echo. Worker thread only.
class TestHandler {
public:
    TestHandler(ServerComm& serverComm, TestInterface& testInterface, ModelRefs modelRefs);

    TestHandler(const TestHandler&) = delete;
    TestHandler& operator=(const TestHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const TestMessage& message);

    // Sends the text as a loopback test; the result of the send reaches nobody.
    void loopback(const std::string& data);

private:
    ServerComm& serverComm_;
    TestInterface& testInterface_;
    [[maybe_unused]] ModelRefs modelRefs_;
};

} // namespace vlx
