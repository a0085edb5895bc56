#pragma once

#include <QObject>
#include <QUrl>

class QQuickWindow;

// The screen layout the program runs with (chosen once at start from the command line), the main
// QML screen of that layout, and three presentation flags the program entry publishes to QML.
// GUI thread only.
class LayoutInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(LayoutType layout READ layout NOTIFY layoutTypeChanged)

public:
    enum class LayoutType { Desktop = 0, Mobile = 1, Hardware = 2 };
    Q_ENUM(LayoutType)

    explicit LayoutInfo(QObject* parent = nullptr);

    // Logs the layout on every call, changed or not, and signals only a change.
    void setLayoutType(LayoutInfo::LayoutType layout);
    LayoutType layout() const { return layout_; }

    // "qrc:///content/MainLayouts/" and the layout's main QML file.
    QUrl mainScreenUrl() const;

    // Nothing in the program sets these; they stay false.
    bool usingHardwareAssets() const { return usingHardwareAssets_; }
    bool isRunningOnHardware() const { return isRunningOnHardware_; }
    bool isTouchZoneHighlightingEnabled() const { return isTouchZoneHighlightingEnabled_; }

Q_SIGNALS:
    void layoutTypeChanged(LayoutInfo::LayoutType layout);

private:
    LayoutType layout_ = LayoutType::Desktop;
    bool usingHardwareAssets_ = false;
    bool isRunningOnHardware_ = false;
    bool isTouchZoneHighlightingEnabled_ = false;
};

// Keeps the mobile layout's main window between the width-to-height ratios 1.45 and 1.96: too
// wide, it narrows (never beyond its screen's available width); too tall, it gets lower. A window
// within the range is left alone.
void fitWindowAspectRatio(QQuickWindow* window);
