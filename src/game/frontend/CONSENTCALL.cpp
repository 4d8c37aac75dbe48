/*
 * Turns the answers on the consent screens into a stored "GDPR" value and a panel switch, with
 * start() choosing the opening panel from that value.
 */
#include "frontend/CONSENTCALL.h"

#include "frontend/MenuPanels.h"
#include "frontend/OutboundLinks.h"
#include "hub/Engine.h"

namespace rb {

void CONSENTCALL::start() { showPanelForConsent(engine()); }

void CONSENTCALL::IACCEPT() {
    engine().settings().setInt("GDPR", 1);
    engine().settings().flush();
    switchMenuPanel(engine(), "MainMenuPanel");
}

void CONSENTCALL::RejectGdpr() { switchMenuPanel(engine(), "gdprrejectscene"); }

void CONSENTCALL::yesfromrejectiongdp() {
    // 0 is the value showPanelForConsent() reads as an open question.
    engine().settings().setInt("GDPR", 0);
    switchMenuPanel(engine(), "gdprscene");
}

void CONSENTCALL::nofromrejectiongdp() { switchMenuPanel(engine(), "MainMenuPanel"); }

void CONSENTCALL::PRIVACYPOLICY() { openWebPage(engine(), "consentPrivacyPage"); }

}  // namespace rb
