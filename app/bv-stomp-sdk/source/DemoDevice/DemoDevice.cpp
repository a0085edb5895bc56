/*
 * Runs a simulated device in turns over two in-memory pipes. A turn drains the incoming pipe,
 * passes the decoded envelopes to the handler, which answers through the same message manager, and
 * sends at most one frame. Batched envelopes are held back until the end of their batch arrives.
 * The factory at the bottom builds a device per call and reports a failed build before passing the
 * exception on.
 */
#include "source/DemoDevice/DemoDevice.h"

#include <chrono>
#include <thread>
#include <utility>

#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceSender.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {
namespace {

using Manager = MessageManager<VelmarMessageBVS>;

// A whole message of up to 65,532 bytes crosses a pipe as one frame.
constexpr std::uint16_t kPipeFrameSize = 0xFFFF;
constexpr std::uint16_t kMaxMessageSize = 0xFFFF;
constexpr std::uint16_t kRingCapacity = 1000;
constexpr auto kTurnInterval = std::chrono::milliseconds(1);

// batchStatus of an envelope.
constexpr std::int32_t kAlone = 0;
constexpr std::int32_t kBatchStart = 1;
constexpr std::int32_t kBatchMiddle = 2;
constexpr std::int32_t kBatchEnd = 3;

std::unique_ptr<Manager> makeMessageManager(FrameQueue& toDevice, FrameQueue& fromDevice) {
    // The pipes are named from the outside: the device sends into fromDevice and reads from
    // toDevice. Swapped, it would read its own answers.
    return std::make_unique<Manager>(std::make_unique<DemoDeviceSender>(fromDevice, kPipeFrameSize),
                                     std::make_unique<DemoDeviceReceiver>(toDevice, kPipeFrameSize),
                                     std::make_unique<PbEncoder<VelmarMessageBVS>>(kMaxMessageSize),
                                     std::make_unique<PbDecoder<VelmarMessageBVS>>(kMaxMessageSize), kMaxMessageSize,
                                     kRingCapacity, kRingCapacity, MessageComposer::Streaming);
}

} // namespace

// The handler is built from the message manager and the store, so both must stay declared ahead of
// it in the class.
DemoDevice::DemoDevice(FrameQueue& toDevice, FrameQueue& fromDevice, const std::atomic<bool>* stopFlag,
                       const std::string& storagePath, const DemoStoreReplacedNotice& onStoreReplaced)
    : messageManager_(makeMessageManager(toDevice, fromDevice)), storage_(storagePath),
      handler_(*messageManager_, storage_), stopFlag_(stopFlag) {
    if (storage_.damagedStoreKeptAs() && onStoreReplaced) {
        onStoreReplaced(storagePath, *storage_.damagedStoreKeptAs());
    }
}

// A batch still waiting for its end is dropped unhandled.
DemoDevice::~DemoDevice() {
    batch_.clear();
    storage_.closeDatabase();
}

void DemoDevice::run() {
    // The same fixed 1 ms grid as the SDK's worker: the time a turn's work takes does not
    // stretch the cadence, and an overrun skips the ticks it missed.
    using SteadyClock = std::chrono::steady_clock;
    SteadyClock::time_point nextTurn = SteadyClock::now() + kTurnInterval;
    // The flag is tested between turns only, so a stop takes effect after the current turn and its
    // sleep.
    while (!stopFlag_->load()) {
        runOnce();
        std::this_thread::sleep_until(nextTurn);
        nextTurn += kTurnInterval;
        const SteadyClock::time_point now = SteadyClock::now();
        if (nextTurn <= now) {
            // Moves to the first tick after now. With nextTurn at 6 ms and now at 9.4 ms, the
            // whole-number division gives 3, plus 1 is 4, so the next turn is due at 10 ms.
            nextTurn += kTurnInterval * ((now - nextTurn) / kTurnInterval + 1);
        }
    }
}

void DemoDevice::runOnce() {
    // Reading first lets an answer leave in the turn its request arrived.
    receiveFrames();
    while (messageManager_->isMessageWaiting()) {
        handleNextMessage(messageManager_->popMessage());
    }
    // Answers beyond the first stay queued for later turns: ten one-frame answers need ten turns,
    // about 10 ms.
    sendFrame();
}

void DemoDevice::receiveFrames() {
    std::uint8_t result = IReceiver::kPollError;
    // Any result but kPollReportRead ends the reading for this turn, and only kPollError counts as
    // a failure.
    while ((result = messageManager_->pollForFrames()) == IReceiver::kPollReportRead) {
        messageManager_->receive();
    }
    if (result == IReceiver::kPollError) {
        VLX_LOG_ERROR("Failed to poll for frames.");
        messageManager_->reset();
    }
}

void DemoDevice::sendFrame() {
    if (messageManager_->sendNextFrame() == Manager::kSendFailed) {
        VLX_LOG_ERROR("Failed to poll for frames.");
        messageManager_->reset();
    }
}

void DemoDevice::handleNextMessage(std::unique_ptr<VelmarMessageBVS> envelope) {
    if (!envelope) {
        return;
    }
    switch (envelope->batchstatus()) {
    case kAlone:
        // Handled at once, so it overtakes the members of a batch still being collected.
        handler_.handle(*envelope);
        messageManager_->recycle(std::move(envelope));
        break;
    case kBatchStart:
    case kBatchMiddle:
        // A batch that never ended is handled together with the next one, in front of it.
        batch_.push_back(std::move(envelope));
        break;
    case kBatchEnd: {
        batch_.push_back(std::move(envelope));
        std::deque<std::unique_ptr<VelmarMessageBVS>> batch;
        // Empties batch_ before the handler runs, leaving it ready for the next batch. Statuses 1,
        // 2, 3 are thus handled as three envelopes in arrival order when the 3 comes in; a 3 on
        // its own is a batch of one.
        batch.swap(batch_);
        for (auto& member : batch) {
            handler_.handle(*member);
            // Given back only after handling, since the message manager may reuse it for the next
            // decode.
            messageManager_->recycle(std::move(member));
        }
        break;
    }
    default:
        break; // not a batch status: dropped
    }
}

SimulatedDeviceFactory demoDeviceFactory(std::string storagePath, DemoStoreReplacedNotice onStoreReplaced,
                                         DemoStoreFailedNotice onStoreFailed) {
    return [storagePath = std::move(storagePath), onStoreReplaced = std::move(onStoreReplaced),
            onStoreFailed = std::move(onStoreFailed)](FrameQueue& toDevice, FrameQueue& fromDevice,
                                                      const std::atomic<bool>* stopFlag) {
        try {
            return std::make_unique<DemoDevice>(toDevice, fromDevice, stopFlag, storagePath, onStoreReplaced);
        } catch (const std::exception& error) {
            if (onStoreFailed) {
                onStoreFailed(storagePath, error.what());
            }
            // Rethrows the same exception, so the caller sees its real type and gets no device.
            // Exceptions not derived from std::exception pass through without a notice.
            throw;
        }
    };
}

} // namespace vlx
