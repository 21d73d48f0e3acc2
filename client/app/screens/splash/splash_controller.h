#pragma once

#include "navigation/base_controller.h"

#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The first screen: the logo of the stored theme and the credit line; after a short pause it hands
// over to the dashboard when someone is logged in, to the walkthrough otherwise.
class SplashController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen's controller is made by its route")
    Q_PROPERTY(QString creditLine READ creditLine NOTIFY creditLineChanged)
    Q_PROPERTY(QUrl logo READ logo NOTIFY logoChanged)

public:
    explicit SplashController(QObject *parent = nullptr);

    void onInit() override;
    void onReady() override;

    QString creditLine() const { return m_creditLine; }
    QUrl logo() const { return m_logo; }

signals:
    void creditLineChanged();
    void logoChanged();

private:
    void handOver();

    QString m_creditLine;
    QUrl m_logo;
    QTimer m_handOver;
};
