// Test doubles that record what the game asked of the outside world.
#pragma once

#include <string>
#include <vector>

#include "services/Ads.h"
#include "services/Links.h"

namespace rb::test {

// A preload is written to both lists, so the n-th "preload" in calls belongs to the n-th entry of
// preloads, while the consent calls appear in calls alone. Order is checked through calls,
// arguments through preloads.
class RecordingAds : public AdService {
public:
    struct Preload {
        std::string adUnitId, keywords, userDataKeywords;
    };
    std::vector<Preload> preloads;
    std::vector<std::string> calls;  // "preload", "forceGdpr", "grantConsent" in order

    void preloadInterstitial(const std::string& adUnitId, const std::string& keywords,
                             const std::string& userDataKeywords) override {
        preloads.push_back({adUnitId, keywords, userDataKeywords});
        calls.push_back("preload");
    }
    void forceGdprApplicable() override { calls.push_back("forceGdpr"); }
    void grantConsentThroughPartner() override { calls.push_back("grantConsent"); }
};

// Addresses are kept in the order asked, repeats included, and nothing is opened.
class RecordingLinks : public LinkService {
public:
    std::vector<std::string> opened;
    void open(const std::string& address) override { opened.push_back(address); }
};

}  // namespace rb::test
