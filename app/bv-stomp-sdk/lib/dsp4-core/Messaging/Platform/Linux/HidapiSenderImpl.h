#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

class HidapiDevice;

class HidapiSenderImpl {
public:
    HidapiSenderImpl(HidapiDevice* device, std::uint16_t reportSize);
    virtual ~HidapiSenderImpl() = default;

    // A frame longer than the report's frame area is cut to it.
    bool send(const std::vector<std::uint8_t>& frame);
    std::uint16_t maxFrameSize() const { return maxFrameSize_; }

private:
    HidapiDevice* device_;
    std::uint16_t reportSize_;
    std::uint16_t maxFrameSize_;
    std::uint8_t reportNumber_ = 0;
    // The output report, built here for every frame so sending allocates nothing.
    std::vector<std::uint8_t> report_;
};

} // namespace vlx
