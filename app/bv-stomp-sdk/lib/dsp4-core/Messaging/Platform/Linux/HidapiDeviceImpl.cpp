/*
 * Opens, holds and closes one HID handle through the HidApi passed in. HidapiDevice forwards its
 * calls to a HidapiDeviceImpl, which owns the handle; listing product ids needs no open device and
 * goes straight to the HidApi. A failed open is logged and reported as false.
 */
#include "dsp4-core/Messaging/Platform/Linux/HidapiDeviceImpl.h"

#include <limits>
#include <stdexcept>

#include "dsp4-core/Messaging/Platform/Linux/HidapiDevice.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

HidapiDeviceImpl::HidapiDeviceImpl(HidApi& hid, HidDeviceIds ids) : hid_(hid), ids_(ids) {}

HidapiDeviceImpl::~HidapiDeviceImpl() {
    // Closes directly because close() would log a warning when nothing is open.
    if (handle_ != nullptr) {
        hid_.close(handle_);
    }
}

bool HidapiDeviceImpl::open(const std::string& productId) {
    int parsed = 0;
    try {
        // Decimal text, so "68" gives 68; text without a leading number throws invalid_argument. A
        // rejected id returns before handle_ is touched, so a device already open stays open.
        parsed = std::stoi(productId);
    } catch (const std::invalid_argument&) {
        VLX_LOG_ERROR("Invalid PID while opening device.");
        return false;
    } catch (const std::out_of_range&) {
        VLX_LOG_ERROR("Integer out of range while opening device.");
        return false;
    }
    // hidapi takes the product id as 16 bits; a larger or negative value would silently
    // become another product's id.
    if (parsed < 0 || parsed > std::numeric_limits<std::uint16_t>::max()) {
        VLX_LOG_ERROR("Integer out of range while opening device.");
        return false;
    }
    // A handle still open would leak; the connection manager always disconnects first, so
    // this only guards against a second open.
    if (handle_ != nullptr) {
        hid_.close(handle_);
        handle_ = nullptr;
    }
    // The range check makes this cast exact; unchecked, 65604 would wrap to 68.
    handle_ = hid_.open(ids_.vendorId, static_cast<std::uint16_t>(parsed));
    if (handle_ == nullptr) {
        VLX_LOG_ERROR("Could not open device.");
        return false;
    }
    return true;
}

void HidapiDeviceImpl::close() {
    if (handle_ == nullptr) {
        VLX_LOG_WARN("Attempted to destruct a device that isn't open.");
        return;
    }
    hid_.close(handle_);
    // Without this the destructor would close the same handle again, and isOpen would still report
    // true.
    handle_ = nullptr;
}

HidapiDevice::HidapiDevice(HidApi& hid, HidDeviceIds ids) : impl_(std::make_unique<HidapiDeviceImpl>(hid, ids)) {}

// Defined here, where HidapiDeviceImpl is complete; unique_ptr cannot delete the type the header
// only forward-declares.
HidapiDevice::~HidapiDevice() = default;

bool HidapiDevice::open(const std::string& productId) { return impl_->open(productId); }

bool HidapiDevice::isOpen() { return impl_->isOpen(); }

void HidapiDevice::close() { impl_->close(); }

HidHandle* HidapiDevice::handle() const { return impl_->handle(); }

HidApi& HidapiDevice::hidApi() const { return impl_->hidApi(); }

std::vector<std::uint16_t> HidapiDevice::listProductIds(HidApi& hid, const HidDeviceIds& ids) {
    std::vector<std::uint16_t> productIds;
    // Product id 0 matches any product, so ids.productId plays no part.
    for (const HidInterfaceInfo& entry : hid.enumerate(ids.vendorId, 0)) {
        productIds.push_back(entry.productId);
    }
    return productIds;
}

} // namespace vlx
