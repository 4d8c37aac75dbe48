// The privacy dialog the main menu opens, so a player can settle consent later. Accepting is
// the one place where the advertising layer hears of consent; rejecting settles the question
// too, without telling it.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class gdprdialog : public Component {
public:
    ObjectRef gdprscence;

    void start() override;
    void SHOWDIALOGE();
    void IACCEPT();
    void rejectiongdp();
    void privacypolicy();

    static void describe(Describe<gdprdialog>& d) {
        d.field("gdprscence", &gdprdialog::gdprscence);
        d.handler("SHOWDIALOGE", &gdprdialog::SHOWDIALOGE)
            .handler("IACCEPT", &gdprdialog::IACCEPT)
            .handler("rejectiongdp", &gdprdialog::rejectiongdp)
            .handler("privacypolicy", &gdprdialog::privacypolicy);
    }
};

}  // namespace rb
