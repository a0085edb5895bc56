// The setlists and songs areas without threads: each handler with its real interface, a task
// queue drained by the test and a captured send path.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "SetlistMessage.pb.h"
#include "SongMessage.pb.h"
#include "source/Handlers/SetlistsHandler.h"
#include "source/Handlers/SongsHandler.h"
#include "source/Interfaces/SetlistsInterface.h"
#include "source/Interfaces/SongsInterface.h"

namespace vlx {
// EventLog texts of the list entries.
inline std::string toText(const SetlistListEntry& e) {
    // These overloads sit in the namespace of the entry types so that argument-dependent lookup
    // finds them from the log's templates. The name comes out in quotes: slot 2 named X gives
    // 2:"X".
    return areatest::toText(e.setlistSlot) + ":" + areatest::toText(e.setlistName);
}
inline std::string toText(const SetlistChangedListEntry& e) {
    return areatest::toText(e.setlistSlot) + ":" + areatest::toText(e.setlistName);
}
inline std::string toText(const SetlistSongListEntry& e) {
    // Only the song slot is printed, because the setlist slot is an argument of the signal itself:
    // setlistSongListReceived(3, [5, 2]).
    return areatest::toText(e.songSlot);
}
inline std::string toText(const SetlistSongChangedListEntry& e) {
    // Setlist slot, place in the setlist, then the song now there: 2/4=7 is song 7 at place 4 of
    // setlist 2.
    return std::to_string(e.setlistSlot) + "/" + std::to_string(e.setlistSongSlot) + "=" + std::to_string(e.songSlot);
}
inline std::string toText(const SetlistSongRemovedListEntry& e) {
    return std::to_string(e.setlistSlot) + "/" + std::to_string(e.setlistSongSlot);
}
inline std::string toText(const SongListEntry& e) {
    // Slot, name, notes, tempo switch and tempo, as in 0:"A","n",true,95. Fields the record leaves
    // out show as "", false or 0.
    return std::to_string(e.songSlot) + ":" + areatest::toText(e.songName) + "," + areatest::toText(e.songNotes) +
           "," + areatest::toText(e.songBpmActive) + "," + areatest::toText(e.songBpm);
}
inline std::string toText(const SongChangedListEntry& e) {
    return std::to_string(e.songSlot) + ":" + areatest::toText(e.songName) + "," + areatest::toText(e.songNotes) +
           "," + areatest::toText(e.songBpmActive) + "," + areatest::toText(e.songBpm);
}
// Shared tail of the two song preset texts, so a list entry and a changed entry print their common
// fields alike. An example is full 9 s2 "L" 1/2 "S": user preset 9, scene slot 2, the label, the
// active and inactive colour numbers, and the scene name.
inline std::string presetText(bool empty, std::uint32_t user, SceneSlot scene, const std::string& label, RgbColor on,
                              RgbColor off, const std::string& sceneName) {
    // The std::string conversion is needed because the conditional yields a const char*, which
    // cannot be added to another literal.
    return std::string(empty ? "empty" : "full") + " " + std::to_string(user) + " s" +
           areatest::toText(scene) + " " + areatest::toText(label) + " " + areatest::toText(on) + "/" +
           areatest::toText(off) + " " + areatest::toText(sceneName);
}
inline std::string toText(const SongPresetListEntry& e) {
    // No place number is printed; the position in the list stands for it.
    return presetText(e.empty, e.userPresetSlot, e.presetSceneSlot, e.footswitchLabel, e.footswitchColor,
                      e.footswitchColorInactive, e.presetSceneName);
}
inline std::string toText(const SongPresetChangedListEntry& e) {
    // A changed entry can concern any song and place, so both come first, as in 1/4 before the
    // shared text.
    return std::to_string(e.songSlot) + "/" + std::to_string(e.songPresetSlot) + " " +
           presetText(e.empty, e.userPresetSlot, e.presetSceneSlot, e.footswitchLabel, e.footswitchColor,
                      e.footswitchColorInactive, e.presetSceneName);
}
} // namespace vlx

