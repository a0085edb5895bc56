#include "dsp4-core/Messaging/Platform/Linux/HidapiSenderImpl.h"

#include "dsp4-core/Messaging/Platform/Linux/HidapiDevice.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiSender.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

HidapiSenderImpl::HidapiSenderImpl(HidapiDevice* device, std::uint16_t reportSize)
    : device_(device), reportSize_(reportSize), maxFrameSize_(static_cast<std::uint16_t>(reportSize - 1)) {}

bool HidapiSenderImpl::send(std::unique_ptr<std::vector<std::uint8_t>> frame) {
    if (!frame) {
        VLX_LOG_WARN("Tried to send a nullptr message. Returning error status.");
        return false;
    }
    std::vector<std::uint8_t>& report = *frame;
    report.insert(report.begin(), reportNumber_);
    report.resize(reportSize_, 0);
    return device_->hidApi().write(device_->handle(), report.data(), reportSize_) != -1;
}

HidapiSender::HidapiSender(HidapiDevice* device, std::uint16_t reportSize)
    : impl_(std::make_unique<HidapiSenderImpl>(device, reportSize)) {}

HidapiSender::~HidapiSender() = default;

bool HidapiSender::send(std::unique_ptr<std::vector<std::uint8_t>> frame) { return impl_->send(std::move(frame)); }

std::uint16_t HidapiSender::maxFrameSize() { return impl_->maxFrameSize(); }

} // namespace vlx
