/*
 * Drives UserIRs and its list model against a fake service that records the add, move and remove
 * requests, while the test plays the device and answers them. A request alone leaves the rows as
 * they are; they change when an answer is delivered. The service counts slots from 1 and the model
 * counts rows from 0, so slot 3 is row 2. An import works on a thread of its own, so its tests run
 * the event loop until a condition holds. Failures and limits show in the snackbar queue, which is
 * shared between tests and cleared before use.
 */
#include "FakeUserIRsService.h"
#include "UserIRs/UserIRs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QUrl>

#include "GenericLogCapture.h"
#include "SnackbarTestSupport.h"
#include "TempDir.h"

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

// A bare braced list cannot be a gtest macro argument, because the preprocessor splits it at its
// commas; inside the parentheses of this call it stays one argument.
QVector<int> rows(std::initializer_list<int> values) {
    return QVector<int>(values);
}

// The service is declared before the UserIRs that points to it, so it is built first and destroyed
// last.
struct Fixture {
    FakeUserIRsService service;
    UserIRs irs{&service};

    // The queue is cleared first, or a message left by an earlier test would satisfy
    // snackbarQueued. The list then arrives as if from the device: irCount 3 gives ir1 to ir3 in
    // slots 1 to 3, and the default 0 gives an empty list.
    explicit Fixture(int irCount = 0) {
        clearSnackbarQueue();
        service.listReceived.deliver(userIRList(irCount));
    }
};

// The named files need not exist: tests pass names they never wrote to see how a missing file is
// handled. The order of the names is the order of the import.
QList<QUrl> urls(const TempDir& dir, const std::vector<std::string>& names) {
    QList<QUrl> list;
    for (const auto& name : names) {
        list.append(QUrl::fromLocalFile(QString::fromStdString(dir.file(name))));
    }
    return list;
}

TEST(UserIRListModel, RolesRowsAndNames) {
    FakeUserIRsService service;
    UserIRs irs(&service);
    UserIRListModel* model = irs.model();
    // Attached before the list arrives, so the tester also watches the rows appear. In Fatal mode
    // the first breach of the model rules aborts the test program.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    service.listReceived.deliver(userIRList(3));
    ASSERT_EQ(model->rowCount(), 3);
    // Role 256 is Qt::UserRole and carries the slot, one more than the row; role 257 carries the
    // name. Role 258 is not served and row 3 is past the end, so both give an invalid variant.
    EXPECT_EQ(model->data(model->index(1), 256).toUInt(), 2u);
    EXPECT_EQ(model->data(model->index(1), 257).toString(), QStringLiteral("ir2"));
    EXPECT_FALSE(model->data(model->index(1), 258).isValid());
    EXPECT_FALSE(model->data(model->index(3), 257).isValid());
    EXPECT_EQ(model->getListItemName(-1), QString());
    EXPECT_EQ(model->getListItemName(3), QString());
    EXPECT_EQ(model->getFileName(2), QStringLiteral("ir3"));
    EXPECT_EQ(model->getFileIndex(QStringLiteral("ir3")), 2);
    EXPECT_EQ(model->getFileIndex(QStringLiteral("none")), -1);
    EXPECT_EQ(model->maximumListSize(), 256);

    // Removing renumbers the slots of every remaining row.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // Slot 1 is row 0. Its removal shifts ir2 and ir3 to rows 0 and 1, so one dataChanged covers
    // rows 0 to 1 and names only the slot role: the names moved along with their rows.
    service.removed.deliver(1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{256});
    EXPECT_EQ(model->getListItemName(0), QStringLiteral("ir2"));
}

TEST(UserIRs, TheListFromTheDeviceSetsTheCurrentIR) {
    Fixture fixture(3);
    // A list that is not empty makes row 0 current and selects it; an empty one gives -1 and no
    // selection.
    EXPECT_EQ(fixture.irs.currentIndex(), 0);
    EXPECT_EQ(fixture.irs.indicesOfSelectedIRs(), rows({0}));

    fixture.service.listReceived.deliver({});
    EXPECT_EQ(fixture.irs.currentIndex(), -1);
    EXPECT_TRUE(fixture.irs.indicesOfSelectedIRs().isEmpty());

    // The first IR added to an empty list becomes the current one.
    fixture.service.added.deliver("new");
    EXPECT_EQ(fixture.irs.currentIndex(), 0);
    EXPECT_EQ(fixture.irs.model()->getListItemName(0), QStringLiteral("new"));
}

