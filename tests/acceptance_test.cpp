// One whole session that uses every menu entry once, from an empty folder to the final data
// file, compared with the transcript kept beside this file in acceptance/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"

using namespace harness;

namespace {

std::string read_acceptance_file(const std::string& name)
{
    std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "acceptance" / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing " << path;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Entry of six records, listing, save, sort saved to the data file, the four query
// categories, an election of three ballots, then modify, delete and insert, and exit.
TEST(Acceptance, FullSessionMatchesTheTranscript)
{
    TempDir dir;
    Result run = run_roster(dir, read_acceptance_file("session.input"));
    EXPECT_EQ(run.out, read_acceptance_file("session.expected"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");

    // Sorted as 1006, 1001, 1005, 1004, 1002, 1003; then 1003 modified, 1002 deleted and
    // 1007 inserted at position 2.
    std::string expected = data_file({
        make_record(1006, "孙八", "女", 2003, 9, {95, 92, 88, 90}),
        make_record(1007, "周九", "女", 2004, 3, {99.9f, 88.8f, 77.7f, 66.6f}),
        make_record(1001, "张三", "男", 2003, 5, {85.5, 90, 78, 88.5}),
        make_record(1005, "钱七", "男", 2005, 12, {85, 90, 78, 88}),
        make_record(1004, "赵六", "女", 2004, 2, {70, 80, 90, 100}),
        make_record(1003, "王五", "男", 2002, 1, {65, 70, 75, 80}),
    });
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(expected));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"});
}

}  // namespace
