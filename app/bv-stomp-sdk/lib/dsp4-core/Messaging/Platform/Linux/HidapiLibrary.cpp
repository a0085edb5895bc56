/*
 * Passes each HidApi call on to the matching hidapi function, turning handles into hidapi's own
 * pointer type and its device list into a vector. It keeps no state.
 */
#include "dsp4-core/Messaging/Platform/Linux/HidapiLibrary.h"

#include <hidapi.h>

namespace vlx {
namespace {

// HidHandle is only a name for hidapi's pointer: open casts one way, this casts back, and nothing
// dereferences it as a HidHandle.
hid_device* toDevice(HidHandle* handle) { return reinterpret_cast<hid_device*>(handle); }

} // namespace

std::vector<HidInterfaceInfo> HidapiLibrary::enumerate(std::uint16_t vendorId, std::uint16_t productId) {
    std::vector<HidInterfaceInfo> interfaces;
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (const hid_device_info* entry = list; entry != nullptr; entry = entry->next) {
        interfaces.push_back({entry->vendor_id, entry->product_id});
    }
    // The ids were copied out above, so the list can go. When nothing matches, the list is null
    // and the result empty.
    hid_free_enumeration(list);
    return interfaces;
}

HidHandle* HidapiLibrary::open(std::uint16_t vendorId, std::uint16_t productId) {
    // With a null serial number hidapi opens the first device that matches both ids.
    return reinterpret_cast<HidHandle*>(hid_open(vendorId, productId, nullptr));
}

void HidapiLibrary::close(HidHandle* handle) { hid_close(toDevice(handle)); }

int HidapiLibrary::write(HidHandle* handle, const std::uint8_t* data, std::size_t length) {
    return hid_write(toDevice(handle), data, length);
}

int HidapiLibrary::readTimeout(HidHandle* handle, std::uint8_t* data, std::size_t length, int timeoutMs) {
    return hid_read_timeout(toDevice(handle), data, length, timeoutMs);
}

} // namespace vlx
