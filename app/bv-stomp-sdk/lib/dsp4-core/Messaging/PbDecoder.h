#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/wire_format_lite.h>

#include "dsp4-core/Messaging/IDecoder.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

// Decodes protobuf messages (T is a generated message class). The parser rejects malformed
// input (lengths past the end, bad tags and wire types, invalid UTF-8 in string fields, nesting
// deeper than 100) and keeps unknown fields.
//
// decodeInto reuses what the target message already holds. A plain parse clears the message
// first, which frees every nested message of a oneof and every string, and then allocates them
// again. When the bytes hold each nested message the target has set (exactly once, at the same
// place), the target is emptied in place instead (scalars cleared, strings emptied with their
// storage kept, nested messages emptied but kept) and the bytes are merged into it: a stream of
// messages of one shape decodes without allocating. Any other shape takes the plain parse. The
// result is the same message either way.
//
// Keeps, per message type it has seen, the list of its fields outside oneofs (made on the
// type's first decode); one thread at a time.
template <typename T> class PbDecoder : public IDecoder<T> {
public:
    explicit PbDecoder(std::uint16_t maxMessageSize = 0xFFFF) : maxMessageSize_(maxMessageSize) {}

    std::unique_ptr<T> decode(const std::vector<std::uint8_t>& bytes) override {
        auto message = std::make_unique<T>();
        if (!decodeInto(bytes, *message)) {
            return nullptr;
        }
        return message;
    }

    bool decodeInto(const std::vector<std::uint8_t>& bytes, T& message) override {
        // Only reported: the composer already bounds what it hands out, and the parser copes
        // with any length it is given.
        if (bytes.size() > maxMessageSize_) {
            VLX_LOG_ERROR("Tried to decode too large of a message.\r\n");
        }
        if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
            VLX_LOG_WARN("Failed protobuf parse.");
            message.Clear();
            return false;
        }
        const int size = static_cast<int>(bytes.size());
        bool parsed = false;
        if (setMessagesOccur(message, bytes.data(), size, 0)) {
            emptyInPlace(message);
            google::protobuf::io::CodedInputStream input(bytes.data(), size);
            parsed = message.MergeFromCodedStream(&input) && input.ConsumedEntireMessage();
        } else {
            parsed = message.ParseFromArray(bytes.data(), size);
        }
        if (!parsed) {
            VLX_LOG_WARN("Failed protobuf parse.");
            message.Clear();
            return false;
        }
        return true;
    }

private:
    using Field = google::protobuf::FieldDescriptor;
    using WireFormat = google::protobuf::internal::WireFormatLite;

    // Deeper structures take the plain parse.
    static constexpr int kMaxReuseDepth = 16;

    // Calls visit(field) for every field set in `message`: the member of each oneof in use (one
    // look-up per oneof, however many members it has) and the other fields that are set.
    template <typename Visit> void forEachSetField(const google::protobuf::Message& message, Visit&& visit) {
        const google::protobuf::Descriptor* descriptor = message.GetDescriptor();
        const google::protobuf::Reflection* reflection = message.GetReflection();
        for (int i = 0; i < descriptor->real_oneof_decl_count(); ++i) {
            if (const Field* field = reflection->GetOneofFieldDescriptor(message, descriptor->oneof_decl(i))) {
                visit(field);
            }
        }
        for (const Field* field : fieldsOutsideOneofs(descriptor)) {
            const bool set =
                field->is_repeated() ? reflection->FieldSize(message, field) > 0 : reflection->HasField(message, field);
            if (set) {
                visit(field);
            }
        }
    }

    // The fields of a message type that belong to no oneof, listed on the type's first decode:
    // an area message of a hundred oneof members has none to look at.
    const std::vector<const Field*>& fieldsOutsideOneofs(const google::protobuf::Descriptor* descriptor) {
        auto found = fieldsOutsideOneofs_.find(descriptor);
        if (found == fieldsOutsideOneofs_.end()) {
            std::vector<const Field*> fields;
            for (int i = 0; i < descriptor->field_count(); ++i) {
                if (descriptor->field(i)->real_containing_oneof() == nullptr) {
                    fields.push_back(descriptor->field(i));
                }
            }
            found = fieldsOutsideOneofs_.emplace(descriptor, std::move(fields)).first;
        }
        return found->second;
    }

    // True when every singular message field set in `message` occurs exactly once in `data`
    // (the encoding of a message of that type), and the same holds inside that occurrence.
    bool setMessagesOccur(const google::protobuf::Message& message, const std::uint8_t* data, int size, int depth) {
        if (depth >= kMaxReuseDepth) {
            return false;
        }
        bool occur = true;
        forEachSetField(message, [&](const Field* field) {
            if (!occur || field->is_repeated() || field->cpp_type() != Field::CPPTYPE_MESSAGE) {
                return;
            }
            const std::uint8_t* nested = nullptr;
            int nestedSize = 0;
            occur =
                findOnlyOccurrence(data, size, field->number(), nested, nestedSize) &&
                setMessagesOccur(message.GetReflection()->GetMessage(message, field), nested, nestedSize, depth + 1);
        });
        return occur;
    }

    // The payload of the one length-delimited occurrence of field `number` in `data`; false when
    // it occurs more than once, not at all, or the bytes do not scan.
    static bool findOnlyOccurrence(const std::uint8_t* data, int size, int number, const std::uint8_t*& payload,
                                   int& payloadSize) {
        google::protobuf::io::CodedInputStream input(data, size);
        int found = 0;
        for (std::uint32_t tag = input.ReadTag(); tag != 0; tag = input.ReadTag()) {
            if (WireFormat::GetTagFieldNumber(tag) == number &&
                WireFormat::GetTagWireType(tag) == WireFormat::WIRETYPE_LENGTH_DELIMITED) {
                std::uint32_t length = 0;
                if (!input.ReadVarint32(&length) || length > static_cast<std::uint32_t>(INT_MAX)) {
                    return false;
                }
                const int offset = input.CurrentPosition();
                if (++found > 1 || !input.Skip(static_cast<int>(length))) {
                    return false;
                }
                payload = data + offset;
                payloadSize = static_cast<int>(length);
            } else if (!WireFormat::SkipField(&input, tag)) {
                return false;
            }
        }
        return found == 1 && input.ConsumedEntireMessage();
    }

    // Makes `message` equal to an empty one except that its set singular messages stay set
    // (emptied the same way); the merge that follows sets them again.
    void emptyInPlace(google::protobuf::Message& message) {
        const google::protobuf::Reflection* reflection = message.GetReflection();
        forEachSetField(message, [&](const Field* field) {
            if (!field->is_repeated() && field->cpp_type() == Field::CPPTYPE_MESSAGE) {
                emptyInPlace(*reflection->MutableMessage(&message, field));
            } else if (!field->is_repeated() && field->cpp_type() == Field::CPPTYPE_STRING &&
                       field->real_containing_oneof() == nullptr) {
                reflection->SetString(&message, field, std::string()); // keeps the string's storage
                if (field->has_presence()) {
                    reflection->ClearField(&message, field);
                }
            } else {
                reflection->ClearField(&message, field); // repeated fields keep their elements
            }
        });
        if (!reflection->GetUnknownFields(message).empty()) {
            reflection->MutableUnknownFields(&message)->Clear();
        }
    }

    std::uint16_t maxMessageSize_;
    std::unordered_map<const google::protobuf::Descriptor*, std::vector<const Field*>> fieldsOutsideOneofs_;
};

} // namespace vlx
