#include "base/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace rb {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Whether the descriptor's file lives on one of the kernel's own file systems, whose files are
// made up as they are read: they may say they are small and never end (/proc/self/pagemap).
bool onKernelFileSystem(int fd) {
#ifdef __linux__
    struct statfs where {};
    if (::fstatfs(fd, &where) != 0) return true;  // cannot tell: do not read it
    switch (static_cast<unsigned long>(where.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case BPF_FS_MAGIC:
        case DEVPTS_SUPER_MAGIC:
        case PSTOREFS_MAGIC:
        case EFIVARFS_MAGIC:
            return true;
        default:
            return false;
    }
#else
    (void)fd;
    return false;
#endif
}

}  // namespace

FileReadProblem readFileInto(const std::filesystem::path& file, std::size_t maxBytes,
                             std::string& bytes) {
    bytes.clear();
    // A first look, so that nothing but a regular file is ever opened (opening a device can
    // act on it)...
    struct stat seen {};
    if (::stat(file.c_str(), &seen) != 0) return FileReadProblem::CannotOpen;
    if (!S_ISREG(seen.st_mode)) return FileReadProblem::NotRegularFile;
    Descriptor in;
    in.fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in.fd < 0) return FileReadProblem::CannotOpen;
    // ...and the decisive one on what was opened, since the path may have changed since.
    struct stat opened {};
    if (::fstat(in.fd, &opened) != 0) return FileReadProblem::CannotRead;
    if (!S_ISREG(opened.st_mode) || onKernelFileSystem(in.fd)) {
        return FileReadProblem::NotRegularFile;
    }
    // Never more than the limit and one byte, whatever the size says: one byte past it is
    // enough to know the file is too large.
    char chunk[16384];
    while (bytes.size() <= maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes + 1 - bytes.size());
        const ssize_t got = ::read(in.fd, chunk, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            bytes.clear();
            return FileReadProblem::CannotRead;
        }
        if (got == 0) return FileReadProblem::None;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    bytes.clear();
    return FileReadProblem::TooLarge;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::string bytes;
    if (readFileInto(file, maxBytes, bytes) != FileReadProblem::None) return std::nullopt;
    return bytes;
}

}  // namespace rb
