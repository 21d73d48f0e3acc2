/*
 * Publishes one DNS-SD service through the Avahi daemon and keeps it published as the daemon comes
 * and goes. `connect` creates a client, whose state changes arrive in `clientChanged`; once the
 * client runs, `publish` fills an entry group and commits it, and `groupChanged` hears whether the
 * name was accepted. A clash leads through `rename` back to `publish`, and a lost daemon back to
 * `connect`. The state has no lock of its own: it is touched before the poll thread starts, on
 * that thread, and after it has stopped.
 */
#include "hall/hall_announcement.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>

namespace curavel::hall {

namespace {
constexpr const char *kServiceType = "_curavel._tcp";
}

// Everything below runs on Avahi's poll thread once the poll is started.
struct HallAnnouncement::Machinery
{
    std::string name;
    int port;
    std::vector<std::string> text;
    std::function<void(const std::string &)> report;
    AvahiThreadedPoll *poll = nullptr;
    AvahiClient *client = nullptr;
    AvahiEntryGroup *group = nullptr; // freed with its client
    bool toldWaiting = false;

    void connect()
    {
        int error = 0;
        // NO_FAIL: without a daemon the client waits for one instead of failing.
        client = avahi_client_new(avahi_threaded_poll_get(poll), AVAHI_CLIENT_NO_FAIL, clientChanged, this, &error);
        // Without a system bus at all (a container) there is nothing to wait for.
        if (!client)
            report(std::string("not announced on the hall network, no system bus to reach Avahi on (") +
                   avahi_strerror(error) + "): desks type the address");
    }

    // Takes the client as an argument because Avahi may call `clientChanged` from within
    // avahi_client_new, before the `client` member is set.
    void publish(AvahiClient *owner)
    {
        if (!group)
            group = avahi_entry_group_new(owner, groupChanged, this);
        if (!group) {
            report(std::string("not announced on the hall network: ") + avahi_strerror(avahi_client_errno(owner)));
            return;
        }
        // A filled group is already published or on its way, so a repeated call adds nothing
        // twice. Whoever wants to publish again must reset the group first, or the call ends here.
        if (!avahi_entry_group_is_empty(group))
            return;
        AvahiStringList *entries = nullptr;
        for (const auto &entry : text)
            entries = avahi_string_list_add(entries, entry.c_str());
        // Offered on all interfaces, over IPv4 and IPv6, with the daemon's own host name and
        // domain. Nothing is announced until the commit below.
        const int error = avahi_entry_group_add_service_strlst(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                               AvahiPublishFlags(0), name.c_str(), kServiceType,
                                                               nullptr, nullptr, static_cast<uint16_t>(port), entries);
        avahi_string_list_free(entries);
        // A clash with a service of this same machine shows up here at once; one with another
        // machine is found after the commit and reaches `groupChanged`.
        if (error == AVAHI_ERR_COLLISION) {
            rename();
            avahi_entry_group_reset(group);
            publish(owner);
            return;
        }
        if (error < 0 || (avahi_entry_group_commit(group)) < 0)
            report(std::string("not announced on the hall network: ") +
                   avahi_strerror(error < 0 ? error : avahi_client_errno(owner)));
    }

    // Avahi counts up, for example from "Curavel" to "Curavel #2". The new name replaces `name`,
    // so it is also the one used after a reconnection.
    void rename()
    {
        char *other = avahi_alternative_service_name(name.c_str());
        report("another service on the hall network is called \"" + name + "\": announcing as \"" + other + "\"");
        name = other;
        avahi_free(other);
    }

    static void clientChanged(AvahiClient *owner, AvahiClientState state, void *self)
    {
        auto &m = *static_cast<Machinery *>(self);
        switch (state) {
        case AVAHI_CLIENT_S_RUNNING:
            m.toldWaiting = false;
            m.publish(owner);
            break;
        case AVAHI_CLIENT_S_COLLISION:
        case AVAHI_CLIENT_S_REGISTERING:
            // The host name is being settled: published again once it runs.
            if (m.group)
                avahi_entry_group_reset(m.group);
            break;
        case AVAHI_CLIENT_CONNECTING:
            // Reported once per wait; reaching the running state clears the flag, so the next
            // outage is reported again.
            if (!m.toldWaiting)
                m.report("not announced on the hall network: no Avahi daemon runs (desks type the address); "
                         "announced once one starts");
            m.toldWaiting = true;
            break;
        case AVAHI_CLIENT_FAILURE:
            if (avahi_client_errno(owner) == AVAHI_ERR_DISCONNECTED) {
                // The daemon went away: wait for the next one.
                avahi_client_free(owner);
                // Both pointers are cleared before `connect`, since the group went with its client
                // and the new client's callback may already run inside that call: `publish` would
                // otherwise use the freed group.
                m.client = nullptr;
                m.group = nullptr;
                m.connect();
            } else {
                m.report(std::string("not announced on the hall network: ") +
                         avahi_strerror(avahi_client_errno(owner)));
            }
            break;
        }
    }

    static void groupChanged(AvahiEntryGroup *group, AvahiEntryGroupState state, void *self)
    {
        auto &m = *static_cast<Machinery *>(self);
        switch (state) {
        case AVAHI_ENTRY_GROUP_ESTABLISHED:
            m.report("announced on the hall network as \"" + m.name + "\" (" + kServiceType + ", port " +
                     std::to_string(m.port) + ")");
            break;
        case AVAHI_ENTRY_GROUP_COLLISION:
            // The order matters: the new name first, then the reset that empties the group,
            // without which `publish` would return early.
            m.rename();
            avahi_entry_group_reset(group);
            m.publish(avahi_entry_group_get_client(group));
            break;
        case AVAHI_ENTRY_GROUP_FAILURE:
            m.report(std::string("not announced on the hall network: ") +
                     avahi_strerror(avahi_client_errno(avahi_entry_group_get_client(group))));
            break;
        case AVAHI_ENTRY_GROUP_UNCOMMITED:
        case AVAHI_ENTRY_GROUP_REGISTERING: break;
        }
    }
};

// Avahi keeps a pointer to the Machinery as its callback argument, so it lives on the heap at a
// fixed address. `report` may already be called here, on the caller's thread, when there is no
// memory or no system bus.
HallAnnouncement::HallAnnouncement(std::string name, int port, std::vector<std::string> text,
                                   std::function<void(const std::string &)> report)
    : m(new Machinery{std::move(name), port, std::move(text), std::move(report)})
{
    m->poll = avahi_threaded_poll_new();
    if (!m->poll) {
        m->report("not announced on the hall network: out of memory");
        return;
    }
    // Done before the poll thread starts, so no Avahi lock is needed around it.
    m->connect();
    avahi_threaded_poll_start(m->poll);
}

HallAnnouncement::~HallAnnouncement()
{
    if (!m->poll)
        return;
    // Stopping waits for the poll thread to end, so no callback runs during the frees. The client
    // goes before the poll it is attached to; it is null when no system bus was reached.
    avahi_threaded_poll_stop(m->poll);
    if (m->client)
        avahi_client_free(m->client);
    avahi_threaded_poll_free(m->poll);
}

} // namespace curavel::hall
