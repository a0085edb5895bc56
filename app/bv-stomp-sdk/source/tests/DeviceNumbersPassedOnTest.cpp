// The enumeration numbers that the device's reports carry and the SDK passes on as they come,
// end to end through a core object: each report goes over the in-memory pipe with numbers the
// SDK's enumerations have no name for (the first past the names, 2^31 - 1 or 2^31, 2^32 - 1),
// and its notification must carry those numbers and the rest of the report unchanged. Where a
// model takes the report (the scene names, the loaded scene, the preset document), what it holds
// afterwards is read back through the interface.

#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "AreaTestSupport.h"
#include "source/Builders/PresetBuilders.h"
#include "source/Core/BrevikStomp.h"

namespace {

using areatest::Envelope;
using linktest::lz4Block;
using Json = nlohmann::json;
using Strings = std::vector<std::string>;

// A notification argument as text. Enumerations show as the 32 bits the wire carried (an
// enumeration with a signed underlying type included), so an unchanged number reads the same
// as in the report.
template <typename T> std::string text(const T& value) {
    // A value of -1 comes out of this cast as 4294967295, which is how the looper function's
    // switch type reads in the last test.
    if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::uint32_t>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        // Spelled out because a stream would print 1 or 0, which could not be told from a number.
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::string>) {
        // The quotes make an empty string visible as "" in the expected lines. Nothing inside is
        // escaped, so JSON text keeps its own bare quotes.
        return "\"" + value + "\"";
    } else {
        // Integers print in full, floating-point values with the stream's default of six
        // significant digits: 0.5 stays 0.5 and 8000 stays 8000.
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

// This overload and those below must be declared ahead of Device. Its watch template calls text on
// a dependent type, and argument-dependent lookup does not search this unnamed namespace, so an
// overload declared later would not be found and the call would fall to the generic template,
// which needs a stream operator.
std::string text(const vlx::FootswitchFunction& function) {
    return std::visit(
        [](const auto& record) {
            using Record = std::decay_t<decltype(record)>;
            // These seven members are read from whichever record the variant holds, so each
            // alternative must have them. An on-off function reads as: on-off 99/2147483647 2 link
            // 5 false "Boost".
            std::string line = record.func + " " + text(record.colorA) + "/" + text(record.colorB) + " " +
                               text(record.switchType) + " link " + text(record.linkGroup) + " " +
                               text(record.isActive) + " " + text(record.customLabel);
            // With if constexpr the branch is compiled for the matching record type alone, so the
            // other alternatives need no sceneSlot or looperType. A scene function for slot 9 ends
            // in "scene 9".
            if constexpr (std::is_same_v<Record, vlx::FtswSceneFunction>) {
                line += " scene " + text(record.sceneSlot);
            } else if constexpr (std::is_same_v<Record, vlx::FtswLooperFunction>) {
                line += " looper " + text(record.looperType);
            }
            return line;
        },
        function);
}

std::string text(const vlx::ExpressionPedalFunction& function) {
    // The text is the function's name alone: a pedal function sent as midi with channel 3 reads as
    // midi. The lambda returns the name by value, and std::visit needs that same return type for
    // each alternative.
    return std::visit([](const auto& record) { return record.func; }, function);
}

std::string text(const vlx::LooperData& data) {
    // The seven values are joined like separate arguments, so a notification with this one
    // structure reads as looperDataChanged(0.5, 90, 8000, 4, 6, 2, 3).
    return text(data.volume) + ", " + text(data.highPassFc) + ", " + text(data.lowPassFc) + ", " +
           text(data.position) + ", " + text(data.state) + ", " + text(data.speed) + ", " + text(data.direction);
}

// A template because the entries of a song's preset list and those of a change list are separate
// types with these same member names. The song and place numbers are not part of it; the handlers
// put them in front where the notification has them.
template <typename Entry> std::string placeText(const Entry& place) {
    return text(place.empty) + " " + text(place.userPresetSlot) + " scene " + text(place.presetSceneSlot) + " " +
           text(place.presetSceneName) + " " + text(place.footswitchLabel) + " " + text(place.footswitchColor) + "/" +
           text(place.footswitchColorInactive);
}

// A connected core whose notifications are written down as lines of text. The constructor
// subscribes to the signals, and receive hands over one report and returns the lines it raised, in
// the order they came. The handlers capture this, so a Device must stay where it was constructed.
struct Device {
    Device() {
        // Connecting comes before the subscriptions, so notifications raised during this call
        // leave no lines in the first test result.
        link.connect();
        vlx::BrevikStomp& core = *link.core;
        // A result can show just the signals subscribed to in this constructor. An empty result
        // therefore means that none of these was raised, not that the core did nothing. The name
        // given here is the start of the expected line, so both must change together.
        watch(core.looperInterface.bvsLooperPositionChanged, "bvsLooperPositionChanged");
        watch(core.looperInterface.looperDataChanged, "looperDataChanged");
        watch(core.mixerInterface.globalUserEqSaved, "globalUserEqSaved");
        watch(core.mixerInterface.globalUserEqSet, "globalUserEqSet");
        vlx::SettingsInterface& settings = core.settingsInterface;
        watch(settings.midiMappingChanged, "midiMappingChanged");
        watch(settings.midiOutThruMergeChanged, "midiOutThruMergeChanged");
        watch(settings.midiReceiveChannelChanged, "midiReceiveChannelChanged");
        watch(settings.midiReceiveClockChanged, "midiReceiveClockChanged");
        watch(settings.midiReceiveControlChangeChanged, "midiReceiveControlChangeChanged");
        watch(settings.midiReceivePresetChangeChanged, "midiReceivePresetChangeChanged");
        watch(settings.midiSendClockChanged, "midiSendClockChanged");
        watch(settings.midiSendPresetChangeChanged, "midiSendPresetChangeChanged");
        watch(settings.midiChannelNameChanged, "midiChannelNameChanged");
        vlx::PresetInterface& presets = core.presetInterface;
        watch(presets.presetLoaded, "presetLoaded");
        watch(presets.exportPresetResponse, "exportPresetResponse");
        watch(presets.importPresetResponse, "importPresetResponse");
        watch(presets.importPresetFailed, "importPresetFailed");
        watch(presets.presetFootswitchColorActiveChanged, "presetFootswitchColorActiveChanged");
        watch(presets.presetFootswitchColorInactiveChanged, "presetFootswitchColorInactiveChanged");
        watch(presets.footswitchLinkGroupSet, "footswitchLinkGroupSet");
        watch(presets.footswitchEffectsStateChanged, "footswitchEffectsStateChanged");
        watch(presets.footswitchAssignmentChanged, "footswitchAssignmentChanged");
        watch(presets.footswitchAssignmentCleared, "footswitchAssignmentCleared");
        watch(presets.expPedalAssignmentAdded, "expPedalAssignmentAdded");
        watch(presets.expPedalAssignmentChanged, "expPedalAssignmentChanged");
        watch(presets.expPedalAssignmentRemoved, "expPedalAssignmentRemoved");
        watch(presets.sceneLoaded, "sceneLoaded");
        watch(presets.sceneCreated, "sceneCreated");
        watch(presets.sceneNameChanged, "sceneNameChanged");
        watch(presets.sceneMoved, "sceneMoved");
        // The signal hands over the whole chain, so this handler picks out the two colours and
        // logs them under a name of its own, presetColours.
        connections.emplace_back(presets.signalChainUpdated.connect([this](const vlx::SignalChain& chain, bool) {
            events.push_back("presetColours(" + text(chain.presetFootswitchColorActive) + ", " +
                             text(chain.presetFootswitchColorInactive) + ")");
        }));
        // Logs the functions of the first footswitch in their order, separated by semicolons. The
        // other footswitches are not logged, and an empty first list would read as footswitch0().
        connections.emplace_back(
            presets.footswitchAssignmentsChanged.connect([this](const vlx::FootswitchAssignments& assignments) {
                std::string line;
                for (const vlx::FootswitchFunction& function : assignments.getAssignments()[0]) {
                    line += (line.empty() ? "" : "; ") + text(function);
                }
                events.push_back("footswitch0(" + line + ")");
            }));
        vlx::SongsInterface& songs = core.songsInterface;
        watch(songs.songPresetAssigned, "songPresetAssigned");
        watch(songs.songPresetFootswitchColorActiveChanged, "songPresetFootswitchColorActiveChanged");
        watch(songs.songPresetFootswitchColorInactiveChanged, "songPresetFootswitchColorInactiveChanged");
        // One line is logged per changed place, not per notification, so a report with two records
        // is expected as two lines. A notification with an empty list would leave no line.
        connections.emplace_back(songs.songPresetChanged.connect([this](const vlx::SongPresetChangedList& places) {
            for (const vlx::SongPresetChangedListEntry& place : places) {
                events.push_back("songPresetChanged(" + text(place.songSlot) + ", " + text(place.songPresetSlot) +
                                 ", " + placeText(place) + ")");
            }
        }));
        // The song slot comes once for the whole list and is repeated on the line of each place.
        connections.emplace_back(
            songs.songPresetListReceived.connect([this](unsigned int songSlot, const vlx::SongPresetList& places) {
                for (const vlx::SongPresetListEntry& place : places) {
                    events.push_back("songPresetListReceived(" + text(songSlot) + ", " + placeText(place) + ")");
                }
            }));
    }

    template <typename... Args> void watch(vlx::Signal<void(Args...)>& signal, std::string name) {
        // The name is captured by copy because the handler stays connected after watch has
        // returned.
        connections.emplace_back(signal.connect([this, name](Args... args) {
            std::string line = name + "(";
            // Empty before the first argument and a comma from then on: the arguments 20 and 5
            // give "(20, 5)", and a signal without arguments would give "()".
            std::string separator;
            ((line += separator + text(std::decay_t<Args>(args)), separator = ", "), ...);
            events.push_back(line + ")");
        }));
    }

    // The lines are collected after the two turns, when the handlers have had their chance to run.
    // The exchange leaves the list empty, so each result starts afresh; a line logged between two
    // calls would show up in the later one.
    Strings receive(const Envelope& envelope) {
        link.deliver(envelope);
        link.turns(2);
        return std::exchange(events, {});
    }
    Strings receive(const std::string& report) {
        // A report that does not parse fails the test and shows its text, but the call goes on and
        // delivers what is in the envelope. The check is EXPECT because ASSERT would need a
        // function that returns void.
        Envelope envelope;
        EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(report, &envelope)) << report;
        return receive(envelope);
    }
    // For the builders, which return an owned envelope. It lives until the inner call has
    // returned.
    Strings receive(std::unique_ptr<Envelope> envelope) { return receive(*envelope); }

    // Members are destroyed in reverse order, so the connections go first, while the list their
    // handlers write to and the core that owns the signals still exist. Keep connections last.
    areatest::PipeCore link;
    Strings events;
    std::vector<vlx::ScopedConnection> connections;
};

// A report in protobuf text format and the lines it must raise. The comparison is exact, so order
// counts and an extra notification fails the case.
struct PassCase {
    const char* report;
    Strings raised;
};

void expectPassedOn(const std::vector<PassCase>& cases) {
    // One device takes the reports of a table in turn, so what an earlier report left in the
    // models still stands for the later ones.
    Device device;
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(device.receive(std::string(c.report)), c.raised);
    }
}

