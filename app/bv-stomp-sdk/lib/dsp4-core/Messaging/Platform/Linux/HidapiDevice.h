#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dsp4-core/Messaging/IDevice.h"
#include "dsp4-core/Messaging/Platform/Linux/HidApi.h"
#include "dsp4-core/Messaging/Platform/Linux/HidDeviceIds.h"

namespace vlx {

class HidapiDeviceImpl;

// The device over USB HID. Lives as long as the connection manager; the HID sender and
// receiver hold a plain pointer to it and fetch the handle at every call.
class HidapiDevice : public IDevice {
public:
    // Created closed. `hid` must outlive the device.
    explicit HidapiDevice(HidApi& hid, HidDeviceIds ids = {});
    ~HidapiDevice() override;

    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    bool open(const std::string& productId) override;
    bool isOpen() override;
    void close() override;

    // Null while closed.
    HidHandle* handle() const;
    HidApi& hidApi() const;

    // The product id of every HID interface of the vendor, in enumeration order; a device
    // with several HID interfaces is listed once for each.
    static std::vector<std::uint16_t> listProductIds(HidApi& hid, const HidDeviceIds& ids = {});

private:
    std::unique_ptr<HidapiDeviceImpl> impl_;
};

} // namespace vlx
