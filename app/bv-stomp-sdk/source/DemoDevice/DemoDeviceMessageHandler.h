#pragma once

#include <memory>

#include "dsp4-core/Messaging/MessageManager.h"
#include "source/DemoDevice/DemoDevicePresetMessageHandler.h"

class VelmarMessageBVS;
class ConnectionMessage;
class TestMessage;

namespace vlx {

class DemoDeviceStorage;

// Routes each envelope the simulated device receives by its area: the connection handshake
// and heartbeat, the loopback test, and the preset area (DemoDevicePresetMessageHandler).
// Settings messages are ignored; other areas are logged and dropped. Device thread only.
class DemoDeviceMessageHandler {
public:
    // `messageManager` and `storage` must outlive the handler.
    DemoDeviceMessageHandler(MessageManager<VelmarMessageBVS>& messageManager, DemoDeviceStorage& storage);

    void handle(const VelmarMessageBVS& envelope);

private:
    void handleConnection(const ConnectionMessage& message);
    void handleTest(const TestMessage& message);

    MessageManager<VelmarMessageBVS>& messageManager_;
    DemoDevicePresetMessageHandler presetHandler_;
    // Set once the first connection request is answered; later requests get no answer.
    bool connected_ = false;
};

} // namespace vlx
