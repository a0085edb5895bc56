#pragma once

#include "ConnectionManager/ManagerInterfaces.h" // first: the SDK's headers must precede Qt's

#include <optional>

#include <QObject>
#include <QString>

#include "Backups/LocalBackupList.h"

// Why a backup file may or may not be deleted from the SD card.
enum class BackupFileCheck {
    Deletable,
    MountPathNotAbsolute,   // the device's mount path is relative or empty
    MountPathNotADirectory, // it names nothing, or not a directory
    NameNotPlain,           // empty, ".", "..", or holds a directory separator or a NUL
    NotARegularFile,        // "<name>.vbk" is missing, a directory, a link, or lies outside the card
};
const char* to_string(BackupFileCheck check);

struct BackupFileLookup {
    BackupFileCheck check = BackupFileCheck::NotARegularFile;
    QString filePath; // the canonical file when deletable, else what was looked at (for the log)
};

// The backup file "<backupName>.vbk" directly inside the mount directory, with every path step
// resolved. The mount path comes from the device and the name from the screens, so neither is
// trusted to stay inside the card.
BackupFileLookup findBackupFileToDelete(const QString& mountPath, const QString& backupName);

// Backups of the device to its SD card, restores from it, the list of backup files there and the
// deletion of one. Each action first asks the device whether a card is mounted and where, and runs
// when a card is reported; until then it stays pending, and a newer request replaces it.
//
// Threading: GUI thread only; the device's answers arrive through queued subscriptions.
class LocalBackupsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(LocalBackupList* backupList READ backupList CONSTANT)

public:
    // `backups` is not owned and must outlive this object.
    explicit LocalBackupsModel(ILocalBackupsManager* backups, QObject* parent = nullptr);

    LocalBackupList* backupList() { return &backupList_; }

    // Drops the pending action and asks again.
    Q_INVOKABLE void requestIsSdCardMounted();
    Q_INVOKABLE void requestBackupToSdCard(QString filename);
    Q_INVOKABLE void requestRestoreFromSdCard(QString filename);
    Q_INVOKABLE void removeBackupFromSdCard(QString filename);
    Q_INVOKABLE void requestListOfRestoreFilesOnSdCard();

signals:
    // Every answer of the device, before the pending action runs.
    void sdCardStatusReceived(bool isMounted);
    void backupStarted();
    void backupFinished();
    void backupFailed();
    // Published for the screens; the device reports restores elsewhere, so never emitted here.
    void restoreStarted();
    void restoreFinished();
    void restoreFailed();
    void restartNeeded();

private:
    enum class Action { Backup, Restore, List, Delete };
    struct PendingAction {
        Action action;
        QString backupName;
    };

    void request(Action action, const QString& backupName);
    void onSdCardMountedReceived(bool isMounted, const std::string& mountPath);
    void run(const PendingAction& pending, const QString& mountPath);
    void deleteBackup(const QString& backupName, const QString& mountPath);

    ILocalBackupsManager* backups_;
    LocalBackupList backupList_;
    std::optional<PendingAction> pending_;
};
