// Schema conformance: walks the generated descriptor pool and checks the schema against the
// protocol. This file holds the envelope, the totals and conventions over the whole
// schema, the connection area, the front-panel link, the
// factory-test area and the preset area. The other areas are checked in SchemaConformanceAreasTest.cpp.
//
// The tables below are written by hand from the device's protocol (field by field, in declaration order), not
// from the schema tables, so that a field the schema gets wrong cannot pass unseen.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/wire_format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "FrontPanelMessageBVS.pb.h"
#include "VelmarMessageBVS.pb.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::OneofDescriptor;

// One field as the message layout gives it. `type` is the scalar type, the message or enum name
// (nested ones with their scope), "repeated T" or "map<K, V>"; `oneof` names the oneof the field belongs to.
struct ExpectedField {
    // The number that goes into the wire tag. Numbers need not rise from row to row, because rows
    // follow declaration order: ChangeParameter lists boolVal as 7 between parameterId (3) and
    // intVal (4).
    int number;
    const char* name;
    // Compared as text with the result of typeText(), so spelling and spacing count: a map needs
    // the space after its comma, and a nested enum needs its scope, as in "repeated
    // ToFrontBoard.ScreenLayoutType".
    const char* type;
    // A row with only three values leaves this null, and that is itself a check: expectMessage()
    // then requires the field to be outside any oneof. A proto3 `optional` field would fail too,
    // since protobuf gives it a synthetic oneof that containing_oneof() also returns.
    const char* oneof = nullptr;
};

// Describes a whole message, not a sample of it. expectMessage() compares the field count first
// and then pairs row i with the i-th declared field, so a new field needs its row at the same
// position, and reordering declarations in the schema fails even when the numbers stay the same.
struct ExpectedMessage {
    // Serves both as the lookup name in the pool and as the stem of the expected file name, so
    // "LoadPreset" must be a top-level message in LoadPreset.proto.
    const char* name;
    std::vector<ExpectedField> fields;
};

// One member of a container's oneof `type`. `tag` is the first byte of the member on the wire
// where the layout gives it (-1 where it does not).
struct ExpectedMember {
    int number;
    const char* name;
    // Must be the name of a top-level message, because the checks also append ".proto" to it to
    // get the file the message has to come from.
    const char* type;
    // With the default of -1 the tag check in expectContainer() is skipped for this row. The long
    // preset and factory-test tables rely on that and give only number, name and type.
    int tag = -1;
};

// Gives access to the descriptors of the compiled-in schema. The pool owns what it returns and
// holds one descriptor object per definition, so callers keep plain pointers without freeing them,
// and the tests may compare descriptors by address, for example a field's containing_oneof() with
// the container's oneof.
const DescriptorPool* pool() {
    // Naming the two envelopes links their generated code, and with it every file they import.
    (void)VelmarMessageBVS::descriptor();
    (void)FrontPanelMessageBVS::descriptor();
    return DescriptorPool::generated_pool();
}

// Renders a field's type in the notation of the expected tables. Examples: a packed list of
// numbers gives "repeated uint32", a nested enum gives "repeated ToFrontBoard.ScreenLayoutType",
// and a map gives "map<uint32, float>".
std::string typeText(const FieldDescriptor* f) {
    // Maps have to be handled first. To protobuf a map is a repeated field of a synthesized entry
    // message, so the code further down would describe it as "repeated" plus the name of that
    // entry type.
    if (f->is_map()) {
        const Descriptor* entry = f->message_type();
        // In an entry message field 0 is the key and field 1 is the value. Both are singular, so
        // the recursive calls return their plain type names.
        return "map<" + typeText(entry->field(0)) + ", " + typeText(entry->field(1)) + ">";
    }
    // message_type() and enum_type() are null unless the field has that kind, so the scalar name
    // is the last resort. The order matters because type_name() would only say "message" or "enum"
    // for the first two kinds. Files here have no package, so full_name() of a top-level type is
    // its bare name and a nested one gets only its outer message as prefix.
    std::string base = f->message_type() ? f->message_type()->full_name()
                       : f->enum_type()  ? f->enum_type()->full_name()
                                         : std::string(f->type_name());
    return (f->is_repeated() ? "repeated " : "") + base;
}

// Checks one top-level message: its file, and its fields in declaration order.
void expectMessage(const ExpectedMessage& expected) {
    // Adds the message name to each failure reported until this function returns. Callers put the
    // name into their own later checks with `<<`, because the trace has ended by then.
    SCOPED_TRACE(expected.name);
    const Descriptor* d = pool()->FindMessageTypeByName(expected.name);
    // An ASSERT leaves only this helper, not the test that called it. That is why the calling
    // tests look the message up again and assert on it before they use the descriptor themselves.
    ASSERT_NE(d, nullptr) << "message " << expected.name << " is not in the pool";
    EXPECT_EQ(d->file()->name(), std::string(expected.name) + ".proto");
    // Together with the file name check above, this places the message at the top level of its own
    // file instead of inside another message's scope.
    EXPECT_EQ(d->containing_type(), nullptr);
    // Has to be fatal: the loop below uses the schema's field index to index the expected rows, so
    // a schema with more fields than rows would read past the end of the vector.
    ASSERT_EQ(d->field_count(), static_cast<int>(expected.fields.size()));
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        const ExpectedField& want = expected.fields[i];
        SCOPED_TRACE(want.name);
        // name() and typeText() yield string objects, so comparing them with the table's `const
        // char*` values compares the characters and not the addresses.
        EXPECT_EQ(f->name(), want.name);
        EXPECT_EQ(f->number(), want.number);
        EXPECT_EQ(typeText(f), want.type);
        if (want.oneof == nullptr) {
            // Compares against null explicitly, so a field that was moved into a oneof is reported
            // even though its number, name and type are unchanged.
            EXPECT_EQ(f->containing_oneof(), nullptr);
        } else {
            // Fatal because the next line dereferences the pointer. In the preset table this path
            // is taken by the boolVal, intVal, floatVal and stringVal rows, which name the oneof
            // "value".
            ASSERT_NE(f->containing_oneof(), nullptr);
            EXPECT_EQ(f->containing_oneof()->name(), want.oneof);
        }
        // Packable means a repeated number, bool or enum; repeated strings, bytes and messages are
        // not and skip this check. Proto3 packs by default, so the check fails if a field turns it
        // off. The difference shows on the wire: rgbColor, field 4, has tag 0x22 when packed and
        // would have 0x20 otherwise.
        if (f->is_repeated() && f->is_packable()) {
            EXPECT_TRUE(f->is_packed()) << "writers pack repeated numbers";
        }
    }
}

// Checks a container: its file, its imports (when given, in order), and the oneof `type` as its
// whole content with the members in declaration order.
void expectContainer(const char* name, const std::vector<ExpectedMember>& members,
                     const std::vector<std::string>& importsInOrder = {}) {
    // Used for containers whose fields are all members of the oneof. VelmarMessageBVS does not go
    // through here, because its batchStatus field stands outside the oneof and the two field
    // counts compared below would differ.
    SCOPED_TRACE(name);
    const Descriptor* d = pool()->FindMessageTypeByName(name);
    ASSERT_NE(d, nullptr) << "container " << name << " is not in the pool";
    EXPECT_EQ(d->file()->name(), std::string(name) + ".proto");
    // A single oneof is required before oneof_decl(0) is read. A second one, including the
    // synthetic oneof behind an `optional` field, fails here.
    ASSERT_EQ(d->oneof_decl_count(), 1);
    const OneofDescriptor* type = d->oneof_decl(0);
    EXPECT_EQ(type->name(), "type");
    ASSERT_EQ(d->field_count(), static_cast<int>(members.size()));
    // Equal counts for the message and for its oneof mean that no field is left outside. The loop
    // then confirms it field by field by comparing containing_oneof() with this same descriptor.
    ASSERT_EQ(type->field_count(), static_cast<int>(members.size()));
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        const ExpectedMember& want = members[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(f->name(), want.name);
        EXPECT_EQ(f->number(), want.number);
        EXPECT_EQ(f->containing_oneof(), type);
        // A mismatch does not stop the loop, so the remaining members are still reported. For a
        // member that is not a message, message_type() is null, and the file check further down
        // tests for that before it dereferences.
        EXPECT_EQ(f->type(), FieldDescriptor::TYPE_MESSAGE);
        EXPECT_FALSE(f->is_repeated());
        EXPECT_EQ(typeText(f), want.type);
        // The member's message is in the file named after it.
        if (f->message_type()) {
            EXPECT_EQ(f->message_type()->file()->name(), std::string(want.type) + ".proto");
        }
        // Rows without a tag carry -1 and are skipped. Only the connection and front-panel tables
        // reach the comparison, with member numbers 1 to 5.
        if (want.tag >= 0) {
            // A tag is the field number shifted left by three, combined with the wire type, which
            // is 2 for a message. Member 5 gives 5 << 3 | 2 = 42 = 0x2A. The casts and masks bring
            // both sides to the same unsigned low byte.
            EXPECT_EQ(google::protobuf::internal::WireFormat::MakeTag(f) & 0xFF, static_cast<unsigned>(want.tag) & 0xFF);
        }
    }
    // An empty list means "imports not checked", not "no imports expected". The factory-test and
    // preset containers use this default and compare their imports in their own tests.
    if (!importsInOrder.empty()) {
        const FileDescriptor* file = d->file();
        // Fatal so that the index into importsInOrder stays in range. The comparison is position
        // by position, so two swapped import lines in the .proto file fail.
        ASSERT_EQ(file->dependency_count(), static_cast<int>(importsInOrder.size()));
        for (int i = 0; i < file->dependency_count(); ++i) EXPECT_EQ(file->dependency(i)->name(), importsInOrder[i]);
    }
}

// Every schema file reachable from the envelope and from the front-panel envelope.
std::vector<const FileDescriptor*> allFiles() {
    std::vector<const FileDescriptor*> files;
    // Needed because files are reached by more than one path. LoopbackTest.proto, for instance, is
    // imported by both TestMessage.proto and FrontPanelMessageBVS.proto, and without this set it
    // would be counted twice in the totals.
    std::set<const FileDescriptor*> seen;
    std::queue<const FileDescriptor*> todo;
    pool();
    // Two starting points are needed, since the front-panel envelope is a root of its own and is
    // not a member of VelmarMessageBVS. The file lists compared with the totals depend on both.
    for (const FileDescriptor* root : {VelmarMessageBVS::descriptor()->file(), FrontPanelMessageBVS::descriptor()->file()}) {
        // insert().second is true just for a file not met before. Marking a file when it is
        // queued, not when it is taken out, keeps it from standing in the queue twice.
        if (seen.insert(root).second) todo.push(root);
    }
    while (!todo.empty()) {
        const FileDescriptor* f = todo.front();
        todo.pop();
        files.push_back(f);
        // Follows direct imports; indirect ones are reached when their importer is taken from the
        // queue. The result is therefore in breadth-first order, with the two roots at the front.
        for (int i = 0; i < f->dependency_count(); ++i) {
            if (seen.insert(f->dependency(i)).second) todo.push(f->dependency(i));
        }
    }
    return files;
}

// Appends the message itself and then its nested types, to any depth. The nested types include the
// entry messages that protobuf synthesizes for map fields, so a caller that wants just the
// declared messages has to skip those whose map_entry option is set.
void collectMessages(const Descriptor* d, std::vector<const Descriptor*>& out) {
    out.push_back(d);
    for (int i = 0; i < d->nested_type_count(); ++i) collectMessages(d->nested_type(i), out);
}

