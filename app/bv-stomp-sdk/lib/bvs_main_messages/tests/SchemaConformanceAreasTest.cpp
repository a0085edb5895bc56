// Structure of the area schemas as the generated descriptor pool holds it: the members of
// the backup, Wi-Fi, user-IR, MIDI, settings, mixer, tuner, looper, song and setlist
// containers, the preset area's block-preset, node, export/import, scene and scene-edit
// members, the settings scope with its nested messages, the backup state enum, and the
// repeated and map fields.

#include "BackupMessage.pb.h"
#include "GlobalSettingsMessage.pb.h"
#include "LooperMessage.pb.h"
#include "MidiMessage.pb.h"
#include "MixerMessage.pb.h"
#include "PresetMessage.pb.h"
#include "SetlistMessage.pb.h"
#include "SettingsMessage.pb.h"
#include "SongMessage.pb.h"
#include "TunerMessage.pb.h"
#include "UserIRMessage.pb.h"
#include "WifiMessage.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// One expected oneof member of a container message. ContainerMembers compares rows with the
// descriptor by position, while PresetEditRequestMembers looks them up by number, so the order of
// rows matters in the first use and not in the second.
struct Member {
    int number;
    std::string name;
    // Compared with full_name(), so a nested type must carry its scope, as in
    // GlobalSettingsMessage.TapTempoBpm. A top-level type has no prefix, because these schema
    // files declare no package.
    std::string type; // full name of the member's message type
};

// One container message with its complete member list. The list has to be complete, since its size
// is compared with the descriptor's field count; a member added to the schema needs a row here at
// the matching place.
struct Container {
    std::string name;
    // Declaration order is not always number order: in SettingsMessage the row for 90 stands
    // between 80 and 81.
    std::vector<Member> members; // in declaration order
};

// Referencing the descriptors links every generated file that the containers import, so that
// the generated pool holds all of them.
std::vector<const Descriptor*> roots() {
    // Ten of these eleven containers also have a table in containers(). PresetMessage is the
    // exception: its edit members are checked by number in PresetEditRequestMembers, and
    // halfSchema() follows just those members.
    return {BackupMessage::descriptor(),  WifiMessage::descriptor(),     UserIRMessage::descriptor(),
            MidiMessage::descriptor(),    SettingsMessage::descriptor(), MixerMessage::descriptor(),
            TunerMessage::descriptor(),   LooperMessage::descriptor(),   SongMessage::descriptor(),
            SetlistMessage::descriptor(), PresetMessage::descriptor()};
}

// Looks a message up by its full name in the pool of generated types and returns null when the
// pool has no such message, so callers that assert on the result get a readable failure for a
// misspelt name. Nested messages need the dotted form with their scope.
const Descriptor* findMessage(const std::string& name) {
    // Called for its references to the generated classes; the returned list is not needed here.
    roots();
    return DescriptorPool::generated_pool()->FindMessageTypeByName(name);
}

// "type name = number" per field, in declaration order, joined by "; ". Message types are
// written with their short name, maps as map<key, value>.
std::string fieldType(const FieldDescriptor* field) {
    // The map test has to come first. A map field is stored as a repeated field of a synthesised
    // entry message, so it would also pass the message test below and be shown under the entry's
    // name. For sourceActive the recursion on key and value gives map<uint32, bool>.
    if (field->is_map()) {
        const Descriptor* entry = field->message_type();
        return "map<" + fieldType(entry->map_key()) + ", " + fieldType(entry->map_value()) + ">";
    }
    // The short name drops the scope, so a nested RetainGlobalEq and a top-level message of that
    // name would look alike in the text. GlobalSettingsNesting therefore checks the containing
    // type of such fields separately.
    if (field->type() == FieldDescriptor::TYPE_MESSAGE) {
        return field->message_type()->name();
    }
    // Enums are shown by short name too, which is how BackupRestoreState comes to read "State
    // state = 1" in the field table.
    if (field->type() == FieldDescriptor::TYPE_ENUM) {
        return field->enum_type()->name();
    }
    // For scalars this is the type as declared in the schema, not the C++ type. That keeps sint32
    // apart from int32: both are int32_t in C++ but are encoded differently on the wire, and
    // MicInputGain relies on the difference being visible.
    return field->type_name();
}

// Renders the fields of a message as one line that the tables below can hold as plain text. Type,
// name, number, repetition and order all take part in the comparison, so a change to any of them
// shows up as a string difference. A message without fields gives an empty string.
std::string signature(const Descriptor* message) {
    std::string text;
    // Goes by field index, which is declaration order. In ChannelDisplayState this puts cutActive
    // = 10 between linkToMasterLvl = 6 and monoOutActive = 7, and the expected text has to keep
    // that order.
    for (int i = 0; i < message->field_count(); ++i) {
        const FieldDescriptor* field = message->field(i);
        // The separator goes before each field but the first, so the text neither starts nor ends
        // with "; ".
        if (!text.empty()) {
            text += "; ";
        }
        // is_repeated() is also true for a map field. Without the second test a map would read
        // "repeated map<uint32, bool>", which is not how it is declared and would not match the
        // tables.
        if (field->is_repeated() && !field->is_map()) {
            text += "repeated ";
        }
        // For the second field of TapTempoBpm this appends "uint32 originatorId = 2", giving
        // "float value = 1; uint32 originatorId = 2" in total.
        text += fieldType(field) + " " + field->name() + " = " + std::to_string(field->number());
    }
    return text;
}