namespace {

using areatest::Envelope;
using Strings = std::vector<std::string>;

// Area fixture whose log records the setlist signals under their member names. The signals are
// hooked up in the constructor, before a test can deliver a message, and an expectation of an
// empty log covers just the signals watched here. A newly added signal therefore needs its own
// WATCH line.
struct SetlistsArea : areatest::AreaFixture<vlx::SetlistsInterface, vlx::SetlistsHandler> {
    SetlistsArea() {
// One argument serves as both the member and its text, so a logged name cannot drift from the
// signal it belongs to.
#define WATCH(name) log.watch(interface.name, #name)
        WATCH(setlistListReceived);
        WATCH(setlistAdded);
        WATCH(setlistMoved);
        WATCH(setlistRemoved);
        WATCH(setlistChanged);
        WATCH(setlistSongListReceived);
        WATCH(setlistSongAdded);
        WATCH(setlistSongMoved);
        WATCH(setlistSongChanged);
        WATCH(setlistSongRemoved);
        WATCH(addSetlistFailed);
        WATCH(moveSetlistFailed);
        WATCH(removeSetlistFailed);
        WATCH(renameSetlistFailed);
        WATCH(addSetlistSongFailed);
        WATCH(moveSetlistSongFailed);
        WATCH(removeSetlistSongFailed);
#undef WATCH
    }
};

// The same arrangement for the songs area, with its own definition of the macro because the
// previous one ends with the setlists fixture.
struct SongsArea : areatest::AreaFixture<vlx::SongsInterface, vlx::SongsHandler> {
    SongsArea() {
#define WATCH(name) log.watch(interface.name, #name)
        WATCH(songListReceived);
        WATCH(songAdded);
        WATCH(songMoved);
        WATCH(songRemoved);
        WATCH(songChanged);
        WATCH(songPresetListReceived);
        WATCH(songPresetAssigned);
        // No case expects this signal. It is watched so that the songPresetMoved case can show
        // that the message raises nothing.
        WATCH(songPresetMoved);
        WATCH(songPresetSwapped);
        WATCH(songPresetChanged);
        WATCH(songBpmReceived);
        WATCH(loadNextSongReceived);
        WATCH(loadPrevSongReceived);
        WATCH(songPresetFootswitchColorActiveChanged);
        WATCH(songPresetFootswitchColorInactiveChanged);
        WATCH(addSongFailed);
        WATCH(moveSongFailed);
        WATCH(removeSongFailed);
        WATCH(renameSongFailed);
        WATCH(setSongNotesFailed);
        WATCH(assignSongPresetFailed);
        WATCH(swapSongPresetFailed);
        WATCH(clearSongPresetFailed);
        WATCH(setSongBpmFailed);
        WATCH(setSongBpmActiveFailed);
        // This signal and the next two carry the error number in their names; the receive cases
        // pair them with errors 12, 13 and 14.
        WATCH(songError12);
        WATCH(songError13);
        WATCH(songError14);
#undef WATCH
    }
};

// One outgoing request: a label for the failure trace, the call to make, and the protobuf text of
// the message expected on the send path. Being a template on the interface, it lets the generic
// lambdas in both tables become a std::function for the right type.
template <typename Interface> struct RequestCase {
    const char* name;
    std::function<void(Interface&)> call;
    const char* sent;
};

// One incoming message in protobuf text form and the log lines it must cause, in order. An empty
// list means the message must be dropped without a signal.
struct ReceiveCase {
    std::string received;
    Strings raised;
};

// Runs every setlist request against its own fixture and checks it in two stages: nothing is sent
// by the call itself, and running the queued tasks sends exactly the one expected message.
TEST(SetlistsArea, EachRequestQueuesOneTaskThatSendsItsMember) {
    const std::vector<RequestCase<vlx::SetlistsInterface>> requests = {
        {"getSetlistList", [](auto& s) { s.getSetlistList(); }, "setlistListRequest { dummy: true }"},
        {"addSetlist", [](auto& s) { s.addSetlist("Gig"); }, "addSetlist { setlistName: \"Gig\" }"},
        {"moveSetlist", [](auto& s) { s.moveSetlist(2, 1); }, "moveSetlist { oldSetlistSlot: 2 newSetlistSlot: 1 }"},
        {"removeSetlist", [](auto& s) { s.removeSetlist(3); }, "removeSetlist { setlistSlot: 3 }"},
        {"renameSetlist", [](auto& s) { s.renameSetlist(2, "abc"); },
         "renameSetlist { setlistSlot: 2 setlistName: \"abc\" }"},
        {"getSetlistSongList", [](auto& s) { s.getSetlistSongList(1); }, "setlistSongListRequest { setlistSlot: 1 }"},
        {"addSetlistSong", [](auto& s) { s.addSetlistSong(1, 7); }, "addSetlistSong { setlistSlot: 1 songSlot: 7 }"},
        {"moveSetlistSong", [](auto& s) { s.moveSetlistSong(1, 2, 4); },
         "moveSetlistSong { setlistSlot: 1 oldSetlistSongSlot: 2 newSetlistSongSlot: 4 }"},
        {"removeSetlistSong", [](auto& s) { s.removeSetlistSong(1, 5); },
         "removeSetlistSong { setlistSlot: 1 setlistSongSlot: 5 }"},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request.name);
        // A new area per case keeps queued tasks, sent messages and log lines from carrying over
        // into the next one.
        SetlistsArea area;
        request.call(area.interface);
        // Must come before runTasks, or a request that sent directly from the caller's thread
        // would go unnoticed.
        EXPECT_TRUE(area.sentTexts().empty()) << "sent before the worker ran the task";
        area.runTasks();
        // Comparing with a one-element list also catches a request that sends twice.
        EXPECT_EQ(area.sentTexts(), Strings{request.sent});
        // Making a request raises no signal by itself; signals are left to the device's messages.
        EXPECT_EQ(area.log.take(), Strings{});
    }
}

