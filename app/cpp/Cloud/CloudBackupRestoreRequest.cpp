/*
 * Stores the backup bytes first, then announces them, so receivers read the new value.
 */
#include "Cloud/CloudBackupRestoreRequest.h"

CloudBackupRestoreRequest::CloudBackupRestoreRequest(QObject* parent) : QObject(parent) {}

void CloudBackupRestoreRequest::setData(const QByteArray& data) {
    data_ = data;
    Q_EMIT dataChanged(data_);
}
