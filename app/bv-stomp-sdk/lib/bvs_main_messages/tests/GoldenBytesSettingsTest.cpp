// Wire forms of the settings area. Float values of -0.0 are stored as +0.0 here: this runtime
// writes a negative zero, while the device's runtime leaves both zeros out; the +0.0 cases
// carry the byte form the device expects.

#include "GoldenWireTable.h"

#include "EmptyRequestMessage.pb.h"
#include "GlobalSettingsMessage.pb.h"
#include "SettingsMessage.pb.h"
#include "VelmarMessageBVS.pb.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using goldenwire::build;
using goldenwire::Direction;
using goldenwire::empty;
using Gain = GlobalSettingsMessage_MicInputGain;

// A one-value message carrying a signed gain, for the zig-zag cases.
goldenwire::Builder micGain(int value) {
    // The value is captured by copy because the lambda is wrapped in a Builder and can run after
    // micGain has returned, when a reference to the parameter would dangle. Passing 0 would build
    // a message that serialises to no bytes, since a proto3 scalar at its default is left out.
    return build<Gain>([value](auto& m) { m.set_value(value); });
}

// The number that opens a row's title is the member's field number, and it fixes the first bytes
// of the row. A length-delimited tag is (number << 3) | 2 written as a varint: 45 gives 362, whose
// low seven bits with the continuation bit are EA and whose remaining bits are 02. After it come
// the length 02 and the body 08 01, which is field 1 set to true. Member 1 needs just one tag
// byte, 0A, because its tag is below 128.
TEST(GoldenBytesSettings, GroupAndOneOffRequests) {
    // The last rows rely on mutable_...() selecting a member even when nothing is set in it. The
    // member then travels as its tag and a zero length, so EA 02 00 is a request while no bytes at
    // all is no request. The pairing rows use the same difference: AA 04 00 is an answer of false,
    // not a missing answer.
    goldenwire::checkCases({
        {"45 userPreferencesRequest",
         build<SettingsMessage>([](auto& m) { m.mutable_userpreferencesrequest()->set_dummy(true); }),
         "EA 02 02 08 01"},
        {"47 footswitchSettingsRequest",
         build<SettingsMessage>([](auto& m) { m.mutable_footswitchsettingsrequest()->set_dummy(true); }),
         "FA 02 02 08 01"},
        {"49 inputSettingsRequest",
         build<SettingsMessage>([](auto& m) { m.mutable_inputsettingsrequest()->set_dummy(true); }), "8A 03 02 08 01"},
        {"51 outputSettingsRequest",
         build<SettingsMessage>([](auto& m) { m.mutable_outputsettingsrequest()->set_dummy(true); }), "9A 03 02 08 01"},
        {"53 expressionControlSettingsRequest",
         build<SettingsMessage>([](auto& m) { m.mutable_expressioncontrolsettingsrequest()->set_dummy(true); }),
         "AA 03 02 08 01"},
        {"55 usbSettingsRequest",
         build<SettingsMessage>([](auto& m) { m.mutable_usbsettingsrequest()->set_dummy(true); }), "BA 03 02 08 01"},
        {"57 midiSettingsRequest",
         build<SettingsMessage>([](auto& m) { m.mutable_midisettingsrequest()->set_dummy(true); }), "CA 03 02 08 01"},
        {"59 wifiSettingsRequest",
         build<SettingsMessage>([](auto& m) { m.mutable_wifisettingsrequest()->set_dummy(true); }), "DA 03 02 08 01"},
        {"61 bluetoothSettingsRequest",
         build<SettingsMessage>([](auto& m) { m.mutable_bluetoothsettingsrequest()->set_dummy(true); }),
         "EA 03 02 08 01"},
        {"72 internalSettingsRequest",
         build<SettingsMessage>([](auto& m) { m.mutable_internalsettingsrequest()->set_dummy(true); }),
         "C2 04 02 08 01"},
        {"76 isSdCardMountedRequest",
         build<SettingsMessage>([](auto& m) { m.mutable_issdcardmountedrequest()->set_dummy(true); }),
         "E2 04 02 08 01"},
        {"88 requestProductId", build<SettingsMessage>([](auto& m) { m.mutable_requestproductid()->set_dummy(true); }),
         "C2 05 02 08 01"},
        {"1 currentFwRequest", build<SettingsMessage>([](auto& m) { m.mutable_currentfwrequest()->set_dummy(true); }),
         "0A 02 08 01"},
        {"the user-preferences request in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // The envelope holds the settings message as its field 3, hence 1A, and the length 05
             // counts the whole inner member: two tag bytes, one length byte and two body bytes.
             // Chained mutable calls create both levels at once.
             m.mutable_settingsmessage()->mutable_userpreferencesrequest()->set_dummy(true);
         }),
         "1A 05 EA 02 02 08 01"},
        {"the input-settings request in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // Member 49 also has a two-byte tag, so the envelope length is 05 again; a member
             // numbered 15 or lower would make it 04.
             m.mutable_settingsmessage()->mutable_inputsettingsrequest()->set_dummy(true);
         }),
         "1A 05 8A 03 02 08 01"},
        {"an EmptyRequestMessage with dummy false is zero bytes long", empty<EmptyRequestMessage>(), ""},
        {"as a member it still travels, with length 0",
         build<SettingsMessage>([](auto& m) { m.mutable_userpreferencesrequest(); }), "EA 02 00"},
        {"a rejected pairing: the confirmation present but empty",
         build<SettingsMessage>([](auto& m) { m.mutable_bluetoothpinconfirmation(); }), "AA 04 00"},
        {"an accepted pairing",
         build<SettingsMessage>([](auto& m) { m.mutable_bluetoothpinconfirmation()->set_confirmation(true); }),
         "AA 04 02 08 01"},
    });
}

