/*
 * Turns each advertising request into one diagnostics line starting with "ads: "; it keeps no
 * state, so the calls may come in any order and repeats are logged again.
 */
#include "services/LoggedAds.h"

#include "base/Log.h"

namespace rb {

void LoggedAds::preloadInterstitial(const std::string& adUnitId, const std::string& keywords,
                                    const std::string& userDataKeywords) {
    engineLog().note("ads: pre-load interstitial for unit " + adUnitId + " (keywords \"" +
                     keywords + "\", user data keywords \"" + userDataKeywords + "\")");
}

void LoggedAds::forceGdprApplicable() { engineLog().note("ads: GDPR applies"); }

void LoggedAds::grantConsentThroughPartner() { engineLog().note("ads: consent granted"); }

}  // namespace rb
