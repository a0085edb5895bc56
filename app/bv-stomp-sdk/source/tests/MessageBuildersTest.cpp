// The message builders, tested from tables:
// - GeneratedBuilderCases.h (written by buildergen.py with the builders) calls every builder
//   with distinct values and names the member it must produce;
// - the departure table below restates by hand, apart from the generator's table, every builder whose
//   arguments depart from the field order (argument order, nested one-value messages, record
//   lists, overloads), so that a wrong line in BuilderDepartures.table cannot pass unseen;
// - the byte table holds golden wire bytes of the protocol for messages the builders make.

#include "GeneratedBuilderCases.h"

#include "source/Builders/MessageBuilders.h"

#include "VelmarMessageBVS.pb.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace pb = google::protobuf;
using pb::util::MessageDifferencer;

// The set member of a message's oneof "type" (null when none is set).
const pb::Message* oneofMember(const pb::Message& message) {
    // Both the envelope and its containers name their oneof "type", so one lookup by name serves
    // both levels. The message passed in must have such a oneof, because the descriptor found here
    // goes straight to reflection.
    const pb::OneofDescriptor* oneof = message.GetDescriptor()->FindOneofByName("type");
    // Reflection reports which field of the oneof is selected, even if that member is an empty
    // message. A member without any fields therefore still counts as set.
    const pb::FieldDescriptor* field = message.GetReflection()->GetOneofFieldDescriptor(message, oneof);
    // GetMessage needs a message-typed field, which holds for the members of these oneofs. The
    // result points into the given message and is valid only while that message lives and is not
    // changed.
    return field == nullptr ? nullptr : &message.GetReflection()->GetMessage(message, field);
}

// Field number of the selected "type" member, or 0 when none is selected. Protobuf field numbers
// start at 1, so 0 cannot be mistaken for a real member.
int oneofNumber(const pb::Message& message) {
    const pb::OneofDescriptor* oneof = message.GetDescriptor()->FindOneofByName("type");
    const pb::FieldDescriptor* field = message.GetReflection()->GetOneofFieldDescriptor(message, oneof);
    return field == nullptr ? 0 : field->number();
}

// Goes down one level, from envelope to area container, and gives the number of the kind selected
// there. 0 covers both an envelope without an area and an area without a kind.
int memberNumber(const VelmarMessageBVS& envelope) {
    const pb::Message* container = oneofMember(envelope);
    return container == nullptr ? 0 : oneofNumber(*container);
}

// Takes the same two steps as memberNumber but returns the innermost message itself. The pointer
// belongs to the envelope, so the envelope has to outlive its use.
const pb::Message* memberOf(const VelmarMessageBVS& envelope) {
    const pb::Message* container = oneofMember(envelope);
    return container == nullptr ? nullptr : oneofMember(*container);
}

// Writes bytes as uppercase pairs with single spaces, for example "08 01", so that a failed
// comparison shows readable wire data. No bytes give an empty string.
std::string hex(const std::string& bytes) {
    std::string out;
    // Room for the longest piece, a space and two digits, plus the terminating zero.
    char pair[4];
    // The unsigned type matters: a byte such as 0xFF held in a signed char would reach the format
    // as a negative int and print as FFFFFFFF.
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, out.empty() ? "%02X" : " %02X", c);
        out += pair;
    }
    return out;
}

// Map entries in key order, so that equal messages give equal bytes.
std::string serialised(const pb::Message& message) {
    std::string bytes;
    pb::io::StringOutputStream stream(&bytes);
    pb::io::CodedOutputStream coded(&stream);
    // Protobuf leaves the order of map entries open by default. Without this switch two equal
    // messages with a map, such as bandLevels, could give different bytes and fail the comparison.
    coded.SetSerializationDeterministic(true);
    message.SerializeToCodedStream(&coded);
    // The string stream hands out its buffer in blocks larger than the data written. Trim gives
    // the unused rest back and must come before the string is read, or bytes that were never
    // written would follow the message.
    coded.Trim();
    return bytes;
}

// Brings hand-written hex into the exact form that hex() produces, so spacing and letter case in
// the tables do not matter: "0a05 ba" becomes "0A 05 BA". Text without hex digits gives the empty
// string, which stands for a message without fields.
std::string normalisedHex(const std::string& text) {
    std::string digits;
    for (char c : text) {
        // isxdigit and toupper are defined only for values of unsigned char and EOF, hence the
        // casts from plain char.
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    std::string out;
    // Steps through the digits two at a time; the bound i + 1 keeps both digits of a pair inside
    // the string.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        out += (out.empty() ? "" : " ") + digits.substr(i, 2);
    }
    return out;
}

