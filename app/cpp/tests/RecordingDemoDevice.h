#pragma once

// The simulated device with a tap at its input: every message the SDK sends reaches the real
// DemoDevice unchanged, and is also recorded as "<area>.<request> { <fields> }" (the protobuf
// one-line form of the request). Nothing sits between the application and the SDK; this only
// watches what leaves the SDK for the device, and can make the device send a report of the
// test's own (DeviceOutbox).
//
// The device itself is compiled once, in RecordingDemoDevice.cpp: it needs the protocol's whole
// generated envelope, which would otherwise be parsed again by every test that uses it.

#include "source/Core/SimulatedDevice.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The messages that reached the device, in order. Filled on the simulated device's thread, read
// by the test's thread.
class DeviceInbox {
public:
    std::vector<std::string> all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }
    std::size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_.size();
    }
    // The messages from index `from` on, without the connection area's heartbeats.
    std::vector<std::string> requestsSince(std::size_t from) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> requests;
        for (std::size_t index = from; index < messages_.size(); ++index) {
            if (messages_[index].rfind("connectionMessage.", 0) != 0) {
                requests.push_back(messages_[index]);
            }
        }
        return requests;
    }
    void add(std::string message) {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(std::move(message));
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

// Reports the device sends unasked, beside its own answers. Filled by the test's thread, sent
// by the simulated device's thread at its next turn.
class DeviceOutbox {
public:
    // Queues the envelope given in the protobuf text form; false when the text does not parse.
    bool send(const std::string& envelopeText);
    // The queued reports as whole frames, emptying the box.
    std::vector<std::vector<std::uint8_t>> takeFrames() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(frames_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> frames_;
};

class RecordingDemoDevice {
public:
    // Builds the recording device over the SDK's pipes; what reaches it is added to `inbox`,
    // and what is put in `outbox` (when given) goes out to the SDK.
    static vlx::SimulatedDeviceFactory factory(DeviceInbox& inbox, DeviceOutbox* outbox = nullptr);
};
