#pragma once

#include <cstdio>
#include <string>

namespace curavel::camp {

// How the camp shows its running numbers (tokens, registrations, prescriptions): at least three
// digits, so 7 reads "007" as on the client's forms and 1234 stays "1234".
inline std::string paddedNumber(long long number)
{
    char text[24];
    std::snprintf(text, sizeof text, "%03lld", number);
    return text;
}

} // namespace curavel::camp
