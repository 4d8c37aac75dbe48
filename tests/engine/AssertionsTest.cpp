// The checking builds (sanitizer and fuzz presets) stop at a broken invariant of the code and
// say where; the builds players run carry no check. A type's handlers or fields applied to a
// component of another type is the invariant shown here: the registry never does it, so only a
// fault in the engine could.
#include <gtest/gtest.h>

#include "scene/ComponentRegistry.h"
#include "scene/Fields.h"

namespace rb {
namespace {

struct Lamp : Component {
    bool lit = false;
    void SwitchOn() { lit = true; }
    static void describe(Describe<Lamp>& d) { d.handler("SwitchOn", &Lamp::SwitchOn); }
};

struct Door : Component {
    static void describe(Describe<Door>&) {}
};

TEST(Assertions, AHandlerAppliedToAComponentOfAnotherTypeStopsACheckingBuild) {
#if !(defined(RIVERBITE_ASSERTIONS) && RIVERBITE_ASSERTIONS) || !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "this build does not check the code's invariants";
#else
    ComponentRegistry registry;
    registry.add<Lamp>("Lamp");
    registry.add<Door>("Door");
    const Handler* switchOn = registry.find("Lamp")->handler("SwitchOn");
    ASSERT_NE(switchOn, nullptr);
    Door door;
    EXPECT_DEATH(switchOn->invoke(door), "one component type applied to another");
    Lamp lamp;
    switchOn->invoke(lamp);
    EXPECT_TRUE(lamp.lit);
#endif
}

}  // namespace
}  // namespace rb
