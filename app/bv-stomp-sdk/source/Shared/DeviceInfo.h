#pragma once

#include <cstdint>
#include <string>

namespace vlx {

// Transport kinds of DeviceInfo::transportType.
inline constexpr std::int32_t kTransportUsbHid = 0;
inline constexpr std::int32_t kTransportBluetooth = 1;  // listed by the application; no connect behaviour
inline constexpr std::int32_t kTransportOther = 2;      // no connect behaviour
inline constexpr std::int32_t kTransportSimulated = 3;  // the simulated device over in-memory pipes
inline constexpr std::int32_t kTransportNone = 4;       // the application's "no device chosen"

// One connectable device.
struct DeviceInfo {
    std::int32_t transportType = kTransportNone;
    std::int32_t identifier = 0; // USB product id for kTransportUsbHid, 0 otherwise
    std::string address;         // device address for kTransportBluetooth, empty otherwise
    std::string deviceName;      // display name; empty in scan results
};

inline bool operator==(const DeviceInfo& a, const DeviceInfo& b) {
    return a.transportType == b.transportType && a.identifier == b.identifier && a.address == b.address &&
           a.deviceName == b.deviceName;
}

} // namespace vlx