// Checks the envelope's shape and that its member equals the text-format expectation, both as
// a message and on the wire (so that a field set to its default by mistake is caught too).
void expectMember(const VelmarMessageBVS& envelope, int areaField, int memberField, const std::string& expected) {
    // The builders leave the envelope's own status field at its default; only the oneof may carry
    // content.
    EXPECT_EQ(envelope.batchstatus(), 0);
    EXPECT_EQ(oneofNumber(envelope), areaField);
    // A fatal check, because the next line dereferences memberOf. With no member selected
    // memberNumber gives 0, which differs from a real field number, and the function returns
    // before a null pointer is used.
    ASSERT_EQ(memberNumber(envelope), memberField);
    const pb::Message& actual = *memberOf(envelope);
    // New() makes an empty message of the same concrete type as the built one, so the expectation
    // is parsed with the right field names without naming any type here. The caller owns the
    // result.
    std::unique_ptr<pb::Message> want(actual.New());
    // A misspelt field or wrong value type in an expectation stops this case here and prints the
    // text. The ASSERT leaves only this helper, so the calling loop goes on to its next case.
    ASSERT_TRUE(pb::TextFormat::ParseFromString(expected, want.get())) << expected;
    EXPECT_TRUE(MessageDifferencer::Equals(actual, *want))
        << "built:    " << actual.ShortDebugString() << "\nexpected: " << want->ShortDebugString();
    // Both sides pass through the deterministic serialiser, so a difference here comes from the
    // fields and not from map order.
    EXPECT_EQ(hex(serialised(actual)), hex(serialised(*want)));
}

// Runs every generated case through expectMember. The label is traced because all cases fail at
// the same source lines and could not be told apart otherwise.
TEST(MessageBuilders, EveryBuilderSetsExactlyItsFields) {
    for (const generatedbuilders::Case& c : generatedbuilders::cases()) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<VelmarMessageBVS> envelope = c.build();
        // A null envelope ends the whole test, unlike a mismatch inside expectMember, which ends
        // only the current case.
        ASSERT_NE(envelope, nullptr);
        expectMember(*envelope, c.areaField, c.memberField, c.expectedMember);
    }
}

// Read from the descriptors, not from the generator: every member of every area has a builder,
// except the three factory-test kinds that nothing may build.
TEST(MessageBuilders, TableCoversEveryMemberOfEveryArea) {
    // A set of area and kind numbers: several cases for one member, as overloads of a builder
    // would give, count once.
    std::set<std::pair<int, int>> covered;
    for (const generatedbuilders::Case& c : generatedbuilders::cases()) {
        covered.insert({c.areaField, c.memberField});
    }
    // The three kinds of area 1 that must stay without a builder. The loop below expects them to
    // be absent from the cases, so adding a builder for one of them fails the test too.
    const std::set<std::pair<int, int>> withoutBuilder = {{1, 2}, {1, 3}, {1, 4}};
    const pb::OneofDescriptor* areas = VelmarMessageBVS::descriptor()->FindOneofByName("type");
    std::size_t members = 0;
    // The loop index is a position in the oneof, not a field number. The two differ: the tests
    // here use areas 1 to 9 and 11 to 14, so the key has to be made from number().
    for (int a = 0; a < areas->field_count(); ++a) {
        const pb::FieldDescriptor* area = areas->field(a);
        const pb::OneofDescriptor* kinds = area->message_type()->FindOneofByName("type");
        for (int k = 0; k < kinds->field_count(); ++k) {
            const std::pair<int, int> key{area->number(), kinds->field(k)->number()};
            ++members;
            // Works in both directions: an ordinary member must be covered (1) and an excluded one
            // must not be (0). The message names the area and kind.
            EXPECT_EQ(covered.count(key), withoutBuilder.count(key) ? 0u : 1u)
                << area->name() << "." << kinds->field(k)->name();
        }
    }
    // Fixed totals, to be changed by hand when the protocol grows. They also keep the loops above
    // from passing on a descriptor with fewer members than expected.
    EXPECT_EQ(areas->field_count(), 13);
    EXPECT_EQ(members, 438u);
    // 438 members less the 3 without a builder. As the loop only looks up pairs that the
    // descriptors know, this count is what exposes a case with an area or kind number outside
    // them.
    EXPECT_EQ(covered.size(), 435u);
}

// ---------------------------------------------------------------- departures

struct Departure {
    // One row of the departure table: a builder call, where its message must end up, and what it
    // must contain.
    const char* what;
    // Called only when the row is checked. Rows that need prepared data capture a copy of it.
    std::function<std::unique_ptr<VelmarMessageBVS>()> build;
    int areaField;
    int memberField;
    // Fields at their default do not appear in this text. An empty string therefore means that the
    // member is selected but carries nothing, as with Wi-Fi enable set to false.
    std::string expected; // the member, text format
};

// Turns a braced list of literals into owned strings for the builders that take lists of names.
// Empty literals stay as elements.
std::vector<std::string> names(std::initializer_list<const char*> list) {
    return {list.begin(), list.end()};
}

// Gives count copies of "field: value" in text format. The value is inserted as it stands, so a
// string value must bring its own quotes; the trailing space does no harm to the parser.
std::string repeated(const char* field, const char* value, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::string(field) + ": " + value + " ";
    }
    return text;
}

