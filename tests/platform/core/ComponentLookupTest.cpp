/*
 * Checks how component lookups by type treat a class family. The components carry no data, so the
 * results rest on class, attach order and place in the tree. One cart with a child axle serves
 * every lookup: on the object itself, down through children and up through parents.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace {

// A family of parts: lookups by the base find any part; a final class is found only as itself.
class Part : public Component {
    STAIRBLADE_COMPONENT(Part)
};

class Wheel final : public Part {
    STAIRBLADE_COMPONENT(Wheel)
};

class Seat final : public Component {
    STAIRBLADE_COMPONENT(Seat)
};

class ComponentLookupTest : public SceneFixture {};

TEST_F(ComponentLookupTest, FinalClassesAreFoundAsThemselvesAndThroughTheirBases) {
    GameObject* cart = Make("Cart");
    Seat* seat = cart->AddComponent<Seat>();
    Part* plain = cart->AddComponent<Part>();
    Wheel* wheel = cart->AddComponent<Wheel>();
    GameObject* axle = Make("Axle", &cart->GetTransform());
    Wheel* inner = axle->AddComponent<Wheel>();

    EXPECT_EQ(cart->GetComponent<Seat>(), seat);
    EXPECT_EQ(cart->GetComponent<const Seat>(), seat);
    EXPECT_EQ(cart->GetComponent<Wheel>(), wheel) << "the plain part before it is no wheel";
    EXPECT_EQ(cart->GetComponent<Part>(), plain);
    // A base lookup also returns derived parts, in the order they were added.
    EXPECT_EQ(cart->GetComponents<Part>(), (std::vector<Part*>{plain, wheel}));
    EXPECT_EQ(cart->GetComponentsInChildren<Wheel>(), (std::vector<Wheel*>{wheel, inner}));
    EXPECT_EQ(axle->GetComponent<Seat>(), nullptr);
    // The axle has no seat of its own, so the search climbs to the cart.
    EXPECT_EQ(axle->GetComponentInParent<Seat>(), seat);
}

}  // namespace
