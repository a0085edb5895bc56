/*
 * Checks the rows, counters, roles and signals of the cloud list models, and the small objects
 * that carry the outcome or the data of one request. The tests need no server and never wait: they
 * put records in, read roles back and count signal emissions right after each call. The preset
 * helpers number their records so that ids start at 0 while preset indexes start at 1, which keeps
 * the two apart in the checks.
 */
#include "Cloud/CloudBackupRestoreRequest.h"
#include "Cloud/RequestTracker.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "UiModels/BackupsListModel.h"
#include "Cloud/CloudPresetListModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// Fields not set here keep the record's defaults. The name and the author set here appear again in
// the expected JSON of the conversion test.
cloud::PresetData preset(const QString& id, uint presetIndex = 0) {
    cloud::PresetData data;
    data.sharedPresetId = id;
    data.name = QStringLiteral("name ") + id;
    data.author.name = QStringLiteral("Unknown");
    data.presetIndex = presetIndex;
    return data;
}

// Ids run from firstId and preset indexes are one higher: presets(2, 30) gives ids "30" and "31"
// with indexes 31 and 32.
std::vector<cloud::PresetData> presets(int count, int firstId = 0) {
    std::vector<cloud::PresetData> list;
    for (int i = 0; i < count; ++i)
        list.push_back(preset(QString::number(firstId + i), static_cast<uint>(firstId + i + 1)));
    return list;
}

// The tester follows the model's signals and, in Fatal mode, ends the program at the first
// inconsistent one. It takes the model's address, so model must stay declared first: members are
// constructed in this order and destroyed in reverse.
struct TestedCloudList {
    CloudPresetListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// A row outside the list gives an invalid index, so this helper also serves to check out-of-range
// reads.
QVariant role(const CloudPresetListModel& model, int row, int role) { return model.data(model.index(row), role); }

} // namespace

TEST(CloudPresetListModel, PagesCountFromTheFirstPageAndReachTheTotal) {
    TestedCloudList list;
    QSignalSpy allLoaded(&list.model, &CloudPresetListModel::allPagesLoadedChanged);
    // The total is 95 and the page size 30. The pages are counted from the rows held, with a
    // started page counting as a whole one: 30 rows make 1 page, 90 make 3, and 95 make 4. Only
    // then is the total reached.
    list.model.resetWithPresets(presets(30), "popular", 95, 30);
    EXPECT_EQ(list.model.pagesLoaded(), 1u);
    EXPECT_EQ(list.model.totalPresets(), 95);
    EXPECT_FALSE(list.model.allPagesLoaded());
    EXPECT_EQ(list.model.query(), "popular");
    list.model.appendPresets(presets(30, 30));
    list.model.appendPresets(presets(30, 60));
    EXPECT_EQ(list.model.pagesLoaded(), 3u);
    EXPECT_FALSE(list.model.allPagesLoaded());
    list.model.appendPresets(presets(5, 90));
    EXPECT_EQ(list.model.pagesLoaded(), 4u);
    EXPECT_TRUE(list.model.allPagesLoaded());
    EXPECT_EQ(list.model.rowCount(), 95);
    EXPECT_EQ(role(list.model, 94, CloudPresetListModel::Id).toString(), "94");
    // reset with the same ids keeps the rows, counters and query, and announces nothing.
    QSignalSpy resets(&list.model, &QAbstractItemModel::modelReset);
    // This list has the model's own ids in the same order, which reset takes as no change. A reset
    // with other ids would clear the query and set the total to the new row count.
    std::vector<cloud::PresetData> same(list.model.presets().begin(), list.model.presets().end());
    list.model.reset(same);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(list.model.query(), "popular");
    // An empty further page changes nothing.
    list.model.appendPresets({});
    EXPECT_EQ(list.model.rowCount(), 95);
}

TEST(CloudPresetListModel, PageSizeZeroCountsEverythingAsOnePage) {
    TestedCloudList list;
    // With page size 0 there is nothing to divide by, so whatever rows are present count as one
    // page: 3 rows give 1, and 5 rows still give 1.
    list.model.resetWithPresets(presets(3), "search text", 10, 0);
    EXPECT_EQ(list.model.pagesLoaded(), 1u);
    list.model.appendPresets(presets(2, 3));
    EXPECT_EQ(list.model.pagesLoaded(), 1u);
    // No rows count as no page, and with a total of 0 the list is complete at once.
    list.model.resetWithPresets({}, "nothing", 0, 0);
    EXPECT_EQ(list.model.pagesLoaded(), 0u);
    EXPECT_TRUE(list.model.allPagesLoaded());
    // reset with an empty list sets the page size to 0 too; a later page must not divide by it.
    list.model.reset({});
    list.model.appendPresets(presets(1));
    EXPECT_EQ(list.model.pagesLoaded(), 1u);
}

