// Golden bytes of the envelope and of the connection area: every
// golden byte sequence of the two.

#include "GoldenBytesSupport.h"

#include "ConnectionMessage.pb.h"
#include "PresetMessage.pb.h"
#include "SongMessage.pb.h"
#include "VelmarMessageBVS.pb.h"

namespace {

using golden::as;
using golden::Golden;
using golden::Reading;

// Gives every row a fresh message, so no member or value carries over from one row to the next.
std::unique_ptr<VelmarMessageBVS> envelope() { return std::make_unique<VelmarMessageBVS>(); }

// Edge cases worth testing.
const std::vector<Golden> kEnvelopeGolden = {
    {"ConnectionMessage with a ConnectionRequest whose dummy is true",
     [] {
         auto e = envelope();
         // Read from outside in: 22 04 is field 4 with four bytes, 0A 02 is field 1 with two
         // bytes, and 08 01 is dummy set to true.
         e->mutable_connectionmessage()->mutable_connectionrequest()->set_dummy(true);
         return e;
     },
     "22 04 0A 02 08 01"},
    {"empty PresetMessage with batchStatus 2",
     [] {
         auto e = envelope();
         // The mutable call alone selects the member, even though nothing is set in it. It is
         // written as 12 00, a tag with length zero.
         e->mutable_presetmessage();
         e->set_batchstatus(2);
         return e;
     },
     "12 00 50 02"},
    {"empty SongMessage with batchStatus 3: batchStatus first, because 10 is below 11",
     [] {
         auto e = envelope();
         e->mutable_songmessage();
         // Fields are written in order of number, not in the order they were set: 50 is the tag of
         // field 10 and 5A that of field 11.
         e->set_batchstatus(3);
         return e;
     },
     "50 03 5A 00"},
    {"batchStatus -1 encodes as 0x50 followed by ten bytes",
     [] {
         auto e = envelope();
         // A negative int32 is sign-extended to 64 bits before encoding, and 64 bits at seven per
         // byte take ten bytes.
         e->set_batchstatus(-1);
         return e;
     },
     "50 FF FF FF FF FF FF FF FF FF 01"},
    {"an envelope with no member and batchStatus 0 serialises to zero bytes", [] { return envelope(); }, ""},
};

// The last entry of a row gives bytes where writing the parsed message yields something other than
// the input, as with the two-member row, where only 12 00 remains.
const std::vector<Reading> kEnvelopeReading = {
    {"an empty byte string parses as an envelope with no member and batchStatus 0", VelmarMessageBVS::default_instance(),
     "", true,
     [](const google::protobuf::Message& m) {
         EXPECT_EQ(as<VelmarMessageBVS>(m).type_case(), VelmarMessageBVS::TYPE_NOT_SET);
         EXPECT_EQ(as<VelmarMessageBVS>(m).batchstatus(), 0);
     },
     nullptr},
    {"a field numbered 15 parses with no member set and is written out again", VelmarMessageBVS::default_instance(),
     "7A 02 08 01", true,
     [](const google::protobuf::Message& m) {
         EXPECT_EQ(as<VelmarMessageBVS>(m).type_case(), VelmarMessageBVS::TYPE_NOT_SET);
         // 7A is field 15 with a length. The parser keeps a field it does not know in the unknown
         // field set, which is why it can be written out again.
         EXPECT_EQ(m.GetReflection()->GetUnknownFields(m).field_count(), 1);
         EXPECT_EQ(m.GetReflection()->GetUnknownFields(m).field(0).number(), 15);
     },
     nullptr},
    {"two members, first 4 then 2, parse as member 2 only", VelmarMessageBVS::default_instance(),
     "22 04 0A 02 08 01 12 00", true,
     [](const google::protobuf::Message& m) {
         // The members share a oneof, so parsing the later one clears the earlier one; the order
         // on the wire decides, not the field number.
         EXPECT_EQ(as<VelmarMessageBVS>(m).type_case(), VelmarMessageBVS::kPresetMessage);
         EXPECT_FALSE(as<VelmarMessageBVS>(m).has_connectionmessage());
     },
     "12 00"},
    {"a malformed member (length past the end) fails the parse", VelmarMessageBVS::default_instance(), "22 05 0A 02 08 01",
     false, nullptr, nullptr},
};

// Edge cases worth testing.
const std::vector<Golden> kConnectionGolden = {
    {"connection request (dummy true)",
     [] {
         auto e = envelope();
         e->mutable_connectionmessage()->mutable_connectionrequest()->set_dummy(true);
         return e;
     },
     "22 04 0A 02 08 01"},
    {"heartbeat (dummy true)",
     [] {
         auto e = envelope();
         e->mutable_connectionmessage()->mutable_connectionheartbeat()->set_dummy(true);
         return e;
     },
     "22 04 22 02 08 01"},
    {"response with clientId 3",
     [] {
         auto e = envelope();
         e->mutable_connectionmessage()->mutable_connectionresponse()->set_clientid(3);
         return e;
     },
     "22 04 12 02 08 03"},
    {"response with clientId 0: the member present and empty",
     [] {
         auto e = envelope();
         // Zero is the default and is not written, but the response member still is, so the
         // receiver can tell which kind of message arrived.
         e->mutable_connectionmessage()->mutable_connectionresponse()->set_clientid(0);
         return e;
     },
     "22 02 12 00"},
    {"ConnectionError with errorEnum 5",
     [] {
         auto e = envelope();
         e->mutable_connectionmessage()->mutable_connectionerror()->set_errorenum(5);
         return e;
     },
     "22 04 1A 02 08 05"},
    {"ConnectionError with errorEnum -1: fifteen bytes in all",
     [] {
         auto e = envelope();
         // The lengths build up from the inside: tag 08 and ten bytes make 0B (11), a tag and
         // length around them make 0D (13), and the outer tag and length bring the total to
         // fifteen.
         e->mutable_connectionmessage()->mutable_connectionerror()->set_errorenum(-1);
         return e;
     },
     "22 0D 1A 0B 08 FF FF FF FF FF FF FF FF FF 01"},
    {"a request built with dummy false",
     [] {
         auto e = envelope();
         // The false value is dropped, so the bytes equal those of a request whose dummy was never
         // touched.
         e->mutable_connectionmessage()->mutable_connectionrequest()->set_dummy(false);
         return e;
     },
     "22 02 0A 00"},
};

const std::vector<Reading> kConnectionReading = {
    {"a response with clientId 0 parses with case 2 and clientId 0", VelmarMessageBVS::default_instance(), "22 02 12 00",
     true,
     [](const google::protobuf::Message& m) {
         const auto& e = as<VelmarMessageBVS>(m);
         // Stops this check if the member is wrong, because the accessors below would otherwise
         // return default instances and the clientId of 0 would still match.
         ASSERT_EQ(e.type_case(), VelmarMessageBVS::kConnectionMessage);
         EXPECT_EQ(e.connectionmessage().type_case(), ConnectionMessage::kConnectionResponse);
         // Ties the enumerator to its number, since the number is what travels in the tag.
         EXPECT_EQ(e.connectionmessage().type_case(), 2);
         EXPECT_EQ(e.connectionmessage().connectionresponse().clientid(), 0);
     },
     nullptr},
    {"a request with dummy false still parses as a request", VelmarMessageBVS::default_instance(), "22 02 0A 00", true,
     [](const google::protobuf::Message& m) {
         const auto& e = as<VelmarMessageBVS>(m);
         EXPECT_EQ(e.connectionmessage().type_case(), ConnectionMessage::kConnectionRequest);
         EXPECT_FALSE(e.connectionmessage().connectionrequest().dummy());
     },
     nullptr},
    {"a member number above 4 parses as a container with no member set", ConnectionMessage::default_instance(),
     "2A 02 08 01", true,
     [](const google::protobuf::Message& m) {
         // 2A is field 5 with a length, and the bytes are parsed directly as the container without
         // an envelope around them.
         EXPECT_EQ(as<ConnectionMessage>(m).type_case(), ConnectionMessage::TYPE_NOT_SET);
     },
     nullptr},
};

TEST(GoldenBytesEnvelope, Examples) {
    for (const Golden& g : kEnvelopeGolden) golden::expectGolden(g);
    for (const Reading& r : kEnvelopeReading) golden::expectReading(r);
}

TEST(GoldenBytesEnvelope, SettingAMemberReplacesTheMemberSetBefore) {
    VelmarMessageBVS e;
    e.mutable_connectionmessage()->mutable_connectionrequest()->set_dummy(true);
    ASSERT_EQ(e.type_case(), VelmarMessageBVS::kConnectionMessage);
    // The envelope takes ownership of the new message and deletes it later. Setting it also clears
    // the connection member, as both belong to the same oneof.
    e.set_allocated_presetmessage(new PresetMessage);
    EXPECT_EQ(e.type_case(), 2);
    EXPECT_FALSE(e.has_connectionmessage());
    // Nothing of the earlier member may remain in the bytes.
    EXPECT_EQ(golden::hex(e.SerializeAsString()), "12 00");
}

TEST(GoldenBytesConnection, Examples) {
    for (const Golden& g : kConnectionGolden) golden::expectGolden(g);
    for (const Reading& r : kConnectionReading) golden::expectReading(r);
}

}  // namespace
