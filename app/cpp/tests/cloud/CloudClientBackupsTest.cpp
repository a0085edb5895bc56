/*
 * Checks the backup side of the cloud client from both ends: the HTTP requests that reach a
 * loopback server, and the model rows, signals, restore requests and posted messages that follow
 * from the replies. A test builds its fixture, scripts the server with queued replies or a
 * responder, calls the client and then waits. The wait takes the running total of finished replies
 * since the build, not the number still expected. Replies are handled only while the event loop
 * runs, so a spy attached before the wait sees every signal a reply causes.
 */
#include "cloud/CloudClientFixture.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>

#include <iterator>
#include <vector>

namespace {

// Titles and timestamps both follow the index, so backupList(25) runs from "Backup 0" at 1000 to
// "Backup 24" at 1024.
LoopbackHttpServer::Reply backupList(int count) {
    QJsonArray backups;
    for (int i = 0; i < count; ++i)
        backups.append(QJsonObject{{"title", QStringLiteral("Backup %1").arg(i)}, {"timestamp", 1000 + i}});
    return CloudClientFixture::ok(QJsonObject{{"backups", backups}, {"next-timestamp", 0}});
}

// Encodes the bytes as the save request does, so a test can name the plain bytes it expects back
// from a download.
LoopbackHttpServer::Reply backupData(const QByteArray& bytes) {
    return CloudClientFixture::ok(QJsonObject{{"data", QString::fromLatin1(bytes.toBase64())}});
}

} // namespace

TEST(CloudClientBackups, TheListReplacesTheModelAndGoesToTheScreensWhole) {
    CloudClientFixture f;
    f.build();
    QSignalSpy changed(f.client.get(), &CloudClient::backupsListChanged);
    // Counted at the end against the three lists accepted by then: the signal is expected once for
    // each replacement of the rows.
    QSignalSpy full(f.client->backupsListModel(), &BackupsListModel::isFullChanged);
    f.rest.enqueue(backupList(25));
    f.client->requestBackupsList(1234);
    ASSERT_TRUE(f.waitForReplies(1));
    const auto& request = f.request(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/sorin-backup/list");
    EXPECT_EQ(CloudClientFixture::json(request.body),
              (QJsonObject{{"user-id", "user/1+x"}, {"product-family", "brevik"}, {"next-timestamp", 1234}}));
    EXPECT_EQ(f.client->backupsListModel()->rowCount(), 25);
    EXPECT_TRUE(f.client->backupsListModel()->isFull());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toMap().value("backups").toList().size(), 25);

    // A reply without "backups" empties the list; odd timestamps read as 0.
    f.rest.enqueue(CloudClientFixture::ok(QJsonObject{{"other", 1}}));
    f.client->requestBackupsList();
    ASSERT_TRUE(f.waitForReplies(2));
    EXPECT_EQ(f.client->backupsListModel()->rowCount(), 0);
    EXPECT_EQ(changed.count(), 2);
    // The signal carries the reply object itself, so a field the model has no use for, such as
    // "other", still reaches its receivers.
    EXPECT_EQ(changed[1][0].toMap().value("other").toInt(), 1);
    // The timestamp is a JSON string here, not a number, and is not converted: the role gives 0
    // and not 9, while the row itself is kept.
    f.rest.enqueue(CloudClientFixture::ok(QJsonObject{{"backups", QJsonArray{QJsonObject{{"title", "t"}, {"timestamp", "9"}}}}}));
    f.client->requestBackupsList();
    ASSERT_TRUE(f.waitForReplies(3));
    BackupsListModel& model = *f.client->backupsListModel();
    EXPECT_EQ(model.data(model.index(0), BackupsListModel::TimestampRole).toInt(), 0);
    EXPECT_EQ(full.count(), 3);

    // A failed list changes nothing.
    f.rest.enqueue({500, "{}"});
    f.client->requestBackupsList();
    ASSERT_TRUE(f.waitForReplies(4));
    // The single row left by the third reply is still there, and the signal count stays at 3.
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(changed.count(), 3);
}