// Holds the expected members of ten containers as data, so that a single loop in ContainerMembers
// can check them. The rows are written out by hand and not read from the descriptors; deriving
// them would make the comparison prove nothing.
const std::vector<Container>& containers() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the callers.
    static const std::vector<Container> table = {
        {"BackupMessage",
         {{1, "backupRequest", "BackupRequest"},
          {2, "backupRestoreData", "BackupRestoreData"},
          {3, "backupRestoreState", "BackupRestoreState"},
          {4, "sdBackupRequest", "SdBackupRequest"},
          {5, "sdRestoreRequest", "SdRestoreRequest"},
          {6, "sdBackupFileListRequest", "EmptyRequestMessage"},
          {7, "sdBackupFileListResponse", "SdBackupFileListResponse"},
          {8, "requestFirmwareUpdate", "RequestFirmwareUpdate"},
          {9, "firmwareUpdateRequested", "FirmwareUpdateRequested"},
          {10, "firmwareUpdateRequestedResponse", "FirmwareUpdateRequestedResponse"}}},
        {"WifiMessage",
         {{1, "wifiConnect", "WifiConnect"},
          {2, "wifiDisconnect", "WifiDisconnect"},
          {3, "wifiEnable", "WifiEnable"},
          {4, "wifiForgetNetwork", "WifiForgetNetwork"},
          {5, "wifiNetworkForgotten", "WifiNetworkForgotten"},
          {6, "wifiNetworkListRequest", "WifiNetworkListRequest"},
          {7, "wifiNetworkListResponse", "WifiNetworkListResponse"},
          {8, "wifiScanNetworks", "WifiScanNetworks"},
          {9, "wifiStatusChanged", "WifiStatusChanged"},
          {10, "wifiStatusRequest", "WifiStatusRequest"},
          {11, "wifiError", "WifiErrorMessage"}}},
        {"UserIRMessage",
         {{1, "userIRError", "UserIRErrorMessage"},
          {2, "userIRListRequest", "UserIRListRequest"},
          {3, "userIRListResponse", "UserIRListResponse"},
          {4, "addUserIR", "AddUserIR"},
          {5, "userIRAdded", "UserIRAdded"},
          {6, "moveUserIR", "MoveUserIR"},
          {7, "removeUserIR", "RemoveUserIR"},
          {8, "addUserIRFailed", "AddUserIRFailed"}}},
        {"MidiMessage",
         {{1, "midiMessageResponse", "MidiMessageResponse"},
          {2, "sendMidiCC", "SendMidiCC"},
          {3, "sendMidiPC", "SendMidiPC"},
          {4, "setUnbypassMidiExp3Effects", "SetUnbypassMidiExp3Effects"},
          {5, "setUnbypassMidiExp4Effects", "SetUnbypassMidiExp4Effects"},
          {6, "setBypassMidiExp3Effects", "SetBypassMidiExp3Effects"},
          {7, "setBypassMidiExp4Effects", "SetBypassMidiExp4Effects"},
          {8, "sendMidiNoteOn", "SendMidiNoteOn"},
          {9, "midiNoteOnReceived", "MidiNoteOnReceived"}}},
        {"SettingsMessage",
         {{1, "currentFwRequest", "CurrentFwRequest"},
          {2, "currentFwResponse", "CurrentFwResponse"},
          {3, "retainGlobalEq", "GlobalSettingsMessage.RetainGlobalEq"},
          {4, "displayBrightnessLevel", "GlobalSettingsMessage.DisplayBrightnessLevel"},
          {5, "displayBrightnessAuto", "GlobalSettingsMessage.DisplayBrightnessAuto"},
          {6, "looperPosition", "GlobalSettingsMessage.LooperPosition"},
          {7, "showSavePrompt", "GlobalSettingsMessage.ShowSavePrompt"},
          {8, "presetFootswitchModeLayout", "GlobalSettingsMessage.PresetFootswitchModeLayout"},
          {9, "effectsFootswitchModeLayout", "GlobalSettingsMessage.EffectsFootswitchModeLayout"},
          {10, "footswitchLeds", "GlobalSettingsMessage.FootswitchLeds"},
          {11, "tapTempoMode", "GlobalSettingsMessage.TapTempoMode"},
          {12, "tapTempoBpm", "GlobalSettingsMessage.TapTempoBpm"},
          {13, "tapLed", "GlobalSettingsMessage.TapLed"},
          {14, "instrumentInputPadActive", "GlobalSettingsMessage.InstrumentInputPadActive"},
          {15, "micInputGain", "GlobalSettingsMessage.MicInputGain"},
          {16, "lineInputGain", "GlobalSettingsMessage.LineInputGain"},
          {17, "plus45PhantomPower", "GlobalSettingsMessage.Plus45PhantomPower"},
          {18, "loop3Level", "GlobalSettingsMessage.Loop3Level"},
          {19, "loop4Level", "GlobalSettingsMessage.Loop4Level"},
          {20, "outputs1Level", "GlobalSettingsMessage.Outputs1Level"},
          {21, "outputs1", "GlobalSettingsMessage.Outputs1"},
          {22, "outputs2Level", "GlobalSettingsMessage.Outputs2Level"},
          {23, "outputs2", "GlobalSettingsMessage.Outputs2"},
          {24, "expressionGlobalVolume", "GlobalSettingsMessage.ExpressionGlobalVolume"},
          {25, "expression1Polarity", "GlobalSettingsMessage.Expression1Polarity"},
          {26, "expression2Polarity", "GlobalSettingsMessage.Expression2Polarity"},
          {27, "expressionToeSwitch", "GlobalSettingsMessage.ExpressionToeSwitch"},
          {28, "ampControl1Polarity", "GlobalSettingsMessage.AmpControl1Polarity"},
          {29, "ampControl2Polarity", "GlobalSettingsMessage.AmpControl2Polarity"},
          {30, "reampModeActive", "GlobalSettingsMessage.ReampModeActive"},
          {31, "sampleRate", "GlobalSettingsMessage.SampleRate"},
          {32, "midiOutThruMerge", "GlobalSettingsMessage.MidiOutThruMerge"},
          {33, "midiReceiveChannel", "GlobalSettingsMessage.MidiReceiveChannel"},
          {34, "midiSendClock", "GlobalSettingsMessage.MidiSendClock"},
          {35, "midiReceiveClock", "GlobalSettingsMessage.MidiReceiveClock"},
          {36, "midiSendPresetControlChange", "GlobalSettingsMessage.MidiSendPresetControlChange"},
          {37, "midiReceivePresetChange", "GlobalSettingsMessage.MidiReceivePresetChange"},
          {38, "midiReceiveControlChange", "GlobalSettingsMessage.MidiReceiveControlChange"},
          {39, "midiMapping", "GlobalSettingsMessage.MidiMapping"},
          {40, "wifiEnabled", "GlobalSettingsMessage.WifiEnabled"},
          {41, "bluetoothEnabled", "GlobalSettingsMessage.BluetoothEnabled"},
          {42, "bluetoothDeviceName", "GlobalSettingsMessage.BluetoothDeviceName"},
          {43, "bluetoothUnpairAllRequest", "BluetoothUnpairAllRequest"},
          {44, "bluetoothUnpairAllResponse", "BluetoothUnpairAllResponse"},
          {45, "userPreferencesRequest", "EmptyRequestMessage"},
          {46, "userPreferencesResponse", "GlobalSettingsMessage.UserPreferences"},
          {47, "footswitchSettingsRequest", "EmptyRequestMessage"},
          {48, "footswitchSettingsResponse", "GlobalSettingsMessage.FootswitchSettings"},
          {49, "inputSettingsRequest", "EmptyRequestMessage"},
          {50, "inputSettingsResponse", "GlobalSettingsMessage.InputSettings"},
          {51, "outputSettingsRequest", "EmptyRequestMessage"},
          {52, "outputSettingsResponse", "GlobalSettingsMessage.OutputSettings"},
          {53, "expressionControlSettingsRequest", "EmptyRequestMessage"},
          {54, "expressionControlSettingsResponse", "GlobalSettingsMessage.ExpressionControlSettings"},
          {55, "usbSettingsRequest", "EmptyRequestMessage"},
          {56, "usbSettingsResponse", "GlobalSettingsMessage.UsbSettings"},
          {57, "midiSettingsRequest", "EmptyRequestMessage"},
          {58, "midiSettingsResponse", "GlobalSettingsMessage.MidiSettings"},
          {59, "wifiSettingsRequest", "EmptyRequestMessage"},
          {60, "wifiSettingsResponse", "GlobalSettingsMessage.WifiSettings"},
          {61, "bluetoothSettingsRequest", "EmptyRequestMessage"},
          {62, "bluetoothSettingsResponse", "GlobalSettingsMessage.BluetoothSettings"},
          {63, "settingsError", "SettingsErrorMessage"},
          {64, "factoryResetRequest", "FactoryResetRequest"},
          {65, "factoryResetResponse", "FactoryResetResponse"},
          {66, "currentBPMRequest", "CurrentBPMRequest"},
          {67, "currentBPMResponse", "CurrentBPMResponse"},
          {68, "bluetoothPairRequest", "BluetoothPairRequest"},
          {69, "bluetoothPinConfirmation", "BluetoothPinConfirmation"},
          {70, "lightSensorUpdate", "LightSensorUpdate"},
          {71, "inSignalChainView", "GlobalSettingsMessage.InSignalChainView"},
          {72, "internalSettingsRequest", "EmptyRequestMessage"},
          {73, "internalSettingsResponse", "GlobalSettingsMessage.InternalSettings"},
          {74, "defaultFootswitchColorActive", "GlobalSettingsMessage.DefaultFootswitchColorActive"},
          {75, "defaultFootswitchColorInactive", "GlobalSettingsMessage.DefaultFootswitchColorInactive"},
          {76, "isSdCardMountedRequest", "EmptyRequestMessage"},
          {77, "isSdCardMountedResponse", "IsSdCardMounted"},
          {78, "modeLayoutChanged", "ModeLayoutChanged"},
          {79, "songsFootswitchModeLayoutAuto", "GlobalSettingsMessage.SongsFootswitchModeLayoutAuto"},
          {80, "defaultPresetFootswitchColor", "GlobalSettingsMessage.DefaultPresetFootswitchColor"},
          {90, "defaultPresetFootswitchColorInactive", "GlobalSettingsMessage.DefaultPresetFootswitchColorInactive"},
          {81, "songsLabelDisplay", "GlobalSettingsMessage.SongsLabelDisplay"},
          {82, "wrapAroundSignalChain", "GlobalSettingsMessage.WrapAroundSignalChain"},
          {83, "sceneChangeBehavior", "GlobalSettingsMessage.SceneChangeBehavior"},
          {84, "setMidiChannelName", "GlobalSettingsMessage.SetMidiChannelName"},
          {85, "swipeToLoadPresetHardware", "GlobalSettingsMessage.SwipeToLoadPresetHardware"},
          {86, "swipeToLoadPresetMobile", "GlobalSettingsMessage.SwipeToLoadPresetMobile"},
          {87, "seamlessDelay", "GlobalSettingsMessage.SeamlessDelay"},
          {88, "requestProductId", "GlobalSettingsMessage.RequestProductId"},
          {89, "productIdResponse", "GlobalSettingsMessage.ProductIdResponse"},
          {91, "setTunerDisplay", "GlobalSettingsMessage.SetTunerDisplay"},
          {92, "closeTunerOnPresetLoad", "GlobalSettingsMessage.CloseTunerOnPresetLoad"},
          {93, "showFavoriteBlockPresets", "GlobalSettingsMessage.ShowFavoriteBlockPresets"}}},
        {"MixerMessage",
         {{1, "allChannelsDisplayDataRequest", "AllChannelsDisplayDataRequest"},
          {2, "allChannelsDisplayStateRequest", "AllChannelsDisplayStateRequest"},
          {3, "globalEqDisplayInfoRequest", "GlobalEqDisplayInfoRequest"},
          {4, "reAmpModeRequest", "ReAmpModeRequest"},
          {5, "masterLevelInfoRequest", "MasterLevelInfoRequest"},
          {6, "channelDisplayDataChanged", "ChannelDisplayDataChanged"},
          {7, "channelDisplayStateChanged", "ChannelDisplayStateChanged"},
          {8, "globalEqDisplayInfoChanged", "GlobalEqDisplayInfoChanged"},
          {9, "reAmpModeChanged", "ReAmpModeChanged"},
          {10, "masterLevelInfoChanged", "MasterLevelInfoChanged"},
          {11, "clearMutes", "ClearMutes"},
          {12, "clearSolos", "ClearSolos"},
          {13, "setGlobalEqBandLevel", "SetGlobalEqBandLevel"},
          {14, "setGlobalEqOverallGain", "SetGlobalEqOverallGain"},
          {15, "setReAmpMode", "SetReAmpMode"},
          {16, "SetMasterLevel", "SetMasterLevel"},
          {17, "resetChannelClipping", "ResetChannelClipping"},
          {18, "setChannelFaderLevel", "SetChannelFaderLevel"},
          {19, "setChannelMuteState", "SetChannelMuteState"},
          {20, "setChannelSoloState", "SetChannelSoloState"},
          {21, "setChannelGlobalEqState", "SetChannelGlobalEqState"},
          {22, "setChannelMonoMixdown", "SetChannelMonoMixdown"},
          {23, "setChannelSourceState", "SetChannelSourceState"},
          {24, "setChannelMasterLvlLinkState", "SetChannelMasterLvlLinkState"},
          {25, "mixerError", "MixerErrorMessage"},
          {26, "saveUserEq", "SaveUserEq"},
          {27, "userEqSaved", "UserEqSaved"},
          {28, "setUserEq", "SetUserEq"},
          {29, "userEqSet", "UserEqSet"},
          {30, "setChannelPreEnabled", "SetChannelPreEnabled"},
          {31, "setUserEqName", "SetUserEqName"},
          {32, "userEqNamesChanged", "UserEqNamesChanged"}}},
        {"TunerMessage",
         {{1, "activateTuner", "ActivateTuner"},
          {2, "tunerActivated", "TunerActivated"},
          {3, "requestTunerNoteStatus", "TunerNoteStatusRequest"},
          {4, "tunerNoteStatus", "TunerNoteStatus"},
          {5, "setTunerIsMuted", "SetTunerIsMuted"},
          {6, "tunerIsMutedChanged", "TunerIsMutedChanged"},
          {7, "setTunerLineInputEnabled", "SetTunerLineInputEnabled"},
          {8, "setTunerMicInputEnabled", "SetTunerMicInputEnabled"},
          {9, "tunerInputsChanged", "TunerInputsChanged"},
          {10, "setTunerReferenceFrequency", "SetTunerReferenceFrequency"},
          {11, "tunerReferenceFrequencySet", "TunerReferenceFrequencySet"},
          {12, "updateTunerDisplay", "UpdateTunerDisplay"}}},
        {"LooperMessage",
         {{1, "looperDataRequest", "LooperDataRequest"},
          {2, "LooperDataChanged", "LooperDataChanged"},
          {3, "setLooperPosition", "SetLooperPosition"},
          {4, "setLooperVolumedB", "SetLooperVolumedB"},
          {5, "incrementLooperVolume", "IncrementLooperVolume"},
          {6, "decrementLooperVolume", "DecrementLooperVolume"},
          {7, "setLooperHighPassFc", "SetLooperHighPassFc"},
          {8, "setLooperLowPassFc", "SetLooperLowPassFc"},
          {9, "looperRecDub", "LooperRecDub"},
          {10, "looperPlayStop", "LooperPlayStop"},
          {11, "looperOneShot", "LooperOneShot"},
          {12, "looperUndo", "LooperUndo"},
          {13, "looperHalfSpeedToggle", "LooperHalfSpeedToggle"},
          {14, "looperFwdRwdToggle", "LooperFwdRwdToggle"},
          {15, "looperError", "LooperErrorMessage"},
          {16, "looperPositionChanged", "LooperPositionChanged"}}},
        {"SongMessage",
         {{1, "songError", "SongErrorMessage"},
          {2, "songListRequest", "SongListRequest"},
          {3, "songListResponse", "SongListResponse"},
          {4, "addSong", "AddSong"},
          {5, "moveSong", "MoveSong"},
          {6, "removeSong", "RemoveSong"},
          {7, "renameSong", "RenameSong"},
          {8, "songAdded", "SongAdded"},
          {9, "songChanged", "SongChanged"},
          {10, "songMoved", "SongMoved"},
          {11, "songRemoved", "SongRemoved"},
          {12, "songPresetListRequest", "SongPresetListRequest"},
          {13, "songPresetListResponse", "SongPresetListResponse"},
          {14, "assignSongPreset", "AssignSongPreset"},
          {15, "moveSongPreset", "MoveSongPreset"},
          {16, "swapSongPreset", "SwapSongPreset"},
          {17, "clearSongPreset", "ClearSongPreset"},
          {18, "songPresetAssigned", "SongPresetAssigned"},
          {19, "songPresetChanged", "SongPresetChanged"},
          {20, "songPresetMoved", "SongPresetMoved"},
          {21, "songPresetSwapped", "SongPresetSwapped"},
          {22, "songNotes", "SongNotes"},
          {23, "setSongBpmActive", "SetSongBpmActive"},
          {24, "songBpmRequest", "SongBpmRequest"},
          {25, "songBpmResponse", "SongBpmResponse"},
          {26, "loadNextSong", "LoadNextSong"},
          {27, "loadPrevSong", "LoadPrevSong"},
          {28, "setSongPresetFootswitchColorActive", "SetSongPresetFootswitchColorActive"},
          {29, "setSongPresetFootswitchColorInactive", "SetSongPresetFootswitchColorInactive"},
          {30, "songPresetFootswitchColorActiveChanged", "SongPresetFootswitchColorActiveChanged"},
          {31, "songPresetFootswitchColorInactiveChanged", "SongPresetFootswitchColorInactiveChanged"}}},
        {"SetlistMessage",
         {{1, "setlistError", "SetlistErrorMessage"},
          {2, "setlistListRequest", "SetlistListRequest"},
          {3, "setlistListResponse", "SetlistListResponse"},
          {4, "addSetlist", "AddSetlist"},
          {5, "moveSetlist", "MoveSetlist"},
          {6, "removeSetlist", "RemoveSetlist"},
          {7, "renameSetlist", "RenameSetlist"},
          {8, "setlistAdded", "SetlistAdded"},
          {9, "setlistChanged", "SetlistChanged"},
          {10, "setlistMoved", "SetlistMoved"},
          {11, "setlistRemoved", "SetlistRemoved"},
          {12, "setlistSongListRequest", "SetlistSongListRequest"},
          {13, "setlistSongListResponse", "SetlistSongListResponse"},
          {14, "addSetlistSong", "AddSetlistSong"},
          {15, "moveSetlistSong", "MoveSetlistSong"},
          {16, "removeSetlistSong", "RemoveSetlistSong"},
          {17, "setlistSongAdded", "SetlistSongAdded"},
          {18, "setlistSongChanged", "SetlistSongChanged"},
          {19, "setlistSongMoved", "SetlistSongMoved"},
          {20, "setlistSongRemoved", "SetlistSongRemoved"}}},
    };
    return table;
}

