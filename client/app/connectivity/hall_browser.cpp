/*
 * Keeps a name-sorted list of announced servers and a status note in step with what Avahi reports.
 * The client's state callback starts a browser, each new announcement gets a resolver, and the
 * resolver's answer becomes a list entry; a withdrawn announcement takes its entry out again. The
 * callbacks never touch the list or the note themselves: they post calls to the owner's thread,
 * where found, lost and setNote change them and emit the signals. A key of name, interface and
 * protocol ties an announcement to its entry.
 */
#include "connectivity/hall_browser.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>

#include <QMetaObject>
#include <QVariantMap>

namespace {

constexpr const char *serviceType = "_curavel._tcp";

// Gives an empty string when the key is missing or has no value, so callers need no check of their
// own.
QString textValue(AvahiStringList *text, const char *key)
{
    AvahiStringList *entry = avahi_string_list_find(text, key);
    char *value = nullptr;
    if (!entry || avahi_string_list_get_pair(entry, nullptr, &value, nullptr) < 0)
        return {};
    // The pair's value is allocated by Avahi, so it is copied into a QString and then released
    // with avahi_free, not free or delete.
    const QString result = QString::fromUtf8(value);
    avahi_free(value);
    return result;
}

} // namespace

// Everything below runs on Avahi's poll thread once the poll is started; what it learns goes to the
// browser's own thread as queued calls.
struct HallBrowser::Machinery
{
    HallBrowser *owner;
    AvahiThreadedPoll *poll = nullptr;
    AvahiClient *client = nullptr; // frees its browser and resolvers with it

    template <typename Call>
    void tell(Call call)
    {
        // Queued even when the caller is already on the owner's thread, as in the constructor;
        // calls run in the order posted, and Qt drops those still waiting when the owner is
        // destroyed.
        QMetaObject::invokeMethod(owner, std::move(call), Qt::QueuedConnection);
    }

    void note(const QString &text)
    {
        tell([owner = owner, text] { owner->setNote(text); });
    }

    void connect()
    {
        int error = 0;
        // NO_FAIL: without a daemon the client waits for one instead of failing.
        client = avahi_client_new(avahi_threaded_poll_get(poll), AVAHI_CLIENT_NO_FAIL, clientChanged, this, &error);
        if (!client)
            note(QStringLiteral("This desk cannot reach Avahi to look for camp servers (%1): type the server's "
                                "address.")
                     .arg(QString::fromUtf8(avahi_strerror(error))));
    }

