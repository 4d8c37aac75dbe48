// The game's outbound links. Every address comes from the game's configuration: store pages by
// application id, the store's search by publisher, and plain web pages. None is built from
// anything the player typed.
#pragma once

#include <string>

namespace rb {

class Engine;

// The store's details page of the application id held in link setting `appIdSetting`.
void openStoreDetails(Engine& engine, const std::string& appIdSetting);
// The store's search for the publisher named in the "publisherName" setting.
void openPublisherSearch(Engine& engine);
// The web address held in link setting `addressSetting`, unchanged.
void openWebPage(Engine& engine, const std::string& addressSetting);

// Escapes a value for use inside an address (RFC 3986 unreserved characters stay as they are).
std::string escapeForAddress(const std::string& value);

}  // namespace rb
