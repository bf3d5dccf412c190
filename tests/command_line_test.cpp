// The command line as GNU tools read it: what each argument list prints on standard output
// and standard error, the exit status, and what it leaves in the folder. The option reading
// itself (getopt_long's answers) is tested in process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <tuple>

#include "harness.h"
#include "platform/command_options.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;

namespace {

// ROSTER_VERSION is joined at run time through a std::string on the left, and the newline belongs
// to the expected output.
const std::string VERSION = std::string("roster ") + ROSTER_VERSION + "\n";
// The last number is the mean of the four before it: (85.5 + 90 + 78 + 88.5) / 4 = 85.5 here, and
// (60 + 70 + 80 + 90) / 4 = 75 for 李四. The texts serve both ways, as what an export must print and
// as what an import is given, so they pair with ZHANG_FILE and data_file({li()}) byte for byte.
// Rows end in CR LF.
const std::string ZHANG_CSV = screens::CSV_HEADER + "1001,张三,男,2003,5,85.5,90,78,88.5,85.5\r\n";
const std::string LI_CSV = screens::CSV_HEADER + "1002,李四,女,2004,11,60,70,80,90,75\r\n";
// The UTF-8 byte order mark. With --bom it is expected once, ahead of the header; without it the
// output starts at the header itself.
const std::string BOM = "\xef\xbb\xbf";

// A usage error as GNU tools tell one: the line that names the word, then where to look.
std::string usage_error(const std::string& message)
{
    // The hint goes with the usage errors, which end with status 2. Failures on files and streams,
    // which end with status 1, are expected without it.
    return message + screens::HELP_HINT;
}

// One row of the table below: the words after the program's name, and the exact bytes expected on
// both streams. In that table status is 0 with an empty err, or 2 with an empty out.
struct CommandCase {
    const char* label;
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
    int status;
};

// Run in a folder that holds Kavrel.dat (张三) and 班级.dat (李四), with "0" as the input;
// none of these changes a file.
TEST(CommandLine, EachArgumentListGivesItsOutputAndStatus)
{
    // Rows that look alike differ in one rule. "--export" fits only --export-csv and is accepted,
    // while "--re" fits --report and --replace and is refused. --help wins over an unknown option
    // before it and over an operand after it. Of two errors the first on the line is told:
    // "--bom=1" "-x" names --bom=1. A repeated --bom is accepted, but a repeated option that
    // carries a file is refused even when both name the same file.
    const CommandCase cases[] = {
        {"no argument: the menus, left with 0", {}, screens::MAIN_MENU, "", 0},
        {"only \"--\": the menus too", {"--"}, screens::MAIN_MENU, "", 0},
        {"--help", {"--help"}, screens::USAGE, "", 0},
        {"--version", {"--version"}, VERSION, "", 0},
        {"--help before --version: the first wins", {"--help", "--version"}, screens::USAGE, "", 0},
        {"--version before --help", {"--version", "--help"}, VERSION, "", 0},
        {"--help after an action", {"--export-csv", "--help"}, screens::USAGE, "", 0},
        {"--help beside an operand", {"--help", "extra"}, screens::USAGE, "", 0},
        {"--help beside an unknown option", {"-x", "--help"}, screens::USAGE, "", 0},
        {"a prefix of --version", {"--vers"}, VERSION, "", 0},
        {"a prefix of --export-csv", {"--export"}, ZHANG_CSV, "", 0},
        {"--export-csv=FILE", {"--export-csv=班级.dat"}, LI_CSV, "", 0},
        {"the file as the next word", {"--export-csv", "班级.dat"}, LI_CSV, "", 0},
        {"an option of the export before it", {"--bom", "--export-csv"}, BOM + ZHANG_CSV, "", 0},
        {"the file before the option", {"班级.dat", "--export-csv"}, LI_CSV, "", 0},
        {"--output - is standard output", {"--export-csv", "--output", "-"}, ZHANG_CSV, "", 0},
        {"--output=-", {"--export-csv", "--output=-", "--bom"}, BOM + ZHANG_CSV, "", 0},
        {"an unknown option", {"-x"}, "", usage_error(screens::unknown_option("-x")), 2},
        {"an unknown long option", {"--exports"}, "", usage_error(screens::unknown_option("--exports")), 2},
        {"an argument typed in Chinese", {"--帮助"}, "", usage_error(screens::unknown_option("--帮助")), 2},
        {"a short option typed in Chinese", {"-帮助"}, "", usage_error(screens::unknown_option("-帮助")), 2},
        {"after \"--\" an option is a file name", {"--", "--help"}, "",
         usage_error(screens::extra_argument("--help")), 2},
        {"a name without an option", {"Kavrel.dat"}, "", usage_error(screens::extra_argument("Kavrel.dat")), 2},
        {"two files to export", {"--export-csv", "a.dat", "b.dat"}, "", usage_error(screens::extra_argument("b.dat")), 2},
        {"=FILE and a file", {"--export-csv=a.dat", "b.dat"}, "", usage_error(screens::extra_argument("b.dat")), 2},
        {"a value for an option that takes none", {"--export-csv", "--bom=yes"}, "",
         usage_error(screens::option_error("--bom=yes", screens::TAKES_NO_VALUE)), 2},
        {"--output without its file", {"--export-csv", "--output"}, "",
         usage_error(screens::option_error("--output", screens::NEEDS_FILE)), 2},
        {"an option of the export alone", {"--bom"}, "",
         usage_error(screens::option_error("--bom", screens::ONLY_FOR_EXPORT)), 2},
        {"an option of the import on the export", {"--export-csv", "--replace"}, "",
         usage_error(screens::option_error("--replace", screens::ONLY_FOR_IMPORT)), 2},
        {"--output on the import", {"--import-csv", "t.csv", "--output", "o.csv"}, "",
         usage_error(screens::option_error("--output", screens::ONLY_FOR_EXPORT)), 2},
        {"export and import at once", {"--export-csv", "--import-csv", "t.csv"}, "",
         usage_error(screens::option_error("--import-csv", screens::NOT_WITH_EXPORT)), 2},
        {"an import without its file", {"--import-csv", "--replace"}, "", usage_error(screens::IMPORT_NEEDS_FILE), 2},
        {"--re: the options it could be, in the usage's order", {"--re"}, "",
         usage_error(screens::option_error("--re", screens::ambiguous("“--report”“--replace”"))), 2},
        {"--rep=x: the name before \"=\" is what is ambiguous", {"--import-csv", "t.csv", "--rep=x"}, "",
         usage_error(screens::option_error("--rep=x", screens::ambiguous("“--report”“--replace”"))), 2},
        {"--h: --help or --html, so no help", {"--h"}, "",
         usage_error(screens::option_error("--h", screens::ambiguous("“--help”“--html”"))), 2},
        {"--output given twice", {"--export-csv", "--output", "a.csv", "--out=b.csv"}, "",
         usage_error(screens::option_error("--out=b.csv", screens::given_twice("--output"))), 2},
        {"--html given twice, the same file", {"--report", "--html=p.html", "--html", "p.html"}, "",
         usage_error(screens::option_error("--html", screens::given_twice("--html"))), 2},
        {"an action's file given twice with \"=\"", {"--export-csv=a.dat", "--export=b.dat"}, "",
         usage_error(screens::option_error("--export=b.dat", screens::given_twice("--export-csv"))), 2},
        {"a flag given twice is no error", {"--bom", "--export-csv", "--bom"}, BOM + ZHANG_CSV, "", 0},
        {"--html on the export", {"--export-csv", "--html", "p.html"}, "",
         usage_error(screens::option_error("--html", screens::ONLY_FOR_REPORT)), 2},
        {"--html without its file", {"--report", "--html"}, "",
         usage_error(screens::option_error("--html", screens::NEEDS_FILE)), 2},
        {"--title on the export", {"--export-csv", "--title", "二班"}, "",
         usage_error(screens::option_error("--title", screens::ONLY_FOR_REPORT)), 2},
        {"--title without its title", {"--report", "--title"}, "",
         usage_error(screens::option_error("--title", screens::NEEDS_TITLE)), 2},
        {"export and report at once", {"--export-csv", "--report"}, "",
         usage_error(screens::option_error("--report", screens::NOT_WITH_EXPORT)), 2},
        {"the first of several errors", {"--bom=1", "-x"}, "",
         usage_error(screens::option_error("--bom=1", screens::TAKES_NO_VALUE)), 2},
    };
    // Each case gets a folder of its own, so nothing one case leaves can change the result of the
    // next.
    for (const CommandCase& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        // This file holds another student than Kavrel.dat, so the output shows which file was
        // read: 张三 when no file is named, 李四 when 班级.dat is.
        dir.write("班级.dat", data_file({li()}));
        RunOptions options;
        options.arguments = c.arguments;
        // The "0" is for the two cases that open the menus; it is what leaves them.
        Result run = run_roster(dir, "0\n", options);
        EXPECT_EQ(run.out, c.out) << c.label;
        EXPECT_EQ(run.err, c.err) << c.label;
        EXPECT_EQ(run.status, c.status) << c.label;
        // The expected folder is the same for every case. Rows that name a.csv, b.csv or p.html
        // are refused before such a file is made.
        expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}, {"班级.dat", data_file({li()})}}, c.label);
    }
}

