#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Session;

// What the profile card shows of the logged-in member: name, contact, access level and picture,
// and this client's version. It follows the session's staff record.
class DashboardProfile : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard makes its profile")
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString contact READ contact NOTIFY changed)
    Q_PROPERTY(QString accessName READ accessName NOTIFY changed)
    Q_PROPERTY(QUrl picture READ picture NOTIFY changed)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    DashboardProfile(const Session &session, QObject *parent);

    QString name() const;
    QString contact() const;
    QString accessName() const;
    QUrl picture() const;
    bool hasPicture() const { return !picture().isEmpty(); }
    static QString versionText();

signals:
    void changed();

private:
    const Session &m_session;
};