// Each row pairs a call with hand-written text. Most arguments within a row have distinct values
// so that two swapped arguments change the result. The text names its fields, so its order is free
// and only the assignment of values counts.
TEST(MessageBuilders, DeparturesFromTheDefaultRule) {
    // The 17 here has to match the size of the array below. Elements of a repeated field are kept
    // even when empty, so the names must appear 17 times rather than vanish.
    const std::string seventeenEmptyNames = "midiChannelNames { " + repeated("value", "\"\"", 17) + "}";
    std::array<std::string, 17> emptyNames{};

    // Only the first place is filled in; the other five keep the defaults of their type and show
    // what the builder makes of an unused place.
    vlx::SongPresetList places{};
    // False is the default on the wire, so the expected first record has no isEmpty field.
    places[0].empty = false;
    places[0].userPresetSlot = 12;
    places[0].presetSceneSlot = vlx::SceneSlot{3};
    places[0].footswitchLabel = "Verse";
    // The enum values must arrive as plain numbers: RedFull as 3 and RedDimmed as 4 in the
    // expected text.
    places[0].footswitchColor = vlx::RgbColor::RedFull;
    places[0].footswitchColorInactive = vlx::RgbColor::RedDimmed;
    places[0].presetSceneName = "Clean";
    // An unused place is not an empty record: it is flagged as empty and its scene slot is 8. The
    // record also has to be present, so that later places keep their position.
    const std::string emptyPlace = "record { isEmpty: true presetSceneSlot: 8 } ";
    std::string sixPlaces = "songSlot: 2 record { userPresetSlot: 12 footswitchLabel: \"Verse\" footswitchColor: 3 "
                            "presetSceneSlot: 3 presetSceneName: \"Clean\" footswitchColorInactive: 4 } ";
    // One filled record and five empty ones make six, the fixed length of the list.
    for (int i = 0; i < 5; ++i) {
        sixPlaces += emptyPlace;
    }

    // A ready protocol message, not a plain struct, given to the builder as it is. The source map
    // is filled in the order 3, 2, and the entry with value false must survive, because a map
    // entry exists through its key.
    ChannelDisplayState channelState;
    channelState.set_idenum(2);
    channelState.set_faderlevel(0.5f);
    (*channelState.mutable_sourceactive())[3] = true;
    (*channelState.mutable_sourceactive())[2] = false;

    // The two numbers in each row are the area's field number in the envelope and the kind's field
    // number in that area.
    const std::vector<Departure> table = {
        // Settings: group responses, arguments in their own order, each to a nested value.
        {"user preferences: fields 3, 2, 4, 1, 5 first",
         [] {
             // Eleven arguments go to eleven nested messages. The false ones still select theirs,
             // so retainGlobalEq and swipeToLoadPresetHardware are expected as present but empty,
             // which differs from being absent.
             return vlx::buildUserPreferencesResponse(true, 0.75f, 2, false, true, true, false, true, true, 4, true);
         },
         3, 46,
         "displayBrightnessAuto { value: true } displayBrightnessLevel { value: 0.75 } looperPosition { value: 2 } "
         "retainGlobalEq { } showSavePrompt { value: true } wrapAroundSignalChain { value: true } "
         "swipeToLoadPresetHardware { } swipeToLoadPresetMobile { value: true } "
         "seamlessDelay { value: true } setTunerDisplay { value: 4 } closeTunerOnPresetLoad { value: true }"},
        {"footswitch settings in alphabetical order, tap tempo without originator",
         [] { return vlx::buildFootswitchSettingsResponse(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 98.5f, 13); }, 3, 48,
         "defaultFootswitchColorActive { value: 1 } defaultFootswitchColorInactive { value: 2 } "
         "defaultPresetFootswitchColor { value: 3 } defaultPresetFootswitchColorInactive { value: 4 } "
         "effectsFootswitchModeLayout { value: 5 } footswitchLeds { value: 6 } presetFootswitchModeLayout { value: 7 } "
         "sceneChangeBehavior { value: 8 } songsFootswitchModeLayoutAuto { value: 9 } songsLabelDisplay { value: 10 } "
         "tapLed { value: 11 } tapTempoBpm { value: 98.5 } tapTempoMode { value: 13 }"},
        {"input settings: mic gain -6 in the signed nested value, originator 0",
         [] { return vlx::buildInputSettingsResponse(true, 3, 1, 0, -6, false); }, 3, 50,
         "instrumentInputPadActive { value: true } lineInputGain { value: 3 } loop3Level { value: 1 } "
         "loop4Level { } micInputGain { value: -6 } plus45PhantomPower { }"},
        {"output settings in alphabetical order", [] { return vlx::buildOutputSettingsResponse(1, 2, 3, 4); }, 3, 52,
         "outputs1 { value: 1 } outputs1Level { value: 2 } outputs2 { value: 3 } outputs2Level { value: 4 }"},
        {"expression settings in alphabetical order",
         [] { return vlx::buildExpressionControlSettingsResponse(1, 2, 3, 4, 5, 6); }, 3, 54,
         "ampControl1Polarity { value: 1 } ampControl2Polarity { value: 2 } expression1Polarity { value: 3 } "
         "expression2Polarity { value: 4 } expressionGlobalVolume { value: 5 } expressionToeSwitch { value: 6 }"},
        {"MIDI settings: eight values alphabetically, then 17 empty names kept",
         [emptyNames] { return vlx::buildMidiSettingsResponse(1, 2, 3, 4, 5, 6, 7, 8, emptyNames); }, 3, 58,
         ("midiMapping { value: 1 } midiOutThruMerge { value: 2 } midiReceiveChannel { value: 3 } "
          "midiReceiveClock { value: 4 } midiReceiveControlChange { value: 5 } midiReceivePresetChange { value: 6 } "
          "midiSendClock { value: 7 } midiSendPresetControlChange { value: 8 } " +
          seventeenEmptyNames)},
        {"bluetooth settings: name before the switch",
         [] { return vlx::buildBluetoothSettingsResponse("Brevik", true); }, 3, 62,
         "bluetoothDeviceName { value: \"Brevik\" } bluetoothEnabled { value: true }"},
        {"footswitch and MIDI group requests share EmptyRequestMessage",
         [] { return vlx::buildFootswitchSettingsRequest(); }, 3, 47, "dummy: true"},
        {"MIDI settings request", [] { return vlx::buildMidiSettingsRequest(); }, 3, 57, "dummy: true"},
        {"line input gain setter", [] { return vlx::buildLineInputGain(-12, 7); }, 3, 16, "value: -12 originatorId: 7"},

        // Preset area: overloads pick the oneof member by the value's type.
        {"change parameter bool false still selects boolVal",
         [] { return vlx::buildChangeParameter("G1", "n2", "gain", false); }, 2, 12,
         "groupId: \"G1\" nodeId: \"n2\" parameterId: \"gain\" boolVal: false"},
        {"change parameter empty string selects stringVal",
         [] { return vlx::buildChangeParameter("G1", "n2", "mode", std::string()); }, 2, 12,
         "groupId: \"G1\" nodeId: \"n2\" parameterId: \"mode\" stringVal: \"\""},
        {"change parameter int", [] { return vlx::buildChangeParameter("M1", "n", "p", int32_t{-3}); }, 2, 12,
         "groupId: \"M1\" nodeId: \"n\" parameterId: \"p\" intVal: -3"},
        {"request display parameter float", [] { return vlx::buildRequestDisplayParameter("G2", "n", "p", 0.25f); }, 2,
         141, "groupId: \"G2\" nodeId: \"n\" parameterId: \"p\" floatVal: 0.25"},
        {"parameter changed bool is boolVal 8", [] { return vlx::buildParameterChanged(4, "G1", "n", "p", true); }, 2,
         23, "originatorId: 4 groupId: \"G1\" nodeId: \"n\" parameterId: \"p\" boolVal: true"},
        {"set node scene edit takes group before node", [] { return vlx::buildSetNodeSceneEdit("G1", "3", true); }, 2,
         107, "nodeId: \"3\" groupId: \"G1\" sceneEditEnable: true"},
        {"node scene edit set takes group before node", [] { return vlx::buildNodeSceneEditSet("M2", "5", true); }, 2,
         108, "nodeId: \"5\" groupId: \"M2\" sceneEditEnable: true"},
        {"footswitch link group set takes footswitch first", [] { return vlx::buildFootswitchLinkGroupSet(4, 2); }, 2,
         91, "linkGroup: 2 FootswitchAddress: 4"},
        {"preset loaded in field order", [] { return vlx::buildPresetLoaded(1, 2, 3, 4, 5, 6, true); }, 2, 11,
         "tabEnum: 1 setlistSlot: 2 setlistSongSlot: 3 songSlot: 4 songPresetSlot: 5 presetSlot: 6 sync: true"},
        {"next empty slot keeps -1", [] { return vlx::buildRequestNextEmptyPresetSlot(-1); }, 2, 81, "afterSlot: -1"},
        {"preset list response without entries", [] { return vlx::buildPresetListResponse(4, {}); }, 2, 5,
         "listEnum: 4"},
        {"preset list response drops the slot",
         [] {
             // The entry is made of slot, name, active colour and inactive colour. Slot 7 must not
             // show up in this response, while the change message in the next row is given the
             // same entry and must send it.
             return vlx::buildPresetListResponse(1, {{7, "Lead", 3, 4}});
         },
         2, 5, "listEnum: 1 record { displayName: \"Lead\" activeColor: 3 inactiveColor: 4 }"},
        {"preset changed carries the slot",
         [] {
             return vlx::buildPresetChanged(1, {{7, "Lead", 3, 4}});
         },
         2, 25, "listEnum: 1 record { slot: 7 displayName: \"Lead\" activeColor: 3 inactiveColor: 4 }"},
        {"favourite list: three records of user slots in order",
         [] {
             // Each pair is a favourite slot and a preset slot. The list sends only the second, so
             // the record's position is all that tells which favourite it is, and the order must
             // be kept.
             return vlx::buildFavoriteListResponse({{1, 9}, {2, 4}, {3, 7}});
         },
         2, 7, "dummy: true record { presetSlot: 9 } record { presetSlot: 4 } record { presetSlot: 7 }"},
        {"favourite changed carries both slots",
         [] {
             return vlx::buildFavoriteChanged({{2, 4}});
         },
         2, 30, "dummy: true record { favoriteSlot: 2 presetSlot: 4 }"},
        {"block presets: lists of their own lengths",
         [] {
             // Lists of 3, 1, 1, 0 and 2 elements are sent as they are, neither padded nor cut to
             // a common length. The false in the last list stays, since elements of a repeated
             // field have no default that could be left out.
             return vlx::buildBlockPresetUpdated("ACD_X", names({"a", "b", "c"}), {true}, names({"c1"}), {},
                                                 {false, true});
         },
         2, 96,
         "dummy: true velmarId: \"ACD_X\" blockNames: \"a\" blockNames: \"b\" blockNames: \"c\" dualCabsEnabled: true "
         "cab1Names: \"c1\" favoriteBlocks: false favoriteBlocks: true"},
        {"scene list response",
         [] {
             // The empty second name must remain an element; dropping it would shorten the list.
             return vlx::buildSceneListResponse(names({"A", ""}));
         },
         2, 125, "dummy: true sceneList: \"A\" sceneList: \"\""},
        {"product profile request sets request", [] { return vlx::buildProductProfileRequest(); }, 2, 41,
         "request: true"},
        {"on-load default changed sets dummy", [] { return vlx::buildOnLoadDefaultChanged("ACD_X", 2); }, 2, 98,
         "dummy: true velmarId: \"ACD_X\" index: 2"},

        // User IR.
        {"user IR list without entries", [] { return vlx::buildUserIRListResponse({}); }, 13, 3, "dummy: true"},
        {"user IR list keeps empty slots",
         [] {
             // The second entry has only default values and becomes a record without fields. It
             // still has to be sent, because a skipped record would move those after it.
             return vlx::buildUserIRListResponse({{"Room", true}, {"", false}});
         },
         13, 3, "dummy: true record { name: \"Room\" exists: true } record { }"},
        {"add user IR with empty data", [] { return vlx::buildAddUserIR("Hall", ""); }, 13, 4, "name: \"Hall\""},

        // Looper, mixer, tuner.
        {"looper position as its number",
         [] { return vlx::buildSetLooperPosition(vlx::BVSLooperPosition::MicLinePost); }, 7, 3, "positionEnum: 3"},
        {"channel source state: channel, source, switch",
         [] { return vlx::buildSetChannelSourceState(vlx::MixerOutputID{2}, vlx::StereoOutputChannelSource{3}, true); },
         5, 23, "idEnum: 2 sourceEnum: 3 isActive: true"},
        {"empty band map still sets gain and originator",
         [] { return vlx::buildGlobalEqDisplayInfoChanged({}, 1.5f, 7); }, 5, 8, "overallGain: 1.5 originatorId: 7"},
        {"band map by band number",
         [] {
             // The band's enum value is the map key: _31Hz gives 0 and _16kHz gives 9, whatever
             // the order in the call. The overall gain of 0 leaves no field.
             return vlx::buildGlobalEqDisplayInfoChanged(
                 {{vlx::BVSGlobalEQBands::_16kHz, -3.0f}, {vlx::BVSGlobalEQBands::_31Hz, 2.0f}}, 0.0f, 1);
         },
         5, 8, "bandLevels { key: 0 value: 2 } bandLevels { key: 9 value: -3 } originatorId: 1"},
        {"empty channel data list", [] { return vlx::buildChannelDisplayDataChanged({}); }, 5, 6, "dummy: true"},
        {"channel states copied whole with their source maps",
         [channelState] { return vlx::buildChannelDisplayStateChanged({channelState}, 9); }, 5, 7,
         "dummy: true record { idEnum: 2 faderLevel: 0.5 sourceActive { key: 2 value: false } "
         "sourceActive { key: 3 value: true } } originatorId: 9"},
        {"tuner note status request sets placeHolder", [] { return vlx::buildRequestTunerNoteStatus(); }, 6, 3,
         "placeHolder: true"},
        {"negative reference frequency keeps its bits", [] { return vlx::buildSetTunerReferenceFrequency(-1); }, 6, 10,
         "referenceFrequency: 4294967295"},

        // Wi-Fi, backup, MIDI.
        {"wifi enable false is an empty member", [] { return vlx::buildWifiEnable(false); }, 9, 3, ""},
        {"wifi connect: security as its number",
         [] { return vlx::buildWifiConnect("home", vlx::WifiSecurity{3}, true, "pw"); }, 9, 1,
         "ssid: \"home\" security: 3 isHidden: true passphrase: \"pw\""},
        {"empty network list", [] { return vlx::buildWifiNetworkListResponse({}); }, 9, 7, "dummy: true"},
        {"network list records",
         [] {
             // The fourth value is false and therefore absent from the expected record; the other
             // four must each reach their field.
             return vlx::buildWifiNetworkListResponse({{"net", vlx::WifiSecurity{4}, true, false, 80}});
         },
         9, 7, "dummy: true record { ssid: \"net\" security: 4 isSaved: true rss: 80 }"},
        {"status: ipV4Address goes to ipv4Address",
         [] {
             // The fields not assigned below keep their defaults and must add nothing to the
             // message.
             vlx::WifiStatus status;
             status.isEnabled = true;
             status.macAddress = "aa:bb";
             status.ipV4Address = "10.0.0.2";
             status.ssid = "net";
             status.security = vlx::WifiSecurity{1};
             return vlx::buildWifiStatusChanged(status);
         },
         9, 9, "isEnabled: true macAddress: \"aa:bb\" ipv4Address: \"10.0.0.2\" ssid: \"net\" security: 1"},
        {"restore chunk with zero bytes and a CRC with its top bit set",
         [] {
             // 0xCBF43926 is 3421780262, above the int32 range, and becomes 3421780262 -
             // 4294967296 = -873187034. The chunk is built with an explicit length of 3, because a
             // plain literal would end at its first zero byte. The fifth argument is 0 and leaves
             // no field.
             return vlx::buildBackupRestoreData(-1, static_cast<int32_t>(0xCBF43926u), 3, 1, 0,
                                                std::string("\0a\0", 3));
         },
         8, 2, "uuid: -1 crc: -873187034 numBytes: 3 numChunks: 1 chunkData: \"\\000a\\000\""},
        {"empty SD file list", [] { return vlx::buildSdBackupFileListResponse({}); }, 8, 7, "dummy: true"},
        {"SD file list",
         [] {
             return vlx::buildSdBackupFileListResponse({{"a"}, {"b"}});
         },
         8, 7, "dummy: true record { filename: \"a\" } record { filename: \"b\" }"},
        {"unbypass exp 3 leaves placeholder false", [] { return vlx::buildSetUnbypassMidiExp3Effects(); }, 14, 4, ""},
        {"unbypass exp 4 leaves placeholder false", [] { return vlx::buildSetUnbypassMidiExp4Effects(); }, 14, 5, ""},
        {"firmware update ready sets readyForUpdate", [] { return vlx::buildFirmwareUpdateRequestedResponse(); }, 8, 10,
         "readyForUpdate: true"},

        // Setlists and songs.
        {"assign song preset: scene right after the user slot",
         [] {
             // The scene is the fourth argument, ahead of the label, although the message lists it
             // after the colour. The values 1 to 6 differ, so a mix-up among the numbers shows.
             return vlx::buildAssignSongPreset(1, 2, 3, vlx::SceneSlot{4}, "Intro", vlx::RgbColor{5}, vlx::RgbColor{6});
         },
         11, 14,
         "songSlot: 1 songPresetSlot: 2 userPresetSlot: 3 footswitchLabel: \"Intro\" footswitchColor: 5 "
         "presetSceneSlot: 4 footswitchColorInactive: 6"},
        {"song preset assigned: scene and its name before the label",
         [] { return vlx::buildSongPresetAssigned(1, 2, 3, 4, "Scene", "Label", 5, 6); }, 11, 18,
         "songSlot: 1 songPresetSlot: 2 userPresetSlot: 3 footswitchLabel: \"Label\" footswitchColor: 5 "
         "presetSceneSlot: 4 presetSceneName: \"Scene\" footswitchColorInactive: 6"},
        {"song BPM truncated toward zero",
         [] {
             // The fraction is cut off, not rounded: 99.99 gives 99 and 120.9 gives 120.
             return vlx::buildSongListResponse({{0, "A", "n", true, 99.99f}, {0, "B", "", false, 120.9f}});
         },
         11, 3,
         "dummy: true record { songName: \"A\" songNotes: \"n\" songBpmActive: true songBpm: 99 } "
         "record { songName: \"B\" songBpm: 120 }"},
        {"song BPM that no unsigned value holds gives 0",
         [] {
             // In C++ the conversion of -5.5 or NaN to an unsigned integer is undefined, so a bare
             // cast in the builder would not do. Both must give 0, which leaves songBpm out of the
             // record.
             return vlx::buildSongListResponse(
                 {{0, "A", "", false, -5.5f}, {0, "B", "", false, std::numeric_limits<float>::quiet_NaN()}});
         },
         11, 3, "dummy: true record { songName: \"A\" } record { songName: \"B\" }"},
        {"song changed carries the slot",
         [] {
             // The slot is sent here as 5, and the tempo follows the same truncation: 60.5 gives
             // 60.
             return vlx::buildSongChanged({{5, "A", "", false, 60.5f}});
         },
         11, 9, "dummy: true record { songSlot: 5 songName: \"A\" songBpm: 60 }"},
        {"song preset list always has six records", [places] { return vlx::buildSongPresetListResponse(2, places); },
         11, 13, sixPlaces},
        {"song preset changed",
         [] {
             // Scene slot 0 and the two colours given as {} are zero on the wire and leave no
             // field. A real scene slot 0 thus differs from the 8 of an unused place.
             return vlx::buildSongPresetChanged({{false, 1, 2, 3, vlx::SceneSlot{0}, "L", {}, {}, ""}});
         },
         11, 19, "dummy: true record { songSlot: 1 songPresetSlot: 2 userPresetSlot: 3 footswitchLabel: \"L\" }"},
        {"colour as its number",
         [] { return vlx::buildSetSongPresetFootswitchColorActive(1, 2, vlx::RgbColor::NotSet); }, 11, 28,
         "songSlot: 1 songPresetSlot: 2 value: 20"},
        {"load next song", [] { return vlx::buildLoadNextSong(); }, 11, 26, "placeHolder: true"},
        {"load previous song", [] { return vlx::buildLoadPrevSong(); }, 11, 27, "placeHolder: true"},
        {"setlist song list without entries", [] { return vlx::buildSetlistSongListResponse(3, {}); }, 12, 13,
         "setlistSlot: 3"},
        {"setlist list sends only the names",
         [] {
             // Slot 4 is given but must not be sent; the receiver has only the record's position.
             return vlx::buildSetlistListResponse({{4, "Gig"}});
         },
         12, 3, "dummy: true record { setlistName: \"Gig\" }"},
        {"setlist song changed",
         [] {
             // Three different numbers show that setlist, place in the setlist and song keep their
             // order.
             return vlx::buildSetlistSongChanged({{1, 2, 3}});
         },
         12, 18, "dummy: true record { setlistSlot: 1 setlistSongSlot: 2 songSlot: 3 }"},
        {"setlist song removed",
         [] {
             return vlx::buildSetlistSongRemoved({{1, 2}});
         },
         12, 20, "dummy: true record { setlistSlot: 1 setlistSongSlot: 2 }"},

        // Factory test.
        {"loopback with empty text", [] { return vlx::buildLoopbackTest(""); }, 1, 1, ""},
        {"CPU temperatures without readings", [] { return vlx::buildCpuTemperatureResponse({}); }, 1, 7, "dummy: true"},
        {"CPU temperatures in order",
         [] {
             // The readings must stay in the given order, with the negative one unchanged.
             return vlx::buildCpuTemperatureResponse({3.5f, -1.0f, 2.0f});
         },
         1, 7, "dummy: true temperature: 3.5 temperature: -1 temperature: 2"},
        {"MIDI output request sets requestOutput", [] { return vlx::buildMidiOutputRequest(); }, 1, 13,
         "requestOutput: true"},
        {"MIDI CC data request sets requestCCData", [] { return vlx::buildMidiCCDataRequest(); }, 1, 50,
         "requestCCData: true"},
    };
    // Every row runs even if an earlier one mismatches, since expectMember returns only from
    // itself; a null envelope alone ends the test.
    for (const Departure& d : table) {
        SCOPED_TRACE(d.what);
        std::unique_ptr<VelmarMessageBVS> envelope = d.build();
        ASSERT_NE(envelope, nullptr);
        expectMember(*envelope, d.areaField, d.memberField, d.expected);
    }
}

