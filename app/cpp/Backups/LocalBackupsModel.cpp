#include "Backups/LocalBackupsModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Logging/AppLogger.h"

namespace {

const QString kBackupSuffix = QStringLiteral(".vbk");

void logBackend(spdlog::level::level_enum level, const QString& text) {
    AppLogger::instance().log(LogCategory::Backend, level, text.toStdString());
}

bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

const char* to_string(BackupFileCheck check) {
    switch (check) {
    case BackupFileCheck::Deletable:
        return "deletable";
    case BackupFileCheck::MountPathNotAbsolute:
        return "the mount path is not absolute";
    case BackupFileCheck::MountPathNotADirectory:
        return "the mount path is not a directory";
    case BackupFileCheck::NameNotPlain:
        return "the backup name is not a plain file name";
    case BackupFileCheck::NotARegularFile:
        return "no regular backup file of that name on the card";
    }
    return "unknown";
}

BackupFileLookup findBackupFileToDelete(const QString& mountPath, const QString& backupName) {
    if (mountPath.isEmpty() || !QDir::isAbsolutePath(mountPath)) {
        return {BackupFileCheck::MountPathNotAbsolute, mountPath};
    }
    const QFileInfo mount(mountPath);
    if (!mount.isDir()) {
        return {BackupFileCheck::MountPathNotADirectory, mountPath};
    }
    if (!isPlainFileName(backupName)) {
        return {BackupFileCheck::NameNotPlain, backupName};
    }
    const QString directory = mount.canonicalFilePath();
    const QString filePath = directory + QLatin1Char('/') + backupName + kBackupSuffix;
    const QFileInfo file(filePath);
    // A link is refused even when it points into the card: deleting it would not delete a backup.
    if (!file.isFile() || file.isSymLink() || QFileInfo(file.canonicalFilePath()).canonicalPath() != directory) {
        return {BackupFileCheck::NotARegularFile, filePath};
    }
    return {BackupFileCheck::Deletable, file.canonicalFilePath()};
}

LocalBackupsModel::LocalBackupsModel(ILocalBackupsManager* backups, QObject* parent)
    : QObject(parent), backups_(backups) {
    backups_->subscribeRestoreFilesOnSdCardReceived(this,
                                                    [this](const BackupList& names) { backupList_.setNames(names); });
    backups_->subscribeLocalBackupStarted(this, [this] { emit backupStarted(); });
    backups_->subscribeLocalBackupFailed(this, [this] { emit backupFailed(); });
    backups_->subscribeLocalBackupSuccess(this, [this] { emit backupFinished(); });
    backups_->subscribeIsSdCardMountedReceived(
        this, [this](bool isMounted, const std::string& mountPath) { onSdCardMountedReceived(isMounted, mountPath); });
}

void LocalBackupsModel::requestIsSdCardMounted() {
    pending_.reset();
    backups_->requestIsSdCardMounted();
}

void LocalBackupsModel::requestBackupToSdCard(QString filename) {
    request(Action::Backup, filename);
}
void LocalBackupsModel::requestRestoreFromSdCard(QString filename) {
    request(Action::Restore, filename);
}
void LocalBackupsModel::removeBackupFromSdCard(QString filename) {
    request(Action::Delete, filename);
}
void LocalBackupsModel::requestListOfRestoreFilesOnSdCard() {
    request(Action::List, {});
}

void LocalBackupsModel::request(Action action, const QString& backupName) {
    pending_ = PendingAction{action, backupName};
    backups_->requestIsSdCardMounted();
}

void LocalBackupsModel::onSdCardMountedReceived(bool isMounted, const std::string& mountPath) {
    emit sdCardStatusReceived(isMounted);
    if (!pending_) {
        return;
    }
    if (isMounted) {
        const PendingAction pending = *pending_;
        pending_.reset();
        run(pending, QString::fromStdString(mountPath));
        return;
    }
    // The action waits for an answer that reports a card.
    switch (pending_->action) {
    case Action::Backup:
        logBackend(spdlog::level::debug, QStringLiteral("SD card not found so no backup is possible"));
        break;
    case Action::Restore:
        logBackend(spdlog::level::debug, QStringLiteral("SD card not found so restore is not possible"));
        break;
    case Action::List:
        logBackend(spdlog::level::debug, QStringLiteral("Unable to retrieve backup list from SD card"));
        break;
    case Action::Delete:
        logBackend(spdlog::level::debug, QStringLiteral("Cannot delete a backup because there is no SD card"));
        break;
    }
}

void LocalBackupsModel::run(const PendingAction& pending, const QString& mountPath) {
    switch (pending.action) {
    case Action::Backup:
        logBackend(spdlog::level::debug,
                   QStringLiteral("Initiating a backup to SD card. Backup name: ") + pending.backupName);
        backups_->requestBackupToSdCard(pending.backupName);
        break;
    case Action::Restore:
        logBackend(spdlog::level::debug,
                   QStringLiteral("Initiating a restore from SD card. Backup name: ") + pending.backupName);
        backups_->requestRestoreFromSdCard(pending.backupName);
        break;
    case Action::List:
        backups_->requestListOfRestoreFilesOnSdCard();
        break;
    case Action::Delete:
        deleteBackup(pending.backupName, mountPath);
        break;
    }
}

void LocalBackupsModel::deleteBackup(const QString& backupName, const QString& mountPath) {
    logBackend(spdlog::level::debug,
               QStringLiteral("Removing a backup file from an SD card. Backup name: ") + backupName);
    const BackupFileLookup lookup = findBackupFileToDelete(mountPath, backupName);
    if (lookup.check != BackupFileCheck::Deletable) {
        logBackend(spdlog::level::err, QStringLiteral("Unable to delete backup from SD card (%1). Filepath: %2")
                                           .arg(QString::fromLatin1(to_string(lookup.check)), lookup.filePath));
        return;
    }
    if (!QFile::remove(lookup.filePath)) {
        logBackend(spdlog::level::err,
                   QStringLiteral("Unable to delete backup from SD card. Filepath: ") + lookup.filePath);
        return;
    }
    backupList_.removeName(backupName);
}
