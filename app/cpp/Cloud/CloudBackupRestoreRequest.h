#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Carries the bytes of one device backup between the device side and the cloud client. The bytes
// are opaque here. Filling the data is what starts the work: an upload for a backup request, the
// write to the device for a restore request.
//
// Threading: GUI thread only; every connection to dataChanged is direct, so the reaction runs
// inside setData.
class CloudBackupRestoreRequest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QByteArray data READ data WRITE setData NOTIFY dataChanged)

public:
    explicit CloudBackupRestoreRequest(QObject* parent = nullptr);

    QByteArray data() const { return data_; }
    // Emits dataChanged every time, also with the value already held: each filling is one
    // delivery.
    void setData(const QByteArray& data);

Q_SIGNALS:
    void dataChanged(QByteArray);

private:
    QByteArray data_;
};

// The device's backup, to be saved in the cloud under `title`. No meta-object of its own: the
// screens see a CloudBackupRestoreRequest.
class CloudBackupRequest : public CloudBackupRestoreRequest {
public:
    explicit CloudBackupRequest(QString title, QObject* parent = nullptr)
        : CloudBackupRestoreRequest(parent), title_(std::move(title)) {}
    const QString& title() const { return title_; }

private:
    const QString title_;
};

// A cloud backup, identified by its timestamp, to be written back to the device.
class CloudRestoreRequest : public CloudBackupRestoreRequest {
public:
    explicit CloudRestoreRequest(int timestamp, QObject* parent = nullptr)
        : CloudBackupRestoreRequest(parent), timestamp_(timestamp) {}
    int timestamp() const { return timestamp_; }

private:
    const int timestamp_;
};

Q_DECLARE_METATYPE(CloudBackupRequest*)
Q_DECLARE_METATYPE(CloudRestoreRequest*)
