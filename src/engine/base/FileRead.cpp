#include "base/FileRead.h"

#include <cstdio>
#include <memory>

namespace rb {

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                             &std::fclose);
    if (!in) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) bytes.append(chunk, got);
    if (std::ferror(in.get()) != 0) return std::nullopt;
    return bytes;
}

}  // namespace rb
