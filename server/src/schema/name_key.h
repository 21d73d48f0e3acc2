#pragma once

#include "schema/collections.h"

#include <string>
#include <string_view>

namespace curavel::schema {

// A user name or level name as people tell names apart, for comparing and for unique indexes:
// letters A to Z alike in either case, and a name of digits alone by its value ("03" is "3", as the
// staff form pads cabin numbers to two digits). Empty for an empty name, which names nobody.
std::string nameKey(std::string_view name);

// A patient's name or contact number as a reception desk compares them to find a patient registered
// twice: letters A to Z alike in either case, and white space ignored wherever it stands ("Ram  Kumar"
// is "ramkumar", "98765 43210" is "9876543210"). Empty for a text of white space only.
std::string matchKey(std::string_view text);

// The key of `text` in the form `form`.
std::string keyIn(KeyForm form, std::string_view text);

} // namespace curavel::schema
