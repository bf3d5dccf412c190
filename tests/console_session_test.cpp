// The program at a console as a user meets it: the menus, a record typed in Chinese, an
// earlier line recalled, the pause's one key and Ctrl-C. The same keys on both builds: on
// Linux the line editor of our own on a pseudo-terminal, under Wine the Windows console that
// Wine makes of one, with its own line editing and history.
#include <gtest/gtest.h>

#include <csignal>

#include "harness.h"
#include "pty_session.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;
namespace k = harness::keys;

namespace {

// Text that each screen shows once, whole on one line on both consoles (Wine's draws its
// screen with cursor movements of its own between the lines).
const std::string MENU_SHOWN = "0 --退出系统";
constexpr int START_MS = 30000;  // Wine's first start in a terminal takes some seconds

void type_line(PtySession& session, std::string_view line)
{
    session.send(line);
    session.send(k::ENTER);
}

TEST(ConsoleSession, MenusAndARecordTypedInChinese)
{
    TempDir dir;
    PtySession session(dir);
    ASSERT_TRUE(session.wait_for(MENU_SHOWN, START_MS));
    type_line(session, "1");
    ASSERT_TRUE(session.wait_for("输入2：追加数据库"));
    type_line(session, "1");
    type_line(session, TYPED_ZHANG.fields);
    type_line(session, TYPED_ZHANG.scores);
    ASSERT_TRUE(session.wait_for("输入'c'继续"));
    type_line(session, "n");
    type_line(session, "n");
    ASSERT_TRUE(session.wait_for(MENU_SHOWN));
    type_line(session, "0");
    ASSERT_TRUE(session.wait_for_exit(10000));
    EXPECT_EQ(session.status(), 0);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE));
}

// Up brings back the line typed before, and the pause takes one key alone: the 0 typed with it
// reaches the menu and ends the program.
TEST(ConsoleSession, UpRecallsTheLineBeforeAndThePauseTakesOneKey)
{
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    PtySession session(dir);
    ASSERT_TRUE(session.wait_for(MENU_SHOWN, START_MS));
    type_line(session, "2");
    ASSERT_TRUE(session.wait_for("张三"));
    ASSERT_TRUE(session.wait_for(PAUSE_PROMPT));
    session.send("x");
    ASSERT_TRUE(session.wait_for(MENU_SHOWN));
    session.send(k::UP);
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for("张三")) << "Up and Enter gave the listing's 2 again";
    ASSERT_TRUE(session.wait_for(PAUSE_PROMPT));
    session.send("x0\r");
    ASSERT_TRUE(session.wait_for_exit(10000)) << "the 0 after the pause's key was lost";
    EXPECT_EQ(session.status(), 0);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE));
}

// Ctrl-C ends the program at once, at a menu and during the pause alike: on Linux by the
// signal, on Windows with the status its console gives (0xC000013A, of which Wine passes the
// low byte on), and the terminal gets its settings back.
TEST(ConsoleSession, CtrlCEndsTheProgramAtOnce)
{
    for (bool in_pause : {false, true}) {
        const char* label = in_pause ? "during the pause" : "at the menu";
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        PtySession session(dir);
        ASSERT_TRUE(session.wait_for(MENU_SHOWN, START_MS)) << label;
        if (in_pause) {
            type_line(session, "2");
            ASSERT_TRUE(session.wait_for(PAUSE_PROMPT)) << label;
        }
        session.send(k::CTRL_C);
        ASSERT_TRUE(session.wait_for_exit(10000)) << label;
        if (testing_windows_build())
            EXPECT_EQ(session.status(), 0x3A) << label;
        else
            EXPECT_EQ(session.signal(), SIGINT) << label;
        EXPECT_TRUE(same_settings(session.settings(), session.original_settings()))
            << label << ": " << describe_settings(session.settings());
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE)) << label;
    }
}

}  // namespace