// These rows pin what holds for the settings container as a whole: one member at a time, zero
// bytes when none is chosen, and unknown numbers preserved. Member 90 shows the tag sum at the
// upper end: (90 << 3) | 2 is 722, which is 5 * 128 + 82, so the bytes are D2 05.
TEST(GoldenBytesSettings, ContainerRules) {
    // The row with two members is marked ParseOnly because its input cannot come from serialising
    // the built message. It carries member 45 and then member 3, parsing drops 45 when 3 arrives,
    // and writing the result would give just 1A 02 08 01. The row for number 94 works in both
    // directions, since an unknown field is written back with its tag F2 05 and length 0.
    goldenwire::checkCases({
        {"settingsError 40", build<SettingsMessage>([](auto& m) { m.mutable_settingserror()->set_error(40); }),
         "FA 03 02 08 28"},
        {"settingsError 0 is an empty member", build<SettingsMessage>([](auto& m) { m.mutable_settingserror(); }),
         "FA 03 00"},
        {"member 90 takes the tag D2 05",
         build<SettingsMessage>([](auto& m) { m.mutable_defaultpresetfootswitchcolorinactive()->set_value(3); }),
         "D2 05 02 08 03"},
        {"a settings message of zero bytes has no member", empty<SettingsMessage>(), ""},
        {"of two members the later one is kept",
         build<SettingsMessage>([](auto& m) { m.mutable_retainglobaleq()->set_value(true); }),
         "EA 02 02 08 01 1A 02 08 01", Direction::ParseOnly},
        {"a member above 93 is kept as an unknown field and selects nothing",
         build<SettingsMessage>([](auto& m) { goldenwire::unknownFields(m).AddLengthDelimited(94); }), "F2 05 00"},
    });
}