// Flattens the whole schema into one list: top-level messages, nested ones and map entries. It
// walks all files again on each call and keeps no state, so tests do not depend on one another or
// on the order they run in.
std::vector<const Descriptor*> allMessages() {
    std::vector<const Descriptor*> out;
    for (const FileDescriptor* f : allFiles()) {
        for (int i = 0; i < f->message_type_count(); ++i) collectMessages(f->message_type(i), out);
    }
    return out;
}

// The front-panel envelope and its five kinds. The totals use this set to split the files into two
// groups, and the import test uses it to find imports that cross from one group to the other. A
// file added to the link has to be added here, or it is counted with the main schema.
const std::set<std::string> kFrontPanelFiles = {"FrontPanelMessageBVS.proto", "LoopbackTest.proto", "ToFrontBoard.proto",
                                                "FromFrontBoard.proto", "VersionCheck.proto", "VersionCheckStatus.proto"};

// The thirteen area containers plus the front-panel envelope. VelmarMessageBVS is left out on
// purpose of its shape: batchStatus is outside its oneof, which the container test forbids. One
// effect is that the naming test treats its fields like those of an ordinary message.
const std::vector<std::string> kContainers = {"TestMessage",   "PresetMessage", "SettingsMessage", "ConnectionMessage",
                                              "MixerMessage",  "TunerMessage",  "LooperMessage",   "BackupMessage",
                                              "WifiMessage",   "SongMessage",   "SetlistMessage",  "UserIRMessage",
                                              "MidiMessage",   "FrontPanelMessageBVS"};

// Matches on the full name, so a nested message that merely ends in a container's name does not
// count as one.
bool isContainer(const Descriptor* d) {
    for (const std::string& c : kContainers) {
        if (d->full_name() == c) return true;
    }
    return false;
}

// Looks at the first character alone. The cast matters because std::isupper is undefined for
// negative values, which a plain char may hold. An empty string is neither upper nor lower, so a
// check that requires one of the two fails for it.
bool isUpper(const std::string& s) { return !s.empty() && std::isupper(static_cast<unsigned char>(s[0])); }
bool isLower(const std::string& s) { return !s.empty() && std::islower(static_cast<unsigned char>(s[0])); }

// ---------------------------------------------------------------------------------------------
// The expected schema.

// The envelope.
const std::vector<ExpectedMember> kEnvelopeMembers = {
    {1, "testMessage", "TestMessage", 0x0A},       {2, "presetMessage", "PresetMessage", 0x12},
    {3, "settingsMessage", "SettingsMessage", 0x1A}, {4, "connectionMessage", "ConnectionMessage", 0x22},
    {5, "mixerMessage", "MixerMessage", 0x2A},     {6, "tunerMessage", "TunerMessage", 0x32},
    {7, "looperMessage", "LooperMessage", 0x3A},   {8, "backupMessage", "BackupMessage", 0x42},
    {9, "wifiMessage", "WifiMessage", 0x4A},       {11, "songMessage", "SongMessage", 0x5A},
    {12, "setlistMessage", "SetlistMessage", 0x62}, {13, "userIRMessage", "UserIRMessage", 0x6A},
    {14, "midiMessage", "MidiMessage", 0x72},
};

// In the same order as the envelope's members, one file for each area. batchStatus is a plain
// int32 and brings no import, which is why there are thirteen entries for fourteen fields.
const std::vector<std::string> kEnvelopeImports = {
    "TestMessage.proto",   "PresetMessage.proto",  "SettingsMessage.proto", "ConnectionMessage.proto",
    "MixerMessage.proto",  "TunerMessage.proto",   "LooperMessage.proto",   "BackupMessage.proto",
    "WifiMessage.proto",   "SongMessage.proto",    "SetlistMessage.proto",  "UserIRMessage.proto",
    "MidiMessage.proto"};

// The connection area.
const std::vector<ExpectedMember> kConnectionMembers = {
    {1, "connectionRequest", "ConnectionRequest", 0x0A},
    {2, "connectionResponse", "ConnectionResponse", 0x12},
    {3, "connectionError", "ConnectionError", 0x1A},
    {4, "connectionHeartbeat", "ConnectionHeartbeat", 0x22},
};

// Each kind has exactly one field, number 1, of type bool or int32. The Kinds test depends on this
// when it expects the same tag byte for all four.
const std::vector<ExpectedMessage> kConnectionMessages = {
    {"ConnectionRequest", {{1, "dummy", "bool"}}},
    {"ConnectionResponse", {{1, "clientId", "int32"}}},
    {"ConnectionError", {{1, "errorEnum", "int32"}}},
    {"ConnectionHeartbeat", {{1, "dummy", "bool"}}},
};

// The front-panel link.
const std::vector<ExpectedMember> kFrontPanelMembers = {
    {1, "loopbackTest", "LoopbackTest", 0x0A},     {2, "toFrontBoard", "ToFrontBoard", 0x12},
    {3, "fromFrontBoard", "FromFrontBoard", 0x1A}, {4, "versionCheck", "VersionCheck", 0x22},
    {5, "versionCheckStatus", "VersionCheckStatus", 0x2A},
};

// LoopbackTest is described here although TestMessage has it as a member too. That is why the
// factory-test message table has one entry fewer than the TestMessage member table.
const std::vector<ExpectedMessage> kFrontPanelMessages = {
    {"LoopbackTest", {{1, "data", "string"}}},
    {"ToFrontBoard",
     {{1, "notEmpty", "bool"},
      {2, "screenLayout", "repeated ToFrontBoard.ScreenLayoutType"},
      {3, "screenMessage", "repeated string"},
      {4, "rgbColor", "repeated uint32"},
      {5, "tapTempoIndex", "uint32"},
      {6, "tapTempoMs", "uint32"},
      {7, "globalBrightness", "uint32"},
      {8, "lightSensorOutdoorMode", "bool"},
      {9, "startApp", "bool"}}},
    {"FromFrontBoard",
     {{1, "notEmpty", "bool"},
      {2, "encoderStates", "repeated int32"},
      {3, "buttonStates", "repeated bool"},
      {4, "lightsensor", "float"}}},
    {"VersionCheck", {{1, "notEmpty", "bool"}}},
    {"VersionCheckStatus",
     {{1, "notEmpty", "bool"}, {2, "swVersion", "string"}, {3, "hwVersion", "uint32"}, {4, "bootMode", "uint32"}}},
};

// The position in this list is the enum number: BIG_CENTERED is 0 and ALL_PIXELS_ON is 13.
// Inserting a name in the middle would shift the expected numbers of all later ones, so a new
// layout belongs at the end.
const std::vector<std::string> kScreenLayoutTypes = {
    "BIG_CENTERED",          "BIG_TOP_SMALL_BOT",      "SMALL_TOP_SMALL_BOT",  "SMALL_TOP_BIG_BOT",
    "BIG_TOP_INVERTED_SMALL_BOT", "SMALL_TOP_BIG_BOT_INVERTED", "SMALL_CENTERED", "BIG_CENTERED_HATCHED",
    "SMALL_CENTERED_HATCHED", "BIG_CENTERED_INVERTED", "MEGA_PLUS_CENTERED",   "MEGA_MINUS_CENTERED",
    "ALL_PIXELS_OFF",        "ALL_PIXELS_ON"};