TEST(CloudClientBackups, SaveUploadsBase64AndReportsInItsOrder) {
    // A new fixture for each outcome starts with an empty message list and an empty order, so
    // nothing carries over from the successful pass to the failing one.
    for (const bool fails : {false, true}) {
        CloudClientFixture f;
        f.build();
        std::vector<std::string> order;
        QObject::connect(f.client.get(), &CloudClient::backupSaved, [&] {
            // Storing the number of messages posted so far fixes the order of signal and message.
            // On success the signal comes first (0 posted); on failure the message is already out
            // when the signal fires (1 posted).
            order.push_back("saved signal, " + std::to_string(f.posted.size()) + " posted");
        });
        QObject::connect(f.client.get(), &CloudClient::backupFailed, [&] {
            order.push_back("failed signal, " + std::to_string(f.posted.size()) + " posted");
        });
        f.rest.enqueue(fails ? LoopbackHttpServer::Reply{500, "{}"} : LoopbackHttpServer::Reply{200, "{}"});
        // The explicit length is needed because the data starts with a zero byte, at which a plain
        // C string would end. The bytes 00 01 FE split into the 6-bit values 0, 0, 7 and 62, which
        // gives "AAH+"; the plus sign also shows that the standard alphabet is used, not the
        // URL-safe one.
        f.client->saveBackup("Gig night", QByteArray("\x00\x01\xfe", 3));
        ASSERT_TRUE(f.waitForReplies(1));
        EXPECT_EQ(f.request(0).path, "/sorin-backup/save");
        EXPECT_EQ(CloudClientFixture::json(f.request(0).body),
                  (QJsonObject{{"user-id", "user/1+x"}, {"product-family", "brevik"}, {"title", "Gig night"},
                               {"data", "AAH+"}}));
        if (fails) {
            EXPECT_EQ(order, std::vector<std::string>{"failed signal, 1 posted"});
            EXPECT_EQ(f.posted, std::vector<CloudMessageId>{CloudMessageId::BackupFailed});
        } else {
            EXPECT_EQ(order, std::vector<std::string>{"saved signal, 0 posted"});
            EXPECT_EQ(f.posted, std::vector<CloudMessageId>{CloudMessageId::BackupSuccessful});
        }
    }
}

TEST(CloudClientBackups, ABackupRequestUploadsEachFillingUnderItsTitle) {
    CloudClientFixture f;
    f.build();
    CloudBackupRequest* request = f.client->makeBackupRequest("Before the gig");
    // A QML engine may garbage-collect a parentless object that an invokable method returns to it.
    // Explicit C++ ownership prevents that while the client still uses the request.
    EXPECT_EQ(QQmlEngine::objectOwnership(request), QQmlEngine::CppOwnership);
    f.rest.enqueue({200, "{}"});
    f.rest.enqueue({200, "{}"});
    // The same value is set twice on purpose: both calls must upload, so a check that skips
    // unchanged data would break the second one.
    request->setData("same");
    request->setData("same");
    ASSERT_TRUE(f.waitForReplies(2));
    for (const auto& sent : f.rest.requests())
        EXPECT_EQ(CloudClientFixture::json(sent.body).value("title").toString(), "Before the gig");

    // One hand-over at a time: a new one retires the old.
    QPointer<CloudBackupRequest> old(request);
    f.client->makeBackupRequest("Next");
    // An object released with deleteLater() goes away only when its DeferredDelete event is
    // delivered. Sending those events here lets the QPointer become null without running a full
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST(CloudClientBackups, DownloadDecodesTheDataAndAReplyWithoutDataIsAFailedRestore) {
    CloudClientFixture f;
    f.build();
    QSignalSpy received(f.client.get(), &CloudClient::backupReceived);
    QSignalSpy failed(f.client.get(), &CloudClient::restoreFailed);
    f.rest.enqueue(backupData("device bytes"));
    f.client->getBackup(1700000000);
    ASSERT_TRUE(f.waitForReplies(1));
    EXPECT_EQ(f.request(0).method, "GET");
    // The slash and plus of the user id "user/1+x" become %2F and %2B, which keeps the id in one
    // path segment; a raw slash would shift the timestamp to another position.
    EXPECT_EQ(f.request(0).path, "/sorin-backup/backup/user%2F1%2Bx/1700000000");
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received[0][0].toByteArray(), "device bytes");

    // A 200 reply with no "data" and a 404 must end alike. Both downloads may be in flight
    // together, and the totals checked below do not depend on which ends first.
    f.rest.enqueue(CloudClientFixture::ok(QJsonObject{}));
    f.client->getBackup(1);
    f.rest.enqueue({404, "{}"});
    f.client->getBackup(2);
    ASSERT_TRUE(f.waitForReplies(3));
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(failed.count(), 2);
    EXPECT_EQ(f.posted, (std::vector<CloudMessageId>{CloudMessageId::RestoreFailed, CloudMessageId::RestoreFailed}));
}

