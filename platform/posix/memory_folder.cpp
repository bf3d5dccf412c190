// The working folder kept in memory (platform/posix/memory_folder.h). A name leads to a file,
// shared by all its names and by the descriptions open on it, which keep it after its last
// name is gone, as the system keeps an unlinked file that is still open. Each open makes a
// description of its own, with its offset, its access and its locks: fcntl locks of the open
// description and flock locks conflict between two descriptions of one file even in one
// process, and go with the description's close. Syncs have nothing to wait for. The owner of
// every file is the running user; the permission bits are checked as the system checks them
// for a user who is not root, and root passes as there.
#include "platform/posix/memory_folder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace memory_folder {

namespace {

// Named before File because the two refer to each other. The pointers a File keeps to descriptions
// only tell holders apart by address and are never followed.
struct Description;

// An fcntl lock of a description over [start, end) (end LLONG_MAX: to the end of any file).
struct RangeLock {
    const Description* owner;
    // F_RDLCK or F_WRLCK; an F_UNLCK request only removes ranges and is never stored.
    short type;
    off_t start;
    off_t end;
};

struct File {
    std::string bytes;
    mode_t mode = S_IFREG | 0600;
    // How many entries of Folder::names lead here. It can be 0 while descriptions are still open:
    // the shared pointers, not this count, keep the file alive.
    nlink_t links = 0;
    ino_t number = 0;
    uid_t owner = 0;
    gid_t group = 0;
    // Ranges of one description never overlap, because lock cuts the old ones out before it adds a
    // new one.
    std::vector<RangeLock> locks;
    std::vector<std::pair<const Description*, int>> flocks;  // holder, LOCK_SH or LOCK_EX
};

struct Description {
    std::shared_ptr<File> file;  // none for the folder
    std::string name;
    off_t offset = 0;
    // The flags given to open, consulted again by read, write and lock, so a later fchmod does not
    // change what an open descriptor may do.
    int flags = 0;
};

// A snapshot of the names made by opendir: files created or unlinked afterwards do not change it.
// Its address is handed out as the DIR*, so only the functions here may be given it.
struct Listing {
    std::vector<std::pair<std::string, ino_t>> names;
    std::size_t next = 0;
    // What readdir returns a pointer to: overwritten by the next readdir on this listing and gone
    // after closedir.
    dirent entry{};
};

const dev_t DEVICE = makedev(0, 0x7e);  // no real device's: an anonymous one's kind
constexpr ino_t FOLDER_NUMBER = 2;

// The mutex guards all of this and is not recursive: a public function that holds it must not call
// another that takes it. The helpers that work on a Folder or a File expect it to be held already.
struct Folder {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<File>, std::less<>> names;
    // A null entry is a closed descriptor's slot, free for the next open. Entries are never
    // erased, since that would renumber the descriptors behind them.
    std::vector<std::unique_ptr<Description>> open;  // at each descriptor's number less the base
    // Held by pointer so that a listing's address, which the caller has as its DIR*, stays the
    // same when the vector grows.
    std::vector<std::unique_ptr<Listing>> listings;
    // Raised before each use, so the first file gets 3 and no number is given twice, even after an
    // unlink.
    ino_t last_number = FOLDER_NUMBER;
    bool umask_read = false;
    mode_t umask = 022;
};

Folder& folder()
{
    static Folder kept;
    return kept;
}

// Sets errno and gives the value back, so that a failure is one return statement. Result is
// deduced from the value, which is why callers returning ssize_t or DIR* cast theirs.
template <class Result>
Result failed(int code, Result value)
{
    errno = code;
    return value;
}

// 0 for a name the folder may hold, else the error the system gives a name that long.
int name_error(std::string_view name)
{
    return name.size() > NAME_MAX ? ENAMETOOLONG : 0;
}

// Only the owner's bits count. Each kind of access asked for must be granted: mode 0400 asked for
// R_OK | W_OK passes the read part and fails the write part. F_OK, which is 0, asks for nothing
// and passes.
bool may(const File& file, int access)
{
    if (geteuid() == 0)
        return true;
    return ((access & R_OK) == 0 || (file.mode & S_IRUSR) != 0) && ((access & W_OK) == 0 || (file.mode & S_IWUSR) != 0) &&
           ((access & X_OK) == 0 || (file.mode & S_IXUSR) != 0);
}

bool readable(int flags)
{
    // The access mode is a small number under O_ACCMODE, not a set of bits: O_RDONLY is 0 and
    // could not be found with a plain bit test.
    return (flags & O_ACCMODE) == O_RDONLY || (flags & O_ACCMODE) == O_RDWR;
}

bool writable(int flags)
{
    return (flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR;
}

// Null for a real descriptor, a number never given out and a closed one alike, which callers turn
// into EBADF.
Description* described(Folder& f, int fd)
{
    if (!is_memory_fd(fd))
        return nullptr;
    std::size_t index = static_cast<std::size_t>(fd - MEMORY_FD_BASE);
    return index < f.open.size() ? f.open[index].get() : nullptr;
}

// A null file stands for the folder itself, as in a Description without a file.
void status_of(const File* file, struct stat* status)
{
    *status = {};
    status->st_dev = DEVICE;
    status->st_blksize = 4096;
    if (file == nullptr) {
        status->st_ino = FOLDER_NUMBER;
        status->st_mode = S_IFDIR | 0700;
        status->st_nlink = 2;
        status->st_uid = geteuid();
        status->st_gid = getegid();
        status->st_size = 4096;
        return;
    }
    status->st_ino = file->number;
    status->st_mode = file->mode;
    status->st_nlink = file->links;
    status->st_uid = file->owner;
    status->st_gid = file->group;
    status->st_size = static_cast<off_t>(file->bytes.size());
    // Blocks are counted in units of 512 bytes, rounded up: 513 bytes give (513 + 511) / 512 = 2.
    status->st_blocks = static_cast<blkcnt_t>((file->bytes.size() + 511) / 512);
}

// The description's locks over [start, end) taken away, what lies outside kept.
void unlock_range(File& file, const Description* owner, off_t start, off_t end)
{
    std::vector<RangeLock> kept;
    for (const RangeLock& held : file.locks) {
        // The ranges are half open, so those that merely touch do not overlap: [0, 40) is
        // untouched by unlocking [40, 60).
        if (held.owner != owner || held.end <= start || held.start >= end) {
            kept.push_back(held);
            continue;
        }
        // Up to two pieces survive: [0, 100) with [40, 60) taken away leaves [0, 40) here and [60,
        // 100) below, both of the old type.
        if (held.start < start)
            kept.push_back({owner, held.type, held.start, start});
        if (held.end > end)
            kept.push_back({owner, held.type, end, held.end});
    }
    file.locks.swap(kept);
}

}  // namespace

// The calls below do not repeat this test and would take a path such as "a/b" for a plain name, so
// it has to come before them.
bool serves(const char* path)
{
    return path != nullptr && *path != '\0' && std::strchr(path, '/') == nullptr && std::strcmp(path, "..") != 0;
}

bool is_memory_fd(int fd)
{
    return fd >= MEMORY_FD_BASE;
}

bool is_memory_folder(DIR* listing)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    // The pointer is only compared, never followed, so a DIR* of the system's can be asked about
    // too.
    for (const auto& kept : f.listings)
        if (reinterpret_cast<DIR*>(kept.get()) == listing)
            return true;
    return false;
}

