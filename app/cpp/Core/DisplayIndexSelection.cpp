/*
 * Keeps a selection of row numbers in the order they were picked and adjusts the numbers when rows
 * are swapped out or moved. The first entry is protected from toggle, while reset rebuilds the
 * list from the current row alone.
 */
#include "Core/DisplayIndexSelection.h"

#include <algorithm>

bool DisplayIndexSelection::contains(int index) const {
    return std::find(selected.begin(), selected.end(), index) != selected.end();
}

bool DisplayIndexSelection::toggle(int index) {
    const auto found = std::find(selected.begin(), selected.end(), index);
    bool changed = false;
    if (found == selected.end()) {
        if (hasRoom()) {
            selected.push_back(index);
            changed = true;
        }
    } else if (found != selected.begin()) {
        selected.erase(found);
        changed = true;
    }
    // Runs even when nothing changed. From {4, 7}, toggling 7 leaves {4} and anchor 4; toggling 4
    // then changes nothing.
    anchor = selected.empty() ? -1 : selected.back();
    return changed;
}

void DisplayIndexSelection::reset() {
    anchor = current;
    selected.assign(1, current);
}

void DisplayIndexSelection::setCurrent(int index, bool resetSelection) {
    current = index;
    if (resetSelection) {
        reset();
    }
}

bool DisplayIndexSelection::replace(int oldIndex, int newIndex) {
    const auto found = std::find(selected.begin(), selected.end(), oldIndex);
    if (found == selected.end()) {
        return false;
    }
    *found = newIndex;
    if (anchor == oldIndex) {
        anchor = newIndex;
    }
    return true;
}

void DisplayIndexSelection::shiftAfterMove(int from, int to) {
    for (int& index : selected) {
        if (index != from) {
            index = indexAfterMove(index, from, to);
        }
    }
}

// Moving row 1 to 3 turns 2 and 3 into 1 and 2; moving 3 to 1 turns 1 and 2 into 2 and 3.
int indexAfterMove(int index, int from, int to) {
    if (index == from) {
        return to;
    }
    if (from < index && index <= to) {
        return index - 1;
    }
    if (to <= index && index < from) {
        return index + 1;
    }
    return index;
}
