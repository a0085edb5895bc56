// ConnectionManagerSettings: the user-preference, footswitch, tuner and Bluetooth settings
// interfaces (the input/output ones are in ConnectionManagerOutputs.cpp). The regular requests and
// subscriptions are rows of ConnectionManagerSettings.table; those here convert their arguments
// otherwise, call an overloaded step or keep state.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

// IUserPreferencesManager: swiping to load a preset is the application's own setting.

void ConnectionManagerSettings::setSwipeToLoadPreset(bool value) {
    if (manager().stomp_ != nullptr) {
        Q_EMIT manager().swipeToLoadPresetChanged(value);
    }
}

QMetaObject::Connection
ConnectionManager::subscribeFootswitchEffectsStateChanged(QObject* receiver,
                                                          std::function<void(vlx::FootswitchAddress, bool)> callback) {
    return subscribe(&ConnectionManager::footswitchEffectsStateChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeFootswitchLinkGroupSet(
    QObject* receiver, std::function<void(vlx::FootswitchAddress, vlx::LinkGroup)> callback) {
    return subscribe(&ConnectionManager::footswitchLinkGroupSet, receiver, std::move(callback));
}

ConnectionManager& ConnectionManagerSettings::manager() {
    return static_cast<ConnectionManager&>(*this);
}

const ConnectionManager& ConnectionManagerSettings::manager() const {
    return static_cast<const ConnectionManager&>(*this);
}

// The rows of ConnectionManagerSettings.table, in this unit so that it reads the SDK headers once.
#include "ConnectionManager/ConnectionManagerSettingsTable.inc"