TEST(CloudPresetListModel, ResetMakesOneCompletePageAndClearsTheQuery) {
    TestedCloudList list;
    // Two of 50 presets are loaded, so the reset below has an incomplete list and a query to
    // replace.
    list.model.resetWithPresets(presets(2), "featured", 50, 2);
    QSignalSpy total(&list.model, &CloudPresetListModel::totalPresetsChanged);
    // The ids 10 to 12 differ from 0 and 1, so this is a real replacement. The total goes from 50
    // to 3 and is announced once.
    list.model.reset(presets(3, 10));
    EXPECT_TRUE(list.model.query().isEmpty());
    EXPECT_EQ(list.model.totalPresets(), 3);
    EXPECT_EQ(list.model.pagesLoaded(), 1u);
    EXPECT_TRUE(list.model.allPagesLoaded());
    EXPECT_EQ(total.count(), 1);
    list.model.clear();
    EXPECT_EQ(list.model.rowCount(), 0);
    EXPECT_EQ(list.model.totalPresets(), 3) << "clear keeps the counters";
}

TEST(CloudPresetListModel, EntryUpdatesByIdAnnounceTheirRoles) {
    TestedCloudList list;
    list.model.reset(presets(3));
    QSignalSpy changed(&list.model, &QAbstractItemModel::dataChanged);
    // The second like is counted although the entry is already liked: the count goes 0, 1, 2, and
    // each call announces a change. The single unlike further down takes it to 1 and clears the
    // flag.
    list.model.markLiked("1");
    list.model.markLiked("1");
    EXPECT_EQ(role(list.model, 1, CloudPresetListModel::LikesCount).toInt(), 2);
    EXPECT_TRUE(role(list.model, 1, CloudPresetListModel::PresetLiked).toBool());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    // The third argument of dataChanged lists the changed roles. It is compared with its order, so
    // the flag has to come before the count.
    EXPECT_EQ(changed[0][2].value<QVector<int>>(),
              (QVector<int>{CloudPresetListModel::PresetLiked, CloudPresetListModel::LikesCount}));
    list.model.markUnliked("1");
    EXPECT_EQ(role(list.model, 1, CloudPresetListModel::LikesCount).toInt(), 1);
    EXPECT_FALSE(role(list.model, 1, CloudPresetListModel::PresetLiked).toBool());

    // The result tells whether an entry with that id was found.
    EXPECT_TRUE(list.model.storePresetData("2", "{}"));
    EXPECT_FALSE(list.model.storePresetData("missing", "{}"));
    EXPECT_EQ(role(list.model, 2, CloudPresetListModel::SignalPathData).toString(), "{}");

    // The detail record replaces the whole entry and is not merged into it. Row 0 had preset index
    // 1, and the 0 in this record overwrites it.
    cloud::PresetData detail = preset("0");
    detail.description = "from the detail reply";
    list.model.updatePresetDetail(detail);
    EXPECT_EQ(role(list.model, 0, CloudPresetListModel::Description).toString(), "from the detail reply");
    EXPECT_EQ(role(list.model, 0, CloudPresetListModel::PresetIndex).toUInt(), 0u) << "the record's defaults";
    // Emptying the spy leaves only the two calls below to be counted. Neither matches an entry, so
    // neither may announce anything.
    changed.clear();
    list.model.markLiked("missing");
    list.model.updatePresetDetail(preset(""));
    EXPECT_EQ(changed.count(), 0);
}