// Compares each container with its table from three sides: the message is one oneof called "type",
// that oneof holds every field, and the fields agree with the rows in name, number, type and
// position. The counts are checked before the walk, so a missing or additional member is reported
// as a count mismatch and not as a run of shifted names.
TEST(SchemaConformanceAreas, ContainerMembers) {
    for (const Container& container : containers()) {
        SCOPED_TRACE(container.name);
        const Descriptor* message = findMessage(container.name);
        // A fatal check, because the next line dereferences the pointer. It leaves the whole test,
        // so the containers after a missing one are not checked in that run.
        ASSERT_NE(message, nullptr);
        // One declaration also rules out proto3 optional fields, since each of those adds a
        // synthetic oneof to the message.
        ASSERT_EQ(message->oneof_decl_count(), 1);
        EXPECT_EQ(message->oneof_decl(0)->name(), "type");
        // Has to be fatal and to stand before the loop: the loop runs over the descriptor's field
        // count and indexes the table with it, so a shorter table would be read past its end.
        ASSERT_EQ(message->field_count(), static_cast<int>(container.members.size()));
        // Equal counts mean that no field stands outside the oneof. Setting one member of a
        // container therefore clears whichever was set before.
        EXPECT_EQ(message->oneof_decl(0)->field_count(), message->field_count());
        for (int i = 0; i < message->field_count(); ++i) {
            const FieldDescriptor* field = message->field(i);
            // The index type of the descriptor API is int and that of the vector is unsigned,
            // hence the cast; i is never negative here.
            const Member& expected = container.members[static_cast<std::size_t>(i)];
            // Adds the member to the container's trace, so a failure names both, for example
            // MixerMessage and saveUserEq. The trace lasts until the end of this pass.
            SCOPED_TRACE(expected.name);
            EXPECT_EQ(field->name(), expected.name);
            EXPECT_EQ(field->number(), expected.number);
            // Descriptors in one pool are unique objects, so comparing the pointers is enough to
            // show that the field belongs to this very oneof.
            EXPECT_EQ(field->containing_oneof(), message->oneof_decl(0));
            // Fatal, because message_type() is null for a scalar or enum field and the next line
            // follows it.
            ASSERT_EQ(field->type(), FieldDescriptor::TYPE_MESSAGE);
            // The full name separates a type nested in GlobalSettingsMessage from a top-level one.
            // Members 45 and 46 of SettingsMessage show both kinds: EmptyRequestMessage and
            // GlobalSettingsMessage.UserPreferences.
            EXPECT_EQ(field->message_type()->full_name(), expected.type);
        }
    }
}