// Preset area member messages and list records,
// each field in declaration order.
const std::vector<ExpectedMessage> kPresetAreaMessages = {
    {"AddCloudPreset", {{1, "presetJson", "bytes"}}},
    {"AddExpPedalAssignment", {{1, "expPedalTypeEnum", "uint32"}, {2, "expPedalFuncJson", "string"}}},
    {"AddFavorite", {{1, "presetSlot", "uint32"}}},
    {"AddOnLoadMidiMsgAssignment", {{1, "onLoadMidiMsgFuncJson", "string"}}},
    {"AllBlockPresetsResponse", {{1, "blockPresetsMap", "bytes"}}},
    {"AmpControl1Changed", {{1, "isOn", "bool"}}},
    {"AmpControl2Changed", {{1, "isOn", "bool"}}},
    {"BlockPresetUpdated", {{1, "dummy", "bool"}, {2, "velmarId", "string"}, {3, "blockNames", "repeated string"}, {4, "dualCabsEnabled", "repeated bool"}, {5, "cab1Names", "repeated string"}, {6, "cab2Names", "repeated string"}, {7, "favoriteBlocks", "repeated bool"}}},
    {"ChangeExpPedalAssignment", {{1, "expPedalTypeEnum", "uint32"}, {2, "functionIndex", "uint32"}, {3, "functionJson", "string"}}},
    {"ChangeOnLoadMidiMsgAssignment", {{1, "messageIndex", "uint32"}, {2, "messageJson", "string"}}},
    {"ChangeParameter", {{1, "groupId", "string"}, {2, "nodeId", "string"}, {3, "parameterId", "string"}, {7, "boolVal", "bool", "value"}, {4, "intVal", "int32", "value"}, {5, "floatVal", "float", "value"}, {6, "stringVal", "string", "value"}}},
    {"ClearFootswitchAssignment", {{1, "footswitchAddress", "uint32"}, {2, "functionIndex", "uint32"}}},
    {"ClearUserPreset", {{1, "userSlot", "uint32"}}},
    {"CloudPresetAdded", {{1, "displayName", "string"}, {2, "activeColor", "uint32"}, {3, "inactiveColor", "uint32"}}},
    {"CloudPresetRemoved", {{1, "cloudSlot", "uint32"}}},
    {"CurrentPresetDataChanged", {{1, "presetJson", "bytes"}, {2, "sceneLoaded", "bool"}}},
    {"CurrentPresetDataJsonRequest", {{1, "dummy", "bool"}}},
    {"CurrentPresetDataJsonResponse", {{1, "presetJson", "bytes"}}},
    {"CurrentPresetDataRequest", {{1, "dummy", "bool"}}},
    {"CurrentPresetInfoChanged", {{1, "displayName", "string"}, {2, "isDirty", "bool"}, {3, "isFavorite", "bool"}}},
    {"CurrentPresetInfoRequest", {{1, "dummy", "bool"}}},
    {"EnableFxLoop1", {{1, "enable", "bool"}}},
    {"EnableFxLoop2", {{1, "enable", "bool"}}},
    {"EnableHeadphoneOutput", {{1, "enable", "bool"}, {2, "output", "uint32"}}},
    {"EnableOutput1", {{1, "enable", "bool"}, {2, "output", "uint32"}}},
    {"EnableOutput2", {{1, "enable", "bool"}, {2, "output", "uint32"}}},
    {"ExpAutoOffTimeSet", {{1, "expAutoOffTimeMS", "float"}}},
    {"ExpPedalAssignmentAdded", {{1, "expPedalTypeEnum", "uint32"}, {2, "expPedalFuncJson", "string"}}},
    {"ExpPedalAssignmentChanged", {{1, "expPedalTypeEnum", "uint32"}, {2, "functionIndex", "uint32"}, {3, "functionJson", "string"}}},
    {"ExpPedalAssignmentRemoved", {{1, "expPedalTypeEnum", "uint32"}, {2, "functionIndex", "uint32"}}},
    {"ExportPresetResponse", {{1, "presetJson", "bytes"}, {2, "listEnum", "uint32"}, {3, "presetSlot", "uint32"}}},
    {"FavoriteAdded", {{1, "favoriteSlot", "uint32"}, {2, "presetSlot", "uint32"}}},
    {"FavoriteChanged", {{1, "dummy", "bool"}, {2, "record", "repeated FavoriteChangedRecord"}}},
    {"FavoriteChangedRecord", {{1, "favoriteSlot", "uint32"}, {2, "presetSlot", "uint32"}}},
    {"FavoriteListRecord", {{1, "presetSlot", "uint32"}}},
    {"FavoriteListRequest", {{1, "dummy", "bool"}}},
    {"FavoriteListResponse", {{1, "dummy", "bool"}, {2, "record", "repeated FavoriteListRecord"}}},
    {"FavoriteMoved", {{1, "oldSlot", "uint32"}, {2, "newSlot", "uint32"}}},
    {"FavoriteRemoved", {{1, "favoriteSlot", "uint32"}, {2, "presetSlot", "uint32"}}},
    {"FootswitchEffectsStateChanged", {{1, "footswitchAddress", "uint32"}, {2, "newIsActive", "bool"}}},
    {"FootswitchLinkGroupSet", {{1, "linkGroup", "uint32"}, {2, "FootswitchAddress", "uint32"}}},
    {"FxLoop1BypassChanged", {{1, "bypass", "bool"}}},
    {"FxLoop1EnableChanged", {{1, "enable", "bool"}}},
    {"FxLoop1SceneEditSet", {{1, "enable", "bool"}}},
    {"FxLoop2BypassChanged", {{1, "bypass", "bool"}}},
    {"FxLoop2EnableChanged", {{1, "enable", "bool"}}},
    {"FxLoop2SceneEditSet", {{1, "enable", "bool"}}},
    {"HeadphoneOutputStateChanged", {{1, "enable", "bool"}, {2, "output", "uint32"}}},
    {"ImportPresetResponse", {{1, "presetJson", "bytes"}, {2, "listEnum", "uint32"}, {3, "presetSlot", "uint32"}}},
    {"InsertNode", {{1, "groupId", "string"}, {2, "nodeIdInsertLocation", "string"}, {3, "velmarId", "string"}}},
    {"InsertNodeAtBlockIndex", {{1, "groupId", "string"}, {2, "nodeIdInsertLocation", "string"}, {3, "velmarId", "string"}, {4, "index", "uint32"}}},
    {"LoadPreset", {{1, "tabEnum", "uint32"}, {2, "setlistSlot", "uint32"}, {3, "setlistSongSlot", "uint32"}, {4, "songSlot", "uint32"}, {5, "songPresetSlot", "uint32"}, {6, "presetSlot", "uint32"}}},
    {"LoadPresetDetached", {{1, "tabEnum", "uint32"}, {2, "setlistSlot", "uint32"}, {3, "setlistSongSlot", "uint32"}, {4, "songSlot", "uint32"}, {5, "presetJson", "bytes"}}},
    {"MoveFavorite", {{1, "oldSlot", "uint32"}, {2, "newSlot", "uint32"}}},
    {"MoveNode", {{1, "sourceGroup", "string"}, {2, "destGroup", "string"}, {3, "nodeIdToMove", "string"}, {4, "nodeIdInsertLocation", "string"}}},
    {"MoveUserPreset", {{1, "oldSlot", "uint32"}, {2, "newSlot", "uint32"}}},
    {"NextEmptyPresetSlotResponse", {{1, "presetSlot", "int32"}}},
    {"NodeDefaultDisplayNamesRequest", {{1, "velmarId", "string"}}},
    {"NodeInserted", {{1, "groupId", "string"}, {2, "nodeIdInsertLocation", "string"}, {3, "nodeJson", "string"}}},
    {"NodeJsonResponse", {{1, "nodeJsonString", "string"}, {2, "groupId", "string"}, {3, "nodeId", "string"}}},
    {"NodeMoved", {{1, "sourceGroup", "string"}, {2, "destGroup", "string"}, {3, "movedNodeId", "string"}, {4, "nodeIdInsertLocation", "string"}}},
    {"NodeRemoved", {{1, "destGroup", "string"}, {2, "removedNode", "string"}}},
    {"NodeReplaced", {{1, "destGroup", "string"}, {2, "replacedNodeId", "string"}, {3, "nodeJson", "string"}}},
    {"NodeSceneEditSet", {{1, "nodeId", "string"}, {2, "groupId", "string"}, {3, "sceneEditEnable", "bool"}}},
    {"OnLoadDefaultChanged", {{1, "dummy", "bool"}, {2, "velmarId", "string"}, {3, "index", "uint32"}}},
    {"OnLoadMidiMsgAssignmentAdded", {{1, "onLoadMidiMsgFuncJson", "string"}}},
    {"OnLoadMidiMsgAssignmentChanged", {{1, "messageIndex", "uint32"}, {2, "messageJson", "string"}}},
    {"OnLoadMidiMsgAssignmentRemoved", {{1, "messageIndex", "uint32"}}},
    {"Output1StateChanged", {{1, "enable", "bool"}, {2, "output", "uint32"}}},
    {"Output2StateChanged", {{1, "enable", "bool"}, {2, "output", "uint32"}}},
    {"ParameterChanged", {{1, "originatorId", "int32"}, {2, "groupId", "string"}, {3, "nodeId", "string"}, {4, "parameterId", "string"}, {8, "boolVal", "bool", "value"}, {5, "intVal", "int32", "value"}, {6, "floatVal", "float", "value"}, {7, "stringVal", "string", "value"}}},
    {"PresetChanged", {{1, "listEnum", "uint32"}, {2, "record", "repeated PresetChangedRecord"}}},
    {"PresetChangedRecord", {{1, "slot", "uint32"}, {2, "displayName", "string"}, {3, "activeColor", "uint32"}, {4, "inactiveColor", "uint32"}}},
    {"PresetDataChanged", {{1, "listEnum", "uint32"}, {2, "presetSlot", "uint32"}, {3, "presetJson", "string"}}},
    {"PresetDataRequest", {{1, "listEnum", "uint32"}, {2, "presetSlot", "uint32"}}},
    {"PresetErrorMessage", {{1, "error", "uint32"}}},
    {"PresetFootswitchColorActiveChanged", {{1, "value", "uint32"}, {2, "originatorId", "uint32"}}},
    {"PresetFootswitchColorInactiveChanged", {{1, "value", "uint32"}, {2, "originatorId", "uint32"}}},
    {"PresetInputImpedanceModeChanged", {{1, "presetInputImpedanceMode", "string"}}},
    {"PresetLevelChanged", {{1, "presetLevel", "float"}, {2, "originatorId", "uint32"}}},
    {"PresetListRecord", {{1, "displayName", "string"}, {2, "activeColor", "uint32"}, {3, "inactiveColor", "uint32"}}},
    {"PresetListRequest", {{1, "listEnum", "uint32"}}},
    {"PresetListResponse", {{1, "listEnum", "uint32"}, {2, "record", "repeated PresetListRecord"}}},
    {"PresetLoaded", {{1, "tabEnum", "uint32"}, {2, "setlistSlot", "uint32"}, {3, "setlistSongSlot", "uint32"}, {4, "songSlot", "uint32"}, {5, "songPresetSlot", "uint32"}, {6, "presetSlot", "uint32"}, {7, "sync", "bool"}}},
    {"PresetSpilloverChanged", {{1, "isOn", "bool"}}},
    {"ProductProfileRequest", {{1, "request", "bool"}}},
    {"ProductProfileResponse", {{1, "profileJson", "string"}}},
    {"RemoveBlockPreset", {{1, "index", "uint32"}, {2, "velmarId", "string"}}},
    {"RemoveCloudPreset", {{1, "cloudSlot", "uint32"}}},
    {"RemoveExpPedalAssignment", {{1, "expPedalTypeEnum", "uint32"}, {2, "functionIndex", "uint32"}}},
    {"RemoveFavorite", {{1, "presetSlot", "uint32"}}},
    {"RemoveNode", {{1, "destGroup", "string"}, {2, "nodeToRemove", "string"}}},
    {"RemoveOnLoadMidiMsgAssignment", {{1, "messageIndex", "uint32"}}},
    {"RenameBlockPreset", {{1, "blockDisplayName", "string"}, {2, "index", "uint32"}, {3, "velmarId", "string"}}},
    {"RenameCurrentPreset", {{1, "displayName", "string"}}},
    {"ReplaceNode", {{1, "destGroup", "string"}, {2, "nodeIdToReplace", "string"}, {3, "velmarId", "string"}}},
    {"ReplaceNodeWithBlock", {{1, "destGroup", "string"}, {2, "nodeIdToReplace", "string"}, {3, "velmarId", "string"}, {4, "index", "uint32"}}},
    {"RequestDisplayParameter", {{1, "groupId", "string"}, {2, "nodeId", "string"}, {3, "parameterId", "string"}, {7, "boolVal", "bool", "value"}, {4, "intVal", "int32", "value"}, {5, "floatVal", "float", "value"}, {6, "stringVal", "string", "value"}}},
    {"RequestNextEmptyPresetSlot", {{1, "afterSlot", "int32"}}},
    {"SaveBlockPreset", {{1, "blockDisplayName", "string"}, {2, "nodeId", "string"}, {3, "groupId", "string"}}},
    {"SaveCurrentPreset", {{1, "userSlot", "uint32"}}},
    {"SceneCreated", {{1, "sceneSlot", "uint32"}, {2, "sceneName", "string"}}},
    {"SceneDeleted", {{1, "sceneSlot", "uint32"}}},
    {"SceneListResponse", {{1, "dummy", "bool"}, {2, "sceneList", "repeated string"}}},
    {"SceneLoaded", {{1, "sceneSlot", "uint32"}, {2, "sceneJson", "bytes"}}},
    {"SceneMoved", {{1, "oldSceneSlot", "uint32"}, {2, "newSceneSlot", "uint32"}}},
    {"SceneNameSet", {{1, "sceneSlot", "uint32"}, {2, "sceneName", "string"}}},
    {"SetAmpControl1", {{1, "isActive", "bool"}}},
    {"SetAmpControl2", {{1, "isActive", "bool"}}},
    {"SetExpAutoOffTime", {{1, "expAutoOffTimeMS", "float"}}},
    {"SetFootswitchAssignment", {{1, "footswitchAddress", "uint32"}, {2, "functionIndex", "uint32"}, {3, "functionJson", "string"}, {4, "swap", "bool"}}},
    {"SetFxLoop1Bypass", {{1, "bypass", "bool"}}},
    {"SetFxLoop2Bypass", {{1, "bypass", "bool"}}},
    {"SetOnLoadDefault", {{1, "index", "uint32"}, {2, "velmarId", "string"}}},
    {"SetPresetFootswitchColorActive", {{1, "value", "uint32"}}},
    {"SetPresetFootswitchColorInactive", {{1, "value", "uint32"}}},
    {"SetPresetInputImpedanceMode", {{1, "presetInputImpedanceMode", "string"}}},
    {"SetPresetLevel", {{1, "presetLevel", "float"}}},
    {"SetPresetSpillover", {{1, "isActive", "bool"}}},
    {"SwitchTemplate", {{1, "templateType", "string"}}},
    {"TemplateSwitched", {{1, "templateType", "string"}}},
    {"UndoReplaceNodeResponse", {{1, "replacedNodeId", "string"}, {2, "originalNodeId", "string"}, {3, "groupId", "string"}}},
    {"UserPresetMoved", {{1, "oldSlot", "uint32"}, {2, "newSlot", "uint32"}}},
};

