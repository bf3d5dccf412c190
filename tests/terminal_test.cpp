// The program on a real pseudo-terminal: the screen clear, the pause for a key, the line
// editor, and the terminal settings left behind on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <random>
#include <thread>
#include <fstream>
#include <cstdlib>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

#include "harness.h"
#include "pty_session.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;
namespace k = harness::keys;

namespace {

const std::string XTERM_CLEAR = "\x1b[H\x1b[2J";

// A piped screen as the terminal receives it: no form feed, and the terminal's own output
// processing turns each line end into CR LF.
std::string on_terminal(std::string_view piped)
{
    if (!piped.empty() && piped[0] == '\f')
        piped.remove_prefix(1);
    std::string text;
    for (char byte : piped) {
        if (byte == '\n')
            text += '\r';
        text += byte;
    }
    return text;
}

// The program's texts on a UTF-8 console: as the tests write them.
std::string as_typed(std::string_view utf8_text)
{
    return std::string(utf8_text);
}

const std::string MENU = on_terminal(MAIN_MENU);
const std::string MENU_SCREEN = XTERM_CLEAR + MENU;

// The lines of a piped screen, without their line ends; with the answers typed between them,
// the rows a terminal shows for that dialogue.
std::vector<std::string> lines_of(std::string_view piped)
{
    std::vector<std::string> lines;
    std::size_t start = piped[0] == '\f' ? 1 : 0;
    for (std::size_t end; (end = piped.find('\n', start)) != std::string_view::npos; start = end + 1)
        lines.emplace_back(piped.substr(start, end - start));
    return lines;
}

// The last line of a piped screen as the terminal receives it: what shows a menu is all out.
std::string last_line_of(std::string_view piped)
{
    return on_terminal(lines_of(piped).back() + "\n");
}

const std::string MENU_END = last_line_of(MAIN_MENU);

// A whole screen: the given rows from the top, every other row blank.
std::vector<std::string> screen_rows(std::vector<std::string> rows, const PtyOptions& options = {})
{
    rows.resize(options.rows);
    return rows;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The screen after the keys sent so far, once the editor has drawn them (bounded wait).
std::vector<std::string> settled_screen(PtySession& session, const std::vector<std::string>& expected,
                                        std::string (*decode)(std::string_view) = nullptr,
                                        const PtyOptions& options = {})
{
    std::vector<std::string> rows;
    for (int waited = 0; waited < 2000; waited += 50) {
        if (waited == 0)
            session.settle();
        else
            session.idle(50);
        Screen screen(options.columns, options.rows);
        try {
            screen.feed(decode ? decode(session.output()) : session.output());
        } catch (const std::exception&) {
            continue;  // the output so far ends inside a character
        }
        rows = screen.rows();
        EXPECT_EQ(screen.unknown_sequences(), "") << "the screen model does not know these";
        if (rows == expected)
            break;
    }
    return rows;
}

// The pause switches the terminal to reading single keys without echo once its prompt is
// out; nothing else runs meanwhile, so that is the pause waiting.
bool wait_for_key_mode(PtySession& session)
{
    for (int waited = 0; waited < 2000; waited += 20) {
        if ((session.settings().c_lflag & (ICANON | ECHO)) == 0)
            return true;
        session.idle(20);
    }
    return false;
}

std::string record_bytes(const StudentRecord& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// What the runner takes for a program waiting for its next key, on a process that reads one
// byte of standard input (a pipe here): asleep in the read, it waits; once the byte has come
// and it is not back from the read yet (held there by a tracer, as a loaded machine may keep
// it off the processors at that moment), it is busy with that byte, though /proc still names
// the read.
TEST(PtyRunner, AProcessWaitsForInputOnlyWhileAsleepInTheRead)
{
    if (!waits_for_input(getpid()))
        GTEST_SKIP() << "/proc does not show the calls of processes here";
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        dup2(pipe_ends[0], STDIN_FILENO);
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(126);
        raise(SIGSTOP);
        char byte;
        _exit(read(STDIN_FILENO, &byte, 1) == 1 ? 0 : 1);
    }
    close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the reader cannot be traced";
    ptrace(PTRACE_SYSCALL, reader, nullptr, nullptr);  // on to the read's start
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    ptrace(PTRACE_SYSCALL, reader, nullptr, nullptr);  // into the read, held again at its end
    bool asleep = false;
    for (int waited = 0; waited < 2000 && !asleep; waited += 10) {
        asleep = waits_for_input(reader).value_or(false);
        if (!asleep)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(asleep) << "asleep in the read";
    ASSERT_EQ(write(pipe_ends[1], "x", 1), 1);
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_EQ(waits_for_input(reader), std::optional<bool>(false)) << "the byte taken, not back from the read";
    ptrace(PTRACE_CONT, reader, nullptr, nullptr);
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(pipe_ends[1]);
}

TEST(TerminalScreen, ClearsTheScreenAndDrawsTheMenu)
{
    struct Case {
        const char* label;
        const char* term;
        std::string clear;
        bool padded = false;  // the clear is followed by terminfo's padding, NULs as many as the baud rate asks
    } cases[] = {
        {"xterm: its own clear capability", "xterm", XTERM_CLEAR},
        {"vt52: its own clear capability", "vt52", "\x1bH\x1bJ"},
        {"vt100: its clear capability, whose 50 ms of padding terminfo works out", "vt100", "\x1b[H\x1b[J", true},
        {"dumb: no cursor movement, the form feed", "dumb", "\f"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        PtyOptions options;
        options.term = c.term;
        PtySession session(dir, options);
        ASSERT_TRUE(session.wait_for(MENU_END)) << c.label;
        session.send(k::CTRL_D);
        ASSERT_TRUE(session.wait_for_exit()) << c.label;
        std::string output = session.output();
        if (c.padded && output.starts_with(c.clear)) {
            std::size_t padding_end = output.find_first_not_of('\0', c.clear.size());
            EXPECT_GT(padding_end, c.clear.size()) << c.label;
            output.erase(c.clear.size(), padding_end - c.clear.size());
        }
        EXPECT_EQ(output, c.clear + MENU) << c.label;
        EXPECT_EQ(session.status(), 0) << c.label;
        EXPECT_TRUE(same_settings(session.settings(), session.original_settings()))
            << c.label << ": " << describe_settings(session.settings());
    }
}

TEST(TerminalScreen, GbkConsoleGetsTheProgramsBytesUnchanged)
{
    TempDir dir;
    PtyOptions options;
    options.locale = GBK_LOCALE;
    PtySession session(dir, options);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send("8");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send(k::CTRL_D);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.output(), XTERM_CLEAR + gbk(MENU) + "8\r\n" + XTERM_CLEAR + gbk(MENU));
    EXPECT_EQ(session.status(), 0);
}

// Entry 2 on a one-record roster: the listing, then the pause until a key comes.
TEST(TerminalPause, WaitsForOneKeyAndRestoresTheTerminal)
{
    struct Case {
        const char* label;
        std::string_view key;
    } cases[] = {
        {"a letter", "x"},
        {"Enter", k::ENTER},
        {"an arrow key, whose three bytes all end the pause", k::UP},
        {"F5, five bytes", "\x1b[15~"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        PtySession session(dir);
        ASSERT_TRUE(session.wait_for(MENU_END)) << c.label;
        session.send("2");
        session.send(k::ENTER);
        ASSERT_TRUE(session.wait_for(PAUSE_PROMPT)) << c.label;

        ASSERT_TRUE(wait_for_key_mode(session)) << c.label << ": " << describe_settings(session.settings());
        termios waiting = session.settings();
        EXPECT_EQ(waiting.c_cc[VMIN], 1) << c.label;
        EXPECT_EQ(waiting.c_cc[VTIME], 0) << c.label;
        std::string before_key = session.output();
        session.idle(300);
        EXPECT_TRUE(session.running()) << c.label;
        EXPECT_EQ(session.output(), before_key) << c.label << ": the pause did not wait";

        session.send(c.key);
        ASSERT_TRUE(session.wait_for(MENU_END)) << c.label;
        // Nothing of the key is left for the menu's read: 0 alone ends the program.
        session.send("0");
        session.send(k::ENTER);
        ASSERT_TRUE(session.wait_for_exit()) << c.label;
        EXPECT_TRUE(same_settings(session.settings(), session.original_settings()))
            << c.label << ": " << describe_settings(session.settings());
        EXPECT_EQ(session.output(), MENU_SCREEN + "2\r\n" + on_terminal(LISTING_HEADER + listed_zhang(1) + PAUSE) +
                                        MENU_SCREEN + "0\r\n")
            << c.label;
        EXPECT_EQ(session.status(), 0) << c.label;
    }
}

// Names and genders that would retitle the window, clear the screen and switch to the
// alternate screen, stored in the data file: the listing, the query and the ballots and tally
// show each of their control bytes as one '?', so every column stays where it was.
TEST(TerminalScreen, StoredControlBytesShowAsQuestionMarksOfTheSameWidth)
{
    const StudentRecord retitle = make_record(1001, "\x1b]0;XY\x07", "\x1b[2J", 2003, 5, {85.5f, 90, 78, 88.5f});
    const StudentRecord alternate = make_record(1002, "\x1b[?1049h", "\x7f\x01", 2004, 11, {60, 70, 80, 90});
    const std::string retitle_row = "1001  ?]0;XY??[2J  2003-5 85.5 90.0 78.0 88.5 85.5 \n";
    const std::string alternate_row = "1002  ?[?1049h??   2004-11 60.0 70.0 80.0 90.0 75.0 \n";
    TempDir dir;
    dir.write("Kavrel.dat", data_file({retitle, alternate, zhang(), li(), wang()}));
    PtySession session(dir);
    const std::vector<std::vector<std::string_view>> steps = {
        {"2", k::ENTER, "x"},                                  // list
        {"5", k::ENTER, "3", k::ENTER, "x"},                   // query: averages passed
        {"6", k::ENTER, "3", k::ENTER, "1001", k::ENTER, "n", k::ENTER, "x"},  // elect, one ballot
    };
    ASSERT_TRUE(session.wait_for(MENU_END));
    for (const auto& keys : steps) {
        for (std::size_t i = 0; i + 1 < keys.size(); ++i)
            session.send(keys[i]);
        ASSERT_TRUE(session.wait_for(PAUSE_PROMPT));
        ASSERT_TRUE(wait_for_key_mode(session));
        session.send(keys.back());
        ASSERT_TRUE(session.wait_for(MENU_END));
    }
    session.send(k::CTRL_D);
    ASSERT_TRUE(session.wait_for_exit());
    const std::string& shown = session.output();
    const std::string listing = on_terminal(LISTING_HEADER + row(1, retitle_row) + row(2, alternate_row) +
                                            listed_zhang(3) + listed_li(4) + listed_wang(5) + PAUSE);
    EXPECT_EQ(shown.substr(0, MENU_SCREEN.size() + 3 + listing.size()), MENU_SCREEN + "2\r\n" + listing);
    EXPECT_NE(shown.find(on_terminal("姓名：?]0;XY?,学号：1001\n")), std::string::npos) << shown;
    EXPECT_NE(shown.find(on_terminal("?[?1049h:0\n")), std::string::npos) << shown;
    EXPECT_NE(shown.find(on_terminal("?]0;XY?:1\n")), std::string::npos) << shown;
    std::string without_clears = shown;
    for (std::size_t at; (at = without_clears.find(XTERM_CLEAR)) != std::string::npos;)
        without_clears.erase(at, XTERM_CLEAR.size());
    for (char c : without_clears) {
        auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 ? byte != 0x7f : byte == '\r' || byte == '\n') << "control byte " << int(byte);
    }
    EXPECT_EQ(session.status(), 0);
}

// A file name typed with a control byte in it (Ctrl-V quotes the Escape): the message of its
// failed save shows the byte as '?'.
TEST(TerminalScreen, ATypedFileNameShowsItsControlBytesAsQuestionMarks)
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file({li(), zhang()}));
    PtyOptions options;
    options.file_size_limit = 0;
    PtySession session(dir, options);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send("4");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(on_terminal(SORT_QUESTION)));
    session.send("2");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(SAVE_AS_PROMPT));
    session.send("\x16\x1b");  // Ctrl-V, Escape
    session.send("[2Jx");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(PAUSE_PROMPT));
    EXPECT_NE(session.output().find(on_terminal("保存失败：文件?[2Jx未能写完，原有内容保持不变\n")), std::string::npos)
        << session.output();
    ASSERT_TRUE(wait_for_key_mode(session));
    session.send("x");
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send(k::CTRL_D);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"});
}

