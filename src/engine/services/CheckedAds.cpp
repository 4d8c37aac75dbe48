/*
 * Checks the configured identifier once, at construction, and from then on either forwards each
 * request to the wrapped service or silently drops it, consent calls included.
 */
#include "services/CheckedAds.h"

#include "base/Log.h"

namespace rb {

bool isValidAdUnitId(const std::string& id) {
    if (id.size() != 32) return false;
    for (const char c : id) {
        // Uppercase digits are refused too: "a" passes, "A" does not.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The wrapped service is held by reference and must outlive this object.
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
