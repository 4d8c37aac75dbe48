/*
 * Loads JSON data files and reports failures as std::runtime_error texts that begin with the
 * file's name. readJsonFile takes the whole file into memory, then parseJsonText scans its
 * brackets before handing the text to the recursive parser. The scan and the parser both give a
 * place as a one-based byte position, which lineAndColumn turns into a line and column. quotedText
 * stands apart and prepares a piece of data for quoting in a message.
 */
#include "base/JsonFile.h"

#include <algorithm>
#include <string>

#include "base/FileRead.h"

namespace rb {

std::string quotedText(std::string_view text) {
    constexpr std::size_t kMaxShown = 80;
    // Most names need no escaping: printable ASCII without quotes or backslashes.
    const bool plain =
        text.size() <= kMaxShown && std::all_of(text.begin(), text.end(), [](char c) {
            return c >= ' ' && c <= '~' && c != '"' && c != '\\';
        });
    if (plain) return "\"" + std::string(text) + "\"";
    if (text.size() <= kMaxShown) {
        // With the replace handler, bytes that are not valid UTF-8 become U+FFFD; the default
        // handler would throw here.
        return nlohmann::json(std::string(text))
            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    // Cut where a character begins, not inside one.
    std::size_t cut = kMaxShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // With a two-byte character at offsets 79 and 80, text[80] is a continuation byte, so cut
    // steps back to 79 and the character is left out whole.
    return nlohmann::json(std::string(text.substr(0, cut)) + "...")
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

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
            // An unmatched closer at depth 0 is skipped, since the unsigned count would wrap
            // round; the parser rejects such text later.
            --depth;
        }
    }
    return std::nullopt;
}

std::string readDataFile(const std::filesystem::path& file, const std::string& name) {
    std::string bytes;
    switch (readFileInto(file, kMaxDataFileBytes, bytes)) {
        case FileReadProblem::None:
            return bytes;
        case FileReadProblem::NotRegularFile:
            throw std::runtime_error(name + ": not a regular file");
        case FileReadProblem::TooLarge:
            throw std::runtime_error(name + ": larger than " +
                                     std::to_string(kMaxDataFileBytes >> 20) + " MB");
        case FileReadProblem::CannotOpen:
        case FileReadProblem::CannotRead:
            break;
    }
    throw std::runtime_error(name + ": cannot be read");
}

nlohmann::json parseJsonText(const std::string& text, const std::string& source) {
    if (const auto at = nestingTooDeepAt(text)) {
        throw std::runtime_error(source + ": " + lineAndColumn(text, *at) +
                                 ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                                 " levels");
    }
    // parse_error derives from exception, so its handler must come first or the position would be
    // lost.
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(source + ": " + lineAndColumn(text, e.byte) + ": not valid JSON");
    } catch (const nlohmann::json::exception&) {
        // The parser reports a number beyond any double (1e999) this way, with no place.
        throw std::runtime_error(source + ": a number out of range");
    }
}

nlohmann::json readJsonFile(const std::filesystem::path& file, const std::string& name) {
    return parseJsonText(readDataFile(file, name), name);
}

}  // namespace rb
