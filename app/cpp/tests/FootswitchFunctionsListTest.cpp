// The functions list of one footswitch address: the places follow the device's reports, and user
// edits become set and clear requests, against fakes of the assignment and scene services.

#include "FootswitchTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "FootswitchFunctions/BlockFootswitchFunctions.h"
#include "Scenes/CurrentSceneInfo.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "FootswitchFunctions/FootswitchSceneFunction.h"
#include "FootswitchFunctions/MidiFootswitchFunctions.h"

using Requests = std::vector<std::string>;

namespace {

// The first number in the request texts below is this address and the second the place, so "set
// 3.1 midi" targets place 1 of footswitch 3.
constexpr vlx::FootswitchAddress kAddress{3};

AssignmentSlot place(std::uint32_t index) {
    return {kAddress, index};
}

// Members are built top to bottom and destroyed in reverse. The list holds pointers to the three
// objects above it, and the tester watches the list, so the services must stay declared first and
// the tester last.
struct ListFixture {
    FakeFootswitchAssignments assignments;
    FakeScenes scenes;
    CurrentSceneInfo current{&scenes};
    FootswitchFunctionsList list{&assignments, &scenes, &current, kAddress};
    // Warning, not Fatal: the model's role table puts the function object, not a text, under
    // the display role, which the tester's display-role type check reports.
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Warning};

    // "M20" for a MIDI CC function on cc 20, "S1" for a scene function, "-" and "=" for an open
    // and a frozen placeholder.
    std::string places() const {
        // Each place adds its mark and a space, the last one included, so expected texts end in a
        // space.
        std::string text;
        for (auto* function : list.functions()) {
            if (auto* placeholder = qobject_cast<PlaceholderFootswitchFunction*>(function)) {
                text += placeholder->frozen() ? "=" : "-";
            } else if (auto* midi = qobject_cast<FootswitchMidiFunction*>(function)) {
                text += "M" + std::to_string(midi->number());
            } else if (auto* scene = qobject_cast<FootswitchSceneFunction*>(function)) {
                text += "S" + std::to_string(static_cast<int>(scene->sceneSlot()));
            } else {
                text += "?";
            }
            text += " ";
        }
        return text;
    }
};

} // namespace

TEST(FootswitchFunctionsList, StartsWithOneOpenPlaceAndFourFrozen) {
    ListFixture f;
    EXPECT_EQ(f.places(), "- = = = = ");
    // Placeholders fill the rows but are not counted as assignments, while firstFunction() still
    // returns the placeholder in row 0 rather than null.
    EXPECT_EQ(f.list.actualAssignmentsCount(), 0u);
    EXPECT_EQ(f.list.firstFunction(), f.list.functions()[0]);
    EXPECT_FALSE(f.list.data(f.list.index(0), Qt::UserRole).isValid());
    EXPECT_EQ(f.list.data(f.list.index(4), Qt::DisplayRole).value<AbstractFootswitchFunction*>(),
              f.list.functions()[4]);
}

TEST(FootswitchFunctionsList, AClearedPlaceClosesTheGapAndEditsFollowTheirNewPlace) {
    ListFixture f;
    QSignalSpy first(&f.list, &FootswitchFunctionsList::firstFunctionChanged);
    QSignalSpy item(&f.list, &FootswitchFunctionsList::itemChanged);
    // Three records fill places 0 to 2, the next place opens for a new function and the last stays
    // frozen. A whole new set announces the first function once and no single item change.
    f.list.setAssignments({midiRecord(1), midiRecord(2), midiRecord(3)});
    EXPECT_EQ(f.places(), "M1 M2 M3 - = ");
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(item.count(), 0);

    std::vector<std::string> order;
    // Both handlers write into one vector because two separate spies would give counts but not
    // which signal came first.
    QObject::connect(&f.list, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        order.push_back("rows " + std::to_string(from.row()) + "-" + std::to_string(to.row()));
    });
    QObject::connect(&f.list, &FootswitchFunctionsList::assignmentCleared, [&] { order.push_back("cleared"); });
    // M3 moves from place 2 to place 1, place 2 becomes the open one and place 3 freezes. The
    // changed range runs from the cleared row to the last, 1-4, and is announced before
    // assignmentCleared so that its listeners find the rows already moved.
    f.assignments.reportCleared(place(1));
    EXPECT_EQ(f.places(), "M1 M3 - = = ");
    EXPECT_EQ(order, (std::vector<std::string>{"rows 1-4", "cleared"}));
    EXPECT_EQ(item.count(), 1);

    // This object was created for place 2. Its edit has to go out as 3.1, since a remembered old
    // index would write to a place that is now empty.
    qobject_cast<FootswitchMidiFunction*>(f.list.functions()[1])->setChannel(5);
    EXPECT_EQ(f.assignments.take(), Requests{"set 3.1 midi"});

    // Clearing place 0 puts another object first, so firstFunctionChanged fires a second time; the
    // clear of place 1 did not touch it.
    f.assignments.reportCleared(place(0));
    EXPECT_EQ(f.places(), "M3 - = = = ");
    EXPECT_EQ(first.count(), 2);
    f.assignments.reportCleared({vlx::FootswitchAddress{4}, 0}); // another footswitch
    f.assignments.reportCleared(place(5));                       // no such place
    EXPECT_EQ(f.places(), "M3 - = = = ");
}

