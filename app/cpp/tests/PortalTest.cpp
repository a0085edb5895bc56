/*
 * Runs a portal through its whole life and checks the log lines it leaves, then checks a QML
 * attached flag from a script and the class information behind it. The portal lives in an inner
 * scope because the log is read only after its destructor has written its line too. For the flag,
 * a type is registered, a script sets it, and C++ picks up the attached object that the script
 * created.
 */
#include "Presentation/Portal.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

#include "LogTestSupport.h"

TEST(Portal, EveryHookOnlyLogsItsSignature) {
    {
        Portal portal(nullptr);
        QObject root;
        portal.init();
        portal.setRoot(nullptr);
        portal.setRoot(&root);
        portal.start();
        portal.shutdown();
    }
    const QString log = logFileText();
    const char* signatures[] = {
        "Portal::Portal(QQuickView*)", "void Portal::init()",     "void Portal::setRoot(QObject*)",
        "void Portal::start()",                  "void Portal::shutdown()", "virtual Portal::~Portal()",
    };
    for (const char* signature : signatures) {
        EXPECT_TRUE(log.contains(QStringLiteral("[Server] [info] ") + QString::fromLatin1(signature) +
                                 QStringLiteral("\r\n")))
            << signature;
    }
    // A null root and a real one log the same line.
    EXPECT_EQ(log.count(QStringLiteral("void Portal::setRoot(QObject*)")), 2);
}

TEST(TestObject, QmlMarksAnItemThroughTheAttachedFlag) {
    // The static local registers the type once per process, before the component below imports it.
    static const int registered = qmlRegisterUncreatableType<TestObject>(
        "PortalTest", 1, 0, "TestObject", QStringLiteral("TestObject is only available via attached properties."));
    (void)registered;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport PortalTest 1.0\nQtObject { TestObject.enabled: true }", QUrl());
    const std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();

    // Passing false fetches an existing attached object and creates none, so null would mean the
    // script attached nothing.
    auto* attached = qobject_cast<TestObjectAttached*>(qmlAttachedPropertiesObject<TestObject>(object.get(), false));
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->parent(), object.get());
    EXPECT_TRUE(attached->enabled());

    QSignalSpy changes(attached, &TestObjectAttached::enabledChanged);
    // The script already set the flag, so this call emits nothing; of the two false calls below,
    // only the first is a change.
    attached->setEnabled(true);
    EXPECT_EQ(changes.count(), 0);
    attached->setEnabled(false);
    attached->setEnabled(false);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_FALSE(changes.at(0).at(0).toBool());
}

TEST(TestObject, TheTypesCarryTheirQmlClassInformation) {
    const auto info = [](const QMetaObject& meta, const char* name) {
        // A missing entry gives a negative index and becomes an empty string, so the comparison
        // fails without reading an invalid entry.
        const int index = meta.indexOfClassInfo(name);
        return index < 0 ? QString() : QString::fromLatin1(meta.classInfo(index).value());
    };
    EXPECT_EQ(info(TestObject::staticMetaObject, "QML.Element"), "auto");
    EXPECT_EQ(info(TestObject::staticMetaObject, "QML.Attached"), "TestObjectAttached");
    EXPECT_EQ(info(TestObjectAttached::staticMetaObject, "QML.Element"), "anonymous");
}
