// The current preset's twenty footswitch lists: pages, the whole-set report, and swap and move
// between two footswitches, against fakes of the assignment and scene services.

#include "FootswitchTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Scenes/CurrentSceneInfo.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"

using Requests = std::vector<std::string>;

namespace {

struct AssignmentsFixture {
    FakeFootswitchAssignments service;
    FakeScenes scenes;
    CurrentSceneInfo current{&scenes};
    PresetFootswitchAssignments model{&service, &scenes, &current};
    // Warning, not Fatal: the display role holds the list object, not a text.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};

    void reportAll(const std::vector<std::pair<unsigned, std::vector<vlx::FootswitchFunction>>>& byAddress) {
        vlx::FootswitchAssignments all;
        for (const auto& [address, records] : byAddress) {
            for (unsigned place = 0; place < records.size(); ++place) {
                all.setFunction(vlx::FootswitchAddress{static_cast<int>(address)}, place, records[place]);
            }
        }
        service.reportAll(all);
    }
};

} // namespace

TEST(PresetFootswitchAssignments, PagesAndTheHardwareFootswitchMap) {
    AssignmentsFixture f;
    EXPECT_EQ(f.model.rowCount(), 20);
    EXPECT_EQ(f.model.pagesCount(), 2u);
    EXPECT_TRUE(f.model.pageIsEmpty(0));
    EXPECT_TRUE(f.model.pageIsEmpty(1));
    EXPECT_TRUE(f.model.pageIsEmpty(2));
    EXPECT_EQ(f.model.page2().size(), 10);
    EXPECT_EQ(f.model.page2()[0].value<FootswitchFunctionsList*>(), f.model.list(10));
    EXPECT_TRUE(f.model.page(2).isEmpty());
    EXPECT_FALSE(f.model.getFunctionsList(20).isValid());

    QSignalSpy page(&f.model, &PresetFootswitchAssignments::pageIndexChanged);
    f.model.setPageIndex(5);
    f.model.setPageIndex(1);
    ASSERT_EQ(page.count(), 1);
    EXPECT_EQ(page.at(0).at(0).toUInt(), 1u);
    EXPECT_EQ(f.model.getFunctionsListForHwFootswitch(3).value<FootswitchFunctionsList*>(), f.model.list(13));
    EXPECT_FALSE(f.model.getFunctionsListForHwFootswitch(10).isValid());
    f.model.resetPageIndex();
    EXPECT_EQ(f.model.pageIndex(), 0u);
}

TEST(PresetFootswitchAssignments, TheWholeSetFillsTheListsWithoutAChangeSignal) {
    AssignmentsFixture f;
    QSignalSpy changed(&f.model, &PresetFootswitchAssignments::assignmentsChanged);
    f.reportAll({{0, {midiRecord(1), midiRecord(2)}}});
    EXPECT_EQ(f.model.list(0)->actualAssignmentsCount(), 2u);
    EXPECT_FALSE(qobject_cast<PlaceholderFootswitchFunction*>(f.model.list(0)->functions()[2])->frozen());
    EXPECT_FALSE(f.model.pageIsEmpty(0));
    EXPECT_TRUE(f.model.pageIsEmpty(1));
    EXPECT_EQ(changed.count(), 0);
}

TEST(PresetFootswitchAssignments, ASingleChangeReachesTheListBeforeTheModelSpeaks) {
    AssignmentsFixture f;
    std::vector<std::string> order;
    QObject::connect(&f.model, &PresetFootswitchAssignments::assignmentChanged, [&] {
        order.push_back("assignmentChanged count " + std::to_string(f.model.list(4)->actualAssignmentsCount()));
    });
    QObject::connect(&f.model, &PresetFootswitchAssignments::assignmentsChanged,
                     [&] { order.push_back("assignmentsChanged"); });
    f.service.reportChanged({vlx::FootswitchAddress{4}, 0}, midiRecord(7));
    // The list's own subscription runs first: it reports itemChanged (assignmentsChanged) and is
    // already updated when the model re-emits the report.
    EXPECT_EQ(order, (std::vector<std::string>{"assignmentsChanged", "assignmentChanged count 1"}));
    QSignalSpy another(&f.model, &PresetFootswitchAssignments::assignmentsModifiedFromAnotherDevice);
    f.service.reportFromAnotherDevice();
    EXPECT_EQ(another.count(), 1);
}

TEST(PresetFootswitchAssignments, SwapAndMoveAskForBothFootswitches) {
    AssignmentsFixture f;
    f.reportAll({{1, {midiRecord(1), midiRecord(2)}}, {2, {vlx::FtswAmpControl1Function{}}}});
    f.model.swap(f.model.list(1), f.model.list(2));
    EXPECT_EQ(f.service.take(),
              (Requests{"set 1.0 ampcontrol1 swap", "clear 1.1", "clear 1.1", "clear 1.1", "clear 1.1",
                        "set 2.0 midi swap", "set 2.1 midi swap", "clear 2.2", "clear 2.2", "clear 2.2"}));

    f.model.replace(f.model.list(1), f.model.list(2));
    EXPECT_EQ(f.service.take(), (Requests{"clear 1.0", "clear 1.0", "set 2.0 midi", "set 2.1 midi", "clear 2.2",
                                          "clear 2.2", "clear 2.2"}));
    EXPECT_EQ(f.model.list(1)->actualAssignmentsCount(), 2u); // until the device reports
}

TEST(PresetFootswitchAssignments, LinkedFunctionsFollowTheFirstRealFunction) {
    AssignmentsFixture f;
    f.reportAll({{0, {midiRecord(1)}}, {5, {midiRecord(2)}}});
    f.model.list(5)->functions()[0]->setSwitchLink(SwitchLink::A, false);
    f.model.list(7)->functions()[0]->setSwitchLink(SwitchLink::A, false); // a placeholder
    EXPECT_TRUE(f.model.linkedFunctions(SwitchLink::Off).empty());
    const auto linked = f.model.linkedFunctions(SwitchLink::A);
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked[0], f.model.list(5)->functions());

    f.model.sendMidiCCMessage(1, 2, 3);
    f.model.sendMidiPCMessage(4, 5);
    EXPECT_EQ(f.service.take(), (Requests{"cc 1 2 3", "pc 4 5"}));
}