// The member table of PresetMessage: number, member, message.
const std::vector<ExpectedMember> kPresetMembers = {
    {1, "currentPresetInfoRequest", "CurrentPresetInfoRequest"},
    {2, "currentPresetDataRequest", "CurrentPresetDataRequest"},
    {3, "currentPresetDataChanged", "CurrentPresetDataChanged"},
    {4, "presetListRequest", "PresetListRequest"},
    {5, "presetListResponse", "PresetListResponse"},
    {6, "favoriteListRequest", "FavoriteListRequest"},
    {7, "favoriteListResponse", "FavoriteListResponse"},
    {8, "presetDataRequest", "PresetDataRequest"},
    {9, "presetDataChanged", "PresetDataChanged"},
    {10, "loadPreset", "LoadPreset"},
    {11, "presetLoaded", "PresetLoaded"},
    {12, "changeParameter", "ChangeParameter"},
    {13, "renameCurrentPreset", "RenameCurrentPreset"},
    {14, "saveCurrentPreset", "SaveCurrentPreset"},
    {15, "clearUserPreset", "ClearUserPreset"},
    {16, "moveUserPreset", "MoveUserPreset"},
    {17, "addCloudPreset", "AddCloudPreset"},
    {18, "removeCloudPreset", "RemoveCloudPreset"},
    {19, "addFavorite", "AddFavorite"},
    {20, "moveFavorite", "MoveFavorite"},
    {21, "removeFavorite", "RemoveFavorite"},
    {22, "currentPresetInfoChanged", "CurrentPresetInfoChanged"},
    {23, "parameterChanged", "ParameterChanged"},
    {25, "presetChanged", "PresetChanged"},
    {26, "userPresetMoved", "UserPresetMoved"},
    {27, "cloudPresetAdded", "CloudPresetAdded"},
    {28, "cloudPresetRemoved", "CloudPresetRemoved"},
    {29, "favoriteAdded", "FavoriteAdded"},
    {30, "favoriteChanged", "FavoriteChanged"},
    {31, "favoriteRemoved", "FavoriteRemoved"},
    {32, "favoriteMoved", "FavoriteMoved"},
    {33, "nodeInserted", "NodeInserted"},
    {34, "insertNode", "InsertNode"},
    {35, "removeNode", "RemoveNode"},
    {36, "nodeRemoved", "NodeRemoved"},
    {37, "moveNode", "MoveNode"},
    {38, "nodeMoved", "NodeMoved"},
    {39, "replaceNode", "ReplaceNode"},
    {40, "nodeReplaced", "NodeReplaced"},
    {41, "productProfileRequest", "ProductProfileRequest"},
    {42, "productProfileResponse", "ProductProfileResponse"},
    {43, "switchTemplate", "SwitchTemplate"},
    {44, "templateSwitched", "TemplateSwitched"},
    {45, "enableFxLoop1", "EnableFxLoop1"},
    {46, "enableFxLoop2", "EnableFxLoop2"},
    {47, "fxLoop1EnableChanged", "FxLoop1EnableChanged"},
    {48, "fxLoop2EnableChanged", "FxLoop2EnableChanged"},
    {49, "setFxLoop1Bypass", "SetFxLoop1Bypass"},
    {50, "setFxLoop2Bypass", "SetFxLoop2Bypass"},
    {51, "fxLoop1BypassChanged", "FxLoop1BypassChanged"},
    {52, "fxLoop2BypassChanged", "FxLoop2BypassChanged"},
    {53, "presetError", "PresetErrorMessage"},
    {54, "setFootswitchAssignment", "SetFootswitchAssignment"},
    {55, "clearFootswitchAssignment", "ClearFootswitchAssignment"},
    {56, "addExpPedalAssignment", "AddExpPedalAssignment"},
    {57, "removeExpPedalAssignment", "RemoveExpPedalAssignment"},
    {58, "expPedalAssignmentAdded", "ExpPedalAssignmentAdded"},
    {59, "expPedalAssignmentRemoved", "ExpPedalAssignmentRemoved"},
    {60, "changeExpPedalAssignment", "ChangeExpPedalAssignment"},
    {61, "expPedalAssignmentChanged", "ExpPedalAssignmentChanged"},
    {62, "setAmpControl1", "SetAmpControl1"},
    {63, "setAmpControl2", "SetAmpControl2"},
    {64, "ampControl1Changed", "AmpControl1Changed"},
    {65, "ampControl2Changed", "AmpControl2Changed"},
    {66, "setPresetSpillover", "SetPresetSpillover"},
    {67, "presetSpilloverChanged", "PresetSpilloverChanged"},
    {68, "setPresetInputImpedanceMode", "SetPresetInputImpedanceMode"},
    {69, "presetInputImpedanceModeChanged", "PresetInputImpedanceModeChanged"},
    {70, "enableHeadphoneOutput", "EnableHeadphoneOutput"},
    {71, "enableOutput1", "EnableOutput1"},
    {72, "enableOutput2", "EnableOutput2"},
    {73, "headphoneOutputStateChanged", "HeadphoneOutputStateChanged"},
    {74, "output1StateChanged", "Output1StateChanged"},
    {75, "output2StateChanged", "Output2StateChanged"},
    {76, "setPresetLevel", "SetPresetLevel"},
    {77, "presetLevelChanged", "PresetLevelChanged"},
    {78, "currentPresetDataJsonRequest", "CurrentPresetDataJsonRequest"},
    {79, "currentPresetDataJsonResponse", "CurrentPresetDataJsonResponse"},
    {80, "loadPresetDetached", "LoadPresetDetached"},
    {81, "requestNextEmptyPresetSlot", "RequestNextEmptyPresetSlot"},
    {82, "nextEmptyPresetSlotResponse", "NextEmptyPresetSlotResponse"},
    {83, "addOnLoadMidiMsgAssignment", "AddOnLoadMidiMsgAssignment"},
    {84, "onLoadMidiMsgAssignmentAdded", "OnLoadMidiMsgAssignmentAdded"},
    {85, "removeOnLoadMidiMsgAssignment", "RemoveOnLoadMidiMsgAssignment"},
    {86, "onLoadMidiMsgAssignmentRemoved", "OnLoadMidiMsgAssignmentRemoved"},
    {87, "changeOnLoadMidiMsgAssignment", "ChangeOnLoadMidiMsgAssignment"},
    {88, "onLoadMidiMsgAssignmentChanged", "OnLoadMidiMsgAssignmentChanged"},
    {89, "setExpAutoOffTime", "SetExpAutoOffTime"},
    {90, "expAutoOffTimeSet", "ExpAutoOffTimeSet"},
    {91, "footswitchLinkGroupSet", "FootswitchLinkGroupSet"},
    {92, "saveBlockPreset", "SaveBlockPreset"},
    {93, "renameBlockPreset", "RenameBlockPreset"},
    {94, "removeBlockPreset", "RemoveBlockPreset"},
    {95, "nodeDefaultDisplayNamesRequest", "NodeDefaultDisplayNamesRequest"},
    {96, "blockPresetUpdated", "BlockPresetUpdated"},
    {97, "setOnLoadDefault", "SetOnLoadDefault"},
    {98, "onLoadDefaultChanged", "OnLoadDefaultChanged"},
    {99, "insertNodeAtBlockIndex", "InsertNodeAtBlockIndex"},
    {100, "replaceNodeWithBlock", "ReplaceNodeWithBlock"},
    {101, "loadScene", "LoadScene"},
    {102, "sceneLoaded", "SceneLoaded"},
    {103, "createScene", "CreateScene"},
    {104, "sceneCreated", "SceneCreated"},
    {105, "deleteScene", "DeleteScene"},
    {106, "sceneDeleted", "SceneDeleted"},
    {107, "setNodeSceneEdit", "SetNodeSceneEdit"},
    {108, "nodeSceneEditSet", "NodeSceneEditSet"},
    {109, "setSceneName", "SetSceneName"},
    {110, "sceneNameSet", "SceneNameSet"},
    {111, "setFxLoop1SceneEdit", "SetFxLoop1SceneEdit"},
    {112, "fxLoop1SceneEditSet", "FxLoop1SceneEditSet"},
    {113, "setFxLoop2SceneEdit", "SetFxLoop2SceneEdit"},
    {114, "fxLoop2SceneEditSet", "FxLoop2SceneEditSet"},
    {115, "exportPresetRequest", "ExportPresetRequest"},
    {116, "exportPresetResponse", "ExportPresetResponse"},
    {117, "importPresetRequest", "ImportPresetRequest"},
    {118, "importPresetResponse", "ImportPresetResponse"},
    {119, "nodeJsonRequest", "NodeJsonRequest"},
    {120, "nodeJsonResponse", "NodeJsonResponse"},
    {121, "undoReplaceNode", "UndoReplaceNode"},
    {122, "undoReplaceNodeResponse", "UndoReplaceNodeResponse"},
    {123, "moveBlockPreset", "MoveBlockPreset"},
    {124, "updateBlockPreset", "UpdateBlockPreset"},
    {125, "sceneListResponse", "SceneListResponse"},
    {126, "sceneListRequest", "SceneListRequest"},
    {127, "currentSceneDataRequest", "CurrentSceneDataRequest"},
    {128, "moveScene", "MoveScene"},
    {129, "sceneMoved", "SceneMoved"},
    {130, "footswitchEffectsStateChanged", "FootswitchEffectsStateChanged"},
    {131, "createSceneFrom", "CreateSceneFrom"},
    {132, "PasteBlock", "PasteBlock"},
    {133, "setSceneAmpControl1", "SetSceneAmpControl1"},
    {134, "setSceneAmpControl2", "SetSceneAmpControl2"},
    {135, "requestAllBlockPresets", "RequestAllBlockPresets"},
    {136, "allBlockPresetsResponse", "AllBlockPresetsResponse"},
    {137, "setPresetFootswitchColorActive", "SetPresetFootswitchColorActive"},
    {138, "presetFootswitchColorActiveChanged", "PresetFootswitchColorActiveChanged"},
    {139, "setPresetFootswitchColorInactive", "SetPresetFootswitchColorInactive"},
    {140, "presetFootswitchColorInactiveChanged", "PresetFootswitchColorInactiveChanged"},
    {141, "requestDisplayParameter", "RequestDisplayParameter"},
    {142, "setFavoriteBlockPreset", "SetFavoriteBlockPreset"},
};