TEST(CommandLine, UsageOnAGbkConsoleIsGbk)
{
    // The folder stays empty: neither the usage text nor a usage error needs a data file.
    TempDir dir;
    RunOptions options;
    options.locale = GBK_LOCALE;
    options.arguments = {"--help"};
    // GBK bytes are mostly not valid UTF-8, so both sides are compared as hex, which keeps a
    // failure readable.
    EXPECT_EQ(hex(run_roster(dir, "", options).out), hex(gbk(screens::USAGE)));
    // Only the arguments change; the GBK locale set above still holds for the second run, which
    // checks standard error instead of standard output.
    options.arguments = {"-x"};
    EXPECT_EQ(hex(run_roster(dir, "", options).err), hex(gbk(screens::unknown_option("-x") + screens::HELP_HINT)));
}

// --output FILE is written as a save writes the data file: whole or not at all.
TEST(CommandLine, ExportToAFileReplacesItWhole)
{
    // No status or error text here, since every row must succeed in silence.
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        std::string csv;
    };
    const Case cases[] = {
        {"--output FILE", {"--export-csv", "--output", "out.csv"}, ZHANG_CSV},
        {"--output=FILE, options in any order", {"--output=out.csv", "--bom", "--export-csv"}, BOM + ZHANG_CSV},
        {"a prefix of --output", {"--export-csv", "--out", "out.csv"}, ZHANG_CSV},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        // An output file is already there, so the run has to replace it rather than make it. Its
        // text does not read as a count of 0 to 40, so it is not taken for a roster and may be
        // replaced.
        dir.write("out.csv", "an older export");
        Result run = run_with_arguments(dir, c.arguments);
        // With a file as the output, the CSV must not appear on standard output as well.
        EXPECT_EQ(run.out, "") << c.label;
        EXPECT_EQ(run.err, "") << c.label;
        EXPECT_EQ(run.status, 0) << c.label;
        // The exact content shows that nothing of the older text is left behind the new one.
        expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}, {"out.csv", c.csv}}, c.label);
    }
}

