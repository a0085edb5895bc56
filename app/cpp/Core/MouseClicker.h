#pragma once

#include <QObject>

class QQuickItem;

// Lets the screens synthesise a click on an item. GUI thread for the screens; posting only, so
// any thread may call it.
class MouseClicker : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Posts a left-button press and then a release at the item-local position (x, y); both are
    // delivered after the call returns. A null item gets nothing.
    Q_INVOKABLE void simulateClick(QQuickItem* item, int x, int y);
};
