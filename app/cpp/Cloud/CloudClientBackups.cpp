// The cloud client's backup requests: list, save, download (for the screens and for a restore
// hand-over), delete, and the backup hand-over that uploads the device's bytes.

#include "Cloud/CloudClient.h"

#include "Logging/AppLogger.h"

#include <QJsonArray>
#include <QQmlEngine>

#include <cmath>
#include <limits>

namespace {

void logCloud(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Cloud, level, text);
}

// A whole number within 32 bits, else 0.
int timestampOf(const QJsonValue& value) {
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (std::floor(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

} // namespace

QByteArray CloudClient::backupPath(int timestamp) const {
    return "/sorin-backup/backup/" + QUrl::toPercentEncoding(QString::fromUtf8(tokenProvider_.userId())) + '/' +
           QByteArray::number(timestamp);
}

void CloudClient::requestBackupsList(int nextTimestamp) {
    const QJsonObject body{{QStringLiteral("user-id"), QString::fromUtf8(tokenProvider_.userId())},
                           {QStringLiteral("product-family"), QStringLiteral("brevik")},
                           {QStringLiteral("next-timestamp"), nextTimestamp}};
    sendRest("POST", "/sorin-backup/list", {}, &body, "void __cdecl CloudClient::requestBackupsList(int)",
             [this](const RestReply& reply) { handleBackupsList(reply); });
}

void CloudClient::onBackupsListReply(QNetworkReply* reply) { handleBackupsList(readReply(reply)); }

void CloudClient::handleBackupsList(const RestReply& reply) {
    if (!reply.ok()) {
        logFailure(reply);
        return;
    }
    // Checked whole before the list is replaced: a malformed reply leaves it as it was.
    const std::optional<QJsonObject> read = reply.validObject("the backup list");
    if (!read)
        return;
    const QJsonObject& list = *read;
    // A reply without "backups" lists none; one whose "backups" is not a list is malformed.
    const QJsonValue backups = list.value(QLatin1String("backups"));
    if (!backups.isUndefined() && !backups.isArray()) {
        logCloud(spdlog::level::err, "Malformed reply to the backup list: \"backups\" is not an array");
        return;
    }
    std::vector<BackupEntry> entries;
    for (const QJsonValue& value : backups.toArray()) {
        const QJsonObject backup = value.toObject();
        entries.push_back(BackupEntry{backup.value(QLatin1String("title")).toString(),
                                      timestampOf(backup.value(QLatin1String("timestamp")))});
    }
    backupsListModel_.setBackups(std::move(entries));
    Q_EMIT backupsListChanged(list.toVariantMap());
}

void CloudClient::saveBackup(QString title, QByteArray data) {
    const QJsonObject body{{QStringLiteral("user-id"), QString::fromUtf8(tokenProvider_.userId())},
                           {QStringLiteral("product-family"), QStringLiteral("brevik")},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("data"), QString::fromLatin1(data.toBase64())}};
    sendRest("POST", "/sorin-backup/save", {}, &body,
             "void __cdecl CloudClient::saveBackup(const class QString &,const class QByteArray &)",
             [this](const RestReply& reply) { handleSaveBackup(reply); });
}

void CloudClient::onSaveBackupReply(QNetworkReply* reply) { handleSaveBackup(readReply(reply)); }

void CloudClient::handleSaveBackup(const RestReply& reply) {
    if (!reply.ok()) {
        logFailure(reply);
        post(CloudMessageId::BackupFailed);
        Q_EMIT backupFailed();
        return;
    }
    Q_EMIT backupSaved();
    post(CloudMessageId::BackupSuccessful);
}

void CloudClient::downloadBackup(int timestamp, std::function<void(const RestReply&)> handler) {
    sendRest("GET", backupPath(timestamp), {}, nullptr, nullptr, std::move(handler));
}

void CloudClient::getBackup(int timestamp) {
    downloadBackup(timestamp, [this](const RestReply& reply) {
        if (const auto bytes = handleBackup(reply))
            Q_EMIT backupReceived(*bytes);
    });
}

void CloudClient::onBackupReply(QNetworkReply* reply) {
    if (const auto bytes = handleBackup(readReply(reply)))
        Q_EMIT backupReceived(*bytes);
}

std::optional<QByteArray> CloudClient::handleBackup(const RestReply& reply) {
    const auto fail = [this] {
        post(CloudMessageId::RestoreFailed);
        Q_EMIT restoreFailed();
        return std::nullopt;
    };
    if (!reply.ok()) {
        logFailure(reply);
        return fail();
    }
    const std::optional<QJsonObject> download = reply.validObject("a backup download");
    if (!download)
        return fail();
    // A download without data, or with data that is not base64 throughout, would write an empty
    // or damaged backup to the device: it is a failure.
    const QJsonValue data = download->value(QLatin1String("data"));
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!data.isString() || !decoded || decoded.decoded.isEmpty()) {
        logCloud(spdlog::level::err, "The downloaded backup holds no readable data");
        return fail();
    }
    return decoded.decoded;
}

void CloudClient::deleteBackup(int timestamp) {
    sendRest("DELETE", backupPath(timestamp), {}, nullptr, nullptr,
             [this](const RestReply& reply) { handleDeleteBackup(reply); });
}

void CloudClient::onDeleteBackupReply(QNetworkReply* reply) { handleDeleteBackup(readReply(reply)); }

void CloudClient::handleDeleteBackup(const RestReply& reply) {
    if (!reply.ok()) {
        logFailure(reply);
        return;
    }
    requestBackupsList(0);
}

CloudBackupRequest* CloudClient::makeBackupRequest(QString title) {
    // One hand-over at a time, owned here: the screens and the device side hold it through guarded
    // pointers, so the one it replaces reads as gone.
    if (backupRequest_)
        backupRequest_->deleteLater();
    auto* request = new CloudBackupRequest(title, this);
    QQmlEngine::setObjectOwnership(request, QQmlEngine::CppOwnership);
    connect(request, &CloudBackupRestoreRequest::dataChanged, request,
            [this, request](const QByteArray& data) { saveBackup(request->title(), data); }, Qt::DirectConnection);
    backupRequest_ = request;
    return request;
}

void CloudClient::executeRestoreRequest(CloudRestoreRequest* request) {
    if (!request) {
        logCloud(spdlog::level::warn, "A restore was asked without a restore request");
        return;
    }
    Q_EMIT restoreStarted();
    // The request takes the bytes of its own download only, never those of another download that
    // happens to finish first.
    downloadBackup(request->timestamp(), [this, guarded = QPointer<CloudRestoreRequest>(request)](const RestReply& reply) {
        const auto bytes = handleBackup(reply);
        if (!bytes)
            return;
        if (guarded)
            guarded->setData(*bytes);
        else
            logCloud(spdlog::level::warn, "The restore request is gone: the downloaded backup is not restored");
        Q_EMIT backupReceived(*bytes);
    });
}
