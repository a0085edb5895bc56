#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "dsp4-core/Messaging/Platform/Linux/HidApi.h"

// A scripted HID library: enumeration from a list, writes captured, reads served from a
// script of results (an error, nothing pending, or the bytes of one report).
class FakeHidApi : public vlx::HidApi {
public:
    struct OpenCall {
        std::uint16_t vendorId;
        std::uint16_t productId;
    };
    struct Read {
        int result;                      // -1 error, 0 nothing pending, > 0 bytes delivered
        std::vector<std::uint8_t> bytes; // copied into the caller's buffer when result > 0
    };
    struct ReadCall {
        std::size_t length;
        int timeoutMs;
    };

    static Read report(std::vector<std::uint8_t> bytes) {
        const int size = static_cast<int>(bytes.size());
        return {size, std::move(bytes)};
    }

    std::vector<vlx::HidInterfaceInfo> interfaces;
    bool openSucceeds = true;
    int writeResult = 64;
    std::deque<Read> reads;

    std::vector<std::pair<std::uint16_t, std::uint16_t>> enumerateCalls;
    std::vector<OpenCall> openCalls;
    std::vector<vlx::HidHandle*> closedHandles;
    std::vector<std::vector<std::uint8_t>> writes;
    std::vector<vlx::HidHandle*> writeHandles;
    std::vector<ReadCall> readCalls;

    vlx::HidHandle* openHandle() { return reinterpret_cast<vlx::HidHandle*>(&handleToken_); }

    std::vector<vlx::HidInterfaceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override {
        enumerateCalls.emplace_back(vendorId, productId);
        std::vector<vlx::HidInterfaceInfo> found;
        for (const auto& entry : interfaces) {
            if ((vendorId == 0 || entry.vendorId == vendorId) && (productId == 0 || entry.productId == productId)) {
                found.push_back(entry);
            }
        }
        return found;
    }

    vlx::HidHandle* open(std::uint16_t vendorId, std::uint16_t productId) override {
        openCalls.push_back({vendorId, productId});
        return openSucceeds ? openHandle() : nullptr;
    }

    void close(vlx::HidHandle* handle) override { closedHandles.push_back(handle); }

    int write(vlx::HidHandle* handle, const std::uint8_t* data, std::size_t length) override {
        writeHandles.push_back(handle);
        writes.emplace_back(data, data + length);
        return writeResult;
    }

    int readTimeout(vlx::HidHandle*, std::uint8_t* data, std::size_t length, int timeoutMs) override {
        readCalls.push_back({length, timeoutMs});
        if (reads.empty()) {
            return 0;
        }
        Read next = std::move(reads.front());
        reads.pop_front();
        // Like the library, deliver at most `length` bytes and leave the rest of the buffer alone.
        const std::size_t count = std::min(next.bytes.size(), length);
        std::copy_n(next.bytes.begin(), count, data);
        return next.result;
    }

private:
    int handleToken_ = 0;
};