// Factory-test kinds, each field in declaration order.
const std::vector<ExpectedMessage> kTestAreaMessages = {
    {"BrightnessRequest", {{1, "dummy", "bool"}}},
    {"BrightnessResponse", {{1, "data", "float"}}},
    {"CpuTemperatureRequest", {{1, "dummy", "bool"}}},
    {"CpuTemperatureResponse", {{1, "dummy", "bool"}, {2, "temperature", "repeated float"}}},
    {"LoadTestPreset", {{1, "presetBlob", "bytes"}}},
    {"MidiCCDataRequest", {{1, "requestCCData", "bool"}}},
    {"MidiCCDataResponse", {{1, "bankChange", "uint32"}, {2, "expPedal3Position", "uint32"}, {3, "expPedal4Position", "uint32"}, {4, "latestChannel", "uint32"}, {5, "latestParameter", "uint32"}, {6, "latestValue", "uint32"}}},
    {"MidiLoopbackRequest", {{1, "dummy", "bool"}}},
    {"MidiLoopbackResponse", {{1, "statusEnum", "uint32"}}},
    {"MidiOutputChanged", {{1, "outputOption", "uint32"}}},
    {"MidiOutputRequest", {{1, "requestOutput", "bool"}}},
    {"MidiOutputSet", {{1, "outputOption", "uint32"}}},
    {"PassthroughControlsSet", {{1, "micLine", "float"}, {2, "out1", "float"}, {3, "out2", "float"}, {4, "phones", "float"}}},
    {"ProgramXmos", {{1, "startProgramming", "bool"}}},
    {"RearPanel22kLoadingSet", {{1, "withResistor", "bool"}}},
    {"RearPanel2OutsSet", {{1, "outputLevel", "bool"}}},
    {"RearPanel330kLoadingSet", {{1, "withResistor", "bool"}}},
    {"RearPanel330pFLoadingSet", {{1, "withCapacitor", "bool"}}},
    {"RearPanelAmpRingSet", {{1, "controlState", "bool"}}},
    {"RearPanelAmpTipSet", {{1, "controlState", "bool"}}},
    {"RearPanelFxLoop1Set", {{1, "relayState", "bool"}}},
    {"RearPanelFxLoop2Set", {{1, "relayState", "bool"}}},
    {"RearPanelFxLoop3Set", {{1, "operationLevel", "bool"}}},
    {"RearPanelFxLoop4Set", {{1, "operationLevel", "bool"}}},
    {"RearPanelGlobalMuteSet", {{1, "unmutedState", "bool"}}},
    {"RearPanelInputRequest", {{1, "dummy", "bool"}}},
    {"RearPanelInputResponse", {{1, "expPedal1Position", "float"}, {2, "expPedal2Position", "float"}, {3, "expPedal1Sense", "bool"}, {4, "expPedal2Sense", "bool"}, {5, "headphonesSense", "bool"}, {6, "fxLoop1ReturnSense", "bool"}, {7, "fxLoop2ReturnSense", "bool"}, {8, "fxLoop3ReturnSense", "bool"}, {9, "fxLoop4ReturnSense", "bool"}, {10, "toeSwitchSense", "bool"}, {11, "toeSwitchState", "bool"}, {12, "guitarInputSense", "bool"}, {13, "auxInSense", "bool"}, {14, "comboQtrInSense", "bool"}, {15, "comboXlrInSense", "bool"}, {16, "softwareUpdateButton", "bool"}, {17, "softwareBootButton", "bool"}}},
    {"RearPanelInstrumentSelRequest", {{1, "dummy", "bool"}}},
    {"RearPanelInstrumentSelResponse", {{1, "selectResponse", "bool"}}},
    {"RearPanelInstrumentSelSet", {{1, "select", "bool"}}},
    {"RearPanelMainOutsSet", {{1, "outputLevel", "bool"}}},
    {"RearPanelMicGainSet", {{1, "micGain", "uint32"}}},
    {"RearPanelPadRequest", {{1, "dummy", "bool"}}},
    {"RearPanelPadResponse", {{1, "padIsActive", "bool"}}},
    {"RearPanelPadSet", {{1, "active", "bool"}}},
    {"RearPanelPhantomPowerRequest", {{1, "dummy", "bool"}}},
    {"RearPanelPhantomPowerResponse", {{1, "powerIsOn", "bool"}}},
    {"RearPanelPhantomPowerSet", {{1, "powerOn", "bool"}}},
    {"RearPanelSwBootLedSet", {{1, "ledState", "bool"}}},
    {"RearPanelVersionRequest", {{1, "dummy", "bool"}}},
    {"RearPanelVersionResponse", {{1, "swVersion", "string"}, {2, "hwVersion", "uint32"}}},
    {"SetBrightness", {{1, "data", "float"}}},
    {"SetTestAppMode", {{1, "testAppMode", "bool"}}},
    {"StartUmsFwUpdateTest", {{1, "dummy", "bool"}}},
    {"SystemInfoRequest", {{1, "dummy", "bool"}}},
    {"SystemInfoResponse", {{1, "systemFwVersion", "string"}, {2, "frontPanelFwVersion", "string"}, {3, "rearPanelFwVersion", "string"}, {4, "xmosFwVersion", "string"}, {5, "ubootVersion", "string"}, {6, "rtcHvacStatus", "bool"}, {7, "startupSeconds", "uint32"}, {8, "serverRestarts", "uint32"}, {9, "clientRestarts", "uint32"}}},
    {"TestControl", {{1, "testPath", "string"}}},
    {"TestOutput", {{1, "testPassed", "bool"}, {2, "outputString", "string"}}},
    {"TestSDCardRequest", {{1, "dummy", "bool"}}},
    {"TestSDCardResponse", {{1, "passed", "bool"}}},
};

// The member table of TestMessage: number, member, message.
const std::vector<ExpectedMember> kTestMembers = {
    {1, "loopbackTest", "LoopbackTest"},
    {2, "testOutput", "TestOutput"},
    {3, "testControl", "TestControl"},
    {4, "loadTestPreset", "LoadTestPreset"},
    {5, "startUmsFwUpdateTest", "StartUmsFwUpdateTest"},
    {6, "cpuTemperatureRequest", "CpuTemperatureRequest"},
    {7, "cpuTemperatureResponse", "CpuTemperatureResponse"},
    {8, "systemInfoRequest", "SystemInfoRequest"},
    {9, "systemInfoResponse", "SystemInfoResponse"},
    {10, "midiLoopbackRequest", "MidiLoopbackRequest"},
    {11, "midiLoopbackResponse", "MidiLoopbackResponse"},
    {12, "midiOutputSet", "MidiOutputSet"},
    {13, "midiOutputRequest", "MidiOutputRequest"},
    {14, "midiOutputChanged", "MidiOutputChanged"},
    {15, "rearPanelInputRequest", "RearPanelInputRequest"},
    {16, "rearPanelInputResponse", "RearPanelInputResponse"},
    {17, "rearPanelPadSet", "RearPanelPadSet"},
    {18, "rearPanelPadRequest", "RearPanelPadRequest"},
    {19, "rearPanelPadResponse", "RearPanelPadResponse"},
    {20, "rearPanelInstrumentSelSet", "RearPanelInstrumentSelSet"},
    {21, "rearPanelInstrumentSelRequest", "RearPanelInstrumentSelRequest"},
    {22, "rearPanelInstrumentSelResponse", "RearPanelInstrumentSelResponse"},
    {23, "rearPanelPhantomPowerSet", "RearPanelPhantomPowerSet"},
    {24, "rearPanelPhantomPowerRequest", "RearPanelPhantomPowerRequest"},
    {25, "rearPanelPhantomPowerResponse", "RearPanelPhantomPowerResponse"},
    {26, "rearPanelFxLoop1Set", "RearPanelFxLoop1Set"},
    {27, "rearPanelFxLoop2Set", "RearPanelFxLoop2Set"},
    {28, "rearPanelSwBootLedSet", "RearPanelSwBootLedSet"},
    {29, "rearPanelFxLoop3Set", "RearPanelFxLoop3Set"},
    {30, "rearPanelFxLoop4Set", "RearPanelFxLoop4Set"},
    {31, "rearPanelAmpRingSet", "RearPanelAmpRingSet"},
    {32, "rearPanelAmpTipSet", "RearPanelAmpTipSet"},
    {33, "rearPanelMainOutsSet", "RearPanelMainOutsSet"},
    {34, "rearPanel2OutsSet", "RearPanel2OutsSet"},
    {35, "rearPanelGlobalMuteSet", "RearPanelGlobalMuteSet"},
    {36, "rearPanel22kLoadingSet", "RearPanel22kLoadingSet"},
    {37, "rearPanel330kLoadingSet", "RearPanel330kLoadingSet"},
    {38, "rearPanel330pFLoadingSet", "RearPanel330pFLoadingSet"},
    {39, "rearPanelMicGainSet", "RearPanelMicGainSet"},
    {40, "programXmos", "ProgramXmos"},
    {41, "rearPanelVersionRequest", "RearPanelVersionRequest"},
    {42, "rearPanelVersionResponse", "RearPanelVersionResponse"},
    {43, "passthroughControlsSet", "PassthroughControlsSet"},
    {44, "setTestAppMode", "SetTestAppMode"},
    {45, "testSDCardRequest", "TestSDCardRequest"},
    {46, "testSDCardResponse", "TestSDCardResponse"},
    {47, "setBrightness", "SetBrightness"},
    {48, "brightnessRequest", "BrightnessRequest"},
    {49, "brightnessResponse", "BrightnessResponse"},
    {50, "midiCCDataRequest", "MidiCCDataRequest"},
    {51, "midiCCDataResponse", "MidiCCDataResponse"},
};

// ---------------------------------------------------------------------------------------------
// The envelope.

TEST(SchemaEnvelope, FileImportsTheThirteenContainersInOrder) {
    // Starts from the file, not from the message, because syntax, package and import order are
    // properties of the file.
    const FileDescriptor* file = pool()->FindFileByName("VelmarMessageBVS.proto");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
    // An empty package is what lets the other tests look up types by bare names such as
    // "TestMessage".
    EXPECT_EQ(file->package(), "");
    ASSERT_EQ(file->message_type_count(), 1);
    EXPECT_EQ(file->message_type(0)->name(), "VelmarMessageBVS");
    ASSERT_EQ(file->dependency_count(), static_cast<int>(kEnvelopeImports.size()));
    // Compares the order as well as the names. The size check above has to be fatal, since this
    // loop indexes kEnvelopeImports with the schema's own import count.
    for (int i = 0; i < file->dependency_count(); ++i) EXPECT_EQ(file->dependency(i)->name(), kEnvelopeImports[i]);
}

// Does by hand what expectContainer() does for the areas, because here the message has fourteen
// fields and its oneof only thirteen. The members come first in declaration order and batchStatus
// is last, so the field index and the table row match for the indices 0 to 12.
TEST(SchemaEnvelope, ThirteenMembersThenBatchStatus) {
    const Descriptor* d = pool()->FindMessageTypeByName("VelmarMessageBVS");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->field_count(), 14);
    ASSERT_EQ(d->oneof_decl_count(), 1);
    const OneofDescriptor* type = d->oneof_decl(0);
    EXPECT_EQ(type->name(), "type");
    ASSERT_EQ(type->field_count(), 13);
    for (int i = 0; i < 13; ++i) {
        const FieldDescriptor* f = d->field(i);
        const ExpectedMember& want = kEnvelopeMembers[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(f->name(), want.name);
        EXPECT_EQ(f->number(), want.number);
        EXPECT_EQ(typeText(f), want.type);
        EXPECT_EQ(f->containing_oneof(), type);
        // Compares the whole tag, not just its low byte. The highest member number is 14, giving
        // 14 << 3 | 2 = 114 = 0x72, so each of these tags fits in a single byte on the wire.
        EXPECT_EQ(google::protobuf::internal::WireFormat::MakeTag(f), static_cast<unsigned>(want.tag));
        EXPECT_EQ(f->message_type()->file()->name(), std::string(want.type) + ".proto");
    }
    // batchStatus: declared after the last member, number 10, signed 32-bit, outside the oneof.
    const FieldDescriptor* batch = d->field(13);
    EXPECT_EQ(batch->name(), "batchStatus");
    EXPECT_EQ(batch->number(), 10);
    // The type is checked apart from the tag, because the tag cannot tell varint types from one
    // another: uint32 and sint32 would produce the same tag byte, although sint32 encodes its
    // values differently.
    EXPECT_EQ(batch->type(), FieldDescriptor::TYPE_INT32);
    EXPECT_FALSE(batch->is_repeated());
    EXPECT_EQ(batch->containing_oneof(), nullptr);
    // 10 << 3 | 0 = 80 = 0x50, with wire type 0 for a varint.
    EXPECT_EQ(google::protobuf::internal::WireFormat::MakeTag(batch), 0x50u);
    // Number 10 is the one missing from the member table between wifiMessage (9) and songMessage
    // (11). This confirms that it belongs to batchStatus.
    EXPECT_EQ(d->FindFieldByNumber(10), batch);
}

