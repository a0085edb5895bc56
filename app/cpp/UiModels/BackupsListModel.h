#pragma once

#include <QAbstractListModel>

#include <vector>

// One device backup kept in the cloud: its title and the timestamp that identifies it.
struct BackupEntry {
    QString title;
    int timestamp = 0;
};

// The device backups the signed-in user keeps in the cloud, in the order of the last list reply.
// The cloud client replaces the whole list on each reply; the screens test whether a name is taken
// and stop offering new backups when the list is full (25 entries).
//
// Threading: GUI thread only.
class BackupsListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool isFull READ isFull NOTIFY isFullChanged)

public:
    enum BackupRole { NameRole = 0, TimestampRole = 257 };
    Q_ENUM(BackupRole)

    static constexpr int kCapacity = 25;

    explicit BackupsListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isFull() const { return entries_.size() >= static_cast<std::size_t>(kCapacity); }
    // An entry titled exactly `backupName` (case-sensitive).
    Q_INVOKABLE bool contains(QString backupName) const;

    // Replaces every entry inside a model reset, then emits isFullChanged, changed or not.
    void setBackups(std::vector<BackupEntry> entries);

Q_SIGNALS:
    void isFullChanged(bool);

private:
    std::vector<BackupEntry> entries_;
};