// Feeds device messages in and compares the complete log, so a wrong signal, a wrong argument or
// an extra signal fails the case.
TEST(SetlistsArea, EachDeviceMessageRaisesItsSignal) {
    // The records of the list response carry no slot, so their entries print slot 0 and the order
    // gives the place; a record without a name stays in the list as "". Changed and removed
    // entries keep the order of the message, as in [1/5, 1/2], and are not sorted. Errors 1 to 7
    // each have a signal, while 0 and 8, just outside that range, have none.
    const std::vector<ReceiveCase> cases = {
        {"setlistListResponse { dummy: true record { setlistName: \"A\" } record { } record { setlistName: \"C\" } }",
         {"setlistListReceived([0:\"A\", 0:\"\", 0:\"C\"])"}},
        {"setlistListResponse { }", {"setlistListReceived([])"}},
        {"setlistAdded { setlistName: \"D\" }", {"setlistAdded(\"D\")"}},
        {"setlistChanged { record { setlistSlot: 2 setlistName: \"X\" } record { setlistSlot: 1 setlistName: \"Y\" } }",
         {"setlistChanged([2:\"X\", 1:\"Y\"])"}},
        {"setlistMoved { oldSetlistSlot: 1 newSetlistSlot: 3 }", {"setlistMoved(1, 3)"}},
        {"setlistRemoved { setlistSlot: 2 }", {"setlistRemoved(2)"}},
        {"setlistSongListResponse { setlistSlot: 3 record { songSlot: 5 } record { songSlot: 2 } }",
         {"setlistSongListReceived(3, [5, 2])"}},
        {"setlistSongListResponse { setlistSlot: 2 }", {"setlistSongListReceived(2, [])"}},
        {"setlistSongAdded { setlistSlot: 1 songSlot: 9 }", {"setlistSongAdded(1, 9)"}},
        {"setlistSongChanged { dummy: true record { setlistSlot: 2 setlistSongSlot: 4 songSlot: 7 } }",
         {"setlistSongChanged([2/4=7])"}},
        {"setlistSongMoved { setlistSlot: 1 oldSetlistSongSlot: 2 newSetlistSongSlot: 4 }",
         {"setlistSongMoved(1, 2, 4)"}},
        {"setlistSongRemoved { record { setlistSlot: 1 setlistSongSlot: 5 } record { setlistSlot: 1 setlistSongSlot: 2 "
         "} }",
         {"setlistSongRemoved([1/5, 1/2])"}},
        {"setlistError { error: 1 }", {"addSetlistFailed()"}},
        {"setlistError { error: 2 }", {"moveSetlistFailed()"}},
        {"setlistError { error: 3 }", {"removeSetlistFailed()"}},
        {"setlistError { error: 4 }", {"renameSetlistFailed()"}},
        {"setlistError { error: 5 }", {"addSetlistSongFailed()"}},
        {"setlistError { error: 6 }", {"moveSetlistSongFailed()"}},
        {"setlistError { error: 7 }", {"removeSetlistSongFailed()"}},
        {"setlistError { error: 0 }", {}},
        {"setlistError { error: 8 }", {}},
        // Request kinds from the device and an empty container are dropped.
        {"addSetlist { setlistName: \"x\" }", {}},
        {"setlistSongListRequest { setlistSlot: 1 }", {}},
        {"", {}},
    };
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.received);
        SetlistsArea area;
        area.receive(c.received);
        EXPECT_EQ(area.log.take(), c.raised);
        // Receiving must not trigger an answer or a follow-up request, not even for an error or a
        // dropped message.
        EXPECT_TRUE(area.sentTexts().empty());
    }
}

