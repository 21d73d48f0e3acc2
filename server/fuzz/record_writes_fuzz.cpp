// The record writes behind common/insertOne and common/updateOne: any document is stored within
// its collection's rules or refused, never a database error or a crash. The body is read as those
// endpoints read it, so the store sees only what a request can hand it.
#include "fuzz_support.h"

#include "camp/record_operations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace curavel;
    const store::Json request = fuzz::requestBody(data, size);
    if (!request.is_object())
        return 0;
    store::CampStore &store = fuzz::fuzzCampStore();
    fuzz::refusalsAllowed([&] {
        if (!request.contains("useUpdateWhere")) {
            const camp::NewRecord record = camp::NewRecord::parse(request);
            store.insertOne(record.model, record.useData);
            return;
        }
        camp::RecordChange change = camp::RecordChange::parse(request);
        // An update of a record that exists, so the write itself runs, not only the lookup.
        if (const auto target = store.findRaw(change.model, {{"status", 1}}))
            change.id = target->value("_id", "");
        store.updateOne(change.model, change.id, change.useData, change.isDelete);
    });
    return 0;
}
