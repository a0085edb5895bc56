#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The backups found on the device's SD card, by name without the ".vbk" suffix, in the order the
// device reported them. Every row falls into one section ("1").
//
// Threading: GUI thread only.
class LocalBackupList : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { NameRole = Qt::DisplayRole, SectionRole = 1 };

    explicit LocalBackupList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QStringList& names() const { return names_; }
    // Inside a model reset.
    void setNames(const QStringList& names);
    // Removes the first row of that name; false when there is none.
    bool removeName(const QString& name);

private:
    QStringList names_;
};