// Entry 2 on a one-record roster, up to the pause waiting for its key. The program's texts
// come in the console's set: encode gives them from UTF-8.
void list_up_to_the_pause(PtySession& session, const std::string& label,
                          std::string (*encode)(std::string_view) = as_typed)
{
    ASSERT_TRUE(session.wait_for(encode(MENU_END))) << label;
    session.send("2");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(encode(PAUSE_PROMPT))) << label;
    ASSERT_TRUE(wait_for_key_mode(session)) << label << ": " << describe_settings(session.settings());
}

const std::string LISTED_ZHANG = MENU_SCREEN + "2\r\n" + on_terminal(LISTING_HEADER + listed_zhang(1) + PAUSE);

// A key and the answer after it arrive in one write, as a paste does: the pause takes the key
// alone, and the 0 that follows reaches the menu and ends the program.
TEST(TerminalPause, TakesOneKeyAndLeavesWhatFollows)
{
    struct Case {
        const char* label;
        bool gbk_console;
        std::string key;
    } cases[] = {
        {"a letter", false, "x"},
        {"an arrow key, one escape sequence", false, std::string(k::UP)},
        {"F5, five bytes", false, "\x1b[15~"},
        {"F1, an SS3 sequence", false, "\x1bOP"},
        {"Alt-Right as rxvt sends it, Escape and a sequence", false, "\x1b\x1b[C"},
        {"the Linux console's F1, ESC [ [ and one byte", false, "\x1b[[A"},
        {"rxvt's Shift-Del, ending in $", false, "\x1b[3$"},
        {"Shift-F1 as SS3 with parameters", false, "\x1bO1;2P"},
        {"an unknown sequence with an intermediate byte", false, "\x1b[1 q"},
        {"a Chinese character, three bytes of UTF-8", false, "张"},
        {"a Chinese character, two bytes on a GBK console", true, gbk("张")},
    };
    for (const Case& c : cases) {
        std::string (*encode)(std::string_view) = c.gbk_console ? gbk : as_typed;
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        PtyOptions options;
        options.locale = c.gbk_console ? GBK_LOCALE : "C.UTF-8";
        PtySession session(dir, options);
        list_up_to_the_pause(session, c.label, encode);
        session.send(c.key + "0\r");
        ASSERT_TRUE(session.wait_for_exit()) << c.label << ": the 0 after the key was lost";
        EXPECT_EQ(session.status(), 0) << c.label;
        EXPECT_EQ(session.output(), encode(LISTED_ZHANG + MENU_SCREEN + "0\r\n")) << c.label;
        EXPECT_TRUE(same_settings(session.settings(), session.original_settings()))
            << c.label << ": " << describe_settings(session.settings());
    }
}

// Ctrl-Z during the pause stops the program with the terminal as it was before the pause;
// when it goes on, the pause waits for its key again.
TEST(TerminalPause, CtrlZGivesTheTerminalBackWhileStopped)
{
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    PtyOptions options;
    options.job_control = true;
    PtySession session(dir, options);
    list_up_to_the_pause(session, "Ctrl-Z");
    session.send("\x1a");
    ASSERT_TRUE(session.wait_for_stop()) << "Ctrl-Z did not stop the program";
    EXPECT_TRUE(same_settings(session.settings(), session.original_settings()))
        << "while stopped: " << describe_settings(session.settings());
    kill(-session.foreground_job(), SIGCONT);
    ASSERT_TRUE(wait_for_key_mode(session)) << "after SIGCONT: " << describe_settings(session.settings());
    ASSERT_TRUE(session.wait_for(PAUSE_PROMPT)) << "the prompt is shown again";
    session.idle(200);
    EXPECT_TRUE(session.running()) << "the pause ended without a key";
    session.send("x");
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send("0");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
    // The prompt again from the start of the row where the shell left the cursor.
    EXPECT_EQ(session.output(), LISTED_ZHANG.substr(0, LISTED_ZHANG.size() - 2) + "\r" + on_terminal(PAUSE) +
                                    MENU_SCREEN + "0\r\n");
    EXPECT_TRUE(same_settings(session.settings(), session.original_settings()));
}

// Entry 1 up to the name, typed on its own line; gives the screen rows above that line.
std::vector<std::string> start_new_record(PtySession& session, std::string (*encode)(std::string_view))
{
    EXPECT_TRUE(session.wait_for(MENU_END));
    session.send("1");
    session.send(k::ENTER);
    EXPECT_TRUE(session.wait_for(encode(on_terminal(START))));
    session.send("1");
    session.send(k::ENTER);
    EXPECT_TRUE(session.wait_for(encode(on_terminal(fields_prompt(1)))));
    session.send("7");
    session.send(k::ENTER);
    return lines_of(MAIN_MENU + "1\n" + START + "1\n" + fields_prompt(1) + "7\n");
}

