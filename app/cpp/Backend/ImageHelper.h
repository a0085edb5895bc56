#pragma once

// Image sizes for the screens, read once per path and kept for the object's life. GUI thread.

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>

class ImageHelper : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // (0, 0) for an empty path; "qrc" is dropped from the path, so "qrc:/x" and ":/x" are one entry.
    // An image that cannot be read gives an invalid size and is read again next time.
    Q_INVOKABLE QSize getImageSize(QString path);
    Q_INVOKABLE QSize getDualCabReferenceImageSize(bool useHardwareAsset = false);
    Q_INVOKABLE QSize getWidestCabImageSize();

private:
    QHash<QString, QSize> sizes_;
};