// Uses the constants of the generated class instead of descriptors. They take the field number as
// their value, with 0 for an envelope that holds no member, so code that switches on the oneof
// case works directly with these numbers. There is no constant for 10, since batchStatus is not a
// member. Renaming a member stops this test from compiling.
TEST(SchemaEnvelope, OneofCaseIsTheAreaNumber) {
    EXPECT_EQ(VelmarMessageBVS::TYPE_NOT_SET, 0);
    EXPECT_EQ(VelmarMessageBVS::kTestMessage, 1);
    EXPECT_EQ(VelmarMessageBVS::kPresetMessage, 2);
    EXPECT_EQ(VelmarMessageBVS::kSettingsMessage, 3);
    EXPECT_EQ(VelmarMessageBVS::kConnectionMessage, 4);
    EXPECT_EQ(VelmarMessageBVS::kMixerMessage, 5);
    EXPECT_EQ(VelmarMessageBVS::kTunerMessage, 6);
    EXPECT_EQ(VelmarMessageBVS::kLooperMessage, 7);
    EXPECT_EQ(VelmarMessageBVS::kBackupMessage, 8);
    EXPECT_EQ(VelmarMessageBVS::kWifiMessage, 9);
    EXPECT_EQ(VelmarMessageBVS::kSongMessage, 11);
    EXPECT_EQ(VelmarMessageBVS::kSetlistMessage, 12);
    EXPECT_EQ(VelmarMessageBVS::kUserIRMessage, 13);
    EXPECT_EQ(VelmarMessageBVS::kMidiMessage, 14);
}

// ---------------------------------------------------------------------------------------------
// The connection area.

TEST(SchemaConnectionArea, ContainerImportsTheFourKindsInOrder) {
    // Passes the import list, so the order of the import lines is fixed too. In this container it
    // follows the member order; TestMessage.proto is sorted by file name instead.
    expectContainer("ConnectionMessage", kConnectionMembers,
                    {"ConnectionRequest.proto", "ConnectionResponse.proto", "ConnectionError.proto",
                     "ConnectionHeartbeat.proto"});
}

// The helper checks the fields, and the test adds what is common to the area: no imports, as all
// fields are scalars, and one shared tag byte.
TEST(SchemaConnectionArea, Kinds) {
    for (const ExpectedMessage& m : kConnectionMessages) {
        expectMessage(m);
        const Descriptor* d = pool()->FindMessageTypeByName(m.name);
        // Needed although expectMessage() has just looked up the same name: a failed ASSERT in the
        // helper returns from the helper only, and the lines below would then dereference a null
        // pointer.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->file()->dependency_count(), 0) << m.name;
        // Every field's tag byte is 0x08 (field 1, varint).
        EXPECT_EQ(google::protobuf::internal::WireFormat::MakeTag(d->field(0)), 0x08u) << m.name;
    }
}

// ---------------------------------------------------------------------------------------------
// The front-panel link.

TEST(SchemaFrontPanel, EnvelopeImportsTheFiveKindsInOrder) {
    expectContainer("FrontPanelMessageBVS", kFrontPanelMembers,
                    {"LoopbackTest.proto", "ToFrontBoard.proto", "FromFrontBoard.proto", "VersionCheck.proto",
                     "VersionCheckStatus.proto"});
    // The helper has already required that all fields belong to the oneof. This lookup states by
    // name how the link differs from the main envelope, so a failure points straight at the field.
    const Descriptor* d = pool()->FindMessageTypeByName("FrontPanelMessageBVS");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FindFieldByName("batchStatus"), nullptr) << "the link has no batch marker";
}

// ToFrontBoard has a field of enum type and still needs no import, because the enum is nested in
// the message itself.
TEST(SchemaFrontPanel, Kinds) {
    for (const ExpectedMessage& m : kFrontPanelMessages) {
        expectMessage(m);
        const Descriptor* d = pool()->FindMessageTypeByName(m.name);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->file()->dependency_count(), 0) << m.name;
    }
}

// Writes out the expected tags in declaration order, so they also cover the wire types that follow
// from the field types. In FromFrontBoard, lightsensor is a float with wire type 5: 4 << 3 | 5 =
// 37 = 0x25. The repeated numbers have wire type 2 because they are packed: screenLayout gives 2
// << 3 | 2 = 0x12, where an unpacked enum would give 0x10.
TEST(SchemaFrontPanel, KindTagBytes) {
    const std::map<std::string, std::vector<unsigned>> tags = {
        {"ToFrontBoard", {0x08, 0x12, 0x1A, 0x22, 0x28, 0x30, 0x38, 0x40, 0x48}},
        {"FromFrontBoard", {0x08, 0x12, 0x1A, 0x25}},
        {"VersionCheckStatus", {0x08, 0x12, 0x18, 0x20}},
        {"LoopbackTest", {0x0A}},
        {"VersionCheck", {0x08}},
    };
    for (const auto& [name, want] : tags) {
        const Descriptor* d = pool()->FindMessageTypeByName(name);
        ASSERT_NE(d, nullptr) << name;
        // Guards the index into `want` below and makes sure that a newly added field also gets its
        // expected tag here.
        ASSERT_EQ(d->field_count(), static_cast<int>(want.size())) << name;
        for (int i = 0; i < d->field_count(); ++i) {
            EXPECT_EQ(google::protobuf::internal::WireFormat::MakeTag(d->field(i)), want[i]) << name << "." << d->field(i)->name();
        }
    }
}

// Fixes names, numbers and the upper limit of the enum. Adding a layout means appending its name
// to kScreenLayoutTypes and moving the limit tested at the end, which is now 13 accepted and 14
// refused.
TEST(SchemaFrontPanel, ScreenLayoutTypeHasFourteenValues) {
    const EnumDescriptor* e = pool()->FindEnumTypeByName("ToFrontBoard.ScreenLayoutType");
    ASSERT_NE(e, nullptr);
    // Comparing addresses is enough here, since both descriptors come from the same pool.
    EXPECT_EQ(e->containing_type(), pool()->FindMessageTypeByName("ToFrontBoard"));
    ASSERT_EQ(e->value_count(), static_cast<int>(kScreenLayoutTypes.size()));
    for (int i = 0; i < e->value_count(); ++i) {
        EXPECT_EQ(e->value(i)->name(), kScreenLayoutTypes[i]);
        // The numbers have to run from 0 without gaps or aliases, because the position in the
        // table stands for the number.
        EXPECT_EQ(e->value(i)->number(), i);
    }
    // Open: the generated validity test accepts 0 to 13 only, a reader keeps any number.
    EXPECT_TRUE(ToFrontBoard_ScreenLayoutType_IsValid(13));
    EXPECT_FALSE(ToFrontBoard_ScreenLayoutType_IsValid(14));
}

// ---------------------------------------------------------------------------------------------
// The factory-test area.

TEST(SchemaTestArea, ContainerHasFiftyOneMembers) {
    ASSERT_EQ(kTestMembers.size(), 51u);
    // Leaves out the import list on purpose: the helper would compare position by position with
    // the given order, while this file's imports are sorted by name. The rest of the test makes
    // that comparison.
    expectContainer("TestMessage", kTestMembers);
    // The file imports one file per member type and nothing else, in alphabetical order of
    // file name (not in member order).
    const FileDescriptor* file = pool()->FindFileByName("TestMessage.proto");
    ASSERT_NE(file, nullptr);
    std::vector<std::string> imports, want;
    for (int i = 0; i < file->dependency_count(); ++i) imports.push_back(file->dependency(i)->name());
    for (const ExpectedMember& m : kTestMembers) want.push_back(std::string(m.type) + ".proto");
    // Sorts the expected names by character code, which places digits before letters and upper
    // case before lower case. RearPanel22kLoadingSet therefore comes before RearPanel2OutsSet,
    // since '2' sorts before 'O'.
    std::sort(want.begin(), want.end());
    // Comparing the vectors covers content, order and number of imports in one step, so an extra,
    // a missing and a misplaced import all fail here.
    EXPECT_EQ(imports, want);
    EXPECT_EQ(file->dependency_count(), 51);
    // The two ends are given as literals, so they do not depend on the member table or on the sort
    // above. BrightnessRequest precedes BrightnessResponse because 'q' sorts before 's'.
    EXPECT_EQ(imports.front(), "BrightnessRequest.proto");
    EXPECT_EQ(imports.back(), "TestSDCardResponse.proto");
    // LoopbackTest.proto is the front-panel link's file.
    EXPECT_EQ(pool()->FindMessageTypeByName("LoopbackTest")->file(),
              FrontPanelMessageBVS::descriptor()->FindFieldByName("loopbackTest")->message_type()->file());
}

TEST(SchemaTestArea, Kinds) {
    // One fewer than the 51 members of the container, since LoopbackTest is checked with the
    // front-panel kinds.
    EXPECT_EQ(kTestAreaMessages.size(), 50u);
    for (const ExpectedMessage& m : kTestAreaMessages) {
        expectMessage(m);
        const Descriptor* d = pool()->FindMessageTypeByName(m.name);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->file()->dependency_count(), 0) << m.name;
        // Having no nested types also rules out map fields, because a map would add its entry
        // message as a nested type.
        EXPECT_EQ(d->nested_type_count(), 0) << m.name;
        EXPECT_EQ(d->enum_type_count(), 0) << m.name;
    }
}

TEST(SchemaTestArea, RearPanelKindsHaveFortyFourScalarFields) {
    // 27 messages, 44 fields: 39 bool, 2 float, 2 uint32, 1 string; none repeated.
    std::map<std::string, int> byType;
    int messages = 0;
    for (const ExpectedMember& m : kTestMembers) {
        // rfind() with position 0 can match only at the very start, so this is a prefix test. It
        // selects the messages by their type name and passes over the rest of the factory-test
        // table.
        if (std::string(m.type).rfind("RearPanel", 0) != 0) continue;
        ++messages;
        const Descriptor* d = pool()->FindMessageTypeByName(m.type);
        ASSERT_NE(d, nullptr) << m.type;
        for (int i = 0; i < d->field_count(); ++i) {
            EXPECT_FALSE(d->field(i)->is_repeated());
            EXPECT_EQ(d->field(i)->containing_oneof(), nullptr);
            // operator[] creates a missing counter at zero, so a field of an unexpected type gets
            // a key of its own instead of being lost.
            ++byType[d->field(i)->type_name()];
        }
    }
    EXPECT_EQ(messages, 27);
    // The count can be traced in the tables: RearPanelInputResponse has 17 fields, 15 of them
    // bool; RearPanelVersionResponse has a string and a uint32; the other 25 messages have one
    // field each, all bool except the uint32 of RearPanelMicGainSet. That gives 15 + 24 = 39.
    EXPECT_EQ(byType["bool"], 39);
    EXPECT_EQ(byType["float"], 2);
    EXPECT_EQ(byType["uint32"], 2);
    EXPECT_EQ(byType["string"], 1);
    // Exactly four keys means that no field has a fifth type. The lookups above would insert a
    // missing key themselves, but with a count of zero, which their own checks already reject.
    EXPECT_EQ(byType.size(), 4u);
}