// A preference at its default is still distinguishable from one that was not sent, because the
// member wrapper is written even when the value inside is not. That is why false, 0.0 and similar
// values end in a length of 00 here instead of an empty byte string.
TEST(GoldenBytesSettings, UserPreferencesAndInternal) {
    goldenwire::checkCases({
        {"retainGlobalEq false is a present member with empty content",
         build<SettingsMessage>([](auto& m) { m.mutable_retainglobaleq(); }), "1A 00"},
        {"retainGlobalEq false in the envelope",
         build<VelmarMessageBVS>([](auto& m) { m.mutable_settingsmessage()->mutable_retainglobaleq(); }),
         "1A 02 1A 00"},
        {"retainGlobalEq true", build<SettingsMessage>([](auto& m) { m.mutable_retainglobaleq()->set_value(true); }),
         "1A 02 08 01"},
        {"retainGlobalEq true in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // The two 1A bytes in this row belong to different levels: the first is field 3 of
             // the envelope, the second is field 3 of the settings message. The outer length 04
             // covers the inner tag, its length and 08 01.
             m.mutable_settingsmessage()->mutable_retainglobaleq()->set_value(true);
         }),
         "1A 04 1A 02 08 01"},
        {"displayBrightnessLevel 0.5",
         build<SettingsMessage>([](auto& m) { m.mutable_displaybrightnesslevel()->set_value(0.5f); }),
         "22 05 0D 00 00 00 3F"},
        {"displayBrightnessLevel 0.5 in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // 0.5f is 3F000000 in IEEE 754 and is sent low byte first, so it ends in 3F. Its tag
             // 0D is field 1 with the fixed 32-bit wire type, which makes the inner length 1 + 4 =
             // 5 and the envelope length 2 + 5 = 7.
             m.mutable_settingsmessage()->mutable_displaybrightnesslevel()->set_value(0.5f);
         }),
         "1A 07 22 05 0D 00 00 00 3F"},
        {"displayBrightnessLevel 0.0 is an empty member",
         build<SettingsMessage>([](auto& m) { m.mutable_displaybrightnesslevel()->set_value(0.0f); }), "22 00"},
        {"setTunerDisplay StrobeRGB",
         build<SettingsMessage>([](auto& m) { m.mutable_settunerdisplay()->set_value(1); }), "DA 05 02 08 01"},
        {"looperPosition MicLinePost",
         build<SettingsMessage>([](auto& m) { m.mutable_looperposition()->set_value(3); }), "32 02 08 03"},
        {"a userPreferencesResponse with retainGlobalEq true and looperPosition 2", build<SettingsMessage>([](auto& m) {
             // Field numbers belong to the enclosing message, so the same setting has another tag
             // inside the group. retainGlobalEq is 1A as a direct member but 0A here, and
             // looperPosition is 32 as a direct member but 22 here. Each takes four bytes, which
             // gives the group length 08.
             auto* group = m.mutable_userpreferencesresponse();
             group->mutable_retainglobaleq()->set_value(true);
             group->mutable_looperposition()->set_value(2);
         }),
         "F2 02 08 0A 02 08 01 22 02 08 02"},
        {"an internalSettingsResponse", build<SettingsMessage>([](auto& m) {
             // One nested setting is enough to make the response non-empty: 12 02 08 01 is field 2
             // of the group, and the group length is 04. Settings that are not touched add
             // nothing.
             m.mutable_internalsettingsresponse()->mutable_showfavoriteblockpresets()->set_value(true);
         }),
         "CA 04 04 12 02 08 01"},
        {"productIdResponse", build<SettingsMessage>([](auto& m) { m.mutable_productidresponse()->set_productid(7); }),
         "CA 05 02 08 07"},
    });
}

// The tempo rows mix a float and an integer in one member, so they fix both the byte order of the
// float and the fact that the originator follows it as field 2. The layout and LED rows hold plain
// varints, where a 0 vanishes from the body.
TEST(GoldenBytesSettings, FootswitchAndTapTempo) {
    goldenwire::checkCases({
        {"presetFootswitchModeLayout 2",
         build<SettingsMessage>([](auto& m) { m.mutable_presetfootswitchmodelayout()->set_value(2); }), "42 02 08 02"},
        {"presetFootswitchModeLayout 2 in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // Member 8 has the one-byte tag 42, so the settings message is four bytes long and
             // the envelope adds two more.
             m.mutable_settingsmessage()->mutable_presetfootswitchmodelayout()->set_value(2);
         }),
         "1A 04 42 02 08 02"},
        {"footswitchLeds 0 is a present member with empty content",
         build<SettingsMessage>([](auto& m) { m.mutable_footswitchleds(); }), "52 00"},
        {"tapTempoBpm 120 from originator 1", build<SettingsMessage>([](auto& m) {
             // Both calls to mutable_taptempobpm() return the same submessage; the second does not
             // reset the tempo set by the first. 120.0f is 42F00000, sent as 00 00 F0 42, and the
             // length 07 is five bytes of tempo plus two for the originator.
             m.mutable_taptempobpm()->set_value(120.0f);
             m.mutable_taptempobpm()->set_originatorid(1);
         }),
         "62 07 0D 00 00 F0 42 10 01"},
        {"tapTempoBpm 300 from originator 1", build<SettingsMessage>([](auto& m) {
             // 300.0f is 43960000. A float always takes four bytes, so the length stays 07,
             // whereas 300 as a varint would need two bytes and a length that depends on the
             // value.
             m.mutable_taptempobpm()->set_value(300.0f);
             m.mutable_taptempobpm()->set_originatorid(1);
         }),
         "62 07 0D 00 00 96 43 10 01"},
        {"tapTempoBpm 40 from originator 1", build<SettingsMessage>([](auto& m) {
             // 40.0f is 42200000, so only the four value bytes differ from the rows above.
             m.mutable_taptempobpm()->set_value(40.0f);
             m.mutable_taptempobpm()->set_originatorid(1);
         }),
         "62 07 0D 00 00 20 42 10 01"},
        {"a footswitchSettingsResponse holding only tapLed 2", build<SettingsMessage>([](auto& m) {
             // The length 04 is the tapLed member alone (32 02 08 02). Reading such a response, a
             // maintainer must take the other settings of the group as absent, not as set to 0.
             m.mutable_footswitchsettingsresponse()->mutable_tapled()->set_value(2);
         }),
         "82 03 04 32 02 08 02"},
    });
}

