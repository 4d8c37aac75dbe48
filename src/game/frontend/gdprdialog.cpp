/*
 * Shows and hides a single dialog object and records the answer; both answers store 1, which makes
 * start() hide the dialog on later visits.
 */
#include "frontend/gdprdialog.h"

#include "frontend/OutboundLinks.h"
#include "hub/Engine.h"

namespace rb {

void gdprdialog::start() {
    // With another value stored, the dialog stays as the scene set it.
    if (engine().settings().getInt("GDPR", 0) == 1) gdprscence->setActive(false);
}

void gdprdialog::SHOWDIALOGE() { gdprscence->setActive(true); }

void gdprdialog::IACCEPT() {
    engine().ads().forceGdprApplicable();
    engine().ads().grantConsentThroughPartner();
    engine().settings().setInt("GDPR", 1);
    gdprscence->setActive(false);
}

void gdprdialog::rejectiongdp() {
    engine().settings().setInt("GDPR", 1);
    gdprscence->setActive(false);
}

void gdprdialog::privacypolicy() { openWebPage(engine(), "dialogPrivacyPage"); }

}  // namespace rb
