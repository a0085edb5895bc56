#include "Core/KeyboardMock.h"

KeyboardMock::KeyboardMock(QQuickItem* parent) : QQuickItem(parent) {}

void KeyboardMock::setActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    Q_EMIT activeChanged(active_);
}

void KeyboardMock::setExternalLanguageSwitchEnabled(bool enabled) {
    if (externalLanguageSwitchEnabled_ == enabled) {
        return;
    }
    externalLanguageSwitchEnabled_ = enabled;
    Q_EMIT langSwitchEnabledChanged(externalLanguageSwitchEnabled_);
}
