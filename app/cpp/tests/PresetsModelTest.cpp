/*
 * Exercises a list model that keeps presets and, directly beneath the one preset whose scenes are
 * revealed, its scene rows in a single flat list. The fixture loads four presets with two, one, no
 * and two scenes, while a model tester follows the model's signals through the edits. Edits name a
 * preset by its display index, counted from 1; list indexes count presets from 0 and skip scene
 * rows. Several tests compare the whole list as one line of text, and signal spies check what was
 * announced along the way.
 */
#include "Presets/PresetsModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakePresetsManager.h"
#include "SnackbarTestSupport.h"

namespace {

// Scene names stored here stay plain data: they turn into rows once the preset is revealed.
PresetListExchangeInfo preset(int displayIndex, const QString& name, std::vector<QString> scenes = {}) {
    PresetListExchangeInfo row = presetRow(displayIndex, name);
    row.sceneNames = std::move(scenes);
    return row;
}

// The model's rows as text: "name:listIndex" for presets, "-name" for scene rows.
std::string layout(const PresetsModel& model) {
    std::string text;
    for (const PresetListExchangeInfo& row : model.getAllPresets()) {
        text += text.empty() ? "" : " ";
        // Slot 8 is what tells a preset row from a scene row; scenes carry their own position,
        // counted from 0.
        text += row.sceneSlot == 8 ? row.name.toStdString() + ":" + std::to_string(row.listIndex)
                                   : "-" + row.name.toStdString();
    }
    return text;
}

class PresetsModelTest : public ::testing::Test {
protected:
    // Resetting replaces the whole list, so a test may call this again to begin another case from
    // the same four presets.
    void SetUp() override {
        model.resetList(
            {preset(1, "A", {"a0", "a1"}), preset(2, "B", {"b0"}), preset(3, "C"), preset(4, "D", {"d0", "d1"})});
    }

    PresetsModel model;
    // Must stay below the model: members are destroyed in reverse order, so the tester goes before
    // the object it watches. Fatal mode aborts the run at the first inconsistency between the rows
    // and the signals.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(PresetsModelTest, RevealingScenesOfOnePresetHidesThoseOfAnother) {
    QSignalSpy updated(&model, &StompListModel::updated);
    model.revealPresetScenes(1);
    EXPECT_EQ(layout(model), "A:0 -a0 -a1 B:1 C:2 D:3");
    model.revealPresetScenes(2);
    EXPECT_EQ(layout(model), "A:0 B:1 -b0 C:2 D:3");
    EXPECT_EQ(updated.count(), 3); // reveal A, hide A, reveal B: each with onlyScenes
    for (const auto& call : updated) {
        EXPECT_TRUE(call[0].toBool());
    }
    // Roles are read by model row, not list index: row 1 is B, followed by a scene; row 2 is b0,
    // preceded by a preset; C sits in row 3 with list index 2.
    EXPECT_EQ(model.data(model.index(1), PresetsModel::NextSceneRole).toBool(), true);
    EXPECT_EQ(model.data(model.index(2), PresetsModel::IsSceneRole).toBool(), true);
    EXPECT_EQ(model.data(model.index(2), PresetsModel::PrevSceneRole).toBool(), false);
    // Five rows exist, so row 9 has to give an invalid QVariant.
    EXPECT_FALSE(model.data(model.index(9), PresetsModel::NameRole).isValid());

