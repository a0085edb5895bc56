#pragma once

#include "Core/ConnectionTypes.h"

#include <QAbstractListModel>

// The Wi-Fi networks the device found, one row per network in the device's order.
//
// GUI thread only.
class WifiNetworksListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum WifiNetworkRole {
        SsidRole = Qt::DisplayRole,
        SecurityRole = Qt::UserRole + 1,
        SavedRole,
        ConnectedRole,
        RequiresPasswordRole,
        SignalRole,
    };
    Q_ENUM(WifiNetworkRole)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every row (a model reset).
    void setNetworks(vlx::WifiNetworkList networks);
    // Removes the first row with the network's SSID and security, if there is one.
    void removeNetwork(const vlx::WifiNetworkInfo& network);

private:
    vlx::WifiNetworkList networks_;
};
