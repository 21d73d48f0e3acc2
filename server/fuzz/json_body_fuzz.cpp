// The reader of every request body: any bytes are either one bounded JSON object or a refusal.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    curavel::fuzz::requestBody(data, size).dump(); // a document read must write back out
    return 0;
}
