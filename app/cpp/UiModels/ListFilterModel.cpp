/*
 * Filters a list by the words the user typed: a new filter text is split into words, and a row
 * stays if its text in the filter role contains each of them, in any order.
 */
#include "UiModels/ListFilterModel.h"

#include <QRegularExpression>

ListFilterModel::ListFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // Connected in the constructor, so the words are split before slots connected later to this
    // signal run.
    connect(this, &ListFilterModel::customFilterChanged, this, &ListFilterModel::splitFilterWords);
}

void ListFilterModel::setCustomFilter(const QString& customFilter) {
    if (customFilter == customFilter_) {
        return;
    }
    customFilter_ = customFilter;
    Q_EMIT customFilterChanged(customFilter_);
}

QString ListFilterModel::getListItemName(int row) const {
    // The row is one of the filtered and sorted list, not of the source model.
    const QModelIndex proxyIndex = index(row, 0);
    if (!proxyIndex.isValid()) {
        return QString();
    }
    return data(proxyIndex, filterRole()).toString();
}

bool ListFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (filterWords_.isEmpty()) {
        return true;
    }
    const QModelIndex sourceIndex = sourceModel()->index(sourceRow, 0, sourceParent);
    const QString text = sourceModel()->data(sourceIndex, filterRole()).toString();
    const Qt::CaseSensitivity sensitivity = filterCaseSensitivity();
    for (const QString& word : filterWords_) {
        // With case ignored, "lead clean" accepts "Clean Guitar Lead" but not "Clean Guitar".
        if (!text.contains(word, sensitivity)) {
            return false;
        }
    }
    return true;
}

void ListFilterModel::splitFilterWords(const QString& customFilter) {
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    // Skipping empty parts turns a blank filter into no words, which accepts every row.
    filterWords_ = customFilter.split(whiteSpace, Qt::SkipEmptyParts);
    invalidateFilter();
}