TEST(DeviceNumbersPassedOn, LooperPlacesAndStates) {
    // The volume is the one value here that is converted on its way: -20 dB is notified as 0.5 and
    // 0 dB as 1. The numbers of the position, state, speed and direction come through as sent,
    // 2147483648 included.
    expectPassedOn({
        {"looperMessage { looperPositionChanged { position: 4 } }", {"bvsLooperPositionChanged(4)"}},
        {"looperMessage { looperPositionChanged { position: 4294967295 } }", {"bvsLooperPositionChanged(4294967295)"}},
        // The volume, the filters, the speed and the direction of the same report apply.
        {"looperMessage { LooperDataChanged { voldB: -20 hpfFc: 90 LpfFc: 8000 positionEnum: 4 stateEnum: 6 "
         "speedEnum: 2 directionEnum: 3 } }",
         {"looperDataChanged(0.5, 90, 8000, 4, 6, 2, 3)"}},
        {"looperMessage { LooperDataChanged { voldB: 0 hpfFc: 100 LpfFc: 7000 positionEnum: 2147483648 stateEnum: "
         "4294967295 speedEnum: 1 directionEnum: 1 } }",
         {"looperDataChanged(1, 100, 7000, 2147483648, 4294967295, 1, 1)"}},
    });
}

TEST(DeviceNumbersPassedOn, UserEqSlotsMidiChannelsTabsAndColours) {
    // Members a report leaves out are notified with their defaults. The MIDI group sends three of
    // its settings, yet eight notifications follow, five of them with 0. In the same way a preset
    // load with just a tab and a preset slot reads as (4294967295, 0, 0, 0, 0, 9, false).
    expectPassedOn({
        {"mixerMessage { userEqSaved { userEqEnum: 4 } }", {"globalUserEqSaved(4)"}},
        {"mixerMessage { userEqSet { userEqEnum: 4294967295 } }", {"globalUserEqSet(4294967295)"}},
        {"settingsMessage { midiReceiveChannel { value: 17 } }", {"midiReceiveChannelChanged(17)"}},
        {"settingsMessage { midiReceiveChannel { value: 4294967295 } }", {"midiReceiveChannelChanged(4294967295)"}},
        // Inside its group the channel is reported with the others.
        {"settingsMessage { midiSettingsResponse { midiReceiveChannel { value: 2147483648 } midiOutThruMerge { "
         "value: 1 } midiSendClock { value: 2 } } }",
         {"midiMappingChanged(0)", "midiOutThruMergeChanged(1)", "midiReceiveChannelChanged(2147483648)",
          "midiReceiveClockChanged(0)", "midiReceiveControlChangeChanged(0)", "midiReceivePresetChangeChanged(0)",
          "midiSendClockChanged(2)", "midiSendPresetChangeChanged(0)"}},
        {"settingsMessage { setMidiChannelName { index: 17 channelName: \"Keys\" } }",
         {"midiChannelNameChanged(17, \"Keys\")"}},
        {"settingsMessage { setMidiChannelName { index: 4294967295 channelName: \"Pads\" } }",
         {"midiChannelNameChanged(4294967295, \"Pads\")"}},
        {"presetMessage { presetLoaded { tabEnum: 7 setlistSlot: 1 setlistSongSlot: 2 songSlot: 3 songPresetSlot: 4 "
         "presetSlot: 5 sync: true } }",
         {"presetLoaded(7, 1, 2, 3, 4, 5, true)"}},
        {"presetMessage { presetLoaded { tabEnum: 4294967295 presetSlot: 9 } }",
         {"presetLoaded(4294967295, 0, 0, 0, 0, 9, false)"}},
        {"presetMessage { presetFootswitchColorActiveChanged { value: 21 originatorId: 2 } }",
         {"presetFootswitchColorActiveChanged(21)"}},
        {"presetMessage { presetFootswitchColorInactiveChanged { value: 4294967295 } }",
         {"presetFootswitchColorInactiveChanged(4294967295)"}},
    });
}