// No output replaces a data file: not the one the command reads, under any name that reaches
// it, nor another file that holds a roster. Nothing is written, status 1.
TEST(CommandLine, AnOutputNeverReplacesADataFile)
{
    // Every row is refused with status 1 and no output, so only the message differs.
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        std::string err;
    };
    using screens::output_holds_roster;
    using screens::output_is_data_file;
    const bool windows = testing_windows_build();
    // The message depends on what the command reads. Reached by "./", a link or another spelling,
    // the file being read gives output_is_data_file. In the last row 班级.dat is read, so Kavrel.dat
    // is just another file with a roster and gives output_holds_roster. A vector, not an array,
    // because one more row is added for the platform.
    std::vector<Case> cases = {
        {"the CSV over the data file", {"--export-csv", "--output", "Kavrel.dat"}, output_is_data_file("Kavrel.dat")},
        {"the page over it as ./", {"--report", "--html", "./Kavrel.dat"}, output_is_data_file("./Kavrel.dat")},
        {"the CSV over a symbolic link to it", {"--export-csv", "--output=link"}, output_is_data_file("link")},
        {"the data file named, the page over another spelling of it", {"--report", "班级.dat", "--html=./班级.dat"},
         output_is_data_file("./班级.dat", "班级.dat")},
        {"the page over another file that holds a roster", {"--report", "--html", "班级.dat"},
         output_holds_roster("班级.dat")},
        {"the CSV of another data file over Kavrel.dat", {"--export-csv", "班级.dat", "--output", "Kavrel.dat"},
         output_holds_roster("Kavrel.dat")},
    };
    if (windows)  // names that differ only in case are one file there
        cases.push_back({"the page over kavrel.DAT", {"--report", "--html", "kavrel.DAT"},
                         output_is_data_file("kavrel.DAT")});
    else
        cases.push_back({"the CSV over a hard link to it", {"--export-csv", "--output", "hard"},
                         output_is_data_file("hard")});
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        dir.write("班级.dat", data_file({li()}));
        // The target of a symbolic link is resolved from the link's own folder, so the bare name
        // is right here. A hard link is made at once from an existing file, so it needs the full
        // path.
        std::filesystem::create_symlink("Kavrel.dat", dir.file("link"));
        // The hard link is made only where the row that names it was added; the count of names
        // below depends on the same flag.
        if (!windows)
            std::filesystem::create_hard_link(dir.file("Kavrel.dat"), dir.file("hard"));
        Result run = run_with_arguments(dir, c.arguments);
        EXPECT_EQ(run.out, "") << c.label;
        EXPECT_EQ(run.err, c.err) << c.label;
        EXPECT_EQ(run.status, 1) << c.label;
        // Reading the content back shows a write that went through a link, which the list of names
        // alone would not.
        EXPECT_EQ(hex(dir.read("Kavrel.dat")), hex(ZHANG_FILE)) << c.label;
        EXPECT_EQ(hex(dir.read("班级.dat")), hex(data_file({li()}))) << c.label;
        // Two data files and the symbolic link make 3, the hard link makes 4. One name more would
        // be a file left over from the refused output.
        EXPECT_EQ(dir.names().size(), windows ? 3U : 4U) << c.label;
    }
}

