#include "services/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "base/FileRead.h"
#include "base/FileWrite.h"
#include "base/Log.h"

namespace rb {
namespace {

// A key as the file holds it: a JSON string (bytes that are not UTF-8 replaced). In a log line
// that also keeps a newline in the key from starting a line.
std::string jsonQuoted(const std::string& key) {
    return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A key for a log line: quoted, and cut short if long.
std::string keyForLog(const std::string& key) {
    constexpr std::size_t kShown = 60;
    return key.size() <= kShown ? jsonQuoted(key) : jsonQuoted(key.substr(0, kShown)) + "...";
}

// What one entry adds to the file settingsText writes: `  "key": value,` and its newline.
std::size_t entryBytes(const std::string& key, int value) {
    return jsonQuoted(key).size() + std::to_string(value).size() + 6;
}

// The size of settingsText(values): "{\n", the entries, "\n}\n" less the last entry's comma.
std::size_t textBytes(const std::map<std::string, int>& values) {
    std::size_t bytes = 3;
    for (const auto& [key, value] : values) bytes += entryBytes(key, value);
    return bytes;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string tooLarge() {
    return "the settings file would pass " + std::to_string(SettingsStore::kMaxFileBytes) +
           " bytes";
}

// Collects the top-level integer entries as the parser meets them. An entry counts once what
// follows it has been read: a file cut short inside a number ("PPTwelve": 1 of 12) must not keep
// the shortened number, but a file cut anywhere after it (in the next key) keeps it.
class SalvagingReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit SalvagingReader(const std::string& text) : text_(text) {}

    std::map<std::string, int> values;
    std::string problem;

    bool null() override { return other("is not an integer"); }
    bool boolean(bool) override { return other("is not an integer"); }
    bool number_integer(number_integer_t n) override { return integer(n, n >= INT32_MIN); }
    bool number_unsigned(number_unsigned_t n) override {
        return integer(static_cast<std::int64_t>(std::min<number_unsigned_t>(n, INT64_MAX)), true);
    }
    bool number_float(number_float_t, const string_t&) override {
        return other("is not an integer");
    }
    bool string(string_t&) override { return other("is not an integer"); }
    bool binary(binary_t&) override { return other("is not an integer"); }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (depth_ == 1) {
            confirm();
            key_ = name;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception&) override {
        // Damage after a value leaves it whole, unless the text ends on the number's last digit:
        // then the number itself may be cut short. Anything after it, a space or the start of
        // the next key, says it is whole.
        const bool endsInNumber =
            position >= text_.size() && !lastToken.empty() &&
            lastToken.find_first_not_of("0123456789+-.eE") == std::string::npos;
        if (!endsInNumber) confirm();
        pending_.reset();
        note("not valid JSON at byte " + std::to_string(position));
        return false;
    }

private:
    bool integer(std::int64_t n, bool aboveMinimum) {
        if (depth_ != 1 || !inObject_) return other("is not an integer");
        if (!aboveMinimum || n < INT32_MIN || n > INT32_MAX) {
            return other("is out of range");
        }
        pending_ = std::make_pair(key_, static_cast<int>(n));
        return true;
    }
    bool other(const char* what) {
        if (depth_ == 0) note("not an object of keys");
        if (depth_ == 1 && inObject_) note(jsonQuoted(key_) + " " + what);
        return true;
    }
    bool open(bool object) {
        if (depth_ == 0) {
            inObject_ = object;
            if (!object) note("not an object of keys");
        }
        if (depth_ == 1 && inObject_) note(jsonQuoted(key_) + " is not an integer");
        ++depth_;
        return true;
    }
    bool close() {
        if (depth_ == 1) confirm();
        --depth_;
        return true;
    }
    void confirm() {
        if (pending_) values[pending_->first] = pending_->second;
        pending_.reset();
    }
    void note(const std::string& what) {
        if (problem.empty()) problem = what;  // the first fault says enough
    }

    const std::string& text_;
    int depth_ = 0;
    bool inObject_ = false;  // the text is an object, whose entries are the settings
    std::string key_;
    std::optional<std::pair<std::string, int>> pending_;
};

std::string errorText(int error) { return std::strerror(error); }

// What is at `file`: its text, or why it cannot be taken as a settings file. Never waits: a
// pipe or device at the path is refused after a look at what it is, before any read.
struct FileRead {
    bool absent = false;
    std::string text;
    std::string problem;
};

FileRead readSettingsFile(const std::filesystem::path& file) {
    FileRead result;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.absent = true;
        } else {
            result.problem = "it cannot be opened: " + errorText(errno);
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.problem = "it cannot be examined: " + errorText(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.problem = "it is not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > SettingsStore::kMaxFileBytes) {
        result.problem =
            "it is larger than " + std::to_string(SettingsStore::kMaxFileBytes) + " bytes";
    } else {
        // One byte beyond the limit tells a file that grew since fstat.
        char buffer[4096];
        while (result.text.size() <= SettingsStore::kMaxFileBytes) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.problem = "it cannot be read: " + errorText(errno);
                break;
            }
            if (n == 0) break;
            result.text.append(buffer, static_cast<std::size_t>(n));
        }
        if (result.problem.empty() && result.text.size() > SettingsStore::kMaxFileBytes) {
            result.problem =
                "it is larger than " + std::to_string(SettingsStore::kMaxFileBytes) + " bytes";
        }
    }
    ::close(fd);
    return result;
}

// Holds the advisory lock on "<file>.lock" for a save, waited on for kLockWaitMs at most. In
// the browser the file system is the page's own memory, so there the lock is only the open file
// (tabs take turns through the browser's storage, web/savedData.js).
class SaveLock {
public:
    explicit SaveLock(const std::filesystem::path& file) {
        const std::string name = file.string() + ".lock";
        fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = "cannot open the lock file: " + errorText(errno);
            return;
        }
#ifndef __EMSCRIPTEN__
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(SettingsStore::kLockWaitMs);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                error_ = "cannot lock the settings: " + errorText(errno);
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                busy_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
#endif
    }
    ~SaveLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    const std::string& error() const { return error_; }
    // Another copy held the lock all the while.
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    std::string error_;
};

