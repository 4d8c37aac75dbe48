/*
 * Saves in a fixed order: write, sync, close, rename, then sync the folder. `error` is the running
 * state as well as the message: once it is set, the later steps except close are skipped and the
 * temporary is removed.
 */
#include "base/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace rb {

std::string errnoText(int error) { return std::strerror(error); }

namespace {

void syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

// `error` must come in empty, as any text in it counts as a failure.
bool writeFileWhole(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    int fd = -1;
    std::string temporary;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        // The process id and the counter keep concurrent writers apart; a name already taken gets
        // a new counter value and another try.
        temporary = file.string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter++) + "-" + std::to_string(stamp % 1000000007);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = errnoText(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size() && error.empty()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errnoText(errno);
        } else {
            written += static_cast<std::size_t>(n);
        }
    }
    // Synced before the rename, so that a crash cannot leave the file's name on bytes that never
    // reached the disk.
    if (error.empty() && ::fsync(fd) != 0) error = errnoText(errno);
    if (::close(fd) != 0 && error.empty()) error = errnoText(errno);
    if (error.empty() && std::rename(temporary.c_str(), file.c_str()) != 0) {
        error = errnoText(errno);
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(file.parent_path());  // makes the rename itself durable
    return true;
}

}  // namespace rb