// The rest of the record after the name, no further record, and the save under Kavrel.dat.
void finish_record_and_leave(PtySession& session, std::string (*encode)(std::string_view))
{
    session.send(k::ENTER);
    session.send(encode("男 2000 1"));
    session.send(k::ENTER);
    EXPECT_TRUE(session.wait_for(encode(on_terminal(scores_prompt(1)))));
    session.send("90 80 70 60");
    session.send(k::ENTER);
    EXPECT_TRUE(session.wait_for(encode(on_terminal(CONTINUE))));
    session.send("n");
    session.send(k::ENTER);
    EXPECT_TRUE(session.wait_for(encode(on_terminal(rename_question()))));
    session.send(k::ENTER);
    EXPECT_TRUE(session.wait_for(MENU_END));
    session.send(k::CTRL_D);
    EXPECT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
    EXPECT_TRUE(same_settings(session.settings(), session.original_settings()));
}

// Types 张三丰, then: Left, 李 (张三李丰), Home, Right, Delete (张李丰), End, Backspace (张李).
void check_editing_in_place(const std::string& locale, std::string (*encode)(std::string_view),
                            std::string (*decode)(std::string_view))
{
    TempDir dir;
    PtyOptions options;
    options.locale = locale;
    PtySession session(dir, options);
    std::vector<std::string> above = start_new_record(session, encode);
    const std::vector<std::string> keys = {encode("张三丰"), std::string(k::LEFT), encode("李"), std::string(k::HOME),
                                           std::string(k::RIGHT), std::string(k::DELETE), std::string(k::END),
                                           std::string(k::BACKSPACE)};
    for (const std::string& key : keys)
        session.send(key);
    std::vector<std::string> expected = screen_rows(above + std::vector<std::string>{"张李"});
    EXPECT_EQ(settled_screen(session, expected, decode), expected) << locale;
    finish_record_and_leave(session, encode);
    EXPECT_EQ(hex(dir.read("Kavrel.dat")),
              hex(data_file({make_record(7, "张李", "男", 2000, 1, {90, 80, 70, 60})})))
        << locale;
}

TEST(LineEditor, EditsChineseTextCharacterByCharacter)
{
    check_editing_in_place("C.UTF-8", as_typed, as_typed);
    // The C locale's console is taken to be UTF-8 as well.
    check_editing_in_place("C", as_typed, as_typed);
}

TEST(LineEditor, EditsGbkTextCharacterByCharacterOnAGbkConsole)
{
    check_editing_in_place(GBK_LOCALE, gbk, utf8);
}

// Keys that are no text, each typed between the two letters of a name in the record form: the
// name is stored as AB, whatever the terminal sends for the key, and the B after it is kept.
// Under TERM=dumb the terminal reads the line itself and passes the key's bytes on: they are
// taken out of the line.
TEST(LineEditor, KeysThatAreNotTextNeverLandInAField)
{
    struct Case {
        const char* label;
        std::string_view key;
    } cases[] = {
        {"xterm's Left and Right", "\x1b[D\x1b[C"},
        {"Down with no later line", k::DOWN},
        {"xterm's F1, SS3", "\x1bOP"},
        {"xterm's F5", "\x1b[15~"},
        {"xterm's F12", "\x1b[24~"},
        {"Page Up and Page Down", "\x1b[5~\x1b[6~"},
        {"xterm's Ctrl-Shift-F1, CSI with parameters", "\x1b[1;6P"},
        {"Shift-F1 as SS3 with a parameter", "\x1bO2P"},
        {"Shift-F1 as SS3 with two parameters", "\x1bO1;2P"},
        {"the Linux console's F1", "\x1b[[A"},
        {"the Linux console's F5", "\x1b[[E"},
        {"rxvt's Shift-Del, ending in $", "\x1b[3$"},
        {"rxvt's Shift-Home", "\x1b[7$"},
        {"rxvt's Shift-F11", "\x1b[23$"},
        {"rxvt's Ctrl-F1, ending in ^", "\x1b[11^"},
        {"rxvt's Ctrl-Shift-F1, ending in @", "\x1b[23@"},
        {"rxvt's Shift-Left", "\x1b[d"},
        {"an unknown sequence with an intermediate byte", "\x1b[1 q"},
        {"an unknown sequence with intermediates and no parameter", "\x1b[!\"p"},
        {"Home and End, as xterm sends them", "\x1b[H\x1b[F"},
        {"Home and End, as the Linux console sends them", "\x1b[1~\x1b[4~"},
        {"Home and End, as rxvt sends them", "\x1b[7~\x1b[8~"},
        {"Home and End as SS3", "\x1bOH\x1bOF"},
    };
    for (const char* term : {"xterm", "dumb"}) {
        TempDir dir;
        PtyOptions options;
        options.term = term;
        PtySession session(dir, options);
        ASSERT_TRUE(session.wait_for(MENU_END)) << term;
        session.send("1");
        session.send(k::ENTER);
        ASSERT_TRUE(session.wait_for(on_terminal(START))) << term;
        session.send("1");
        session.send(k::ENTER);
        std::vector<StudentRecord> expected;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            ASSERT_TRUE(session.wait_for(on_terminal(fields_prompt(static_cast<int>(i + 1))))) << term << ": " << c.label;
            session.send(std::to_string(i + 1) + " A");
            session.send(c.key);
            session.send("B 男 2000 1");
            session.send(k::ENTER);
            ASSERT_TRUE(session.wait_for(on_terminal(scores_prompt(static_cast<int>(i + 1))))) << term << ": " << c.label;
            session.send("90 80 70 60");
            session.send(k::ENTER);
            ASSERT_TRUE(session.wait_for(on_terminal(CONTINUE))) << term << ": " << c.label;
            session.send(i + 1 < std::size(cases) ? "c" : "n");
            session.send(k::ENTER);
            expected.push_back(make_record(static_cast<std::int32_t>(i + 1), "AB", "男", 2000, 1, {90, 80, 70, 60}));
        }
        ASSERT_TRUE(session.wait_for(on_terminal(rename_question()))) << term;
        session.send(k::ENTER);
        ASSERT_TRUE(session.wait_for(MENU_END)) << term;
        session.send(k::CTRL_D);
        ASSERT_TRUE(session.wait_for_exit()) << term;
        std::vector<StudentRecord> stored = records_of(dir.read("Kavrel.dat"));
        ASSERT_EQ(stored.size(), expected.size()) << term;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(hex(record_bytes(stored[i])), hex(record_bytes(expected[i]))) << term << ": " << cases[i].label;
    }
}

// The number of bells in text.
long bells_in(std::string_view text)
{
    return std::count(text.begin(), text.end(), '\a');
}

// The editor holds a line to the terminal's own limit: at 4095 bytes a key that would take it
// further is refused with the bell, a character of several bytes as a whole (one bell for
// keys refused together), and editing goes on: Backspace takes the last byte back and the
// line is handed over.
TEST(LineEditor, AtTheLimitKeysAreRefusedWithTheBellAndEditingGoesOn)
{
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    PtySession session(dir);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send(std::string(4094, '0') + "2");  // 4095 bytes: the line is full
    session.idle(200);
    std::size_t full = session.output().size();
    session.send("3中");  // two keys past the limit in one paste, the second of three bytes
    session.settle();
    EXPECT_EQ(bells_in(session.output().substr(full)), 1) << "one bell for the keys refused together";
    EXPECT_EQ(bells_in(session.output().substr(0, full)), 0);
    session.send(k::BACKSPACE);
    session.send("2");
    session.send(k::ENTER);  // 4094 zeros and a 2: the listing
    ASSERT_TRUE(session.wait_for(PAUSE_PROMPT, 10000));
    ASSERT_TRUE(wait_for_key_mode(session));
    session.send("x");
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send(k::CTRL_D);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
    EXPECT_EQ(dir.read("Kavrel.dat"), ZHANG_FILE);
}

