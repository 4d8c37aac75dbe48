// Opens outside pages through the platform's own opener, which the host hands in: on the
// desktop the system's opener program, in the browser a new tab (src/hosts). The rule here
// decides what reaches it, whatever the configuration holds:
//
//   - http and https addresses, and the game's own pages: a page shipped with the game, named
//     by its file alone ("privacy.html", "privacy.html#consent"), which the platform finds
//     beside the game (the browser page's folder, the installed game's pages folder);
//   - store links (the store's own fixed scheme) become the store's web page: neither platform
//     has the store's app, so an address starting with a store prefix opens the web page
//     configured for it (addStoreWebPage) with the rest of the address after it;
//   - nothing else: an address of any other scheme (file:, javascript:) is refused and logged
//     quoted; an empty one (a link the configuration leaves unset), a store link with no web
//     page, and an address on a host reserved for placeholders (.invalid, .example, .test,
//     .localhost, example.com ...) open nothing, since they could only end on an error page.
//
// Whenever a button's address opens nothing, the game is told (onNotOpened) and says so on
// screen.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/Links.h"

namespace rb {

class SystemLinks : public LinkService {
public:
    // The scheme of the store's own links.
    static constexpr const char* kStoreScheme = "riverbite-store";

    // `platform` opens what the rule lets through and must outlive this; without one (tests,
    // tools) an allowed address is only noted in the log.
    explicit SystemLinks(LinkService* platform = nullptr) : platform_(platform) {}

    // A store link starting with `storePrefix` opens `webPrefix` followed by the rest of it.
    void addStoreWebPage(std::string storePrefix, std::string webPrefix);
    // Called whenever an address opens nothing.
    void onNotOpened(std::function<void()> told) { notOpened_ = std::move(told); }

    void open(const std::string& address) override;

    // Whether `address` has one of the forms we open: http, https, a store link, a page of ours.
    bool allowed(const std::string& address) const;
    // What `address` opens as: a store link as its web page, anything else as it is; empty for
    // a store link with no web page.
    std::string routed(const std::string& address) const;

private:
    void notOpened(const std::string& address, const char* why);

    LinkService* platform_;
    std::vector<std::pair<std::string, std::string>> storeWebPages_;
    std::function<void()> notOpened_;
};

// The scheme of an address ("https" of "https://..."), lower case; empty if it has none.
std::string addressScheme(const std::string& address);

// A page shipped with the game, named by its file alone: letters, digits and dashes, ".html",
// and an optional "#" and a place in it. Nothing that could reach outside the game's own folder.
bool isShippedPage(const std::string& address);

// The file address ("file:///.../privacy.html#consent") of one of the game's own pages in
// `pagesFolder`, for a platform that opens them from its disk; empty when `page` is not a page
// of ours or is not there.
std::string shippedPageFileAddress(const std::filesystem::path& pagesFolder,
                                   const std::string& page);

// Whether an http or https address names a host reserved for examples and placeholders, which
// can never resolve (RFC 2606 and RFC 6761): "invalid", "example", "test" and "localhost" and
// any name under them, and example.com, example.net and example.org.
bool isPlaceholderAddress(const std::string& address);

// The address as a log line may carry it: a quoted JSON string, so a newline or a stray byte in
// it cannot start a line of its own or break the log's readers.
std::string quotedAddress(const std::string& address);

}  // namespace rb
