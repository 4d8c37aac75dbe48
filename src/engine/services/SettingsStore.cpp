#include "services/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/FileRead.h"
#include "core/Log.h"

namespace rb {
namespace {

// Writes `text` to `file` so that the file is either the old one or the new one, never half.
bool writeWhole(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) error = std::strerror(errno);
    ::close(fd);
    if (!error.empty()) return false;
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

std::map<std::string, int> parseSettingsText(const std::string& text) {
    nlohmann::json data;
    try {
        data = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message can quote the offending bytes; the warning must stay text.
        throw std::runtime_error("not valid JSON at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error("a number out of range");
    }
    if (!data.is_object()) throw std::runtime_error("not an object of keys");
    std::map<std::string, int> loaded;
    for (const auto& [key, value] : data.items()) {
        // Keys came through the parser's UTF-8 check, so they can be quoted.
        if (!value.is_number_integer()) {
            throw std::runtime_error("\"" + key + "\" is not an integer");
        }
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                     : value.get<long long>() >= INT32_MIN &&
                                                           value.get<long long>() <= INT32_MAX;
        if (!fits) throw std::runtime_error("\"" + key + "\" is out of range");
        loaded[key] = static_cast<int>(value.get<long long>());
    }
    return loaded;
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

void SettingsStore::load() {
    if (file_.empty() || !std::filesystem::exists(file_)) return;
    const std::optional<std::string> text = readWholeFile(file_);
    std::string problem;
    if (!text) {
        problem = "it cannot be read";
    } else {
        try {
            values_ = parseSettingsText(*text);
            return;
        } catch (const std::runtime_error& e) {
            problem = e.what();
        }
    }
    // Keep the damaged file for whoever wants to look at it, and start from defaults.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path aside = file_.string() + ".corrupt-" + std::to_string(stamp);
    for (int n = 1; std::filesystem::exists(aside); ++n) {
        aside = file_.string() + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    engineLog().warn("settings file " + file_.string() + " is damaged (" + problem + "); kept as " +
                     (ec ? file_.string() : aside.string()) + ", starting with default settings");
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
    dirty_ = true;
}

void SettingsStore::flush() {
    dirty_ = false;
    if (file_.empty()) return;
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, value] : values_) data[key] = value;
    std::string error;
    if (!writeWhole(file_, data.dump(2) + "\n", error)) {
        dirty_ = true;  // try again at the end of the next frame
        if (!warnedUnsaved_)
            engineLog().warn("cannot save settings to " + file_.string() + ": " + error);
        warnedUnsaved_ = true;  // once, not on every frame
        return;
    }
    warnedUnsaved_ = false;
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
