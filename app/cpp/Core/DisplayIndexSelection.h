#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// The rows of a list that the user has selected, by display index: the current row, the rows
// selected with it in selection order, and the anchor that range selection starts from. After a
// reset the current row is the first selected row, and that row cannot be toggled off.
struct DisplayIndexSelection {
    int current = -1;
    int anchor = -1; // the last selected row; -1 when nothing is selected
    std::vector<int> selected;
    std::optional<std::size_t> limit; // the most rows that may be selected; none: no limit

    bool contains(int index) const;
    bool hasRoom() const { return !limit || selected.size() < *limit; }

    // Appends an absent index (when there is room) or removes a present one (unless it is the
    // first); the anchor becomes the last selected row. True when the list changed.
    bool toggle(int index);
    // The current row alone, anchor included.
    void reset();
    void setCurrent(int index, bool resetSelection);
    // Replaces `oldIndex` in place (the anchor follows it); false when it is not selected.
    bool replace(int oldIndex, int newIndex);
    // Renumbers the selected rows that an unselected row passed when it moved from `from` to `to`.
    void shiftAfterMove(int from, int to);
};

// Where the row at `index` stands after the row at `from` moved to `to` (the moved row itself
// goes to `to`; the rows it passed shift by one toward `from`).
int indexAfterMove(int index, int from, int to);
