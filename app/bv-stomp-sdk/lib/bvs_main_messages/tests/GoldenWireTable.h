#pragma once

// Table-driven checks of exact wire forms. Each case builds a message, names the bytes it
// must serialise to, and expects those bytes to parse back into an equal message (unknown
// fields included). A parse-only case holds a non-canonical input (a duplicate member or map
// key, a field with the wrong wire type) whose parse result is fixed but whose bytes the
// writer would not produce.
//
// Serialisation is deterministic so that map entries come out sorted by key; for messages
// without maps that is the same output as SerializeAsString.

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace goldenwire {

using Builder = std::function<std::unique_ptr<google::protobuf::Message>()>;

enum class Direction { RoundTrip, ParseOnly };

struct Case {
    std::string name;
    Builder build;
    std::string hex; // bytes as hex pairs, spaces ignored
    Direction direction = Direction::RoundTrip;
};

template <typename T, typename Fill> Builder build(Fill fill) {
    return [fill] {
        auto message = std::make_unique<T>();
        fill(*message);
        return std::unique_ptr<google::protobuf::Message>(std::move(message));
    };
}

// A message with every field at its default: the empty body.
template <typename T> Builder empty() {
    return [] { return std::unique_ptr<google::protobuf::Message>(std::make_unique<T>()); };
}

// The fields of a message that its schema does not define, for cases that carry some.
inline google::protobuf::UnknownFieldSet& unknownFields(google::protobuf::Message& message) {
    return *message.GetReflection()->MutableUnknownFields(&message);
}

inline std::string bytesFromHex(const std::string& hex) {
    std::string digits;
    for (char c : hex) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            digits += c;
        }
    }
    std::string bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

inline std::string hexFromBytes(const std::string& bytes) {
    std::string hex;
    char pair[4];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, hex.empty() ? "%02X" : " %02X", c);
        hex += pair;
    }
    return hex;
}

inline std::string serialiseDeterministic(const google::protobuf::Message& message) {
    message.ByteSizeLong(); // fills the cached sizes that the writer below relies on
    std::string bytes;
    {
        google::protobuf::io::StringOutputStream stream(&bytes);
        google::protobuf::io::CodedOutputStream coded(&stream);
        coded.SetSerializationDeterministic(true);
        message.SerializeWithCachedSizes(&coded);
    }
    return bytes;
}

inline void checkCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<google::protobuf::Message> expected = c.build();
        const std::string bytes = bytesFromHex(c.hex);

        if (c.direction == Direction::RoundTrip) {
            EXPECT_EQ(expected->ByteSizeLong(), bytes.size());
            EXPECT_EQ(hexFromBytes(serialiseDeterministic(*expected)), hexFromBytes(bytes));
        }

        const std::unique_ptr<google::protobuf::Message> parsed(expected->New());
        ASSERT_TRUE(parsed->ParseFromString(bytes));
        std::string differences;
        google::protobuf::util::MessageDifferencer differencer;
        differencer.ReportDifferencesToString(&differences);
        EXPECT_TRUE(differencer.Compare(*expected, *parsed)) << differences;
    }
}

} // namespace goldenwire
