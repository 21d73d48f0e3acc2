// The search pattern language is RE2's on every engine: each pattern of the table finds, on the
// engine under test, exactly the doctors RE2 itself matches, with and without "i"; the patterns
// PostgreSQL cannot read alike are refused everywhere.
#include "query/search_pattern.h"
#include "support/store_fixture.h"

#include <re2/re2.h>

#include <set>
#include <string>
#include <vector>

using curavel::store::Json;
using curavel::testing::StoreTest;

namespace {

// The searched values. byRe2() scans this table itself while found() searches the records SetUp
// makes of it, and both return sets, so keep the strings distinct. A new pattern needs a name here
// that it matches, or two empty sets may agree without testing much. The last entry starts with
// the Kelvin sign, which Unicode case folding joins with the letter k.
const std::vector<std::string> names = {
    "Anita Rao", "ANITA RAO", "Ravi\nKumar", "R2-D2",     "a.b",         "x{y}", "tab\there", "under_score",
    "12345",     "José",      "Zoë",         "राम प्रसाद", "Stra\u00DFe", "a\\b", "[bracket]", "caf\u00E9 au lait",
    "a-z^]",     "ab ab",     "Rao",         "aaa",       "\u212Aelvin"};

class SearchPattern : public StoreTest
{
protected:
    void SetUp() override
    {
        // GoogleTest calls only this override, so the base set-up has to be run by hand.
        StoreTest::SetUp();
        for (const auto &name : names)
            store->insertRaw("Doctor", {{"doctorName", name}});
    }

    // Searches through the store, so the pattern goes the whole way a client's $regex does. The
    // set drops the engine's row order, leaving only which names matched to compare.
    std::set<std::string> found(const std::string &pattern, const std::string &options)
    {
        std::set<std::string> matched;
        for (const auto &doctor :
             store->findAllRaw("Doctor", {{"doctorName", {{"$regex", pattern}, {"$options", options}}}}))
            matched.insert(doctor.value("doctorName", ""));
        return matched;
    }

    static std::set<std::string> byRe2(const std::string &pattern, bool caseInsensitive)
    {
        // The pattern is compiled by the server's own compilePattern, so the expected side gets
        // the same flags and limits. PartialMatch then looks for a match anywhere in the name, as
        // an unanchored $regex does.
        const auto compiled = curavel::query::compilePattern(pattern, caseInsensitive);
        std::set<std::string> matched;
        for (const auto &name : names)
            if (re2::RE2::PartialMatch(name, *compiled))
                matched.insert(name);
        return matched;
    }
};

TEST_F(SearchPattern, EveryConstructFindsWhatRe2Finds)
{
    const char *const patterns[] = {
        // any character, and the newline
        ".",
        "a.b",
        "Ravi.Kumar",
        "(?s)Ravi.Kumar",
        "(?s:i.K)",
        "[^a]Kumar",
        // anchors, by text and by line
        "^Kumar",
        "(?m)^Kumar",
        "Ravi$",
        "(?m)Ravi$",
        "\\ARao",
        "Rao\\z",
        "^$",
        "(?m:^K)u",
        // word boundaries (ASCII words)
        "\\bRao",
        "\\bRao\\b",
        "\\b+a",
        "o\\b?",
        "\\B*R",
        "a\\b{0,2}b",
        "\\d{4}3\\b?",
        "\\Bnit",
        "ab\\b",
        "\\bप्र",
        "e\\B",
        // classes
        "\\d{5}",
        "\\D",
        "\\s",
        "\\S\\s\\S",
        "\\w+_",
        "\\W",
        "[[:alpha:]]{5}",
        "[[:digit:]]",
        "[[:punct:]]",
        "[[:upper:]]{3}",
        "[[:space:]]",
        "[\\d.]+",
        "[a-c]",
        "[^a-z ]",
        "[]a]",
        "[a-]",
        "[\\]\\-^]",
        "[-z]",
        "[\\x41-\\x{5A}]{4}",
        "[é]",
        "\\w",
        "[\\w\\s]{9}",
        // character escapes
        "\\x41nita",
        "\\x{41}NITA",
        "R\\x32-D",
        "\\101nita",
        "\\t",
        "\\n",
        "\\.",
        "\\\\",
        "\\{y\\}",
        "\\Qa.b\\E",
        "\\Q[br",
        "\\x{e9}",
        // literal braces, counts, laziness
        "x{y}",
        "a{2}",
        "a{2,}",
        "a{1,2}b",
        "{",
        "a{,2}",
        "a{02}",
        "x|{2,03}",
        "ni*?t",
        "(?U)a+",
        "R.+?2",
        // groups
        "(?P<first>Anita) Rao",
        "(?:an|ra)ita",
        "(Ra)(o|vi)",
        "(a|)b",
        "((a))",
        // Unicode text
        "é",
        "ë$",
        "राम",
        "प्र.",
        "ß",
        "\u212A",
    };
    // Each pattern runs twice, with and without "i". The multi-line flag shows why near twins are
    // listed: "^Kumar" finds nothing, since the only Kumar follows a newline, while "(?m)^Kumar"
    // finds "Ravi\nKumar".
    for (const std::string pattern : patterns)
        for (const bool caseInsensitive : {false, true})
            EXPECT_EQ(found(pattern, caseInsensitive ? "i" : ""), byRe2(pattern, caseInsensitive))
                << pattern << (caseInsensitive ? " (i)" : "");
}

TEST_F(SearchPattern, WhatHasNoEqualOnEveryEngineIsRefused)
{
    // RE2 itself accepts counts up to 1000, but PostgreSQL stops at 255, so "a{1,256}" is the
    // first upper bound it cannot take. PostgreSQL text cannot hold the zero character of "\\x00"
    // either.
    const char *const patterns[] = {"\\pL",   "\\p{Greek}",   "\\PN",   "\\C",      "(?i)anita", "(?-i:a)", "[\\D]",
                                    "[^\\S]", "[[:^alpha:]]", "a{300}", "a{1,256}", "\\x00",     "a*(?s)*"};
    for (const std::string pattern : patterns) {
        // Starts at 0 so that a search that is not refused cannot pass for a 406.
        int status = 0;
        EXPECT_EQ(refusal([&] { found(pattern, ""); }, &status), "NotAcceptableError: Invalid Search Text") << pattern;
        EXPECT_EQ(status, 406) << pattern;
    }
}

} // namespace