TEST(CloudPresetListModel, RolesFlagsAndSetData) {
    TestedCloudList list;
    list.model.reset(presets(2));
    const auto names = list.model.roleNames();
    // The roles run without a gap from 257, one above Qt::UserRole, to 275, which makes 19.
    EXPECT_EQ(names.size(), 19);
    EXPECT_EQ(names.value(257), "id");
    EXPECT_EQ(names.value(271), "signalPathData");
    EXPECT_EQ(names.value(275), "section");
    EXPECT_EQ(role(list.model, 0, 275).toString(), "cloud");
    // Rows 0 and 1 exist and 275 is the last role, so row 2 and role 276 are each one past the end
    // and give an invalid QVariant.
    EXPECT_FALSE(role(list.model, 2, 257).isValid());
    EXPECT_FALSE(role(list.model, 0, 276).isValid());

    const QModelIndex first = list.model.index(0);
    // setData returns true only when it stores a different value. The preset name can be read but
    // not set through it, so that call is refused.
    EXPECT_TRUE(list.model.setData(first, true, CloudPresetListModel::PresetDownloaded));
    EXPECT_FALSE(list.model.setData(first, true, CloudPresetListModel::PresetDownloaded)) << "same value";
    EXPECT_TRUE(list.model.setData(first, true, CloudPresetListModel::OnAudition));
    EXPECT_TRUE(list.model.setData(first, "data", CloudPresetListModel::SignalPathData));
    EXPECT_FALSE(list.model.setData(first, "x", CloudPresetListModel::PresetName));
    // Each of these calls clears its own flag for the list and leaves the rest of the entry alone,
    // so the signal path data is still there.
    list.model.clearDownloadedFlags();
    list.model.resetOnAuditionForAll();
    EXPECT_FALSE(role(list.model, 0, CloudPresetListModel::PresetDownloaded).toBool());
    EXPECT_FALSE(role(list.model, 0, CloudPresetListModel::OnAudition).toBool());
    EXPECT_EQ(role(list.model, 0, CloudPresetListModel::SignalPathData).toString(), "data");
}

TEST(CloudPresetListModel, DeletingRenumbersAndNavigationWrapsAround) {
    TestedCloudList list;
    list.model.reset(presets(3)); // preset indexes 1, 2, 3
    // The neighbour is found in a ring: after the last index, 3, comes 1, and before 1 comes 3. An
    // index that is not in the list gives -1.
    EXPECT_EQ(list.model.getPresetDisplayIndexAfter(3), 1);
    EXPECT_EQ(list.model.getPresetDisplayIndexBefore(1), 3);
    EXPECT_EQ(list.model.getPresetDisplayIndexAfter(1), 2);
    EXPECT_EQ(list.model.getPresetDisplayIndexBefore(9), -1);
    // Display indexes start at 1 and rows at 0, so index 2 is row 1.
    EXPECT_EQ(list.model.getListIndexByDisplayIndex(2), 1);
    EXPECT_EQ(list.model.getListItemName(5), "");
    // The text is an id, not a preset index, so of the ids 0, 1 and 2 the middle row goes. The
    // rows left had indexes 1 and 3 and are renumbered to 1 and 2, which keeps the sequence free
    // of gaps.
    list.model.deletePreset(QStringLiteral("1"));
    ASSERT_EQ(list.model.rowCount(), 2);
    EXPECT_EQ(list.model.getDisplayIndex(0), 1);
    EXPECT_EQ(list.model.getDisplayIndex(1), 2);
    list.model.deletePreset(QStringLiteral("missing"));
    EXPECT_EQ(list.model.rowCount(), 2);
}

TEST(CloudPresetListModel, FilterNeedsEveryWordInSomeSearchedField) {
    TestedCloudList list;
    cloud::PresetData match = preset("a");
    match.songName = "Rock Anthem";
    match.description = "an 80s sound";
    cloud::PresetData genreOnly = preset("b");
    genreOnly.genre = "Rock";
    genreOnly.description = "80s";
    list.model.reset({match, genreOnly});
    // The text is split at blanks and tabs into "rock" and "80s", and case is ignored. The first
    // entry has one word in its song name and the other in its description. The second has "Rock"
    // only in its genre, which is not searched, so it fails although "80s" matches.
    const auto found = list.model.getPresetsForFilter("  rock \t 80s ");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].sharedPresetId, "a");
    // Without words there is no condition to fail, so all entries are returned.
    EXPECT_EQ(list.model.getPresetsForFilter("").size(), 2u);
}

TEST(CloudPresetListModel, ConvertsToCompactJson) {
    TestedCloudList list;
    EXPECT_EQ(list.model.convertToDictionary(), R"({"cloudPresets":[]})");
    cloud::PresetData one = preset("x");
    one.songName = "S";
    list.model.reset({one});
    // QJsonObject keeps its keys sorted, which fixes the order in this text. The author is written
    // as a plain name, not as an object.
    EXPECT_EQ(list.model.convertToDictionary(),
              R"({"cloudPresets":[{"artistName":"","author":"Unknown","description":"","name":"name x","songName":"S"}]})");
}