// The pointer is into the description and holds until the descriptor is closed. A rename does not
// change the name; an unknown descriptor gives an empty string.
const char* name_of(int fd)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    Description* open = described(f, fd);
    return open == nullptr ? "" : open->name.c_str();
}

std::size_t open_count()
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    return f.listings.size() + static_cast<std::size_t>(std::count_if(f.open.begin(), f.open.end(),
                                                                      [](const auto& open) { return open != nullptr; }));
}

int open(const char* path, int flags, mode_t mode)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    if (int code = name_error(path))
        return failed(code, -1);
    auto made = std::make_unique<Description>();
    made->name = path;
    made->flags = flags;
    // The folder opens for reading only. Its description keeps a null file, by which the other
    // calls recognise it.
    if (std::strcmp(path, ".") == 0) {
        if ((flags & O_CREAT) != 0 || writable(flags))
            return failed(EISDIR, -1);
    } else {
        auto found = f.names.find(std::string_view(path));
        if (found == f.names.end()) {
            if ((flags & O_CREAT) == 0)
                return failed(ENOENT, -1);
            if ((flags & O_DIRECTORY) != 0)
                return failed(EINVAL, -1);
            // The system tells the umask only by replacing it, so it is set to 0 and put back at
            // once. This is done for the first file created; later changes of the umask are not
            // seen.
            if (!f.umask_read) {
                f.umask = ::umask(0);
                ::umask(f.umask);
                f.umask_read = true;
            }
            auto file = std::make_shared<File>();
            // Mode 0666 under umask 022 gives 0644. The permission check stands only in the branch
            // for existing files, so a file created with mode 0400 can still be written through
            // the descriptor that created it.
            file->mode = S_IFREG | (mode & 07777 & ~f.umask);
            file->links = 1;
            file->number = ++f.last_number;
            file->owner = geteuid();
            file->group = getegid();
            found = f.names.emplace(path, file).first;
        } else {
            if ((flags & O_CREAT) != 0 && (flags & O_EXCL) != 0)
                return failed(EEXIST, -1);
            if ((flags & O_DIRECTORY) != 0)
                return failed(ENOTDIR, -1);
            if (!may(*found->second, (readable(flags) ? R_OK : 0) | (writable(flags) ? W_OK : 0)))
                return failed(EACCES, -1);
            // Comes after every check that can refuse, so that a failed open leaves the content
            // alone. Other descriptions of the file see it empty at once, their offsets unchanged.
            if ((flags & O_TRUNC) != 0 && writable(flags))
                found->second->bytes.clear();
        }
        made->file = found->second;
    }
    // The lowest free number is given, as the system does: with slots 0 and 2 in use the next is
    // MEMORY_FD_BASE + 1. A slot is taken only once nothing can refuse the open.
    auto slot = std::find(f.open.begin(), f.open.end(), nullptr);
    if (slot == f.open.end())
        slot = f.open.insert(slot, nullptr);
    *slot = std::move(made);
    return MEMORY_FD_BASE + static_cast<int>(slot - f.open.begin());
}