// The container files whose imports have an order of their own, import by import. The order of
// a file's imports is part of its descriptor, so a file written in another order is another file.
TEST(SchemaConformanceAreas, ContainerImportsInTheirFixedOrder) {
    // Local to this test and unrelated to goldenwire::Case, which describes wire forms.
    struct Case {
        const char* file;
        // Listed in the order of the import statements, which need not be the order of the
        // members: AddUserIRFailed is the second import of UserIRMessage.proto although it is the
        // type of member 8.
        std::vector<std::string> imports; // message names, each imported as <name>.proto
    };
    // Seven of the ten tabled containers have a row. For MixerMessage, SongMessage and
    // SetlistMessage the set of imports is still checked in HalfSchemaTotalsAndFileConventions,
    // but not the order.
    const std::vector<Case> cases = {
        {"SettingsMessage.proto",
         {"EmptyRequestMessage", "GlobalSettingsMessage", "SettingsErrorMessage", "CurrentFwRequest",
          "CurrentFwResponse", "FactoryResetRequest", "FactoryResetResponse", "BluetoothUnpairAllRequest",
          "BluetoothUnpairAllResponse", "CurrentBPMRequest", "CurrentBPMResponse", "BluetoothPairRequest",
          "BluetoothPinConfirmation", "LightSensorUpdate", "IsSdCardMounted", "ModeLayoutChanged"}},
        {"BackupMessage.proto",
         {"EmptyRequestMessage", "BackupRequest", "BackupRestoreData", "BackupRestoreState", "SdBackupRequest",
          "SdRestoreRequest", "SdBackupFileListResponse", "RequestFirmwareUpdate", "FirmwareUpdateRequested",
          "FirmwareUpdateRequestedResponse"}},
        {"WifiMessage.proto",
         {"WifiErrorMessage", "WifiConnect", "WifiDisconnect", "WifiEnable", "WifiForgetNetwork",
          "WifiNetworkForgotten", "WifiNetworkListRequest", "WifiNetworkListResponse", "WifiScanNetworks",
          "WifiStatusChanged", "WifiStatusRequest"}},
        {"UserIRMessage.proto",
         {"UserIRErrorMessage", "AddUserIRFailed", "UserIRListRequest", "UserIRListResponse", "AddUserIR",
          "UserIRAdded", "MoveUserIR", "RemoveUserIR"}},
        {"LooperMessage.proto",
         {"LooperErrorMessage", "DecrementLooperVolume", "IncrementLooperVolume", "LooperDataChanged",
          "LooperDataRequest", "LooperFwdRwdToggle", "LooperHalfSpeedToggle", "LooperOneShot", "LooperPlayStop",
          "LooperRecDub", "LooperUndo", "SetLooperHighPassFc", "SetLooperLowPassFc", "SetLooperPosition",
          "SetLooperVolumedB", "LooperPositionChanged"}},
        {"MidiMessage.proto",
         {"MidiMessageResponse", "SendMidiCC", "SendMidiPC", "SetUnbypassMidiExp3Effects",
          "SetUnbypassMidiExp4Effects", "SetBypassMidiExp3Effects", "SetBypassMidiExp4Effects", "SendMidiNoteOn",
          "MidiNoteOnReceived"}},
        {"TunerMessage.proto",
         {"ActivateTuner", "TunerActivated", "TunerNoteStatusRequest", "TunerNoteStatus", "SetTunerIsMuted",
          "TunerIsMutedChanged", "SetTunerLineInputEnabled", "SetTunerMicInputEnabled", "TunerInputsChanged",
          "SetTunerReferenceFrequency", "TunerReferenceFrequencySet", "UpdateTunerDisplay"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The generated pool knows a file by the path it was compiled under. The rows carry bare
        // file names, so the schema files have to be compiled relative to their own directory for
        // the lookup to succeed.
        const FileDescriptor* file = DescriptorPool::generated_pool()->FindFileByName(c.file);
        // The loop below reads through this pointer, so an unknown file name ends the test here.
        ASSERT_NE(file, nullptr);
        std::vector<std::string> imports;
        // dependency(i) follows the order in which the file writes its imports, which is the
        // property under test; collecting into a vector preserves it.
        for (int i = 0; i < file->dependency_count(); ++i) {
            imports.push_back(file->dependency(i)->name());
        }
        std::vector<std::string> want;
        for (const std::string& name : c.imports) {
            // Turns a message name into its file name, so ActivateTuner becomes
            // ActivateTuner.proto. This rests on the convention of one message per file, named
            // after it, which HalfSchemaTotalsAndFileConventions checks.
            want.push_back(name + ".proto");
        }
        // Vector equality covers length, content and order together, and on failure prints both
        // lists. Two swapped imports fail here, while the set comparison in the conventions test
        // would accept them.
        EXPECT_EQ(imports, want);
    }
}

// Member 90 stands between 80 and 81 in declaration order, which is what the descriptor's
// field index shows; lookup by number still finds it.
TEST(SchemaConformanceAreas, SettingsMember90IsTheEightyFirstField) {
    const Descriptor* settings = SettingsMessage::descriptor();
    // Field indexes start at 0, so field(79) is the eightieth field. Members 1 to 80 fill indexes
    // 0 to 79, which makes index 80 the first place where number and position part.
    EXPECT_EQ(settings->field(79)->number(), 80);
    EXPECT_EQ(settings->field(80)->number(), 90);
    // With 90 moved forward, members 81 to 89 sit at an index equal to their number. From 91 on
    // the index is number minus 1 again, as it is up to 80.
    EXPECT_EQ(settings->field(81)->number(), 81);
    // Lookup by number does not depend on declaration order. Code that needs a certain member
    // should use it, or the name, in preference to an index.
    EXPECT_EQ(settings->FindFieldByNumber(90)->name(), "defaultPresetFootswitchColorInactive");
}

// Checks a chosen part of PresetMessage, namely the 22 members listed here. Unlike
// ContainerMembers it makes no claim about the field count or about other members, so a new preset
// member outside this list leaves the test unchanged.
TEST(SchemaConformanceAreas, PresetEditRequestMembers) {
    // The numbers are the same as those in halfSchema(), which uses them to decide what belongs to
    // these areas. A member added to one list should be added to the other as well, or its message
    // is checked in one place and not in the other.
    const std::vector<Member> members = {
        {101, "loadScene", "LoadScene"},
        {103, "createScene", "CreateScene"},
        {105, "deleteScene", "DeleteScene"},
        {107, "setNodeSceneEdit", "SetNodeSceneEdit"},
        {109, "setSceneName", "SetSceneName"},
        {111, "setFxLoop1SceneEdit", "SetFxLoop1SceneEdit"},
        {113, "setFxLoop2SceneEdit", "SetFxLoop2SceneEdit"},
        {115, "exportPresetRequest", "ExportPresetRequest"},
        {117, "importPresetRequest", "ImportPresetRequest"},
        {119, "nodeJsonRequest", "NodeJsonRequest"},
        {121, "undoReplaceNode", "UndoReplaceNode"},
        {123, "moveBlockPreset", "MoveBlockPreset"},
        {124, "updateBlockPreset", "UpdateBlockPreset"},
        {126, "sceneListRequest", "SceneListRequest"},
        {127, "currentSceneDataRequest", "CurrentSceneDataRequest"},
        {128, "moveScene", "MoveScene"},
        {131, "createSceneFrom", "CreateSceneFrom"},
        {132, "PasteBlock", "PasteBlock"},
        {133, "setSceneAmpControl1", "SetSceneAmpControl1"},
        {134, "setSceneAmpControl2", "SetSceneAmpControl2"},
        {135, "requestAllBlockPresets", "RequestAllBlockPresets"},
        {142, "setFavoriteBlockPreset", "SetFavoriteBlockPreset"},
    };
    const Descriptor* preset = PresetMessage::descriptor();
    for (const Member& expected : members) {
        SCOPED_TRACE(expected.name);
        // Found by number and not by index, since the list leaves out members that lie between its
        // rows, for example 125.
        const FieldDescriptor* field = preset->FindFieldByNumber(expected.number);
        // FindFieldByNumber gives null for a number the message does not define. The checks below
        // need the field, so the test stops here with the expected name in its trace.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->name(), expected.name);
        // Shows that the member takes part in a oneof, without saying which one; the oneof's name
        // is not compared here.
        EXPECT_NE(field->containing_oneof(), nullptr);
        ASSERT_EQ(field->type(), FieldDescriptor::TYPE_MESSAGE);
        // All of these types are top-level messages, so the full name equals the short one.
        // PasteBlock is a row in which the member's own name is capitalised like its type.
        EXPECT_EQ(field->message_type()->full_name(), expected.type);
    }
    // The scene list's answer (125) precedes its request (126) in declaration order.
    EXPECT_LT(preset->FindFieldByNumber(125)->index(), preset->FindFieldByNumber(126)->index());
}

// GlobalSettingsMessage has no fields; it scopes the settings' nested messages, in this order.
TEST(SchemaConformanceAreas, GlobalSettingsNesting) {
    // An expected nested message: its short name and its fields as signature() writes them.
    // Keeping the fields as text lets one row hold a whole message.
    struct Nested {
        std::string name;
        std::string fields;
    };
    // The rows are compared by position, so a new nested message needs its row exactly where the
    // schema declares it. The grouping messages come after the one-value messages they use:
    // RetainGlobalEq up to CloseTunerOnPresetLoad stand before UserPreferences, whose eleven
    // fields refer to them.
    const std::vector<Nested> nested = {
        {"RetainGlobalEq", "bool value = 1"},
        {"DisplayBrightnessLevel", "float value = 1"},
        {"DisplayBrightnessAuto", "bool value = 1"},
        {"LooperPosition", "uint32 value = 1"},
        {"ShowSavePrompt", "bool value = 1"},
        {"WrapAroundSignalChain", "bool value = 1"},
        {"SwipeToLoadPresetHardware", "bool value = 1"},
        {"SwipeToLoadPresetMobile", "bool value = 1"},
        {"SeamlessDelay", "bool value = 1"},
        {"SetTunerDisplay", "uint32 value = 1"},
        {"CloseTunerOnPresetLoad", "bool value = 1"},
        {"UserPreferences", "RetainGlobalEq retainGlobalEq = 1; DisplayBrightnessLevel displayBrightnessLevel = 2; "
                            "DisplayBrightnessAuto displayBrightnessAuto = 3; LooperPosition looperPosition = 4; "
                            "ShowSavePrompt showSavePrompt = 5; WrapAroundSignalChain wrapAroundSignalChain = 6; "
                            "SwipeToLoadPresetHardware swipeToLoadPresetHardware = 7; "
                            "SwipeToLoadPresetMobile swipeToLoadPresetMobile = 8; SeamlessDelay seamlessDelay = 9; "
                            "SetTunerDisplay setTunerDisplay = 10; CloseTunerOnPresetLoad closeTunerOnPresetLoad = 11"},
        {"PresetFootswitchModeLayout", "uint32 value = 1"},
        {"SongsFootswitchModeLayoutAuto", "uint32 value = 1"},
        {"EffectsFootswitchModeLayout", "uint32 value = 1"},
        {"FootswitchLeds", "uint32 value = 1"},
        {"TapTempoMode", "uint32 value = 1"},
        {"TapTempoBpm", "float value = 1; uint32 originatorId = 2"},
        {"TapLed", "uint32 value = 1"},
        {"DefaultFootswitchColorActive", "uint32 value = 1"},
        {"DefaultFootswitchColorInactive", "uint32 value = 1"},
        {"DefaultPresetFootswitchColor", "uint32 value = 1"},
        {"DefaultPresetFootswitchColorInactive", "uint32 value = 1"},
        {"SongsLabelDisplay", "uint32 value = 1"},
        {"SceneChangeBehavior", "uint32 value = 1"},
        {"FootswitchSettings",
         "PresetFootswitchModeLayout presetFootswitchModeLayout = 1; "
         "EffectsFootswitchModeLayout effectsFootswitchModeLayout = 2; FootswitchLeds footswitchLeds = 3; "
         "TapTempoMode tapTempoMode = 4; TapTempoBpm tapTempoBpm = 5; TapLed tapLed = 6; "
         "DefaultFootswitchColorActive defaultFootswitchColorActive = 7; "
         "DefaultFootswitchColorInactive defaultFootswitchColorInactive = 8; "
         "SongsFootswitchModeLayoutAuto songsFootswitchModeLayoutAuto = 9; "
         "DefaultPresetFootswitchColor defaultPresetFootswitchColor = 10; "
         "SongsLabelDisplay songsLabelDisplay = 11; SceneChangeBehavior sceneChangeBehavior = 12; "
         "DefaultPresetFootswitchColorInactive defaultPresetFootswitchColorInactive = 13"},
        {"InstrumentInputPadActive", "bool value = 1"},
        {"MicInputGain", "sint32 value = 1; uint32 originatorId = 2"},
        {"LineInputGain", "sint32 value = 1; uint32 originatorId = 2"},
        {"Plus45PhantomPower", "bool value = 1"},
        {"Loop3Level", "uint32 value = 1"},
        {"Loop4Level", "uint32 value = 1"},
        {"InputSettings", "InstrumentInputPadActive instrumentInputPadActive = 1; MicInputGain micInputGain = 2; "
                          "LineInputGain lineInputGain = 3; Plus45PhantomPower plus45PhantomPower = 4; "
                          "Loop3Level loop3Level = 5; Loop4Level loop4Level = 6"},
        {"Outputs1Level", "uint32 value = 1"},
        {"Outputs1", "uint32 value = 1"},
        {"Outputs2Level", "uint32 value = 1"},
        {"Outputs2", "uint32 value = 1"},
        {"OutputSettings", "Outputs1Level outputs1Level = 1; Outputs1 outputs1 = 2; Outputs2Level outputs2Level = 3; "
                           "Outputs2 outputs2 = 4"},
        {"ExpressionGlobalVolume", "uint32 value = 1"},
        {"Expression1Polarity", "uint32 value = 1"},
        {"Expression2Polarity", "uint32 value = 1"},
        {"ExpressionToeSwitch", "uint32 value = 1"},
        {"AmpControl1Polarity", "uint32 value = 1"},
        {"AmpControl2Polarity", "uint32 value = 1"},
        {"ExpressionControlSettings",
         "ExpressionGlobalVolume expressionGlobalVolume = 1; Expression1Polarity expression1Polarity = 2; "
         "Expression2Polarity expression2Polarity = 3; ExpressionToeSwitch expressionToeSwitch = 4; "
         "AmpControl1Polarity ampControl1Polarity = 5; AmpControl2Polarity ampControl2Polarity = 6"},
        {"ReampModeActive", "bool value = 1"},
        {"SampleRate", "uint32 value = 1"},
        {"UsbSettings", "ReampModeActive reampModeActive = 1; SampleRate sampleRate = 2"},
        {"MidiOutThruMerge", "uint32 value = 1"},
        {"MidiReceiveChannel", "uint32 value = 1"},
        {"MidiSendClock", "uint32 value = 1"},
        {"MidiReceiveClock", "uint32 value = 1"},
        {"MidiSendPresetControlChange", "uint32 value = 1"},
        {"MidiReceivePresetChange", "uint32 value = 1"},
        {"MidiReceiveControlChange", "uint32 value = 1"},
        {"MidiMapping", "uint32 value = 1"},
        {"MidiChannelNames", "repeated string value = 1"},
        {"SetMidiChannelName", "uint32 index = 1; string channelName = 2"},
        {"MidiSettings", "MidiOutThruMerge midiOutThruMerge = 1; MidiReceiveChannel midiReceiveChannel = 2; "
                         "MidiSendClock midiSendClock = 3; MidiReceiveClock midiReceiveClock = 4; "
                         "MidiSendPresetControlChange midiSendPresetControlChange = 5; "
                         "MidiReceivePresetChange midiReceivePresetChange = 6; "
                         "MidiReceiveControlChange midiReceiveControlChange = 7; MidiMapping midiMapping = 8; "
                         "MidiChannelNames midiChannelNames = 9; SetMidiChannelName setMidiChannelName = 10"},
        {"WifiEnabled", "bool value = 1"},
        {"WifiSettings", "WifiEnabled wifiEnabled = 1"},
        {"BluetoothEnabled", "bool value = 1"},
        {"BluetoothDeviceName", "string value = 1"},
        {"BluetoothSettings", "BluetoothEnabled bluetoothEnabled = 1; BluetoothDeviceName bluetoothDeviceName = 2"},
        {"InSignalChainView", "bool value = 1"},
        {"ShowFavoriteBlockPresets", "bool value = 1"},
        {"InternalSettings",
         "InSignalChainView inSignalChainView = 1; ShowFavoriteBlockPresets showFavoriteBlockPresets = 2"},
        {"RequestProductId", "bool dummy = 1"},
        {"ProductIdResponse", "uint32 productId = 1"},
    };

    const Descriptor* scope = GlobalSettingsMessage::descriptor();
    // The scope carries no data of its own. Because it has no fields, no container member uses it
    // as a type either; halfSchema() adds it by hand for that reason.
    EXPECT_EQ(scope->field_count(), 0);
    EXPECT_EQ(scope->enum_type_count(), 0);
    // Compares 69 rows with the descriptor before the loop indexes the table by the descriptor's
    // count. A mismatch has to stop the test, or the loop could read beyond the last row.
    ASSERT_EQ(scope->nested_type_count(), static_cast<int>(nested.size()));
    for (int i = 0; i < scope->nested_type_count(); ++i) {
        const Descriptor* message = scope->nested_type(i);
        const Nested& expected = nested[static_cast<std::size_t>(i)];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(message->name(), expected.name);
        // Joins the scope and the short name with a dot, the form in which the container table
        // refers to these types, for example GlobalSettingsMessage.SampleRate.
        EXPECT_EQ(message->full_name(), "GlobalSettingsMessage." + expected.name);
        // Nesting stops after one level. This also means that none of these messages has a map
        // field, since a map would appear as a nested entry message.
        EXPECT_EQ(message->nested_type_count(), 0);
        // Covers types, names, numbers and order in one comparison. For SetMidiChannelName the
        // text is "uint32 index = 1; string channelName = 2".
        EXPECT_EQ(signature(message), expected.fields);
        // Fills the gap that the signature leaves: it shows a field's message type by short name,
        // so a type of the same name from another file would produce the same text. Scalar fields
        // have a null message_type() and are passed over.
        for (int f = 0; f < message->field_count(); ++f) {
            // A group's fields are the scope's one-value messages, never types from elsewhere.
            if (message->field(f)->message_type() != nullptr) {
                // containing_type() is null for a top-level message and differs for one nested
                // elsewhere, so equality with the scope admits just the messages of this table.
                EXPECT_EQ(message->field(f)->message_type()->containing_type(), scope);
            }
        }
    }
    // The generated classes join scope and name with an underscore.
    EXPECT_EQ(GlobalSettingsMessage_TapTempoBpm::descriptor()->full_name(), "GlobalSettingsMessage.TapTempoBpm");
}

// Pins names, order and numbers of the states, because the number is what travels on the wire. Two
// names that swap places would still compile but would change what a received value means, for
// example RESTORE_FAILED (8) and RESTORE_SUCCESS (9).
TEST(SchemaConformanceAreas, BackupStateEnum) {
    // The position in this list is the expected number: IDLE is 0, RESTORE_COMPLETE is 7 and
    // SD_RESTORE_STARTED is 12. New values therefore belong at the end; an insertion would shift
    // the ones after it.
    const std::vector<std::string> values = {"IDLE",
                                             "BACKUP_STARTED",
                                             "BACKUP_IN_PROGRESS",
                                             "BACKUP_FAILED",
                                             "BACKUP_COMPLETE",
                                             "RESTORE_STARTED",
                                             "RESTORE_IN_PROGRESS",
                                             "RESTORE_COMPLETE",
                                             "RESTORE_FAILED",
                                             "RESTORE_SUCCESS",
                                             "BACKUP_SUCCESS",
                                             "SD_BACKUP_STARTED",
                                             "SD_RESTORE_STARTED"};
    // The enum is nested in the message, so it is looked up there by its short name and not in the
    // pool.
    const auto* state = BackupRestoreState::descriptor()->FindEnumTypeByName("State");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->full_name(), "BackupRestoreState.State");
    // Fatal for the sake of the loop, which indexes the thirteen names by the descriptor's count.
    ASSERT_EQ(state->value_count(), static_cast<int>(values.size()));
    for (int i = 0; i < state->value_count(); ++i) {
        EXPECT_EQ(state->value(i)->name(), values[static_cast<std::size_t>(i)]);
        // Number and index agree, so the values run from 0 to 12 without gaps or aliases. The
        // first one has to be 0 in any case: proto3 demands it and uses it as the default of an
        // unset field.
        EXPECT_EQ(state->value(i)->number(), i);
    }
    const FieldDescriptor* field = BackupRestoreState::descriptor()->FindFieldByName("state");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->number(), 1);
    // Ties the enum to the field that carries it. Without this the enum could be right while the
    // field used another type.
    EXPECT_EQ(field->enum_type(), state);
}

