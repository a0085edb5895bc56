#pragma once

#include <QObject>
#include <QtQml>

class QQuickView;

// The screens' hooks for automated user-interface testing. Automation is switched off in this
// program: each operation only logs that it was called (its signature, on the Server logger), so
// that a run of the screens shows which hooks they use.
class Portal : public QObject {
    Q_OBJECT

public:
    // The view is not kept. The program entry owns the portal; it has no parent.
    explicit Portal(QQuickView* view);
    ~Portal() override;

    Q_INVOKABLE void init();
    Q_INVOKABLE void shutdown();
    Q_INVOKABLE void start();
    Q_INVOKABLE void setRoot(QObject* qmlRootObject);
};

// What a test driver would read of an item: whether the item is marked for it. Created by QML for
// each object that uses the attached property `TestObject.enabled`, as a child of that object.
class TestObjectAttached : public QObject {
    Q_OBJECT
    Q_CLASSINFO("QML.Element", "anonymous")
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit TestObjectAttached(QObject* parent) : QObject(parent) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void enabledChanged(bool);

private:
    bool enabled_ = false;
};

// Exists only to carry the attached property for QML.
class TestObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("QML.Element", "auto")
    Q_CLASSINFO("QML.Attached", "TestObjectAttached")

public:
    using QObject::QObject;

    static TestObjectAttached* qmlAttachedProperties(QObject* object) { return new TestObjectAttached(object); }
};

QML_DECLARE_TYPEINFO(TestObject, QML_HAS_ATTACHED_PROPERTIES)