// 1 MiB pasted into a full line: each key is refused, but the bell rings at most once in
// 100 ms, so the terminal gets a few bytes, not one a key, and memory stays as it was (a bell
// a key would take 1 MiB).
TEST(LineEditor, AHugePasteIntoAFullLineRingsRarelyAndKeepsMemoryBounded)
{
    TempDir dir;
    PtySession session(dir);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send(std::string(4095, 'x'));  // the line is full
    session.settle();
    long before = session.peak_memory_kib();
    ASSERT_GT(before, 0);
    std::size_t full = session.output().size();
    auto start = std::chrono::steady_clock::now();
    session.send(std::string(1 << 20, 'y'));
    ASSERT_TRUE(session.settle(120000));
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long after = session.peak_memory_kib();
    std::size_t written = session.output().size() - full;
    EXPECT_LE(bells_in(session.output().substr(full)), 1 + static_cast<long>(seconds * 10)) << seconds << " s";
    EXPECT_LT(written, 4096 + static_cast<std::size_t>(seconds * 100)) << written << " bytes in " << seconds << " s";
    EXPECT_LT(after - before, 512) << before << " KiB before, " << after << " KiB after";
    session.send("\x15");  // Ctrl-U, then 0 leaves
    session.send("0");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
}

// The program in a window of tmux, which wraps its rows again when the window's width changes:
// keys go in with send-keys, and the screen is what capture-pane gives, its wrapped rows joined
// into the lines they were typed as, the rows gone up out of the window included.
class TmuxWindow {
public:
    TmuxWindow(const TempDir& dir, int columns, int rows)
        : socket_(dir.path() + "/tmux.socket"), written_(dir.path() + "/written")
    {
        const char* program = getenv("ROSTER_PROGRAM");
        tmux("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
             " 'cd " + dir.path() + " && exec env LC_ALL=C.UTF-8 LOCPATH=" + TEST_LOCALES +
             " TERM=screen INPUTRC=/dev/null " + (program != nullptr && *program ? program : ROSTER_BINARY) + "'");
        tmux("pipe-pane -o 'cat >> " + written_ + "'");
        std::string pid = output_of("display -p '#{pane_pid}'");
        program_ = pid.empty() ? -1 : std::stoi(pid);
    }
    ~TmuxWindow() { tmux("kill-server"); }
    TmuxWindow(const TmuxWindow&) = delete;
    TmuxWindow& operator=(const TmuxWindow&) = delete;

    void type(const std::string& text) { tmux("send-keys -l '" + text + "'"); }
    void press(const std::string& keys) { tmux("send-keys " + keys); }
    // Changes the window's width and waits until the program has drawn its line again for it
    // (bounded): a clearing to the screen's end more than before, and the program waiting in a
    // read of its terminal once more.
    void resize(int columns)
    {
        std::size_t clears = count_clears();
        tmux("resize-window -x " + std::to_string(columns));
        for (int waited = 0; waited < 3000; waited += 5) {
            if (count_clears() > clears && reading())
                return;
            usleep(5'000);
        }
        ADD_FAILURE() << "no drawing after the resize to " << columns;
    }

    // The lines, each without its trailing blanks, and no empty lines at the end.
    std::vector<std::string> lines() { return trimmed(output_of("capture-pane -p -J -S -")); }

    // The lines once they are the expected ones (bounded wait), as they are then.
    std::vector<std::string> settled_lines(const std::vector<std::string>& expected)
    {
        std::vector<std::string> now = lines();
        for (int waited = 0; now != expected && waited < 3000; waited += 20) {
            usleep(20'000);
            now = lines();
        }
        return now;
    }

    static std::vector<std::string> trimmed(std::string_view text)
    {
        std::vector<std::string> result;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = std::min(text.find('\n', start), text.size());
            std::string line(text.substr(start, end - start));
            line.erase(line.find_last_not_of(' ') + 1);
            result.push_back(line);
            start = end + 1;
        }
        while (!result.empty() && result.back().empty())
            result.pop_back();
        return result;
    }

private:
    std::string output_of(const std::string& command)
    {
        std::string text;
        FILE* out = popen(("tmux -S " + socket_ + " " + command + " 2>/dev/null").c_str(), "r");
        if (out == nullptr)
            return {};
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;)
            text.append(buffer, n);
        pclose(out);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    std::size_t count_clears()
    {
        std::ifstream in(written_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t count = 0;
        for (std::size_t at = 0; (at = bytes.find("\x1b[J", at)) != std::string::npos; ++at)
            ++count;
        return count;
    }

    // Blocked waiting for a key, as /proc/PID/syscall shows it.
    bool reading()
    {
        return waits_for_input(program_).value_or(false);
    }

    void tmux(const std::string& command)
    {
        std::string line = "tmux -S " + socket_ + " " + command + " >/dev/null 2>&1";
        if (std::system(line.c_str()) != 0 && command != "kill-server")
            ADD_FAILURE() << "failed: " << line;
    }

    std::string socket_;
    std::string written_;  // what the program wrote, as tmux's pipe-pane passes it on
    pid_t program_ = -1;
};

// 100 characters on rows of 40, the cursor 30 back from the end; then the window's width
// changes two or three times, each change drawn before the next, and X is typed: the screen
// holds the menu and the line as typed, without a row left over from a drawing before.
TEST(LineEditor, TheLineStaysWholeThroughResizesInTmux)
{
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs Debian's tmux";
    const std::vector<std::vector<int>> widths = {{30, 60}, {50, 60}, {60, 25, 45}};
    const std::string typed(100, 'a');
    std::vector<std::string> menu = TmuxWindow::trimmed(std::string_view(MAIN_MENU).substr(MAIN_MENU[0] == '\f'));
    for (const std::vector<int>& sequence : widths) {
        std::string label = "40";
        for (int width : sequence)
            label += " to " + std::to_string(width);
        TempDir dir;
        TmuxWindow window(dir, 40, 12);
        ASSERT_EQ(window.settled_lines(menu), menu) << label;
        window.type(typed);
        std::string lefts;
        for (int i = 0; i < 30; ++i)
            lefts += " Left";
        window.press(lefts);
        window.type("-");  // where the cursor is, seen on the screen
        std::vector<std::string> expected = menu;
        expected.push_back(typed.substr(0, 70) + "-" + typed.substr(70));
        ASSERT_EQ(window.settled_lines(expected), expected) << label;
        for (int width : sequence) {
            window.resize(width);
            EXPECT_EQ(window.settled_lines(expected), expected) << label << ", at " << width;
        }
        window.type("X");
        expected.back() = typed.substr(0, 70) + "-X" + typed.substr(70);
        EXPECT_EQ(window.settled_lines(expected), expected) << label;
    }
}

// The rows of a screen down to its last one that shows something.
std::vector<std::string> rows_shown(const Screen& screen)
{
    std::vector<std::string> rows = screen.rows();
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

// The rows that the given line takes on a terminal of that width.
std::vector<std::string> rows_of_line(const std::string& line, int columns, int rows)
{
    Screen alone(columns, rows);
    alone.feed(line);
    return rows_shown(alone);
}

// The bottom rows that a screen shows, as many as the given ones (all there are when fewer).
std::vector<std::string> bottom_rows(const Screen& screen, const std::vector<std::string>& like)
{
    std::vector<std::string> rows = rows_shown(screen);
    auto first = rows.size() > like.size() ? rows.end() - static_cast<std::ptrdiff_t>(like.size()) : rows.begin();
    return {first, rows.end()};
}

// A session on a terminal of 40 columns and 12 rows with 100 characters typed, the cursor
// taken 30 back from the end and a - typed there.
struct LongLineSession {
    static constexpr int ROWS = 12;
    static PtyOptions options()
    {
        PtyOptions options;
        options.columns = 40;
        options.rows = ROWS;
        return options;
    }
    const std::string typed = std::string(100, 'a');
    const std::string final_line = typed.substr(0, 70) + "-X" + typed.substr(70);  // once X is typed after the -
    TempDir dir;
    PtySession session{dir, options()};

    bool start()
    {
        if (!session.wait_for(MENU_END))
            return false;
        session.send(typed);
        for (int i = 0; i < 30; ++i)
            session.send(k::LEFT);
        session.send("-");
        return session.settle();
    }
};

// The same resizes on a terminal that keeps its rows as they are when its width changes (a
// model of xterm): the line's own rows, at the bottom of what is shown, are the line as typed
// at the last width, and the X typed after the changes goes in its place.
TEST(LineEditor, TheLineIsDrawnAgainThroughResizesOnATerminalThatKeepsItsRows)
{
    const std::vector<std::vector<unsigned short>> widths = {{30, 60}, {50, 60}, {60, 25, 45}};
    for (const std::vector<unsigned short>& sequence : widths) {
        std::string label = "40";
        for (int width : sequence)
            label += " to " + std::to_string(width);
        LongLineSession run;
        ASSERT_TRUE(run.start()) << label;
        PtySession& session = run.session;
        const PtyOptions options = LongLineSession::options();
        Screen screen(options.columns, options.rows);
        std::size_t fed = 0;
        for (unsigned short width : sequence) {
            screen.feed(std::string_view(session.output()).substr(fed));
            fed = session.output().size();
            screen.resize(width);
            ASSERT_TRUE(session.resize(width)) << label << ": no drawing at " << width;
        }
        session.send("X");
        session.settle();
        screen.feed(std::string_view(session.output()).substr(fed));
        EXPECT_EQ(screen.unknown_sequences(), "") << label;
        const std::vector<std::string> line_rows = rows_of_line(run.final_line, sequence.back(), options.rows);
        EXPECT_EQ(bottom_rows(screen, line_rows), line_rows)
            << label << ": the screen's rows " << testing::PrintToString(rows_shown(screen));
    }
}

// A key typed at any moment of a resize: before the program has heard of it, while it waits
// for the window's changes to stop, just as that wait ends, or after the line was drawn at the
// new width. On a terminal that keeps its rows, the line's rows at the bottom are then the
// line with the key in its place, laid out at the new width. The key is typed after the time
// given, counted from the change.
TEST(LineEditor, AKeyTypedAtAnyMomentOfAResizeIsDrawnInItsPlace)
{
    struct Moment {
        int after_ms;
        unsigned short width;
    };
    const Moment moments[] = {{0, 25}, {0, 60}, {20, 60}, {40, 25}, {48, 60}, {52, 25}, {60, 60}, {150, 25}};
    for (const Moment& moment : moments) {
        const std::string label = "X " + std::to_string(moment.after_ms) + " ms after 40 to " + std::to_string(moment.width);
        LongLineSession run;
        ASSERT_TRUE(run.start()) << label;
        PtySession& session = run.session;
        const PtyOptions options = LongLineSession::options();
        Screen screen(options.columns, options.rows);
        screen.feed(session.output());
        const std::size_t fed = session.output().size();
        screen.resize(moment.width);
        ASSERT_TRUE(session.change_width(moment.width)) << label;
        std::this_thread::sleep_for(std::chrono::milliseconds(moment.after_ms));
        session.send("X");
        ASSERT_TRUE(session.wait_for("X")) << label << ": X is not drawn";
        ASSERT_TRUE(session.settle()) << label;
        screen.feed(std::string_view(session.output()).substr(fed));
        EXPECT_EQ(screen.unknown_sequences(), "") << label;
        const std::vector<std::string> line_rows = rows_of_line(run.final_line, moment.width, options.rows);
        EXPECT_EQ(bottom_rows(screen, line_rows), line_rows)
            << label << ": the screen's rows " << testing::PrintToString(rows_shown(screen));
    }
}

// 7 opens the maintenance menu, 0 comes back, an empty line joins no history; then Up goes
// back over the lines typed before, Down forward again.
TEST(LineEditor, UpAndDownRecallEarlierNonEmptyLines)
{
    const std::string maintenance_end = last_line_of(MAINTENANCE_MENU);
    TempDir dir;
    PtySession session(dir);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send("7");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(maintenance_end));
    session.send("0");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send(k::ENTER);
    session.send(k::UP);
    session.send(k::UP);
    // An empty line leaves the cursor where it was, at the start of the row under the menu.
    std::vector<std::string> expected = screen_rows(lines_of(MAIN_MENU) + std::vector<std::string>{"7"});
    EXPECT_EQ(settled_screen(session, expected), expected) << "Up twice over the empty line: 7";
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(maintenance_end));
    session.send(k::UP);
    session.send(k::UP);
    session.send(k::DOWN);
    expected = screen_rows(lines_of(MAINTENANCE_MENU) + std::vector<std::string>{"7"});
    EXPECT_EQ(settled_screen(session, expected), expected) << "Up, Up, Down: the latest line, 7 again";
    session.send(k::BACKSPACE);
    session.send("0");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send(k::CTRL_D);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
}

// Entry 4 on two records, the answer 2: the prompt for the new name has no line break, and
// the editor takes it as its own prompt, so no redrawing of the name wipes or repeats it.
void check_new_name_prompt(const std::string& locale, std::string (*encode)(std::string_view),
                           std::string (*decode)(std::string_view))
{
    TempDir dir;
    dir.write("Kavrel.dat", data_file({li(), zhang()}));
    PtyOptions options;
    options.locale = locale;
    PtySession session(dir, options);
    ASSERT_TRUE(session.wait_for(MENU_END)) << locale;
    session.send("4");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(encode(on_terminal(SORT_QUESTION)))) << locale;
    session.send("2");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(encode(SAVE_AS_PROMPT))) << locale;
    std::vector<std::string> above = lines_of(MAIN_MENU + "4\n" + SORT_QUESTION + "2\n");

    struct Step {
        const char* label;
        std::vector<std::string> keys;
        std::string line;
    } steps[] = {
        {"Backspace at the start of the name", {std::string(k::BACKSPACE)}, SAVE_AS_PROMPT},
        {"a letter typed and taken back", {"x", std::string(k::BACKSPACE)}, SAVE_AS_PROMPT},
        {"a Chinese name", {encode("名单.dat")}, SAVE_AS_PROMPT + "名单.dat"},
        {"Home, then Backspace at the start", {std::string(k::HOME), std::string(k::BACKSPACE)}, SAVE_AS_PROMPT + "名单.dat"},
        {"Home, Delete, End, Left, Backspace",
         {std::string(k::HOME), std::string(k::DELETE), std::string(k::END), std::string(k::LEFT),
          std::string(k::BACKSPACE)},
         SAVE_AS_PROMPT + "单.dt"},
    };
    for (const Step& step : steps) {
        for (const std::string& keys : step.keys)
            session.send(keys);
        std::vector<std::string> expected = screen_rows(above + std::vector<std::string>{step.line});
        EXPECT_EQ(settled_screen(session, expected, decode), expected) << locale << ": " << step.label;
    }
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(encode(PAUSE_PROMPT))) << locale;
    EXPECT_EQ(hex(dir.read(encode("单.dt"))), hex(data_file({zhang(), li()}))) << locale;
    ASSERT_TRUE(wait_for_key_mode(session)) << locale;
    session.send("x");
    ASSERT_TRUE(session.wait_for(MENU_END)) << locale;
    session.send(k::CTRL_D);
    ASSERT_TRUE(session.wait_for_exit()) << locale;
    EXPECT_EQ(session.status(), 0) << locale;
}