// A file holds a roster when its count is 0 to 40 and the records it counts follow; any other
// file is an older output that the new one replaces.
TEST(CommandLine, AnOutputReplacesAFileThatHoldsNoRoster)
{
    // The rows below vary this one valid file by a single byte at its end.
    const std::string one_record = data_file({li()});
    struct Case {
        const char* label;
        std::string before;
        bool refused;
    };
    // Each row sits at an edge of the rule. A count of 0 needs no records, and a byte after the
    // last record does not matter. One byte short means the counted record is not whole. For the
    // count of 41, 48 * 41 = 1968 bytes follow, 48 for each record, so the file is refused as a
    // roster for its count alone and not for its length.
    const Case cases[] = {
        {"a count of 0", data_file({}), true},
        {"one record and a byte more", one_record + "x", true},
        {"one record a byte short", one_record.substr(0, one_record.size() - 1), false},
        {"a count of 41", data_file(41, {}) + std::string(48 * 41, '\0'), false},
        {"three bytes", std::string(3, '\0'), false},
        {"an empty file", "", false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        dir.write("out.csv", c.before);
        Result run = run_with_arguments(dir, {"--export-csv", "--output", "out.csv"});
        // A refusal and a replacement are told apart in three ways that must agree: the message,
        // the status, and whether out.csv still has its earlier bytes.
        EXPECT_EQ(run.err, c.refused ? screens::output_holds_roster("out.csv") : "") << c.label;
        EXPECT_EQ(run.status, c.refused ? 1 : 0) << c.label;
        expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}, {"out.csv", c.refused ? c.before : ZHANG_CSV}}, c.label);
    }
}

