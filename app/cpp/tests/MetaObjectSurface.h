#pragma once

#include <QByteArray>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QString>
#include <QStringList>

// A stopgap printer of the QML-facing surface of a class, until the shared surface tool lands:
// the class's own members only (not its bases'), one line each, in declaration order:
//   class <name> : <base>
//   property <type> <name> [read] [write] [notify <signal>] [constant]
//   signal|slot|invokable <return type> <name>(<type> <argument name>, ...)
//   enum [scoped ]<name> { <key> = <value>, ... }
inline QString metaObjectSurface(const QMetaObject& meta) {
    QStringList lines;
    lines << QStringLiteral("class %1 : %2")
                 .arg(QString::fromLatin1(meta.className()),
                      meta.superClass() != nullptr ? QString::fromLatin1(meta.superClass()->className()) : QString());
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        QString line = QStringLiteral("property %1 %2")
                           .arg(QString::fromLatin1(property.typeName()), QString::fromLatin1(property.name()));
        if (property.isReadable()) {
            line += QStringLiteral(" read");
        }
        if (property.isWritable()) {
            line += QStringLiteral(" write");
        }
        if (property.hasNotifySignal()) {
            line += QStringLiteral(" notify ") + QString::fromLatin1(property.notifySignal().name());
        }
        if (property.isConstant()) {
            line += QStringLiteral(" constant");
        }
        lines << line;
    }
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        const char* kind = method.methodType() == QMetaMethod::Signal ? "signal"
                           : method.methodType() == QMetaMethod::Slot ? "slot"
                                                                      : "invokable";
        QStringList arguments;
        const QList<QByteArray> types = method.parameterTypes();
        const QList<QByteArray> names = method.parameterNames();
        for (int a = 0; a < types.size(); ++a) {
            arguments << QString::fromLatin1(types[a] + ' ' + names.value(a)).trimmed();
        }
        lines << QStringLiteral("%1 %2 %3(%4)")
                     .arg(QString::fromLatin1(kind), QString::fromLatin1(method.typeName()),
                          QString::fromLatin1(method.name()), arguments.join(QStringLiteral(", ")));
    }
    for (int i = meta.enumeratorOffset(); i < meta.enumeratorCount(); ++i) {
        const QMetaEnum enumerator = meta.enumerator(i);
        QStringList keys;
        for (int k = 0; k < enumerator.keyCount(); ++k) {
            keys << QStringLiteral("%1 = %2").arg(QString::fromLatin1(enumerator.key(k))).arg(enumerator.value(k));
        }
        lines << QStringLiteral("enum %1%2 { %3 }")
                     .arg(enumerator.isScoped() ? QStringLiteral("scoped ") : QString(),
                          QString::fromLatin1(enumerator.name()), keys.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}
