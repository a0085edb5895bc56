#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

class HidapiDevice;

class HidapiReceiverImpl {
public:
    static constexpr std::size_t kMaxReportSize = 64;
    // One slot always stays free to tell a full ring from an empty one: 25 reports wait at most.
    static constexpr std::size_t kQueueSlots = 26;

    HidapiReceiverImpl(HidapiDevice* device, std::uint16_t reportSize, int readTimeoutMs);
    virtual ~HidapiReceiverImpl() = default;

    bool receive(std::vector<std::uint8_t>& frame);
    std::uint8_t poll();
    bool clearOldMessages();
    void clearQueue();
    std::uint16_t maxFrameSize() const { return maxFrameSize_; }

private:
    using Report = std::array<std::uint8_t, kMaxReportSize>;

    HidapiDevice* device_;
    // Producer and consumer are the same thread in this system; the indices are atomic so the
    // ring stays sound should a reading thread ever be split off.
    std::array<Report, kQueueSlots> reportQueue_{};
    std::atomic<std::uint64_t> readIndex_{0};
    std::atomic<std::uint64_t> writeIndex_{0};
    std::uint16_t reportSize_;
    std::uint16_t maxFrameSize_;
    int readTimeoutMs_;
};

} // namespace vlx
