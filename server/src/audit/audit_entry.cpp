/*
 * Turns an audit entry into a SHA-256 chain hash and into JSON. The hash covers the previous hash
 * as well as the entry's own parts, so a change to one entry alters the hashes computed from it
 * onwards. The entry's stored hash is not part of that input; only the JSON form carries it.
 */
#include "audit/audit_entry.h"

#include <sodium.h>

namespace curavel::audit {

namespace {

Json fieldsOf(const Entry &entry)
{
    // Starting from an array makes an entry without fields give an empty list, not null.
    Json fields = Json::array();
    for (const auto &name : entry.fields)
        fields.push_back(name);
    return fields;
}

} // namespace

std::string chainHash(const std::string &previousHash, const Entry &entry)
{
    // A JSON array of every part, so no two different entries share a text.
    const std::string text = Json::array({previousHash, entry.seq, entry.at, entry.who.staffId, entry.who.staffName,
                                          entry.who.device, entry.who.address, entry.who.action, entry.change,
                                          entry.collection, entry.recordId, fieldsOf(entry), entry.detail})
                                 .dump();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(text.data()), text.size());
    // Two hex digits per byte, 64 in all, plus the terminating zero.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

Json toJson(const Entry &entry)
{
    return {{"seq", entry.seq},
            {"at", entry.at},
            {"staffId", entry.who.staffId},
            {"staffName", entry.who.staffName},
            {"device", entry.who.device},
            {"address", entry.who.address},
            {"action", entry.who.action},
            {"change", entry.change},
            {"collection", entry.collection},
            {"recordId", entry.recordId},
            {"fields", fieldsOf(entry)},
            {"detail", entry.detail},
            {"hash", entry.hash}};
}

} // namespace curavel::audit
