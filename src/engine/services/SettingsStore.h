// The player's persistent settings: string keys to 32-bit integers (progress keys, the consent
// answer). A value written during a frame is on disk once that frame has ended, so killing the
// game loses nothing; flush() writes at once.
//
// Saving: under an advisory lock on "<file>.lock" the stored file is read again and only the
// keys this copy changed are written onto it, so two copies of the game running at once keep
// each other's keys (keys under the keep-larger rule, the progress keys, keep the larger value,
// as a win does; keys under the keep-smaller rule, the best times, the smaller; any other key
// takes the last value written). The new text goes to a temporary
// file of its own, created exclusively and never through a link, is synced, and is renamed over
// the old file, whose folder is then synced: a reader sees the old file or the new one, never
// half of one. A save that fails (full disk, read-only folder) leaves the old file as it was,
// keeps the values for this run, warns once and is tried again at the end of the next frame.
//
// Loading: a damaged file (any bytes at all), one larger than kMaxFileBytes, or anything at the
// path that is not a regular file (a folder, a pipe, a device) is set aside, never deleted and
// never waited on, with one warning. Every key still readable with an integer value is kept;
// the rest start from their defaults.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace rb {

// The keys and values readable from a settings file's text, whatever the text is: entries of
// the top-level object whose values are 32-bit integers. Never throws. `problem`, if given, is
// set to what is wrong with the text (empty when nothing is); it quotes no byte of the text
// except keys, escaped as JSON strings, so it can go into a log line.
std::map<std::string, int> parseSettingsText(const std::string& text,
                                             std::string* problem = nullptr);

class SettingsStore {
public:
    // Far above any real settings file (about 1.5 KB with every key), far below memory trouble.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // An empty path keeps the settings in memory only.
    explicit SettingsStore(std::filesystem::path file);

    // Absent keys read as `defaultValue`.
    int getInt(const std::string& key, int defaultValue = 0) const;
    bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int value);

    // Reads the file again in place of what this copy holds, for a host whose storage comes in
    // after the game was made (the browser reads its storage asynchronously). Changes not yet
    // saved are dropped; nothing is written.
    void reload();

    // Keys for which a save keeps the larger of this copy's value and the stored one.
    void keepLargerOf(std::function<bool(const std::string&)> rule) { keepsLarger_ = rule; }
    // Keys for which it keeps the smaller.
    void keepSmallerOf(std::function<bool(const std::string&)> rule) { keepsSmaller_ = rule; }

    // Writes this copy's changes to disk now; false (and saveError() says why) if that failed.
    bool flush();
    // Writes them if anything changed since the last write; the engine calls this at the end of
    // every frame.
    void commitIfChanged();
    // Why the latest save failed; empty once a save has gone through.
    const std::string& saveError() const { return saveError_; }

    const std::map<std::string, int>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

    // Where the game keeps what it saves: $RIVERBITE_DATA_DIR, else $XDG_DATA_HOME/riverbite,
    // else ~/.local/share/riverbite.
    static std::filesystem::path defaultDataDirectory();

private:
    void load();
    bool save(std::string& error);

    std::filesystem::path file_;
    std::map<std::string, int> values_;
    std::set<std::string> changed_;  // keys set since the last save that went through
    std::function<bool(const std::string&)> keepsLarger_;
    std::function<bool(const std::string&)> keepsSmaller_;
    bool dirty_ = false;
    bool sweptTemporaries_ = false;
    std::string saveError_;
};

}  // namespace rb
