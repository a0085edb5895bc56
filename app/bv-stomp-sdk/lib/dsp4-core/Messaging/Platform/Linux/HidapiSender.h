#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp4-core/Messaging/ISender.h"

namespace vlx {

class HidapiDevice;
class HidapiSenderImpl;

// Writes each frame as one output report: report number 0, the frame, zero fill.
class HidapiSender : public ISender {
public:
    // `device` must outlive the sender; the link uses 64-byte reports.
    HidapiSender(HidapiDevice* device, std::uint16_t reportSize);
    ~HidapiSender() override;

    HidapiSender(const HidapiSender&) = delete;
    HidapiSender& operator=(const HidapiSender&) = delete;

    bool send(const std::vector<std::uint8_t>& frame) override;
    std::uint16_t maxFrameSize() override;

private:
    std::unique_ptr<HidapiSenderImpl> impl_;
};

} // namespace vlx
