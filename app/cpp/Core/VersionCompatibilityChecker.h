#pragma once

#include <QObject>
#include <QString>
#include <QVersionNumber>

// Compares the firmware version that the device reports with the one this application
// requires. `status` is positive when the firmware is older than required, negative when it is
// newer, and 0 when major and minor agree or either version is missing; its magnitude is the
// difference of the first of major and minor that differs. GUI thread only.
class VersionCompatibilityChecker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString firmwareVersion READ firmwareVersion WRITE setFirmwareVersion NOTIFY firmwareVersionChanged)
    Q_PROPERTY(QString requiredVersion READ requiredVersion WRITE setRequiredVersion NOTIFY requiredVersionChanged)
    Q_PROPERTY(int status READ status NOTIFY statusChanged)

public:
    // The keys the screens compare `status` with. `status` itself is the signed difference of the
    // first differing segment, so only its sign matches these keys when versions are further apart.
    enum class Status { None = 0, UpdateFirmware = 1, UpdateControlApp = -1 };
    Q_ENUM(Status)

    explicit VersionCompatibilityChecker(QObject* parent = nullptr);

    // Versions are parsed from the start of the text as dotted non-negative numbers, up to the
    // first character that does not continue them ("1.2.3-beta" holds 1.2.3, "v1.2" nothing),
    // and read back in their canonical form.
    QString firmwareVersion() const { return firmware_.toString(); }
    void setFirmwareVersion(const QString& version);
    QString requiredVersion() const { return required_.toString(); }
    void setRequiredVersion(const QString& version);

    int status() const;

Q_SIGNALS:
    void firmwareVersionChanged(QString version);
    void requiredVersionChanged(QString version);
    // Emitted on every write of either version, also when nothing changed.
    void statusChanged(int status);

private:
    QVersionNumber firmware_;
    QVersionNumber required_;
};
