// The query compiler and the reads behind common/getAll, getOne, typeData and getMultipleAll: any
// document is answered or refused, never a database error or a crash.
#include "http/json_body.h"

#include "fuzz_camp_store.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace curavel;
    store::Json query;
    fuzz::refusalsAllowed(
        [&] { query = http::readJsonBody(std::string_view(reinterpret_cast<const char *>(data), size), 1 << 20, 64); });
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