// The songs counterpart of the setlist request test, with the same two stages. It also pins the
// numbers that colours and scene slots have in the sent message.
TEST(SongsArea, EachRequestQueuesOneTaskThatSendsItsMember) {
    using vlx::RgbColor;
    using vlx::SceneSlot;
    // Colours go out as their enum numbers, so RedFull is 3 and NotSet is 20, not 0. The
    // assignSongPreset overload without a scene argument still sends presetSceneSlot, with the
    // value 8. The order of the call's arguments differs from that of the message fields, so the
    // different numbers 1, 2, 17 and 3 reveal a mix-up.
    const std::vector<RequestCase<vlx::SongsInterface>> requests = {
        {"getSongList", [](auto& s) { s.getSongList(); }, "songListRequest { dummy: true }"},
        {"addSong", [](auto& s) { s.addSong("Intro"); }, "addSong { songName: \"Intro\" }"},
        {"moveSong", [](auto& s) { s.moveSong(3, 1); }, "moveSong { oldSongSlot: 3 newSongSlot: 1 }"},
        {"removeSong", [](auto& s) { s.removeSong(2); }, "removeSong { songSlot: 2 }"},
        {"renameSong", [](auto& s) { s.renameSong(2, "Outro"); }, "renameSong { songSlot: 2 songName: \"Outro\" }"},
        {"getSongPresetList", [](auto& s) { s.getSongPresetList(4); }, "songPresetListRequest { songSlot: 4 }"},
        {"assignSongPreset",
         [](auto& s) { s.assignSongPreset(1, 2, 17, SceneSlot{3}, "Verse", RgbColor::RedFull, RgbColor::Dim); },
         "assignSongPreset { songSlot: 1 songPresetSlot: 2 userPresetSlot: 17 footswitchLabel: \"Verse\" "
         "footswitchColor: 3 presetSceneSlot: 3 footswitchColorInactive: 19 }"},
        {"assignSongPreset on the base scene",
         [](auto& s) { s.assignSongPreset(1, 6, 4, "Solo", RgbColor::BlueFull, RgbColor::NotSet); },
         "assignSongPreset { songSlot: 1 songPresetSlot: 6 userPresetSlot: 4 footswitchLabel: \"Solo\" "
         "footswitchColor: 13 presetSceneSlot: 8 footswitchColorInactive: 20 }"},
        {"swapSongPreset", [](auto& s) { s.swapSongPreset(1, 2, 5); },
         "swapSongPreset { songSlot: 1 songPresetSlotA: 2 songPresetSlotB: 5 }"},
        {"clearSongPreset", [](auto& s) { s.clearSongPreset(1, 3); }, "clearSongPreset { songSlot: 1 songPresetSlot: 3 }"},
        {"setSongNotes", [](auto& s) { s.setSongNotes(2, "capo 2"); },
         "songNotes { songSlot: 2 songNotes: \"capo 2\" }"},
        {"setSongBpmActive", [](auto& s) { s.setSongBpmActive(2, true); },
         "setSongBpmActive { songSlot: 2 active: true }"},
        {"getSongBpm", [](auto& s) { s.getSongBpm(2); }, "songBpmRequest { songSlot: 2 }"},
        {"setSongPresetFootswitchColorActive",
         [](auto& s) { s.setSongPresetFootswitchColorActive(1, 2, RgbColor::GreenFull); },
         "setSongPresetFootswitchColorActive { songSlot: 1 songPresetSlot: 2 value: 9 }"},
        {"setSongPresetFootswitchColorInactive",
         [](auto& s) { s.setSongPresetFootswitchColorInactive(1, 2, RgbColor::GreenDimmed); },
         "setSongPresetFootswitchColorInactive { songSlot: 1 songPresetSlot: 2 value: 10 }"},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request.name);
        // Built anew for each request, as the sent texts are compared as a whole list.
        SongsArea area;
        request.call(area.interface);
        // Shows that the call has only queued its work so far.
        EXPECT_TRUE(area.sentTexts().empty()) << "sent before the worker ran the task";
        area.runTasks();
        EXPECT_EQ(area.sentTexts(), Strings{request.sent});
        EXPECT_EQ(area.log.take(), Strings{});
    }
}

