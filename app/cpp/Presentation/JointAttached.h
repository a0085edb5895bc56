#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

class QQuickWindow;

// What QML code gets from `Joint.target` and `Joint.enabled`: while enabled, keeps its attachee
// (the item it is attached to) centred over the target, which may sit anywhere in the same
// window's item tree.
//
// The property accessors run on the GUI thread. update() runs on the thread that emits a
// window's beforeSynchronizing (the render thread when rendering is threaded), while the GUI
// thread is blocked for the synchronisation.
class JointAttached : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)

public:
    // `attachee` is the parent of the joint; the joint follows it only when it is a QQuickItem.
    explicit JointAttached(QObject* attachee);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Not owned. Reads as null once the item is destroyed, so a joint never moves its attachee
    // relative to a destroyed item.
    QQuickItem* target() const { return target_.data(); }
    void setTarget(QQuickItem* target);

public Q_SLOTS:
    // Centres the attachee over the target; does nothing while disabled or without a target.
    // An item without a parent item is taken to sit in scene coordinates already.
    void update();

Q_SIGNALS:
    void enabledChanged(bool enabled);
    void targetChanged(const QQuickItem* target);

private:
    void followWindow();

    QQuickItem* const attachee_;
    bool enabled_ = false;
    QPointer<QQuickItem> target_;
};

// The QML type whose attached properties are a JointAttached; it has no instances of its own.
class Joint : public QObject {
    Q_OBJECT

public:
    static JointAttached* qmlAttachedProperties(QObject* object);
};

QML_DECLARE_TYPEINFO(Joint, QML_HAS_ATTACHED_PROPERTIES)
