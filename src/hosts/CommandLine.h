// The command line's values, for main.cpp and the screenshot mode: a number is the whole of its
// text ("3x" is no 3), and a wrong option is named when it is refused.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace rb {

inline std::optional<long> wholeNumberArgument(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
    return value;
}

inline std::optional<double> numberArgument(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Says what was wrong with the command line, on one line of standard error.
inline void commandLineError(const std::string& what) {
    std::cerr << "riverbite: " << what << "\n";
}

}  // namespace rb
