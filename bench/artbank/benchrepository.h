#pragma once

#include <string>

// The generated repository the benchmarks browse: 100,000 resources of types 1 to 3, each in
// two of 40 categories and with three tags, named from a fixed list of made-up words.
namespace BenchRepository {

constexpr int ResourceCount = 100000;
constexpr int DefaultTagCount = 5000;
constexpr int CategoryCount = 40;
constexpr int TagsPerResource = 3;

// Distinct pronounceable words: word(i) differs for every i below 20^4.
std::string word(int index);
// The second word of a resource's name; each is shared by 200 resources.
std::string nounFor(int resource);
std::string tagText(int tag);
// The word every resource's description holds, so searching it matches all.
inline const char *wordInEveryDescription()
{
    return "drawing";
}

// Makes the file with `tagCount` tags. Each resource gets `thumbnail` as its thumbnail, or 400
// random bytes when it is empty.
bool generate(const std::string &path, int tagCount = DefaultTagCount,
              const std::string &thumbnail = std::string());

} // namespace BenchRepository