int close(int fd)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    Description* open = described(f, fd);
    if (open == nullptr)
        return failed(EBADF, -1);
    // The locks must go before the description is freed: left behind, they would block others for
    // good, or pass to a later description that happened to get the same address.
    if (open->file != nullptr) {
        std::erase_if(open->file->locks, [&](const RangeLock& lock) { return lock.owner == open; });
        std::erase_if(open->file->flocks, [&](const auto& lock) { return lock.first == open; });
    }
    f.open[static_cast<std::size_t>(fd - MEMORY_FD_BASE)].reset();
    return 0;
}

ssize_t read(int fd, void* buffer, std::size_t size)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    Description* open = described(f, fd);
    if (open == nullptr || !readable(open->flags))
        return failed(EBADF, static_cast<ssize_t>(-1));
    if (open->file == nullptr)
        return failed(EISDIR, static_cast<ssize_t>(-1));
    const std::string& bytes = open->file->bytes;
    // The offset can lie past the end when another description has truncated the file: offset 100
    // in a file of 40 bytes gives at 40 and n 0, which reads as the end of the file.
    std::size_t at = std::min(static_cast<std::size_t>(open->offset), bytes.size());
    std::size_t n = std::min(size, bytes.size() - at);
    std::memcpy(buffer, bytes.data() + at, n);
    open->offset += static_cast<off_t>(n);
    return static_cast<ssize_t>(n);
}

