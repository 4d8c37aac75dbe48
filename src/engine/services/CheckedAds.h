// Stands between the game and the advertising layer: a bad ad unit identifier switches requests
// off altogether.
#pragma once

#include <string>

#include "services/Ads.h"

namespace rb {

// Passes requests on only when the configured ad unit identifier is valid.
class CheckedAds : public AdService {
public:
    // Logs one clear error at start when the identifier is not valid.
    CheckedAds(AdService& inner, const std::string& adUnitId);
    bool enabled() const { return enabled_; }

    void preloadInterstitial(const std::string& adUnitId, const std::string& keywords,
                             const std::string& userDataKeywords) override;
    void forceGdprApplicable() override;
    void grantConsentThroughPartner() override;

private:
    AdService& inner_;
    bool enabled_;
};

// 32 lowercase hexadecimal characters.
bool isValidAdUnitId(const std::string& id);

}  // namespace rb
