/*
 * Turns each frame into one fixed-size output report and writes it to the device in a single call.
 * The public class forwards to an implementation object that owns the report buffer, which is
 * sized once and refilled by each send.
 */
#include "dsp4-core/Messaging/Platform/Linux/HidapiSenderImpl.h"

#include <algorithm>

#include "dsp4-core/Messaging/Platform/Linux/HidapiDevice.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiSender.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

HidapiSenderImpl::HidapiSenderImpl(HidapiDevice* device, std::uint16_t reportSize)
    : device_(device),
      reportSize_(reportSize),
      maxFrameSize_(static_cast<std::uint16_t>(reportSize - 1)),
      report_(reportSize, 0) {}

bool HidapiSenderImpl::send(const std::vector<std::uint8_t>& frame) {
    const std::size_t frameBytes = std::min<std::size_t>(frame.size(), maxFrameSize_);
    report_[0] = reportNumber_;
    std::copy_n(frame.begin(), frameBytes, report_.begin() + 1);
    // Clears what a longer frame left behind: after a 63-byte frame, a 10-byte one fills bytes 1
    // to 10 and this zeroes 11 to 63.
    std::fill(report_.begin() + 1 + static_cast<std::ptrdiff_t>(frameBytes), report_.end(), 0);
    return device_->hidApi().write(device_->handle(), report_.data(), reportSize_) != -1;
}

HidapiSender::HidapiSender(HidapiDevice* device, std::uint16_t reportSize)
    : impl_(std::make_unique<HidapiSenderImpl>(device, reportSize)) {}

HidapiSender::~HidapiSender() = default;

bool HidapiSender::send(const std::vector<std::uint8_t>& frame) { return impl_->send(frame); }

std::uint16_t HidapiSender::maxFrameSize() { return impl_->maxFrameSize(); }

} // namespace vlx
