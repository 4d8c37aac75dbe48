// The six kinds of prey are one component class over a table: each kind must still be a type
// of its own name whose one field is its own caught flag, so a scene, the runner or the crocodile
// never reads one kind's catch as another's.
#include <gtest/gtest.h>

#include <string>

#include "rules/PreyKinds.h"
#include "support/HuntFixture.h"

namespace rb {
namespace {

using nlohmann::json;
using test::HuntFixture;

TEST(PreyKinds, EachKindIsATypeOfItsOwnNameShowingOnlyItsOwnCaughtFlag) {
    HuntFixture hunt(12);  // every kind lives in the last level
    for (const PreyKind& raised : kPreyKinds) {
        hunt(R"({"do":"setflag","name":")" + std::string(raised.caughtFlag) + R"(","value":true})");
        for (const PreyKind& kind : kPreyKinds) {
            const json found =
                hunt(R"({"do":"find","component":")" + std::string(kind.typeName) + "\"}");
            ASSERT_FALSE(found.empty()) << kind.typeName;
            const json components = hunt(R"({"do":"inspect","object":")" +
                                         found[0].get<std::string>() + "\"}")["components"];
            json fields;
            for (const json& component : components) {
                if (component["type"] == kind.typeName) fields = component["fields"];
            }
            const bool isRaised = &kind == &raised;
            EXPECT_EQ(fields, json({{kind.caughtFlag, isRaised}}))
                << kind.typeName << " while " << raised.caughtFlag << " is set";
        }
        hunt(R"({"do":"setflag","name":")" + std::string(raised.caughtFlag) +
             R"(","value":false})");
    }
}

TEST(PreyKinds, BitesOfTwoKindsOverlapAndEachEndsOnItsOwnClock) {
    HuntFixture hunt(12);
    hunt(R"({"do":"setflag","name":"CaughtSheep","value":true})");
    hunt.frames(1);
    hunt.seconds(1.0);
    hunt(R"({"do":"setflag","name":"CaughtBoatWomenPink","value":true})");
    hunt.frames(1);
    EXPECT_TRUE(hunt.active("SheepRagdoll"));
    EXPECT_TRUE(hunt.active("BoatWomenRagdollPinkClothes"));
    EXPECT_FALSE(hunt.active("HumanRagdoll"));

    hunt.seconds(2.1);  // the sheep's bite is over, the passenger's goes on
    EXPECT_FALSE(hunt.flag("CaughtSheep").get<bool>());
    EXPECT_FALSE(hunt.active("SheepRagdoll"));
    EXPECT_TRUE(hunt.flag("CaughtBoatWomenPink").get<bool>());
    EXPECT_TRUE(hunt.active("BoatWomenRagdollPinkClothes"));
    hunt.seconds(1.0);
    EXPECT_FALSE(hunt.flag("CaughtBoatWomenPink").get<bool>());
    EXPECT_FALSE(hunt.active("BoatWomenRagdollPinkClothes"));
}

}  // namespace
}  // namespace rb