ssize_t write(int fd, const void* bytes, std::size_t size)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    Description* open = described(f, fd);
    if (open == nullptr || open->file == nullptr || !writable(open->flags))
        return failed(EBADF, static_cast<ssize_t>(-1));
    std::string& content = open->file->bytes;
    // Moved to the present end at each write, so that what other descriptions have added meanwhile
    // is not overwritten.
    if ((open->flags & O_APPEND) != 0)
        open->offset = static_cast<off_t>(content.size());
    std::size_t at = static_cast<std::size_t>(open->offset);
    // Room is made before the copy, and a gap is filled with zero bytes: writing 10 bytes at
    // offset 100 into an emptied file makes it 110 bytes long.
    if (content.size() < at + size)
        content.resize(at + size);
    std::memcpy(content.data() + at, bytes, size);
    open->offset += static_cast<off_t>(size);
    return static_cast<ssize_t>(size);
}

bool is_folder(int fd)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    Description* open = described(f, fd);
    return open != nullptr && open->file == nullptr;
}

int lock(int fd, int command, struct flock* range)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    Description* open = described(f, fd);
    if (open == nullptr)
        return failed(EBADF, -1);
    // Only the open description's own commands that do not wait are served, and for these the
    // system too wants l_pid to be 0.
    if ((command != F_OFD_SETLK && command != F_OFD_GETLK) || range->l_pid != 0)
        return failed(EINVAL, -1);
    if (range->l_type != F_RDLCK && range->l_type != F_WRLCK && range->l_type != F_UNLCK)
        return failed(EINVAL, -1);
    if (command == F_OFD_SETLK && ((range->l_type == F_WRLCK && !writable(open->flags)) ||
                                   (range->l_type == F_RDLCK && !readable(open->flags))))
        return failed(EBADF, -1);
    if (open->file == nullptr)  // a folder's locks: nothing in the program meets them
        return failed(EINVAL, -1);
    File& file = *open->file;
    off_t base = range->l_whence == SEEK_CUR ? open->offset
                 : range->l_whence == SEEK_END ? static_cast<off_t>(file.bytes.size())
                                               : 0;
    off_t start = base + range->l_start;
    // From a base of 0 with l_start 10: l_len 5 locks [10, 15), l_len 0 locks from 10 on without
    // end, and l_len -4 gives an end of 6, swapped below into [6, 10).
    off_t end = range->l_len == 0 ? LLONG_MAX : start + range->l_len;
    if (range->l_len < 0)
        std::swap(start, end);
    // Tested after the swap, so that a negative length reaching back before the file's first byte
    // is refused too.
    if (start < 0)
        return failed(EINVAL, -1);
    const RangeLock* conflict = nullptr;
    // Two locks conflict when they overlap, belong to different descriptions and at least one is a
    // write lock; read locks share.
    for (const RangeLock& other : file.locks)
        if (other.owner != open && other.start < end && start < other.end &&
            (other.type == F_WRLCK || range->l_type == F_WRLCK))
            conflict = &other;
    if (command == F_OFD_GETLK) {
        if (range->l_type == F_UNLCK)
            return failed(EINVAL, -1);
        // With nothing in the way only the type is changed; the caller's range stays as it was
        // given.
        if (conflict == nullptr) {
            range->l_type = F_UNLCK;
            return 0;
        }
        range->l_type = conflict->type;
        range->l_whence = SEEK_SET;
        range->l_start = conflict->start;
        // Back to the caller's form, where length 0 means without end: a lock over [6, 10) is
        // reported as start 6, length 4. The -1 below is what the system reports for a lock that
        // belongs to a description, not a process.
        range->l_len = conflict->end == LLONG_MAX ? 0 : conflict->end - conflict->start;
        range->l_pid = -1;
        return 0;
    }
    if (range->l_type != F_UNLCK && conflict != nullptr)
        return failed(EAGAIN, -1);
    // Reached only when nothing refuses, so a failed request leaves the old locks whole. Cutting
    // the range out first lets a new type replace the old: a read lock on [0, 100) followed by a
    // write lock on [40, 60) ends as read, write, read.
    unlock_range(file, open, start, end);
    if (range->l_type != F_UNLCK)
        file.locks.push_back({open, range->l_type, start, end});
    return 0;
}

