// The advertising layer the game talks to. The game only asks: pre-load an interstitial, treat
// the player as subject to the GDPR, grant consent. The build we ship records each request in
// the diagnostics log and sends nothing anywhere; tests put a recording double in its place.
#pragma once

#include <string>

namespace rb {

class AdService {
public:
    virtual ~AdService() = default;
    virtual void preloadInterstitial(const std::string& adUnitId, const std::string& keywords,
                                     const std::string& userDataKeywords) = 0;
    virtual void forceGdprApplicable() = 0;
    virtual void grantConsentThroughPartner() = 0;
};

}  // namespace rb
