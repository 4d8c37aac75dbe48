/*
 * Checks an address, turns a store link into its web address, and hands the result to the
 * platform's opener. open() works in a fixed order: empty address, permitted form, routing, scheme
 * of the routed target, placeholder host. An address stopped at one of these steps is logged in
 * quoted form and reported through notOpened_ if that is set. routed() reads storeWebPages_, so
 * addStoreWebPage() has to run before a store link can open. The free functions keep no state.
 */
#include "services/SystemLinks.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace rb {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char above 0x7f can be.
std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// `end`.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The host of an http or https address, lower case, without a port or a trailing dot; empty for
// any other address.
std::string addressHost(const std::string& address) {
    const std::string scheme = addressScheme(address);
    if (scheme != "http" && scheme != "https") return {};
    std::size_t start = scheme.size() + 1;
    // addressScheme() found a colon at scheme.size(), so `start` is at most the address's length
    // and compare() cannot throw.
    if (address.compare(start, 2, "//") != 0) return {};
    start += 2;
    const std::size_t end = address.find_first_of("/?#", start);
    std::string authority = address.substr(start, end == std::string::npos ? end : end - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    if (const std::size_t colon = authority.find(':'); colon != std::string::npos)
        authority.erase(colon);
    while (!authority.empty() && authority.back() == '.') authority.pop_back();
    return lowerCase(authority);
}

}  // namespace

std::string addressScheme(const std::string& address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        // A colon further on is not taken for the end of a scheme: in "privacy.html#a:b" the "#"
        // ends the search with an empty result.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    // `scheme` holds at least one character here, because a colon at position 0 has already
    // returned.
    return std::isalpha(static_cast<unsigned char>(scheme[0])) ? scheme : std::string();
}

bool isShippedPage(const std::string& address) {
    const std::size_t hash = address.find('#');
    const std::string file = address.substr(0, hash);
    const std::string place = hash == std::string::npos ? "" : address.substr(hash + 1);
    const auto plain = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        });
    };
    // "privacy.html#consent" gives the name "privacy" and the place "consent". `plain` admits no
    // dot or slash, so "../privacy.html" fails on its name.
    const std::string name = endsWith(file, ".html") ? file.substr(0, file.size() - 5) : "";
    // A "#" with nothing after it is refused, while an address without one passes.
    const bool placeOk = hash == std::string::npos || (!place.empty() && plain(place));
    return !name.empty() && std::isalnum(static_cast<unsigned char>(name[0])) && plain(name) &&
           placeOk;
}

bool isPlaceholderAddress(const std::string& address) {
    const std::string host = addressHost(address);
    if (host.empty()) return false;
    for (const char* reserved : {"invalid", "example", "test", "localhost"}) {
        // The added dot limits the match to whole labels: "shop.example" matches, "myexample" does
        // not.
        if (host == reserved || endsWith(host, std::string(".") + reserved)) return true;
    }
    for (const char* reserved : {"example.com", "example.net", "example.org"}) {
        if (host == reserved || endsWith(host, std::string(".") + reserved)) return true;
    }
    return false;
}

std::string shippedPageFileAddress(const std::filesystem::path& pagesFolder,
                                   const std::string& page) {
    if (!isShippedPage(page)) return {};
    const std::size_t hash = page.find('#');
    std::error_code error;
    const std::filesystem::path file =
        std::filesystem::absolute(pagesFolder / page.substr(0, hash), error);
    if (error || !std::filesystem::is_regular_file(file, error)) return {};
    // Every byte of the path but its separators and the plainest characters escaped, so a
    // space or a "#" in a folder's name stays part of the path.
    std::string address = "file://";
    for (const unsigned char c : file.generic_string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            address += static_cast<char>(c);
        } else {
            static const char* const kHex = "0123456789ABCDEF";
            address += '%';
            // The high four bits give the first digit and the low four the second, so a space
            // (0x20) becomes "%20".
            address += kHex[c >> 4];
            address += kHex[c & 15];
        }
    }
    // The place is appended after the escaping, so its "#" still separates it from the path.
    return hash == std::string::npos ? address : address + page.substr(hash);
}

std::string quotedAddress(const std::string& address) {
    return nlohmann::json(address).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

void SystemLinks::addStoreWebPage(std::string storePrefix, std::string webPrefix) {
    storeWebPages_.emplace_back(std::move(storePrefix), std::move(webPrefix));
}

bool SystemLinks::allowed(const std::string& address) const {
    for (const char c : address) {
        // Printable ASCII only: no spaces or controls, nothing an opener might read otherwise.
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    }
    const std::string scheme = addressScheme(address);
    return scheme == "http" || scheme == "https" || scheme == kStoreScheme ||
           isShippedPage(address);
}

std::string SystemLinks::routed(const std::string& address) const {
    if (addressScheme(address) != kStoreScheme) return address;
    for (const auto& [storePrefix, webPrefix] : storeWebPages_) {
        // The first matching prefix wins, so a longer, more specific prefix has to be added before
        // a shorter one it starts with.
        if (address.rfind(storePrefix, 0) == 0)
            return webPrefix + address.substr(storePrefix.size());
    }
    return {};
}

void SystemLinks::notOpened(const std::string& address, const char* why) {
    engineLog().note("not opening " + quotedAddress(address) + ": " + why);
    if (notOpened_) notOpened_();
}

void SystemLinks::open(const std::string& address) {
    // allowed() would refuse an empty address too; testing it first logs an unset link as a note,
    // not a warning.
    if (address.empty()) return notOpened(address, "no address is configured for it");
    if (!allowed(address)) {
        engineLog().warn("not opening " + quotedAddress(address) +
                         ": only http, https, store links and the game's own pages are opened");
        if (notOpened_) notOpened_();
        return;
    }
    const std::string target = routed(address);
    if (target.empty()) return notOpened(address, "no web page is configured for store links");
    const std::string scheme = addressScheme(target);
    // The target differs from the address only after routing, so this checks the configured web
    // prefix; shipped pages, which have no scheme, come through unchanged.
    if (target != address && scheme != "http" && scheme != "https") {
        engineLog().warn("not opening " + quotedAddress(target) + " for " + quotedAddress(address) +
                         ": a store link's web page must be an http or https address");
        if (notOpened_) notOpened_();
        return;
    }
    // This tests the routed target, so a store link whose web page is on a placeholder host is
    // stopped as well.
    if (isPlaceholderAddress(target)) return notOpened(target, "its host is a placeholder");
    engineLog().note("opening " + quotedAddress(target));
    if (platform_ != nullptr) platform_->open(target);
}

}  // namespace rb
