#include "Settings/AppSettings.h"

#include <QSignalMapper>

#include "Settings/SettingsSynchronizer.h"

AppSettings::AppSettings(QObject* parent) : QObject(parent) {
    // Both deferred: a category given in the QML declaration is written out once the item has
    // loaded its values, and another item's announcement is read after its store has finished.
    connect(this, &AppSettings::categoryChanged, this, &AppSettings::storeAll, Qt::QueuedConnection);
    connect(&SETTINGS_SYNCHRONIZER, &app_settings_implementation::SettingsSynchronizer::settingChanged, this,
            &AppSettings::readOne, Qt::QueuedConnection);
}

AppSettings::~AppSettings() = default;

void AppSettings::setCategory(const QString& category) {
    if (category == category_) {
        return;
    }
    category_ = category;
    Q_EMIT categoryChanged(category_);
}

void AppSettings::componentComplete() {
    load();
}

QString AppSettings::keyOf(const QMetaProperty& property) const {
    return category_ + QLatin1Char('/') + QString::fromUtf8(property.name());
}

// The persisted properties start at the property offset: for an item that QML extends, the
// offset is past this class's own properties, so exactly the declared ones are kept.
void AppSettings::load() {
    const QMetaObject* meta = metaObject();
    for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        const QString key = keyOf(property);
        const QVariant declared = property.read(this);
        const QVariant stored = settings_.value(key, declared);
        // A null entry is treated as absent: the declared value stays.
        if (!stored.isNull() && stored != declared) {
            property.write(this, stored);
        }
        if (!settings_.contains(key)) {
            settings_.setValue(key, declared);
        }
        if (property.hasNotifySignal()) {
            hookProperty(index);
        }
    }
}

// The notify signal reaches the mapper queued, so several changes in one turn are stored with
// the value the property has when the store runs.
void AppSettings::hookProperty(int index) {
    auto mapper = std::make_unique<QSignalMapper>();
    mapper->setMapping(this, index);
    const int mapSlot = mapper->metaObject()->indexOfSlot("map()");
    connect(this, metaObject()->property(index).notifySignal(), mapper.get(), mapper->metaObject()->method(mapSlot),
            Qt::QueuedConnection);
    connect(mapper.get(), &QSignalMapper::mappedInt, this, &AppSettings::storeOne, Qt::DirectConnection);
    mappers_.push_back(std::move(mapper));
}

void AppSettings::storeOne(int index) {
    const QMetaProperty property = metaObject()->property(index);
    const QString key = keyOf(property);
    settings_.setValue(key, property.read(this));
    Q_EMIT SETTINGS_SYNCHRONIZER.settingChanged(this, key);
}

// Not announced: the other items of the new category keep their own values until one of them
// or this item stores a change.
void AppSettings::storeAll() {
    const QMetaObject* meta = metaObject();
    for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        settings_.setValue(keyOf(property), property.read(this));
    }
}

// The sender is only compared, never used: it may be gone by the time this runs.
void AppSettings::readOne(const QObject* sender, const QString& key) {
    if (sender == this || !key.startsWith(category_, Qt::CaseSensitive)) {
        return;
    }
    const QString name = key.section(QLatin1Char('/'), -1);
    const int index = metaObject()->indexOfProperty(name.toUtf8().constData());
    if (index < 0) {
        return;
    }
    metaObject()->property(index).write(this, settings_.value(key));
}
