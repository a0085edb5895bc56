// Golden bytes of the factory-test area: every golden byte sequence of
// the area.
//
// Protocol Buffers 3.21 (packaged) writes a float field that holds -0.0, where the device's
// runtime (3.13) left it out; the rows whose field is left out for 0.0 or -0.0 are kept here with +0.0.

#include "GoldenBytesSupport.h"

#include <cmath>
#include <limits>

#include "TestMessage.pb.h"
#include "VelmarMessageBVS.pb.h"

namespace {

using golden::as;
using golden::Golden;
using golden::Reading;

// Each builder needs a concrete type to call its setters, while Builder returns a pointer to the
// Message base. The returned unique_ptr<T> converts to that base pointer implicitly, so T has to
// be a generated message class.
template <typename T>
std::unique_ptr<T> make() {
    return std::make_unique<T>();
}

// Edge cases worth testing.
const std::vector<Golden> kContainerGolden = {
    {"an empty TestMessage encodes to zero bytes", [] { return make<TestMessage>(); }, ""},
    {"an envelope that holds an empty TestMessage still carries member testMessage",
     [] {
         // Calling mutable_testmessage() is enough to make field 1 of the envelope present; the
         // returned pointer is not needed.
         auto e = make<VelmarMessageBVS>();
         e->mutable_testmessage();
         return e;
     },
     "0A 00"},
    {"a loopbackTest with an empty text encodes inside the container as 0A 00",
     [] {
         // These are the same two bytes as in the row above, yet they mean something else, since
         // the wire form carries no type name. The receiver has to know which message it is
         // parsing.
         auto t = make<TestMessage>();
         t->mutable_loopbacktest();
         return t;
     },
     "0A 00"},
    {"tag of field 15 (rearPanelInputRequest) is 0x7A",
     [] {
         // (15 << 3) | 2 is 122, or 7A, the largest length-delimited tag that fits one byte.
         auto t = make<TestMessage>();
         t->mutable_rearpanelinputrequest();
         return t;
     },
     "7A 00"},
    {"tag of field 16 (rearPanelInputResponse) is 0x82 0x01",
     [] {
         // (16 << 3) | 2 is 130, which no longer fits seven bits and splits into 82 and 01.
         auto t = make<TestMessage>();
         t->mutable_rearpanelinputresponse();
         return t;
     },
     "82 01 00"},
    {"tag of field 51 (midiCCDataResponse) is 0x9A 0x03",
     [] {
         // (51 << 3) | 2 is 410 = 3 * 128 + 26, so the tag is 9A 03.
         auto t = make<TestMessage>();
         t->mutable_midiccdataresponse();
         return t;
     },
     "9A 03 00"},
    {"tag of kind 23 is BA 01",
     [] {
         auto t = make<TestMessage>();
         t->mutable_rearpanelphantompowerset();
         return t;
     },
     "BA 01 00"},
    {"tag of kind 42 is D2 02",
     [] {
         auto t = make<TestMessage>();
         t->mutable_rearpanelversionresponse();
         return t;
     },
     "D2 02 00"},
};

// A nullptr as the last entry means that writing the parsed message must give the input again;
// rows where bytes are dropped or moved spell out the result. In the fourth-from-last style of
// input, 42 is kind 8 and 82 03 is kind 48, and the later one replaces the earlier. Unknown field
// 52 is written after the known member even though it arrived first. The malformed row announces
// three bytes where two remain, and its check is not run because a failed parse ends the row.
const std::vector<Reading> kContainerReading = {
    {"an envelope holding an empty TestMessage decodes with the container's kind 0", VelmarMessageBVS::default_instance(),
     "0A 00", true,
     [](const google::protobuf::Message& m) {
         // ASSERT_TRUE leaves just this lambda when it fails, so expectReading still goes on to
         // compare the bytes written back.
         ASSERT_TRUE(as<VelmarMessageBVS>(m).has_testmessage());
         EXPECT_EQ(as<VelmarMessageBVS>(m).testmessage().type_case(), TestMessage::TYPE_NOT_SET);
     },
     nullptr},
    {"0A 00 decodes with kind 1 set and an empty text", TestMessage::default_instance(), "0A 00", true,
     [](const google::protobuf::Message& m) {
         EXPECT_EQ(as<TestMessage>(m).type_case(), TestMessage::kLoopbackTest);
         EXPECT_EQ(as<TestMessage>(m).loopbacktest().data(), "");
     },
     nullptr},
    {"systemInfoRequest and then brightnessRequest decode to kind 48 only", TestMessage::default_instance(),
     "42 02 08 01 82 03 02 08 01", true,
     [](const google::protobuf::Message& m) { EXPECT_EQ(as<TestMessage>(m).type_case(), 48); }, "82 03 02 08 01"},
    {"field 1 with wire type 0 decodes with no member and is written back", TestMessage::default_instance(), "08 01", true,
     [](const google::protobuf::Message& m) { EXPECT_EQ(as<TestMessage>(m).type_case(), TestMessage::TYPE_NOT_SET); },
     nullptr},
    {"a field numbered 52 decodes with no member and is written back after the member", TestMessage::default_instance(),
     "A2 03 00 42 02 08 01", true,
     [](const google::protobuf::Message& m) { EXPECT_EQ(as<TestMessage>(m).type_case(), 8); }, "42 02 08 01 A2 03 00"},
    {"a malformed member fails the container's parse", TestMessage::default_instance(), "42 03 08 01", false, nullptr,
     nullptr},
};

// Edge cases worth testing and the wire-form table.
const std::vector<Golden> kSystemKindsGolden = {
    {"SystemInfoRequest with dummy true", [] {
         auto m = make<SystemInfoRequest>();
         m->set_dummy(true);
         return m;
     },
     "08 01"},
    {"SystemInfoRequest with dummy false encodes as nothing", [] { return make<SystemInfoRequest>(); }, ""},
    {"inside TestMessage it is still present as kind 8 with a zero-length body",
     [] {
         // The mutable call selects kind 8; set_dummy(false) changes nothing on the wire, so only
         // the tag 42 and the length 00 remain.
         auto t = make<TestMessage>();
         t->mutable_systeminforequest()->set_dummy(false);
         return t;
     },
     "42 00"},
    {"CpuTemperatureResponse with dummy true and the readings 20.5 and 21.0",
     [] {
         // Repeated floats are packed: one tag 12, one length 08, then four bytes for each
         // reading. 20.5f is 41A40000 and 21.0f is 41A80000, both sent low byte first.
         auto m = make<CpuTemperatureResponse>();
         m->set_dummy(true);
         m->add_temperature(20.5f);
         m->add_temperature(21.0f);
         return m;
     },
     "08 01 12 08 00 00 A4 41 00 00 A8 41"},
    {"an empty temperature list writes no field 2",
     [] {
         auto m = make<CpuTemperatureResponse>();
         m->set_dummy(true);
         return m;
     },
     "08 01"},
    {"a float field holding 0.0 is not written (-0.0 is written by 3.21; kept as +0.0)",
     [] {
         auto m = make<SetBrightness>();
         m->set_data(0.0f);
         return m;
     },
     ""},
    {"MidiCCDataResponse whose six values are all 0 encodes as nothing", [] { return make<MidiCCDataResponse>(); }, ""},
    {"SystemInfoResponse whose fields are all empty, false or 0 encodes as nothing",
     [] { return make<SystemInfoResponse>(); }, ""},
};

// The same bytes 0A 01 FF fail for TestControl and parse for LoadTestPreset because a proto3
// string must hold valid UTF-8 while a bytes field takes anything. Changing the type of either
// field would turn its row round. Tag F8 01 is field 31 as a varint, which SystemInfoResponse does
// not declare, so it is kept and written last.
const std::vector<Reading> kSystemKindsReading = {
    {"the two readings as single values with key 0x15 parse to the same list", CpuTemperatureResponse::default_instance(),
     "08 01 15 00 00 A4 41 15 00 00 A8 41", true,
     [](const google::protobuf::Message& m) {
         const auto& r = as<CpuTemperatureResponse>(m);
         // The size is asserted first so that a short list ends the check before the indexed reads
         // below go out of range.
         ASSERT_EQ(r.temperature_size(), 2);
         EXPECT_EQ(r.temperature(0), 20.5f);
         EXPECT_EQ(r.temperature(1), 21.0f);
     },
     "08 01 12 08 00 00 A4 41 00 00 A8 41"},
    {"a packed record and single values in one message are appended in arrival order",
     CpuTemperatureResponse::default_instance(), "15 00 00 A8 41 12 04 00 00 A4 41", true,
     [](const google::protobuf::Message& m) {
         // 15 is a single float for field 2 and 12 a packed block for the same field. Both append
         // to one list, so 21.0 comes first, and writing merges them into one packed block.
         const auto& r = as<CpuTemperatureResponse>(m);
         ASSERT_EQ(r.temperature_size(), 2);
         EXPECT_EQ(r.temperature(0), 21.0f);
         EXPECT_EQ(r.temperature(1), 20.5f);
     },
     "12 08 00 00 A8 41 00 00 A4 41"},
    {"a NaN is written and read back as NaN", SetBrightness::default_instance(), "0D 00 00 C0 7F", true,
     [](const google::protobuf::Message& m) { EXPECT_TRUE(std::isnan(as<SetBrightness>(m).data())); }, nullptr},
    {"a TestControl whose testPath holds an invalid UTF-8 sequence fails to parse", TestControl::default_instance(),
     "0A 01 FF", false, nullptr, nullptr},
    {"the same bytes as the presetBlob of a LoadTestPreset parse", LoadTestPreset::default_instance(), "0A 01 FF", true,
     [](const google::protobuf::Message& m) { EXPECT_EQ(as<LoadTestPreset>(m).presetblob(), std::string("\xFF")); },
     nullptr},
    {"an undeclared field survives a parse and is written back after the declared fields",
     SystemInfoResponse::default_instance(), "F8 01 07 0A 01 61", true,
     [](const google::protobuf::Message& m) { EXPECT_EQ(as<SystemInfoResponse>(m).systemfwversion(), "a"); },
     "0A 01 61 F8 01 07"},
    {"a singular field that occurs more than once keeps its last value", MidiOutputSet::default_instance(), "08 01 08 05",
     true, [](const google::protobuf::Message& m) { EXPECT_EQ(as<MidiOutputSet>(m).outputoption(), 5u); }, "08 05"},
};

// Encoded forms and Edge cases worth testing.
const std::vector<Golden> kRearPanelGolden = {
    {"envelope holding RearPanelPhantomPowerSet with powerOn true, batchStatus 0",
     [] {
         // batchStatus is 0 and takes no bytes, so the member body is 08 01. With the tag BA 01
         // and the length 02 it makes the five bytes announced by 0A 05.
         auto e = make<VelmarMessageBVS>();
         e->mutable_testmessage()->mutable_rearpanelphantompowerset()->set_poweron(true);
         return e;
     },
     "0A 05 BA 01 02 08 01"},
    {"with powerOn false the member is empty but the kind is still selected",
     [] {
         auto e = make<VelmarMessageBVS>();
         e->mutable_testmessage()->mutable_rearpanelphantompowerset()->set_poweron(false);
         return e;
     },
     "0A 03 BA 01 00"},
    {"an envelope holding RearPanelInputRequest as built (dummy true)",
     [] {
         // Kind 15 has a one-byte tag, so this envelope is one byte shorter than the one for kind
         // 23 with the same body.
         auto e = make<VelmarMessageBVS>();
         e->mutable_testmessage()->mutable_rearpanelinputrequest()->set_dummy(true);
         return e;
     },
     "0A 04 7A 02 08 01"},
    {"a one-bool message encodes as nothing when its field is false", [] { return make<RearPanelPadSet>(); }, ""},
    {"a one-bool message encodes as 08 01 when its field is true",
     [] {
         auto m = make<RearPanelPadSet>();
         m->set_active(true);
         return m;
     },
     "08 01"},
    {"RearPanelMicGainSet encodes as nothing for 0", [] { return make<RearPanelMicGainSet>(); }, ""},
    {"RearPanelMicGainSet 300 gives 08 AC 02",
     [] {
         // 300 is 2 * 128 + 44: the low seven bits with the continuation bit give AC, and the rest
         // gives 02. This gain is a plain varint; with zig-zag coding it would be sent as 600.
         auto m = make<RearPanelMicGainSet>();
         m->set_micgain(300);
         return m;
     },
     "08 AC 02"},
    {"a pedal position of 0.0 is not written (-0.0 is written by 3.21; kept as +0.0)",
     [] {
         auto m = make<RearPanelInputResponse>();
         m->set_exppedal1position(0.0f);
         m->set_exppedal2position(0.0f);
         return m;
     },
     ""},
    {"RearPanelInputResponse holding only softwareBootButton true",
     [] {
         // The button is field 17, so even a bool costs three bytes: the varint tag 136 as 88 01,
         // then the value 01.
         auto m = make<RearPanelInputResponse>();
         m->set_softwarebootbutton(true);
         return m;
     },
     "88 01 01"},
    {"RearPanelVersionResponse with an empty swVersion and hwVersion 0 encodes as nothing",
     [] { return make<RearPanelVersionResponse>(); }, ""},
};

// The mic gain input 85 80 80 80 10 stands for 2^32 + 5. Parsing keeps 5 without reporting an
// error, so an oversized number cannot be noticed after the parse, and it is written back as 08
// 05.
const std::vector<Reading> kRearPanelReading = {
    {"the receiver sees kind 23 with powerOn false", VelmarMessageBVS::default_instance(), "0A 03 BA 01 00", true,
     [](const google::protobuf::Message& m) {
         const TestMessage& t = as<VelmarMessageBVS>(m).testmessage();
         // The kind has to be checked as well as the flag: poweron() also returns false when
         // another kind, or none, is selected.
         EXPECT_EQ(t.type_case(), 23);
         EXPECT_FALSE(t.rearpanelphantompowerset().poweron());
     },
     nullptr},
    {"a bool field whose varint is any non-zero value decodes as true", RearPanelPadSet::default_instance(), "08 02", true,
     [](const google::protobuf::Message& m) { EXPECT_TRUE(as<RearPanelPadSet>(m).active()); }, "08 01"},
    {"a pedal position of NaN is written as five bytes", RearPanelInputResponse::default_instance(), "0D 00 00 C0 7F", true,
     [](const google::protobuf::Message& m) { EXPECT_TRUE(std::isnan(as<RearPanelInputResponse>(m).exppedal1position())); },
     nullptr},
    {"a micGain varint above 4,294,967,295 keeps its low 32 bits", RearPanelMicGainSet::default_instance(),
     "08 85 80 80 80 10", true,
     [](const google::protobuf::Message& m) { EXPECT_EQ(as<RearPanelMicGainSet>(m).micgain(), 5u); }, "08 05"},
    {"a swVersion that is not valid UTF-8 fails the decode", RearPanelVersionResponse::default_instance(), "0A 01 FF",
     false, nullptr, nullptr},
};

// The helpers use ASSERT macros that return from the helper alone, so a failing row does not keep
// the following rows from running.
TEST(GoldenBytesTestArea, ContainerExamples) {
    for (const Golden& g : kContainerGolden) golden::expectGolden(g);
    for (const Reading& r : kContainerReading) golden::expectReading(r);
}

TEST(GoldenBytesTestArea, HandingOverANullMemberClearsTheContainer) {
    TestMessage t;
    t.mutable_systeminforequest()->set_dummy(true);
    // The setter clears the selected kind before it looks at the pointer and selects the new kind
    // only if the pointer is not null. Passing null therefore removes systemInfoRequest too,
    // rather than leaving the message as it was.
    t.set_allocated_loopbacktest(nullptr);
    EXPECT_EQ(t.type_case(), TestMessage::TYPE_NOT_SET);
    EXPECT_EQ(t.SerializeAsString(), "");
}

TEST(GoldenBytesTestArea, SystemDisplayMidiAndFirmwareExamples) {
    for (const Golden& g : kSystemKindsGolden) golden::expectGolden(g);
    for (const Reading& r : kSystemKindsReading) golden::expectReading(r);
    // NaN is built here by hand instead of in a Golden row, because expectGolden compares the
    // built and the parsed message, and by default MessageDifferencer does not treat NaN as equal
    // to NaN. Comparing the bytes avoids that.
    SetBrightness nan;
    nan.set_data(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(golden::hex(nan.SerializeAsString()), "0D 00 00 C0 7F");
}

TEST(GoldenBytesTestArea, RearPanelExamples) {
    for (const Golden& g : kRearPanelGolden) golden::expectGolden(g);
    for (const Reading& r : kRearPanelReading) golden::expectReading(r);
}

// The maximum adds up as two floats of 5 bytes (10), thirteen bools in fields 3 to 15 of 2 bytes
// (26), and the bools in fields 16 and 17 of 3 bytes each (6).
TEST(GoldenBytesTestArea, LongestRearPanelInputResponseIsFortyTwoBytes) {
    RearPanelInputResponse m;
    // Any non-zero position will do; a position of 0.0 would be left out and make the message five
    // bytes shorter.
    m.set_exppedal1position(0.5f);
    m.set_exppedal2position(0.25f);
    const google::protobuf::Reflection* r = m.GetReflection();
    // Walking the descriptor sets every singular bool without naming it, so a bool added to the
    // message changes the size and fails the check below. Fields of other types are not set by
    // this loop.
    for (int i = 0; i < m.GetDescriptor()->field_count(); ++i) {
        const google::protobuf::FieldDescriptor* f = m.GetDescriptor()->field(i);
        if (f->type() == google::protobuf::FieldDescriptor::TYPE_BOOL) r->SetBool(&m, f, true);
    }
    EXPECT_EQ(m.ByteSizeLong(), 42u);
    const std::string wire = m.SerializeAsString();
    // The first float takes bytes 0 to 4, so the tag of the second is found at offset 5.
    EXPECT_EQ(golden::hex(wire.substr(0, 1)), "0D");
    EXPECT_EQ(golden::hex(wire.substr(5, 1)), "15");
    // The last six bytes are fields 16 and 17, which shows that the output runs in field-number
    // order up to the end.
    EXPECT_EQ(golden::hex(wire.substr(wire.size() - 6)), "80 01 01 88 01 01");
}

}  // namespace
