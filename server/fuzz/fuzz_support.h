#pragma once

#include "store/camp_store.h"

#include <cstddef>
#include <cstdint>

namespace curavel::fuzz {

// The input read as the server reads a request body; null when the server refuses it.
store::Json requestBody(const std::uint8_t *data, std::size_t size);

// One camp store for the whole fuzzing run, in a fresh temporary folder, holding a few records of
// every kind the queries and writes refer to.
store::CampStore &fuzzCampStore();

// Runs `work`; a Refusal is the store's answer to a bad document and ends the input quietly. Any
// other exception is a fault (a reply of 500) and escapes, so the fuzzer reports it.
template <typename Work>
void refusalsAllowed(Work &&work)
{
    try {
        work();
    } catch (const Refusal &) {}
}

} // namespace curavel::fuzz
