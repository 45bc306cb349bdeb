#include "keywordquery.h"

#include <vector>

namespace Artbank {

namespace {

// Letters and digits of ASCII and every byte of a UTF-8 sequence make up words; the tokenizer
// of the full-text table decides what the non-ASCII ones mean.
bool isWordByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

std::vector<std::string> splitWords(const char *keywords)
{
    std::vector<std::string> words;
    std::string word;
    for (const char *p = keywords;; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c != '\0' && isWordByte(c)) {
            word += char(c);
            continue;
        }
        if (!word.empty() && word != "OR")
            words.push_back(word);
        word.clear();
        if (c == '\0' || int(words.size()) == KeywordQuery::MaximumWords)
            break;
    }
    return words;
}

} // namespace

std::string KeywordQuery::fromKeywords(const char *keywords)
{
    if (!keywords)
        return {};
    std::string query;
    for (const std::string &word : splitWords(keywords)) {
        if (!query.empty())
            query += " OR ";
        query += '"' + word + '"';
    }
    return query;
}

} // namespace Artbank
