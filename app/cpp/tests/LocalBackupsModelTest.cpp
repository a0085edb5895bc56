/*
 * Checks the model that backs up to, restores from and deletes on a memory card. An action is not
 * run at once: the model keeps it, asks the service whether a card is mounted, and runs it when an
 * answer with a card and its mount path arrives. A fake service records the requests and lets each
 * test deliver those answers by hand. Deletion works on real files in a temporary folder, through
 * a lookup that checks the mount path first and then the name and the file.
 */
#include "Backups/LocalBackupsModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include "FakeSubscription.h"
#include "TempDir.h"

namespace {

// Requests are recorded as text in the order they arrive, and nothing is answered by itself. A
// test plays the device by calling deliver() on one of the subscriptions. The subscriptions these
// tests do not need drop the callback and return an empty connection.
class FakeLocalBackupsService : public ILocalBackupsManager {
public:
    std::vector<std::string> requests;
    // Carries whether a card is mounted and, if so, the path of its mount point, which a deletion
    // uses to find the file.
    FakeSubscription<bool, std::string> sdCardMounted;
    FakeSubscription<BackupList> restoreFiles;
    FakeSubscription<> backupStarted;
    FakeSubscription<> backupFailed;
    FakeSubscription<> backupSuccess;

    void requestIsSdCardMounted() override { requests.push_back("isSdCardMounted"); }
    void requestBackupToSdCard(const QString& name) override { requests.push_back("backup " + name.toStdString()); }
    void requestRestoreFromSdCard(const QString& name) override { requests.push_back("restore " + name.toStdString()); }
    void requestListOfRestoreFilesOnSdCard() override { requests.push_back("list"); }
    QMetaObject::Connection subscribeIsSdCardMountedReceived(QObject* receiver,
                                                             std::function<void(bool, std::string)> callback) override {
        return sdCardMounted.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeRestoreFilesOnSdCardReceived(QObject* receiver,
                                                                  std::function<void(BackupList)> callback) override {
        return restoreFiles.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeLocalBackupStarted(QObject* receiver, std::function<void()> callback) override {
        return backupStarted.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeLocalBackupTransmitProgress(QObject*, std::function<void(int, int)>) override {
        return {};
    }
    QMetaObject::Connection subscribeLocalBackupTransmitComplete(QObject*, std::function<void()>) override {
        return {};
    }
    QMetaObject::Connection subscribeLocalBackupTransmitSuccess(QObject*, std::function<void(std::string)>) override {
        return {};
    }
    QMetaObject::Connection subscribeLocalBackupFailed(QObject* receiver, std::function<void()> callback) override {
        return backupFailed.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeLocalBackupSuccess(QObject* receiver, std::function<void()> callback) override {
        return backupSuccess.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeLocalRestoreStarted(QObject*, std::function<void()>) override { return {}; }
    QMetaObject::Connection subscribeLocalRestoreTransmitProgress(QObject*,
                                                                  std::function<void(unsigned, unsigned)>) override {
        return {};
    }
    QMetaObject::Connection subscribeLocalRestoreTransmitComplete(QObject*, std::function<void()>) override {
        return {};
    }
    QMetaObject::Connection subscribeLocalRestoreFailed(QObject*, std::function<void()>) override { return {}; }
    QMetaObject::Connection subscribeLocalRestoreSuccess(QObject*, std::function<void()>) override { return {}; }
    QMetaObject::Connection subscribeRestartNeeded(QObject*, std::function<void()>) override { return {}; }
};

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// A card with two backups, a stray file, a sub-directory and links, beside a file outside it.
struct Card {
    // The folder has to be declared first: members are initialised in order, and both paths below
    // are built from it.
    TempDir root;
    std::string mount = root.file("card");
    std::string outside = root.file("outside.vbk");

    Card() {
        // This is a directory whose name ends like a backup, so a check of the name alone would
        // accept it. The call also creates the card folder that the later files need.
        std::filesystem::create_directories(mount + "/sub.vbk");
        std::filesystem::create_directories(mount + "/nested");
        root.write("card/first.vbk", "1");
        root.write("card/second.vbk", "2");
        root.write("card/notes.txt", "t");
        root.write("card/nested/deep.vbk", "d");
        root.write("outside.vbk", "o");
        // The link lies on the card but its target does not. The second link, beside the card,
        // leads to the card folder itself.
        std::filesystem::create_symlink(outside, mount + "/link.vbk");
        std::filesystem::create_directory_symlink(mount, root.file("cardlink"));
    }
};

TEST(LocalBackupsDelete, OnlyARegularBackupFileDirectlyOnTheCard) {
    Card card;
    // The card's folder stands in for the mount point of a removable medium.
    const std::string cardPath = std::filesystem::canonical(card.mount).string();
    const RemovableMountCheck cardOnly = [&](const QString& path) { return path.toStdString() == cardPath; };
    struct Case {
        const char* what;
        QString mountPath;
        QString name;
        BackupFileCheck check;
    };
    // In most refused cases a file does exist at the place named, so that only the rule under test
    // can refuse it: outside.vbk lies in the root folder and deep.vbk in the nested one, yet both
    // fail because their folder is not the card's mount. The path "nested/.." is accepted because
    // it resolves to the card.
    const std::vector<Case> cases{
        {"a backup", q(card.mount), "first", BackupFileCheck::Deletable},
        {"through a linked mount path", q(card.root.file("cardlink")), "first", BackupFileCheck::Deletable},
        {"mount path with a trailing step", q(card.mount + "/nested/.."), "first", BackupFileCheck::Deletable},
        {"relative mount path", "card", "first", BackupFileCheck::MountPathNotAbsolute},
        {"empty mount path", "", "first", BackupFileCheck::MountPathNotAbsolute},
        {"missing mount path", q(card.root.file("gone")), "first", BackupFileCheck::MountPathNotADirectory},
        {"mount path is a file", q(card.outside), "first", BackupFileCheck::MountPathNotADirectory},
        {"a folder that is not the card's mount", q(card.root.file("")), "outside",
         BackupFileCheck::MountPathNotRemovable},
        {"a folder on the card", q(card.mount + "/nested"), "deep", BackupFileCheck::MountPathNotRemovable},
        {"parent step", q(card.mount), "../outside", BackupFileCheck::NameNotPlain},
        {"sub-directory", q(card.mount), "nested/deep", BackupFileCheck::NameNotPlain},
        {"backslash", q(card.mount), "nested\\deep", BackupFileCheck::NameNotPlain},
        {"dot-dot", q(card.mount), "..", BackupFileCheck::NameNotPlain},
        {"empty name", q(card.mount), "", BackupFileCheck::NameNotPlain},
        {"NUL in the name", q(card.mount), QString("first") + QChar(0) + "x", BackupFileCheck::NameNotPlain},
        {"no such backup", q(card.mount), "third", BackupFileCheck::NotARegularFile},
        {"other suffix", q(card.mount), "notes", BackupFileCheck::NotARegularFile},
        {"directory named like a backup", q(card.mount), "sub", BackupFileCheck::NotARegularFile},
        {"link to a file off the card", q(card.mount), "link", BackupFileCheck::NotARegularFile},
    };
    for (const auto& c : cases) {
        const BackupFileLookup lookup = findBackupFileToDelete(c.mountPath, c.name, cardOnly);
        EXPECT_EQ(lookup.check, c.check) << c.what << ": " << to_string(lookup.check);
        // The three accepted cases all name the first backup, through different mount paths, and
        // must give the same canonical file path. A refused case is judged by its reason alone.
        if (c.check == BackupFileCheck::Deletable) {
            EXPECT_EQ(lookup.filePath.toStdString(), std::filesystem::canonical(card.mount + "/first.vbk").string())
                << c.what;
        }
    }
}

// The system's check: a folder that is not a mount point, or the mount point of something that
// is not a removable medium, is refused, and nothing is deleted there.
TEST(LocalBackupsDelete, AMountPathThatIsNotARemovableMediumIsRefused) {
    Card card;
    // The two paths fail for different reasons: the temporary folder is no mount point, while
    // /proc is one but belongs to no removable medium.
    for (const QString& path : {q(card.mount), QStringLiteral("/proc")}) {
        EXPECT_FALSE(isRemovableMediumMount(QFileInfo(path).canonicalFilePath())) << path.toStdString();
    }
    // Without a third argument the lookup uses the system's own check. The backup exists, so the
    // mount path is the sole reason for the refusal.
    EXPECT_EQ(findBackupFileToDelete(q(card.mount), "first").check, BackupFileCheck::MountPathNotRemovable);

    FakeLocalBackupsService service;
    LocalBackupsModel model(&service);
    // The same refusal through the whole path of the model: the deletion waits, the answer claims
    // a mounted card, and the file must still be there afterwards.
    model.removeBackupFromSdCard("first");
    service.sdCardMounted.deliver(true, card.mount);
    EXPECT_TRUE(QFile::exists(q(card.mount + "/first.vbk")));
}

struct ModelFixture {
    // The order of the members matters: the model receives a pointer to the service and the spy
    // watches the model, so each must exist before the next one and is destroyed after it.
    FakeLocalBackupsService service;
    // Every folder counts as a card's mount point here; the check itself is tested above.
    LocalBackupsModel model{&service, nullptr, [](const QString&) { return true; }};
    QSignalSpy status{&model, &LocalBackupsModel::sdCardStatusReceived};
};

TEST(LocalBackupsModel, ANewerRequestReplacesThePendingOne) {
    ModelFixture fixture;
    // There is room for one pending action. Both calls ask for the card, but the restore takes the
    // place of the backup, which never reaches the service.
    fixture.model.requestBackupToSdCard("monday");
    fixture.model.requestRestoreFromSdCard("sunday");
    fixture.service.sdCardMounted.deliver(true, "/media/card");
    EXPECT_EQ(fixture.service.requests,
              (std::vector<std::string>{"isSdCardMounted", "isSdCardMounted", "restore sunday"}));
    // The action ran: a further answer runs nothing.
    fixture.service.sdCardMounted.deliver(true, "/media/card");
    EXPECT_EQ(fixture.service.requests.size(), 3u);
    // The status signal follows each answer, whether or not an action was waiting for it.
    EXPECT_EQ(fixture.status.count(), 2);
}

TEST(LocalBackupsModel, AnActionWaitsForAnAnswerWithACard) {
    ModelFixture fixture;
    fixture.model.requestListOfRestoreFilesOnSdCard();
    // An answer without a card is passed on as a status but does not use up the action, so the
    // list is still requested when a card appears later.
    fixture.service.sdCardMounted.deliver(false, "");
    ASSERT_EQ(fixture.status.count(), 1);
    EXPECT_FALSE(fixture.status.at(0).at(0).toBool());
    EXPECT_EQ(fixture.service.requests, (std::vector<std::string>{"isSdCardMounted"}));
    fixture.service.sdCardMounted.deliver(true, "/media/card");
    EXPECT_EQ(fixture.service.requests, (std::vector<std::string>{"isSdCardMounted", "list"}));
}

TEST(LocalBackupsModel, AskingAgainCancelsThePendingAction) {
    ModelFixture fixture;
    fixture.model.requestBackupToSdCard("monday");
    // A plain question about the card has no action attached and clears the one that was waiting.
    // The answer then only updates the status.
    fixture.model.requestIsSdCardMounted();
    fixture.service.sdCardMounted.deliver(true, "/media/card");
    EXPECT_EQ(fixture.service.requests, (std::vector<std::string>{"isSdCardMounted", "isSdCardMounted"}));
    EXPECT_EQ(fixture.status.count(), 1);
}

TEST(LocalBackupsModel, DeviceEventsBecomeTheModelsSignalsAndList) {
    ModelFixture fixture;
    QSignalSpy started(&fixture.model, &LocalBackupsModel::backupStarted);
    QSignalSpy finished(&fixture.model, &LocalBackupsModel::backupFinished);
    QSignalSpy failed(&fixture.model, &LocalBackupsModel::backupFailed);
    fixture.service.backupStarted.deliver();
    // The service's success arrives at the model's users as backupFinished.
    fixture.service.backupSuccess.deliver();
    fixture.service.backupFailed.deliver();
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(failed.count(), 1);

    LocalBackupList* list = fixture.model.backupList();
    QAbstractItemModelTester tester(list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A report of the files on the card fills the list in the order given. The tester is attached
    // before it, so the signals sent while filling are checked as well.
    fixture.service.restoreFiles.deliver({"first", "second"});
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->data(list->index(1), 0).toString(), QStringLiteral("second"));
    // Role 1 is the section a view can group by, and both rows have the same one.
    EXPECT_EQ(list->data(list->index(0), 1).toString(), QStringLiteral("1"));
    EXPECT_EQ(list->data(list->index(1), 1).toString(), QStringLiteral("1"));
    EXPECT_EQ(list->roleNames().value(0), QByteArray("name"));
    EXPECT_EQ(list->roleNames().value(1), QByteArray("section"));
}

TEST(LocalBackupsModel, DeletingRemovesTheFileAndItsRow) {
    Card card;
    ModelFixture fixture;
    LocalBackupList* list = fixture.model.backupList();
    QAbstractItemModelTester tester(list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The list comes from the service's report and not from the folder: "other" has no file here,
    // and the existing "second" is not listed.
    fixture.service.restoreFiles.deliver({"first", "other"});

    // Nothing is deleted by this call yet. The file is looked up when the answer arrives, under
    // the mount path that the answer carries.
    fixture.model.removeBackupFromSdCard("first");
    fixture.service.sdCardMounted.deliver(true, card.mount);
    EXPECT_FALSE(QFile::exists(q(card.mount + "/first.vbk")));
    // The row disappears without a new report from the service, and the rows that remain are kept.
    EXPECT_EQ(list->names(), (QStringList{"other"}));

    // A backup not in the list: the file goes, the list stays.
    fixture.model.removeBackupFromSdCard("second");
    fixture.service.sdCardMounted.deliver(true, card.mount);
    EXPECT_FALSE(QFile::exists(q(card.mount + "/second.vbk")));
    EXPECT_EQ(list->names(), (QStringList{"other"}));

    // A name that leaves the card deletes nothing.
    fixture.model.removeBackupFromSdCard("../outside");
    fixture.service.sdCardMounted.deliver(true, card.mount);
    EXPECT_TRUE(QFile::exists(q(card.outside)));
    // The name is plain and the link is on the card, but a link is not accepted as a regular file.
    // Both the target outside the card and the link itself must survive.
    fixture.model.removeBackupFromSdCard("link");
    fixture.service.sdCardMounted.deliver(true, card.mount);
    EXPECT_TRUE(QFile::exists(q(card.outside)));
    // An existence check follows the link to its target, so the link has to be tested separately.
    EXPECT_TRUE(QFileInfo(q(card.mount + "/link.vbk")).isSymLink());
}

} // namespace
