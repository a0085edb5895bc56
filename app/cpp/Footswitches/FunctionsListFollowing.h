#pragma once

// The wiring that the footswitch button objects (display, active and LED data) share: each
// follows one functions list and that list's first function, and when QML points it at another
// list it must drop what it heard from the old one before it hears the new one.
//
// GUI thread only, as the objects that use it.

#include <QPointer>

#include "FootswitchFunctions/FootswitchFunctionsList.h"

// Points `current` at `list` on behalf of `receiver`. Nothing happens, and false is returned,
// when `list` is already the current one. Otherwise every connection from the old list to the
// receiver is dropped, and so are the old first function's `firstFunctionSignals` (only those:
// a receiver may keep hearing other signals of a function that was first before); then the new
// list's reset and data change are connected to `onListChange`. The caller connects the new
// first function itself and notifies.
template <typename Receiver, typename OnListChange, typename... Signals>
bool followFunctionsList(QPointer<FootswitchFunctionsList>& current, FootswitchFunctionsList* list,
                         Receiver* receiver, OnListChange onListChange, Signals... firstFunctionSignals) {
    if (current == list) {
        return false;
    }
    if (current != nullptr) {
        QObject::disconnect(current, nullptr, receiver, nullptr);
        if (AbstractFootswitchFunction* first = current->firstFunction()) {
            (QObject::disconnect(first, firstFunctionSignals, receiver, nullptr), ...);
        }
    }
    current = list;
    if (current != nullptr) {
        QObject::connect(current, &QAbstractItemModel::modelReset, receiver, onListChange);
        QObject::connect(current, &QAbstractItemModel::dataChanged, receiver, onListChange);
    }
    return true;
}