// Covers float fields, which have wire type 5, so field 1 gives 0x0D, and a packed list of floats,
// where CpuTemperatureResponse.temperature gives 0x12. The values are whole tags, not wire bytes:
// field 16 of RearPanelInputResponse is 16 << 3 = 0x80 as a number, but takes two bytes, 0x80
// 0x01, when written.
TEST(SchemaTestArea, KindTagBytes) {
    // The tag byte of each field.
    const std::map<std::string, std::vector<unsigned>> tags = {
        {"TestOutput", {0x08, 0x12}},
        {"TestControl", {0x0A}},
        {"LoadTestPreset", {0x0A}},
        {"SetTestAppMode", {0x08}},
        {"CpuTemperatureResponse", {0x08, 0x12}},
        {"SystemInfoResponse", {0x0A, 0x12, 0x1A, 0x22, 0x2A, 0x30, 0x38, 0x40, 0x48}},
        {"TestSDCardResponse", {0x08}},
        {"SetBrightness", {0x0D}},
        {"BrightnessResponse", {0x0D}},
        {"MidiLoopbackResponse", {0x08}},
        {"MidiOutputSet", {0x08}},
        {"MidiOutputRequest", {0x08}},
        {"MidiOutputChanged", {0x08}},
        {"MidiCCDataRequest", {0x08}},
        {"MidiCCDataResponse", {0x08, 0x10, 0x18, 0x20, 0x28, 0x30}},
        {"PassthroughControlsSet", {0x0D, 0x15, 0x1D, 0x25}},
        {"ProgramXmos", {0x08}},
        {"RearPanelInputResponse", {0x0D, 0x15, 0x18, 0x20, 0x28, 0x30, 0x38, 0x40, 0x48, 0x50, 0x58, 0x60, 0x68,
                                    0x70, 0x78, 0x80, 0x88}},
    };
    for (const auto& [name, want] : tags) {
        const Descriptor* d = pool()->FindMessageTypeByName(name);
        ASSERT_NE(d, nullptr) << name;
        ASSERT_EQ(d->field_count(), static_cast<int>(want.size())) << name;
        for (int i = 0; i < d->field_count(); ++i) {
            EXPECT_EQ(google::protobuf::internal::WireFormat::MakeTag(d->field(i)), want[i]) << name << "." << d->field(i)->name();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The preset area.

TEST(SchemaPresetArea, ContainerMembers) {
    // The numbers run from 1 to 142 with 24 left out, which makes 141 members. The same gap
    // appears as an exception in the test on field numbers, so giving 24 to a new member means
    // changing both places.
    ASSERT_EQ(kPresetMembers.size(), 141u);
    expectContainer("PresetMessage", kPresetMembers);
    const Descriptor* d = pool()->FindMessageTypeByName("PresetMessage");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FindFieldByNumber(24), nullptr) << "number 24 is not assigned";
    // Relies on declaration order: the last declared member is also the one with the highest
    // number, setFavoriteBlockPreset.
    EXPECT_EQ(d->field(d->field_count() - 1)->number(), 142);
    // PresetMessage.proto imports the file of every member message and nothing else.
    std::set<std::string> imports, want;
    for (int i = 0; i < d->file()->dependency_count(); ++i) imports.insert(d->file()->dependency(i)->name());
    for (const ExpectedMember& m : kPresetMembers) want.insert(std::string(m.type) + ".proto");
    // Comparing sets leaves the import order unchecked, unlike the factory-test container. With
    // the count below, it also shows that the members have 141 different message types, one file
    // each.
    EXPECT_EQ(imports, want);
    EXPECT_EQ(d->file()->dependency_count(), 141);
}

// The sum is 141 members less 22 gives 119, plus PresetListRecord, PresetChangedRecord,
// FavoriteListRecord and FavoriteChangedRecord gives 123. The records are not members of
// PresetMessage; they occur inside the list messages. Imports are not required to be absent here,
// because those four list messages each import their record.
TEST(SchemaPresetArea, MemberMessagesAndRecords) {
    // 119 member messages and the four list records; the 22 block-preset, node, scene and
    // scene-edit requests are checked with their areas.
    EXPECT_EQ(kPresetAreaMessages.size(), 123u);
    for (const ExpectedMessage& m : kPresetAreaMessages) {
        expectMessage(m);
        const Descriptor* d = pool()->FindMessageTypeByName(m.name);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->nested_type_count(), 0) << m.name;
        EXPECT_EQ(d->enum_type_count(), 0) << m.name;
    }
}

TEST(SchemaPresetArea, ListMessagesImportTheirRecords) {
    const std::map<std::string, std::string> lists = {{"PresetListResponse", "PresetListRecord.proto"},
                                                      {"PresetChanged", "PresetChangedRecord.proto"},
                                                      {"FavoriteListResponse", "FavoriteListRecord.proto"},
                                                      {"FavoriteChanged", "FavoriteChangedRecord.proto"}};
    for (const auto& [name, record] : lists) {
        const FileDescriptor* file = pool()->FindFileByName(name + ".proto");
        ASSERT_NE(file, nullptr) << name;
        // Exactly one import, so a list message depends on its record and on nothing else. It is
        // fatal because dependency(0) is read next.
        ASSERT_EQ(file->dependency_count(), 1) << name;
        EXPECT_EQ(file->dependency(0)->name(), record);
    }
}

// ---------------------------------------------------------------------------------------------
// Totals and conventions over the whole schema.

TEST(SchemaTotals, FilesAndMessageTypes) {
    // Kept in a variable because the list is used three times and allFiles() repeats the walk on
    // each call.
    const std::vector<const FileDescriptor*> files = allFiles();
    EXPECT_EQ(files.size(), 397u);
    int frontPanel = 0;
    for (const FileDescriptor* f : files) frontPanel += kFrontPanelFiles.count(f->name()) ? 1 : 0;
    EXPECT_EQ(frontPanel, 6);
    // Splits the total: 6 files of the front-panel link and 391 of the main schema make 397.
    // LoopbackTest.proto is counted on the front-panel side although TestMessage.proto imports it.
    // A new schema file changes this number, the total above and the top-level count below.
    EXPECT_EQ(static_cast<int>(files.size()) - frontPanel, 391);

    int topLevel = 0, nested = 0;
    // The conditional picks which of the two counters to increment. Map entries have a containing
    // type, so they count as nested.
    for (const Descriptor* d : allMessages()) (d->containing_type() ? nested : topLevel)++;
    EXPECT_EQ(topLevel + nested, 468);
    EXPECT_EQ(topLevel, 397);
    // Made up of the 69 messages nested in GlobalSettingsMessage and the two map entries. The 397
    // top-level messages equal the number of files because each file declares one.
    EXPECT_EQ(nested, 71);
}

TEST(SchemaTotals, TwoEnumsNestedInTheirMessages) {
    std::vector<const EnumDescriptor*> enums;
    // No enum may stand at file level, so collecting them from the messages below finds all of
    // them.
    for (const FileDescriptor* f : allFiles()) EXPECT_EQ(f->enum_type_count(), 0) << f->name();
    for (const Descriptor* d : allMessages()) {
        for (int i = 0; i < d->enum_type_count(); ++i) enums.push_back(d->enum_type(i));
    }
    ASSERT_EQ(enums.size(), 2u);
    bool screenLayout = false;
    for (const EnumDescriptor* e : enums) {
        SCOPED_TRACE(e->full_name());
        // Just one of the two enums is identified by name; the other is covered by the count and
        // by the general rules in this loop.
        screenLayout |= e->full_name() == "ToFrontBoard.ScreenLayoutType";
        // Fatal so that value(0) exists for the next check. Proto3 requires the first value to be
        // zero, as it is what an unset field reads as.
        ASSERT_GT(e->value_count(), 0);
        EXPECT_EQ(e->value(0)->number(), 0);
        for (int i = 0; i < e->value_count(); ++i) {
            for (char c : e->value(i)->name()) {
                EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_')
                    << e->value(i)->name();
            }
        }
    }
    EXPECT_TRUE(screenLayout);
}

TEST(SchemaTotals, RepeatedAndMapFields) {
    int repeated = 0;
    std::vector<const FieldDescriptor*> maps;
    for (const Descriptor* d : allMessages()) {
        if (d->options().map_entry()) continue;
        for (int i = 0; i < d->field_count(); ++i) {
            if (!d->field(i)->is_repeated()) continue;
            // is_repeated() is true for map fields as well, so the expected 33 includes the two
            // maps.
            ++repeated;
            if (d->field(i)->is_map()) maps.push_back(d->field(i));
        }
    }
    EXPECT_EQ(repeated, 33);
    ASSERT_EQ(maps.size(), 2u);
    std::multiset<std::string> mapTypes;
    for (const FieldDescriptor* m : maps) mapTypes.insert(typeText(m));
    // A multiset makes the comparison independent of the order in which the files were walked,
    // while still noticing two maps of the same type.
    EXPECT_EQ(mapTypes, (std::multiset<std::string>{"map<uint32, float>", "map<uint32, bool>"}));

    // Both maps are in the mixer area: their messages are reachable from MixerMessage.proto.
    std::set<const FileDescriptor*> mixer;
    std::queue<const FileDescriptor*> todo;
    const FileDescriptor* root = pool()->FindFileByName("MixerMessage.proto");
    ASSERT_NE(root, nullptr);
    todo.push(root);
    while (!todo.empty()) {
        const FileDescriptor* f = todo.front();
        todo.pop();
        // Here files are marked when taken out of the queue, not when put in. A file imported by
        // several others may wait in the queue more than once, but its imports are followed only
        // the first time.
        if (!mixer.insert(f).second) continue;
        for (int i = 0; i < f->dependency_count(); ++i) todo.push(f->dependency(i));
    }
    // m->file() is the file that declares the map field. Being in the set means that
    // MixerMessage.proto reaches it through its imports; it does not have to import it directly.
    for (const FieldDescriptor* m : maps) EXPECT_TRUE(mixer.count(m->file())) << m->full_name();
}

// Other tests build on this convention: they derive the file name from the message name, and the
// import test reads only message_type(0) of each file.
TEST(SchemaConventions, EachFileHoldsOneMessageNamedLikeTheFile) {
    for (const FileDescriptor* f : allFiles()) {
        SCOPED_TRACE(f->name());
        EXPECT_EQ(f->syntax(), FileDescriptor::SYNTAX_PROTO3);
        EXPECT_EQ(f->package(), "");
        EXPECT_EQ(f->service_count(), 0);
        EXPECT_EQ(f->extension_count(), 0);
        // A serialized size of zero means that no option is set at all, so this also catches
        // options the test does not know by name, such as a language package or an optimization
        // mode.
        EXPECT_EQ(f->options().ByteSizeLong(), 0u) << "no file options";
        EXPECT_EQ(f->name().find('/'), std::string::npos) << "bare file names";
        // Fatal, as the next line reads message_type(0). Being in the test body, it ends the whole
        // test and not just this round of the loop.
        ASSERT_EQ(f->message_type_count(), 1);
        EXPECT_EQ(f->message_type(0)->name() + ".proto", f->name());
    }
}

TEST(SchemaConventions, NoOptionsBesidesTheMapEntryFlag) {
    int mapEntries = 0;
    for (const Descriptor* d : allMessages()) {
        SCOPED_TRACE(d->full_name());
        google::protobuf::DescriptorProto proto;
        // Copies the definition into its message form, where reserved ranges, reserved names and
        // extension ranges can be counted directly.
        d->CopyTo(&proto);
        EXPECT_EQ(proto.extension_range_size(), 0);
        // Holds for PresetMessage as well: its number 24 is simply not assigned, it is not
        // declared as reserved.
        EXPECT_EQ(proto.reserved_range_size(), 0);
        EXPECT_EQ(proto.reserved_name_size(), 0);
        EXPECT_EQ(d->extension_count(), 0);
        if (d->options().map_entry()) {
            ++mapEntries;
            // Works on a copy, because the options in the pool are constant. Once the flag that
            // protobuf sets on map entries is cleared, nothing may be left.
            google::protobuf::MessageOptions rest = d->options();
            rest.clear_map_entry();
            EXPECT_EQ(rest.ByteSizeLong(), 0u);
        } else {
            EXPECT_EQ(d->options().ByteSizeLong(), 0u);
        }
        for (int i = 0; i < d->field_count(); ++i) {
            // Also rules out an explicit `packed` setting, so repeated numbers are packed by the
            // proto3 default alone.
            EXPECT_EQ(d->field(i)->options().ByteSizeLong(), 0u) << d->field(i)->name();
            EXPECT_FALSE(d->field(i)->has_default_value()) << d->field(i)->name();
        }
        for (int i = 0; i < d->oneof_decl_count(); ++i) EXPECT_EQ(d->oneof_decl(i)->options().ByteSizeLong(), 0u);
        for (int i = 0; i < d->enum_type_count(); ++i) EXPECT_EQ(d->enum_type(i)->options().ByteSizeLong(), 0u);
    }
    EXPECT_EQ(mapEntries, 2);
}

TEST(SchemaConventions, FilesImportExactlyTheFilesTheirFieldsUse) {
    int mainToFrontPanel = 0;
    for (const FileDescriptor* f : allFiles()) {
        SCOPED_TRACE(f->name());
        std::set<std::string> used, imported;
        std::vector<const Descriptor*> messages;
        // Starting from the first message is enough because each file declares just one. Nested
        // messages and map entries are collected too, so a type used only as a map value or inside
        // a nested message still counts as used.
        collectMessages(f->message_type(0), messages);
        for (const Descriptor* d : messages) {
            for (int i = 0; i < d->field_count(); ++i) {
                const FieldDescriptor* field = d->field(i);
                const FileDescriptor* other = field->message_type() ? field->message_type()->file()
                                              : field->enum_type()  ? field->enum_type()->file()
                                                                    : nullptr;
                // Types declared in the same file need no import. This covers nested enums, nested
                // messages and the entry types behind map fields.
                if (other && other != f) used.insert(other->name());
            }
        }
        for (int i = 0; i < f->dependency_count(); ++i) {
            imported.insert(f->dependency(i)->name());
            // Counts imports in one direction only, from a main schema file to a front-panel file.
            // Imports between two front-panel files are not counted.
            if (!kFrontPanelFiles.count(f->name()) && kFrontPanelFiles.count(f->dependency(i)->name())) ++mainToFrontPanel;
        }
        // Works both ways: an import that no field needs fails, and so does a type that is
        // reachable without a direct import. The latter would need a public import somewhere,
        // which the next line excludes.
        EXPECT_EQ(imported, used);
        EXPECT_EQ(f->public_dependency_count(), 0);
        EXPECT_EQ(f->weak_dependency_count(), 0);
    }
    // The one import across the two libraries: TestMessage.proto imports LoopbackTest.proto.
    EXPECT_EQ(mainToFrontPanel, 1);
}

TEST(SchemaConventions, FieldNumbersRunFromOneWithoutGaps) {
    for (const Descriptor* d : allMessages()) {
        SCOPED_TRACE(d->full_name());
        // Collected as a set, so declaration order plays no part: the envelope declares number 10
        // last and the parameter messages declare boolVal out of sequence, and both still pass.
        std::set<int> numbers;
        for (int i = 0; i < d->field_count(); ++i) numbers.insert(d->field(i)->number());
        std::set<int> want;
        // The upper limit is the number of fields, plus one for PresetMessage to make up for the
        // skipped 24. There, 141 fields give a limit of 142, and leaving out 24 yields 141 wanted
        // numbers. A message without fields compares two empty sets and passes.
        for (int n = 1; n <= static_cast<int>(numbers.size()) + (d->full_name() == "PresetMessage" ? 1 : 0); ++n) {
            if (d->full_name() != "PresetMessage" || n != 24) want.insert(n);
        }
        EXPECT_EQ(numbers, want);
    }
}

TEST(SchemaConventions, NestedMessagesOnlyInTheSettingsScopeAndAsMapEntries) {
    const Descriptor* scope = pool()->FindMessageTypeByName("GlobalSettingsMessage");
    ASSERT_NE(scope, nullptr);
    // GlobalSettingsMessage carries no data of its own; it serves purely as a scope for the 69
    // messages nested in it.
    EXPECT_EQ(scope->field_count(), 0);
    EXPECT_EQ(scope->nested_type_count(), 69);
    for (const Descriptor* d : allMessages()) {
        if (!d->containing_type() || d->options().map_entry()) continue;
        // containing_type() is the direct parent, so a message nested two levels deep would fail
        // here even if its outermost message were the settings scope.
        EXPECT_EQ(d->containing_type(), scope) << d->full_name();
    }
}

TEST(SchemaConventions, ContainersAreOneOneofOfMessageMembers) {
    int upperCaseMembers = 0;
    for (const std::string& name : kContainers) {
        SCOPED_TRACE(name);
        const Descriptor* d = pool()->FindMessageTypeByName(name);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->oneof_decl_count(), 1);
        EXPECT_EQ(d->oneof_decl(0)->name(), "type");
        // As there is one oneof, equal counts mean that all fields of the container belong to it.
        EXPECT_EQ(d->oneof_decl(0)->field_count(), d->field_count());
        EXPECT_EQ(d->nested_type_count(), 0);
        EXPECT_EQ(d->enum_type_count(), 0);
        // Larger than any valid field number, as the maximum is 2^29 - 1. A container without
        // fields would keep this start value and fail the check that its lowest number is 1.
        int lowest = 1 << 29;
        for (int i = 0; i < d->field_count(); ++i) {
            EXPECT_EQ(d->field(i)->type(), FieldDescriptor::TYPE_MESSAGE) << d->field(i)->name();
            lowest = std::min(lowest, d->field(i)->number());
            // Counted over all fourteen containers together, so the expected three is a total and
            // not a number per container.
            if (isUpper(d->field(i)->name())) ++upperCaseMembers;
        }
        EXPECT_EQ(lowest, 1);
    }
    // Three container members begin with an upper-case letter, PasteBlock among them.
    EXPECT_EQ(upperCaseMembers, 3);
    EXPECT_NE(pool()->FindMessageTypeByName("PresetMessage")->FindFieldByName("PasteBlock"), nullptr);
}

