// What the documents say of the source that a change of the source could leave behind.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string text_of(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The fuzz targets that fuzz/CMakeLists.txt builds are the ones docs/reliability.md describes
// (a "- `name`:" item each, name without _fuzz), and the README counts them.
TEST(Docs, EveryFuzzTargetIsDescribedAndCounted)
{
    std::smatch found;
    std::string build = text_of(ROSTER_SOURCE_DIR "/fuzz/CMakeLists.txt");
    ASSERT_TRUE(std::regex_search(build, found, std::regex(R"(foreach\(target ([^)]*)\))")));
    std::set<std::string> built;
    std::istringstream names(found[1].str());
    for (std::string name; names >> name;)
        built.insert(name.substr(0, name.rfind("_fuzz")));

    std::set<std::string> described;
    std::string reliability = text_of(ROSTER_SOURCE_DIR "/docs/reliability.md");
    std::size_t section = reliability.find("Fuzzing, with clang++");
    ASSERT_NE(section, std::string::npos);
    std::string fuzzing = reliability.substr(section, reliability.find("Seeds are", section) - section);
    std::regex item(R"(\n- `([a-z_]+)`:)");
    for (auto at = std::sregex_iterator(fuzzing.begin(), fuzzing.end(), item); at != std::sregex_iterator(); ++at)
        described.insert((*at)[1].str());
    EXPECT_EQ(described, built);

    const char* const counts[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    ASSERT_LT(built.size(), std::size(counts));
    EXPECT_NE(text_of(ROSTER_SOURCE_DIR "/README.md").find(std::string("by ") + counts[built.size()] + " fuzz targets"),
              std::string::npos);
}

}  // namespace