// Temporary files of saves that were killed half-way. Saves write theirs only under the lock,
// so while it is held every one found is left over.
void removeLeftTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace

std::map<std::string, int> parseSettingsText(const std::string& text, std::string* problem) {
    // The JSON reader takes a NUL byte for the end of the text; here it is damage like any
    // other, and what comes before it is read as a file cut short there.
    const std::size_t nul = text.find('\0');
    const std::string readable = nul == std::string::npos ? text : text.substr(0, nul);
    SalvagingReader reader(readable);
    nlohmann::json::sax_parse(readable, &reader, nlohmann::json::input_format_t::json, true);
    if (problem != nullptr) {
        *problem =
            nul == std::string::npos ? reader.problem : "a NUL byte at byte " + std::to_string(nul);
    }
    return std::move(reader.values);
}

std::string settingsText(const std::map<std::string, int>& values) {
    if (values.empty()) return "{}\n";
    std::string text = "{\n";
    for (const auto& [key, value] : values) {
        if (text.size() > 2) text += ",\n";
        text += "  " + jsonQuoted(key) + ": " + std::to_string(value);
    }
    return text + "\n}\n";
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

void SettingsStore::reload() {
    values_.clear();
    changed_.clear();
    dirty_ = false;
    load();
}

void SettingsStore::setValues(std::map<std::string, int> values) {
    values_ = std::move(values);
    fileBytes_ = textBytes(values_);
}

void SettingsStore::load() {
    if (file_.empty()) return;
    const FileRead read = readSettingsFile(file_);
    if (read.absent) return;
    std::string problem = read.problem;
    if (problem.empty()) setValues(parseSettingsText(read.text, &problem));
    if (problem.empty()) return;

    setAside(problem, values_.size());
    if (values_.empty()) return;
    // The kept keys go back on disk now: a copy killed before its first frame ends must not
    // lose them with the file that was set aside.
    for (const auto& entry : values_) changed_.insert(entry.first);
    flush();
}

// Keeps a damaged file for whoever wants to look at it; what could be read carries on. Each file
// set aside is one warning; one that cannot be moved is one warning in all.
void SettingsStore::setAside(const std::string& problem, std::size_t kept) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path aside = file_.string() + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    for (int n = 1; n < 1000 && std::filesystem::symlink_status(aside, ec).type() !=
                                    std::filesystem::file_type::not_found;
         ++n) {
        aside = file_.string() + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    const bool setAside = std::rename(file_.c_str(), aside.c_str()) == 0;
    if (!setAside && warnedStuck_) return;
    warnedStuck_ = warnedStuck_ || !setAside;
    engineLog().warn("settings file " + file_.string() + " is damaged (" + problem + "); " +
                     (setAside ? "kept as " + aside.string() : "left where it is") + ", " +
                     std::to_string(kept) +
                     " readable settings kept, the rest start from defaults");
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.contains(key); }

bool SettingsStore::setInt(const std::string& key, int value) {
    const auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return true;
    const std::size_t bytes = fileBytes_ + entryBytes(key, value) -
                              (it != values_.end() ? entryBytes(key, it->second) : 0);
    if (bytes > kMaxFileBytes) {
        if (!warnedTooLarge_) {
            engineLog().warn("settings key " + keyForLog(key) + " not set: " + tooLarge());
            warnedTooLarge_ = true;
        }
        return false;
    }
    values_[key] = value;
    fileBytes_ = bytes;
    changed_.insert(key);
    dirty_ = true;
    return true;
}

SettingsStore::SaveResult SettingsStore::save(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    const SaveLock lock(file_);
    if (lock.busy()) return SaveResult::LockBusy;
    if (!lock.error().empty()) {
        error = lock.error();
        return SaveResult::Failed;
    }
    if (!sweptTemporaries_) {
        removeLeftTemporaries(file_);
        sweptTemporaries_ = true;
    }
    // What the other copies have saved. A stored file this store cannot read was not written by
    // it (it writes only what it reads back clean): it is set aside as at start, and what can
    // be read of it kept.
    const FileRead stored = readSettingsFile(file_);
    std::map<std::string, int> theirs;
    if (!stored.absent) {
        std::string problem = stored.problem;
        if (problem.empty()) theirs = parseSettingsText(stored.text, &problem);
        if (!problem.empty()) setAside(problem, theirs.size());
    }
    // Every key this copy knows stays, the other copies' saves of keys it did not change come
    // in, and its own changes go on top.
    std::map<std::string, int> merged = values_;
    for (const auto& [key, value] : theirs) {
        if (!changed_.contains(key)) merged[key] = value;
    }
    for (const std::string& key : changed_) {
        const int mine = values_.at(key);
        const auto other = theirs.find(key);
        const bool keepTheirs = other != theirs.end() &&
                                ((keepsLarger_ && keepsLarger_(key) && other->second > mine) ||
                                 (keepsSmaller_ && keepsSmaller_(key) && other->second < mine));
        merged[key] = keepTheirs ? other->second : mine;
    }
    const std::string text = settingsText(merged);
    if (text.size() > kMaxFileBytes) {
        error = tooLarge();
        return SaveResult::Failed;
    }
    if (!writeFileWhole(file_, text, error)) return SaveResult::Failed;
    if (waitsForHost_) {
        awaitingHost_.clear();
        for (const std::string& key : changed_) awaitingHost_[key] = merged.at(key);
    } else {
        changed_.clear();
    }
    setValues(std::move(merged));  // what is on disk now, other copies' keys included
    return SaveResult::Saved;
}

void SettingsStore::savedByHost() {
    for (const auto& [key, value] : awaitingHost_) {
        if (getInt(key, value + 1) == value) changed_.erase(key);  // not changed again since
    }
    awaitingHost_.clear();
}

bool SettingsStore::flush() {
    dirty_ = false;
    if (file_.empty()) {
        changed_.clear();
        return true;
    }
    std::string error;
    const SaveResult result = save(error);
    if (result == SaveResult::Saved) {
        saveError_.clear();
        lockBusySince_.reset();
        return true;
    }
    dirty_ = true;  // try again at the end of a later frame
    if (result == SaveResult::LockBusy) {
        const double now = steadySeconds();
        if (!lockBusySince_) lockBusySince_ = now;
        nextLockTry_ = now + kLockRetrySeconds;
        if (now - *lockBusySince_ < kLockGiveUpSeconds) return false;
        error = "another copy of the game has held the lock for over " +
                std::to_string(static_cast<int>(kLockGiveUpSeconds)) + " s";
    } else {
        lockBusySince_.reset();
    }
    if (saveError_.empty()) {
        engineLog().warn("cannot save settings to " + file_.string() + ": " + error +
                         "; the old file is kept and saving is tried again");
    }
    saveError_ = error.empty() ? std::string("unknown error") : error;  // warned once
    return false;
}

void SettingsStore::commitIfChanged() {
    if (!dirty_) return;
    if (lockBusySince_ && steadySeconds() < nextLockTry_) return;
    flush();
}

std::filesystem::path SettingsStore::defaultDataDirectory() {
    if (const char* dir = std::getenv("RIVERBITE_DATA_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "riverbite";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "riverbite";
    }
    return std::filesystem::current_path() / "riverbite-data";
}

}  // namespace rb
