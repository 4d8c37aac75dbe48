// The consent screen and the rejection screen of the menu. Only acceptance settles the
// question ("GDPR" = 1, saved at once); leaving the rejection screen without accepting brings
// the consent screen back at the next start of the menu.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class CONSENTCALL : public Component {
public:
    void start() override;
    void IACCEPT();
    void RejectGdpr();
    void yesfromrejectiongdp();
    void nofromrejectiongdp();
    void PRIVACYPOLICY();

    static void describe(Describe<CONSENTCALL>& d) {
        d.handler("IACCEPT", &CONSENTCALL::IACCEPT)
            .handler("RejectGdpr", &CONSENTCALL::RejectGdpr)
            .handler("yesfromrejectiongdp", &CONSENTCALL::yesfromrejectiongdp)
            .handler("nofromrejectiongdp", &CONSENTCALL::nofromrejectiongdp)
            .handler("PRIVACYPOLICY", &CONSENTCALL::PRIVACYPOLICY);
    }
};

}  // namespace rb
