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

#include "base/FileRead.h"
#include "base/FileWrite.h"
#include "base/Log.h"

namespace rb {
namespace {

// A key as it may appear in a log line: a JSON string, so a newline in it cannot start a line.
std::string jsonQuoted(const std::string& key) {
    return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Collects the top-level integer entries as the parser meets them. An entry counts once what
// follows it has been read: a file cut short inside a number ("PPTwelve": 1 of 12) must not keep
// the shortened number.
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
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        // Damage right after a value leaves it whole, unless the text simply ends there: then
        // the number itself may be cut short, and only a comma after it says it is not.
        const std::size_t last = text_.find_last_not_of(" \t\r\n");
        const bool endsInValue =
            position >= text_.size() && last != std::string::npos && text_[last] != ',';
        if (!endsInValue) confirm();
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

std::string errorText(int error) { return errnoText(error); }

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

// Holds the advisory lock on "<file>.lock" for a save. The browser has one copy of the game
// per storage, so there the lock is only the open file.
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
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = "cannot lock the settings: " + errorText(errno);
            break;
        }
#endif
    }
    ~SaveLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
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
    SalvagingReader reader(text);
    nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true);
    if (problem != nullptr) *problem = reader.problem;
    return std::move(reader.values);
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

void SettingsStore::reload() {
    values_.clear();
    changed_.clear();
    dirty_ = false;
    load();
}

void SettingsStore::load() {
    if (file_.empty()) return;
    const FileRead read = readSettingsFile(file_);
    if (read.absent) return;
    std::string problem = read.problem;
    if (problem.empty()) values_ = parseSettingsText(read.text, &problem);
    if (problem.empty()) return;

    // Keep the damaged file for whoever wants to look at it; what could be read carries on.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path aside = file_.string() + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    for (int n = 1;
         std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found;
         ++n) {
        aside = file_.string() + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    const bool setAside = std::rename(file_.c_str(), aside.c_str()) == 0;
    engineLog().warn("settings file " + file_.string() + " is damaged (" + problem + "); " +
                     (setAside ? "kept as " + aside.string() : "left where it is") + ", " +
                     std::to_string(values_.size()) +
                     " readable settings kept, the rest start from defaults");
    if (values_.empty()) return;
    // The kept keys go back on disk now: a copy killed before its first frame ends must not
    // lose them with the file that was set aside.
    for (const auto& entry : values_) changed_.insert(entry.first);
    if (setAside) {
        flush();
    } else {
        dirty_ = true;
    }
}

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::setInt(const std::string& key, int value) {
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted && it->second == value) return;
    it->second = value;
    changed_.insert(key);
    dirty_ = true;
}

bool SettingsStore::save(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    const SaveLock lock(file_);
    if (!lock.error().empty()) {
        error = lock.error();
        return false;
    }
    if (!sweptTemporaries_) {
        removeLeftTemporaries(file_);
        sweptTemporaries_ = true;
    }
    // What the other copies have saved, as far as it can be read; a damaged file here is the
    // next start's to set aside.
    const FileRead stored = readSettingsFile(file_);
    std::map<std::string, int> merged;
    if (stored.problem.empty() && !stored.absent) merged = parseSettingsText(stored.text);
    for (const std::string& key : changed_) {
        const int mine = values_.at(key);
        const auto theirs = merged.find(key);
        const bool keepTheirs = theirs != merged.end() &&
                                ((keepsLarger_ && keepsLarger_(key) && theirs->second > mine) ||
                                 (keepsSmaller_ && keepsSmaller_(key) && theirs->second < mine));
        if (!keepTheirs) merged[key] = mine;
    }
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, value] : merged) data[key] = value;
    const std::string text =
        data.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!writeFileWhole(file_, text, error)) return false;
    values_ = std::move(merged);  // what is on disk now, other copies' keys included
    changed_.clear();
    return true;
}

bool SettingsStore::flush() {
    dirty_ = false;
    if (file_.empty()) {
        changed_.clear();
        return true;
    }
    std::string error;
    if (!save(error)) {
        dirty_ = true;  // try again at the end of the next frame
        if (saveError_.empty()) {
            engineLog().warn("cannot save settings to " + file_.string() + ": " + error +
                             "; the old file is kept and saving is tried again");
        }
        saveError_ = error.empty() ? std::string("unknown error") : error;  // warned once
        return false;
    }
    saveError_.clear();
    return true;
}

void SettingsStore::commitIfChanged() {
    if (dirty_) flush();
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