// The steps run on one fixture, so each starts from the selection the previous one left. The
// comparison includes the order: the current IR stands first, then IRs picked singly, then the
// latest range in ascending rows without its anchor.
TEST(UserIRs, SelectionSteps) {
    enum Op { Select, Toggle, Range };
    struct Step {
        Op op;
        int row;
        QVector<int> selection;
        bool emits;
    };
    // Toggling row 0 off leaves the anchor at 7, the row last toggled on. The following range to 5
    // therefore adds 5 and 6 behind 7; an anchor of 0 would have brought in 3 and 4 as well.
    const std::vector<Step> steps{
        {Select, 2, {2}, true},
        {Range, 5, {2, 3, 4, 5}, true},
        {Range, 0, {2, 0, 1}, true},   // the earlier range above the anchor is dropped
        {Toggle, 2, {2, 0, 1}, false}, // the current IR stays selected
        {Toggle, 7, {2, 0, 1, 7}, true},
        {Toggle, 0, {2, 1, 7}, true},
        {Range, 5, {2, 1, 7, 5, 6}, true}, // anchor 7 after the toggles
        {Select, 4, {4}, true},
    };
    Fixture fixture(8);
    QSignalSpy spy(&fixture.irs, &UserIRs::indicesOfSelectedIRsChanged);
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const Step& step = steps[index];
        // Cleared for each step, so the count below is that step's own: one signal for a change
        // and none for a step that leaves the selection alone.
        spy.clear();
        switch (step.op) {
        case Select:
            fixture.irs.selectIR(step.row);
            break;
        case Toggle:
            fixture.irs.addIRToSelection(step.row);
            break;
        case Range:
            fixture.irs.addManyIRsToSelection(step.row);
            break;
        }
        EXPECT_EQ(fixture.irs.indicesOfSelectedIRs(), step.selection) << "step " << index;
        EXPECT_EQ(spy.count(), step.emits ? 1 : 0) << "step " << index;
    }
}

TEST(UserIRs, WritingCurrentIndexSelectsThatIR) {
    Fixture fixture(4);
    QSignalSpy spy(&fixture.irs, &UserIRs::currentIndexChanged);
    // Goes through the meta-object, as a QML binding does; setProperty returns false if the
    // property is not declared or not writable. The write must also replace the old selection, yet
    // announce the index once.
    ASSERT_TRUE(fixture.irs.setProperty("currentIndex", 3));
    EXPECT_EQ(fixture.irs.currentIndex(), 3);
    EXPECT_EQ(fixture.irs.indicesOfSelectedIRs(), rows({3}));
    EXPECT_EQ(spy.count(), 1);
}

// A dragged selection moves one IR per device answer, each placed after the previous one.
TEST(UserIRs, MovingASelectionMovesOneIRPerAnswer) {
    Fixture fixture(8);
    fixture.irs.selectIR(2);
    fixture.irs.addIRToSelection(5);
    // The first argument is a slot and the second a gap between rows: slot 3 is the selected row
    // 2, and gap 1 lies before row 1. The first request is thus slot 3 to slot 2.
    fixture.irs.move(3, 1);
    ASSERT_EQ(fixture.service.moves, (std::vector<std::pair<unsigned, unsigned>>{{3, 2}}));

    // ir3 now sits in row 1, and the answer triggers the next request: ir6, still in slot 6, goes
    // to slot 3, directly behind it.
    fixture.service.moved.deliver(3, 2);
    EXPECT_EQ(fixture.irs.currentIndex(), 1);
    ASSERT_EQ(fixture.service.moves, (std::vector<std::pair<unsigned, unsigned>>{{3, 2}, {6, 3}}));

    // With no selected IR left to move, the last answer brings no further request. The selection
    // has followed the moved IRs from rows 2 and 5 to rows 1 and 2.
    fixture.service.moved.deliver(6, 3);
    EXPECT_EQ(fixture.service.moves.size(), 2u);
    EXPECT_EQ(fixture.irs.indicesOfSelectedIRs(), rows({1, 2}));
    EXPECT_EQ(fixture.irs.model()->getListItemName(1), QStringLiteral("ir3"));
    EXPECT_EQ(fixture.irs.model()->getListItemName(2), QStringLiteral("ir6"));
}

