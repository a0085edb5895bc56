#include "Presentation/JointAttached.h"

#include <QMetaType>
#include <QQuickWindow>

namespace {

// Scene coordinates of `item`'s top-left corner, taken from its position in its parent item.
QPointF topLeftInScene(const QQuickItem& item) {
    const QQuickItem* parent = item.parentItem();
    return parent != nullptr ? parent->mapToScene(item.position()) : item.position();
}

} // namespace

JointAttached::JointAttached(QObject* attachee) : QObject(attachee), attachee_(qobject_cast<QQuickItem*>(attachee)) {
    // The window change is carried by a queued connection, which needs the window pointer as a
    // meta-type.
    qRegisterMetaType<QQuickWindow*>("QQuickWindow *");
    if (attachee_ != nullptr) {
        connect(attachee_, &QQuickItem::windowChanged, this, &JointAttached::followWindow, Qt::QueuedConnection);
    }
}

void JointAttached::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    Q_EMIT enabledChanged(enabled_);
}

void JointAttached::setTarget(QQuickItem* target) {
    if (target == target_) {
        return;
    }
    target_ = target;
    Q_EMIT targetChanged(target_.data());
}

// Reads the attachee's window when the queued notice arrives rather than the window that the
// notice carried: by then that window may have been destroyed. Earlier windows stay connected;
// the unique connection keeps a window that the attachee returns to from running update twice.
void JointAttached::followWindow() {
    QQuickWindow* window = attachee_->window();
    if (window == nullptr) {
        return;
    }
    connect(window, &QQuickWindow::beforeSynchronizing, this, &JointAttached::update,
            static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection));
}

void JointAttached::update() {
    const QQuickItem* target = target_.data();
    if (!enabled_ || target == nullptr || attachee_ == nullptr) {
        return;
    }
    const QPointF inScene = topLeftInScene(*target);
    const QQuickItem* attacheeParent = attachee_->parentItem();
    const QPointF corner = attacheeParent != nullptr ? attacheeParent->mapFromScene(inScene) : inScene;
    attachee_->setX(corner.x() + (target->width() - attachee_->width()) * 0.5);
    attachee_->setY(corner.y() + (target->height() - attachee_->height()) * 0.5);
}

JointAttached* Joint::qmlAttachedProperties(QObject* object) {
    return new JointAttached(object);
}
