// Opens outside pages with the platform's own opener: on the desktop the system's opener
// program, started directly with the address as its one argument (never through a shell); in
// the browser a new tab. Only http, https and the store's own fixed scheme are opened, whatever
// the configuration holds: a configured address of any other scheme (file:, javascript:) is
// refused like any other.
#pragma once

#include <string>
#include <vector>

#include "services/Links.h"

namespace rb {

class SystemLinks : public LinkService {
public:
    // The scheme of the store's own links.
    static constexpr const char* kStoreScheme = "riverbite-store";

    void open(const std::string& address) override;

    // Whether `address` has one of the schemes we open.
    bool allowed(const std::string& address) const;

private:
    void reapFinishedOpeners();

    std::vector<int> openers_;  // process ids of openers not yet reaped
};

// The scheme of an address ("https" of "https://..."), lower case; empty if it has none.
std::string addressScheme(const std::string& address);

// The address as a log line may carry it: a quoted JSON string, so a newline or a stray byte in
// it cannot start a line of its own or break the log's readers.
std::string quotedAddress(const std::string& address);

}  // namespace rb
