// The automatic pick-up: the nearest item or money on the ground strictly within 8.0 of the player.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "inven_fixture.h"
#include "module/gamehandler/autopickup.h"

namespace InvenFixture {
namespace {

// Drives the pick-up handler through its interface's instance against actors laid in the registry
// of the inventory fixture. The distances below are measured from (100, 100).
class AutoPickupTest : public InvenTest {
protected:
    static bool Pickup() { return GH::IAutoPickup::IHandler::ms_pInstance->Pickup(); }
    void Lay(std::uint32_t id, int kind, float x, float y)
    {
        auto* actor = new StubActor(kind, id);
        actor->state.position = {x, y};
        // A failed ASSERT returns from Lay only, so the test itself would run on.
        ASSERT_TRUE(actors.Add(id, actor));
    }
};

TEST_F(AutoPickupTest, PicksTheNearestItemOrMoneyStrictlyWithinReach)
{
    EXPECT_FALSE(Pickup()) << "nothing lies near";
    Lay(0x30, Model2::AT_ITEM, 108.0f, 100.0f);
    Lay(0x31, Model2::AT_PC, 100.5f, 100.0f);
    Lay(0x32, Model2::AT_MONSTER, 100.0f, 100.5f);
    Lay(0x33, Model2::AT_NPC, 99.5f, 100.0f);
    EXPECT_FALSE(Pickup()) << "8.0 away is out of reach; other kinds are never picked";
    // 100 - 92.01 = 7.99, just inside the reach of 8.0.
    Lay(0x34, Model2::AT_MONEY, 100.0f, 92.01f);
    EXPECT_TRUE(Pickup());
    Lay(0x35, Model2::AT_ITEM, 104.0f, 100.0f);
    Lay(0x36, Model2::AT_MONEY, 100.0f, 96.0f);
    // Both new actors lie 4.0 away, nearer than 0x34 at 7.99, so the tie is between 0x35 and 0x36.
    EXPECT_TRUE(Pickup());
    EXPECT_EQ(player.picked, (std::vector<std::uint32_t>{0x34, 0x35})) << "of equals the first in the registry's order";

    // Without an actor there is nothing to measure from, so nothing is picked although 0x35 and
    // 0x36 lie within reach.
    player.actor = nullptr;
    EXPECT_FALSE(Pickup());
}

} // namespace
} // namespace InvenFixture