// The gain is zig-zag coded: n >= 0 becomes 2n and n < 0 becomes -2n - 1, so small negative gains
// stay short. The switch from one byte to two falls between 63 (126) and 64 (128), and the rows
// pin both sides of it as well as both ends of the range.
TEST(GoldenBytesSettings, InputsOutputsAndSignedGains) {
    // The smallest value maps to 4294967295, the largest unsigned 32-bit number, which fills five
    // varint bytes. The largest int maps to one less, hence FE as its first byte. Both rows depend
    // on int being 32 bits wide.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // Two rows near the end are ParseOnly because their input is not the shortest form. 81 80 80
    // 80 10 stands for 2^32 + 1, which is cut to 1 and would be written as 08 01; a bool read from
    // 08 02 would also be written as 08 01. The wrong-wire-type row goes both ways: 0D is field 1
    // as a fixed 32-bit value, which does not match the varint field and is kept as unknown.
    goldenwire::checkCases({
        {"MicInputGain -3 from client 1", build<Gain>([](auto& m) {
             // -3 becomes 5 on the wire. Without zig-zag coding a negative 32-bit field would take
             // ten varint bytes instead of one.
             m.set_value(-3);
             m.set_originatorid(1);
         }),
         "08 05 10 01"},
        {"MicInputGain -3 from client 1 as member 15 in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // 15 is the highest field number that still fits a one-byte tag, 7A. The gain body is
             // four bytes, so the settings message is six.
             auto* gain = m.mutable_settingsmessage()->mutable_micinputgain();
             gain->set_value(-3);
             gain->set_originatorid(1);
         }),
         "1A 06 7A 04 08 05 10 01"},
        {"zig-zag: -1 travels as 1", micGain(-1), "08 01"},
        {"zig-zag: 1 travels as 2", micGain(1), "08 02"},
        {"zig-zag: 12 travels as 24", micGain(12), "08 18"},
        {"zig-zag: 63 travels as 126 in one byte", micGain(63), "08 7E"},
        {"zig-zag: 64 travels as 128 in two bytes", micGain(64), "08 80 01"},
        {"zig-zag: the smallest int32 as the largest uint32", micGain(kMin), "08 FF FF FF FF 0F"},
        {"zig-zag: the largest int32", micGain(kMax), "08 FE FF FF FF 0F"},
        {"a gain of 0 from originator 1 writes only the originator",
         build<Gain>([](auto& m) { m.set_originatorid(1); }), "10 01"},
        {"an InputSettings with micInputGain 12 and loop3Level Line",
         build<GlobalSettingsMessage_InputSettings>([](auto& m) {
             // Only the gain is zig-zag coded: 12 is written as 18 (24), while the loop level 1 is
             // written as 01. Exchanging the two field types would still parse but give different
             // numbers.
             m.mutable_micinputgain()->set_value(12);
             m.mutable_loop3level()->set_value(1);
         }),
         "12 02 08 18 2A 02 08 01"},
        {"the same group as inputSettingsResponse in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // The group has the same eight body bytes as the row above. Its own tag 92 03 and
             // length 08 add three, which makes the envelope length 0B.
             auto* group = m.mutable_settingsmessage()->mutable_inputsettingsresponse();
             group->mutable_micinputgain()->set_value(12);
             group->mutable_loop3level()->set_value(1);
         }),
         "1A 0B 92 03 08 12 02 08 18 2A 02 08 01"},
        {"a field 1 with the wrong wire type stays unknown and the value at its default",
         build<Gain>([](auto& m) { goldenwire::unknownFields(m).AddFixed32(1, 0); }), "0D 00 00 00 00"},
        {"a uint32 varint longer than 32 bits keeps its low 32 bits",
         build<GlobalSettingsMessage_Loop3Level>([](auto& m) { m.set_value(1); }), "08 81 80 80 80 10",
         Direction::ParseOnly},
        {"any non-zero varint reads as true",
         build<GlobalSettingsMessage_InstrumentInputPadActive>([](auto& m) { m.set_value(true); }), "08 02",
         Direction::ParseOnly},
    });
}

