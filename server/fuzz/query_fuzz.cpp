// The query compiler and the reads behind common/getAll, getOne, typeData and getMultipleAll: any
// document is answered or refused, never a database error or a crash.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace curavel;
    const store::Json query = fuzz::requestBody(data, size);
    if (!query.is_object())
        return 0;
    store::CampStore &store = fuzz::fuzzCampStore();
    fuzz::refusalsAllowed([&] { store.getAll(query); });
    fuzz::refusalsAllowed([&] { store.getOne(query); });
    fuzz::refusalsAllowed([&] { store.typeData(query); });
    if (query.contains("useData"))
        fuzz::refusalsAllowed([&] { store.getMultipleAll(query["useData"]); });
    return 0;
}