// An output that is no regular file (a pipe, a FIFO, a device) is written where it is, in
// order, as a stream; it cannot be replaced by a rename. posix_only: the names are POSIX ones.
TEST(CommandLine, AnOutputThatIsAStreamIsWrittenWhereItIs)
{
    TempDir dir;
    dir.write("Kavrel.dat", ZHANG_FILE);
    // The CSV has to come out of the pipe that captures standard output, just as it does without
    // --output.
    Result run = run_with_arguments(dir, {"--export-csv", "--output", "/dev/stdout"});
    EXPECT_EQ(run.out, ZHANG_CSV) << "/dev/stdout on a pipe";
    EXPECT_EQ(run.err, "") << "/dev/stdout on a pipe";
    EXPECT_EQ(run.status, 0) << "/dev/stdout on a pipe";

    // Mode 0600 lets the owner read and write, which both ends of the FIFO need.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::string read;
    // Opening a FIFO for writing waits until someone opens it for reading. The reader therefore
    // has to run in a thread beside the program; read after the run, the program would wait for
    // good.
    std::thread reader([&] { read = dir.read("fifo"); });
    run = run_with_arguments(dir, {"--report", "--html", "fifo"});
    // The thread writes into read, so it must have ended before the checks below look at that
    // string.
    reader.join();
    // The first 15 characters and the last 8, line end included, show that the page came from its
    // start to its end.
    EXPECT_EQ(read.substr(0, 15), "<!DOCTYPE html>") << "a FIFO";
    EXPECT_EQ(read.substr(read.size() - 8), "</html>\n") << "a FIFO";
    EXPECT_EQ(run.status, 0) << "a FIFO";

    // /dev/full accepts an open and fails each write as a full disk does, so the error arises only
    // while writing.
    run = run_with_arguments(dir, {"--export-csv", "--output", "/dev/full"});
    EXPECT_EQ(run.err, screens::file_failure("无法写入", "/dev/full", screens::DISK_FULL)) << "a full device";
    EXPECT_EQ(run.status, 1) << "a full device";
    // No temporary file is left beside the FIFO. The names are expected in byte order, where "K"
    // comes before "f".
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavrel.dat", "fifo"}));
    EXPECT_EQ(dir.read("Kavrel.dat"), ZHANG_FILE);
}

// A file that starts with "-" is named after "--".
TEST(CommandLine, AfterTheDoubleHyphenEveryWordIsAFile)
{
    TempDir dir;
    // There is no Kavrel.dat yet, so the export can only have read the file named after "--".
    dir.write("-班级.dat", data_file({li()}));
    Result run = run_with_arguments(dir, {"--export-csv", "--", "-班级.dat"});
    EXPECT_EQ(run.out, LI_CSV);
    EXPECT_EQ(run.status, 0);

    dir.write("-t.csv", ZHANG_CSV);
    // The import finds no data file and makes one. The CSV of 张三 must give exactly the bytes of
    // ZHANG_FILE.
    run = run_with_arguments(dir, {"--import-csv", "--", "-t.csv"});
    EXPECT_EQ(run.out, screens::imported(1));
    EXPECT_EQ(dir.read("Kavrel.dat"), ZHANG_FILE);
}

// Import's "-" is standard input; a CSV may be any file that reads from start to end.
TEST(CommandLine, ImportReadsStandardInputAPipeOrAFifo)
{
    {
        TempDir dir;
        RunOptions options;
        options.arguments = {"--import-csv", "-"};
        // The CSV text is the program's standard input here, not a file in the folder.
        Result run = run_roster(dir, ZHANG_CSV, options);
        EXPECT_EQ(run.out, screens::imported(1)) << "-";
        EXPECT_EQ(run.status, 0) << "-";
        // The folder was empty, so the data file is the only thing the import may leave, and no
        // file called "-" appears.
        expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}}, "-");
    }
    // /dev/stdin is a POSIX name, so this part is left out for the Windows build. --replace is
    // accepted although there is no data file to replace.
    if (!testing_windows_build()) {
        TempDir dir;
        RunOptions options;
        options.arguments = {"--import-csv=/dev/stdin", "--replace"};
        Result run = run_roster(dir, ZHANG_CSV, options);
        EXPECT_EQ(run.out, screens::imported(1)) << "/dev/stdin";
        expect_folder(dir, {{"Kavrel.dat", ZHANG_FILE}}, "/dev/stdin");
    }
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("t.csv").c_str(), 0600), 0);
    // Opening the FIFO for writing waits for a reader, which is the program started on the next
    // line. Without a thread the test would stop here.
    std::thread writer([&] { dir.write("t.csv", LI_CSV); });
    Result run = run_with_arguments(dir, {"--import-csv", "t.csv"});
    // The writer ends once the program has taken the text; it must be joined before its thread
    // object and the folder go away.
    writer.join();
    EXPECT_EQ(run.out, screens::imported(1)) << "a FIFO";
    EXPECT_EQ(run.status, 0) << "a FIFO";
    EXPECT_EQ(dir.read("Kavrel.dat"), data_file({li()})) << "a FIFO";
}