    // Avahi may call this from inside avahi_client_new, before connect() has stored the result, so
    // the running state works with the client argument and not with m.client.
    static void clientChanged(AvahiClient *client, AvahiClientState state, void *self)
    {
        auto &m = *static_cast<Machinery *>(self);
        switch (state) {
        case AVAHI_CLIENT_S_RUNNING:
            m.note(QStringLiteral("Looking for camp servers on the hall network…"));
            // IPv4 only: a link-local IPv6 address would need its interface in the address.
            if (!avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, serviceType, nullptr,
                                           AvahiLookupFlags(0), browsed, &m))
                m.note(QStringLiteral("Looking for camp servers failed (%1): type the server's address.")
                           .arg(QString::fromUtf8(avahi_strerror(avahi_client_errno(client)))));
            break;
        case AVAHI_CLIENT_CONNECTING:
            m.note(QStringLiteral("No Avahi daemon runs on this desk, so the hall's camp servers cannot be listed: "
                                  "type the server's address (the list fills once the daemon runs)."));
            break;
        case AVAHI_CLIENT_FAILURE:
            if (avahi_client_errno(client) == AVAHI_ERR_DISCONNECTED) {
                // The daemon went away: forget what it told and wait for the next one.
                m.tell([owner = m.owner] {
                    // Walks a copy, because lost() removes from m_keys during the loop.
                    for (const QString &key : QStringList(owner->m_keys))
                        owner->lost(key);
                });
                avahi_client_free(client);
                // Cleared before connect() so that the freed client is not left behind if no new
                // one can be created.
                m.client = nullptr;
                m.connect();
            }
            break;
        case AVAHI_CLIENT_S_REGISTERING:
        case AVAHI_CLIENT_S_COLLISION: break;
        }
    }

    static void browsed(AvahiServiceBrowser *browser, AvahiIfIndex interface, AvahiProtocol protocol,
                        AvahiBrowserEvent event, const char *name, const char *type, const char *domain,
                        AvahiLookupResultFlags, void *self)
    {
        auto &m = *static_cast<Machinery *>(self);
        // resolved() must build the key in exactly this form, or lost() would not find the entry.
        // A server "hall" on interface 2 over IPv4 (protocol 0) gives "hall|2|0".
        const QString key = QStringLiteral("%1|%2|%3").arg(QString::fromUtf8(name)).arg(interface).arg(protocol);
        if (event == AVAHI_BROWSER_NEW)
            avahi_service_resolver_new(avahi_service_browser_get_client(browser), interface, protocol, name, type,
                                       domain, AVAHI_PROTO_INET, AvahiLookupFlags(0), resolved, self);
        else if (event == AVAHI_BROWSER_REMOVE)
            m.tell([owner = m.owner, key] { owner->lost(key); });
    }

    static void resolved(AvahiServiceResolver *resolver, AvahiIfIndex interface, AvahiProtocol protocol,
                         AvahiResolverEvent event, const char *name, const char *, const char *, const char *,
                         const AvahiAddress *address, uint16_t port, AvahiStringList *text, AvahiLookupResultFlags,
                         void *self)
    {
        auto &m = *static_cast<Machinery *>(self);
        if (event == AVAHI_RESOLVER_FOUND) {
            char printed[AVAHI_ADDRESS_STR_MAX];
            avahi_address_snprint(printed, sizeof printed, address);
            // Only the exact text "http" selects plain HTTP; a missing or different value gives
            // https.
            const QString scheme =
                textValue(text, "scheme") == QLatin1String("http") ? QStringLiteral("http") : QStringLiteral("https");
            const QString key = QStringLiteral("%1|%2|%3").arg(QString::fromUtf8(name)).arg(interface).arg(protocol);
            const QString shown = QString::fromUtf8(name);
            const QString server = QStringLiteral("%1://%2:%3").arg(scheme, QString::fromLatin1(printed)).arg(port);
            m.tell([owner = m.owner, key, shown, server] { owner->found(key, shown, server); });
        }
        // Each resolver serves for one answer and is freed here whether it found the service or
        // failed.
        avahi_service_resolver_free(resolver);
    }
};

HallBrowser::HallBrowser(QObject *parent) : QObject(parent), m(new Machinery{this})
{
    m->poll = avahi_threaded_poll_new();
    if (!m->poll) {
        m_note = QStringLiteral("Looking for camp servers failed (out of memory): type the server's address.");
        return;
    }
    // The client is created before the poll thread starts, so this needs no lock on the poll.
    m->connect();
    avahi_threaded_poll_start(m->poll);
}

HallBrowser::~HallBrowser()
{
    if (!m->poll)
        return;
    // Joins the poll thread: nothing of Avahi runs past this point.
    avahi_threaded_poll_stop(m->poll);
    if (m->client)
        avahi_client_free(m->client);
    avahi_threaded_poll_free(m->poll);
}

void HallBrowser::found(const QString &key, const QString &name, const QString &address)
{
    const QVariantMap entry{{QStringLiteral("name"), name}, {QStringLiteral("address"), address}};
    if (m_servers.contains(entry))
        return;
    // Stops at the first name that is not smaller: with "A" and "C" listed, "B" goes in at index
    // 1. The key takes the same index, since both lists are read in parallel.
    int at = 0;
    while (at < m_servers.size() && m_servers.at(at).toMap().value(QStringLiteral("name")).toString() < name)
        ++at;
    m_servers.insert(at, entry);
    m_keys.insert(at, key);
    emit serversChanged();
}

void HallBrowser::lost(const QString &key)
{
    // An announcement that was never resolved has no key here, so its withdrawal changes nothing
    // and emits nothing.
    const qsizetype at = m_keys.indexOf(key);
    if (at < 0)
        return;
    m_keys.removeAt(at);
    m_servers.removeAt(at);
    emit serversChanged();
}

void HallBrowser::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    emit noteChanged();
}
