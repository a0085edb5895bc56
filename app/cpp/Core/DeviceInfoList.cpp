/*
 * Serves a vector of device records to Qt views as a flat list model and defines which records
 * count as the same device and which can be connected to. Reads go through deviceAt, which hands
 * out a copy, or none for a bad row. Both modifiers change the vector only between the matching
 * begin and end calls, which keeps attached views in step. Neither of them applies isValidDevice
 * or contains to its input.
 */
#include "Core/DeviceInfoList.h"

#include <algorithm>
#include <utility>

#include "Core/EnumWrappers.h"

bool isSameDevice(const vlx::DeviceInfo& a, const vlx::DeviceInfo& b) {
    // Records of different transport kinds never match, even with equal identifiers.
    if (a.transportType != b.transportType) {
        return false;
    }
    return a.transportType == vlx::kTransportBluetooth ? a.address == b.address : a.identifier == b.identifier;
}

bool isValidDevice(const vlx::DeviceInfo& device) {
    switch (device.transportType) {
    case vlx::kTransportUsbHid:
        return device.identifier != 0;
    case vlx::kTransportBluetooth:
        return !device.address.empty();
    case vlx::kTransportOther:
    case vlx::kTransportSimulated:
        return true;
    default:
        return false;
    }
}

DeviceInfoList::DeviceInfoList(QObject* parent) : QAbstractListModel(parent) {}

int DeviceInfoList::rowCount(const QModelIndex& parent) const {
    // The rows have no children, so a valid parent must report zero.
    return parent.isValid() ? 0 : static_cast<int>(devices_.size());
}

QVariant DeviceInfoList::data(const QModelIndex& index, int role) const {
    const std::optional<vlx::DeviceInfo> device = index.isValid() ? deviceAt(index.row()) : std::nullopt;
    if (!device) {
        return {};
    }
    switch (role) {
    case NameRole:
        return device->deviceName.empty() ? QStringLiteral("Brevik Pro") : QString::fromStdString(device->deviceName);
    case ConnectionTypeRole:
        switch (device->transportType) {
        case vlx::kTransportUsbHid:
            return QVariant::fromValue(ConnectionType::USB);
        case vlx::kTransportBluetooth:
            return QVariant::fromValue(ConnectionType::Bluetooth);
        // Kinds kTransportOther and kTransportSimulated end up here although isValidDevice accepts
        // them.
        default:
            return QVariant::fromValue(ConnectionType::Unknown);
        }
    case IdRole:
        return device->identifier;
    case AddressRole:
        return QString::fromStdString(device->address);
    default:
        return {};
    }
}

QHash<int, QByteArray> DeviceInfoList::roleNames() const {
    return {{NameRole, "name"}, {ConnectionTypeRole, "connectionType"}, {IdRole, "id"}, {AddressRole, "address"}};
}

void DeviceInfoList::setDevices(std::vector<vlx::DeviceInfo> devices) {
    beginResetModel();
    devices_ = std::move(devices);
    endResetModel();
}

void DeviceInfoList::addDevice(const vlx::DeviceInfo& device) {
    // The arguments are the first and last new row, inclusive; existing rows move down by one.
    beginInsertRows(QModelIndex(), 0, 0);
    devices_.insert(devices_.begin(), device);
    endInsertRows();
}

bool DeviceInfoList::contains(const vlx::DeviceInfo& device) const {
    return std::any_of(devices_.begin(), devices_.end(),
                       [&](const vlx::DeviceInfo& listed) { return isSameDevice(listed, device); });
}

std::optional<vlx::DeviceInfo> DeviceInfoList::deviceAt(int row) const {
    // With three devices, rows 0 to 2 pass; a negative row must stop here because the cast below
    // would turn it into a huge index.
    if (row < 0 || row >= static_cast<int>(devices_.size())) {
        return std::nullopt;
    }
    return devices_[static_cast<std::size_t>(row)];
}