TEST(LineEditor, TheNewFileNamePromptStaysWhileTheNameIsEdited)
{
    check_new_name_prompt("C.UTF-8", as_typed, as_typed);
}

TEST(LineEditor, TheNewFileNamePromptStaysOnAGbkConsole)
{
    check_new_name_prompt(GBK_LOCALE, gbk, utf8);
}

// On a terminal 20 columns wide the menu's answer wraps: a Chinese character that does not fit
// in the last column starts the next row, and edits in the middle draw both rows again.
TEST(LineEditor, ALineWiderThanTheTerminalWrapsAndIsEditedInPlace)
{
    PtyOptions options;
    options.columns = 20;
    TempDir dir;
    PtySession session(dir, options);
    ASSERT_TRUE(session.wait_for(MENU_END));
    // The screen a terminal shows with the line as typed after the menu.
    auto screen_with = [&](const std::string& line) {
        Screen screen(options.columns, options.rows);
        screen.feed(MENU_SCREEN + line);
        return screen.rows();
    };
    struct Step {
        const char* label;
        std::vector<std::string_view> keys;
        std::string line;
    } steps[] = {
        {"19 digits and two characters: 张 starts the second row", {"0123456789012345678张三"},
         "0123456789012345678张三"},
        {"Home, Delete: 张 moves up into the last two columns", {k::HOME, k::DELETE}, "123456789012345678张三"},
        {"Right over 18 digits, then ab: 张 goes down again",
         {"\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C",
          "ab"},
         "123456789012345678ab张三"},
        {"End, Backspace twice, Left, x", {k::END, k::BACKSPACE, k::BACKSPACE, k::LEFT, "x"}, "123456789012345678axb"},
    };
    for (const Step& step : steps) {
        for (std::string_view keys : step.keys)
            session.send(keys);
        std::vector<std::string> expected = screen_with(step.line);
        EXPECT_EQ(settled_screen(session, expected, nullptr, options), expected) << step.label;
    }
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(MENU_END)) << "no number: the menu is drawn again";
    session.send(k::CTRL_D);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
    EXPECT_TRUE(same_settings(session.settings(), session.original_settings()));
}