// The destination is the gap before that row, counted while the moved IR is still in place. Moving
// up, gap 1 is slot 2. Moving down, the IR's own place closes up, so slot 1 to gap 3 ends in slot
// 3, row 2. Slot 3 to gap 3 is the gap right behind itself, so nothing is requested.
TEST(UserIRs, MovesOfSingleIRs) {
    struct Case {
        const char* name;
        int current;
        unsigned source;
        unsigned destination;
        std::vector<std::pair<unsigned, unsigned>> requests;
        int currentAfter; // after the device's answer to the request
    };
    const std::vector<Case> cases{
        {"unselected IR up", 0, 5, 1, {{5, 2}}, 0},
        {"current IR down", 0, 1, 3, {{1, 3}}, 2},
        {"current IR up past others", 4, 5, 0, {{5, 1}}, 0},
        {"onto itself", 2, 3, 3, {}, 2},
    };
    for (const auto& c : cases) {
        Fixture fixture(6);
        fixture.irs.selectIR(c.current);
        fixture.irs.move(c.source, c.destination);
        EXPECT_EQ(fixture.service.moves, c.requests) << c.name;
        // The expected requests serve as the device's answers too. A case without a request gets
        // no answer, and its current IR must stay where it was.
        for (const auto& [from, to] : c.requests) {
            fixture.service.moved.deliver(from, to);
        }
        EXPECT_EQ(fixture.irs.currentIndex(), c.currentAfter) << c.name;
        EXPECT_EQ(fixture.irs.indicesOfSelectedIRs(), rows({c.currentAfter})) << c.name;
    }
}

// A slot the device reports outside the list changes neither the list, the current IR nor the
// selection, and a move answered so ends the multiple move; each is logged once.
TEST(UserIRs, ReportedSlotsOutsideTheListChangeNothing) {
    // One kind of report with a bad slot. After it, the test sends the valid answer 1 to 4. If the
    // bad report ended the multiple move, that answer triggers nothing and one request remains; a
    // removal does not answer a move, so the move goes on and a second request follows.
    struct Report {
        const char* name;
        std::function<void(FakeUserIRsService&, unsigned)> send;
        std::size_t movesAfterTheNextAnswer; // 1: the multiple move has ended
    };
    const Report reports[]{
        {"UserIRMoved from", [](FakeUserIRsService& service, unsigned slot) { service.moved.deliver(slot, 1); }, 1},
        {"UserIRMoved to", [](FakeUserIRsService& service, unsigned slot) { service.moved.deliver(1, slot); }, 1},
        {"UserIRRemoved", [](FakeUserIRsService& service, unsigned slot) { service.removed.deliver(slot); }, 2},
    };
    for (const Report& report : reports) {
        // The list holds slots 1 to 4. 0 lies below the first slot and wraps around if 1 is
        // subtracted unsigned; 5 is the first one past the end; the two large values turn negative
        // in a 32-bit int, where a check of the upper bound alone would let them through.
        for (const unsigned slot : {0u, 5u, 0x80000000u, 0xFFFFFFFFu}) {
            const std::string name = std::string(report.name) + " " + std::to_string(slot);
            Fixture fixture(4);
            fixture.irs.selectIR(0);
            fixture.irs.addIRToSelection(2);
            fixture.irs.addIRToSelection(3);
            // A multiple move of the three selected IRs, waiting for the device's first answer.
            fixture.irs.move(1, 4);
            ASSERT_EQ(fixture.service.moves, (std::vector<std::pair<unsigned, unsigned>>{{1, 4}})) << name;
            // Attached after the move request, so just the lines caused by the report are counted.
            GenericLogCapture log;
            ASSERT_TRUE(log.attached());
            report.send(fixture.service, slot);
            EXPECT_EQ(log.take().size(), 1u) << name;
            UserIRListModel& model = *fixture.irs.model();
            ASSERT_EQ(model.rowCount(), 4) << name;
            for (int row = 0; row < 4; ++row) {
                EXPECT_EQ(model.getListItemName(row), QStringLiteral("ir%1").arg(row + 1)) << name;
            }
            EXPECT_EQ(fixture.irs.currentIndex(), 0) << name;
            EXPECT_EQ(fixture.irs.indicesOfSelectedIRs(), rows({0, 2, 3})) << name;
            EXPECT_EQ(fixture.service.moves.size(), 1u) << name;
            // Answers the first request, which is still open, to show whether the multiple move
            // survived the report.
            fixture.service.moved.deliver(1, 4);
            EXPECT_EQ(fixture.service.moves.size(), report.movesAfterTheNextAnswer) << name;
        }
    }
}

