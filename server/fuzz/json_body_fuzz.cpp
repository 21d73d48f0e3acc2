// The reader of every request body: any bytes are either one bounded JSON object or a refusal.
#include "http/json_body.h"

#include "fuzz_camp_store.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace curavel;
    fuzz::refusalsAllowed([&] {
        const store::Json body =
            http::readJsonBody(std::string_view(reinterpret_cast<const char *>(data), size), 1 << 20, 64);
        body.dump(); // a read document must write back out
    });
    return 0;
}