TEST(SchemaConventions, Names) {
    int upperCaseFields = 0;
    for (const Descriptor* d : allMessages()) {
        SCOPED_TRACE(d->full_name());
        // Entry messages are synthesized by protobuf for map fields, so their names are not part
        // of the schema's own naming.
        if (d->options().map_entry()) continue;
        EXPECT_TRUE(isUpper(d->name()));
        EXPECT_EQ(d->name().find('_'), std::string::npos);
        // Upper-case container members are counted in the container test. Skipping them here keeps
        // the two totals apart, so the four below are fields of messages that are not containers.
        if (isContainer(d)) continue;
        for (int i = 0; i < d->field_count(); ++i) {
            const std::string& n = d->field(i)->name();
            EXPECT_EQ(n.find('_'), std::string::npos) << n;
            if (isUpper(n)) {
                ++upperCaseFields;
            } else {
                // Reached when the name does not start with an upper-case letter. Requiring a
                // lower-case one then refuses anything else as a first character.
                EXPECT_TRUE(isLower(n)) << n;
            }
        }
    }
    // Four fields begin with an upper-case letter, FootswitchLinkGroupSet.FootswitchAddress among them.
    EXPECT_EQ(upperCaseFields, 4);
    EXPECT_NE(pool()->FindMessageTypeByName("FootswitchLinkGroupSet")->FindFieldByName("FootswitchAddress"), nullptr);
}

TEST(SchemaConventions, ValueOneofsOfTheThreeParameterMessages) {
    std::set<std::string> withValue;
    for (const Descriptor* d : allMessages()) {
        for (int i = 0; i < d->oneof_decl_count(); ++i) {
            const OneofDescriptor* o = d->oneof_decl(i);
            if (o->name() != "value") continue;
            // A set of message names, compared at the end, so a fourth message with a oneof called
            // "value" fails as well as a missing one.
            withValue.insert(d->full_name());
            std::map<std::string, std::string> members;
            // Keyed by name, so order and numbers do not matter here. They do differ: boolVal is 7
            // in ChangeParameter and 8 in ParameterChanged, whose numbers are shifted by its
            // leading originatorId. The preset table checks them exactly.
            for (int j = 0; j < o->field_count(); ++j) members[o->field(j)->name()] = o->field(j)->type_name();
            EXPECT_EQ(members, (std::map<std::string, std::string>{
                                   {"intVal", "int32"}, {"floatVal", "float"}, {"stringVal", "string"}, {"boolVal", "bool"}}))
                << d->full_name();
        }
    }
    EXPECT_EQ(withValue, (std::set<std::string>{"ChangeParameter", "ParameterChanged", "RequestDisplayParameter"}));
}

TEST(SchemaConventions, DataLessKinds) {
    // 48 kinds have the single field `bool dummy = 1`, two MIDI kinds `bool placeholder = 1`;
    // EmptyRequestMessage, the shared type of twelve request members, is not a kind of its own.
    int dummy = 0, placeholder = 0, dummyBeforeRepeated = 0;
    for (const Descriptor* d : allMessages()) {
        // Skips messages without fields, such as GlobalSettingsMessage, because field(0) is read
        // next.
        if (d->field_count() == 0) continue;
        const FieldDescriptor* first = d->field(0);
        const bool boolOne = first->number() == 1 && first->type() == FieldDescriptor::TYPE_BOOL && !first->is_repeated();
        // EmptyRequestMessage has the same shape as the kinds counted here, so it has to be
        // excluded by name and is checked separately at the end.
        if (d->field_count() == 1 && boolOne && first->name() == "dummy" && d->full_name() != "EmptyRequestMessage") ++dummy;
        if (d->field_count() == 1 && boolOne && first->name() == "placeholder") ++placeholder;
        bool hasRepeated = false;
        for (int i = 0; i < d->field_count(); ++i) hasRepeated |= d->field(i)->is_repeated();
        // Other fields may be present too: BlockPresetUpdated counts although it also has the
        // string velmarId. OnLoadDefaultChanged starts with `dummy` but has no repeated field, so
        // it adds to none of the three counters.
        if (boolOne && first->name() == "dummy" && hasRepeated) ++dummyBeforeRepeated;
    }
    EXPECT_EQ(dummy, 48);
    EXPECT_EQ(placeholder, 2);
    // Seventeen messages carry `bool dummy = 1` ahead of their repeated fields.
    EXPECT_EQ(dummyBeforeRepeated, 17);
    const Descriptor* empty = pool()->FindMessageTypeByName("EmptyRequestMessage");
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->field_count(), 1);
    EXPECT_EQ(empty->field(0)->name(), "dummy");
    EXPECT_EQ(empty->field(0)->type(), FieldDescriptor::TYPE_BOOL);
}

TEST(SchemaConventions, ListsHoldTheirRecordsInFieldTwo) {
    for (const Descriptor* d : allMessages()) {
        for (int i = 0; i < d->field_count(); ++i) {
            const FieldDescriptor* f = d->field(i);
            // Limits the test to fields that hold messages. Lists of scalars such as
            // SceneListResponse.sceneList are not covered, and maps are skipped because their
            // entry type would otherwise look like a repeated message without the record ending.
            if (!f->message_type() || f->is_map()) continue;
            const std::string& type = f->message_type()->name();
            // The length test keeps the subtraction from wrapping around for short names, and it
            // also means that a type called just "Record" would not count.
            const bool endsInRecord = type.size() > 6 && type.compare(type.size() - 6, 6, "Record") == 0;
            // The two record types of the mixer area go without the ending.
            const bool recordType = endsInRecord || type == "ChannelDisplayData" || type == "ChannelDisplayState";
            // Continues if either sign of a list is present. A repeated message that is not a
            // record then fails the first check below, and a record used as a singular field fails
            // the second. Singular fields of other message types are left alone.
            if (!recordType && !f->is_repeated()) continue;
            SCOPED_TRACE(f->full_name());
            EXPECT_TRUE(recordType);
            EXPECT_TRUE(f->is_repeated());
            EXPECT_EQ(f->name(), "record");
            EXPECT_EQ(f->number(), 2);
            ASSERT_NE(d->FindFieldByNumber(1), nullptr);
            // Field 1 has to be a single value that precedes the list, such as listEnum in
            // PresetListResponse or dummy in FavoriteListResponse.
            EXPECT_FALSE(d->FindFieldByNumber(1)->is_repeated());
        }
    }
}

}  // namespace