TEST(UserIRs, NothingMovesWhenEveryIRIsSelected) {
    Fixture fixture(2);
    // Row 0 is selected since the list arrived, so this completes the selection. With no
    // unselected IR left to move past, a move could not change the order.
    fixture.irs.addIRToSelection(1);
    fixture.irs.move(1, 2);
    EXPECT_TRUE(fixture.service.moves.empty());
}

TEST(UserIRs, RemovingTheSelectionGoesFromTheHighestSlot) {
    Fixture fixture(6);
    fixture.irs.selectIR(1);
    fixture.irs.addIRToSelection(4);
    fixture.irs.removeSelected();
    // Rows 1 and 4 are slots 5 and 2 when taken from the top. Both requests go out before any
    // answer, so the order matters: removing slot 2 first would shift ir5 to slot 4, and slot 5
    // would then mean ir6.
    EXPECT_EQ(fixture.service.removes, (std::vector<unsigned>{5, 2}));
    EXPECT_EQ(fixture.irs.model()->rowCount(), 6); // only the device's answers change the list

    fixture.service.removed.deliver(5);
    EXPECT_EQ(fixture.irs.indicesOfSelectedIRs(), rows({1}));
    fixture.service.removed.deliver(2);
    // The selection emptied: the IR now at the current row becomes current.
    EXPECT_EQ(fixture.irs.currentIndex(), 1);
    EXPECT_EQ(fixture.irs.indicesOfSelectedIRs(), rows({1}));
    EXPECT_EQ(fixture.irs.model()->getListItemName(1), QStringLiteral("ir3"));

    // With the only IR gone there is no row left to become current.
    Fixture last(1);
    last.service.removed.deliver(1);
    EXPECT_EQ(last.irs.currentIndex(), -1);
    EXPECT_TRUE(last.irs.indicesOfSelectedIRs().isEmpty());
}

TEST(UserIRs, ImportUploadsTheAudioFilesByNameAndReportsTheOthers) {
    TempDir dir;
    // The content is no real audio: UserIRs passes on the bytes as read and leaves judging them to
    // the service.
    dir.write("A.WAV", "first");
    dir.write("b.aif", "second");
    Fixture fixture;
    fixture.service.answerAdded();
    UserIRListModel* model = fixture.irs.model();
    QSignalSpy loaded(model, &UserIRListModel::loadedItemsCountChanged);

    // The extension decides, in either case of letters: A.WAV and b.aif are taken, while c.mp3 is
    // left out of the count, which makes 2 rather than 3. The loading state is set before import
    // returns, with no event run in between.
    fixture.irs.import(urls(dir, {"A.WAV", "b.aif", "c.mp3"}));
    EXPECT_TRUE(model->isLoading());
    EXPECT_EQ(model->itemsCountToLoad(), 2);
    // The failure message comes at the end of the import, after the last file.
    ASSERT_TRUE(runEventsUntil([&] { return snackbarQueued(MailboxEventType::IRImportFailed); }));
    EXPECT_FALSE(model->isLoading());

    ASSERT_EQ(fixture.service.adds.size(), 2u);
    // The IR takes the file name without its extension, with its letters unchanged.
    EXPECT_EQ(fixture.service.adds[0].name, QStringLiteral("A"));
    EXPECT_EQ(fixture.service.adds[0].data, QByteArray("first"));
    EXPECT_EQ(fixture.service.adds[1].name, QStringLiteral("b"));
    // The files are handled on the import thread, yet the service must be called on the GUI
    // thread.
    EXPECT_TRUE(fixture.service.adds[0].onGuiThread && fixture.service.adds[1].onGuiThread);
    EXPECT_EQ(model->loadedItemsCount(), 2);
    EXPECT_EQ(loaded.count(), 2);
    EXPECT_EQ(model->getListItemName(1), QStringLiteral("b"));
}