// Ctrl-Z while a line is edited stops the program with the terminal as it was; when it goes
// on, the editor takes its mode again and draws the line, which is still being edited.
TEST(LineEditor, CtrlZWhileEditingGivesTheTerminalBackAndDrawsTheLineAgain)
{
    TempDir dir;
    PtyOptions options;
    options.job_control = true;
    PtySession session(dir, options);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send("8");
    session.send("\x1a");
    ASSERT_TRUE(session.wait_for_stop()) << "Ctrl-Z did not stop the program";
    EXPECT_TRUE(same_settings(session.settings(), session.original_settings()))
        << "while stopped: " << describe_settings(session.settings());
    std::string before = session.output();
    kill(-session.foreground_job(), SIGCONT);
    ASSERT_TRUE(wait_for_key_mode(session)) << "after SIGCONT: " << describe_settings(session.settings());
    std::vector<std::string> expected = screen_rows(lines_of(MAIN_MENU) + std::vector<std::string>{"8"});
    EXPECT_EQ(settled_screen(session, expected), expected);
    EXPECT_NE(session.output(), before) << "the line was not drawn again";
    session.send(k::BACKSPACE);
    session.send("0");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
    EXPECT_TRUE(same_settings(session.settings(), session.original_settings()));
}

// Ctrl-C ends the program at once, by the signal, with the terminal as it was before.
TEST(TerminalExit, CtrlCRestoresTheTerminal)
{
    struct Case {
        const char* label;
        std::vector<std::string_view> keys;  // from the main menu to the wait that Ctrl-C ends
        std::string waiting_for;
    } cases[] = {
        {"during the pause", {"2", k::ENTER}, PAUSE_PROMPT},
        {"during a read, with a line half typed", {"1", k::ENTER, "张三"}, on_terminal(START) + "张三"},
        {"at the new file name", {"4", k::ENTER, "2", k::ENTER}, SAVE_AS_PROMPT},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        PtySession session(dir);
        ASSERT_TRUE(session.wait_for(MENU_END)) << c.label;
        for (std::string_view keys : c.keys)
            session.send(keys);
        ASSERT_TRUE(session.wait_for(c.waiting_for)) << c.label;
        if (c.waiting_for == PAUSE_PROMPT) {
            ASSERT_TRUE(wait_for_key_mode(session)) << c.label;
        }
        session.send(k::CTRL_C);
        ASSERT_TRUE(session.wait_for_exit(2000)) << c.label;
        EXPECT_EQ(session.signal(), SIGINT) << c.label;
        // The key echoed after what was shown, and the row ended, as a shell's line editor does.
        EXPECT_TRUE(session.output().ends_with(c.waiting_for + "^C\r\n")) << c.label << ": " << hex(session.output());
        EXPECT_TRUE(same_settings(session.settings(), session.original_settings()))
            << c.label << ": " << describe_settings(session.settings());
        EXPECT_EQ(dir.read("Kavrel.dat"), ZHANG_FILE) << c.label;
    }
}

// Every other way out puts the terminal back too: an exception of any type that reaches main,
// abort and std::terminate, each forced by the fault build's plan at a wait for a key, in the
// line editor (a key typed, the next awaited) and in the pause. The program ends by SIGABRT,
// std::terminate naming the exception after the output so far.
TEST(TerminalExit, EveryOtherWayOutRestoresTheTerminal)
{
    struct Case {
        const char* action;
        bool in_pause;
        std::string told;  // on standard error
    } cases[] = {
        {"throw_bad_alloc", false, "std::bad_alloc"},
        {"throw_bad_alloc", true, "std::bad_alloc"},
        {"throw_error", false, "a planned failure at key"},
        {"throw_other", false, "PlannedThrow"},
        {"abort", false, ""},
        {"abort", true, ""},
        {"terminate", true, ""},
    };
    for (const Case& c : cases) {
        std::string label = std::string(c.action) + (c.in_pause ? " in the pause" : " in the line editor");
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        PtyOptions options;
        // The menu's line editor reads "2" and Enter one key at a time; the pause reads next.
        options.environment = {std::string("ROSTER_FAULTS=key:") + (c.in_pause ? "3=" : "2=") + c.action};
        PtySession session(dir, options);
        ASSERT_TRUE(session.wait_for(MENU_END)) << label;
        session.send("2");
        if (c.in_pause) {
            ASSERT_TRUE(session.wait_for("2")) << label;
            session.send(k::ENTER);
            EXPECT_TRUE(session.wait_for(PAUSE_PROMPT)) << label;
        }
        ASSERT_TRUE(session.wait_for_exit(2000)) << label;
        EXPECT_EQ(session.signal(), SIGABRT) << label;
        EXPECT_TRUE(same_settings(session.settings(), session.original_settings()))
            << label << ": " << describe_settings(session.settings());
        EXPECT_NE(session.output().find(c.told), std::string::npos) << label << ": " << session.output();
        EXPECT_EQ(dir.read("Kavrel.dat"), ZHANG_FILE) << label;
    }
}

// Ctrl-D on an empty line is the end of input; on a line with text it deletes nothing there.
TEST(TerminalExit, CtrlDOnAnEmptyLineEndsTheInput)
{
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    PtySession session(dir);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send("8");
    session.send(k::CTRL_D);  // nothing to delete at the end of the line: the bell
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(MENU_END)) << "8 and Ctrl-D: the menu is drawn again";
    session.send("4");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(on_terminal(SORT_QUESTION)));
    session.send("2");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(SAVE_AS_PROMPT));
    session.send(k::CTRL_D);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
    // The prompt's line is ended, so the shell's prompt comes on a line of its own.
    EXPECT_EQ(session.output(), MENU_SCREEN + "8\a\r\n" + MENU_SCREEN + "4\r\n" +
                                    on_terminal(SORT_QUESTION) + "2\r\n" + SAVE_AS_PROMPT + "\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Kavrel.dat"});
    EXPECT_TRUE(same_settings(session.settings(), session.original_settings()));
}

// The screen once it shows what expected shows (bounded wait), as the terminal has it; a GBK
// console's output is read as GBK.
Screen settled(PtySession& session, const Screen& expected, const PtyOptions& options)
{
    for (int waited = 0;; waited += 50) {
        if (waited == 0)
            session.settle();
        else
            session.idle(50);
        Screen screen(options.columns, options.rows);
        try {
            screen.feed(options.locale == GBK_LOCALE ? utf8(session.output()) : session.output());
        } catch (const std::exception&) {
            if (waited < 2000)
                continue;  // the output so far ends inside a character
        }
        if (screen.rows() == expected.rows() || waited >= 2000) {
            EXPECT_EQ(screen.unknown_sequences(), "") << "the screen model does not know these";
            return screen;
        }
    }
}

