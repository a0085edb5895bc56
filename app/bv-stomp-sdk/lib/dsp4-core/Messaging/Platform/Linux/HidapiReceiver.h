#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp4-core/Messaging/IReceiver.h"

namespace vlx {

class HidapiDevice;
class HidapiReceiverImpl;

// Reads input reports into a queue of 25 and hands out their frame areas (bytes 1 onward).
class HidapiReceiver : public IReceiver {
public:
    // `device` must outlive the receiver; the link uses 64-byte reports and a read time-out
    // of 0 ms (no waiting). A report size of 0 or above 64 throws vlx::Exception.
    HidapiReceiver(HidapiDevice* device, std::uint16_t reportSize, int readTimeoutMs);
    ~HidapiReceiver() override;

    HidapiReceiver(const HidapiReceiver&) = delete;
    HidapiReceiver& operator=(const HidapiReceiver&) = delete;

    bool receive(std::vector<std::uint8_t>& frame) override;
    std::uint8_t poll() override;
    bool clearOldMessages() override;
    void clearQueue() override;
    std::uint16_t maxFrameSize() override;

private:
    std::unique_ptr<HidapiReceiverImpl> impl_;
};

} // namespace vlx
