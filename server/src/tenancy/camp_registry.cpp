/*
 * Keeps the list of camps in registry.json and opens the store of a camp on first use. Lookups
 * answer from a copy in memory, which is read again when the file's time has changed; add rereads,
 * extends and rewrites the file under a lock shared with other processes. m_mutex guards that
 * copy, the table of stores, the audit anchors and the commit listener, and the helpers that touch
 * them expect it to be held. Anchors and listener reach a store either when it is opened or, if it
 * is open already, when they are set.
 */
#include "tenancy/camp_registry.h"

#include "crypto/private_file.h"
#include "crypto/random_text.h"
#include "store/postgres_pool.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace curavel::tenancy {

using Json = nlohmann::ordered_json;

namespace {

// Holds an exclusive lock on `<data folder>/registry.lock` while alive: the server and the operator's
// commands may add camps at the same time, and neither may lose the other's.
class RegistryLock
{
public:
    explicit RegistryLock(const std::filesystem::path &file)
        : m_fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        // flock waits until another holder lets go, so this can block. The lock belongs to the
        // open file, and closing it in the destructor releases it; the file itself stays.
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0)
            throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(errno));
    }
    ~RegistryLock() { ::close(m_fd); }
    RegistryLock(const RegistryLock &) = delete;
    RegistryLock &operator=(const RegistryLock &) = delete;

private:
    int m_fd;
};

} // namespace

CampRegistry::CampRegistry(std::filesystem::path dataFolder, std::string database, std::size_t databasePool,
                           store::Statements statements)
    : CampRegistry(std::move(dataFolder), store::poolFor(database, databasePool, statements))
{}

CampRegistry::CampRegistry(std::filesystem::path dataFolder, std::shared_ptr<store::PostgresPool> pool)
    : m_dataFolder(std::move(dataFolder)), m_pool(std::move(pool))
{
    std::filesystem::create_directories(m_dataFolder / "camps");
    std::lock_guard lock(m_mutex);
    reloadIfChanged();
}

void CampRegistry::reloadIfChanged() const
{
    const auto file = m_dataFolder / "registry.json";
    std::error_code missing;
    // The time is taken before the content is read, so a write in between is noticed at the next
    // check.
    const auto changed = std::filesystem::last_write_time(file, missing);
    // A missing file is no error: a new data folder has none until the first add.
    if (missing || (m_loaded && changed == m_loadedVersion))
        return;
    const Json registry = Json::parse(crypto::readPrivateFile(file), nullptr, false);
    if (!registry.is_object() || !registry.contains("camps") || !registry["camps"].is_array())
        throw std::runtime_error("camp registry " + file.string() + " is damaged");
    // Filled apart and moved in at the end, so a file that proves damaged halfway leaves the
    // previous list in place.
    std::vector<Entry> entries;
    for (const Json &camp : registry["camps"]) {
        Entry entry{camp.value("countryCode", ""), camp.value("contact", ""), camp.value("newDbName", "")};
        if (!isSafeName(entry.newDbName))
            throw std::runtime_error("camp registry " + file.string() + " names an unsafe camp folder");
        entries.push_back(std::move(entry));
    }
    m_entries = std::move(entries);
    m_loaded = true;
    m_loadedVersion = changed;
}

// The result points into m_entries and is valid only until the next reload, so callers use it
// before they release m_mutex.
const CampRegistry::Entry *CampRegistry::findEntry(const std::function<bool(const Entry &)> &matches) const
{
    // Camps added by another process (create-camp while serving) are found without a restart, within
    // a second: a miss looks at the file at most once a second, so a flood of unknown names is
    // answered from memory.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const Entry &entry : m_entries)
            if (matches(entry))
                return &entry;
        const auto now = std::chrono::steady_clock::now();
        if (attempt == 1 || (m_lastMissReload && now - *m_lastMissReload < std::chrono::seconds(1)))
            break;
        // Set before the reload, so an attempt that throws also counts towards the one per second.
        m_lastMissReload = now;
        reloadIfChanged();
    }
    return nullptr;
}

std::optional<std::string> CampRegistry::findByContact(const std::string &countryCode, const std::string &contact) const
{
    std::lock_guard lock(m_mutex);
    const Entry *entry =
        findEntry([&](const Entry &e) { return e.countryCode == countryCode && e.contact == contact; });
    return entry ? std::optional(entry->newDbName) : std::nullopt;
}

std::vector<CampRegistry::Entry> CampRegistry::camps() const
{
    std::lock_guard lock(m_mutex);
    reloadIfChanged();
    return m_entries;
}

bool CampRegistry::isRegistered(const std::string &newDbName) const
{
    std::lock_guard lock(m_mutex);
    return findEntry([&](const Entry &e) { return e.newDbName == newDbName; }) != nullptr;
}

