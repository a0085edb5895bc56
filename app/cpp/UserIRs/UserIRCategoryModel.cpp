#include "UserIRs/UserIRCategoryModel.h"

#include "Core/NodeId.h"

UserIRCategoryModel::UserIRCategoryModel(QObject* parent) : QAbstractListModel(parent) {}

int UserIRCategoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || source_ == nullptr ? 0 : source_->rowCount();
}

QVariant UserIRCategoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    switch (role) {
    case VelmarIdRole:
        return USER_IR_VELMAR_ID;
    case NodeNameRole:
        return source_->data(source_->index(index.row()), static_cast<int>(UserIRListModel::Roles::Name));
    case ThumbnailRole:
        return QStringLiteral("qrc:/tarnapp-assets/speaker_cab_settings");
    default:
        // The text roles read as empty text; Qt's formatting roles (size hint, font, colours...)
        // stay invalid, since views take a value there as a real size, font or colour.
        return role == Qt::DisplayRole || role >= Qt::UserRole ? QVariant(QString()) : QVariant();
    }
}

QHash<int, QByteArray> UserIRCategoryModel::roleNames() const {
    return {
        {VelmarIdRole, "velmarId"}, {NodeNameRole, "nodeName"}, {ThumbnailRole, "thumbnail"}, {CabinetRole, "cabinet"}};
}

void UserIRCategoryModel::setSource(UserIRListModel* source) {
    if (source_ == source) {
        return;
    }
    // A reset around the switch keeps views and proxies consistent: the rows change wholesale.
    beginResetModel();
    if (source_ != nullptr) {
        source_->disconnect(this);
    }
    source_ = source;
    if (source_ != nullptr) {
        // The source is a flat list, so its indexes (parent invalid) stand for ours unchanged.
        connect(source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source_, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(source_, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
        connect(source_, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(source_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
        connect(source_, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(source_, &QAbstractItemModel::rowsAboutToBeMoved, this,
                [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                    beginMoveRows({}, first, last, {}, destination);
                });
        connect(source_, &QAbstractItemModel::rowsMoved, this, [this] { endMoveRows(); });
        connect(source_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    Q_EMIT dataChanged(index(topLeft.row()), index(bottomRight.row()), {});
                });
        // A source destroyed mid-life empties the list.
        connect(source_, &QObject::destroyed, this, [this] {
            beginResetModel();
            endResetModel();
        });
    }
    endResetModel();
    Q_EMIT sourceChanged(source_);
}
