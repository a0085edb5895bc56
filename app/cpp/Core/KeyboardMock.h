#pragma once

#include <QQuickItem>
#include <QVariant>

// Stands in for the virtual keyboard's input panel on touch set-ups, where the screens expect an
// input panel item but no real one is wanted. It only holds the two flags the screens bind to;
// it shows nothing and never switches languages. GUI thread only.
class KeyboardMock : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool externalLanguageSwitchEnabled READ externalLanguageSwitchEnabled WRITE
                   setExternalLanguageSwitchEnabled NOTIFY langSwitchEnabledChanged)

public:
    explicit KeyboardMock(QQuickItem* parent = nullptr);

    bool active() const { return active_; }
    void setActive(bool active);

    bool externalLanguageSwitchEnabled() const { return externalLanguageSwitchEnabled_; }
    void setExternalLanguageSwitchEnabled(bool enabled);

Q_SIGNALS:
    void activeChanged(bool);
    void langSwitchEnabledChanged(bool);
    // The screens connect to it as they would to a real input panel; never emitted here.
    void externalLanguageSwitch(QVariant localeList, int currentIndex);

private:
    bool active_ = false;
    bool externalLanguageSwitchEnabled_ = false;
};
