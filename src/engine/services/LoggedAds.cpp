#include "services/LoggedAds.h"

#include "core/Log.h"

namespace rb {

void LoggedAds::preloadInterstitial(const std::string& adUnitId, const std::string& keywords,
                                    const std::string& userDataKeywords) {
    engineLog().note("ads: pre-load interstitial for unit " + adUnitId + " (keywords \"" +
                     keywords + "\", user data keywords \"" + userDataKeywords + "\")");
}

void LoggedAds::forceGdprApplicable() { engineLog().note("ads: GDPR applies"); }

void LoggedAds::grantConsentThroughPartner() { engineLog().note("ads: consent granted"); }

bool isValidAdUnitId(const std::string& id) {
    if (id.size() != 32) return false;
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

CheckedAds::CheckedAds(AdService& inner, const std::string& adUnitId)
    : inner_(inner), enabled_(isValidAdUnitId(adUnitId)) {
    if (!enabled_) {
        engineLog().warn(
            "the ad unit identifier \"" + adUnitId +
            "\" is not 32 lowercase hexadecimal characters; no advert will be requested");
    }
}

void CheckedAds::preloadInterstitial(const std::string& adUnitId, const std::string& keywords,
                                     const std::string& userDataKeywords) {
    if (enabled_) inner_.preloadInterstitial(adUnitId, keywords, userDataKeywords);
}

void CheckedAds::forceGdprApplicable() {
    if (enabled_) inner_.forceGdprApplicable();
}

void CheckedAds::grantConsentThroughPartner() {
    if (enabled_) inner_.grantConsentThroughPartner();
}

}  // namespace rb
