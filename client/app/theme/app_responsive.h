#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Screen-size classes by width in logical pixels. The static functions classify any width (a
// component's own, for example); the properties classify the window's width, which the window
// keeps in `width`.
class AppResponsive : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY widthChanged)
    Q_PROPERTY(bool isTablet READ isTablet NOTIFY widthChanged)
    Q_PROPERTY(bool isMobile READ isMobile NOTIFY widthChanged)
    Q_PROPERTY(bool isSmallScreen READ isSmallScreen NOTIFY widthChanged)
    Q_PROPERTY(bool isMiniScreen READ isMiniScreen NOTIFY widthChanged)

public:
    static constexpr qreal desktopMinWidth = 960;
    static constexpr qreal tabletMinWidth = 768;
    static constexpr qreal smallMinWidth = 340;
    static constexpr qreal smallMaxWidth = 576; // exclusive

    // Not default-constructible, so QML takes the application's instance through create().
    explicit AppResponsive(QObject *parent);

    static AppResponsive &instance();
    static AppResponsive *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE static bool isDesktopWidth(qreal width) { return width >= desktopMinWidth; }
    Q_INVOKABLE static bool isTabletWidth(qreal width) { return width >= tabletMinWidth && width < desktopMinWidth; }
    Q_INVOKABLE static bool isMobileWidth(qreal width) { return width < tabletMinWidth; }
    Q_INVOKABLE static bool isSmallScreenWidth(qreal width) { return width >= smallMinWidth && width < smallMaxWidth; }
    Q_INVOKABLE static bool isMiniScreenWidth(qreal width) { return width < smallMinWidth; }

    qreal width() const { return m_width; }
    void setWidth(qreal width);

    bool isDesktop() const { return isDesktopWidth(m_width); }
    bool isTablet() const { return isTabletWidth(m_width); }
    bool isMobile() const { return isMobileWidth(m_width); }
    bool isSmallScreen() const { return isSmallScreenWidth(m_width); }
    bool isMiniScreen() const { return isMiniScreenWidth(m_width); }

signals:
    void widthChanged();

private:
    qreal m_width = 0;
};