int flock(int fd, int operation)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    Description* open = described(f, fd);
    if (open == nullptr)
        return failed(EBADF, -1);
    int kind = operation & ~LOCK_NB;
    if (kind != LOCK_SH && kind != LOCK_EX && kind != LOCK_UN)
        return failed(EINVAL, -1);
    if (open->file == nullptr)  // a folder's: no one else in the program takes them
        return 0;
    auto& holders = open->file->flocks;
    // The description's own lock goes first, or the loop below would take it for a conflict. A
    // refused change therefore loses the old lock: a holder of LOCK_SH denied LOCK_EX is left with
    // none.
    std::erase_if(holders, [&](const auto& lock) { return lock.first == open; });
    if (kind == LOCK_UN)
        return 0;
    for (const auto& [holder, held_kind] : holders)
        if (held_kind == LOCK_EX || kind == LOCK_EX)
            return failed(EWOULDBLOCK, -1);  // also without LOCK_NB: nothing in one process would end the wait
    holders.emplace_back(open, kind);
    return 0;
}

int rename(const char* from, const char* to, bool replace)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    if (int code = name_error(from) != 0 ? name_error(from) : name_error(to))
        return failed(code, -1);
    if (std::strcmp(from, ".") == 0 || std::strcmp(to, ".") == 0)
        return failed(EBUSY, -1);
    auto source = f.names.find(std::string_view(from));
    if (source == f.names.end())
        return failed(ENOENT, -1);
    auto target = f.names.find(std::string_view(to));
    if (target != f.names.end()) {
        if (!replace)
            return failed(EEXIST, -1);
        // Must come before the erase below: when both names are the same entry, erasing the source
        // would remove the file's only mention under that name.
        if (target->second == source->second)
            return 0;  // two names of one file: nothing is done
        // Only the displaced file loses a link. The moved one gains one name and loses another, so
        // its count stays.
        --target->second->links;
        target->second = source->second;
    } else {
        f.names.emplace(to, source->second);
    }
    // The iterator still holds after the emplace above, since inserting into a std::map
    // invalidates none.
    f.names.erase(source);
    return 0;
}

int link(const char* from, const char* to)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    if (int code = name_error(from) != 0 ? name_error(from) : name_error(to))
        return failed(code, -1);
    if (std::strcmp(to, ".") == 0)
        return failed(EEXIST, -1);
    if (std::strcmp(from, ".") == 0)
        return failed(EPERM, -1);
    auto source = f.names.find(std::string_view(from));
    if (source == f.names.end())
        return failed(ENOENT, -1);
    if (f.names.count(std::string_view(to)) != 0)
        return failed(EEXIST, -1);
    // Both names now share one File, so bytes, mode and locks are common to them. Unlike rename,
    // link never replaces an existing name.
    ++source->second->links;
    f.names.emplace(to, source->second);
    return 0;
}

int unlink(const char* path)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    if (int code = name_error(path))
        return failed(code, -1);
    if (std::strcmp(path, ".") == 0)
        return failed(EISDIR, -1);
    auto found = f.names.find(std::string_view(path));
    if (found == f.names.end())
        return failed(ENOENT, -1);
    // Counted down before the erase, which may free the file when no description holds it.
    --found->second->links;
    f.names.erase(found);
    return 0;
}

DIR* opendir(const char* path)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    if (int code = name_error(path))
        return failed(code, static_cast<DIR*>(nullptr));
    if (std::strcmp(path, ".") != 0)
        return failed(f.names.count(std::string_view(path)) != 0 ? ENOTDIR : ENOENT, static_cast<DIR*>(nullptr));
    auto listing = std::make_unique<Listing>();
    listing->names.emplace_back(".", FOLDER_NUMBER);
    // The parent gets number 1, which no file can have; readdir tells the two folders from files
    // by these numbers.
    listing->names.emplace_back("..", FOLDER_NUMBER - 1);
    for (const auto& [name, file] : f.names)
        listing->names.emplace_back(name, file->number);
    f.listings.push_back(std::move(listing));
    return reinterpret_cast<DIR*>(f.listings.back().get());
}

