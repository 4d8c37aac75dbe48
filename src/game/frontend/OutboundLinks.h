// The game's outbound links. Every address comes from the game's configuration: store pages by
// application id, the store's search by publisher, and plain web pages or the game's own pages
// ("privacy.html#consent"). None is built from anything the player typed. A link the
// configuration leaves unset hands the opener an empty address, which opens nothing and is said
// on screen (services/SystemLinks.h).
#pragma once

#include <string>

namespace rb {

class Engine;
class SystemLinks;
struct GameConfig;

// Said on screen when a link opens nothing (unset, a placeholder, refused).
inline constexpr const char* kPageNotAvailableNotice = "That page isn't available yet";

// The store's details page of the application id held in link setting `appIdSetting`.
void openStoreDetails(Engine& engine, const std::string& appIdSetting);
// The store's search for the publisher named in the "publisherName" setting.
void openPublisherSearch(Engine& engine);
// The web address held in link setting `addressSetting`, unchanged.
void openWebPage(Engine& engine, const std::string& addressSetting);

// Neither the desktop nor the browser has the store's app: store links open the store's web
// pages of the configuration ("storeWebDetailsPage", "storeWebPublisherSearch") instead.
void routeStoreLinks(SystemLinks& links, const GameConfig& config);

// Escapes a value for use inside an address (RFC 3986 unreserved characters stay as they are).
std::string escapeForAddress(const std::string& value);

}  // namespace rb
