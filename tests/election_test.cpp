// Main-menu entry 6: who the candidates are, how ballots are counted and when voting ends,
// and the tally's name column.
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "harness.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

StudentRecord student(std::int32_t number, const char* name, float score)
{
    return make_record(number, name, "男", 2003, 5, {score, score, score, score});
}

// Five students stored out of order; the sort puts them in the order of their numbers.
// Their names have 2, 3, 4, 1 and 1 characters (Li is ASCII), so the tally pads them with
// 1, 0, 0, 3 and 3 spaces.
const StudentRecord FIVE[] = {
    student(1004, "Li", 75), student(1001, "张三", 90), student(1005, "甲", 70),
    student(1003, "欧阳小明", 80), student(1002, "王小明", 85),
};
// The list shown before each ballot: the name and number of each candidate, in order.
std::string candidate_list(const std::vector<std::pair<std::string, int>>& candidates)
{
    std::string text = "候选人如下：\n";
    for (const auto& [name, number] : candidates)
        text += "姓名：" + name + ",学号：" + std::to_string(number) + "\n";
    return text;
}

const std::string FIVE_CANDIDATES =
    candidate_list({{"张三", 1001}, {"王小明", 1002}, {"欧阳小明", 1003}, {"Li", 1004}, {"甲", 1005}});
const std::vector<std::string> FIVE_TALLY_NAMES = {" 张三", "王小明", "欧阳小明", "   Li", "   甲"};

std::string five_file()
{
    return data_file(std::vector<StudentRecord>(std::begin(FIVE), std::end(FIVE)));
}

std::string ballot_screens(const std::string& candidates, int ballots)
{
    std::string text;
    for (int i = 0; i < ballots; ++i)
        text += candidates + BALLOT_PROMPT + CONTINUE;
    return text;
}

std::string tally(const std::vector<std::string>& names, const std::vector<int>& votes)
{
    std::string text = "投票结果如下:\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += names[i] + ":" + std::to_string(votes[i]) + "\n";
    return text + PAUSE;
}

TEST(Election, FewerThanFiveRecordsEndsAtOnce)
{
    TempDir dir;
    std::string four = data_file({FIVE[0], FIVE[1], FIVE[2], FIVE[3]});
    dir.write("Kavrel.dat", four);
    // No sort question may take the 0 meant for the main menu.
    Result run = run_roster(dir, "6\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + "候选人少于5人时，结束运行" + MAIN_MENU);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(four));
}

TEST(Election, BallotsAreCountedUntilTheReplyIsNotC)
{
    struct Case {
        const char* label;
        const char* ballots;
        int shown;
        std::vector<int> votes;
    } cases[] = {
        {"one ballot, then n", "1002\nn\n", 1, {0, 1, 0, 0, 0}},
        {"one ballot, then uppercase C", "1002\nC\n", 1, {0, 1, 0, 0, 0}},
        {"one ballot, then a bare Enter", "1002\n\n", 1, {0, 1, 0, 0, 0}},
        {"three ballots", "1001\nc\n1005\nc\n1001\nx\n", 3, {2, 0, 0, 0, 1}},
        {"a number no candidate has abstains", "0\nn\n", 1, {0, 0, 0, 0, 0}},
        {"a ballot that is no number abstains", "abc\nc\n1003\nn\n", 2, {0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", five_file());
        Result run = run_roster(dir, std::string("6\n3\n") + c.ballots + "0\n");
        EXPECT_EQ(run.out, MAIN_MENU + SORT_QUESTION + ballot_screens(FIVE_CANDIDATES, c.shown) +
                               tally(FIVE_TALLY_NAMES, c.votes) + MAIN_MENU)
            << c.label;
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(five_file())) << c.label;
    }
}

TEST(Election, SavingTheSortWritesTheCandidatesOrder)
{
    TempDir dir;
    dir.write("Kavrel.dat", five_file());
    Result run = run_roster(dir, "6\n1\n1005\nn\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + SORT_QUESTION + ballot_screens(FIVE_CANDIDATES, 1) +
                           tally(FIVE_TALLY_NAMES, {0, 0, 0, 0, 1}) + MAIN_MENU);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(data_file({FIVE[1], FIVE[4], FIVE[3], FIVE[0], FIVE[2]})));
}

TEST(Election, OnlyTheFiveBestAveragesAreCandidates)
{
    // Averages 70, 95, 60, 85, 90, 65, 80: the sort leaves 95, 90, 85, 80, 70 in front.
    TempDir dir;
    dir.write("Kavrel.dat", data_file({student(1, "甲乙", 70), student(2, "丙丁", 95), student(3, "戊己", 60),
                                       student(4, "庚辛", 85), student(5, "壬癸", 90), student(6, "子丑", 65),
                                       student(7, "寅卯", 80)}));
    const std::string candidates = candidate_list({{"丙丁", 2}, {"壬癸", 5}, {"庚辛", 4}, {"寅卯", 7}, {"甲乙", 1}});
    // 3 and 6 are students, but no candidates: their ballots abstain.
    Result run = run_roster(dir, "6\n3\n3\nc\n6\nc\n1\nn\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + SORT_QUESTION + ballot_screens(candidates, 3) +
                           tally({" 丙丁", " 壬癸", " 庚辛", " 寅卯", " 甲乙"}, {0, 0, 0, 0, 1}) + MAIN_MENU);
}

TEST(Election, CandidatesSharingANumberEachGetTheVote)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file({student(7, "张三", 90), student(8, "李四", 80), student(7, "王五", 70),
                                       student(9, "赵六", 60), student(10, "钱七", 50)}));
    const std::string candidates = candidate_list({{"张三", 7}, {"李四", 8}, {"王五", 7}, {"赵六", 9}, {"钱七", 10}});
    Result run = run_roster(dir, "6\n3\n7\nn\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + SORT_QUESTION + ballot_screens(candidates, 1) +
                           tally({" 张三", " 李四", " 王五", " 赵六", " 钱七"}, {1, 0, 1, 0, 0}) + MAIN_MENU);
}

