/*
 * Moves HID input reports from the device into a fixed ring and hands them out one frame at a
 * time. Each poll makes one read and adds at most one report; receive takes the oldest without
 * touching the device, so a caller has to poll before there is anything to receive. The public
 * class forwards its calls to the implementation object it owns.
 */
#include "dsp4-core/Messaging/Platform/Linux/HidapiReceiverImpl.h"

#include <chrono>
#include <thread>

#include "dsp4-core/Messaging/Platform/Linux/HidapiDevice.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiReceiver.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

// One byte of each report is its number, so 64-byte reports give frames of 63 bytes. A size of 0
// wraps that difference to 65535, but the check in the body then throws, so no such object comes
// to exist.
HidapiReceiverImpl::HidapiReceiverImpl(HidapiDevice* device, std::uint16_t reportSize, int readTimeoutMs)
    : device_(device),
      reportSize_(reportSize),
      maxFrameSize_(static_cast<std::uint16_t>(reportSize - 1)),
      readTimeoutMs_(readTimeoutMs) {
    // Each queue slot holds one whole report.
    if (reportSize_ == 0 || reportSize_ > kMaxReportSize) {
        VLX_THROW("HID report size %u does not fit the receive queue's %u-byte slots.",
                  static_cast<unsigned>(reportSize_), static_cast<unsigned>(kMaxReportSize));
    }
}

std::uint8_t HidapiReceiverImpl::poll() {
    // Zeroed on every read, so a short report never carries bytes of an earlier one.
    Report buffer{};
    const int result = device_->hidApi().readTimeout(device_->handle(), buffer.data(), reportSize_, readTimeoutMs_);
    if (result < 0) {
        VLX_LOG_WARN("Error during receive.");
        return IReceiver::kPollError;
    }
    if (result == 0) {
        return IReceiver::kPollNothingPending;
    }
    const std::uint64_t write = writeIndex_.load(std::memory_order_relaxed);
    const std::uint64_t next = (write + 1) % kQueueSlots;
    // The ring is full when advancing would meet the read index: with write at 25 and read at 0,
    // next is 26 % 26 = 0. The report has already left the device by then, so it is dropped, and
    // the caller still gets kPollReportRead.
    if (next == readIndex_.load(std::memory_order_relaxed)) {
        VLX_LOG_WARN("Tried to queue a frame when the queue is full.");
        return IReceiver::kPollReportRead;
    }
    reportQueue_[write] = buffer;
    writeIndex_.store(next);
    return IReceiver::kPollReportRead;
}

bool HidapiReceiverImpl::receive(std::vector<std::uint8_t>& frame) {
    const std::uint64_t read = readIndex_.load(std::memory_order_relaxed);
    if (read == writeIndex_.load(std::memory_order_relaxed)) {
        return false;
    }
    // Byte 0 is the report number; the frame area follows it, fill bytes included.
    const Report& report = reportQueue_[read];
    frame.assign(report.begin() + 1, report.begin() + reportSize_);
    readIndex_.store((read + 1) % kQueueSlots);
    return true;
}

// The slots are not wiped: poll overwrites a whole slot before moving the write index past it.
void HidapiReceiverImpl::clearQueue() { readIndex_.store(writeIndex_.load(std::memory_order_relaxed)); }

bool HidapiReceiverImpl::clearOldMessages() {
    // Give reports already on their way a moment to arrive before reading them away.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Report scratch{};
    bool discarded = false;
    while (true) {
        // The time-out is 0 whatever readTimeoutMs_ says, so the loop ends as soon as nothing is
        // pending. Reports already in the ring stay there; clearQueue drops those.
        const int result = device_->hidApi().readTimeout(device_->handle(), scratch.data(), reportSize_, 0);
        if (result > 0) {
            discarded = true;
            continue;
        }
        if (result < 0) {
            VLX_LOG_WARN("Read error occurred while clearing old messages.");
        }
        return discarded;
    }
}

HidapiReceiver::HidapiReceiver(HidapiDevice* device, std::uint16_t reportSize, int readTimeoutMs)
    : impl_(std::make_unique<HidapiReceiverImpl>(device, reportSize, readTimeoutMs)) {}

HidapiReceiver::~HidapiReceiver() = default;

bool HidapiReceiver::receive(std::vector<std::uint8_t>& frame) { return impl_->receive(frame); }

std::uint8_t HidapiReceiver::poll() { return impl_->poll(); }

bool HidapiReceiver::clearOldMessages() { return impl_->clearOldMessages(); }

void HidapiReceiver::clearQueue() { impl_->clearQueue(); }

std::uint16_t HidapiReceiver::maxFrameSize() { return impl_->maxFrameSize(); }

} // namespace vlx
