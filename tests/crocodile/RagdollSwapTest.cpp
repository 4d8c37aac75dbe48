// The first human the crocodile catches in a level knocks it over: its body hides, a ragdoll
// copy drops where it is (gone after 8 seconds) and the body shows again after 5 seconds.
// Later human catches in the same level leave the crocodile as it is.
#include <gtest/gtest.h>

#include "physics/RigidBody.h"
#include "support/HuntFixture.h"

namespace rb {
namespace {

using test::HuntFixture;

TEST(RagdollSwap, TheFirstHumanCatchSwapsTheBodyForARagdollCopyForFiveSeconds) {
    HuntFixture hunt(4);
    hunt.pounceOn("Human3");
    EXPECT_FALSE(hunt.active("CrocodilePlayer"));
    EXPECT_TRUE(hunt.crocodile().activeInHierarchy())
        << "the rig with the crocodile's components stays";
    ASSERT_EQ(hunt.countNamed("CrocodileRagdoll"), 1);
    EXPECT_EQ(hunt.object("CrocodileRagdoll")->position(), hunt.crocodile().position());

    GameObject& body = *hunt.object("CrocodileRagdoll/Body");
    const float startHeight = body.position().y;
    hunt.seconds(4.9);
    EXPECT_FALSE(hunt.active("CrocodilePlayer"));
    EXPECT_LT(body.position().y, startHeight - 1.0f) << "the ragdoll fell";
    EXPECT_NEAR(body.position().y, hunt.crocodile().position().y, 0.05f)
        << "and lies on the ground";
    EXPECT_LT(glm::length(body.getComponent<RigidBody>()->velocity), 0.05f) << "at rest";
    hunt.seconds(0.15);
    EXPECT_TRUE(hunt.active("CrocodilePlayer"));
    EXPECT_EQ(hunt.countNamed("CrocodileRagdoll"), 1) << "both are there between 5 and 8 seconds";
    hunt.seconds(2.8);  // 7.85 s
    EXPECT_EQ(hunt.countNamed("CrocodileRagdoll"), 1);
    hunt.seconds(0.2);
    EXPECT_EQ(hunt.countNamed("CrocodileRagdoll"), 0);
    EXPECT_TRUE(hunt.active("CrocodilePlayer"));
}

TEST(RagdollSwap, ALaterHumanCatchOrAnotherKindMakesNoCopyAndHidesNothing) {
    HuntFixture hunt(7);
    hunt.pounceOn("Sheep1");
    EXPECT_TRUE(hunt.active("CrocodilePlayer")) << "sheep do not knock the crocodile over";
    EXPECT_EQ(hunt.countNamed("CrocodileRagdoll"), 0);

    hunt.seconds(7.0);
    hunt.pounceOn("Human1");
    EXPECT_EQ(hunt.countNamed("CrocodileRagdoll"), 1);
    hunt.seconds(9.0);
    hunt.pounceOn("Human2");
    EXPECT_EQ(hunt.flag("CaughtEnemy"), true);
    EXPECT_TRUE(hunt.active("CrocodilePlayer"));
    EXPECT_EQ(hunt.countNamed("CrocodileRagdoll"), 0);
    hunt.seconds(6.0);
    EXPECT_TRUE(hunt.active("CrocodilePlayer"));
}

}  // namespace
}  // namespace rb
