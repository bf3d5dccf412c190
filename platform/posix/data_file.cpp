// The data file through POSIX calls. The replace writes a temporary file beside the target,
// syncs it and renames it over the target, so a failure or a crash at any moment leaves
// either the old file or the new one, never a mixture.
#include "platform/data_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

bool read_file_start(const char* path, unsigned char* buffer, std::size_t capacity, std::size_t& size)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        if (fd >= 0)
            close(fd);
        return false;
    }
    long read_size = read_fully(fd, buffer, capacity);
    close(fd);
    if (read_size < 0)
        return false;
    size = static_cast<std::size_t>(read_size);
    return true;
}

bool file_exists(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0;
}

ReplaceOutcome replace_file(const char* path, const void* bytes, std::size_t size)
{
    std::string target = resolve_links(path);
    struct stat status;
    bool exists = stat(target.c_str(), &status) == 0;
    if (target.empty() || (exists && S_ISDIR(status.st_mode)))
        return ReplaceOutcome::cannot_create;
    std::string temporary = temporary_name(target);
    unlink(temporary.c_str());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return ReplaceOutcome::cannot_create;
    bool written = (!exists || fchmod(fd, status.st_mode & 07777) == 0) && write_fully(fd, bytes, size) &&
                   fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return ReplaceOutcome::write_failed;
    }
    sync_folder(target);
    return ReplaceOutcome::replaced;
}
