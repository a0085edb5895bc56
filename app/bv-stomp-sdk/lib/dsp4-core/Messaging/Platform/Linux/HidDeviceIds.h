#pragma once

#include <cstdint>

namespace vlx {

// The USB identity of the Brevik Pro. Keep in step with 70-brevik.rules beside this file.
struct HidDeviceIds {
    std::uint16_t vendorId = 0x1209;
    std::uint16_t productId = 68;
};

} // namespace vlx
