#pragma once

#include <QString>
#include <QStringList>
#include <QtQml>

// The helpers through which every QML registration of the program is made. Each one performs one
// registration (version 1.0; anonymous types take only the major version) and appends one line
// "<module> <kind> <type name>" to a process-wide record, so the whole sequence can be read back in
// the order it was made without a second list kept by hand. Kinds: creatable, uncreatable,
// uncreatable-meta-object, singleton, anonymous (followed by its major version), attached (followed
// by its quoted reason text).
//
// GUI thread only, during start-up, before the QML engine exists; the record is not locked.
namespace qmlreg {

void record(const char* uri, const char* kind, const QString& typeName);

// The lines recorded so far, oldest first.
const QStringList& recorded();

template <typename T> void creatable(const char* uri, const char* name) {
    qmlRegisterType<T>(uri, 1, 0, name);
    record(uri, "creatable", QString::fromUtf8(name));
}

// Instances come from the native side; the reason text is empty.
template <typename T> void uncreatable(const char* uri, const char* name) {
    qmlRegisterUncreatableType<T>(uri, 1, 0, name, QString());
    record(uri, "uncreatable", QString::fromUtf8(name));
}

// A type used only for its attached properties; naming it as an element fails with `reason`.
template <typename T> void attached(const char* uri, const char* name, const char* reason) {
    qmlRegisterUncreatableType<T>(uri, 1, 0, name, QString::fromUtf8(reason));
    record(uri, "attached", QString::fromUtf8(name) + QStringLiteral(" \"") + QString::fromUtf8(reason) + '"');
}

// An enumeration holder without instances (a namespace's meta-object).
inline void enumHolder(const QMetaObject& meta, const char* uri, const char* name) {
    qmlRegisterUncreatableMetaObject(meta, uri, 1, 0, name, QString());
    record(uri, "uncreatable-meta-object", QString::fromUtf8(name));
}

template <typename T> void singleton(const char* uri, const char* name, QObject* (*provider)(QQmlEngine*, QJSEngine*)) {
    qmlRegisterSingletonType<T>(uri, 1, 0, name, provider);
    record(uri, "singleton", QString::fromUtf8(name));
}

// Known to QML as the type of a property or attached object only; recorded under its class name.
template <typename T> void anonymous(const char* uri, int major) {
    qmlRegisterAnonymousType<T>(uri, major);
    record(uri, "anonymous", QString::fromUtf8(T::staticMetaObject.className()) + ' ' + QString::number(major));
}

} // namespace qmlreg
