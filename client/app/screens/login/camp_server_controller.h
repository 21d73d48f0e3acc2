#pragma once

#include "connectivity/hall_browser.h"

#include <QObject>
#include <QSslCertificate>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Choosing the camp server on the login page: the servers the hall announces (looked for only while
// the chooser is open) or an address typed by hand. An HTTPS server this desk has not paired with
// shows its certificate's code; only when the operator confirms that it matches the code the server
// printed is the certificate pinned and the server kept. A paired server, or plain HTTP on this
// computer, is kept at once.
class CampServerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the login page's controller")
    Q_PROPERTY(QVariantList servers READ servers NOTIFY serversChanged)
    Q_PROPERTY(QString note READ note NOTIFY serversChanged)
    Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
    Q_PROPERTY(QString address READ address NOTIFY stageChanged)
    Q_PROPERTY(QString code READ code NOTIFY stageChanged)
    Q_PROPERTY(bool certificateChanged READ certificateChanged NOTIFY stageChanged)
    Q_PROPERTY(QString error READ error NOTIFY stageChanged)
    Q_PROPERTY(QString current READ current NOTIFY stageChanged)

public:
    enum Stage { Choosing, Checking, Comparing };
    Q_ENUM(Stage)

    explicit CampServerController(QObject *parent = nullptr);
    ~CampServerController() override;

    QVariantList servers() const;
    QString note() const;
    Stage stage() const { return m_stage; }
    QString address() const { return m_address.toDisplayString(); }
    QString code() const { return m_code; }
    bool certificateChanged() const { return m_certificateChanged; }
    QString error() const { return m_error; }
    // The server this desk uses now.
    QString current() const;

    // The chooser opens: start looking for the hall's servers.
    Q_INVOKABLE void open();
    // The chooser closes without a choice.
    Q_INVOKABLE void close();
    // A listed or typed address.
    Q_INVOKABLE void choose(const QString &typed);
    // The operator confirmed that the code shown matches the server's.
    Q_INVOKABLE void pair();
    // Back to the list from the code.
    Q_INVOKABLE void back();

signals:
    void serversChanged();
    void stageChanged();
    // The server was kept; `message` says which.
    void chosen(const QString &message);

private:
    void setStage(Stage stage, const QString &error = {});
    void keep(const QUrl &server, const QString &message);

    std::unique_ptr<HallBrowser> m_browser;
    Stage m_stage = Choosing;
    QUrl m_address;
    QSslCertificate m_certificate;
    QString m_code;
    bool m_certificateChanged = false;
    QString m_error;
    int m_attempt = 0; // a check's answer counts only while no other was started since
};
