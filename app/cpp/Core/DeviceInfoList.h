#pragma once

#include <optional>
#include <vector>

#include "source/Shared/DeviceInfo.h"

#include <QAbstractListModel>

// The device rules the application applies to the SDK's device records. The SDK's own
// operator== compares every field, names included; the screens must treat a device that reports
// a new name as the one they already list, so the application compares by identity instead.
//
// The same device: the same transport kind and, for kind 1, the same address; for every other
// kind, the same identifier. Names do not count.
bool isSameDevice(const vlx::DeviceInfo& a, const vlx::DeviceInfo& b);
// A device that can be connected to: USB with a non-zero identifier, kind 1 with an address,
// kinds 2 and 3 always, kind 4 ("no device") and unknown kinds never.
bool isValidDevice(const vlx::DeviceInfo& device);

// The connectable devices shown on the device-selection screen, one row per device in the order
// of the last scan. GUI thread only.
class DeviceInfoList : public QAbstractListModel {
    Q_OBJECT

public:
    enum DeviceInfoRole { NameRole = 0, ConnectionTypeRole = Qt::UserRole + 1, IdRole, AddressRole };
    Q_ENUM(DeviceInfoRole)

    explicit DeviceInfoList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every row (a model reset).
    void setDevices(std::vector<vlx::DeviceInfo> devices);
    // Inserts a copy as row 0.
    void addDevice(const vlx::DeviceInfo& device);
    bool contains(const vlx::DeviceInfo& device) const;
    // The device at `row`, or none for a row outside the list.
    std::optional<vlx::DeviceInfo> deviceAt(int row) const;

private:
    std::vector<vlx::DeviceInfo> devices_;
};