// In this area several settings use 0 as a real choice, such as Omni for the receive channel. That
// choice is sent as 8A 02 00, so a reader has to test for the member's presence before reading its
// value.
TEST(GoldenBytesSettings, MidiWifiAndBluetooth) {
    goldenwire::checkCases({
        {"midiOutThruMerge Merge", build<SettingsMessage>([](auto& m) { m.mutable_midioutthrumerge()->set_value(2); }),
         "82 02 02 08 02"},
        {"midiReceiveChannel Omni is a present member with empty content",
         build<SettingsMessage>([](auto& m) { m.mutable_midireceivechannel(); }), "8A 02 00"},
        {"midiReceiveChannel 16",
         build<SettingsMessage>([](auto& m) { m.mutable_midireceivechannel()->set_value(16); }), "8A 02 02 08 10"},
        {"midiSendClock 3", build<SettingsMessage>([](auto& m) { m.mutable_midisendclock()->set_value(3); }),
         "92 02 02 08 03"},
        {"naming channel 5 Keys", build<SettingsMessage>([](auto& m) {
             // The name is length-prefixed and has no terminator: 12 04 is followed by the four
             // letters. With 08 05 for the index the body comes to eight bytes.
             m.mutable_setmidichannelname()->set_index(5);
             m.mutable_setmidichannelname()->set_channelname("Keys");
         }),
         "A2 05 08 08 05 12 04 4B 65 79 73"},
        {"naming channel 5 Keys in the envelope", build<VelmarMessageBVS>([](auto& m) {
             // The inner member is eleven bytes: two for the tag A2 05, one for the length and
             // eight for the body, hence 1A 0B.
             auto* name = m.mutable_settingsmessage()->mutable_setmidichannelname();
             name->set_index(5);
             name->set_channelname("Keys");
         }),
         "1A 0B A2 05 08 08 05 12 04 4B 65 79 73"},
        {"bluetoothDeviceName Rig",
         build<SettingsMessage>([](auto& m) { m.mutable_bluetoothdevicename()->set_value("Rig"); }),
         "D2 02 05 0A 03 52 69 67"},
        {"bluetoothEnabled true",
         build<SettingsMessage>([](auto& m) { m.mutable_bluetoothenabled()->set_value(true); }), "CA 02 02 08 01"},
        {"wifiEnabled true", build<SettingsMessage>([](auto& m) { m.mutable_wifienabled()->set_value(true); }),
         "C2 02 02 08 01"},
        {"the channel names travel as one repeated string inside the MIDI group",
         build<GlobalSettingsMessage_MidiSettings>([](auto& m) {
             // Strings cannot be packed, so each entry repeats the tag 0A with its own length, and
             // the order of the add_value calls is the order on the wire. The two entries take 6 +
             // 5 = 11 bytes, which is the 0B after the group's tag 4A.
             m.mutable_midichannelnames()->add_value("Omni");
             m.mutable_midichannelnames()->add_value("Ch1");
         }),
         "4A 0B 0A 04 4F 6D 6E 69 0A 03 43 68 31"},
    });
}

} // namespace
