/*
 * Checks that a layout change is signalled once but logged on each call, that each layout has its
 * start screen, and that a mobile window is resized to a width-to-height ratio between 1.45 and
 * 1.96.
 */
#include "Core/LayoutInfo.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>

#include "LogTestSupport.h"

TEST(LayoutInfo, StartsOnDesktopAndLogsTheLayoutOnEveryCall) {
    LayoutInfo info;
    EXPECT_EQ(info.layout(), LayoutInfo::LayoutType::Desktop);
    EXPECT_FALSE(info.usingHardwareAssets() || info.isRunningOnHardware() || info.isTouchZoneHighlightingEnabled());
    EXPECT_EQ(logFileText().count(QStringLiteral("[Backend] [info] Layout: Desktop version\r\n")), 1);

    qRegisterMetaType<LayoutInfo::LayoutType>(); // for the spy's copy of the argument
    QSignalSpy changes(&info, &LayoutInfo::layoutTypeChanged);
    info.setLayoutType(LayoutInfo::LayoutType::Mobile);
    info.setLayoutType(LayoutInfo::LayoutType::Mobile);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<LayoutInfo::LayoutType>(), LayoutInfo::LayoutType::Mobile);
    const QString log = logFileText();
    EXPECT_EQ(log.count(QStringLiteral("[Backend] [info] Layout: Mobile version\r\n")), 2);
    // Three entries for two calls here: the constructor sets its initial layout through the same
    // method.
    EXPECT_EQ(log.count(QStringLiteral("[Generic] [info] void LayoutInfo::setLayoutType(LayoutType)\r\n")), 3);
}

TEST(LayoutInfo, EachLayoutHasItsMainScreen) {
    const std::pair<LayoutInfo::LayoutType, const char*> screens[] = {
        {LayoutInfo::LayoutType::Desktop, "qrc:///content/MainLayouts/MainDesktop.qml"},
        {LayoutInfo::LayoutType::Mobile, "qrc:///content/MainLayouts/MainMobile.qml"},
        {LayoutInfo::LayoutType::Hardware, "qrc:///content/MainLayouts/MainHardware.qml"},
    };
    LayoutInfo info;
    for (const auto& [layout, url] : screens) {
        info.setLayoutType(layout);
        EXPECT_EQ(info.mainScreenUrl(), QUrl(QString::fromLatin1(url))) << url;
    }
}

TEST(LayoutInfo, MobileWindowIsKeptWithinItsAspectRatios) {
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    struct Case {
        int width, height;
        int fittedWidth, fittedHeight;
        bool touched;
    };
    // A window that is too narrow keeps its width and loses height, with the fraction cut off:
    // 689.66 becomes 689. One that is too wide keeps its height and loses width. The limits
    // themselves are allowed. The screen width enters the expected values so that the cases also
    // hold on a small screen.
    const Case cases[] = {
        {1000, 1000, 1000, 689, true},                                     // 1000 / 1.45 = 689.66
        {200, 100, std::min(screenWidth, 196), 100, true},                 // 100 x 1.96
        {screenWidth + 1000, 500, std::min(screenWidth, 980), 500, true}, // never wider than the screen
        {145, 100, 145, 100, false},                                       // exactly the lowest ratio
        {196, 100, 196, 100, false},                                       // exactly the highest
        {160, 100, 160, 100, false},
    };
    for (const Case& c : cases) {
        QQuickWindow window;
        window.resize(c.width, c.height);
        // Hidden serves as a marker: a resized window is switched to Windowed, while one that
        // already fits must keep the visibility it had.
        window.setVisibility(QWindow::Hidden);
        fitWindowAspectRatio(&window);
        EXPECT_EQ(window.width(), c.fittedWidth) << c.width << 'x' << c.height;
        EXPECT_EQ(window.height(), c.fittedHeight) << c.width << 'x' << c.height;
        EXPECT_EQ(window.visibility(), c.touched ? QWindow::Windowed : QWindow::Hidden) << c.width << 'x' << c.height;
    }
}
