#pragma once

#include <string>

namespace Artbank {

// Turns the keywords a user typed into a full-text query that matches any of the words. Each
// word becomes a quoted phrase, so query syntax in the input (OR, AND, NOT, NEAR, quotes,
// parentheses, column filters, prefix stars) is searched as text and never steers the query;
// the same query works on FTS4 and FTS5 tables. A bare OR between words is taken as the joiner
// that callers put between words.
class KeywordQuery
{
public:
    // More words than this are ignored; the query stays small whatever the input.
    static constexpr int MaximumWords = 32;

    static std::string fromKeywords(const char *keywords);
};

} // namespace Artbank