// Every message about a file names the file and the cause; the files stay as they were.
TEST(CommandLine, AFileThatCannotBeReadOrWrittenIsNamedWithTheCause)
{
    // The limit has a default, so only the rows about it give a number. RLIM_INFINITY means no
    // limit.
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        std::string err;
        rlim_t file_size_limit = RLIM_INFINITY;
    };
    using screens::file_failure;
    // The wording of this cause differs between the two builds, so it is chosen once for both rows
    // that use it.
    const std::string past_limit = screens::past_size_limit(testing_windows_build());
    // The limit of 10 is smaller than the CSV and than a data file with one record, so in both
    // rows the file can be opened and the write then fails. The messages tell three tasks apart:
    // reading the data file, reading the CSV and saving.
    const Case cases[] = {
        {"export: no data file", {"--export-csv", "没有.dat"},
         file_failure("无法读取数据文件", "没有.dat", screens::NO_SUCH_FILE)},
        {"export: the data file is a folder", {"--export-csv", "folder"},
         file_failure("无法读取数据文件", "folder", screens::A_FOLDER)},
        {"export: the data file is a FIFO, never waited for", {"--export-csv", "fifo"},
         file_failure("无法读取数据文件", "fifo", screens::NOT_REGULAR)},
        {"export: --output is a folder", {"--export-csv", "--output", "folder"},
         file_failure("无法写入", "folder", screens::A_FOLDER)},
        {"export: --output in a folder that is not there", {"--export-csv", "--output", "没有/out.csv"},
         file_failure("无法写入", "没有/out.csv", screens::NO_SUCH_FILE)},
        {"export: --output past the file size limit", {"--export-csv", "--output", "out.csv"},
         file_failure("无法写入", "out.csv", past_limit), 10},
        {"import: no CSV file", {"--import-csv", "没有.csv", "--replace"},
         file_failure("无法读取CSV文件", "没有.csv", screens::NO_SUCH_FILE)},
        {"import: the CSV is a folder", {"--import-csv", "folder", "--replace"},
         file_failure("无法读取CSV文件", "folder", screens::A_FOLDER)},
        {"import: the save past the file size limit", {"--import-csv", "t.csv", "--replace"},
         file_failure("无法保存", "Kavrel.dat", past_limit), 10},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        dir.write("t.csv", LI_CSV);
        std::filesystem::create_directory(dir.file("folder"));
        // Nobody opens the other end of this FIFO. An ordinary open for reading would wait
        // forever, so the case passes only if the program refuses the file without waiting.
        ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
        RunOptions options;
        options.arguments = c.arguments;
        options.file_size_limit = c.file_size_limit;
        Result run = run_roster(dir, "", options);
        EXPECT_EQ(run.out, "") << c.label;
        EXPECT_EQ(run.err, c.err) << c.label;
        EXPECT_EQ(run.status, 1) << c.label;
        // out.csv is missing from the list on purpose: a write that failed halfway must leave
        // neither a partial output nor a temporary file.
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"Kavrel.dat", "fifo", "folder", "t.csv"})) << c.label;
        // This matters most for the failed save: the import had new content ready, yet the old
        // roster must still be whole.
        EXPECT_EQ(dir.read("Kavrel.dat"), ZHANG_FILE) << c.label;
    }
}

// Output that cannot be written is told on standard error with status 1; a standard stream
// closed at the start stays closed for writing, and no file takes its place.
TEST(CommandLine, OutputThatCannotBeWrittenIsToldWithStatus1)
{
    // standard_output is a path to open as the stream, or the word "closed" for none at all.
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        std::string standard_output;
        std::string err;
        std::string data_file;  // Kavrel.dat afterwards
    };
    using screens::output_failure;
    // In the two import rows the save comes before the report. The status is 1 because the report
    // was lost, but the data file already holds 李四.
    const Case cases[] = {
        {"--help on a full disk", {"--help"}, "/dev/full", output_failure("说明", screens::DISK_FULL), ZHANG_FILE},
        {"--version closed", {"--version"}, "closed", output_failure("版本", screens::NOT_OPEN), ZHANG_FILE},
        {"an export on a full disk", {"--export-csv"}, "/dev/full", output_failure("CSV", screens::DISK_FULL), ZHANG_FILE},
        {"an export closed", {"--export-csv"}, "closed", output_failure("CSV", screens::NOT_OPEN), ZHANG_FILE},
        {"an import's report closed: the import is done", {"--import-csv", "t.csv", "--replace"}, "closed",
         output_failure("导入的结果", screens::NOT_OPEN), data_file({li()})},
        {"an import's report on a full disk", {"--import-csv", "t.csv", "--replace"}, "/dev/full",
         output_failure("导入的结果", screens::DISK_FULL), data_file({li()})},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Kavrel.dat", ZHANG_FILE);
        dir.write("t.csv", LI_CSV);
        RunOptions options;
        options.arguments = c.arguments;
        // POSIX gives a newly opened file the lowest free descriptor. With standard output closed,
        // a data file or CSV could get its number, and the report would then be written into that
        // file.
        options.standard_output = c.standard_output;
        Result run = run_roster(dir, "", options);
        EXPECT_EQ(run.err, c.err) << c.label;
        EXPECT_EQ(run.status, 1) << c.label;
        // Checking both files shows that no report text ended up in either of them.
        expect_folder(dir, {{"Kavrel.dat", c.data_file}, {"t.csv", LI_CSV}}, c.label);
    }
}