TEST(CloudClientBackups, ARestoreTakesOnlyTheDownloadItAskedFor) {
    CloudClientFixture f;
    f.build();
    // Two downloads run at once, so the reply is chosen by the timestamp in the path. A queue
    // would tie the replies to the order of arrival instead.
    f.rest.setResponder([](const LoopbackHttpServer::Request& request) {
        return request.path.endsWith("/111") ? backupData("backup 111") : backupData("backup 222");
    });
    CloudRestoreRequest restore(222);
    QSignalSpy started(f.client.get(), &CloudClient::restoreStarted);
    QSignalSpy filled(&restore, &CloudBackupRestoreRequest::dataChanged);
    f.client->getBackup(111); // the screens' own download, in flight at the same time
    f.client->executeRestoreRequest(&restore);
    // Checked before the wait, so the signal has to be emitted inside executeRestoreRequest() and
    // not when the reply comes in.
    EXPECT_EQ(started.count(), 1);
    ASSERT_TRUE(f.waitForReplies(2));
    // Both downloads have ended by now, yet the request was filled once, with the bytes for its
    // own timestamp.
    ASSERT_EQ(filled.count(), 1);
    EXPECT_EQ(restore.data(), "backup 222");
}

TEST(CloudClientBackups, AFailedRestoreLeavesItsRequestEmptyForGood) {
    CloudClientFixture f;
    f.build();
    CloudRestoreRequest restore(5);
    QSignalSpy filled(&restore, &CloudBackupRestoreRequest::dataChanged);
    f.rest.enqueue({500, "{}"});
    f.client->executeRestoreRequest(&restore);
    ASSERT_TRUE(f.waitForReplies(1));
    f.rest.enqueue(backupData("later"));
    // This download asks for the same timestamp as the failed restore and succeeds. Matching by
    // timestamp alone would fill the old request now, so the failure must have ended its link to
    // the client.
    f.client->getBackup(5);
    ASSERT_TRUE(f.waitForReplies(2));
    EXPECT_EQ(filled.count(), 0);
    EXPECT_EQ(f.posted, std::vector<CloudMessageId>{CloudMessageId::RestoreFailed});
}

TEST(CloudClientBackups, DeletingRequestsTheFirstPageAgain) {
    CloudClientFixture f;
    f.build();
    f.rest.enqueue({200, "{}"});
    // Answers the list request that the client sends by itself once the delete has succeeded,
    // which is why one call leads to two replies.
    f.rest.enqueue(backupList(1));
    f.client->deleteBackup(42);
    ASSERT_TRUE(f.waitForReplies(2));
    EXPECT_EQ(f.request(0).method, "DELETE");
    EXPECT_EQ(f.request(0).path, "/sorin-backup/backup/user%2F1%2Bx/42");
    EXPECT_TRUE(f.request(0).body.isEmpty());
    EXPECT_EQ(f.request(1).path, "/sorin-backup/list");
    // The default of -1 tells a missing or non-numeric field apart from a real 0, which plain
    // toInt() would not.
    EXPECT_EQ(CloudClientFixture::json(f.request(1).body).value("next-timestamp").toInt(-1), 0);
    EXPECT_TRUE(f.posted.empty());

    f.rest.enqueue({500, "{}"});
    f.client->deleteBackup(43);
    ASSERT_TRUE(f.waitForReplies(3));
    // Gives a follow-up request that might have been sent the chance to show up before the
    // requests are counted: delete, list, delete.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.rest.requests().size(), 3u) << "a failed delete asks for nothing more";
}