// What copying the whole screen gives, without the empty lines at its end.
std::vector<std::string> text_lines(const Screen& screen)
{
    std::vector<std::string> lines = screen.lines();
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Keys of the editor beyond those of pty_session.h, as xterm sends them.
namespace more_keys {
const std::string ALT_RIGHT_RXVT = "\x1b\x1b[C";  // Escape, then Right
const std::string ALT_RIGHT = "\x1b[1;3C";
const std::string CTRL_LEFT = "\x1b[1;5D";
const std::string CTRL_RIGHT = "\x1b[1;5C";
const std::string ALT_B = "\x1b" "b";
const std::string ALT_F = "\x1b" "f";
const std::string ALT_BACKSPACE = "\x1b\x7f";
const std::string CTRL_T = "\x14";
const std::string CTRL_V = "\x16";
const std::string CTRL_W = "\x17";
const std::string CTRL_Y = "\x19";
const std::string UNDO = "\x1f";  // Ctrl-_
// Not keys: a pause longer than the wait after which Escape is a key of its own, and a
// shorter one, as a slow link may put in the middle of a key.
const std::string GAP = "(gap)";
const std::string SLOW_LINK = "(150 ms)";
}  // namespace more_keys

// One fault of the line editor met at a real terminal beside Readline: the keys typed at the
// sort's new-name prompt (each sent as one write, as a terminal sends a key or a paste), what
// the prompt's line then shows after the prompt, and the name the file is saved under, which
// is the line the program received; none for a line that GBK cannot store, which is refused
// and typed again.
struct EditCase {
    const char* label;
    std::vector<std::string> keys;
    std::string shown;
    std::string received;
    PtyOptions options = {};
};

PtyOptions with_columns(unsigned short columns)
{
    PtyOptions options;
    options.columns = columns;
    return options;
}

PtyOptions with_term(const char* term)
{
    PtyOptions options;
    options.term = term;
    return options;
}

// stty erase '#' kill '@' werase ^X: the characters of the oldest terminals, and one that
// means nothing to the editor otherwise.
PtyOptions with_own_editing_characters()
{
    PtyOptions options;
    options.control_characters = {{VERASE, '#'}, {VKILL, '@'}, {VWERASE, 0x18}};
    return options;
}

void check_edit_case(const EditCase& c)
{
    const PtyOptions& options = c.options;
    const bool dumb = options.term == "dumb";
    std::string (*encode)(std::string_view) = options.locale == GBK_LOCALE ? gbk : as_typed;
    TempDir dir;
    dir.write("Kavrel.dat", data_file({li(), zhang()}));
    PtySession session(dir, options);
    ASSERT_TRUE(session.wait_for(encode(MENU_END))) << c.label;
    session.send("4");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(encode(on_terminal(SORT_QUESTION)))) << c.label;
    session.send("2");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for(encode(SAVE_AS_PROMPT))) << c.label;
    for (const std::string& keys : c.keys) {
        if (keys == more_keys::GAP)
            session.idle(600);
        else if (keys == more_keys::SLOW_LINK)
            session.idle(150);
        else
            session.send(encode(keys));
    }
    // The screen that the same dialogue shows when written out plainly, in one go.
    Screen plain(options.columns, options.rows);
    plain.feed((dumb ? std::string("\f") : XTERM_CLEAR) + MENU + "4\r\n" + on_terminal(SORT_QUESTION) + "2\r\n" +
               SAVE_AS_PROMPT + c.shown);
    Screen screen = settled(session, plain, options);
    EXPECT_EQ(screen.rows(), plain.rows()) << c.label;
    EXPECT_EQ(text_lines(screen), text_lines(plain)) << c.label << ": the line's rows are one line to the terminal";
    if (dumb) {
        EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << c.label << ": no escape sequence";
        EXPECT_TRUE(same_settings(session.settings(), session.original_settings()))
            << c.label << ": the terminal's settings are left as they are: " << describe_settings(session.settings());
    }
    session.send(k::ENTER);
    std::string received = encode(c.received);
    if (received.empty()) {
        ASSERT_TRUE(session.wait_for(encode(on_terminal(LINE_REFUSED)))) << c.label;
        received = "typed again";
        session.send(received);
        session.send(k::ENTER);
    }
    ASSERT_TRUE(session.wait_for(encode(PAUSE_PROMPT))) << c.label;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavrel.dat", received})) << c.label;
    EXPECT_EQ(hex(dir.read(received)), hex(data_file({zhang(), li()}))) << c.label;
    ASSERT_TRUE(wait_for_key_mode(session)) << c.label;
    session.send("x");
    ASSERT_TRUE(session.wait_for(encode(MENU_END))) << c.label;
    session.send(k::CTRL_D);
    ASSERT_TRUE(session.wait_for_exit()) << c.label;
    EXPECT_EQ(session.status(), 0) << c.label;
    EXPECT_TRUE(same_settings(session.settings(), session.original_settings())) << c.label;
}

PtyOptions on_a_gbk_console()
{
    PtyOptions options;
    options.locale = GBK_LOCALE;
    return options;
}

TEST(LineEditor, KeysAsPeopleExpectThemFromReadline)
{
    using namespace more_keys;
    const std::string HOME(k::HOME), LEFT(k::LEFT), RIGHT(k::RIGHT), END(k::END), BACKSPACE(k::BACKSPACE);
    const EditCase cases[] = {
        // Escape and Alt never type text.
        {"Esc then Right (rxvt's Alt-Right): a word to the right", {"张三", HOME, ALT_RIGHT_RXVT, "x"}, "张三x", "张三x"},
        {"xterm's Alt-Right: a word to the right", {"ab cd", HOME, ALT_RIGHT, "x"}, "abx cd", "abx cd"},
        {"sequences without a meaning here, short or overlong, are dropped whole",
         {"a", "\x1b[99;99~", "\x1b[1;2P", "\x1bOq", "\x1b[" + std::string(300, '1') + "~", "b"}, "ab", "ab"},
        // Words, kills, yank, undo, transpose.
        {"Ctrl-W kills back to a blank", {"ab cd-ef", CTRL_W, "x"}, "ab x", "ab x"},
        {"Alt-Backspace kills back a word", {"ab cd-ef", ALT_BACKSPACE, "x"}, "ab cd-x", "ab cd-x"},
        {"Alt-B and Alt-F move by words", {"ab cd", ALT_B, ALT_B, "x", ALT_F, ALT_F, "y"}, "xab cdy", "xab cdy"},
        {"Ctrl-Left and Ctrl-Right move by words", {"ab cd", CTRL_LEFT, "x", CTRL_RIGHT, "y"}, "ab xcdy", "ab xcdy"},
        {"a run of Chinese characters is a word", {"张三 李四", CTRL_LEFT, "x"}, "张三 x李四", "张三 x李四"},
        {"on a GBK console too, and full-width punctuation is none", {"张三，李四", CTRL_LEFT, "x", ALT_B, ALT_B, "y"},
         "y张三，x李四", "y张三，x李四", on_a_gbk_console()},
        {"Ctrl-Y yanks the last kill", {"ab cd", CTRL_W, HOME, CTRL_Y}, "cdab ", "cdab "},
        {"Ctrl-_ undoes by command", {"ab cd", CTRL_W, "ef", UNDO, UNDO}, "ab cd", "ab cd"},
        {"Ctrl-_ undoes a run of typed characters as one step", {"ab", LEFT, "xy", UNDO}, "ab", "ab"},
        {"Ctrl-T at the end swaps the last two", {"abc", CTRL_T}, "acb", "acb"},
        {"Ctrl-T inside swaps and goes on", {"abc", HOME, RIGHT, CTRL_T}, "bac", "bac"},
        {"stty erase, kill and werase are honoured", {"ab#c", " x@yz", " w1 w2", "\x18", "3"}, "yz w1 3", "yz w1 3",
         with_own_editing_characters()},
        // A terminal without cursor movement: the terminal's own canonical mode reads the line.
        {"TERM=dumb: a plain line, the terminal's own erase", {"ab", BACKSPACE, "c"}, "ac", "ac", with_term("dumb")},
        // 42 columns of prompt on rows of 50: eight columns left for the name on the first row.
        {"a full row is left to the terminal's own wrap", {"abcdefgh", "ij"}, "abcdefghij", "abcdefghij",
         with_columns(50)},
        {"typing in the middle of a wrapped line", {"abcdefghij", HOME, "x", RIGHT, "y"}, "xaybcdefghij",
         "xaybcdefghij", with_columns(50)},
        {"a wide character that does not fit starts the next row", {"abcdefg", "中", LEFT, "x"}, "abcdefgx中",
         "abcdefgx中", with_columns(50)},
        // Widths as the C library gives them.
        {"emoji that draw two columns", {"⌚⚡☕🚀🫠", HOME, RIGHT, "y", END, "z"}, "⌚y⚡☕🚀🫠z", ""},
        {"U+1F321 draws one column", {"🌡🌡", LEFT, "x", END, "y"}, "🌡x🌡y", ""},
        {"the cursor moves over a letter and its combining mark as one", {"ae\u0301", LEFT, "x"}, "axe\u0301", ""},
        {"Backspace takes a letter with its mark", {"ae\u0301b", LEFT, BACKSPACE}, "ab", "ab"},
        {"a mark of another script takes no column", {"क\u0951b", LEFT, LEFT, "x", END, "y"}, "xक\u0951by", ""},
        {"Ctrl-V quotes one whole character", {"a", CTRL_V + "中", "b"}, "a中b", "a中b"},
    };
    for (const EditCase& c : cases)
        check_edit_case(c);
}

// What depends on the time between bytes: Escape alone is a key of its own once the wait for
// the rest of a sequence has run out.
TEST(LineEditor, KeysThatDependOnTheTimeBetweenTheirBytes)
{
    using namespace more_keys;
    const EditCase cases[] = {
        {"Esc alone, then a gap: a key of its own that does nothing", {"ab", "\x1b", GAP, "c"}, "abc", "abc"},
        {"Left with its bytes 150 ms apart over a slow link", {"ab", "\x1b", SLOW_LINK, "[D", "c"}, "acb", "acb"},
        {"F5 split after its parameter", {"ab", "\x1b[15", SLOW_LINK, "~c"}, "abc", "abc"},
        {"Alt-B split after its Escape", {"ab cd", "\x1b", SLOW_LINK, "b", "x"}, "ab xcd", "ab xcd"},
        {"the Linux console's F1 split before its last byte", {"ab", "\x1b[[", SLOW_LINK, "A", "c"}, "abc", "abc"},
    };
    for (const EditCase& c : cases)
        check_edit_case(c);
}

