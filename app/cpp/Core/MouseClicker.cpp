#include "Core/MouseClicker.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>

void MouseClicker::simulateClick(QQuickItem* item, int x, int y) {
    if (item == nullptr) {
        return;
    }
    const QPointF position(x, y);
    // The event queue takes ownership of both events.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(item,
                                    new QMouseEvent(type, position, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    }
}
