// The preset handler's copy of the device's preset lists and favourites: list answers, entry
// changes, moves, additions and removals, with the list signals they raise; the load and
// next-free-slot reports; members the handler does not take. Handler-level, no threads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AreaTestSupport.h"
#include "PresetMessage.pb.h"
#include "source/Handlers/PresetHandler.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {
// Signal argument texts for the event log (found by argument-dependent lookup).
static std::string toText(const PresetDisplayData& entry) {
    // A default-made entry has an empty name, so it prints as just "(20,20)"; that is the text of
    // the placeholder throughout the expected lists.
    return entry.displayName + "(" + std::to_string(entry.activeColor) + "," + std::to_string(entry.inactiveColor) +
           ")";
}
static std::string toText(const PresetSlot& slot) {
    // The list type is cast because std::to_string takes no scoped enum. Slot 2 of list 4 holding
    // B2 with colours 7 and 8 reads "4:2=B2(7,8)".
    return std::to_string(static_cast<unsigned>(slot.listType)) + ":" + std::to_string(slot.slot) + "=" +
           toText(PresetDisplayData{slot.displayName, slot.activeColor, slot.inactiveColor});
}
static std::string toText(const FavoriteSlot& slot) {
    // The favourite slot comes first and the user slot it points at second: "1>7=U7(7,13)" is
    // favourite 1 showing user preset 7.
    return std::to_string(slot.favoriteSlot) + ">" + std::to_string(slot.userSlot) + "=" +
           toText(PresetDisplayData{slot.displayName, slot.activeColor, slot.inactiveColor});
}
} // namespace vlx

namespace {

using Lines = std::vector<std::string>;

std::string listText(const std::vector<vlx::PresetDisplayData>& list) {
    return areatest::toText(list);
}
std::string listText(const std::vector<std::uint32_t>& list) {
    return areatest::toText(list);
}

// The user preset of slot n as the fixture's user list holds it: "Un", colours n and 20 - n.
vlx::PresetDisplayData user(std::uint32_t slot) {
    // The subtraction is unsigned, so slot must not exceed 20 or the second colour wraps round.
    // Slot 3 gives U3(3,17). The two colours are equal only at slot 10, so a swap of them shows up
    // for the other slots.
    return {"U" + std::to_string(slot), slot, 20 - slot};
}

// Gives the tests three handles: the interface whose signals are logged, the preset lists the
// handler works on, and the event log. A test seeds the lists, passes a message to receive() and
// compares the lists and the log as text.
struct PresetListArea : areatest::AreaFixture<vlx::PresetInterface, vlx::PresetHandler> {
    PresetListArea() {
        // The references at the end of the struct are bound before this body runs, so they can be
        // used here. The text given to watch() is the name that stands before the bracket in the
        // expected event lines, so renaming one means changing those lines too.
        events.watch(presets.userPresetListUpdate, "userPresetListUpdate");
        events.watch(presets.factoryPresetListUpdate, "factoryPresetListUpdate");
        events.watch(presets.cloudPresetListUpdate, "cloudPresetListUpdate");
        events.watch(presets.favoritePresetListUpdate, "favoritePresetListUpdate");
        events.watch(presets.presetListEntriesChanged, "presetListEntriesChanged");
        events.watch(presets.presetMoved, "presetMoved");
        events.watch(presets.favoritePresetMoved, "favoritePresetMoved");
        events.watch(presets.favoriteListEntriesChanged, "favoriteListEntriesChanged");
        events.watch(presets.favoritePresetAdded, "favoritePresetAdded");
        events.watch(presets.favoritePresetRemoved, "favoritePresetRemoved");
        events.watch(presets.cloudPresetAdded, "cloudPresetAdded");
        events.watch(presets.cloudPresetRemoved, "cloudPresetRemoved");
        events.watch(presets.moveUserPresetFailed, "moveUserPresetFailed");
        events.watch(presets.moveFavoritePresetFailed, "moveFavoritePresetFailed");
        events.watch(presets.presetLoaded, "presetLoaded");
        events.watch(presets.nextEmptyPresetSlotReceived, "nextEmptyPresetSlotReceived");
    }