TEST(FootswitchFunctionsList, AChangeOfTheSameKindUpdatesTheObjectInPlace) {
    ListFixture f;
    f.list.setAssignments({midiRecord(1)});
    // The pointer is kept to show that a record of the same kind is written into the existing
    // object, so whoever holds that object keeps a valid pointer and no firstFunctionChanged is
    // needed.
    auto* held = f.list.functions()[0];
    QSignalSpy first(&f.list, &FootswitchFunctionsList::firstFunctionChanged);
    QSignalSpy item(&f.list, &FootswitchFunctionsList::itemChanged);
    f.assignments.reportChanged(place(0), midiRecord(9));
    EXPECT_EQ(f.list.functions()[0], held);
    EXPECT_EQ(f.places(), "M9 - = = = ");
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(item.count(), 1);
    EXPECT_EQ(f.assignments.take(), Requests{}); // nothing echoed back
}

TEST(FootswitchFunctionsList, ANewSceneFunctionGetsTheListsServices) {
    ListFixture f;
    f.list.setAssignments({midiRecord(1), midiRecord(2)});
    // Place 2 is the open placeholder after M1 and M2. A report for it swaps in a real function
    // and opens place 3.
    f.assignments.reportChanged(place(2), sceneRecord(2));
    EXPECT_EQ(f.places(), "M1 M2 S2 - = ");
    auto* scene = qobject_cast<FootswitchSceneFunction*>(f.list.functions()[2]);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "Chorus");
    // The function hears this load only through the scene objects the list handed to it; without
    // them it would stay inactive. The edit below likewise shows that it is wired to place 2.
    f.scenes.reportLoaded(vlx::SceneSlot{2}, "Chorus");
    EXPECT_TRUE(scene->active());
    scene->setSpillover(false);
    EXPECT_EQ(f.assignments.take(), Requests{"set 3.2 scene"});
}

TEST(FootswitchFunctionsList, ReplaceSetsOrClearsThePlace) {
    ListFixture f;
    FootswitchMidiFunction newMidi;
    PlaceholderFootswitchFunction newPlaceholder;
    // replace() only sends a request and leaves the list as it is until the device reports back.
    // That is why row 0 is still a placeholder two lines below, and why these local objects do not
    // become rows.
    f.list.replace(f.list.functions()[0], &newMidi);         // the open placeholder
    f.list.replace(f.list.functions()[1], &newMidi);         // a frozen one: nothing
    f.list.replace(f.list.functions()[0], &newPlaceholder);  // placeholder by placeholder: nothing
    f.list.replace(&newMidi, &newMidi);                      // not in the list: nothing
    EXPECT_EQ(f.assignments.take(), Requests{"set 3.0 midi"});

    f.list.setAssignments({midiRecord(1), midiRecord(2)});
    // A placeholder put over a real function means clear. Row 0 still holds M1 afterwards, so the
    // second call gives a set, and the requests keep the order of the calls.
    f.list.replace(f.list.functions()[1], &newPlaceholder);
    f.list.replace(f.list.functions()[0], &newMidi);
    EXPECT_EQ(f.assignments.take(), (Requests{"clear 3.1", "set 3.0 midi"}));
}