TEST(CloudPresetListModel, AFullListPostsNoSnackbar) {
    TestedCloudList list;
    list.model.reset(presets(100));
    EXPECT_FALSE(list.model.hasEmptySlots());
    EXPECT_EQ(list.model.maximumListSize(), 100);
    EXPECT_EQ(list.model.listFullMessage(), StompListModel::kNoListFullMessage);
    auto& mailbox = SnackbarMessageMailboxBackend::instance();
    // The mailbox is one shared instance that can hold messages from elsewhere. A waiting
    // connection message is removed first, and the size is then compared before and after instead
    // of being expected to be 0.
    mailbox.discard(MailboxEventType::ConnectionUnsuccessful);
    const auto before = mailbox.envelopes().size();
    list.model.requestEmptySlotsCheck(); // must not post the connection message (id 0)
    EXPECT_EQ(mailbox.envelopes().size(), before);
}

TEST(BackupsListModel, FullFromTwentyFiveAndEveryReplacementNotifies) {
    BackupsListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy full(&model, &BackupsListModel::isFullChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    std::vector<BackupEntry> entries;
    for (int i = 0; i < 24; ++i)
        entries.push_back({QStringLiteral("Backup %1").arg(i), 1000 + i});
    // 24 entries are one short of full; the 25th turns isFull to true.
    model.setBackups(entries);
    EXPECT_FALSE(model.isFull());
    entries.push_back({QStringLiteral("Backup 24"), 1024});
    model.setBackups(entries);
    EXPECT_TRUE(model.isFull());
    // Setting an equal list is not skipped. It resets the model and emits isFullChanged again with
    // the same value, so three calls give three of each signal.
    model.setBackups(entries);
    EXPECT_EQ(resets.count(), 3);
    ASSERT_EQ(full.count(), 3);
    EXPECT_EQ(full[2][0].toBool(), true);

    EXPECT_EQ(model.data(model.index(3), BackupsListModel::NameRole).toString(), "Backup 3");
    EXPECT_EQ(model.data(model.index(3), BackupsListModel::TimestampRole).toInt(), 1003);
    // Qt::UserRole is 256 and lies between the two roles in use, 0 for the name and 257 for the
    // timestamp, so it has no data.
    EXPECT_FALSE(model.data(model.index(3), Qt::UserRole).isValid());
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{0, "name"}, {257, "timestamp"}}));
    EXPECT_TRUE(model.contains("Backup 3"));
    // Backup names are compared with case.
    EXPECT_FALSE(model.contains("backup 3"));
}

TEST(RequestTracker, EndsOnceEitherWay) {
    for (const bool failed : {false, true}) {
        RequestTracker tracker;
        QSignalSpy finishedSpy(&tracker, &RequestTracker::finishedChanged);
        QSignalSpy failedSpy(&tracker, &RequestTracker::failedChanged);
        // The first completion decides the outcome and returns true. It sets either finished or
        // failed, never both, and emits the signal for that one alone.
        EXPECT_TRUE(tracker.complete(failed));
        EXPECT_EQ(tracker.failed(), failed);
        EXPECT_EQ(tracker.finished(), !failed);
        EXPECT_EQ(failedSpy.count(), failed ? 1 : 0);
        EXPECT_EQ(finishedSpy.count(), failed ? 0 : 1);
        // A second completion, either way, is refused and changes nothing (and throws nothing).
        EXPECT_FALSE(tracker.complete(!failed));
        EXPECT_FALSE(tracker.complete(failed));
        EXPECT_EQ(tracker.failed(), failed);
        EXPECT_EQ(tracker.finished(), !failed);
        // Adding both counts shows that the refused completions emitted neither signal.
        EXPECT_EQ(failedSpy.count() + finishedSpy.count(), 1);
    }
}

TEST(CloudBackupRestoreRequest, EveryFillingIsDeliveredAndTheScreensSeeTheBaseClass) {
    CloudBackupRequest backup(QStringLiteral("Gig"));
    QSignalSpy data(&backup, &CloudBackupRestoreRequest::dataChanged);
    backup.setData("bytes");
    // Equal data is announced again, so a screen that waits for dataChanged also hears of a
    // delivery with the same bytes.
    backup.setData("bytes");
    EXPECT_EQ(data.count(), 2);
    EXPECT_EQ(backup.title(), "Gig");
    CloudRestoreRequest restore(1234);
    EXPECT_EQ(restore.timestamp(), 1234);
    // The class name comes from the base class because the derived class has no meta-object of its
    // own. Giving it the Q_OBJECT macro would change the name that is seen here.
    EXPECT_STREQ(restore.metaObject()->className(), "CloudBackupRestoreRequest");
}
