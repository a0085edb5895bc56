/*
 * Runs the demo device in a loop that notes what the SDK sends it and can slip extra reports in
 * among its answers. Frames from the SDK are put together into messages, described as text in the
 * DeviceInbox, and passed through a private queue to the device inside. The other way,
 * DeviceOutbox::send turns protobuf text into a frame, which the loop later puts on the queue the
 * device answers on. The test's thread and the device's share the inbox and outbox, each behind
 * its own mutex.
 */
#include "RecordingDemoDevice.h"

#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/FrameFormat.h"
#include "dsp4-core/Messaging/MessageComposer.h"
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"
#include "source/DemoDevice/DemoDevice.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>

namespace {

// "<field of the set area>.<field of the set request> { <request's fields> }".
std::string describeRequest(const google::protobuf::Message& envelope) {
    // Follows the first set singular message field, in field number order, down two levels. An
    // area with no such field ends the walk early and gives "area { its own fields }".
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

class RecordingDevice : public vlx::ISimulatedDevice {
public:
    RecordingDevice(vlx::FrameQueue& toDevice, vlx::FrameQueue& fromDevice, const std::atomic<bool>* stopFlag,
                    DeviceInbox& inbox, DeviceOutbox* outbox)
        : toDevice_(toDevice), fromDevice_(fromDevice), tapped_(64),
          device_(tapped_, fromDevice, stopFlag, std::string()), stop_(stopFlag), inbox_(inbox), outbox_(outbox) {}

    void run() override {
        while (!stop_->load()) {
            std::vector<std::uint8_t> frame;
            while (toDevice_.try_dequeue(frame)) {
                // Recorded before it is passed on, so a request's line is in the inbox before the
                // device can answer it.
                record(frame);
                tapped_.enqueue(frame);
            }
            device_.runOnce();
            // Whole frames between the device's own: a pipe carries one whole message per frame.
            if (outbox_ != nullptr) {
                for (const std::vector<std::uint8_t>& frame : outbox_->takeFrames()) {
                    fromDevice_.enqueue(frame);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    // Bytes that do not parse as an envelope leave no line, yet run() still forwards their frame.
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
    vlx::FrameQueue& fromDevice_;
    vlx::FrameQueue tapped_;
    // Takes a reference to tapped_, so it must stay declared after it: members are initialised in
    // declaration order.
    vlx::DemoDevice device_;
    const std::atomic<bool>* stop_;
    DeviceInbox& inbox_;
    DeviceOutbox* outbox_;
    vlx::MessageComposer composer_{0xFFFF, 0xFFFF, vlx::MessageComposer::Streaming};
};

} // namespace

bool DeviceOutbox::send(const std::string& envelopeText) {
    VelmarMessageBVS envelope;
    if (!google::protobuf::TextFormat::ParseFromString(envelopeText, &envelope)) {
        return false;
    }
    const std::string bytes = envelope.SerializeAsString();
    // A report goes out as one frame, so a longer one is refused, not split.
    if (bytes.size() > vlx::frame::kMaxPayloadField) {
        return false;
    }
    // The type, then the payload length, high byte first: 300 bytes (0x012C) give 0x01, 0x2C.
    std::vector<std::uint8_t> frame{vlx::frame::kEndType, static_cast<std::uint8_t>(bytes.size() >> 8),
                                    static_cast<std::uint8_t>(bytes.size() & 0xFF)};
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.push_back(std::move(frame));
    return true;
}

vlx::SimulatedDeviceFactory RecordingDemoDevice::factory(DeviceInbox& inbox, DeviceOutbox* outbox) {
    // Holds a reference and a plain pointer, so the inbox and outbox must outlive the factory and
    // the devices it builds.
    return [&inbox, outbox](vlx::FrameQueue& toDevice, vlx::FrameQueue& fromDevice, const std::atomic<bool>* stopFlag) {
        return std::make_unique<RecordingDevice>(toDevice, fromDevice, stopFlag, inbox, outbox);
    };
}