TEST(FootswitchFunctionsList, ClearAsksPlaceZeroOncePerFunctionAndDeletesScenes) {
    ListFixture f;
    f.list.setAssignments({sceneRecord(4), midiRecord(1)});
    // The scene function leads to the deletion of its scene and the MIDI function to a clear
    // request, so two functions give one request to each service.
    f.list.clear();
    EXPECT_EQ(f.assignments.take(), Requests{"clear 3.0"});
    EXPECT_EQ(f.scenes.take(), Requests{"deleteScene 4"});

    f.list.setAssignments({midiRecord(1), midiRecord(2), midiRecord(3)});
    f.list.clear();
    // The place stays 0 because the device closes the gap after each clear: the next function has
    // by then moved up to place 0. Counting up through 0, 1, 2 would skip functions.
    EXPECT_EQ(f.assignments.take(), (Requests{"clear 3.0", "clear 3.0", "clear 3.0"}));
}

TEST(FootswitchFunctionsList, SendAssignmentsSetsThenClearsTheRest) {
    ListFixture f;
    // Two records take places 0 and 1, and the remaining 5 - 2 = 3 places are cleared through
    // place 2, again because later ones move up. The true flag shows as "swap" on the set requests
    // and not on the clears.
    f.list.sendAssignments({midiRecord(1), sceneRecord(0)}, true);
    EXPECT_EQ(f.assignments.take(),
              (Requests{"set 3.0 midi swap", "set 3.1 scene swap", "clear 3.2", "clear 3.2", "clear 3.2"}));
    f.list.setAssignments({midiRecord(1), midiRecord(2)});
    // The records leave out placeholders, so five rows give two records, in row order.
    const auto records = f.list.functionRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(std::get<vlx::FtswMidiFunction>(records[1]).cc, 2u);
}

TEST(FootswitchFunctionsList, SharedDataReachesTheOtherRealFunctionsOnly) {
    ListFixture f;
    f.list.setAssignments({midiRecord(1), midiRecord(2), midiRecord(3)});
    auto* source = f.list.functions()[0];
    source->setColorA(FootswitchColors::GreenFull);
    // The colour edit has already sent its own request for place 0; it is dropped here so that the
    // next take() holds just what sharing causes.
    f.assignments.take();
    f.list.setSharedData(source);
    // Place 0 is the source and places 3 and 4 are placeholders, so requests go to places 1 and 2
    // alone.
    EXPECT_EQ(f.assignments.take(), (Requests{"set 3.1 midi", "set 3.2 midi"}));
    EXPECT_EQ(f.list.functions()[2]->colorA(), FootswitchColors::GreenFull);
}

TEST(FootswitchFunctionsList, SharingAnActiveSourceLoadsAnInactiveScene) {
    ListFixture f;
    f.list.setAssignments({midiRecord(1), sceneRecord(6)});
    // Sharing also copies the active state. For a scene function, becoming active means loading
    // its scene, so this reaches the scene service as a load of slot 6.
    f.list.setSharedData(f.list.functions()[0]); // active, like every new MIDI function
    EXPECT_EQ(f.scenes.take(), Requests{"loadScene 6"});
}

TEST(FootswitchFunctionsList, TheFactoryMakesOneClassPerKind) {
    const std::vector<std::pair<vlx::FootswitchFunction, const char*>> cases{
        {vlx::FtswAmpControl1Function{}, "FootswitchAmpControl1Function"},
        {vlx::FtswAmpControl2Function{}, "FootswitchAmpControl2Function"},
        {vlx::FtswMidiFunction{}, "FootswitchMidiFunction"},
        {vlx::FtswMidiPCFunction{}, "FootswitchMidiPCFunction"},
        {vlx::FtswOnOffFunction{}, "FootswitchOnOffFunction"},
        {vlx::FtswParameterChangeFunction{}, "FootswitchParamChangeFunction"},
        {vlx::FtswTapFunction{}, "UnsupportedFootswitchFunction"},
        {vlx::FtswTapTunerFunction{}, "UnsupportedFootswitchFunction"},
        {vlx::FtswTunerFunction{}, "UnsupportedFootswitchFunction"},
        {vlx::FtswModeFunction{}, "UnsupportedFootswitchFunction"},
        {vlx::FtswSceneFunction{}, "FootswitchSceneFunction"},
        {vlx::FtswLooperFunction{}, "FootswitchLooperFunction"},
    };
    for (const auto& [record, className] : cases) {
        const auto function = createFootswitchFunction(record);
        EXPECT_STREQ(function->metaObject()->className(), className) << record.index();
        // Four kinds share the unsupported class, so the class name alone does not tell them
        // apart. The variant index shows that each object still gives back a record of the kind it
        // was made from.
        EXPECT_EQ(function->toFootswitchFunction()->index(), record.index()) << className;
    }
}
