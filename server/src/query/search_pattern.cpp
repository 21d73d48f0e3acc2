#include "query/search_pattern.h"

#include <re2/re2.h>

namespace curavel::query {

std::unique_ptr<re2::RE2> compilePattern(const std::string &pattern, bool caseInsensitive)
{
    if (pattern.size() > maxPatternLength)
        return nullptr;
    re2::RE2::Options options;
    options.set_log_errors(false);
    options.set_case_sensitive(!caseInsensitive);
    // A small memory budget: patterns that need more (huge counted repetitions) are refused.
    options.set_max_mem(1 << 20);
    auto compiled = std::make_unique<re2::RE2>(pattern, options);
    if (!compiled->ok())
        return nullptr;
    return compiled;
}

} // namespace curavel::query
