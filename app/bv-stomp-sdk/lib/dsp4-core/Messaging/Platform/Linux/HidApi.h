#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlx {

// An open HID device as the HID library knows it; opaque to everything above the library.
struct HidHandle;

struct HidInterfaceInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// The few calls of the HID library that the transport makes. HidapiLibrary is the real one;
// tests script a fake, so nothing above this seam needs a device or the library's headers.
// Thread safety is the library's: enumerate may run on the GUI thread while the connect
// thread opens a device.
class HidApi {
public:
    virtual ~HidApi() = default;

    // Every HID interface with this vendor id and product id (0 matches any), in the
    // library's enumeration order.
    virtual std::vector<HidInterfaceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) = 0;
    // Null when the device cannot be opened.
    virtual HidHandle* open(std::uint16_t vendorId, std::uint16_t productId) = 0;
    virtual void close(HidHandle* handle) = 0;
    // Bytes written, or -1 on error. The first byte is the report number.
    virtual int write(HidHandle* handle, const std::uint8_t* data, std::size_t length) = 0;
    // Bytes read, 0 when nothing arrived within timeoutMs, or -1 on error.
    virtual int readTimeout(HidHandle* handle, std::uint8_t* data, std::size_t length, int timeoutMs) = 0;
};

} // namespace vlx
