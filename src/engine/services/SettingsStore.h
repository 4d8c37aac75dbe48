// The player's persistent settings: string keys to 32-bit integers (progress keys, the consent
// answer). A value written during a frame is on disk once that frame has ended, so killing the
// game loses nothing; flush() writes at once.
//
// Saving: under an advisory lock on "<file>.lock" the stored file is read again and the keys
// this copy changed are written onto it, so two copies of the game running at once keep each
// other's keys (keys under the keep-larger rule, the progress keys, keep the larger value, as a
// win does; keys under the keep-smaller rule, the best times, the smaller; any other key takes
// the last value written). No key this copy knows is ever dropped by a save. The new text goes
// to a temporary file of its own, created exclusively and never through a link, is synced, and
// is renamed over the old file, whose folder is then synced: a reader sees the old file or the
// new one, never half of one. A save that fails (full disk, read-only folder) leaves the old
// file as it was, keeps the values for this run, warns once and is tried again at the end of
// the next frame. The lock is waited on for kLockWaitMs at most: a copy busy saving makes this
// save wait for a later frame, never the frame itself.
//
// The file never grows past kMaxFileBytes: a setInt that would take it there is refused, so the
// store never writes a file it would refuse to read.
//
// Loading: a damaged file (any bytes at all, a NUL byte anywhere), one larger than
// kMaxFileBytes, or anything at the path that is not a regular file (a folder, a pipe, a device)
// is set aside, never deleted and never waited on, with one warning. Every key still readable
// with an integer value is kept; the rest start from their defaults.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace rb {

// The keys and values readable from a settings file's text, whatever the text is: entries of
// the top-level object whose values are 32-bit integers. Never throws. `problem`, if given, is
// set to what is wrong with the text (empty when nothing is); it quotes no byte of the text
// except keys, escaped as JSON strings, so it can go into a log line.
std::map<std::string, int> parseSettingsText(const std::string& text,
                                             std::string* problem = nullptr);

// The text the store writes for `values`: a JSON object, one key a line, keys in order.
std::string settingsText(const std::map<std::string, int>& values);

class SettingsStore {
public:
    // Hundreds of times any real settings file (a few kilobytes with every key the game
    // writes), far below memory trouble. Reading and writing share it.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;
    // How long a save waits for another copy's lock before leaving the save to a later frame;
    // saves of that copy hold it for a few milliseconds.
    static constexpr int kLockWaitMs = 10;
    // After the lock was found held, the end of frame tries again no sooner than this.
    static constexpr double kLockRetrySeconds = 0.1;
    // A lock held longer than this is no longer a copy busy saving: saving has failed.
    static constexpr double kLockGiveUpSeconds = 5.0;

    // An empty path keeps the settings in memory only.
    explicit SettingsStore(std::filesystem::path file);

    // Absent keys read as `defaultValue`.
    int getInt(const std::string& key, int defaultValue = 0) const;
    bool hasKey(const std::string& key) const;
    // False, with the value left as it was and one warning, when the file with this value would
    // pass kMaxFileBytes.
    bool setInt(const std::string& key, int value);
    // The size of the file that holds what this copy holds now.
    std::size_t fileBytes() const { return fileBytes_; }

    // Reads the file again in place of what this copy holds, for a host whose storage comes in
    // after the game was made (the browser reads its storage asynchronously). Changes not yet
    // saved are dropped; nothing is written.
    void reload();

    // Keys for which a save keeps the larger of this copy's value and the stored one.
    void keepLargerOf(std::function<bool(const std::string&)> rule) {
        keepsLarger_ = std::move(rule);
    }
    // Keys for which it keeps the smaller.
    void keepSmallerOf(std::function<bool(const std::string&)> rule) {
        keepsSmaller_ = std::move(rule);
    }

    // Writes this copy's changes to disk now; false (and saveError() says why) if that failed.
    bool flush();
    // Writes them if anything changed since the last write; the engine calls this at the end of
    // every frame.
    void commitIfChanged();
    // Why the latest save failed; empty once a save has gone through.
    const std::string& saveError() const { return saveError_; }
    // True while saves find the lock held by another copy and wait for a later frame (not yet a
    // failure: saveError() stays empty until kLockGiveUpSeconds have passed).
    bool waitingForLock() const { return lockBusySince_.has_value(); }

    // In the browser the file lives in memory, and a save counts only once the host has put the
    // file in the browser's storage. With this on, the keys each save wrote stay pending and are
    // written again by every later save, until savedByHost() says the latest save reached the
    // storage: a save the storage refused, or one that met another tab's newer file, loses
    // nothing.
    void waitForHost() { waitsForHost_ = true; }
    void savedByHost();

    const std::map<std::string, int>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

    // Where the game keeps what it saves: $RIVERBITE_DATA_DIR, else $XDG_DATA_HOME/riverbite,
    // else ~/.local/share/riverbite.
    static std::filesystem::path defaultDataDirectory();

private:
    enum class SaveResult { Saved, LockBusy, Failed };
    void load();
    SaveResult save(std::string& error);
    void setAside(const std::string& problem, std::size_t kept);
    void setValues(std::map<std::string, int> values);

    std::filesystem::path file_;
    std::map<std::string, int> values_;
    std::size_t fileBytes_ = 0;                // of values_ as the file holds them
    std::set<std::string> changed_;            // keys set since the last save that went through
    std::map<std::string, int> awaitingHost_;  // what the latest save wrote of changed_
    std::function<bool(const std::string&)> keepsLarger_;
    std::function<bool(const std::string&)> keepsSmaller_;
    bool dirty_ = false;
    bool waitsForHost_ = false;
    bool sweptTemporaries_ = false;
    bool warnedTooLarge_ = false;
    bool warnedStuck_ = false;             // about a damaged file that could not be set aside
    std::optional<double> lockBusySince_;  // steady-clock seconds
    double nextLockTry_ = 0.0;
    std::string saveError_;
};

}  // namespace rb
