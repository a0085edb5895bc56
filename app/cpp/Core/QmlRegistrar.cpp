/*
 * Holds the process-wide list of registration lines that record() extends and recorded() exposes
 * by reference, created on first use.
 */
#include "Core/QmlRegistrar.h"

namespace qmlreg {

namespace {
QStringList& store() {
    static QStringList lines;
    return lines;
}
} // namespace

void record(const char* uri, const char* kind, const QString& typeName) {
    store().append(QString::fromUtf8(uri) + ' ' + QString::fromUtf8(kind) + ' ' + typeName);
}

const QStringList& recorded() {
    return store();
}

} // namespace qmlreg