// Every message of these areas, with the nested ones, reached from the containers, the
// preset area's edit requests and the settings scope.
struct HalfSchema {
    // Holds descriptor pointers, so a file enters once however many of its messages are found; the
    // 69 nested settings messages and their scope share one entry. The order follows addresses and
    // must not be relied on.
    std::set<const FileDescriptor*> files;
    // In the order of discovery and without duplicates. Map entries are included because they
    // count as nested messages in the descriptor, so users that want declared messages have to
    // filter them out.
    std::vector<const Descriptor*> messages; // top-level and nested
};

// Walks depth first from a message down to its nested messages and to the types of its fields,
// adding each to half the first time it is met. It does not climb from a nested message to the one
// that contains it, so a scope that is reached only through its nested types has to be passed in
// separately.
void collect(const Descriptor* message, HalfSchema& half, std::set<const Descriptor*>& seen) {
    // insert() reports whether the message is new. Shared types such as EmptyRequestMessage are
    // reached from several members, and without this stop they would be listed several times and
    // spoil the totals. It would also end the recursion if two messages referred to each other.
    if (!seen.insert(message).second) {
        return;
    }
    half.messages.push_back(message);
    // A nested message reports the file of its outermost message, so the file is recorded even
    // when the walk enters through a nested type.
    half.files.insert(message->file());
    for (int i = 0; i < message->nested_type_count(); ++i) {
        // Nested messages are followed even when no field uses them. RequestProductId and its kind
        // would be met through SettingsMessage anyway, but MidiChannelNames, for instance, is used
        // only inside its own scope.
        collect(message->nested_type(i), half, seen);
    }
    for (int i = 0; i < message->field_count(); ++i) {
        // message_type() is null for scalars and enums, which end the walk. For a map field it is
        // the entry message, which the loop over nested types has already added, so the seen set
        // turns it away here.
        if (const Descriptor* type = message->field(i)->message_type()) {
            collect(type, half, seen);
        }
    }
}

// Gathers the messages that the tests after this one run over. The result is built anew on each
// call and depends on nothing but the linked descriptors, so the calls agree with each other.
HalfSchema halfSchema() {
    HalfSchema half;
    // Shared by every collect() call below, so a message reached from two containers is still
    // listed once. EmptyRequestMessage, used by both BackupMessage and SettingsMessage, is such a
    // case.
    std::set<const Descriptor*> seen;
    for (const Descriptor* root : roots()) {
        // PresetMessage is left out as a root because following it would bring in the types of its
        // other members too, and PresetMessage itself would then be held to the rules of the later
        // tests, such as field numbers without gaps.
        if (root != PresetMessage::descriptor()) {
            collect(root, half, seen);
        }
    }
    const Descriptor* preset = PresetMessage::descriptor();
    // These 22 numbers match the table in PresetEditRequestMembers. Their message types are
    // entered directly, so the types count towards the totals while the container does not.
    for (int number : {101, 103, 105, 107, 109, 111, 113, 115, 117, 119, 121,
                       123, 124, 126, 127, 128, 131, 132, 133, 134, 135, 142}) {
        // The lookup result is used at once, so each number has to name an existing member of
        // message type. PresetEditRequestMembers asserts exactly that for the same numbers and
        // gives the readable failure.
        collect(preset->FindFieldByNumber(number)->message_type(), half, seen);
    }
    // Needed although SettingsMessage has already led to most of the nested types: no field has
    // the scope itself as its type, so the walk above does not reach it. Without this line the
    // count of top-level messages would be one short.
    collect(GlobalSettingsMessage::descriptor(), half, seen);
    return half;
}

