#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

// Filters a list by the words the user types: a row stays when every word occurs somewhere in its
// text (read in the proxy's filter role, column 0, with the proxy's case sensitivity), in any
// order. The screens pick the source model, the role and the case sensitivity through the proxy's
// own properties. GUI thread only.
class ListFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QString customFilter READ customFilter WRITE setCustomFilter NOTIFY customFilterChanged)

public:
    explicit ListFilterModel(QObject* parent = nullptr);

    QString customFilter() const { return customFilter_; }
    void setCustomFilter(const QString& customFilter);

    // The text of a row of the filtered list; empty when there is no such row.
    Q_INVOKABLE QString getListItemName(int row) const;

Q_SIGNALS:
    void customFilterChanged(QString customFilter);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void splitFilterWords(const QString& customFilter);

    QString customFilter_;
    QStringList filterWords_;
};
