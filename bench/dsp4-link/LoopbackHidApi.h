#pragma once

// A HID library for the link benchmarks: one device whose reads return the reports written to
// it, in order, from a fixed ring of eight reports (a write into a full ring fails). It never
// allocates, so whatever a benchmark counts or times around it is the link's own work.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dsp4-core/Messaging/Platform/Linux/HidApi.h"

class LoopbackHidApi : public vlx::HidApi {
public:
    std::vector<vlx::HidInterfaceInfo> enumerate(std::uint16_t, std::uint16_t) override { return {}; }
    vlx::HidHandle* open(std::uint16_t, std::uint16_t) override { return reinterpret_cast<vlx::HidHandle*>(this); }
    void close(vlx::HidHandle*) override {}
    int write(vlx::HidHandle*, const std::uint8_t* data, std::size_t length) override {
        if (pending_ == reports_.size() || length > kReportSize) {
            return -1;
        }
        std::memcpy(reports_[(first_ + pending_) % reports_.size()].data(), data, length);
        ++pending_;
        return static_cast<int>(length);
    }
    int readTimeout(vlx::HidHandle*, std::uint8_t* data, std::size_t length, int) override {
        if (pending_ == 0) {
            return 0;
        }
        const std::size_t size = std::min(length, kReportSize);
        std::memcpy(data, reports_[first_].data(), size);
        first_ = (first_ + 1) % reports_.size();
        --pending_;
        return static_cast<int>(size);
    }

private:
    static constexpr std::size_t kReportSize = 64;
    std::array<std::array<std::uint8_t, kReportSize>, 8> reports_{};
    std::size_t first_ = 0;
    std::size_t pending_ = 0;
};