std::string CampRegistry::newCampName() const { return "camp_" + crypto::randomHex(8); }

void CampRegistry::add(const std::string &countryCode, const std::string &contact, const std::string &newDbName)
{
    if (!isSafeName(newDbName))
        throw std::invalid_argument("unsafe camp name " + newDbName);
    std::lock_guard lock(m_mutex);
    const RegistryLock fileLock(m_dataFolder / "registry.lock");
    m_loaded = false; // read what other processes wrote, under the file lock
    reloadIfChanged();
    for (const Entry &entry : m_entries)
        if (entry.countryCode == countryCode && entry.contact == contact)
            notAcceptable("This Contact Already Has A Camp");
    m_entries.push_back({countryCode, contact, newDbName});
    save();
    // Remembers the time of our own write, so the next check does not read back what is already in
    // memory.
    m_loadedVersion = std::filesystem::last_write_time(m_dataFolder / "registry.json");
    m_loaded = true;
}

// The name is not looked up in the registry here: a well-formed but unregistered one gets a folder
// and a store as well, so a check with isRegistered has to come before.
store::CampStore &CampRegistry::store(const std::string &newDbName)
{
    if (!isSafeName(newDbName))
        throw std::invalid_argument("unsafe camp name " + newDbName);
    // m_mutex is held just to find the slot, so opening one camp's database does not hold up
    // lookups of others. The pointer stays valid after unlocking because the map holds the object
    // through a unique_ptr.
    OpenedStore *opened = nullptr;
    {
        std::lock_guard lock(m_mutex);
        auto &slot = m_stores[newDbName];
        if (!slot)
            slot = std::make_unique<OpenedStore>();
        opened = slot.get();
    }
    // A failed opening (the database down) leaves the flag unset, so the next use tries again.
    std::call_once(opened->once, [&] {
        std::filesystem::create_directories(campFolder(newDbName));
        auto made = m_pool ? store::CampStore::openPostgres(m_pool, newDbName)
                           : store::CampStore::open(databaseFile(newDbName));
        // Published under the lock, so that anchorAuditTrails either sees it or has set the anchors.
        std::lock_guard lock(m_mutex);
        anchor(newDbName, *made);
        listenTo(newDbName, *made);
        opened->store = std::move(made);
    });
    return *opened->store;
}

void CampRegistry::anchorAuditTrails(store::SharedState &state)
{
    std::lock_guard lock(m_mutex);
    // The address is kept for stores opened later, so the state must outlive the registry's use of
    // it.
    m_anchors = &state;
    for (auto &[newDbName, opened] : m_stores)
        if (opened->store)
            anchor(newDbName, *opened->store);
}

void CampRegistry::anchor(const std::string &newDbName, store::CampStore &opened) const
{
    if (!m_anchors)
        return;
    store::SharedState &state = *m_anchors;
    opened.anchorAuditTrail({[&state, newDbName](const audit::Tail &tail) { state.keepAuditTail(newDbName, tail); },
                             [&state, newDbName] { return state.auditTail(newDbName); }});
}

void CampRegistry::setCommitListener(CommitListener listener)
{
    std::lock_guard lock(m_mutex);
    m_commitListener = std::move(listener);
    for (const auto &[newDbName, opened] : m_stores)
        if (opened->store)
            listenTo(newDbName, *opened->store);
}

void CampRegistry::listenTo(const std::string &newDbName, store::CampStore &store)
{
    // The store gets its own copy of the listener and the name, so a commit calls it without
    // taking m_mutex or reading the member.
    if (m_commitListener)
        store.setCommitListener([listener = m_commitListener, newDbName](const store::CommittedWrites &written) {
            listener(newDbName, written);
        });
}

std::filesystem::path CampRegistry::mediaFolder(const std::string &newDbName) const
{
    return campFolder(newDbName) / "media";
}

bool CampRegistry::isSafeName(const std::string &name)
{
    // The name becomes a folder name, and without dots or slashes it cannot lead out of the camps
    // folder: "camp_1f" passes, while "../x", "Camp1" and an empty name do not.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::filesystem::path CampRegistry::campFolder(const std::string &newDbName) const
{
    return m_dataFolder / "camps" / newDbName;
}

// Writes the whole list, so add must hold the file lock and have reread the file first; otherwise
// a camp added by another process would be lost.
void CampRegistry::save() const
{
    Json camps = Json::array();
    for (const Entry &entry : m_entries)
        camps.push_back(
            {{"countryCode", entry.countryCode}, {"contact", entry.contact}, {"newDbName", entry.newDbName}});
    crypto::writePrivateFile(m_dataFolder / "registry.json", Json{{"camps", camps}}.dump(2));
}

} // namespace curavel::tenancy