// -0.0 in a singular float field would be written by this runtime but not by the device's:
// the builders store +0.0, so the member carries no field.
TEST(MessageBuilders, NegativeZeroIsStoredAsPositiveZero) {
    // Covers several ways in which a float reaches a message: directly, in a nested value, in a
    // response and as several arguments at once. The remaining arguments are 0, so any byte in the
    // output comes from a negative zero.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<VelmarMessageBVS>()>>> table = {
        {"setter", [] { return vlx::buildSetPresetLevel(-0.0f); }},
        {"nested one-value setter", [] { return vlx::buildDisplayBrightnessLevel(-0.0f); }},
        {"response", [] { return vlx::buildCurrentBPMResponse(-0.0f); }},
        {"looper data", [] { return vlx::buildLooperDataChanged(-0.0f, -0.0f, -0.0f, 0, 0, 0, 0); }},
        {"factory test", [] { return vlx::buildSetBrightness(-0.0f); }},
    };
    for (const auto& [what, build] : table) {
        SCOPED_TRACE(what);
        // The temporary envelope lives until the end of this full expression, so the member
        // pointer is still valid during serialisation. It must not be stored for a later line.
        EXPECT_EQ(hex(memberOf(*build())->SerializeAsString()), "");
    }
    // A selected oneof member is always written, by either runtime: -0.0 stays as given there.
    const std::unique_ptr<VelmarMessageBVS> parameter = vlx::buildChangeParameter("G1", "n", "p", -0.0f);
    // An ordinary comparison cannot tell the zeros apart, as -0.0 == 0.0 is true; only the sign
    // bit shows that the value was kept.
    EXPECT_TRUE(std::signbit(parameter->presetmessage().changeparameter().floatval()));
    // And the group members' nested values: -0.0 in a group response carries no value field.
    std::unique_ptr<VelmarMessageBVS> group =
        vlx::buildFootswitchSettingsResponse(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.0f, 0);
    // The tempo is the twelfth argument. Its nested message must have no bytes of its own, as a
    // stored -0.0 would give five: a tag and four value bytes.
    EXPECT_EQ(hex(group->settingsmessage().footswitchsettingsresponse().taptempobpm().SerializeAsString()), "");
}

