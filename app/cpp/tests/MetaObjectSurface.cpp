/*
 * Turns a class's QMetaObject into text and compares such texts line by line. describeMetaObject
 * walks properties, methods and enumerators; its QObject overload adds interface lines, which need
 * a live object to ask. surfaceMismatch checks the direct base first and the text second, and
 * surfaceMismatches runs it over a table and joins the results under their class names.
 */
#include "MetaObjectSurface.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>

namespace {

QString arguments(const QMetaMethod& method) {
    QStringList parts;
    const QList<QByteArray> types = method.parameterTypes();
    const QList<QByteArray> names = method.parameterNames();
    for (int index = 0; index < types.size(); ++index) {
        // value() answers an empty name for an index past the end, so a shorter name list still
        // prints the type.
        const QByteArray& name = names.value(index);
        parts << (name.isEmpty() ? QString::fromLatin1(types[index]) : QString::fromLatin1(types[index] + ' ' + name));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString describeMetaObject(const QMetaObject& metaObject) {
    QStringList lines;
    // Starting at the offset skips what the base classes declare: with 3 inherited properties and
    // 2 own ones, indexes 3 and 4 are visited.
    for (int index = metaObject.propertyOffset(); index < metaObject.propertyCount(); ++index) {
        const QMetaProperty property = metaObject.property(index);
        QString line = QStringLiteral("property %1 %2").arg(property.typeName(), property.name());
        if (property.isReadable())
            line += QStringLiteral(" read");
        if (property.isWritable())
            line += QStringLiteral(" write");
        if (property.hasNotifySignal())
            line += QStringLiteral(" notify ") + property.notifySignal().name();
        if (property.isConstant())
            line += QStringLiteral(" constant");
        lines << line;
    }
    // Moc adds an entry for each shorter call that default arguments allow, so a slot f(int a, int
    // b = 0) yields two lines, f(int a, int b) and f(int a).
    for (int index = metaObject.methodOffset(); index < metaObject.methodCount(); ++index) {
        const QMetaMethod method = metaObject.method(index);
        const QString signature = QStringLiteral("%1(%2)").arg(QString::fromLatin1(method.name()), arguments(method));
        switch (method.methodType()) {
        case QMetaMethod::Signal:
            lines << QStringLiteral("signal ") + signature;
            break;
        case QMetaMethod::Slot:
            lines << QStringLiteral("slot ") + signature;
            break;
        default:
            // The signal and slot lines above leave out the return type; a changed return type
            // shows up here alone.
            lines << QStringLiteral("invokable %1 %2").arg(QString::fromLatin1(method.typeName()), signature);
            break;
        }
    }
    for (int index = metaObject.enumeratorOffset(); index < metaObject.enumeratorCount(); ++index) {
        const QMetaEnum enumerator = metaObject.enumerator(index);
        QStringList keys;
        for (int key = 0; key < enumerator.keyCount(); ++key) {
            keys << QStringLiteral("%1=%2").arg(enumerator.key(key)).arg(enumerator.value(key));
        }
        lines << QStringLiteral("enum %1: %2").arg(enumerator.name(), keys.join(QStringLiteral(", ")));
    }
    // A class without items of its own reads as a single newline. Ending in a newline also lets
    // the other overload append its lines directly.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString describeMetaObject(QObject& object, const QStringList& candidateInterfaceIds) {
    QString text = describeMetaObject(*object.metaObject());
    for (const QString& id : candidateInterfaceIds) {
        if (object.qt_metacast(id.toLatin1().constData()) != nullptr) {
            text += QStringLiteral("interface ") + id + QLatin1Char('\n');
        }
    }
    return text;
}

QString surfaceDifference(const QString& expected, const QString& actual) {
    const QStringList want = expected.split(QLatin1Char('\n'));
    const QStringList have = actual.split(QLatin1Char('\n'));
    QStringList out;
    for (int line = 0; line < std::max(want.size(), have.size()); ++line) {
        const QString a = want.value(line);
        const QString b = have.value(line);
        if (a != b) {
            // The two-argument arg() fills both places in one pass, so a percent marker inside the
            // expected line is not replaced by the actual one.
            out << QStringLiteral("line %1:\n- %2\n+ %3").arg(line + 1).arg(a, b);
        }
    }
    return out.join(QLatin1Char('\n'));
}

QString surfaceMismatch(const QMetaObject& metaObject, const char* base, const QString& golden) {
    const QString actualBase =
        metaObject.superClass() != nullptr ? QString::fromLatin1(metaObject.superClass()->className()) : QString();
    // A wrong base ends the check, so differing items are reported only once the base agrees. A
    // null superClass() gives an empty string, which equals a base of "".
    if (actualBase != QString::fromLatin1(base)) {
        return QStringLiteral("base: - %1\n+ %2").arg(QString::fromLatin1(base), actualBase);
    }
    const QString actual = describeMetaObject(metaObject);
    return actual == golden ? QString() : surfaceDifference(golden, actual);
}

QString surfaceMismatches(const std::vector<Surface>& surfaces) {
    QStringList out;
    for (const Surface& surface : surfaces) {
        const QString mismatch = surfaceMismatch(*surface.meta, surface.base, QString::fromUtf8(surface.golden));
        if (!mismatch.isEmpty()) {
            out << QString::fromLatin1(surface.meta->className()) + QStringLiteral(":\n") + mismatch;
        }
    }
    return out.join(QLatin1Char('\n'));
}