// Collects every repeated or map field found in these areas and compares the result with a fixed
// list in both directions. A singular field that becomes repeated shows up as an additional entry,
// and the reverse as a missing one.
TEST(SchemaConformanceAreas, RepeatedAndMapFields) {
    // Seventeen entries, fifteen repeated fields and two maps, written as "message.field: type".
    // Being a set, the list may stand in any order. Nested messages carry their scope, as in
    // GlobalSettingsMessage.MidiChannelNames.value.
    const std::set<std::string> expected = {
        "SdBackupFileListResponse.record: repeated SdBackupFileListRecord",
        "WifiNetworkListResponse.record: repeated WifiNetworkListRecord",
        "UserIRListResponse.record: repeated UserIRListRecord",
        "GlobalSettingsMessage.MidiChannelNames.value: repeated string",
        "ChannelDisplayDataChanged.record: repeated ChannelDisplayData",
        "ChannelDisplayStateChanged.record: repeated ChannelDisplayState",
        "ChannelDisplayState.sourceActive: map<uint32, bool>",
        "GlobalEqDisplayInfoChanged.bandLevels: map<uint32, float>",
        "SongListResponse.record: repeated SongListRecord",
        "SongChanged.record: repeated SongChangedRecord",
        "SongPresetListResponse.record: repeated SongPresetListRecord",
        "SongPresetChanged.record: repeated SongPresetChangedRecord",
        "SetlistListResponse.record: repeated SetlistListRecord",
        "SetlistChanged.record: repeated SetlistChangedRecord",
        "SetlistSongListResponse.record: repeated SetlistSongListRecord",
        "SetlistSongChanged.record: repeated SetlistSongChangedRecord",
        "SetlistSongRemoved.record: repeated SetlistSongRemovedRecord",
    };
    std::set<std::string> found;
    // The range expression takes a member of a temporary. Binding a reference to that member keeps
    // the whole HalfSchema alive until the loop ends, so no named copy is needed.
    for (const Descriptor* message : halfSchema().messages) {
        // Entry messages are generated for the two maps and were not declared by anyone. Their key
        // and value are singular, so the skip drops no row; the maps themselves are found through
        // the fields that own them.
        if (message->options().map_entry()) {
            continue;
        }
        for (int i = 0; i < message->field_count(); ++i) {
            const FieldDescriptor* field = message->field(i);
            // True for maps as well as for plain repeated fields, which is why a single test finds
            // both kinds.
            if (field->is_repeated()) {
                // Only plain repeated fields get the word, as in signature(). The two forms are
                // "SongChanged.record: repeated SongChangedRecord" and
                // "ChannelDisplayState.sourceActive: map<uint32, bool>".
                found.insert(message->full_name() + "." + field->name() + ": " + (field->is_map() ? "" : "repeated ") +
                             fieldType(field));
            }
        }
    }
    EXPECT_EQ(found, expected);

    // A list's records are field 2; field 1 is the list's key or the dummy flag.
    for (const char* name : {"SongPresetListResponse", "SetlistSongListResponse", "SongListResponse"}) {
        // Three lists serve as samples: the first two carry a slot in field 1, while
        // SongListResponse carries the dummy flag there.
        const Descriptor* message = findMessage(name);
        ASSERT_NE(message, nullptr) << name;
        // The name lookup must succeed for the number to be read; the set comparison above already
        // expects a record field in each of these three messages.
        EXPECT_EQ(message->FindFieldByName("record")->number(), 2) << name;
    }

    // The map entries carry the compiler's map-entry flag and nothing else.
    for (const auto& [message, field] : {std::pair<std::string, std::string>{"ChannelDisplayState", "sourceActive"},
                                         {"GlobalEqDisplayInfoChanged", "bandLevels"}}) {
        // The type of a map field is its entry message, which protobuf nests inside the owning
        // message. Two of the 71 nested messages counted below come from here.
        const Descriptor* entry = findMessage(message)->FindFieldByName(field)->message_type();
        SCOPED_TRACE(entry->full_name());
        // This flag is what makes is_map() true for the owning field. A hand-written message with
        // a key and a value would have the same wire form but would lack the flag.
        EXPECT_TRUE(entry->options().map_entry());
        // On the wire a map is a repeated message with the key in field 1 and the value in field
        // 2, so these two numbers are fixed by the format and not chosen by the schema.
        EXPECT_EQ(entry->map_key()->number(), 1);
        EXPECT_EQ(entry->map_value()->number(), 2);
    }
}

// Checks the size of the areas first and then the layout of each file. The totals guard the other
// tests: those loop over whatever halfSchema() finds, so a walk that missed messages could let
// them pass on a smaller set.
TEST(SchemaConformanceAreas, HalfSchemaTotalsAndFileConventions) {
    const HalfSchema half = halfSchema();
    int nested = 0;
    int enums = 0;
    for (const Descriptor* message : half.messages) {
        // A containing type marks a nested message, whether it was declared in the scope or
        // generated for a map.
        if (message->containing_type() != nullptr) {
            ++nested;
        }
        // Counts enums declared inside messages. One declared at file level would not be seen
        // here, so the loop over the files checks separately that there is none.
        enums += message->enum_type_count();
    }
    // The 210 files are the ten tabled containers, the settings scope and the 199 messages listed
    // in MemberMessageFields. Adding a message to these areas changes this number, the next one
    // and that table together.
    EXPECT_EQ(half.files.size(), 210u);
    // Equal to the number of files, as it must be when each file declares one top-level message.
    // The count is unsigned, so nested is cast before the subtraction.
    EXPECT_EQ(half.messages.size() - static_cast<std::size_t>(nested), 210u);
    EXPECT_EQ(nested, 71); // 69 in the settings scope, 2 map entries
    // The one enum is BackupRestoreState.State, whose values BackupStateEnum lists.
    EXPECT_EQ(enums, 1);

    for (const FileDescriptor* file : half.files) {
        SCOPED_TRACE(file->name());
        // Fatal, because message_type(0) is used right below and again as the start of the import
        // check.
        ASSERT_EQ(file->message_type_count(), 1);
        // The message TunerNoteStatus has to live in TunerNoteStatus.proto.
        // ContainerImportsInTheirFixedOrder builds its expected file names from this rule.
        EXPECT_EQ(file->name(), file->message_type(0)->name() + ".proto");
        // Without a package the full name of a top-level message is its bare name, which is what
        // lets findMessage() and the tables use names without a prefix.
        EXPECT_EQ(file->package(), "");
        // The golden byte tests depend on proto3 behaviour: a scalar without explicit presence is
        // not written while it holds its default.
        EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
        // Keeps enums inside messages, so that the total of one above really covers all the enums
        // in these files.
        EXPECT_EQ(file->enum_type_count(), 0);

        // A file imports exactly the files whose message types its fields use.
        std::set<std::string> used;
        // A work list in place of recursion. It starts with the file's single top-level message
        // and takes in the nested ones as they are found, so the fields of every message in the
        // file are looked at.
        std::vector<const Descriptor*> pending = {file->message_type(0)};
        while (!pending.empty()) {
            const Descriptor* message = pending.back();
            // The element is removed before the nested messages are appended, since push_back
            // would otherwise put new elements above it and pop_back would drop one of those.
            pending.pop_back();
            for (int i = 0; i < message->nested_type_count(); ++i) {
                // Nested messages count as part of the file. This includes map entries, so a map
                // whose value were a message from another file would also require that file's
                // import.
                pending.push_back(message->nested_type(i));
            }
            for (int i = 0; i < message->field_count(); ++i) {
                const Descriptor* type = message->field(i)->message_type();
                // A type from the same file needs no import. The groups in GlobalSettingsMessage
                // refer to their neighbours in the scope, so for that file the used set stays
                // empty and it may import nothing.
                if (type != nullptr && type->file() != file) {
                    // Stored by file name in a set, so a type used by several fields counts once.
                    // SettingsMessage uses EmptyRequestMessage for many of its requests and still
                    // needs a single import for it.
                    used.insert(type->file()->name());
                }
            }
        }
        // Order is dropped on purpose, since the used files are found in the order of the walk.
        // The files whose order matters are compared import by import in
        // ContainerImportsInTheirFixedOrder.
        std::set<std::string> imported;
        for (int i = 0; i < file->dependency_count(); ++i) {
            imported.insert(file->dependency(i)->name());
        }
        // Equality works in both directions: an import that no field needs fails just like a type
        // that reaches the file without a direct import of its own.
        EXPECT_EQ(imported, used);
    }
}

