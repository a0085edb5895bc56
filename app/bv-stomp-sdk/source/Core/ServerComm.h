#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "dsp4-core/Messaging/MessageManager.h"
#include "source/Shared/Clock.h"

class ConnectionMessage;
class VelmarMessageBVS;

namespace vlx {

class BrevikStomp;
class ConnectionManager;

// The connection state of one core object: it owns the message manager, holds the client id
// that the device assigned in the handshake and the time of the last send, and is the one door
// through which every envelope leaves. Until the device has assigned an id only connection
// messages pass.
//
// Threading: the worker thread makes every call, except that `send` may also be called from
// one further thread (the backup restore sender); `send`, `sendNextFrame` and `reset` are
// serialised by one lock so the send ring and the frame in progress see one caller at a time.
class ServerComm {
public:
    // The device-assigned client id while none is held; it never travels.
    static constexpr std::int32_t kNoClientId = -1;

    // Resets the message manager (queues emptied, stale input drained). Without a core object
    // (null `core` and `connectionManager`: a handler's send path in tests) a connection
    // response only stores the client id.
    ServerComm(std::unique_ptr<MessageManager<VelmarMessageBVS>> messageManager, ConnectionManager* connectionManager,
               BrevikStomp* core, const Clock& clock);
    ~ServerComm();

    ServerComm(const ServerComm&) = delete;
    ServerComm& operator=(const ServerComm&) = delete;

    // Queues the envelope for sending. False (the envelope released) before the handshake for
    // anything but a connection message, and when the message manager refuses it.
    bool send(std::unique_ptr<VelmarMessageBVS> message);

    // The device's handshake replies, from the router.
    void handleConnectionMessage(const ConnectionMessage& message);

    std::int32_t clientId() const { return clientId_.load(); }
    bool isConnected() const { return clientId() != kNoClientId; }
    // Since `send` last accepted an envelope for the message manager.
    double secondsSinceLastSend() const;

    // Forwarders for the worker's transport step.
    std::uint8_t sendNextFrame();
    std::uint8_t pollForFrames();
    bool receive();
    bool isMessageWaiting() const;
    std::unique_ptr<VelmarMessageBVS> popMessage();
    // Hands a popped message back once it has been handled, for the next decode to reuse.
    void recycle(std::unique_ptr<VelmarMessageBVS> message);
    void reset();

private:
    std::unique_ptr<MessageManager<VelmarMessageBVS>> messageManager_;
    ConnectionManager* connectionManager_;
    BrevikStomp* core_;
    const Clock& clock_;
    std::atomic<std::int32_t> clientId_{kNoClientId};
    std::atomic<Clock::Duration::rep> lastSendTime_;
    std::mutex sendMutex_;
};

} // namespace vlx
