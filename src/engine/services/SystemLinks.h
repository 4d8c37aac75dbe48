// Opens outside pages through the platform's own opener, which the host hands in: on the
// desktop the system's opener program, in the browser a new tab (src/hosts). Only http, https
// and the store's own fixed scheme are handed on, whatever the configuration holds: a
// configured address of any other scheme (file:, javascript:) is refused like any other, and a
// refused address is logged quoted.
#pragma once

#include <string>

#include "services/Links.h"

namespace rb {

class SystemLinks : public LinkService {
public:
    // The scheme of the store's own links.
    static constexpr const char* kStoreScheme = "riverbite-store";

    // `platform` opens what the rule lets through and must outlive this; without one (tests,
    // tools) an allowed address is only noted in the log.
    explicit SystemLinks(LinkService* platform = nullptr) : platform_(platform) {}

    void open(const std::string& address) override;

    // Whether `address` has one of the schemes we open.
    bool allowed(const std::string& address) const;

private:
    LinkService* platform_;
};

// The scheme of an address ("https" of "https://..."), lower case; empty if it has none.
std::string addressScheme(const std::string& address);

// The address as a log line may carry it: a quoted JSON string, so a newline or a stray byte in
// it cannot start a line of its own or break the log's readers.
std::string quotedAddress(const std::string& address);

}  // namespace rb
