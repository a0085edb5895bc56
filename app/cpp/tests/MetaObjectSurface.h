#pragma once

// A test tool: the meta-object surface of a QObject class as text, one line per item, to be
// compared with a golden text of what the screens bind to, written by hand.
//
//   property <type> <name> [read] [write] [notify <signal name>] [constant]
//   signal <name>(<type> <argument name>, ...)
//   slot <name>(...)
//   invokable <return type> <name>(...)
//   enum <name>: <key>=<value>, ...
//   interface <id>
//
// Only the class's own items (not those of its base classes), in declaration order: properties,
// then signals, slots and invokable methods, then enumerations, then the interface ids among
// `candidateInterfaceIds` that a cast of `object` answers. An argument without a name reads as
// its type alone.

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

QString describeMetaObject(const QMetaObject& metaObject);
QString describeMetaObject(QObject& object, const QStringList& candidateInterfaceIds);

// The lines of the two texts that differ, for a failure message ("-" expected, "+" actual).
QString surfaceDifference(const QString& expected, const QString& actual);

// Empty when `metaObject`'s direct base is `base` ("" for a gadget) and its own surface reads
// `golden`; otherwise what differs, for a failure message.
QString surfaceMismatch(const QMetaObject& metaObject, const char* base, const QString& golden);

// One class of a surface table: its meta-object, its direct base and its golden text (UTF-8).
struct Surface {
    const QMetaObject* meta;
    const char* base;
    const char* golden;
};

// What differs in any class of `surfaces`, each under its class name; empty when all hold.
QString surfaceMismatches(const std::vector<Surface>& surfaces);