// Ctrl-C in the middle of a line: ^C after the line and the row ended, as shells do, before
// the program goes with the terminal restored.
TEST(LineEditor, CtrlCShowsItselfAndEndsTheRow)
{
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    PtyOptions options;
    options.columns = 20;
    PtySession session(dir, options);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send("0123456789012345678张三");  // two rows; the cursor ends on the second
    session.send(k::HOME);
    session.send(k::CTRL_C);
    ASSERT_TRUE(session.wait_for_exit(2000));
    EXPECT_EQ(session.signal(), SIGINT);
    Screen plain(options.columns, options.rows);
    plain.feed(MENU_SCREEN + "0123456789012345678张三^C\r\n");
    Screen screen(options.columns, options.rows);
    screen.feed(session.output());
    EXPECT_EQ(screen.rows(), plain.rows());
    EXPECT_TRUE(session.output().ends_with("^C\r\n")) << session.output();
    EXPECT_TRUE(same_settings(session.settings(), session.original_settings()));
}

// 1,000 characters pasted at Home of 12345: one drawing once the paste is in, or at most what
// each insertion changes; never the whole line for each character.
TEST(LineEditor, APasteInTheMiddleWritesAtMostSixteenBytesACharacter)
{
    TempDir dir;
    PtySession session(dir);
    ASSERT_TRUE(session.wait_for(MENU_END));
    session.send("12345");
    session.send(k::HOME);
    session.idle(200);
    std::size_t before = session.output().size();
    const std::string pasted(1000, '7');
    session.send(pasted);
    Screen plain(100, 40);
    plain.feed(MENU_SCREEN + pasted + "12345");
    Screen screen = settled(session, plain, {});
    EXPECT_EQ(screen.rows(), plain.rows());
    EXPECT_EQ(text_lines(screen), text_lines(plain));
    std::size_t written = session.output().size() - before;
    EXPECT_LE(written, 16 * pasted.size()) << written << " bytes";
    session.send(k::END);
    session.send("\x15");  // Ctrl-U, then 0 leaves
    session.send("0");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
}

// A key at Home of a line of 2,000 characters on rows of 80: where the terminal can insert and
// delete columns (xterm-256color), the rest of the line is moved along by the terminal, and
// only the cells that move over each later row's start are written again: at most 16 bytes a
// row, not the 2,000 characters again. Where it cannot (vt100), the line is drawn again from
// the key on. Either way the screen shows the line as typed.
TEST(LineEditor, AKeyAtTheStartOfALongLineCostsBytesInProportionToItsRows)
{
    struct Case {
        const char* label;
        const char* term;
        std::string key;
        std::string shown;
        std::size_t most_bytes;
    };
    std::string line;
    while (line.size() < 2000)
        line += "0123456789";
    const Case cases[] = {
        {"a letter typed, xterm-256color", "xterm-256color", "x", "x" + line, 1 + 16 * 25},
        {"a wide character typed", "xterm-256color", "中", "中" + line, 3 + 16 * 25},
        {"Delete", "xterm-256color", std::string(k::DELETE), line.substr(1), 16 * 25},
        {"Backspace after the first character", "xterm-256color", std::string(k::RIGHT) + std::string(k::BACKSPACE),
         line.substr(1), 16 * 25},
        {"a letter typed, vt100: the line drawn again", "vt100", "x", "x" + line, 4000},
    };
    for (const Case& c : cases) {
        TempDir dir;
        PtyOptions options;
        options.term = c.term;
        options.columns = 80;
        PtySession session(dir, options);
        ASSERT_TRUE(session.wait_for(MENU_END)) << c.label;
        session.send(line);
        session.send(k::HOME);
        session.settle();
        std::size_t before = session.output().size();
        session.send(c.key);
        Screen plain(options.columns, options.rows);
        plain.feed(MENU_SCREEN + c.shown);
        Screen screen = settled(session, plain, options);
        std::size_t written = session.output().size() - before;
        EXPECT_EQ(screen.rows(), plain.rows()) << c.label;
        EXPECT_EQ(text_lines(screen), text_lines(plain)) << c.label;
        EXPECT_LE(written, c.most_bytes) << c.label << ": " << written << " bytes";
        session.send(k::END);
        session.send("\x15");  // Ctrl-U, then 0 leaves
        session.send("0");
        session.send(k::ENTER);
        ASSERT_TRUE(session.wait_for_exit()) << c.label;
        EXPECT_EQ(session.status(), 0) << c.label;
    }
}

// Edit scripts drawn at random (fixed seeds) at narrow widths, where every line runs over
// several rows and wide characters meet the rows' ends: letters and Chinese characters typed,
// the cursor moved, characters deleted on either side, each key sent on its own. The screen
// shows the line as typed after each script, with the terminal's insert and delete of
// characters (xterm) and without them (vt100).
TEST(LineEditor, RandomEditsAtNarrowWidthsShowTheLineAsTyped)
{
    const std::vector<std::string> typed = {"a", "b", "c", "中", "文"};
    for (const char* term : {"xterm", "vt100"}) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::mt19937 random(seed);
            PtyOptions options;
            options.term = term;
            options.columns = static_cast<unsigned short>(11 + random() % 13);
            std::vector<std::string> line;  // one character a place
            std::size_t cursor = 0;
            std::string label = std::string(term) + ", seed " + std::to_string(seed) + ", " +
                                std::to_string(options.columns) + " columns:";
            TempDir dir;
            PtySession session(dir, options);
            ASSERT_TRUE(session.wait_for(MENU_END)) << label;
            for (int step = 0; step < 40; ++step) {
                auto choice = random() % 10;
                std::string key;
                if (choice < 5) {
                    key = typed[random() % typed.size()];
                    line.insert(line.begin() + static_cast<std::ptrdiff_t>(cursor++), key);
                } else if (choice == 5) {
                    key = k::LEFT;
                    cursor -= cursor > 0;
                } else if (choice == 6) {
                    key = k::RIGHT;
                    cursor += cursor < line.size();
                } else if (choice == 7) {
                    key = random() % 2 ? k::HOME : k::END;
                    cursor = key == k::HOME ? 0 : line.size();
                } else if (choice == 8 && cursor > 0) {
                    key = k::BACKSPACE;
                    line.erase(line.begin() + static_cast<std::ptrdiff_t>(--cursor));
                } else if (cursor < line.size()) {
                    key = k::DELETE;
                    line.erase(line.begin() + static_cast<std::ptrdiff_t>(cursor));
                } else {
                    continue;
                }
                label += " " + (key[0] == '\x1b' ? hex(key) : key == k::BACKSPACE ? "BS" : key);
                session.send(key);
            }
            std::string shown;
            for (const std::string& character : line)
                shown += character;
            Screen plain(options.columns, options.rows);
            plain.feed((std::string(term) == "xterm" ? XTERM_CLEAR : std::string("\x1b[H\x1b[J")) + MENU + shown);
            Screen screen = settled(session, plain, options);
            EXPECT_EQ(screen.rows(), plain.rows()) << label;
            EXPECT_EQ(text_lines(screen), text_lines(plain)) << label;
        }
    }
}

// ESC [ and a million parameter bytes at the main menu: the program's memory stays as it was,
// and the sequence is dropped whole once its final byte comes. A shorter one goes first, so
// that what a first long key costs once (under AddressSanitizer, about 2 MiB of its own) is
// already counted.
TEST(LineEditor, MemoryStaysBoundedWhileEscapeParametersArrive)
{
    TempDir dir;
    PtySession session(dir);
    ASSERT_TRUE(session.wait_for(MENU_END));
    long before = 0;
    for (std::size_t parameters : {100'000u, 1'000'000u}) {
        before = session.peak_memory_kib();
        ASSERT_GT(before, 0);
        session.send("\x1b[" + std::string(parameters, '1'));
        session.send("x8");  // the final byte, then an answer that is no entry: the menu again
        session.send(k::ENTER);
        ASSERT_TRUE(session.wait_for(MENU_END, 60000)) << "the 8 after the sequence was lost";
    }
    long after = session.peak_memory_kib();
    session.send("0");
    session.send(k::ENTER);
    ASSERT_TRUE(session.wait_for_exit());
    EXPECT_EQ(session.status(), 0);
    EXPECT_LT(after - before, 256) << before << " KiB before, " << after << " KiB after";
}

}  // namespace
