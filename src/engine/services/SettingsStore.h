// The player's persistent settings: string keys to 32-bit integers (progress keys, the consent
// answer). A value written during a frame is on disk once that frame has ended, so killing the
// game loses nothing; flush() writes at once. Files are replaced whole (temporary file, sync,
// rename), so a crash never leaves half a file. A file that cannot be read is set aside, never
// deleted, with one warning, and the game starts from defaults.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace rb {

// The keys and values of a settings file's text; throws std::runtime_error naming what is wrong
// (never quoting the file's bytes).
std::map<std::string, int> parseSettingsText(const std::string& text);

class SettingsStore {
public:
    // An empty path keeps the settings in memory only.
    explicit SettingsStore(std::filesystem::path file);

    // Absent keys read as `defaultValue`.
    int getInt(const std::string& key, int defaultValue = 0) const;
    bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int value);

    // Writes the settings to disk now.
    void flush();
    // Writes them if anything changed since the last write; the engine calls this at the end of
    // every frame.
    void commitIfChanged();

    const std::map<std::string, int>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

    // Where the game keeps what it saves: $RIVERBITE_DATA_DIR, else $XDG_DATA_HOME/riverbite,
    // else ~/.local/share/riverbite.
    static std::filesystem::path defaultDataDirectory();

private:
    void load();

    std::filesystem::path file_;
    std::map<std::string, int> values_;
    bool dirty_ = false;
    bool warnedUnsaved_ = false;
};

}  // namespace rb
