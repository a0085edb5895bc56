#pragma once

#include <QAbstractListModel>
#include <QPointer>

#include "UserIRs/UserIRListModel.h"

// The user impulse responses as entries of the node library's cabinet category: one row per row
// of a source UserIRListModel, each placing the user-IR cabinet block. The rows are the source's;
// its structural signals are forwarded as they come, so views see the same inserts, removals and
// resets. No source (or a destroyed one) gives no rows.
//
// Threading: GUI thread only.
class UserIRCategoryModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(UserIRListModel* source READ source WRITE setSource NOTIFY sourceChanged)

public:
    enum Role { VelmarIdRole = Qt::UserRole + 1, NodeNameRole, ThumbnailRole, CabinetRole };

    explicit UserIRCategoryModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    UserIRListModel* source() const { return source_; }
    // A different source is taken inside a model reset; the forwarding from the previous one is
    // dropped.
    void setSource(UserIRListModel* source);

Q_SIGNALS:
    void sourceChanged(UserIRListModel* source);

private:
    QPointer<UserIRListModel> source_;
};
