#include "Core/LayoutInfo.h"

#include <algorithm>
#include <map>

#include <QMetaEnum>
#include <QQuickWindow>
#include <QScreen>

#include "Logging/AppLogger.h"

namespace {

constexpr float kLowestAspectRatio = 1.45f;
constexpr float kHighestAspectRatio = 1.96f;

} // namespace

LayoutInfo::LayoutInfo(QObject* parent) : QObject(parent) {
    setLayoutType(LayoutType::Desktop);
}

void LayoutInfo::setLayoutType(LayoutInfo::LayoutType layout) {
    AppLogger::instance().log(LogCategory::Generic, spdlog::level::info, Q_FUNC_INFO);
    if (layout != layout_) {
        layout_ = layout;
        Q_EMIT layoutTypeChanged(layout_);
    }
    const char* name = QMetaEnum::fromType<LayoutType>().valueToKey(static_cast<int>(layout_));
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::info,
                              std::string("Layout: ") + (name != nullptr ? name : "") + " version");
}

QUrl LayoutInfo::mainScreenUrl() const {
    static const std::map<LayoutType, QString> mainScreens{
        {LayoutType::Desktop, QStringLiteral("MainDesktop.qml")},
        {LayoutType::Mobile, QStringLiteral("MainMobile.qml")},
        {LayoutType::Hardware, QStringLiteral("MainHardware.qml")},
    };
    return QUrl(QStringLiteral("qrc:///content/MainLayouts/") + mainScreens.at(layout_), QUrl::TolerantMode);
}

void fitWindowAspectRatio(QQuickWindow* window) {
    const int width = window->width();
    const int height = window->height();
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    if (ratio >= kLowestAspectRatio && ratio <= kHighestAspectRatio) {
        return;
    }
    int newWidth = width;
    int newHeight = height;
    if (ratio > kHighestAspectRatio) {
        const int widestFitting = static_cast<int>(static_cast<float>(height) * kHighestAspectRatio);
        newWidth = window->screen() != nullptr ? std::min(window->screen()->availableGeometry().width(), widestFitting)
                                               : widestFitting;
    } else {
        newHeight = static_cast<int>(static_cast<float>(width) / kLowestAspectRatio);
    }
    // Each size change runs this again at once (the window's size signals are connected to it);
    // by then the ratio is within the range and the nested run does nothing.
    window->setVisibility(QWindow::Windowed);
    window->setWidth(newWidth);
    window->setHeight(newHeight);
}
