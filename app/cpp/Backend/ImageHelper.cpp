/*
 * Looks an image's size up in a hash by its stripped path and asks QImageReader only on a miss;
 * the two fixed-path getters share that lookup.
 */
#include "Backend/ImageHelper.h"

#include <QImageReader>

QSize ImageHelper::getImageSize(QString path) {
    if (path.isEmpty()) {
        return QSize(0, 0);
    }
    // Qt's file classes know a resource as ":/x", not "qrc:/x"; remove() drops every "qrc" in the
    // path, wherever it stands.
    path.remove(QStringLiteral("qrc"));
    const auto cached = sizes_.constFind(path);
    if (cached != sizes_.constEnd()) {
        return *cached;
    }
    QImageReader reader(path);
    if (!reader.canRead()) {
        return QSize();
    }
    const QSize size = reader.size();
    sizes_.insert(path, size);
    return size;
}

QSize ImageHelper::getDualCabReferenceImageSize(bool useHardwareAsset) {
    return getImageSize(useHardwareAsset ? QStringLiteral("qrc:/tarnapp-assets/cab_4x12_british_plexi_parallel")
                                         : QStringLiteral("qrc:/tarnapp-assets/cab_4x12_british_plexi"));
}

QSize ImageHelper::getWidestCabImageSize() {
    return getImageSize(QStringLiteral("qrc:/tarnapp-assets/cab_2x12_uk30"));
}