// ---------------------------------------------------------------- golden wire bytes

enum class Level { Envelope, Container, Member };

// One golden example: a builder call and the bytes expected at one chosen depth of its message.
struct Wire {
    const char* what;
    std::function<std::unique_ptr<VelmarMessageBVS>()> build;
    // Decides how much framing the bytes include. Envelope has the tags and lengths of area and
    // kind, Container only those of the kind, and Member just the fields.
    Level level;
    const char* bytes;
};

// Compares real wire bytes, which the text-format tests cannot do, since there both sides use the
// same descriptors. In "22 04 0A 02 08 01", 22 is field 4 with a length, 04 that length, 0A 02
// field 1 with two bytes, and 08 01 field 1 with value 1.
TEST(MessageBuilders, WorkedWireExamples) {
    // Numbers take seven bits per byte, lowest first: 300 is AC 02, from 44 + 2 * 128. A tag is
    // number * 8 plus the wire type, so kind 42 gives 338, written D2 02. An int32 of -1 is
    // extended to 64 bits and takes ten bytes, hence the length 0B with its tag.
    const std::vector<Wire> table = {
        {"connection request", [] { return vlx::buildConnectionRequest(); }, Level::Envelope, "22 04 0A 02 08 01"},
        {"heartbeat", [] { return vlx::buildConnectionHeartbeat(); }, Level::Envelope, "22 04 22 02 08 01"},
        {"response, client id 3", [] { return vlx::buildConnectionResponse(3); }, Level::Envelope, "22 04 12 02 08 03"},
        {"response, client id 0: member present and empty", [] { return vlx::buildConnectionResponse(0); },
         Level::Envelope, "22 02 12 00"},
        {"connection error 5", [] { return vlx::buildConnectionError(5); }, Level::Envelope, "22 04 1A 02 08 05"},
        {"connection error -1", [] { return vlx::buildConnectionError(-1); }, Level::Envelope,
         "22 0D 1A 0B 08 FF FF FF FF FF FF FF FF FF 01"},
        {"phantom power on", [] { return vlx::buildRearPanelPhantomPowerSet(true); }, Level::Envelope,
         "0A 05 BA 01 02 08 01"},
        {"phantom power off: kind still selected", [] { return vlx::buildRearPanelPhantomPowerSet(false); },
         Level::Envelope, "0A 03 BA 01 00"},
        {"rear-panel input request", [] { return vlx::buildRearPanelInputRequest(); }, Level::Envelope,
         "0A 04 7A 02 08 01"},
        {"loopback with empty text in its container", [] { return vlx::buildLoopbackTest(""); }, Level::Container,
         "0A 00"},
        {"kind 42 takes a two-byte tag", [] { return vlx::buildRearPanelVersionResponse("a", 1); }, Level::Container,
         "D2 02 05 0A 01 61 10 01"},
        {"system info request", [] { return vlx::buildSystemInfoRequest(); }, Level::Member, "08 01"},
        {"CPU temperatures 20.5 and 21.0",
         [] {
             // Repeated floats are packed: 12 08 is field 2 with eight bytes, then four bytes per
             // reading, lowest byte first. 20.5 is 41A40000 and appears as 00 00 A4 41.
             return vlx::buildCpuTemperatureResponse({20.5f, 21.0f});
         },
         Level::Member, "08 01 12 08 00 00 A4 41 00 00 A8 41"},
        {"MIDI CC data all zero", [] { return vlx::buildMidiCCDataResponse(0, 0, 0, 0, 0, 0); }, Level::Member, ""},
        {"system info all empty", [] { return vlx::buildSystemInfoResponse("", "", "", "", "", false, 0, 0, 0); },
         Level::Member, ""},
        {"one-bool message true", [] { return vlx::buildRearPanelPadSet(true); }, Level::Member, "08 01"},
        {"one-bool message false", [] { return vlx::buildRearPanelPadSet(false); }, Level::Member, ""},
        {"mic gain 0", [] { return vlx::buildRearPanelMicGainSet(0); }, Level::Member, ""},
        {"mic gain 300", [] { return vlx::buildRearPanelMicGainSet(300); }, Level::Member, "08 AC 02"},
        {"rear-panel input: pedal positions as little-endian singles",
         [] {
             // 0D and 15 are fields 1 and 2 with four-byte values; 1.0 is 3F800000, sent as 00 00
             // 80 3F. The fifteen false switches add no bytes.
             return vlx::buildRearPanelInputResponse(1.0f, 2.0f, false, false, false, false, false, false, false, false,
                                                     false, false, false, false, false, false, false);
         },
         Level::Member, "0D 00 00 80 3F 15 00 00 00 40"},
        {"rear-panel input: only the boot button",
         [] {
             // The last of the 17 arguments is field 17, whose tag 17 * 8 = 136 needs two bytes,
             // 88 01. The positions are 0.0 and disappear.
             return vlx::buildRearPanelInputResponse(0.0f, 0.0f, false, false, false, false, false, false, false, false,
                                                     false, false, false, false, false, false, true);
         },
         Level::Member, "88 01 01"},
        {"rear-panel version empty", [] { return vlx::buildRearPanelVersionResponse("", 0); }, Level::Member, ""},
    };
    for (const Wire& w : table) {
        SCOPED_TRACE(w.what);
        std::unique_ptr<VelmarMessageBVS> envelope = w.build();
        // Starts at the outermost level and moves inwards as the row asks. The pointer never owns
        // anything; the envelope above keeps all levels alive.
        const pb::Message* message = envelope.get();
        if (w.level != Level::Envelope) {
            message = oneofMember(*envelope);
        }
        // A second step down from the container reached above, so Member passes through both
        // conditions. It relies on the builder having selected an area and a kind.
        if (w.level == Level::Member) {
            message = oneofMember(*message);
        }
        // Both sides have the same spacing and case here, so only the bytes matter. An expected ""
        // means that the message at this level has no bytes at all.
        EXPECT_EQ(hex(message->SerializeAsString()), normalisedHex(w.bytes));
    }
}

} // namespace