TEST(UserIRs, ImportWithNothingToUploadReportsAtOnce) {
    Fixture fixture;
    QSignalSpy loading(fixture.irs.model(), &UserIRListModel::isLoadingChanged);
    // The extension alone rules this file out, as a missing file with an audio extension would
    // count as one to load. No import starts, so the message is there when the call returns.
    fixture.irs.import({QUrl::fromLocalFile(QStringLiteral("/tmp/c.mp3"))});
    EXPECT_TRUE(snackbarQueued(MailboxEventType::IRImportFailed));
    EXPECT_EQ(loading.count(), 0);

    // Without this the message of the first import would still be queued. An empty list of files
    // is no failure and stays silent.
    clearSnackbarQueue();
    fixture.irs.import({});
    EXPECT_FALSE(snackbarQueued(MailboxEventType::IRImportFailed));
}

TEST(UserIRs, ImportIntoAFullListSendsNothing) {
    TempDir dir;
    dir.write("a.wav", "x");
    // 256 IRs is the model's maximum, so not even one more file fits.
    Fixture fixture(256);
    fixture.irs.import(urls(dir, {"a.wav"}));
    EXPECT_TRUE(snackbarQueued(MailboxEventType::IRLimitReached));
    EXPECT_FALSE(fixture.irs.model()->isLoading());
    // Gives an add queued by mistake the chance to arrive before the check that there was none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fixture.service.adds.empty());
}

