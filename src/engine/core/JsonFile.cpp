/*
 * Reads a whole file and parses it as JSON, turning the parser's byte position into a line and
 * column for the error message.
 */
#include "core/JsonFile.h"

#include <string>

#include "core/FileRead.h"

namespace rb {
namespace {

std::string lineAndColumn(const std::string& text, std::size_t byte) {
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

}  // namespace

nlohmann::json readJsonFile(const std::filesystem::path& file) {
    const std::optional<std::string> read = readWholeFile(file);
    if (!read) throw std::runtime_error(file.string() + ": cannot be read");
    const std::string& text = *read;
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file.string() + ": " + lineAndColumn(text, e.byte) +
                                 ": not valid JSON");
    }
}

}  // namespace rb
