/*
 * Gives the fuzz targets a parsed request body and a seeded camp store to run it against. Input
 * bytes pass through the server's own JSON reader, and a refused input comes back as null, so
 * targets check the type before using it. The store is built on the first call and shared by later
 * inputs, so a record written by one input is still there for the next.
 */
#include "fuzz_support.h"

#include "crypto/crypto_library.h"
#include "http/json_body.h"

#include <unistd.h>

#include <filesystem>

namespace curavel::fuzz {

namespace {

std::unique_ptr<store::CampStore> seededStore()
{
    crypto::initialiseCryptoLibrary();
    const auto folder = std::filesystem::temp_directory_path() / ("curavel-fuzz-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run may have this name; removing it
    // makes the store start empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto store = store::CampStore::open(folder / "camp.sqlite");
    const std::string level = store->insertRaw("AccessLevel", {{"accessName", "Reception"}, {"status", 1}});
    store->insertRaw("AdminStaff", {{"staffName", "Desk"}, {"staffContact", "9000000001"}, {"accessLevel", level}});
    const std::string category = store->insertRaw("DistanceCategory",
                                                  {{"distanceCategory", "Local"},
                                                   {"limitFromNew", 1},
                                                   {"limitToNew", 100},
                                                   {"limitFromOld", 1},
                                                   {"limitToOld", 9}});
    store->insertRaw("Doctor", {{"doctorName", "Dr. Kaur"}});
    store->insertRaw("MedicineInfo", {{"valueType", "CABIN MEDICINE"}, {"valueName", "Arnica"}});
    // The names cover Latin, Gurmukhi and Devanagari text, so searches also meet multi-byte
    // characters.
    for (const char *name : {"Asha Rani", "ਗੁਰਪ੍ਰੀਤ ਸਿੰਘ", "राम लाल"})
        store->insertOne("Patient",
                         {{"profileImage", ""},
                          {"patientName", name},
                          {"favourOf", "S/O"},
                          {"favourName", "Mohan"},
                          {"contactNo", "9876543210"},
                          {"patientDob", "1980-01-01"},
                          {"district", "Ludhiana"},
                          {"additionalContactNo", ""},
                          {"distanceCategory", category}});
    return store;
}

} // namespace

store::Json requestBody(const std::uint8_t *data, std::size_t size)
{
    // A refusal skips the assignment and leaves the body at its default, null.
    store::Json body;
    refusalsAllowed(
        [&] { body = http::readJsonBody(std::string_view(reinterpret_cast<const char *>(data), size), 1 << 20, 64); });
    return body;
}

store::CampStore &fuzzCampStore()
{
    // Built once, when first needed, and kept until the process exits.
    static const std::unique_ptr<store::CampStore> store = seededStore();
    return *store;
}

} // namespace curavel::fuzz
