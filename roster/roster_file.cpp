// Loading refuses damaged files before touching the roster; saving writes a temporary file
// beside the target, syncs it and renames it over the target, so a failure or a crash at any
// moment leaves either the old file or the new one, never a mixture.
#include "roster/roster_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console/charset.h"
#include "console/output.h"
#include "console/terminal.h"
#include "roster/student_record.h"

namespace {

bool in_use = false;

// Reads up to size bytes, fewer only at the end of the file; -1 on a read error.
long read_fully(int fd, unsigned char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return static_cast<long>(done);
}

bool write_fully(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= n;
    }
    return true;
}

// Follows symbolic links to the file that is really written, so that a link stays a link.
std::string resolve_links(std::string path)
{
    for (int depth = 0; depth < 40; ++depth) {
        char target[PATH_MAX];
        ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0)
            break;
        std::string next(target, length);
        std::size_t slash = path.rfind('/');
        if (next[0] != '/' && slash != std::string::npos)
            next = path.substr(0, slash + 1) + next;
        path = next;
    }
    return path;
}

// The temporary file sits in the target's folder, so the rename never crosses file systems.
// Its name is fixed, so a save after a crash removes what the crash left.
std::string temporary_name(const std::string& target)
{
    std::size_t slash = target.rfind('/');
    std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, base) + "." + target.substr(base) + ".saving";
}

bool report_save_failure(const char* file_name, bool could_create)
{
    if (could_create)
        print_formatted("保存失败：文件%s未能写完，原有内容保持不变\n", file_name);
    else
        print_text("cannot open file\n");
    pause_console();
    return false;
}

bool write_roster(int fd)
{
    std::string bytes = encode_roster(roster);
    return write_fully(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
}

void sync_folder(const std::string& target)
{
    std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

RosterCheck decode_roster(const unsigned char* content, std::size_t size, const char* file_name, Roster& out,
                          std::string& refusal)
{
    if (size == 0)
        return RosterCheck::empty;  // an empty file leaves the roster as it was
    long length = static_cast<long>(std::min(size, MAX_ROSTER_FILE_SIZE));
    if (length < COUNT_SIZE) {
        refusal = format_text("数据文件%s已损坏：只有%ld个字节，不足以存放记录数\n", file_name, length);
        return RosterCheck::damaged;
    }
    std::int32_t count;
    std::memcpy(&count, content, COUNT_SIZE);
    if (count < 0 || count > ROSTER_CAPACITY) {
        refusal = format_text("数据文件%s已损坏：记录数%ld不在0到40之间\n", file_name, static_cast<long>(count));
        return RosterCheck::damaged;
    }
    if (length < COUNT_SIZE + static_cast<long>(RECORD_SIZE) * count) {
        refusal = format_text("数据文件%s已损坏：记录数为%ld，记录却不完整\n", file_name, static_cast<long>(count));
        return RosterCheck::damaged;
    }
    out.count = count;
    std::memcpy(out.records, content + COUNT_SIZE, static_cast<std::size_t>(RECORD_SIZE) * count);
    return RosterCheck::valid;
}

std::string encode_roster(const Roster& from)
{
    std::string bytes(reinterpret_cast<const char*>(&from.count), COUNT_SIZE);
    bytes.append(reinterpret_cast<const char*>(from.records), static_cast<std::size_t>(RECORD_SIZE) * from.count);
    return bytes;
}

void load_roster(const char* file_name)
{
    std::string path = native_file_name(file_name);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        if (fd >= 0)
            close(fd);
        print_text("cannot open file\n");
        end_program(1);
    }
    unsigned char content[MAX_ROSTER_FILE_SIZE];
    long size = read_fully(fd, content, sizeof content);
    close(fd);
    if (size < 0) {
        print_text("cannot open file\n");
        end_program(1);
    }
    std::string refusal;
    RosterCheck check = decode_roster(content, static_cast<std::size_t>(size), file_name, roster, refusal);
    if (check == RosterCheck::damaged) {
        print_text(refusal);
        end_program(1);
    }
    // Even an empty file counts as loaded: records appended to it must not be taken for the
    // start-up roster, which entry 3 leaves unsaved.
    in_use = true;
}

bool save_roster(const char* file_name)
{
    std::string target = resolve_links(native_file_name(file_name));
    struct stat status;
    bool exists = stat(target.c_str(), &status) == 0;
    if (target.empty() || (exists && S_ISDIR(status.st_mode)))
        return report_save_failure(file_name, false);
    std::string temporary = temporary_name(target);
    unlink(temporary.c_str());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return report_save_failure(file_name, false);
    bool written = (!exists || fchmod(fd, status.st_mode & 07777) == 0) && write_roster(fd);
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return report_save_failure(file_name, true);
    }
    sync_folder(target);
    in_use = true;
    return true;
}

bool roster_in_use()
{
    return in_use;
}

void mark_roster_in_use()
{
    in_use = true;
}