TEST(Election, VotingEndsAfterTheFortiethBallot)
{
    TempDir dir;
    dir.write("Kavrel.dat", five_file());
    std::string ballots;
    for (int i = 0; i < 40; ++i)
        ballots += "1001\nc\n";
    // Were a 41st ballot taken, it would read the 0 meant for the main menu.
    Result run = run_roster(dir, "6\n3\n" + ballots + "0\n");
    EXPECT_EQ(run.out, MAIN_MENU + SORT_QUESTION + ballot_screens(FIVE_CANDIDATES, 40) +
                           tally(FIVE_TALLY_NAMES, {40, 0, 0, 0, 0}) + MAIN_MENU);
    EXPECT_EQ(run.status, 0);
}

TEST(Election, SecondElectionStartsFromZero)
{
    TempDir dir;
    dir.write("Kavrel.dat", five_file());
    Result run = run_roster(dir, "6\n3\n1001\nc\n1001\nn\n6\n3\n1004\nn\n0\n");
    std::string election = MAIN_MENU + SORT_QUESTION;
    EXPECT_EQ(run.out, election + ballot_screens(FIVE_CANDIDATES, 2) + tally(FIVE_TALLY_NAMES, {2, 0, 0, 0, 0}) +
                           election + ballot_screens(FIVE_CANDIDATES, 1) +
                           tally(FIVE_TALLY_NAMES, {0, 0, 0, 1, 0}) + MAIN_MENU);
}

// A save chosen at the sort's question that fails is told with its pause, and no ballot
// follows.
TEST(Election, FailedSaveOfTheSortEndsTheElection)
{
    TempDir dir;
    dir.write("Kavrel.dat", five_file());
    Result run = run_roster(dir, "6\n2\nno/such.dat\n0\n");
    EXPECT_EQ(run.out, MAIN_MENU + SORT_QUESTION + SAVE_AS_PROMPT + CANNOT_OPEN +
                           no_folder_cause("no/such.dat") + PAUSE + MAIN_MENU);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(five_file()));
}

}  // namespace
