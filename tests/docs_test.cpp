// What the documents say of the source that a change of the source could leave behind.
#include <gtest/gtest.h>

#include <fstream>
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
    std::string build = text_of(ROSTER_SOURCE_DIR "/fuzz/CMakeLists.txt");
    const std::string loop = "foreach(target ";
    std::size_t start = build.find(loop);
    ASSERT_NE(start, std::string::npos);
    start += loop.size();
    std::set<std::string> built;
    std::istringstream names(build.substr(start, build.find(')', start) - start));
    for (std::string name; names >> name;)
        built.insert(name.substr(0, name.rfind("_fuzz")));

    std::set<std::string> described;
    std::string reliability = text_of(ROSTER_SOURCE_DIR "/docs/reliability.md");
    std::size_t section = reliability.find("Fuzzing, with clang++");
    ASSERT_NE(section, std::string::npos);
    std::string fuzzing = reliability.substr(section, reliability.find("Seeds are", section) - section);
    const std::string item = "\n- `";
    for (std::size_t at = fuzzing.find(item); at != std::string::npos; at = fuzzing.find(item, at + 1)) {
        std::size_t name = at + item.size();
        std::size_t end = fuzzing.find('`', name);
        if (end != std::string::npos && fuzzing.compare(end, 2, "`:") == 0)
            described.insert(fuzzing.substr(name, end - name));
    }
    EXPECT_EQ(described, built);

    const char* const counts[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    ASSERT_LT(built.size(), std::size(counts));
    EXPECT_NE(text_of(ROSTER_SOURCE_DIR "/README.md").find(std::string("by ") + counts[built.size()] + " fuzz targets"),
              std::string::npos);
}

}  // namespace
