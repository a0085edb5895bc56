#pragma once

#include <memory>
#include <vector>

#include <QMetaProperty>
#include <QObject>
#include <QQmlParserStatus>
#include <QSettings>
#include <QString>

class QSignalMapper;

// A QML item whose declared properties are the screens' per-user preferences. Every property
// that a QML declaration adds is kept in the settings store under "<category>/<name>": loaded
// when the item is complete, written back one event-loop turn after it changes, and followed by
// every other item of the same category. An item that adds no property keeps its own category.
//
// GUI thread only: the store, the announcements between items and the deferred writes all run
// there.
class AppSettings : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged)

public:
    explicit AppSettings(QObject* parent = nullptr);
    ~AppSettings() override;

    QString category() const { return category_; }
    void setCategory(const QString& category);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void categoryChanged(QString value);

private:
    void load();
    void hookProperty(int index);
    void storeOne(int index);
    void storeAll();
    void readOne(const QObject* sender, const QString& key);

    QString keyOf(const QMetaProperty& property) const;

    QString category_;
    QSettings settings_;
    std::vector<std::unique_ptr<QSignalMapper>> mappers_;
};
