// Opens outside pages with the platform's own opener: on the desktop the system's opener
// program, started directly with the address as its one argument (never through a shell); in
// the browser a new tab. Only http, https and the store's own scheme are opened.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "services/Links.h"

namespace rb {

class SystemLinks : public LinkService {
public:
    // `storeScheme` is the scheme of the store's links ("riverbite-store").
    explicit SystemLinks(std::string storeScheme);
    void open(const std::string& address) override;

    // Whether `address` has one of the schemes we open.
    bool allowed(const std::string& address) const;

private:
    void reapFinishedOpeners();

    std::set<std::string> schemes_;
    std::vector<int> openers_;  // process ids of openers not yet reaped
};

// The scheme of an address ("https" of "https://..."), lower case; empty if it has none.
std::string addressScheme(const std::string& address);

}  // namespace rb
