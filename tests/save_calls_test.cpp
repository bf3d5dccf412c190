// The saves of the fault build of the binary, each of their file calls failed with an error
// it can give, on each system with that system's own calls, codes and causes: on Linux the
// POSIX calls of roster-faults, under Wine the Windows calls of roster-faults.exe.
#include <gtest/gtest.h>

#include "harness.h"
#include "roster_fixtures.h"
#include "screens.h"

using namespace harness;
using namespace screens;

namespace {

const std::string DATA_FILE = "Kavrel.dat";
const std::string OLD_FILE = data_file({li(), wang()});
const std::string CLASS_CSV = "学号,姓名,性别,出生年,出生月,计算机导论,高等数学,英语,C语言\n"
                              "1001,张三,男,2003,5,85.5,90,78,88.5\n";

// The saves the table makes: a checked save (the maintenance menu's delete of 1003), a save by
// intent (an import that replaces the roster) and a create-only import where no file is.
enum class Save { checked, by_intent, create_only };

struct Row {
    const char* label;
    Save save;
    std::string plan;
    std::string told;  // the failure's lines; "" for a save that goes on and lands
};

std::string lock_refused(const std::string& cause)
{
    return "保存失败：文件Kavrel.dat未能加锁，这次的修改没有保存\n" + cause;
}

std::string not_replaced(const std::string& cause)
{
    return "保存失败：文件Kavrel.dat未能替换，原有内容保持不变\n" + cause;
}

std::string unread_for_comparison(const std::string& cause)
{
    return "保存失败：文件Kavrel.dat未能读出以作比较，这次的修改没有保存\n" + cause;
}

// The command line's one line for a failed save: the cause's words alone.
std::string cannot_save(const std::string& why)
{
    return "roster: 无法保存Kavrel.dat：" + why + "\n";
}

// Each failure leaves the old file byte for byte (or none where none was), no temporary file,
// and tells its message and its cause; a failure that passes (a held moment, an interrupted
// call, the sweep's listing) lets the save land.
TEST(SaveCalls, EachCallOfASaveFailedTellsItsCauseAndKeepsTheOldFile)
{
    const bool windows = testing_windows_build();
    // The call names, uses and codes of each system: the temporary file is the third
    // CreateFileW of a checked save (after the load's and the check of the data file), the
    // second open on POSIX; the comparison's read is the third read on both.
    auto call = [&](const char* posix, const char* windows_call) { return std::string(windows ? windows_call : posix); };
    auto code = [&](int posix, int windows_code) { return windows ? windows_code : posix; };
    const std::string temporary_open = windows ? "CreateFileW:3" : "open:2";
    const std::string import_temporary_open = windows ? "CreateFileW:2" : "open:1";
    const std::string in_use = "文件正被其他程序使用";
    const Row rows[] = {
        {"the temporary file refused", Save::checked, temporary_open + "=EACCES",
         CANNOT_OPEN + cause_line(folder_of_file(DATA_FILE), "权限不够", call("open", "CreateFileW"), code(13, 5))},
        {"the temporary file on a read-only disk", Save::checked, temporary_open + "=EROFS",
         CANNOT_OPEN + cause_line(folder_of_file(DATA_FILE), "文件或文件系统是只读的", call("open", "CreateFileW"),
                                  code(30, 19))},
        {"the disk full", Save::checked, call("write", "WriteFile") + "=ENOSPC",
         NOT_WRITTEN + cause_line(temporary_file_of(DATA_FILE), "磁盘空间不足", call("write", "WriteFile"), code(28, 112))},
        {"the flush's I/O error", Save::checked, call("fsync", "FlushFileBuffers") + "=EIO",
         NOT_WRITTEN +
             cause_line(temporary_file_of(DATA_FILE), "磁盘读写出错", call("fsync", "FlushFileBuffers"), code(5, 1117))},
        {"the lock busy past the bound", Save::checked, windows ? "WaitForSingleObject=WAIT_TIMEOUT" : "lock:1+=EAGAIN",
         busy_saving(DATA_FILE)},
        {"the lock's own failure", Save::checked, windows ? "WaitForSingleObject=EIO" : "lock=ENOLCK",
         lock_refused(windows ? cause_line(named_file(DATA_FILE), "磁盘读写出错", "WaitForSingleObject", 1117)
                              : cause_line(named_file(DATA_FILE), "系统没有可用的锁", "fcntl", 37))},
        {"the lock denied to this user", Save::checked,
         windows ? "CreateMutexW=EACCES,OpenMutexW=EACCES" : "open:3=EACCES",
         lock_refused(cause_line(named_file(DATA_FILE), "权限不够", call("open", "OpenMutexW"), code(13, 5)))},
        // The folder, whose identity names the mutex on Windows; on POSIX a read of the sweep.
        {"the folder's identity unread", Save::checked,
         windows ? "GetFileInformationByHandle:2=EIO" : "readdir=EIO",
         windows ? lock_refused(cause_line(folder_of_file(DATA_FILE), "磁盘读写出错", "GetFileInformationByHandle", 1117))
                 : ""},
        {"the comparison's read", Save::checked, call("read", "ReadFile") + ":3=EIO",
         unread_for_comparison(cause_line(named_file(DATA_FILE), "磁盘读写出错", call("read", "ReadFile"), code(5, 1117)))},
        {"the move's I/O error", Save::checked, call("rename", "MoveFileExW") + "=EIO",
         not_replaced(cause_line(named_file(DATA_FILE), "磁盘读写出错", call("rename", "MoveFileExW"), code(5, 1117)))},
        {"the data file held at every try", Save::checked,
         call("rename", "MoveFileExW") + ":1+=" + (windows ? "ERROR_SHARING_VIOLATION" : "EBUSY"),
         not_replaced(cause_line(named_file(DATA_FILE), in_use, call("rename", "MoveFileExW"), code(16, 32)))},
        // A moment's hold of the data file or an interrupted call is made again; a save goes on
        // without the sweep.
        {"the data file held for a moment", Save::checked,
         windows ? "CreateFileW:2=ERROR_LOCK_VIOLATION,MoveFileExW=ERROR_SHARING_VIOLATION" : "open:2=EINTR,lock=EINTR,rename=EINTR",
         ""},
        {"the sweep's listing", Save::checked, call("opendir", "FindFirstFileW") + "=EIO", ""},
        {"an import's disk full", Save::by_intent, call("write", "WriteFile") + "=ENOSPC", cannot_save("磁盘空间不足")},
        {"an import's lock busy", Save::by_intent, windows ? "WaitForSingleObject=WAIT_TIMEOUT" : "lock:1+=EAGAIN",
         "roster: " + busy_saving(DATA_FILE)},
        {"an import's file held at every try", Save::by_intent,
         call("rename", "MoveFileExW") + ":1+=" + (windows ? "EACCES" : "EBUSY"), cannot_save(in_use)},
        {"a new file's temporary refused", Save::create_only, import_temporary_open + "=EACCES", cannot_save("权限不够")},
        {"a new file's move", Save::create_only, call("renameat2", "MoveFileExW") + "=EIO", cannot_save("磁盘读写出错")},
    };
    for (const Row& row : rows) {
        TempDir dir;
        if (row.save != Save::create_only)
            dir.write(DATA_FILE, OLD_FILE);
        dir.write("class.csv", CLASS_CSV);
        RunOptions options;
        options.extra_env = {"ROSTER_FAULTS=nosync," + row.plan};
        std::string input;
        std::string new_file = data_file({zhang()});
        if (row.save == Save::checked) {
            input = "7\n2\n1003\n0\n0\n";
            new_file = data_file({li()});
        } else {
            options.arguments = {"--import-csv", "class.csv"};
            if (row.save == Save::by_intent)
                options.arguments.push_back("--replace");
        }
        Result run = run_roster(dir, input, options);
        const std::string label = std::string(row.label) + " (" + row.plan + ")";
        const bool saved = row.told.empty();
        if (row.save == Save::checked) {
            EXPECT_EQ(run.out, MAIN_MENU + MAINTENANCE_MENU + DELETE_PROMPT +
                                   (saved ? DELETE_DONE : row.told + PAUSE) + MAINTENANCE_MENU + MAIN_MENU)
                << label;
            EXPECT_EQ(run.err, "") << label;
            EXPECT_EQ(run.status, 0) << label;
        } else {
            EXPECT_EQ(run.out, saved ? "已把1条记录写入Kavrel.dat\n" : "") << label;
            EXPECT_EQ(run.err, row.told) << label;
            EXPECT_EQ(run.status, saved ? 0 : 1) << label;
        }
        if (saved)
            EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(new_file)) << label;
        else if (row.save == Save::create_only)
            EXPECT_FALSE(dir.exists(DATA_FILE)) << label;
        else
            EXPECT_EQ(hex(dir.read(DATA_FILE)), hex(OLD_FILE)) << label;
        std::vector<std::string> left = dir.names();
        std::erase(left, "class.csv");
        EXPECT_EQ(left, (dir.exists(DATA_FILE) ? std::vector<std::string>{DATA_FILE} : std::vector<std::string>{}))
            << label << ": no temporary file is left";
    }
}

}  // namespace
