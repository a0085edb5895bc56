#pragma once

// The simulated device with a tap at its input: every message the SDK sends reaches the real
// DemoDevice unchanged, and is also recorded as "<area>.<request> { <fields> }" (the protobuf
// one-line form of the request). Nothing sits between the application and the SDK; this only
// watches what leaves the SDK for the device.

#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/MessageComposer.h"
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"
#include "source/DemoDevice/DemoDevice.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <google/protobuf/descriptor.h>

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

// "<field of the set area>.<field of the set request> { <request's fields> }".
inline std::string describeRequest(const google::protobuf::Message& envelope) {
    std::string text;
    const google::protobuf::Message* message = &envelope;
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<const google::protobuf::FieldDescriptor*> fields;
        message->GetReflection()->ListFields(*message, &fields);
        const google::protobuf::FieldDescriptor* set = nullptr;
        for (const auto* field : fields) {
            if (field->type() == google::protobuf::FieldDescriptor::TYPE_MESSAGE && !field->is_repeated()) {
                set = field;
                break;
            }
        }
        if (set == nullptr) {
            break;
        }
        text += (text.empty() ? "" : ".") + set->name();
        message = &message->GetReflection()->GetMessage(*message, set);
    }
    return text + " { " + message->ShortDebugString() + " }";
}

class RecordingDemoDevice : public vlx::ISimulatedDevice {
public:
    RecordingDemoDevice(vlx::FrameQueue& toDevice, vlx::FrameQueue& fromDevice, const std::atomic<bool>* stopFlag,
                        DeviceInbox& inbox)
        : toDevice_(toDevice), tapped_(64), device_(tapped_, fromDevice, stopFlag, std::string()), stop_(stopFlag),
          inbox_(inbox) {}

    void run() override {
        while (!stop_->load()) {
            std::vector<std::uint8_t> frame;
            while (toDevice_.try_dequeue(frame)) {
                record(frame);
                tapped_.enqueue(frame);
            }
            device_.runOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static vlx::SimulatedDeviceFactory factory(DeviceInbox& inbox) {
        return [&inbox](vlx::FrameQueue& toDevice, vlx::FrameQueue& fromDevice, const std::atomic<bool>* stopFlag) {
            return std::make_unique<RecordingDemoDevice>(toDevice, fromDevice, stopFlag, inbox);
        };
    }

private:
    void record(const std::vector<std::uint8_t>& frame) {
        if (!composer_.addFrame(frame)) {
            return;
        }
        std::vector<std::uint8_t> bytes;
        while (composer_.popMessage(bytes)) {
            VelmarMessageBVS envelope;
            if (envelope.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
                inbox_.add(describeRequest(envelope));
            }
        }
    }

    vlx::FrameQueue& toDevice_;
    vlx::FrameQueue tapped_;
    vlx::DemoDevice device_;
    const std::atomic<bool>* stop_;
    DeviceInbox& inbox_;
    vlx::MessageComposer composer_{0xFFFF, 0xFFFF, vlx::MessageComposer::Streaming};
};
