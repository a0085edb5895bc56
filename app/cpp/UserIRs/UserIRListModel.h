#pragma once

#include "Core/ConnectionTypes.h"

#include <atomic>

#include <QString>
#include <QVector>

#include "UiModels/StompListModel.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

// The user impulse responses stored on the device, one row per slot (row r is slot r + 1), with
// the progress of a running import. Only UserIRs changes it, following the device's events.
//
// Threading: GUI thread only. isLoading() is also read by the import thread, hence atomic.
class UserIRListModel : public StompListModel {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int itemsCountToLoad READ itemsCountToLoad NOTIFY itemsCountToLoadChanged)
    Q_PROPERTY(int loadedItemsCount READ loadedItemsCount NOTIFY loadedItemsCountChanged)

public:
    enum class Roles { Slot = Qt::UserRole, Name = Qt::UserRole + 1 };
    Q_ENUM(Roles)

    static constexpr int kMaxIRs = 256;

    explicit UserIRListModel(QObject* parent = nullptr,
                             SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance());

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString getListItemName(int row) const override;
    Q_INVOKABLE QString getFileName(int index) const { return getListItemName(index); }
    // Row of the first IR of that name; -1 when none.
    Q_INVOKABLE int getFileIndex(QString name) const;

    bool isLoading() const { return isLoading_; }
    int itemsCountToLoad() const { return itemsCountToLoad_; }
    int loadedItemsCount() const { return loadedItemsCount_; }

    void resetNames(const vlx::UserIRList& list);
    void appendName(const QString& name);
    // Inside a model reset, since the device's slots all shift. False (logged, nothing changed)
    // when either slot is outside the list.
    bool moveSlot(unsigned int fromSlot, unsigned int toSlot);
    // Removes row slot - 1, then announces the renumbered "slot" role of every remaining row.
    // False (logged, nothing changed) for a slot outside the list.
    bool removeSlot(unsigned int slot);

    void startLoading(int count);
    void countLoaded();
    void stopLoading();
    void postImportFailed();
    void postListFull();

Q_SIGNALS:
    void isLoadingChanged(bool);
    void itemsCountToLoadChanged(int);
    void loadedItemsCountChanged(int);

private:
    QVector<QString> names_;
    std::atomic<bool> isLoading_{false};
    int itemsCountToLoad_ = 0;
    int loadedItemsCount_ = 0;
};
