#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

// The camp servers announced on the hall network by DNS-SD (service type _curavel._tcp, local domain),
// through the Avahi daemon, for as long as the object lives. Each is listed with its announced name
// and its address, <scheme>://<IPv4 address>:<port>: an address needs no name resolution on the desk,
// and the desk trusts the server by its certificate, whatever address it has. Where no daemon runs the
// list stays empty and `note` says so (the user types the address); the list fills as soon as one
// starts.
class HallBrowser : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList servers READ servers NOTIFY serversChanged)
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)

public:
    explicit HallBrowser(QObject *parent = nullptr);
    ~HallBrowser() override;

    // Each entry: {"name": "Curavel on laptop-3", "address": "https://10.0.0.5:8443"}, by name.
    QVariantList servers() const { return m_servers; }
    QString note() const { return m_note; }

signals:
    void serversChanged();
    void noteChanged();

private:
    struct Machinery;
    friend struct Machinery;

    // On this object's thread.
    void found(const QString &key, const QString &name, const QString &address);
    void lost(const QString &key);
    void setNote(const QString &note);

    QVariantList m_servers;
    QStringList m_keys; // beside m_servers: the announcement each entry came from
    QString m_note;
    std::unique_ptr<Machinery> m;
};