// The fields of every member message and record of these areas, in declaration order.
// Together with the container tables this covers every top-level message of the areas.
TEST(SchemaConformanceAreas, MemberMessageFields) {
    // Keyed by full name and looked up per message, so the order of the rows is free; they are
    // kept alphabetical for reading. The text has to match signature() to the character, including
    // "; " between fields and declaration order, as in ChannelDisplayState, where field 10
    // precedes field 7.
    const std::map<std::string, std::string> messages = {
        {"ActivateTuner", "bool isActive = 1"},
        {"AddSetlist", "string setlistName = 1"},
        {"AddSetlistSong", "uint32 setlistSlot = 1; uint32 songSlot = 2"},
        {"AddSong", "string songName = 1"},
        {"AddUserIR", "string name = 1; bytes irData = 2"},
        {"AddUserIRFailed", "string irName = 1"},
        {"AllChannelsDisplayDataRequest", "bool dummy = 1"},
        {"AllChannelsDisplayStateRequest", "bool dummy = 1"},
        {"AssignSongPreset", "uint32 songSlot = 1; uint32 songPresetSlot = 2; uint32 userPresetSlot = 3; "
                             "string footswitchLabel = 4; uint32 footswitchColor = 5; uint32 presetSceneSlot = 6; "
                             "uint32 footswitchColorInactive = 7"},
        {"BackupRequest", "bool dummy = 1"},
        {"BackupRestoreData", "int32 uuid = 1; int32 crc = 2; uint32 numBytes = 3; uint32 numChunks = 4; "
                              "uint32 chunkNum = 5; bytes chunkData = 6"},
        {"BackupRestoreState", "State state = 1; uint32 progressSize = 2; uint32 progressTicks = 3"},
        {"BluetoothPairRequest", "uint32 pin = 1"},
        {"BluetoothPinConfirmation", "bool confirmation = 1"},
        {"BluetoothUnpairAllRequest", "bool dummy = 1"},
        {"BluetoothUnpairAllResponse", "bool isRequested = 1"},
        {"ChannelDisplayData", "uint32 idEnum = 1; uint32 numBlockTimestamp = 2; float sumSquaresL = 3; "
                               "float sumSquaresR = 4; bool clipStatusL = 5; bool clipStatusR = 6"},
        {"ChannelDisplayDataChanged", "bool dummy = 1; repeated ChannelDisplayData record = 2"},
        {"ChannelDisplayState",
         "uint32 idEnum = 1; bool isStereo = 2; float faderLevel = 3; bool muteActive = 4; "
         "bool soloActive = 5; bool linkToMasterLvl = 6; bool cutActive = 10; bool monoOutActive = 7; "
         "bool globalEqActive = 8; map<uint32, bool> sourceActive = 9; bool preEnabled = 11"},
        {"ChannelDisplayStateChanged",
         "bool dummy = 1; repeated ChannelDisplayState record = 2; uint32 originatorId = 3"},
        {"ClearMutes", "bool dummy = 1"},
        {"ClearSolos", "bool dummy = 1"},
        {"ClearSongPreset", "uint32 songSlot = 1; uint32 songPresetSlot = 2"},
        {"CreateScene", "string sceneName = 1"},
        {"CreateSceneFrom", "string sceneName = 1; uint32 sceneSlot = 2"},
        {"CurrentBPMRequest", "bool dummy = 1"},
        {"CurrentBPMResponse", "float bpm = 1"},
        {"CurrentFwRequest", "bool dummy = 1"},
        {"CurrentFwResponse", "string data = 1"},
        {"CurrentSceneDataRequest", "bool dummy = 1"},
        {"DecrementLooperVolume", "bool dummy = 1"},
        {"DeleteScene", "uint32 sceneSlot = 1"},
        {"EmptyRequestMessage", "bool dummy = 1"},
        {"ExportPresetRequest", "uint32 listEnum = 1; uint32 presetSlot = 2"},
        {"FactoryResetRequest", "bool dummy = 1"},
        {"FactoryResetResponse", "bool isRequested = 1"},
        {"FirmwareUpdateRequested", "bool requested = 1"},
        {"FirmwareUpdateRequestedResponse", "bool readyForUpdate = 1"},
        {"GlobalEqDisplayInfoChanged",
         "map<uint32, float> bandLevels = 1; float overallGain = 2; uint32 originatorId = 3"},
        {"GlobalEqDisplayInfoRequest", "bool dummy = 1"},
        {"ImportPresetRequest", "bytes presetJson = 1"},
        {"IncrementLooperVolume", "bool dummy = 1"},
        {"IsSdCardMounted", "bool isMounted = 1"},
        {"LightSensorUpdate", "float lightSensorValue = 1"},
        {"LoadNextSong", "bool placeHolder = 1"},
        {"LoadPrevSong", "bool placeHolder = 1"},
        {"LoadScene", "uint32 sceneSlot = 1"},
        {"LooperDataChanged", "float voldB = 1; float hpfFc = 2; float LpfFc = 3; uint32 positionEnum = 4; "
                              "uint32 stateEnum = 5; uint32 speedEnum = 6; uint32 directionEnum = 7"},
        {"LooperDataRequest", "bool dummy = 1"},
        {"LooperErrorMessage", "uint32 error = 1"},
        {"LooperFwdRwdToggle", "bool dummy = 1"},
        {"LooperHalfSpeedToggle", "bool dummy = 1"},
        {"LooperOneShot", "bool dummy = 1"},
        {"LooperPlayStop", "bool dummy = 1"},
        {"LooperPositionChanged", "uint32 position = 1"},
        {"LooperRecDub", "bool dummy = 1"},
        {"LooperUndo", "bool dummy = 1"},
        {"MasterLevelInfoChanged", "float masterLevel = 1"},
        {"MasterLevelInfoRequest", "bool dummy = 1"},
        {"MidiMessageResponse", "uint32 status = 1"},
        {"MidiNoteOnReceived", "uint32 channel = 1; uint32 note = 2; uint32 velocity = 3"},
        {"MixerErrorMessage", "uint32 error = 1"},
        {"ModeLayoutChanged", "uint32 modeLayoutEnum = 1"},
        {"MoveBlockPreset", "uint32 oldIndex = 1; uint32 newIndex = 2; string velmarId = 3"},
        {"MoveScene", "uint32 oldSceneSlot = 1; uint32 newSceneSlot = 2"},
        {"MoveSetlist", "uint32 oldSetlistSlot = 1; uint32 newSetlistSlot = 2"},
        {"MoveSetlistSong", "uint32 setlistSlot = 1; uint32 oldSetlistSongSlot = 2; uint32 newSetlistSongSlot = 3"},
        {"MoveSong", "uint32 oldSongSlot = 1; uint32 newSongSlot = 2"},
        {"MoveSongPreset", "uint32 songSlot = 1; uint32 oldSongPresetSlot = 2; uint32 newSongPresetSlot = 3"},
        {"MoveUserIR", "uint32 oldSlot = 1; uint32 newSlot = 2"},
        {"NodeJsonRequest", "string groupId = 1; string nodeId = 2"},
        {"PasteBlock", "string nodeId = 1; string groupId = 2; string nodeJson = 3"},
        {"ReAmpModeChanged", "bool isActive = 1"},
        {"ReAmpModeRequest", "bool dummy = 1"},
        {"RemoveSetlist", "uint32 setlistSlot = 1"},
        {"RemoveSetlistSong", "uint32 setlistSlot = 1; uint32 setlistSongSlot = 2"},
        {"RemoveSong", "uint32 songSlot = 1"},
        {"RemoveUserIR", "uint32 slot = 1"},
        {"RenameSetlist", "uint32 setlistSlot = 1; string setlistName = 2"},
        {"RenameSong", "uint32 songSlot = 1; string songName = 2"},
        {"RequestAllBlockPresets", "bool dummy = 1"},
        {"RequestFirmwareUpdate", "bool request = 1"},
        {"ResetChannelClipping", "uint32 idEnum = 1"},
        {"SaveUserEq", "uint32 userEqEnum = 1"},
        {"SceneListRequest", "bool dummy = 1"},
        {"SdBackupFileListRecord", "string filename = 1"},
        {"SdBackupFileListResponse", "bool dummy = 1; repeated SdBackupFileListRecord record = 2"},
        {"SdBackupRequest", "string filename = 1"},
        {"SdRestoreRequest", "string filename = 1"},
        {"SendMidiCC", "uint32 channel = 1; uint32 cc = 2; uint32 value = 3"},
        {"SendMidiNoteOn", "uint32 channel = 1; uint32 note = 2; uint32 velocity = 3"},
        {"SendMidiPC", "uint32 channel = 1; uint32 value = 2"},
        {"SetBypassMidiExp3Effects", "uint32 autoOnState = 1"},
        {"SetBypassMidiExp4Effects", "uint32 autoOnState = 1"},
        {"SetChannelFaderLevel", "uint32 idEnum = 1; float level = 2"},
        {"SetChannelGlobalEqState", "uint32 idEnum = 1; bool globalEqActive = 2"},
        {"SetChannelMasterLvlLinkState", "uint32 idEnum = 1; bool isActive = 2"},
        {"SetChannelMonoMixdown", "uint32 idEnum = 1; bool monoOutActive = 2"},
        {"SetChannelMuteState", "uint32 idEnum = 1; bool mute = 2"},
        {"SetChannelPreEnabled", "uint32 idEnum = 1; bool enabled = 2"},
        {"SetChannelSoloState", "uint32 idEnum = 1; bool solo = 2"},
        {"SetChannelSourceState", "uint32 idEnum = 1; uint32 sourceEnum = 2; bool isActive = 3"},
        {"SetFavoriteBlockPreset", "string velmarId = 1; uint32 blockIndex = 2; bool favorite = 3"},
        {"SetFxLoop1SceneEdit", "bool enable = 1"},
        {"SetFxLoop2SceneEdit", "bool enable = 1"},
        {"SetGlobalEqBandLevel", "uint32 bandEnum = 1; float level = 2"},
        {"SetGlobalEqOverallGain", "float level = 1"},
        {"SetLooperHighPassFc", "float Hz = 1"},
        {"SetLooperLowPassFc", "float Hz = 1"},
        {"SetLooperPosition", "uint32 positionEnum = 1"},
        {"SetLooperVolumedB", "float dB = 1"},
        {"SetMasterLevel", "float masterLevel = 1"},
        {"SetNodeSceneEdit", "string nodeId = 1; string groupId = 2; bool sceneEditEnable = 3"},
        {"SetReAmpMode", "bool isActive = 1"},
        {"SetSceneAmpControl1", "bool isActive = 1"},
        {"SetSceneAmpControl2", "bool isActive = 1"},
        {"SetSceneName", "uint32 sceneSlot = 1; string sceneName = 2"},
        {"SetSongBpmActive", "uint32 songSlot = 1; bool active = 2"},
        {"SetSongPresetFootswitchColorActive", "uint32 songSlot = 1; uint32 songPresetSlot = 2; uint32 value = 3"},
        {"SetSongPresetFootswitchColorInactive", "uint32 songSlot = 1; uint32 songPresetSlot = 2; uint32 value = 3"},
        {"SetTunerIsMuted", "bool isMuted = 1"},
        {"SetTunerLineInputEnabled", "bool enabled = 1"},
        {"SetTunerMicInputEnabled", "bool enabled = 1"},
        {"SetTunerReferenceFrequency", "uint32 referenceFrequency = 1"},
        {"SetUnbypassMidiExp3Effects", "bool placeholder = 1"},
        {"SetUnbypassMidiExp4Effects", "bool placeholder = 1"},
        {"SetUserEq", "uint32 userEqEnum = 1"},
        {"SetUserEqName", "uint32 userEqEnum = 1; string name = 2"},
        {"SetlistAdded", "string setlistName = 1"},
        {"SetlistChanged", "bool dummy = 1; repeated SetlistChangedRecord record = 2"},
        {"SetlistChangedRecord", "uint32 setlistSlot = 1; string setlistName = 2"},
        {"SetlistErrorMessage", "uint32 error = 1"},
        {"SetlistListRecord", "string setlistName = 1"},
        {"SetlistListRequest", "bool dummy = 1"},
        {"SetlistListResponse", "bool dummy = 1; repeated SetlistListRecord record = 2"},
        {"SetlistMoved", "uint32 oldSetlistSlot = 1; uint32 newSetlistSlot = 2"},
        {"SetlistRemoved", "uint32 setlistSlot = 1"},
        {"SetlistSongAdded", "uint32 setlistSlot = 1; uint32 songSlot = 2"},
        {"SetlistSongChanged", "bool dummy = 1; repeated SetlistSongChangedRecord record = 2"},
        {"SetlistSongChangedRecord", "uint32 setlistSlot = 1; uint32 setlistSongSlot = 2; uint32 songSlot = 3"},
        {"SetlistSongListRecord", "uint32 songSlot = 1"},
        {"SetlistSongListRequest", "uint32 setlistSlot = 1"},
        {"SetlistSongListResponse", "uint32 setlistSlot = 1; repeated SetlistSongListRecord record = 2"},
        {"SetlistSongMoved", "uint32 setlistSlot = 1; uint32 oldSetlistSongSlot = 2; uint32 newSetlistSongSlot = 3"},
        {"SetlistSongRemoved", "bool dummy = 1; repeated SetlistSongRemovedRecord record = 2"},
        {"SetlistSongRemovedRecord", "uint32 setlistSlot = 1; uint32 setlistSongSlot = 2"},
        {"SettingsErrorMessage", "uint32 error = 1"},
        {"SongAdded", "string songName = 1"},
        {"SongBpmRequest", "uint32 songSlot = 1"},
        {"SongBpmResponse", "uint32 songSlot = 1; float songBpm = 2"},
        {"SongChanged", "bool dummy = 1; repeated SongChangedRecord record = 2"},
        {"SongChangedRecord", "uint32 songSlot = 1; string songName = 2; string songNotes = 3; bool songBpmActive = 4; "
                              "uint32 songBpm = 5"},
        {"SongErrorMessage", "uint32 error = 1"},
        {"SongListRecord", "string songName = 1; string songNotes = 2; bool songBpmActive = 3; uint32 songBpm = 4"},
        {"SongListRequest", "bool dummy = 1"},
        {"SongListResponse", "bool dummy = 1; repeated SongListRecord record = 2"},
        {"SongMoved", "uint32 oldSongSlot = 1; uint32 newSongSlot = 2"},
        {"SongNotes", "uint32 songSlot = 1; string songNotes = 2"},
        {"SongPresetAssigned", "uint32 songSlot = 1; uint32 songPresetSlot = 2; uint32 userPresetSlot = 3; "
                               "string footswitchLabel = 4; uint32 footswitchColor = 5; uint32 presetSceneSlot = 6; "
                               "string presetSceneName = 7; uint32 footswitchColorInactive = 8"},
        {"SongPresetChanged", "bool dummy = 1; repeated SongPresetChangedRecord record = 2"},
        {"SongPresetChangedRecord",
         "bool isEmpty = 1; uint32 songSlot = 2; uint32 songPresetSlot = 3; "
         "uint32 userPresetSlot = 4; string footswitchLabel = 5; uint32 footswitchColor = 6; "
         "uint32 presetSceneSlot = 7; string presetSceneName = 8; uint32 footswitchColorInactive = 9"},
        {"SongPresetFootswitchColorActiveChanged",
         "uint32 songSlot = 1; uint32 songPresetSlot = 2; uint32 value = 3; uint32 originatorId = 4"},
        {"SongPresetFootswitchColorInactiveChanged",
         "uint32 songSlot = 1; uint32 songPresetSlot = 2; uint32 value = 3; uint32 originatorId = 4"},
        {"SongPresetListRecord", "bool isEmpty = 1; uint32 userPresetSlot = 2; string footswitchLabel = 3; "
                                 "uint32 footswitchColor = 4; uint32 presetSceneSlot = 5; string presetSceneName = 6; "
                                 "uint32 footswitchColorInactive = 7"},
        {"SongPresetListRequest", "uint32 songSlot = 1"},
        {"SongPresetListResponse", "uint32 songSlot = 1; repeated SongPresetListRecord record = 2"},
        {"SongPresetMoved", "uint32 songSlot = 1; uint32 oldSongPresetSlot = 2; uint32 newSongPresetSlot = 3"},
        {"SongPresetSwapped", "uint32 songSlot = 1; uint32 songPresetSlotA = 2; uint32 songPresetSlotB = 3"},
        {"SongRemoved", "uint32 songSlot = 1"},
        {"SwapSongPreset", "uint32 songSlot = 1; uint32 songPresetSlotA = 2; uint32 songPresetSlotB = 3"},
        {"TunerActivated", "bool isActive = 1"},
        {"TunerInputsChanged", "bool lineInputEnabled = 1; bool micInputEnabled = 2"},
        {"TunerIsMutedChanged", "bool isMuted = 1"},
        {"TunerNoteStatus", "uint32 midiNoteNumber = 1; float midiCents = 2"},
        {"TunerNoteStatusRequest", "bool placeHolder = 1"},
        {"TunerReferenceFrequencySet", "uint32 referenceFrequency = 1"},
        {"UndoReplaceNode", "string originalNodeJson = 1; string groupId = 2; string currentNodeIdToReplace = 3"},
        {"UpdateBlockPreset", "uint32 index = 1; string nodeId = 2; string groupId = 3"},
        {"UpdateTunerDisplay", "bool isActive = 1"},
        {"UserEqNamesChanged", "string userEq1Name = 1; string userEq2Name = 2; string userEq3Name = 3; "
                               "string userEq4Name = 4"},
        {"UserEqSaved", "uint32 userEqEnum = 1"},
        {"UserEqSet", "uint32 userEqEnum = 1"},
        {"UserIRAdded", "string name = 1"},
        {"UserIRErrorMessage", "uint32 error = 1"},
        {"UserIRListRecord", "string name = 1; bool exists = 2"},
        {"UserIRListRequest", "bool dummy = 1"},
        {"UserIRListResponse", "bool dummy = 1; repeated UserIRListRecord record = 2"},
        {"WifiConnect", "string ssid = 1; uint32 security = 2; bool isHidden = 3; string passphrase = 4"},
        {"WifiDisconnect", "string ssid = 1; uint32 security = 2"},
        {"WifiEnable", "bool isEnabled = 1"},
        {"WifiErrorMessage", "uint32 error = 1"},
        {"WifiForgetNetwork", "string ssid = 1; uint32 security = 2"},
        {"WifiNetworkForgotten", "string ssid = 1; uint32 security = 2"},
        {"WifiNetworkListRecord", "string ssid = 1; uint32 security = 2; bool isSaved = 3; bool isConnected = 4; "
                                  "uint32 rss = 5"},
        {"WifiNetworkListRequest", "bool dummy = 1"},
        {"WifiNetworkListResponse", "bool dummy = 1; repeated WifiNetworkListRecord record = 2"},
        {"WifiScanNetworks", "bool dummy = 1"},
        {"WifiStatusChanged",
         "bool isEnabled = 1; bool isConnected = 2; string macAddress = 3; string ipv4Address = 4; "
         "string ssid = 5; uint32 security = 6"},
        {"WifiStatusRequest", "bool dummy = 1"},
    };
    // Records which rows were used. The loop can only notice a message without a row; the size
    // comparison after it notices a row without a message.
    std::set<std::string> covered;
    for (const Descriptor* message : halfSchema().messages) {
        // Containers are recognised by their oneof, so this table must hold no message that has
        // one. A proto3 optional field would add a synthetic oneof and make its message drop out
        // here, after which the size check at the end would fail.
        if (message->containing_type() != nullptr || message->oneof_decl_count() > 0 ||
            message == GlobalSettingsMessage::descriptor()) {
            continue; // nested, containers and the settings scope are checked above
        }
        SCOPED_TRACE(message->full_name());
        // Added before the row is looked up; a name without a row ends the test at the assertion,
        // so at the final check every name in the set has a row.
        covered.insert(message->full_name());
        // find() leaves a missing name detectable through end(), and it is usable on a const map,
        // where operator[] is not.
        const auto expected = messages.find(message->full_name());
        ASSERT_NE(expected, messages.end());
        // For WifiDisconnect both sides read "string ssid = 1; uint32 security = 2". A failure
        // prints both texts, so the field that changed can be read directly from the output.
        EXPECT_EQ(signature(message), expected->second);
    }
    // Every covered name has a row and both containers hold unique names, so equal sizes mean that
    // each of the 199 rows was matched. A row left behind after its message was removed makes the
    // table larger and fails here.
    EXPECT_EQ(covered.size(), messages.size());
}

