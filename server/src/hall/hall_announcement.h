#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace curavel::hall {

// Announces this server on the hall network by DNS-SD, as a service of type _curavel._tcp, through
// the Avahi daemon, for as long as the object lives. Where no daemon runs, the server is simply not
// announced (desks type its address) and is announced as soon as a daemon starts on the system bus; a
// daemon that stops and comes back is told again. Where there is no system bus at all, it stays
// unannounced. Never throws: what happened (announced, renamed after a clash, not
// announced and why) goes to `report`, from Avahi's own thread.
class HallAnnouncement
{
public:
    // `name`: the service's name, e.g. "Curavel on laptop-3" (another is chosen when the hall has it);
    // `text`: the TXT record's key=value entries.
    HallAnnouncement(std::string name, int port, std::vector<std::string> text,
                     std::function<void(const std::string &)> report);
    ~HallAnnouncement();
    HallAnnouncement(const HallAnnouncement &) = delete;
    HallAnnouncement &operator=(const HallAnnouncement &) = delete;

private:
    struct Machinery;
    std::unique_ptr<Machinery> m;
};

} // namespace curavel::hall