TEST(DeviceNumbersPassedOn, TransferAnswersKeepTheirListAndSlot) {
    Device device;
    const std::string text = R"({"name":"Crunch"})";
    // The JSON travels as an LZ4 block and is notified as the plain text again, followed by the
    // two numbers. Since importPresetFailed is watched as well, a failure raised by either answer
    // would add a line and break the comparison.
    EXPECT_EQ(device.receive(vlx::buildExportPresetResponse(lz4Block(text), 5, 9)),
              Strings{"exportPresetResponse(\"{\"name\":\"Crunch\"}\", 5, 9)"});
    // Ends the import as answered: no failure.
    EXPECT_EQ(device.receive(vlx::buildImportPresetResponse(lz4Block(text), 4294967295u, 2)),
              Strings{"importPresetResponse(\"{\"name\":\"Crunch\"}\", 4294967295, 2)"});
}

// Each event is notified with the numbers as received; the footswitch and pedal models refuse
// what they hold no list for, and the receivers check the numbers before they use them.
TEST(DeviceNumbersPassedOn, FootswitchAndPedalEvents) {
    // The raw string literals leave the backslashes to the protobuf text parser, which turns them
    // into the quotes of the JSON document. The link group report names its group first, but the
    // notification gives the footswitch address first: group 5 at address 20 reads as (20, 5).
    // Members missing from the tuner document read as colour 0, switch type 0, link group 0 and
    // active. Device also listens for the whole assignment lists, and no footswitch0 line is
    // expected from these reports.
    expectPassedOn({
        {"presetMessage { footswitchLinkGroupSet { linkGroup: 5 FootswitchAddress: 20 } }",
         {"footswitchLinkGroupSet(20, 5)"}},
        {"presetMessage { footswitchLinkGroupSet { linkGroup: 4294967295 FootswitchAddress: 2147483648 } }",
         {"footswitchLinkGroupSet(2147483648, 4294967295)"}},
        {"presetMessage { footswitchEffectsStateChanged { footswitchAddress: 4294967295 newIsActive: true } }",
         {"footswitchEffectsStateChanged(4294967295, true)"}},
        {R"(presetMessage { setFootswitchAssignment { footswitchAddress: 20 functionIndex: 5 functionJson: "{\"func\":\"tuner\",\"colorA\":99,\"customLabel\":\"T\"}" } })",
         {"footswitchAssignmentChanged(20, 5, tuner 99/0 0 link 0 true \"T\")"}},
        // A document that cannot be read places the amp-control-1 function all the same.
        {R"(presetMessage { setFootswitchAssignment { footswitchAddress: 2 functionIndex: 1 functionJson: "not json" } })",
         {"footswitchAssignmentChanged(2, 1, ampcontrol1 3/0 0 link 0 true \"\")"}},
        {"presetMessage { clearFootswitchAssignment { footswitchAddress: 20 functionIndex: 4294967295 } }",
         {"footswitchAssignmentCleared(20, 4294967295)"}},
        {R"(presetMessage { expPedalAssignmentAdded { expPedalTypeEnum: 5 expPedalFuncJson: "{\"func\":\"midi\",\"channel\":3}" } })",
         {"expPedalAssignmentAdded(5, midi)"}},
        {R"(presetMessage { expPedalAssignmentChanged { expPedalTypeEnum: 0 functionIndex: 7 functionJson: "{\"func\":\"on-off\"}" } })",
         {"expPedalAssignmentChanged(0, 7, on-off)"}},
        {"presetMessage { expPedalAssignmentRemoved { expPedalTypeEnum: 4294967295 functionIndex: 3 } }",
         {"expPedalAssignmentRemoved(4294967295, 3)"}},
    });
}