dirent* readdir(DIR* folder_listing)
{
    Listing* listing = reinterpret_cast<Listing*>(folder_listing);
    // errno is left as it was, so a caller that set it to 0 beforehand can tell the end from a
    // failure.
    if (listing->next == listing->names.size())
        return nullptr;
    const auto& [name, number] = listing->names[listing->next++];
    listing->entry = {};
    listing->entry.d_ino = number;
    listing->entry.d_type = number == FOLDER_NUMBER || number == FOLDER_NUMBER - 1 ? DT_DIR : DT_REG;
    // Copies the closing NUL as well. It fits because open, rename and link, the ways a name gets
    // in, refuse those longer than NAME_MAX.
    std::memcpy(listing->entry.d_name, name.c_str(), name.size() + 1);
    return &listing->entry;
}

int closedir(DIR* listing)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    std::erase_if(f.listings, [&](const auto& kept) { return reinterpret_cast<DIR*>(kept.get()) == listing; });
    return 0;
}

int stat(const char* path, struct stat* status)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    if (int code = name_error(path))
        return failed(code, -1);
    if (std::strcmp(path, ".") == 0) {
        status_of(nullptr, status);
        return 0;
    }
    auto found = f.names.find(std::string_view(path));
    if (found == f.names.end())
        return failed(ENOENT, -1);
    status_of(found->second.get(), status);
    return 0;
}

int fstat(int fd, struct stat* status)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    Description* open = described(f, fd);
    if (open == nullptr)
        return failed(EBADF, -1);
    // Works on the open file, not its name: after the last unlink it still answers, with a link
    // count of 0.
    status_of(open->file.get(), status);
    return 0;
}

ssize_t readlink(const char* path, char*, std::size_t)
{
    struct stat status;
    // Qualified because the argument's type, the global struct stat, would bring the system's stat
    // into the lookup as well and make the call ambiguous. It takes the mutex itself, so none is
    // held here.
    if (memory_folder::stat(path, &status) != 0)
        return -1;
    return failed(EINVAL, static_cast<ssize_t>(-1));  // no symbolic links here
}

int fchown(int fd, uid_t owner, gid_t group)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    Description* open = described(f, fd);
    if (open == nullptr)
        return failed(EBADF, -1);
    if (open->file == nullptr)
        return 0;
    File& file = *open->file;
    const bool root = geteuid() == 0;
    // An id of -1 means leave it as it is. Both ids are checked before either is set, so a refused
    // call changes nothing.
    const bool own_group = group == static_cast<gid_t>(-1) || group == getegid() || group == file.group;
    if (!root && ((owner != static_cast<uid_t>(-1) && owner != file.owner) || !own_group))
        return failed(EPERM, -1);
    if (owner != static_cast<uid_t>(-1))
        file.owner = owner;
    if (group != static_cast<gid_t>(-1))
        file.group = group;
    return 0;
}

int fchmod(int fd, mode_t mode)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    Description* open = described(f, fd);
    if (open == nullptr)
        return failed(EBADF, -1);
    // Only the permission bits are taken from the caller, and the type stays a regular file. For
    // the folder the call succeeds without effect: status_of goes on reporting 0700.
    if (open->file != nullptr)
        open->file->mode = S_IFREG | (mode & 07777);
    return 0;
}

int faccessat(const char* path, int mode, int)
{
    Folder& f = folder();
    std::lock_guard<std::mutex> held(f.mutex);
    if (int code = name_error(path))
        return failed(code, -1);
    if (std::strcmp(path, ".") == 0)
        return 0;
    auto found = f.names.find(std::string_view(path));
    if (found == f.names.end())
        return failed(ENOENT, -1);
    // The flags are not looked at: may goes by the effective user in every case.
    return may(*found->second, mode) ? 0 : failed(EACCES, -1);
}

}  // namespace memory_folder
