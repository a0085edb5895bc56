/*
 * Wraps a DisplayIndexSelection for QML: each operation edits the selected, current and anchor
 * indices, then emits the whole new selection. Toggling and replacing emit only if something
 * changed, while range selection, resetting and renumbering after a move emit each time.
 */
#include "UiModels/IndicesSelection.h"

#include <QAbstractListModel>

#include <algorithm>

IndicesSelection::IndicesSelection(std::optional<std::size_t> sizeLimit, QObject* parent) : QObject(parent) {
    selection_.limit = sizeLimit;
}

bool IndicesSelection::isSelected(int index) const {
    return selection_.contains(index);
}

void IndicesSelection::addIndexToSelection(int index) {
    if (selection_.toggle(index)) {
        notify();
    }
}

void IndicesSelection::addManyIndicesToSelection(int toIndex, QAbstractListModel* wholeModel) {
    // Without a model there are no rows, so the selection stays as it was, though the signal is
    // still emitted.
    const int rows = wholeModel ? wholeModel->rowCount() : 0;
    const auto inList = [rows](int index) { return index >= 0 && index < rows; };
    const int anchor = selection_.anchor;
    std::vector<int>& selected = selection_.selected;
    if (inList(anchor) && inList(toIndex)) {
        // Drop the previous range from this anchor, on either side, so the new one replaces it.
        const auto deselect = [this, &selected](int index) {
            if (index != selection_.current) {
                selected.erase(std::remove(selected.begin(), selected.end(), index), selected.end());
            }
        };
        // Each walk ends at the first unselected row, so selected rows beyond a gap survive. The
        // current row is kept but does not stop the walk.
        for (int index = anchor + 1; isSelected(index); ++index) {
            deselect(index);
        }
        for (int index = anchor - 1; isSelected(index); --index) {
            deselect(index);
        }

        const int step = toIndex >= anchor ? 1 : -1;
        // Going outwards from the anchor means that a size limit cuts off the far end. With anchor
        // 3, current row 3 and rows 3 to 6 selected, a toIndex of 1 drops 4 to 6 and leaves 3, 2,
        // 1 in that order.
        for (int index = anchor; selection_.hasRoom(); index += step) {
            if (!isSelected(index)) {
                selected.push_back(index);
            }
            if (index == toIndex) {
                break;
            }
        }
    }
    notify();
}

void IndicesSelection::updateSelectedIndex(int prevIndex, int newIndex) {
    if (selection_.replace(prevIndex, newIndex)) {
        notify();
    }
}

void IndicesSelection::updateSelectedIndicesAfterMovement(int fromIndex, int toIndex) {
    selection_.shiftAfterMove(fromIndex, toIndex);
    notify();
}

void IndicesSelection::followMove(int fromIndex, int toIndex) {
    if (isSelected(fromIndex)) {
        updateSelectedIndex(fromIndex, toIndex);
    } else {
        updateSelectedIndicesAfterMovement(fromIndex, toIndex);
    }
}

void IndicesSelection::resetSelection() {
    selection_.reset();
    notify();
}

void IndicesSelection::setCurrentIndex(int index) {
    selection_.setCurrent(index, true);
    notify();
}

void IndicesSelection::removeIndex(int index) {
    std::vector<int>& selected = selection_.selected;
    const auto found = std::find(selected.begin(), selected.end(), index);
    if (found == selected.end()) {
        return;
    }
    selected.erase(found);
    // The rows after the removed one move up: removing 5 from 2, 5, 7 leaves 2, 6.
    for (int& other : selected) {
        if (other > index) {
            --other;
        }
    }
    // Read after the renumbering so that it is a row of the shortened list; -1 means that nothing
    // is left selected.
    const int lastSelected = selected.empty() ? -1 : selected.back();
    if (selection_.anchor == index) {
        selection_.anchor = lastSelected;
    }
    if (selection_.current == index) {
        selection_.current = lastSelected;
    }
    notify();
}

void IndicesSelection::notify() {
    Q_EMIT selectedIndicesChanged(selection_.selected);
}
