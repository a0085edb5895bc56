#include "SettingsPages/WifiNetworksListModel.h"

#include <algorithm>
#include <utility>

namespace {

constexpr vlx::WifiSecurity kOpenNetwork{1};

} // namespace

int WifiNetworksListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(networks_.size());
}

QVariant WifiNetworksListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    const vlx::WifiNetworkInfo& network = networks_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case SsidRole:
        return QString::fromStdString(network.ssid);
    case SecurityRole:
        return static_cast<int>(network.security);
    case SavedRole:
        return network.isSaved;
    case ConnectedRole:
        return network.isConnected;
    case RequiresPasswordRole:
        // A saved network joins with the passphrase the device keeps.
        return !network.isSaved && network.security != kOpenNetwork;
    case SignalRole:
        return network.rss;
    default:
        return {};
    }
}

QHash<int, QByteArray> WifiNetworksListModel::roleNames() const {
    return {{SsidRole, "ssid"},
            {SecurityRole, "security"},
            {SavedRole, "saved"},
            {ConnectedRole, "connected"},
            {RequiresPasswordRole, "requiresPassword"},
            {SignalRole, "signal"}};
}

void WifiNetworksListModel::setNetworks(vlx::WifiNetworkList networks) {
    beginResetModel();
    networks_ = std::move(networks);
    endResetModel();
}

void WifiNetworksListModel::removeNetwork(const vlx::WifiNetworkInfo& network) {
    const auto found = std::find_if(networks_.begin(), networks_.end(), [&network](const vlx::WifiNetworkInfo& row) {
        return row.ssid == network.ssid && row.security == network.security;
    });
    if (found == networks_.end()) {
        return;
    }
    const int row = static_cast<int>(found - networks_.begin());
    beginRemoveRows(QModelIndex(), row, row);
    networks_.erase(found);
    endRemoveRows();
}