// posix_only: Wine gives a Windows program a handle of its own for a closed descriptor.
TEST(CommandLine, AClosedStandardInputReadsAsEmpty)
{
    TempDir dir;
    RunOptions options;
    options.arguments = {"--import-csv", "-"};
    options.close_standard_input = true;
    Result run = run_roster(dir, "", options);
    EXPECT_EQ(run.err, screens::csv_problem("-", 1, screens::NO_HEADER));
    EXPECT_EQ(run.status, 1);
    // An import that fails must not make a data file where there was none.
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// The options a line names ("--name", up to a character that no option name holds).
std::set<std::string> options_named(const std::string& line)
{
    std::set<std::string> names;
    // The search goes on two characters further, past the hyphens just found. The single hyphen
    // inside "--export-csv" is no match, so the name is not split.
    for (std::size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
        // The first character outside the set ends the name: "--output=FILE" gives "--output". For
        // a name at the end of the line the result is npos, and substr then takes the rest.
        std::size_t end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        names.insert(line.substr(at, end - at));
    }
    return names;
}

// The lines of a file from the one that starts with start up to the next that starts with end
// (an empty end: the next empty line).
std::vector<std::string> lines_between(const std::string& path, const std::string& start, const std::string& end)
{
    // A file that cannot be opened gives no lines, so the sets built from it stay empty and the
    // comparison fails instead of passing.
    std::ifstream file(path);
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(file, line);) {
        // The end is tested only once inside, and before the start is looked for. With start ".SH
        // SYNOPSIS" and end ".SH " the start line matches both, but inside is still false there,
        // so reading goes on to the next ".SH ". The start line is in the result, the end line is
        // not.
        if (inside && (end.empty() ? line.empty() : line.starts_with(end)))
            break;
        // Once true this stays true, so a later line that starts with start changes nothing.
        inside = inside || line.starts_with(start);
        if (inside)
            lines.push_back(line);
    }
    return lines;
}

// --help's forms, the manual page's synopsis and the README's table of commands name the
// same options, the ones of the program's option table.
TEST(CommandLine, HelpManualPageAndReadmeNameTheSameOptions)
{
    std::set<std::string> in_table, in_help, in_manual, in_readme;
    // The table's rows: {{"name", OptionValue::...
    std::ifstream source(ROSTER_SOURCE_DIR "/app/command_line.cpp");
    // The name runs from behind the three characters {{" to the next quote: a row that begins
    // {{"bom", gives "--bom". This reads the source as text, so each row has to keep its name and
    // its OptionValue on one line in this form.
    for (std::string line; std::getline(source, line);)
        if (std::size_t at = line.find("{{\""); at != std::string::npos && line.find("OptionValue::") != std::string::npos)
            in_table.insert("--" + line.substr(at + 3, line.find('"', at + 3) - at - 3));
    // Only the lines that show a form of the command count; options named in the rest of the help
    // are passed over. merge drops names already there.
    std::istringstream usage(screens::USAGE);
    for (std::string line; std::getline(usage, line);)
        if (line.starts_with("用法：") || line.starts_with("  或："))
            in_help.merge(options_named(line));
    // The line is taken by value because it is changed below.
    for (std::string line : lines_between(ROSTER_SOURCE_DIR "/man/roster.1", ".SH SYNOPSIS", ".SH ")) {
        // A manual page writes a hyphen as "\-". Each pass turns one into "-", so the loop ends,
        // and "\-\-bom" becomes "--bom", which options_named can find.
        for (std::size_t at; (at = line.find("\\-")) != std::string::npos;)
            line.replace(at, 2, "-");
        in_manual.merge(options_named(line));
    }
    // The first backquote of a row is at index 2, so the search from 3 finds the closing one.
    // Cutting there keeps the command and leaves out options named in the description beside it.
    for (const std::string& line : lines_between(ROSTER_SOURCE_DIR "/README.md", "| Command | Does |", ""))
        if (line.starts_with("| `roster"))
            in_readme.merge(options_named(line.substr(0, line.find('`', 3))));
    // Without a fixed number, four empty sets would be equal and the test would pass after a
    // change of layout. A new option has to raise this number as well as appear in all four
    // places.
    EXPECT_EQ(in_help.size(), 10u);
    EXPECT_EQ(in_help, in_table);
    EXPECT_EQ(in_manual, in_help);
    EXPECT_EQ(in_readme, in_help);
}

