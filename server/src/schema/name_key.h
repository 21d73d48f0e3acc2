#pragma once

#include <string>
#include <string_view>

namespace curavel::schema {

// A user name or level name as people tell names apart, for comparing and for unique indexes:
// letters A to Z alike in either case, and a name of digits alone by its value ("03" is "3", as the
// staff form pads cabin numbers to two digits). Empty for an empty name, which names nobody.
std::string nameKey(std::string_view name);

} // namespace curavel::schema
