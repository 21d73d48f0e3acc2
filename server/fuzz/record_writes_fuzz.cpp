// The record writes behind common/insertOne and common/updateOne: any document is stored within
// its collection's rules or refused, never a database error or a crash.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace curavel;
    const store::Json request = fuzz::requestBody(data, size);
    if (!request.is_object() || !request.value("useModel", store::Json()).is_string())
        return 0;
    store::CampStore &store = fuzz::fuzzCampStore();
    const std::string model = request["useModel"];
    const store::Json useData = request.value("useData", store::Json());
    if (!request.contains("useUpdateWhere")) {
        fuzz::refusalsAllowed([&] { store.insertOne(model, useData); });
        return 0;
    }
    // An update of a record that exists, so the write itself runs, not only the lookup.
    fuzz::refusalsAllowed([&] {
        const auto target = store.findRaw(model, {{"status", 1}});
        const std::string id = target ? target->value("_id", "") : request.value("useUpdateWhere", "");
        store.updateOne(model, id, useData, request.value("isDelete", false));
    });
    return 0;
}