    // A user list U1 to U`count` behind its placeholder, as the device's answer leaves it.
    void withUserList(std::uint32_t count) {
        // The list is written directly, without a message, so no signal reaches the log and the
        // received flag is not touched here. Entry 0 is the placeholder, which makes the index
        // equal the device slot: a count of 4 leaves five entries, with U4 at index 4.
        lists.userPresets.assign(1, vlx::PresetDisplayData{});
        for (std::uint32_t slot = 1; slot <= count; ++slot) {
            lists.userPresets.push_back(user(slot));
        }
    }

    vlx::PresetInterface& presets = interface;
    // This is the handler's own storage and not a copy: what a test writes here is what the next
    // message works on, and what the handler changes is seen here at once.
    vlx::PresetLists& lists = link.presetLists;
    areatest::EventLog& events = log;
};

// Builds a list answer whose records carry no slot number; their order alone decides where they
// land.
PresetMessage presetListResponse(std::uint32_t listEnum, const std::vector<std::string>& names) {
    PresetMessage message;
    PresetListResponse* response = message.mutable_presetlistresponse();
    response->set_listenum(listEnum);
    // One counter runs through both colours of all records, so no two fields share a value: A gets
    // 1 and 2, B gets 3 and 4. It starts again with each message, which is why a second answer's
    // first entry is (1,2) too.
    std::uint32_t colour = 1;
    for (const std::string& name : names) {
        PresetListRecord* record = response->add_record();
        record->set_displayname(name);
        record->set_activecolor(colour++);
        record->set_inactivecolor(colour++);
    }
    return message;
}

PresetMessage favoriteListResponse(const std::vector<std::uint32_t>& userSlots) {
    PresetMessage message;
    for (std::uint32_t slot : userSlots) {
        // The member comes into being with the first record. An empty slot list would therefore
        // give a message without any favourite answer in it, not an empty answer.
        message.mutable_favoritelistresponse()->add_record()->set_presetslot(slot);
    }
    return message;
}

TEST(PresetLists, ListAnswersReplaceTheirListBehindAPlaceholder) {
    struct Case {
        std::uint32_t listEnum;
        const char* signal;
        // The lambdas below spell out "-> auto&" because a plain lambda would return a copy of the
        // list, and the reference handed on by std::function would then dangle.
        std::function<std::vector<vlx::PresetDisplayData>&(vlx::PresetLists&)> list;
        std::function<bool(const vlx::PresetLists&)> received;
    };
    const Case cases[] = {
        {1, "userPresetListUpdate", [](vlx::PresetLists& l) -> auto& { return l.userPresets; },
         [](const vlx::PresetLists& l) { return l.userListReceived; }},
        {3, "cloudPresetListUpdate", [](vlx::PresetLists& l) -> auto& { return l.cloudPresets; },
         [](const vlx::PresetLists& l) { return l.cloudListReceived; }},
        {4, "factoryPresetListUpdate", [](vlx::PresetLists& l) -> auto& { return l.factoryPresets; },
         [](const vlx::PresetLists& l) { return l.factoryListReceived; }},
    };
    // A new area for each list type keeps one answer's flag and events from hiding that another's
    // were not set.
    for (const Case& c : cases) {
        SCOPED_TRACE("list " + std::to_string(c.listEnum));
        PresetListArea area;
        area.receive(presetListResponse(c.listEnum, {"A", "B", "C"}));
        const std::string full = "[(20,20), A(1,2), B(3,4), C(5,6)]";
        EXPECT_EQ(listText(c.list(area.lists)), full);
        EXPECT_TRUE(c.received(area.lists));
        // The signal carries the whole list with the placeholder in front, so a receiver can index
        // it by slot as well. take() also empties the log, on which the count after the second
        // answer relies.
        EXPECT_EQ(area.events.take(), Lines{std::string(c.signal) + "(" + full + ")"});

        // A second answer replaces the list; the flag stays set.
        area.receive(presetListResponse(c.listEnum, {"D"}));
        EXPECT_EQ(listText(c.list(area.lists)), "[(20,20), D(1,2)]");
        EXPECT_TRUE(c.received(area.lists));
        EXPECT_EQ(area.events.take().size(), 1u);
    }
}

TEST(PresetLists, ListAnswersOfOtherListTypesChangeNothing) {
    // Both a list answer and an entry change are tried for each of these types. A change for a
    // known list raises its signal even without records, so the silence here shows that the type
    // is checked before anything is reported.
    for (std::uint32_t listEnum : {0u, 2u, 5u}) {
        SCOPED_TRACE("list " + std::to_string(listEnum));
        PresetListArea area;
        area.receive(presetListResponse(listEnum, {"A"}));
        PresetMessage changed;
        changed.mutable_presetchanged()->set_listenum(listEnum);
        changed.mutable_presetchanged()->add_record()->set_slot(1);
        area.receive(changed);
        EXPECT_TRUE(area.events.take().empty());
        // The lists must be wholly empty: not even a placeholder may be put in for a type that is
        // not taken.
        EXPECT_TRUE(area.lists.userPresets.empty() && area.lists.factoryPresets.empty() &&
                    area.lists.cloudPresets.empty());
        EXPECT_FALSE(area.lists.userListReceived || area.lists.favoritesReceived || area.lists.factoryListReceived ||
                     area.lists.cloudListReceived);
    }
}

TEST(PresetLists, FavouriteListAnswerKeepsThePlaceholder) {
    PresetListArea area;
    area.receive(favoriteListResponse({5, 9}));
    // Favourites hold user slot numbers, not presets. The placeholder is 0, so index 1 is the
    // first favourite, which points at user slot 5.
    EXPECT_EQ(listText(area.lists.favorites), "[0, 5, 9]");
    EXPECT_TRUE(area.lists.favoritesReceived);
    EXPECT_EQ(area.events.take(), Lines{"favoritePresetListUpdate([0, 5, 9])"});
}

TEST(PresetLists, PresetChangedReplacesOnlyEntriesTheListHolds) {
    PresetListArea area;
    area.receive(presetListResponse(4, {"A", "B"}));
    // Drops the signal of the list answer, so that the checks below see only what the change
    // message raises.
    area.events.take();

    PresetMessage message;
    PresetChanged* changed = message.mutable_presetchanged();
    changed->set_listenum(4);
    // All records get colours 7 and 8, which neither A(1,2) nor B(3,4) has, so an entry that was
    // replaced can be told from one that was kept.
    const auto add = [&](std::uint32_t slot, const char* name) {
        PresetChangedRecord* record = changed->add_record();
        record->set_slot(slot);
        record->set_displayname(name);
        record->set_activecolor(7);
        record->set_inactivecolor(8);
    };
    add(2, "B2");
    add(0, "Placeholder"); // the placeholder is never a device slot
    add(3, "Past");        // past the end: no entry is added
    add(1, "A2");
    area.receive(message);

    EXPECT_EQ(listText(area.lists.factoryPresets), "[(20,20), A2(7,8), B2(7,8)]");
    // The change list follows the order of the records, not of the slots: slot 2 comes before slot
    // 1. The two refused records in between are left out and do not stop the last one, unlike a
    // bad record in a favourites change.
    EXPECT_EQ(area.events.take(), Lines{"presetListEntriesChanged([4:2=B2(7,8), 4:1=A2(7,8)])"});

    // A message without records still reports, with an empty change list.
    PresetMessage empty;
    empty.mutable_presetchanged()->set_listenum(4);
    area.receive(empty);
    EXPECT_EQ(area.events.take(), Lines{"presetListEntriesChanged([])"});
}

// A move takes the preset out and puts it in at the new slot, so those in between shift by one.
// Moving 2 to 4 turns U1 U2 U3 U4 into U1 U3 U4 U2. The change list covers the slots from the
// lower to the higher of the two, in rising order, even when both are the same. Slots outside 1 to
// 4 leave the list as it was and raise only the failure signal.
TEST(PresetLists, UserPresetMoves) {
    struct Case {
        const char* what;
        std::uint32_t oldSlot;
        std::uint32_t newSlot;
        const char* list; // names after the message
        Lines events;
    };
    const Case cases[] = {
        {"down", 2, 4, "U1 U3 U4 U2",
         {"presetMoved(2, 4)", "presetListEntriesChanged([1:2=U3(3,17), 1:3=U4(4,16), 1:4=U2(2,18)])"}},
        {"up", 4, 1, "U4 U1 U2 U3",
         {"presetMoved(4, 1)",
          "presetListEntriesChanged([1:1=U4(4,16), 1:2=U1(1,19), 1:3=U2(2,18), 1:4=U3(3,17)])"}},
        {"onto itself", 3, 3, "U1 U2 U3 U4", {"presetMoved(3, 3)", "presetListEntriesChanged([1:3=U3(3,17)])"}},
        {"old slot past the end", 5, 1, "U1 U2 U3 U4", {"moveUserPresetFailed()"}},
        {"new slot past the end", 1, 9, "U1 U2 U3 U4", {"moveUserPresetFailed()"}},
        {"from the placeholder", 0, 2, "U1 U2 U3 U4", {"moveUserPresetFailed()"}},
        {"onto the placeholder", 2, 0, "U1 U2 U3 U4", {"moveUserPresetFailed()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetListArea area;
        area.withUserList(4);
        // Favourites 2 and 4 point at slots that the successful moves shift or replace, so a
        // handler that renumbered them would be caught by the last check.
        area.lists.favorites = {0, 2, 4};
        PresetMessage message;
        message.mutable_userpresetmoved()->set_oldslot(c.oldSlot);
        message.mutable_userpresetmoved()->set_newslot(c.newSlot);
        area.receive(message);

        std::string names;
        // Starts at 1 because the placeholder has no name to show; it is checked on its own below,
        // to prove that no move displaced it.
        for (std::size_t slot = 1; slot < area.lists.userPresets.size(); ++slot) {
            names += (slot > 1 ? " " : "") + area.lists.userPresets[slot].displayName;
        }
        EXPECT_EQ(names, c.list);
        EXPECT_EQ(vlx::toText(area.lists.userPresets[0]), "(20,20)");
        // Both signals are compared in one list, so their order counts too: the move is announced
        // before the entries it changed.
        EXPECT_EQ(area.events.take(), c.events);
        // The device renumbers the favourites itself and reports that separately.
        EXPECT_EQ(listText(area.lists.favorites), "[0, 2, 4]");
    }
}

TEST(PresetLists, FavouriteAdditionsChangesMovesAndRemovals) {
    using Fill = std::function<void(PresetMessage&)>;
    struct Case {
        const char* what;
        // The index is the favourite slot and the value the user slot: in {0, 5, 9}, favourite 2
        // shows user preset 9.
        std::vector<std::uint32_t> favorites; // before the message
        Fill fill;
        const char* after;
        Lines events;
    };
    const auto added = [](std::uint32_t favoriteSlot, std::uint32_t presetSlot) -> Fill {
        // The slots are captured by value, since the outer parameters are gone by the time the
        // returned function fills the message.
        return [=](PresetMessage& m) {
            m.mutable_favoriteadded()->set_favoriteslot(favoriteSlot);
            m.mutable_favoriteadded()->set_presetslot(presetSlot);
        };
    };
    const auto moved = [](std::uint32_t oldSlot, std::uint32_t newSlot) -> Fill {
        // Both slots here are favourite slots. User slots do not appear in the message; the
        // handler finds them in its own list.
        return [=](PresetMessage& m) {
            m.mutable_favoritemoved()->set_oldslot(oldSlot);
            m.mutable_favoritemoved()->set_newslot(newSlot);
        };
    };
    const auto removed = [](std::uint32_t favoriteSlot, std::uint32_t presetSlot) -> Fill {
        // The favourite slot alone decides what is erased. Removing slot 4 with user slot 5 from
        // {0, 5} keeps the list, although a 5 stands in it; the user slot is only passed on in the
        // signal.
        return [=](PresetMessage& m) {
            m.mutable_favoriteremoved()->set_favoriteslot(favoriteSlot);
            m.mutable_favoriteremoved()->set_presetslot(presetSlot);
        };
    };
    // One record per {favourite slot, user slot}, in this order.
    const auto changed = [](std::vector<std::pair<std::uint32_t, std::uint32_t>> records) -> Fill {
        // The records are captured by value for the same reason as the slots above. Their order
        // matters, because the handler stops at the first bad one.
        return [=](PresetMessage& m) {
            for (const auto& [favoriteSlot, presetSlot] : records) {
                FavoriteChangedRecord* record = m.mutable_favoritechanged()->add_record();
                record->set_favoriteslot(favoriteSlot);
                record->set_presetslot(presetSlot);
            }
        };
    };
    // Favourite slots run from 1 to the last index. Moving 3 to 1 in {0, 5, 9, 7} takes out the 7
    // and puts it in front of the 5, and the change list names favourites 1 to 3. A refused move
    // raises a failure signal, a refused addition raises nothing, and a refused removal is still
    // reported as a removal.
    const Case cases[] = {
        {"added: appended whatever its favourite slot",
         {0, 5, 9},
         added(1, 3),
         "[0, 5, 9, 3]",
         {"favoritePresetAdded(1, 3, U3(3,17))"}},
        {"added before the favourites arrived: behind a placeholder",
         {},
         added(1, 3),
         "[0, 3]",
         {"favoritePresetAdded(1, 3, U3(3,17))"}},
        {"added for a user slot past the end", {0, 5}, added(2, 11), "[0, 5]", {}},
        {"added for the placeholder", {0, 5}, added(2, 0), "[0, 5]", {}},
        {"moved up",
         {0, 5, 9, 7},
         moved(3, 1),
         "[0, 7, 5, 9]",
         {"favoritePresetMoved(3, 1)", "favoriteListEntriesChanged([1>7=U7(7,13), 2>5=U5(5,15), 3>9=U9(9,11)])"}},
        {"moved down",
         {0, 5, 9, 7},
         moved(1, 2),
         "[0, 9, 5, 7]",
         {"favoritePresetMoved(1, 2)", "favoriteListEntriesChanged([1>9=U9(9,11), 2>5=U5(5,15)])"}},
        {"moved past the end", {0, 5, 9}, moved(1, 3), "[0, 5, 9]", {"moveFavoritePresetFailed()"}},
        {"moved from the placeholder", {0, 5, 9}, moved(0, 2), "[0, 5, 9]", {"moveFavoritePresetFailed()"}},
        {"moved, showing a user slot the list lacks",
         {0, 5, 12},
         moved(2, 1),
         "[0, 12, 5]",
         {"favoritePresetMoved(2, 1)", "favoriteListEntriesChanged([1>12=(20,20), 2>5=U5(5,15)])"}},
        {"removed", {0, 5, 9, 7}, removed(2, 9), "[0, 5, 7]", {"favoritePresetRemoved(2, 9)"}},
        {"removed past the end: list kept, still reported",
         {0, 5},
         removed(4, 5),
         "[0, 5]",
         {"favoritePresetRemoved(4, 5)"}},
        {"removed at the placeholder: list kept, still reported",
         {0, 5},
         removed(0, 0),
         "[0, 5]",
         {"favoritePresetRemoved(0, 0)"}},
        // {2, 11} names a user slot past the end: that favourite is re-pointed all the same, it
        // is not in the change list, and the record after it is not applied.
        {"changed: records up to the first bad one",
         {0, 5, 9, 7},
         changed({{1, 2}, {2, 11}, {3, 4}}),
         "[0, 2, 11, 7]",
         {"favoriteListEntriesChanged([1>2=U2(2,18)])"}},
        {"changed: a favourite slot past the end stops before anything",
         {0, 5},
         changed({{2, 3}, {1, 4}}),
         "[0, 5]",
         {"favoriteListEntriesChanged([])"}},
        {"changed: the placeholder is not a favourite slot",
         {0, 5},
         changed({{0, 3}}),
         "[0, 5]",
         {"favoriteListEntriesChanged([])"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetListArea area;
        // Ten presets make 1 to 10 the valid user slots, so the cases use 11 and 12 for slots the
        // list lacks.
        area.withUserList(10);
        area.lists.favorites = c.favorites;
        PresetMessage message;
        c.fill(message);
        area.receive(message);
        EXPECT_EQ(listText(area.lists.favorites), c.after);
        EXPECT_EQ(area.events.take(), c.events);
    }
}

TEST(PresetLists, CloudPresetsAreAddedAsSlotOneAndRemovedBySlot) {
    PresetListArea area;
    PresetMessage added;
    added.mutable_cloudpresetadded()->set_displayname("First");
    added.mutable_cloudpresetadded()->set_activecolor(9);
    added.mutable_cloudpresetadded()->set_inactivecolor(10);
    // Before the cloud list has arrived the entry still goes behind a placeholder.
    area.receive(added);
    EXPECT_EQ(listText(area.lists.cloudPresets), "[(20,20), First(9,10)]");
    EXPECT_EQ(area.events.take(), Lines{"cloudPresetAdded(First(9,10))"});

    area.receive(presetListResponse(3, {"A", "B"}));
    // The answer has replaced the whole list, First included; its own signal is dropped here.
    area.events.take();
    // Only the name changes; the colours 9 and 10 stay from the first use of the message, which is
    // why the entry reads New(9,10).
    added.mutable_cloudpresetadded()->set_displayname("New");
    area.receive(added);
    EXPECT_EQ(listText(area.lists.cloudPresets), "[(20,20), New(9,10), A(1,2), B(3,4)]");
    EXPECT_EQ(area.events.take(), Lines{"cloudPresetAdded(New(9,10))"});

    struct Case {
        std::uint32_t slot;
        const char* after;
    };
    // These run in order on one list, each starting from what the one before left. Removing slot 2
    // takes out A, so only slots 1 and 2 remain and slot 3 is past the end by then.
    const Case removals[] = {
        {2, "[(20,20), New(9,10), B(3,4)]"},
        {3, "[(20,20), New(9,10), B(3,4)]"}, // past the end
        {0, "[(20,20), New(9,10), B(3,4)]"}, // the placeholder
        {1, "[(20,20), B(3,4)]"},
    };
    for (const Case& c : removals) {
        SCOPED_TRACE("remove " + std::to_string(c.slot));
        PresetMessage removed;
        removed.mutable_cloudpresetremoved()->set_cloudslot(c.slot);
        area.receive(removed);
        EXPECT_EQ(listText(area.lists.cloudPresets), c.after);
        // The signal repeats the slot from the message even when nothing was removed, so a
        // receiver cannot take it as proof that the list became shorter.
        EXPECT_EQ(area.events.take(), Lines{"cloudPresetRemoved(" + std::to_string(c.slot) + ")"});
    }
}

TEST(PresetLists, LoadAndNextFreeSlotReportsPassThrough) {
    PresetListArea area;
    PresetMessage loaded;
    PresetLoaded* fields = loaded.mutable_presetloaded();
    // Each number is different, so two fields swapped on their way to the signal would show in the
    // expected text.
    fields->set_tabenum(6);
    fields->set_setlistslot(1);
    fields->set_setlistsongslot(2);
    fields->set_songslot(3);
    fields->set_songpresetslot(4);
    fields->set_presetslot(5);
    fields->set_sync(true);
    area.receive(loaded);
    PresetMessage next;
    // A negative slot must come through with its sign, neither turned into a large unsigned number
    // nor held back.
    next.mutable_nextemptypresetslotresponse()->set_presetslot(-1);
    area.receive(next);
    // The extra brackets are needed: without them the macro would split its argument at the comma
    // between the two strings.
    EXPECT_EQ(area.events.take(), (Lines{"presetLoaded(6, 1, 2, 3, 4, 5, true)", "nextEmptyPresetSlotReceived(-1)"}));
}

TEST(PresetLists, MembersTheHandlerDoesNotTakeChangeNothing) {
    PresetListArea area;
    area.withUserList(2);
    PresetMessage echoedRequest;
    echoedRequest.mutable_loadpreset()->set_presetslot(1);
    PresetMessage favoriteRequest;
    favoriteRequest.mutable_favoritelistrequest()->set_dummy(true);
    // The last message has no member set at all, which the handler must bear as well as a member
    // it does not take.
    for (const PresetMessage& message : {echoedRequest, favoriteRequest, PresetMessage()}) {
        area.receive(message);
    }
    EXPECT_TRUE(area.events.take().empty());
    // Three entries are the placeholder and the two presets put in above.
    EXPECT_EQ(area.lists.userPresets.size(), 3u);
    EXPECT_TRUE(area.lists.favorites.empty());
    EXPECT_FALSE(area.lists.favoritesReceived);
    // An ignored message is not answered either: nothing goes out to the device.
    EXPECT_TRUE(area.link.takeSent().empty());
}

} // namespace
