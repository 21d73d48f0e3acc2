#pragma once

#include "schema/collections.h"
#include "store/camp_store.h"

#include <chrono>
#include <functional>
#include <string>

namespace curavel::store {

// Who writes: a client through insertOne / updateOne (whitelisted keys, strict values), or the
// server's own code through the raw methods (any declared key, values of the declared kind).
enum class Writer { Client, Server };

// The value stored for `field` when `value` is written: coerced from the kinds clients send
// ("125" -> 125, "2024-03-05" -> "2024-03-05T00:00:00.000Z", "" -> null for optional references),
// passwords hashed. Refuses (406) a value that cannot be stored there.
Json storedValue(const schema::Field &field, const Json &value, Writer writer);

// The keys of a client's useData for an insert (`insert` true) or update of `collection`, checked
// and coerced: keys outside the collection's whitelist are refused, form flags are dropped, an empty
// password on update leaves the stored one. An insert must name every field required on insert.
Json clientWrite(const schema::Collection &collection, const Json &useData, bool insert);

// Every declared field of a new record: `given` values (already stored values) and defaults for the rest.
// `campLanguage` supplies the camp's preferred language when a field defaults to it.
Json withDefaults(const schema::Collection &collection, const Json &given, std::chrono::system_clock::time_point now,
                  const std::function<std::string()> &campLanguage);

// Sets the name keys (schema::Field::keyOf) of the names among `values`.
void addNameKeys(const schema::Collection &collection, Json &values);

// Refuses a new record that lacks a reference it cannot be shown without (a patient's category).
void checkComplete(const schema::Collection &collection, const Json &record);

// Refuses a record whose declared ranges (from <= to) are inverted.
void checkRanges(const schema::Collection &collection, const Json &record);

} // namespace curavel::store
