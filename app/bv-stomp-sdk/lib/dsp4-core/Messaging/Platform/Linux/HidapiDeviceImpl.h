/*
 * Owns the handle behind HidapiDevice: open stores it, close and the destructor give it back.
 */
#pragma once

#include <string>

#include "dsp4-core/Messaging/Platform/Linux/HidApi.h"
#include "dsp4-core/Messaging/Platform/Linux/HidDeviceIds.h"

namespace vlx {

class HidapiDeviceImpl {
public:
    HidapiDeviceImpl(HidApi& hid, HidDeviceIds ids);
    // Closes a handle still open.
    virtual ~HidapiDeviceImpl();

    // A copy would hold the same handle and close it a second time.
    HidapiDeviceImpl(const HidapiDeviceImpl&) = delete;
    HidapiDeviceImpl& operator=(const HidapiDeviceImpl&) = delete;

    bool open(const std::string& productId);
    bool isOpen() const { return handle_ != nullptr; }
    void close();

    HidHandle* handle() const { return handle_; }
    HidApi& hidApi() const { return hid_; }

private:
    // Must outlive this object, since the destructor may close through it.
    HidApi& hid_;
    HidDeviceIds ids_;
    HidHandle* handle_ = nullptr;
};

} // namespace vlx
