#include "camp/camp_registry.h"

#include "auth/private_file.h"
#include "auth/random_text.h"

#include <algorithm>

namespace curavel::camp {

using Json = nlohmann::ordered_json;

CampRegistry::CampRegistry(std::filesystem::path dataFolder) : m_dataFolder(std::move(dataFolder))
{
    std::filesystem::create_directories(m_dataFolder / "camps");
    const auto file = m_dataFolder / "registry.json";
    if (!std::filesystem::exists(file))
        return;
    const Json registry = Json::parse(auth::readPrivateFile(file), nullptr, false);
    if (!registry.is_object() || !registry.contains("camps") || !registry["camps"].is_array())
        throw std::runtime_error("camp registry " + file.string() + " is damaged");
    for (const Json &camp : registry["camps"]) {
        Entry entry{camp.value("countryCode", ""), camp.value("contact", ""), camp.value("newDbName", "")};
        if (!isSafeName(entry.newDbName))
            throw std::runtime_error("camp registry " + file.string() + " names an unsafe camp folder");
        m_entries.push_back(std::move(entry));
    }
}

std::optional<std::string> CampRegistry::findByContact(const std::string &countryCode, const std::string &contact) const
{
    std::lock_guard lock(m_mutex);
    for (const Entry &entry : m_entries)
        if (entry.countryCode == countryCode && entry.contact == contact)
            return entry.newDbName;
    return std::nullopt;
}

bool CampRegistry::isRegistered(const std::string &newDbName) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry &entry) { return entry.newDbName == newDbName; });
}

std::string CampRegistry::newCampName() const
{
    return "camp_" + auth::randomHex(8);
}

void CampRegistry::add(const std::string &countryCode, const std::string &contact, const std::string &newDbName)
{
    if (!isSafeName(newDbName))
        throw std::invalid_argument("unsafe camp name " + newDbName);
    std::lock_guard lock(m_mutex);
    for (const Entry &entry : m_entries)
        if (entry.countryCode == countryCode && entry.contact == contact)
            throw store::Refusal(406, "NotAcceptableError: This Contact Already Has A Camp");
    m_entries.push_back({countryCode, contact, newDbName});
    save();
}

store::CampStore &CampRegistry::store(const std::string &newDbName)
{
    if (!isSafeName(newDbName))
        throw std::invalid_argument("unsafe camp name " + newDbName);
    std::lock_guard lock(m_mutex);
    // Creates an empty slot on first use. If opening throws, the slot stays empty and the next
    // call tries again. Adding other camps does not move an opened store, so returned references
    // stay valid.
    auto &opened = m_stores[newDbName];
    if (!opened) {
        std::filesystem::create_directories(campFolder(newDbName));
        opened = store::CampStore::open(campFolder(newDbName) / "camp.sqlite");
    }
    return *opened;
}

std::filesystem::path CampRegistry::mediaFolder(const std::string &newDbName) const
{
    return campFolder(newDbName) / "media";
}

// With neither dot nor slash allowed, a name cannot lead out of the `camps` folder.
bool CampRegistry::isSafeName(const std::string &name)
{
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::filesystem::path CampRegistry::campFolder(const std::string &newDbName) const
{
    return m_dataFolder / "camps" / newDbName;
}

void CampRegistry::save() const
{
    Json camps = Json::array();
    for (const Entry &entry : m_entries)
        camps.push_back({{"countryCode", entry.countryCode}, {"contact", entry.contact}, {"newDbName", entry.newDbName}});
    auth::writePrivateFile(m_dataFolder / "registry.json", Json{{"camps", camps}}.dump(2));
}

} // namespace curavel::camp
