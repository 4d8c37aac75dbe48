/*
 * Makes temporary folders and writes test files into them. One folder is made on first use and
 * handed out again on later calls, and a write creates missing parent folders first.
 */
#include "support/EngineFixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>

namespace rb::test {

std::filesystem::path makeTempDirectory(const std::string& prefix) {
    // The counter keeps names apart when two calls read the same clock tick; the process id does
    // so for test programs running side by side.
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                (prefix + "-" + std::to_string(getpid()) + "-" +
                                 std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path EngineFixture::tempDirectory() {
    static const std::filesystem::path dir = makeTempDirectory("riverbite-test");
    return dir;
}

void EngineFixture::writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace rb::test
