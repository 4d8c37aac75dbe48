// The advertising layer we ship: it notes each request in the engine's diagnostics and sends
// nothing over the network.
#pragma once

#include <string>

#include "services/Ads.h"

namespace rb {

class LoggedAds : public AdService {
public:
    void preloadInterstitial(const std::string& adUnitId, const std::string& keywords,
                             const std::string& userDataKeywords) override;
    void forceGdprApplicable() override;
    void grantConsentThroughPartner() override;
};

}  // namespace rb
