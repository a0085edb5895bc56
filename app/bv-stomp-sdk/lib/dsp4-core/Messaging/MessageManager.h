#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp4-core/Messaging/FrameFormat.h"
#include "dsp4-core/Messaging/IDecoder.h"
#include "dsp4-core/Messaging/IEncoder.h"
#include "dsp4-core/Messaging/IReceiver.h"
#include "dsp4-core/Messaging/ISender.h"
#include "dsp4-core/Messaging/MessageComposer.h"
#include "dsp4-core/Messaging/MessageFramer.h"
#include "dsp4-core/Messaging/MessageRing.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

// The per-connection message layer between the protocol code and the transport.
//
// Outgoing messages are encoded at once and wait as bytes in the send ring; each
// sendNextFrame sends one frame of the oldest of them. Received frames are reassembled by the
// composer, decoded, and wait in the receive ring until popMessage takes them.
//
// Buffers are reused: the bytes of a sent message go back to a few spare buffers for the next
// send, one frame buffer serves every outgoing frame and one every received frame, and the
// composer swaps completed messages with one message buffer. Received messages are reused too:
// one the caller hands back (recycle) waits among a few spares, and the next received message
// is decoded into one of them, which the decoder may do without allocating. Once the sizes and
// message shapes in use have been seen, a round trip allocates nothing but the messages the
// caller builds to send.
//
// Threading: no thread of its own and no lock. Every operation runs on the one thread that
// drives it (the SDK worker, or the simulated device's thread); the connect thread may build
// and reset it before that thread starts. Callers that send from a second thread serialise
// send, sendNextFrame and reset themselves.
template <typename T> class MessageManager {
public:
    // Results of sendNextFrame.
    static constexpr std::uint8_t kSendFailed = 0;
    static constexpr std::uint8_t kFrameSent = 1;
    static constexpr std::uint8_t kNothingToSend = 2;

    MessageManager(std::unique_ptr<ISender> sender, std::unique_ptr<IReceiver> receiver,
                   std::unique_ptr<IEncoder<T>> encoder, std::unique_ptr<IDecoder<T>> decoder,
                   std::uint16_t maxMessageSize, std::uint16_t sendCapacity, std::uint16_t receiveCapacity,
                   MessageComposer::CompositionMode mode)
        : sendRing_(sendCapacity),
          maxMessageSize_(maxMessageSize),
          sender_(std::move(sender)),
          encoder_(std::move(encoder)),
          framer_(sender_->maxFrameSize(), maxMessageSize_, mode),
          receiveRing_(receiveCapacity),
          receiver_(std::move(receiver)),
          decoder_(std::move(decoder)),
          composer_(receiver_->maxFrameSize(), maxMessageSize_, mode) {
        spareBuffers_.reserve(kSpareBuffers);
        spareMessages_.reserve(kSpareMessages);
    }

    virtual ~MessageManager() = default;

    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

    // Encodes the message and queues its bytes. False (the message released unsent) when the
    // send ring is full, the message does not encode, or it is larger than the framer can
    // deliver (in streaming mode one frame carries at most 65,532 bytes).
    bool send(std::unique_ptr<T> message) {
        if (sendRing_.full()) {
            VLX_LOG_WARN("Tried to send a message while queue is full.");
            return false;
        }
        std::unique_ptr<std::vector<std::uint8_t>> bytes = takeSpareBuffer();
        if (!message || !encoder_->encode(*message, *bytes) || bytes->empty()) {
            VLX_LOG_ERROR("Message failed to encode properly.");
            keepSpareBuffer(std::move(bytes));
            return false;
        }
        if (bytes->size() > framer_.maxMessageSize()) {
            VLX_LOG_ERROR("Tried to send an under or oversized message.");
            keepSpareBuffer(std::move(bytes));
            return false;
        }
        sendRing_.put(std::move(bytes));
        return true;
    }

    // Sends at most one frame of the oldest queued message: kFrameSent, kNothingToSend, or
    // kSendFailed. After a failed write the message and frame index stay, so the next call
    // sends the same frame again.
    std::uint8_t sendNextFrame() {
        if (!inProgress_) {
            inProgress_ = sendRing_.take();
            frameIndex_ = 0;
            if (!inProgress_) {
                return kNothingToSend;
            }
            if (inProgress_->empty() || inProgress_->size() > framer_.maxMessageSize()) {
                VLX_LOG_ERROR("Tried to send an under or oversized message.");
                keepSpareBuffer(std::move(inProgress_));
                return kSendFailed;
            }
        }
        if (!framer_.getFrame(*inProgress_, frameIndex_, outgoingFrame_)) {
            // The message can never be framed; keeping it would fail every later call.
            VLX_LOG_ERROR("Tried to send an under or oversized message.");
            keepSpareBuffer(std::move(inProgress_));
            frameIndex_ = 0;
            return kSendFailed;
        }
        const bool last = outgoingFrame_[0] == frame::kEndType;
        if (!sender_->send(outgoingFrame_)) {
            return kSendFailed;
        }
        if (last) {
            keepSpareBuffer(std::move(inProgress_));
            frameIndex_ = 0;
        } else {
            ++frameIndex_;
        }
        return kFrameSent;
    }

    // The receiver's poll result: IReceiver::kPollError, kPollReportRead or kPollNothingPending.
    std::uint8_t pollForFrames() { return receiver_->poll(); }

    // Takes one frame from the receiver into the composer and decodes every message it
    // completes into the receive ring. False when the receiver had no frame.
    bool receive() {
        if (!receiver_->receive(incomingFrame_)) {
            return false;
        }
        if (composer_.addFrame(incomingFrame_)) {
            while (composer_.popMessage(incomingMessage_)) {
                std::unique_ptr<T> message = takeSpareMessage();
                if (!decoder_->decodeInto(incomingMessage_, *message)) {
                    VLX_LOG_ERROR("Message failed to decode properly.");
                    recycle(std::move(message));
                    continue;
                }
                if (receiveRing_.full()) {
                    VLX_LOG_ERROR("Tried to push message into full queue.");
                    recycle(std::move(message));
                    continue;
                }
                receiveRing_.put(std::move(message));
            }
        }
        return true;
    }

    bool isMessageWaiting() const { return !receiveRing_.empty(); }

    // The oldest decoded message, or null when none waits.
    std::unique_ptr<T> popMessage() {
        if (receiveRing_.empty()) {
            VLX_LOG_WARN("Tried to retrieve a message while msgWaiting == false.");
            return nullptr;
        }
        return receiveRing_.take();
    }

    // Takes back a message handed out by popMessage once the caller is done with it, for a later
    // decode to reuse. Optional: a message not handed back is simply freed by its owner. Null is
    // ignored; beyond a few spares the message is freed here. On the receiving thread only.
    void recycle(std::unique_ptr<T> message) {
        if (message && spareMessages_.size() < kSpareMessages) {
            spareMessages_.push_back(std::move(message));
        }
    }

    // Drops everything queued in both directions, the message being sent and any half-composed
    // one, and clears the receiver (for HID: queued reports, then every report still pending).
    // The sender is not touched.
    void reset() {
        sendRing_.clear();
        receiveRing_.clear();
        inProgress_.reset();
        frameIndex_ = 0;
        composer_.clear();
        receiver_->clearQueue();
        receiver_->clearOldMessages();
    }

private:
    // How many encoded-message buffers wait for reuse at most; more are released, so a burst
    // of large messages does not keep its memory.
    static constexpr std::size_t kSpareBuffers = 4;
    // How many messages wait for reuse at most.
    static constexpr std::size_t kSpareMessages = 4;

    std::unique_ptr<T> takeSpareMessage() {
        if (spareMessages_.empty()) {
            return std::make_unique<T>();
        }
        std::unique_ptr<T> message = std::move(spareMessages_.back());
        spareMessages_.pop_back();
        return message;
    }

    std::unique_ptr<std::vector<std::uint8_t>> takeSpareBuffer() {
        if (spareBuffers_.empty()) {
            return std::make_unique<std::vector<std::uint8_t>>();
        }
        std::unique_ptr<std::vector<std::uint8_t>> buffer = std::move(spareBuffers_.back());
        spareBuffers_.pop_back();
        return buffer;
    }

    void keepSpareBuffer(std::unique_ptr<std::vector<std::uint8_t>> buffer) {
        if (buffer && spareBuffers_.size() < kSpareBuffers) {
            spareBuffers_.push_back(std::move(buffer));
        }
    }

    MessageRing<std::vector<std::uint8_t>> sendRing_;
    std::vector<std::unique_ptr<std::vector<std::uint8_t>>> spareBuffers_;
    std::vector<std::unique_ptr<T>> spareMessages_;
    std::vector<std::uint8_t> outgoingFrame_;
    std::vector<std::uint8_t> incomingFrame_;
    std::vector<std::uint8_t> incomingMessage_;
    std::uint16_t maxMessageSize_;
    std::unique_ptr<std::vector<std::uint8_t>> inProgress_;
    std::uint16_t frameIndex_ = 0;
    std::unique_ptr<ISender> sender_;
    std::unique_ptr<IEncoder<T>> encoder_;
    MessageFramer framer_;
    MessageRing<T> receiveRing_;
    std::unique_ptr<IReceiver> receiver_;
    std::unique_ptr<IDecoder<T>> decoder_;
    MessageComposer composer_;
};

} // namespace vlx