TEST(DeviceNumbersPassedOn, SceneSlotsAndTheScenesTheyName) {
    Device device;
    // The scene names and scene-edit flags are read back through this interface, as the
    // notifications do not carry them in full.
    vlx::PresetInterface& presets = device.link.core->presetInterface;
    // A scene created at a slot past the eight still adds its name after the others.
    EXPECT_EQ(device.receive("presetMessage { sceneListResponse { sceneList: \"Verse\" } }"), Strings{});
    EXPECT_EQ(device.receive("presetMessage { sceneCreated { sceneSlot: 9 sceneName: \"Lead\" } }"),
              Strings{"sceneCreated(9, \"Lead\")"});
    EXPECT_EQ(device.receive("presetMessage { sceneCreated { sceneSlot: 4294967295 sceneName: \"Solo\" } }"),
              Strings{"sceneCreated(4294967295, \"Solo\")"});
    // Read before the rename and the move below, so it shows the effect of the creations alone.
    // The slots 9 and 4294967295 leave no gaps: the names stand in order of arrival. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(presets.getSceneList(), (Strings{"Verse", "Lead", "Solo"}));
    // The list holds three names, so neither this slot nor those of the move below has an entry in
    // it. The notifications must still carry the numbers.
    EXPECT_EQ(device.receive("presetMessage { sceneNameSet { sceneSlot: 2147483648 sceneName: \"Bridge\" } }"),
              Strings{"sceneNameChanged(2147483648, \"Bridge\")"});
    EXPECT_EQ(device.receive("presetMessage { sceneMoved { oldSceneSlot: 9 newSceneSlot: 4294967295 } }"),
              Strings{"sceneMoved(9, 4294967295)"});

    // A loaded scene of slot 9 is read and held like one of slots 0 to 7.
    Json scene = {{"sceneName", "Chorus"},
                  {"guitarNodes", Json::object()},
                  {"micNodes", Json::object()},
                  {"splitMix", {{"mixPoints", {{"mix1", Json::object()}}}, {"splitPoints", Json::object()}}},
                  {"fxLoop1SceneEdit", true},
                  {"fxLoop2SceneEdit", false}};
    for (const char* group : {"G1", "G2", "G3", "G4", "G5", "G6", "G7"}) {
        // Json::object() gives an empty object, where a bare pair of braces would give null.
        scene["guitarNodes"][group] = Json::object();
    }
    for (const char* group : {"M1", "M2", "M3", "M4"}) {
        scene["micNodes"][group] = Json::object();
    }
    // The slot in the notification comes from the envelope and the name from the compressed
    // document, so this line shows that both were read.
    EXPECT_EQ(device.receive(vlx::buildSceneLoaded(9, lz4Block(scene.dump()))),
              Strings{"sceneLoaded(9, \"Chorus\")"});
    // The scene has mix1 as an empty object, and its presence is enough for this to be true. The
    // loop flag was sent as true.
    EXPECT_TRUE(presets.getNodeSceneEdit("SplitMix", "mix1"));
    EXPECT_TRUE(presets.getFxLoop1SceneEdit());
}

