/*
 * Implements the HidApi interface on the real library; hidapi's own header is included only in the
 * source file, so code that includes this one does not need it.
 */
#pragma once

#include "dsp4-core/Messaging/Platform/Linux/HidApi.h"

namespace vlx {

// HidApi over hidapi's hidraw backend.
class HidapiLibrary final : public HidApi {
public:
    std::vector<HidInterfaceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    HidHandle* open(std::uint16_t vendorId, std::uint16_t productId) override;
    void close(HidHandle* handle) override;
    int write(HidHandle* handle, const std::uint8_t* data, std::size_t length) override;
    int readTimeout(HidHandle* handle, std::uint8_t* data, std::size_t length, int timeoutMs) override;
};

} // namespace vlx
