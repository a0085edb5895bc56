// Golden bytes of the front-panel link: every golden byte sequence of its messages.
//
// Protocol Buffers 3.21 (packaged) writes a float field that holds -0.0, where the device's
// runtime (3.13) left it out; the rows whose field is left out for 0 or -0 are kept here with +0.0.

#include "GoldenBytesSupport.h"

#include <cmath>
#include <limits>

#include "FromFrontBoard.pb.h"
#include "FrontPanelMessageBVS.pb.h"
#include "ToFrontBoard.pb.h"

namespace {

using golden::as;
using golden::Golden;
using golden::Reading;

const std::vector<Golden> kFrontPanelGolden = {
    {"FrontPanelMessageBVS holding a LoopbackTest with data \"ab\"",
     [] {
         auto m = std::make_unique<FrontPanelMessageBVS>();
         // The inner field takes 0A 02 plus the two letters 61 62, which gives the outer length of
         // 04.
         m->mutable_loopbacktest()->set_data("ab");
         return m;
     },
     "0A 04 0A 02 61 62"},
    {"FrontPanelMessageBVS holding a LoopbackTest with an empty data",
     [] {
         auto m = std::make_unique<FrontPanelMessageBVS>();
         // Selecting the member without data still writes its tag and a zero length, so an empty
         // test differs from a message with no member.
         m->mutable_loopbacktest();
         return m;
     },
     "0A 00"},
    {"ToFrontBoard with screenLayout [0, 13], packed",
     [] {
         auto m = std::make_unique<ToFrontBoard>();
         // BIG_CENTERED is 0 yet takes a byte: default values are left out only for singular
         // fields, never for entries of a repeated one. Both entries share one tag and the length
         // 02.
         m->add_screenlayout(ToFrontBoard::BIG_CENTERED);
         m->add_screenlayout(ToFrontBoard::ALL_PIXELS_ON);
         return m;
     },
     "12 02 00 0D"},
    {"a screenLayout entry of 20 is written as 20",
     [] {
         auto m = std::make_unique<ToFrontBoard>();
         // The enum is open in proto3, so a number without an enumerator is kept; 20 is 14 in hex.
         m->add_screenlayout(static_cast<ToFrontBoard::ScreenLayoutType>(20));
         return m;
     },
     "12 01 14"},
    {"FromFrontBoard with encoderStates [-1]: 12 0A and the ten bytes of -1",
     [] {
         auto m = std::make_unique<FromFrontBoard>();
         // Entries of -1 take ten bytes each, so the packed length is 0A even for one entry.
         m->add_encoderstates(-1);
         return m;
     },
     "12 0A FF FF FF FF FF FF FF FF FF 01"},
    {"FromFrontBoard whose lightsensor is 0 does not write the field (-0 is written by 3.21; kept as +0.0)",
     [] {
         auto m = std::make_unique<FromFrontBoard>();
         m->set_lightsensor(0.0f);
         return m;
     },
     ""},
    {"FromFrontBoard whose lightsensor is any other value writes 25 and four bytes",
     [] {
         auto m = std::make_unique<FromFrontBoard>();
         // 25 is field 4 with the fixed 32-bit wire type. 1.0f is 3F800000, sent with its lowest
         // byte first.
         m->set_lightsensor(1.0f);
         return m;
     },
     "25 00 00 80 3F"},
};

// Parsing is more lenient than writing: repeated numbers may arrive with one tag per entry, yet go
// out packed. Text is strict, because proto3 string fields must be valid UTF-8 and the byte FF
// never occurs in it.
const std::vector<Reading> kFrontPanelReading = {
    {"the unpacked form 10 00 10 0D parses to the same two values", ToFrontBoard::default_instance(), "10 00 10 0D", true,
     [](const google::protobuf::Message& m) {
         const auto& t = as<ToFrontBoard>(m);
         // Must be an ASSERT, since reading entries 0 and 1 needs both to exist.
         ASSERT_EQ(t.screenlayout_size(), 2);
         EXPECT_EQ(t.screenlayout(0), ToFrontBoard::BIG_CENTERED);
         EXPECT_EQ(t.screenlayout(1), ToFrontBoard::ALL_PIXELS_ON);
     },
     "12 02 00 0D"},
    {"a screenLayout entry of 20 is stored as 20 and written back as 20", ToFrontBoard::default_instance(), "12 01 14", true,
     [](const google::protobuf::Message& m) {
         ASSERT_EQ(as<ToFrontBoard>(m).screenlayout_size(), 1);
         // The cast compares plain numbers, as no enumerator stands for 20.
         EXPECT_EQ(static_cast<int>(as<ToFrontBoard>(m).screenlayout(0)), 20);
     },
     nullptr},
    {"a lightsensor of NaN is written as 25 and four bytes", FromFrontBoard::default_instance(), "25 00 00 C0 7F", true,
     [](const google::protobuf::Message& m) { EXPECT_TRUE(std::isnan(as<FromFrontBoard>(m).lightsensor())); }, nullptr},
    {"a data text that is not valid UTF-8 fails the parse", FrontPanelMessageBVS::default_instance(), "0A 03 0A 01 FF",
     false, nullptr, nullptr},
};

TEST(GoldenBytesFrontPanel, Examples) {
    for (const Golden& g : kFrontPanelGolden) golden::expectGolden(g);
    for (const Reading& r : kFrontPanelReading) golden::expectReading(r);
}

// Complements the parsing row by setting the value in code. NaN is not zero, so the field is not
// left out, and the quiet NaN 7FC00000 appears with its lowest byte first.
TEST(GoldenBytesFrontPanel, NaNLightsensorIsWritten) {
    FromFrontBoard m;
    m.set_lightsensor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(golden::hex(m.SerializeAsString()), "25 00 00 C0 7F");
}

}  // namespace
