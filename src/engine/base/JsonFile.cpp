#include "base/JsonFile.h"

#include <string>
#include <system_error>

#include "base/FileRead.h"

namespace rb {

std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + " column " + std::to_string(column);
}

std::optional<std::size_t> nestingTooDeepAt(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

std::string readDataFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status))
        throw std::runtime_error(name + ": cannot be read");
    // Opening a pipe would wait for a writer, and a device may never end.
    if (!std::filesystem::is_regular_file(status)) {
        throw std::runtime_error(name + ": not a regular file");
    }
    const std::string tooLarge =
        name + ": larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MB";
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw std::runtime_error(name + ": cannot be read");
    if (size > kMaxDataFileBytes) throw std::runtime_error(tooLarge);
    std::optional<std::string> read = readWholeFile(file);
    if (!read) throw std::runtime_error(name + ": cannot be read");
    // The file may have grown since it was measured.
    if (read->size() > kMaxDataFileBytes) throw std::runtime_error(tooLarge);
    std::string text = std::move(*read);
    return text;
}

nlohmann::json parseJsonText(const std::string& text, const std::string& source) {
    if (const auto at = nestingTooDeepAt(text)) {
        throw std::runtime_error(source + ": " + lineAndColumn(text, *at) +
                                 ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                                 " levels");
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(source + ": " + lineAndColumn(text, e.byte) + ": not valid JSON");
    } catch (const nlohmann::json::exception&) {
        // The parser reports a number beyond any double (1e999) this way, with no place.
        throw std::runtime_error(source + ": a number out of range");
    }
}

nlohmann::json readJsonFile(const std::filesystem::path& file) {
    return parseJsonText(readDataFile(file), file.string());
}

}  // namespace rb