// The songs counterpart of the setlist receive test, including the messages and error numbers that
// must raise nothing.
TEST(SongsArea, EachDeviceMessageRaisesItsSignal) {
    // The songPresetAssigned signal gives the scene slot and scene name before the label and
    // colours, unlike the message. An originatorId in a colour message is not passed on. In
    // songPresetChanged an empty record keeps the plain field defaults and prints s0, whereas the
    // padding of a song preset list prints s8. The error numbers have a gap: 6 raises nothing
    // although 5 and 7 do, as do 0 and 15 at the ends.
    const std::vector<ReceiveCase> cases = {
        {"songListResponse { dummy: true record { songName: \"A\" songNotes: \"n\" songBpmActive: true songBpm: 95 } "
         "record { songName: \"B\" } }",
         {"songListReceived([0:\"A\",\"n\",true,95, 0:\"B\",\"\",false,0])"}},
        {"songListResponse { }", {"songListReceived([])"}},
        {"songAdded { songName: \"New\" }", {"songAdded(\"New\")"}},
        {"songChanged { record { songSlot: 3 songName: \"C\" songNotes: \"x\" songBpm: 120 } }",
         {"songChanged([3:\"C\",\"x\",false,120])"}},
        {"songMoved { oldSongSlot: 1 newSongSlot: 2 }", {"songMoved(1, 2)"}},
        {"songRemoved { songSlot: 4 }", {"songRemoved(4)"}},
        {"songPresetAssigned { songSlot: 1 songPresetSlot: 2 userPresetSlot: 3 footswitchLabel: \"L\" "
         "footswitchColor: 5 presetSceneSlot: 6 presetSceneName: \"Scene\" footswitchColorInactive: 7 }",
         {"songPresetAssigned(1, 2, 3, 6, \"Scene\", \"L\", 5, 7)"}},
        {"songPresetChanged { record { isEmpty: false songSlot: 1 songPresetSlot: 4 userPresetSlot: 9 "
         "footswitchLabel: \"L\" footswitchColor: 1 presetSceneSlot: 2 presetSceneName: \"S\" "
         "footswitchColorInactive: 2 } record { isEmpty: true songSlot: 1 songPresetSlot: 5 } }",
         {"songPresetChanged([1/4 full 9 s2 \"L\" 1/2 \"S\", 1/5 empty 0 s0 \"\" 0/0 \"\"])"}},
        {"songPresetSwapped { songSlot: 2 songPresetSlotA: 1 songPresetSlotB: 6 }", {"songPresetSwapped(2, 1, 6)"}},
        {"songBpmResponse { songSlot: 2 songBpm: 97.5 }", {"songBpmReceived(2, 97.5)"}},
        {"loadNextSong { }", {"loadNextSongReceived()"}},
        {"loadPrevSong { }", {"loadPrevSongReceived()"}},
        {"songPresetFootswitchColorActiveChanged { songSlot: 1 songPresetSlot: 3 value: 11 originatorId: 4 }",
         {"songPresetFootswitchColorActiveChanged(1, 3, 11)"}},
        {"songPresetFootswitchColorInactiveChanged { songSlot: 1 songPresetSlot: 3 value: 12 }",
         {"songPresetFootswitchColorInactiveChanged(1, 3, 12)"}},
        {"songError { error: 1 }", {"addSongFailed()"}},
        {"songError { error: 2 }", {"moveSongFailed()"}},
        {"songError { error: 3 }", {"removeSongFailed()"}},
        {"songError { error: 4 }", {"renameSongFailed()"}},
        {"songError { error: 5 }", {"assignSongPresetFailed()"}},
        {"songError { error: 7 }", {"swapSongPresetFailed()"}},
        {"songError { error: 8 }", {"clearSongPresetFailed()"}},
        {"songError { error: 9 }", {"setSongNotesFailed()"}},
        {"songError { error: 10 }", {"setSongBpmFailed()"}},
        {"songError { error: 11 }", {"setSongBpmActiveFailed()"}},
        {"songError { error: 12 }", {"songError12()"}},
        {"songError { error: 13 }", {"songError13()"}},
        {"songError { error: 14 }", {"songError14()"}},
        {"songError { error: 0 }", {}},
        {"songError { error: 6 }", {}},
        {"songError { error: 15 }", {}},
        // songPresetMoved is dropped like the request kinds.
        {"songPresetMoved { songSlot: 1 oldSongPresetSlot: 1 newSongPresetSlot: 2 }", {}},
        {"addSong { songName: \"x\" }", {}},
        {"", {}},
    };
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.received);
        SongsArea area;
        area.receive(c.received);
        // Comparing with an empty list is what proves that a message was dropped.
        EXPECT_EQ(area.log.take(), c.raised);
        EXPECT_TRUE(area.sentTexts().empty());
    }
}