// Field numbers run from 1 without gaps; only a few fields and members begin with a capital.
TEST(SchemaConformanceAreas, FieldNumbersAndNames) {
    // The capitals are part of the schema and have to stay: renaming Hz to hz would keep the
    // binary form but change the generated accessors and the JSON names. The first three are
    // fields of member messages, the last two are members of containers.
    const std::set<std::string> capitalised = {"LooperDataChanged.LpfFc", "SetLooperHighPassFc.Hz",
                                               "SetLooperLowPassFc.Hz", "MixerMessage.SetMasterLevel",
                                               "LooperMessage.LooperDataChanged"};
    std::set<std::string> foundCapitalised;
    for (const Descriptor* message : halfSchema().messages) {
        SCOPED_TRACE(message->full_name());
        // Collected first and sorted afterwards, because declaration order may differ from number
        // order.
        std::vector<int> numbers;
        for (int i = 0; i < message->field_count(); ++i) {
            const FieldDescriptor* field = message->field(i);
            numbers.push_back(field->number());
            // The cast is required, since std::isupper is undefined for a negative char. Reading
            // the first character is fine because a protobuf field name is never empty.
            if (std::isupper(static_cast<unsigned char>(field->name()[0]))) {
                // Gathered over all messages and compared once after the loop, so a new
                // capitalised name and one that has lost its capital are both reported.
                foundCapitalised.insert(message->full_name() + "." + field->name());
            }
        }
        // ChannelDisplayState yields 1 to 6, then 10, 7, 8, 9 and 11; sorted, these are 1 to 11.
        // SettingsMessage likewise becomes 1 to 93 although 90 is declared right after 80.
        std::sort(numbers.begin(), numbers.end());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            // After sorting, place i has to hold i + 1, so a gap shows as a mismatch from that
            // place on: 1, 2, 4 fails at i = 2, where 3 is expected. A message without fields,
            // such as the settings scope, passes without a comparison.
            EXPECT_EQ(numbers[i], static_cast<int>(i) + 1);
        }
    }
    EXPECT_EQ(foundCapitalised, capitalised);
}

} // namespace
