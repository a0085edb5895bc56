#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// The announcement carries its sender as a const pointer. Declared here so that queued
// connections can copy it; receivers only compare it with themselves and never call through it.
Q_DECLARE_METATYPE(const QObject*)

namespace app_settings_implementation {

// Keeps the AppSettings items of one category in step: an item that has stored one of its
// properties announces the key here, and every other item re-reads it on a later event-loop turn.
// Its one instance lives in the thread that runs static initialisation, which becomes the GUI
// thread; it holds no state beyond its connections.
class SettingsSynchronizer : public QObject {
    Q_OBJECT

public:
    explicit SettingsSynchronizer(QObject* parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    void settingChanged(const QObject* sender, QString key);
};

} // namespace app_settings_implementation

// Announces every setting that an AppSettings item has stored, so that the other items of its
// category re-read it. Has no parent and lives until the process ends, after every item.
inline app_settings_implementation::SettingsSynchronizer SETTINGS_SYNCHRONIZER;
// The same object under its second name.
inline app_settings_implementation::SettingsSynchronizer& settingsSynchronizer = SETTINGS_SYNCHRONIZER;