// Every file ends as done: uploaded, refused, unanswered in time, or unreadable. The import then
// ends with the failure message and is never left loading.
TEST(UserIRs, EveryFileCountsAsDoneAndFailuresEndWithTheMessage) {
    TempDir dir;
    dir.write("refused.wav", "r");
    dir.write("silent.wav", "s");
    dir.write("good.aif", "g");
    // A directory whose name passes the extension check but which cannot be read as a file.
    QDir(QString::fromStdString(dir.file(""))).mkdir(QStringLiteral("folder.wav"));
    // Neither a FIFO without a writer nor an endless device may hold the import up; an oversized
    // file is refused before it is read.
    ASSERT_EQ(::mkfifo(dir.file("pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.wav"));
    dir.write("huge.wav", "");
    // One byte over the limit, set by size alone, without writing that much data.
    std::filesystem::resize_file(dir.file("huge.wav"), vlx::kMaxUserIRFileBytes + 1);
    clearSnackbarQueue();
    FakeUserIRsService service;
    // The answered files must be answered within it even when a sanitizer build shares a busy
    // machine (the event loop was seen to stall for most of a second), yet "silent" waits it out.
    UserIRs irs(&service, 2000ms);
    service.answer = [&](const QString& name) {
        if (name == QStringLiteral("refused")) {
            service.addFailed.fire(name.toStdString());
        } else if (name != QStringLiteral("silent")) { // "silent" gets no answer at all
            service.added.fire(name.toStdString());
        }
    };
    GenericLogCapture log;

    // The good file comes last, so it is uploaded only if the import gets past every failure
    // before it.
    irs.import(urls(dir, {"gone.wav", "folder.wav", "pipe.wav", "zero.wav", "huge.wav", "refused.wav", "silent.wav",
                          "good.aif"}));
    ASSERT_TRUE(runEventsUntil([&] { return snackbarQueued(MailboxEventType::IRImportFailed); }));
    EXPECT_FALSE(irs.model()->isLoading());

    std::vector<QString> sent;
    for (const auto& add : service.adds) {
        sent.push_back(add.name);
    }
    // The five unreadable files never reach the service. All eight still count as loaded, and only
    // the confirmed one becomes a row.
    EXPECT_EQ(sent, (std::vector<QString>{"refused", "silent", "good"}));
    EXPECT_EQ(irs.model()->loadedItemsCount(), 8);
    EXPECT_EQ(irs.model()->rowCount(), 1);

    ASSERT_TRUE(log.attached());
    const auto lines = log.take();
    // Looks for each line instead of comparing the whole log, which may hold lines about the other
    // failures.
    for (const char* unreadable : {"gone.wav", "folder.wav", "pipe.wav", "zero.wav", "huge.wav"}) {
        const std::string line = "Failed to open file: " + dir.file(unreadable);
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << unreadable;
    }
}

TEST(UserIRs, ASecondImportIsRefusedWhileOneRuns) {
    TempDir dir;
    dir.write("a.wav", "a");
    dir.write("b.wav", "b");
    Fixture fixture; // the device never answers
    fixture.irs.import(urls(dir, {"a.wav"}));
    // Waits until the first file is at the service, so the second import surely meets a running
    // one.
    ASSERT_TRUE(runEventsUntil([&] { return fixture.service.adds.size() == 1; }));
    fixture.irs.import(urls(dir, {"b.wav"}));
    EXPECT_EQ(fixture.irs.model()->itemsCountToLoad(), 1);

    // A disconnect stops the import after the file in flight.
    fixture.irs.onIsDeviceConnectedChanged(false);
    EXPECT_FALSE(fixture.irs.model()->isLoading());
    EXPECT_EQ(fixture.service.adds.size(), 1u);

    // Once its thread has ended, the next import runs.
    fixture.service.answerAdded();
    // The stopped thread may still be winding down, and import refuses until it has ended. The
    // call is therefore repeated until one is accepted; the refused calls send nothing, so two
    // adds remain in the end.
    ASSERT_TRUE(runEventsUntil([&] {
        fixture.irs.import(urls(dir, {"b.wav"}));
        return fixture.irs.model()->isLoading();
    }));
    ASSERT_TRUE(runEventsUntil([&] { return !fixture.irs.model()->isLoading(); }));
    ASSERT_EQ(fixture.service.adds.size(), 2u);
    EXPECT_EQ(fixture.service.adds[1].name, QStringLiteral("b"));
}

TEST(UserIRs, AFullDeviceStopsTheImportWithoutTheFailureMessage) {
    TempDir dir;
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        dir.write(name, name);
    }
    Fixture fixture;
    fixture.service.answer = [&](const QString&) { fixture.service.limitReached.fire(); };
    fixture.irs.import(urls(dir, {"a.wav", "b.wav", "c.wav"}));
    ASSERT_TRUE(runEventsUntil([&] { return !fixture.irs.model()->isLoading(); }));
    // Leaves a moment for a wrongly sent second file or a late failure message to show up;
    // otherwise the checks could pass merely by being early.
    QThread::msleep(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.service.adds.size(), 1u);
    EXPECT_TRUE(snackbarQueued(MailboxEventType::IRLimitReached));
    EXPECT_FALSE(snackbarQueued(MailboxEventType::IRImportFailed));
}

TEST(UserIRs, DestroyingDuringAnImportEndsItsThread) {
    TempDir dir;
    dir.write("a.wav", "a");
    dir.write("b.wav", "b");
    FakeUserIRsService service; // never answers
    // Held by pointer so that it can be destroyed in mid-import while the service lives on. The
    // long timeout makes a destructor that waits for the answer hang visibly.
    auto irs = std::make_unique<UserIRs>(&service, std::chrono::hours(1));
    irs->import(urls(dir, {"a.wav", "b.wav"}));
    ASSERT_TRUE(runEventsUntil([&] { return service.adds.size() == 1; }));
    irs.reset(); // joins the import thread, which must not wait out its hour
    // Runs whatever the thread left in the queue; an add for b.wav delivered now would reach a
    // destroyed object or raise the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(service.adds.size(), 1u);
}

} // namespace
