#include "Cloud/CloudBackupRestoreRequest.h"

CloudBackupRestoreRequest::CloudBackupRestoreRequest(QObject* parent) : QObject(parent) {}

void CloudBackupRestoreRequest::setData(const QByteArray& data) {
    data_ = data;
    emit dataChanged(data_);
}
