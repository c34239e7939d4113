/*
 * Tests CShowDisplay, which moves an item's presentation node out from under its parent into a
 * show layer and later gives it back. Each test assembles her character through VeskoFixture, then
 * calls Take and GiveBack and checks the node's parent, IsHolding and the light set of a shape
 * under the node. Take returns false and moves nothing for the items and layers the second test
 * refuses.
 */
#include <gtest/gtest.h>

#include "character/item/GoodsItem.h"
#include "character/show/ShowDisplay.h"
#include "tests/character/ai/AiFixtures.h"
#include "tests/character/support/VeskoFixture.h"
#include "tests/engine/scene/SceneTestNodes.h"

TEST(ShowDisplay, AGoodGoesBackToItsOwnParentAfterTheShow) {
    VeskoFixture fixture;
    std::string missing;
    CCharacter* vesko = fixture.Assemble(missing);
    ASSERT_NE(vesko, nullptr) << missing;
    CTransform* showLayer = new CTransform("renderRootShow");
    CTransform* roomLayer = new CTransform("renderRootRoom");
    CShowDisplay display;

    CItem* segway = vesko->GetItems().Find("segway");
    CTransform* handling = fixture.Scoped("segwayHandling");
    CTransform* init = fixture.Scoped("segwayInit");
    ASSERT_EQ(handling->GetParent(), init);
    ASSERT_TRUE(display.Take(*segway, showLayer));
    EXPECT_EQ(handling->GetParent(), showLayer);
    // The room layer is passed, yet the node returns to the parent it had when Take ran.
    display.GiveBack(roomLayer);
    // Under its resting node again, not loose in the room layer.
    EXPECT_EQ(handling->GetParent(), init);
    EXPECT_FALSE(display.IsHolding());

    // A good carried in her hand at the start of the show goes back to the hand.
    CTransform* hand = fixture.Scoped("veskoHandlingR");
    // Moving the node into the hand between shows changes the parent that Take records, so this
    // GiveBack restores the hand, not segwayInit.
    hand->AddChild(handling);
    ASSERT_TRUE(display.Take(*segway, showLayer));
    display.GiveBack(roomLayer);
    EXPECT_EQ(handling->GetParent(), hand);
}

TEST(ShowDisplay, ClothesTheEndingAndMissingNodesMoveNothing) {
    VeskoFixture fixture;
    std::string missing;
    CCharacter* vesko = fixture.Assemble(missing);
    ASSERT_NE(vesko, nullptr) << missing;
    CTransform* layer = new CTransform("renderRootShow");
    CShowDisplay display;
    // A goods item with no nodes in the registry gives Take no node to move, so it fails.
    FakeItem unloaded("unloaded", FakeItem::GOODS);
    EXPECT_FALSE(display.Take(unloaded, layer));
    for (const char* name : {"clothBlue", "ending"})
        EXPECT_FALSE(display.Take(*vesko->GetItems().Find(name), layer)) << name;
    // Even a good that can be shown is refused when the layer is null.
    EXPECT_FALSE(display.Take(*vesko->GetItems().Find("milk"), nullptr));
    EXPECT_TRUE(layer->GetChildren().empty());
    EXPECT_FALSE(display.IsHolding());

    // An accessory's node is her own; it is shown in the layer and given back too.
    CTransform* cap = fixture.Scoped("capWitch");
    CTransform* head = cap->GetParent();
    ASSERT_TRUE(display.Take(*vesko->GetItems().Find("witchCap"), layer));
    EXPECT_EQ(cap->GetParent(), layer);
    // Taking the next item first gives the held one back.
    ASSERT_TRUE(display.Take(*vesko->GetItems().Find("milk"), layer));
    EXPECT_EQ(cap->GetParent(), head);
    display.GiveBack(nullptr);
    EXPECT_EQ(fixture.Scoped("milkHandling")->GetParent(), fixture.Scoped("milkInit"));
}

TEST(ShowDisplay, ANodeOnShowIsLitWithTheShowsLightSetAndWithTheRoomsOnceBack) {
    VeskoFixture fixture;
    std::string missing;
    CCharacter* vesko = fixture.Assemble(missing);
    ASSERT_NE(vesko, nullptr) << missing;
    CTransform* showLayer = new CTransform("renderRootShow");
    // Three distinct handles, so each check tells which set the shape carries.
    const CHandle showSet = {7, 2}, roomSet = {8, 2}, ownSet = {9, 2};
    struct Case {
        const char* item;
        const char* shapeParent;
    };
    const Case cases[] = {{"segway", "segwayHandling"}, {"witchCap", "capWitch"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // A probe shape under the shown node records the light set that Take and GiveBack set on
        // the node's subtree.
        auto* shape = new ProbeShape((std::string(c.item) + "ProbeShape").c_str());
        ASSERT_TRUE(fixture.Scoped(c.shapeParent)->AddChild(shape));
        CItem* item = vesko->GetItems().Find(c.item);

        shape->lightSet = ownSet;
        // Built with both sets, Take sets the show's set and GiveBack the room's, replacing ownSet
        // rather than restoring it.
        CShowDisplay lit(showSet, roomSet);
        ASSERT_TRUE(lit.Take(*item, showLayer));
        EXPECT_EQ(shape->lightSet, showSet);
        lit.GiveBack(nullptr);
        EXPECT_EQ(shape->lightSet, roomSet);

        // Without light sets the node keeps its own.
        shape->lightSet = ownSet;
        CShowDisplay unlit;
        ASSERT_TRUE(unlit.Take(*item, showLayer));
        unlit.GiveBack(nullptr);
        EXPECT_EQ(shape->lightSet, ownSet);
    }
}
