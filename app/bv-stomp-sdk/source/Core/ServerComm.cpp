/*
 * Gates and serialises the outgoing envelopes of one core object and follows its handshake. The
 * client id is the gate: a connection response stores it and starts the data synchronisation, a
 * connection error clears it, and send reads it to decide what may pass. Queueing, frame sending
 * and reset share one lock, while the receiving calls go straight to the message manager.
 */
#include "source/Core/ServerComm.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

#include "ConnectionMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/DebugString.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"

namespace vlx {
namespace {
constexpr unsigned kLogTextLength = 150;
} // namespace

ServerComm::ServerComm(std::unique_ptr<MessageManager<VelmarMessageBVS>> messageManager,
                       ConnectionManager* connectionManager, BrevikStomp* core, const Clock& clock)
    : messageManager_(std::move(messageManager)),
      connectionManager_(connectionManager),
      core_(core),
      clock_(clock),
      lastSendTime_(clock.now().time_since_epoch().count()) {
    messageManager_->reset();
}

ServerComm::~ServerComm() = default;

bool ServerComm::send(std::unique_ptr<VelmarMessageBVS> message) {
    // Refused before the log call, which dereferences the envelope.
    if (!message) {
        return false;
    }
    logSendingText("ServerComm", *message, kLogTextLength);
    // The handshake request has to pass while no id is held, or the device could never be asked
    // for one.
    if (!isConnected() && message->type_case() != VelmarMessageBVS::kConnectionMessage) {
        VLX_LOG_WARN("Tried to send message while connection was down.");
        return false;
    }
    std::lock_guard<std::mutex> lock(sendMutex_);
    // Marks when the envelope was queued, not when its frames leave; it stands even when the
    // message manager refuses the envelope.
    lastSendTime_.store(clock_.now().time_since_epoch().count());
    return messageManager_->send(std::move(message));
}

void ServerComm::handleConnectionMessage(const ConnectionMessage& message) {
    switch (message.type_case()) {
    case ConnectionMessage::kConnectionResponse: {
        const std::int32_t id = message.connectionresponse().clientid();
        VelmarLogger::log("ServerComm", "Received connection response. ID: %d", id);
        // Stored before the synchronisation starts, so that any envelope it sends already passes
        // the gate in send.
        clientId_.store(id);
        // Without a core object (a handler's send path under test) there is nothing to sync.
        if (core_ != nullptr) {
            core_->startDataSync();
        }
        break;
    }
    case ConnectionMessage::kConnectionError:
        VelmarLogger::log("ServerComm", "Received connection error. Error value: %d",
                          message.connectionerror().errorenum());
        // Closes the gate again, even if an earlier response had opened it.
        clientId_.store(kNoClientId);
        // The connect thread may time out on the same attempt; the attempt fails once.
        if (core_ != nullptr && core_->claimConnectionFailure()) {
            connectionManager_->deviceConnectionFailed();
            // Wakes the connect thread now instead of leaving it to run into its time-out.
            connectionManager_->notifyCoreProgress();
        }
        break;
    default:
        // A message with no type set lands here too; the client id stays as it was.
        VLX_LOG_ERROR("Received unexpected message type while waiting for connection message. Type: %u",
                      static_cast<unsigned>(message.type_case()));
        break;
    }
}

// Counts from construction until the first send, because the constructor seeds the time. With
// nanosecond ticks, a difference of 1,500,000,000 gives 1.5.
double ServerComm::secondsSinceLastSend() const {
    const Clock::Duration elapsed = clock_.now().time_since_epoch() - Clock::Duration(lastSendTime_.load());
    return std::chrono::duration<double>(elapsed).count();
}

std::uint8_t ServerComm::sendNextFrame() {
    std::lock_guard<std::mutex> lock(sendMutex_);
    return messageManager_->sendNextFrame();
}

std::uint8_t ServerComm::pollForFrames() { return messageManager_->pollForFrames(); }

bool ServerComm::receive() { return messageManager_->receive(); }

bool ServerComm::isMessageWaiting() const { return messageManager_->isMessageWaiting(); }

std::unique_ptr<VelmarMessageBVS> ServerComm::popMessage() { return messageManager_->popMessage(); }

void ServerComm::recycle(std::unique_ptr<VelmarMessageBVS> message) { messageManager_->recycle(std::move(message)); }

// Leaves the client id alone: queued traffic goes, but the handshake still counts.
void ServerComm::reset() {
    std::lock_guard<std::mutex> lock(sendMutex_);
    messageManager_->reset();
}

} // namespace vlx
