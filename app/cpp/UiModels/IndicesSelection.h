#pragma once

#include <QObject>

#include <cstddef>
#include <optional>
#include <vector>

#include "Core/DisplayIndexSelection.h"

class QAbstractListModel;

// The multiple selection of rows of a list on screen: a current row, the rows selected with it
// (toggles, and range selection from an anchor as with shift-click), kept right as rows move or
// disappear. The first selected index is the one the selection was reset to and cannot be
// toggled off. GUI thread only.
class IndicesSelection : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<int> selectedIndices READ selectedIndices NOTIFY selectedIndicesChanged)

public:
    // Without a size limit the selection may grow to the whole list.
    explicit IndicesSelection(std::optional<std::size_t> sizeLimit = std::nullopt, QObject* parent = nullptr);

    std::vector<int> selectedIndices() const { return selection_.selected; }

    Q_INVOKABLE void addIndexToSelection(int index);
    // Selects from the anchor to toIndex over the rows of wholeModel; the anchor stays, so another
    // range from it replaces this one.
    Q_INVOKABLE void addManyIndicesToSelection(int toIndex, QAbstractListModel* wholeModel);
    // For a selected row that moved.
    Q_INVOKABLE void updateSelectedIndex(int prevIndex, int newIndex);
    // For an unselected row that moved from fromIndex to toIndex: renumbers the selected rows it
    // passed.
    Q_INVOKABLE void updateSelectedIndicesAfterMovement(int fromIndex, int toIndex);
    Q_INVOKABLE void resetSelection();
    // A row of the list moved: the selected row follows it, or the selected rows it passed are
    // renumbered.
    void followMove(int fromIndex, int toIndex);

    void setCurrentIndex(int index);
    void removeIndex(int index);
    bool isSelected(int index) const;
    int currentIndex() const { return selection_.current; }
    int anchorIndex() const { return selection_.anchor; }

Q_SIGNALS:
    void selectedIndicesChanged(std::vector<int> indices);

private:
    void notify();

    DisplayIndexSelection selection_;
};