TEST(DeviceNumbersPassedOn, SongPlacesKeepTheirScenesAndColours) {
    // The preset list report sends two records but six places are notified: the other four are
    // filled in as empty, with preset slot 0, scene 8, no texts and colours 0. An isEmpty left out
    // of a record reads as false. The order of the fields in a report does not matter, as the
    // second change record shows with its scene name at the end.
    expectPassedOn({
        {"songMessage { songPresetAssigned { songSlot: 1 songPresetSlot: 2 userPresetSlot: 3 presetSceneSlot: 9 "
         "presetSceneName: \"S\" footswitchLabel: \"L\" footswitchColor: 21 footswitchColorInactive: 4294967295 } }",
         {"songPresetAssigned(1, 2, 3, 9, \"S\", \"L\", 21, 4294967295)"}},
        // Every record of the change is reported, the one with the odd numbers among them.
        {"songMessage { songPresetChanged { record { songSlot: 1 songPresetSlot: 2 userPresetSlot: 4 "
         "presetSceneSlot: 3 footswitchColor: 5 footswitchColorInactive: 6 } record { isEmpty: true songSlot: 1 "
         "songPresetSlot: 3 userPresetSlot: 7 presetSceneSlot: 2147483648 footswitchLabel: \"X\" footswitchColor: "
         "4294967295 footswitchColorInactive: 21 presetSceneName: \"Y\" } } }",
         {"songPresetChanged(1, 2, false 4 scene 3 \"\" \"\" 5/6)",
          "songPresetChanged(1, 3, true 7 scene 2147483648 \"Y\" \"X\" 4294967295/21)"}},
        {"songMessage { songPresetListResponse { songSlot: 2 record { userPresetSlot: 1 presetSceneSlot: 4294967295 "
         "footswitchColor: 21 } record { userPresetSlot: 2 presetSceneSlot: 1 footswitchColorInactive: 2147483648 } "
         "} }",
         {"songPresetListReceived(2, false 1 scene 4294967295 \"\" \"\" 21/0)",
          "songPresetListReceived(2, false 2 scene 1 \"\" \"\" 0/2147483648)",
          "songPresetListReceived(2, true 0 scene 8 \"\" \"\" 0/0)",
          "songPresetListReceived(2, true 0 scene 8 \"\" \"\" 0/0)",
          "songPresetListReceived(2, true 0 scene 8 \"\" \"\" 0/0)",
          "songPresetListReceived(2, true 0 scene 8 \"\" \"\" 0/0)"}},
        {"songMessage { songPresetFootswitchColorActiveChanged { songSlot: 1 songPresetSlot: 3 value: 21 } }",
         {"songPresetFootswitchColorActiveChanged(1, 3, 21)"}},
        {"songMessage { songPresetFootswitchColorInactiveChanged { songSlot: 1 songPresetSlot: 3 value: 4294967295 } "
         "}",
         {"songPresetFootswitchColorInactiveChanged(1, 3, 4294967295)"}},
    });
}