// getopt_long's answers as events, for a table with options that share a start.
TEST(CommandOptions, ReadsWordsAsGetoptLongDoes)
{
    // "replace" and "report" share "rep" and part at the fourth letter, so "--repl" and "--repo"
    // are clear while "--rep" is not. The three entries cover the three kinds of value.
    const std::vector<LongOption> table = {
        {"replace", OptionValue::none, 0}, {"report", OptionValue::optional, 1}, {"html", OptionValue::required, 2}};
    struct Case {
        const char* label;
        std::vector<std::string> words;
        // The id is -1 where no single option was settled on. The word is kept as typed, so a
        // prefix is not written out in full.
        std::vector<std::tuple<OptionEvent, int, std::string, std::string>> reads;  // event, id, value, word
    };
    // "--h" "b" is one event: the required value is taken from the next word, and the word
    // reported is still "--h". In the third row "x" comes first on the line but is read after
    // --html=h, and "--" itself gives no event. A value given to --replace and a missing one for
    // --html still carry the id of their option.
    const Case cases[] = {
        {"a whole name, and a start that two names share", {"roster", "--replace", "--rep"},
         {{OptionEvent::option, 0, "", "--replace"}, {OptionEvent::ambiguous, -1, "", "--rep"}}},
        {"prefixes", {"roster", "--repl", "--repo=a", "--h", "b"},
         {{OptionEvent::option, 0, "", "--repl"}, {OptionEvent::option, 1, "a", "--repo=a"},
          {OptionEvent::option, 2, "b", "--h"}}},
        {"operands last, after \"--\" too", {"roster", "x", "--html=h", "--", "--replace"},
         {{OptionEvent::option, 2, "h", "--html=h"}, {OptionEvent::operand, -1, "x", "x"},
          {OptionEvent::operand, -1, "--replace", "--replace"}}},
        {"errors", {"roster", "--replace=1", "-q", "--nope", "--html"},
         {{OptionEvent::takes_no_value, 0, "", "--replace=1"}, {OptionEvent::unknown, -1, "", "-q"},
          {OptionEvent::unknown, -1, "", "--nope"}, {OptionEvent::needs_value, 2, "", "--html"}}},
    };
    for (const Case& c : cases) {
        // The first word is the program's name, as in argv, and no event is expected for it.
        std::vector<std::string> words = c.words;
        std::vector<std::tuple<OptionEvent, int, std::string, std::string>> reads;
        for (const OptionRead& read : read_options(words, table)) {
            // For these three events the id is not compared; -1 is put in its place so that the
            // rows can state it.
            bool has_id = read.event != OptionEvent::operand && read.event != OptionEvent::unknown &&
                          read.event != OptionEvent::ambiguous;
            // A null value becomes "", because a std::string must not be built from a null
            // pointer. A missing value and an empty one therefore look the same in this
            // comparison.
            reads.emplace_back(read.event, has_id ? read.id : -1, read.value ? read.value : "", read.word);
        }
        // The vectors are compared in order, so the place of each event counts as well as its
        // content.
        EXPECT_EQ(reads, c.reads) << c.label;
    }
}

}  // namespace