    // A preset without scenes: revealed, no row, no signal; its first new scene shows at once.
    updated.clear();
    model.revealPresetScenes(3);
    EXPECT_EQ(layout(model), "A:0 B:1 C:2 D:3");
    EXPECT_EQ(updated.count(), 1); // hiding B's scenes only
    model.addPresetScene(3, 0, "c0");
    EXPECT_EQ(layout(model), "A:0 B:1 C:2 -c0 D:3");
}

TEST_F(PresetsModelTest, SceneEditsFollowTheRevealedRows) {
    model.revealPresetScenes(4);
    model.renamePresetScene(4, 1, "D-one");
    model.removePresetScene(4, 0);
    model.removePresetScene(4, 5); // out of range
    EXPECT_EQ(layout(model), "A:0 B:1 C:2 D:3 -D-one");
    // The scene left over was slot 1; removing slot 0 moved it up, so edits by slot number still
    // reach it.
    EXPECT_EQ(model.data(model.index(4), PresetsModel::SceneSlotRole).toInt(), 0);
    model.setPresetScenes(4, {"x", "y", "z"});
    EXPECT_EQ(layout(model), "A:0 B:1 C:2 D:3 -x -y -z");
    model.setPresetScenes(2, {"q"}); // not revealed: the names only
    EXPECT_EQ(model.entryAtDisplayIndex(2)->sceneNames, std::vector<QString>{"q"});
    EXPECT_EQ(layout(model), "A:0 B:1 C:2 D:3 -x -y -z");
}

// The size counts scene rows: every change of the rows shown is announced with the new size.
TEST_F(PresetsModelTest, SceneRowsShownOrHiddenAnnounceTheNewSize) {
    QSignalSpy size(&model, &PresetsModel::sizeChanged);
    // Takes the newest announcement; -1 can stand for none because a size is never negative.
    const auto lastSize = [&size] { return size.isEmpty() ? -1 : size.takeLast()[0].toInt(); };
    struct Step {
        const char* what;
        std::function<void()> apply;
        int expected; // -1: no announcement
    };
    // Steps build on each other: 4 presets plus a0 and a1 make 6, a2 makes 7, dropping a0 gives 6
    // again, and hiding leaves 4. B is not revealed, so its new scene changes no row.
    const std::vector<Step> steps{
        {"reveal A", [this] { model.revealPresetScenes(1); }, 6},
        {"scene added to A", [this] { model.addPresetScene(1, 2, "a2"); }, 7},
        {"scene removed from A", [this] { model.removePresetScene(1, 0); }, 6},
        {"scene added to hidden B", [this] { model.addPresetScene(2, 1, "b1"); }, -1},
        {"hide", [this] { model.hideAllPresetScenes(); }, 4},
        {"hide again", [this] { model.hideAllPresetScenes(); }, -1},
        {"reveal C without scenes", [this] { model.revealPresetScenes(3); }, -1},
    };
    for (const Step& step : steps) {
        size.clear();
        step.apply();
        EXPECT_EQ(lastSize(), step.expected) << step.what;
        if (step.expected >= 0) {
            EXPECT_EQ(model.size(), step.expected) << step.what;
        }
    }
}

TEST_F(PresetsModelTest, MovingAcrossTheRevealedPresetKeepsScenesUnderTheirPreset) {
    struct Case {
        unsigned revealed;
        int displayIndex;
        int newListIndex;
        const char* expected;
    };
    // The target index is the place in the finished order, counted in presets alone. Moving A to 3
    // while B is revealed gives B, C, D, A with b0 still right after B.
    const std::vector<Case> cases{
        {2, 1, 3, "B:0 -b0 C:1 D:2 A:3"},     {2, 4, 0, "D:0 A:1 B:2 -b0 C:3"},     {2, 2, 3, "A:0 C:1 D:2 B:3 -b0"},
        {1, 1, 2, "B:0 C:1 A:2 -a0 -a1 D:3"}, {4, 3, 0, "C:0 A:1 B:2 D:3 -d0 -d1"},
    };
    for (const Case& c : cases) {
        SetUp();
        model.revealPresetScenes(c.revealed);
        model.movePreset(c.displayIndex, c.newListIndex, true);
        EXPECT_EQ(layout(model), c.expected)
            << "reveal " << c.revealed << ", move " << c.displayIndex << " to " << c.newListIndex;
    }
}

TEST_F(PresetsModelTest, InsertingAndRemovingRenumberTheRowsBelow) {
    model.revealPresetScenes(2);
    model.removePresetAt(2, true); // the revealed preset goes with its scene rows
    EXPECT_EQ(layout(model), "A:0 C:1 D:2");
    // C was loaded with display index 3 and takes 2 once B is gone.
    EXPECT_EQ(model.getDisplayIndex(1), 2);
    // The new preset's own display index, 1, decides where it goes; D moves from 3 to 4.
    model.insertPreset(preset(1, "N"), true);
    EXPECT_EQ(layout(model), "N:0 A:1 C:2 D:3");
    EXPECT_EQ(model.getDisplayIndex(3), 4);
    model.removePresetAt(42, true); // no such row
    EXPECT_EQ(model.size(), 4);
    // Positions outside the list answer with 0, which is no preset's display index here, or with
    // an empty name.
    EXPECT_EQ(model.getDisplayIndex(-1), 0);
    EXPECT_EQ(model.getListItemName(model.size()), "");
}

TEST_F(PresetsModelTest, NavigationWrapsAroundAndFilteringNumbersTheMatches) {
    model.revealPresetScenes(1);
    // A's revealed scenes lie between A and B, yet navigation steps over them. Display index 9
    // belongs to no preset and gives -1.
    EXPECT_EQ(model.getPresetDisplayIndexAfter(1), 2);
    EXPECT_EQ(model.getPresetDisplayIndexAfter(4), 1);
    EXPECT_EQ(model.getPresetDisplayIndexBefore(1), 4);
    EXPECT_EQ(model.getPresetDisplayIndexBefore(2), 1);
    EXPECT_EQ(model.getPresetDisplayIndexBefore(9), -1);

    model.resetList({preset(1, "Clean Lead"), preset(2, "Lead"), preset(3, "lead CLEAN tone", {"s"})});
    model.revealPresetScenes(3);
    // Words are split at any run of blanks and must all occur, in any order and case. "Lead" lacks
    // "clean" and drops out, so the third preset is renumbered from list index 2 to 1 and brings
    // its revealed scene along.
    const QList<PresetListExchangeInfo> found = model.getPresetsForFilter("  clean \t  lead ");
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].listIndex, 0);
    EXPECT_EQ(found[1].name, "lead CLEAN tone");
    EXPECT_EQ(found[1].listIndex, 1);
    EXPECT_EQ(found[2].sceneSlot, 0);
    // An empty filter keeps every row: three presets and one scene.
    EXPECT_EQ(model.getPresetsForFilter("").size(), 4);

    PresetsModel single;
    single.resetList({preset(5, "Only")});
    EXPECT_EQ(single.getPresetDisplayIndexBefore(5), 5);
    EXPECT_EQ(single.getPresetDisplayIndexAfter(5), 5);
}

