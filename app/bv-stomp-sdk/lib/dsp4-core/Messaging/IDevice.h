#pragma once

#include <string>

namespace vlx {

// A connectable device. Opened by the connect thread and closed by the release thread, each
// while no worker uses it.
class IDevice {
public:
    virtual ~IDevice() = default;

    // `productId` is the product id as decimal text. True when the device is open.
    virtual bool open(const std::string& productId) = 0;
    virtual bool isOpen() = 0;
    virtual void close() = 0;
};

} // namespace vlx
