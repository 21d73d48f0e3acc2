/*
 * Condenses the fields written by a commit into two bit sets and renders them as event-stream
 * text. announcementOf gives each changed collection the bit of its place in the schema and sorts
 * the patient fields into queue states; readableBy masks the result for one desk, and changeEvent
 * turns the bits back into names. Bits and names agree only through their shared order.
 */
#include "feed/announcement.h"

#include "schema/collections.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace curavel::feed {

namespace {

using Json = nlohmann::ordered_json;

// Each value is both a bit position and an index into patientStateNames(), so the two must keep
// the same order. Edited has to stay last, because the mask of all states is computed from it.
enum PatientState { Registered, Tokened, Allocated, InCabin, Prescribed, Videography, Printed, Edited };

// The fields each queue state is made of; a field not listed belongs to the record's details.
const std::map<std::string, PatientState, std::less<>> &stateOfField()
{
    static const std::map<std::string, PatientState, std::less<>> states = {
        {"tokenCabin", Tokened},
        {"tokenNo", Tokened},
        {"tokenNoDisplay", Tokened},
        {"checkInAt", Tokened},
        {"allocatedNo", Allocated},
        {"allocatedNoDisplay", Allocated},
        {"doctor", Allocated},
        {"isInCabin", InCabin},
        {"cabinInAt", InCabin},
        {"prescribedBy", Prescribed},
        {"rxWindow", Prescribed},
        {"rxSeries", Prescribed},
        {"rxNoDisplay", Prescribed},
        {"cabinOutAt", Prescribed},
        {"complaints", Prescribed},
        {"lastPrescribed", Prescribed},
        {"currentPrescription", Prescribed},
        {"videographyTokenNo", Videography},
        {"videoAt", Videography},
        {"isVideoGraphyRequired", Videography},
        {"videographySeries", Videography},
        {"videographyRefused", Videography},
        {"printBatch", Printed},
        {"printAt", Printed},
        {"isPrinted", Printed},
        {"formPrinted", Printed},
    };
    return states;
}

// The sets hold 32 bits, so an index must stay below 32; this also bounds the number of
// collections in the schema.
std::uint32_t bit(int index) { return std::uint32_t{1} << index; }

// The patient's level moves it between queues; written with a state's own fields it is that state's
// move, written alone (a reset) it may be any of the queues it names.
constexpr std::string_view kLevelField = "patientLevel";
const std::uint32_t kLevelStates = bit(Tokened) | bit(Allocated) | bit(Prescribed) | bit(Videography);

// Collects the states of the written fields; the level counts only when nothing else gave a state.
// For changed records, tokenNo with patientLevel gives Tokened alone (2), patientLevel alone gives
// the four level states (2 + 4 + 16 + 32 = 54), and patientLevel with an unlisted field gives
// Edited (128).
std::uint32_t statesOf(const std::set<std::string> &fields, bool added)
{
    std::uint32_t states = added ? bit(Registered) : 0;
    for (const std::string &field : fields) {
        // Which fields were written is unknown here, so all eight states are reported: (128 << 1)
        // - 1 = 255.
        if (field == store::kAnyField)
            return (bit(Edited) << 1) - 1;
        const auto found = stateOfField().find(field);
        if (found != stateOfField().end())
            states |= bit(found->second);
        else if (field != kLevelField && !added) // the details of a record just added are no news
            states |= bit(Edited);
    }
    // Never true for added records, which already carry Registered.
    if (states == 0 && fields.contains(std::string(kLevelField)))
        states = kLevelStates;
    return states;
}

// One commit may both change and add patients; the two field sets are judged by different rules
// and then united.
std::uint32_t patientStates(const store::CollectionWrites &writes)
{
    return statesOf(writes.fields, false) | (writes.inserted ? statesOf(writes.insertedFields, true) : 0);
}

// An insert always counts. An update counts as soon as one written field is not secret, and a name
// the schema does not know is treated as not secret.
bool changesPages(const schema::Collection &collection, const store::CollectionWrites &writes)
{
    return writes.inserted || std::any_of(writes.fields.begin(), writes.fields.end(), [&](const std::string &name) {
               const schema::Field *field = collection.field(name);
               return !field || !field->secret;
           });
}

Json names(std::uint32_t bits, const auto &nameOf, std::size_t count)
{
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i)
        if (bits & bit(static_cast<int>(i)))
            list.push_back(nameOf(i));
    return list;
}

// The blank line ends the event. dump() escapes line breaks inside strings, so the data stays on
// its single line.
std::string event(std::string_view name, const Json &data)
{
    return "event: " + std::string(name) + "\ndata: " + data.dump() + "\n\n";
}

} // namespace

const std::vector<std::string_view> &patientStateNames()
{
    static const std::vector<std::string_view> names = {"registered", "tokened",     "allocated", "inCabin",
                                                        "prescribed", "videography", "printed",   "edited"};
    return names;
}

std::uint32_t collectionBit(std::string_view collection)
{
    const auto &all = schema::collections();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto &c) { return c.name == collection; });
    // An unknown name gives 0, which sets no bit and matches no mask.
    return found == all.end() ? 0 : bit(static_cast<int>(found - all.begin()));
}

Announcement Announcement::readableBy(std::uint32_t readable) const
{
    Announcement told{collections & readable, 0};
    // Tests the collections already masked, so the states are dropped both when the desk may not
    // read patients and when patients did not change.
    if (told.collections & collectionBit("Patient"))
        told.patientStates = patientStates;
    return told;
}

Announcement announcementOf(const store::CommittedWrites &written)
{
    Announcement announcement;
    for (const auto &[name, writes] : written) {
        const schema::Collection *collection = schema::findCollection(name);
        // Skipped writes set no bit; when nothing else was written, the announcement stays
        // empty().
        if (!collection || !changesPages(*collection, writes))
            continue;
        announcement.collections |= collectionBit(name);
        if (name == "Patient")
            announcement.patientStates |= patientStates(writes);
    }
    return announcement;
}

std::string changeEvent(const Announcement &announcement)
{
    const auto &all = schema::collections();
    return event("change",
                 {{"collections",
                   names(
                       announcement.collections, [&](std::size_t i) { return all[i].name; }, all.size())},
                  {"patientStates",
                   names(
                       announcement.patientStates, [](std::size_t i) { return patientStateNames()[i]; },
                       patientStateNames().size())}});
}

std::string readyEvent(int heartbeatSeconds) { return event("ready", {{"heartbeatSeconds", heartbeatSeconds}}); }

std::string endEvent(const std::string &message) { return event("end", {{"message", message}}); }

} // namespace curavel::feed