// The document's numbers are signed 32-bit: 2^31 - 1 is the largest, and every colour, switch
// type, link group, scene and looper type is stored as it stands, the rest of the document with it.
TEST(DeviceNumbersPassedOn, PresetDocumentsKeepTheirColoursAndFootswitchFunctions) {
    // Stored as a JSON null, which stands for each of the five pedal entries in the document
    // below.
    const Json noPedal = nullptr;
    Json ftsw = Json::array();
    // Ten empty lists, one per footswitch. Index 0 is filled next, as it is the one whose
    // functions Device logs.
    for (int footswitch = 0; footswitch < 10; ++footswitch) {
        ftsw.push_back(Json::array());
    }
    // Four kinds of function, two of them incomplete to show the values that stand in for missing
    // members. The scene function reads as colour B 0, switch type 0, link group 0 and active, the
    // looper function as colours 15/0 and not active. The looper's switch type of -1 is logged as
    // 4294967295.
    ftsw[0] = Json::array(
        {{{"func", "on-off"}, {"colorA", 99}, {"colorB", 2147483647}, {"switchType", 2}, {"linkGroup", 5},
          {"customLabel", "Boost"}, {"isActive", false}},
         {{"func", "scene"}, {"sceneSlot", 9}, {"colorA", 21}},
         {{"func", "looper"}, {"looperType", 7}, {"switchType", -1}},
         {{"func", "param"}, {"groupId", "G1"}, {"nodeId", "amp"}, {"parameterId", "gain"}, {"valueType", 1},
          {"valueA", 0.25}, {"valueB", 0.75}, {"colorA", 2147483647}, {"colorB", 21}, {"customLabel", "Gain"},
          {"switchType", 3}, {"isActive", true}, {"linkGroup", 6}}});
    // The two preset colours and the first footswitch list are what the test compares; the other
    // members fill out the preset with plain values. The split and mix points are empty arrays
    // here, while the scene document in the test above has them as objects.
    const Json document = {
        {"audioGraph",
         {{"presetLevel", 0.25},
          {"template", "gtrSeries"},
          {"spillover", false},
          {"splitMix", {{"splitPoints", Json::array()}, {"mixPoints", Json::array()}}},
          {"guitarNodes", Json::object()},
          {"micNodes", Json::object()}}},
        {"ftsw", ftsw},
        {"fxLoop", {{"fxLoop1Enabled", false}, {"fxLoop2Enabled", false}, {"fxLoop1Bypassed", false},
                    {"fxLoop2Bypassed", false}}},
        {"exp", {{"exp1", noPedal}, {"exp2", noPedal}, {"midiExp1", noPedal}, {"midiExp2", noPedal}, {"toe", noPedal}}},
        {"ampControl", {{"ampControl1", false}, {"ampControl2", false}}},
        {"outputMixerSettings",
         {{"instrumentOutput", {{"headphones", true}, {"out1", true}, {"out2", true}}},
          {"comboOutput", {{"headphones", true}, {"out1", true}, {"out2", true}}},
          {"USB12Input", {{"headphones", true}, {"out1", true}, {"out2", true}}}}},
        {"inputImpedanceMode", "auto"},
        {"onLoadMidiMsgs", Json::array()},
        {"presetFootswitchColorActive", 21},
        {"presetFootswitchColorInactive", 2147483647}};
    Device device;
    // One report must raise exactly these two lines in this order, the colours from the signal
    // chain first and the functions of the first footswitch after them.
    EXPECT_EQ(device.receive(vlx::buildCurrentPresetDataChanged(lz4Block(document.dump()), false)),
              (Strings{"presetColours(21, 2147483647)",
                               "footswitch0(on-off 99/2147483647 2 link 5 false \"Boost\"; "
                               "scene 21/0 0 link 0 true \"\" scene 9; "
                               "looper 15/0 4294967295 link 0 false \"\" looper 7; "
                               "param 2147483647/21 3 link 6 true \"Gain\")"}));
}

} // namespace
