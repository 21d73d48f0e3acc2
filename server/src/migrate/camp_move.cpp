/*
 * Copies every camp of one place into another and checks each copy against its source. moveCamps()
 * first refuses a target that already holds any of the camps, then copies rows and media camp by
 * camp, and registers the camps in the target only after all copies have passed. A failure on the
 * way removes what was written to the target and passes the error on. The source's data is left in
 * place.
 */
#include "migrate/camp_move.h"

#include "migrate/camp_engine.h"
#include "migrate/media_copy.h"
#include "migrate/table_copy.h"
#include "store/migration.h"
#include "tenancy/camp_registry.h"

#include <stdexcept>
#include <vector>

namespace curavel::migrate {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The engine may keep a reference to the registry beside it, so registry must be declared, and
// thus built, first. Moving a Side would leave that reference pointing at the old object.
struct Side
{
    explicit Side(const CampPlace &place)
        : registry(place.dataFolder, place.database), engine(campEngine(registry, place.database))
    {}
    tenancy::CampRegistry registry;
    std::unique_ptr<CampEngine> engine;
};

// Collects every clash before throwing, so the message names all of them. The undo in moveCamps()
// relies on this check: it deletes schemas and folders by camp name, which is only right if none
// existed beforehand.
void refuseTargetHolding(Side &to, const std::vector<tenancy::CampRegistry::Entry> &camps)
{
    std::string held;
    for (const auto &camp : camps)
        if (to.registry.isRegistered(camp.newDbName) || to.registry.findByContact(camp.countryCode, camp.contact) ||
            to.engine->holds(camp.newDbName) || fs::exists(to.registry.campFolder(camp.newDbName)))
            held += (held.empty() ? "" : ", ") + camp.newDbName;
    if (!held.empty())
        throw std::runtime_error("the target already holds " + held +
                                 "; nothing was copied (copy into a target without these camps)");
}

void requireEqual(const std::string &camp, const std::string &what, const Json &source, const Json &target)
{
    if (source != target)
        throw std::runtime_error("the copy of " + camp + " differs from its source in " + what + ": " + source.dump() +
                                 " against " + target.dump());
}

// The camp's rows, copied in one transaction on the target, from one snapshot of the source.
RowCounts copyRows(store::Connection &from, store::Connection &to)
{
    // Runs before the transaction opens, so the rollback below does not undo it; the cleanup in
    // moveCamps() does.
    store::migrate(to);
    from.execute(std::string(from.beginReading()));
    to.execute(std::string(to.beginWriting()));
    try {
        RowCounts copied = copyTables(from, to);
        // The target commits while the source's snapshot is still open. If this commit fails, both
        // sides are rolled back and the error goes on to the caller.
        to.execute("COMMIT");
        from.execute("COMMIT");
        return copied;
    } catch (...) {
        to.executeQuietly("ROLLBACK");
        from.executeQuietly("ROLLBACK");
        throw;
    }
}

Json mediaJson(const MediaSummary &media)
{
    return {{"files", media.files}, {"bytes", media.bytes}, {"sha256", media.digest}};
}

Json copyCamp(Side &from, Side &to, const tenancy::CampRegistry::Entry &camp)
{
    const std::string &name = camp.newDbName;
    const auto source = from.engine->connect(name);
    const auto target = to.engine->connect(name);
    const RowCounts copied = copyRows(*source, *target);
    // The source is counted again after its snapshot has ended. If 120 rows were copied and one
    // more was added since, 121 against 120 stops the move.
    requireEqual(name, "rows per table", countRows(*source), copied);
    requireEqual(name, "rows per table", copied, countRows(*target));
    requireEqual(name, "the last audit number", lastAuditNumber(*source), lastAuditNumber(*target));

    const MediaSummary media = copyMedia(from.registry.mediaFolder(name), to.registry.mediaFolder(name));
    // The source folder is summed up after copying, so a picture that arrived too late to be
    // copied shows up as a difference.
    requireEqual(name, "media", mediaJson(summarizeMedia(from.registry.mediaFolder(name))), mediaJson(media));

    const audit::Check check = to.engine->open(name)->verifyAudit();
    if (check.problem)
        throw std::runtime_error("the audit trail of the copy of " + name + " is broken: " + *check.problem);
    return {{"newDbName", name},         {"countryCode", camp.countryCode},
            {"contact", camp.contact},   {"rows", copied},
            {"media", mediaJson(media)}, {"auditTrail", {{"entries", check.entries}, {"intact", true}}}};
}

} // namespace

CampPlace parseCampPlace(const std::string &text, const fs::path &dataFolder)
{
    const auto colon = text.find(':');
    const std::string engine = text.substr(0, colon), where = colon == std::string::npos ? "" : text.substr(colon + 1);
    if (engine == "sqlite" && !where.empty())
        return {where, {}};
    if (engine == "postgres" && !where.empty()) {
        if (dataFolder.empty())
            throw std::runtime_error("postgres:URL needs --data DIR: the folder of its camp registry and media");
        return {dataFolder, where};
    }
    throw std::runtime_error("a camp place is sqlite:DIR or postgres:URL, not \"" + text + "\"");
}

Json moveCamps(const CampPlace &fromPlace, const CampPlace &toPlace)
{
    // Compared in canonical form, so "data" and "data/../data" count as the same folder, and
    // weakly, because the target need not exist yet. With a shared folder, the undo below would
    // delete the source's own pictures.
    if (fs::weakly_canonical(fromPlace.dataFolder) == fs::weakly_canonical(toPlace.dataFolder))
        throw std::runtime_error("the source and the target keep their media in the same folder " +
                                 fromPlace.dataFolder.string() + ": give the target a data folder of its own");
    Side from(fromPlace), to(toPlace);
    const auto camps = from.registry.camps();
    if (camps.empty())
        throw std::runtime_error("the source holds no camp");
    refuseTargetHolding(to, camps);

    Json summary = {{"from", from.engine->name()}, {"to", to.engine->name()}, {"camps", Json::array()}};
    std::vector<std::string> written;
    try {
        for (const auto &camp : camps) {
            // Noted before copying, so a camp that fails halfway is undone too: if the second of
            // three fails, the first two are removed and the third was never begun.
            written.push_back(camp.newDbName);
            summary["camps"].push_back(copyCamp(from, to, camp));
        }
        for (const auto &camp : camps)
            to.registry.add(camp.countryCode, camp.contact, camp.newDbName);
    } catch (...) {
        for (const auto &name : written) {
            to.engine->discard(name);
            // Errors while removing are dropped, so the remaining camps still get cleaned up and
            // the caller sees the original failure.
            std::error_code ignored;
            fs::remove_all(to.registry.campFolder(name), ignored);
        }
        throw;
    }
    return summary;
}

} // namespace curavel::migrate
