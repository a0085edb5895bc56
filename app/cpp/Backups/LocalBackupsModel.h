#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "Backups/LocalBackupList.h"

// Why a backup file may or may not be deleted from the SD card.
enum class BackupFileCheck {
    Deletable,
    MountPathNotAbsolute,   // the device's mount path is relative or empty
    MountPathNotADirectory, // it names nothing, or not a directory
    MountPathNotRemovable,  // not the mount point of a removable medium
    NameNotPlain,           // empty, ".", "..", or holds a directory separator or a NUL
    NotARegularFile,        // "<name>.vbk" is missing, a directory, a link, or lies outside the card
};
const char* to_string(BackupFileCheck check);

struct BackupFileLookup {
    BackupFileCheck check = BackupFileCheck::NotARegularFile;
    QString filePath; // the canonical file when deletable, else what was looked at (for the log)
};

// Whether a canonical directory path is the mount point of a removable medium.
using RemovableMountCheck = std::function<bool(const QString& canonicalPath)>;

// The system's answer: `path` is a mount point (in /proc/self/mountinfo) of a block device that
// is removable, or that sits on a USB or SD/MMC bus (a built-in card reader reports its cards as
// fixed).
bool isRemovableMediumMount(const QString& canonicalPath);

// The backup file "<backupName>.vbk" directly inside the mount directory, with every path step
// resolved. The mount path comes from the device and the name from the screens, so neither is
// trusted: the directory must be the mount point of a removable medium, and the file must stay
// inside it.
BackupFileLookup findBackupFileToDelete(const QString& mountPath, const QString& backupName,
                                        const RemovableMountCheck& isRemovableMount = isRemovableMediumMount);

// Backups of the device to its SD card, restores from it, the list of backup files there and the
// deletion of one. Each action first asks the device whether a card is mounted and where, and runs
// when a card is reported; until then it stays pending, and a newer request replaces it.
//
// Threading: GUI thread only; the device's answers arrive through queued subscriptions.
class LocalBackupsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(LocalBackupList* backupList READ backupList CONSTANT)

public:
    // `backups` is not owned and must outlive this object. `isRemovableMount` decides which mount
    // paths of the device a backup may be deleted from.
    explicit LocalBackupsModel(ILocalBackupsManager* backups, QObject* parent = nullptr,
                               RemovableMountCheck isRemovableMount = isRemovableMediumMount);

    LocalBackupList* backupList() { return &backupList_; }

    // Drops the pending action and asks again.
    Q_INVOKABLE void requestIsSdCardMounted();
    Q_INVOKABLE void requestBackupToSdCard(QString filename);
    Q_INVOKABLE void requestRestoreFromSdCard(QString filename);
    Q_INVOKABLE void removeBackupFromSdCard(QString filename);
    Q_INVOKABLE void requestListOfRestoreFilesOnSdCard();

Q_SIGNALS:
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
    RemovableMountCheck isRemovableMount_;
    LocalBackupList backupList_;
    std::optional<PendingAction> pending_;
};