// A list that is not a JSON object, or whose "backups" is not a list, keeps the old list; a
// download whose "data" is missing, empty or not base64 is a failed restore, never an empty or
// damaged backup.
TEST(CloudClientBackups, MalformedRepliesAreFailuresThatReplaceNothing) {
    CloudClientFixture f;
    f.build();
    QSignalSpy changed(f.client.get(), &CloudClient::backupsListChanged);
    QSignalSpy received(f.client.get(), &CloudClient::backupReceived);
    QSignalSpy failed(f.client.get(), &CloudClient::restoreFailed);
    // Two valid rows come first, so that a malformed reply has something it could wrongly replace.
    f.rest.enqueue(backupList(2));
    f.client->requestBackupsList();
    ASSERT_TRUE(f.waitForReplies(1));
    const QByteArray lists[] = {R"({"backups": [)", "[1, 2]", "<html></html>", QByteArray("\x00\xff", 2),
                                R"({"backups": "none"})"};
    // Starts at 1 for the valid list and goes on through both loops, ending at 1 + 5 + 6 = 12.
    int replies = 1;
    for (const QByteArray& body : lists) {
        f.rest.enqueue({200, body});
        f.client->requestBackupsList();
        ASSERT_TRUE(f.waitForReplies(++replies)) << body.toStdString();
        EXPECT_EQ(f.client->backupsListModel()->rowCount(), 2) << body.toStdString();
    }
    EXPECT_EQ(changed.count(), 1);

    // The fourth body has complete base64 text inside JSON that is cut off, so the document has to
    // be rejected before its data is looked at.
    const QByteArray downloads[] = {R"({"data": ""})", R"({"data": "@@not base64@@"})", R"({"data": 5})",
                                    R"({"data": "ZGF0YQ==)", "[]", "<html></html>"};
    for (const QByteArray& body : downloads) {
        f.rest.enqueue({200, body});
        f.client->getBackup(1);
        ASSERT_TRUE(f.waitForReplies(++replies)) << body.toStdString();
    }
    EXPECT_EQ(received.count(), 0);
    EXPECT_EQ(failed.count(), static_cast<int>(std::size(downloads)));
}

// A server that sends one byte now and then restarts the idle time-out with each: the request
// still fails, at its overall deadline, as a timed-out one does.
TEST(CloudClientBackups, ADripFeedingServerFailsTheRequestAtTheDeadline) {
    CloudClientFixture f;
    // Must be set before build(), which copies the value into the client's dependencies. The same
    // holds for the deadline, changed through the settings callback.
    f.requestTimeoutMs = 200;
    f.build(CloudClientFixture::signedInStore(), [](CloudSettings& s) { s.requestDeadlineMs = 600; });
    QSignalSpy failed(f.client.get(), &CloudClient::restoreFailed);
    LoopbackHttpServer::Reply drip{200, QByteArray(10'000, ' ')};
    drip.dripIntervalMs = 50; // 500 s for the whole body, a byte well within every idle time-out
    f.rest.enqueue(drip);
    QElapsedTimer clock;
    clock.start();
    f.client->getBackup(1);
    ASSERT_TRUE(f.waitForReplies(1));
    // 5 % of 600 ms is 30 ms, so 570 ms would be the earliest end; 540 leaves some room below
    // that. It is also far above the idle time-out of 200 ms, so an abort by that timer would not
    // pass.
    EXPECT_GE(clock.elapsed(), 540); // a coarse timer may fire up to 5 % early
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(f.posted, std::vector<CloudMessageId>{CloudMessageId::RestoreFailed});
    EXPECT_TRUE(logFileText().contains("passed its deadline of 600 ms and was aborted"));
}

// A server that takes the request and never answers: the request fails after the time-out.
TEST(CloudClientBackups, ASilentServerFailsTheRequestAfterTheTimeOut) {
    CloudClientFixture f;
    f.requestTimeoutMs = 200;
    f.build();
    QSignalSpy failed(f.client.get(), &CloudClient::restoreFailed);
    LoopbackHttpServer::Reply silent;
    silent.silent = true;
    f.rest.enqueue(silent);
    f.client->getBackup(1);
    // An aborted request also emits the access manager's finished signal, so the wait counts it
    // although no answer ever came.
    ASSERT_TRUE(f.waitForReplies(1));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(f.posted, std::vector<CloudMessageId>{CloudMessageId::RestoreFailed});
}