// A song preset list is passed on with six places however many records arrive: missing ones are
// filled with empty entries and surplus ones are cut off.
TEST(SongsArea, SongPresetListAlwaysHasSixPlaces) {
    // Builds the given number of records as message text. For 0 it returns an empty string, which
    // leaves a response with just the song slot.
    auto records = [&](int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) {
            // User preset and label both follow the index, so record 2 has preset 2 and label
            // "L2", and a shifted or swapped place shows up in the text.
            std::string r = "record { userPresetSlot: " + std::to_string(i) + " footswitchLabel: \"L" +
                            std::to_string(i) + "\" presetSceneSlot: 1 footswitchColor: 3 presetSceneName: \"S\" "
                            "footswitchColorInactive: 4 } ";
            text += r;
        }
        return text;
    };
    // Text of a filled-in place: user preset 0, no label or scene name, colours 0, but scene slot
    // 8, the value also sent when a preset is assigned without a scene.
    const std::string empty = "empty 0 s8 \"\" 0/0 \"\"";
    // Expected text of record i; it must agree with the fixed values in the record builder, scene
    // 1 and colours 3 and 4.
    auto full = [](int i) { return "full " + std::to_string(i) + " s1 \"L" + std::to_string(i) + "\" 3/4 \"S\""; };
    struct Case {
        int records;
        std::string expected;
    };
    // The counts cover no records, some, exactly six and too many. With 2 records, places 1 and 2
    // are full and the other four empty.
    const std::vector<Case> cases = {
        {0, "[" + empty + ", " + empty + ", " + empty + ", " + empty + ", " + empty + ", " + empty + "]"},
        {2, "[" + full(1) + ", " + full(2) + ", " + empty + ", " + empty + ", " + empty + ", " + empty + "]"},
        {6, "[" + full(1) + ", " + full(2) + ", " + full(3) + ", " + full(4) + ", " + full(5) + ", " + full(6) + "]"},
        // A seventh place has nowhere to go and is ignored.
        {8, "[" + full(1) + ", " + full(2) + ", " + full(3) + ", " + full(4) + ", " + full(5) + ", " + full(6) + "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        SongsArea area;
        // The closing brace completes the message text that the record builder leaves open.
        area.receive("songPresetListResponse { songSlot: 4 " + records(c.records) + "}");
        // Expects a single signal with the song slot and all six places, so padding must not
        // arrive as separate signals.
        EXPECT_EQ(area.log.take(), Strings{"songPresetListReceived(4, " + c.expected + ")"});
    }
}

} // namespace