TEST_F(PresetsModelTest, EmptySlotsJsonAndTheListFullMessage) {
    // The queue is not part of the fixture, so messages from earlier code could otherwise satisfy
    // the check.
    clearSnackbarQueue();
    model.requestEmptySlotsCheck();
    EXPECT_TRUE(snackbarQueued(MailboxEventType::UserPresetsFull));
    clearSnackbarQueue();
    PresetListExchangeInfo empty = preset(5, "Empty");
    empty.isEmpty = true;
    // One preset flagged as empty is enough to keep the message away.
    model.appendPreset(empty);
    model.requestEmptySlotsCheck();
    EXPECT_FALSE(snackbarQueued(MailboxEventType::UserPresetsFull));

    PresetsModel none;
    EXPECT_EQ(none.convertToDictionary(), "{\"items\":[]}");
    model.resetList({preset(1, "A", {"s"})});
    model.revealPresetScenes(1);
    // Compared character by character, so key order and spacing count; a scene row has -1 for both
    // indexes.
    EXPECT_EQ(model.convertToDictionary().toStdString(),
              "{\"items\":[{\"displayIndex\":1,\"id\":\"\",\"isScene\":false,\"listIndex\":0,\"name\":\"A\"},"
              "{\"displayIndex\":-1,\"id\":\"\",\"isScene\":true,\"listIndex\":-1,\"name\":\"s\"}]}");
}

} // namespace

// What a delegate sees: the reset flag for the reset's whole length, and a handler of
// updated(bool) reached by the argument-less form with false.
TEST_F(PresetsModelTest, ResetFlagDuringResetAndTheDefaultUpdatedArgument) {
    std::vector<bool> seen;
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset,
                     [this, &seen] { seen.push_back(model.isResetActive()); });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [this, &seen] { seen.push_back(model.isResetActive()); });
    model.resetList({preset(1, "A")});
    // One entry per signal: the flag must rise before the first is emitted and fall only after
    // handlers of the second have run.
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(model.isResetActive());

    std::vector<bool> onlyScenes;
    QObject::connect(&model, &StompListModel::updated, [&onlyScenes](bool value) { onlyScenes.push_back(value); });
    // Calling by name without arguments works because moc also registers the shorter signature of
    // a signal with a default argument. The direct connection fills the vector before the next
    // line reads it.
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "updated", Qt::DirectConnection));
    EXPECT_EQ(onlyScenes, std::vector<bool>{false});
}
