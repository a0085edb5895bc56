// Helpers for the golden-byte tables: each golden byte sequence of the link is one table row.
//
// - Golden: a message built in code must serialise to exactly the row's bytes, and the
//   bytes must parse back to a message equal to the built one.
// - Reading: bytes given as input must parse (or fail to parse), the parsed
//   message must pass the row's check, and serialising it again must give the row's bytes.
#pragma once

#include <gtest/gtest.h>

#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace golden {

// "22 04 0A" -> the three bytes.
inline std::string bytes(const std::string& hex) {
    std::string out, digits;
    for (char c : hex) {
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    }
    for (size_t i = 0; i + 1 < digits.size(); i += 2) out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

// The bytes as upper-case hex pairs separated by blanks.
inline std::string hex(const std::string& data) {
    std::string out;
    char buf[4];
    for (unsigned char c : data) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

inline std::string normalised(const char* hexText) { return hex(bytes(hexText)); }

using Builder = std::function<std::unique_ptr<google::protobuf::Message>()>;

struct Golden {
    const char* what;  // what the row shows, in a sentence (the failure trace)
    Builder build;
    const char* bytes;
};

inline void expectGolden(const Golden& g) {
    SCOPED_TRACE(g.what);
    std::unique_ptr<google::protobuf::Message> built = g.build();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(hex(built->SerializeAsString()), normalised(g.bytes));
    EXPECT_EQ(built->ByteSizeLong(), bytes(g.bytes).size());
    std::unique_ptr<google::protobuf::Message> back(built->New());
    ASSERT_TRUE(back->ParseFromString(bytes(g.bytes)));
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*built, *back))
        << "built: " << built->ShortDebugString() << "\nparsed: " << back->ShortDebugString();
}

struct Reading {
    const char* what;
    const google::protobuf::Message& type;  // the message type to parse into (its default instance)
    const char* input;
    bool parses;
    std::function<void(const google::protobuf::Message&)> check;  // may be empty
    const char* reserialised;                                     // nullptr: the input itself
};

inline void expectReading(const Reading& r) {
    SCOPED_TRACE(r.what);
    std::unique_ptr<google::protobuf::Message> m(r.type.New());
    const bool parsed = m->ParseFromString(bytes(r.input));
    ASSERT_EQ(parsed, r.parses);
    if (!parsed) return;
    if (r.check) r.check(*m);
    EXPECT_EQ(hex(m->SerializeAsString()), normalised(r.reserialised ? r.reserialised : r.input));
}

// Typed view of a parsed message in a Reading's check.
template <typename T>
const T& as(const google::protobuf::Message& m) {
    return dynamic_cast<const T&>(m);
}

}  // namespace golden
