/*
 * Runs backup actions on an SD card behind a mount query. A request is stored in pending_ and the
 * query sent; the answer arrives through a callback subscribed in the constructor, which runs the
 * stored action if a card is there and otherwise leaves it waiting. Backup, restore and listing go
 * on to the ILocalBackupsManager, whose results come back as signals or as a new list, while a
 * deletion is done here on the mounted file. One action waits at a time: a new request replaces
 * the one before.
 */
#include "Backups/LocalBackupsModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include "Logging/AppLogger.h"

namespace {

const QString kBackupSuffix = QStringLiteral(".vbk");

void logBackend(spdlog::level::level_enum level, const QString& text) {
    AppLogger::instance().log(LogCategory::Backend, level, text.toStdString());
}

// A mount point as /proc/self/mountinfo writes it: space, tab, newline and backslash as octal
// escapes (a space is "\040").
QByteArray unescapeMountPoint(const QByteArray& field) {
    QByteArray path;
    for (int i = 0; i < field.size(); ++i) {
        // Needs three characters after the backslash. In "/media/my\040card" the backslash is at
        // 9, "040" read as octal is 32, a space, and i moves to 12, so the loop goes on at the
        // "c".
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            // Three octal digits reach 511, more than a byte holds. Such a group, or one that is
            // not octal, is copied as it stands, backslash first.
            if (ok && code < 256) {
                path += static_cast<char>(code);
                i += 3;
                continue;
            }
        }
        path += field[i];
    }
    return path;
}

QByteArray readSysfsText(const QString& path) {
    QFile file(path);
    // Sysfs values end in a newline, so without trimmed() the comparison with "1" would fail. A
    // file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.read(64).trimmed() : QByteArray();
}

bool isPlainFileName(const QString& name) {
    // A separator or ".." would lead out of the card's folder, and a NUL would end the path ahead
    // of the suffix.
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
    case BackupFileCheck::MountPathNotRemovable:
        return "the mount path is not the mount point of a removable medium";
    case BackupFileCheck::NameNotPlain:
        return "the backup name is not a plain file name";
    case BackupFileCheck::NotARegularFile:
        return "no regular backup file of that name on the card";
    }
    return "unknown";
}

// Finds the device mounted at the path, then asks sysfs about its disk. The path has to be
// canonical because it is compared byte by byte with the mount points; a folder below a mount
// point does not match.
bool isRemovableMediumMount(const QString& canonicalPath) {
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (canonicalPath.isEmpty() || !mounts.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray wanted = QFile::encodeName(canonicalPath);
    QByteArray device;
    // The last entry for a mount point is the one in force (a later mount hides an earlier one).
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // In "36 25 8:17 / /media/card rw" field 4 is the mount point and field 2, "8:17", the
        // device number.
        if (fields.size() > 4 && unescapeMountPoint(fields[4]) == wanted) {
            device = fields[2];
        }
    }
    if (device.isEmpty()) {
        return false;
    }
    // "/sys/dev/block/<major>:<minor>" leads to the partition or the whole disk; a partition's
    // disk is its parent.
    QString block = QFileInfo(QStringLiteral("/sys/dev/block/") + QString::fromLatin1(device)).canonicalFilePath();
    // Mounts without a block device, such as tmpfs, have no entry there and end here.
    if (block.isEmpty()) {
        return false;
    }
    // The "removable" file belongs to the disk, so for a partition the path goes up one level,
    // from "mmcblk0/mmcblk0p1" to "mmcblk0".
    if (QFileInfo::exists(block + QStringLiteral("/partition"))) {
        block = QFileInfo(block).path();
    }
    // A medium that reports 0 still counts if its sysfs path runs through a usb or mmc node.
    return readSysfsText(block + QStringLiteral("/removable")) == "1" || block.contains(QLatin1String("/usb")) ||
           block.contains(QLatin1String("/mmc"));
}

// The checks run from the folder to the file, and the first that fails decides. The returned path
// is then the value that failed, which may be just the backup name; only with Deletable is it the
// file to remove.
BackupFileLookup findBackupFileToDelete(const QString& mountPath, const QString& backupName,
                                        const RemovableMountCheck& isRemovableMount) {
    if (mountPath.isEmpty() || !QDir::isAbsolutePath(mountPath)) {
        return {BackupFileCheck::MountPathNotAbsolute, mountPath};
    }
    const QFileInfo mount(mountPath);
    if (!mount.isDir()) {
        return {BackupFileCheck::MountPathNotADirectory, mountPath};
    }
    const QString directory = mount.canonicalFilePath();
    // The device names the folder; only a card (or other removable medium) mounted there may
    // lose files, never any folder of the computer.
    if (!isRemovableMount || !isRemovableMount(directory)) {
        return {BackupFileCheck::MountPathNotRemovable, directory};
    }
    if (!isPlainFileName(backupName)) {
        return {BackupFileCheck::NameNotPlain, backupName};
    }
    const QString filePath = directory + QLatin1Char('/') + backupName + kBackupSuffix;
    const QFileInfo file(filePath);
    // A link is refused even when it points into the card: deleting it would not delete a backup.
    if (!file.isFile() || file.isSymLink() || QFileInfo(file.canonicalFilePath()).canonicalPath() != directory) {
        return {BackupFileCheck::NotARegularFile, filePath};
    }
    return {BackupFileCheck::Deletable, file.canonicalFilePath()};
}

LocalBackupsModel::LocalBackupsModel(ILocalBackupsManager* backups, QObject* parent,
                                     RemovableMountCheck isRemovableMount)
    : QObject(parent), backups_(backups), isRemovableMount_(std::move(isRemovableMount)) {
    // The manager is used at once, so it must not be null.
    backups_->subscribeRestoreFilesOnSdCardReceived(this,
                                                    [this](const BackupList& names) { backupList_.setNames(names); });
    backups_->subscribeLocalBackupStarted(this, [this] { Q_EMIT backupStarted(); });
    backups_->subscribeLocalBackupFailed(this, [this] { Q_EMIT backupFailed(); });
    backups_->subscribeLocalBackupSuccess(this, [this] { Q_EMIT backupFinished(); });
    backups_->subscribeIsSdCardMountedReceived(
        this, [this](bool isMounted, const std::string& mountPath) { onSdCardMountedReceived(isMounted, mountPath); });
}

void LocalBackupsModel::requestIsSdCardMounted() {
    // A plain status query drops a waiting action, so its answer cannot start a backup or deletion
    // asked for earlier.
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
    // Stored before the query goes out, so the action is in place even if the answer comes within
    // the call.
    pending_ = PendingAction{action, backupName};
    backups_->requestIsSdCardMounted();
}

void LocalBackupsModel::onSdCardMountedReceived(bool isMounted, const std::string& mountPath) {
    // Slots run before pending_ is looked at; one that asks for the status again clears the
    // waiting action.
    Q_EMIT sdCardStatusReceived(isMounted);
    if (!pending_) {
        return;
    }
    if (isMounted) {
        const PendingAction pending = *pending_;
        // Cleared before the action runs: if that leads to a new request, clearing afterwards
        // would wipe the new one.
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
    const BackupFileLookup lookup = findBackupFileToDelete(mountPath, backupName, isRemovableMount_);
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
    // Reached only once the file is gone; the row is taken out without asking the device for a new
    // list.
    backupList_.removeName(backupName);
}
