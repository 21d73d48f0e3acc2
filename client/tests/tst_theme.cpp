/*
 * Checks the width limits of the screen classes and the switching of the theme, without a window
 * or a QML engine. Both tests work on singletons that keep their state between data rows, so each
 * row first sets its own starting point.
 */
#include "storage/common_utils.h"
#include "theme/app_responsive.h"
#include "theme/material_theme.h"
#include "theme/theme_service.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode comes first, as it decides which directory the next line deletes.
        QStandardPaths::setTestModeEnabled(true);
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        CommonUtils::openStores();
    }

    void screenClasses_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QString>("classes"); // the classes that hold, in a fixed order

        // The rows stand in pairs on both sides of a limit: 340, 576, 768 and 960 each belong to
        // the wider class. Small and mini are added to mobile and exclude each other.
        QTest::newRow("339") << 339.0 << "mobile mini";
        QTest::newRow("340") << 340.0 << "mobile small";
        QTest::newRow("575") << 575.0 << "mobile small";
        QTest::newRow("576") << 576.0 << "mobile";
        QTest::newRow("767") << 767.0 << "mobile";
        QTest::newRow("768") << 768.0 << "tablet";
        QTest::newRow("959") << 959.0 << "tablet";
        QTest::newRow("960") << 960.0 << "desktop";
    }

    void screenClasses()
    {
        QFETCH(qreal, width);
        QFETCH(QString, classes);

        // Joins the names of the classes that hold; mobile and small together give "mobile small".
        const auto named = [](bool desktop, bool tablet, bool mobile, bool small, bool mini) {
            QStringList names;
            for (auto [holds, name] : {std::pair{desktop, "desktop"},
                                       {tablet, "tablet"},
                                       {mobile, "mobile"},
                                       {small, "small"},
                                       {mini, "mini"}}) {
                if (holds)
                    names << name;
            }
            return names.join(' ');
        };
        QCOMPARE(named(AppResponsive::isDesktopWidth(width), AppResponsive::isTabletWidth(width),
                       AppResponsive::isMobileWidth(width), AppResponsive::isSmallScreenWidth(width),
                       AppResponsive::isMiniScreenWidth(width)),
                 classes);

        // The window's classes follow its width.
        AppResponsive &window = AppResponsive::instance();
        // The singleton still has the width of the row before. Another width is set first, 100 for
        // the row 960 and 960 for the rest, so that the next call is a real change.
        window.setWidth(width == 960 ? 100 : 960);
        QSignalSpy changed(&window, &AppResponsive::widthChanged);
        window.setWidth(width);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(named(window.isDesktop(), window.isTablet(), window.isMobile(), window.isSmallScreen(),
                       window.isMiniScreen()),
                 classes);
    }

    void toggledTwiceReturnsToTheStartAndStoresIt_data()
    {
        QTest::addColumn<bool>("startDark");
        QTest::newRow("from dark") << true;
        QTest::newRow("from light") << false;
    }

    void toggledTwiceReturnsToTheStartAndStoresIt()
    {
        QFETCH(bool, startDark);
        // The stored value and the live theme are set separately and must agree before the first
        // change.
        CommonUtils::setStyleStorage("isDarkMode", startDark);
        MaterialTheme &theme = MaterialTheme::instance();
        theme.setDark(startDark);
        // Created after setDark(), so that the two changes alone are counted, one signal each.
        QSignalSpy changed(&theme, &MaterialTheme::schemeChanged);

        ThemeService::changeThemeMode();
        QCOMPARE(theme.isDark(), !startDark);
        // The primary colour shows that the scheme itself changed: from dark, the first change
        // must give the light scheme's #00696F.
        QCOMPARE(theme.primary(), startDark ? QColor("#00696F") : QColor("#80D4DB"));
        CommonUtils::openStores(); // read back from disk
        QCOMPARE(CommonUtils::getStyleStorage("isDarkMode").toBool(), !startDark);

        ThemeService::changeThemeMode();
        QCOMPARE(theme.isDark(), startDark);
        QCOMPARE(theme.primary(), startDark ? QColor("#80D4DB") : QColor("#00696F"));
        CommonUtils::openStores();
        QCOMPARE(CommonUtils::getStyleStorage("isDarkMode").toBool(), startDark);
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
